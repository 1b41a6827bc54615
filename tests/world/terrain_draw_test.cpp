/** @file terrain_draw_test.cpp Which sprites tree, water and lock tiles draw, and where. */
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "support/fake_sprites.h"
#include "window/viewport.h"
#include "world/clear.h"
#include "world/tree.h"
#include "world/tree_table.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

constexpr int W = 64, H = 48;

/** Draws the tile (tx, ty) alone into a W x H image whose centre is the tile's north corner. */
std::vector<uint8> DrawAlone(uint tx, uint ty)
{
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
	return image;
}

uint8 At(const std::vector<uint8> &image, int px, int py)
{
	return image[py * W + px];
}

/** The pixel where a one-pixel sprite drawn at offset (ox, oy) in the tile shows. */
uint8 AtOffset(const std::vector<uint8> &image, int ox, int oy)
{
	return At(image, W / 2 + 2 * (oy - ox), H / 2 + ox + oy);
}

} // namespace

TEST(TreeDraw, TheHashPicksVariantAndPlacesAndTheLastTreeShowsItsGrowth)
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	uint saved_opt = _display_opt;
	_display_opt = 0;
	for (uint tx : {10u, 11u, 17u, 30u}) {
		TileIndex t = TileXY(tx, 20);
		MakeTree(t, 5, 2, 1, TREE_GROUND_GRASS, 0);
		uint16 h = TreeTileHash(tx * 16, 20 * 16);
		uint row = 5 * 4 + ((h >> 6) & 3);
		static const int8 pos[4][4][2] = {{{9, 3}, {1, 8}, {0, 0}, {8, 9}},
		                                  {{4, 4}, {9, 1}, {6, 9}, {0, 9}},
		                                  {{9, 1}, {0, 9}, {6, 6}, {3, 0}},
		                                  {{3, 9}, {8, 2}, {9, 9}, {1, 5}}};
		const int8(*p)[2] = pos[(h >> 4) & 3];
		FakeSprites sprites;
		sprites.AddBlock(_tree_layout_sprite[row][0] + 3, 1, 1, 4);
		sprites.AddBlock(_tree_layout_sprite[row][1] + 1, 1, 1, 5);
		std::vector<uint8> image = DrawAlone(tx, 20);
		EXPECT_EQ(AtOffset(image, p[0][0], p[0][1]), 4) << tx;
		EXPECT_EQ(AtOffset(image, p[1][0], p[1][1]), 5) << tx;

		/* With transparent buildings and invisible trees there are no trees at all. */
		_display_opt = 1 << DO_TRANS_BUILDINGS;
		_patch_settings.invisible_trees = true;
		image = DrawAlone(tx, 20);
		EXPECT_NE(AtOffset(image, p[0][0], p[0][1]), 4) << tx;
		EXPECT_NE(AtOffset(image, p[1][0], p[1][1]), 5) << tx;
		_patch_settings.invisible_trees = false;
		_display_opt = 0;
	}

	/* Thick snow shows the snowy form of a sub-arctic type. */
	TileIndex s = TileXY(40, 40);
	MakeTree(s, 12, 1, 3, TREE_GROUND_SNOW_DESERT, 2);
	uint16 h = TreeTileHash(40 * 16, 40 * 16);
	uint row = 12 * 4 + ((h >> 6) & 3) + 116;
	static const int8 first[4][2] = {{9, 3}, {4, 4}, {9, 1}, {3, 9}};
	FakeSprites snowy;
	snowy.AddBlock(_tree_layout_sprite[row][0] + 3, 1, 1, 6);
	std::vector<uint8> image = DrawAlone(40, 40);
	EXPECT_EQ(AtOffset(image, first[(h >> 4) & 3][0], first[(h >> 4) & 3][1]), 6);
	_display_opt = saved_opt;
}

TEST(WaterDraw, CanalBanksOnEdgesAndCorners)
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	/* Every bank sprite one pixel of its own, in a row below the tile's north corner. */
	FakeSprites sprites;
	for (uint i = 0; i < 12; i++)
		sprites.AddBlock(5439 + i, 1, 1, (uint8)(1 + i), (int)i - 6, 8);
	auto drawn = [](const std::vector<uint8> &image) {
		uint bits = 0;
		for (uint i = 0; i < 12; i++) {
			if (At(image, W / 2 + (int)i - 6, H / 2 + 8) == 1 + i) bits |= 1u << i;
		}
		return bits;
	};
	TileIndex canal = TileXY(10, 10);
	MakeWater(canal, 0);
	/* Land all round: four edges and four outer corners. */
	EXPECT_EQ(drawn(DrawAlone(10, 10)), 0x0FFu);

	/* Water towards x - 1 and y + 1: the other two edges, the outer corner between them, and the inner corner
	 * where the two watered sides meet land on the diagonal. */
	MakeWater(TileXY(9, 10), 0);
	MakeWater(TileXY(10, 11), OWNER_SEA);
	EXPECT_EQ(drawn(DrawAlone(10, 10)), (1u << 2) | (1u << 3) | (1u << (4 + 2)) | (1u << (8 + 0)));
	MakeWater(TileXY(9, 11), 0);
	EXPECT_EQ(drawn(DrawAlone(10, 10)), (1u << 2) | (1u << 3) | (1u << (4 + 2)));

	/* The sea at sea level has no banks. */
	TileIndex sea = TileXY(30, 30);
	MakeWater(sea, OWNER_SEA);
	EXPECT_EQ(drawn(DrawAlone(30, 30)), 0u);
}

TEST(WaterDraw, LockWallsOfAHighUpperEndUseTheirHighSprites)
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	uint saved_opt = _display_opt;
	_display_opt = 0;
	FakeSprites sprites;
	sprites.AddBlock(5408, 1, 1, 7);
	sprites.AddBlock(5408 + 24, 1, 1, 8);
	TileIndex t = TileXY(20, 20);
	MakeWater(t, 0);
	_m[t].m5 = 0x18; // the upper end of a lock heading -x
	EXPECT_EQ(AtOffset(DrawAlone(20, 20), 0, 0), 7);
	for (TileIndex c : {TileXY(20, 20), TileXY(21, 20), TileXY(20, 21), TileXY(21, 21)})
		SetTileHeight(c, 2);
	EXPECT_EQ(AtOffset(DrawAlone(20, 20), 0, 0), 8);
	_display_opt = saved_opt;
}
