/** @file ship_table_test.cpp The ship tables agree with each other and with the track geometry; steps give facings. */
#include "vehicle/ship.h"
#include "vehicle/ship_table.h"
#include "vehicle/vehicle.h"
#include "world/track.h"

#include <gtest/gtest.h>

TEST(ShipTables, EntryPointsExistExactlyForTheEntryTracksAndSitOnTheEnteredEdge)
{
	for (uint d = 0; d < 4; d++) {
		for (uint track = 0; track < 6; track++) {
			SCOPED_TRACE(testing::Message() << "direction " << d << " track " << track);
			const ShipEntryPoint &p = _ship_entry_points[d][track];
			bool allowed = (_ship_entry_tracks[d] >> track) & 1;
			/* The entry tracks are the tracks a trackdir entering from that side can take. */
			EXPECT_EQ(allowed, ((DiagdirReachesTrackdirs((DiagDirection)d) | DiagdirReachesTrackdirs((DiagDirection)d) >> 8) >> track) & 1);
			ASSERT_EQ(p.facing != 0xFF, allowed);
			if (!allowed) continue;
			/* Moving NE (d 0) the ship comes in at x 15, SE at y 0, SW at x 0, NW at y 15. */
			static constexpr int edge[4] = {15, 0, 0, 15};
			EXPECT_EQ((d & 1) ? p.y : p.x, edge[d]);
			/* The facing heads away from the edge it came over. */
			static constexpr int8 dx[8] = {-1, -1, -1, 0, 1, 1, 1, 0}, dy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
			static constexpr int8 want[4] = {-1, 1, 1, -1};
			EXPECT_EQ((d & 1) ? dy[p.facing] : dx[p.facing], want[d]);
		}
	}
}

TEST(ShipTables, ProbeDirectionsLeaveEachTrackAtItsOtherEnd)
{
	for (uint track = 0; track < 6; track++) {
		for (uint d = 0; d < 4; d++) {
			SCOPED_TRACE(testing::Message() << "track " << track << " direction " << d);
			uint8 probe = _ship_probe_directions[track][d];
			bool enterable = (_ship_entry_tracks[d] >> track) & 1;
			ASSERT_EQ(probe != 9, enterable);
			if (!enterable) continue;
			Trackdir td = TrackEnterdirToTrackdir((Track)track, (DiagDirection)d);
			ASSERT_NE(td, INVALID_TRACKDIR);
			EXPECT_EQ(probe, TrackdirToExitdir(td));
		}
	}
	EXPECT_EQ(_ship_track_preference[0], 1);
	EXPECT_EQ(_ship_track_preference[1], 3);
}

TEST(ShipTables, EveryStepHasItsFacing)
{
	struct Case {
		int dx, dy;
		uint8 facing;
	} cases[] = {
	    {-1, -1, 0}, {0, -1, 7}, {1, -1, 6}, {-1, 0, 1}, {1, 0, 5}, {-1, 1, 2}, {0, 1, 3}, {1, 1, 4},
	};
	for (const Case &c : cases)
		EXPECT_EQ(ShipGetNewDirection(6, c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
	/* No step, or a jump no ship makes, keeps the facing. */
	EXPECT_EQ(ShipGetNewDirection(6, 0, 0), 6);
	EXPECT_EQ(ShipGetNewDirection(3, 2, 0), 3);
}

TEST(ShipTables, BoxesAndPicturesFollowTheFacing)
{
	Vehicle v{};
	v.image_base = 1;
	v.engine = 0xFFFF;
	for (uint8 f = 0; f < 8; f++) {
		UpdateShipBox(&v, f);
		bool along_x = (f & 3) == 1, along_y = (f & 3) == 3;
		EXPECT_EQ(v.extent_x, along_x ? 32 : 6);
		EXPECT_EQ(v.extent_y, along_y ? 32 : 6);
		EXPECT_EQ(v.offset_x, along_x ? -16 : -3);
		EXPECT_EQ(v.offset_y, along_y ? -16 : -3);
		EXPECT_EQ(ShipImageForFacing(&v, f), 3669 + f);
	}
	static constexpr uint16 firsts[4] = {3677, 3669, 3685, 3693};
	for (uint8 n = 0; n < 4; n++) {
		v.image_base = n;
		EXPECT_EQ(ShipImageForFacing(&v, 0), firsts[n]);
	}
}
