/** @file industry_directives_test.cpp The runner's industry directives in a whole game. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

TEST(IndustryDirectives, RecordsAndTheCountOfAGame)
{
	GameLayout game;
	auto r = game.RunScenario("0 script out.log\n1 flatgame 42\n3 industries\n4 industry 0\n5 industry 70000\n6 industry 1x\n8 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("out.log");
	bool count = false, none = false;
	for (const std::string &l : SplitLines(log)) {
		count |= l == "industries: 0";
		none |= l == "industry 0: none";
		/* Indices that are no number or past any pool print no record. */
		EXPECT_EQ(l.rfind("industry 70000:", 0), std::string::npos);
		EXPECT_EQ(l.rfind("industry 1x:", 0), std::string::npos);
	}
	EXPECT_TRUE(count) << log;
	EXPECT_TRUE(none) << log;
}
