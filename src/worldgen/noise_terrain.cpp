/** @file noise_terrain.cpp The noise terrain generator: layered random noise, a sea level, coast lines and slopes. */
#include "worldgen/noise_terrain.h"

#include "core/map.h"
#include "core/random.h"
#include "core/settings.h"
#include "worldgen/genworld.h"
#include "worldgen/landgen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Builds the map's relief in one shared height map, counted in sixteenths of a level.
// GenerateNoiseTerrain drives it: allocate, layer random noise, set the sea level, then cut,
// flatten and reshape the land before the levels are written to the tiles. The helpers work in
// place on that buffer, so they need it allocated. Their order matters, because cutting coasts and
// reshaping heights leave steep steps that the slope limit after them takes away.
NoiseHeightMap _height_map;

namespace {

constexpr int16 HEIGHT_UNSET = -32768;

/** Amplitudes by smoothness and by noise step (64, 32, ... 1 tiles, then five steps that add nothing). */
constexpr int16 AMPLITUDES[4][12] = {
    {1000, 350, 123, 43, 15, 1, 1, 0, 0, 0, 0, 0},
    {1000, 1000, 403, 200, 64, 8, 1, 0, 0, 0, 0, 0},
    {1000, 1200, 800, 500, 200, 16, 4, 0, 0, 0, 0, 0},
    {1500, 1000, 1200, 1000, 500, 32, 20, 0, 0, 0, 0, 0},
};
/** Water share per 1024 tiles by the sea-level difficulty value. */
constexpr uint WATER_SHARE[4] = {20, 80, 250, 400};
/** Highest level by the terrain-type difficulty value. */
constexpr int MAX_HEIGHT[4] = {6, 9, 12, 15};

// Gives an index into the four-entry tables: -1 gives 0 and 7 gives 3.
uint ClampedDifficulty(int32 value)
{
	return (uint)std::clamp<int32>(value, 0, 3);
}

// Overwrites the pointer without freeing it, so no map may be held on entry. A 256 x 256 map gets
// 257 x 257 = 66049 corners.
bool AllocateHeightMap()
{
	_height_map.size_x = MapSizeX();
	_height_map.size_y = MapSizeY();
	_height_map.dim_x = MapSizeX() + 1;
	_height_map.total = (uint64)(MapSizeX() + 1) * (MapSizeY() + 1);
	_height_map.h = new (std::nothrow) int16[_height_map.total];
	if (_height_map.h == nullptr) return false;
	std::fill(_height_map.h, _height_map.h + _height_map.total, HEIGHT_UNSET);
	return true;
}

// Each pass halves the grid step, fills the new points with the mean of their neighbours, then
// shifts every grid point at random. The shorter side must be a power of two that divides the
// longer one, and smoothness 0-3.
void GenerateNoise(uint smoothness)
{
	NoiseHeightMap &hm = _height_map;
	const uint m = std::min(hm.size_x, hm.size_y);
	uint log_frequency = 0;
	// For m = 256 this gives 2: steps 256 and 128 add no noise, and step 64 takes the first
	// amplitude.
	if (m > 64) {
		while ((64u << log_frequency) < m)
			log_frequency++;
	}
	for (uint i = 0; (m >> i) != 0; i++) {
		const uint step = m >> i;
		const uint amplitude = i < log_frequency || i - log_frequency >= 12 ? 0 : (uint)AMPLITUDES[smoothness][i - log_frequency];
		if (i == 0) {
			for (uint y = 0; y <= hm.size_y; y += step) {
				for (uint x = 0; x <= hm.size_x; x += step)
					hm.At(x, y) = (int16)(amplitude == 0 ? 0 : RandomHeightOffset(amplitude));
			}
			continue;
		}
		// Rows first: the column pass below also reads the points filled here, which would still
		// be unset the other way round.
		for (uint y = 0; y <= hm.size_y; y += 2 * step) {
			for (uint x = 0; x < hm.size_x; x += 2 * step)
				hm.At(x + step, y) = (int16)((hm.At(x, y) + hm.At(x + 2 * step, y)) / 2);
		}
		for (uint x = 0; x <= hm.size_x; x += step) {
			for (uint y = 0; y + 2 * step <= hm.size_y; y += 2 * step)
				hm.At(x, y + step) = (int16)((hm.At(x, y) + hm.At(x, y + 2 * step)) / 2);
		}
		if (amplitude == 0) continue;
		for (uint y = 0; y <= hm.size_y; y += step) {
			for (uint x = 0; x <= hm.size_x; x += step)
				hm.At(x, y) = (int16)(hm.At(x, y) + RandomHeightOffset(amplitude));
		}
	}
}

/** Shifts the heights so that the share of the map lies under water and scales the rest to the highest level. */
void SetWaterLevelAndScale(uint water_share, int top)
{
	NoiseHeightMap &hm = _height_map;
	const auto [lo, hi] = std::minmax_element(hm.h, hm.h + hm.total);
	const int h_min = *lo, h_max = *hi;
	std::vector<uint64> histogram((size_t)(h_max - h_min + 1), 0);
	for (uint64 i = 0; i < hm.total; i++)
		histogram[(size_t)(hm.h[i] - h_min)]++;

	const uint64 desired = ((uint64)water_share * hm.size_x * hm.size_y) >> 10;
	int water_level = h_max;
	uint64 count = 0;
	for (int v = h_min; v <= h_max; v++) {
		count += histogram[(size_t)(v - h_min)];
		if (count >= desired) {
			water_level = v;
			break;
		}
	}

	/* A map all of one height has nothing above the water to scale. */
	const int64 span = std::max<int64>(h_max - water_level, 1);
	for (uint64 i = 0; i < hm.total; i++) {
		// With top 96 and a span of 200, a corner 100 above the water level becomes 48 + 16 = 64,
		// one at it 16, one 50 below it -8, raised to 0, and the highest 112, cut to 95.
		const int64 v = (int64)(hm.h[i] - water_level) * top / span + 16;
		hm.h[i] = (int16)std::clamp<int64>(v, 0, top - 1);
	}
}

/** The width of one edge's coast cut from its noise. */
uint CoastWidth(double noise, uint margin, bool small)
{
	const int d = std::abs((int)noise);
	uint width = margin + (uint)std::max(d, 4 - d);
	if (small && width > 5) width = (uint)(width / 1.5);
	return width;
}

void CutCoastLines()
{
	NoiseHeightMap &hm = _height_map;
	// The number of trailing zero bits is the side's power of two: 256 gives 8 and so a margin of
	// 64 >> 4 = 4.
	const uint s = (uint)std::min(std::countr_zero(MapSizeX()), std::countr_zero(MapSizeY()));
	const uint margin = (s * s) >> 4;
	const bool small = s <= 7;
	const uint sx = hm.size_x, sy = hm.size_y;
	for (uint y = 0; y <= sy; y++) {
		const double fy = y;
		uint w = CoastWidth((CoastNoise2D(sy - fy, fy, 0.9, 53) + 0.25) * 5 + (CoastNoise2D(fy, fy, 0.35, 179) + 1) * 12, margin, small);
		for (uint x = 0; x < std::min(w, sx + 1); x++)
			hm.At(x, y) = 0;
		w = CoastWidth((CoastNoise2D(sy - fy, fy, 0.85, 101) + 0.3) * 6 + (CoastNoise2D(fy, fy, 0.45, 67) + 0.75) * 8, margin, small);
		if (w <= sx) {
			for (uint x = sx - w; x <= sx; x++)
				hm.At(x, y) = 0;
		}
	}
	for (uint x = 0; x <= sx; x++) {
		const double fx = x;
		uint w = CoastWidth((CoastNoise2D(fx, sy / 2, 0.9, 167) + 0.4) * 5 + (CoastNoise2D(fx, sy / 3, 0.4, 211) + 0.7) * 9, margin, small);
		for (uint y = 0; y < std::min(w, sy + 1); y++)
			hm.At(x, y) = 0;
		w = CoastWidth((CoastNoise2D(fx, sy / 3, 0.85, 71) + 0.25) * 6 + (CoastNoise2D(fx, sy / 3, 0.35, 193) + 0.75) * 12, margin, small);
		if (w <= sy) {
			for (uint y = sy - w; y <= sy; y++)
				hm.At(x, y) = 0;
		}
	}
}

/** No corner rises more than dh above the lower of its two neighbours towards the north, then towards the south. */
void HeightMapLimitSlopes(int dh)
{
	NoiseHeightMap &hm = _height_map;
	for (uint y = 0; y < hm.size_y; y++) {
		for (uint x = 0; x < hm.size_x; x++) {
			// Reads corners already lowered in this sweep, so one low corner limits the whole run
			// behind it: with dh 16, a 0 followed by 60, 60 gives 16, 32.
			int16 &h = hm.At(x + 1, y + 1);
			h = (int16)std::min<int>(h, std::min(hm.At(x, y + 1), hm.At(x + 1, y)) + dh);
		}
	}
	for (uint y = hm.size_y; y-- > 0;) {
		for (uint x = hm.size_x; x >= 1; x--) {
			int16 &h = hm.At(x - 1, y);
			h = (int16)std::min<int>(h, std::min(hm.At(x, y), hm.At(x - 1, y + 1)) + dh);
		}
	}
}

bool InsideHeightMap(int x, int y)
{
	return x >= 0 && y >= 0 && (uint)x <= _height_map.size_x && (uint)y <= _height_map.size_y;
}

/** From the edge inwards past the water, the land rises gently from the first point where land is near. */
void HeightMapSmoothCoastInDirection(int x, int y, int dx, int dy)
{
	NoiseHeightMap &hm = _height_map;
	// Steps over level 0 (heights up to 15) for at most 35 corners; dx and dy swapped give the two
	// sideways neighbours.
	for (uint steps = 0; InsideHeightMap(x, y) && steps < 35 && hm.At(x, y) <= 15; steps++) {
		if (InsideHeightMap(x + dy, y + dx) && hm.At(x + dy, y + dx) > 0) break;
		if (InsideHeightMap(x - dy, y - dx) && hm.At(x - dy, y - dx) > 0) break;
		x += dx;
		y += dy;
	}
	if (!InsideHeightMap(x, y)) return;
	// Each corner may top the one before by 4, 5, 6 and so on: high land becomes 20, 25, 31, 38.
	// Lower land stays as it is.
	int previous = 16, increment = 4;
	for (uint n = 0; n < 36 && InsideHeightMap(x, y); n++, increment++) {
		int16 &h = hm.At(x, y);
		h = (int16)std::min(h, (int16)(previous + increment));
		previous = h;
		x += dx;
		y += dy;
	}
}

void SmoothCoasts()
{
	const int sx = (int)_height_map.size_x, sy = (int)_height_map.size_y;
	for (int x = 0; x < sx; x++) {
		HeightMapSmoothCoastInDirection(x, 0, 0, 1);
		HeightMapSmoothCoastInDirection(x, sy - 1, 0, -1);
	}
	for (int y = 0; y < sy; y++) {
		HeightMapSmoothCoastInDirection(0, y, 1, 0);
		HeightMapSmoothCoastInDirection(sx - 1, y, -1, 0);
	}
}

/** Reshapes the heights above the lowest land by climate: plains and peaks in the shapes each climate wants. */
void HeightMapSineTransform(int top)
{
	const uint climate = _opt.landscape <= LT_TOYLAND ? _opt.landscape : (uint)LT_TEMPERATE;
	NoiseHeightMap &hm = _height_map;
	for (uint64 i = 0; i < hm.total; i++) {
		const int h = hm.h[i];
		if (h <= 11) continue;
		double f = (double)(h - 12) / (top - 12);
		switch (climate) {
		case LT_ARCTIC:
			f = f < 0.75 ? 0.875 * (std::sin((2 * f / 0.75 - 1) * M_PI / 2) + 1) / 2 : 1 - (1 - f) / 2;
			break;
		case LT_TROPIC:
			// Both halves meet at 0.25 for f = 0.5, and the sine part ends at 1.
			f = f <= 0.5 ? f / 2 : (0.75 * std::sin((4 * f - 3) * M_PI / 2) + 1.25) / 2;
			break;
		default: // temperate and toyland
			f = (std::sin((2 * f - 1) * M_PI / 2) + 1) / 2;
			break;
		}
		hm.h[i] = (int16)std::clamp((int)(f * (top - 12) + 12), 0, top - 1);
	}
}

void WriteTiles()
{
	NoiseHeightMap &hm = _height_map;
	// Drops the sixteenths: 47 >> 4 = 2. The outer two rows and columns get no height here; the
	// last of each becomes void below.
	for (uint y = 2; y + 3 <= hm.size_y; y++) {
		for (uint x = 2; x + 3 <= hm.size_x; x++)
			MakeGeneratedGrassTile(TileXY(x, y), (uint)std::clamp(hm.At(x, y) >> 4, 0, 15));
	}
	for (uint y = 0; y + 1 < hm.size_y; y++)
		_m[TileXY(hm.size_x - 1, y)] = MapTile{(uint8)(MP_VOID << 4), 0, 0, 0, 0, 0, 0};
	for (uint x = 0; x < hm.size_x; x++)
		_m[TileXY(x, hm.size_y - 1)] = MapTile{(uint8)(MP_VOID << 4), 0, 0, 0, 0, 0, 0};
}

} // namespace

double HashNoise(int x, int y, int prime)
{
	// Unsigned arithmetic wraps on overflow, which the mixing relies on. The seed enters here, so
	// no game random numbers are drawn.
	uint32 n = (uint32)x + (uint32)y * (uint32)prime + _patch_settings.generation_seed;
	n = (n << 13) ^ n;
	return 1.0 - (double)((n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFF) / 1073741824.0;
}

// Octave i blends the four lattice points around (x, y) on a grid of 64 >> i tiles. Coordinates
// must not be negative, as the cast to int rounds towards zero.
double CoastNoise2D(double x, double y, double persistence, int prime)
{
	double total = 0;
	for (int i = 0; i < 6; i++) {
		const double u = x * (1 << i) / 64, v = y * (1 << i) / 64;
		const int iu = (int)u, iv = (int)v;
		const double fu = u - iu, fv = v - iv;
		const double a = HashNoise(iu, iv, prime), b = HashNoise(iu, iv + 1, prime);
		const double c = HashNoise(iu + 1, iv, prime), d = HashNoise(iu + 1, iv + 1, prime);
		const double r1 = a + fu * (c - a), r2 = b + fu * (d - b);
		total += std::pow(persistence, i) * (r1 + fv * (r2 - r1));
	}
	return total;
}

// Amplitude 1000 gives -16000 to 16000 before the shift and -250 to 250 after it; the shift rounds
// down, so amplitude 1 gives -1 or 0.
int RandomHeightOffset(uint amplitude)
{
	const uint32 hi = NextGameRandom() & 0xFFFF;
	const uint32 r = (hi << 16) | (NextGameRandom() & 0xFFFF);
	const int64 v = (int64)(r % (32 * amplitude + 1)) - 16 * (int64)amplitude;
	return (int)(v >> 6);
}

void ReleaseHeightMap()
{
	delete[] _height_map.h;
	_height_map.h = nullptr;
}

void GenerateNoiseTerrain()
{
	if (!AllocateHeightMap()) return;
	// From here on an abort has a buffer to free.
	SetWorldGenAbortCallback(ReleaseHeightMap);

	const uint smoothness = std::min<uint>(_patch_settings.tgen_smoothness, 3);
	const int top = 16 * MAX_HEIGHT[ClampedDifficulty(_opt.diff.terrain_type)];
	GenerateNoise(smoothness);
	StepGenWorldProgress(GWP_RELIEF);

	SetWaterLevelAndScale(WATER_SHARE[ClampedDifficulty(_opt.diff.quantity_sea_lakes)], top);
	CutCoastLines();
	HeightMapLimitSlopes(3 * (int)smoothness + 7);
	SmoothCoasts();
	HeightMapLimitSlopes(3 * (int)smoothness + 7);
	HeightMapSineTransform(top);
	// 16 is one level, so tiles side by side end up at most one level apart.
	HeightMapLimitSlopes(16);
	StepGenWorldProgress(GWP_RELIEF);

	WriteTiles();
	StepGenWorldProgress(GWP_RELIEF);

	ReleaseHeightMap();
	SetWorldGenAbortCallback(nullptr);
}
