/** @file fios_test.cpp File lists: kinds, hidden entries, sorting, browsing, save paths and deletion. */
#include "core/fios.h"

#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

class FileListTest : public ::testing::Test {
protected:
	corvane_test::TempDir dir{"fios-test"};
	// Taken when the fixture is constructed, before a test body changes the order; TearDown puts
	// it back.
	uint8 old_order = _savegame_sort_order;

	void SetUp() override
	{
		/* Point the savegame list at the fixture directory. */
		ListSavegameFiles(SLD_LOAD_GAME);
		// Copied after the listing call, which selects the savegame path. The list made above came
		// before this copy, so tests list again to read the fixture directory.
		strcpy(_browse_path, dir.Path().c_str());
	}
	void TearDown() override
	{
		FreeFileList();
		_savegame_sort_order = old_order;
	}

	void File(const std::string &name, const std::string &content, time_t mtime)
	{
		dir.Write(name, content);
		// Set after the write, because writing would replace the time. The date sorting tests rely
		// on these exact values.
		struct utimbuf t = {mtime, mtime};
		utime(dir.File(name).c_str(), &t);
	}

	static std::vector<std::string> Titles()
	{
		std::vector<std::string> out;
		for (uint i = 0; i < _file_list_count; i++) out.emplace_back(_file_list[i].title);
		return out;
	}
};

// Builds the start of an old-format file: the title padded with nulls to 48 bytes, then other
// data. "Old Game" has 8 characters, so 40 nulls follow it.
std::string OldTitle(const char *title)
{
	std::string s(title);
	s.resize(48, '\0');
	return s + "rest of the old game";
}

} // namespace

TEST_F(FileListTest, KindsOrderAndHiddenEntries)
{
	File("a.sav", "x", 1000);
	File("B.SAV", "x", 3000);
	File("c.sv1", OldTitle("Old Game"), 2000);
	// The next three are left out of the list: a wrong extension, a leading dot, no extension. The
	// dot rule hides .hiddendir as well.
	File("d.txt", "x", 500);
	File(".hidden.sav", "x", 500);
	File("noext", "x", 500);
	File("y/inner.sav", "x", 500);
	File("X/inner.sav", "x", 500);
	File(".hiddendir/inner.sav", "x", 500);

	_savegame_sort_order = 0; // oldest first
	ListSavegameFiles(SLD_LOAD_GAME);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "X/ (Directory)", "y/ (Directory)", "a", "Old Game", "B"}));
	EXPECT_EQ(_file_list[0].kind, FIOS_TYPE_PARENT);
	EXPECT_EQ(_file_list[1].kind, FIOS_TYPE_DIR);
	EXPECT_EQ(_file_list[3].kind, FIOS_TYPE_FILE);
	EXPECT_EQ(_file_list[4].kind, FIOS_TYPE_OLDFILE);
	// The title came from the file's content, while name still holds the name on disk.
	EXPECT_STREQ(_file_list[4].name, "c.sv1");

	_savegame_sort_order = 1; // newest first
	ListSavegameFiles(SLD_LOAD_GAME);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "X/ (Directory)", "y/ (Directory)", "B", "Old Game", "a"}));

	_savegame_sort_order = 2; // by title, ascending; directories keep their place
	ListSavegameFiles(SLD_LOAD_GAME);
	// Having a before B shows that case is ignored; by character code B would come first.
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "X/ (Directory)", "y/ (Directory)", "a", "B", "Old Game"}));
	_savegame_sort_order = 3;
	ListSavegameFiles(SLD_LOAD_GAME);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "X/ (Directory)", "y/ (Directory)", "Old Game", "B", "a"}));

	/* Saving a game lists no old-format files. */
	ListSavegameFiles(SLD_SAVE_GAME);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "X/ (Directory)", "y/ (Directory)", "B", "a"}));
}

TEST_F(FileListTest, EqualTimesSortByTitleInEitherDirection)
{
	for (const char *name : {"m.sav", "k.sav", "z.sav", "a.sav"}) File(name, "x", 5000);
	for (uint8 order : {0, 1}) {
		_savegame_sort_order = order;
		ListSavegameFiles(SLD_LOAD_GAME);
		std::vector<std::string> expect = {"a", "k", "m", "z"};
		// With equal times the title decides, in the same direction as the sort. The parent entry
		// is inserted after the reversal because it stays on top in both orders.
		if (order == 1) std::reverse(expect.begin(), expect.end());
		expect.insert(expect.begin(), ".. (Parent directory)");
		EXPECT_EQ(Titles(), expect) << int(order);
	}
}

TEST_F(FileListTest, OtherListsAndTitles)
{
	File("s.scn", "x", 100);
	File("old.sv0", "short", 100); // fewer than 48 bytes of title
	File("h.BMP", "x", 100);
	// Byte 0x01 is shown as '?'. The next file, whose name has 204 characters, does not appear in
	// the list at all.
	File("bad\x01name.scn", "x", 100);
	File(std::string(200, 'n') + ".scn", "x", 100);

	_savegame_sort_order = 2;
	ListScenarioFiles(SLD_LOAD_SCENARIO);
	// The first listing switches to the scenario path, this copy aims it at the fixture directory,
	// and the second listing reads that.
	strcpy(_browse_path, dir.Path().c_str());
	ListScenarioFiles(SLD_LOAD_SCENARIO);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "bad?name", "Corrupt file", "s"}));
	EXPECT_EQ(_file_list[2].kind, FIOS_TYPE_OLD_SCENARIO);

	ListHeightmapFiles(SLD_LOAD_HEIGHTMAP);
	strcpy(_browse_path, dir.Path().c_str());
	ListHeightmapFiles(SLD_LOAD_HEIGHTMAP);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "h"}));
	EXPECT_EQ(_file_list[1].kind, FIOS_TYPE_BMP);
}

TEST_F(FileListTest, BrowsingUpAndDown)
{
	FileListItem parent{FIOS_TYPE_PARENT, 0, "", ".."};
	struct Case {
		const char *from;
		const char *to;
	};
	// Going up drops the last path component, but / stays /. The null result means that the
	// directory changed and no file was chosen.
	const Case ups[] = {{"/usr/local/games", "/usr/local"}, {"/usr", "/"}, {"/", "/"}};
	for (const Case &c : ups) {
		strcpy(_browse_path, c.from);
		EXPECT_EQ(BrowseFileListItem(&parent), nullptr);
		EXPECT_STREQ(_browse_path, c.to) << c.from;
	}

	strcpy(_browse_path, "/");
	ListSavegameFiles(SLD_LOAD_GAME);
	EXPECT_TRUE(_file_list_count == 0 || _file_list[0].kind != FIOS_TYPE_PARENT);

	FileListItem sub{FIOS_TYPE_DIR, 0, "", "usr"};
	strcpy(_browse_path, "/");
	// From / no second slash is added; further down, one separates the names.
	BrowseFileListItem(&sub);
	EXPECT_STREQ(_browse_path, "/usr");
	BrowseFileListItem(&sub);
	EXPECT_STREQ(_browse_path, "/usr/usr");

	/* A change that would not fit the browse path is refused whole. */
	std::string deep = "/" + std::string(BROWSE_PATH_SIZE - 5, 'd');
	// deep is BROWSE_PATH_SIZE - 4 characters long; "/usr" would make it BROWSE_PATH_SIZE, leaving
	// no room for the terminating null.
	strcpy(_browse_path, deep.c_str());
	BrowseFileListItem(&sub);
	EXPECT_EQ(std::string(_browse_path), deep);

	FileListItem file{FIOS_TYPE_FILE, 0, "t", "game.sav"};
	strcpy(_browse_path, "/saves");
	EXPECT_STREQ(BrowseFileListItem(&file), "/saves/game.sav");
}

TEST_F(FileListTest, SavePathsAndDeletion)
{
	char buf[BROWSE_PATH_SIZE];
	std::string base = dir.Path() + "/";
	ASSERT_TRUE(BuildSaveFilePath(buf, "game.SAV", sizeof(buf)));
	EXPECT_EQ(std::string(buf), base + "game.SAV");
	ASSERT_TRUE(BuildSaveFilePath(buf, "game", sizeof(buf)));
	EXPECT_EQ(std::string(buf), base + "game.sav");
	// An existing .sav ending is kept in either case, as with game.SAV, but .sv1 does not count as
	// one and gets .sav appended.
	ASSERT_TRUE(BuildSaveFilePath(buf, "game.sv1", sizeof(buf)));
	EXPECT_EQ(std::string(buf), base + "game.sv1.sav");
	EXPECT_FALSE(BuildSaveFilePath(buf, std::string(300, 'x').c_str(), sizeof(buf)));

	File("gone.sav", "x", 100);
	EXPECT_TRUE(PathExists(dir.File("gone.sav").c_str()));
	// The name is given without .sav, as in the second BuildSaveFilePath call; deleting again
	// fails because the file is gone.
	EXPECT_TRUE(DeleteSaveFile("gone"));
	EXPECT_FALSE(PathExists(dir.File("gone.sav").c_str()));
	EXPECT_FALSE(DeleteSaveFile("gone"));

	const char *path;
	uint32 mb = 0;
	EXPECT_EQ(GetFileListPathInfo(&path, &mb), STR_FILE_LIST_FREE_SPACE);
	EXPECT_STREQ(path, dir.Path().c_str());
	strcpy(_browse_path, "/no/such/directory/anywhere");
	EXPECT_EQ(GetFileListPathInfo(&path, &mb), STR_FILE_LIST_FREE_SPACE_UNKNOWN);
}
