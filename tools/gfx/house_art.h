/** @file house_art.h The town buildings: house pictures, building sites, the paved ground and the lift cabin. */
#ifndef TOOLS_GFX_HOUSE_ART_H
#define TOOLS_GFX_HOUSE_ART_H

#include "canvas.h"

namespace gfxgen {

/**
 * The house sprite @p id (1421-1443 and 1444-1575) in the climate @p landscape. Buildings stand on their tile's
 * north corner; walls use the second company-colour ramp and roofs the first, which the house drawing table recolours.
 */
Sprite MakeHouseSprite(uint32_t id, unsigned landscape);

} // namespace gfxgen

#endif /* TOOLS_GFX_HOUSE_ART_H */
