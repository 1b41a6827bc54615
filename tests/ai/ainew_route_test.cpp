/** @file ainew_route_test.cpp The second computer player's road route finder and the stretches it lays, on small maps. */
#include "ai/ai.h"
#include "ai/virezo/ainew.h"
#include "core/player.h"
#include "core/settings.h"
#include "pathfind/npf/aystar.h"
#include "support/scenario.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/track.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using namespace corvane_test;

namespace {

// Checks the road and rail route finder of the computer player and the building of its routes, on
// small maps shaped for each case. Some tests run whole searches through Request and Find; others
// call the search's own cost, neighbour and goal procedures with hand-made steps, so that each
// number can be checked alone. The laying tests skip the search: FillRoute writes a given route
// into a request, goal first as the finder stores it. Building only queues commands, so a tick has
// to run before the map and the money show them, and the acting company is set again after it.
class RouteTest : public testing::Test {
  protected:
	void SetUp() override
	{
		// These settings are global and outlive the test, so they are saved before any of them is
		// changed and put back in TearDown.
		saved_speed = _opt.diff.competitor_speed;
		saved_ainew = _patch_settings.ainew_active;
		saved_spread = _patch_settings.station_spread;
		/* The game's own default: rail stations are bounded by it. */
		_patch_settings.station_spread = 12;
		company = s.AddCompany(true);
		s.SetMoney(company, 10000000);
		s.Company(company).ainew.kind = AI_KIND_BUS;
		_acting_player = company;
	}
	void TearDown() override
	{
		_opt.diff.competitor_speed = saved_speed;
		_patch_settings.ainew_active = saved_ainew;
		_patch_settings.station_spread = saved_spread;
	}

	/** A request from one tile to another, either direction free unless given. */
	AiRouteRequest Request(TileIndex from, TileIndex to, uint8 goal_dir = AI_DIR_ANY)
	{
		// All other fields start at zero, so rail is 0 and the request asks for a road until a
		// test sets it.
		AiRouteRequest r{};
		r.start_north = r.start_south = from;
		r.goal_north = r.goal_south = to;
		r.start_dir = AI_DIR_ANY;
		r.goal_dir = goal_dir;
		return r;
	}

	/** Runs a search to its end; the number of calls it took goes to *calls. */
	int32 Find(AiRouteRequest &r, uint8 steps_per_call = 0, uint *calls = nullptr)
	{
		AyStar *a = AiNew_NewRouteFinder(&r);
		AiNew_ResetRouteFinder(a, &r);
		a->steps_per_call = steps_per_call;
		int32 res = AYSTAR_STILL_BUSY;
		uint n = 0;
		// The cap turns a search that never ends into AYSTAR_STILL_BUSY, which fails the caller's
		// check, instead of a hanging test.
		while (res == AYSTAR_STILL_BUSY && n < 100000) {
			res = a->run(a);
			n++;
		}
		if (calls != nullptr) *calls = n;
		a->release(a);
		return res;
	}

	std::vector<TileIndex> RouteTiles(const AiRouteRequest &r)
	{
		// A path that was not kept has length -1; it counts as an empty route here, as a negative
		// length would put the end before the start.
		return std::vector<TileIndex>(r.route, r.route + std::max(r.route_length, 0));
	}

	Scenario s;
	Owner company = 0;
	int32 saved_speed = 0;
	bool saved_ainew = false;
	uint8 saved_spread = 0;
};

} // namespace

// From (10, 30) to (20, 30) the direct way enters the goal going south-west; the other three
// directions force the route around it. The last step runs from route[1] to route[0], because the
// goal is stored first.
TEST_F(RouteTest, AGoalDirectionAdmitsOnlyARouteEnteringThatWay)
{
	for (uint8 d = 0; d < 4; d++) {
		SCOPED_TRACE(d);
		AiRouteRequest r = Request(s.Tile(10, 30), s.Tile(20, 30), d);
		ASSERT_EQ(Find(r), AYSTAR_GOAL_FOUND);
		ASSERT_GE(r.route_length, 2);
		EXPECT_EQ(r.route[0], s.Tile(20, 30));
		EXPECT_EQ(r.route[r.route_length - 1], s.Tile(10, 30));
		EXPECT_EQ(AiNew_StepDirection(r.route[1], r.route[0]), d);
		/* The route is a chain of neighbouring tiles. */
		for (int32 i = 1; i < r.route_length; i++)
			EXPECT_EQ(TileDistanceManhattan(r.route[i - 1], r.route[i]), 1u);
	}
}

// The road lies two rows beside the straight way. Ten steps along it cost 10 each instead of 150,
// a saving of 1400, more than the few extra tiles and turns add.
TEST_F(RouteTest, AnExistingRoadIsPreferredToAShorterBarePath)
{
	for (uint x = 10; x <= 20; x++)
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, 32), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	AiRouteRequest r = Request(s.Tile(10, 30), s.Tile(20, 30));
	ASSERT_EQ(Find(r), AYSTAR_GOAL_FOUND);
	std::vector<TileIndex> route = RouteTiles(r);
	EXPECT_NE(std::find(route.begin(), route.end(), s.Tile(15, 32)), route.end());
	EXPECT_EQ(std::find(route.begin(), route.end(), s.Tile(15, 30)), route.end());

	/* Without the road the straight way is the cheapest. */
	AiRouteRequest bare = Request(s.Tile(10, 20), s.Tile(20, 20));
	ASSERT_EQ(Find(bare), AYSTAR_GOAL_FOUND);
	EXPECT_EQ(bare.route_length, 11);
}

TEST_F(RouteTest, StepCostsOfRoadTurnsBridgesAndTunnels)
{
	/* A valley: tiles 10 and 13 slope down into it, 11 and 12 lie one level below the land around. */
	s.ShapeLand([](uint x, uint) { return (x <= 10 || x >= 14) ? 1u : 0u; });
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(5, 31), CMD_PAVE_ROAD_PIECE, ROAD_Y)));
	AiRouteRequest r = Request(s.Tile(2, 2), s.Tile(40, 40), DIAGDIR_SOUTHWEST);
	AyStar *a = AiNew_NewRouteFinder(&r);

	struct Case {
		const char *what;
		TileIndex grand, from, to;
		uint32 user;
		int32 cost;
	};
	const TileIndex none = TILE_NONE;
	const uint32 bridge_sw = (uint32)DIAGDIR_SOUTHWEST << 8 | AI_ROUTE_BRIDGE;
	// Worked sums: from x = 10 to 13 a bridge spans two tiles, 150 + 180 * 2 = 510, and flat ends
	// add 2000. From 20 to 24 a tunnel has three tiles between its ends, 1050, plus 1050 / 256 = 4
	// in whole numbers, so 1204 in all. The goal takes entry by south-west only: from (39, 40) it
	// is free, from (40, 39) impassable.
	const Case cases[] = {
	    {"bare land", none, s.Tile(20, 20), s.Tile(21, 20), 0, 150},
	    {"existing road", none, s.Tile(5, 30), s.Tile(5, 31), 0, 10},
	    {"a turn off road", s.Tile(19, 20), s.Tile(20, 20), s.Tile(20, 21), 0, 150 + 200},
	    {"bridge with straight ends", none, s.Tile(10, 30), s.Tile(13, 30), bridge_sw, 150 + 180 * 2},
	    {"bridge with flat ends", none, s.Tile(20, 30), s.Tile(23, 30), bridge_sw, 150 + 180 * 2 + 2000},
	    {"tunnel", none, s.Tile(20, 30), s.Tile(24, 30), (uint32)DIAGDIR_SOUTHWEST << 8 | AI_ROUTE_TUNNEL, 150 + 350 * 3 + 350 * 3 / 256},
	    {"into the goal the right way", none, s.Tile(39, 40), s.Tile(40, 40), 0, 0},
	    {"into the goal the wrong way", none, s.Tile(40, 39), s.Tile(40, 40), 0, AYSTAR_IMPASSABLE},
	};
	EXPECT_NE(s.Slope(10, 30), SLOPE_FLAT);
	EXPECT_NE(s.Slope(13, 30), SLOPE_FLAT);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		AyStarStep grand{{c.grand, 0, {0, 0}}, nullptr};
		AyStarOpenItem parent{0, {{c.from, 0, {0, 0}}, c.grand == none ? nullptr : &grand}};
		AyStarKey key{c.to, 0, {c.user, 0}};
		EXPECT_EQ(a->cost_proc(a, &key, &parent), c.cost);
	}
	a->release(a);
}

// 500 tiles are kept and 501 are not, with -1 as the length. The goal procedure is called directly
// on a made-up chain, so no search has to find a path that long.
TEST_F(RouteTest, APathOfMoreThanFiveHundredTilesIsNotKept)
{
	for (uint length : {499u, 500u, 501u, 600u}) {
		SCOPED_TRACE(length);
		AiRouteRequest r = Request(s.Tile(2, 2), s.Tile(3, 3));
		AyStar *a = AiNew_NewRouteFinder(&r);
		std::vector<AyStarStep> steps(length);
		for (uint i = 0; i < length; i++) {
			steps[i].key = AyStarKey{s.Tile(2 + i % 50, 2 + i / 50), 0, {0, 0}};
			// The chain runs from the goal back to the start, whose parent is null. The vector has
			// its full size already, so these pointers stay valid.
			steps[i].parent = i + 1 < length ? &steps[i + 1] : nullptr;
		}
		AyStarOpenItem goal{0, steps[0]};
		a->goal_found_proc(a, &goal);
		EXPECT_EQ(r.route_length, length <= 500 ? (int32)length : -1);
		a->release(a);
	}
}

TEST_F(RouteTest, ASearchSpreadOverManyCallsFindsTheSameRoute)
{
	AiRouteRequest whole = Request(s.Tile(5, 5), s.Tile(40, 50));
	AiRouteRequest spread = whole;
	uint calls = 0;
	ASSERT_EQ(Find(whole), AYSTAR_GOAL_FOUND);
	ASSERT_EQ(Find(spread, 5, &calls), AYSTAR_GOAL_FOUND);
	EXPECT_GT(calls, 10u);
	EXPECT_EQ(RouteTiles(spread), RouteTiles(whole));
}

namespace {

/** A route given in travel order, start first, with the flag of each tile. */
struct RouteCase {
	const char *what;
	std::function<void(Scenario &)> land;
	std::vector<std::pair<uint, uint>> tiles;
	std::vector<uint8> flags; ///< empty: all plain
};

// Fills a request as if a search had found the route: of three tiles the start goes to index 2 and
// the goal to index 0.
void FillRoute(const Scenario &s, AiRouteRequest &r, const RouteCase &c)
{
	const int32 n = (int32)c.tiles.size();
	r.route_length = n;
	for (int32 i = 0; i < n; i++) {
		/* Stored goal first. */
		r.route[n - 1 - i] = s.Tile(c.tiles[i].first, c.tiles[i].second);
		// Plain is written out as well, since a test fills the same request again and old flags
		// would remain.
		r.route_flags[n - 1 - i] = c.flags.empty() ? AI_ROUTE_PLAIN : c.flags[i];
	}
}

std::vector<std::pair<uint, uint>> Line(uint x0, uint x1, uint y)
{
	std::vector<std::pair<uint, uint>> t;
	for (uint x = x0; x <= x1; x++)
		t.push_back({x, y});
	return t;
}

/** Routes over flat land, a valley and a hill, in travel order with their flags. */
std::vector<RouteCase> LaidRouteCases()
{
	/* Stairs: every tile turns, runs of one tile. */
	std::vector<std::pair<uint, uint>> stairs;
	for (uint i = 0; i < 8; i++) {
		stairs.push_back({10 + i, 20 + i});
		stairs.push_back({11 + i, 20 + i});
	}
	// The tiles under the bridge are left out: the route goes from (10, 30), index 4, straight to
	// (13, 30), index 5, and the flag stands on the far end.
	std::vector<std::pair<uint, uint>> bridge = Line(6, 10, 30);
	std::vector<std::pair<uint, uint>> after = Line(13, 17, 30);
	bridge.insert(bridge.end(), after.begin(), after.end());
	std::vector<uint8> bridge_flags(bridge.size(), AI_ROUTE_PLAIN);
	bridge_flags[5] = AI_ROUTE_BRIDGE; // (13, 30), reached over the bridge from (10, 30)

	std::vector<std::pair<uint, uint>> tunnel = Line(7, 10, 30);
	std::vector<std::pair<uint, uint>> beyond = Line(16, 19, 30);
	tunnel.insert(tunnel.end(), beyond.begin(), beyond.end());
	std::vector<uint8> tunnel_flags(tunnel.size(), AI_ROUTE_PLAIN);
	tunnel_flags[4] = AI_ROUTE_TUNNEL; // (16, 30), the far end of the tunnel from (10, 30)

	return {
	    {"a straight line", nullptr, Line(10, 25, 30), {}},
	    {"stairs of one-tile runs", nullptr, stairs, {}},
	    {"a bridge over a valley", [](Scenario &w) { w.ShapeLand([](uint x, uint) { return (x <= 10 || x >= 14) ? 1u : 0u; }); }, bridge,
	     bridge_flags},
	    {"a tunnel through a hill",
	     [](Scenario &w) {
		     // Corner heights from x = 10: up to 2 and down again to 0 at 17, so tiles 10 and 16
		     // are the slopes where the tunnel opens at level 0.
		     w.ShapeLand([](uint x, uint) {
			     static constexpr uint h[] = {0, 1, 2, 2, 2, 2, 1};
			     return x >= 10 && x <= 16 ? h[x - 10] : 0u;
		     });
	     },
	     tunnel, tunnel_flags},
	};
}

} // namespace

namespace {

/** Whether route tile i carries the way: road, or the track piece the route needs there. */
bool CarriesWay(const AiRouteRequest &r, int32 i)
{
	// A rail tile's piece depends on the tiles before and after it, so i must be neither the first
	// nor the last index. Bridge and tunnel ends are told by their transport type first, because
	// their neighbour in the route can lie several tiles away.
	TileIndex t = r.route[i];
	if (!r.rail) return AiNew_HasRoad(t);
	if (IsTileType(t, MP_TUNNELBRIDGE)) return (IsTunnel(t) ? GetTunnelTransportType(t) : GetBridgeTransportType(t)) == TRANSPORT_RAIL;
	return IsPlainRailTile(t) && HasTrack(t, AiNew_RailPiece(r.route[i - 1], t, r.route[i + 1]));
}

} // namespace

// Each route, as road and as rail, is gone through twice: first with flags 0, summing what the
// stretches report, then building. The money spent has to equal that sum, so both passes must ask
// for the same work.
TEST_F(RouteTest, EveryRouteIsLaidToItsEndAndCostsWhatBuildingItCharges)
{
	const std::vector<RouteCase> cases = LaidRouteCases();
	_patch_settings.ainew_active = true;
	// At speed 4 the company has a turn on every tick, so a single tick runs what one call queued.
	_opt.diff.competitor_speed = 4;
	for (uint8 rail : {0, 1}) {
		for (const RouteCase &c : cases) {
			SCOPED_TRACE(testing::Message() << c.what << (rail ? " (rail)" : " (road)"));
			if (c.land) c.land(s);
			PlayerRecord &p = s.Company(company);
			/* A state without a procedure: the turns only run the queue. */
			p.ainew.state = AI_STATE_AWAIT_VEHICLE;
			AiRouteRequest &r = p.ainew.request;
			FillRoute(s, r, c);
			r.rail = rail;

			CommandResult costed = 0;
			r.build_position = 0;
			int32 calls = 0;
			while (r.build_position != AI_ROUTE_DONE && calls <= r.route_length) {
				costed += AiNew_LayRouteStretch(&p, &r, 0);
				calls++;
			}
			EXPECT_EQ(r.build_position, AI_ROUTE_DONE);
			EXPECT_LE(calls, r.route_length);
			EXPECT_GT(costed, 0);
			EXPECT_EQ(p.ainew.state, AI_STATE_AWAIT_VEHICLE);

			const int64 money = p.money64;
			r.build_position = -1;
			calls = 0;
			while (r.build_position != AI_ROUTE_DONE && calls <= r.route_length) {
				// The queueing calls act for this company, which the ticks in between need not
				// keep set.
				_acting_player = company;
				AiNew_LayRouteStretch(&p, &r, CMDF_EXECUTE);
				s.RunTicks(1);
				calls++;
			}
			EXPECT_EQ(r.build_position, AI_ROUTE_DONE);
			EXPECT_EQ(p.ainew.state, AI_STATE_AWAIT_VEHICLE);
			EXPECT_EQ(money - p.money64, costed);
			for (int32 i = 1; i < r.route_length - 1; i++)
				EXPECT_TRUE(CarriesWay(r, i)) << "route tile " << i;
			/* Each fixture on fresh land. */
			_acting_player = company;
			// Cleared before the land is reshaped, or the next case would meet the remains of this
			// route.
			for (int32 i = 1; i < r.route_length - 1; i++)
				s.Exec(r.route[i], CMD_DEMOLISH_TILE);
			s.ShapeLand([](uint, uint) { return 0u; });
			_acting_player = company;
		}
	}
	s.Company(company).ainew.request.rail = 0;
}

namespace {

/** Search steps along the tiles, each the parent of the next; the last is the one an item stands on. */
std::vector<AyStarStep> Chain(const std::vector<TileIndex> &tiles)
{
	// The parent pointers lead into the vector itself: sized once, it keeps them valid, also when
	// returned, but the caller must hold it as long as it uses the steps and may not add to it.
	std::vector<AyStarStep> steps(tiles.size());
	for (size_t i = 0; i < tiles.size(); i++)
		steps[i] = AyStarStep{{tiles[i], 0, {0, 0}}, i > 0 ? &steps[i - 1] : nullptr};
	return steps;
}

} // namespace

TEST_F(RouteTest, RailStepCostsOfPiecesBendsAndClimbs)
{
	/* Tiles x = 10 slope down from the raised land west of them. */
	s.ShapeLand([](uint x, uint) { return x <= 10 ? 1u : 0u; });
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(25, 21), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	AiRouteRequest r = Request(s.Tile(2, 2), s.Tile(60, 60));
	r.rail = 1;
	AyStar *a = AiNew_NewRouteFinder(&r);

	struct Case {
		const char *what;
		std::vector<std::pair<uint, uint>> path; ///< oldest first, the parent last
		std::pair<uint, uint> to;
		int32 cost;
	};
	// A step also pays for the piece laid on the parent tile, so the tiles before it decide the
	// cost. A corner takes 95 off: 55. A bend against the piece before adds 200: 255, while
	// alternating corners form a straight diagonal and stay at 55. Straight, corner, straight pays
	// twice: 550. Across the slope the foundation adds 100, along it the climb adds 450.
	const Case cases[] = {
	    {"bare land", {{20, 20}}, {21, 20}, 150},
	    {"a road is no cheaper for a railway", {{25, 20}}, {25, 21}, 150},
	    {"straight on", {{18, 20}, {19, 20}, {20, 20}}, {21, 20}, 150},
	    {"a corner", {{19, 20}, {20, 20}}, {20, 21}, 150 - 95},
	    {"a corner after a straight piece", {{18, 20}, {19, 20}, {20, 20}}, {20, 21}, 150 - 95 + 200},
	    {"a diagonal of alternating corners", {{20, 20}, {21, 20}, {21, 21}}, {22, 21}, 150 - 95},
	    {"straight, one corner, straight again", {{17, 20}, {18, 20}, {19, 20}, {19, 21}}, {19, 22}, 150 + 200 + 200},
	    {"a piece levelled on a foundation", {{10, 29}, {10, 30}}, {10, 31}, 150 + 100},
	    {"a piece climbing the slope", {{9, 30}, {10, 30}}, {11, 30}, 150 + 450},
	};
	ASSERT_EQ(s.Slope(10, 30), SLOPE_N | SLOPE_E);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		std::vector<TileIndex> tiles;
		for (auto [x, y] : c.path)
			tiles.push_back(s.Tile(x, y));
		std::vector<AyStarStep> steps = Chain(tiles);
		AyStarOpenItem parent{0, steps.back()};
		AyStarKey key{s.Tile(c.to.first, c.to.second), 0, {0, 0}};
		EXPECT_EQ(a->cost_proc(a, &key, &parent), c.cost);
	}
	a->release(a);
}

TEST_F(RouteTest, RailNeighboursTakeNoRightAngleAndBridgeRoadsNotRailways)
{
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(21, 20), CMD_PAVE_ROAD_PIECE, ROAD_Y)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(21, 30), CMD_LAY_RAIL_PIECE, RAILTYPE_BASIC, TRACK_ALONG_Y)));
	AiRouteRequest r = Request(s.Tile(2, 2), s.Tile(60, 60));
	AyStar *a = AiNew_NewRouteFinder(&r);
	auto neighbours = [&](uint8 rail, const std::vector<std::pair<uint, uint>> &path) {
		r.rail = rail;
		std::vector<TileIndex> tiles;
		for (auto [x, y] : path)
			tiles.push_back(s.Tile(x, y));
		std::vector<AyStarStep> steps = Chain(tiles);
		AyStarOpenItem item{0, steps.back()};
		a->neighbours_proc(a, &item);
		std::set<std::pair<TileIndex, uint32>> out;
		for (int i = 0; i < a->neighbour_count; i++)
			out.insert({a->neighbour_keys[i].tile, a->neighbour_keys[i].user[0]});
		return out;
	};
	auto plain = [&](uint x, uint y) { return std::pair<TileIndex, uint32>{s.Tile(x, y), 0}; };
	auto bridge_sw = [&](uint x, uint y) {
		return std::pair<TileIndex, uint32>{s.Tile(x, y), (uint32)DIAGDIR_SOUTHWEST << 8 | AI_ROUTE_BRIDGE};
	};

	/* South-west, then south-east: going on north-east would bend the line by a right angle. */
	const std::vector<std::pair<uint, uint>> bend = {{10, 10}, {11, 10}, {11, 11}};
	// From (11, 11) only two ways stay: (11, 10) is where it came from and (10, 11) would turn
	// back.
	EXPECT_EQ(neighbours(1, bend), (std::set<std::pair<TileIndex, uint32>>{plain(12, 11), plain(11, 12)}));
	EXPECT_TRUE(neighbours(0, bend).count(plain(10, 11)));

	/* Flat land before a road: a railway may bridge it, a road does not. */
	const std::vector<std::pair<uint, uint>> to_road = {{19, 20}, {20, 20}};
	EXPECT_TRUE(neighbours(1, to_road).count(bridge_sw(22, 20)));
	EXPECT_FALSE(neighbours(0, to_road).count(bridge_sw(22, 20)));
	/* And the other way round before a railway. */
	const std::vector<std::pair<uint, uint>> to_rail = {{19, 30}, {20, 30}};
	EXPECT_TRUE(neighbours(0, to_rail).count(bridge_sw(22, 30)));
	EXPECT_FALSE(neighbours(1, to_rail).count(bridge_sw(22, 30)));
	a->release(a);
}

TEST_F(RouteTest, ARailRouteIsFoundWithoutRightAnglesAndEndsAtARailStation)
{
	s.Company(company).ainew.kind = AI_KIND_RAIL;
	/* Stations take their name from a town. */
	PlaceTestTown(s.Tile(25, 25));
	/* The company's own station at the goal: the route may end in it. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 40), CMD_CONSTRUCT_RAIL_STATION, AXIS_ALONG_Y | 1u << 8 | 1u << 16, RAILTYPE_BASIC)));
	ASSERT_TRUE(IsRailwayStationTile(s.Tile(30, 40)));

	for (TileIndex goal : {s.Tile(30, 40), s.Tile(40, 12)}) {
		SCOPED_TRACE(goal);
		AiRouteRequest r = Request(s.Tile(10, 10), goal);
		r.rail = 1;
		ASSERT_EQ(Find(r), AYSTAR_GOAL_FOUND);
		ASSERT_GE(r.route_length, 3);
		EXPECT_EQ(r.route[0], goal);
		EXPECT_EQ(r.route[r.route_length - 1], s.Tile(10, 10));
		for (int32 i = 1; i < r.route_length - 1; i++) {
			ASSERT_EQ(TileDistanceManhattan(r.route[i - 1], r.route[i]), 1u);
			// The route is stored goal first, so in travel order i + 1 comes before i and i - 1
			// after it.
			EXPECT_NE(AiNew_RailPiece(r.route[i + 1], r.route[i], r.route[i - 1]), INVALID_TRACK);
			// A step south-west and one north-east with a single step south-east between them make
			// the right angle, so three steps are needed to see it.
			if (i + 2 < r.route_length) {
				uint8 d0 = AiNew_StepDirection(r.route[i + 2], r.route[i + 1]);
				uint8 d2 = AiNew_StepDirection(r.route[i], r.route[i - 1]);
				EXPECT_NE(d2, ReverseDiagDir(d0)) << "a right angle at route tile " << i;
			}
		}
	}
	s.Company(company).ainew.kind = AI_KIND_BUS;
}

// The depot at x = 15 cannot be cleared, so the stretch with it fails in all four runs. A rail
// request then drops to AI_STATE_NOTHING, while a road request passes over the gap and reaches its
// end.
TEST_F(RouteTest, AStretchThatFailsGivesARailRouteUpButARoadRouteGoesOn)
{
	_patch_settings.ainew_active = true;
	_opt.diff.competitor_speed = 4;
	/* A rival's depot in the way: nothing of the route can go there. */
	const Owner rival = s.AddCompany(true);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(15, 30), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_NORTHWEST)));
	_acting_player = company;
	const RouteCase line{"through a depot", nullptr, Line(10, 20, 30), {}};
	for (uint32 flags : {0u, (uint32)CMDF_EXECUTE}) {
		for (uint8 rail : {0, 1}) {
			SCOPED_TRACE(testing::Message() << (rail ? "rail" : "road") << (flags ? " building" : " costing"));
			PlayerRecord &p = s.Company(company);
			p.ainew.state = AI_STATE_AWAIT_VEHICLE;
			AiRouteRequest &r = p.ainew.request;
			FillRoute(s, r, line);
			r.rail = rail;
			r.build_position = -1;
			/* What the stretch pace leaves in the count. */
			p.ainew.wait = 7;
			for (int32 calls = 0; r.build_position != AI_ROUTE_DONE && p.ainew.state == AI_STATE_AWAIT_VEHICLE && calls <= r.route_length;
			     calls++) {
				_acting_player = company;
				AiNew_LayRouteStretch(&p, &r, flags);
				s.RunTicks(1);
			}
			if (rail) {
				EXPECT_EQ(p.ainew.state, AI_STATE_NOTHING);
				/* Laid from the goal end: nothing past the depot. */
				EXPECT_FALSE(IsTileType(s.Tile(14, 30), MP_RAILWAY));
				/* A whole pause follows before the next wake-up. */
				uint turns = 0;
				// One tick is one turn here, so this counts the pause; the 7 left in the count
				// must not shorten it to a few turns.
				while (p.ainew.state == AI_STATE_NOTHING && turns < 400) {
					s.RunTicks(1);
					turns++;
				}
				EXPECT_EQ(p.ainew.state, AI_STATE_WAKE_UP);
				EXPECT_GE(turns, 73u);
				EXPECT_LE(turns, 221u);
			} else {
				EXPECT_EQ(p.ainew.state, AI_STATE_AWAIT_VEHICLE);
				EXPECT_EQ(r.build_position, AI_ROUTE_DONE);
				// Next to the goal end, so laid before the depot is reached, and only when
				// building; costing leaves the land bare.
				EXPECT_EQ(AiNew_HasRoad(s.Tile(19, 30)), flags != 0);
			}
			EXPECT_TRUE(IsTileOwner(s.Tile(15, 30), rival));
			_acting_player = company;
			// The rival's depot at 15 stays for the next of the four runs.
			for (uint x = 11; x <= 19; x++)
				if (x != 15) s.Exec(s.Tile(x, 30), CMD_DEMOLISH_TILE);
		}
	}
	s.Company(company).ainew.request.rail = 0;
}

TEST_F(RouteTest, TheBuildersPutUpRailStationsDepotsAndBridgesForARailRequest)
{
	_patch_settings.ainew_active = true;
	_opt.diff.competitor_speed = 4;
	PlayerRecord &p = s.Company(company);
	p.ainew.state = AI_STATE_AWAIT_VEHICLE;
	s.ShapeLand([](uint x, uint) { return (x <= 30 || x >= 34) ? 1u : 0u; });
	PlaceTestTown(s.Tile(20, 20));

	// The builders take the kind of way from the company's own request, not from a parameter, so
	// rail alone decides what the same calls put up.
	p.ainew.request.rail = 1;
	_acting_player = company;
	const int64 before = p.money64;
	// The costs come back when the commands are queued; the money must fall by exactly their sum
	// once the turn has run.
	CommandResult cost = AiNew_QueueStation(AI_KIND_RAIL, s.Tile(10, 10), DIAGDIR_SOUTHWEST, CMDF_EXECUTE);
	cost += AiNew_QueueDepot(s.Tile(10, 20), DIAGDIR_SOUTHEAST, CMDF_EXECUTE);
	cost += AiNew_QueueBridge(s.Tile(30, 40), s.Tile(33, 40), CMDF_EXECUTE);
	ASSERT_GT(cost, 0);
	/* Queued: nothing stands before the company's next turn. */
	EXPECT_TRUE(IsTileType(s.Tile(10, 10), MP_CLEAR));
	s.RunTicks(1);
	EXPECT_EQ(before - p.money64, cost);
	ASSERT_TRUE(IsRailwayStationTile(s.Tile(10, 10)));
	EXPECT_EQ(GetRailStationAxis(s.Tile(10, 10)), AXIS_ALONG_X);
	ASSERT_TRUE(IsRailDepotTile(s.Tile(10, 20)));
	EXPECT_EQ(GetRailDepotDirection(s.Tile(10, 20)), DIAGDIR_SOUTHEAST);
	ASSERT_TRUE(IsTileType(s.Tile(30, 40), MP_TUNNELBRIDGE));
	EXPECT_EQ(GetBridgeTransportType(s.Tile(30, 40)), TRANSPORT_RAIL);

	/* The same calls for a road request: a road depot with its road in front, a road bridge. */
	p.ainew.request.rail = 0;
	_acting_player = company;
	AiNew_QueueDepot(s.Tile(12, 20), DIAGDIR_SOUTHEAST, CMDF_EXECUTE);
	AiNew_QueueBridge(s.Tile(30, 44), s.Tile(33, 44), CMDF_EXECUTE);
	s.RunTicks(1);
	EXPECT_TRUE(IsTileType(s.Tile(12, 20), MP_STREET) && IsRoadDepotTile(s.Tile(12, 20)));
	// South-east is one more in y, so the depot at (12, 20) opens onto (12, 21).
	EXPECT_TRUE(AiNew_HasRoad(s.Tile(12, 21)));
	ASSERT_TRUE(IsTileType(s.Tile(30, 44), MP_TUNNELBRIDGE));
	EXPECT_EQ(GetBridgeTransportType(s.Tile(30, 44)), TRANSPORT_ROAD);
}
