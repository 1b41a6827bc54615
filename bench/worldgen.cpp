/**
 * @file worldgen.cpp Benchmarks of world generation.
 * - The landscape of a reset 2048 x 2048 temperate map (terrain type 1, sea level 1, smoothness 1, one seed) by the
 *   noise generator against the classic generator in the same run: the "ratio" counter is noise over classic, meant
 *   to stay within 2.
 * - Whole generations of a 256 x 256 and a 2048 x 2048 world on the worker, joined at once: seconds, towns,
 *   industries, and "peak_mib", the peak resident memory above what was in use before; at 2048 it is meant to stay
 *   within twice the tile map ("tile_map_mib", 8 bytes a tile).
 */
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfxinit.h"
#include "strings/strings.h"
#include "worldgen/genworld.h"
#include "worldgen/landgen.h"

#include "support/game_data.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void Fail(const char *what)
{
	std::fprintf(stderr, "worldgen benchmark: %s failed\n", what);
	std::exit(1);
}

/** The settings of a fresh configuration and the graphics of the build tree this program was built in; new worlds
 * found towns, whose names are texts of the language pack. */
void SetupOnce()
{
	bench_tree::LoadFreshGameOnce(Fail);
}

void UseLandscapeSettings(uint land_generator)
{
	_opt.landscape = 0;
	_opt.diff.terrain_type = 1;
	_opt.diff.quantity_sea_lakes = 1;
	_patch_settings.tgen_smoothness = 1;
	_patch_settings.land_generator = (uint8)land_generator;
	_patch_settings.generation_seed = 20261227;
}

double TimeLandscape(uint land_generator)
{
	UseLandscapeSettings(land_generator);
	CreateMapArrays(2048, 2048);
	ResetLandscape();
	SeedGameRandom(_patch_settings.generation_seed);
	auto start = std::chrono::steady_clock::now();
	CreateLandscape(WG_MODE_NORMAL);
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_NoiseLandscapeAgainstClassic(benchmark::State &state)
{
	SetupOnce();
	double classic = 0, noise = 0;
	for (auto _ : state) {
		classic += TimeLandscape(0);
		const double n = TimeLandscape(1);
		noise += n;
		state.SetIterationTime(n);
	}
	state.counters["ratio"] = classic > 0 ? noise / classic : 0;
}
BENCHMARK(BM_NoiseLandscapeAgainstClassic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/** A field of /proc/self/status in kB. */
long StatusKb(const char *field)
{
	FILE *f = std::fopen("/proc/self/status", "r");
	if (f == nullptr) return 0;
	char line[256];
	long kb = 0;
	const size_t len = std::strlen(field);
	while (std::fgets(line, sizeof(line), f) != nullptr) {
		if (std::strncmp(line, field, len) == 0) kb = std::atol(line + len + 1);
	}
	std::fclose(f);
	return kb;
}

/** Lets the peak resident size start again from the current one. */
void ResetPeakMemory()
{
	if (FILE *f = std::fopen("/proc/self/clear_refs", "w"); f != nullptr) {
		std::fputs("5", f);
		std::fclose(f);
	}
}

void BM_WholeGeneration(benchmark::State &state)
{
	SetupOnce();
	const uint side = (uint)state.range(0);
	double peak_mib = 0;
	for (auto _ : state) {
		UseLandscapeSettings(1);
		_play_mode = PM_NORMAL;
		/* The tile map of the last world is freed first, so that it does not count as memory in use. */
		CreateMapArrays(64, 64);
		const long before = StatusKb("VmRSS");
		ResetPeakMemory();
		auto start = std::chrono::steady_clock::now();
		if (StartWorldGeneration(WG_MODE_NORMAL, side, side) != 0) Fail("starting a generation");
		WaitForWorldGeneration();
		state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
		peak_mib = (double)(StatusKb("VmHWM") - before) / 1024.0;
	}
	uint industries = 0;
	for (uint i = 0; i < GetIndustryPoolSize(); i++)
		industries += IsValidIndustry(GetIndustry(i));
	state.counters["towns"] = (double)_town_count;
	state.counters["industries"] = (double)industries;
	state.counters["peak_mib"] = peak_mib;
	state.counters["tile_map_mib"] = (double)side * side * 8 / (1024.0 * 1024.0);
}
BENCHMARK(BM_WholeGeneration)->Arg(256)->Arg(2048)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
