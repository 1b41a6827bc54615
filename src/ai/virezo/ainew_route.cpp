/**
 * @file ainew_route.cpp The second computer player's road route finder on the A* engine, and the deferred builders
 * that lay the route it found stretch by stretch.
 */
#include "ai/ai.h"
#include "ai/virezo/ainew.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/player.h"
#include "pathfind/npf/aystar.h"
#include "vehicle/vehicle.h"
#include "world/bridge.h"
#include "world/rail.h"
#include "world/road.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/track.h"
#include "world/tunnelbridge.h"
#include "world/tunnelbridge_map.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32 ROUTE_TEST_FLAGS = CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER;
constexpr uint32 ROAD_TUNNEL = 0x200;
constexpr uint32 ROAD_BRIDGE = 0x8000;
constexpr uint8 FIRST_BRIDGE_TYPE = 12;
constexpr uint MAX_BRIDGE_NEIGHBOURS = 11;
/* Rail routes are laid with the basic system every company has from the start. */
constexpr RailTypeIndex ROUTE_RAIL_TYPE = RAILTYPE_BASIC;

/* Key user word: the kind of tile and, for a bridge or tunnel end, the direction it was reached in. */
constexpr uint8 KeyKind(uint32 user)
{
	return (uint8)(user & 0xFF);
}
constexpr uint8 KeyDir(uint32 user)
{
	return (uint8)(user >> 8);
}

AiRouteRequest *RequestOf(AyStar *a)
{
	return static_cast<AiRouteRequest *>(a->target);
}

bool InArea(TileIndex t, TileIndex north, TileIndex south)
{
	uint x0 = std::min(TileX(north), TileX(south)), x1 = std::max(TileX(north), TileX(south));
	uint y0 = std::min(TileY(north), TileY(south)), y1 = std::max(TileY(north), TileY(south));
	return TileX(t) >= x0 && TileX(t) <= x1 && TileY(t) >= y0 && TileY(t) <= y1;
}

bool InGoal(const AiRouteRequest *r, TileIndex t)
{
	return InArea(t, r->goal_north, r->goal_south);
}

bool IsClearOrTrees(TileIndex t)
{
	return IsTileType(t, MP_CLEAR) || IsTileType(t, MP_TREES);
}

/** A stop of the planned kind the company has already: a route may start or end at it. */
bool IsOwnStopOfKind(TileIndex t, uint8 kind)
{
	if (!IsTileType(t, MP_STATION) || !IsValidPlayer(_acting_player) || !IsTileOwner(t, _acting_player)) return false;
	if (kind == AI_KIND_RAIL) return IsRailwayStationTile(t);
	return kind == AI_KIND_BUS ? IsBusStop(t) : IsTruckStop(t);
}

uint8 PlannedKind()
{
	return IsValidPlayer(_acting_player) ? GetPlayer(_acting_player)->ainew.kind : AI_KIND_BUS;
}

/** What stands at the ends of the requested route: a rail station for rail, else the planned road stop. */
uint8 RequestKind(const AiRouteRequest *r)
{
	return r->rail ? AI_KIND_RAIL : PlannedKind();
}

/** Whether the acting company's current request is for rail (the builders outside the finder ask this). */
bool PlansRail()
{
	return IsValidPlayer(_acting_player) && GetPlayer(_acting_player)->ainew.request.rail != 0;
}

bool CanPlaceStopOfKind(uint8 kind, TileIndex tile, uint8 direction)
{
	for (uint8 d = 0; d < 4; d++) {
		if (direction != AI_DIR_ANY && d != direction) continue;
		if (CommandSucceeded(AiNew_QueueStation(kind, tile, d, 0))) return true;
	}
	return false;
}

/** The tile one step away, or TILE_NONE off the map. */
TileIndex Step(TileIndex t, uint8 dir, uint n = 1)
{
	return TileAddChecked(t, _tileoffs_by_diagdir[dir].x * (int)n, _tileoffs_by_diagdir[dir].y * (int)n);
}

/** At least two tiles inside every edge of the map. */
bool WellInside(TileIndex t)
{
	return t != TILE_NONE && TileX(t) >= 2 && TileY(t) >= 2 && TileX(t) + 2 <= MapMaxX() && TileY(t) + 2 <= MapMaxY();
}

bool IsRoadTunnel(TileIndex t)
{
	return IsTileType(t, MP_TUNNELBRIDGE) && IsTunnel(t) && GetTunnelTransportType(t) == TRANSPORT_ROAD;
}
bool IsRoadBridgeRamp(TileIndex t)
{
	return IsTileType(t, MP_TUNNELBRIDGE) && IsBridge(t) && IsBridgeRamp(t) && GetBridgeTransportType(t) == TRANSPORT_ROAD;
}
bool IsTunnelOrBridgeTile(TileIndex t)
{
	return IsTileType(t, MP_TUNNELBRIDGE);
}
bool IsRailTunnelOrBridge(TileIndex t)
{
	if (!IsTileType(t, MP_TUNNELBRIDGE)) return false;
	return (IsTunnel(t) ? GetTunnelTransportType(t) : GetBridgeTransportType(t)) == TRANSPORT_RAIL;
}

bool IsCornerPiece(Track piece)
{
	return piece >= TRACK_CORNER_N && piece <= TRACK_CORNER_E;
}
bool IsStraightPiece(Track piece)
{
	return piece == TRACK_ALONG_X || piece == TRACK_ALONG_Y;
}

/** The piece laid on a rail route's tile from the way in and the way out, INVALID_TRACK when there is none. */
Track StepRailPiece(const AyStarStep *before, TileIndex tile, TileIndex next)
{
	return before == nullptr ? INVALID_TRACK : AiNew_RailPiece(before->key.tile, tile, next);
}

CommandResult QueueBridgeFor(TileIndex from, TileIndex to, uint32 flags, bool rail)
{
	uint span = TileDistanceManhattan(from, to) - 1;
	int type = -1;
	uint allowed = 0;
	for (int b = FIRST_BRIDGE_TYPE; b >= 0; b--) {
		if (!CanBuildBridgeType((uint)b, span)) continue;
		if (type < 0) type = b;
		if (++allowed == 2) {
			type = b;
			break;
		}
	}
	if (type < 0) return CMD_RESULT_FAILED;
	uint32 carries = rail ? (uint32)ROUTE_RAIL_TYPE << 8 : ROAD_BRIDGE;
	return AI_QueueCommand(to, from, carries | (uint32)type, flags, CMD_CONSTRUCT_BRIDGE);
}

uint32 TunnelP1(bool rail)
{
	return rail ? ROUTE_RAIL_TYPE : ROAD_TUNNEL;
}

bool IsStraightIncline(uint slope)
{
	return slope == 3 || slope == 6 || slope == 9 || slope == 12;
}

/** The slope that rises towards a direction: a tunnel can be dug there. */
constexpr uint8 _tunnel_slope_by_dir[4] = {12, 6, 3, 9};

int32 RouteEstimate(AyStar *a, AyStarKey *key, AyStarOpenItem *)
{
	const AiRouteRequest *r = RequestOf(a);
	TileIndex corners[2] = {r->goal_north, r->goal_south};
	uint best = UINT32_MAX;
	for (TileIndex c : corners) {
		if (r->goal_dir != AI_DIR_ANY) {
			TileIndex moved = Step(c, r->goal_dir);
			if (moved != TILE_NONE) c = moved;
		}
		best = std::min(best, TileDistanceManhattan(key->tile, c));
	}
	return (int32)(100 * best);
}

int32 RouteGoalTest(AyStar *a, AyStarOpenItem *item)
{
	const AiRouteRequest *r = RequestOf(a);
	TileIndex t = item->step.key.tile;
	if (item->step.key.user[0] != 0 || !InGoal(r, t)) return AYSTAR_STEP_DONE;
	const uint8 kind = RequestKind(r);
	if (IsOwnStopOfKind(t, kind)) return AYSTAR_GOAL_FOUND;
	if (!IsClearOrTrees(t)) return AYSTAR_STEP_DONE;
	if (item->step.parent == nullptr) return AYSTAR_GOAL_FOUND;
	/* The stop opens towards the tile the route comes from. */
	return CanPlaceStopOfKind(kind, t, AiNew_StepDirection(t, item->step.parent->key.tile)) ? AYSTAR_GOAL_FOUND : AYSTAR_STEP_DONE;
}

int32 RouteStepCost(AyStar *a, AyStarKey *key, AyStarOpenItem *parent)
{
	const AiRouteRequest *r = RequestOf(a);
	TileIndex tile = key->tile;
	TileIndex from = parent->step.key.tile;
	uint8 dir = AiNew_StepDirection(from, tile);
	if (InGoal(r, tile)) return (r->goal_dir != AI_DIR_ANY && dir != r->goal_dir) ? AYSTAR_IMPASSABLE : 0;

	const bool rail = r->rail != 0;
	int32 cost = (!rail && AiNew_HasRoad(tile)) ? 10 : 150;
	const AyStarStep *grand = parent->step.parent;
	uint8 kind = KeyKind(key->user[0]);

	/* Climbing onto the parent's slope: a foundation carries the piece, or the slope fights it. */
	uint slope = GetTileSlope(from, nullptr);
	if (slope != SLOPE_FLAT && grand != nullptr && parent->step.key.user[0] == 0 && kind == AI_ROUTE_PLAIN) {
		if (rail) {
			if (!IsRailTunnelOrBridge(from)) {
				Track piece = AiNew_RailPiece(grand->key.tile, from, tile);
				uint f = piece != INVALID_TRACK && HasRailFoundation(slope, TrackToTrackBits(piece))
				             ? GetRailFoundation(slope, TrackToTrackBits(piece))
				             : 0;
				cost += (f >= 1 && f <= 14) ? 100 : 450;
			}
		} else if (!IsRoadTunnel(from) && !IsRoadBridgeRamp(from)) {
			uint f = SelectRoadFoundation(slope, AiNew_RoadBits(grand->key.tile, from, tile));
			cost += (f >= 1 && f <= 14) ? 100 : 450;
		}
	}

	uint span = TileDistanceManhattan(from, tile) - 1;
	if (kind == AI_ROUTE_TUNNEL) cost += (int32)(350 * span + 350 * span / 256);
	if (kind == AI_ROUTE_BRIDGE) {
		cost += (int32)(180 * span);
		Axis axis = DiagDirToAxis(dir);
		for (TileIndex end : {tile, from}) {
			uint s = GetTileSlope(end, nullptr);
			if (s == SLOPE_FLAT) {
				cost += 1000;
			} else if (!IsStraightIncline(s) && SelectBridgeRampFoundation(s, axis) == 0) {
				cost += 1000;
			}
		}
	}

	/* Turns. */
	if (grand == nullptr) return std::max(cost, 0);
	if (!rail) {
		if (AiNew_StepDirection(grand->key.tile, from) != dir) cost += AiNew_HasRoad(from) ? 50 : 200;
		return std::max(cost, 0);
	}
	/* A diagonal line is a zig-zag of corners, cheaper than its length in straight pieces; a real bend costs. */
	Track here = AiNew_RailPiece(grand->key.tile, from, tile);
	if (here == INVALID_TRACK) return std::max(cost, 0);
	if (IsCornerPiece(here)) cost -= 95;
	Track before = StepRailPiece(grand->parent, grand->key.tile, from);
	if (before != INVALID_TRACK) {
		TrackBits pair = TrackToTrackBits(here) | TrackToTrackBits(before);
		if (here != before && pair != TRACK_BIT_HORZ && pair != TRACK_BIT_VERT) cost += 200;
		/* Straight, one corner, straight again: a kink. */
		if (IsStraightPiece(here) && IsCornerPiece(before) && grand->parent != nullptr &&
		    IsStraightPiece(StepRailPiece(grand->parent->parent, grand->parent->key.tile, grand->key.tile))) {
			cost += 200;
		}
	}
	return std::max(cost, 0);
}

void AddNeighbour(AyStar *a, TileIndex t, uint32 user)
{
	if (a->neighbour_count >= AYSTAR_MAX_NEIGHBOURS) return;
	AyStarKey &k = a->neighbour_keys[a->neighbour_count++];
	k.tile = t;
	k.direction = 0;
	k.user[0] = user;
	k.user[1] = 0;
}

/** Whether the road along the route from previous over tile to next can be laid on tile. */
bool CanJoinRoad(TileIndex previous, TileIndex tile, TileIndex next)
{
	if (IsTunnelOrBridgeTile(tile)) return true;
	uint8 bits = AiNew_RoadBits(previous, tile, next);
	uint8 missing = bits;
	if (IsTileType(tile, MP_STREET) && IsNormalRoadTile(tile)) missing = (uint8)(bits & ~GetRoadBits(tile));
	if (missing == 0) return true;
	return CommandSucceeded(ExecuteCommand(tile, missing, 0, ROUTE_TEST_FLAGS, CMD_PAVE_ROAD_PIECE));
}

/** Whether the track from the parent over tile to next can be laid on tile without a right-angle bend after the last one. */
bool CanJoinRail(const AyStarStep *parent, TileIndex tile, TileIndex next)
{
	Track piece = AiNew_RailPiece(parent->key.tile, tile, next);
	if (piece == INVALID_TRACK) return false;
	if (parent->parent != nullptr) {
		/* Two corners that turn the same way make a right angle no train takes. */
		uint8 d0 = AiNew_StepDirection(parent->parent->key.tile, parent->key.tile);
		uint8 d1 = AiNew_StepDirection(parent->key.tile, tile);
		uint8 d2 = AiNew_StepDirection(tile, next);
		if (d0 != d1 && d1 != d2 && d2 == ReverseDiagDir(d0)) return false;
	}
	return CommandSucceeded(ExecuteCommand(tile, ROUTE_RAIL_TYPE, piece, ROUTE_TEST_FLAGS, CMD_LAY_RAIL_PIECE));
}

void RouteNeighbours(AyStar *a, AyStarOpenItem *current)
{
	const AiRouteRequest *r = RequestOf(a);
	const bool rail = r->rail != 0;
	a->neighbour_count = 0;
	TileIndex tile = current->step.key.tile;
	uint32 user = current->step.key.user[0];
	const AyStarStep *parent = current->step.parent;

	for (uint8 i = 0; i < 4; i++) {
		TileIndex t = Step(tile, i);
		if (!WellInside(t)) continue;
		/* Under or along the middle of a bridge nothing of this route is laid. */
		if (IsTileType(t, MP_TUNNELBRIDGE) && IsBridge(t) && IsBridgeMiddle(t)) continue;
		/* Existing road tunnels and bridges are entered and left along their own axis. */
		if (!rail) {
			if (IsRoadTunnel(t) && GetTunnelDirection(t) != i) continue;
			if (IsRoadBridgeRamp(t) && GetBridgeAxisOfTile(t) != DiagDirToAxis(i)) continue;
			if (IsRoadTunnel(tile) && DiagDirToAxis(GetTunnelDirection(tile)) != DiagDirToAxis(i)) continue;
			if (IsRoadBridgeRamp(tile) && GetBridgeAxisOfTile(tile) != DiagDirToAxis(i)) continue;
		}
		if (user != 0) {
			if (KeyDir(user) != i) continue;
		} else if (parent != nullptr) {
			if (rail ? !CanJoinRail(parent, tile, t) : !CanJoinRoad(parent->key.tile, tile, t)) continue;
		} else if (r->start_dir != AI_DIR_ANY && r->start_dir != i) {
			continue;
		}
		AddNeighbour(a, t, 0);
	}

	if (user != 0 || parent == nullptr) return;
	uint8 d = AiNew_StepDirection(parent->key.tile, tile);
	uint slope = GetTileSlope(tile, nullptr);

	/* Over a valley, or over the other kind of way: a road across a railway, a railway across a road. */
	TileIndex next = Step(tile, d);
	bool crossing = next != TILE_NONE && IsTileType(next, rail ? MP_STREET : MP_RAILWAY);
	if (slope != SLOPE_FLAT || crossing) {
		uint found = 0;
		for (uint n = 2;; n++) {
			TileIndex t = Step(tile, d, n);
			if (!WellInside(t) || !CanBuildBridgeType(0, n - 1) || InGoal(r, t)) break;
			if (CommandSucceeded(QueueBridgeFor(tile, t, ROUTE_TEST_FLAGS, rail))) {
				AddNeighbour(a, t, (uint32)d << 8 | AI_ROUTE_BRIDGE);
				if (++found == MAX_BRIDGE_NEIGHBOURS) break;
			}
		}
	}

	if (slope == _tunnel_slope_by_dir[d]) {
		if (CommandSucceeded(ExecuteCommand(tile, TunnelP1(rail), 0, ROUTE_TEST_FLAGS, CMD_CONSTRUCT_TUNNEL))) {
			TileIndex end = _build_tunnel_endtile;
			if (WellInside(end) && IsStraightIncline(GetTileSlope(end, nullptr))) AddNeighbour(a, end, (uint32)d << 8 | AI_ROUTE_TUNNEL);
		}
	}
}

void StoreRoute(AyStar *a, AyStarOpenItem *item)
{
	AiRouteRequest *r = RequestOf(a);
	const AyStarStep *step = &item->step;
	int32 n = 0;
	while (step != nullptr && n < (int32)AI_ROUTE_MAX_TILES) {
		r->route[n] = step->key.tile;
		r->route_flags[n] = KeyKind(step->key.user[0]);
		n++;
		step = step->parent;
	}
	/* A longer path cannot be kept: the caller gives it up. */
	r->route_length = step == nullptr ? n : -1;
}

void FreeRouteFinder(AyStar *a)
{
	AyStarMain_Release(a);
	free(a);
}

void AddStartKeys(AyStar *a, const AiRouteRequest *r, bool check)
{
	uint x0 = std::min(TileX(r->start_north), TileX(r->start_south)), x1 = std::max(TileX(r->start_north), TileX(r->start_south));
	uint y0 = std::min(TileY(r->start_north), TileY(r->start_south)), y1 = std::max(TileY(r->start_north), TileY(r->start_south));
	for (uint y = y0; y <= y1; y++) {
		for (uint x = x0; x <= x1; x++) {
			TileIndex t = TileXY(x, y);
			const uint8 kind = RequestKind(r);
			if (check && !IsOwnStopOfKind(t, kind) && !(IsClearOrTrees(t) && CanPlaceStopOfKind(kind, t, AI_DIR_ANY))) continue;
			AyStarKey key{t, 0, {0, 0}};
			a->add_start(a, &key, 0);
		}
	}
}

} // namespace

uint AiNew_RouteHash(uint tile, uint)
{
	return (TileX(tile) % 32) + 32 * (TileY(tile) % 32);
}

AyStar *AiNew_NewRouteFinder(AiRouteRequest *request)
{
	AyStar *a = static_cast<AyStar *>(calloc(1, sizeof(AyStar)));
	if (a == nullptr) return nullptr;
	AyStarMain_Setup(a, AiNew_RouteHash, 1024);
	a->cost_proc = RouteStepCost;
	a->estimate_proc = RouteEstimate;
	a->neighbours_proc = RouteNeighbours;
	a->goal_test_proc = RouteGoalTest;
	a->goal_found_proc = StoreRoute;
	a->release = FreeRouteFinder;
	a->steps_per_call = 5;
	a->node_limit = 5000;
	a->cost_limit = 0;
	a->target = request;
	AddStartKeys(a, request, false);
	return a;
}

void AiNew_ResetRouteFinder(AyStar *finder, AiRouteRequest *request)
{
	finder->reset(finder);
	finder->target = request;
	AddStartKeys(finder, request, true);
}

uint8 AiNew_StepDirection(TileIndex from, TileIndex to)
{
	if (TileY(to) > TileY(from)) return DIAGDIR_SOUTHEAST;
	if (TileY(to) < TileY(from)) return DIAGDIR_NORTHWEST;
	if (TileX(to) > TileX(from)) return DIAGDIR_SOUTHWEST;
	return DIAGDIR_NORTHEAST;
}

uint8 AiNew_RoadBits(TileIndex previous, TileIndex tile, TileIndex next)
{
	return (uint8)(DiagDirToRoadBits(AiNew_StepDirection(tile, previous)) | DiagDirToRoadBits(AiNew_StepDirection(tile, next)));
}

bool AiNew_HasRoad(TileIndex tile)
{
	if (IsTileType(tile, MP_STREET)) return !IsRoadDepotTile(tile);
	if (!IsTileType(tile, MP_TUNNELBRIDGE)) return false;
	if (IsTunnel(tile)) return GetTunnelTransportType(tile) == TRANSPORT_ROAD;
	return GetBridgeTransportType(tile) == TRANSPORT_ROAD;
}

uint8 AiNew_RailPiece(TileIndex previous, TileIndex tile, TileIndex next)
{
	/* The piece joining two sides of a tile, by side (NE, SE, SW, NW); none joins a side to itself. */
	static constexpr Track piece_by_sides[4][4] = {
	    {INVALID_TRACK, TRACK_CORNER_E, TRACK_ALONG_X, TRACK_CORNER_N},
	    {TRACK_CORNER_E, INVALID_TRACK, TRACK_CORNER_S, TRACK_ALONG_Y},
	    {TRACK_ALONG_X, TRACK_CORNER_S, INVALID_TRACK, TRACK_CORNER_W},
	    {TRACK_CORNER_N, TRACK_ALONG_Y, TRACK_CORNER_W, INVALID_TRACK},
	};
	return piece_by_sides[AiNew_StepDirection(tile, previous)][AiNew_StepDirection(tile, next)];
}

bool AiNew_CanPlaceStop(TileIndex tile, uint8 direction)
{
	return CanPlaceStopOfKind(PlannedKind(), tile, direction);
}

CommandResult AiNew_QueueStation(uint8 kind, TileIndex tile, uint8 direction, uint32 flags)
{
	if (kind == AI_KIND_RAIL) {
		/* One platform of one tile, along the direction the line comes in. */
		uint32 p1 = (uint32)DiagDirToAxis(direction & 3) | 1u << 8 | 1u << 16;
		return AI_QueueCommand(tile, p1, ROUTE_RAIL_TYPE, flags, CMD_CONSTRUCT_RAIL_STATION);
	}
	return AI_QueueCommand(tile, direction, kind == AI_KIND_BUS ? 0 : 1, flags, CMD_CONSTRUCT_ROAD_STOP);
}

CommandResult AiNew_QueueBridge(TileIndex from, TileIndex to, uint32 flags)
{
	return QueueBridgeFor(from, to, flags, PlansRail());
}

CommandResult AiNew_QueueDepot(TileIndex tile, uint8 direction, uint32 flags)
{
	if (PlansRail()) return AI_QueueCommand(tile, ROUTE_RAIL_TYPE, direction, flags, CMD_CONSTRUCT_RAIL_DEPOT);
	CommandResult cost = AI_QueueCommand(tile, direction, 0, flags, CMD_CONSTRUCT_ROAD_DEPOT);
	if (CommandFailed(cost)) return cost;
	TileIndex front = Step(tile, direction);
	if (front == TILE_NONE) return cost;
	uint8 bits = DiagDirToRoadBits(ReverseDiagDir(direction));
	CommandResult road = AI_QueueCommand(front, bits, 0, flags | CMDF_NOT_ON_WATER, CMD_PAVE_ROAD_PIECE);
	/* The road in front may be there already. */
	return CommandFailed(road) ? cost : cost + road;
}

CommandResult AiNew_PlaceHeadquarters(TileIndex tile)
{
	CommandResult res = AI_QueueCommand(tile, 0, 0, CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_CONSTRUCT_HEADQUARTERS);
	if (CommandFailed(res)) return res;
	return AI_QueueCommand(tile, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_CONSTRUCT_HEADQUARTERS);
}

CommandResult AiNew_LayRouteStretch(PlayerRecord *p, AiRouteRequest *r, uint32 flags)
{
	const bool build = (flags & CMDF_EXECUTE) != 0;
	const bool rail = r->rail != 0;
	int32 pos = std::max(r->build_position, 1);
	if (pos >= r->route_length - 1) {
		r->build_position = AI_ROUTE_DONE;
		return 0;
	}
	/* A railway with a gap is no railway: rail gives the route up at the first failure. */
	auto give_up = [&]() -> CommandResult {
		/* A fresh pause, not the rest of the stretch count. */
		p->ainew.wait = 0;
		p->ainew.state = AI_STATE_NOTHING;
		return 0;
	};

	uint8 flag = r->route_flags[pos];
	if (flag == AI_ROUTE_TUNNEL || flag == AI_ROUTE_BRIDGE) {
		CommandResult res = flag == AI_ROUTE_TUNNEL ? AI_QueueCommand(r->route[pos], TunnelP1(rail), 0, flags, CMD_CONSTRUCT_TUNNEL)
		                                            : QueueBridgeFor(r->route[pos], r->route[pos + 1], flags, rail);
		r->build_position = pos + 1;
		if (CommandFailed(res)) return rail ? give_up() : 0;
		return res;
	}
	if (r->route_flags[pos - 1] != AI_ROUTE_PLAIN) {
		/* The far end of a bridge or tunnel: the structure carries the way. */
		r->build_position = pos + 1;
		return 0;
	}

	/* A run of tiles whose road (or track piece) goes the same way. */
	auto piece_at = [&](int32 j) -> uint8 {
		return rail ? AiNew_RailPiece(r->route[j - 1], r->route[j], r->route[j + 1])
		            : AiNew_RoadBits(r->route[j - 1], r->route[j], r->route[j + 1]);
	};
	const uint8 piece = piece_at(pos);
	CommandResult total = 0;
	int32 j = pos;
	for (; j < r->route_length - 1; j++) {
		TileIndex t = r->route[j];
		if (j > pos && (r->route_flags[j] != AI_ROUTE_PLAIN || piece_at(j) != piece)) break;
		/* Building stops before a vehicle, to go on from there next time; costing never waits. */
		if (j > pos && build && !CheckTileFreeOfVehicles(t)) break;
		if (IsTunnelOrBridgeTile(t)) continue;
		CommandResult res = rail ? AI_QueueCommand(t, ROUTE_RAIL_TYPE, piece, flags | CMDF_NOT_ON_WATER, CMD_LAY_RAIL_PIECE)
		                         : AI_QueueCommand(t, piece, 0, flags | CMDF_NOT_ON_WATER, CMD_PAVE_ROAD_PIECE);
		if (CommandFailed(res)) {
			if (rail) return give_up();
			/* Something that drives on bare land (a rival's vehicle off its road) blocks the way for good. */
			if (build && !AiNew_HasRoad(t) && !CheckTileFreeOfVehicles(t)) return give_up();
			continue;
		}
		total = AddCost(total, res);
	}
	/* On past the run: its last tile is done, and a run of one tile must not be laid again for ever. */
	r->build_position = j;
	return total;
}
