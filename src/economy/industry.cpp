/** @file industry.cpp Industries. */
#include "economy/industry.h"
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
