/** @file extension_art.h Pictures of the sample extension file: numbers of no base set, drawn only by the assembler. */
#ifndef TOOLS_GFX_EXTENSION_ART_H
#define TOOLS_GFX_EXTENSION_ART_H

#include "catalogue.h"

namespace gfxgen {

/**
 * The sample extension's pictures (the assembler's `paint` takes them by these numbers; no base set holds them):
 * the engine in eight directions standing (loaded set) and with its doors open (loading set), the coach in eight
 * directions on its own and in the engine's livery behind it, four phases of a three-bladed rotor, and the parts of
 * the sample station designs (shelter and canopy along X and along Y).
 */
constexpr uint32_t EXT_ART_FIRST = 16300;
constexpr uint32_t EXT_ART_ENGINE_LOADED = EXT_ART_FIRST;      ///< 8 directions
constexpr uint32_t EXT_ART_ENGINE_LOADING = EXT_ART_FIRST + 8; ///< 8 directions
constexpr uint32_t EXT_ART_COACH = EXT_ART_FIRST + 16;         ///< 8 directions
constexpr uint32_t EXT_ART_COACH_LIVERY = EXT_ART_FIRST + 24;  ///< 8 directions
constexpr uint32_t EXT_ART_ROTOR = EXT_ART_FIRST + 32;         ///< 4 phases, the first one still
constexpr uint32_t EXT_ART_STATION = EXT_ART_FIRST + 36;       ///< shelter X, shelter Y, canopy X, canopy Y
constexpr uint32_t EXT_ART_LAST = EXT_ART_STATION + 3;

Drawn PaintExtensionArt(const CatalogueEntry &e, uint32_t id, unsigned landscape);

} // namespace gfxgen

#endif /* TOOLS_GFX_EXTENSION_ART_H */
