/**
 * @file npf_train_route_test.cpp What the train controller is told by the A* pathfinder and by the old route finder:
 * the track at a junction (and whether the train is lost), whether to turn, and the nearest depot with its distance.
 */
#include "pathfind/npf/npf.h"
#include "pathfind/train_route.h"
#include "rail_fixture.h"
#include "vehicle/order.h"

using namespace corvane_test;

namespace corvane_test {
void SetNpfDefaults();
}

namespace {

class TrainRouteTest : public RailFixture {
  protected:
	void SetUp() override
	{
		RailFixture::SetUp();
		SetNpfDefaults();
		InitNPFSearch();
		_patch_settings.pf_maxlength = 4096; // the old finder's reach, at its default
		/* A lone engine on X track heading SW (its own last part). */
		train.subtype = 0;
		train.u.rail.railtype = RAILTYPE_BASIC;
		train.u.rail.powered_railtypes = 1 << RAILTYPE_BASIC;
		train.u.rail.track = TRACK_BIT_X;
		train.facing = DIR_SW;
		train.next = nullptr;
		train.current_order.type = OT_TO_DEPOT; // heading for its target tile
	}
	void Place(uint x, uint y, Direction8 facing)
	{
		train.tile = T(x, y);
		train.facing = facing;
	}
};

TEST_F(TrainRouteTest, TrackChoiceAndLostTrains)
{
	/* At (15,10) straight on to (25,10), or down the E corner to (15,20). */
	Line(10, 10, AXIS_ALONG_X, 5);
	Rail(15, 10, TRACK_BIT_X | TRACK_BIT_E);
	Line(16, 10, AXIS_ALONG_X, 10);
	Line(15, 11, AXIS_ALONG_Y, 10);
	Place(14, 10, DIR_SW);
	struct Row {
		const char *name;
		TileIndex target;
		uint8 trackdir;
		bool lost;
	} rows[] = {
	    {"straight on", T(25, 10), TRACKDIR_ALONG_X_TO_SW, false},
	    {"round the corner", T(15, 20), TRACKDIR_CORNER_E_TO_S, false},
	    {"nowhere near the track: lost, heading for the nearest", T(15, 40), TRACKDIR_CORNER_E_TO_S, true},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		train.target_tile = r.target;
		TrainRouteChoice npf = NpfChooseTrainTrackdir(&train);
		EXPECT_EQ(npf.trackdir, r.trackdir);
		EXPECT_EQ(npf.lost, r.lost);
		TrainRouteChoice ntp = NtpChooseTrainTrackdir(&train, DIAGDIR_SOUTHWEST);
		EXPECT_EQ(ntp.trackdir, r.trackdir);
		EXPECT_EQ(ntp.lost, r.lost);
	}
}

TEST_F(TrainRouteTest, TurningForATargetBehind)
{
	Line(5, 10, AXIS_ALONG_X, 30);
	Place(20, 10, DIR_SW);
	struct Row {
		TileIndex target;
		bool turn;
	} rows[] = {{T(30, 10), false}, {T(8, 10), true}};
	for (const Row &r : rows) {
		SCOPED_TRACE(TileX(r.target));
		train.target_tile = r.target;
		EXPECT_EQ(NpfTrainShouldReverse(&train), r.turn);
		EXPECT_EQ(NtpTrainShouldReverse(&train), r.turn);
	}
}

TEST_F(TrainRouteTest, DepotsAheadAndBehindWithTheirDistances)
{
	Depot(5, 10, DIAGDIR_SOUTHWEST);
	Line(6, 10, AXIS_ALONG_X, 29);
	Depot(35, 10, DIAGDIR_NORTHEAST);
	Place(20, 10, DIR_SW);
	/* Ahead: 15 tiles of 100; the old finder's length is in thirds of a tile, its distance in tiles. */
	TrainDepotRoute npf = NpfFindTrainDepot(&train);
	EXPECT_EQ(npf.tile, T(35, 10));
	EXPECT_EQ(npf.distance, 15);
	EXPECT_FALSE(npf.reverse);
	TrainDepotRoute ntp = NtpFindTrainDepot(&train);
	EXPECT_EQ(ntp.tile, T(35, 10));
	EXPECT_EQ(ntp.distance, 15);
	EXPECT_FALSE(ntp.reverse);
	/* Only behind: turn round for it; the A* distance includes the price of turning. */
	Rail(35, 10, TRACK_BIT_X);
	npf = NpfFindTrainDepot(&train);
	EXPECT_EQ(npf.tile, T(5, 10));
	EXPECT_TRUE(npf.reverse);
	EXPECT_EQ(npf.distance, (100000 + 1500) / 100);
	ntp = NtpFindTrainDepot(&train);
	EXPECT_EQ(ntp.tile, T(5, 10));
	EXPECT_TRUE(ntp.reverse);
	/* None at all. */
	Rail(5, 10, TRACK_BIT_X);
	EXPECT_EQ(NpfFindTrainDepot(&train).distance, -1);
	EXPECT_EQ(NtpFindTrainDepot(&train).distance, -1);
}

TEST_F(TrainRouteTest, TheOldFinderStopsAtAnyPlatformOfItsStation)
{
	Line(10, 10, AXIS_ALONG_X, 5);
	Platform(15, 10, AXIS_ALONG_X, 3, 7);
	Line(18, 10, AXIS_ALONG_X, 5);
	TrainTrackFindData fd;
	train.current_order.type = OT_TO_STATION;
	train.current_order.destination = 7;
	train.target_tile = T(16, 10); // the station's sign tile, not the first platform tile reached
	FillTrainPathTarget(&fd, &train);
	EXPECT_EQ(fd.station_index, 7);
	NtpFindRoute(T(12, 10), fd.dest_coords, 1 << RAILTYPE_BASIC, DIAGDIR_SOUTHWEST, TestTrainTargetReached, &fd);
	EXPECT_EQ(fd.best_bird_dist, 0u);
	/* Another company's depot is not a depot to the old finder's depot search. */
	Depot(22, 10, DIAGDIR_NORTHEAST, 1);
	TrainDepotFindData dd{0, TILE_NONE, 0};
	NtpFindRoute(T(12, 10), 0, 1 << RAILTYPE_BASIC, DIAGDIR_SOUTHWEST, TestTrainDepotReached, &dd);
	EXPECT_EQ(dd.tile, (TileIndex)TILE_NONE);
}

} // namespace
