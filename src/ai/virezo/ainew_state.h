/** @file ainew_state.h The second computer player's working record inside a company's record. */
#ifndef AI_VIREZO_AINEW_STATE_H
#define AI_VIREZO_AINEW_STATE_H

#include "core/stdafx.h"

struct AyStar;

static constexpr uint AI_ROUTE_MAX_TILES = 500;
static constexpr uint AI_MAX_TAGGED_VEHICLES = 100;

/** What the road route finder is asked for, and the route it found (goal first, start last). */
struct AiRouteRequest {
	uint32 start_north; ///< start area corners; one tile when equal
	uint32 start_south;
	uint32 goal_north;
	uint32 goal_south;
	uint8 start_dir; ///< side the first route tile is left through; 255 any
	uint8 goal_dir;  ///< side the last route tile is entered through; 255 any
	uint32 route[AI_ROUTE_MAX_TILES];
	uint8 route_flags[AI_ROUTE_MAX_TILES]; ///< 0 plain, 1 bridge end, 2 tunnel entrance
	int32 route_length;                    ///< -1: the path found was too long
	int32 build_position;                  ///< next route tile to build; -2 when done
	uint8 rail;                            ///< 1 plans rail, 0 road
};

/** A vehicle the player keeps an eye on. */
struct AiVehicleTag {
	uint16 vehicle;
	uint32 flags; ///< 1: sent to a depot to be sold
};

/** Working record of the second computer player. Not saved: after a load it starts over. */
struct AiNewState {
	uint8 state;
	uint32 tick;
	uint32 wait;
	int32 scratch; ///< per-state step or candidate, -1 not started
	int32 tries;
	AiRouteRequest request;
	AyStar *finder; ///< owned; released with the company
	uint8 cargo;
	uint8 kind;
	int32 planned_cost;
	uint8 plan;
	int32 last_candidate;
	uint32 last_review;
	AiVehicleTag tags[AI_MAX_TAGGED_VEHICLES];
	uint32 from_tile;
	uint32 to_tile;
	uint8 from_dir;
	uint8 to_dir;
	uint8 from_full_load;
	uint8 to_full_load;
	uint32 depot_tile;
	uint8 depot_dir;
	uint8 to_buy;
	uint8 bought;
	uint16 last_vehicle;
	uint16 first_vehicle;
	uint32 from_place;
	uint8 from_kind;
	uint32 to_place;
	uint8 to_kind;
};

#endif /* AI_VIREZO_AINEW_STATE_H */
