/** @file screenshot_map_test.cpp The whole-map picture: its size, its pieces and the formats' limits. */
#include "core/landscape.h"
#include "core/map.h"
#include "gfx/gfx.h"
#include "gfx/screenshot.h"
#include "support/game_layout.h"
#include "window/viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

using namespace corvane_test;

namespace {
// Left, top, width and height of each piece drawn. The tile handler runs many times per piece, and
// the set keeps each rectangle once so that the areas can be added up.
std::set<std::tuple<int, int, int, int>> _pieces;
void RecordPiece(TileContext *) { _pieces.insert({_viewport_drawer->dpi.left, _viewport_drawer->dpi.top, _viewport_drawer->dpi.width, _viewport_drawer->dpi.height}); }
} // namespace

TEST(WorldScreenshot, SizeFollowsTheMap)
{
	struct Case {
		uint w, h;
		int width, height, vleft;
	};
	// The width is (w - 1 + h - 1) * 32 and the height half of that: 64 x 256 gives (63 + 255) *
	// 32 = 10176 and 5088. The left edge depends on w alone, -(w - 1) * 32.
	const Case cases[] = {{256, 256, 16320, 8160, -255 * 32}, {64, 64, 4032, 2016, -63 * 32}, {64, 256, 10176, 5088, -63 * 32}};
	for (const Case &c : cases) {
		CreateMapArrays(c.w, c.h);
		MapViewport vp;
		SetupWorldScreenshotViewport(&vp);
		EXPECT_EQ(vp.width, c.width);
		EXPECT_EQ(vp.height, c.height);
		EXPECT_EQ(vp.virtual_width, c.width);
		EXPECT_EQ(vp.virtual_left, c.vleft);
		EXPECT_EQ(vp.virtual_top, 0);
		EXPECT_EQ(vp.zoom, 0);
	}
}

TEST(WorldScreenshot, RowsAreDrawnInPiecesThatFitTheSpriteStore)
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	const TileTypeHandlers *saved[16];
	std::copy(std::begin(_tile_type_handlers), std::end(_tile_type_handlers), saved);
	// Works on copies so that the shared handlers keep their own draw_tile; only the table's
	// pointers change.
	TileTypeHandlers clear = *_tile_type_handlers[MP_CLEAR], vd = *_tile_type_handlers[MP_VOID];
	clear.draw_tile = RecordPiece;
	vd.draw_tile = RecordPiece;
	_tile_type_handlers[MP_CLEAR] = &clear;
	_tile_type_handlers[MP_VOID] = &vd;

	MapViewport vp;
	SetupWorldScreenshotViewport(&vp);
	std::vector<uint8> rows((size_t)vp.width * 128);
	_pieces.clear();
	RenderMapRows(&vp, rows.data(), 1000, (uint)vp.width, 128);
	int64 total = 0;
	for (auto &[l, t, w, h] : _pieces) {
		EXPECT_LE((int64)w * h, MAX_VIEWPORT_PIECE);
		EXPECT_LE(w, 1600);
		EXPECT_GE(t, 1000);
		EXPECT_LE(t + h, 1128);
		total += (int64)w * h;
	}
	// Together with the bounds above, the sum shows up a missing or overlapping piece: 4032 * 128
	// = 516096 pixels.
	EXPECT_EQ(total, (int64)vp.width * 128);
	// The table must not keep pointing at clear and vd, which end with this test.
	std::copy(std::begin(saved), std::end(saved), _tile_type_handlers);
}

TEST(WorldScreenshot, WrittenOrRefusedByTheFormatsLimits)
{
	TempDir tmp;
	CreateMapArrays(64, 64);
	ResetLandscape();
	std::string bmp = tmp.File("map.bmp"), pcx = tmp.File("map.pcx");
	EXPECT_TRUE(TakeWorldScreenshot(bmp.c_str(), &_screenshot_formats[0]));
	// One byte per pixel, plus 14 + 40 bytes of headers and a palette of 256 * 4 bytes, which
	// makes 1078.
	EXPECT_EQ(tmp.Read("map.bmp").size(), 2016u * 4032 + 1078);
	EXPECT_TRUE(TakeWorldScreenshot(pcx.c_str(), &_screenshot_formats[1]));
	EXPECT_TRUE(tmp.Exists("map.pcx"));

	/* 2048 x 2048 tiles make 131008 x 65504 pixels: more than either header can describe. */
	CreateMapArrays(2048, 2048);
	std::string big_bmp = tmp.File("big.bmp"), big_pcx = tmp.File("big.pcx");
	// About 8.6 thousand million pixel bytes overflow the 32-bit file size of a BMP, and a width
	// of 131008 exceeds the 16-bit coordinates of a PCX.
	EXPECT_FALSE(TakeWorldScreenshot(big_bmp.c_str(), &_screenshot_formats[0]));
	EXPECT_FALSE(TakeWorldScreenshot(big_pcx.c_str(), &_screenshot_formats[1]));
	// A refusal must not leave an empty or partial file behind.
	EXPECT_FALSE(tmp.Exists("big.bmp"));
	EXPECT_FALSE(tmp.Exists("big.pcx"));
	CreateMapArrays(64, 64);
}
