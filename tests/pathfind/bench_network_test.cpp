/** @file bench_network_test.cpp The benchmark's network and routes: every route has a way, and stores warmed by all routes give the cold
 * answers. */
#include "../../bench/rail_network.h"
#include "pathfind/yapf/yapf_rail.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

using namespace corvane_test;

TEST(BenchRailNetwork, StoresWarmedByOtherRoutesGiveTheColdAnswers)
{
	Scenario s(256, 256);
	// The handler table is global, so the old entry is kept here and put back as the last step.
	// The checks in between are all EXPECT, which carry on after a failure; an ASSERT would return
	// first and leave the entry unrestored.
	const TileTypeHandlers *saved = _tile_type_handlers[MP_RAILWAY];
	BuildBenchRailNetwork();
	SetBenchYapfDefaults();
	Vehicle train{};
	train.type = VEH_Train;
	auto query = [&](const BenchRailRoute &route, YapfRailStats &stats) {
		YapfRailRequest rq;
		rq.v = &train;
		rq.train = YapfTrainInfo{FollowerVehicleInfo{0, 1 << RAILTYPE_BASIC}, 160, 48};
		rq.tile = route.tile;
		rq.td = route.td;
		rq.dest_tile = route.dest;
		bool lost = true;
		Trackdir td = YapfRailChooseTrack(rq, &lost, &stats);
		EXPECT_FALSE(lost);
		return td;
	};
	const std::vector<BenchRailRoute> routes = BenchRailRoutes();
	// Variant 1 turns node optimization off, variant 2 leaves it on, and variant 3 keeps it on and
	// forbids 90 degree turns as well.
	for (int variant = 1; variant <= 3; variant++) {
		_patch_settings.forbid_90_deg = variant == 3;
		_patch_settings.yapf.disable_node_optimization = variant == 1;
		std::vector<YapfRailStats> cold(routes.size());
		std::vector<Trackdir> cold_td(routes.size());
		for (size_t i = 0; i < routes.size(); i++) {
			// A new epoch before each query makes every route start cold. The fill pass below gets
			// a single new epoch, so what it stores is still there for the warm queries.
			_yapf_rail_layout_epoch++;
			cold_td[i] = query(routes[i], cold[i]);
		}
		_yapf_rail_layout_epoch++;
		for (const BenchRailRoute &r : routes) {
			YapfRailStats fill;
			query(r, fill);
		}
		int32 cold_tiles = 0, warm_tiles = 0;
		for (size_t i = 0; i < routes.size(); i++) {
			YapfRailStats warm;
			EXPECT_EQ(query(routes[i], warm), cold_td[i]);
			EXPECT_EQ(warm.goal_cost, cold[i].goal_cost) << variant << " route " << i;
			cold_tiles += cold[i].tiles_walked;
			warm_tiles += warm.tiles_walked;
		}
		/* Past the look-ahead window only first tiles are walked. */
		EXPECT_LT(warm_tiles * 5, cold_tiles) << variant;
	}
	_tile_type_handlers[MP_RAILWAY] = saved;
}
