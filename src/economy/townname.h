/** @file townname.h Town-name generators. */
#ifndef ECONOMY_TOWNNAME_H
#define ECONOMY_TOWNNAME_H

#include "core/stdafx.h"

/** Writes a UTF-8 town name picked by bits of seed, bounded by last. */
using TownNameGenerator = void (*)(char *buffer, uint32 seed, const char *last);

/** The 21 town-name styles. */
extern const TownNameGenerator _town_name_generators[21];

/** The name bits of a town in a game of the old format, as the current generators of the same style read them (0 for a style the old format did not have). */
uint32 ConvertOldTownNameParts(uint32 parts, uint8 style);

#endif /* ECONOMY_TOWNNAME_H */
