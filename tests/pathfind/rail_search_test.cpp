/** @file rail_search_test.cpp The rail search and its three questions: variants, ties, lost trains, the node limit, the shared stores. */
#include "pathfind/yapf/yapf.h"
#include "rail_fixture.h"

using namespace corvane_test;

class RailSearchTest : public RailFixture {
  protected:
	Trackdir Choose(YapfRailRequest rq, bool *lost, YapfRailStats *stats = nullptr) { return YapfRailChooseTrack(rq, lost, stats); }
};

TEST_F(RailSearchTest, NinetyDegreeTurnsOnlyWithoutTheBan)
{
	Rail(20, 10, TRACK_BIT_N);
	Rail(19, 10, TRACK_BIT_W);
	Line(19, 5, AXIS_ALONG_Y, 5);
	YapfRailRequest rq = Request(20, 10, TRACKDIR_CORNER_N_TO_E);
	rq.dest_tile = T(19, 5);
	for (bool no_merge : {false, true}) {
		_patch_settings.yapf.disable_node_optimization = no_merge;
		_patch_settings.forbid_90_deg = false;
		bool lost = true;
		YapfRailStats stats;
		EXPECT_EQ(Choose(rq, &lost, &stats), TRACKDIR_CORNER_W_TO_N);
		EXPECT_FALSE(lost);
		/* The W corner with the 90-degree turn, the first Y tile with a 45-degree change, four more straight tiles. */
		EXPECT_EQ(stats.goal_cost, 71 + 600 + 200 + 400) << no_merge;
		_patch_settings.forbid_90_deg = true; // variant 3 whatever the other setting says
		EXPECT_EQ(Choose(rq, &lost), INVALID_TRACKDIR);
		EXPECT_TRUE(lost);
	}
}

TEST_F(RailSearchTest, UnreachableGoalHeadsForTheClosestGuess)
{
	/* A junction at (20,10): straight on towards the goal's side, or down a branch that ends further away. */
	Line(10, 10, AXIS_ALONG_X, 10);
	Rail(20, 10, TRACK_BIT_X | TRACK_BIT_E);
	Line(21, 10, AXIS_ALONG_X, 5);
	Line(20, 11, AXIS_ALONG_Y, 3);
	YapfRailRequest rq = Request(19, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(40, 10); // no track there
	bool lost = false;
	EXPECT_EQ(Choose(rq, &lost), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_TRUE(lost);
	rq.dest_tile = T(20, 30);
	EXPECT_EQ(Choose(rq, &lost), TRACKDIR_CORNER_E_TO_S);
	EXPECT_TRUE(lost);
}

TEST_F(RailSearchTest, FirstRedTwoWaySignalAfterAJunctionIsNoLostTrain)
{
	Line(10, 10, AXIS_ALONG_X, 10);
	Rail(20, 10, TRACK_BIT_X | TRACK_BIT_E);
	Line(21, 10, AXIS_ALONG_X, 10);
	Line(20, 11, AXIS_ALONG_Y, 3);
	Signal(23, 10, TRACKDIR_ALONG_X_TO_SW, true, true, false); // red both ways
	YapfRailRequest rq = Request(19, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(30, 10);
	bool lost = true;
	Choose(rq, &lost);
	EXPECT_FALSE(lost);
	/* Without a junction before it the red signal is only a price. */
	Line(10, 20, AXIS_ALONG_X, 21);
	Signal(23, 20, TRACKDIR_ALONG_X_TO_SW, true, true, false);
	_yapf_rail_layout_epoch++;
	rq = Request(10, 20, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(30, 20);
	YapfRailStats stats;
	EXPECT_EQ(Choose(rq, &lost, &stats), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_FALSE(lost);
	EXPECT_EQ(stats.goal_cost, 2000 + 1500 + 1000);
}

TEST_F(RailSearchTest, OriginNotOnItsTileIsAbsent)
{
	Line(10, 10, AXIS_ALONG_X, 10);
	YapfRailRequest rq = Request(12, 10, TRACKDIR_ALONG_Y_TO_SE); // an X tile: a damaged record
	rq.dest_tile = T(18, 10);
	bool lost = false;
	EXPECT_EQ(Choose(rq, &lost), INVALID_TRACKDIR);
	EXPECT_TRUE(lost);
	TileIndex depot;
	bool reversed;
	rq.back_tile = T(40, 40); // no track at all
	rq.back_td = TRACKDIR_ALONG_X_TO_NE;
	EXPECT_FALSE(YapfRailFindNearestDepot(rq, 0, 100000, &depot, &reversed));
	EXPECT_FALSE(YapfRailShouldReverse(rq));
}

TEST_F(RailSearchTest, ReversalOnlyWhenTheWayBehindIsBetter)
{
	Line(5, 10, AXIS_ALONG_X, 31);
	YapfRailRequest rq = Request(20, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.back_tile = T(18, 10);
	rq.back_td = TRACKDIR_ALONG_X_TO_NE;
	rq.dest_tile = T(30, 10);
	EXPECT_FALSE(YapfRailShouldReverse(rq));
	rq.dest_tile = T(8, 10);
	EXPECT_TRUE(YapfRailShouldReverse(rq));
	rq.dest_tile = T(0, 0);
	EXPECT_FALSE(YapfRailShouldReverse(rq)); // no goal at all: stay
}

TEST_F(RailSearchTest, DepotBehindOnlyWhenItSavesMoreThanTheTurn)
{
	Depot(5, 10, DIAGDIR_SOUTHWEST);
	Line(6, 10, AXIS_ALONG_X, 30);
	Depot(36, 10, DIAGDIR_NORTHEAST);
	YapfRailRequest rq = Request(30, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.back_tile = T(28, 10);
	rq.back_td = TRACKDIR_ALONG_X_TO_NE;
	TileIndex depot = 0;
	bool reversed = true;
	ASSERT_TRUE(YapfRailFindNearestDepot(rq, 0, 100000, &depot, &reversed));
	EXPECT_EQ(depot, T(36, 10));
	EXPECT_FALSE(reversed);
	ASSERT_TRUE(YapfRailFindNearestDepot(rq, 0, 0, &depot, &reversed)); // even a free turn: 600 ahead against 2300 behind
	EXPECT_EQ(depot, T(36, 10));
	rq = Request(10, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.back_tile = T(8, 10);
	rq.back_td = TRACKDIR_ALONG_X_TO_NE;
	ASSERT_TRUE(YapfRailFindNearestDepot(rq, 0, 1000, &depot, &reversed));
	EXPECT_EQ(depot, T(5, 10));
	EXPECT_TRUE(reversed);
	ASSERT_TRUE(YapfRailFindNearestDepot(rq, 0, 100000, &depot, &reversed));
	EXPECT_EQ(depot, T(36, 10));
	EXPECT_FALSE(reversed);
}

TEST_F(RailSearchTest, NodeLimitKeepsAFoundGoalAndReportsNoFalseDepot)
{
	/* A ladder of junctions: the goal is found early, but equal-cost open nodes keep the search going. */
	Line(10, 10, AXIS_ALONG_X, 20);
	for (uint x = 12; x < 28; x += 2) {
		Rail(x, 10, TRACK_BIT_E);
		Line(x, 11, AXIS_ALONG_Y, 6);
	}
	_yapf_rail_layout_epoch++;
	YapfRailRequest rq = Request(10, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(13, 10);
	_patch_settings.yapf.max_search_nodes = 2;
	bool lost = true;
	YapfRailStats stats;
	EXPECT_EQ(Choose(rq, &lost, &stats), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_FALSE(lost);
	EXPECT_EQ(stats.goal_cost, 300);

	/* With no depot anywhere, the best guess at the limit is no depot. */
	TileIndex depot = 0;
	bool reversed = true;
	EXPECT_FALSE(YapfRailFindNearestDepot(rq, 0, 100000, &depot, &reversed));
}

TEST_F(RailSearchTest, EstimateNeverFallsBelowTheParents)
{
	/* A waypoint just before a platform: the platform's skipped tiles go unpaid, which with a free station would
	 * make the estimate fall. The search must still find its way. */
	_patch_settings.yapf.rail_station_penalty = 0;
	Line(10, 10, AXIS_ALONG_X, 5);
	Waypoint(15, 10, AXIS_ALONG_X);
	Platform(16, 10, AXIS_ALONG_X, 4, 3);
	Line(20, 10, AXIS_ALONG_X, 6);
	YapfRailRequest rq = Request(10, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(25, 10);
	bool lost = true;
	YapfRailStats stats;
	EXPECT_EQ(Choose(rq, &lost, &stats), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_FALSE(lost);
	EXPECT_EQ(stats.goal_cost, 500 + 100 + 600);
}

TEST_F(RailSearchTest, SharedStoresWalkOnlyFirstTilesUntilTheLayoutChanges)
{
	_patch_settings.yapf.rail_look_ahead_max_signals = 1;
	Line(10, 10, AXIS_ALONG_X, 40);
	Signal(11, 10, TRACKDIR_ALONG_X_TO_SW, true, true, true);
	for (uint x = 15; x < 50; x += 5) {
		Rail(x, 10, TRACK_BIT_E);
		Line(x, 11, AXIS_ALONG_Y, 3);
	}
	_yapf_rail_layout_epoch++;
	YapfRailRequest rq = Request(10, 10, TRACKDIR_ALONG_X_TO_SW);
	rq.dest_tile = T(48, 10);
	bool lost;
	YapfRailStats cold, warm, again, after;
	Choose(rq, &lost, &cold);
	Choose(rq, &lost, &warm);
	EXPECT_EQ(warm.goal_cost, cold.goal_cost);
	EXPECT_LT(warm.tiles_walked * 2, cold.tiles_walked) << cold.tiles_walked << " " << warm.tiles_walked;
	/* A change of date is no change of layout. */
	Choose(rq, &lost, &again);
	EXPECT_EQ(again.tiles_walked, warm.tiles_walked);
	YapfInvalidateSegmentCaches(T(30, 10));
	Choose(rq, &lost, &after);
	EXPECT_EQ(after.tiles_walked, cold.tiles_walked);
	EXPECT_EQ(after.goal_cost, cold.goal_cost);

	/* Inside the look-ahead window every segment is private: nothing is saved. */
	_patch_settings.yapf.rail_look_ahead_max_signals = 10;
	YapfRailStats p1, p2;
	Choose(rq, &lost, &p1);
	Choose(rq, &lost, &p2);
	EXPECT_EQ(p1.tiles_walked, p2.tiles_walked);
}

TEST_F(RailSearchTest, TrainEntriesReadTheTrain)
{
	Line(10, 10, AXIS_ALONG_X, 20);
	Rail(20, 10, TRACK_BIT_E);
	Line(20, 11, AXIS_ALONG_Y, 5);
	Vehicle front{}, last{};
	front.type = last.type = VEH_Train;
	front.owner = last.owner = 0;
	front.next = &last;
	front.tile = T(19, 10);
	front.facing = DIR_SW;
	front.u.rail.track = TRACK_BIT_X;
	front.u.rail.cached_total_length = 16;
	front.u.rail.railtype = RAILTYPE_BASIC;
	front.top_speed = 100;
	front.target_tile = T(20, 15);
	front.current_order.type = OT_TO_DEPOT;
	last.tile = T(17, 10);
	last.facing = DIR_SW;
	last.u.rail.track = TRACK_BIT_X;

	bool lost = true;
	TrackdirBits offered = TrackdirToTrackdirBits(TRACKDIR_ALONG_X_TO_SW) | TrackdirToTrackdirBits(TRACKDIR_CORNER_E_TO_S);
	EXPECT_EQ(YapfSelectTrainTrackdir(&front, T(20, 10), DIAGDIR_SOUTHWEST, offered, &lost), TRACKDIR_CORNER_E_TO_S);
	EXPECT_FALSE(lost);
	/* An answer the controller did not offer, or about another tile, is none. */
	EXPECT_EQ(YapfSelectTrainTrackdir(&front, T(20, 10), DIAGDIR_SOUTHWEST, TrackdirToTrackdirBits(TRACKDIR_ALONG_X_TO_SW), &lost),
	          INVALID_TRACKDIR);
	EXPECT_EQ(YapfSelectTrainTrackdir(&front, T(21, 10), DIAGDIR_SOUTHWEST, offered, nullptr), INVALID_TRACKDIR);

	front.target_tile = T(12, 10);
	EXPECT_TRUE(YapfTrainShouldReverse(&front));
	last.u.rail.track = 0x40; // in a tunnel: never
	EXPECT_FALSE(YapfTrainShouldReverse(&front));
	last.u.rail.track = TRACK_BIT_X;

	TileIndex depot = 0;
	bool reversed = true;
	EXPECT_FALSE(YapfSearchDepotForTrain(&front, 16, 100000, &depot, &reversed));
	EXPECT_EQ(depot, TILE_NONE);
	EXPECT_FALSE(reversed);
	Depot(9, 10, DIAGDIR_SOUTHWEST);
	_yapf_rail_layout_epoch++;
	EXPECT_TRUE(YapfSearchDepotForTrain(&front, 16, 100, &depot, &reversed));
	EXPECT_EQ(depot, T(9, 10));
	EXPECT_TRUE(reversed);
}

TEST_F(RailSearchTest, TunnelPortalOfTrain)
{
	Tunnel(10, 10, DIAGDIR_SOUTHWEST, 8);
	Vehicle v{};
	v.type = VEH_Train;
	v.tile = T(13, 10);
	v.facing = DIR_SW;
	v.z_level = (uint8)GetTileBaseZ(T(10, 10));
	EXPECT_EQ(TunnelPortalOfTrain(&v, false), T(18, 10));
	EXPECT_EQ(TunnelPortalOfTrain(&v, true), T(10, 10));
	v.z_level += 8; // no portal at its height: the part's own tile
	EXPECT_EQ(TunnelPortalOfTrain(&v, false), T(13, 10));
}

TEST(RailSegmentStore, AFullStoreHandsOutNothingAndEmptiesAtItsNextUse)
{
	const int tag = 7; // a store no variant uses
	CRailSegmentStore &store = SharedSegmentStore(tag);
	bool existed = true;
	for (uint32 key = 0; key < (uint32)CRailSegmentStorage::CAPACITY; key++) {
		ASSERT_NE(store.FetchSegment(key, existed), nullptr);
		ASSERT_FALSE(existed);
	}
	CYapfRailSegment *first = store.FetchSegment(0, existed);
	EXPECT_TRUE(existed);
	EXPECT_EQ(first->m_seg_cost, -1);
	/* Full: no new segment, and the ones handed out stay valid for the running search. */
	EXPECT_EQ(store.FetchSegment(0xFFFFFF, existed), nullptr);
	EXPECT_EQ(store.FetchSegment(5, existed)->GetKey().m_value, 5u);
	EXPECT_EQ(store.Count(), CRailSegmentStorage::CAPACITY);
	CRailSegmentStore &again = SharedSegmentStore(tag);
	EXPECT_EQ(again.Count(), 0);
	EXPECT_NE(again.FetchSegment(0xFFFFFF, existed), nullptr);
	EXPECT_FALSE(existed);
}

TEST_F(RailSearchTest, TrainInATunnelSearchesDepotsFromBothPortals)
{
	Depot(5, 10, DIAGDIR_SOUTHWEST);
	Line(6, 10, AXIS_ALONG_X, 4);
	Tunnel(10, 10, DIAGDIR_SOUTHWEST, 8);
	Line(19, 10, AXIS_ALONG_X, 10);
	Depot(29, 10, DIAGDIR_NORTHEAST);
	Vehicle front{}, last{};
	front.type = last.type = VEH_Train;
	front.next = &last;
	front.u.rail.railtype = RAILTYPE_BASIC;
	front.u.rail.cached_total_length = 32;
	for (Vehicle *v : {&front, &last}) {
		v->facing = DIR_SW;
		v->u.rail.track = TRACK_IN_WORMHOLE;
		v->z_level = (uint8)GetTileBaseZ(T(10, 10));
	}
	front.tile = T(15, 10);
	last.tile = T(14, 10);
	TileIndex depot = 0;
	bool reversed = true;
	/* From the far portal: 10 tiles and the depot; from the near one behind: 4 tiles and the depot, plus the turn. */
	ASSERT_TRUE(YapfSearchDepotForTrain(&front, 0, 100000, &depot, &reversed));
	EXPECT_EQ(depot, T(29, 10));
	EXPECT_FALSE(reversed);
	ASSERT_TRUE(YapfSearchDepotForTrain(&front, 0, 100, &depot, &reversed));
	EXPECT_EQ(depot, T(5, 10));
	EXPECT_TRUE(reversed);
}
