/** @file pool.cpp Growing and releasing item pools. */
#include "core/pool.h"

#include <cstdlib>
#include <cstring>

bool AddPoolBlock(ItemPool *pool)
{
	/* At the limit the caller reports its own error ("too many vehicles" and the like). */
	if (pool->current_blocks >= pool->max_blocks) return false;

	uint per_block = PoolItemsPerBlock(pool);
	if (pool->current_blocks < pool->allocated_blocks) {
		/* A spare kept from before the last reset: cleared, it is as good as a new one. */
		memset(pool->blocks[pool->current_blocks], 0, (size_t)per_block * pool->item_size);
	} else {
		byte **blocks = static_cast<byte **>(std::realloc(pool->blocks, sizeof(byte *) * (pool->current_blocks + 1)));
		if (blocks == nullptr) error("Pool: (%s) could not allocate memory for blocks", pool->title);
		pool->blocks = blocks;

		byte *block = static_cast<byte *>(std::calloc(per_block, pool->item_size));
		if (block == nullptr) error("Pool: (%s) could not allocate memory for blocks", pool->title);
		pool->blocks[pool->current_blocks] = block;
		pool->allocated_blocks = pool->current_blocks + 1;
	}

	uint first = pool->current_blocks * per_block;
	pool->total_items = (pool->current_blocks + 1) * per_block;
	if (pool->new_block_proc != nullptr) pool->new_block_proc(first);
	pool->current_blocks++;
	return true;
}

bool GrowPoolToIndex(ItemPool *pool, uint index)
{
	while (pool->total_items <= index) {
		if (!AddPoolBlock(pool)) return false;
	}
	return true;
}

bool ResetPoolBlocks(ItemPool *pool, uint blocks)
{
	/* Every load and new game resets each pool: keeping the memory of its blocks, cleared when used again, saves giving
	 * it back and taking it again (and touching fresh pages) every time. */
	uint per_block = PoolItemsPerBlock(pool);
	for (uint i = 0; i < pool->current_blocks; i++) {
		if (pool->clean_block_proc != nullptr) pool->clean_block_proc(i * per_block, (i + 1) * per_block - 1);
	}
	pool->current_blocks = 0;
	pool->total_items = 0;
	while (pool->current_blocks < blocks) {
		if (!AddPoolBlock(pool)) return false;
	}
	return true;
}

void ReleasePoolBlocks(ItemPool *pool)
{
	uint per_block = PoolItemsPerBlock(pool);
	for (uint i = 0; i < pool->allocated_blocks; i++) {
		if (i < pool->current_blocks && pool->clean_block_proc != nullptr) pool->clean_block_proc(i * per_block, (i + 1) * per_block - 1);
		std::free(pool->blocks[i]);
	}
	std::free(pool->blocks);
	pool->blocks = nullptr;
	pool->current_blocks = 0;
	pool->allocated_blocks = 0;
	pool->total_items = 0;
}
