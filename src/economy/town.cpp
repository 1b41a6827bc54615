/** @file town.cpp Towns. */
#include "economy/town.h"
#include "core/random.h"

static void TownPoolNewBlock(uint start)
{
	for (uint i = start; i < _Town_pool.total_items; i++) GetPoolItem<Town>(&_Town_pool, i)->index = (uint16)i;
}

// Stand-in: the town module defines its pool with its full record.
ItemPool _Town_pool = MakeItemPool(POOL_TOWN, sizeof(Town), TownPoolNewBlock);

Town *GetTown(uint index) { return index < _Town_pool.total_items ? GetPoolItem<Town>(&_Town_pool, index) : nullptr; }
uint GetTownPoolSize() { return _Town_pool.total_items; }

Town *GetRandomTown()
{
	uint count = 0;
	for (uint i = 0; i < GetTownPoolSize(); i++) count += IsValidTown(GetTown(i)) ? 1 : 0;
	/* The draw is made even without towns, so that a game takes the same draws whatever the pool holds. */
	uint n = GameRandomBelow(count);
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (IsValidTown(t) && n-- == 0) return t;
	}
	return nullptr;
}
