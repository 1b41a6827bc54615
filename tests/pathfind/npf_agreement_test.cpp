/**
 * @file npf_agreement_test.cpp The A* pathfinder and the class-template pathfinder side by side: both reach every
 * route of the benchmark network, and where one way is clearly cheaper for both they take the same first step and
 * the same depot.
 */
#include "../../bench/rail_network.h"
#include "pathfind/npf/npf.h"
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_rail.h"
#include "rail_fixture.h"
#include "world/station.h"
#include "world/water.h"

using namespace corvane_test;

namespace corvane_test {
void SetNpfDefaults();
}

namespace {

TEST(NpfAgreement, BothReachEveryRouteOfTheBenchmarkNetwork)
{
	Scenario s(256, 256);
	BuildBenchRailNetwork();
	SetBenchYapfDefaults();
	SetNpfDefaults();
	InitNPFSearch();
	for (const BenchRailRoute &r : BenchRailRoutes()) {
		SCOPED_TRACE(::testing::Message() << "route to " << TileX(r.dest) << "," << TileY(r.dest));
		_yapf_rail_layout_epoch++;
		YapfRailStats stats;
		EXPECT_GE(RunBenchYapfRailRoute(r, &stats), 0);
		NPFTarget target{r.dest, 0xFFFF};
		NPFResult res = NPFRouteToTargetOneStart(r.tile, r.td, &target, TRANSPORT_RAIL, 0, 1 << RAILTYPE_BASIC);
		EXPECT_EQ(res.best_estimate, 0u);
		EXPECT_TRUE(IsValidTrackdir(res.first_trackdir));
	}
}

class NpfAgreementTest : public RailFixture {
  protected:
	void SetUp() override
	{
		RailFixture::SetUp();
		SetNpfDefaults();
		InitNPFSearch();
	}
	/** A station record over a platform area, so both pathfinders can aim at it. */
	void StationRecord(uint16 index, uint x, uint y, uint w, uint h)
	{
		Station *st = GetStation(index);
		ASSERT_NE(st, nullptr);
		st->base_tile = T(x, y);
		st->rail_tile = T(x, y);
		st->rail_area_w = (uint8)w;
		st->rail_area_h = (uint8)h;
	}
};

TEST_F(NpfAgreementTest, TheSameFirstStepToAStationByAShortAndALongBranch)
{
	/* From (14,10) heading SW into the junction at (15,10): straight on along the top of a ring (15..26, 10..16) or
	 * down its west side by the E corner. The station lies on the top (short straight on) or the west side (short by
	 * the corner); the other way round the ring is four times as long. */
	struct Row {
		const char *name;
		bool short_is_straight;
	} rows[] = {{"the short way straight on", true}, {"the short way round the corner", false}};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		for (uint y = 5; y < 40; y++)
			for (uint x = 5; x < 40; x++)
				SetTileType(T(x, y), MP_CLEAR);
		Line(10, 10, AXIS_ALONG_X, 5);
		Rail(15, 10, TRACK_BIT_X | TRACK_BIT_E);
		Line(16, 10, AXIS_ALONG_X, 10);
		Rail(26, 10, TRACK_BIT_E);
		Line(26, 11, AXIS_ALONG_Y, 5);
		Rail(26, 16, TRACK_BIT_N);
		Line(16, 16, AXIS_ALONG_X, 10);
		Rail(15, 16, TRACK_BIT_W);
		Line(15, 11, AXIS_ALONG_Y, 5);
		if (r.short_is_straight) {
			Platform(21, 10, AXIS_ALONG_X, 2, 4);
			StationRecord(4, 21, 10, 2, 1);
		} else {
			Platform(15, 13, AXIS_ALONG_Y, 2, 4);
			StationRecord(4, 15, 13, 1, 2);
		}

		NPFTarget target;
		train.current_order.type = OT_TO_STATION;
		train.current_order.destination = 4;
		train.tile = T(12, 10);
		NPFSetTargetFromOrder(&target, &train);
		NPFResult npf = NPFRouteToTargetOneStart(T(14, 10), TRACKDIR_ALONG_X_TO_SW, &target, TRANSPORT_RAIL, 0, 1 << RAILTYPE_BASIC);
		ASSERT_EQ(npf.best_estimate, 0u);

		YapfRailRequest rq = Request(14, 10, TRACKDIR_ALONG_X_TO_SW);
		rq.dest_station = 4;
		rq.dest_tile = r.short_is_straight ? T(21, 10) : T(15, 13);
		bool lost = true;
		Trackdir yapf = YapfRailChooseTrack(rq, &lost);
		ASSERT_FALSE(lost);
		Trackdir want = r.short_is_straight ? TRACKDIR_ALONG_X_TO_SW : TRACKDIR_CORNER_E_TO_S;
		EXPECT_EQ(npf.first_trackdir, (uint32)want);
		EXPECT_EQ(yapf, want);
		GetStation(4)->base_tile = 0;
	}
}

TEST_F(NpfAgreementTest, TheSameDepotAheadOrBehind)
{
	/* A line with a depot at its west end; one at the east end unless the row says none. Front at (20,10) heading SW
	 * (towards the east end), rear at (18,10). */
	struct Row {
		const char *name;
		bool depot_ahead;
		bool reverse;
	} rows[] = {{"depots both ways: the one ahead", true, false}, {"only behind: turn round", false, true}};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		Depot(5, 10, DIAGDIR_SOUTHWEST);
		Line(6, 10, AXIS_ALONG_X, 29);
		if (r.depot_ahead) Depot(35, 10, DIAGDIR_NORTHEAST);
		else Rail(35, 10, TRACK_BIT_X);

		NPFResult npf = NPFRouteToDepotTwoStarts(T(20, 10), TRACKDIR_ALONG_X_TO_SW, T(18, 10), TRACKDIR_ALONG_X_TO_NE, TRANSPORT_RAIL, 0,
		                                         1 << RAILTYPE_BASIC, 100000);
		ASSERT_EQ(npf.best_estimate, 0u);
		YapfRailRequest rq = Request(20, 10, TRACKDIR_ALONG_X_TO_SW);
		rq.back_tile = T(18, 10);
		rq.back_td = TRACKDIR_ALONG_X_TO_NE;
		TileIndex depot = TILE_NONE;
		bool reversed = false;
		ASSERT_TRUE(YapfRailFindNearestDepot(rq, 0, 100000, &depot, &reversed));
		TileIndex want = r.depot_ahead ? T(35, 10) : T(5, 10);
		EXPECT_EQ(npf.end_node.tile, want);
		EXPECT_EQ(depot, want);
		EXPECT_EQ((npf.end_node.user[NPF_NODE_FLAGS] & NPFF_FROM_REVERSE) != 0, r.reverse);
		EXPECT_EQ(reversed, r.reverse);
	}
}

TEST_F(NpfAgreementTest, TheSameFirstStepRoundAnIslandToADock)
{
	/* Open water (10..40, 10..30) with an island (20..30, 14..26) right ahead of a ship at (18,20) heading SW: on the
	 * tile before the island it must turn, north for a target at (35,12), south for one at (35,28). */
	for (uint y = 10; y <= 30; y++)
		for (uint x = 10; x <= 40; x++)
			MakeWater(T(x, y), OWNER_SEA);
	for (uint y = 14; y <= 26; y++)
		for (uint x = 20; x <= 30; x++)
			SetTileType(T(x, y), MP_CLEAR);
	struct Row {
		TileIndex target;
		bool north;
	} rows[] = {{T(35, 12), true}, {T(35, 28), false}};
	Vehicle ship{};
	ship.type = VEH_Ship;
	ship.owner = 0;
	ship.tile = T(18, 20);
	ship.u.ship.ship_track = TRACK_BIT_X;
	ship.facing = DIR_SW;
	_patch_settings.yapf.ship_use_yapf = true;
	for (const Row &r : rows) {
		SCOPED_TRACE(r.north ? "north of the island" : "south of it");
		NPFTarget target{r.target, 0xFFFF};
		NPFResult npf = NPFRouteToTargetOneStart(T(18, 20), TRACKDIR_ALONG_X_TO_SW, &target, TRANSPORT_WATER, 0, 0xFF);
		ASSERT_EQ(npf.best_estimate, 0u);
		ship.target_tile = r.target;
		uint8 yapf = YapfSelectShipTrackdir(&ship, T(19, 20), DIAGDIR_SOUTHWEST, TRACK_BIT_ALL);
		ASSERT_NE(yapf, INVALID_TRACKDIR);
		/* Both turn the same way on the tile ahead: north by a corner leaving NW, or south by one leaving SE. */
		EXPECT_EQ(npf.first_trackdir, (uint32)yapf);
		EXPECT_EQ(TrackdirToExitdir((Trackdir)npf.first_trackdir), r.north ? DIAGDIR_NORTHWEST : DIAGDIR_SOUTHEAST);
	}
}

} // namespace
