/** @file depot.h Depots. */
#ifndef WORLD_DEPOT_H
#define WORLD_DEPOT_H

#include "core/stdafx.h"

// Stand-in: the module is not built yet; these are what other modules call now.
void ResetDepots();

#endif /* WORLD_DEPOT_H */
