/** @file console_files_test.cpp Whole-game runs through the console: new game, save, list, load, delete, refusals. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using corvane_test::GameLayout;

namespace {

std::vector<std::string> SplitLines(const std::string &text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) lines.push_back(line);
	return lines;
}

void PrepareLayout(const GameLayout &game)
{
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
}

} // namespace

TEST(ConsoleGame, NewGameSaveListLoadDelete)
{
	GameLayout game;
	PrepareLayout(game);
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
	EXPECT_EQ(SplitLines(game.Read("console.log")), (std::vector<std::string>{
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
	ASSERT_GE(lines.size(), 2u) << r.Describe();
	EXPECT_EQ(lines[lines.size() - 2], "Map sucessfully saved to " + game.Dir() + "/./save/after.sav") << r.Describe();
	EXPECT_TRUE(game.Exists("save/broken.sav")); // a failed load deletes nothing
}
