/** @file ainew_state_test.cpp The second computer player's turns on small fixture worlds: routes built end to end, paces, money, tags. */
#include "ai/ai.h"
#include "ai/virezo/ainew.h"
#include "core/date.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/house.h"
#include "economy/house_table.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "pathfind/npf/aystar.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** The house type that accepts most passengers. */
uint BestPassengerHouse()
{
	uint best = 0;
	for (uint t = 0; t < NUM_HOUSE_TYPES; t++) {
		if (_house_type_tables.acceptance[t][0] > _house_type_tables.acceptance[best][0] && _house_type_tables.size_flags[t] == 0) best = t;
	}
	return best;
}

/** A town at the tile with houses round its centre and busy passengers. */
Town *BusyTown(Scenario &s, uint x, uint y)
{
	Town *t = PlaceTestTown(s.Tile(x, y));
	uint house = BestPassengerHouse();
	/* Two rows of houses, the street between them left open. */
	for (int dy : {-2, 2}) {
		for (int dx = -2; dx <= 2; dx++)
			MakeHouseTile(s.Tile(x + dx, y + dy), t->index, 0, HOUSE_STAGE_COMPLETE, house);
	}
	t->passengers_last_month = 400;
	t->passengers_moved_last_month = 0;
	return t;
}

class SecondPlayerTest : public testing::Test {
  protected:
	void SetUp() override
	{
		saved_speed = _opt.diff.competitor_speed;
		saved_ainew = _patch_settings.ainew_active;
		saved_disable = _patch_settings.ai_disable_veh_roadveh;
		saved_gotodepot = _patch_settings.gotodepot;
		saved_max_roadveh = _patch_settings.max_roadveh;
		_patch_settings.max_roadveh = 500;
		_patch_settings.ainew_active = true;
		_patch_settings.ai_disable_veh_roadveh = false;
		_opt.diff.competitor_speed = 4;
		SetUpEnginesAtGameStart();
		company = s.AddCompany(true);
		s.SetMoney(company, 2000000);
		_acting_player = OWNER_NONE;
	}
	void TearDown() override
	{
		_opt.diff.competitor_speed = saved_speed;
		_patch_settings.ainew_active = saved_ainew;
		_patch_settings.ai_disable_veh_roadveh = saved_disable;
		_patch_settings.gotodepot = saved_gotodepot;
		_patch_settings.max_roadveh = saved_max_roadveh;
	}
	AiNewState &Ai() { return s.Company(company).ainew; }

	/** One turn of the company as the frame gives it. */
	void Turn()
	{
		_acting_player = company;
		AiNew_CompanyStep(&s.Company(company));
		_acting_player = OWNER_NONE;
	}

	std::vector<const Vehicle *> RoadVehicles()
	{
		std::vector<const Vehicle *> out;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			const Vehicle *v = GetVehicle(i);
			if (v->type == VEH_Road && v->owner == company) out.push_back(v);
		}
		return out;
	}

	Scenario s;
	Owner company = 0;
	int32 saved_speed = 0;
	bool saved_ainew = false, saved_disable = false, saved_gotodepot = false;
	uint16 saved_max_roadveh = 0;
};

} // namespace

TEST_F(SecondPlayerTest, ABusRouteIsBuiltEndToEndAndItsBusesShuttle)
{
	BusyTown(s, 12, 32);
	BusyTown(s, 44, 32);
	_patch_settings.gotodepot = true;
	std::set<uint8> states;
	uint turns = 0;
	std::vector<uint8> start_positions;
	uint16 starting = INVALID_VEHICLE;
	for (; turns < 3000 && !(Ai().bought >= 2 && Ai().state == AI_STATE_BUILD_VEHICLE && Ai().wait < 5); turns++) {
		uint8 before = Ai().state;
		s.RunTicks(1);
		states.insert(Ai().state);
		/* The turn after a start runs the commands that started the vehicle. */
		if (starting != INVALID_VEHICLE) {
			start_positions.push_back(GetVehicle(starting)->order_position);
			starting = INVALID_VEHICLE;
		}
		if (before == AI_STATE_START_VEHICLE) starting = Ai().last_vehicle;
	}
	std::string seen;
	for (uint8 st : states)
		seen += std::to_string(st) + " ";
	ASSERT_GE(Ai().bought, 2) << "state " << (int)Ai().state << " seen " << seen << " tries " << Ai().tries << " plan " << (int)Ai().plan
	                          << " hq " << s.Company(company).hq_tile << " len " << Ai().request.route_length;
	for (uint8 st : {AI_STATE_WAKE_UP, AI_STATE_LOCATE_ROUTE, AI_STATE_FIND_PATH, AI_STATE_BUILD_PATH, AI_STATE_START_VEHICLE})
		EXPECT_TRUE(states.count(st)) << (int)st;
	s.RunTicks(30);

	/* Two bus stops of the company, joined by its road, a depot beside it. */
	const AiNewState &ai = Ai();
	for (TileIndex t : {ai.from_tile, ai.to_tile}) {
		ASSERT_TRUE(IsTileType(t, MP_STATION));
		EXPECT_TRUE(IsBusStop(t));
		EXPECT_EQ(GetTileOwner(t), company);
	}
	for (int32 i = 1; i < ai.request.route_length - 1; i++)
		EXPECT_TRUE(AiNew_HasRoad(ai.request.route[i])) << i;
	EXPECT_TRUE(IsTileType(ai.depot_tile, MP_STREET) && IsRoadDepotTile(ai.depot_tile));

	/* Buses sharing the first one's orders, under way. */
	std::vector<const Vehicle *> buses = RoadVehicles();
	ASSERT_GE(buses.size(), 2u);
	const Vehicle *first = GetVehicle(ai.first_vehicle);
	EXPECT_EQ(first->order_count, 3); // destination, source, the depot's service
	for (const Vehicle *v : buses) {
		EXPECT_EQ(v->orders, first->orders);
		EXPECT_EQ(v->cargo_type, 0);
	}
	EXPECT_EQ(first->vehstatus & VS_STOPPED, 0);
	/* Every other one starts the other way round. */
	ASSERT_GE(start_positions.size(), 2u);
	EXPECT_EQ(start_positions[0], 1);
	EXPECT_EQ(start_positions[1], 0);
}

TEST_F(SecondPlayerTest, ALorryRouteLoadsFullAtTheProducer)
{
	/* A coal producer and a consumer 40 tiles apart, as records: their areas are plain land. */
	auto add_industry = [&](uint x, uint8 produces, uint8 accepts) {
		Industry *i = AllocateIndustry();
		i->xy = s.Tile(x, 30);
		i->width = i->height = 2;
		i->produced_cargo[0] = produces;
		i->produced_cargo[1] = CT_NO_CARGO;
		i->accepts_cargo[0] = accepts;
		i->accepts_cargo[1] = i->accepts_cargo[2] = CT_NO_CARGO;
		i->last_month_production[0] = produces == CT_NO_CARGO ? 0 : 200;
		return i;
	};
	const Industry *mine = add_industry(10, 1, CT_NO_CARGO);
	add_industry(50, CT_NO_CARGO, 1);
	_patch_settings.gotodepot = false;
	Turn();
	Turn();
	ASSERT_EQ(Ai().state, AI_STATE_WAKE_UP);
	s.Company(company).hq_tile = s.Tile(5, 5);
	Ai().plan = AI_PLAN_TRUCK_ROUTE;
	for (uint tick = 0; tick < 2000 && !(Ai().bought >= 1 && Ai().state == AI_STATE_BUILD_VEHICLE); tick++)
		s.RunTicks(1);
	ASSERT_GE(Ai().bought, 1) << "state " << (int)Ai().state;
	s.RunTicks(2);

	const AiNewState &ai = Ai();
	EXPECT_EQ(ai.kind, AI_KIND_TRUCK);
	EXPECT_EQ(ai.cargo, 1);
	const Vehicle *lorry = GetVehicle(ai.first_vehicle);
	EXPECT_EQ(lorry->type, VEH_Road);
	EXPECT_EQ(lorry->cargo_type, 1);
	ASSERT_EQ(lorry->order_count, 2);
	/* The end beside the mine loads full, the other does not. */
	TileIndex mine_end =
	    TileDistanceManhattan(ai.from_tile, mine->xy) < TileDistanceManhattan(ai.to_tile, mine->xy) ? ai.from_tile : ai.to_tile;
	for (const Order *o = lorry->orders; o != nullptr; o = o->next) {
		ASSERT_EQ(o->type, OT_TO_STATION);
		bool at_mine = o->destination == GetStationIndex(mine_end);
		EXPECT_EQ((o->flags & OFLAG_FULL_LOAD) != 0, at_mine);
	}
	for (TileIndex t : {ai.from_tile, ai.to_tile}) {
		ASSERT_TRUE(IsTileType(t, MP_STATION));
		EXPECT_TRUE(IsTruckStop(t));
	}
}

TEST_F(SecondPlayerTest, TheRoadIsLaidAtThePaceOfTheCompetitorSpeed)
{
	struct Case {
		int32 speed;
		uint pace;
	};
	for (Case c : {Case{4, 1}, Case{2, 21}, Case{0, 41}}) {
		SCOPED_TRACE(c.speed);
		_opt.diff.competitor_speed = c.speed;
		AiNewState &ai = Ai();
		ai.request.route_length = 40;
		for (int32 i = 0; i < 40; i++) {
			ai.request.route[i] = s.Tile(50 - i, 10 + 2 * (i / 2));
			ai.request.route_flags[i] = AI_ROUTE_PLAIN;
		}
		ai.state = AI_STATE_BUILD_PATH;
		ai.scratch = -1;
		ai.kind = AI_KIND_BUS;
		Turn();
		std::vector<uint> stretches;
		int32 position = ai.request.build_position;
		for (uint turn = 1; turn <= 4 * c.pace && ai.state == AI_STATE_BUILD_PATH; turn++) {
			Turn();
			if (ai.request.build_position != position) stretches.push_back(turn);
			position = ai.request.build_position;
		}
		ASSERT_GE(stretches.size(), 2u);
		EXPECT_EQ(stretches[0], c.pace);
		EXPECT_EQ(stretches[1], 2 * c.pace);
	}
}

TEST_F(SecondPlayerTest, LittleMoneyOrNoRoadVehiclesStartNoRoute)
{
	BusyTown(s, 12, 32);
	BusyTown(s, 44, 32);
	struct Case {
		const char *what;
		int64 money;
		bool disabled;
	};
	for (Case c : {Case{"30000 money", 30000, false}, Case{"road vehicles disabled", 2000000, true}}) {
		SCOPED_TRACE(c.what);
		s.SetMoney(company, c.money);
		_patch_settings.ai_disable_veh_roadveh = c.disabled;
		s.Company(company).hq_tile = s.Tile(5, 5); // no headquarters to pay for
		s.Company(company).loan = 300000;
		s.Company(company).economy_history[0].income = 100000;
		Ai().state = AI_STATE_INIT;
		std::set<uint8> states;
		uint wakes = 0;
		/* Half a year of turns at speed 4, one a tick. */
		for (uint tick = 0; tick < 180 * 74; tick++) {
			uint8 before = Ai().state;
			s.RunTicks(1);
			states.insert(Ai().state);
			wakes += before == AI_STATE_WAKE_UP;
			s.SetMoney(company, c.money);
			s.Company(company).economy_history[0].income = 100000;
		}
		for (uint8 st : states)
			EXPECT_TRUE(st <= AI_STATE_WAKE_UP || st >= AI_STATE_PAY_BACK_LOAN) << (int)st;
		EXPECT_TRUE(states.count(AI_STATE_REVIEW_VEHICLES));
		EXPECT_GT(wakes, 20u);
		/* Without money to spare the loan is never paid back. */
		if (!c.disabled) {
			EXPECT_EQ(states.count(AI_STATE_PAY_BACK_LOAN), 0u);
		}
		AI_ResetAllPlayers();
		AI_StartNewAI(company);
	}
}

TEST_F(SecondPlayerTest, APlannedRepaymentPaysBackTwoLoanSteps)
{
	PlayerRecord &p = s.Company(company);
	p.hq_tile = s.Tile(5, 5);
	p.loan = 300000;
	p.ainew.state = AI_STATE_WAKE_UP;
	p.ainew.plan = AI_PLAN_PAY_LOAN;
	p.ainew.tries = 1;
	Turn();
	EXPECT_EQ(p.ainew.state, AI_STATE_PAY_BACK_LOAN);
	Turn();
	EXPECT_EQ(p.ainew.state, AI_STATE_STEP_FINISHED);
	EXPECT_EQ(AI_QueuedCommandCount(company), 2u);
	p.ainew.state = AI_STATE_AWAIT_VEHICLE;
	s.RunTicks(1);
	EXPECT_EQ(p.loan, 300000 - 2 * GetLoanStep(&p));
	/* A plan that cannot be carried out is given up after eight more wake-ups. */
	s.SetMoney(company, 30000);
	p.ainew.state = AI_STATE_WAKE_UP;
	p.ainew.plan = AI_PLAN_PAY_LOAN;
	p.ainew.tries = 1;
	uint wakes = 0;
	for (; wakes < 20 && p.ainew.plan == AI_PLAN_PAY_LOAN; wakes++) {
		p.ainew.state = AI_STATE_WAKE_UP;
		Turn();
	}
	EXPECT_EQ(wakes, 9u);
}

TEST_F(SecondPlayerTest, TagsFillUpToAHundredAndASoldVehicleFreesItsTag)
{
	PlayerRecord &p = s.Company(company);
	for (uint16 v = 1; v <= 100; v++)
		ASSERT_TRUE(AiNew_SetTagFlags(&p, (uint16)(2000 + v), AI_TAG_TO_SELL));
	EXPECT_FALSE(AiNew_SetTagFlags(&p, 3000, AI_TAG_TO_SELL));
	EXPECT_EQ(AiNew_GetTagFlags(&p, 3000), 0u);
	EXPECT_EQ(AiNew_GetTagFlags(&p, 2050), AI_TAG_TO_SELL);

	/* A bus that has earned nothing for a year: with every tag in use it stays in service. */
	_acting_player = company;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
	uint16 engine = AiNew_ChooseRoadEngine(&p, 0);
	ASSERT_NE(engine, AI_NO_ENGINE);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_BUY_ROAD_VEH, engine)));
	Vehicle *bus = GetVehicle(_new_vehicle_index);
	bus->age = 400;
	bus->year_profit = bus->prior_year_profit = 0;
	p.ainew.state = AI_STATE_REVIEW_VEHICLES;
	Turn();
	EXPECT_EQ(AI_QueuedCommandCount(company), 0u);
	EXPECT_EQ(AiNew_GetTagFlags(&p, bus->index), 0u);

	/* With room again it is tagged; standing stopped in its depot it is sold and its tag freed. */
	AiNew_SetTagFlags(&p, 2001, 0);
	ASSERT_TRUE(AiNew_SetTagFlags(&p, bus->index, AI_TAG_TO_SELL));
	p.ainew.state = AI_STATE_REVIEW_VEHICLES;
	Turn();
	EXPECT_EQ(AiNew_GetTagFlags(&p, bus->index), 0u);
	uint16 index = bus->index;
	p.ainew.state = AI_STATE_AWAIT_VEHICLE;
	s.RunTicks(1);
	EXPECT_NE(GetVehicle(index)->type, VEH_Road);
	/* The freed entry takes the next vehicle. */
	EXPECT_TRUE(AiNew_SetTagFlags(&p, 4000, AI_TAG_TO_SELL));
}

TEST_F(SecondPlayerTest, SlowOrEmptyEnginesGiveAFiniteVehicleCount)
{
	PlayerRecord &p = s.Company(company);
	uint16 engine = AiNew_ChooseRoadEngine(&p, 0);
	ASSERT_NE(engine, AI_NO_ENGINE);
	RoadVehicleInfo saved = _road_vehicle_info[engine - ROAD_ENGINES_INDEX];
	struct Case {
		uint8 speed, capacity, kind;
		uint expected;
	};
	const Case cases[] = {
	    {55, 30, AI_KIND_BUS, 5}, // 4 x 40 / 1 / 30: a speed below a tile a day counts as one
	    {112, 0, AI_KIND_BUS, 2},
	    {55, 0, AI_KIND_TRUCK, 1},
	    {112, 30, AI_KIND_BUS, 2},
	};
	for (const Case &c : cases) {
		_road_vehicle_info[engine - ROAD_ENGINES_INDEX].max_speed = c.speed;
		_road_vehicle_info[engine - ROAD_ENGINES_INDEX].capacity = c.capacity;
		p.ainew.kind = c.kind;
		EXPECT_EQ(AiNew_CountVehicles(&p, engine, 40), c.expected) << (int)c.speed << "," << (int)c.capacity;
	}
	_road_vehicle_info[engine - ROAD_ENGINES_INDEX] = saved;
}

TEST_F(SecondPlayerTest, DeferredCommandsMeetTheWorldOfTheNextTurnAsAClickWould)
{
	PlayerRecord &p = s.Company(company);
	p.ainew.state = AI_STATE_AWAIT_VEHICLE;
	Owner human = s.AddCompany();

	/* A road piece tested in one turn; a player builds there before the next. */
	_acting_player = company;
	ASSERT_TRUE(CommandSucceeded(AI_QueueCommand(s.Tile(30, 30), ROAD_X, 0, CMDF_EXECUTE, CMD_PAVE_ROAD_PIECE)));
	s.ActAs(human);
	ASSERT_TRUE(s.Do(s.Tile(30, 30), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_SOUTHWEST, 0));
	int64 money = p.money64;
	s.RunTicks(1);
	EXPECT_EQ(GetTileOwner(s.Tile(30, 30)), human);
	EXPECT_EQ(p.money64, money);

	/* Its money is spent before a queued purchase: the callback reports it and the player gives the route up. */
	_acting_player = company;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
	uint16 engine = AiNew_ChooseRoadEngine(&p, 0);
	ASSERT_TRUE(CommandSucceeded(AiNew_QueueVehiclePurchase(&p, s.Tile(20, 20), engine, CMDF_EXECUTE)));
	s.SetMoney(company, 0);
	s.RunTicks(1);
	EXPECT_EQ(p.ainew.state, AI_STATE_NOTHING);
	for (uint i = 0; i < GetVehiclePoolSize(); i++)
		EXPECT_FALSE(GetVehicle(i)->type == VEH_Road && GetVehicle(i)->owner == company);
}

TEST_F(SecondPlayerTest, TheFinderIsFreedWithItsCompanyAndAResetStartsOver)
{
	Turn(); // to the first time
	Turn(); // which makes the finder
	ASSERT_NE(Ai().finder, nullptr);
	AI_DeactivatePlayer(company);
	EXPECT_EQ(Ai().finder, nullptr);
	EXPECT_EQ(Ai().state, AI_STATE_INIT);

	AI_StartNewAI(company);
	Turn();
	Turn();
	ASSERT_NE(Ai().finder, nullptr);
	/* A new world (as before a load) frees it too; the sanitizer build would find a leak otherwise. */
	ResetGameWorld(0, 64, 64);
	company = s.AddCompany(true);
	EXPECT_EQ(Ai().finder, nullptr);
	EXPECT_EQ(Ai().state, AI_STATE_INIT);
}

TEST_F(SecondPlayerTest, ACompanySavedMidRouteStartsOverAfterALoadAndBuildsAgain)
{
	/* Towns off each other's line: the road turns, and is laid in more than one stretch. Two pairs: a town with a
	 * young station of the company is no end for another route, so the route after the load needs the other pair. */
	BusyTown(s, 12, 26);
	BusyTown(s, 44, 40);
	BusyTown(s, 10, 54);
	BusyTown(s, 40, 56);
	auto laid = [&] {
		std::vector<TileIndex> out;
		for (int32 i = 1; i < Ai().request.route_length - 1; i++)
			if (AiNew_HasRoad(Ai().request.route[i])) out.push_back(Ai().request.route[i]);
		return out;
	};
	/* Part of the road laid, another stretch queued for the next turn. */
	for (uint t = 0; t < 3000; t++) {
		s.RunTicks(1);
		if (Ai().state == AI_STATE_BUILD_PATH && AI_QueuedCommandCount(company) > 0 && !laid().empty()) break;
	}
	ASSERT_EQ(Ai().state, AI_STATE_BUILD_PATH);
	ASSERT_NE(Ai().finder, nullptr);
	ASSERT_GT(AI_QueuedCommandCount(company), 0u);
	const std::vector<TileIndex> half = laid();

	TempDir dir;
	ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
	const std::string path = dir.File("midroute.sav");
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();

	/* Loaded again and again: each load frees the finder and the queued commands the last one left (the sanitizer
	 * build reports a leak otherwise), and the company starts over from its first state. */
	for (int load = 0; load < 3; load++) {
		SCOPED_TRACE(load);
		if (load > 0) {
			for (uint t = 0; t < 300 && Ai().finder == nullptr; t++)
				s.RunTicks(1);
			ASSERT_NE(Ai().finder, nullptr);
		}
		ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
		ASSERT_TRUE(IsValidPlayer(company));
		EXPECT_TRUE(s.Company(company).computer);
		EXPECT_EQ(Ai().state, AI_STATE_INIT);
		EXPECT_EQ(Ai().finder, nullptr);
		EXPECT_EQ(AI_QueuedCommandCount(company), 0u);
		/* What was half built stays. */
		for (TileIndex t : half)
			EXPECT_TRUE(AiNew_HasRoad(t)) << t;
	}

	/* And it builds again: from its first state to a bus route of its own. */
	std::set<uint8> states;
	for (uint t = 0; t < 4000 && RoadVehicles().empty(); t++) {
		s.RunTicks(1);
		states.insert(Ai().state);
	}
	for (uint8 st : {AI_STATE_FIRST_TIME, AI_STATE_FIND_PATH, AI_STATE_BUILD_PATH, AI_STATE_BUILD_VEHICLE})
		EXPECT_TRUE(states.count(st)) << (int)st;
	EXPECT_FALSE(RoadVehicles().empty());
}

namespace {

/** What the fake search reports: its result and the length of the route it stored. */
int32 _fake_result = 0;
int32 _fake_length = 0;

int32 FakeRun(AyStar *a)
{
	AiRouteRequest *r = static_cast<AiRouteRequest *>(a->target);
	r->route_length = _fake_length;
	for (int32 i = 0; i < std::max(_fake_length, 0); i++)
		r->route[i] = TileXY(10 + (uint)i, 10);
	return _fake_result;
}

} // namespace

TEST_F(SecondPlayerTest, OnlyAFoundRouteOfAtLeastThreeKeptTilesGoesOnToItsDepot)
{
	struct Case {
		const char *what;
		int32 result, length;
		uint8 next;
	};
	const Case cases[] = {
	    {"found", AYSTAR_GOAL_FOUND, 12, AI_STATE_FIND_DEPOT},
	    {"found, too long to keep", AYSTAR_GOAL_FOUND, -1, AI_STATE_NOTHING},
	    {"found, ends that touch", AYSTAR_GOAL_FOUND, 2, AI_STATE_NOTHING},
	    {"unreachable", AYSTAR_UNREACHABLE, 0, AI_STATE_NOTHING},
	    {"still searching", AYSTAR_STILL_BUSY, 0, AI_STATE_FIND_PATH},
	};
	Turn();
	Turn();
	ASSERT_NE(Ai().finder, nullptr);
	AyStarRunProc *real = Ai().finder->run;
	Ai().finder->run = FakeRun;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		_fake_result = c.result;
		_fake_length = c.length;
		Ai().state = AI_STATE_FIND_PATH;
		Ai().scratch = -1;
		Ai().from_tile = s.Tile(10, 10);
		Ai().to_tile = s.Tile(30, 10);
		Ai().from_dir = Ai().to_dir = AI_DIR_ANY;
		Turn();
		EXPECT_EQ(Ai().state, c.next);
	}
	Ai().finder->run = real;
}
