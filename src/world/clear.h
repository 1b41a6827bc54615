/** @file clear.h Clear land and terraforming. */
#ifndef WORLD_CLEAR_H
#define WORLD_CLEAR_H

#include "core/stdafx.h"

// Stand-in: the module is not built yet; these are what other modules call now.
void SetSnowLineFromSetting();

#endif /* WORLD_CLEAR_H */
