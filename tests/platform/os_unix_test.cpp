/*
 * Tries the Unix file helpers on the real file system. The entry filter gets a directory path, a
 * directory entry and a stat buffer that it fills, so the test keeps one entry and one buffer and
 * changes the name between calls.
 */
#include <gtest/gtest.h>

#include "platform/os_unix.h"
#include "support/game_layout.h"

#include <cstring>
#include <string>

TEST(OsServices, RootPaths)
{
	EXPECT_FALSE(IsRootPath("")); // nothing is read past the terminator
	EXPECT_TRUE(IsRootPath("/"));
	EXPECT_FALSE(IsRootPath("/home"));
}

TEST(OsServices, ListableFiles)
{
	corvane_test::TempDir tmp("corvane-list");
	tmp.Write("game.sav", "x");
	struct dirent ent {};
	struct stat st;

	std::strcpy(ent.d_name, "game.sav");
	EXPECT_TRUE(IsListableFile(tmp.Path().c_str(), &ent, &st));
	EXPECT_EQ(st.st_size, 1);

	std::strcpy(ent.d_name, ".hidden");
	tmp.Write(".hidden", "x");
	EXPECT_FALSE(IsListableFile(tmp.Path().c_str(), &ent, &st));

	std::strcpy(ent.d_name, "missing.sav");
	EXPECT_FALSE(IsListableFile(tmp.Path().c_str(), &ent, &st));

	/* A path that does not fit is skipped rather than cut into the name of another file. */
	std::string deep = tmp.Path() + "/" + std::string(240, 'd');
	// The name goes back to the one accepted at first, so that the directory path alone makes the
	// difference.
	std::strcpy(ent.d_name, "game.sav");
	EXPECT_FALSE(IsListableFile(deep.c_str(), &ent, &st));
}

TEST(OsServices, FreeDiskSpace)
{
	uint32 mb = 0;
	EXPECT_TRUE(GetFreeDiskSpaceMb("/", &mb));
	// A null result pointer asks just whether the query works.
	EXPECT_TRUE(GetFreeDiskSpaceMb("/", nullptr));
	EXPECT_FALSE(GetFreeDiskSpaceMb("/no/such/directory/here", &mb));
	EXPECT_FALSE(PasteFromClipboard());
	EXPECT_STREQ(FileNameToOs("a.sav"), "a.sav");
	EXPECT_STREQ(FileNameToInternal("a.sav"), "a.sav");
}
