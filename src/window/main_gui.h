/** @file main_gui.h The main view, interface start-up and colour ramps. */
#ifndef WINDOW_MAIN_GUI_H
#define WINDOW_MAIN_GUI_H

#include "core/stdafx.h"

// Stand-in: the interface start-up fills the eight-entry ramp of each company colour from the palette.
extern uint8 _colour_ramps[16][8];

#endif /* WINDOW_MAIN_GUI_H */
