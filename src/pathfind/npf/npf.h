/** @file npf.h The A*-based pathfinder over tiles and track directions. */
#ifndef PATHFIND_NPF_NPF_H
#define PATHFIND_NPF_NPF_H

#include "core/map.h"

struct Vehicle;

/** Where a search should end: a tile, and for trains heading for a station that station. */
struct NPFFindStationOrTileData {
	TileIndex dest_coords;
	uint16 station_index; ///< 0xFFFF when the target is a tile
};

struct NPFFoundTargetData {
	uint best_bird_dist; ///< straight-line distance of the best node to the target; 0 = reached
	uint best_path_dist; ///< cost of the best path
	uint8 best_trackdir; ///< first trackdir of the best path, 0xFF none
	TileIndex node_tile; ///< tile of the best node (the depot of a depot search)
	bool second_origin;  ///< the best route began at the second origin
};

// Stand-in: the pathfinder will search; until then every search finds nothing.
void InitNPFSearch();
void NPFSetTargetFromOrder(NPFFindStationOrTileData *target, const Vehicle *v);
NPFFoundTargetData NPFRouteToTargetOneStart(TileIndex tile, uint8 trackdir, const NPFFindStationOrTileData *target, uint transport_type,
                                            Owner owner, uint8 railtypes);
NPFFoundTargetData NPFRouteToTargetTwoStarts(TileIndex tile1, uint8 trackdir1, TileIndex tile2, uint8 trackdir2,
                                             const NPFFindStationOrTileData *target, uint transport_type, Owner owner, uint8 railtypes);
NPFFoundTargetData NPFRouteToDepotOneStart(TileIndex tile, uint8 trackdir, uint transport_type, Owner owner, uint8 railtypes);
NPFFoundTargetData NPFRouteToDepotTwoStarts(TileIndex tile1, uint8 trackdir1, TileIndex tile2, uint8 trackdir2,
                                            const NPFFindStationOrTileData *target, uint transport_type, Owner owner, uint8 railtypes,
                                            uint max_penalty);
NPFFoundTargetData NPFRouteToDepotTrialError(TileIndex tile, uint8 trackdir, uint transport_type, Owner owner, uint8 railtypes);

#endif /* PATHFIND_NPF_NPF_H */
