/** @file main_gui.h The main view, interface start-up and colour ramps. */
#ifndef WINDOW_MAIN_GUI_H
#define WINDOW_MAIN_GUI_H

#include "core/stdafx.h"

// Stand-in: the interface start-up fills the eight-entry ramp of each company colour from the palette.
extern uint8 _colour_ramps[16][8];

// Stand-in: sets up the colours and opens the main view, toolbars and status bar.
void SetupColorsAndInitialWindow();
// Stand-in: fits the main view, toolbars and status bar to a new screen size.
void ApplyNewScreenSize();

struct GuiWindow;
// Stand-in: places the main toolbar (the given window, else the one found) left, centred or right by toolbar_pos.
void AlignMainToolbar(GuiWindow *w);

// Stand-in: centres the main view on the middle of the tile; false when the view did not move.
bool CentreMainViewOnTile(uint32 tile);

#endif /* WINDOW_MAIN_GUI_H */
