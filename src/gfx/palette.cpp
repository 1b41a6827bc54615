/** @file palette.cpp The screen palette and the colour cycles of water, lights and flames. */
#include "gfx/palette.h"

#include "core/game_frame.h"
#include "core/settings.h"

#include <algorithm>
#include <cstring>

// Keeps the 256-entry screen palette and moves the colour cycles inside it. LoadBasePalette copies
// in the Windows or DOS table, marks the full range dirty and runs AnimatePalette at once; later
// calls of AnimatePalette rewrite the entries from 217 up. The colours follow from _frame_counter
// and the landscape, with no stored phase, so a second call in the same frame changes nothing. Set
// _dos_palette before loading: it picks both the table and the length of the animated range.
Colour _screen_palette[256];
int32 _palette_dirty_first;
int32 _palette_dirty_last = -1;
uint8 _dos_palette;

namespace {

struct Rgb {
	uint8 r, g, b;
};

constexpr Rgb C(uint32 v)
{
	return Rgb{(uint8)(v >> 16), (uint8)(v >> 8), (uint8)v};
}

constexpr Rgb _water[5] = {C(0x204470), C(0x244874), C(0x284c78), C(0x2c507c), C(0x305480)};
constexpr Rgb _water_tropic[5] = {C(0x1c6c7c), C(0x207080), C(0x247484), C(0x287888), C(0x2c7c8c)};
constexpr Rgb _shimmer[15] = {
    C(0xd8f4fc), C(0xacd0e0), C(0x84acc4), C(0x6484a8), C(0x486490), C(0x486490), C(0x486490), C(0x486490),
    C(0x486490), C(0x486490), C(0x486490), C(0x486490), C(0x6484a8), C(0x84acc4), C(0xacd0e0),
};
constexpr Rgb _shimmer_tropic[15] = {
    C(0xd8f4fc), C(0xb4dce8), C(0x94c8d8), C(0x74b4c4), C(0x5ca4b8), C(0x5ca4b8), C(0x5ca4b8), C(0x5ca4b8),
    C(0x5ca4b8), C(0x5ca4b8), C(0x5ca4b8), C(0x5ca4b8), C(0x74b4c4), C(0x94c8d8), C(0xb4dce8),
};
constexpr Rgb _glow[5] = {C(0x4c1808), C(0x6c2c18), C(0x904834), C(0xb06c54), C(0xd49480)};
constexpr Rgb _flame[7] = {C(0xfc3c00), C(0xfc5400), C(0xfc6c00), C(0xfc7c00), C(0xfc9400), C(0xfcac00), C(0xfcc400)};
constexpr Rgb _blink[4] = {C(0xf0d000), C(0x000000), C(0x000000), C(0x000000)};

constexpr int ANIM_FIRST = 217;

void Set(int index, Rgb c)
{
	// The x byte stays as loaded, so the memcmp in AnimatePalette reacts to colour changes only.
	_screen_palette[index].r = c.r;
	_screen_palette[index].g = c.g;
	_screen_palette[index].b = c.b;
}

/** Five water entries from @p first, cycling with the frame counter. */
void CycleWater(int first, const Rgb *water, uint32 c)
{
	uint32 p = (c * 320) & 0xFFFF;
	// Scales the 16-bit phase to 0-4: frame 40 gives 64000 >> 16 = 0, frame 41 gives 65600 >> 16 =
	// 1.
	uint32 i = (p * 5) >> 16;
	for (uint k = 0; k < 5; k++)
		Set(first + k, water[(i + k) % 5]);
}

/** Five shimmer entries from @p first, three steps apart in the 15-entry cycle. */
void CycleShimmer(int first, const Rgb *shimmer, uint32 c)
{
	uint32 p = (c * 128) & 0xFFFF;
	uint32 j = (p * 15) >> 16;
	for (uint k = 0; k < 5; k++) {
		Set(first + k, shimmer[j]);
		j += 3;
		// Starting from j = 13, the five entries read 13, 1, 4, 7 and 10.
		if (j > 14) j -= 15;
	}
}

} // namespace

void AnimatePalette()
{
	const bool dos = _dos_palette != 0;
	const int n = dos ? 38 : 28;
	Colour old[38];
	memcpy(old, &_screen_palette[ANIM_FIRST], sizeof(Colour) * n);

	const uint32 c = _frame_counter;
	const bool tropic = _opt.landscape == 3;
	const Rgb *water = tropic ? _water_tropic : _water;
	const Rgb *shimmer = tropic ? _shimmer_tropic : _shimmer;

	CycleWater(217, water, c);
	CycleShimmer(222, shimmer, c);

	// The inverted counter runs glow and flame backwards through their tables, once every 128
	// frames.
	uint32 q = ((~c) & 127) * 512;
	uint32 ig = (q * 5) >> 16;
	for (uint k = 0; k < 5; k++)
		Set(227 + k, _glow[(ig + k) % 5]);
	uint32 ifl = (q * 7) >> 16;
	for (uint k = 0; k < 7; k++)
		Set(232 + k, _flame[(ifl + k) % 7]);

	for (int e = 0; e < 2; e++) {
		uint32 v = (c >> 1) & 127;
		// Puts the second light half a cycle away: when v is 80 the first is at 20, while the
		// second, with v = 16, is at 255.
		if (e == 1) v ^= 64;
		uint8 red = v <= 62 ? 255 : (v >= 74 && v <= 116) ? 20 : 128;
		Set(239 + e, Rgb{red, 0, 0});
	}

	// The one lit entry moves every 64 frames, from 241 to 244, then 243 and 242.
	uint32 b = (c >> 6) & 3;
	for (uint k = 0; k < 4; k++)
		Set(241 + k, _blink[(b + k) % 4]);

	if (dos) {
		CycleWater(245, water, c);
		CycleShimmer(250, shimmer, c);
	}

	if (memcmp(old, &_screen_palette[ANIM_FIRST], sizeof(Colour) * n) != 0) {
		_palette_dirty_first = std::min(_palette_dirty_first, ANIM_FIRST);
		_palette_dirty_last = std::max(_palette_dirty_last, ANIM_FIRST + n);
	}
}

void LoadBasePalette()
{
	memcpy(_screen_palette, _base_palettes[_dos_palette != 0 ? 1 : 0], sizeof(_screen_palette));
	_palette_dirty_first = 0;
	_palette_dirty_last = 255;
	AnimatePalette();
}
