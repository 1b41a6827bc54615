/** @file noise_terrain_test.cpp The noise terrain generator: its noise, and the maps it makes. */
#include "core/map.h"
#include "core/random.h"
#include "core/settings.h"
#include "support/scenario.h"
#include "world/clear.h"
#include "worldgen/noise_terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace corvane_test;

namespace {

// Checks the noise generator against fixed noise values, bounds on its random offsets, and
// properties of whole maps. Generate() sets up a Scenario, seeds both the generation setting and
// the game's random numbers, marks the tiles, runs the generator and copies the heights out, so
// that whole maps can be compared with each other. SeedScope puts a seed into the shared
// _patch_settings and writes the old value back on destruction, so a seed does not carry over into
// the next case. Both seeds have to be in place before the generator runs.
struct SeedScope {
	uint32 saved = _patch_settings.generation_seed;
	explicit SeedScope(uint32 seed) { _patch_settings.generation_seed = seed; }
	~SeedScope() { _patch_settings.generation_seed = saved; }
};

/** Settings of one generated map. */
struct NoiseMap {
	uint w, h;
	uint32 seed = 777;
	int32 terrain = 1, sea = 1;
	uint8 smoothness = 1;
};

/** The border mark: the generator must leave these tiles as they were. */
constexpr uint8 BORDER_MARK = 0x5A;

std::vector<uint8> Generate(const NoiseMap &m)
{
	Scenario s(m.w, m.h);
	SeedScope seed(m.seed);
	SeedGameRandom(m.seed);
	_opt.diff.terrain_type = m.terrain;
	_opt.diff.quantity_sea_lakes = m.sea;
	_patch_settings.tgen_smoothness = m.smoothness;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_VOID)) _m[t].m4 = BORDER_MARK;
	}
	GenerateNoiseTerrain();
	EXPECT_EQ(_height_map.h, nullptr) << "the height map is freed";
	std::vector<uint8> heights;
	for (TileIndex t = 0; t < MapSize(); t++)
		heights.push_back((uint8)TileHeight(t));
	return heights;
}

} // namespace

TEST(HashNoise, ValuesAndTheirInterpolation)
{
	struct Case {
		int x, y, prime;
		uint32 seed;
		double want;
	} cases[] = {
	    {0, 0, 53, 0, -0.2817909838631749},
	    {1, 0, 53, 0, -0.2263730512931943},
	    {3, 7, 179, 12345, 0.10175916086882353},
	    {100, 200, 101, 4294967294u, 0.5300740087404847},
	};
	for (const Case &c : cases) {
		SeedScope seed(c.seed);
		EXPECT_DOUBLE_EQ(HashNoise(c.x, c.y, c.prime), c.want) << c.x << "," << c.y;
	}
	SeedScope seed(0);
	/* Persistence 0 keeps the first octave only: half way between two grid points is their mean. */
	EXPECT_DOUBLE_EQ(CoastNoise2D(32, 0, 0.0, 53), (-0.2817909838631749 + -0.2263730512931943) / 2);
	// On a grid point nothing is blended: the result is the first value of the table above.
	EXPECT_DOUBLE_EQ(CoastNoise2D(0, 0, 0.0, 53), -0.2817909838631749);
}

TEST(RandomHeightOffset, StaysWithinAQuarterOfTheAmplitude)
{
	SeedGameRandom(99);
	// Both start at 0, so offsets of one sign only would fail one of the two reach checks below.
	int lo = 0, hi = 0;
	for (int i = 0; i < 2000; i++) {
		const int v = RandomHeightOffset(1000);
		lo = std::min(lo, v);
		hi = std::max(hi, v);
	}
	EXPECT_GE(lo, -250);
	EXPECT_LE(hi, 250);
	// The bounds alone would also pass for a constant 0; these two lines demand that the draws
	// nearly fill the range.
	EXPECT_LT(lo, -200);
	EXPECT_GT(hi, 200);
	EXPECT_EQ(RandomHeightOffset(0), 0);
}

TEST(GenerateNoiseTerrain, BorderVoidEdgeAndSmallSteps)
{
	for (auto [w, h] : {std::pair{64u, 64u}, std::pair{128u, 64u}, std::pair{256u, 256u}}) {
		SCOPED_TRACE(testing::Message() << w << "x" << h);
		Scenario s(w, h);
		SeedScope seed(4242);
		SeedGameRandom(4242);
		for (TileIndex t = 0; t < MapSize(); t++) {
			if (!IsTileType(t, MP_VOID)) _m[t].m4 = BORDER_MARK;
		}
		GenerateNoiseTerrain();
		uint raised = 0;
		for (TileIndex t = 0; t < MapSize(); t++) {
			const uint x = TileX(t), y = TileY(t);
			if (x == MapMaxX() || y == MapMaxY()) {
				ASSERT_TRUE(IsTileType(t, MP_VOID)) << x << "," << y;
				ASSERT_EQ(TileHeight(t), 0u);
				continue;
			}
			// The void edge is already skipped here. On a map 64 tiles wide, columns 2 to 61 are
			// the inside.
			const bool border = x < 2 || y < 2 || x > MapSizeX() - 3 || y > MapSizeY() - 3;
			// Checks both directions: a border tile keeps its mark, and an inner tile must have
			// lost it.
			ASSERT_EQ(_m[t].m4 == BORDER_MARK, border) << x << "," << y;
			if (border) continue;
			ASSERT_TRUE(IsTileType(t, MP_CLEAR));
			ASSERT_EQ(_m[t].m5, 3) << "full grass";
			raised += TileHeight(t) > 0;
			// The neighbour is compared only when it is not on the void edge, whose height is 0
			// whatever the land beside it.
			if (x + 1 < MapMaxX()) {
				ASSERT_LE(std::abs((int)TileHeight(t) - (int)TileHeight(t + 1)), 1) << x << "," << y;
			}
			if (y + 1 < MapMaxY()) {
				ASSERT_LE(std::abs((int)TileHeight(t) - (int)TileHeight(t + MapSizeX())), 1) << x << "," << y;
			}
		}
		// A flat map would pass every step check above, so some land must rise.
		EXPECT_GT(raised, 0u);
	}
}

TEST(GenerateNoiseTerrain, HeightLimitPerTerrainTypeAndWaterPerSeaLevel)
{
	uint previous_max = 0;
	for (int32 terrain = 0; terrain < 4; terrain++) {
		const std::vector<uint8> h = Generate({.w = 256, .h = 256, .seed = 31, .terrain = terrain, .sea = 0, .smoothness = 3});
		const uint top = *std::max_element(h.begin(), h.end());
		constexpr uint LEVELS[] = {6, 9, 12, 15};
		// The highest tile may reach one less than the level count: 5, 8, 11 and 14 for the four
		// terrain types.
		const uint limit = LEVELS[terrain] - 1;
		EXPECT_LE(top, limit) << terrain;
		EXPECT_GE(top, previous_max) << terrain;
		previous_max = top;
	}
	uint previous_low = 0;
	for (int32 sea = 0; sea < 4; sea++) {
		const std::vector<uint8> h = Generate({.w = 256, .h = 256, .seed = 31, .terrain = 2, .sea = sea, .smoothness = 1});
		// Counts the void edge and border too, but these are equally many at each sea level, so
		// only the inner land can make the count grow.
		const uint low = (uint)std::count(h.begin(), h.end(), 0);
		EXPECT_GT(low, previous_low) << "more sea level, more low land: " << sea;
		previous_low = low;
	}
}

TEST(GenerateNoiseTerrain, OneMapPerSeed)
{
	const std::vector<uint8> a = Generate({.w = 128, .h = 64});
	EXPECT_EQ(a, Generate({.w = 128, .h = 64}));
	EXPECT_NE(a, Generate({.w = 128, .h = 64, .seed = 778}));
}
