/*
 * Exercises the landscape layer on small maps: the background tile loop, heights on slopes, the
 * state after a reset and area demolition. Each Scenario sets up a world, and tests that need
 * predictable tiles install a FakeTileType, so calls made through the tile type land in a callback
 * here. Results are read back from globals such as _m, _tile_loop_position, _extra_cash_needed and
 * _floating_texts, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "core/landscape.h"
#include "support/scenario.h"
#include "window/texteff.h"

#include <vector>

using namespace corvane_test;

namespace {

// Indexed by tile without a bounds check, so it must be sized for the current map before the loop
// runs.
std::vector<uint> _loop_visits;
void CountingTileLoop(TileIndex tile)
{
	_loop_visits[tile]++;
}

} // namespace

/* Over 256 ticks every tile, void border included, is visited exactly once, and the start returns. */
TEST(TileLoop, VisitsEveryTileOncePer256Ticks)
{
	for (auto [w, h] : {std::pair{64u, 64u}, std::pair{256u, 64u}, std::pair{64u, 128u}}) {
		SCOPED_TRACE(testing::Message() << w << "x" << h);
		Scenario s(w, h);
		FakeTileType counting;
		counting.procs.tile_loop = CountingTileLoop;
		// A fresh map holds only these two types; leaving one unhooked would leave its tiles at 0
		// visits.
		s.SetTileType(MP_CLEAR, &counting.procs);
		s.SetTileType(MP_VOID, &counting.procs);
		_loop_visits.assign(MapSize(), 0);

		TileIndex start = _tile_loop_position;
		for (uint tick = 0; tick < 256; tick++) {
			RunTileLoop();
			if (tick == 0) {
				uint visited = 0;
				for (uint v : _loop_visits)
					visited += v;
				// One tick visits one tile in each 16x16 block: 64x64 gives 4 * 4 = 16 visits, and
				// 256 ticks of 16 cover its 4096 tiles.
				EXPECT_EQ(visited, (w / 16) * (h / 16));
			}
		}
		for (TileIndex t = 0; t < MapSize(); t++)
			ASSERT_EQ(_loop_visits[t], 1u) << "tile " << t;
		EXPECT_EQ(_tile_loop_position, start);
	}
}

TEST(TileLoop, PositionFromOutsideIsMaskedIntoFirstBlock)
{
	Scenario s(128, 64);
	EXPECT_EQ(SanitizeTileLoopPosition(TileXY(3, 5)), TileXY(3, 5));
	// Only the low four bits of x and y survive: 19 = 16 + 3 and 21 = 16 + 5.
	EXPECT_EQ(SanitizeTileLoopPosition(TileXY(19, 21)), TileXY(3, 5));
	EXPECT_EQ(SanitizeTileLoopPosition(0xFFFFFFFF), TileXY(15, 15));
}

TEST(Landscape, SlopeZOffsetCornersOfEverySlope)
{
	/* Height of the four corners (N at 0,0; W at 15,0; S at 15,15; E at 0,15) above the base, in units of 8. */
	struct Case {
		// A bit set: 1 raises W, 2 S, 4 E, 8 N, and 16 marks a steep slope. So 23 is steep with S
		// on top. Samples lie at 0 and 15, not 16, so a single raised corner reads 7 instead of 8.
		uint slope;
		int n, w, s, e;
	} cases[] = {
	    {0, 0, 0, 0, 0},  {1, 0, 7, 0, 0},  {2, 0, 0, 7, 0},   {3, 1, 8, 8, 1},   {4, 0, 0, 0, 7},   {6, 1, 1, 8, 8},   {7, 0, 8, 8, 8},
	    {8, 7, 0, 0, 0},  {9, 7, 7, 0, 0},  {11, 8, 8, 8, 0},  {12, 7, 0, 0, 7},  {13, 8, 8, 0, 8},  {14, 8, 0, 8, 8},  {5, 4, 4, 4, 4},
	    {10, 4, 4, 4, 4}, {15, 4, 4, 4, 4}, {23, 1, 8, 16, 8}, {27, 8, 16, 8, 1}, {29, 16, 8, 1, 8}, {30, 8, 1, 8, 16}, {16, 0, 0, 0, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "slope " << c.slope);
		EXPECT_EQ((int)GetSlopeZOffset(0, 0, c.slope), c.n);
		EXPECT_EQ((int)GetSlopeZOffset(15, 0, c.slope), c.w);
		EXPECT_EQ((int)GetSlopeZOffset(15, 15, c.slope), c.s);
		EXPECT_EQ((int)GetSlopeZOffset(0, 15, c.slope), c.e);
	}
	/* Inside the tile the low side of a one-corner slope is flat and the half steps round down. */
	EXPECT_EQ(GetSlopeZOffset(5, 9, 1), 0u);
	// (9 - 4) >> 1 = 2, just as the W corner gives (15 - 0) >> 1 = 7.
	EXPECT_EQ(GetSlopeZOffset(9, 4, 1), 2u);
	// The 5 is 15 - 10, and the shift is taken before the 8 is added: -2 >> 1 = -1, so 7.
	EXPECT_EQ(GetSlopeZOffset(3, 10, 7), 7u); /* 8 + (3 - 5) >> 1 */
}

TEST(Landscape, PointZFollowsTheSlope)
{
	Scenario s;
	s.SetCornerHeight(11, 10, 1); /* west corner of tile (10, 10) */
	EXPECT_EQ(s.Slope(10, 10), SLOPE_W);
	// Points count 16 to a tile: x = 175 is 15 inside tile 10, so the result is base 0 plus the W
	// corner's 7.
	EXPECT_EQ(GetPointZ(10 * 16 + 15, 10 * 16), 7u);
	EXPECT_EQ(GetPointZ(10 * 16, 10 * 16 + 15), 0u);
}

TEST(Landscape, ResetMakesGrassAndAVoidBorder)
{
	Scenario s(64, 128);
	for (TileIndex t = 0; t < MapSize(); t++) {
		bool edge = TileX(t) == MapMaxX() || TileY(t) == MapMaxY();
		ASSERT_EQ(GetTileType(t), edge ? MP_VOID : MP_CLEAR);
		ASSERT_EQ(TileHeight(t), 0u);
		if (!edge) {
			ASSERT_EQ(_m[t].m5, 3);
			ASSERT_EQ(_m[t].m1, OWNER_NONE);
		}
	}
	// Both values are set away from what clearing could leave by chance: m5 must drop to 0, not to
	// the 3 of a fresh map, while the height must stay.
	_m[s.Tile(3, 3)].m5 = 7;
	SetTileHeight(s.Tile(3, 3), 2);
	ClearTileToGrass(s.Tile(3, 3));
	EXPECT_EQ(_m[s.Tile(3, 3)].m5, 0);
	EXPECT_EQ(TileHeight(s.Tile(3, 3)), 2u);
}

TEST(Landscape, VoidTile)
{
	Scenario s;
	TileIndex edge = s.Tile(MapMaxX(), 5);
	EXPECT_EQ(s.Test(edge, CMD_DEMOLISH_TILE), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), 0x0001);
	// Prefilled with values that differ from the expected ones, so the checks pass only if the
	// fields are really written.
	TileDesc td{1, 3, 12345};
	GetTileDesc(edge, &td);
	EXPECT_EQ(td.str, 0x0006);
	EXPECT_EQ(td.owner, OWNER_NONE);
	EXPECT_EQ(td.build_date, 0); /* nothing was ever built there */
	EXPECT_EQ(GetPointZ(MapMaxX() * 16 + 3, 5 * 16), 0u);
	EXPECT_EQ(VehicleEnterTile(nullptr, edge, 0, 0), 0u);
	uint8 produced[2];
	GetTileProduction(edge, produced);
	EXPECT_EQ(produced[0], 0xFF);
}

TEST(Landscape, AcceptanceCountersStartAtZero)
{
	Scenario s;
	uint16 acceptance[NUM_CARGO];
	for (uint16 &a : acceptance)
		a = 99;
	GetTileAcceptance(s.Tile(4, 4), acceptance);
	for (uint16 a : acceptance)
		EXPECT_EQ(a, 0);
}

namespace {

/* Demolishing a fake tile costs m2 (0 = refuses). */
CommandResult PricedDemolish(TileIndex tile, uint32 flags)
{
	// m2 only decides whether the tile can go; the price is m5 * 100, so m5 = 10 costs 1000.
	// Clearing m2 under CMDF_EXECUTE alone keeps test runs free of side effects and shows
	// afterwards which tiles were demolished.
	if (_m[tile].m2 == 0) return CommandError(0x1234);
	if (flags & CMDF_EXECUTE) _m[tile].m2 = 0;
	return (CommandResult)_m[tile].m5 * 100;
}

} // namespace

TEST(DemolishArea, StopsWhenTheMoneyRunsOut)
{
	Scenario s;
	FakeTileType priced;
	priced.procs.demolish_tile = PricedDemolish;
	s.SetTileType(MP_CLEAR, &priced.procs);
	Owner c = s.AddCompany();
	s.SetMoney(c, 2500);
	/* A 3x1 strip along y at x = 5, tiles costing 1000, 1000, 1000. */
	for (uint y = 2; y <= 4; y++) {
		_m[s.Tile(5, y)].m2 = 1;
		_m[s.Tile(5, y)].m5 = 10;
	}
	/* A cost query prices all three; an ordinary test refuses what the company cannot pay. */
	EXPECT_EQ(s.Exec(s.Tile(5, 4), CMD_DEMOLISH_AREA, s.Tile(5, 2), 0, CMDF_QUERY_COST), 3000);
	EXPECT_EQ(s.Test(s.Tile(5, 4), CMD_DEMOLISH_AREA, s.Tile(5, 2)), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), STR_NOT_ENOUGH_CASH);

	// 2500 pays for y = 2 and y = 3 and leaves 500; the third tile's 1000 goes to
	// _extra_cash_needed. The command counts as done although it stopped early, and it starts at
	// the low y even though the corner with y = 4 is given first.
	EXPECT_TRUE(s.Do(s.Tile(5, 4), CMD_DEMOLISH_AREA, s.Tile(5, 2)));
	EXPECT_EQ(s.Company(c).money64, 500);
	EXPECT_EQ(_extra_cash_needed, 1000);
	EXPECT_EQ(_m[s.Tile(5, 2)].m2, 0);
	EXPECT_EQ(_m[s.Tile(5, 3)].m2, 0);
	EXPECT_EQ(_m[s.Tile(5, 4)].m2, 1);
	/* The partial cost floats up and then the shortage is reported. */
	EXPECT_NE(_floating_texts[0].string, INVALID_STRING_ID);
	// One text carries the sum of both tiles, not one text per tile.
	EXPECT_EQ(_floating_texts[1].string, INVALID_STRING_ID);
	EXPECT_EQ(_floating_texts[0].params[0], 2000u);
	EXPECT_EQ(ShownErrorMessage(), STR_NOT_ENOUGH_CASH);
}

TEST(DemolishArea, NothingDemolishableFails)
{
	Scenario s;
	FakeTileType priced;
	priced.procs.demolish_tile = PricedDemolish;
	s.SetTileType(MP_CLEAR, &priced.procs);
	s.AddCompany();
	// m2 is left untouched here, so PricedDemolish refuses the tiles of the 3x3 area and no cost
	// is gathered.
	EXPECT_EQ(s.Test(s.Tile(2, 2), CMD_DEMOLISH_AREA, s.Tile(4, 4)), CMD_RESULT_FAILED);
	EXPECT_FALSE(s.Do(s.Tile(2, 2), CMD_DEMOLISH_AREA, s.Tile(4, 4)));
	// MapSize() is the first index past the map, so it cannot serve as a corner.
	EXPECT_EQ(s.Test(s.Tile(2, 2), CMD_DEMOLISH_AREA, MapSize()), CMD_RESULT_FAILED);
}

TEST(DemolishArea, FirstTooExpensiveTileWhenNothingFits)
{
	Scenario s;
	FakeTileType priced;
	priced.procs.demolish_tile = PricedDemolish;
	s.SetTileType(MP_CLEAR, &priced.procs);
	Owner c = s.AddCompany();
	s.SetMoney(c, 50);
	_m[s.Tile(6, 6)].m2 = 1;
	_m[s.Tile(6, 6)].m5 = 10;
	/* Nothing demolished: the zero result goes the failure way, without a second box. */
	DismissErrorBox();
	// The old box was dismissed just before, so the one found below must come from this command.
	EXPECT_FALSE(s.Do(s.Tile(6, 6), CMD_DEMOLISH_AREA, s.Tile(6, 6)));
	EXPECT_EQ(_extra_cash_needed, 1000);
	EXPECT_NE(ShownErrorBox(), nullptr);
	EXPECT_EQ(s.Company(c).money64, 50);
}
