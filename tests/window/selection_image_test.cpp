/** @file selection_image_test.cpp Tile highlights drawn with the generated graphics on sloped land, against a reviewed reference. */
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "window/placement.h"
#include "window/viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int W = 256, H = 144;

/** A hill of heights 0-3 at (20, 20) with one steep slope, everything else flat grass. */
void BuildHill()
{
	CreateMapArrays(64, 64);
	ResetLandscape();
	const char *heights[] = {
	    "0000000", "0011100", "0122110", "0123210", "0122100", "0011000", "0000000",
	};
	for (uint y = 0; y < 7; y++) {
		for (uint x = 0; x < 7; x++)
			SetTileHeight(TileXY(x + 20, y + 20), (uint)(heights[y][x] - '0'));
	}
}

/** Draws W x H screen pixels at a zoom, centred on the north corner of tile (23, 23). */
std::vector<uint8> DrawView(uint16 zoom)
{
	std::vector<uint8> image(W * H, 0);
	DrawPixelInfo area{image.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	MapViewport vp{};
	vp.width = W;
	vp.height = H;
	vp.virtual_width = W << zoom;
	vp.virtual_height = H << zoom;
	vp.zoom = zoom;
	vp.virtual_left = RemapX(23 * 16, 23 * 16) - vp.virtual_width / 2;
	vp.virtual_top = RemapY(23 * 16, 23 * 16, 8) - vp.virtual_height / 2;
	DrawViewportArea(&vp, 0, 0, W, H);
	_target_dpi = saved;
	return image;
}

/** The highlight over a block of tiles, from tile (x, y), w x h tiles. */
void Select(uint8 style, int x, int y, int w, int h)
{
	_placement = PlacementState{};
	_placement.draw_style = style;
	_placement.pos_x = x * 16;
	_placement.pos_y = y * 16;
	_placement.size_x = w * 16;
	_placement.size_y = h * 16;
	_placement.drag_start_x = x * 16;
	_placement.drag_start_y = y * 16;
}

const char *ReferencePath()
{
	return CORVANE_SOURCE_DIR "/tests/window/data/selection.pgm";
}

} // namespace

/* Seven pictures, top to bottom: an area with its catchment and the error marker on one of its tiles; corner dots; autorail X
 * pieces fitted to each slope (red where the slope does not take them); a red diagonal drag; corner dots zoomed out;
 * the outlines of every slope of the hill zoomed out once and twice. */
TEST(SelectionImage, HighlightsOnSlopesMatchTheReference)
{
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	_opt.landscape = 0;
	LoadSpriteTables();
	BuildHill();

	std::vector<uint8> all;
	auto add = [&](const std::vector<uint8> &p) { all.insert(all.end(), p.begin(), p.end()); };

	Select(SEL_STYLE_AREA, 21, 21, 3, 3);
	_placement.outer_offs_x = _placement.outer_offs_y = -16;
	_placement.outer_size_x = _placement.outer_size_y = 32;
	_placement.error_marker_tile = TileXY(23, 21); // inside the area: the marker replaces its outline
	add(DrawView(0));
	Select(SEL_STYLE_DOT, 20, 20, 6, 6);
	add(DrawView(0));
	Select(SEL_STYLE_RAIL_PIECE | 0, 20, 20, 6, 6);
	add(DrawView(0));
	Select(SEL_STYLE_TRACK_LINE | 4, 20, 20, 6, 6);
	_placement.red = 1;
	add(DrawView(0));
	Select(SEL_STYLE_DOT, 20, 20, 6, 6);
	add(DrawView(2));
	Select(SEL_STYLE_AREA, 20, 20, 7, 7);
	add(DrawView(1));
	add(DrawView(2));
	_placement = PlacementState{};

	corvane_test::ForgetLoadedGraphics();

	std::ostringstream pgm;
	pgm << "P5\n" << W << " " << all.size() / W << "\n255\n";
	pgm.write(reinterpret_cast<const char *>(all.data()), (std::streamsize)all.size());
	if (const char *dir = getenv("CORVANE_TEST_IMAGES")) {
		/* In the base palette, for looking at. */
		std::ofstream out(std::string(dir) + "/selection.ppm", std::ios::binary);
		out << "P6\n" << W << " " << all.size() / W << "\n255\n";
		for (uint8 p : all)
			out << (char)_base_palettes[0][p].r << (char)_base_palettes[0][p].g << (char)_base_palettes[0][p].b;
	}
	if (getenv("CORVANE_UPDATE_REFERENCE") != nullptr) {
		std::ofstream(ReferencePath(), std::ios::binary) << pgm.str();
		GTEST_SKIP() << "reference written to " << ReferencePath();
	}
	std::ifstream in(ReferencePath(), std::ios::binary);
	std::stringstream want;
	want << in.rdbuf();
	EXPECT_TRUE(want.str() == pgm.str()) << "the highlights differ from " << ReferencePath();
}
