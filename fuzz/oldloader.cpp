/** @file oldloader.cpp Fuzz target: the loader of the base game's old savegames on arbitrary files. */
#include "core/game_main.h"
#include "core/map.h"
#include "core/saveload/afterload.h"
#include "core/saveload/saveload.h"
#include "strings/strings.h"
#include "vehicle/airport.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

static std::string _path;
static std::string _data_dir;
static int _fd = -1; ///< the file every input is written to, kept open

static void RemoveInputFile()
{
	unlink(_path.c_str());
}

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
	snprintf(buf, sizeof(buf), "%s/corvane-fuzz-oldloader-%d.sv1", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp", (int)getpid());
	_path = buf;
	_fd = open(buf, O_RDWR | O_CREAT | O_TRUNC, 0600);
	atexit(RemoveInputFile);
	CreateMapArrays(256, 256);
	/* The game builds its airport definitions and reads its language at start: a load checks aircraft against the
	 * first and places the labels of stations and signs with the second. */
	BuildAirportStateMachines();
	std::string lang = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/../game/lang/english.lng";
	LoadLanguagePackFile(lang.c_str());
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	/* The input replaces the file's contents in place: the loader reads a file, and opening a new one each time is no
	 * part of what is tested. */
	if (_fd < 0 || ftruncate(_fd, 0) != 0 || pwrite(_fd, data, size, 0) != (ssize_t)size) return 0;

	SaveOrLoadResult r = SaveOrLoad(_path.c_str(), SL_LOAD_OLD_FORMAT);
	/* A game the loader accepts keeps the map's shape that every tile procedure relies on. */
	if (r == SLR_DONE && CheckLoadedTileTypes(true) != nullptr) abort();
	return 0;
}
