/** @file newbsx_config_test.cpp The scan of the data directory, the loaded game's list against the scanned files and
 * the parameter texts. */
#include "bsx_fixture.h"

#include "core/md5.h"
#include "newbsx/newbsx_config.h"

#include <unistd.h>

using bsx::Action;
using bsx::ExtensionWriter;

namespace {

// The smallest file the scan can list: the information action alone. The same arguments give the
// same bytes, so a test can work out the digest of a file it wrote earlier.
std::string FileOf(uint32 id, const char *title)
{
	ExtensionWriter w;
	w.Add(Action(0x08).U8(7).U32(id).Text(title).Text("About"));
	return w.Finish();
}

// The digest covers the whole file, from the opening record to the end record, as the scan's own
// digest must for the two to agree.
void Md5Of(const std::string &bytes, uint8 out[16])
{
	Md5State md5;
	Md5Reset(&md5);
	Md5AddData(&md5, bytes.data(), bytes.size());
	Md5GetDigest(&md5, out);
}

// `data` is declared after `dir` and so is destroyed first: the data directory setting goes before
// the directory it points to.
class BSXListTest : public ::testing::Test {
  protected:
	corvane_test::TempDir dir;
	std::unique_ptr<corvane_test::ScopedDataDir> data;

	void SetUp() override { data = std::make_unique<corvane_test::ScopedDataDir>(dir.Path() + "/"); }
	// The lists and the loader's state are globals that outlive the fixture, so without this the
	// next test would start with entries of this one.
	void TearDown() override
	{
		DropBSXConfigList(&_bsx_scanned_files);
		DropBSXConfigList(&_bsx_game_list);
		ResetBSXLoaderState();
	}
	static std::vector<std::string> ScannedNames()
	{
		std::vector<std::string> v;
		for (const BSXConfigEntry *c = _bsx_scanned_files; c != nullptr; c = c->next)
			v.push_back(c->filename);
		return v;
	}
	// calloc leaves the link, flags, parameters and texts empty, and the digest all zero when none
	// is given. The caller hangs the entry into a list, which DropBSXConfigList later takes down.
	static BSXConfigEntry *Entry(const char *name, uint32 id, const uint8 *md5 = nullptr)
	{
		BSXConfigEntry *c = static_cast<BSXConfigEntry *>(calloc(1, sizeof(BSXConfigEntry)));
		c->filename = strdup(name);
		c->bsxid = id;
		if (md5 != nullptr) memcpy(c->md5sum, md5, 16);
		return c;
	}
};

// The expected order ignores case: by plain byte values "beta" would come after "Gamma". Hidden
// names, the IDs 0 and 0xFFFFFFFF and other endings are left out, while .BSX in capitals counts.
TEST_F(BSXListTest, TheScanFindsEveryFileBelowTheDataDirectorySortedByTitle)
{
	dir.Write("a.bsx", FileOf(1, "beta"));
	dir.Write("sub/b.BSX", FileOf(2, "Alpha"));
	dir.Write("sub/deeper/c.bsx", FileOf(4, "Gamma"));
	dir.Write(".hidden/d.bsx", FileOf(3, "hidden directory"));
	dir.Write(".e.bsx", FileOf(5, "hidden file"));
	dir.Write("zero.bsx", FileOf(0, "no ID"));
	dir.Write("all.bsx", FileOf(0xFFFFFFFF, "every ID"));
	dir.Write("notes.txt", FileOf(6, "not an extension"));
	dir.Write("a.bsx.bak", FileOf(7, "not an extension either"));
	/* A link back up the path is not followed, so the scan ends and finds every file once. */
	ASSERT_EQ(symlink(dir.Path().c_str(), dir.File("sub/loop").c_str()), 0);

	EXPECT_EQ(RescanBSXFiles(), 3u);
	EXPECT_EQ(ScannedNames(), (std::vector<std::string>{"sub/b.BSX", "a.bsx", "sub/deeper/c.bsx"}));
	// A null digest asks for the ID alone; with a digest both must match, so the single flipped
	// bit below is enough to find nothing.
	const BSXConfigEntry *b = FindScannedBSXFile(2, nullptr);
	ASSERT_NE(b, nullptr);
	EXPECT_STREQ(b->name, "Alpha");
	EXPECT_STREQ(b->info, "About");
	uint8 md5[16];
	Md5Of(FileOf(2, "Alpha"), md5);
	EXPECT_EQ(memcmp(b->md5sum, md5, 16), 0);
	EXPECT_EQ(FindScannedBSXFile(2, md5), b);
	md5[0] ^= 1;
	EXPECT_EQ(FindScannedBSXFile(2, md5), nullptr);
	EXPECT_EQ(FindScannedBSXFile(3, nullptr), nullptr);

	/* A rescan starts from nothing. */
	ASSERT_EQ(unlink(dir.File("a.bsx").c_str()), 0);
	EXPECT_EQ(RescanBSXFiles(), 2u);
	EXPECT_EQ(ScannedNames(), (std::vector<std::string>{"sub/b.BSX", "sub/deeper/c.bsx"}));
}

TEST_F(BSXListTest, TheLoadedGamesListAgainstTheScannedFiles)
{
	const std::string one = FileOf(1, "One"), two = FileOf(2, "Two");
	dir.Write("moved/deep/one.bsx", one);
	dir.Write("two.bsx", two);
	RescanBSXFiles();
	uint8 md5_one[16], md5_two[16];
	Md5Of(one, md5_one);
	Md5Of(two, md5_two);
	uint8 other[16] = {1, 2, 3};

	// The worst entry decides the result. The third list has entries found by ID alone as well as
	// the unknown ID 9, and the answer is missing, not compatible. An empty list lacks nothing and
	// counts as all found.
	struct Case {
		std::vector<std::pair<uint32, const uint8 *>> entries;
		int result;
	};
	const Case cases[] = {
	    {{{1, md5_one}, {2, md5_two}}, BSX_LIST_ALL_FOUND},
	    {{{1, md5_one}, {2, other}}, BSX_LIST_COMPATIBLE},
	    {{{2, other}, {9, other}, {1, other}}, BSX_LIST_MISSING},
	    {{}, BSX_LIST_ALL_FOUND},
	};
	for (const Case &c : cases) {
		DropBSXConfigList(&_bsx_game_list);
		// `l` points at the link to fill next, so the entries are appended in the order of the
		// case and the first one needs no special treatment.
		BSXConfigEntry **l = &_bsx_game_list;
		for (const auto &[id, md5] : c.entries) {
			*l = Entry("old/place.bsx", id, md5);
			l = &(*l)->next;
		}
		EXPECT_EQ(CheckBSXConfigListOfGame(), c.result) << c.entries.size();
		for (const BSXConfigEntry *e = _bsx_game_list; e != nullptr; e = e->next) {
			const BSXConfigEntry *found = FindScannedBSXFile(e->bsxid, nullptr);
			if (found == nullptr) {
				EXPECT_EQ(e->flags, BSX_CFG_NOT_FOUND);
				EXPECT_STREQ(e->filename, "old/place.bsx");
				continue;
			}
			/* Found by ID alone, the entry takes the present file's name and digest. */
			EXPECT_STREQ(e->filename, found->filename);
			EXPECT_EQ(memcmp(e->md5sum, found->md5sum, 16), 0);
			EXPECT_STREQ(e->name, found->name);
			// Compares with the digest worked out from the written bytes, not with another value
			// of the scan. Only IDs 1 and 2 get here, as ID 9 has left the loop above.
			bool same = memcmp(found->md5sum, e->bsxid == 1 ? md5_one : md5_two, 16) == 0;
			EXPECT_TRUE(same);
		}
	}
	/* The compatible flag marks exactly the entries found by ID alone. */
	DropBSXConfigList(&_bsx_game_list);
	_bsx_game_list = Entry("x.bsx", 1, md5_one);
	_bsx_game_list->next = Entry("y.bsx", 2, other);
	CheckBSXConfigListOfGame();
	EXPECT_EQ(_bsx_game_list->flags, 0);
	EXPECT_EQ(_bsx_game_list->next->flags, BSX_CFG_COMPATIBLE);
	EXPECT_STREQ(_bsx_game_list->filename, "moved/deep/one.bsx");
}

/* A loaded game's list is compared with the one the files were loaded from: any change of file, digest, parameter or
 * order means loading them again. */
TEST_F(BSXListTest, TheListTheFilesWereLoadedFrom)
{
	const uint8 md5[16] = {7};
	// Drops the old list first, so each case starts from the very list that was loaded and differs
	// from it by its one change.
	auto build = [&md5](BSXConfigEntry **list) {
		DropBSXConfigList(list);
		*list = Entry("a.bsx", 1, md5);
		(*list)->next = Entry("b.bsx", 2, md5);
		(*list)->num_params = 2;
		(*list)->param[0] = 5;
		(*list)->param[1] = 6;
	};
	build(&_bsx_game_list);
	RunBSXLoadingStages(6000, 20); // the files are missing: switched off, but the list is what was loaded
	EXPECT_TRUE(IsBSXConfigListLoaded());

	// The lambdas capture nothing, which lets them convert to this plain function pointer. They
	// take the address of the list's head because some cases replace or drop the first entry.
	struct Case {
		const char *what;
		void (*change)(BSXConfigEntry **list);
	};
	const Case cases[] = {
	    {"a parameter", [](BSXConfigEntry **l) { (*l)->param[1] = 7; }},
	    {"a parameter more", [](BSXConfigEntry **l) { (*l)->num_params = 3; }},
	    {"a parameter less", [](BSXConfigEntry **l) { (*l)->num_params = 1; }},
	    {"a digest", [](BSXConfigEntry **l) { (*l)->next->md5sum[15] = 1; }},
	    {"a file name", [](BSXConfigEntry **l) { (*l)->next->filename[0] = 'c'; }},
	    {"the order",
	     [](BSXConfigEntry **l) {
		     // Turns a, b into b, a. The first entry's link is cleared before b points back to it;
		     // otherwise the two would form a ring and a walk along the list would not end.
		     BSXConfigEntry *b = (*l)->next;
		     (*l)->next = nullptr;
		     b->next = *l;
		     *l = b;
	     }},
	    {"a file less", [](BSXConfigEntry **l) { DropBSXConfigList(&(*l)->next); }},
	    {"a file more", [](BSXConfigEntry **l) { (*l)->next->next = Entry("c.bsx", 3); }},
	    {"no files", [](BSXConfigEntry **l) { DropBSXConfigList(l); }},
	};
	for (const Case &c : cases) {
		build(&_bsx_game_list);
		c.change(&_bsx_game_list);
		EXPECT_FALSE(IsBSXConfigListLoaded()) << c.what;
	}
	/* Flags and texts are not part of it. */
	build(&_bsx_game_list);
	// With num_params at 2, param[100] lies beyond the parameters in use, so a value there must
	// not count as a change.
	_bsx_game_list->flags = BSX_CFG_COMPATIBLE;
	_bsx_game_list->param[100] = 9;
	EXPECT_TRUE(IsBSXConfigListLoaded());
}

TEST(BSXParameterText, ParsedAndWritten)
{
	// A count of -1 means that the whole text is refused, and `values` is then empty, so nothing
	// is asked of the items.
	struct Case {
		const char *text;
		int count;
		std::vector<uint32> values;
	};
	// Numbers follow the C prefixes: 0x10 is 16 and 010 is octal 8, which is why 08 is refused. -1
	// wraps to 0xFFFFFFFF. One comma or a space separates, but a comma with no number after it is
	// an error, as is an empty text.
	const Case cases[] = {
	    {"1 2 3", 3, {1, 2, 3}}, {"0x10,8", 2, {16, 8}}, {"-1 010", 2, {0xFFFFFFFF, 8}},
	    {"+7", 1, {7}},          {"1,", -1, {}},         {"1,,2", -1, {}},
	    {"1 x", -1, {}},         {"1;2", -1, {}},        {"", -1, {}},
	    {"08", -1, {}},
	};
	for (const Case &c : cases) {
		uint32 items[128] = {};
		EXPECT_EQ(ParseIntListText(c.text, items, 128), c.count) << c.text;
		for (size_t i = 0; i < c.values.size(); i++)
			EXPECT_EQ(items[i], c.values[i]) << c.text << " " << i;
	}
	std::string many;
	for (int i = 0; i < 128; i++)
		many += (i ? " " : "") + std::to_string(i);
	uint32 items[128];
	EXPECT_EQ(ParseIntListText(many.c_str(), items, 128), 128);
	// One number too many refuses the text instead of cutting it to the 128 that fit.
	EXPECT_EQ(ParseIntListText((many + " 5").c_str(), items, 128), -1) << "a 129th number";

	BSXConfigEntry e{};
	e.num_params = 3;
	e.param[0] = 1;
	e.param[1] = 2;
	// Written as a signed number, so it comes out as -1, the form the parser above turns back into
	// 0xFFFFFFFF.
	e.param[2] = 0xFFFFFFFF;
	char buf[64];
	FormatBSXParameterText(buf, &e, lastof(buf));
	EXPECT_STREQ(buf, "1 2 -1");
	// No parameters must still write an empty text, or the buffer would keep "1 2 -1" from the
	// call before.
	e.num_params = 0;
	FormatBSXParameterText(buf, &e, lastof(buf));
	EXPECT_STREQ(buf, "");
}

} // namespace
