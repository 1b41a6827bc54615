/** @file window_gui_test.cpp Whole-game runs driven through the GUI directives: the console window, input and screen shots. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using corvane_test::Bmp;
using corvane_test::GameLayout;
using corvane_test::ReadBmp;

namespace {

/** Pixels other than the background (0) in a rectangle, right and bottom exclusive. */
int Inked(const Bmp &b, int l, int t, int r, int bt)
{
	int n = 0;
	for (int y = t; y < bt; y++)
		for (int x = l; x < r; x++)
			n += b.At(x, y) != 0;
	return n;
}

/** Pixels that differ between two pictures of one size in a rectangle, right and bottom exclusive. */
int Differing(const Bmp &a, const Bmp &b, int l, int t, int r, int bt)
{
	int n = 0;
	for (int y = t; y < bt; y++)
		for (int x = l; x < r; x++)
			n += a.At(x, y) != b.At(x, y);
	return n;
}

/** The output lines that start with a prefix. */
std::vector<std::string> LinesStarting(const std::string &out, const std::string &prefix)
{
	std::vector<std::string> found;
	for (const std::string &l : corvane_test::SplitLines(out)) {
		if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
	}
	return found;
}

} // namespace

/* The console key opens the console's window at a third of the screen; a typed line shows, runs on Return and stays in
 * the history; ctrl+Return makes the window full height; the console key closes it again. */
TEST(WindowGui, ConsoleWindowTakesTypedLines)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("1 newgame 3\n"
	                          "5 move 600 400\n"
	                          "20 key console\n"
	                          "21 windows     # class=71 left=0 top=0 width=640 height=160\n"
	                          "22 type echo hello-window\n"
	                          "23 shot typed.bmp  # the typed line drawn\n"
	                          "24 key Return  # \"] echo hello-window\", then \"hello-window\"\n"
	                          "26 key Up      # history recalls it\n"
	                          "27 key ctrl+Return\n"
	                          "28 windows     # class=71 height=468\n"
	                          "29 key console\n"
	                          "30 windows     # no class=71\n"
	                          "30 shot closed.bmp\n"
	                          "31 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	const auto counts = LinesStarting(r.out, "windows: ");
	ASSERT_EQ(counts.size(), 3u) << r.out;
	/* The main view, the toolbar and the status bar, and the console over them. */
	EXPECT_EQ(counts[0], "windows: 4");
	EXPECT_EQ(counts[2], "windows: 3");
	const auto consoles = LinesStarting(r.out, "window 3 class=71 ");
	ASSERT_EQ(consoles.size(), 2u) << r.out;
	EXPECT_EQ(consoles[0], "window 3 class=71 number=0 left=0 top=0 width=640 height=160 caption=\"\"");
	EXPECT_EQ(consoles[1], "window 3 class=71 number=0 left=0 top=0 width=640 height=468 caption=\"\"");
	EXPECT_EQ(LinesStarting(r.out, "window 0 class=0 number=0 left=0 top=0 width=640 height=480").size(), 3u) << r.out;
	EXPECT_EQ(LinesStarting(r.out, "shot typed.bmp 640x480").size(), 1u) << r.out;

	/* The console buffer printed at the end: the echo of the line, then what it printed. */
	const std::string echo = "\n] echo hello-window\nhello-window\n";
	EXPECT_NE(r.out.find(echo), std::string::npos) << r.out;

	Bmp typed, closed;
	ASSERT_TRUE(ReadBmp(game.Read("typed.bmp"), &typed));
	ASSERT_TRUE(ReadBmp(game.Read("closed.bmp"), &closed));
	ASSERT_EQ(typed.width, 640);
	ASSERT_EQ(typed.height, 480);
	/* The command line's row (y 148-159) holds the prompt and "echo hello-window"; below the window the map shows. */
	EXPECT_GT(Inked(typed, 5, 148, 10, 158), 0);
	EXPECT_GT(Inked(typed, 10, 148, 130, 158), 100);
	EXPECT_EQ(Inked(typed, 130, 148, 640, 158), 0);
	EXPECT_GT(Inked(typed, 0, 160, 560, 480), 100000);
	/* The banner lines above it. */
	EXPECT_GT(Inked(typed, 5, 100, 300, 110), 100);
	/* Closed, the console leaves the screen to the main view: where it was, the map is drawn again. */
	EXPECT_GT(Differing(typed, closed, 0, 0, 640, 160), 50000);
	EXPECT_GT(Inked(closed, 0, 0, 200, 160), 20000);
}

TEST(WindowGui, BadDirectivesAreRefusedWithTheirLine)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	struct Case {
		const char *script;
		const char *line; ///< where the error must point
		const char *why;
	};
	const Case cases[] = {
	    {"1 echo fine\n2 click 10\n", ":2: ", "coordinates"},
	    {"2 move 1 2 3\n", ":1: ", "move takes X Y only"},
	    {"2 drag 1 2 3 x\n", ":1: ", "coordinates"},
	    {"2 click 1 2 left\n", ":1: ", "unknown word 'left'"},
	    {"2 wheel 1 2 0\n", ":1: ", "wheel takes"},
	    {"2 key NoSuchKey\n", ":1: ", "unknown key name"},
	    {"2 key F13\n", ":1: ", "unknown key name"},
	    {"2 key ctrl+\n", ":1: ", "unknown key name"},
	    {"2 type\n", ":1: ", "type needs"},
	    {"2 type caf\xC3\n", ":1: ", "type needs"},
	    {"2 shot ../out.bmp\n", ":1: ", "may not hold"},
	    {"2 shot sub/out.bmp\n", ":1: ", "may not hold"},
	    {"2 windows now\n", ":1: ", "windows takes nothing"},
	    {"5 drag 0 0 10 10\n# a comment\n13 click 3 3\n", ":3: ", "still holds a button"},
	    {"5 click 0 0\n5 rclick 3 3\n", ":2: ", "still holds a button"},
	};
	for (const Case &c : cases) {
		auto r = game.RunScenario(c.script);
		EXPECT_TRUE(r.exited && r.exit_code == 1) << c.script << r.Describe();
		EXPECT_NE(r.err.find(c.line), std::string::npos) << c.script << r.Describe();
		EXPECT_NE(r.err.find(c.why), std::string::npos) << c.script << r.Describe();
	}

	/* Gestures that follow each other, comments after any line, clamped coordinates and named keys are fine. */
	auto r = game.RunScenario("1 click 5 5 shift ctrl\n"
	                          "2 drag 0 0 8 8 right  # a right-button drag\n"
	                          "11 move 9999 -5\n"
	                          "11 wheel 10 10 -3\n"
	                          "12 key shift+ctrl+alt+meta+F12\n"
	                          "12 key kp7\n"
	                          "12 key +\n"
	                          "12 type \xC3\xA9t\xC3\xA9 ok\n"
	                          "13 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_EQ(LinesStarting(r.out, "move 639 0").size(), 1u) << r.out;
	EXPECT_EQ(LinesStarting(r.out, "wheel 10 10 -3").size(), 1u) << r.out;
	EXPECT_EQ(LinesStarting(r.out, "drag 0 0 8 8").size(), 1u) << r.out;
}
