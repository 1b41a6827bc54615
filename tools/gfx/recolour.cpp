/** @file recolour.cpp Recolour maps: company colours, tints, shadows and the like. */
#include "recolour.h"

#include "canvas.h"

#include <algorithm>

namespace gfxgen {

std::string RecolourData(const uint8_t map[256])
{
	std::string d(1, '\0');
	// The length is given explicitly because the map holds zero bytes, at entry 0 for one, which
	// would end a C string early. The result is 257 bytes.
	d.append(reinterpret_cast<const char *>(map), 256);
	return d;
}

// Starts from an identity map, so colours outside the company ranges pass through unchanged.
std::string CompanyRecolour(unsigned c, int c2)
{
	uint8_t map[256];
	for (int i = 0; i < 256; i++) map[i] = uint8_t(i);
	/* Entries 197-205 form a nine-step ramp: the darkest shade twice, then the eight shades. */
	const uint8_t *shades = _company_colour_shades[c & 15];
	map[RAMP_COMPANY.first] = shades[0];
	for (int k = 0; k < 8; k++) map[RAMP_COMPANY.first + 1 + k] = shades[k];
	// A negative c2 leaves the second range mapped to itself; other values wrap at 16.
	if (c2 >= 0) {
		for (int k = 0; k < 8; k++) map[RAMP_COMPANY2.first + k] = _company_colour_shades[c2 & 15][k];
	}
	return RecolourData(map);
}

// Shifts the RGB of each entry in the first base palette, then searches for the closest palette
// index.
std::string FixedRecolour(RecolourKind kind)
{
	uint8_t map[256];
	// Index 0 marks unpainted pixels, so it must stay 0 and skips the colour search.
	map[0] = 0;
	for (int i = 1; i < 256; i++) {
		const Colour &p = _base_palettes[0][i];
		int r = p.r, g = p.g, b = p.b;
		// The weights sum to 10, keeping lum within 0-255: (120, 110, 90) gives 111.
		int lum = (r * 3 + g * 6 + b) / 10;
		bool keep = false;
		switch (kind) {
			case RK_IDENTITY: keep = true; break;
			case RK_ERROR_TINT: r = std::min(255, r / 2 + 128); g /= 2; b /= 2; break;
			case RK_RED: r = std::min(255, 64 + lum); g = lum / 4; b = lum / 4; break;
			case RK_BLUE: r = lum / 3; g = std::min(255, lum / 2 + 60); b = std::min(255, lum + 80); break;
			case RK_BARE_LAND:
				/* Only greens turn to earth. */
				if (g > r + 8 && g > b + 8) {
					r = lum * 5 / 4; g = lum; b = lum * 2 / 3;
				} else {
					keep = true;
				}
				break;
			case RK_SHADOW: r = r * 5 / 8; g = g * 5 / 8; b = b * 5 / 8; break;
			case RK_NEWSPAPER: r = g = b = lum; break;
			case RK_CRASH: r = lum / 2 + 20; g = lum / 2 + 8; b = lum / 3; break;
			case RK_BRIDGE_RED: case RK_BRIDGE_BLUE: case RK_BRIDGE_GREEN: case RK_BRIDGE_YELLOW:
				/* Greys and browns of steel take the variant's hue. */
				if (std::abs(r - g) < 40 && std::abs(g - b) < 48) {
					// With lum 111 this gives (171, 55, 55).
					if (kind == RK_BRIDGE_RED) { r = std::min(255, lum + 60); g = lum / 2; b = lum / 2; }
					if (kind == RK_BRIDGE_BLUE) { r = lum / 2; g = lum * 3 / 4; b = std::min(255, lum + 60); }
					if (kind == RK_BRIDGE_GREEN) { r = lum / 2; g = std::min(255, lum + 40); b = lum / 2; }
					if (kind == RK_BRIDGE_YELLOW) { r = std::min(255, lum + 60); g = std::min(255, lum + 40); b = lum / 3; }
				} else {
					keep = true;
				}
				break;
		}
		// Kept entries bypass the search, which could pick another index of equal colour.
		map[i] = keep ? uint8_t(i) : NearestColour(r, g, b);
	}
	return RecolourData(map);
}

} // namespace gfxgen
