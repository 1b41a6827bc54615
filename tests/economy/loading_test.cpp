/** @file loading_test.cpp Vehicles unloading and loading cargo at a station. */
#include "core/date.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/station.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

constexpr uint SHIP_ENGINE = 204;

struct LoadingWorld {
	Scenario s;
	Owner company;
	Station *here;
	Station *there;
	Vehicle *v;

	LoadingWorld()
	{
		company = s.AddCompany();
		here = NewStation(0, TileXY(10, 10));
		there = NewStation(1, TileXY(40, 40));
		v = ClaimVehicleSlot();
		v->type = VEH_Ship;
		v->owner = company;
		v->engine = SHIP_ENGINE;
		v->capacity = 50;
		v->cargo_type = 0;
		v->cargo_origin = INVALID_STATION;
		v->top_speed = 60;
		v->year_built = _this_year - 2;
		v->last_station = here->index;
		v->current_order.type = OT_LOADING;
		_patch_settings.gradual_loading = false;
		_patch_settings.improved_load = false;
	}

	Station *NewStation(uint index, TileIndex tile)
	{
		Station *st = GetStation(index);
		st->base_tile = tile;
		st->owner = company;
		st->parts = STATION_PART_DOCK;
		st->periods_since_loading = st->periods_since_unloading = 255;
		for (GoodsEntry &ge : st->goods) {
			ge = GoodsEntry{};
			ge.source_station = INVALID_STATION;
			ge.rating = 175;
			ge.last_age = 255;
		}
		return st;
	}

	uint LoadStep() const { return _engine_info[SHIP_ENGINE].load_step_amount; }
};

uint Waiting(const Station *st, uint cargo)
{
	return st->goods[cargo].cargo_word & 0x0FFF;
}

} // namespace

TEST(LoadUnloadVehicle, DeliveredCargoLeavesTheVehicleAtAnAcceptingStation)
{
	for (bool gradual : {false, true}) {
		LoadingWorld w;
		_patch_settings.gradual_loading = gradual;
		ASSERT_GT(w.LoadStep(), 0u);
		w.here->goods[0].cargo_word = 0x8000; // accepted, nothing waiting
		w.v->load = 30;
		w.v->cargo_origin = w.there->index;
		uint result = LoadUnloadVehicle(w.v, true);
		EXPECT_EQ(result & 1, 1u);
		EXPECT_EQ(w.v->load, gradual ? 30 - std::min(30u, w.LoadStep()) : 0u) << gradual;
		EXPECT_EQ(Waiting(w.here, 0), 0u) << "delivered cargo does not stay at the station";
		EXPECT_EQ(w.here->periods_since_unloading, 0);
		EXPECT_EQ(w.v->loading_flags & 1, 0) << "unloading is not finished";
		EXPECT_EQ(w.v->load_wait, gradual ? 10 : 20 + 30);
		EXPECT_EQ(w.v->speed, 0);

		/* Cargo loaded here is never delivered back here. */
		w.v->load = 30;
		w.v->cargo_origin = w.here->index;
		w.v->loading_flags = 0;
		EXPECT_EQ(LoadUnloadVehicle(w.v, true) & 1, 0u);
		EXPECT_EQ(w.v->load, 30);
	}
}

TEST(LoadUnloadVehicle, PicksUpWaitingCargoAndRecordsTheVehicle)
{
	LoadingWorld w;
	GoodsEntry &ge = w.here->goods[0];
	ge.cargo_word = 100;
	ge.source_station = w.here->index;
	ge.transit_periods = 7;
	ge.periods_since_pickup = 9;
	uint result = LoadUnloadVehicle(w.v, true);
	EXPECT_EQ(result, 2u);
	EXPECT_EQ(w.v->load, 50);
	EXPECT_EQ(w.v->cargo_origin, w.here->index);
	EXPECT_EQ(w.v->cargo_age, 7);
	EXPECT_EQ(Waiting(w.here, 0), 50u);
	EXPECT_EQ(ge.periods_since_pickup, 0);
	EXPECT_EQ(ge.last_speed, 60);
	EXPECT_EQ(ge.last_age, 2);
	EXPECT_EQ(w.here->periods_since_loading, 0);
	EXPECT_EQ(w.here->last_vehicle_kind, VEH_Ship);
	EXPECT_EQ(w.v->load_wait, 20 + 50);
	EXPECT_EQ(w.v->loading_flags & 1, 0) << "cargo is left behind";

	/* Full now: the next call moves nothing and finishes. */
	EXPECT_EQ(LoadUnloadVehicle(w.v, false), 0u);
	EXPECT_EQ(w.v->loading_flags & 1, 1);
	EXPECT_EQ(w.v->load_wait, 20);

	/* Gradual loading: one step at a time, the ship's constant wait. */
	_patch_settings.gradual_loading = true;
	w.v->load = 0;
	EXPECT_EQ(LoadUnloadVehicle(w.v, false), 2u);
	EXPECT_EQ(w.v->load, std::min(50u, w.LoadStep()));
	EXPECT_EQ(w.v->load_wait, 10);
}

TEST(LoadUnloadVehicle, UnloadAndTransferOrdersPutCargoIntoTheStation)
{
	struct Case {
		uint8 order_flags;
		bool accepted;
		uint waiting_before;
		uint waiting_after;
		uint load_after;
		bool source_here; ///< the station's cargo counts as from here afterwards, else from where the ship loaded it
	};
	const Case cases[] = {
	    {OFLAG_UNLOAD, false, 0, 30, 0, false},
	    {OFLAG_TRANSFER, true, 0, 30, 0, false}, // a transfer never delivers, even where the cargo is accepted
	    /* 4080 + 30 holds 4095, 15 are lost; then the ship takes 30 of what waited before it came, not its own. */
	    {OFLAG_TRANSFER, false, 4080, 4065, 30, true},
	    {0, false, 5, 5, 30, true}, // nothing to do with it here: the cargo stays on board
	};
	for (const Case &c : cases) {
		LoadingWorld w;
		w.v->current_order.flags = c.order_flags;
		w.v->load = 30;
		w.v->capacity = 30;
		w.v->cargo_origin = w.there->index;
		w.v->cargo_age = 12;
		GoodsEntry &ge = w.here->goods[0];
		ge.cargo_word = (uint16)((c.accepted ? 0x8000 : 0) | c.waiting_before);
		ge.source_station = c.waiting_before != 0 ? w.here->index : INVALID_STATION;
		ge.transit_periods = 3;
		uint result = LoadUnloadVehicle(w.v, true);
		SCOPED_TRACE(testing::Message() << (int)c.order_flags << " " << c.waiting_before);
		EXPECT_EQ(result & 1, 0u);
		EXPECT_EQ(Waiting(w.here, 0), c.waiting_after);
		EXPECT_EQ(w.v->load, c.load_after);
		EXPECT_EQ(ge.source_station, c.source_here ? w.here->index : w.there->index);
		if (c.order_flags != 0) {
			EXPECT_EQ(ge.transit_periods, 12) << "the older of the two ages";
		}
		EXPECT_EQ((ge.cargo_word & 0x8000) != 0, c.accepted);
	}
}
