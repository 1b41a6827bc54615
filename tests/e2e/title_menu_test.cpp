/** @file title_menu_test.cpp Whole-game runs of the title screen's menu: the climate of the next game and quitting. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>

using corvane_test::GameLayout;

namespace {

/* The menu is centred on the 640 x 480 screen: its corner is at (152, 142). */
const char *const SUB_ARCTIC = "272 242";
const char *const NEW_GAME = "202 169";
const char *const QUIT = "312 322";
/* The new-game window (338 x 268, centred) and its Generate button. */
const char *const GENERATE = "431 346";

} // namespace

/* The sub-arctic button, New game and Generate start a sub-arctic game. */
TEST(TitleMenuGame, ChosenClimateStartsTheNextGame)
{
	GameLayout game;
	game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\n");
	const std::string script = std::string("0 script title.log\n3 click ") + SUB_ARCTIC + "\n" + "4 click " + NEW_GAME + "\n" + "6 click " +
	                           GENERATE +
	                           "\n"
	                           "200 state\n"
	                           "201 engines\n"
	                           "202 end\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("title.log");
	EXPECT_NE(log.find("mode=game"), std::string::npos) << log;
	EXPECT_NE(log.find("engines today="), std::string::npos) << log;
	EXPECT_NE(log.find(" climate=1"), std::string::npos) << log;
}

/* The quit button ends the run on the title screen, and the configuration keeps the chosen climate. */
TEST(TitleMenuGame, QuitKeepsTheClimateInTheConfiguration)
{
	GameLayout game;
	const std::string script = std::string("3 click ") + SUB_ARCTIC + "\n" + "5 click " + QUIT + "\n" + "400 state\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_EQ(r.out.find("mode="), std::string::npos) << "the run ended before frame 400: " << r.out;
	EXPECT_NE(game.Read("corvane.cfg").find("landscape = hilly\n"), std::string::npos) << game.Read("corvane.cfg");
}
