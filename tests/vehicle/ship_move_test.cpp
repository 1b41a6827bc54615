/** @file ship_move_test.cpp Ships bought in their depots, leaving them, sailing, turning at map edges, and their commands. */
#include "core/settings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/ship.h"
#include "vehicle/vehicle.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include "support/scenario.h"

using namespace corvane_test;

namespace {

struct Harbour {
	Scenario s{64, 64};
	Owner c;

	Harbour()
	{
		c = s.AddCompany();
		s.SetMoney(c, 100000000);
		SetUpEnginesAtGameStart();
		_patch_settings.yapf.ship_use_yapf = false;
		_patch_settings.new_pathfinding_all = false;
		_patch_settings.max_ships = 500;
	}
	void Sea(uint x1, uint y1, uint x2, uint y2)
	{
		for (uint y = y1; y <= y2; y++)
			for (uint x = x1; x <= x2; x++)
				MakeWater(s.Tile(x, y), OWNER_SEA);
	}
	uint Engine()
	{
		for (uint e = SHIP_ENGINES_INDEX; e < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES; e++) {
			if (CanPlayerBuildEngine(e, VEH_Ship, c)) return e;
		}
		return 0;
	}
	/** A ship bought in the depot on (x, y) and started. */
	Vehicle *Ship(uint x, uint y)
	{
		uint e = Engine();
		if (e == 0 || CommandFailed(s.Exec(s.Tile(x, y), CMD_BUY_SHIP, e))) return nullptr;
		Vehicle *v = GetVehicle(_new_vehicle_index);
		if (CommandFailed(s.Exec(0, CMD_HALT_RESUME_SHIP, v->index))) return nullptr;
		return v;
	}
};

} // namespace

TEST(ShipMove, ADepotIsLeftTowardsTheSideWithWaterAndKeptWhenNeitherHasAny)
{
	struct Case {
		uint axis;
		bool water_near, water_far;
		int facing; ///< -1: stays in
	} cases[] = {
	    {0, true, true, 1}, {0, false, true, 5}, {0, false, false, -1}, {1, true, false, 7}, {1, false, true, 3}, {1, false, false, -1},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(testing::Message() << "axis " << k.axis << " near " << k.water_near << " far " << k.water_far);
		Harbour h;
		h.Sea(20, 20, 21, 20 + k.axis);
		h.Sea(20, 20, 20 + (k.axis == 0), 21 - (k.axis == 0));
		uint dx = k.axis == 0, dy = k.axis == 1;
		h.Sea(20, 20, 20 + dx, 20 + dy);
		if (k.water_near) MakeWater(h.s.Tile(20 - dx, 20 - dy), OWNER_SEA);
		if (k.water_far) MakeWater(h.s.Tile(20 + 2 * dx, 20 + 2 * dy), OWNER_SEA);
		ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(20, 20), CMD_CONSTRUCT_SHIP_DEPOT, k.axis)));
		Vehicle *v = h.Ship(20, 20);
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->u.ship.ship_track, SHIP_IN_DEPOT);
		h.s.RunTicks(3);
		if (k.facing < 0) {
			EXPECT_EQ(v->u.ship.ship_track, SHIP_IN_DEPOT);
			EXPECT_NE(v->vehstatus & VS_INVISIBLE, 0);
			EXPECT_EQ(v->x_pos, 20 * 16 + 8);
			EXPECT_EQ(v->y_pos, 20 * 16 + 8);
		} else {
			EXPECT_EQ(v->facing, k.facing);
			EXPECT_EQ(v->u.ship.ship_track, k.axis + 1);
			EXPECT_EQ(v->vehstatus & VS_INVISIBLE, 0);
		}
	}
}

TEST(ShipMove, AShipTurnsAtEachMapEdge)
{
	struct Case {
		uint x, y;
		uint8 track, facing;
	} cases[] = {
	    {0, 30, 0x01, 1},  // off column 0
	    {62, 30, 0x01, 5}, // into the last column
	    {30, 0, 0x02, 7},  // off row 0
	    {30, 62, 0x02, 3}, // into the last row
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
		Harbour h;
		h.Sea(0, 0, 62, 62);
		ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(30, 30), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
		Vehicle *v = h.Ship(30, 30);
		ASSERT_NE(v, nullptr);
		v->tile = h.s.Tile(k.x, k.y);
		v->x_pos = (int32)k.x * 16 + 8;
		v->y_pos = (int32)k.y * 16 + 8;
		v->u.ship.ship_track = k.track;
		v->facing = k.facing;
		v->vehstatus &= ~VS_INVISIBLE;
		v->speed = v->top_speed;
		bool turned = false;
		for (int i = 0; i < 400 && !turned; i++) {
			h.s.RunTicks(1);
			turned = v->facing == (k.facing ^ 4);
			ASSERT_LT(v->x_pos >> 4, 63);
			ASSERT_LT(v->y_pos >> 4, 63);
			ASSERT_GE(v->x_pos, 0);
			ASSERT_GE(v->y_pos, 0);
		}
		EXPECT_TRUE(turned);
		EXPECT_EQ(v->tile, h.s.Tile(k.x, k.y));
	}
}

TEST(ShipCommands, SellOnlyStoppedInADepotAndRefitsBeyondTheCargoSlotsFail)
{
	Harbour h;
	h.Sea(20, 20, 30, 30);
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
	EXPECT_TRUE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_BUY_SHIP, 5)));
	EXPECT_EQ(h.s.LastError(), STR_B089_THIS_VEHICLE_IS_NOT);
	Vehicle *v = h.Ship(24, 24);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->image, 3678);
	EXPECT_EQ(v->name_string, STR_6004_SHIP);
	h.s.RunTicks(40);
	EXPECT_NE(v->u.ship.ship_track, SHIP_IN_DEPOT);
	EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_SELL_OFF_SHIP, v->index)));
	EXPECT_EQ(h.s.LastError(), STR_980B_SHIP_MUST_BE_STOPPED);
	for (uint cargo : {12u, 200u, 255u})
		EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_CHANGE_SHIP_CARGO, v->index, cargo)));
	v->u.ship.ship_track = SHIP_IN_DEPOT;
	v->vehstatus |= VS_STOPPED;
	for (uint cargo : {12u, 200u, 255u})
		EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_CHANGE_SHIP_CARGO, v->index, cargo))) << cargo;
	uint16 index = v->index;
	EXPECT_FALSE(CommandFailed(h.s.Exec(0, CMD_SELL_OFF_SHIP, index)));
	EXPECT_EQ(GetVehicle(index)->type, 0);
}
