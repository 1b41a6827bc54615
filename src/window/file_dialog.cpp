/** @file file_dialog.cpp The load and save dialog. */
#include "window/file_dialog.h"

#include "gui/gui.h"

// Stand-in: the dialog is not built yet.
void ShowSaveLoadDialog(int)
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook("ShowSaveLoadDialog");
}
