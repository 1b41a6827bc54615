/** @file ship_test.cpp Whole-game run: a ship leaves its depot onto a canal and shuttles between two docks, by the old way choice and by
 * the ship pathfinder. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::LogLinesStarting;
using corvane_test::SplitLines;

namespace {

/** The first ship of the engine list that the company may buy. */
uint FirstShipEngine(const std::string &log)
{
	for (const std::string &l : LogLinesStarting(log, "engine ")) {
		if (LineField(l, "type") == "ship" && LineField(l, "avail").find("FF") != std::string::npos) {
			return (uint)std::stoul(l.substr(7, l.find(' ', 7) - 7));
		}
	}
	return 0;
}

/* A canal along y = 19 (x 8-44) with spurs to the docks at (14, 21) and (38, 21) on land sloped towards it, and a
 * depot at (26, 17)-(26, 18) facing it. */
const char *const SETUP = "1 patch map_x 6\n"
                          "1 patch map_y 6\n"
                          "2 flatgame 2121\n"
                          "9 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n" // canals cost more than the starting money
                          "10 do CMD_DIG_CANAL 1224 1260 0\n"
                          "10 do CMD_DIG_CANAL 1294 1294 0\n"
                          "10 do CMD_DIG_CANAL 1318 1318 0\n"
                          "10 do CMD_DIG_CANAL 1114 1178 0\n"
                          "10 do CMD_RESHAPE_LAND 1358 6 1\n"
                          "10 do CMD_RESHAPE_LAND 1382 6 1\n"
                          "11 do CMD_CONSTRUCT_DOCK 1358 0 0\n"
                          "11 do CMD_CONSTRUCT_DOCK 1382 0 0\n"
                          "11 do CMD_CONSTRUCT_SHIP_DEPOT 1114 1 0\n";

/** Runs the shuttle and returns the ship's lines; the do lines must all have succeeded. */
std::vector<std::string> RunShuttle(GameLayout &game, uint engine, bool pathfinder)
{
	const std::string name = pathfinder ? "ships_yapf.log" : "ships.log";
	std::string script = "0 script " + name + "\n" + SETUP;
	if (pathfinder) script += "11 patch yapf.ship_use_yapf 1\n";
	script += "12 do CMD_BUY_SHIP 1114 " + std::to_string(engine) + " 0\n";
	script += "13 do CMD_INSERT_ORDER 0 1024 1\n";
	script += "13 do CMD_INSERT_ORDER 0 66560 65537\n";
	script += "14 do CMD_HALT_RESUME_SHIP 0 1024 0\n";
	for (uint f = 50; f <= 15000; f += 50)
		script += std::to_string(f) + " vehicle 1024\n" + std::to_string(f) + " orders 1024\n";
	script += "15000 screenshot big\n15100 end\n";
	auto run = game.RunScenario(script);
	EXPECT_TRUE(run.Succeeded()) << run.Describe();
	std::string log = game.Read(name);
	for (const std::string &l : LogLinesStarting(log, "do "))
		EXPECT_NE(l.find(": ok "), std::string::npos) << l;
	std::vector<std::string> lines = LogLinesStarting(log, "vehicle 1024:");
	for (const std::string &l : LogLinesStarting(log, "orders 1024:"))
		if (l.find(" last_station=") != std::string::npos) lines.push_back(l);
	return lines;
}

} // namespace

TEST(ShipWholeGame, AShipLeavesItsDepotAndShuttlesBetweenTwoDocks)
{
	GameLayout game;
	auto list =
	    game.RunScenario(std::string("0 script engines.log\n1 patch map_x 6\n1 patch map_y 6\n2 flatgame 2121\n4 engines\n5 end\n"));
	ASSERT_TRUE(list.Succeeded()) << list.Describe();
	const uint engine = FirstShipEngine(game.Read("engines.log"));
	ASSERT_NE(engine, 0u) << game.Read("engines.log");

	for (bool pathfinder : {false, true}) {
		SCOPED_TRACE(pathfinder ? "ship pathfinder" : "old way choice");
		std::vector<std::string> seen = RunShuttle(game, engine, pathfinder);
		ASSERT_EQ(seen.size(), 600u);
		/* Out of the depot south-east onto the canal, then only on the canal, reaching both docks in turn. */
		std::vector<std::string> stops;
		std::set<std::string> tiles;
		for (const std::string &l : seen) {
			if (l.rfind("orders", 0) == 0) {
				std::string last = LineField(l, "last_station");
				if (last != "65535" && (stops.empty() || stops.back() != last)) stops.push_back(last);
				continue;
			}
			std::string tile = LineField(l, "tile");
			tiles.insert(tile);
			int x = std::stoi(tile.substr(0, tile.find(','))), y = std::stoi(tile.substr(tile.find(',') + 1));
			bool on_water = (y == 19 && x >= 8 && x <= 44) || (x == 26 && (y == 17 || y == 18)) || ((x == 14 || x == 38) && y == 20);
			EXPECT_TRUE(on_water) << l;
		}
		EXPECT_TRUE(tiles.count("26,18") != 0 || tiles.count("26,19") != 0) << "it left the depot towards the canal";
		/* The station it last called at runs 0, 1, 0 ...: both docks in turn. */
		ASSERT_GE(stops.size(), 3u) << "it shuttled: " << seen[299];
		for (size_t i = 0; i < stops.size(); i++)
			EXPECT_EQ(stops[i], i % 2 == 0 ? "0" : "1");
	}
}
