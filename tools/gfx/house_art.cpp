/** @file house_art.cpp The town buildings. Each building is modelled in little blocks of one world unit (a voxel grid
 * over its whole footprint), and every tile of it is rendered by casting one ray per pixel into the grid, so walls,
 * windows, roofs and snow come out lit from the same side and the tiles of a large building join up. */
#include "house_art.h"

#include "ground.h"

#include "economy/house_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfxgen {

namespace {

/** What a block is made of: a ramp and its shade on the top, the lit south-west and the shaded south-east face. */
enum Material : uint8_t {
	M_NONE,
	M_WALL,      ///< second company-colour ramp: recoloured per variant
	M_WALL_DARK, ///< the same ramp, darker: bands, plinths, trims
	M_ROOF,      ///< first company-colour ramp: recoloured, white above the snow line
	M_ROOF_DARK,
	M_WINDOW,
	M_WINDOW_LIT,
	M_GLASS,
	M_GLASS_DARK,
	M_CONCRETE,
	M_STONE,
	M_BRICK,
	M_WOOD,
	M_DOOR,
	M_GRASS,
	M_HEDGE,
	M_TREE,
	M_WATER,
	M_WHITE,
	M_GOLD,
	M_SAND,
	M_METAL,
	M_SHAFT,
	M_TIMBER,
	M_RED,
	M_BLUE,
	M_GREEN,
	M_YELLOW,
	M_PURPLE,
	M_ORANGE,
	M_PINK,
	M_COUNT,
};

struct MaterialLook {
	const ColourRamp *ramp;
	int8_t top, sw, se;
};

const MaterialLook &LookOf(Material m)
{
	static const MaterialLook LOOKS[M_COUNT] = {
	    {&RAMP_GREY, 0, 0, 0},    {&RAMP_COMPANY2, 5, 6, 3},  {&RAMP_COMPANY2, 3, 3, 1}, {&RAMP_COMPANY, 6, 7, 4},
	    {&RAMP_COMPANY, 3, 4, 2}, {&RAMP_DARK_BLUE, 2, 2, 1}, {&RAMP_YELLOW, 6, 6, 5},   {&RAMP_LIGHT_BLUE, 5, 5, 3},
	    {&RAMP_BLUE, 3, 3, 2},    {&RAMP_GREY, 10, 11, 7},    {&RAMP_ROCK, 5, 6, 3},     {&RAMP_RED, 4, 5, 2},
	    {&RAMP_BROWN, 4, 5, 2},   {&RAMP_BROWN, 1, 1, 0},     {&RAMP_GRASS, 4, 5, 3},    {&RAMP_DARK_GREEN, 3, 4, 2},
	    {&RAMP_FOREST, 3, 4, 1},  {&RAMP_SKY, 5, 6, 4},       {&RAMP_GREY, 14, 14, 11},  {&RAMP_YELLOW, 5, 6, 3},
	    {&RAMP_SAND, 5, 6, 3},    {&RAMP_GREY2, 4, 5, 2},     {&RAMP_GREY, 2, 2, 1},     {&RAMP_LIGHT_BROWN, 5, 6, 3},
	    {&RAMP_RED, 5, 6, 3},     {&RAMP_BLUE, 5, 6, 3},      {&RAMP_GREEN, 5, 6, 3},    {&RAMP_YELLOW, 6, 7, 4},
	    {&RAMP_PURPLE, 5, 6, 3},  {&RAMP_ORANGE, 4, 5, 2},    {&RAMP_MAUVE, 5, 6, 3},
	};
	return LOOKS[m];
}

/** A building's blocks over its footprint (up to two tiles each way), one world unit each. */
struct Model {
	static constexpr int SX = 32, SY = 32, SZ = 128;
	std::vector<uint8_t> cells = std::vector<uint8_t>(SX * SY * SZ, M_NONE);
	int top = 0; ///< one above the highest filled block

	static bool In(int x, int y, int z) { return x >= 0 && y >= 0 && z >= 0 && x < SX && y < SY && z < SZ; }
	uint8_t At(int x, int y, int z) const { return In(x, y, z) ? cells[(z * SY + y) * SX + x] : uint8_t(M_NONE); }
	void Set(int x, int y, int z, Material m)
	{
		if (!In(x, y, z)) return;
		cells[(z * SY + y) * SX + x] = m;
		if (m != M_NONE) top = std::max(top, z + 1);
	}
	/** Fills [x0, x1) × [y0, y1) × [z0, z1). */
	void Box(int x0, int y0, int z0, int x1, int y1, int z1, Material m)
	{
		for (int z = z0; z < z1; z++)
			for (int y = y0; y < y1; y++)
				for (int x = x0; x < x1; x++)
					Set(x, y, z, m);
	}
	/**
	 * Walls of a block with rows of windows: one row per storey of @p storey units, windows @p ww wide every
	 * @p spacing units, from @p sill to @p sill + @p wh above each floor; the ground floor from @p first up.
	 */
	void Walls(int x0, int y0, int z0, int x1, int y1, int z1, Material wall, Material window, int storey = 6, int spacing = 3, int ww = 1,
	           int sill = 2, int wh = 2, int first = 0)
	{
		Box(x0, y0, z0, x1, y1, z1, wall);
		for (int z = z0 + first; z < z1 - 1; z++) {
			int f = (z - z0 - first) % storey;
			if (f < sill || f >= sill + wh) continue;
			for (int y = y0 + 1; y < y1 - 1; y++) {
				if ((y - y0) % spacing < ww) {
					Set(x1 - 1, y, z, window);
					Set(x0, y, z, window);
				}
			}
			for (int x = x0 + 1; x < x1 - 1; x++) {
				if ((x - x0) % spacing < ww) {
					Set(x, y1 - 1, z, window);
					Set(x, y0, z, window);
				}
			}
		}
	}
	/** A door on the south-west (@p sw) or south-east face of a block ending at x1 or y1. */
	void Door(int at, int along, int z0, bool sw, int w = 2, int h = 4)
	{
		for (int z = z0; z < z0 + h; z++)
			for (int a = along; a < along + w; a++)
				sw ? Set(at - 1, a, z, M_DOOR) : Set(a, at - 1, z, M_DOOR);
	}
	/** A roof from z0 whose ridge runs along x (@p along_x) or y, rising one unit per unit inwards. */
	void Gable(int x0, int y0, int x1, int y1, int z0, bool along_x, Material m, int rise = 1)
	{
		for (int k = 0;; k++) {
			int a0 = (along_x ? y0 : x0) + k, a1 = (along_x ? y1 : x1) - k;
			if (a0 >= a1) break;
			for (int r = 0; r < rise; r++) {
				if (along_x) {
					Box(x0, a0, z0 + k * rise + r, x1, a1, z0 + k * rise + r + 1, m);
				} else {
					Box(a0, y0, z0 + k * rise + r, a1, y1, z0 + k * rise + r + 1, m);
				}
			}
		}
	}
	/** A roof sloping on all four sides to a point or a short ridge. */
	void Hip(int x0, int y0, int x1, int y1, int z0, Material m, int rise = 1)
	{
		for (int k = 0; x0 + k < x1 - k && y0 + k < y1 - k; k++) {
			for (int r = 0; r < rise; r++)
				Box(x0 + k, y0 + k, z0 + k * rise + r, x1 - k, y1 - k, z0 + k * rise + r + 1, m);
		}
	}
	/** An upright cylinder around (cx, cy), radius r. */
	void Cylinder(double cx, double cy, double r, int z0, int z1, Material m)
	{
		for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; y++)
			for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; x++) {
				double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
				if (dx * dx + dy * dy <= r * r)
					for (int z = z0; z < z1; z++)
						Set(x, y, z, m);
			}
	}
	/** A cone or spire of base radius r and height h. */
	void Cone(double cx, double cy, double r, int z0, int h, Material m)
	{
		for (int k = 0; k < h; k++)
			Cylinder(cx, cy, r * (h - k) / h, z0 + k, z0 + k + 1, m);
	}
	/** Half a sphere on z0. */
	void Dome(double cx, double cy, double r, int z0, Material m)
	{
		for (int k = 0; k < int(r + 0.5); k++) {
			double rr = std::sqrt(std::max(0.0, r * r - (k + 0.5) * (k + 0.5)));
			Cylinder(cx, cy, rr, z0 + k, z0 + k + 1, m);
		}
	}
	/** A parapet round the top of a flat roof at z (one unit high). */
	void Rim(int x0, int y0, int x1, int y1, int z, Material m)
	{
		for (int x = x0; x < x1; x++) {
			Set(x, y0, z, m);
			Set(x, y1 - 1, z, m);
		}
		for (int y = y0; y < y1; y++) {
			Set(x0, y, z, m);
			Set(x1 - 1, y, z, m);
		}
	}
};

/**
 * The tile (tx, ty) of the model as a sprite standing on that tile's north corner, at most @p height units tall. Each
 * pixel follows its line of sight down into the grid; the first block it meets, and the face it enters by, decide
 * the colour.
 */
Sprite RenderTile(const Model &m, int tx, int ty, int height, bool crop)
{
	Canvas cv(-32, -height, 64, 33 + height);
	const int ox = tx * 16, oy = ty * 16;
	for (int Y = -height; Y <= 32; Y++) {
		for (int X = -32; X < 32; X++) {
			/* Points on the pixel's line: x + y - z = Y, 2 (y - x) = X; going away from the viewer lowers z. */
			double z = height + 1.0;
			double px = X + 0.5 + 1.0 / 64, py = Y + 0.5;
			double u = (py + z - px / 2) / 2, v = (py + z + px / 2) / 2;
			int cu = int(std::floor(u)), cvv = int(std::floor(v)), cz = int(std::floor(z));
			double tu = (u - cu) * 2, tv = (v - cvv) * 2, tz = z - cz;
			int face = 2;
			uint8_t found = M_NONE;
			for (int step = 0; step < 4 * (height + 40); step++) {
				if (cu >= 0 && cvv >= 0 && cu < 16 && cvv < 16 && cz >= 0 && cz < height) {
					uint8_t c = m.At(ox + cu, oy + cvv, cz);
					if (c != M_NONE) {
						found = c;
						break;
					}
				}
				if (cu < 0 || cvv < 0 || cz < 0) break;
				if (tu <= tv && tu <= tz) {
					cu--;
					tv -= tu;
					tz -= tu;
					tu = 2;
					face = 0;
				} else if (tv <= tz) {
					cvv--;
					tu -= tv;
					tz -= tv;
					tv = 2;
					face = 1;
				} else {
					cz--;
					tu -= tz;
					tv -= tz;
					tz = 1;
					face = 2;
				}
			}
			if (found == M_NONE) continue;
			const MaterialLook &l = LookOf(Material(found));
			int shade = face == 2 ? l.top : face == 0 ? l.sw : l.se;
			cv.Set(X, Y, Shade(*l.ramp, shade));
		}
	}
	return crop ? Crop(cv) : cv.s;
}

/* ---- The buildings ---- */

/** A terrace house of width w (along y), depth d (along x), walls h, pitched roof along y. */
void House(Model &m, int x0, int y0, int x1, int y1, int h, bool ridge_x, Material wall = M_WALL, int rise = 1)
{
	m.Walls(x0, y0, 0, x1, y1, h, wall, M_WINDOW, 6, 4, 2, 2, 2, 1);
	m.Door(x1, (y0 + y1) / 2, 0, true, 2, 4);
	m.Gable(x0 - 1, y0 - (ridge_x ? 1 : 0), x1 + 1, y1 + (ridge_x ? 1 : 0), h, ridge_x, M_ROOF, rise);
}

/** A chimney on a roof. */
void Chimney(Model &m, int x, int y, int z0, int z1)
{
	m.Box(x, y, z0, x + 2, y + 2, z1, M_BRICK);
}

/** An office block: a plinth, storeys of windows, a roof rim and plant on the roof. */
void Office(Model &m, int x0, int y0, int x1, int y1, int h, Material wall, Material window, int storey = 5, int spacing = 2)
{
	m.Box(x0, y0, 0, x1, y1, 4, M_WALL_DARK);
	m.Walls(x0, y0, 4, x1, y1, h, wall, window, storey, spacing, 1, 1, 3);
	m.Box(x0 + 1, y0 + 1, 4, x1 - 1, y1 - 1, 5, M_GLASS_DARK);
	m.Rim(x0, y0, x1, y1, h, M_ROOF);
	m.Box(x0 + 1, y0 + 1, h, x1 - 1, y1 - 1, h + 1, M_ROOF_DARK);
	m.Box((x0 + x1) / 2 - 2, (y0 + y1) / 2 - 2, h, (x0 + x1) / 2 + 2, (y0 + y1) / 2 + 1, h + 3, M_METAL);
}

/** A glass tower: bands of glass between thin floors. */
void GlassTower(Model &m, int x0, int y0, int x1, int y1, int h, Material glass = M_GLASS)
{
	m.Box(x0, y0, 0, x1, y1, h, glass);
	for (int z = 0; z < h; z += 4)
		m.Box(x0, y0, z, x1, y1, z + 1, M_WALL);
	m.Rim(x0, y0, x1, y1, h, M_ROOF);
	m.Box(x0 + 1, y0 + 1, h, x1 - 1, y1 - 1, h + 1, M_ROOF_DARK);
}

/** Flats: a block with balconies of the wall's dark shade every storey. */
void Flats(Model &m, int x0, int y0, int x1, int y1, int h, Material wall, bool pitched)
{
	m.Walls(x0, y0, 0, x1, y1, h, wall, M_WINDOW, 6, 3, 2, 2, 2);
	for (int z = 6; z < h - 2; z += 6) {
		for (int y = y0 + 2; y < y1 - 2; y += 6)
			m.Box(x1, y, z, x1 + 1, y + 3, z + 1, M_WALL_DARK);
	}
	m.Door(x1, (y0 + y1) / 2 - 1, 0, true, 3, 4);
	if (pitched) {
		m.Hip(x0 - 1, y0 - 1, x1 + 1, y1 + 1, h, M_ROOF);
	} else {
		m.Rim(x0, y0, x1, y1, h, M_ROOF);
		m.Box(x0 + 1, y0 + 1, h, x1 - 1, y1 - 1, h + 1, M_ROOF_DARK);
	}
}

void Church(Model &m, bool snowy_shape)
{
	/* Nave along x, tower with a spire at its west end (x high, the side that faces the viewer). */
	m.Walls(2, 4, 0, 12, 12, 14, M_STONE, M_WINDOW, 14, 3, 1, 4, 7);
	m.Gable(1, 3, 12, 13, 14, true, M_ROOF, snowy_shape ? 2 : 1);
	m.Walls(10, 5, 0, 15, 11, 26, M_STONE, M_WINDOW, 9, 3, 1, 5, 3);
	m.Door(15, 7, 0, true, 2, 5);
	m.Cone(12.5, 8, 3.6, 26, snowy_shape ? 24 : 26, M_ROOF);
	m.Box(12, 7, 50, 13, 9, 52, M_GOLD);
}

void Stadium(Model &m)
{
	/* A pitch with its lines, ringed by stands, floodlights at the corners; 32 x 32. */
	m.Box(0, 0, 0, 32, 32, 1, M_CONCRETE);
	m.Box(5, 5, 0, 27, 27, 2, M_GRASS);
	for (int k = 5; k < 27; k++) {
		m.Set(k, 5, 1, M_WHITE);
		m.Set(k, 26, 1, M_WHITE);
		m.Set(5, k, 1, M_WHITE);
		m.Set(26, k, 1, M_WHITE);
		m.Set(16, k, 1, M_WHITE);
	}
	/* Stands on the two far sides, stepping up away from the pitch. */
	for (int k = 0; k < 5; k++) {
		int h = 15 - 3 * k;
		Material seats = k % 2 ? M_WALL : M_WALL_DARK;
		m.Box(k, k, 0, 32, k + 1, h, seats);
		m.Box(k, k, 0, k + 1, 32, h, seats);
	}
	m.Box(0, 0, 14, 32, 4, 15, M_ROOF);
	m.Box(0, 0, 14, 4, 32, 15, M_ROOF);
	/* Low stands on the near sides keep the pitch in view. */
	m.Box(29, 4, 0, 32, 32, 4, M_WALL);
	m.Box(4, 29, 0, 32, 32, 4, M_WALL);
	for (int c = 0; c < 2; c++) {
		int x = c ? 30 : 1, y = c ? 1 : 30;
		m.Box(x, y, 0, x + 1, y + 1, 22, M_METAL);
		m.Box(x - 1, y - 1, 22, x + 2, y + 2, 24, M_WHITE);
	}
}

void SportsGround(Model &m)
{
	/* A running track round a pitch, one small stand, 32 x 32. */
	m.Box(1, 1, 0, 31, 31, 1, M_RED);
	m.Box(4, 4, 0, 28, 28, 2, M_GRASS);
	for (int k = 4; k < 28; k++) {
		m.Set(k, 16, 1, M_WHITE);
		m.Set(4, k, 1, M_WHITE);
		m.Set(27, k, 1, M_WHITE);
	}
	m.Walls(2, 2, 0, 30, 7, 8, M_WALL, M_WALL_DARK, 3, 2, 1, 1, 1);
	m.Box(2, 1, 8, 30, 8, 9, M_ROOF);
	m.Box(30, 30, 0, 31, 31, 14, M_METAL);
}

void Mall(Model &m)
{
	/* A wide low block with a glass roof hall and an entrance on each near side, 32 x 32. */
	m.Walls(1, 1, 0, 31, 31, 14, M_WALL, M_GLASS, 14, 4, 3, 3, 6);
	m.Box(1, 1, 14, 31, 31, 15, M_ROOF);
	m.Gable(8, 4, 24, 28, 15, true, M_GLASS);
	m.Door(31, 14, 0, true, 4, 6);
	m.Door(31, 14, 0, false, 4, 6);
	m.Box(25, 25, 15, 29, 29, 18, M_METAL);
	m.Box(3, 26, 15, 6, 29, 26, M_WALL_DARK); // a sign tower
	m.Box(3, 26, 22, 6, 29, 26, M_YELLOW);
}

void Park(Model &m, bool pond)
{
	m.Box(0, 0, 0, 16, 16, 1, M_GRASS);
	for (int k = 0; k < 16; k++) {
		m.Set(k, 7, 0, M_SAND);
		m.Set(k, 8, 0, M_SAND);
	}
	for (int k = 0; k < 16; k++) {
		m.Set(0, k, 1, M_HEDGE);
		m.Set(15, k, 1, M_HEDGE);
		m.Set(k, 0, 1, M_HEDGE);
		m.Set(k, 15, 1, M_HEDGE);
	}
	if (pond) {
		m.Cylinder(9, 11, 3.5, 0, 1, M_WATER);
		m.Cone(4, 4, 3, 1, 10, M_TREE);
		m.Box(4, 4, 1, 5, 5, 3, M_WOOD);
	} else {
		static constexpr int TREES[4][3] = {{4, 4, 12}, {11, 4, 9}, {4, 12, 10}, {12, 12, 14}};
		for (const auto &tree : TREES) {
			int x = tree[0], y = tree[1], h = tree[2];
			m.Box(x, y, 1, x + 1, y + 1, 4, M_WOOD);
			m.Dome(x + 0.5, y + 0.5, 3.2, h - 6, M_TREE);
			m.Cylinder(x + 0.5, y + 0.5, 3.0, 4, h - 6, M_TREE);
		}
		m.Box(10, 7, 1, 13, 8, 2, M_WOOD); // a bench
	}
}

void Statue(Model &m, bool tropic)
{
	m.Box(3, 3, 0, 13, 13, 1, tropic ? M_SAND : M_CONCRETE);
	m.Box(5, 5, 1, 11, 11, 7, M_STONE);
	m.Box(6, 6, 7, 10, 10, 8, M_WHITE);
	/* A figure on its plinth. */
	m.Box(7, 7, 8, 9, 9, 15, M_METAL);
	m.Box(7, 6, 12, 9, 10, 14, M_METAL);
	m.Box(7, 7, 15, 9, 9, 17, M_METAL);
	if (tropic) {
		static constexpr int PALMS[2][2] = {{3, 12}, {12, 3}};
		for (const auto &palm : PALMS) {
			int x = palm[0], y = palm[1];
			m.Box(x, y, 1, x + 1, y + 1, 18, M_WOOD);
			m.Box(x - 2, y, 17, x + 3, y + 1, 18, M_TREE);
			m.Box(x, y - 2, 17, x + 1, y + 3, 18, M_TREE);
			m.Set(x, y, 18, M_TREE);
		}
	}
}

void Fountain(Model &m, bool tropic)
{
	m.Box(1, 1, 0, 15, 15, 1, tropic ? M_SAND : M_CONCRETE);
	m.Cylinder(8, 8, 6.5, 0, 3, M_STONE);
	m.Cylinder(8, 8, 5.5, 2, 3, M_WATER);
	m.Cylinder(8, 8, 1.5, 3, 8, M_STONE);
	m.Cylinder(8, 8, 2.5, 8, 9, M_STONE);
	m.Cylinder(8, 8, 1.0, 9, 12, M_WATER);
	if (tropic) {
		m.Box(1, 14, 1, 2, 15, 14, M_WOOD);
		m.Box(0, 13, 13, 4, 15, 14, M_TREE);
	}
}

/* Sub-arctic houses: steep roofs that hold the snow, timber and stone. */
void Chalet(Model &m, int x0, int y0, int x1, int y1, int h, bool ridge_x, Material wall)
{
	m.Walls(x0, y0, 0, x1, y1, h, wall, M_WINDOW, 7, 4, 2, 3, 2, 0);
	m.Box(x0, y0, 0, x1, y1, 2, M_STONE);
	m.Door(x1, (y0 + y1) / 2, 0, true, 2, 5);
	m.Gable(x0 - 1, y0 - 1, x1 + 1, y1 + 1, h, ridge_x, M_ROOF, 2);
}

/* Sub-tropical houses: flat roofs, thick walls, small windows, some domes. */
void Adobe(Model &m, int x0, int y0, int x1, int y1, int h)
{
	m.Walls(x0, y0, 0, x1, y1, h, M_WALL, M_WINDOW, 7, 4, 1, 3, 2);
	m.Door(x1, (y0 + y1) / 2, 0, true, 2, 5);
	m.Rim(x0, y0, x1, y1, h, M_WALL_DARK);
	m.Box(x0 + 1, y0 + 1, h - 1, x1 - 1, y1 - 1, h, M_ROOF);
}

/* Toyland: bright blocks, cones and balls. */
void ToyBlock(Model &m, int x0, int y0, int z0, int x1, int y1, int z1, Material a, Material b)
{
	m.Box(x0, y0, z0, x1, y1, z1, a);
	for (int z = z0; z < z1; z++)
		for (int y = y0; y < y1; y++)
			for (int x = x0; x < x1; x++)
				if (((x - x0) / 3 + (y - y0) / 3 + (z - z0) / 3) % 2) m.Set(x, y, z, b);
}

/** Building sites: stage 0 pegs and a slab, stage 1 a frame, stage 2 scaffolding round the rising walls. */
void Site(Model &m, unsigned kind, bool tall)
{
	int h = tall ? 40 : 20;
	if (kind == 0) {
		m.Box(3, 3, 0, 13, 13, 1, M_CONCRETE);
		static constexpr int PEGS[4][2] = {{2, 2}, {13, 2}, {2, 13}, {13, 13}};
		for (const auto &peg : PEGS)
			m.Box(peg[0], peg[1], 0, peg[0] + 1, peg[1] + 1, 3, M_TIMBER);
		m.Box(8, 1, 0, 11, 3, 2, M_SAND);
		return;
	}
	m.Box(2, 2, 0, 14, 14, 1, M_CONCRETE);
	if (kind == 1) {
		for (int z = 0; z < h; z++)
			for (int x = 2; x < 14; x += 5)
				for (int y = 2; y < 14; y += 5)
					m.Set(x, y, z, M_TIMBER);
		for (int z = 5; z < h; z += 6) {
			for (int k = 2; k < 14; k++) {
				m.Set(k, 2, z, M_TIMBER);
				m.Set(k, 12, z, M_TIMBER);
				m.Set(2, k, z, M_TIMBER);
				m.Set(12, k, z, M_TIMBER);
			}
		}
		m.Box(2, 2, h - 1, 13, 13, h, M_TIMBER);
		return;
	}
	/* Walls half up, then poles and planks on the near sides. */
	m.Walls(3, 3, 0, 12, 12, h * 2 / 3, M_BRICK, M_WINDOW, 6, 3, 1, 2, 2);
	for (int z = 0; z < h; z++) {
		for (int k = 2; k <= 14; k += 4) {
			m.Set(14, k, z, M_METAL);
			m.Set(k, 14, z, M_METAL);
		}
	}
	for (int z = 4; z < h; z += 5) {
		for (int k = 2; k <= 14; k++) {
			m.Set(13, k, z, M_TIMBER);
			m.Set(14, k, z, M_TIMBER);
			m.Set(k, 13, z, M_TIMBER);
			m.Set(k, 14, z, M_TIMBER);
		}
	}
}

/** Builds the model of a building sprite; its tile of the model in (tx, ty). False for ids that draw nothing. */
bool BuildModel(uint32_t id, unsigned landscape, Model &m, int &tx, int &ty)
{
	tx = ty = 0;
	bool tropic = landscape == 2;
	switch (id) {
	case SPR_HOUSE_BUILD_FOUNDATION:
		Site(m, 0, false);
		return true;
	case SPR_HOUSE_BUILD_FRAME_LOW:
		Site(m, 1, false);
		return true;
	case SPR_HOUSE_BUILD_FRAME_TALL:
		Site(m, 1, true);
		return true;
	case SPR_HOUSE_BUILD_SCAFFOLD_LOW:
		Site(m, 2, false);
		return true;
	case SPR_HOUSE_BUILD_SCAFFOLD_TALL:
		Site(m, 2, true);
		return true;

	/* Temperate. */
	case SPR_HOUSE_TALL_OFFICE:
		Office(m, 2, 2, 14, 14, 68, M_WALL, M_WINDOW, 5, 2);
		return true;
	case SPR_HOUSE_OFFICE_BLOCK:
		Office(m, 1, 2, 15, 14, 42, M_WALL, M_WINDOW, 6, 3);
		return true;
	case SPR_HOUSE_SMALL_FLATS:
		Flats(m, 2, 2, 14, 14, 18, M_WALL, true);
		Chimney(m, 5, 5, 20, 27);
		return true;
	case SPR_HOUSE_CHURCH:
		Church(m, false);
		return true;
	case SPR_HOUSE_OFFICE_TOWER:
		/* The lift runs up the south-west face where the cabin is drawn; that face stands back at x 13, so that the
		 * cabin's highest floor stays below the roof. */
		m.Box(1, 1, 0, 13, 15, 4, M_WALL_DARK);
		m.Walls(1, 1, 4, 13, 15, 44, M_WALL, M_GLASS, 4, 2, 1, 1, 3);
		m.Box(12, 3, 2, 13, 7, 45, M_SHAFT);
		m.Rim(1, 1, 13, 15, 44, M_ROOF);
		m.Box(2, 2, 44, 12, 14, 45, M_ROOF_DARK);
		m.Box(3, 3, 45, 6, 6, 46, M_METAL);
		return true;
	case SPR_HOUSE_SHOPS_OFFICES:
		m.Box(2, 2, 0, 14, 14, 7, M_GLASS);
		m.Box(2, 2, 6, 15, 15, 7, M_RED); // awnings over the shop windows
		m.Walls(2, 2, 7, 14, 14, 22, M_WALL, M_WINDOW, 6, 3, 2, 2, 2);
		m.Gable(1, 1, 15, 15, 22, false, M_ROOF);
		return true;
	case SPR_HOUSE_HOTEL_N:
	case SPR_HOUSE_HOTEL_S:
		ty = id == SPR_HOUSE_HOTEL_S;
		m.Box(2, 2, 0, 14, 30, 5, M_WALL_DARK);
		m.Walls(2, 2, 5, 14, 30, 36, M_WALL, M_WINDOW, 5, 3, 2, 1, 3);
		m.Door(14, 14, 0, true, 4, 5);
		m.Box(14, 12, 4, 16, 20, 5, M_RED); // the canopy
		m.Rim(2, 2, 14, 30, 36, M_ROOF);
		m.Box(3, 3, 36, 13, 29, 37, M_ROOF_DARK);
		m.Box(12, 6, 37, 13, 24, 40, M_YELLOW); // its name along the roof
		return true;
	case SPR_HOUSE_PARK:
		Park(m, false);
		return true;
	case SPR_HOUSE_PARK_POND:
		Park(m, true);
		return true;
	case SPR_HOUSE_STATUE:
		Statue(m, tropic);
		return true;
	case SPR_HOUSE_FOUNTAIN:
		Fountain(m, tropic);
		return true;
	case SPR_HOUSE_MODERN_OFFICE:
		m.Box(2, 2, 0, 14, 14, 48, M_WALL);
		for (int z = 3; z < 46; z += 4)
			m.Box(2, 3, z, 14, 13, z + 2, M_GLASS_DARK);
		for (int z = 3; z < 46; z += 4)
			m.Box(3, 2, z, 13, 14, z + 2, M_GLASS_DARK);
		m.Box(3, 3, 48, 13, 13, 49, M_ROOF);
		return true;
	case SPR_HOUSE_FLATS:
		Flats(m, 2, 1, 14, 15, 34, M_WALL, false);
		return true;
	case SPR_HOUSE_GLASS_TOWER:
		GlassTower(m, 2, 2, 14, 14, 78);
		return true;
	case SPR_HOUSE_THEATRE:
		m.Walls(1, 2, 0, 14, 14, 24, M_STONE, M_WINDOW, 12, 3, 1, 4, 6);
		for (int y = 3; y < 14; y += 3)
			m.Box(14, y, 0, 15, y + 1, 20, M_WHITE); // columns
		m.Box(14, 2, 20, 16, 14, 22, M_STONE);
		m.Gable(13, 2, 16, 14, 22, false, M_STONE);
		m.Hip(1, 2, 14, 14, 24, M_ROOF);
		return true;
	case SPR_HOUSE_ARCADE:
		m.Box(1, 1, 0, 15, 15, 8, M_GLASS);
		m.Box(1, 1, 7, 16, 16, 8, M_WALL_DARK);
		m.Walls(1, 1, 8, 15, 15, 18, M_WALL, M_WINDOW, 5, 2, 1, 1, 2);
		m.Gable(2, 1, 14, 15, 18, false, M_GLASS, 2);
		return true;
	case SPR_HOUSE_STADIUM_1:
	case SPR_HOUSE_STADIUM_2:
	case SPR_HOUSE_STADIUM_3:
	case SPR_HOUSE_STADIUM_4: {
		/* Parts in type order: the base, y + 1, x + 1, both. */
		unsigned p = id - SPR_HOUSE_STADIUM_1;
		tx = p >= 2;
		ty = p == 1 || p == 3;
		Stadium(m);
		return true;
	}
	case SPR_HOUSE_OLD_HOUSES:
		House(m, 3, 1, 13, 7, 9, true, M_BRICK);
		House(m, 3, 9, 13, 15, 10, true, M_WALL);
		Chimney(m, 7, 3, 12, 17);
		return true;
	case SPR_HOUSE_COTTAGES:
		House(m, 6, 3, 13, 13, 8, false, M_WALL);
		m.Box(1, 1, 0, 4, 15, 2, M_HEDGE);
		Chimney(m, 9, 4, 10, 15);
		return true;
	case SPR_HOUSE_HOUSES:
		House(m, 3, 3, 13, 13, 11, false, M_WALL);
		Chimney(m, 5, 10, 14, 20);
		return true;
	case SPR_HOUSE_APARTMENTS:
		Flats(m, 2, 2, 14, 14, 30, M_WALL, true);
		return true;
	case SPR_HOUSE_TALL_FLATS:
		Flats(m, 3, 2, 13, 14, 60, M_CONCRETE, false);
		for (int z = 2; z < 58; z += 6)
			m.Box(3, 2, z, 13, 3, z + 1, M_WALL);
		return true;
	case SPR_HOUSE_OLD_SHOPS:
		m.Box(1, 1, 0, 15, 15, 7, M_WOOD);
		for (int y = 2; y < 14; y += 4)
			m.Box(15, y, 1, 16, y + 2, 5, M_GLASS);
		m.Walls(1, 1, 7, 15, 15, 20, M_WALL, M_WINDOW, 6, 4, 2, 2, 3);
		m.Gable(0, 0, 16, 16, 20, true, M_ROOF);
		Chimney(m, 3, 3, 24, 30);
		return true;
	case SPR_HOUSE_MODERN_SHOPS:
		m.Box(1, 1, 0, 15, 15, 8, M_GLASS);
		m.Box(0, 0, 8, 16, 16, 9, M_WALL_DARK);
		m.Walls(2, 2, 9, 14, 14, 32, M_WALL, M_GLASS_DARK, 5, 3, 2, 1, 3);
		m.Box(2, 2, 32, 14, 14, 33, M_ROOF);
		return true;
	case SPR_HOUSE_CINEMA:
		m.Walls(1, 2, 0, 15, 14, 22, M_WALL, M_WALL_DARK, 22, 4, 1, 8, 8);
		m.Box(15, 2, 10, 16, 14, 16, M_YELLOW); // the marquee
		for (int y = 3; y < 14; y += 2)
			m.Set(16, y, 13, M_WINDOW_LIT);
		m.Door(15, 6, 0, true, 4, 6);
		m.Box(1, 2, 22, 15, 14, 23, M_ROOF);
		m.Box(10, 6, 23, 13, 10, 30, M_RED);
		return true;
	case SPR_HOUSE_SPORTS_1:
	case SPR_HOUSE_SPORTS_2:
	case SPR_HOUSE_SPORTS_3:
	case SPR_HOUSE_SPORTS_4: {
		unsigned p = id - SPR_HOUSE_SPORTS_1;
		tx = p >= 2;
		ty = p == 1 || p == 3;
		SportsGround(m);
		return true;
	}
	case SPR_HOUSE_MODERN_TOWER:
		GlassTower(m, 3, 3, 13, 13, 80, M_GLASS_DARK);
		m.Box(2, 2, 0, 14, 14, 10, M_WALL);
		m.Box(7, 7, 80, 9, 9, 90, M_METAL);
		return true;
	case SPR_HOUSE_CHAPEL:
		m.Walls(3, 4, 0, 13, 12, 12, M_STONE, M_WINDOW, 12, 3, 1, 4, 5);
		m.Gable(2, 3, 14, 13, 12, true, M_ROOF);
		m.Box(11, 7, 16, 13, 9, 26, M_STONE);
		m.Cone(12, 8, 1.8, 26, 8, M_ROOF);
		m.Door(13, 7, 0, true, 2, 5);
		return true;
	case SPR_HOUSE_MALL_1:
	case SPR_HOUSE_MALL_2:
	case SPR_HOUSE_MALL_3:
	case SPR_HOUSE_MALL_4: {
		unsigned p = id - SPR_HOUSE_MALL_1;
		tx = p >= 2;
		ty = p == 1 || p == 3;
		Mall(m);
		return true;
	}

	/* Sub-arctic. */
	case SPR_HOUSE_ARCTIC_CHALET:
		Chalet(m, 3, 3, 13, 13, 10, false, M_TIMBER);
		return true;
	case SPR_HOUSE_ARCTIC_APARTMENTS:
		m.Walls(2, 2, 0, 14, 14, 24, M_WALL, M_WINDOW, 6, 3, 2, 2, 2);
		m.Gable(1, 1, 15, 15, 24, true, M_ROOF, 2);
		return true;
	case SPR_HOUSE_ARCTIC_HOUSES:
		Chalet(m, 3, 1, 13, 7, 10, true, M_WALL);
		Chalet(m, 3, 9, 13, 15, 8, true, M_TIMBER);
		return true;
	case SPR_HOUSE_ARCTIC_TIMBER:
		Chalet(m, 4, 3, 12, 13, 9, false, M_TIMBER);
		Chimney(m, 7, 4, 12, 21);
		return true;
	case SPR_HOUSE_ARCTIC_OFFICE_1:
		Office(m, 2, 2, 14, 14, 50, M_WALL, M_WINDOW, 5, 2);
		m.Hip(2, 2, 14, 14, 51, M_ROOF);
		return true;
	case SPR_HOUSE_ARCTIC_OFFICE_2:
		Office(m, 2, 2, 14, 14, 68, M_CONCRETE, M_WINDOW, 5, 3);
		return true;
	case SPR_HOUSE_ARCTIC_OFFICE_3:
		GlassTower(m, 2, 2, 14, 14, 76, M_GLASS);
		return true;
	case SPR_HOUSE_ARCTIC_HUT:
		Chalet(m, 4, 4, 12, 12, 6, true, M_TIMBER);
		m.Box(1, 1, 0, 4, 5, 3, M_WOOD); // the woodpile
		return true;
	case SPR_HOUSE_ARCTIC_FLATS:
		Flats(m, 2, 2, 14, 14, 26, M_WALL, false);
		m.Gable(1, 1, 15, 15, 27, false, M_ROOF, 2);
		return true;
	case SPR_HOUSE_ARCTIC_CHURCH:
		Church(m, true);
		return true;
	case SPR_HOUSE_ARCTIC_COTTAGE:
		Chalet(m, 2, 4, 14, 12, 9, true, M_STONE);
		Chimney(m, 4, 7, 12, 22);
		return true;
	case SPR_HOUSE_ARCTIC_OLD_FLATS:
		m.Walls(2, 2, 0, 14, 14, 24, M_BRICK, M_WINDOW, 6, 3, 1, 2, 3);
		m.Gable(1, 1, 15, 15, 24, false, M_ROOF, 2);
		return true;
	case SPR_HOUSE_ARCTIC_HOTEL_N:
	case SPR_HOUSE_ARCTIC_HOTEL_S:
		ty = id == SPR_HOUSE_ARCTIC_HOTEL_S;
		m.Box(2, 2, 0, 14, 30, 4, M_STONE);
		m.Walls(2, 2, 4, 14, 30, 28, M_TIMBER, M_WINDOW, 6, 3, 2, 2, 2);
		m.Door(14, 14, 0, true, 4, 5);
		m.Gable(1, 1, 15, 31, 28, false, M_ROOF, 2);
		return true;
	case SPR_HOUSE_ARCTIC_MID_FLATS:
		Flats(m, 2, 2, 14, 14, 42, M_CONCRETE, false);
		return true;
	case SPR_HOUSE_ARCTIC_OFFICE_4:
		Office(m, 3, 2, 13, 14, 66, M_WALL, M_GLASS, 4, 2);
		m.Hip(3, 2, 13, 14, 67, M_ROOF, 1);
		return true;
	case SPR_HOUSE_ARCTIC_WIDE_W:
	case SPR_HOUSE_ARCTIC_WIDE_E:
		tx = id == SPR_HOUSE_ARCTIC_WIDE_E;
		Office(m, 2, 2, 30, 14, 46, M_WALL, M_WINDOW, 5, 2);
		m.Gable(2, 2, 30, 14, 47, true, M_ROOF, 1);
		return true;

	/* Sub-tropical. */
	case SPR_HOUSE_DESERT_HOUSE:
		Adobe(m, 3, 3, 13, 13, 12);
		m.Box(3, 3, 12, 7, 7, 16, M_WALL);
		return true;
	case SPR_HOUSE_DESERT_DOME:
		Adobe(m, 3, 3, 13, 13, 12);
		m.Dome(8, 8, 5, 12, M_ROOF);
		return true;
	case SPR_HOUSE_DESERT_COURTYARD:
		m.Box(1, 1, 0, 15, 15, 1, M_SAND);
		Adobe(m, 2, 2, 14, 6, 12);
		Adobe(m, 2, 6, 6, 14, 12);
		m.Box(9, 9, 1, 10, 10, 12, M_WOOD);
		m.Box(7, 9, 11, 12, 10, 12, M_TREE);
		m.Box(9, 7, 11, 10, 12, 12, M_TREE);
		return true;
	case SPR_HOUSE_DESERT_HUT:
		Adobe(m, 4, 4, 12, 12, 8);
		m.Dome(8, 8, 3, 8, M_WALL);
		return true;
	case SPR_HOUSE_DESERT_APARTMENTS:
		Adobe(m, 2, 2, 14, 14, 26);
		for (int z = 7; z < 24; z += 7)
			m.Box(14, 4, z, 15, 12, z + 1, M_WALL_DARK);
		return true;
	case SPR_HOUSE_DESERT_CHURCH:
		Adobe(m, 2, 4, 12, 12, 14);
		m.Dome(7, 8, 4, 14, M_ROOF);
		m.Walls(11, 5, 0, 15, 9, 30, M_WALL, M_WINDOW, 10, 2, 1, 6, 3);
		m.Dome(13, 7, 2, 30, M_ROOF);
		m.Box(13, 7, 32, 14, 8, 36, M_GOLD);
		return true;
	case SPR_HOUSE_DESERT_TERRACE:
		Adobe(m, 2, 2, 14, 14, 8);
		Adobe(m, 2, 2, 9, 9, 16);
		m.Box(10, 10, 8, 14, 14, 9, M_RED); // an awning on the terrace
		return true;
	case SPR_HOUSE_DESERT_FLATS_1:
		Adobe(m, 2, 2, 14, 14, 30);
		m.Dome(8, 8, 3, 30, M_ROOF);
		return true;
	case SPR_HOUSE_DESERT_FLATS_2:
		Adobe(m, 2, 2, 14, 14, 34);
		for (int z = 5; z < 32; z += 7)
			m.Box(2, 2, z, 15, 15, z + 1, M_WALL_DARK);
		return true;
	case SPR_HOUSE_DESERT_WIDE_W:
	case SPR_HOUSE_DESERT_WIDE_E:
		tx = id == SPR_HOUSE_DESERT_WIDE_E;
		GlassTower(m, 2, 2, 30, 14, 50, M_GLASS);
		m.Box(12, 4, 50, 20, 12, 54, M_WALL);
		return true;
	case SPR_HOUSE_DESERT_FLATS_3:
		Adobe(m, 2, 2, 14, 14, 28);
		m.Box(9, 3, 28, 13, 7, 32, M_WALL);
		return true;
	case SPR_HOUSE_DESERT_OFFICE:
		GlassTower(m, 3, 3, 13, 13, 62, M_GLASS_DARK);
		m.Box(2, 2, 0, 14, 14, 8, M_WALL);
		m.Dome(8, 8, 4, 62, M_ROOF);
		return true;

	/* Toyland. */
	case SPR_HOUSE_TOY_CHURCH:
		ToyBlock(m, 3, 4, 0, 13, 12, 14, M_WALL, M_WHITE);
		m.Gable(2, 3, 14, 13, 14, true, M_ROOF);
		m.Cylinder(12, 8, 3, 0, 26, M_YELLOW);
		m.Cone(12, 8, 4, 26, 18, M_ROOF);
		m.Box(12, 8, 44, 13, 9, 46, M_GOLD);
		return true;
	case SPR_HOUSE_TOY_BLOCKS:
		ToyBlock(m, 2, 2, 0, 14, 14, 12, M_WALL, M_YELLOW);
		ToyBlock(m, 4, 4, 12, 12, 12, 20, M_RED, M_BLUE);
		m.Gable(3, 3, 13, 13, 20, true, M_ROOF);
		return true;
	case SPR_HOUSE_TOY_MUSHROOM:
		m.Cylinder(8, 8, 3.5, 0, 10, M_WHITE);
		m.Door(12, 7, 0, true, 2, 4);
		m.Dome(8, 8, 7.5, 10, M_ROOF);
		static constexpr int SPOTS[3][3] = {{12, 8, 12}, {8, 13, 13}, {11, 11, 15}};
		for (const auto &spot : SPOTS)
			m.Set(spot[0], spot[1], spot[2], M_WHITE);
		return true;
	case SPR_HOUSE_TOY_HOUSE_1:
	case SPR_HOUSE_TOY_HOUSE_2:
	case SPR_HOUSE_TOY_HOUSE_3:
	case SPR_HOUSE_TOY_HOUSE_4: {
		unsigned k = id - SPR_HOUSE_TOY_HOUSE_1;
		static const Material STRIPES[4] = {M_YELLOW, M_PINK, M_GREEN, M_ORANGE};
		ToyBlock(m, 3, 3, 0, 13, 13, 12, M_WALL, STRIPES[k]);
		m.Door(13, 7, 0, true, 2, 5);
		if (k % 2) {
			m.Cone(8, 8, 6.5, 12, 12, M_ROOF);
		} else {
			m.Gable(2, 2, 14, 14, 12, k == 0, M_ROOF);
		}
		return true;
	}
	case SPR_HOUSE_TOY_OFFICE_TALL:
		for (int z = 0; z < 60; z += 10)
			ToyBlock(m, 3 + (z / 10) % 2, 3, z, 13 + (z / 10) % 2 - 1, 13, z + 10, M_WALL, M_WINDOW_LIT);
		m.Dome(8, 8, 4, 60, M_ROOF);
		return true;
	case SPR_HOUSE_TOY_LONG_N:
	case SPR_HOUSE_TOY_LONG_S:
		ty = id == SPR_HOUSE_TOY_LONG_S;
		ToyBlock(m, 3, 2, 0, 13, 30, 16, M_WALL, M_BLUE);
		m.Gable(2, 1, 14, 31, 16, false, M_ROOF);
		m.Cylinder(8, 16, 2, 16, 28, M_YELLOW);
		return true;
	case SPR_HOUSE_TOY_OFFICE:
		ToyBlock(m, 2, 2, 0, 14, 14, 40, M_WALL, M_WINDOW);
		m.Hip(2, 2, 14, 14, 40, M_ROOF);
		return true;
	case SPR_HOUSE_TOY_SHOP:
		ToyBlock(m, 2, 2, 0, 14, 14, 14, M_WALL, M_WHITE);
		m.Box(14, 2, 5, 15, 14, 10, M_GLASS);
		m.Gable(1, 1, 15, 15, 14, false, M_ROOF);
		/* A teddy bear's head on the roof. */
		m.Dome(8, 8, 3, 20, M_WOOD);
		m.Cylinder(8, 8, 3, 18, 20, M_WOOD);
		m.Set(8, 5, 23, M_WOOD);
		m.Set(8, 11, 23, M_WOOD);
		return true;
	case SPR_HOUSE_TOY_SWEET_HOUSE:
		m.Walls(3, 3, 0, 13, 13, 12, M_WOOD, M_PINK, 6, 3, 1, 2, 2);
		m.Gable(2, 2, 14, 14, 12, true, M_WHITE);
		for (int x = 2; x < 14; x += 3)
			m.Box(x, 1, 11, x + 2, 2, 13, M_RED);
		for (int x = 2; x < 14; x += 3)
			m.Box(x, 14, 11, x + 2, 15, 13, M_GREEN);
		m.Box(8, 7, 22, 10, 9, 28, M_PINK); // a candy chimney
		return true;
	case SPR_HOUSE_TOY_FLATS_1:
		ToyBlock(m, 2, 2, 0, 14, 14, 36, M_WALL, M_WINDOW);
		m.Rim(2, 2, 14, 14, 36, M_ROOF);
		m.Dome(8, 8, 3, 36, M_ROOF);
		return true;
	case SPR_HOUSE_TOY_FLATS_2:
		m.Cylinder(8, 8, 6, 0, 38, M_WALL);
		for (int z = 3; z < 38; z += 6)
			m.Cylinder(8, 8, 6.3, z, z + 2, M_WINDOW);
		m.Cone(8, 8, 7, 38, 6, M_ROOF);
		return true;
	case SPR_HOUSE_TOY_OFFICE_2:
		ToyBlock(m, 2, 2, 0, 14, 14, 20, M_WALL, M_PURPLE);
		ToyBlock(m, 4, 4, 20, 12, 12, 44, M_WALL, M_YELLOW);
		m.Cone(8, 8, 5, 44, 8, M_ROOF);
		return true;
	case SPR_HOUSE_TOY_STATUE:
		m.Box(4, 4, 0, 12, 12, 4, M_PINK);
		m.Cylinder(8, 8, 2.5, 4, 14, M_BLUE); // a wind-up soldier
		m.Dome(8, 8, 2.5, 14, M_YELLOW);
		m.Box(7, 7, 17, 9, 9, 24, M_RED);
		m.Box(10, 7, 8, 11, 9, 12, M_GOLD); // its key
		return true;
	case SPR_HOUSE_TOY_JELLY_TOWER:
		for (int z = 0; z < 60; z += 12) {
			static const Material JELLY[5] = {M_RED, M_GREEN, M_YELLOW, M_ORANGE, M_PINK};
			double r = 6.5 - z / 16.0;
			m.Cylinder(8, 8, r, z, z + 10, JELLY[(z / 12) % 5]);
			m.Cylinder(8, 8, r - 1, z + 10, z + 12, M_WALL);
		}
		m.Box(8, 7, 60, 9, 9, 62, M_RED);
		return true;
	case SPR_HOUSE_TOY_SPINNING_TOP:
		m.Cone(8, 8, 1.5, 0, 2, M_METAL);
		for (int k = 0; k < 12; k++)
			m.Cylinder(8, 8, 1.5 + k * 0.5, 2 + k, 3 + k, k % 4 < 2 ? M_WALL : M_YELLOW);
		m.Cone(8, 8, 7.5, 14, 14, M_ROOF);
		m.Cylinder(8, 8, 1, 28, 34, M_WOOD);
		m.Door(13, 7, 8, true, 2, 4);
		return true;
	}
	return false;
}

/** The town's paving: grey slabs, a kerb along the edges. */
Sprite MakePavedGround(unsigned landscape)
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		int u = int(sp.u * 16), v = int(sp.v * 16);
		if (u == 0 || v == 0 || u >= 15 || v >= 15) return Lit(RAMP_GREY, 8, sp.light, 0);
		bool joint = u % 4 == 0 || v % 4 == 0;
		int n = int(Noise(uint32_t(u), uint32_t(v), 1421) % 3) - 1;
		return Lit(landscape == 3 ? RAMP_SAND : RAMP_GREY, joint ? 6 : 10, sp.light, joint ? 0 : n);
	});
	return Crop(cv);
}

/** The lift cabin: a lit box three pixels wide, drawn with its foot on the point the tower gives it. */
Sprite MakeLiftCabin()
{
	Canvas cv(-1, -4, 3, 4);
	cv.FillRect(-1, -4, 1, -1, Shade(RAMP_YELLOW, 6));
	cv.Set(0, -3, Shade(RAMP_YELLOW, 7));
	cv.FillRect(-1, -1, 1, -1, Shade(RAMP_GREY, 5));
	return cv.s;
}

} // namespace

Sprite MakeHouseSprite(uint32_t id, unsigned landscape)
{
	if (id == SPR_HOUSE_PAVED_GROUND) return MakePavedGround(landscape);
	if (id == SPR_HOUSE_LIFT_CABIN) return MakeLiftCabin();
	Model m;
	int tx, ty;
	if (!BuildModel(id, landscape, m, tx, ty)) return Sprite();
	/* The office tower keeps its full frame, so the lift cabin meets its shaft at the fixed offset. */
	if (id == SPR_HOUSE_OFFICE_TOWER) return RenderTile(m, tx, ty, HOUSE_LIFT_TOWER_HEIGHT, false);
	return RenderTile(m, tx, ty, std::min(m.top, 127), true);
}

} // namespace gfxgen
