/** @file unmovable_table.h Sprites of the headquarters sections. */
#ifndef WORLD_UNMOVABLE_TABLE_H
#define WORLD_UNMOVABLE_TABLE_H

#include "gfx/sprite_ids.h"

/** One headquarters section: its ground and, for the larger buildings, a building part of the given height. */
struct HQSectionLayout {
	SpriteID ground;
	SpriteID building; ///< 0 for a section of ground only
	uint8 height;
};

/** By section 4 x size + part; part 0 is the north tile, 1 the tile at y + 1, 2 at x + 1, 3 at x + 1, y + 1. */
static constexpr HQSectionLayout _hq_section_layouts[20] = {
    {0x8A2B, 0, 0},       {0x8A2C, 0, 0},       {0x8A2D, 0, 0},       {0x8A2E, 0, 0},       {0x8A2F, 0, 0},
    {0x8A30, 0, 0},       {0x8A31, 0, 0},       {0x8A32, 0, 0},       {0x8A33, 0x8A34, 20}, {0x8A35, 0x8A36, 20},
    {0x8A37, 0x8A38, 20}, {0x8A39, 0, 0},       {0x8A3A, 0x8A3B, 50}, {0x8A3C, 0x8A3D, 50}, {0x8A3E, 0x8A3F, 50},
    {0x8A40, 0, 0},       {0x8A41, 0x8A42, 60}, {0x8A43, 0x8A44, 60}, {0x8A45, 0x8A46, 60}, {0x8A47, 0, 0},
};

static constexpr SpriteID SPR_TRANSMITTER = 0xA29;
static constexpr SpriteID SPR_LIGHTHOUSE = 0xA2A;
static constexpr SpriteID SPR_STATUE_GROUND = 0x58C;
static constexpr SpriteID SPR_STATUE = 0xA48;
static constexpr SpriteID SPR_OWNED_LAND_FLAG = 0x12B6;
static constexpr SpriteID PALETTE_TRANSLUCENT_BUILDINGS = 0x322;

#endif /* WORLD_UNMOVABLE_TABLE_H */
