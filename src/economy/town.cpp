/** @file town.cpp Towns: the pool, labels, lookups and the CITY chunk. */
#include "economy/town.h"

#include "table/strings.h"

#include "core/landscape.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/house.h"
#include "economy/subsidy.h"
#include "economy/industry.h"
#include "strings/strings.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/waypoint.h"

// Holds the town pool and everything that finds a town: by number, by chance, by distance or by
// the tile it owns. It also places town labels, and saves, loads and checks the towns. A pool item
// is in use when its centre tile is not 0, and free items stay in the pool, so loops over it test
// IsValidTown. Each item gets its number when its block is added and keeps it through clearing and
// loading. On loading, references may be resolved before their towns are read; CheckLoadedTowns
// then refuses those left pointing at a free item.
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

// Free items are returned as well; callers that need a town in use test IsValidTown or call
// GetTownIfValid.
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
	for (uint i = 0; i < GetTownPoolSize(); i++)
		count += IsValidTown(GetTown(i)) ? 1 : 0;
	/* The draw is made even without towns, so that a game takes the same draws whatever the pool holds. */
	uint n = GameRandomBelow(count);
	// The counter goes down only at towns in use, as the validity test comes first. With towns at
	// 0, 2 and 5 and a draw of 1, item 0 lowers it to 0, item 1 is passed over and item 2 is
	// returned.
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (IsValidTown(t) && n-- == 0) return t;
	}
	return nullptr;
}

/** Clears the record to zero, all but its pool index. */
static void ClearTownRecord(Town *t)
{
	// The number is assigned only when a block is added, so wiping it here would leave the item
	// without its right one.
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
	// Offers name towns by number, and new towns will take the same numbers again.
	ResetSubsidies();
}

Town *AllocateTownRecord()
{
	// When no item is free, a block is added and the search runs again, now finding one of the new
	// items.
	for (;;) {
		for (uint i = 0; i < GetTownPoolSize(); i++) {
			Town *t = GetTown(i);
			if (!IsValidTown(t)) {
				ClearTownRecord(t);
				// The centre tile is still 0, so the item counts as free until the caller sets it;
				// a second call before that would return the same record. The count of towns is
				// not raised here either.
				return t;
			}
		}
		if (!AddPoolBlock(&_Town_pool)) return nullptr;
	}
}

// Both are rounded down: 1000 inhabitants give 125 passengers and 62 bags of mail.
void UpdateTownPassengerLimits(Town *t)
{
	t->passengers_last_month = t->inhabitants / 8;
	t->mail_last_month = t->inhabitants / 16;
}

void AddTownInhabitants(Town *t, int amount)
{
	// Nothing stops the sum at zero, so the caller must not take away more than the town has: 30
	// less 50 would be stored as 4294967276.
	t->inhabitants = (uint32)((int64)t->inhabitants + amount);
	MarkWindowDirtyByKey(WCLS_TOWN_VIEW, t->index);
	RefreshTownSign(t);
	// Bit 1 means the directory is sorted by inhabitants; in the other order a changed population
	// moves no entry.
	if (_town_directory_order & 2) _town_list_dirty = 1;
}

static void MarkTownLabelDirty(const Town *t)
{
	// The box is wider than the label on every side. With left 100, top 40 and a width of 50 it
	// runs from 94 to 312 across and from 37 to 85 down.
	MarkAllViewportsDirty(t->label.left - 6, t->label.top - 3, t->label.left + 4 * t->label.width_normal + 12, t->label.top + 45);
}

void RefreshTownSign(Town *t)
{
	// Marked once at the old place and again after the move; without this first call the old label
	// could stay on the screen.
	MarkTownLabelDirty(t);
	uint x = TileX(t->xy) * TILE_SIZE;
	uint y = TileY(t->xy) * TILE_SIZE;
	int z = (int)GetPointZ(x, y);
	SetDParam(0, t->index);
	SetDParam(1, t->inhabitants);
	StringId str = _patch_settings.population_in_label ? STR_2001_TOWN_LABEL_WITH_POPULATION : STR_2002_TOWN_LABEL_NAME_ONLY;
	// The coordinates become signed before the subtraction, which would otherwise wrap for towns
	// with x greater than y. For x 160, y 320 and height 8 the sign is placed at 320 across and
	// 448 down.
	PlaceViewportSign(&t->label, ((int)y - (int)x) * 2, (int)x + (int)y - z - 24, str);
	MarkTownLabelDirty(t);
}

void RefreshAllTownSigns()
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		// Neither the zone radii nor the label are in the savegame, so both have to be worked out
		// again after a load.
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
	// Starting from the limit lets one comparison do both jobs. With a limit of 20, a town at 20
	// is refused, one at 15 is taken, and a later one also at 15 does not replace it.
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

// A tile beyond the map skips the tile tests and goes straight to the search for the nearest town,
// as does a house or road whose number names no town in use.
Town *FindTownForTile(TileIndex tile, uint32 distance_limit)
{
	if (tile < MapSize()) {
		if (IsTileType(tile, MP_HOUSE)) {
			Town *t = GetTownIfValid(GetTownIndex(tile));
			if (t != nullptr) return t;
		} else if (IsTileType(tile, MP_STREET) && GetRoadTileType(tile) <= ROAD_TILE_CROSSING) {
			// On a level crossing the owner of the road is kept apart from the owner of the tile,
			// so it has to be asked for separately.
			Owner road_owner = IsLevelCrossingTile(tile) ? GetCrossingRoadOwner(tile) : GetTileOwner(tile);
			if (road_owner == OWNER_TOWN) {
				Town *t = GetTownIfValid(GetTownIndex(tile));
				if (t != nullptr) return t;
			}
		}
	}
	return FindNearestTown(tile, distance_limit);
}

/* ------------------------------------------------------------------------------------------------
 * The CITY chunk
 * ---------------------------------------------------------------------------------------------- */

uint GetTownIndexForSave(const void *item)
{
	return static_cast<const Town *>(item)->index;
}

void *GetTownForLoad(uint index)
{
	// The pool grows to hold the number, so a pointer can be given out before the town itself has
	// been read. Until then it points at a free item.
	if (!GrowPoolToIndex(&_Town_pool, index)) return nullptr;
	return GetTown(index);
}

// Files up to version 8 hold these counters in 16 bits, later ones in 32; memory has 32 bits
// either way.
#define TOWN_COUNTER(field)                                                                                                                \
	SLE_CONDVAR(Town, field, SLE_FILE_U16 | SLE_VAR_U32, 0, 8), SLE_CONDVAR(Town, field, SLE_UINT32, 9, SL_MAX_VERSION)

// The order of the entries is the layout of the file. Pool number, label and zone radii are left
// out: the first comes from the element's place, the others from RefreshAllTownSigns.
static const SlFieldDesc _town_desc[] = {
    SLE_CONDVAR(Town, xy, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Town, xy, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Town, inhabitants, SLE_FILE_U16 | SLE_VAR_U32, 0, 2),
    SLE_CONDVAR(Town, inhabitants, SLE_UINT32, 3, SL_MAX_VERSION),
    SLE_VAR(Town, house_count, SLE_UINT16),
    SLE_VAR(Town, name_string, SLE_UINT16),
    SLE_VAR(Town, townnameparts, SLE_UINT32),
    SLE_VAR(Town, town_flags, SLE_UINT8),
    SLE_VAR(Town, statue_companies, SLE_UINT8),
    SLE_CONDNULL(1, 0, 1),
    SLE_VAR(Town, rated_companies, SLE_UINT8),
    SLE_ARR(Town, company_rating, SLE_INT16, 8),
    SLE_CONDARR(Town, unwelcome_months, SLE_INT8, 8, 4, SL_MAX_VERSION),
    TOWN_COUNTER(passengers_last_month),
    TOWN_COUNTER(mail_last_month),
    TOWN_COUNTER(passengers_this_month),
    TOWN_COUNTER(mail_this_month),
    TOWN_COUNTER(passengers_moved_last_month),
    TOWN_COUNTER(mail_moved_last_month),
    TOWN_COUNTER(passengers_moved_this_month),
    TOWN_COUNTER(mail_moved_this_month),
    SLE_VAR(Town, passengers_moved_share, SLE_UINT8),
    SLE_VAR(Town, mail_moved_share, SLE_UINT8),
    SLE_VAR(Town, food_last_month, SLE_UINT16),
    SLE_VAR(Town, water_last_month, SLE_UINT16),
    SLE_VAR(Town, food_this_month, SLE_UINT16),
    SLE_VAR(Town, water_this_month, SLE_UINT16),
    SLE_VAR(Town, renewal_countdown, SLE_UINT8),
    SLE_VAR(Town, growth_countdown, SLE_UINT8),
    SLE_VAR(Town, growth_interval, SLE_UINT8),
    SLE_VAR(Town, funding_months, SLE_UINT8),
    SLE_VAR(Town, road_works_months, SLE_UINT8),
    SLE_VAR(Town, exclusive_company, SLE_UINT8),
    SLE_VAR(Town, exclusive_months, SLE_UINT8),
    SLE_CONDNULL(30, 2, SL_MAX_VERSION),
    SLE_END(),
};

static void SaveTownChunk()
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		// The pool number is written as the element number, so gaps left by free items survive and
		// references by number stay right.
		SlStartElement(i);
		SlSetLength(SlCalcObjLength(t, _town_desc));
		SlObjectFields(t, _town_desc);
	}
}

static void LoadTownChunk()
{
	_town_count = 0;
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Town_pool, (uint)index)) SlError("Towns: failed loading savegame: too many towns");
		Town *t = GetTown((uint)index);
		// Clearing first gives zero to fields that an older file lacks, such as unwelcome_months
		// before version 4.
		ClearTownRecord(t);
		SlObjectFields(t, _town_desc);
		/* A record of a free item would be counted while nothing can show it. */
		if (!IsValidTown(t)) SlError("Invalid town: no centre tile");
		_town_count++;
	}
	// The scheduler's position may lie beyond the pool just loaded; it has to be a valid item
	// number.
	if (_next_town_to_visit >= GetTownPoolSize()) _next_town_to_visit = 0;
}

const SlChunkDesc _town_chunk_handlers[1] = {
    {SlChunkId("CITY"), SaveTownChunk, LoadTownChunk, CHUNK_ARRAY | CHUNK_LAST},
};

/** A town index from a file that names no town in use; INVALID_TOWN is allowed where allow_none says so. */
static bool NamesNoTown(uint index, bool allow_none)
{
	if (allow_none && index == INVALID_TOWN) return false;
	return GetTownIfValid(index) == nullptr;
}

static bool IsLoadableTownName(uint16 name)
{
	// Generated names take one string number for each name style; anything outside that range must
	// be a custom name with some text.
	if (name >= SPECSTR_TOWNNAME_START && name < SPECSTR_TOWNNAME_START + NUM_TOWN_NAME_GENERATORS) return true;
	if (!IsUserNameString(name)) return false;
	// Only the first character is looked at, so a cut-off copy is enough.
	char buf[4];
	CopyCustomName(buf, name, lastof(buf));
	return buf[0] != '\0';
}

// Runs once all the chunks are loaded, and returns the first problem found or null. The towns come
// first, since the later tests rely only on which of them are in use.
const char *CheckLoadedTowns(bool check_tiles)
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		// The range test comes first, so that the distance is never taken for a tile beyond the
		// map. A centre on the very edge is refused too.
		if (t->xy >= MapSize() || TileDistanceToMapEdge(t->xy) == 0) return "Invalid town: centre off the map";
		if (!IsLoadableTownName(t->name_string)) return "Invalid town: unknown name";
	}
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		// Having no town is allowed; what is refused is a pointer from GetTownForLoad to an item
		// that no record filled.
		if (IsValidStation(st) && st->town != nullptr && !IsValidTown(st->town)) return "Invalid station: town not in use";
	}
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		const Depot *d = GetPoolItem<Depot>(&_Depot_pool, i);
		/* Depots built on a map without towns name town 0. */
		if (d->tile != 0 && _town_count != 0 && NamesNoTown(d->town, true)) return "Invalid depot: town not in use";
	}
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		const Waypoint *wp = GetWaypoint(i);
		if (IsValidWaypoint(wp) && NamesNoTown(wp->town, true)) return "Invalid waypoint: town not in use";
	}
	for (uint i = 0; i < GetIndustryPoolSize(); i++) {
		const Industry *ind = GetIndustry(i);
		if (IsValidIndustry(ind) && ind->town != nullptr && !IsValidTown(ind->town)) return "Invalid industry: town not in use";
	}
	if (!check_tiles) return nullptr;
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		if (IsTileType(tile, MP_HOUSE)) {
			if (NamesNoTown(GetTownIndex(tile), false)) return "Invalid house: town not in use";
		} else if (IsTileType(tile, MP_STREET) && GetRoadTileType(tile) <= ROAD_TILE_CROSSING) {
			// The same choice of tiles and owner as in FindTownForTile, so the roads whose town
			// number is used there are the ones checked here.
			Owner road_owner = IsLevelCrossingTile(tile) ? GetCrossingRoadOwner(tile) : GetTileOwner(tile);
			if (road_owner == OWNER_TOWN && NamesNoTown(GetTownIndex(tile), false)) return "Invalid road: town not in use";
		}
	}
	return nullptr;
}
