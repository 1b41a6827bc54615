/** @file newbsx_lists_test.cpp A whole game with an extension file's names, sound and parameter; its saved
 * game loaded with the file moved, changed and gone. */
#include "bsx/bsx_writer.h"
#include "sound/sound.h"
#include "support/game_layout.h"
#include "vehicle/engine.h"
#include "vehicle/engine_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/** The mark that starts a text in UTF-8. */
const std::string UTF8_TEXT = "\xC3\x9E";

std::string LE(uint32 v, int bytes)
{
	std::string s;
	for (int i = 0; i < bytes; i++)
		s += char((v >> (8 * i)) & 0xFF);
	return s;
}

/** An 8-bit mono WAVE file of n samples. */
std::string Wave(size_t n)
{
	std::string fmt = "fmt " + LE(16, 4) + LE(1, 2) + LE(1, 2) + LE(11025, 4) + LE(11025, 4) + LE(1, 2) + LE(8, 2);
	std::string data = "data" + LE((uint32)n, 4) + std::string(n, '\x90');
	return "RIFF" + LE((uint32)(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt + data;
}

std::string ExtensionFile(uint32 id, const std::string &about)
{
	using bsx::Action;
	bsx::ExtensionWriter w;
	w.Add(Action(0x08).U8(7).U32(id).Text("Kettles").Text(about));
	/* Parameter 1 = parameter 0 x 46 + 77, written into the speed of engine 0. */
	w.Add(Action(0x0D).U8(1).U8(3).U8(0).U8(0xFF).U32(46));
	w.Add(Action(0x0D).U8(1).U8(1).U8(1).U8(0xFF).U32(77));
	w.Add(Action(0x06).U8(1).U8(2).U8(6).U8(0xFF));
	w.Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x09).U16(0));
	/* Engine 0 in any language and in British English (a UTF-8 text); engine 1 in German and American English. */
	w.Add(Action(0x04).U8(0).U8(0x7F).U8(1).U8(0).Text("Kettle"));
	w.Add(Action(0x04).U8(0).U8(0x01).U8(1).U8(0).Text(UTF8_TEXT + "Bar K\xC3\xA9ttle"));
	w.Add(Action(0x04).U8(0).U8(0x02).U8(1).U8(1).Text("Lok"));
	w.Add(Action(0x04).U8(0).U8(0x00).U8(1).U8(1).Text("Loco"));
	/* Engine 2 refuses to start with text 0xD001; its picture is the file's one sprite. */
	bsx::Sprite picture(4, 4, 0, 0);
	picture.At(1, 1) = 9;
	w.Add(Action(0x01).U8(0).U8(1).U8(1)).AddSprite(picture);
	w.Add(Action(0x02).U8(0).U8(1).U8(1).U8(1).U16(0).U16(0));
	w.Add(Action(0x02).U8(0).U8(0).U8(0x81).U8(0x0C).U8(0).U8(0xFF).U8(1).U16(0x8001).U8(0x31).U8(0x31).U16(1));
	w.Add(Action(0x03).U8(0).U8(1).U8(2).U8(0).U16(0));
	w.Add(Action(0x04).U8(0).U8(0xFF).U8(1).U16(0xD001).Text("Kettle not lit"));
	w.Add(Action(0x11).U16(1));
	w.Add(Action(0xFF).U8(5).Text("chuff").Text(Wave(300)));
	w.Add(Action(0x00).U8(0x0C).U8(1).U8(1).U8(NUM_BASE_SOUNDS).U8(0x08).U8(100));
	return w.Finish();
}

} // namespace

TEST(BSXListsWholeGame, NamesSoundsAndASavedGameThatFindsItsFileAgain)
{
	corvane_test::GameLayout game;
	game.Write("data/t/a/x.bsx", ExtensionFile(0x58585858, "About"));
	game.Write("corvane.cfg", "[newbsx]\nt/a/x.bsx = 1\n");
	auto r = game.RunScenario("0 script out.log\n1 flatgame 4646\n3 engines\n3 sounds\n4 do CONSTRUCT_RAIL_DEPOT 9,20 0 2\n"
	                          "4 do BUY_RAIL_VEH 9,20 2 0\n5 do HALT_RESUME_TRAIN 0 1024 0\n6 save x\n7 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	std::vector<std::string> engines = corvane_test::LogLinesStarting(log, "engine ");
	ASSERT_GE(engines.size(), 2u);
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "123");
	EXPECT_NE(engines[0].find("name=Bar K\xC3\xA9ttle"), std::string::npos) << engines[0];
	EXPECT_NE(engines[1].find("name=Loco"), std::string::npos) << engines[1];
	std::vector<std::string> sounds = corvane_test::LogLinesStarting(log, "sound");
	ASSERT_EQ(sounds.size(), 2u) << log;
	EXPECT_NE(sounds[0].find("count=74 bank=73"), std::string::npos) << sounds[0];
	EXPECT_EQ(corvane_test::LineField(sounds[1], "size"), "300");
	EXPECT_EQ(corvane_test::LineField(sounds[1], "volume"), "100");
	EXPECT_EQ(corvane_test::LineField(sounds[1], "bits"), "8");
	EXPECT_NE(r.out.find("do BUY_RAIL_VEH: ok"), std::string::npos) << r.out;
	EXPECT_NE(r.out.find("do HALT_RESUME_TRAIN: failed: Kettle not lit"), std::string::npos) << r.out;
	ASSERT_TRUE(game.Exists("save/x.sav"));

	/* Moved: found by ID and digest in its new place, the saved parameter with it; no new-game list is needed. Then
	 * the options menu's extension settings (row 3) take the file out of the running game: select, remove, apply,
	 * yes; the window stays open on the new list, engine 0 runs at its own speed again and engine 2 starts. The
	 * window lies at (170, 127), its caution question at (230, 194). */
	const std::string file = game.Read("data/t/a/x.bsx");
	game.Write("data/t/moved/deep/x.bsx", file);
	ASSERT_EQ(std::remove((game.Dir() + "/data/t/a/x.bsx").c_str()), 0);
	game.Write("corvane.cfg", "");
	r = game.RunScenario("0 script moved.log\n1 load x\n4 engines\n5 errorbox\n6 do HALT_RESUME_TRAIN 0 1024 0\n"
	                     "10 drag 30 10 100 58\n" // options menu: extension settings
	                     "20 windows\n"
	                     "22 click 220 164\n" // the first file in the list
	                     "24 click 285 143\n" // remove
	                     "26 click 385 345\n" // apply
	                     "28 windows\n"
	                     "30 click 355 272\n" // yes
	                     "36 windows\n"
	                     "37 do HALT_RESUME_TRAIN 0 1024 0\n"
	                     "38 engines\n"
	                     "40 state\n"
	                     "42 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	log = game.Read("moved.log");
	engines = corvane_test::LogLinesStarting(log, "engine 0 ");
	ASSERT_EQ(engines.size(), 2u) << log;
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "123");
	EXPECT_NE(log.find("errorbox: none"), std::string::npos) << log;
	const std::vector<std::string> settings = corvane_test::LogLinesStarting(r.out, "window 3 class=65 ");
	ASSERT_EQ(settings.size(), 3u) << r.out;
	EXPECT_NE(settings[0].find("left=170 top=127 width=300 height=225 caption=\"Extension settings\""), std::string::npos) << settings[0];
	EXPECT_EQ(settings[2], settings[0]) << "the window stays open after the reload";
	EXPECT_EQ(corvane_test::LogLinesStarting(r.out, "window 4 class=82 ").size(), 1u) << "apply asks first\n" << r.out;
	EXPECT_EQ(corvane_test::LineField(engines[1], "speed"), std::to_string(_orig_rail_vehicle_info[0].max_speed)) << engines[1];
	EXPECT_NE(log.find("mode=game"), std::string::npos) << log;
	const std::vector<std::string> starts = corvane_test::LogLinesStarting(log, "do HALT_RESUME_TRAIN");
	ASSERT_EQ(starts.size(), 2u) << log;
	EXPECT_EQ(starts[0], "do HALT_RESUME_TRAIN: failed: Kettle not lit");
	EXPECT_EQ(starts[1].rfind("do HALT_RESUME_TRAIN: ok", 0), 0u) << "the built-in engine has no say";

	/* Changed: the same ID with another digest loads with the warning, and with the file's parameter. */
	game.Write("data/t/moved/deep/x.bsx", ExtensionFile(0x58585858, "Changed"));
	r = game.RunScenario("0 script changed.log\n1 load x\n4 engines\n5 errorbox\n6 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	log = game.Read("changed.log");
	engines = corvane_test::LogLinesStarting(log, "engine 0 ");
	ASSERT_EQ(engines.size(), 1u) << log;
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "123");
	EXPECT_NE(log.find("Some extension files differ from those the game was saved with"), std::string::npos) << log;

	/* Gone: the load is refused and the title screen comes back with the failure shown. */
	ASSERT_EQ(std::remove((game.Dir() + "/data/t/moved/deep/x.bsx").c_str()), 0);
	r = game.RunScenario("0 script gone.log\n1 load x\n4 state\n5 errorbox\n6 end\n");
	log = game.Read("gone.log");
	EXPECT_NE((r.out + r.err + log).find("an extension file of the game is missing"), std::string::npos) << r.Describe();
	EXPECT_NE(log.find("mode=title"), std::string::npos) << log;
	EXPECT_EQ(log.find("errorbox: none"), std::string::npos) << log;
}
