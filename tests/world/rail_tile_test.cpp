/** @file rail_tile_test.cpp The procedures of rail tiles: ground and fences, depot entry and exit, heights, names, and the load check. */
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"
#include "world/rail_map.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

void PutTrack(TileIndex t, TrackBits bits, Owner o = 0)
{
	MakeRailNormal(t, o, bits, RAILTYPE_BASIC);
}

/** A train depot with its entrance towards d. */
void Depot(TileIndex t, DiagDirection d, Owner o = 0)
{
	MakeRailNormal(t, o, 0, RAILTYPE_BASIC);
	_m[t].m5 = (uint8)(0xC0 | d);
}

RailGroundKind Loop(TileIndex t)
{
	_tile_type_rail_procs.tile_loop(t);
	return GetRailGroundKind(t);
}

} // namespace

TEST(RailTileLoop, GrassThenFencesAgainstWhatIsNotOwnTrack)
{
	Scenario s;
	TileIndex t = s.Tile(10, 10);
	PutTrack(t, TRACK_BIT_X);
	EXPECT_EQ(GetRailGroundKind(t), RAIL_GROUND_BARE);
	EXPECT_EQ(Loop(t), RAIL_GROUND_GRASS) << "bare earth grows grass first";
	EXPECT_EQ(Loop(t), RAIL_GROUND_FENCE_SENW) << "grass on both long sides";

	/* Own track beside it on the NW side: no fence there. Another company's track: a fence. */
	PutTrack(s.Tile(10, 9), TRACK_BIT_X);
	EXPECT_EQ(Loop(t), RAIL_GROUND_FENCE_SE);
	PutTrack(s.Tile(10, 11), TRACK_BIT_X, 1);
	EXPECT_EQ(Loop(t), RAIL_GROUND_FENCE_SE);
	PutTrack(s.Tile(10, 11), TRACK_BIT_X, 0);
	EXPECT_EQ(Loop(t), RAIL_GROUND_GRASS);
	/* A neighbour with only the piece along the shared edge still needs the fence. */
	PutTrack(s.Tile(10, 9), TRACK_BIT_N);
	EXPECT_EQ(Loop(t), RAIL_GROUND_FENCE_NW);

	/* Along Y the fences are on the NE and SW edges. */
	TileIndex y = s.Tile(20, 20);
	PutTrack(y, TRACK_BIT_Y);
	SetRailGroundKind(y, RAIL_GROUND_GRASS);
	EXPECT_EQ(Loop(y), RAIL_GROUND_FENCE_NESW);
	PutTrack(s.Tile(21, 20), TRACK_BIT_Y, 1);
	EXPECT_EQ(Loop(y), RAIL_GROUND_FENCE_NESW) << "the SW neighbour of another owner";

	/* Lone corner pieces have their fence along the piece; junctions of both axes none. */
	const struct {
		TrackBits bits;
		RailGroundKind kind;
	} lone[] = {{TRACK_BIT_N, RAIL_GROUND_FENCE_N},
	            {TRACK_BIT_S, RAIL_GROUND_FENCE_S},
	            {TRACK_BIT_W, RAIL_GROUND_FENCE_W},
	            {TRACK_BIT_E, RAIL_GROUND_FENCE_E},
	            {TRACK_BIT_CROSS, RAIL_GROUND_GRASS}};
	for (const auto &l : lone) {
		TileIndex c = s.Tile(30, 30);
		PutTrack(c, l.bits);
		SetRailGroundKind(c, RAIL_GROUND_GRASS);
		EXPECT_EQ(Loop(c), l.kind) << (int)l.bits;
	}
	/* At the map's edge the missing neighbour counts as grass. */
	TileIndex edge = s.Tile(5, 0);
	PutTrack(edge, TRACK_BIT_X);
	SetRailGroundKind(edge, RAIL_GROUND_GRASS);
	EXPECT_EQ(Loop(edge), RAIL_GROUND_FENCE_SENW);
}

TEST(RailTileLoop, SnowAndDesert)
{
	ScenarioOptions arctic;
	arctic.landscape = 1;
	Scenario s(arctic);
	_opt.snow_line = 0;
	for (uint x = 10; x <= 13; x++) {
		for (uint y = 10; y <= 13; y++)
			s.SetCornerHeight(x, y, 1);
	}
	TileIndex high = s.Tile(11, 11), low = s.Tile(30, 30), depot = s.Tile(12, 11);
	PutTrack(high, TRACK_BIT_X);
	PutTrack(low, TRACK_BIT_X);
	Depot(depot, DIAGDIR_NORTHEAST);
	EXPECT_EQ(Loop(high), RAIL_GROUND_ICE_DESERT);
	EXPECT_EQ(Loop(low), RAIL_GROUND_GRASS);
	EXPECT_EQ(Loop(depot), RAIL_GROUND_ICE_DESERT);
	_opt.snow_line = 40; // the snow line rises: the track greens again, the depot keeps its ground
	EXPECT_NE(Loop(high), RAIL_GROUND_ICE_DESERT);
	EXPECT_EQ(Loop(depot), RAIL_GROUND_ICE_DESERT);

	_opt.landscape = 2;
	SetTropicZone(low, 1);
	EXPECT_EQ(Loop(low), RAIL_GROUND_ICE_DESERT);
	_opt.landscape = 0;
}

TEST(RailTile, DepotEntryAndExit)
{
	Scenario s;
	TileIndex t = s.Tile(10, 10);
	Depot(t, DIAGDIR_NORTHEAST);
	Vehicle head{}, tail{};
	head.type = tail.type = VEH_Train;
	head.next = &tail;
	head.u.rail.part_length = tail.u.rail.part_length = 8;
	const int x0 = 10 * 16, y0 = 10 * 16;
	auto enter = [&](Vehicle *v, int lx, int ly) { return _tile_type_rail_procs.vehicle_enter(v, t, x0 + lx, y0 + ly); };

	/* Heading SW into the door: the part goes in, hidden and turned round. */
	head.facing = DIR_SW;
	head.u.rail.track = TRACK_BIT_X;
	EXPECT_EQ(enter(&head, 0xA, 0x8), VE_ENTERED_WORMHOLE);
	EXPECT_EQ(head.u.rail.track, 0x80);
	EXPECT_TRUE(head.vehstatus & VS_INVISIBLE);
	EXPECT_EQ(head.facing, DIR_NE);
	EXPECT_EQ(head.tile, t);
	EXPECT_EQ(enter(&head, 0xF, 0x8), VE_CANNOT_ENTER) << "the back wall";

	/* Leaving: nine steps out of the door, the part behind appears on the X piece. */
	tail.vehstatus = VS_INVISIBLE;
	tail.u.rail.track = 0x80;
	EXPECT_EQ(enter(&head, 0x2, 0x8), 0u);
	EXPECT_TRUE(tail.vehstatus & VS_INVISIBLE);
	EXPECT_EQ(enter(&head, 0x1, 0x8), 0u);
	EXPECT_FALSE(tail.vehstatus & VS_INVISIBLE);
	EXPECT_EQ(tail.u.rail.track, TRACK_BIT_X);

	/* Only trains, only on depots. */
	Vehicle bus{};
	bus.type = VEH_Road;
	bus.facing = DIR_SW;
	EXPECT_EQ(enter(&bus, 0xA, 0x8), 0u);
	PutTrack(s.Tile(12, 10), TRACK_BIT_X);
	EXPECT_EQ(_tile_type_rail_procs.vehicle_enter(&head, s.Tile(12, 10), 12 * 16 + 15, y0 + 8), 0u);
}

TEST(RailTile, HeightsOnFoundationsAndDescriptions)
{
	Scenario s;
	s.SetCornerHeight(11, 10, 1); // west corner of (10, 10): slope 1
	TileIndex t = s.Tile(10, 10);
	PutTrack(t, TRACK_BIT_W); // across the raised corner: a full foundation
	EXPECT_EQ(GetPointZ(10 * 16 + 3, 10 * 16 + 3), 8u);
	uint z;
	EXPECT_EQ(GetSlopeOnFoundation(t, &z), 0u);
	PutTrack(t, TRACK_BIT_E); // along the level edge: no foundation, the slope stays
	EXPECT_EQ(GetPointZ(10 * 16, 10 * 16), 0u);
	EXPECT_EQ(GetPointZ(10 * 16 + 15, 10 * 16), GetSlopeZOffset(15, 0, 1));
	EXPECT_EQ(GetSlopeOnFoundation(t, &z), 1u);
	PutTrack(t, TRACK_BIT_Y); // straight over the corner: an inclined foundation
	uint inclined = GetSlopeOnFoundation(t, &z);
	EXPECT_NE(inclined, 0u);
	EXPECT_NE(inclined, 1u);

	TileDesc td{};
	PutTrack(s.Tile(20, 20), TRACK_BIT_X);
	GetTileDesc(s.Tile(20, 20), &td);
	EXPECT_EQ(td.str, 0x1021);
	EXPECT_EQ(td.owner, 0);
	_m[s.Tile(20, 20)].m5 |= RAIL_TILE_SIGNALS;
	_m[s.Tile(20, 20)].m4 = SIGNAL_PRE_EXIT;
	GetTileDesc(s.Tile(20, 20), &td);
	EXPECT_EQ(td.str, 0x1026);
	Depot(s.Tile(22, 20), DIAGDIR_SOUTHWEST);
	GetTileDesc(s.Tile(22, 20), &td);
	EXPECT_EQ(td.str, 0x1022);
	EXPECT_EQ(GetTileTrackStatus(s.Tile(22, 20), TRANSPORT_RAIL), 0x0101u);
	EXPECT_EQ(GetPointZ(22 * 16 + 4, 20 * 16 + 4), 0u);
}

TEST(RailTile, LoadCheckFindsEveryBrokenRailTile)
{
	Scenario s;
	struct Case {
		const char *what;
		void (*damage)(TileIndex t);
	} cases[] = {
	    {"rail type 4", [](TileIndex t) { _m[t].m3 = 4; }},
	    {"tile kind 0x80", [](TileIndex t) { _m[t].m5 = 0x81; }},
	    {"plain track without pieces", [](TileIndex t) { _m[t].m5 = 0x00; }},
	    {"signals without pieces", [](TileIndex t) { _m[t].m5 = 0x40; }},
	    {"depot subtype 8", [](TileIndex t) { _m[t].m5 = 0xC8; }},
	    {"waypoint with bit 1", [](TileIndex t) { _m[t].m5 = 0xC6; }},
	    {"owner 200", [](TileIndex t) { _m[t].m1 = 200; }},
	    {"a crossing on a steep slope",
	     [](TileIndex t) {
		     SetTileHeight(t + 1, 2);
		     SetTileHeight(t + 1 + MapSizeX(), 1);
		     SetTileHeight(t + MapSizeX(), 1);
		     _m[t].m5 = TRACK_BIT_CROSS;
	     }},
	};
	TileIndex t = s.Tile(10, 10);
	for (const Case &c : cases) {
		PutTrack(t, TRACK_BIT_X);
		EXPECT_EQ(CheckLoadedRailTiles(), nullptr) << c.what;
		c.damage(t);
		EXPECT_NE(CheckLoadedRailTiles(), nullptr) << c.what;
		for (TileIndex n : {t + 1, t + 1 + MapSizeX(), t + MapSizeX()})
			SetTileHeight(n, 0);
	}
	/* The good kinds pass: signals, a depot, a waypoint, a crossing of a known rail type. */
	PutTrack(t, TRACK_BIT_X);
	_m[t].m5 = 0x41;
	Depot(s.Tile(12, 10), DIAGDIR_NORTHWEST);
	Depot(s.Tile(14, 10), 1);
	_m[s.Tile(14, 10)].m5 = 0xC5;
	EXPECT_EQ(CheckLoadedRailTiles(), nullptr);
	TileIndex road = s.Tile(16, 10);
	SetTileType(road, MP_STREET);
	_m[road].m5 = 0x18;
	_m[road].m4 = 7;
	EXPECT_NE(CheckLoadedRailTiles(), nullptr);
}
