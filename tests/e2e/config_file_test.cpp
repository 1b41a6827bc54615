/** @file config_file_test.cpp The real game reading a broken configuration file and writing it back. */
#include <gtest/gtest.h>

#include "support/game_layout.h"

namespace {

// Shared by both runs of the first test, so the second starts under the same options and a change
// in the file can only come from the game.
const std::vector<std::string> NULL_DRIVERS = {"-v", "null", "-s", "null", "-m", "null"};

} // namespace

// Feeds one file with many kinds of damage, then checks three things in turn: the messages
// printed, the text written back, and that a second run changes nothing more.
TEST(ConfigFile, BrokenFileStartsAndIsWrittenBackKeepingThePlayersText)
{
	corvane_test::GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");

	std::string junk;
	for (int i = 0; i < 300; i++) {
		// 37 is odd, so the first 256 steps give every byte value once, NUL, line feed and '['
		// among them; the other 44 repeat. The quote, reached at i = 139, is left out.
		char c = (char)((i * 37 + 11) & 0xFF);
		if (c != '"') junk += c;
	}
	game.Write("corvane.cfg", "; the player's notes\n"
	                          "stray line before any group\n"
	                          "[misc\n"
	                          "resolution = 999\n"
	                          "[patches]\n"
	                          "starting_year = 0x7B2\n"
	                          "servint_trains = 3\n"
	                          "station_spread = lots\n"
	                          "vehicle_speed = maybe\n"
	                          "my_own_note = " + std::string(3000, 'x') + "\n"
	                          "[gameopt]\n"
	                          "landscape = 12\n"
	                          "[music]\n"
	                          "music_vol = 90\n"
	                          "[newbsx]\n"
	                          "somewhere/extension.bsx = 1 2\n"
	                          "[binary]\n" + junk + "\n");

	corvane_test::RunResult r = game.Run(NULL_DRIVERS);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	for (const char *msg : {"ini: 'stray line before any group' outside of group", "ini: invalid group name '[misc'",
	                        "ini: error in array 'resolution'", "ini: trailing characters at end of setting 'station_spread'",
	                        "ini: invalid setting value 'maybe' for 'vehicle_speed'"}) {
		EXPECT_NE(r.out.find(msg), std::string::npos) << msg << "\n" << r.out;
	}

	std::string cfg = game.Read("corvane.cfg");
	// rfind with position 0 matches only at the very start, so the note and the stray line must
	// stay on top, and the unclosed group comes back with its bracket.
	EXPECT_EQ(cfg.rfind("; the player's notes\nstray line before any group\n[misc]\n", 0), 0u) << cfg.substr(0, 200);
	// Valid values keep their spelling, 0x7B2 staying hexadecimal, while unusable ones are
	// replaced: landscape 12 becomes candy, station_spread lots becomes 4.
	for (const char *kept : {"starting_year = 0x7B2\n", "servint_trains = 3\n", "music_vol = 90\n", "somewhere/extension.bsx = 1 2\n",
	                         "landscape = candy\n", "station_spread = 4\n", "[binary]\n",
	                         "resolution = 640,480\n"}) {
		EXPECT_NE(cfg.find(kept), std::string::npos) << kept;
	}
	EXPECT_NE(cfg.find("my_own_note = " + std::string(3000, 'x') + "\n"), std::string::npos) << "a long line stays one line";
	EXPECT_FALSE(game.Exists("corvane.cfg.tmp"));

	/* A second run leaves the file as it is. */
	r = game.Run(NULL_DRIVERS);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	// The repaired values must read back as valid, or each start would alter the file again.
	EXPECT_EQ(game.Read("corvane.cfg"), cfg);
}

TEST(ConfigFile, BrokenTrackListsArePlayableAfterStart)
{
	corvane_test::GameLayout game;
	/* A list of its full 33 numbers, with tracks that do not exist and a gap before the last one. */
	std::string list = "3,99,200,4,0,5";
	// Six numbers stand in the list already, so 27 zeros bring it to 33.
	for (int i = 6; i < 33; i++) list += ",0";
	game.Write("corvane.cfg", "[music]\nplaylist = 5\ncustom_2 = " + list + "\n");
	auto r = game.RunScenario("0 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string cfg = game.Read("corvane.cfg");
	// 99 and 200 are dropped and 4 moves up beside 3; the 5 behind the gap is not taken up.
	EXPECT_NE(cfg.find("custom_2 = 3,4,0,0,0"), std::string::npos) << cfg;
}
