/** @file water.h Water: the sea, canals, coasts, locks and ship depots, and flooding. */
#ifndef WORLD_WATER_H
#define WORLD_WATER_H

#include "core/map.h"

/** Kinds of water tile (m5). */
enum WaterTileKind : uint8 {
	WATER_PLAIN = 0, ///< sea when the sea owns it, else a canal
	WATER_COAST = 1,
	WATER_LOCK_MIDDLE = 0x10, ///< + the lock's direction towards its upper end
	WATER_LOCK_LOWER = 0x14,
	WATER_LOCK_UPPER = 0x18,
	WATER_DEPOT_NORTH = 0x80, ///< + 2 x axis; + 1 for the southern part
	WATER_DEPOT_END = 0x84,
};

inline bool IsWaterPlain(TileIndex t)
{
	return _m[t].m5 == WATER_PLAIN;
}
inline bool IsWaterCoast(TileIndex t)
{
	return _m[t].m5 == WATER_COAST;
}
inline bool IsWaterLock(TileIndex t)
{
	return _m[t].m5 >= WATER_LOCK_MIDDLE && _m[t].m5 < WATER_LOCK_UPPER + 4;
}
inline bool IsWaterShipDepot(TileIndex t)
{
	return _m[t].m5 >= WATER_DEPOT_NORTH && _m[t].m5 < WATER_DEPOT_END;
}
inline bool IsSeaTile(TileIndex t)
{
	return IsTileType(t, MP_WATERWAY) && IsWaterPlain(t) && _m[t].m1 == OWNER_SEA;
}

/** Makes the tile open water of the owner (the sea for OWNER_SEA, else a canal), keeping its height. */
void MakeWater(TileIndex t, Owner owner);

/** Whether the tile counts as water for the banks of a canal beside it. */
bool CountsAsWater(TileIndex tile);
/** The banks of a canal tile (also under docks, buoys and bridges) towards the land around it. */
void DrawCanalBanks(const struct TileContext *ti);
/** The sea spreads from the tile over land at sea level. */
void TileLoop_Water(TileIndex tile);
/** The ship depot picker's picture of depot part 0-3 at a screen point. */
void DrawShipDepotPreview(int x, int y, uint part);

/** Null when a water tile from a savegame is of a known kind on a fitting slope, else why it is not. */
const char *CheckLoadedWaterTile(TileIndex t);

#endif /* WORLD_WATER_H */
