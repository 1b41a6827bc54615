/** @file airport_art.h Station pictures: airports (runways, aprons, helipads, terminals, towers, hangars, radar, windsocks) and platforms.
 */
#ifndef TOOLS_GFX_AIRPORT_ART_H
#define TOOLS_GFX_AIRPORT_ART_H

#include "canvas.h"

namespace gfxgen {

/** The airport sprite @p id of the base range 2633-2691; false for the numbers the airport layouts leave unused. */
bool MakeAirportSprite(uint32_t id, Sprite &out);

/**
 * The rail station parts 1069-1086 (and the same for monorail, +82, and maglev, +164): platforms with company-coloured
 * faces and the glass over the roofs; false for the other parts, which keep their plain boxes.
 */
bool MakeStationPart(uint32_t id, Sprite &out);

} // namespace gfxgen

#endif /* TOOLS_GFX_AIRPORT_ART_H */
