/** @file window.cpp Window pool and window life cycle. */
#include "window/window.h"

// Stand-in: the real one repaints every window overlapping the rectangle, bottom of the z-order first.
void PaintWindowsInRect(int, int, int, int) {}

// Stand-in: the real one sends WEV_USER_MESSAGE to the window (class, number) when it is open.
void PostWindowMessageByKey(uint, uint, uint, uint, uint) {}
