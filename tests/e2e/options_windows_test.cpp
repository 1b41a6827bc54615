/** @file options_windows_test.cpp Whole-game runs: the settings windows by mouse and keys, and what the configuration keeps. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

std::vector<std::string> LinesStarting(const std::string &out, const std::string &prefix)
{
	std::vector<std::string> found;
	for (const std::string &l : SplitLines(out)) {
		if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
	}
	return found;
}

/* On the 640 x 480 screen the options window lies at (135, 120), the difficulty window at (135, 100), the advanced
 * settings at (135, 54) and the currency editor at (205, 180). */
const char *const FIRST_RUN = "1 flatgame 1\n"
                              "10 key F2\n"
                              "12 windows\n"
                              "20 click 298 201\n" // road side arrow
                              "22 click 250 214\n" // drive on the left
                              "28 options\n"
                              "30 click 298 243\n" // autosave arrow
                              "32 click 250 277\n" // every 3 months
                              "38 click 298 159\n" // currency arrow
                              "40 click 250 443\n" // custom...
                              "46 windows\n"
                              "48 click 305 202\n" // the rate's text
                              "49 key Backspace\n"
                              "50 key Backspace\n"
                              "51 type 99999\n"
                              "52 key Return\n"
                              "60 drag 30 10 100 38\n" // options menu: difficulty
                              "70 windows\n"
                              "72 click 155 149\n" // competitors, right arrow
                              "74 click 277 365\n" // save
                              "76 options\n"
                              "80 drag 30 10 100 48\n" // options menu: advanced settings
                              "90 windows\n"
                              "92 click 235 192\n" // window snap radius, its text
                              "93 key Backspace\n"
                              "94 key Backspace\n"
                              "95 type 1\n"
                              "96 key Return\n"
                              "97 patch window_snap_radius\n"
                              "98 click 143 192\n" // its left arrow
                              "100 patch window_snap_radius\n"
                              "110 end\n";

} // namespace

/* F2 and the options menu open the three settings windows, one at a time; the road side, autosave, the custom rate,
 * a difficulty value and a typed then stepped patch take effect; the configuration keeps them for the next run. */
TEST(OptionsWindows, SettingsByMouseAndKeysAndKeptInTheConfiguration)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario(FIRST_RUN);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	auto dialogs = LinesStarting(r.out, "window 3 class=65 ");
	ASSERT_EQ(dialogs.size(), 4u) << r.out;
	EXPECT_NE(dialogs[0].find("width=370 height=239 caption=\"Game Options\""), std::string::npos) << dialogs[0];
	EXPECT_EQ(dialogs[1], dialogs[0]);
	EXPECT_NE(dialogs[2].find("width=370 height=279 caption=\"Difficulty level\""), std::string::npos) << dialogs[2];
	EXPECT_NE(dialogs[3].find("width=370 height=371 caption=\"Advanced settings\""), std::string::npos) << dialogs[3];
	EXPECT_EQ(LinesStarting(r.out, "window 4 class=75 ").size(), 1u) << "the custom currency opened its editor\n" << r.out;
	EXPECT_TRUE(LinesStarting(r.out, "window 4 class=65 ").empty()) << "one settings dialog at a time\n" << r.out;

	const auto running = LinesStarting(r.out, "options running: ");
	ASSERT_EQ(running.size(), 2u) << r.out;
	EXPECT_NE(running[0].find(" road_side=0"), std::string::npos) << running[0];
	EXPECT_NE(running[1].find("level=3 diff=1,"), std::string::npos) << running[1];
	EXPECT_NE(running[1].find(" currency=27 "), std::string::npos) << running[1];
	EXPECT_NE(running[1].find(" autosave=2 "), std::string::npos) << running[1];
	EXPECT_NE(LinesStarting(r.out, "options newgame: ")[1].find(" autosave=2 "), std::string::npos) << "autosave goes into both sets";
	const auto snap = LinesStarting(r.out, "Current value for 'window_snap_radius' is: ");
	ASSERT_EQ(snap.size(), 2u) << r.out;
	EXPECT_NE(snap[0].find("'1'"), std::string::npos) << snap[0];
	EXPECT_NE(snap[1].find("'0'"), std::string::npos) << snap[1];

	const std::string cfg = game.Read("corvane.cfg");
	EXPECT_NE(cfg.find("\nautosave = quarterly\n"), std::string::npos);
	EXPECT_NE(cfg.find("\nwindow_snap_radius = 0\n"), std::string::npos);
	EXPECT_NE(cfg.find("[currency]\nrate = 5000\n"), std::string::npos) << cfg.substr(cfg.find("[currency]"));

	/* A second run starts from what the first one kept, and keeps it again. */
	auto again = game.RunScenario("1 flatgame 2\n5 options\n6 patch window_snap_radius\n10 end\n");
	ASSERT_TRUE(again.Succeeded()) << again.Describe();
	EXPECT_NE(LinesStarting(again.out, "options newgame: ").at(0).find(" autosave=2 "), std::string::npos) << again.out;
	EXPECT_NE(again.out.find("Current value for 'window_snap_radius' is: '0'"), std::string::npos) << again.out;
	EXPECT_NE(game.Read("corvane.cfg").find("[currency]\nrate = 5000\n"), std::string::npos);
}
