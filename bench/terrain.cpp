/**
 * @file terrain.cpp Benchmark: the tile loop over a 1024 x 1024 map that is half sea and coast and half forest,
 * against the same passes over fresh grass in the same run. The "ratio" counter is the terrain's time over the
 * grass's; the terrain procedures are meant to stay within 4 times the grass.
 */
#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "world/clear.h"
#include "world/tree.h"
#include "world/water.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void MakeGrassMap()
{
	CreateMapArrays(1024, 1024);
	ResetLandscape();
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (IsTileType(t, MP_CLEAR)) _m[t].m5 = 0;
	}
}

/** Sea west of x = 511, a coast along it, and forest on land one level up to the east. */
void MakeSeaAndForestMap()
{
	CreateMapArrays(1024, 1024);
	ResetLandscape();
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (TileX(t) >= 512) SetTileHeight(t, 1);
	}
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_CLEAR)) continue;
		uint x = TileX(t);
		if (x < 511) {
			MakeWater(t, OWNER_SEA);
		} else if (x == 511) {
			MakeWater(t, OWNER_SEA);
			_m[t].m5 = WATER_COAST;
		} else {
			uint32 r = NextGameRandom();
			MakeTree(t, r % 12, (r >> 8) % 4 + 1, (r >> 12) % 7, TREE_GROUND_GRASS, 0);
			_m[t].m2 |= (r >> 16) & 15;
		}
	}
}

/** One pass of the tile loop over the whole map: each call visits one tile of every 16 x 16 block. */
double TimePass()
{
	auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < 256; i++) RunTileLoop();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TileLoopSeaAndForestAgainstGrass(benchmark::State &state)
{
	SeedGameRandom(1);
	double grass = 0, terrain = 0;
	for (auto _ : state) {
		MakeGrassMap();
		_tile_loop_position = 0;
		double g = TimePass();
		MakeSeaAndForestMap();
		_tile_loop_position = 0;
		double w = TimePass();
		grass += g;
		terrain += w;
		state.SetIterationTime(w);
	}
	state.counters["ratio"] = grass > 0 ? terrain / grass : 0;
	state.counters["tiles"] = benchmark::Counter((double)MapSize() * (double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TileLoopSeaAndForestAgainstGrass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
