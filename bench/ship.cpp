/**
 * @file ship.cpp Benchmark: 100 ships on a 128 x 128 sea, each sailing between a seeded pair of buoys. The baseline in
 * the same run is the old way choice (the default); the ship pathfinder's variant 2 (node optimisation, 90 degree
 * turns allowed) is meant to stay within 3 x the baseline ("ratio"); variants 1 (no node optimisation) and 3 (90
 * degree turns forbidden), which clear the whole chain-head table on every call, are reported beside it.
 */
#include "vehicle/ship.h"
#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "strings/strings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/water.h"
#include "sea.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using bench_sea::BUOYS;
using bench_sea::MakeSea;
using bench_sea::MAP;

constexpr uint SHIPS = 100;
constexpr uint WARM_UP_TICKS = 200;
constexpr uint MEASURED_TICKS = 1000;

enum class Way { OLD, VARIANT_1, VARIANT_2, VARIANT_3 };

void ChooseWay(Way way)
{
	_patch_settings.new_pathfinding_all = false;
	_patch_settings.yapf.ship_use_yapf = way != Way::OLD;
	_patch_settings.yapf.disable_node_optimization = way == Way::VARIANT_1;
	_patch_settings.forbid_90_deg = way == Way::VARIANT_3;
	_patch_settings.yapf.max_search_nodes = 10000;
}

Order *StationOrder(uint16 station)
{
	Order *o = ClaimOrder();
	o->type = OT_TO_STATION;
	o->destination = station;
	o->refit_cargo = CARGO_NO_REFIT;
	return o;
}

/** Ships near the first buoy of their pair, each with the two-order list of its pair. */
void PlaceShips(const std::vector<uint16> &buoys)
{
	for (uint placed = 0; placed < SHIPS;) {
		uint16 a = buoys[GameRandomBelow(BUOYS)], b = buoys[GameRandomBelow(BUOYS)];
		TileIndex at = GetStation(a)->harbour_tile, to = GetStation(b)->harbour_tile;
		if (TileDistanceManhattan(at, to) < 40) continue;
		TileIndex t = TileXY(TileX(at), TileY(at) + (TileY(at) < MAP / 2 ? 2 : -2));
		Vehicle *v = ClaimVehicleSlot();
		if (v == nullptr) return;
		v->type = VEH_Ship;
		v->owner = 0;
		v->engine = SHIP_ENGINES_INDEX;
		v->tile = t;
		v->x_pos = (int32)TileX(t) * 16 + 8;
		v->y_pos = (int32)TileY(t) * 16 + 8;
		v->u.ship.ship_track = 0x02; // along y
		v->facing = 3;
		v->top_speed = ShipVehInfo(SHIP_ENGINES_INDEX)->max_speed;
		v->speed = v->top_speed;
		v->service_period = 10000;
		v->last_service_date = _today;
		v->box_left = INVALID_COORD;
		v->orders = StationOrder(b);
		v->orders->next = StationOrder(a);
		v->order_count = 2;
		placed++;
	}
}

/** Mean seconds per game tick of the ships, after the warm-up; negative when the world cannot be built. */
double TimeTicks(Way way)
{
	ChooseWay(way);
	std::vector<uint16> buoys;
	if (!MakeSea(&buoys)) return -1;
	PlaceShips(buoys);
	for (uint i = 0; i < WARM_UP_TICKS; i++)
		RunVehicleTicks();
	auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < MEASURED_TICKS; i++)
		RunVehicleTicks();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / MEASURED_TICKS;
}

void MeasureAgainstOldWay(benchmark::State &state, Way way)
{
	double baseline = 0, measured = 0;
	for (auto _ : state) {
		double b = TimeTicks(Way::OLD);
		double m = TimeTicks(way);
		if (b < 0 || m < 0) {
			state.SkipWithError("buoys cannot be built (is the game laid out with its language pack?)");
			return;
		}
		baseline += b;
		measured += m;
		state.SetIterationTime(m);
	}
	state.counters["ratio"] = baseline > 0 ? measured / baseline : 0;
	state.counters["baseline_us"] = baseline / (double)state.iterations() * 1e6;
}

void BM_ShipPathfinderVariant2AgainstOldWay(benchmark::State &state)
{
	MeasureAgainstOldWay(state, Way::VARIANT_2);
}
void BM_ShipPathfinderVariant1AgainstOldWay(benchmark::State &state)
{
	MeasureAgainstOldWay(state, Way::VARIANT_1);
}
void BM_ShipPathfinderVariant3AgainstOldWay(benchmark::State &state)
{
	MeasureAgainstOldWay(state, Way::VARIANT_3);
}
BENCHMARK(BM_ShipPathfinderVariant2AgainstOldWay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(BM_ShipPathfinderVariant1AgainstOldWay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(BM_ShipPathfinderVariant3AgainstOldWay)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

} // namespace
