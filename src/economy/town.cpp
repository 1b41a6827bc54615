/** @file town.cpp Towns: the pool, labels, lookups and the CITY chunk. */
#include "economy/town.h"

#include "table/strings.h"

#include "core/landscape.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/house.h"
#include "economy/subsidy.h"
#include "strings/strings.h"
#include "window/window.h"
#include "world/rail_map.h"
#include "world/road_map.h"

static void TownPoolNewBlock(uint start)
{
	for (uint i = start; i < _Town_pool.total_items; i++)
		GetPoolItem<Town>(&_Town_pool, i)->index = (uint16)i;
}

ItemPool _Town_pool = MakeItemPool(POOL_TOWN, sizeof(Town), TownPoolNewBlock);
uint32 _town_count;
uint32 _next_town_to_visit;
uint32 _town_tick_accumulator;
uint8 _town_list_dirty;
uint8 _town_directory_order;

Town *GetTown(uint index)
{
	return index < _Town_pool.total_items ? GetPoolItem<Town>(&_Town_pool, index) : nullptr;
}
uint GetTownPoolSize()
{
	return _Town_pool.total_items;
}

Town *GetTownIfValid(uint index)
{
	Town *t = GetTown(index);
	return t != nullptr && IsValidTown(t) ? t : nullptr;
}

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

/** Clears the record to zero, all but its pool index. */
static void ClearTownRecord(Town *t)
{
	uint16 index = t->index;
	*t = Town{};
	t->index = index;
}

void ResetTowns()
{
	ResetPoolBlocks(&_Town_pool, 1);
	_town_count = 0;
	_next_town_to_visit = 0;
	_town_tick_accumulator = 0;
	_town_list_dirty = 1;
	ResetSubsidies();
}

Town *AllocateTownRecord()
{
	for (;;) {
		for (uint i = 0; i < GetTownPoolSize(); i++) {
			Town *t = GetTown(i);
			if (!IsValidTown(t)) {
				ClearTownRecord(t);
				return t;
			}
		}
		if (!AddPoolBlock(&_Town_pool)) return nullptr;
	}
}

void UpdateTownPassengerLimits(Town *t)
{
	t->passengers_last_month = t->inhabitants / 8;
	t->mail_last_month = t->inhabitants / 16;
}

void AddTownInhabitants(Town *t, int amount)
{
	t->inhabitants = (uint32)((int64)t->inhabitants + amount);
	MarkWindowDirtyByKey(WCLS_TOWN_VIEW, t->index);
	RefreshTownSign(t);
	if (_town_directory_order & 2) _town_list_dirty = 1;
}

static void MarkTownLabelDirty(const Town *t)
{
	MarkAllViewportsDirty(t->label.left - 6, t->label.top - 3, t->label.left + 4 * t->label.width_normal + 12, t->label.top + 45);
}

void RefreshTownSign(Town *t)
{
	MarkTownLabelDirty(t);
	uint x = TileX(t->xy) * TILE_SIZE;
	uint y = TileY(t->xy) * TILE_SIZE;
	int z = (int)GetPointZ(x, y);
	SetDParam(0, t->index);
	SetDParam(1, t->inhabitants);
	StringId str = _patch_settings.population_in_label ? STR_2001_TOWN_LABEL_WITH_POPULATION : STR_2002_TOWN_LABEL_NAME_ONLY;
	PlaceViewportSign(&t->label, ((int)y - (int)x) * 2, (int)x + (int)y - z - 24, str);
	MarkTownLabelDirty(t);
}

void RefreshAllTownSigns()
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		RecomputeTownZoneRadii(t);
		RefreshTownSign(t);
	}
	_town_list_dirty = 1;
}

uint32 SumTownPopulations()
{
	uint32 sum = 0;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		if (IsValidTown(t)) sum += t->inhabitants;
	}
	return sum;
}

Town *FindNearestTown(TileIndex tile, uint32 distance_limit)
{
	Town *best = nullptr;
	uint32 best_dist = distance_limit;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		uint32 d = TileDistanceManhattan(tile, t->xy);
		if (d < best_dist) {
			best = t;
			best_dist = d;
		}
	}
	return best;
}

bool IsTownWithinDistance(TileIndex tile, uint distance)
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		if (IsValidTown(t) && TileDistanceManhattan(tile, t->xy) < distance) return true;
	}
	return false;
}

Town *FindTownForTile(TileIndex tile, uint32 distance_limit)
{
	if (tile < MapSize()) {
		if (IsTileType(tile, MP_HOUSE)) {
			Town *t = GetTownIfValid(GetTownIndex(tile));
			if (t != nullptr) return t;
		} else if (IsTileType(tile, MP_STREET) && GetRoadTileType(tile) <= ROAD_TILE_CROSSING) {
			Owner road_owner = IsLevelCrossingTile(tile) ? GetCrossingRoadOwner(tile) : GetTileOwner(tile);
			if (road_owner == OWNER_TOWN) {
				Town *t = GetTownIfValid(GetTownIndex(tile));
				if (t != nullptr) return t;
			}
		}
	}
	return FindNearestTown(tile, distance_limit);
}
