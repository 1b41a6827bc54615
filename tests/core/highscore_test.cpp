/*
 * Checks the high-score tables: ranking a company's score, choosing its title, building the table
 * of all companies, and saving and loading the file. The tables are one global array, with rows 0
 * to 3 for the difficulty levels and row 4 for the companies of the current game. The fixture
 * clears that array and picks level 1 before each test, and builds companies with chosen scores
 * for the ranking functions to read.
 */
#include <gtest/gtest.h>

#include "core/highscore.h"
#include "core/misc.h"
#include "core/settings.h"
#include "support/game_layout.h"
#include "support/scenario.h"

#include <cstring>
#include <string>

using namespace corvane_test;

namespace {

class HighScoreTest : public testing::Test {
  protected:
	void SetUp() override
	{
		memset(_highscore_table, 0, sizeof(_highscore_table));
		_opt.diff_level = 1;
	}
	/** A company whose last quarter scored the given points. */
	const PlayerRecord *CompanyScoring(uint16 score)
	{
		Owner c = s.AddCompany();
		s.Company(c).economy_history[0].performance_score = score;
		return &s.Company(c);
	}
	Scenario s;
	TempDir dir;
};

} // namespace

// The return value is the rank from 0, or -1 when the score does not enter. The first 700 goes in
// at rank 1, which moves the old 700 to 2, 500 to 3 and 300 to 4, and drops 100.
TEST_F(HighScoreTest, InsertionKeepsTheTableSorted)
{
	HighScore *t = _highscore_table[1];
	const uint16 old_scores[5] = {900, 700, 500, 300, 100};
	for (uint i = 0; i < 5; i++)
		t[i].score = old_scores[i];

	EXPECT_EQ(InsertHighScore(CompanyScoring(700)), 1); /* equal scores go above */
	EXPECT_EQ(t[1].score, 700);
	EXPECT_EQ(t[2].score, 700);
	EXPECT_EQ(t[4].score, 300);
	EXPECT_EQ(t[1].title, PerformanceTitleForScore(700));

	/* Equal to the fifth: enters at rank 4 and pushes the old fifth out. */
	EXPECT_EQ(InsertHighScore(CompanyScoring(300)), 4);
	// The lowest entry is now 300, so 299 falls just short.
	EXPECT_EQ(InsertHighScore(CompanyScoring(299)), -1);
	EXPECT_EQ(t[0].score, 900);
}

TEST_F(HighScoreTest, NoEntryAfterCheatsOrForAnUnknownLevel)
{
	const PlayerRecord *p = CompanyScoring(500);
	_cheats[CHEAT_MAGIC_BULLDOZER].been_used = 1;
	EXPECT_EQ(InsertHighScore(p), -1);
	// The flag is cleared so that the refusals below can only come from the level.
	_cheats[CHEAT_MAGIC_BULLDOZER].been_used = 0;
	// 4 is the first value past the difficulty rows. It is a real row of the array, but
	// InsertHighScore must not write to it.
	for (uint8 level : {4, 9, 255}) {
		_opt.diff_level = level;
		EXPECT_EQ(InsertHighScore(p), -1);
	}
	_opt.diff_level = 3;
	EXPECT_EQ(InsertHighScore(p), 0);
}

// The scores sit on both sides of a boundary, 319 and 320, then 959 and 960; from 960 upwards the
// title no longer changes.
TEST_F(HighScoreTest, PerformanceTitles)
{
	EXPECT_EQ(PerformanceTitleForScore(0), 0x0236);
	EXPECT_EQ(PerformanceTitleForScore(319), 0x0236);
	EXPECT_EQ(PerformanceTitleForScore(320), 0x0237);
	EXPECT_EQ(PerformanceTitleForScore(959), 0x023C - 1);
	EXPECT_EQ(PerformanceTitleForScore(960), 0x023C);
	EXPECT_EQ(PerformanceTitleForScore(65535), 0x023C);
}

TEST_F(HighScoreTest, AllCompaniesTable)
{
	EXPECT_EQ(BuildAllCompaniesHighScores(), -1);
	const PlayerRecord *low = CompanyScoring(100);
	CompanyScoring(600);
	CompanyScoring(300);
	// The result is the rank of the acting company: with 600, 300 and 100 in order, the company
	// with 100 is at 2.
	s.ActAs(low->index);
	EXPECT_EQ(BuildAllCompaniesHighScores(), 2);
	EXPECT_EQ(_highscore_table[4][0].score, 600);
	EXPECT_EQ(_highscore_table[4][2].score, 100);
	EXPECT_EQ(_highscore_table[4][3].score, 0);
}

TEST_F(HighScoreTest, FileRoundTrip)
{
	for (uint t = 0; t < 4; t++) {
		for (uint r = 0; r < 5; r++) {
			snprintf(_highscore_table[t][r].name, sizeof(_highscore_table[t][r].name), "T%u R%u", t, r);
			_highscore_table[t][r].score = (uint16)(1000 * t + r);
		}
	}
	memset(_highscore_table[2][3].name, 'n', sizeof(_highscore_table[2][3].name) - 1); /* the longest name */
	strcpy(_highscore_table[4][0].name, "not saved");
	std::string path = dir.File("hs.dat");
	SaveHighScoresToFile(path.c_str());
	// Filling the tables with a junk pattern ensures that what is checked below was written by the
	// load.
	memset(_highscore_table, 0xAA, sizeof(_highscore_table));
	LoadHighScoresFromFile(path.c_str());
	EXPECT_STREQ(_highscore_table[0][0].name, "T0 R0");
	EXPECT_EQ(_highscore_table[3][4].score, 3004);
	EXPECT_EQ(_highscore_table[3][4].title, PerformanceTitleForScore(3004));
	EXPECT_EQ(strlen(_highscore_table[2][3].name), 99u);
	// Row 4 is not stored in the file, but loading still clears it.
	EXPECT_EQ(_highscore_table[4][0].name[0], '\0');
	/* Each record is its length byte, its name and four bytes: 19 names of 5 bytes and one of 99. */
	EXPECT_EQ(dir.Read("hs.dat").size(), 20u * 5 + 19 * 5 + 99);
}

TEST_F(HighScoreTest, CorruptAndShortFiles)
{
	/* A name length of 255 with only a few bytes behind it, a claimed length above the field, a missing file. */
	std::string overlong = std::string(1, (char)150) + std::string(150, 'q') + std::string("\x10\x00\x00\x00", 4);
	// The length byte claims 150, but a name holds 99 bytes. The reader must skip the other 51 to
	// find the score, whose bytes 10 00 give 16 with the low byte first.
	dir.Write("long.dat", overlong);
	LoadHighScoresFromFile(dir.File("long.dat").c_str());
	EXPECT_EQ(strlen(_highscore_table[0][0].name), 99u);
	EXPECT_EQ(_highscore_table[0][0].score, 16);
	EXPECT_EQ(_highscore_table[0][1].name[0], '\0');

	/* A long name whose 100th byte is inside a two-byte character loses the whole character. */
	std::string accented;
	for (uint i = 0; i < 60; i++)
		accented += "\xC3\xA9";
	dir.Write("accent.dat", std::string(1, (char)accented.size()) + accented + std::string("\x01\x00\x00\x00", 4));
	LoadHighScoresFromFile(dir.File("accent.dat").c_str());
	// 60 characters of two bytes make 120. A cut at 99 would split the 50th character, so 49
	// remain, which is 98 bytes.
	EXPECT_EQ(strlen(_highscore_table[0][0].name), 98u);
	EXPECT_EQ(_highscore_table[0][0].score, 1);

	dir.Write("short.dat", std::string(1, (char)255) + "abc");
	LoadHighScoresFromFile(dir.File("short.dat").c_str());
	// The name breaks off after three of its 255 bytes; nothing of the partial record may stay,
	// and the rows loaded before are gone too.
	for (auto &table : _highscore_table) {
		for (auto &e : table) {
			EXPECT_EQ(e.name[0], '\0');
			EXPECT_EQ(e.score, 0);
		}
	}
	LoadHighScoresFromFile(dir.File("missing.dat").c_str());
	EXPECT_EQ(_highscore_table[0][0].score, 0);
}
