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

/* Ctrl held through a drag's release makes the autorail tool lift the track it laid, the remove button being up; the
 * same drag without ctrl lays it again. */
TEST(ConstructionToolbars, CtrlAutorailDragLiftsTrack)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	game.Write("corvane.cfg", CONFIG);
	auto r = game.RunScenario("0 flatgame 2929\n"
	                          "5 scrollto 2080\n"
	                          "10 key shift+F7\n"
	                          "38 key a\n"
	                          "40 drag 352 288 192 368\n" // (33..38, 34)
	                          "60 tile 36 34\n"
	                          "70 drag 352 288 192 368 ctrl\n"
	                          "90 tile 33 34\n"
	                          "90 tile 36 34\n"
	                          "90 tile 38 34\n"
	                          "100 drag 352 288 192 368\n"
	                          "120 tile 36 34\n"
	                          "130 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const auto at36 = LinesStarting(r.out, "tile 36,34: ");
	ASSERT_EQ(at36.size(), 3u) << r.out;
	EXPECT_NE(at36[0].find("type=railway"), std::string::npos) << at36[0];
	for (const char *t : {"tile 33,34: ", "tile 38,34: "}) {
		const auto l = LinesStarting(r.out, t);
		ASSERT_EQ(l.size(), 1u) << r.out;
		EXPECT_NE(l[0].find("type=clear"), std::string::npos) << l[0];
	}
	EXPECT_NE(at36[1].find("type=clear"), std::string::npos) << at36[1];
	EXPECT_NE(at36[2].find("type=railway"), std::string::npos) << "ctrl was let go after the release: " << at36[2];
}

/* The road, water and airport toolbars from the main toolbar's menu and hotkeys: a road, a depot and a bus stop that
 * join it, a road bridge chosen by its key, a canal and an airport from its picker. */
TEST(ConstructionToolbars, RoadWaterAndAirportToolbarsBuildWithTheMouse)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	game.Write("corvane.cfg", CONFIG);
	auto r = game.RunScenario("0 flatgame 3232\n"
	                          "5 scrollto 2080\n"
	                          "10 click 566 10\n" // the road button: its menu's first row
	                          "14 windows\n"
	                          "16 click 433 47\n"         // road along X
	                          "18 drag 544 256 384 336\n" // (29..34, 36)
	                          "30 click 477 47\n"         // depot, with its picker
	                          "32 windows\n"
	                          "34 click 512 304\n" // (31, 37) facing NW
	                          "38 click 499 47\n"  // bus stop
	                          "42 click 448 336\n" // (33, 37)
	                          "46 click 553 47\n"  // bridge
	                          "48 drag 224 256 128 304\n"
	                          "60 windows\n"
	                          "62 key 5\n" // the fifth type of the list
	                          "66 key shift+F9\n"
	                          "68 windows\n"
	                          "70 click 493 47\n"
	                          "72 drag 96 352 32 384\n" // canal (39..41, 32)
	                          "92 key shift+F10\n"
	                          "96 click 575 47\n" // airport, with its picker
	                          "98 windows\n"
	                          "100 click 384 400\n" // airport at (36, 38)
	                          "112 tile 31 36\n"
	                          "112 tile 33 36\n"
	                          "112 tile 35 31\n"
	                          "112 tile 40 32\n"
	                          "112 tile 36 38\n"
	                          "120 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	/* The toolbars open right-aligned under the main toolbar, the pickers beside them. */
	EXPECT_FALSE(LinesStarting(r.out, "window 3 class=3 number=0 left=400 top=22 width=240 height=36").empty()) << r.out;
	EXPECT_FALSE(LinesStarting(r.out, "window 4 class=27 number=0 left=410 top=32 width=140 height=122").empty()) << r.out;
	EXPECT_FALSE(LinesStarting(r.out, "window 4 class=20 number=0").empty()) << "the bridge chooser\n" << r.out;
	EXPECT_FALSE(LinesStarting(r.out, "window 3 class=3 number=0 left=482 top=22 width=158 height=36").empty()) << r.out;
	EXPECT_FALSE(LinesStarting(r.out, "window 4 class=24 number=0 left=482 top=32 width=148 height=240").empty()) << r.out;

	/* The depot and the bus stop each added the piece joining them to the road along X. */
	EXPECT_EQ(Field(LinesStarting(r.out, "tile 31,36").back(), "m5"), 0x0E) << r.out;
	EXPECT_EQ(Field(LinesStarting(r.out, "tile 33,36").back(), "m5"), 0x0E) << r.out;
	/* The bridge of the fifth type offered, type 9, and the canal. */
	const std::string bridge = LinesStarting(r.out, "tile 35,31").back();
	EXPECT_NE(bridge.find("type=tunnelbridge"), std::string::npos) << bridge;
	EXPECT_EQ(Field(bridge, "m5"), 0xC2) << bridge;
	EXPECT_EQ(Field(bridge, "m2") >> 4 & 0xF, 9) << bridge;
	EXPECT_NE(LinesStarting(r.out, "tile 40,32").back().find("type=water"), std::string::npos) << r.out;
	EXPECT_NE(LinesStarting(r.out, "tile 36,38").back().find("type=station"), std::string::npos) << r.out;
}
