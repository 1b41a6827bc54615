/** @file widget.h Widgets, scrollbars and drop-down lists. */
#ifndef WINDOW_WIDGET_H
#define WINDOW_WIDGET_H

#include "core/stdafx.h"

// Stand-in: the widget code draws the 3-D box of a framed widget in a colour ramp (flags 0x01 translucent, 0x10 no face, 0x20 lowered).
void DrawBevelBox(int left, int top, int right, int bottom, uint ramp, uint flags);

#endif /* WINDOW_WIDGET_H */
