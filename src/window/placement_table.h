/** @file placement_table.h The tables of tile selection: animated tool cursors, autorail pieces and sprites, height probes. */
#ifndef WINDOW_PLACEMENT_TABLE_H
#define WINDOW_PLACEMENT_TABLE_H

#include "gfx/gfx.h"

/* Animated tool cursors, by -cursor - 1; each list loops at image 0xFFFF. */
inline constexpr AnimCursorFrame _anim_cursor_demolish[] = {{704, 8}, {705, 8}, {706, 8}, {707, 8}, {0xFFFF, 0}};
inline constexpr AnimCursorFrame _anim_cursor_lower_land[] = {{699, 10}, {700, 10}, {701, 29}, {0xFFFF, 0}};
inline constexpr AnimCursorFrame _anim_cursor_raise_land[] = {{696, 10}, {697, 10}, {698, 29}, {0xFFFF, 0}};
inline constexpr AnimCursorFrame _anim_cursor_pick_station[] = {{716, 10}, {717, 10}, {718, 29}, {0xFFFF, 0}};
inline constexpr AnimCursorFrame _anim_cursor_build_signals[] = {{1292, 20}, {1293, 20}, {0xFFFF, 0}};

inline constexpr const AnimCursorFrame *_animated_cursors[] = {
	_anim_cursor_demolish, _anim_cursor_lower_land, _anim_cursor_raise_land, _anim_cursor_pick_station, _anim_cursor_build_signals,
};

/** The rail piece (0-5) a point of a tile picks, by x then y within the tile. */
inline constexpr uint8 _autorail_piece_table[16][16] = {
	{2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5},
	{2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5},
	{2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5},
	{2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5},
	{2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5},
	{2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5},
	{1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
	{1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1},
	{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1},
	{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1},
	{4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3},
	{4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3},
	{4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3},
	{4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3},
	{4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3},
	{4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3},
};

/** The pieces of a dragged line on tiles of even and odd distance from the start, by line direction. */
inline constexpr uint8 _autorail_line_pieces[6][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}};

/** An autorail sprite value; bit 7 set: the piece cannot lie so on the slope and is drawn red. */
static constexpr uint8 AUTORAIL_RED = 0x80;

/** Autorail sprite value (from SPR_AUTORAIL_BASE) by slope row (the selection sprite offset of the slope) and piece. */
inline constexpr uint8 _autorail_slope_sprites[19][6] = {
	{0, 8, 16, 25, 34, 42},                                             // slope 0
	{5, 13, 22 | AUTORAIL_RED, 31 | AUTORAIL_RED, 35, 42},              // 1
	{5, 10, 16, 26, 38 | AUTORAIL_RED, 46 | AUTORAIL_RED},              // 2
	{5, 9, 23 | AUTORAIL_RED, 26, 35, 46 | AUTORAIL_RED},               // 3
	{2, 10, 19 | AUTORAIL_RED, 28 | AUTORAIL_RED, 34, 43},              // 4
	{1, 9, 17, 26, 35, 43},                                             // 5
	{1, 10, 20 | AUTORAIL_RED, 26, 38 | AUTORAIL_RED, 43},              // 6
	{1, 9, 17, 26, 35, 43},                                             // 7
	{2, 13, 17, 25, 40 | AUTORAIL_RED, 48 | AUTORAIL_RED},              // 8
	{1, 13, 17, 32 | AUTORAIL_RED, 35, 48 | AUTORAIL_RED},              // 9
	{1, 9, 17, 26, 35, 43},                                             // 10
	{1, 9, 17, 26, 35, 43},                                             // 11
	{2, 9, 17, 29 | AUTORAIL_RED, 40 | AUTORAIL_RED, 43},               // 12
	{1, 9, 17, 26, 35, 43},                                             // 13
	{1, 9, 17, 26, 35, 43},                                             // 14
	{3, 14, 18, 26, 41 | AUTORAIL_RED, 49 | AUTORAIL_RED},              // slope 29
	{6, 11, 17, 27, 39 | AUTORAIL_RED, 47 | AUTORAIL_RED},              // slope 23
	{7, 15, 24 | AUTORAIL_RED, 33 | AUTORAIL_RED, 36, 44},              // slope 27
	{4, 12, 21 | AUTORAIL_RED, 30 | AUTORAIL_RED, 37, 45},              // slope 30
};

/** Tile offsets (dx, dy) whose heights the measuring tooltip compares: per line direction two at the start, then two at the end. */
struct TileOffset {
	int8 dx, dy;
};
inline constexpr TileOffset _heightdiff_line_by_dir[24] = {
	{1, 0}, {1, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 1}, {1, 1}, // start
	{0, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0}, {0, 0}, {0, 1}, // end
};

#endif /* WINDOW_PLACEMENT_TABLE_H */
