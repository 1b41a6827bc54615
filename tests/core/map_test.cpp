/*
 * Checks the map array and the arithmetic built on it: sizes, offsets, slopes, searches,
 * distances, random picks and guarded accessors. The map is global, so each test first calls
 * CreateMapArrays with the dimensions its expected numbers rest on. RecordTile and Search turn the
 * callback-driven circular search into a list that can be compared in order. Death tests expect
 * bad arguments to end the process with a given message.
 */
#include <gtest/gtest.h>

#include "core/map.h"
#include "core/random.h"

#include <utility>
#include <vector>

namespace {

struct XY {
	uint x, y;
	// EXPECT_EQ on whole vectors of XY relies on this.
	bool operator==(const XY &o) const { return x == o.x && y == o.y; }
};

std::vector<XY> _visited;

// Returns true, which ends the search, once stop_after tiles are recorded. The tile is pushed
// before the comparison, so the size is at least 1 and a stop_after of 0 never matches. The count
// goes on from whatever _visited already holds.
bool RecordTile(TileIndex tile, uint32 stop_after)
{
	_visited.push_back({TileX(tile), TileY(tile)});
	return _visited.size() == stop_after;
}

std::vector<XY> Search(uint x, uint y, uint size, uint32 stop_after = 0)
{
	_visited.clear();
	CircularTileSearch(TileXY(x, y), size, RecordTile, stop_after);
	return _visited;
}

// A tile stores the height of its N corner only; the other three belong to its neighbours, so this
// also reshapes the tiles around t. Mind the order n, w, e, s. The neighbours at x + 1 and y + 1
// must lie on the map.
void SetCorners(TileIndex t, uint n, uint w, uint e, uint s)
{
	uint x = TileX(t), y = TileY(t);
	SetTileHeight(t, n);
	SetTileHeight(TileXY(x + 1, y), w);
	SetTileHeight(TileXY(x, y + 1), e);
	SetTileHeight(TileXY(x + 1, y + 1), s);
}

} // namespace

TEST(Map, SizesAcceptedAndRefused)
{
	for (auto [w, h] : std::vector<std::pair<uint, uint>>{{64, 64}, {64, 2048}, {2048, 64}, {256, 128}, {2048, 2048}}) {
		CreateMapArrays(w, h);
		EXPECT_EQ(MapSizeX(), w);
		EXPECT_EQ(MapSizeY(), h);
		EXPECT_EQ(MapSize(), w * h);
		EXPECT_EQ(_map_tile_mask, w * h - 1);
		EXPECT_EQ(1u << _map_width_log2, w);
		EXPECT_EQ(_m[MapSize() - 1].type_and_height, 0); // zero-filled
	}
	// Sides below 64, above 2048 or not a power of two are refused, even when the other side is
	// fine.
	for (auto [w, h] : std::vector<std::pair<uint, uint>>{{32, 64}, {64, 4096}, {96, 64}, {64, 63}, {4096, 64}, {0, 0}, {64, 96}}) {
		// EXPECT_DEATH runs the call in a child process, so the map of this process stays as it
		// was.
		EXPECT_DEATH(CreateMapArrays(w, h), "Invalid map size") << w << "x" << h;
	}
}

TEST(Map, IndexArithmeticOnRectangularMaps)
{
	for (auto [w, h] : std::vector<std::pair<uint, uint>>{{128, 64}, {64, 256}}) {
		CreateMapArrays(w, h);
		TileIndex t = TileXY(5, 7);
		// An index is y * width + x: on the 128 wide map 7 * 128 + 5 = 901.
		EXPECT_EQ(t, 7 * w + 5);
		EXPECT_EQ(TileX(t), 5u);
		EXPECT_EQ(TileY(t), 7u);
		EXPECT_EQ(TileVirtXY(5 * 16 + 15, 7 * 16), t);
		EXPECT_EQ(t + TileOffsByDiagDir(0), TileXY(4, 7));
		EXPECT_EQ(t + TileOffsByDiagDir(1), TileXY(5, 8));
		EXPECT_EQ(t + TileOffsByDiagDir(2), TileXY(6, 7));
		EXPECT_EQ(t + TileOffsByDiagDir(3), TileXY(5, 6));
		// Odd entries are the four diagonal directions above: entry 2 * d + 1 equals
		// TileOffsByDiagDir(d), for example entry 5 and direction 2, both (6, 7).
		const XY eight[8] = {{4, 6}, {4, 7}, {4, 8}, {5, 8}, {6, 8}, {6, 7}, {6, 6}, {5, 6}};
		for (uint d = 0; d < 8; d++) EXPECT_EQ(t + TileOffsByDir(d), TileXY(eight[d].x, eight[d].y)) << d;

		/* Valid tiles stop short of the void row and column. */
		EXPECT_TRUE(IsValidTile(TileXY(w - 2, h - 2)));
		// The index is inside the array, yet the tile counts as invalid because it lies on the
		// border.
		EXPECT_FALSE(IsValidTile(TileXY(w - 1, 0)));
		EXPECT_FALSE(IsValidTile(TileXY(0, h - 1)));
		EXPECT_FALSE(IsValidTile(MapSize()));
	}
}

TEST(Map, TileAddCheckedAtTheEdges)
{
	CreateMapArrays(64, 128);
	struct Case {
		uint x, y;
		int dx, dy;
		bool ok;
	} cases[] = {
		{10, 10, 1, 1, true},
		{62, 5, 1, 0, false},  // would reach the void column
		{61, 5, 1, 0, true},
		{5, 126, 0, 1, false}, // would reach the void row
		{0, 5, -1, 0, false},  // negative wraps and fails
		{5, 0, 0, -1, false},
		{0, 0, 0, 0, true},
		{30, 30, -30, 96, true},
	};
	for (const Case &c : cases) {
		TileIndex r = TileAddChecked(TileXY(c.x, c.y), c.dx, c.dy);
		if (c.ok) {
			// The sum is unsigned: 30 + -30 wraps to 0. That last case lands on (0, 126), the
			// lowest x and the highest y still allowed on 64x128.
			EXPECT_EQ(r, TileXY(c.x + c.dx, c.y + c.dy)) << c.x << "," << c.y;
		} else {
			EXPECT_EQ(r, TILE_NONE) << c.x << "," << c.y;
		}
	}
}

TEST(Map, SlopeOfEveryCornerCombination)
{
	CreateMapArrays(64, 64);
	TileIndex t = TileXY(10, 10);
	/* Every combination of corners at the base or one level up, at two base heights. */
	for (uint base : {0u, 5u}) {
		for (uint bits = 0; bits < 16; bits++) {
			uint w = bits & SLOPE_W ? 1 : 0, s = bits & SLOPE_S ? 1 : 0, e = bits & SLOPE_E ? 1 : 0, n = bits & SLOPE_N ? 1 : 0;
			SetCorners(t, base + n, base + w, base + e, base + s);
			// Preset so that a height that is never written shows up.
			uint h = 99;
			TileSlope slope = GetTileSlope(t, &h);
			/* All four up is flat one level higher. */
			EXPECT_EQ(slope, bits == 15 ? SLOPE_FLAT : bits) << bits;
			// With base 5 and bits 15, the four corners stand at 6, so the tile is flat at 6 *
			// TILE_HEIGHT.
			EXPECT_EQ(h, (base + (bits == 15 ? 1 : 0)) * TILE_HEIGHT) << bits;
			EXPECT_EQ(GetTileBaseZ(t), h);
			EXPECT_EQ(GetTileTopZ(t), (base + (bits != 0 ? 1 : 0)) * TILE_HEIGHT) << bits;
		}
	}

	/* Steep slopes: one corner two levels up, its neighbours one, the opposite corner lowest. */
	struct Steep {
		uint n, w, e, s;
		TileSlope slope;
	} steep[] = {
		{2, 1, 1, 0, SLOPE_STEEP | SLOPE_N | SLOPE_W | SLOPE_E},
		{1, 2, 0, 1, SLOPE_STEEP | SLOPE_W | SLOPE_N | SLOPE_S},
		{1, 0, 2, 1, SLOPE_STEEP | SLOPE_E | SLOPE_N | SLOPE_S},
		{0, 1, 1, 2, SLOPE_STEEP | SLOPE_S | SLOPE_W | SLOPE_E},
	};
	for (const Steep &c : steep) {
		// Raised by 3 so the base is not 0: the first row becomes 5, 4, 4, 3, with base 3 and top
		// 5.
		SetCorners(t, c.n + 3, c.w + 3, c.e + 3, c.s + 3);
		uint h;
		EXPECT_EQ(GetTileSlope(t, &h), c.slope);
		EXPECT_EQ(h, 3 * TILE_HEIGHT);
		EXPECT_EQ(GetTileTopZ(t), 5 * TILE_HEIGHT);
	}
	// The height pointer may be null; t still has the corners of the last row.
	EXPECT_EQ(GetTileSlope(t, nullptr), steep[3].slope);
}

TEST(Map, LastRowAndColumnAreFlatAndReadNothingBeyond)
{
	CreateMapArrays(64, 64);
	// Uneven heights make a neighbour that is read by mistake visible. Border tiles report 0
	// whatever they store: (63, 10) holds 73 % 3 = 1.
	for (TileIndex t = 0; t < MapSize(); t++) SetTileHeight(t, (TileX(t) + TileY(t)) % 3);
	for (TileIndex t : {TileXY(63, 10), TileXY(10, 63), TileXY(63, 63), TileXY(63, 0)}) {
		uint h = 99;
		EXPECT_EQ(GetTileSlope(t, &h), SLOPE_FLAT);
		EXPECT_EQ(h, 0u);
		/* The very last tile has no neighbours at all; nothing past the array is read. */
		EXPECT_LE(GetTileTopZ(t), 2 * TILE_HEIGHT);
	}
	// 4 is higher than the 0 to 2 stored elsewhere, so the top can come only from this tile.
	SetTileHeight(MapSize() - 1, 4);
	EXPECT_EQ(GetTileTopZ(MapSize() - 1), 4 * TILE_HEIGHT);
}

TEST(Map, CircularSearchOrderAndEdges)
{
	CreateMapArrays(64, 64);
	EXPECT_EQ(Search(10, 10, 1), (std::vector<XY>{{10, 10}}));
	// An even size has no centre: the given tile is the low corner of the 2x2 square and the walk
	// starts at x + 1. An odd size starts on the tile itself and then circles it from (x + 1, y -
	// 1).
	EXPECT_EQ(Search(10, 10, 2), (std::vector<XY>{{11, 10}, {10, 10}, {10, 11}, {11, 11}}));
	EXPECT_EQ(Search(10, 10, 3), (std::vector<XY>{{10, 10}, {11, 9}, {10, 9}, {9, 9}, {9, 10}, {9, 11}, {10, 11}, {11, 11}, {11, 10}}));
	EXPECT_EQ(Search(10, 10, 5).size(), 25u);

	/* At the map's corner the tiles at negative coordinates are skipped. */
	std::vector<XY> corner = Search(0, 0, 3);
	// Skipped tiles leave the order of the rest unchanged.
	EXPECT_EQ(corner, (std::vector<XY>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
	/* Beyond the last column too (the void tiles themselves are inside the map). */
	EXPECT_EQ(Search(63, 30, 3).size(), 6u);

	/* The first tile that satisfies the procedure ends the search with true. */
	_visited.clear();
	EXPECT_TRUE(CircularTileSearch(TileXY(10, 10), 3, RecordTile, 4));
	EXPECT_EQ(_visited.size(), 4u);
	// _visited is not cleared here: it grows from 4 to 13, far from 1000, so the search runs out
	// and returns false.
	EXPECT_FALSE(CircularTileSearch(TileXY(10, 10), 3, RecordTile, 1000));

	EXPECT_DEATH(CircularTileSearch(TileXY(10, 10), 0, RecordTile, 0), "size > 0");
}

TEST(Map, DistancesAndScaling)
{
	CreateMapArrays(256, 256);
	TileIndex a = TileXY(10, 20), b = TileXY(13, 16);
	// The tiles are 3 apart in x and 4 in y: 3 + 4 = 7, the larger is 4, and 9 + 16 = 25. The
	// weighted form adds the smaller to twice the larger, 11.
	EXPECT_EQ(TileDistanceManhattan(a, b), 7u);
	EXPECT_EQ(TileDistanceChebyshev(a, b), 4u);
	EXPECT_EQ(TileDistanceSquared(a, b), 25u);
	EXPECT_EQ(TileDistanceMaxWeighted(a, b), 3u + 2 * 4);
	EXPECT_EQ(TileDistanceMaxWeighted(b, a), TileDistanceMaxWeighted(a, b));
	EXPECT_EQ(TileDistanceToMapEdge(a), 10u);
	// Measured to column 255, the void one.
	EXPECT_EQ(TileDistanceToMapEdge(TileXY(250, 100)), 5u);

	// 256x256 is the reference size, where scaling changes nothing.
	for (uint n : {0u, 1u, 7u, 100u, 1000u}) {
		EXPECT_EQ(ScaleCountByMapArea(n), n);
		EXPECT_EQ(ScaleCountByMapEdge(n), n);
	}
	CreateMapArrays(2048, 2048);
	// The area is 64 times the reference, but the edge only 8 times.
	EXPECT_EQ(ScaleCountByMapArea(10), 640u);
	EXPECT_EQ(ScaleCountByMapEdge(10), 80u);
	CreateMapArrays(64, 64);
	// The area is a sixteenth of the reference and the edge a quarter.
	EXPECT_EQ(ScaleCountByMapArea(16), 1u);
	EXPECT_EQ(ScaleCountByMapEdge(16), 4u);
}

TEST(Map, PickRandomTileNearSeparatesDrawAndRadius)
{
	CreateMapArrays(256, 256);
	/* Seed 4357 draws 0xd13c8af5 first: x from 0xF5, y from 0x8A. */
	SeedGameRandom(4357);
	// 245 * 20 >> 8 = 19 and 138 * 20 >> 8 = 10, so the offsets are 9 and 0 and the tile is (109,
	// 100).
	EXPECT_EQ(PickRandomTileNear(TileXY(100, 100), 10), TileXY(100 + ((0xF5 * 20) >> 8) - 10, 100 + ((0x8A * 20) >> 8) - 10));

	SeedGameRandom(99);
	for (int i = 0; i < 500; i++) {
		// The offset runs from -12 to 11, as the scaled draw stays below 24; hence 116 to 139.
		TileIndex t = PickRandomTileNear(TileXY(128, 128), 12);
		EXPECT_GE(TileX(t), 116u);
		EXPECT_LT(TileX(t), 140u);
		EXPECT_GE(TileY(t), 116u);
		EXPECT_LT(TileY(t), 140u);
	}
	EXPECT_EQ(PickRandomTileNear(TileXY(5, 5), 0), TileXY(5, 5));
	/* Near the start the index wraps over the whole map instead of going negative. */
	for (int i = 0; i < 100; i++) EXPECT_LT(PickRandomTileNear(0, 255), MapSize());
}

TEST(Map, AccessorsGuardTheVoidBorderAndOwners)
{
	CreateMapArrays(64, 64);
	SetTileType(TileXY(63, 5), MP_VOID);
	SetTileType(TileXY(5, 5), MP_CLEAR);
	SetTileOwner(TileXY(5, 5), 3);
	EXPECT_EQ(GetTileOwner(TileXY(5, 5)), 3);
	SetTileHeight(TileXY(5, 5), 15);
	// Read again after the height change, to show that writing the height leaves the type alone.
	EXPECT_EQ(GetTileType(TileXY(5, 5)), MP_CLEAR);
	EXPECT_EQ(TileHeight(TileXY(5, 5)), 15u);
	SetTropicZone(TileXY(5, 5), 2);
	EXPECT_EQ(GetTropicZone(TileXY(5, 5)), 2u);
	EXPECT_EQ(_m[TileXY(5, 5)].extra_bits, 2);

	// The rule holds both ways: no void inside the map, and nothing but void on the border.
	EXPECT_DEATH(SetTileType(TileXY(5, 5), MP_VOID), "MP_VOID");
	EXPECT_DEATH(SetTileType(TileXY(63, 5), MP_CLEAR), "MP_VOID");
	EXPECT_DEATH(SetTileHeight(TileXY(5, 5), 16), "height < 16");
	EXPECT_DEATH(TileHeight(MapSize()), "MapSize");
	SetTileType(TileXY(6, 6), MP_HOUSE);
	EXPECT_DEATH(GetTileOwner(TileXY(6, 6)), "MP_HOUSE");
}
