/** @file company_test.cpp Whole-game runs of the companies: a rating from what a company owns and its windows, a
 * player's company four quarters in debt and the end-of-game chart. */
#include "core/stdafx.h"
#include "e2e/company_script.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::SplitLines;
using namespace company_script;

namespace {

/** The script lines that spend a company's money down to less than one road piece, on free rows. */
std::string SpendDown(int frame, const std::string &as, int row)
{
	std::string s;
	int x = 1;
	for (int len : {32, 16, 8, 4, 2, 1}) {
		if (x + len > 62) {
			x = 1;
			row++;
		}
		s += std::to_string(frame) + " do " + as + "CMD_PAVE_ROAD_LINE " + std::to_string(TileOf(x + len - 1, row)) + " " +
		     std::to_string(TileOf(x, row)) + " 2\n";
		x += len + 1;
	}
	return s;
}

const char *const SETUP = "0 script out.log\n1 patch map_x 6\n1 patch map_y 6\n1 patch inflation 0\n1 patch starting_year 1950\n";

} // namespace

TEST(CompanyWholeGame, ARatingFromWhatTheCompanyOwnsAndItsWindows)
{
	GameLayout game;
	std::string s = SETUP;
	s += "2 flatgame 4040\n";
	s += "10 do CMD_CHEAT_ADD_MONEY 0 -10000000\n10 do CMD_REPAY_LOAN 0 0 1\n";
	s += BusLine(10, "", 20, 59, true);
	s += "100 key F10\n110 key F9\n111 key F8\n112 windows\n";
	s += "6700 echo april\n6700 company 0\n6800 end\n";
	auto r = game.RunScenario(s, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> lines = SplitLines(game.Read("out.log"));

	EXPECT_NE(r.out.find(" class=38 number=0 "), std::string::npos) << "F10 opened the profit graph";
	EXPECT_NE(r.out.find(" class=29 number=0 "), std::string::npos) << "F9 opened the company window";
	EXPECT_NE(r.out.find(" class=30 number=0 "), std::string::npos) << "F8 opened the finances";

	/* Rated on 1 April: 59 buses 49, two station parts 2, 9.7 million 48, no loan 50. */
	const size_t april = FindLine(lines, "april");
	const size_t history = FindLine(lines, "company 0 history 0:", april);
	ASSERT_LT(history, lines.size());
	EXPECT_EQ(LineField(lines[history], "score"), "149");
	const std::string rating = lines[FindLine(lines, "company 0 rating:", april)];
	EXPECT_EQ(LineField(rating, "vehicles"), "59");
	EXPECT_EQ(LineField(rating, "stations"), "2");
	const std::string c = CompanyLine(lines, april, 0);
	/* The value: two station parts of 25 station values, the buses at one and a half times theirs, the money. */
	EXPECT_GT(std::stoll(LineField(c, "value")), std::stoll(LineField(c, "money")) + 5000);
}

TEST(CompanyWholeGame, APlayerInDebtIsBankruptAndTheGameEndsWithTheChart)
{
	GameLayout game;
	std::string s = SETUP;
	s += "1 patch ending_year 1951\n2 flatgame 4040\n";
	s += BusLine(10, "", 20, 20, true);
	for (int r = 1; r < 19; r++)
		s += "12 do CMD_PAVE_ROAD_LINE " + std::to_string(TileOf(45, r)) + " " + std::to_string(TileOf(1, r)) + " 2\n";
	s += SpendDown(13, "", 60);
	s += "27050 company 0\n27050 news\n27051 windows\n27060 click 300 300\n27061 windows\n27070 click 300 300\n27071 windows\n27080 end\n";
	auto r = game.RunScenario(s, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> lines = SplitLines(game.Read("out.log"));

	const std::string c = CompanyLine(lines, 0, 0);
	EXPECT_EQ(LineField(c, "quarters_in_debt"), "4");
	EXPECT_EQ(LineField(c, "offered"), "0xFF");
	EXPECT_EQ(LineField(c, "timeout"), "1110");
	EXPECT_LT(FindLine(lines, "news 0: string=0x0030"), lines.size()) << "bankrupt news";

	/* The chart, then the high scores, then the toolbar back. */
	const std::vector<std::string> out = SplitLines(r.out);
	size_t w1 = FindLine(out, "windows:");
	size_t w2 = FindLine(out, "windows:", w1 + 1);
	size_t w3 = FindLine(out, "windows:", w2 + 1);
	ASSERT_LT(w3, out.size());
	auto has = [&](size_t from, size_t to, const std::string &cls) {
		for (size_t i = from; i < to && i < out.size(); i++)
			if (out[i].find(" class=" + cls + " ") != std::string::npos) return true;
		return false;
	};
	EXPECT_TRUE(has(w1, w2, "78"));
	EXPECT_TRUE(has(w2, w3, "77"));
	EXPECT_FALSE(has(w2, w3, "78"));
	EXPECT_TRUE(has(w3, out.size(), "1")) << "the toolbar is back";
	EXPECT_FALSE(has(w3, out.size(), "77"));
}
