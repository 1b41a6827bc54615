/** @file ainew_route_test.cpp The second computer player's road route finder and the stretches it lays, on small maps. */
#include "ai/ai.h"
#include "ai/virezo/ainew.h"
#include "core/player.h"
#include "core/settings.h"
#include "pathfind/npf/aystar.h"
#include "support/scenario.h"
#include "world/road_map.h"
#include "world/track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace corvane_test;

namespace {

class RouteTest : public testing::Test {
  protected:
	void SetUp() override
	{
		saved_speed = _opt.diff.competitor_speed;
		saved_ainew = _patch_settings.ainew_active;
		company = s.AddCompany(true);
		s.SetMoney(company, 10000000);
		s.Company(company).ainew.kind = AI_KIND_BUS;
		_acting_player = company;
	}
	void TearDown() override
	{
		_opt.diff.competitor_speed = saved_speed;
		_patch_settings.ainew_active = saved_ainew;
	}

	/** A request from one tile to another, either direction free unless given. */
	AiRouteRequest Request(TileIndex from, TileIndex to, uint8 goal_dir = AI_DIR_ANY)
	{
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
		return std::vector<TileIndex>(r.route, r.route + std::max(r.route_length, 0));
	}

	Scenario s;
	Owner company = 0;
	int32 saved_speed = 0;
	bool saved_ainew = false;
};

} // namespace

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

TEST_F(RouteTest, APathOfMoreThanFiveHundredTilesIsNotKept)
{
	for (uint length : {499u, 500u, 501u, 600u}) {
		SCOPED_TRACE(length);
		AiRouteRequest r = Request(s.Tile(2, 2), s.Tile(3, 3));
		AyStar *a = AiNew_NewRouteFinder(&r);
		std::vector<AyStarStep> steps(length);
		for (uint i = 0; i < length; i++) {
			steps[i].key = AyStarKey{s.Tile(2 + i % 50, 2 + i / 50), 0, {0, 0}};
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

void FillRoute(const Scenario &s, AiRouteRequest &r, const RouteCase &c)
{
	const int32 n = (int32)c.tiles.size();
	r.route_length = n;
	for (int32 i = 0; i < n; i++) {
		/* Stored goal first. */
		r.route[n - 1 - i] = s.Tile(c.tiles[i].first, c.tiles[i].second);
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

} // namespace

TEST_F(RouteTest, EveryRouteIsLaidToItsEndAndCostsWhatBuildingItCharges)
{
	/* Stairs: every tile turns, runs of one tile. */
	std::vector<std::pair<uint, uint>> stairs;
	for (uint i = 0; i < 8; i++) {
		stairs.push_back({10 + i, 20 + i});
		stairs.push_back({11 + i, 20 + i});
	}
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

	const RouteCase cases[] = {
	    {"a straight line", nullptr, Line(10, 25, 30), {}},
	    {"stairs of one-tile runs", nullptr, stairs, {}},
	    {"a bridge over a valley", [](Scenario &w) { w.ShapeLand([](uint x, uint) { return (x <= 10 || x >= 14) ? 1u : 0u; }); }, bridge,
	     bridge_flags},
	    {"a tunnel through a hill",
	     [](Scenario &w) {
		     w.ShapeLand([](uint x, uint) {
			     static constexpr uint h[] = {0, 1, 2, 2, 2, 2, 1};
			     return x >= 10 && x <= 16 ? h[x - 10] : 0u;
		     });
	     },
	     tunnel, tunnel_flags},
	};
	_patch_settings.ainew_active = true;
	_opt.diff.competitor_speed = 4;
	for (const RouteCase &c : cases) {
		SCOPED_TRACE(c.what);
		if (c.land) c.land(s);
		PlayerRecord &p = s.Company(company);
		/* A state without a procedure: the turns only run the queue. */
		p.ainew.state = AI_STATE_AWAIT_VEHICLE;
		AiRouteRequest &r = p.ainew.request;
		FillRoute(s, r, c);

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

		const int64 money = p.money64;
		r.build_position = -1;
		calls = 0;
		while (r.build_position != AI_ROUTE_DONE && calls <= r.route_length) {
			_acting_player = company;
			AiNew_LayRouteStretch(&p, &r, CMDF_EXECUTE);
			s.RunTicks(1);
			calls++;
		}
		EXPECT_EQ(r.build_position, AI_ROUTE_DONE);
		EXPECT_EQ(money - p.money64, costed);
		for (int32 i = 1; i < r.route_length - 1; i++)
			EXPECT_TRUE(AiNew_HasRoad(r.route[i])) << "route tile " << i;
		/* Each fixture on fresh land. */
		_acting_player = company;
		for (int32 i = 1; i < r.route_length - 1; i++)
			s.Exec(r.route[i], CMD_DEMOLISH_TILE);
		s.ShapeLand([](uint, uint) { return 0u; });
		_acting_player = company;
	}
}
