/** @file follower_test.cpp One step of the track follower for rail, road and water, on a map with every kind of obstacle. */
#include "pathfind/yapf/follow_track.h"
#include "rail_fixture.h"

using namespace corvane_test;

namespace {

// Gives all six track pieces in both directions, bits 0 to 5 and 8 to 13, but to water queries
// only.
uint32 AllWater(TileIndex, uint mode)
{
	return mode == TRANSPORT_WATER ? 0x3F3F : 0;
}

// The map is laid out in rows by y: rail steps up to 22, the bridge at 30, roads at 40 and water
// at 50. The expectation tables name these coordinates, so moving a piece here means changing the
// rows that start at or lead to it.
class FollowerTest : public RailFixture {
  protected:
	// A member, so that the procs registered in SetUp live as long as the test.
	FakeTileType water;

	void SetUp() override
	{
		RailFixture::SetUp();
		water.procs.get_tile_track_status = AllWater;
		s.SetTileType(MP_WATERWAY, &water.procs);

		Line(8, 10, AXIS_ALONG_X, 4); // plain line
		Rail(20, 10, TRACK_BIT_N);    // corner piece leaving over NE ...
		Rail(19, 10, TRACK_BIT_ALL);  // ... into a tile with every piece
		Rail(29, 10, TRACK_BIT_X);
		Depot(30, 10, DIAGDIR_NORTHEAST); // entered from its entrance
		Rail(34, 10, TRACK_BIT_X);
		Depot(35, 10, DIAGDIR_SOUTHWEST); // entered through its back
		Rail(0, 5, TRACK_BIT_X);          // map edges
		Rail(5, 0, TRACK_BIT_Y);
		Rail(39, 10, TRACK_BIT_X);
		Rail(40, 10, TRACK_BIT_X, 1); // another company's track
		Rail(49, 10, TRACK_BIT_X);
		Rail(50, 10, TRACK_BIT_X, 0, RAILTYPE_MONORAIL);

		Rail(9, 20, TRACK_BIT_X);
		// The portals lie at x 10 and 16, with five tiles between them.
		Tunnel(10, 20, DIAGDIR_SOUTHWEST, 6);
		Rail(17, 20, TRACK_BIT_X);
		Rail(29, 20, TRACK_BIT_X);
		Platform(30, 20, AXIS_ALONG_X, 4, 1);
		Rail(37, 20, TRACK_BIT_X);
		Platform(38, 20, AXIS_ALONG_X, 1, 2);
		Rail(49, 20, TRACK_BIT_X);
		Tunnel(50, 20, DIAGDIR_NORTHEAST, 3); // a portal entered from above its own tunnel
		Rail(9, 22, TRACK_BIT_X);
		Tunnel(10, 22, DIAGDIR_SOUTHWEST, 6);
		SetTileType(T(16, 22), MP_CLEAR); // a damaged map: no far portal up to the map's edge

		Rail(39, 30, TRACK_BIT_X);
		Bridge(40, 30, DIAGDIR_SOUTHWEST, 3, 14);
		SetRailUnderBridge(T(41, 30), 1, RAILTYPE_BASIC); // the middle's owner is the owner of the track below
		SetRailUnderBridge(T(42, 30), 1, RAILTYPE_BASIC);
		Rail(42, 29, TRACK_BIT_Y);

		Road(10, 40, 0xA); // a dead end along X
		Road(20, 40, 0xA);
		RoadDepot(21, 40, DIAGDIR_NORTHEAST, 1);
		Road(25, 40, 0xA);
		RoadDepot(26, 40, DIAGDIR_NORTHEAST, 0);
		Road(30, 40, 0xA);
		RoadStop(31, 40, DIAGDIR_NORTHEAST, true);
		Road(35, 40, 0xA);
		RoadStop(36, 40, DIAGDIR_SOUTHWEST, false);

		for (uint x = 10; x < 13; x++) {
			SetTileType(T(x, 50), MP_WATERWAY);
			SetTileOwner(T(x, 50), OWNER_SEA);
		}
	}
};

// One step: the start tile and trackdir, whether Follow succeeds, and the follower's state after
// it. The fields after ok count only when the step succeeds; rows that fail leave them at zero.
struct Expect {
	const char *what;
	uint x, y;
	Trackdir td;
	bool ok;
	uint nx, ny;
	TrackdirBits bits;
	DiagDirection exitdir;
	bool tunnel, station;
	int skipped;
};

template <class Tfollow> void Check(const Expect &e, Tfollow &F)
{
	bool ok = F.Follow(TileXY(e.x, e.y), e.td);
	EXPECT_EQ(ok, e.ok) << e.what;
	// After a refused step the follower's fields mean nothing to the test, and a wrong verdict has
	// already been reported.
	if (!ok || !e.ok) return;
	EXPECT_EQ(F.m_next_tile, TileXY(e.nx, e.ny)) << e.what;
	EXPECT_EQ(F.m_next_td_bits, e.bits) << e.what;
	EXPECT_EQ(F.m_exitdir, e.exitdir) << e.what;
	EXPECT_EQ(F.m_through_tunnel, e.tunnel) << e.what;
	EXPECT_EQ(F.m_at_station, e.station) << e.what;
	EXPECT_EQ(F.m_skipped_tiles, e.skipped) << e.what;
}

} // namespace

TEST_F(FollowerTest, RailSteps)
{
	// Trackdir 8 runs along X towards higher x and 0 runs back, so 0x0100 means going on and
	// 0x0001 turning round. The tunnel step goes from x 10 to 16 and skips 5 tiles; the platform
	// step goes from 29 past 30, 31 and 32 to the far end at 33 and skips 3.
	static const Expect cases[] = {
	    {"plain step", 9, 10, 8, true, 10, 10, 0x0100, 2, false, false, 0},
	    {"curve into junction", 20, 10, 2, true, 19, 10, 0x1009, 0, false, false, 0},
	    {"depot entered", 29, 10, 8, true, 30, 10, 0x0100, 2, false, false, 0},
	    {"depot back wall turns round", 30, 10, 8, true, 30, 10, 0x0001, 0, false, false, 0},
	    {"depot from behind", 34, 10, 8, false, 0, 0, 0, 0, false, false, 0},
	    {"off the map heading NE", 0, 5, 0, false, 0, 0, 0, 0, false, false, 0},
	    {"off the map heading NW", 5, 0, 9, false, 0, 0, 0, 0, false, false, 0},
	    {"foreign track", 39, 10, 8, false, 0, 0, 0, 0, false, false, 0},
	    {"incompatible rail", 49, 10, 8, false, 0, 0, 0, 0, false, false, 0},
	    {"into a tunnel", 10, 20, 8, true, 16, 20, 0x0100, 2, true, false, 5},
	    {"out of a tunnel", 16, 20, 8, true, 17, 20, 0x0100, 2, false, false, 0},
	    {"onto a tunnel portal", 9, 20, 8, true, 10, 20, 0x0100, 2, false, false, 0},
	    {"portal from behind", 49, 20, 8, false, 0, 0, 0, 0, false, false, 0},
	    {"tunnel without far portal", 10, 22, 8, false, 0, 0, 0, 0, false, false, 0},
	    {"4-tile platform", 29, 20, 8, true, 33, 20, 0x0100, 2, false, true, 3},
	    {"1-tile platform", 37, 20, 8, true, 38, 20, 0x0100, 2, false, true, 0},
	    {"onto a bridge", 39, 30, 8, true, 40, 30, 0x0100, 2, false, false, 0},
	    {"along a foreign-owned middle", 40, 30, 8, true, 41, 30, 0x0100, 2, false, false, 0},
	    {"under a bridge of another owner", 42, 29, 1, false, 0, 0, 0, 0, false, false, 0},
	};
	for (const Expect &e : cases) {
		// A fresh follower for each row, so no state carries over from the step before.
		CFollowTrackRail F(&train, info.follower);
		Check(e, F);
	}
}

TEST_F(FollowerTest, NinetyDegreeTurnsCanBeForbidden)
{
	CFollowTrackRailNo90 F(&train, info.follower);
	// Against 0x1009 in the plain rail table, bit 12 is gone: that trackdir would be the 90 degree
	// turn.
	Check({"curve into junction, no 90", 20, 10, 2, true, 19, 10, 0x0009, 0, false, false, 0}, F);
}

TEST_F(FollowerTest, RoadSteps)
{
	static const Expect cases[] = {
	    {"dead end turns round", 10, 40, 8, true, 10, 40, 0x0001, 0, false, false, 0},
	    {"foreign road depot", 20, 40, 8, false, 0, 0, 0, 0, false, false, 0},
	    {"own road depot", 25, 40, 8, true, 26, 40, 0x0100, 2, false, false, 0},
	    {"road depot back wall", 26, 40, 8, true, 26, 40, 0x0001, 0, false, false, 0},
	    {"stop through its entrance", 30, 40, 8, true, 31, 40, 0x0100, 2, false, true, 0},
	    {"stop through its back", 35, 40, 8, false, 0, 0, 0, 0, false, false, 0},
	};
	for (const Expect &e : cases) {
		CFollowTrackRoad F(nullptr, FollowerVehicleInfo{0, 0});
		Check(e, F);
	}
	/* A road stop is left only through its entrance. */
	CFollowTrackRoad F(nullptr, FollowerVehicleInfo{0, 0});
	// Trackdir 8 leads to the back wall of this stop, whose entrance faces northeast. A depot
	// turns round in that place, but a stop refuses.
	EXPECT_FALSE(F.Follow(T(31, 40), 8));
}

TEST_F(FollowerTest, WaterChecksNothingButTrackStatus)
{
	CFollowTrackWater F;
	// 0x0520 holds trackdirs 5, 8 and 10, the ways on for a ship coming in from the northeast.
	// None is a 90 degree turn from trackdir 8, so the second follower gives the same.
	Check({"open water", 10, 50, 8, true, 11, 50, 0x0520, 2, false, false, 0}, F);
	CFollowTrackWaterNo90 G;
	Check({"open water, no 90", 10, 50, 8, true, 11, 50, 0x0520, 2, false, false, 0}, G);
}

TEST_F(FollowerTest, SpeedLimitOnlyAlongTheDeck)
{
	CFollowTrackRail F(&train, info.follower);
	ASSERT_TRUE(F.Follow(T(9, 10), 8));
	EXPECT_EQ(F.GetOldTileSpeedLimit(), INT32_MAX);
	ASSERT_TRUE(F.Follow(T(40, 30), 8)); // bridge type 14 is beyond the table: no limit, no read past it
	// Starts at -1 so that the 0 the call writes can be told from a value left alone.
	int32 min_speed = -1;
	EXPECT_EQ(F.GetOldTileSpeedLimit(&min_speed), INT32_MAX);
	EXPECT_EQ(min_speed, 0);
}
