/**
 * @file train_tick.cpp Benchmark: game ticks on a 256 x 256 map of 64 signalled loops with 0, 125, 250 and 500 moving
 * trains, measured in one run. It reports the ratios that must hold: the cost of 500 trains against 125 ("linear",
 * (t500 - t0) / (t125 - t0), meant to stay at or below 6) and a tick with 500 trains against a tick without ("vs_empty",
 * t500 / t0, meant to stay at or below 256, less than one full pass of the tile loop).
 */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "vehicle/engine.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/signal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr uint MAP = 256;
constexpr uint CELL = 32;
constexpr uint SIDE = 27; ///< loop corners at 0 and SIDE within a cell

struct LoopSide {
	int dx, dy;   ///< step along the side in travel direction
	uint8 facing; ///< facing of a train running along it
	Track track;
	uint8 sigbit; ///< the one-way signal for that direction
};
/* Top (y = 0) runs towards x+, right (x = SIDE) towards y+, bottom towards x-, left towards y-. */
constexpr LoopSide SIDES[4] = {{1, 0, DIR_SW, TRACK_ALONG_X, 0x40},
                               {0, 1, DIR_SE, TRACK_ALONG_Y, 0x80},
                               {-1, 0, DIR_NE, TRACK_ALONG_X, 0x80},
                               {0, -1, DIR_NW, TRACK_ALONG_Y, 0x40}};

std::vector<TileIndex> _signal_tiles;

/** The tile at step i (1 .. SIDE - 1) along side s of the loop whose corner is (x0, y0). */
TileIndex SideTile(uint x0, uint y0, int s, uint i)
{
	static constexpr int start_x[4] = {0, SIDE, SIDE, 0}, start_y[4] = {0, 0, SIDE, SIDE};
	return TileXY(x0 + start_x[s] + SIDES[s].dx * (int)i, y0 + start_y[s] + SIDES[s].dy * (int)i);
}

void BuildLoops()
{
	_signal_tiles.clear();
	for (uint cy = 0; cy < MAP / CELL; cy++) {
		for (uint cx = 0; cx < MAP / CELL; cx++) {
			uint x0 = cx * CELL + 2, y0 = cy * CELL + 2;
			for (int s = 0; s < 4; s++) {
				for (uint i = 1; i < SIDE; i++) {
					TileIndex t = SideTile(x0, y0, s, i);
					MakeRailNormal(t, 0, TrackToTrackBits(SIDES[s].track), RAILTYPE_BASIC);
					if (i % 9 == 3) {
						_m[t].m5 |= RAIL_TILE_SIGNALS;
						SetPresentSignals(t, SIDES[s].sigbit);
						SetSignalStates(t, 0xF0);
						SetSignalType(t, SIGNAL_PLAIN);
						_signal_tiles.push_back(t);
					}
				}
			}
			MakeRailNormal(TileXY(x0, y0), 0, TRACK_BIT_S, RAILTYPE_BASIC);
			MakeRailNormal(TileXY(x0 + SIDE, y0), 0, TRACK_BIT_E, RAILTYPE_BASIC);
			MakeRailNormal(TileXY(x0 + SIDE, y0 + SIDE), 0, TRACK_BIT_N, RAILTYPE_BASIC);
			MakeRailNormal(TileXY(x0, y0 + SIDE), 0, TRACK_BIT_W, RAILTYPE_BASIC);
		}
	}
}

uint FindEngine(bool wagon)
{
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		if (((rvi->info_flags & RVI_WAGON) != 0) != wagon || (rvi->info_flags & RVI_MULTIHEAD) || GetEngine(e)->railtype != 0) continue;
		if (!wagon && rvi->power_hp == 0) continue;
		return e;
	}
	return 0;
}

Vehicle *MakePart(uint engine, TileIndex tile, int32 x, int32 y, uint8 facing, Track track)
{
	Vehicle *v = ClaimVehicleSlot();
	v->type = VEH_Train;
	v->subtype = TRAIN_SUB_WAGON;
	v->engine = (uint16)engine;
	v->owner = 0;
	v->tile = tile;
	v->x_pos = x;
	v->y_pos = y;
	v->z_level = (uint8)GetPointZ((uint)x, (uint)y);
	v->facing = facing;
	v->u.rail.track = TrackToTrackBits(track);
	v->image_base = RailVehInfo(engine)->image_index;
	v->vehstatus = VS_OWNER_COLOURS;
	v->extent_z = 6;
	v->last_station = INVALID_STATION_ID;
	v->current_order.refit_cargo = CARGO_NO_REFIT;
	v->reliability = 0xFFFF;
	v->image = 2754;
	RefreshVehicleScreenBox(v);
	return v;
}

/** n trains of an engine and two wagons, eight per loop at most, spread over the loops' sides. */
void PlaceTrains(uint n)
{
	uint engine = FindEngine(false), wagon = FindEngine(true);
	uint placed = 0;
	for (uint slot = 0; slot < 8 && placed < n; slot++) {
		for (uint cell = 0; cell < (MAP / CELL) * (MAP / CELL) && placed < n; cell++, placed++) {
			uint x0 = (cell % (MAP / CELL)) * CELL + 2, y0 = (cell / (MAP / CELL)) * CELL + 2;
			int s = (int)(slot % 4);
			uint at = slot < 4 ? 8 : 20;
			Vehicle *prev = nullptr, *head = nullptr;
			for (uint p = 0; p < 3; p++) {
				TileIndex t = SideTile(x0, y0, s, at);
				int32 x = (int32)TileX(t) * 16 + 8 - SIDES[s].dx * 8 * (int)p;
				int32 y = (int32)TileY(t) * 16 + 8 - SIDES[s].dy * 8 * (int)p;
				Vehicle *v = MakePart(p == 0 ? engine : wagon, TileXY((uint)x >> 4, (uint)y >> 4), x, y, SIDES[s].facing, SIDES[s].track);
				if (prev != nullptr) prev->next = v;
				if (head == nullptr) head = v;
				prev = v;
			}
			head->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
			TrainConsistChanged(head);
			UpdateTrainAcceleration(head);
		}
	}
	for (TileIndex t : _signal_tiles)
		UpdateSignalsBothWays(t, (_m[t].m5 & TRACK_BIT_X) ? TRACK_ALONG_X : TRACK_ALONG_Y);
}

void RemoveTrains()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && IsFrontEngine(v)) DisposeVehicleChain(v);
	}
}

/** Microseconds per game tick with n trains, after a warm-up. */
double TimeTicks(uint n, uint ticks)
{
	RemoveTrains();
	PlaceTrains(n);
	for (uint i = 0; i < 300; i++)
		RunGameTick();
	auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < ticks; i++)
		RunGameTick();
	auto end = std::chrono::steady_clock::now();
	return std::chrono::duration<double, std::micro>(end - start).count() / ticks;
}

void BM_TrainTicks(benchmark::State &state)
{
	_opt_ptr = &_opt;
	_opt.landscape = 0;
	_patch_settings.realistic_acceleration = false;
	_patch_settings.yapf.rail_use_yapf = true;
	_patch_settings.servint_trains = 0;
	SeedGameRandom(1);
	ResetGameWorld(RESET_WORLD_SET_DATE, MAP, MAP);
	_play_mode = PM_NORMAL;
	_opt.diff.vehicle_breakdowns = 0;
	BuildLoops();

	double t0 = 0, t125 = 0, t250 = 0, t500 = 0;
	for (auto _ : state) {
		t0 = TimeTicks(0, 2000);
		t125 = TimeTicks(125, 2000);
		t250 = TimeTicks(250, 2000);
		t500 = TimeTicks(500, 2000);
	}
	uint moving = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && IsFrontEngine(v) && v->speed > 0) moving++;
	}
	state.counters["t0_us"] = t0;
	state.counters["t125_us"] = t125;
	state.counters["t250_us"] = t250;
	state.counters["t500_us"] = t500;
	state.counters["moving_of_500"] = moving;
	state.counters["linear"] = (t500 - t0) / std::max(1e-9, t125 - t0);
	state.counters["vs_empty"] = t500 / std::max(1e-9, t0);
	RemoveTrains();
}

} // namespace

BENCHMARK(BM_TrainTicks)->Iterations(1)->Unit(benchmark::kMillisecond);
