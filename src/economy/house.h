/** @file house.h The buildings of the towns: the house tile, zones, placement, removal and the tile procedures. */
#ifndef ECONOMY_HOUSE_H
#define ECONOMY_HOUSE_H

#include "core/landscape.h"
#include "core/map.h"
#include "economy/house_table.h"
#include "world/road_map.h"

struct Town;

/* The house tile: m1 the lift position (bits 0-6) and whether it has a destination (bit 7); m2 the town; m3 bits 6-7
 * the building stage (3 complete); m4 the house type; m5 the construction counter (bits 0-2) while building, then
 * the lift's destination floor (bits 0-5) and whether it runs (bit 7). */

static constexpr uint HOUSE_STAGE_COMPLETE = 3;

/** Makes the tile a house tile; all of m5 is written, so nothing left there by the tile's past can stop the building. */
inline void MakeHouseTile(TileIndex t, uint town, uint counter, uint stage, uint type)
{
	assert(t < MapSize());
	MapTile &m = _m[t];
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_HOUSE << 4));
	m.m1 = 0;
	m.m2 = (uint16)town;
	m.m3 = (uint8)(stage << 6);
	m.m4 = (uint8)type;
	m.m5 = (uint8)(counter & 7);
}

inline uint GetHouseType(TileIndex t)
{
	assert(IsTileType(t, MP_HOUSE));
	return _m[t].m4;
}

inline void SetTownIndex(TileIndex t, uint index)
{
	assert(IsTileType(t, MP_HOUSE) || IsTileType(t, MP_STREET));
	_m[t].m2 = (uint16)index;
}

inline uint GetHouseBuildingStage(TileIndex t)
{
	assert(IsTileType(t, MP_HOUSE));
	return _m[t].m3 >> 6;
}

inline uint GetHouseConstructionTick(TileIndex t)
{
	assert(IsTileType(t, MP_HOUSE));
	return _m[t].m5 & 7;
}

inline uint GetLiftPosition(TileIndex t)
{
	assert(IsTileType(t, MP_HOUSE));
	return _m[t].m1 & 0x7F;
}

/** The building's zone 0-4 in the town, by the squared distance of the tile from the centre. */
uint TownZoneOfTile(const Town *t, TileIndex tile);
/** Sets the town's five squared zone radii from its number of buildings. */
void RecomputeTownZoneRadii(Town *t);
/** Puts up a building of the town with its base at or next to the tile, which the caller has cleared. */
void PlaceTownHouse(Town *t, TileIndex tile);
/** Removes the whole building the tile belongs to. */
void RemoveTownBuilding(Town *t, TileIndex tile);

/** Why a loaded map's house tiles cannot be played, or null: checked once their type and town are in place. */
const char *CheckLoadedHouseTile(TileIndex tile);

/** What the last demolished houses cost their towns' ratings, and the town of the last one; the default computer
 * player reads both. */
extern int32 _cleared_house_rating_sum;
extern Town *_last_cleared_house_town;

extern const TileTypeHandlers _tile_handlers_house;

#endif /* ECONOMY_HOUSE_H */
