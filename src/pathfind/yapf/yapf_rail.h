/** @file yapf_rail.h The rail pathfinder: its variants, and the queries the train entries (and tests) put to it. */
#ifndef PATHFIND_YAPF_YAPF_RAIL_H
#define PATHFIND_YAPF_YAPF_RAIL_H

#include "pathfind/yapf/yapf_costrail.h"
#include "pathfind/yapf/yapf_destrail.h"

/** One rail query: the train, its one or two origins and, for the track choice and the reversal check, where it heads. */
struct YapfRailRequest {
	const Vehicle *v;
	YapfTrainInfo train;
	TileIndex tile = TILE_NONE; ///< forward origin
	Trackdir td = INVALID_TRACKDIR;
	TileIndex back_tile = TILE_NONE; ///< reversed origin, TILE_NONE for none
	Trackdir back_td = INVALID_TRACKDIR;
	uint16 dest_station = 0xFFFF;    ///< a station's platforms, or 0xFFFF for dest_tile
	TileIndex dest_tile = TILE_NONE; ///< the tile to reach, or the middle of the station's platform area
};

/** What a query did, for tests and benchmarks. */
struct YapfRailStats {
	int32 nodes_closed = 0;
	int32 cost_calcs = 0;
	int32 tiles_walked = 0;
	int32 goal_cost = -1; ///< cost of the chosen path, -1 without one
	bool node_limit_hit = false;
};

/** The trackdir on the origin's next tile that starts the best path; INVALID_TRACKDIR without any. */
Trackdir YapfRailChooseTrack(const YapfRailRequest &rq, bool *path_not_found, YapfRailStats *stats = nullptr,
                             TileIndex *first_tile = nullptr);
/** Whether the best path starts from the reversed origin. */
bool YapfRailShouldReverse(const YapfRailRequest &rq, YapfRailStats *stats = nullptr);
/** The nearest train depot from either origin. */
bool YapfRailFindNearestDepot(const YapfRailRequest &rq, int max_distance, int reverse_penalty, TileIndex *depot_tile, bool *reversed,
                              YapfRailStats *stats = nullptr);

/** Whether an origin exists and its trackdir is one its tile offers (a damaged savegame may say otherwise). */
bool IsUsableRailOrigin(TileIndex tile, Trackdir td);

#endif /* PATHFIND_YAPF_YAPF_RAIL_H */
