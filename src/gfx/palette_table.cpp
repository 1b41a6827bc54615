/** @file palette_table.cpp The two base palettes, built from ramps at compile time. */
#include "gfx/palette_table.h"

#include <array>

namespace {

struct RGB {
	uint8 r, g, b;
};

struct RampDef {
	uint8 first, count;
	RGB from, to;
};

/* The static part of both palettes: linear ramps from a dark to a light colour. */
constexpr RampDef RAMPS[] = {
	{1, 15, {12, 12, 12}, {252, 252, 252}},     // greys
	{16, 8, {56, 36, 20}, {168, 128, 84}},      // earth
	{24, 8, {104, 72, 40}, {228, 196, 148}},    // light brown
	{32, 8, {104, 104, 112}, {224, 224, 232}},  // cool grey
	{40, 8, {52, 76, 16}, {176, 200, 88}},      // dry grass
	{48, 8, {24, 68, 16}, {120, 180, 64}},      // grass
	{56, 8, {8, 36, 8}, {72, 124, 44}},         // forest
	{64, 8, {140, 112, 0}, {252, 252, 140}},    // yellow
	{72, 8, {140, 120, 84}, {252, 240, 200}},   // cream
	{80, 8, {164, 124, 64}, {248, 228, 164}},   // sand
	{88, 8, {16, 52, 24}, {84, 152, 92}},       // dark green
	{96, 8, {72, 112, 72}, {196, 236, 180}},    // pale green
	{104, 8, {136, 48, 88}, {252, 180, 208}},   // pink
	{112, 8, {64, 36, 16}, {184, 124, 68}},     // brown
	{120, 8, {64, 60, 56}, {188, 180, 168}},    // rock
	{128, 8, {12, 20, 72}, {88, 112, 196}},     // dark blue
	{136, 8, {48, 100, 148}, {168, 212, 248}},  // light blue
	{144, 8, {16, 40, 120}, {96, 136, 252}},    // blue
	{152, 8, {108, 164, 224}, {228, 240, 252}}, // sky
	{160, 8, {84, 56, 96}, {208, 176, 220}},    // mauve
	{168, 8, {56, 20, 88}, {196, 120, 240}},    // purple
	{176, 8, {88, 8, 8}, {248, 124, 108}},      // red
	{184, 5, {252, 40, 20}, {252, 196, 40}},    // hot: red to orange-yellow
	{189, 1, {232, 188, 40}, {232, 188, 40}},   // gold
	{190, 7, {140, 60, 0}, {252, 188, 100}},    // orange
	{197, 9, {20, 28, 84}, {128, 148, 224}},    // company source range
	{206, 8, {16, 88, 16}, {124, 236, 100}},    // green
	{214, 1, {44, 44, 44}, {44, 44, 44}},
	{215, 1, {8, 8, 8}, {8, 8, 8}},             // text shadow
	{216, 1, {28, 28, 28}, {28, 28, 28}},
};

/* Start values of the animated range; palette animation overwrites them every frame. */
constexpr RGB ANIMATED[38] = {
	{0x20, 0x44, 0x70}, {0x24, 0x48, 0x74}, {0x28, 0x4c, 0x78}, {0x2c, 0x50, 0x7c}, {0x30, 0x54, 0x80}, // water
	{0xd8, 0xf4, 0xfc}, {0xac, 0xd0, 0xe0}, {0x84, 0xac, 0xc4}, {0x64, 0x84, 0xa8}, {0x48, 0x64, 0x90}, // shimmer
	{0x4c, 0x18, 0x08}, {0x6c, 0x2c, 0x18}, {0x90, 0x48, 0x34}, {0xb0, 0x6c, 0x54}, {0xd4, 0x94, 0x80}, // glow
	{0xfc, 0x3c, 0x00}, {0xfc, 0x54, 0x00}, {0xfc, 0x6c, 0x00}, {0xfc, 0x7c, 0x00}, {0xfc, 0x94, 0x00},
	{0xfc, 0xac, 0x00}, {0xfc, 0xc4, 0x00},                                                             // flame
	{0xff, 0x00, 0x00}, {0x80, 0x00, 0x00},                                                             // red lights
	{0xf0, 0xd0, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00},                     // blink
	/* 245-254: the DOS set animates them as water and shimmer again. */
	{0x20, 0x44, 0x70}, {0x24, 0x48, 0x74}, {0x28, 0x4c, 0x78}, {0x2c, 0x50, 0x7c}, {0x30, 0x54, 0x80},
	{0xd8, 0xf4, 0xfc}, {0xac, 0xd0, 0xe0}, {0x84, 0xac, 0xc4}, {0x64, 0x84, 0xa8}, {0x48, 0x64, 0x90},
};

constexpr uint8 Mix(uint8 a, uint8 b, int k, int n)
{
	return n <= 1 ? a : uint8(a + (int(b) - int(a)) * k / (n - 1));
}

constexpr std::array<Colour, 256> BuildPalette(bool dos)
{
	std::array<Colour, 256> p{};
	p[0] = {0, 0, 0, 0};
	for (const RampDef &r : RAMPS) {
		for (int k = 0; k < r.count; k++) {
			p[r.first + k] = {Mix(r.from.r, r.to.r, k, r.count), Mix(r.from.g, r.to.g, k, r.count), Mix(r.from.b, r.to.b, k, r.count), 0};
		}
	}
	for (int k = 0; k < 38; k++) p[217 + k] = {ANIMATED[k].r, ANIMATED[k].g, ANIMATED[k].b, 0};
	if (!dos) {
		/* The Windows set keeps 245-254 still: a ramp of slate blues. */
		for (int k = 0; k < 10; k++) p[245 + k] = {uint8(40 + 16 * k), uint8(52 + 16 * k), uint8(72 + 16 * k), 0};
	}
	p[255] = {252, 252, 252, 0};
	return p;
}

constexpr std::array<Colour, 256> DOS_PALETTE = BuildPalette(true);
constexpr std::array<Colour, 256> WIN_PALETTE = BuildPalette(false);

} // namespace

const Colour _base_palettes[2][256] = {
#define P8(t, i) t[i], t[i + 1], t[i + 2], t[i + 3], t[i + 4], t[i + 5], t[i + 6], t[i + 7]
#define P64(t, i) P8(t, i), P8(t, i + 8), P8(t, i + 16), P8(t, i + 24), P8(t, i + 32), P8(t, i + 40), P8(t, i + 48), P8(t, i + 56)
	{P64(WIN_PALETTE, 0), P64(WIN_PALETTE, 64), P64(WIN_PALETTE, 128), P64(WIN_PALETTE, 192)},
	{P64(DOS_PALETTE, 0), P64(DOS_PALETTE, 64), P64(DOS_PALETTE, 128), P64(DOS_PALETTE, 192)},
#undef P64
#undef P8
};

const uint8 _company_colour_shades[16][8] = {
	{128, 129, 130, 131, 132, 133, 134, 135}, // dark blue
	{96, 97, 98, 99, 100, 101, 102, 103},     // pale green
	{104, 105, 106, 107, 108, 109, 110, 111}, // pink
	{64, 65, 66, 67, 68, 69, 70, 71},         // yellow
	{176, 177, 178, 179, 180, 181, 182, 183}, // red
	{136, 137, 138, 139, 140, 141, 142, 143}, // light blue
	{206, 207, 208, 209, 210, 211, 212, 213}, // green
	{88, 89, 90, 91, 92, 93, 94, 95},         // dark green
	{144, 145, 146, 147, 148, 149, 150, 151}, // blue
	{72, 73, 74, 75, 76, 77, 78, 79},         // cream
	{160, 161, 162, 163, 164, 165, 166, 167}, // mauve
	{168, 169, 170, 171, 172, 173, 174, 175}, // purple
	{190, 190, 191, 192, 193, 194, 195, 196}, // orange
	{112, 113, 114, 115, 116, 117, 118, 119}, // brown
	{32, 33, 34, 35, 36, 37, 38, 39},         // grey
	{8, 9, 10, 11, 12, 13, 14, 15},           // white
};
