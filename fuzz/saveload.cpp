/** @file saveload.cpp Fuzz target: the savegame loader on arbitrary files, every format and chunk. */
#include "core/date.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/saveload/afterload.h"
#include "core/saveload/saveload.h"
#include "newbsx/newbsx.h"
#include "strings/strings.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string _path;
static std::string _data_dir;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
	/* A loaded game reloads the sprite tables: use the data files of the build tree this target was built in. */
	std::string self = *argc > 0 ? (*argv)[0] : "";
	size_t slash = self.rfind('/');
	_data_dir = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../game/data/";
	_directories.data_dir = _data_dir.data();

	/* The loader prints a line for every refused file; keep the fuzzer's output readable. */
	if (freopen("/dev/null", "w", stdout) == nullptr) return 0;
	char buf[64];
	snprintf(buf, sizeof(buf), "%s/corvane-fuzz-saveload-%d.sav", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp", (int)getpid());
	_path = buf;
	CreateMapArrays(64, 64);
	/* The game builds its airport definitions and reads its language at start: a load checks stations and aircraft
	 * against the first and places the labels of stations and waypoints with the second. */
	BuildAirportStateMachines();
	std::string lang = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../game/lang/english.lng";
	LoadLanguagePackFile(lang.c_str());
	/* A saved game names its extension files; they are found among the scanned ones (the build's sample too). */
	RescanBSXFiles();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	FILE *f = fopen(_path.c_str(), "wb");
	if (f == nullptr) return 0;
	fwrite(data, 1, size, f);
	fclose(f);

	SaveOrLoadResult r = SaveOrLoad(_path.c_str(), SL_LOAD);
	/* After a load that broke the world the game starts a new one: the date and the engine records half read from a
	 * refused file do not carry over into the next load. */
	if (r == SLR_RESET_WORLD) {
		ChangeCurrentDate(DateFromYearMonthDay(1950, 0, 1));
		SetUpEnginesAtGameStart();
	}
	/* A game the loader accepts keeps the map's shape that every tile procedure relies on. */
	if (r == SLR_DONE && CheckLoadedTileTypes(true) != nullptr) abort();
	return 0;
}
