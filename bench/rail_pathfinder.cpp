/** @file rail_pathfinder.cpp The rail pathfinder's track choice over long routes, with the segment stores emptied before every query and
 * warm. */
#include <benchmark/benchmark.h>

#include "pathfind/yapf/yapf_rail.h"
#include "rail_network.h"
#include "vehicle/vehicle.h"

/** One track choice of the class-template pathfinder for the route; returns the goal cost. */
static YapfRailStats _last_stats;
static int32 RunYapfRoute(const BenchRailRoute &route)
{
	static Vehicle train{};
	train.type = VEH_Train;
	YapfRailRequest rq;
	rq.v = &train;
	rq.train = YapfTrainInfo{FollowerVehicleInfo{0, 1 << RAILTYPE_BASIC}, 160, 48};
	rq.tile = route.tile;
	rq.td = route.td;
	rq.dest_tile = route.dest;
	YapfRailStats stats;
	bool lost = false;
	YapfRailChooseTrack(rq, &lost, &stats);
	if (stats.goal_cost < 0) abort(); // every route has a way
	_last_stats = stats;
	return stats.goal_cost;
}

static void BM_YapfRailRoutes(benchmark::State &state, bool cache)
{
	BuildBenchRailNetwork();
	SetBenchYapfDefaults();
	std::vector<BenchRailRoute> routes = BenchRailRoutes();
	_yapf_rail_layout_epoch++;
	for (const BenchRailRoute &r : routes)
		RunYapfRoute(r); // warm the stores
	for (auto _ : state) {
		for (const BenchRailRoute &r : routes) {
			if (!cache) _yapf_rail_layout_epoch++;
			benchmark::DoNotOptimize(RunYapfRoute(r));
		}
	}
	state.SetItemsProcessed(state.iterations() * (int64_t)routes.size());
	state.counters["nodes"] = _last_stats.nodes_closed;
	state.counters["tiles"] = _last_stats.tiles_walked;
}
BENCHMARK_CAPTURE(BM_YapfRailRoutes, cache_off, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_YapfRailRoutes, cache_on, true)->Unit(benchmark::kMicrosecond);
