/**
 * @file train_route.h What the train controller asks the A* pathfinder and the old route finder: the track at a
 * junction, whether to turn round, and the nearest depot.
 */
#ifndef PATHFIND_TRAIN_ROUTE_H
#define PATHFIND_TRAIN_ROUTE_H

#include "core/map.h"
#include "world/track.h"

struct Vehicle;

/** The old route finder's target and what it found. */
struct TrainTrackFindData {
	TileIndex dest_coords;
	uint16 station_index;  ///< 0xFFFF: the tile is the target
	uint best_bird_dist;   ///< nearest Manhattan distance to the target reached; 0 once reached
	uint best_track_dist;  ///< path length of that approach
	uint8 best_track;      ///< trackdir taken at the first junction, 0xFF none
};

/** The target of the train's current order: its destination tile, and the station of a station order. */
void FillTrainPathTarget(TrainTrackFindData *fd, const Vehicle *v);
/** Ends the search on the target (a station's rail tile for a station target); else remembers the nearest approach. */
bool TestTrainTargetReached(TileIndex tile, void *data, uint first_track, uint length);

/** The old route finder's depot search: the first rail depot of the owner. */
struct TrainDepotFindData {
	Owner owner;
	TileIndex tile; ///< TILE_NONE until found
	uint distance;  ///< path length / 3
};
bool TestTrainDepotReached(TileIndex tile, void *data, uint first_track, uint length);

/** The found way of a route choice: a trackdir on the tile entered (INVALID_TRACKDIR none) and whether the train is lost. */
struct TrainRouteChoice {
	uint8 trackdir;
	bool lost;
};
TrainRouteChoice NpfChooseTrainTrackdir(const Vehicle *v);
TrainRouteChoice NtpChooseTrainTrackdir(const Vehicle *v, DiagDirection enterdir);

bool NpfTrainShouldReverse(const Vehicle *v);
bool NtpTrainShouldReverse(const Vehicle *v);

/** A depot found for a train: distance -1 none. */
struct TrainDepotRoute {
	int distance;
	TileIndex tile;
	bool reverse;
};
TrainDepotRoute NpfFindTrainDepot(const Vehicle *v);
TrainDepotRoute NtpFindTrainDepot(const Vehicle *v);

#endif /* PATHFIND_TRAIN_ROUTE_H */
