/*
 * Checks that a pool of fixed-size items grows by whole blocks, refuses to pass its limit, and
 * zeroes and renumbers what it hands out. The first two tests rebuild the shared _test_pool, whose
 * callbacks number new items and log cleaned ranges in _cleaned, and release it at their end. The
 * last test only compares the game's limit constants with a table.
 */
#include <gtest/gtest.h>

#include "core/pool.h"

#include <vector>

namespace {

struct Item {
	uint16 index;
	uint16 payload;
};

// Inclusive first and last indices in call order; the first block of four is logged as {0, 3}.
std::vector<std::pair<uint, uint>> _cleaned;
ItemPool _test_pool;

// Runs from the first new item to total_items, so the pool must have counted the new block before
// this is called. It works on _test_pool itself, which is why the tests use that global.
void NumberItems(uint start)
{
	for (uint i = start; i < _test_pool.total_items; i++) GetPoolItem<Item>(&_test_pool, i)->index = (uint16)i;
}

void CleanItems(uint first, uint last) { _cleaned.emplace_back(first, last); }

constexpr PoolLimits TEST_LIMITS = {"Test", 3, 2}; // 3 blocks of 4 items

} // namespace

TEST(Pool, GrowsByZeroedNumberedBlocksAndRefusesAtTheLimit)
{
	_test_pool = MakeItemPool(TEST_LIMITS, sizeof(Item), NumberItems, CleanItems);
	_cleaned.clear();

	// Index 5 lies in block 5 / 4 = 1, so two blocks, eight items, are needed.
	EXPECT_TRUE(GrowPoolToIndex(&_test_pool, 5));
	EXPECT_EQ(_test_pool.current_blocks, 2u);
	EXPECT_EQ(_test_pool.total_items, 8u);
	for (uint i = 0; i < 8; i++) {
		EXPECT_EQ(GetPoolItem<Item>(&_test_pool, i)->index, i);
		EXPECT_EQ(GetPoolItem<Item>(&_test_pool, i)->payload, 0);
	}

	EXPECT_TRUE(AddPoolBlock(&_test_pool));
	EXPECT_FALSE(AddPoolBlock(&_test_pool));        // at the limit: refused, not fatal
	EXPECT_FALSE(GrowPoolToIndex(&_test_pool, 12)); // 12 needs a fourth block
	// Index 11 is the last item of the third block, so this succeeds without growing.
	EXPECT_TRUE(GrowPoolToIndex(&_test_pool, 11));
	EXPECT_EQ(_test_pool.total_items, 12u);

	ReleasePoolBlocks(&_test_pool);
	EXPECT_EQ(_cleaned, (std::vector<std::pair<uint, uint>>{{0, 3}, {4, 7}, {8, 11}}));
	EXPECT_EQ(_test_pool.total_items, 0u);
	EXPECT_EQ(_test_pool.current_blocks, 0u);

	/* Releasing an empty pool does nothing; a released pool grows again from zeros. */
	_cleaned.clear();
	ReleasePoolBlocks(&_test_pool);
	EXPECT_TRUE(_cleaned.empty());
	EXPECT_TRUE(AddPoolBlock(&_test_pool));
	EXPECT_EQ(GetPoolItem<Item>(&_test_pool, 3)->index, 3);
	ReleasePoolBlocks(&_test_pool);
}

TEST(Pool, ResetKeepsTheFirstBlocksClearedAndRenumbered)
{
	_test_pool = MakeItemPool(TEST_LIMITS, sizeof(Item), NumberItems, CleanItems);
	ASSERT_TRUE(GrowPoolToIndex(&_test_pool, 11));
	// Dirties each payload, so the zeros after the reset prove clearing.
	for (uint i = 0; i < 12; i++) GetPoolItem<Item>(&_test_pool, i)->payload = 7;
	Item *first = GetPoolItem<Item>(&_test_pool, 0);

	/* Fewer blocks: every block is cleaned, the first ones come back zeroed and numbered. */
	_cleaned.clear();
	EXPECT_TRUE(ResetPoolBlocks(&_test_pool, 2));
	EXPECT_EQ(_cleaned, (std::vector<std::pair<uint, uint>>{{0, 3}, {4, 7}, {8, 11}}));
	EXPECT_EQ(_test_pool.current_blocks, 2u);
	EXPECT_EQ(_test_pool.total_items, 8u);
	// The kept block must stay at its address, not be allocated anew.
	EXPECT_EQ(GetPoolItem<Item>(&_test_pool, 0), first);
	for (uint i = 0; i < 8; i++) {
		EXPECT_EQ(GetPoolItem<Item>(&_test_pool, i)->index, i);
		EXPECT_EQ(GetPoolItem<Item>(&_test_pool, i)->payload, 0);
	}

	/* More blocks than it has: it grows to them; past the limit it says so. */
	EXPECT_TRUE(ResetPoolBlocks(&_test_pool, 3));
	EXPECT_EQ(_test_pool.total_items, 12u);
	EXPECT_EQ(GetPoolItem<Item>(&_test_pool, 11)->index, 11);
	EXPECT_FALSE(ResetPoolBlocks(&_test_pool, 4));
	EXPECT_EQ(_test_pool.current_blocks, 3u);

	/* An empty pool grows from nothing. */
	ReleasePoolBlocks(&_test_pool);
	EXPECT_TRUE(ResetPoolBlocks(&_test_pool, 1));
	EXPECT_EQ(GetPoolItem<Item>(&_test_pool, 3)->index, 3);
	ReleasePoolBlocks(&_test_pool);
}

TEST(Pool, GameLimits)
{
	struct Case {
		PoolLimits limits;
		const char *title;
		uint blocks, items_per_block;
	} cases[] = {
		{POOL_DEPOT, "Depot", 8000, 8},
		{POOL_ENGINE_RENEW, "EngineRenew", 8000, 8},
		{POOL_INDUSTRY, "Industry", 8000, 8},
		{POOL_SOUND_INTERNAL, "SoundInternal", 1000, 8},
		{POOL_SPRITE_GROUP, "SpriteGroup", 8000, 16},
		{POOL_ORDER, "Order", 1000, 64},
		{POOL_SAVEGAME, "Savegame", 500, 131072},
		{POOL_SIGN, "Sign", 16000, 4},
		{POOL_STATION, "Station", 1000, 64},
		{POOL_ROAD_STOP, "RoadStop", 2000, 32},
		{POOL_TOWN, "Town", 8000, 8},
		{POOL_VEHICLE, "Vehicle", 125, 512},
		{POOL_WAYPOINT, "Waypoint", 8000, 8},
	};
	for (const Case &c : cases) {
		EXPECT_STREQ(c.limits.title, c.title);
		EXPECT_EQ(c.limits.max_blocks, c.blocks) << c.title;
		// The size is stored as a shift: 2 bits give 4 items, 17 bits give 131072.
		EXPECT_EQ(1u << c.limits.block_size_bits, c.items_per_block) << c.title;
	}
}
