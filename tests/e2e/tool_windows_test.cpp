/** @file tool_windows_test.cpp Whole-game runs: saving and loading through the dialog, the jukebox, cheats, land
 * information, and the scenario editor's tool windows. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** The window lines (from "class=") of the n-th "windows" directive's answer. */
std::vector<std::string> WindowList(const std::string &out, size_t n)
{
	// Walks the output with a switch that is on only inside the wanted answer. With fewer than n +
	// 1 answers the list is empty, which a check for an absent window cannot tell from a closed
	// window; callers should count the answers first.
	std::vector<std::string> list;
	size_t seen = 0;
	bool in = false;
	for (const std::string &l : SplitLines(out)) {
		// The header is compared before the count goes up, so n starts at 0. The header itself
		// does not begin with "window " because of its "s".
		if (l.rfind("windows: ", 0) == 0) {
			in = seen++ == n;
			continue;
		}
		if (in && l.rfind("window ", 0) == 0) {
			// What stands before "class=" is cut off, so callers can match from the class on. The
			// first line of another kind ends the answer, and later headers no longer equal n.
			list.push_back(l.substr(l.find("class=")));
		} else if (in) {
			in = false;
		}
	}
	return list;
}

// The start may hold as many leading fields as the caller cares about. A class given alone needs
// the space after it, or "class=5" would also match "class=54".
bool HasWindow(const std::vector<std::string> &list, const std::string &start)
{
	for (const std::string &l : list) {
		if (l.rfind(start, 0) == 0) return true;
	}
	return false;
}

std::vector<std::string> LinesStarting(const std::string &out, const std::string &prefix)
{
	std::vector<std::string> found;
	for (const std::string &l : SplitLines(out)) {
		if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
	}
	return found;
}

} // namespace

TEST(ToolWindows, SaveLoadJukeboxCheatsAndLandInformation)
{
	GameLayout game;
	// There is no script directive here, so the answers are read from the run's output. Checks
	// below pick them by position: windows at frames 21, 310, 815, 840, 906, 918 and 1130 are
	// lists 0 to 6, and state at 22, 311, 999 and 1004 are states 0 to 3. A directive added in
	// between shifts the later numbers.
	auto r = game.RunScenario("1 newgame 77\n"
	                          "20 key F3              # the save dialog; the game pauses\n"
	                          "21 windows\n"
	                          "22 state\n"
	                          "300 key Return         # saved under the default name\n"
	                          "310 windows\n"
	                          "311 state\n"
	                          "800 drag 42 10 100 38  # file menu, load game\n"
	                          "815 windows\n"
	                          "830 click 60 129       # row 2, after the parent and autosave entries\n"
	                          "840 windows\n"
	                          "900 key shift+F12      # the jukebox\n"
	                          "902 click 225 85       # custom 1\n"
	                          "904 click 270 68       # edit\n"
	                          "906 windows\n"
	                          "908 click 50 119       # tracks 1 and 2\n"
	                          "910 click 50 125\n"
	                          "914 click 5 99         # both closed\n"
	                          "916 click 5 27\n"
	                          "918 windows\n"
	                          "999 state\n"
	                          "1000 key ctrl+alt+c\n"
	                          "1002 click 265 72      # the money button\n"
	                          "1004 state\n"
	                          "1100 click 315 10      # quick click: land information\n"
	                          "1110 click 320 240\n"
	                          "1130 windows\n"
	                          "1140 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	// With all seven answers present, an empty list can no longer make the checks for closed
	// windows pass by accident.
	ASSERT_EQ(LinesStarting(r.out, "windows: ").size(), 7u) << r.out;

	EXPECT_TRUE(HasWindow(WindowList(r.out, 0), "class=33 number=0 left=0 top=59 width=257 height=220 caption=\"Save game\"")) << r.out;
	const auto states = LinesStarting(r.out, "state date=");
	ASSERT_EQ(states.size(), 4u) << r.out;
	EXPECT_EQ(states[0], "state date=1950-01-01 mode=game") << "paused while the dialog is open";
	// Frame 311 comes only 11 frames after Return closed the dialog, so the unchanged date shows
	// that the many frames with the dialog open did not move the calendar.
	EXPECT_EQ(states[1], "state date=1950-01-01 mode=game");
	EXPECT_FALSE(HasWindow(WindowList(r.out, 1), "class=33 ")) << r.out;
	// The default name holds the company and the date, so this also depends on the date having
	// stood still.
	EXPECT_TRUE(game.Exists("save/Unnamed company, 1st January 1950.sav")) << r.out;

	EXPECT_TRUE(HasWindow(WindowList(r.out, 2), "class=33 number=0 left=0 top=54 width=257 height=194 caption=\"Load game\"")) << r.out;
	// The click on the row at frame 830 loads the game and closes the dialog without a further
	// button.
	EXPECT_FALSE(HasWindow(WindowList(r.out, 3), "class=33 ")) << r.out;

	EXPECT_TRUE(HasWindow(WindowList(r.out, 4), "class=54 number=0 left=0 top=22 width=300 height=70")) << r.out;
	EXPECT_TRUE(HasWindow(WindowList(r.out, 4), "class=55 number=0 left=0 top=94 width=432 height=218")) << r.out;
	// The jukebox and its edit window were both in list 4; three other windows stay open.
	EXPECT_EQ(WindowList(r.out, 5).size(), 3u) << "both music windows closed\n" << r.out;
	// The two track clicks at frames 908 and 910 come back as the leading 1 and 2. The
	// configuration is read after the run has ended.
	EXPECT_NE(game.Read("corvane.cfg").find("custom_1 = 1,2,0"), std::string::npos) << game.Read("corvane.cfg");
	EXPECT_NE(game.Read("corvane.cfg").find("playlist = 4"), std::string::npos);

	const auto money = LinesStarting(r.out, "state company=0 ");
	ASSERT_EQ(money.size(), 4u) << r.out;
	// Taken at frame 999, just before the cheat window opens. The click at 1002 adds 10000000, so
	// 100000 becomes 10100000 while the loan stays the same.
	EXPECT_EQ(money[2], "state company=0 money=100000 loan=100000");
	EXPECT_EQ(money[3], "state company=0 money=10100000 loan=100000");

	EXPECT_TRUE(HasWindow(WindowList(r.out, 6), "class=69 number=0 left=240 top=22 width=400 height=170")) << r.out;
	EXPECT_TRUE(HasWindow(WindowList(r.out, 6), "class=42 number=0 ")) << r.out;
}

/* The editor's F4, F5, F6 and F8 open the land, town, industry and tree windows; the transmitter tool places one where
 * the map is clicked; F3 and Return write the scenario under its default name. */
TEST(ToolWindows, TheEditorsToolWindowsShapeAndSaveAScenario)
{
	GameLayout game;
	/* Land for the transmitter: the empty world at height 0 is all sea. */
	game.Write("corvane.cfg", "[patches]\nse_flat_world_height = 1\n");
	// The windows are listed at frame 9, after the four keys and before the transmitter tool is
	// used. The state at frame 14 follows the click on the map, and the second list at frame 60
	// follows the save.
	auto r = game.RunScenario("5 key F4\n"
	                          "6 key F5\n"
	                          "7 key F6\n"
	                          "8 key F8\n"
	                          "9 windows\n"
	                          "10 key U               # the transmitter tool\n"
	                          "12 click 320 240\n"
	                          "14 state\n"
	                          "20 key F3\n"
	                          "40 key Return\n"
	                          "60 windows\n"
	                          "70 end\n",
	                          {"-e"});
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const auto list = WindowList(r.out, 0);
	// All four windows must be open at once; the message names the class that is missing.
	for (const char *cls : {"class=56 ", "class=58 ", "class=59 ", "class=61 "})
		EXPECT_TRUE(HasWindow(list, cls)) << cls << "\n" << r.out;
	const auto tiles = LinesStarting(r.out, "state tiles ");
	ASSERT_EQ(tiles.size(), 1u) << r.out;
	// The empty world has no other unmovable tile, so the one counted is the transmitter.
	EXPECT_NE(tiles[0].find(" unmovable=1"), std::string::npos) << tiles[0];
	EXPECT_TRUE(game.Exists("scenario/UNNAMED.scn")) << r.out;
	// Class 33 is the save dialog, as in the test above; it must be gone 20 frames after Return.
	EXPECT_FALSE(HasWindow(WindowList(r.out, 1), "class=33 ")) << r.out;
}
