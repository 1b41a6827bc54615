/** @file terrain_test.cpp Whole-game runs: land reshaped, a lock, a canal with a ship depot, trees, headquarters and a sign; forests of a
 * new game; the editor's sea flooding. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

/** The first line of the log that starts with the prefix, or "". */
std::string LineStarting(const std::vector<std::string> &lines, const std::string &prefix)
{
	for (const std::string &l : lines) {
		// A line shorter than the prefix compares as unequal, so no length check is needed.
		if (l.compare(0, prefix.size(), prefix) == 0) return l;
	}
	// Field finds nothing in an empty line, so a missing log line shows up as a failed comparison
	// in the caller.
	return "";
}

/** The value of "key=" in a directive's line, or "". */
std::string Field(const std::string &line, const std::string &key)
{
	// The space in front keeps a key from matching the tail of a longer one.
	size_t p = line.find(" " + key + "=");
	if (p == std::string::npos) return "";
	// Skips the space, the key and the equals sign: for "m5" that is 4 characters, which leaves p
	// on the "0" of "0x12".
	p += key.size() + 2;
	size_t e = line.find(' ', p);
	return line.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

/** The one screenshot the run left in the layout, or "". */
std::string FindShot(const GameLayout &game)
{
	// The search goes through all subdirectories, so the test does not depend on where the
	// screenshot is put. The order of the walk is unspecified, which does not matter while a run
	// takes a single shot.
	for (const auto &entry : std::filesystem::recursive_directory_iterator(game.Dir())) {
		if (entry.path().extension() == ".bmp") return entry.path().string();
	}
	return "";
}

} // namespace

TEST(TerrainGame, LockCanalDepotTreesHeadquartersAndSign)
{
	GameLayout game;
	game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\n");
	// The order within frame 3 matters: the land at 46,20 is reshaped before the lock is built
	// beside it, the canal is dug before the depot takes two of its tiles, and the tiles are
	// queried after all the building. The screenshot has a frame of its own before the end.
	auto r = game.RunScenario("0 script terrain.log\n"
	                          "0 flatgame 777\n"
	                          "3 do RESHAPE_LAND 46,20 15 1\n"
	                          "3 do CONSTRUCT_LOCK 45,20 0 0\n"
	                          "3 do DIG_CANAL 30,40 34,40 0\n"
	                          "3 do CONSTRUCT_SHIP_DEPOT 31,40 0 0\n"
	                          "3 do PLANT_TREE_AREA 20,30 -1 23,33\n"
	                          "3 do CONSTRUCT_HEADQUARTERS 50,50 0 0\n"
	                          "3 do PUT_UP_SIGN 12,40 0 0\n"
	                          "3 tile 45 20\n"
	                          "3 tile 44 20\n"
	                          "3 tile 46 20\n"
	                          "3 tile 31 40\n"
	                          "3 tile 32 40\n"
	                          "3 tile 50 50\n"
	                          "3 tile 50 51\n"
	                          "3 tile 51 50\n"
	                          "3 tile 51 51\n"
	                          "3 tile 21 31\n"
	                          "3 state\n"
	                          "4 screenshot big\n"
	                          "5 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	auto log = SplitLines(game.Read("terrain.log"));

	for (const char *cmd : {"RESHAPE_LAND", "CONSTRUCT_LOCK", "DIG_CANAL", "CONSTRUCT_SHIP_DEPOT", "PLANT_TREE_AREA",
	                        "CONSTRUCT_HEADQUARTERS", "PUT_UP_SIGN"}) {
		// The log names a command without a prefix and puts a colon after it. If the command left
		// no line, the empty string has no ": ok" and the check fails under the command's name.
		std::string line = LineStarting(log, std::string("do ") + cmd + ":");
		EXPECT_NE(line.find(": ok"), std::string::npos) << cmd << ": " << line;
	}
	struct Expect {
		const char *tile;
		const char *type;
		const char *m5;
	};
	// The lock covers three tiles in a row, the depot two and the headquarters a 2 x 2 square. The
	// m5 values are compared as text, so the "0x" and the capital "A" must match the log.
	const Expect tiles[] = {
	    {"45,20", "water", "0x12"},     {"44,20", "water", "0x16"},     {"46,20", "water", "0x1A"},     {"31,40", "water", "0x80"},
	    {"32,40", "water", "0x81"},     {"50,50", "unmovable", "0x80"}, {"50,51", "unmovable", "0x81"}, {"51,50", "unmovable", "0x82"},
	    {"51,51", "unmovable", "0x83"}, {"21,31", "trees", nullptr},
	};
	for (const Expect &e : tiles) {
		std::string line = LineStarting(log, std::string("tile ") + e.tile + ":");
		EXPECT_EQ(Field(line, "type"), e.type) << line;
		// The tree tile has no m5 to compare, and a null pointer must not reach the string
		// comparison.
		if (e.m5 != nullptr) {
			EXPECT_EQ(Field(line, "m5"), e.m5) << line;
		}
	}
	// One state directive writes several lines; the object counts and the tile counts are told
	// apart by how they begin.
	std::string counts = LineStarting(log, "state stations=");
	EXPECT_EQ(Field(counts, "signs"), "1") << counts;
	EXPECT_EQ(Field(counts, "depots"), "1") << counts;
	std::string kinds = LineStarting(log, "state tiles");
	// The planted area from 20,30 to 23,33 includes both corners, so it has 4 x 4 = 16 tiles, and
	// the flat game adds no trees of its own. The 4 unmovable tiles are the headquarters alone, as
	// the sign takes up no tile.
	EXPECT_EQ(Field(kinds, "trees"), "16") << kinds;
	EXPECT_EQ(Field(kinds, "unmovable"), "4") << kinds;
	EXPECT_NE(FindShot(game), "");
}

TEST(TerrainGame, ANewGameHasForests)
{
	GameLayout game;
	game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\n");
	auto r = game.RunScenario("0 script terrain.log\n0 newgame 777\n3 state\n4 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string kinds = LineStarting(SplitLines(game.Read("terrain.log")), "state tiles");
	// Without the line Field would return "" and std::stoi would throw, so the test stops here
	// first.
	ASSERT_NE(kinds, "");
	EXPECT_GT(std::stoi(Field(kinds, "trees")), 100) << kinds;
}

TEST(TerrainGame, TheEditorsSeaFloodsItsFlatNeighbours)
{
	GameLayout game;
	/* The empty world at height 0 is all sea: it is made at height 1, and a 3 x 3 hollow is dug down to sea level. */
	game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\nse_flat_world_height = 1\n");
	// Nine commands, one for each tile from 24,24 to 26,26. They stand ahead of the canal command
	// of the same frame, so the middle tile is already low when it is dug.
	std::string hollow;
	for (int y = 24; y <= 26; y++) {
		for (int x = 24; x <= 26; x++)
			hollow += "1 do RESHAPE_LAND " + std::to_string(x) + "," + std::to_string(y) + " 15 0\n";
	}
	auto r = game.RunScenario("0 script editor.log\n" + hollow +
	                          "1 do DIG_CANAL 25,25 25,25 1\n"
	                          "1 tile 25 25\n"
	                          "1 tile 26 25\n"
	                          "601 tile 24 25\n"
	                          "601 tile 26 25\n"
	                          "601 tile 25 24\n"
	                          "601 tile 25 26\n"
	                          "602 end\n",
	                          {"-e"});
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	auto log = SplitLines(game.Read("editor.log"));
	std::string sea = LineStarting(log, "tile 25,25:");
	EXPECT_EQ(Field(sea, "type"), "water") << sea;
	EXPECT_EQ(Field(sea, "owner"), "17") << sea;
	/* Right after digging, the neighbour is still land; 600 ticks later the sea has taken every flat neighbour. */
	EXPECT_EQ(Field(LineStarting(log, "tile 26,25:"), "type"), "clear");
	int flooded = 0;
	for (const std::string &l : log) {
		// The middle tile is water from the start and is left out. Five other tile lines remain,
		// and the one from frame 1 is still clear, so the four neighbours queried at frame 601
		// make up the count.
		if (l.rfind("tile ", 0) == 0 && l.find("25,25:") == std::string::npos && Field(l, "type") == "water") flooded++;
	}
	EXPECT_EQ(flooded, 4);
}
