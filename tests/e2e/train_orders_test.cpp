/** @file train_orders_test.cpp Whole-game runs of one train over a short line with a depot, two stations and a waypoint:
 * its orders advance through the waypoint and (under the new non-stop rule) a station passed through, and the first train
 * at each station is news once. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

struct OrdersRun {
	std::vector<int> positions;       ///< order position, one sample per 100 frames
	std::set<int> stopped_at;         ///< last_station values seen
	uint news_openings = 0;           ///< news windows that slid up
	std::vector<std::string> station; ///< the two station lines at the end
};

/** The line: depot (9,20), station 0 at (10..12,20), track, waypoint (16,20), station 1 at (20..22,20); orders station
 * 0, the waypoint, then the third order given. */
OrdersRun RunLine(const std::string &third_order, bool new_nonstop)
{
	GameLayout game;
	std::string s = "0 script log.txt\n1 patch map_x 6\n1 patch map_y 6\n2 flatgame 1801\n3 patch selectgoods 0\n";
	s += std::string("3 patch new_nonstop ") + (new_nonstop ? "1" : "0") + "\n";
	s += "5 do CMD_BORROW_MONEY 0 0 1\n6 do CMD_CONSTRUCT_RAIL_DEPOT 9,20 0 2\n6 do CMD_CONSTRUCT_RAIL_STATION 10,20 196864 0\n"
	     "6 do CMD_CONSTRUCT_RAIL_STATION 20,20 196864 0\n6 do CMD_LAY_RAIL_LINE 13,20 19,20 0\n"
	     "7 do CMD_CONSTRUCT_WAYPOINT 16,20 0 0\n8 do CMD_BUY_RAIL_VEH 9,20 0 0\n9 do CMD_INSERT_ORDER 0 1024 1\n"
	     "9 do CMD_INSERT_ORDER 0 66560 6\n";
	s += "9 do CMD_INSERT_ORDER 0 132096 " + third_order + "\n10 do CMD_HALT_RESUME_TRAIN 0 1024 0\n";
	for (int f = 10; f <= 3000; f += 10) {
		s += std::to_string(f) + " windows\n";
		if (f % 100 == 0) s += std::to_string(f) + " orders 1024\n";
	}
	s += "3000 station 0\n3000 station 1\n3001 end\n";
	auto r = game.RunScenario(s);
	EXPECT_TRUE(r.Succeeded()) << r.Describe();

	OrdersRun run;
	static const std::regex order_line("orders 1024: count=3 position=(\\d+) .* last_station=(\\d+) ");
	for (const std::string &l : SplitLines(game.Read("log.txt"))) {
		if (l.rfind("do ", 0) == 0) {
			EXPECT_NE(l.find(": ok "), std::string::npos) << l;
		}
		std::smatch m;
		if (std::regex_search(l, m, order_line)) {
			run.positions.push_back(std::stoi(m[1]));
			run.stopped_at.insert(std::stoi(m[2]));
		}
		if (l.rfind("station ", 0) == 0) run.station.push_back(l);
	}
	/* Each "windows" sample: a news window (class 4) whose top is lower than a moment before is sliding up anew. */
	static const std::regex news_line("^window \\d+ class=4 .* top=(\\d+) ");
	int prev_top = -1, top = -1;
	for (const std::string &l : SplitLines(r.out)) {
		if (l.rfind("windows:", 0) == 0) {
			prev_top = top;
			top = -1;
			continue;
		}
		std::smatch m;
		if (!std::regex_search(l, m, news_line)) continue;
		top = std::stoi(m[1]);
		if (prev_top == -1 || top > prev_top) run.news_openings++;
	}
	return run;
}

/** How often the position wrapped from the last order back to the first, having been at every order in between. */
uint FullRounds(const std::vector<int> &positions)
{
	uint rounds = 0, next = 0;
	for (int p : positions) {
		if (p == (int)next) next++;
		if (next == 3 && p == 0) {
			rounds++;
			next = 1;
		}
	}
	return rounds;
}

} // namespace

TEST(TrainOrdersWholeGame, AWaypointOrderAdvancesAndEachStationsFirstTrainIsNewsOnce)
{
	const OrdersRun run = RunLine("65537", false);
	EXPECT_GE(FullRounds(run.positions), 2u) << "the order position cycles through all three orders";
	EXPECT_EQ(run.stopped_at.count(0), 1u);
	EXPECT_EQ(run.stopped_at.count(1), 1u);
	EXPECT_EQ(run.news_openings, 2u) << "one news item per station, however often the train calls";
	ASSERT_EQ(run.station.size(), 2u);
	for (const std::string &l : run.station)
		EXPECT_NE(l.find(" seen=0x02 "), std::string::npos) << l;
}

TEST(TrainOrdersWholeGame, UnderTheNewRuleANonStopOrderAdvancesWhileThePassingTrainDoesNotStop)
{
	/* Station 1 non-stop: with the new rule the train runs into it without stopping, and that order is done. */
	const OrdersRun run = RunLine("67585", true);
	EXPECT_GE(FullRounds(run.positions), 2u);
	EXPECT_EQ(run.stopped_at.count(1), 0u) << "the train never stopped at station 1";
	EXPECT_EQ(run.news_openings, 1u) << "only station 0 saw a train stop";
	ASSERT_EQ(run.station.size(), 2u);
	EXPECT_NE(run.station[0].find(" seen=0x02 "), std::string::npos) << run.station[0];
	EXPECT_NE(run.station[1].find(" seen=0x00 "), std::string::npos) << run.station[1];
}
