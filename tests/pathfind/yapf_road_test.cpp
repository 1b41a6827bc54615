/** @file yapf_road_test.cpp The road pathfinder: route lengths, the track choice at junctions and the nearest depot. */
#include "pathfind/yapf/yapf.h"
#include "vehicle/roadveh.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/road.h"

#include <gtest/gtest.h>

#include "world/road_fixture.h"

using namespace corvane_test;

namespace {

struct RoadNet {
	Scenario s;
	RoadWorld w{s};

	RoadNet()
	{
		_patch_settings.yapf.road_use_yapf = true;
		_patch_settings.yapf.disable_node_optimization = false;
		_patch_settings.yapf.max_search_nodes = 10000;
		_patch_settings.yapf.road_slope_penalty = 200;
		_patch_settings.yapf.road_curve_penalty = 100;
		_patch_settings.yapf.road_crossing_penalty = 300;
	}
	void Road(uint x, uint y, RoadBits bits) { MakeRoadNormal(TileXY(x, y), w.company, bits, 0); }
	/** Straight road from (x1, y) to (x2, y). */
	void RowX(uint x1, uint x2, uint y)
	{
		for (uint x = x1; x <= x2; x++)
			Road(x, y, ROAD_X);
	}
	void ColY(uint x, uint y1, uint y2)
	{
		for (uint y = y1; y <= y2; y++)
			Road(x, y, ROAD_Y);
	}
	Depot *PlaceDepot(uint x, uint y, DiagDirection d, Owner owner)
	{
		Depot *depot = ObtainDepot();
		depot->tile = TileXY(x, y);
		MakeRoadDepot(depot->tile, owner, d);
		return depot;
	}
	/** A road vehicle standing on the tile, following the trackdir. */
	Vehicle *Bus(uint x, uint y, uint8 state)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Road;
		v->owner = w.company;
		v->tile = TileXY(x, y);
		v->x_pos = (int32)x * 16 + 8;
		v->y_pos = (int32)y * 16 + 8;
		v->u.road.drive_state = state;
		v->top_speed = 100;
		return v;
	}
};

} // namespace

TEST(YapfRoad, RouteLengthsRoundUpToTiles)
{
	for (bool trackdir_key : {false, true}) {
		SCOPED_TRACE(trackdir_key ? "trackdir nodes" : "exit-edge nodes");
		RoadNet n;
		_patch_settings.yapf.disable_node_optimization = trackdir_key;
		/* (10, 10) -> (11, 10) -> the T junction at (12, 10). */
		n.RowX(10, 11, 10);
		n.Road(12, 10, ROAD_X | ROAD_SE);
		n.ColY(12, 11, 14);
		n.RowX(13, 15, 10);
		Vehicle *v = n.Bus(10, 10, TRACKDIR_ALONG_X_TO_SW);
		EXPECT_EQ(YapfMeasureRoadRouteToTile(v, n.s.Tile(10, 10)), 0);
		/* A straight tile costs 100: one tile. */
		EXPECT_EQ(YapfMeasureRoadRouteToTile(v, n.s.Tile(11, 10)), 1);
		/* A level crossing there costs 100 + its penalty: 101 is two tiles. */
		_patch_settings.yapf.road_crossing_penalty = 1;
		MakeRoadCrossing(n.s.Tile(11, 10), n.w.company, n.w.company, AXIS_ALONG_X, RAILTYPE_BASIC, 0);
		EXPECT_EQ(YapfMeasureRoadRouteToTile(v, n.s.Tile(11, 10)), 2);

		/* A vehicle whose trackdir is not on its tile has no route. */
		v->u.road.drive_state = TRACKDIR_ALONG_Y_TO_SE;
		EXPECT_EQ(YapfMeasureRoadRouteToTile(v, n.s.Tile(11, 10)), -1);
	}
}

TEST(YapfRoad, AnUnreachableTileHasNoLengthUnlessTheSearchWasCutShort)
{
	RoadNet n;
	/* A grid of roads with junctions, and a road apart from it. */
	for (uint y = 10; y <= 30; y += 4)
		n.RowX(10, 30, y);
	for (uint x = 10; x <= 30; x += 4) {
		for (uint y = 10; y <= 30; y++) {
			TileIndex t = n.s.Tile(x, y);
			RoadBits b = ROAD_Y;
			if ((y - 10) % 4 == 0) b = ROAD_ALL;
			if (y == 10) b &= ~ROAD_NW;
			if (y == 30) b &= ~ROAD_SE;
			if (x == 10) b &= ~ROAD_NE;
			if (x == 30) b &= ~ROAD_SW;
			MakeRoadNormal(t, n.w.company, b, 0);
		}
	}
	n.RowX(40, 44, 40);
	n.Road(42, 41, ROAD_NW);
	n.Road(42, 40, ROAD_X | ROAD_SE);
	Vehicle *v = n.Bus(11, 10, TRACKDIR_ALONG_X_TO_SW);
	EXPECT_EQ(YapfMeasureRoadRouteToTile(v, n.s.Tile(42, 40)), -1);
	/* Reachable, but far beyond a tiny node limit: the best guess answers. */
	EXPECT_GT(YapfMeasureRoadRouteToTile(v, n.s.Tile(27, 30)), 0);
	_patch_settings.yapf.max_search_nodes = 2;
	EXPECT_GT(YapfMeasureRoadRouteToTile(v, n.s.Tile(27, 30)), 0);
	/* Cut short, even the unreachable tile gets a guess: the search could not know. */
	EXPECT_GT(YapfMeasureRoadRouteToTile(v, n.s.Tile(42, 40)), 0);
}

TEST(YapfRoad, TheJunctionChoiceLeadsToTheTarget)
{
	for (bool trackdir_key : {false, true}) {
		SCOPED_TRACE(trackdir_key ? "trackdir nodes" : "exit-edge nodes");
		RoadNet n;
		_patch_settings.yapf.disable_node_optimization = trackdir_key;
		/* Coming down x from (10, 20) into the junction (14, 20): north-west leads to the target, south-east to a dead end. */
		n.RowX(10, 13, 20);
		n.Road(14, 20, ROAD_NE | ROAD_NW | ROAD_SE);
		n.ColY(14, 21, 24);
		n.ColY(14, 14, 19);
		n.Road(14, 13, ROAD_SE | ROAD_SW | ROAD_NE);
		n.RowX(15, 18, 13);
		n.RowX(10, 13, 13);
		Vehicle *v = n.Bus(13, 20, TRACKDIR_ALONG_X_TO_SW);
		v->target_tile = n.s.Tile(17, 13);
		uint8 td = YapfSelectRoadVehTrackdir(v, n.s.Tile(14, 20), DIAGDIR_SOUTHWEST);
		EXPECT_EQ(td, TRACKDIR_CORNER_N_TO_W) << "up towards the target, not down the dead end";
		v->target_tile = n.s.Tile(14, 24);
		td = YapfSelectRoadVehTrackdir(v, n.s.Tile(14, 20), DIAGDIR_SOUTHWEST);
		EXPECT_EQ(td, TRACKDIR_CORNER_E_TO_S);

		/* About to enter the target: straight in, without a search, when the straight way is there. */
		v->target_tile = n.s.Tile(12, 20);
		EXPECT_EQ(YapfSelectRoadVehTrackdir(v, n.s.Tile(12, 20), DIAGDIR_SOUTHWEST), TRACKDIR_ALONG_X_TO_SW);
	}
}

TEST(YapfRoad, NearestDepotOfTheOwnerOnly)
{
	RoadNet n;
	n.RowX(10, 20, 10);
	n.Road(21, 10, ROAD_NE | ROAD_SE | ROAD_NW);
	n.ColY(21, 11, 13);
	n.ColY(21, 7, 9);
	Depot *foreign = n.PlaceDepot(21, 14, DIAGDIR_NORTHWEST, n.w.other);
	Depot *own = n.PlaceDepot(21, 6, DIAGDIR_SOUTHEAST, n.w.company);
	Vehicle *v = n.Bus(12, 10, TRACKDIR_ALONG_X_TO_SW);
	EXPECT_EQ(YapfSearchDepotForRoadVeh(v), own);
	EXPECT_NE(YapfSearchDepotForRoadVeh(v), foreign);

	/* On a depot tile: that depot, no search. */
	Vehicle *in = n.Bus(21, 6, TRACKDIR_ALONG_Y_TO_SE);
	EXPECT_EQ(YapfSearchDepotForRoadVeh(in), own);
	/* A trackdir not on the tile: none. */
	v->u.road.drive_state = TRACKDIR_ALONG_Y_TO_SE;
	EXPECT_EQ(YapfSearchDepotForRoadVeh(v), nullptr);

	/* The depot the vehicle may not enter is no answer: with only the foreign one, none. */
	MakeRoadNormal(own->tile, n.w.company, ROAD_SE, 0);
	own->tile = 0;
	v->u.road.drive_state = TRACKDIR_ALONG_X_TO_SW;
	EXPECT_EQ(YapfSearchDepotForRoadVeh(v), nullptr);
}

TEST(YapfRoad, ALoopWithoutJunctionsHasNoNodes)
{
	RoadNet n;
	n.Road(10, 10, ROAD_SW | ROAD_SE);
	n.Road(11, 10, ROAD_NE | ROAD_SE);
	n.Road(10, 11, ROAD_NW | ROAD_SW);
	n.Road(11, 11, ROAD_NW | ROAD_NE);
	Vehicle *v = n.Bus(10, 10, TRACKDIR_CORNER_S_TO_E);
	v->target_tile = n.s.Tile(11, 11);
	EXPECT_EQ(YapfSelectRoadVehTrackdir(v, n.s.Tile(11, 10), DIAGDIR_SOUTHWEST), INVALID_TRACKDIR);
}

/* Two ways of equal length from the junction (14, 20) to (20, 24): a staircase of nine curves, or straight on with one
 * curve. A curve costs less than straight road unless the curve penalty makes up the difference. */
TEST(YapfRoad, TheCurvePenaltyTurnsABusOffTheStaircase)
{
	struct Case {
		uint32 penalty;
		uint8 choice;
	} cases[] = {{0, TRACKDIR_CORNER_E_TO_S}, {20, TRACKDIR_CORNER_E_TO_S}, {100, TRACKDIR_ALONG_X_TO_SW}, {1000, TRACKDIR_ALONG_X_TO_SW}};
	for (bool trackdir_key : {false, true}) {
		for (const Case &c : cases) {
			SCOPED_TRACE(testing::Message() << (trackdir_key ? "trackdir nodes" : "exit-edge nodes") << ", penalty " << c.penalty);
			RoadNet n;
			_patch_settings.yapf.disable_node_optimization = trackdir_key;
			_patch_settings.yapf.road_curve_penalty = c.penalty;
			n.RowX(10, 13, 20);
			n.Road(14, 20, ROAD_NE | ROAD_SW | ROAD_SE);
			/* Straight on: along x, one curve down at (20, 20), down y to the target. */
			n.RowX(15, 19, 20);
			n.Road(20, 20, ROAD_NE | ROAD_SE);
			n.ColY(20, 21, 23);
			/* The ways meet at (20, 24); the target is the dead end of the stub below. */
			n.Road(20, 24, ROAD_NW | ROAD_NE | ROAD_SE);
			n.ColY(20, 25, 26);
			/* The staircase. */
			for (uint i = 0; i < 4; i++) {
				n.Road(14 + i, 21 + i, ROAD_NW | ROAD_SW);
				if (i < 3) n.Road(15 + i, 21 + i, ROAD_NE | ROAD_SE);
			}
			n.RowX(18, 19, 24);
			Vehicle *v = n.Bus(13, 20, TRACKDIR_ALONG_X_TO_SW);
			v->target_tile = n.s.Tile(20, 26);
			EXPECT_EQ(YapfSelectRoadVehTrackdir(v, n.s.Tile(14, 20), DIAGDIR_SOUTHWEST), c.choice);
		}
	}
}
