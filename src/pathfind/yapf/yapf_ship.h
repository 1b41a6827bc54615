/** @file yapf_ship.h The water pathfinder: one node per tile, costed by length with a penalty at every change of direction. */
#ifndef PATHFIND_YAPF_YAPF_SHIP_H
#define PATHFIND_YAPF_YAPF_SHIP_H

#include "pathfind/yapf/follow_track.h"
#include "pathfind/yapf/yapf_base.h"
#include "pathfind/yapf/yapf_node_rail.h"

#include <cstdlib>

/** A ship node: the common fields only. */
template <class Tkey_> struct CYapfShipNodeT : CYapfNodeT<Tkey_, CYapfShipNodeT<Tkey_>> {
};

template <class Tkey_, class Tfollower_, int Topen_bits_, int Tclosed_bits_> class CYapfShipT;

template <class Tkey_, class Tfollower_, int Topen_bits_, int Tclosed_bits_> struct CYapfShip_TypesT {
	using Tpf = CYapfShipT<Tkey_, Tfollower_, Topen_bits_, Tclosed_bits_>;
	using NodeList = CNodeList_HashTableT<CYapfShipNodeT<Tkey_>, Topen_bits_, Tclosed_bits_>;
};

template <class Tkey_, class Tfollower_, int Topen_bits_, int Tclosed_bits_>
class CYapfShipT : public CYapfBaseT<CYapfShip_TypesT<Tkey_, Tfollower_, Topen_bits_, Tclosed_bits_>> {
  public:
	using Node = CYapfShipNodeT<Tkey_>;
	using Follower = Tfollower_;

	TileIndex m_origin_tile = TILE_NONE;
	TrackdirBits m_origin_trackdirs = 0;
	TileIndex m_goal_tile = TILE_NONE;
	TrackdirBits m_goal_trackdirs = 0;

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

	void PfFollowNode(Node &parent)
	{
		Follower f(nullptr);
		if (!f.Follow(parent.GetTile(), parent.GetTrackdir())) return;
		for (Trackdir td = 0; td < 16; td++) {
			if (((f.m_next_td_bits >> td) & 1) == 0) continue;
			Node *n = this->CreateNewNode();
			if (n == nullptr) return;
			n->Set(&parent, f.m_next_tile, td);
			this->AddNewNode(*n);
		}
	}

	bool PfNodeCacheFetch(Node &) { return true; }

	/** 10 along an axis, 7 on a curve, and 3 more where the trackdir changes. */
	bool PfCalcCost(Node &n)
	{
		int32 c = (n.GetTrackdir() & 7) <= 1 ? 10 : 7;
		if (n.m_parent != nullptr && n.GetTrackdir() != n.m_parent->GetTrackdir()) c += 3;
		n.m_path_cost = YapfAddCost(n.m_parent != nullptr ? n.m_parent->m_path_cost : 0, c);
		return true;
	}

	/** Diagonal tiles at 14, straight ones at 10. */
	bool PfCalcEstimate(Node &n)
	{
		int dx = std::abs((int)TileX(n.GetTile()) - (int)TileX(m_goal_tile));
		int dy = std::abs((int)TileY(n.GetTile()) - (int)TileY(m_goal_tile));
		n.m_estimate = YapfAddCost(n.m_path_cost, 14 * std::min(dx, dy) + 10 * std::abs(dx - dy));
		return true;
	}

	bool PfDetectDestination(const Node &n) const { return n.GetTile() == m_goal_tile && ((m_goal_trackdirs >> n.GetTrackdir()) & 1) != 0; }
};

using CYapfShip1 = CYapfShipT<CYapfNodeKeyTrackDir, CFollowTrackWater, 16, 20>;
using CYapfShip2 = CYapfShipT<CYapfNodeKeyExitDir, CFollowTrackWater, 14, 16>;
using CYapfShip3 = CYapfShipT<CYapfNodeKeyTrackDir, CFollowTrackWaterNo90, 16, 20>;

/** The trackdir of the variant's search for a ship about to enter tile in enterdir, using one of tracks; INVALID_TRACKDIR for none. */
template <class Tpf> Trackdir ChooseShipTrack(const Vehicle *v, TileIndex tile, DiagDirection enterdir, TrackBits tracks);

#endif /* PATHFIND_YAPF_YAPF_SHIP_H */
