/** @file industry.cpp Industries. */
#include "economy/industry.h"
#include "core/random.h"
#include "table/strings.h"

// Stand-in: the industry pool is empty until industries exist.

const IndustrySpec *GetIndustrySpec(uint type)
{
	static const IndustrySpec spec = {STR_4802_MINE};
	assert(type < 37);
	return &spec;
}

static void IndustryPoolNewBlock(uint start)
{
	for (uint i = start; i < _Industry_pool.total_items; i++) GetPoolItem<Industry>(&_Industry_pool, i)->index = (uint16)i;
}

// Stand-in: the industry module defines its pool with its full record.
ItemPool _Industry_pool = MakeItemPool(POOL_INDUSTRY, sizeof(Industry), IndustryPoolNewBlock);

Industry *GetIndustry(uint index) { return index < _Industry_pool.total_items ? GetPoolItem<Industry>(&_Industry_pool, index) : nullptr; }

Industry *GetRandomIndustry()
{
	uint count = 0;
	for (uint i = 0; i < _Industry_pool.total_items; i++) count += IsValidIndustry(GetIndustry(i)) ? 1 : 0;
	/* The draw is made even without industries, so that a game takes the same draws whatever the pool holds. */
	uint n = GameRandomBelow(count);
	for (uint i = 0; i < _Industry_pool.total_items; i++) {
		Industry *ind = GetIndustry(i);
		if (IsValidIndustry(ind) && n-- == 0) return ind;
	}
	return nullptr;
}
