/** @file road_map.h The layout of street tiles: plain road, level crossings and road depots. */
#ifndef WORLD_ROAD_MAP_H
#define WORLD_ROAD_MAP_H

#include "world/track.h"

/* m5 bits 4-7 of a street tile. */
using RoadTileType = uint8;
static constexpr RoadTileType ROAD_TILE_NORMAL = 0;
static constexpr RoadTileType ROAD_TILE_CROSSING = 1;
static constexpr RoadTileType ROAD_TILE_DEPOT = 2;

inline RoadTileType GetRoadTileType(TileIndex t)
{
	assert(IsTileType(t, MP_STREET));
	return (RoadTileType)(_m[t].m5 >> 4);
}
/** The side through which a road depot is left. */
inline DiagDirection GetRoadDepotDirection(TileIndex t)
{
	assert(GetRoadTileType(t) == ROAD_TILE_DEPOT);
	return (DiagDirection)(_m[t].m5 & 3);
}

/** Half-pieces of road, each from the tile centre to one edge. */
using RoadBits = uint8;
static constexpr RoadBits ROAD_NONE = 0;
static constexpr RoadBits ROAD_NW = 1;
static constexpr RoadBits ROAD_SW = 2;
static constexpr RoadBits ROAD_SE = 4;
static constexpr RoadBits ROAD_NE = 8;
static constexpr RoadBits ROAD_X = ROAD_SW | ROAD_NE;
static constexpr RoadBits ROAD_Y = ROAD_NW | ROAD_SE;
static constexpr RoadBits ROAD_ALL = 15;

/** What grows beside a road (m4 bits 4-6); above 5 road works are in progress. */
using Roadside = uint8;
static constexpr Roadside ROADSIDE_BARREN = 0;
static constexpr Roadside ROADSIDE_GRASS = 1;
static constexpr Roadside ROADSIDE_PAVED = 2;
static constexpr Roadside ROADSIDE_STREET_LIGHTS = 3;
static constexpr Roadside ROADSIDE_TREES = 5;
static constexpr Roadside ROADSIDE_GRASS_ROAD_WORKS = 6;
static constexpr Roadside ROADSIDE_PAVED_ROAD_WORKS = 7;

inline uint CountRoadBits(RoadBits r)
{
	return (r & 1) + ((r >> 1) & 1) + ((r >> 2) & 1) + ((r >> 3) & 1);
}
/** The half-piece towards an edge. */
inline RoadBits DiagDirToRoadBits(DiagDirection d)
{
	return (RoadBits)(8 >> d);
}
inline RoadBits AxisToRoadBits(Axis a)
{
	return a == AXIS_ALONG_X ? ROAD_X : ROAD_Y;
}
/** Each half-piece completed by the one on the far side of the centre. */
inline RoadBits MirrorRoadBits(RoadBits r)
{
	return (RoadBits)(r | ((r << 2) & 0xC) | ((r >> 2) & 3));
}

inline bool IsRoadTileOfType(TileIndex t, RoadTileType type)
{
	return IsTileType(t, MP_STREET) && GetRoadTileType(t) == type;
}
inline bool IsNormalRoadTile(TileIndex t)
{
	return IsRoadTileOfType(t, ROAD_TILE_NORMAL);
}
inline bool IsRoadDepotTile(TileIndex t)
{
	return IsRoadTileOfType(t, ROAD_TILE_DEPOT);
}

inline RoadBits GetRoadBits(TileIndex t)
{
	assert(GetRoadTileType(t) == ROAD_TILE_NORMAL);
	return (RoadBits)(_m[t].m5 & 0xF);
}
inline void SetRoadBits(TileIndex t, RoadBits r)
{
	assert(GetRoadTileType(t) == ROAD_TILE_NORMAL);
	_m[t].m5 = (uint8)((_m[t].m5 & 0xF0) | (r & 0xF));
}

inline bool IsCrossingBarred(TileIndex t)
{
	assert(GetRoadTileType(t) == ROAD_TILE_CROSSING);
	return (_m[t].m5 & 4) != 0;
}
/** Closes (a train comes) or opens a level crossing. */
inline void BarCrossing(TileIndex t, bool barred = true)
{
	assert(GetRoadTileType(t) == ROAD_TILE_CROSSING);
	_m[t].m5 = (uint8)(barred ? (_m[t].m5 | 4) : (_m[t].m5 & ~4));
}
inline void UnbarCrossing(TileIndex t)
{
	BarCrossing(t, false);
}
/** The owner of the road of a level crossing (the tile's owner is the rail's). */
inline Owner GetCrossingRoadOwner(TileIndex t)
{
	assert(GetRoadTileType(t) == ROAD_TILE_CROSSING);
	return _m[t].m3;
}

/** The roadside of a normal road or a crossing. */
inline Roadside GetRoadside(TileIndex t)
{
	return (Roadside)((_m[t].m4 >> 4) & 7);
}
inline void SetRoadside(TileIndex t, Roadside s)
{
	_m[t].m4 = (uint8)((_m[t].m4 & 0x8F) | ((s & 7) << 4));
}
inline bool HasRoadWorks(TileIndex t)
{
	return GetRoadside(t) > ROADSIDE_TREES;
}
inline uint GetRoadWorksCounter(TileIndex t)
{
	return _m[t].m4 & 0xF;
}
inline void SetRoadWorksCounter(TileIndex t, uint c)
{
	_m[t].m4 = (uint8)((_m[t].m4 & 0xF0) | (c & 0xF));
}
/** Snow above the snow line, or desert sand in the tropics (m4 bit 7). */
inline bool IsRoadSnowOrDesert(TileIndex t)
{
	return (_m[t].m4 & 0x80) != 0;
}
inline void ToggleRoadSnowOrDesert(TileIndex t)
{
	_m[t].m4 ^= 0x80;
}

/** The town of a house or a street tile (m2). */
inline uint GetTownIndex(TileIndex t)
{
	assert(IsTileType(t, MP_HOUSE) || IsTileType(t, MP_STREET));
	return _m[t].m2;
}

inline void MakeRoadNormal(TileIndex t, Owner owner, RoadBits bits, uint town)
{
	SetTileType(t, MP_STREET);
	SetTileOwner(t, owner);
	_m[t].m2 = (uint16)town;
	_m[t].m3 = 0;
	_m[t].m4 = 0;
	_m[t].m5 = (uint8)(ROAD_TILE_NORMAL << 4 | bits);
}
inline void MakeRoadCrossing(TileIndex t, Owner road_owner, Owner rail_owner, Axis road_axis, uint8 rail_type, uint town)
{
	SetTileType(t, MP_STREET);
	SetTileOwner(t, rail_owner);
	_m[t].m2 = (uint16)town;
	_m[t].m3 = road_owner;
	_m[t].m4 = rail_type;
	_m[t].m5 = (uint8)(ROAD_TILE_CROSSING << 4 | (road_axis == AXIS_ALONG_Y ? 8 : 0));
}
inline void MakeRoadDepot(TileIndex t, Owner owner, DiagDirection d)
{
	SetTileType(t, MP_STREET);
	SetTileOwner(t, owner);
	_m[t].m2 = 0;
	_m[t].m3 = 0;
	_m[t].m4 = 0;
	_m[t].m5 = (uint8)(ROAD_TILE_DEPOT << 4 | d);
}

#endif /* WORLD_ROAD_MAP_H */
