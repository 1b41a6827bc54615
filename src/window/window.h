/** @file window.h Window pool and window life cycle. */
#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include "core/stdafx.h"

void PaintWindowsInRect(int left, int top, int right, int bottom);

#endif /* WINDOW_WINDOW_H */
