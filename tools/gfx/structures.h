/** @file structures.h Depot walls, station parts, stops, docks, headquarters and other objects drawn as boxes. */
#ifndef TOOLS_GFX_STRUCTURES_H
#define TOOLS_GFX_STRUCTURES_H

#include "canvas.h"

namespace gfxgen {

/** Looks of a block's faces. */
enum BlockStyle { BS_COMPANY_WALL, BS_WALL, BS_PLATFORM, BS_ROOF, BS_GLASS, BS_CONCRETE, BS_SHELTER, BS_OFFICE, BS_TOWER };

/**
 * A block filling the world box (0, 0, 0) .. (sx, sy, sz) from its origin, the way a sortable sprite with that box is
 * placed: +x runs to the lower left, +y to the lower right, z up, one unit a pixel.
 */
Sprite MakeBlock(int sx, int sy, int sz, BlockStyle style);
/** The structure sprite @p id, when it is one of the boxes the layout tables place; false otherwise. */
bool MakeStructure(uint32_t id, Sprite &out);
/** Bridge ramps, decks, railings and pillars (2437-2592); false for the unused numbers of the range. */
bool MakeBridgePart(uint32_t id, Sprite &out);
/** A tunnel portal: the back (ground) part or the front arch of entrance direction @p d (0 NE, 1 SE, 2 SW, 3 NW). */
Sprite MakeTunnelPortal(unsigned d, bool front, unsigned kind, bool snow);

} // namespace gfxgen

#endif /* TOOLS_GFX_STRUCTURES_H */
