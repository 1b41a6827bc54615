/** @file newbsx_refit_test.cpp Capacities an extension file gives vehicles of every kind on refitting and aircraft on
 * purchase, through the real commands. */
#include "hand_groups.h"

#include "newbsx/newbsx.h"
#include "newbsx/newbsx_engines.h"
#include "vehicle/aircraft.h"
#include "vehicle/roadveh.h"
#include "vehicle/train_fixture.h"
#include "world/water.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

constexpr uint8 MAIL = 2, GOODS = 5;

class RefitCapacity : public TrainWorld {
  protected:
	void SetUp() override
	{
		TrainWorld::SetUp();
		InitializeSpriteGroupPool();
		ClearCustomEngineSprites();
		_patch_settings.max_roadveh = _patch_settings.max_aircraft = _patch_settings.max_ships = 500;
		_this_year = 1995;
		_avail_airport_mask = 0x7F;
		_patch_settings.station_spread = 64;
	}
	void TearDown() override
	{
		ClearCustomEngineSprites();
		InitializeSpriteGroupPool();
		ResetEngineInfoTables();
	}

	/** The file's capacity: 100 + the cargo slot the vehicle carries while it is asked. */
	static void AnswerBySlot(uint engine) { SetCustomEngineSprites(engine, BSX_CARGO_DEFAULT, AnswerGroup(0xB9, 0, 0, 0xFF, 100)); }
	/** The engine carries mail and goods besides its own cargo; with `asks` it asks its file for capacities. */
	static void Refittable(uint engine, bool asks)
	{
		_engine_info[engine].refit_cargo_mask |= 1u << MAIL | 1u << GOODS;
		if (asks) {
			_engine_info[engine].extension_callbacks |= 0x08;
		} else {
			_engine_info[engine].extension_callbacks &= ~0x08;
		}
	}
	Vehicle *BuyFirstOf(TileIndex tile, uint first, uint last, uint cmd)
	{
		for (uint e = first; e < last; e++)
			if (CommandSucceeded(s.Exec(tile, cmd, e, 0))) return GetVehicle(_new_vehicle_index);
		return nullptr;
	}
};

/* Every kind asks its file with the cargo it would carry, keeps the answer, and a query leaves the vehicle as it was.
 * Without the mask bit, or without an answer, the built-in capacities stay. */
TEST_F(RefitCapacity, EveryKindTakesTheFilesAnswerOnlyWhenItAsks)
{
	const TileIndex road = s.Tile(20, 30), ship = s.Tile(41, 21), hangar = s.Tile(31, 40);
	ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(road, CMD_CONSTRUCT_ROAD_DEPOT, 2, 0)));
	for (uint x = 39; x <= 44; x++)
		for (uint y = 19; y <= 23; y++)
			MakeWater(s.Tile(x, y), OWNER_SEA);
	ASSERT_TRUE(CommandSucceeded(s.Exec(ship, CMD_CONSTRUCT_SHIP_DEPOT, AXIS_ALONG_X, 0)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 40), CMD_CONSTRUCT_AIRPORT, 6, 0)));

	struct Kind {
		const char *name;
		Vehicle *v;
		uint refit_cmd;
		uint built_in_goods; ///< the capacity for goods without the file
	};
	/* Only a wagon of a stopped train is refitted. */
	Vehicle *engine = Buy(s.Tile(10, 20), FindEngine(false));
	Vehicle *wagon = Buy(s.Tile(10, 20), FindEngine(true, 0, 255, false, 0));
	ASSERT_TRUE(engine && wagon);
	if (engine->next != wagon) {
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, wagon->index | (uint32)engine->index << 16, 0)));
	}
	ASSERT_EQ(engine->next, wagon);
	Vehicle *bus = BuyFirstOf(road, ROAD_ENGINES_INDEX, ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES, CMD_BUY_ROAD_VEH);
	Vehicle *boat = nullptr;
	for (uint e = SHIP_ENGINES_INDEX; e < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES && boat == nullptr; e++)
		if (ShipVehInfo(e)->refittable) boat = BuyFirstOf(ship, e, e + 1, CMD_BUY_SHIP);
	Vehicle *heli = BuyFirstOf(hangar, AIRCRAFT_ENGINES_INDEX, NUM_ENGINES, CMD_BUILD_AIRCRAFT);
	ASSERT_TRUE(wagon && bus && boat && heli);
	const Kind kinds[] = {
	    {"wagon", wagon, CMD_CHANGE_TRAIN_CARGO,
	     ConvertRefitCapacity(RailVehInfo(wagon->engine)->capacity, RailVehInfo(wagon->engine)->cargo_type, GOODS)},
	    {"road vehicle", bus, CMD_CHANGE_ROAD_VEH_CARGO,
	     ConvertRefitCapacity(RoadVehInfo(bus->engine)->capacity, RoadVehInfo(bus->engine)->cargo_type, GOODS)},
	    {"ship", boat, CMD_CHANGE_SHIP_CARGO, ShipVehInfo(boat->engine)->capacity},
	    {"aircraft", heli, CMD_CHANGE_AIRCRAFT_CARGO, AircraftDefaultCargoCapacity(GOODS, heli->engine)},
	};
	for (const Kind &k : kinds) {
		SCOPED_TRACE(k.name);
		Vehicle *v = k.v;
		AnswerBySlot(v->engine);
		Refittable(v->engine, false);
		ASSERT_TRUE(CommandSucceeded(s.Exec(v->tile, k.refit_cmd, v->index, GOODS)));
		EXPECT_EQ(v->capacity, k.built_in_goods) << "the engine does not ask its file";

		Refittable(v->engine, true);
		ASSERT_TRUE(CommandSucceeded(s.Test(v->tile, k.refit_cmd, v->index, MAIL)));
		EXPECT_EQ(_returned_refit_capacity, 100 + MAIL) << "the refit window's figure";
		EXPECT_EQ(v->cargo_type, GOODS) << "a query changes nothing";
		EXPECT_EQ(v->capacity, k.built_in_goods);
		ASSERT_TRUE(CommandSucceeded(s.Exec(v->tile, k.refit_cmd, v->index, MAIL | 3 << 8)));
		EXPECT_EQ(v->capacity, 100 + MAIL);
		EXPECT_EQ(v->cargo_type, MAIL);
		EXPECT_EQ(v->cargo_variant, 3);

		/* A picture is no answer: the built-in capacity again. */
		SetCustomEngineSprites(v->engine, BSX_CARGO_DEFAULT, ResultGroup(2000));
		ASSERT_TRUE(CommandSucceeded(s.Exec(v->tile, k.refit_cmd, v->index, GOODS)));
		EXPECT_EQ(v->capacity, k.built_in_goods);
	}
}

/* A new aircraft whose first refit cargo is not passengers starts with the file's capacity for that cargo. */
TEST_F(RefitCapacity, AircraftBoughtForItsFirstCargo)
{
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 40), CMD_CONSTRUCT_AIRPORT, 6, 0)));
	const TileIndex hangar = s.Tile(31, 40);
	for (bool asks : {false, true}) {
		SCOPED_TRACE(asks ? "asks its file" : "built-in");
		Vehicle *v = nullptr;
		for (uint e = AIRCRAFT_ENGINES_INDEX; e < NUM_ENGINES && v == nullptr; e++) {
			Refittable(e, asks);
			_engine_info[e].refit_cargo_mask = 1u << MAIL; // mail is the first and only cargo
			AnswerBySlot(e);
			v = BuyFirstOf(hangar, e, e + 1, CMD_BUILD_AIRCRAFT);
		}
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->cargo_type, MAIL);
		EXPECT_EQ(v->capacity, asks ? 100u + MAIL : AircraftDefaultCargoCapacity(MAIL, v->engine));
		EXPECT_EQ(v->next->capacity, 0);
	}
}

} // namespace
