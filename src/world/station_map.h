/** @file station_map.h The layout of station tiles: graphics index, station number, platform axis, road stops, docks. */
#ifndef WORLD_STATION_MAP_H
#define WORLD_STATION_MAP_H

#include "world/track.h"

using StationGfx = uint8;

/** What a station tile holds, told by its graphics index. */
enum StationKind : uint8 {
	STATION_PLATFORM = 0,
	STATION_AIRFIELD = 1,
	STATION_TRUCK = 2,
	STATION_BUS = 3,
	STATION_OFFSHORE = 4,
	STATION_HARBOUR = 5,
	STATION_SEAMARK = 6,
};

static constexpr StationGfx GFX_TRUCK_BASE = 0x43;
static constexpr StationGfx GFX_BUS_BASE = 0x47;
static constexpr StationGfx GFX_OILRIG = 0x4B;
static constexpr StationGfx GFX_DOCK_BASE = 0x4C;
static constexpr StationGfx GFX_DOCK_BASE_WATER_PART = 0x50;
static constexpr StationGfx GFX_BUOY = 0x52;
/** One past the last graphics index; the sprite layout table has a row for each. */
static constexpr uint NUM_STATION_GFX = 0xA8;

/** The kind of a graphics index; false for values no station tile may hold. */
inline bool StationGfxKind(StationGfx gfx, StationKind *kind)
{
	if (gfx < 8)
		*kind = STATION_PLATFORM;
	else if (gfx < GFX_TRUCK_BASE)
		*kind = STATION_AIRFIELD;
	else if (gfx < GFX_BUS_BASE)
		*kind = STATION_TRUCK;
	else if (gfx < GFX_OILRIG)
		*kind = STATION_BUS;
	else if (gfx == GFX_OILRIG)
		*kind = STATION_OFFSHORE;
	else if (gfx < GFX_BUOY)
		*kind = STATION_HARBOUR;
	else if (gfx == GFX_BUOY)
		*kind = STATION_SEAMARK;
	else if (gfx < NUM_STATION_GFX)
		*kind = STATION_AIRFIELD;
	else
		return false;
	return true;
}

/** m5: graphics index; 0-7 rail platforms (bit 0 the axis), 0x43-0x46 truck stops, 0x47-0x4A bus stops. */
inline StationGfx GetStationGfx(TileIndex t)
{
	assert(IsTileType(t, MP_STATION));
	return _m[t].m5;
}
inline void SetStationGfx(TileIndex t, StationGfx gfx)
{
	assert(IsTileType(t, MP_STATION));
	_m[t].m5 = gfx;
}
/** m2: the station's pool index. */
inline uint16 GetStationIndex(TileIndex t)
{
	assert(IsTileType(t, MP_STATION));
	return _m[t].m2;
}
/** The buoy test doubles as the check that the graphics index is one a station tile may hold. */
inline bool IsBuoy_(TileIndex t)
{
	return GetStationGfx(t) == GFX_BUOY;
}
inline StationKind GetStationType(TileIndex t)
{
	StationKind kind;
	bool known = StationGfxKind(GetStationGfx(t), &kind);
	assert(known || IsBuoy_(t));
	(void)known;
	return kind;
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
	return GetStationGfx(t) >= GFX_TRUCK_BASE && GetStationGfx(t) < GFX_BUS_BASE;
}
inline bool IsBusStop(TileIndex t)
{
	return GetStationGfx(t) >= GFX_BUS_BASE && GetStationGfx(t) < GFX_OILRIG;
}
inline bool IsRoadStopTile(TileIndex t)
{
	return IsTileType(t, MP_STATION) && (IsTruckStop(t) || IsBusStop(t));
}
/** The side through which a road stop is entered and left. */
inline DiagDirection GetRoadStopDir(TileIndex t)
{
	assert(IsRoadStopTile(t));
	return (DiagDirection)((GetStationGfx(t) - GFX_TRUCK_BASE) & 3);
}
inline bool IsDockTile(TileIndex t)
{
	return IsTileType(t, MP_STATION) && GetStationGfx(t) >= GFX_DOCK_BASE && GetStationGfx(t) < GFX_BUOY;
}
/** The direction from a dock's land tile towards its water tile. */
inline DiagDirection GetDockDirection(TileIndex t)
{
	assert(GetStationGfx(t) < GFX_DOCK_BASE_WATER_PART);
	return (DiagDirection)(GetStationGfx(t) - GFX_DOCK_BASE);
}
inline bool IsBuoyTile(TileIndex t)
{
	return IsTileType(t, MP_STATION) && IsBuoy_(t);
}
inline bool IsOilRigTile(TileIndex t)
{
	return IsTileType(t, MP_STATION) && GetStationGfx(t) == GFX_OILRIG;
}
/** The hangars of all airport types. */
inline bool IsHangarGfx(StationGfx gfx)
{
	return gfx == 32 || gfx == 65 || gfx == 86 || gfx == 129 || gfx == 130 || gfx == 131;
}
/** m4: the custom design slot, an index into the station's design list (0 the default design). */
inline uint8 GetCustomStationSpecIndex(TileIndex t)
{
	assert(IsTileType(t, MP_STATION));
	return _m[t].m4;
}
inline void SetCustomStationSpecIndex(TileIndex t, uint8 slot)
{
	assert(IsTileType(t, MP_STATION));
	_m[t].m4 = slot;
}
inline bool IsCustomStationSpecIndex(TileIndex t)
{
	return GetCustomStationSpecIndex(t) != 0;
}
/** m3 bits 4-7 of rail tiles: random bits for custom graphics. */
inline void SetStationTileRandomBits(TileIndex t, uint bits)
{
	_m[t].m3 = (uint8)((_m[t].m3 & 0x0F) | (bits & 0x0F) << 4);
}

/** Platform tiles of the same station and axis from the tile towards d, the tile itself included. */
uint GetPlatformLength(TileIndex tile, DiagDirection d);
/** Whether a train on station tile `tile` may run on into `next` as part of one platform. */
bool IsCompatibleTrainStationTile(TileIndex next, TileIndex tile);

#endif /* WORLD_STATION_MAP_H */
