/** @file vehicles.cpp Vehicles as lit boxes in company colours, in their eight directions.
 * World axes: +x runs to the lower left of the screen (south-west), +y to the lower right (south-east); a point
 * (x, y, z) is drawn at (2(y - x), x + y - z). */
#include "vehicles.h"

#include "ground.h"

#include <algorithm>
#include <cmath>

namespace gfxgen {

namespace {

/** Train image sets with eight directions: first image of each. The other sets have four symmetric images. */
constexpr uint32_t TRAIN_SETS_8[] = {2905, 2913, 2921, 3041, 2941, 2949, 2957, 3017, 3025, 3033, 3053, 3065, 2973, 2965, 2985, 2993, 3001};

struct V3 {
	double x, y, z;
};

void Project(const V3 &p, double &sx, double &sy)
{
	sx = 2 * (p.y - p.x);
	sy = p.x + p.y - p.z;
}

/** Fills the convex quad a-b-c-d (screen coordinates of world points). */
void Quad(Canvas &cv, const V3 &a, const V3 &b, const V3 &c, const V3 &d, uint8_t colour)
{
	double ax, ay, bx, by, cx, cy, dx, dy;
	Project(a, ax, ay);
	Project(b, bx, by);
	Project(c, cx, cy);
	Project(d, dx, dy);
	auto col = [&](int, int) { return colour; };
	cv.Triangle(ax, ay, bx, by, cx, cy, col);
	cv.Triangle(ax, ay, cx, cy, dx, dy, col);
}

/** A box centred on (0, 0) at height z0 .. z1, long along the unit heading (hx, hy). Only the faces towards the viewer
 * (+x, +y and the top) are drawn, lit from the upper left. */
void Box(Canvas &cv, double hx, double hy, double len, double wid, double z0, double z1, int shade_base, const ColourRamp &ramp)
{
	double px = -hy, py = hx; // across the heading
	V3 c[4];
	for (int k = 0; k < 4; k++) {
		double l = (k == 0 || k == 3) ? len / 2 : -len / 2, w = (k < 2) ? wid / 2 : -wid / 2;
		c[k] = {hx * l + px * w, hy * l + py * w, z0};
	}
	/* Side faces whose outward normal points to +x or +y face the viewer. */
	for (int k = 0; k < 4; k++) {
		const V3 &a = c[k], &b = c[(k + 1) % 4];
		double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
		if (mx + my <= 0) continue;
		int shade = shade_base + (mx > my ? 1 : -1);
		Quad(cv, a, b, {b.x, b.y, z1}, {a.x, a.y, z1}, Shade(ramp, shade));
	}
	Quad(cv, {c[0].x, c[0].y, z1}, {c[1].x, c[1].y, z1}, {c[2].x, c[2].y, z1}, {c[3].x, c[3].y, z1}, Shade(ramp, shade_base + 2));
}

} // namespace

bool VehicleImageOf(uint32_t id, VehicleShape &shape, unsigned &direction)
{
	if (id >= 2733 && id <= 3072) {
		for (uint32_t base : TRAIN_SETS_8) {
			if (id >= base && id < base + 8) {
				shape = VS_TRAIN;
				direction = id - base;
				return true;
			}
		}
		shape = VS_WAGON;
		direction = (id - 2733) % 4;
		return true;
	}
	if (id >= 3092 && id <= 3667) { shape = VS_ROAD; direction = (id - 3092) % 8; return true; }
	if (id >= 3669 && id <= 3700) { shape = VS_SHIP; direction = (id - 3669) % 8; return true; }
	if (id >= 3741 && id <= 3900) { shape = VS_AIRCRAFT; direction = (id - 3741) % 8; return true; }
	return false;
}

Sprite MakeVehicle(VehicleShape shape, unsigned direction, unsigned variant)
{
	/* Headings in world units: 0 N (-x -y), 1 NE (-x), 2 E (-x +y), 3 SE (+y), 4 S, 5 SW (+x), 6 W, 7 NW (-y). */
	static const double HX[8] = {-1, -1, -1, 0, 1, 1, 1, 0}, HY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
	double hx = HX[direction & 7], hy = HY[direction & 7], n = std::sqrt(hx * hx + hy * hy);
	hx /= n;
	hy /= n;
	Canvas cv(-24, -28, 48, 40);
	const ColourRamp company = {198, 8};
	switch (shape) {
		case VS_TRAIN:
			Box(cv, hx, hy, 14, 5, 1, 9, 3, company);
			Box(cv, hx, hy, 4, 5, 9, 11, 1, RAMP_GREY); // cab roof
			break;
		case VS_WAGON: {
			static const ColourRamp *const LOADS[4] = {&RAMP_BROWN, &RAMP_GREY2, &RAMP_RED, &RAMP_DARK_GREEN};
			/* A company-coloured underframe shows whose wagon it is; the body above shows the load. */
			Box(cv, hx, hy, 13, 5, 1, 3, 3, company);
			Box(cv, hx, hy, 12, 5, 3, 7, 3, *LOADS[variant % 4]);
			break;
		}
		case VS_ROAD:
			Box(cv, hx, hy, 9, 4, 1, 6, 3, company);
			Box(cv, hx * 0.6, hy * 0.6, 3, 4, 6, 8, 6, RAMP_SKY);
			break;
		case VS_SHIP:
			Box(cv, hx, hy, 22, 7, 0, 3, 2, RAMP_GREY);
			Box(cv, hx, hy, 8, 5, 3, 8, 4, company);
			break;
		case VS_AIRCRAFT:
			Box(cv, hx, hy, 18, 3, 0, 3, 5, RAMP_GREY);
			Box(cv, -hy, hx, 16, 4, 1, 2, 3, company); // wings across the fuselage
			break;
	}
	cv.Outline(215);
	return Crop(cv);
}

Sprite MakeRotorOrDisaster(uint32_t id)
{
	if (id >= 3901 && id <= 3904) {
		/* Rotor blades: still (3901), then three phases of the turn. */
		Canvas cv(-9, -5, 19, 11);
		double a = (id - 3901) * 0.5;
		for (int k = 0; k < 2; k++) {
			double ang = a + k * 1.5708;
			int x = int(std::lround(9 * std::cos(ang))), y = int(std::lround(4.5 * std::sin(ang)));
			cv.Line(-x, -y, x, y, id == 3901 ? 215 : Shade(RAMP_GREY, 6));
		}
		return cv.s;
	}
	auto recolour = [](Sprite s, const ColourRamp &to) {
		for (auto &p : s.pixels) {
			if (p >= 197 && p <= 205) p = Shade(to, p - 197);
		}
		return s;
	};
	switch (id) {
		case 3905: return recolour(MakeVehicle(VS_AIRCRAFT, 3, 0), RAMP_RED);
		case 3906: case 3907: {
			/* A burnt-out wreck, smoking at first. */
			Canvas cv(-8, -6, 17, 9);
			for (int y = -4; y <= 2; y++) {
				for (int x = -7; x <= 7; x++) {
					if (std::abs(x) + std::abs(y) * 2 < 9 && Noise(uint32_t(x + 9), uint32_t(y + 9), id) % 4 != 0) cv.Set(x, y, Shade(RAMP_GREY, 1 + int(Noise(uint32_t(x), uint32_t(y)) % 3)));
				}
			}
			if (id == 3906) cv.FillRect(-1, -6, 1, -5, Shade(RAMP_HOT, 2));
			return cv.s;
		}
		case 3908: case 3909: case 3920: {
			/* Flying discs: the hunter blinks between two frames, the lander is larger. */
			int r = id == 3920 ? 10 : 6;
			Canvas cv(-r - 1, -r / 2 - 3, 2 * r + 3, r + 5);
			for (int y = -r / 2; y <= r / 2; y++) {
				for (int x = -r; x <= r; x++) {
					double d = double(x * x) / (r * r) + double(y * y * 4) / (r * r);
					if (d <= 1) cv.Set(x, y, Shade(RAMP_GREY, 9 + (y < 0 ? 2 : 0)));
				}
			}
			cv.FillRect(-r / 3, -r / 2 - 2, r / 3, -r / 2, Shade(RAMP_SKY, 5));
			for (int k = -2; k <= 2; k++) cv.Set(k * r / 3, 0, (id == 3909) == (k % 2 == 0) ? Shade(RAMP_HOT, 4) : Shade(RAMP_GREEN, 7));
			return cv.s;
		}
		case 3918: case 3919: return recolour(MakeVehicle(VS_AIRCRAFT, id == 3918 ? 5 : 1, 0), id == 3918 ? RAMP_GREY2 : RAMP_HOT);
		case 3921: return recolour(MakeVehicle(VS_AIRCRAFT, 7, 0), RAMP_DARK_GREEN);
		case 3922: case 3923: return recolour(MakeVehicle(VS_ROAD, id == 3922 ? 5 : 3, 0), RAMP_DARK_GREEN);
	}
	if (id >= 3910 && id <= 3917) {
		/* Roamers on the water, by their facing pair (only odd facings occur). */
		unsigned facing = 2 * ((id - 3910) % 4) + 1;
		Sprite s = MakeVehicle(VS_SHIP, facing, 0);
		return recolour(s, id < 3914 ? RAMP_GREY : RAMP_RED);
	}
	return Sprite();
}

} // namespace gfxgen
