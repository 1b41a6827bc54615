/** @file ship_move_test.cpp Ships bought in their depots, leaving them, sailing, turning at map edges, and their commands. */
#include "core/date.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "support/game_layout.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/ship.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/scenario.h"

using namespace corvane_test;

namespace {

// Shared set-up for the ship tests: a 64 by 64 map and one company rich enough that money never
// decides a purchase. A test floods an area with Sea, builds a depot there by command and then
// calls Ship, which needs that depot to exist.
struct Harbour {
	Scenario s{64, 64};
	Owner c;

	Harbour()
	{
		c = s.AddCompany();
		s.SetMoney(c, 100000000);
		SetUpEnginesAtGameStart();
		// Both switches are cleared so that every test steers ships with the same route finder,
		// whatever the settings held before.
		_patch_settings.yapf.ship_use_yapf = false;
		_patch_settings.new_pathfinding_all = false;
		_patch_settings.max_ships = 500;
	}
	// Floods the rectangle with both corners included, so Sea(20, 20, 21, 20) makes two tiles. The
	// first corner must hold the smaller coordinates, otherwise the loops do nothing.
	void Sea(uint x1, uint y1, uint x2, uint y2)
	{
		for (uint y = y1; y <= y2; y++)
			for (uint x = x1; x <= x2; x++)
				MakeWater(s.Tile(x, y), OWNER_SEA);
	}
	// Picks the first ship engine the company may build. The result 0 means there is none, and
	// callers have to check for it.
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
		// The purchase leaves the number of the new vehicle in a global, so it is read before
		// another purchase can replace it.
		Vehicle *v = GetVehicle(_new_vehicle_index);
		// A bought ship waits stopped, and this command toggles that state, so one call sets it
		// going. The ship is still inside the depot until ticks are run.
		if (CommandFailed(s.Exec(0, CMD_HALT_RESUME_SHIP, v->index))) return nullptr;
		return v;
	}
};

} // namespace

// The depot covers (20, 20) and the next tile along its axis. Near is the tile before that pair
// and far the tile after it; when both are water the ship is expected to take the near side.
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
		// For axis 1 this also floods (21, 20) and (21, 21), which lie beside the depot. The last
		// case still expects the ship to stay in, so water along the flank must not count as a way
		// out.
		h.Sea(20, 20, 21, 20 + k.axis);
		h.Sea(20, 20, 20 + (k.axis == 0), 21 - (k.axis == 0));
		uint dx = k.axis == 0, dy = k.axis == 1;
		h.Sea(20, 20, 20 + dx, 20 + dy);
		// With axis 0 the near tile is (19, 20) and the far one (22, 20); with axis 1 they are
		// (20, 19) and (20, 22).
		if (k.water_near) MakeWater(h.s.Tile(20 - dx, 20 - dy), OWNER_SEA);
		if (k.water_far) MakeWater(h.s.Tile(20 + 2 * dx, 20 + 2 * dy), OWNER_SEA);
		ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(20, 20), CMD_CONSTRUCT_SHIP_DEPOT, k.axis)));
		Vehicle *v = h.Ship(20, 20);
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->u.ship.ship_track, SHIP_IN_DEPOT);
		h.s.RunTicks(3);
		// A ship that cannot leave stays hidden in the middle of its tile: 20 * 16 + 8 = 328 on
		// both axes.
		if (k.facing < 0) {
			EXPECT_EQ(v->u.ship.ship_track, SHIP_IN_DEPOT);
			EXPECT_NE(v->vehstatus & VS_INVISIBLE, 0);
			EXPECT_EQ(v->x_pos, 20 * 16 + 8);
			EXPECT_EQ(v->y_pos, 20 * 16 + 8);
		} else {
			EXPECT_EQ(v->facing, k.facing);
			// Tracks are single bits: axis 0 gives 1, the track along x, and axis 1 gives 2, the
			// track along y.
			EXPECT_EQ(v->u.ship.ship_track, k.axis + 1);
			EXPECT_EQ(v->vehstatus & VS_INVISIBLE, 0);
		}
	}
}

TEST(ShipMove, AShipTurnsAtEachMapEdge)
{
	// Each ship starts one tile from trouble and faces the edge. Column and row 63 are the last of
	// the map and must not be entered, so 62 is the furthest a ship may get.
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
		// The ship is moved by hand instead of sailing there. Tile, position, track and facing
		// have to agree: column 62 goes with x position 62 * 16 + 8 = 1000, the middle of that
		// tile.
		v->tile = h.s.Tile(k.x, k.y);
		v->x_pos = (int32)k.x * 16 + 8;
		v->y_pos = (int32)k.y * 16 + 8;
		v->u.ship.ship_track = k.track;
		v->facing = k.facing;
		v->vehstatus &= ~VS_INVISIBLE;
		// Starting at top speed avoids spending the tick limit on acceleration.
		v->speed = v->top_speed;
		bool turned = false;
		for (int i = 0; i < 400 && !turned; i++) {
			h.s.RunTicks(1);
			// Facings run from 0 to 7 around the compass, so flipping the bit of value 4 gives the
			// opposite one: 1 becomes 5 and 7 becomes 3.
			turned = v->facing == (k.facing ^ 4);
			// Shifting by 4 divides by the 16 units of a tile. The bounds are checked after every
			// tick, so even a brief step outside fails the test.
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
	// Enough ticks to get the ship out of its depot, so that the sale below is refused for a ship
	// under way.
	h.s.RunTicks(40);
	EXPECT_NE(v->u.ship.ship_track, SHIP_IN_DEPOT);
	EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_SELL_OFF_SHIP, v->index)));
	EXPECT_EQ(h.s.LastError(), STR_980B_SHIP_MUST_BE_STOPPED);
	for (uint cargo : {12u, 200u, 255u})
		EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_CHANGE_SHIP_CARGO, v->index, cargo)));
	// The ship is put back into the depot by hand. Out at sea a refit could fail because of where
	// the ship is; stopped in a depot, the cargo number is what remains to be refused. 12 is the
	// first number past the slots 0 to 11.
	v->u.ship.ship_track = SHIP_IN_DEPOT;
	v->vehstatus |= VS_STOPPED;
	for (uint cargo : {12u, 200u, 255u})
		EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_CHANGE_SHIP_CARGO, v->index, cargo))) << cargo;
	// The index is kept because the sale frees the slot; afterwards the slot is looked up again
	// and type 0 shows it is empty.
	uint16 index = v->index;
	EXPECT_FALSE(CommandFailed(h.s.Exec(0, CMD_SELL_OFF_SHIP, index)));
	EXPECT_EQ(GetVehicle(index)->type, 0);
}

/* A bought ship waits stopped and hidden in its depot and is counted for its company; a priced purchase claims
 * nothing, and without a free unit number the purchase fails. */
TEST(ShipCommands, BoughtStoppedInTheDepotAndRefusedPastTheLimit)
{
	Harbour h;
	h.Sea(20, 20, 30, 30);
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
	const uint e = h.Engine();
	ASSERT_NE(e, 0u);
	// Counts over the whole pool, so a ship claimed by mistake is found in whichever slot it
	// landed.
	auto ships = [] {
		uint n = 0;
		for (uint i = 0; i < GetVehiclePoolSize(); i++)
			n += GetVehicle(i)->type == VEH_Ship;
		return n;
	};
	// Test only asks for the price. The count must still be 0 afterwards, and the real purchase
	// below must return the same amount.
	const CommandResult price = h.s.Test(h.s.Tile(24, 24), CMD_BUY_SHIP, e);
	ASSERT_FALSE(CommandFailed(price));
	EXPECT_EQ(ships(), 0u);

	// A limit of 1 lets the first purchase through with unit number 1 and leaves no number for the
	// second.
	_patch_settings.max_ships = 1;
	ASSERT_EQ(h.s.Exec(h.s.Tile(24, 24), CMD_BUY_SHIP, e), price);
	const Vehicle *v = GetVehicle(_new_vehicle_index);
	EXPECT_EQ(v->type, VEH_Ship);
	EXPECT_EQ(v->owner, h.c);
	EXPECT_EQ(v->unit_number, 1);
	EXPECT_EQ(v->tile, h.s.Tile(24, 24));
	EXPECT_EQ(v->vehstatus & (VS_STOPPED | VS_INVISIBLE), VS_STOPPED | VS_INVISIBLE);
	EXPECT_EQ(v->value, (uint32)price);
	EXPECT_EQ(v->reliability, GetEngine(e)->reliability_level);
	EXPECT_EQ(v->year_built, _this_year);
	EXPECT_EQ(h.s.Company(h.c).engine_counts[e], 1);

	// The refused purchase must leave no half-made vehicle behind, hence the second count.
	EXPECT_TRUE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_BUY_SHIP, e)));
	EXPECT_EQ(h.s.LastError(), STR_00B9_TOO_MANY_VEHICLES_IN);
	EXPECT_EQ(ships(), 1u);
	_patch_settings.max_ships = 500;
}

/* A ship due for service is sent to its depot to pass through; with the depot gone the trip is given up. */
TEST(ShipService, ADueShipHeadsForItsDepotAndGivesUpWhenItIsGone)
{
	Harbour h;
	h.Sea(20, 20, 30, 30);
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
	// Taken while the depot stands, to compare with the destination of the order later.
	const uint16 depot = FindDepotAtTile(h.s.Tile(24, 24))->index;
	Vehicle *v = h.Ship(24, 24);
	ASSERT_NE(v, nullptr);
	// Sails until the ship is three tiles off, with a limit of 400 ticks so that a stuck ship ends
	// the loop and fails the check below.
	for (uint i = 0; i < 400 && TileDistanceManhattan(v->tile, h.s.Tile(24, 24)) < 3; i++)
		h.s.RunTicks(1);
	ASSERT_GE(TileDistanceManhattan(v->tile, h.s.Tile(24, 24)), 3u);

	_patch_settings.servint_ships = 100;
	// Last serviced 20 days ago with a period of 10 days, the ship is overdue. The daily handler
	// is then called directly, so no game day has to pass.
	v->service_period = 10;
	v->last_service_date = _today - 20;
	OnNewDay_Ship(v);
	EXPECT_EQ(v->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP);
	// The order names the depot by its pool index, while the target tile holds its place on the
	// map; both must point at the same depot.
	EXPECT_EQ(v->current_order.destination, depot);
	EXPECT_EQ(v->target_tile, h.s.Tile(24, 24));

	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_DEMOLISH_TILE)));
	OnNewDay_Ship(v);
	EXPECT_EQ(v->current_order.type, OT_VOID);
	EXPECT_EQ(v->current_order.flags, 0);
}

TEST(ShipCommands, SentToTheNearestDepotOnlyWhenOutOfOneAndFailsWithNoneLeft)
{
	Harbour h;
	h.Sea(20, 20, 30, 30);
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
	const Depot *depot = FindDepotAtTile(h.s.Tile(24, 24));
	ASSERT_NE(depot, nullptr);
	const uint16 depot_index = depot->index;
	Vehicle *v = h.Ship(24, 24);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(h.s.Exec(0, CMD_HEAD_SHIP_TO_DEPOT, v->index, 0), CMD_RESULT_FAILED) << "still in its depot";
	h.s.RunTicks(40);
	ASSERT_NE(v->u.ship.ship_track, SHIP_IN_DEPOT);

	/* Service only: it calls without stopping. */
	ASSERT_FALSE(CommandFailed(h.s.Exec(0, CMD_HEAD_SHIP_TO_DEPOT, v->index, 1)));
	EXPECT_EQ(v->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP);
	EXPECT_EQ(v->current_order.destination, depot_index);
	EXPECT_EQ(v->target_tile, h.s.Tile(24, 24));
	// Giving the same command again while the ship is on its way cancels the trip.
	ASSERT_FALSE(CommandFailed(h.s.Exec(0, CMD_HEAD_SHIP_TO_DEPOT, v->index, 1)));
	EXPECT_EQ(v->current_order.type, OT_VOID);

	// The ship is taken clear of the depot before the depot is demolished.
	for (uint i = 0; i < 400 && TileDistanceManhattan(v->tile, h.s.Tile(24, 24)) < 3; i++)
		h.s.RunTicks(1);
	v->vehstatus |= VS_STOPPED;
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(24, 24), CMD_DEMOLISH_TILE)));
	ASSERT_EQ(FindDepotAtTile(h.s.Tile(24, 24)), nullptr);
	EXPECT_TRUE(CommandFailed(h.s.Exec(0, CMD_HEAD_SHIP_TO_DEPOT, v->index, 0)));
	EXPECT_EQ(h.s.LastError(), STR_9819_CAN_T_FIND_A);
}

namespace {

/** A dock of the company: its land tile at (x, y) facing north-east, the water beyond at x - 1 and x - 2. */
Station *MakeDock(Harbour &h, uint index, uint x, uint y)
{
	// The pool grows by whole blocks, so blocks are added until the index is valid; only then may
	// the station be fetched.
	while (GetStationPoolSize() <= index)
		AddPoolBlock(&_Station_pool);
	Station *st = GetStation(index);
	st->base_tile = st->harbour_tile = h.s.Tile(x, y);
	st->owner = h.c;
	st->parts = STATION_PART_DOCK;
	st->periods_since_loading = st->periods_since_unloading = 255;
	for (GoodsEntry &ge : st->goods) {
		ge = GoodsEntry{};
		ge.source_station = INVALID_STATION;
		ge.rating = 175;
		ge.last_age = 255;
	}
	TileIndex t = h.s.Tile(x, y);
	SetTileType(t, MP_STATION);
	SetTileOwner(t, h.c);
	// Ties the map tile to the station's pool index, so that the station can be found from the
	// tile.
	_m[t].m2 = (uint16)index;
	_m[t].m5 = 0x4C;
	return st;
}

/* The cargo that the land around the second dock accepts. */
uint _accepted_cargo;

// Packs an order into one number, with the kind in the low bits and the station in the upper 16:
// station 1 adds 0x10000.
uint32 StationOrder(uint station)
{
	return OT_TO_STATION | station << 16;
}

} // namespace

// Two docks 28 rows apart on one coast. The ship should fill up at the first, empty at the second
// and repeat, and each dock should report its first ship just once.
TEST(ShipMove, AShipShuttlesBetweenTwoDocksLoadingAtOneAndDeliveringAtTheOther)
{
	Harbour h;
	h.Sea(5, 5, 19, 50);
	Station *a = MakeDock(h, 0, 20, 12);
	Station *b = MakeDock(h, 1, 20, 40);
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(10, 26), CMD_CONSTRUCT_SHIP_DEPOT, 1)));
	Vehicle *v = h.Ship(10, 26);
	ASSERT_NE(v, nullptr);
	ASSERT_GT(v->capacity, 0);
	const uint cargo = v->cargo_type;
	// The low 12 bits hold the waiting amount, so 1000 fits, and the top bit, 0x8000, marks
	// accepted cargo. It stays clear here, so the first dock does not accept what it supplies.
	a->goods[cargo].cargo_word = 1000;
	a->goods[cargo].source_station = a->index;
	/* The land south of y = 30 accepts the ship's cargo: the second dock takes it, the first does not. */
	_accepted_cargo = cargo;
	FakeTileType land;
	// The lambda captures nothing and reads the cargo from the file's global, which therefore has
	// to be set before acceptance is refreshed.
	land.procs.get_tile_acceptance = [](TileIndex tile, uint16 *acceptance) {
		if (TileY(tile) > 30) acceptance[_accepted_cargo] += 1;
	};
	h.s.SetTileType(MP_CLEAR, &land.procs);
	RefreshStationAcceptance(b, false);
	ASSERT_NE(b->goods[cargo].cargo_word & 0x8000, 0);
	ASSERT_FALSE(CommandFailed(h.s.Exec(0, CMD_INSERT_ORDER, v->index, StationOrder(0))));
	// The upper half of the first argument is the place in the order list: 0 for the first order,
	// 1 for this one.
	ASSERT_FALSE(CommandFailed(h.s.Exec(0, CMD_INSERT_ORDER, v->index | 1 << 16, StationOrder(1))));
	// Empties the news so that the count at the end covers just the arrivals.
	ClearNewsRing();

	std::vector<uint16> visits;
	uint16 max_load = 0;
	for (uint tick = 0; tick < 40000 && visits.size() < 4; tick++) {
		h.s.RunTicks(1);
		// Loading lasts many ticks, so a visit is recorded only when the station differs from the
		// last one recorded.
		if (v->current_order.type == OT_LOADING && (visits.empty() || visits.back() != v->last_station)) {
			visits.push_back(v->last_station);
			EXPECT_EQ(v->tile, h.s.Tile(18, v->last_station == 0 ? 12 : 40)) << "in front of the dock";
		}
		max_load = std::max(max_load, v->load);
	}
	ASSERT_EQ(visits.size(), 4u) << "tile " << TileX(v->tile) << "," << TileY(v->tile) << " order " << (int)v->current_order.type
	                             << " dest " << v->current_order.destination << " target " << TileX(v->target_tile) << ","
	                             << TileY(v->target_tile) << " wait " << v->load_wait << " pos " << (int)v->order_position;
	EXPECT_EQ(visits, (std::vector<uint16>{0, 1, 0, 1}));
	EXPECT_EQ(max_load, v->capacity) << "it filled up at the first dock";
	EXPECT_LE(a->goods[cargo].cargo_word & 0x0FFF, 1000u - v->capacity);
	EXPECT_EQ(b->goods[cargo].cargo_word & 0x0FFF, 0u) << "delivered cargo is not kept";
	EXPECT_EQ(a->last_vehicle_kind, VEH_Ship);
	EXPECT_NE(a->goods[cargo].last_speed, 0);

	/* One first-ship item per dock, about the ship. */
	ASSERT_EQ(_total_news, 2u);
	// Index 0 is the newest item, so n = 0 expects station 1 and n = 1 expects station 0. The
	// later two visits must add no news.
	for (uint n = 0; n < 2; n++) {
		const NewsEntry &item = _news_ring[NewsHistoryIndex(n)];
		EXPECT_EQ(item.string, STR_9834_FIRST_SHIP_ARRIVES_AT);
		EXPECT_EQ(item.data_a, v->index);
		EXPECT_EQ(item.params[0], 1u - n) << "the newest is the second dock's";
		EXPECT_EQ(item.flags & ~NEWSF_COLOUR, NEWSF_WITH_VIEW | NEWSF_ABOUT_VEHICLE);
		EXPECT_EQ(item.display_mode, NEWS_MODE_MEDIUM);
		EXPECT_EQ(item.topic, NEWS_TOPIC_OWN_ARRIVAL);
	}
}

TEST(ShipSaveload, SavedShipsSailOnTickForTickAsIfNeverSaved)
{
	Harbour h;
	h.Sea(2, 2, 60, 60);
	/* An island in the middle, so that the ships have to choose their way. */
	for (uint y = 25; y <= 35; y++)
		for (uint x = 20; x <= 38; x++)
			ClearTileToGrass(h.s.Tile(x, y));
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(10, 10), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
	ASSERT_FALSE(CommandFailed(h.s.Exec(h.s.Tile(50, 50), CMD_CONSTRUCT_SHIP_DEPOT, 1)));
	std::vector<Vehicle *> ships;
	for (int i = 0; i < 3; i++) {
		ships.push_back(h.Ship(10, 10));
		ASSERT_NE(ships.back(), nullptr);
		// Spacing the purchases puts the ships at different points of their journeys.
		h.s.RunTicks(60);
	}
	/* The first goes back and forth between the depots; the others roam without orders. */
	const Depot *d1 = FindDepotAtTile(h.s.Tile(10, 10));
	const Depot *d2 = FindDepotAtTile(h.s.Tile(50, 50));
	ASSERT_NE(d1, nullptr);
	ASSERT_NE(d2, nullptr);
	ASSERT_FALSE(CommandFailed(h.s.Exec(0, CMD_INSERT_ORDER, ships[0]->index, OT_TO_DEPOT | 2 << 8 | (uint32)d2->index << 16)));
	ASSERT_FALSE(CommandFailed(h.s.Exec(0, CMD_INSERT_ORDER, ships[0]->index | 1 << 16, OT_TO_DEPOT | 2 << 8 | (uint32)d1->index << 16)));
	h.s.RunTicks(700);

	// Indices are kept instead of pointers because loading restores the vehicles, and the state
	// has to be read from whatever the pool then holds.
	std::vector<uint16> indices;
	for (const Vehicle *v : ships)
		indices.push_back(v->index);
	// Gathers what decides a ship's next step, together with its status and image, as plain
	// numbers, so that two moments compare with a single equality.
	auto state = [&] {
		std::vector<std::array<int32, 14>> out;
		for (uint16 i : indices) {
			const Vehicle *v = GetVehicle(i);
			out.push_back({v->x_pos, v->y_pos, (int32)v->tile, v->facing, v->u.ship.ship_track, v->speed, v->step_progress, v->z_level,
			               v->current_order.type, v->current_order.destination, (int32)v->target_tile, v->order_position,
			               (int32)v->vehstatus, v->image});
		}
		return out;
	};
	/* The run from here on, as it goes without a save... */
	corvane_test::TempDir dir;
	corvane_test::ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
	std::string path = dir.File("ships.sav");
	/* A game loads only with a town: one far from the vehicles. */
	corvane_test::PlaceTestTown(TileXY(58, 58));
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	// The save is finished and its message handled before the game moves on, so the file is
	// complete when it is loaded later.
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	// The run without loading draws random numbers. Copying the generator here and putting it back
	// after loading gives both runs the same draws; otherwise they could part for reasons
	// unrelated to the save.
	const MTState random_state = _mt_state;
	std::vector<decltype(state())> unsaved;
	for (int i = 0; i < 1500; i++) {
		h.s.RunTicks(1);
		unsaved.push_back(state());
	}
	/* ... and after loading the save, with the game generator where it stood. */
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
	_mt_state = random_state;
	for (int i = 0; i < 1500; i++) {
		h.s.RunTicks(1);
		// Entry i is the state after i + 1 ticks in both runs. Stopping at the first difference
		// names the tick where they part.
		ASSERT_EQ(state(), unsaved[i]) << "tick " << i;
	}
	// Ships that never moved would also match tick for tick, so this makes sure the comparison
	// meant something.
	EXPECT_NE(unsaved.front(), unsaved.back()) << "the ships moved";
}
