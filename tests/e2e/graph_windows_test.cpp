/** @file graph_windows_test.cpp Whole-game runs: the graphs, the league table and the sign list by their hotkeys and
 * menus, read back through the texts they draw. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** The "text" lines that follow the "texts" line starting with the prefix. */
std::vector<std::string> TextsAfter(const std::string &out, const std::string &prefix)
{
	std::vector<std::string> found;
	bool in = false;
	for (const std::string &l : SplitLines(out)) {
		if (l.compare(0, 6, "texts ") == 0)
			in = l.compare(0, prefix.size(), prefix) == 0;
		else if (in && l.compare(0, 5, "text ") == 0)
			found.push_back(l);
		else
			in = false;
	}
	return found;
}

bool HasText(const std::vector<std::string> &texts, const std::string &part)
{
	for (const std::string &t : texts)
		if (t.find(part) != std::string::npos) return true;
	return false;
}

} // namespace

/* A new game with a computer rival: F10 in January opens the empty profit graph (no quarters yet); the map menu's
 * sign list counts three signs; the graphs menu's last row opens the payment rates, the league menu's second the rating
 * detail; in July F11 lists two companies. */
TEST(GraphWindows, HotkeysAndMenusOpenTheStatisticsWindows)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("1 flatgame 1\n"
	                          "2 do MANAGE_COMPANY 0 1\n"
	                          "3 do PUT_UP_SIGN 10,10\n"
	                          "4 do PUT_UP_SIGN 20,10\n"
	                          "5 do PUT_UP_SIGN 30,12\n"
	                          "10 key F10\n"
	                          "11 texts 38 0\n"
	                          "20 drag 54 10 68 48\n"
	                          "30 texts 79 0\n"
	                          "40 drag 126 10 140 78\n"
	                          "50 texts 51 0\n"
	                          "60 drag 138 10 150 38\n"
	                          "70 texts 70 0\n"
	                          "13400 key F11\n"
	                          "13401 texts 49 0\n"
	                          "13402 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	const auto profit = TextsAfter(r.out, "texts 38 0: ");
	EXPECT_TRUE(HasText(profit, "\"Operating profit graph\"")) << r.out;
	EXPECT_TRUE(HasText(profit, "\"-£68\"")) << "the axis in the middle: " << r.out;
	EXPECT_FALSE(HasText(profit, "Jan")) << "no quarter yet: " << r.out;

	const auto signs = TextsAfter(r.out, "texts 79 0: ");
	EXPECT_TRUE(HasText(signs, "\"Signs (3)\"")) << r.out;
	int rows = 0;
	for (const std::string &t : signs)
		rows += t.find(": \"Sign\"") != std::string::npos;
	EXPECT_EQ(rows, 3) << r.out;

	const auto rates = TextsAfter(r.out, "texts 51 0: ");
	EXPECT_TRUE(HasText(rates, "\"Passengers\"")) << r.out;
	EXPECT_TRUE(HasText(rates, "\"Days in transit\"")) << r.out;

	/* The league menu's second row: the rating detail of the first company, its loan of 100000 a 60 % part. */
	const auto rating = TextsAfter(r.out, "texts 70 0: ");
	EXPECT_TRUE(HasText(rating, "\"Performance rating details\"")) << r.out;
	EXPECT_TRUE(HasText(rating, "\"£100,000/£250,000\"")) << r.out;
	EXPECT_TRUE(HasText(rating, "\"60%\"")) << r.out;

	const auto league = TextsAfter(r.out, "texts 49 0: ");
	EXPECT_TRUE(HasText(league, "\"1st")) << r.out;
	EXPECT_TRUE(HasText(league, "\"2nd")) << r.out;
	EXPECT_FALSE(HasText(league, "\"3rd")) << r.out;
}
