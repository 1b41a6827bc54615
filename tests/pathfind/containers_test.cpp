/** @file containers_test.cpp The pathfinder containers: blob size classes, fixed arrays, hash folding, heap and node list. */
#include "pathfind/yapf/blob.h"
#include "pathfind/yapf/nodelist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

TEST(Blob, GrowsThroughTheSizeClasses)
{
	struct Case {
		int32 need;
		int32 block;
	};
	// A need equal to a class size already goes to the next class: 31 gives 32, but 32 gives 128.
	// The classes shown grow fourfold from 32 to 8192, and above 1048576 they rise by 1048576 at a
	// time.
	static const Case cases[] = {
	    {13, 32},         {31, 32},          {32, 128},          {127, 128},         {128, 512},         {2047, 2048},       {2048, 8192},
	    {131071, 131072}, {524288, 1048576}, {1048575, 1048576}, {1048576, 2097152}, {2097151, 2097152}, {2097152, 3145728},
	};
	for (const Case &c : cases)
		EXPECT_EQ(CBlobBaseSimple::AllocBlockSize(c.need), c.block) << c.need;

	CBlobT<uint8> blob;
	EXPECT_EQ(blob.Capacity(), 0);
	blob.MakeRawFreeSpace(0); // nothing to make room for: stays on the shared header
	EXPECT_TRUE(blob.IsShared());
	blob.Append(1);
	// The capacity is 12 bytes less than the block: 32 gives 20 here, and the next class of 128
	// gives 116 below.
	EXPECT_EQ(blob.Capacity(), 20);
	for (int i = 1; i < 20; i++)
		blob.Append((uint8)(i + 1));
	EXPECT_EQ(blob.Capacity(), 20);
	blob.Append(21);
	EXPECT_EQ(blob.Capacity(), 116);
	ASSERT_EQ(blob.Size(), 21);
	for (int i = 0; i < 21; i++)
		EXPECT_EQ(blob[i], i + 1);
	EXPECT_EQ(blob.RawData()[21], 0); // the tail after the data stays zero
	blob.Free();
	EXPECT_TRUE(blob.IsShared());
	blob.Free(); // freeing the shared header does nothing
	EXPECT_EQ(blob.Size(), 0);
}

TEST(Blob, TypedItemsSurviveGrowth)
{
	CBlobT<int> blob;
	for (int i = 0; i < 5000; i++)
		blob.Append(i * 7 - 3);
	ASSERT_EQ(blob.Size(), 5000);
	for (int i = 0; i < 5000; i++)
		ASSERT_EQ(blob[i], i * 7 - 3);
	// Capacity counts bytes while Size counts items. 5000 ints of 4 bytes take 20000 bytes, which
	// land in a block of 32768, and less 12 that is 32756.
	EXPECT_EQ(blob.Capacity(), 32756);
}

namespace {
int _live_items;
// The implicit copy constructor does not raise the count but the destructor still lowers it, so a
// container that copied items behind the scenes would leave the count too low.
struct Counted {
	int value;
	explicit Counted(int v = 0) : value(v) { _live_items++; }
	~Counted() { _live_items--; }
};
} // namespace

TEST(FixedSizeArray, ItemsNeverMoveAndReleaseDestroysThem)
{
	_live_items = 0;
	{
		CArrayOfArraysT<Counted, 4, 3> store;
		std::vector<Counted *> seen;
		for (int i = 0; i < 12; i++) {
			EXPECT_FALSE(store.IsFull());
			// The addresses are taken while the store is still growing and compared once it is
			// full, so an item moved by a later Add would show.
			seen.push_back(&store.Add(i));
		}
		EXPECT_TRUE(store.IsFull());
		EXPECT_EQ(store.InnerBlocks(), 4);
		for (int i = 0; i < 12; i++) {
			EXPECT_EQ(&store[i], seen[i]);
			EXPECT_EQ(seen[i]->value, i);
		}
		EXPECT_EQ(_live_items, 12);
		store.Clear();
		EXPECT_EQ(_live_items, 0);
		EXPECT_EQ(store.Size(), 0);
		// A cleared store takes items again. This one is still alive at the end of the scope, so
		// the count of 0 after it shows that the destructor destroys items too.
		store.Add(5);
		EXPECT_EQ(store.Size(), 1);
	}
	EXPECT_EQ(_live_items, 0);

	CFixedSizeArrayT<Counted, 2> a;
	{
		CFixedSizeArrayT<Counted, 2> b(a); // a copy shares the block
		EXPECT_EQ(a.RefCount(), 2);
		// The item goes in through b, yet a must hold it after b is gone, since both use one
		// block.
		b.AddNC(9);
	}
	EXPECT_EQ(a.RefCount(), 1);
	ASSERT_EQ(a.Size(), 1);
	EXPECT_EQ(a[0].value, 9);
}

namespace {
// The key is its own hash, so a test picks the bucket through k.
struct TestKey {
	int32 k;
	int32 CalcHash() const { return k; }
	bool operator==(const TestKey &o) const { return k == o.k; }
};
// Serves the hash table, the heap and the node list alike. The link to the next item in a chain
// lies in the item itself, so it must leave one table before it enters another.
struct TestItem {
	using Key = TestKey;
	TestKey key{};
	TestItem *next = nullptr;
	int32 m_estimate = 0;
	const Key &GetKey() const { return key; }
	TestItem *GetHashNext() const { return next; }
	void SetHashNext(TestItem *n) { next = n; }
};
} // namespace

TEST(HashTable, BucketsFoldTheHighBits)
{
	struct Case {
		int bits;
		int32 hash;
		int bucket;
	};
	// With 16 bits, 0x12345678 XORed with itself shifted right by 16 is 0x1234444C, and the mask
	// leaves 0x444C.
	static const Case cases[] = {
	    {16, 65537, 0},                            // folding by 16 clears bit 0 and the mask drops bit 16
	    {16, 0x12345678, 0x444C}, {14, 0x4001, 0}, // folded by 28 then 14: bit 14 cancels bit 0
	    {14, 0x10000000, 1},                       // bit 28 reaches bit 0 through the first fold
	    {10, 0x3FF, 0x3FF},       {12, -1, 0},     // arithmetic shifts: all ones fold to zero
	};
	for (const Case &c : cases) {
		int got = 0;
		// The width is a template argument and must be a constant, so each has its own case. A row
		// with a new width needs one too, or got stays 0.
		switch (c.bits) {
		case 10:
			got = CHashTableT<TestItem, 10>::CalcHash(c.hash);
			break;
		case 12:
			got = CHashTableT<TestItem, 12>::CalcHash(c.hash);
			break;
		case 14:
			got = CHashTableT<TestItem, 14>::CalcHash(c.hash);
			break;
		case 16:
			got = CHashTableT<TestItem, 16>::CalcHash(c.hash);
			break;
		}
		EXPECT_EQ(got, c.bucket) << c.bits << " " << c.hash;
	}
}

TEST(HashTable, AgreesWithAModelUnderRandomOperations)
{
	std::mt19937 rng(19);
	std::vector<TestItem> items(600);
	for (size_t i = 0; i < items.size(); i++)
		items[i].key.k = (int32)(i * 1021); // many share a chain in 4 bits
	CHashTableT<TestItem, 4> table;
	std::set<int32> model;
	for (int step = 0; step < 20000; step++) {
		TestItem &it = items[rng() % items.size()];
		if (model.count(it.key.k)) {
			EXPECT_EQ(&table.Pop(it.key), &it);
			// The item may be pushed again in a later step, so it must come out without its old
			// link.
			EXPECT_EQ(it.next, nullptr);
			model.erase(it.key.k);
		} else {
			EXPECT_EQ(table.Find(it.key), nullptr);
			table.Push(it);
			model.insert(it.key.k);
		}
		ASSERT_EQ(table.Count(), (int32)model.size());
	}
	for (TestItem &it : items)
		EXPECT_EQ(table.Find(it.key) == &it, model.count(it.key.k) == 1);
}

TEST(BinaryHeap, KeepsOrderAndTheFirstOfEqualsOnTop)
{
	std::vector<TestItem> items(4);
	CBinaryHeapT<TestItem> heap(8);
	for (TestItem &it : items) {
		it.m_estimate = 5;
		heap.Push(it);
	}
	EXPECT_EQ(&heap.GetHead(), &items[0]);
	heap.RemoveByIdx(heap.Size()); // removing the last index only shortens the heap
	EXPECT_EQ(heap.Size(), 3);
	// Heap indices start at 1, so 0 means not in the heap.
	EXPECT_EQ(heap.IndexOf(items[3]), 0);

	CBinaryHeapT<TestItem> one(1);
	one.Push(items[0]);
	EXPECT_TRUE(one.IsFull());
	one.RemoveByIdx(1);
	EXPECT_TRUE(one.IsEmpty());
}

TEST(BinaryHeap, AgreesWithAModelUnderRandomOperations)
{
	std::mt19937 rng(7);
	std::vector<TestItem> items(300);
	CBinaryHeapT<TestItem> heap(300);
	std::multiset<int32> model;
	std::vector<TestItem *> in_heap;
	// Each item is pushed at most once, so the heap's room for 300 is enough.
	size_t next = 0;
	for (int step = 0; step < 5000; step++) {
		uint r = rng() % 3;
		if (r == 0 && next < items.size()) {
			items[next].m_estimate = (int32)(rng() % 40);
			heap.Push(items[next]);
			model.insert(items[next].m_estimate);
			in_heap.push_back(&items[next]);
			next++;
		} else if (r == 1 && !in_heap.empty()) {
			/* Remove an arbitrary item, as taking an open node by key does. */
			size_t pick = rng() % in_heap.size();
			TestItem *it = in_heap[pick];
			int32 idx = heap.IndexOf(*it);
			ASSERT_GE(idx, 1);
			heap.RemoveByIdx(idx);
			// Erasing by iterator takes out one entry; erasing by value would drop every equal
			// estimate.
			model.erase(model.find(it->m_estimate));
			in_heap.erase(in_heap.begin() + (long)pick);
		} else if (!in_heap.empty()) {
			EXPECT_EQ(heap.GetHead().m_estimate, *model.begin());
		}
		ASSERT_EQ(heap.Size(), (int32)model.size());
		for (int32 i = 2; i <= heap.Size(); i++)
			ASSERT_LE(heap[i / 2].m_estimate, heap[i].m_estimate);
	}
	/* Draining yields the estimates in order. */
	std::vector<int32> drained;
	while (!heap.IsEmpty()) {
		drained.push_back(heap.GetHead().m_estimate);
		heap.RemoveByIdx(1);
	}
	EXPECT_TRUE(std::is_sorted(drained.begin(), drained.end()));
	EXPECT_EQ(drained.size(), model.size());
}

TEST(NodeList, SpareNodeOpenAndClosedListsAgree)
{
	std::mt19937 rng(3);
	CNodeList_HashTableT<TestItem, 6, 8> list;
	TestItem &a = list.ReserveNode();
	EXPECT_EQ(&list.ReserveNode(), &a); // not inserted: handed out again
	a.key.k = 1;
	a.m_estimate = 10;
	list.InsertOpenNode(a);
	TestItem &b = list.ReserveNode();
	EXPECT_NE(&b, &a);
	// The spare b counts towards the total although it was not inserted.
	EXPECT_EQ(list.TotalCount(), 2);

	/* Random reserve, open, take-to-closed against a model. */
	std::map<int32, int32> open_model; // key -> estimate
	std::set<int32> closed_model{};
	open_model[1] = 10;
	for (int step = 0; step < 3000; step++) {
		if (rng() % 2 == 0) {
			// Keys start at 2, as a already holds key 1.
			int32 k = (int32)(rng() % 500) + 2;
			if (open_model.count(k) || closed_model.count(k)) continue;
			TestItem &n = list.ReserveNode();
			// The spare may still carry the values of a rejected round, so every field is set
			// again.
			n.key.k = k;
			n.next = nullptr;
			n.m_estimate = (int32)(rng() % 100);
			if (rng() % 4 == 0) continue; // rejected: stays the spare
			list.InsertOpenNode(n);
			open_model[k] = n.m_estimate;
		} else if (!open_model.empty()) {
			TestItem *best = list.PeekBestOpen();
			ASSERT_NE(best, nullptr);
			int32 min_est =
			    std::min_element(open_model.begin(), open_model.end(), [](auto &x, auto &y) { return x.second < y.second; })->second;
			// Only estimates are compared, as the model does not say which of several equal nodes
			// comes first.
			ASSERT_EQ(best->m_estimate, min_est);
			TestItem &taken = list.TakeOpenNode(best->key);
			ASSERT_EQ(&taken, best);
			list.InsertClosedNode(taken);
			open_model.erase(taken.key.k);
			closed_model.insert(taken.key.k);
		}
		ASSERT_EQ(list.OpenCount(), (int32)open_model.size());
		ASSERT_EQ(list.ClosedTotal(), (int32)closed_model.size());
	}
	for (int32 k : closed_model) {
		EXPECT_NE(list.LookUpClosed(TestKey{k}), nullptr);
		EXPECT_EQ(list.LookUpOpen(TestKey{k}), nullptr);
	}
	if (open_model.empty()) {
		EXPECT_EQ(list.PeekBestOpen(), nullptr);
	}
}
