/** @file clear_cmd_test.cpp Reshaping land, flattening, buying and selling land, and how clear land changes over time. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "world/clear.h"
#include "world/unmovable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** The corner heights of the 5 x 5 corners around (cx, cy), one string per row, for comparing whole grids. */
std::vector<std::string> Heights(uint cx, uint cy)
{
	std::vector<std::string> rows;
	for (uint y = cy - 2; y <= cy + 2; y++) {
		std::string r;
		for (uint x = cx - 2; x <= cx + 2; x++)
			r += (char)('0' + TileHeight(TileXY(x, y)));
		rows.push_back(r);
	}
	return rows;
}

std::vector<MapTile> MapCopy()
{
	return std::vector<MapTile>(_m, _m + MapSize());
}
bool MapUnchanged(const std::vector<MapTile> &a)
{
	return memcmp(a.data(), _m, a.size() * sizeof(MapTile)) == 0;
}

constexpr uint32 CORNER_N = 8, CORNER_W = 1;

void RunClearLoop(TileIndex t, uint visits)
{
	for (uint i = 0; i < visits; i++)
		_tile_type_handlers[MP_CLEAR]->tile_loop(t);
}

} // namespace

TEST(Terraform, RaisingACornerTwiceLiftsItsFourNeighbours)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	TileIndex t = s.Tile(10, 10);
	const int32 step = _live_prices[21], grass = _live_prices[22];

	/* One corner step plus clearing the four tiles that meet at the corner. */
	EXPECT_EQ(s.Test(t, CMD_RESHAPE_LAND, CORNER_N, 1), step + 4 * grass);
	int64 before = s.Company(c).money64;
	ASSERT_TRUE(s.Do(t, CMD_RESHAPE_LAND, CORNER_N, 1));
	EXPECT_EQ(before - s.Company(c).money64, step + 4 * grass);
	EXPECT_EQ(Heights(10, 10), (std::vector<std::string>{"00000", "00000", "00100", "00000", "00000"}));

	/* The cleared tiles are fresh grass now and cost nothing; the four neighbouring corners follow one level. */
	ASSERT_TRUE(s.Do(t, CMD_RESHAPE_LAND, CORNER_N, 1));
	EXPECT_EQ(Heights(10, 10), (std::vector<std::string>{"00000", "00100", "01210", "00100", "00000"}));

	/* Lowering the tip goes back one level without pulling the others along. */
	ASSERT_TRUE(s.Do(t, CMD_RESHAPE_LAND, CORNER_N, 0));
	EXPECT_EQ(Heights(10, 10), (std::vector<std::string>{"00000", "00100", "01110", "00100", "00000"}));

	/* Lowering a whole tile's four corners at once after raising them is a flat tile one level down again. */
	TileIndex u = s.Tile(30, 30);
	ASSERT_TRUE(s.Do(u, CMD_RESHAPE_LAND, 15, 1));
	EXPECT_EQ(s.Slope(30, 30), SLOPE_FLAT);
	EXPECT_EQ(GetTileBaseZ(u), TILE_HEIGHT);
	ASSERT_TRUE(s.Do(u, CMD_RESHAPE_LAND, 15, 0));
	EXPECT_EQ(GetTileBaseZ(u), 0u);
}

TEST(Terraform, LimitsEdgesAndRefusalsLeaveTheMapAlone)
{
	Scenario s;
	ResetLivePrices();
	s.AddCompany();
	struct Case {
		const char *what;
		uint x, y;
		uint32 corners, raise;
		uint16 error; ///< 0: any reason
	};
	const Case cases[] = {
	    {"below height 0", 10, 10, CORNER_N, 0, 0x1003},
	    {"first row", 5, 0, CORNER_N, 1, 0},
	    {"first column", 0, 5, CORNER_N, 1, 0},
	    {"tile 0", 0, 0, CORNER_N, 1, 0},
	    {"last column's corner", 62, 5, CORNER_W, 1, 0},
	    {"a tile of the last column", 63, 5, 15, 1, 0},
	    {"last row", 5, 63, CORNER_N, 1, 0},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.what);
		auto before = MapCopy();
		CommandResult r = s.Exec(s.Tile(k.x, k.y), CMD_RESHAPE_LAND, k.corners, k.raise);
		EXPECT_TRUE(CommandFailed(r));
		if (k.error != 0) {
			EXPECT_EQ(s.LastError(), k.error);
		}
		EXPECT_TRUE(MapUnchanged(before));
	}

	/* The top: a corner at 15 cannot go higher. */
	s.ShapeLand([](uint x, uint y) {
		return (x >= 5 && x <= 25 && y >= 5 && y <= 25) ? std::min({x - 4, 26 - x, y - 4, 26 - y, 15u}) : 0u;
	});
	ASSERT_EQ(TileHeight(s.Tile(15, 15)), 11u);
	s.ShapeLand([](uint x, uint y) {
		uint d = std::max(x > 20 ? x - 20 : 20 - x, y > 20 ? y - 20 : 20 - y);
		return d >= 15 ? 0u : 15 - d;
	});
	ASSERT_EQ(TileHeight(s.Tile(20, 20)), 15u);
	auto before = MapCopy();
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(20, 20), CMD_RESHAPE_LAND, CORNER_N, 1)));
	EXPECT_EQ(s.LastError(), 0x1004);
	EXPECT_TRUE(MapUnchanged(before));
}

TEST(Terraform, RailOnTheFarCornerStaysOrRefuses)
{
	Scenario s;
	ResetLivePrices();
	s.AddCompany();
	TileIndex t = s.Tile(20, 20);
	auto make_rail = [](TileIndex tile, uint8 tracks) {
		_m[tile].type_and_height = (uint8)((MP_RAILWAY << 4) | (_m[tile].type_and_height & 0x0F));
		_m[tile].m1 = 0;
		_m[tile].m5 = tracks;
	};

	/* A lone piece in the tile's south corner is away from its north corner: it stays on the raised tile. */
	make_rail(t, 0x08);
	ASSERT_TRUE(s.Do(t, CMD_RESHAPE_LAND, CORNER_N, 1));
	EXPECT_TRUE(IsTileType(t, MP_RAILWAY));
	EXPECT_EQ(_m[t].m5, 0x08);
	EXPECT_EQ(s.Slope(20, 20), SLOPE_N);

	/* Other track there is in the way: another company's, which the reshape cannot clear, so it stops on it. */
	TileIndex u = s.Tile(30, 20);
	make_rail(u, 0x01);
	_m[u].m1 = 1;
	auto before = MapCopy();
	EXPECT_FALSE(s.Do(u, CMD_RESHAPE_LAND, CORNER_N, 1));
	EXPECT_EQ(_terraform_err_tile, u);
	EXPECT_TRUE(MapUnchanged(before));

	/* Track on a slope with only the opposite corner up must be removed first. */
	TileIndex v = s.Tile(40, 20);
	SetTileHeight(s.Tile(41, 21), 1); // the south corner of (40, 20)
	make_rail(v, 0x08);
	before = MapCopy();
	EXPECT_TRUE(CommandFailed(s.Exec(v, CMD_RESHAPE_LAND, CORNER_N, 1)));
	EXPECT_EQ(s.LastError(), 0x1007);
	EXPECT_EQ(_terraform_err_tile, v);
	EXPECT_TRUE(MapUnchanged(before));
}

TEST(Terraform, FlatteningStopsWhenTheMoneyRunsOut)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	s.ShapeLand([](uint x, uint y) {
		return (x == 10 && y == 10) ? 2u : ((x == 10 && (y == 9 || y == 11)) || (y == 10 && (x == 9 || x == 11))) ? 1u : 0u;
	});
	const TileIndex target = s.Tile(12, 12);

	/* With enough money the whole hill goes. */
	CommandResult full = s.Test(s.Tile(8, 8), CMD_FLATTEN_AREA, target);
	ASSERT_TRUE(CommandSucceeded(full));

	/* With money for one step only: the first step is made, the next one is what is missing. */
	CommandResult first = s.Test(s.Tile(10, 9), CMD_RESHAPE_LAND, CORNER_N, 0);
	ASSERT_TRUE(CommandSucceeded(first));
	s.SetMoney(c, first + 1);
	_extra_cash_needed = 0;
	s.Do(s.Tile(8, 8), CMD_FLATTEN_AREA, target);
	EXPECT_EQ(s.Company(c).money64, 1);
	EXPECT_GT(_extra_cash_needed, 0);
	EXPECT_EQ(TileHeight(s.Tile(10, 9)), 0u);
	EXPECT_GT(TileHeight(s.Tile(10, 10)) + TileHeight(s.Tile(9, 10)), 0u);

	/* A flat area has nothing to do. */
	EXPECT_TRUE(CommandFailed(s.Test(s.Tile(30, 30), CMD_FLATTEN_AREA, s.Tile(33, 33))));
	EXPECT_TRUE(CommandFailed(s.Test(s.Tile(30, 30), CMD_FLATTEN_AREA, MapSize())));
}

TEST(ClearLand, BuyingSellingAndDemolitionPrices)
{
	Scenario s;
	ResetLivePrices();
	Owner a = s.AddCompany();
	TileIndex t = s.Tile(12, 12);
	const int32 unit = _live_prices[23];

	EXPECT_EQ(s.Test(t, CMD_BUY_LAND), _live_prices[22] + 10 * unit);
	ASSERT_TRUE(s.Do(t, CMD_BUY_LAND));
	EXPECT_TRUE(IsOwnedLandTile(t));
	EXPECT_EQ(GetTileOwner(t), a);
	EXPECT_FALSE(s.Do(t, CMD_BUY_LAND));
	EXPECT_EQ(s.LastError(), 0x5807);

	/* Another company cannot buy it away: the owned land refuses with its owner. */
	Owner b = s.AddCompany();
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_BUY_LAND)));
	EXPECT_EQ(s.LastError(), STR_ALREADY_OWNED_BY);
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_SELL_LAND)));

	s.ActAs(a);
	int64 before = s.Company(a).money64;
	ASSERT_TRUE(s.Do(t, CMD_SELL_LAND));
	EXPECT_EQ(s.Company(a).money64 - before, 2 * unit);
	EXPECT_TRUE(IsTileType(t, MP_CLEAR));
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_SELL_LAND)));
	(void)b;

	struct Case {
		uint8 m5;
		int32 cost;
		uint16 name;
	};
	const Case kinds[] = {
	    {0x00, 0, 0x080C},
	    {0x02, _live_prices[22], 0x080D},
	    {0x07, _live_prices[23], 0x080B},
	    {0x0B, _live_prices[24], 0x080A},
	    {0x0C, _live_prices[25], 0x080E},
	    {0x12, _live_prices[23], 0x080F},
	    {0x15, _live_prices[23], 0x0810},
	};
	for (const Case &k : kinds) {
		TileIndex u = s.Tile(20, 20);
		_m[u].m5 = k.m5;
		EXPECT_EQ(s.Test(u, CMD_DEMOLISH_TILE), k.cost) << (int)k.m5;
		TileDesc td;
		GetTileDesc(u, &td);
		EXPECT_EQ(td.str, k.name) << (int)k.m5;
		ASSERT_TRUE(CommandSucceeded(s.Exec(u, CMD_DEMOLISH_TILE)));
		EXPECT_EQ(_m[u].m5, 0) << (int)k.m5;
	}
}

TEST(ClearLand, GrassGrowsOneStepPerEightVisitsAndAtOnceInTheEditor)
{
	Scenario s;
	ResetLivePrices();
	TileIndex t = s.Tile(10, 10);
	_m[t].m5 = 0;
	RunClearLoop(t, 7);
	EXPECT_EQ(GetClearDensity(t), 0u);
	RunClearLoop(t, 1);
	EXPECT_EQ(GetClearDensity(t), 1u);
	RunClearLoop(t, 16);
	EXPECT_EQ(GetClearDensity(t), 3u);
	EXPECT_EQ(GetClearGround(t), CLEAR_GRASS);
	RunClearLoop(t, 50);
	EXPECT_EQ(_m[t].m5 & 0x1F, 3);

	_play_mode = PM_EDITOR;
	for (uint i = 0; i < 40; i++) {
		TileIndex u = s.Tile(20 + i, 20);
		_m[u].m5 = 0;
		RunClearLoop(u, 1);
		EXPECT_TRUE(_m[u].m5 == 3 || _m[u].m5 == 7) << (int)_m[u].m5;
	}
	_play_mode = PM_NORMAL;
}

TEST(ClearLand, FieldsAgeAndDisappearWithoutTheirFarmAndGrowFences)
{
	Scenario s;
	ResetLivePrices();
	TileIndex f = s.Tile(10, 10);
	_m[f].m5 = 0x0C;
	_m[f].m2 = 0xFFFF;
	_m[f].m3 = 6;
	/* The field's own fences appear where it meets grass, and the grass to its north-east gets one towards it. */
	RunClearLoop(f, 1);
	EXPECT_EQ(GetFenceSW(f), 3u);
	EXPECT_EQ(GetFenceSE(f), 3u);
	RunClearLoop(s.Tile(9, 10), 1);
	EXPECT_EQ(GetFenceSW(s.Tile(9, 10)), 3u);
	EXPECT_EQ(GetFenceSE(s.Tile(9, 10)), 0u);

	RunClearLoop(f, 7);
	EXPECT_EQ(GetFieldStage(f), 7u); // stage 6 was not yet past 6
	RunClearLoop(f, 8);
	EXPECT_EQ(GetClearGround(f), CLEAR_GRASS);
	EXPECT_EQ(GetClearDensity(f), 2u);
	EXPECT_EQ(_m[f].m2, 0);
	/* Where no field is left, the fences go. */
	RunClearLoop(s.Tile(9, 10), 1);
	EXPECT_EQ(GetFenceSW(s.Tile(9, 10)), 0u);

	/* A farm's field runs through its stages and starts again. */
	TileIndex g = s.Tile(20, 20);
	_m[g].m5 = 0x0C;
	_m[g].m2 = 3;
	_m[g].m3 = 8;
	RunClearLoop(g, 8);
	EXPECT_EQ(GetFieldStage(g), 0u);
	EXPECT_EQ(GetClearGround(g), CLEAR_FIELDS);
}

TEST(ClearLand, SnowFollowsTheSnowLineAndDesertSpreads)
{
	ScenarioOptions o;
	o.landscape = 1;
	Scenario s(o);
	ResetLivePrices();
	_opt.snow_line = 2 * TILE_HEIGHT;
	/* Columns of tiles with base heights 0-5: levels below, at and above the snow line. */
	s.ShapeLand([](uint x, uint) { return x >= 10 && x <= 16 ? x - 10 : 0u; });
	struct Case {
		uint base;
		int ground; ///< -1 grass
		uint density;
	};
	const Case ladder[] = {{0, -1, 3}, {1, CLEAR_SNOW, 0}, {2, CLEAR_SNOW, 1}, {3, CLEAR_SNOW, 2}, {4, CLEAR_SNOW, 3}, {5, CLEAR_SNOW, 3}};
	for (const Case &k : ladder) {
		/* A tile between x and x + 1 has the lower corner's height as its base. */
		TileIndex t = s.Tile(10 + k.base, 30);
		ASSERT_EQ(GetTileBaseZ(t), k.base * TILE_HEIGHT);
		RunClearLoop(t, 10);
		if (k.ground < 0) {
			EXPECT_EQ(GetClearGround(t), CLEAR_GRASS) << k.base;
		} else {
			EXPECT_EQ(GetClearGround(t), (ClearGround)k.ground) << k.base;
			EXPECT_EQ(GetClearDensity(t), k.density) << k.base;
		}
	}
	/* The line rises: thin snow melts back to full grass, thicker snow stays. */
	_opt.snow_line = 10 * TILE_HEIGHT;
	TileIndex thin = s.Tile(11, 30), thick = s.Tile(14, 30);
	RunClearLoop(thin, 1);
	RunClearLoop(thick, 1);
	EXPECT_EQ(_m[thin].m5 & 0x1F, 3);
	EXPECT_EQ(GetClearGround(thick), CLEAR_SNOW);
	EXPECT_EQ(GetClearDensity(thick), 3u);

	/* Sub-tropic: the desert zone turns to full desert, its neighbours to thin desert, the rest stays. */
	_opt.landscape = 2;
	TileIndex d = s.Tile(40, 40);
	SetTropicZone(d, 1);
	RunClearLoop(d, 1);
	RunClearLoop(s.Tile(41, 40), 1);
	RunClearLoop(s.Tile(42, 40), 1);
	EXPECT_EQ(_m[d].m5 & 0x1F, 0x17);
	EXPECT_EQ(_m[s.Tile(41, 40)].m5 & 0x1F, 0x15);
	EXPECT_EQ(GetClearGround(s.Tile(42, 40)), CLEAR_GRASS);
}

TEST(ClearLand, RoughLandAndRocksAtWorldGeneration)
{
	{
		Scenario s(256, 256);
		ResetLivePrices();
		ScatterRoughAndRocks();
		uint rough = 0, rocks = 0;
		for (TileIndex t = 0; t < MapSize(); t++) {
			if (!IsTileType(t, MP_CLEAR)) continue;
			if (_m[t].m5 == 7) rough++;
			if (_m[t].m5 == 0x0B) rocks++;
		}
		/* 1024-2047 rough tiles and 128-255 walks of 5-20 rocks on a map of this size (draws may land twice). */
		EXPECT_GT(rough, 900u);
		EXPECT_LT(rough, 2048u);
		EXPECT_GT(rocks, 128u * 3);
	}

	/* Rocks walking from the first row and column stay on the map. */
	Scenario small(64, 64);
	ResetLivePrices();
	for (uint i = 0; i < 20; i++)
		ScatterRoughAndRocks();
	for (uint x = 0; x < 64; x++)
		EXPECT_TRUE(IsTileType(TileXY(x, 63), MP_VOID));
}

TEST(Terraform, LoweringOntoATunnelIsRefused)
{
	Scenario s;
	ResetLivePrices();
	s.AddCompany();
	/* A plateau two levels up from x = 11 to 20, one level elsewhere; a tunnel enters it at (10, 10) heading +x. */
	s.ShapeLand([](uint x, uint) { return x >= 11 && x <= 20 ? 2u : 1u; });
	TileIndex entrance = s.Tile(10, 10);
	_m[entrance].type_and_height = (uint8)((MP_TUNNELBRIDGE << 4) | (_m[entrance].type_and_height & 0x0F));
	_m[entrance].m1 = 0;
	_m[entrance].m5 = 2; // a rail tunnel heading +x
	ASSERT_EQ(GetTileBaseZ(entrance), TILE_HEIGHT);

	/* Lowering ground above the tunnel down to its level would cut into it. */
	auto before = MapCopy();
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(15, 10), CMD_RESHAPE_LAND, CORNER_N, 0)));
	EXPECT_EQ(s.LastError(), 0x1002);
	EXPECT_TRUE(MapUnchanged(before));
	/* Raising there, and lowering away from the tunnel's line, are fine. */
	EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(15, 10), CMD_RESHAPE_LAND, CORNER_N, 1)));
	EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(15, 30), CMD_RESHAPE_LAND, CORNER_N, 0)));
}
