/** @file misc_gui.h Error box, cost estimate and floating cost texts. */
#ifndef WINDOW_MISC_GUI_H
#define WINDOW_MISC_GUI_H

#include "core/stdafx.h"

// Stand-in: the error box window will show the message; until then the call is only counted.
void ShowErrorBox(uint16 message, uint16 heading, int x, int y);
extern uint _error_box_count;
extern uint16 _error_box_last_message;

#endif /* WINDOW_MISC_GUI_H */
