/** @file newbsx_sound_test.cpp Sound data blocks (WAVE files) and import blocks of extension files. */
#include "core/fileio.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string LE(uint32 v, int bytes)
{
	std::string s;
	for (int i = 0; i < bytes; i++)
		s += char((v >> (8 * i)) & 0xFF);
	return s;
}

std::string Chunk(const char *tag, const std::string &body, uint32 declared = 0xFFFFFFFF)
{
	return std::string(tag, 4) + LE(declared != 0xFFFFFFFF ? declared : (uint32)body.size(), 4) + body;
}

std::string Fmt(uint32 rate, uint16 bits, uint16 channels = 1, uint16 format = 1, size_t extra = 0)
{
	return Chunk("fmt ", LE(format, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate, 4) + LE(1, 2) + LE(bits, 2) + std::string(extra, '\x01'));
}

std::string Wave(const std::string &chunks)
{
	return "RIFF" + LE((uint32)chunks.size() + 4, 4) + "WAVE" + chunks;
}

class BSXSoundTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetBSXLoaderState();
		InitializeSoundPool();
		_bsx_file_slot = 7;
	}
	void TearDown() override
	{
		ResetBSXLoaderState();
		InitializeSoundPool();
	}
	static const SoundEntry &Load(const std::string &block, uint32 offset = 1000)
	{
		const uint before = CountSoundEffects();
		LoadBSXSound(reinterpret_cast<const uint8 *>(block.data()), block.size(), offset);
		EXPECT_EQ(CountSoundEffects(), before + 1) << "every block takes its sound number";
		return *GetSoundEffectEntry(before);
	}
};

TEST_F(BSXSoundTest, WaveBlocks)
{
	const std::string samples(40, '\x80');
	const SoundEntry &plain = Load(Wave(Fmt(11025, 8) + Chunk("data", samples)));
	EXPECT_EQ(plain.file_size, 40u);
	uint32 pos;
	ASSERT_TRUE(FioMakePositionWord(7, 1000 + 12 + 24 + 8, &pos));
	EXPECT_EQ(plain.file_offset, pos);
	EXPECT_EQ(plain.rate, 11025);
	EXPECT_EQ(plain.bits_per_sample, 8);
	EXPECT_EQ(plain.channels, 1);
	EXPECT_EQ(plain.volume, 128);
	EXPECT_EQ(plain.priority, 0);

	/* The two extra bytes of an 18-byte format chunk are passed over; the rate keeps 16 bits. */
	const SoundEntry &wide = Load(Wave(Fmt(70000, 16, 2, 1, 2) + Chunk("data", samples)));
	EXPECT_EQ(wide.file_size, 40u);
	ASSERT_TRUE(FioMakePositionWord(7, 1000 + 12 + 26 + 8, &pos));
	EXPECT_EQ(wide.file_offset, pos);
	EXPECT_EQ(wide.rate, 70000 & 0xFFFF);
	EXPECT_EQ(wide.bits_per_sample, 16);
	EXPECT_EQ(wide.channels, 2);
}

TEST_F(BSXSoundTest, FaultyWaveBlocksLeaveTheSoundWithoutData)
{
	const std::string samples(40, '\x80');
	const std::string good = Wave(Fmt(11025, 8) + Chunk("data", samples));
	const std::string cases[] = {
	    Wave(Fmt(11025, 8) + Chunk("LIST", "abcd") + Chunk("data", samples)), // any other chunk ends the reading
	    Wave(Fmt(11025, 8) + Chunk("data", samples, 41)),                     // data running past the block
	    Wave(Fmt(11025, 8) + Chunk("data", samples, 0x7FFFFFFF)),
	    Wave(Chunk("fmt ", std::string(14, '\0')) + Chunk("data", samples)), // a format chunk under 16 bytes
	    Wave(Fmt(11025, 8, 1, 3) + Chunk("data", samples)),                  // not plain samples
	    "RIFX" + good.substr(4),
	    good.substr(0, 11) + "X",
	    good.substr(0, 3),
	    "",
	};
	for (const std::string &block : cases) {
		EXPECT_EQ(Load(block).file_size, 0u) << "block of " << block.size() << " bytes";
	}
	/* A block cut at every byte never reads past its end (ASan watches) and never finds data. */
	for (size_t n = 0; n < good.size(); n++) {
		std::string cut = good.substr(0, n);
		char *copy = static_cast<char *>(std::malloc(n + 1));
		std::memcpy(copy, cut.data(), n);
		LoadBSXSound(reinterpret_cast<const uint8 *>(copy), n, 0);
		EXPECT_EQ(GetSoundEffectEntry(CountSoundEffects() - 1)->file_size, 0u) << n;
		std::free(copy);
	}
}

TEST_F(BSXSoundTest, ImportCopiesAnotherFilesSound)
{
	for (uint i = 0; i < 81; i++)
		AddSoundEffectEntry()->volume = (uint8)i;
	SoundEntry *source = GetSoundEffectEntry(80);
	source->file_size = 99;
	source->rate = 8000;
	source->priority = 7;

	BSXLoadedFile *f = static_cast<BSXLoadedFile *>(std::calloc(1, sizeof(BSXLoadedFile)));
	f->filename = strdup("src.bsx");
	f->bsxid = 0x1234;
	f->sound_offset = 80;
	_bsx_loaded_files = f;

	auto import = [](uint32 id, uint16 number, size_t cut = 8) {
		std::string b = "\xFE" + std::string(1, '\0') + LE(id, 4) + LE(number, 2);
		ImportBSXSound(reinterpret_cast<const uint8 *>(b.data()), cut);
		return *GetSoundEffectEntry(CountSoundEffects() - 1);
	};
	SoundEntry copy = import(0x1234, 0);
	EXPECT_EQ(copy.file_size, 99u);
	EXPECT_EQ(copy.rate, 8000);
	EXPECT_EQ(copy.volume, 128);
	EXPECT_EQ(copy.priority, 0);
	EXPECT_EQ(CountSoundEffects(), 82u);
	/* Sound 1 is the copy just made; sound 30 is past the pool; the file is unknown; the block is cut. */
	EXPECT_EQ(import(0x1234, 1).file_size, 99u);
	EXPECT_EQ(import(0x1234, 30).file_size, 0u);
	EXPECT_EQ(import(0x9999, 0).file_size, 0u);
	EXPECT_EQ(import(0x1234, 0, 7).file_size, 0u);
	f->sound_offset = 0;
	EXPECT_EQ(import(0x1234, 0).file_size, 0u) << "a file that added no sounds has none to give";
	EXPECT_EQ(CountSoundEffects(), 87u);
}

} // namespace
