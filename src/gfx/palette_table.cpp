/** @file palette_table.cpp The two base palettes. */
// Stand-in: the real tables hold the colours the generated graphics are drawn in.
#include "gfx/palette_table.h"

#include <array>

static constexpr std::array<Colour, 256> MakeStandInPalette()
{
	std::array<Colour, 256> p{};
	for (int i = 1; i < 255; i++) p[i] = Colour{(uint8)(i * 37), (uint8)(i * 73), (uint8)(i * 151), 0};
	p[255] = Colour{252, 252, 252, 0};
	return p;
}

static constexpr std::array<Colour, 256> _stand_in = MakeStandInPalette();

const Colour _base_palettes[2][256] = {
#define P(i) _stand_in[i]
#define R8(i) P(i), P(i + 1), P(i + 2), P(i + 3), P(i + 4), P(i + 5), P(i + 6), P(i + 7)
#define R64(i) R8(i), R8(i + 8), R8(i + 16), R8(i + 24), R8(i + 32), R8(i + 40), R8(i + 48), R8(i + 56)
	{R64(0), R64(64), R64(128), R64(192)},
	{R64(0), R64(64), R64(128), R64(192)},
#undef R64
#undef R8
#undef P
};
