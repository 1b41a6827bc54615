/** @file saveload.cpp Fuzz target: the savegame loader on arbitrary files, every format and chunk. */
#include "core/map.h"
#include "core/saveload/afterload.h"
#include "core/saveload/saveload.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string _path;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	/* The loader prints a line for every refused file; keep the fuzzer's output readable. */
	if (freopen("/dev/null", "w", stdout) == nullptr) return 0;
	char buf[64];
	snprintf(buf, sizeof(buf), "/tmp/corvane-fuzz-saveload-%d.sav", (int)getpid());
	_path = buf;
	CreateMapArrays(64, 64);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FILE *f = fopen(_path.c_str(), "wb");
	if (f == nullptr) return 0;
	fwrite(data, 1, size, f);
	fclose(f);

	SaveOrLoadResult r = SaveOrLoad(_path.c_str(), SL_LOAD);
	/* A game the loader accepts keeps the map's shape that every tile procedure relies on. */
	if (r == SLR_DONE && CheckLoadedTileTypes(true) != nullptr) abort();
	return 0;
}
