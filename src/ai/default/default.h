/** @file default.h The default computer player: one turn of a company, its states, and the helpers its building states share. */
#ifndef AI_DEFAULT_DEFAULT_H
#define AI_DEFAULT_DEFAULT_H

#include "core/player.h"

struct Vehicle;
struct Town;
struct Industry;

/** The states of the default computer player. */
enum AiDefaultStateId : uint8 {
	AIS_START_CYCLE = 0,
	AIS_START_VEHICLE_REVIEW = 1,
	AIS_REVIEW_VEHICLES = 2,
	AIS_PICK_REPLACEMENT = 3,
	AIS_REPLACE_VEHICLE = 4,
	AIS_CHOOSE_ROUTE = 5,
	AIS_BUILD_RAIL_BLOCKS = 6,
	AIS_BUILD_RAIL = 7,
	AIS_BUILD_RAIL_VEH = 8,
	AIS_REMOVE_RAIL_BLOCKS = 9,
	AIS_BUILD_ROAD_BLOCKS = 10,
	AIS_LAY_ROAD = 11,
	AIS_BUY_ROAD_VEHICLES = 12,
	AIS_REMOVE_ROAD_BLOCKS = 13,
	AIS_SEEK_AIRPORTS = 14,
	AIS_BUILD_AIRPORT_BLOCKS = 15,
	AIS_BUY_AIRCRAFT = 16,
	AIS_RETIRE_VEHICLE = 20,
	AIS_REMOVE_IDLE_STATIONS = 21,
	AIS_SCAN_TRACK_ENDS = 22,
	AIS_LIFT_TRACK_END = 23,
	AIS_COUNT = 24,
};

/** Turns a route may spend placing its blocks and connecting them, and a vehicle may take to reach a depot. */
static constexpr int AI_BUILD_TURN_LIMIT = 1388;

extern uint16 _ai_service_interval;
extern uint8 _ai_road_stop_is_truck;

/** The tile one step away in a direction, wrapped by the tile mask as the builders walk. */
inline TileIndex AiStep(TileIndex tile, uint d)
{
	return (tile + TileOffsByDiagDir(d & 3)) & (MapSize() - 1);
}
inline TileIndex AiTileOffset(TileIndex tile, int dx, int dy)
{
	return (tile + TileDiffXY(dx, dy)) & (MapSize() - 1);
}

struct OrderStash;
void AiReinsertOrders(Vehicle *v, const OrderStash *stash);

/* The turn: one step of the company @p p, the acting company. */
void AiDefault_CompanyStep(PlayerRecord *p);
int32 AiGetBasePrice(const PlayerRecord *p);

/* Engine pickers; 0xFFFF when nothing fits. */
uint16 AiPickRoadVehEngine(uint cargo, int32 money, TileIndex tile);
uint16 AiPickTrainEngine(uint rail_type, int32 money, uint flag, TileIndex tile);
uint16 AiPickAircraftEngine(int32 money, uint class_bit);

/* Upkeep. */
uint8 AiTrackBitsOf(TileIndex tile);
bool AiLiftTrackPiece(PlayerRecord *p);
void AiStateReviewVehicles(PlayerRecord *p);
void AiStateRemoveIdleStations(PlayerRecord *p);
void AiStateScanTrackEnds(PlayerRecord *p);
void AiStateRemoveRailBlocks(PlayerRecord *p);
void AiStateRemoveRoadBlocks(PlayerRecord *p);
bool AiIsStoppedInDepot(const Vehicle *v);

/* Route choice. */
/** A route the finders propose: each end a town or an industry. */
struct AiRouteCandidate {
	uint32 distance; ///< Manhattan distance of the ends, 0xFFFFFFFF: none
	uint8 cargo;
	Town *from_town;
	Industry *from_industry;
	Town *to_town;
	Industry *to_industry;
};
TileIndex AiCandidateFromTile(const AiRouteCandidate *c);
TileIndex AiCandidateToTile(const AiRouteCandidate *c);
void AiStateChooseRoute(PlayerRecord *p);
void AiFindSubsidyPassengerRoute(AiRouteCandidate *c);
void AiFindRandomPassengerRoute(AiRouteCandidate *c);
void AiFindSubsidyFreightRoute(AiRouteCandidate *c);
void AiFindRandomFreightRoute(AiRouteCandidate *c);
bool AiRouteIsGood(PlayerRecord *p, const AiRouteCandidate *c, uint kind);
uint AiQuadrantTowards(TileIndex a, TileIndex b);
TileIndex AiTileBetween(TileIndex a, TileIndex b, uint fraction);

/* Rail building. */
void AiStateBuildDefaultRailBlocks(PlayerRecord *p);
void AiStateBuildRail(PlayerRecord *p);
void AiStateBuildRailVeh(PlayerRecord *p);
CommandResult AiBuildRailBlock(TileIndex base, const struct AiBlockEntry *entries, uint rail_type, uint32 flags);
TileIndex AiRailBlockExit(uint block, TileIndex base, uint exit, uint8 *direction);
bool AiRailBlockFits(const PlayerRecord *p, uint block, const AiBuildRecord &r);
void AiTerraformNear(TileIndex tile, uint direction, uint mask, int sign);
void AiPushRecentTile(PlayerRecord *p, TileIndex tile, uint piece);
/** The tile a block's first station (or stop, or airport) entry stands on, 0 without one. */
TileIndex AiBlockStationTile(const struct AiBlockEntry *entries, TileIndex base);
/** Whether the acceptance (or, for a pick-up record, the production) around a station rectangle serves the record's cargo. */
bool AiStationSiteServes(TileIndex tile, uint w, uint h, uint radius, uint8 cargo, uint min_acceptance);

/** The four-step look-ahead of a connection end, for rail and road alike. */
struct AiPieceExit;

struct AiRailSearch {
	TileIndex target;
	uint8 target_dir;
	uint8 depth;
	uint8 reached; ///< 0 no, 1 from the wrong side, 2 reached
	uint8 leaf_dir;
	uint8 best_leaf_dir;
	uint8 leaf_depth;
	uint8 best_depth; ///< rail: the shallowest reach; road: also the depth of the best leaf
	uint32 leaf_distance;
	const AiPieceExit *best_step; ///< a piece, or the marker pair
	uint8 best_kind;              ///< AI_STEP_*
	uint32 best_distance;
	TileIndex leaf_tile;
	TileIndex terraform_tile;
	TileIndex bridge_end;
	bool road;
	const AiDefaultState *a;
};

enum : uint8 { AI_STEP_NONE, AI_STEP_PIECE, AI_STEP_BRIDGE, AI_STEP_TUNNEL };
struct AiPieceExit;

/** Starts a search from end_a towards end_b. */
void AiStartSearch(AiRailSearch *s, const AiDefaultState &a, bool road);
/** The look-ahead from a tile entered... moving in direction d: rail or road by the search's mode. */
void AiLookahead(AiRailSearch *s, TileIndex tile, uint d);
bool AiRailStepIsBetter(AiRailSearch *s, const AiPieceExit *step, uint8 kind);
bool AiRoadStepIsBetter(AiRailSearch *s, const AiPieceExit *step, uint8 kind);
/** The highest bridge type up to `highest` that the company will pay for over the span, 0 when none qualifies. */
uint AiChooseBridgeType(TileIndex from, TileIndex to, uint highest, uint32 p2_extra);
/**
 * Builds the search's best first step ahead of end_a (piece, bridge or tunnel) and reshapes the land for the next one;
 * without a way on it reshapes the land ahead. True when end_a has found no way on for 21 turns running.
 */
bool AiBuildBestStep(AiDefaultState &a, const AiRailSearch &s);
bool AiIsPassengerLike(uint cargo, bool with_temperate_goods);
TileIndex AiBlockDepotTile(const struct AiBlockEntry *entries, TileIndex base);
bool AiGiveRouteOrders(const AiDefaultState &a, const Vehicle *v, bool passenger_like, TileIndex (*stop_tile)(const AiBuildRecord &));

/** What the placement of blocks asks of a kind of block (rail, road, airport). */
struct AiBlockKind {
	uint count;
	bool road_stops; ///< sets the truck flag from the record's cargo
	bool keep_apart; ///< blocks of one route stand more than 8 tiles apart
	const struct AiBlockEntry *(*entries)(uint block);
	bool (*fits)(const PlayerRecord *p, uint block, const AiBuildRecord &r);
	CommandResult (*build)(TileIndex base, const struct AiBlockEntry *entries, uint32 flags);
	bool (*serves)(const struct AiBlockEntry *entries, TileIndex base, uint8 cargo);
};
enum AiBlockPlacement { AI_BLOCKS_PENDING, AI_BLOCKS_PLACED, AI_BLOCKS_FAILED };
/**
 * Up to 8 passes over the records without a block: a random site near each, the first fitting block that tests
 * well and serves the cargo, built when affordable (and clear of the route's other blocks where asked).
 */
AiBlockPlacement AiPlaceBlocks(PlayerRecord *p, const AiBlockKind &kind);

/* Road and air building. */
void AiStateBuildDefaultRoadBlocks(PlayerRecord *p);
void AiStateLayRoad(PlayerRecord *p);
void AiStateBuyRoadVehicles(PlayerRecord *p);
void AiStateSeekAirports(PlayerRecord *p);
void AiStateBuildDefaultAirportBlocks(PlayerRecord *p);
void AiStateBuyAircraft(PlayerRecord *p);
CommandResult AiBuildRoadBlock(TileIndex base, const struct AiBlockEntry *entries, uint32 flags);
CommandResult AiBuildAirportBlock(TileIndex base, const struct AiBlockEntry *entries, uint32 flags);
TileIndex AiRoadBlockStop(uint block, TileIndex base, uint8 *direction);
bool AiBlockSiteIsFree(const PlayerRecord *p, TileIndex tile);
bool AiPaveRoadPiece(TileIndex tile, uint32 flags, uint piece);

/* Orders shared by the vehicle-buying states. */
/** The order flags of stop i of a route: unload at the second stop for freight, full load while load_count lasts. */
uint8 AiOrderFlags(const AiDefaultState &a, uint i, bool passenger_like);
/** The station at a tile, INVALID_STATION_ID when the tile holds none of the company's (or nobody's) stations. */
uint16 AiStationAt(TileIndex tile);

/**
 * Whether a build record read from a savegame fits the block tables of its route's kind
 * (@p kind: 1 rail, 2 road, 4 air): its block exists, its links name records in use and exits its block has.
 */
bool AiDefault_IsValidBuildRecord(uint8 kind, const AiBuildRecord &b, uint8 build_count);

#endif /* AI_DEFAULT_DEFAULT_H */
