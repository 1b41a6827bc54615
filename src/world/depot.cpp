/** @file depot.cpp Depots. */
#include "world/depot.h"

#include "core/command.h"
#include "core/landscape.h"
#include "window/window.h"

static void DepotPoolNewBlock(uint start)
{
	for (uint i = start; i < _Depot_pool.total_items; i++)
		GetPoolItem<Depot>(&_Depot_pool, i)->index = (uint16)i;
}

// Stand-in: the depot module owns the pool, its chunk and the train depots.
ItemPool _Depot_pool = MakeItemPool(POOL_DEPOT, sizeof(Depot), DepotPoolNewBlock);

void ResetDepots()
{
	ReleasePoolBlocks(&_Depot_pool);
	AddPoolBlock(&_Depot_pool);
}

Depot *ObtainDepot()
{
	for (;;) {
		for (uint i = 0; i < _Depot_pool.total_items; i++) {
			Depot *d = GetPoolItem<Depot>(&_Depot_pool, i);
			if (d->tile == 0) {
				uint16 index = d->index;
				*d = Depot{};
				d->index = index;
				return d;
			}
		}
		if (!AddPoolBlock(&_Depot_pool)) return nullptr;
	}
}

Depot *FindDepotAtTile(TileIndex tile)
{
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		Depot *d = GetPoolItem<Depot>(&_Depot_pool, i);
		if (d->tile == tile && tile != 0) return d;
	}
	return nullptr;
}

// Stand-in: orders to the depot are cancelled once orders exist.
void DeleteDepot(Depot *depot)
{
	ClearTileToGrass(depot->tile);
	CloseWindowByKey(WCLS_DEPOT, depot->tile);
}
