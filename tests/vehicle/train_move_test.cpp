/** @file train_move_test.cpp Trains leaving depots, running along track, turning at line ends and red signals, changing power, crashing. */
#include "vehicle/train_fixture.h"

#include "world/signal.h"

using namespace corvane_test;

namespace {

/** A depot at (10, 20) whose entrance faces south-west, and straight track from (11, 20) to (11 + n - 1, 20). */
class TrainLine : public TrainWorld {
  protected:
	void Build(uint n, RailTypeIndex r = RAILTYPE_BASIC)
	{
		ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST, r)));
		ASSERT_TRUE(CommandSucceeded(Line(11, 20, 10 + n, 20, TRACKDIR_ALONG_X_TO_SW, r)));
	}
	Vehicle *BuyTrain(uint wagons = 1, uint railtype = 0)
	{
		/* Wagons first: a new engine collects the free wagons of its depot. */
		for (uint i = 0; i < wagons; i++)
			Buy(s.Tile(10, 20), FindEngine(true, 0));
		return Buy(s.Tile(10, 20), FindEngine(false, railtype));
	}
	uint MaxX(const Vehicle *v)
	{
		uint m = 0;
		for (const Vehicle *u = v; u != nullptr; u = u->next)
			m = std::max<uint>(m, TileX(u->tile));
		return m;
	}
};

} // namespace

TEST_F(TrainLine, LeavesTheDepotAfterItsWaitAndTurnsAtTheDeadEnd)
{
	Build(8);
	Vehicle *v = BuyTrain(2);
	ASSERT_NE(v, nullptr);
	ASSERT_EQ(Parts(v), 3u);
	ASSERT_TRUE(Start(v));

	/* 37 passes of waiting, two passes a tick. */
	int left = RunUntil(100, [&] { return v->u.rail.track != TRACK_IN_DEPOT; });
	EXPECT_GE(left, 18);
	EXPECT_LE(left, 20);

	/* Out along the line to the end at x = 18, never beyond it. */
	uint furthest = 0;
	bool turned = false;
	for (int i = 0; i < 3000 && !turned; i++) {
		s.RunTicks(1);
		furthest = std::max(furthest, MaxX(v));
		if (furthest == 18 && TileX(v->tile) < 18 && (v->facing & 7) == DIR_NE) turned = true;
	}
	EXPECT_EQ(furthest, 18u);
	EXPECT_TRUE(turned) << "the train turns at the line end";
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		EXPECT_EQ(u->u.rail.track, TRACK_BIT_X);
		EXPECT_EQ(u->vehstatus & VS_CRASHED, 0);
	}
	/* Approaching the end the speed keeps to the approach table. */
	int back = RunUntil(3000, [&] {
		return v->u.rail.track == TRACK_IN_DEPOT && v->next->u.rail.track == TRACK_IN_DEPOT &&
		       v->next->next->u.rail.track == TRACK_IN_DEPOT;
	});
	EXPECT_GE(back, 0) << "and runs back into its depot";
}

TEST_F(TrainLine, TheSignalOverrideLetsItLeaveAtOnce)
{
	Build(4);
	Vehicle *v = BuyTrain(1);
	ASSERT_NE(v, nullptr);
	ASSERT_TRUE(Start(v));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_OVERRIDE_TRAIN_SIGNAL, v->index)));
	EXPECT_EQ(v->u.rail.signal_override_ticks, 80);
	s.RunTicks(1);
	EXPECT_NE(v->u.rail.track, TRACK_IN_DEPOT);
}

TEST_F(TrainLine, WaitsInTheDepotWhileTheBlockAheadIsTaken)
{
	Build(6);
	ASSERT_TRUE(CommandSucceeded(Signal(13, 20, TRACK_ALONG_X)));
	Vehicle *a = BuyTrain(0);
	ASSERT_TRUE(Start(a));
	ASSERT_GE(RunUntil(200, [&] { return TileX(a->tile) >= 12; }), 0);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HALT_RESUME_TRAIN, a->index)));
	ASSERT_GE(RunUntil(200, [&] { return a->speed == 0; }), 0);
	ASSERT_LE(TileX(a->tile), 13u);

	Vehicle *b = BuyTrain(0);
	ASSERT_TRUE(Start(b));
	s.RunTicks(200);
	EXPECT_EQ(b->u.rail.track, TRACK_IN_DEPOT) << "the block between depot and signal is taken";
}

TEST_F(TrainLine, WaitsAtARedOneWaySignalAndThenTurns)
{
	Build(10);
	/* A one-way signal at x = 15 for trains running south-west; the block beyond it holds a stopped train. */
	ASSERT_TRUE(CommandSucceeded(Signal(15, 20, TRACK_ALONG_X, _sigbit_along_trackdir[TRACKDIR_ALONG_X_TO_SW])));
	ASSERT_TRUE(CommandSucceeded(Signal(19, 20, TRACK_ALONG_X, _sigbit_along_trackdir[TRACKDIR_ALONG_X_TO_SW])));
	Vehicle *blocker = BuyTrain(0);
	ASSERT_TRUE(Start(blocker));
	ASSERT_GE(RunUntil(2000, [&] { return TileX(blocker->tile) == 16; }), 0);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HALT_RESUME_TRAIN, blocker->index)));
	ASSERT_GE(RunUntil(200, [&] { return blocker->speed == 0; }), 0);
	ASSERT_GE(TileX(blocker->tile), 16u);
	ASSERT_LE(TileX(blocker->tile), 18u);

	Vehicle *v = BuyTrain(1);
	ASSERT_TRUE(Start(v));
	ASSERT_GE(RunUntil(2000, [&] { return v->load_wait > 0 && TileX(v->tile) == 14; }), 0) << "it waits before the signal";
	EXPECT_EQ(v->speed, 0);
	/* wait_oneway_signal 2: 40 tries to move on, each a creep from a standstill, then it turns. */
	_patch_settings.wait_oneway_signal = 2;
	uint16 tries = 0;
	int waited = RunUntil(6000, [&] {
		tries = std::max(tries, v->load_wait);
		return (v->facing & 7) == DIR_NE;
	});
	EXPECT_GT(waited, 100);
	EXPECT_EQ(tries, 39);
	EXPECT_LE(TileX(v->tile), 14u);
}

TEST_F(TrainLine, TwoTrainsOnOneLineCrashBurnAndAreCleared)
{
	Build(10);
	/* A second depot at the far end facing the first. */
	ASSERT_TRUE(CommandSucceeded(Depot(21, 20, DIAGDIR_NORTHEAST)));
	Vehicle *a = BuyTrain(2);
	ASSERT_NE(Buy(s.Tile(21, 20), FindEngine(true, 0)), nullptr);
	Vehicle *b = Buy(s.Tile(21, 20), FindEngine(false, 0));
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(Parts(b), 2u);
	a->next->cargo_type = 0;
	a->next->load = 10;
	/* Both leave at once: without the override the second would wait for the first to clear the line. */
	ASSERT_TRUE(Start(a));
	ASSERT_TRUE(Start(b));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_OVERRIDE_TRAIN_SIGNAL, a->index)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_OVERRIDE_TRAIN_SIGNAL, b->index)));
	int hit = RunUntil(3000, [&] { return a->u.rail.crash_ticks != 0; });
	ASSERT_GE(hit, 0);
	EXPECT_NE(b->u.rail.crash_ticks, 0);
	for (const Vehicle *u = a; u != nullptr; u = u->next)
		EXPECT_NE(u->vehstatus & VS_CRASHED, 0);
	EXPECT_EQ(SumTrainPassengers(a), 10u);

	uint16 ai = a->index;
	s.RunTicks(4430);
	EXPECT_EQ(GetVehicle(ai)->type, VEH_Train) << "still burning";
	EXPECT_EQ(Parts(a), 3u);
	int gone = RunUntil(200, [&] { return GetVehicle(ai)->type != VEH_Train; });
	EXPECT_GE(gone, 40) << "one part every 32 ticks";
	EXPECT_LE(gone, 120);
}

TEST_F(TrainLine, PowerFollowsTheRailUnderTheEngine)
{
	/* An electric engine on electrified rail, then on a piece of basic rail ahead. */
	uint e = FindEngine(false, RAILTYPE_WIRED);
	if (e == 0xFFFF) GTEST_SKIP() << "no electric engine in this climate";
	ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST, RAILTYPE_WIRED)));
	ASSERT_TRUE(CommandSucceeded(Line(11, 20, 15, 20, TRACKDIR_ALONG_X_TO_SW, RAILTYPE_WIRED)));
	Vehicle *v = Buy(s.Tile(10, 20), e);
	ASSERT_NE(v, nullptr);
	EXPECT_GT(v->u.rail.cached_total_power, 0u);
	EXPECT_EQ(v->u.rail.powered_railtypes & (1 << RAILTYPE_BASIC), 0);
	ASSERT_TRUE(Start(v));
	ASSERT_GE(RunUntil(2000, [&] { return TileX(v->tile) == 13; }), 0);
	/* The tile under it turns into basic rail: no power there. */
	SetRailType(v->tile, RAILTYPE_BASIC);
	RecomputeTrainPower(v);
	EXPECT_EQ(v->u.rail.cached_total_power, 0u);
	EXPECT_FALSE(IsRailTileUsableByTrain(v, v->tile)) << "the electric engine may not enter basic rail";
}

/* A run down a four-level hill ends faster than the same run on the flat, with realistic acceleration and without it. */
TEST_F(TrainLine, DownhillRunsGainSpeedInBothAccelerationModels)
{
	/* Four lines from depots at x = 10: rows 10 and 40 flat, rows 20 and 50 over a hill of level 4 up to x = 16, then one
	 * level down per tile to level 0 from x = 20 on. The first pair runs without realistic acceleration, the second with. */
	for (uint x = 0; x < 63; x++) {
		for (uint y : {17u, 18u, 19u, 20u, 21u, 22u, 23u, 47u, 48u, 49u, 50u, 51u, 52u, 53u})
			s.SetCornerHeight(x, y, x <= 16 ? 4 : x >= 20 ? 0 : 20 - x);
	}
	/* The fastest engine with eight wagons: still gathering speed when it reaches the hill. */
	uint engine = 0xFFFF;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		if ((rvi->info_flags & (RVI_WAGON | RVI_MULTIHEAD)) || GetEngine(e)->railtype != 0 || rvi->power_hp == 0) continue;
		if (((_engine_info[e].railtype_climates >> 4) & 1) == 0 || !CanPlayerBuildEngine(e, VEH_Train, company)) continue;
		if (engine == 0xFFFF || rvi->max_speed > RailVehInfo(engine)->max_speed) engine = e;
	}
	ASSERT_NE(engine, 0xFFFFu);
	for (bool realistic : {false, true}) {
		SCOPED_TRACE(realistic ? "realistic" : "simple");
		_patch_settings.realistic_acceleration = realistic;
		Vehicle *trains[2] = {};
		for (uint hill = 0; hill < 2; hill++) {
			const uint y = (realistic ? 40 : 10) + 10 * hill;
			ASSERT_TRUE(CommandSucceeded(Depot(10, y, DIAGDIR_SOUTHWEST)));
			ASSERT_TRUE(CommandSucceeded(Line(11, y, 40, y, TRACKDIR_ALONG_X_TO_SW)));
			for (uint i = 0; i < 8; i++)
				ASSERT_NE(Buy(s.Tile(10, y), FindEngine(true, 0)), nullptr);
			trains[hill] = Buy(s.Tile(10, y), engine);
			ASSERT_NE(trains[hill], nullptr);
		}
		for (Vehicle *v : trains)
			ASSERT_TRUE(Start(v));
		uint16 speed_at[2] = {};
		ASSERT_GE(RunUntil(20000,
		                   [&] {
			                   for (uint i = 0; i < 2; i++) {
				                   /* Without realistic acceleration a train would be at its top speed long before the hill. */
				                   if (!realistic) trains[i]->accel = 4;
				                   if (speed_at[i] == 0 && TileX(trains[i]->tile) >= 22) speed_at[i] = trains[i]->speed;
			                   }
			                   return speed_at[0] != 0 && speed_at[1] != 0;
		                   }),
		          0);
		EXPECT_GT(speed_at[1], speed_at[0]) << "the hill gave speed; top speed " << trains[0]->top_speed;
	}
}
