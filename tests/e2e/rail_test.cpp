/** @file rail_test.cpp Whole-game runs: track and signals built through the world-access directives, drawn, aged and saved. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using corvane_test::Bmp;
using corvane_test::GameLayout;
using corvane_test::LogLinesStarting;
using corvane_test::ReadBmp;
using corvane_test::SplitLines;

namespace {

/** The one log line that starts with the prefix, or "" (with a failure) when there is not exactly one. */
std::string OneLine(const std::string &text, const std::string &prefix)
{
	std::vector<std::string> l = LogLinesStarting(text, prefix);
	EXPECT_EQ(l.size(), 1u) << prefix << "\n" << text;
	return l.size() == 1 ? l[0] : "";
}

/** A field "name=value" of a directive's line, as a number (hexadecimal with 0x). */
long Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return -1;
	return std::stol(line.substr(at + name.size() + 2), nullptr, 0);
}

const char *const MAP_64 = "[patches]\nmap_x = 6\nmap_y = 6\n";

} // namespace

TEST(RailWholeGame, LinesSignalsZigZagAndFences)
{
	GameLayout game;
	game.Write("corvane.cfg", MAP_64);
	auto r = game.RunScenario("0 script rail.log\n"
	                          "0 flatgame 4242\n"
	                          "2 screenshot big\n"
	                          "3 do LAY_RAIL_LINE 20,20 30,20 0\n"
	                          "3 do PLACE_SIGNAL_LINE 20,20 30,20 0x04000000\n"
	                          "3 do PLACE_SIGNAL 25,20 0 0\n"
	                          "3 do LAY_RAIL_LINE 40,40 37,42 0x20\n"
	                          "3 tile 24 20\n"
	                          "3 tile 37 42\n"
	                          "4 screenshot big\n"
	                          "5 state\n"
	                          "700 tile 26 20\n"
	                          "700 tile 20 20\n"
	                          "700 tile 21 20\n"
	                          "700 tile 25 20\n"
	                          "700 tile 28 20\n"
	                          "700 tile 38 42\n"
	                          "700 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("rail.log");

	EXPECT_NE(OneLine(log, "flatgame 4242"), "");
	/* Eleven pieces, three signals along the drag (spacing 4), one more on its own, six pieces of the zig-zag. */
	const std::vector<std::string> lines = LogLinesStarting(log, "do LAY_RAIL_LINE: ok");
	ASSERT_EQ(lines.size(), 2u) << log;
	const std::string line = lines.front(), zig = lines.back();
	const std::string sigline = OneLine(log, "do PLACE_SIGNAL_LINE: ok"), sig = OneLine(log, "do PLACE_SIGNAL: ok");
	long piece = std::stol(line.substr(line.find("ok ") + 3)) / 11;
	EXPECT_GT(piece, 0) << line;
	EXPECT_EQ(std::stol(line.substr(line.find("ok ") + 3)), 11 * piece) << line;
	EXPECT_EQ(std::stol(zig.substr(zig.find("ok ") + 3)), 6 * piece) << zig;
	long signal = std::stol(sig.substr(sig.find("ok ") + 3));
	EXPECT_EQ(std::stol(sigline.substr(sigline.find("ok ") + 3)), 3 * signal) << sigline;
	/* The money goes down by what was built. */
	long money_after = Field(OneLine(log, "state company=0"), "money");
	EXPECT_EQ(Field(zig, "money"), money_after);

	for (const char *with : {"tile 20,20", "tile 24,20", "tile 25,20", "tile 28,20"}) {
		std::string t = LogLinesStarting(log, with).back();
		EXPECT_EQ(Field(t, "m5") & 0xC0, 0x40) << t;
		EXPECT_EQ(Field(t, "m3") & 0xF0, 0xC0) << "two-way: " << t;
	}
	const std::string plain = OneLine(log, "tile 21,20");
	EXPECT_EQ(Field(plain, "m5"), 0x01) << plain;
	/* The zig-zag ends with an S piece, after an N piece. */
	EXPECT_NE(OneLine(log, "tile 37,42: type=railway"), "");
	EXPECT_EQ(Field(OneLine(log, "tile 37,42"), "m5"), 0x08);
	EXPECT_EQ(Field(OneLine(log, "tile 38,42"), "m5"), 0x04);
	/* Fresh earth has grown grass and fences on both long sides: ground kind 4. */
	EXPECT_EQ(Field(OneLine(log, "tile 26,20"), "m2") & 0xF, 4);
	EXPECT_EQ(Field(OneLine(log, "state tiles"), "railway"), 17);

	/* The second screen shot shows the track the first did not: the views differ around it, and only there. */
	for (const char *name : {"Unnamed company, 1st January 1950.bmp", "Unnamed company, 1st January 1950 #1.bmp"}) {
		ASSERT_TRUE(game.Exists(name)) << name << "\n" << r.Describe();
	}
	Bmp a, b;
	ASSERT_TRUE(ReadBmp(game.Read("Unnamed company, 1st January 1950.bmp"), &a));
	ASSERT_TRUE(ReadBmp(game.Read("Unnamed company, 1st January 1950 #1.bmp"), &b));
	ASSERT_EQ(a.width, b.width);
	ASSERT_EQ(a.height, b.height);
	size_t differ = 0;
	for (size_t i = 0; i < a.pixels.size(); i++)
		differ += a.pixels[i] != b.pixels[i];
	/* Seventeen tiles of track are some thousands of pixels; a whole changed map would be millions. */
	EXPECT_GT(differ, 2000u);
	EXPECT_LT(differ, 60000u);
}

TEST(WorldDirectives, DoTileStateVehicleAndFollow)
{
	GameLayout game;
	game.Write("corvane.cfg", MAP_64);
	auto r = game.RunScenario("0 script world.log\n"
	                          "0 follow none\n" // the start-up world's view
	                          "0 flatgame 7\n"
	                          "1 state\n"
	                          "2 do cmd_lay_rail_piece 10,10 0 0\n"          // by name in any case with CMD_
	                          "2 do 2 0x28A 0 1\n"                           // by number; tile (10,10) as an index
	                          "2 do LAY_RAIL_PIECE 10,10 0 1\n"              // already built
	                          "2 do LAY_RAIL_PIECE+KEEP 12,10 0 -1\n"        // -1: no such track
	                          "2 do company none LAY_RAIL_PIECE 12,10 0 0\n" // nobody to build for
	                          "2 do company 3 LAY_RAIL_PIECE 12,10 0 0\n"    // a company that does not exist
	                          "2 do DEMOLISH_TILE+KEEP 10,10\n"
	                          "2 do NO_SUCH_COMMAND 10,10\n"
	                          "2 do LAY_RAIL_PIECE 64,10 0 0\n"
	                          "2 do company 9 LAY_RAIL_PIECE 12,10 0 0\n"
	                          "2 do SET_COMPANY_NAME 0 0 0 \"Rail Co\"\n"
	                          "2 tile 10 10\n"
	                          "2 tile 64 3\n"
	                          "2 tile -1 3\n"
	                          "2 vehicle 1500\n"
	                          "2 follow 1500\n"
	                          "2 follow none\n"
	                          "3 state\n"
	                          "3 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("world.log");

	EXPECT_EQ(LogLinesStarting(log, "state date=1950-01-01 mode=game").size(), 2u) << log;
	EXPECT_EQ(LogLinesStarting(log, "state vehicles trains=0 road=0 ships=0 aircraft=0 effects=0 disasters=0").size(), 2u);
	/* Flat grass, the void border and the small town of the flat game, with its houses and roads. */
	const std::vector<std::string> tiles = LogLinesStarting(log, "state tiles ");
	ASSERT_EQ(tiles.size(), 2u) << log;
	auto land = [](const std::string &line) { return Field(line, "clear") + Field(line, "street") + Field(line, "house"); };
	EXPECT_EQ(land(tiles[0]), 3969) << tiles[0];
	EXPECT_EQ(Field(tiles[0], "railway"), 0) << tiles[0];

	std::vector<std::string> lays = LogLinesStarting(log, "do LAY_RAIL_PIECE: ");
	ASSERT_EQ(lays.size(), 6u) << log;
	EXPECT_NE(lays[0].find(": ok "), std::string::npos) << lays[0];
	EXPECT_NE(lays[1].find(": ok "), std::string::npos) << lays[1];
	EXPECT_EQ(lays[2], "do LAY_RAIL_PIECE: failed: Already built");
	EXPECT_EQ(lays[3], "do LAY_RAIL_PIECE: failed: no reason");
	EXPECT_EQ(lays[4], "do LAY_RAIL_PIECE: failed: no reason");
	EXPECT_EQ(lays[5], "do LAY_RAIL_PIECE: failed: no reason");
	EXPECT_EQ(lays[0].substr(lays[0].find("money=")),
	          "money=" + std::to_string(100000 - std::stol(lays[0].substr(lays[0].find("ok ") + 3))));
	EXPECT_EQ(OneLine(log, "do DEMOLISH_TILE"), "do DEMOLISH_TILE: failed: Must remove railway track first");
	EXPECT_NE(OneLine(log, "do: unknown command 'NO_SUCH_COMMAND'"), "");
	EXPECT_NE(OneLine(log, "do: bad tile '64,10'"), "");
	EXPECT_NE(OneLine(log, "do: bad company '9'"), "");
	EXPECT_NE(OneLine(log, "do SET_COMPANY_NAME: ok 0"), "");

	const std::string tile = OneLine(log, "tile 10,10:");
	EXPECT_EQ(tile, "tile 10,10: type=railway height=0 slope=0 owner=0 m2=0x0000 m3=0x00 m4=0x00 m5=0x03 extra=0x00");
	EXPECT_NE(OneLine(log, "tile 64,3: off the map"), "");
	EXPECT_NE(OneLine(log, "tile -1,3: off the map"), "");
	EXPECT_NE(OneLine(log, "vehicle 1500: none"), "");
	EXPECT_NE(OneLine(log, "follow: no vehicle 1500"), "");
	EXPECT_EQ(LogLinesStarting(log, "follow none").size(), 2u);
	EXPECT_EQ(land(tiles[1]), 3968) << tiles[1];
	EXPECT_EQ(Field(tiles[1], "railway"), 1) << tiles[1];
}

TEST(WorldDirectives, VehicleAndFollowOnABus)
{
	GameLayout game;
	game.Write("corvane.cfg", MAP_64);
	/* A road along y at x = 30 with a depot at (31, 30) facing it, and a bus bought there. */
	auto r = game.RunScenario("0 script bus.log\n"
	                          "2 flatgame 2020\n"
	                          "10 do PAVE_ROAD_LINE 30,35 30,25 6\n"
	                          "10 do PAVE_ROAD_PIECE 30,30 2 0\n"
	                          "10 do CONSTRUCT_ROAD_DEPOT 31,30 0 0\n"
	                          "12 do BUY_ROAD_VEH 31,30 116 0\n"
	                          "13 vehicle 1024\n"
	                          "13 follow 1024\n"
	                          "13 state\n"
	                          "14 follow none\n"
	                          "15 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("bus.log");
	for (const std::string &l : LogLinesStarting(log, "do "))
		EXPECT_NE(l.find(": ok "), std::string::npos) << l;
	const std::string v = OneLine(log, "vehicle 1024:");
	EXPECT_NE(v.find(" tile=31,30 "), std::string::npos) << v;
	EXPECT_NE(v.find(" owner=0 "), std::string::npos) << v;
	EXPECT_NE(OneLine(log, "follow 1024"), "");
	EXPECT_NE(OneLine(log, "follow none"), "");
	EXPECT_EQ(Field(OneLine(log, "state vehicles"), "road"), 1);
	EXPECT_EQ(Field(OneLine(log, "state stations"), "depots"), 1);
}

TEST(RailWholeGame, ACorruptRailTileFailsItsLoad)
{
	GameLayout game;
	game.Write("corvane.cfg", std::string(MAP_64) + "[misc]\nsavegame_format = none\n");
	auto r = game.RunScenario("0 flatgame 5\n"
	                          "2 do LAY_RAIL_LINE 20,20 30,20 0\n"
	                          "3 save good\n"
	                          "4 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string good = game.Read("save/good.sav");
	/* In the uncompressed file the low bits of m3 follow the "M3LO" tag and its 4-byte header, one byte per tile. */
	size_t m3 = good.find("M3LO");
	ASSERT_NE(m3, std::string::npos);
	const size_t tile = 20 * 64 + 20;
	ASSERT_LT(m3 + 8 + tile, good.size());
	std::string bad = good;
	bad[m3 + 8 + tile] = 0x0F; // rail type 15
	game.Write("save/bad.sav", bad);

	r = game.RunScenario("0 script load.log\n"
	                     "0 flatgame 6\n"
	                     "2 load bad\n"
	                     "4 tile 20 20\n"
	                     "5 load good\n"
	                     "7 tile 20 20\n"
	                     "8 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_NE(r.out.find("Load game failed: a rail tile of an unknown rail type."), std::string::npos) << r.Describe();
	const std::string log = game.Read("load.log");
	std::vector<std::string> tiles = LogLinesStarting(log, "tile 20,20:");
	ASSERT_EQ(tiles.size(), 2u) << log; // the game went on after the refused file
	EXPECT_NE(tiles[1].find("type=railway"), std::string::npos) << tiles[1];
	EXPECT_EQ(Field(tiles[1], "m3"), 0);
}
