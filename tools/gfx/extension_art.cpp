/** @file extension_art.cpp The sample extension's pictures: the built-in vehicle and block shapes in a livery of
 * their own, so that a view shows at a glance which vehicles and stations the file draws. */
#include "extension_art.h"

#include "ground.h"
#include "structures.h"
#include "vehicles.h"

#include <cmath>

namespace gfxgen {

namespace {

/** The file's livery: the greys of the built-in shapes taken to a ramp. */
void Livery(Sprite &s, uint8_t first, uint8_t last, const ColourRamp &to)
{
	for (uint8_t &p : s.pixels) {
		if (p >= first && p <= last) p = Shade(to, (p - first) * to.count / (last - first + 1));
	}
}

Sprite Engine(unsigned direction, bool loading)
{
	Sprite s = MakeVehicle(VS_TRAIN, direction, 0);
	/* Standing: a dark blue roof; loading: the roof lit yellow, the doors open. */
	Livery(s, RAMP_GREY.first, RAMP_GREY.first + RAMP_GREY.count - 1, loading ? RAMP_YELLOW : RAMP_DARK_BLUE);
	return s;
}

Sprite Coach(unsigned direction, bool livery)
{
	Sprite s = MakeVehicle(VS_WAGON, direction, 1);
	/* Variant 1 has a cool grey body; behind the file's engine it takes the engine's blue. */
	if (livery) Livery(s, RAMP_GREY2.first, RAMP_GREY2.first + RAMP_GREY2.count - 1, RAMP_DARK_BLUE);
	return s;
}

Sprite Rotor(unsigned phase)
{
	Canvas cv(-10, -5, 21, 11);
	/* Three blades with red tips; phase 0 is the rotor standing still. */
	const double a = phase * 0.7;
	for (int k = 0; k < 3; k++) {
		double ang = a + k * 2.0944;
		int x = int(std::lround(9 * std::cos(ang))), y = int(std::lround(4.5 * std::sin(ang)));
		cv.Line(0, 0, x, y, phase == 0 ? 215 : Shade(RAMP_GREY, 5));
		cv.Set(x, y, Shade(RAMP_RED, 4));
	}
	return cv.s;
}

Sprite StationPart(unsigned n)
{
	const bool along_x = (n & 1) == 0;
	Sprite s =
	    n < 2 ? MakeBlock(along_x ? 16 : 5, along_x ? 5 : 16, 12, BS_SHELTER) : MakeBlock(along_x ? 16 : 6, along_x ? 6 : 16, 3, BS_ROOF);
	Livery(s, RAMP_GREY.first, RAMP_GREY.first + RAMP_GREY.count - 1, RAMP_DARK_BLUE);
	return s;
}

} // namespace

Drawn PaintExtensionArt(const CatalogueEntry &, uint32_t id, unsigned)
{
	Drawn d;
	if (id < EXT_ART_COACH) {
		d.sprite = Engine((id - EXT_ART_FIRST) & 7, id >= EXT_ART_ENGINE_LOADING);
	} else if (id < EXT_ART_ROTOR) {
		d.sprite = Coach((id - EXT_ART_FIRST) & 7, id >= EXT_ART_COACH_LIVERY);
	} else if (id < EXT_ART_STATION) {
		d.sprite = Rotor(id - EXT_ART_ROTOR);
	} else {
		d.sprite = StationPart(id - EXT_ART_STATION);
	}
	return d;
}

} // namespace gfxgen
