/** @file npf_queue_test.cpp The A* engine's queues and hash against plain models under random operations. */
#include "pathfind/npf/queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace {

/** Items are small integers carried in the pointer, so the model can compare them. */
void *Item(intptr_t n)
{
	return reinterpret_cast<void *>(n);
}
intptr_t Num(void *p)
{
	return reinterpret_cast<intptr_t>(p);
}

TEST(PfQueueHeap, TheNewestOfEqualsRisesToTheTop)
{
	PfQueue q;
	init_BinaryHeap(&q, 16);
	q.push(&q, Item(1), 5);
	q.push(&q, Item(2), 5);
	q.push(&q, Item(3), 5);
	EXPECT_EQ(Num(q.pop(&q)), 3);
	q.push(&q, Item(4), 5);
	EXPECT_EQ(Num(q.pop(&q)), 4);
	q.destroy(&q, false);
}

TEST(PfQueueHeap, PopsInPriorityOrderAgainstAModel)
{
	std::mt19937 rng(7);
	PfQueue q;
	init_BinaryHeap(&q, 3000);
	/* Model: the multiset of priorities; among equals the heap's order is its own. */
	std::vector<std::pair<int32, intptr_t>> model;
	intptr_t seq = 1;
	for (int round = 0; round < 6000; round++) {
		uint op = rng() % 3;
		if (op < 2 && model.size() < 3000) {
			int32 prio = (int32)(rng() % 50);
			ASSERT_TRUE(q.push(&q, Item(seq), prio));
			model.emplace_back(prio, seq++);
		} else {
			void *got = q.pop(&q);
			if (model.empty()) {
				ASSERT_EQ(got, nullptr);
				continue;
			}
			auto best = std::min_element(model.begin(), model.end());
			auto it = std::find_if(model.begin(), model.end(), [&](auto &e) { return e.second == Num(got); });
			ASSERT_NE(it, model.end());
			ASSERT_EQ(it->first, best->first) << "round " << round;
			model.erase(it);
		}
	}
	q.destroy(&q, false);
}

TEST(PfQueueHeap, MiddleRemovalKeepsThePopOrder)
{
	/* A remove moves the last element into the hole; from another branch it may be smaller than its new parent. */
	std::mt19937 rng(11);
	for (int trial = 0; trial < 200; trial++) {
		PfQueue q;
		init_BinaryHeap(&q, 64);
		std::vector<std::pair<int32, intptr_t>> model;
		for (intptr_t i = 1; i <= 40; i++) {
			int32 prio = (int32)(rng() % 100);
			q.push(&q, Item(i), prio);
			model.emplace_back(prio, i);
		}
		for (int k = 0; k < 10; k++) {
			size_t idx = rng() % model.size();
			ASSERT_TRUE(q.remove(&q, Item(model[idx].second), 0));
			model.erase(model.begin() + (ptrdiff_t)idx);
		}
		int32 last = -1;
		for (size_t n = 0; n < model.size(); n++) {
			void *got = q.pop(&q);
			ASSERT_NE(got, nullptr);
			auto it = std::find_if(model.begin(), model.end(), [&](auto &e) { return e.second == Num(got); });
			ASSERT_NE(it, model.end());
			ASSERT_GE(it->first, last) << "trial " << trial;
			last = it->first;
		}
		EXPECT_EQ(q.pop(&q), nullptr);
		q.destroy(&q, false);
	}
}

TEST(PfQueueHeap, CapacityAbsentItemsAndBlocks)
{
	PfQueue *q = new_BinaryHeap(2500);
	EXPECT_FALSE(q->remove(q, Item(1), 0)); // empty
	for (intptr_t i = 1; i <= 2500; i++)
		ASSERT_TRUE(q->push(q, Item(i), (int32)(i % 7)));
	EXPECT_FALSE(q->push(q, Item(9999), 0)); // full: refused, nothing changes
	EXPECT_EQ(q->data.binaryheap.blocks, 3u);
	EXPECT_FALSE(q->remove(q, Item(9999), 0));
	q->clear(q, false);
	EXPECT_EQ(q->data.binaryheap.blocks, 1u);
	EXPECT_EQ(q->data.binaryheap.elements[1], nullptr);
	EXPECT_EQ(q->pop(q), nullptr);
	/* Owned items are freed by a clear that asks for it (the sanitiser sees a leak otherwise). */
	for (int i = 0; i < 1500; i++)
		q->push(q, std::malloc(8), i);
	q->destroy(q, true);
}

TEST(PfQueueOthers, StackRingAndSortedList)
{
	PfQueue *st = new_Stack(3);
	for (intptr_t i = 1; i <= 3; i++)
		EXPECT_TRUE(st->push(st, Item(i), 0));
	EXPECT_FALSE(st->push(st, Item(4), 0));
	EXPECT_FALSE(st->remove(st, Item(1), 0));
	EXPECT_EQ(Num(st->pop(st)), 3);
	EXPECT_EQ(Num(st->pop(st)), 2);
	EXPECT_EQ(Num(st->pop(st)), 1);
	EXPECT_EQ(st->pop(st), nullptr);
	st->destroy(st, false);

	PfQueue *ring = new_Fifo(4);
	for (int round = 0; round < 3; round++) { // wraps round the slots
		for (intptr_t i = 1; i <= 3; i++)
			EXPECT_TRUE(ring->push(ring, Item(i), 0));
		EXPECT_FALSE(ring->push(ring, Item(4), 0)) << "a ring of 4 holds 3";
		for (intptr_t i = 1; i <= 3; i++)
			EXPECT_EQ(Num(ring->pop(ring)), i);
		EXPECT_EQ(ring->pop(ring), nullptr);
	}
	ring->push(ring, std::malloc(4), 0);
	ring->destroy(ring, true);

	PfQueue list;
	init_InsSort(&list);
	list.push(&list, Item(1), 5);
	list.push(&list, Item(2), 3);
	list.push(&list, Item(3), 5);
	list.push(&list, Item(4), 3);
	EXPECT_FALSE(list.remove(&list, Item(1), 5));
	const intptr_t order[] = {4, 2, 3, 1}; // by priority, newest first among equals
	for (intptr_t want : order)
		EXPECT_EQ(Num(list.pop(&list)), want);
	EXPECT_EQ(list.pop(&list), nullptr);
	list.push(&list, std::malloc(4), 1);
	list.destroy(&list, true);
}

/** Everything in one bucket: every operation goes through the chains. */
uint OneBucket(uint, uint)
{
	return 0;
}
uint ByKey1(uint k1, uint)
{
	return k1 % 16;
}

TEST(PfHashTable, OneBucketChains)
{
	PfHash h;
	init_Hash(&h, OneBucket, 1);
	int values[4] = {};
	for (uint i = 0; i < 4; i++)
		EXPECT_EQ(PfHash_Put(&h, i, 7, &values[i]), nullptr);
	EXPECT_EQ(PfHash_Count(&h), 4u);
	/* The bucket's own entry goes: the next of the chain moves in, and both it and the rest are still found. */
	EXPECT_EQ(PfHash_Remove(&h, 0, 7), &values[0]);
	EXPECT_EQ(PfHash_Get(&h, 0, 7), nullptr);
	EXPECT_EQ(PfHash_Get(&h, 1, 7), &values[1]);
	EXPECT_EQ(PfHash_Get(&h, 3, 7), &values[3]);
	PfHashEntry *prev = nullptr;
	EXPECT_EQ(PfHash_Find(&h, 1, 7, &prev), &h.buckets[0]);
	EXPECT_EQ(prev, nullptr);
	EXPECT_EQ(PfHash_Find(&h, 3, 7, &prev)->value, &values[3]);
	EXPECT_EQ(prev->key1, 2u);
	/* A middle one of the chain. */
	EXPECT_EQ(PfHash_Remove(&h, 2, 7), &values[2]);
	EXPECT_EQ(PfHash_Get(&h, 3, 7), &values[3]);
	EXPECT_EQ(PfHash_Remove(&h, 2, 7), nullptr);
	/* Put over a key replaces in place. */
	int other = 0;
	EXPECT_EQ(PfHash_Put(&h, 3, 7, &other), &values[3]);
	EXPECT_EQ(PfHash_Count(&h), 2u);
	EXPECT_EQ(PfHash_Get(&h, 3, 7), &other);
	EXPECT_EQ(PfHash_Get(&h, 3, 8), nullptr); // the second key counts too
	EXPECT_EQ(PfHash_Remove(&h, 1, 7), &values[1]);
	EXPECT_EQ(PfHash_Remove(&h, 3, 7), &other);
	EXPECT_EQ(PfHash_Count(&h), 0u);
	EXPECT_FALSE(h.in_use[0]);
	PfHash_Destroy(&h, false);
}

TEST(PfHashTable, ClearFreesEveryValueOnceAndAgreesWithAModel)
{
	std::mt19937 rng(3);
	PfHash *h = PfHash_New(ByKey1, 16);
	std::map<std::pair<uint, uint>, void *> model;
	for (int round = 0; round < 5000; round++) {
		uint k1 = rng() % 64, k2 = rng() % 4;
		switch (rng() % 3) {
		case 0: {
			void *v = std::malloc(4);
			void *old = PfHash_Put(h, k1, k2, v);
			auto it = model.find({k1, k2});
			ASSERT_EQ(old, it == model.end() ? nullptr : it->second);
			std::free(old);
			model[{k1, k2}] = v;
			break;
		}
		case 1: {
			void *got = PfHash_Remove(h, k1, k2);
			auto it = model.find({k1, k2});
			ASSERT_EQ(got, it == model.end() ? nullptr : it->second);
			if (it != model.end()) model.erase(it);
			std::free(got);
			break;
		}
		default: {
			auto it = model.find({k1, k2});
			ASSERT_EQ(PfHash_Get(h, k1, k2), it == model.end() ? nullptr : it->second);
		}
		}
		ASSERT_EQ(PfHash_Count(h), model.size());
	}
	/* Clear with free_values frees chained values too, each once: the sanitiser reports a double free or a leak. */
	PfHash_Clear(h, true);
	EXPECT_EQ(PfHash_Count(h), 0u);
	for (uint i = 0; i < 16; i++)
		EXPECT_FALSE(h->in_use[i]);
	EXPECT_EQ(PfHash_Get(h, 1, 1), nullptr);
	PfHash_Put(h, 5, 5, std::malloc(4));
	PfHash_Put(h, 21, 5, std::malloc(4));
	PfHash_Destroy(h, true);
}

} // namespace
