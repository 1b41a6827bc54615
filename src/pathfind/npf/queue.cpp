/** @file queue.cpp The A* engine's priority queues (stack, ring, sorted list, binary heap) and its two-key hash. */
#include "pathfind/npf/queue.h"

#include <cstdlib>
#include <cstring>

// Provides the containers of the path search: four queues behind one table of function pointers,
// and a chained hash keyed by two integers. The constructor fills a queue's slots, and callers
// then push, pop, clear and destroy through them without knowing the kind. The init functions
// build in storage the caller supplies, while the new functions allocate the record and set
// owns_self so that destroy frees it too. Items and values are plain pointers, freed by clear and
// destroy only on request, with std::free. Running out of memory is reported through error, except
// in the sorted list's push, which returns false.
void *PfAlloc(size_t size)
{
	void *p = std::malloc(size);
	if (p == nullptr) error("Pathfinder: out of memory allocating %zu bytes", size);
	return p;
}

// The memory comes back zeroed, which the heap relies on: a null block pointer there means a block
// not yet allocated.
void *PfCalloc(size_t count, size_t size)
{
	void *p = std::calloc(count, size);
	if (p == nullptr) error("Pathfinder: out of memory allocating %zu x %zu bytes", count, size);
	return p;
}

// Fills the remove slot of the kinds that cannot take out a single item, so the slot can be called
// on any queue. The queue stays as it was.
static bool QueueRemoveUnsupported(PfQueue *, void *, int32)
{
	return false;
}

/* ==== Stack ==== */

static bool Stack_Push(PfQueue *q, void *item, int32)
{
	// size is also the index of the next free slot. A refused item is not stored, so it remains
	// the caller's to free.
	if (q->data.stack.size == q->data.stack.max_size) return false;
	q->data.stack.elements[q->data.stack.size++] = item;
	return true;
}

static void *Stack_Pop(PfQueue *q)
{
	if (q->data.stack.size == 0) return nullptr;
	return q->data.stack.elements[--q->data.stack.size];
}

static void Stack_Clear(PfQueue *q, bool free_values)
{
	if (free_values) {
		for (uint i = 0; i < q->data.stack.size; i++)
			std::free(q->data.stack.elements[i]);
	}
	q->data.stack.size = 0;
}

static void Stack_Destroy(PfQueue *q, bool free_values)
{
	// Clearing comes first, because it may still walk the element array that is freed next.
	q->clear(q, free_values);
	std::free(q->data.stack.elements);
	if (q->owns_self) std::free(q);
}

PfQueue *new_Stack(uint max_size)
{
	PfQueue *q = static_cast<PfQueue *>(PfCalloc(1, sizeof(PfQueue)));
	q->push = Stack_Push;
	q->pop = Stack_Pop;
	q->remove = QueueRemoveUnsupported;
	q->clear = Stack_Clear;
	q->destroy = Stack_Destroy;
	q->data.stack.max_size = max_size;
	q->data.stack.size = 0;
	// At least one slot is requested, since calloc may return null for zero bytes and that would
	// be reported as out of memory. With max_size 0, push still refuses every item.
	q->data.stack.elements = static_cast<void **>(PfCalloc(max_size == 0 ? 1 : max_size, sizeof(void *)));
	q->owns_self = true;
	return q;
}

/* ==== FIFO ring ==== */

static bool Fifo_Push(PfQueue *q, void *item, int32)
{
	auto &f = q->data.fifo;
	// head is the next slot to write and tail the next to read. One slot stays empty, because head
	// == tail means an empty ring. With max_size 4, three pushes move head to 3, and (3 + 1) % 4
	// == 0 then refuses a fourth.
	if ((f.head + 1) % f.max_size == f.tail) return false;
	f.elements[f.head] = item;
	f.head = (f.head + 1) % f.max_size;
	return true;
}

static void *Fifo_Pop(PfQueue *q)
{
	auto &f = q->data.fifo;
	if (f.tail == f.head) return nullptr;
	void *item = f.elements[f.tail];
	f.tail = (f.tail + 1) % f.max_size;
	return item;
}

static void Fifo_Clear(PfQueue *q, bool free_values)
{
	auto &f = q->data.fifo;
	if (free_values) {
		for (uint i = f.tail; i != f.head; i = (i + 1) % f.max_size)
			std::free(f.elements[i]);
	}
	f.head = f.tail = 0;
}

static void Fifo_Destroy(PfQueue *q, bool free_values)
{
	q->clear(q, free_values);
	std::free(q->data.fifo.elements);
	if (q->owns_self) std::free(q);
}

PfQueue *new_Fifo(uint max_size)
{
	/* A ring of one slot could never hold an item and would divide by its size; give it the least that works. */
	if (max_size < 1) max_size = 1;
	PfQueue *q = static_cast<PfQueue *>(PfCalloc(1, sizeof(PfQueue)));
	q->push = Fifo_Push;
	q->pop = Fifo_Pop;
	q->remove = QueueRemoveUnsupported;
	q->clear = Fifo_Clear;
	q->destroy = Fifo_Destroy;
	q->data.fifo.max_size = max_size;
	q->data.fifo.head = q->data.fifo.tail = 0;
	q->data.fifo.elements = static_cast<void **>(PfCalloc(max_size, sizeof(void *)));
	q->owns_self = true;
	return q;
}

/* ==== Insertion-sorted list ==== */

static bool InsSort_Push(PfQueue *q, void *item, int32 priority)
{
	InsSortNode *node = static_cast<InsSortNode *>(std::malloc(sizeof(InsSortNode)));
	if (node == nullptr) return false;
	node->item = item;
	node->priority = priority;
	// Walking the links instead of the nodes makes insertion at the front the same as anywhere
	// else.
	InsSortNode **link = &q->data.inssort.first;
	// Stops at the first priority that is not lower, so a new item goes ahead of its equals.
	// Pushing 5 into 3, 5, 8 puts it directly after the 3.
	while (*link != nullptr && (*link)->priority < priority)
		link = &(*link)->next;
	node->next = *link;
	*link = node;
	return true;
}

static void *InsSort_Pop(PfQueue *q)
{
	InsSortNode *node = q->data.inssort.first;
	if (node == nullptr) return nullptr;
	void *item = node->item;
	q->data.inssort.first = node->next;
	assert(q->data.inssort.first == nullptr || q->data.inssort.first->priority >= node->priority);
	std::free(node);
	return item;
}

static void InsSort_Clear(PfQueue *q, bool free_values)
{
	InsSortNode *node = q->data.inssort.first;
	while (node != nullptr) {
		// The successor is read before the node is freed.
		InsSortNode *next = node->next;
		if (free_values) std::free(node->item);
		std::free(node);
		node = next;
	}
	q->data.inssort.first = nullptr;
}

static void InsSort_Destroy(PfQueue *q, bool free_values)
{
	q->clear(q, free_values);
	if (q->owns_self) std::free(q);
}

// Prepares a queue in the caller's storage, such as a local variable; destroy then releases the
// nodes but not the record.
void init_InsSort(PfQueue *q)
{
	assert(q != nullptr);
	q->push = InsSort_Push;
	q->pop = InsSort_Pop;
	q->remove = QueueRemoveUnsupported;
	q->clear = InsSort_Clear;
	q->destroy = InsSort_Destroy;
	q->data.inssort.first = nullptr;
	q->owns_self = false;
}

PfQueue *new_InsSort()
{
	PfQueue *q = static_cast<PfQueue *>(PfCalloc(1, sizeof(PfQueue)));
	init_InsSort(q);
	// Set after the init call, which has just written false here.
	q->owns_self = true;
	return q;
}

/* ==== Binary heap ==== */

/** Heap positions count from 1; position p lives in block (p - 1) / 1024. */
static BinaryHeapElement &HeapAt(PfQueue *q, uint pos)
{
	// Position 1 is block 0, slot 0, and position 1025 is block 1, slot 0. Position 0 is not
	// valid, as the subtraction would wrap.
	return q->data.binaryheap.elements[(pos - 1) >> BINARY_HEAP_BLOCKSIZE_BITS][(pos - 1) & BINARY_HEAP_BLOCKSIZE_MASK];
}

static void HeapSwap(PfQueue *q, uint a, uint b)
{
	BinaryHeapElement t = HeapAt(q, a);
	HeapAt(q, a) = HeapAt(q, b);
	HeapAt(q, b) = t;
}

/** Rises while the parent's priority is not below: an item joins its equals above them, so the newest equal comes first. */
static void HeapSiftUp(PfQueue *q, uint pos)
{
	while (pos > 1) {
		uint parent = pos / 2;
		if (HeapAt(q, parent).priority < HeapAt(q, pos).priority) break;
		HeapSwap(q, pos, parent);
		pos = parent;
	}
}

// Swaps the element with its smaller child until both children are larger. It also moves past
// equal children, and between equal children it takes the right one.
static void HeapSiftDown(PfQueue *q, uint j)
{
	uint size = q->data.binaryheap.size;
	for (;;) {
		uint i = j;
		if (2 * j + 1 <= size) {
			if (HeapAt(q, j).priority >= HeapAt(q, 2 * j).priority) i = 2 * j;
			// Compared with the winner so far, not with the parent: for 7 above children 5 and 3,
			// the left child wins first and then loses to the right one.
			if (HeapAt(q, i).priority >= HeapAt(q, 2 * j + 1).priority) i = 2 * j + 1;
		} else if (2 * j <= size) {
			if (HeapAt(q, j).priority >= HeapAt(q, 2 * j).priority) i = 2 * j;
		}
		if (i == j) return;
		HeapSwap(q, i, j);
		j = i;
	}
}

static bool BinaryHeap_Push(PfQueue *q, void *item, int32 priority)
{
	auto &h = q->data.binaryheap;
	if (h.size == h.max_size) return false;
	assert(h.size < h.max_size);
	// The old size is the zero-based index of the new element, so it selects the block directly.
	uint block = h.size >> BINARY_HEAP_BLOCKSIZE_BITS;
	// A block stays allocated when the heap shrinks, so the pointer is tested and not just whether
	// the index starts a new block.
	if (h.elements[block] == nullptr) {
		assert((h.size & BINARY_HEAP_BLOCKSIZE_MASK) == 0);
		h.elements[block] = static_cast<BinaryHeapElement *>(PfAlloc(BINARY_HEAP_BLOCKSIZE * sizeof(BinaryHeapElement)));
		h.blocks++;
	}
	h.size++;
	HeapAt(q, h.size) = BinaryHeapElement{item, priority};
	HeapSiftUp(q, h.size);
	return true;
}

// Finds the item by its pointer in a linear scan and ignores the priority argument. The last
// element fills the hole and is then moved to its proper place.
static bool BinaryHeap_Remove(PfQueue *q, void *item, int32)
{
	auto &h = q->data.binaryheap;
	uint pos = 0;
	for (uint p = 1; p <= h.size; p++) {
		if (HeapAt(q, p).item == item) {
			pos = p;
			break;
		}
	}
	if (pos == 0) return false;
	HeapAt(q, pos) = HeapAt(q, h.size);
	h.size--;
	// The removed element was the last one, so there is no hole to repair.
	if (pos > h.size) return true;
	/* The last element may be smaller than the removed one's parent (it came from another branch): then it rises,
	 * else it sinks. Sinking alone would leave it below a larger parent and pop out of order. */
	if (pos > 1 && HeapAt(q, pos).priority < HeapAt(q, pos / 2).priority) {
		HeapSiftUp(q, pos);
	} else {
		HeapSiftDown(q, pos);
	}
	return true;
}

static void *BinaryHeap_Pop(PfQueue *q)
{
	if (q->data.binaryheap.size == 0) return nullptr;
	void *item = HeapAt(q, 1).item;
	// The scan in remove starts at position 1, so the root is found at once and the cost is that
	// of the sift.
	q->remove(q, item, 0);
	return item;
}

static void BinaryHeap_Clear(PfQueue *q, bool free_values)
{
	auto &h = q->data.binaryheap;
	uint blocks_max = (h.max_size - 1) / BINARY_HEAP_BLOCKSIZE + 1;
	// Blocks are allocated in order, so the first null pointer ends the used part.
	for (uint i = 0; i < blocks_max && h.elements[i] != nullptr; i++) {
		if (free_values) {
			for (uint j = 0; j < BINARY_HEAP_BLOCKSIZE && i * BINARY_HEAP_BLOCKSIZE + j < h.size; j++)
				std::free(h.elements[i][j].item);
		}
		// Block 0 is kept, so a cleared heap can take new items without allocating.
		if (i != 0) {
			std::free(h.elements[i]);
			h.elements[i] = nullptr;
		}
	}
	h.blocks = 1;
	// Reset after the loop, which still needs the old size to know which slots hold items.
	h.size = 0;
}

static void BinaryHeap_Destroy(PfQueue *q, bool free_values)
{
	auto &h = q->data.binaryheap;
	q->clear(q, free_values);
	uint blocks_max = (h.max_size - 1) / BINARY_HEAP_BLOCKSIZE + 1;
	for (uint i = 0; i < blocks_max; i++)
		std::free(h.elements[i]);
	std::free(h.elements);
	if (q->owns_self) std::free(q);
}

void init_BinaryHeap(PfQueue *q, uint max_size)
{
	assert(q != nullptr);
	// Keeps (max_size - 1) from wrapping in the block counts here and in clear and destroy.
	if (max_size == 0) max_size = 1;
	q->push = BinaryHeap_Push;
	q->pop = BinaryHeap_Pop;
	q->remove = BinaryHeap_Remove;
	q->clear = BinaryHeap_Clear;
	q->destroy = BinaryHeap_Destroy;
	q->data.binaryheap.max_size = max_size;
	q->data.binaryheap.size = 0;
	// Rounded up: 1024 elements need one block, 1025 need two. The open queue's 102400 make 100
	// blocks, of which only the first is allocated here.
	uint blocks_max = (max_size - 1) / BINARY_HEAP_BLOCKSIZE + 1;
	q->data.binaryheap.elements = static_cast<BinaryHeapElement **>(PfCalloc(blocks_max, sizeof(BinaryHeapElement *)));
	q->data.binaryheap.elements[0] = static_cast<BinaryHeapElement *>(PfAlloc(BINARY_HEAP_BLOCKSIZE * sizeof(BinaryHeapElement)));
	q->data.binaryheap.blocks = 1;
	q->owns_self = false;
}

PfQueue *new_BinaryHeap(uint max_size)
{
	PfQueue *q = static_cast<PfQueue *>(PfCalloc(1, sizeof(PfQueue)));
	init_BinaryHeap(q, max_size);
	q->owns_self = true;
	return q;
}

/* ==== Hash ==== */

void init_Hash(PfHash *h, PfHashProc *hash_proc, uint num_buckets)
{
	assert(h != nullptr);
	assert(num_buckets > 0);
	h->hash_proc = hash_proc;
	h->count = 0;
	h->num_buckets = num_buckets;
	/* One allocation: the entries first, then a flag byte per bucket. */
	size_t entries = sizeof(PfHashEntry) * (size_t)num_buckets;
	char *storage = static_cast<char *>(PfAlloc(entries + sizeof(bool) * (size_t)num_buckets));
	h->buckets = reinterpret_cast<PfHashEntry *>(storage);
	h->in_use = reinterpret_cast<bool *>(storage + entries);
	// Only the flags are cleared. An entry holds garbage until its flag is set, so the flag must
	// be tested before the entry is read.
	std::memset(h->in_use, 0, sizeof(bool) * (size_t)num_buckets);
	h->owns_self = false;
}

PfHash *PfHash_New(PfHashProc *hash_proc, uint num_buckets)
{
	PfHash *h = static_cast<PfHash *>(PfAlloc(sizeof(PfHash)));
	init_Hash(h, hash_proc, num_buckets);
	h->owns_self = true;
	return h;
}

// prev_out receives the entry before the match, or the last entry of the chain when the key is
// absent from a used bucket. It is null when the match sits in the bucket itself or the bucket is
// free. Put and remove depend on these cases.
PfHashEntry *PfHash_Find(const PfHash *h, uint key1, uint key2, PfHashEntry **prev_out)
{
	uint hash = h->hash_proc(key1, key2);
	assert(hash < h->num_buckets);
	PfHashEntry *prev = nullptr;
	PfHashEntry *result = nullptr;
	if (h->in_use[hash]) {
		PfHashEntry *e = &h->buckets[hash];
		if (e->key1 == key1 && e->key2 == key2) {
			result = e;
		} else {
			prev = e;
			for (e = e->next; e != nullptr; e = e->next) {
				if (e->key1 == key1 && e->key2 == key2) {
					result = e;
					break;
				}
				prev = e;
			}
		}
	}
	if (prev_out != nullptr) *prev_out = prev;
	return result;
}

// A stored null value cannot be told apart from a missing key.
void *PfHash_Get(const PfHash *h, uint key1, uint key2)
{
	PfHashEntry *e = PfHash_Find(h, key1, key2, nullptr);
	return e == nullptr ? nullptr : e->value;
}

// An existing key keeps its entry and gets the new value; the old value is returned and not freed.
// A null return normally means that the key was new.
void *PfHash_Put(PfHash *h, uint key1, uint key2, void *value)
{
	PfHashEntry *prev;
	PfHashEntry *e = PfHash_Find(h, key1, key2, &prev);
	if (e != nullptr) {
		void *old = e->value;
		e->value = value;
		return old;
	}
	uint hash = h->hash_proc(key1, key2);
	if (h->in_use[hash]) {
		e = static_cast<PfHashEntry *>(PfAlloc(sizeof(PfHashEntry)));
		// prev cannot be null here: the bucket is in use and the key was not found, so it is the
		// chain's last entry.
		prev->next = e;
	} else {
		h->in_use[hash] = true;
		e = &h->buckets[hash];
	}
	e->key1 = key1;
	e->key2 = key2;
	e->value = value;
	e->next = nullptr;
	h->count++;
	return nullptr;
}

// Hands the value back without freeing it. A chained entry is unlinked and freed, while the entry
// inside the bucket array can only be overwritten or marked free.
void *PfHash_Remove(PfHash *h, uint key1, uint key2)
{
	PfHashEntry *prev;
	PfHashEntry *e = PfHash_Find(h, key1, key2, &prev);
	if (e == nullptr) return nullptr;
	void *value = e->value;
	if (prev != nullptr) {
		prev->next = e->next;
		std::free(e);
	} else if (e->next != nullptr) {
		/* The bucket's own entry goes: its follower moves into the bucket. */
		PfHashEntry *follower = e->next;
		*e = *follower;
		// The follower now lives in the bucket, so a pointer to its former entry is no longer
		// valid.
		std::free(follower);
	} else {
		h->in_use[h->hash_proc(key1, key2)] = false;
	}
	h->count--;
	return value;
}

uint PfHash_Count(const PfHash *h)
{
	return h->count;
}

/** Frees the chains (and with free_values every value); clear_flags also marks every bucket free. */
static void PfHashFreeEntries(PfHash *h, bool free_values, bool clear_flags)
{
	for (uint i = 0; i < h->num_buckets; i++) {
		if (!h->in_use[i]) continue;
		if (clear_flags) h->in_use[i] = false;
		// The first entry is part of the bucket array, so only its value is freed; the chained
		// entries below were allocated singly.
		if (free_values) std::free(h->buckets[i].value);
		PfHashEntry *e = h->buckets[i].next;
		while (e != nullptr) {
			PfHashEntry *next = e->next;
			if (free_values) std::free(e->value);
			std::free(e);
			e = next;
		}
	}
	h->count = 0;
}

// The bucket storage stays, and with the flags cleared the table can be filled again.
void PfHash_Clear(PfHash *h, bool free_values)
{
	PfHashFreeEntries(h, free_values, true);
}

void PfHash_Destroy(PfHash *h, bool free_values)
{
	PfHashFreeEntries(h, free_values, false);
	// This releases the flags as well, since they share the allocation; that is why they need no
	// clearing before it.
	std::free(h->buckets);
	if (h->owns_self) std::free(h);
}
