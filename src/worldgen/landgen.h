/** @file landgen.h The built-in landscape generator: hills stamped from height sprites, sea level and tropic zones. */
#ifndef WORLDGEN_LANDGEN_H
#define WORLDGEN_LANDGEN_H

#include "core/map.h"

/** Hill types 0-4: each a run of the height-stamp sprites. */
static constexpr uint NUM_HILL_TYPES = 5;

/** Flags of StampRandomHill: bit 2 restricts the stamp to a part of the map, bits 0-1 choose the part. */
static constexpr uint STAMP_IN_PART = 4;

/** Shapes the terrain of a freshly reset map; mode 3 from a heightmap, otherwise by the land_generator setting. */
void CreateLandscape(uint mode);
/** The built-in generator: the climate's numbers of hill stamps. */
void StampClassicHills();
/** Stamps one randomly chosen hill of the type (0-4) at a random place of the map. */
void StampRandomHill(uint type, uint flags);
/** A tile of a generated landscape: clear land at the height, grass at full density, no owner. */
void MakeGeneratedGrassTile(TileIndex tile, uint height);
/** Turns clear land at height 0 into sea (flat) and shore (one raised side or corner). */
void TurnSeaLevelIntoWater();

/**
 * Whether a stamp of w x h height bytes can be written onto any map without making an impossible slope:
 * heights 0-15, at most 1 on the edge, and each within one level of its eight neighbours.
 */
bool IsUsableHeightStamp(const uint8 *bytes, size_t len, uint w, uint h);

#endif /* WORLDGEN_LANDGEN_H */
