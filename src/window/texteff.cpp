/** @file texteff.cpp Floating texts, the message overlay and animated tiles. */
#include "window/texteff.h"

#include <array>
#include <cstdarg>
#include <cstring>

#include "core/console.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/saveload/saveload.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "platform/driver.h"
#include "strings/string_utils.h"
#include "window/viewport.h"

/** Every slot starts free, before any game resets them. */
static constexpr std::array<FloatingText, NUM_FLOATING_TEXTS> FreeFloatingTexts()
{
	std::array<FloatingText, NUM_FLOATING_TEXTS> a{};
	// Zero-filled slots would hold string 0, which counts as a text in use, so the free mark has
	// to be written into the table at start-up.
	for (FloatingText &ft : a)
		ft.string = INVALID_STRING_ID;
	return a;
}
std::array<FloatingText, NUM_FLOATING_TEXTS> _floating_texts = FreeFloatingTexts();
OverlayMessage _overlay_messages[NUM_OVERLAY_LINES];
uint8 _overlay_dirty;
uint8 _overlay_drawn;
TileIndex _tile_animation_list[NUM_ANIMATED_TILES];

/** The screen under the overlay, kept while the overlay is drawn over it. */
static uint8 _overlay_backup[OVERLAY_AREA_WIDTH * OVERLAY_AREA_HEIGHT];

/* ------------------------------------------------------------------------------------------------
 * Floating texts
 * ---------------------------------------------------------------------------------------------- */

/** The box is widened to cover the same text drawn at half size. */
static void MarkFloatingTextDirty(const FloatingText &ft)
{
	// A box from 100 to 139 is marked from 100 to 179. The extra pixels above and below also cover
	// the place the text had before it moved up by one.
	MarkAllViewportsDirty(ft.left, ft.top - 1, 2 * ft.right - ft.left + 1, 2 * ft.bottom - ft.top + 2);
}

// Takes the first free slot. When all 30 are in use the new text is dropped without notice.
void AddFloatingText(uint16 string, int x, int y, uint16 duration)
{
	if (_play_mode == PM_TITLE) return;

	for (FloatingText &ft : _floating_texts) {
		if (ft.string != INVALID_STRING_ID) continue;
		ft.string = string;
		ft.top = y - 5;
		ft.bottom = y + 5;
		// The label is drawn again on later frames, when the shared string parameters may hold
		// other values, so the two it needs are kept in the slot.
		ft.params[0] = GetDParam(0);
		ft.params[1] = GetDParam(4);
		ft.time_left = duration;

		char buffer[100];
		GetString(buffer, string, lastof(buffer));
		int w = MeasureText(buffer).width;
		// Centres the box on x. With x = 100 and a width of 41, the half rounds down to 20 and the
		// box runs from 80 to 119.
		ft.left = x - w / 2;
		ft.right = x + w / 2 - 1;
		MarkFloatingTextDirty(ft);
		return;
	}
}

// One call uses up 8 units of time and lifts the text by a pixel. A duration of 20 goes to 12,
// then 4, and the third call frees the slot.
void AdvanceFloatingTexts()
{
	for (FloatingText &ft : _floating_texts) {
		if (ft.string == INVALID_STRING_ID) continue;
		// Testing before subtracting keeps the unsigned counter from wrapping. A slot freed here
		// is still marked dirty below, so that its last image is erased.
		if (ft.time_left < 8) {
			ft.string = INVALID_STRING_ID;
		} else {
			ft.time_left -= 8;
			ft.top--;
			ft.bottom--;
		}
		MarkFloatingTextDirty(ft);
	}
}

void DrawFloatingTexts(ViewportDrawer *vd)
{
	const DrawPixelInfo &dpi = vd->dpi;
	if (dpi.zoom > 1) return;

	for (const FloatingText &ft : _floating_texts) {
		if (ft.string == INVALID_STRING_ID) continue;
		int right = ft.right, bottom = ft.bottom;
		/* At half size the label takes twice the room. */
		if (dpi.zoom == 1) {
			right = 2 * ft.right - ft.left;
			bottom = 2 * ft.bottom - ft.top;
		}
		if (dpi.left > right || dpi.top > bottom || dpi.left + dpi.width <= ft.left || dpi.top + dpi.height <= ft.top) continue;
		// At zoom 1 the label uses the string id just before the stored one, so a string passed to
		// AddFloatingText needs its half-size counterpart directly before it.
		StringId string = dpi.zoom == 1 ? (StringId)(ft.string - 1) : ft.string;
		QueueViewportLabel(vd, string, ft.left, ft.top, ft.params[0], ft.params[1], 0, 0);
	}
}

void ResetFloatingTexts()
{
	for (FloatingText &ft : _floating_texts)
		ft.string = INVALID_STRING_ID;
}

/* ------------------------------------------------------------------------------------------------
 * Message overlay
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint16 OVERLAY_TEXT_COLOUR = 270;
static constexpr uint32 OVERLAY_FILL = 0x8322;

void AddOverlayMessage(uint16 colour, uint days, uint32 format, ...)
{
	/* The arguments are parameters of the format, as many as it reads. */
	va_list args;
	va_start(args, format);
	for (uint i = 0; i < 8; i++)
		SetDParam(i, va_arg(args, uint32));
	va_end(args);

	char buffer[150];
	GetString(buffer, (StringId)format, lastof(buffer));
	// The low 16 bits count the breaks made, so two breaks mean n = 3. The pieces lie one after
	// another in the buffer, each with its own terminator.
	uint n = (FormatStringLinebreaks(buffer, 492) & 0xFFFF) + 1;
	if (n > NUM_OVERLAY_LINES - 1) return;

	uint i = 0;
	// Used lines form an unbroken run from index 0, so the first empty text marks the end. Expiry
	// closes gaps to keep this true.
	while (i < NUM_OVERLAY_LINES && _overlay_messages[i].text[0] != '\0')
		i++;
	if (NUM_OVERLAY_LINES - i < n) {
		/* Drop the oldest lines so that the new text fills the last n lines. */
		uint drop = n - (NUM_OVERLAY_LINES - i);
		// With 9 lines in use and n = 3, one line is free and two are dropped: eight entries move
		// up and i becomes 7. The stale copies left at the end are overwritten by the loop below.
		memmove(&_overlay_messages[0], &_overlay_messages[drop], (NUM_OVERLAY_LINES - drop) * sizeof(OverlayMessage));
		i -= drop;
	}

	const char *line = buffer;
	for (uint k = 0; k < n; k++, i++) {
		OverlayMessage &m = _overlay_messages[i];
		strecpy(m.text, line, lastof(m.text));
		// A caller's colour is kept for the first line of a message and only with bit 8 set;
		// continuation lines use the standard colour.
		m.colour = (k == 0 && (colour & 0x100)) ? colour : OVERLAY_TEXT_COLOUR;
		m.end_date = _today + (DayNumber)days;
		line += strlen(line) + 1;
	}
	_overlay_dirty = 1;
}

void ExpireOverlayMessages()
{
	uint i = 0;
	while (i < NUM_OVERLAY_LINES) {
		OverlayMessage &m = _overlay_messages[i];
		// A line stays through its end date. Added on day 1000 for 5 days, it goes on day 1006.
		if (m.text[0] != '\0' && m.end_date < _today) {
			memmove(&_overlay_messages[i], &_overlay_messages[i + 1], (NUM_OVERLAY_LINES - 1 - i) * sizeof(OverlayMessage));
			_overlay_messages[NUM_OVERLAY_LINES - 1].text[0] = '\0';
			_overlay_dirty = 1;
			// The next line has moved into index i, so it is tested before the index advances.
			continue;
		}
		i++;
	}
}

/** The overlay's saved area, clipped to the screen (a small screen cannot hold all of it). */
static DirtyRect OverlayArea()
{
	int top = _screen.height - 180;
	DirtyRect r{10, top, 10 + OVERLAY_AREA_WIDTH, top + OVERLAY_AREA_HEIGHT};
	// On a screen 100 pixels high, top starts at -80 and is cut to 0 while bottom is 70. A very
	// small screen can give an empty rectangle, which the callers test for.
	r.left = std::max<int32>(r.left, 0);
	r.top = std::max<int32>(r.top, 0);
	r.right = std::min<int32>(r.right, _screen.width);
	r.bottom = std::min<int32>(r.bottom, _screen.height);
	return r;
}

static void ReportOverlayArea(const DirtyRect &r)
{
	if (r.right <= r.left || r.bottom <= r.top) return;
	if (_active_video_driver != nullptr) _active_video_driver->mark_dirty(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void UndrawOverlayMessages()
{
	if (!_overlay_drawn) return;
	const int h = _screen.height;
	const CursorState &c = _cursor_state;
	if (c.visible && c.draw_x + c.draw_w > 9 && c.draw_x <= 510 && c.draw_y + c.draw_h >= h - 180 && c.draw_y <= h - 30) {
		// The cursor keeps its own saved background, which may contain overlay pixels. It is taken
		// off first, so that those pixels do not come back after the restore.
		RestoreCursorBackground();
	}
	DirtyRect r = OverlayArea();
	if (r.right > r.left && r.bottom > r.top) {
		// The backup starts at the clipped corner and has a fixed row length of 500. The area is
		// worked out afresh, so it matches the saved one as long as the screen size is unchanged.
		memcpy_pitch(_screen.dst_ptr + r.top * _screen.pitch + r.left, _overlay_backup, r.right - r.left, r.bottom - r.top,
		             OVERLAY_AREA_WIDTH, _screen.pitch);
	}
	ReportOverlayArea(r);
	_overlay_drawn = 0;
	_overlay_dirty = 1;
}

void DrawOverlayMessages()
{
	if (!_overlay_dirty) return;
	UndrawOverlayMessages();
	// The dirty flag stays set here and when there are no lines, so a later call tries again, for
	// instance once the console has closed.
	if (_console_state == ICONSOLE_FULL) return;

	uint n = 0;
	while (n < NUM_OVERLAY_LINES && _overlay_messages[n].text[0] != '\0')
		n++;
	if (n == 0) return;

	const int h = _screen.height;
	DirtyRect r = OverlayArea();
	if (r.right > r.left && r.bottom > r.top) {
		memcpy_pitch(_overlay_backup, _screen.dst_ptr + r.top * _screen.pitch + r.left, r.right - r.left, r.bottom - r.top, _screen.pitch,
		             OVERLAY_AREA_WIDTH);
	}

	DrawPixelInfo *old = _target_dpi;
	_target_dpi = &_screen;
	/* The fill is clipped by the screen's draw area. */
	GfxFillRect(10, h - 32 - 13 * (int)n, 509, h - 32, OVERLAY_FILL);
	// Lines are drawn from the newest at the bottom upwards. On a 480-pixel screen three lines
	// stand at 438, 425 and 412 over a fill from 409 to 448.
	int y = h - 42;
	for (uint i = n; i-- > 0; y -= 13)
		DrawRawText(_overlay_messages[i].text, 13, y, _overlay_messages[i].colour);
	_target_dpi = old;

	ReportOverlayArea(r);
	_overlay_drawn = 1;
	_overlay_dirty = 0;
}

void ResetOverlayMessages()
{
	for (OverlayMessage &m : _overlay_messages)
		m.text[0] = '\0';
	// The pixels stay on the screen until the next draw, which restores the background and finds
	// no line to paint.
	_overlay_dirty = 1;
}

/* ------------------------------------------------------------------------------------------------
 * Animated tiles
 * ---------------------------------------------------------------------------------------------- */

bool RegisterAnimatedTile(TileIndex tile)
{
	for (TileIndex &t : _tile_animation_list) {
		// The list has no gaps, so a tile already present is met before the first 0 and is not
		// entered twice. Tile 0 cannot be listed, as 0 ends the list.
		if (t == tile || t == 0) {
			t = tile;
			MarkTileIndexDirty(tile);
			return true;
		}
	}
	return false;
}

void UnregisterAnimatedTile(TileIndex tile)
{
	for (uint i = 0; i < NUM_ANIMATED_TILES; i++) {
		if (_tile_animation_list[i] == 0) return;
		if (_tile_animation_list[i] != tile) continue;
		// Closing the gap keeps the order and the rule that the first 0 ends the list.
		memmove(&_tile_animation_list[i], &_tile_animation_list[i + 1], (NUM_ANIMATED_TILES - 1 - i) * sizeof(TileIndex));
		_tile_animation_list[NUM_ANIMATED_TILES - 1] = 0;
		MarkTileIndexDirty(tile);
		return;
	}
}

void AnimateRegisteredTiles()
{
	/*
	 * A procedure may take its own tile off the list, which moves the later tiles up one place: the next tile
	 * is then at the same index. Keeping track of the tile just stepped steps every tile once.
	 */
	uint i = 0;
	while (i < NUM_ANIMATED_TILES) {
		TileIndex tile = _tile_animation_list[i];
		if (tile == 0) break;
		_tile_type_handlers[GetTileType(tile)]->step_tile_animation(tile);
		if (_tile_animation_list[i] == tile) i++;
	}
}

void ClearAnimatedTileList()
{
	for (TileIndex &t : _tile_animation_list)
		t = 0;
}

void ValidateAnimatedTileList()
{
	uint to = 0;
	for (uint i = 0; i < NUM_ANIMATED_TILES; i++) {
		TileIndex t = _tile_animation_list[i];
		if (t == 0) break;
		if (t >= MapSize()) continue;
		// Compacts in place, which works because the write index does not pass the read index. On
		// a map of 65536 tiles, 10, 70000, 20 becomes 10, 20.
		_tile_animation_list[to++] = t;
	}
	for (; to < NUM_ANIMATED_TILES; to++)
		_tile_animation_list[to] = 0;
}

/* ANIT: the whole list; 16-bit entries before version 6. */
static void SaveAnimatedTileChunk()
{
	SlSetLength(sizeof(_tile_animation_list));
	SlValueArray(_tile_animation_list, NUM_ANIMATED_TILES, SLE_UINT32);
}

static void LoadAnimatedTileChunk()
{
	// Cleared first, so that a chunk with fewer entries leaves zeros behind them.
	ClearAnimatedTileList();
	size_t entry = _sl_version < 6 ? 2 : 4;
	size_t length = SlElementLength();
	// Before version 6 a chunk of 512 bytes holds 256 entries. Entries beyond the list's size are
	// skipped below, so that reading goes on at the end of the chunk.
	uint count = (uint)std::min<size_t>(length / entry, NUM_ANIMATED_TILES);
	SlValueArray(_tile_animation_list, count, _sl_version < 6 ? (SLE_FILE_U16 | SLE_VAR_U32) : SLE_UINT32);
	SlSkipBytes(length - count * entry);
	ValidateAnimatedTileList();
}

// A const array at namespace scope has internal linkage in C++; extern makes it visible to other
// source files.
extern const SlChunkDesc _animated_tile_chunk_handlers[] = {
    {SlChunkId("ANIT"), SaveAnimatedTileChunk, LoadAnimatedTileChunk, CHUNK_PLAIN | CHUNK_LAST},
};
