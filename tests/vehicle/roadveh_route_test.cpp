/** @file roadveh_route_test.cpp Road vehicles choosing their way and their depot with the old track follower. */
#include "core/settings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/roadveh.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/road.h"
#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include "world/road_fixture.h"

using namespace corvane_test;

namespace {

/** Chooses the route finder for one test and puts the settings back afterwards. */
struct RouteFinderChoice {
	PatchSettings saved = _patch_settings;
	explicit RouteFinderChoice(bool yapf)
	{
		_patch_settings.yapf.road_use_yapf = yapf;
		_patch_settings.new_pathfinding_all = false;
	}
	~RouteFinderChoice() { _patch_settings = saved; }
};

uint FindBusEngine(Owner c)
{
	SetUpEnginesAtGameStart();
	for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES; e++) {
		if (CanPlayerBuildEngine(e, VEH_Road, c) && RoadVehInfo(e)->cargo_type == 0) return e;
	}
	return 0;
}

/**
 * A road along x from (21, 20) to (30, 20) with a crossroads at (25, 20): its north-west arm runs to (25, 16), its
 * south-east arm to (25, 24). All three ends beyond the crossroads are dead ends until a test puts something there.
 */
void Crossroads(Scenario &s, Owner owner)
{
	for (uint x = 21; x <= 30; x++)
		MakeRoadNormal(s.Tile(x, 20), owner, x == 25 ? ROAD_X | ROAD_Y : ROAD_X, 0);
	for (uint y = 16; y <= 24; y++)
		if (y != 20) MakeRoadNormal(s.Tile(25, y), owner, ROAD_Y, 0);
}

} // namespace

TEST(RoadVehRoute, TheOldFollowerTakesTheArmThatLeadsToTheStop)
{
	struct Case {
		bool yapf;
		uint stop_y; ///< the stop closes the arm at (25, stop_y)
		DiagDirection entrance;
	};
	for (Case c : {Case{false, 15, DIAGDIR_SOUTHEAST}, Case{false, 25, DIAGDIR_NORTHWEST}, Case{true, 15, DIAGDIR_SOUTHEAST},
	               Case{true, 25, DIAGDIR_NORTHWEST}}) {
		SCOPED_TRACE(testing::Message() << "stop at y " << c.stop_y << (c.yapf ? " with" : " without") << " the road pathfinder");
		Scenario s;
		RoadWorld w(s);
		RouteFinderChoice choice(c.yapf);
		Crossroads(s, w.company);
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
		const TileIndex stop = s.Tile(25, c.stop_y);
		ASSERT_TRUE(CommandSucceeded(s.Exec(stop, CMD_CONSTRUCT_ROAD_STOP, c.entrance, 0)));
		const uint16 station = GetStationIndex(stop);

		uint engine = FindBusEngine(w.company);
		ASSERT_NE(engine, 0u);
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_BUY_ROAD_VEH, engine)));
		Vehicle *v = GetVehicle(_new_vehicle_index);
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, v->index, OT_TO_STATION | (uint32)station << 16)));
		ASSERT_TRUE(CommandSucceeded(s.Exec(v->tile, CMD_HALT_RESUME_ROAD_VEH, v->index)));

		/* A wrong turn at the crossroads shows as a visit to the other arm or to the road beyond. */
		const uint wrong_y = c.stop_y < 20 ? 21 : 19;
		bool arrived = false;
		for (uint tick = 0; tick < 4000 && !arrived; tick++) {
			s.RunTicks(1);
			ASSERT_NE(v->tile, s.Tile(25, wrong_y)) << "tick " << tick;
			ASSERT_NE(v->tile, s.Tile(26, 20)) << "tick " << tick;
			arrived = v->tile == stop;
		}
		EXPECT_TRUE(arrived);
	}
}

TEST(RoadVehRoute, TheNearestDepotIsTheShortestWalkToADepotOfTheOwner)
{
	RouteFinderChoice choice(false);
	struct Case {
		bool near_is_ours; ///< the depot closing the north-west arm (8 tiles of road away)
		bool far_is_ours;  ///< the depot closing the south-east arm (10 tiles away)
		int expect;        ///< 0 the near one, 1 the far one, -1 none
	};
	for (Case c : {Case{true, true, 0}, Case{false, true, 1}, Case{false, false, -1}}) {
		SCOPED_TRACE(testing::Message() << "near ours " << c.near_is_ours << ", far ours " << c.far_is_ours);
		Scenario s;
		RoadWorld w(s);
		Crossroads(s, w.company);
		for (uint y = 25; y <= 26; y++)
			MakeRoadNormal(s.Tile(25, y), w.company, ROAD_Y, 0);
		Depot *depots[2];
		depots[0] = ObtainDepot();
		depots[0]->tile = s.Tile(25, 15);
		MakeRoadDepot(depots[0]->tile, c.near_is_ours ? w.company : w.other, DIAGDIR_SOUTHEAST);
		depots[1] = ObtainDepot();
		depots[1]->tile = s.Tile(25, 27);
		MakeRoadDepot(depots[1]->tile, c.far_is_ours ? w.company : w.other, DIAGDIR_NORTHWEST);

		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Road;
		v->owner = w.company;
		v->tile = s.Tile(22, 20);
		v->u.road.drive_state = 0;
		const Depot *found = NearestRoadDepot(v);
		if (c.expect < 0) {
			EXPECT_EQ(found, nullptr);
		} else {
			EXPECT_EQ(found, depots[c.expect]);
		}
	}
}
