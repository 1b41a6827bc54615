/** @file rail_draw_table.h What rail tiles draw: inclined pieces, depot and waypoint layouts, and the signal images and positions. */
#ifndef WORLD_RAIL_DRAW_TABLE_H
#define WORLD_RAIL_DRAW_TABLE_H

#include "world/rail.h"

/** Per slope 1-14 (index slope - 1): the offset from `track_y` of a single piece on ground still inclined after its foundation. */
static constexpr uint8 _track_sloped_offset[14] = {14, 15, 22, 13, 0, 21, 17, 12, 23, 0, 18, 20, 19, 16};

/** One building part of a tile layout; dx 0x80 ends a list. Sprites with bit 15 take the owner's colour. */
struct RailLayoutPart {
	int8 dx, dy, dz;
	uint8 size_x, size_y, size_z;
	uint32 image;
};

struct RailTileLayout {
	uint32 ground;
	const RailLayoutPart *parts;
};

static constexpr int8 LAYOUT_END = -128; // dx 0x80

static constexpr RailLayoutPart _depot_parts_ne[] = {{2, 13, 0, 13, 1, 23, 0x842B}, {LAYOUT_END, 0, 0, 0, 0, 0, 0}};
static constexpr RailLayoutPart _depot_parts_se[] = {
    {2, 2, 0, 1, 13, 23, 0x8427}, {13, 2, 0, 1, 13, 23, 0x8428}, {LAYOUT_END, 0, 0, 0, 0, 0, 0}};
static constexpr RailLayoutPart _depot_parts_sw[] = {
    {2, 2, 0, 13, 1, 23, 0x8429}, {2, 13, 0, 13, 1, 23, 0x842A}, {LAYOUT_END, 0, 0, 0, 0, 0, 0}};
static constexpr RailLayoutPart _depot_parts_nw[] = {{13, 2, 0, 1, 13, 23, 0x842C}, {LAYOUT_END, 0, 0, 0, 0, 0, 0}};

/** Ground 3981 (full grass) is drawn as it is; every other ground is moved on by the rail system's `total_offset`. */
static constexpr uint32 DEPOT_GRASS_GROUND = 3981;

/** Train depots by entrance direction. */
static constexpr RailTileLayout _depot_layouts[4] = {
    {3981, _depot_parts_ne},
    {1011, _depot_parts_se},
    {1012, _depot_parts_sw},
    {3981, _depot_parts_nw},
};

static constexpr RailLayoutPart _waypoint_parts_x[] = {
    {0, 0, 0, 16, 5, 23, 0x9715}, {0, 11, 0, 16, 5, 23, 0x9716}, {LAYOUT_END, 0, 0, 0, 0, 0, 0}};
static constexpr RailLayoutPart _waypoint_parts_y[] = {
    {0, 0, 0, 5, 16, 23, 0x9717}, {11, 0, 0, 5, 16, 23, 0x9718}, {LAYOUT_END, 0, 0, 0, 0, 0, 0}};

/** The default waypoint by the axis of its track. */
static constexpr RailTileLayout _waypoint_layouts[2] = {
    {1012, _waypoint_parts_x},
    {1011, _waypoint_parts_y},
};

/** First sprite of each signal set: [type + 4 * (2 * side + semaphore)]. */
static constexpr uint32 _signal_base_sprites[16] = {
    1275, 4899, 4915, 4931, // electric
    4947, 4963, 4979, 4995, // semaphores, left side
    1275, 4899, 4915, 4931, // electric, right side
    5190, 5206, 5222, 5238, // semaphores, right side
};

/** One drawn signal: its position bit, the image added to the set's base, and its position index. */
struct SignalDrawing {
	uint8 bit;
	uint8 image;
	uint8 position;
};

/** Per piece (X, Y, N, S, W, E): its two signals. */
static constexpr SignalDrawing _signal_drawings[6][2] = {
    {{0x80, 0, 8}, {0x40, 2, 9}},   // X
    {{0x80, 4, 10}, {0x40, 6, 11}}, // Y
    {{0x80, 10, 4}, {0x40, 8, 5}},  // N
    {{0x20, 10, 6}, {0x10, 8, 7}},  // S
    {{0x40, 14, 0}, {0x80, 12, 1}}, // W
    {{0x10, 14, 2}, {0x20, 12, 3}}, // E
};

/** Signal positions within the tile: 0-11 for the left side, 12-23 for the right side. */
static constexpr uint8 _signal_positions[24][2] = {
    {8, 5},  {14, 1},  {1, 14}, {9, 11}, {1, 0},  {3, 10}, {11, 4},  {14, 14}, {11, 3},  {4, 13}, {3, 4},  {11, 13},
    {14, 1}, {12, 10}, {4, 6},  {1, 14}, {10, 4}, {0, 1},  {14, 14}, {5, 12},  {11, 13}, {4, 3},  {13, 4}, {3, 11},
};

#endif /* WORLD_RAIL_DRAW_TABLE_H */
