/** @file water_table.h Sprite layouts of the lock and ship depot tiles. */
#ifndef WORLD_WATER_TABLE_H
#define WORLD_WATER_TABLE_H

#include "gfx/sprite_ids.h"

/** One wall or gate of a lock or depot: offset in the tile, bounding box, and the sprite (bit 15: owner's colour). */
struct WaterLayoutPart {
	uint8 dx, dy, dz;
	uint8 sx, sy, sz;
	SpriteID sprite;
};

struct WaterLayout {
	SpriteID ground;
	uint8 part_count;
	WaterLayoutPart parts[2];
	uint8 threshold; ///< a tile higher than this (world units) draws its parts 24 sprites further on
};

static constexpr SpriteID SPR_FLAT_WATER = 4061;
static constexpr SpriteID SPR_CANAL_BANK_EDGE = 5439;  ///< towards x - 1, y + 1, x + 1, y - 1
static constexpr SpriteID SPR_CANAL_BANK_OUTER = 5443; ///< outer corners
static constexpr SpriteID SPR_CANAL_BANK_INNER = 5447; ///< inner corners
static constexpr SpriteID WATER_LAYOUT_OWNER_COLOUR = 0x8000;

/** By m5 & 15: lock middle, lower and upper parts for directions 0-3, then the four depot halves. */
static constexpr WaterLayout _water_layouts[16] = {
    {5388, 2, {{0, 0, 0, 16, 1, 20, 5392}, {0, 15, 0, 16, 1, 20, 5396}}, 0},
    {5387, 2, {{0, 0, 0, 1, 16, 20, 5391}, {15, 0, 0, 1, 16, 20, 5395}}, 0},
    {5389, 2, {{0, 0, 0, 16, 1, 20, 5393}, {0, 15, 0, 16, 1, 20, 5397}}, 0},
    {5390, 2, {{0, 0, 0, 1, 16, 20, 5394}, {15, 0, 0, 1, 16, 20, 5398}}, 0},
    {4061, 2, {{0, 0, 0, 16, 1, 20, 5400}, {0, 15, 0, 16, 1, 20, 5404}}, 0},
    {4061, 2, {{0, 0, 0, 1, 16, 20, 5399}, {15, 0, 0, 1, 16, 20, 5403}}, 0},
    {4061, 2, {{0, 0, 0, 16, 1, 20, 5401}, {0, 15, 0, 16, 1, 20, 5405}}, 0},
    {4061, 2, {{0, 0, 0, 1, 16, 20, 5402}, {15, 0, 0, 1, 16, 20, 5406}}, 0},
    {4061, 2, {{0, 0, 0, 16, 1, 20, 5408}, {0, 15, 0, 16, 1, 20, 5412}}, 8},
    {4061, 2, {{0, 0, 0, 1, 16, 20, 5407}, {15, 0, 0, 1, 16, 20, 5411}}, 8},
    {4061, 2, {{0, 0, 0, 16, 1, 20, 5409}, {0, 15, 0, 16, 1, 20, 5413}}, 8},
    {4061, 2, {{0, 0, 0, 1, 16, 20, 5410}, {15, 0, 0, 1, 16, 20, 5414}}, 8},
    {4061, 1, {{0, 15, 0, 16, 1, 20, 4072 | WATER_LAYOUT_OWNER_COLOUR}, {}}, 0xFF},
    {4061, 2, {{0, 0, 0, 16, 1, 20, 4074}, {0, 15, 0, 16, 1, 20, 4070 | WATER_LAYOUT_OWNER_COLOUR}}, 0xFF},
    {4061, 1, {{15, 0, 0, 1, 16, 20, 4073 | WATER_LAYOUT_OWNER_COLOUR}, {}}, 0xFF},
    {4061, 2, {{0, 0, 0, 1, 16, 20, 4075}, {15, 0, 0, 1, 16, 20, 4071 | WATER_LAYOUT_OWNER_COLOUR}}, 0xFF},
};

/**
 * Flooding, per direction: offsets from the flooding tile of the target G, the two corners P and Q of the edge G
 * shares with it, and the two far corners R and S of G.
 */
static constexpr int8 _flood_offsets[4][5][2] = {
    {{-1, 0}, {0, 0}, {0, 1}, {-1, 0}, {-1, 1}},
    {{0, 1}, {0, 1}, {1, 1}, {0, 2}, {1, 2}},
    {{1, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}},
    {{0, -1}, {0, 0}, {1, 0}, {0, -1}, {1, -1}},
};

#endif /* WORLD_WATER_TABLE_H */
