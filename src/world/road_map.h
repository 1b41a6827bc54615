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

#endif /* WORLD_ROAD_MAP_H */
