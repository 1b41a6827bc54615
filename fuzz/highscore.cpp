/** @file highscore.cpp Fuzz target: the reader of the high-score file hs.dat. */
#include "core/highscore.h"

#include <cassert>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	memset(_highscore_table, 0, sizeof(_highscore_table));
	ReadHighScoreData(data, size);
	for (const auto &table : _highscore_table) {
		for (const HighScore &hs : table) {
			/* Every name stays terminated inside its field. */
			assert(memchr(hs.name, 0, sizeof(hs.name)) != nullptr);
			assert(hs.title == 0 || hs.title == PerformanceTitleForScore(hs.score));
		}
	}
	return 0;
}
