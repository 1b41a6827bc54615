/** @file input.cpp Mouse and keyboard handling. */
#include "window/input.h"

uint8 _left_button_down;
uint8 _right_button_down;
uint8 _left_click_reported;
uint8 _right_click_pending;
uint8 _ctrl_pressed;

// Stand-in: the mouse state machine and edge scrolling, once per frame.
void RunInputFrame() {}
// Stand-in: hands a key press (character, key code and modifier bits) to the focused window.
void DispatchKeyPress(uint32) {}
