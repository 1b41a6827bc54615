/** @file ground.cpp Ground tiles on every slope, water, shores, the void tile, foundations and tile outlines.
 *
 * Screen geometry of a tile relative to its north corner at the tile's height: N (0, 0), W (-32, 16),
 * E (32, 16), S (0, 32); a raised corner is 8 pixels higher, the top of a steep slope 16. */
#include "ground.h"

#include <cmath>

namespace gfxgen {

namespace {

struct Corners {
	int n, w, e, s; ///< height of each corner in levels (0-2)
};

Corners SlopeCorners(unsigned slope)
{
	Corners c{int((slope >> 3) & 1), int(slope & 1), int((slope >> 2) & 1), int((slope >> 1) & 1)};
	if (slope & 16) {
		switch (slope) {
			case 23: c = {0, 1, 1, 2}; break;
			case 27: c = {1, 2, 0, 1}; break;
			case 29: c = {2, 1, 1, 0}; break;
			case 30: c = {1, 0, 2, 1}; break;
		}
	}
	return c;
}

struct P3 {
	double x, y, z; ///< tile-local world position (0-1 across the tile) and height in levels
};

/*
 * Surfaces are drawn half a pixel higher than their exact outline, so that each row is sampled on the line
 * below it. A flat tile then covers rows 0-30 and is 64 pixels wide in row 15, from the west corner's column
 * (-32) to the east corner's (31), while neighbouring tiles still share out every pixel between them exactly
 * once. Without the full width the corner columns belong only to the thin tips of the neighbours, which the
 * farthest zoom, drawing every fourth column from a sprite's left edge, never reaches.
 */
constexpr double SURFACE_LIFT = 0.5;

/** Screen position of a tile-local point on a surface. */
void Project(const P3 &p, double &sx, double &sy)
{
	sx = 32 * (p.y - p.x);
	sy = 16 * (p.x + p.y) - 8 * p.z - SURFACE_LIFT;
}

/** Brightness of a surface through three points: 1 for flat ground, more when it faces the light. */
double Light(const P3 &a, const P3 &b, const P3 &c)
{
	double ux = b.x - a.x, uy = b.y - a.y, uz = (b.z - a.z) * 0.5;
	double vx = c.x - a.x, vy = c.y - a.y, vz = (c.z - a.z) * 0.5;
	double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
	if (nz < 0) { nx = -nx; ny = -ny; nz = -nz; }
	double len = std::sqrt(nx * nx + ny * ny + nz * nz);
	/* A low sun from the upper left of the screen (the tile's -y side, a little towards +x): each of the four
	 * facings of an inclined tile then lies a different number of shades from flat ground. */
	const double lx = 0.3, ly = -0.6, lz = 0.5, ll = std::sqrt(lx * lx + ly * ly + lz * lz);
	double d = (nx * lx + ny * ly + nz * lz) / (len * ll);
	return d / (lz / ll);
}

} // namespace

void PaintSurface(Canvas &cv, unsigned slope, const SurfacePainter &paint)
{
	Corners h = SlopeCorners(slope);
	P3 N{0, 0, double(h.n)}, W{1, 0, double(h.w)}, E{0, 1, double(h.e)}, S{1, 1, double(h.s)};
	/* Fold along the diagonal whose corners are level with each other. */
	bool fold_ns = h.n + h.s == h.w + h.e ? true : h.n == h.s;
	P3 tris[2][3];
	if (fold_ns) {
		tris[0][0] = N; tris[0][1] = W; tris[0][2] = S;
		tris[1][0] = N; tris[1][1] = E; tris[1][2] = S;
	} else {
		tris[0][0] = W; tris[0][1] = N; tris[0][2] = E;
		tris[1][0] = W; tris[1][1] = S; tris[1][2] = E;
	}
	for (auto &t : tris) {
		double light = Light(t[0], t[1], t[2]);
		double ax, ay, bx, by, cx, cy;
		Project(t[0], ax, ay);
		Project(t[1], bx, by);
		Project(t[2], cx, cy);
		/* Height and tile position at a pixel by the barycentric weights of the screen triangle. */
		double det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
		cv.Triangle(ax, ay, bx, by, cx, cy, [&](int x, int y) {
			double px = x + 0.5, py = y + 0.5;
			double l0 = ((by - cy) * (px - cx) + (cx - bx) * (py - cy)) / det;
			double l1 = ((cy - ay) * (px - cx) + (ax - cx) * (py - cy)) / det;
			double l2 = 1 - l0 - l1;
			SurfacePixel sp;
			sp.x = x;
			sp.y = y;
			sp.light = light;
			sp.z = l0 * t[0].z + l1 * t[1].z + l2 * t[2].z;
			sp.u = l0 * t[0].x + l1 * t[1].x + l2 * t[2].x;
			sp.v = l0 * t[0].y + l1 * t[1].y + l2 * t[2].y;
			return paint(sp);
		});
	}
}

Canvas TileCanvas()
{
	return Canvas(-32, -17, 66, 51);
}

Sprite Crop(const Canvas &cv)
{
	const Sprite &s = cv.s;
	int x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
	for (int y = 0; y < s.height; y++) {
		for (int x = 0; x < s.width; x++) {
			if (s.At(x, y) == 0) continue;
			x0 = std::min(x0, x);
			y0 = std::min(y0, y);
			x1 = std::max(x1, x);
			y1 = std::max(y1, y);
		}
	}
	if (x1 < 0) return Sprite();
	Sprite out(uint16_t(x1 - x0 + 1), uint8_t(y1 - y0 + 1), int16_t(s.x_offs + x0), int16_t(s.y_offs + y0));
	for (int y = y0; y <= y1; y++) {
		for (int x = x0; x <= x1; x++) out.At(x - x0, y - y0) = s.At(x, y);
	}
	return out;
}

uint8_t Lit(const ColourRamp &ramp, int base, double light, int noise)
{
	return Shade(ramp, base + int(std::lround((light - 1.0) * 4.5)) + noise);
}

const ColourRamp &GrassRamp(unsigned landscape)
{
	switch (landscape) {
		case 1: return RAMP_DARK_GREEN; // the sub-arctic's darker, bluer grass
		case 2: return RAMP_GRASS_DRY;
		case 3: return RAMP_GREEN;
		default: return RAMP_GRASS;
	}
}

unsigned FamilySlope(unsigned n)
{
	static const unsigned STEEP[4] = {29, 23, 27, 30};
	return n < 15 ? n : STEEP[n - 15];
}

Sprite MakeGround(GroundKind kind, unsigned slope, unsigned landscape, unsigned variant, unsigned stage)
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, slope, [&](const SurfacePixel &sp) -> uint8_t {
		return GroundPixel(kind, landscape, variant, stage, sp);
	});
	return Crop(cv);
}

uint8_t GroundPixel(GroundKind kind, unsigned landscape, unsigned variant, unsigned stage, const SurfacePixel &sp)
{
	int x = sp.x, y = sp.y;
	double light = sp.light;
	const ColourRamp &grass = GrassRamp(landscape);
	const ColourRamp &snow = landscape == 2 ? RAMP_SAND : RAMP_GREY;
	{
		uint32_t r = Noise(uint32_t(x + 64), uint32_t(y + 64), variant * 31 + kind);
		int jitter = int(r % 3) - 1;
		switch (kind) {
			case GK_GRASS0: case GK_GRASS1: case GK_GRASS2: case GK_GRASS3: {
				/* The share of grass grows with the density; the rest is bare earth. */
				unsigned density = unsigned(kind - GK_GRASS0);
				bool green = (r >> 8) % 4 < density + (density == 3 ? 1 : 0);
				if (landscape == 3 && !green) return Lit(RAMP_LIGHT_BROWN, 4, light, jitter);
				return green ? Lit(grass, 4, light, jitter) : Lit(RAMP_EARTH, 5, light, jitter);
			}
			case GK_ROUGH: {
				unsigned t = (r >> 8) % 16;
				if (t < 3) return Lit(RAMP_FOREST, 4, light, jitter);
				if (t < 5) return Lit(RAMP_EARTH, 4, light, jitter);
				return Lit(grass, 3, light, jitter);
			}
			case GK_ROCKS: {
				/* Boulders: clusters chosen on a coarse grid. */
				uint32_t b = Noise(uint32_t(x + 64) / 5, uint32_t(y + 64) / 3, variant + 7);
				if (b % 3 != 0) return Lit(RAMP_ROCK, 4 + int((r >> 4) % 3) - ((y % 3) == 2 ? 2 : 0), light, 0);
				return Lit(grass, 3, light, jitter);
			}
			case GK_SNOW0: case GK_SNOW1: case GK_SNOW2: case GK_SNOW3: {
				unsigned density = unsigned(kind - GK_SNOW0);
				bool covered = (r >> 8) % 4 <= density;
				if (covered) return landscape == 2 ? Lit(RAMP_SAND, 5, light, jitter) : Lit(snow, 12, light, jitter);
				return Lit(grass, 3, light, jitter);
			}
			case GK_FIELD: {
				/* Furrows along the tile's x axis; young crops are sparse, ripe ones golden. */
				static const ColourRamp *const CROPS[9] = {&RAMP_EARTH, &RAMP_EARTH, &RAMP_GRASS, &RAMP_GRASS, &RAMP_GRASS_DRY,
					&RAMP_YELLOW, &RAMP_YELLOW, &RAMP_LIGHT_BROWN, &RAMP_EARTH};
				int row = ((y - (x >> 1)) & 3);
				if (row == 0) return Lit(RAMP_EARTH, 3, light, jitter);
				return Lit(*CROPS[stage % 9], stage < 2 ? 4 : 5, light, jitter);
			}
			case GK_VOID:
				return uint8_t((r >> 8) % 5 == 0 ? 2 : 1);
		}
		return 1;
	}
}

Sprite MakeWater(unsigned landscape)
{
	(void)landscape;
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		int x = sp.x, y = sp.y;
		uint32_t r = Noise(uint32_t(x + 64), uint32_t(y + 64), 99);
		if (r % 23 == 0) return uint8_t(PALETTE_SHIMMER_FIRST + (r >> 8) % 5);
		/* Diagonal bands of the water cycle make the surface ripple. */
		return uint8_t(PALETTE_WATER_FIRST + unsigned((x >> 2) + y + 256) % 5);
	});
	return Crop(cv);
}

Sprite MakeShore(unsigned slope, unsigned landscape)
{
	Canvas cv = TileCanvas();
	const ColourRamp &grass = GrassRamp(landscape);
	PaintSurface(cv, slope, [&](const SurfacePixel &sp) -> uint8_t {
		int x = sp.x, y = sp.y;
		double light = sp.light, z = sp.z;
		uint32_t r = Noise(uint32_t(x + 64), uint32_t(y + 64), slope);
		if (z < 0.30) return uint8_t(PALETTE_WATER_FIRST + unsigned((x >> 2) + y + 256) % 5);
		if (z < 0.38) return uint8_t(PALETTE_SHIMMER_FIRST + r % 3);
		if (z < 0.60) return Lit(RAMP_SAND, 5, light, int(r % 3) - 1);
		return Lit(grass, 4, light, int(r % 3) - 1);
	});
	return Crop(cv);
}

Sprite MakeLockWater(unsigned d)
{
	static const unsigned SLOPE[4] = {12, 6, 3, 9};
	Canvas cv = TileCanvas();
	PaintSurface(cv, SLOPE[d & 3], [&](const SurfacePixel &sp) -> uint8_t {
		return uint8_t(PALETTE_WATER_FIRST + unsigned((sp.x >> 2) + sp.y + 256) % 5);
	});
	return Crop(cv);
}

Sprite MakeCanalBank(unsigned kind, unsigned landscape)
{
	/* Corners: E (u 0, v 1), S (1, 1), W (1, 0), N (0, 0). */
	static const double CU[4] = {0, 1, 1, 0}, CV[4] = {1, 1, 0, 0};
	Canvas cv = TileCanvas();
	const double w = 0.14;
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		bool bank;
		if (kind < 4) {
			static const int AXIS[4] = {0, 1, 0, 1};
			static const double AT[4] = {0, 1, 1, 0};
			double c = AXIS[kind] == 0 ? sp.u : sp.v;
			bank = std::fabs(c - AT[kind]) < w;
		} else {
			unsigned k = (kind - 4) % 4;
			double du = std::fabs(sp.u - CU[k]), dv = std::fabs(sp.v - CV[k]);
			bank = kind < 8 ? (du < w && dv < w * 2) || (dv < w && du < w * 2) : du < w && dv < w;
		}
		if (!bank) return 0;
		return GroundPixel(GK_GRASS3, landscape, kind, 0, sp);
	});
	return Crop(cv);
}

Sprite MakeSelectionOutline(unsigned slope)
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, slope, [](const SurfacePixel &) -> uint8_t { return 1; });
	/* Keep only the border pixels of the surface. */
	Canvas out = TileCanvas();
	for (int y = cv.s.y_offs; y < cv.s.y_offs + cv.s.height; y++) {
		for (int x = cv.s.x_offs; x < cv.s.x_offs + cv.s.width; x++) {
			if (cv.Get(x, y) == 0) continue;
			if (cv.Get(x - 1, y) == 0 || cv.Get(x + 1, y) == 0 || cv.Get(x, y - 1) == 0 || cv.Get(x, y + 1) == 0) {
				out.Set(x, y, 15); // white, which the selection recolour maps tint
			}
		}
	}
	Sprite s = Crop(out);
	s.y_offs = int16_t(s.y_offs + 7); // drawn 7 pixels above the ground
	return s;
}

Sprite MakeCornerDot(bool zoomed_out)
{
	int r = zoomed_out ? 2 : 1;
	Canvas cv(-r, 7 - r, 2 * r + 1, 2 * r + 1);
	cv.FillRect(-r, 7 - r, r, 7 + r, 15);
	cv.Set(-r, 7 - r, 0);
	cv.Set(r, 7 - r, 0);
	cv.Set(-r, 7 + r, 0);
	cv.Set(r, 7 + r, 0);
	if (r == 1) cv.Set(0, 7, 12);
	return cv.s;
}

Sprite MakeFoundation(unsigned f, bool exposed_nw, bool exposed_ne, unsigned landscape)
{
	/* The ground of a foundation tile is drawn as a child at (31, 1) (full) or (31, 9) (partial), so the
	 * foundation's own origin must be at (-31, -9) from the tile's north corner. */
	Canvas cv(-31, -9, 64, 52);
	bool full = f <= 14;
	/* Top of the foundation: full ones lift every corner to level 1; partial ones lift the corners the
	 * remaining inclined slope needs. */
	static const unsigned PARTIAL_RESULT[8] = {3, 9, 3, 6, 12, 6, 12, 9};
	Corners base = SlopeCorners(full ? f : 0);
	Corners top = full ? Corners{1, 1, 1, 1} : SlopeCorners(PARTIAL_RESULT[(f - 15) & 7]);
	if (!full) {
		/* Partial foundations stand on a one-corner slope and raise the corners they must. */
		static const unsigned PARTIAL_BASE[8] = {1, 1, 2, 2, 4, 4, 8, 8};
		base = SlopeCorners(PARTIAL_BASE[(f - 15) & 7]);
		top = {std::max(top.n, base.n), std::max(top.w, base.w), std::max(top.e, base.e), std::max(top.s, base.s)};
	}
	const ColourRamp &wall = landscape == 3 ? RAMP_PINK : RAMP_RED;
	auto brick = [&](int x, int y, int bright) -> uint8_t {
		bool mortar = (y & 3) == 0 || (((x + ((y >> 2) & 1) * 4) & 7) == 0);
		return mortar ? Shade(RAMP_GREY, 7 + bright) : Shade(wall, 3 + bright);
	};
	/* Front faces: W-S (facing the lower left) and S-E (facing the lower right). */
	auto face = [&](double x0, int hb0, int ht0, double x1, int hb1, int ht1, double y0, double y1, int bright) {
		/* Quad between the top edge and the bottom edge, as two triangles. */
		/* Lifted like the surfaces, so that the wall meets the ground above and below it without a seam. */
		y0 -= SURFACE_LIFT;
		y1 -= SURFACE_LIFT;
		double tx0 = x0, ty0 = y0 - 8 * ht0, tx1 = x1, ty1 = y1 - 8 * ht1;
		double bx0 = x0, by0 = y0 - 8 * hb0, bx1 = x1, by1 = y1 - 8 * hb1;
		auto col = [&](int x, int y) { return brick(x, y, bright); };
		cv.Triangle(tx0, ty0, tx1, ty1, bx1, by1, col);
		cv.Triangle(tx0, ty0, bx1, by1, bx0, by0, col);
	};
	face(-32, base.w, top.w, 0, base.s, top.s, 16, 32, 1);
	face(0, base.s, top.s, 32, base.e, top.e, 32, 16, -1);
	/* The walls reach one pixel further right than their outline. The fixed origin one pixel right of the
	 * tile's west corner makes the zoomed-out views, which draw from the sprite's left edge rounded down to
	 * their step, show every wall one pixel left of where the ground expects it; the extra column keeps the
	 * walls' right-hand edges closed there. At full size the tile's own ground, drawn after its foundation,
	 * covers the extra pixels along the top edges. */
	for (int y = cv.s.y_offs; y < cv.s.y_offs + cv.s.height; y++) {
		for (int x = cv.s.x_offs + cv.s.width - 1; x > cv.s.x_offs; x--) {
			if (cv.Get(x, y) == 0 && cv.Get(x - 1, y) != 0) cv.Set(x, y, cv.Get(x - 1, y));
		}
	}
	/* Rims along the back edges that stand above a lower neighbour. */
	if (exposed_nw) cv.Line(0, -8 * top.n, -31, 16 - 8 * top.w, Shade(RAMP_GREY, 9));
	if (exposed_ne) cv.Line(0, -8 * top.n, 31, 16 - 8 * top.e, Shade(RAMP_GREY, 9));
	return cv.s;
}

} // namespace gfxgen
