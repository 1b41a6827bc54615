/** @file yapf.h The class-template pathfinder for rail, road and water: what the vehicle controllers ask. */
#ifndef PATHFIND_YAPF_YAPF_H
#define PATHFIND_YAPF_YAPF_H

#include "core/map.h"

struct Vehicle;
struct Depot;

// Stand-in: the pathfinder will choose; until then it finds no route and the controllers fall back.
uint8 YapfSelectTrainTrackdir(const Vehicle *v, TileIndex tile, uint enterdir, uint32 trackdirs, bool *path_not_found);
bool YapfTrainShouldReverse(const Vehicle *v);
bool YapfSearchDepotForTrain(const Vehicle *v, uint max_distance, uint reverse_penalty, TileIndex *depot_tile, bool *reversed);
uint8 YapfSelectRoadVehTrackdir(const Vehicle *v, TileIndex tile, uint enterdir, uint32 trackdirs);
int YapfMeasureRoadRouteToTile(const Vehicle *v, TileIndex tile);
Depot *YapfSearchDepotForRoadVeh(const Vehicle *v);
uint8 YapfSelectShipTrackdir(const Vehicle *v, TileIndex tile, uint enterdir, uint32 tracks);
/** The rail layout changed: cached segment costs must be recomputed before their next use. */
void YapfInvalidateSegmentCaches(TileIndex tile, uint track);
/** Advanced by every rail-layout change notice. */
extern uint32 _yapf_rail_change_counter;

#endif /* PATHFIND_YAPF_YAPF_H */
