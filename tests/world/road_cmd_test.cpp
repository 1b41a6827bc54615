/** @file road_cmd_test.cpp Paving and digging road, level crossings, road under bridges, road depots and the towns' road protection. */
#include "core/misc.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_rail_cache.h"
#include "support/scenario.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/road.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

#include "road_fixture.h"

using namespace corvane_test;

// Each row paves one piece on a prepared slope and checks either the refusal or the exact price,
// bits and owner. The slope value adds up the raised corners: 1 west, 2 south, 4 east, 8 north,
// and 16 more for a steep tile, so 3 has the south-west edge up and 23 is steep with the north
// corner lowest.
TEST(RoadSlopes, CostOrErrorBySlopeAndBits)
{
	struct Case {
		const char *what;
		uint slope;
		RoadBits bits;
		bool on_slopes;  ///< build_on_slopes
		int foundations; ///< -1: refused with 0x1000
		// This may hold more than the row asked for: where a half piece cannot lie alone on the
		// slope, the command lays the whole straight piece. Rows that are refused leave it 0, and
		// it is not read for them.
		RoadBits result; ///< road bits left on the tile
	};
	const Case cases[] = {
	    {"flat, a straight piece", 0, ROAD_Y, true, 0, ROAD_Y},
	    {"flat, a junction", 0, ROAD_ALL, false, 0, ROAD_ALL},
	    {"along the slope, a half is completed", 3, ROAD_SW, false, 0, ROAD_X},
	    {"along the slope, whole", 12, ROAD_X, false, 0, ROAD_X},
	    {"across the slope on a levelling foundation", 3, ROAD_Y, true, 1, ROAD_Y},
	    {"across the slope, no building on slopes", 3, ROAD_Y, false, -1, 0},
	    {"a junction that no foundation levels", 3, ROAD_ALL, true, -1, 0},
	    {"one corner up, the level half", 1, ROAD_SW, true, 1, ROAD_SW},
	    {"one corner up, a half becomes a whole inclined piece", 1, ROAD_SE, true, 1, ROAD_Y},
	    {"one corner up, a T junction", 1, ROAD_SW | ROAD_SE | ROAD_NE, true, -1, 0},
	    {"one corner up, a curve across it", 1, ROAD_SE | ROAD_SW, true, -1, 0},
	    {"three corners up, anything on a level foundation", 7, ROAD_ALL, true, 1, ROAD_ALL},
	    {"steep, a straight piece", 23, ROAD_NE, true, 1, ROAD_X},
	    {"steep, a curve", 23, ROAD_NE | ROAD_SE, true, -1, 0},
	    {"steep, no building on slopes", 27, ROAD_Y, false, -1, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// A fresh map for every row keeps the raised corners, the road and the changed setting of
		// one row out of the next.
		Scenario s;
		RoadWorld w(s);
		_patch_settings.build_on_slopes = c.on_slopes;
		MakeSlope(10, 10, c.slope);
		// Proves that the raised corners give the slope the row names; otherwise a wrong price
		// below could come from the terrain instead of the command.
		ASSERT_EQ(GetTileSlope(s.Tile(10, 10), nullptr), c.slope);
		CommandResult r = s.Exec(s.Tile(10, 10), CMD_PAVE_ROAD_PIECE, c.bits);
		// A refused row must also leave the land untouched. The price formula below has no meaning
		// with -1 foundations, so the row ends here.
		if (c.foundations < 0) {
			EXPECT_TRUE(CommandFailed(r));
			EXPECT_EQ(s.LastError(), STR_1000_LAND_SLOPED_IN_THE);
			EXPECT_TRUE(IsTileType(s.Tile(10, 10), MP_CLEAR));
			continue;
		}
		// The price counts the halves that end up on the tile, not those asked for. Asking for
		// ROAD_SE on slope 1 leaves ROAD_Y, so it costs the grass, one foundation and two halves
		// of road.
		EXPECT_EQ(r, w.grass + c.foundations * _live_prices[PR_TERRAFORM] + (int)CountRoadBits(c.result) * _live_prices[PR_BUILD_ROAD]);
		ASSERT_TRUE(IsNormalRoadTile(s.Tile(10, 10)));
		EXPECT_EQ(GetRoadBits(s.Tile(10, 10)), c.result);
		EXPECT_EQ(GetTileOwner(s.Tile(10, 10)), w.company);
	}
}

// The numbers tell the kinds of foundation apart. A levelling one has the number of the slope it
// fills, as with 3 for ROAD_Y on slope 3. The inclined ones checked here fit pairs counted from
// 15, one pair for each raised corner in the order west, south, east, north, with X before Y: 15
// and 16 for west, 21 and 22 for north.
TEST(RoadSlopes, FoundationsByBits)
{
	EXPECT_EQ(SelectRoadFoundation(3, ROAD_X), 0u);
	EXPECT_EQ(SelectRoadFoundation(3, ROAD_Y), 3u);
	EXPECT_EQ(SelectRoadFoundation(1, ROAD_X), 15u);
	EXPECT_EQ(SelectRoadFoundation(1, ROAD_Y), 16u);
	EXPECT_EQ(SelectRoadFoundation(8, ROAD_Y), 22u);
	// A steep slope shares the inclined pair of its highest corner. 29 is 16 + 13, everything but
	// south raised, so north is highest and X gives 21, next to the 22 of slope 8. Likewise 23 has
	// south highest, and Y gives 18.
	EXPECT_EQ(SelectRoadFoundation(29, ROAD_X), 21u);
	EXPECT_EQ(SelectRoadFoundation(23, ROAD_Y), 18u);
	EXPECT_EQ(SelectRoadFoundation(1, ROAD_SW), 1u);
	// 0 says only that no foundation was selected, not that the slope takes these bits: the table
	// above has a T junction refused on this same slope.
	EXPECT_EQ(SelectRoadFoundation(1, ROAD_ALL), 0u);
}

// Bits already on the tile are dropped from the request before it is priced. What is left decides
// the outcome: one new half costs one half, with no charge for grass again, and nothing left is an
// error.
TEST(RoadPieces, AddingToARoadPaysOnlyTheNewHalves)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X)));
	EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X | ROAD_NW), _live_prices[PR_BUILD_ROAD]);
	EXPECT_EQ(GetRoadBits(t), ROAD_X | ROAD_NW);
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_NW)));
	EXPECT_EQ(s.LastError(), STR_1006_ALREADY_BUILT);

	// The works are set directly on the tile. Both requests after this would otherwise be
	// reasonable, since SE is still missing and NW is present, so the error can only come from the
	// works.
	SetRoadside(t, ROADSIDE_PAVED_ROAD_WORKS);
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_SE)));
	EXPECT_EQ(s.LastError(), STR_1801_ROAD_WORKS_ARE_IN);
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_DIG_UP_ROAD_PIECE, ROAD_NW)));
	EXPECT_EQ(s.LastError(), STR_1801_ROAD_WORKS_ARE_IN);
}

TEST(RoadPieces, BadBitsAndTownIndicesAreRefused)
{
	Scenario s;
	RoadWorld w(s);
	// This town comes first so that the one used below has an index other than 0. With index 0 the
	// refusal of a company that names a town could not be shown.
	w.PlaceTown(40, 40);
	Town *town = w.PlaceTown(30, 30);
	ASSERT_NE(town->index, 0);
	TileIndex t = s.Tile(10, 10);
	// The four halves fill the values up to 15, so 16 is the first one out of range. 0 is in range
	// but asks for nothing, and is refused too.
	EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, 16), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, 0), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(t, CMD_DIG_UP_ROAD_PIECE, 16), CMD_RESULT_FAILED);
	/* A company never builds in a town's name. */
	EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X, town->index), CMD_RESULT_FAILED);

	/* Whoever builds with a town index must name a town in use: it is read back as a town. */
	for (Owner builder : {OWNER_TOWN, OWNER_NONE}) {
		// The acting player is set directly because these owners are not companies. 77 names no
		// town here, as only two have been placed.
		_acting_player = builder;
		EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X, 77), CMD_RESULT_FAILED);
		EXPECT_TRUE(IsTileType(t, MP_CLEAR));
	}
	_acting_player = OWNER_TOWN;
	ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X, town->index)));
	EXPECT_EQ(GetTileOwner(t), OWNER_TOWN);
	EXPECT_EQ(GetTownIndex(t), town->index);
}

// The command runs on the end tile, with the start tile as its first parameter. In the second, bit
// 0 cuts the first tile down to the half facing along the line, and bit 1 makes the last tile
// whole; without bit 1 the last tile gets only the half facing back.
TEST(RoadLines, HalvesAtTheEndsAndSwappedDrags)
{
	struct Case {
		const char *what;
		uint start_x, end_x;
		uint32 p2;
		RoadBits first, middle, last; ///< bits on x = 10, 11 and 12
	};
	// A backwards drag is turned round before the bits are read, and the two bits change places
	// with the ends. Dragging from 12 to 10 with 2 becomes 10 to 12 with 1: the first tile is
	// halved to ROAD_SW, and the last, with bit 1 now clear, keeps only ROAD_NE.
	const Case cases[] = {
	    {"whole start, half end", 10, 12, 0, ROAD_X, ROAD_X, ROAD_NE},
	    {"both ends whole", 10, 12, 2, ROAD_X, ROAD_X, ROAD_X},
	    {"half start, whole end", 10, 12, 3, ROAD_SW, ROAD_X, ROAD_X},
	    {"dragged backwards", 12, 10, 0, ROAD_X, ROAD_X, ROAD_NE},
	    {"dragged backwards: bit 0 becomes bit 1", 12, 10, 1, ROAD_X, ROAD_X, ROAD_X},
	    {"dragged backwards: bit 1 becomes bit 0", 12, 10, 2, ROAD_SW, ROAD_X, ROAD_NE},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Scenario s;
		RoadWorld w(s);
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(c.end_x, 10), CMD_PAVE_ROAD_LINE, s.Tile(c.start_x, 10), c.p2)));
		EXPECT_EQ(GetRoadBits(s.Tile(10, 10)), c.first);
		EXPECT_EQ(GetRoadBits(s.Tile(11, 10)), c.middle);
		EXPECT_EQ(GetRoadBits(s.Tile(12, 10)), c.last);
	}

	Scenario s;
	RoadWorld w(s);
	/* Not on one row or column, or off the map. */
	EXPECT_EQ(s.Exec(s.Tile(12, 11), CMD_PAVE_ROAD_LINE, s.Tile(10, 10), 0), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(12, 11), CMD_PAVE_ROAD_LINE, s.Tile(10, 10), 4), CMD_RESULT_FAILED);
	// MapSize() is one past the last tile index, so it is the smallest start tile that lies off
	// the map.
	EXPECT_EQ(s.Exec(s.Tile(12, 10), CMD_PAVE_ROAD_LINE, MapSize(), 0), CMD_RESULT_FAILED);
}

TEST(RoadLines, ADragSkipsWhatIsBuiltAndStopsAtOtherFailures)
{
	Scenario s;
	RoadWorld w(s);
	w.LayRail(12, 10, TRACK_BIT_Y);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(12, 10), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	ASSERT_TRUE(IsLevelCrossingTile(s.Tile(12, 10)));

	/* Across the crossing of the same axis: that tile is skipped and the line goes on. */
	CommandResult r = s.Exec(s.Tile(14, 10), CMD_PAVE_ROAD_LINE, s.Tile(10, 10), 2);
	// Four of the five tiles are paid for, x = 10, 11, 13 and 14. Bit 1 makes the last one whole,
	// so each costs its grass and two halves, and the crossing at 12 adds nothing.
	EXPECT_EQ(r, 4 * (w.grass + 2 * _live_prices[PR_BUILD_ROAD]));
	EXPECT_EQ(GetRoadBits(s.Tile(14, 10)), ROAD_X);
	EXPECT_TRUE(IsLevelCrossingTile(s.Tile(12, 10)));

	/* Everything there already: nothing to pay is a failure. */
	EXPECT_EQ(s.Exec(s.Tile(14, 10), CMD_PAVE_ROAD_LINE, s.Tile(10, 10), 2), CMD_RESULT_FAILED);

	/* A slope the road cannot take stops the line there. */
	MakeSlope(11, 20, 1);
	_patch_settings.build_on_slopes = false;
	// Unlike a tile that already has its road, the slope at x = 11 fails the whole command, and
	// its error is the one reported.
	EXPECT_EQ(s.Exec(s.Tile(14, 20), CMD_PAVE_ROAD_LINE, s.Tile(10, 20), 2), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), STR_1000_LAND_SLOPED_IN_THE);

	/* Digging a line skips what it cannot dig and digs the rest. */
	r = s.Exec(s.Tile(14, 10), CMD_DIG_UP_ROAD_LINE, s.Tile(10, 10), 2);
	// Five tiles with two halves each make ten. The crossing at x = 12 is among them: its road is
	// dug and paid for like the rest, but rail stays behind instead of clear land.
	EXPECT_EQ(r, 10 * _live_prices[PR_REMOVE_ROAD]);
	EXPECT_TRUE(IsTileType(s.Tile(14, 10), MP_CLEAR));
	EXPECT_TRUE(IsTileType(s.Tile(12, 10), MP_RAILWAY));
}

// A crossing has two owners. The tile stays with the rail's owner and the road's owner is stored
// beside it, so a company can cross another's single track, and digging the road up must give back
// the same rail, owner and rail type.
TEST(RoadCrossings, BuiltOverOneStraightTrackAndDugBackToRail)
{
	Scenario s;
	RoadWorld w(s);
	Owner rail_owner = w.other;
	w.LayRail(10, 10, TRACK_BIT_X, rail_owner, RAILTYPE_MONORAIL);
	TileIndex t = s.Tile(10, 10);

	// The pathfinder's rail layout counter must move whenever a tile turns into or out of a
	// crossing, or cached rail paths would go stale. Only the change is checked, not the new
	// value.
	int32 layout = _yapf_rail_layout_epoch;
	// Only ROAD_NW is asked for, but a crossing has its road right across, so both halves are paid
	// for and ROAD_Y results.
	EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_NW), 2 * _live_prices[PR_BUILD_ROAD]);
	EXPECT_NE(_yapf_rail_layout_epoch, layout);
	ASSERT_TRUE(IsLevelCrossingTile(t));
	EXPECT_EQ(_m[t].m5, 0x18);
	EXPECT_EQ(GetTileOwner(t), rail_owner);
	EXPECT_EQ(GetCrossingRoadOwner(t), w.company);
	EXPECT_EQ(GetCrossingRailType(t), RAILTYPE_MONORAIL);
	EXPECT_EQ(GetAnyRoadBits(t), ROAD_Y);

	/* Only the road's own axis may be dug. */
	EXPECT_EQ(s.Exec(t, CMD_DIG_UP_ROAD_PIECE, ROAD_NE), CMD_RESULT_FAILED);
	// Read again because building the crossing has already moved the counter; the old value would
	// let the next check pass even if digging left it alone.
	layout = _yapf_rail_layout_epoch;
	EXPECT_EQ(s.Exec(t, CMD_DIG_UP_ROAD_PIECE, ROAD_Y), 2 * _live_prices[PR_REMOVE_ROAD]);
	EXPECT_NE(_yapf_rail_layout_epoch, layout);
	ASSERT_TRUE(IsTileType(t, MP_RAILWAY));
	EXPECT_EQ(GetTileOwner(t), rail_owner);
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_X);
	EXPECT_EQ(GetRailType(t), RAILTYPE_MONORAIL);

	/* Over a junction the rail is cleared away like anything else; another company's rail is not. */
	w.LayRail(12, 10, TRACK_BIT_X | TRACK_BIT_Y, w.other);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(12, 10), CMD_PAVE_ROAD_PIECE, ROAD_Y)));
	EXPECT_TRUE(IsTileType(s.Tile(12, 10), MP_RAILWAY));
	// The same junction, now the company's own: it can be cleared, so the tile ends as plain road
	// and not as a crossing.
	w.LayRail(12, 10, TRACK_BIT_X | TRACK_BIT_Y);
	EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(12, 10), CMD_PAVE_ROAD_PIECE, ROAD_Y)));
	EXPECT_TRUE(IsNormalRoadTile(s.Tile(12, 10)));
	/* A slope no crossing lies on. */
	MakeSlope(14, 10, 1);
	w.LayRail(14, 10, TRACK_BIT_X);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(14, 10), CMD_PAVE_ROAD_PIECE, ROAD_Y)));
	EXPECT_EQ(s.LastError(), STR_1000_LAND_SLOPED_IN_THE);
}

// The crossing serves two sets of checks: demolishing that must keep structures refuses it, and
// its rail type changes only to another valid type, by the owner of the rail.
TEST(RoadCrossings, DemolishingAndTheRailConversion)
{
	Scenario s;
	RoadWorld w(s);
	w.LayRail(10, 10, TRACK_BIT_Y);
	TileIndex t = s.Tile(10, 10);
	ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X)));

	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_EQ(s.LastError(), STR_1800_MUST_REMOVE_ROAD_FIRST);

	EXPECT_EQ(ConvertCrossingRailType(t, RAILTYPE_BASIC, false), CMD_RESULT_FAILED); // the same type
	EXPECT_EQ(ConvertCrossingRailType(t, RAILTYPE_END, false), CMD_RESULT_FAILED);
	int32 layout = _yapf_rail_layout_epoch;
	// With true as the last argument the change is carried out, at half the price of building
	// rail. The layout counter moves here too, since the rail type matters to train paths.
	EXPECT_EQ(ConvertCrossingRailType(t, RAILTYPE_WIRED, true), _live_prices[PR_BUILD_RAIL] / 2);
	EXPECT_EQ(GetCrossingRailType(t), RAILTYPE_WIRED);
	EXPECT_NE(_yapf_rail_layout_epoch, layout);
	// The track is wired by now, so the types differ, and going back to basic rail is refused only
	// because of this setting. It is cleared again so that the refusal after it comes from the
	// ownership alone.
	_patch_settings.disable_elrails = true;
	EXPECT_EQ(ConvertCrossingRailType(t, RAILTYPE_BASIC, false), CMD_RESULT_FAILED);
	_patch_settings.disable_elrails = false;
	s.ActAs(w.other);
	EXPECT_EQ(ConvertCrossingRailType(t, RAILTYPE_BASIC, false), CMD_RESULT_FAILED); // not its rail
}

// Road fits under a bridge's middle part only at right angles to the bridge, and always as a whole
// straight piece. The tile stays a bridge throughout; what changes is what lies beneath it and who
// owns it.
TEST(RoadBridges, RoadUnderABridgeMiddle)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	w.MakeBridgeMiddle(10, 10, AXIS_ALONG_X, 0x00);
	/* Along the bridge: nothing under it takes that road; the tile is not cleared. */
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_X)));
	// One half is asked for and both are laid and paid. Nothing is charged for clearing, as the
	// ground beneath is already free.
	EXPECT_EQ(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_NW), 2 * _live_prices[PR_BUILD_ROAD]);
	EXPECT_EQ(GetTileOwner(t), w.company);
	EXPECT_EQ(GetAnyRoadBits(t), ROAD_Y);
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_PAVE_ROAD_PIECE, ROAD_Y)));
	EXPECT_EQ(s.LastError(), STR_1006_ALREADY_BUILT);

	EXPECT_EQ(s.Exec(t, CMD_DIG_UP_ROAD_PIECE, ROAD_NE), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(t, CMD_DIG_UP_ROAD_PIECE, ROAD_Y), 2 * _live_prices[PR_REMOVE_ROAD]);
	// Digging frees the space beneath and also gives up the ownership that paving took, so no
	// company is left holding a tile without its road.
	EXPECT_TRUE(IsClearUnderBridge(t));
	EXPECT_EQ(GetTileOwner(t), OWNER_NONE);

	// This bridge runs the other way, so ROAD_X has the right axis and is turned down only for
	// what lies beneath. The two variants must each report their own reason.
	w.MakeBridgeMiddle(12, 10, AXIS_ALONG_Y, 0x08);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(12, 10), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	EXPECT_EQ(s.LastError(), STR_3807_CAN_T_BUILD_ON);
	w.MakeBridgeMiddle(14, 10, AXIS_ALONG_Y, 0x20);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(14, 10), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	EXPECT_EQ(s.LastError(), STR_1007_MUST_REMOVE_RAILWAY_TRACK);
}

// The town's refusal depends on how many ends of the road are joined to other road. With both
// joined it is a through road and protected; with one joined it may go, at a smaller loss of
// rating. The steps build on each other: each rating and each dead end follows from the digging
// before it.
TEST(RoadTowns, ThroughRoadsAreProtectedAndDeadEndsCostLess)
{
	Scenario s;
	RoadWorld w(s);
	Town *town = w.PlaceTown(20, 20);
	/* A town road from (20, 16) to (20, 24) and a side road ending at (21, 20). */
	w.TownRoad(20, 16, 20, 24, town);
	w.TownRoad(21, 20, 21, 20, town, ROAD_NE);
	// Gives the main road the half that meets the side road. Without it the side road's end at
	// (21, 20) would be joined to nothing.
	SetRoadBits(s.Tile(20, 20), ROAD_Y | ROAD_SW);

	TileIndex middle = s.Tile(20, 18);
	EXPECT_TRUE(CommandFailed(s.Exec(middle, CMD_DIG_UP_ROAD_PIECE, ROAD_NW)));
	EXPECT_EQ(s.LastError(), STR_200B_COUNCIL_REFUSES_TO_ALLOW);
	EXPECT_EQ(GetRoadBits(middle), ROAD_Y);

	/* The far end: one side joins the road, so it is an edge road. */
	EXPECT_EQ(s.Exec(s.Tile(20, 24), CMD_DIG_UP_ROAD_PIECE, ROAD_Y), 2 * _live_prices[PR_REMOVE_ROAD]);
	// An edge road costs 18 points of the 500 the company started with; the side road below takes
	// another 18.
	EXPECT_EQ(town->company_rating[w.company], 500 - 18);
	/* The side road's end too; the junction it leaves behind is no one's concern. */
	EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(21, 20), CMD_DIG_UP_ROAD_PIECE, ROAD_NE)));
	EXPECT_EQ(town->company_rating[w.company], 500 - 36);

	/* Any company may add to a town's road; the road stays the town's. */
	EXPECT_TRUE(CommandSucceeded(s.Exec(middle, CMD_PAVE_ROAD_PIECE, ROAD_SW)));
	EXPECT_EQ(GetTileOwner(middle), OWNER_TOWN);

	// The setting lifts the protection of through roads but not the displeasure: the loss is 50
	// instead of 18, which leaves 500 - 36 - 50 = 414.
	_patch_settings.extra_dynamite = true;
	EXPECT_TRUE(CommandSucceeded(s.Exec(middle, CMD_DIG_UP_ROAD_PIECE, ROAD_NW)));
	EXPECT_EQ(town->company_rating[w.company], 500 - 36 - 50);

	/* A bad enough rating refuses even a dead end; the drop stops at -100. */
	town->company_rating[w.company] = -90;
	// The tile became a dead end when (20, 24) was dug up, so it is the rating that refuses it
	// now, even with the setting above still on.
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(20, 23), CMD_DIG_UP_ROAD_PIECE, ROAD_SE)));
	EXPECT_EQ(s.LastError(), STR_200B_COUNCIL_REFUSES_TO_ALLOW);
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 1;
	EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 23), CMD_DIG_UP_ROAD_PIECE, ROAD_SE)));
	// The cheat passes over the rating both ways: it is not asked for permission, and the digging
	// takes nothing from it.
	EXPECT_EQ(town->company_rating[w.company], -90);
	// Switched off before the ownership checks below, so that their result does not depend on it.
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 0;

	/* A company's own road is its own to dig; another's is not. */
	s.ActAs(w.other);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(5, 5), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	s.ActAs(w.company);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(5, 5), CMD_DIG_UP_ROAD_PIECE, ROAD_X)));
	EXPECT_EQ(s.LastError(), STR_ALREADY_OWNED_BY);
}

TEST(RoadTowns, NeighboursOffTheMapHaveNoRoad)
{
	Scenario s;
	RoadWorld w(s);
	Town *town = w.PlaceTown(3, 3);
	/* Pieces pointing off the north edges: at x = 0 and at y = 0, with the other end joined. */
	w.TownRoad(0, 0, 2, 0, town, ROAD_X);
	w.TownRoad(5, 0, 5, 2, town, ROAD_Y);
	// Receives whether the road is an edge road, with at most one side joined, which is what
	// decides between the two losses of rating.
	bool edge = false;
	// Set directly because the check is called here by itself, without a command to run it.
	_acting_player = w.company;
	EXPECT_TRUE(CheckAllowRemoveRoad(s.Tile(0, 0), ROAD_X, &edge));
	EXPECT_TRUE(edge);
	EXPECT_TRUE(CheckAllowRemoveRoad(s.Tile(5, 0), ROAD_Y, &edge));
	EXPECT_TRUE(edge);
	// Both neighbours of (1, 0) have road, so it is a through road. The flag is still true from
	// the calls above, which shows that the check writes false and does not merely leave it alone.
	EXPECT_FALSE(CheckAllowRemoveRoad(s.Tile(1, 0), ROAD_X, &edge));
	EXPECT_FALSE(edge);
}

TEST(RoadTowns, RoadUnderABridgeFarFromEveryTownMayGo)
{
	Scenario s;
	RoadWorld w(s);
	w.PlaceTown(60, 60);
	_patch_settings.dist_local_authority = 10;
	w.MakeBridgeMiddle(10, 10, AXIS_ALONG_X, 0x28);
	SetTileOwner(s.Tile(10, 10), OWNER_TOWN);
	// Road on both sides makes the piece under the bridge a through road, which a town would
	// protect. The only town is 50 tiles away along each axis, far beyond the limit of 10, so no
	// council can refuse.
	w.TownRoad(10, 9, 10, 9, nullptr, ROAD_SE);
	w.TownRoad(10, 11, 10, 11, nullptr, ROAD_NW);
	EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 10), CMD_DIG_UP_ROAD_PIECE, ROAD_Y)));
}

// A depot is a tile and a record in the depot list, and the two must appear and vanish together.
// The record also names a town, here the only one on the map.
TEST(RoadDepots, BuiltFacingTheirEntranceAndDemolished)
{
	Scenario s;
	RoadWorld w(s);
	Town *town = w.PlaceTown(30, 30);
	TileIndex t = s.Tile(10, 10);
	// Directions run from 0 to 3, so 4 is the first value out of range.
	EXPECT_EQ(s.Exec(t, CMD_CONSTRUCT_ROAD_DEPOT, 4), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(t, CMD_CONSTRUCT_ROAD_DEPOT, 3), w.grass + _live_prices[PR_BUILD_ROAD_DEPOT]);
	ASSERT_TRUE(IsRoadDepotTile(t));
	// The direction sits in the low bits beside 0x20: entrance 3 gives 0x23, which reads back as
	// north-west.
	EXPECT_EQ(_m[t].m5, 0x23);
	EXPECT_EQ(GetRoadDepotDirection(t), DIAGDIR_NORTHWEST);
	Depot *d = FindDepotAtTile(t);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->town, town->index);
	EXPECT_EQ(GetAnyRoadBits(t), ROAD_NW);

	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_EQ(s.LastError(), STR_2006_BUILDING_MUST_BE_DEMOLISHED);
	s.ActAs(w.other);
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_DEMOLISH_TILE)));
	s.ActAs(w.company);
	EXPECT_EQ(s.Exec(t, CMD_DEMOLISH_TILE), _live_prices[PR_REMOVE_ROAD_DEPOT]);
	EXPECT_TRUE(IsTileType(t, MP_CLEAR));
	EXPECT_EQ(FindDepotAtTile(t), nullptr);

	/* On a slope the entrance side must be raised. */
	struct Case {
		uint slope;
		DiagDirection dir;
		bool ok;
	};
	// Slope 12 raises the north and east corners, which is the whole north-east edge: an entrance
	// there is level with the road outside, while one to the south-west would face the low edge. 6
	// and 9 show the same for the south-east. 23 has that edge raised too but is steep, and is
	// refused.
	const Case slopes[] = {{12, DIAGDIR_NORTHEAST, true}, {12, DIAGDIR_SOUTHWEST, false}, {3, DIAGDIR_SOUTHWEST, true},
	                       {6, DIAGDIR_SOUTHEAST, true},  {9, DIAGDIR_SOUTHEAST, false},  {23, DIAGDIR_SOUTHEAST, false}};
	uint x = 20;
	for (const Case &c : slopes) {
		SCOPED_TRACE(testing::Message() << "slope " << c.slope << " entrance " << (int)c.dir);
		MakeSlope(x, 20, c.slope);
		CommandResult r = s.Exec(s.Tile(x, 20), CMD_CONSTRUCT_ROAD_DEPOT, c.dir);
		EXPECT_EQ(CommandSucceeded(r), c.ok);
		if (!c.ok) {
			EXPECT_EQ(s.LastError(), STR_0007_FLAT_LAND_NEEDED_HERE);
		}
		// Neighbouring tiles share corners, so the slopes stand three tiles apart to keep one
		// row's raised corners from changing the next.
		x += 3;
	}
	_patch_settings.build_on_slopes = false;
	MakeSlope(40, 20, 12);
	// The same slope and entrance as the first accepted row above, so only the setting can be the
	// cause.
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(40, 20), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_NORTHEAST)));
}

TEST(RoadDemolish, SinglePiecesGoEvenWhenStructuresAreKept)
{
	Scenario s;
	RoadWorld w(s);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 10), CMD_PAVE_ROAD_PIECE, ROAD_SE)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(12, 10), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	// A single half does not count as a structure worth keeping, so it goes even with the flag, at
	// the price of one half.
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES), _live_prices[PR_REMOVE_ROAD]);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(12, 10), CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_EQ(s.LastError(), STR_1800_MUST_REMOVE_ROAD_FIRST);
	EXPECT_EQ(s.Exec(s.Tile(12, 10), CMD_DEMOLISH_TILE), 2 * _live_prices[PR_REMOVE_ROAD]);
	EXPECT_TRUE(IsTileType(s.Tile(12, 10), MP_CLEAR));

	/* A straight road on a slope goes whole, whichever half is asked for. */
	MakeSlope(14, 10, 3);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(14, 10), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	// A half cannot stay alone on this slope, just as paving completes it there, so digging one
	// half removes and charges both.
	EXPECT_EQ(s.Exec(s.Tile(14, 10), CMD_DIG_UP_ROAD_PIECE, ROAD_NE), 2 * _live_prices[PR_REMOVE_ROAD]);
	EXPECT_TRUE(IsTileType(s.Tile(14, 10), MP_CLEAR));
}
