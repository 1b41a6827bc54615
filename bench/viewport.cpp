/** @file viewport.cpp Benchmarks: a full 640x480 view at each zoom, and the painter's sort as sprites grow. */
#include "core/landscape.h"
#include "core/map.h"
#include "gfx/gfx.h"
#include "gfx/spritecache.h"
#include "gfx/sprite_ids.h"
#include "window/viewport.h"

#include <benchmark/benchmark.h>

#include <cstring>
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
			for (int x = 32 - half; x < 32 + half && x < w; x++) s->data()[y * w + x] = (uint8)(0x50 + (id & 7));
		}
		storage.push_back(std::move(mem));
		_sprite_ptr[id] = storage.back().data();
		_sprite_location[id] = 1;
	}
	GroundSprites()
	{
		for (uint o = 0; o <= 18; o++) Add(SPR_FLAT_GRASS_TILE + o);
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
		for (uint x = 0; x < 255; x++) SetTileHeight(TileXY(x, y), ((x / 3) % 4 + (y / 5) % 3) % 4);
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

} // namespace
