/** @file palette_test.cpp The colour cycles at chosen frame counters and the reported dirty range. */
#include "gfx/palette.h"

#include "core/game_frame.h"
#include "core/settings.h"

#include <gtest/gtest.h>

namespace {

uint32 Rgb(int index)
{
	const Colour &c = _screen_palette[index];
	return (uint32)c.r << 16 | c.g << 8 | c.b;
}

class PaletteTest : public ::testing::Test {
  protected:
	uint8 saved_landscape = 0;
	void SetUp() override
	{
		saved_landscape = _opt.landscape;
		_opt.landscape = 0;
		_dos_palette = 0;
	}
	void TearDown() override
	{
		_opt.landscape = saved_landscape;
		_dos_palette = 0;
		_frame_counter = 0;
	}
};

} // namespace

TEST_F(PaletteTest, CyclesAtChosenFrames)
{
	struct Case {
		uint32 counter;
		uint8 landscape;
		std::vector<std::pair<int, uint32>> expect;
	};
	const std::vector<Case> cases = {
	    {0,
	     0,
	     {{217, 0x204470},
	      {221, 0x305480},
	      {222, 0xd8f4fc},
	      {223, 0x6484a8},
	      {226, 0x6484a8},
	      {227, 0xd49480},
	      {231, 0xb06c54},
	      {232, 0xfcc400},
	      {233, 0xfc3c00},
	      {239, 0xff0000},
	      {240, 0x800000},
	      {241, 0xf0d000},
	      {242, 0x000000}}},
	    {800,
	     0,
	     {{217, 0x305480},
	      {218, 0x204470},
	      {222, 0x486490},
	      {224, 0xacd0e0},
	      {225, 0x84acc4},
	      {227, 0xb06c54},
	      {232, 0xfcac00},
	      {239, 0xff0000},
	      {240, 0x140000},
	      {241, 0xf0d000}}},
	    /* Phase of the blinking light: (800 + 64) >> 6 = 13, 13 mod 4 = 1. */
	    {864, 0, {{241, 0x000000}, {244, 0xf0d000}}},
	    /* The sub-tropical climate changes water and shimmer only. */
	    {0, 3, {{217, 0x1c6c7c}, {221, 0x2c7c8c}, {222, 0xd8f4fc}, {223, 0x74b4c4}, {227, 0xd49480}, {232, 0xfcc400}}},
	};
	for (const Case &c : cases) {
		_opt.landscape = c.landscape;
		_frame_counter = c.counter;
		AnimatePalette();
		for (const auto &e : c.expect)
			EXPECT_EQ(Rgb(e.first), e.second) << "counter " << c.counter << " entry " << e.first;
	}
}

TEST_F(PaletteTest, DirtyRangeAndTheDosRepeat)
{
	_frame_counter = 0;
	LoadBasePalette();
	EXPECT_EQ(_palette_dirty_first, 0);
	EXPECT_EQ(_palette_dirty_last, 255);
	EXPECT_EQ(Rgb(0), 0x000000u);
	EXPECT_EQ(Rgb(255), 0xfcfcfcu);

	/* Windows: the range ends one past the 28 animated entries. */
	_palette_dirty_first = 300;
	_palette_dirty_last = -1;
	_frame_counter = 800;
	AnimatePalette();
	EXPECT_EQ(_palette_dirty_first, 217);
	EXPECT_EQ(_palette_dirty_last, 245);
	uint32 entry245 = Rgb(245);

	/* Nothing changes at the same phase: nothing is reported. */
	_palette_dirty_last = -1;
	AnimatePalette();
	EXPECT_EQ(_palette_dirty_last, -1);
	EXPECT_EQ(Rgb(245), entry245);

	/* DOS: water and shimmer repeat at 245-254. */
	_dos_palette = 1;
	LoadBasePalette();
	_palette_dirty_last = -1;
	_frame_counter = 808;
	AnimatePalette();
	EXPECT_EQ(_palette_dirty_last, 255);
	for (int k = 0; k < 5; k++) {
		EXPECT_EQ(Rgb(245 + k), Rgb(217 + k));
		EXPECT_EQ(Rgb(250 + k), Rgb(222 + k));
	}
}
