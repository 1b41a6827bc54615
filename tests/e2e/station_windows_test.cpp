/** @file station_windows_test.cpp Whole-game runs by mouse and keys: a train refitted from its view, a replacement
 * rule made in the replacement window and carried out by the depot, the station list and a station's view. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1953\nrealistic_acceleration = false\n"
                           "[difficulty]\nvehicle_breakdowns = 0\n";

/** A flat game: a depot at (9, 20) facing east, stations at (10, 20) and (20, 20) with track between them, and in the
 * depot engine 0 (vehicle 1024) with a bogie van (1025, goods or steel) behind it. */
const char *const WORLD = "0 script out.log\n1 flatgame 4252\n3 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n"
                          "5 do CMD_CONSTRUCT_RAIL_DEPOT 1289 0 2\n"
                          "6 do CMD_CONSTRUCT_RAIL_STATION 1290 65792 0\n"
                          "7 do CMD_CONSTRUCT_RAIL_STATION 1300 65792 0\n"
                          "8 do CMD_LAY_RAIL_LINE 1291 1299 0\n"
                          "9 do CMD_BUY_RAIL_VEH 1289 0 0\n"
                          "10 do CMD_BUY_RAIL_VEH 1289 37 0\n"
                          "11 do CMD_MOVE_RAIL_VEHICLE 0 67109889 0\n";

/** The "window" lines of every `windows` directive, in order. */
std::vector<std::string> WindowLines(const std::string &out)
{
	std::vector<std::string> lines;
	for (const std::string &l : SplitLines(out))
		if (l.rfind("window ", 0) == 0) lines.push_back(l);
	return lines;
}
bool HasLine(const std::vector<std::string> &lines, const std::string &part)
{
	for (const std::string &l : lines)
		if (l.find(part) != std::string::npos) return true;
	return false;
}
/** The last line of a log that starts with the prefix. */
std::string LastLine(const std::string &log, const std::string &prefix)
{
	std::string found;
	for (const std::string &l : SplitLines(log))
		if (l.rfind(prefix, 0) == 0) found = l;
	return found;
}

} // namespace

/* Shift+F1 opens the train list, its row the train's view, the view's refit button the refit window beside it; the
 * first row (goods) and the refit button refit the van and close the window. The list's manage menu opens the
 * replacement window, where engine 0 (left, the only one running) and the third model on the right make a rule that
 * the depot's renewal carries out. */
TEST(StationWindowsGame, RefitAndReplacementByMouse)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	const std::string script = std::string(WORLD) + "12 scrollto 1289\n"
	                                                "14 key shift+F1\n"
	                                                "18 click 60 60\n"
	                                                "22 click 240 408\n"
	                                                "24 windows\n"
	                                                "30 click 70 341\n"
	                                                "34 click 110 473\n"
	                                                "36 vehicle 1025\n"
	                                                "37 windows\n"
	                                                "40 drag 150 232 140 251\n"
	                                                "55 windows\n"
	                                                "64 click 484 73\n"
	                                                "66 click 244 270\n"
	                                                "70 do CMD_RENEW_DEPOT_CONTENTS 1289 0 16\n"
	                                                "72 vehicles\n"
	                                                "75 end\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("out.log");
	const std::vector<std::string> windows = WindowLines(r.out);
	/* The refit window opened beside the view, moved up to lie on the screen. */
	EXPECT_TRUE(HasLine(windows, "class=15 number=1024 left=10 top=306 width=240 height=174")) << r.out;
	const std::string van = LastLine(log, "vehicle 1025:");
	EXPECT_NE(van.find(" cargo=5 "), std::string::npos) << van;
	EXPECT_NE(van.find(" capacity=50 "), std::string::npos) << van;
	EXPECT_TRUE(HasLine(windows, "class=76 number=16 left=184 top=24 width=456 height=252")) << r.out;
	EXPECT_NE(log.find("do RENEW_DEPOT_CONTENTS: ok"), std::string::npos) << log;
	bool renewed = false;
	for (const std::string &l : SplitLines(log))
		renewed |= l.rfind("vehicle ", 0) == 0 && l.find(" unit=1 engine=2 ") != std::string::npos;
	EXPECT_TRUE(renewed) << log;
	EXPECT_NE(LastLine(log, "vehicle 1025:").find(" head=1026 "), std::string::npos) << "the van runs behind the new engine";
}

/* F7 opens the company's station list with both stations; a click on a station's sign opens its view; Rename, typed
 * text and Return name it; the ratings button makes the view tall and keeps it on the screen. */
TEST(StationWindowsGame, StationListViewAndRename)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	const std::string script = std::string(WORLD) + "12 scrollto 1290\n"
	                                                "14 key F7\n"
	                                                "16 windows\n"
	                                                "17 click 315 197\n"
	                                                "19 windows\n"
	                                                "22 click 170 459\n"
	                                                "24 type Central\n"
	                                                "26 key Return\n"
	                                                "28 click 100 459\n"
	                                                "31 windows\n"
	                                                "32 end\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> windows = WindowLines(r.out);
	EXPECT_TRUE(HasLine(windows, "class=6 number=0 left=0 top=24 width=358 height=162")) << r.out;
	EXPECT_TRUE(HasLine(windows, "- 2 Stations")) << r.out;
	EXPECT_TRUE(HasLine(windows, "class=17 number=0 left=0 top=356 width=249 height=110")) << r.out;
	EXPECT_TRUE(HasLine(windows, "class=17 number=0 left=0 top=270 width=249 height=210")) << r.out;
	/* The query starts from the station's name; the typed text goes on after it. */
	EXPECT_TRUE(HasLine(windows, "Central")) << r.out;
}
