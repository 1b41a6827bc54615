/** @file queue.h The A* engine's containers: a priority queue of four kinds behind one record, and a hash over key pairs. */
#ifndef PATHFIND_NPF_QUEUE_H
#define PATHFIND_NPF_QUEUE_H

#include "core/stdafx.h"

/* ==== Priority queue ==== */

struct PfQueue;

using PfQueuePushProc = bool(PfQueue *q, void *item, int32 priority);
using PfQueuePopProc = void *(PfQueue *q);
using PfQueueRemoveProc = bool(PfQueue *q, void *item, int32 priority);
using PfQueueClearProc = void(PfQueue *q, bool free_values);

/** The heap grows by blocks of this many elements. */
static constexpr uint BINARY_HEAP_BLOCKSIZE_BITS = 10;
static constexpr uint BINARY_HEAP_BLOCKSIZE = 1 << BINARY_HEAP_BLOCKSIZE_BITS;
static constexpr uint BINARY_HEAP_BLOCKSIZE_MASK = BINARY_HEAP_BLOCKSIZE - 1;

struct BinaryHeapElement {
	void *item;
	int32 priority;
};

struct InsSortNode {
	void *item;
	int32 priority;
	InsSortNode *next;
};

struct PfQueue {
	PfQueuePushProc *push;
	PfQueuePopProc *pop;
	PfQueueRemoveProc *remove;
	PfQueueClearProc *clear;
	PfQueueClearProc *destroy; ///< empties the queue, frees its storage and, when it owns itself, the record
	union {
		struct {
			uint32 max_size;
			uint32 size;
			void **elements;
		} stack;
		struct {
			uint32 max_size;
			uint32 head; ///< next slot to fill
			uint32 tail; ///< oldest item
			void **elements;
		} fifo;
		struct {
			InsSortNode *first;
		} inssort;
		struct {
			uint32 max_size;
			uint32 size;
			uint32 blocks; ///< element blocks allocated so far
			BinaryHeapElement **elements;
		} binaryheap;
	} data;
	bool owns_self;
};

/** A binary heap of at most max_size items in a record the caller provides; the smallest priority comes first. */
void init_BinaryHeap(PfQueue *q, uint max_size);
PfQueue *new_BinaryHeap(uint max_size);
/** A sorted list in a record the caller provides; among equal priorities the newest comes first. */
void init_InsSort(PfQueue *q);
PfQueue *new_InsSort();
/** A stack and a ring of max_size slots (the ring holds one item less); both ignore priorities. */
PfQueue *new_Stack(uint max_size);
PfQueue *new_Fifo(uint max_size);

/* ==== Hash over two keys ==== */

/** Maps a key pair to a bucket in 0 .. num_buckets - 1. */
using PfHashProc = uint(uint key1, uint key2);

struct PfHashEntry {
	uint key1;
	uint key2;
	void *value; ///< never null while stored
	PfHashEntry *next;
};

struct PfHash {
	PfHashProc *hash_proc;
	uint count;
	uint num_buckets;
	/** The first entry of each bucket; further entries of a bucket are chained behind it one by one. */
	PfHashEntry *buckets;
	/** One flag per bucket, in the same allocation right after the buckets: the bucket's own entry is occupied. */
	bool *in_use;
	bool owns_self;
};

void init_Hash(PfHash *h, PfHashProc *hash_proc, uint num_buckets);
PfHash *PfHash_New(PfHashProc *hash_proc, uint num_buckets);
/** The entry of the key pair or null; *prev_out (when given) gets the chained entry before it, or the chain's last entry when absent. */
PfHashEntry *PfHash_Find(const PfHash *h, uint key1, uint key2, PfHashEntry **prev_out);
void *PfHash_Get(const PfHash *h, uint key1, uint key2);
/** Stores the value; answers the value it replaced, null when the key pair is new. */
void *PfHash_Put(PfHash *h, uint key1, uint key2, void *value);
/** Takes the key pair out; answers its value, null when it was absent. */
void *PfHash_Remove(PfHash *h, uint key1, uint key2);
uint PfHash_Count(const PfHash *h);
void PfHash_Clear(PfHash *h, bool free_values);
void PfHash_Destroy(PfHash *h, bool free_values);

/** Memory for the pathfinders: running out is fatal, with a message. */
void *PfAlloc(size_t size);
void *PfCalloc(size_t count, size_t size);

#endif /* PATHFIND_NPF_QUEUE_H */
