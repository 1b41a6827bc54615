/** @file company_sale_test.cpp Whole-game runs of computer companies in debt, sold and wound up, and of buying a rival
 * company share by share once it is six years old. */
#include "core/stdafx.h"
#include "e2e/company_script.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::SplitLines;
using namespace company_script;

namespace {

/**
 * Takes a company's cash away to nothing: each amount from 2^30 down to 1 is paid when the company can pay it. Its loan's
 * interest then puts it in debt at the first month's end.
 */
std::string SpendAll(int frame, int company)
{
	std::string s;
	for (int k = 30; k >= 0; k--)
		s += std::to_string(frame) + " do company " + std::to_string(company) + " CMD_CHEAT_ADD_MONEY 0 " + std::to_string(1L << k) + "\n";
	return s;
}

/* Computer companies are started by command and take no turns of their own: what they own is what the script built. */
const char *const SETUP = "0 script out.log\n1 patch map_x 6\n1 patch map_y 6\n1 patch inflation 0\n1 patch starting_year 1950\n"
                          "2 flatgame 4040\n3 ai_turns hold\n4 do CMD_MANAGE_COMPANY 0 1\n";

} // namespace

TEST(CompanySaleWholeGame, AComputerCompanyInDebtIsSoldInOctoberAndAnotherIsWoundUp)
{
	GameLayout game;
	std::string s = SETUP;
	s += "4 do CMD_MANAGE_COMPANY 0 1\n";
	s += "9 do CMD_CHEAT_ADD_MONEY 0 -5000000\n9 do company 1 CMD_CHEAT_ADD_MONEY 0 -1000000\n"
	     "9 do company 2 CMD_CHEAT_ADD_MONEY 0 -1000000\n";
	/* The player's five buses, company 1's forty and company 2's twenty-one, each company with its two stops. */
	s += BusLine(10, "", 10, 5);
	s += BusLine(10, "company 1 ", 20, 40);
	s += BusLine(10, "company 2 ", 30, 21);
	s += SpendAll(13, 1) + SpendAll(13, 2);
	s += "14 echo spent\n14 company 1\n14 company 2\n";
	s += "6700 echo april\n6700 company 1\n6700 company 2\n";
	s += "13400 echo july\n13400 company 1\n13400 company 2\n13400 news\n";
	s += "20300 echo october\n20300 company 1\n20300 company 2\n20300 company 0\n20300 do CMD_TAKE_OVER_COMPANY 0 1\n";
	s += "20301 echo bought\n20301 company 0\n20301 company 1\n20301 vehicles\n20301 news\n20301 station 2\n20301 station 3\n";
	s += "27050 echo january\n27050 company 2\n27050 vehicles\n27050 news\n27050 station 4\n27050 station 5\n";
	s += "27050 tile 20 31\n27050 tile 10 30\n27051 end\n";
	auto r = game.RunScenario(s, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> lines = SplitLines(game.Read("out.log"));
	const size_t spent = FindLine(lines, "spent"), april = FindLine(lines, "april"), july = FindLine(lines, "july");
	const size_t october = FindLine(lines, "october"), bought = FindLine(lines, "bought"), january = FindLine(lines, "january");
	ASSERT_LT(january, lines.size());
	for (int c : {1, 2})
		ASSERT_EQ(LineField(CompanyLine(lines, spent, c), "money"), "0") << "company " << c << " spent its cash, kept its loan";

	/* Each quarter in debt counts; the trouble news comes at the second. */
	for (int c : {1, 2}) {
		SCOPED_TRACE(testing::Message() << "company " << c);
		EXPECT_EQ(LineField(CompanyLine(lines, april, c), "quarters_in_debt"), "1");
		EXPECT_EQ(LineField(CompanyLine(lines, july, c), "quarters_in_debt"), "2");
		const std::string trouble = "string=0x001" + std::to_string(c) + " ";
		bool news = false;
		for (size_t i = july; i < october; i++)
			news |= lines[i].rfind("news ", 0) == 0 && lines[i].find(trouble) != std::string::npos;
		EXPECT_TRUE(news) << "in-trouble news";
	}

	/* For sale on 1 October at its value then, offered by its own bit. */
	const std::string one = CompanyLine(lines, october, 1);
	EXPECT_EQ(LineField(one, "quarters_in_debt"), "3");
	EXPECT_EQ(LineField(one, "offered"), "0x02");
	EXPECT_EQ(LineField(CompanyLine(lines, october, 2), "offered"), "0x04");
	const std::string price = LineField(one, "sale_value");
	EXPECT_EQ(price, LineField(lines[FindLine(lines, "company 1 history 0:", october)], "value"));
	const long long money_before = std::stoll(LineField(CompanyLine(lines, october, 0), "money"));

	/* The player buys it at that price: its buses (numbered on from the player's own) and stations pass over. */
	const std::string take = lines[FindLine(lines, "do TAKE_OVER_COMPANY:", october)];
	EXPECT_EQ(take.rfind("do TAKE_OVER_COMPANY: ok " + price + " ", 0), 0u) << take;
	EXPECT_EQ(std::stoll(LineField(CompanyLine(lines, bought, 0), "money")), money_before - std::stoll(price));
	EXPECT_EQ(CompanyLine(lines, bought, 1), "company 1: none");
	EXPECT_EQ(LineField(lines[FindLine(lines, "company 0 rating:", bought)], "vehicles"), "45");
	std::vector<int> units;
	size_t i = FindLine(lines, "vehicles ", bought) + 1;
	for (; i < lines.size() && lines[i].rfind("vehicle ", 0) == 0; i++) {
		EXPECT_NE(LineField(lines[i], "owner"), "1") << lines[i];
		if (LineField(lines[i], "owner") == "0") units.push_back(std::stoi(LineField(lines[i], "unit")));
	}
	std::sort(units.begin(), units.end());
	ASSERT_EQ(units.size(), 45u);
	for (int u = 0; u < 45; u++)
		EXPECT_EQ(units[u], u + 1) << "every bus keeps a number of its own";
	EXPECT_LT(FindLine(lines, "news 0: string=0x0020 ", bought), january) << "the merger news";
	for (size_t st = FindLine(lines, "station 2:", bought); st <= FindLine(lines, "station 3:", bought); st++)
		EXPECT_EQ(LineField(lines[st], "owner"), "0") << lines[st];

	/* The other is wound up on 1 January: buses, stops and depot gone, the company with them. */
	EXPECT_EQ(CompanyLine(lines, january, 2), "company 2: none");
	EXPECT_LT(FindLine(lines, "news 0: string=0x0032 ", january), lines.size()) << "the bankrupt news";
	size_t vehicles = 0;
	for (i = FindLine(lines, "vehicles ", january) + 1; i < lines.size() && lines[i].rfind("vehicle ", 0) == 0; i++) {
		vehicles++;
		EXPECT_EQ(LineField(lines[i], "owner"), "0") << lines[i];
	}
	EXPECT_EQ(vehicles, 45u);
	for (const char *st : {"station 4:", "station 5:"})
		EXPECT_EQ(LineField(lines[FindLine(lines, st, january)], "stops"), "0/0");
	for (const char *t : {"tile 20,31:", "tile 10,30:"})
		EXPECT_EQ(LineField(lines[FindLine(lines, t, january)], "type"), "clear") << t << " (its depot, a stop)";
}

TEST(CompanySaleWholeGame, SharesSixYearsOnCostAQuarterOfTheValueAndTheFourthTakesOverWithTheLoan)
{
	GameLayout game;
	std::string s = SETUP;
	s += "1 patch allow_shares 1\n";
	/* Company 1 has cash enough to stay out of debt for six years, and the largest loan. */
	s += "9 do CMD_CHEAT_ADD_MONEY 0 -50000000\n9 do company 1 CMD_CHEAT_ADD_MONEY 0 -2000000\n9 do company 1 CMD_BORROW_MONEY 0 0 1\n";
	s += BusLine(10, "company 1 ", 20, 10);
	/* Summer 1955: five years old. February 1956: six. */
	s += "148600 echo y1955\n148600 do CMD_ACQUIRE_SHARE 0 1\n148600 company 1\n";
	s += "164500 echo y1956\n";
	for (int i = 0; i < 4; i++)
		s += "164500 company 0\n164500 company 1\n164500 do CMD_ACQUIRE_SHARE 0 1\n";
	s += "164500 company 0\n164500 company 1\n164502 end\n";
	auto r = game.RunScenario(s, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> lines = SplitLines(game.Read("out.log"));
	const size_t y1955 = FindLine(lines, "y1955"), y1956 = FindLine(lines, "y1956");
	ASSERT_LT(y1956, lines.size());

	EXPECT_EQ(lines[y1955 + 1], "do ACQUIRE_SHARE: failed: Shares can't be bought until the company is 6 years old");
	EXPECT_EQ(LineField(CompanyLine(lines, y1955, 1), "shares"), "255,255,255,255");
	EXPECT_EQ(LineField(CompanyLine(lines, y1955, 1), "quarters_in_debt"), "0") << "it stayed solvent";

	/* Each share costs a quarter of the value the company has when it is bought. */
	const char *const held[4] = {"0,255,255,255", "0,0,255,255", "0,0,0,255", ""};
	size_t at = y1956;
	long long loan0 = 0, loan1 = 0, cash1 = 0;
	for (int n = 0; n < 4; n++) {
		SCOPED_TRACE(testing::Message() << "share " << n + 1);
		const std::string before1 = CompanyLine(lines, at, 1);
		ASSERT_NE(before1, "company 1: none");
		loan0 = std::stoll(LineField(CompanyLine(lines, at, 0), "loan"));
		loan1 = std::stoll(LineField(before1, "loan"));
		cash1 = std::stoll(LineField(before1, "money"));
		const long long money0 = std::stoll(LineField(CompanyLine(lines, at, 0), "money"));
		const long long quarter = std::stoll(LineField(before1, "value")) / 4;
		at = FindLine(lines, "do ACQUIRE_SHARE:", at) + 1;
		ASSERT_LE(at, lines.size());
		const std::string &buy = lines[at - 1];
		EXPECT_EQ(buy.rfind("do ACQUIRE_SHARE: ok " + std::to_string(quarter) + " ", 0), 0u) << buy;
		if (n < 3) {
			EXPECT_EQ(std::stoll(LineField(buy, "money")), money0 - quarter);
			EXPECT_EQ(LineField(CompanyLine(lines, at, 1), "shares"), held[n]);
		} else {
			/* The fourth takes the company over: the holder (the buyer) is paid out what is left of its cash. */
			EXPECT_EQ(std::stoll(LineField(buy, "money")), money0 - quarter + cash1 / 4 * 4);
		}
	}
	EXPECT_EQ(CompanyLine(lines, at, 1), "company 1: none");
	const std::string buyer = CompanyLine(lines, at, 0);
	EXPECT_EQ(std::stoll(LineField(buyer, "loan")), loan0 + loan1) << "its loan came with it";
	EXPECT_EQ(LineField(lines[FindLine(lines, "company 0 rating:", at)], "vehicles"), "10");
	EXPECT_EQ(LineField(lines[FindLine(lines, "company 0 rating:", at)], "stations"), "2");
}
