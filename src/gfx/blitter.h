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

/** The builds of the blit loops: the portable one, and on x86 the wider ones a CPU may run. All draw the same pixels. */
enum BlitterVariant : int {
	BLITTER_PORTABLE = 0,
	BLITTER_AVX2 = 1,
	BLITTER_AVX512 = 2,
	BLITTER_VARIANT_COUNT,
};

/** Whether this binary holds @p v and the CPU can run it. */
bool BlitterVariantSupported(BlitterVariant v);
/** Draws with @p v from now on; false (and nothing changes) where it is not supported. Tests compare the builds. */
bool SetBlitterVariant(BlitterVariant v);
/** Picks the fastest supported build; done by itself at the first sprite drawn. */
void ChooseBlitterVariant();
BlitterVariant GetBlitterVariant();

#endif /* GFX_BLITTER_H */
