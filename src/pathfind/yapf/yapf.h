/** @file yapf.h The class-template pathfinder for rail, road and water: what the vehicle controllers ask. */
#ifndef PATHFIND_YAPF_YAPF_H
#define PATHFIND_YAPF_YAPF_H

#include "core/map.h"

struct Vehicle;
struct Depot;

/**
 * The trackdir a train about to enter `tile` takes there: one of `trackdirs`, or 0xFF (INVALID_TRACKDIR) when no path
 * starts there. path_not_found (may be null) is set when no way to the destination was found at all.
 */
uint8 YapfSelectTrainTrackdir(const Vehicle *v, TileIndex tile, uint enterdir, uint32 trackdirs, bool *path_not_found);
/** Whether the train does better to turn round. */
bool YapfTrainShouldReverse(const Vehicle *v);
/** The nearest train depot ahead or behind; max_distance in tiles, 0 for no limit. */
bool YapfSearchDepotForTrain(const Vehicle *v, uint max_distance, uint reverse_penalty, TileIndex *depot_tile, bool *reversed);
/** The tunnel portal a train part inside a tunnel searches from: the one ahead, or with backwards the one behind. */
TileIndex TunnelPortalOfTrain(const Vehicle *v, bool backwards);

/** The trackdir a road vehicle takes on the tile it is about to enter moving in enterdir; INVALID_TRACKDIR without an answer. */
uint8 YapfSelectRoadVehTrackdir(const Vehicle *v, TileIndex tile, uint enterdir);
/** The road route from the vehicle to the tile in tiles, rounded up; -1 when there is none. */
int YapfMeasureRoadRouteToTile(const Vehicle *v, TileIndex tile);
/** The nearest road depot of the vehicle's owner ahead of it, or null. */
Depot *YapfSearchDepotForRoadVeh(const Vehicle *v);
/** The trackdir a ship about to enter `tile` in enterdir takes there, among the track bits `tracks`; INVALID_TRACKDIR: turn round. */
uint8 YapfSelectShipTrackdir(const Vehicle *v, TileIndex tile, uint enterdir, uint32 tracks);

/** The rail layout changed at the tile: stored segment costs are dropped before their next use. */
void YapfInvalidateSegmentCaches(TileIndex tile);

#endif /* PATHFIND_YAPF_YAPF_H */
