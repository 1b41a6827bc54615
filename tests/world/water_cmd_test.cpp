/** @file water_cmd_test.cpp Canals, locks and ship depots, and the sea flooding the land beside it. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "world/clear.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/tree.h"
#include "world/unmovable.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace corvane_test;

namespace {

void MakeSea(TileIndex t)
{
	MakeWater(t, OWNER_SEA);
}

} // namespace

TEST(Flooding, TheFarCornersDecideBetweenSeaAndCoast)
{
	struct Case {
		const char *what;
		uint p, q, r, s; ///< heights of the near corners P, Q and the far corners R, S of the target
		TileType type;   ///< what stands on the target
		int expect;      ///< -1 untouched, 0 sea, 1 coast
	};
	const Case cases[] = {
	    {"low grass", 0, 0, 0, 0, MP_CLEAR, 0},
	    {"grass rising to the far side", 0, 0, 1, 0, MP_CLEAR, 1},
	    {"grass rising at the other far corner", 0, 0, 0, 1, MP_CLEAR, 1},
	    {"trees rising to the far side", 0, 0, 1, 1, MP_TREES, 1},
	    {"low trees", 0, 0, 0, 0, MP_TREES, 0},
	    {"the shared edge above the sea", 0, 1, 1, 1, MP_CLEAR, -1},
	    {"a house at sea level", 0, 0, 0, 0, MP_HOUSE, 0},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.what);
		Scenario s;
		ResetLivePrices();
		TileIndex sea = s.Tile(20, 20);
		MakeSea(sea);
		/* Direction 2 floods the tile at x + 1: P (21, 20), Q (21, 21), R (22, 20), S (22, 21). */
		SetTileHeight(s.Tile(21, 20), k.p);
		SetTileHeight(s.Tile(21, 21), k.q);
		SetTileHeight(s.Tile(22, 20), k.r);
		SetTileHeight(s.Tile(22, 21), k.s);
		TileIndex g = s.Tile(21, 20);
		if (k.type == MP_TREES) MakeTree(g, 3, 2, 3, TREE_GROUND_GRASS, 0);
		if (k.type == MP_HOUSE) {
			/* Shops and offices, complete, of a town of one building. */
			Town *town = AllocateTownRecord();
			town->xy = s.Tile(30, 30);
			town->house_count = 1;
			town->inhabitants = _house_type_tables.inhabitants[6];
			MakeHouseTile(g, town->index, 0, HOUSE_STAGE_COMPLETE, 6);
		}
		MapTile before = _m[g];

		_acting_player = 2;
		TileLoop_Water(sea);
		EXPECT_EQ(_acting_player, OWNER_NONE);
		if (k.expect < 0) {
			EXPECT_EQ(memcmp(&before, &_m[g], sizeof(MapTile)), 0);
		} else {
			ASSERT_TRUE(IsTileType(g, MP_WATERWAY));
			EXPECT_EQ(GetTileOwner(g), OWNER_SEA);
			EXPECT_EQ(_m[g].m5, k.expect == 0 ? WATER_PLAIN : WATER_COAST);
		}
	}
}

TEST(Flooding, AllDirectionsInlandAndOnlyInwardsAtTheEdge)
{
	Scenario s;
	ResetLivePrices();
	TileIndex sea = s.Tile(20, 20);
	MakeSea(sea);
	TileLoop_Water(sea);
	for (TileIndex t : {s.Tile(19, 20), s.Tile(21, 20), s.Tile(20, 19), s.Tile(20, 21)})
		EXPECT_TRUE(IsSeaTile(t));
	EXPECT_FALSE(IsTileType(s.Tile(21, 21), MP_WATERWAY));

	/* A sea tile in the first column floods only towards x + 1; the rest of the tile loop is not the sea. */
	TileIndex edge = s.Tile(0, 40);
	MakeSea(edge);
	_acting_player = OWNER_SEA;
	TileLoop_Water(edge);
	EXPECT_EQ(_acting_player, OWNER_NONE);
	EXPECT_TRUE(IsSeaTile(s.Tile(1, 40)));
	EXPECT_FALSE(IsTileType(s.Tile(0, 39), MP_WATERWAY));
	EXPECT_FALSE(IsTileType(s.Tile(0, 41), MP_WATERWAY));

	/* And from inland the sea still reaches that column. */
	TileIndex inland = s.Tile(1, 50);
	MakeSea(inland);
	TileLoop_Water(inland);
	EXPECT_TRUE(IsSeaTile(s.Tile(0, 50)));

	/* A canal does not flood. */
	Owner c = s.AddCompany();
	TileIndex canal = s.Tile(40, 20);
	MakeWater(canal, c);
	TileLoop_Water(canal);
	EXPECT_FALSE(IsTileType(s.Tile(41, 20), MP_WATERWAY));
}

TEST(Flooding, HeadquartersGoWholeAndTheSeaTakesTheirTile)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	ASSERT_TRUE(s.Do(s.Tile(21, 20), CMD_CONSTRUCT_HEADQUARTERS));
	TileIndex sea = s.Tile(20, 20);
	MakeSea(sea);
	TileLoop_Water(sea);
	EXPECT_TRUE(IsSeaTile(s.Tile(21, 20)));
	EXPECT_EQ(s.Company(c).hq_tile, 0u);
	for (TileIndex t : {s.Tile(21, 21), s.Tile(22, 20), s.Tile(22, 21)})
		EXPECT_TRUE(IsTileType(t, MP_CLEAR));
}

TEST(Canal, DiggingCostsAndRefusals)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	const int32 water = _live_prices[34], grass = _live_prices[22];

	EXPECT_EQ(s.Test(s.Tile(10, 10), CMD_DIG_CANAL, s.Tile(12, 10)), 3 * (grass + water));
	ASSERT_TRUE(s.Do(s.Tile(10, 10), CMD_DIG_CANAL, s.Tile(12, 10)));
	for (uint x = 10; x <= 12; x++) {
		TileIndex t = s.Tile(x, 10);
		ASSERT_TRUE(IsTileType(t, MP_WATERWAY));
		EXPECT_EQ(GetTileOwner(t), c);
		EXPECT_EQ(_m[t].m5, WATER_PLAIN);
	}
	/* Over canals only there is nothing to do. */
	EXPECT_FALSE(s.Do(s.Tile(10, 10), CMD_DIG_CANAL, s.Tile(12, 10)));
	EXPECT_EQ(s.LastError(), 0x1028);

	/* A company digs a canal through the sea even when it asks for sea. */
	TileIndex sea = s.Tile(20, 20);
	MakeSea(sea);
	EXPECT_EQ(s.Test(sea, CMD_DIG_CANAL, sea, 1), 2 * water);
	ASSERT_TRUE(s.Do(sea, CMD_DIG_CANAL, sea, 1));
	EXPECT_EQ(GetTileOwner(sea), c);

	/* Outside the editor one line only; never on a slope. */
	EXPECT_FALSE(s.Do(s.Tile(30, 30), CMD_DIG_CANAL, s.Tile(31, 31)));
	SetTileHeight(s.Tile(41, 30), 1);
	EXPECT_FALSE(s.Do(s.Tile(38, 30), CMD_DIG_CANAL, s.Tile(42, 30)));
	EXPECT_EQ(s.LastError(), 0x0007);
	EXPECT_TRUE(IsTileType(s.Tile(38, 30), MP_CLEAR));

	/* The editor digs areas, and sea where it is asked to. */
	ASSERT_TRUE(s.Do(s.Tile(10, 10), CMD_CONSTRUCT_SHIP_DEPOT, 0));
	_play_mode = PM_EDITOR;
	s.ActAs(OWNER_NONE);
	EXPECT_TRUE(s.Do(s.Tile(30, 30), CMD_DIG_CANAL, s.Tile(31, 31), 1));
	EXPECT_TRUE(IsSeaTile(s.Tile(31, 31)));
	/* Making sea passes over every water tile there is, the ship depot too. */
	EXPECT_FALSE(s.Do(s.Tile(10, 10), CMD_DIG_CANAL, s.Tile(12, 10), 1));
	EXPECT_EQ(s.LastError(), STR_1028_ALREADY_BUILT);
	EXPECT_EQ(_m[s.Tile(10, 10)].m5, 0x80);
	_play_mode = PM_NORMAL;
}

TEST(Lock, SlopesDirectionsAndRemoval)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	/* Raise the tile at x + 1 of (45, 20): (45, 20) then slopes up towards x + 1 (slope 3). */
	ASSERT_TRUE(s.Do(s.Tile(46, 20), CMD_RESHAPE_LAND, 15, 1));
	ASSERT_EQ(s.Slope(45, 20), 3u);
	EXPECT_EQ(s.Test(s.Tile(45, 20), CMD_CONSTRUCT_LOCK), (_live_prices[34] * 22) >> 3);
	ASSERT_TRUE(s.Do(s.Tile(45, 20), CMD_CONSTRUCT_LOCK));
	EXPECT_EQ(_m[s.Tile(45, 20)].m5, 0x12);
	EXPECT_EQ(_m[s.Tile(44, 20)].m5, 0x16);
	EXPECT_EQ(_m[s.Tile(46, 20)].m5, 0x1A);
	EXPECT_EQ(GetTileOwner(s.Tile(44, 20)), c);

	/* Demolishing the lower end removes all three tiles; not when the caller keeps structures. */
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(44, 20), CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_EQ(s.LastError(), 0x2006);
	EXPECT_EQ(s.Test(s.Tile(44, 20), CMD_DEMOLISH_TILE), 2 * _live_prices[34]);
	ASSERT_TRUE(s.Do(s.Tile(44, 20), CMD_DEMOLISH_TILE));
	for (uint x = 44; x <= 46; x++)
		EXPECT_TRUE(IsTileType(s.Tile(x, 20), MP_CLEAR)) << x;

	/* Two opposite corners up, or flat land, is the wrong slope. */
	SetTileHeight(s.Tile(11, 30), 1);
	SetTileHeight(s.Tile(10, 31), 1);
	EXPECT_FALSE(s.Do(s.Tile(10, 30), CMD_CONSTRUCT_LOCK));
	EXPECT_EQ(s.LastError(), 0x1000);
	EXPECT_FALSE(s.Do(s.Tile(20, 40), CMD_CONSTRUCT_LOCK));
	EXPECT_EQ(s.LastError(), 0x1000);

	/* A lock whose lower end would lie off the map is refused, not built over the previous row. */
	SetTileHeight(s.Tile(1, 40), 1);
	SetTileHeight(s.Tile(1, 41), 1);
	ASSERT_EQ(s.Slope(0, 40), 3u);
	EXPECT_FALSE(s.Do(s.Tile(0, 40), CMD_CONSTRUCT_LOCK));
	EXPECT_TRUE(IsTileType(s.Tile(0, 40), MP_CLEAR));
	EXPECT_TRUE(IsTileType(s.Tile(63, 39), MP_VOID));
}

TEST(ShipDepot, BuiltOnWaterAndGivenBackToTheSea)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	ASSERT_TRUE(s.Do(s.Tile(30, 40), CMD_DIG_CANAL, s.Tile(34, 40)));

	/* An axis above 1 fails and changes nothing. */
	int64 money = s.Company(c).money64;
	EXPECT_FALSE(s.Do(s.Tile(31, 40), CMD_CONSTRUCT_SHIP_DEPOT, 2));
	EXPECT_EQ(s.Company(c).money64, money);
	EXPECT_EQ(_m[s.Tile(31, 40)].m5, WATER_PLAIN);
	/* Along y the second tile is land. */
	EXPECT_FALSE(s.Do(s.Tile(31, 40), CMD_CONSTRUCT_SHIP_DEPOT, 1));
	EXPECT_EQ(s.LastError(), 0x3801);

	EXPECT_EQ(s.Test(s.Tile(31, 40), CMD_CONSTRUCT_SHIP_DEPOT, 0), _live_prices[7]);
	ASSERT_TRUE(s.Do(s.Tile(31, 40), CMD_CONSTRUCT_SHIP_DEPOT, 0));
	EXPECT_EQ(_m[s.Tile(31, 40)].m5, 0x80);
	EXPECT_EQ(_m[s.Tile(32, 40)].m5, 0x81);
	ASSERT_NE(FindDepotAtTile(s.Tile(31, 40)), nullptr);
	EXPECT_EQ(GetTileTrackStatus(s.Tile(32, 40), 2), 0x101u);

	/* Either half removes both, and both become sea. */
	ASSERT_TRUE(s.Do(s.Tile(32, 40), CMD_DEMOLISH_TILE));
	EXPECT_TRUE(IsSeaTile(s.Tile(31, 40)));
	EXPECT_TRUE(IsSeaTile(s.Tile(32, 40)));
	EXPECT_EQ(FindDepotAtTile(s.Tile(31, 40)), nullptr);
}

TEST(WaterTiles, TrackStatusAndBanks)
{
	Scenario s;
	ResetLivePrices();
	TileIndex sea = s.Tile(20, 20);
	MakeSea(sea);
	EXPECT_EQ(GetTileTrackStatus(sea, 2), 0x3F3Fu);
	EXPECT_EQ(GetTileTrackStatus(sea, 0), 0u);
	TileIndex first = s.Tile(0, 20);
	MakeSea(first);
	EXPECT_EQ(GetTileTrackStatus(first, 2), (0x3Fu & ~0x25u) * 0x101);
	TileIndex top = s.Tile(20, 0);
	MakeSea(top);
	EXPECT_EQ(GetTileTrackStatus(top, 2), (0x3Fu & ~0x16u) * 0x101);

	EXPECT_TRUE(CountsAsWater(sea));
	EXPECT_FALSE(CountsAsWater(s.Tile(5, 5)));
	EXPECT_FALSE(CountsAsWater(MapSize()));
}

TEST(Flooding, VehiclesOnTheLandAreCrashedWithTheirPassengersCounted)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	auto place = [&](uint8 type, TileIndex tile, uint8 subtype, uint16 load) {
		Vehicle *v = ClaimVehicleSlot();
		v->type = type;
		v->subtype = subtype;
		v->owner = c;
		v->tile = tile;
		v->x_pos = (int32)(TileX(tile) * 16 + 8);
		v->y_pos = (int32)(TileY(tile) * 16 + 8);
		v->z_level = 0;
		v->cargo_type = 0;
		v->load = load;
		v->image = 3093;
		RefreshVehicleScreenBox(v);
		return v;
	};

	/* A train on low grass beside the sea: every part crashes, the engine counts four, the coach its passengers. */
	TileIndex sea = s.Tile(20, 20), land = s.Tile(21, 20);
	MakeWater(sea, OWNER_SEA);
	Vehicle *engine = place(VEH_Train, land, 0x01, 0);
	Vehicle *coach = place(VEH_Train, land, 0x04, 30);
	engine->next = coach;
	coach->chain_head = engine;
	engine->chain_head = engine;
	TileLoop_Water(sea);
	EXPECT_TRUE(engine->vehstatus & VS_CRASHED);
	EXPECT_TRUE(coach->vehstatus & VS_CRASHED);
	EXPECT_EQ(engine->u.rail.crash_ticks, 4000);
	EXPECT_EQ(GetDParam(0), 34u);
	EXPECT_TRUE(IsSeaTile(land));

	/* A road vehicle: one driver and its passengers. A crashed vehicle is not flooded again. */
	TileIndex sea2 = s.Tile(40, 40), land2 = s.Tile(40, 41);
	MakeWater(sea2, OWNER_SEA);
	Vehicle *bus = place(VEH_Road, land2, 0, 12);
	TileLoop_Water(sea2);
	EXPECT_TRUE(bus->vehstatus & VS_CRASHED);
	EXPECT_EQ(bus->u.road.crash_ticks, 2000);
	EXPECT_EQ(GetDParam(0), 13u);
	SetDParam(0, 0);
	bus->u.road.crash_ticks = 5;
	TileIndex sea3 = s.Tile(41, 42);
	MakeWater(sea3, OWNER_SEA);
	bus->tile = s.Tile(41, 41);
	RefreshVehicleScreenBox(bus);
	TileLoop_Water(sea3);
	EXPECT_EQ(bus->u.road.crash_ticks, 5);
	EXPECT_EQ(GetDParam(0), 0u);
}

/* At sea level the sea washes rail and road from under a bridge, as it takes any other tile; where the far corner stands
 * above the sea it only takes clear ground under a bridge for its coast. */
TEST(Flooding, TheSeaTakesWhatRunsUnderABridgeAtSeaLevelButOnlyClearGroundForItsCoast)
{
	struct Case {
		uint8 under;     ///< m5 bits 3-5 of the bridge middle: 0 clear, 0x08 water, 0x20 rail, 0x28 road
		uint far_corner; ///< height of the far corner R
		bool flooded;
	};
	const Case cases[] = {{0x00, 0, true},  {0x00, 1, true},  {0x20, 0, true}, {0x28, 0, true},
	                      {0x20, 1, false}, {0x28, 1, false}, {0x08, 0, true}};
	for (const Case &k : cases) {
		Scenario s;
		TileIndex sea = s.Tile(20, 20), g = s.Tile(21, 20);
		MakeWater(sea, OWNER_SEA);
		SetTileHeight(s.Tile(22, 20), k.far_corner);
		_m[g] = MapTile{(uint8)(MP_TUNNELBRIDGE << 4), OWNER_NONE, 0, 0x05, 0, (uint8)(0xC0 | k.under), 0};
		TileLoop_Water(sea);
		EXPECT_TRUE(IsTileType(g, MP_TUNNELBRIDGE));
		EXPECT_EQ((_m[g].m5 & 0x38) == 0x08, k.flooded) << (int)k.under;
		/* Water already there stays as it is. */
		if (k.flooded && k.under != 0x08) {
			EXPECT_EQ(GetTileOwner(g), OWNER_SEA);
			EXPECT_EQ(_m[g].m3 & 0x0F, 0);
		}
	}
}

/* Each of the four one-corner coasts: the ships' track along its low edge, and the sea taking a rail tile for its coast
 * only when that edge track is all the tile holds. */
TEST(Flooding, EachOfTheFourCoastSlopesKeepsTheTrackAlongItsLowEdge)
{
	const std::pair<uint, uint> edge_track[] = {{SLOPE_W, 0x20}, {SLOPE_S, 0x04}, {SLOPE_E, 0x10}, {SLOPE_N, 0x08}};
	/* The four corners of G = (21, 21), named by the tile whose north corner each is. */
	const std::pair<uint, uint> corners[] = {{21, 21}, {22, 21}, {21, 22}, {22, 22}};
	std::set<uint> slopes_seen;
	for (auto [cx, cy] : corners) {
		for (bool other_track : {false, true}) {
			Scenario s;
			ResetLivePrices();
			const TileIndex g = s.Tile(21, 21);
			SetTileHeight(s.Tile(cx, cy), 1);
			const uint slope = GetTileSlope(g, nullptr);
			uint track = 0;
			for (auto [sl, t] : edge_track)
				if (sl == slope) track = t;
			ASSERT_NE(track, 0u) << "a one-corner slope: " << slope;
			slopes_seen.insert(slope);
			SCOPED_TRACE(testing::Message() << "slope " << slope << (other_track ? ", another track" : ""));

			/* As coast, ships have the low edge's track. */
			MakeWater(g, OWNER_SEA);
			_m[g].m5 = WATER_COAST;
			EXPECT_EQ(GetTileTrackStatus(g, TRANSPORT_WATER), track * 0x101);

			/* As rail with sea all round, the sea takes it only with that track alone. */
			const uint rail = other_track ? (track == 0x04 ? 0x08 : 0x04) : track;
			MakeRailNormal(g, OWNER_NONE, (TrackBits)rail, RAILTYPE_BASIC);
			const TileIndex around[] = {s.Tile(20, 21), s.Tile(22, 21), s.Tile(21, 20), s.Tile(21, 22)};
			for (TileIndex t : around)
				MakeSea(t);
			for (TileIndex t : around)
				TileLoop_Water(t);
			EXPECT_EQ(IsTileType(g, MP_WATERWAY) && _m[g].m5 == WATER_COAST, !other_track);
			EXPECT_EQ(IsTileType(g, MP_RAILWAY), other_track);
		}
	}
	EXPECT_EQ(slopes_seen.size(), 4u);
}
