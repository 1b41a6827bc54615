/** @file file_dialog.h The load and save dialog. */
#ifndef WINDOW_FILE_DIALOG_H
#define WINDOW_FILE_DIALOG_H

#include "core/fios.h"

struct GuiWindow;
struct GuiEvent;
struct WindowTemplate;

extern const WindowTemplate _load_dialog_template;
extern const WindowTemplate _save_dialog_template;
/** The name the save modes save under. */
extern char _savegame_name[64];

/** Opens the dialog for a mode (SaveLoadDialogMode); in a game it pauses the game until it closes. */
void ShowSaveLoadDialog(int mode);
void SaveLoadDialogWndProc(GuiWindow *w, GuiEvent *e);
/** The interactive company's name and today's date into the save-name field. */
void SetDefaultSaveName();
/** Whether a typed name stays a file of the browse directory: no separators, nothing hidden, not "." or "..". */
bool IsAcceptableSaveName(const char *name);

#endif /* WINDOW_FILE_DIALOG_H */
