/** @file tunnelbridge_map.h The layout of tunnel entrances, bridge ramps and bridge middles, and the queries that find their far ends. */
#ifndef WORLD_TUNNELBRIDGE_MAP_H
#define WORLD_TUNNELBRIDGE_MAP_H

#include "world/rail.h"

inline bool IsTunnel(TileIndex t)
{
	assert(IsTileType(t, MP_TUNNELBRIDGE));
	return (_m[t].m5 & 0x80) == 0;
}
inline bool IsBridge(TileIndex t)
{
	assert(IsTileType(t, MP_TUNNELBRIDGE));
	return (_m[t].m5 & 0x80) != 0;
}
inline bool IsTunnelTile(TileIndex t)
{
	return IsTileType(t, MP_TUNNELBRIDGE) && IsTunnel(t);
}
inline bool IsBridgeTile(TileIndex t)
{
	return IsTileType(t, MP_TUNNELBRIDGE) && IsBridge(t);
}

/** The direction from this entrance into the tunnel. */
inline DiagDirection GetTunnelDirection(TileIndex t)
{
	assert(IsTunnelTile(t));
	return (DiagDirection)(_m[t].m5 & 3);
}
inline TransportType GetTunnelTransportType(TileIndex t)
{
	assert(IsTunnelTile(t));
	return (TransportType)((_m[t].m5 >> 2) & 3);
}

inline bool IsBridgeRamp(TileIndex t)
{
	assert(IsBridgeTile(t));
	return (_m[t].m5 & 0x40) == 0;
}
inline bool IsBridgeMiddle(TileIndex t)
{
	assert(IsBridgeTile(t));
	return (_m[t].m5 & 0x40) != 0;
}
/** True for the southern ramp of a bridge, false for the northern one. */
inline bool IsBridgeSouthRamp(TileIndex t)
{
	assert(IsBridgeRamp(t));
	return (_m[t].m5 & 0x20) != 0;
}
/** The direction from the ramp towards the other end of its bridge. */
inline DiagDirection GetBridgeRampDirection(TileIndex t)
{
	assert(IsBridgeRamp(t));
	uint axis = _m[t].m5 & 1;
	uint south = (_m[t].m5 >> 5) & 1;
	return (DiagDirection)(((axis * 3) ^ 2) ^ (south * 2));
}
/** The axis of a bridge ramp or middle (m5 bit 0 on both). */
inline Axis GetBridgeAxisOfTile(TileIndex t)
{
	assert(IsBridgeTile(t));
	return (Axis)(_m[t].m5 & 1);
}
inline Axis GetBridgeAxis(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	return (Axis)(_m[t].m5 & 1);
}
inline uint GetBridgeType(TileIndex t)
{
	assert(IsBridgeTile(t));
	return _m[t].m2 >> 4;
}
inline uint GetBridgePiece(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	return _m[t].m2 & 0xF;
}
inline TransportType GetBridgeTransportType(TileIndex t)
{
	assert(IsBridgeTile(t));
	return (TransportType)((_m[t].m5 >> 1) & 3);
}

inline bool IsTransportUnderBridge(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	return (_m[t].m5 & 0x20) != 0;
}
inline bool IsClearUnderBridge(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	return (_m[t].m5 & 0x38) == 0;
}
inline bool IsWaterUnderBridge(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	return (_m[t].m5 & 0x38) == 0x08;
}
inline TransportType GetTransportTypeUnderBridge(TileIndex t)
{
	assert(IsTransportUnderBridge(t));
	return (TransportType)((_m[t].m5 >> 3) & 3);
}
inline RailTypeIndex GetRailUnderBridge(TileIndex t)
{
	assert(GetTransportTypeUnderBridge(t) == TRANSPORT_RAIL);
	return (RailTypeIndex)(_m[t].m3 & 0xF);
}
/** The road under a bridge middle runs across the bridge: road bits 10 (along X) or 5 (along Y). */
inline uint GetRoadBitsUnderBridge(TileIndex t)
{
	assert(GetTransportTypeUnderBridge(t) == TRANSPORT_ROAD);
	return GetBridgeAxis(t) == AXIS_ALONG_X ? 5 : 10;
}
/** The rail under a bridge middle runs across the bridge axis. */
inline Track GetRailTrackUnderBridge(TileIndex t)
{
	return AxisToTrack((Axis)(GetBridgeAxis(t) ^ 1));
}

inline void SetClearUnderBridge(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	SetTileOwner(t, OWNER_NONE);
	_m[t].m5 &= ~0x38;
	_m[t].m3 &= 0xF0;
}
inline void SetWaterUnderBridge(TileIndex t, Owner owner)
{
	assert(IsBridgeMiddle(t));
	SetTileOwner(t, owner);
	_m[t].m5 = (uint8)((_m[t].m5 & ~0x38) | 0x08);
	_m[t].m3 &= 0xF0;
}
inline void SetCanalUnderBridge(TileIndex t, Owner owner)
{
	SetWaterUnderBridge(t, owner);
}
inline void SetRailUnderBridge(TileIndex t, Owner owner, RailTypeIndex r)
{
	assert(IsBridgeMiddle(t));
	SetTileOwner(t, owner);
	_m[t].m5 = (uint8)((_m[t].m5 & ~0x38) | 0x20);
	_m[t].m3 = (uint8)((_m[t].m3 & 0xF0) | (r & 0xF));
}
inline void SetRoadUnderBridge(TileIndex t, Owner owner)
{
	assert(IsBridgeMiddle(t));
	SetTileOwner(t, owner);
	_m[t].m5 = (uint8)((_m[t].m5 & ~0x38) | 0x28);
	_m[t].m3 &= 0xF0;
}

/** The rail system of a rail tunnel or a rail bridge's ramp (m3 bits 0-3). */
inline RailTypeIndex GetTunnelBridgeRailType(TileIndex t)
{
	assert(IsTileType(t, MP_TUNNELBRIDGE));
	return (RailTypeIndex)(_m[t].m3 & 0xF);
}
/** The rail system of a rail bridge's deck over a middle tile (m3 bits 4-7). */
inline RailTypeIndex GetBridgeDeckRailType(TileIndex t)
{
	assert(IsBridgeMiddle(t));
	return (RailTypeIndex)(_m[t].m3 >> 4);
}
/** Snow or desert sand covers the tile (m4 bit 7 of every tunnel and bridge tile). */
inline bool IsTunnelBridgeSnowy(TileIndex t)
{
	return (_m[t].m4 & 0x80) != 0;
}

/** The maximum speed of a bridge type, in the units of a vehicle's maximum speed; BRIDGE_NO_SPEED_LIMIT for none. */
static constexpr uint BRIDGE_NO_SPEED_LIMIT = 0xFFFF;
/** The deck speed of a bridge type (defined with the bridge types); a type beyond the table has no limit. */
uint GetBridgeMaxSpeed(uint bridge_type);

/** Foundation under a bridge ramp on a slope (defined by the tunnel and bridge module). */
uint SelectBridgeRampFoundation(uint slope, Axis axis);

/* Walking queries. On a consistent map they always find their end; a walk that would leave the map stops there and
 * returns TILE_NONE (or false), so a malformed map can neither loop nor read outside it. */

/** The other ramp of the bridge of a ramp. */
TileIndex FindOppositeBridgeRamp(TileIndex ramp);
/** The ramp reached from a middle tile by stepping in d, which must run along the bridge. */
TileIndex GetBridgeEnd(TileIndex middle, DiagDirection d);
TileIndex FindBridgeSouthRamp(TileIndex middle);
/** The height of the deck at a ramp. */
uint GetBridgeRampHeight(TileIndex ramp);
uint GetBridgeDeckHeight(TileIndex middle);
/** The number of tiles strictly between two ends in line. */
uint CountBridgeMiddleTiles(TileIndex a, TileIndex b);
/** The other entrance of a tunnel. */
TileIndex FindOppositeTunnelEnd(TileIndex entrance);
/** Whether a tunnel of direction d runs under the tile at base height z. */
bool TunnelRunsUnderDir(TileIndex tile, uint z, DiagDirection d);
bool TunnelRunsUnder(TileIndex tile, uint z);

#endif /* WORLD_TUNNELBRIDGE_MAP_H */
