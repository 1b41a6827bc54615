/** @file rail_map.h The layout of rail tiles (plain track, signals, train depots, waypoints) and of the rail half of level crossings. */
#ifndef WORLD_RAIL_MAP_H
#define WORLD_RAIL_MAP_H

#include "world/rail.h"

/* m5 bits 6-7 of a rail tile; 0x80 never occurs. */
using RailTileType = uint8;
static constexpr RailTileType RAIL_TILE_PLAIN = 0x00;
static constexpr RailTileType RAIL_TILE_SIGNALS = 0x40;
static constexpr RailTileType RAIL_TILE_DEPOT_WAYPOINT = 0xC0;

/* m5 bits 2-5 of a depot or waypoint tile. */
using RailTileSubtype = uint8;
static constexpr RailTileSubtype RAILSUB_DEPOT = 0x00;
static constexpr RailTileSubtype RAILSUB_WAYPOINT = 0x04;

/** The ground of a rail tile, kept up to date by its tile loop. */
enum RailGroundKind : uint8 {
	RAIL_GROUND_BARE = 0, ///< freshly built
	RAIL_GROUND_GRASS = 1,
	RAIL_GROUND_FENCE_NW = 2,
	RAIL_GROUND_FENCE_SE = 3,
	RAIL_GROUND_FENCE_SENW = 4,
	RAIL_GROUND_FENCE_NE = 5,
	RAIL_GROUND_FENCE_SW = 6,
	RAIL_GROUND_FENCE_NESW = 7,
	RAIL_GROUND_FENCE_W = 8,  ///< along a lone W piece
	RAIL_GROUND_FENCE_E = 9,  ///< along a lone E piece
	RAIL_GROUND_FENCE_N = 10, ///< along a lone N piece
	RAIL_GROUND_FENCE_S = 11, ///< along a lone S piece
	RAIL_GROUND_ICE_DESERT = 12,
};

/** One type for all signals of a tile. */
enum SignalType : uint8 {
	SIGNAL_PLAIN = 0,
	SIGNAL_PRE_ENTRY = 1,
	SIGNAL_PRE_EXIT = 2,
	SIGNAL_PRE_COMBO = 3,
};

static constexpr uint SIGSTATE_STOP = 0;
static constexpr uint SIGSTATE_GO = 1;

inline RailTileType GetRailTileType(TileIndex t)
{
	assert(IsTileType(t, MP_RAILWAY));
	return (RailTileType)(_m[t].m5 & 0xC0);
}
inline bool IsPlainRailTile(TileIndex t)
{
	return GetRailTileType(t) == RAIL_TILE_PLAIN;
}
inline bool HasSignals(TileIndex t)
{
	return GetRailTileType(t) == RAIL_TILE_SIGNALS;
}
/** Plain track or track with signals: a tile whose m5 holds pieces. */
inline bool IsRailTrackTile(TileIndex t)
{
	return (GetRailTileType(t) & 0x80) == 0;
}
inline bool IsRailDepotOrWaypoint(TileIndex t)
{
	return GetRailTileType(t) == RAIL_TILE_DEPOT_WAYPOINT;
}

inline RailTileSubtype GetRailTileSubtype(TileIndex t)
{
	assert(GetRailTileType(t) == RAIL_TILE_DEPOT_WAYPOINT);
	return (RailTileSubtype)(_m[t].m5 & 0x3C);
}
inline bool IsRailWaypoint(TileIndex t)
{
	return GetRailTileSubtype(t) == RAILSUB_WAYPOINT;
}
inline bool IsRailDepot(TileIndex t)
{
	return GetRailTileSubtype(t) == RAILSUB_DEPOT;
}
/** A rail tile that is a train depot; false for every other tile. */
inline bool IsRailDepotTile(TileIndex t)
{
	return IsTileType(t, MP_RAILWAY) && (_m[t].m5 & 0xFC) == 0xC0;
}
inline bool IsRailWaypointTile(TileIndex t)
{
	return IsTileType(t, MP_RAILWAY) && (_m[t].m5 & 0xFC) == 0xC4;
}

/** The pieces of a plain or signal tile. */
inline TrackBits GetTrackBits(TileIndex t)
{
	assert(IsRailTrackTile(t));
	return (TrackBits)(_m[t].m5 & TRACK_BIT_ALL);
}
inline void SetTrackBits(TileIndex t, TrackBits bits)
{
	assert(IsRailTrackTile(t));
	_m[t].m5 = (uint8)((_m[t].m5 & ~TRACK_BIT_ALL) | (bits & TRACK_BIT_ALL));
}
inline bool HasTrack(TileIndex t, Track track)
{
	return (GetTrackBits(t) >> track) & 1;
}

inline RailTypeIndex GetRailType(TileIndex t)
{
	assert(IsTileType(t, MP_RAILWAY));
	return (RailTypeIndex)(_m[t].m3 & 0xF);
}
inline void SetRailType(TileIndex t, RailTypeIndex r)
{
	assert(IsTileType(t, MP_RAILWAY));
	_m[t].m3 = (uint8)((_m[t].m3 & 0xF0) | (r & 0xF));
}

/** The entrance of a train depot. */
inline DiagDirection GetRailDepotDirection(TileIndex t)
{
	assert(IsRailDepotTile(t));
	return (DiagDirection)(_m[t].m5 & 3);
}
/** The axis of the track of a waypoint. */
inline Axis GetWaypointAxis(TileIndex t)
{
	assert(IsRailWaypointTile(t));
	return (Axis)(_m[t].m5 & 1);
}
/** The index of the waypoint record of a waypoint tile. */
inline uint GetWaypointIndex(TileIndex t)
{
	assert(IsRailWaypointTile(t));
	return _m[t].m2;
}
/** The straight piece of a depot or waypoint tile: bit 0 is the axis of both a depot's entrance and a waypoint's track. */
inline Track GetRailDepotWaypointTrack(TileIndex t)
{
	assert(IsRailDepotOrWaypoint(t));
	return (Track)(_m[t].m5 & 1);
}

inline RailGroundKind GetRailGroundKind(TileIndex t)
{
	return (RailGroundKind)((IsRailDepotOrWaypoint(t) ? _m[t].m4 : _m[t].m2) & 0xF);
}
inline void SetRailGroundKind(TileIndex t, RailGroundKind g)
{
	if (IsRailDepotOrWaypoint(t)) {
		_m[t].m4 = (uint8)((_m[t].m4 & 0xF0) | g);
	} else {
		_m[t].m2 = (uint16)((_m[t].m2 & ~0xF) | g);
	}
}

inline SignalType GetSignalType(TileIndex t)
{
	assert(GetRailTileType(t) == RAIL_TILE_SIGNALS);
	return (SignalType)(_m[t].m4 & 3);
}
inline void SetSignalType(TileIndex t, SignalType type)
{
	assert(GetRailTileType(t) == RAIL_TILE_SIGNALS);
	_m[t].m4 = (uint8)((_m[t].m4 & ~3) | type);
}
inline bool IsSemaphore(TileIndex t)
{
	return (_m[t].m4 & 4) != 0;
}
inline void SetSemaphore(TileIndex t, bool on)
{
	_m[t].m4 = (uint8)(on ? (_m[t].m4 | 4) : (_m[t].m4 & ~4));
}
/** The signal positions that carry a signal (bits 4-7). */
inline uint8 GetPresentSignals(TileIndex t)
{
	return _m[t].m3 & 0xF0;
}
inline void SetPresentSignals(TileIndex t, uint8 sigs)
{
	_m[t].m3 = (uint8)((_m[t].m3 & 0x0F) | (sigs & 0xF0));
}
/** The states of the four signal positions (bits 4-7, set = green). */
inline uint8 GetSignalStates(TileIndex t)
{
	return _m[t].m2 & 0xF0;
}
inline void SetSignalStates(TileIndex t, uint8 states)
{
	_m[t].m2 = (uint16)((_m[t].m2 & ~0xF0) | (states & 0xF0));
}

inline bool HasSignalOnTrack(TileIndex t, Track track)
{
	assert(IsValidTrack(track));
	return (_m[t].m3 & _sigbits_of_track[track]) != 0;
}
/** A signal that trains travelling along the trackdir obey. */
inline bool HasSignalOnTrackdir(TileIndex t, Trackdir td)
{
	assert(IsValidTrackdir(td));
	return (_m[t].m3 & _sigbit_along_trackdir[td]) != 0;
}
/** Green (SIGSTATE_GO) or red (SIGSTATE_STOP) for trains travelling along the trackdir. */
inline uint GetSignalStateByTrackdir(TileIndex t, Trackdir td)
{
	assert(HasSignalOnTrack(t, TrackdirToTrack(td)));
	return (_m[t].m2 & _sigbit_along_trackdir[td]) != 0 ? SIGSTATE_GO : SIGSTATE_STOP;
}

/** Turns a tile into plain track of the owner, keeping its height. */
inline void MakeRailNormal(TileIndex t, Owner owner, TrackBits bits, RailTypeIndex r)
{
	SetTileType(t, MP_RAILWAY);
	SetTileOwner(t, owner);
	_m[t].m2 = 0;
	_m[t].m3 = r;
	_m[t].m4 = 0;
	_m[t].m5 = bits;
}

/* The rail half of a level crossing (an MP_STREET tile): m5 bits 4-7 = 1, m5 bit 3 the road's axis, m4 bits 0-3 the rail system,
 * m1 the rail's owner, m3 the road's owner. */
inline bool IsLevelCrossingTile(TileIndex t)
{
	return IsTileType(t, MP_STREET) && (_m[t].m5 & 0xF0) == 0x10;
}
inline Axis GetCrossingRoadAxis(TileIndex t)
{
	assert(IsLevelCrossingTile(t));
	return (Axis)((_m[t].m5 >> 3) & 1);
}
/** The rail piece of a crossing: across the road. */
inline Track GetCrossingRailTrack(TileIndex t)
{
	return AxisToTrack((Axis)(GetCrossingRoadAxis(t) ^ 1));
}
inline RailTypeIndex GetCrossingRailType(TileIndex t)
{
	assert(IsLevelCrossingTile(t));
	return (RailTypeIndex)(_m[t].m4 & 0xF);
}

#endif /* WORLD_RAIL_MAP_H */
