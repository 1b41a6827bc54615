/** @file roadveh_cmd.cpp Road vehicles: their commands, daily procedure and movement along the drive paths of each tile. */
#include "vehicle/roadveh.h"

#include "core/command.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_vehicle.h"
#include "pathfind/follow_track.h"
#include "pathfind/npf/npf.h"
#include "pathfind/yapf/yapf.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/roadveh_table.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/news.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/road.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/tunnelbridge_map.h"

#include <algorithm>

static constexpr SoundID SND_ROADVEH_CRASH = 16;
static constexpr SoundID SND_BREAKDOWN = 13;
static constexpr SoundID SND_BREAKDOWN_TOYLAND = 53;
static constexpr uint EV_EXPLOSION_LARGE = 5;
/** A vehicle stuck this long behind another drives on through it. */
static constexpr uint RV_MAX_BLOCKED_TICKS = 1480;
/** The crashed wreck is cleared away after this many ticks. */
static constexpr uint RV_WRECK_TICKS = 2220;
/** Days a reservation at a road stop lasts without being taken up. */
static constexpr uint8 RV_SLOT_DAYS = 14;
/** Ticks a turn-around request waits for the next tile edge. */
static constexpr uint8 RV_U_TURN_TICKS = 180;

/** The turn-around state by the direction of the tile being left. */
static constexpr uint8 _road_turn_state[4] = {6, 7, 14, 15};
/** The state of a vehicle leaving a depot, by the depot's entrance direction: it drives out through the entrance. */
static constexpr uint8 _road_depot_exit_state[4] = {0, 1, 8, 9};
/** Trackdirs a vehicle can take on a tile it enters moving in direction d. */
static constexpr uint16 _road_reachable_trackdirs[4] = {0x1009, 0x0016, 0x0520, 0x2A00};
/** How far ahead another vehicle counts as in the way, by facing. */
static constexpr int8 _look_ahead_x[8] = {-4, -8, -4, -1, 4, 8, 4, 1};
static constexpr int8 _look_ahead_y[8] = {-4, -1, 4, 8, 4, 1, -4, -8};

uint16 _returned_refit_capacity;

/* ---- Images, boxes, positions ---- */

static bool IsRoadEngine(uint engine)
{
	return engine >= ROAD_ENGINES_INDEX && engine < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES;
}

/** The built-in picture number; extension numbers whose file gives no picture fall back to the engine's own one. */
static uint SpriteNumberOf(const Vehicle *v)
{
	uint n = v->image_base;
	if (n >= 253 && IsRoadEngine(v->engine)) n = RoadVehInfo(v->engine)->image_index;
	return n < lengthof(_roadveh_images) ? n : 0;
}

uint16 RoadVehImageForFacing(const Vehicle *v, uint8 facing)
{
	if (v->image_base >= 253 && IsRoadEngine(v->engine)) {
		uint32 s = ResolveVehicleSprite(v->engine, v, facing & 7);
		if (s != 0) return (uint16)s;
	}
	uint n = SpriteNumberOf(v);
	uint16 image = (uint16)(_roadveh_images[n] + (facing & 7));
	if (v->capacity != 0 && v->load >= v->capacity / 2) image += _roadveh_full_adder[n];
	return image;
}

void DrawRoadVehicleEngineSprite(int x, int y, uint engine, uint32 palette)
{
	if (engine < ROAD_ENGINES_INDEX || engine >= ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES) return;
	uint n = RoadVehInfo(engine)->image_index;
	if (n >= 253) {
		uint32 s = ResolveVehicleSprite(engine, nullptr, 6);
		if (s != 0) {
			DrawImage(s | palette, x, y);
			return;
		}
	}
	if (n >= lengthof(_roadveh_images)) n = 0;
	DrawImage((_roadveh_images[n] + 6) | palette, x, y);
}

static void UpdateRoadVehBox(Vehicle *v)
{
	if ((v->facing & 1) == 0) {
		v->extent_x = v->extent_y = 3;
		v->offset_x = v->offset_y = -1;
	} else if ((v->facing & 3) == 1) {
		v->extent_x = 7;
		v->extent_y = 3;
		v->offset_x = -3;
		v->offset_y = -1;
	} else {
		v->extent_x = 3;
		v->extent_y = 7;
		v->offset_x = -1;
		v->offset_y = -3;
	}
}

/** Moves the vehicle to the point, with its image and screen box, and redraws both places. */
static void SetRoadVehPosition(Vehicle *v, int32 x, int32 y)
{
	RememberVehicleBox(v);
	v->x_pos = x;
	v->y_pos = y;
	v->z_level = (uint8)GetPointZ((uint)x, (uint)y);
	v->image = RoadVehImageForFacing(v, v->facing);
	UpdateRoadVehBox(v);
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
}

/** Climbing slows, descending speeds up. */
static void RoadVehSlopeSpeed(Vehicle *v, uint old_z)
{
	if (v->z_level > old_z) {
		v->speed = (uint16)(v->speed * 232 / 256);
	} else if (v->z_level < old_z && v->speed + 2 <= v->top_speed) {
		v->speed += 2;
	}
}

/** A turn costs a quarter of the speed. */
static void TurnRoadVeh(Vehicle *v, uint8 facing)
{
	if (facing == v->facing) return;
	v->speed -= v->speed / 4;
	v->facing = facing;
}

/** A step to the point, its slope speeding the vehicle up or slowing it down. */
static void StepRoadVehTo(Vehicle *v, int32 x, int32 y, uint old_z)
{
	SetRoadVehPosition(v, x, y);
	RoadVehSlopeSpeed(v, old_z);
}

/** The direction of the step to the point; a point one step further than that round the compass is turned towards by an eighth. */
static uint8 RoadVehSlidingFacing(const Vehicle *v, int32 x, int32 y)
{
	if (x == v->x_pos && y == v->y_pos) return v->facing;
	return TurnTowardsPoint(v, x, y);
}

static bool IsStepDirection(const Vehicle *v, int32 x, int32 y, uint8 facing)
{
	int32 dx = x - v->x_pos, dy = y - v->y_pos;
	static constexpr uint8 targets[3][3] = {{0, 7, 6}, {1, 0xFF, 5}, {2, 3, 4}};
	uint8 step = targets[dy < 0 ? 0 : dy == 0 ? 1 : 2][dx < 0 ? 0 : dx == 0 ? 1 : 2];
	return step == 0xFF || step == facing;
}

/* ---- Drive paths ---- */

static bool IsRoadStopState(uint8 state)
{
	return state >= 32 && state < 48;
}

const RoadDrivePoint *GetRoadDrivePath(uint8 state, uint8 passing_lane)
{
	uint side = _opt.road_side != 0 ? 1 : 0;
	uint index;
	if (state < 16) {
		index = (state + 16 * side) ^ (passing_lane & 16);
	} else if (IsRoadStopState(state)) {
		index = state + 16 * side;
	} else {
		return nullptr;
	}
	return index < lengthof(_road_drive_paths) ? _road_drive_paths[index] : nullptr;
}

uint GetRoadDrivePathLength(const RoadDrivePoint *path)
{
	uint n = 0;
	while (path[n].x < RDP_TURN)
		n++;
	return n;
}

bool IsValidRoadDriveState(uint8 drive_state, uint8 path_step, uint8 passing_lane)
{
	if (drive_state == RVSB_IN_DEPOT || drive_state == RVSB_IN_WORMHOLE) return true;
	/* The step indexes the path the vehicle drives: the one of the road side in force and of its own lane. The
	 * paths of the other side or lane may be shorter, so a step valid here need not be valid there. */
	const RoadDrivePoint *p = GetRoadDrivePath(drive_state, passing_lane);
	return p != nullptr && path_step < GetRoadDrivePathLength(p);
}

/* ---- Other vehicles ---- */

struct RoadVehAheadQuery {
	const Vehicle *v;
	int32 x, y;
	uint8 facing;
};

static void *IsRoadVehAhead(Vehicle *u, void *data)
{
	const RoadVehAheadQuery *q = static_cast<const RoadVehAheadQuery *>(data);
	if (u == q->v || u->type != VEH_Road || u->u.road.drive_state == RVSB_IN_DEPOT) return nullptr;
	if (std::abs((int)u->z_level - (int)q->v->z_level) > 5 || u->facing != q->facing) return nullptr;
	int dx = u->x_pos - q->x, dy = u->y_pos - q->y;
	int bx = _look_ahead_x[q->facing], by = _look_ahead_y[q->facing];
	if ((bx >= 0 ? (dx < 0 || dx > bx) : (dx > 0 || dx < bx))) return nullptr;
	if ((by >= 0 ? (dy < 0 || dy > by) : (dy > 0 || dy < by))) return nullptr;
	return u;
}

/** The vehicle in the way of a step to (x, y) with the facing, or null; counts how long the vehicle has been held up. */
static Vehicle *FindRoadVehAhead(Vehicle *v, int32 x, int32 y, uint8 facing)
{
	if (v->u.road.u_turn_ticks != 0) return nullptr;
	RoadVehAheadQuery q{v, x, y, facing};
	Vehicle *u = static_cast<Vehicle *>(FindVehicleNearTile(TileVirtXY((uint)x, (uint)y), &q, IsRoadVehAhead));
	if (u == nullptr) {
		v->u.road.blocked_ticks = 0;
		return nullptr;
	}
	if (++v->u.road.blocked_ticks > RV_MAX_BLOCKED_TICKS) return nullptr;
	return u;
}

struct OvertakeQuery {
	const Vehicle *v;
	const Vehicle *u;
	TileIndex tile;
};

/** A road vehicle other than the two on the tile asked about; the hash returns vehicles of the tiles around it too. */
static void *IsThirdRoadVeh(Vehicle *w, void *data)
{
	const OvertakeQuery *q = static_cast<const OvertakeQuery *>(data);
	return (w->type == VEH_Road && w->tile == q->tile && w != q->v && w != q->u && w->u.road.drive_state != RVSB_IN_DEPOT) ? w : nullptr;
}

/** A tile with nothing but straight road of the axis and no third vehicle on it. */
static bool CheckOvertakeRoom(OvertakeQuery *q, TileIndex tile, uint32 axis_bits)
{
	if (tile == TILE_NONE) return false;
	uint32 ts = GetTileTrackStatus(tile, TRANSPORT_ROAD) & 0x3F;
	if (ts != axis_bits) return false;
	q->tile = tile;
	return FindVehicleNearTile(tile, q, IsThirdRoadVeh) == nullptr;
}

static void RoadVehCheckOvertake(Vehicle *v, Vehicle *u)
{
	bool standing = u->speed == 0 || (u->vehstatus & VS_STOPPED);
	if (u->top_speed >= v->top_speed && !standing) return;
	if (u->facing != v->facing || (v->facing & 1) == 0) return;
	if (v->u.road.drive_state >= 32 || (v->u.road.drive_state & 7) > 1) return;

	uint32 ts = GetTileTrackStatus(v->tile, TRANSPORT_ROAD) & 0x3F;
	if ((ts & 3) == 0 || (ts & ~3u) != 0) return;
	uint32 axis = (ts & 3) == 3 ? ((v->facing & 2) ? 2 : 1) : (ts & 3);

	OvertakeQuery q{v, u, TILE_NONE};
	TileIndexDiffC step = _tileoffs_by_dir[v->facing & 7];
	if (!CheckOvertakeRoom(&q, v->tile, axis) || !CheckOvertakeRoom(&q, TileAddChecked(v->tile, step.x, step.y), axis)) return;

	v->u.road.passing_lane = 16;
	v->u.road.passing_ticks = standing ? 17 : 0;
}

/* ---- Stop reservations ---- */

void ClearSlot(Vehicle *v)
{
	if (v->u.road.stop_slot == nullptr) return;
	ReleaseRoadStopReservation(v->u.road.stop_slot);
	v->u.road.stop_slot = nullptr;
	v->u.road.slot_days = 0;
}

/* ---- Depots ---- */

/** The old follower's depot search: the owner's road depot reached by the shortest walk. */
struct RoadDepotSearch {
	Owner owner;
	TileIndex best_tile;
	uint best_length;
};

static bool FindRoadDepotEnum(TileIndex tile, void *data, uint, uint length, uint8 *)
{
	RoadDepotSearch *rds = static_cast<RoadDepotSearch *>(data);
	if (!IsRoadDepotTile(tile) || GetTileOwner(tile) != rds->owner) return false;
	if (length < rds->best_length) {
		rds->best_length = length;
		rds->best_tile = tile;
	}
	/* A vehicle cannot drive on through a depot. */
	return true;
}

const Depot *NearestRoadDepot(const Vehicle *v)
{
	if (_patch_settings.yapf.road_use_yapf) return YapfSearchDepotForRoadVeh(v);
	if (_patch_settings.new_pathfinding_all) {
		uint8 trackdir = GetTrackdirOfVehicle(v);
		if (trackdir == 0xFF) return nullptr;
		NPFResult r = NPFRouteToDepotOneStart(v->tile, trackdir, TRANSPORT_ROAD, v->owner, 0xFF);
		return r.best_estimate == 0 ? FindDepotAtTile(r.end_node.tile) : nullptr;
	}
	TileIndex tile = v->tile;
	if (IsRoadDepotTile(tile) && GetTileOwner(tile) == v->owner) return FindDepotAtTile(tile);
	RoadDepotSearch rds{v->owner, TILE_NONE, UINT32_MAX};
	for (uint d = 0; d < 4; d++) {
		FollowTrack(tile, FT_NO_REVERSE | TRANSPORT_ROAD, d, FindRoadDepotEnum, nullptr, &rds);
	}
	return rds.best_tile == TILE_NONE ? nullptr : FindDepotAtTile(rds.best_tile);
}

/* ---- Track choice ---- */

static int ChooseRoadTrackdirByNpf(const Vehicle *v, TileIndex tile, DiagDirection d, uint16 mask)
{
	NPFTarget target;
	NPFSetTargetFromOrder(&target, v);
	TileIndexDiffC step = _tileoffs_by_diagdir[d];
	TileIndex from = TileAddChecked(tile, -step.x, -step.y);
	NPFResult found =
	    NPFRouteToTargetOneStart(from == TILE_NONE ? tile : from, DiagdirToDiagTrackdir(d), &target, TRANSPORT_ROAD, v->owner, 0xFF);
	if (found.first_trackdir < 16 && ((mask >> found.first_trackdir) & 1)) return (int)found.first_trackdir;
	return LowestSetBitIndex(mask);
}

/** What the old follower found from one trackdir: the nearest approach to the target, then the shortest walk to it. */
struct RoadTrackDistance {
	TileIndex dest;
	uint best_dist;
	uint best_length;
};

static bool MeasureRoadTrackDist(TileIndex tile, void *data, uint, uint length, uint8 *)
{
	RoadTrackDistance *rd = static_cast<RoadTrackDistance *>(data);
	uint dist = TileDistanceManhattan(tile, rd->dest);
	if (dist < rd->best_dist || (dist == rd->best_dist && length < rd->best_length)) {
		rd->best_dist = dist;
		rd->best_length = length;
	}
	/* Nothing beyond the target can come nearer to it. */
	return dist == 0;
}

/** The entrance side of a road depot or road stop tile, INVALID_DIAGDIR for any other tile. */
static DiagDirection RoadEntranceOf(TileIndex t)
{
	if (IsRoadDepotTile(t)) return GetRoadDepotDirection(t);
	if (IsRoadStopTile(t)) return GetRoadStopDir(t);
	return INVALID_DIAGDIR;
}

/** The old route choice: walk the road from every trackdir and take the one that comes nearest to the target. */
static int ChooseRoadTrackdirByFollower(const Vehicle *v, TileIndex tile, uint16 mask)
{
	TileIndex dest = v->target_tile;
	DiagDirection entrance = RoadEntranceOf(dest);
	if (entrance != INVALID_DIAGDIR) {
		TileIndexDiffC step = _tileoffs_by_diagdir[entrance];
		if (TileAddChecked(dest, step.x, step.y) == tile) {
			/* The trackdirs that leave this tile towards the entrance. */
			for (uint td = 0; td < 16; td++) {
				if (((mask >> td) & 1) && _exitdir_of_trackdir[td] == ReverseDiagDir(entrance)) return (int)td;
			}
		}
	}

	int best = -1;
	uint best_dist = UINT32_MAX;
	uint best_length = UINT32_MAX;
	for (uint td = 0; td < 16; td++) {
		if (((mask >> td) & 1) == 0) continue;
		RoadTrackDistance rd{dest, UINT32_MAX, UINT32_MAX};
		FollowTrack(tile, FT_NO_REVERSE | TRANSPORT_ROAD, _exitdir_of_trackdir[td], MeasureRoadTrackDist, nullptr, &rd);
		if (best < 0 || rd.best_dist < best_dist || (rd.best_dist == best_dist && rd.best_length < best_length)) {
			best = (int)td;
			best_dist = rd.best_dist;
			best_length = rd.best_length;
		}
	}
	return best;
}

/** The trackdir the vehicle takes on the tile it enters in direction d, or -1 to wait. */
static int ChooseRoadTrackdir(Vehicle *v, TileIndex tile, DiagDirection d)
{
	uint32 ts = GetTileTrackStatus(tile, TRANSPORT_ROAD);
	uint16 closed = (uint16)(ts >> 16);
	uint16 mask = (uint16)(ts & 0x3F3F);

	if (IsRoadDepotTile(tile) && (GetTileOwner(tile) != v->owner || GetRoadDepotDirection(tile) == d)) return _road_turn_state[d];
	if (IsTileType(tile, MP_STATION)) {
		/* Only a stop of the vehicle's kind and company takes it in, through its entrance, and without queueing only
		 * while a bay is free. */
		if (!IsRoadStopTile(tile) || GetTileOwner(tile) != v->owner || GetRoadStopDir(tile) == d ||
		    IsBusStop(tile) != (v->cargo_type == 0)) {
			return _road_turn_state[d];
		}
		if (!_patch_settings.roadveh_queue) {
			const RoadStop *rs = GetRoadStopByTile(tile, IsBusStop(tile) ? ROADSTOP_BUS : ROADSTOP_TRUCK);
			if (rs == nullptr || (rs->bay_state & (STOP_BAY_0_FREE | STOP_BAY_1_FREE)) == 0) return _road_turn_state[d];
		}
	}

	mask &= _road_reachable_trackdirs[d];
	if (mask == 0) return _road_turn_state[d];

	if (v->u.road.u_turn_ticks != 0) {
		v->u.road.u_turn_ticks = 0;
		if (tile != v->tile) return _road_turn_state[d];
	}

	int chosen;
	if (v->target_tile == 0 || (mask & (mask - 1)) != 0) {
		if (v->target_tile == 0) {
			chosen = -1;
		} else if (_patch_settings.yapf.road_use_yapf) {
			uint8 td = YapfSelectRoadVehTrackdir(v, tile, d);
			chosen = (td < 16 && ((mask >> td) & 1)) ? td : -1;
		} else if (_patch_settings.new_pathfinding_all) {
			chosen = ChooseRoadTrackdirByNpf(v, tile, d, mask);
		} else {
			chosen = ChooseRoadTrackdirByFollower(v, tile, mask);
		}
		if (chosen < 0) {
			/* No answer: one of the usable trackdirs at random. */
			uint n = 0;
			for (uint m = mask; m != 0; m &= m - 1)
				n++;
			uint pick = GameRandomBelow(n);
			for (uint td = 0; td < 16; td++) {
				if (((mask >> td) & 1) && pick-- == 0) {
					chosen = (int)td;
					break;
				}
			}
		}
	} else {
		chosen = LowestSetBitIndex(mask);
	}
	if ((closed >> chosen) & 1) return -1;
	return chosen;
}

/* ---- Crashes ---- */

static void *IsTrainOnCrossing(Vehicle *u, void *data)
{
	const Vehicle *v = static_cast<const Vehicle *>(data);
	if (u->type != VEH_Train) return nullptr;
	if (std::abs(u->x_pos - v->x_pos) > 4 || std::abs(u->y_pos - v->y_pos) > 4) return nullptr;
	if (std::abs((int)u->z_level - (int)v->z_level) > 6) return nullptr;
	return u;
}

static void RoadVehCrash(Vehicle *v)
{
	v->u.road.crash_ticks = 1;
	v->vehstatus |= VS_CRASHED;
	ClearSlot(v);
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);

	uint victims = 1;
	uint16 news = STR_902F_LEVEL_CROSSING_CRASH_THE;
	if (v->cargo_type == 0) {
		victims = v->load + 1u;
		if (victims != 1) news = STR_9030_LEVEL_CROSSING_CRASH_PEOPLE;
	}
	v->load = 0;
	SetDParam(0, victims);
	AddNewsItem(news, 0x20A02, v->index, 0);
	AdjustStationRatingsNear(v->tile, v->owner, -160, 22);
	PlaySoundAtVehicle(SND_ROADVEH_CRASH, v);
}

/** Ticks of a wreck; true when it has been cleared away. */
static bool HandleCrashedRoadVeh(Vehicle *v)
{
	v->u.road.crash_ticks++;
	if (v->u.road.crash_ticks == 2) SpawnEffectVehicleNear(v, 4, 4, 8, EV_EXPLOSION_LARGE);
	if (v->u.road.crash_ticks <= 45) {
		if ((v->tick_count & 7) == 0) {
			static constexpr int8 turns[4] = {-1, 0, 0, 1};
			v->facing = (uint8)((v->facing + turns[NextGameRandom() & 3]) & 7);
			SetRoadVehPosition(v, v->x_pos, v->y_pos);
		}
		return false;
	}
	if (v->u.road.crash_ticks < RV_WRECK_TICKS) return false;

	CloseWindowByKey(WCLS_VEHICLE_VIEW, v->index);
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
	MarkWindowClassDirty(WCLS_ROADVEH_LIST);
	MarkWindowClassDirty(WCLS_COMPANY);
	/* A wreck in a bay gives the bay back; only a stop state names one. */
	if (IsRoadStopState(v->u.road.drive_state)) FreeRoadStopBay(v->tile, (v->u.road.drive_state & 2) != 0);
	RememberVehicleBox(v);
	MarkVehicleBoxDirty(v);
	ClearSlot(v);
	DisposeVehicle(v);
	v->type = 0;
	return true;
}

/* ---- Movement ---- */

static bool RoadVehAccelerate(Vehicle *v)
{
	return AdvanceVehicleSpeed(v, v->speed + 1u + (v->u.road.passing_lane != 0 ? 1u : 0u));
}

static void RoadVehLeaveDepot(Vehicle *v)
{
	v->speed = 0;
	DiagDirection d = GetRoadDepotDirection(v->tile);
	uint8 state = _road_depot_exit_state[d];
	const RoadDrivePoint *path = GetRoadDrivePath(state, 0);
	int32 x = (int32)TileX(v->tile) * 16 + path[6].x;
	int32 y = (int32)TileY(v->tile) * 16 + path[6].y;
	uint8 facing = DiagDirToDir(d);
	v->facing = facing;
	if (FindRoadVehAhead(v, x, y, facing) != nullptr) return;

	RecordVehicleService(v);
	PlayRoadVehStartSound(v);
	v->vehstatus &= ~VS_INVISIBLE;
	v->u.road.passing_lane = 0;
	v->u.road.path_step = 6;
	v->u.road.drive_state = state;
	SetRoadVehPosition(v, x, y);
	RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
}

/** The stop of a road-stop tile, null for any other tile. */
static RoadStop *RoadStopOfTile(TileIndex tile)
{
	if (!IsRoadStopTile(tile)) return nullptr;
	return GetRoadStopByTile(tile, IsBusStop(tile) ? ROADSTOP_BUS : ROADSTOP_TRUCK);
}

/**
 * The vehicle stands at the halt point of its bay: it arrives and starts loading, or, having loaded, leaves once the
 * entrance is clear. False when it stays this tick.
 */
static bool RoadVehHaltAtStop(Vehicle *v)
{
	RoadStop *rs = RoadStopOfTile(v->tile);
	Order &cur = v->current_order;
	if (cur.type != OT_DEPARTING && cur.type != OT_TO_DEPOT) {
		if (rs != nullptr) rs->bay_state &= (uint8)~STOP_ENTRY_BUSY;
		uint16 station = GetStationIndex(v->tile);
		v->last_station = station;
		if (v->cargo_type == 0) {
			AnnounceFirstArrival(v, GetStation(station), STATION_SEEN_BUS, STR_902D_FIRST_BUS_ARRIVES_AT);
		} else {
			AnnounceFirstArrival(v, GetStation(station), STATION_SEEN_LORRY, STR_902E_FIRST_LORRY_ARRIVES_AT);
		}
		/* Loading for the order's own station belongs to the order, so that the list moves on afterwards. */
		uint8 flags = 0;
		if (cur.type == OT_TO_STATION && cur.destination == station)
			flags = (uint8)((cur.flags & (OFLAG_TRANSFER | OFLAG_UNLOAD | OFLAG_FULL_LOAD)) | OFLAG_NON_STOP);
		cur.type = OT_LOADING;
		cur.flags = flags;
		_expense_category = EXPENSES_ROADVEH_INC;
		if (LoadUnloadVehicle(v, true)) {
			MarkWindowClassDirty(WCLS_ROADVEH_LIST);
			SetRoadVehPosition(v, v->x_pos, v->y_pos);
		}
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		return false;
	}
	if (cur.type != OT_TO_DEPOT) {
		if (rs != nullptr && (rs->bay_state & STOP_ENTRY_BUSY)) {
			v->speed = 0;
			return false;
		}
		cur.type = OT_EMPTY;
		cur.flags = 0;
	}
	if (rs != nullptr) rs->bay_state |= STOP_ENTRY_BUSY;
	ClearSlot(v);
	PlayRoadVehStartSound(v);
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	return true;
}

/** One pixel of movement along the vehicle's path. */
static void RoadVehStep(Vehicle *v)
{
	if (v->u.road.drive_state == RVSB_IN_WORMHOLE) {
		VehiclePosStep gp;
		GetNextVehiclePos(v, &gp);
		Vehicle *u = FindRoadVehAhead(v, gp.x, gp.y, v->facing);
		if (u != nullptr) {
			if (u->speed < v->speed) v->speed = u->speed;
			return;
		}
		if (IsTunnelTile(gp.new_tile) && (VehicleEnterTile(v, gp.new_tile, gp.x, gp.y) & VE_ENTERED_WORMHOLE)) {
			SetRoadVehPosition(v, v->x_pos, v->y_pos);
			return;
		}
		v->tile = gp.new_tile;
		SetRoadVehPosition(v, gp.x, gp.y);
		return;
	}

	const RoadDrivePoint *path = GetRoadDrivePath(v->u.road.drive_state, v->u.road.passing_lane);
	if (path == nullptr) return;
	RoadDrivePoint rd = path[v->u.road.path_step + 1];
	uint old_z = v->z_level;

	if (rd.x & RDP_EXIT) {
		DiagDirection d = rd.x & 3;
		TileIndexDiffC off = _tileoffs_by_diagdir[d];
		TileIndex tile = TileAddChecked(v->tile, off.x, off.y);
		if (tile == TILE_NONE) {
			v->speed = 0;
			return;
		}
		int s = ChooseRoadTrackdir(v, tile, d);
		if (s < 0) {
			v->speed = 0;
			return;
		}
		for (;;) {
			uint8 state = (uint8)s;
			TileIndex t = (state & 7) >= 6 ? v->tile : tile;
			const RoadDrivePoint *next = GetRoadDrivePath(state, v->u.road.passing_lane);
			int32 x = (int32)TileX(t) * 16 + next[0].x;
			int32 y = (int32)TileY(t) * 16 + next[0].y;
			uint8 facing = RoadVehSlidingFacing(v, x, y);
			if (FindRoadVehAhead(v, x, y, facing) != nullptr) return;
			uint32 r = VehicleEnterTile(v, t, x, y);
			if (r & VE_CANNOT_ENTER) {
				if (!IsTileType(t, MP_TUNNELBRIDGE)) {
					v->speed = 0;
					return;
				}
				s = _road_turn_state[d];
				continue;
			}
			if (IsRoadStopState(v->u.road.drive_state) && IsTileType(v->tile, MP_STATION)) {
				/* Out of the bay only forwards; the bay and the entrance are free again behind the vehicle. */
				if ((state & 7) >= 6) {
					v->speed = 0;
					return;
				}
				FreeRoadStopBay(v->tile, (v->u.road.drive_state & 2) != 0);
			}
			if ((r & VE_ENTERED_WORMHOLE) == 0) {
				v->tile = t;
				v->u.road.drive_state = state;
				v->u.road.path_step = 0;
			}
			TurnRoadVeh(v, facing);
			StepRoadVehTo(v, x, y, old_z);
			return;
		}
	}

	if (rd.x & RDP_TURN) {
		DiagDirection d = rd.x & 3;
		int s = ChooseRoadTrackdir(v, v->tile, d);
		if (s < 0) {
			v->speed = 0;
			return;
		}
		const RoadDrivePoint *next = GetRoadDrivePath((uint8)s, 0);
		int32 x = (int32)TileX(v->tile) * 16 + next[1].x;
		int32 y = (int32)TileY(v->tile) * 16 + next[1].y;
		uint8 facing = RoadVehSlidingFacing(v, x, y);
		if (FindRoadVehAhead(v, x, y, facing) != nullptr) return;
		if (VehicleEnterTile(v, v->tile, x, y) & VE_CANNOT_ENTER) {
			v->speed = 0;
			return;
		}
		v->u.road.drive_state = (uint8)s;
		v->u.road.passing_lane = 0;
		v->u.road.path_step = 1;
		TurnRoadVeh(v, facing);
		StepRoadVehTo(v, x, y, old_z);
		return;
	}

	int32 x = (int32)TileX(v->tile) * 16 + rd.x;
	int32 y = (int32)TileY(v->tile) * 16 + rd.y;
	uint8 facing = RoadVehSlidingFacing(v, x, y);
	if (!IsRoadStopState(v->u.road.drive_state)) {
		Vehicle *u = FindRoadVehAhead(v, x, y, facing);
		if (u != nullptr) {
			if (v->u.road.passing_lane == 0) RoadVehCheckOvertake(v, u);
			return;
		}
	}
	if (facing != v->facing) {
		TurnRoadVeh(v, facing);
		if (!IsStepDirection(v, x, y, facing)) {
			/* Turned an eighth, not yet towards the point: only the turn this tick. */
			SetRoadVehPosition(v, v->x_pos, v->y_pos);
			return;
		}
	}
	if (IsRoadStopState(v->u.road.drive_state) &&
	    v->u.road.path_step == _road_stop_halt_step[_opt.road_side != 0 ? 1 : 0][v->u.road.drive_state - 32] && !RoadVehHaltAtStop(v)) {
		return;
	}
	uint32 r = VehicleEnterTile(v, v->tile, x, y);
	if (r & VE_CANNOT_ENTER) {
		v->speed = 0;
		return;
	}
	if (r & VE_ENTERED_WORMHOLE) return;
	v->u.road.path_step++;
	StepRoadVehTo(v, x, y, old_z);
}

/** The current order from the list, as the controller reads it each tick; false when the vehicle is loading. */
static bool ProcessRoadVehOrder(Vehicle *v)
{
	Order &cur = v->current_order;
	if (cur.type == OT_TO_DEPOT) {
		if ((cur.flags & OFLAG_LISTED_DEPOT) == 0) return true;
		if ((cur.flags & OFLAG_SERVICE_IF_NEEDED) && !VehicleWantsService(v)) v->order_position++;
	}
	if (cur.type == OT_LOADING || cur.type == OT_DEPARTING) return false;
	const Order *o = GetOrderAtListPosition(v);
	if (o == nullptr) {
		cur.type = OT_EMPTY;
		cur.flags = 0;
		v->target_tile = 0;
		ClearSlot(v);
		return true;
	}
	if (o->type == cur.type && o->flags == cur.flags && o->destination == cur.destination) return true;
	cur = *o;
	cur.next = nullptr;
	v->target_tile = 0;
	if (cur.type == OT_TO_STATION) {
		if (v->last_station == cur.destination) v->last_station = INVALID_STATION_ID;
		const Station *st = GetStation(cur.destination);
		const RoadStop *nearest = nullptr;
		uint best = UINT32_MAX;
		if (st != nullptr && IsValidStation(st)) {
			for (const RoadStop *rs = GetPrimaryRoadStop(st, v->cargo_type == 0 ? ROADSTOP_BUS : ROADSTOP_TRUCK); rs != nullptr;
			     rs = rs->next) {
				uint dist = TileDistanceManhattan(v->tile, rs->tile);
				if (dist < best) {
					best = dist;
					nearest = rs;
				}
			}
		}
		if (nearest != nullptr) {
			v->target_tile = nearest->tile;
		} else {
			v->order_position++;
		}
	} else if (cur.type == OT_TO_DEPOT && cur.destination < _Depot_pool.total_items) {
		v->target_tile = GetPoolItem<Depot>(&_Depot_pool, cur.destination)->tile;
	}
	RefreshOrderWindows(v);
	return true;
}

/** Loading at a stop: the next step when the wait is over, or the departure. */
static void HandleRoadVehLoading(Vehicle *v)
{
	Order &cur = v->current_order;
	if (v->load_wait != 0) v->load_wait--;
	if (v->load_wait != 0) return;
	if (ShouldKeepLoading(v) && ((cur.flags & OFLAG_FULL_LOAD) || (_patch_settings.gradual_loading && !(v->loading_flags & 1)))) {
		_expense_category = EXPENSES_ROADVEH_INC;
		if (LoadUnloadVehicle(v, false)) {
			MarkWindowClassDirty(WCLS_ROADVEH_LIST);
			SetRoadVehPosition(v, v->x_pos, v->y_pos);
		}
		return;
	}
	uint8 flags = cur.flags;
	cur.type = OT_DEPARTING;
	cur.flags = 0;
	if (flags & OFLAG_NON_STOP) {
		v->order_position++;
		RefreshOrderWindows(v);
	}
}

void RoadVehTick(Vehicle *v)
{
	AgeVehicleCargo(v);
	if (v->u.road.u_turn_ticks != 0) v->u.road.u_turn_ticks--;

	if (v->u.road.crash_ticks != 0) {
		HandleCrashedRoadVeh(v);
		return;
	}

	if (v->u.road.drive_state != RVSB_IN_WORMHOLE && IsLevelCrossingTile(v->tile) &&
	    FindVehicleNearTile(v->tile, v, IsTrainOnCrossing) != nullptr) {
		RoadVehCrash(v);
		return;
	}

	if (HandleVehicleBreakdown(v, _opt.landscape == LT_TOYLAND ? SND_BREAKDOWN_TOYLAND : SND_BREAKDOWN)) return;

	if (v->vehstatus & VS_STOPPED) return;

	ProcessRoadVehOrder(v);
	if (v->current_order.type == OT_LOADING) {
		HandleRoadVehLoading(v);
		return;
	}
	if (v->current_order.type == OT_VOID) {
		v->order_position++;
		v->current_order.type = OT_EMPTY;
		RefreshOrderWindows(v);
	}

	if (v->u.road.drive_state == RVSB_IN_DEPOT) {
		RoadVehLeaveDepot(v);
		return;
	}

	if (!RoadVehAccelerate(v)) return;

	if (v->u.road.passing_lane != 0) {
		v->u.road.passing_ticks++;
		static constexpr uint8 straight[8] = {0, 1, 8, 9, 16, 17, 24, 25};
		if (v->u.road.passing_ticks >= 35 &&
		    std::find(std::begin(straight), std::end(straight), v->u.road.drive_state) != std::end(straight)) {
			v->u.road.passing_lane = 0;
		}
	}

	RoadVehStep(v);
}

/* ---- The daily procedure ---- */

/** Route length in tiles from the vehicle to a tile, -1 when there is no route. */
static int MeasureRoadRouteToTile(const Vehicle *v, TileIndex tile)
{
	if (_patch_settings.yapf.road_use_yapf) return YapfMeasureRoadRouteToTile(v, tile);
	uint8 trackdir = GetTrackdirOfVehicle(v);
	if (trackdir == 0xFF) return -1;
	NPFTarget target{tile, 0xFFFF};
	NPFResult found = NPFRouteToTargetOneStart(v->tile, trackdir, &target, TRANSPORT_ROAD, v->owner, 0xFF);
	if (found.best_estimate != 0 || found.best_cost == 0xFFFFFFFF) return -1;
	return (int)((found.best_cost + 99) / 100);
}

/**
 * A vehicle bound for a station reserves a place in the stop of its kind that is cheapest by route length plus
 * the square of the vehicles already bound there, once it is near the station.
 */
static void ReserveRoadStop(Vehicle *v)
{
	Station *st = GetStation(v->current_order.destination);
	if (st == nullptr || !IsValidStation(st)) return;
	RoadStop *first = GetPrimaryRoadStop(st, v->cargo_type == 0 ? ROADSTOP_BUS : ROADSTOP_TRUCK);
	if (first == nullptr) return;
	if (TileDistanceManhattan(v->tile, first->tile) > 15 && !PtInExtendedRect(&st->rect, (int)TileX(v->tile), (int)TileY(v->tile), 2))
		return;
	RoadStop *best = nullptr;
	uint best_cost = UINT32_MAX;
	for (RoadStop *rs = first; rs != nullptr; rs = rs->next) {
		int length = MeasureRoadRouteToTile(v, rs->tile);
		if (length < 0) continue;
		uint cost = (uint)length + (rs->num_vehicles + 1u) * (rs->num_vehicles + 1u);
		if (cost < best_cost) {
			best_cost = cost;
			best = rs;
		}
	}
	if (best == nullptr) return;
	best->num_vehicles++;
	v->u.road.stop_slot = best;
	v->u.road.slot_days = RV_SLOT_DAYS;
	v->target_tile = best->tile;
}

void OnNewDay_RoadVeh(Vehicle *v)
{
	if ((++v->day_count & 7) == 0) DepreciateVehicle(v);
	if (v->u.road.blocked_ticks == 0) RollVehicleBreakdown(v);
	AdvanceVehicleAge(v);

	/* Service visits within reach. */
	if (_patch_settings.servint_roadveh != 0 && VehicleWantsService(v) && (v->vehstatus & VS_STOPPED) == 0 &&
	    !(_patch_settings.gotodepot && ListHasDepotOrder(v)) &&
	    !(v->current_order.type == OT_TO_DEPOT && (v->current_order.flags & (OFLAG_LISTED_DEPOT | OFLAG_STOP_IN_DEPOT))) &&
	    v->u.road.stop_slot == nullptr) {
		if (v->u.road.drive_state == RVSB_IN_DEPOT && IsRoadDepotTile(v->tile)) {
			RecordVehicleService(v);
		} else {
			const Depot *depot = NearestRoadDepot(v);
			if (depot == nullptr || TileDistanceManhattan(v->tile, depot->tile) > 12) {
				if (v->current_order.type == OT_TO_DEPOT) CancelDepotTrip(v);
			} else if (!(v->current_order.type == OT_TO_DEPOT && (v->current_order.flags & OFLAG_NON_STOP) &&
			             (NextGameRandom() & 0xFFFF) >= 3277)) {
				SendVehicleForService(v, depot->index, depot->tile);
			}
		}
	}

	ReviewVehicleOrders(v);
	if (v->current_order.type == OT_TO_STATION && v->u.road.stop_slot != nullptr) {
		if (v->u.road.slot_days-- == 0) ClearSlot(v);
	}
	if (v->vehstatus & VS_STOPPED) return;
	if (v->current_order.type == OT_TO_STATION && v->u.road.stop_slot == nullptr && (v->vehstatus & VS_CRASHED) == 0) ReserveRoadStop(v);

	int32 cost = v->engine >= ROAD_ENGINES_INDEX && v->engine < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES
	                 ? SaturateCost((int64)RoadVehInfo(v->engine)->running_cost * _live_prices[PR_RUNNING_ROADVEH] / 364)
	                 : 0;
	ChargeDailyRunningCost(v, cost, EXPENSES_ROADVEH_RUN, WCLS_ROADVEH_LIST);
}

void RollOverRoadVehicleProfits()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Road) continue;
		RollOverVehicleProfit(v);
	}
}

void PlayRoadVehStartSound(const Vehicle *v)
{
	if (v->engine < ROAD_ENGINES_INDEX || v->engine >= ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES) return;
	if (RunVehicleSoundCallback(const_cast<Vehicle *>(v), 1)) return;
	SoundID s = RoadVehInfo(v->engine)->sfx;
	if (s == 23 && (v->tick_count & 3) == 0) s = 24;
	PlaySoundAtVehicle(s, v);
}

/* ---- Commands ---- */

static bool IsRoadVehInDepot(const Vehicle *v)
{
	return v->u.road.drive_state == RVSB_IN_DEPOT;
}

static bool IsRoadVehStoppedInDepot(const Vehicle *v)
{
	return IsRoadVehInDepot(v) && (v->vehstatus & VS_STOPPED) && IsRoadDepotTile(v->tile);
}

CommandResult CmdBuyRoadVeh(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (p1 < ROAD_ENGINES_INDEX || p1 >= ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES || !CanPlayerBuildEngine(p1, VEH_Road, _acting_player)) {
		return CommandError(STR_B089_THIS_VEHICLE_IS_NOT);
	}
	_expense_category = EXPENSES_NEW_VEHICLES;
	const RoadVehicleInfo *rvi = RoadVehInfo(p1);
	CommandResult cost = SaturateCost(((int64)rvi->cost_factor * (_live_prices[PR_BUILD_ROADVEH] >> 3)) >> 5);
	if (flags & CMDF_QUERY_COST) return cost;

	if (!IsRoadDepotTile(tile) || !IsTileOwner(tile, _acting_player)) return CMD_RESULT_FAILED;

	Vehicle *v;
	CommandResult result = ClaimBoughtVehicle(VEH_Road, p1, tile, flags, p2, cost, &v);
	if (v == nullptr) return result;

	v->facing = 0;
	v->extent_z = 6;
	v->u.road.drive_state = RVSB_IN_DEPOT;
	v->image_base = rvi->image_index;
	v->cargo_variant = 0;
	v->cargo_type = rvi->cargo_type;
	v->capacity = rvi->capacity;
	v->top_speed = rvi->max_speed;
	v->name_string = STR_6003_ROAD_VEHICLE;
	v->image = 3093;
	v->service_period = _patch_settings.servint_roadveh;
	UpdateRoadVehBox(v);
	RefreshVehicleScreenBox(v);

	FinishVehiclePurchase(v, WCLS_ROADVEH_LIST);
	return cost;
}

static constexpr SinglePartKind _road_kind = {
    VEH_Road,
    WCLS_ROADVEH_LIST,
    false,
    STR_9012_ROAD_VEHICLE_IS_WAITING,
    STR_900F_ROAD_VEHICLE_MUST_BE,
    STR_9018_CAN_T_FIND_A,
    IsRoadVehInDepot,
    IsRoadVehStoppedInDepot,
    NearestRoadDepot,
    ClearSlot,
};

CommandResult CmdHaltResumeRoadVeh(TileIndex, uint32 flags, uint32 p1, uint32)
{
	return HaltResumeSinglePartVehicle(_road_kind, flags, p1);
}

CommandResult CmdSellOffRoadVeh(TileIndex, uint32 flags, uint32 p1, uint32)
{
	return SellOffSinglePartVehicle(_road_kind, flags, p1);
}

CommandResult CmdHeadRoadVehToDepot(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	return HeadSinglePartVehicleToDepot(_road_kind, flags, p1, p2);
}

CommandResult CmdUTurnRoadVeh(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Road);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if ((v->vehstatus & (VS_INVISIBLE | VS_STOPPED)) || v->u.road.crash_ticks != 0 || v->breakdown_state != 0 ||
	    v->u.road.passing_lane != 0 || v->speed < 5) {
		return CMD_RESULT_FAILED;
	}
	if (flags & CMDF_EXECUTE) v->u.road.u_turn_ticks = RV_U_TURN_TICKS;
	return 0;
}

CommandResult CmdChangeRoadVehCargo(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Road);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (!IsRoadVehStoppedInDepot(v)) return CommandError(STR_900F_ROAD_VEHICLE_MUST_BE);
	uint8 cargo = (uint8)(p2 & 0xFF);
	/* Cargo slots run 0-11: 12 would read past the refit tables. */
	if (cargo >= 12 || !IsEngineRefittableTo(v->engine, cargo)) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_ROADVEH_RUN;

	const RoadVehicleInfo *rvi = RoadVehInfo(v->engine);
	const uint16 cb = GetRefitCapacityCallback(v, cargo, (uint8)((p2 >> 8) & 0xFF));
	const uint capacity = cb != 0xFFFF ? cb : ConvertRefitCapacity(rvi->capacity, rvi->cargo_type, cargo);
	_returned_refit_capacity = (uint16)capacity;

	const CommandResult cost = GetVehicleRefitCost(v, cargo);
	if (flags & CMDF_EXECUTE) {
		v->load = cargo == v->cargo_type ? (uint16)std::min<uint>(capacity, v->load) : 0;
		v->capacity = (uint16)capacity;
		FinishVehicleRefit(v, cargo, p2, WCLS_ROADVEH_LIST);
	}
	return cost;
}
