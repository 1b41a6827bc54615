/** @file icon_art.h Pixel art of the interface icons that have a picture of their own. */
#ifndef TOOLS_GFX_ICON_ART_H
#define TOOLS_GFX_ICON_ART_H

#include "canvas.h"

namespace gfxgen {

/** The drawn icon of @p id, or false when the id has no art yet. */
bool MakeIconArt(uint32_t id, Sprite &out);

} // namespace gfxgen

#endif /* TOOLS_GFX_ICON_ART_H */
