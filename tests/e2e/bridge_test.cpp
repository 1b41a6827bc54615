/** @file bridge_test.cpp Whole-game run: a tunnel through a raised tile, a rail bridge over a canal and a rail line, a waypoint
 * and electrified track, drawn in one big screenshot. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using corvane_test::Bmp;
using corvane_test::GameLayout;
using corvane_test::LogLinesStarting;
using corvane_test::ReadBmp;
using corvane_test::SplitLines;

namespace {

std::string LineStarting(const std::vector<std::string> &lines, const std::string &prefix)
{
	for (const std::string &l : lines) {
		if (l.rfind(prefix, 0) == 0) return l;
	}
	return "";
}

/** A field "name=value" of a directive's line, as a number (hexadecimal with 0x); -1 when missing. */
long Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return -1;
	return std::stol(line.substr(at + name.size() + 2), nullptr, 0);
}

std::string FindShot(const GameLayout &game)
{
	for (const auto &entry : std::filesystem::recursive_directory_iterator(game.Dir())) {
		if (entry.path().extension() == ".bmp") return entry.path().string();
	}
	return "";
}

} // namespace

TEST(BridgeWholeGame, TunnelBridgeWaypointAndWires)
{
	GameLayout game;
	/* Solid buildings, so that the shot shows the bridge and not its see-through form. */
	game.Write("corvane.cfg", "[misc]\ndisplay_opt = SHOW_TOWN_NAMES|SHOW_STATION_NAMES|SHOW_SIGNS|FULL_ANIMATION|FULL_DETAIL|WAYPOINTS\n"
	                          "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 2100\n");
	auto r = game.RunScenario("0 script bridges.log\n"
	                          "0 flatgame 2323\n"
	                          "3 do RESHAPE_LAND 21,20 15 1\n"
	                          "3 do CONSTRUCT_TUNNEL 20,20 0 0\n"
	                          "3 do DIG_CANAL 32,28 32,32 0\n"
	                          "3 do LAY_RAIL_PIECE 33,30 0 1\n"
	                          "3 do CONSTRUCT_BRIDGE 30,30 34,30 0\n"
	                          "3 do LAY_RAIL_PIECE 40,40 0 0\n"
	                          "3 do CONSTRUCT_WAYPOINT 40,40 0 0\n"
	                          "3 do LAY_RAIL_LINE 10,45 18,45 1\n"
	                          "3 tile 22 20\n"
	                          "3 tile 32 30\n"
	                          "3 tile 33 30\n"
	                          "3 tile 40 40\n"
	                          "3 tile 14 45\n"
	                          "3 state\n"
	                          "4 screenshot big\n"
	                          "5 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string text = game.Read("bridges.log");
	const std::vector<std::string> log = SplitLines(text);

	for (const char *cmd :
	     {"RESHAPE_LAND", "CONSTRUCT_TUNNEL", "DIG_CANAL", "LAY_RAIL_PIECE", "CONSTRUCT_BRIDGE", "CONSTRUCT_WAYPOINT", "LAY_RAIL_LINE"}) {
		std::string l = LineStarting(log, std::string("do ") + cmd + ":");
		EXPECT_NE(l.find(": ok"), std::string::npos) << cmd << "\n" << text;
	}
	/* The tunnel's far end faces back north-east. */
	std::string far = LineStarting(log, "tile 22,20:");
	EXPECT_NE(far.find("type=tunnelbridge"), std::string::npos) << far;
	EXPECT_EQ(Field(far, "m5"), 0x00) << far;
	/* A middle over the canal (water under it) and one over the rail, which stays across the bridge. */
	std::string canal = LineStarting(log, "tile 32,30:");
	EXPECT_NE(canal.find("type=tunnelbridge"), std::string::npos) << canal;
	EXPECT_EQ(Field(canal, "m5") & 0xF8, 0xC8) << canal;
	std::string rail = LineStarting(log, "tile 33,30:");
	EXPECT_EQ(Field(rail, "m5") & 0xF8, 0xE0) << rail;
	EXPECT_EQ(Field(LineStarting(log, "tile 40,40:"), "m5"), 0xC4);
	EXPECT_EQ(Field(LineStarting(log, "tile 14,45:"), "m3") & 0xF, 1) << "electrified track";
	EXPECT_EQ(Field(LineStarting(log, "state stations="), "waypoints"), 1) << text;

	std::string shot = FindShot(game);
	ASSERT_NE(shot, "");
	if (const char *dir = std::getenv("CORVANE_KEEP_SHOTS"); dir != nullptr) {
		std::filesystem::copy_file(shot, std::string(dir) + "/bridges.bmp", std::filesystem::copy_options::overwrite_existing);
	}
}

TEST(BridgeWholeGame, ATunnelWithoutItsFarEndFailsItsLoad)
{
	GameLayout game;
	game.Write("corvane.cfg", "[misc]\nsavegame_format = none\n[patches]\nmap_x = 6\nmap_y = 6\n");
	auto r = game.RunScenario("0 flatgame 5\n"
	                          "2 do RESHAPE_LAND 21,20 15 1\n"
	                          "2 do CONSTRUCT_TUNNEL 20,20 0 0\n"
	                          "3 save good\n"
	                          "4 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string good = game.Read("save/good.sav");
	/* In the uncompressed file m5 follows the "MAP5" tag and its 4-byte header, one byte per tile. */
	size_t m5 = good.find("MAP5");
	ASSERT_NE(m5, std::string::npos);
	const size_t far = 20 * 64 + 22;
	ASSERT_LT(m5 + 8 + far, good.size());
	ASSERT_EQ(good[m5 + 8 + far], 0x00) << "the far end faces north-east";
	std::string bad = good;
	bad[m5 + 8 + far] = 0x01; // turned to face south-east: the entrance finds no far end
	game.Write("save/bad.sav", bad);

	r = game.RunScenario("0 script load.log\n"
	                     "0 flatgame 6\n"
	                     "2 load bad\n"
	                     "4 tile 20 20\n"
	                     "5 load good\n"
	                     "7 tile 20 20\n"
	                     "8 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_NE(r.out.find("Load game failed: a tunnel without its far end in the map."), std::string::npos) << r.Describe();
	std::vector<std::string> tiles = LogLinesStarting(game.Read("load.log"), "tile 20,20:");
	ASSERT_EQ(tiles.size(), 2u); // the game went on after the refused file
	EXPECT_EQ(tiles[0].find("type=tunnelbridge"), std::string::npos) << tiles[0];
	EXPECT_NE(tiles[1].find("type=tunnelbridge"), std::string::npos) << tiles[1];
}
