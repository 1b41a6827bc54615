/** @file fixedsizearray.h Fixed-capacity arrays whose items never move, so pointers into them stay valid for the array's life. */
#ifndef PATHFIND_YAPF_FIXEDSIZEARRAY_H
#define PATHFIND_YAPF_FIXEDSIZEARRAY_H

#include "core/stdafx.h"

#include <cstdlib>
#include <new>
#include <utility>

/**
 * The item pointer points just past two signed 32-bit words: the item count and a reference count.
 * Copies share the block; the last release destroys the items (last first) and frees it.
 * Items are constructed one by one as they are added, so a large array costs nothing until it is used.
 */
template <class Titem_, int32 Tcapacity_> class CFixedSizeArrayT {
	struct Header {
		int32 items;
		int32 reference_count;
	};
	static_assert(Tcapacity_ > 0);
	static_assert(alignof(Titem_) <= alignof(std::max_align_t));
	static constexpr size_t HEADER_SPACE = (sizeof(Header) + alignof(Titem_) - 1) / alignof(Titem_) * alignof(Titem_);

	Titem_ *m_items;

	Header &Hdr() const { return *(Header *)((int8 *)m_items - sizeof(Header)); }

  public:
	static constexpr int32 CAPACITY = Tcapacity_;

	CFixedSizeArrayT()
	{
		int8 *block = (int8 *)malloc(HEADER_SPACE + sizeof(Titem_) * (size_t)Tcapacity_);
		if (block == nullptr) error("Out of memory allocating a fixed-size array");
		m_items = (Titem_ *)(block + HEADER_SPACE);
		Hdr().items = 0;
		Hdr().reference_count = 1;
	}
	CFixedSizeArrayT(const CFixedSizeArrayT &src) : m_items(src.m_items) { Hdr().reference_count++; }
	CFixedSizeArrayT &operator=(const CFixedSizeArrayT &) = delete;
	~CFixedSizeArrayT() { Release(); }

	int32 Size() const { return Hdr().items; }
	bool IsFull() const { return Size() >= Tcapacity_; }
	bool IsEmpty() const { return Size() <= 0; }
	int32 RefCount() const { return Hdr().reference_count; }

	void CheckIdx(int32 idx) const
	{
		assert(idx >= 0);
		assert(idx < Size());
	}
	Titem_ &operator[](int32 idx)
	{
		CheckIdx(idx);
		return m_items[idx];
	}
	const Titem_ &operator[](int32 idx) const
	{
		CheckIdx(idx);
		return m_items[idx];
	}
	Titem_ &Last() { return (*this)[Size() - 1]; }

	/** The next free item, constructed from the arguments; the count grows by one. */
	template <class... Targs> Titem_ &AddNC(Targs &&...args)
	{
		assert(!IsFull());
		Titem_ *item = new (&m_items[Size()]) Titem_(std::forward<Targs>(args)...);
		Hdr().items++;
		return *item;
	}

	/** Destroys the items, last first, and keeps the block. */
	void Clear()
	{
		for (int32 i = Size() - 1; i >= 0; i--) {
			m_items[i].~Titem_();
			Hdr().items = i;
		}
	}

  private:
	void Release()
	{
		if (m_items == nullptr) return;
		if (--Hdr().reference_count > 0) return;
		Clear();
		free((int8 *)m_items - HEADER_SPACE);
		m_items = nullptr;
	}
};

/**
 * An array of arrays: inner blocks are allocated only when the previous one is full, and items never move.
 * Holds at most Touter_ * Tinner_ items; IsFull tells a caller when to stop before an assertion would.
 */
template <class Titem_, int32 Touter_, int32 Tinner_> class CArrayOfArraysT {
	using Inner = CFixedSizeArrayT<Titem_, Tinner_>;
	CFixedSizeArrayT<Inner, Touter_> m_outer;

  public:
	static constexpr int32 CAPACITY = Touter_ * Tinner_;

	int32 Size() const { return m_outer.IsEmpty() ? 0 : (m_outer.Size() - 1) * Tinner_ + m_outer[m_outer.Size() - 1].Size(); }
	bool IsFull() const { return m_outer.IsFull() && m_outer[m_outer.Size() - 1].IsFull(); }
	int32 InnerBlocks() const { return m_outer.Size(); }

	template <class... Targs> Titem_ &Add(Targs &&...args)
	{
		if (m_outer.IsEmpty() || m_outer.Last().IsFull()) m_outer.AddNC();
		return m_outer.Last().AddNC(std::forward<Targs>(args)...);
	}
	Titem_ &operator[](int32 idx)
	{
		assert(idx >= 0 && idx < Size());
		return m_outer[idx / Tinner_][idx % Tinner_];
	}
	/** Releases the inner blocks, last first; the outer block stays for the next filling. */
	void Clear() { m_outer.Clear(); }
};

#endif /* PATHFIND_YAPF_FIXEDSIZEARRAY_H */
