/** @file misc_gui.cpp Error box, cost estimate and floating cost texts. */
#include "window/misc_gui.h"

uint _error_box_count = 0;
uint16 _error_box_last_message = 0;

// Stand-in: the error box window will show the message; until then the call is only counted.
void ShowErrorBox(uint16 message, uint16, int, int)
{
	_error_box_count++;
	_error_box_last_message = message;
}
