/** @file gfx.cpp The renderer core: draw areas, fills, lines, dirty blocks, scrolling and the mouse cursor. */
#include "gfx/gfx.h"

#include "gfx/spritecache.h"
#include "platform/driver.h"
#include "window/texteff.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Draws into a memory screen and passes the changed areas to the video driver. Drawing operations
// clip against _target_dpi, which callers point at the screen or at a smaller area. SetDirtyBlocks
// collects changes in a coarse grid plus one exact bounding rectangle, and DrawDirtyBlocks later
// merges the blocks into rectangles and repaints them. The cursor is painted over the finished
// picture with the covered pixels saved, so repainting and scrolling first put that background
// back.
DrawPixelInfo _screen;
DrawPixelInfo *_target_dpi;
uint8 _dirty_grid[DIRTY_GRID_ROWS * DIRTY_GRID_COLUMNS];
DirtyRect _dirty_bounds;
CursorState _cursor_state;
uint8 _cursor_backup[4096];
Resolution _resolutions[32];
int32 _num_resolutions;

static void VideoMarkDirty(int x, int y, int w, int h)
{
	if (_active_video_driver != nullptr) _active_video_driver->mark_dirty(x, y, w, h);
}

// Rounds a non-negative v up to a multiple of m, for example 1366 with 64 gives 1408.
static int RoundUp(int v, int m)
{
	return (v + m - 1) / m * m;
}

// Empty bounds have their left and top at the far edge and their right and bottom at 0, so no
// block overlaps them until something is marked.
static void ResetDirtyBounds()
{
	_dirty_bounds.left = RoundUp(_screen.width, DIRTY_BLOCK_WIDTH);
	_dirty_bounds.top = RoundUp(_screen.height, DIRTY_BLOCK_HEIGHT);
	_dirty_bounds.right = 0;
	_dirty_bounds.bottom = 0;
}

// Right and bottom are inclusive here, unlike in the dirty-rectangle functions. Areas with a
// non-zero zoom are left untouched.
void GfxFillRect(int left, int top, int right, int bottom, uint32 colour)
{
	const DrawPixelInfo *dpi = _target_dpi;
	if (dpi->zoom != 0) return;
	if (left > right || top > bottom) return;
	if (right < dpi->left || left >= dpi->left + dpi->width) return;
	if (bottom < dpi->top || top >= dpi->top + dpi->height) return;

	// Clipping turns the rectangle into offsets inside the area. With an area at left 100 and
	// width 50, a fill from 90 to 110 gives x0 = 0 and w = 11.
	int x0 = std::max(left - dpi->left, 0);
	int w = std::min(dpi->width, right - dpi->left + 1) - x0;
	int y0 = std::max(top - dpi->top, 0);
	int h = std::min(dpi->height, bottom - dpi->top + 1) - y0;
	assert(w > 0 && h > 0);

	uint8 *dst = dpi->dst_ptr + y0 * dpi->pitch + x0;
	if (colour & SPRITE_TRANSPARENT_FLAG) {
		/* Checker pattern anchored at the rectangle's own corner, so clipping does not shift it. */
		uint8 c = (uint8)colour;
		// ox and oy count the columns and rows clipped off at the left and top. They keep the
		// checker's phase: the unclipped corner pixel is skipped and its right neighbour is
		// painted.
		int ox = x0 - (left - dpi->left);
		int oy = y0 - (top - dpi->top);
		for (int y = 0; y < h; y++, dst += dpi->pitch) {
			for (int x = ((ox + oy + y + 1) & 1); x < w; x += 2)
				dst[x] = c;
		}
	} else if (colour & SPRITE_RECOLOUR_FLAG) {
		const uint8 *table = GetRecolourTable(colour & SPRITE_MASK);
		if (table == nullptr) return;
		for (int y = 0; y < h; y++, dst += dpi->pitch) {
			for (int x = 0; x < w; x++)
				dst[x] = table[dst[x]];
		}
	} else {
		for (int y = 0; y < h; y++, dst += dpi->pitch)
			memset(dst, (uint8)colour, w);
	}
}

void GfxPlotPixel(int x, int y, int colour)
{
	const DrawPixelInfo *dpi = _target_dpi;
	x -= dpi->left;
	y -= dpi->top;
	if (x < 0 || y < 0 || x >= dpi->width || y >= dpi->height) return;
	dpi->dst_ptr[y * dpi->pitch + x] = (uint8)colour;
}

// Integer line stepping along the longer axis, with both end points drawn. The early returns
// merely drop lines wholly beyond one side; GfxPlotPixel clips the individual pixels of the rest.
void GfxPlotLine(int x1, int y1, int x2, int y2, int colour)
{
	const DrawPixelInfo *dpi = _target_dpi;
	if (x1 < dpi->left && x2 < dpi->left) return;
	if (y1 < dpi->top && y2 < dpi->top) return;
	int r = dpi->left + dpi->width, b = dpi->top + dpi->height;
	if (x1 > r && x2 > r) return;
	if (y1 > b && y2 > b) return;

	int dx = x2 - x1, dy = y2 - y1;
	int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
	dx = std::abs(dx);
	dy = std::abs(dy);
	GfxPlotPixel(x1, y1, colour);
	if (dy * 2 >= dx * 2) {
		// err decides when the shorter axis moves too. From (0, 0) to (2, 4) it starts at 0, and
		// the plotted points are (0, 0), (1, 1), (1, 2), (2, 3) and (2, 4).
		int err = 2 * dx - dy;
		while (y1 != y2) {
			y1 += sy;
			if (err >= 0) {
				x1 += sx;
				err -= 2 * dy;
			}
			err += 2 * dx;
			GfxPlotPixel(x1, y1, colour);
		}
	} else {
		int err = 2 * dy - dx;
		while (x1 != x2) {
			x1 += sx;
			if (err >= 0) {
				y1 += sy;
				err -= 2 * dx;
			}
			err += 2 * dy;
			GfxPlotPixel(x1, y1, colour);
		}
	}
}

// Cuts a sub-area out of _target_dpi, with width and height positive on entry. In the result, (0,
// 0) means the requested top-left corner even if that corner was cut off. On false nothing is
// visible and n is only partly filled, so it must not be drawn into.
bool FillDrawPixelInfo(DrawPixelInfo *n, int left, int top, int width, int height)
{
	const DrawPixelInfo *o = _target_dpi;
	assert(width > 0);
	assert(height > 0);
	n->zoom = 0;
	n->pitch = o->pitch;

	int l = left - o->left;
	if (l < 0) {
		width += l;
		if (width < 1) return false;
		// The first visible column keeps its place in the requested area: a request at -10 with
		// width 50 in an area at 0 gives left 10 and width 40.
		n->left = -l;
		l = 0;
	} else {
		n->left = 0;
	}
	width = std::min(width, o->width - l);
	if (width < 1) return false;
	n->width = width;

	int t = top - o->top;
	if (t < 0) {
		height += t;
		if (height < 1) return false;
		n->top = -t;
		t = 0;
	} else {
		n->top = 0;
	}
	height = std::min(height, o->height - t);
	if (height < 1) return false;
	n->height = height;

	// The sub-area shares the parent's pixels and pitch, so it is valid no longer than the
	// parent's buffer.
	n->dst_ptr = o->dst_ptr + l + t * o->pitch;
	return true;
}

// Marks a rectangle with exclusive right and bottom edges for the next DrawDirtyBlocks. It is
// clamped to the screen and ignored if nothing remains.
void SetDirtyBlocks(int left, int top, int right, int bottom)
{
	left = std::max(left, 0);
	top = std::max(top, 0);
	right = std::min(right, (int)_screen.width);
	bottom = std::min(bottom, (int)_screen.height);
	/* The grid covers 2048 x 1200; on a bigger screen only the part inside the grid is marked. */
	right = std::min(right, DIRTY_GRID_COLUMNS * DIRTY_BLOCK_WIDTH);
	bottom = std::min(bottom, DIRTY_GRID_ROWS * DIRTY_BLOCK_HEIGHT);
	if (left >= right || top >= bottom) return;

	// The zero-initialised bounds have left and top at 0, where a plain minimum would stay stuck,
	// so the first rectangle sets them directly.
	if (_dirty_bounds.right == 0 || _dirty_bounds.bottom == 0) {
		/* Empty bounds: anything widens them. */
		_dirty_bounds.left = left;
		_dirty_bounds.top = top;
	}
	_dirty_bounds.left = std::min(_dirty_bounds.left, left);
	_dirty_bounds.top = std::min(_dirty_bounds.top, top);
	_dirty_bounds.right = std::max(_dirty_bounds.right, right);
	_dirty_bounds.bottom = std::max(_dirty_bounds.bottom, bottom);

	// The last block comes from the last pixel inside the exclusive edge: top 5 and bottom 17 mark
	// block rows 0 to 2, and bottom 16 would stop at row 1.
	for (int by = top / DIRTY_BLOCK_HEIGHT; by <= (bottom - 1) / DIRTY_BLOCK_HEIGHT; by++) {
		uint8 *row = &_dirty_grid[by * DIRTY_GRID_COLUMNS];
		memset(row + left / DIRTY_BLOCK_WIDTH, 0xFF, (right - 1) / DIRTY_BLOCK_WIDTH - left / DIRTY_BLOCK_WIDTH + 1);
	}
}

void SetAllDirtyBlocks()
{
	SetDirtyBlocks(0, 0, _screen.width, _screen.height);
}

void DrawDirtyBlocks()
{
	const int W = std::min(RoundUp(_screen.width, DIRTY_BLOCK_WIDTH), DIRTY_GRID_COLUMNS * DIRTY_BLOCK_WIDTH);
	const int H = std::min(RoundUp(_screen.height, DIRTY_BLOCK_HEIGHT), DIRTY_GRID_ROWS * DIRTY_BLOCK_HEIGHT);

	const bool threaded = IsWorldGenRunningInThread();
	// Returning here leaves the grid and the bounds as they are, so the marks add up until a paint
	// is pending.
	if (threaded && !IsWorldGenPaintPending()) return;

	for (int y = 0; y < H; y += DIRTY_BLOCK_HEIGHT) {
		for (int x = 0; x < W; x += DIRTY_BLOCK_WIDTH) {
			uint8 *b = &_dirty_grid[(y / DIRTY_BLOCK_HEIGHT) * DIRTY_GRID_COLUMNS + x / DIRTY_BLOCK_WIDTH];
			if (*b == 0) continue;

			/* Grow downwards, then rightwards while the whole column run is dirty. */
			*b = 0;
			int h2 = 1;
			// Blocks are cleared as they join the rectangle, so the outer scan does not draw them
			// a second time.
			while (y + h2 * DIRTY_BLOCK_HEIGHT < H && b[h2 * DIRTY_GRID_COLUMNS] != 0) {
				b[h2 * DIRTY_GRID_COLUMNS] = 0;
				h2++;
			}
			assert(h2 > 0);
			int right = x + DIRTY_BLOCK_WIDTH;
			uint8 *col = b;
			while (right < W) {
				col++;
				int i = 0;
				while (i < h2 && col[i * DIRTY_GRID_COLUMNS] != 0)
					i++;
				// A column joins only if all h2 of its blocks are dirty. It is tested in full
				// before any block is cleared, so a partly dirty column keeps its marks for a
				// later rectangle.
				if (i != h2) break;
				for (i = 0; i < h2; i++)
					col[i * DIRTY_GRID_COLUMNS] = 0;
				right += DIRTY_BLOCK_WIDTH;
			}
			int bottom = y + h2 * DIRTY_BLOCK_HEIGHT;

			// Trimming to the bounds avoids repainting whole blocks for a small change: marking x
			// from 70 to 100 dirties the block 64 to 128, but 70 to 100 is drawn. It also takes
			// off the part of a rounded-up block beyond the screen edge, which RedrawScreenRect
			// asserts against.
			int l = std::max(x, (int)_dirty_bounds.left);
			int t = std::max(y, (int)_dirty_bounds.top);
			int r = std::min(right, (int)_dirty_bounds.right);
			int bt = std::min(bottom, (int)_dirty_bounds.bottom);
			if (l < r && t < bt) RedrawScreenRect(l, t, r, bt);
		}
	}
	// The reset comes after the loop because every rectangle is trimmed against the same bounds.
	ResetDirtyBounds();
}

void RedrawScreenRect(int left, int top, int right, int bottom)
{
	assert(right <= _screen.width && bottom <= _screen.height);
	if (_cursor_state.visible) {
		const CursorState &c = _cursor_state;
		// The cursor is lifted before painting if it touches the rectangle. Otherwise its backup
		// would hold the old picture, and restoring it later would stamp that over the new one.
		if (right > c.draw_x && left < c.draw_x + c.draw_w && bottom > c.draw_y && top < c.draw_y + c.draw_h) {
			RestoreCursorBackground();
		}
	}
	UndrawOverlayMessages();
	PaintWindowsInRect(left, top, right, bottom);
	VideoMarkDirty(left, top, right - left, bottom - top);
}

// Copies h rows of w bytes; note that the source pitch comes before the destination pitch. A
// negative h would not end the loop, hence the assertion.
void memcpy_pitch(uint8 *dst, const uint8 *src, int w, int h, int srcpitch, int dstpitch)
{
	assert(h >= 0);
	for (; h != 0; h--, src += srcpitch, dst += dstpitch)
		memcpy(dst, src, w);
}

// Moves the pixels of a screen rectangle by (dx, dy). It does no clipping, so the rectangle must
// lie on the screen, and the uncovered strip keeps its old pixels for the caller to repaint.
void GfxScroll(int left, int top, int width, int height, int dx, int dy)
{
	if (dx == 0 && dy == 0) return;
	// Things painted over the picture are removed first, or their pixels would be moved along with
	// it.
	if (_cursor_state.visible) RestoreCursorBackground();
	UndrawOverlayMessages();

	width -= std::abs(dx);
	if (width <= 0) return;
	const int pitch = _screen.pitch;
	// With left 100, width 200 and dx 10, 190 columns go from 100 to 110; with dx -10 they go from
	// 110 to 100.
	const int from_x = dx >= 0 ? left : left - dx;
	const int to_x = dx >= 0 ? left + dx : left;

	// Moving down copies the bottom row first, so that no source row is overwritten before it is
	// read. Moving up runs from the top for the same reason, and memmove covers the overlap within
	// a row when dy is 0.
	if (dy > 0) {
		int rows = height - dy;
		assert(rows > 0);
		for (int k = 0; k < rows; k++) {
			int to_row = top + height - 1 - k;
			memmove(_screen.dst_ptr + to_row * pitch + to_x, _screen.dst_ptr + (to_row - dy) * pitch + from_x, width);
		}
	} else {
		int rows = height + dy;
		assert(rows > 0);
		for (int k = 0; k < rows; k++) {
			int to_row = top + k;
			memmove(_screen.dst_ptr + to_row * pitch + to_x, _screen.dst_ptr + (to_row - dy) * pitch + from_x, width);
		}
	}
	VideoMarkDirty(dx < 0 ? left : left + dx, dy > 0 ? top + dy : top, width, height - std::abs(dy));
}

/* ---------------------------------------------------------------------------------------------------------------
 * Mouse cursor.
 * ------------------------------------------------------------------------------------------------------------- */

void DrawMouseCursor()
{
	CursorState &c = _cursor_state;
	if (!c.in_window) return;
	if (c.visible) {
		// A cursor still on screen is redrawn only if dirty is set, so code that changes its
		// position has to set that flag as well.
		if (!c.dirty) return;
		RestoreCursorBackground();
	}

	int x = c.pos_x + c.offs_x, w = c.size_x;
	if (x < 0) {
		w += x;
		x = 0;
	}
	w = std::min(w, (int)_screen.width - x);
	int y = c.pos_y + c.offs_y, h = c.size_y;
	if (y < 0) {
		h += y;
		y = 0;
	}
	h = std::min(h, (int)_screen.height - y);
	if (w <= 0 || h <= 0) return;

	/* A cursor bigger than the backup is drawn cut to what the backup can restore. */
	if (w * h >= (int)sizeof(_cursor_backup)) {
		// The area is kept below 4096 bytes: a 64 x 64 cursor would need exactly 4096, so h
		// becomes 4095 / 64 = 63.
		w = std::min(w, (int)sizeof(_cursor_backup) - 1);
		h = std::min(h, ((int)sizeof(_cursor_backup) - 1) / w);
	}
	assert(w * h < (int)sizeof(_cursor_backup));

	// The background must be saved before the image is drawn. Rows are packed with a pitch of w,
	// and draw_w and draw_h record that shape for RestoreCursorBackground.
	memcpy_pitch(_cursor_backup, _screen.dst_ptr + y * _screen.pitch + x, w, h, _screen.pitch, w);
	c.draw_x = x;
	c.draw_y = y;
	c.draw_w = w;
	c.draw_h = h;

	DrawPixelInfo clip;
	DrawPixelInfo *old = _target_dpi;
	// FillDrawPixelInfo clips against _target_dpi, so the screen has to be the target while the
	// clip area is built.
	_target_dpi = &_screen;
	bool ok = FillDrawPixelInfo(&clip, x, y, w, h);
	if (ok) {
		// The clip area is switched to screen coordinates so that the cursor position can be
		// passed unchanged; DrawImage adds the sprite's offsets itself.
		clip.left = x;
		clip.top = y;
		_target_dpi = &clip;
		DrawImage(c.sprite, c.pos_x, c.pos_y);
	}
	_target_dpi = old;

	VideoMarkDirty(x, y, w, h);
	c.dirty = 0;
	c.visible = 1;
}

// Puts the saved pixels back where the cursor was last drawn, not where it is now. Clearing
// visible makes a second call harmless and lets DrawMouseCursor draw again.
void RestoreCursorBackground()
{
	CursorState &c = _cursor_state;
	if (!c.visible) return;
	memcpy_pitch(_screen.dst_ptr + c.draw_y * _screen.pitch + c.draw_x, _cursor_backup, c.draw_w, c.draw_h, c.draw_w, _screen.pitch);
	c.visible = 0;
	VideoMarkDirty(c.draw_x, c.draw_y, c.draw_w, c.draw_h);
}

// Takes size and offsets from the sprite and sets dirty; the screen changes at the next
// DrawMouseCursor. The sprite word is stored with its flags, which are masked off just for the
// lookup.
static void ApplyCursorSprite(SpriteImage image)
{
	CursorState &c = _cursor_state;
	if (c.sprite == image) return;
	const RawSprite *s = GetSprite(image & SPRITE_MASK);
	c.size_x = s->width;
	c.size_y = s->height;
	c.offs_x = s->x_offs;
	c.offs_y = s->y_offs;
	c.sprite = image;
	c.dirty = 1;
}

static void NextCursorFrame()
{
	CursorState &c = _cursor_state;
	// animate_cur points at the frame to show next. Null means the first frame, and the end marker
	// wraps to the start of the list.
	const AnimCursorFrame *cur = c.animate_cur != nullptr ? c.animate_cur : c.animate_list;
	if (cur->image == 0xFFFF) cur = c.animate_list;
	if (cur->image == 0xFFFF) {
		/* A list without frames: leave the cursor as it is. */
		c.animate_timeout = 0;
		return;
	}
	// A delay of 0 leaves the timeout at 0, so AdvanceCursorAnimation stops and this frame stays.
	c.animate_timeout = (int32)cur->delay;
	c.animate_cur = cur + 1;
	ApplyCursorSprite(cur->image);
}

void SetStaticCursor(SpriteImage image)
{
	// Without this, a running animation would replace the static image at its next frame.
	_cursor_state.animate_timeout = 0;
	ApplyCursorSprite(image);
}

void StartCursorAnimation(const AnimCursorFrame *list)
{
	_cursor_state.animate_list = list;
	_cursor_state.animate_cur = nullptr;
	NextCursorFrame();
}

// Each call counts one tick: a frame with delay 3 is replaced on the third call.
void AdvanceCursorAnimation()
{
	if (_cursor_state.animate_timeout != 0 && --_cursor_state.animate_timeout == 0) NextCursorFrame();
}

/* ---------------------------------------------------------------------------------------------------------------
 * Screen size.
 * ------------------------------------------------------------------------------------------------------------- */

DrawPixelInfo *HandleScreenResize()
{
	// Bounds collected for a larger screen are cut down, so DrawDirtyBlocks cannot ask for a
	// rectangle beyond the new edges.
	_dirty_bounds.right = std::min(_dirty_bounds.right, (int32)_screen.width);
	_dirty_bounds.bottom = std::min(_dirty_bounds.bottom, (int32)_screen.height);
	// The backup belongs to the old picture, so it is dropped rather than restored.
	_cursor_state.visible = 0;
	return &_screen;
}

bool ChangeScreenResolution(int w, int h)
{
	if (w == _screen.width && h == _screen.height) return true;
	return _active_video_driver != nullptr && _active_video_driver->set_resolution(w, h);
}

// True means that a driver was there to ask, not that the mode changed.
bool SetFullScreenMode(bool on)
{
	if (_active_video_driver == nullptr) return false;
	_active_video_driver->set_fullscreen(on);
	return true;
}

void OrderResolutionList(int count)
{
	// The clamp keeps the sort inside the array whatever count is passed. Order is by width, then
	// by height.
	count = std::clamp(count, 0, (int)lengthof(_resolutions));
	std::sort(_resolutions, _resolutions + count,
	          [](const Resolution &a, const Resolution &b) { return a.width != b.width ? a.width < b.width : a.height < b.height; });
}
