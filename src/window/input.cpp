/** @file input.cpp Mouse and keyboard handling. */
#include "window/input.h"

// Stand-in: the mouse state machine and edge scrolling, once per frame.
void RunInputFrame() {}
