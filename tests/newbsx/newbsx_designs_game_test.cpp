/** @file newbsx_designs_game_test.cpp Whole games with extension files: a train in the file's pictures, a start the
 * file refuses, a station in the file's design, drawn, saved and loaded; a wagon that looks different behind the
 * engine its file names. */
#include "bsx_fixture.h"

#include "bsx/bsx_writer.h"
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using bsx::Action;
using bsx::ExtensionWriter;

namespace {

constexpr uint8_t TRAIN_COLOUR = 0xB5;
constexpr uint8_t BUILDING_COLOUR = 0xCF;

/**
 * Engine 0 draws one set of eight solid pictures through a real group; engine 1 answers 0 to the start and stop
 * callback; station design 0 of class 'B45S' has two layouts of one building.
 */
std::string DesignsFile()
{
	ExtensionWriter w;
	w.Add(Action(0x08).U8(7).U32(0x56484558).Text("Designs").Text("Pictures and designs"));
	w.Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x12).U8(0xFD));
	w.Add(Action(0x01).U8(0).U8(1).U8(8));
	for (int i = 0; i < 8; i++)
		w.AddSprite(corvane_test::SolidSprite(28, 16, -14, -10, TRAIN_COLOUR));
	w.Add(Action(0x02).U8(0).U8(0).U8(1).U8(1).U16(0).U16(0));
	/* On the callback number: 0x31 answers 0 (refuse, text 0xD000), everything else draws the pictures. */
	w.Add(Action(0x02).U8(0).U8(1).U8(0x81).U8(0x0C).U8(0x00).U8(0xFF).U8(1).U16(0x8000).U8(0x31).U8(0x31).U16(0));
	w.Add(Action(0x03).U8(0).U8(1).U8(0).U8(0).U16(0));
	w.Add(Action(0x03).U8(0).U8(1).U8(1).U8(0).U16(1));

	/* The design: class 'B45S', two layouts (one per axis) of plain platform ground and one building. */
	Action station(0x00);
	station.U8(4).U8(2).U8(1).U8(0).U8(0x08).U32(0x53353442);
	station.U8(0x09).U8(2);
	for (int axis = 0; axis < 2; axis++)
		station.U32(1012 + axis).U8(0).U8(0).U8(0).U8(16).U8(16).U8(10).U32(0x42D).U8(0x80);
	w.Add(station);
	w.Add(Action(0x01).U8(4).U8(1).U8(1));
	w.AddSprite(corvane_test::SolidSprite(32, 24, -16, -20, BUILDING_COLOUR));
	w.Add(Action(0x02).U8(4).U8(2).U8(1).U8(1).U16(0).U16(0));
	w.Add(Action(0x03).U8(4).U8(1).U8(0).U8(0).U16(2));
	return w.Finish();
}

constexpr uint8_t PLAIN_WAGON_COLOUR = 0xB5;
constexpr uint8_t OVERRIDE_WAGON_COLOUR = 0x47;
constexpr uint COACH = 27;

/** The coach draws eight plain pictures of its own, and eight others behind engine 0. */
std::string WagonOverrideFile()
{
	ExtensionWriter w;
	w.Add(Action(0x08).U8(7).U32(0x57474F56).Text("Coaches").Text("A coach of two liveries"));
	w.Add(Action(0x00).U8(0).U8(1).U8(1).U8(COACH).U8(0x12).U8(0xFD));
	w.Add(Action(0x01).U8(0).U8(2).U8(8));
	for (int i = 0; i < 8; i++)
		w.AddSprite(corvane_test::SolidSprite(28, 16, -14, -10, PLAIN_WAGON_COLOUR));
	for (int i = 0; i < 8; i++)
		w.AddSprite(corvane_test::SolidSprite(28, 16, -14, -10, OVERRIDE_WAGON_COLOUR));
	w.Add(Action(0x02).U8(0).U8(0).U8(1).U8(1).U16(0).U16(0));
	w.Add(Action(0x02).U8(0).U8(1).U8(1).U8(1).U16(1).U16(1));
	w.Add(Action(0x03).U8(0).U8(1).U8(COACH).U8(0).U16(0));
	/* Engine 0 is named, so that the override that follows is for coaches behind it. */
	w.Add(Action(0x03).U8(0).U8(1).U8(0).U8(0).U16(0));
	w.Add(Action(0x03).U8(0).U8(0x81).U8(COACH).U8(0).U16(1));
	return w.Finish();
}

/** Runs the script (which logs to out.log) in a game whose only extension file is `file`, at data/t/`name`; the
 * log, or "" when the game failed. */
std::string RunWithFile(const corvane_test::GameLayout &game, const std::string &name, const std::string &file, const std::string &script)
{
	game.Write("data/t/" + name, file);
	game.Write("corvane.cfg", "[newbsx]\nt/" + name + "\n");
	const corvane_test::RunResult r = game.RunScenario(script);
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	return r.Succeeded() ? game.Read("out.log") : "";
}

int CountColour(const corvane_test::Bmp &b, uint8_t colour)
{
	int n = 0;
	for (uint8_t p : b.pixels)
		n += p == colour;
	return n;
}

TEST(BSXDesignsWholeGame, TrainPicturesStartRefusalAndAStationDesignThroughASave)
{
	corvane_test::GameLayout game;
	const std::string script = "0 script out.log\n"
	                           "1 flatgame 3030\n"
	                           "4 do BORROW_MONEY 0 0 1\n"
	                           "4 do LAY_RAIL_LINE 10,20 30,20 0\n"
	                           "4 do CONSTRUCT_RAIL_DEPOT 9,20 0 2\n"
	                           "5 do BUY_RAIL_VEH 9,20 0 0\n"
	                           "5 do BUY_RAIL_VEH 9,20 1 0\n"
	                           "6 do HALT_RESUME_TRAIN 0 1024 0\n"
	                           "6 do HALT_RESUME_TRAIN 0 1025 0\n"
	                           "6 do CONSTRUCT_RAIL_STATION 14,26 196864 512\n"
	                           "7 follow 1024\n"
	                           "301 shot t.bmp\n"
	                           "302 follow none\n"
	                           "303 tile 15 26\n"
	                           "304 station 0\n"
	                           "307 save v\n"
	                           "308 load v.sav\n"
	                           "310 tile 15 26\n"
	                           "311 station 0\n"
	                           "312 state\n"
	                           "313 scrollto 6671\n"
	                           "316 shot s.bmp\n"
	                           "318 end\n";
	const std::string log = RunWithFile(game, "v.bsx", DesignsFile(), script);
	ASSERT_FALSE(log.empty());

	std::vector<std::string> done = corvane_test::LogLinesStarting(log, "do ");
	ASSERT_EQ(done.size(), 8u) << log;
	EXPECT_NE(done[5].find(" ok"), std::string::npos) << "engine 0 starts: " << done[5];
	EXPECT_EQ(done[6].find(" ok"), std::string::npos) << "engine 1's file refuses: " << done[6];
	EXPECT_NE(done[7].find(" ok"), std::string::npos) << "the station in the file's design: " << done[7];

	std::vector<std::string> tiles = corvane_test::LogLinesStarting(log, "tile 15,26");
	ASSERT_EQ(tiles.size(), 2u) << log;
	EXPECT_EQ(corvane_test::LineField(tiles[0], "m4"), "0x01") << "the design's slot";
	EXPECT_EQ(corvane_test::LineField(tiles[1], "m4"), "0x01") << "kept through the save";

	corvane_test::Bmp shot;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("t.bmp"), &shot));
	EXPECT_GT(CountColour(shot, TRAIN_COLOUR), 100) << "the train in the file's pictures";
	corvane_test::Bmp station;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("s.bmp"), &station));
	EXPECT_GT(CountColour(station, BUILDING_COLOUR), 3 * 200) << "three platform tiles with the design's building";
}

/* Two trains, each of a built-in engine and the file's coach: behind engine 0 the coach takes the override's
 * pictures, behind engine 1 its own. */
TEST(BSXDesignsWholeGame, ACoachLooksDifferentBehindTheEngineItsFileNames)
{
	corvane_test::GameLayout game;
	const std::string script = "0 script out.log\n"
	                           "1 flatgame 3030\n"
	                           "4 do BORROW_MONEY 0 0 1\n"
	                           "4 do LAY_RAIL_LINE 10,20 30,20 0\n"
	                           "4 do CONSTRUCT_RAIL_DEPOT 9,20 0 2\n"
	                           "4 do LAY_RAIL_LINE 10,80 30,80 0\n"
	                           "4 do CONSTRUCT_RAIL_DEPOT 9,80 0 2\n"
	                           "5 do BUY_RAIL_VEH 9,20 0 0\n"          // 1024
	                           "5 do BUY_RAIL_VEH 9,20 27 0\n"         // 1025
	                           "5 do BUY_RAIL_VEH 9,80 1 0\n"          // 1026
	                           "5 do BUY_RAIL_VEH 9,80 27 0\n"         // 1027
	                           "6 do MOVE_RAIL_VEHICLE 0 67109889 0\n" // 1025 behind 1024
	                           "6 do MOVE_RAIL_VEHICLE 0 67240963 0\n" // 1027 behind 1026
	                           "6 do HALT_RESUME_TRAIN 0 1024 0\n"
	                           "6 do HALT_RESUME_TRAIN 0 1026 0\n"
	                           "7 follow 1024\n"
	                           "250 shot a.bmp\n"
	                           "251 follow 1026\n"
	                           "260 shot b.bmp\n"
	                           "261 vehicles\n"
	                           "262 end\n";
	const std::string log = RunWithFile(game, "w.bsx", WagonOverrideFile(), script);
	ASSERT_FALSE(log.empty());
	for (const std::string &line : corvane_test::LogLinesStarting(log, "do "))
		EXPECT_NE(line.find(" ok"), std::string::npos) << line;
	std::vector<std::string> coaches = corvane_test::LogLinesStarting(log, "vehicle 1025:");
	ASSERT_EQ(coaches.size(), 1u) << log;
	EXPECT_EQ(corvane_test::LineField(coaches[0], "head"), "1024");
	coaches = corvane_test::LogLinesStarting(log, "vehicle 1027:");
	ASSERT_EQ(coaches.size(), 1u) << log;
	EXPECT_EQ(corvane_test::LineField(coaches[0], "head"), "1026");

	corvane_test::Bmp a, b;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("a.bmp"), &a));
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("b.bmp"), &b));
	EXPECT_GT(CountColour(a, OVERRIDE_WAGON_COLOUR), 100) << "behind engine 0: the override's pictures";
	EXPECT_LT(CountColour(a, PLAIN_WAGON_COLOUR), 20);
	EXPECT_GT(CountColour(b, PLAIN_WAGON_COLOUR), 100) << "behind engine 1: the coach's own pictures";
	EXPECT_LT(CountColour(b, OVERRIDE_WAGON_COLOUR), 20);
}

} // namespace
