/**
 * @file extension_view.cpp Benchmark: a 640x480 view of 200 train parts whose pictures an extension file chooses
 * through three deterministic groups and a real group, against the same view of the same trains in built-in pictures,
 * in the same run. Each frame works out every part's picture, as moving trains do, then draws the view. The pictures
 * have the same sizes in both views. The "ratio" counter is the extension view's time over the built-in one's; it is
 * meant to stay at or below 1.5.
 */
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_spritegroup.h"
#include "vehicle/train.h"
#include "vehicle/train_table.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"

#include "support/view_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint ENGINE = 27;
constexpr uint BUILT_IN_SET = 0;
constexpr SpriteID EXTENSION_FIRST = 12000;
constexpr uint TRAINS = 50, PARTS_PER_TRAIN = 4;

/** Sizes of a train's pictures by direction: end on, then at an angle, then side on. */
constexpr int PICTURE_W[8] = {14, 22, 28, 22, 14, 22, 28, 22};
constexpr int PICTURE_H[8] = {16, 15, 12, 15, 16, 15, 12, 15};

/** Grass, the built-in set's eight pictures and eight extension pictures of the same sizes. */
struct BenchSprites : bench_view::MemorySprites {
	BenchSprites()
	{
		for (uint o = 0; o <= 18; o++)
			Add(SPR_FLAT_GRASS_TILE + o, 64, 32, -31, 0, true, 0x50);
		Add(SPR_VOID, 64, 32, -31, 0, true, 0x50);
		for (uint d = 0; d < 8; d++) {
			Add(_train_sprite_base[BUILT_IN_SET] + d, PICTURE_W[d], PICTURE_H[d], -PICTURE_W[d] / 2, -PICTURE_H[d] / 2, false, 0x60);
			Add(EXTENSION_FIRST + d, PICTURE_W[d], PICTURE_H[d], -PICTURE_W[d] / 2, -PICTURE_H[d] / 2, false, 0x70);
		}
	}
};

SpriteGroup *Pictures()
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_RESULT;
	g->g.result.sprite = EXTENSION_FIRST;
	g->g.result.num_sprites = 8;
	return g;
}

/** A deterministic group on a variable (byte size) whose two ranges and default all lead to `next`. */
SpriteGroup *Choose(uint8 variable, SpriteGroup *next)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_DETERMINISTIC;
	DeterministicSpriteGroup &d = g->g.determ;
	d.size = 0;
	d.num_adjusts = 1;
	d.adjusts = static_cast<DeterministicAdjust *>(std::calloc(1, sizeof(DeterministicAdjust)));
	d.adjusts[0].variable = variable;
	d.adjusts[0].and_mask = 0xFF;
	d.num_ranges = 2;
	d.ranges = static_cast<DeterministicRange *>(std::calloc(2, sizeof(DeterministicRange)));
	d.ranges[0] = {next, 0, 0};
	d.ranges[1] = {next, 1, 0x7F};
	d.default_group = next;
	return g;
}

/**
 * The engine's groups: by position in the train (0x40), then by the run of like parts (0x41), then by cargo slot
 * (raw 0xB9), then a real group of one loaded and one loading set.
 */
void BindExtensionGroups()
{
	InitializeSpriteGroupPool();
	ClearCustomEngineSprites();
	SpriteGroup *real = AllocateSpriteGroup();
	real->kind = SG_KIND_REAL;
	real->g.real.num_loaded = 1;
	real->g.real.num_loading = 1;
	real->g.real.loaded = static_cast<SpriteGroup **>(std::calloc(1, sizeof(SpriteGroup *)));
	real->g.real.loading = static_cast<SpriteGroup **>(std::calloc(1, sizeof(SpriteGroup *)));
	real->g.real.loaded[0] = Pictures();
	real->g.real.loading[0] = Pictures();
	SetCustomEngineSprites(ENGINE, BSX_CARGO_DEFAULT, Choose(0x40, Choose(0x41, Choose(0xB9, real))));
}

/** Fifty trains of four parts on the grass in the view's middle, each part facing one of the eight directions. */
std::vector<Vehicle *> MakeTrains()
{
	CreateMapArrays(256, 256);
	ResetLandscape();
	ResetVehicles();
	std::vector<Vehicle *> parts;
	for (uint t = 0; t < TRAINS; t++) {
		Vehicle *head = nullptr, *prev = nullptr;
		for (uint p = 0; p < PARTS_PER_TRAIN; p++) {
			Vehicle *v = ClaimVehicleSlot();
			const uint x = 62 + t % 10 + t / 10 + p / 2, y = 62 + t % 10 - t / 10;
			v->type = VEH_Train;
			v->subtype = p == 0 ? TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE : TRAIN_SUB_WAGON;
			v->engine = ENGINE;
			v->tile = TileXY(x, y);
			v->x_pos = (int32)x * 16 + 4 + (p % 2) * 8;
			v->y_pos = (int32)y * 16 + 8;
			v->facing = (uint8)((t + p) & 7);
			v->capacity = 40;
			v->load = (uint16)(t % 41);
			v->u.rail.consist_engine = 0xFFFF;
			if (prev != nullptr) prev->next = v;
			if (head == nullptr) head = v;
			v->chain_head = head;
			prev = v;
			parts.push_back(v);
		}
	}
	return parts;
}

/** Seconds to draw `n` frames, each working out every part's picture first. */
double Frames(const bench_view::BenchView &view, const std::vector<Vehicle *> &parts, uint n)
{
	auto start = std::chrono::steady_clock::now();
	for (uint i = 0; i < n; i++) {
		for (Vehicle *v : parts) {
			v->image = GetTrainSpriteForDirection(v, v->facing);
			RefreshVehicleScreenBox(v);
		}
		DrawViewportArea(&view.vp, 0, 0, view.vp.width, view.vp.height);
	}
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExtensionTrainsAgainstBuiltIn(benchmark::State &state)
{
	_opt_ptr = &_opt;
	BenchSprites sprites;
	BindExtensionGroups();
	/* The trains stand on tiles 62-77 along x and 57-71 along y, inside the view. */
	bench_view::BenchView view(-bench_view::BenchView::W / 2, 1900);
	std::vector<Vehicle *> parts = MakeTrains();

	double built_in = 0, extension = 0;
	uint drawn = 0;
	uint64 pixels = 0;
	for (auto _ : state) {
		for (Vehicle *v : parts)
			v->image_base = BUILT_IN_SET;
		const double b = Frames(view, parts, 20);
		for (Vehicle *v : parts)
			v->image_base = 0xFD;
		const double e = Frames(view, parts, 20);
		for (const Vehicle *v : parts)
			drawn += v->image >= EXTENSION_FIRST;
		for (uint8 c : view.screen)
			pixels += c == 0x70;
		built_in += b;
		extension += e;
		state.SetIterationTime(e);
		benchmark::DoNotOptimize(view.screen.data());
	}
	state.counters["ratio"] = built_in > 0 ? extension / built_in : 0;
	/* Every part of the extension view took the file's pictures, and the view shows them. */
	state.counters["extension_parts"] = state.iterations() > 0 ? (double)drawn / (double)state.iterations() : 0;
	state.counters["extension_pixels"] = state.iterations() > 0 ? (double)pixels / (double)state.iterations() : 0;
	ResetVehicles();
	ClearCustomEngineSprites();
	InitializeSpriteGroupPool();
}
BENCHMARK(BM_ExtensionTrainsAgainstBuiltIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
