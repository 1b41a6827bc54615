/** @file map.h The tile map: the tile record, the map's size, tile-index arithmetic, heights and slopes. */
#ifndef CORE_MAP_H
#define CORE_MAP_H

#include "core/stdafx.h"

using TileIndex = uint32;
using TileIndexDiff = int32;

static constexpr TileIndex TILE_NONE = 0xFFFFFFFF;
static constexpr uint TILE_SIZE = 16;       ///< World units per tile in x and y.
static constexpr uint TILE_HEIGHT = 8;      ///< World units per height level.
static constexpr uint MIN_MAP_SIZE = 64;
static constexpr uint MAX_MAP_SIZE = 2048;

enum TileType : uint8 {
	MP_CLEAR = 0,
	MP_RAILWAY = 1,
	MP_STREET = 2,
	MP_HOUSE = 3,
	MP_TREES = 4,
	MP_STATION = 5,
	MP_WATERWAY = 6,
	MP_VOID = 7,
	MP_INDUSTRY = 8,
	MP_TUNNELBRIDGE = 9,
	MP_UNMOVABLE = 10,
};

/** Slope of a tile: which corners are raised above the lowest one. */
using TileSlope = uint;
static constexpr TileSlope SLOPE_FLAT = 0;
static constexpr TileSlope SLOPE_W = 1;
static constexpr TileSlope SLOPE_S = 2;
static constexpr TileSlope SLOPE_E = 4;
static constexpr TileSlope SLOPE_N = 8;
static constexpr TileSlope SLOPE_STEEP = 16;

using Owner = uint8;
static constexpr Owner OWNER_TOWN = 15;
static constexpr Owner OWNER_NONE = 16;
static constexpr Owner OWNER_SEA = 17;
static constexpr Owner OWNER_END = 18;
static constexpr Owner PLAYER_SPECTATOR = 255;

/** One tile; each tile type's module owns the meaning of m2..m5. */
struct MapTile {
	uint8 type_and_height; ///< High nibble the TileType, low nibble the height of the north corner.
	uint8 m1;              ///< Owner for most tile types.
	uint16 m2;
	uint8 m3;
	uint8 m4;
	uint8 m5;
	uint8 extra_bits;      ///< Bits 0-1 the tropic zone.
};
static_assert(sizeof(MapTile) == 8);

extern MapTile *_m;
extern uint _map_width;
extern uint _map_height;
extern uint _map_width_log2;
extern uint _map_tile_count;
extern uint _map_tile_mask;

void CreateMapArrays(uint width, uint height);

inline uint MapSize() { return _map_tile_count; }
inline uint MapSizeX() { return _map_width; }
inline uint MapSizeY() { return _map_height; }
inline uint MapMaxX() { return _map_width - 1; }
inline uint MapMaxY() { return _map_height - 1; }

inline uint TileX(TileIndex t) { return t & (_map_width - 1); }
inline uint TileY(TileIndex t) { return t >> _map_width_log2; }
inline TileIndex TileXY(uint x, uint y) { return (y << _map_width_log2) + x; }
/** The tile containing the world point (x, y). */
inline TileIndex TileVirtXY(uint x, uint y) { return TileXY(x / TILE_SIZE, y / TILE_SIZE); }
inline TileIndexDiff TileDiffXY(int x, int y) { return y * (int)_map_width + x; }

inline uint TileHeight(TileIndex t)
{
	assert(t < MapSize());
	return _m[t].type_and_height & 0x0F;
}

inline void SetTileHeight(TileIndex t, uint height)
{
	assert(t < MapSize());
	assert(height < 16);
	_m[t].type_and_height = (uint8)((_m[t].type_and_height & 0xF0) | height);
}

inline TileType GetTileType(TileIndex t)
{
	assert(t < MapSize());
	return (TileType)(_m[t].type_and_height >> 4);
}

inline bool IsTileType(TileIndex t, TileType type) { return GetTileType(t) == type; }

inline void SetTileType(TileIndex t, TileType type)
{
	assert(t < MapSize());
	/* Void tiles are exactly the last column and the last row. */
	assert((TileX(t) == MapMaxX() || TileY(t) == MapMaxY()) == (type == MP_VOID));
	_m[t].type_and_height = (uint8)((_m[t].type_and_height & 0x0F) | (type << 4));
}

inline Owner GetTileOwner(TileIndex t)
{
	assert(t < MapSize());
	assert(!IsTileType(t, MP_HOUSE) && !IsTileType(t, MP_VOID) && !IsTileType(t, MP_INDUSTRY));
	return _m[t].m1;
}

inline void SetTileOwner(TileIndex t, Owner owner)
{
	assert(t < MapSize());
	assert(!IsTileType(t, MP_HOUSE) && !IsTileType(t, MP_VOID) && !IsTileType(t, MP_INDUSTRY));
	_m[t].m1 = owner;
}

inline bool IsTileOwner(TileIndex t, Owner owner) { return GetTileOwner(t) == owner; }

enum TropicZone : uint {
	TROPICZONE_NORMAL = 0,
	TROPICZONE_DESERT = 1,
	TROPICZONE_RAINFOREST = 2,
};

inline uint GetTropicZone(TileIndex t)
{
	assert(t < MapSize());
	return _m[t].extra_bits & 3;
}

inline void SetTropicZone(TileIndex t, uint zone)
{
	assert(t < MapSize());
	_m[t].extra_bits = (uint8)((_m[t].extra_bits & ~3) | (zone & 3));
}

/** True for a tile inside the map that is not in the last row or column. */
inline bool IsValidTile(TileIndex t) { return t < _map_width * (_map_height - 1) && TileX(t) != MapMaxX(); }

struct TileIndexDiffC {
	int16 x;
	int16 y;
};

extern const TileIndexDiffC _tileoffs_by_diagdir[4];
extern const TileIndexDiffC _tileoffs_by_dir[8];

inline TileIndexDiff ToTileIndexDiff(TileIndexDiffC d) { return TileDiffXY(d.x, d.y); }
inline TileIndexDiff TileOffsByDiagDir(uint dir) { assert(dir < 4); return ToTileIndexDiff(_tileoffs_by_diagdir[dir]); }
inline TileIndexDiff TileOffsByDir(uint dir) { assert(dir < 8); return ToTileIndexDiff(_tileoffs_by_dir[dir]); }

TileIndex TileAddChecked(TileIndex tile, int dx, int dy);

uint TileDistanceManhattan(TileIndex a, TileIndex b);
uint TileDistanceChebyshev(TileIndex a, TileIndex b);
uint TileDistanceSquared(TileIndex a, TileIndex b);
uint TileDistanceMaxWeighted(TileIndex a, TileIndex b);
uint TileDistanceToMapEdge(TileIndex tile);

uint ScaleCountByMapArea(uint n);
uint ScaleCountByMapEdge(uint n);

/**
 * A random tile within radius (0-255) of the tile in each direction, from one game random draw.
 * The index wraps over the whole map, so callers check what they get.
 */
TileIndex PickRandomTileNear(TileIndex tile, uint radius);

using TileSearchProc = bool (*)(TileIndex tile, uint32 data);
bool CircularTileSearch(TileIndex tile, uint size, TileSearchProc proc, uint32 data);

TileSlope GetTileSlope(TileIndex tile, uint *h);

/** The slopes terraforming can make: no corner more than one level above the lowest, or the four steep ones. */
inline bool IsPossibleSlope(TileSlope slope)
{
	return slope < 15 || slope == 23 || slope == 27 || slope == 29 || slope == 30;
}
uint GetTileTopZ(TileIndex tile);
uint GetTileBaseZ(TileIndex tile);

#endif /* CORE_MAP_H */
