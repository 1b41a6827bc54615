/** @file pf_timing.h How long a pathfinder run takes, in microseconds of processor time. */
#ifndef PATHFIND_PF_TIMING_H
#define PATHFIND_PF_TIMING_H

#include "core/stdafx.h"

/** One open interval; owned by the caller between the two calls. */
struct PfTimingRecord {
	uint64 start_cycles;
	uint64 total_cycles;
};

/** Opens an interval at the current cycle count. */
PfTimingRecord *StartPfTimingInterval();
/** Closes the interval, releases its record and answers its length in microseconds. */
uint64 StopPfTimingInterval(PfTimingRecord *record);
/** Cycles as microseconds at the assumed 2.2 GHz clock, truncated. */
uint64 PfCyclesToMicroseconds(uint64 cycles);

#endif /* PATHFIND_PF_TIMING_H */
