/** @file nodelist.h The open and closed node lists of one search. */
#ifndef PATHFIND_YAPF_NODELIST_H
#define PATHFIND_YAPF_NODELIST_H

#include "pathfind/yapf/binaryheap.h"
#include "pathfind/yapf/fixedsizearray.h"
#include "pathfind/yapf/hashtable.h"

/**
 * Every node of a search lives in one node store and is freed with it; the open nodes are in a hash by key and in the
 * heap by estimate, the closed ones in a second hash. A node handed out but rejected stays the spare and is reused.
 */
template <class Titem_, int Thash_bits_open_, int Thash_bits_closed_> class CNodeList_HashTableT {
  public:
	using Titem = Titem_;
	using Key = typename Titem_::Key;
	static constexpr int32 NODE_BLOCKS = 256;
	static constexpr int32 NODES_PER_BLOCK = 65536;
	static constexpr int32 OPEN_QUEUE_CAPACITY = 204800;

  protected:
	CArrayOfArraysT<Titem_, NODE_BLOCKS, NODES_PER_BLOCK> m_node_store;
	CHashTableT<Titem_, Thash_bits_open_> m_open;
	CHashTableT<Titem_, Thash_bits_closed_> m_closed;
	CBinaryHeapT<Titem_> m_open_queue;
	Titem_ *m_spare_node = nullptr;

  public:
	CNodeList_HashTableT() : m_open_queue(OPEN_QUEUE_CAPACITY) {}

	int32 OpenCount() const { return m_open.Count(); }
	int32 ClosedTotal() const { return m_closed.Count(); }
	int32 TotalCount() const { return m_node_store.Size(); }
	/** Whether one more node can be filed in the open list; a search that cannot ends as at its node limit. */
	bool CanInsertOpen() const { return !m_open_queue.IsFull(); }
	/** Whether ReserveNode can hand out a node. */
	bool CanReserve() const { return m_spare_node != nullptr || !m_node_store.IsFull(); }

	Titem_ &ReserveNode()
	{
		if (m_spare_node == nullptr) m_spare_node = &m_node_store.Add();
		return *m_spare_node;
	}
	/** The node stops being the spare without entering a list (a goal node). */
	void KeepNode(const Titem_ &item)
	{
		if (&item == m_spare_node) m_spare_node = nullptr;
	}
	void InsertOpenNode(Titem_ &item)
	{
		assert(m_closed.Find(item.GetKey()) == nullptr);
		m_open.Push(item);
		assert(!m_open_queue.IsFull());
		m_open_queue.Push(item);
		KeepNode(item);
	}
	Titem_ *PeekBestOpen() { return m_open_queue.IsEmpty() ? nullptr : &m_open_queue.GetHead(); }
	Titem_ *LookUpOpen(const Key &key) { return m_open.Find(key); }
	Titem_ *LookUpClosed(const Key &key) { return m_closed.Find(key); }
	Titem_ &TakeOpenNode(const Key &key)
	{
		Titem_ &item = m_open.Pop(key);
		int32 idx = m_open_queue.IndexOf(item);
		m_open_queue.RemoveByIdx(idx);
		return item;
	}
	void InsertClosedNode(Titem_ &item)
	{
		assert(m_open.Find(item.GetKey()) == nullptr);
		m_closed.Push(item);
	}
};

#endif /* PATHFIND_YAPF_NODELIST_H */
