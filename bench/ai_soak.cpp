/**
 * @file ai_soak.cpp Soak of the computer players: a 256 x 256 temperate new game of a fixed seed with 4 computer
 * companies at competitor speed 3, run for 20 game years, once with the default computer player and once with the
 * second one ("ainew" 1). Counters:
 * - "ai_us_per_day": time inside AI_RunGameLoop per game day; "null_us_per_day": a whole game day of the same world
 *   without computer companies (2 years, same run); "ratio" the first over the second, meant to stay within 20;
 * - "heap_year1_kib", "heap_year20_kib": heap in use (mallinfo2) after year 1 and after year 20, the latter less what
 *   the pools grew by in between; "heap_ratio" the second over the first, meant to stay within 2;
 * - "vehicles": what the computer companies own after 20 years; fewer than 20 fails the benchmark.
 */
#include "ai/ai.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/pool.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfxinit.h"
#include "strings/strings.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/waypoint.h"
#include "worldgen/genworld.h"

#include "support/build_tree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>

namespace {

constexpr uint32 SEED = 4711;
constexpr uint COMPUTERS = 4;
constexpr uint TICKS_PER_DAY = 74;
constexpr uint DAYS_PER_YEAR = 365;

void Fail(const char *what)
{
	std::fprintf(stderr, "ai soak: %s failed\n", what);
	std::exit(1);
}

void SetupOnce()
{
	static std::string data_dir;
	if (!data_dir.empty()) return;
	data_dir = bench_tree::GameDataDir();
	if (data_dir.empty()) Fail("finding the program's own directory");
	_directories.data_dir = data_dir.data();
	if (!LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng")) Fail("loading the language pack");
	LoadFromConfig("/nonexistent/corvane-bench.cfg");
	LoadSpriteTables();
	/* As the game main does at start-up: the computer players' airports look up their definitions. */
	BuildAirportStateMachines();
}

/** A new temperate 256 x 256 game of the fixed seed, with the given number of computer companies. */
void StartSoakGame(uint computers, bool ainew)
{
	_newgame_options.landscape = 0;
	/* The easy level's world (towns, industries, a loan to draw on), not the all-zero values of an empty configuration. */
	SetDifficultyLevel(0, &_newgame_options);
	_newgame_options.diff.max_no_competitors = 0; // the companies below are all there is
	_newgame_options.diff.competitor_speed = 3;
	_newgame_patch_settings.map_x = 8;
	_newgame_patch_settings.map_y = 8;
	_newgame_patch_settings.generation_seed = SEED;
	_newgame_patch_settings.ainew_active = ainew;
	ApplyNewGamePatches();
	_opt = _newgame_options;
	_opt_ptr = &_opt;
	StartNewGame(false);
	WaitForWorldGeneration();
	if (_play_mode != PM_NORMAL || MapSizeX() != 256) Fail("starting the game");
	for (uint i = 0; i < computers; i++) {
		if (StartNewCompany(true) == nullptr) Fail("founding a computer company");
	}
	_pause_counter = 0;
}

ItemPool *const _pools[] = {&_Town_pool,  &_Industry_pool, &_Station_pool, &_RoadStop_pool, &_Vehicle_pool,
                            &_Order_pool, &_Depot_pool,    &_Sign_pool,    &_Waypoint_pool, &_EngineRenew_pool};

/** Bytes the pools' blocks hold, spares included. */
size_t PoolBytes()
{
	size_t bytes = 0;
	for (const ItemPool *pool : _pools)
		bytes += (size_t)pool->allocated_blocks * (PoolItemsPerBlock(pool) * pool->item_size + sizeof(byte *));
	return bytes;
}

size_t HeapInUse()
{
	return mallinfo2().uordblks;
}

/** Game days as the frame runs them, with the time spent inside the computer players' turns added up. */
double RunDays(uint days)
{
	double ai = 0;
	for (uint t = 0; t < days * TICKS_PER_DAY; t++) {
		/* The world's tick without the turns, then the turns alone, timed. */
		_ai_loop.enabled = 0;
		RunGameTick();
		_ai_loop.enabled = 1;
		Owner saved = _acting_player;
		auto start = std::chrono::steady_clock::now();
		AI_RunGameLoop();
		ai += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		_acting_player = saved;
	}
	return ai;
}

/** Whole vehicles of the computer companies, all together and per company. */
uint ComputerVehicles(uint per_company[MAX_PLAYERS])
{
	uint n = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (!IsValidPlayer(v->owner) || !GetPlayer(v->owner)->computer) continue;
		/* Whole vehicles: a train by its front engine, an aircraft without its shadow and rotor. */
		bool whole = (v->type == VEH_Train && IsFrontEngine(v)) || v->type == VEH_Road || v->type == VEH_Ship ||
		             (v->type == VEH_Aircraft && v->subtype <= 2);
		if (!whole) continue;
		n++;
		per_company[v->owner]++;
	}
	return n;
}

void BM_ComputerPlayersSoak(benchmark::State &state)
{
	SetupOnce();
	const bool ainew = state.range(0) != 0;
	double null_day = 0, ai_day = 0;
	size_t heap1 = 0, heap20 = 0;
	uint vehicles = 0;
	uint per_company[MAX_PLAYERS] = {};
	for (auto _ : state) {
		/* The null run: the same world without computer companies, timed whole. */
		StartSoakGame(0, ainew);
		auto start = std::chrono::steady_clock::now();
		RunDays(2 * DAYS_PER_YEAR);
		null_day = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / (2 * DAYS_PER_YEAR);

		StartSoakGame(COMPUTERS, ainew);
		double ai = RunDays(DAYS_PER_YEAR);
		heap1 = HeapInUse();
		size_t pools1 = PoolBytes();
		ai += RunDays(19 * DAYS_PER_YEAR);
		size_t grown = PoolBytes() - pools1;
		heap20 = HeapInUse() - std::min(HeapInUse(), grown);
		ai_day = ai / (20 * DAYS_PER_YEAR);
		vehicles = ComputerVehicles(per_company);
		state.SetIterationTime(ai);
	}
	state.counters["null_us_per_day"] = null_day * 1e6;
	state.counters["ai_us_per_day"] = ai_day * 1e6;
	state.counters["ratio"] = null_day > 0 ? ai_day / null_day : 0;
	state.counters["heap_year1_kib"] = (double)heap1 / 1024.0;
	state.counters["heap_year20_kib"] = (double)heap20 / 1024.0;
	state.counters["heap_ratio"] = heap1 > 0 ? (double)heap20 / (double)heap1 : 0;
	state.counters["vehicles"] = vehicles;
	state.counters["towns"] = _town_count;
	std::fprintf(stderr,
	             "ai soak (ainew %d): null %.1f us/day, computers %.1f us/day (ratio %.2f), heap %zu KiB after year 1, %zu KiB "
	             "after year 20 less the pools' growth (ratio %.2f), %u computer vehicles\n",
	             ainew ? 1 : 0, null_day * 1e6, ai_day * 1e6, null_day > 0 ? ai_day / null_day : 0, heap1 / 1024, heap20 / 1024,
	             heap1 > 0 ? (double)heap20 / (double)heap1 : 0, vehicles);
	std::fprintf(stderr, "ai soak (ainew %d): vehicles by company:", ainew ? 1 : 0);
	for (uint c = 0; c < MAX_PLAYERS; c++)
		if (per_company[c] != 0) std::fprintf(stderr, " %u: %u", c, per_company[c]);
	std::fprintf(stderr, "\n");
	if (vehicles < 20) state.SkipWithError("the computer companies own fewer than 20 vehicles");
}
BENCHMARK(BM_ComputerPlayersSoak)->ArgName("ainew")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
