/** @file follow_track.h One step of a vehicle over the map: the next tile and the trackdirs it may take there. */
#ifndef PATHFIND_YAPF_FOLLOW_TRACK_H
#define PATHFIND_YAPF_FOLLOW_TRACK_H

#include "core/landscape.h"
#include "pathfind/follow_track.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/tunnelbridge_map.h"

#include <climits>

/** What a follower needs of its vehicle: whose track it may use and which rail systems. */
struct FollowerVehicleInfo {
	Owner owner;
	uint8 compatible_railtypes; ///< bit per rail system
};
/** The owner and compatible rail systems of a vehicle (a train: of its front). */
FollowerVehicleInfo GetFollowerVehicleInfo(const Vehicle *v);

/** The tile one step over the edge; TILE_NONE off the map (the void border counts as on the map). */
inline TileIndex TileAddByDiagDirChecked(TileIndex tile, DiagDirection d)
{
	uint x = TileX(tile) + _tileoffs_by_diagdir[d].x;
	uint y = TileY(tile) + _tileoffs_by_diagdir[d].y;
	if (x > MapMaxX() || y > MapMaxY()) return TILE_NONE;
	return TileXY(x, y);
}

template <TransportType Ttr_type_, bool T90deg_turns_allowed_> struct CFollowTrackT {
	const Vehicle *m_vehicle;
	TileIndex m_old_tile;
	Trackdir m_old_td;
	TileIndex m_next_tile;
	TrackdirBits m_next_td_bits;
	DiagDirection m_exitdir;
	bool m_through_tunnel;
	bool m_at_station;
	int32 m_skipped_tiles;
	void *m_perf_timer;
	FollowerVehicleInfo m_info;

	static constexpr TransportType TT() { return Ttr_type_; }
	static constexpr bool IsRailTT() { return Ttr_type_ == TRANSPORT_RAIL; }
	static constexpr bool IsRoadTT() { return Ttr_type_ == TRANSPORT_ROAD; }
	static constexpr bool IsWaterTT() { return Ttr_type_ == TRANSPORT_WATER; }
	static constexpr bool Allow90degTurns() { return T90deg_turns_allowed_; }

	explicit CFollowTrackT(const Vehicle *v = nullptr, void *perf_timer = nullptr) { Init(v, perf_timer); }
	/** A follower with the vehicle's owner and rail systems given directly. */
	CFollowTrackT(const Vehicle *v, FollowerVehicleInfo info)
	{
		Init(v, nullptr);
		m_info = info;
	}

	void Init(const Vehicle *v, void *perf_timer)
	{
		assert(!IsRailTT() || (v != nullptr && v->type == VEH_Train));
		m_vehicle = v;
		m_perf_timer = perf_timer;
		m_info = v != nullptr ? GetFollowerVehicleInfo(v) : FollowerVehicleInfo{OWNER_NONE, 0};
		m_old_tile = TILE_NONE;
		m_old_td = INVALID_TRACKDIR;
		m_next_tile = TILE_NONE;
		m_next_td_bits = 0;
		m_exitdir = INVALID_DIAGDIR;
		m_through_tunnel = false;
		m_at_station = false;
		m_skipped_tiles = 0;
	}

	bool Follow(TileIndex old_tile, Trackdir old_td)
	{
		m_old_tile = old_tile;
		m_old_td = old_td;
		assert((GetTileTrackStatus(m_old_tile, TT()) & TrackdirToTrackdirBits(m_old_td)) != 0);
		m_exitdir = TrackdirToExitdir(m_old_td);
		if (ForcedReverse()) return true;
		if (!CanExitOldTile()) return false;
		if (!FollowTileExit()) return false;
		if (!QueryNewTileTrackStatus()) return TryReverse();
		if (!CanEnterNewTile()) return false;
		m_next_td_bits &= DiagdirReachesTrackdirs(m_exitdir);
		if (!Allow90degTurns()) m_next_td_bits &= (TrackdirBits)~TrackCrossesTrackdirs(TrackdirToTrack(m_old_td));
		return m_next_td_bits != 0;
	}

	/** Into a tunnel in one jump, or one tile on; false when the step would leave the map or the tunnel has no far end. */
	bool FollowTileExit()
	{
		if (IsTunnelTile(m_old_tile)) {
			DiagDirection tunnel_enterdir = GetTunnelDirection(m_old_tile);
			if (tunnel_enterdir == m_exitdir) {
				TunnelLength tl = MeasureTunnelLength(m_old_tile, m_exitdir);
				if (tl.tile == TILE_NONE) return false;
				m_next_tile = tl.tile;
				m_skipped_tiles = (int32)tl.length - 1;
				m_through_tunnel = true;
				m_at_station = false;
				return true;
			}
			assert(ReverseDiagDir(tunnel_enterdir) == m_exitdir);
		}
		m_through_tunnel = false;
		m_skipped_tiles = 0;
		m_next_tile = TileAddByDiagDirChecked(m_old_tile, m_exitdir);
		if (m_next_tile == TILE_NONE) return false;
		if (IsRailTT()) {
			m_at_station = IsRailwayStationTile(m_next_tile);
		} else if (IsRoadTT()) {
			m_at_station = IsRoadStopTile(m_next_tile);
		} else {
			m_at_station = false;
		}
		return true;
	}

	/** The speed limit on the tile just left: a bridge's when the move ran along its deck. */
	int32 GetOldTileSpeedLimit(int32 *pmin_speed = nullptr) const
	{
		int32 max_speed = INT32_MAX;
		if (IsBridgeTile(m_old_tile) && IsStraightTrack(TrackdirToTrack(m_old_td))) {
			bool on_deck = IsBridgeRamp(m_old_tile) || DiagDirToAxis(TrackdirToExitdir(m_old_td)) == GetBridgeAxis(m_old_tile);
			if (on_deck) {
				uint speed = GetBridgeMaxSpeed(GetBridgeType(m_old_tile));
				if (speed != BRIDGE_NO_SPEED_LIMIT) max_speed = (int32)speed * (IsRoadTT() ? 2 : 1);
			}
		}
		if (pmin_speed != nullptr) *pmin_speed = 0;
		return max_speed;
	}

  protected:
	/** A vehicle heading into the back wall of its depot turns round inside. */
	bool ForcedReverse()
	{
		if (IsWaterTT() || !IsTileDepotType(m_old_tile, TT())) return false;
		DiagDirection exitdir = IsRailTT() ? GetRailDepotDirection(m_old_tile) : GetRoadDepotDirection(m_old_tile);
		if (exitdir == m_exitdir) return false;
		m_next_tile = m_old_tile;
		m_next_td_bits = TrackdirToTrackdirBits(ReverseTrackdir(m_old_td));
		m_exitdir = exitdir;
		m_through_tunnel = false;
		m_at_station = false;
		m_skipped_tiles = 0;
		return true;
	}

	bool CanExitOldTile()
	{
		if (IsRoadTT() && IsRoadStopTile(m_old_tile)) return GetRoadStopDir(m_old_tile) == m_exitdir;
		return true;
	}

	bool QueryNewTileTrackStatus()
	{
		if (IsRailTT() && IsTileType(m_next_tile, MP_RAILWAY) && IsRailTrackTile(m_next_tile)) {
			m_next_td_bits = TrackBitsToTrackdirBits(GetTrackBits(m_next_tile));
		} else {
			m_next_td_bits = (TrackdirBits)(GetTileTrackStatus(m_next_tile, TT()) & TRACKDIR_BIT_MASK);
		}
		return m_next_td_bits != 0;
	}

	/** Road vehicles turn round at a dead end; trains and ships cannot go on. */
	bool TryReverse()
	{
		if (!IsRoadTT()) return false;
		m_exitdir = ReverseDiagDir(m_exitdir);
		m_next_tile = m_old_tile;
		m_next_td_bits = (TrackdirBits)(GetTileTrackStatus(m_old_tile, TT()) & TRACKDIR_BIT_MASK & DiagdirReachesTrackdirs(m_exitdir));
		return m_next_td_bits != 0;
	}

	bool CanEnterNewTile()
	{
		if (IsWaterTT()) return true;
		if (IsRoadTT()) {
			if (IsRoadStopTile(m_next_tile) && ReverseDiagDir(GetRoadStopDir(m_next_tile)) != m_exitdir) return false;
			if (IsTileDepotType(m_next_tile, TRANSPORT_ROAD)) {
				if (ReverseDiagDir(GetRoadDepotDirection(m_next_tile)) != m_exitdir) return false;
				if (GetTileOwner(m_next_tile) != m_info.owner) return false;
			}
		}
		if (IsRailTT()) {
			if (IsTileDepotType(m_next_tile, TRANSPORT_RAIL) && ReverseDiagDir(GetRailDepotDirection(m_next_tile)) != m_exitdir)
				return false;
			if (GetTileOwner(m_next_tile) != m_info.owner) {
				/* Another company's tile may be crossed only along a bridge deck above it. */
				bool along_deck =
				    IsBridgeTile(m_next_tile) && IsBridgeMiddle(m_next_tile) && DiagDirToAxis(m_exitdir) == GetBridgeAxis(m_next_tile);
				if (!along_deck) return false;
			}
			RailTypeIndex rt = GetTrackdirRailType(m_next_tile, DiagdirToDiagTrackdir(m_exitdir));
			if (rt >= RAILTYPE_END || ((m_info.compatible_railtypes >> rt) & 1) == 0) return false;
		}
		if (!m_through_tunnel && IsTunnelTile(m_next_tile) && GetTunnelDirection(m_next_tile) != m_exitdir) return false;
		/* Across a platform no trackdir is left after the masks: only a move along it jumps. */
		if (IsRailTT() && m_at_station && DiagDirToAxis(m_exitdir) == GetRailStationAxis(m_next_tile)) {
			m_skipped_tiles = (int32)GetPlatformLength(m_next_tile, m_exitdir) - 1;
			m_next_tile += (TileIndex)(m_skipped_tiles * TileOffsByDiagDir(m_exitdir));
		}
		return true;
	}
};

using CFollowTrackRail = CFollowTrackT<TRANSPORT_RAIL, true>;
using CFollowTrackRailNo90 = CFollowTrackT<TRANSPORT_RAIL, false>;
using CFollowTrackRoad = CFollowTrackT<TRANSPORT_ROAD, true>;
using CFollowTrackWater = CFollowTrackT<TRANSPORT_WATER, true>;
using CFollowTrackWaterNo90 = CFollowTrackT<TRANSPORT_WATER, false>;

#endif /* PATHFIND_YAPF_FOLLOW_TRACK_H */
