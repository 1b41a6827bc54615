/** @file message_windows_test.cpp Whole-game runs: a tool's highlight and click on the map, the error box, the text query. */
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

/** Index of the first output line that starts with the prefix, or -1. */
int LineIndex(const std::string &out, const std::string &prefix)
{
	const std::vector<std::string> lines = SplitLines(out);
	for (size_t i = 0; i < lines.size(); i++) {
		if (lines[i].compare(0, prefix.size(), prefix) == 0) return (int)i;
	}
	return -1;
}

} // namespace

/* The main view centred on a tile, a tool's outline round the tile under the cursor and its click; the screenshot's
 * message box, centred, closed by Space; a typed text comes back to the window that asked for it. */
TEST(MessageWindows, PlacementErrorBoxAndTextQuery)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("1 newgame 12\n"
	                          "20 move 320 240\n"
	                          "21 scrollto 1300\n"
	                          "22 shot plain.bmp\n"
	                          "23 place tile\n"
	                          "25 shot sel.bmp      # outline round the centre tile\n"
	                          "26 click 320 240     # probe: place_at_tile tile=1300\n"
	                          "28 place none\n"
	                          "30 screenshot\n"
	                          "32 windows           # class=21 ... width=240 height=46, centred\n"
	                          "33 key Space         # closes it\n"
	                          "34 windows\n"
	                          "35 query hello\n"
	                          "37 type -bar\n"
	                          "38 key Return        # probe: text_entered \"hello-bar\"\n"
	                          "39 windows\n"
	                          "40 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	const auto clicks = LinesStarting(r.out, "probe: place_at_tile ");
	ASSERT_EQ(clicks.size(), 1u) << r.out;
	EXPECT_EQ(clicks[0].rfind("probe: place_at_tile tile=1300 ", 0), 0u) << clicks[0];
	const int cancelled = LineIndex(r.out, "probe: placing_cancelled");
	EXPECT_GT(cancelled, LineIndex(r.out, "place none")) << r.out;

	const auto counts = LinesStarting(r.out, "windows: ");
	ASSERT_EQ(counts.size(), 3u) << r.out;
	const auto boxes = LinesStarting(r.out, "window 4 class=21 ");
	ASSERT_EQ(boxes.size(), 1u) << r.out;
	/* Centred on 640 x 480, titled "Message". */
	EXPECT_EQ(boxes[0], "window 4 class=21 number=0 left=200 top=217 width=240 height=46 caption=\"Message\"");
	EXPECT_EQ(counts[1], "windows: 4") << r.out; // Space closed it
	EXPECT_EQ(LinesStarting(r.out, "probe: text_entered ").size(), 1u) << r.out;
	EXPECT_NE(r.out.find("probe: text_entered \"hello-bar\"\n"), std::string::npos) << r.out;
	EXPECT_EQ(r.out.find("probe: text_cancelled"), std::string::npos) << r.out;
	EXPECT_EQ(counts[2], "windows: 4") << r.out; // the query closed on Return

	/* The outline: the only change between the two shots, round the screen's centre where the cursor points. */
	Bmp plain, sel;
	ASSERT_TRUE(ReadBmp(game.Read("plain.bmp"), &plain));
	ASSERT_TRUE(ReadBmp(game.Read("sel.bmp"), &sel));
	ASSERT_EQ(sel.width, 640);
	ASSERT_EQ(sel.height, 480);
	const int around = CountDiffering(plain, sel, 280, 215, 361, 265);
	EXPECT_GT(around, 60);
	EXPECT_EQ(CountDiffering(plain, sel, 0, 0, 640, 480), around);
}

/* A saved game remembers where the main view looked: after a load it looks there again. */
TEST(MessageWindows, ALoadReturnsTheMainViewToTheSavedPlace)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("1 newgame 12\n"
	                          "20 scrollto 1300\n"
	                          "22 shot before.bmp\n"
	                          "23 save viewsave\n"
	                          "25 scrollto 30000\n"
	                          "27 shot moved.bmp\n"
	                          "28 load viewsave\n"
	                          "32 shot after.bmp\n"
	                          "33 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	Bmp before, moved, after;
	ASSERT_TRUE(ReadBmp(game.Read("before.bmp"), &before));
	ASSERT_TRUE(ReadBmp(game.Read("moved.bmp"), &moved));
	ASSERT_TRUE(ReadBmp(game.Read("after.bmp"), &after));
	EXPECT_GT(CountDiffering(before, moved, 0, 0, 640, 480), 100000);
	/* The same picture; only the mouse cursor may stand elsewhere. */
	EXPECT_LT(CountDiffering(before, after, 0, 0, 640, 480), 400);
}
