/** @file old_game_test.cpp Whole-game run: a classic landscape keeps its heights through a save, and an old game of the base
 * game lists with its title, loads, saves as a current savegame and loads again. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

// Binary mode keeps the bytes of the savegame unchanged. A file that cannot be opened gives an
// empty string, which the test checks before it writes the fixture into the game's directory.
std::string ReadSource(const std::string &relative)
{
	std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/** Every line of the log that starts with the prefix. */
std::vector<std::string> LinesStarting(const std::vector<std::string> &lines, const std::string &prefix)
{
	std::vector<std::string> out;
	for (const std::string &l : lines) {
		if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
	}
	return out;
}

/** The tile line without its m-fields' varying parts: type and height. */
std::string TypeAndHeight(const std::string &line)
{
	// A line such as "tile 20,20: type=clear height=1 slope=0 ..." is cut to "tile 20,20:
	// type=clear height=1"; a line without a slope field comes back whole.
	size_t h = line.find(" slope=");
	return h == std::string::npos ? line : line.substr(0, h);
}

} // namespace

TEST(OldGame, ClassicLandscapeAndAnOldGameLoadAndSave)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	std::string fixture = ReadSource("tests/e2e/data/old_game.sv1");
	ASSERT_FALSE(fixture.empty());
	game.Write("save/old.sv1", fixture);
	// Each half asks the same question before its save and after its load, so the log holds the
	// answers in pairs: tile 20,20 at 6 and 12, the state at 30 and 40, tile 40,40 at 31 and 41.
	auto r = game.RunScenario("0 script land.log\n"
	                          "0 patch land_generator 0\n"
	                          "0 patch map_x 6\n"
	                          "0 patch map_y 6\n"
	                          "1 newgame 4242\n"
	                          "5 screenshot big\n"
	                          "6 tile 20 20\n"
	                          "7 save classic\n"
	                          "9 load classic\n"
	                          "12 tile 20 20\n"
	                          "20 ls\n"
	                          "21 load old.sv1\n"
	                          "30 state\n"
	                          "31 tile 40 40\n"
	                          "32 save converted\n"
	                          "34 load converted\n"
	                          "40 state\n"
	                          "41 tile 40 40\n"
	                          "42 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string text = game.Read("land.log");
	auto log = SplitLines(text);

	// Entry 0 is the new landscape and entry 1 the reloaded one; the other fields of the line are
	// left out of the comparison.
	auto tiles = LinesStarting(log, "tile 20,20:");
	ASSERT_EQ(tiles.size(), 2u) << text;
	EXPECT_EQ(TypeAndHeight(tiles[0]), TypeAndHeight(tiles[1])) << text;

	bool listed = false;
	for (const std::string &l : log)
		listed |= l.find(") Old company game") != std::string::npos;
	EXPECT_TRUE(listed) << text;

	auto dates = LinesStarting(log, "state date=");
	ASSERT_EQ(dates.size(), 2u) << text;
	// 21 characters are "state date=" (11) and the day (10), so the rest of the line does not
	// matter.
	for (const std::string &d : dates)
		EXPECT_EQ(d.substr(0, 21), "state date=1952-11-08") << text;
	auto money = LinesStarting(log, "state company=0 money=250000");
	EXPECT_EQ(money.size(), 2u) << text;

	auto track = LinesStarting(log, "tile 40,40:");
	ASSERT_EQ(track.size(), 2u) << text;
	EXPECT_NE(track[0].find("type=rail"), std::string::npos) << text;
	// Here the whole line must match, m-fields included, so the conversion may not alter anything
	// the tile directive prints.
	EXPECT_EQ(track[0], track[1]) << text;
	EXPECT_TRUE(game.Exists("save/converted.sav"));
}
