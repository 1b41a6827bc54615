/** @file random.h The game's random generator (repeatable) and the interface random generator (free-running). */
#ifndef CORE_RANDOM_H
#define CORE_RANDOM_H

#include "core/stdafx.h"

/** State of the game generator (MT19937). */
struct MTState {
	uint32 state[624];
	int left;      ///< Words left before the state is regenerated; -1 while never seeded.
	uint32 next;   ///< Index of the next state word to temper and return.
};

extern MTState _mt_state;

/**
 * Pair 0 holds the world-generation seed (saved with the date); pair 1 is the
 * interface generator's state.
 */
extern uint32 _random_seed_pairs[2][2];

void SeedGameRandom(uint32 seed);
uint32 NextGameRandom();
/** A value 0..n-1 (n at most 65536) from the low 16 bits of one draw. */
inline uint GameRandomBelow(uint n) { return (uint)(((uint64)n * (NextGameRandom() & 0xFFFF)) >> 16); }

uint32 NextUnsyncedRandom();
inline uint UnsyncedRandomBelow(uint n) { return (uint)(((uint64)n * (NextUnsyncedRandom() & 0xFFFF)) >> 16); }

/** The processor cycle counter used for timing statistics; not available here. */
inline uint64 ReadCycleCounter() { return 0; }

#endif /* CORE_RANDOM_H */
