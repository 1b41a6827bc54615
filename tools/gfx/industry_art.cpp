/** @file industry_art.cpp Industry pictures, drawn from the looks and boxes of the industry tile table. */
#include "industry_art.h"

#include "ground.h"

#include "economy/industry_table.h"

#include <algorithm>
#include <cmath>

namespace gfxgen {

namespace {

// Draws the industry tiles, their ground, building stages and moving parts by computing them from
// simple solids. MakeIndustrySprite maps a sprite id to one of the makers; for buildings,
// MakeBuildingOf reads the tile's entry in the look table and calls the matching drawing function.
// Those functions work in tile units, x towards the lower left, y towards the lower right and z
// up, and reach the canvas through Splat and Project. There is no depth test: what is painted
// later covers what was there, so parts must be drawn from back to front. Finished canvases are
// cropped, and buildings get an outline first.
constexpr double PI = 3.14159265358979323846;
constexpr uint8_t OUTLINE = 215;

/** A canvas for a building drawn in the box (0, 0, 0)..(sx, sy, sz) from its origin. */
Canvas BoxCanvas(int sx, int sy, int sz)
{
	// The leftmost point of the box is (sx, 0, 0) at column -2 * sx, and the highest is (0, 0, sz)
	// at row -sz. The sizes leave a margin of 4 columns at the sides, 24 rows above and 6 below. A
	// box of 16, 16, 32 gives a canvas of 72 by 94 from (-36, -56).
	return Canvas(-2 * sx - 4, -sz - 24, 2 * (sx + sy) + 8, sx + sy + sz + 30);
}

/** Sets the pixel of a world point (x along SW, y along SE, z up) relative to the sprite's origin. */
void Splat(Canvas &cv, double x, double y, double z, uint8_t c)
{
	// One unit of x or y is two columns and one row; one unit of z is one row. The point (8, 8,
	// 10) lands on column 0, row 6. Rounding down, not towards zero, keeps columns left of the
	// origin as wide as those to its right.
	cv.Set((int)std::floor(2 * (y - x)), (int)std::floor(x + y - z), c);
}

// The same projection as Splat, but without rounding, for the corners of filled triangles.
void Project(double x, double y, double z, double &px, double &py)
{
	px = 2 * (y - x);
	py = x + y - z;
}

/** The three visible faces of a box: its SW side (x = x1), SE side (y = y1) and top. */
void Box(Canvas &cv, double x0, double y0, double z0, double x1, double y1, double z1, const ColourRamp &ramp, int shade,
         bool windows = false)
{
	// These corners are shared with the face lambda by reference: they are set anew before each
	// call to it, and must go round the edge of the face in order.
	double ax, ay, bx, by, cx, cy, dx, dy;
	auto face = [&](uint8_t c, bool sw) {
		auto col = [&](int x, int y) -> uint8_t {
			if (windows) {
				double along = sw ? -(x - ax) / 2.0 : (x - ax) / 2.0;
				int up = (int)std::floor((sw ? ay - along : ay + along) - y);
				// Pixels can lie on either side of corner a, so this may be negative. Adding 64, a
				// multiple of 4, keeps the remainder below non-negative without moving the
				// pattern.
				int a = (int)std::floor(along) + 64;
				if (up > 2 && up < (z1 - z0) - 2 && up % 6 >= 2 && up % 6 < 5 && a % 4 >= 1 && a % 4 < 3) return Shade(RAMP_SKY, sw ? 3 : 1);
			}
			return c;
		};
		// Two triangles along the diagonal from a to c fill the face. Corners out of order would
		// leave a notch in it.
		cv.Triangle(ax, ay, bx, by, cx, cy, col);
		cv.Triangle(ax, ay, cx, cy, dx, dy, col);
	};
	Project(x1, y0, z0, ax, ay);
	Project(x1, y1, z0, bx, by);
	Project(x1, y1, z1, cx, cy);
	Project(x1, y0, z1, dx, dy);
	// The light is fixed for boxes: the SW side is one step above the given shade, the SE side one
	// below and the top two above. With shade 4 these are 5, 3 and 6.
	face(Shade(ramp, shade + 1), true);
	Project(x0, y1, z0, ax, ay);
	Project(x1, y1, z0, bx, by);
	Project(x1, y1, z1, cx, cy);
	Project(x0, y1, z1, dx, dy);
	face(Shade(ramp, shade - 1), false);
	Project(x0, y0, z1, ax, ay);
	Project(x1, y0, z1, bx, by);
	Project(x1, y1, z1, cx, cy);
	Project(x0, y1, z1, dx, dy);
	face(Shade(ramp, shade + 2), false);
}

/** A saw-tooth roof over the box top: ridges running along x. */
void SawTooth(Canvas &cv, double x0, double y0, double x1, double y1, double z, const ColourRamp &ramp)
{
	// A quarter unit moves a point by at most half a column and a quarter row, so the surface has
	// no holes. Going up in y paints the nearer teeth over the farther ones.
	for (double y = y0; y < y1; y += 0.25) {
		// Teeth repeat every 4 units and rise with t. At 3.5 units into a tooth t is 0.875 and the
		// height 3.5, which is past 0.85 and so shows as glass.
		double t = std::fmod(y - y0, 4.0) / 4.0;
		double h = t * 4;
		uint8_t c = t > 0.85 ? Shade(RAMP_SKY, 4) : Shade(ramp, 3 + (int)(t * 3));
		for (double x = x0; x < x1; x += 0.25) Splat(cv, x, y, z + h, c);
	}
}

/** A pitched roof, ridge along x. */
void PitchedRoof(Canvas &cv, double x0, double y0, double x1, double y1, double z, double rise, const ColourRamp &ramp)
{
	// The ridge lies halfway between y0 and y1, which must differ because the slope divides by
	// half their distance. With y0 = 1, y1 = 15 and a rise of 4, the ridge is at 8, and at y = 4.5
	// the roof stands 2 above z.
	double mid = (y0 + y1) / 2;
	for (double y = y0; y <= y1; y += 0.25) {
		double h = rise * (1 - std::fabs(y - mid) / ((y1 - y0) / 2));
		uint8_t c = y > mid ? Shade(ramp, 3) : Shade(ramp, 5);
		for (double x = x0; x <= x1; x += 0.25) Splat(cv, x, y, z + h, c);
	}
	/* Gable end facing SW. */
	for (double y = y0; y <= y1; y += 0.25) {
		double h = rise * (1 - std::fabs(y - mid) / ((y1 - y0) / 2));
		// Fills the triangle under the ridge at the near end. Without it the space between the
		// wall top and the roof slopes would be open.
		for (double zz = 0; zz <= h; zz += 0.5) Splat(cv, x1, y, z + zz, Shade(ramp, 6));
	}
}

/** An upright cylinder seen from the front, lit from the left, with a flat top. */
void Cylinder(Canvas &cv, double cx, double cy, double r, double z0, double z1, const ColourRamp &ramp, int shade, bool bands = false)
{
	// Covers just the half of the wall that faces the viewer. The 0.01 keeps rounding in the
	// summed steps from dropping the right rim.
	for (double a = -PI / 4; a <= 3 * PI / 4 + 0.01; a += 0.02) {
		double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
		/* a = -45°: the left rim, 135°: the right rim; the left half is lit. */
		int lit = a < PI / 4 ? 1 : -1;
		for (double z = z0; z <= z1; z += 0.5) {
			// One unit in every eight is two shades darker, counted from the foot of the cylinder,
			// so the rings move with z0.
			bool band = bands && std::fmod(z - z0, 8.0) < 1.0;
			Splat(cv, x, y, z, Shade(ramp, shade + lit + (band ? -2 : 0)));
		}
	}
	// The lid comes after the wall because its near half covers the wall's top edge.
	for (double dx = -r; dx <= r; dx += 0.25)
		for (double dy = -r; dy <= r; dy += 0.25)
			if (dx * dx + dy * dy <= r * r) Splat(cv, cx + dx, cy + dy, z1, Shade(ramp, shade + 2));
}

/** A cone or heap: a height field over an ellipse, drawn from the back forward. */
void Heap(Canvas &cv, double cx, double cy, double rx, double ry, double z0, double h, const ColourRamp &ramp, int shade, unsigned seed)
{
	// s runs from back to front and d across, so nearer columns of the heap cover farther ones.
	// The limits rx + ry reach beyond the ellipse on all sides; points with q above 1 are skipped.
	for (double s = -rx - ry; s <= rx + ry; s += 0.25) {
		for (double d = -rx - ry; d <= rx + ry; d += 0.25) {
			double x = cx + (s - d) / 2, y = cy + (s + d) / 2;
			double u = (x - cx) / rx, v = (y - cy) / ry, q = u * u + v * v;
			if (q > 1) continue;
			double z = h * (1 - q);
			int lit = (u < v) ? 1 : -1;
			int noise = (int)(Noise((uint32_t)(x * 4), (uint32_t)(y * 4), seed) % 3) - 1;
			// Fills a whole column from the base to the surface, so steep sides show no gaps. Only
			// the topmost step gets the speckle, zero to two shades lighter.
			for (double zz = 0; zz <= z; zz += 0.5) Splat(cv, x, y, z0 + zz, Shade(ramp, shade + lit + (zz + 0.5 > z ? noise + 1 : 0)));
		}
	}
}

/** A round crown of foliage. */
void Ball(Canvas &cv, double cx, double cy, double cz, double r, const ColourRamp &ramp, int shade, unsigned seed)
{
	// Works straight in pixels, so each pixel of the crown is set once. The crown is an ellipse of
	// 2.8 r by 1.2 r about the projected centre, and the loops run to 3 r and 1.5 r to contain it.
	for (int py = (int)std::floor(cx + cy - cz - r * 1.5); py <= (int)std::ceil(cx + cy - cz + r * 1.5); py++) {
		for (int px = (int)std::floor(2 * (cy - cx) - 2 * r * 1.5); px <= (int)std::ceil(2 * (cy - cx) + 2 * r * 1.5); px++) {
			double dx = (px - 2 * (cy - cx)) / (2.0 * r * 1.4), dy = (py - (cx + cy - cz)) / (r * 1.2);
			double q = dx * dx + dy * dy;
			if (q > 1) continue;
			int lit = dx + dy < -0.2 ? 2 : dx + dy > 0.5 ? -1 : 0;
			int noise = (int)(Noise((uint32_t)px + 99, (uint32_t)py + 77, seed) % 3) - 1;
			cv.Set(px, py, Shade(ramp, shade + lit + noise));
		}
	}
}

void Line3(Canvas &cv, double x0, double y0, double z0, double x1, double y1, double z1, uint8_t c)
{
	// Takes at least four points per unit along the longest axis; a rise of 10 gives len 41 and 42
	// points. The added 1 keeps the division below from being by zero when both ends are the same
	// point.
	double len = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), std::fabs(z1 - z0)}) * 4 + 1;
	for (int i = 0; i <= (int)len; i++) {
		double t = i / len;
		Splat(cv, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, z0 + (z1 - z0) * t, c);
	}
}

/** The main colour of a look, 7 being the industry's own recoloured colour. */
const ColourRamp &WallRamp(uint8_t colour)
{
	// The order is that of the colour numbers in the look table. Masking with 7 wraps larger
	// numbers into the eight entries.
	static const ColourRamp *const ramps[8] = {&RAMP_GREY, &RAMP_RED, &RAMP_CREAM, &RAMP_LIGHT_BLUE,
	                                           &RAMP_LIGHT_BROWN, &RAMP_DARK_GREEN, &RAMP_YELLOW, &RAMP_COMPANY};
	return *ramps[colour & 7];
}

/** The colour of loose material by the look's colour: coal, copper, scrap, gold, gems, iron ore, sweets, caramel. */
const ColourRamp &HeapRamp(uint8_t colour, int &shade)
{
	static const ColourRamp *const ramps[8] = {&RAMP_GREY, &RAMP_ORANGE, &RAMP_GREY2, &RAMP_YELLOW,
	                                           &RAMP_SKY, &RAMP_BROWN, &RAMP_PINK, &RAMP_LIGHT_BROWN};
	static const int shades[8] = {2, 3, 4, 4, 4, 2, 4, 3};
	// Ramp and base shade belong together by index, so both arrays must be changed in step. The
	// shade is returned through the reference for the caller to hand to Heap.
	shade = shades[colour & 7];
	return *ramps[colour & 7];
}

const ColourRamp &FoliageRamp(uint8_t colour)
{
	// Unlike the other two lookups this one clamps: a colour above 4 uses the last ramp. Trees
	// also tests colours 1 and 4 to add fruit, so the order matters there as well.
	static const ColourRamp *const ramps[5] = {&RAMP_FOREST, &RAMP_GRASS, &RAMP_DARK_GREEN, &RAMP_PINK, &RAMP_MAUVE};
	return *ramps[std::min<uint8_t>(colour, 4)];
}

// The steel stops at h - 6 and the wheel, centred at h - 4 with radius 3.5, stands above it. The
// braces are drawn on the two sides that face the viewer. The frame affects the wheel's spokes
// alone.
void Headframe(Canvas &cv, int s, int h, unsigned frame, bool toy)
{
	uint8_t steel = Shade(toy ? RAMP_PINK : RAMP_RED, 3);
	double a = s * 0.15, b = s * 0.85;
	/* Four legs leaning in to the wheel house. */
	Line3(cv, a, a, 0, s / 2.0 - 1, s / 2.0 - 1, h - 6, steel);
	Line3(cv, b, a, 0, s / 2.0 + 1, s / 2.0 - 1, h - 6, steel);
	Line3(cv, a, b, 0, s / 2.0 - 1, s / 2.0 + 1, h - 6, steel);
	Line3(cv, b, b, 0, s / 2.0 + 1, s / 2.0 + 1, h - 6, steel);
	for (double z = 6; z < h - 6; z += 8) {
		double k = z / h;
		double lo = a + (s / 2.0 - 1 - a) * k, hi = b - (b - s / 2.0 - 1) * k;
		Line3(cv, hi, lo, z, hi, hi, z, steel);
		Line3(cv, lo, hi, z, hi, hi, z, steel);
	}
	/* The winding wheel: a ring with spokes, turned by the frame. */
	double cx = s / 2.0, cy = s / 2.0, cz = h - 4;
	uint8_t wheel = Shade(RAMP_GREY, 12);
	// The ring lies in the plane of constant x, so it faces the lower left. The four spokes are
	// full diameters 45 degrees apart and a frame turns them by 22.5, so the pattern repeats every
	// second frame.
	for (double t = 0; t < 2 * PI; t += 0.05) Splat(cv, cx, cy + 3.5 * std::cos(t), cz + 3.5 * std::sin(t), wheel);
	for (unsigned k = 0; k < 4; k++) {
		double t = k * PI / 4 + frame * PI / 8;
		Line3(cv, cx, cy - 3.5 * std::cos(t), cz - 3.5 * std::sin(t), cx, cy + 3.5 * std::cos(t), cz + 3.5 * std::sin(t), wheel);
	}
	/* A small winding house at the foot. */
	Box(cv, b - 2, a, 0, b + 1, a + 4, 6, RAMP_RED, 3);
}

void Pump(Canvas &cv, int s, int h, unsigned frame)
{
	double c = s / 2.0;
	uint8_t frame_c = Shade(RAMP_GREY, 4);
	Box(cv, c - 3, c - 1, 0, c + 3, c + 1, 2, RAMP_GREY, 6);
	Line3(cv, c - 2, c, 2, c, c, h - 8, frame_c);
	Line3(cv, c + 2, c, 2, c, c, h - 8, frame_c);
	/* The beam nods about the top of the frame. */
	double tilt = std::sin(frame * PI / 2) * 3;
	uint8_t beam = Shade(RAMP_YELLOW, 5);
	// Several parallel lines give the beam its thickness. tilt is 0, 3, 0 and -3 over frames 0 to
	// 3 and is added at one end and taken off at the other, so the beam turns about the top of the
	// frame.
	for (double d = -0.6; d <= 0.6; d += 0.3) Line3(cv, c, c - 6, h - 8 + tilt + d, c, c + 6, h - 8 - tilt + d, beam);
	Box(cv, c - 1, c - 7, h - 11 + tilt, c + 1, c - 5, h - 7 + tilt, RAMP_GREY, 3);
	// The foot of the rod stays at z = 2 and its upper end follows the tilt, so it lengthens and
	// shortens with the beam.
	Line3(cv, c, c - 6, 2, c, c - 6, h - 10 + tilt, Shade(RAMP_GREY, 10));
}

void Trees(Canvas &cv, int s, int h, uint8_t colour, unsigned seed, bool felled)
{
	// Positions are given for a tile of 16 units and scaled by s / 16, so a smaller box keeps the
	// same layout.
	static const double spots[7][2] = {{3, 3}, {9, 4}, {13, 9}, {4, 10}, {10, 12}, {7, 7}, {13, 14}};
	const ColourRamp &leaves = FoliageRamp(colour);
	for (const auto &p : spots) {
		double x = p[0] * s / 16.0, y = p[1] * s / 16.0;
		// Size and details of a tree follow from its place and the seed, which is the tile
		// graphics number. The same tile is thus drawn alike each time while other tiles differ.
		uint32_t r = Noise((uint32_t)(x * 10), (uint32_t)(y * 10), seed);
		if (felled) {
			/* A stump, and a log lying beside it. */
			Box(cv, x - 0.7, y - 0.7, 0, x + 0.7, y + 0.7, 2, RAMP_BROWN, 4);
			if (r & 1) Box(cv, x + 1, y - 3, 0, x + 2, y + 2, 1, RAMP_LIGHT_BROWN, 4);
			continue;
		}
		// Between 70 and 99 percent of h. The trunk goes up to half of this and the crown is
		// centred at 65 percent, so the crown hides the trunk's end.
		double th = h * (0.7 + (r % 30) / 100.0);
		Line3(cv, x, y, 0, x, y, th * 0.5, Shade(RAMP_BROWN, 3));
		Ball(cv, x, y, th * 0.65, 2.4 + (r % 3) * 0.3, leaves, 3, seed + (uint32_t)(x * 7));
		if (colour == 1 || colour == 4) {
			/* Fruit or berries among the leaves. */
			uint8_t fruit = colour == 1 ? Shade(RAMP_RED, 5) : Shade(RAMP_PURPLE, 6);
			for (int k = 0; k < 4; k++) Splat(cv, x + (k - 1.5), y + (k % 2 ? 1 : -1), th * 0.65 + (k % 3) - 1, fruit);
		}
	}
}

// Layers are two units thick and are added while their base is below h: a height of 6 gives three
// layers, at 0, 2 and 4.
void Logs(Canvas &cv, int s, uint8_t colour, int h)
{
	const ColourRamp &wood = colour == 2 ? RAMP_CREAM : RAMP_LIGHT_BROWN;
	for (int layer = 0; layer * 2 < h; layer++) {
		for (int k = 0; k < 3; k++) {
			// Three logs share s - 4 units, with a gap of one between them. Odd layers shift by
			// one, so the logs do not stand exactly above each other. With s = 16 the lowest begin
			// at 2, 6 and 10.
			double y = 2 + k * (s - 4) / 3.0 + (layer % 2);
			Box(cv, 1, y, layer * 2, s - 1, y + (s - 4) / 3.0 - 1, layer * 2 + 2, wood, 3 + (k + layer) % 2);
		}
	}
}

// The platform covers the leg tops, so it is painted after them. Its surface is at h - 4, which
// Helideck relies on for its markings; the top four units are for the cabin that colour 1 adds.
void Deck(Canvas &cv, int s, int h, uint8_t colour)
{
	/* Legs standing in the sea, a deck and what stands on it. */
	for (double x : {2.0, s - 3.0})
		for (double y : {2.0, s - 3.0}) Box(cv, x, y, 0, x + 1.5, y + 1.5, h - 6, RAMP_GREY, 5);
	Box(cv, 0, 0, h - 6, s, s, h - 4, RAMP_GREY, 7);
	if (colour == 1) Box(cv, 3, 3, h - 4, s - 3, s - 3, h, RAMP_RED, 3, true);
}

void Derrick(Canvas &cv, int s, int h)
{
	Box(cv, 0, 0, 16, s, s, 18, RAMP_GREY, 7);
	for (double x : {1.0, s - 2.0})
		for (double y : {1.0, s - 2.0}) Box(cv, x, y, 0, x + 1.5, y + 1.5, 16, RAMP_GREY, 5);
	uint8_t steel = Shade(RAMP_RED, 4);
	double c = s / 2.0;
	Line3(cv, 3, 3, 18, c, c, h, steel);
	Line3(cv, s - 3, 3, 18, c, c, h, steel);
	Line3(cv, 3, s - 3, 18, c, c, h, steel);
	Line3(cv, s - 3, s - 3, 18, c, c, h, steel);
	for (double z = 24; z < h - 4; z += 7) {
		// The share of the way from the platform at 18 to the tip at h, used to bring the braces
		// in with the legs. For s = 16 and h = 42, z = 24 gives k = 0.25 and braces between 4.25
		// and 11.75.
		double k = (z - 18) / (h - 18);
		double lo = 3 + (c - 3) * k, hi = s - 3 - (s - 3 - c) * k;
		Line3(cv, hi, lo, z, hi, hi, z, steel);
		Line3(cv, lo, hi, z, hi, hi, z, steel);
	}
}

void Crane(Canvas &cv, int s, int h)
{
	Deck(cv, s, 20, 0);
	Box(cv, 3, 3, 20, 6, 6, h - 4, RAMP_YELLOW, 4);
	// The arm reaches two units past the box edge and sinks by four on the way. The next line
	// hangs the rope one unit short of its end.
	for (double d = 0; d < 1; d += 0.5) Line3(cv, 4.5, 4.5, h - 4 + d, 4.5, s + 2, h - 8 + d, Shade(RAMP_YELLOW, 6));
	Line3(cv, 4.5, s + 1, h - 8, 4.5, s + 1, h - 16, Shade(RAMP_GREY, 2));
}

void Helideck(Canvas &cv, int s, int h)
{
	// Colour 0 keeps the deck free of a cabin. The ring and letter that follow are painted at h -
	// 4, exactly on the platform's surface.
	Deck(cv, s, h, 0);
	double c = s / 2.0;
	for (double a = 0; a < 2 * PI; a += 0.03) Splat(cv, c + 5 * std::cos(a), c + 5 * std::sin(a), h - 4, Shade(RAMP_YELLOW, 6));
	Line3(cv, c - 2, c - 2, h - 4, c + 2, c - 2, h - 4, 15);
	Line3(cv, c - 2, c + 2, h - 4, c + 2, c + 2, h - 4, 15);
	Line3(cv, c, c - 2, h - 4, c, c + 2, h - 4, 15);
}

void Chimney(Canvas &cv, int s, int h, uint8_t colour)
{
	double c = s / 2.0;
	Box(cv, 0, 0, 0, s, s, 4, RAMP_GREY, 6);
	Cylinder(cv, c, c, s * 0.3, 4, h, colour == 1 ? RAMP_RED : RAMP_GREY, 4, true);
	// A second cylinder of the same radius repaints the last two units in a darker shade as the
	// rim.
	Cylinder(cv, c, c, s * 0.3, h - 2, h, RAMP_GREY, 2);
}

void Cooling(Canvas &cv, int s, int h)
{
	double c = s / 2.0;
	for (double z = 0; z <= h; z += 0.5) {
		double t = z / h;
		// The foot has radius 0.45 s, the waist is narrowest at about 56 percent of the height,
		// and the top opens again. For s = 16 that is 7.2, about 4.7 and about 6.4.
		double r = s * 0.45 * (1 - 0.35 * std::sin(t * PI * 0.9));
		for (double a = -PI / 4; a <= 3 * PI / 4 + 0.01; a += 0.03) {
			int lit = a < PI / 4 ? 1 : -1;
			Splat(cv, c + r * std::cos(a), c + r * std::sin(a), z, Shade(RAMP_GREY, 9 + lit));
		}
	}
	// The wall formula at t = 1, so that the rim fits the wall's upper edge. A change to the
	// profile has to be made in both places.
	double r = s * 0.45 * (1 - 0.35 * std::sin(PI * 0.9));
	for (double a = 0; a < 2 * PI; a += 0.03) Splat(cv, c + r * std::cos(a), c + r * std::sin(a), h, Shade(RAMP_GREY, 5));
}

void Furnace(Canvas &cv, int s, int h)
{
	double c = s / 2.0;
	Box(cv, 0, 0, 0, s, s, 10, RAMP_BROWN, 3);
	Cylinder(cv, c, c, s * 0.35, 10, h - 10, RAMP_GREY, 3, true);
	Cylinder(cv, c, c, s * 0.2, h - 10, h, RAMP_GREY, 2);
	// The pipe starts inside the upper stack and slopes to the near edge, so it has to follow the
	// cylinders to lie in front of them.
	Line3(cv, c, c, h - 6, s, 1, 14, Shade(RAMP_GREY, 5));
	/* The glow of the tap hole. */
	for (double z = 3; z < 7; z += 0.5) Splat(cv, s, c, z, Shade(RAMP_ORANGE, 5));
}

void WaterTower(Canvas &cv, int s, int h)
{
	double c = s / 2.0;
	for (double x : {2.0, s - 2.0})
		for (double y : {2.0, s - 2.0}) Line3(cv, x, y, 0, c + (x - c) * 0.6, c + (y - c) * 0.6, h - 14, Shade(RAMP_GREY, 5));
	Cylinder(cv, c, c, s * 0.45, h - 14, h - 2, RAMP_LIGHT_BLUE, 4);
	// The cap ends at h + 1, above the stated height of the look. MakeBuildingOf allows 12 extra
	// units of canvas for such parts.
	Heap(cv, c, c, s * 0.45, s * 0.45, h - 2, 3, RAMP_GREY, 6, 3);
}

void Transformer(Canvas &cv, int s, int h)
{
	Box(cv, 0, 0, 0, s, s, 1, RAMP_GREY, 8);
	for (double y : {3.0, 8.0}) Box(cv, 3, y, 1, 7, y + 3, 8, RAMP_GREY, 4);
	uint8_t wire = Shade(RAMP_GREY, 2);
	Line3(cv, 10, 2, 0, 10, 2, h, wire);
	Line3(cv, 10, s - 2, 0, 10, s - 2, h, wire);
	Line3(cv, 10, 2, h - 2, 10, s - 2, h - 2, wire);
	// This wire and the next start at z = 8, the top of the two transformer boxes, and join the
	// mast line at h - 2.
	Line3(cv, 5, 4, 8, 10, 4, h - 2, wire);
	Line3(cv, 5, 9, 8, 10, 9, h - 2, wire);
}

void Flare(Canvas &cv, int s, int h)
{
	double c = s / 2.0;
	Box(cv, c - 1, c - 1, 0, c + 1, c + 1, h - 6, RAMP_GREY, 4);
	// The flame is a narrow heap set on top of the stack, taking up the last six units of the
	// height.
	Heap(cv, c, c, 1.5, 1.5, h - 6, 6, RAMP_HOT, 2, 7);
}

void Fountain(Canvas &cv, int s, uint8_t colour)
{
	static const ColourRamp *const liquids[5] = {&RAMP_GREEN, &RAMP_PURPLE, &RAMP_SKY, &RAMP_PINK, &RAMP_ORANGE};
	const ColourRamp &liquid = *liquids[std::min<uint8_t>(colour, 4)];
	Box(cv, 1, 1, 0, s - 1, s - 1, 3, RAMP_GREY, 8);
	for (double x = 2; x < s - 2; x += 0.25)
		for (double y = 2; y < s - 2; y += 0.25) Splat(cv, x, y, 3, Shade(liquid, 4 + ((int)(x + y) % 3 == 0)));
	double c = s / 2.0;
	// Sixteen jets leave the centre. Each rises from the basin at 3 to 11 halfway out and returns
	// to 3 at a distance of 4.
	for (double a = 0; a < 2 * PI; a += 0.4) {
		for (double t = 0; t < 1; t += 0.05) {
			double r = t * 4, z = 3 + 8 * std::sin(t * PI);
			Splat(cv, c + r * std::cos(a), c + r * std::sin(a), z, Shade(liquid, 6));
		}
	}
}

void Machine(Canvas &cv, int s, int h, uint8_t colour)
{
	Box(cv, 2, 2, 0, s - 2, s - 2, h * 0.5, colour == 0 ? RAMP_MAUVE : RAMP_GREEN, 3);
	double c = s / 2.0;
	for (double z = h * 0.5; z < h; z += 0.5) {
		// The hopper widens from radius 1.5 at half height to 4.5 at the top. As with Cylinder,
		// only the front half of the wall is drawn.
		double r = 1.5 + (z - h * 0.5) / (h * 0.5) * 3;
		for (double a = -PI / 4; a <= 3 * PI / 4; a += 0.05) Splat(cv, c + r * std::cos(a), c + r * std::sin(a), z, Shade(RAMP_YELLOW, 4 + (a < PI / 4)));
	}
}

void Shop(Canvas &cv, int s, int h, uint8_t colour)
{
	static const ColourRamp *const ramps[4] = {&RAMP_PINK, &RAMP_LIGHT_BLUE, &RAMP_YELLOW, &RAMP_GREEN};
	const ColourRamp &walls = *ramps[colour & 3];
	// The walls end six units below h and the roof fills these six, so the ridge comes out at h.
	Box(cv, 1, 1, 0, s - 1, s - 1, h - 6, walls, 4, true);
	PitchedRoof(cv, 1, 1, s - 1, s - 1, h - 6, 6, RAMP_RED);
	/* A striped awning over the shop window. */
	for (double y = 2; y < s - 2; y += 0.25)
		for (double z = 4; z < 6; z += 0.5) Splat(cv, s - 0.5, y, z, ((int)y % 2) ? 15 : Shade(RAMP_RED, 5));
}

void Bank(Canvas &cv, int s, int h, uint8_t colour)
{
	const ColourRamp &stone = colour == 0 ? RAMP_CREAM : RAMP_SAND;
	Box(cv, 1, 1, 0, s - 1, s - 1, 2, stone, 3);
	Box(cv, 2, 2, 2, s - 3, s - 1, h - 5, stone, 4, true);
	// The columns stand one unit in front of the wall drawn just before, one unit wide in every
	// three.
	for (double y = 3; y < s - 1; y += 3) Box(cv, s - 2, y, 2, s - 1, y + 1, h - 5, stone, 6);
	PitchedRoof(cv, 1, 1, s - 1, s - 1, h - 5, 5, stone);
}

void Farmhouse(Canvas &cv, int s, int h)
{
	Box(cv, 2, 2, 0, s - 2, s - 2, h - 8, RAMP_CREAM, 4, true);
	PitchedRoof(cv, 2, 2, s - 2, s - 2, h - 8, 8, RAMP_RED);
}

void Barn(Canvas &cv, int s, int h, uint8_t colour)
{
	// The roof takes eight units, and the door painted afterwards stops at h - 12, four units
	// below the eaves.
	Box(cv, 1, 1, 0, s - 1, s - 1, h - 8, colour == 0 ? RAMP_RED : RAMP_LIGHT_BROWN, 3);
	PitchedRoof(cv, 1, 1, s - 1, s - 1, h - 8, 8, RAMP_GREY);
	/* The big door. */
	for (double y = s / 2.0 - 2; y < s / 2.0 + 2; y += 0.25)
		for (double z = 0; z < h - 12; z += 0.5) Splat(cv, s - 1, y, z, Shade(RAMP_BROWN, 2));
}

void Hay(Canvas &cv, int s)
{
	// The heaps are listed from back to front by x + y, so a nearer one may overlap those behind
	// it.
	Heap(cv, s * 0.3, s * 0.3, 2.5, 2.5, 0, 6, RAMP_YELLOW, 4, 11);
	Heap(cv, s * 0.7, s * 0.4, 2.5, 2.5, 0, 6, RAMP_YELLOW, 3, 12);
	Heap(cv, s * 0.45, s * 0.75, 2.5, 2.5, 0, 7, RAMP_YELLOW, 4, 13);
}

void Silo(Canvas &cv, int s, int h, uint8_t colour)
{
	double c = s / 2.0;
	Cylinder(cv, c, c, s * 0.42, 0, h - 4, colour == 0 ? RAMP_LIGHT_BLUE : colour == 1 ? RAMP_GREY : RAMP_CREAM, 4, true);
	// The cap has the radius of the wall below it; changing one without the other leaves a step.
	Heap(cv, c, c, s * 0.42, s * 0.42, h - 4, 4, RAMP_GREY, 6, 5);
}

void Tank(Canvas &cv, int s, int h, uint8_t colour, bool pair)
{
	const ColourRamp &ramp = colour == 1 ? RAMP_CREAM : colour == 2 ? RAMP_GREY2 : colour == 3 ? RAMP_LIGHT_BLUE : RAMP_GREY;
	if (pair) {
		// The tank nearer the back comes first, so the second can cover part of it.
		Cylinder(cv, s * 0.3, s * 0.3, s * 0.24, 0, h, ramp, 8);
		Cylinder(cv, s * 0.7, s * 0.7, s * 0.24, 0, h, ramp, 8);
	} else {
		Cylinder(cv, s / 2.0, s / 2.0, s * 0.45, 0, h, ramp, 8, true);
	}
}

void Tower(Canvas &cv, int s, int h)
{
	double c = s / 2.0;
	Box(cv, 0, 0, 0, s, s, 3, RAMP_GREY, 6);
	Cylinder(cv, c, c, s * 0.28, 3, h, RAMP_GREY, 9, true);
	/* A catwalk ladder up its side. */
	Line3(cv, c + s * 0.3, c, 3, c + s * 0.3, c, h, Shade(RAMP_YELLOW, 5));
}

void Pipes(Canvas &cv, int s, int h, uint8_t colour)
{
	const ColourRamp &ramp = colour == 1 ? RAMP_YELLOW : colour == 4 ? RAMP_PINK : RAMP_GREY;
	for (double x : {2.0, s - 3.0}) Box(cv, x, 1, 0, x + 1, 2, h, RAMP_GREY, 4);
	for (double x : {2.0, s - 3.0}) Box(cv, x, s - 2, 0, x + 1, s - 1, h, RAMP_GREY, 4);
	for (int k = 0; k < 3; k++) {
		double z = h - 2 - k * 3;
		for (double x = 1; x < s - 1; x += 0.25)
			for (double a = 0; a < 2 * PI; a += 0.5) Splat(cv, x, 4 + k * 4 + std::cos(a), z + std::sin(a), Shade(ramp, 4 + (std::sin(a) > 0)));
	}
}

void Works(Canvas &cv, int s, int h, uint8_t colour, IndustryBox box)
{
	const ColourRamp &walls = WallRamp(colour);
	// Buildings that fill the tile have blank walls here; the smaller boxes get windows.
	Box(cv, 1, 1, 0, s - 1, s - 1, h - 4, walls, 4, box != IB_FULL);
	PitchedRoof(cv, 1, 1, s - 1, s - 1, h - 4, 4, RAMP_GREY);
}

void Office(Canvas &cv, int s, int h, uint8_t colour)
{
	const ColourRamp &walls = WallRamp(colour);
	Box(cv, 1, 1, 0, s - 1, s - 1, h, walls, 4, true);
	Box(cv, 3, 3, h, 6, 6, h + 2, RAMP_GREY, 5);
}

void Hall(Canvas &cv, int s, int h, uint8_t colour)
{
	const ColourRamp &walls = WallRamp(colour);
	Box(cv, 0, 0, 0, s, s, h - 4, walls, 4, true);
	SawTooth(cv, 0, 0, s, s, h - 4, RAMP_GREY);
}

/** A complete building of one tile graphics, in its box. */
Sprite MakeBuildingOf(unsigned gfx, unsigned frame)
{
	// The number is not checked here, so callers must pass one that the table has. frame reaches
	// Headframe and Pump only; the other looks are the same in every frame.
	const IndustryGfxLook &l = _industry_gfx_looks[gfx];
	static const int sizes[3] = {16, 14, 10};
	// The box value is used directly as an index, so a new box size needs an entry here in the
	// same order as the enumeration.
	const int s = sizes[l.box];
	const int h = l.height;
	Canvas cv = BoxCanvas(s, s, h + 12);
	// A look without a case draws nothing, and the empty canvas goes on to the outline and crop.
	switch (l.look) {
	case IL_HEADFRAME: Headframe(cv, s, h, frame, l.ground == IG_TOY); break;
	case IL_WORKS: Works(cv, s, h, l.colour, l.box); break;
	case IL_HALL: Hall(cv, s, h, l.colour); break;
	case IL_CHIMNEY: Chimney(cv, s, h, l.colour); break;
	case IL_HEAP: {
		int shade;
		const ColourRamp &r = HeapRamp(l.colour, shade);
		// The tile number is the seed of the speckle, so heaps of the same material on different
		// tiles are not identical.
		Heap(cv, s / 2.0, s / 2.0, s / 2.0 - 0.5, s / 2.0 - 0.5, 0, h, r, shade, gfx);
		if (gfx == 136) Box(cv, s / 2.0, 3, 0, s / 2.0 + 2, s - 3, 2, RAMP_PINK, 2);
		break;
	}
	case IL_TANK: Tank(cv, s, h, l.colour, l.box == IB_FULL); break;
	case IL_TOWER: Tower(cv, s, h); break;
	case IL_PIPES: Pipes(cv, s, h, l.colour); break;
	case IL_OFFICE: Office(cv, s, h, l.colour); break;
	case IL_TREES: Trees(cv, s, h, l.colour, gfx, false); break;
	case IL_STUMPS: Trees(cv, s, h, l.colour, gfx, true); break;
	case IL_LOGS: Logs(cv, s, l.colour, h); break;
	case IL_DECK: Deck(cv, s, h, l.colour); break;
	case IL_DERRICK: Derrick(cv, s, h); break;
	case IL_PUMP: Pump(cv, s, h, frame); break;
	case IL_SILO: Silo(cv, s, h, l.colour); break;
	case IL_BARN: Barn(cv, s, h, l.colour); break;
	case IL_FARMHOUSE: Farmhouse(cv, s, h); break;
	case IL_HAY: Hay(cv, s); break;
	case IL_FURNACE: Furnace(cv, s, h); break;
	case IL_BANK: Bank(cv, s, h, l.colour); break;
	case IL_FLARE: Flare(cv, s, h); break;
	case IL_TRANSFORMER: Transformer(cv, s, h); break;
	case IL_COOLING: Cooling(cv, s, h); break;
	case IL_WATER_TOWER: WaterTower(cv, s, h); break;
	case IL_SHOP: Shop(cv, s, h, l.colour); break;
	case IL_FOUNTAIN: Fountain(cv, s, l.colour); break;
	case IL_MACHINE: Machine(cv, s, h, l.colour); break;
	case IL_CRANE: Crane(cv, s, h); break;
	case IL_HELIDECK: Helideck(cv, s, h); break;
	}
	// The outline is added once the building is complete, so it follows the outer shape and not
	// the separate parts.
	cv.Outline(OUTLINE);
	return Crop(cv);
}

/** The flat ground kinds the industries draw themselves. */
Sprite MakeIndustryGround(unsigned kind)
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [kind](const SurfacePixel &sp) -> uint8_t {
		int n = (int)(Noise((uint32_t)sp.x + 40, (uint32_t)sp.y + 40, kind) % 3) - 1;
		switch (kind) {
		case IG_CONCRETE: {
			bool joint = std::fmod(sp.u * 4, 1.0) < 0.05 || std::fmod(sp.v * 4, 1.0) < 0.05;
			return Lit(RAMP_GREY, joint ? 6 : 8, sp.light, joint ? 0 : n / 2);
		}
		case IG_DIRT: return Lit(RAMP_EARTH, 4, sp.light, n);
		// Where the noise value divides by 5, the pixel becomes dry grass in place of bare earth.
		// This noise has its own fixed seed, apart from the one behind n.
		case IG_YARD: return (Noise((uint32_t)sp.x, (uint32_t)sp.y, 9) % 5 == 0) ? Lit(RAMP_GRASS_DRY, 4, sp.light, 0) : Lit(RAMP_LIGHT_BROWN, 4, sp.light, n);
		case IG_TOY: {
			// Squares of a quarter in u and v alternate: u = 0.3 and v = 0.6 give 1 + 2, which is
			// odd, so the pixel is cream.
			bool check = ((int)(sp.u * 4) + (int)(sp.v * 4)) % 2 == 0;
			return Lit(check ? RAMP_PINK : RAMP_CREAM, 4, sp.light, 0);
		}
		default: return Lit(RAMP_GRASS, 4, sp.light, n);
		}
	});
	return Crop(cv);
}

/** Construction: pegs and a trench marked out on the site. */
Sprite MakeStakes()
{
	Canvas cv = BoxCanvas(16, 16, 4);
	for (double t = 2; t <= 14; t += 0.25) {
		Splat(cv, t, 2, 0, Shade(RAMP_EARTH, 1));
		Splat(cv, t, 14, 0, Shade(RAMP_EARTH, 1));
		Splat(cv, 2, t, 0, Shade(RAMP_EARTH, 1));
		Splat(cv, 14, t, 0, Shade(RAMP_EARTH, 1));
	}
	for (double x : {2.0, 8.0, 14.0})
		for (double y : {2.0, 8.0, 14.0})
			if (x != 8.0 || y != 8.0) Line3(cv, x, y, 0, x, y, 3, Shade(RAMP_LIGHT_BROWN, 6));
	return Crop(cv);
}

/** Construction: a scaffold of poles and planks around a rising shell. */
Sprite MakeScaffold(int h)
{
	Canvas cv = BoxCanvas(14, 14, h + 4);
	// The shell is inset by two units from the poles and ends two below their tops, so the
	// scaffold stands out around it.
	Box(cv, 3, 3, 0, 11, 11, h - 2, RAMP_GREY, 6);
	uint8_t pole = Shade(RAMP_LIGHT_BROWN, 4), plank = Shade(RAMP_BROWN, 5);
	for (double x : {1.0, 7.0, 13.0})
		for (double y : {1.0, 7.0, 13.0})
			if (x == 13.0 || y == 13.0 || (x == 1.0 && y == 1.0)) Line3(cv, x, y, 0, x, y, h, pole);
	// Planks lie every four units up to and including h: two levels for the first stage of height
	// 8, four for the second of height 16.
	for (double z = 4; z <= h; z += 4) {
		Line3(cv, 13, 1, z, 13, 13, z, plank);
		Line3(cv, 1, 13, z, 13, 13, z, plank);
	}
	cv.Outline(OUTLINE);
	return Crop(cv);
}

/** Sparks of the transformer, around the top of its box. */
Sprite MakeSparks(unsigned frame)
{
	Canvas cv(-32, -64, 64, 96);
	for (unsigned k = 0; k < 5; k++) {
		// The spark number and the frame both enter the noise, so the sparks jump to new places
		// between frames.
		uint32_t r = Noise(k, frame, 31);
		int x0 = (int)(r % 20) - 10, y0 = -20 + (int)((r >> 8) % 10);
		for (int i = 0; i < 4; i++) cv.Set(x0 + i, y0 + ((i + k) % 2), i == 1 ? 15 : Shade(RAMP_LIGHT_BLUE, 7));
	}
	return Crop(cv);
}

/** A toy riding the factory belt: a ball, a block, a little car. */
Sprite MakeToy(unsigned kind)
{
	Canvas cv(-32, -64, 64, 96);
	switch (kind) {
	case 0: Ball(cv, 7, 7, 19, 1.2, RAMP_RED, 4, 1); break;
	case 1: Box(cv, 6, 6, 16, 8, 8, 18, RAMP_BLUE, 4); break;
	default: Box(cv, 6, 5, 16, 8, 9, 18, RAMP_YELLOW, 4); break;
	}
	return Crop(cv);
}

/** The foam machine's arm, dipping into its basin. */
Sprite MakeDipArm(unsigned frame)
{
	Canvas cv(-32, -64, 64, 96);
	// Gives 22, 16, 22 and 28 for frames 0 to 3. The ring at the arm's end uses the same z and
	// stays attached.
	double z = 22 - std::sin(frame * PI / 2) * 6;
	uint8_t arm = Shade(RAMP_GREY, 3);
	Line3(cv, 7, 7, 24, 7, 13, z, arm);
	for (double a = 0; a < 2 * PI; a += 0.2) Splat(cv, 7 + 1.5 * std::cos(a), 13 + 1.5 * std::sin(a), z, Shade(RAMP_SKY, 6));
	return Crop(cv);
}

/** The caramel digger's bucket. */
Sprite MakeDigger(unsigned frame)
{
	Canvas cv(-32, -64, 64, 96);
	Box(cv, 6, 6, 10 + frame, 9, 9, 12 + frame, RAMP_YELLOW, 4);
	// The end at the bucket rises by one unit per frame with it, while the other end stays fixed
	// at z = 16.
	Line3(cv, 7, 7, 12 + frame, 7, 3, 16, Shade(RAMP_GREY, 3));
	return Crop(cv);
}

/** The syrup spring's lift cage. */
Sprite MakeLiftCage()
{
	Canvas cv(-32, -64, 64, 96);
	Box(cv, 4, 4, 28, 6, 6, 32, RAMP_ORANGE, 3);
	return Crop(cv);
}

} // namespace

// Tests single ids and ranges in turn and returns at the first match. The makers receive an index
// counted from the start of their range, not the sprite id.
Sprite MakeIndustrySprite(uint32_t id)
{
	if (id == SPR_INDUSTRY_STAKES) return MakeStakes();
	if (id == SPR_INDUSTRY_SCAFFOLD_1) return MakeScaffold(8);
	if (id == SPR_INDUSTRY_SCAFFOLD_2) return MakeScaffold(16);
	if (id >= SPR_INDUSTRY_GROUND && id < SPR_INDUSTRY_BUILDING) return MakeIndustryGround(id - SPR_INDUSTRY_GROUND);
	// The resting picture of a building is frame 0. The count 175 bounds the index into the look
	// table and must not exceed its length.
	if (id >= SPR_INDUSTRY_BUILDING && id < SPR_INDUSTRY_BUILDING + 175) return MakeBuildingOf(id - SPR_INDUSTRY_BUILDING, 0);
	for (const IndustryAnimFrames &a : _industry_anim_frames) {
		// Animated tiles store one sprite fewer than they have frames, because frame 0 is the
		// building sprite above. With four frames, the ids first to first + 2 give frames 1 to 3,
		// hence the + 1 in the call.
		uint32_t first = SPR_INDUSTRY_ANIM + a.first;
		if (id >= first && id < first + a.frames - 1u) return MakeBuildingOf(a.gfx, id - first + 1);
	}
	if (id >= SPR_INDUSTRY_SPARK && id < SPR_INDUSTRY_SPARK + 4) return MakeSparks(id - SPR_INDUSTRY_SPARK);
	if (id >= SPR_INDUSTRY_TOY && id < SPR_INDUSTRY_TOY + 3) return MakeToy(id - SPR_INDUSTRY_TOY);
	if (id >= SPR_INDUSTRY_BUBBLE_ARM && id < SPR_INDUSTRY_BUBBLE_ARM + 4) return MakeDipArm(id - SPR_INDUSTRY_BUBBLE_ARM);
	if (id >= SPR_INDUSTRY_DIGGER && id < SPR_INDUSTRY_DIGGER + 4) return MakeDigger(id - SPR_INDUSTRY_DIGGER);
	if (id == SPR_INDUSTRY_LIFT) return MakeLiftCage();
	// An id outside the ranges above yields a single pixel that nothing has been painted on, so
	// the caller still receives a valid sprite.
	Canvas cv(0, 0, 1, 1);
	return cv.s;
}

} // namespace gfxgen
