/** @file house_view_test.cpp Our house pictures through the game's sprite loader and viewport: the lift meets its shaft, and
 * a town of every climate draws. */
#include "core/date.h"
#include "core/landscape.h"
#include "core/settings.h"
#include "economy/house.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "window/viewport.h"
#include "worldgen/genworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

class HouseView : public ::testing::Test {
  protected:
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	void TearDown() override { corvane_test::ForgetLoadedGraphics(); }
};

/** Writes the picture to $CORVANE_TEST_IMAGES/<name>.ppm, when that is set, for looking at. */
void MaybeWriteImage(const std::string &name, const std::vector<uint8> &pixels, int w, int h)
{
	const char *dir = getenv("CORVANE_TEST_IMAGES");
	if (dir == nullptr) return;
	std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
	out << "P6\n" << w << " " << h << "\n255\n";
	for (uint8 p : pixels) {
		const Colour &c = _base_palettes[0][p];
		out << (char)c.r << (char)c.g << (char)c.b;
	}
}

} // namespace

TEST_F(HouseView, TheLiftCabinRunsUpTheTowersShaft)
{
	_opt.landscape = 0;
	LoadSpriteTables();
	const RawSprite *tower = GetSprite(SPR_HOUSE_OFFICE_TOWER);
	ASSERT_EQ(tower->info & 8, 0); // plain rows of pixels
	EXPECT_EQ(tower->x_offs, -32);
	EXPECT_EQ(tower->y_offs, -(int)HOUSE_LIFT_TOWER_HEIGHT);
	const RawSprite *cabin = GetSprite(SPR_HOUSE_LIFT_CABIN);
	const uint8 shaft_lo = RAMP_GREY.first + 1, shaft_hi = RAMP_GREY.first + 2; // the two shades of the shaft
	/* At every floor the cabin covers pixels of the dark shaft, never the walls' windows or the sky. */
	for (uint floor : {0u, 2u, 3u, 4u, 5u, 6u}) {
		for (int dy = cabin->y_offs; dy < cabin->y_offs + cabin->height; dy++) {
			for (int dx = cabin->x_offs; dx < cabin->x_offs + cabin->width; dx++) {
				int x = (int)HOUSE_LIFT_SHAFT_X + dx;
				int y = (int)HOUSE_LIFT_BOTTOM_Y - (int)(floor * 6) + dy;
				ASSERT_TRUE(x >= 0 && y >= 0 && x < tower->width && y < tower->height);
				uint8 p = tower->data()[y * tower->width + x];
				EXPECT_TRUE(p >= shaft_lo && p <= shaft_hi) << "floor " << floor << " at " << x << "," << y << ": " << (int)p;
			}
		}
	}
}

TEST_F(HouseView, ATownOfEveryClimateShowsItsBuildings)
{
	for (uint landscape = 0; landscape < 4; landscape++) {
		SCOPED_TRACE(landscape);
		corvane_test::Scenario s(corvane_test::ScenarioOptions{.width = 64, .height = 64, .landscape = landscape, .starting_year = 1990});
		_opt.landscape = (uint8)landscape;
		_opt.snow_line = 2 * TILE_HEIGHT;
		LoadSpriteTables();
		/* A hill in the sub-arctic, so some buildings stand above the snow line. */
		if (landscape == 1) s.ShapeLand([](uint x, uint) { return x > 36 ? std::min(x - 36, 3u) : 0u; });
		Town *t = AllocateTownRecord();
		t->xy = TileXY(32, 32);
		t->house_count = 91; // zones as a large town has them
		RecomputeTownZoneRadii(t);
		_world_generation_active = true;
		for (uint y = 22; y < 44; y++) {
			for (uint x = 22; x < 44; x++) {
				if ((x + y) % 3 != 0 && IsTileType(TileXY(x, y), MP_CLEAR)) PlaceTownHouse(t, TileXY(x, y));
			}
		}
		_world_generation_active = false;

		std::set<uint> types;
		for (TileIndex tile = 0; tile < MapSize(); tile++) {
			if (!IsTileType(tile, MP_HOUSE)) continue;
			types.insert(GetHouseType(tile));
			/* Every picture of the table that is on the map was drawn, and stands in the tile's width. */
			for (uint stage = 0; stage < 4; stage++) {
				const RawSprite *spr = GetSprite(_house_draw_table[GetHouseType(tile) * 16 + stage].building & SPRITE_MASK);
				EXPECT_GT(spr->width * spr->height, 1) << GetHouseType(tile);
				EXPECT_GE(spr->x_offs, -34);
				EXPECT_LE(spr->x_offs + spr->width, 34);
			}
		}
		EXPECT_GT(types.size(), 8u);

		const int W = 480, H = 300;
		std::vector<uint8> image(W * H, 0);
		DrawPixelInfo area{image.data(), 0, 0, W, H, W, 0};
		DrawPixelInfo *saved = _target_dpi;
		_target_dpi = &area;
		MapViewport vp{};
		vp.width = W;
		vp.height = H;
		vp.virtual_width = W;
		vp.virtual_height = H;
		vp.virtual_left = RemapX(32 * 16, 32 * 16) - W / 2;
		vp.virtual_top = RemapY(32 * 16, 32 * 16, 0) - H / 2 - 20;
		DrawViewportArea(&vp, 0, 0, W, H);
		_target_dpi = saved;
		MaybeWriteImage("town_climate" + std::to_string(landscape), image, W, H);
	}
	_opt.landscape = 0;
}
