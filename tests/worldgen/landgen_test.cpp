/** @file landgen_test.cpp The built-in landscape generator: hill stamps, sea level, tropic zones, whole maps. */
#include "core/random.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/sprite_ids.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "world/clear.h"
#include "worldgen/genworld.h"
#include "worldgen/landgen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

constexpr uint NUM_STAMPS = 37;

/** Every stamp id shows the same picture, so whichever the draw picks, the test knows what lands. */
void AddStampEverywhere(FakeSprites &sprites, const std::vector<std::string> &rows)
{
	for (uint i = 0; i < NUM_STAMPS; i++)
		sprites.Add(SPR_HEIGHT_STAMPS + i, rows);
}

/** The next game random value, without using it up. */
uint32 PeekGameRandom()
{
	MTState saved = _mt_state;
	uint32 r = NextGameRandom();
	_mt_state = saved;
	return r;
}

std::vector<std::string> HeightRows(uint x0, uint y0, uint w, uint h)
{
	std::vector<std::string> rows;
	for (uint y = y0; y < y0 + h; y++) {
		std::string row;
		for (uint x = x0; x < x0 + w; x++)
			row += (char)('0' + TileHeight(TileXY(x, y)));
		rows.push_back(row);
	}
	return rows;
}

uint CountRaisedTiles()
{
	uint n = 0;
	for (TileIndex t = 0; t < MapSize(); t++)
		n += TileHeight(t) != 0;
	return n;
}

} // namespace

/* A 3 x 2 stamp that differs under every turn and mirror. Orientations 1 and 3 swap its extent (bit 22). */
TEST(StampRandomHill, EachOrientationLaysTheBytesItsOwnWay)
{
	Scenario s;
	FakeSprites sprites;
	AddStampEverywhere(sprites, {"100", "110"});

	struct Case {
		uint orientation;
		std::vector<std::string> expected; ///< heights from the stamp's origin, one row per y
	};
	const Case cases[] = {
	    {0, {"100", "110", "000"}},
	    {1, {"110", "010", "000"}},
	    {2, {"001", "011", "000"}},
	    {3, {"000", "010", "110"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.orientation);
		/* Find a draw with this orientation well inside the map. */
		uint32 seed = 1;
		for (;; seed++) {
			SeedGameRandom(seed);
			uint32 r = PeekGameRandom();
			uint x = r & 63, y = (r >> 6) & 63;
			if (((r >> 22) & 3) == c.orientation && x > 1 && y > 1 && x + 4 < 60 && y + 4 < 60) break;
		}
		for (TileIndex t = 0; t < MapSize(); t++)
			SetTileHeight(t, 0);
		SeedGameRandom(seed);
		uint32 r = PeekGameRandom();
		StampRandomHill(0, 0);
		EXPECT_EQ(HeightRows(r & 63, (r >> 6) & 63, 3, 3), c.expected);
		EXPECT_EQ(CountRaisedTiles(), 3u);
	}
}

TEST(StampRandomHill, HigherHeightWinsAndTheEdgesRefuse)
{
	Scenario s;
	FakeSprites sprites;
	AddStampEverywhere(sprites, {"111", "111"});

	uint placed = 0;
	for (uint32 seed = 1; seed < 400; seed++) {
		for (TileIndex t = 0; t < MapSize(); t++)
			SetTileHeight(t, 0);
		SeedGameRandom(seed);
		uint32 r = PeekGameRandom();
		uint x = r & 63, y = (r >> 6) & 63;
		bool swap = (r >> 22) & 1;
		uint w = swap ? 2 : 3, h = swap ? 3 : 2;
		bool fits = x > 1 && y > 1 && x + w < 62 && y + h < 62;
		/* A tile already higher than the stamp keeps its height. */
		if (fits) SetTileHeight(TileXY(x, y), 1);
		StampRandomHill(0, 0);
		ASSERT_EQ(CountRaisedTiles(), fits ? w * h : 0u) << "x=" << x << " y=" << y;
		placed += fits;
	}
	EXPECT_GT(placed, 100u);
}

TEST(StampRandomHill, PartFlagsKeepStampsInTheirPartOfTheMap)
{
	Scenario s(ScenarioOptions{.width = 128, .height = 64});
	FakeSprites sprites;
	AddStampEverywhere(sprites, {"1"});
	const uint64 size = MapSize(), bias = 16 * (128 + 64);
	for (uint part = 0; part < 4; part++) {
		SCOPED_TRACE(part);
		uint placed = 0;
		for (uint32 seed = 1; seed < 300; seed++) {
			for (TileIndex t = 0; t < MapSize(); t++)
				SetTileHeight(t, 0);
			SeedGameRandom(seed);
			StampRandomHill(0, STAMP_IN_PART | part);
			for (TileIndex t = 0; t < MapSize(); t++) {
				if (TileHeight(t) == 0) continue;
				uint64 X = 64 * (uint64)TileX(t), Y = 128 * (uint64)TileY(t);
				switch (part) {
				case 0:
					EXPECT_LE(X + Y + bias, size);
					break;
				case 1:
					EXPECT_GE(Y, X + bias);
					break;
				case 2:
					EXPECT_GE(X + Y, size + bias);
					break;
				case 3:
					EXPECT_GE(X, Y + bias);
					break;
				}
				placed++;
			}
		}
		EXPECT_GT(placed, 10u);
	}
}

TEST(StampRandomHill, StampsThatWouldBreakTheMapAreSkipped)
{
	const std::vector<std::vector<std::string>> bad = {
	    {"121", "111"},           // 2 on the edge: a cliff against the land around
	    {"1111", "1F11", "1111"}, // a tower of 15 beside 1
	    {"111", "131", "111"},    // two levels above its neighbours
	};
	for (const auto &rows : bad) {
		Scenario s;
		FakeSprites sprites;
		AddStampEverywhere(sprites, rows);
		for (uint32 seed = 1; seed < 100; seed++) {
			SeedGameRandom(seed);
			StampRandomHill(1, 0);
		}
		EXPECT_EQ(CountRaisedTiles(), 0u) << rows[0];
	}
	const uint8 good[] = {1, 1, 1, 1, 2, 1, 1, 1, 1};
	EXPECT_TRUE(IsUsableHeightStamp(good, sizeof(good), 3, 3));
	EXPECT_FALSE(IsUsableHeightStamp(good, sizeof(good) - 1, 3, 3)); // fewer bytes than its extent
}

TEST(TurnSeaLevelIntoWater, SeaShoreOrLandBySlope)
{
	Scenario s;
	/* Each of the 19 slopes on its own tile at base height 0, and a raised flat basin. */
	const TileSlope slopes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 23, 27, 29, 30};
	for (TileIndex t = 0; t < MapSize(); t++)
		SetTileHeight(t, 3);
	uint x = 2;
	auto corner = [](TileSlope slope, TileSlope bit) { return (slope & bit) ? 1u : 0u; };
	for (TileSlope slope : slopes) {
		/* Corners: north (x, y), west (x + 1, y), south (x + 1, y + 1), east (x, y + 1); steep adds a level opposite the low one. */
		uint n = corner(slope, SLOPE_N), w = corner(slope, SLOPE_W), so = corner(slope, SLOPE_S), e = corner(slope, SLOPE_E);
		if (slope & SLOPE_STEEP) {
			if (!(slope & SLOPE_N)) so = 2;
			if (!(slope & SLOPE_S)) n = 2;
			if (!(slope & SLOPE_E)) w = 2;
			if (!(slope & SLOPE_W)) e = 2;
		}
		s.SetCornerHeight(x, 10, n);
		s.SetCornerHeight(x + 1, 10, w);
		s.SetCornerHeight(x + 1, 11, so);
		s.SetCornerHeight(x, 11, e);
		ASSERT_EQ(s.Slope(x, 10), slope);
		x += 3;
	}
	TurnSeaLevelIntoWater();
	x = 2;
	for (TileSlope slope : slopes) {
		SCOPED_TRACE(slope);
		TileIndex t = TileXY(x, 10);
		bool shore = slope == 1 || slope == 2 || slope == 3 || slope == 4 || slope == 6 || slope == 8 || slope == 9 || slope == 12;
		if (slope == 0 || shore) {
			ASSERT_TRUE(IsTileType(t, MP_WATERWAY));
			EXPECT_EQ(_m[t].m5, shore ? 1 : 0);
			EXPECT_EQ(_m[t].m1, OWNER_SEA);
		} else {
			EXPECT_TRUE(IsTileType(t, MP_CLEAR));
		}
		x += 3;
	}
	/* Nothing above sea level becomes water. */
	EXPECT_TRUE(IsTileType(TileXY(30, 40), MP_CLEAR));
}

TEST(CreateLandscape, TropicZonesFollowHeightsAndWater)
{
	ScenarioOptions o;
	o.landscape = LT_TROPIC;
	Scenario s(o);
	/* Low land everywhere (height 1: no sea), one hill tile at (20, 20) and one lake tile at (40, 20). */
	for (TileIndex t = 0; t < MapSize(); t++)
		SetTileHeight(t, 1);
	s.SetCornerHeight(20, 20, 4);
	TileIndex lake = TileXY(40, 20);
	_m[lake].type_and_height = (uint8)((MP_WATERWAY << 4) | 1);
	_m[lake].m1 = OWNER_SEA;
	_m[lake].m5 = 0;

	/* Clear land's own tile loop is not what is tested here: one that lays desert ground in the desert zone. */
	static TileTypeHandlers clear = *_tile_type_handlers[MP_CLEAR];
	clear.tile_loop = [](TileIndex t) {
		if (GetTropicZone(t) == TROPICZONE_DESERT) _m[t].m5 = (uint8)(CLEAR_DESERT << 2 | 3);
	};
	s.SetTileType(MP_CLEAR, &clear);

	CreateLandscape(WG_MODE_HEIGHTMAP); // the heightmap source leaves the map as it is

	EXPECT_EQ(GetTropicZone(TileXY(10, 50)), TROPICZONE_DESERT);
	EXPECT_EQ(GetClearGround(TileXY(10, 50)), CLEAR_DESERT);
	/* A tile whose area holds the hill or the lake is not desert, and with desert ground around it is no rain forest either. */
	EXPECT_NE(GetTropicZone(TileXY(20, 20)), TROPICZONE_DESERT);
	EXPECT_NE(GetTropicZone(TileXY(22, 18)), TROPICZONE_DESERT);
	EXPECT_NE(GetTropicZone(TileXY(40, 23)), TROPICZONE_DESERT);
	EXPECT_EQ(GetTropicZone(TileXY(30, 50)), TROPICZONE_DESERT);
}

namespace {

struct GeneratedMap {
	std::vector<uint8> heights;
	std::vector<uint8> types;
};

GeneratedMap Generate(uint landscape, uint w, uint h, uint32 seed)
{
	ScenarioOptions o;
	o.landscape = landscape;
	o.width = w;
	o.height = h;
	Scenario s(o);
	_opt.landscape = (uint8)landscape;
	LoadSpriteTables();
	_patch_settings.land_generator = 0;
	SeedGameRandom(seed);
	CreateLandscape(WG_MODE_NORMAL);
	GeneratedMap m;
	for (TileIndex t = 0; t < MapSize(); t++) {
		m.heights.push_back((uint8)TileHeight(t));
		m.types.push_back((uint8)GetTileType(t));
	}
	return m;
}

} // namespace

class GeneratedLandscape : public ::testing::TestWithParam<uint> {
  protected:
	ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	void TearDown() override
	{
		InitSpriteHeap();
		memset(_sprite_location, 0, sizeof(_sprite_location));
		_opt.landscape = 0;
	}
};

TEST_P(GeneratedLandscape, PossibleSlopesFlatBorderAndTheSeedDecides)
{
	const uint landscape = GetParam();
	for (auto [w, h] : {std::pair{64u, 64u}, std::pair{256u, 64u}}) {
		SCOPED_TRACE(w);
		GeneratedMap a = Generate(landscape, w, h, 4242);
		uint land = 0, water = 0;
		for (TileIndex t = 0; t < MapSize(); t++) {
			if (TileX(t) == MapMaxX() || TileY(t) == MapMaxY()) {
				ASSERT_EQ(a.heights[t], 0) << "void border at " << t;
				continue;
			}
			ASSERT_TRUE(IsPossibleSlope(GetTileSlope(t, nullptr))) << "tile " << t;
			(a.types[t] == MP_WATERWAY ? water : land)++;
		}
		EXPECT_GT(land, 0u);
		EXPECT_GT(water, 0u);

		GeneratedMap again = Generate(landscape, w, h, 4242);
		EXPECT_EQ(a.heights, again.heights);
		EXPECT_EQ(a.types, again.types);
		GeneratedMap other = Generate(landscape, w, h, 5000);
		EXPECT_NE(a.heights, other.heights);
	}
}

INSTANTIATE_TEST_SUITE_P(EveryClimate, GeneratedLandscape, ::testing::Values(0u, 1u, 2u, 3u));
