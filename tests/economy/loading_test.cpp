/** @file loading_test.cpp Vehicles unloading and loading cargo at a station. */
#include "core/date.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/station.h"
#include "world/station_map.h"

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

	/** Another ship of the company at the first station, loading too. */
	Vehicle *AddShip(uint16 capacity, uint8 cargo)
	{
		Vehicle *u = ClaimVehicleSlot();
		u->type = VEH_Ship;
		u->owner = company;
		u->engine = SHIP_ENGINE;
		u->capacity = capacity;
		u->cargo_type = cargo;
		u->cargo_origin = INVALID_STATION;
		u->year_built = _this_year;
		u->last_station = here->index;
		u->current_order.type = OT_LOADING;
		return u;
	}
	/** A second part of a consist behind the last one. */
	Vehicle *AddPart(Vehicle *head, uint16 capacity, uint8 cargo)
	{
		Vehicle *u = AddShip(capacity, cargo);
		u->current_order.type = 0;
		Vehicle *last = head;
		while (last->next != nullptr)
			last = last->next;
		last->next = u;
		return u;
	}
	int64 Money() const { return s.Company(company).money64; }
};

/** The load step of the ship engine for the length of a test. */
struct ScopedLoadStep {
	uint8 saved;
	explicit ScopedLoadStep(uint8 step) : saved(_engine_info[SHIP_ENGINE].load_step_amount) { _engine_info[SHIP_ENGINE].load_step_amount = step; }
	~ScopedLoadStep() { _engine_info[SHIP_ENGINE].load_step_amount = saved; }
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

TEST(LoadUnloadVehicle, GradualUnloadingPaysForTheWholeCargoOnArrival)
{
	LoadingWorld w;
	ScopedLoadStep step(5);
	_patch_settings.gradual_loading = true;
	_expense_category = EXPENSES_SHIP_INC;
	w.here->goods[0].cargo_word = 0x8000;
	w.v->capacity = 100;
	w.v->load = 100;
	w.v->cargo_origin = w.there->index;
	w.v->cargo_age = 4;
	const int32 pay = ComputeDeliveryPayment(100, TileDistanceManhattan(w.here->base_tile, w.there->base_tile), 4, 0);
	ASSERT_GT(pay, 0);
	const int64 money = w.Money();

	EXPECT_EQ(LoadUnloadVehicle(w.v, true), 1u);
	EXPECT_EQ(w.v->load, 95);
	EXPECT_EQ(w.Money(), money + pay);
	EXPECT_EQ(w.s.Company(w.company).yearly_expenses[0][EXPENSES_SHIP_INC], -pay);
	EXPECT_EQ(w.v->year_profit, pay);
	EXPECT_EQ(w.s.Company(w.company).cur_economy.delivered_cargo, 100);
	EXPECT_EQ(w.s.Company(w.company).cargo_mask, 1);
	/* The following calls only take the rest off, 5 at a time, and pay nothing more. */
	for (uint16 left = 90; left > 0; left -= 5) {
		EXPECT_EQ(LoadUnloadVehicle(w.v, false), 1u);
		EXPECT_EQ(w.v->load, left);
	}
	EXPECT_EQ(w.Money(), money + pay);
	EXPECT_EQ(w.s.Company(w.company).cur_economy.delivered_cargo, 100);
}

TEST(LoadUnloadVehicle, TransferLeavesACreditThatTheNextLoadTakesItsShareOf)
{
	LoadingWorld w;
	w.v->current_order.flags = OFLAG_TRANSFER;
	w.v->capacity = 100;
	w.v->load = 100;
	w.v->cargo_origin = w.there->index;
	w.v->cargo_age = 2;
	const uint distance = TileDistanceManhattan(w.here->base_tile, w.there->base_tile);
	const int32 credit = ComputeDeliveryPayment(100, distance, 2, 0) * 3 / 2;
	const int64 money = w.Money();
	EXPECT_EQ(LoadUnloadVehicle(w.v, true), 2u);
	GoodsEntry &ge = w.here->goods[0];
	EXPECT_EQ(Waiting(w.here, 0), 100u);
	EXPECT_EQ(ge.transfer_credit, credit);
	EXPECT_EQ(w.v->year_profit, credit);
	EXPECT_EQ(w.Money(), money) << "a transfer earns nothing yet";

	/* A ship that takes 40 of the 100 takes 40 % of the credit off its profit. */
	Vehicle *u = w.AddShip(40, 0);
	EXPECT_EQ(LoadUnloadVehicle(u, true), 2u);
	const int32 share = credit * 4000 / 10000;
	EXPECT_EQ(u->load, 40);
	EXPECT_EQ(u->cargo_origin, w.there->index) << "the cargo keeps its source";
	EXPECT_EQ(u->year_profit, -share);
	EXPECT_EQ(ge.transfer_credit, credit - share);

	/* A credit beyond what 32 bits times the share could hold is still split exactly. */
	ge.transfer_credit = 2000000000;
	Vehicle *x = w.AddShip(30, 0);
	LoadUnloadVehicle(x, true);
	EXPECT_EQ(x->year_profit, -(int32)(2000000000LL * (30 * 10000 / 60) / 10000));
}

TEST(LoadUnloadVehicle, SubsidisedDeliveriesPayByTheMultiplier)
{
	const struct {
		int32 multiplier;
		int64 num, den;
	} cases[] = {{0, 3, 2}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
	for (const auto &c : cases) {
		LoadingWorld w;
		w.here->goods[0].cargo_word = 0x8000;
		w.v->load = 50;
		w.v->cargo_origin = w.there->index;
		_subsidy_table[0] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, w.there->index, w.here->index};
		_opt.diff.subsidy_multiplier = c.multiplier;
		const int64 base = ComputeDeliveryPayment(50, TileDistanceManhattan(w.here->base_tile, w.there->base_tile), 0, 0);
		const int64 money = w.Money();
		LoadUnloadVehicle(w.v, true);
		/* x1.5 is p + p / 2 (the half rounded down). */
		EXPECT_EQ(w.Money() - money, c.num == 3 && c.den == 2 ? base + (base >> 1) : base * c.num) << c.multiplier;
	}
}

TEST(LoadUnloadVehicle, CargoFromOutsideTheStationPoolPaysNothing)
{
	LoadingWorld w;
	w.here->goods[0].cargo_word = 0x8000;
	w.v->load = 30;
	w.v->cargo_origin = 60000;
	const int64 money = w.Money();
	EXPECT_EQ(LoadUnloadVehicle(w.v, true) & 1, 1u);
	EXPECT_EQ(w.v->load, 0);
	EXPECT_EQ(w.Money(), money);
	EXPECT_EQ(w.s.Company(w.company).cur_economy.delivered_cargo, 30);
}

TEST(LoadUnloadVehicle, ImprovedLoadingLetsTheVehicleAlreadyLoadingFillUpFirst)
{
	const struct {
		bool this_holds_other;
		uint16 other_this_cargo, other_other_cargo;
		bool other_stopped;
		bool waits;
	} cases[] = {
	    {false, 0, 0, false, false}, // the other is empty: nobody waits
	    {false, 10, 0, false, true}, // the other already loads this cargo here
	    {false, 0, 10, false, true}, // an empty consist waits for any partly loaded one
	    {true, 0, 10, false, false}, // holding other cargo, it waits only for this cargo
	    {true, 10, 0, false, true},
	    {false, 10, 0, true, false}, // a stopped vehicle is not waited for
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.this_holds_other << " " << c.other_this_cargo << " " << c.other_other_cargo << " " << c.other_stopped);
		LoadingWorld w;
		_patch_settings.improved_load = true;
		w.v->current_order.flags = OFLAG_FULL_LOAD;
		w.here->goods[0].cargo_word = 100;
		w.here->goods[0].source_station = w.here->index;
		if (c.this_holds_other) {
			Vehicle *p = w.AddPart(w.v, 20, 1);
			p->load = 5;
			p->cargo_origin = w.there->index;
		}
		Vehicle *o = w.AddShip(50, 0);
		o->load = c.other_this_cargo;
		o->cargo_origin = w.here->index;
		Vehicle *op = w.AddPart(o, 20, 1);
		op->load = c.other_other_cargo;
		if (c.other_stopped) o->vehstatus |= VS_STOPPED;
		LoadUnloadVehicle(w.v, false);
		EXPECT_EQ(w.v->load, c.waits ? 0 : 50);
	}
}

TEST(LoadUnloadVehicle, ATrainLongerThanItsPlatformWaitsLonger)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.SetMoney(c, 1000000);
	s.Company(c).rail_types = 0x0F;
	_patch_settings.build_on_slopes = true;
	_patch_settings.join_stations = true;
	_patch_settings.station_spread = 12;
	/* A platform of two tiles along x at (10, 10). */
	ASSERT_TRUE(s.Do(s.Tile(10, 10), CMD_CONSTRUCT_RAIL_STATION, 0x20100, 0)) << std::hex << s.LastError();
	Station *st = GetStation(GetStationIndex(s.Tile(10, 10)));
	st->goods[0].cargo_word = 0x8000;
	ASSERT_EQ(GetStationPlatforms(st, s.Tile(10, 10)), 2u);
	Vehicle *v = ClaimVehicleSlot();
	v->type = VEH_Train;
	v->subtype = TRAIN_SUB_FRONT;
	v->owner = c;
	v->engine = SHIP_ENGINE;
	v->tile = s.Tile(10, 10);
	v->capacity = 40;
	v->load = 10;
	v->cargo_type = 0;
	v->cargo_origin = INVALID_STATION;
	v->last_station = st->index;
	v->current_order.type = OT_LOADING;
	_patch_settings.gradual_loading = true;
	ScopedLoadStep step(5);
	/* Still unloading: a train's time under gradual loading is 40; 8 sixteenths over the platform make it 80 + 80. */
	const struct {
		uint16 length;
		uint16 wait;
	} cases[] = {{32, 40}, {40, 160}, {64, 400}};
	for (const auto &k : cases) {
		v->u.rail.cached_total_length = k.length;
		v->load = 10;
		LoadUnloadVehicle(v, true);
		EXPECT_EQ(v->load_wait, k.wait) << k.length;
	}
}
