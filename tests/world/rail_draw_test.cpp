/** @file rail_draw_test.cpp What rail tiles queue for drawing: ground, junction overlays, fences, signals, depots and waypoints. */
#include "core/player.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "newbsx/newbsx.h"
#include "support/draw_calls.h"
#include "support/scenario.h"
#include "window/viewport.h"
#include "world/rail_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** What a rail tile queues, drawn by the rail handler whatever the tile holds. */
std::vector<std::string> DrawCalls(TileIndex tile)
{
	return TileDrawCalls(tile, _tile_type_rail_procs.draw_tile);
}

std::string Hex(uint32 v)
{
	char buf[16];
	snprintf(buf, sizeof(buf), "%X", v);
	return buf;
}

class RailDrawTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		_display_opt = 1 << DO_FULL_DETAIL;
		_company_colours[0] = 3;
		_opt.road_side = 0;
		_patch_settings.signal_side = false;
	}
	void TearDown() override { _display_opt = 0; }
	TileIndex Rail(uint x, uint y, TrackBits bits, RailGroundKind g, RailTypeIndex r = RAILTYPE_BASIC)
	{
		TileIndex t = s.Tile(x, y);
		MakeRailNormal(t, 0, bits, r);
		SetRailGroundKind(t, g);
		return t;
	}
	/** The owner's colour word: company colour 3. */
	const uint32 pal = ((775u + 3) << 16) | 0x8000;
	Scenario s;
};

} // namespace

TEST_F(RailDrawTest, PiecesPairsJunctionsAndGround)
{
	struct Case {
		TrackBits bits;
		RailGroundKind ground;
		std::vector<std::string> want;
	} cases[] = {
	    {TRACK_BIT_X, RAIL_GROUND_GRASS, {"G 3F4 0,0,0"}},
	    {TRACK_BIT_Y, RAIL_GROUND_BARE, {"G " + Hex(1011 | 0x8000 | 791 << 16) + " 0,0,0"}}, // bare earth through recolour 791
	    {TRACK_BIT_X, RAIL_GROUND_ICE_DESERT, {"G " + Hex(1012 + 26) + " 0,0,0"}},
	    {TRACK_BIT_CROSS, RAIL_GROUND_GRASS, {"G " + Hex(1017) + " 0,0,0"}},
	    {TRACK_BIT_HORZ, RAIL_GROUND_GRASS, {"G " + Hex(1035) + " 0,0,0"}},
	    {TRACK_BIT_VERT, RAIL_GROUND_GRASS, {"G " + Hex(1036) + " 0,0,0"}},
	    /* X with N: no Y, S or E, the fourth junction ground; the overlays in the order X, Y, N, S, W, E. */
	    {TRACK_BIT_X | TRACK_BIT_N,
	     RAIL_GROUND_GRASS,
	     {"G " + Hex(1021) + " 0,0,0", "G " + Hex(1005) + " 0,0,0", "G " + Hex(1007) + " 0,0,0"}},
	    {TRACK_BIT_Y | TRACK_BIT_W | TRACK_BIT_E,
	     RAIL_GROUND_GRASS,
	     {"G " + Hex(1022) + " 0,0,0", "G " + Hex(1006) + " 0,0,0", "G " + Hex(1010) + " 0,0,0", "G " + Hex(1009) + " 0,0,0"}},
	    {TRACK_BIT_ALL,
	     RAIL_GROUND_GRASS,
	     {"G " + Hex(1022) + " 0,0,0", "G " + Hex(1005) + " 0,0,0", "G " + Hex(1006) + " 0,0,0", "G " + Hex(1007) + " 0,0,0",
	      "G " + Hex(1008) + " 0,0,0", "G " + Hex(1010) + " 0,0,0", "G " + Hex(1009) + " 0,0,0"}},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(DrawCalls(Rail(10, 10, c.bits, c.ground)), c.want) << (int)c.bits;
	}
	/* Monorail uses its own set. */
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_X, RAIL_GROUND_GRASS, RAILTYPE_MONORAIL)),
	          std::vector<std::string>{"G " + Hex(1094) + " 0,0,0"});
}

TEST_F(RailDrawTest, FencesByKind)
{
	const std::string nw = "P " + Hex(1301 | pal) + " 0,1,0 16,1,4", se = "P " + Hex(1301 | pal) + " 0,15,0 16,1,4";
	const std::string ne = "P " + Hex(1302 | pal) + " 1,0,0 1,16,4", sw = "P " + Hex(1302 | pal) + " 15,0,0 1,16,4";
	const std::string x = "G " + Hex(1012) + " 0,0,0", y = "G " + Hex(1011) + " 0,0,0";
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_X, RAIL_GROUND_FENCE_NW)), (std::vector<std::string>{x, nw}));
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_X, RAIL_GROUND_FENCE_SE)), (std::vector<std::string>{x, se}));
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_X, RAIL_GROUND_FENCE_SENW)), (std::vector<std::string>{x, nw, se}));
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_Y, RAIL_GROUND_FENCE_NE)), (std::vector<std::string>{y, ne}));
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_Y, RAIL_GROUND_FENCE_SW)), (std::vector<std::string>{y, sw}));
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_Y, RAIL_GROUND_FENCE_NESW)), (std::vector<std::string>{y, ne, sw}));
	/* A lone N piece: the diagonal fence through the tile's centre. */
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_N, RAIL_GROUND_FENCE_N)),
	          (std::vector<std::string>{"G " + Hex(1013) + " 0,0,0", "P " + Hex(1304 | pal) + " 8,8,0 1,1,4"}));
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_W, RAIL_GROUND_FENCE_W)),
	          (std::vector<std::string>{"G " + Hex(1016) + " 0,0,0", "P " + Hex(1303 | pal) + " 8,8,0 1,1,4"}));
	/* Without full detail, no fences. */
	_display_opt = 0;
	EXPECT_EQ(DrawCalls(Rail(10, 10, TRACK_BIT_X, RAIL_GROUND_FENCE_SENW)), (std::vector<std::string>{x}));
}

TEST_F(RailDrawTest, RaisedLoneCornerPieces)
{
	/* Slope 13 (N, E and W up) holds the lone N piece without a foundation: an inclined piece, and its fence along the raised
	 * north corner 8 units up. */
	s.SetCornerHeight(20, 20, 1);
	s.SetCornerHeight(21, 20, 1);
	s.SetCornerHeight(20, 21, 1);
	ASSERT_EQ(s.Slope(20, 20), 13u);
	EXPECT_EQ(DrawCalls(Rail(20, 20, TRACK_BIT_N, RAIL_GROUND_FENCE_N)),
	          (std::vector<std::string>{"G " + Hex(1011 + 19) + " 0,0,0", "P " + Hex(1304 | pal) + " 8,8,8 1,1,4"}));
	/* The S piece on slope 8 (north up) lies flat along the low edge: its fence stays down. */
	s.SetCornerHeight(30, 30, 1);
	ASSERT_EQ(s.Slope(30, 30), 8u);
	EXPECT_EQ(DrawCalls(Rail(30, 30, TRACK_BIT_S, RAIL_GROUND_FENCE_S)),
	          (std::vector<std::string>{"G " + Hex(1011 + 12) + " 0,0,0", "P " + Hex(1304 | pal) + " 8,8,0 1,1,4"}));
	/* Across the raised corner the piece needs a foundation: the ground goes onto it, the fence 8 units up. */
	std::vector<std::string> on_foundation = DrawCalls(Rail(30, 30, TRACK_BIT_N, RAIL_GROUND_FENCE_N));
	ASSERT_GE(on_foundation.size(), 3u);
	EXPECT_EQ(on_foundation[0].substr(0, 2), "P ") << "the foundation";
	EXPECT_EQ(on_foundation[1], "C " + Hex(1013)) << "the flat N piece on it";
	EXPECT_EQ(on_foundation.back(), "P " + Hex(1304 | pal) + " 8,8,8 1,1,4");
}

TEST_F(RailDrawTest, SignalsOnEitherSide)
{
	TileIndex t = Rail(10, 10, TRACK_BIT_X, RAIL_GROUND_GRASS);
	_display_opt = 0;
	_m[t].m5 |= RAIL_TILE_SIGNALS;
	SetPresentSignals(t, 0xC0);
	SetSignalStates(t, 0x80); // 0x80 green, 0x40 red
	EXPECT_EQ(DrawCalls(t), (std::vector<std::string>{"G 3F4 0,0,0", "P " + Hex(1275 + 0 + 1) + " 11,3,0 1,1,10",
	                                                  "P " + Hex(1275 + 2) + " 4,13,0 1,1,10"}));

	/* Right-hand traffic with signals on that side: the other positions, and the right-side semaphore set. */
	_opt.road_side = 1;
	_patch_settings.signal_side = true;
	SetSemaphore(t, true);
	SetSignalType(t, SIGNAL_PRE_EXIT);
	EXPECT_EQ(DrawCalls(t), (std::vector<std::string>{"G 3F4 0,0,0", "P " + Hex(5222 + 0 + 1) + " 11,13,0 1,1,10",
	                                                  "P " + Hex(5222 + 2) + " 4,3,0 1,1,10"}));

	/* Extension signals replace every set but plain electric signals. */
	_bsx_signal_base = 9000;
	EXPECT_EQ(DrawCalls(t)[1], "P " + Hex(9000 + 2 * 16 + 64 - 16 + 1) + " 11,13,0 1,1,10");
	SetSemaphore(t, false);
	SetSignalType(t, SIGNAL_PLAIN);
	EXPECT_EQ(DrawCalls(t)[1], "P " + Hex(1275 + 1) + " 11,13,0 1,1,10");
	_bsx_signal_base = 0;
	_opt.road_side = 0;
	_patch_settings.signal_side = false;

	/* A pair: the W and E pieces' signals, W first; a one-way signal draws only its own position. */
	TileIndex p = Rail(12, 10, TRACK_BIT_VERT, RAIL_GROUND_GRASS);
	_m[p].m5 |= RAIL_TILE_SIGNALS;
	SetPresentSignals(p, 0x40 | 0x10);
	SetSignalStates(p, 0xF0);
	EXPECT_EQ(DrawCalls(p), (std::vector<std::string>{"G " + Hex(1036) + " 0,0,0", "P " + Hex(1275 + 14 + 1) + " 8,5,0 1,1,10",
	                                                  "P " + Hex(1275 + 14 + 1) + " 1,14,0 1,1,10"}));
}

TEST_F(RailDrawTest, DepotsAndWaypoints)
{
	TileIndex t = s.Tile(10, 10);
	MakeRailNormal(t, 0, 0, RAILTYPE_BASIC);
	_m[t].m5 = 0xC0 | DIAGDIR_NORTHEAST;
	EXPECT_EQ(DrawCalls(t), (std::vector<std::string>{"G " + Hex(3981) + " 0,0,0", "P " + Hex(0x842B | pal) + " 2,13,0 13,1,23"}));
	_m[t].m5 = 0xC0 | DIAGDIR_SOUTHWEST;
	_m[t].m3 = RAILTYPE_MONORAIL;
	EXPECT_EQ(DrawCalls(t), (std::vector<std::string>{"G " + Hex(1012 + 82) + " 0,0,0", "P " + Hex((0x8429 + 82) | pal) + " 2,2,0 13,1,23",
	                                                  "P " + Hex((0x842A + 82) | pal) + " 2,13,0 13,1,23"}));
	/* Translucent buildings: the plain sprite through the translucency table. */
	_display_opt |= 1 << DO_TRANS_BUILDINGS;
	EXPECT_EQ(DrawCalls(t)[1], "P " + Hex((0x429 + 82) | 0x80000000u | 802 << 16) + " 2,2,0 13,1,23");
	_display_opt &= ~(1 << DO_TRANS_BUILDINGS);

	/* Snow never covers a depot's ground; the desert does. */
	_m[t].m3 = RAILTYPE_BASIC;
	_m[t].m5 = 0xC0 | DIAGDIR_NORTHWEST;
	SetRailGroundKind(t, RAIL_GROUND_ICE_DESERT);
	_opt.landscape = 1;
	EXPECT_EQ(DrawCalls(t)[0], "G " + Hex(3981) + " 0,0,0");
	_opt.landscape = 2;
	EXPECT_EQ(DrawCalls(t)[0], "G " + Hex(4550) + " 0,0,0");
	_m[t].m5 = 0xC0 | DIAGDIR_SOUTHEAST;
	EXPECT_EQ(DrawCalls(t)[0], "G " + Hex(1011 + 26) + " 0,0,0");
	_opt.landscape = 0;

	/* The default waypoint of each axis. */
	_m[t].m5 = 0xC4 | AXIS_ALONG_Y;
	_m[t].m4 = 0;
	EXPECT_EQ(DrawCalls(t), (std::vector<std::string>{"G " + Hex(1011) + " 0,0,0", "P " + Hex(0x9717 | pal) + " 0,0,0 5,16,23",
	                                                  "P " + Hex(0x9718 | pal) + " 11,0,0 5,16,23"}));
	_m[t].m5 = 0xC4 | AXIS_ALONG_X;
	SetRailGroundKind(t, RAIL_GROUND_ICE_DESERT);
	EXPECT_EQ(DrawCalls(t)[0], "G " + Hex(1012 + 26) + " 0,0,0");
}
