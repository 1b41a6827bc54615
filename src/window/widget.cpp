/** @file widget.cpp Widgets: drawing, hit test, scrollbars, flags, layout resizing and the drop-down list window. */
#include "window/widget.h"

#include "core/game_frame.h"
#include "core/player.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Draws a window's widgets, finds the widget under a point, turns clicks on a scrollbar into
// scroll positions, and runs the drop-down list as a small window of its own. A window holds a
// private copy of its widget list, so the flag setters and ResizeWindowBy change that copy and
// leave the template alone. ComputeScrollThumb serves both drawing and clicking, which keeps the
// visible thumb and its hit area together. Window flags remember which bar is being operated. A
// drop-down list knows its owner by class and number, lowers the owner's button while open, and
// reports the choice with WEV_LIST_CHOSEN after it has closed.
int32 _scrollbar_thumb_offset;
int32 _scrollbar_track_length;

/* The scrollbar arrow glyphs of the normal font, as UTF-8. */
static const char GLYPH_ARROW_UP[] = "\xEE\x8A\x80";   // U+E280
static const char GLYPH_ARROW_DOWN[] = "\xEE\x8A\xAA"; // U+E2AA

static void HLine(int l, int r, int y, uint8 colour)
{
	GfxFillRect(l, y, r, y, colour);
}

static void VLine(int x, int t, int b, uint8 colour)
{
	GfxFillRect(x, t, x, b, colour);
}

/** Fills every second pixel of a rectangle with a colour. */
static void Hatch(int l, int t, int r, int b, uint8 colour)
{
	GfxFillRect(l, t, r, b, colour | SPRITE_TRANSPARENT_FLAG);
}

// Flag bits: 0x01 recolours what is already there, 0x10 leaves out the fill, 0x20 swaps light and
// dark edges for a sunken look, and 0x40 picks the darker fill of a sunken box. 0x40 has no effect
// without 0x20. The right and bottom edges are inclusive.
void DrawBevelBox(int left, int top, int right, int bottom, uint ramp, uint flags)
{
	const uint8 *c = _colour_ramps[ramp & 15];
	const uint8 light = c[7], dark = c[3];
	// This case returns first, so 0x01 overrides the other bits and no edges are drawn.
	if (flags & 0x01) {
		GfxFillRect(left, top, right, bottom, PALETTE_TO_TRANSPARENT | SPRITE_RECOLOUR_FLAG);
		return;
	}
	if (flags & 0x20) {
		VLine(left, top, bottom - 1, dark);
		HLine(left + 1, right, top, dark);
		VLine(right, top + 1, bottom - 1, light);
		HLine(left + 1, right, bottom, light);
		if (!(flags & 0x10)) GfxFillRect(left + 1, top + 1, right - 1, bottom - 1, (flags & 0x40) ? c[5] : c[6]);
	} else {
		VLine(left, top, bottom - 1, light);
		HLine(left + 1, right - 1, top, light);
		VLine(right, top, bottom - 1, dark);
		HLine(left, right, bottom, dark);
		if (!(flags & 0x10)) GfxFillRect(left + 1, top + 1, right - 1, bottom - 1, c[5]);
	}
}

// The track runs from start + 10 to end - 10, between the two arrow buttons, and the thumb takes
// the share of it that the visible items have in the count. With start 0, end 99, count 20, first
// 5 and visible 10, a is 10 and z is 90: the thumb starts at 10 + 5 * 80 / 20 = 30 and ends at 90
// - 5 * 80 / 20 - 1 = 69, half of the 80 pixels.
ScrollThumb ComputeScrollThumb(const ScrollState *state, int start, int end)
{
	const int a = start + 10, z = end - 9;
	const int n = state->count, first = state->first, visible = state->visible;
	// An empty list would divide by zero below; its thumb fills the track instead.
	if (n == 0) return {a, z - 1};
	/* Signed arithmetic: a first item beyond its limit must not wrap the end round. */
	return {a + first * (z - a) / n, z - (n - first - std::min(n, visible)) * (z - a) / n - 1};
}

/** The scroll state and the "this bar" test of a scrollbar widget type. */
static ScrollState *BarState(GuiWindow *w, uint type)
{
	switch (type) {
	case GW_HSCROLL:
		return &w->hscroll;
	case GW_VSCROLL_SECOND:
		return &w->vscroll2;
	default:
		return &w->vscroll;
	}
}

// The three possible bars share one set of arrow and drag flags in the window, so a bar must pass
// this test before it shows them as pressed. With neither bar flag set, the main vertical bar is
// meant.
static bool IsOperatedBar(const GuiWindow *w, uint type)
{
	switch (type) {
	case GW_HSCROLL:
		return (w->flags & WNDF_HORIZONTAL_BAR) != 0;
	case GW_VSCROLL_SECOND:
		return (w->flags & WNDF_SECOND_BAR) != 0;
	default:
		return (w->flags & (WNDF_HORIZONTAL_BAR | WNDF_SECOND_BAR)) == 0;
	}
}

// The light fill goes first and the hatch then darkens every second pixel of it, which gives a
// dithered track.
static void DrawScrollTrack(int l, int t, int r, int b, const uint8 *c)
{
	GfxFillRect(l, t, r, b, c[7]);
	Hatch(l, t, r, b, c[3]);
}

static void DrawVerticalScrollbar(const GuiWindow *w, const GuiWidget *wi, uint type)
{
	const int l = wi->left, t = wi->top, r = wi->right, b = wi->bottom;
	const uint8 *c = _colour_ramps[wi->colour & 15];
	const bool ours = IsOperatedBar(w, type);

	// q is both the pressed state and the one-pixel shift of the glyph, so the arrow moves with
	// its sunken button.
	int q = ours && (w->flags & WNDF_ARROW_BACK) ? 1 : 0;
	DrawBevelBox(l, t, r, t + 9, wi->colour, q ? 0x20 : 0);
	DrawRawText(GLYPH_ARROW_UP, l + 2 + q, t + q, 16);

	q = ours && (w->flags & WNDF_ARROW_FORWARD) ? 1 : 0;
	DrawBevelBox(l, b - 9, r, b, wi->colour, q ? 0x20 : 0);
	DrawRawText(GLYPH_ARROW_DOWN, l + 2 + q, b - 9 + q, 16);

	DrawScrollTrack(l, t + 10, r, b - 10, c);
	VLine(l + 2, t + 10, b - 10, c[3]);
	VLine(l + 3, t + 10, b - 10, c[7]);
	VLine(l + 7, t + 10, b - 10, c[3]);
	VLine(l + 8, t + 10, b - 10, c[7]);

	// BarState returns a state that can be changed because ClickScrollbar writes through it; here
	// it is only read, so the cast changes nothing in the window.
	ScrollThumb th = ComputeScrollThumb(BarState(const_cast<GuiWindow *>(w), type), t, b);
	DrawBevelBox(l, th.start, r, th.end, wi->colour, ours && (w->flags & WNDF_THUMB_DRAG) ? 0x20 : 0);
}

static void DrawHorizontalScrollbar(const GuiWindow *w, const GuiWidget *wi)
{
	const int l = wi->left, t = wi->top, r = wi->right, b = wi->bottom;
	const uint8 *c = _colour_ramps[wi->colour & 15];
	const bool ours = IsOperatedBar(w, GW_HSCROLL);

	int q = ours && (w->flags & WNDF_ARROW_BACK) ? 1 : 0;
	DrawBevelBox(l, t, l + 9, b, wi->colour, q ? 0x20 : 0);
	DrawImage(SPR_ARROW_LEFT, l + 1 + q, t + 1 + q);

	q = ours && (w->flags & WNDF_ARROW_FORWARD) ? 1 : 0;
	DrawBevelBox(r - 9, t, r, b, wi->colour, q ? 0x20 : 0);
	DrawImage(SPR_ARROW_RIGHT, r - 8 + q, t + 1 + q);

	DrawScrollTrack(l + 10, t, r - 10, b, c);
	HLine(l + 10, r - 10, t + 2, c[3]);
	HLine(l + 10, r - 10, t + 3, c[7]);
	HLine(l + 10, r - 10, t + 7, c[3]);
	HLine(l + 10, r - 10, t + 8, c[7]);

	ScrollThumb th = ComputeScrollThumb(&w->hscroll, l, r);
	DrawBevelBox(th.start, t, th.end, b, wi->colour, ours && (w->flags & WNDF_THUMB_DRAG) ? 0x20 : 0);
}

// The frame's top edge runs four pixels below the widget's top, at about half the height of the
// caption, and is interrupted where the caption stands.
static void DrawGroupBox(const GuiWidget *wi)
{
	const int l = wi->left, t = wi->top, r = wi->right, b = wi->bottom;
	const uint8 *c = _colour_ramps[wi->colour & 15];
	const uint8 dark = c[3], light = c[7];
	// e is where the top edge resumes. Without a caption it stays at the left side, so the edge
	// has no gap; with one it is the x that DrawText returns.
	int e = l;
	if (wi->data != 0) e = DrawText(l + 6, t, wi->data, 0);

	HLine(l, l + 4, t + 4, dark);
	HLine(e, r - 1, t + 4, dark);
	HLine(l + 1, l + 4, t + 5, light);
	HLine(e, r - 2, t + 5, light);
	VLine(l, t + 5, b - 1, dark);
	VLine(l + 1, t + 6, b - 2, light);
	VLine(r - 1, t + 5, b - 2, dark);
	VLine(r, t + 4, b - 1, light);
	HLine(l + 1, r - 1, b - 1, dark);
	HLine(l, r, b, light);
}

static void DrawTitleBar(const GuiWindow *w, const GuiWidget *wi)
{
	const int l = wi->left, t = wi->top, r = wi->right, b = wi->bottom;
	assert(b - t == 13);
	DrawBevelBox(l, t, r, b, wi->colour, 0x10);
	// For a window with a company owner the fill is left out (0x70), since the company colour is
	// painted over that area next. Owner 255 has no such colour and gets the darker sunken fill
	// (0x60).
	DrawBevelBox(l + 1, t + 1, r - 1, b - 1, wi->colour, w->owner == 255 ? 0x60 : 0x70);
	if (w->owner != 255) {
		// Owner numbers from MAX_PLAYERS up, other than 255, have no entry in the colour table and
		// use ramp 15.
		uint colour = w->owner < MAX_PLAYERS ? _company_colours[w->owner] & 15 : 15;
		GfxFillRect(l + 2, t + 2, r - 2, b - 2, _colour_ramps[colour][4]);
	}
	DrawTextCentredTruncated(l + 2, r - 2, t + 2, wi->data, 0x84);
}

// Widgets are drawn in list order, so a later one covers an earlier one where they overlap.
// Coordinates are relative to the window, and _target_dpi must be set up in the same coordinates
// for the clipping test.
void DrawWindowWidgets(const GuiWindow *w)
{
	const DrawPixelInfo *dpi = _target_dpi;
	for (uint i = 0; i < w->widget_count; i++) {
		const GuiWidget *wi = &w->widgets[i];
		if (wi->display_flags & GWF_HIDDEN) continue;
		// Skips widgets wholly outside the target area. A widget's right and bottom are inclusive,
		// while the area's left + width and top + height are exclusive, hence the mix of < and >=.
		if (wi->right < dpi->left || wi->left >= dpi->left + dpi->width || wi->bottom < dpi->top || wi->top >= dpi->top + dpi->height)
			continue;

		const int l = wi->left, t = wi->top, r = wi->right, b = wi->bottom;
		const uint type = wi->type & GW_TYPE_MASK;
		const bool lowered = (wi->display_flags & GWF_LOWERED) != 0;
		const int p = lowered ? 1 : 0;
		switch (type) {
		case GW_NONE:
			// This leaves the switch and the rest of the loop body, so the hatch for disabled
			// widgets is skipped too.
			continue;
		case GW_PLAIN_PANEL:
			assert(wi->data == 0);
			DrawBevelBox(l, t, r, b, wi->colour, lowered ? 0x20 : 0);
			break;
		case GW_SUNKEN_TEXT:
			DrawBevelBox(l, t, r, b, wi->colour, 0x60);
			if (wi->data != 0) DrawTextTruncated(l + 2, t + 1, wi->data, 0, r - l - 10);
			break;
		case GW_ICON_BUTTON:
		case GW_ICON_BUTTON_TOGGLE: {
			const SpriteImage img = wi->data;
			assert(img != 0);
			DrawBevelBox(l, t, r, b, wi->colour, lowered ? 0x20 : 0);
			// A lowered toggle shows the next sprite, so the sprite after wi->data must be its
			// pressed picture. The text toggle below does the same with the next string.
			DrawImage(img + (type == GW_ICON_BUTTON_TOGGLE && lowered ? 1 : 0), l + 1 + p, t + 1 + p);
			break;
		}
		case GW_TEXT_BUTTON:
		case GW_TEXT_BUTTON_TOGGLE:
			DrawBevelBox(l, t, r, b, wi->colour, lowered ? 0x20 : 0);
			// The text is placed five pixels above the middle row, and p moves it right and down
			// by one while the button is lowered.
			DrawTextCentred((l + r + 1) / 2 + p, (t + b + 1) / 2 - 5 + p, wi->data + (type == GW_TEXT_BUTTON_TOGGLE && lowered ? 1 : 0), 0);
			break;
		case GW_TEXT_LABEL:
			DrawTextCentred((l + r + 1) / 2 + p, (t + b + 1) / 2 - 5 + p, wi->data, 0);
			break;
		case GW_GRID: {
			DrawBevelBox(l, t, r, b, wi->colour, lowered ? 0x20 : 0);
			const uint8 *c = _colour_ramps[wi->colour & 15];
			// The low byte of data is the number of columns and the rest the number of rows; zero
			// counts as one, which also avoids a division by zero. 0x0203 gives 3 columns and 2
			// rows.
			const int columns = std::max(1, wi->data & 0xFF), rows = std::max(1, wi->data >> 8);
			// Whole-pixel cells: a remainder of the division is left to the last column and row. A
			// widget 92 pixels wide with 3 columns has cells of 30, and the last one gets 32.
			const int cw = (r - l + 1) / columns, rh = (b - t + 1) / rows;
			for (int k = 1; k < columns; k++)
				VLine(l + k * cw, t + 1, b - 1, c[6]);
			for (int k = 1; k < rows; k++)
				HLine(l + 1, r - 1, t + k * rh, c[6]);
			for (int k = 1; k < columns; k++)
				VLine(l + k * cw - 1, t + 1, b - 1, c[4]);
			for (int k = 1; k < rows; k++)
				HLine(l + 1, r - 1, t + k * rh - 1, c[4]);
			break;
		}
		case GW_VSCROLL:
		case GW_VSCROLL_SECOND:
			// The thumb, the arrow glyphs and the track grooves use fixed offsets across the bar,
			// so its width must be exactly 12 pixels.
			assert(r - l == 11);
			DrawVerticalScrollbar(w, wi, type);
			break;
		case GW_GROUP_BOX:
			DrawGroupBox(wi);
			break;
		case GW_TITLE_BAR:
			DrawTitleBar(w, wi);
			break;
		case GW_HSCROLL:
			assert(b - t == 11);
			DrawHorizontalScrollbar(w, wi);
			break;
		case GW_PIN_BOX: {
			const bool pinned = (w->flags & WNDF_PINNED) != 0;
			const int q = pinned ? 1 : 0;
			DrawBevelBox(l, t, r, b, wi->colour, pinned ? 0x20 : 0);
			DrawImage(pinned ? SPR_PIN_UP : SPR_PIN_DOWN, l + 2 + q, t + 3 + q);
			break;
		}
		case GW_SIZE_GRIP: {
			const bool resizing = (w->flags & WNDF_RESIZING) != 0;
			const int q = resizing ? 1 : 0;
			DrawBevelBox(l, t, r, b, wi->colour, resizing ? 0x20 : 0);
			DrawImage(SPR_WINDOW_RESIZE, l + 3 + q, t + 3 + q);
			break;
		}
		case GW_CLOSE_BUTTON:
			assert(r - l == 10);
			DrawBevelBox(l, t, r, b, wi->colour, 0);
			DrawText(l + 2, t + 2, STR_009D_X, 0);
			break;
		default:
			continue;
		}
		// Drawn after the widget itself so that the hatch lies over its face; the outermost pixels
		// stay clear and the bevel remains visible.
		if (wi->display_flags & GWF_DISABLED) Hatch(l + 1, t + 1, r - 1, b - 1, _colour_ramps[wi->colour & 15][2]);
	}
	// The flash frame comes last, over the widgets, and has no fill (0x10), so the contents stay
	// visible.
	if (GetWindowFlash(w) != 0) DrawBevelBox(0, 0, w->width - 1, w->height - 1, 15, 0x10);
}

// Searches from the end because later widgets are drawn over earlier ones, so the topmost match
// wins. Group boxes are passed over, as they would otherwise catch clicks meant for what lies
// inside them. Disabled widgets are still returned, and callers have to test for them. Returns -1
// when nothing is hit.
int WidgetAtPoint(const GuiWindow *w, int x, int y)
{
	for (int i = (int)w->widget_count - 1; i >= 0; i--) {
		const GuiWidget *wi = &w->widgets[i];
		const uint type = wi->type & GW_TYPE_MASK;
		if (type == GW_NONE || type == GW_GROUP_BOX || (wi->display_flags & GWF_HIDDEN)) continue;
		if (x >= wi->left && x <= wi->right && y >= wi->top && y <= wi->bottom) return i;
	}
	return -1;
}

// x and y are relative to the window, like the widget's edges. The bar flags are set first, since
// IsOperatedBar uses them to decide which bar shows the pressed arrow or thumb. The click then
// counts as an arrow, a page step beside the thumb, or the start of a drag.
void ClickScrollbar(GuiWindow *w, const GuiWidget *wi, int x, int y)
{
	const uint type = wi->type & GW_TYPE_MASK;
	int p, start, end;
	switch (type) {
	case GW_HSCROLL:
		// One bar flag is set and the other cleared together, so that at most one bar counts as
		// operated.
		w->flags = (uint16)((w->flags | WNDF_HORIZONTAL_BAR) & ~WNDF_SECOND_BAR);
		p = x, start = wi->left, end = wi->right;
		break;
	case GW_VSCROLL_SECOND:
		w->flags = (uint16)((w->flags | WNDF_SECOND_BAR) & ~WNDF_HORIZONTAL_BAR);
		p = y, start = wi->top, end = wi->bottom;
		break;
	case GW_VSCROLL:
		w->flags &= ~(WNDF_HORIZONTAL_BAR | WNDF_SECOND_BAR);
		p = y, start = wi->top, end = wi->bottom;
		break;
	default:
		return;
	}
	ScrollState *sb = BarState(w, type);

	if (p <= start + 9) {
		w->flags |= WNDF_ARROW_BACK;
		// The arrow looks pressed on each call, but the list moves only when the timer has run
		// down to zero, which limits the repeat rate of a held button.
		if (_scroll_repeat_timer == 0) {
			_scroll_repeat_timer = 6;
			if (sb->first > 0) sb->first--;
		}
		/* The held button clicks again next frame, so that the arrow repeats. */
		_left_click_reported = 0;
	} else if (p >= end - 10) {
		w->flags |= WNDF_ARROW_FORWARD;
		if (_scroll_repeat_timer == 0) {
			_scroll_repeat_timer = 6;
			if (sb->first + sb->visible < sb->count) sb->first++;
		}
		_left_click_reported = 0;
	} else {
		ScrollThumb th = ComputeScrollThumb(sb, start, end);
		if (p < th.start) {
			// One page back, stopping at the first item. The subtraction is done in int, so it can
			// go below zero before the clamp.
			sb->first = (uint16)std::max(0, sb->first - sb->visible);
		} else if (p > th.end) {
			// One page forward, stopping where the last page is full. With 25 items, 10 visible
			// and first at 10, the result is min(20, 15) = 15.
			sb->first = (uint16)std::min(sb->first + sb->visible, std::max(0, sb->count - sb->visible));
		} else {
			// A press on the thumb does not scroll yet. It records where the thumb and the cursor
			// are, so that later movement can be measured from here.
			_scrollbar_thumb_offset = th.start - start - 9;
			_scrollbar_track_length = end - start - 23;
			w->flags |= WNDF_THUMB_DRAG;
			_scrollbar_drag_start_x = _cursor_state.pos_x;
			_scrollbar_drag_start_y = _cursor_state.pos_y;
			_scrollbar_drag_active = 1;
		}
	}
	MarkWindowDirty(w);
}

// Pulls the first item back when the list has shrunk, so the view does not stay beyond the end.
// With 12 items and 10 visible, first can be at most 2. Set visible before calling this, as the
// limit depends on it; the window is not marked dirty here.
static void SetScrollItems(ScrollState *sb, uint count)
{
	sb->count = (uint16)count;
	const int limit = std::max(0, sb->count - sb->visible);
	if (sb->first > limit) sb->first = (uint16)limit;
}

void SetVerticalScrollItems(GuiWindow *w, uint count)
{
	SetScrollItems(&w->vscroll, count);
}
void SetSecondScrollItems(GuiWindow *w, uint count)
{
	SetScrollItems(&w->vscroll2, count);
}
void SetHorizontalScrollItems(GuiWindow *w, uint count)
{
	SetScrollItems(&w->hscroll, count);
}

// Replaces the window's widgets with its own copy of a template that ends in GW_LIST_END. Pointers
// into the old array become invalid, and the template must not be that array, because it is freed
// before the template is read. A null template leaves the window without widgets.
void CopyWidgetsToWindow(GuiWindow *w, const GuiWidget *widgets)
{
	free(w->widgets);
	w->widgets = nullptr;
	w->widget_count = 0;
	if (widgets == nullptr) return;
	uint n = 0;
	while (widgets[n].type != GW_LIST_END)
		n++;
	// The extra element holds the GW_LIST_END entry, which is copied as well but not counted in
	// widget_count.
	w->widgets = static_cast<GuiWidget *>(malloc((n + 1) * sizeof(GuiWidget)));
	if (w->widgets == nullptr) error("Out of memory for the widgets of a window");
	memcpy(w->widgets, widgets, (n + 1) * sizeof(GuiWidget));
	w->widget_count = n;
}

// Each widget edge moves only if its flag is set: a widget with just GWF_MOVE_RIGHT grows, one
// with both left and right flags moves. The window's own size changes in a direction only when at
// least one widget follows in it.
void ResizeWindowBy(GuiWindow *w, int dx, int dy)
{
	if (dx == 0 && dy == 0) return;
	// Marked before and after the change, so that both the old and the new area are redrawn,
	// whether the window shrinks or grows.
	MarkWindowDirty(w);
	bool horizontal = false, vertical = false;
	for (uint i = 0; i < w->widget_count; i++) {
		GuiWidget *wi = &w->widgets[i];
		if (wi->display_flags & GWF_MOVE_LEFT) wi->left = (uint16)(wi->left + dx), horizontal = true;
		if (wi->display_flags & GWF_MOVE_RIGHT) wi->right = (uint16)(wi->right + dx), horizontal = true;
		if (wi->display_flags & GWF_MOVE_TOP) wi->top = (uint16)(wi->top + dy), vertical = true;
		if (wi->display_flags & GWF_MOVE_BOTTOM) wi->bottom = (uint16)(wi->bottom + dy), vertical = true;
	}
	if (horizontal) w->width += dx;
	if (vertical) w->height += dy;
	MarkWindowDirty(w);
}

// Converts the widget's box to screen coordinates; the + 1 turns its inclusive right and bottom
// edges into exclusive ones. A hidden widget is ignored, so to erase a widget, mark it before
// hiding it or mark the whole window.
void MarkWidgetDirty(const GuiWindow *w, uint index)
{
	assert(index < w->widget_count);
	const GuiWidget *wi = &w->widgets[index];
	if ((wi->type & GW_TYPE_MASK) == GW_NONE || (wi->display_flags & GWF_HIDDEN)) return;
	SetDirtyBlocks(w->left + wi->left, w->top + wi->top, w->left + wi->right + 1, w->top + wi->bottom + 1);
}

static GuiWidget *WidgetOf(const GuiWindow *w, uint index)
{
	assert(index < w->widget_count); // "widget_index < w->widget_count"
	return &w->widgets[index];
}

bool IsWidgetHidden(const GuiWindow *w, uint index)
{
	return (WidgetOf(w, index)->display_flags & GWF_HIDDEN) != 0;
}
bool IsWidgetDisabled(const GuiWindow *w, uint index)
{
	return (WidgetOf(w, index)->display_flags & GWF_DISABLED) != 0;
}
bool IsWidgetLowered(const GuiWindow *w, uint index)
{
	return (WidgetOf(w, index)->display_flags & GWF_LOWERED) != 0;
}

// Changes the flag but marks nothing dirty; callers that need the change on screen have to do that
// themselves.
static void SetWidgetFlag(GuiWindow *w, uint index, uint8 flag, bool set)
{
	GuiWidget *wi = WidgetOf(w, index);
	wi->display_flags = (uint8)(set ? wi->display_flags | flag : wi->display_flags & ~flag);
}

void SetWidgetHidden(GuiWindow *w, uint index, bool hide)
{
	SetWidgetFlag(w, index, GWF_HIDDEN, hide);
}
void SetWidgetDisabled(GuiWindow *w, uint index, bool disable)
{
	SetWidgetFlag(w, index, GWF_DISABLED, disable);
}
void SetWidgetLowered(GuiWindow *w, uint index, bool lower)
{
	SetWidgetFlag(w, index, GWF_LOWERED, lower);
}

// The indices must end with -1. Without it va_arg would read past the arguments that were passed.
static void SetWidgetListFlag(GuiWindow *w, uint8 flag, bool set, int index, va_list va)
{
	for (; index != -1; index = va_arg(va, int)) {
		assert(index >= 0);
		SetWidgetFlag(w, (uint)index, flag, set);
	}
}

void SetWidgetListHidden(GuiWindow *w, bool hide, int index, ...)
{
	va_list va;
	va_start(va, index);
	SetWidgetListFlag(w, GWF_HIDDEN, hide, index, va);
	va_end(va);
}

void SetWidgetListDisabled(GuiWindow *w, bool disable, int index, ...)
{
	va_list va;
	va_start(va, index);
	SetWidgetListFlag(w, GWF_DISABLED, disable, index, va);
	va_end(va);
}

void SetWidgetListLowered(GuiWindow *w, bool lower, int index, ...)
{
	va_list va;
	va_start(va, index);
	SetWidgetListFlag(w, GWF_LOWERED, lower, index, va);
	va_end(va);
}

// Unlike SetWidgetLowered, this also marks the button for redrawing.
void PressWidgetButton(GuiWindow *w, uint index)
{
	SetWidgetLowered(w, index, true);
	w->flags |= 5;
	MarkWidgetDirty(w, index);
}

// Raises whatever is lowered, toggle buttons included, and marks just those widgets dirty.
void UnpressAllWidgets(GuiWindow *w)
{
	for (uint i = 0; i < w->widget_count; i++) {
		if (w->widgets[i].display_flags & GWF_LOWERED) {
			w->widgets[i].display_flags &= ~GWF_LOWERED;
			MarkWidgetDirty(w, i);
		}
	}
}

/* ---- The drop-down list ---- */

namespace {

// The state of an open list, kept in the list window's own data. Bit i of a mask stands for item i
// of the string list, not for the row it is shown in.
struct DropDownListData {
	uint32 disabled_mask;
	uint32 hidden_mask;
	// Together with owner_class this is the key for looking up the owner each time it is needed,
	// so an owner that has closed is noticed instead of being reached through an old pointer.
	uint32 owner_number;
	// Not copied: the array must stay valid as long as the list is open. It ends with 0xFFFF, and
	// a string of 0 is a separator line.
	const StringId *strings;
	uint16 total; ///< items in the string list, hidden ones included
	uint16 rows;  ///< items shown
	int16 selected;
	uint8 owner_class;
	uint8 button;
	// Frames left until the list closes and reports the choice; 0 while nothing has been chosen.
	uint8 click_countdown;
	uint8 drag; ///< the button is still held from the opening click
};

// The edges here are placeholders. OpenDropDownList sets the panel's size, and either places the
// scrollbar or hides it.
constexpr GuiWidget _drop_down_widgets[] = {
    {GW_PLAIN_PANEL, 0, 0, 0, 0, 0, 0, 0, 0},
    {GW_VSCROLL, 0, 0, 0, 11, 0, 0, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

/* Only items 0-31 have mask bits: later items are always shown and enabled. */
bool ItemHidden(const DropDownListData &d, uint i)
{
	return i < 32 && ((d.hidden_mask >> i) & 1) != 0;
}
bool ItemDisabled(const DropDownListData &d, uint i)
{
	return i < 32 && ((d.disabled_mask >> i) & 1) != 0;
}

void DropDownListWndProc(GuiWindow *w, GuiEvent *e)
{
	DropDownListData &d = WindowData<DropDownListData>(w);
	switch (e->kind) {
	case WEV_REDRAW: {
		DrawWindowWidgets(w);
		const GuiWidget &panel = w->widgets[0];
		const uint8 *c0 = _colour_ramps[0];
		// Rows are 10 pixels high below a margin of 2. With first at 3 the count starts at -28, so
		// three shown items fall above the window and the fourth lands at 2.
		int y = 2 - w->vscroll.first * 10;
		for (uint i = 0; i < d.total; i++) {
			// Leaves before y advances, so a hidden item takes up no row.
			if (ItemHidden(d, i)) continue;
			// Only whole rows are drawn. For 4 rows the panel's bottom is 43, which admits y up to
			// 40: rows at 2, 12, 22 and 32 pass, and 42 does not.
			if (y >= 0 && y <= panel.bottom - 3) {
				if (d.strings[i] == 0) {
					HLine(2, w->width - 4, y + 3, c0[3]);
					HLine(2, w->width - 4, y + 4, c0[7]);
				} else {
					uint16 colour = 16;
					if ((int)i == d.selected) {
						GfxFillRect(2, y, panel.right - 2, y + 9, 0);
						colour = 12;
					}
					DrawTextTruncated(3, y, d.strings[i], colour, panel.right - 5);
				}
				if (ItemDisabled(d, i)) Hatch(1, y, panel.right - 2, y + 9, c0[5]);
			}
			y += 10;
		}
		break;
	}
	case WEV_CLICK:
		if (e->widget != 0) break;
		if (int item = DropDownRowAtCursor(w); item >= 0) {
			d.selected = (int16)item;
			// Keeps the list open for a moment with the new choice highlighted; it closes on the
			// fourth frame from here.
			d.click_countdown = 4;
			MarkWindowDirty(w);
		}
		break;
	case WEV_EVERY_FRAME: {
		// The list has no use without its owner, so it closes and reports nothing.
		if (LookupWindow(d.owner_class, d.owner_number) == nullptr) {
			CloseWindow(w);
			return;
		}
		if (d.click_countdown != 0) {
			if (--d.click_countdown != 0) break;
			/* Close first: the owner may open another list or close windows when it hears the choice. */
			const DropDownListData chosen = d;
			// From here on only the copy is used, because d refers to the data of the window being
			// closed.
			CloseWindow(w);
			if (GuiWindow *owner = LookupWindow(chosen.owner_class, chosen.owner_number); owner != nullptr) {
				GuiEvent ev{};
				ev.kind = WEV_LIST_CHOSEN;
				ev.button = chosen.button;
				ev.item = chosen.selected;
				CallWindowProc(owner, &ev);
			}
			return;
		}
		// Covers press, drag and release in one movement: the highlight follows the cursor while
		// the button is held, and releasing over an item chooses it. A release elsewhere only ends
		// the drag, and the list stays open for an ordinary click.
		if (d.drag) {
			int item = DropDownRowAtCursor(w);
			if (!_left_click_reported) {
				d.drag = 0;
				if (item >= 0) {
					d.selected = (int16)item;
					d.click_countdown = 2;
				}
			} else if (item >= 0 && item != d.selected) {
				d.selected = (int16)item;
				MarkWindowDirty(w);
			}
		}
		break;
	}
	case WEV_CLOSING:
		// Raises the owner's button however the list came to close. OpenDropDownList relies on
		// this, as it takes a lowered button to mean an open list.
		if (GuiWindow *owner = LookupWindow(d.owner_class, d.owner_number); owner != nullptr && d.button < owner->widget_count) {
			SetWidgetLowered(owner, d.button, false);
			MarkWidgetDirty(owner, d.button);
		}
		break;
	default:
		break;
	}
}

} // namespace

// Returns the item's index in the string list, or -1 when the cursor is outside the list or on a
// row that cannot be chosen (a separator, a disabled item, or below the last one).
int DropDownRowAtCursor(const GuiWindow *list)
{
	const DropDownListData &d = WindowData<DropDownListData>(list);
	if (WidgetAtPoint(list, _cursor_state.pos_x - list->left, _cursor_state.pos_y - list->top) < 0) return -1;
	const int v = _cursor_state.pos_y - list->top + list->vscroll.first * 10 - 2;
	if (v < 0) return -1;
	const int row = v / 10;
	if (row >= d.rows) return -1;
	uint item = (uint)row;
	// Turns the shown row into an item index by moving on one for each hidden item up to and
	// including the target. With item 1 hidden, row 1 starts as item 1, is pushed to 2 when i
	// reaches 1, and stays there if item 2 is shown.
	for (uint i = 0; i <= item && item < d.total; i++) {
		if (ItemHidden(d, i)) item++;
	}
	if (item >= d.total || ItemDisabled(d, item) || d.strings[item] == 0) return -1;
	return (int)item;
}

// Opens a list below the button, above it when there is no room below, or shortened with a
// scrollbar when neither fits. The strings must end with 0xFFFF.
void OpenDropDownList(GuiWindow *w, const StringId *strings, int selected, uint button, uint32 disabled_mask, uint32 hidden_mask)
{
	assert(button < w->widget_count);
	/* A second click on the button only closes its list. */
	const bool was_open = IsWidgetLowered(w, button);
	// The button's state has to be read before this, because a closing list raises its owner's
	// button.
	CloseWindowByKey(WCLS_DROP_LIST, 0);
	if (was_open) return;

	SetWidgetLowered(w, button, true);
	MarkWidgetDirty(w, button);
	const GuiWidget &wi = w->widgets[button];

	DropDownListData d{};
	d.disabled_mask = disabled_mask;
	d.hidden_mask = hidden_mask;
	d.strings = strings;
	while (strings[d.total] != 0xFFFF && d.total < 0xFFFF)
		d.total++;
	for (uint i = 0; i < d.total; i++) {
		if (!ItemHidden(d, i)) d.rows++;
	}

	// Ten pixels per shown row plus a margin of two at the top and the bottom.
	int h = 10 * d.rows + 4;
	int y = w->top + wi.bottom + 2;
	const GuiWindow *status = LookupWindow(WCLS_STATUS_BAR, 0);
	// The list must end above the status bar, or above the screen's lower edge when there is none.
	const int limit = status != nullptr ? status->top : _screen.height;
	bool scroll = false;
	if (y + h >= limit) {
		const GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0);
		const int tb_bottom = tb != nullptr ? tb->top + tb->height : 0;
		if (tb_bottom < w->top + wi.top - h - 1) {
			y = w->top + wi.top - h - 1;
		} else {
			/* Shortened to whole rows, one row at least. */
			h = std::max(1, (limit - y - 4) / 10) * 10 + 4;
			scroll = true;
		}
	}

	// The list's left side follows the widget before the button, so it spans both, as for a text
	// field with an arrow button behind it. The button's position in the widget list therefore
	// matters.
	const int base_left = button > 0 ? w->widgets[button - 1].left : wi.left;
	const int width = wi.right - base_left + 1;
	GuiWindow *list = OpenWindowAt(w->left + base_left + 1, y, width, h, DropDownListWndProc, WCLS_DROP_LIST, _drop_down_widgets);
	GuiWidget &panel = list->widgets[0];
	GuiWidget &bar = list->widgets[1];
	panel.colour = wi.colour;
	panel.right = (uint16)(width - 1);
	panel.bottom = (uint16)(h - 1);
	if (scroll) {
		bar.colour = wi.colour;
		// Gives the bar the 12 pixels that DrawWindowWidgets asserts; the panel gives up the same
		// 12 below, so the two do not overlap.
		bar.left = (uint16)(panel.right - 11);
		bar.right = panel.right;
		bar.top = 0;
		bar.bottom = panel.bottom;
		panel.right = (uint16)(panel.right - 12);
		list->vscroll.visible = (uint16)((h - 4) / 10);
		// Counts shown rows, not strings, since hidden items take no space when scrolling.
		list->vscroll.count = d.rows;
	} else {
		bar.display_flags |= GWF_HIDDEN;
	}

	d.owner_class = w->window_class;
	d.owner_number = w->window_number;
	d.button = (uint8)button;
	d.selected = (int16)selected;
	d.click_countdown = 0;
	// The list opens while the mouse button is still down, so it starts by following the cursor
	// until the release.
	d.drag = 1;
	WindowData<DropDownListData>(list) = d;
	list->template_flags = WTPL_WIDGET_CLICKS;
	SetWindowFlash(list, 0);
}
