/** @file input.h Mouse and keyboard handling of the windows. */
#ifndef WINDOW_INPUT_H
#define WINDOW_INPUT_H

#include "core/stdafx.h"

// Stand-in: the mouse state machine and edge scrolling, once per frame.
void RunInputFrame();

#endif /* WINDOW_INPUT_H */
