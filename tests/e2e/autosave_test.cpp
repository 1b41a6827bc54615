/** @file autosave_test.cpp Whole-game run: the monthly autosave is written into the autosave directory. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

using corvane_test::GameLayout;

TEST(Autosave, MonthlyAutosavesRotateThroughTheirSlots)
{
	GameLayout game;
	game.Write("corvane.cfg", "[gameopt]\nautosave = monthly\n[patches]\nmax_num_autosaves = 2\n");
	/* A new game starts on the first of a month; three month changes need under 100 days of 74 ticks. */
	auto r = game.RunScenario("0 newgame 7\n7400 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	EXPECT_TRUE(game.Exists("save/autosave/autosave0.sav"));
	EXPECT_TRUE(game.Exists("save/autosave/autosave1.sav"));
	EXPECT_FALSE(game.Exists("save/autosave/autosave2.sav")) << "two slots, reused in turn";
}

namespace {

/** Every file below a directory of the layout with its bytes, in name order. */
std::map<std::string, std::string> ReadFiles(const GameLayout &game, const std::string &dir)
{
	std::map<std::string, std::string> files;
	std::error_code ec;
	for (const auto &entry : std::filesystem::directory_iterator(game.File(dir), ec)) {
		std::string name = entry.path().filename().string();
		files[name] = game.Read(dir + "/" + name);
	}
	return files;
}

} // namespace

/* A save is finished before the next frame runs, so saves and autosaves land on the same ticks every time. */
TEST(Autosave, TheSameScriptTwiceGivesByteIdenticalSaves)
{
	std::map<std::string, std::string> saves[2], autosaves[2];
	for (int run = 0; run < 2; run++) {
		/* The second run starts in another second, so that nothing seeded from the clock can agree by chance. */
		if (run == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
		GameLayout game;
		game.Write("corvane.cfg", "[gameopt]\nautosave = monthly\n[patches]\nkeep_all_autosave = true\n");
		auto r = game.RunScenario("1 newgame 99\n7000 save twice\n7001 end\n");
		ASSERT_TRUE(r.Succeeded()) << r.Describe();
		saves[run] = ReadFiles(game, "save");
		autosaves[run] = ReadFiles(game, "save/autosave");
	}

	ASSERT_EQ(saves[0].count("twice.sav"), 1u);
	EXPECT_GT(saves[0]["twice.sav"].size(), 64u);
	EXPECT_TRUE(saves[0]["twice.sav"] == saves[1]["twice.sav"]) << "the two runs' saves differ";

	/* Named by company and date: the same names mean the same dates, the same bytes the same games. */
	std::vector<std::string> names[2];
	for (int run = 0; run < 2; run++) {
		for (const auto &[name, bytes] : autosaves[run])
			names[run].push_back(name);
	}
	EXPECT_EQ(names[0], names[1]);
	EXPECT_EQ(names[0], (std::vector<std::string>{"Unnamed company, 1950-02-01.sav", "Unnamed company, 1950-03-01.sav",
	                                              "Unnamed company, 1950-04-01.sav"}))
	    << "one autosave for each month passed";
	for (const auto &[name, bytes] : autosaves[0])
		EXPECT_TRUE(bytes == autosaves[1][name]) << name << " differs between the runs";
}

/* Nothing of the runner's start depends on the clock: a world without a seed and a game played on after a load come out
 * the same in every run. */
TEST(Autosave, UnseededWorldsAndLoadedGamesPlayTheSameEveryRun)
{
	std::map<std::string, std::string> saves[2];
	for (int run = 0; run < 2; run++) {
		if (run == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1100));
		GameLayout game;
		auto r = game.RunScenario("1 newgame\n200 save first\n201 load first\n900 save later\n901 end\n");
		ASSERT_TRUE(r.Succeeded()) << r.Describe();
		saves[run] = ReadFiles(game, "save");
	}
	ASSERT_EQ(saves[0].count("later.sav"), 1u);
	EXPECT_TRUE(saves[0]["first.sav"] == saves[1]["first.sav"]) << "an unseeded world differs between the runs";
	EXPECT_TRUE(saves[0]["later.sav"] == saves[1]["later.sav"]) << "the game after a load differs between the runs";
}

/* A start clears what saves cut short by a crash left in the save directories; the good saves stay. */
TEST(Autosave, TheStartRemovesTheLitterOfUnfinishedSaves)
{
	GameLayout game;
	game.Write("save/kept.sav", "good");
	game.Write("save/kept.sav.Xy12Ab", "half");
	game.Write("save/autosave/autosave0.sav.q1w2e3", "half");
	game.Write("save/readme.txt", "mine");
	auto r = game.RunScenario("1 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_EQ(game.Read("save/kept.sav"), "good");
	EXPECT_EQ(game.Read("save/readme.txt"), "mine");
	EXPECT_FALSE(game.Exists("save/kept.sav.Xy12Ab"));
	EXPECT_FALSE(game.Exists("save/autosave/autosave0.sav.q1w2e3"));
}
