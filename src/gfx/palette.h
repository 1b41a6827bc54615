/** @file palette.h The screen palette and its animation. */
#ifndef GFX_PALETTE_H
#define GFX_PALETTE_H

#include "gfx/palette_table.h"

extern Colour _screen_palette[256];
/** Range of entries changed since the video driver last uploaded; last = -1 when clean. */
extern int32 _palette_dirty_first;
extern int32 _palette_dirty_last;
/** 1 selects the DOS base set and palette, 0 the Windows set. */
extern uint8 _dos_palette;

void LoadBasePalette();
void AnimatePalette();

#endif /* GFX_PALETTE_H */
