/** @file game_data.h What the benchmarks load of the game laid out in their build tree before their first run. */
#pragma once

#include "core/game_main.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "strings/strings.h"

#include "build_tree.h"

#include <string>

namespace bench_tree {

/** How a benchmark stops when it cannot do its work; it does not return. */
using FailFn = void (*)(const char *what);

/**
 * Points the game at the data directory of the build tree, once per program.
 * @return true the first time, false once it was done before.
 */
inline bool UseGameDataDirOnce(FailFn fail)
{
	static std::string data_dir;
	if (!data_dir.empty()) return false;
	data_dir = GameDataDir();
	if (data_dir.empty()) fail("finding the program's own directory");
	_directories.data_dir = data_dir.data();
	return true;
}

/** The language pack of the build tree: towns and stations are named by its texts. */
inline void LoadGameLanguage(FailFn fail)
{
	if (!LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng")) fail("loading the language pack");
}

/** The settings of a fresh configuration, the language pack and the graphics of the build tree; once per program. */
inline void LoadFreshGameOnce(FailFn fail)
{
	if (!UseGameDataDirOnce(fail)) return;
	LoadGameLanguage(fail);
	LoadFromConfig("/nonexistent/corvane-bench.cfg");
	_opt = _newgame_options;
	ApplyNewGamePatches();
	LoadSpriteTables();
}

} // namespace bench_tree
