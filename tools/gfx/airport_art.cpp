/** @file airport_art.cpp The airport pictures the station layouts of the airport tiles point at. */
#include "airport_art.h"

#include "ground.h"
#include "structures.h"
#include "track.h"

#include <cmath>

namespace gfxgen {

namespace {

/* Sprite numbers, as the station layout table uses them. */
constexpr uint32_t RUNWAY = 2633, TARMAC = 2634, RUNWAY_END = 2635, RUNWAY_MARK = 2636, HELIPAD = 2637;
constexpr uint32_t RADAR_FIRST = 2638, RADAR_LAST = 2649, SOCK_FIRST = 2650, SOCK_LAST = 2653;
constexpr uint32_t TERMINAL = 2654, TOWER = 2655, HANGAR_SW = 2656, HANGAR_SE = 2657, HELI_BUILDING = 2658;
constexpr uint32_t LOW_BUILDING = 2659, APRON = 2660, HELI_ROOF = 2662, RADAR_BASE = 2663;

uint8_t Tarmac(const SurfacePixel &sp)
{
	return Lit(RAMP_GREY, 5 + ((sp.x * 5 + sp.y * 3) % 7 == 0 ? 1 : 0), sp.light, 0);
}

/** A helipad: the letter inside a ring, in white on the tarmac. */
uint8_t HelipadPixel(double u, double v, uint8_t tarmac)
{
	double du = u - 0.5, dv = v - 0.5;
	double r = std::sqrt(du * du + dv * dv);
	if (r > 0.36 && r < 0.42) return 15;
	bool bars = std::fabs(dv) > 0.12 && std::fabs(dv) < 0.18 && std::fabs(du) < 0.2;
	bool rung = std::fabs(du) < 0.03 && std::fabs(dv) < 0.15;
	return bars || rung ? 15 : tarmac;
}

Sprite Helipad()
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [](const SurfacePixel &sp) { return HelipadPixel(sp.u, sp.v, Tarmac(sp)); });
	return Crop(cv);
}

Sprite Apron()
{
	/* Stands marked off by yellow lines across the tile. */
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [](const SurfacePixel &sp) -> uint8_t {
		if (std::fabs(sp.u - 0.1) < 0.025 || std::fabs(sp.u - 0.9) < 0.025) return Shade(RAMP_YELLOW, 6);
		return Tarmac(sp);
	});
	return Crop(cv);
}

/** The flat pad on the heliport's roof, drawn as a child over the building's top 60 units up. */
Sprite HeliRoof()
{
	Canvas cv(-32, -77, 66, 40);
	for (int y = -77; y < -37; y++) {
		for (int x = -32; x < 34; x++) {
			/* Invert the projection of the roof at height 60: sx = 2 (v - u) * 16, sy = (u + v) * 16 - 60. */
			double a = (x / 2.0) / 16.0, b = (y + 60) / 16.0;
			double u = (b - a) / 2, v = (a + b) / 2;
			if (u < 0.08 || v < 0.08 || u > 0.92 || v > 0.92) continue;
			cv.Set(x, y, HelipadPixel(u, v, Shade(RAMP_GREY, 8)));
		}
	}
	return Crop(cv);
}

/** A hangar: a company-coloured hall with a dark door on the side it opens to. */
Sprite Hangar(bool door_sw)
{
	Sprite hall = MakeBlock(16, 16, 20, BS_COMPANY_WALL);
	Canvas cv(hall.x_offs, hall.y_offs, hall.width, hall.height);
	cv.s = hall;
	/* The door: the lower middle of the south-west face (x = 16) or the south-east face (y = 16). */
	for (double along = 3; along <= 13; along += 0.25) {
		for (double up = 0; up <= 14; up += 0.5) {
			double x = door_sw ? 16 : along, y = door_sw ? along : 16;
			int px = (int)std::floor(2 * (y - x)), py = (int)std::floor(x + y - up);
			cv.Set(px, py, Shade(RAMP_GREY, 2));
		}
	}
	return cv.s;
}

/** The radar dish turning: frame 0-11 points its beam round the compass. */
Sprite RadarFrame(unsigned frame)
{
	Canvas cv(-10, -30, 21, 18);
	double a = frame * 2 * M_PI / 12;
	double cx = 0, cy = -20;
	for (double t = -5; t <= 5; t += 0.25) {
		/* The dish: a bar through the mast top, across the beam's direction, seen from above and slightly foreshortened. */
		double x = cx + t * std::cos(a + M_PI / 2) * 1.6, y = cy + t * std::sin(a + M_PI / 2) * 0.6 - std::fabs(t) * 0.3;
		cv.Set((int)std::lround(x), (int)std::lround(y), Shade(RAMP_GREY, 12));
		cv.Set((int)std::lround(x), (int)std::lround(y) + 1, Shade(RAMP_GREY, 9));
	}
	cv.Set((int)std::lround(cx + std::cos(a) * 4), (int)std::lround(cy + std::sin(a) * 1.5), Shade(RAMP_RED, 6));
	cv.Line(0, -19, 0, -14, Shade(RAMP_GREY, 7));
	return Crop(cv);
}

/** The windsock on its pole, blowing out to one of four lengths. */
Sprite Windsock(unsigned frame)
{
	Canvas cv(-2, -18, 12, 19);
	cv.Line(0, 0, 0, -16, Shade(RAMP_GREY, 11));
	int len = 3 + (int)frame * 2 % 6;
	for (int i = 0; i < len; i++) {
		uint8_t c = (i / 2) % 2 == 0 ? Shade(RAMP_RED, 6) : 15;
		cv.Set(1 + i, -16 + i / 3, c);
		cv.Set(1 + i, -15 + i / 3, c);
	}
	return Crop(cv);
}

} // namespace

bool MakeAirportSprite(uint32_t id, Sprite &out)
{
	if (id == TARMAC)
		out = MakeAirportGround(0);
	else if (id == RUNWAY)
		out = MakeAirportGround(1);
	else if (id == RUNWAY_END)
		out = MakeAirportGround(5);
	else if (id == RUNWAY_MARK)
		out = MakeAirportGround(3);
	else if (id == HELIPAD)
		out = Helipad();
	else if (id >= RADAR_FIRST && id <= RADAR_LAST)
		out = RadarFrame(id - RADAR_FIRST);
	else if (id >= SOCK_FIRST && id <= SOCK_LAST)
		out = Windsock(id - SOCK_FIRST);
	else if (id == TERMINAL)
		out = MakeBlock(14, 14, 24, BS_OFFICE);
	else if (id == TOWER)
		out = MakeBlock(10, 10, 44, BS_TOWER);
	else if (id == HANGAR_SW || id == HANGAR_SE)
		out = Hangar(id == HANGAR_SW);
	else if (id == HELI_BUILDING)
		out = MakeBlock(16, 16, 60, BS_OFFICE);
	else if (id == LOW_BUILDING)
		out = MakeBlock(12, 12, 10, BS_SHELTER);
	else if (id == APRON)
		out = Apron();
	else if (id == HELI_ROOF)
		out = HeliRoof();
	else if (id == RADAR_BASE)
		out = MakeBlock(8, 8, 14, BS_CONCRETE);
	else
		return false;
	return true;
}

bool MakeStationPart(uint32_t id, Sprite &out)
{
	uint32_t base = id >= 1233 ? id - 164 : id >= 1151 ? id - 82 : id;
	if (base >= 1083 && base <= 1086) {
		/* The glass of a roof is drawn as the roof's child, from the roof sprite's corner: the same shape as the
		 * roof (16 x 16 x 2), placed from that corner. */
		out = MakeBlock(16, 16, 2, BS_GLASS);
		out.x_offs = 0;
		out.y_offs = 0;
		return true;
	}
	if (base < 1069 || base > 1078 || base == 1076 || base == 1077) return false;
	/* Platforms along Y are 5 x 16, along X 16 x 5, all 2 high, as their layouts place them. */
	bool along_y = base == 1069 || base == 1071 || base == 1074 || base == 1075;
	out = MakeBlock(along_y ? 5 : 16, along_y ? 16 : 5, 2, BS_PLATFORM);
	/* The faces take the owner's colours; the grey top is where passengers wait. */
	for (auto &p : out.pixels) {
		if (p == Shade(RAMP_GREY, 8))
			p = 204;
		else if (p == Shade(RAMP_GREY, 6))
			p = 201;
	}
	return true;
}

} // namespace gfxgen
