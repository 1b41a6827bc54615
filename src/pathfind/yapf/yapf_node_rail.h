/** @file yapf_node_rail.h Nodes and segments of the rail pathfinder. */
#ifndef PATHFIND_YAPF_YAPF_NODE_RAIL_H
#define PATHFIND_YAPF_YAPF_NODE_RAIL_H

#include "world/rail_map.h"

/** One node per tile and trackdir. */
struct CYapfNodeKeyTrackDir {
	TileIndex key_tile;
	Trackdir key_td;
	DiagDirection key_exit;

	void Set(TileIndex tile, Trackdir td)
	{
		key_tile = tile;
		key_td = td;
		key_exit = td == INVALID_TRACKDIR ? INVALID_DIAGDIR : TrackdirToExitdir(td);
	}
	int32 CalcHash() const { return (int32)((key_tile << 4) | key_td); }
	bool operator==(const CYapfNodeKeyTrackDir &o) const { return key_tile == o.key_tile && key_td == o.key_td; }
};

/** One node per tile and exit edge: every trackdir leaving a tile over one edge leads to the same places. */
struct CYapfNodeKeyExitDir {
	TileIndex key_tile;
	Trackdir key_td; ///< kept, but not part of the key
	DiagDirection key_exit;

	void Set(TileIndex tile, Trackdir td)
	{
		key_tile = tile;
		key_td = td;
		key_exit = td == INVALID_TRACKDIR ? INVALID_DIAGDIR : TrackdirToExitdir(td);
	}
	int32 CalcHash() const { return (int32)((key_tile << 2) | key_exit); }
	bool operator==(const CYapfNodeKeyExitDir &o) const { return key_tile == o.key_tile && key_exit == o.key_exit; }
};

/** What every pathfinder node holds: its key, its hash chain, the node it was reached from and its costs; Tnode_ is
 * the node type built on it. */
template <class Tkey_, class Tnode_> struct CYapfNodeT {
	using Key = Tkey_;
	using Node = Tnode_;

	Tkey_ m_key;
	Node *m_hash_next;
	Node *m_parent;
	int32 m_path_cost;
	int32 m_estimate;

	void Set(Node *parent, TileIndex tile, Trackdir td)
	{
		m_key.Set(tile, td);
		m_hash_next = nullptr;
		m_parent = parent;
		m_path_cost = 0;
		m_estimate = 0;
	}
	const Key &GetKey() const { return m_key; }
	Node *GetHashNext() const { return m_hash_next; }
	void SetHashNext(Node *next) { m_hash_next = next; }
	TileIndex GetTile() const { return m_key.key_tile; }
	Trackdir GetTrackdir() const { return m_key.key_td; }
};

/** Segment key: first tile and the edge it is left over; everything beyond depends only on these. */
struct CYapfRailSegmentKey {
	uint32 m_value;
	int32 CalcHash() const { return (int32)m_value; }
	bool operator==(const CYapfRailSegmentKey &o) const { return m_value == o.m_value; }
};

/** The stretch of track one node covers; its cost after the first tile can be shared between searches. */
struct CYapfRailSegment {
	using Key = CYapfRailSegmentKey;

	CYapfRailSegmentKey m_key;
	TileIndex m_end_tile = TILE_NONE;
	Trackdir m_end_td = INVALID_TRACKDIR;
	int32 m_seg_cost = -1; ///< cost after the first tile, -1 until walked
	TileIndex m_sig_tile = TILE_NONE;
	Trackdir m_sig_td = INVALID_TRACKDIR;
	CYapfRailSegment *m_hash_next = nullptr;
	bool m_dead_end = false;

	explicit CYapfRailSegment(uint32 key) : m_key{key} {}

	const Key &GetKey() const { return m_key; }
	CYapfRailSegment *GetHashNext() const { return m_hash_next; }
	void SetHashNext(CYapfRailSegment *next) { m_hash_next = next; }
};

template <class Tkey_> struct CYapfRailNodeT : CYapfNodeT<Tkey_, CYapfRailNodeT<Tkey_>> {
	using Base = CYapfNodeT<Tkey_, CYapfRailNodeT<Tkey_>>;
	using Node = CYapfRailNodeT<Tkey_>;

	CYapfRailSegment *m_segment;
	uint16 m_signals_seen;
	union {
		uint32 m_inherited_flags;
		struct {
			bool m_targed_seen : 1;
			bool m_branch_seen : 1;
			bool m_red_last : 1;
		} flags_s;
	} flags_u;
	SignalType m_red_sig_type;

	void Set(Node *parent, TileIndex tile, Trackdir td, bool is_choice)
	{
		Base::Set(parent, tile, td);
		m_segment = nullptr;
		if (parent == nullptr) {
			m_signals_seen = 0;
			flags_u.m_inherited_flags = 0;
			m_red_sig_type = SIGNAL_PLAIN;
		} else {
			m_signals_seen = parent->m_signals_seen;
			flags_u.m_inherited_flags = parent->flags_u.m_inherited_flags;
			m_red_sig_type = parent->m_red_sig_type;
		}
		flags_u.flags_s.m_branch_seen |= is_choice;
	}

	TileIndex GetLastTile() const
	{
		assert(m_segment != nullptr);
		return m_segment->m_end_tile;
	}
	Trackdir GetLastTrackdir() const
	{
		assert(m_segment != nullptr);
		return m_segment->m_end_td;
	}
	void SetLastTileTrackdir(TileIndex tile, Trackdir td)
	{
		assert(m_segment != nullptr);
		m_segment->m_end_tile = tile;
		m_segment->m_end_td = td;
	}
};

using CYapfRailNodeTrackDir = CYapfRailNodeT<CYapfNodeKeyTrackDir>;
using CYapfRailNodeExitDir = CYapfRailNodeT<CYapfNodeKeyExitDir>;

#endif /* PATHFIND_YAPF_YAPF_NODE_RAIL_H */
