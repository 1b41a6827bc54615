/** @file waypoint_chunk_test.cpp The CHKP chunk across its versions, and bad files. */
#include "sl_harness.h"
#include "support/scenario.h"
#include "world/depot.h"
#include "world/waypoint.h"

#include <gtest/gtest.h>

using namespace corvane_test;
using sl_test::Bytes;

namespace {
const SlChunkDesc *const _waypoint_lists[] = {_waypoint_chunk_handlers, nullptr};
}

TEST(WaypointChunk, RoundTripAndOldVersions)
{
	Scenario s;
	ResetWaypoints();
	Waypoint *a = ObtainWaypoint();
	a->tile = s.Tile(3, 4);
	a->town = 2;
	a->town_seq = 5;
	a->build_date = 800000;
	a->file_id = 0x12345678;
	a->local_index = 3;
	a->release_countdown = 9;
	Bytes saved = sl_test::SaveChunks(_waypoint_lists);
	ResetWaypoints();
	ASSERT_EQ(sl_test::LoadChunks(saved, _waypoint_lists), "");
	Waypoint *b = GetWaypoint(0);
	EXPECT_EQ(b->tile, s.Tile(3, 4));
	EXPECT_EQ(b->town, 2);
	EXPECT_EQ(b->town_seq, 5);
	EXPECT_EQ(b->build_date, 800000);
	EXPECT_EQ(b->file_id, 0x12345678u);
	EXPECT_EQ(b->local_index, 3);
	EXPECT_EQ(b->release_countdown, 9);

	/* Version 5: tile u16, name, countdown, date u16, local index; element 1 left free. */
	Bytes v5 = {'C', 'H', 'K', 'P', 0x01, 0x09, 0x01, 0x02, 0x40, 0x05, 0x00, 0x12, 0x34, 0x07, 0x01, 0, 0, 0, 0, 0};
	ResetWaypoints();
	ASSERT_EQ(sl_test::LoadChunks(v5, _waypoint_lists, 5), "");
	b = GetWaypoint(0);
	EXPECT_EQ(b->tile, 0x0102u);
	EXPECT_EQ(b->name_string, 0x4005);
	EXPECT_EQ(b->release_countdown, 0);
	EXPECT_EQ(b->build_date, 0x1234);
	EXPECT_EQ(b->local_index, 7);
	EXPECT_EQ(b->town, INVALID_TOWN);
	/* Old default names numbered in the string become a town number. */
	AssignWaypointTowns();
	EXPECT_EQ(b->name_string, 0);
	EXPECT_EQ(b->town_seq, 5);

	/* Version 12 adds the town and its number; the tile is 32 bits. */
	Bytes v12 = {'C', 'H', 'K', 'P', 0x01, 0x0E, 0, 0, 0x01, 0x02, 0x00, 0x03, 0x04, 0, 0, 0x00, 0x12, 0x34, 0x00, 0, 0, 0, 0, 0};
	ResetWaypoints();
	ASSERT_EQ(sl_test::LoadChunks(v12, _waypoint_lists, 12), "");
	b = GetWaypoint(0);
	EXPECT_EQ(b->tile, 0x0102u);
	EXPECT_EQ(b->town, 3);
	EXPECT_EQ(b->town_seq, 4);
	EXPECT_EQ(b->build_date, 0x1234);

	/* Version 31: a 32-bit date; the file identifier since 17. */
	Bytes v31 = {'C',  'H',  'K',  'P',  0x01, 0x14, 0,    0,    0x01, 0x02, 0x00, 0x03, 0x04, 0, 0,
	             0x00, 0x00, 0x0C, 0x35, 0x00, 0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0,    0,    0,    0, 0};
	ResetWaypoints();
	ASSERT_EQ(sl_test::LoadChunks(v31, _waypoint_lists, 31), "");
	b = GetWaypoint(0);
	EXPECT_EQ(b->build_date, 0x000C3500);
	EXPECT_EQ(b->local_index, 2);
	EXPECT_EQ(b->file_id, 0xAABBCCDDu);
	ResetWaypoints();
}

TEST(WaypointChunk, AnIndexBeyondThePoolFailsTheLoad)
{
	Scenario s;
	/* Element index 64000 (8000 blocks of 8): one gap of that many free elements is encoded as empty elements. */
	Bytes big = {'C', 'H', 'K', 'P', 0x01};
	for (uint i = 0; i < 64000; i++)
		big.push_back(0x01);
	for (byte c : {0x14, 0, 0, 0x01, 0x02, 0x00, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
		big.push_back(c);
	for (int i = 0; i < 5; i++)
		big.push_back(0);
	ResetWaypoints();
	EXPECT_EQ(sl_test::LoadChunks(big, _waypoint_lists, 31), "Waypoints: failed loading savegame: too many waypoints");
	ResetWaypoints();
}
