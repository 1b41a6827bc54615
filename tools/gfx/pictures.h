/** @file pictures.h Larger pictures: the title logo, climate icons, high-score backgrounds, fences and faces. */
#ifndef TOOLS_GFX_PICTURES_H
#define TOOLS_GFX_PICTURES_H

#include "canvas.h"

namespace gfxgen {

/** Piece @p n (0-6, in drawing order) of the title logo. */
Sprite MakeTitleLogoPiece(unsigned n);
/** Climate icon of landscape 0-3, raised or pressed. */
Sprite MakeClimateIcon(unsigned landscape, bool pressed);
/** Strip 0-9 of a background picture: 0 high scores, 1 end of game, 2 end of game with a perfect score. */
Sprite MakeBackgroundStrip(unsigned picture, unsigned strip);
/**
 * A field fence of kind 1-6 along the SW (@p se false) or SE edge; @p rise 0 level, 1 rising away from the south
 * corner, 2 rising towards it. Drawn at the height of the tile's south corner.
 */
Sprite MakeFence(unsigned kind, bool se, unsigned rise);
/** A tree of set @p set (seven growth images from 1576 each) at growth @p stage 0-6, standing on its origin. */
Sprite MakeTree(unsigned set, unsigned stage);
/**
 * A building as a lit isometric box with a roof and rows of windows, standing on the tile's north corner.
 * @param sx, sy footprint in world units (16 = one tile); @param height walls in pixels
 */
Sprite MakeBuilding(int sx, int sy, int height, const ColourRamp &walls, const ColourRamp &roof, bool windows);
/** A bridge chooser picture (2594-2600): a side view of one style of bridge, 40 x 20. */
Sprite MakeBridgePicture(unsigned style);
/** A part of a president's face: the background, the bodies, or nothing for the finer features. */
Sprite MakeFacePart(uint32_t id);

} // namespace gfxgen

#endif /* TOOLS_GFX_PICTURES_H */
