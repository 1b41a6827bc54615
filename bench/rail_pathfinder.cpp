/** @file rail_pathfinder.cpp The rail pathfinder's track choice over long routes, with the segment stores emptied before every query and
 * warm. */
#include <benchmark/benchmark.h>

#include "rail_network.h"

static YapfRailStats _last_stats;
static int32 RunYapfRoute(const BenchRailRoute &route)
{
	return RunBenchYapfRailRoute(route, &_last_stats);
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
