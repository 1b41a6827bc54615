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
#include "world/water.h"

#include <gtest/gtest.h>

#include <algorithm>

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
	TileIndex a = w.s.Tile(20, 30), b = w.s.Tile(42, 30);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(a, CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(b, CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	SetEnds(w, a, DIAGDIR_SOUTHWEST, b, DIAGDIR_NORTHEAST);
	w.A().state = AIS_BUILD_RAIL;
	w.A().mode = 0;
	w.A().build_count = 0;
	w.A().recent_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	for (uint i = 0; i < 400 && w.A().mode != -1; i++) w.Turn();
	ASSERT_EQ(w.A().mode, -1);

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
