/** @file newbsx_gui.h The graphics-extension settings window. */
#ifndef NEWBSX_NEWBSX_GUI_H
#define NEWBSX_NEWBSX_GUI_H

#include "core/stdafx.h"

struct BSXConfigEntry;

/** Opens the settings window over a copy of the target list; apply copies it back (execute: after a question, with a
 * reload of the running game). */
void OpenBSXSettingsWindow(bool editable, bool show_params, bool execute, BSXConfigEntry **target);
/** Draws an entry's file, ID, digest, parameters, state and description from (x, y) down. */
void ShowBSXInfo(const BSXConfigEntry *c, int x, int y, int width, bool show_params);
/** The answer to the apply question of a running game. */
void ApplyBSXSettingsConfirmed(bool yes);

#endif /* NEWBSX_NEWBSX_GUI_H */
