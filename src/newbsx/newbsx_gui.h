/** @file newbsx_gui.h The graphics-extension settings window. */
#ifndef NEWBSX_NEWBSX_GUI_H
#define NEWBSX_NEWBSX_GUI_H

#include "core/stdafx.h"

struct BSXConfigEntry;

// Stand-in: opens the settings window over a copy of the target list; reports itself to _standin_opener_hook.
void OpenBSXSettingsWindow(bool editable, bool show_params, bool execute, BSXConfigEntry **target);

#endif /* NEWBSX_NEWBSX_GUI_H */
