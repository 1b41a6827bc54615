/** @file ainew.h The second computer player: road-only companies that plan, find and build bus and lorry routes. */
#ifndef AI_VIREZO_AINEW_H
#define AI_VIREZO_AINEW_H

#include "ai/virezo/ainew_state.h"
#include "core/command.h"

struct PlayerRecord;
struct AyStar;

enum AiNewStateId : uint8 {
	AI_STATE_INIT = 0,
	AI_STATE_FIRST_TIME = 1,
	AI_STATE_NOTHING = 2,
	AI_STATE_WAKE_UP = 3,
	AI_STATE_LOCATE_ROUTE = 4,
	AI_STATE_FIND_STATION = 5,
	AI_STATE_FIND_PATH = 6,
	AI_STATE_FIND_DEPOT = 7,
	AI_STATE_VERIFY_ROUTE = 8,
	AI_STATE_BUILD_STATION = 9,
	AI_STATE_BUILD_PATH = 10,
	AI_STATE_BUILD_DEPOT = 11,
	AI_STATE_BUILD_VEHICLE = 12,
	AI_STATE_AWAIT_VEHICLE = 13,
	AI_STATE_GIVE_ORDERS = 14,
	AI_STATE_START_VEHICLE = 15,
	AI_STATE_PAY_BACK_LOAN = 16,
	AI_STATE_REVIEW_VEHICLES = 17,
	AI_STATE_STEP_FINISHED = 18,
	AI_NEW_STATE_COUNT = 19,
};

static constexpr uint8 AI_PLAN_NONE = 0;
static constexpr uint8 AI_PLAN_BUS_ROUTE = 1;
static constexpr uint8 AI_PLAN_TRUCK_ROUTE = 2;
static constexpr uint8 AI_PLAN_PAY_LOAN = 3;
static constexpr uint8 AI_PLAN_REVIEW = 4;

static constexpr uint8 AI_KIND_RAIL = 0;
static constexpr uint8 AI_KIND_BUS = 1;
static constexpr uint8 AI_KIND_TRUCK = 2;

/** Place kinds of a route's ends. */
static constexpr uint8 AI_PLACE_TOWN = 1;
static constexpr uint8 AI_PLACE_INDUSTRY = 2;
static constexpr uint32 AI_NO_PLACE = 0xFFFFFFFF;

static constexpr uint8 AI_CARGO_UNDECIDED = 0xFE;
static constexpr uint8 AI_CARGO_FROM_INDUSTRY = 0xFF;
static constexpr uint8 AI_DIR_ANY = 255;
static constexpr uint16 AI_NO_ENGINE = 0xFFFF;
/** Tag flag: sent to a depot to be sold. */
static constexpr uint32 AI_TAG_TO_SELL = 1;

/* Route flags of the found route's tiles. */
static constexpr uint8 AI_ROUTE_PLAIN = 0;
static constexpr uint8 AI_ROUTE_BRIDGE = 1;
static constexpr uint8 AI_ROUTE_TUNNEL = 2;
static constexpr int32 AI_ROUTE_DONE = -2;

/** Money below which a company is never spent: spare money is money less this. */
static constexpr int32 AI_MONEY_RESERVE = 15000;

/** "Any tile around the industry": the last tile of the map. */
TileIndex AiNew_AnywhereTile();

/* The state machine. */
void AiNew_CompanyStep(PlayerRecord *p);
/** Frees what the company's second-player record holds (its route finder); the record starts over. */
void AiNew_ReleaseCompany(PlayerRecord *p);
void AfterComputerBuyRoadVeh(bool success, TileIndex tile, uint32 p1, uint32 p2);
bool AiNew_IsGoodEndpoint(PlayerRecord *p, uint index, uint8 kind);
uint32 AiNew_GetTagFlags(const PlayerRecord *p, uint16 vehicle);
bool AiNew_SetTagFlags(PlayerRecord *p, uint16 vehicle, uint32 flags);
/** Among the road engines the company may buy that carry the cargo or can be refitted to it, the best speed x capacity. */
uint16 AiNew_ChooseRoadEngine(const PlayerRecord *p, uint8 cargo);
CommandResult AiNew_QueueVehiclePurchase(PlayerRecord *p, TileIndex depot, uint16 engine, uint32 flags);
/** Road vehicles the route needs, of the engine's speed and capacity, at least 1. */
uint AiNew_CountVehicles(const PlayerRecord *p, uint16 engine, int32 route_length);

/* The route finder and the builders. */
AyStar *AiNew_NewRouteFinder(AiRouteRequest *request);
void AiNew_ResetRouteFinder(AyStar *finder, AiRouteRequest *request);
uint AiNew_RouteHash(uint tile, uint direction);
CommandResult AiNew_LayRouteStretch(PlayerRecord *p, AiRouteRequest *request, uint32 flags);
uint8 AiNew_StepDirection(TileIndex from, TileIndex to);
uint8 AiNew_RoadBits(TileIndex previous, TileIndex tile, TileIndex next);
/** The track piece (a Track) joining the tile to both neighbours; INVALID_TRACK when they lie on the same side. */
uint8 AiNew_RailPiece(TileIndex previous, TileIndex tile, TileIndex next);
bool AiNew_HasRoad(TileIndex tile);
bool AiNew_CanPlaceStop(TileIndex tile, uint8 direction);
/** A rail station (kind AI_KIND_RAIL: one platform tile) or a road stop of the kind, facing the direction. */
CommandResult AiNew_QueueStation(uint8 kind, TileIndex tile, uint8 direction, uint32 flags);
/** Bridges and depots carry rail when the acting company's request is for rail, else road. */
CommandResult AiNew_QueueBridge(TileIndex from, TileIndex to, uint32 flags);
CommandResult AiNew_QueueDepot(TileIndex tile, uint8 direction, uint32 flags);
CommandResult AiNew_PlaceHeadquarters(TileIndex tile);

#endif /* AI_VIREZO_AINEW_H */
