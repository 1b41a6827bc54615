/** @file autosave_test.cpp Whole-game run: the monthly autosave is written into the autosave directory. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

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
