/** @file npf_test.cpp The A* pathfinder's step costs, neighbours and searches on small laid-out pieces of track, road and water. */
#include "pathfind/npf/npf.h"

#include "core/map.h"
#include "rail_fixture.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/water.h"

#include <vector>

using namespace corvane_test;

namespace corvane_test {

/** The A* pathfinder's settings at their defaults, and the class-template pathfinder off. */
void SetNpfDefaults()
{
	PatchSettings &p = _patch_settings;
	p.yapf.rail_use_yapf = p.yapf.road_use_yapf = p.yapf.ship_use_yapf = false;
	p.new_pathfinding_all = true;
	p.npf_max_search_nodes = 10000;
	p.npf_rail_firstred_penalty = 1000;
	p.npf_rail_firstred_exit_penalty = 10000;
	p.npf_rail_lastred_penalty = 1000;
	p.npf_rail_station_penalty = 100;
	p.npf_rail_slope_penalty = 100;
	p.npf_rail_curve_penalty = 1;
	p.npf_rail_depot_reverse_penalty = 5000;
	p.npf_buoy_penalty = 200;
	p.npf_water_curve_penalty = 25;
	p.npf_road_curve_penalty = 1;
	p.npf_crossing_penalty = 300;
	p.forbid_90_deg = false;
}

} // namespace corvane_test

namespace {

constexpr uint8 BASIC_ONLY = 1 << RAILTYPE_BASIC;

class NpfTest : public RailFixture {
  protected:
	void SetUp() override
	{
		RailFixture::SetUp();
		SetNpfDefaults();
		InitNPFSearch();
	}

	/** A search record of our own, set up as a search of the type would be. */
	AyStar Record(TransportType type, bool depot_search, Owner owner = 0, uint8 railtypes = BASIC_ONLY)
	{
		AyStar as{};
		as.user_words[NPF_TYPE] = type;
		as.user_words[NPF_OWNER] = owner;
		as.user_words[NPF_RAILTYPES] = railtypes;
		as.goal_test_proc = depot_search ? NPFIsDepot : NPFIsTarget;
		as.target = &target;
		as.result = &result;
		result = NPFResult{0xFFFFFFFF, 0xFFFFFFFF, 0xFF, {}};
		return as;
	}

	struct Cost {
		int32 cost;
		uint32 flags; ///< the key's flags afterwards
	};
	Cost StepCost(TransportType type, TileIndex tile, Trackdir td, Trackdir parent_td, uint32 flags = 0, bool depot_search = false)
	{
		AyStar as = Record(type, depot_search);
		AyStarKey key{tile, td, {0xFF, flags}};
		AyStarOpenItem parent{};
		parent.step.key = AyStarKey{tile, parent_td, {0xFF, flags}};
		int32 c = type == TRANSPORT_RAIL ? NPFRailStepCost(&as, &key, &parent)
		          : type == TRANSPORT_ROAD ? NPFRoadStepCost(&as, &key, &parent)
		                                   : NPFWaterStepCost(&as, &key, &parent);
		return Cost{c, key.user[NPF_NODE_FLAGS]};
	}

	using Key = std::pair<TileIndex, uint>;
	std::vector<Key> Neighbours(TransportType type, TileIndex tile, Trackdir td, Owner owner = 0, uint8 railtypes = BASIC_ONLY,
	                            std::vector<uint32> *firsts = nullptr, bool start = false)
	{
		AyStar as = Record(type, false, owner, railtypes);
		AyStarOpenItem item{};
		AyStarStep parent{};
		item.step.key = AyStarKey{tile, td, {start ? 0xFFu : 7u, 0}};
		item.step.parent = start ? nullptr : &parent;
		NPFVisitNeighbours(&as, &item);
		std::vector<Key> out;
		for (uint i = 0; i < as.neighbour_count; i++) {
			out.emplace_back(as.neighbour_keys[i].tile, as.neighbour_keys[i].direction);
			if (firsts != nullptr) firsts->push_back(as.neighbour_keys[i].user[NPF_TRACKDIR_CHOICE]);
		}
		return out;
	}

	NPFTarget target{TileXY(60, 60), 0xFFFF};
	NPFResult result{};
};

TEST_F(NpfTest, RailStepCosts)
{
	Line(10, 10, AXIS_ALONG_X, 2);
	Rail(12, 10, TRACK_BIT_N | TRACK_BIT_X);
	Platform(13, 10, AXIS_ALONG_X, 1, 5);
	Crossing(14, 10, AXIS_ALONG_X);
	Depot(15, 10, DIAGDIR_NORTHEAST);
	Line(16, 12, AXIS_ALONG_X, 6);
	Signal(16, 12, TRACKDIR_ALONG_X_TO_SW, true, false, false);
	Signal(17, 12, TRACKDIR_ALONG_X_TO_SW, true, false, false, SIGNAL_PRE_EXIT);
	Signal(18, 12, TRACKDIR_ALONG_X_TO_SW, true, false, true);
	Signal(19, 12, TRACKDIR_ALONG_X_TO_SW, true, false, false, SIGNAL_PRE_COMBO);
	Tunnel(10, 20, DIAGDIR_SOUTHWEST, 5);
	const uint32 PS = NPFF_PASSED_SIGNAL, LR = NPFF_LAST_RED;
	struct Row {
		const char *name;
		TileIndex tile;
		Trackdir td, parent_td;
		uint32 flags_in;
		int32 cost;
		uint32 flags_out;
	} rows[] = {
	    {"straight", T(11, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 100, 0},
	    {"corner continuing a zig-zag", T(12, 10), TRACKDIR_CORNER_N_TO_E, TRACKDIR_CORNER_S_TO_E, 0, 70, 0},
	    {"corner after a straight", T(12, 10), TRACKDIR_CORNER_N_TO_E, TRACKDIR_ALONG_X_TO_NE, 0, 71, 0},
	    {"station tile", T(13, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 200, 0},
	    {"level crossing", T(14, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 100, 0},
	    {"depot that is no goal", T(15, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 5100, 0},
	    {"first red plain signal", T(16, 12), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 1100, PS | LR},
	    {"first red pre-signal exit", T(17, 12), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 10100, PS | LR},
	    {"first red combo", T(19, 12), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 10100, PS | LR},
	    {"second red is not charged again", T(17, 12), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, PS, 100, PS | LR},
	    {"green after red clears the last red", T(18, 12), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, PS | LR, 100, PS},
	    {"signal facing the other way is not met", T(16, 12), TRACKDIR_ALONG_X_TO_NE, TRACKDIR_ALONG_X_TO_NE, 0, 100, 0},
	    {"into a tunnel", T(10, 20), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 100, 0},
	    {"out of a 5-tile tunnel", T(15, 20), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, 500, 0},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		Cost c = StepCost(TRANSPORT_RAIL, r.tile, r.td, r.parent_td, r.flags_in);
		EXPECT_EQ(c.cost, r.cost);
		EXPECT_EQ(c.flags, r.flags_out);
	}

	/* The goal reached with the last signal passed red costs the last-red penalty; a goal depot nothing extra. */
	target = NPFTarget{T(11, 10), 0xFFFF};
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(11, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, PS | LR).cost, 1100);
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(11, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, PS).cost, 100);
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(15, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0, true).cost, 100);
	/* Raising a penalty raises the price of what it prices. */
	_patch_settings.npf_rail_station_penalty = 3000;
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(13, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW).cost, 3100);
}

TEST_F(NpfTest, ClimbingCostsOnlyUphillAndNeverReadsOffTheMap)
{
	/* Tiles from x = 12 on are one level up: the centre of (11,10) is half a level below (12,10)'s. */
	s.ShapeLand([](uint x, uint) { return x >= 12 ? 1u : 0u; });
	Line(8, 10, AXIS_ALONG_X, 8);
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(11, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW).cost, 200);
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(12, 10), TRACKDIR_ALONG_X_TO_NE, TRACKDIR_ALONG_X_TO_NE).cost, 100) << "downhill";
	EXPECT_EQ(StepCost(TRANSPORT_RAIL, T(9, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW).cost, 100) << "level";
	EXPECT_EQ(StepCost(TRANSPORT_ROAD, T(11, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW).cost, 100) << "road: slope only";
	/* Heading off the map's north edges: nothing beyond to climb to. */
	AyStarKey ne{T(0, 10), TRACKDIR_ALONG_X_TO_NE, {0, 0}};
	AyStarKey nw{T(10, 0), TRACKDIR_ALONG_Y_TO_NW, {0, 0}};
	EXPECT_EQ(NPFClimbCost(&ne), 0u);
	EXPECT_EQ(NPFClimbCost(&nw), 0u);
}

TEST_F(NpfTest, RoadAndWaterStepCosts)
{
	Road(10, 10, 0xA);
	Crossing(11, 10, AXIS_ALONG_Y); // the road runs along X across it
	RoadStop(12, 10, DIAGDIR_NORTHEAST, true);
	MakeWater(T(20, 20), OWNER_SEA);
	TileIndex buoy = T(21, 20);
	SetTileType(buoy, MP_STATION);
	_m[buoy].m5 = GFX_BUOY;
	struct Row {
		const char *name;
		TransportType type;
		TileIndex tile;
		Trackdir td, parent_td;
		int32 cost;
	} rows[] = {
	    {"road", TRANSPORT_ROAD, T(10, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 100},
	    {"road on a half-tile piece", TRANSPORT_ROAD, T(10, 10), TRACKDIR_CORNER_N_TO_E, TRACKDIR_ALONG_X_TO_SW, 101},
	    {"level crossing by road", TRANSPORT_ROAD, T(11, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 400},
	    {"road stop", TRANSPORT_ROAD, T(12, 10), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 0},
	    {"open water", TRANSPORT_WATER, T(20, 20), TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 100},
	    {"water, a turn", TRANSPORT_WATER, T(20, 20), TRACKDIR_CORNER_N_TO_E, TRACKDIR_ALONG_X_TO_NE, 95},
	    {"past a buoy", TRANSPORT_WATER, buoy, TRACKDIR_ALONG_X_TO_SW, TRACKDIR_ALONG_X_TO_SW, 300},
	    {"round a buoy's corner", TRANSPORT_WATER, buoy, TRACKDIR_CORNER_N_TO_E, TRACKDIR_CORNER_S_TO_E, 70},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(StepCost(r.type, r.tile, r.td, r.parent_td).cost, r.cost);
	}
}

TEST_F(NpfTest, Estimates)
{
	/* From (0,0) to (3,5): two straight tiles and three diagonal ones at 141.42 for rail and water, Manhattan for road. */
	target = NPFTarget{T(3, 5), 0xFFFF};
	AyStarKey key{T(0, 0), TRACKDIR_ALONG_X_TO_SW, {TRACKDIR_CORNER_N_TO_E, 0}};
	for (TransportType type : {TRANSPORT_RAIL, TRANSPORT_WATER, TRANSPORT_ROAD}) {
		AyStar as = Record(type, false);
		EXPECT_EQ(NPFEstimateToTarget(&as, &key, nullptr), type == TRANSPORT_ROAD ? 800 : 624);
		EXPECT_EQ(result.best_estimate, type == TRANSPORT_ROAD ? 800u : 624u);
		EXPECT_EQ(result.first_trackdir, (uint32)TRACKDIR_CORNER_N_TO_E) << "the closest key's first step is kept";
	}
	/* A rail search for a station aims at its platform tile nearest to the key. */
	Station *st = GetStation(3);
	ASSERT_NE(st, nullptr);
	st->base_tile = T(30, 30);
	st->rail_tile = T(20, 10);
	st->rail_area_w = 1;
	st->rail_area_h = 4;
	EXPECT_EQ(NearestStationTile(3, T(5, 12)), T(20, 12));
	EXPECT_EQ(NearestStationTile(3, T(40, 2)), T(20, 10));
	EXPECT_EQ(NearestStationTile(3, T(40, 40)), T(20, 13));
	/* Platforms gone: aim at the station's own tile rather than wrapping round the map. */
	st->rail_tile = 0;
	st->rail_area_w = st->rail_area_h = 0;
	EXPECT_EQ(NearestStationTile(3, T(40, 40)), T(30, 30));
	st->base_tile = 0;
}

TEST(NpfLargeMap, EstimateAcrossALargeMapDoesNotOverflow)
{
	Scenario s(2048, 2048);
	NPFTarget target{TileXY(2000, 2000), 0xFFFF};
	NPFResult result{0xFFFFFFFF, 0xFFFFFFFF, 0xFF, {}};
	AyStar as{};
	as.user_words[NPF_TYPE] = TRANSPORT_RAIL;
	as.target = &target;
	as.result = &result;
	AyStarKey key{TileXY(0, 0), TRACKDIR_ALONG_X_TO_SW, {0xFF, 0}};
	EXPECT_EQ(NPFEstimateToTarget(&as, &key, nullptr), 282840); // 2000 diagonal steps; the 32-bit product would wrap
}

TEST_F(NpfTest, RailNeighbours)
{
	Line(8, 10, AXIS_ALONG_X, 4);
	Rail(12, 10, TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_E);
	Line(13, 10, AXIS_ALONG_X, 2);
	Tunnel(20, 10, DIAGDIR_SOUTHWEST, 5);
	Depot(30, 10, DIAGDIR_NORTHEAST);
	Line(28, 10, AXIS_ALONG_X, 2);
	Rail(40, 10, TRACK_BIT_X, 0, RAILTYPE_MONORAIL);
	Line(39, 10, AXIS_ALONG_X, 1);
	Line(44, 10, AXIS_ALONG_X, 1);
	Rail(45, 10, TRACK_BIT_X, 1); // another company's
	Rail(11, 20, TRACK_BIT_N);
	Rail(10, 20, TRACK_BIT_X | TRACK_BIT_S | TRACK_BIT_W);
	Line(0, 30, AXIS_ALONG_X, 2);
	using K = std::vector<Key>;
	struct Row {
		const char *name;
		TileIndex tile;
		Trackdir td;
		K want;
	} rows[] = {
	    {"straight on", T(9, 10), TRACKDIR_ALONG_X_TO_SW, K{{T(10, 10), 8}}},
	    {"a junction in trackdir order", T(11, 10), TRACKDIR_ALONG_X_TO_SW, K{{T(12, 10), 5}, {T(12, 10), 8}, {T(12, 10), 10}}},
	    {"through the tunnel in one step", T(20, 10), TRACKDIR_ALONG_X_TO_SW, K{{T(25, 10), 8}}},
	    {"a train turns in its depot", T(30, 10), TRACKDIR_ALONG_X_TO_SW, K{{T(29, 10), 0}}},
	    {"and leaves it forwards", T(30, 10), TRACKDIR_ALONG_X_TO_NE, K{{T(29, 10), 0}}},
	    {"no way into a depot's back", T(31, 10), TRACKDIR_ALONG_X_TO_NE, K{}},
	    {"a rail type outside the mask", T(39, 10), TRACKDIR_ALONG_X_TO_SW, K{}},
	    {"another company's track", T(44, 10), TRACKDIR_ALONG_X_TO_SW, K{}},
	    {"off the map's edge", T(0, 30), TRACKDIR_ALONG_X_TO_NE, K{}},
	    {"a corner into a three-way tile", T(11, 20), TRACKDIR_CORNER_N_TO_E, K{{T(10, 20), 0}, {T(10, 20), 3}, {T(10, 20), 12}}},
	};
	Rail(31, 10, TRACK_BIT_X);
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(Neighbours(TRANSPORT_RAIL, r.tile, r.td), r.want);
	}
	/* With 90-degree turns forbidden, the W corner that meets the N corner at a right angle is gone. */
	_patch_settings.forbid_90_deg = true;
	EXPECT_EQ(Neighbours(TRANSPORT_RAIL, T(11, 20), TRACKDIR_CORNER_N_TO_E), (K{{T(10, 20), 0}, {T(10, 20), 3}}));
	_patch_settings.forbid_90_deg = false;
	/* The first step is carried from a start key; later keys pass their own on. */
	std::vector<uint32> firsts;
	Neighbours(TRANSPORT_RAIL, T(11, 10), TRACKDIR_ALONG_X_TO_SW, 0, BASIC_ONLY, &firsts, true);
	EXPECT_EQ(firsts, (std::vector<uint32>{5, 8, 10}));
	firsts.clear();
	Neighbours(TRANSPORT_RAIL, T(11, 10), TRACKDIR_ALONG_X_TO_SW, 0, BASIC_ONLY, &firsts, false);
	EXPECT_EQ(firsts, (std::vector<uint32>{7, 7, 7}));
}

TEST_F(NpfTest, OneWaySignalsAndTunnelMouths)
{
	Line(10, 10, AXIS_ALONG_X, 2);
	Rail(12, 10, TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_E);
	/* A one-way signal facing us on the lowest candidate (E corner) hides the tile's other trackdirs too. */
	Signal(12, 10, TRACKDIR_CORNER_E_TO_S, false, true, true);
	EXPECT_EQ(Neighbours(TRANSPORT_RAIL, T(11, 10), TRACKDIR_ALONG_X_TO_SW), std::vector<Key>{});
	/* On a later one it hides only that one and those after it. */
	Rail(12, 15, TRACK_BIT_X | TRACK_BIT_E);
	Line(11, 15, AXIS_ALONG_X, 1);
	Signal(12, 15, TRACKDIR_ALONG_X_TO_SW, false, true, true);
	EXPECT_EQ(Neighbours(TRANSPORT_RAIL, T(11, 15), TRACKDIR_ALONG_X_TO_SW), (std::vector<Key>{{T(12, 15), 5}}));
	/* A tunnel mouth below the tile before it cannot be entered from the ground above. */
	Line(19, 20, AXIS_ALONG_X, 2);
	Tunnel(21, 20, DIAGDIR_SOUTHWEST, 3);
	EXPECT_EQ(Neighbours(TRANSPORT_RAIL, T(20, 20), TRACKDIR_ALONG_X_TO_SW), (std::vector<Key>{{T(21, 20), 8}})) << "level";
	s.ShapeLand([](uint x, uint) { return x <= 21 ? 1u : 0u; });
	EXPECT_EQ(Neighbours(TRANSPORT_RAIL, T(20, 20), TRACKDIR_ALONG_X_TO_SW), std::vector<Key>{});
}

TEST_F(NpfTest, RoadNeighboursAndOwners)
{
	Road(10, 10, 0xA);
	Road(11, 10, 0xA);
	RoadStop(12, 10, DIAGDIR_NORTHEAST, true);
	RoadDepot(12, 12, DIAGDIR_NORTHEAST);
	EXPECT_EQ(Neighbours(TRANSPORT_ROAD, T(11, 10), TRACKDIR_ALONG_X_TO_SW), (std::vector<Key>{{T(12, 10), 8}}));
	/* Inside a stop or a depot facing its back wall a road vehicle has no way on; facing out it leaves. */
	EXPECT_EQ(Neighbours(TRANSPORT_ROAD, T(12, 10), TRACKDIR_ALONG_X_TO_SW), std::vector<Key>{});
	EXPECT_EQ(Neighbours(TRANSPORT_ROAD, T(12, 12), TRACKDIR_ALONG_X_TO_SW), std::vector<Key>{});
	EXPECT_EQ(Neighbours(TRANSPORT_ROAD, T(12, 10), TRACKDIR_ALONG_X_TO_NE), (std::vector<Key>{{T(11, 10), 0}}));
	/* A stop of another company is closed; ordinary road is open to all. */
	EXPECT_EQ(Neighbours(TRANSPORT_ROAD, T(11, 10), TRACKDIR_ALONG_X_TO_SW, 1), std::vector<Key>{});
	EXPECT_EQ(Neighbours(TRANSPORT_ROAD, T(12, 10), TRACKDIR_ALONG_X_TO_NE, 1), (std::vector<Key>{{T(11, 10), 0}}));

	Crossing(20, 10, AXIS_ALONG_X, 1);
	Bridge(30, 10, DIAGDIR_SOUTHWEST, 2, 0, 0);
	SetRailUnderBridge(T(31, 10), 1, RAILTYPE_BASIC);
	struct Row {
		const char *name;
		TileIndex tile;
		DiagDirection enter;
		Owner owner;
		bool may;
	} rows[] = {
	    {"a crossing along its rail", T(20, 10), DIAGDIR_SOUTHWEST, 0, false},
	    {"a crossing along its road", T(20, 10), DIAGDIR_SOUTHEAST, 0, true},
	    {"the rail owner on its crossing", T(20, 10), DIAGDIR_SOUTHWEST, 1, true},
	    {"a bridge over another's rail, on the deck", T(31, 10), DIAGDIR_SOUTHWEST, 0, true},
	    {"that rail, below the bridge", T(31, 10), DIAGDIR_SOUTHEAST, 0, false},
	    {"a rail bridge's ramp", T(30, 10), DIAGDIR_SOUTHWEST, 1, false},
	    {"a road stop of the owner", T(12, 10), DIAGDIR_SOUTHWEST, 0, true},
	    {"plain road", T(10, 10), DIAGDIR_SOUTHWEST, 5, true},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		EXPECT_EQ(NPFMayEnter(r.owner, r.tile, r.enter), r.may);
	}
}

TEST_F(NpfTest, DepotDirections)
{
	Depot(10, 10, DIAGDIR_SOUTHEAST);
	RoadDepot(11, 10, DIAGDIR_NORTHWEST);
	EXPECT_EQ(GetDepotDirection(T(10, 10), TRANSPORT_RAIL), DIAGDIR_SOUTHEAST);
	EXPECT_EQ(GetDepotDirection(T(11, 10), TRANSPORT_ROAD), DIAGDIR_NORTHWEST);
	const DiagDirection want[4] = {DIAGDIR_NORTHEAST, DIAGDIR_SOUTHWEST, DIAGDIR_NORTHWEST, DIAGDIR_SOUTHEAST};
	for (uint part = 0; part < 4; part++) {
		TileIndex t = T(20 + part, 20);
		MakeWater(t, 0);
		_m[t].m5 = (uint8)(WATER_DEPOT_NORTH + part);
		EXPECT_EQ(GetDepotDirection(t, TRANSPORT_WATER), want[part]) << part;
	}
}

/* ==== Searches ==== */

TEST_F(NpfTest, TargetSearchesFromOneOrTwoStarts)
{
	/* Line from x 10 to 40, the target at 35: ahead of a train at 20 heading SW. */
	Line(10, 10, AXIS_ALONG_X, 31);
	NPFTarget goal{T(35, 10), 0xFFFF};
	NPFResult one = NPFRouteToTargetOneStart(T(20, 10), TRACKDIR_ALONG_X_TO_SW, &goal, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_EQ(one.best_estimate, 0u);
	EXPECT_EQ(one.best_cost, 1500u);
	EXPECT_EQ(one.first_trackdir, (uint32)TRACKDIR_ALONG_X_TO_SW);
	EXPECT_EQ(one.end_node.tile, T(35, 10));
	/* A second start that is no valid tile is no start. */
	for (TileIndex bad : {(TileIndex)0xFFFFFFFF, TileXY(MapMaxX(), 10)}) {
		NPFResult two =
		    NPFRouteToTargetTwoStarts(T(20, 10), TRACKDIR_ALONG_X_TO_SW, bad, TRACKDIR_ALONG_X_TO_NE, &goal, TRANSPORT_RAIL, 0, BASIC_ONLY);
		EXPECT_EQ(two.best_cost, one.best_cost);
		EXPECT_EQ(two.end_node.user[NPF_NODE_FLAGS], one.end_node.user[NPF_NODE_FLAGS]);
	}
	/* Heading away from the target: the reversed rear reaches it, flagged. */
	NPFResult back = NPFRouteToTargetTwoStarts(T(20, 10), TRACKDIR_ALONG_X_TO_NE, T(21, 10), TRACKDIR_ALONG_X_TO_SW, &goal,
	                                           TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_EQ(back.best_estimate, 0u);
	EXPECT_NE(back.end_node.user[NPF_NODE_FLAGS] & NPFF_FROM_REVERSE, 0u);
	/* The start is the goal: reached at no cost, without a first step. */
	NPFTarget here{T(20, 10), 0xFFFF};
	NPFResult at = NPFRouteToTargetOneStart(T(20, 10), TRACKDIR_ALONG_X_TO_SW, &here, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_EQ(at.best_estimate, 0u);
	EXPECT_EQ(at.best_cost, 0u);
	EXPECT_EQ(at.first_trackdir, 0xFFu);
	/* No way: the closest key's first step and a non-zero estimate. */
	NPFTarget nowhere{T(50, 50), 0xFFFF};
	NPFResult lost = NPFRouteToTargetOneStart(T(20, 10), TRACKDIR_ALONG_X_TO_SW, &nowhere, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_NE(lost.best_estimate, 0u);
	EXPECT_EQ(lost.best_cost, 0xFFFFFFFFu);
	EXPECT_EQ(lost.first_trackdir, (uint32)TRACKDIR_ALONG_X_TO_SW);
}

TEST_F(NpfTest, DamagedInputGivesTheEmptyResult)
{
	Line(10, 10, AXIS_ALONG_X, 5);
	NPFTarget goal{T(14, 10), 0xFFFF};
	NPFTarget no_station{T(14, 10), (uint16)(GetStationPoolSize() + 3)};
	struct Row {
		const char *name;
		TileIndex tile;
		uint td;
		const NPFTarget *target;
	} rows[] = {
	    {"start off the map", MapSize() + 5, TRACKDIR_ALONG_X_TO_SW, &goal},
	    {"start on the void border", TileXY(MapMaxX(), 3), TRACKDIR_ALONG_X_TO_SW, &goal},
	    {"no trackdir", T(10, 10), 6, &goal},
	    {"no trackdir at all", T(10, 10), 0xFF, &goal},
	    {"a station outside the pool", T(10, 10), TRACKDIR_ALONG_X_TO_SW, &no_station},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		NPFResult res = NPFRouteToTargetOneStart(r.tile, (Trackdir)r.td, r.target, TRANSPORT_RAIL, 0, BASIC_ONLY);
		EXPECT_EQ(res.best_estimate, 0xFFFFFFFFu);
		EXPECT_EQ(res.best_cost, 0xFFFFFFFFu);
		EXPECT_EQ(res.first_trackdir, 0xFFu);
		EXPECT_EQ(res.end_node.tile, 0xFFFFFFFFu);
		EXPECT_EQ(NPFRouteToDepotTrialError(r.tile, (Trackdir)r.td, TRANSPORT_RAIL, 0, BASIC_ONLY).best_cost, 0xFFFFFFFFu);
	}
}

TEST_F(NpfTest, DepotSearchWithTheReversePenalty)
{
	/* Depots at both ends of a line: 15 tiles ahead of the front, 5 behind the rear. */
	Depot(5, 10, DIAGDIR_SOUTHWEST);
	Line(6, 10, AXIS_ALONG_X, 29);
	Depot(35, 10, DIAGDIR_NORTHEAST);
	struct Row {
		uint penalty;
		bool reverse;
		uint32 cost;
	} rows[] = {
	    {100000, false, 1500}, // the saving of 1000 is far smaller than the penalty
	    {900, true, 900 + 600},
	    {1100, false, 1500},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.penalty);
		NPFResult res = NPFRouteToDepotTwoStarts(T(20, 10), TRACKDIR_ALONG_X_TO_SW, T(11, 10), TRACKDIR_ALONG_X_TO_NE, TRANSPORT_RAIL, 0,
		                                         BASIC_ONLY, r.penalty);
		EXPECT_EQ(res.best_estimate, 0u);
		EXPECT_EQ(res.end_node.tile, r.reverse ? T(5, 10) : T(35, 10));
		EXPECT_EQ((res.end_node.user[NPF_NODE_FLAGS] & NPFF_FROM_REVERSE) != 0, r.reverse);
		EXPECT_EQ(res.best_cost, r.cost);
	}
	/* With no depot ahead the reversed start wins whatever it costs. */
	Rail(35, 10, TRACK_BIT_X);
	Line(36, 10, AXIS_ALONG_X, 1);
	NPFResult res = NPFRouteToDepotTwoStarts(T(20, 10), TRACKDIR_ALONG_X_TO_SW, T(11, 10), TRACKDIR_ALONG_X_TO_NE, TRANSPORT_RAIL, 0,
	                                         BASIC_ONLY, 100000);
	EXPECT_EQ(res.end_node.tile, T(5, 10));
	EXPECT_EQ(res.best_cost, 100600u);
	/* One start, no depot reachable: the empty answer. */
	Rail(5, 10, TRACK_BIT_X);
	EXPECT_NE(NPFRouteToDepotOneStart(T(20, 10), TRACKDIR_ALONG_X_TO_SW, TRANSPORT_RAIL, 0, BASIC_ONLY).best_estimate, 0u);
}

TEST_F(NpfTest, TrialAndErrorDepotSearch)
{
	Line(10, 10, AXIS_ALONG_X, 21);
	/* No depot in the pool. */
	NPFResult none = NPFRouteToDepotTrialError(T(20, 10), TRACKDIR_ALONG_X_TO_SW, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_EQ(none.best_cost, 0xFFFFFFFFu);
	EXPECT_EQ(none.end_node.tile, 0xFFFFFFFFu);
	/* Two depots ahead through a fork, at the same distance by straight line. */
	Rail(25, 10, TRACK_BIT_X | TRACK_BIT_E);
	Line(26, 10, AXIS_ALONG_X, 3);
	Depot(29, 10, DIAGDIR_NORTHEAST);
	Line(25, 11, AXIS_ALONG_Y, 3);
	Depot(25, 14, DIAGDIR_NORTHWEST);
	::Depot *a = ObtainDepot();
	a->tile = T(29, 10);
	::Depot *b = ObtainDepot();
	b->tile = T(25, 14);
	::Depot *other = ObtainDepot();
	other->tile = T(40, 40); // not a depot tile: skipped
	NPFResult r = NPFRouteToDepotTrialError(T(20, 10), TRACKDIR_ALONG_X_TO_SW, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_EQ(r.best_estimate, 0u);
	/* Both 9 tiles away; straight on costs 900, round the corner 400 + 71 + 101 + 300 = 872: that one is searched
	 * first (queued later), and the other is then cut off, its straight-line 900 above the best found. */
	EXPECT_EQ(r.end_node.tile, T(25, 14));
	EXPECT_EQ(r.best_cost, 872u);
	a->tile = b->tile = other->tile = 0;
}

TEST_F(NpfTest, TrialAndErrorTiesGoToTheDepotQueuedLater)
{
	/* A fork at (20,10) into two equal branches, each through a platform (so the cost is above the straight-line
	 * bound and both are searched) to a depot. */
	Line(15, 10, AXIS_ALONG_X, 5);
	Rail(20, 10, TRACK_BIT_E | TRACK_BIT_N);
	Platform(20, 11, AXIS_ALONG_Y, 1, 1);
	Depot(20, 12, DIAGDIR_NORTHWEST);
	Platform(20, 9, AXIS_ALONG_Y, 1, 2);
	Depot(20, 8, DIAGDIR_SOUTHEAST);
	::Depot *a = ObtainDepot();
	a->tile = T(20, 12);
	::Depot *b = ObtainDepot();
	b->tile = T(20, 8);
	NPFResult r = NPFRouteToDepotTrialError(T(19, 10), TRACKDIR_ALONG_X_TO_SW, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_EQ(r.best_estimate, 0u);
	EXPECT_EQ(r.best_cost, 372u);
	EXPECT_EQ(r.end_node.tile, T(20, 8)) << "equal by distance and cost: the later queued one comes out first and stays";
	a->tile = b->tile = 0;
}

TEST_F(NpfTest, TheNodeLimitIsReadAtTheWorldReset)
{
	_patch_settings.npf_max_search_nodes = 500;
	EXPECT_EQ(_npf_aystar.node_limit, 10000u);
	InitNPFSearch();
	EXPECT_EQ(_npf_aystar.node_limit, 500u);
	/* A search that the limit cuts short answers like one that found nothing. */
	Line(1, 5, AXIS_ALONG_X, 60);
	_npf_aystar.node_limit = 5;
	NPFTarget far{T(60, 5), 0xFFFF};
	NPFResult r = NPFRouteToTargetOneStart(T(2, 5), TRACKDIR_ALONG_X_TO_SW, &far, TRANSPORT_RAIL, 0, BASIC_ONLY);
	EXPECT_NE(r.best_estimate, 0u);
	EXPECT_EQ(r.first_trackdir, (uint32)TRACKDIR_ALONG_X_TO_SW);
	/* The lists are empty again for the next search. */
	EXPECT_EQ(PfHash_Count(&_npf_aystar.closed_set), 0u);
	EXPECT_EQ(PfHash_Count(&_npf_aystar.open_set), 0u);
}

} // namespace
