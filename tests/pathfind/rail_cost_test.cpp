/** @file rail_cost_test.cpp What paths cost under the rail cost model: tiles, curves, signals with look-ahead, platforms, crossings,
 * depots. */
#include "rail_fixture.h"

#include <functional>
#include <string>

using namespace corvane_test;

// Compares the price the rail search puts on its best path with sums worked out by hand. The tests
// lay rows of track, signals and platforms straight into the map, then Cost runs a search from x =
// 10 and hands back the goal cost. The origin tile is free, so a goal ten straight tiles on costs
// 1000. The sums rest on the penalties written by SetYapfDefaults and must change along with them.
class RailCostTest : public RailFixture {
  protected:
	/** The cost of the best path from (10, y) heading SW to the goal; -1 without one. */
	int32 Cost(uint y, uint gx, uint gy, uint16 station = 0xFFFF)
	{
		YapfRailRequest rq = Request(10, y, TRACKDIR_ALONG_X_TO_SW);
		rq.dest_tile = T(gx, gy);
		rq.dest_station = station;
		YapfRailStats stats;
		bool lost = false;
		YapfRailChooseTrack(rq, &lost, &stats);
		return stats.goal_cost;
	}
	// Line has to lay the tiles first, because Signal keeps the track pieces it finds and adds the
	// signals to them.
	void SignalsAt(uint y, std::initializer_list<std::pair<uint, bool>> at)
	{
		for (auto [x, green] : at)
			Signal(x, y, TRACKDIR_ALONG_X_TO_SW, true, false, green);
	}
};

TEST_F(RailCostTest, TheModelsPrices)
{
	// One unit more than the 16 set by the fixture, which is enough to need a second platform
	// tile.
	info.total_length = 17; // two tiles of platform
	struct Case {
		std::string what;
		std::function<void(uint y)> build;
		uint gx, gy; ///< gy relative to the case's row
		uint16 station;
		int32 cost;
	};
	const std::vector<Case> cases = {
	    {"straight tiles cost 100", [&](uint y) { Line(10, y, AXIS_ALONG_X, 11); }, 20, 0, 0xFFFF, 1000},
	    {"a level crossing adds 300",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 11);
		     Crossing(15, y, AXIS_ALONG_X);
	     },
	     20, 0, 0xFFFF, 1300},
	    {"a corner is 71, and each 45-degree change 100",
	     [&](uint y) {
		     // Tiles 11 to 14 make 400, the corner 71 and the two Y tiles 200. Entering and
		     // leaving the corner are two heading changes of 100.
		     Line(10, y, AXIS_ALONG_X, 5);
		     Rail(15, y, TRACK_BIT_E);
		     Line(15, y + 1, AXIS_ALONG_Y, 2);
	     },
	     15, 2, 0xFFFF, 400 + 71 + 100 + 200 + 100},
	    {"a first red block signal costs 500 + 1000, a green one after it nothing",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 21);
		     // The green signal at 16 is the last one passed, which keeps the last-red penalty out
		     // of this sum.
		     SignalsAt(y, {{13, false}, {16, true}});
	     },
	     30, 0, 0xFFFF, 2000 + 1500},
	    {"arriving behind a red signal adds the last-red penalty",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 21);
		     SignalsAt(y, {{13, false}});
	     },
	     30, 0, 0xFFFF, 2000 + 1500 + 1000},
	    {"a red eleventh signal costs nothing beyond its tile",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 21);
		     SignalsAt(y, {{11, true},
		                   {12, true},
		                   {13, true},
		                   {14, true},
		                   {15, true},
		                   {16, true},
		                   {17, true},
		                   {18, true},
		                   {19, true},
		                   {20, true},
		                   {21, false},
		                   {22, true}});
	     },
	     30, 0, 0xFFFF, 2000},
	    {"a 2-tile platform for a 2-tile train",
	     [&](uint y) {
		     // On the destination's platform the tile run over costs a plain 100, against 3100 on
		     // a platform that is merely passed, as in the last case.
		     Line(10, y, AXIS_ALONG_X, 10);
		     Platform(20, y, AXIS_ALONG_X, 2, 1);
	     },
	     20, 0, 1, 900 + 100 + 3100},
	    {"a 1-tile platform is too short",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 10);
		     Platform(20, y, AXIS_ALONG_X, 1, 1);
	     },
	     20, 0, 1, 900 + 4000 + 3100},
	    {"a 3-tile platform is too long",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 10);
		     Platform(20, y, AXIS_ALONG_X, 3, 1);
	     },
	     21, 0, 1, 900 + 200 + 800 + 3100},
	    {"passing another station's 4-tile platform costs 12400",
	     [&](uint y) {
		     Line(10, y, AXIS_ALONG_X, 10);
		     Platform(20, y, AXIS_ALONG_X, 4, 2);
		     Line(24, y, AXIS_ALONG_X, 7);
	     },
	     30, 0, 0xFFFF, 900 + 12400 + 700},
	};
	for (size_t i = 0; i < cases.size(); i++) {
		// Rows lie three apart because the corner case also uses the two rows below its own.
		uint y = 5 + 3 * (uint)i;
		cases[i].build(y);
		// Writing to the map does not tell the search about new track, so the epoch is bumped to
		// retire stored segments.
		_yapf_rail_layout_epoch++;
		EXPECT_EQ(Cost(y, cases[i].gx, y + cases[i].gy, cases[i].station), cases[i].cost) << cases[i].what;
	}
}

TEST_F(RailCostTest, ReversingInADepot)
{
	Line(10, 10, AXIS_ALONG_X, 10);
	// The goal lies behind the train, and the depot mouth faces the line, so turning in the depot
	// is the way back.
	Depot(20, 10, DIAGDIR_NORTHEAST);
	YapfRailRequest rq = Request(18, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(16, 10);
	YapfRailStats stats;
	// Starts as true so that the check below proves the search cleared it.
	bool lost = true;
	EXPECT_EQ(YapfRailChooseTrack(rq, &lost, &stats), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_FALSE(lost);
	/* 19 and the depot heading in, the turn, then 19, 18, 17, 16 heading out. */
	EXPECT_EQ(stats.goal_cost, 200 + 5000 + 400);
}

TEST_F(RailCostTest, NegativeLookAheadMakesGreenSignalsCost)
{
	_patch_settings.yapf.rail_look_ahead_signal_p0 = -50;
	// With these two at zero, the look-ahead term is -50 for the second signal as well as the
	// first.
	_patch_settings.yapf.rail_look_ahead_signal_p1 = 0;
	_patch_settings.yapf.rail_look_ahead_signal_p2 = 0;
	Line(10, 10, AXIS_ALONG_X, 21);
	SignalsAt(10, {{13, true}});
	EXPECT_EQ(Cost(10, 30, 10), 2000 + 50);
	Line(10, 12, AXIS_ALONG_X, 21);
	SignalsAt(12, {{13, false}, {14, true}}); // red: 0 for the look-ahead, the first-red penalty stays
	EXPECT_EQ(Cost(12, 30, 12), 2000 + 1000 + 50);
}

TEST_F(RailCostTest, OneWaySignalAgainstTheTrainIsADeadEnd)
{
	Line(10, 10, AXIS_ALONG_X, 21);
	// The signal faces trains going the other way and none faces SW, which cuts the line at x =
	// 15.
	Signal(15, 10, TRACKDIR_ALONG_X_TO_SW, false, true, true);
	EXPECT_EQ(Cost(10, 30, 10), -1);
}

TEST_F(RailCostTest, CostLimitDropsDearPaths)
{
	Line(10, 10, AXIS_ALONG_X, 30);
	Depot(40, 10, DIAGDIR_NORTHEAST);
	YapfRailRequest rq = Request(10, 10, TRACKDIR_ALONG_X_TO_SW);
	TileIndex depot;
	bool reversed;
	EXPECT_FALSE(YapfRailFindNearestDepot(rq, 16, 100000, &depot, &reversed)); // 3000 is past 1600
	// A distance of 0 lifts the limit, so the same depot is found.
	EXPECT_TRUE(YapfRailFindNearestDepot(rq, 0, 100000, &depot, &reversed));
	EXPECT_EQ(depot, T(40, 10));
	EXPECT_FALSE(reversed);
}
