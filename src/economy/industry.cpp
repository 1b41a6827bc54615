/** @file industry.cpp Industries: the pool, the type lookups and the INDY chunk. */
#include "economy/industry.h"

#include "core/random.h"
#include "core/saveload/saveload.h"
#include "economy/town.h"

// Keeps the industries in a growing pool of numbered slots, finds them by number, by tile or at
// random, and saves and loads them. A slot may be unused, so walks over the pool test each one
// with IsValidIndustry. Loading fills the slots first, and CheckLoadedIndustries then compares
// them with the map and the towns, so it must run once both are loaded. The load also recounts the
// industries and sets the dirty flag of the list.
bool _industry_list_dirty;
// Rebuilt from zero by a load. AllocateIndustry does not change it, so whoever founds an industry
// has to count it.
uint _industry_count;

// Writes each new slot's own number into it. The loop ends at total_items, so the pool must
// already count the new block when it calls this.
static void IndustryPoolNewBlock(uint start)
{
	for (uint i = start; i < _Industry_pool.total_items; i++) GetPoolItem<Industry>(&_Industry_pool, i)->index = (uint16)i;
}

ItemPool _Industry_pool = MakeItemPool(POOL_INDUSTRY, sizeof(Industry), IndustryPoolNewBlock);

// Gives null beyond the pool, but a slot within it may still be unused.
Industry *GetIndustry(uint index) { return index < _Industry_pool.total_items ? GetPoolItem<Industry>(&_Industry_pool, index) : nullptr; }
uint GetIndustryPoolSize() { return _Industry_pool.total_items; }

// Does not check the tile type, so the caller must pass an industry tile.
Industry *GetIndustryByTile(TileIndex t)
{
	return GetIndustry(GetIndustryIndex(t));
}

// Hands out the first unused slot, cleared except for its number. If all are taken, it adds a
// block and searches again; null means the pool could not grow.
Industry *AllocateIndustry()
{
	for (;;) {
		for (uint i = 0; i < _Industry_pool.total_items; i++) {
			Industry *ind = GetIndustry(i);
			if (IsValidIndustry(ind)) continue;
			// Kept aside because the reset below wipes the whole struct, number included.
			uint16 index = ind->index;
			*ind = Industry{};
			ind->index = index;
			return ind;
		}
		if (!AddPoolBlock(&_Industry_pool)) return nullptr;
	}
}

// Counts the valid industries, draws a number below that count and walks to that one. With three
// industries and a draw of 1, the second valid one is returned.
Industry *GetRandomIndustry()
{
	uint count = 0;
	for (uint i = 0; i < _Industry_pool.total_items; i++) count += IsValidIndustry(GetIndustry(i)) ? 1 : 0;
	/* The draw is made even without industries, so that a game takes the same draws whatever the pool holds. */
	uint n = GameRandomBelow(count);
	for (uint i = 0; i < _Industry_pool.total_items; i++) {
		Industry *ind = GetIndustry(i);
		// The count goes down on valid slots only, since the left side is tested first.
		if (IsValidIndustry(ind) && n-- == 0) return ind;
	}
	return nullptr;
}

const IndustrySpec *GetIndustrySpec(uint type)
{
	assert(type < NUM_INDUSTRY_TYPES);
	return &_industry_specs[type];
}

uint FindIndustryTypeOfTile(TileIndex tile)
{
	const Industry *i = GetIndustry(GetIndustryIndex(tile));
	return i != nullptr && IsValidIndustry(i) ? i->type : 255;
}

// Searches ranges whose first and last graphics both belong to the group; the first match wins.
uint FindIndustryGroupOfTile(TileIndex tile)
{
	assert(IsTileType(tile, MP_INDUSTRY));
	uint gfx = GetIndustryGfx(tile);
	for (uint g = 0; g < NUM_INDUSTRY_TYPES; g++) {
		if (gfx >= _industry_gfx_groups[g].first && gfx <= _industry_gfx_groups[g].last) return g;
	}
	return NO_INDUSTRY_GROUP;
}

/* ------------------------------------------------------------------------------------------------
 * The INDY chunk
 * ---------------------------------------------------------------------------------------------- */

static const SlFieldDesc _industry_desc[] = {
    SLE_CONDVAR(Industry, xy, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Industry, xy, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_VAR(Industry, width, SLE_UINT8),
    SLE_VAR(Industry, height, SLE_UINT8),
    SLE_REF(Industry, town, SLREF_TOWN),
    SLE_ARR(Industry, produced_cargo, SLE_UINT8, 2),
    SLE_ARR(Industry, cargo_waiting, SLE_UINT16, 2),
    SLE_ARR(Industry, production_rate, SLE_UINT8, 2),
    SLE_ARR(Industry, accepts_cargo, SLE_UINT8, 3),
    SLE_VAR(Industry, prod_level, SLE_UINT8),
    SLE_ARR(Industry, this_month_production, SLE_UINT16, 2),
    SLE_ARR(Industry, this_month_transported, SLE_UINT16, 2),
    SLE_ARR(Industry, last_month_pct_transported, SLE_UINT8, 2),
    SLE_ARR(Industry, last_month_production, SLE_UINT16, 2),
    SLE_ARR(Industry, last_month_transported, SLE_UINT16, 2),
    SLE_VAR(Industry, counter, SLE_UINT16),
    SLE_VAR(Industry, type, SLE_UINT8),
    SLE_VAR(Industry, owner, SLE_UINT8),
    SLE_VAR(Industry, random_color, SLE_UINT8),
    SLE_CONDVAR(Industry, last_prod_year, SLE_FILE_U8 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Industry, last_prod_year, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_VAR(Industry, was_cargo_delivered, SLE_UINT8),
    SLE_CONDNULL(32, 2, SL_MAX_VERSION),
    SLE_END(),
};

static void SaveIndustryChunk()
{
	for (uint i = 0; i < GetIndustryPoolSize(); i++) {
		Industry *ind = GetIndustry(i);
		if (!IsValidIndustry(ind)) continue;
		// The slot number is stored with the element, so gaps in the pool survive and an industry
		// returns to its old slot.
		SlStartElement(i);
		SlSetLength(SlCalcObjLength(ind, _industry_desc));
		SlObjectFields(ind, _industry_desc);
	}
}

static void LoadIndustryChunk()
{
	_industry_count = 0;
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Industry_pool, (uint)index)) SlError("Industries: failed loading savegame: too many industries");
		Industry *ind = GetIndustry((uint)index);
		uint16 keep = ind->index;
		*ind = Industry{};
		// The number is not among the saved fields, so it has to be put back by hand.
		ind->index = keep;
		SlObjectFields(ind, _industry_desc);
		/* The type picks rows of fixed tables; everything else waits for the map and the towns. */
		if (ind->type >= NUM_INDUSTRY_TYPES) SlError("Invalid industry: unknown type");
		if (IsValidIndustry(ind)) _industry_count++;
	}
	_industry_list_dirty = true;
}

extern const SlChunkDesc _industry_chunk_handlers[1] = {
    {SlChunkId("INDY"), SaveIndustryChunk, LoadIndustryChunk, CHUNK_ARRAY | CHUNK_LAST},
};

static bool IsLoadableCargoSlot(uint8 c)
{
	return c < NUM_CARGO || c == CT_NO_CARGO;
}

// Returns null if all is well, or else the message for the first fault found.
const char *CheckLoadedIndustries()
{
	for (uint i = 0; i < GetIndustryPoolSize(); i++) {
		const Industry *ind = GetIndustry(i);
		if (!IsValidIndustry(ind)) continue;
		if (ind->type >= NUM_INDUSTRY_TYPES) return "Invalid industry: unknown type";
		uint x = TileX(ind->xy), y = TileY(ind->xy);
		// The area must end before the last row and column: with MapMaxX() at 255, x 250 allows
		// width 5 but not 6.
		if (ind->xy >= MapSize() || ind->width == 0 || ind->height == 0 || x + ind->width > MapMaxX() ||
		    y + ind->height > MapMaxY()) {
			return "Invalid industry: its area lies off the map";
		}
		if (ind->town == nullptr || !IsValidTown(ind->town)) return "Invalid industry: its town is not in use";
		for (uint8 c : ind->produced_cargo) {
			if (!IsLoadableCargoSlot(c)) return "Invalid industry: unknown cargo";
		}
		for (uint8 c : ind->accepts_cargo) {
			if (!IsLoadableCargoSlot(c)) return "Invalid industry: unknown cargo";
		}
		/* The tree cutting works from the mill on the base tile. */
		if (ind->type == 25 && (!IsTileType(ind->xy, MP_INDUSTRY) || GetIndustryIndex(ind->xy) != i)) {
			return "Invalid industry: a timber mill without its mill";
		}
	}
	// The pass above starts from the industries; this one starts from the tiles and finds those
	// that point to an unused slot or one beyond the pool.
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_INDUSTRY)) continue;
		const Industry *ind = GetIndustry(GetIndustryIndex(t));
		if (ind == nullptr || !IsValidIndustry(ind)) return "Invalid industry tile: no industry in use";
		if (GetIndustryGfx(t) >= NUM_INDUSTRY_GFX) return "Invalid industry tile: unknown graphics";
	}
	return nullptr;
}
