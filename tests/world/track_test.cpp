/** @file track_test.cpp The track vocabulary: its tables agree with one another, and the tile layouts read as the game writes them. */
#include "support/scenario.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

using namespace corvane_test;

TEST(TrackTables, ReversalAndExitDirectionsAgree)
{
	for (uint td = 0; td < 16; td++) {
		if (!IsValidTrackdir(td)) {
			EXPECT_EQ(_exitdir_of_trackdir[td], INVALID_DIAGDIR) << td;
			EXPECT_EQ(_trackdir_continuation[td], INVALID_TRACKDIR) << td;
			EXPECT_EQ(_sigbit_along_trackdir[td], 0) << td;
			continue;
		}
		EXPECT_EQ(ReverseTrackdir(ReverseTrackdir(td)), td);
		Track t = TrackdirToTrack(td);
		DiagDirection exit = TrackdirToExitdir(td);
		/* The trackdir found by piece and exit edge is the trackdir itself. */
		EXPECT_EQ(TrackExitdirToTrackdir(t, exit), td) << td;
		/* The step made when leaving is the step over the exit edge. */
		EXPECT_EQ(TrackdirToStep(td).x, _tileoffs_by_diagdir[exit].x) << td;
		EXPECT_EQ(TrackdirToStep(td).y, _tileoffs_by_diagdir[exit].y) << td;
		/* The end table says the same per sense. */
		EXPECT_EQ(GetTrackEndDir(t, td >= 8), exit) << td;
		/* Whatever can follow on the next tile is entered in the direction of travel. */
		TrackdirBits next = DiagdirReachesTrackdirs(exit);
		for (uint n = 0; n < 16; n++) {
			if ((next >> n) & 1) {
				EXPECT_EQ(TrackEnterdirToTrackdir(TrackdirToTrack(n), exit), n) << td << " " << n;
			}
		}
		/* The continuation of a line can follow it, and stays on the same kind of piece. */
		Trackdir cont = NextTrackdir(td);
		EXPECT_TRUE((next >> cont) & 1) << td;
		/* The along and against signal bits are the two bits of the piece, swapped by reversal. */
		EXPECT_EQ(_sigbit_along_trackdir[td] | _sigbit_against_trackdir[td], _sigbits_of_track[t]) << td;
		EXPECT_NE(_sigbit_along_trackdir[td], _sigbit_against_trackdir[td]) << td;
		EXPECT_EQ(_sigbit_against_trackdir[td], _sigbit_along_trackdir[ReverseTrackdir(td)]) << td;
	}
	EXPECT_EQ(NextTrackdir(TRACKDIR_CORNER_N_TO_E), TRACKDIR_CORNER_S_TO_E);
	/* The parallel pairs use disjoint signal bits, so both pieces can carry signals. */
	EXPECT_EQ(_sigbits_of_track[TRACK_CORNER_N] & _sigbits_of_track[TRACK_CORNER_S], 0);
	EXPECT_EQ(_sigbits_of_track[TRACK_CORNER_W] & _sigbits_of_track[TRACK_CORNER_E], 0);
}

TEST(TrackTables, HeadingsAndCrossings)
{
	for (Track t = 0; t < TRACK_END; t++) {
		uint found = 0;
		for (Direction8 dir = 0; dir < DIR_END; dir++) {
			Trackdir td = TrackDirectionToTrackdir(t, dir);
			if (td == INVALID_TRACKDIR) continue;
			found++;
			EXPECT_EQ(TrackdirToTrack(td), t);
		}
		EXPECT_EQ(found, 2u) << (int)t;
		/* A piece crosses exactly the pieces listed, and its crossing trackdirs are both senses of them. */
		EXPECT_EQ(TrackCrossesTrackdirs(t), TrackBitsToTrackdirBits(TrackCrossesTracks(t)));
		EXPECT_EQ(TrackCrossesTracks(t) & TrackToTrackBits(t), 0);
	}
	for (DiagDirection d = 0; d < DIAGDIR_END; d++) {
		Trackdir td = DiagdirToDiagTrackdir(d);
		EXPECT_EQ(TrackdirToExitdir(td), d);
		EXPECT_EQ(TrackDirectionToTrackdir(TrackdirToTrack(td), DiagDirToDir(d)), td);
		EXPECT_EQ(DirToDiagDir(DiagDirToDir(d)), d);
	}
}

TEST(RailTypes, CompatibilityAndUpgrades)
{
	EXPECT_TRUE(IsCompatibleRail(RAILTYPE_WIRED, RAILTYPE_BASIC));
	EXPECT_TRUE(IsCompatibleRail(RAILTYPE_BASIC, RAILTYPE_WIRED));
	EXPECT_FALSE(IsCompatibleRail(RAILTYPE_MONORAIL, RAILTYPE_BASIC));
	EXPECT_EQ(GetRailTypeInfo(RAILTYPE_MONORAIL)->track_y, GetRailTypeInfo(RAILTYPE_BASIC)->track_y + 82);
	EXPECT_EQ(GetRailTypeInfo(RAILTYPE_LEVITATION)->total_offset, 164u);
	/* Basic track is upgraded to wired when a wired piece joins it; not the other way round. */
	EXPECT_TRUE((GetRailTypeInfo(RAILTYPE_BASIC)->powered_railtypes >> RAILTYPE_WIRED) & 1);
	EXPECT_FALSE((GetRailTypeInfo(RAILTYPE_WIRED)->powered_railtypes >> RAILTYPE_BASIC) & 1);
}

/** A bridge over the tiles from (x0, y) to (x1, y) along X, or from (x, y0) to (x, y1) along Y. */
static void MakeBridge(Axis axis, uint fixed, uint from, uint to, uint8 transport)
{
	for (uint i = from; i <= to; i++) {
		TileIndex t = axis == AXIS_ALONG_X ? TileXY(i, fixed) : TileXY(fixed, i);
		SetTileType(t, MP_TUNNELBRIDGE);
		SetTileOwner(t, 0);
		_m[t].m2 = 0;
		_m[t].m3 = 0;
		_m[t].m4 = 0;
		if (i == from || i == to) {
			_m[t].m5 = (uint8)(0x80 | axis | (transport << 1) | (i == to ? 0x20 : 0));
		} else {
			_m[t].m5 = (uint8)(0xC0 | axis | (transport << 1));
		}
	}
}

TEST(TunnelBridgeMap, RampsFindEachOther)
{
	Scenario s;
	MakeBridge(AXIS_ALONG_Y, 10, 5, 9, TRANSPORT_RAIL);
	MakeBridge(AXIS_ALONG_X, 20, 30, 31, TRANSPORT_ROAD); // no middle tiles
	EXPECT_EQ(GetBridgeRampDirection(s.Tile(10, 5)), DIAGDIR_SOUTHEAST);
	EXPECT_EQ(GetBridgeRampDirection(s.Tile(10, 9)), DIAGDIR_NORTHWEST);
	EXPECT_EQ(GetBridgeRampDirection(s.Tile(30, 20)), DIAGDIR_SOUTHWEST);
	EXPECT_EQ(GetBridgeRampDirection(s.Tile(31, 20)), DIAGDIR_NORTHEAST);
	EXPECT_EQ(FindOppositeBridgeRamp(s.Tile(10, 5)), s.Tile(10, 9));
	EXPECT_EQ(FindOppositeBridgeRamp(s.Tile(10, 9)), s.Tile(10, 5));
	EXPECT_EQ(FindOppositeBridgeRamp(s.Tile(30, 20)), s.Tile(31, 20));
	EXPECT_EQ(FindOppositeBridgeRamp(s.Tile(31, 20)), s.Tile(30, 20));
	EXPECT_EQ(FindBridgeSouthRamp(s.Tile(10, 7)), s.Tile(10, 9));
	EXPECT_EQ(CountBridgeMiddleTiles(s.Tile(10, 5), s.Tile(10, 9)), 3u);
	EXPECT_EQ(GetBridgeDeckHeight(s.Tile(10, 7)), 8u);

	/* A ramp whose other end is missing: the walk stops at the map edge instead of leaving the map. */
	MakeBridge(AXIS_ALONG_X, 3, 60, 62, TRANSPORT_RAIL);
	_m[s.Tile(62, 3)].m5 = 0xC0; // the far ramp became a middle
	EXPECT_EQ(FindOppositeBridgeRamp(s.Tile(60, 3)), TILE_NONE);
}

TEST(TunnelBridgeMap, TrackdirRailTypeOnEveryTileKind)
{
	Scenario s;
	/* A road bridge along X with rail of type monorail under it. */
	MakeBridge(AXIS_ALONG_X, 10, 5, 7, TRANSPORT_ROAD);
	SetRailUnderBridge(s.Tile(6, 10), 0, RAILTYPE_MONORAIL);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(6, 10), TRACKDIR_ALONG_X_TO_NE), INVALID_RAILTYPE);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(6, 10), TRACKDIR_ALONG_Y_TO_SE), RAILTYPE_MONORAIL);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(5, 10), TRACKDIR_ALONG_X_TO_NE), INVALID_RAILTYPE);
	SetClearUnderBridge(s.Tile(6, 10));
	EXPECT_EQ(GetTrackdirRailType(s.Tile(6, 10), TRACKDIR_ALONG_Y_TO_SE), INVALID_RAILTYPE);
	EXPECT_EQ(GetTileOwner(s.Tile(6, 10)), OWNER_NONE);

	/* A rail bridge along Y with a wired deck. */
	MakeBridge(AXIS_ALONG_Y, 20, 5, 7, TRANSPORT_RAIL);
	_m[s.Tile(20, 5)].m3 = RAILTYPE_WIRED;
	_m[s.Tile(20, 6)].m3 = RAILTYPE_WIRED << 4;
	EXPECT_EQ(GetTrackdirRailType(s.Tile(20, 5), TRACKDIR_ALONG_Y_TO_SE), RAILTYPE_WIRED);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(20, 6), TRACKDIR_ALONG_Y_TO_NW), RAILTYPE_WIRED);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(20, 6), TRACKDIR_ALONG_X_TO_SW), INVALID_RAILTYPE);

	/* Plain rail, a level crossing, a plain road, a rail station and a bus stop, clear land. */
	MakeRailNormal(s.Tile(30, 30), 0, TRACK_BIT_X, RAILTYPE_LEVITATION);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(30, 30), TRACKDIR_ALONG_X_TO_SW), RAILTYPE_LEVITATION);
	TileIndex road = s.Tile(31, 30);
	SetTileType(road, MP_STREET);
	_m[road].m5 = 0x18;
	_m[road].m4 = RAILTYPE_WIRED;
	EXPECT_EQ(GetTrackdirRailType(road, TRACKDIR_ALONG_X_TO_SW), RAILTYPE_WIRED);
	EXPECT_EQ(GetCrossingRailTrack(road), TRACK_ALONG_X); // 0x18: road along Y
	_m[road].m5 = 0x05;
	EXPECT_EQ(GetTrackdirRailType(road, TRACKDIR_ALONG_X_TO_SW), INVALID_RAILTYPE);
	TileIndex st = s.Tile(32, 30);
	SetTileType(st, MP_STATION);
	_m[st].m3 = RAILTYPE_MONORAIL;
	_m[st].m5 = 3;
	EXPECT_EQ(GetTrackdirRailType(st, TRACKDIR_ALONG_Y_TO_SE), RAILTYPE_MONORAIL);
	_m[st].m5 = 0x47;
	EXPECT_EQ(GetTrackdirRailType(st, TRACKDIR_ALONG_Y_TO_SE), INVALID_RAILTYPE);
	EXPECT_EQ(GetTrackdirRailType(s.Tile(40, 40), TRACKDIR_ALONG_Y_TO_SE), INVALID_RAILTYPE);
}

TEST(TunnelBridgeMap, TunnelEndsAndRunsUnder)
{
	Scenario s;
	/* A hill over x 11..14 at y 10, tunnel entrances at x 10 (into SW) and x 15 (into NE) at height 0. */
	for (uint x = 11; x <= 15; x++) {
		for (uint y = 9; y <= 12; y++)
			s.SetCornerHeight(x, y, 1);
	}
	TileIndex a = s.Tile(10, 10), b = s.Tile(15, 10);
	for (TileIndex t : {a, b}) {
		SetTileType(t, MP_TUNNELBRIDGE);
		SetTileOwner(t, 0);
		_m[t].m3 = _m[t].m4 = 0;
	}
	_m[a].m5 = DIAGDIR_SOUTHWEST;
	_m[b].m5 = DIAGDIR_NORTHEAST;
	ASSERT_EQ(GetTileBaseZ(a), GetTileBaseZ(b)) << "both entrances on the same level";
	EXPECT_EQ(FindOppositeTunnelEnd(a), b);
	EXPECT_EQ(FindOppositeTunnelEnd(b), a);
	EXPECT_TRUE(TunnelRunsUnder(s.Tile(12, 10), GetTileBaseZ(a)));
	EXPECT_FALSE(TunnelRunsUnder(s.Tile(12, 11), GetTileBaseZ(a)));
	/* An entrance with no other end stops at the border. */
	_m[b].m5 = DIAGDIR_SOUTHWEST;
	EXPECT_EQ(FindOppositeTunnelEnd(a), TILE_NONE);
}
