/** @file blitter.h Drawing decoded sprites into the target draw area. */
#ifndef GFX_BLITTER_H
#define GFX_BLITTER_H

#include "gfx/gfx.h"

struct RawSprite;

enum BlitMode : int {
	BLIT_PLAIN = 0,       ///< pixels as they are
	BLIT_RECOLOUR = 1,    ///< pixels through _blit_remap
	BLIT_TRANSLUCENT = 2, ///< the sprite's shape tints the background through _blit_remap
};

/** The 256-byte recolour table of the recolour and translucent modes. */
extern const uint8 *_blit_remap;

/** Draws @p sprite with its top-left at (x, y) plus its offsets into _target_dpi. */
void GfxMainBlitter(const RawSprite *sprite, int x, int y, int mode);

#endif /* GFX_BLITTER_H */
