/** @file ground.h Ground tiles on every slope, water, shores, the void tile, foundations and tile outlines. */
#ifndef TOOLS_GFX_GROUND_H
#define TOOLS_GFX_GROUND_H

#include "canvas.h"

#include <functional>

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

/** One pixel of a tile's surface: its place on the screen, its brightness, height (levels) and tile position (0-1). */
struct SurfacePixel {
	int x, y;
	double light, z, u, v; ///< u along the tile's x axis (towards SW), v along y (towards SE)
};
using SurfacePainter = std::function<uint8_t(const SurfacePixel &)>;

/** Calls @p paint for every pixel of the surface of a tile of the slope; tiles of one map never overlap. */
void PaintSurface(Canvas &cv, unsigned slope, const SurfacePainter &paint);
/** A canvas large enough for a tile of any slope: columns -32..33, rows -17..33. */
Canvas TileCanvas();
/** Cuts a canvas down to its opaque pixels, keeping their place (one empty pixel when nothing is drawn). */
Sprite Crop(const Canvas &cv);
/** Shade @p base of a ramp for a pixel: brightness moves it up or down, @p noise adds texture. */
uint8_t Lit(const ColourRamp &ramp, int base, double light, int noise);
/** The grass of a climate. */
const ColourRamp &GrassRamp(unsigned landscape);
/** The ground texture of one surface pixel. */
uint8_t GroundPixel(GroundKind kind, unsigned landscape, unsigned variant, unsigned stage, const SurfacePixel &sp);

/** A ground tile of a slope. @p variant seeds the texture, @p stage is the field growth stage. */
Sprite MakeGround(GroundKind kind, unsigned slope, unsigned landscape, unsigned variant = 0, unsigned stage = 0);
/** Flat water, animated through the water and shimmer ranges. */
Sprite MakeWater(unsigned landscape);
/** Shore of a gentle slope (1, 2, 4, 8, 3, 6, 9, 12): land up the slope, water at its foot. */
Sprite MakeShore(unsigned slope, unsigned landscape);
/** Water on an inclined slope: the chamber of a lock rising towards direction @p d (0 NE, 1 SE, 2 SW, 3 NW). */
Sprite MakeLockWater(unsigned d);
/**
 * Canal banks over a water tile: @p kind 0-3 an edge (NE, SE, SW, NW), 4-7 an outer corner (E, S, W, N),
 * 8-11 an inner corner (E, S, W, N).
 */
Sprite MakeCanalBank(unsigned kind, unsigned landscape);
/** Outline of a tile of the slope, for the tile selection (drawn 7 pixels up). */
Sprite MakeSelectionOutline(unsigned slope);
/** The dot that marks a tile corner; a larger one for the farthest zoom, which draws every fourth pixel. */
Sprite MakeCornerDot(bool zoomed_out);
/**
 * A foundation: full for f 1-14 (the tile's top made flat one level up), partial for f 15-22.
 * @param exposed_nw draw the edge towards the y - 1 neighbour; @p exposed_ne towards the x - 1 neighbour.
 */
Sprite MakeFoundation(unsigned f, bool exposed_nw, bool exposed_ne, unsigned landscape);

} // namespace gfxgen

#endif /* TOOLS_GFX_GROUND_H */
