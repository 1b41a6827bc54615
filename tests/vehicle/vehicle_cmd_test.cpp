/** @file vehicle_cmd_test.cpp Commands over every vehicle kind: unit numbers, service intervals, names, clones, the depot and list
 * mass commands, the full-load test and liveries. */
#include "vehicle/train_fixture.h"

#include "core/misc.h"
#include "core/settings.h"
#include "vehicle/vehicle_cmd.h"
#include "world/station.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

// Runs player commands on real bought vehicles and checks the vehicle fields, the company's money
// and the lists that come out. SetUp lays one depot with track before it and picks an engine and a
// wagon type; the helpers then buy in that depot and join wagons behind an engine, so most tests
// start from a stopped train there. Commands go through the scenario object: a test run reports a
// cost without changing anything, an executed one changes the world. Later tests call the palette,
// refit, loading and purchase functions directly. Settings, prices, engine tables and pools are
// globals, so a test sets the ones it depends on.
class VehicleCommands : public TrainWorld {
  protected:
	// A fatal assertion that fails here makes GoogleTest skip the test body, so tests can use
	// depot, engine and wagon without checking them again.
	void SetUp() override
	{
		TrainWorld::SetUp();
		ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(Line(11, 20, 20, 20, TRACKDIR_ALONG_X_TO_SW)));
		depot = s.Tile(10, 20);
		engine = FindEngine(false);
		wagon = FindEngine(true, 0, 255, false, 0);
		// 0xFFFF means that no engine fits. BuyTrain uses the same value as its default, to stand
		// for the engine picked here.
		ASSERT_NE(engine, 0xFFFFu);
		ASSERT_NE(wagon, 0xFFFFu);
	}

	/** An engine with the wagons behind it, stopped in the depot. */
	Vehicle *BuyTrain(uint wagons, uint eng = 0xFFFF)
	{
		Vehicle *v = Buy(depot, eng == 0xFFFF ? engine : eng);
		if (v == nullptr) return nullptr;
		for (uint i = 0; i < wagons; i++) {
			// Each wagon is bought loose and then moved behind the engine by a second command.
			// When either step fails the result is nullptr, but the parts bought so far stay in
			// the depot.
			Vehicle *w = Buy(depot, wagon);
			if (w == nullptr) return nullptr;
			// The first parameter holds the vehicle to move in its low 16 bits and the train to
			// join in its high 16. Moving vehicle 1025 to train 1024 gives 0x04000401.
			if (CommandFailed(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)v->index << 16, 0))) return nullptr;
		}
		return v;
	}
	// Gives one entry for each part from v to the end of the chain, so two results are equal only
	// when the trains have the same parts in the same order.
	static std::vector<uint> EnginesOf(const Vehicle *v)
	{
		std::vector<uint> out;
		for (; v != nullptr; v = v->next)
			out.push_back(v->engine);
		return out;
	}
	// Sums from v to the end of the chain. Pass the front part to get the whole train; a part
	// further back leaves out what stands before it. A null v gives 0.
	static int64 ValueOf(const Vehicle *v)
	{
		int64 sum = 0;
		for (; v != nullptr; v = v->next)
			sum += v->value;
		return sum;
	}
	/** A station record of the company (no tiles): enough for orders to it. */
	uint16 AddStation(TileIndex tile)
	{
		uint i = 0;
		while (IsValidStation(GetStation(i)))
			i++;
		Station *st = GetStation(i);
		st->base_tile = tile;
		st->rail_tile = tile;
		st->parts = STATION_PART_RAIL;
		st->owner = company;
		return (uint16)i;
	}
	bool AddOrder(const Vehicle *v, uint16 station)
	{
		// The insert position is the present order count, so the order goes to the end of the
		// list. The second parameter packs the order type below and the station number from bit
		// 16: station 3 adds 0x30000.
		return CommandSucceeded(
		    s.Exec(0, CMD_INSERT_ORDER, v->index | (uint32)v->order_count << 16, OT_TO_STATION | (uint32)station << 16));
	}
	uint CountTrainsIn(TileIndex tile)
	{
		// Counts chains, not parts. An engine with two wagons adds one to the engine list, and a
		// loose wagon adds one to the wagon list.
		std::vector<Vehicle *> engines, wagons;
		BuildDepotVehicleList(VEH_Train, tile, &engines, &wagons);
		return (uint)(engines.size() + wagons.size());
	}

	TileIndex depot = 0;
	// These are engine types, not vehicle indexes. GoogleTest builds a new fixture for each test,
	// and SetUp fills them in again.
	uint engine = 0, wagon = 0;
};

TEST_F(VehicleCommands, UnitNumbersTakeTheFirstGapAndFailWhenAllAreUsed)
{
	// A small limit lets five purchases use up every number from 1 to 5.
	_patch_settings.max_trains = 5;
	std::vector<Vehicle *> trains;
	for (int i = 0; i < 5; i++) {
		Vehicle *v = Buy(depot, engine);
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->unit_number, i + 1);
		trains.push_back(v);
	}
	// The free number found, 6, lies above the limit of 5, and that is how a purchase learns that
	// no number is left.
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 6) << "all taken: one past the limit";
	EXPECT_EQ(Buy(depot, engine), nullptr);
	EXPECT_EQ(s.LastError(), STR_00B9_TOO_MANY_VEHICLES_IN);

	// trains[2] was the third purchase and holds number 3. Selling it opens a gap in the middle,
	// which must be filled before anything at the end.
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, trains[2]->index, 1)));
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 3);
	Vehicle *again = Buy(depot, engine);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again->unit_number, 3);

	/* A number above a lowered limit fits no slot and never reaches past the scratch array. */
	trains[4]->unit_number = 400;
	// The numbers in use are now 1, 2, 3, 4 and 400. With a limit of 4, the first four fill every
	// slot and 400 must be passed over, so the answer is 4 + 1.
	_patch_settings.max_trains = 4;
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 5);
	/* Wagons get none, and another company's numbers are its own. */
	EXPECT_EQ(Buy(depot, wagon)->unit_number, 0);
	// Numbers are counted for the acting company. The switch comes last because the purchases
	// above have to be made by the company that owns the trains.
	_acting_player = (Owner)(company + 1);
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 1);
}

TEST_F(VehicleCommands, ServiceIntervalLimitsByMode)
{
	Vehicle *v = Buy(depot, engine);
	ASSERT_NE(v, nullptr);
	// Both ends of each range are tested from both sides: 5 to 90 in percent mode, 30 to 800 in
	// days. 0x80000000 is negative when read as a signed number, so a signed check of the upper
	// limit alone would let it pass.
	struct Case {
		bool percent;
		uint32 interval;
		bool ok;
	} cases[] = {
	    {true, 4, false},  {true, 5, true},    {true, 90, true},    {true, 91, false},           {false, 29, false},
	    {false, 30, true}, {false, 800, true}, {false, 801, false}, {false, 0x80000000u, false},
	};
	for (const Case &c : cases) {
		_patch_settings.servint_ispercent = c.percent;
		// The interval goes back to 77, a value no case uses. A refused command can then be told
		// from one that stored its number, and an earlier accepted case cannot hide a failure.
		v->service_period = 77;
		CommandResult r = s.Exec(0, CMD_SET_SERVICE_INTERVAL, v->index, c.interval);
		EXPECT_EQ(CommandSucceeded(r), c.ok) << c.percent << " " << c.interval;
		EXPECT_EQ(v->service_period, c.ok ? (int32)c.interval : 77);
	}
	// In days, 100 is a valid interval, so the two refusals below come from the vehicle index and
	// the owner. In percent mode 100 would be refused for its size.
	_patch_settings.servint_ispercent = false;
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_SET_SERVICE_INTERVAL, 0xFFFF, 100))) << "no such vehicle";
	s.ActAs((Owner)(company + 1));
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_SET_SERVICE_INTERVAL, v->index, 100))) << "another company's";
}

TEST_F(VehicleCommands, NamesAreStoredAndReplaced)
{
	Vehicle *v = Buy(depot, engine);
	ASSERT_NE(v, nullptr);
	_pending_command_text = "";
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_SET_VEHICLE_NAME, v->index)));
	_pending_command_text = "Flyer";
	EXPECT_TRUE(CommandSucceeded(s.Test(0, CMD_SET_VEHICLE_NAME, v->index)));
	EXPECT_FALSE(IsUserNameString(v->name_string)) << "a test keeps nothing";
	// The text is set again so that the executed command does not depend on the test run having
	// left it in place.
	_pending_command_text = "Flyer";
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_VEHICLE_NAME, v->index)));
	ASSERT_TRUE(IsUserNameString(v->name_string));
	char buf[64];
	// The last argument points at the final byte of the buffer, not past it.
	CopyCustomName(buf, v->name_string, buf + sizeof(buf) - 1);
	EXPECT_STREQ(buf, "Flyer");
	uint16 first = v->name_string;
	_pending_command_text = "Rocket";
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_VEHICLE_NAME, v->index)));
	CopyCustomName(buf, first, buf + sizeof(buf) - 1);
	// The new name may have been given the slot of the old one, in which case both ids are equal.
	// Otherwise reading the old id must give an empty text.
	EXPECT_TRUE(v->name_string == first || buf[0] == '\0') << "the old name is freed";
}

TEST_F(VehicleCommands, CloningAMultiheadedTrainBuysEachEngineOnceAndKeepsReversedWagons)
{
	// The last argument asks for an engine with two heads, so that one purchase creates both a
	// front and a rear part.
	uint twin = FindEngine(false, 0, 255, true);
	ASSERT_NE(twin, 0xFFFFu);
	Vehicle *v = BuyTrain(2, twin);
	ASSERT_NE(v, nullptr);
	Vehicle *second_wagon = v->next->next;
	ASSERT_TRUE(second_wagon != nullptr);
	// The flag is set on a single part of the original. The count of 1 further down shows that the
	// clone repeats it on one part, neither losing it nor spreading it over the train.
	second_wagon->u.rail.rail_flags |= RAILF_REVERSED;
	v->service_period = 123;

	// The value, the part list and the money are read before cloning, so that the clone's price
	// can be compared with the original alone.
	const int64 value = ValueOf(v);
	const std::vector<uint> engines = EnginesOf(v);
	const int64 before = s.Company(company).money64;
	ASSERT_TRUE(s.Do(depot, CMD_DUPLICATE_VEHICLE, v->index, 0));
	// The clone command leaves the index of the new front engine in this global. It must be read
	// before the next purchase or clone overwrites it.
	Vehicle *c = GetVehicle(_new_vehicle_index);
	ASSERT_NE(c, v);
	EXPECT_TRUE(IsFrontEngine(c));
	EXPECT_EQ(EnginesOf(c), engines) << "same parts in the same order, the rear half once";
	// The expected price can be taken from the parts' values because the train has just been
	// bought and has not depreciated yet.
	EXPECT_EQ(before - s.Company(company).money64, value) << "at the parts' prices";
	EXPECT_EQ(c->service_period, 123);
	EXPECT_NE(c->unit_number, v->unit_number);
	uint reversed = 0;
	for (const Vehicle *u = c; u != nullptr; u = u->next) {
		if (u->u.rail.rail_flags & RAILF_REVERSED) reversed++;
	}
	EXPECT_EQ(reversed, 1u);
	EXPECT_TRUE(IsRailDepotTile(c->tile));

	/* Clones fail as the first failing purchase fails: no money, no clone. */
	s.SetMoney(company, 10);
	EXPECT_FALSE(s.Do(depot, CMD_DUPLICATE_VEHICLE, v->index, 0));
	EXPECT_TRUE(CommandFailed(s.Exec(depot, CMD_DUPLICATE_VEHICLE, second_wagon->index, 0))) << "only front engines";
}

TEST_F(VehicleCommands, CloneCopiesOrSharesTheOrders)
{
	Vehicle *v = BuyTrain(1);
	ASSERT_NE(v, nullptr);
	const uint16 a = AddStation(s.Tile(30, 30)), b = AddStation(s.Tile(40, 30));
	ASSERT_TRUE(AddOrder(v, a));
	ASSERT_TRUE(AddOrder(v, b));
	// A last parameter of 1 makes the clone share the order list; 0, two lines down, gives it a
	// list of its own.
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_DUPLICATE_VEHICLE, v->index, 1)));
	Vehicle *shared = GetVehicle(_new_vehicle_index);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_DUPLICATE_VEHICLE, v->index, 0)));
	Vehicle *copied = GetVehicle(_new_vehicle_index);
	EXPECT_EQ(shared->orders, v->orders);
	EXPECT_TRUE(HasSharedOrderList(v));
	ASSERT_NE(copied->orders, nullptr);
	// The copy must be a different list with equal contents: two orders, the second of them to
	// station b.
	EXPECT_NE(copied->orders, v->orders);
	EXPECT_EQ(copied->order_count, 2);
	EXPECT_EQ(copied->orders->next->destination, b);

	/* The station list and the shared-orders list, the last sharer first. */
	std::vector<Vehicle *> list;
	// All three trains have an order to station b, whether their list is shared or copied, so the
	// station list finds 3.
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, b, 0, 0, VLW_STATION_LIST), 3u);
	// This list is selected by the index of the first order. Only the original and the sharing
	// clone hold that order, so the copied one is left out and 2 remain.
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, 0, v->orders->index, 0, VLW_SHARED_ORDERS), 2u);
	EXPECT_EQ(list.front(), v->shared_next != nullptr ? shared : v);
}

TEST_F(VehicleCommands, MassStartInADepotStartsTheStoppedAndLeavesTheRunning)
{
	Vehicle *a = BuyTrain(1);
	Vehicle *b = BuyTrain(1);
	Vehicle *running = BuyTrain(0);
	ASSERT_TRUE(a && b && running);
	// One train is started beforehand. A mass start that merely toggled each train would stop this
	// one again.
	ASSERT_TRUE(Start(running));
	ASSERT_FALSE(running->vehstatus & VS_STOPPED);

	// The last parameter holds the vehicle kind in its low bits; 0x20 asks for a start. The call
	// for the company list further down adds 0x40 and leaves out 0x20, and so stops the trains.
	ASSERT_TRUE(s.Do(depot, CMD_HALT_RESUME_MANY, 0, VEH_Train | 0x20));
	EXPECT_FALSE(a->vehstatus & VS_STOPPED);
	EXPECT_FALSE(b->vehstatus & VS_STOPPED);
	EXPECT_FALSE(running->vehstatus & VS_STOPPED) << "a running train is not stopped by a start";
	/* Nothing stopped is left: the command fails. */
	EXPECT_FALSE(s.Do(depot, CMD_HALT_RESUME_MANY, 0, VEH_Train | 0x20));

	/* The company list: stop them all. */
	ASSERT_TRUE(s.Do(0, CMD_HALT_RESUME_MANY, 0, VEH_Train | 0x40 | VLW_STANDARD));
	EXPECT_TRUE(a->vehstatus & VS_STOPPED);
	EXPECT_TRUE(running->vehstatus & VS_STOPPED);

	// These low bits name none of the vehicle kinds that can be bought. 0x20 lies outside them, so
	// the command reads the same bad kind and must refuse it.
	for (uint32 bad : {0x0Fu, 0x14u, 0x15u, 0x1Fu}) {
		EXPECT_TRUE(CommandFailed(s.Exec(depot, CMD_HALT_RESUME_MANY, 0, bad | 0x20))) << bad;
	}
	// The kind of list starts at bit 8, so the loop tries 0x400 to 0x700. Both mass commands must
	// refuse them.
	for (uint32 kind = 4; kind < 8; kind++) {
		EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HALT_RESUME_MANY, 0, VEH_Train | 0x60 | kind << 8))) << kind;
		EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_TRAIN_TO_DEPOT, 0, 2 | kind << 8))) << kind;
	}
}

TEST_F(VehicleCommands, SellingADepotsContentsReturnsTheirValue)
{
	// The depot gets all three sorts of chain: an engine with wagons, an engine alone and a loose
	// wagon. The sale has to find each of them.
	Vehicle *a = BuyTrain(2);
	Vehicle *b = BuyTrain(0);
	Vehicle *loose = Buy(depot, wagon);
	ASSERT_TRUE(a && b && loose);
	ASSERT_TRUE(IsFreeWagon(loose));
	const int64 value = ValueOf(a) + ValueOf(b) + ValueOf(loose);
	// Costs are positive and income negative, so a sale that would earn the full value reports
	// minus that value. The test run sells nothing, which is why the real sale below can still
	// earn it.
	EXPECT_EQ(s.Test(depot, CMD_SELL_OFF_DEPOT_CONTENTS, 0, VEH_Train), -(CommandResult)value);
	const int64 before = s.Company(company).money64;
	ASSERT_TRUE(s.Do(depot, CMD_SELL_OFF_DEPOT_CONTENTS, 0, VEH_Train));
	EXPECT_EQ(s.Company(company).money64 - before, value);
	EXPECT_EQ(CountTrainsIn(depot), 0u);
	EXPECT_FALSE(s.Do(depot, CMD_SELL_OFF_DEPOT_CONTENTS, 0, VEH_Train)) << "an empty depot";
	EXPECT_FALSE(s.Do(depot, CMD_SELL_OFF_DEPOT_CONTENTS, 0, 0x14));
}

TEST_F(VehicleCommands, ListsHoldTheChainHeadsOfTheirKind)
{
	Vehicle *a = BuyTrain(2);
	Vehicle *b = BuyTrain(0);
	Vehicle *loose = Buy(depot, wagon);
	ASSERT_TRUE(a && b && loose);
	std::vector<Vehicle *> list;
	// Three chains stand in the depot, but the loose wagon is no train and is not listed, so 2 are
	// found.
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, 0, 0, 0, VLW_STANDARD), 2u);
	EXPECT_EQ(list, (std::vector<Vehicle *>{a, b}));
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Road, company, 0, 0, 0, VLW_STANDARD), 0u);
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, 0, 0, 0, 0x400), 0u) << "an unknown kind lists nothing";

	std::vector<Vehicle *> engines, wagons;
	// The depot list does show loose wagons, in a vector of their own. The wagons coupled to a are
	// in neither vector, since only heads are listed.
	BuildDepotVehicleList(VEH_Train, depot, &engines, &wagons);
	EXPECT_EQ(engines, (std::vector<Vehicle *>{a, b}));
	EXPECT_EQ(wagons, (std::vector<Vehicle *>{loose}));
}

TEST_F(VehicleCommands, FullLoadAnyWaitsUntilOneCargoIsLoaded)
{
	_patch_settings.full_load_any = true;
	Vehicle *v = BuyTrain(3);
	ASSERT_NE(v, nullptr);
	/* The train stands at station 0: marking its tile a station tile is enough for the test. */
	Station *st = GetStation(0);
	ASSERT_NE(st, nullptr);
	v->last_station = 0;
	Vehicle *coal1 = v->next, *coal2 = coal1->next, *mail = coal2->next;
	// Two wagons share cargo 1 and the third carries cargo 2, so the rule has to add up the load
	// by cargo instead of looking at single wagons.
	for (Vehicle *w : {coal1, coal2}) {
		w->cargo_type = 1;
		w->capacity = 30;
	}
	mail->cargo_type = 2;
	mail->capacity = 20;
	// Without capacity the engine has no room to fill and cannot influence the result.
	v->capacity = 0;
	v->current_order.type = OT_LOADING;
	v->current_order.flags = OFLAG_FULL_LOAD;
	SetTileType(v->tile, MP_STATION);

	// Coal is complete at 60 units over two wagons and mail at 20. In the first case coal has 30
	// of 60 and mail 0 of 20, so no cargo is complete and the train waits.
	struct Case {
		uint16 coal1, coal2, mail;
		bool keep;
	} cases[] = {
	    {30, 0, 0, true},   ///< one coal wagon full, the other empty: wait
	    {30, 30, 0, false}, ///< all coal loaded: leave with the mail empty
	    {0, 0, 20, false},  ///< all mail loaded
	    {30, 30, 20, false},
	};
	for (const Case &c : cases) {
		coal1->load = c.coal1;
		coal2->load = c.coal2;
		mail->load = c.mail;
		EXPECT_EQ(ShouldKeepLoading(v), c.keep) << c.coal1 << " " << c.coal2 << " " << c.mail;
	}
	/* Cargo waiting for a part with room keeps it waiting. */
	coal1->load = coal2->load = 30;
	mail->load = 0;
	// Coal is complete, which alone would let the train go. Five units of cargo 2 at the station
	// and an empty mail wagon hold it back.
	st->goods[2].cargo_word = 5;
	EXPECT_TRUE(ShouldKeepLoading(v));
	st->goods[2].cargo_word = 0;

	/* Without the rule any part with room waits. */
	_patch_settings.full_load_any = false;
	// The same loads let the train leave under the other rule; now the empty mail wagon is reason
	// enough to wait, even with no mail at the station.
	EXPECT_TRUE(ShouldKeepLoading(v));
	mail->load = 20;
	EXPECT_FALSE(ShouldKeepLoading(v));
	_patch_settings.full_load_any = true;
	/* Off a station tile nothing waits. */
	mail->load = 0;
	// The mail wagon has room again, so only the changed tile type can turn the answer to false.
	SetTileType(v->tile, MP_RAILWAY);
	EXPECT_FALSE(ShouldKeepLoading(v));
}

} // namespace

namespace {

/** The first engine slot of a kind that passes the test; 0xFFFF when none. */
template <typename F> uint FindSlot(uint from, uint to, F &&test)
{
	for (uint e = from; e < to; e++) {
		if (test(e)) return e;
	}
	// The test that uses this rejects 0xFFFF for each engine it looks up, since it would otherwise
	// read the engine tables far out of range.
	return 0xFFFF;
}

/** The company colour a palette word draws in (colour 1). */
uint PaletteColour(uint32 pal)
{
	// The sprite is in the high 16 bits. One-colour maps start at 775, so 782 is colour 7.
	// Two-colour maps start at 5638 and add 16 times the second colour: 5638 + 7 + 16 * 7 = 5757,
	// and (5757 - 5638) & 15 gives 7 again.
	uint sprite = pal >> 16;
	return sprite >= 5638 ? (sprite - 5638) & 15 : sprite - 775;
}

TEST_F(VehicleCommands, LiveriesFollowTheEngineClassAndTheSetting)
{
	PlayerRecord &p = s.Company(company);
	// Engines are looked up by their properties. A traction of 255 accepts any kind, while the
	// multiple-unit flag has to match exactly.
	auto is_engine = [](uint e, uint railtype, uint traction, bool mu) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		return !(rvi->info_flags & RVI_WAGON) && GetEngine(e)->railtype == railtype &&
		       (traction == 255 || rvi->traction_kind == traction) && ((_engine_info[e].model_flags & EBI_MULTIPLE_UNIT) != 0) == mu;
	};
	const uint steam = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_engine(e, 0, 0, false); });
	const uint diesel = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_engine(e, 0, 1, false); });
	const uint electric = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_engine(e, 1, 2, false); });
	const uint monorail = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_engine(e, 2, 255, false); });
	const uint maglev = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_engine(e, 3, 255, false); });
	auto is_wagon = [](uint e, int cargo) {
		return (RailVehInfo(e)->info_flags & RVI_WAGON) && GetEngine(e)->railtype == 0 &&
		       (cargo < 0 || RailVehInfo(e)->cargo_type == cargo);
	};
	const uint coach = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_wagon(e, 0); });
	const uint hopper = FindSlot(0, NUM_TRAIN_ENGINES, [&](uint e) { return is_wagon(e, 1); });
	const uint bus = FindSlot(ROAD_ENGINES_INDEX, SHIP_ENGINES_INDEX, [](uint e) { return RoadVehInfo(e)->cargo_type == 0; });
	const uint lorry = FindSlot(ROAD_ENGINES_INDEX, SHIP_ENGINES_INDEX, [](uint e) { return RoadVehInfo(e)->cargo_type != 0; });
	const uint ferry = FindSlot(SHIP_ENGINES_INDEX, AIRCRAFT_ENGINES_INDEX, [](uint e) { return ShipVehInfo(e)->cargo_type == 0; });
	const uint tanker = FindSlot(SHIP_ENGINES_INDEX, AIRCRAFT_ENGINES_INDEX, [](uint e) { return ShipVehInfo(e)->cargo_type != 0; });
	auto aircraft_of = [](uint8 kind) {
		return FindSlot(AIRCRAFT_ENGINES_INDEX, NUM_ENGINES, [kind](uint e) { return AircraftVehInfo(e)->subtype == kind; });
	};
	// The subtype is compared as a whole, so a plane with both bits set is not taken for a small
	// one.
	const uint heli = aircraft_of(0), small = aircraft_of(AIR_CTOL), large = aircraft_of(AIR_CTOL | AIR_FAST);
	for (uint e : {steam, diesel, electric, monorail, maglev, coach, hopper, bus, lorry, ferry, tanker, heli, small, large})
		ASSERT_NE(e, 0xFFFFu);

	// A parent of 0xFFFF means no leading engine, and a cargo of 255 means the engine type's own
	// cargo. A coach follows its leader, with schemes 8, 9 and 10 for steam, diesel and electric;
	// refitted to coal it takes 11, like the hopper.
	struct Case {
		const char *what;
		uint engine, parent, cargo, scheme;
	} cases[] = {
	    {"steam engine", steam, 0xFFFF, 255, 1},
	    {"diesel engine", diesel, 0xFFFF, 255, 2},
	    {"electric engine", electric, 0xFFFF, 255, 3},
	    {"monorail engine", monorail, 0xFFFF, 255, 4},
	    {"maglev engine", maglev, 0xFFFF, 255, 5},
	    {"coach alone", coach, 0xFFFF, 255, 8},
	    {"coach behind steam", coach, steam, 255, 8},
	    {"coach behind diesel", coach, diesel, 255, 9},
	    {"coach behind electric", coach, electric, 255, 10},
	    {"mail behind diesel", coach, diesel, 2, 9},
	    {"coach refitted to coal", coach, diesel, 1, 11},
	    {"hopper", hopper, diesel, 255, 11},
	    {"bus", bus, 0xFFFF, 255, 12},
	    {"bus refitted", bus, 0xFFFF, 3, 13},
	    {"lorry", lorry, 0xFFFF, 255, 13},
	    {"ferry", ferry, 0xFFFF, 255, 14},
	    {"tanker", tanker, 0xFFFF, 255, 15},
	    {"helicopter", heli, 0xFFFF, 255, 16},
	    {"small aircraft", small, 0xFFFF, 255, 17},
	    {"large aircraft", large, 0xFFFF, 255, 18},
	};
	_patch_settings.liveries = 2;
	for (const Case &c : cases) {
		// Only the expected scheme gets colour 7 and all others get 3, so a 7 proves that this
		// scheme was chosen. The loop also puts back the in_use flag cleared by the case before.
		for (uint i = 0; i < NUM_LIVERIES; i++) {
			p.liveries[i].in_use = 1;
			p.liveries[i].colour1 = p.liveries[i].colour2 = i == c.scheme ? 7 : 3;
		}
		EXPECT_EQ(PaletteColour(ChooseEnginePalette(c.engine, company, c.parent, c.cargo)), 7u) << c.what;
		/* A scheme the company does not use falls back to the default. */
		p.liveries[c.scheme].in_use = 0;
		EXPECT_EQ(PaletteColour(ChooseEnginePalette(c.engine, company, c.parent, c.cargo)), 3u) << c.what;
	}

	/* The setting: 0 never, 1 only the player's own company, 2 everyone; without the default in use, never. */
	for (uint i = 0; i < NUM_LIVERIES; i++) {
		p.liveries[i].in_use = 1;
		p.liveries[i].colour1 = p.liveries[i].colour2 = i == 1 ? 7 : 3;
	}
	// Scheme 1, for steam, has colour 7 and the default 3. With setting 1 and another company as
	// the interactive player, the steam engine gets 3.
	struct SettingCase {
		uint8 setting;
		bool interactive, default_in_use;
		uint colour;
	} settings[] = {
	    {0, true, true, 3}, {1, true, true, 7}, {1, false, true, 3}, {2, false, true, 7}, {2, true, false, 3},
	};
	for (const SettingCase &c : settings) {
		_patch_settings.liveries = c.setting;
		_interactive_player = c.interactive ? company : (Owner)(company + 1);
		p.liveries[0].in_use = c.default_in_use;
		EXPECT_EQ(PaletteColour(GetEngineColourPalette(steam, company)), c.colour) << (int)c.setting << c.interactive << c.default_in_use;
	}
	_interactive_player = company;
	/* A vehicle's palette: a wagon takes the scheme of the engine that leads it. */
	_patch_settings.liveries = 2;
	p.liveries[0].in_use = 1;
	// Scheme 9 is for coaches behind a diesel. Giving it a colour that no other scheme has shows
	// that the wagon's palette was looked up through the engine at the head of its chain.
	p.liveries[9].colour1 = 9;
	Vehicle *v = Buy(depot, diesel);
	Vehicle *w = Buy(depot, coach);
	ASSERT_TRUE(v && w);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)v->index << 16, 0)));
	EXPECT_EQ(PaletteColour(GetVehicleColourPalette(w)), 9u);
	EXPECT_EQ(GetVehicleColourPalette(w) & 0x8000, 0x8000u) << "a recolour sprite word";
}

} // namespace

namespace {

TEST_F(VehicleCommands, RefitCostsByKindAndRefitsByClimate)
{
	struct Case {
		uint engine;
		int32 base;
	} cases[] = {
	    {wagon, 2 * _live_prices[16]},
	    {engine, 2 * _live_prices[15]},
	    {ROAD_ENGINES_INDEX, _live_prices[18]},
	    {SHIP_ENGINES_INDEX, _live_prices[19]},
	    {AIRCRAFT_ENGINES_INDEX, _live_prices[17]},
	};
	for (const Case &c : cases) {
		const uint8 factor = _engine_info[c.engine].refit_cost_factor;
		// The price is multiplied by the factor in 64 bits before the shift, as the product may
		// not fit in 32. A base of 2048 and a factor of 10 give 20480 >> 10 = 20.
		EXPECT_EQ(GetRefitCost(c.engine), (int32)(((int64)c.base * factor) >> 10)) << c.engine;
	}

	/* Every bit set: each climate's cargo slots are refit targets, except the slot without a cargo. */
	const uint32 mask = _engine_info[wagon].refit_cargo_mask;
	_engine_info[wagon].refit_cargo_mask = 0xFFFFFFFFu;
	for (uint climate = 0; climate < 4; climate++) {
		_opt_ptr->landscape = (uint8)climate;
		for (uint slot = 0; slot < 12; slot++) {
			EXPECT_EQ(IsEngineRefittableTo(wagon, slot), _global_cargo_id[climate][slot] != 255) << climate << " " << slot;
		}
		// A climate has slots 0 to 11. Slot 12 is out of range and must be refused even with every
		// mask bit set.
		EXPECT_FALSE(IsEngineRefittableTo(wagon, 12));
	}
	/* Only the bit of the slot's global cargo counts. */
	_opt_ptr->landscape = 3;
	// The mask is indexed by global cargo, not by climate slot. Only the bit behind slot 1 of
	// climate 3 is set, so slot 1 passes, slot 0 does not, and the first refit cargo is 1.
	_engine_info[wagon].refit_cargo_mask = 1u << _global_cargo_id[3][1];
	EXPECT_TRUE(IsEngineRefittableTo(wagon, 1));
	EXPECT_FALSE(IsEngineRefittableTo(wagon, 0));
	EXPECT_EQ(GetFirstRefitCargo(wagon), 1);
	_engine_info[wagon].refit_cargo_mask = 0;
	// 255 is the answer when no cargo fits.
	EXPECT_EQ(GetFirstRefitCargo(wagon), 255);
	_engine_info[wagon].refit_cargo_mask = mask;
	_opt_ptr->landscape = 0;
}

} // namespace

namespace {

TEST_F(VehicleCommands, AShipAtTheMapsWestEdgeLooksForItsDockOnTheMapOnly)
{
	Vehicle *ship = ClaimVehicleSlot();
	ship->type = VEH_Ship;
	ship->owner = company;
	ship->engine = SHIP_ENGINES_INDEX;
	ship->capacity = 10;
	// On a map 64 tiles wide this tile has index 640. Two steps of -1 by index lead to 638, which
	// is tile (62, 9) on the row above, so each step must be checked against the map's edge.
	ship->tile = s.Tile(0, 10);
	/* Where the steps in -x would land if they ran on by index: the row above, at the far east. */
	SetTileType(s.Tile(62, 9), MP_STATION);
	EXPECT_FALSE(ShouldKeepLoading(ship));
	SetTileType(s.Tile(62, 9), MP_CLEAR);
	SetTileType(s.Tile(1, 10), MP_STATION);
	EXPECT_TRUE(ShouldKeepLoading(ship)) << "a dock beside it";
	ship->load = 10;
	EXPECT_FALSE(ShouldKeepLoading(ship)) << "full";
	SetTileType(s.Tile(1, 10), MP_CLEAR);
	// Type 0 gives the hand-made ship's slot back to the pool.
	ship->type = 0;
}

} // namespace

/* A vehicle is bought only while the order pool has room for one order more; wagons, which carry no orders, always. */
TEST_F(VehicleCommands, NoVehicleIsBoughtWithoutRoomForAnOrder)
{
	// The limits are raised so that a refused purchase is due to the order pool and not to the
	// number of vehicles.
	_patch_settings.max_roadveh = _patch_settings.max_ships = _patch_settings.max_aircraft = 500;
	const uint saved_max = _Order_pool.max_blocks;
	// With the maximum set to the present block count, the pool cannot grow while the loop below
	// uses it up.
	_Order_pool.max_blocks = _Order_pool.current_blocks;
	std::vector<Order *> taken;
	for (Order *o; (o = ClaimOrder()) != nullptr;) {
		// Setting a type marks the order as used. Without it the slot would still count as free,
		// and the loop would have no end.
		o->type = OT_VOID;
		taken.push_back(o);
	}
	ASSERT_FALSE(taken.empty());
	struct Kind {
		const char *what;
		std::function<bool()> buy;
	} kinds[] = {
	    {"train engine", [&] { return Buy(depot, engine) != nullptr; }},
	    {"road vehicle",
	     [&] {
		     Vehicle *v = nullptr;
		     return CommandSucceeded(ClaimBoughtVehicle(VEH_Road, ROAD_ENGINES_INDEX, depot, 0, 0, 100, &v));
	     }},
	    {"ship",
	     [&] {
		     Vehicle *v = nullptr;
		     return CommandSucceeded(ClaimBoughtVehicle(VEH_Ship, SHIP_ENGINES_INDEX, depot, 0, 0, 100, &v));
	     }},
	    {"aircraft",
	     [&] {
		     // For aircraft the step that picks a unit number is called on its own; it has to
		     // include the check for a free order.
		     uint16 unit;
		     return PickUnitNumberForPurchase(VEH_Aircraft, 0, &unit);
	     }},
	};
	for (const Kind &k : kinds) {
		SCOPED_TRACE(k.what);
		EXPECT_FALSE(k.buy());
		if (std::string(k.what) == "train engine") {
			EXPECT_EQ(s.LastError(), STR_00B9_TOO_MANY_VEHICLES_IN);
		}
	}
	EXPECT_NE(Buy(depot, wagon), nullptr);

	// One slot is freed for all four kinds together. Each must succeed in turn, which shows that a
	// purchase asks for room but does not take the order.
	taken.back()->type = OT_EMPTY;
	for (const Kind &k : kinds) {
		SCOPED_TRACE(k.what);
		EXPECT_TRUE(k.buy()) << "one free order is room enough";
	}
	// The pool outlives this test, so its limit is put back.
	_Order_pool.max_blocks = saved_max;
}
