#include <gtest/gtest.h>

#include "core/map.h"

TEST(Map, SlopeFromCornerHeights)
{
	CreateMapArrays(64, 64);
	struct Case {
		uint n, w, e, s, slope, base;
	} cases[] = {
		{0, 0, 0, 0, SLOPE_FLAT, 0},
		{1, 0, 0, 0, SLOPE_N, 0},
		{0, 1, 0, 0, SLOPE_W, 0},
		{0, 0, 1, 0, SLOPE_E, 0},
		{0, 0, 0, 1, SLOPE_S, 0},
		{2, 1, 1, 0, SLOPE_N | SLOPE_W | SLOPE_E | SLOPE_STEEP, 0},
		{3, 3, 3, 3, SLOPE_FLAT, 24},
	};
	TileIndex t = TileXY(10, 10);
	for (const Case &c : cases) {
		SetTileHeight(t, c.n);
		SetTileHeight(TileXY(11, 10), c.w);
		SetTileHeight(TileXY(10, 11), c.e);
		SetTileHeight(TileXY(11, 11), c.s);
		uint h;
		EXPECT_EQ(GetTileSlope(t, &h), c.slope);
		EXPECT_EQ(h, c.base);
	}
}
