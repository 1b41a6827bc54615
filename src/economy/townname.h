/** @file townname.h Town-name generators. */
#ifndef ECONOMY_TOWNNAME_H
#define ECONOMY_TOWNNAME_H

#include "core/stdafx.h"

/** Writes a UTF-8 town name picked by bits of seed, bounded by last. */
using TownNameGenerator = void (*)(char *buffer, uint32 seed, const char *last);

// Stand-in: the 21 town-name styles.
extern const TownNameGenerator _town_name_generators[21];

#endif /* ECONOMY_TOWNNAME_H */
