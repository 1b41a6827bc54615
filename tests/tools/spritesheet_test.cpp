/** @file spritesheet_test.cpp The contact-sheet tool renders sprites through the game's loader into a PNG. */
#include "common/file_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

TEST(Spritesheet, WritesAPngOfTheRange)
{
	/* Run in a temporary layout of the game, never in the build tree. */
	namespace fs = std::filesystem;
	fs::path dir = fs::temp_directory_path() / ("corvane-sheet-" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	fs::create_directory_symlink(fs::path(CORVANE_GAME_DIR) / "data", dir / "data");
	std::string cmd = "cd '" + dir.string() + "' && '" CORVANE_GAME_DIR "/spritesheet' 700 800 sheet.png";
	ASSERT_EQ(std::system(cmd.c_str()), 0);
	std::string png;
	ASSERT_TRUE(ReadWholeFile((dir / "sheet.png").string(), png));
	ASSERT_GT(png.size(), 33u);
	EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
	EXPECT_EQ(png.compare(12, 4, "IHDR"), 0);
	/* A range outside the sprite numbers is refused. */
	cmd = "cd '" + dir.string() + "' && '" CORVANE_GAME_DIR "/spritesheet' 5 16383 bad.png 2>/dev/null";
	EXPECT_NE(std::system(cmd.c_str()), 0);
	fs::remove_all(dir);
}
