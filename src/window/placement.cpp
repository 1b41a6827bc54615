/** @file placement.cpp Tile selection and placement: the highlight, placement clicks, drags and the measuring tooltip. */
#include "window/placement.h"

#include "core/landscape.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/placement_table.h"
#include "window/viewport.h"
#include "window/window.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

// Turns cursor movement, clicks and drags into a tile highlight and into events for the window
// that owns the tool. BeginPlacement sets the tool and its owner; UpdateTileSelection then works
// out the pending new_ fields, compares them with the current ones and repaints on a difference,
// and DrawTileSelection reads only the current ones. HandlePlacementClick sends WEV_PLACE_AT_TILE,
// and the owner may answer with StartDragSelection. From then on HandleSelectionDrag sends
// WEV_PLACE_DRAGGING while the button is held, the owner moves the end with
// VpSelectTilesWithMethod, and letting go sends WEV_PLACE_RELEASED. All of this shares _placement
// and _pointer_mode.
PlacementState _placement;
uint8 _click_sub_x, _click_sub_y;

static constexpr StringId STR_MEASURE_LENGTH = STR_B0ED_LENGTH;
static constexpr StringId STR_MEASURE_AREA = STR_B0EE_AREA_X;
static constexpr StringId STR_MEASURE_LENGTH_HEIGHT = STR_B0EF_LENGTH_HEIGHT_CHANGE;
static constexpr StringId STR_MEASURE_AREA_HEIGHT = STR_B0F0_AREA_X_HEIGHT_CHANGE;

static SpriteImage Recoloured(SpriteID sprite, SpriteID recolour)
{
	// The shift binds tighter than the or, so only the recolour is moved up while the sprite
	// number keeps its low bits.
	return sprite | SPRITE_RECOLOUR_FLAG | recolour << SPRITE_REMAP_SHIFT;
}

/** Sends an event to the window that owns the placement, when it is open. */
static void SendToPlacementOwner(GuiEvent *e)
{
	GuiWindow *w = GetPlacementOwnerWindow();
	if (w != nullptr) CallWindowProc(w, e);
}

void BeginPlacement(int32 cursor, uint8 mode, uint8 cls, uint32 number)
{
	// A drag and drop tool never stores a place mode, so the pointer mode has to be tested as well
	// to notice it.
	if (_placement.place_mode != PLACE_MODE_NONE || _pointer_mode != POINTER_NONE) {
		/* The old owner hears of it only after the state is clear, so it may start another placement itself. */
		GuiWindow *old = GetPlacementOwnerWindow();
		_placement.place_mode = PLACE_MODE_NONE;
		_pointer_mode = POINTER_NONE;
		if (old != nullptr) SendBareWindowEvent(old, WEV_PLACING_CANCELLED);
	}

	// This also drops any outer area, so an owner that wants a larger brush or an outer rectangle
	// must set it after this call.
	SetSelectionSize(1, 1);
	_placement.red = 0;

	// Drag and drop lives in the pointer mode only; with no place mode stored, UpdateTileSelection
	// shows no tile highlight for it.
	if (mode == PLACE_MODE_DRAG_DROP) {
		_pointer_mode = POINTER_DRAG_DROP;
		_placement.place_mode = PLACE_MODE_NONE;
	} else {
		_pointer_mode = POINTER_NONE;
		if (mode == PLACE_MODE_PRESIZE) {
			// With the end at -1 UpdateTileSelection keeps the style at none, so nothing is
			// highlighted until SetDragRange supplies a range.
			_placement.drag_end_x = -1;
			_pointer_mode = POINTER_PRESIZE;
		}
		_placement.place_mode = mode;
	}
	_placement.window_class = cls;
	_placement.window_number = number;

	// Cursor -1 gives index 0 of the animated list and -5 gives index 4; a number beyond the list
	// leaves the cursor as it was.
	if (cursor >= 0) {
		SetStaticCursor((SpriteImage)cursor);
	} else if ((size_t)(-cursor - 1) < std::size(_animated_cursors)) {
		StartCursorAnimation(_animated_cursors[-cursor - 1]);
	}
}

void BeginPlacementForWindow(int32 cursor, uint8 mode, const GuiWindow *w)
{
	BeginPlacement(cursor, mode, w->window_class, w->window_number);
}

// Fills the pending size only; it shows after the next UpdateTileSelection. The outer area is
// cleared here, so SetSelectionOuterArea has to come second.
void SetSelectionSize(int w, int h)
{
	_placement.new_size_x = w * (int)TILE_SIZE;
	_placement.new_size_y = h * (int)TILE_SIZE;
	_placement.new_outer_size_x = 0;
	_placement.new_outer_size_y = 0;
}

// The outer size is added to the inner one and does not replace it. With a selection of one tile,
// offset -4 and size 8 the rectangle starts 64 units before the position and is 16 + 128 = 144
// units wide, which is 9 tiles.
void SetSelectionOuterArea(int offs_x, int offs_y, int size_x, int size_y)
{
	_placement.outer_offs_x = offs_x * (int)TILE_SIZE;
	_placement.outer_offs_y = offs_y * (int)TILE_SIZE;
	_placement.new_outer_size_x = size_x * (int)TILE_SIZE;
	_placement.new_outer_size_y = size_y * (int)TILE_SIZE;
}

// The limit must be at least 1: DRAG_AREA_LIMITED subtracts one tile from it, and 0 would cross
// the bounds of its clamp.
void SetSelectionSizeLimit(uint tiles)
{
	_placement.size_limit = (uint8)tiles;
}

void SetSelectionRed(bool red)
{
	_placement.red = red;
	// UpdateTileSelection does not compare the red flag, so a change of colour has to ask for its
	// own repaint.
	if (_placement.draw_style != SEL_STYLE_NONE) SetSelectionTilesDirty();
}

void SetErrorMarkerTile(TileIndex tile)
{
	// The old marker's tile is repainted too, otherwise its red outline would stay on screen. Tile
	// 0 stands for no marker.
	if (_placement.error_marker_tile != 0) MarkTileIndexDirty(_placement.error_marker_tile);
	_placement.error_marker_tile = tile;
	if (tile != 0) MarkTileIndexDirty(tile);
}

void ResetTileSelectionPositions()
{
	_placement.pos_x = _placement.pos_y = 0;
	_placement.new_pos_x = _placement.new_pos_y = 0;
}

// Works on the current fields, not the pending ones, so UpdateTileSelection calls it once before
// and once after it copies them. The size must be positive, which is why callers first check that
// a style is shown.
void SetSelectionTilesDirty()
{
	int x = _placement.pos_x;
	int y = _placement.pos_y;
	int w = _placement.size_x;
	int h = _placement.size_y;
	if (_placement.outer_size_x != 0) {
		x += _placement.outer_offs_x;
		y += _placement.outer_offs_y;
		w += _placement.outer_size_x;
		h += _placement.outer_size_y;
	}
	assert(w > 0 && "x_size > 0");
	assert(h > 0 && "y_size > 0");
	for (int px = x; px < x + w; px += (int)TILE_SIZE) {
		for (int py = y; py < y + h; py += (int)TILE_SIZE)
			MarkWorldPointDirty(px, py);
	}
}

uint8 GetAutorailPiece(int x, int y)
{
	// Only the position inside the tile counts: a point at (3, 12) in its tile finds piece 5 and
	// returns 0x15.
	return SEL_STYLE_RAIL_PIECE | _autorail_piece_table[x & 15][y & 15];
}

void UpdateTileSelection()
{
	PlacementState &p = _placement;
	// Starting from none makes the highlight vanish when the cursor is over no tile.
	p.new_draw_style = SEL_STYLE_NONE;

	if (p.place_mode == PLACE_MODE_PRESIZE && p.drag_end_x != -1) {
		int x1 = p.drag_start_x, y1 = p.drag_start_y;
		// The start already lies on a tile corner, so only the end is snapped. A drag from x 64 to
		// x 40 snaps to 32, swaps to 32 and 64, and gives a size of 64 - 32 + 16 = 48: both end
		// tiles are included.
		int x2 = p.drag_end_x & ~15, y2 = p.drag_end_y & ~15;
		if (x1 > x2) std::swap(x1, x2);
		if (y1 > y2) std::swap(y1, y2);
		p.new_pos_x = x1;
		p.new_pos_y = y1;
		p.new_size_x = x2 - x1 + (int)TILE_SIZE;
		p.new_size_y = y2 - y1 + (int)TILE_SIZE;
		p.new_draw_style = p.next_draw_style;
	} else if (p.place_mode != PLACE_MODE_NONE) {
		WorldPoint pt = GetTileUnderCursor();
		if (pt.x != -1) {
			switch (p.place_mode) {
			case PLACE_MODE_DOT:
				p.new_draw_style = SEL_STYLE_DOT;
				// Half a tile is added so that the masking below rounds to the nearest tile
				// corner: x 39 goes to 32, but x 42 goes to 48.
				pt.x += 8;
				pt.y += 8;
				break;
			case PLACE_MODE_AUTORAIL:
				// The piece is picked from the full point, before the masking below removes the
				// position inside the tile.
				p.new_draw_style = GetAutorailPiece(pt.x, pt.y);
				break;
			case PLACE_MODE_TILE:
				p.new_draw_style = SEL_STYLE_AREA;
				break;
			default:
				break;
			}
			p.new_pos_x = pt.x & ~15;
			p.new_pos_y = pt.y & ~15;
		}
	}

	if (p.draw_style != p.new_draw_style || p.pos_x != p.new_pos_x || p.pos_y != p.new_pos_y || p.size_x != p.new_size_x ||
	    p.size_y != p.new_size_y || p.outer_size_x != p.new_outer_size_x || p.outer_size_y != p.new_outer_size_y) {
		// The old area must be marked while the current fields still describe it; the new one is
		// marked after the copy.
		if (p.draw_style != SEL_STYLE_NONE) SetSelectionTilesDirty();
		p.draw_style = p.new_draw_style;
		p.pos_x = p.new_pos_x;
		p.pos_y = p.new_pos_y;
		p.size_x = p.new_size_x;
		p.size_y = p.new_size_y;
		p.outer_size_x = p.new_outer_size_x;
		p.outer_size_y = p.new_outer_size_y;
		p.changed = 255;
		if (p.draw_style != SEL_STYLE_NONE) SetSelectionTilesDirty();
	}
}

// Called by the owner while it handles a placement click. Start and end both begin at the clicked
// tile, so the selection is one tile until the first move.
void StartDragSelection(TileIndex tile, uint32 method)
{
	PlacementState &p = _placement;
	p.select_method = method;
	p.drag_start_x = p.drag_end_x = (int)(TileX(tile) * TILE_SIZE);
	p.drag_start_y = p.drag_end_y = (int)(TileY(tile) * TILE_SIZE);
	// The style is derived from the tool's mode and so must be settled before the mode is
	// overwritten below. HandleSelectionDrag later uses the style to find the mode again. An
	// autorail drag starts with the piece already on show.
	if (p.place_mode == PLACE_MODE_AUTORAIL) {
		p.next_draw_style = p.draw_style;
	} else {
		p.next_draw_style = p.place_mode == PLACE_MODE_TILE ? SEL_STYLE_AREA : SEL_STYLE_DOT;
	}
	p.place_mode = PLACE_MODE_PRESIZE;
	_pointer_mode = POINTER_DRAG_SELECTION;
}

static void ShowMeasurement(StringId str, uint count, uint32 p0, uint32 p1 = 0, uint32 p2 = 0)
{
	const uint32 params[3] = {p0, p1, p2};
	ShowTooltipWindow(str, count, params);
}

// Highlights a range without a mouse drag; it shows while the place mode is PLACE_MODE_PRESIZE.
// The length counts both ends, so (3, 5) to (3, 9) reads 5.
void SetDragRange(TileIndex from, TileIndex to)
{
	PlacementState &p = _placement;
	p.next_draw_style = SEL_STYLE_AREA;
	p.drag_start_x = (int)(TileX(from) * TILE_SIZE);
	p.drag_start_y = (int)(TileY(from) * TILE_SIZE);
	p.drag_end_x = (int)(TileX(to) * TILE_SIZE);
	p.drag_end_y = (int)(TileY(to) * TILE_SIZE);
	if (from != to) ShowMeasurement(STR_MEASURE_LENGTH, 1, TileDistanceManhattan(from, to) + 1);
}

/** The tile under a world point that may lie beyond the map (an adjusted drag end): held at the map's edge. */
static TileIndex ClampedTileAt(int x, int y)
{
	int tx = std::clamp(x >> 4, 0, (int)MapMaxX());
	int ty = std::clamp(y >> 4, 0, (int)MapMaxY());
	return TileXY((uint)tx, (uint)ty);
}

/** The height of the tile at an offset from a tile, the offset held inside the map. */
static int OffsetTileHeight(TileIndex t, TileOffset o)
{
	// Only the upper edge needs holding, because the offsets in the probe tables are 0 or 1 and
	// cannot lead below 0.
	int x = std::min((int)TileX(t) + o.dx, (int)MapMaxX());
	int y = std::min((int)TileY(t) + o.dy, (int)MapMaxY());
	return (int)TileHeight(TileXY((uint)x, (uint)y));
}

int CalcHeightdiff(uint style, uint n, TileIndex start, TileIndex end)
{
	int sx = (int)TileX(start), sy = (int)TileY(start), ex = (int)TileX(end), ey = (int)TileY(end);
	bool swap;
	// The probe tables cover one order of the two ends, so the ends may be exchanged first. A line
	// then runs from the higher x, or from the higher y when x is equal; an area whose columns
	// differ runs from the lower y.
	switch (style & 0xF0) {
	case SEL_STYLE_TRACK_LINE:
	case SEL_STYLE_RAIL_PIECE:
		swap = sx < ex || (sx == ex && sy < ey);
		break;
	case SEL_STYLE_AREA:
	case SEL_STYLE_DOT:
		swap = sx != ex && sy > ey;
		break;
	default:
		assert(false && "impossible selection style");
		return 0;
	}
	if (start == end) return 0;
	if (swap) std::swap(start, end);

	int h0, h1;
	switch (style & 0xF0) {
	case SEL_STYLE_DOT:
		h0 = (int)TileHeight(start);
		h1 = (int)TileHeight(end);
		break;
	case SEL_STYLE_AREA: {
		static constexpr TileOffset corner[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
		// Picks the outward corners of the rectangle. When the end lies at higher x, the start is
		// probed at its own tile and the end one tile further in both directions.
		int k = TileX(end) > TileX(start) ? 1 : 0;
		h0 = OffsetTileHeight(start, corner[k]);
		h1 = OffsetTileHeight(end, corner[k + 2]);
		break;
	}
	default: {
		// A diagonal line alternates between two pieces, so with an even number of tiles its ends
		// lie on different ones: 2 pairs with 3, and 4 with 5. For n = 4, direction 2 and
		// exchanged ends, the start uses 3 and the end 2. Directions 0 and 1 map to themselves, so
		// callers with straight lines may pass 0 for n.
		static constexpr uint8 opposite[6] = {0, 1, 3, 2, 5, 4};
		uint d = style & 7;
		assert(d <= 5 && "line direction 0-5");
		bool even = (n & 1) == 0;
		if (even && swap) d = opposite[d];
		h0 = std::max(OffsetTileHeight(start, _heightdiff_line_by_dir[2 * d]), OffsetTileHeight(start, _heightdiff_line_by_dir[2 * d + 1]));
		uint e = even ? opposite[d] : d;
		h1 = std::max(OffsetTileHeight(end, _heightdiff_line_by_dir[2 * e + 12]),
		              OffsetTileHeight(end, _heightdiff_line_by_dir[2 * e + 13]));
		break;
	}
	}
	// Undoes the exchange, so that the result is again the drag's end minus its start: from height
	// 2 to height 4 gives 100.
	if (swap) std::swap(h0, h1);
	return (h1 - h0) * 50;
}

/** The line direction of a drag to a neighbouring tile, from where the drag started and ends inside their tiles. */
static uint PickAdjacentAutorailStyle(uint k)
{
	// Relies on HandlePlacementClick having stored where the click fell, and on SelectRailLine
	// having stored the unsnapped end before it calls here.
	int a = _click_sub_x, b = _click_sub_y;
	int c = _placement.drag_end_x & 15, d = _placement.drag_end_y & 15;
	bool f1 = (a - b > -4) || (c - d <= 3);
	bool f2 = (a + b < 13) && (c + d >= 20);
	bool f3 = (a - b > 3) && (c - d < -3);
	bool f4 = (a + b >= 20) && (c + d < 13);
	// k names the neighbour: 0 at higher y, 1 at lower y, 2 at higher x, 3 at lower x. A stroke
	// that cuts a corner gives a diagonal, anything else the straight line. With k 0, a start at
	// (12, 12) and an end at (3, 3), the sums 24 and 6 satisfy f4 and give direction 3.
	switch (k) {
	case 0:
		return f4 ? 3 : f1 ? 1 : 5;
	case 1:
		return f3 ? 4 : f2 ? 2 : 1;
	case 2:
		return f3 ? 4 : f4 ? 3 : 0;
	default:
		return !f1 ? 5 : f2 ? 2 : 0;
	}
}

/** Rail and signal drags: a straight or diagonal line from the start tile; the end moves onto the line. */
static void SelectRailLine(int x, int y, uint method)
{
	PlacementState &p = _placement;
	const int sx = p.drag_start_x, sy = p.drag_start_y;
	// Stored unsnapped for PickAdjacentAutorailStyle, which needs the position inside the tile;
	// the adjusted end replaces it at the bottom.
	p.drag_end_x = x;
	p.drag_end_y = y;
	uint style;

	if ((x & ~15) == sx && (y & ~15) == sy) {
		style = method == DRAG_RAIL_DIRS ? GetAutorailPiece(x, y) : (uint)SEL_STYLE_AREA;
	} else {
		// The differences are start minus end, so a positive dx means a drag towards lower x. ex
		// and ey are extents that include both end tiles.
		int dy = sy - (y & ~15), dx = sx - (x & ~15);
		int ey = std::abs(dy) + 16, ex = std::abs(dx) + 16;
		if (dy == 0) {
			style = SEL_STYLE_TRACK_LINE | (dx == 16 ? PickAdjacentAutorailStyle(3) : dx == -16 ? PickAdjacentAutorailStyle(2) : 0);
			y = sy;
		} else if (dx == 0) {
			style = SEL_STYLE_TRACK_LINE | (dy == 16 ? PickAdjacentAutorailStyle(1) : dy == -16 ? PickAdjacentAutorailStyle(0) : 1);
			x = sx;
		} else if (ex > 2 * ey) {
			style = SEL_STYLE_TRACK_LINE | 0;
			y = sy;
		} else if (ey > 2 * ex) {
			style = SEL_STYLE_TRACK_LINE | 1;
			x = sx;
		} else {
			// Off the exact diagonal, the longer axis is cut to one tile more than the shorter.
			// From (0, 0) to tile (5, 3) the extents are 96 and 64, so x becomes 64: the line ends
			// on tile (4, 3) with direction 4.
			int diff = ex - ey;
			uint exact_a = (x & 15) > (y & 15) ? 4 : 5;      // the two pieces along the x = y diagonal
			uint exact_b = (x & 15) + (y & 15) > 15 ? 3 : 2; // and across it
			uint dir;
			if (x > sx && y > sy) {
				if (diff == 0) {
					dir = exact_a;
				} else if (diff > 0) {
					x = sx + ey;
					dir = 4;
				} else {
					y = sy + ex;
					dir = 5;
				}
			} else if (x > sx) {
				if (diff == 0) {
					dir = exact_b;
				} else if (diff > 0) {
					x = sx + ey;
					dir = 3;
				} else {
					y = sy - ex;
					dir = 2;
				}
			} else if (y > sy) {
				if (diff == 0) {
					dir = exact_b;
				} else if (diff > 0) {
					x = sx - ey;
					dir = 2;
				} else {
					y = sy + ex;
					dir = 3;
				}
			} else {
				if (diff == 0) {
					dir = exact_a;
				} else if (diff > 0) {
					x = sx - ey;
					dir = 5;
				} else {
					y = sy - ex;
					dir = 4;
				}
			}
			style = SEL_STYLE_TRACK_LINE | dir;
		}
	}

	if (_patch_settings.measure_tooltip) {
		TileIndex t0 = ClampedTileAt(sx, sy), t1 = ClampedTileAt(x, y);
		uint n = TileDistanceManhattan(t0, t1) + 1;
		if (n > 1) {
			// Uses n before it is halved, because the parity of the tile count decides which piece
			// the line ends on.
			int h = CalcHeightdiff(style, n, t0, t1);
			// A diagonal steps in x and y by turns, so two of its tiles count as one of length: an
			// end 4 tiles away in x and 3 in y covers 8 tiles and shows 4.
			if ((style & SEL_STYLE_TRACK_LINE) && (style & 7) >= 2) n = (n + 1) / 2;
			if (h == 0) {
				ShowMeasurement(STR_MEASURE_LENGTH, 1, n);
			} else {
				ShowMeasurement(STR_MEASURE_LENGTH_HEIGHT, 2, n, (uint32)h);
			}
		}
	}

	p.next_draw_style = (uint8)style;
	p.drag_end_x = x;
	p.drag_end_y = y;
}

void VpSelectTilesWithMethod(int x, int y, uint32 method)
{
	PlacementState &p = _placement;
	// The cursor is over no tile. Only the end is dropped, so the highlight disappears but the
	// drag goes on from the same start once a tile is found again.
	if (x == -1) {
		p.drag_end_x = -1;
		return;
	}
	const uint m = method & 15;
	if (m == DRAG_RAIL_DIRS || m == DRAG_SIGNAL_DIRS) {
		SelectRailLine(x, y, m);
		return;
	}

	// Corner selections round to the nearest tile corner, just as the highlight did before the
	// drag.
	if (p.next_draw_style == SEL_STYLE_DOT) {
		x += 8;
		y += 8;
	}
	const int sx = p.drag_start_x, sy = p.drag_start_y;

	switch (m) {
	case DRAG_X_OR_Y:
	case DRAG_FIX_X:
	case DRAG_FIX_Y: {
		bool x_line;
		if (m == DRAG_X_OR_Y) {
			// The longer distance wins, and a tie gives the line along y. DRAG_FIX_Y holds y, so
			// its line runs along x.
			x_line = std::abs(sx - x) > std::abs(sy - y);
		} else {
			x_line = m == DRAG_FIX_Y;
		}
		if (x_line) {
			y = sy;
		} else {
			x = sx;
		}
		if (_patch_settings.measure_tooltip) {
			TileIndex t0 = ClampedTileAt(sx, sy), t1 = ClampedTileAt(x, y);
			uint n = TileDistanceManhattan(t0, t1) + 1;
			if (n > 1) {
				int h = CalcHeightdiff(SEL_STYLE_TRACK_LINE | (x_line ? 0 : 1), 0, t0, t1);
				if (h == 0) {
					ShowMeasurement(STR_MEASURE_LENGTH, 1, n);
				} else {
					ShowMeasurement(STR_MEASURE_LENGTH_HEIGHT, 2, n, (uint32)h);
				}
			}
		}
		break;
	}

	case DRAG_AREA_LIMITED: {
		// One tile less than the limit, because the start tile counts too: a limit of 5 lets the
		// end move 64 units, 4 tiles, either way.
		int limit = p.size_limit * 16 - 16;
		x = sx + std::clamp(x - sx, -limit, limit);
		y = sy + std::clamp(y - sy, -limit, limit);
		[[fallthrough]];
	}
	case DRAG_AREA:
		if (_patch_settings.measure_tooltip) {
			TileIndex t0 = ClampedTileAt(sx, sy), t1 = ClampedTileAt(x, y);
			uint w = (uint)std::abs((int)TileX(t1) - (int)TileX(t0)) + 1;
			uint h = (uint)std::abs((int)TileY(t1) - (int)TileY(t0)) + 1;
			if (t0 != t1) {
				// An area one tile wide or high is measured as a line, with the probes for that
				// direction.
				uint style = w == 1 ? (uint)(SEL_STYLE_TRACK_LINE | 1) : h == 1 ? (uint)SEL_STYLE_TRACK_LINE : (uint)p.next_draw_style;
				int diff = CalcHeightdiff(style, 0, t0, t1);
				if (diff == 0) {
					ShowMeasurement(STR_MEASURE_AREA, 2, w, h);
				} else {
					ShowMeasurement(STR_MEASURE_AREA_HEIGHT, 3, w, h, (uint32)diff);
				}
			}
		}
		break;

	default:
		assert(false && "impossible selection method");
		return;
	}

	p.drag_end_x = x;
	p.drag_end_y = y;
}

void HandlePlacementClick()
{
	WorldPoint pt = GetTileUnderCursor();
	if (pt.x == -1) return;
	// The same shift as in UpdateTileSelection, so the tile reported is the one highlighted.
	if (_placement.place_mode == PLACE_MODE_DOT) {
		pt.x += 8;
		pt.y += 8;
	}
	// Stored before the event goes out, because a rail drag begun by the owner reads them.
	_click_sub_x = (uint8)(pt.x & 15);
	_click_sub_y = (uint8)(pt.y & 15);

	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.x = pt.x;
	e.y = pt.y;
	e.tile = TileVirtXY((uint)pt.x, (uint)pt.y);
	SendToPlacementOwner(&e);
}

bool HandleSelectionDrag()
{
	if (_pointer_mode != POINTER_DRAG_SELECTION) return true;

	// The owner was closed during the drag, so nobody could receive its end.
	if (GetPlacementOwnerWindow() == nullptr) {
		CancelPlacement();
		return false;
	}

	PlacementState &p = _placement;
	GuiEvent e{};
	if (_left_button_down) {
		WorldPoint pt = GetTileUnderCursor();
		e.kind = WEV_PLACE_DRAGGING;
		e.x = pt.x;
		e.y = pt.y;
		SendToPlacementOwner(&e);
		return false;
	}

	// Cleared before the release event is sent, so that a placement or drag the owner starts in
	// its handler is not undone here.
	_pointer_mode = POINTER_NONE;
	// Brings back the tool's mode, which the drag had replaced. A signal drag also has a line
	// style, so its method is tested first to return it to whole tiles.
	if (p.next_draw_style == SEL_STYLE_AREA || (p.select_method & 15) == DRAG_SIGNAL_DIRS) {
		p.place_mode = PLACE_MODE_TILE;
	} else if (p.next_draw_style & (SEL_STYLE_TRACK_LINE | SEL_STYLE_RAIL_PIECE)) {
		p.place_mode = PLACE_MODE_AUTORAIL;
	} else {
		p.place_mode = PLACE_MODE_DOT;
	}
	SetSelectionSize(1, 1);

	e.kind = WEV_PLACE_RELEASED;
	e.x = p.drag_end_x;
	e.y = p.drag_end_y;
	e.start_tile = TileVirtXY((uint)p.drag_start_x, (uint)p.drag_start_y);
	/* A release over no tile has no end tile: the owner sees x -1, and the start for the tile. */
	e.tile = p.drag_end_x == -1 ? e.start_tile : ClampedTileAt(p.drag_end_x, p.drag_end_y);
	e.method = (int32)p.select_method;
	SendToPlacementOwner(&e);
	return false;
}

/** Draws a highlight sprite on the tile: on its ground when it has one, else as a thin box over what stands there. */
static void DrawSelectionSprite(SpriteImage image, const TileContext *ti, bool line)
{
	if (_tile_has_ground_sprite && !line) {
		DrawGroundSpriteAt(image, ti->x, ti->y, (uint8)(ti->z + 7));
	} else {
		AddSortableSpriteToDraw(image, ti->x, ti->y, 16, 16, 1, (uint8)(ti->z + 7));
	}
}

static SpriteImage AutorailSprite(uint slope, uint piece)
{
	// The slope selects a row, and the piece a value whose bit 7 is only a colour mark and must
	// come off before the base is added. Row 1, piece 2 holds 22 with the mark: sprite 22 from the
	// base, in red.
	uint8 v = _autorail_slope_sprites[_selection_sprite_offset[slope & 31]][piece];
	SpriteID s = SPR_AUTORAIL_BASE + (v & ~AUTORAIL_RED);
	return (v & AUTORAIL_RED) || _placement.red ? Recoloured(s, PALETTE_SEL_TILE_RED_AUTORAIL) : s;
}

/** Whether a tile at (px, py) from the drag start lies on a line of the direction. */
static bool IsPartOfAutoLine(int px, int py, uint dir)
{
	// A diagonal is a staircase of two neighbouring rows of tiles: direction 4 takes (0, 0), (16,
	// 0), (16, 16), (32, 16) and so on. The test has no end of its own; the selection rectangle in
	// DrawTileSelection bounds the line.
	switch (dir) {
	case 0:
		return py == 0;
	case 1:
		return px == 0;
	case 2:
		return px == -py || px == -py - 16;
	case 3:
		return px == -py || px == 16 - py;
	case 4:
		return px == py || px == py + 16;
	case 5:
		return px == py || px == py - 16;
	default:
		assert(false && "impossible line direction");
		return false;
	}
}

void DrawTileSelection(const TileContext *ti)
{
	const PlacementState &p = _placement;
	const uint slope = ti->tileh;
	const SpriteID outline = SPR_SELECT_TILE + _selection_sprite_offset[slope & 31];

	// The error marker comes first and hides any selection on the same tile.
	if (p.error_marker_tile != 0 && ti->tile == p.error_marker_tile) {
		DrawSelectionSprite(Recoloured(outline, PALETTE_SEL_TILE_RED), ti, false);
		return;
	}
	if (p.draw_style == SEL_STYLE_NONE) return;

	const bool line = (p.draw_style & 0xF0) == SEL_STYLE_TRACK_LINE;
	if (ti->x >= p.pos_x && ti->x < p.pos_x + p.size_x && ti->y >= p.pos_y && ti->y < p.pos_y + p.size_y) {
		switch (p.draw_style & 0xF0) {
		case SEL_STYLE_AREA:
			DrawSelectionSprite(p.red ? Recoloured(outline, PALETTE_SEL_TILE_RED_AUTORAIL) : outline, ti, false);
			break;
		case SEL_STYLE_DOT: {
			uint z = ti->z;
			// The dot belongs on the north corner, so it is lifted by 8 when that corner is raised
			// and by 16 on the steep slope with its top there.
			if (slope & SLOPE_N) {
				z += 8;
				if (slope == (SLOPE_STEEP | SLOPE_N | SLOPE_E | SLOPE_W)) z += 8;
			}
			const int zoom = _viewport_drawer != nullptr ? _viewport_drawer->dpi.zoom : 0;
			DrawGroundSpriteAt(zoom != 2 ? SPR_DOT : SPR_DOT_SMALL, ti->x, ti->y, (uint8)z);
			break;
		}
		case SEL_STYLE_RAIL_PIECE: {
			uint piece = p.draw_style & 0xF;
			assert(piece <= 5 && "type <= 5");
			DrawSelectionSprite(AutorailSprite(slope, piece), ti, false);
			break;
		}
		case SEL_STYLE_TRACK_LINE: {
			uint dir = p.draw_style & 0xF;
			// Measured from the drag's start and not from the position, which is the rectangle's
			// lowest corner and may lie off the line.
			int px = ti->x - p.drag_start_x, py = ti->y - p.drag_start_y;
			if (IsPartOfAutoLine(px, py, dir)) {
				// Tells the two rows of the staircase apart. For direction 4, tile (16, 16) gives
				// 0 and piece 4, while (16, 0) gives 1 and piece 5.
				uint side = dir < 2 ? 0 : (uint)(std::abs(std::abs(px) - std::abs(py)) / 16) & 1;
				DrawSelectionSprite(AutorailSprite(slope, _autorail_line_pieces[dir][side]), ti, line);
			}
			break;
		}
		default:
			assert(false && "impossible selection style");
		}
	} else if (p.outer_size_x > 0 && ti->x >= p.pos_x + p.outer_offs_x && ti->x < p.pos_x + p.outer_offs_x + p.size_x + p.outer_size_x &&
	           ti->y >= p.pos_y + p.outer_offs_y && ti->y < p.pos_y + p.outer_offs_y + p.size_y + p.outer_size_y) {
		// Tiles of the inner rectangle took the branch above, so only those around it turn blue.
		DrawSelectionSprite(Recoloured(outline, PALETTE_SEL_TILE_BLUE), ti, false);
	}
}
