/** @file blob.h A growable byte blob with a typed view; used for the small per-search tables of the pathfinders and the engine lists. */
#ifndef PATHFIND_YAPF_BLOB_H
#define PATHFIND_YAPF_BLOB_H

#include "core/stdafx.h"

#include <cstdlib>
#include <cstring>
#include <new>

/**
 * The data pointer of a blob points just past two signed 32-bit words, the byte size and then the byte capacity.
 * A blob owning nothing points at one shared empty header that is never written, so an empty blob costs no allocation.
 */
class CBlobBaseSimple {
  protected:
	struct Header {
		int32 size;
		int32 capacity;
	};
	static constexpr int32 HEADER_SIZE = (int32)sizeof(Header);
	static constexpr int32 TAIL_RESERVE = 4; ///< zero bytes kept after the data, so it can be read as a terminated text
	union {
		int8 *m_pData;
		Header *m_pHdr_1; ///< one before the header: m_pHdr_1[-1] is the header
	} ptr_u;

	static Header *EmptyHeader()
	{
		alignas(Header) static const int8 empty[HEADER_SIZE + TAIL_RESERVE] = {};
		return (Header *)empty;
	}
	Header &Hdr() { return ptr_u.m_pHdr_1[-1]; }
	const Header &Hdr() const { return ptr_u.m_pHdr_1[-1]; }

  public:
	CBlobBaseSimple() { ptr_u.m_pData = (int8 *)(EmptyHeader() + 1); }
	CBlobBaseSimple(const CBlobBaseSimple &) = delete;
	CBlobBaseSimple &operator=(const CBlobBaseSimple &) = delete;
	~CBlobBaseSimple() { Free(); }

	int32 RawSize() const { return Hdr().size; }
	int32 Capacity() const { return Hdr().capacity; }
	int8 *RawData() { return ptr_u.m_pData; }
	const int8 *RawData() const { return ptr_u.m_pData; }
	/** The blob owns no block. */
	bool IsShared() const { return Capacity() == 0; }

	/** Block size for a need of `need` bytes (header and tail included): the size classes keep repeated appends cheap. */
	static int32 AllocBlockSize(int32 need)
	{
		static constexpr int32 classes[] = {32, 128, 512, 2048, 8192, 32768, 131072, 524288, 1048576};
		for (int32 c : classes) {
			if (c > need) return c;
		}
		return (need / 1048576 + 1) * 1048576;
	}

	/** Room for num_bytes more bytes; the size is unchanged until the caller adds them with GrowRawSize. */
	int8 *MakeRawFreeSpace(int32 num_bytes)
	{
		assert(num_bytes >= 0);
		int32 new_size = RawSize() + num_bytes;
		if (new_size > Capacity()) {
			int32 block = AllocBlockSize(new_size + HEADER_SIZE + TAIL_RESERVE);
			Header *h = (Header *)malloc((size_t)block);
			if (h == nullptr) error("Out of memory allocating %d bytes", block);
			h->size = RawSize();
			h->capacity = block - HEADER_SIZE - TAIL_RESERVE;
			if (RawSize() > 0) memcpy(h + 1, ptr_u.m_pData, (size_t)RawSize());
			FreeBlock();
			ptr_u.m_pData = (int8 *)(h + 1);
		}
		if (Capacity() > 0) memset(ptr_u.m_pData + RawSize(), 0, TAIL_RESERVE);
		return ptr_u.m_pData + RawSize();
	}
	void GrowRawSize(int32 num_bytes)
	{
		assert(num_bytes >= 0 && RawSize() + num_bytes <= Capacity());
		Hdr().size += num_bytes;
	}
	/** Releases an owned block; the blob is empty again. */
	void Free()
	{
		FreeBlock();
		ptr_u.m_pData = (int8 *)(EmptyHeader() + 1);
	}

  private:
	void FreeBlock()
	{
		if (Capacity() > 0) free(&Hdr());
	}
};

/** A blob viewed as an array of items; the items must be trivially copyable (the blob moves them with memcpy). */
template <class Titem_> class CBlobT : public CBlobBaseSimple {
  public:
	static constexpr int32 Titem_size = (int32)sizeof(Titem_);

	int32 Size() const { return RawSize() / Titem_size; }
	void CheckIdx(int32 idx) const
	{
		assert(idx >= 0);
		assert(idx < Size());
	}
	Titem_ &operator[](int32 idx)
	{
		CheckIdx(idx);
		return ((Titem_ *)RawData())[idx];
	}
	const Titem_ &operator[](int32 idx) const
	{
		CheckIdx(idx);
		return ((const Titem_ *)RawData())[idx];
	}
	Titem_ *Data() { return (Titem_ *)RawData(); }
	/** Appends one item and returns it. */
	Titem_ &Append(const Titem_ &item)
	{
		Titem_ *p = (Titem_ *)MakeRawFreeSpace(Titem_size);
		memcpy((void *)p, &item, sizeof(Titem_));
		GrowRawSize(Titem_size);
		return *p;
	}
	void Free()
	{
		assert((RawSize() % Titem_size) == 0);
		CBlobBaseSimple::Free();
	}
	~CBlobT() { Free(); }
};

#endif /* PATHFIND_YAPF_BLOB_H */
