/** @file spritesheet_test.cpp The contact-sheet tool renders sprites through the game's loader into a PNG. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Spritesheet, WritesAPngOfTheRange)
{
	/* Run in a temporary layout of the game, never in the build tree. */
	corvane_test::TempDir dir("corvane-sheet");
	std::filesystem::create_directory_symlink(CORVANE_GAME_DIR "/data", dir.File("data"));
	auto sheet = [&](const std::string &args) {
		return corvane_test::RunProgram({"/bin/sh", "-c", "cd '" + dir.Path() + "' && exec '" CORVANE_GAME_DIR "/spritesheet' " + args});
	};
	corvane_test::RunResult r = sheet("700 800 sheet.png");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string png = dir.Read("sheet.png");
	ASSERT_GT(png.size(), 33u);
	EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
	EXPECT_EQ(png.compare(12, 4, "IHDR"), 0);
	/* A range outside the sprite numbers, a word that is no number and a landscape that does not exist are refused. */
	for (const char *args : {"5 16383 bad.png", "first 10 bad.png", "0 10x bad.png", "0 10 bad.png 4"}) {
		r = sheet(args);
		EXPECT_FALSE(r.Succeeded()) << args;
		EXPECT_FALSE(dir.Exists("bad.png")) << args;
	}
}
