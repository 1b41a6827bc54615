/** @file station_cmd_test.cpp Building, joining, extending, shrinking and removing rail stations. */
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/clear.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_table.h"
#include "world/tree.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

// Stands in as the demolish handler for clear tiles. It charges nothing and cannot fail, so the
// station costs checked below hold no clearing charge. The tile changes only under CMDF_EXECUTE,
// which keeps a test run free of side effects.
CommandResult DemolishToGrass(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return 0;
}

// Packs the first command parameter for a rail station: the axis in the lowest bits, the tracks
// from bit 8 and the length from bit 16. Two tracks of four tiles give 0x40200 plus the axis.
// Nothing is masked, so a track count above 255 would spill into the length.
uint32 RailP1(Axis axis, uint tracks, uint length)
{
	return axis | tracks << 8 | length << 16;
}

class StationTest : public ::testing::Test {
  protected:
	// Sets up one rich company on land that costs nothing to clear. The patch settings are globals
	// which many tests change, so the four that matter here are set again before every test of the
	// fixture.
	void SetUp() override
	{
		ResetLivePrices();
		// The handler is replaced in a copy, so the shared table keeps its own. SetTileType gets
		// the copy's address, which is why the copy is a member of the fixture and not a local of
		// SetUp.
		clear = _tile_type_clear_procs;
		clear.demolish_tile = DemolishToGrass;
		s.SetTileType(MP_CLEAR, &clear);
		company = s.AddCompany();
		// One bit per rail type: types 0 to 3 are allowed, and anything from 4 up is refused.
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 1000000000);
		_patch_settings.build_on_slopes = true;
		_patch_settings.join_stations = true;
		_patch_settings.nonuniform_stations = false;
		// A station may cover at most 12 tiles in either direction, counting both ends: columns 5
		// to 16 fit, 5 to 17 do not. Tests with longer rows raise this first.
		_patch_settings.station_spread = 12;
	}

	// Requests a platform block of rail type 0 on behalf of whichever player is acting at the
	// time. It executes by default; passing 0 as flags only asks for the price or the refusal.
	CommandResult Rail(uint x, uint y, Axis axis, uint tracks, uint length, uint32 flags = CMDF_EXECUTE)
	{
		return s.Exec(s.Tile(x, y), CMD_CONSTRUCT_RAIL_STATION, RailP1(axis, tracks, length), 0, flags);
	}
	// Reads the station index stored in the tile, so the tile must already be a station tile.
	// Callers first assert that the building command succeeded.
	Station *StationAt(uint x, uint y) { return GetStation(GetStationIndex(s.Tile(x, y))); }
	// Walks the whole pool and counts the slots in use. A station that has lost all its parts but
	// has not been released yet still counts.
	uint CountStations()
	{
		uint n = 0;
		for (uint i = 0; i < GetStationPoolSize(); i++)
			n += IsValidStation(GetStation(i)) ? 1 : 0;
		return n;
	}

	Scenario s;
	TileTypeHandlers clear;
	Owner company;
};

} // namespace

// Builds every layout along both axes on an empty map, first as a test run and then for real. Both
// runs must name the same price, and the tiles, the rail area and the rectangle must agree with
// each other.
TEST_F(StationTest, NewPlatformsTakeTheirLayoutTilesAndCost)
{
	struct Case {
		uint tracks, length;
		std::vector<uint8> layout; ///< row by row, one row per track
	};
	// The values are the graphics before the axis is added. With three tracks of five, the odd
	// track comes first as 0 0 2 0 0, followed by a pair, 0 4 4 4 0 and 0 6 6 6 0. At length four
	// the pair has no plain ends. Three tracks of length one are laid out like one track of length
	// three: 0 2 0.
	const Case cases[] = {
	    {1, 1, {2}},       {3, 1, {0, 2, 0}}, {2, 4, {4, 4, 4, 4, 6, 6, 6, 6}}, {3, 5, {0, 0, 2, 0, 0, 0, 4, 4, 4, 0, 0, 6, 6, 6, 0}},
	    {1, 3, {0, 2, 0}},
	};
	for (Axis axis : {AXIS_ALONG_X, AXIS_ALONG_Y}) {
		for (const Case &k : cases) {
			SCOPED_TRACE(testing::Message() << "axis " << (int)axis << " tracks " << k.tracks << " length " << k.length);
			// Emptying the pool is paired with a sweep over the map, so that no station tile of
			// the previous case remains with an index into a pool that has been emptied.
			ResetStations();
			for (TileIndex t = 0; t < MapSize(); t++) {
				if (IsTileType(t, MP_STATION)) ClearTileToGrass(t);
			}
			// One price is charged per step of length and another per tile. Three tracks of five
			// cost 5 times price 10 plus 15 times price 9.
			int32 expect = (_live_prices[10] + (int32)k.tracks * _live_prices[9]) * (int32)k.length;
			EXPECT_EQ(Rail(10, 10, axis, k.tracks, k.length, 0), expect);
			EXPECT_FALSE(IsTileType(s.Tile(10, 10), MP_STATION)) << "the test run changes nothing";
			ASSERT_EQ(Rail(10, 10, axis, k.tracks, k.length), expect);
			Station *st = StationAt(10, 10);
			EXPECT_EQ(st->parts, STATION_PART_RAIL);
			EXPECT_EQ(st->rail_tile, s.Tile(10, 10));
			// Width is measured along x and height along y, so length and tracks swap roles with
			// the axis: 2 tracks of 4 are 4 by 2 along x and 2 by 4 along y.
			EXPECT_EQ(st->rail_area_w, axis == AXIS_ALONG_X ? k.length : k.tracks);
			EXPECT_EQ(st->rail_area_h, axis == AXIS_ALONG_X ? k.tracks : k.length);
			EXPECT_EQ(st->owner, company);
			EXPECT_EQ(st->base_tile, s.Tile(10, 10));
			for (uint i = 0; i < k.tracks; i++) {
				for (uint j = 0; j < k.length; j++) {
					// Here i counts tracks and j counts steps along the platform. Swapping them by
					// axis lets one layout table, read at i * length + j, serve both directions.
					uint x = 10 + (axis == AXIS_ALONG_X ? j : i), y = 10 + (axis == AXIS_ALONG_X ? i : j);
					TileIndex t = s.Tile(x, y);
					ASSERT_TRUE(IsRailwayStationTile(t));
					EXPECT_EQ(GetStationGfx(t), k.layout[i * k.length + j] + axis);
					EXPECT_EQ(GetStationIndex(t), st->index);
					EXPECT_EQ(GetTileOwner(t), company);
					EXPECT_EQ(_m[t].m3 & 0x0F, 0);
				}
			}
			// The edges of the rectangle are inclusive: a width of 5 from column 10 ends at column
			// 14, hence the - 1 below.
			EXPECT_EQ(st->rect.left, 10);
			EXPECT_EQ(st->rect.right, 10 + st->rail_area_w - 1);
			EXPECT_EQ(st->rect.bottom, 10 + st->rail_area_h - 1);
		}
	}
}

// Each request breaks one rule and must return the plain failure value. The checks at the end
// prove that none of them left a station or a tile behind, although they ran with execution on.
TEST_F(StationTest, BadRequestsFailPlainly)
{
	EXPECT_EQ(Rail(10, 10, AXIS_ALONG_X, 0, 3), CMD_RESULT_FAILED);
	EXPECT_EQ(Rail(10, 10, AXIS_ALONG_X, 2, 0), CMD_RESULT_FAILED);
	EXPECT_EQ(Rail(10, 10, AXIS_ALONG_X, 1, 13), CMD_RESULT_FAILED) << "longer than the spread";
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_CONSTRUCT_RAIL_STATION, RailP1(AXIS_ALONG_X, 1, 3), 7), CMD_RESULT_FAILED) << "rail type";
	// Only type 0 stays allowed, so type 1, which the fixture normally permits, now fails on the
	// company's rights alone. The request after it uses type 0 again, so that its class number is
	// the only thing wrong with it.
	s.Company(company).rail_types = 0x01;
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_CONSTRUCT_RAIL_STATION, RailP1(AXIS_ALONG_X, 1, 3), 1), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_CONSTRUCT_RAIL_STATION, RailP1(AXIS_ALONG_X, 1, 3), 32 << 8), CMD_RESULT_FAILED) << "class";
	// This comes last because the acting player is a global and would affect any later command in
	// the test.
	_acting_player = OWNER_NONE;
	EXPECT_EQ(Rail(10, 10, AXIS_ALONG_X, 1, 3), CMD_RESULT_FAILED) << "not a company";
	EXPECT_EQ(CountStations(), 0u);
	EXPECT_FALSE(IsTileType(s.Tile(10, 10), MP_STATION));
}

// Each case starts from a fresh base block, adds a second block and checks that the first station
// took it in, or that a refusal left the first station's area as it was.
TEST_F(StationTest, ExtendingPlatformsInBothModes)
{
	/* An existing block of 2 tracks x 4 along X at (10,10)-(13,11). */
	struct Case {
		const char *what;
		bool nonuniform;
		uint x, y;
		Axis axis;
		uint tracks, length;
		uint16 error; ///< 0 for success
		uint area_x, area_y, area_w, area_h;
	};
	// The last four columns give the rail area after a success and are not read for a refusal. The
	// overlapping block covers columns 12 to 15 and the old one 10 to 13, so the area becomes 6
	// wide. The spread cases reach from 10 to 22, which is 13 tiles and one too many.
	const Case cases[] = {
	    {"a block before it in y", false, 10, 8, AXIS_ALONG_X, 2, 4, 0, 10, 8, 4, 4},
	    {"a block after it in y", false, 10, 12, AXIS_ALONG_X, 1, 4, 0, 10, 10, 4, 3},
	    {"a block before it in x", false, 6, 10, AXIS_ALONG_X, 2, 4, 0, 6, 10, 8, 2},
	    {"a block after it in x", false, 14, 10, AXIS_ALONG_X, 2, 3, 0, 10, 10, 7, 2},
	    {"one tile shorter", false, 10, 12, AXIS_ALONG_X, 1, 3, STR_3046_MUST_EXTEND_THE_EXISTING, 0, 0, 0, 0},
	    {"the other axis", false, 10, 12, AXIS_ALONG_Y, 4, 2, STR_3046_MUST_EXTEND_THE_EXISTING, 0, 0, 0, 0},
	    {"beyond the spread", false, 14, 10, AXIS_ALONG_X, 2, 9, STR_3045_STATION_TOO_SPREAD_OUT, 0, 0, 0, 0},
	    {"shorter, nonuniform", true, 11, 12, AXIS_ALONG_X, 1, 2, 0, 10, 10, 4, 3},
	    {"the other axis, nonuniform", true, 14, 9, AXIS_ALONG_Y, 1, 4, 0, 10, 9, 5, 4},
	    {"overlapping its own platforms, nonuniform", true, 12, 11, AXIS_ALONG_X, 1, 4, 0, 10, 10, 6, 2},
	    {"beyond the spread, nonuniform", true, 14, 12, AXIS_ALONG_Y, 1, 11, STR_3045_STATION_TOO_SPREAD_OUT, 0, 0, 0, 0},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.what);
		ResetStations();
		for (TileIndex t = 0; t < MapSize(); t++) {
			if (IsTileType(t, MP_STATION)) ClearTileToGrass(t);
		}
		_patch_settings.nonuniform_stations = k.nonuniform;
		ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_X, 2, 4)));
		// Taken before the extension, so the checks below follow the original station and would
		// notice if the new block had founded another.
		Station *st = StationAt(10, 10);
		CommandResult r = Rail(k.x, k.y, k.axis, k.tracks, k.length);
		if (k.error != 0) {
			EXPECT_TRUE(CommandFailed(r));
			EXPECT_EQ(s.LastError(), k.error);
			// The base block is 4 wide, so this shows that the refused extension did not touch the
			// area.
			EXPECT_EQ(st->rail_area_w, 4);
			continue;
		}
		ASSERT_TRUE(CommandSucceeded(r)) << s.LastError();
		EXPECT_EQ(CountStations(), 1u);
		EXPECT_EQ(st->rail_tile, s.Tile(k.area_x, k.area_y));
		EXPECT_EQ(st->rail_area_w, k.area_w);
		EXPECT_EQ(st->rail_area_h, k.area_h);
		EXPECT_EQ(GetStationIndex(s.Tile(k.x, k.y)), st->index);
	}
}

// Covers the three ways a neighbouring station can stand in the way: two candidates to join,
// joining switched off, and a neighbour owned by someone else. Each has its own error text.
TEST_F(StationTest, JoiningAndRefusals)
{
	// Rows 10 and 12 leave row 11 free, so the two blocks do not touch and become separate
	// stations. A tile in row 11 then touches both.
	ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_X, 1, 3)));
	ASSERT_TRUE(CommandSucceeded(Rail(10, 12, AXIS_ALONG_X, 1, 3)));
	EXPECT_EQ(CountStations(), 2u);
	/* Between the two, touching both. */
	EXPECT_TRUE(CommandFailed(Rail(10, 11, AXIS_ALONG_X, 1, 1)));
	EXPECT_EQ(s.LastError(), STR_3006_NEXT_TO_MORE_THAN);

	_patch_settings.join_stations = false;
	EXPECT_TRUE(CommandFailed(Rail(10, 9, AXIS_ALONG_X, 1, 3)));
	EXPECT_EQ(s.LastError(), STR_3005_TOO_CLOSE_TO_ANOTHER);
	_patch_settings.join_stations = true;

	/* Another company's station next door. */
	Owner other = s.AddCompany();
	// The newcomer is the acting player from here on. It gets the same rail types and money as the
	// first company, so the neighbour remains the only reason for the refusal.
	s.Company(other).rail_types = 0x0F;
	s.SetMoney(other, 1000000000);
	EXPECT_TRUE(CommandFailed(Rail(13, 10, AXIS_ALONG_X, 1, 3)));
	EXPECT_EQ(s.LastError(), STR_300B_TOO_CLOSE_TO_ANOTHER);
}

// Checks which slopes a platform accepts and what they cost. The outcome depends on where in the
// platform the slope lies, on the height of the other tiles and on the patch setting for building
// on slopes.
TEST_F(StationTest, SlopedPlatformEndsMustNotFaceDownhill)
{
	/* Ground one level up, falling away at x = 13: tile (12,10) slopes down across its south-west edge. */
	for (uint x = 10; x <= 14; x++) {
		for (uint y = 10; y <= 11; y++)
			s.SetCornerHeight(x, y, 1);
	}
	// Lowering the corners at x = 13 shapes two tiles: (12,10) falls from 1 to 0 and (13,10)
	// climbs back from 0 to 1. Tiles (10,10) and (11,10) stay flat at height 1.
	s.SetCornerHeight(13, 10, 0);
	s.SetCornerHeight(13, 11, 0);
	ASSERT_NE(s.Slope(12, 10), SLOPE_FLAT);
	// Three tiles end at (12,10), so its low edge is the outer end of the platform, where a
	// foundation is not accepted.
	EXPECT_TRUE(CommandFailed(Rail(10, 10, AXIS_ALONG_X, 1, 3)));
	EXPECT_EQ(s.LastError(), STR_0007_FLAT_LAND_NEEDED_HERE);
	/* In the middle the same slope takes a foundation, and so does the next tile, which rises again. */
	int32 plain = (_live_prices[10] + _live_prices[9]) * 4;
	// Two of the four tiles need a foundation, so that price is added twice. It is only a test
	// run, which leaves the land empty for the attempts below.
	EXPECT_EQ(Rail(10, 10, AXIS_ALONG_X, 1, 4, 0), plain + 2 * _live_prices[21]);
	_patch_settings.build_on_slopes = false;
	EXPECT_TRUE(CommandFailed(Rail(10, 10, AXIS_ALONG_X, 1, 4)));
	EXPECT_EQ(s.LastError(), STR_0007_FLAT_LAND_NEEDED_HERE);
	/* A platform that would stand at two heights is refused too. */
	_patch_settings.build_on_slopes = true;
	// Tile (8,10) is flat at height 0, while (10,10) and (11,10) are flat at height 1. A
	// foundation under the slope between them cannot bring the two levels together.
	EXPECT_TRUE(CommandFailed(Rail(8, 10, AXIS_ALONG_X, 1, 4)));
	EXPECT_EQ(s.LastError(), STR_0007_FLAT_LAND_NEEDED_HERE);
}

// Follows a station through losing its parts, being taken over by a new platform, losing them
// again and finally being released by the station tick.
TEST_F(StationTest, RemovingAStationAndItsEighthVisit)
{
	ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_X, 2, 3)));
	Station *st = StationAt(10, 10);
	uint16 index = st->index;
	// In uniform mode, demolishing any one tile takes the whole block, so the price is for all 2 x
	// 3 tiles.
	EXPECT_EQ(s.Exec(s.Tile(11, 11), CMD_DEMOLISH_TILE), 6 * _live_prices[35]);
	for (uint x = 10; x < 13; x++) {
		for (uint y = 10; y < 12; y++)
			EXPECT_TRUE(IsTileType(s.Tile(x, y), MP_CLEAR));
	}
	EXPECT_TRUE(IsValidStation(st)) << "a part-less station lingers";
	EXPECT_EQ(st->parts, 0);
	EXPECT_EQ(st->rail_tile, 0u);
	EXPECT_TRUE(StationRect_IsVoid(&st->rect));

	/* A new platform nearby takes the part-less station again. */
	ASSERT_TRUE(CommandSucceeded(Rail(14, 10, AXIS_ALONG_X, 1, 2)));
	// Column 13 lies between the old block and this one, so the two never touched. The station is
	// found again because it is near and has no parts.
	EXPECT_EQ(GetStationIndex(s.Tile(14, 10)), index);
	EXPECT_EQ(st->base_tile, s.Tile(14, 10));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(14, 10), CMD_DEMOLISH_TILE)));

	/* Each visit of the station tick counts; the eighth lets it go. */
	for (uint visit = 1; visit < 8; visit++) {
		_station_tick_index = index;
		RunStationsTick();
		ASSERT_TRUE(IsValidStation(st)) << visit;
	}
	_station_tick_index = index;
	RunStationsTick();
	EXPECT_FALSE(IsValidStation(st));
}

// Takes an eight-tile block apart tile by tile. The area and the rectangle give way only when an
// entire edge row or column is empty, and removing the last tile clears the rail part.
TEST_F(StationTest, ShrinkingNonuniformPlatforms)
{
	_patch_settings.nonuniform_stations = true;
	ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_X, 2, 4)));
	Station *st = StationAt(10, 10);
	EXPECT_EQ(s.Exec(s.Tile(11, 10), CMD_SHRINK_RAIL_STATION), _live_prices[35]);
	EXPECT_EQ(st->rail_area_w, 4) << "a hole leaves the area";
	/* Removing the whole first column drops it from the area and the rectangle. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 10), CMD_SHRINK_RAIL_STATION)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 11), CMD_SHRINK_RAIL_STATION)));
	// Column 10 is empty now, so the area starts at column 11. Tile (11,10) was the first one
	// removed: rail_tile marks the corner of the area and need not be a platform itself.
	EXPECT_EQ(st->rail_tile, s.Tile(11, 10));
	EXPECT_EQ(st->rail_area_w, 3);
	EXPECT_EQ(st->rect.left, 11);
	EXPECT_EQ(st->base_tile, s.Tile(11, 10)) << "the base tile stays inside the rectangle";
	// These five are all that is left of the eight tiles, so the last command removes the final
	// platform.
	for (TileIndex t : {s.Tile(12, 10), s.Tile(13, 10), s.Tile(11, 11), s.Tile(12, 11), s.Tile(13, 11)}) {
		ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_SHRINK_RAIL_STATION)));
	}
	EXPECT_EQ(st->rail_tile, 0u);
	EXPECT_EQ(st->parts, 0);

	_patch_settings.nonuniform_stations = false;
	ASSERT_TRUE(CommandSucceeded(Rail(10, 20, AXIS_ALONG_X, 1, 3)));
	// In uniform mode single tiles cannot be taken out, not even at the end of a platform.
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(10, 20), CMD_SHRINK_RAIL_STATION)));
}

// When the sea demolishes the middle tile of three, nonuniform mode gives up that tile only and
// its neighbour stands. Uniform mode loses the whole platform.
TEST_F(StationTest, FloodingTakesOneTileOnlyWithNonuniformStations)
{
	for (bool nonuniform : {true, false}) {
		SCOPED_TRACE(nonuniform);
		ResetStations();
		for (TileIndex t = 0; t < MapSize(); t++) {
			if (IsTileType(t, MP_STATION)) ClearTileToGrass(t);
		}
		_patch_settings.nonuniform_stations = nonuniform;
		// The first pass ends with the sea as acting player, so the company must be put back
		// before it can build again.
		s.ActAs(company);
		ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_X, 1, 3)));
		_acting_player = OWNER_SEA;
		EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(11, 10), CMD_DEMOLISH_TILE)));
		EXPECT_EQ(IsTileType(s.Tile(10, 10), MP_STATION), nonuniform);
		EXPECT_FALSE(IsTileType(s.Tile(11, 10), MP_STATION));
	}
}

// Works on a bare Station outside the pool and calls the rectangle code directly, without placing
// tiles. A check reports whether a tile fits, a try also stores it, and the third mode stores it
// whatever the spread.
TEST_F(StationTest, RectangleRules)
{
	Station st{};
	st.index = 0;
	/* Mode check on an empty rectangle still takes the tile. */
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(5, 5), RECT_MODE_CHECK));
	EXPECT_EQ(st.rect.left, 5);
	EXPECT_EQ(st.rect.bottom, 5);
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(16, 5), RECT_MODE_CHECK));
	EXPECT_EQ(st.rect.right, 5) << "a check stores nothing";
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(16, 5), RECT_MODE_TRY));
	EXPECT_EQ(st.rect.right, 16);
	// Columns 5 to 17 would be 13 tiles, one above the limit of 12.
	EXPECT_FALSE(StationRect_BeforeAddTile(&st, s.Tile(17, 5), RECT_MODE_CHECK));
	EXPECT_EQ(_last_error_string, STR_3045_STATION_TOO_SPREAD_OUT);
	// Rows 5 to 16 are exactly 12, and column 10 already lies within 5 to 16.
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(10, 16), RECT_MODE_CHECK)) << "inside the spread in the other direction";
	// The rectangle grows to 26 columns, far beyond the spread, because this mode does not apply
	// the limit.
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(30, 5), RECT_MODE_ALWAYS));
	EXPECT_EQ(st.rect.right, 30);

	/* A left edge of 0 counts as empty: the next tile replaces the rectangle. */
	StationRect_Clear(&st.rect);
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(0, 7), RECT_MODE_TRY));
	EXPECT_TRUE(StationRect_IsVoid(&st.rect));
	EXPECT_TRUE(StationRect_BeforeAddTile(&st, s.Tile(3, 9), RECT_MODE_TRY));
	// An extension would have kept 0 as the left edge and 7 as the top. The values 3 and 9 show
	// that the rectangle started afresh.
	EXPECT_EQ(st.rect.left, 3);
	EXPECT_EQ(st.rect.top, 9);
}

// The rectangle shrinks from its edges only. The block is built in uniform mode, and the setting
// is switched afterwards because single tiles can be removed only in nonuniform mode.
TEST_F(StationTest, ShrinkingTheRectangleOverEmptyRows)
{
	ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_Y, 1, 6)));
	Station *st = StationAt(10, 10);
	_patch_settings.nonuniform_stations = true;
	/* The middle goes: the rectangle stays. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 13), CMD_SHRINK_RAIL_STATION)));
	EXPECT_EQ(st->rect.bottom, 15);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 14), CMD_SHRINK_RAIL_STATION)));
	EXPECT_EQ(st->rect.bottom, 15);
	/* The end row goes, and with it the empty rows before it. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 15), CMD_SHRINK_RAIL_STATION)));
	// Rows 13 and 14 were already empty, so losing row 15 moves the edge back three rows at once,
	// to the last row that still has a tile. Rows 10 to 12 remain, hence a height of 3.
	EXPECT_EQ(st->rect.bottom, 12);
	EXPECT_EQ(st->rail_area_h, 3);
}

// Builds and removes every airport type in an early and a late year. It does not use the fixture,
// because each combination needs a scenario of its own with its own starting year.
TEST(Airports, EveryTypeTakesItsTilesAndCost)
{
	// Width and height in tiles, indexed by airport type.
	static const uint8 sizes[9][2] = {{4, 3}, {6, 6}, {1, 1}, {6, 6}, {7, 7}, {5, 4}, {2, 2}, {9, 11}, {4, 2}};
	TileTypeHandlers clear = _tile_type_clear_procs;
	clear.demolish_tile = DemolishToGrass;
	uint built = 0;
	for (int32 year : {1950, 2050}) {
		for (uint type = 0; type < 9; type++) {
			SCOPED_TRACE(testing::Message() << "year " << year << " type " << type);
			ScenarioOptions o;
			o.starting_year = year;
			Scenario w(o);
			ResetLivePrices();
			w.SetTileType(MP_CLEAR, &clear);
			Owner c = w.AddCompany();
			w.SetMoney(c, 1000000000);
			// The widest field has 9 columns, and a second one is tried right beside it below.
			// With the limit of 12 that attempt could fail on the spread and not on the airport
			// already present.
			_patch_settings.station_spread = 64;
			_patch_settings.build_on_slopes = true;
			/* The first three types come with the aircraft that use them. */
			_avail_airport_mask = year > 2000 ? 0x07 : 0x01;
			const AirportFTAClass *apc = GetAirport(type);
			ASSERT_EQ(apc->tiles_x, sizes[type][0]);
			ASSERT_EQ(apc->tiles_y, sizes[type][1]);
			// The mask of available types has one bit per type. An unavailable type must fail
			// plainly, and the rest of the checks are then skipped.
			bool available = (AvailableAirportTypes() >> type) & 1;
			CommandResult r = w.Exec(w.Tile(20, 20), CMD_CONSTRUCT_AIRPORT, type);
			if (!available) {
				EXPECT_EQ(r, CMD_RESULT_FAILED);
				continue;
			}
			ASSERT_EQ(r, _live_prices[11] * sizes[type][0] * sizes[type][1]);
			built++;
			Station *st = GetStation(GetStationIndex(w.Tile(20, 20)));
			EXPECT_EQ(st->parts, STATION_PART_AIRPORT);
			EXPECT_EQ(st->airfield_type, type);
			EXPECT_EQ(st->airfield_tile, w.Tile(20, 20));
			// These three types take their station name from another place in the list: offset 31
			// in place of 13.
			bool heliport = type == 2 || type == 6 || type == 8;
			EXPECT_EQ(st->name_string, heliport ? STR_6006_TOWN_CENTRE_FIRST_CHOICE + 31 : STR_6006_TOWN_CENTRE_FIRST_CHOICE + 13);
			// The layout is one run of bytes, row by row. The pointer moves on inside the
			// comparison, so y must stay the outer loop and x the inner one.
			const uint8 *gfx = _airport_tile_layouts[type];
			for (uint y = 0; y < sizes[type][1]; y++) {
				for (uint x = 0; x < sizes[type][0]; x++) {
					TileIndex t = w.Tile(20 + x, 20 + y);
					ASSERT_TRUE(IsTileType(t, MP_STATION));
					EXPECT_EQ(GetStationGfx(t), *gfx++);
					EXPECT_EQ(GetStationType(t), STATION_AIRFIELD);
				}
			}
			/* Every hangar of the definition stands on a hangar tile. */
			for (uint i = 0; i < apc->hangar_count; i++) {
				TileIndex h = w.Tile(20 + apc->hangar_offsets[i].x, 20 + apc->hangar_offsets[i].y);
				EXPECT_TRUE(IsHangarGfx(GetStationGfx(h))) << i;
			}
			// This site adjoins the field, so it would join the same station, which can hold only
			// one airport.
			EXPECT_TRUE(CommandFailed(w.Exec(w.Tile(20 + sizes[type][0], 20), CMD_CONSTRUCT_AIRPORT, type)));
			EXPECT_EQ(_last_error_string, STR_300E_THIS_STATION_ALREADY_HAS);
			/* Removal clears the whole field. */
			EXPECT_EQ(w.Exec(w.Tile(20, 20), CMD_DEMOLISH_TILE), _live_prices[36] * sizes[type][0] * sizes[type][1]);
			for (uint y = 0; y < sizes[type][1]; y++) {
				for (uint x = 0; x < sizes[type][0]; x++)
					EXPECT_FALSE(IsTileType(w.Tile(20 + x, 20 + y), MP_STATION));
			}
			EXPECT_EQ(st->parts, 0);
			EXPECT_EQ(w.Exec(w.Tile(20, 20), CMD_CONSTRUCT_AIRPORT, 10), CMD_RESULT_FAILED);
		}
	}
	EXPECT_EQ(built, 1u + 9u) << "the first type in 1950, every type by 2050";
}

// Fills one station with road stops up to the limit, then removes some to check that the linked
// list of each kind and the station's parts stay right.
TEST_F(StationTest, RoadStopsUpToSixteenAndTheirLists)
{
	_patch_settings.station_spread = 64;
	/* Stops along row 10, every one beside the last, so they all join one station. */
	for (uint i = 0; i < 16; i++) {
		// Even columns get bus stops and odd ones lorry stops. The second parameter selects the
		// kind, and the direction cycles through 0 to 3.
		bool bus = i % 2 == 0;
		ASSERT_EQ(s.Exec(s.Tile(10 + i, 10), CMD_CONSTRUCT_ROAD_STOP, i % 4, bus ? 0 : 1), _live_prices[bus ? 12 : 13]) << i;
		TileIndex t = s.Tile(10 + i, 10);
		EXPECT_EQ(GetStationGfx(t), (bus ? GFX_BUS_BASE : GFX_TRUCK_BASE) + i % 4);
		EXPECT_EQ(GetRoadStopDir(t), i % 4);
	}
	Station *st = StationAt(10, 10);
	EXPECT_EQ(CountStations(), 1u);
	EXPECT_EQ(st->parts, STATION_PART_BUS | STATION_PART_TRUCK);
	EXPECT_EQ(GetNumRoadStopsInStation(st, ROADSTOP_BUS), 8u);
	EXPECT_EQ(GetNumRoadStopsInStation(st, ROADSTOP_TRUCK), 8u);
	// There are only eight stops of each kind, yet a further one of either is refused: the limit
	// of sixteen covers both kinds together. Each kind has its own error text.
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(26, 10), CMD_CONSTRUCT_ROAD_STOP, 0, 0)));
	EXPECT_EQ(s.LastError(), STR_3009_TOO_MANY_BUS_STOPS) << "the 17th stop";
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(26, 10), CMD_CONSTRUCT_ROAD_STOP, 0, 1)));
	EXPECT_EQ(s.LastError(), STR_300A_TOO_MANY_LORRY_STOPS);
	EXPECT_EQ(s.Exec(s.Tile(26, 10), CMD_CONSTRUCT_ROAD_STOP, 4, 0), CMD_RESULT_FAILED) << "no fifth direction";

	/* The bus stops in order: 10, 12, 14, ... Removing the middle keeps the list linked, removing the head moves it. */
	auto tiles = [&](RoadStopKind kind) {
		std::vector<uint> xs;
		for (const RoadStop *rs = GetPrimaryRoadStop(st, kind); rs != nullptr; rs = rs->next) {
			xs.push_back(TileX(rs->tile));
			if (rs->next != nullptr) {
				EXPECT_EQ(rs->next->prev, rs);
			}
		}
		return xs;
	};
	EXPECT_EQ(tiles(ROADSTOP_BUS), (std::vector<uint>{10, 12, 14, 16, 18, 20, 22, 24}));
	EXPECT_EQ(s.Exec(s.Tile(14, 10), CMD_DEMOLISH_TILE), _live_prices[37]);
	EXPECT_EQ(tiles(ROADSTOP_BUS), (std::vector<uint>{10, 12, 16, 18, 20, 22, 24}));
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_DEMOLISH_TILE), _live_prices[37]);
	EXPECT_EQ(tiles(ROADSTOP_BUS), (std::vector<uint>{12, 16, 18, 20, 22, 24}));
	// The former second stop is the head now, so its link back to the removed stop must be gone.
	EXPECT_EQ(st->bus_stop_list->prev, nullptr);
	EXPECT_EQ(s.Exec(s.Tile(11, 10), CMD_DEMOLISH_TILE), _live_prices[38]);
	for (uint x : {12, 16, 18, 20, 22, 24})
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, 10), CMD_DEMOLISH_TILE)));
	EXPECT_EQ(st->bus_stop_list, nullptr);
	EXPECT_EQ(st->parts, STATION_PART_TRUCK) << "the last bus stop takes the bus part with it";
	/* With the automatic flag a stop stays and names itself. */
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(13, 10), CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_EQ(s.LastError(), STR_3025_LORRY_STOP_MUST_BE);
	EXPECT_TRUE(IsRoadStopTile(s.Tile(13, 10)));
}

// Plays through a stop with two bays and a single entry. A vehicle needs a free bay and an idle
// entry, and its drive state afterwards tells which bay it received.
TEST_F(StationTest, RoadStopBaysTakeTwoVehiclesOneAtATime)
{
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 10), CMD_CONSTRUCT_ROAD_STOP, 1, 0)));
	TileIndex t = s.Tile(10, 10);
	RoadStop *rs = GetRoadStopByTile(t, ROADSTOP_BUS);
	ASSERT_NE(rs, nullptr);
	EXPECT_EQ(rs->bay_state, STOP_BAY_0_FREE | STOP_BAY_1_FREE);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), 0x202u) << "facing south-east, the road runs along y";
	Vehicle a{}, b{};
	a.type = b.type = VEH_Road;
	a.u.road.drive_state = 1;
	b.u.road.drive_state = 1;
	EXPECT_EQ(VehicleEnterTile(&a, t, 0, 0), 0u);
	// The drive state 1 gains 32 on entering, which gives 33. The second bay adds another 2, which
	// gives 35.
	EXPECT_EQ(a.u.road.drive_state, 33) << "into bay 0";
	EXPECT_EQ(VehicleEnterTile(&b, t, 0, 0), VE_CANNOT_ENTER) << "someone is entering";
	// Releases both the bay and the entry that the first vehicle held. The next line takes the bay
	// away again, so that only the second bay is open for the next vehicle.
	FreeRoadStopBay(t, false);
	rs->bay_state &= (uint8)~STOP_BAY_0_FREE; // bay 0 taken again, the entry free
	EXPECT_EQ(VehicleEnterTile(&b, t, 0, 0), 0u);
	EXPECT_EQ(b.u.road.drive_state, 35) << "into bay 1";
	// The flags have opposite senses: a set bay bit means free, a set entry bit means busy.
	// Clearing this one opens the entry, so the third vehicle is refused for lack of a bay and
	// nothing else.
	rs->bay_state &= (uint8)~STOP_ENTRY_BUSY;
	Vehicle c{};
	c.type = VEH_Road;
	c.u.road.drive_state = 1;
	EXPECT_EQ(VehicleEnterTile(&c, t, 0, 0), VE_CANNOT_ENTER) << "both bays taken";
	c.u.road.drive_state = 4;
	EXPECT_EQ(VehicleEnterTile(&c, t, 0, 0), 0u) << "not at a point where it asks";
}

// Builds a dock on a straight coast and a buoy in open water, then removes both. A dock covers a
// land tile and the water tile in front of it. A buoy belongs to no company, and its tile stays
// with the sea.
TEST_F(StationTest, DocksAndBuoys)
{
	/* Land one level up down to row 19, sea from row 20 on: the tiles of row 19 slope down towards the south-east. */
	for (uint x = 0; x < 63; x++) {
		for (uint y = 0; y < 20; y++)
			s.SetCornerHeight(x, y, 1);
	}
	for (uint x = 0; x < 63; x++) {
		for (uint y = 20; y < 63; y++)
			MakeWater(s.Tile(x, y), OWNER_SEA);
	}
	// Tile (10,10) is flat and lies inland, so there is no coast for a dock to stand on.
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(10, 10), CMD_CONSTRUCT_DOCK)));
	EXPECT_EQ(s.LastError(), STR_3029_SITE_UNSUITABLE);
	TileIndex coast = s.Tile(10, 19);
	ASSERT_EQ(GetTileSlope(coast, nullptr), 9u);
	ASSERT_EQ(s.Exec(coast, CMD_CONSTRUCT_DOCK), _live_prices[14]);
	Station *st = GetStation(GetStationIndex(coast));
	EXPECT_EQ(st->parts, STATION_PART_DOCK);
	EXPECT_EQ(st->harbour_tile, coast);
	EXPECT_EQ(GetStationGfx(coast), GFX_DOCK_BASE + DIAGDIR_SOUTHEAST);
	TileIndex water = coast + TileDiffXY(0, 1);
	EXPECT_EQ(GetStationGfx(water), GFX_DOCK_BASE_WATER_PART + 1);
	EXPECT_EQ(st->name_string, STR_6006_TOWN_CENTRE_FIRST_CHOICE + 16);
	EXPECT_TRUE(CommandFailed(s.Exec(coast + TileDiffXY(1, 0), CMD_CONSTRUCT_DOCK)));

	/* A buoy out at sea: a station of its own, nobody's, named by its purpose. */
	TileIndex sea = s.Tile(30, 40);
	EXPECT_EQ(s.Exec(sea, CMD_CONSTRUCT_BUOY), _live_prices[14]);
	Station *buoy = GetStation(GetStationIndex(sea));
	EXPECT_NE(buoy, st);
	EXPECT_EQ(buoy->owner, OWNER_NONE);
	EXPECT_TRUE(IsBuoy(buoy));
	EXPECT_EQ(GetTileOwner(sea), OWNER_SEA);
	EXPECT_EQ(buoy->name_string, STR_6006_TOWN_CENTRE_FIRST_CHOICE + 17);
	// All six tracks are open, repeated in both bytes for the two directions of travel.
	EXPECT_EQ(GetTileTrackStatus(sea, TRANSPORT_WATER), 0x3F3Fu);
	EXPECT_TRUE(CommandFailed(s.Exec(coast + TileDiffXY(5, 0), CMD_CONSTRUCT_BUOY))) << "land";
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_CONSTRUCT_BUOY)));

	/* Removal: the dock leaves its water to the sea, the buoy its water to its owner. */
	EXPECT_EQ(s.Exec(water, CMD_DEMOLISH_TILE), _live_prices[39]);
	EXPECT_TRUE(IsTileType(water, MP_WATERWAY));
	EXPECT_EQ(GetTileOwner(water), OWNER_SEA);
	EXPECT_EQ(st->parts, 0);
	EXPECT_EQ(s.Exec(sea, CMD_DEMOLISH_TILE), _live_prices[38]);
	EXPECT_TRUE(IsTileType(sea, MP_WATERWAY));
	EXPECT_FALSE(IsBuoy(buoy));
}

TEST_F(StationTest, BuoysOnTheMapEdgeOfferOnlyTracksThatStayOnIt)
{
	for (uint x : {0u, 5u}) {
		for (uint y : {0u, 5u}) {
			TileIndex t = s.Tile(x, y);
			// A buoy on tile 0 is refused, as the previous test shows, so the corner of the map is
			// left out.
			if (t == 0) continue;
			MakeWater(t, OWNER_SEA);
			ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_CONSTRUCT_BUOY))) << x << "," << y;
			// Multiplying by 0x101 copies the track bits into both bytes: 0x1A becomes 0x1A1A. On
			// either edge three of the six tracks remain.
			uint expect = x == 0 ? 0x1A : y == 0 ? 0x29 : 0x3F;
			EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_WATER), expect * 0x101) << x << "," << y;
		}
	}
}

// Renames a station, prints its label to see the new name, then goes through the refusals. The new
// text travels in a global and not in a parameter, so it must be set before each command.
TEST_F(StationTest, RenamingAStation)
{
	ASSERT_TRUE(CommandSucceeded(Rail(10, 10, AXIS_ALONG_X, 1, 3)));
	Station *st = StationAt(10, 10);
	uint16 before = st->name_string;
	_pending_command_text = "Riverside";
	EXPECT_EQ(s.Exec(0, CMD_SET_STATION_NAME, st->index), 0);
	EXPECT_TRUE(IsUserNameString(st->name_string));
	char buf[64];
	// The label text takes the station index as its parameter, so this must be set before
	// GetString runs. The last argument there is the final usable position in the buffer, not one
	// past it.
	SetDParam(0, st->index);
	GetString(buf, STR_3038_STATION_LABEL_AT_FAR, buf + sizeof(buf) - 1);
	EXPECT_NE(std::string(buf).find("Riverside"), std::string::npos);
	/* Refusals: another company, an empty name, a free slot. */
	_pending_command_text = "";
	EXPECT_EQ(s.Exec(0, CMD_SET_STATION_NAME, st->index), CMD_RESULT_FAILED);
	_pending_command_text = "Elsewhere";
	EXPECT_EQ(s.Exec(0, CMD_SET_STATION_NAME, 40), CMD_RESULT_FAILED);
	// Adding a company also makes it the acting player, so the next rename comes from someone who
	// does not own the station.
	Owner other = s.AddCompany();
	(void)other;
	_pending_command_text = "Mine now";
	EXPECT_EQ(s.Exec(0, CMD_SET_STATION_NAME, st->index), CMD_RESULT_FAILED);
	// The global outlives the test, so it is reset before another command could pick up the text.
	_pending_command_text = nullptr;
	EXPECT_NE(st->name_string, before);
}

// Stations of one town do not share a name, so the order of the cases matters: the second station
// near the centre gets offset 5 because the first already holds offset 0.
TEST_F(StationTest, NamesByPlaceInTheirTown)
{
	AddPoolBlock(&_Town_pool);
	Town *t = GetTown(0);
	t->xy = s.Tile(30, 30);
	struct Case {
		uint x, y;
		uint bit;
	};
	/* Near the centre the first two names, then by the side of the centre a station stands on. */
	const Case cases[] = {{25, 30, 0}, {35, 30, 5}, {27, 24, 1}, {33, 24, 4}, {33, 36, 2}, {26, 36, 3}};
	for (const Case &k : cases) {
		SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
		ASSERT_TRUE(CommandSucceeded(Rail(k.x, k.y, AXIS_ALONG_X, 1, 1)));
		Station *st = StationAt(k.x, k.y);
		EXPECT_EQ(st->town, t);
		EXPECT_EQ(st->name_string, STR_6006_TOWN_CENTRE_FIRST_CHOICE + k.bit);
	}
	/* An airport takes its own name, and then the second one must look further. */
	_avail_airport_mask = 1;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(40, 40), CMD_CONSTRUCT_AIRPORT, 0)));
	EXPECT_EQ(StationAt(40, 40)->name_string, STR_6006_TOWN_CENTRE_FIRST_CHOICE + 13);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 40), CMD_CONSTRUCT_AIRPORT, 0)));
	// Offset 13 is taken by the first airport, so a name is chosen by other rules. Which one is
	// left open here.
	EXPECT_NE(StationAt(20, 40)->name_string, STR_6006_TOWN_CENTRE_FIRST_CHOICE + 13);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(10, 50), CMD_CONSTRUCT_AIRPORT, 0)));
	EXPECT_EQ(s.LastError(), STR_2036_ALREADY_HAS_TWO_AIRPORTS) << "a third airport in one town";
}

// A rig is made and removed by direct calls, not by player commands. One tile serves as airfield
// and dock at once, and the station belongs to nobody.
TEST_F(StationTest, OilRigsComeAndGoWithTheirIndustryAndJoinNothing)
{
	TileIndex rig = s.Tile(30, 30);
	MakeWater(rig, OWNER_SEA);
	CreateOilRigStation(rig);
	ASSERT_TRUE(IsOilRigTile(rig));
	Station *st = GetStation(GetStationIndex(rig));
	EXPECT_EQ(st->owner, OWNER_NONE);
	EXPECT_EQ(st->parts, STATION_PART_AIRPORT | STATION_PART_DOCK);
	EXPECT_EQ(st->airfield_type, AT_OILRIG);
	EXPECT_EQ(st->airfield_tile, rig);
	EXPECT_EQ(st->harbour_tile, rig);
	EXPECT_EQ(st->name_string, STR_6006_TOWN_CENTRE_FIRST_CHOICE + 14);
	/* A platform beside it founds a station of its own. */
	ASSERT_TRUE(CommandSucceeded(Rail(31, 30, AXIS_ALONG_X, 1, 2)));
	EXPECT_NE(GetStationIndex(s.Tile(31, 30)), st->index);
	/* Only the industry takes it away. */
	EXPECT_TRUE(CommandFailed(s.Exec(rig, CMD_DEMOLISH_TILE)));
	EXPECT_TRUE(CommandFailed(s.Exec(rig, CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_EQ(s.LastError(), STR_4800_IN_THE_WAY);
	RemoveOilRigStation(rig);
	EXPECT_FALSE(IsTileType(rig, MP_STATION));
	// The slot is free at once, unlike a company's station, which lingers without parts for
	// several visits of the tick.
	EXPECT_FALSE(IsValidStation(st));
}

// A ship with a single order is put together by hand. While that order names the buoy, the buoy
// cannot be removed.
TEST_F(StationTest, ABuoyInAShipsOrdersStays)
{
	TileIndex sea = s.Tile(30, 30);
	MakeWater(sea, OWNER_SEA);
	ASSERT_TRUE(CommandSucceeded(s.Exec(sea, CMD_CONSTRUCT_BUOY)));
	uint16 buoy = GetStationIndex(sea);
	Vehicle *ship = ClaimVehicleSlot();
	ASSERT_NE(ship, nullptr);
	ship->type = VEH_Ship;
	Order *o = ClaimOrder();
	o->type = OT_TO_STATION;
	o->destination = buoy;
	ship->orders = o;
	ship->order_count = 1;
	EXPECT_TRUE(CommandFailed(s.Exec(sea, CMD_DEMOLISH_TILE)));
	EXPECT_EQ(s.LastError(), STR_0455_BUOY_IS_IN_USE);
	// The order now names another index, so the buoy is no longer in use. The next refusal can
	// then come only from the acting player.
	o->destination = buoy + 1;
	_acting_player = OWNER_NONE;
	EXPECT_TRUE(CommandFailed(s.Exec(sea, CMD_DEMOLISH_TILE))) << "only a company removes a buoy";
	s.ActAs(company);
	EXPECT_TRUE(CommandSucceeded(s.Exec(sea, CMD_DEMOLISH_TILE)));
}

/* A plateau one level up in the sea has a coast on each of its four sides: a dock on each faces the water beside it,
 * its water part lies beside it with the facing's axis, and removing it gives that water back to the sea. */
TEST_F(StationTest, ADockFacesTheSeaOnEachOfTheFourCoasts)
{
	// The raised corners run from 20 to 30, so tiles 20 to 29 are flat on top. Tiles 19 and 30
	// have one high and one low side and form the coast.
	for (uint x = 20; x <= 30; x++) {
		for (uint y = 20; y <= 30; y++)
			s.SetCornerHeight(x, y, 1);
	}
	for (uint x = 1; x < 62; x++) {
		for (uint y = 1; y < 62; y++) {
			// Leaves the sloping ring at 19 and 30 as land, with water directly beyond it on all
			// four sides.
			if (x <= 18 || x >= 31 || y <= 18 || y >= 31) MakeWater(s.Tile(x, y), OWNER_SEA);
		}
	}
	struct Case {
		uint x, y;
		uint slope;
		DiagDirection facing;
	} cases[] = {
	    {19, 25, 3, DIAGDIR_NORTHEAST},
	    {25, 30, 9, DIAGDIR_SOUTHEAST},
	    {30, 25, 12, DIAGDIR_SOUTHWEST},
	    {25, 19, 6, DIAGDIR_NORTHWEST},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "facing " << (int)c.facing);
		const TileIndex coast = s.Tile(c.x, c.y);
		ASSERT_EQ(GetTileSlope(coast, nullptr), c.slope);
		ASSERT_EQ(s.Exec(coast, CMD_CONSTRUCT_DOCK), _live_prices[14]);
		Station *st = StationAt(c.x, c.y);
		EXPECT_EQ(st->harbour_tile, coast);
		EXPECT_EQ(GetStationGfx(coast), GFX_DOCK_BASE + c.facing);
		EXPECT_EQ(GetDockDirection(coast), c.facing);
		// The offset for the facing leads from the coast tile to its water tile: the dock at
		// (25,30) faces south-east and has its water at (25,31).
		const TileIndexDiffC step = _tileoffs_by_diagdir[c.facing];
		const TileIndex water = s.Tile(c.x + step.x, c.y + step.y);
		ASSERT_TRUE(IsTileType(water, MP_STATION));
		EXPECT_EQ(GetStationIndex(water), st->index);
		// Opposite facings share a water graphic, so only the lowest bit of the direction counts.
		EXPECT_EQ(GetStationGfx(water), GFX_DOCK_BASE_WATER_PART + (c.facing & 1));
		/* The station's area holds both tiles. */
		for (TileIndex t : {coast, water}) {
			EXPECT_GE((int32)TileX(t), st->rect.left);
			EXPECT_LE((int32)TileX(t), st->rect.right);
			EXPECT_GE((int32)TileY(t), st->rect.top);
			EXPECT_LE((int32)TileY(t), st->rect.bottom);
		}
		EXPECT_EQ(s.Exec(water, CMD_DEMOLISH_TILE), _live_prices[39]);
		EXPECT_TRUE(IsTileType(water, MP_WATERWAY));
		EXPECT_EQ(GetTileOwner(water), OWNER_SEA);
		EXPECT_FALSE(IsTileType(coast, MP_STATION));
	}
}

TEST_F(StationTest, DocksNeedTwoTilesOfWaterOnTheMapProper)
{
	/* A coast at the map's first row: its water would lie off the map. */
	for (uint x = 0; x < 63; x++)
		s.SetCornerHeight(x, 1, 1);
	// Corner row 1 is raised and row 0 stays low, so this tile falls towards y = -1, where no tile
	// exists.
	TileIndex edge = s.Tile(10, 0);
	ASSERT_EQ(GetTileSlope(edge, nullptr), 6u) << "low towards the north-west, off the map";
	EXPECT_TRUE(CommandFailed(s.Exec(edge, CMD_CONSTRUCT_DOCK)));
	EXPECT_EQ(s.LastError(), STR_3029_SITE_UNSUITABLE);
	/* One tile of water with land beyond is no harbour either. */
	for (uint x = 0; x < 63; x++) {
		for (uint y = 0; y <= 20; y++)
			s.SetCornerHeight(x, y, 1);
	}
	for (uint x = 0; x < 63; x++)
		MakeWater(s.Tile(x, 20), OWNER_SEA);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(10, 19), CMD_CONSTRUCT_DOCK)));
	EXPECT_EQ(s.LastError(), STR_3029_SITE_UNSUITABLE);
}

TEST_F(StationTest, AdjoiningStationsOnTheMapEdge)
{
	/* A platform on the first row finds no station on the far side of the map. */
	ASSERT_TRUE(CommandSucceeded(Rail(10, 62 - 1, AXIS_ALONG_X, 1, 2)));
	ASSERT_TRUE(CommandSucceeded(Rail(10, 0, AXIS_ALONG_X, 1, 2)));
	EXPECT_NE(GetStationIndex(s.Tile(10, 0)), GetStationIndex(s.Tile(10, 61)));
	EXPECT_EQ(FindAdjoiningStation(s.Tile(0, 0), 1, 1, nullptr), nullptr);
}

// Far from the centre, the surroundings choose the name: trees, water near the edge, or height
// compared with the town. The name is fixed when a station is built, so later changes to the land
// do not disturb the earlier checks.
TEST_F(StationTest, NamesByWhatSurroundsThem)
{
	AddPoolBlock(&_Town_pool);
	Town *t = GetTown(0);
	t->xy = s.Tile(32, 32);
	/* Woods: more than seven trees in the square around it. */
	for (uint i = 0; i < 8; i++)
		MakeTree(s.Tile(17 + i % 4, 29 + i / 4), 3, 2, 3, TREE_GROUND_GRASS, 0);
	ASSERT_TRUE(CommandSucceeded(Rail(20, 32, AXIS_ALONG_X, 1, 1)));
	EXPECT_EQ(StationAt(20, 32)->name_string, STR_6010_WOODS);
	/* Seaside: near the map's edge with water around. */
	for (uint i = 0; i < 5; i++)
		MakeWater(s.Tile(3 + i, 10), OWNER_SEA);
	ASSERT_TRUE(CommandSucceeded(Rail(5, 12, AXIS_ALONG_X, 1, 1)));
	EXPECT_EQ(StationAt(5, 12)->name_string, STR_6011_SEASIDE);
	/* Lower and higher than the centre. */
	for (uint x = 30; x <= 34; x++) {
		for (uint y = 30; y <= 34; y++)
			s.SetCornerHeight(x, y, 2);
	}
	ASSERT_TRUE(CommandSucceeded(Rail(45, 45, AXIS_ALONG_X, 1, 1)));
	EXPECT_EQ(StationAt(45, 45)->name_string, STR_600E_VALLEY);
	// The town moves to low ground while the raised land stays. The same plateau that made the
	// last station lie lower than the centre now makes this one lie higher.
	t->xy = s.Tile(50, 50);
	ASSERT_TRUE(CommandSucceeded(Rail(31, 31, AXIS_ALONG_X, 1, 1)));
	EXPECT_EQ(StationAt(31, 31)->name_string, STR_600F_HEIGHTS);
}
