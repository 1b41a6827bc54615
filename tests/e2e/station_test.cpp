/** @file station_test.cpp Whole-game run: a train shuttles between two stations, one of which gathers and accepts passengers,
 * and the game goes on the same after a save and a load. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

// Reads the value of "name=" up to the next space. The search includes the space in front, so a
// name that only ends another key is not matched, and a key at the very start of the line is not
// found. A missing key gives "", on which std::stoi and std::stoul throw.
std::string Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return "";
	at += name.size() + 2;
	// For the last value on a line find() returns npos; the count is then huge and substr stops at
	// the end of the line.
	return line.substr(at, line.find(' ', at) - at);
}

// Both runs begin with these lines, so the engine number found in the first run fits the game of
// the second.
const char *const _setup = "0 script stations.log\n0 patch map_x 6\n0 patch map_y 6\n1 flatgame 1801\n2 patch selectgoods 0\n";

/** The first passenger engine company 0 may buy on this map. */
int FindEngine()
{
	GameLayout game;
	auto r = game.RunScenario(std::string(_setup) + "7 engines\n8 end\n");
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	for (const std::string &l : SplitLines(game.Read("stations.log"))) {
		// Only train engines of rail type 0 that are not wagons are kept.
		if (l.rfind("engine ", 0) != 0 || Field(l, "type") != "train" || Field(l, "railtype") != "0" || Field(l, "wagon") != "0") continue;
		// "avail" is read as hexadecimal, and bit 0 stands for company 0.
		if ((std::stoul(Field(l, "avail"), nullptr, 16) & 1) == 0) continue;
		// "engine " is 7 characters long, and stoi stops at the first character that is no digit.
		return std::stoi(l.substr(7));
	}
	return -1;
}

} // namespace

TEST(StationWholeGame, AShuttleBetweenTwoStationsThatGatherAndAccept)
{
	int engine = FindEngine();
	// FindEngine gives -1 when no engine fits; without this stop the number would go into the buy
	// command.
	ASSERT_GE(engine, 0);
	std::string s = _setup;
	s += "6 do CMD_CONSTRUCT_RAIL_DEPOT 9,20 0 2\n6 do CMD_CONSTRUCT_RAIL_STATION 10,20 196864 0\n";
	// Seven pieces, x = 13 to 19, close the gap between the platforms that start at x = 10 and x =
	// 20.
	for (int x = 13; x <= 19; x++)
		s += "6 do CMD_LAY_RAIL_PIECE " + std::to_string(x) + ",20 0 0\n";
	s += "6 do CMD_CONSTRUCT_RAIL_STATION 20,20 196864 0\n";
	s += "8 do CMD_BUY_RAIL_VEH 9,20 " + std::to_string(engine) + " 0\n";
	s += "8 do CMD_INSERT_ORDER 0 1024 1\n8 do CMD_INSERT_ORDER 0 66560 65537\n8 do CMD_HALT_RESUME_TRAIN 0 1024 0\n";
	// The cargo is produced at frame 20, one frame before the first station query, so that query
	// shows the amount just moved.
	s += "20 produce 11 22 2 2 0 100\n20 accept 11 23 0 8\n";
	for (int f : {21, 300, 3000, 6000})
		s += std::to_string(f) + " station 0\n" + std::to_string(f) + " station 1\n";
	for (int f = 100; f < 12000; f += 100)
		s += std::to_string(f) + " orders 1024\n";
	// The station and order lines are asked for in the same frame as the save and before it, so
	// the last records in the log are the state that is saved.
	s += "12000 station 0\n12000 station 1\n12000 orders 1024\n12000 save shuttle\n";
	// The marker is echoed right after the load and ahead of the queries at 12002; it is what
	// splits the log into before and after.
	s += "12001 load shuttle\n12001 echo loaded-marker\n12002 station 0\n12002 station 1\n12002 orders 1024\n";
	for (int f = 12100; f <= 16000; f += 100)
		s += std::to_string(f) + " orders 1024\n";
	s += "16010 end\n";

	GameLayout game;
	auto r = game.RunScenario(s);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::vector<std::string> lines = SplitLines(game.Read("stations.log"));
	if (getenv("STATION_TEST_LOG")) fprintf(stderr, "%s", game.Read("stations.log").c_str());

	std::vector<std::string> st0, st1, before, after;
	std::vector<int> last_stations;
	bool loaded = false;
	for (const std::string &l : lines) {
		if (l.rfind("do ", 0) == 0) {
			EXPECT_NE(l.find(": ok "), std::string::npos) << l;
		}
		if (l.rfind("produce:", 0) == 0) {
			EXPECT_EQ(l, "produce: moved 69");
		}
		if (l == "loaded-marker") loaded = true;
		// Only the cargo 0 lines of station 0 go here, while st1 takes every line of station 1, so
		// that a cargo line there would be noticed.
		if (l.rfind("station 0 cargo 0:", 0) == 0) st0.push_back(l);
		if (l.rfind("station 1", 0) == 0) st1.push_back(l);
		if (l.rfind("station ", 0) == 0 || l.rfind("orders 1024:", 0) == 0) (loaded ? after : before).push_back(l);
		if (l.rfind("orders 1024:", 0) == 0) {
			int ls = std::stoi(Field(l, "last_station"));
			// Repeats in a row are dropped and 0xFFFF is left out: samples of 65535, 0, 0, 1, 1, 0
			// become 0, 1, 0.
			if (ls != 0xFFFF && (last_stations.empty() || last_stations.back() != ls)) last_stations.push_back(ls);
		}
	}
	ASSERT_FALSE(st0.empty());
	EXPECT_EQ(Field(st0[0], "waiting"), "69") << st0[0];
	EXPECT_EQ(Field(st0[0], "source"), "0");
	bool accepted = false, rating_moved = false;
	for (const std::string &l : st0) {
		// One sample with the value is enough for each flag, as neither has to hold from the first
		// query on.
		if (Field(l, "accept") == "8") accepted = true;
		if (Field(l, "rating") != "175") rating_moved = true;
	}
	EXPECT_TRUE(accepted) << "the station's catchment accepts passengers";
	EXPECT_TRUE(rating_moved) << "the rating leaves its start";
	for (const std::string &l : st1)
		EXPECT_EQ(l.find("cargo"), std::string::npos) << "station 1 accepts nothing: " << l;

	ASSERT_GE(last_stations.size(), 3u);
	EXPECT_EQ(last_stations[0], 0);
	EXPECT_EQ(last_stations[1], 1);
	EXPECT_EQ(last_stations[2], 0);

	/* The records read back as they were saved: the last lines before the save against the first after the load. */
	auto records = [](const std::vector<std::string> &ls, bool last) {
		std::vector<std::string> out;
		for (const std::string &l : ls) {
			// The colon right after the number leaves out the "station 0 cargo 0:" lines, so each
			// round of queries gives two records.
			if (l.rfind("station 0:", 0) == 0 || l.rfind("station 1:", 0) == 0) out.push_back(l);
		}
		// The list must hold at least two records, or the iterators leave its bounds.
		return last ? std::vector<std::string>(out.end() - 2, out.end()) : std::vector<std::string>(out.begin(), out.begin() + 2);
	};
	ASSERT_GE(after.size(), 4u);
	EXPECT_EQ(records(before, true), records(after, false));
	int after_load = 0;
	// The first lines, from the queries straight after the load, are skipped. An order line counts
	// if its last station differs from that of the final sample; a train stuck since the load
	// would give the same station throughout and a count of 0.
	for (size_t i = 3; i < after.size(); i++) {
		if (after[i].rfind("orders 1024:", 0) == 0 && Field(after[i], "last_station") != Field(after.back(), "last_station")) after_load++;
	}
	EXPECT_GT(after_load, 0) << "the train goes on after the load";
}
