/** @file aircraft_cmd_test.cpp Aircraft records in a hangar: pictures, capacities, the commands and the daily procedure. */
#include "support/scenario.h"

#include "core/player.h"
#include "core/pool.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "vehicle/aircraft.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "world/station.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

// Checks how aircraft records behave while parked, driven mostly by hand-set fields and not by
// real flights. The fixture first prepares a rich company and one marked hangar tile. Many tests
// then take a linked chain from InHangar, change a few fields, and either send a command through
// the scenario or call the tick or daily procedure directly. They read the result back from the
// chain, the company's money or the vehicle pool. The purchase tests lay an airport as station 0
// beforehand, because a hangar tile alone is not enough to buy from.
constexpr uint PLANE_ENGINE = 215; // 25 passengers, 3 bags of mail
constexpr uint HELI_ENGINE = 230;  // 12 passengers, 2 bags of mail

class AircraftTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetLivePrices();
		company = s.AddCompany();
		s.SetMoney(company, 10000000);
		hangar = s.Tile(5, 5);
		SetTileType(hangar, MP_STATION);
		_m[hangar].m5 = 0x20;
		_patch_settings.max_aircraft = 100;
		SetTileOwner(hangar, company);
	}

	/** An aircraft of the engine stopped in the hangar, with its shadow and (for a helicopter) its rotor. */
	Vehicle *InHangar(uint engine)
	{
		const AircraftVehicleInfo *avi = AircraftVehInfo(engine);
		bool heli = (avi->subtype & AIR_CTOL) == 0;
		// The slots keep a fixed order: aircraft, shadow, rotor. For a plane the third entry stays
		// null and must not be touched.
		Vehicle *parts[3] = {};
		EXPECT_TRUE(ClaimVehicleSlots(parts, heli ? 3 : 2));
		for (uint i = 0; i < (heli ? 3u : 2u); i++) {
			Vehicle *u = parts[i];
			u->type = VEH_Aircraft;
			u->owner = company;
			u->tile = hangar;
			// Positions count 16 units to a tile, so tile 5 with offsets 5 and 3 gives the point
			// (85, 83).
			u->x_pos = 5 * 16 + 5;
			u->y_pos = 5 * 16 + 3;
			u->engine = (uint16)engine;
			if (i > 0) parts[i - 1]->next = u;
		}
		Vehicle *v = parts[0];
		v->subtype = heli ? AIRCRAFT_HELI : AIRCRAFT_PLANE;
		v->vehstatus = VS_INVISIBLE | VS_STOPPED | VS_OWNER_COLOURS;
		v->image_base = avi->image_index;
		v->capacity = avi->passenger_capacity;
		v->top_speed = avi->max_speed;
		// SellingFreesTheWholeChain expects exactly this amount back, so the two must change
		// together.
		v->value = 5000;
		v->u.air.state = HANGAR;
		parts[1]->subtype = AIRCRAFT_SHADOW;
		parts[1]->vehstatus = VS_SHADOW_IMAGE | VS_NOT_CLICKABLE | VS_INVISIBLE;
		// The shadow holds the mail load, which is why it has a cargo type and a capacity of its
		// own.
		parts[1]->cargo_type = 2;
		parts[1]->capacity = avi->mail_capacity;
		if (heli) {
			parts[2]->subtype = AIRCRAFT_ROTOR;
			parts[2]->vehstatus = VS_INVISIBLE | VS_NOT_CLICKABLE;
			parts[2]->image = 3901;
		}
		return v;
	}

	Scenario s;
	Owner company{};
	TileIndex hangar{};
};

TEST_F(AircraftTest, DefaultCapacityByCargo)
{
	struct Case {
		uint cargo, capacity;
	};
	/* 25 passengers and 3 mail: mail takes both, goods half of both, anything else a quarter. */
	for (const Case &c : {Case{0, 25}, Case{2, 28}, Case{5, 14}, Case{3, 7}, Case{11, 7}}) {
		// The two capacities add up to 28 before any division, so goods get 28 / 2 = 14 and the
		// other cargoes 28 / 4 = 7.
		EXPECT_EQ(AircraftDefaultCargoCapacity(c.cargo, PLANE_ENGINE), c.capacity) << "cargo " << c.cargo;
	}
}

TEST_F(AircraftTest, PicturesAndCruiseHeights)
{
	Vehicle *v = InHangar(PLANE_ENGINE);
	v->image_base = 6; // the sixth picture number starts at the first aircraft image
	// The facing is added to the first image of the set, so the eight facings use 3741 to 3748.
	for (uint8 f = 0; f < 8; f++)
		EXPECT_EQ(AircraftImageForFacing(v, f), 3741 + f);
	v->image_base = 0;
	EXPECT_EQ(AircraftImageForFacing(v, 3), 3765 + 3);
	/* An extension picture number without extension graphics shows the engine's own picture. */
	v->image_base = 254;
	EXPECT_EQ(AircraftImageForFacing(v, 2), 3765 + 2);

	// Height does not rise steadily with speed: 18 and 104 both give 180, while 37 and 74 each
	// have a lower level of their own.
	for (auto [speed, height] : {std::pair{37u, 162u}, {74u, 171u}, {18u, 180u}, {104u, 180u}}) {
		v->top_speed = (uint16)speed;
		EXPECT_EQ(AircraftCruiseHeight(v), height) << "speed " << speed;
	}
}

TEST_F(AircraftTest, RefitToMailTakesTheShadowsCapacity)
{
	Vehicle *v = InHangar(PLANE_ENGINE);
	ASSERT_TRUE(IsEngineRefittableTo(PLANE_ENGINE, 2));
	EXPECT_FALSE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 2)));
	EXPECT_EQ(v->cargo_type, 2);
	// All 25 + 3 units move to the aircraft itself, so the shadow has to drop to 0 or the mail
	// room would count twice.
	EXPECT_EQ(v->capacity, 28);
	EXPECT_EQ(v->next->capacity, 0);

	/* Back to passengers with some mail on board: the shadow carries mail again, the loads go. */
	v->load = 20;
	// The 20 units on board would fit into 25 places, but they are mail and the cargo changes, so
	// they are dropped.
	EXPECT_FALSE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 0)));
	EXPECT_EQ(v->capacity, 25);
	EXPECT_EQ(v->next->capacity, 3);
	EXPECT_EQ(v->load, 0);

	/* The same cargo keeps the loads, cut to the capacities. */
	v->capacity = 40;
	// The load lies between the enlarged capacity of 40 and the 25 that the refit restores, so it
	// must be cut to 25. The shadow's 3 still fit.
	v->load = 30;
	v->next->load = 3;
	EXPECT_FALSE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 0)));
	EXPECT_EQ(v->load, 25);
	EXPECT_EQ(v->next->load, 3);
}

TEST_F(AircraftTest, RefitRefusals)
{
	Vehicle *v = InHangar(PLANE_ENGINE);
	/* Slot 12 is past the cargo tables; 255 too. */
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 12)));
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 255)));
	EXPECT_FALSE(IsEngineRefittableTo(PLANE_ENGINE, 5));
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 5)));
	/* Not while running, and not for the shadow. */
	v->vehstatus &= ~VS_STOPPED;
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->index, 2)));
	// Stopped again, so that the next refusal comes from the index given and not from a running
	// aircraft.
	v->vehstatus |= VS_STOPPED;
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, v->next->index, 2)));
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_CHANGE_AIRCRAFT_CARGO, 60000, 2)));
	// None of the refused commands may have altered the aircraft.
	EXPECT_EQ(v->capacity, 25);
}

TEST_F(AircraftTest, StopAndStartRefusedBetweenTakeOffAndLanding)
{
	Vehicle *v = InHangar(PLANE_ENGINE);
	for (uint8 state = HANGAR; state <= PAD_4; state++) {
		v->u.air.state = state;
		// The refused states form one unbroken range of the enumeration, both ends included, so
		// this test depends on the order of the state values.
		bool refused = state >= TAKEOFF_RUN && state <= HELI_LANDED;
		// Read anew in each round, because every accepted command flips the stopped flag and
		// leaves it flipped for the next state.
		uint8 before = v->vehstatus;
		EXPECT_EQ(CommandFailed(s.Exec(hangar, CMD_HALT_RESUME_AIRCRAFT, v->index)), refused) << "state " << int(state);
		EXPECT_EQ(v->vehstatus, refused ? before : (uint8)(before ^ VS_STOPPED)) << "state " << int(state);
	}
}

TEST_F(AircraftTest, SellingFreesTheWholeChain)
{
	Vehicle *v = InHangar(HELI_ENGINE);
	// The indices are saved before the sale, since the chain's links cannot be followed once its
	// slots are freed.
	uint16 ids[3] = {v->index, v->next->index, v->next->next->index};
	v->vehstatus &= ~VS_STOPPED;
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_SELL_OFF_AIRCRAFT, v->index)));
	v->vehstatus |= VS_STOPPED;
	int64 money = GetPlayer(company)->money64;
	EXPECT_FALSE(CommandFailed(s.Exec(hangar, CMD_SELL_OFF_AIRCRAFT, v->index)));
	EXPECT_EQ(GetPlayer(company)->money64, money + 5000);
	for (uint16 id : ids)
		EXPECT_FALSE(IsValidVehicleIndex(id));
}

TEST_F(AircraftTest, ArrivalInTheHangarStopsTheRotor)
{
	Vehicle *v = InHangar(HELI_ENGINE);
	Vehicle *rotor = v->next->next;
	v->vehstatus &= ~VS_INVISIBLE;
	v->next->vehstatus &= ~VS_INVISIBLE;
	rotor->vehstatus &= ~VS_INVISIBLE;
	// Speed and phase start away from zero, so the zeros checked below can only come from the
	// call.
	rotor->speed = 80;
	rotor->u.air.state = 2;
	HideAircraftInHangar(v);
	EXPECT_TRUE(v->next->vehstatus & VS_INVISIBLE);
	EXPECT_TRUE(rotor->vehstatus & VS_INVISIBLE);
	EXPECT_EQ(rotor->speed, 0);
	EXPECT_EQ(rotor->u.air.state, 0);
}

TEST_F(AircraftTest, DailyCostsAndYearEndProfits)
{
	Vehicle *v = InHangar(PLANE_ENGINE);
	v->vehstatus &= ~VS_STOPPED;
	v->reliability = 0xFFFF;
	int64 money = GetPlayer(company)->money64;
	OnNewDay_Aircraft(v);
	// One day's share of the yearly cost, multiplied before dividing to keep precision. The shift
	// drops the lowest 8 bits before the sign is turned: 1000 would give -(1000 >> 8) = -3,
	// whereas shifting -1000 would give -4.
	int32 expected = AircraftVehInfo(PLANE_ENGINE)->running_cost * _live_prices[45] / 364;
	EXPECT_EQ(v->year_profit, -(expected >> 8));
	EXPECT_LT(GetPlayer(company)->money64, money);

	/* A stopped aircraft costs nothing; the shadow never runs the procedure. */
	v->vehstatus |= VS_STOPPED;
	int32 profit = v->year_profit;
	OnNewDay_Aircraft(v);
	OnNewDay_Aircraft(v->next);
	EXPECT_EQ(v->year_profit, profit);
	EXPECT_EQ(v->next->day_count, 0);

	// A marker value: the year-end roll must pass over the shadow and leave its 77 alone.
	v->next->year_profit = 77;
	RollOverAircraftProfits();
	EXPECT_EQ(v->prior_year_profit, profit);
	EXPECT_EQ(v->year_profit, 0);
	EXPECT_EQ(v->next->year_profit, 77);
}

/** An airport of the type at (10, 10) as station 0, with its hangar tiles marked. */
Station *MakeAirport(Scenario &s, Owner owner, uint8 type)
{
	// The pool has to reach index 0 before the station is fetched from it.
	EXPECT_TRUE(GrowPoolToIndex(&_Station_pool, 0));
	Station *st = GetStation(0);
	st->base_tile = st->airfield_tile = s.Tile(10, 10);
	st->index = 0;
	st->owner = owner;
	st->parts = STATION_PART_AIRPORT;
	st->airfield_type = type;
	const AirportFTAClass *apc = GetAirport(type);
	for (uint i = 0; i < apc->hangar_count; i++) {
		// Hangar offsets count from the airport's north tile. Type 1 therefore has its hangar at
		// (15, 10) and type 6 at (11, 10), the tiles the purchase tests use.
		TileIndex t = s.Tile(10 + apc->hangar_offsets[i].x, 10 + apc->hangar_offsets[i].y);
		SetTileType(t, MP_STATION);
		_m[t].m5 = 0x20;
		_m[t].m2 = 0;
		SetTileOwner(t, owner);
	}
	return st;
}

TEST_F(AircraftTest, BuyingInAHangarOfTheAirport)
{
	/* A road vehicle's engine is no aircraft; a plain tile is no hangar; a hangar tile of no airport fails plainly. */
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_BUILD_AIRCRAFT, 116)));
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(2, 2), CMD_BUILD_AIRCRAFT, PLANE_ENGINE)));
	MakeAirport(s, company, 1);
	// The tile now names station 0, yet (5, 5) is not among that airport's hangar positions.
	_m[hangar].m2 = 0;
	EXPECT_TRUE(CommandFailed(s.Exec(hangar, CMD_BUILD_AIRCRAFT, PLANE_ENGINE)));

	GetEngine(PLANE_ENGINE)->company_avail = 0xFF;
	GetEngine(HELI_ENGINE)->company_avail = 0xFF;
	TileIndex t = s.Tile(15, 10);
	CommandResult cost = s.Exec(t, CMD_BUILD_AIRCRAFT, PLANE_ENGINE);
	ASSERT_FALSE(CommandFailed(cost));
	Vehicle *v = GetVehicle(_new_vehicle_index);
	EXPECT_EQ(v->subtype, AIRCRAFT_PLANE);
	EXPECT_EQ(v->u.air.state, HANGAR);
	EXPECT_EQ(v->u.air.pos, 0);
	EXPECT_EQ(v->u.air.target_station, 0);
	EXPECT_EQ(v->vehstatus, VS_INVISIBLE | VS_STOPPED | VS_OWNER_COLOURS);
	EXPECT_EQ(v->x_pos, 15 * 16 + 5);
	EXPECT_EQ(v->capacity, 25);
	ASSERT_NE(v->next, nullptr);
	EXPECT_EQ(v->next->subtype, AIRCRAFT_SHADOW);
	EXPECT_EQ(v->next->capacity, 3);
	EXPECT_EQ(v->next->next, nullptr);
	EXPECT_TRUE(IsAircraftInHangarStopped(v));

	// The comma runs the purchase first and reads the new index after it. If the purchase failed,
	// the index would still name the plane, which the next check catches.
	Vehicle *h = GetVehicle((s.Exec(t, CMD_BUILD_AIRCRAFT, HELI_ENGINE), _new_vehicle_index));
	ASSERT_NE(h, v);
	ASSERT_NE(h->next, nullptr);
	ASSERT_NE(h->next->next, nullptr);
	EXPECT_EQ(h->next->next->subtype, AIRCRAFT_ROTOR);
	EXPECT_EQ(h->next->next->image, 3901);
}

TEST_F(AircraftTest, NoPlanesAtAHeliport)
{
	MakeAirport(s, company, 6);
	GetEngine(PLANE_ENGINE)->company_avail = 0xFF;
	GetEngine(HELI_ENGINE)->company_avail = 0xFF;
	TileIndex t = s.Tile(11, 10);
	// The engine is available to the company, so the refusal comes from the airport type. The
	// helicopter is accepted on the same tile.
	EXPECT_TRUE(CommandFailed(s.Exec(t, CMD_BUILD_AIRCRAFT, PLANE_ENGINE)));
	EXPECT_FALSE(CommandFailed(s.Exec(t, CMD_BUILD_AIRCRAFT, HELI_ENGINE)));
}

TEST_F(AircraftTest, RotorSettlesInFlightAndStopsWhenParked)
{
	Vehicle *v = InHangar(HELI_ENGINE);
	Vehicle *rotor = v->next->next;
	rotor->vehstatus &= ~VS_INVISIBLE;
	v->vehstatus &= ~VS_STOPPED;
	/* Running: a standing rotor starts fast and slows to its flying speed, turning through phases 1-3. */
	bool phases[4] = {};
	for (int i = 0; i < 100; i++) {
		AircraftTick(v);
		// The phase doubles as the array index, so it must stay within 0 to 3.
		phases[rotor->u.air.state] = true;
		EXPECT_EQ(rotor->image, 3901 + rotor->u.air.state);
	}
	EXPECT_EQ(rotor->speed, 79);
	EXPECT_TRUE(phases[1] && phases[2] && phases[3]);

	/* Stopped: the rotor winds up and stops once it reaches 128 in its third phase. */
	v->vehstatus |= VS_STOPPED;
	// The limit of 200 ticks ends the loop even if the rotor never stops.
	for (int i = 0; i < 200 && rotor->speed != 0; i++)
		AircraftTick(v);
	EXPECT_EQ(rotor->speed, 0);
	// One more tick after the speed reaches 0, by which the rotor must show its still picture.
	AircraftTick(v);
	EXPECT_EQ(rotor->u.air.state, 0);
	EXPECT_EQ(rotor->image, 3901);
}

TEST_F(AircraftTest, BreakdownLightsTheFlagUntilTheAircraftIsSlow)
{
	Vehicle *v = InHangar(PLANE_ENGINE);
	v->vehstatus &= ~(VS_STOPPED | VS_INVISIBLE);
	v->breakdown_state = 2;
	v->speed = 40;
	AircraftTick(v);
	EXPECT_TRUE(v->vehstatus & VS_AIR_BREAKDOWN);
	EXPECT_EQ(v->breakdown_state, 1);
	EXPECT_EQ(v->breakdowns_since_service, 1);
	// Slowed by hand from 40 to 9, so the second tick ends the breakdown. The counter stays at 1
	// because a breakdown is counted when it starts, not when it ends.
	v->speed = 9;
	AircraftTick(v);
	EXPECT_FALSE(v->vehstatus & VS_AIR_BREAKDOWN);
	EXPECT_EQ(v->breakdown_state, 0);
	EXPECT_EQ(v->breakdowns_since_service, 1);
}

} // namespace
