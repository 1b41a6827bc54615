/** @file train_route_test.cpp Whole-game run: a train sent to a depot keeps to the short route, and takes the detour once a piece is
 * lifted. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

std::string Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return "";
	at += name.size() + 2;
	return line.substr(at, line.find(' ', at) - at);
}

/** The tiles (x, y) of the train's samples, after a run with the extra script lines. */
std::vector<std::pair<int, int>> RunRoute(const std::string &extra, std::string *last)
{
	GameLayout game;
	game.Write("corvane.cfg", "[patches]\nmap_x = 8\nmap_y = 8\nstarting_year = 1990\n[difficulty]\nvehicle_breakdowns = 0\n");
	/* Row 20 from a depot at (20, 20) to a depot at (38, 20) facing it, and a 40-tile detour from (23, 20) down to row 36
	 * and back up at (32, 20). */
	std::string s = "0 script out.log\n1 flatgame 1717\n9 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n"
	                "10 do CMD_LAY_RAIL_LINE 5141 5154 0\n11 do CMD_LAY_RAIL_LINE 5155 5157 0\n"
	                "13 do CMD_CONSTRUCT_RAIL_DEPOT 5140 0 2\n14 do CMD_CONSTRUCT_RAIL_DEPOT 5158 0 0\n"
	                "15 do CMD_LAY_RAIL_PIECE 5143 0 5\n16 do CMD_LAY_RAIL_PIECE 5152 0 3\n"
	                "17 do CMD_LAY_RAIL_LINE 5399 8983 16\n18 do CMD_LAY_RAIL_PIECE 9239 0 4\n"
	                "19 do CMD_LAY_RAIL_LINE 9240 9247 0\n20 do CMD_LAY_RAIL_PIECE 9248 0 2\n21 do CMD_LAY_RAIL_LINE 5408 8992 16\n"
	                "30 do CMD_BUY_RAIL_VEH 5140 12 0\n32 do CMD_HALT_RESUME_TRAIN 0 1024 0\n" +
	                extra + "120 do CMD_HEAD_TRAIN_TO_DEPOT 0 1024 0\n";
	for (int f = 100; f <= 1500; f += 50)
		s += std::to_string(f) + " vehicle 1024\n";
	s += "1501 end\n";
	auto r = game.RunScenario(s);
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	std::vector<std::pair<int, int>> out;
	for (const std::string &l : SplitLines(game.Read("out.log"))) {
		if (l.rfind("do ", 0) == 0) {
			EXPECT_NE(l.find(": ok "), std::string::npos) << l;
		}
		if (l.rfind("vehicle 1024:", 0) != 0) continue;
		std::string t = Field(l, "tile");
		size_t comma = t.find(',');
		out.emplace_back(std::stoi(t.substr(0, comma)), std::stoi(t.substr(comma + 1)));
		*last = l;
	}
	return out;
}

} // namespace

TEST(TrainRouteWholeGame, TheShortRouteThenTheDetourToTheDepot)
{
	std::string last;
	auto straight = RunRoute("", &last);
	ASSERT_FALSE(straight.empty());
	for (auto p : straight)
		EXPECT_EQ(p.second, 20) << "keeps to row 20 at " << p.first;
	EXPECT_EQ(straight.back(), std::make_pair(38, 20));
	EXPECT_EQ(Field(last, "track"), "0x80");
	EXPECT_NE(std::stoul(Field(last, "status"), nullptr, 16) & 0x02, 0u) << "stopped in the depot";

	auto detour = RunRoute("25 do CMD_LIFT_RAIL_PIECE 5148 0 0\n", &last);
	ASSERT_FALSE(detour.empty());
	int deepest = 20;
	for (auto p : detour)
		deepest = std::max(deepest, p.second);
	EXPECT_GE(deepest, 35) << "took the detour";
	EXPECT_EQ(detour.back(), std::make_pair(38, 20));
	EXPECT_NE(std::stoul(Field(last, "status"), nullptr, 16) & 0x02, 0u) << "stopped in the depot ahead";
}
