/** @file news_test.cpp Whole-game run: the euro changeover's news window, its time on screen and the message history. */
#include "support/bmp.h"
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

/** The window lines of the n-th "windows" directive's answer. */
std::vector<std::string> WindowList(const std::string &out, size_t n)
{
	std::vector<std::string> list;
	size_t seen = 0;
	bool in = false;
	for (const std::string &l : SplitLines(out)) {
		if (l.rfind("windows: ", 0) == 0) {
			in = seen++ == n;
			continue;
		}
		if (in && l.rfind("window ", 0) == 0)
			list.push_back(l.substr(l.find("class=")));
		else if (in)
			in = false;
	}
	return list;
}

bool HasWindow(const std::vector<std::string> &list, const std::string &start)
{
	for (const std::string &l : list) {
		if (l.rfind(start, 0) == 0) return true;
	}
	return false;
}

} // namespace

/* Only the economy topic is full; the franc gives way to the euro on 1 January 2002 and its news slides up. */
TEST(News, TheEuroChangeoverShowsItsNewsAndTheHistoryShowsItAgain)
{
	GameLayout game;
	game.Write("corvane.cfg", "[gameopt]\ncurrency = FRF\n[misc]\nnews_display_opt = 512\n");
	auto r = game.RunScenario("0 patch starting_year 2001\n"
	                          "0 patch map_x 6\n"
	                          "0 patch map_y 6\n"
	                          "1 newgame 6\n"
	                          "27150 windows\n"
	                          "27150 shot euro.bmp\n"
	                          "27700 windows\n"
	                          "27710 drag 305 10 250 38\n"
	                          "27730 windows\n"
	                          "27740 click 150 67\n"
	                          "27760 windows\n"
	                          "27770 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	ASSERT_EQ(LinesStarting(r.out, "windows: ").size(), 4u) << r.out;

	const std::string news = "class=4 number=0 left=105 top=298 width=430 height=170";
	EXPECT_TRUE(HasWindow(WindowList(r.out, 0), news)) << r.out;
	EXPECT_FALSE(HasWindow(WindowList(r.out, 1), "class=4 ")) << "closed after its 555 ticks\n" << r.out;
	EXPECT_TRUE(HasWindow(WindowList(r.out, 2), "class=68 number=0 left=10 top=44 width=400 height=140")) << r.out;
	EXPECT_TRUE(HasWindow(WindowList(r.out, 3), "class=4 number=0 left=105 ")) << "the first row shows it again\n" << r.out;

	/* The window's white page with its border, over the map. */
	Bmp shot;
	ASSERT_TRUE(ReadBmp(game.Read("euro.bmp"), &shot));
	ASSERT_EQ(shot.width, 640);
	EXPECT_EQ(shot.At(105 + 20, 298 + 40), 15);
	EXPECT_EQ(shot.At(105, 298 + 80), 215);
	EXPECT_EQ(shot.At(105 + 429, 298 + 80), 215);
	int text = 0;
	for (int y = 298 + 70; y < 298 + 90; y++) {
		for (int x = 105 + 60; x < 105 + 370; x++)
			text += shot.At(x, y) != 15;
	}
	EXPECT_GT(text, 100) << "the headline";
}
