/*
 * Pins the exact output of the two random generators, since a changed sequence would change every
 * result drawn from it. The game generator is one global stream that SeedGameRandom restarts and
 * each draw advances, so the tests seed it before comparing. The unsynced generator runs on its
 * own pair of seed words.
 */
#include <gtest/gtest.h>

#include "core/random.h"

#include <vector>

namespace {

std::vector<uint32> Draw(uint count)
{
	std::vector<uint32> v;
	for (uint i = 0; i < count; i++) v.push_back(NextGameRandom());
	return v;
}

} // namespace

/* Golden values from an independent MT19937 twist and tempering over the 69069-seeded state. */
TEST(GameRandom, GoldenSequences)
{
	struct Case {
		uint32 seed;
		uint32 first[3];
		// The state holds 624 words: draw 623 is the last of one batch, 624 the first of the next.
		uint32 at623, at624, at699; // around the second regeneration
	} cases[] = {
		{4357, {0xd13c8af5, 0xffc27482, 0x82a6958b}, 0x2b9061bd, 0x8472d5cf, 0x5df857eb},
		{0, {0xe2450886, 0xf94c56fa, 0x81f0eeaf}, 0x2ccb41a4, 0x440f69ed, 0xcfe2ca80}, // 0 | 1 = 1
		{0xDEADBEEF, {0x9532c5e2, 0x95363136, 0xf943dc14}, 0x2eeddd05, 0x988dbc35, 0x9ed8f5f1},
	};
	for (const Case &c : cases) {
		SeedGameRandom(c.seed);
		std::vector<uint32> v = Draw(700);
		EXPECT_EQ(v[0], c.first[0]) << c.seed;
		EXPECT_EQ(v[1], c.first[1]) << c.seed;
		EXPECT_EQ(v[2], c.first[2]) << c.seed;
		EXPECT_EQ(v[623], c.at623) << c.seed;
		EXPECT_EQ(v[624], c.at624) << c.seed;
		EXPECT_EQ(v[699], c.at699) << c.seed;
	}
}

TEST(GameRandom, SeedOneAndSeedZeroAreTheSameStream)
{
	SeedGameRandom(0);
	std::vector<uint32> a = Draw(10);
	SeedGameRandom(1);
	EXPECT_EQ(Draw(10), a);
}

TEST(GameRandom, NeverSeededStartsAs4357)
{
	// A negative count marks the state as unseeded, so the next draw has to seed it first.
	_mt_state.left = -1;
	std::vector<uint32> a = Draw(5);
	SeedGameRandom(4357);
	EXPECT_EQ(Draw(5), a);
}

TEST(GameRandom, BelowUsesTheLow16Bits)
{
	SeedGameRandom(12345);
	for (int i = 0; i < 2000; i++) {
		EXPECT_EQ(GameRandomBelow(1), 0u);
		EXPECT_LT(GameRandomBelow(4440), 4440u);
		// With this bound the result is the low 16 bits themselves; the product, at most
		// 0xFFFF0000, still fits 32 bits.
		EXPECT_LT(GameRandomBelow(65536), 65536u);
	}
	/* 12345 gives 0x9552f4dc first: (1000 * 0xf4dc) >> 16 = 956. */
	SeedGameRandom(12345);
	EXPECT_EQ(GameRandomBelow(1000), (1000u * 0xf4dcu) >> 16);
}

TEST(UnsyncedRandom, GoldenSequenceAndOwnState)
{
	_random_seed_pairs[1][0] = 0x12345678;
	_random_seed_pairs[1][1] = 0x9ABCDEF0;
	SeedGameRandom(7);
	uint32 game_first = NextGameRandom();
	// Rewinds the game stream, so its next draw must equal game_first unless the unsynced draws
	// touch it.
	SeedGameRandom(7);

	const uint32 expected[] = {0x02468ace, 0x4628acf0, 0x926cc9a7, 0x5641d0e6, 0x4c61e70e};
	for (uint32 e : expected) EXPECT_EQ(NextUnsyncedRandom(), e);
	/* The interface generator never disturbs the game generator. */
	EXPECT_EQ(NextGameRandom(), game_first);
	EXPECT_LT(UnsyncedRandomBelow(10), 10u);
}
