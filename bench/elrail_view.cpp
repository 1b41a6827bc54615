/**
 * @file elrail_view.cpp Benchmark: a 640x480 view of electrified track with junctions and bridges, against the same view
 * with electrification switched off, in the same run. The "ratio" counter is the wired view's time over the plain one's;
 * the catenary is meant to keep it within 3.
 */
#include "core/landscape.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "window/viewport.h"
#include "world/bridge.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"

#include "support/view_bench.h"

#include <benchmark/benchmark.h>

namespace {

/** Sprites made in memory: diamonds for ground and decks, thin posts and lines for wires, pylons and railings. */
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
		for (SpriteID id = 2437; id <= 2592; id++)
			Add(id, 64, 24, -31, -8, true); // bridge ramps, decks, railings, pillars
		for (SpriteID id = 5588; id <= 5615; id++)
			Add(id, 64, 2, -31, 0, false); // wires
		for (SpriteID id = 5616; id <= 5623; id++)
			Add(id, 3, 12, -1, -12, false); // pylons
	}
};

/**
 * Electrified track everywhere: rows along x crossed every eighth column by junctions of all six pieces; every eighth row
 * a run of rail bridges of four middles each, electrified on the deck.
 */
void MakeWiredMap()
{
	CreateMapArrays(256, 256);
	ResetLandscape();
	for (uint y = 0; y < 255; y++) {
		for (uint x = 0; x < 255; x++) {
			TileIndex t = TileXY(x, y);
			uint k = x % 8;
			if (y % 8 == 4 && k >= 1 && k <= 6) {
				SetTileType(t, MP_TUNNELBRIDGE);
				SetTileOwner(t, 0);
				_m[t].m4 = 0;
				if (k == 1 || k == 6) {
					_m[t].m2 = 0;
					_m[t].m3 = RAILTYPE_WIRED;
					_m[t].m5 = (uint8)(0x80 | (k == 6 ? 0x20 : 0));
				} else {
					_m[t].m2 = (uint16)GetBridgeMiddlePiece(k - 2, 4);
					_m[t].m3 = RAILTYPE_WIRED << 4;
					_m[t].m5 = 0xC0;
					SetClearUnderBridge(t);
				}
				continue;
			}
			if (k == 0) {
				MakeRailNormal(t, 0, TRACK_BIT_ALL, RAILTYPE_WIRED);
				SetRailGroundKind(t, RAIL_GROUND_GRASS);
				continue;
			}
			MakeRailNormal(t, 0, TRACK_BIT_X, RAILTYPE_WIRED);
			SetRailGroundKind(t, RAIL_GROUND_FENCE_SENW);
		}
	}
}

void BM_WiredViewAgainstPlain(benchmark::State &state)
{
	BenchSprites sprites;
	bench_view::BenchView view(-bench_view::BenchView::W / 2, 2000);
	uint8 saved_display = _display_opt;
	bool saved_elrails = _patch_settings.disable_elrails;
	_display_opt = 1 << DO_FULL_DETAIL;
	ResetBridges();
	MakeWiredMap();

	double plain = 0, wired = 0;
	for (auto _ : state) {
		_patch_settings.disable_elrails = true;
		double p = view.Time(20);
		_patch_settings.disable_elrails = false;
		double w = view.Time(20);
		plain += p;
		wired += w;
		state.SetIterationTime(w);
		benchmark::DoNotOptimize(view.screen.data());
	}
	state.counters["ratio"] = plain > 0 ? wired / plain : 0;
	_patch_settings.disable_elrails = saved_elrails;
	_display_opt = saved_display;
}
BENCHMARK(BM_WiredViewAgainstPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
