/** @file worldgen_test.cpp World generation in the whole game: a heightmap game, an aborted game, bad pictures. */
#include "support/bmp_writer.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** A grey picture brightening from left to right: grey = 2 x column. */
std::string GreyRamp(uint32_t side)
{
	BmpPicture p;
	p.width = p.height = side;
	p.bpp = 8;
	p.palette = GreyPalette(256);
	for (uint32_t y = 0; y < side; y++) {
		// All rows are the same, so only the column matters. The cap at 255 starts with column
		// 128: a 128-wide picture ends at 254, while column 63 gives 126.
		for (uint32_t x = 0; x < side; x++)
			p.pixels.push_back((uint8_t)std::min<uint32_t>(255, x * 2));
	}
	return WriteBmp(p);
}

// The heightmap game needs a map of 128 tiles a side, so both size patches come before the picture
// is opened. The tile is read and the game saved before the second game replaces that world. In
// step 30 the abort is armed ahead of newgame, because it has to be waiting when that generation
// starts.
const char *const GAME_SCRIPT = "0 script gen.log\n"
                                "1 patch map_x 7\n"
                                "1 patch map_y 7\n"
                                "3 heightmap hill.bmp\n"
                                "5 click 435 332  # Generate\n"
                                "20 tile 64 64\n"
                                "20 save hill\n"
                                "30 genworld abort\n"
                                "30 newgame 90210\n"
                                "40 state\n"
                                "41 end\n";

// What one run leaves behind for comparison: its log without the line about the save's location,
// and the bytes of the save itself.
struct GameRun {
	std::vector<std::string> log;
	std::string save;
};

// Plays GAME_SCRIPT in a new GameLayout, so a second call starts from its own files and not from
// those of the first.
GameRun RunGame()
{
	GameLayout game;
	game.Write("scenario/heightmap/hill.bmp", GreyRamp(128));
	auto r = game.RunScenario(GAME_SCRIPT);
	// ASSERT_TRUE works only in functions that return nothing, so a failed run is recorded here
	// and the caller's own checks go on with what could be read.
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	GameRun run{SplitLines(game.Read("gen.log")), game.Read("save/hill.sav")};
	/* The save's message names the layout's own directory. */
	std::erase_if(run.log, [](const std::string &l) { return l.find("saved to") != std::string::npos; });
	return run;
}

// Keeps the order of the log, which lets callers tell the generations apart by index. With no
// match the result is empty, and the callers' at(0) then throws instead of reading past the end.
std::vector<std::string> Starting(const std::vector<std::string> &log, const std::string &prefix)
{
	std::vector<std::string> out;
	for (const std::string &l : log) {
		if (l.rfind(prefix, 0) == 0) out.push_back(l);
	}
	return out;
}

} // namespace

TEST(WorldGenWholeGame, AHeightmapGameThenAnAbortedOneTheSameEveryRun)
{
	const GameRun a = RunGame();
	const std::vector<std::string> gens = Starting(a.log, "genworld: ");
	// Has to stop the test on a wrong count, since the lines below index all four entries.
	ASSERT_EQ(gens.size(), 4u) << "start-up world, heightmap, aborted game, title world";
	EXPECT_EQ(gens[0].rfind("genworld: mode=1 size=64x64 ", 0), 0u) << gens[0];
	EXPECT_NE(gens[1].find("mode=3 size=128x128 "), std::string::npos) << gens[1];
	EXPECT_NE(gens[1].find("threaded=1 aborted=0"), std::string::npos) << gens[1];
	// The whole line is compared: the aborted game must still report the seed given to newgame,
	// 90210.
	EXPECT_EQ(gens[2], "genworld: mode=0 size=128x128 seed=90210 threaded=1 aborted=1");
	EXPECT_NE(gens[3].find("mode=1 size=64x64 "), std::string::npos) << "back on the title screen";
	EXPECT_EQ(Starting(a.log, "heightmap hill.bmp: size=128x128").size(), 1u);
	EXPECT_EQ(Starting(a.log, "genworld abort: armed").size(), 1u);

	/* Tile (64, 64) takes the picture's column 63 (the columns are mirrored): grey 126, height 7. */
	const std::vector<std::string> tile = Starting(a.log, "tile 64,64:");
	ASSERT_EQ(tile.size(), 1u);
	EXPECT_EQ(LineField(tile[0], "height"), "7") << tile[0];
	EXPECT_NE(Starting(a.log, "state date=").at(0).find("mode=title"), std::string::npos);
	// Two empty saves would also compare equal below, so the first must be shown to hold
	// something.
	EXPECT_FALSE(a.save.empty());

	const GameRun b = RunGame();
	// Compares every remaining line, including parts of the generation lines that the checks above
	// leave open.
	EXPECT_EQ(a.log, b.log);
	EXPECT_EQ(a.save, b.save) << "the same game every run";
}

TEST(WorldGenWholeGame, BadPicturesShowTheReadErrorAndTheGameGoesOn)
{
	GameLayout game;
	std::string good = GreyRamp(64);
	game.Write("scenario/heightmap/bad.bmp", "BMxx not a picture");
	/* A good header over cut pixels: the size is read, the pixels are not. */
	game.Write("scenario/heightmap/cut.bmp", good.substr(0, good.size() - 100));
	// The three pictures fail at different stages: none.bmp is not listed, bad.bmp is refused
	// before a window opens, and cut.bmp gets its window and fails after the click on Generate. An
	// errorbox step follows each of the last two.
	auto r = game.RunScenario("0 script gen.log\n"
	                          "1 patch map_x 6\n"
	                          "1 patch map_y 6\n"
	                          "2 heightmap none.bmp\n"
	                          "3 heightmap bad.bmp\n"
	                          "4 errorbox\n"
	                          "6 heightmap cut.bmp\n"
	                          "8 click 435 332  # Generate\n"
	                          "10 errorbox\n"
	                          "12 state\n"
	                          "13 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> log = SplitLines(game.Read("gen.log"));
	EXPECT_EQ(Starting(log, "heightmap none.bmp: not listed").size(), 1u) << game.Read("gen.log");
	EXPECT_EQ(Starting(log, "heightmap bad.bmp: no window").size(), 1u) << game.Read("gen.log");
	EXPECT_EQ(Starting(log, "heightmap cut.bmp: size=64x64").size(), 1u) << game.Read("gen.log");
	const std::vector<std::string> boxes = Starting(log, "errorbox: ");
	// One line for each errorbox step. A broken header and missing pixels must both give the same
	// message.
	ASSERT_EQ(boxes.size(), 2u);
	for (const std::string &b : boxes)
		EXPECT_EQ(b, "errorbox: \"Heightmap problem...\" \"The picture could not be read\"");
	EXPECT_EQ(Starting(log, "genworld: ").size(), 1u) << "only the start-up world: nothing was generated";
	EXPECT_NE(Starting(log, "state date=").at(0).find("mode=title"), std::string::npos);
}
