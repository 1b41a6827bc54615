/** @file widget.cpp Widgets, scrollbars and drop-down lists. */
#include "window/widget.h"

#include "gfx/gfx.h"
#include "window/main_gui.h"

// Stand-in: the widget code draws edges and face in the ramp's shades; here only the face is filled.
void DrawBevelBox(int left, int top, int right, int bottom, uint ramp, uint flags)
{
	if (flags & 0x01) return;
	GfxFillRect(left, top, right, bottom, _colour_ramps[ramp & 15][5]);
}
