/** @file station_tile_test.cpp Station tiles: trains braking and stopping at the platform end, track status, owner transfer. */
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/order.h"
#include "vehicle/train_fixture.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_table.h"
#include "world/water.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

/** Depot at (9,20) facing south-west, a 3-tile platform at (10..12,20), track on to a second one at (20..22,20). */
class StationLine : public TrainWorld {
  protected:
	void SetUp() override
	{
		TrainWorld::SetUp();
		_patch_settings.new_nonstop = false;
		_patch_settings.nonuniform_stations = false;
		_patch_settings.join_stations = true;
		_patch_settings.station_spread = 12;
		ASSERT_TRUE(CommandSucceeded(Depot(9, 20, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 20), CMD_CONSTRUCT_RAIL_STATION, 0x30100, 0)));
		ASSERT_TRUE(CommandSucceeded(Line(13, 20, 19, 20, TRACKDIR_ALONG_X_TO_SW)));
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_CONSTRUCT_RAIL_STATION, 0x30100, 0)));
		engine = Buy(s.Tile(9, 20), FindEngine(false, 0));
		ASSERT_NE(engine, nullptr);
	}
	Vehicle *engine = nullptr;
};

} // namespace

TEST_F(StationLine, TrainsStopAtThePlatformEndAndShuttle)
{
	uint16 a = GetStationIndex(s.Tile(10, 20)), b = GetStationIndex(s.Tile(20, 20));
	ASSERT_NE(a, b);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, engine->index, OT_TO_STATION | (uint32)a << 16)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, engine->index | 1 << 16, OT_TO_STATION | (uint32)b << 16)));
	ASSERT_TRUE(Start(engine));

	std::vector<uint16> visits;
	for (int tick = 0; tick < 74 * 120 && visits.size() < 3; tick++) {
		s.RunTicks(1);
		if (engine->current_order.type == OT_LOADING && (visits.empty() || visits.back() != engine->last_station)) {
			visits.push_back(engine->last_station);
			/* It stands on the far platform end: the step onto position 12 is the one that reports the arrival. */
			TileIndex end = s.Tile(visits.back() == a ? (engine->facing == 5 ? 12 : 10) : (engine->facing == 5 ? 22 : 20), 20);
			EXPECT_EQ(engine->tile, end);
			uint along = engine->x_pos & 15;
			EXPECT_EQ(engine->facing == 5 ? along : 15 - along, 11u);
			EXPECT_EQ(engine->y_pos & 15, 8);
		}
	}
	ASSERT_EQ(visits.size(), 3u);
	EXPECT_EQ(visits[0], a);
	EXPECT_EQ(visits[1], b);
	EXPECT_EQ(visits[2], a);
}

TEST_F(StationLine, WhoStopsWhereTheNonStopMatrix)
{
	uint16 here = GetStationIndex(s.Tile(20, 20)), there = GetStationIndex(s.Tile(10, 20));
	struct Case {
		bool non_stop, new_nonstop;
		uint8 order_type;
		bool for_here;
		bool last_here;
		bool stops;
	};
	const Case cases[] = {
	    {false, false, OT_TO_STATION, false, false, true}, // any station on the way
	    {false, false, OT_TO_STATION, true, false, true},
	    {false, false, OT_TO_STATION, false, true, false}, // it has just been here
	    {false, false, OT_DEPARTING, false, false, false},
	    {false, false, OT_EMPTY, false, false, true},
	    {true, false, OT_TO_STATION, false, false, false}, // non-stop passes others
	    {true, false, OT_TO_STATION, true, false, true},
	    {false, true, OT_TO_STATION, false, false, false}, // the new meaning: plain orders pass others
	    {false, true, OT_TO_STATION, true, false, true},
	    {true, true, OT_TO_STATION, true, false, false}, // and non-stop under it passes even its own
	    {false, true, OT_EMPTY, false, false, false},
	};
	TileIndex end = s.Tile(22, 20);
	for (const Case &k : cases) {
		SCOPED_TRACE(testing::Message() << k.non_stop << k.new_nonstop << (int)k.order_type << k.for_here << k.last_here);
		_patch_settings.new_nonstop = k.new_nonstop;
		engine->facing = 5; // towards x + 1
		engine->current_order.type = k.order_type;
		engine->current_order.flags = k.non_stop ? OFLAG_NON_STOP : 0;
		engine->current_order.destination = k.for_here ? here : there;
		engine->last_station = k.last_here ? here : INVALID_STATION;
		uint32 r = VehicleEnterTile(engine, end, 22 * 16 + 12, 20 * 16 + 8);
		EXPECT_EQ((r & VE_ENTERED_STATION) != 0, k.stops);
		if (k.stops) {
			EXPECT_EQ(r >> 8, here);
		}
		engine->speed = 300;
		engine->vehstatus &= ~VS_TRAIN_SLOWED;
		VehicleEnterTile(engine, end, 22 * 16 + 4, 20 * 16 + 8);
		EXPECT_EQ(engine->speed, k.stops ? _platform_entry_speeds[4] : 300);
		EXPECT_EQ((engine->vehstatus & VS_TRAIN_SLOWED) != 0, k.stops);
	}
}

TEST_F(StationLine, BrakingWaitsForTheLastTileAndFollowsTheDirection)
{
	engine->current_order.type = OT_EMPTY;
	engine->last_station = INVALID_STATION;
	/* Not the last tile in the direction of travel: nothing happens. */
	engine->facing = 5;
	engine->speed = 300;
	EXPECT_EQ(VehicleEnterTile(engine, s.Tile(21, 20), 21 * 16 + 12, 20 * 16 + 8), 0u);
	EXPECT_EQ(engine->speed, 300);
	/* Towards x - 1 the first tile is the end, and positions count from its far edge. */
	engine->facing = 1;
	EXPECT_NE(VehicleEnterTile(engine, s.Tile(20, 20), 20 * 16 + 3, 20 * 16 + 8) & VE_ENTERED_STATION, 0u);
	EXPECT_EQ(VehicleEnterTile(engine, s.Tile(20, 20), 20 * 16 + 12, 20 * 16 + 8) & VE_ENTERED_STATION, 0u);
	/* Off the centre line nothing counts. */
	engine->facing = 5;
	EXPECT_EQ(VehicleEnterTile(engine, s.Tile(22, 20), 22 * 16 + 12, 20 * 16 + 7), 0u);
}

TEST_F(StationLine, TrackStatusAndPlatformLengths)
{
	EXPECT_EQ(GetTileTrackStatus(s.Tile(11, 20), TRANSPORT_RAIL), 0x101u);
	EXPECT_EQ(GetTileTrackStatus(s.Tile(11, 20), TRANSPORT_ROAD), 0u);
	EXPECT_EQ(GetPlatformLength(s.Tile(10, 20), DIAGDIR_SOUTHWEST), 3u);
	EXPECT_EQ(GetPlatformLength(s.Tile(11, 20), DIAGDIR_NORTHEAST), 2u);
	const Station *st = GetStation(GetStationIndex(s.Tile(10, 20)));
	EXPECT_EQ(GetStationPlatforms(st, s.Tile(11, 20)), 3u);
	/* Another rail type that the platform's trains cannot use ends the platform. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(12, 20), CMD_CHANGE_RAIL_TYPE, s.Tile(12, 20), RAILTYPE_MONORAIL)));
	EXPECT_EQ(GetPlatformLength(s.Tile(10, 20), DIAGDIR_SOUTHWEST), 2u);
}

TEST_F(StationLine, OwnerTransferAndBankruptcy)
{
	Owner other = s.AddCompany();
	Station *st = GetStation(GetStationIndex(s.Tile(20, 20)));
	TransferTileOwner(s.Tile(20, 20), company, other);
	EXPECT_EQ(GetTileOwner(s.Tile(20, 20)), other);
	EXPECT_EQ(st->owner, other);
	TransferTileOwner(s.Tile(21, 20), other, company);
	EXPECT_EQ(GetTileOwner(s.Tile(21, 20)), company) << "only tiles of the old owner change";
	/* A company that goes under takes its platforms with it, acting as itself. */
	s.ActAs(company);
	TransferTileOwner(s.Tile(11, 20), company, PLAYER_SPECTATOR);
	for (uint x = 10; x <= 12; x++)
		EXPECT_FALSE(IsTileType(s.Tile(x, 20), MP_STATION));
}

TEST_F(StationLine, ABuoyStaysEverybodysWhenItsCanalChangesHands)
{
	TileIndex canal = s.Tile(30, 30);
	MakeWater(canal, company);
	ASSERT_TRUE(CommandSucceeded(s.Exec(canal, CMD_CONSTRUCT_BUOY)));
	Station *buoy = GetStation(GetStationIndex(canal));
	Owner other = s.AddCompany();
	TransferTileOwner(canal, company, other);
	EXPECT_EQ(GetTileOwner(canal), other) << "the water goes with its owner";
	EXPECT_EQ(buoy->owner, OWNER_NONE) << "the buoy is nobody's";
}

TEST_F(StationLine, AStationWithoutATownGoesByItsNameAlone)
{
	char buf[64];
	SetDParam(0, GetStationIndex(s.Tile(10, 20)));
	GetString(buf, STR_3038_STATION_LABEL_AT_FAR, buf + sizeof(buf) - 1);
	const char *name = (uint8)buf[0] >= 0xE0 ? buf + 3 : buf;
	EXPECT_STREQ(name, "Halt");
}
