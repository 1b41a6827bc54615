/** @file game_interface_test.cpp Whole-game runs of the interface: toolbar, status bar, menus and the title screen. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using corvane_test::Bmp;
using corvane_test::GameLayout;
using corvane_test::ReadBmp;

namespace {

/** Pixels that differ between two pictures of one size in a rectangle, right and bottom exclusive. */
int Differing(const Bmp &a, const Bmp &b, int l, int t, int r, int bt)
{
	int n = 0;
	for (int y = t; y < bt; y++)
		for (int x = l; x < r; x++)
			n += a.At(x, y) != b.At(x, y);
	return n;
}

/** Pixels of one palette index in a rectangle. */
int CountColour(const Bmp &b, uint8_t c, int l, int t, int r, int bt)
{
	int n = 0;
	for (int y = t; y < bt; y++)
		for (int x = l; x < r; x++)
			n += b.At(x, y) == c;
	return n;
}

/** The "window" lines of the n-th "windows" directive (0-based). */
std::vector<std::string> WindowList(const std::string &out, int n)
{
	std::vector<std::string> found;
	int seen = -1;
	for (const std::string &l : corvane_test::SplitLines(out)) {
		if (l.compare(0, 9, "windows: ") == 0) {
			seen++;
			continue;
		}
		if (seen == n && l.compare(0, 7, "window ") == 0) found.push_back(l);
	}
	return found;
}

bool HasWindow(const std::vector<std::string> &list, const std::string &part)
{
	for (const std::string &l : list) {
		if (l.find(part) != std::string::npos) return true;
	}
	return false;
}

/** Keeps the pictures of a run for a look when CORVANE_KEEP_SHOTS names a directory. */
void KeepShots(const GameLayout &game, const std::vector<std::string> &names)
{
	const char *dir = std::getenv("CORVANE_KEEP_SHOTS");
	if (dir == nullptr) return;
	for (const std::string &n : names) {
		const std::string bytes = game.Read(n);
		if (FILE *f = std::fopen((std::string(dir) + "/" + n).c_str(), "wb"); f != nullptr) {
			std::fwrite(bytes.data(), 1, bytes.size(), f);
			std::fclose(f);
		}
	}
}

} // namespace

/* A game looks like one: the toolbar centred at the top, the status bar at the bottom, the pause button stops the date,
 * the help menu follows the mouse and its third row opens the console, F1 unpauses. */
TEST(GameInterface, ToolbarStatusBarAndMenus)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	game.Write("corvane.cfg", "[patches]\ntoolbar_pos = 1\n");
	auto r = game.RunScenario("1 newgame 13\n"
	                          "20 windows\n"
	                          "21 shot game.bmp\n"
	                          "22 click 166 10\n"
	                          "24 shot paused.bmp\n"
	                          "30 drag 475 10 475 47\n"
	                          "31 shot menu.bmp\n"
	                          "34 windows\n"
	                          "41 windows\n"
	                          "41 shot console.bmp\n"
	                          "42 key console\n"
	                          "43 key F1\n"
	                          "200 shot later.bmp\n"
	                          "201 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	KeepShots(game, {"game.bmp", "paused.bmp", "menu.bmp", "console.bmp", "later.bmp"});

	const auto first = WindowList(r.out, 0);
	EXPECT_TRUE(HasWindow(first, "class=0 number=0 left=0 top=0 width=640 height=480")) << r.out;
	EXPECT_TRUE(HasWindow(first, "class=1 number=0 left=160 top=0 width=320 height=21")) << r.out;
	EXPECT_TRUE(HasWindow(first, "class=2 number=0 left=0 top=468 width=640 height=12")) << r.out;
	/* Held on the help button and dragged down, the menu is open below the toolbar. */
	EXPECT_TRUE(HasWindow(WindowList(r.out, 1), "class=36 number=0 left=339 top=22")) << r.out;
	const auto after = WindowList(r.out, 2);
	EXPECT_FALSE(HasWindow(after, "class=36 ")) << r.out;
	EXPECT_TRUE(HasWindow(after, "class=71 ")) << r.out;

	Bmp shot, paused, menu, later;
	ASSERT_TRUE(ReadBmp(game.Read("game.bmp"), &shot));
	ASSERT_TRUE(ReadBmp(game.Read("paused.bmp"), &paused));
	ASSERT_TRUE(ReadBmp(game.Read("menu.bmp"), &menu));
	ASSERT_TRUE(ReadBmp(game.Read("later.bmp"), &later));
	ASSERT_EQ(shot.width, 640);
	/* The pause button is drawn lowered and the middle of the status bar reads the pause message. */
	EXPECT_GT(Differing(shot, paused, 160, 0, 172, 21), 10);
	EXPECT_GT(Differing(shot, paused, 141, 468, 499, 480), 50);
	/* The menu is drawn below the toolbar; the map elsewhere stays. */
	EXPECT_GT(Differing(paused, menu, 340, 22, 480, 84), 500);
	EXPECT_EQ(Differing(paused, menu, 0, 100, 300, 460), 0);
	/* After F1 the game runs again: the date moves on and the pause message is gone. */
	EXPECT_GT(Differing(paused, later, 0, 468, 141, 480), 0);
}

/* The editor has its own toolbar with the year and no status bar; the year buttons step the year, and a step back
 * after a step forward shows the first year again. */
TEST(GameInterface, EditorToolbarStepsTheYear)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("10 windows\n"
	                          "11 shot editor.bmp\n"
	                          "12 click 179 10\n"
	                          "14 shot forward.bmp\n"
	                          "16 click 56 10\n"
	                          "17 move 300 300  # the pointer off the date\n"
	                          "18 shot back.bmp\n"
	                          "20 end\n",
	                          {"-e"});
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	KeepShots(game, {"editor.bmp", "forward.bmp", "back.bmp"});

	const auto list = WindowList(r.out, 0);
	EXPECT_TRUE(HasWindow(list, "class=1 number=0 left=0 top=0 width=320 height=21")) << r.out;
	EXPECT_FALSE(HasWindow(list, "class=2 ")) << r.out;

	Bmp editor, forward, back;
	ASSERT_TRUE(ReadBmp(game.Read("editor.bmp"), &editor));
	ASSERT_TRUE(ReadBmp(game.Read("forward.bmp"), &forward));
	ASSERT_TRUE(ReadBmp(game.Read("back.bmp"), &back));
	/* The date between the arrows changes with a step and comes back with the step back. */
	EXPECT_GT(Differing(editor, forward, 62, 2, 174, 18), 5);
	EXPECT_EQ(Differing(editor, back, 62, 2, 174, 18), 0);
	/* Nothing at the bottom of the screen but the map. */
	EXPECT_EQ(Differing(editor, back, 0, 440, 640, 480), 0);
}

/* The title screen shows its logo over the background game and has neither toolbar nor status bar. */
TEST(GameInterface, TitleScreenShowsTheLogo)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("5 windows\n"
	                          "6 shot title.bmp\n"
	                          "7 key F1\n"
	                          "8 key Delete\n"
	                          "9 windows\n"
	                          "10 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	KeepShots(game, {"title.bmp"});
	for (int n : {0, 1}) {
		const auto list = WindowList(r.out, n);
		EXPECT_TRUE(HasWindow(list, "class=0 number=0")) << r.out;
		EXPECT_FALSE(HasWindow(list, "class=1 ")) << r.out;
		EXPECT_FALSE(HasWindow(list, "class=2 ")) << r.out;
	}
	Bmp title;
	ASSERT_TRUE(ReadBmp(game.Read("title.bmp"), &title));
	/* The logo's letters stand in the white and black of the logo's face across the middle at y 50. */
	EXPECT_GT(CountColour(title, 15, 200, 50, 440, 100) + CountColour(title, 215, 200, 50, 440, 100), 500);
}
