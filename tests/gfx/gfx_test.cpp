/** @file gfx_test.cpp Fills, lines, sub-areas, dirty blocks, scrolling and the cursor backup. */
#include "gfx/gfx.h"
#include "platform/driver.h"
#include "support/fake_sprites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace {

struct Rect4 {
	int x, y, w, h;
	bool operator==(const Rect4 &o) const { return std::tie(x, y, w, h) == std::tie(o.x, o.y, o.w, o.h); }
};
std::vector<Rect4> _marked;

void RecMarkDirty(int x, int y, int w, int h)
{
	_marked.push_back({x, y, w, h});
}
const VideoDriverOps _rec_driver = {{nullptr, nullptr}, RecMarkDirty, nullptr, nullptr, nullptr};

/** A 640x480 screen in memory with a recording video driver. */
class ScreenTest : public ::testing::Test {
  protected:
	std::vector<uint8> buf;
	const VideoDriverOps *old_driver = nullptr;
	void SetUp() override
	{
		buf.assign(640 * 480, 0);
		_screen = DrawPixelInfo{buf.data(), 0, 0, 640, 480, 640, 0};
		_target_dpi = &_screen;
		old_driver = _active_video_driver;
		_active_video_driver = &_rec_driver;
		_marked.clear();
		memset(_dirty_grid, 0, sizeof(_dirty_grid));
		_dirty_bounds = DirtyRect{0, 0, 0, 0};
		_cursor_state = CursorState{};
	}
	void TearDown() override { _active_video_driver = old_driver; }
	uint8 At(int x, int y) const { return buf[y * 640 + x]; }
};

} // namespace

TEST_F(ScreenTest, FillModesAndRejections)
{
	GfxFillRect(5, 5, 4, 10, 7); // left > right
	DrawPixelInfo zoomed = _screen;
	zoomed.zoom = 1;
	_target_dpi = &zoomed;
	GfxFillRect(0, 0, 10, 10, 7);
	_target_dpi = &_screen;
	for (uint8 b : buf)
		ASSERT_EQ(b, 0);

	GfxFillRect(2, 3, 4, 4, 9); // inclusive edges
	EXPECT_EQ(At(2, 3), 9);
	EXPECT_EQ(At(4, 4), 9);
	EXPECT_EQ(At(5, 4), 0);
	EXPECT_EQ(At(2, 5), 0);
}

TEST_F(ScreenTest, CheckerKeepsPatternWhenClipped)
{
	/* The same rectangle drawn whole and into an area that cuts off its first three columns and first row. */
	GfxFillRect(10, 10, 17, 13, SPRITE_TRANSPARENT_FLAG | 5);
	std::vector<uint8> whole = buf;
	buf.assign(buf.size(), 0);
	DrawPixelInfo sub;
	ASSERT_TRUE(FillDrawPixelInfo(&sub, 13, 11, 100, 100));
	sub.left = 13;
	sub.top = 11;
	_target_dpi = &sub;
	GfxFillRect(10, 10, 17, 13, SPRITE_TRANSPARENT_FLAG | 5);
	for (int y = 11; y <= 13; y++) {
		for (int x = 13; x <= 17; x++)
			EXPECT_EQ(At(x, y), whole[y * 640 + x]) << x << "," << y;
	}
	/* Odd sum of offsets from the corner (10, 10) is set. */
	EXPECT_EQ(whole[10 * 640 + 11], 5);
	EXPECT_EQ(whole[10 * 640 + 10], 0);
}

TEST_F(ScreenTest, LineIncludesBothEnds)
{
	GfxPlotLine(1, 1, 6, 3, 4);
	EXPECT_EQ(At(1, 1), 4);
	EXPECT_EQ(At(6, 3), 4);
	int n = 0;
	for (uint8 b : buf)
		n += b == 4;
	EXPECT_EQ(n, 6);               // one pixel per column along x
	GfxPlotLine(-5, 2, -1, 50, 8); // both ends left of the area
	for (uint8 b : buf)
		ASSERT_NE(b, 8);
}

TEST_F(ScreenTest, SubAreaIsRelativeToRequest)
{
	DrawPixelInfo n;
	ASSERT_TRUE(FillDrawPixelInfo(&n, -4, 10, 20, 8));
	EXPECT_EQ(n.left, 4);
	EXPECT_EQ(n.top, 0);
	EXPECT_EQ(n.width, 16);
	EXPECT_EQ(n.dst_ptr, buf.data() + 10 * 640);
	EXPECT_FALSE(FillDrawPixelInfo(&n, -30, 0, 20, 8));
	EXPECT_FALSE(FillDrawPixelInfo(&n, 640, 0, 20, 8));
}

TEST_F(ScreenTest, DirtyMergeAndBounds)
{
	/* Two blocks side by side with different vertical extents stay two rectangles. */
	SetDirtyBlocks(0, 0, 64, 16);
	SetDirtyBlocks(64, 0, 128, 8);
	DrawDirtyBlocks();
	EXPECT_EQ(_marked, (std::vector<Rect4>{{0, 0, 64, 16}, {64, 0, 64, 8}}));

	/* A full 2x2 block square merges into one. */
	_marked.clear();
	SetDirtyBlocks(64, 8, 192, 24);
	DrawDirtyBlocks();
	EXPECT_EQ(_marked, (std::vector<Rect4>{{64, 8, 128, 16}}));

	/* One pixel repaints only its block cut to the bounds. */
	_marked.clear();
	SetDirtyBlocks(100, 30, 101, 31);
	DrawDirtyBlocks();
	EXPECT_EQ(_marked, (std::vector<Rect4>{{100, 30, 1, 1}}));

	/* Clamped to the screen; an empty rectangle marks nothing. */
	_marked.clear();
	SetDirtyBlocks(600, 470, 900, 900);
	SetDirtyBlocks(10, 10, 10, 20);
	DrawDirtyBlocks();
	EXPECT_EQ(_marked, (std::vector<Rect4>{{600, 470, 40, 10}}));
	_marked.clear();
	DrawDirtyBlocks();
	EXPECT_TRUE(_marked.empty());
}

TEST_F(ScreenTest, ScrollMovesRowsInPlace)
{
	for (int x = 0; x < 16; x++)
		buf[5 * 640 + x] = (uint8)(x + 1);
	GfxScroll(0, 0, 16, 10, 0, 0);
	EXPECT_TRUE(_marked.empty());

	GfxScroll(0, 0, 16, 10, 3, 0);
	for (int x = 3; x < 16; x++)
		EXPECT_EQ(At(x, 5), x - 2) << x;
	EXPECT_EQ(_marked, (std::vector<Rect4>{{3, 0, 13, 10}}));

	_marked.clear();
	GfxScroll(0, 0, 16, 10, -3, 2);
	EXPECT_EQ(At(0, 7), 1);
	EXPECT_EQ(_marked, (std::vector<Rect4>{{0, 2, 13, 8}}));

	_marked.clear();
	GfxScroll(0, 0, 16, 10, 0, -2);
	EXPECT_EQ(At(0, 5), 1);
	EXPECT_EQ(_marked, (std::vector<Rect4>{{0, 0, 16, 8}}));
}

TEST_F(ScreenTest, CursorSavesDrawsAndRestoresOnlyItsVisiblePart)
{
	corvane_test::FakeSprites sprites;
	sprites.AddBlock(5, 6, 4, 9, -2, -1); // 6 x 4, hot spot 2 right and 1 down
	for (size_t i = 0; i < buf.size(); i++)
		buf[i] = (uint8)(i % 7 + 1);
	const std::vector<uint8> before = buf;

	SetStaticCursor(5);
	EXPECT_EQ(_cursor_state.size_x, 6);
	EXPECT_EQ(_cursor_state.offs_x, -2);
	_cursor_state.in_window = 1;
	_cursor_state.pos_x = 0; // image from x = -2: two columns off screen
	_cursor_state.pos_y = 0; // and one row
	DrawMouseCursor();
	EXPECT_EQ(_cursor_state.draw_x, 0);
	EXPECT_EQ(_cursor_state.draw_y, 0);
	EXPECT_EQ(_cursor_state.draw_w, 4);
	EXPECT_EQ(_cursor_state.draw_h, 3);
	EXPECT_EQ(At(0, 0), 9);
	EXPECT_EQ(At(3, 2), 9);
	EXPECT_EQ(At(4, 0), before[4]);
	EXPECT_EQ(At(0, 3), before[3 * 640]);
	EXPECT_EQ(_marked, (std::vector<Rect4>{{0, 0, 4, 3}}));

	/* Unchanged and drawn: nothing happens. A redraw under it takes it off first. */
	_marked.clear();
	DrawMouseCursor();
	EXPECT_TRUE(_marked.empty());
	RedrawScreenRect(0, 0, 64, 8);
	EXPECT_FALSE(_cursor_state.visible);
	EXPECT_EQ(buf, before);

	/* A cursor bigger than the backup is cut, never written past it. */
	sprites.AddBlock(6, 100, 60, 3);
	SetStaticCursor(6);
	_cursor_state.pos_x = 100;
	_cursor_state.pos_y = 100;
	DrawMouseCursor();
	EXPECT_LT(_cursor_state.draw_w * _cursor_state.draw_h, 4096);
	EXPECT_EQ(At(100, 100), 3);
	RestoreCursorBackground();
	EXPECT_EQ(buf, before);
}

TEST_F(ScreenTest, CursorAnimation)
{
	corvane_test::FakeSprites sprites;
	for (SpriteID id = 10; id <= 12; id++)
		sprites.AddBlock(id, 2, 2, (uint8)id);
	const AnimCursorFrame frames[] = {{10, 2}, {11, 1}, {12, 0}, {0xFFFF, 0}};
	StartCursorAnimation(frames);
	EXPECT_EQ(_cursor_state.sprite, 10u);
	AdvanceCursorAnimation();
	EXPECT_EQ(_cursor_state.sprite, 10u);
	AdvanceCursorAnimation();
	EXPECT_EQ(_cursor_state.sprite, 11u);
	AdvanceCursorAnimation();
	EXPECT_EQ(_cursor_state.sprite, 12u); // a delay of 0 stops here
	for (int i = 0; i < 5; i++)
		AdvanceCursorAnimation();
	EXPECT_EQ(_cursor_state.sprite, 12u);

	const AnimCursorFrame looping[] = {{10, 1}, {11, 1}, {0xFFFF, 0}};
	StartCursorAnimation(looping);
	AdvanceCursorAnimation();
	AdvanceCursorAnimation();
	EXPECT_EQ(_cursor_state.sprite, 10u) << "the end of the list goes back to its start";

	/* A list without frames leaves the cursor as it is and does not loop forever. */
	const AnimCursorFrame empty[] = {{0xFFFF, 0}};
	StartCursorAnimation(empty);
	EXPECT_EQ(_cursor_state.sprite, 10u);
	EXPECT_EQ(_cursor_state.animate_timeout, 0);

	SetStaticCursor(11);
	AdvanceCursorAnimation();
	EXPECT_EQ(_cursor_state.sprite, 11u);
}

TEST_F(ScreenTest, DirtyMarksBeyondTheGridAreDropped)
{
	/* The grid covers 2048 x 1200: a rectangle wholly right of or below it on a bigger screen marks nothing. */
	_screen.width = 2200;
	_screen.height = 1300;
	SetDirtyBlocks(2100, 0, 2150, 8);
	SetDirtyBlocks(0, 1250, 64, 1260);
	for (uint8 b : _dirty_grid)
		EXPECT_EQ(b, 0);
	EXPECT_EQ(_dirty_bounds.right, 0);
}
