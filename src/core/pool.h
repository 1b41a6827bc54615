/** @file pool.h Item pools: fixed-size records allocated in blocks and addressed by index. */
#ifndef CORE_POOL_H
#define CORE_POOL_H

#include "core/stdafx.h"

/** Called with the index of the first item of a freshly added (zero-filled) block. */
using PoolNewBlockProc = void (*)(uint start_item);
/** Called with the first and last item index of a block about to be freed. */
using PoolCleanBlockProc = void (*)(uint start_item, uint end_item);

struct ItemPool {
	const char *title;
	uint max_blocks;
	uint block_size_bits;          ///< log2 of the items per block.
	uint item_size;                ///< Bytes per item.
	PoolNewBlockProc new_block_proc;     ///< May be null.
	PoolCleanBlockProc clean_block_proc; ///< May be null.

	uint current_blocks;
	uint total_items;
	byte **blocks;
	uint allocated_blocks; ///< blocks[current_blocks..allocated_blocks) are spare memory a later growth clears and reuses
};

/** Title and limits of one of the game's pools; the owner of the records supplies the item size and procedures. */
struct PoolLimits {
	const char *title;
	uint max_blocks;
	uint block_size_bits;
};

inline constexpr PoolLimits POOL_DEPOT = {"Depot", 8000, 3};
inline constexpr PoolLimits POOL_ENGINE_RENEW = {"EngineRenew", 8000, 3};
inline constexpr PoolLimits POOL_INDUSTRY = {"Industry", 8000, 3};
inline constexpr PoolLimits POOL_SOUND_INTERNAL = {"SoundInternal", 1000, 3};
inline constexpr PoolLimits POOL_SPRITE_GROUP = {"SpriteGroup", 8000, 4};
inline constexpr PoolLimits POOL_ORDER = {"Order", 1000, 6};
inline constexpr PoolLimits POOL_SAVEGAME = {"Savegame", 500, 17};
inline constexpr PoolLimits POOL_SIGN = {"Sign", 16000, 2};
inline constexpr PoolLimits POOL_STATION = {"Station", 1000, 6};
inline constexpr PoolLimits POOL_ROAD_STOP = {"RoadStop", 2000, 5};
inline constexpr PoolLimits POOL_TOWN = {"Town", 8000, 3};
inline constexpr PoolLimits POOL_VEHICLE = {"Vehicle", 125, 9};
inline constexpr PoolLimits POOL_WAYPOINT = {"Waypoint", 8000, 3};

/** A constant initialiser for a pool object, so that defining a pool runs no code at start-up. */
constexpr ItemPool MakeItemPool(const PoolLimits &limits, uint item_size, PoolNewBlockProc new_block = nullptr, PoolCleanBlockProc clean_block = nullptr)
{
	return ItemPool{limits.title, limits.max_blocks, limits.block_size_bits, item_size, new_block, clean_block, 0, 0, nullptr, 0};
}

/** Adds one zero-filled block; false when the pool is at its block limit. Running out of memory is fatal. */
bool AddPoolBlock(ItemPool *pool);
/** Adds blocks until the index exists; false as soon as one cannot be added. */
bool GrowPoolToIndex(ItemPool *pool, uint index);
/**
 * Cleans every block and leaves the pool with exactly @p blocks zero-filled blocks (new-block procedure run), reusing the
 * memory of the ones it had (blocks past them stay allocated as spares for the next growth); false when the pool cannot
 * have that many.
 */
bool ResetPoolBlocks(ItemPool *pool, uint blocks);
/** Cleans and frees every block, spares included; the pool can grow again afterwards. */
void ReleasePoolBlocks(ItemPool *pool);

inline uint PoolItemsPerBlock(const ItemPool *pool) { return 1U << pool->block_size_bits; }

/* Item lookups and the numbering of whole blocks decide nothing an input could steer, and every load runs them thousands
 * of times: under clang they go without a fuzzer's coverage callbacks (kept out of line, so that they stay without);
 * the sanitizers still watch them. */
#if defined(__clang__)
#define POOL_PLAIN_CODE __attribute__((no_sanitize("coverage"), noinline))
#else
#define POOL_PLAIN_CODE
#endif

/** Address of the item with the given index; the index must exist. */
POOL_PLAIN_CODE inline void *GetPoolItemRaw(const ItemPool *pool, uint index)
{
	assert(index < pool->total_items);
	return pool->blocks[index >> pool->block_size_bits] + (size_t)(index & (PoolItemsPerBlock(pool) - 1)) * pool->item_size;
}

template <typename T>
inline T *GetPoolItem(const ItemPool *pool, uint index)
{
	assert(pool->item_size == sizeof(T));
	return static_cast<T *>(GetPoolItemRaw(pool, index));
}

/** The records of the block that starts at item @p start_item, side by side: PoolItemsPerBlock of them. */
template <typename T> inline T *GetPoolBlockItems(const ItemPool *pool, uint start_item)
{
	assert((start_item & (PoolItemsPerBlock(pool) - 1)) == 0);
	return GetPoolItem<T>(pool, start_item);
}

#endif /* CORE_POOL_H */
