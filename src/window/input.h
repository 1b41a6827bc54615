/** @file input.h Mouse and keyboard handling of the windows. */
#ifndef WINDOW_INPUT_H
#define WINDOW_INPUT_H

#include "core/stdafx.h"

/* Button and modifier state, written by the platform layer. */
extern uint8 _left_button_down;
extern uint8 _right_button_down;
extern uint8 _left_click_reported;
extern uint8 _right_click_pending;
extern uint8 _ctrl_pressed;

// Stand-in: the mouse state machine and edge scrolling, once per frame.
void RunInputFrame();
// Stand-in: hands a key press (character, key code and modifier bits) to the focused window.
void DispatchKeyPress(uint32 key);

#endif /* WINDOW_INPUT_H */
