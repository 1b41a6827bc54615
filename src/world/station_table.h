/** @file station_table.h What station tiles draw, which airport tiles animate, and how trains brake along a platform. */
#ifndef WORLD_STATION_TABLE_H
#define WORLD_STATION_TABLE_H

#include "world/station_map.h"

/** One building part of a station tile; dx -128 ends a list, dz -128 makes it a child drawn at screen offset (dx, dy). */
struct StationLayoutPart {
	int8 dx, dy, dz;
	uint8 size_x, size_y, size_z;
	uint8 filler[2];
	uint32 image;
};

struct StationSpriteLayout {
	uint32 ground;
	const StationLayoutPart *parts;
};

static constexpr int8 STATION_LAYOUT_END = -128;
static constexpr int8 STATION_LAYOUT_CHILD = -128;

/** One row per StationGfx. */
extern const StationSpriteLayout _station_sprite_layouts[NUM_STATION_GFX];
const StationSpriteLayout *LookupStationSpriteLayout(uint gfx);

/** Airport tiles that step through a run of graphics: first, last, and the tick mask that paces them. */
struct StationAnimationRange {
	uint8 first, last, tick_mask;
};
extern const StationAnimationRange _station_animation_ranges[6];

/** A train's top speed by its position 0-11 along the last platform tile. */
extern const uint8 _platform_entry_speeds[12];

/** StationGfx row by row (x fastest) of airport types 0-8. */
extern const uint8 *const _airport_tile_layouts[9];

#endif /* WORLD_STATION_TABLE_H */
