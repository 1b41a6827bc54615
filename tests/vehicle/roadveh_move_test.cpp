/** @file roadveh_move_test.cpp Buses bought, started, leaving their depot, driving, turning at dead ends, and crashing on crossings. */
#include "core/date.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "support/game_layout.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/roadveh.h"
#include "vehicle/roadveh_table.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/road.h"
#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "world/road_fixture.h"

using namespace corvane_test;

namespace {

/** The first engine the company may buy that carries the cargo (0 passengers). */
uint FindRoadEngine(Owner c, uint8 cargo)
{
	SetUpEnginesAtGameStart();
	for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES; e++) {
		if (CanPlayerBuildEngine(e, VEH_Road, c) && RoadVehInfo(e)->cargo_type == cargo) return e;
	}
	return 0;
}

struct Bus {
	Scenario &s;
	RoadWorld &w;
	Vehicle *v = nullptr;

	Bus(Scenario &scenario, RoadWorld &world, TileIndex depot, uint8 cargo = 0) : s(scenario), w(world)
	{
		uint engine = FindRoadEngine(w.company, cargo);
		if (engine == 0) return;
		if (CommandFailed(s.Exec(depot, CMD_BUY_ROAD_VEH, engine))) return;
		v = GetVehicle(_new_vehicle_index);
	}
	void Start() { ASSERT_TRUE(CommandSucceeded(s.Exec(v->tile, CMD_HALT_RESUME_ROAD_VEH, v->index))); }
	/** Runs ticks until the test holds or the limit passes; true when it held. */
	template <typename F> bool RunUntil(uint limit, F &&test)
	{
		for (uint i = 0; i < limit; i++) {
			if (test()) return true;
			s.RunTicks(1);
		}
		return test();
	}
};

/** A road depot facing d at (20, 20) and a straight road of n tiles leading away from its entrance. */
void DepotAndRoad(Scenario &s, DiagDirection d, uint n)
{
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_CONSTRUCT_ROAD_DEPOT, d)));
	TileIndexDiffC off = _tileoffs_by_diagdir[d];
	for (uint i = 1; i <= n; i++) {
		TileIndex t = s.Tile(20 + off.x * (int)i, 20 + off.y * (int)i);
		ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_PAVE_ROAD_PIECE, AxisToRoadBits(DiagDirToAxis(d)))));
	}
}

} // namespace

TEST(RoadVehPaths, EveryPathRunsPixelByPixelToItsEnd)
{
	for (uint8 side : {0, 1}) {
		_opt.road_side = side;
		for (uint state = 0; state < 48; state++) {
			const RoadDrivePoint *p = GetRoadDrivePath((uint8)state, 0);
			bool exists = state < 16 || (state >= 32 && (state & 7) < 4);
			ASSERT_EQ(p != nullptr, exists) << "state " << state;
			if (p == nullptr) continue;
			uint n = GetRoadDrivePathLength(p);
			ASSERT_GE(n, 2u);
			for (uint i = 1; i < n; i++) {
				EXPECT_LE(std::abs(p[i].x - p[i - 1].x), 1) << "state " << state << " point " << i;
				EXPECT_LE(std::abs(p[i].y - p[i - 1].y), 1) << "state " << state << " point " << i;
				EXPECT_LT(p[i].x, 16);
				EXPECT_LT(p[i].y, 16);
			}
			if (state >= 32) {
				/* The halt step is where the path turns back in its bay. */
				uint h = _road_stop_halt_step[side][state - 32];
				ASSERT_LT(h + 1, n);
				EXPECT_EQ(p[h - 1].x, p[h + 1].x) << "state " << state;
				EXPECT_EQ(p[h - 1].y, p[h + 1].y) << "state " << state;
			}
		}
	}
	_opt.road_side = 0;
	EXPECT_TRUE(IsValidRoadDriveState(RVSB_IN_DEPOT, 0, 0));
	EXPECT_TRUE(IsValidRoadDriveState(8, 15, 0));
	EXPECT_FALSE(IsValidRoadDriveState(8, 16, 0));
	EXPECT_FALSE(IsValidRoadDriveState(20, 0, 0));
	EXPECT_FALSE(IsValidRoadDriveState(36, 0, 0));
	EXPECT_TRUE(IsValidRoadDriveState(32, 36, 0));
	EXPECT_FALSE(IsValidRoadDriveState(32, 37, 0));
	EXPECT_FALSE(IsValidRoadDriveState(100, 0, 0));
	/* The step is checked on the path the vehicle drives, of the side in force and its own lane: a saved game of
	 * the other side holds steps that this side's shorter path lacks. */
	_opt.road_side = 1;
	EXPECT_TRUE(IsValidRoadDriveState(12, 14, 0));
	_opt.road_side = 0;
	EXPECT_FALSE(IsValidRoadDriveState(12, 14, 0));
}

TEST(RoadVehDepots, ABusLeavesThroughTheEntranceInEveryOrientation)
{
	const uint8 exit_state[4] = {0, 1, 8, 9};
	for (uint8 side : {0, 1}) {
		for (DiagDirection d = 0; d < 4; d++) {
			SCOPED_TRACE(testing::Message() << "entrance " << (int)d << " road side " << (int)side);
			Scenario s;
			RoadWorld w(s);
			_opt.road_side = side;
			DepotAndRoad(s, d, 3);
			Bus bus(s, w, s.Tile(20, 20));
			ASSERT_NE(bus.v, nullptr);
			Vehicle *v = bus.v;
			EXPECT_EQ(v->u.road.drive_state, RVSB_IN_DEPOT);
			EXPECT_TRUE(v->vehstatus & VS_INVISIBLE);
			bus.Start();
			s.RunTicks(1);
			EXPECT_EQ(v->u.road.drive_state, exit_state[d]);
			EXPECT_EQ(v->u.road.path_step, 6);
			EXPECT_EQ(v->facing, 2 * d + 1);
			EXPECT_FALSE(v->vehstatus & VS_INVISIBLE);

			TileIndexDiffC off = _tileoffs_by_diagdir[d];
			TileIndex next = s.Tile(20 + off.x, 20 + off.y);
			ASSERT_TRUE(bus.RunUntil(500, [&] { return v->tile == next; }));
			/* It keeps to its side of the road. */
			static const int lanes[2][4] = {{5, 5, 9, 9}, {9, 9, 5, 5}};
			int lane = d & 1 ? (v->x_pos & 15) : (v->y_pos & 15);
			EXPECT_EQ(lane, lanes[side][d]);
			_opt.road_side = 0;
		}
	}
}

TEST(RoadVehDepots, ABusTurnsAtTheDeadEndAndComesHome)
{
	Scenario s;
	RoadWorld w(s);
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 4);
	Bus bus(s, w, s.Tile(20, 20));
	ASSERT_NE(bus.v, nullptr);
	Vehicle *v = bus.v;
	bus.Start();
	ASSERT_TRUE(bus.RunUntil(3000, [&] { return v->tile == s.Tile(24, 20); }));
	ASSERT_TRUE(bus.RunUntil(3000, [&] { return (v->u.road.drive_state & 7) >= 6; }));
	EXPECT_EQ(v->tile, s.Tile(24, 20));
	ASSERT_TRUE(bus.RunUntil(3000, [&] { return v->u.road.drive_state == RVSB_IN_DEPOT; }));
	EXPECT_EQ(v->tile, s.Tile(20, 20));
	EXPECT_TRUE(v->vehstatus & VS_INVISIBLE);
	EXPECT_EQ(v->last_service_date, _today);
}

TEST(RoadVehCrossings, ATrainOnTheCrossingWrecksTheBusAndTheWreckIsClearedAway)
{
	for (uint8 cargo : {0, 2}) {
		SCOPED_TRACE(testing::Message() << "cargo " << (int)cargo);
		Scenario s;
		RoadWorld w(s);
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
		w.LayRail(21, 20, TRACK_BIT_Y);
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(23, 20), CMD_PAVE_ROAD_LINE, s.Tile(21, 20), 2)));
		ASSERT_TRUE(IsLevelCrossingTile(s.Tile(21, 20)));
		Bus bus(s, w, s.Tile(20, 20), cargo);
		if (bus.v == nullptr) {
			ASSERT_NE(cargo, 0) << "no bus on offer";
			continue;
		}
		Vehicle *v = bus.v;
		v->load = 20;
		bus.Start();
		ASSERT_TRUE(bus.RunUntil(1000, [&] { return v->tile == s.Tile(21, 20) && (v->x_pos & 15) >= 8; }));

		Vehicle *train = ClaimVehicleSlot();
		ASSERT_NE(train, nullptr);
		train->type = VEH_Train;
		train->subtype = TRAIN_SUB_FRONT;
		train->owner = w.other;
		train->engine = 0;
		train->x_pos = v->x_pos + 2;
		train->y_pos = v->y_pos;
		train->z_level = v->z_level;
		train->tile = v->tile;
		train->image = v->image;
		train->vehstatus = VS_STOPPED;
		RefreshVehicleScreenBox(train);

		s.RunTicks(1);
		EXPECT_EQ(v->u.road.crash_ticks, 1);
		EXPECT_TRUE(v->vehstatus & VS_CRASHED);
		EXPECT_EQ(v->load, 0);
		uint16 index = v->index;
		s.RunTicks(2220);
		EXPECT_EQ(GetVehicle(index)->type, 0) << "the wreck stays";
	}
}

TEST(RoadVehCommands, BuyingSellingStoppingAndTheirRefusals)
{
	Scenario s;
	RoadWorld w(s);
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 6);
	uint engine = FindRoadEngine(w.company, 0);
	ASSERT_NE(engine, 0u);

	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(20, 20), CMD_BUY_ROAD_VEH, 5)));
	EXPECT_EQ(s.LastError(), STR_B089_THIS_VEHICLE_IS_NOT);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(20, 20), CMD_BUY_ROAD_VEH, 204)));
	EXPECT_EQ(s.LastError(), STR_B089_THIS_VEHICLE_IS_NOT);
	EXPECT_EQ(s.Exec(s.Tile(21, 20), CMD_BUY_ROAD_VEH, engine), CMD_RESULT_FAILED); // no depot
	s.ActAs(w.other);
	EXPECT_EQ(s.Exec(s.Tile(20, 20), CMD_BUY_ROAD_VEH, engine), CMD_RESULT_FAILED); // another's depot
	s.ActAs(w.company);

	int32 price = (RoadVehInfo(engine)->cost_factor * (_live_prices[18] >> 3)) >> 5;
	EXPECT_EQ(s.Test(s.Tile(20, 20), CMD_BUY_ROAD_VEH, engine), price);
	Bus bus(s, w, s.Tile(20, 20));
	ASSERT_NE(bus.v, nullptr);
	Vehicle *v = bus.v;
	EXPECT_EQ(v->value, (uint32)price);
	EXPECT_EQ(v->capacity, RoadVehInfo(engine)->capacity);
	EXPECT_EQ(v->unit_number, 1);
	EXPECT_EQ(s.Company(w.company).engine_counts[engine], 1);

	/* U-turns need a moving vehicle; selling and refitting one stopped in its depot. */
	EXPECT_EQ(s.Exec(0, CMD_U_TURN_ROAD_VEH, v->index), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 12), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(0, CMD_SELL_OFF_ROAD_VEH, GetVehiclePoolSize()), CMD_RESULT_FAILED);
	bus.Start();
	ASSERT_TRUE(bus.RunUntil(2000, [&] { return v->tile == s.Tile(24, 20) && v->speed >= 5; }));
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_SELL_OFF_ROAD_VEH, v->index)));
	EXPECT_EQ(s.LastError(), STR_900F_ROAD_VEHICLE_MUST_BE);
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 0)));
	EXPECT_EQ(s.LastError(), STR_900F_ROAD_VEHICLE_MUST_BE);
	s.ActAs(w.other);
	EXPECT_EQ(s.Exec(0, CMD_U_TURN_ROAD_VEH, v->index), CMD_RESULT_FAILED);
	s.ActAs(w.company);
	EXPECT_EQ(s.Exec(0, CMD_U_TURN_ROAD_VEH, v->index), 0);
	EXPECT_EQ(v->u.road.u_turn_ticks, 180);

	/* Back in the depot and stopped: sold for its value. */
	ASSERT_TRUE(bus.RunUntil(4000, [&] { return v->u.road.drive_state == RVSB_IN_DEPOT; }));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HALT_RESUME_ROAD_VEH, v->index)));
	uint16 index = v->index;
	EXPECT_EQ(s.Exec(0, CMD_SELL_OFF_ROAD_VEH, index), -(int32)v->value);
	EXPECT_EQ(GetVehicle(index)->type, 0);
	EXPECT_EQ(s.Company(w.company).engine_counts[engine], 0);
}

/* Refitted in its depot, a bus's room goes through passenger equivalents: half the places for mail or valuables, a
 * quarter for other goods; what it carries is kept within the new room only for the same cargo. */
TEST(RoadVehCommands, RefitCapacitiesGoThroughPassengerEquivalents)
{
	Scenario s;
	RoadWorld w(s);
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 2);
	Bus bus(s, w, s.Tile(20, 20));
	ASSERT_NE(bus.v, nullptr);
	Vehicle *v = bus.v;
	_road_vehicle_info[v->engine - ROAD_ENGINES_INDEX].capacity = 31;
	_engine_info[v->engine].refit_cargo_mask = 0xFFFFFFFF;
	struct Case {
		uint cargo;
		uint16 capacity;
	} cases[] = {{2, 15}, {5, 15}, {1, 7}, {0, 31}};
	ASSERT_TRUE(IsEngineRefittableTo(v->engine, 2) && IsEngineRefittableTo(v->engine, 1));
	for (const Case &c : cases) {
		if (!IsEngineRefittableTo(v->engine, c.cargo)) continue;
		SCOPED_TRACE(c.cargo);
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, c.cargo)));
		EXPECT_EQ(v->capacity, c.capacity);
		EXPECT_EQ(_returned_refit_capacity, c.capacity);
		EXPECT_EQ(v->cargo_type, c.cargo);
	}
	v->load = 31;
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 0)));
	EXPECT_EQ(v->load, 31);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 2)));
	EXPECT_EQ(v->load, 0);

	/* A company pays for a change of cargo only; a computer company never. */
	_engine_info[v->engine].refit_cost_factor = 64;
	EXPECT_EQ(s.Test(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 2), 0);
	EXPECT_EQ(s.Test(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 0), GetRefitCost(v->engine));
	EXPECT_NE(GetRefitCost(v->engine), 0);
	const Owner computer = s.AddCompany(true);
	v->owner = computer;
	s.ActAs(computer);
	EXPECT_EQ(s.Test(0, CMD_CHANGE_ROAD_VEH_CARGO, v->index, 0), 0);
	ResetEngineInfoTables();
}

TEST(RoadVehService, ADepotWithinTwelveTilesIsVisitedFartherOnesAreNot)
{
	struct Case {
		uint x;    ///< of the vehicle; the depot stands at x = 31
		bool goes; ///< the vehicle is sent there
	};
	for (Case c : {Case{19, true}, Case{18, false}}) {
		SCOPED_TRACE(testing::Message() << "distance " << 31 - c.x);
		Scenario s;
		RoadWorld w(s);
		for (uint x = 10; x <= 30; x++)
			MakeRoadNormal(s.Tile(x, 10), w.company, ROAD_X, 0);
		Depot *depot = ObtainDepot();
		depot->tile = s.Tile(31, 10);
		MakeRoadDepot(depot->tile, w.company, DIAGDIR_NORTHEAST);

		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Road;
		v->owner = w.company;
		v->engine = (uint16)FindRoadEngine(w.company, 0);
		v->tile = s.Tile(c.x, 10);
		v->u.road.drive_state = TRACKDIR_ALONG_X_TO_SW;
		v->top_speed = 100;
		v->service_period = 10;
		v->last_service_date = _today - 20;
		/* A service visit already on its way is dropped when the depot is out of reach. */
		if (!c.goes) {
			v->current_order.type = OT_TO_DEPOT;
			v->current_order.flags = OFLAG_NON_STOP;
			v->current_order.destination = 0xFFFF;
		}
		OnNewDay_RoadVeh(v);
		if (c.goes) {
			EXPECT_EQ(v->current_order.type, OT_TO_DEPOT);
			EXPECT_EQ(v->current_order.destination, depot->index);
			EXPECT_EQ(v->target_tile, depot->tile);
		} else {
			EXPECT_EQ(v->current_order.type, OT_VOID);
		}
		/* Serviced just now: no visit. */
		v->current_order = Order{};
		v->last_service_date = _today;
		OnNewDay_RoadVeh(v);
		EXPECT_EQ(v->current_order.type, OT_EMPTY);
	}
}

TEST(RoadVehSaveload, BusesAndTheirRoadsComeBackFromASaveAsTheyWere)
{
	Scenario s;
	RoadWorld w(s);
	/* A square of road with a spur and two depots: buses choose at random at the junctions. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(26, 20), CMD_PAVE_ROAD_LINE, s.Tile(20, 20), 2)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(26, 26), CMD_PAVE_ROAD_LINE, s.Tile(20, 26), 2)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 26), CMD_PAVE_ROAD_LINE, s.Tile(20, 20), 6)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(26, 26), CMD_PAVE_ROAD_LINE, s.Tile(26, 20), 6)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(23, 29), CMD_PAVE_ROAD_LINE, s.Tile(23, 26), 6)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(23, 30), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_NORTHWEST)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(19, 23), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 23), CMD_PAVE_ROAD_PIECE, ROAD_NE)));
	std::vector<uint16> buses;
	for (TileIndex depot : {s.Tile(23, 30), s.Tile(19, 23), s.Tile(23, 30)}) {
		Bus bus(s, w, depot);
		ASSERT_NE(bus.v, nullptr);
		bus.Start();
		buses.push_back(bus.v->index);
		s.RunTicks(100);
	}
	s.RunTicks(400);

	corvane_test::TempDir dir;
	corvane_test::ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
	std::string path = dir.File("roads.sav");
	/* A game loads only with a town: one far from the vehicles. */
	corvane_test::PlaceTestTown(TileXY(58, 58));
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();

	/* Every field the movement reads comes back as it was, and the street tiles with it. */
	auto state = [&] {
		std::vector<std::array<int32, 16>> out;
		for (uint16 i : buses) {
			const Vehicle *v = GetVehicle(i);
			out.push_back({v->x_pos, v->y_pos, v->u.road.drive_state, v->u.road.path_step, v->speed, (int32)v->tile, v->step_progress,
			               v->tick_count, v->u.road.blocked_ticks, v->facing, v->z_level, v->u.road.passing_lane, v->u.road.passing_ticks,
			               (int32)v->vehstatus, v->extent_x, v->offset_x});
		}
		return out;
	};
	auto before = state();
	std::vector<MapTile> map(_m, _m + MapSize());
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
	EXPECT_EQ(state(), before);
	EXPECT_EQ(memcmp(map.data(), _m, map.size() * sizeof(MapTile)), 0);
	ASSERT_NE(FindDepotAtTile(s.Tile(23, 30)), nullptr);
	/* And they drive on. */
	s.RunTicks(200);
	EXPECT_NE(state(), before);
}

TEST(RoadVehStops, ThreeBusesShareTwoBaysReserveTheirPlacesAndLoad)
{
	Scenario s;
	RoadWorld w(s);
	/* Depot at (20, 20) facing south-west, road along x to (28, 20), a bus stop at (29, 20) entered from the road. */
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 8);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(29, 20), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHEAST, 0)));
	ASSERT_TRUE(IsRoadStopTile(s.Tile(29, 20)));
	const uint16 station = GetStationIndex(s.Tile(29, 20));
	Station *st = GetStation(station);
	RoadStop *rs = GetRoadStopByTile(s.Tile(29, 20), ROADSTOP_BUS);
	ASSERT_NE(rs, nullptr);
	st->goods[0].cargo_word = 1000;
	st->goods[0].source_station = station;

	std::vector<Vehicle *> buses;
	for (int i = 0; i < 3; i++) {
		Bus bus(s, w, s.Tile(20, 20));
		ASSERT_NE(bus.v, nullptr);
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, bus.v->index, OT_TO_STATION | (uint32)station << 16)));
		bus.Start();
		buses.push_back(bus.v);
		s.RunTicks(30);
	}

	/* Near the station every bus reserves a place there within a day. */
	s.RunDays(1);
	for (const Vehicle *v : buses) {
		EXPECT_EQ(v->u.road.stop_slot, rs);
		EXPECT_EQ(v->target_tile, rs->tile);
	}
	EXPECT_EQ(rs->num_vehicles, 3u);

	uint most_in_stop = 0;
	bool both_bays_taken = false;
	std::vector<bool> loaded(3, false), called(3, false);
	for (uint tick = 0; tick < 3000; tick++) {
		s.RunTicks(1);
		uint in_stop = 0;
		for (uint i = 0; i < 3; i++) {
			const Vehicle *v = buses[i];
			if (v->tile == rs->tile) in_stop++;
			if (v->load != 0) loaded[i] = true;
			if (v->last_station == station) called[i] = true;
			EXPECT_TRUE(v->u.road.drive_state < 16 || (v->u.road.drive_state >= 32 && v->u.road.drive_state < 48) ||
			            v->u.road.drive_state == RVSB_IN_DEPOT);
		}
		most_in_stop = std::max(most_in_stop, in_stop);
		if ((rs->bay_state & (STOP_BAY_0_FREE | STOP_BAY_1_FREE)) == 0) both_bays_taken = true;
	}
	EXPECT_EQ(most_in_stop, 2u) << "two bays, never a third vehicle in the stop";
	EXPECT_TRUE(both_bays_taken);
	for (uint i = 0; i < 3; i++) {
		EXPECT_TRUE(loaded[i]) << i;
		EXPECT_TRUE(called[i]) << i;
	}
	EXPECT_EQ(st->last_vehicle_kind, VEH_Road);
	EXPECT_LT(st->goods[0].cargo_word & 0x0FFF, 1000u);
	EXPECT_NE(st->vehicle_kinds_seen & 0x04, 0) << "the first bus was seen";
	/* Every reservation the buses hold is counted at the stop. */
	uint holding = 0;
	for (const Vehicle *v : buses)
		holding += v->u.road.stop_slot == rs ? 1 : 0;
	EXPECT_EQ(rs->num_vehicles, holding);
}

TEST(RoadVehStops, ALorryNeverTakesABusStop)
{
	Scenario s;
	RoadWorld w(s);
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 4);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(25, 20), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHEAST, 0)));
	Bus lorry(s, w, s.Tile(20, 20), 1);
	ASSERT_NE(lorry.v, nullptr);
	lorry.Start();
	/* It drives up to the bus stop, turns in front of it and comes back. */
	bool turned = lorry.RunUntil(2000, [&] { return lorry.v->tile == s.Tile(24, 20) && (lorry.v->u.road.drive_state & 7) >= 6; });
	EXPECT_TRUE(turned);
	for (int i = 0; i < 400; i++) {
		s.RunTicks(1);
		ASSERT_NE(lorry.v->tile, s.Tile(25, 20));
	}
}

TEST(RoadVehStops, AReservationNotTakenUpGoesAfterFifteenDays)
{
	Scenario s;
	RoadWorld w(s);
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 8);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(29, 20), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHEAST, 0)));
	const uint16 station = GetStationIndex(s.Tile(29, 20));
	RoadStop *rs = GetRoadStopByTile(s.Tile(29, 20), ROADSTOP_BUS);
	Bus bus(s, w, s.Tile(20, 20));
	ASSERT_NE(bus.v, nullptr);
	Vehicle *v = bus.v;
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, v->index, OT_TO_STATION | (uint32)station << 16)));
	bus.Start();
	ASSERT_TRUE(bus.RunUntil(200, [&] { return v->u.road.stop_slot == rs; }));
	EXPECT_EQ(v->u.road.slot_days, 14);
	EXPECT_EQ(rs->num_vehicles, 1u);

	/* Held up on its way (stopped), it keeps the place for 15 days and then gives it up, without taking it again. */
	v->vehstatus |= VS_STOPPED;
	for (uint day = 1; day <= 15; day++) {
		for (uint i = 0; i < 74 && v->u.road.stop_slot != nullptr; i++)
			s.RunTicks(1);
		if (day < 15) {
			ASSERT_EQ(v->u.road.stop_slot, rs) << "day " << day;
		}
	}
	EXPECT_EQ(v->u.road.stop_slot, nullptr);
	EXPECT_EQ(rs->num_vehicles, 0u);
	s.RunDays(3);
	EXPECT_EQ(rs->num_vehicles, 0u);
}

TEST(RoadVehCommands, SentToADepotItLetsGoOfItsStopAndFailsWithNoDepotToFind)
{
	Scenario s;
	RoadWorld w(s);
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 8);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(29, 20), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHEAST, 0)));
	const uint16 station = GetStationIndex(s.Tile(29, 20));
	RoadStop *rs = GetRoadStopByTile(s.Tile(29, 20), ROADSTOP_BUS);
	const Depot *depot = FindDepotAtTile(s.Tile(20, 20));
	ASSERT_NE(depot, nullptr);
	const uint16 depot_index = depot->index;
	Bus bus(s, w, s.Tile(20, 20));
	ASSERT_NE(bus.v, nullptr);
	Vehicle *v = bus.v;
	EXPECT_EQ(s.Exec(0, CMD_HEAD_ROAD_VEH_TO_DEPOT, v->index, 0), CMD_RESULT_FAILED) << "already in its depot";
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, v->index, OT_TO_STATION | (uint32)station << 16)));
	bus.Start();
	ASSERT_TRUE(bus.RunUntil(200, [&] { return v->u.road.stop_slot == rs && v->tile != s.Tile(20, 20); }));
	/* The old follower looks for a depot behind the bus as well as ahead. */
	_patch_settings.yapf.road_use_yapf = false;

	s.ActAs(w.other);
	EXPECT_EQ(s.Exec(0, CMD_HEAD_ROAD_VEH_TO_DEPOT, v->index, 0), CMD_RESULT_FAILED) << "not its owner";
	s.ActAs(w.company);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HEAD_ROAD_VEH_TO_DEPOT, v->index, 0)));
	EXPECT_EQ(v->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(v->current_order.flags, OFLAG_NON_STOP | OFLAG_STOP_IN_DEPOT);
	EXPECT_EQ(v->current_order.destination, depot_index);
	EXPECT_EQ(v->target_tile, s.Tile(20, 20));
	EXPECT_EQ(v->u.road.stop_slot, nullptr) << "the place at the stop is given up";
	EXPECT_EQ(rs->num_vehicles, 0u);
	/* Sent again the same way, the trip is called off. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HEAD_ROAD_VEH_TO_DEPOT, v->index, 0)));
	EXPECT_EQ(v->current_order.type, OT_VOID);

	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(20, 20), CMD_DEMOLISH_TILE)));
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_HEAD_ROAD_VEH_TO_DEPOT, v->index, 1)));
	EXPECT_EQ(s.LastError(), STR_9018_CAN_T_FIND_A);
	EXPECT_NE(v->current_order.type, OT_TO_DEPOT);
}

TEST(RoadVehSaveload, BusesBetweenStopsDriveOnTickForTickAfterALoad)
{
	Scenario s;
	RoadWorld w(s);
	/* Depot at (20, 20) facing south-west, road along x to (28, 20), bus stops at both ends' sides. */
	DepotAndRoad(s, DIAGDIR_SOUTHWEST, 8);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(29, 20), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHEAST, 0)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(24, 21), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHWEST, 0)));
	const uint16 a = GetStationIndex(s.Tile(29, 20)), b = GetStationIndex(s.Tile(24, 21));
	ASSERT_NE(a, b);
	GetStation(a)->goods[0].cargo_word = 500;
	GetStation(a)->goods[0].source_station = a;
	std::vector<uint16> buses;
	for (int i = 0; i < 3; i++) {
		Bus bus(s, w, s.Tile(20, 20));
		ASSERT_NE(bus.v, nullptr);
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, bus.v->index, OT_TO_STATION | (uint32)a << 16)));
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, bus.v->index | 1 << 16, OT_TO_STATION | (uint32)b << 16)));
		bus.Start();
		buses.push_back(bus.v->index);
		s.RunTicks(50);
	}
	s.RunTicks(500);

	auto state = [&] {
		std::vector<std::array<int32, 12>> out;
		for (uint16 i : buses) {
			const Vehicle *v = GetVehicle(i);
			out.push_back({v->x_pos, v->y_pos, v->u.road.drive_state, v->u.road.path_step, v->speed, (int32)v->tile, v->load,
			               v->current_order.type, v->order_position, v->u.road.stop_slot != nullptr ? v->u.road.stop_slot->index : -1,
			               v->load_wait, (int32)v->target_tile});
		}
		return out;
	};
	corvane_test::TempDir dir;
	corvane_test::ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
	std::string path = dir.File("stops.sav");
	/* A game loads only with a town: one far from the vehicles. */
	corvane_test::PlaceTestTown(TileXY(58, 58));
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	const MTState random_state = _mt_state;
	std::vector<decltype(state())> unsaved;
	for (int i = 0; i < 1500; i++) {
		s.RunTicks(1);
		unsaved.push_back(state());
	}
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
	_mt_state = random_state;
	for (int i = 0; i < 1500; i++) {
		s.RunTicks(1);
		ASSERT_EQ(state(), unsaved[i]) << "tick " << i;
	}
	EXPECT_NE(unsaved.front(), unsaved.back());
}

namespace {

/** A road of x = 10..30 on row 10 and a depot at its end (31, 10); a bus of the company near it, due a service. */
struct ServiceLine {
	Scenario s;
	RoadWorld w{s};
	Depot *depot = nullptr;
	Vehicle *v = nullptr;

	ServiceLine()
	{
		for (uint x = 10; x <= 30; x++)
			MakeRoadNormal(s.Tile(x, 10), w.company, ROAD_X, 0);
		depot = ObtainDepot();
		depot->tile = s.Tile(31, 10);
		MakeRoadDepot(depot->tile, w.company, DIAGDIR_NORTHEAST);
		v = ClaimVehicleSlot();
		v->type = VEH_Road;
		v->owner = w.company;
		v->engine = (uint16)FindRoadEngine(w.company, 0);
		v->tile = s.Tile(19, 10);
		v->u.road.drive_state = TRACKDIR_ALONG_X_TO_SW;
		v->top_speed = 100;
		v->service_period = 10;
		v->last_service_date = _today - 20;
		v->last_station = INVALID_STATION_ID;
	}
	/** Appends a listed depot order with the extra flags to the bus's list. */
	void AddDepotOrder(uint8 flags)
	{
		Order *o = ClaimOrder();
		o->type = OT_TO_DEPOT;
		o->flags = (uint8)(OFLAG_LISTED_DEPOT | flags);
		o->destination = depot->index;
		Order **at = &v->orders;
		while (*at != nullptr)
			at = &(*at)->next;
		*at = o;
		v->order_count++;
	}
};

} // namespace

/* With gotodepot on, a depot order in the list does the servicing: the daily search leaves such a bus alone. */
TEST(RoadVehService, TheDailySearchLeavesABusWithADepotOrderToIt)
{
	_patch_settings.servint_roadveh = 150;
	_patch_settings.no_servicing_if_no_breakdowns = false;
	struct Case {
		bool gotodepot, depot_in_list, sent;
	} cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "gotodepot " << c.gotodepot << ", depot order " << c.depot_in_list);
		_patch_settings.gotodepot = c.gotodepot;
		ServiceLine line;
		if (c.depot_in_list) line.AddDepotOrder(0);
		OnNewDay_RoadVeh(line.v);
		EXPECT_EQ(line.v->current_order.type == OT_TO_DEPOT && line.v->current_order.flags == OFLAG_NON_STOP, c.sent);
	}
	_patch_settings.gotodepot = false;
}

/* A listed "service if needed" visit is skipped while no service is due, and taken when one is. */
TEST(RoadVehService, AServiceIfNeededOrderIsSkippedUnlessAServiceIsDue)
{
	_patch_settings.servint_roadveh = 150;
	_patch_settings.no_servicing_if_no_breakdowns = false;
	for (bool due : {false, true}) {
		SCOPED_TRACE(due ? "due" : "not due");
		ServiceLine line;
		Vehicle *v = line.v;
		line.AddDepotOrder(OFLAG_SERVICE_IF_NEEDED);
		line.AddDepotOrder(0);
		v->current_order = *v->orders;
		v->current_order.next = nullptr;
		v->last_service_date = due ? _today - 20 : _today;
		/* Standing in its depot, ready to leave. */
		v->tile = line.depot->tile;
		v->u.road.drive_state = RVSB_IN_DEPOT;
		v->vehstatus = VS_INVISIBLE;
		RoadVehTick(v);
		EXPECT_EQ(v->order_position, due ? 0 : 1);
		EXPECT_EQ(v->current_order.flags, due ? (OFLAG_LISTED_DEPOT | OFLAG_SERVICE_IF_NEEDED) : OFLAG_LISTED_DEPOT);
	}
}

/* Only the two tiles of the overtaking lane count: buses parked along a parallel street two tiles away do not keep the
 * fast bus behind the slow one. */
TEST(RoadVehOvertaking, AFastBusOvertakesWhateverStandsOnAParallelStreet)
{
	struct Case {
		const char *what;
		int parked_row; ///< row of the parked buses, -1 for none
		bool overtakes;
	} cases[] = {{"parallel street two tiles away", 22, true}, {"no other bus", -1, true}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Scenario s;
		RoadWorld w(s);
		DepotAndRoad(s, DIAGDIR_SOUTHWEST, 30);
		if (c.parked_row >= 0) {
			for (uint x = 21; x <= 50; x++) {
				MakeRoadNormal(s.Tile(x, (uint)c.parked_row), w.company, ROAD_X, 0);
				Vehicle *p = ClaimVehicleSlot();
				p->type = VEH_Road;
				p->owner = w.company;
				p->engine = (uint16)FindRoadEngine(w.company, 0);
				p->tile = s.Tile(x, (uint)c.parked_row);
				p->x_pos = (int32)x * 16 + 8;
				p->y_pos = c.parked_row * 16 + 5;
				p->facing = 5;
				p->u.road.drive_state = TRACKDIR_ALONG_X_TO_SW;
				p->vehstatus = VS_STOPPED;
				RefreshVehicleScreenBox(p);
			}
		}
		Bus slow(s, w, s.Tile(20, 20));
		ASSERT_NE(slow.v, nullptr);
		slow.Start();
		ASSERT_TRUE(slow.RunUntil(3000, [&] { return slow.v->tile == s.Tile(23, 20); }));
		Bus fast(s, w, s.Tile(20, 20));
		ASSERT_NE(fast.v, nullptr);
		fast.Start();
		bool overtook = false;
		fast.RunUntil(4000, [&] {
			slow.v->top_speed = 16;
			slow.v->speed = std::min<uint16>(slow.v->speed, 16);
			if (fast.v->u.road.passing_lane != 0) overtook = true;
			return overtook || fast.v->tile == s.Tile(50, 20);
		});
		EXPECT_EQ(overtook, c.overtakes);
		if (overtook) {
			ASSERT_TRUE(fast.RunUntil(2000, [&] { return fast.v->x_pos > slow.v->x_pos + 16; })) << "and got ahead";
			EXPECT_LT(fast.v->u.road.blocked_ticks, 100) << "without waiting behind the slow bus";
		}
	}
}

/* A bus arriving at its stop with a full-load order keeps loading until it is full; without the flag it takes what
 * waits and leaves. */
TEST(RoadVehStops, AFullLoadOrderHoldsTheBusAtItsStopUntilItIsFull)
{
	for (bool full_load : {true, false}) {
		SCOPED_TRACE(full_load ? "full load" : "plain order");
		Scenario s;
		RoadWorld w(s);
		DepotAndRoad(s, DIAGDIR_SOUTHWEST, 8);
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(29, 20), CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHEAST, 0)));
		const uint16 station = GetStationIndex(s.Tile(29, 20));
		Station *st = GetStation(station);
		st->goods[0].cargo_word = 5;
		st->goods[0].source_station = station;
		Bus bus(s, w, s.Tile(20, 20));
		ASSERT_NE(bus.v, nullptr);
		Vehicle *v = bus.v;
		ASSERT_GT(v->capacity, 5);
		const uint32 flags = full_load ? OFLAG_FULL_LOAD : 0;
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, v->index, OT_TO_STATION | flags << 8 | (uint32)station << 16)));
		bus.Start();
		ASSERT_TRUE(bus.RunUntil(5000, [&] { return v->current_order.type == OT_LOADING; })) << "it reached its stop";
		EXPECT_EQ((v->current_order.flags & OFLAG_FULL_LOAD) != 0, full_load) << "the order's flags came along";
		const bool left = bus.RunUntil(1500, [&] { return v->current_order.type != OT_LOADING; });
		EXPECT_EQ(left, !full_load);
		EXPECT_EQ(v->load, 5);
		if (!full_load) continue;
		EXPECT_EQ(v->tile, s.Tile(29, 20)) << "waiting in the stop";
		/* More passengers come: it fills up and goes. */
		st->goods[0].cargo_word = 1000;
		ASSERT_TRUE(bus.RunUntil(3000, [&] { return v->current_order.type != OT_LOADING; }));
		EXPECT_EQ(v->load, v->capacity);
	}
}
