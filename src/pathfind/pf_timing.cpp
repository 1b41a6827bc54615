/** @file pf_timing.cpp How long a pathfinder run takes. */
#include "pathfind/pf_timing.h"
#include "core/random.h"

#include <cstdlib>

uint64 PfCyclesToMicroseconds(uint64 cycles)
{
	/* Divided first by 2200 so that counts near the top of the range do not wrap on the way. */
	return cycles / 2200;
}

PfTimingRecord *StartPfTimingInterval()
{
	auto *r = static_cast<PfTimingRecord *>(std::malloc(sizeof(PfTimingRecord)));
	if (r == nullptr) error("Out of memory timing a pathfinder run");
	r->total_cycles = 0;
	r->start_cycles = ReadCycleCounter();
	return r;
}

uint64 StopPfTimingInterval(PfTimingRecord *record)
{
	record->total_cycles += ReadCycleCounter() - record->start_cycles;
	uint64 us = PfCyclesToMicroseconds(record->total_cycles);
	std::free(record);
	return us;
}
