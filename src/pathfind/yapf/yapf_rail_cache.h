/** @file yapf_rail_cache.h Rail segment stores: segment costs shared between searches until the rail layout changes. */
#ifndef PATHFIND_YAPF_YAPF_RAIL_CACHE_H
#define PATHFIND_YAPF_YAPF_RAIL_CACHE_H

#include "pathfind/yapf/fixedsizearray.h"
#include "pathfind/yapf/hashtable.h"
#include "pathfind/yapf/yapf_node_rail.h"

/** Advanced by every change of the rail layout; a store that sees a new value empties itself before its next use. */
extern int32 _yapf_rail_layout_epoch;

using CRailSegmentStorage = CArrayOfArraysT<CYapfRailSegment, 1024, 1024>;

/** The segments of one pathfinder variant, found by their key. */
struct CRailSegmentStore {
	CHashTableT<CYapfRailSegment, 14> m_map;
	CRailSegmentStorage m_storage;
	int32 m_epoch = 0;
	/** The store was full and handed out segments that live only as long as the running search. */
	bool m_overflowed = false;

	void DropAll()
	{
		m_map.Clear();
		m_storage.Clear();
		m_overflowed = false;
	}
	/**
	 * The stored segment with the key, created when absent (existed = false); null when the store is full: the running
	 * search may hold segments of it, so it is not emptied now but at its next use.
	 */
	CYapfRailSegment *FetchSegment(uint32 key, bool &existed)
	{
		CYapfRailSegment *seg = m_map.Find(CYapfRailSegmentKey{key});
		existed = seg != nullptr;
		if (seg != nullptr) return seg;
		if (m_storage.IsFull()) {
			m_overflowed = true;
			return nullptr;
		}
		seg = &m_storage.Add(key);
		m_map.Push(*seg);
		return seg;
	}
	int32 Count() const { return m_map.Count(); }
};

/** The store of a variant (one per tag), emptied first when the layout changed since its last use. */
CRailSegmentStore &SharedSegmentStore(int variant_tag);

#endif /* PATHFIND_YAPF_YAPF_RAIL_CACHE_H */
