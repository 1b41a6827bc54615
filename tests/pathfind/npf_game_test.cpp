/**
 * @file npf_game_test.cpp Whole-game runs with the class-template pathfinder off: trains, road vehicles and ships
 * choose their way, turn and find depots by the A* pathfinder, and trains also by the old route finder.
 */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::LogLinesStarting;

namespace {

/** What a run showed: every sample of vehicle 1024 as (x, y), the orders lines, the vehicle lines as they are. */
struct GameRun {
	std::vector<std::pair<int, int>> tiles;
	std::vector<std::string> vehicle_lines;
	std::vector<std::string> order_lines;
};

GameRun RunScript(const std::string &script)
{
	GameLayout game;
	auto r = game.RunScenario("0 script out.log\n" + script);
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	for (const std::string &l : LogLinesStarting(log, "do "))
		EXPECT_NE(l.find(": ok "), std::string::npos) << l;
	GameRun run;
	for (const std::string &l : LogLinesStarting(log, "vehicle 1024:")) {
		std::string t = LineField(l, "tile");
		size_t comma = t.find(',');
		run.tiles.emplace_back(std::stoi(t.substr(0, comma)), std::stoi(t.substr(comma + 1)));
		run.vehicle_lines.push_back(l);
	}
	run.order_lines = LogLinesStarting(log, "orders 1024:");
	return run;
}

std::string Samples(uint from, uint to, uint step, const std::string &what = "vehicle 1024")
{
	std::string s;
	for (uint f = from; f <= to; f += step)
		s += std::to_string(f) + " " + what + "\n";
	return s;
}

bool Visited(const GameRun &run, int x, int y)
{
	for (auto p : run.tiles)
		if (p.first == x && p.second == y) return true;
	return false;
}

/* ---- Trains ---- */

/*
 * A depot at (10,20) and row 20 to x 29; at (14,20) a branch south through station 0 (14,22-24) to station 1
 * (14,28-30); a loop from (30,20) down to row 35 and back west to (14,35), up to station 1.
 */
/* The flat game's seed alone decides the game's random numbers, and with them the old route finder's order of equal
 * ways at a junction. */
const char *const RAIL_LAYOUT = "1 patch map_x 6\n"
                                "1 patch map_y 6\n"
                                "2 flatgame 2\n"
                                "10 do CMD_CONSTRUCT_RAIL_DEPOT 10,20 0 2\n"
                                "11 do CMD_LAY_RAIL_LINE 11,20 29,20 0\n"
                                "12 do CMD_LAY_RAIL_PIECE 14,20 0 5\n"
                                "13 do CMD_LAY_RAIL_PIECE 14,21 0 1\n"
                                "14 do CMD_CONSTRUCT_RAIL_STATION 14,22 196865 0\n"
                                "15 do CMD_LAY_RAIL_LINE 14,25 14,27 16\n"
                                "16 do CMD_CONSTRUCT_RAIL_STATION 14,28 196865 0\n"
                                "17 do CMD_LAY_RAIL_LINE 14,31 14,34 16\n"
                                "18 do CMD_LAY_RAIL_PIECE 14,35 0 4\n"
                                "19 do CMD_LAY_RAIL_LINE 15,35 29,35 0\n"
                                "20 do CMD_LAY_RAIL_PIECE 30,35 0 2\n"
                                "21 do CMD_LAY_RAIL_LINE 30,21 30,34 16\n"
                                "22 do CMD_LAY_RAIL_PIECE 30,20 0 5\n"
                                "30 patch yapf.rail_use_yapf 0\n";

/** The rail layout, the route finder chosen, a train bought with a non-stop order to station 1 and started. */
std::string TrainScript(bool npf, const std::string &extra)
{
	return std::string(RAIL_LAYOUT) + "30 patch new_pathfinding_all " + (npf ? "1" : "0") + "\n" + extra +
	       "32 do CMD_BUY_RAIL_VEH 10,20 0 0\n"
	       "33 do CMD_INSERT_ORDER 0 1024 67585\n"
	       "34 do CMD_HALT_RESUME_TRAIN 0 1024 0\n";
}

TEST(NpfGame, TrainTakesTheBranchUnlessItsStationsArePricedOut)
{
	for (bool npf : {true, false}) {
		SCOPED_TRACE(npf ? "A* pathfinder" : "old route finder");
		GameRun run = RunScript(TrainScript(npf, "") + "400 vehicle 1024\n640 orders 1024\n641 end\n");
		ASSERT_EQ(run.tiles.size(), 1u);
		EXPECT_EQ(run.tiles[0].first, 14);
		EXPECT_GE(run.tiles[0].second, 22) << "in station 0 at frame 400";
		EXPECT_LE(run.tiles[0].second, 24);
		ASSERT_EQ(run.order_lines.size(), 1u);
		EXPECT_EQ(LineField(run.order_lines[0], "last_station"), "1") << "stopped at station 1";
	}
	/* Stations made dear: round the loop instead, never down the branch's first stretch. */
	GameRun loop = RunScript(TrainScript(true, "30 patch npf_rail_station_penalty 100000\n") + Samples(100, 1200, 20) + "1201 end\n");
	EXPECT_FALSE(Visited(loop, 14, 21));
	EXPECT_TRUE(Visited(loop, 30, 28)) << "went round the loop";
}

TEST(NpfGame, TrainTurnsWhenItsNewOrderLiesBehind)
{
	/* Heading south to station 1, the order is skipped to station 0 behind it: the train turns at once. */
	for (bool npf : {true, false}) {
		SCOPED_TRACE(npf ? "A* pathfinder" : "old route finder");
		GameRun run = RunScript(TrainScript(npf, "") + "33 do CMD_INSERT_ORDER 0 66560 2049\n" + Samples(300, 900, 20) +
		                    "420 do CMD_ADVANCE_ORDER 0 1024 0\n900 orders 1024\n901 end\n");
		/* From the skip until it is back at station 0, it never gets further south than where it turned. */
		size_t i = (440 - 300) / 20;
		ASSERT_LT(i, run.tiles.size());
		int turned_at = run.tiles[i].second;
		for (; i < run.tiles.size() && run.tiles[i].second > 22; i++)
			EXPECT_LE(run.tiles[i].second, turned_at) << "turned back instead of going on to station 1";
		EXPECT_LT(i, run.tiles.size()) << "back at station 0";
		ASSERT_EQ(run.order_lines.size(), 1u);
		EXPECT_EQ(LineField(run.order_lines[0], "last_station"), "0");
	}
}

TEST(NpfGame, TrainFindsTheDepotAheadOrTurnsForTheOneBehind)
{
	for (bool npf : {true, false}) {
		for (bool loop_cut : {false, true}) {
			SCOPED_TRACE(std::string(npf ? "A* pathfinder" : "old route finder") + (loop_cut ? ", loop cut" : ", loop whole"));
			std::string extra = loop_cut ? "23 do CMD_LIFT_RAIL_PIECE 30,35 0 2\n" : "";
			GameRun run = RunScript(TrainScript(npf, extra) + "420 do CMD_HEAD_TRAIN_TO_DEPOT 0 1024 0\n" + Samples(300, 3000, 20) + "3001 end\n");
			ASSERT_FALSE(run.tiles.empty());
			/* Ahead is the way round the loop; cut, the depot is only behind, where the train came from. */
			EXPECT_EQ(Visited(run, 30, 28), !loop_cut);
			EXPECT_EQ(run.tiles.back(), std::make_pair(10, 20));
			const std::string &last = run.vehicle_lines.back();
			EXPECT_EQ(LineField(last, "track"), "0x80") << last;
			EXPECT_NE(std::stoul(LineField(last, "status"), nullptr, 16) & 0x02, 0u) << "stopped in the depot";
		}
	}
}

/* ---- Road vehicles ---- */

/*
 * A depot at (20,19) onto row 20; rows 20 and 26 joined by x 10 and x 34; a bus stop at (20,27) off row 26. The
 * west way is 8 tiles shorter but crosses a railway at (10,23).
 */
std::string BusScript(const std::string &extra)
{
	return "1 patch map_x 6\n"
	       "1 patch map_y 6\n"
	       "2 flatgame 4242\n"
	       "9 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n"
	       "10 do CMD_LAY_RAIL_LINE 5,23 1487 0\n"
	       "11 do CMD_PAVE_ROAD_LINE 34,20 1290 0\n"
	       "11 do CMD_PAVE_ROAD_LINE 34,26 1674 0\n"
	       "11 do CMD_PAVE_ROAD_LINE 10,26 1290 4\n"
	       "11 do CMD_PAVE_ROAD_LINE 34,26 1314 4\n"
	       "12 do CMD_PAVE_ROAD_PIECE 20,20 1 0\n"
	       "12 do CMD_PAVE_ROAD_PIECE 20,26 4 0\n"
	       "12 do CMD_CONSTRUCT_ROAD_DEPOT 20,19 1 0\n"
	       "12 do CMD_CONSTRUCT_ROAD_STOP 20,27 3 0\n"
	       "20 patch yapf.road_use_yapf 0\n"
	       "20 patch new_pathfinding_all 1\n" +
	       extra +
	       "22 do CMD_BUY_ROAD_VEH 20,19 116 0\n"
	       "23 do CMD_INSERT_ORDER 0 1024 1\n"
	       "24 do CMD_HALT_RESUME_ROAD_VEH 0 1024 0\n";
}

TEST(NpfGame, BusChoosesItsWayToTheStopAndBackToTheDepot)
{
	struct Row {
		const char *name;
		const char *extra;
		bool west;
	} rows[] = {
	    {"the crossing at its default price", "", true},
	    {"the crossing priced out", "20 patch npf_crossing_penalty 100000\n", false},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		GameRun run = RunScript(BusScript(r.extra) + Samples(40, 3000, 20) + "3000 do CMD_HEAD_ROAD_VEH_TO_DEPOT 0 1024 0\n" +
		                    Samples(3020, 6000, 20) + "6001 end\n");
		/* On the way to the stop: over the crossing or round the east side. */
		size_t stop = 0;
		while (stop < run.tiles.size() && run.tiles[stop] != std::make_pair(20, 27))
			stop++;
		ASSERT_LT(stop, run.tiles.size()) << "reached the stop";
		GameRun first_leg = run;
		first_leg.tiles.resize(stop);
		EXPECT_EQ(Visited(first_leg, 10, 23), r.west);
		EXPECT_EQ(Visited(first_leg, 34, 23), !r.west);
		/* Sent to a depot, it finds the one it came from. */
		EXPECT_EQ(run.tiles.back(), std::make_pair(20, 19));
		EXPECT_NE(std::stoul(LineField(run.vehicle_lines.back(), "status"), nullptr, 16) & 0x02, 0u) << run.vehicle_lines.back();
	}
}

/* ---- Ships ---- */

/* A canal three rows wide (y 20-22, x 10-40), a depot at (14,21)-(15,21), buoys at (36,21) and on row 22 at (22,22). */
std::string ShipScript(const std::string &extra)
{
	return "1 patch map_x 6\n"
	       "1 patch map_y 6\n"
	       "2 flatgame 4343\n"
	       "9 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n"
	       "10 do CMD_DIG_CANAL 40,20 1290 0\n"
	       "10 do CMD_DIG_CANAL 40,21 1354 0\n"
	       "10 do CMD_DIG_CANAL 40,22 1418 0\n"
	       "11 do CMD_CONSTRUCT_SHIP_DEPOT 14,21 0 0\n"
	       "11 do CMD_CONSTRUCT_BUOY 36,21 0 0\n"
	       "11 do CMD_CONSTRUCT_BUOY 22,22 0 0\n"
	       "12 patch yapf.ship_use_yapf 0\n"
	       "12 patch new_pathfinding_all 1\n" +
	       extra +
	       "13 do CMD_BUY_SHIP 14,21 204 0\n"
	       "14 do CMD_INSERT_ORDER 0 1024 1\n"
	       "14 do CMD_INSERT_ORDER 0 66560 65537\n"
	       "15 do CMD_HALT_RESUME_SHIP 0 1024 0\n";
}

TEST(NpfGame, ShipLeavesItsDepotShuttlesAndReturns)
{
	struct Row {
		const char *name;
		const char *extra;
		bool through_buoy;
	} rows[] = {
	    {"buoys free to pass", "12 patch npf_buoy_penalty 0\n", true},
	    {"buoys priced out", "12 patch npf_buoy_penalty 100000\n", false},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		GameRun run = RunScript(ShipScript(r.extra) + Samples(40, 6000, 40) + "6000 do CMD_HEAD_SHIP_TO_DEPOT 0 1024 0\n" +
		                    Samples(6040, 9000, 40) + "9001 end\n");
		/* Out of the depot and east to the far buoy, on the buoy's row only when passing it is free. */
		size_t far = 0;
		while (far < run.tiles.size() && run.tiles[far].first < 34)
			far++;
		ASSERT_LT(far, run.tiles.size()) << "reached the far buoy";
		bool passed = false;
		for (size_t i = 0; i < far; i++)
			passed |= run.tiles[i] == std::make_pair(22, 22);
		EXPECT_EQ(passed, r.through_buoy);
		/* Then back west to the other buoy. */
		bool back = false;
		for (size_t i = far; i < run.tiles.size() && !back; i++)
			back = run.tiles[i].first <= 25;
		EXPECT_TRUE(back);
		/* Sent to a depot, it sails into the only one. */
		EXPECT_EQ(run.tiles.back().second, 21);
		EXPECT_TRUE(run.tiles.back().first == 14 || run.tiles.back().first == 15);
		EXPECT_NE(std::stoul(LineField(run.vehicle_lines.back(), "status"), nullptr, 16) & 0x02, 0u) << run.vehicle_lines.back();
	}
}

} // namespace
