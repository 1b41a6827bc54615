/** @file effects.cpp Smoke, sparks, explosions and bubbles; signals. */
#include "effects.h"

#include <cmath>

namespace gfxgen {

Sprite MakeEffect(EffectKind kind, unsigned frame, unsigned frames)
{
	double t = frames > 1 ? double(frame) / (frames - 1) : 0; // 0 .. 1 through the animation
	int r;
	switch (kind) {
		case EK_EXPLOSION_LARGE: r = 3 + int(t * 9); break;
		case EK_EXPLOSION_SMALL: r = 2 + int(t * 5); break;
		case EK_SPARK: r = 3; break;
		case EK_BUBBLE: r = 2 + int(frame % 3); break;
		default: r = 2 + int(t * 4); break;
	}
	Canvas cv(-r - 1, -r - 1, 2 * r + 3, 2 * r + 3);
	for (int y = -r; y <= r; y++) {
		for (int x = -r; x <= r; x++) {
			double d = std::sqrt(double(x * x + y * y)) / r;
			uint32_t n = Noise(uint32_t(x + 32), uint32_t(y + 32), frame * 13 + kind);
			if (d > 1 || (d > 0.6 && n % 3 == 0)) continue;
			uint8_t c = 0;
			switch (kind) {
				case EK_SMOKE: case EK_BREAKDOWN: c = Shade(RAMP_GREY, 4 + int(t * 5) + (x < 0 ? 1 : 0)); break;
				case EK_DIESEL: c = Shade(RAMP_GREY, 2 + int(t * 4)); break;
				case EK_STEAM: c = Shade(RAMP_GREY, 12 - int(d * 2)); break;
				case EK_CHIMNEY: c = Shade(RAMP_GREY, 6 + int(t * 5)); break;
				case EK_SPARK:
					if (n % 4 != 0) continue;
					c = n % 8 == 0 ? 15 : Shade(RAMP_LIGHT_BLUE, 7);
					break;
				case EK_EXPLOSION_LARGE: case EK_EXPLOSION_SMALL:
					/* Flames in the middle, smoke taking over as it burns out. */
					if (d < 0.5 * (1 - t)) c = uint8_t(PALETTE_FLAME_FIRST + n % 7);
					else if (d < 0.8 * (1 - t * 0.5)) c = Shade(RAMP_HOT, int(n % 5));
					else c = Shade(RAMP_GREY, 3 + int(t * 4));
					break;
				case EK_BUBBLE:
					if (d < 0.7 && !(x == -1 && y == -1)) continue; // a ring with a highlight
					c = x == -1 && y == -1 ? 15 : Shade(RAMP_SKY, 4);
					break;
			}
			cv.Set(x, y, c);
		}
	}
	return cv.s;
}

Sprite MakeSignal(unsigned image, bool green, bool semaphore, unsigned type)
{
	/* The post stands at the origin, the head on top faces the trains it controls, towards where they come from.
	 * Images 0, 2, ... 14 govern trains heading NE, SW, SE, NW, W, E, N, S; on the screen they come from the lower left,
	 * upper right, upper left, lower right, right, left, below and above, so the lamp sits on that side of the head. */
	unsigned heading = (image / 2) & 7;
	static const int FACE_X[8] = {-1, 1, -1, 1, 1, -1, 0, 0};
	Canvas cv(-3, -12, 7, 13);
	uint8_t post = Shade(RAMP_GREY, 6), dark = 215;
	cv.Line(0, 0, 0, -7, post);
	uint8_t lamp = green ? Shade(RAMP_GREEN, 7) : Shade(RAMP_HOT, 0);
	if (semaphore) {
		/* An arm, raised when clear. */
		int dx = FACE_X[heading] == 0 ? 1 : FACE_X[heading];
		cv.Line(0, -9, 0, -11, post);
		cv.Line(0, -10, 2 * dx, green ? -12 : -10, type == 1 || type == 3 ? Shade(RAMP_YELLOW, 6) : Shade(RAMP_RED, 5));
		cv.Set(-dx, -9, lamp);
	} else {
		cv.FillRect(-1, -11, 1, -7, dark);
		cv.Set(FACE_X[heading], -10, lamp);
		cv.Set(FACE_X[heading], -9, lamp);
		/* Entry, exit and combo signals carry a coloured band under the head. */
		static const uint8_t BAND[4] = {0, 68, 150, 174};
		if (type != 0) cv.Line(-1, -6, 1, -6, BAND[type & 3]);
	}
	return cv.s;
}

} // namespace gfxgen
