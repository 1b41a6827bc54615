/** @file savegame_load_errors_test.cpp Whole-game runs: damaged savegames fail their load and the game goes on. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

/** Saves a new game of seed 4242 as save/NAME.sav in the given format; the file's bytes. */
std::string MakeSave(const GameLayout &game, const std::string &name, const std::string &format)
{
	game.Write("corvane.cfg", "[misc]\nsavegame_format = " + format + "\n");
	auto r = game.RunScenario("0 newgame 4242\n5 save " + name + "\n6 end\n");
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	std::string bytes = game.Read("save/" + name + ".sav");
	EXPECT_GT(bytes.size(), 64u) << r.Describe();
	return bytes;
}

} // namespace

/*
 * Each damaged file is loaded into a running game of another seed; after every failure the good file
 * still loads (its seed comes back), and at the end the game saves and loads once more.
 */
TEST(SavegameLoadErrors, DamagedFilesFailAndTheGameGoesOn)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
	const std::string zlib = MakeSave(game, "good", "zlib");
	std::string plain = MakeSave(game, "plain", "none");
	ASSERT_FALSE(HasFailure());

	/* In the uncompressed file: MAPS holds the width at 16 and MAPT's tile bytes start at 32. */
	ASSERT_EQ(plain.substr(8, 4), "MAPS");
	ASSERT_EQ(plain.substr(24, 4), "MAPT");

	struct Case {
		const char *name;
		std::string bytes;
		const char *message; ///< The loader's line on standard output, or null for a silent refusal.
	};
	std::string newer = zlib, bad_tile = plain, bad_size = plain, bad_tag = plain, cut_chunk = plain;
	newer[5] = 42;
	bad_tile[32 + 100] = (char)0xB0;                        // tile type 11
	bad_size[16 + 2] = 3;                                   // width 0x300: no power of two
	bad_tag[24] = 'X';                                      // "XAPT" is no chunk
	cut_chunk = cut_chunk.substr(0, cut_chunk.size() - 200); // ends inside the last chunk
	/* MAPO's owner bytes follow its eight-byte chunk head; company 8 does not exist. */
	std::string bad_owner = plain;
	const size_t owners = plain.find("MAPO");
	ASSERT_NE(owners, std::string::npos);
	bad_owner[owners + 8 + 100] = 8;
	std::string bad_height = plain;
	bad_height[32 + 100] = (char)0x03;                      // a corner three levels above its flat neighbours
	const std::vector<Case> cases = {
		{"halfzlib", zlib.substr(0, zlib.size() / 2), "Load game failed: savegame is truncated."},
		{"headeronly", zlib.substr(0, 8), "Load game failed: savegame is truncated."},
		{"shortheader", zlib.substr(0, 5), nullptr},
		{"garbledzlib", zlib.substr(0, 8) + std::string(zlib.size() - 8, '\x5a'), "Load game failed: inflate() failed."},
		{"newer", newer, nullptr},
		{"badtile", bad_tile, "Load game failed: invalid tile type in the map."},
		{"badowner", bad_owner, "Load game failed: invalid tile owner in the map."},
		{"badheight", bad_height, "Load game failed: impossible terrain heights in the map."},
		{"badsize", bad_size, "Load game failed: invalid map size."},
		{"badtag", bad_tag, "Load game failed: found unknown tag in savegame (sync error)."},
		{"cutchunk", cut_chunk, "Load game failed: savegame is truncated."},
	};

	std::string script = "0 script console.log\n0 newgame 7\n";
	uint frame = 5;
	for (const Case &c : cases) {
		game.Write("save/" + std::string(c.name) + ".sav", c.bytes);
		script += std::to_string(frame) + " load " + c.name + "\n";
		script += std::to_string(frame + 5) + " load good\n";
		script += std::to_string(frame + 10) + " getseed\n";
		frame += 15;
	}
	script += std::to_string(frame) + " save again\n";
	script += std::to_string(frame + 5) + " newgame 8\n";
	script += std::to_string(frame + 10) + " load again\n";
	script += std::to_string(frame + 15) + " getseed\n";
	script += std::to_string(frame + 16) + " end\n";

	game.Write("corvane.cfg", "");
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	for (const Case &c : cases) {
		if (c.message != nullptr) {
			EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.Describe();
		}
		EXPECT_TRUE(game.Exists("save/" + std::string(c.name) + ".sav")) << c.name << ": a failed load deletes nothing";
	}
	/* Nothing but the named messages: the newer and the cut-header files are refused without a word. */
	const size_t failures = (size_t)std::count_if(cases.begin(), cases.end(), [](const Case &c) { return c.message != nullptr; });
	size_t printed = 0;
	for (size_t at = r.out.find("Load game failed"); at != std::string::npos; at = r.out.find("Load game failed", at + 1)) printed++;
	EXPECT_EQ(printed, failures) << r.Describe();

	std::vector<std::string> lines = SplitLines(game.Read("console.log"));
	std::vector<std::string> seeds;
	std::copy_if(lines.begin(), lines.end(), std::back_inserter(seeds), [](const std::string &l) { return l.rfind("Generation Seed:", 0) == 0; });
	EXPECT_EQ(seeds, std::vector<std::string>(cases.size() + 1, "Generation Seed: 4242")) << game.Read("console.log");
	EXPECT_NE(game.Read("console.log").find("Map sucessfully saved to " + game.Dir() + "/./save/again.sav"), std::string::npos)
		<< game.Read("console.log");
}
