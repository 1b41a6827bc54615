/** @file ai_default_test.cpp Whole games with computer companies: they build routes and earn, and a saved game goes on as it would have. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace corvane_test;

namespace {

/** The start of a new 256 x 256 game with two computer companies at the fastest competitor speed. */
std::string NewGameWithComputers(const std::string &log)
{
	return "1 script " + log +
	       "\n"
	       "1 patch map_x 8\n"
	       "1 patch map_y 8\n"
	       "1 do CMD_SET_DIFFICULTY 0 7 4\n"
	       "2 newgame 4747\n"
	       "5 do CMD_MANAGE_COMPANY 0 1 0\n"
	       "5 do CMD_MANAGE_COMPANY 0 1 0\n";
}

} // namespace

TEST(AiDefaultWholeGame, TwoComputerCompaniesBuildRoutesThatEarnAndASavedGameGoesOnAsBefore)
{
	GameLayout game;
	std::string script = NewGameWithComputers("ai.log");
	for (uint f = 500; f < 54000; f += 500) script += std::to_string(f) + " ai 1\n" + std::to_string(f) + " ai 2\n";
	script += "54000 vehicles\n"
	          "54000 save ai2y\n"
	          "54001 ai 1\n"
	          "54001 ai 2\n"
	          "54002 end\n";
	RunResult r = game.RunScenario(script, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("ai.log");

	for (const char *c : {"1", "2"}) {
		std::set<std::string> states;
		for (const std::string &l : LogLinesStarting(log, std::string("ai ") + c + ": ")) states.insert(LineField(l, "state"));
		/* The cycle: scanning for track ends, idle stations, the review, the route choice, and building. */
		for (const char *s : {"22", "21", "2", "5"}) EXPECT_TRUE(states.count(s)) << "company " << c << " never in state " << s;
		bool building = false;
		for (const char *s : {"6", "7", "8", "10", "11", "12", "14", "15", "16"}) building |= states.count(s) != 0;
		EXPECT_TRUE(building) << "company " << c;
	}

	/* By then each owns vehicles that earned money. */
	std::map<std::string, uint> earning;
	for (const std::string &l : LogLinesStarting(log, "vehicle ")) {
		std::string owner = LineField(l, "owner");
		std::string profit = LineField(l, "profit");
		if (!profit.empty() && std::stol(profit) > 0) earning[owner]++;
	}
	EXPECT_GT(earning["1"], 0u);
	EXPECT_GT(earning["2"], 0u);

	/* The saved game, loaded, takes the same turn as the game that went on: the records came back whole. */
	std::vector<std::string> went_on = LogLinesStarting(log, "ai ");
	went_on.erase(went_on.begin(), went_on.end() - 2);
	RunResult l = game.RunScenario("1 script load.log\n2 load ai2y\n3 ai 1\n3 ai 2\n4 end\n", {}, {}, 300);
	ASSERT_TRUE(l.Succeeded()) << l.Describe();
	std::vector<std::string> loaded = LogLinesStarting(game.Read("load.log"), "ai ");
	ASSERT_EQ(loaded.size(), 2u) << game.Read("load.log");
	EXPECT_EQ(loaded, went_on);
}
