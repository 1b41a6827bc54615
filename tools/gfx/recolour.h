/** @file recolour.h Recolour maps: pseudo sprites of one leading byte and a 256-entry palette map. */
#ifndef TOOLS_GFX_RECOLOUR_H
#define TOOLS_GFX_RECOLOUR_H

#include <cstdint>
#include <string>

namespace gfxgen {

enum RecolourKind {
	RK_IDENTITY,
	RK_ERROR_TINT,   ///< everything reddened (error marker)
	RK_RED,          ///< everything to shades of red (forbidden selection, red autorail)
	RK_BLUE,         ///< everything to shades of light blue (catchment area)
	RK_BARE_LAND,    ///< grass to bare earth
	RK_SHADOW,       ///< darker: translucency and shadows
	RK_NEWSPAPER,    ///< greys by brightness
	RK_CRASH,        ///< burnt: dark browns and greys
	RK_BRIDGE_RED, RK_BRIDGE_BLUE, RK_BRIDGE_GREEN, RK_BRIDGE_YELLOW, ///< bridge colour variants
};

/** The pseudo-sprite data of a recolour map. */
std::string RecolourData(const uint8_t map[256]);
/** A map that colours the company source ranges in company colour @p c (and @p c2 for the second range). */
std::string CompanyRecolour(unsigned c, int c2 = -1);
/** One of the fixed recolour maps. */
std::string FixedRecolour(RecolourKind kind);

} // namespace gfxgen

#endif /* TOOLS_GFX_RECOLOUR_H */
