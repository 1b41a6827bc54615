/** @file main.cpp Process entry: change to the program's directory, seed the generators, run the game, start the launcher. */
#include "core/game_main.h"

#include <unistd.h>

/** The handheld's menu program, started when the game ends. */
static const char LAUNCHER_DIR[] = "/usr/gp2x";
static const char LAUNCHER_PATH[] = "/usr/gp2x/gp2xmenu";

int main(int argc, char *argv[])
{
	PrepareGameProcess(argc, argv);
	int ret = CorvaneMain(argc, argv);

	/* Hand the machine back to the launcher, but only where it really is. */
	if (chdir(LAUNCHER_DIR) == 0) execl(LAUNCHER_PATH, "gp2xmenu", (char *)nullptr);
	return ret;
}
