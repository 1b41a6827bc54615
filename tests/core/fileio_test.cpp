#include <gtest/gtest.h>

#include "core/fileio.h"
#include "core/game_main.h"
#include "support/game_layout.h"

#include <cstring>
#include <string>

namespace {

/** A data directory of small files; the reader is pointed at it for the test. */
class FileIoTest : public ::testing::Test {
protected:
	corvane_test::TempDir tmp{"corvane-fio"};
	corvane_test::ScopedDataDir data_dir{tmp.Path()};

	/** A file whose byte at offset i is (i * 7 + i / 256) & 0xFF, so every offset is recognisable. */
	static std::string Pattern(size_t size)
	{
		std::string s(size, '\0');
		for (size_t i = 0; i < size; i++) s[i] = (char)((i * 7 + i / 256) & 0xFF);
		return s;
	}
	static uint8 PatternAt(size_t i) { return (uint8)((i * 7 + i / 256) & 0xFF); }
};

} // namespace

TEST_F(FileIoTest, LetterCaseFallbacksAndRefusedNames)
{
	tmp.Write("BGX1.BSX", "upper");
	tmp.Write("sound.cat", "lower");
	tmp.Write("sub/inner.dat", "inner");
	tmp.Write("MiXeD.dat", "mixed");

	struct Case {
		const char *name;
		bool found;
	} cases[] = {
		{"BGX1.BSX", true},
		{"bgx1.bsx", true},   // stored upper, asked lower
		{"SOUND.CAT", true},  // stored lower, asked upper
		{"Sound.Cat", true},
		{"mixed.dat", false}, // neither all-lower nor all-upper on disk
		{"MiXeD.dat", true},
		{"sub/inner.dat", true},
		{"../x", false},      // never outside the data directory
		{"sub/../sub/inner.dat", false},
		{"/etc/passwd", false},
		{"", false},
	};
	for (const Case &c : cases) EXPECT_EQ(FioDataFileExists(c.name), c.found) << c.name;
}

TEST_F(FileIoTest, SeeksAcrossSlotsAndReadsLittleEndian)
{
	tmp.Write("a.dat", Pattern(8192));
	tmp.Write("b.dat", std::string("\x01\x02\x03\x04\x05\x06", 6));
	FioOpenSlot(3, "a.dat");
	FioOpenSlot(4, "b.dat");

	FioSeekToFile(3 << 24 | 0x1000);
	uint32 expect = PatternAt(4096) | PatternAt(4097) << 8 | PatternAt(4098) << 16 | (uint32)PatternAt(4099) << 24;
	EXPECT_EQ(FioGetDword32(), expect);
	EXPECT_EQ(FioCurrentOffset(), 0x1004u);

	FioSeekToFile(4 << 24 | 1);
	EXPECT_EQ(FioGetWord16(), 0x0302);
	uint32 pos;
	ASSERT_TRUE(FioGetPositionWord(&pos));
	EXPECT_EQ(pos, 4u << 24 | 3);

	/* Back to the first slot: its own data again, not the buffer of the other file. */
	FioSeekToFile(3 << 24 | 10);
	EXPECT_EQ(FioGetByte(), PatternAt(10));
	FioSeekInFile(100, 1);
	EXPECT_EQ(FioCurrentOffset(), 111u);
	EXPECT_EQ(FioGetByte(), PatternAt(111));
}

TEST_F(FileIoTest, SkipsAndBlockReadsFollowTheReadPosition)
{
	tmp.Write("a.dat", Pattern(4000));
	FioOpenSlot(0, "a.dat");

	FioSkip(1000); // two refills of the fresh buffer
	EXPECT_EQ(FioCurrentOffset(), 1000u);
	EXPECT_EQ(FioGetByte(), PatternAt(1000));

	/* A block continues exactly at the read position, not where the buffered file stands. */
	uint8 block[600];
	FioGetBlock(block, sizeof(block));
	for (size_t i = 0; i < sizeof(block); i++) ASSERT_EQ(block[i], PatternAt(1001 + i)) << i;
	EXPECT_EQ(FioCurrentOffset(), 1601u);
	EXPECT_EQ(FioGetByte(), PatternAt(1601));

	FioSkip(0);
	FioSkip(511);
	EXPECT_EQ(FioGetByte(), PatternAt(2113));
}

TEST_F(FileIoTest, ReadsPastTheEndGiveZerosNotStaleBytes)
{
	tmp.Write("long.dat", std::string(512, '\xAA'));
	tmp.Write("short.dat", "xyz");
	FioOpenSlot(1, "long.dat");
	FioGetByte(); // the buffer now holds 512 bytes of 0xAA
	FioOpenSlot(2, "short.dat");
	EXPECT_EQ(FioGetByte(), 'x');
	FioSkip(2);
	for (int i = 0; i < 600; i++) ASSERT_EQ(FioGetByte(), 0) << i;

	FioSeekToFile(2 << 24 | 1);
	uint8 block[8];
	std::memset(block, 0x55, sizeof(block));
	FioGetBlock(block, sizeof(block));
	EXPECT_EQ(std::string((char *)block, 8), std::string("yz\0\0\0\0\0\0", 8));
}

TEST_F(FileIoTest, PositionWordsRefuseWhatTheyCannotHold)
{
	uint32 pos = 0;
	EXPECT_TRUE(FioMakePositionWord(63, FIO_MAX_OFFSET - 1, &pos));
	EXPECT_EQ(pos, 63u << 24 | 0xFFFFFF);
	EXPECT_FALSE(FioMakePositionWord(64, 0, &pos));
	EXPECT_FALSE(FioMakePositionWord(0, FIO_MAX_OFFSET, &pos));
}

TEST_F(FileIoTest, MissingFileIsFatalWithItsPath)
{
	EXPECT_DEATH(FioOpenSlot(5, "nothere.bsx"), "Cannot open file '.*/nothere.bsx'");
}

TEST_F(FileIoTest, SeekToAnEmptyOrNonexistentSlotIsAConsistencyFailure)
{
	/* Slot 64 and above would read a handle from past the slot table. */
	for (uint32 pos : {5u << 24, 64u << 24 | 0x10, 0xFFu << 24}) EXPECT_DEATH(FioSeekToFile(pos), "Assertion") << std::hex << pos;
}
