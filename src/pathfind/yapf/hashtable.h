/** @file hashtable.h An intrusive chained hash table of fixed size: items carry their key and their chain link. */
#ifndef PATHFIND_YAPF_HASHTABLE_H
#define PATHFIND_YAPF_HASHTABLE_H

#include "core/stdafx.h"

#include <cstdlib>

/**
 * The head of one chain. Titem_ provides GetKey(), GetHashNext() and SetHashNext(); its key type provides CalcHash()
 * and operator==.
 */
template <class Titem_> struct CHashTableSlotT {
	using Tkey = typename Titem_::Key;
	Titem_ *m_pFirst = nullptr;

	void Clear() { m_pFirst = nullptr; }
	Titem_ *Find(const Tkey &key) const
	{
		for (Titem_ *item = m_pFirst; item != nullptr; item = item->GetHashNext()) {
			if (item->GetKey() == key) return item;
		}
		return nullptr;
	}
	void Attach(Titem_ &new_item)
	{
		assert(new_item.GetHashNext() == nullptr);
		new_item.SetHashNext(m_pFirst);
		m_pFirst = &new_item;
	}
	/** Unlinks the item with the key; null when the chain has none. */
	Titem_ *Detach(const Tkey &key)
	{
		Titem_ *prev = nullptr;
		for (Titem_ *item = m_pFirst; item != nullptr; prev = item, item = item->GetHashNext()) {
			if (!(item->GetKey() == key)) continue;
			if (prev == nullptr) {
				m_pFirst = item->GetHashNext();
			} else {
				prev->SetHashNext(item->GetHashNext());
			}
			item->SetHashNext(nullptr);
			return item;
		}
		return nullptr;
	}
};

template <class Titem_, int Thash_bits_> class CHashTableT {
  public:
	using Tkey = typename Titem_::Key;
	using Slot = CHashTableSlotT<Titem_>;
	static constexpr int HASH_BITS = Thash_bits_;
	static constexpr int CAPACITY = 1 << Thash_bits_;

  protected:
	Slot *m_slots;
	int32 m_num_items = 0;

  public:
	CHashTableT()
	{
		m_slots = (Slot *)calloc(CAPACITY, sizeof(Slot));
		if (m_slots == nullptr) error("Out of memory allocating a hash table");
	}
	CHashTableT(const CHashTableT &) = delete;
	CHashTableT &operator=(const CHashTableT &) = delete;
	~CHashTableT() { free(m_slots); }

	/** The chain of a hash value: folded twice so the high bits of tile indices reach the chain number. */
	static int CalcHash(int32 hash)
	{
		if constexpr (2 * Thash_bits_ < 32) hash ^= hash >> (2 * Thash_bits_);
		hash ^= hash >> Thash_bits_;
		return hash & ((1 << Thash_bits_) - 1);
	}
	static int CalcHash(const Tkey &key) { return CalcHash((int32)key.CalcHash()); }

	int32 Count() const { return m_num_items; }
	void Clear()
	{
		for (int i = 0; i < CAPACITY; i++)
			m_slots[i].Clear();
		m_num_items = 0;
	}
	Titem_ *Find(const Tkey &key) const { return m_slots[CalcHash(key)].Find(key); }
	void Push(Titem_ &new_item)
	{
		Slot &slot = m_slots[CalcHash(new_item.GetKey())];
		assert(slot.Find(new_item.GetKey()) == nullptr);
		slot.Attach(new_item);
		m_num_items++;
	}
	Titem_ &Pop(const Tkey &key)
	{
		Titem_ *item = m_slots[CalcHash(key)].Detach(key);
		assert(item != nullptr);
		m_num_items--;
		return *item;
	}
};

#endif /* PATHFIND_YAPF_HASHTABLE_H */
