/** @file main_gui.cpp The main view. */
#include "window/main_view.h"

// Stand-in: sets up the colours and opens the main view, toolbars and status bar.
void SetupColorsAndInitialWindow() {}
