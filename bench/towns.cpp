/**
 * @file towns.cpp Benchmarks of the towns, each against a baseline of the same run.
 * - CreateInitialTowns on a flat 2048 x 2048 temperate map at the most towns, against founding the same towns from
 *   their tiles and name seeds on the same map reset: the "ratio" counter is creation over founding, meant to stay
 *   within 2 (finding a unique name must not cost a formatting of every town's name per candidate).
 * - That world's town loops with every town funded (and a month closed, so that they grow at the funded rate): a month
 *   of RunTownsTick and one RunTownsMonthly, against as many RunTileLoop calls on the map before its towns; the
 *   "ratio" counter is the towns over the tile loop, meant to stay within 0.5.
 * Each side is timed three times and the quickest run counts.
 */
#include "core/date.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/gfxinit.h"
#include "strings/strings.h"
#include "worldgen/genworld.h"

#include "support/game_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint MAP_SIDE = 2048;
constexpr uint32 SEED = 20261228;
/** Game ticks in a month of 30 days. */
constexpr uint MONTH_TICKS = 30 * DAY_TICKS;

void Fail(const char *what)
{
	std::fprintf(stderr, "towns benchmark: %s failed\n", what);
	std::exit(1);
}

/** The settings of a fresh configuration, the graphics and the language pack of the build tree (towns are named). */
void SetupOnce()
{
	bench_tree::LoadFreshGameOnce(Fail);
}

/** A flat temperate 2048 x 2048 map of grass without towns, the generator seeded, as world generation has it. */
void ResetFlatWorld()
{
	_opt.landscape = 0;
	_opt.diff.number_towns = 2;
	_play_mode = PM_NORMAL;
	CreateMapArrays(MAP_SIDE, MAP_SIDE);
	ResetLandscape();
	ResetTowns();
	SeedGameRandom(SEED);
}

double Seconds(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct FoundedTown {
	TileIndex tile;
	uint32 townnameparts;
};

/** Creates the world's towns as a new game does; the seconds it took, and what was founded where. */
double CreateTowns(std::vector<FoundedTown> *founded)
{
	ResetFlatWorld();
	const bool generating = _world_generation_active;
	_world_generation_active = true;
	const auto start = std::chrono::steady_clock::now();
	if (!CreateInitialTowns()) Fail("creating the towns");
	const double seconds = Seconds(start);
	_world_generation_active = generating;
	founded->clear();
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTownIfValid(i);
		if (t != nullptr) founded->push_back({t->xy, t->townnameparts});
	}
	return seconds;
}

/** Founds the towns again at their tiles with their name seeds on the same fresh map; the seconds it took. */
double FoundTowns(const std::vector<FoundedTown> &founded)
{
	ResetFlatWorld();
	const bool generating = _world_generation_active;
	_world_generation_active = true;
	const auto start = std::chrono::steady_clock::now();
	for (const FoundedTown &f : founded) {
		Town *t = AllocateTownRecord();
		if (t == nullptr) Fail("allocating a town");
		InitialiseTown(t, f.tile, f.townnameparts, 0);
	}
	const double seconds = Seconds(start);
	_world_generation_active = generating;
	return seconds;
}

/* Each side is the quickest of a few runs: the machine's other work comes and goes between them. */
constexpr int ROUNDS = 3;

void BM_CreateInitialTownsAgainstFounding(benchmark::State &state)
{
	SetupOnce();
	double create = 1e9, found = 1e9;
	std::vector<FoundedTown> founded;
	for (auto _ : state) {
		for (int r = 0; r < ROUNDS; r++) {
			create = std::min(create, CreateTowns(&founded));
			found = std::min(found, FoundTowns(founded));
		}
		state.SetIterationTime(create);
	}
	state.counters["towns"] = (double)founded.size();
	state.counters["ratio"] = create / found;
}
BENCHMARK(BM_CreateInitialTownsAgainstFounding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/** A month of the tile loop on the map before its towns; the seconds it took. */
double TimeTileLoop()
{
	ResetFlatWorld();
	const auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < MONTH_TICKS; i++)
		RunTileLoop();
	return Seconds(start);
}

/** The town loops of a month with every town funded; the seconds they took. */
double TimeTownLoops(std::vector<FoundedTown> *founded)
{
	CreateTowns(founded);
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTownIfValid(i);
		if (t == nullptr) continue;
		/* As the fund-buildings action leaves a town. */
		t->funding_months = 3;
		t->growth_countdown = 1;
		t->town_flags |= TOWNF_GROWING;
	}
	/* A month's close sets the funded towns' growth interval; the month measured grows at that rate. */
	RunTownsMonthly();
	const auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < MONTH_TICKS; i++)
		RunTownsTick();
	RunTownsMonthly();
	return Seconds(start);
}

void BM_TownLoopsAgainstTileLoop(benchmark::State &state)
{
	SetupOnce();
	double towns = 1e9, tiles = 1e9;
	std::vector<FoundedTown> founded;
	for (auto _ : state) {
		for (int r = 0; r < ROUNDS; r++) {
			tiles = std::min(tiles, TimeTileLoop());
			towns = std::min(towns, TimeTownLoops(&founded));
		}
		state.SetIterationTime(towns);
	}
	state.counters["towns"] = (double)founded.size();
	state.counters["ratio"] = towns / tiles;
}
BENCHMARK(BM_TownLoopsAgainstTileLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
