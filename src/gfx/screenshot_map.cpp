/** @file screenshot_map.cpp The picture of the whole map, rendered strip by strip into the image file's rows. */
#include "gfx/screenshot.h"

#include "core/map.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "window/viewport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

/** Widest piece of a strip handed to the viewport at once. */
static constexpr uint MAP_STRIP_STEP = 1600;

void RenderMapRows(void *userdata, uint8 *buf, uint y, uint pitch, uint n)
{
	const MapViewport *vp = static_cast<const MapViewport *>(userdata);
	DrawPixelInfo *old_dpi = _target_dpi;
	DrawPixelInfo dpi{buf, 0, (int32)y, vp->width, (int32)n, (int32)pitch, 0};
	_target_dpi = &dpi;
	for (uint x = 0; x < (uint)vp->width; x += MAP_STRIP_STEP) {
		uint right = std::min(x + MAP_STRIP_STEP, (uint)vp->width);
		/* DrawViewportArea cuts the strip further so that no piece overflows the sprite store. */
		DrawViewportArea(vp, (int)x, (int)y, (int)right, (int)(y + n));
	}
	_target_dpi = old_dpi;
}

void SetupWorldScreenshotViewport(MapViewport *vp)
{
	memset(vp, 0, sizeof(*vp));
	int32 w = (int32)(MapMaxX() + MapMaxY()) * 32;
	vp->zoom = 0;
	vp->left = 0;
	vp->top = 0;
	vp->virtual_left = -(int32)MapMaxX() * 32;
	vp->virtual_top = 0;
	vp->width = vp->virtual_width = w;
	vp->height = vp->virtual_height = w / 2;
}

bool TakeWorldScreenshot(const char *path, const ScreenshotFormat *format)
{
	MapViewport vp;
	SetupWorldScreenshotViewport(&vp);
	/* The writers refuse an image that their header cannot describe before they touch the file. */
	return format->writer(path, RenderMapRows, &vp, (uint)vp.width, (uint)vp.height, 8, _screen_palette);
}
