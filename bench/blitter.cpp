/** @file blitter.cpp A full screen of sprites at each zoom level and blit mode, beside a plain copy of as many bytes. */
#include "gfx/blitter.h"
#include "gfx/gfx.h"
#include "gfx/spritecache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int SPR_W = 64, SPR_H = 32;

/** A tile-like sprite: a diamond of opaque pixels with transparent corners, in either layout. */
std::vector<uint32> MakeSprite(bool chunked)
{
	std::vector<uint8> pixels;
	std::vector<uint8> data;
	if (!chunked) {
		for (int y = 0; y < SPR_H; y++) {
			int half = y < SPR_H / 2 ? y * 2 + 2 : (SPR_H - y) * 2;
			for (int x = 0; x < SPR_W; x++)
				data.push_back(std::abs(x - SPR_W / 2) < half ? (uint8)(16 + (x ^ y) % 64) : 0);
		}
	} else {
		data.resize(SPR_H * 2);
		for (int y = 0; y < SPR_H; y++) {
			int half = y < SPR_H / 2 ? y * 2 + 2 : (SPR_H - y) * 2;
			half = std::min(half, SPR_W / 2);
			data[y * 2] = (uint8)data.size();
			data[y * 2 + 1] = (uint8)(data.size() >> 8);
			int start = SPR_W / 2 - half, len = half * 2;
			/* Two chunks per row, as a row with a gap would have. */
			int a = len / 2, b = len - a;
			data.push_back((uint8)a);
			data.push_back((uint8)start);
			for (int i = 0; i < a; i++)
				data.push_back((uint8)(16 + i % 64));
			data.push_back((uint8)(0x80 | b));
			data.push_back((uint8)(start + a));
			for (int i = 0; i < b; i++)
				data.push_back((uint8)(80 + i % 64));
		}
	}
	std::vector<uint32> buf((8 + data.size() + 3) / 4 + 1);
	RawSprite *s = reinterpret_cast<RawSprite *>(buf.data());
	*s = RawSprite{(uint8)(chunked ? 8 : 0), SPR_H, SPR_W, 0, 0};
	memcpy(s->data(), data.data(), data.size());
	return buf;
}

/** Wall time of one memcpy of the screen's bytes, measured first: the sprite cases print their time as a multiple of it. */
double _memcpy_seconds;

/** Wall time of a benchmark's loop, per iteration. */
struct LoopClock {
	std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	double PerIteration(const benchmark::State &state) const
	{
		double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		return state.iterations() != 0 ? total / (double)state.iterations() : 0;
	}
};

void BM_FullScreenOfSprites(benchmark::State &state)
{
	const bool chunked = state.range(0) != 0;
	const int zoom = (int)state.range(1);
	const int mode = (int)state.range(2);
	std::vector<uint32> sprite = MakeSprite(chunked);
	std::vector<uint8> screen(SCREEN_W * SCREEN_H);
	static uint8 remap[256];
	for (int i = 0; i < 256; i++)
		remap[i] = (uint8)(255 - i);
	DrawPixelInfo dpi{screen.data(), 0, 0, SCREEN_W << zoom, SCREEN_H << zoom, SCREEN_W, (uint16)zoom};
	_target_dpi = &dpi;
	_blit_remap = remap;
	const RawSprite *s = reinterpret_cast<const RawSprite *>(sprite.data());
	LoopClock clock;
	for (auto _ : state) {
		/* Overlapping rows of tiles, as the landscape is drawn: every screen pixel is covered. */
		for (int y = -SPR_H / 2; y < dpi.height; y += SPR_H / 2) {
			for (int x = (y / (SPR_H / 2)) % 2 ? -SPR_W / 2 : 0; x < dpi.width; x += SPR_W)
				GfxMainBlitter(s, x, y, mode);
		}
		benchmark::DoNotOptimize(screen.data());
		benchmark::ClobberMemory();
	}
	double seconds = clock.PerIteration(state);
	state.SetBytesProcessed((int64_t)state.iterations() * SCREEN_W * SCREEN_H);
	/* The aim: at most 3 times the copy at zoom 0, at most 4 times at zooms 1 and 2. */
	if (_memcpy_seconds > 0) state.counters["x_memcpy"] = seconds / _memcpy_seconds;
	state.SetLabel(std::string(chunked ? "chunked" : "plain") + " zoom " + std::to_string(zoom) + " mode " + std::to_string(mode));
}

void BM_MemcpyFullScreen(benchmark::State &state)
{
	std::vector<uint8> a(SCREEN_W * SCREEN_H, 1), b(SCREEN_W * SCREEN_H);
	LoopClock clock;
	for (auto _ : state) {
		memcpy(b.data(), a.data(), a.size());
		benchmark::DoNotOptimize(b.data());
		benchmark::ClobberMemory();
	}
	_memcpy_seconds = clock.PerIteration(state);
	state.SetBytesProcessed((int64_t)state.iterations() * SCREEN_W * SCREEN_H);
}

} // namespace

BENCHMARK(BM_MemcpyFullScreen);
BENCHMARK(BM_FullScreenOfSprites)->ArgsProduct({{0, 1}, {0, 1, 2}, {BLIT_PLAIN, BLIT_RECOLOUR, BLIT_TRANSLUCENT}});
