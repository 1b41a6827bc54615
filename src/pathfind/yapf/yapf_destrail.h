/** @file yapf_destrail.h Destinations of the rail pathfinder: a tile or a station's platforms, or any train depot; and the estimate. */
#ifndef PATHFIND_YAPF_YAPF_DESTRAIL_H
#define PATHFIND_YAPF_YAPF_DESTRAIL_H

#include "pathfind/yapf/yapf_base.h"
#include "world/depot.h"
#include "world/station_map.h"

#include <algorithm>
#include <cstdlib>

template <class Types> class CYapfDestinationAnyDepotRailT {
  public:
	using Tpf = typename Types::Tpf;
	using Node = typename Types::NodeList::Titem;

	Tpf &Yapf() { return *static_cast<Tpf *>(this); }

	bool PfDetectDestination(Node &n) { return PfDetectDestinationTile(n.GetLastTile(), n.GetLastTrackdir()); }
	bool PfDetectDestinationTile(TileIndex tile, Trackdir) { return IsTileDepotType(tile, TRANSPORT_RAIL); }
	bool PfCalcEstimate(Node &n)
	{
		n.m_estimate = n.m_path_cost;
		return true;
	}
};

template <class Types> class CYapfDestinationTileOrStationRailT {
  public:
	using Tpf = typename Types::Tpf;
	using Node = typename Types::NodeList::Titem;

	TileIndex m_goal_tile = TILE_NONE;
	TrackdirBits m_goal_trackdirs = 0;
	uint16 m_goal_station = 0xFFFF;

	Tpf &Yapf() { return *static_cast<Tpf *>(this); }

	/** A station's platforms along their axis, with the middle of its platform area as the estimate's aim. */
	void SetDestinationStation(uint16 station, TileIndex middle)
	{
		m_goal_station = station;
		m_goal_tile = middle;
		m_goal_trackdirs = 0xFFFF;
	}
	/** A tile, entered on one of the trackdirs the tile offers for rail. */
	void SetDestinationTile(TileIndex tile)
	{
		m_goal_station = 0xFFFF;
		m_goal_tile = tile;
		m_goal_trackdirs = tile < MapSize() ? (TrackdirBits)(GetTileTrackStatus(tile, TRANSPORT_RAIL) & TRACKDIR_BIT_MASK) : 0;
	}

	bool PfDetectDestination(Node &n) { return PfDetectDestinationTile(n.GetLastTile(), n.GetLastTrackdir()); }
	bool PfDetectDestinationTile(TileIndex tile, Trackdir td)
	{
		if (m_goal_station != 0xFFFF) {
			return IsRailwayStationTile(tile) && GetStationIndex(tile) == m_goal_station &&
			       GetRailStationTrack(tile) == TrackdirToTrack(td);
		}
		return tile == m_goal_tile && (m_goal_trackdirs & TrackdirToTrackdirBits(td)) != 0;
	}

	bool PfCalcEstimate(Node &n)
	{
		if (PfDetectDestination(n)) {
			n.m_estimate = n.m_path_cost;
			return true;
		}
		static constexpr int dx[4] = {-1, 0, 1, 0};
		static constexpr int dy[4] = {0, 1, 0, -1};
		TileIndex tile = n.GetLastTile();
		DiagDirection exitdir = TrackdirToExitdir(n.GetLastTrackdir());
		int x1 = 2 * (int)TileX(tile) + dx[exitdir];
		int y1 = 2 * (int)TileY(tile) + dy[exitdir];
		int x2 = 2 * (int)TileX(m_goal_tile);
		int y2 = 2 * (int)TileY(m_goal_tile);
		int a = abs(x1 - x2);
		int b = abs(y1 - y2);
		int64 estimate = (int64)n.m_path_cost + 71 * std::min(a, b) + 50 * (abs(a - b) - 1);
		/* Tiles a segment skipped without paying (a platform right after a waypoint or a change of rail system) can
		 * make the estimate fall below the parent's; keep the order of the search by never letting it. */
		if (n.m_parent != nullptr) estimate = std::max<int64>(estimate, n.m_parent->m_estimate);
		n.m_estimate = (int32)std::clamp<int64>(estimate, INT32_MIN, INT32_MAX);
		return true;
	}
};

#endif /* PATHFIND_YAPF_YAPF_DESTRAIL_H */
