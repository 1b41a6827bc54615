/** @file newbsx_gui.cpp The graphics-extension settings window. */
#include "newbsx/newbsx_gui.h"

#include "gui/gui.h"

// Stand-in: the settings window is not built yet.
void OpenBSXSettingsWindow(bool, bool, bool, BSXConfigEntry **)
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook("OpenBSXSettingsWindow");
}
