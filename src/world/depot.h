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

/** Whether the tile is a depot of the transport type: a train depot, a road depot or a ship depot. */
inline bool IsTileDepotType(TileIndex tile, uint transport_type)
{
	switch (transport_type) {
		case 0: return IsTileType(tile, MP_RAILWAY) && (_m[tile].m5 & 0xFC) == 0xC0;
		case 1: return IsTileType(tile, MP_STREET) && (_m[tile].m5 & 0xF0) == 0x20;
		case 2: return IsTileType(tile, MP_WATERWAY) && (_m[tile].m5 & 0xFC) == 0x80;
		default: assert(0); return false;
	}
}

#endif /* WORLD_DEPOT_H */
