/** @file newbsx_vehicle_test.cpp Vehicles through extension groups: load sets, the group chosen, wagon overrides,
 * rotors, callbacks, variables and random triggers. */
#include "hand_groups.h"

#include "core/settings.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_spritegroup.h"
#include "newbsx/newbsx_vehicle.h"
#include "support/scenario.h"
#include "vehicle/aircraft.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace corvane_test;

namespace {

/** A real group whose loaded set i draws from 1000 + 100 i and loading set i from 5000 + 100 i. */
SpriteGroup *Real(uint loaded, uint loading)
{
	return RealGroup(loaded, loading, 1000, 5000, 100);
}

constexpr uint WAGON = 27;
constexpr uint FRONT = 5;

struct VehicleWorld {
	Scenario s;
	Owner company;

	VehicleWorld(uint landscape = 0) : s(Options(landscape))
	{
		company = s.AddCompany();
		InitializeSpriteGroupPool();
		ClearCustomEngineSprites();
		ClearWagonOverrides();
		ClearRotorOverrides();
	}
	~VehicleWorld()
	{
		ClearCustomEngineSprites();
		ClearWagonOverrides();
		ClearRotorOverrides();
		InitializeSpriteGroupPool();
	}
	static ScenarioOptions Options(uint landscape)
	{
		ScenarioOptions o;
		o.landscape = landscape;
		return o;
	}

	Vehicle *Part(uint8 type, uint engine, uint16 capacity = 10, uint16 load = 0)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = type;
		v->owner = company;
		v->engine = (uint16)engine;
		v->capacity = capacity;
		v->load = load;
		v->image_base = 253;
		if (type == VEH_Train) v->u.rail.consist_engine = 0xFFFF;
		return v;
	}
	/** A train of the engines given, the first a front engine. */
	std::vector<Vehicle *> Train(std::vector<uint> engines)
	{
		std::vector<Vehicle *> parts;
		for (uint e : engines) {
			Vehicle *v = Part(VEH_Train, e);
			v->subtype = parts.empty() ? TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE : TRAIN_SUB_WAGON;
			if (!parts.empty()) parts.back()->next = v;
			parts.push_back(v);
		}
		return parts;
	}
};

uint32 Var(const Vehicle *v, uint8 variable, uint8 parameter = 0, bool *available = nullptr)
{
	SpriteGroupResolver r;
	InitVehicleResolver(&r, v != nullptr ? v->engine : WAGON, v, v);
	bool ok = true;
	uint32 value = ReadVehicleVariable(&r, variable, parameter, &ok);
	if (available != nullptr) *available = ok;
	return value;
}

TEST(VehicleExtension, LoadSetsByCargoAndOrder)
{
	struct Case {
		uint loaded, loading;
		uint16 capacity, load;
		bool at_station;
		uint32 sprite; ///< 0: no picture
	};
	const Case cases[] = {
	    {3, 1, 10, 10, false, 1200}, // full: the last set
	    {3, 1, 10, 1, false, 1100},  // 1 of 10 over three sets: 1 * 1 / 10 + 1
	    {3, 1, 10, 0, false, 1000},  // empty: the first
	    {3, 1, 10, 12, false, 1200}, // above the capacity: still the last
	    {5, 1, 10, 5, false, 1200},  // 5 * 3 / 10 + 1
	    {2, 1, 10, 9, false, 1000},  // two sets: the first until full
	    {1, 1, 10, 0, false, 1000},  // one set is the last set
	    {3, 2, 10, 10, true, 5100},  // loading at a station: the loading sets
	    {3, 0, 10, 5, true, 0},      // no loading sets
	    {0, 3, 0, 0, false, 0},      // no loaded sets
	};
	for (const Case &c : cases) {
		VehicleWorld w;
		SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, Real(c.loaded, c.loading));
		Vehicle *v = w.Part(VEH_Ship, WAGON, c.capacity, c.load);
		if (c.at_station) v->current_order.type = OT_LOADING;
		EXPECT_EQ(ResolveVehicleSprite(WAGON, v, 3), c.sprite ? c.sprite + 3 : 0)
		    << c.loaded << " " << c.loading << " " << c.load << "/" << c.capacity;
	}
}

TEST(VehicleExtension, GroupByCargoPurchaseAndClimate)
{
	VehicleWorld w(1);
	SpriteGroup *any = ResultGroup(2000, 4);
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, any);
	/* The list has no vehicle: cargo 30 first, then the default. */
	EXPECT_EQ(ResolveVehicleSprite(WAGON, nullptr, 6), 2000u + 6 % 4);
	SetCustomEngineSprites(WAGON, BSX_CARGO_PURCHASE, ResultGroup(3000, 8));
	EXPECT_EQ(ResolveVehicleSprite(WAGON, nullptr, 6), 3006u);

	Vehicle *v = w.Part(VEH_Ship, WAGON);
	v->cargo_type = 1; // sub-arctic slot 1: global cargo 1
	EXPECT_EQ(ResolveVehicleSprite(WAGON, v, 1), 2001u);
	SetCustomEngineSprites(WAGON, 1, ResultGroup(4000, 8));
	EXPECT_EQ(ResolveVehicleSprite(WAGON, v, 1), 4001u);
	/* The climate's empty slot asks for the default group. */
	v->cargo_type = 8;
	EXPECT_EQ(GetVehicleGlobalCargo(v), BSX_CARGO_DEFAULT);
	EXPECT_EQ(ResolveVehicleSprite(WAGON, v, 1), 2001u);
}

TEST(VehicleExtension, WagonOverrideByFrontEngineAndCargo)
{
	VehicleWorld w;
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, ResultGroup(2000));
	const uint8 fronts[] = {9, FRONT};
	SetWagonOverrideSprites(WAGON, 3, ResultGroup(2500), fronts, 2);
	SetWagonOverrideSprites(WAGON, BSX_CARGO_DEFAULT, ResultGroup(2600), fronts, 1);

	auto t = w.Train({FRONT, WAGON});
	t[1]->cargo_type = 3;
	EXPECT_TRUE(UsesWagonOverride(t[1]));
	EXPECT_EQ(ResolveVehicleSprite(WAGON, t[1], 0), 2500u);
	t[1]->cargo_type = 0; // the override of cargo 3 no longer matches, the one for any cargo names only engine 9
	EXPECT_FALSE(UsesWagonOverride(t[1]));
	EXPECT_EQ(ResolveVehicleSprite(WAGON, t[1], 0), 2000u);
	t[0]->engine = 9;
	EXPECT_EQ(ResolveVehicleSprite(WAGON, t[1], 0), 2600u);
	/* The engine the consist saw counts over the chain's first part. */
	t[1]->u.rail.consist_engine = FRONT;
	EXPECT_EQ(ResolveVehicleSprite(WAGON, t[1], 0), 2000u);
}

TEST(VehicleExtension, CallbacksAnswerOnlyWithCallbackResults)
{
	VehicleWorld w;
	Vehicle *v = w.Part(VEH_Ship, WAGON);
	EXPECT_EQ(RunVehicleCallback(0x15, 0, 0, WAGON, v), 0xFFFF); // no group
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, ResultGroup(2000));
	EXPECT_EQ(RunVehicleCallback(0x15, 0, 0, WAGON, v), 0xFFFF); // a picture is no answer
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, CallbackGroup(0x1234));
	EXPECT_EQ(RunVehicleCallback(0x15, 0, 0, WAGON, v), 0x1234);
	/* The number and parameters reach the graph. */
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, AnswerGroup(0x0C));
	EXPECT_EQ(RunVehicleCallback(0x31, 0, 0, WAGON, v), 0x31);
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, AnswerGroup(0x10));
	EXPECT_EQ(RunVehicleCallback(0x16, 7, 0, WAGON, nullptr), 7);
	/* A parent given by the caller is what scope 1 reads. */
	Vehicle *parent = w.Part(VEH_Ship, WAGON, 77);
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, AnswerGroup(0xBA, 0, 1));
	EXPECT_EQ(RunVehicleCallbackWithParent(0x1D, 0, 0, WAGON, v, parent), 77);

	/* Start and stop: 0xFFFF and 0xFF allow, anything else is the file's reason. */
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, CallbackGroup(0xFF));
	EXPECT_EQ(GetVehicleStartStopRefusal(v), 0);
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, CallbackGroup(0));
	EXPECT_EQ(GetVehicleStartStopRefusal(v), FindBSXStringId(0, 0xD000));
}

TEST(VehicleExtension, ChainVariables)
{
	VehicleWorld w;
	auto t = w.Train({FRONT, WAGON, WAGON, WAGON, WAGON, WAGON});
	const Vehicle *third = t[3]; // the 3rd of the five wagons
	EXPECT_EQ(Var(third, 0x40), 0x050203u);
	EXPECT_EQ(Var(third, 0x41), 0x050202u);
	auto five = w.Train({WAGON, WAGON, WAGON, WAGON, WAGON});
	EXPECT_EQ(Var(five[2], 0x40), 0x040202u);
	EXPECT_EQ(Var(five[2], 0x41), 0x050202u);
	t[4]->engine = 30; // the run around the 3rd wagon ends before it now
	EXPECT_EQ(Var(third, 0x41), 0x030002u);
	EXPECT_EQ(Var(t[1], 0x60, WAGON), 4u); // parts of that engine from here to the end
	EXPECT_EQ(Var(t[1], 0x60, 30), 1u);

	/* 0x42: classes of all, the most carried cargo, the lowest on a tie. */
	t[0]->capacity = 0;
	t[1]->cargo_type = 5;
	t[2]->cargo_type = 5;
	t[3]->cargo_type = 2;
	t[4]->cargo_type = 2;
	t[5]->cargo_type = 0;
	uint32 v42 = Var(t[1], 0x42);
	EXPECT_EQ((v42 >> 8) & 0xFF, 2u);
	EXPECT_EQ(v42 & 0xFF, (uint32)(_global_cargo_classes[5] | _global_cargo_classes[2] | _global_cargo_classes[0]) & 0xFF);
	EXPECT_EQ((Var(t[4], 0x42) >> 8) & 0xFF, 0u);

	Vehicle *ship = w.Part(VEH_Ship, WAGON);
	EXPECT_EQ(Var(ship, 0x40), 1u);
	EXPECT_EQ(Var(ship, 0x60, WAGON), 1u);
	EXPECT_EQ(Var(ship, 0x60, WAGON + 1), 0u);
	EXPECT_EQ(Var(ship, 0x42) >> 24, 0u);
}

TEST(VehicleExtension, RawFieldsByte)
{
	VehicleWorld w;
	Vehicle *v = w.Part(VEH_Road, 116, 300, 0x1234);
	v->x_pos = 0x12345678;
	v->u.road.blocked_ticks = 0xABCD;
	v->rand_bits = 0x5A;
	struct Case {
		uint8 variable;
		uint32 value;
	};
	const Case cases[] = {
	    {0xBC, 0x1234}, {0xBD, 0x12}, {0x9A, 0x12345678}, {0x9B, 0x123456}, {0xBA, 300},
	    {0xE4, 0xABCD}, {0xE5, 0xAB}, {0xFA, 0x5A},       {0xDA, 0xFFFF},   {0x80, VEH_Road},
	};
	for (const Case &c : cases)
		EXPECT_EQ(Var(v, c.variable), c.value) << std::hex << (int)c.variable;
	/* Bytes no field covers, and another kind's fields, are not available. */
	for (uint8 var : {0x82, 0x86, 0xB8, 0xE3, 0xF4, 0xFF}) {
		bool available = true;
		EXPECT_EQ(Var(v, var, 0, &available), 0xFFFFFFFFu);
		EXPECT_FALSE(available) << std::hex << (int)var;
	}
	auto t = w.Train({FRONT, WAGON});
	t[0]->u.rail.cached_total_power = 0x01020304;
	EXPECT_EQ(Var(t[1], 0xFC), t[0]->index);
	EXPECT_EQ(Var(t[0], 0xF6), 0x0102u);
	EXPECT_EQ(Var(t[0], 0x81), 0u);
	EXPECT_EQ(Var(t[1], 0x81), 2u);

	/* In the list: only a few exist. */
	bool available = true;
	EXPECT_EQ(Var(nullptr, 0xDA), 0xFFFFu);
	EXPECT_EQ(Var(nullptr, 0x40, 0, &available), 0xFFFFFFFFu);
	EXPECT_FALSE(available);
}

TEST(VehicleExtension, AircraftStates)
{
	VehicleWorld w;
	Vehicle *a = w.Part(VEH_Aircraft, AIRCRAFT_ENGINES_INDEX);
	a->u.air.target_station = 0xFFFF; // no airport: no position flags
	struct Case {
		uint8 state, order;
		uint16 speed;
		uint32 e2, e6;
	};
	const Case cases[] = {
	    {1, OT_EMPTY, 5, 1, 0x11},     {1, OT_EMPTY, 0, 1, 0},        {2, OT_LOADING, 0, 7, 1},         {3, OT_EMPTY, 0, 6, 8},
	    {10, OT_EMPTY, 0, 0x0B, 0x0D}, {14, OT_EMPTY, 0, 0x12, 0x12}, {15, OT_TO_DEPOT, 0, 0x15, 0x11}, {16, OT_EMPTY, 0, 9, 7},
	    {21, OT_LOADING, 0, 7, 3},     {30, OT_EMPTY, 0, 0, 0},
	};
	for (const Case &c : cases) {
		a->u.air.state = c.state;
		a->current_order.type = c.order;
		a->speed = c.speed;
		EXPECT_EQ(Var(a, 0xE2), c.e2) << (int)c.state;
		EXPECT_EQ(Var(a, 0xE6), c.e6) << (int)c.state;
	}
}

TEST(VehicleExtension, RotorOverride)
{
	VehicleWorld w;
	uint heli = 0;
	for (uint e = AIRCRAFT_ENGINES_INDEX; e < NUM_ENGINES && heli == 0; e++)
		if ((AircraftVehInfo(e)->subtype & AIR_CTOL) == 0) heli = e;
	ASSERT_NE(heli, 0u);
	EXPECT_EQ(GetRotorOverrideSprite(heli, nullptr, true), 0u);
	SetRotorOverrideSprites(heli, ResultGroup(3300, 4));
	Vehicle *a = w.Part(VEH_Aircraft, heli);
	EXPECT_EQ(GetRotorOverrideSprite(heli, a, false), 3300u); // the rotor part missing: the first picture
	Vehicle *shadow = w.Part(VEH_Aircraft, heli);
	Vehicle *rotor = w.Part(VEH_Aircraft, heli);
	a->next = shadow;
	shadow->next = rotor;
	rotor->u.air.state = 6;
	EXPECT_EQ(GetRotorOverrideSprite(heli, a, false), 3302u);
	EXPECT_EQ(GetRotorOverrideSprite(heli, a, true), 3300u);
	EXPECT_EQ(GetRotorOverrideSprite(heli, nullptr, true), 3300u);
}

TEST(VehicleExtension, TriggersReseedAndPropagate)
{
	VehicleWorld w;
	/* Trigger 4 (empty) along the chain: the first part's new bits go to every part, only under the mask. */
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, RandomGroup(4, 4, 2));
	auto t = w.Train({WAGON, WAGON, WAGON});
	for (Vehicle *v : t)
		v->rand_bits = 0xC3;
	for (int round = 0; round < 4; round++) {
		FireVehicleTrigger(t[0], 4);
		for (Vehicle *v : t) {
			EXPECT_EQ(v->rand_bits & ~0x0Cu, 0xC3u & ~0x0Cu);
			EXPECT_EQ(v->rand_bits, t[0]->rand_bits);
			EXPECT_EQ(v->pending_triggers, 0);
		}
	}

	/* A trigger the group does not wait for is kept waiting and rolls nothing; the matching one clears it. */
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, RandomGroup(3, 4, 0, 1));
	for (Vehicle *v : t)
		v->rand_bits = 0;
	DoTriggerVehicle(t[1], 2, 0, true);
	EXPECT_EQ(t[0]->pending_triggers, 0);
	EXPECT_EQ(t[1]->pending_triggers, 2);
	EXPECT_EQ(t[2]->pending_triggers, 2); // the depot trigger passes on to the next part
	EXPECT_EQ(t[1]->rand_bits, 0);
	/* Trigger 1 (new cargo) on a wagon goes to the chain's first part as trigger 8 and on to every part. */
	SetCustomEngineSprites(WAGON, BSX_CARGO_DEFAULT, RandomGroup(8, 2, 7));
	uint changed = 0;
	for (int round = 0; round < 16; round++) {
		FireVehicleTrigger(t[2], 1);
		EXPECT_EQ(t[0]->rand_bits & 0x80, t[1]->rand_bits & 0x80);
		EXPECT_EQ(t[0]->rand_bits & 0x7F, 0);
		if (t[0]->rand_bits & 0x80) changed++;
	}
	EXPECT_GT(changed, 0u);
	EXPECT_LT(changed, 16u);
}

} // namespace
