/** @file clear.h Clear land: the tile layout, the ground drawing other tile types share, and terraforming. */
#ifndef WORLD_CLEAR_H
#define WORLD_CLEAR_H

#include "core/landscape.h"
#include "core/map.h"

enum ClearGround : uint {
	CLEAR_GRASS = 0,
	CLEAR_ROUGH = 1,
	CLEAR_ROCKS = 2,
	CLEAR_FIELDS = 3,
	CLEAR_SNOW = 4,
	CLEAR_DESERT = 5,
};

inline ClearGround GetClearGround(TileIndex t)
{
	return (ClearGround)((_m[t].m5 >> 2) & 7);
}
inline uint GetClearDensity(TileIndex t)
{
	return _m[t].m5 & 3;
}
inline uint GetFieldStage(TileIndex t)
{
	return _m[t].m3 & 0xF;
}
/** Fence on the SW edge (towards x + 1): 0 none, 1-6 the kind. Also on tree tiles. */
inline uint GetFenceSW(TileIndex t)
{
	return (_m[t].m4 >> 5) & 7;
}
/** Fence on the SE edge (towards y + 1). */
inline uint GetFenceSE(TileIndex t)
{
	return (_m[t].m4 >> 2) & 7;
}
inline void SetFenceSW(TileIndex t, uint f)
{
	_m[t].m4 = (uint8)((_m[t].m4 & ~0xE0) | (f & 7) << 5);
}
inline void SetFenceSE(TileIndex t, uint f)
{
	_m[t].m4 = (uint8)((_m[t].m4 & ~0x1C) | (f & 7) << 2);
}
/** Ground and density of a clear tile; the growth counter starts again at 0. */
void SetClearGroundDensity(TileIndex t, ClearGround ground, uint density);
/** Makes the tile clear land owned by nobody, keeping its height. */
void MakeClear(TileIndex t, ClearGround ground, uint density);

/** Grass of a density 0-3 as the ground sprite of the tile. */
void DrawGrassGround(const TileContext *ti, uint density);
/** Rough land as the ground sprite of the tile. */
void DrawRoughGround(const TileContext *ti);
/** The SW and SE fences of a clear or tree tile. */
void DrawClearFences(const TileContext *ti);

/** The fence rule of a clear or tree tile: a fence of kind 3 where a field meets other land. */
void RefreshFences(TileIndex tile);
/** The snow line of a new game from the setting. */
void SetSnowLineFromSetting();
/** Rough land and rocks over a new world. */
void ScatterRoughAndRocks();

/** The tile that stopped the last reshape, 0 for none. */
extern TileIndex _terraform_err_tile;

#endif /* WORLD_CLEAR_H */
