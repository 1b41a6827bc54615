/** @file console_files_test.cpp Whole-game runs through the console: new game, save, list, load, delete, refusals. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

// Writes the empty file only where none exists, so one already in the layout is kept. Each test
// calls it before its first run.
void PrepareLayout(const GameLayout &game)
{
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
}

} // namespace

TEST(ConsoleGame, NewGameSaveListLoadDelete)
{
	GameLayout game;
	PrepareLayout(game);
	// Both saves on frame 10 run back to back, which is what makes the second one collide; the
	// later steps wait ten frames so that writing has ended. The second rm has nothing left to
	// delete and gives the "No such file" line.
	auto r = game.RunScenario(
		"0 script console.log\n"
		"0 newgame 4242\n"
		"10 getseed\n"
		"10 save first\n"
		"10 save refused\n" // the first save is still being written
		"20 ls\n"
		"20 load first\n"
		"30 getseed\n"
		"30 save second\n"
		"40 rm first\n"
		"40 rm first\n"
		"40 ls\n"
		"41 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	std::string save_dir = game.Dir() + "/./save/";
	// The whole log is compared, so one extra, missing or reordered line fails the test. The load
	// and the successful rm add no line of their own.
	EXPECT_EQ(SplitLines(game.Read("console.log")), (std::vector<std::string>{
		"genworld: mode=0 size=256x256 seed=4242 threaded=1 aborted=0",
		"Generation Seed: 4242",
		"Saving map...",
		"Map sucessfully saved to " + save_dir + "first.sav",
		"Saving map...",
		"SaveMap failed",
		"0) .. (Parent directory)",
		"1) autosave/ (Directory)",
		"2) first",
		"Generation Seed: 4242", // the loaded game carries its seed
		"Saving map...",
		"Map sucessfully saved to " + save_dir + "second.sav",
		"first: No such file or directory.",
		"0) .. (Parent directory)",
		"1) autosave/ (Directory)",
		"2) second",
		"file output complete",
	})) << r.Describe();
	EXPECT_FALSE(game.Exists("save/refused.sav"));
	EXPECT_FALSE(game.Exists("save/first.sav"));
	EXPECT_TRUE(game.Exists("save/second.sav"));
}

TEST(ConsoleGame, CorruptSavegameLoadLeavesARunningGame)
{
	GameLayout game;
	PrepareLayout(game);
	// The length is given because the text holds NUL bytes, at the first of which a plain literal
	// would end: 4 letters, 4 bytes and 30 characters of garbage make 38.
	game.Write("save/broken.sav", std::string("CRVZ\x00\x29\x00\x00garbage that is no zlib stream", 38));
	game.Write("save/empty.sav", "");
	auto r = game.RunScenario(
		"0 script console.log\n"
		"0 newgame 7\n"
		"5 load broken\n"
		"10 load empty\n"
		"15 save after\n"
		"16 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::vector<std::string> lines = SplitLines(game.Read("console.log"));
	// Without two lines the unsigned size() - 2 below would wrap round.
	ASSERT_GE(lines.size(), 2u) << r.Describe();
	// The last line is the log's closing message, so the result of the save stands just before it.
	// A save that works shows that a game still runs after both failed loads.
	EXPECT_EQ(lines[lines.size() - 2], "Map sucessfully saved to " + game.Dir() + "/./save/after.sav") << r.Describe();
	EXPECT_TRUE(game.Exists("save/broken.sav")); // a failed load deletes nothing
}

TEST(ConsoleGame, LoadBringsBackTheSavedWorld)
{
	GameLayout game;
	PrepareLayout(game);
	/* The map size tells the worlds apart: 256 x 256 is saved, a 64 x 64 game runs in between. */
	auto r = game.RunScenario(
		"0 script console.log\n"
		"0 patch map_x 8\n"
		"0 patch map_y 8\n"
		"0 newgame 11\n"
		"5 save big\n"
		"10 patch map_x 6\n"
		"10 patch map_y 6\n"
		"10 newgame 12\n"
		"15 echo small\n"
		"15 scrollto 4095\n"
		"15 scrollto 4096\n"
		"15 getseed\n"
		"15 load big\n"
		"20 echo loaded\n"
		"20 scrollto 65535\n"
		"20 scrollto 65536\n"
		"20 getseed\n"
		"21 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::vector<std::string> lines = SplitLines(game.Read("console.log"));
	// Returns what follows the first line equal to the marker, or nothing if it is missing, so the
	// size checks fail before an index runs past the end.
	auto from = [&](const char *marker) {
		auto it = std::find(lines.begin(), lines.end(), marker);
		return it == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, lines.end());
	};
	std::vector<std::string> small = from("small"), loaded = from("loaded");
	ASSERT_GE(small.size(), 2u) << r.Describe();
	EXPECT_EQ(small[0], "Tile does not exist") << r.Describe(); // only 4096 is off the small map
	EXPECT_EQ(small[1], "Generation Seed: 12");
	// The patches still say 64 x 64 here, so the size must come from the savegame. Had the load
	// failed, tile 65535 would be refused too and the second line would not be the seed.
	ASSERT_GE(loaded.size(), 2u) << r.Describe();
	EXPECT_EQ(loaded[0], "Tile does not exist"); // only 65536 is off the loaded big map
	EXPECT_EQ(loaded[1], "Generation Seed: 11");
}
