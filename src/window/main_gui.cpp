/** @file main_gui.cpp The main view. */
#include "window/main_gui.h"

// Stand-in: sets up the colours and opens the main view, toolbars and status bar.
void SetupColorsAndInitialWindow() {}

// Stand-in: filled when the interface starts.
uint8 _colour_ramps[16][8];

// Stand-in: there is no main toolbar to place yet.
void AlignMainToolbar(GuiWindow *) {}
// Stand-in: fits the main view, toolbars and status bar to a new screen size.
void ApplyNewScreenSize() {}

// Stand-in: centres the main view on the middle of the tile; false when the view did not move.
bool CentreMainViewOnTile(uint32) { return false; }
