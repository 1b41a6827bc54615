/** @file construction_toolbar_test.cpp Whole-game runs that build through the construction toolbars with the mouse. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane_test::GameLayout;

namespace {

std::vector<std::string> LinesStarting(const std::string &out, const std::string &prefix)
{
	std::vector<std::string> found;
	for (const std::string &l : corvane_test::SplitLines(out)) {
		if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
	}
	return found;
}

/** The value of "name=value" in a line, or -1. */
long Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return -1;
	return std::stol(line.substr(at + name.size() + 2), nullptr, 0);
}

/* A 64 x 64 map with the main toolbar at the right half of a 640-wide screen. */
const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\ntoolbar_pos = 2\n";

} // namespace

/* The rail toolbar opens from its hotkey right-aligned under the main toolbar; track is dragged, a depot placed from
 * its picker joins the track in front of it, and autorail and the station tool take their drags. */
TEST(ConstructionToolbars, RailToolbarBuildsWithTheMouse)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	game.Write("corvane.cfg", CONFIG);
	auto r = game.RunScenario("0 flatgame 2929\n"
	                          "5 scrollto 2080\n"
	                          "10 key shift+F7\n"
	                          "12 windows\n"
	                          "16 click 301 47\n"         // X track
	                          "18 drag 544 256 384 336\n" // (29..34, 36)
	                          "30 click 415 47\n"         // depot, with its picker
	                          "32 windows\n"
	                          "34 click 512 304\n" // depot at (31,37) facing NW
	                          "36 windows\n"
	                          "38 key a\n"                // autorail on the open toolbar
	                          "40 drag 352 288 192 368\n" // (33..38, 34)
	                          "90 click 469 47\n"         // station, with its picker
	                          "92 windows\n"
	                          "94 click 386 81\n" // along Y
	                          "96 drag 416 352 352 416\n"
	                          "192 tile 31 36\n"
	                          "192 tile 31 37\n"
	                          "192 tile 30 36\n"
	                          "192 tile 36 34\n"
	                          "200 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	const auto toolbar = LinesStarting(r.out, "window 3 class=3 ");
	ASSERT_FALSE(toolbar.empty()) << r.out;
	EXPECT_NE(toolbar[0].find("left=268 top=22 width=372 height=36"), std::string::npos) << toolbar[0];
	/* The depot picker opens beside the toolbar and closes with the placement that built the depot. */
	EXPECT_EQ(LinesStarting(r.out, "window 4 class=27 number=0 left=278 top=32 width=140 height=122").size(), 1u) << r.out;
	/* The station picker (plain form) opens likewise. */
	EXPECT_EQ(LinesStarting(r.out, "window 4 class=24 number=0 left=278 top=32 width=148 height=200").size(), 1u) << r.out;

	/* The dragged X line, the depot facing NW and the two pieces that join them. */
	EXPECT_EQ(Field(LinesStarting(r.out, "tile 30,36").back(), "m5"), 0x01) << r.out;
	EXPECT_EQ(Field(LinesStarting(r.out, "tile 31,36").back(), "m5"), 0x29) << r.out;
	EXPECT_NE(LinesStarting(r.out, "tile 31,37: type=railway").size(), 0u) << r.out;
	/* The autorail drag laid its line along X. */
	EXPECT_EQ(Field(LinesStarting(r.out, "tile 36,34").back(), "m5"), 0x01) << r.out;
}
