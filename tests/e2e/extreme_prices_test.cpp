/** @file extreme_prices_test.cpp A whole game under an extension file that raises every price as far as it goes: the
 * computer companies play on, and the player's building is refused for want of money, never paid for. */
#include "bsx/bsx_writer.h"
#include "economy/economy.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** Every base price multiplied by 2^247: each live price saturates at the top (the one refund at the bottom). */
std::string DearestPricesFile()
{
	using bsx::Action;
	bsx::ExtensionWriter w;
	w.Add(Action(0x08).U8(7).U32(0x50524943).Text("Dear").Text("Every price as high as it goes."));
	Action prices(0x00);
	prices.U8(0x08).U8(1).U8(NUM_PRICES).U8(0).U8(0x08);
	for (uint i = 0; i < NUM_PRICES; i++)
		prices.U8(255);
	w.Add(prices);
	return w.Finish();
}

} // namespace

TEST(ExtremePricesWholeGame, ComputersPlayOnAndThePlayersBuildingIsRefused)
{
	GameLayout game;
	game.Write("data/t/dear.bsx", DearestPricesFile());
	game.Write("corvane.cfg", "[newbsx]\nt/dear.bsx = 0\n");
	/* A 256 x 256 game with two computer companies at the fastest competitor speed; the player tries an area of
	 * trees, a clearing and a rail line, at the start and after half a year of inflation. */
	std::string script = "1 script out.log\n"
	                     "1 patch map_x 8\n"
	                     "1 patch map_y 8\n"
	                     "1 do CMD_SET_DIFFICULTY 0 7 4\n"
	                     "2 newgame 4747\n"
	                     "5 do CMD_MANAGE_COMPANY 0 1 0\n"
	                     "5 do CMD_MANAGE_COMPANY 0 1 0\n"
	                     "6 economy\n";
	for (uint f : {10u, 14000u}) {
		const std::string at = std::to_string(f);
		script += at + " company 0\n" + at + " do CMD_PLANT_TREE_AREA 25700 4294967295 33410\n" + at +
		          " do CMD_DEMOLISH_AREA 25700 33410\n" + at + " do CMD_LAY_RAIL_LINE 25700 25740 0\n" + at + " company 0\n";
	}
	for (uint f = 500; f < 14000; f += 500)
		script += std::to_string(f) + " ai 1\n" + std::to_string(f) + " ai 2\n";
	script += "14001 economy\n14002 end\n";

	RunResult r = game.RunScenario(script, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("out.log");

	std::vector<std::string> prices = LogLinesStarting(log, "economy price 2:");
	ASSERT_EQ(prices.size(), 2u) << log;
	for (const std::string &l : prices)
		EXPECT_EQ(LineField(l, "value"), "2147483647") << l;

	std::vector<std::string> tries;
	for (const char *cmd : {"do PLANT_TREE_AREA:", "do DEMOLISH_AREA:", "do LAY_RAIL_LINE:"})
		for (const std::string &l : LogLinesStarting(log, cmd))
			tries.push_back(l);
	ASSERT_EQ(tries.size(), 6u) << log;
	for (const std::string &l : tries)
		EXPECT_NE(l.find(": failed: Not enough cash"), std::string::npos) << l;

	/* The money before and after each round of tries is the same: nothing was paid, nothing earned. */
	std::vector<std::string> company = LogLinesStarting(log, "company 0:");
	ASSERT_EQ(company.size(), 4u) << log;
	EXPECT_EQ(LineField(company[0], "money"), LineField(company[1], "money"));
	EXPECT_EQ(LineField(company[2], "money"), LineField(company[3], "money"));
}
