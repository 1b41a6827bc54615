/** @file industry_art.h Industry pictures: the ground, construction stages, buildings and moving parts of 2045-2364. */
#ifndef TOOLS_GFX_INDUSTRY_ART_H
#define TOOLS_GFX_INDUSTRY_ART_H

#include "canvas.h"

namespace gfxgen {

/** The industry sprite @p id (2045-2364); numbers no table uses get a one-pixel sprite. */
Sprite MakeIndustrySprite(uint32_t id);

} // namespace gfxgen

#endif /* TOOLS_GFX_INDUSTRY_ART_H */
