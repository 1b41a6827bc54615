/**
 * @file roadveh.cpp Benchmark: 500 buses on a 64 x 64 grid of roads with a junction every fourth tile, each driving between a
 * seeded pair of its 64 stop places by the road pathfinder; the baseline in the same run is the same world with no
 * destinations, where the buses choose at random at every junction. The "ratio" counter is the mean game tick of the
 * buses with destinations over the baseline's; it is meant to stay at most 3.
 */
#include "vehicle/roadveh.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "core/settings.h"
#include "vehicle/roadveh_table.h"
#include "vehicle/vehicle.h"
#include "world/road.h"
#include "road_grid.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using bench_road::GRID_LAST;
using bench_road::MakeRoadGrid;
using bench_road::OnGrid;

constexpr uint BUSES = 500;
constexpr uint STOPS = 64;
constexpr uint WARM_UP_TICKS = 200;
constexpr uint MEASURED_TICKS = 600;

struct Trip {
	TileIndex a, b;
};

/** Buses spread over the straight pieces, each with a pair of stop places when given. */
std::vector<Trip> PlaceBuses(bool with_destinations)
{
	SeedGameRandom(12345);
	/* Until road stops exist, a stop place is the tile before a junction, where a road segment ends as at a stop. */
	std::vector<TileIndex> stops;
	while (stops.size() < STOPS) {
		uint x = 2 + 4 * GameRandomBelow(15), y = 3 + 4 * GameRandomBelow(14);
		stops.push_back(TileXY(x, y));
	}
	std::vector<Trip> trips;
	uint placed = 0;
	while (placed < BUSES) {
		uint x = 2 + 4 * GameRandomBelow(15), y = 3 + GameRandomBelow(GRID_LAST - 3);
		if (OnGrid(y)) continue;
		TileIndex t = TileXY(x, y);
		Vehicle *v = ClaimVehicleSlot();
		if (v == nullptr) break;
		v->type = VEH_Road;
		v->owner = 0;
		v->tile = t;
		uint8 state = (placed & 1) ? TRACKDIR_ALONG_Y_TO_SE : TRACKDIR_ALONG_Y_TO_NW;
		const RoadDrivePoint *p = GetRoadDrivePath(state, 0);
		uint step = placed % 12;
		v->x_pos = (int32)x * 16 + p[step].x;
		v->y_pos = (int32)y * 16 + p[step].y;
		v->u.road.drive_state = state;
		v->u.road.path_step = (uint8)step;
		v->facing = state == TRACKDIR_ALONG_Y_TO_SE ? 3 : 7;
		v->top_speed = 112;
		v->speed = 50;
		v->service_period = 1000;
		v->last_service_date = _today;
		/* A destination outside the order list: the controller keeps it. */
		v->current_order.type = OT_TO_DEPOT;
		v->current_order.flags = 0;
		Trip trip{stops[GameRandomBelow(STOPS)], stops[GameRandomBelow(STOPS)]};
		v->target_tile = with_destinations ? trip.a : 0;
		trips.push_back(trip);
		placed++;
	}
	return trips;
}

/** Mean seconds per tick of the buses, after the warm-up. */
double TimeTicks(bool with_destinations)
{
	MakeRoadGrid();
	std::vector<Trip> trips = PlaceBuses(with_destinations);
	auto tick = [&] {
		RunVehicleTicks();
		if (!with_destinations) return;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type != VEH_Road || v->index < FIRST_ORDINARY_VEHICLE) continue;
			Trip &t = trips[v->index - FIRST_ORDINARY_VEHICLE];
			if (v->tile == v->target_tile) v->target_tile = v->target_tile == t.a ? t.b : t.a;
		}
	};
	for (uint i = 0; i < WARM_UP_TICKS; i++)
		tick();
	auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < MEASURED_TICKS; i++)
		tick();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / MEASURED_TICKS;
}

void BM_BusesWithDestinationsAgainstRandomDriving(benchmark::State &state)
{
	_patch_settings.yapf.road_use_yapf = true;
	_patch_settings.yapf.max_search_nodes = 10000;
	_patch_settings.yapf.road_curve_penalty = 100;
	_patch_settings.yapf.road_slope_penalty = 200;
	_patch_settings.yapf.road_crossing_penalty = 300;
	_patch_settings.roadveh_queue = true;
	double baseline = 0, routed = 0;
	for (auto _ : state) {
		double b = TimeTicks(false);
		double r = TimeTicks(true);
		baseline += b;
		routed += r;
		state.SetIterationTime(r);
	}
	state.counters["ratio"] = baseline > 0 ? routed / baseline : 0;
	state.counters["baseline_us"] = baseline / (double)state.iterations() * 1e6;
}
BENCHMARK(BM_BusesWithDestinationsAgainstRandomDriving)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace
