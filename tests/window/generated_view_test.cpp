/** @file generated_view_test.cpp The generated graphics and language pack, drawn through the viewport. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "window/viewport.h"
#include "world/clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

/** A hilly patch of every ground kind: random heights, limited so that corners along a tile edge differ by one level at most. */
void BuildHillyPatch()
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	uint h[64][64];
	uint32 seed = 12345;
	for (uint y = 0; y < 64; y++) {
		for (uint x = 0; x < 64; x++) {
			seed = seed * 1103515245 + 12345;
			bool inside = x >= 4 && y >= 4 && x < 60 && y < 60;
			h[y][x] = inside ? (seed >> 16) % 5 : 0;
		}
	}
	/* Lower every corner until it is at most one above each neighbour; repeated until nothing moves. */
	for (bool moved = true; moved;) {
		moved = false;
		for (uint y = 0; y < 64; y++) {
			for (uint x = 0; x < 64; x++) {
				uint lowest = h[y][x];
				if (x > 0) lowest = std::min(lowest, h[y][x - 1] + 1);
				if (y > 0) lowest = std::min(lowest, h[y - 1][x] + 1);
				if (x < 63) lowest = std::min(lowest, h[y][x + 1] + 1);
				if (y < 63) lowest = std::min(lowest, h[y + 1][x] + 1);
				if (lowest != h[y][x]) h[y][x] = lowest, moved = true;
			}
		}
	}
	/* Grass of each density, rough land, rocks, fields, snow and desert. */
	static const uint8 GROUNDS[] = {0x00, 0x01, 0x02, 0x03, 0x07, 0x0B, 0x0C, 0x10, 0x13, 0x15, 0x17};
	for (uint y = 0; y < 63; y++) {
		for (uint x = 0; x < 63; x++) {
			TileIndex t = TileXY(x, y);
			SetTileHeight(t, h[y][x]);
			_m[t].m5 = GROUNDS[(x / 3 + y / 3 * 5) % std::size(GROUNDS)];
			_m[t].m3 = (uint8)((x + y) % 9);
			_m[t].m4 = 0; // no fences: only the ground surfaces are looked at
		}
	}
}

/** Draws a view of W x H screen pixels at a zoom, centred on the north corner of a tile at height 0. */
std::vector<uint8> DrawView(uint16 zoom, int w, int h, uint tx, uint ty)
{
	std::vector<uint8> image(w * h, 0);
	DrawPixelInfo area{image.data(), 0, 0, w, h, w, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	MapViewport vp{};
	vp.width = w;
	vp.height = h;
	vp.virtual_width = w << zoom;
	vp.virtual_height = h << zoom;
	vp.zoom = zoom;
	vp.virtual_left = RemapX(tx * 16, ty * 16) - vp.virtual_width / 2;
	vp.virtual_top = RemapY(tx * 16, ty * 16, 0) - vp.virtual_height / 2;
	DrawViewportArea(&vp, 0, 0, w, h);
	_target_dpi = saved;
	return image;
}

/** Every pixel of the picture is painted. */
void ExpectNoHoles(const std::vector<uint8> &image, int w, int h, uint16 zoom)
{
	int holes = 0, first_x = -1, first_y = -1;
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			if (image[y * w + x] != 0) continue;
			if (holes++ == 0) first_x = x, first_y = y;
		}
	}
	EXPECT_EQ(holes, 0) << "zoom " << zoom << ": first unpainted pixel at (" << first_x << ", " << first_y << ")";
}

/** Writes the picture to $CORVANE_TEST_IMAGES/<name>.ppm in the base palette, when that is set, for looking at. */
void MaybeWriteImage(const char *name, const std::vector<uint8> &pixels, int w, int h)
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

/** The temperate graphics of the built game. */
class GeneratedView : public ::testing::Test {
  protected:
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};

	void SetUp() override
	{
		_opt.landscape = 0;
		LoadSpriteTables();
	}
	void TearDown() override
	{
		/* Leave no sprite pointing into the files closed here. */
		corvane_test::ForgetLoadedGraphics();
	}
};

} // namespace

TEST_F(GeneratedView, GroundLeavesNoPixelUnpaintedAtAnyZoom)
{
	BuildHillyPatch();

	/* The view must meet every ground slope for the test to mean anything. */
	bool seen[32] = {};
	for (uint y = 20; y < 44; y++) {
		for (uint x = 20; x < 44; x++)
			seen[GetTileSlope(TileXY(x, y), nullptr)] = true;
	}
	for (uint slope = 0; slope < 31; slope++) {
		bool steep = (slope & SLOPE_STEEP) != 0;
		bool exists = steep ? (slope == 23 || slope == 27 || slope == 29 || slope == 30) : slope != 15;
		if (exists) {
			EXPECT_TRUE(seen[slope]) << "slope " << slope << " is missing from the patch";
		}
	}

	/* Centred on tile (32, 32), well inside the hilly part at every zoom: every pixel must be ground. */
	const int W = 240, H = 100;
	for (uint16 zoom = 0; zoom <= 2; zoom++) {
		std::vector<uint8> image = DrawView(zoom, W, H, 32, 32);
		ExpectNoHoles(image, W, H, zoom);
		MaybeWriteImage(("ground_zoom" + std::to_string(zoom)).c_str(), image, W, H);
	}
}

/** At the farthest zoom a town's name is drawn twice, one pixel apart: light letters over their own dark shadow. */
TEST_F(GeneratedView, FarTownNameIsLightOverItsShadow)
{
	ASSERT_TRUE(LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng"));
	CreateMapArrays(64, 64);
	ResetLandscape();
	ASSERT_TRUE(GrowPoolToIndex(&_Town_pool, 0));
	Town *town = GetTown(0);
	town->xy = TileXY(32, 32);
	town->name_string = SPECSTR_TOWNNAME_START;
	town->townnameparts = 0x1234567;
	town->inhabitants = 500;
	SetDParam(0, town->index);
	SetDParam(1, town->inhabitants);
	PlaceViewportSign(&town->label, RemapX(32 * 16 + 8, 32 * 16 + 8), RemapY(32 * 16 + 8, 32 * 16 + 8, 0) - 24, 0x2001);

	const uint8 saved_opt = _display_opt, saved_mode = _play_mode;
	_play_mode = PM_NORMAL;
	const int W = 120, H = 40;
	_display_opt = 0;
	std::vector<uint8> bare = DrawView(2, W, H, 32, 32);
	_display_opt = 1 << DO_SHOW_TOWN_NAMES;
	std::vector<uint8> named = DrawView(2, W, H, 32, 32);
	_display_opt = saved_opt;
	_play_mode = saved_mode;
	MaybeWriteImage("town_name_zoom2", named, W, H);

	/* The light string alone, in white (text colour 12, palette entry 15). */
	std::vector<uint8> alone(W * H, 0);
	DrawPixelInfo area{alone.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	SetDParam(0, town->index);
	DrawText(10, 10, 0x2004, 16);
	_target_dpi = saved;
	const uint8 LIGHT = 15, SHADOW = 215;
	int letters = (int)std::count(alone.begin(), alone.end(), LIGHT);
	ASSERT_GT(letters, 10) << "the far-zoom town name draws no light letters";

	/* Everything the label adds is light letters or shadow; all letters survive, each with a shadow below right. */
	int light = 0, changed = 0;
	for (int y = 0; y < H; y++) {
		for (int x = 0; x < W; x++) {
			uint8 p = named[y * W + x];
			if (p == bare[y * W + x]) continue;
			changed++;
			EXPECT_TRUE(p == LIGHT || p == SHADOW) << "pixel " << (int)p << " at (" << x << ", " << y << ")";
			if (p != LIGHT) continue;
			light++;
			ASSERT_TRUE(x + 1 < W && y + 1 < H);
			uint8 below = named[(y + 1) * W + x + 1];
			EXPECT_TRUE(below == LIGHT || below == SHADOW) << "no shadow below right of (" << x << ", " << y << ")";
		}
	}
	EXPECT_EQ(light, letters) << "the shadow covers some of the letters, or the light text is drawn first";
	EXPECT_GT(changed, light);

	town->xy = 0;
	ReleasePoolBlocks(&_Town_pool);
}

/**
 * Sloped tiles under a building stand on a full foundation with the flat ground on top. The zoomed-out views
 * draw the walls from their fixed origin one pixel right of the west corner rounded down, so they must still
 * meet the ground without a seam. (At full size the wall's west corner column lies left of that origin and
 * is left to the neighbours, which do not always cover it.)
 */
TEST_F(GeneratedView, FoundationsMeetTheGroundWhenZoomedOut)
{
	BuildHillyPatch();
	static TileTypeHandlers on_foundations;
	const TileTypeHandlers *saved = _tile_type_handlers[MP_CLEAR];
	on_foundations = *saved;
	on_foundations.draw_tile = [](TileContext *ti) {
		if (ti->tileh != 0 && !(ti->tileh & SLOPE_STEEP)) DrawTileFoundation(ti, ti->tileh);
		DrawGrassGround(ti, 3);
	};
	_tile_type_handlers[MP_CLEAR] = &on_foundations;
	const int W = 240, H = 100;
	for (uint16 zoom = 1; zoom <= 2; zoom++) {
		std::vector<uint8> image = DrawView(zoom, W, H, 32, 32);
		ExpectNoHoles(image, W, H, zoom);
		MaybeWriteImage(("foundations_zoom" + std::to_string(zoom)).c_str(), image, W, H);
	}
	_tile_type_handlers[MP_CLEAR] = saved;
}
