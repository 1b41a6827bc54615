/** @file build_tree.h What the benchmarks share about the build tree they were built in. */
#pragma once

#include <string>
#include <unistd.h>

namespace bench_tree {

/** The data directory of the game laid out in this program's build tree (with a trailing slash); "" when unknown. */
inline std::string GameDataDir()
{
	char self[4096];
	ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (n <= 0) return "";
	self[n] = '\0';
	std::string dir(self);
	return dir.substr(0, dir.rfind('/')) + "/../game/data/";
}

} // namespace bench_tree
