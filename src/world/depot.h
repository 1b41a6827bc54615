/** @file depot.h Depots. */
#ifndef WORLD_DEPOT_H
#define WORLD_DEPOT_H

#include "core/map.h"
#include "core/pool.h"

// Stand-in: the depot record of the depot module; what the water depots need of it.
struct Depot {
	TileIndex tile; ///< 0 marks a free item
	uint16 town;    ///< index of the town the depot is named after
	uint16 index;
};

extern ItemPool _Depot_pool;

// Stand-in: the depot module's pool, lookups and removal.
void ResetDepots();
/** A free depot item, cleared except for its index; null when the pool cannot grow. */
Depot *ObtainDepot();
/** The depot standing on the tile, or null. */
Depot *FindDepotAtTile(TileIndex tile);
/** Clears the depot's tile to grass and closes its window; the caller frees the item. */
void DeleteDepot(Depot *depot);

#endif /* WORLD_DEPOT_H */
