/** @file gfxinit_test.cpp The set choice, the digest check and the sprite numbering of a whole base graphics load. */
#include "gfx/gfxinit.h"

#include "bsx_fixture.h"
#include "core/fileio.h"
#include "core/game_main.h"
#include "core/md5.h"
#include "core/settings.h"
#include "gfx/gfxinit_table.h"
#include "gfx/palette.h"
#include "gfx/spritecache.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace bsx_fixture;

// The rows exercise the order of the rules: a Windows count of 5 wins even against 5 DOS files,
// then a DOS count of 5, and only then the fallback, which takes DOS when the Windows count is 0
// and the DOS count is not. So {3, 0} gives 1 but {3, 2} and {0, 0} give 0.
TEST(BaseSet, ChoiceByGoodFiles)
{
	struct Case {
		uint dos_ok, win_ok;
		uint8 dos;
	};
	const Case cases[] = {
	    {0, 5, 0}, {5, 5, 0}, // a complete Windows set wins
	    {5, 4, 1},            // only DOS complete
	    {3, 0, 1},            // neither: no good Windows file but some DOS ones
	    {3, 2, 0}, {0, 0, 0}, // neither otherwise
	};
	for (const Case &c : cases)
		EXPECT_EQ(ChooseBaseSet(c.dos_ok, c.win_ok), c.dos) << c.dos_ok << "/" << c.win_ok;
}

namespace {

// Runs each test in its own data directory. The data member outlives TearDown, and its destructor
// then empties the sprite tables, closes the file slots and puts the old directory back.
class DataDirTest : public ::testing::Test {
  protected:
	ScopedDataDir data{"corvane-gfxinit"};
	// Must stay declared after data, because members are initialised in declaration order and this
	// binds to a part of it.
	corvane_test::TempDir &tmp = data.tmp;
	uint8 saved_landscape = 0;
	void SetUp() override { saved_landscape = _opt.landscape; }
	void TearDown() override
	{
		_opt.landscape = saved_landscape;
		_dos_palette = 0;
	}

	/** A file of @p n one-pixel sprites; each remembers its file in x_offs and its record number in y_offs. */
	void WriteBsx(const char *name, uint n, int16 tag)
	{
		Bytes file;
		for (uint i = 0; i < n; i++) {
			// The offsets carry the tag and record number because they can be read back from a
			// loaded sprite, while the single pixel is the same everywhere.
			Bytes r = PlainRecord(1, 1, 1, tag, (int16)i);
			file.insert(file.end(), r.begin(), r.end());
		}
		// A zero size word stands where the next record's size would be and closes the list.
		Put16(file, 0);
		tmp.Write(name, ToString(file));
	}
	// Writes every file of a Windows load with its own tag, 1 to 13. Passing another nsignals
	// count makes just that file too long or too short.
	void WriteWindowsSet(uint nsignals = NSIGNALS_SPRITE_COUNT)
	{
		WriteBsx("BGX1R.BSX", MAIN_FILE_RECORD_COUNT, 1);
		WriteBsx("BGXIR.BSX", FURTHER_FILES_SPRITE_COUNT, 2);
		WriteBsx("BGXCR.BSX", 343, 3);
		WriteBsx("BGXHR.BSX", 558, 4);
		WriteBsx("BGXTR.BSX", 1195, 5);
		WriteBsx("nsignalsw.bsx", nsignals, 6);
		WriteBsx("canalsw.bsx", CANALS_SPRITE_COUNT, 7);
		WriteBsx("trkfoundw.bsx", TRKFOUND_RECORD_COUNT, 8);
		WriteBsx("autorail.bsx", AUTORAIL_SPRITE_COUNT, 9);
		WriteBsx("elrailsw.bsx", ELRAIL_SPRITE_COUNT, 10);
		WriteBsx("2ccmap.bsx", TWOCC_SPRITE_COUNT, 11);
		WriteBsx("corvane.bsx", 171, 12);
		WriteBsx("airports.bsx", 10, 13);
	}
	// Returns the file tag and record number that WriteBsx stored, so an expectation such as P(6,
	// 0) reads as the first record of nsignalsw.bsx.
	static std::pair<int, int> Origin(SpriteID id)
	{
		const RawSprite *s = GetSprite(id);
		return {s->x_offs, s->y_offs};
	}
};

} // namespace

TEST_F(DataDirTest, DigestCheckWithLowerCaseFallback)
{
	// The name on disk is lower case while the entry asks for upper case, so on a case-sensitive
	// file system the check can pass only through the fallback.
	tmp.Write("bgx1.bsx", "some bytes");
	BaseFileEntry e{"BGX1.BSX", {}};
	Md5State md5;
	Md5Reset(&md5);
	Md5AddData(&md5, "some bytes", 10);
	Md5GetDigest(&md5, e.md5);
	EXPECT_TRUE(CheckFileDigest(e, true));

	// One flipped bit in the expected digest is enough for a mismatch; the file itself is
	// unchanged.
	e.md5[0] ^= 1;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(CheckFileDigest(e, true));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("MD5 of BGX1.BSX is ****INCORRECT**** - File Corrupt."), std::string::npos);

	// An absent file also fails the check but prints nothing, unlike a file with the wrong digest.
	BaseFileEntry missing{"NOPE.BSX", {}};
	testing::internal::CaptureStderr();
	EXPECT_FALSE(CheckFileDigest(missing, true));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DataDirTest, OptionIKeepsTheDosSet)
{
	// A value of 1 set before the check stands for option -i and has to survive it.
	_dos_palette = 1;
	testing::internal::CaptureStderr();
	VerifyBaseDataFiles(); // nothing in the directory: every check fails
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(_dos_palette, 1);
	EXPECT_NE(err.find("FXBANK.CAT data file in order to run properly."), std::string::npos);
	EXPECT_NE(err.find("BSX data files in order to run properly."), std::string::npos);

	_dos_palette = 0;
	testing::internal::CaptureStderr();
	VerifyBaseDataFiles();
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(_dos_palette, 0); // neither set complete, no good DOS file: Windows
}

TEST_F(DataDirTest, SpriteNumberingOfAWholeLoad)
{
	WriteWindowsSet();
	// The second pass loads over the tables left by the first, so its expectations also cover
	// reloading for another climate.
	for (uint8 landscape : {0, 3}) {
		_opt.landscape = landscape;
		LoadSpriteTables();
		using P = std::pair<int, int>;
		/* Main file through its index table, with the skipped records. */
		EXPECT_EQ(Origin(1), landscape == 0 ? P(1, 1) : P(5, 1188)); // climate 3 replaces sprite 1 too
		EXPECT_EQ(Origin(92), P(1, 92));
		EXPECT_EQ(Origin(98), P(1, 130));
		EXPECT_EQ(Origin(131), P(1, 131));
		EXPECT_EQ(Origin(4792), P(1, 4792));
		EXPECT_EQ(Origin(130), P(1, 2)); // copied location
		EXPECT_EQ(Origin(354), P(1, 226));
		EXPECT_EQ(Origin(4793), P(2, 0));
		EXPECT_EQ(Origin(4895), P(2, 102));
		EXPECT_EQ(Origin(SPR_SIGNALS_BASE), P(6, 0));
		EXPECT_EQ(Origin(SPR_CANALS_BASE + 69), P(7, 69));
		// The slope sprites come from a different stretch of trkfoundw.bsx per climate: record 3
		// onwards for climate 0, record 231 onwards for climate 3.
		EXPECT_EQ(Origin(SPR_SLOPES_BASE), P(8, landscape == 0 ? 3 : 231));
		EXPECT_EQ(Origin(5525), P(8, (landscape == 0 ? 3 : 231) + 73));
		for (SpriteID id = 5526; id <= 5529; id++)
			EXPECT_FALSE(HasSpriteData(id)) << id;
		EXPECT_EQ(Origin(SPR_AUTORAIL_BASE), P(9, 0));
		EXPECT_EQ(Origin(SPR_ELRAIL_BASE + 52), P(10, 52));
		EXPECT_EQ(Origin(SPR_2CCMAP_BASE + 255), P(11, 255));
		EXPECT_EQ(Origin(SPR_CORVANE_BASE), P(12, 0));
		// The records of corvane.bsx do not all get consecutive ids: record 8 and the last one,
		// 170, land on ids inside the main file's range.
		EXPECT_EQ(Origin(134), P(12, 8));
		EXPECT_EQ(Origin(601), P(12, 170));
		EXPECT_EQ(Origin(SPR_AIRPORTS_BASE + 9), P(13, 9));
		if (landscape == 0) {
			EXPECT_EQ(Origin(160), P(1, 129));
			EXPECT_EQ(Origin(3924), P(1, 3924));
		} else {
			EXPECT_EQ(Origin(3924), P(5, 0)); // climate 3 overwrites the main range
			// Record 1194 is the last of the 1195 in BGXTR.BSX, yet it belongs to a lower id than
			// record 0, so the climate's index table does not run in ascending order.
			EXPECT_EQ(Origin(802), P(5, 1194));
		}
	}
	EXPECT_EQ(_palette_dirty_last, 255);
}

TEST_F(DataDirTest, WrongSpriteCountIsFatal)
{
	// One signal sprite too few leaves the running index one short of the canal base, which the
	// loader asserts before going on.
	WriteWindowsSet(NSIGNALS_SPRITE_COUNT - 1);
	_opt.landscape = 0;
	EXPECT_DEATH(LoadSpriteTables(), "load_index == SPR_CANALS_BASE");
}

TEST_F(DataDirTest, GraphicsFilesStayOutOfTheSoundBankSlot)
{
	WriteBsx("x.bsx", 3, 0);
	// The last permitted slot still works and the call returns the number of sprites read; the
	// next slot up must abort.
	EXPECT_EQ(LoadSpriteFileSequential("x.bsx", 7000, LAST_GRAPHICS_FILE_SLOT), 3u);
	EXPECT_DEATH(LoadSpriteFileSequential("x.bsx", 7000, LAST_GRAPHICS_FILE_SLOT + 1), "no file slot left");
}

TEST_F(DataDirTest, SetChoiceByTheDigestsOfTheGeneratedFiles)
{
	const std::string game_data = std::string(CORVANE_GAME_DIR) + "/data/";
	// The expected digests belong to the real data files, so this test cannot use WriteBsx and is
	// skipped where they are not readable.
	if (access((game_data + "BGX1R.BSX").c_str(), R_OK) != 0) GTEST_SKIP() << "no generated data";
	// The order matters, since a case with n files links the first n names of each list.
	const char *dos[] = {"BGX1.BSX", "BGXI.BSX", "BGXC.BSX", "BGXH.BSX", "BGXT.BSX"};
	const char *win[] = {"BGX1R.BSX", "BGXIR.BSX", "BGXCR.BSX", "BGXHR.BSX", "BGXTR.BSX"};

	struct Case {
		const char *what;
		uint dos_files, win_files; ///< how many of each set's files are present (from the first)
		const char *corrupt;       ///< a file whose content is changed
		uint8 preset;              ///< _dos_palette before the check (1 = option -i)
		uint8 expect;
	} cases[] = {
	    {"both complete", 5, 5, nullptr, 0, 0},
	    {"only Windows complete", 3, 5, nullptr, 0, 0},
	    {"only DOS complete", 5, 4, nullptr, 0, 1},
	    {"only DOS complete by a corrupt Windows file", 5, 5, "BGXHR.BSX", 0, 1},
	    {"neither, some DOS and no Windows files", 2, 0, nullptr, 0, 1},
	    {"neither otherwise", 4, 2, nullptr, 0, 0},
	    {"option -i", 5, 5, nullptr, 1, 1},
	};
	for (const Case &c : cases) {
		corvane_test::TempDir dir{"corvane-sets"};
		auto link = [&](const char *name) { symlink((game_data + name).c_str(), dir.File(name).c_str()); };
		for (uint i = 0; i < c.dos_files; i++)
			link(dos[i]);
		for (uint i = 0; i < c.win_files; i++)
			link(win[i]);
		if (c.corrupt != nullptr) {
			// The link has to go first: writing through it would overwrite the real data file it
			// points to.
			unlink(dir.File(c.corrupt).c_str());
			dir.Write(c.corrupt, "not the file");
		}
		std::string d = dir.Path() + "/";
		// Only a pointer is stored, so d must stay alive and unmodified while the check runs.
		_directories.data_dir = d.data();
		_dos_palette = c.preset;
		testing::internal::CaptureStderr();
		VerifyBaseDataFiles();
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_EQ(_dos_palette, c.expect) << c.what;
		// The corrupt file must also be named in the output, not merely lose its set the choice.
		if (c.corrupt != nullptr) {
			EXPECT_NE(err.find(std::string("MD5 of ") + c.corrupt + " is ****INCORRECT****"), std::string::npos) << err;
		}
	}
}
