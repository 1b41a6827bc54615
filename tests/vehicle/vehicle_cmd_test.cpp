/** @file vehicle_cmd_test.cpp Commands over every vehicle kind: unit numbers, service intervals, names, clones, the depot and list
 * mass commands, the full-load test and liveries. */
#include "vehicle/train_fixture.h"

#include "core/misc.h"
#include "core/settings.h"
#include "vehicle/vehicle_cmd.h"
#include "world/station.h"

#include <cstring>
#include <vector>

using namespace corvane_test;

namespace {

class VehicleCommands : public TrainWorld {
  protected:
	void SetUp() override
	{
		TrainWorld::SetUp();
		ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(Line(11, 20, 20, 20, TRACKDIR_ALONG_X_TO_SW)));
		depot = s.Tile(10, 20);
		engine = FindEngine(false);
		wagon = FindEngine(true, 0, 255, false, 0);
		ASSERT_NE(engine, 0xFFFFu);
		ASSERT_NE(wagon, 0xFFFFu);
	}

	/** An engine with the wagons behind it, stopped in the depot. */
	Vehicle *BuyTrain(uint wagons, uint eng = 0xFFFF)
	{
		Vehicle *v = Buy(depot, eng == 0xFFFF ? engine : eng);
		if (v == nullptr) return nullptr;
		for (uint i = 0; i < wagons; i++) {
			Vehicle *w = Buy(depot, wagon);
			if (w == nullptr) return nullptr;
			if (CommandFailed(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)v->index << 16, 0))) return nullptr;
		}
		return v;
	}
	static std::vector<uint> EnginesOf(const Vehicle *v)
	{
		std::vector<uint> out;
		for (; v != nullptr; v = v->next)
			out.push_back(v->engine);
		return out;
	}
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
		return CommandSucceeded(
		    s.Exec(0, CMD_INSERT_ORDER, v->index | (uint32)v->order_count << 16, OT_TO_STATION | (uint32)station << 16));
	}
	uint CountTrainsIn(TileIndex tile)
	{
		std::vector<Vehicle *> engines, wagons;
		BuildDepotVehicleList(VEH_Train, tile, &engines, &wagons);
		return (uint)(engines.size() + wagons.size());
	}

	TileIndex depot = 0;
	uint engine = 0, wagon = 0;
};

TEST_F(VehicleCommands, UnitNumbersTakeTheFirstGapAndFailWhenAllAreUsed)
{
	_patch_settings.max_trains = 5;
	std::vector<Vehicle *> trains;
	for (int i = 0; i < 5; i++) {
		Vehicle *v = Buy(depot, engine);
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->unit_number, i + 1);
		trains.push_back(v);
	}
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 6) << "all taken: one past the limit";
	EXPECT_EQ(Buy(depot, engine), nullptr);
	EXPECT_EQ(s.LastError(), STR_00B9_TOO_MANY_VEHICLES_IN);

	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, trains[2]->index, 1)));
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 3);
	Vehicle *again = Buy(depot, engine);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again->unit_number, 3);

	/* A number above a lowered limit fits no slot and never reaches past the scratch array. */
	trains[4]->unit_number = 400;
	_patch_settings.max_trains = 4;
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 5);
	/* Wagons get none, and another company's numbers are its own. */
	EXPECT_EQ(Buy(depot, wagon)->unit_number, 0);
	_acting_player = (Owner)(company + 1);
	EXPECT_EQ(GetFreeUnitNumber(VEH_Train), 1);
}

TEST_F(VehicleCommands, ServiceIntervalLimitsByMode)
{
	Vehicle *v = Buy(depot, engine);
	ASSERT_NE(v, nullptr);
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
		v->service_period = 77;
		CommandResult r = s.Exec(0, CMD_SET_SERVICE_INTERVAL, v->index, c.interval);
		EXPECT_EQ(CommandSucceeded(r), c.ok) << c.percent << " " << c.interval;
		EXPECT_EQ(v->service_period, c.ok ? (int32)c.interval : 77);
	}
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
	_pending_command_text = "Flyer";
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_VEHICLE_NAME, v->index)));
	ASSERT_TRUE(IsUserNameString(v->name_string));
	char buf[64];
	CopyCustomName(buf, v->name_string, buf + sizeof(buf) - 1);
	EXPECT_STREQ(buf, "Flyer");
	uint16 first = v->name_string;
	_pending_command_text = "Rocket";
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_VEHICLE_NAME, v->index)));
	CopyCustomName(buf, first, buf + sizeof(buf) - 1);
	EXPECT_TRUE(v->name_string == first || buf[0] == '\0') << "the old name is freed";
}

TEST_F(VehicleCommands, CloningAMultiheadedTrainBuysEachEngineOnceAndKeepsReversedWagons)
{
	uint twin = FindEngine(false, 0, 255, true);
	ASSERT_NE(twin, 0xFFFFu);
	Vehicle *v = BuyTrain(2, twin);
	ASSERT_NE(v, nullptr);
	Vehicle *second_wagon = v->next->next;
	ASSERT_TRUE(second_wagon != nullptr);
	second_wagon->u.rail.rail_flags |= RAILF_REVERSED;
	v->service_period = 123;

	const int64 value = ValueOf(v);
	const std::vector<uint> engines = EnginesOf(v);
	const int64 before = s.Company(company).money64;
	ASSERT_TRUE(s.Do(depot, CMD_DUPLICATE_VEHICLE, v->index, 0));
	Vehicle *c = GetVehicle(_new_vehicle_index);
	ASSERT_NE(c, v);
	EXPECT_TRUE(IsFrontEngine(c));
	EXPECT_EQ(EnginesOf(c), engines) << "same parts in the same order, the rear half once";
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
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_DUPLICATE_VEHICLE, v->index, 1)));
	Vehicle *shared = GetVehicle(_new_vehicle_index);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_DUPLICATE_VEHICLE, v->index, 0)));
	Vehicle *copied = GetVehicle(_new_vehicle_index);
	EXPECT_EQ(shared->orders, v->orders);
	EXPECT_TRUE(HasSharedOrderList(v));
	ASSERT_NE(copied->orders, nullptr);
	EXPECT_NE(copied->orders, v->orders);
	EXPECT_EQ(copied->order_count, 2);
	EXPECT_EQ(copied->orders->next->destination, b);

	/* The station list and the shared-orders list, the last sharer first. */
	std::vector<Vehicle *> list;
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, b, 0, 0, VLW_STATION_LIST), 3u);
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, 0, v->orders->index, 0, VLW_SHARED_ORDERS), 2u);
	EXPECT_EQ(list.front(), v->shared_next != nullptr ? shared : v);
}

TEST_F(VehicleCommands, MassStartInADepotStartsTheStoppedAndLeavesTheRunning)
{
	Vehicle *a = BuyTrain(1);
	Vehicle *b = BuyTrain(1);
	Vehicle *running = BuyTrain(0);
	ASSERT_TRUE(a && b && running);
	ASSERT_TRUE(Start(running));
	ASSERT_FALSE(running->vehstatus & VS_STOPPED);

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

	for (uint32 bad : {0x0Fu, 0x14u, 0x15u, 0x1Fu}) {
		EXPECT_TRUE(CommandFailed(s.Exec(depot, CMD_HALT_RESUME_MANY, 0, bad | 0x20))) << bad;
	}
	for (uint32 kind = 4; kind < 8; kind++) {
		EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HALT_RESUME_MANY, 0, VEH_Train | 0x60 | kind << 8))) << kind;
		EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_TRAIN_TO_DEPOT, 0, 2 | kind << 8))) << kind;
	}
}

TEST_F(VehicleCommands, SellingADepotsContentsReturnsTheirValue)
{
	Vehicle *a = BuyTrain(2);
	Vehicle *b = BuyTrain(0);
	Vehicle *loose = Buy(depot, wagon);
	ASSERT_TRUE(a && b && loose);
	ASSERT_TRUE(IsFreeWagon(loose));
	const int64 value = ValueOf(a) + ValueOf(b) + ValueOf(loose);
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
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, 0, 0, 0, VLW_STANDARD), 2u);
	EXPECT_EQ(list, (std::vector<Vehicle *>{a, b}));
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Road, company, 0, 0, 0, VLW_STANDARD), 0u);
	EXPECT_EQ(GenerateVehicleSortList(&list, VEH_Train, company, 0, 0, 0, 0x400), 0u) << "an unknown kind lists nothing";

	std::vector<Vehicle *> engines, wagons;
	BuildDepotVehicleList(VEH_Train, depot, &engines, &wagons);
	EXPECT_EQ(engines, (std::vector<Vehicle *>{a, b}));
	EXPECT_EQ(wagons, (std::vector<Vehicle *>{loose}));
}

TEST_F(VehicleCommands, FullLoadAnyWaitsUntilOneCargoIsLoaded)
{
	_patch_settings.full_load_any = true;
	Vehicle *v = BuyTrain(3);
	ASSERT_NE(v, nullptr);
	/* A station under the train: its first stand-in tile type is enough for the test. */
	Station *st = GetStation(0);
	ASSERT_NE(st, nullptr);
	v->last_station = 0;
	Vehicle *coal1 = v->next, *coal2 = coal1->next, *mail = coal2->next;
	for (Vehicle *w : {coal1, coal2}) {
		w->cargo_type = 1;
		w->capacity = 30;
	}
	mail->cargo_type = 2;
	mail->capacity = 20;
	v->capacity = 0;
	v->current_order.type = OT_LOADING;
	v->current_order.flags = OFLAG_FULL_LOAD;
	SetTileType(v->tile, MP_STATION);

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
	st->goods[2].cargo_word = 5;
	EXPECT_TRUE(ShouldKeepLoading(v));
	st->goods[2].cargo_word = 0;

	/* Without the rule any part with room waits. */
	_patch_settings.full_load_any = false;
	EXPECT_TRUE(ShouldKeepLoading(v));
	mail->load = 20;
	EXPECT_FALSE(ShouldKeepLoading(v));
	_patch_settings.full_load_any = true;
	/* Off a station tile nothing waits. */
	mail->load = 0;
	SetTileType(v->tile, MP_RAILWAY);
	EXPECT_FALSE(ShouldKeepLoading(v));
}

} // namespace
