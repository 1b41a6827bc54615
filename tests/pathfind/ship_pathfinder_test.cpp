/** @file ship_pathfinder_test.cpp The water pathfinder: costs and estimates, the destination shortcut, dead ends, the node limit. */
#include "pathfind/pf_timing.h"
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_ship.h"
#include "vehicle/vehicle.h"
#include "world/clear.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include "support/scenario.h"

using namespace corvane_test;

namespace {

struct Sea {
	Scenario s{64, 64};

	Sea()
	{
		_patch_settings.forbid_90_deg = false;
		_patch_settings.yapf.disable_node_optimization = false;
		_patch_settings.yapf.max_search_nodes = 10000;
	}
	/** Open sea over the rectangle, both corners included. */
	void Water(uint x1, uint y1, uint x2, uint y2)
	{
		for (uint y = y1; y <= y2; y++)
			for (uint x = x1; x <= x2; x++)
				MakeWater(s.Tile(x, y), OWNER_SEA);
	}
	/** A ship on (x, y) sailing along X towards growing x. */
	Vehicle *Ship(uint x, uint y, TileIndex target)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Ship;
		v->tile = s.Tile(x, y);
		v->x_pos = (int32)x * 16 + 8;
		v->y_pos = (int32)y * 16 + 8;
		v->facing = DIR_SW;
		v->u.ship.ship_track = 0x01;
		v->target_tile = target;
		return v;
	}
};

/** Asks the way for a ship on (x, y) heading along X to the south-west, onto the tile beyond. */
template <class Tpf> Trackdir AskSouthWest(Sea &sea, uint x, uint y, TileIndex target, TrackBits tracks = 0x25)
{
	Vehicle *v = sea.Ship(x, y, target);
	Trackdir td = ChooseShipTrack<Tpf>(v, sea.s.Tile(x + 1, y), DIAGDIR_SOUTHWEST, tracks);
	v->type = 0;
	return td;
}

} // namespace

TEST(ShipPathfinder, CostsLengthAndTurnsAndEstimatesInWholeTiles)
{
	Sea sea;
	CYapfShip2 pf;
	pf.m_goal_tile = sea.s.Tile(20, 20);
	CYapfShip2::Node parent, n;
	parent.Set(nullptr, sea.s.Tile(14, 22), TRACKDIR_ALONG_X_TO_SW);
	parent.m_path_cost = 40;

	struct Case {
		Trackdir td;
		int32 cost;
	} cases[] = {
	    {TRACKDIR_ALONG_X_TO_SW, 50}, // straight on
	    {TRACKDIR_ALONG_Y_TO_SE, 53}, // straight, another trackdir
	    {TRACKDIR_CORNER_N_TO_W, 50}, // a curve: 7 + 3
	    {TRACKDIR_CORNER_E_TO_S, 50},
	};
	for (const Case &c : cases) {
		n.Set(&parent, sea.s.Tile(15, 22), c.td);
		pf.PfCalcCost(n);
		EXPECT_EQ(n.m_path_cost, c.cost) << (int)c.td;
	}
	/* Five tiles off in x and two in y: 14 for each of the two diagonal tiles and 10 for the three others. */
	n.m_path_cost = 17;
	pf.PfCalcEstimate(n);
	EXPECT_EQ(n.m_estimate, 17 + 58);
	/* On the goal the estimate is the cost itself. */
	n.Set(&parent, pf.m_goal_tile, TRACKDIR_ALONG_X_TO_SW);
	n.m_path_cost = 30;
	pf.PfCalcEstimate(n);
	EXPECT_EQ(n.m_estimate, 30);
}

TEST(ShipPathfinder, TheDestinationTileIsEnteredWithoutASearch)
{
	Sea sea;
	/* Land all round: a search could find nothing, the shortcut still answers. */
	sea.Water(10, 10, 11, 10);
	TileIndex goal = sea.s.Tile(11, 10);
	EXPECT_EQ(AskSouthWest<CYapfShip2>(sea, 10, 10, goal), TRACKDIR_CORNER_E_TO_S);
	EXPECT_EQ(AskSouthWest<CYapfShip2>(sea, 10, 10, goal, 0x01), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_EQ(AskSouthWest<CYapfShip2>(sea, 10, 10, goal, 0x02), INVALID_TRACKDIR);
}

TEST(ShipPathfinder, EveryVariantSteersTowardsTheGoal)
{
	for (int variant = 1; variant <= 3; variant++) {
		SCOPED_TRACE(variant);
		Sea sea;
		sea.Water(5, 5, 30, 30);
		auto ask = [&](uint gx, uint gy) {
			TileIndex goal = sea.s.Tile(gx, gy);
			if (variant == 1) return AskSouthWest<CYapfShip1>(sea, 10, 15, goal);
			if (variant == 2) return AskSouthWest<CYapfShip2>(sea, 10, 15, goal);
			return AskSouthWest<CYapfShip3>(sea, 10, 15, goal);
		};
		EXPECT_EQ(ask(25, 15), TRACKDIR_ALONG_X_TO_SW);
		EXPECT_NE(ask(13, 28), INVALID_TRACKDIR);
		/* Straight behind the ship: the way round starts with a curve. */
		Trackdir back = ask(6, 15);
		ASSERT_NE(back, INVALID_TRACKDIR);
		EXPECT_NE(back & 7, 0);
	}
}

TEST(ShipPathfinder, WithoutNinetyDegreeTurnsNoCrossingTrackdirIsOffered)
{
	uint crossing_with_turns = 0;
	for (bool forbid : {false, true}) {
		Sea sea;
		sea.Water(5, 5, 30, 30);
		_patch_settings.forbid_90_deg = forbid;
		/* The exit-edge variant is not used whatever the node setting says. */
		_patch_settings.yapf.disable_node_optimization = false;
		/* On the northern corner piece heading for the north-east edge: the western piece beyond turns by 90 degrees. */
		TrackdirBits crossing = TrackCrossesTrackdirs(TRACK_CORNER_N);
		for (uint gy = 6; gy <= 29; gy += 3) {
			for (uint gx = 6; gx <= 29; gx += 3) {
				Vehicle *v = sea.Ship(10, 15, sea.s.Tile(gx, gy));
				v->u.ship.ship_track = 0x04;
				v->facing = DIR_E;
				ASSERT_EQ(GetTrackdirOfVehicle(v), TRACKDIR_CORNER_N_TO_E);
				uint8 td = YapfSelectShipTrackdir(v, sea.s.Tile(9, 15), DIAGDIR_NORTHEAST, 0x19);
				v->type = 0;
				if (td == INVALID_TRACKDIR || ((crossing >> td) & 1) == 0) continue;
				EXPECT_FALSE(forbid) << gx << "," << gy;
				crossing_with_turns++;
			}
		}
	}
	EXPECT_GT(crossing_with_turns, 0u);
}

TEST(ShipPathfinder, AnUnreachableGoalTurnsTheShipUnlessTheNodeLimitStoppedTheSearch)
{
	Sea sea;
	sea.Water(5, 5, 30, 30);
	sea.Water(40, 40, 45, 45);
	TileIndex pond = sea.s.Tile(42, 42);
	EXPECT_EQ(AskSouthWest<CYapfShip2>(sea, 10, 15, pond), INVALID_TRACKDIR);
	EXPECT_EQ(AskSouthWest<CYapfShip1>(sea, 10, 15, pond), INVALID_TRACKDIR);
	/* Stopped at the limit, the ship heads for the node that came closest. */
	_patch_settings.yapf.max_search_nodes = 500;
	Trackdir td = AskSouthWest<CYapfShip2>(sea, 10, 15, pond);
	EXPECT_NE(td, INVALID_TRACKDIR);
}

TEST(ShipPathfinder, ABadOriginTrackdirGetsNoAnswer)
{
	Sea sea;
	sea.Water(5, 5, 30, 30);
	Vehicle *v = sea.Ship(10, 15, sea.s.Tile(25, 15));
	v->u.ship.ship_track = 0x02; // along Y while the ship is asked about the tile on its X side
	v->facing = DIR_SE;
	MakeClear(sea.s.Tile(10, 15), CLEAR_GRASS, 3);
	EXPECT_EQ(YapfSelectShipTrackdir(v, sea.s.Tile(11, 15), DIAGDIR_SOUTHWEST, 0x25), INVALID_TRACKDIR);
	EXPECT_EQ(YapfSelectShipTrackdir(v, sea.s.Tile(11, 15), 7, 0x25), INVALID_TRACKDIR);
}

TEST(ShipPathfinder, OfTwoEqualGoalNodesTheFirstStays)
{
	Sea sea;
	sea.Water(5, 5, 30, 30);
	Vehicle *v = sea.Ship(10, 15, sea.s.Tile(20, 15));
	CYapfShip2 pf;
	pf.m_origin_tile = v->tile;
	pf.m_origin_trackdirs = TrackdirToTrackdirBits(TRACKDIR_ALONG_X_TO_SW);
	pf.m_goal_tile = v->target_tile;
	pf.m_goal_trackdirs = 0x3F3F;
	ASSERT_TRUE(pf.RunSearch(v));
	CYapfShip2::Node *first = pf.m_goal_node;
	CYapfShip2::Node *twin = pf.CreateNewNode();
	twin->Set(first->m_parent, first->GetTile(), TRACKDIR_CORNER_N_TO_W);
	/* The same cost from the same parent: the curve's 7 + 3 equals the straight 10. */
	pf.AddNewNode(*twin);
	EXPECT_EQ(twin->m_estimate, first->m_estimate);
	EXPECT_EQ(pf.m_goal_node, first);
	v->type = 0;
}

TEST(PathfinderTiming, CyclesBecomeWholeMicroseconds)
{
	EXPECT_EQ(StopPfTimingInterval(StartPfTimingInterval()), 0u); // the cycle counter reads 0 here
	struct {
		uint64 cycles, us;
	} cases[] = {{0, 0}, {2199, 0}, {2200, 1}, {2200000000ull, 1000000}, {UINT64_MAX, UINT64_MAX / 2200}};
	for (auto c : cases)
		EXPECT_EQ(PfCyclesToMicroseconds(c.cycles), c.us) << c.cycles;
}
