/** @file yapf_rail.cpp The rail pathfinder's six variants and the trains' three questions. */
#include "pathfind/yapf/yapf_rail.h"
#include "pathfind/yapf/yapf.h"

/** The segment policy: a node gets a shared segment once its path has passed the look-ahead window, else a private one. */
template <class Types> class CYapfSegmentCostCacheT {
  public:
	using Tpf = typename Types::Tpf;
	using Node = typename Types::NodeList::Titem;

	// Segments that belong to this search alone and go away with the pathfinder object, while the
	// store outlives it.
	CRailSegmentStorage m_local;
	CRailSegmentStore &m_store;

	// Taking the store may empty it, after a layout change or an overflow. That has to happen
	// before the first node exists, because nodes keep raw pointers to their segments.
	CYapfSegmentCostCacheT() : m_store(SharedSegmentStore(Types::VARIANT_TAG)) {}
	Tpf &Yapf() { return *static_cast<Tpf *>(this); }

	CYapfRailSegment *NewLocalSegment(uint32 key)
	{
		if (m_local.IsFull()) return nullptr;
		return &m_local.Add(key);
	}

	// Gives a new node its segment before its cost is worked out. Returns false when neither the
	// store nor the local array has room, which leaves m_segment null, so GetLastTile must not be
	// called on such a node.
	bool PfNodeCacheFetch(Node &n)
	{
		// The exit edge fills the low two bits and the tile the rest: tile 5 left over edge 2
		// gives 5 * 4 + 2 = 22.
		uint32 key = (n.GetTile() << 2) | n.m_key.key_exit;
		CYapfRailSegment *seg = nullptr;
		// Inside the look-ahead window the cost depends on how many signals the path has passed,
		// so it cannot be shared. With a table of 10 entries, a parent that has seen 9 signals
		// still gives a private segment and one that has seen 10 a shared one.
		if (n.m_parent != nullptr && n.m_parent->m_signals_seen >= Yapf().m_lookahead_costs.Size()) {
			bool existed;
			seg = m_store.FetchSegment(key, existed);
		}
		// Reached inside the window and also when the store is full, so a full store costs sharing
		// but does not stop the search.
		if (seg == nullptr) seg = NewLocalSegment(key);
		if (seg == nullptr) return false;
		n.m_segment = seg;
		// A negative cost marks a segment not walked yet, whose end starts at the node's own
		// position. A segment walked earlier keeps its stored end, which is the result being
		// reused.
		if (seg->m_seg_cost < 0) n.SetLastTileTrackdir(n.GetTile(), n.GetTrackdir());
		return true;
	}
};

/** The origins: forward at cost 0, reversed at the back penalty. */
template <class Types> class CYapfRailOriginT {
  public:
	using Tpf = typename Types::Tpf;
	using Node = typename Types::NodeList::Titem;

	TileIndex m_origin_tile = TILE_NONE;
	Trackdir m_origin_td = INVALID_TRACKDIR;
	TileIndex m_back_tile = TILE_NONE;
	Trackdir m_back_td = INVALID_TRACKDIR;
	// Doubles as the mark of the reversed origin: the queries below test the root's cost against
	// 0, so it must not be 0 where they need to tell the two apart.
	int32 m_back_penalty = 0;
	bool m_twoway_red_ends = false;

	Tpf &Yapf() { return *static_cast<Tpf *>(this); }

	void SetOrigin(TileIndex tile, Trackdir td, TileIndex back_tile, Trackdir back_td, int32 back_penalty, bool twoway_red_ends)
	{
		m_origin_tile = tile;
		m_origin_td = td;
		m_back_tile = back_tile;
		m_back_td = back_td;
		m_back_penalty = back_penalty;
		m_twoway_red_ends = twoway_red_ends;
	}

	// Plants one start node, or nothing when the tile or trackdir is unset; that is how callers
	// switch an origin off.
	void PlantOrigin(TileIndex tile, Trackdir td, int32 cost)
	{
		if (tile == TILE_NONE || td == INVALID_TRACKDIR) return;
		Node *n = Yapf().CreateNewNode();
		if (n == nullptr) return;
		n->Set(nullptr, tile, td, false);
		n->m_path_cost = cost;
		// Origins skip PfNodeCacheFetch and take a private segment, so the shared store holds
		// nothing tied to where a train stands.
		n->m_segment = Yapf().NewLocalSegment((tile << 2) | n->m_key.key_exit);
		if (n->m_segment == nullptr) return;
		// The segment ends where it begins, so PfFollowNode takes its first step from the origin
		// itself.
		n->SetLastTileTrackdir(tile, td);
		Yapf().AddStartupNode(*n);
	}

	// Both origins grow in one search and compete on cost, so the root of the winning path tells
	// which way the train should go.
	void PfSetStartupNodes()
	{
		PlantOrigin(m_origin_tile, m_origin_td, 0);
		PlantOrigin(m_back_tile, m_back_td, m_back_penalty);
	}
};

/** Expansion: the follower from a node's segment end, one child per trackdir ahead, lowest first. */
template <class Types> class CYapfFollowRailT {
  public:
	using Tpf = typename Types::Tpf;
	using TrackFollower = typename Types::TrackFollower;
	using Node = typename Types::NodeList::Titem;

	Tpf &Yapf() { return *static_cast<Tpf *>(this); }

	// Continues from the end of the node's segment, not from its first tile, since the tiles
	// between are already covered by its cost.
	void PfFollowNode(Node &old)
	{
		TrackFollower F(Yapf().m_vehicle, Yapf().m_train.follower);
		if (!F.Follow(old.GetLastTile(), old.GetLastTrackdir())) return;
		// More than one trackdir ahead makes this a choice; Set turns that into m_branch_seen,
		// which later nodes inherit.
		bool is_choice = HasMoreThanOneBit(F.m_next_td_bits);
		// Each round clears the lowest set bit: 0x0102 gives trackdir 1, then 0x0100 gives
		// trackdir 8, then 0 ends the loop.
		for (TrackdirBits rtds = F.m_next_td_bits; rtds != 0; rtds &= (TrackdirBits)(rtds - 1)) {
			Node *n = Yapf().CreateNewNode();
			if (n == nullptr) return;
			n->Set(&old, F.m_next_tile, (Trackdir)FindFirstTrackdir(rtds), is_choice);
			Yapf().AddNewNode(*n);
		}
	}
};

template <class Tpf_, class Tfollow_, class Tnode_, int Topen_bits_, int Tclosed_bits_, int Tvariant_tag_> struct CYapfRail_TypesT {
	using Tpf = Tpf_;
	using TrackFollower = Tfollow_;
	using NodeList = CNodeList_HashTableT<Tnode_, Topen_bits_, Tclosed_bits_>;
	// Selects the shared store. It must differ between variants, whose followers and keys differ,
	// and stay below MAX_VARIANT_TAGS.
	static constexpr int VARIANT_TAG = Tvariant_tag_;
};

// Joins the policies into one object. Each base reaches the others by casting itself to Tpf
// through Yapf(), so Tpf must be the final variant type.
template <class Types, template <class> class Tdestination_>
class CYapfRailT : public CYapfBaseT<Types>,
                   public CYapfCostRailT<Types>,
                   public CYapfSegmentCostCacheT<Types>,
                   public CYapfRailOriginT<Types>,
                   public Tdestination_<Types>,
                   public CYapfFollowRailT<Types> {
  public:
	using Node = typename Types::NodeList::Titem;
	using CYapfBaseT<Types>::Yapf;

	CYapfRailT() { this->InitLookahead(); }

	/** Fills the statistics of a finished search. */
	void Report(YapfRailStats *stats, const Node *best)
	{
		if (stats == nullptr) return;
		stats->nodes_closed = this->m_nodes.ClosedTotal();
		stats->cost_calcs = this->m_stats_cost_calcs;
		stats->tiles_walked = this->m_stats_tiles_walked;
		// Best may be the fallback node, so a cost here does not prove that the goal was reached.
		stats->goal_cost = best != nullptr ? best->m_path_cost : -1;
		// A limit of 0 means no limit; with a limit of 10000, the 10000th closed node already
		// counts as a hit.
		stats->node_limit_hit = this->m_out_of_space || (this->m_node_limit != 0 && this->m_nodes.ClosedTotal() >= this->m_node_limit);
	}
};

/* The six variants: node key, follower (90-degree turns), hash sizes, destination. */
struct CYapfRail1;
struct CYapfRail2;
struct CYapfRail3;
struct CYapfAnyDepotRail1;
struct CYapfAnyDepotRail2;
struct CYapfAnyDepotRail3;
struct CYapfRail1
    : CYapfRailT<CYapfRail_TypesT<CYapfRail1, CFollowTrackRail, CYapfRailNodeTrackDir, 12, 16, 1>, CYapfDestinationTileOrStationRailT> {};
// Merging trackdirs by exit edge leaves fewer nodes, hence the smaller hash tables of 10 and 12
// bits instead of 12 and 16.
struct CYapfRail2
    : CYapfRailT<CYapfRail_TypesT<CYapfRail2, CFollowTrackRail, CYapfRailNodeExitDir, 10, 12, 2>, CYapfDestinationTileOrStationRailT> {};
// With 90-degree turns forbidden, the way a tile was crossed decides which turns may follow, so
// nodes stay separate per trackdir.
struct CYapfRail3
    : CYapfRailT<CYapfRail_TypesT<CYapfRail3, CFollowTrackRailNo90, CYapfRailNodeTrackDir, 12, 16, 3>, CYapfDestinationTileOrStationRailT> {
};
struct CYapfAnyDepotRail1
    : CYapfRailT<CYapfRail_TypesT<CYapfAnyDepotRail1, CFollowTrackRail, CYapfRailNodeTrackDir, 12, 16, 4>, CYapfDestinationAnyDepotRailT> {
};
struct CYapfAnyDepotRail2
    : CYapfRailT<CYapfRail_TypesT<CYapfAnyDepotRail2, CFollowTrackRail, CYapfRailNodeExitDir, 10, 12, 5>, CYapfDestinationAnyDepotRailT> {};
struct CYapfAnyDepotRail3 : CYapfRailT<CYapfRail_TypesT<CYapfAnyDepotRail3, CFollowTrackRailNo90, CYapfRailNodeTrackDir, 12, 16, 6>,
                                       CYapfDestinationAnyDepotRailT> {};

bool IsUsableRailOrigin(TileIndex tile, Trackdir td)
{
	// The range checks come first because the next line reads the map and shifts by the trackdir.
	if (tile >= MapSize() || !IsValidTrackdir(td)) return false;
	return (GetTileTrackStatus(tile, TRANSPORT_RAIL) & TrackdirToTrackdirBits(td)) != 0;
}

/** The first node after the origin on the path to best. */
template <class Node> static const Node *FirstStep(const Node *best)
{
	// For a path O, A, B, C this stops at A, whose parent is the root. An origin passed in comes
	// back unchanged.
	while (best->m_parent != nullptr && best->m_parent->m_parent != nullptr)
		best = best->m_parent;
	return best;
}
// Walks to the root, whose path cost is still the one PlantOrigin gave it.
template <class Node> static const Node *OriginOf(const Node *best)
{
	while (best->m_parent != nullptr)
		best = best->m_parent;
	return best;
}

/** Sets up the object the way every query does: train, destination. */
template <class Tpf> static void SetUpTileOrStation(Tpf &pf, const YapfRailRequest &rq)
{
	pf.m_train = rq.train;
	if (rq.dest_station != 0xFFFF) {
		pf.SetDestinationStation(rq.dest_station, rq.dest_tile);
	} else {
		pf.SetDestinationTile(rq.dest_tile);
	}
}

template <class Tpf>
static Trackdir ChooseRailTrack(const YapfRailRequest &rq, bool *path_not_found, YapfRailStats *stats, TileIndex *first_tile)
{
	Tpf pf;
	SetUpTileOrStation(pf, rq);
	bool origin = IsUsableRailOrigin(rq.tile, rq.td);
	// An unusable origin is passed as TILE_NONE, so nothing is planted and the answer is
	// INVALID_TRACKDIR.
	pf.SetOrigin(origin ? rq.tile : TILE_NONE, rq.td, TILE_NONE, INVALID_TRACKDIR, 1, true);
	bool found = pf.RunSearch(rq.v);
	if (path_not_found != nullptr) *path_not_found = !found && !pf.m_halted_at_twoway_red;
	// Without a goal the train still heads for the best guess, even when path_not_found is set.
	const auto *best = pf.m_goal_node != nullptr ? pf.m_goal_node : pf.m_fallback_node;
	pf.Report(stats, best);
	// A best node without a parent is the origin itself, so there is no step to report and
	// first_tile stays untouched.
	if (best == nullptr || best->m_parent == nullptr) return INVALID_TRACKDIR;
	if (first_tile != nullptr) *first_tile = FirstStep(best)->GetTile();
	return FirstStep(best)->GetTrackdir();
}

template <class Tpf> static bool ShouldReverseTrain(const YapfRailRequest &rq, YapfRailStats *stats)
{
	Tpf pf;
	SetUpTileOrStation(pf, rq);
	bool fwd = IsUsableRailOrigin(rq.tile, rq.td);
	bool back = IsUsableRailOrigin(rq.back_tile, rq.back_td);
	// The penalty of 1 breaks ties in favour of going on: two ways of 500 compare as 500 and 501.
	pf.SetOrigin(fwd ? rq.tile : TILE_NONE, rq.td, back ? rq.back_tile : TILE_NONE, rq.back_td, 1, false);
	bool found = pf.RunSearch(rq.v);
	const auto *best = pf.m_goal_node != nullptr ? pf.m_goal_node : pf.m_fallback_node;
	pf.Report(stats, best);
	// Without a path from either origin the train keeps its direction; a fallback node is no
	// reason to turn round.
	if (!found || best == nullptr) return false;
	return OriginOf(best)->m_path_cost != 0;
}

template <class Tpf>
static bool NearestDepotBothWays(const YapfRailRequest &rq, int max_distance, int reverse_penalty, TileIndex *depot_tile, bool *reversed,
                                 YapfRailStats *stats)
{
	Tpf pf;
	pf.m_train = rq.train;
	// A tile counts as 100, so 20 tiles give a limit of 2000. The product is taken in 64 bits and
	// capped, so a huge distance cannot wrap negative.
	pf.m_cost_limit = (int32)std::min<int64>((int64)max_distance * 100, INT32_MAX);
	bool fwd = IsUsableRailOrigin(rq.tile, rq.td);
	bool back = IsUsableRailOrigin(rq.back_tile, rq.back_td);
	pf.SetOrigin(fwd ? rq.tile : TILE_NONE, rq.td, back ? rq.back_tile : TILE_NONE, rq.back_td, reverse_penalty, true);
	bool found = pf.RunSearch(rq.v);
	const auto *best = pf.m_goal_node;
	pf.Report(stats, found ? best : nullptr);
	if (!found || best == nullptr) return false;
	/* At the node limit the best guess may stand in for the goal: it is an answer only if it is a depot. */
	if (!IsTileDepotType(best->GetLastTile(), TRANSPORT_RAIL)) return false;
	*depot_tile = best->GetLastTile();
	*reversed = OriginOf(best)->m_path_cost != 0;
	// The two outputs are written on success alone; callers must not read them after false.
	return true;
}

/** The variant of this call: 3 with 90-degree turns forbidden, else 1 without node merging, else 2. */
static int RailVariant()
{
	// Tested first, so disable_node_optimization has no effect while 90-degree turns are
	// forbidden.
	if (_patch_settings.forbid_90_deg) return 3;
	return _patch_settings.yapf.disable_node_optimization ? 1 : 2;
}

Trackdir YapfRailChooseTrack(const YapfRailRequest &rq, bool *path_not_found, YapfRailStats *stats, TileIndex *first_tile)
{
	switch (RailVariant()) {
	case 1:
		return ChooseRailTrack<CYapfRail1>(rq, path_not_found, stats, first_tile);
	case 3:
		return ChooseRailTrack<CYapfRail3>(rq, path_not_found, stats, first_tile);
	default:
		return ChooseRailTrack<CYapfRail2>(rq, path_not_found, stats, first_tile);
	}
}

bool YapfRailShouldReverse(const YapfRailRequest &rq, YapfRailStats *stats)
{
	switch (RailVariant()) {
	case 1:
		return ShouldReverseTrain<CYapfRail1>(rq, stats);
	case 3:
		return ShouldReverseTrain<CYapfRail3>(rq, stats);
	default:
		return ShouldReverseTrain<CYapfRail2>(rq, stats);
	}
}

bool YapfRailFindNearestDepot(const YapfRailRequest &rq, int max_distance, int reverse_penalty, TileIndex *depot_tile, bool *reversed,
                              YapfRailStats *stats)
{
	switch (RailVariant()) {
	case 1:
		return NearestDepotBothWays<CYapfAnyDepotRail1>(rq, max_distance, reverse_penalty, depot_tile, reversed, stats);
	case 3:
		return NearestDepotBothWays<CYapfAnyDepotRail3>(rq, max_distance, reverse_penalty, depot_tile, reversed, stats);
	default:
		return NearestDepotBothWays<CYapfAnyDepotRail2>(rq, max_distance, reverse_penalty, depot_tile, reversed, stats);
	}
}

FollowerVehicleInfo GetFollowerVehicleInfo(const Vehicle *v)
{
	// A rail type out of range falls back to the basic one, which keeps the table lookup within
	// bounds. The vehicle must not be null.
	return FollowerVehicleInfo{
	    v->owner, GetRailTypeInfo(v->u.rail.railtype < RAILTYPE_END ? v->u.rail.railtype : RAILTYPE_BASIC)->compatible_railtypes};
}
