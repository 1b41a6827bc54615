/** @file house.h Houses: town buildings, their tiles and the town zones. */
#ifndef ECONOMY_HOUSE_H
#define ECONOMY_HOUSE_H

#include "core/map.h"

struct Town;

/** The building zone 0-4 of the tile in the town. */
uint TownZoneOfTile(const Town *t, TileIndex tile);
/** Squared radii of the town's five zones from its building count. */
void RecomputeTownZoneRadii(Town *t);
/** Builds a building with its base at or next to a tile the caller has cleared. */
void PlaceTownHouse(Town *t, TileIndex tile);
/** Removes the whole building the tile belongs to. */
void RemoveTownBuilding(Town *t, TileIndex tile);

#endif /* ECONOMY_HOUSE_H */
