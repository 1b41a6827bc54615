/** @file main.cpp Process entry: change to the program's directory, seed the generators, run the game, start the launcher. */
#include "core/game_main.h"
#include "core/random.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

/** The handheld's menu program, started when the game ends. */
static const char LAUNCHER_DIR[] = "/usr/gp2x";
static const char LAUNCHER_PATH[] = "/usr/gp2x/gp2xmenu";

int main(int argc, char *argv[])
{
	/* The game keeps its data and personal files beside the binary. */
	const char *slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
	if (slash != nullptr) {
		std::string dir(argv[0], (size_t)(slash - argv[0]));
		if (dir.empty()) dir = "/";
		if (chdir(dir.c_str()) != 0) {
			/* Stay where we are; the data check reports what is missing. */
		}
	}

	uint32 seed = (uint32)time(nullptr);
	_random_seed_pairs[0][0] = _random_seed_pairs[0][1] = seed;
	_random_seed_pairs[1][0] = _random_seed_pairs[1][1] = seed;
	SeedGameRandom(seed);

	signal(SIGPIPE, SIG_IGN);

	int ret = CorvaneMain(argc, argv);

	/* Hand the machine back to the launcher, but only where it really is. */
	if (chdir(LAUNCHER_DIR) == 0) execl(LAUNCHER_PATH, "gp2xmenu", (char *)nullptr);
	return ret;
}
