/** @file clear_draw_test.cpp Which ground and fence sprites a clear tile draws. */
#include "core/landscape.h"
#include "core/map.h"
#include "gfx/gfx.h"
#include "support/fake_sprites.h"
#include "window/viewport.h"
#include "world/clear.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

/** Draws the tile (tx, ty) of a flat map alone and returns the pixel at its north corner. */
uint8 DrawAlone(uint tx, uint ty, int dx = 0, int dy = 4)
{
	const int W = 64, H = 48;
	std::vector<uint8> image(W * H, 0);
	DrawPixelInfo area{image.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	int x = (int)tx * 16, y = (int)ty * 16;
	int z = (int)GetTileBaseZ(TileXY(tx, ty));
	MapViewport vp{};
	vp.width = vp.virtual_width = W;
	vp.height = vp.virtual_height = H;
	vp.virtual_left = 2 * (y - x) - W / 2;
	vp.virtual_top = x + y - z - H / 2;
	DrawViewportArea(&vp, 0, 0, W, H);
	_target_dpi = saved;
	return image[(H / 2 + dy) * W + W / 2 + dx];
}

} // namespace

TEST(ClearDraw, GroundSpriteByKindDensityStageAndSlope)
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	struct Case {
		const char *what;
		uint tx, ty;
		uint8 m3, m5;
		SpriteID sprite;
	};
	const Case cases[] = {
		{"fresh grass", 10, 10, 0, 0x00, 3924},
		{"grass of density 2", 10, 10, 0, 0x02, 3962},
		{"full grass", 10, 10, 0, 0x03, 3981},
		{"rough land, (x ^ y) & 7 = 0", 10, 10, 0, 0x07, 4000},
		{"rough land, (x ^ y) & 7 = 3", 10, 9, 0, 0x07, 4021},
		{"rough land, (x ^ y) & 7 = 6", 12, 10, 0, 0x07, 4019},
		{"rocks", 10, 10, 0, 0x0B, 4023},
		{"field of stage 4", 10, 10, 4, 0x0C, 4202},
		{"field beyond the last stage", 10, 10, 12, 0x0C, 4278},
		{"snow of density 2", 10, 10, 0, 0x12, 4531},
		{"desert of density 3", 10, 10, 0, 0x17, 4550},
	};
	for (const Case &c : cases) {
		FakeSprites sprites;
		sprites.AddBlock(c.sprite, 8, 8, 9, -4, 0);
		sprites.AddBlock(SPR_VOID, 1, 1, 1);
		TileIndex t = TileXY(c.tx, c.ty);
		_m[t].m3 = c.m3;
		_m[t].m5 = c.m5;
		EXPECT_EQ(DrawAlone(c.tx, c.ty), 9) << c.what;
		_m[t].m3 = 0;
		_m[t].m5 = 3;
	}

	/* On a slope the ground sprite moves on by the slope's offset: the west corner raised is slope 1. */
	FakeSprites sloped;
	sloped.AddBlock(3981 + 1, 8, 8, 7, -4, 0);
	sloped.AddBlock(4000 + 1, 8, 8, 6, -4, 0);
	SetTileHeight(TileXY(21, 20), 1); // the west corner of tile (20, 20)
	EXPECT_EQ(DrawAlone(20, 20), 7);
	_m[TileXY(20, 20)].m5 = 0x07; // sloped rough land uses 4000 + offset whatever x ^ y
	EXPECT_EQ(DrawAlone(20, 20), 6);
}

TEST(ClearDraw, FencesOnTheirEdgesAndSlopes)
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	FakeSprites sprites;
	sprites.AddBlock(3981, 8, 8, 9, -4, 0);
	sprites.AddBlock(4102 + 0, 2, 8, 5, -1, 0); // kind 3, SW edge of a flat tile
	sprites.AddBlock(4102 + 1, 2, 8, 4, -1, 0); // kind 3, SE edge of a flat tile
	sprites.AddBlock(4090 + 2, 2, 8, 3, -1, 0); // kind 1, SW edge on slope 1
	TileIndex t = TileXY(10, 10);

	_m[t].m4 = 3 << 5;
	EXPECT_EQ(DrawAlone(10, 10), 5);
	_m[t].m4 = 3 << 2;
	EXPECT_EQ(DrawAlone(10, 10), 4);
	_m[t].m4 = 7 << 5; // no such kind: nothing but the ground
	EXPECT_EQ(DrawAlone(10, 10), 9);
	_m[t].m4 = 0;
	EXPECT_EQ(DrawAlone(10, 10), 9);

	SetTileHeight(TileXY(11, 10), 1);
	_m[t].m4 = 1 << 5;
	FakeSprites slope_ground;
	slope_ground.AddBlock(3981 + 1, 8, 8, 8, -4, 0);
	EXPECT_EQ(DrawAlone(10, 10), 3);

	/* With the south corner raised the fences stand 8 units higher: above the ground's north corner. */
	TileIndex u = TileXY(30, 30);
	SetTileHeight(TileXY(31, 31), 1); // slope 2
	_m[u].m4 = 3 << 2;
	FakeSprites south;
	south.AddBlock(3981 + 2, 8, 8, 8, -4, 0);
	south.AddBlock(4102 + 5, 2, 8, 6, -1, 0);
	EXPECT_EQ(DrawAlone(30, 30, 0, -4), 6);
	EXPECT_EQ(DrawAlone(30, 30, 0, 4), 8);

	/* On the steep slope 23 (south corner two levels up) they stand 16 units higher. */
	TileIndex v = TileXY(40, 40);
	SetTileHeight(TileXY(41, 40), 1);
	SetTileHeight(TileXY(40, 41), 1);
	SetTileHeight(TileXY(41, 41), 2);
	_m[v].m4 = 3 << 2;
	FakeSprites steep;
	steep.AddBlock(3981 + 16, 8, 8, 8, -4, 0);
	steep.AddBlock(4102 + 5, 2, 8, 7, -1, 0);
	EXPECT_EQ(DrawAlone(40, 40, 0, -12), 7);
	EXPECT_EQ(DrawAlone(40, 40, 0, -4), 0);
	EXPECT_EQ(DrawAlone(40, 40, 0, 4), 8);
}
