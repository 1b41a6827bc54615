/** @file industry.cpp Industries. */
#include "economy/industry.h"

// Stand-in: the industry pool is empty until industries exist.
Industry *GetIndustry(uint) { return nullptr; }

const IndustrySpec *GetIndustrySpec(uint type)
{
	static const IndustrySpec spec = {0x4802};
	assert(type < 37);
	return &spec;
}
