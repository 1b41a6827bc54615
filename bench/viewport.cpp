/** @file viewport.cpp Benchmarks: a full 640x480 view at each zoom, a generated world redrawn, and the painter's sort as sprites grow. */
#include "window/viewport.h"
#include "core/game_main.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "worldgen/genworld.h"
#include "worldgen/landgen.h"

#include "support/build_tree.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/** A diamond ground sprite in memory, registered for every slope offset of full grass and for the void. */
struct GroundSprites {
	std::vector<std::vector<uint32>> storage;
	void Add(SpriteID id)
	{
		const int w = 64, h = 32;
		std::vector<uint32> mem((sizeof(RawSprite) + w * h + 3) / 4 + 1, 0);
		RawSprite *s = reinterpret_cast<RawSprite *>(mem.data());
		s->width = w;
		s->height = h;
		s->x_offs = -31;
		s->y_offs = 0;
		for (int y = 0; y < h; y++) {
			int half = y < 16 ? 2 * y + 2 : 2 * (31 - y) + 2;
			for (int x = 32 - half; x < 32 + half && x < w; x++)
				s->data()[y * w + x] = (uint8)(0x50 + (id & 7));
		}
		storage.push_back(std::move(mem));
		_sprite_ptr[id] = storage.back().data();
		_sprite_location[id] = 1;
	}
	GroundSprites()
	{
		for (uint o = 0; o <= 18; o++)
			Add(SPR_FLAT_GRASS_TILE + o);
		Add(SPR_VOID);
	}
	~GroundSprites()
	{
		for (uint o = 0; o <= 18; o++) {
			_sprite_ptr[SPR_FLAT_GRASS_TILE + o] = nullptr;
			_sprite_location[SPR_FLAT_GRASS_TILE + o] = 0;
		}
		_sprite_ptr[SPR_VOID] = nullptr;
		_sprite_location[SPR_VOID] = 0;
	}
};

void BM_FullView(benchmark::State &state)
{
	const int zoom = (int)state.range(0);
	CreateMapArrays(256, 256);
	ResetLandscape();
	/* Rolling hills, so that slopes of every kind appear. */
	for (uint y = 0; y < 255; y++) {
		for (uint x = 0; x < 255; x++)
			SetTileHeight(TileXY(x, y), ((x / 3) % 4 + (y / 5) % 3) % 4);
	}
	GroundSprites sprites;
	const int W = 640, H = 480;
	std::vector<uint8> screen(W * H);
	DrawPixelInfo area{screen.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	MapViewport vp{};
	vp.width = W;
	vp.height = H;
	vp.zoom = (uint16)zoom;
	vp.virtual_width = W << zoom;
	vp.virtual_height = H << zoom;
	vp.virtual_left = -(W << zoom) / 2;
	vp.virtual_top = 2000;
	for (auto _ : state) {
		DrawViewportArea(&vp, 0, 0, W, H);
		benchmark::DoNotOptimize(screen.data());
	}
	_target_dpi = saved;
}
BENCHMARK(BM_FullView)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SortParents(benchmark::State &state)
{
	const int n = (int)state.range(0);
	std::vector<ParentSprite> boxes((size_t)n);
	std::vector<ParentSprite *> list((size_t)n + 1);
	for (auto _ : state) {
		state.PauseTiming();
		/* A grid of tile-sized boxes queued back to front in rows, as the landscape walk queues them. */
		for (int i = 0; i < n; i++) {
			ParentSprite &p = boxes[(size_t)i];
			memset(&p, 0, sizeof(p));
			int col = i % 32, row = i / 32;
			p.xmin = (row - col) * 16;
			p.ymin = (row + col) * 16;
			p.xmax = p.xmin + 15;
			p.ymax = p.ymin + 15;
			p.zmin = (uint8)((i * 7) % 64);
			p.zmax = (uint8)(p.zmin + 7);
			list[(size_t)i] = &p;
		}
		list[(size_t)n] = nullptr;
		state.ResumeTiming();
		SortParentSprites(list.data());
		benchmark::DoNotOptimize(list.data());
	}
	state.SetComplexityN(n);
}
BENCHMARK(BM_SortParents)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

/** The graphics of the build tree this program was built in. */
void LoadBuiltGraphics()
{
	static std::string data_dir;
	if (!data_dir.empty()) return;
	data_dir = bench_tree::GameDataDir();
	if (data_dir.empty()) {
		fprintf(stderr, "benchmark failed: cannot find the program's own directory\n");
		exit(1);
	}
	_directories.data_dir = data_dir.data();
	_opt.landscape = 0;
	LoadSpriteTables();
}

/* A whole 640x480 view of a generated landscape, drawn through the viewport code with the game's own graphics. */
void BM_FullScreenRedraw(benchmark::State &state)
{
	LoadBuiltGraphics();
	CreateMapArrays(256, 256);
	ResetLandscape();
	SeedGameRandom(4242);
	_patch_settings.land_generator = 0;
	CreateLandscape(WG_MODE_NORMAL);

	const int W = 640, H = 480;
	std::vector<uint8> screen(W * H);
	DrawPixelInfo area{screen.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	_target_dpi = &area;
	MapViewport vp{};
	vp.width = W;
	vp.height = H;
	vp.zoom = 0;
	vp.virtual_width = W;
	vp.virtual_height = H;
	vp.virtual_left = RemapX(128 * 16, 128 * 16) - W / 2;
	vp.virtual_top = RemapY(128 * 16, 128 * 16, 0) - H / 2;
	for (auto _ : state) {
		DrawViewportArea(&vp, 0, 0, W, H);
		benchmark::DoNotOptimize(screen.data());
		benchmark::ClobberMemory();
	}
	_target_dpi = saved;
	/* A view of nothing is no measurement. */
	if (std::count(screen.begin(), screen.end(), 0) > W * H / 2) {
		fprintf(stderr, "benchmark failed: the view drew less than half of the screen\n");
		exit(1);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * W * H);
}
BENCHMARK(BM_FullScreenRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
