/** @file station_map.h The layout of station tiles: graphics index, station number, platform axis, road stops. */
#ifndef WORLD_STATION_MAP_H
#define WORLD_STATION_MAP_H

#include "world/track.h"

using StationGfx = uint8;

/** m5: graphics index; 0-7 rail platforms (bit 0 the axis), 0x43-0x46 truck stops, 0x47-0x4A bus stops. */
inline StationGfx GetStationGfx(TileIndex t)
{
	assert(IsTileType(t, MP_STATION));
	return _m[t].m5;
}
/** m2: the station's pool index. */
inline uint16 GetStationIndex(TileIndex t)
{
	assert(IsTileType(t, MP_STATION));
	return _m[t].m2;
}
inline bool IsRailwayStation(TileIndex t)
{
	return GetStationGfx(t) < 8;
}
inline bool IsRailwayStationTile(TileIndex t)
{
	return IsTileType(t, MP_STATION) && IsRailwayStation(t);
}
inline Axis GetRailStationAxis(TileIndex t)
{
	assert(IsRailwayStation(t));
	return (Axis)(GetStationGfx(t) & 1);
}
inline Track GetRailStationTrack(TileIndex t)
{
	return AxisToTrack(GetRailStationAxis(t));
}
inline bool IsTruckStop(TileIndex t)
{
	return GetStationGfx(t) >= 0x43 && GetStationGfx(t) < 0x47;
}
inline bool IsBusStop(TileIndex t)
{
	return GetStationGfx(t) >= 0x47 && GetStationGfx(t) < 0x4B;
}
inline bool IsRoadStopTile(TileIndex t)
{
	return IsTileType(t, MP_STATION) && (IsTruckStop(t) || IsBusStop(t));
}
/** The side through which a road stop is entered and left. */
inline DiagDirection GetRoadStopDir(TileIndex t)
{
	assert(IsRoadStopTile(t));
	return (DiagDirection)((GetStationGfx(t) - 0x43) & 3);
}

/** Platform tiles of the same station and axis from the tile towards d, the tile itself included. */
uint GetPlatformLength(TileIndex tile, DiagDirection d);

#endif /* WORLD_STATION_MAP_H */
