/** @file placement_test.cpp Tile selection: drag methods, the autorail line rules and the measured height change. */
#include "core/map.h"
#include "core/settings.h"
#include "window/placement.h"
#include "window/placement_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/** A 64 x 64 map whose corner heights rise by one per tile along x (up to 15). */
class Placement : public ::testing::Test {
  protected:
	void SetUp() override
	{
		CreateMapArrays(64, 64);
		for (uint y = 0; y < 64; y++) {
			for (uint x = 0; x < 64; x++)
				SetTileHeight(TileXY(x, y), std::min(x, 15u));
		}
		_placement = PlacementState{};
		_patch_settings.measure_tooltip = false;
	}

	/** A drag started on tile (tx, ty) in the mode, as a click there starts it. */
	static void StartAt(uint tx, uint ty, uint8 mode, uint32 method)
	{
		_placement.place_mode = mode;
		StartDragSelection(TileXY(tx, ty), method);
	}
};

struct RailDragCase {
	int x, y;         ///< world point of the cursor; the drag starts on tile (10, 10), (160, 160)
	int end_x, end_y; ///< where the end moves to
	uint8 style;
};

TEST_F(Placement, RailDragsSnapToStraightAndDiagonalLines)
{
	const RailDragCase cases[] = {
	    {12 * 16 + 5, 10 * 16 + 9, 12 * 16 + 5, 160, 0x20},           // three tiles along x: a straight X line
	    {14 * 16 + 5, 11 * 16 + 9, 14 * 16 + 5, 160, 0x20},           // five by two: still an X line
	    {10 * 16 + 5, 6 * 16 + 9, 160, 6 * 16 + 9, 0x21},             // along y
	    {9 * 16 + 2, 3 * 16 + 9, 160, 3 * 16 + 9, 0x21},              // two by eight: a Y line
	    {11 * 16 + 10, 11 * 16 + 3, 11 * 16 + 10, 11 * 16 + 3, 0x24}, // exact diagonal, right of the x = y line
	    {11 * 16 + 3, 11 * 16 + 10, 11 * 16 + 3, 11 * 16 + 10, 0x25}, // exact diagonal, left of it
	    {15 * 16 + 1, 13 * 16 + 1, 160 + 64, 13 * 16 + 1, 0x24},      // longer in x: x cut to the diagonal
	    {13 * 16 + 1, 15 * 16 + 1, 13 * 16 + 1, 160 + 64, 0x25},      // longer in y: y cut
	    {13 * 16 + 12, 7 * 16 + 12, 13 * 16 + 12, 7 * 16 + 12, 0x23}, // x up, y down, exact, far half
	    {13 * 16 + 2, 7 * 16 + 2, 13 * 16 + 2, 7 * 16 + 2, 0x22},     // the same, near half
	    {14 * 16 + 2, 7 * 16 + 2, 160 + 64, 7 * 16 + 2, 0x23},        // x up, y down, longer in x
	    {7 * 16 + 9, 13 * 16 + 12, 7 * 16 + 9, 13 * 16 + 12, 0x23},   // x down, y up, exact, far half
	    {7 * 16 + 2, 13 * 16 + 12, 7 * 16 + 2, 13 * 16 + 12, 0x22},   // near half
	    {6 * 16 + 2, 13 * 16 + 12, 160 - 64, 13 * 16 + 12, 0x22},     // x down, y up, longer in x
	    {7 * 16 + 2, 14 * 16 + 12, 7 * 16 + 2, 160 + 64, 0x23},       // x down, y up, longer in y
	    {8 * 16 + 2, 6 * 16 + 2, 8 * 16 + 2, 160 - 48, 0x24},         // both down, longer in y
	    {6 * 16 + 2, 8 * 16 + 2, 160 - 48, 8 * 16 + 2, 0x25},         // both down, longer in x
	    {7 * 16 + 9, 7 * 16 + 2, 7 * 16 + 9, 7 * 16 + 2, 0x24},       // both down, exact
	};
	for (const RailDragCase &c : cases) {
		SCOPED_TRACE(::testing::Message() << "to (" << c.x << ", " << c.y << ")");
		StartAt(10, 10, PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS);
		VpSelectTilesWithMethod(c.x, c.y, DRAG_RAIL_DIRS);
		EXPECT_EQ(_placement.drag_end_x, c.end_x);
		EXPECT_EQ(_placement.drag_end_y, c.end_y);
		EXPECT_EQ(_placement.next_draw_style, c.style);
	}
}

TEST_F(Placement, DragsToANeighbourPickTheirPieceFromBothSubPositions)
{
	struct Case {
		int tx, ty;   ///< end tile, next to (10, 10)
		uint8 ax, ay; ///< where the drag started inside its tile
		uint8 cx, cy; ///< where the cursor is inside the end tile
		uint8 style;
	} cases[] = {
	    {11, 10, 8, 8, 8, 8, 0x20},                                // straight on along x
	    {11, 10, 14, 2, 2, 12, 0x24},                              // from the east corner into the next tile's west corner: a left piece
	    {11, 10, 14, 14, 2, 2, 0x23},                              // from the south corner to the north: a lower piece
	    {9, 10, 8, 8, 8, 8, 0x20},    {9, 10, 2, 2, 14, 14, 0x22}, // an upper piece
	    {10, 11, 8, 8, 8, 8, 0x21},   {10, 9, 8, 8, 8, 8, 0x21},   {10, 9, 2, 2, 14, 14, 0x22},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "to tile (" << c.tx << ", " << c.ty << ") sub " << (int)c.ax << "," << (int)c.ay);
		StartAt(10, 10, PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS);
		_click_sub_x = c.ax;
		_click_sub_y = c.ay;
		VpSelectTilesWithMethod(c.tx * 16 + c.cx, c.ty * 16 + c.cy, DRAG_RAIL_DIRS);
		EXPECT_EQ(_placement.next_draw_style, c.style);
	}
}

TEST_F(Placement, TheStartTileShowsItsPieceOrTheWholeTile)
{
	StartAt(10, 10, PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS);
	VpSelectTilesWithMethod(160 + 2, 160 + 12, DRAG_RAIL_DIRS);
	EXPECT_EQ(_placement.next_draw_style, SEL_STYLE_RAIL_PIECE | _autorail_piece_table[2][12]);
	StartAt(10, 10, PLACE_MODE_TILE, DRAG_SIGNAL_DIRS);
	VpSelectTilesWithMethod(160 + 2, 160 + 12, DRAG_SIGNAL_DIRS);
	EXPECT_EQ(_placement.next_draw_style, SEL_STYLE_AREA);
	EXPECT_EQ(_placement.drag_end_x, 162);
}

TEST_F(Placement, LineAndAreaMethods)
{
	struct Case {
		uint8 mode;
		uint32 method;
		int x, y, end_x, end_y;
	} cases[] = {
	    {PLACE_MODE_TILE, DRAG_X_OR_Y, 200, 170, 200, 160},
	    {PLACE_MODE_TILE, DRAG_X_OR_Y, 170, 100, 160, 100},
	    {PLACE_MODE_DOT, DRAG_X_OR_Y, 200, 170, 208, 160}, // a corner: half a tile on
	    {PLACE_MODE_TILE, DRAG_FIX_X, 300, 100, 160, 100},
	    {PLACE_MODE_TILE, DRAG_FIX_Y, 300, 100, 300, 160},
	    {PLACE_MODE_TILE, DRAG_AREA, 300, 100, 300, 100},
	    {PLACE_MODE_TILE, DRAG_AREA_LIMITED, 160 + 200, 160 - 300, 160 + 48, 160 - 48}, // 4 x 4 at most
	    {PLACE_MODE_TILE, DRAG_AREA_LIMITED | 0x10, 170, 180, 170, 180},                // owner bits above the method
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "method " << c.method << " to (" << c.x << ", " << c.y << ")");
		StartAt(10, 10, c.mode, c.method);
		SetSelectionSizeLimit(4);
		VpSelectTilesWithMethod(c.x, c.y, c.method);
		EXPECT_EQ(_placement.drag_end_x, c.end_x);
		EXPECT_EQ(_placement.drag_end_y, c.end_y);
	}

	VpSelectTilesWithMethod(-1, -1, DRAG_AREA);
	EXPECT_EQ(_placement.drag_end_x, -1);
}

TEST_F(Placement, HeightDifferenceIsTheEndSideMinusTheStartSide)
{
	struct Case {
		uint style, n;
		uint sx, sy, ex, ey;
		int diff;
	} cases[] = {
	    {SEL_STYLE_DOT, 0, 2, 2, 5, 2, 150},
	    {SEL_STYLE_DOT, 0, 5, 2, 2, 2, -150},
	    {SEL_STYLE_DOT, 0, 4, 4, 4, 4, 0},
	    {SEL_STYLE_AREA, 0, 2, 5, 5, 2, 200}, // swapped: the far corners of the rectangle
	    {SEL_STYLE_AREA, 0, 2, 2, 5, 5, 200},
	    {SEL_STYLE_TRACK_LINE | 0, 5, 2, 3, 6, 3, 250}, // an X line over five tiles, from edge to edge
	    {SEL_STYLE_TRACK_LINE | 0, 5, 6, 3, 2, 3, -250},
	    {SEL_STYLE_TRACK_LINE | 1, 5, 3, 2, 3, 6, 0},
	    {SEL_STYLE_TRACK_LINE | 4, 6, 2, 2, 5, 4, 150}, // a diagonal of even length
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "style " << c.style << " (" << c.sx << "," << c.sy << ")-(" << c.ex << "," << c.ey << ")");
		EXPECT_EQ(CalcHeightdiff(c.style, c.n, TileXY(c.sx, c.sy), TileXY(c.ex, c.ey)), c.diff);
	}
}

TEST_F(Placement, HeightProbesStayInsideTheMap)
{
	/* The probes look one tile beyond the ends: at the last row and column they must not leave the map. */
	const TileIndex corner = TileXY(MapMaxX(), MapMaxY());
	EXPECT_EQ(CalcHeightdiff(SEL_STYLE_TRACK_LINE | 0, 3, TileXY(MapMaxX() - 2, MapMaxY()), corner), 0);
	EXPECT_EQ(CalcHeightdiff(SEL_STYLE_AREA, 0, TileXY(MapMaxX() - 2, MapMaxY() - 2), corner), 0);
	EXPECT_EQ(CalcHeightdiff(SEL_STYLE_TRACK_LINE | 3, 4, TileXY(MapMaxX() - 3, MapMaxY() - 1), corner), 0);
}

} // namespace
