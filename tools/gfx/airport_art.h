/** @file airport_art.h The airport pictures: runways, aprons, helipads, terminals, towers, hangars, radar and windsocks. */
#ifndef TOOLS_GFX_AIRPORT_ART_H
#define TOOLS_GFX_AIRPORT_ART_H

#include "canvas.h"

namespace gfxgen {

/** The airport sprite @p id of the base range 2633-2691; false for the numbers the airport layouts leave unused. */
bool MakeAirportSprite(uint32_t id, Sprite &out);

} // namespace gfxgen

#endif /* TOOLS_GFX_AIRPORT_ART_H */
