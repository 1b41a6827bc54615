/** @file saveload.cpp Saving and loading a full 2048x2048 map, beside zlib alone on the same bytes. */
#include "core/map.h"
#include "core/settings.h"
#include "core/saveload/saveload.h"
#include "gfx/gfx.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/** A big map with the variety of a played one: hills, some water, rail and roads. */
void MakeBigMap()
{
	CreateMapArrays(2048, 2048);
	for (TileIndex t = 0; t < MapSize(); t++) {
		uint x = TileX(t), y = TileY(t);
		bool border = x == MapMaxX() || y == MapMaxY();
		uint h = ((x / 37 + y / 23) % 7 + (x * y) % 3) % 16;
		uint type = border ? MP_VOID : h == 0 ? MP_WATERWAY : (x % 61 == 0 || y % 53 == 0) ? MP_RAILWAY : (x + y) % 97 == 0 ? MP_STREET : MP_CLEAR;
		_m[t].type_and_height = (uint8)(type << 4 | (border ? 0 : h));
		_m[t].m1 = type == MP_RAILWAY ? 0 : OWNER_NONE;
		_m[t].m2 = (uint16)((x ^ y) & 0x1F);
		_m[t].m3 = (uint8)(type == MP_RAILWAY ? 1 : 0);
		_m[t].m5 = (uint8)(type == MP_CLEAR ? 3 : (x + 3 * y) & 0x3F);
		_m[t].extra_bits = (uint8)((x / 256 + y / 256) % 3);
	}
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

void Setup(const char *format)
{
	/* No graphics are loaded here: keep the cursor off the pointer and busy sprites. */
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
		SaveOrLoad(path.c_str(), SL_SAVE_GAME);
		FinishSave();
		FILE *f = fopen(path.c_str(), "rb");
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

void BM_SaveGame(benchmark::State &state)
{
	Setup(FORMATS[state.range(0)]);
	std::string path = BenchPath("save.sav");
	for (auto _ : state) {
		if (SaveOrLoad(path.c_str(), SL_SAVE_GAME) != SLR_DONE) state.SkipWithError("save failed");
		FinishSave();
	}
	remove(path.c_str());
	state.SetLabel(FORMATS[state.range(0)]);
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)StreamBytes().size());
}
BENCHMARK(BM_SaveGame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGame(benchmark::State &state)
{
	Setup(FORMATS[state.range(0)]);
	std::string path = BenchPath("load.sav");
	SaveOrLoad(path.c_str(), SL_SAVE_GAME);
	FinishSave();
	for (auto _ : state) {
		if (SaveOrLoad(path.c_str(), SL_LOAD) != SLR_DONE) state.SkipWithError("load failed");
	}
	remove(path.c_str());
	state.SetLabel(FORMATS[state.range(0)]);
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)StreamBytes().size());
}
BENCHMARK(BM_LoadGame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

/* zlib alone on the same chunk stream, at the savegame's level 6. */
void BM_ZlibDeflateSameBytes(benchmark::State &state)
{
	const std::vector<Bytef> &in = StreamBytes();
	std::vector<Bytef> out(compressBound(in.size()));
	for (auto _ : state) {
		uLongf len = out.size();
		if (compress2(out.data(), &len, in.data(), in.size(), 6) != Z_OK) state.SkipWithError("deflate failed");
		benchmark::DoNotOptimize(len);
	}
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
	for (auto _ : state) {
		uLongf len = out.size();
		if (uncompress(out.data(), &len, packed.data(), packed_len) != Z_OK) state.SkipWithError("inflate failed");
		benchmark::DoNotOptimize(len);
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}
BENCHMARK(BM_ZlibInflateSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
