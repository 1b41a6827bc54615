/**
 * @file rail_view.cpp Benchmark: a 640x480 view of track with junctions, signals and fences, against the same view of
 * plain grass in the same run. The "ratio" counter is the track's time over the grass's; rail drawing is meant to stay
 * within 4 times the grass.
 */
#include "core/landscape.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "window/viewport.h"
#include "world/rail_map.h"

#include "support/view_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

/** Sprites made in memory: diamonds for ground, small posts for fences and signals. */
struct BenchSprites : bench_view::MemorySprites {
	BenchSprites()
	{
		for (uint o = 0; o <= 18; o++)
			Add(SPR_FLAT_GRASS_TILE + o, 64, 32, -31, 0, true);
		Add(SPR_VOID, 64, 32, -31, 0, true);
		for (SpriteID id = 1005; id <= 1036; id++)
			Add(id, 64, 32, -31, 0, true); // track grounds and overlays
		for (SpriteID id = 1301; id <= 1308; id++)
			Add(id, 32, 12, -16, -6, false); // fences
		for (SpriteID id = 1275; id <= 1290; id++)
			Add(id, 4, 12, -2, -12, false); // signals
	}
};

void MakeGrassMap()
{
	CreateMapArrays(256, 256);
	ResetLandscape();
}

/**
 * Every tile track: rows of straight track with two-way signals on every second tile and fences on both sides, crossed
 * every eighth column by junctions of all six pieces.
 */
void MakeRailMap()
{
	CreateMapArrays(256, 256);
	ResetLandscape();
	for (uint y = 0; y < 255; y++) {
		for (uint x = 0; x < 255; x++) {
			TileIndex t = TileXY(x, y);
			if (x % 8 == 0) {
				MakeRailNormal(t, 0, TRACK_BIT_ALL, RAILTYPE_BASIC);
				SetRailGroundKind(t, RAIL_GROUND_GRASS);
				continue;
			}
			MakeRailNormal(t, 0, TRACK_BIT_X, RAILTYPE_BASIC);
			SetRailGroundKind(t, RAIL_GROUND_FENCE_SENW);
			if (x % 2 == 0) {
				_m[t].m5 |= RAIL_TILE_SIGNALS;
				SetPresentSignals(t, 0xC0);
				SetSignalStates(t, (x + y) % 3 == 0 ? 0x40 : 0xC0);
			}
		}
	}
}

void BM_RailViewAgainstGrass(benchmark::State &state)
{
	BenchSprites sprites;
	bench_view::BenchView view(-bench_view::BenchView::W / 2, 2000);
	uint8 saved_display = _display_opt;
	_display_opt = 1 << DO_FULL_DETAIL;

	double grass = 0, rail = 0;
	for (auto _ : state) {
		MakeGrassMap();
		double g = view.Time(20);
		MakeRailMap();
		double r = view.Time(20);
		grass += g;
		rail += r;
		state.SetIterationTime(r);
		benchmark::DoNotOptimize(view.screen.data());
	}
	state.counters["ratio"] = grass > 0 ? rail / grass : 0;
	_display_opt = saved_display;
}
BENCHMARK(BM_RailViewAgainstGrass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
