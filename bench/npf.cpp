/**
 * @file npf.cpp Benchmark: the A* pathfinder against the class-template pathfinder in the same run, both at their
 * defaults, over the rail network's long routes, trips across the road grid and voyages between the sea's buoys.
 * Every query of either must reach its goal, else the program aborts. The "ratio" counter is the A* pathfinder's time
 * over the class-template one's (rail: its segment stores emptied before each query); it is meant to stay within 10.
 * For rail, "warm_lead" is how many times faster the class-template pathfinder is with its stores kept (promised: at
 * least 5).
 */
#include "core/random.h"
#include "core/settings.h"
#include "pathfind/npf/npf.h"
#include "pathfind/yapf/yapf.h"
#include "rail_network.h"
#include "road_grid.h"
#include "sea.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

void SetNpfDefaults()
{
	PatchSettings &p = _patch_settings;
	p.npf_max_search_nodes = 10000;
	p.npf_rail_firstred_penalty = 1000;
	p.npf_rail_firstred_exit_penalty = 10000;
	p.npf_rail_lastred_penalty = 1000;
	p.npf_rail_station_penalty = 100;
	p.npf_rail_slope_penalty = 100;
	p.npf_rail_curve_penalty = 1;
	p.npf_rail_depot_reverse_penalty = 5000;
	p.npf_buoy_penalty = 200;
	p.npf_water_curve_penalty = 25;
	p.npf_road_curve_penalty = 1;
	p.npf_crossing_penalty = 300;
	p.forbid_90_deg = false;
	InitNPFSearch(); // takes the node limit
}

/** Seconds for one pass over all queries. */
double TimePass(const std::function<void()> &pass)
{
	auto start = std::chrono::steady_clock::now();
	pass();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RequireReached(const NPFResult &r, const char *what)
{
	if (r.best_estimate != 0) {
		std::fprintf(stderr, "the A* pathfinder found no way on a %s query\n", what);
		std::abort();
	}
}

void Report(benchmark::State &state, double npf, double yapf, uint queries)
{
	state.counters["ratio"] = yapf > 0 ? npf / yapf : 0;
	state.counters["npf_us_per_query"] = npf / state.iterations() / queries * 1e6;
	state.counters["yapf_us_per_query"] = yapf / state.iterations() / queries * 1e6;
}

/* ---- Rail ---- */

void BM_NpfAgainstYapfRail(benchmark::State &state)
{
	BuildBenchRailNetwork();
	SetBenchYapfDefaults();
	SetNpfDefaults();
	std::vector<BenchRailRoute> routes = BenchRailRoutes();
	YapfRailStats stats;
	auto npf_pass = [&] {
		for (const BenchRailRoute &r : routes) {
			NPFTarget target{r.dest, 0xFFFF};
			NPFResult res = NPFRouteToTargetOneStart(r.tile, r.td, &target, TRANSPORT_RAIL, 0, 1 << RAILTYPE_BASIC);
			RequireReached(res, "rail");
			benchmark::DoNotOptimize(res.best_cost);
		}
	};
	auto yapf_pass = [&](bool cold) {
		for (const BenchRailRoute &r : routes) {
			if (cold) _yapf_rail_layout_epoch++;
			benchmark::DoNotOptimize(RunBenchYapfRailRoute(r, &stats));
		}
	};
	yapf_pass(false); // fill the stores for the warm passes
	double npf = 0, cold = 0, warm = 0;
	for (auto _ : state) {
		double t = TimePass(npf_pass);
		npf += t;
		cold += TimePass([&] { yapf_pass(true); });
		yapf_pass(false);
		warm += TimePass([&] { yapf_pass(false); });
		state.SetIterationTime(t);
	}
	Report(state, npf, cold, (uint)routes.size());
	state.counters["warm_lead"] = warm > 0 ? npf / warm : 0;
}
BENCHMARK(BM_NpfAgainstYapfRail)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

/* ---- Road ---- */

struct RoadQuery {
	TileIndex from;
	Trackdir td;
	TileIndex to;
};

void BM_NpfAgainstYapfRoad(benchmark::State &state)
{
	bench_road::MakeRoadGrid();
	_patch_settings.yapf.road_use_yapf = true;
	_patch_settings.yapf.max_search_nodes = 10000;
	_patch_settings.yapf.road_curve_penalty = 100;
	_patch_settings.yapf.road_slope_penalty = 200;
	_patch_settings.yapf.road_crossing_penalty = 300;
	SetNpfDefaults();
	/* Trips between the stop places of the bus benchmark: the tiles just before a junction on the columns. */
	SeedGameRandom(12345);
	std::vector<RoadQuery> queries;
	while (queries.size() < 64) {
		TileIndex a = TileXY(2 + 4 * GameRandomBelow(15), 3 + 4 * GameRandomBelow(14));
		TileIndex b = TileXY(2 + 4 * GameRandomBelow(15), 3 + 4 * GameRandomBelow(14));
		if (TileDistanceManhattan(a, b) < 20) continue;
		queries.push_back(RoadQuery{a, (Trackdir)(queries.size() & 1 ? TRACKDIR_ALONG_Y_TO_SE : TRACKDIR_ALONG_Y_TO_NW), b});
	}
	static Vehicle bus{};
	bus.type = VEH_Road;
	bus.owner = 0;
	auto npf_pass = [&] {
		for (const RoadQuery &q : queries) {
			NPFTarget target{q.to, 0xFFFF};
			NPFResult res = NPFRouteToTargetOneStart(q.from, q.td, &target, TRANSPORT_ROAD, 0, 0xFF);
			RequireReached(res, "road");
			benchmark::DoNotOptimize(res.best_cost);
		}
	};
	auto yapf_pass = [&] {
		for (const RoadQuery &q : queries) {
			bus.tile = q.from;
			bus.u.road.drive_state = q.td;
			int tiles = YapfMeasureRoadRouteToTile(&bus, q.to);
			if (tiles < 0) {
				std::fprintf(stderr, "the class-template pathfinder found no way on a road query\n");
				std::abort();
			}
			benchmark::DoNotOptimize(tiles);
		}
	};
	double npf = 0, yapf = 0;
	for (auto _ : state) {
		double t = TimePass(npf_pass);
		npf += t;
		yapf += TimePass(yapf_pass);
		state.SetIterationTime(t);
	}
	Report(state, npf, yapf, (uint)queries.size());
}
BENCHMARK(BM_NpfAgainstYapfRoad)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

/* ---- Water ---- */

struct ShipQuery {
	TileIndex from; ///< the tile the ship is on, heading south-west along X
	TileIndex to;   ///< a buoy
};

void BM_NpfAgainstYapfShip(benchmark::State &state)
{
	std::vector<uint16> buoys;
	if (!bench_sea::MakeSea(&buoys)) {
		state.SkipWithError("buoys cannot be built (is the game laid out with its language pack?)");
		return;
	}
	_patch_settings.yapf.ship_use_yapf = true;
	_patch_settings.yapf.disable_node_optimization = false;
	_patch_settings.yapf.max_search_nodes = 10000;
	SetNpfDefaults();
	std::vector<ShipQuery> queries;
	while (queries.size() < 40) {
		TileIndex at = GetStation(buoys[GameRandomBelow(bench_sea::BUOYS)])->harbour_tile;
		TileIndex to = GetStation(buoys[GameRandomBelow(bench_sea::BUOYS)])->harbour_tile;
		TileIndex from = TileXY(TileX(at) + 2, TileY(at) + 1);
		if (TileDistanceManhattan(from, to) < 40 || !IsTileType(from, MP_WATERWAY) || TileX(from) + 1 >= bench_sea::MAP - 2) continue;
		queries.push_back(ShipQuery{from, to});
	}
	static Vehicle ship{};
	ship.type = VEH_Ship;
	ship.owner = 0;
	ship.u.ship.ship_track = TRACK_BIT_X;
	ship.facing = DIR_SW;
	auto npf_pass = [&] {
		for (const ShipQuery &q : queries) {
			NPFTarget target{q.to, 0xFFFF};
			NPFResult res = NPFRouteToTargetOneStart(q.from, TRACKDIR_ALONG_X_TO_SW, &target, TRANSPORT_WATER, 0, 0xFF);
			RequireReached(res, "water");
			benchmark::DoNotOptimize(res.best_cost);
		}
	};
	auto yapf_pass = [&] {
		for (const ShipQuery &q : queries) {
			ship.tile = q.from;
			ship.target_tile = q.to;
			TileIndex next = TileXY(TileX(q.from) + 1, TileY(q.from));
			uint8 td = YapfSelectShipTrackdir(&ship, next, DIAGDIR_SOUTHWEST, TRACK_BIT_ALL);
			if (td == INVALID_TRACKDIR) {
				std::fprintf(stderr, "the class-template pathfinder found no way on a water query\n");
				std::abort();
			}
			benchmark::DoNotOptimize(td);
		}
	};
	double npf = 0, yapf = 0;
	for (auto _ : state) {
		double t = TimePass(npf_pass);
		npf += t;
		yapf += TimePass(yapf_pass);
		state.SetIterationTime(t);
	}
	Report(state, npf, yapf, (uint)queries.size());
}
BENCHMARK(BM_NpfAgainstYapfShip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
