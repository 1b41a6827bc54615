/** @file viewport_image_test.cpp A small sloped map rendered to an image and compared with a reviewed reference. */
#include "core/landscape.h"
#include "core/map.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "support/fake_sprites.h"
#include "window/viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** Heights of the four corners (N, W, E, S) of a slope, in levels above the lowest corner. */
void SlopeCorners(uint slope, int h[4])
{
	h[0] = (slope & SLOPE_N) ? 1 : 0;
	h[1] = (slope & SLOPE_W) ? 1 : 0;
	h[2] = (slope & SLOPE_E) ? 1 : 0;
	h[3] = (slope & SLOPE_S) ? 1 : 0;
	if (slope & SLOPE_STEEP) {
		/* The corner opposite the lowest one is two levels up. */
		if (!(slope & SLOPE_N)) h[3] = 2;
		if (!(slope & SLOPE_S)) h[0] = 2;
		if (!(slope & SLOPE_W)) h[2] = 2;
		if (!(slope & SLOPE_E)) h[1] = 2;
	}
}

int Edge(int ax, int ay, int bx, int by, int px, int py)
{
	return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool InTriangle(const int (&t)[6], int px, int py, bool *border)
{
	int e0 = Edge(t[0], t[1], t[2], t[3], px, py);
	int e1 = Edge(t[2], t[3], t[4], t[5], px, py);
	int e2 = Edge(t[4], t[5], t[0], t[1], px, py);
	bool inside = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
	return inside && (*border = false, true);
}

/** A ground sprite of a slope: the tile's diamond with its corners raised, in one grey per slope, outlined. */
std::vector<std::string> SlopeSprite(uint slope, char fill)
{
	int h[4];
	SlopeCorners(slope, h);
	/* Corners on screen, relative to the north corner of the lowest level: N, W, E, S. */
	int nx = 0, ny = -8 * h[0], wx = -32, wy = 16 - 8 * h[1], ex = 31, ey = 16 - 8 * h[2], sx = 0, sy = 31 - 8 * h[3];
	std::vector<std::string> rows(49, std::string(64, '.'));
	const int a[6] = {nx, ny, wx, wy, sx, sy}, b[6] = {nx, ny, sx, sy, ex, ey};
	for (int y = 0; y < 49; y++) {
		for (int x = 0; x < 64; x++) {
			bool border;
			int px = x - 32, py = y - 16;
			bool in_a = InTriangle(a, px, py, &border), in_b = InTriangle(b, px, py, &border);
			if (!in_a && !in_b) continue;
			/* Outline: a pixel next to one outside the quad. */
			bool edge = false;
			for (int d = 0; d < 4 && !edge; d++) {
				int qx = px + (d == 0) - (d == 1), qy = py + (d == 2) - (d == 3);
				edge = !InTriangle(a, qx, qy, &border) && !InTriangle(b, qx, qy, &border);
			}
			rows[y][x] = edge ? 'F' : (in_a ? fill : (char)(fill + 1));
		}
	}
	return rows;
}

const char *ReferencePath()
{
	return CORVANE_SOURCE_DIR "/tests/window/data/sloped_map.pgm";
}

std::string ToPgm(const std::vector<uint8> &pixels, int w, int h)
{
	std::ostringstream out;
	out << "P5\n" << w << " " << h << "\n255\n";
	/* Palette indices 0-15 of the test sprites spread over the grey range, so the reference can be looked at. */
	for (uint8 p : pixels)
		out << (char)(p * 16 + (p != 0 ? 15 : 0));
	return out.str();
}

} // namespace

TEST(ViewportImage, SlopedMapMatchesTheReference)
{
	FakeSprites sprites;
	for (uint slope = 0; slope < 32; slope++) {
		bool steep = slope & SLOPE_STEEP;
		if (steep && slope != 23 && slope != 27 && slope != 29 && slope != 30) continue;
		if (!steep && slope == 15) continue;
		uint offset = _selection_sprite_offset[slope];
		sprites.Add(SPR_FLAT_GRASS_TILE + offset, SlopeSprite(slope, (char)('2' + (offset % 6) * 2)), -32, -16);
	}
	sprites.Add(SPR_VOID, SlopeSprite(0, '1'), -32, -16);

	CreateMapArrays(64, 64);
	ResetLandscape();
	/* A hill of heights 0-3 with a steep slope where a corner is two levels above the opposite one. */
	const char *heights[] = {
	    "0000000", "0011100", "0122110", "0123210", "0122100", "0011000", "0000000",
	};
	for (uint y = 0; y < 7; y++) {
		for (uint x = 0; x < 7; x++)
			SetTileHeight(TileXY(x + 1, y + 1), (uint)(heights[y][x] - '0'));
	}

	const int W = 448, H = 304;
	std::vector<uint8> image(W * H, 0);
	DrawPixelInfo area{image.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	MapViewport vp{};
	vp.width = vp.virtual_width = W;
	vp.height = vp.virtual_height = H;
	vp.virtual_left = -W / 2;
	vp.virtual_top = -40;
	DrawViewportArea(&vp, 0, 0, W, H);
	_target_dpi = saved;

	std::string got = ToPgm(image, W, H);
	if (getenv("CORVANE_UPDATE_REFERENCE") != nullptr) {
		std::ofstream(ReferencePath(), std::ios::binary) << got;
		GTEST_SKIP() << "reference written to " << ReferencePath();
	}
	std::ifstream in(ReferencePath(), std::ios::binary);
	ASSERT_TRUE(in.good()) << "missing reference " << ReferencePath();
	std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_EQ(got.size(), want.size());
	size_t diff = 0;
	for (size_t i = 0; i < got.size(); i++)
		diff += got[i] != want[i];
	EXPECT_EQ(diff, 0u) << "pixels differ from the reference; run with CORVANE_UPDATE_REFERENCE=1 and review the image";
}
