/** @file default_build_test.cpp The computer player's connections and trains on small maps: reaching, bridging, the engine's wagons. */
#include "ai/default_fixture.h"

#include "economy/economy.h"

#include "core/landscape.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/track.h"
#include "world/tunnelbridge_map.h"
#include "world/station.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace corvane_test;

namespace {

/** Land one level up, so that the builders lay track on it (they leave sea level alone). */
void RaiseAll(AiWorld &w)
{
	w.s.ShapeLand([](uint x, uint y) { return x == 0 || y == 0 || x >= MapMaxX() || y >= MapMaxY() ? 0u : 1u; });
}

void SetEnds(AiWorld &w, TileIndex a, uint8 a_dir, TileIndex b, uint8 b_dir)
{
	w.A().end_a = {a, a, a_dir, a_dir};
	w.A().end_b = {b, b, b_dir, b_dir};
}

/** Lays a stub at both x and turns the company until it has joined them; false when it ran out of turns. */
bool ConnectAlongX(AiWorld &w, uint from_x, uint to_x, uint y, uint turns)
{
	TileIndex a = w.s.Tile(from_x, y), b = w.s.Tile(to_x, y);
	if (CommandFailed(w.s.Exec(a, CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X))) return false;
	if (CommandFailed(w.s.Exec(b, CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X))) return false;
	SetEnds(w, a, DIAGDIR_SOUTHWEST, b, DIAGDIR_NORTHEAST);
	w.A().state = AIS_BUILD_RAIL;
	w.A().mode = 0;
	w.A().build_count = 0;
	w.A().recent_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	for (uint i = 0; i < turns && w.A().mode != -1; i++) w.Turn();
	return w.A().mode == -1;
}

} // namespace

TEST(AiConnection, EndsOneTileApartMeetFromTheOpenSideOnly)
{
	struct Case {
		uint8 target_dir;
		uint8 reached;
	} cases[] = {{DIAGDIR_NORTHEAST, 2}, {DIAGDIR_SOUTHEAST, 1}, {DIAGDIR_SOUTHWEST, 1}};
	for (const Case &c : cases) {
		AiWorld w;
		RaiseAll(w);
		SetEnds(w, w.s.Tile(20, 20), DIAGDIR_SOUTHWEST, w.s.Tile(21, 20), c.target_dir);
		for (bool road : {false, true}) {
			AiRailSearch s;
			AiStartSearch(&s, w.A(), road);
			AiLookahead(&s, w.A().end_a.cur_tile, w.A().end_a.cur_dir);
			/* The road search leaves a reach from the wrong side unmarked. */
			uint8 expected = road && c.reached == 1 ? 0 : c.reached;
			EXPECT_EQ(s.reached, expected) << (int)c.target_dir << " road " << road;
			if (c.reached == 2) {
				EXPECT_EQ(s.leaf_depth, 0) << road;
			}
		}
	}

	/* In the builder a reach from the open side completes the connection on the spot. */
	AiWorld w;
	RaiseAll(w);
	SetEnds(w, w.s.Tile(20, 20), DIAGDIR_SOUTHWEST, w.s.Tile(21, 20), DIAGDIR_NORTHEAST);
	w.A().state = AIS_BUILD_RAIL;
	w.A().mode = 0;
	w.A().build_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	w.Turn();
	EXPECT_EQ(w.A().mode, -1);
	w.Turn();
	EXPECT_EQ(w.A().state, AIS_BUILD_RAIL_VEH);
}

TEST(AiConnection, TrackIsLaidTowardsTheOtherEndAndOverWater)
{
	AiWorld w;
	RaiseAll(w);
	/* A channel three tiles wide across the way, at sea level. */
	w.s.ShapeLand([](uint x, uint y) { return x == 0 || y == 0 || x >= MapMaxX() || y >= MapMaxY() || (x >= 29 && x <= 32) ? 0u : 1u; });
	for (uint y = 1; y < MapMaxY(); y++) {
		for (uint x = 29; x <= 31; x++) MakeWater(w.s.Tile(x, y), OWNER_SEA);
	}
	ASSERT_TRUE(ConnectAlongX(w, 20, 42, 30, 400));

	/* The line crosses the channel on a bridge of the company's. */
	uint bridges = 0;
	for (uint y = 1; y < MapMaxY(); y++) {
		for (uint x = 29; x <= 31; x++) {
			TileIndex t = w.s.Tile(x, y);
			if (IsBridgeTile(t) && IsBridgeMiddle(t)) bridges++;
		}
	}
	EXPECT_GE(bridges, 3u);
	EXPECT_LE(w.A().build_turns, 400);
}

TEST(AiTrains, ATwoHeadedEngineLeavesOneWagonOfFiveBehind)
{
	AiWorld w;
	/* Two terminals of platform length 3 (block 16), the first with its depot. */
	AiDefaultState &a = w.A();
	a.rail_type = 0;
	a.cargo = 0;
	a.platform_length = 3;
	a.platform_count = 1;
	a.build_count = 2;
	a.vehicle_count = 1;
	a.load_count = 0;
	a.order_stops[0] = 0;
	a.order_stops[1] = 1;
	a.order_stops[2] = 0xFF;
	TileIndex sites[2] = {w.s.Tile(20, 20), w.s.Tile(40, 40)};
	for (uint i = 0; i < 2; i++) {
		ASSERT_TRUE(CommandSucceeded(AiBuildRailBlock(sites[i], _ai_rail_blocks[16].entries, 0, CMDF_SKIP_TOWN_RATING | CMDF_EXECUTE)));
		a.build[i].rule = 16;
		a.build[i].use_tile = sites[i];
	}
	/* Only a two-headed engine and passenger carriages are on offer. */
	uint two_headed = NUM_TRAIN_ENGINES;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		bool wagon = (rvi->info_flags & RVI_WAGON) != 0;
		bool pick = !wagon && (rvi->info_flags & RVI_MULTIHEAD) && GetEngine(e)->railtype == 0 && two_headed == NUM_TRAIN_ENGINES;
		if (pick) two_headed = e;
		GetEngine(e)->company_avail = (pick || (wagon && rvi->cargo_type == 0)) ? 0xFF : 0;
		GetEngine(e)->reliability_level = 60000;
	}
	ASSERT_LT(two_headed, NUM_TRAIN_ENGINES);
	a.state = AIS_BUILD_RAIL_VEH;
	a.step_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	/* Whatever lies behind the list's terminator is no wagon. */
	std::fill(std::begin(a.wagon_ids) + 1, std::end(a.wagon_ids), 0);
	for (uint i = 0; i < 10 && a.state == AIS_BUILD_RAIL_VEH; i++) w.Turn();
	ASSERT_EQ(a.state, AIS_START_CYCLE);

	const Vehicle *head = nullptr;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && IsFrontEngine(v)) head = v;
	}
	ASSERT_NE(head, nullptr);
	EXPECT_EQ(head->engine, two_headed);
	uint wagons = 0, parts = 0;
	for (const Vehicle *u = head; u != nullptr; u = u->next) {
		parts++;
		wagons += (RailVehInfo(u->engine)->info_flags & RVI_WAGON) != 0;
	}
	EXPECT_EQ(wagons, 4u);
	EXPECT_EQ(parts, 6u);
	/* Started, with its orders to both stations, no loading orders for this route. */
	EXPECT_EQ(head->vehstatus & VS_STOPPED, 0);
	ASSERT_EQ(head->order_count, 2);
	EXPECT_EQ(head->orders->destination, GetStationIndex(AiBlockStationTile(_ai_rail_blocks[16].entries, sites[0])));
	EXPECT_EQ(head->orders->flags, 0);
	/* No wagon is left standing in the depot. */
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train) {
			EXPECT_EQ(GetFirstVehicleInChain(const_cast<Vehicle *>(v)), head);
		}
	}
}

TEST(AiTrains, OrderFlagsFollowTheCargoAndTheLoadingCount)
{
	AiDefaultState a{};
	const struct {
		uint8 load_count;
		bool passenger_like;
		uint8 first, second;
	} cases[] = {{0, false, 0, 2}, {1, false, 4, 2}, {0, true, 0, 0}, {1, true, 4, 4}};
	for (const auto &c : cases) {
		a.load_count = c.load_count;
		EXPECT_EQ(AiOrderFlags(a, 0, c.passenger_like), c.first) << (int)c.load_count << c.passenger_like;
		EXPECT_EQ(AiOrderFlags(a, 1, c.passenger_like), c.second) << (int)c.load_count << c.passenger_like;
	}
	/* Goods count as passengers in the temperate climate only, and never for aircraft. */
	_opt.landscape = LT_TEMPERATE;
	EXPECT_TRUE(AiIsPassengerLike(10, true));
	EXPECT_FALSE(AiIsPassengerLike(10, false));
	_opt.landscape = 1;
	EXPECT_FALSE(AiIsPassengerLike(10, true));
	_opt.landscape = LT_TEMPERATE;
}

TEST(AiRoadConnection, AnEndJumpsAlongATownRoadThatLeadsCloser)
{
	AiWorld w;
	RaiseAll(w);
	/* A town street from (21, 20) east to (40, 20); the stops' ends face it at both ends. */
	for (uint x = 21; x <= 40; x++) ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(x, 20), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(42, 20), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	SetEnds(w, w.s.Tile(20, 20), DIAGDIR_SOUTHWEST, w.s.Tile(42, 20), DIAGDIR_NORTHEAST);
	w.A().state = AIS_LAY_ROAD;
	w.A().mode = 0;
	w.A().build_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	int64 money = w.P().money64;
	w.Turn();
	/* The first turn takes the end along the street to its far end (it jumps, then goes on along the last piece). */
	EXPECT_EQ(w.A().end_b.cur_tile, w.s.Tile(40, 20));
	for (uint i = 0; i < 6 && w.A().mode != -1; i++) w.Turn();
	EXPECT_EQ(w.A().mode, -1);
	EXPECT_EQ(GetRoadBits(w.s.Tile(41, 20)) & ROAD_X, ROAD_X);
	/* Nothing was built beside the street. */
	for (uint x = 21; x <= 40; x++) {
		EXPECT_EQ(GetTileType(w.s.Tile(x, 19)), MP_CLEAR) << x;
		EXPECT_EQ(GetTileType(w.s.Tile(x, 21)), MP_CLEAR) << x;
	}
	EXPECT_LT(money - w.P().money64, 10 * (int64)_live_prices[2]);
}

TEST(AiAirRoutes, AnOilRigRouteReusesTheRigsHeliportAndBuysAHelicopter)
{
	AiWorld w;
	/* The town's own field beside it, and an oil rig out at sea within reach. */
	TileIndex town_field = w.s.Tile(22, 20);
	_avail_airport_mask = 3; // the small fields, as the first aircraft bring them
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(town_field, CMD_CONSTRUCT_AIRPORT, 0)));
	TileIndex rig = w.s.Tile(40, 20);
	MakeWater(rig, OWNER_SEA);
	CreateOilRigStation(rig);
	for (uint e = AIRCRAFT_ENGINES_INDEX; e < AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES; e++) {
		GetEngine(e)->company_avail = 0xFF;
		GetEngine(e)->reliability_level = 60000;
	}

	AiDefaultState &a = w.A();
	a.cargo = 0;
	a.build_count = 2;
	a.platform_count = 1;
	a.vehicle_count = 1;
	a.load_count = 0;
	a.build[0] = {w.s.Tile(20, 20), 0, 12, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
	a.build[1] = {rig, 0, 5, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
	a.order_stops[0] = 0;
	a.order_stops[1] = 1;
	a.order_stops[2] = 0xFF;
	a.state = AIS_SEEK_AIRPORTS;
	w.P().hq_tile = w.s.Tile(2, 60);
	w.Turn();
	EXPECT_EQ(a.build[0].use_tile, town_field);
	EXPECT_EQ(a.build[1].use_tile, rig);
	EXPECT_EQ(a.build[1].rule, 1);
	ASSERT_EQ(a.state, AIS_BUILD_AIRPORT_BLOCKS);
	w.Turn();
	ASSERT_EQ(a.state, AIS_BUY_AIRCRAFT);
	w.Turn();
	ASSERT_EQ(a.state, AIS_START_CYCLE);

	const Vehicle *heli = nullptr;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Aircraft && v->subtype <= 2) heli = v;
	}
	ASSERT_NE(heli, nullptr);
	EXPECT_EQ(AircraftVehInfo(heli->engine)->subtype & AIR_CTOL, 0);
	ASSERT_EQ(heli->order_count, 2);
	EXPECT_EQ(heli->orders->destination, GetStationIndex(town_field));
	EXPECT_EQ(heli->orders->next->destination, GetStationIndex(rig));
	EXPECT_EQ(heli->vehstatus & VS_STOPPED, 0);
}

TEST(AiAirRoutes, WithoutAHangarAtTheFirstAirportTheRouteEnds)
{
	AiWorld w;
	AiDefaultState &a = w.A();
	a.build_count = 2;
	a.build[0] = {w.s.Tile(20, 20), w.s.Tile(20, 20), 12, 0, 0, 0, 0xFF, 0xFF, 0, 0};
	a.state = AIS_BUY_AIRCRAFT;
	w.P().hq_tile = w.s.Tile(2, 60);
	w.Turn();
	EXPECT_EQ(a.state, AIS_START_CYCLE);
}

TEST(AiPlayerRules, BlocksStayOffWhatOthersOwn)
{
	AiWorld w;
	_patch_settings.station_spread = 12;
	Owner human = w.s.AddCompany(false);
	Owner rival = w.s.AddCompany(true);
	_acting_player = human;
	/* A human's line right through the site, a rival's station beside it. */
	for (uint x = 10; x <= 50; x++) ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(x, 30), CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	_acting_player = rival;
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(30, 33), CMD_CONSTRUCT_RAIL_STATION, 0 | 1 << 8 | 3 << 16, 0)));

	std::vector<MapTile> before(_m, _m + MapSize());
	AiDefaultState &a = w.A();
	a.rail_type = 0;
	/* Passing places: blocks of track and signals that need no custom nearby. */
	a.platform_count = 2;
	a.platform_length = 3;
	a.build_count = 2;
	a.build[0] = {w.s.Tile(30, 30), 0, 9, 0xFF, 2, 1, 0x10, 0xFF, 0, 0};
	a.build[1] = {w.s.Tile(24, 32), 0, 9, 0xFF, 2, 1, 0xFF, 0xFF, 0, 0};
	a.state = AIS_BUILD_RAIL_BLOCKS;
	a.mode = -1;
	a.build_turns = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	_acting_player = w.c;
	for (uint i = 0; i < 60; i++) w.Turn();

	for (TileIndex t = 0; t < MapSize(); t++) {
		const MapTile &o = before[t];
		bool others = (o.type_and_height >> 4) != MP_CLEAR && (o.type_and_height >> 4) != MP_TREES;
		if (!others) continue;
		/* Whatever stood there before that was not plain land is untouched. */
		EXPECT_EQ(memcmp(&o, &_m[t], sizeof(MapTile)), 0) << TileX(t) << "," << TileY(t);
	}
	/* It did build: both blocks stand. */
	EXPECT_NE(a.build[0].rule, 0xFF);
	EXPECT_NE(a.build[1].rule, 0xFF);
}

TEST(AiConnection, AHillInTheWayIsTunnelled)
{
	AiWorld w;
	/* A ridge across the way: up from x 26 to 5 levels at x 30, down again from x 36 to x 40. */
	w.s.ShapeLand([](uint x, uint y) -> uint {
		if (x == 0 || y == 0 || x >= MapMaxX() || y >= MapMaxY()) return 0;
		if (x < 26 || x > 40) return 1;
		if (x <= 30) return 1 + (x - 26);
		if (x < 36) return 5;
		return 5 - (x - 36);
	});
	ASSERT_TRUE(ConnectAlongX(w, 20, 46, 30, 600));
	uint tunnels = 0;
	for (TileIndex t = 0; t < MapSize(); t++) tunnels += IsTunnelTile(t);
	EXPECT_GE(tunnels, 2u);
}
