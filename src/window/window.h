/** @file window.h Window pool and window life cycle. */
#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include "core/stdafx.h"

void PaintWindowsInRect(int left, int top, int right, int bottom);

// Stand-in: the window pool numbers every window class; only the ones the savegame code names are here yet.
enum WindowClass : uint8 {
	WCLS_MAIN_VIEW = 0,
	WCLS_STATUS_BAR = 2,
};

// Stand-in: the real one sends WEV_USER_MESSAGE to the window (class, number) when it is open.
void PostWindowMessageByKey(uint cls, uint number, uint message, uint p1, uint p2);

#endif /* WINDOW_WINDOW_H */
