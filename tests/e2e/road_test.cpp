/** @file road_test.cpp Whole-game run: a road over a level crossing with a depot, and a bus that leaves it and drives over the crossing. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

std::vector<std::string> LinesStarting(const std::string &text, const std::string &prefix)
{
	std::vector<std::string> out;
	for (const std::string &l : SplitLines(text)) {
		if (l.rfind(prefix, 0) == 0) out.push_back(l);
	}
	return out;
}

/** The text after "name=" up to the next space. */
std::string Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return "";
	at += name.size() + 2;
	return line.substr(at, line.find(' ', at) - at);
}

} // namespace

TEST(RoadWholeGame, ABusLeavesItsDepotAndShuttlesOverTheCrossing)
{
	GameLayout game;
	game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\n");
	/* Rail along x at y = 28, a road along y at x = 30 from y = 25 to 35 crossing it, a depot at (31, 30) facing the road. */
	std::string script = "0 script out.log\n"
	                     "2 flatgame 2020\n"
	                     "10 do CMD_LAY_RAIL_LINE 1812 1836 0\n"
	                     "10 do CMD_PAVE_ROAD_LINE 2270 1630 6\n"
	                     "10 do CMD_PAVE_ROAD_PIECE 1950 2 0\n"
	                     "10 do CMD_CONSTRUCT_ROAD_DEPOT 1951 0 0\n"
	                     "11 tile 30 28\n"
	                     "11 tile 31 30\n"
	                     "12 do CMD_BUY_ROAD_VEH 1951 116 0\n"
	                     "14 do CMD_HALT_RESUME_ROAD_VEH 0 1024 0\n";
	for (uint frame = 100; frame <= 1200; frame += 100)
		script += std::to_string(frame) + " vehicle 1024\n";
	script += "1200 screenshot\n1300 end\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");

	std::vector<std::string> done = LinesStarting(log, "do ");
	ASSERT_EQ(done.size(), 6u) << log;
	for (const std::string &l : done)
		EXPECT_NE(l.find(": ok "), std::string::npos) << l;
	/* (30, 28) is a level crossing of road along y over the rail; (31, 30) the depot facing north-east. */
	std::vector<std::string> tiles = LinesStarting(log, "tile ");
	ASSERT_EQ(tiles.size(), 2u);
	EXPECT_EQ(Field(tiles[0], "type"), "street");
	EXPECT_EQ(Field(tiles[0], "m5"), "0x18");
	EXPECT_EQ(Field(tiles[1], "m5"), "0x20");

	std::vector<std::string> seen = LinesStarting(log, "vehicle 1024:");
	ASSERT_EQ(seen.size(), 12u) << log;
	bool north_of_rail = false, south_of_rail = false;
	for (const std::string &l : seen) {
		EXPECT_EQ(Field(l, "type"), "road") << l;
		std::string tile = Field(l, "tile");
		size_t comma = tile.find(',');
		ASSERT_NE(comma, std::string::npos) << l;
		int x = std::stoi(tile.substr(0, comma)), y = std::stoi(tile.substr(comma + 1));
		/* Out of the depot and on its road, never off it. */
		bool on_road = (x == 30 && y >= 25 && y <= 35) || (x == 31 && y == 30);
		EXPECT_TRUE(on_road) << l;
		if (x == 30 && y < 28) north_of_rail = true;
		if (x == 30 && y > 28) south_of_rail = true;
	}
	EXPECT_TRUE(north_of_rail && south_of_rail) << "the bus crossed the rail";
	EXPECT_EQ(LinesStarting(log, "vehicle 1024:").back().find("status=0x01"), std::string::npos);
}

TEST(RoadWholeGame, ABusShuttlesOverTheCrossingBetweenTwoStops)
{
	GameLayout game;
	/* The road of the first run with a bus stop at each end: (30, 24) facing south-east, (30, 36) facing north-west. */
	std::string script = "0 script out.log\n"
	                     "1 patch map_x 6\n"
	                     "1 patch map_y 6\n"
	                     "2 flatgame 2020\n"
	                     "10 do CMD_LAY_RAIL_LINE 1812 1836 0\n"
	                     "10 do CMD_PAVE_ROAD_LINE 2270 1630 6\n"
	                     "10 do CMD_PAVE_ROAD_PIECE 1950 2 0\n"
	                     "10 do CMD_CONSTRUCT_ROAD_DEPOT 1951 0 0\n"
	                     "10 do CMD_CONSTRUCT_ROAD_STOP 1566 1 0\n"
	                     "10 do CMD_CONSTRUCT_ROAD_STOP 2334 3 0\n"
	                     "11 tile 30 28\n"
	                     "12 do CMD_BUY_ROAD_VEH 1951 116 0\n"
	                     "13 do CMD_INSERT_ORDER 0 1024 1\n"
	                     "13 do CMD_INSERT_ORDER 0 66560 65537\n"
	                     "14 do CMD_HALT_RESUME_ROAD_VEH 0 1024 0\n";
	for (uint frame = 20; frame <= 3000; frame += 20)
		script += std::to_string(frame) + " vehicle 1024\n" + std::to_string(frame) + " orders 1024\n";
	script += "3000 screenshot big\n3100 end\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	for (const std::string &l : LinesStarting(log, "do "))
		EXPECT_NE(l.find(": ok "), std::string::npos) << l;
	std::vector<std::string> tiles = LinesStarting(log, "tile ");
	ASSERT_EQ(tiles.size(), 1u);
	EXPECT_EQ(Field(tiles[0], "type"), "street") << "a level crossing";

	/* Only on its road, depot and stops; it stops at both ends in turn and crosses the rail between them. */
	std::vector<std::string> seen = LinesStarting(log, "vehicle 1024:");
	ASSERT_EQ(seen.size(), 150u) << log;
	bool crossed = false;
	for (const std::string &l : seen) {
		std::string tile = Field(l, "tile");
		int x = std::stoi(tile.substr(0, tile.find(','))), y = std::stoi(tile.substr(tile.find(',') + 1));
		EXPECT_TRUE((x == 30 && y >= 24 && y <= 36) || (x == 31 && y == 30)) << l;
		if (x == 30 && y == 28) crossed = true;
	}
	EXPECT_TRUE(crossed);
	/* The station it last loaded at runs 0, 1, 0 ...: both stops in turn. */
	std::vector<std::string> visits;
	for (const std::string &l : LinesStarting(log, "orders 1024:")) {
		std::string last = Field(l, "last_station");
		if (last != "65535" && (visits.empty() || visits.back() != last)) visits.push_back(last);
	}
	ASSERT_GE(visits.size(), 3u) << log;
	for (size_t i = 0; i < visits.size(); i++)
		EXPECT_EQ(visits[i], i % 2 == 0 ? "0" : "1");
}
