/** @file ground.h Ground tiles on every slope, water, shores, the void tile, foundations and tile outlines. */
#ifndef TOOLS_GFX_GROUND_H
#define TOOLS_GFX_GROUND_H

#include "canvas.h"

namespace gfxgen {

/** Slope of the n-th member (0-18) of a ground family: flat, the 14 gentle slopes, then steep N, S, W, E. */
unsigned FamilySlope(unsigned n);

/** Kinds of ground texture. */
enum GroundKind {
	GK_GRASS0, GK_GRASS1, GK_GRASS2, GK_GRASS3, ///< grass of density 0 (bare) to 3 (full)
	GK_ROUGH, GK_ROCKS,
	GK_SNOW0, GK_SNOW1, GK_SNOW2, GK_SNOW3,     ///< snow (desert in the sub-tropic climate) of density 0-3
	GK_FIELD,                                   ///< farm field; the stage picks the crop
	GK_VOID,
};

/** A ground tile of a slope. @p variant seeds the texture, @p stage is the field growth stage. */
Sprite MakeGround(GroundKind kind, unsigned slope, unsigned landscape, unsigned variant = 0, unsigned stage = 0);
/** Flat water, animated through the water and shimmer ranges. */
Sprite MakeWater(unsigned landscape);
/** Shore of a gentle slope (1, 2, 4, 8, 3, 6, 9, 12): land up the slope, water at its foot. */
Sprite MakeShore(unsigned slope, unsigned landscape);
/** Outline of a tile of the slope, for the tile selection (drawn 7 pixels up). */
Sprite MakeSelectionOutline(unsigned slope);
/** The dot that marks a tile corner. */
Sprite MakeCornerDot(bool small);
/**
 * A foundation: full for f 1-14 (the tile's top made flat one level up), partial for f 15-22.
 * @param exposed_nw draw the edge towards the y - 1 neighbour; @p exposed_ne towards the x - 1 neighbour.
 */
Sprite MakeFoundation(unsigned f, bool exposed_nw, bool exposed_ne, unsigned landscape);

} // namespace gfxgen

#endif /* TOOLS_GFX_GROUND_H */
