/** @file saveload.cpp Saving and loading a full 2048x2048 map, beside zlib alone on the same bytes, with their ratios. */
#include "core/saveload/saveload.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"

#include "support/game_data.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/** Height of a line of corners: up one level every 16 tiles to 7, and down again. */
uint RollingHeight(uint v)
{
	uint k = (v / 16) % 14;
	return k < 7 ? k : 14 - k;
}

/**
 * A big map with the variety of a played one: rolling hills (along either axis neighbouring corners differ by one level
 * at most, so every tile has a slope the loader accepts), sea in the lowest hollows, rail lines and roads.
 */
void MakeBigMap()
{
	CreateMapArrays(2048, 2048);
	for (TileIndex t = 0; t < MapSize(); t++) {
		uint x = TileX(t), y = TileY(t);
		bool border = x == MapMaxX() || y == MapMaxY();
		_m[t] = MapTile{};
		/* Down to sea level at the void border, whose corners are all at 0. */
		uint h = std::min({RollingHeight(x) + RollingHeight(y), MapMaxX() - x, MapMaxY() - y});
		_m[t].type_and_height = (uint8)(border ? MP_VOID << 4 : h);
	}
	for (TileIndex t = 0; t < MapSize(); t++) {
		uint x = TileX(t), y = TileY(t);
		if (x == MapMaxX() || y == MapMaxY()) continue;
		bool low = TileHeight(t) == 0 && TileHeight(t + 1) == 0 && TileHeight(t + MapSizeX()) == 0 && TileHeight(t + MapSizeX() + 1) == 0;
		uint type = low ? MP_WATERWAY : (x % 61 == 0 || y % 53 == 0) ? MP_RAILWAY : (x + y) % 97 == 0 ? MP_STREET : MP_CLEAR;
		MapTile &m = _m[t];
		m.type_and_height = (uint8)(type << 4 | TileHeight(t));
		m.m1 = type == MP_RAILWAY ? 0 : OWNER_NONE;
		m.m2 = (uint16)((x ^ y) & 0x1F);
		m.m5 = type == MP_CLEAR ? 3 : type == MP_RAILWAY ? (x % 61 == 0 ? 2 : 1) : type == MP_STREET ? 5 : 0;
		m.extra_bits = (uint8)((x / 256 + y / 256) % 3);
	}
}

/** A benchmark that cannot do its work says so and stops the whole run: a figure of a failed case means nothing. */
[[noreturn]] void Fail(const char *what)
{
	fprintf(stderr, "benchmark failed: %s\n", what);
	exit(1);
}

std::string BenchPath(const char *name)
{
	char buf[128];
	snprintf(buf, sizeof(buf), "/tmp/corvane-bench-%d-%s", (int)getpid(), name);
	return buf;
}

void FinishSave()
{
	WaitForSaveThread();
	ProcessSaveThreadMessage();
}

/** The graphics of the build tree this program was built in: a load resets the world, which sets the cursor sprite. */
void LoadGraphicsOnce()
{
	if (!bench_tree::UseGameDataDirOnce(Fail)) return;
	LoadSpriteTables();
}

void Setup(const char *format)
{
	LoadGraphicsOnce();
	/* Keep the cursor off the pointer and busy sprites, so that saving does not redraw it. */
	_cursor_state.sprite = 0x7777;
	snprintf(_savegame_format, sizeof(_savegame_format), "%s", format);
	MakeBigMap();
}

/** The chunk stream of the big map: an uncompressed save without its 8-byte header. */
const std::vector<Bytef> &StreamBytes()
{
	static std::vector<Bytef> stream;
	if (stream.empty()) {
		Setup("none");
		std::string path = BenchPath("stream.sav");
		if (SaveOrLoad(path.c_str(), SL_SAVE_GAME) != SLR_DONE) Fail("save of the chunk stream");
		FinishSave();
		FILE *f = fopen(path.c_str(), "rb");
		if (f == nullptr) Fail("reading the chunk stream");
		fseek(f, 0, SEEK_END);
		long size = ftell(f);
		fseek(f, 8, SEEK_SET);
		stream.resize((size_t)size - 8);
		size_t got = fread(stream.data(), 1, stream.size(), f);
		fclose(f);
		remove(path.c_str());
		stream.resize(got);
	}
	return stream;
}

const char *const FORMATS[] = {"zlib", "lzo", "none"};

/** Mean wall time of one iteration of the zlib baselines, for the ratios the game's own cases print. */
double _zlib_deflate_seconds, _zlib_inflate_seconds;

/** Wall time of a benchmark's loop, per iteration. */
struct LoopClock {
	std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
	double PerIteration(const benchmark::State &state) const
	{
		double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		return state.iterations() != 0 ? total / (double)state.iterations() : 0;
	}
};

/* zlib alone on the same chunk stream, at the savegame's level 6. */
void BM_ZlibDeflateSameBytes(benchmark::State &state)
{
	const std::vector<Bytef> &in = StreamBytes();
	std::vector<Bytef> out(compressBound(in.size()));
	LoopClock clock;
	for (auto _ : state) {
		uLongf len = out.size();
		if (compress2(out.data(), &len, in.data(), in.size(), 6) != Z_OK) Fail("deflate");
		benchmark::DoNotOptimize(len);
	}
	_zlib_deflate_seconds = clock.PerIteration(state);
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}
BENCHMARK(BM_ZlibDeflateSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibInflateSameBytes(benchmark::State &state)
{
	const std::vector<Bytef> &in = StreamBytes();
	std::vector<Bytef> packed(compressBound(in.size()));
	uLongf packed_len = packed.size();
	compress2(packed.data(), &packed_len, in.data(), in.size(), 6);
	std::vector<Bytef> out(in.size());
	LoopClock clock;
	for (auto _ : state) {
		uLongf len = out.size();
		if (uncompress(out.data(), &len, packed.data(), packed_len) != Z_OK) Fail("inflate");
		benchmark::DoNotOptimize(len);
	}
	_zlib_inflate_seconds = clock.PerIteration(state);
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}
BENCHMARK(BM_ZlibInflateSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveGame(benchmark::State &state)
{
	Setup(FORMATS[state.range(0)]);
	std::string path = BenchPath("save.sav");
	LoopClock clock;
	for (auto _ : state) {
		if (SaveOrLoad(path.c_str(), SL_SAVE_GAME) != SLR_DONE) Fail("save");
		FinishSave();
	}
	double seconds = clock.PerIteration(state);
	remove(path.c_str());
	state.SetLabel(FORMATS[state.range(0)]);
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)StreamBytes().size());
	/* The zlib save beside zlib's own deflate of the same bytes (the aim: at most 1.2 times). */
	if (state.range(0) == 0 && _zlib_deflate_seconds > 0) state.counters["x_zlib_deflate"] = seconds / _zlib_deflate_seconds;
}
BENCHMARK(BM_SaveGame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGame(benchmark::State &state)
{
	Setup(FORMATS[state.range(0)]);
	std::string path = BenchPath("load.sav");
	if (SaveOrLoad(path.c_str(), SL_SAVE_GAME) != SLR_DONE) Fail("save before the load");
	FinishSave();
	LoopClock clock;
	for (auto _ : state) {
		if (SaveOrLoad(path.c_str(), SL_LOAD) != SLR_DONE) Fail("load");
	}
	double seconds = clock.PerIteration(state);
	remove(path.c_str());
	state.SetLabel(FORMATS[state.range(0)]);
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)StreamBytes().size());
	/* The zlib load beside zlib's own inflate of the same bytes (the aim: at most twice). */
	if (state.range(0) == 0 && _zlib_inflate_seconds > 0) state.counters["x_zlib_inflate"] = seconds / _zlib_inflate_seconds;
}
BENCHMARK(BM_LoadGame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
