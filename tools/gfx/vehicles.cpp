/** @file vehicles.cpp Vehicles as lit boxes in company colours, in their eight directions.
 * World axes: +x runs to the lower left of the screen (south-west), +y to the lower right (south-east); a point
 * (x, y, z) is drawn at (2(y - x), x + y - z). */
#include "vehicles.h"

#include "ground.h"

#include "vehicle/engine_table.h"
#include "vehicle/roadveh_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gfxgen {

namespace {

/** Train image sets with eight directions: first image of each. The other sets have four symmetric images. */
constexpr uint32_t TRAIN_SETS_8[] = {2905, 2913, 2921, 3041, 2941, 2949, 2957, 3017, 3025, 3033, 3053, 3065, 2973, 2965, 2985, 2993, 3001};

struct V3 {
	double x, y, z;
};

/** Heights are drawn at this scale, so that a vehicle seen from the side fits the 14-pixel rows of the lists. */
constexpr double HEIGHT_SCALE = 0.6;

void Project(const V3 &p, double &sx, double &sy)
{
	sx = 2 * (p.y - p.x);
	sy = p.x + p.y - p.z * HEIGHT_SCALE;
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

/** A box as Box draws it, its centre moved @p along the heading and @p up above the ground. */
void BoxAt(Canvas &cv, double hx, double hy, double along, double len, double wid, double z0, double z1, int shade, const ColourRamp &ramp)
{
	double px = -hy, py = hx;
	V3 c[4];
	for (int k = 0; k < 4; k++) {
		double l = along + ((k == 0 || k == 3) ? len / 2 : -len / 2), w = (k < 2) ? wid / 2 : -wid / 2;
		c[k] = {hx * l + px * w, hy * l + py * w, z0};
	}
	for (int k = 0; k < 4; k++) {
		const V3 &a = c[k], &b = c[(k + 1) % 4];
		double mx = (a.x + b.x) / 2 - hx * along, my = (a.y + b.y) / 2 - hy * along;
		if (mx + my <= 0) continue;
		int sh = shade + (mx > my ? 1 : -1);
		Quad(cv, a, b, {b.x, b.y, z1}, {a.x, a.y, z1}, Shade(ramp, sh));
	}
	Quad(cv, {c[0].x, c[0].y, z1}, {c[1].x, c[1].y, z1}, {c[2].x, c[2].y, z1}, {c[3].x, c[3].y, z1}, Shade(ramp, shade + 2));
}

/** What a picture of the train sprite range shows; each kind is drawn in its own way below. */
enum TrainPicture : uint8_t {
	TP_GENERIC_VAN,
	TP_STEAM,
	TP_STEAM_TANK,
	TP_DIESEL,
	TP_DIESEL_SHUNTER,
	TP_ELECTRIC,
	TP_MULTIPLE_UNIT,
	TP_MONORAIL,
	TP_MAGLEV,
	TP_COACH,
	TP_MAIL_VAN,
	TP_VAN,
	TP_TANK,
	TP_OPEN,
	TP_HOPPER,
};

struct TrainPictureInfo {
	uint32_t first; ///< first sprite of the picture (8 directions for engines, 4 for wagons)
	TrainPicture kind;
	const ColourRamp *body; ///< the body or the load
	bool loaded;            ///< an open wagon or hopper with its load showing
};

/* The engines and wagons of the engine table in the base graphics (the climates of the real world). */
const TrainPictureInfo BASE_TRAIN_PICTURES[] = {
    {2905, TP_STEAM, &RAMP_GREEN, false},
    {2913, TP_STEAM, &RAMP_RED, false},
    {2921, TP_STEAM_TANK, &RAMP_DARK_BLUE, false},
    {3041, TP_STEAM, &RAMP_DARK_GREEN, false},
    {2929, TP_DIESEL_SHUNTER, &RAMP_YELLOW, false},
    {2933, TP_MULTIPLE_UNIT, &RAMP_CREAM, false},
    {2941, TP_DIESEL, &RAMP_COMPANY, false},
    {2949, TP_DIESEL, &RAMP_COMPANY, false},
    {2957, TP_DIESEL, &RAMP_COMPANY, false},
    {3017, TP_DIESEL, &RAMP_COMPANY, false},
    {3025, TP_MAGLEV, &RAMP_GREY, false},
    {3033, TP_DIESEL, &RAMP_COMPANY, false},
    {3049, TP_ELECTRIC, &RAMP_COMPANY, false},
    {3053, TP_DIESEL, &RAMP_COMPANY, false},
    {3061, TP_MULTIPLE_UNIT, &RAMP_SKY, false},
    {3065, TP_MONORAIL, &RAMP_GREY, false},
    {2937, TP_ELECTRIC, &RAMP_COMPANY, false},
    {2973, TP_MAGLEV, &RAMP_GREY, false},
    {2965, TP_DIESEL, &RAMP_COMPANY, false},
    {2981, TP_ELECTRIC, &RAMP_COMPANY, false},
    {2985, TP_DIESEL, &RAMP_COMPANY, false},
    {3009, TP_DIESEL_SHUNTER, &RAMP_COMPANY, false},
    {3013, TP_MAGLEV, &RAMP_GREY, false},
    {2993, TP_MAGLEV, &RAMP_GREY, false},
    {3001, TP_MONORAIL, &RAMP_GREY, false},
    {2829, TP_COACH, &RAMP_CREAM, false},
    {2837, TP_MAIL_VAN, &RAMP_RED, false},
    {2833, TP_HOPPER, &RAMP_GREY, false},
    {2877, TP_HOPPER, &RAMP_GREY, true},
    {2841, TP_TANK, &RAMP_GREY, false},
    {2845, TP_VAN, &RAMP_BROWN, false},
    {2849, TP_VAN, &RAMP_LIGHT_BROWN, false},
    {2857, TP_HOPPER, &RAMP_YELLOW, false},
    {2881, TP_HOPPER, &RAMP_YELLOW, true},
    {2861, TP_OPEN, &RAMP_BROWN, false},
    {2885, TP_OPEN, &RAMP_BROWN, true},
    {2869, TP_HOPPER, &RAMP_RED, false},
    {2893, TP_HOPPER, &RAMP_RED, true},
    {2873, TP_VAN, &RAMP_LIGHT_BLUE, false},
    {2853, TP_VAN, &RAMP_GREY2, false},
    {2777, TP_TANK, &RAMP_BLUE, false},
    {2785, TP_VAN, &RAMP_DARK_GREEN, false},
    {2865, TP_HOPPER, &RAMP_ROCK, false},
    {2889, TP_HOPPER, &RAMP_ROCK, true},
    {2789, TP_TANK, &RAMP_CREAM, false},
    {2793, TP_OPEN, &RAMP_ORANGE, false},
    {2797, TP_OPEN, &RAMP_ORANGE, true},
};

/* Toyland's own pictures of the sets its engines and wagons use. */
const TrainPictureInfo TOY_TRAIN_PICTURES[] = {
    {2905, TP_STEAM, &RAMP_RED, false},
    {2913, TP_STEAM, &RAMP_BLUE, false},
    {2921, TP_STEAM_TANK, &RAMP_YELLOW, false},
    {3017, TP_DIESEL, &RAMP_PINK, false},
    {3033, TP_DIESEL, &RAMP_GREEN, false},
    {2985, TP_DIESEL, &RAMP_PURPLE, false},
    {3009, TP_DIESEL_SHUNTER, &RAMP_ORANGE, false},
    {2733, TP_TANK, &RAMP_GREEN, false},
    {2741, TP_TANK, &RAMP_BROWN, false},
    {2745, TP_VAN, &RAMP_PINK, false},
    {2761, TP_OPEN, &RAMP_GREY, false},
    {2785, TP_OPEN, &RAMP_GREY, true},
    {2753, TP_VAN, &RAMP_YELLOW, false},
    {2765, TP_OPEN, &RAMP_ORANGE, false},
    {2789, TP_OPEN, &RAMP_ORANGE, true},
    {2769, TP_OPEN, &RAMP_PURPLE, false},
    {2801, TP_OPEN, &RAMP_PURPLE, true},
    {2773, TP_HOPPER, &RAMP_PINK, false},
    {2805, TP_HOPPER, &RAMP_PINK, true},
    {2749, TP_TANK, &RAMP_SKY, false},
    {2757, TP_TANK, &RAMP_MAUVE, false},
};

/** The toyland file replaces these ranges of the train sprites; the other climates' files only 2733-2736. */
bool IsToyTrainSprite(uint32_t id)
{
	return (id >= 2733 && id <= 2736) || (id >= 2741 && id <= 2816) || (id >= 2905 && id <= 2928) || (id >= 2985 && id <= 2992) ||
	       (id >= 3009 && id <= 3012) || (id >= 3017 && id <= 3024) || (id >= 3033 && id <= 3040);
}

/** Whether the picture starting at @p first is one of the sets with eight directions. */
bool IsEightWaySet(uint32_t first)
{
	return std::find(std::begin(TRAIN_SETS_8), std::end(TRAIN_SETS_8), first) != std::end(TRAIN_SETS_8);
}

/**
 * An engine or wagon heading in @p direction; toy ones are shorter and brighter. A @p symmetric picture serves both
 * ends of the vehicle (the four-image sets), so it shows no front.
 */
Sprite MakeTrainPart(TrainPicture kind, unsigned direction, const ColourRamp &body, bool loaded, bool toy, bool symmetric)
{
	static const double HX[8] = {-1, -1, -1, 0, 1, 1, 1, 0}, HY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
	double hx = HX[direction & 7], hy = HY[direction & 7], n = std::sqrt(hx * hx + hy * hy);
	hx /= n;
	hy /= n;
	Canvas cv(-24, -28, 48, 40);
	const ColourRamp company = RAMP_COMPANY;
	const double len = toy ? 12 : 14;
	switch (kind) {
	case TP_STEAM:
	case TP_STEAM_TANK: {
		/* A dark boiler with its chimney at the front, the cab at the back in company colours. */
		BoxAt(cv, hx, hy, 0, len, 5, 1, 3, 2, RAMP_GREY);
		BoxAt(cv, hx, hy, 1.5, len - 5, 4, 3, 7, 1, body);
		BoxAt(cv, hx, hy, len / 2 - 2, 2, 2, 7, 10, 0, RAMP_GREY);
		BoxAt(cv, hx, hy, -len / 2 + 2.5, 4, 5, 3, 9, 3, company);
		if (kind == TP_STEAM_TANK) BoxAt(cv, hx, hy, 1, 6, 5.5, 3, 6, 2, body);
		break;
	}
	case TP_DIESEL:
	case TP_DIESEL_SHUNTER: {
		double l = kind == TP_DIESEL_SHUNTER ? len - 4 : len;
		BoxAt(cv, hx, hy, 0, l, 5, 1, 3, 1, RAMP_GREY);
		BoxAt(cv, hx, hy, 0, l - 1, 5, 3, kind == TP_DIESEL_SHUNTER ? 7 : 8, 3, body);
		/* The cab windows at the front, or in the middle of a box cab. */
		BoxAt(cv, hx, hy, symmetric ? 0 : l / 2 - 1.5, 2, 5.2, 6, 7.5, 4, RAMP_SKY);
		break;
	}
	case TP_ELECTRIC: {
		BoxAt(cv, hx, hy, 0, len, 5, 1, 3, 1, RAMP_GREY);
		BoxAt(cv, hx, hy, 0, len - 1, 5, 3, 8, 3, body);
		BoxAt(cv, hx, hy, len / 2 - 1.5, 1.5, 5.2, 6, 7.5, 4, RAMP_SKY);
		BoxAt(cv, hx, hy, -len / 2 + 1.5, 1.5, 5.2, 6, 7.5, 4, RAMP_SKY);
		/* The pantograph on the roof. */
		BoxAt(cv, hx, hy, 0, 5, 1, 8, 10, 0, RAMP_GREY);
		break;
	}
	case TP_MULTIPLE_UNIT: {
		BoxAt(cv, hx, hy, 0, len, 5, 1, 3, 1, RAMP_GREY);
		BoxAt(cv, hx, hy, 0, len, 5, 3, 8, 3, company);
		BoxAt(cv, hx, hy, 0, len - 1, 5.2, 5, 6.5, 4, body); // the window band
		break;
	}
	case TP_MONORAIL: {
		/* A rounded body riding high on its beam. */
		BoxAt(cv, hx, hy, 0, len, 3, 0, 3, 1, RAMP_GREY2);
		BoxAt(cv, hx, hy, 0, len, 5, 3, 8, 3, company);
		BoxAt(cv, hx, hy, 0, len - 2, 5.2, 6, 7, 6, RAMP_SKY);
		break;
	}
	case TP_MAGLEV: {
		/* Low and sleek, floating just above the guideway. */
		BoxAt(cv, hx, hy, 0, len + 2, 6, 1, 5, 3, company);
		if (!symmetric) BoxAt(cv, hx, hy, len / 2 - 1, 3, 5, 5, 6, 8, RAMP_SKY);
		BoxAt(cv, hx, hy, symmetric ? 0 : -1, len - 4, 4, 5, 6, 6, body);
		break;
	}
	case TP_COACH:
	case TP_MAIL_VAN: {
		BoxAt(cv, hx, hy, 0, len - 1, 5, 1, 3, 3, company);
		BoxAt(cv, hx, hy, 0, len - 2, 5, 3, 8, 3, body);
		if (kind == TP_COACH) BoxAt(cv, hx, hy, 0, len - 3, 5.2, 5, 6.5, 6, RAMP_SKY);
		break;
	}
	case TP_VAN:
	case TP_GENERIC_VAN: {
		BoxAt(cv, hx, hy, 0, len - 1, 5, 1, 3, 3, company);
		BoxAt(cv, hx, hy, 0, len - 2, 5, 3, 8, 3, body);
		BoxAt(cv, hx, hy, 0, len - 2, 5, 8, 8.7, 5, RAMP_GREY); // the roof
		break;
	}
	case TP_TANK: {
		BoxAt(cv, hx, hy, 0, len - 1, 5, 1, 3, 3, company);
		BoxAt(cv, hx, hy, 0, len - 2, 4, 3, 7, 3, body);
		BoxAt(cv, hx, hy, 0, len - 3, 3, 7, 8, 5, body);
		BoxAt(cv, hx, hy, 0, 2, 2, 8, 9, 2, RAMP_GREY); // the dome
		break;
	}
	case TP_OPEN:
	case TP_HOPPER: {
		BoxAt(cv, hx, hy, 0, len - 1, 5, 1, 3, 3, company);
		double top = kind == TP_HOPPER ? 8 : 6;
		BoxAt(cv, hx, hy, 0, len - 2, 5, 3, top, 2, kind == TP_HOPPER ? RAMP_GREY2 : RAMP_BROWN);
		/* Inside the walls: the dark floor, or the load heaped above them. */
		if (loaded) {
			BoxAt(cv, hx, hy, 0, len - 3, 4, top - 1, top + 1.5, 4, body);
		} else {
			BoxAt(cv, hx, hy, 0, len - 3, 4, top - 0.5, top, 0, RAMP_GREY);
		}
		break;
	}
	}
	cv.Outline(215);
	return Crop(cv);
}

const TrainPictureInfo *FindTrainPicture(const TrainPictureInfo *table, size_t count, uint32_t id, unsigned &direction)
{
	for (size_t i = 0; i < count; i++) {
		const TrainPictureInfo &p = table[i];
		uint32_t n = IsEightWaySet(p.first) ? 8 : 4;
		if (id >= p.first && id < p.first + n) {
			direction = id - p.first;
			return &p;
		}
	}
	return nullptr;
}

} // namespace

Sprite MakeTrainSprite(uint32_t id, unsigned landscape)
{
	unsigned direction = 0;
	if (landscape == 3 && IsToyTrainSprite(id)) {
		const TrainPictureInfo *p = FindTrainPicture(TOY_TRAIN_PICTURES, std::size(TOY_TRAIN_PICTURES), id, direction);
		if (p != nullptr) return MakeTrainPart(p->kind, direction, *p->body, p->loaded, true, !IsEightWaySet(p->first));
	}
	if ((landscape == 1 || landscape == 2) && id >= 2733 && id <= 2736) {
		/* The chiller vans of the two climates that carry food. */
		return MakeTrainPart(TP_VAN, id - 2733, landscape == 1 ? RAMP_LIGHT_BLUE : RAMP_CREAM, false, false, true);
	}
	const TrainPictureInfo *p = FindTrainPicture(BASE_TRAIN_PICTURES, std::size(BASE_TRAIN_PICTURES), id, direction);
	if (p != nullptr) return MakeTrainPart(p->kind, direction, *p->body, p->loaded, false, !IsEightWaySet(p->first));
	/* Pictures no model of the table shows: a plain van, or an engine where eight directions are stored. */
	VehicleShape shape;
	if (!VehicleImageOf(id, shape, direction)) return Sprite();
	return shape == VS_TRAIN ? MakeTrainPart(TP_DIESEL, direction, RAMP_COMPANY, false, false, false)
	                         : MakeTrainPart(TP_GENERIC_VAN, direction, RAMP_GREY2, false, false, true);
}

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
	if (id >= 3092 && id <= 3667) {
		shape = VS_ROAD;
		direction = (id - 3092) % 8;
		return true;
	}
	if (id >= 3669 && id <= 3700) {
		shape = VS_SHIP;
		direction = (id - 3669) % 8;
		return true;
	}
	if (id >= 3741 && id <= 3900) {
		shape = VS_AIRCRAFT;
		direction = (id - 3741) % 8;
		return true;
	}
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
	case 3905:
		return recolour(MakeVehicle(VS_AIRCRAFT, 3, 0), RAMP_RED);
	case 3906:
	case 3907: {
		/* A burnt-out wreck, smoking at first. */
		Canvas cv(-8, -6, 17, 9);
		for (int y = -4; y <= 2; y++) {
			for (int x = -7; x <= 7; x++) {
				if (std::abs(x) + std::abs(y) * 2 < 9 && Noise(uint32_t(x + 9), uint32_t(y + 9), id) % 4 != 0)
					cv.Set(x, y, Shade(RAMP_GREY, 1 + int(Noise(uint32_t(x), uint32_t(y)) % 3)));
			}
		}
		if (id == 3906) cv.FillRect(-1, -6, 1, -5, Shade(RAMP_HOT, 2));
		return cv.s;
	}
	case 3908:
	case 3909:
	case 3920: {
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
		for (int k = -2; k <= 2; k++)
			cv.Set(k * r / 3, 0, (id == 3909) == (k % 2 == 0) ? Shade(RAMP_HOT, 4) : Shade(RAMP_GREEN, 7));
		return cv.s;
	}
	case 3918:
	case 3919:
		return recolour(MakeVehicle(VS_AIRCRAFT, id == 3918 ? 5 : 1, 0), id == 3918 ? RAMP_GREY2 : RAMP_HOT);
	case 3921:
		return recolour(MakeVehicle(VS_AIRCRAFT, 7, 0), RAMP_DARK_GREEN);
	case 3922:
	case 3923: {
		/* A gunship heading south-west: a cabin with a glazed nose, a tail boom with its fin, skids below; the rotor is its own
		 * sprite. While attacking (3923) the nose dips and a muzzle flash shows. */
		const double hx = 1, hy = 0;
		Canvas cv(-24, -28, 48, 40);
		const double dip = id == 3923 ? 1 : 0;
		BoxAt(cv, hx, hy, -1, 10, 1, 0, 1, 2, RAMP_GREY); // skids
		BoxAt(cv, hx, hy, 0, 9, 5, 2, 7, 3, RAMP_DARK_GREEN);
		BoxAt(cv, hx, hy, 4, 3, 4, 3 - dip, 6 - dip, 5, RAMP_SKY);  // nose glazing
		BoxAt(cv, hx, hy, -9, 10, 1.5, 5, 6.5, 3, RAMP_DARK_GREEN); // tail boom
		BoxAt(cv, hx, hy, -13.5, 2, 1, 6, 10, 2, RAMP_DARK_GREEN);  // fin
		if (id == 3923) BoxAt(cv, hx, hy, 7, 2, 2, 2, 3, 4, RAMP_HOT);
		cv.Outline(215);
		return Crop(cv);
	}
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

namespace gfxgen {

namespace {

/** What a road vehicle set shows. */
enum RoadBody { RB_BUS, RB_VAN, RB_TANKER, RB_LORRY };

struct RoadRole {
	RoadBody body;
	unsigned cargo;
	bool loaded;
};

/** The cargo the engine models of a sprite number carry (the first model that uses it). */
unsigned CargoOfSpriteNumber(unsigned n)
{
	for (const RoadVehicleInfo &r : _orig_road_vehicle_info) {
		if (r.image_index == n) return r.cargo_type;
	}
	return 5;
}

RoadBody BodyOfCargo(unsigned cargo)
{
	switch (cargo) {
	case 0:
		return RB_BUS;
	case 2:
	case 5:
	case 10:
		return RB_VAN;
	case 3:
		return RB_TANKER;
	default:
		return RB_LORRY;
	}
}

/** The role of the set starting at @p base: the first sprite number that shows it empty, or else loaded. */
RoadRole RoleOfRoadSet(uint32_t base)
{
	for (unsigned n = 0; n < std::size(_roadveh_images); n++) {
		if (_roadveh_images[n] == base) return {BodyOfCargo(CargoOfSpriteNumber(n)), CargoOfSpriteNumber(n), false};
	}
	for (unsigned n = 0; n < std::size(_roadveh_images); n++) {
		if (_roadveh_full_adder[n] != 0 && _roadveh_images[n] + _roadveh_full_adder[n] == base) {
			return {BodyOfCargo(CargoOfSpriteNumber(n)), CargoOfSpriteNumber(n), true};
		}
	}
	return {RB_LORRY, 5, false};
}

/** The colour a load of each cargo slot shows. */
const ColourRamp &LoadRamp(unsigned cargo)
{
	static const ColourRamp *const LOADS[12] = {&RAMP_CREAM,  &RAMP_GREY,        &RAMP_CREAM, &RAMP_GREY,  &RAMP_BROWN, &RAMP_CREAM,
	                                            &RAMP_YELLOW, &RAMP_LIGHT_BROWN, &RAMP_ROCK,  &RAMP_GREY2, &RAMP_SAND,  &RAMP_PALE_GREEN};
	return *LOADS[cargo % 12];
}

void Heading(unsigned direction, double &hx, double &hy)
{
	static const double HX[8] = {-1, -1, -1, 0, 1, 1, 1, 0}, HY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
	double x = HX[direction & 7], y = HY[direction & 7], n = std::sqrt(x * x + y * y);
	hx = x / n;
	hy = y / n;
}

} // namespace

Sprite MakeRoadVehicleSprite(uint32_t id)
{
	uint32_t base = id - (id - 3092) % 8;
	unsigned direction = (id - 3092) % 8;
	RoadRole role = RoleOfRoadSet(base);
	double hx, hy;
	Heading(direction, hx, hy);
	Canvas cv(-24, -28, 48, 40);
	const ColourRamp company = {198, 8};
	switch (role.body) {
	case RB_BUS:
		/* A long company-coloured body with a band of windows and a pale roof. */
		Box(cv, hx, hy, 9, 3.4, 1, 5, 3, company);
		Box(cv, hx, hy, 8.6, 3.6, 3, 4.2, 4, RAMP_SKY);
		Box(cv, hx, hy, 9, 3.4, 5, 5.4, 5, RAMP_GREY);
		break;
	case RB_VAN:
		/* Cab at the front, a closed box behind; a loaded van carries its load on the roof rack. */
		BoxAt(cv, hx, hy, 3.25, 2.5, 3.4, 1, 4, 3, company);
		BoxAt(cv, hx, hy, -1.25, 6.5, 3.4, 1, 4.6, 4, role.cargo == 2 ? RAMP_RED : role.cargo == 10 ? RAMP_GREY2 : RAMP_CREAM);
		if (role.loaded) BoxAt(cv, hx, hy, -1.25, 4.5, 2.6, 4.6, 5.6, 3, LoadRamp(role.cargo));
		break;
	case RB_TANKER:
		BoxAt(cv, hx, hy, 3.25, 2.5, 3.4, 1, 4, 3, company);
		BoxAt(cv, hx, hy, -1.25, 6.5, 3, 2, 4.6, 1, RAMP_GREY);
		break;
	case RB_LORRY:
		/* Cab at the front and an open bed behind: empty it shows its floor, loaded a heap of the cargo. */
		BoxAt(cv, hx, hy, 3.25, 2.5, 3.4, 1, 4, 3, company);
		BoxAt(cv, hx, hy, -1.25, 6.5, 3.4, 1, 2.4, 2, RAMP_GREY2);
		if (role.loaded) BoxAt(cv, hx, hy, -1.25, 5.5, 2.8, 2.4, 4.4, 3, LoadRamp(role.cargo));
		break;
	}
	cv.Outline(215);
	return Crop(cv);
}

Sprite MakeShipSprite(uint32_t id, unsigned landscape)
{
	/* Sets by sprite number: 1 at 3669, 0 at 3677, 2 at 3685, 3 at 3693. */
	static const unsigned NUMBER_OF_SET[4] = {1, 0, 2, 3};
	unsigned set = (id - 3669) / 8, direction = (id - 3669) % 8;
	unsigned number = NUMBER_OF_SET[set % 4];
	double hx, hy;
	Heading(direction, hx, hy);
	Canvas cv(-30, -30, 60, 50);
	const ColourRamp company = {198, 8};
	if (landscape == 3 && (number == 0 || number == 2)) {
		/* Toy boats: a round tub and a big bright sail. */
		Box(cv, hx, hy, 10, 6, 0, 3, 3, number == 0 ? RAMP_YELLOW : RAMP_RED);
		BoxAt(cv, hx, hy, 0, 1, 1, 3, 12, 4, RAMP_BROWN);
		Box(cv, -hy, hx, 1, 6, 5, 12, 5, number == 0 ? RAMP_CREAM : company);
	} else {
		switch (number) {
		case 0: // passenger ferry: white decks with windows, a company-coloured funnel
			Box(cv, hx, hy, 15, 5, 0, 3, 2, RAMP_GREY);
			BoxAt(cv, hx, hy, 0.5, 10, 4, 3, 6, 5, RAMP_CREAM);
			BoxAt(cv, hx, hy, 0.5, 9.6, 4.2, 4, 5, 4, RAMP_SKY);
			BoxAt(cv, hx, hy, -1, 1.5, 1.5, 6, 9, 3, company);
			break;
		case 1: // oil tanker: a long low deck with pipes, the bridge at the stern
			Box(cv, hx, hy, 16, 5, 0, 3, 1, RAMP_RED);
			BoxAt(cv, hx, hy, 1.5, 11, 1, 3, 3.6, 2, RAMP_GREY);
			BoxAt(cv, hx, hy, -6, 3, 4, 3, 7, 3, company);
			break;
		case 2: // goods freighter: containers in rows ahead of the bridge
			Box(cv, hx, hy, 16, 5, 0, 3, 2, RAMP_DARK_BLUE);
			BoxAt(cv, hx, hy, 4, 4, 4, 3, 5.5, 3, RAMP_ORANGE);
			BoxAt(cv, hx, hy, 0, 4, 4, 3, 5.5, 3, RAMP_GREEN);
			BoxAt(cv, hx, hy, -6, 3, 4, 3, 8, 3, company);
			break;
		default: // hovercraft: a black skirt, a rounded company-coloured cabin and two fans at the back
			Box(cv, hx, hy, 13, 7, 0, 2, 1, RAMP_GREY);
			BoxAt(cv, hx, hy, 1, 8, 5, 2, 5, 4, company);
			BoxAt(cv, hx, hy, -5, 1, 5, 3, 7, 3, RAMP_GREY2);
			break;
		}
	}
	cv.Outline(215);
	return Crop(cv);
}

} // namespace gfxgen
