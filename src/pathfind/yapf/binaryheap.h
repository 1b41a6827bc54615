/** @file binaryheap.h A fixed-capacity binary min-heap of item pointers, ordered by the items' m_estimate. */
#ifndef PATHFIND_YAPF_BINARYHEAP_H
#define PATHFIND_YAPF_BINARYHEAP_H

#include "core/stdafx.h"

#include <cstdlib>

/** Index 0 is unused; the root is at 1 and the children of i at 2i and 2i + 1. A new item never rises above an equal one. */
template <class Titem_> class CBinaryHeapT {
	int32 m_size = 0;
	int32 m_max_size;
	Titem_ **m_items;

  public:
	explicit CBinaryHeapT(int32 max_items) : m_max_size(max_items)
	{
		m_items = (Titem_ **)malloc(((size_t)max_items + 1) * sizeof(Titem_ *));
		if (m_items == nullptr) error("Out of memory allocating a heap of %d items", max_items);
	}
	CBinaryHeapT(const CBinaryHeapT &) = delete;
	CBinaryHeapT &operator=(const CBinaryHeapT &) = delete;
	~CBinaryHeapT() { free(m_items); }

	int32 Size() const { return m_size; }
	int32 MaxSize() const { return m_max_size; }
	bool IsEmpty() const { return m_size <= 0; }
	bool IsFull() const { return m_size >= m_max_size; }
	void Clear() { m_size = 0; }

	Titem_ &GetHead()
	{
		assert(!IsEmpty());
		return *m_items[1];
	}
	/** The item at a 1-based index. */
	Titem_ &operator[](int32 idx)
	{
		assert(idx >= 1 && idx <= m_size);
		return *m_items[idx];
	}

	void Push(Titem_ &new_item)
	{
		assert(!IsFull());
		int32 gap = ++m_size;
		while (gap > 1 && m_items[gap / 2]->m_estimate > new_item.m_estimate) {
			m_items[gap] = m_items[gap / 2];
			gap /= 2;
		}
		m_items[gap] = &new_item;
	}

	void RemoveByIdx(int32 idx)
	{
		if (idx < m_size) {
			assert(idx >= 1);
			Titem_ *last = m_items[m_size--];
			/* Sift up first: the last item may be smaller than the removed one's parent. */
			while (idx > 1 && m_items[idx / 2]->m_estimate > last->m_estimate) {
				m_items[idx] = m_items[idx / 2];
				idx /= 2;
			}
			for (int32 child = 2 * idx; child <= m_size; child = 2 * idx) {
				if (child < m_size && m_items[child + 1]->m_estimate < m_items[child]->m_estimate) child++;
				if (!(m_items[child]->m_estimate < last->m_estimate)) break;
				m_items[idx] = m_items[child];
				idx = child;
			}
			m_items[idx] = last;
		} else {
			assert(idx == m_size);
			m_size--;
		}
	}

	void RemoveHead() { RemoveByIdx(1); }

	/** The 1-based index of the item, 0 when it is not in the heap. */
	int32 IndexOf(const Titem_ &item) const
	{
		for (int32 i = 1; i <= m_size; i++) {
			if (m_items[i] == &item) return i;
		}
		return 0;
	}
};

#endif /* PATHFIND_YAPF_BINARYHEAP_H */
