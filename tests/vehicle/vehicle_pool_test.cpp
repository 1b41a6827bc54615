/** @file vehicle_pool_test.cpp The vehicle pool, chains, disposal, the position hash, clicks and upkeep. */
#include "support/fake_sprites.h"
#include "support/scenario.h"

#include "core/date.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "vehicle/aircraft.h"
#include "vehicle/autoreplace.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/rail_map.h"
#include "world/track.h"

#include <gtest/gtest.h>

#include <set>

using corvane_test::Scenario;

namespace {

// Checks the vehicle pool and the functions that work on single vehicles, from claiming a slot to
// movement, upkeep and drawing. Most vehicles are made by hand: a slot is claimed, and writing its
// type is what marks it as used, so a test fills in just the fields its subject reads. Each test
// creates a Scenario before it touches the pool. Vehicles filed in the position hash are disposed
// of before their type is cleared where a test reuses the place. Since no purchase takes place,
// engine counts and unit numbers are written by the tests themselves.
Vehicle *NewVehicle(uint8 type, Owner owner = 0, uint16 engine = 0)
{
	Vehicle *v = ClaimVehicleSlot();
	v->type = type;
	v->owner = owner;
	v->engine = engine;
	return v;
}

/** A vehicle filed in the hash with a given screen rectangle. */
Vehicle *PlaceBox(int32 left, int32 top, int32 w = 10, int32 h = 10, TileIndex tile = 0)
{
	Vehicle *v = NewVehicle(VEH_Road);
	v->tile = tile;
	// The vehicle is filed while its box still holds INVALID_COORD, the value of a vehicle not yet
	// placed. The rectangle is then written directly, so no sprite is needed to work out its size.
	UpdateVehiclePosHash(v, left, top);
	v->box_left = left;
	v->box_top = top;
	v->box_right = left + w;
	v->box_bottom = top + h;
	return v;
}

} // namespace

TEST(VehiclePool, OrdinaryVehiclesStartAt1024AndEffectsBelow)
{
	Scenario s;
	EXPECT_EQ(GetVehiclePoolSize(), 1536U) << "a new game has three blocks";
	Vehicle *v = NewVehicle(VEH_Train);
	EXPECT_EQ(v->index, 1024);
	EXPECT_EQ(v->box_left, INVALID_COORD);
	EXPECT_EQ(v->pos_hash_link, INVALID_VEHICLE);
	Vehicle *e = ClaimEffectVehicleSlot();
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->index, 0);
	e->type = VEH_Effect;

	/* Exactly the free slots fit; one more grows the pool by a block. */
	uint free_slots = GetVehiclePoolSize() - 1025;
	std::vector<Vehicle *> slots(free_slots + 1);
	EXPECT_TRUE(ClaimVehicleSlots(slots.data(), free_slots));
	EXPECT_EQ(GetVehiclePoolSize(), 1536U);
	std::set<Vehicle *> distinct(slots.begin(), slots.begin() + free_slots);
	EXPECT_EQ(distinct.size(), free_slots);
	// The first claim set no types, so its 511 slots still count as free. Asking for 512 is one
	// too many, and the pool grows from 1536 to 2048.
	EXPECT_TRUE(ClaimVehicleSlots(slots.data(), free_slots + 1));
	EXPECT_EQ(GetVehiclePoolSize(), 2048U);

	/* The reserved range never grows and never holds ordinary vehicles. */
	for (uint i = 1; i < FIRST_ORDINARY_VEHICLE; i++)
		ClaimEffectVehicleSlot()->type = VEH_Effect;
	// Slot 0 was taken at the start and the loop took the rest of the reserved range. The claim
	// fails although ordinary slots are free.
	EXPECT_EQ(ClaimEffectVehicleSlot(), nullptr);
}

TEST(VehiclePool, AFullPoolRefusesTheClaim)
{
	Scenario s;
	// Blocks are added until the pool reaches its maximum, so that a claim cannot succeed by
	// growing it.
	while (AddPoolBlock(&_Vehicle_pool)) {
	}
	for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++)
		GetVehicle(i)->type = VEH_Road;
	EXPECT_EQ(ClaimVehicleSlot(), nullptr);
	// The array is null, so the claim has to fail without storing a vehicle.
	EXPECT_FALSE(ClaimVehicleSlots(nullptr, 1));
	for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++)
		GetVehicle(i)->type = 0;
}

TEST(VehicleChains, AStaleHeadIsFoundAgainAndRepaired)
{
	Scenario s;
	Vehicle *a = NewVehicle(VEH_Train), *b = NewVehicle(VEH_Train), *c = NewVehicle(VEH_Train);
	a->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
	b->subtype = c->subtype = TRAIN_SUB_WAGON;
	a->next = b;
	b->next = c;
	Vehicle *stale = NewVehicle(VEH_Train);
	stale->subtype = TRAIN_SUB_WAGON; // no longer a head
	// The cached head of c names a wagon whose chain does not contain c. The lookup must notice
	// this, search for the real head and write it into all three parts, not just into c.
	c->chain_head = stale;
	EXPECT_EQ(GetFirstVehicleInChain(c), a);
	EXPECT_EQ(a->chain_head, a);
	EXPECT_EQ(b->chain_head, a);
	EXPECT_EQ(c->chain_head, a);
	EXPECT_EQ(GetPrevVehicleInChain(c), b);
	EXPECT_EQ(GetPrevVehicleInChain(a), nullptr);
	EXPECT_EQ(GetEndOfVehicleChain(a), c);
	// The count starts at the vehicle given: b and c make 2, and a before them is not included.
	EXPECT_EQ(GetVehicleChainLength(b), 2U);
}

TEST(VehicleChains, DisposalFreesArticulatedPartsAndCountsEngines)
{
	Scenario s;
	Owner c = s.AddCompany();
	Vehicle *head = NewVehicle(VEH_Train, c, 5);
	Vehicle *art1 = NewVehicle(VEH_Train, c, 5), *art2 = NewVehicle(VEH_Train, c, 5), *wagon = NewVehicle(VEH_Train, c, 30);
	head->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
	art1->subtype = art2->subtype = TRAIN_SUB_ARTIC;
	wagon->subtype = TRAIN_SUB_WAGON;
	head->next = art1;
	art1->next = art2;
	art2->next = wagon;
	EXPECT_TRUE(IsCountedInEngineTotals(head));
	EXPECT_FALSE(IsCountedInEngineTotals(art1));
	// The counts are set by hand because these vehicles were not bought. Engine type 5 counts
	// once, although three parts carry it, since articulated parts are not counted.
	s.Company(c).engine_counts[5] = 1;
	s.Company(c).engine_counts[30] = 1;

	// This frees the articulated parts but leaves the type of the vehicle itself to the caller,
	// which is why the next line clears it.
	DisposeVehicle(head);
	head->type = 0;
	EXPECT_EQ(art1->type, 0);
	EXPECT_EQ(art2->type, 0);
	EXPECT_EQ(wagon->type, VEH_Train) << "only the articulated parts go with their engine";
	EXPECT_EQ(s.Company(c).engine_counts[5], 0);

	Vehicle *e2 = NewVehicle(VEH_Train, c, 5);
	e2->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
	e2->next = wagon;
	// In contrast to disposing of one vehicle, this clears the type of every part, the front
	// included, and takes the wagon out of the engine totals.
	DisposeVehicleChain(e2);
	EXPECT_EQ(e2->type, 0);
	EXPECT_EQ(wagon->type, 0);
	EXPECT_EQ(s.Company(c).engine_counts[30], 0);
}

TEST(VehicleHash, APositionFarOffTheMapGivesABoxOffEveryView)
{
	Scenario s;
	/* A savegame may hold any position: the box is worked out without overflowing and stays within range. */
	Vehicle *v = NewVehicle(VEH_Road);
	// With these two positions, y minus x is 1158585742 + 2147483643 = 3306069385, which is past
	// the 32-bit maximum of 2147483647.
	v->x_pos = INT32_MIN + 5;
	v->y_pos = 1158585742;
	v->image = 3093;
	RefreshVehicleScreenBox(v);
	EXPECT_GT(v->box_left, 1 << 29);
	EXPECT_LT(v->box_left, v->box_right);
	// Disposal comes before the type is cleared, so that the vehicle is taken out of the position
	// hash while it is still a valid one.
	DisposeVehicle(v);
	v->type = 0;
}

TEST(VehicleHash, ABoxStraddlingBucketsIsFoundFromEveryTileItStandsOn)
{
	Scenario s;
	/* A vehicle on tile (20, 20) at height 0 and one at the highest level, with boxes reaching over bucket edges. */
	TileIndex t = s.Tile(20, 20);
	// Height moves a vehicle's picture on the screen but not its tile. The lookup by tile must
	// find it at both ends of the height range.
	for (uint z : {0u, 120u}) {
		Vehicle *v = NewVehicle(VEH_Road);
		v->tile = t;
		// 335 is the last x position on tile 20; at 336 tile 21 begins. The box reaches beyond the
		// tile, yet the neighbour (21, 20) must count as free, because the tile decides and not
		// the box.
		v->x_pos = 20 * 16 + 15;
		v->y_pos = 20 * 16;
		v->z_level = (uint8)z;
		v->image = 3093;
		RefreshVehicleScreenBox(v);
		EXPECT_FALSE(CheckTileFreeOfVehicles(t)) << z;
		EXPECT_EQ(s.LastError(), 0x9000);
		EXPECT_TRUE(CheckTileFreeOfVehicles(s.Tile(21, 20)));
		DisposeVehicle(v);
		v->type = 0;
		EXPECT_TRUE(CheckTileFreeOfVehicles(t));
	}
	/* Effects (on tile 0) and disasters never stand in the way. */
	Vehicle *fx = ClaimEffectVehicleSlot();
	fx->type = VEH_Effect;
	fx->image = 3093;
	RefreshVehicleScreenBox(fx);
	EXPECT_TRUE(CheckTileFreeOfVehicles(0));
	// This one stands on the very tile tested, so it is passed over for its type and not for its
	// place.
	Vehicle *d = NewVehicle(VEH_Calamity);
	d->tile = t;
	d->x_pos = d->y_pos = 20 * 16;
	d->image = 3093;
	RefreshVehicleScreenBox(d);
	EXPECT_TRUE(CheckTileFreeOfVehicles(t));
}

TEST(VehicleHash, TheNearestBoxCentreIsClickedAndTiesGoToTheLowerIndex)
{
	Scenario s;
	// Apart from its size the viewport is all zeros, so a point in it has the same coordinates as
	// the boxes.
	MapViewport vp{};
	vp.width = 640;
	vp.height = 480;
	Vehicle *a = PlaceBox(100, 100, 20, 20); // centre (110, 110)
	Vehicle *b = PlaceBox(105, 105, 20, 20); // centre (115, 115)
	// The point lies in both boxes. It is 1 away from the centre of a on each axis and 6 away from
	// that of b, so a is taken.
	EXPECT_EQ(FindVehicleAtViewportPoint(&vp, 109, 109), a);
	EXPECT_EQ(FindVehicleAtViewportPoint(&vp, 117, 116), b);
	EXPECT_EQ(FindVehicleAtViewportPoint(&vp, 112, 112), a) << "equal distance: the earlier vehicle";
	b->vehstatus |= VS_INVISIBLE;
	// b was nearer to this point a moment ago. Being invisible, it is passed over, and the click
	// falls through to a.
	EXPECT_EQ(FindVehicleAtViewportPoint(&vp, 117, 116), a);
	EXPECT_EQ(FindVehicleAtViewportPoint(&vp, 700, 100), nullptr) << "outside the viewport";
}

TEST(VehicleMovement, StepsAndTurns)
{
	Scenario s;
	Vehicle *v = NewVehicle(VEH_Aircraft);
	v->x_pos = 100;
	v->y_pos = 100;
	v->tile = TileXY(6, 6);
	VehiclePosStep step;
	v->facing = 1; // NE: towards lower x
	// The result tells whether the vehicle stays on its tile. From x = 100 the step leads to 99,
	// and 99 / 16 is still 6. From 96 it leads to 95, which is on tile 5.
	EXPECT_TRUE(GetNextVehiclePos(v, &step));
	EXPECT_EQ(step.x, 99);
	EXPECT_EQ(step.y, 100);
	v->x_pos = 96;
	EXPECT_FALSE(GetNextVehiclePos(v, &step));
	EXPECT_EQ(step.new_tile, TileXY(5, 6));

	// Facings run clockwise in eighths from 0, and a call turns by at most one. Higher x and y
	// together lie at 4, half a turn off, and give 1. Higher x with lower y lies at 6, which is
	// nearer anticlockwise, and gives 7.
	v->facing = 0;
	EXPECT_EQ(TurnTowardsPoint(v, v->x_pos + 10, v->y_pos + 10), 1) << "half a turn away: clockwise";
	EXPECT_EQ(TurnTowardsPoint(v, v->x_pos + 10, v->y_pos - 10), 7);
	v->facing = 3;
	// Higher y lies at facing 3, so the vehicle is already on course and keeps its facing.
	EXPECT_EQ(TurnTowardsPoint(v, v->x_pos, v->y_pos + 10), 3);
	EXPECT_EQ(TurnTowardsPoint(v, v->x_pos + 10, v->y_pos), 4);
}

TEST(VehicleUpkeep, BreakdownRollsByReliabilitySpeedAndDifficulty)
{
	Scenario s;
	Vehicle *v = NewVehicle(VEH_Road);
	v->reliability = 0x8000;
	v->reliability_decay = 100;
	v->speed = 4;
	_opt.diff.vehicle_breakdowns = 2;
	RollVehicleBreakdown(v);
	EXPECT_EQ(v->reliability, 0x8000 - 100);
	EXPECT_EQ(v->breakdown_odds, 0) << "at speed 4 nothing can break";
	v->speed = 5;
	// The odds are put close to the top of their range, so that the next roll at speed 5 brings a
	// breakdown.
	v->breakdown_odds = 254;
	RollVehicleBreakdown(v);
	// The state is random within 64 values, 63 to 126, so the test can only check the bounds. The
	// odds start again from 0 after the hit.
	EXPECT_GE(v->breakdown_state, 63);
	EXPECT_LE(v->breakdown_state, 126);
	EXPECT_GE(v->breakdown_wait, 0x80);
	EXPECT_EQ(v->breakdown_odds, 0);

	/* A ship with reduced breakdowns rolls against 2 x 0x6666 more, capped: the highest threshold. */
	Vehicle *ship = NewVehicle(VEH_Ship);
	ship->speed = 10;
	// 0x4000 is 16384 and 2 x 0x6666 is 52428. The sum, 68812, does not fit in 16 bits and is held
	// at 65535.
	ship->reliability = 0x4000;
	ship->breakdown_odds = 240;
	_opt.diff.vehicle_breakdowns = 1;
	RollVehicleBreakdown(ship);
	EXPECT_EQ(ship->breakdown_state, 0) << "threshold 250 not reached";
	_opt.diff.vehicle_breakdowns = 0;
	ship->breakdown_odds = 254;
	RollVehicleBreakdown(ship);
	EXPECT_EQ(ship->breakdown_state, 0) << "no breakdowns at all";
	// The decay is still 100, more than the 10 left. An unsigned subtraction without a check would
	// wrap round to almost full reliability.
	v->reliability = 10;
	RollVehicleBreakdown(v);
	EXPECT_EQ(v->reliability, 0) << "never below 0";
}

TEST(VehicleUpkeep, ServiceAgeingAndDepreciation)
{
	Scenario s;
	// The reliability levels compared below come from the engines' own records, so these must be
	// set up first.
	SetUpEnginesAtGameStart();
	Owner c = s.AddCompany();
	Vehicle *v = NewVehicle(VEH_Road, c, 120);
	v->last_service_date = _today - 100;
	v->service_period = 150;
	EXPECT_FALSE(VehicleWantsService(v));
	// The last service was 100 days ago: inside a period of 150 days, but past one of 99.
	v->service_period = 99;
	EXPECT_TRUE(VehicleWantsService(v));
	_patch_settings.servint_ispercent = true;
	// In percent mode 90 means that service is due once 90% of the engine's reliability is lost,
	// so the limit is a tenth of its level. The date no longer counts: the vehicle just above the
	// limit is not due, although 100 days have passed.
	v->service_period = 90;
	v->reliability = GetEngine(120)->reliability_level / 10 - 1;
	EXPECT_TRUE(VehicleWantsService(v));
	v->reliability = GetEngine(120)->reliability_level / 10 + 1;
	EXPECT_FALSE(VehicleWantsService(v));
	_patch_settings.servint_ispercent = false;

	RecordVehicleService(v);
	EXPECT_EQ(v->last_service_date, _today);
	EXPECT_EQ(v->reliability, GetEngine(120)->reliability_level);

	v->lifespan_days = 1000;
	v->reliability_decay = 10;
	// The cases share one vehicle, so the decay carries over. Reaching 1000 days, the full
	// lifespan, doubles it from 10 to 20, and reaching 1366, a leap year later, doubles it to 40.
	// The days beside these change nothing.
	struct Case {
		int32 age_before;
		uint16 decay_after;
	};
	for (const Case &k : std::initializer_list<Case>{{998, 10}, {999, 20}, {1365, 40}, {1366, 40}}) {
		v->age = k.age_before;
		AdvanceVehicleAge(v);
		EXPECT_EQ(v->reliability_decay, k.decay_after) << k.age_before;
	}
	// The age stops at 65535, so it cannot wrap round and make an old vehicle new.
	v->age = 65535;
	AdvanceVehicleAge(v);
	EXPECT_EQ(v->age, 65535);

	v->value = 25600;
	// The loss is a 256th of the value: 25600 / 256 = 100.
	DepreciateVehicle(v);
	EXPECT_EQ(v->value, 25500U);
}

/* Each kind's year end makes this year's profit last year's and starts again from 0, for its own vehicles only: a
 * train's wagons and an aircraft's shadow keep theirs. */
TEST(VehicleUpkeep, EachKindsYearEndRollsOverItsOwnVehiclesOnly)
{
	Scenario s;
	Vehicle *engine = NewVehicle(VEH_Train);
	engine->subtype = TRAIN_SUB_FRONT;
	Vehicle *wagon = NewVehicle(VEH_Train);
	Vehicle *bus = NewVehicle(VEH_Road);
	Vehicle *ship = NewVehicle(VEH_Ship);
	Vehicle *plane = NewVehicle(VEH_Aircraft);
	plane->subtype = AIRCRAFT_PLANE;
	Vehicle *shadow = NewVehicle(VEH_Aircraft);
	shadow->subtype = AIRCRAFT_SHADOW;
	// The wagon and the shadow have the same types as the engine and the plane. Only their
	// subtypes keep them out of the year end.
	Vehicle *all[] = {engine, wagon, bus, ship, plane, shadow};
	struct Case {
		const char *what;
		void (*roll_over)();
		const Vehicle *rolled;
	} cases[] = {
	    {"trains", RollOverTrainProfits, engine},
	    {"road vehicles", RollOverRoadVehicleProfits, bus},
	    {"ships", RollOverShipProfits, ship},
	    {"aircraft", RollOverAircraftProfits, plane},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		for (Vehicle *v : all) {
			// Every case starts from fresh values, and adding the index makes each profit unique,
			// so a profit moved to the wrong vehicle shows up as well as one not moved.
			v->year_profit = 1000 + v->index;
			v->prior_year_profit = -5;
		}
		c.roll_over();
		for (const Vehicle *v : all) {
			const bool rolled = v == c.rolled;
			EXPECT_EQ(v->prior_year_profit, rolled ? 1000 + v->index : -5) << v->index;
			EXPECT_EQ(v->year_profit, rolled ? 0 : 1000 + v->index) << v->index;
		}
	}
}

/* A running vehicle's days cost its profit what its owner is charged, in its kind's expense column; a stopped one's
 * cost nothing. */
TEST(VehicleUpkeep, ADayOfRunningIsChargedToTheKindsExpenses)
{
	Scenario s;
	SetUpEnginesAtGameStart();
	ResetLivePrices();
	const Owner c = s.AddCompany();
	s.SetMoney(c, 1000000);
	_patch_settings.servint_trains = _patch_settings.servint_roadveh = 0;
	_patch_settings.servint_ships = _patch_settings.servint_aircraft = 0;
	uint16 steam = 0;
	// Entries without a running cost are skipped, since the test expects a running train to lose
	// money.
	while (RailVehInfo(steam)->running_cost == 0)
		steam++;
	/* The dearest road vehicle to run costs more than a unit a day. */
	uint16 lorry = ROAD_ENGINES_INDEX;
	for (uint16 e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES; e++)
		if (RoadVehInfo(e)->running_cost > RoadVehInfo(lorry)->running_cost) lorry = e;
	struct Case {
		const char *what;
		uint8 type, subtype;
		uint16 engine;
		void (*day)(Vehicle *v);
		uint8 column;
	} cases[] = {
	    {"train", VEH_Train, TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE, steam, TrainDailyProcedure, EXPENSES_TRAIN_RUN},
	    {"road vehicle", VEH_Road, 0, lorry, OnNewDay_RoadVeh, EXPENSES_ROADVEH_RUN},
	    {"ship", VEH_Ship, 0, SHIP_ENGINES_INDEX, OnNewDay_Ship, EXPENSES_SHIP_RUN},
	    {"aircraft", VEH_Aircraft, AIRCRAFT_PLANE, AIRCRAFT_ENGINES_INDEX, OnNewDay_Aircraft, EXPENSES_AIRCRAFT_RUN},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.what);
		Vehicle *v = NewVehicle(k.type, c, k.engine);
		v->subtype = k.subtype;
		v->reliability = 0xFFFF;
		PlayerRecord *p = GetPlayer(c);
		// The same vehicle is run stopped first and then moving. Money, expenses and profit are
		// read at the start of each pass, so the two do not mix.
		for (bool stopped : {true, false}) {
			v->vehstatus = stopped ? VS_STOPPED : 0;
			const int64 money = p->money64;
			// The array is read further down by column number minus EXPENSES_TRAIN_RUN, so its
			// order must match that of the columns: train, road vehicle, aircraft, ship.
			const int64 expenses[4] = {p->yearly_expenses[0][EXPENSES_TRAIN_RUN], p->yearly_expenses[0][EXPENSES_ROADVEH_RUN],
			                           p->yearly_expenses[0][EXPENSES_AIRCRAFT_RUN], p->yearly_expenses[0][EXPENSES_SHIP_RUN]};
			const int32 profit = v->year_profit;
			for (uint day = 0; day < 30; day++)
				k.day(v);
			const int64 charged = money - p->money64;
			const int32 lost = profit - v->year_profit;
			if (stopped) {
				EXPECT_EQ(charged, 0);
				EXPECT_EQ(lost, 0);
				continue;
			}
			EXPECT_GT(lost, 0);
			// The vehicle's profit drops by whole units, while the company's account also collects
			// the fractions. These can add up to one more unit a day at most, hence 30 for 30
			// days.
			EXPECT_LE(charged - lost, 30) << "at most a unit a day more, for the fractions carried";
			EXPECT_GE(charged, lost);
			// Exactly one column may change, and by the whole sum charged. A cost booked in
			// another kind's column fails here.
			for (uint8 col = EXPENSES_TRAIN_RUN; col <= EXPENSES_SHIP_RUN; col++)
				EXPECT_EQ(p->yearly_expenses[0][col] - expenses[col - EXPENSES_TRAIN_RUN], col == k.column ? charged : 0) << (int)col;
		}
	}
}

TEST(VehicleUpkeep, ADepotArrivalServicesAndTheReplacementPassRestarts)
{
	Scenario s;
	SetUpEnginesAtGameStart();
	Owner c = s.AddCompany();
	Vehicle *v = NewVehicle(VEH_Road, c, 120);
	v->reliability = 100;
	v->speed = 30;
	v->current_order.type = OT_TO_STATION;
	// The list of arrivals is a global. Emptying it first makes the vehicle its head after it
	// enters.
	_depot_arrival_list = nullptr;
	VehicleEnterDepot(v);
	EXPECT_EQ(v->u.road.drive_state, RVSB_IN_DEPOT);
	EXPECT_EQ(v->speed, 0);
	EXPECT_TRUE(v->vehstatus & VS_INVISIBLE);
	EXPECT_TRUE(v->vehstatus & VS_STOPPED) << "stopped for the replacement pass";
	EXPECT_EQ(v->reliability, GetEngine(120)->reliability_level);
	EXPECT_EQ(_depot_arrival_list, v);
	/* The end of the tick loop hands it to the replacement pass, which starts it again. */
	MaybeReplaceVehicle(v, false, true);
	// The stop was only for the time of the pass, so the vehicle must run again afterwards.
	EXPECT_FALSE(v->vehstatus & VS_STOPPED);

	/* A depot order with the stop flag: stopped for good, and the order is done. */
	v->vehstatus &= (uint8)~VS_STOPPED;
	// The sixth value is the refit cargo, and 0xFF means none. The refit test below puts cargo 3
	// there.
	v->current_order = Order{OT_TO_DEPOT, OFLAG_STOP_IN_DEPOT | OFLAG_NON_STOP, 0, nullptr, 0, 0xFF, 0};
	VehicleEnterDepot(v);
	EXPECT_TRUE(v->vehstatus & VS_STOPPED);
	// This field tells the replacement pass whether to start the vehicle again. At 0 the pass
	// below leaves it stopped.
	EXPECT_EQ(v->restart_after_depot, 0);
	EXPECT_EQ(v->current_order.type, OT_VOID);
	MaybeReplaceVehicle(v, false, true);
	EXPECT_TRUE(v->vehstatus & VS_STOPPED);

	/* A listed depot order moves on to the next order. */
	v->order_position = 2;
	// The order came from the vehicle's own list, so arrival completes it and the position moves
	// from 2 to 3.
	v->current_order = Order{OT_TO_DEPOT, OFLAG_LISTED_DEPOT, 0, nullptr, 0, 0xFF, 0};
	VehicleEnterDepot(v);
	EXPECT_EQ(v->order_position, 3);
}

TEST(VehicleUpkeep, UnitNumbersFillTheFirstGap)
{
	Scenario s;
	Owner c = s.AddCompany();
	_patch_settings.max_roadveh = 4;
	for (uint16 n : {1, 2, 4})
		NewVehicle(VEH_Road, c)->unit_number = n;
	// With 1, 2 and 4 in use the gap at 3 is found, although a higher number is taken.
	EXPECT_EQ(GetFreeUnitNumber(VEH_Road), 3);
	NewVehicle(VEH_Road, c)->unit_number = 3;
	EXPECT_EQ(GetFreeUnitNumber(VEH_Road), 5) << "all taken: one past the limit";
	NewVehicle(VEH_Road, c)->unit_number = 9; // from before a lower limit
	// 9 lies above the limit of 4 and fills no slot, so the answer stays 5. Trains have a
	// numbering of their own and start at 1.
	EXPECT_EQ(GetFreeUnitNumber(VEH_Road), 5);
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 1);
}

TEST(VehicleTicks, EngineSoundStepsCountThreeQuartersOnTheDiagonals)
{
	Scenario s;
	Owner c = s.AddCompany();
	Vehicle *straight = NewVehicle(VEH_Ship, c, 205), *diagonal = NewVehicle(VEH_Ship, c, 205);
	straight->speed = diagonal->speed = 100;
	/* Stopped, so that their controller leaves the speed as it is. */
	straight->vehstatus = diagonal->vehstatus = VS_STOPPED;
	// Even facings count the full speed for each tick, odd ones three quarters: 100 * 3 / 4 = 75.
	straight->facing = 2;
	diagonal->facing = 1;
	Vehicle *wagon = NewVehicle(VEH_Train, c, 30);
	wagon->subtype = TRAIN_SUB_WAGON;
	// The wagon gets the same speed as the ships, so its counter stays at 0 because of its subtype
	// and not for lack of movement.
	wagon->speed = 100;
	RunVehicleTicks();
	EXPECT_EQ(straight->step_sound_counter, 100U);
	EXPECT_EQ(diagonal->step_sound_counter, 75U);
	EXPECT_EQ(wagon->step_sound_counter, 0U) << "wagons make no engine sounds";
}

TEST(VehicleDrawing, CompanyColoursAndTheirTwoColourForm)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.Company(c).liveries[0].colour1 = 5;
	s.Company(c).liveries[0].colour2 = 9;
	Vehicle *v = NewVehicle(VEH_Train, c, 0);
	uint32 one = GetVehicleColourPalette(v);
	EXPECT_EQ(one, (775u + 5) << 16 | 0x8000) << "the company's colour through its recolour map";
	_engine_info[0].model_flags |= EBI_TWO_COLOUR;
	// The second colour counts in steps of 16: 5638 + 5 + 16 * 9 = 5787. The bit 0x8000 marks the
	// word as a recolouring in both forms.
	EXPECT_EQ(GetVehicleColourPalette(v), (5638u + 5 + 16 * 9) << 16 | 0x8000);
	// The flag was set in the global engine table, which has to be restored for the tests that
	// follow.
	ResetEngineInfoTables();
}

TEST(VehicleUpkeep, ADepotRefitActsForTheOwnerAndGivesTheActingCompanyBack)
{
	Scenario s;
	SetUpEnginesAtGameStart();
	Owner c = s.AddCompany();
	Vehicle *v = NewVehicle(VEH_Road, c, 120);
	s.ActAs(OWNER_NONE);
	// The acting company differs from the owner, so the test can see both the switch to the owner
	// and the switch back.
	_acting_player = OWNER_NONE;
	Owner seen = OWNER_NONE;
	// The command handler is a plain function pointer, so the lambda cannot capture anything. A
	// static pointer carries the address of the local variable into it.
	static Owner *_seen;
	_seen = &seen;
	s.SetCommand(CMD_CHANGE_ROAD_VEH_CARGO, [](TileIndex, uint32, uint32, uint32) -> CommandResult {
		*_seen = _acting_player;
		return CMD_RESULT_FAILED;
	});
	v->current_order = Order{OT_TO_DEPOT, OFLAG_STOP_IN_DEPOT | OFLAG_NON_STOP, 0, nullptr, 0, 3, 0};
	VehicleEnterDepot(v);
	EXPECT_EQ(seen, c) << "the refit is the owner's";
	EXPECT_EQ(_acting_player, OWNER_NONE) << "and the acting company is given back";
	EXPECT_EQ(v->restart_after_depot, 0) << "a failed refit leaves the vehicle stopped in the depot";
	EXPECT_TRUE(v->vehstatus & VS_STOPPED);
}

TEST(VehicleMovement, TrackdirsOfTrainsOnTrackInDepotsAndCrashed)
{
	Scenario s;
	Vehicle *v = NewVehicle(VEH_Train);
	v->tile = s.Tile(4, 4);
	// The tile type is in the high four bits of this byte and the height in the low four, so the
	// tile is a railway tile at height 0.
	_m[v->tile].type_and_height = MP_RAILWAY << 4;
	_m[v->tile].m5 = RAIL_TILE_DEPOT_WAYPOINT | RAILSUB_DEPOT | DIAGDIR_SOUTHWEST;
	v->u.rail.track = TRACK_IN_DEPOT;
	EXPECT_EQ(GetTrackdirOfVehicle(v), DiagdirToDiagTrackdir(DIAGDIR_SOUTHWEST)) << "out of the depot's exit";
	// On open track the facing picks one of the two directions along the track. In the depot above
	// it was the tile's exit that decided.
	v->u.rail.track = TRACK_BIT_X;
	v->facing = DiagDirToDir(DIAGDIR_NORTHEAST);
	EXPECT_EQ(GetTrackdirOfVehicle(v), DiagdirToDiagTrackdir(DIAGDIR_NORTHEAST));
	v->u.rail.track = TRACK_IN_WORMHOLE;
	EXPECT_EQ(GetTrackdirOfVehicle(v), DiagdirToDiagTrackdir(DIAGDIR_NORTHEAST));
	// The crash flag outweighs track and facing: the same vehicle had a valid direction a line
	// earlier and now gives 0xFF.
	v->vehstatus |= VS_CRASHED;
	EXPECT_EQ(GetTrackdirOfVehicle(v), 0xFF);
}

TEST(VehicleDrawing, VisibleVehiclesQueueTheirSpritesInTheirColours)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.Company(c).liveries[0].colour1 = 3;
	corvane_test::FakeSprites sprites;
	// The sprite needs a known size and offset, because the vehicle's screen box is worked out
	// from its image.
	sprites.AddBlock(3093, 8, 6, 0x40, -4, -3);

	auto place = [&](uint8 status) {
		Vehicle *v = NewVehicle(VEH_Road, c, 120);
		v->x_pos = 16 * 8;
		v->y_pos = 16 * 8;
		v->image = 3093;
		v->vehstatus = status;
		RefreshVehicleScreenBox(v);
		return v;
	};
	place(VS_OWNER_COLOURS);
	place(VS_OWNER_COLOURS | VS_CRASHED);
	place(VS_SHADOW_IMAGE);
	place(VS_INVISIBLE);

	std::vector<uint8> store(1 << 16);
	std::vector<ParentSprite *> parents(64, nullptr);
	ViewportDrawer vd{};
	vd.dpi = DrawPixelInfo{nullptr, -200, 100, 400, 300, 400, 0};
	vd.store_pos = store.data();
	vd.store_end = store.data() + store.size();
	vd.parent_pos = parents.data();
	// The end pointer is set to the last entry instead of one past it, which leaves a spare null
	// entry.
	vd.parent_end = parents.data() + parents.size() - 1;
	ViewportDrawer *saved = _viewport_drawer;
	// The sprites are queued through this global, so it must point at the local drawer during the
	// call. It is put back at once, before any assertion can end the test.
	_viewport_drawer = &vd;
	AddViewportVehicleSprites(&vd.dpi);
	_viewport_drawer = saved;

	ASSERT_EQ(vd.parent_pos - parents.data(), 3) << "the invisible one is not drawn";
	// The pictures are gathered in a set, so the test does not depend on the order in which the
	// vehicles are found.
	std::set<uint32> images;
	for (int i = 0; i < 3; i++)
		images.insert(parents[i]->image);
	// The picture number is in the low bits and the recolour map in the high half, here 775 + 3 =
	// 778 for the company's colour. A wreck has the same flag with map 804, a shadow has the flag
	// 0x80000000 with map 802.
	EXPECT_EQ(images.count(3093 | 0x8000 | (775u + 3) << 16), 1u) << "company colours";
	EXPECT_EQ(images.count(3093 | 0x8000 | 804u << 16), 1u) << "a wreck";
	EXPECT_EQ(images.count(3093 | 0x80000000u | 802u << 16), 1u) << "a shadow";

	/* Nothing is queued for an area away from them. */
	vd.parent_pos = parents.data();
	// The area is moved far to the side of the vehicles. An unmoved parent_pos then shows that
	// nothing was queued.
	vd.dpi.left = 3000;
	_viewport_drawer = &vd;
	AddViewportVehicleSprites(&vd.dpi);
	_viewport_drawer = saved;
	EXPECT_EQ(vd.parent_pos, parents.data());
}
