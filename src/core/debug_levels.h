/** @file debug_levels.h The debug-level store shared by the -d option and the console's debug_level command. */
#ifndef CORE_DEBUG_LEVELS_H
#define CORE_DEBUG_LEVELS_H

#include "core/stdafx.h"

#include <array>
#include <cstddef>

static constexpr size_t DEBUG_LEVEL_COUNT = 13;

/** Category names, in the order of the levels. */
static constexpr std::array<const char *, DEBUG_LEVEL_COUNT> _debug_level_names = {
    "ai", "driver", "bsx", "map", "misc", "ms", "net", "spritecache", "oldloader", "ntp", "npf", "yapf", "freetype",
};

/** One level per category; stored and shown only. */
extern std::array<int, DEBUG_LEVEL_COUNT> _debug_levels;

/** Reads a setting such as "3" (all levels) or "net=5 ms=4"; an unknown category is reported and ends the parse. */
void ParseDebugLevels(const char *text);
/** "ai=0, driver=0, ..." with every category, at most 99 characters, into \p buf of \p size bytes. */
void GetDebugLevelString(char *buf, size_t size);
/** Prints "dbg: ..." on standard error and as a console debug line. */
void DebugPrint(const char *fmt, ...) CORVANE_PRINTF(1, 2);

#endif /* CORE_DEBUG_LEVELS_H */
