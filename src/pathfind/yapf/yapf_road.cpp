/** @file yapf_road.cpp The road pathfinder: road segments between junctions, its four variants and the road vehicles' three questions. */
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_base.h"
#include "pathfind/yapf/yapf_node_rail.h"

#include "core/misc.h"
#include "pathfind/yapf/follow_track.h"
#include "vehicle/roadveh.h"
#include "world/road.h"

#include <memory>

/** A road node: where a choice starts, and how far its road runs before the next one. */
template <class Tkey_> struct CYapfRoadNodeT : CYapfNodeT<Tkey_, CYapfRoadNodeT<Tkey_>> {
	// Where the node's road ends. Set puts it at the node's own tile and PfCalcCost moves it
	// forward; expansion, goal test and estimate all read it, so the cost has to be worked out
	// before them.
	TileIndex m_seg_end_tile;
	Trackdir m_seg_end_td;

	void Set(CYapfRoadNodeT *parent, TileIndex tile, Trackdir td)
	{
		CYapfNodeT<Tkey_, CYapfRoadNodeT<Tkey_>>::Set(parent, tile, td);
		m_seg_end_tile = tile;
		m_seg_end_td = td;
	}
};

/** The road pathfinder of one variant: the node key, the hash sizes and the destination (a tile, or any road depot). */
template <class Tkey_, int Topen_bits_, int Tclosed_bits_, bool Tany_depot_> class CYapfRoadT;

// Names the pathfinder before it is complete: the class derives from a base that takes these
// types, so the forward declaration above is needed.
template <class Tkey_, int Topen_bits_, int Tclosed_bits_, bool Tany_depot_> struct CYapfRoad_TypesT {
	using Tpf = CYapfRoadT<Tkey_, Topen_bits_, Tclosed_bits_, Tany_depot_>;
	using NodeList = CNodeList_HashTableT<CYapfRoadNodeT<Tkey_>, Topen_bits_, Tclosed_bits_>;
};

template <class Tkey_, int Topen_bits_, int Tclosed_bits_, bool Tany_depot_>
class CYapfRoadT : public CYapfBaseT<CYapfRoad_TypesT<Tkey_, Topen_bits_, Tclosed_bits_, Tany_depot_>> {
  public:
	using Base = CYapfBaseT<CYapfRoad_TypesT<Tkey_, Topen_bits_, Tclosed_bits_, Tany_depot_>>;
	using Node = CYapfRoadNodeT<Tkey_>;

	TileIndex m_origin_tile = TILE_NONE;
	// One bit per trackdir, and one start node for each bit set.
	TrackdirBits m_origin_trackdirs = 0;
	TileIndex m_goal_tile = TILE_NONE;
	TrackdirBits m_goal_trackdirs = 0;

	// Works without a vehicle too, with OWNER_NONE as owner; the 0 stands for no rail types, which
	// a road follower has no use for.
	CFollowTrackRoad Follower() const
	{
		const Vehicle *v = this->m_vehicle;
		return CFollowTrackRoad(v, FollowerVehicleInfo{v != nullptr ? v->owner : OWNER_NONE, 0});
	}

	// All start nodes have no parent and cost 0, so they compete on equal terms and BestOrigin can
	// read the chosen trackdir off the root.
	void PfSetStartupNodes()
	{
		for (Trackdir td = 0; td < 16; td++) {
			if (((m_origin_trackdirs >> td) & 1) == 0) continue;
			Node *n = this->CreateNewNode();
			if (n == nullptr) return;
			n->Set(nullptr, m_origin_tile, td);
			this->AddStartupNode(*n);
		}
	}

	// Steps over the end of the parent's road and makes one child per trackdir found there. When
	// the follower finds no way on, the node simply gets no children.
	void PfFollowNode(Node &parent)
	{
		CFollowTrackRoad f = Follower();
		if (!f.Follow(parent.m_seg_end_tile, parent.m_seg_end_td)) return;
		for (Trackdir td = 0; td < 16; td++) {
			if (((f.m_next_td_bits >> td) & 1) == 0) continue;
			Node *n = this->CreateNewNode();
			if (n == nullptr) return;
			n->Set(&parent, f.m_next_tile, td);
			this->AddNewNode(*n);
		}
	}

	// Road segments are not shared between searches, so there is nothing to fetch and nothing that
	// can fail.
	bool PfNodeCacheFetch(Node &) { return true; }

	// A tile is 16 units wide and 8 reaches its middle: tile x 3 gives 3 * 16 + 8 = 56.
	static uint CentreZ(TileIndex t) { return GetPointZ(TileX(t) * 16 + 8, TileY(t) * 16 + 8); }

	/** The cost of the node's whole road up to the next junction, dead end, depot or road stop. */
	bool PfCalcCost(Node &n)
	{
		const YapfConfig &c = *this->m_config;
		int32 cost = 0;
		TileIndex tile = n.GetTile();
		Trackdir td = n.GetTrackdir();
		// Each round charges the current tile, then looks at the next one. A break ends the
		// segment on the current tile, so the junction tile beyond is left to the child nodes to
		// pay for.
		for (;;) {
			if (IsStraightTrack(TrackdirToTrack(td))) {
				cost += 100;
				if (IsLevelCrossingTile(tile)) cost += (int32)c.road_crossing_penalty;
			} else {
				cost += 71 + (int32)c.road_curve_penalty;
			}
			// Stops when the trackdir leads into the depot, against the direction it faces. A
			// vehicle driving out has the opposite trackdir and goes on.
			if (IsRoadDepotTile(tile) && td == DiagdirToDiagTrackdir(ReverseDiagDir(GetRoadDepotDirection(tile)))) break;

			CFollowTrackRoad f = Follower();
			// A dead end still gives a valid node, which may be the goal or the best guess.
			if (!f.Follow(tile, td)) break;
			// Clearing the lowest bit leaves something when there are two or more ways: 0x0101
			// becomes 0x0100 and stops, 0x0100 becomes 0 and goes on.
			if ((f.m_next_td_bits & (f.m_next_td_bits - 1)) != 0) break;
			Trackdir next_td = (Trackdir)LowestSetBitIndex(f.m_next_td_bits);
			/* Round a loop without a junction: nowhere to go. */
			if (f.m_next_tile == n.GetTile() && next_td == n.GetTrackdir()) return false;
			// Compares tile centres; a rise of 1 is free, and the penalty starts at 2.
			if (CentreZ(f.m_next_tile) > CentreZ(tile) + 1) cost += (int32)c.road_slope_penalty;
			// Tiles the follower jumped over are paid as straight road: 3 skipped tiles add 300.
			cost += 100 * f.m_skipped_tiles;
			int32 limit = f.GetOldTileSpeedLimit();
			// Charges the speed lost on the tile just left: a top speed of 112 under a limit of 50
			// adds 62.
			if (this->m_vehicle != nullptr && limit < (int32)this->m_vehicle->top_speed) cost += (int32)this->m_vehicle->top_speed - limit;
			tile = f.m_next_tile;
			td = next_td;
		}
		n.m_seg_end_tile = tile;
		n.m_seg_end_td = td;
		// The whole segment is added to the parent's total at once, so a node's cost covers
		// everything up to its segment end.
		n.m_path_cost = YapfAddCost(n.m_parent != nullptr ? n.m_parent->m_path_cost : 0, cost);
		return true;
	}

	bool PfDetectDestination(const Node &n) const
	{
		if (Tany_depot_) return IsRoadDepotTile(n.m_seg_end_tile);
		// Compares the end of the segment, not the node's first tile, and the trackdir must be one
		// the goal accepts.
		return n.m_seg_end_tile == m_goal_tile && ((m_goal_trackdirs >> n.m_seg_end_td) & 1) != 0;
	}

	bool PfCalcEstimate(Node &n)
	{
		// A search for any depot has no point to aim at, so the estimate is the bare cost and
		// nodes are ranked by cost alone.
		if (Tany_depot_ || PfDetectDestination(n)) {
			n.m_estimate = n.m_path_cost;
			return true;
		}
		static constexpr int8 ox[4] = {-1, 0, 1, 0};
		static constexpr int8 oy[4] = {0, 1, 0, -1};
		DiagDirection exit = TrackdirToExitdir(n.m_seg_end_td);
		// Coordinates are doubled so that the middle of the exit edge, half a tile from the
		// centre, is a whole number.
		int x1 = 2 * (int)TileX(n.m_seg_end_tile) + ox[exit];
		int y1 = 2 * (int)TileY(n.m_seg_end_tile) + oy[exit];
		int x2 = 2 * (int)TileX(m_goal_tile);
		int y2 = 2 * (int)TileY(m_goal_tile);
		int a = std::abs(x1 - x2), b = std::abs(y1 - y2);
		// Pairs of half steps in both axes cost 71 and the remaining ones 50 each, less one. From
		// (10,10) leaving towards +x to (13,12): a = 26 - 21 = 5, b = 24 - 20 = 4, so 71 * 4 + 50
		// * 0 = 284. One offset is odd and the other even, so a and b differ by at least 1 and the
		// last term cannot go negative.
		int32 estimate = YapfAddCost(n.m_path_cost, 71 * std::min(a, b) + 50 * (std::abs(a - b) - 1));
		/* The estimate never falls below the parent's: a step of half a tile more than the straight line would. */
		if (n.m_parent != nullptr && estimate < n.m_parent->m_estimate) estimate = n.m_parent->m_estimate;
		n.m_estimate = estimate;
		return true;
	}

	/** The origin node the best node's path starts from. */
	const Node *BestOrigin(bool *reached) const
	{
		*reached = this->m_goal_node != nullptr;
		const Node *n = this->m_goal_node != nullptr ? this->m_goal_node : this->m_fallback_node;
		// Neither goal nor best guess, for instance when no start node was planted.
		if (n == nullptr) return nullptr;
		while (n->m_parent != nullptr)
			n = n->m_parent;
		return n;
	}

	const Node *BestNode() const { return this->m_goal_node != nullptr ? this->m_goal_node : this->m_fallback_node; }
};

using CYapfRoad1 = CYapfRoadT<CYapfNodeKeyTrackDir, 10, 14, false>;
using CYapfRoad2 = CYapfRoadT<CYapfNodeKeyExitDir, 8, 12, false>;
using CYapfRoadAnyDepot1 = CYapfRoadT<CYapfNodeKeyTrackDir, 10, 14, true>;
using CYapfRoadAnyDepot2 = CYapfRoadT<CYapfNodeKeyExitDir, 8, 12, true>;

/* ---- The three questions ---- */

static TrackdirBits RoadTrackdirsOf(TileIndex tile)
{
	// The mask keeps the trackdir bits and drops the rest of the status word.
	return (TrackdirBits)(GetTileTrackStatus(tile, TRANSPORT_ROAD) & TRACKDIR_BIT_MASK);
}

template <class Tpf> static Trackdir ChooseRoadTrack(const Vehicle *v, TileIndex tile, DiagDirection enterdir)
{
	/* About to enter the destination: straight in, when that way exists there. */
	Trackdir straight = DiagdirToDiagTrackdir(enterdir);
	if (tile == v->target_tile && ((RoadTrackdirsOf(tile) >> straight) & 1)) return straight;

	auto pf = std::make_unique<Tpf>();
	pf->m_origin_tile = tile;
	// Limits the start to trackdirs that can be entered from this side; if none remain, the answer
	// is INVALID_TRACKDIR.
	pf->m_origin_trackdirs = (TrackdirBits)(RoadTrackdirsOf(tile) & DiagdirReachesTrackdirs(enterdir));
	pf->m_goal_tile = v->target_tile;
	pf->m_goal_trackdirs = RoadTrackdirsOf(v->target_tile);
	// The result is not needed: an unreachable target still yields the origin that leads to the
	// best guess.
	pf->RunSearch(v);
	bool reached;
	const auto *origin = pf->BestOrigin(&reached);
	if (origin == nullptr) return INVALID_TRACKDIR;
	assert(origin->GetTile() == tile);
	// The search starts on the tile about to be entered, so the root's own trackdir is the answer,
	// unlike the rail choice, which takes the first step after it.
	return origin->GetTrackdir();
}

template <class Tpf> static int32 RouteCostToTile(const Vehicle *v, TileIndex tile)
{
	if (tile == v->tile) return 0;
	Trackdir td = GetTrackdirOfVehicle(v);
	// The bound is checked before the shift; -1 stands for no route throughout.
	if (td >= 16 || ((RoadTrackdirsOf(v->tile) >> td) & 1) == 0) return -1;
	auto pf = std::make_unique<Tpf>();
	pf->m_origin_tile = v->tile;
	pf->m_origin_trackdirs = TrackdirToTrackdirBits(td);
	pf->m_goal_tile = tile;
	pf->m_goal_trackdirs = RoadTrackdirsOf(tile);
	pf->RunSearch(v);
	/* Only a search cut short by its limit answers from its best guess; one that ran dry found no way. */
	bool limited = pf->m_out_of_space || (pf->m_node_limit != 0 && pf->m_nodes.ClosedTotal() >= pf->m_node_limit);
	const auto *best = pf->BestNode();
	if (best == nullptr) return -1;
	if (best != pf->m_goal_node || !pf->PfDetectDestination(*best)) {
		if (!limited) return -1;
	}
	// At the goal this equals the path cost; for a best guess it also holds the estimated rest of
	// the way.
	return best->m_estimate;
}

template <class Tpf> static const Depot *FindNearestDepot(const Vehicle *v, TileIndex tile, Trackdir td)
{
	auto pf = std::make_unique<Tpf>();
	pf->m_origin_tile = tile;
	pf->m_origin_trackdirs = TrackdirToTrackdirBits(td);
	pf->RunSearch(v);
	const auto *n = pf->m_goal_node;
	// The goal node is tested again, so that a node standing in for it is not taken for a depot.
	if (n == nullptr || !IsRoadDepotTile(n->m_seg_end_tile)) return nullptr;
	return FindDepotAtTile(n->m_seg_end_tile);
}

uint8 YapfSelectRoadVehTrackdir(const Vehicle *v, TileIndex tile, uint enterdir)
{
	// Checked before the cast, because the direction arrives as a plain number.
	if (enterdir >= DIAGDIR_END) return INVALID_TRACKDIR;
	return _patch_settings.yapf.disable_node_optimization ? ChooseRoadTrack<CYapfRoad1>(v, tile, (DiagDirection)enterdir)
	                                                      : ChooseRoadTrack<CYapfRoad2>(v, tile, (DiagDirection)enterdir);
}

int YapfMeasureRoadRouteToTile(const Vehicle *v, TileIndex tile)
{
	int32 r = _patch_settings.yapf.disable_node_optimization ? RouteCostToTile<CYapfRoad1>(v, tile) : RouteCostToTile<CYapfRoad2>(v, tile);
	if (r < 0) return -1;
	// Rounds up to whole tiles: 250 gives 3, and 0 stays 0. The unsigned sum cannot overflow even
	// for the largest cost.
	return (int)(((uint32)r + 99) / 100);
}

Depot *YapfSearchDepotForRoadVeh(const Vehicle *v)
{
	TileIndex tile = v->tile;
	/* Inside a tunnel the search starts from the vehicle's own tile, as the tunnel lookup gives it. */
	Trackdir td = GetTrackdirOfVehicle(v);
	if (td >= 16 || ((RoadTrackdirsOf(tile) >> td) & 1) == 0) return nullptr;
	// A vehicle already on a depot tile gets that depot without a search.
	if (IsRoadDepotTile(tile)) return FindDepotAtTile(tile);
	const Depot *d = _patch_settings.yapf.disable_node_optimization ? FindNearestDepot<CYapfRoadAnyDepot1>(v, tile, td)
	                                                                : FindNearestDepot<CYapfRoadAnyDepot2>(v, tile, td);
	return const_cast<Depot *>(d);
}
