/** @file npf.h The A*-based pathfinder over tiles and track directions, for trains, road vehicles and ships. */
#ifndef PATHFIND_NPF_NPF_H
#define PATHFIND_NPF_NPF_H

#include "core/map.h"
#include "pathfind/npf/aystar.h"
#include "world/track.h"

struct Vehicle;

/** Where a search should end: a tile, or for trains heading for a station any tile of that station. */
struct NPFTarget {
	TileIndex tile;
	uint16 station; ///< 0xFFFF: the plain tile is the target
};

/** The user words of a key. */
enum NPFNodeFlagIndex : uint {
	NPF_TRACKDIR_CHOICE = 0, ///< the trackdir of the first step from a start key; 0xFF on the start keys
	NPF_NODE_FLAGS = 1,
};

/** Bits of a key's NPF_NODE_FLAGS word. */
static constexpr uint32 NPFF_PASSED_SIGNAL = 1; ///< a signal along the path has been passed
static constexpr uint32 NPFF_FROM_REVERSE = 2;  ///< the path began at the second, reversed start
static constexpr uint32 NPFF_LAST_RED = 4;      ///< the last signal passed was red

/** The search record's user words. */
enum NPFWordIndex : uint {
	NPF_TYPE = 0,      ///< the TransportType searched
	NPF_OWNER = 1,     ///< whose track may be used
	NPF_RAILTYPES = 2, ///< bit n: rail type n may be used (rail only)
};

struct NPFResult {
	uint32 best_estimate;  ///< the smallest estimate met; 0 once a goal was reached
	uint32 best_cost;      ///< path cost of the goal, 0xFFFFFFFF without one
	uint32 first_trackdir; ///< first step towards the goal (or the closest key), 0xFF none
	AyStarKey end_node;    ///< the goal key with its user words
};

/** Length units of one key by its trackdir: a straight piece 100, a half-tile corner piece 70. */
inline constexpr uint _npf_step_length[16] = {100, 100, 70, 70, 70, 70, 0, 0, 100, 100, 70, 70, 70, 70, 0, 0};

/** The one search record; idle between searches. */
extern AyStar _npf_aystar;

/** Sets the search record up (once) and takes the node limit of the settings; the world reset calls it. */
void InitNPFSearch();
/** A train heading for a station aims at that station's nearest platform tile; anything else at its destination tile. */
void NPFSetTargetFromOrder(NPFTarget *target, const Vehicle *v);

NPFResult NPFRouteToTargetOneStart(TileIndex tile, Trackdir trackdir, const NPFTarget *target, TransportType type, Owner owner,
                                   uint8 railtypes);
/** The second start (tile2 reversed) only counts when tile2 is a valid tile. */
NPFResult NPFRouteToTargetTwoStarts(TileIndex tile1, Trackdir trackdir1, TileIndex tile2, Trackdir trackdir2, const NPFTarget *target,
                                    TransportType type, Owner owner, uint8 railtypes);
NPFResult NPFRouteToDepotOneStart(TileIndex tile, Trackdir trackdir, TransportType type, Owner owner, uint8 railtypes);
/** The second start begins with the reverse penalty as its cost. */
NPFResult NPFRouteToDepotTwoStarts(TileIndex tile1, Trackdir trackdir1, TileIndex tile2, Trackdir trackdir2, TransportType type,
                                   Owner owner, uint8 railtypes, uint reverse_penalty);
/** The nearest depot by one target search per depot of the owner, nearest by distance first. */
NPFResult NPFRouteToDepotTrialError(TileIndex tile, Trackdir trackdir, TransportType type, Owner owner, uint8 railtypes);

/* The search's procedures, open to the tests. */
uint NPFHash(uint key1, uint key2);
int32 NPFRailStepCost(AyStar *as, AyStarKey *key, AyStarOpenItem *parent);
int32 NPFRoadStepCost(AyStar *as, AyStarKey *key, AyStarOpenItem *parent);
int32 NPFWaterStepCost(AyStar *as, AyStarKey *key, AyStarOpenItem *parent);
int32 NPFEstimateToTarget(AyStar *as, AyStarKey *key, AyStarOpenItem *parent);
int32 NPFEstimateZero(AyStar *as, AyStarKey *key, AyStarOpenItem *parent);
int32 NPFIsTarget(AyStar *as, AyStarOpenItem *item);
int32 NPFIsDepot(AyStar *as, AyStarOpenItem *item);
void NPFStoreResult(AyStar *as, AyStarOpenItem *item);
void NPFVisitNeighbours(AyStar *as, AyStarOpenItem *item);
uint NPFClimbCost(const AyStarKey *key);
uint NPFTunnelStepCost(const AyStarKey *key);
TileIndex NearestStationTile(uint station, TileIndex tile);
bool NPFMayEnter(Owner owner, TileIndex tile, DiagDirection enterdir);
DiagDirection GetDepotDirection(TileIndex tile, TransportType type);

#endif /* PATHFIND_NPF_NPF_H */
