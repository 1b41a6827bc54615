/** @file afterload.h The conversion that runs once over a freshly loaded world. */
#ifndef CORE_SAVELOAD_AFTERLOAD_H
#define CORE_SAVELOAD_AFTERLOAD_H

#include "core/stdafx.h"

/** Converts what older savegame versions stored differently and rebuilds what is not saved; false refuses the game. */
bool ConvertLoadedGame();

/** Bit n set: the conversion's step n, bound to the file's version, ran in the last ConvertLoadedGame. */
extern uint64 _after_load_steps;

/** True when the savegame being loaded is older than version @p major.@p minor. */
bool IsSavegameVersionBefore(uint16 major, uint8 minor = 0);

/**
 * Checks the loaded map: no tile type beyond the last one and, when asked, void tiles exactly on the
 * last row and column. Returns the reason it is unusable, or null.
 */
const char *CheckLoadedTileTypes(bool check_void_border);

/**
 * Checks the owner byte of every tile that has one: a company or a special owner the tile type may carry
 * (town, none, sea), as the ownership checks expect. Returns the reason the map is unusable, or null.
 */
const char *CheckLoadedTileOwners();

/** What one pass over a loaded map finds wrong, by check; each the first fault of its check in tile order, or null. */
struct LoadedMapFaults {
	bool shape;           ///< CheckLoadedTileTypes(true) fails: tile types, the void border or the terrain heights.
	const char *owner;    ///< CheckLoadedTileOwners.
	const char *terrain;  ///< Water, tree, unmovable, tunnel and bridge tiles.
	const char *rail;     ///< CheckLoadedRailTiles.
	const char *road;     ///< CheckLoadedRoadTiles.
	const char *waypoint; ///< CheckLoadedWaypoints.
	const char *station;  ///< CheckLoadedStations.
	const char *house;    ///< House tiles (CheckLoadedHouseTile); only when asked for, see ScanLoadedMap.
};

/** Runs every check of the loaded map's tiles in one pass over the map; house tiles only with @p houses (files before
 * 6.1 hold their type and town elsewhere until the conversion has moved them). */
void ScanLoadedMap(LoadedMapFaults *faults, bool houses = true);
/** The first fault of the loaded map's house tiles, or null. */
const char *CheckLoadedHouseTiles();

#endif /* CORE_SAVELOAD_AFTERLOAD_H */
