/** @file main_view.h The main view and the interface start-up. */
#ifndef WINDOW_MAIN_VIEW_H
#define WINDOW_MAIN_VIEW_H

#include "core/stdafx.h"

// Stand-in: sets up the colours and opens the main view, toolbars and status bar.
void SetupColorsAndInitialWindow();
// Stand-in: fits the main view, toolbars and status bar to a new screen size.
void ApplyNewScreenSize();

#endif /* WINDOW_MAIN_VIEW_H */
