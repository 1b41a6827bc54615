/** @file palette_table.h The two base palettes, shared with the graphics generator. */
#ifndef GFX_PALETTE_TABLE_H
#define GFX_PALETTE_TABLE_H

#include "core/stdafx.h"

/** One palette entry as the video driver uploads it. */
struct Colour {
	uint8 r, g, b, x;
};

/** [0] the Windows set's palette, [1] the DOS set's, indexed by _dos_palette. */
extern const Colour _base_palettes[2][256];

#endif /* GFX_PALETTE_TABLE_H */
