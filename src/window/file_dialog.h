/** @file file_dialog.h The load and save dialog. */
#ifndef WINDOW_FILE_DIALOG_H
#define WINDOW_FILE_DIALOG_H

#include "core/stdafx.h"

/** What the dialog is for. */
enum SaveLoadDialogMode : int {
	SLD_LOAD_GAME = 0,
	SLD_LOAD_SCENARIO = 1,
	SLD_SAVE_GAME = 2,
	SLD_SAVE_SCENARIO = 3,
	SLD_LOAD_HEIGHTMAP = 4,
};

// Stand-in: opens the file dialog for a mode; reports itself to _standin_opener_hook until the dialog exists.
void ShowSaveLoadDialog(int mode);

#endif /* WINDOW_FILE_DIALOG_H */
