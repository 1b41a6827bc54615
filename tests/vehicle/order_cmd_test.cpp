/** @file order_cmd_test.cpp Order lists through the order commands: shared lists, positions, limits and purges. */
#include "support/scenario.h"

#include "core/player.h"
#include "core/settings.h"
#include "table/strings.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

// Tests the order commands on hand-built stations and vehicles, without buying or building
// anything through the game. Each test starts with one company and four stations, whose numbers 0
// to 3 appear as literals in the order lists. Make supplies vehicles, and Insert, Delete and Share
// pack their arguments into the two command parameters and run them through the scenario. The
// tests then check the linked order records, the count and the position of each vehicle. The last
// test bypasses the insert command so that it can give vehicles faulty lists.
class OrderTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		company = s.AddCompany();
		for (uint i = 0; i < 4; i++)
			AddStation(s.Tile(4 + 3 * i, 4 + i), STATION_PART_RAIL | STATION_PART_DOCK);
	}

	Station *AddStation(TileIndex tile, uint8 parts)
	{
		// Takes the lowest free slot, so the four calls in SetUp fill stations in the order that
		// the literal numbers in the tests rely on. The search has no upper bound.
		uint i = 0;
		while (IsValidStation(GetStation(i)))
			i++;
		Station *st = GetStation(i);
		st->base_tile = tile;
		st->rail_tile = tile;
		st->parts = parts;
		st->owner = company;
		return st;
	}

	Vehicle *Make(uint8 type = VEH_Train)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = type;
		// A train gets the front and engine bits because the insert command refuses a wagon; other
		// kinds start with subtype 0.
		v->subtype = type == VEH_Train ? TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE : 0;
		v->owner = company;
		v->last_station = INVALID_STATION_ID;
		return v;
	}

	CommandResult Insert(const Vehicle *v, uint pos, uint16 station, uint8 flags = 0, uint32 cmdflags = CMDF_EXECUTE)
	{
		// The first parameter holds the vehicle in its low half and the position in its high half;
		// the second holds the order type, the flags from bit 8 and the station from bit 16.
		// Position 1, station 3 and flags 5 thus add 0x10000 to the first and 0x30500 to the
		// second. Passing 0 for cmdflags asks for a check without execution.
		return s.Exec(0, CMD_INSERT_ORDER, v->index | pos << 16, OT_TO_STATION | (uint32)flags << 8 | (uint32)station << 16, cmdflags);
	}
	CommandResult Delete(const Vehicle *v, uint pos) { return s.Exec(0, CMD_DELETE_ORDER, v->index, pos); }
	// Mode 0 shares the list of src, 1 copies it and 2 ends the sharing of dst; the tests expect 3
	// to be refused.
	CommandResult Share(const Vehicle *dst, const Vehicle *src, uint mode = 0)
	{
		return s.Exec(0, CMD_COPY_OR_SHARE_ORDERS, dst->index | (uint32)src->index << 16, mode);
	}

	static std::vector<uint16> Destinations(const Vehicle *v)
	{
		std::vector<uint16> d;
		// The size check ends the walk after 65 records, so a chain that loops back on itself
		// fails a comparison instead of hanging the test.
		for (const Order *o = v->orders; o != nullptr && d.size() <= 64; o = o->next)
			d.push_back(o->destination);
		return d;
	}

	/** The message of a failed command; 0 when it succeeded. */
	static uint ErrorOf(CommandResult r) { return CommandFailed(r) ? _last_error_string : 0; }

	Scenario s;
	Owner company;
};

} // namespace

/* Three sharers at different positions: every edit keeps one first record, equal counts and positions inside the list. */
TEST_F(OrderTest, EditsOfASharedListKeepTheChainConsistent)
{
	struct Case {
		const char *what;
		bool insert;
		uint pos;
		std::vector<uint16> list;
		uint8 positions[3];
	};
	// An insert at or before a vehicle's position moves that position up by one: inserting at 1
	// turns 0, 1, 2 into 0, 2, 3. A delete lowers only positions behind the deleted order:
	// deleting at 1 turns them into 0, 1, 1.
	const Case cases[] = {
	    {"insert at 0", true, 0, {3, 0, 1, 2}, {1, 2, 3}},       {"insert in the middle", true, 1, {0, 3, 1, 2}, {0, 2, 3}},
	    {"insert at the end", true, 3, {0, 1, 2, 3}, {0, 1, 2}}, {"delete at 0", false, 0, {1, 2}, {0, 0, 1}},
	    {"delete in the middle", false, 1, {0, 2}, {0, 1, 1}},   {"delete at the end", false, 2, {0, 1}, {0, 1, 2}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Vehicle *a = Make(), *b = Make(), *d = Make();
		for (uint i = 0; i < 3; i++)
			ASSERT_EQ(Insert(a, i, (uint16)i), 0);
		ASSERT_EQ(Share(b, a), 0);
		// Shares from b, itself a sharer, so the chain must also grow from a member that did not
		// create the list.
		ASSERT_EQ(Share(d, b), 0);
		a->order_position = 0;
		b->order_position = 1;
		d->order_position = 2;
		Order *first = a->orders;

		// The edit goes through d or b, never through a, and must still reach all three. The first
		// record has to stay the same even for position 0, so there its contents change rather
		// than its address.
		ASSERT_EQ(c.insert ? Insert(d, c.pos, 3) : Delete(b, c.pos), 0);
		for (Vehicle *v : {a, b, d}) {
			EXPECT_EQ(v->orders, first);
			EXPECT_EQ(Destinations(v), c.list);
			EXPECT_EQ(v->order_count, c.list.size());
		}
		EXPECT_EQ(a->order_position, c.positions[0]);
		EXPECT_EQ(b->order_position, c.positions[1]);
		EXPECT_EQ(d->order_position, c.positions[2]);
		EXPECT_TRUE(HasSharedOrderList(a) && HasSharedOrderList(b) && HasSharedOrderList(d));
		for (Vehicle *v : {a, b, d})
			DeleteVehicleOrders(v);
		for (Vehicle *v : {a, b, d})
			DisposeVehicle(v);
	}
}

TEST_F(OrderTest, DeletingTheOnlyOrderOrPastTheEndEmptiesEverySharer)
{
	Vehicle *a = Make(), *b = Make();
	ASSERT_EQ(Insert(a, 0, 1), 0);
	ASSERT_EQ(Share(b, a), 0);
	ASSERT_EQ(Delete(a, 0), 0);
	EXPECT_EQ(a->orders, nullptr);
	EXPECT_EQ(b->orders, nullptr);
	EXPECT_EQ(b->order_count, 0);

	/* Past the end removes the whole list of that vehicle and frees its records. */
	Vehicle *c = Make();
	for (uint i = 0; i < 3; i++)
		ASSERT_EQ(Insert(c, i, (uint16)i), 0);
	Order *first = c->orders;
	// Position 9 in a list of three is not an error: it clears the list.
	ASSERT_EQ(Delete(c, 9), 0);
	EXPECT_EQ(c->orders, nullptr);
	// The pointer was taken before the delete; a freed record stays readable in the pool and is
	// marked OT_EMPTY.
	EXPECT_EQ(first->type, OT_EMPTY);
}

TEST_F(OrderTest, ListsStopAtFortyAndAnExhaustedPoolAllocatesNothing)
{
	Vehicle *v = Make();
	for (uint i = 0; i < MAX_ORDERS_PER_VEHICLE; i++)
		ASSERT_EQ(Insert(v, i, (uint16)(i & 3)), 0);
	EXPECT_EQ(ErrorOf(Insert(v, 40, 0)), 0x8847);
	EXPECT_EQ(v->order_count, 40);

	/* A pool that may not grow, filled up: the next insert is refused before anything is claimed. */
	Vehicle *w = Make();
	// The pool is global, so its limit is put back at the end of the test.
	uint saved_max = _Order_pool.max_blocks;
	_Order_pool.max_blocks = _Order_pool.current_blocks;
	// Giving each claimed record a type other than OT_EMPTY keeps it taken, so the loop ends when
	// no free record is left.
	for (Order *o; (o = ClaimOrder()) != nullptr;)
		o->type = OT_VOID;
	EXPECT_EQ(ErrorOf(Insert(w, 0, 0)), 0x8846);
	EXPECT_EQ(w->orders, nullptr);
	EXPECT_EQ(w->order_count, 0);
	EXPECT_EQ(ErrorOf(Share(w, v, 1)), 0x8846);
	EXPECT_EQ(w->orders, nullptr);
	_Order_pool.max_blocks = saved_max;
}

TEST_F(OrderTest, InsertChecksDestinationFlagsAndVehicle)
{
	Vehicle *t = Make();
	Vehicle *bus = Make(VEH_Road);
	Vehicle *wagon = Make();
	wagon->subtype = TRAIN_SUB_WAGON;
	Vehicle *shadow = Make(VEH_Aircraft);
	shadow->subtype = 4;
	// 5 is 1 | 4 and 13 adds the non-stop bit 8; both combinations are accepted, while 6, which is
	// 2 | 4, is not.
	EXPECT_EQ(Insert(t, 0, 0, 5), 0);
	EXPECT_EQ(Insert(t, 0, 0, 13), 0);
	EXPECT_EQ(Insert(t, 0, 0, 6), CMD_RESULT_FAILED); // unload with full load
	EXPECT_EQ(Insert(t, 5, 0), CMD_RESULT_FAILED);    // past the end
	EXPECT_EQ(Insert(t, 0, 99), CMD_RESULT_FAILED);   // no such station
	EXPECT_EQ(Insert(bus, 0, 0), CMD_RESULT_FAILED);  // no bus stop there
	EXPECT_EQ(Insert(wagon, 0, 0), CMD_RESULT_FAILED);
	EXPECT_EQ(Insert(shadow, 0, 0), CMD_RESULT_FAILED);
	Vehicle *ship = Make(VEH_Ship);
	EXPECT_EQ(Insert(ship, 0, 0, 8), CMD_RESULT_FAILED); // non-stop is for trains
	GetStation(1)->owner = (Owner)(company + 1);
	EXPECT_EQ(Insert(t, 0, 1), CMD_RESULT_FAILED);
	GetStation(1)->vehicle_kinds_seen = BUOY_MARK; // anybody's buoy will do
	EXPECT_EQ(Insert(t, 0, 1), 0);
	EXPECT_EQ(s.Exec(0, CMD_SET_ORDER_REFIT, t->index, 12), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(0, CMD_SET_ORDER_REFIT, t->index, CARGO_NO_REFIT), 0);
	// The cargo sits in the low half and the order position in the high half. Three inserts at
	// position 0 have succeeded by now, so position 2 is the last record, which the next check
	// reaches through two next pointers.
	EXPECT_EQ(s.Exec(0, CMD_SET_ORDER_REFIT, t->index, 11 | 2 << 16), 0);
	EXPECT_EQ(t->orders->next->next->refit_cargo, 11);
}

TEST_F(OrderTest, AShipsNextStationMayLieAtMost129TilesAway)
{
	// The scenario is rebuilt in place on a larger map, as the stations lie at x = 110. The
	// fixture later destroys the new object, and the company and stations from SetUp must be
	// created anew.
	s.~Scenario();
	new (&s) Scenario(256, 256);
	company = s.AddCompany();
	Station *a = AddStation(s.Tile(10, 10), STATION_PART_DOCK);
	// 100 + 29 gives 129 tiles, the largest distance allowed; the next station, at 100 + 30, is
	// one too far.
	Station *near = AddStation(s.Tile(10 + 100, 10 + 29), STATION_PART_DOCK);
	Station *far = AddStation(s.Tile(10 + 100, 10 + 30), STATION_PART_DOCK);
	_patch_settings.new_pathfinding_all = false;
	Vehicle *ship = Make(VEH_Ship);
	ASSERT_EQ(Insert(ship, 0, a->index), 0);
	// These checks pass no execute flag, so the list keeps its single order and position 1 is
	// measured from station a each time.
	EXPECT_EQ(ErrorOf(Insert(ship, 1, far->index, 0, 0)), 0x0232);
	EXPECT_EQ(Insert(ship, 1, near->index, 0, 0), 0);
	EXPECT_EQ(Insert(ship, 0, far->index, 0, 0), 0); // nothing before position 0
	GetPlayer(company)->computer = true;
	EXPECT_EQ(Insert(ship, 1, far->index, 0, 0), 0);
}

TEST_F(OrderTest, AdvanceWrapsAndPurgeVoidsStationAndHangarOrders)
{
	Vehicle *t = Make();
	ASSERT_EQ(Insert(t, 0, 0), 0);
	ASSERT_EQ(Insert(t, 1, 1), 0);
	t->order_position = 1;
	ASSERT_EQ(s.Exec(0, CMD_ADVANCE_ORDER, t->index), 0);
	EXPECT_EQ(t->order_position, 0);

	Vehicle *plane = Make(VEH_Aircraft);
	// An aircraft's depot order names a station, so purging station 1 must void it too.
	plane->current_order.type = OT_TO_DEPOT;
	plane->current_order.destination = 1;
	t->last_station = 1;
	t->current_order.type = OT_TO_STATION;
	t->current_order.destination = 1;
	PurgeDestinationFromOrders(OT_TO_STATION, 1);
	EXPECT_EQ(plane->current_order.type, OT_VOID);
	EXPECT_EQ(t->current_order.type, OT_VOID);
	EXPECT_EQ(t->last_station, INVALID_STATION_ID);
	EXPECT_EQ(t->orders->type, OT_TO_STATION);
	// The listed order is voided in place, not unlinked, so the orders around it keep their
	// positions.
	EXPECT_EQ(t->orders->next->type, OT_VOID);
}

TEST_F(OrderTest, SharingRulesAndStopSharing)
{
	Vehicle *a = Make(), *b = Make(), *ship = Make(VEH_Ship);
	ASSERT_EQ(Insert(a, 0, 0), 0);
	EXPECT_EQ(Share(a, a), CMD_RESULT_FAILED);
	EXPECT_EQ(Share(ship, a), CMD_RESULT_FAILED);
	ASSERT_EQ(Share(b, a), 0);
	EXPECT_EQ(Share(b, a), CMD_RESULT_FAILED); // already in the chain
	ASSERT_EQ(Share(b, a, 2), 0);
	EXPECT_EQ(b->orders, nullptr);
	// With b gone, a is the only user left and its list no longer counts as shared.
	EXPECT_FALSE(HasSharedOrderList(a));
	EXPECT_EQ(Destinations(a), std::vector<uint16>{0});

	/* A copy is a list of its own. */
	ASSERT_EQ(Share(b, a, 1), 0);
	EXPECT_NE(b->orders, a->orders);
	EXPECT_EQ(Destinations(b), std::vector<uint16>{0});
	EXPECT_EQ(Share(b, a, 3), CMD_RESULT_FAILED);
}

TEST_F(OrderTest, StashKeepsFortyOrdersAndTheTerminator)
{
	Vehicle *v = Make();
	for (uint i = 0; i < 40; i++)
		ASSERT_EQ(Insert(v, i, (uint16)(i & 3)), 0);
	OrderStash stash;
	// Filling the stash with a nonzero pattern shows that the terminator in entry 40 is really
	// written.
	memset(&stash, 0xAA, sizeof(stash));
	StashVehicleOrders(v, &stash);
	EXPECT_EQ(stash.shared_with, 0xFFFF);
	EXPECT_EQ(stash.orders[39].destination, 3);
	EXPECT_EQ(stash.orders[40].type, OT_EMPTY);

	Vehicle *w = Make();
	ReapplyStashedOrders(w, &stash);
	EXPECT_EQ(Destinations(w), Destinations(v));
}

TEST(OldOrders, DecodeKeepsNonZeroWordsAsVoid)
{
	Order o = DecodeOldOrder(0x0301 | 0x40);
	EXPECT_EQ(o.type, OT_TO_STATION);
	EXPECT_EQ(o.flags, 4);
	EXPECT_EQ(o.destination, 3);
	// The low four bits hold no type but the word is not zero, so it becomes a void order that
	// keeps destination 5 and loses its flag bits.
	o = DecodeOldOrder(0x0520);
	EXPECT_EQ(o.type, OT_VOID);
	EXPECT_EQ(o.flags, 0);
	EXPECT_EQ(o.destination, 5);
	EXPECT_EQ(DecodeOldOrder(0).type, OT_EMPTY);
}

namespace {

/** The order warnings of the vehicle in the news ring, as problem numbers 0-3. */
std::vector<int> OrderWarningsOf(const Vehicle *v)
{
	std::vector<int> found;
	// Each kind has four consecutive strings, in the order of the vehicle types; the third kind
	// starts 8 after the first.
	const uint16 first = (uint16)(STR_0392_TRAIN_HAS_TOO_FEW + 4 * (v->type - VEH_Train));
	for (uint n = 0;; n++) {
		uint8 i = NewsHistoryIndex(n);
		if (i == NEWS_NONE) break;
		const NewsEntry &e = _news_ring[i];
		if (e.data_a == v->index && e.string >= first && e.string < first + 4) found.push_back(e.string - first);
	}
	return found;
}

} // namespace

/* Every kind of vehicle over the faulty lists its daily review warns of, the aircraft's through its daily procedure. */
TEST_F(OrderTest, TheDailyReviewWarnsOfEachFaultyListForEveryKind)
{
	_interactive_player = company;
	_patch_settings.order_review_system = 2;
	_patch_settings.servint_trains = _patch_settings.servint_roadveh = 0;
	_patch_settings.servint_ships = _patch_settings.servint_aircraft = 0;
	/* Stations 0 and 1 have a stop for every kind; station 2 has none. */
	static RoadStop stops[2];
	for (uint i = 0; i < 2; i++) {
		Station *st = GetStation(i);
		st->harbour_tile = st->airfield_tile = st->base_tile;
		stops[i] = RoadStop{};
		stops[i].tile = st->base_tile;
		// The station holds this pointer until the fixture tears the scenario down, after the test
		// body has returned, so the stops have static storage.
		st->bus_stop_list = &stops[i];
	}
	Station *bare = GetStation(2);
	bare->rail_tile = 0;
	bare->parts = 0;

	constexpr int NONE = -1;
	constexpr uint16 VOID_ORDER = 0xFFFF;
	struct Case {
		const char *what;
		std::vector<uint16> stations; ///< VOID_ORDER for a void order
		// Expected problem number. A void order outranks a station without a stop, even one listed
		// earlier.
		int problem;
	} cases[] = {
	    {"no orders", {}, 0},
	    {"one station order", {0}, 0},
	    {"first and last the same", {0, 1, 0}, 2},
	    {"a void order", {0, VOID_ORDER, 1}, 1},
	    {"a station without a stop for the kind", {0, 2, 1}, 3},
	    {"a void order after a station without a stop", {2, 0, VOID_ORDER, 1}, 1},
	    {"a good list", {0, 1}, NONE},
	};
	// Indexed by kind, so the order must follow the vehicle types counted from VEH_Train.
	void (*const daily[4])(Vehicle *) = {TrainDailyProcedure, OnNewDay_RoadVeh, OnNewDay_Ship, OnNewDay_Aircraft};
	for (uint kind = 0; kind < 4; kind++) {
		for (const Case &c : cases) {
			SCOPED_TRACE(std::string(c.what) + " for kind " + std::to_string(kind));
			// Slots are released after each case and may be reused, so an old warning could
			// otherwise match the new vehicle's index.
			ClearNewsRing();
			Vehicle *v = Make((uint8)(VEH_Train + kind));
			v->unit_number = 1;
			v->vehstatus = 0;
			Order *prev = nullptr;
			for (uint16 st : c.stations) {
				// The list is linked by hand because the insert command refuses such orders;
				// order_count must be kept in step.
				Order *o = ClaimOrder();
				ASSERT_NE(o, nullptr);
				o->type = st == VOID_ORDER ? OT_VOID : OT_TO_STATION;
				o->destination = st == VOID_ORDER ? 0 : st;
				(prev == nullptr ? v->orders : prev->next) = o;
				prev = o;
				v->order_count++;
			}
			/* The review runs on every twentieth day only. */
			v->day_count = 18;
			// Raises the day count from 18 to 19, when nothing may be reported; the second call
			// reaches 20 and triggers the review.
			daily[kind](v);
			EXPECT_TRUE(OrderWarningsOf(v).empty()) << "day 19";
			daily[kind](v);
			const std::vector<int> want = c.problem == NONE ? std::vector<int>{} : std::vector<int>{c.problem};
			EXPECT_EQ(OrderWarningsOf(v), want);
			DeleteVehicleOrders(v);
			// Type 0 releases the vehicle slot, after its orders have gone back to the pool.
			v->type = 0;
		}
	}
}
