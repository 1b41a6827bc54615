/** @file aircraft_move_test.cpp Aircraft flying between airports: taxiing, loading, take-off, circling, landing, blocks, crashes. */
#include "support/scenario.h"

#include "core/date.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/pool.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "vehicle/aircraft.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace corvane_test;

namespace {

constexpr uint PLANE_ENGINE = 215; // slow propeller plane
constexpr uint FAST_ENGINE = 237;  // a fast jet
constexpr uint HELI_ENGINE = 230;
/** A terminal's block, which a wreck on the runway leaves alone. */
constexpr uint32 WRECK_TEST_EXTRA = 1u << 3;

/** The station graphics of the airport tiles, row by row, of the types the tests build. */
const std::map<uint, std::vector<uint8>> _layouts = {
    {0, {54, 53, 52, 65, 58, 57, 56, 55, 64, 63, 63, 62}},
    {1, {31, 9,  33, 9,  9,  32, 27, 36, 29, 34, 8,  10, 30, 11, 35, 13, 20, 21,
         51, 12, 14, 17, 19, 28, 38, 13, 15, 16, 18, 39, 26, 22, 23, 24, 25, 26}},
    {2, {66}},
    {6, {124, 32, 122, 123}},
};

class AircraftMoveTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetLivePrices();
		company = s.AddCompany();
		s.SetMoney(company, 1000000000);
		_patch_settings.max_aircraft = 100;
		_patch_settings.servint_aircraft = 0;
		_patch_settings.serviceathelipad = false;
		_opt.diff.vehicle_breakdowns = 0;
		_cheat_safe_jets = false;
		SetUpEnginesAtGameStart();
		for (uint e = 0; e < NUM_ENGINES; e++)
			GetEngine(e)->company_avail = 0xFF;
	}

	/** An airport of the type with its north tile at (x, y) as station index, its tiles laid as built. */
	Station *Airport(uint index, uint x, uint y, uint8 type, Owner owner = 0xFF)
	{
		if (owner == 0xFF) owner = company;
		EXPECT_TRUE(GrowPoolToIndex(&_Station_pool, index));
		Station *st = GetStation(index);
		st->base_tile = st->airfield_tile = s.Tile(x, y);
		st->owner = owner;
		st->parts = STATION_PART_AIRPORT;
		st->airfield_type = type;
		st->airfield_blocks = 0;
		for (GoodsEntry &ge : st->goods) {
			ge.rating = 175;
			ge.cargo_word = 0;
		}
		const AirportFTAClass *apc = GetAirport(type);
		const std::vector<uint8> &gfx = _layouts.at(type);
		for (uint dy = 0; dy < apc->tiles_y; dy++) {
			for (uint dx = 0; dx < apc->tiles_x; dx++) {
				TileIndex t = s.Tile(x + dx, y + dy);
				SetTileType(t, MP_STATION);
				SetTileOwner(t, owner);
				_m[t].m2 = (uint16)index;
				_m[t].m5 = gfx[dy * apc->tiles_x + dx];
			}
		}
		return st;
	}

	TileIndex Hangar(const Station *st, uint i = 0)
	{
		const AirportFTAClass *apc = GetAirport(st->airfield_type);
		return st->airfield_tile + TileDiffXY(apc->hangar_offsets[i].x, apc->hangar_offsets[i].y);
	}

	Vehicle *Buy(TileIndex hangar, uint engine)
	{
		if (CommandFailed(s.Exec(hangar, CMD_BUILD_AIRCRAFT, engine))) return nullptr;
		return GetVehicle(_new_vehicle_index);
	}

	void Orders(Vehicle *v, std::initializer_list<uint16> stations)
	{
		uint pos = 0;
		for (uint16 st : stations) {
			ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_INSERT_ORDER, v->index | pos << 16, OT_TO_STATION | (uint32)st << 16)));
			pos++;
		}
	}

	void Start(Vehicle *v) { ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HALT_RESUME_AIRCRAFT, v->index))); }

	/** Puts the aircraft on position pos of its airport in the state, exactly on the position's point. */
	void PutAt(Vehicle *v, const Station *st, uint pos, uint8 state, uint z)
	{
		const AirportMovingData *md = GetAirportMovingData(st->airfield_type, pos);
		v->u.air.target_station = st->index;
		v->u.air.pos = v->u.air.last_pos = (uint8)pos;
		v->u.air.state = state;
		v->vehstatus &= ~(VS_STOPPED | VS_INVISIBLE);
		if (v->next != nullptr) v->next->vehstatus &= ~VS_INVISIBLE;
		v->tile = 0;
		PlaceAircraft(v, (int32)TileX(st->airfield_tile) * 16 + md->off_x, (int32)TileY(st->airfield_tile) * 16 + md->off_y, z);
	}

	/** The first position of the airport whose head handles the state. */
	static uint PositionOf(uint type, uint8 state)
	{
		const AirportFTAClass *apc = GetAirport(type);
		for (uint p = 0; p < apc->nofelements; p++) {
			if (apc->layout[p].heading == state) return p;
		}
		ADD_FAILURE() << "no position for state " << (uint)state;
		return 0;
	}

	Scenario s;
	Owner company{};
};

bool IsTerminalState(uint8 state)
{
	return (state >= TERMINAL_1 && state <= PAD_2) || (state >= TERMINAL_7 && state <= PAD_4);
}

TEST_F(AircraftMoveTest, PlaneTaxisLoadsTakesOffCirclesLandsAndLoadsAtTheOtherAirport)
{
	Station *a = Airport(0, 4, 4, 1);
	Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0, 1});
	Start(v);

	bool loaded_home = false, climbed = false, circled = false, landed = false;
	uint max_z = 0;
	for (uint tick = 0; tick < 40000 && !(v->last_station == 1 && v->current_order.type == OT_LOADING); tick++) {
		s.RunTicks(1);
		ASSERT_EQ(v->type, VEH_Aircraft) << "the plane is gone at tick " << tick;
		ASSERT_FALSE(v->vehstatus & VS_CRASHED);
		const uint8 state = v->u.air.state;
		if (v->current_order.type == OT_LOADING && v->u.air.target_station == 0) {
			/* Loading on the ground, at a terminal of its own airport. */
			EXPECT_TRUE(IsTerminalState(state)) << (uint)state;
			EXPECT_TRUE(IsTileType(v->tile, MP_STATION) && GetStationIndex(v->tile) == 0);
			EXPECT_EQ(v->last_station, 0);
			loaded_home = true;
		}
		if (v->u.air.target_station == 1 && state == AIRBORNE) {
			max_z = std::max<uint>(max_z, v->z_level);
			if (v->z_level >= 150) climbed = true;
			if (v->u.air.pos != GetAirport(1)->entry_point) circled = true;
		}
		if (state == TOUCHDOWN && v->u.air.target_station == 1) landed = true;
	}
	EXPECT_TRUE(loaded_home);
	EXPECT_TRUE(climbed) << "highest " << max_z;
	EXPECT_LE(max_z, AircraftCruiseHeight(v));
	EXPECT_TRUE(circled);
	EXPECT_TRUE(landed);
	ASSERT_EQ(v->last_station, 1);
	EXPECT_EQ(v->current_order.type, OT_LOADING);
	EXPECT_TRUE(IsTerminalState(v->u.air.state));
	EXPECT_TRUE(IsTileType(v->tile, MP_STATION) && GetStationIndex(v->tile) == 1);
	/* The shadow follows on the ground and the plane is back on the ground itself. */
	EXPECT_EQ(v->next->x_pos, v->x_pos);
	EXPECT_LT(v->z_level, 20);
	/* It holds its terminal at the new airport and nothing at the old one. */
	EXPECT_NE(GetStation(1)->airfield_blocks, 0u);
	EXPECT_EQ(GetStation(0)->airfield_blocks, 0u);
}

/**
 * Every pair of aircraft of an airport: their positions never share a block bit. With @p held, also: what an aircraft
 * stands on is held in the block word (true of the smaller machines; the big ones let some stretches be entered by
 * rows that reserve nothing of their own).
 */
void ExpectNoSharedBlocks(uint tick, bool held = true)
{
	std::vector<const Vehicle *> air;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (IsAircraftProper(v)) air.push_back(v);
	}
	for (size_t i = 0; i < air.size(); i++) {
		for (size_t j = i + 1; j < air.size(); j++) {
			const Vehicle *p = air[i], *q = air[j];
			if (p->u.air.target_station != q->u.air.target_station) continue;
			const Station *st = GetStation(p->u.air.target_station);
			const AirportFTAClass *apc = GetAirport(st->airfield_type);
			uint32 shared = apc->layout[p->u.air.pos].block_mask & apc->layout[q->u.air.pos].block_mask & ~BLOCK_NONE;
			ASSERT_EQ(shared, 0u) << "tick " << tick << ": positions " << (uint)p->u.air.pos << " and " << (uint)q->u.air.pos;
			if (!held) continue;
			uint32 mask = apc->layout[p->u.air.pos].block_mask & ~BLOCK_NONE;
			ASSERT_EQ(st->airfield_blocks & mask, mask) << "tick " << tick;
		}
	}
}

TEST_F(AircraftMoveTest, TwoPlanesNeverHoldTheSameBlockAndTheSecondWaitsStill)
{
	Station *a = Airport(0, 4, 4, 1);
	Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	Vehicle *w = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	ASSERT_NE(w, nullptr);
	Orders(v, {0, 1});
	Orders(w, {0, 1});
	Start(v);
	Start(w);

	bool waited = false;
	uint arrivals = 0;
	std::map<const Vehicle *, uint> still;
	for (uint tick = 0; tick < 40000 && arrivals < 2; tick++) {
		s.RunTicks(1);
		ExpectNoSharedBlocks(tick);
		if (HasFailure()) return;
		/* Standing still on the ground outside the hangar for a while, neither loading nor idle: waiting for the other. */
		for (const Vehicle *u : {v, w}) {
			bool standing = u->speed == 0 && !(u->vehstatus & VS_INVISIBLE) && u->z_level < 20 && u->current_order.type != OT_LOADING &&
			                u->current_order.type != OT_EMPTY;
			still[u] = standing ? still[u] + 1 : 0;
			if (still[u] >= 20) waited = true;
		}
		arrivals = (v->last_station == 1) + (w->last_station == 1);
	}
	EXPECT_EQ(arrivals, 2u);
	EXPECT_TRUE(waited);
}

TEST_F(AircraftMoveTest, HelicoptersLandOnHeliportsAndPlanesCircleOverThem)
{
	Station *depot = Airport(0, 4, 4, 6);
	Airport(1, 30, 12, 2);
	/* A plane cannot be bought in a heliport's hangar. */
	EXPECT_EQ(Buy(Hangar(depot), PLANE_ENGINE), nullptr);
	Vehicle *h = Buy(Hangar(depot), HELI_ENGINE);
	ASSERT_NE(h, nullptr);
	Orders(h, {1, 0});
	Start(h);

	bool climbed = false, landed_on_heliport = false, back = false;
	for (uint tick = 0; tick < 40000 && !back; tick++) {
		s.RunTicks(1);
		ASSERT_FALSE(h->vehstatus & VS_CRASHED);
		if (h->z_level >= 184) climbed = true;
		if (h->current_order.type == OT_LOADING && h->last_station == 1) {
			/* On the heliport's pad, which stands above the ground. */
			EXPECT_EQ(h->u.air.state, PAD_1);
			EXPECT_EQ(h->z_level, TileHeight(GetStation(1)->airfield_tile) * 8 + 1 + 60);
			landed_on_heliport = true;
		}
		if (landed_on_heliport && h->current_order.type == OT_LOADING && h->last_station == 0) back = true;
	}
	EXPECT_TRUE(climbed);
	EXPECT_TRUE(landed_on_heliport);
	EXPECT_TRUE(back);
	EXPECT_EQ(h->u.air.state, PAD_1);

	/* A plane sent over the heliport keeps circling. */
	Station *field = Airport(2, 40, 40, 1);
	Vehicle *p = Buy(Hangar(field), PLANE_ENGINE);
	ASSERT_NE(p, nullptr);
	Orders(p, {1});
	PutAt(p, GetStation(1), GetAirport(2)->entry_point, AIRBORNE, 180);
	p->current_order = *p->orders;
	p->current_order.next = nullptr;
	for (uint tick = 0; tick < 3000; tick++) {
		s.RunTicks(1);
		ASSERT_TRUE(p->u.air.state == AIRBORNE) << "tick " << tick << " state " << (uint)p->u.air.state;
	}
}

TEST_F(AircraftMoveTest, ACrashTakesTheCargoAndTheWreckFreesTheRunwayWhenCleared)
{
	Station *st = Airport(0, 4, 4, 1);
	Vehicle *v = Buy(Hangar(st), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0});
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	v->load = 20;
	v->next->load = 2;
	st->goods[0].cargo_word = 0x8000 | 300;
	st->goods[2].cargo_word = 45;

	/* On the landing approach, at the point where it touches down. */
	uint approach = PositionOf(1, APPROACH);
	PutAt(v, st, approach, APPROACH, 20);
	st->airfield_blocks = GetAirport(1)->layout[approach].block_mask | WRECK_TEST_EXTRA;

	/* A seed whose first draw crashes the landing. */
	uint32 seed = 0;
	for (;; seed++) {
		SeedGameRandom(seed);
		if ((NextGameRandom() & 0xFFFF) <= 43) break;
	}
	SeedGameRandom(seed);
	AircraftTick(v);
	ASSERT_TRUE(v->vehstatus & VS_CRASHED);
	EXPECT_EQ(v->load, 0);
	EXPECT_EQ(v->next->load, 0);
	for (const GoodsEntry &ge : st->goods)
		EXPECT_EQ(ge.rating, 1);
	EXPECT_EQ(st->goods[0].cargo_word, 0x8000);
	EXPECT_EQ(st->goods[2].cargo_word, 0);

	/* The wreck burns for about 1667 ticks, then goes with its runway blocks; other blocks stay. */
	st->airfield_blocks |= 1u << 8 | 1u << 29;
	const uint16 index = v->index;
	uint ticks = 0;
	while (GetVehicle(index)->type == VEH_Aircraft && ticks < 2000) {
		AircraftTick(v);
		ticks++;
	}
	EXPECT_NEAR(ticks, 1667u, 1u);
	EXPECT_EQ(GetVehicle(index)->type, 0);
	EXPECT_EQ(st->airfield_blocks & (1u << 8 | 1u << 29), 0u);
	EXPECT_EQ(st->airfield_blocks & WRECK_TEST_EXTRA, WRECK_TEST_EXTRA);
}

TEST_F(AircraftMoveTest, AnAircraftWhoseOrdersAllBecameVoidCrashes)
{
	Station *a = Airport(0, 4, 4, 1);
	Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0, 1});
	PutAt(v, GetStation(1), GetAirport(1)->entry_point, AIRBORNE, 180);
	AircraftTick(v);
	EXPECT_FALSE(v->vehstatus & VS_CRASHED);
	/* One void order among good ones is skipped; only a list of nothing but void orders crashes. */
	PurgeDestinationFromOrders(OT_TO_STATION, 0);
	AircraftTick(v);
	AircraftTick(v);
	EXPECT_FALSE(v->vehstatus & VS_CRASHED);
	PurgeDestinationFromOrders(OT_TO_STATION, 1);
	AircraftTick(v);
	AircraftTick(v);
	EXPECT_TRUE(v->vehstatus & VS_CRASHED);
}

TEST_F(AircraftMoveTest, ADemolishedAirportSendsTheLandingAircraftBackUpAndANewOneTakesItIn)
{
	Station *a = Airport(0, 4, 4, 1);
	Station *b = Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {1});
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	_cheat_safe_jets = true;

	/* Descending towards the runway when the airport goes (the tiles are left to the station code). */
	const AirportFTAClass *apc = GetAirport(1);
	uint descend = 0;
	for (uint p = 0; p < apc->nofelements; p++) {
		if (GetAirportMovingData(1, p)->move_flags & APM_DESCEND) {
			descend = p;
			break;
		}
	}
	ASSERT_NE(descend, 0u);
	PutAt(v, b, descend, APPROACH, 100);
	v->x_pos -= 40; // still on the way in
	PlaceAircraft(v, v->x_pos, v->y_pos, v->z_level);
	b->parts &= ~STATION_PART_AIRPORT;
	b->airfield_tile = 0;
	b->airfield_blocks = 0x12345;

	for (uint i = 0; i < 200 && v->u.air.state != AIRBORNE; i++)
		AircraftTick(v);
	EXPECT_EQ(v->u.air.state, AIRBORNE);
	EXPECT_EQ(v->u.air.pos, apc->entry_point);
	EXPECT_EQ(v->z_level, AircraftCruiseHeight(v));
	/* Circling over where the airport was, touching nobody's blocks. */
	for (uint i = 0; i < 2000; i++) {
		AircraftTick(v);
		ASSERT_EQ(v->u.air.state, AIRBORNE);
	}
	EXPECT_EQ(b->airfield_blocks, 0x12345u);

	/* A new airport at the station: the aircraft joins it from its entry point, one step on at cruise height. */
	b->parts |= STATION_PART_AIRPORT;
	b->airfield_tile = b->base_tile;
	b->airfield_type = 0;
	b->airfield_blocks = 0;
	v->u.air.pos = 30; // beyond type 0's positions
	UpdateAirplanesOnNewStation(b);
	EXPECT_EQ(v->u.air.state, AIRBORNE);
	EXPECT_EQ(v->u.air.pos, GetAirport(0)->entry_point);
	EXPECT_EQ(v->u.air.last_pos, GetAirport(0)->entry_point);
	EXPECT_EQ(v->z_level, AircraftCruiseHeight(v));
	EXPECT_EQ(v->tile, 0u);

	/* One still climbing away from another airport goes on from the new machine's end of take-off. */
	v->u.air.state = ENDTAKEOFF;
	UpdateAirplanesOnNewStation(b);
	EXPECT_EQ(v->u.air.pos, PositionOf(0, ENDTAKEOFF));
	EXPECT_EQ(v->u.air.state, ENDTAKEOFF);

	/* And it lands there. */
	v->u.air.state = AIRBORNE;
	v->u.air.pos = v->u.air.last_pos = GetAirport(0)->entry_point;
	for (uint i = 0; i < 20000 && v->u.air.state != TOUCHDOWN; i++)
		AircraftTick(v);
	EXPECT_EQ(v->u.air.state, TOUCHDOWN);
}

TEST_F(AircraftMoveTest, AFreedOrReusedTargetStationIsNeverReadAsAnAirport)
{
	Station *a = Airport(0, 4, 4, 1);
	Station *b = Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0, 1});
	v->order_position = 1;
	v->current_order = *v->orders->next;
	v->current_order.next = nullptr;
	PutAt(v, b, PositionOf(1, APPROACH), APPROACH, 60);

	/* Freed: the aircraft goes back into the air and keeps away from the slot. */
	b->base_tile = 0;
	b->airfield_blocks = 0;
	AircraftTick(v);
	EXPECT_EQ(v->u.air.state, AIRBORNE);
	EXPECT_EQ(b->airfield_blocks, 0u);

	/* Reused by a heliport, whose machine is far smaller than the position the aircraft had. */
	Airport(1, 40, 30, 2);
	v->u.air.pos = v->u.air.last_pos = 20;
	for (uint i = 0; i < 50; i++)
		AircraftTick(v);
	EXPECT_LT(v->u.air.pos, GetAirport(2)->nofelements);
	EXPECT_EQ(v->u.air.state, AIRBORNE);
}

TEST_F(AircraftMoveTest, SendingToAHangar)
{
	Station *small = Airport(0, 4, 4, 0);
	Station *big = Airport(1, 40, 30, 1);
	Airport(2, 20, 20, 2); // no hangar
	Vehicle *v = Buy(Hangar(small), FAST_ENGINE);
	ASSERT_NE(v, nullptr);
	/* In the hangar already: refused. */
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 0)));

	/* Flying to the heliport near the small airport: the nearest airport with hangars is the small one, but a fast
	 * jet keeps away from it unless the cheat says jets never crash. */
	Orders(v, {2});
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	PutAt(v, GetStation(2), GetAirport(2)->entry_point, AIRBORNE, 180);
	PlaceAircraft(v, 8 * 16, 8 * 16, 180);
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 0)));
	EXPECT_EQ(v->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP | OFLAG_STOP_IN_DEPOT);
	EXPECT_EQ(v->current_order.destination, 1);
	EXPECT_EQ(v->u.air.target_station, 1);
	EXPECT_EQ(v->u.air.pos, GetAirport(1)->entry_point);

	/* A trip under way: a service request toggles stopping off, a stop request on again; a request of the other kind
	 * cancels the trip, or fails when it was only to send. */
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 1)));
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP);
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 0)));
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP | OFLAG_STOP_IN_DEPOT);
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 4)));
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 0)));
	EXPECT_EQ(v->current_order.type, OT_VOID);

	_cheat_safe_jets = true;
	v->u.air.target_station = 2;
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 1)));
	EXPECT_EQ(v->current_order.destination, 0);
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP);

	/* Searching anew with a trip under way picks again; a target airport with hangars is taken as it is. */
	v->u.air.target_station = 1;
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 1 | 8)));
	EXPECT_EQ(v->current_order.destination, 1);

	/* Nobody else's airports, and none at all: failure. */
	small->owner = big->owner = (Owner)(company + 1);
	v->current_order.type = OT_TO_STATION;
	v->u.air.target_station = 2;
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 0)));
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, 60000, 0)));
}

TEST_F(AircraftMoveTest, AGroundedPlaneSentToTheHangarTaxisInAndStops)
{
	Station *a = Airport(0, 4, 4, 1);
	Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0, 1});
	Start(v);
	/* Wait until it loads at its terminal, then send it back to the hangar to stop there. */
	for (uint i = 0; i < 20000 && v->current_order.type != OT_LOADING; i++)
		s.RunTicks(1);
	ASSERT_EQ(v->current_order.type, OT_LOADING);
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_HEAD_AIRCRAFT_TO_HANGAR, v->index, 0)));
	for (uint i = 0; i < 20000 && !IsAircraftInHangarStopped(v); i++)
		s.RunTicks(1);
	EXPECT_TRUE(IsAircraftInHangarStopped(v));
	EXPECT_EQ(v->u.air.state, HANGAR);
	EXPECT_EQ(v->u.air.target_station, 0);
	EXPECT_EQ(GetStation(0)->airfield_blocks, 0u);
	EXPECT_TRUE(v->next->vehstatus & VS_INVISIBLE);
}

TEST_F(AircraftMoveTest, LoadedAircraftAreChecked)
{
	Station *a = Airport(0, 4, 4, 0);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(CheckLoadedAircraft(), nullptr);

	struct Case {
		uint8 state, pos, last_pos;
		bool good;
	};
	const uint8 n = GetAirport(0)->nofelements;
	for (const Case &c :
	     {Case{HANGAR, 0, 0, true}, Case{PAD_4, (uint8)(n - 1), 0, true}, Case{0, 0, 0, false}, Case{23, 0, 0, false},
	      Case{255, 0, 0, false}, Case{AIRBORNE, n, 0, false}, Case{AIRBORNE, 0, n, false}, Case{AIRBORNE, 255, 255, false}}) {
		v->u.air.state = c.state;
		v->u.air.pos = c.pos;
		v->u.air.last_pos = c.last_pos;
		EXPECT_EQ(CheckLoadedAircraft() == nullptr, c.good) << (uint)c.state << " " << (uint)c.pos << " " << (uint)c.last_pos;
	}
	v->u.air.state = HANGAR;
	v->u.air.pos = v->u.air.last_pos = 0;
	/* The rotor and shadow keep their own meanings of the fields. */
	v->next->u.air.state = 0;
	EXPECT_EQ(CheckLoadedAircraft(), nullptr);

	/* An aircraft heading for a station slot no longer in use has no airport to stand beyond. */
	v->u.air.state = AIRBORNE;
	v->u.air.pos = 200;
	a->base_tile = 0;
	EXPECT_EQ(CheckLoadedAircraft(), nullptr);
}

TEST_F(AircraftMoveTest, OldGamesGetTheirAirportsAndAircraftConverted)
{
	Station *a = Airport(0, 4, 4, 1);
	Station *rig = Airport(1, 40, 30, 2);
	Vehicle *parked = Buy(Hangar(a), PLANE_ENGINE);
	Vehicle *flying = Buy(Hangar(a), HELI_ENGINE);
	ASSERT_NE(parked, nullptr);
	ASSERT_NE(flying, nullptr);
	Orders(flying, {1});
	flying->current_order = *flying->orders;
	flying->current_order.next = nullptr;
	parked->u.air.state = 0;
	flying->u.air.state = 0;
	flying->vehstatus &= ~VS_STOPPED;
	a->airfield_blocks = 0xFF;
	rig->airfield_type = 3;

	ResetAirportsAndAircraftAfterLoad();
	EXPECT_EQ(a->airfield_blocks, 0u);
	EXPECT_EQ(rig->airfield_type, AIRPORT_OIL_RIG);
	EXPECT_EQ(parked->u.air.state, HANGAR);
	EXPECT_TRUE(IsAircraftInHangarStopped(parked));
	EXPECT_EQ(flying->u.air.state, AIRBORNE);
	EXPECT_EQ(flying->u.air.target_station, 1);
	EXPECT_EQ(flying->u.air.pos, GetAirport(AIRPORT_OIL_RIG)->entry_point);
	EXPECT_FALSE(flying->vehstatus & (VS_STOPPED | VS_INVISIBLE));
	EXPECT_EQ(flying->z_level, AircraftCruiseHeight(flying));
	EXPECT_EQ(flying->next->next->speed, 32);
	EXPECT_EQ(flying->tile, 0u);

	rig->airfield_type = 5;
	a->airfield_type = 1;
	RenumberOilrigAirportType();
	EXPECT_EQ(rig->airfield_type, AIRPORT_OIL_RIG);
	EXPECT_EQ(a->airfield_type, 1);
}

} // namespace

namespace {

TEST_F(AircraftMoveTest, AStateNoRowOfThePositionNamesMovesOnByTheHead)
{
	/* Type 0's position 4 has no "any heading" row; a damaged game's state matches none of its rows. */
	Station *st = Airport(0, 4, 4, 0);
	Vehicle *v = Buy(Hangar(st), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0});
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	const AirportFTAClass *apc = GetAirport(0);
	for (const AirportStateElement *e = &apc->layout[4]; e != nullptr; e = e->next)
		ASSERT_NE(e->heading, TERMINAL_1);
	PutAt(v, st, 4, TERMINAL_1, 1);
	AircraftTick(v);
	EXPECT_EQ(v->u.air.pos, apc->layout[4].next_pos_id);
	EXPECT_EQ(v->u.air.last_pos, 4);
}

TEST_F(AircraftMoveTest, TheDailyServiceCheckAsksForAHangarVisitAtAnAirportWithTerminals)
{
	Station *a = Airport(0, 4, 4, 1);
	Station *heli = Airport(1, 40, 30, 2);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {0, 1});
	_patch_settings.servint_aircraft = 100;
	_opt.diff.vehicle_breakdowns = 1;
	_patch_settings.servint_ispercent = false;
	_patch_settings.no_servicing_if_no_breakdowns = false;
	v->service_period = 10;
	v->last_service_date = _today - 100;
	PutAt(v, a, GetAirport(1)->entry_point, AIRBORNE, 180);
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	OnNewDay_Aircraft(v);
	EXPECT_EQ(v->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP);
	EXPECT_EQ(v->current_order.destination, 0);

	/* Heading for a heliport without terminals: a pending hangar visit is dropped. */
	v->current_order.destination = heli->index;
	OnNewDay_Aircraft(v);
	EXPECT_EQ(v->current_order.type, OT_VOID);

	/* With depot orders in its list and the setting on, the list's visits do. */
	_patch_settings.gotodepot = true;
	ASSERT_FALSE(CommandFailed(s.Exec(0, CMD_INSERT_ORDER, v->index | 2 << 16, OT_TO_DEPOT | OFLAG_LISTED_DEPOT << 8)));
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	OnNewDay_Aircraft(v);
	EXPECT_EQ(v->current_order.type, OT_TO_STATION);
}

} // namespace

namespace {

class AircraftOnBuiltAirports : public AircraftMoveTest {
  protected:
	void SetUp() override
	{
		AircraftMoveTest::SetUp();
		_patch_settings.station_spread = 12;
		ChangeCurrentDate(DateFromYearMonthDay(1960, 0, 1));
		UpdateAvailableAirports();
	}
	Station *Build(uint x, uint y, uint type)
	{
		CommandResult r = s.Exec(s.Tile(x, y), CMD_CONSTRUCT_AIRPORT, type);
		EXPECT_FALSE(CommandFailed(r)) << "error " << std::hex << s.LastError();
		if (CommandFailed(r)) return nullptr;
		return GetStation(GetStationIndex(s.Tile(x, y)));
	}
};

TEST_F(AircraftOnBuiltAirports, DemolishedDuringTheApproachTheAircraftCirclesAndANewAirportTakesItIn)
{
	Station *a = Build(4, 4, 1);
	Station *b = Build(40, 30, 1);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	Vehicle *v = Buy(Hangar(a), PLANE_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {a->index, b->index});
	Start(v);
	/* Fly until the plane begins its approach at the second airport. */
	uint i = 0;
	for (; i < 40000 && !(v->u.air.target_station == b->index && v->u.air.state == APPROACH); i++)
		s.RunTicks(1);
	ASSERT_EQ(v->u.air.state, APPROACH);
	ASSERT_FALSE(CommandFailed(s.Exec(b->airfield_tile, CMD_DEMOLISH_TILE)));
	ASSERT_EQ(b->parts & STATION_PART_AIRPORT, 0);
	for (i = 0; i < 200 && v->u.air.state != AIRBORNE; i++)
		s.RunTicks(1);
	EXPECT_EQ(v->u.air.state, AIRBORNE);
	EXPECT_EQ(v->z_level, AircraftCruiseHeight(v));
	s.RunTicks(500);
	EXPECT_EQ(v->u.air.state, AIRBORNE);
	EXPECT_EQ(v->u.air.target_station, b->index);

	/* The airport is built again at the same station: the plane lands there and loads. */
	ASSERT_NE(Build(40, 30, 1), nullptr);
	EXPECT_EQ(GetStationIndex(s.Tile(40, 30)), b->index);
	for (i = 0; i < 40000 && !(v->last_station == b->index && v->current_order.type == OT_LOADING); i++)
		s.RunTicks(1);
	EXPECT_EQ(v->last_station, b->index);
	EXPECT_EQ(v->current_order.type, OT_LOADING);
}

} // namespace

namespace {

TEST_F(AircraftMoveTest, AnOldHelicopterOfThePlayerTakingOffAsksForAHangarOnTheWay)
{
	Station *a = Airport(0, 4, 4, 6);
	Airport(1, 30, 12, 6);
	Vehicle *h = Buy(Hangar(a), HELI_ENGINE);
	ASSERT_NE(h, nullptr);
	Orders(h, {1});
	h->current_order = *h->orders;
	h->current_order.next = nullptr;
	PlayerRecord &p = s.Company(company);
	p.renew_enabled = true;
	p.renew_months = -6;
	h->age = h->lifespan_days - 6 * 30 + 1;

	/* Lifting off its pad at the first airport with the rotor at take-off speed. */
	uint takeoff = PositionOf(6, HELITAKEOFF);
	PutAt(h, a, takeoff, HELITAKEOFF, 184);
	h->next->next->vehstatus &= ~VS_INVISIBLE;
	h->next->next->speed = 32;
	for (uint i = 0; i < 50 && h->u.air.state != AIRBORNE; i++)
		AircraftTick(h);
	ASSERT_EQ(h->u.air.state, AIRBORNE);
	EXPECT_EQ(h->u.air.target_station, 1);
	/* Only a service visit: it flies on to its destination's hangar, and stops nowhere. */
	EXPECT_EQ(h->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(h->current_order.flags, OFLAG_NON_STOP);
	EXPECT_EQ(h->current_order.destination, 1);

	/* Younger, or another company's: no visit. */
	h->age = 0;
	h->current_order = *h->orders;
	h->current_order.next = nullptr;
	PutAt(h, a, takeoff, HELITAKEOFF, 184);
	for (uint i = 0; i < 50 && h->u.air.state != AIRBORNE; i++)
		AircraftTick(h);
	ASSERT_EQ(h->u.air.state, AIRBORNE);
	EXPECT_EQ(h->current_order.type, OT_TO_STATION);
}

TEST_F(AircraftMoveTest, ABrokenDownAircraftTrailsSmokeAndFliesSlowly)
{
	Station *a = Airport(0, 4, 4, 1);
	Airport(1, 40, 30, 1);
	Vehicle *v = Buy(Hangar(a), FAST_ENGINE);
	ASSERT_NE(v, nullptr);
	Orders(v, {1});
	v->current_order = *v->orders;
	v->current_order.next = nullptr;
	PutAt(v, GetStation(1), GetAirport(1)->entry_point, AIRBORNE, 180);
	PlaceAircraft(v, 20 * 16, 20 * 16, 180);
	v->speed = 60;
	v->breakdown_state = 2;
	auto effects = [] {
		uint n = 0;
		for (uint i = 0; i < FIRST_ORDINARY_VEHICLE && i < GetVehiclePoolSize(); i++)
			n += GetVehicle(i)->type == VEH_Effect;
		return n;
	};
	uint before = effects();
	for (uint i = 0; i < 200; i++)
		AircraftTick(v);
	EXPECT_TRUE(v->vehstatus & VS_AIR_BREAKDOWN);
	EXPECT_LE(v->speed, 27);
	EXPECT_GT(effects(), before);
}

} // namespace

namespace {

TEST_F(AircraftOnBuiltAirports, PlanesAndHelicoptersShareTheBigAirportsWithoutMeetingOnABlock)
{
	ChangeCurrentDate(DateFromYearMonthDay(2005, 0, 1));
	UpdateAvailableAirports();
	Station *big = Build(4, 4, 7);
	Station *city = Build(40, 40, 4);
	ASSERT_NE(big, nullptr);
	ASSERT_NE(city, nullptr);
	std::vector<Vehicle *> fleet;
	for (uint i = 0; i < 6; i++) {
		/* Planes and helicopters from both hangars of the big airport. */
		Vehicle *v = Buy(Hangar(big, i % 2), i < 4 ? PLANE_ENGINE : HELI_ENGINE);
		ASSERT_NE(v, nullptr);
		Orders(v, {big->index, city->index});
		Start(v);
		fleet.push_back(v);
	}
	std::map<const Vehicle *, std::set<uint>> loaded_at;
	uint done = 0;
	for (uint tick = 0; tick < 60000 && done < fleet.size(); tick++) {
		s.RunTicks(1);
		ExpectNoSharedBlocks(tick, false);
		if (HasFailure()) return;
		done = 0;
		for (const Vehicle *v : fleet) {
			ASSERT_FALSE(v->vehstatus & VS_CRASHED);
			if (v->current_order.type == OT_LOADING) loaded_at[v].insert(v->last_station);
			done += loaded_at[v].size() == 2;
		}
	}
	EXPECT_EQ(done, fleet.size());
}

} // namespace
