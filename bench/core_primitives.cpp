/** @file core_primitives.cpp Benchmarks of the primitives every tick leans on: the game generator, slopes, the spiral search, digests, the data-file reader. */
#include <benchmark/benchmark.h>

#include "core/fileio.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/md5.h"
#include "core/random.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// Each benchmark prepares its input ahead of its timed loop, so setup is not measured, and hands
// its results to DoNotOptimize so the compiler cannot drop the work. The random inputs come from
// fixed seeds, so runs are comparable. The map cases replace the global map arrays, and each
// creates its own instead of relying on an earlier case.
static void BM_NextGameRandom(benchmark::State &state)
{
	SeedGameRandom(1);
	for (auto _ : state) benchmark::DoNotOptimize(NextGameRandom());
}
BENCHMARK(BM_NextGameRandom);

static void BM_GetTileSlopeWholeMap(benchmark::State &state)
{
	CreateMapArrays(256, 256);
	SeedGameRandom(2);
	for (TileIndex t = 0; t < MapSize(); t++) SetTileHeight(t, GameRandomBelow(3));
	for (auto _ : state) {
		uint sum = 0;
		for (TileIndex t = 0; t < MapSize(); t++) sum += GetTileSlope(t, nullptr);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * MapSize());
}
BENCHMARK(BM_GetTileSlopeWholeMap);

// No tile of the map equals TILE_NONE, so the search cannot stop early and its full extent is
// timed.
static bool NeverMatches(TileIndex tile, uint32) { return tile == TILE_NONE; }

static void BM_CircularTileSearch(benchmark::State &state)
{
	CreateMapArrays(256, 256);
	for (auto _ : state) benchmark::DoNotOptimize(CircularTileSearch(TileXY(128, 128), (uint)state.range(0), NeverMatches, 0));
}
BENCHMARK(BM_CircularTileSearch)->Arg(8)->Arg(40);

static void BM_Md5(benchmark::State &state)
{
	std::vector<uint8> data(1 << 20, 0x5A);
	for (auto _ : state) {
		// A fresh state per pass makes each digest cover exactly one 1 MiB buffer.
		Md5State st;
		Md5Reset(&st);
		Md5AddData(&st, data.data(), data.size());
		uint8 digest[16];
		Md5GetDigest(&st, digest);
		benchmark::DoNotOptimize(digest);
	}
	state.SetBytesProcessed(state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_Md5);

static void BM_FioGetByte(benchmark::State &state)
{
	// A writable array, because mkdtemp replaces the X's in place.
	char dir[] = "/tmp/corvane-bench-XXXXXX";
	if (mkdtemp(dir) == nullptr) {
		state.SkipWithError("no temporary directory");
		return;
	}
	std::string data_dir = std::string(dir) + "/";
	std::string file = data_dir + "bench.dat";
	FILE *f = fopen(file.c_str(), "wb");
	std::vector<char> bytes(1 << 20, 7);
	fwrite(bytes.data(), 1, bytes.size(), f);
	fclose(f);
	char *saved = _directories.data_dir;
	// The global now points into a local string, so the old pointer must be back before this
	// function returns.
	_directories.data_dir = data_dir.data();
	FioOpenSlot(0, "bench.dat");
	for (auto _ : state) {
		// Rewinding lets each pass read the same 1048576 bytes.
		FioSeekToFile(0);
		uint sum = 0;
		for (size_t i = 0; i < bytes.size(); i++) sum += FioGetByte();
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
	FioCloseSlots();
	_directories.data_dir = saved;
	// The file goes first, since rmdir removes only an empty directory.
	unlink(file.c_str());
	rmdir(dir);
}
BENCHMARK(BM_FioGetByte);
