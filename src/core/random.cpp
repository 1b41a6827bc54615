/** @file random.cpp The two random generators. */
#include "core/random.h"

#include <bit>

// The game generator refills 624 words at a time and tempers one per draw; the interface generator
// steps only seed pair 1, so its draws leave the game's sequence alone.
static constexpr uint MT_N = 624;
static constexpr uint MT_M = 397;
static constexpr uint32 MT_MATRIX = 0x9908B0DF;
static constexpr uint32 MT_UPPER = 0x80000000;
static constexpr uint32 MT_LOWER = 0x7FFFFFFF;

MTState _mt_state = {{}, -1, 0};
uint32 _random_seed_pairs[2][2];

void SeedGameRandom(uint32 seed)
{
	/* Multiplicative seeding: each word is the previous one times 69069. */
	uint32 x = seed | 1;
	// An odd start times an odd factor stays odd, so no word is zero; seeds 4 and 5 give the same
	// sequence.
	for (uint i = 0; i < MT_N; i++) {
		_mt_state.state[i] = x;
		x *= 69069U;
	}
	_mt_state.left = 0;
	_mt_state.next = 0;
}

static void RegenerateGameRandom()
{
	uint32 *s = _mt_state.state;
	// Works in place and in ascending order: from i = 227 on, the word 397 ahead wraps to one
	// already renewed.
	for (uint i = 0; i < MT_N; i++) {
		uint32 y = (s[i] & MT_UPPER) | (s[(i + 1) % MT_N] & MT_LOWER);
		s[i] = s[(i + MT_M) % MT_N] ^ (y >> 1) ^ ((y & 1) ? MT_MATRIX : 0);
	}
	_mt_state.left = MT_N;
	_mt_state.next = 0;
}

uint32 NextGameRandom()
{
	// Seeding sets left to 0, so the next check must follow it to regenerate before the first
	// draw.
	if (_mt_state.left < 0) SeedGameRandom(4357);
	if (_mt_state.left == 0) RegenerateGameRandom();
	_mt_state.left--;

	uint32 y = _mt_state.state[_mt_state.next++];
	y ^= y >> 11;
	y ^= (y << 7) & 0x9D2C5680;
	y ^= (y << 15) & 0xEFC60000;
	y ^= y >> 18;
	return y;
}

uint32 NextUnsyncedRandom()
{
	uint32 s0 = _random_seed_pairs[1][0];
	uint32 s1 = _random_seed_pairs[1][1];
	_random_seed_pairs[1][0] = s0 + std::rotr(s1 ^ 0x1234567F, 7) + 1;
	_random_seed_pairs[1][1] = std::rotr(s0, 3) - 1;
	return _random_seed_pairs[1][1];
}
