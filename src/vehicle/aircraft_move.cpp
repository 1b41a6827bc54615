/** @file aircraft_move.cpp Aircraft movement: the tick, flying and taxiing through an airport's machine, blocks, landing and crashes. */
#include "vehicle/aircraft.h"

#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "newbsx/newbsx.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/aircraft_table.h"
#include "vehicle/airport.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"

#include <algorithm>
#include <cstdlib>

static constexpr SoundID SND_AIRCRAFT_CRASH = 16;
static constexpr SoundID SND_TOUCHDOWN = 21;
static constexpr SoundID SND_ROTOR_SLOWS = 22;

/** Runway blocks a wreck holds until it is cleared away. */
static constexpr uint32 WRECK_BLOCKS = 1u << 8 | 1u << 29;
/** The height a helicopter climbs to before it flies off. */
static constexpr uint HELI_CLIMB_HEIGHT = 184;
/** Taxi speed. */
static constexpr uint16 GROUND_SPEED = 12;

/** Where breakdown smoke leaves an aircraft, by facing. */
static constexpr int8 _smoke_offset[8][2] = {{5, 5}, {6, 0}, {5, -5}, {0, -6}, {-5, -5}, {-6, 0}, {-5, 5}, {0, 6}};

/**
 * The airport an aircraft walks through. The machine and the moving data come from the station's type while the
 * station is in use; the block word is read and set only while it still has its airport, so an aircraft heading for
 * a station that lost it (or a freed or reused slot) can never hold or clear anybody's blocks.
 */
struct AircraftAirport {
	Station *st = nullptr;                ///< null when the target is no station in use
	const AirportFTAClass *apc = nullptr; ///< null without a machine
	uint type = 0;
	bool has_airport = false;
	TileIndex tile = 0; ///< the airport tile, or the station's base tile without an airport
};

static AircraftAirport GetAircraftAirport(const Vehicle *v)
{
	AircraftAirport a;
	Station *st = GetStation(v->u.air.target_station);
	if (st == nullptr || !IsValidStation(st) || !IsValidAirportType(st->airfield_type)) return a;
	a.st = st;
	a.type = st->airfield_type;
	a.apc = GetAirport(a.type);
	a.has_airport = (st->parts & STATION_PART_AIRPORT) != 0 && st->airfield_tile != 0;
	a.tile = a.has_airport ? st->airfield_tile : st->base_tile;
	return a;
}

static bool IsPlane(const Vehicle *v)
{
	return v->subtype == AIRCRAFT_PLANE;
}

static Vehicle *GetAircraftRotor(Vehicle *v)
{
	return v->subtype == AIRCRAFT_HELI && v->next != nullptr ? v->next->next : nullptr;
}

/** The rotor picture of a helicopter: its file's rotor when it has one, else the built-in phase. */
static uint16 HelicopterRotorImage(const Vehicle *v)
{
	const Vehicle *rotor = GetAircraftRotor(const_cast<Vehicle *>(v));
	const uint state = rotor != nullptr ? std::min<uint>(rotor->u.air.state, 3) : 0;
	if (v->engine >= AIRCRAFT_ENGINES_INDEX && v->engine < NUM_ENGINES && (AircraftVehInfo(v->engine)->subtype & AIR_CTOL) == 0) {
		uint32 s = GetRotorOverrideSprite(v->engine, v, false);
		if (s != 0) return (uint16)s;
	}
	return (uint16)(SPR_ROTOR_STOPPED + state);
}

static const AircraftVehicleInfo *AircraftInfoOf(const Vehicle *v)
{
	return v->engine >= AIRCRAFT_ENGINES_INDEX && v->engine < AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES ? AircraftVehInfo(v->engine)
	                                                                                                        : nullptr;
}

/** The land height under a pixel point, for points off the map that of the nearest point on it. */
static uint LandHeightAt(int32 x, int32 y)
{
	x = std::clamp<int32>(x, 0, (int32)MapSizeX() * 16 - 1);
	y = std::clamp<int32>(y, 0, (int32)MapSizeY() * 16 - 1);
	return GetPointZ((uint)x, (uint)y);
}

/* ---- Placing ---- */

static void RefreshAircraftPart(Vehicle *u)
{
	RefreshVehicleScreenBox(u);
	MarkVehicleBoxDirty(u);
}

void PlaceAircraft(Vehicle *v, int32 x, int32 y, uint z)
{
	RememberVehicleBox(v);
	v->x_pos = x;
	v->y_pos = y;
	v->z_level = (uint8)std::min<uint>(z, 255);
	v->image = AircraftImageForFacing(v, v->facing);
	RefreshAircraftPart(v);

	Vehicle *shadow = v->next;
	if (shadow == nullptr) return;
	/* The shadow falls on the ground south of the aircraft, further the higher it flies. */
	const int32 max_x = (int32)MapSizeX() * 16 - 1, max_y = (int32)MapSizeY() * 16 - 1;
	int32 sx = std::clamp<int32>(x, 0, max_x);
	int32 sy = std::clamp<int32>(y - ((int32)v->z_level - (int32)LandHeightAt(x, y - 1)) / 8, 0, max_y);
	RememberVehicleBox(shadow);
	shadow->x_pos = sx;
	shadow->y_pos = sy;
	shadow->z_level = (uint8)GetPointZ((uint)sx, (uint)sy);
	shadow->image = v->image;
	RefreshAircraftPart(shadow);

	Vehicle *rotor = shadow->next;
	if (rotor == nullptr) return;
	RememberVehicleBox(rotor);
	rotor->x_pos = x;
	rotor->y_pos = y;
	rotor->z_level = (uint8)std::min<uint>(v->z_level + 5u, 255);
	rotor->image = HelicopterRotorImage(v);
	RefreshAircraftPart(rotor);
}

/** The aircraft's tile after a move: none while it is off the map. */
static TileIndex AircraftTileAt(int32 x, int32 y)
{
	if (x < 0 || y < 0 || x >= (int32)MapSizeX() * 16 || y >= (int32)MapSizeY() * 16) return 0;
	return TileVirtXY((uint)x, (uint)y);
}

/** One step on in the facing at the given height, off the ground. */
static void StepAircraftOn(Vehicle *v, uint z)
{
	VehiclePosStep gp;
	GetNextVehiclePos(v, &gp);
	v->tile = 0;
	PlaceAircraft(v, gp.x, gp.y, z);
}

void HeadForTargetAirport(Vehicle *v)
{
	const Order &cur = v->current_order;
	if (cur.type != OT_TO_STATION && cur.type != OT_TO_DEPOT) return;
	v->u.air.target_station = cur.destination;
	AircraftAirport a = GetAircraftAirport(v);
	if (a.apc == nullptr) return;
	v->u.air.pos = v->u.air.last_pos = a.apc->entry_point;
}

void RollAircraftOutOfHangar(Vehicle *v)
{
	v->vehstatus &= ~VS_INVISIBLE;
	if (v->next != nullptr) v->next->vehstatus &= ~VS_INVISIBLE;
	v->facing = 3;
	if (Vehicle *rotor = GetAircraftRotor(v); rotor != nullptr) {
		rotor->vehstatus &= ~VS_INVISIBLE;
		rotor->speed = 80;
	}
	v->speed = 0;
	v->step_progress = 0;
	v->speed_fraction = 0;
	RecordVehicleService(v);
	PlaceAircraft(v, v->x_pos, v->y_pos, v->z_level);
	RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
	MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
}

/* ---- Blocks ---- */

/** True when the aircraft may not move on from element s (it then stands still). */
static bool AirportBlockTaken(Vehicle *v, const AirportStateElement *s, const AircraftAirport &a)
{
	if (!a.has_airport) return false;
	const AirportStateElement *head = &a.apc->layout[s->pos_id];
	const AirportStateElement *next = &a.apc->layout[s->next_pos_id];
	if (head->block_mask == next->block_mask) return false;
	uint32 wanted = next->block_mask;
	if (s != &a.apc->layout[v->u.air.pos] && s->block_mask != BLOCK_NONE) wanted |= s->block_mask;
	if ((a.st->airfield_blocks & wanted) == 0) return false;
	v->speed = 0;
	v->speed_fraction = 0;
	return true;
}

/** Claims the blocks for moving on from element s; false (standing still) when another aircraft holds one. */
static bool AirportReserveBlocks(Vehicle *v, const AirportStateElement *s, const AircraftAirport &a)
{
	if (!a.has_airport) return true;
	const AirportStateElement *next = &a.apc->layout[s->next_pos_id];
	const AirportStateElement *head = &a.apc->layout[s->pos_id];
	if ((head->block_mask & next->block_mask) == next->block_mask) return true;

	uint32 wanted = next->block_mask;
	/* A row of the same heading further on may ask for more of the way at once. */
	const AirportStateElement *e = s == &a.apc->layout[v->u.air.pos] ? s->next : s;
	for (; e != nullptr; e = e->next) {
		if (e->heading == s->heading && e->block_mask != 0) {
			wanted |= e->block_mask;
			break;
		}
	}
	/* The aircraft already holds the next position's block when it is its own. */
	if (s->block_mask == next->block_mask) wanted &= ~next->block_mask;

	if (a.st->airfield_blocks & wanted) {
		v->speed = 0;
		v->speed_fraction = 0;
		return false;
	}
	if (next->block_mask != BLOCK_NONE) a.st->airfield_blocks |= wanted & ~BLOCK_NONE;
	return true;
}

/* ---- Terminals and helipads ---- */

/** The block bit of terminal index 0-7 or helipad index 10-13. */
static uint32 TerminalBit(uint index)
{
	if (index < 6) return 1u << index;
	if (index < 8) return 1u << (index + 16);
	if (index < 12) return 1u << (index - 4);
	return 1u << (index + 12);
}

static uint8 TerminalState(uint index)
{
	if (index < 6) return (uint8)(TERMINAL_1 + index);
	if (index < 8) return (uint8)(TERMINAL_7 + index - 6);
	if (index < 12) return (uint8)(PAD_1 + index - 10);
	return (uint8)(PAD_3 + index - 12);
}

static bool ClaimFreeTerminal(Vehicle *v, const AircraftAirport &a, uint first, uint end)
{
	for (uint i = first; i < end && i < 14; i++) {
		if (i == 8 || i == 9) continue;
		uint32 bit = TerminalBit(i);
		if (a.has_airport && (a.st->airfield_blocks & bit)) continue;
		if (a.has_airport) a.st->airfield_blocks |= bit;
		v->u.air.state = TerminalState(i);
		return true;
	}
	return false;
}

/** The group walk: the free group entries among the current position's alternatives, each trying its own stands. */
static bool ClaimStandInFreeGroup(Vehicle *v, const AircraftAirport &a, const uint8 *groups, uint first_index)
{
	const uint group_count = groups[0];
	for (const AirportStateElement *e = a.apc->layout[v->u.air.pos].next; e != nullptr; e = e->next) {
		if (e->heading != HEADING_GROUP) return false;
		if (a.has_airport && (a.st->airfield_blocks & e->block_mask)) continue;
		uint g = e->next_pos_id + 1u;
		if (g > group_count) continue;
		uint start = first_index;
		for (uint i = 1; i < g; i++)
			start += groups[i];
		if (ClaimFreeTerminal(v, a, start, start + groups[g])) return true;
	}
	return false;
}

static bool FindTerminalForAircraft(Vehicle *v, const AircraftAirport &a)
{
	uint8 groups;
	uint total = AirportGetTerminalCount(a.apc->terminal_groups, &groups);
	if (groups > 1 && ClaimStandInFreeGroup(v, a, a.apc->terminal_groups, 0)) return true;
	return ClaimFreeTerminal(v, a, 0, total);
}

static bool FindHelipadForAircraft(Vehicle *v, const AircraftAirport &a)
{
	uint8 groups;
	uint total = AirportGetTerminalCount(a.apc->helipad_groups, &groups);
	if (groups == 0) return FindTerminalForAircraft(v, a);
	if (groups > 1 && ClaimStandInFreeGroup(v, a, a.apc->helipad_groups, 10)) return true;
	return ClaimFreeTerminal(v, a, 10, 10 + total);
}

/* ---- Crashes ---- */

void WreckAircraft(Vehicle *v)
{
	v->vehstatus |= VS_CRASHED;
	v->u.air.crash_ticks = 0;
	SpawnEffectVehicleNear(v, 4, 4, 8, EFFECT_EXPLOSION_LARGE);
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);

	uint victims = 2 + (v->cargo_type == 0 ? v->load : 0u);
	v->load = 0;
	if (v->next != nullptr) v->next->load = 0;

	AircraftAirport a = GetAircraftAirport(v);
	SetDParam(0, victims);
	SetDParam(1, v->u.air.target_station);
	AddNewsItem(a.has_airport ? STR_A036_PLANE_CRASH_DIE_AT : STR_A037_PLANE_CRASH_DIE_NEAR, 0x20A02, v->index, 0);
	PlaySoundAtVehicle(SND_AIRCRAFT_CRASH, v);
}

/** A wreck burns, sinks where there is no airport under it, and is cleared away after a while. */
static void HandleCrashedAircraft(Vehicle *v)
{
	uint16 &ticks = v->u.air.crash_ticks;
	ticks++;
	AircraftAirport a = GetAircraftAirport(v);

	if (ticks < 500 && !a.has_airport && ticks % 3 == 0) {
		uint ground = LandHeightAt(v->x_pos, v->y_pos);
		uint z = v->z_level > 0 ? v->z_level - 1u : 0u;
		if (z <= ground) {
			ticks = 500;
			z = ground + 1;
		}
		PlaceAircraft(v, v->x_pos, v->y_pos, z);
	}

	if (ticks < 650) {
		uint32 r = NextGameRandom();
		if ((r & 0xFFFF) <= 2048) {
			static constexpr int8 turn[4] = {-1, 0, 0, 1};
			v->facing = (uint8)((v->facing + turn[(r >> 16) & 3]) & 7);
			PlaceAircraft(v, v->x_pos, v->y_pos, v->z_level);
			r = NextGameRandom();
			SpawnEffectVehicleNear(v, 4 + (int)(r & 15), 4 + (int)((r >> 4) & 15), (int)((r >> 8) & 15), EFFECT_EXPLOSION_SMALL);
		}
	} else if (ticks >= 10000) {
		if (a.has_airport) a.st->airfield_blocks &= ~WRECK_BLOCKS;
		MarkVehicleBoxDirty(v);
		DeleteAircraftChain(v);
	}
}

/** A landing may end in a crash; fast aircraft on the small airports far more often. */
static bool AircraftCrashesOnLanding(const Vehicle *v, uint type)
{
	const AircraftVehicleInfo *avi = AircraftInfoOf(v);
	bool fast = avi != nullptr && (avi->subtype & AIR_FAST) != 0;
	uint limit = (type == 0 || type == 5) && fast && !_cheat_safe_jets ? 3276 : 43;
	return (NextGameRandom() & 0xFFFF) <= limit;
}

/* ---- Speed and the controller ---- */

/** Speeds the aircraft up by its acceleration; true when a step is due. */
static bool StepAircraftSpeed(Vehicle *v)
{
	uint sum = v->speed_fraction + 2u * v->accel;
	v->speed_fraction = (uint8)sum;
	uint cap = v->top_speed;
	if (v->vehstatus & VS_AIR_BREAKDOWN) cap = std::min<uint>(cap, 27);
	return AdvanceVehicleSpeed(v, std::min<uint>(v->speed + (sum >> 8), cap));
}

/** The pad height of a helicopter landing on the airport tile. */
static uint HelipadHeight(const AircraftAirport &a)
{
	uint z = TileHeight(a.tile) * 8 + 1;
	if (a.type == AIRPORT_OIL_RIG) z += 54;
	if (a.type == 2) z += 60;
	return z;
}

/** One step towards the current position; true once the aircraft has arrived there. */
static bool AircraftController(Vehicle *v, const AircraftAirport &a)
{
	const AirportMovingData *amd = GetAirportMovingData(a.type, v->u.air.pos);
	const int32 tx = (int32)TileX(a.tile) * 16 + amd->off_x;
	const int32 ty = (int32)TileY(a.tile) * 16 + amd->off_y;
	Vehicle *rotor = GetAircraftRotor(v);

	if (amd->move_flags & APM_HELI_UP) {
		/* The rotor winds down to take-off speed before the helicopter lifts. */
		if (rotor != nullptr && rotor->speed > 32) {
			v->speed = 0;
			if (--rotor->speed == 32) PlaySoundAtVehicle(SND_ROTOR_SLOWS, v);
			return false;
		}
		if (rotor != nullptr) rotor->speed = 32;
		if (!StepAircraftSpeed(v)) return false;
		v->tile = 0;
		if (v->z_level < HELI_CLIMB_HEIGHT) {
			PlaceAircraft(v, v->x_pos, v->y_pos, v->z_level + 1u);
			return false;
		}
		v->speed = 0;
		return true;
	}

	if (amd->move_flags & APM_HELI_DOWN) {
		if (!StepAircraftSpeed(v)) return false;
		if (!a.has_airport) {
			v->u.air.state = AIRBORNE;
			HeadForTargetAirport(v);
			return false;
		}
		v->tile = a.tile;
		uint pad = HelipadHeight(a);
		if (v->z_level == pad) {
			if (rotor == nullptr) return true;
			rotor->speed = (uint16)(rotor->speed + 4);
			return rotor->speed >= 80;
		}
		PlaceAircraft(v, v->x_pos, v->y_pos, v->z_level > pad ? v->z_level - 1u : v->z_level + 1u);
		return false;
	}

	const int32 dist = std::abs(tx - v->x_pos) + std::abs(ty - v->y_pos);
	if (!(amd->move_flags & APM_EXACT) && dist <= ((amd->move_flags & APM_WIDE_TURN) ? 8 : 4)) return true;

	if (dist == 0) {
		/* On the point: turn on the spot to the position's facing. */
		v->speed = std::min(v->speed, GROUND_SPEED);
		if (v->facing == amd->facing) {
			v->speed = 0;
			return true;
		}
		if (!StepAircraftSpeed(v)) return false;
		v->facing = (uint8)((v->facing + (((amd->facing - v->facing) & 7) < 5 ? 1 : 7)) & 7);
		v->speed >>= 1;
		PlaceAircraft(v, v->x_pos, v->y_pos, v->z_level);
		return false;
	}

	if (!(amd->move_flags & APM_FREE_SPEED)) v->speed = std::min(v->speed, GROUND_SPEED);
	if (!StepAircraftSpeed(v)) return false;
	if (v->load_wait != 0) v->load_wait--;

	uint8 facing = TurnTowardsPoint(v, tx, ty);
	if (facing != v->facing) {
		v->facing = facing;
		if (amd->move_flags & APM_WIDE_TURN) {
			if (v->load_wait == 0) v->load_wait = 8;
		} else {
			v->speed >>= 1;
		}
	}

	VehiclePosStep gp;
	GetNextVehiclePos(v, &gp);
	TileIndex tile = (amd->move_flags & (APM_CLIMB | APM_WIDE_TURN | APM_DESCEND)) ? 0 : AircraftTileAt(gp.x, gp.y);

	uint z = v->z_level;
	if (amd->move_flags & APM_CLIMB) z = std::min(z + 2, AircraftCruiseHeight(v));
	if (amd->move_flags & APM_DESCEND) {
		if (!a.has_airport) {
			/* Nothing to land on: back up and round again. */
			v->u.air.state = AIRBORNE;
			HeadForTargetAirport(v);
			v->tile = 0;
			PlaceAircraft(v, gp.x, gp.y, AircraftCruiseHeight(v));
			return false;
		}
		uint ground = TileHeight(a.tile) * 8 + 1;
		if (z < ground) {
			z++;
		} else {
			uint t = (uint)std::max<int32>(1, dist - 4);
			z -= (z - ground + t - 1) / t;
			z = std::max(z, ground);
		}
	}
	if (amd->move_flags & APM_GROUND) {
		uint ground = LandHeightAt(gp.x, gp.y) + 1;
		if (z < ground) z++;
		if (z > ground) z--;
		if (dist < 64 && v->speed > GROUND_SPEED) v->speed -= 4;
	}

	v->tile = tile;
	PlaceAircraft(v, gp.x, gp.y, z);
	return false;
}

/* ---- State handlers ---- */

static void AirportMove(Vehicle *v, const AircraftAirport &a);

/** For the interactive company: send an aircraft that is due for replacement to a hangar. */
static void CheckAircraftReplacement(Vehicle *v, uint32 p2, bool check_availability)
{
	if (v->owner != _interactive_player || !IsValidPlayer(v->owner)) return;
	PlayerRecord *p = GetPlayer(v->owner);
	bool replace = GetReplacementEngine(p->renew_list, v->engine) != INVALID_ENGINE;
	if (!replace && p->renew_enabled && v->age - v->lifespan_days > p->renew_months * 30) {
		replace = !check_availability || (v->engine < NUM_ENGINES && (GetEngine(v->engine)->company_avail & (1u << v->owner)) != 0);
	}
	if (!replace) return;
	Owner saved = _acting_player;
	_acting_player = v->owner;
	DoCommandP(v->tile, v->index, p2, nullptr, CMD_HEAD_AIRCRAFT_TO_HANGAR | CMDW_ALWAYS_RUN_B);
	_acting_player = saved;
}

static uint8 TakeOffState(const Vehicle *v)
{
	return IsPlane(v) ? TAKEOFF_ROLL : HELITAKEOFF;
}

static void AircraftEventHandler_HANGAR(Vehicle *v, const AircraftAirport &a)
{
	if (v->u.air.pos != v->u.air.last_pos) {
		VehicleEnterDepot(v);
		v->u.air.state = a.apc->layout[v->u.air.pos].heading;
		return;
	}
	Order &cur = v->current_order;
	if (cur.type == OT_TO_DEPOT && (v->vehstatus & VS_STOPPED)) {
		cur.type = OT_EMPTY;
		cur.flags = 0;
		return;
	}
	if (cur.type != OT_TO_STATION && cur.type != OT_TO_DEPOT) return;
	if (AirportBlockTaken(v, &a.apc->layout[v->u.air.last_pos], a)) return;
	if (cur.destination == v->u.air.target_station) {
		if (IsPlane(v) ? !FindTerminalForAircraft(v, a) : !FindHelipadForAircraft(v, a)) return;
	} else {
		v->u.air.state = TakeOffState(v);
	}
	RollAircraftOutOfHangar(v);
	AirportMove(v, a);
}

static void AircraftEventHandler_TERMINAL(Vehicle *v, const AircraftAirport &a)
{
	Order &cur = v->current_order;
	if (v->u.air.pos != v->u.air.last_pos) {
		if (cur.type != OT_TO_DEPOT) {
			v->last_station = v->u.air.target_station;
			AnnounceFirstArrival(v, a.st, STATION_SEEN_AIRCRAFT, STR_A035_FIRST_AIRCRAFT_ARRIVES_AT);
			uint8 flags = 0;
			if (cur.type == OT_TO_STATION && cur.destination == v->u.air.target_station) {
				flags = (uint8)((cur.flags & (OFLAG_TRANSFER | OFLAG_UNLOAD | OFLAG_FULL_LOAD)) | OFLAG_NON_STOP);
			}
			cur.type = OT_LOADING;
			cur.flags = flags;
			_expense_category = EXPENSES_AIRCRAFT_INC;
			LoadUnloadVehicle(v, true);
			MarkVehicleBoxDirty(v);
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
			MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
		}
		v->u.air.state = a.apc->layout[v->u.air.pos].heading;
		if (_patch_settings.serviceathelipad && !IsPlane(v) && a.apc->helipad_groups != nullptr) {
			v->last_service_date = _today;
			v->breakdowns_since_service = 0;
			if (v->engine < NUM_ENGINES) v->reliability = GetEngine(v->engine)->reliability_level;
			MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
		}
		return;
	}

	if (cur.type == OT_EMPTY) return;
	if (AirportBlockTaken(v, &a.apc->layout[v->u.air.pos], a)) return;
	switch (cur.type) {
	case OT_TO_STATION:
		v->u.air.state = TakeOffState(v);
		break;
	case OT_TO_DEPOT:
		v->u.air.state = cur.destination == v->u.air.target_station ? (uint8)HANGAR : TakeOffState(v);
		break;
	default:
		cur.type = OT_EMPTY;
		cur.flags = 0;
		v->u.air.state = HANGAR;
		break;
	}
	AirportMove(v, a);
}

static void AircraftEventHandler_TAKEOFF_ROLL(Vehicle *v, const AircraftAirport &)
{
	if (!RunVehicleSoundCallback(v, 1)) {
		if (const AircraftVehicleInfo *avi = AircraftInfoOf(v); avi != nullptr) PlaySoundAtVehicle(avi->sfx, v);
	}
	v->u.air.state = TAKEOFF_RUN;
}

static void AircraftEventHandler_TAKEOFF_RUN(Vehicle *v, const AircraftAirport &)
{
	v->extent_x = v->extent_y = 24;
	v->u.air.state = ENDTAKEOFF;
}

static void AircraftEventHandler_ENDTAKEOFF(Vehicle *v, const AircraftAirport &)
{
	v->u.air.state = AIRBORNE;
	HeadForTargetAirport(v);
}

static void AircraftEventHandler_HELITAKEOFF(Vehicle *v, const AircraftAirport &)
{
	v->extent_x = v->extent_y = 24;
	v->u.air.state = AIRBORNE;
	HeadForTargetAirport(v);
	CheckAircraftReplacement(v, 9, true);
}

static void AircraftEventHandler_AIRBORNE(Vehicle *v, const AircraftAirport &a)
{
	const AirportStateElement *head = &a.apc->layout[v->u.air.pos];
	if (a.apc->aircraft_kinds != v->subtype && a.has_airport && (a.st->owner == OWNER_NONE || a.st->owner == v->owner)) {
		const uint8 landing = IsPlane(v) ? APPROACH : HELI_DESCENT;
		for (const AirportStateElement *e = head->next; e != nullptr; e = e->next) {
			if (e->heading != landing) continue;
			uint16 speed = v->speed;
			uint8 fraction = v->speed_fraction;
			if (AirportBlockTaken(v, e, a)) {
				/* Circling on: the aircraft keeps its speed in the air. */
				v->speed = speed;
				v->speed_fraction = fraction;
				continue;
			}
			v->u.air.state = landing;
			v->u.air.pos = e->next_pos_id;
			uint32 block = a.apc->layout[e->next_pos_id].block_mask;
			if (block != BLOCK_NONE) a.st->airfield_blocks |= block;
			return;
		}
	}
	v->u.air.state = AIRBORNE;
	v->u.air.pos = head->next_pos_id;
}

static void AircraftEventHandler_APPROACH(Vehicle *v, const AircraftAirport &a)
{
	v->extent_x = v->extent_y = 2;
	if (!RunVehicleSoundCallback(v, 5)) PlaySoundAtVehicle(SND_TOUCHDOWN, v);
	if (AircraftCrashesOnLanding(v, a.type)) {
		/* The crash takes everything waiting at the airport and the customers' trust with it. */
		if (a.st != nullptr) {
			for (GoodsEntry &ge : a.st->goods) {
				ge.cargo_word &= 0xF000;
				ge.rating = 1;
			}
		}
		WreckAircraft(v);
	}
	v->u.air.state = TOUCHDOWN;
	if (v->current_order.type != OT_TO_DEPOT && (v->vehstatus & VS_CRASHED) == 0) CheckAircraftReplacement(v, 1, false);
}

static void AircraftEventHandler_TOUCHDOWN(Vehicle *v, const AircraftAirport &a)
{
	if (AirportBlockTaken(v, &a.apc->layout[v->u.air.pos], a)) return;
	if (v->current_order.type == OT_TO_STATION && FindTerminalForAircraft(v, a)) return;
	v->u.air.state = HANGAR;
}

static void AircraftEventHandler_HELI_DESCENT(Vehicle *v, const AircraftAirport &)
{
	v->extent_x = v->extent_y = 2;
	v->u.air.state = HELI_LANDED;
}

static void AircraftEventHandler_HELI_LANDED(Vehicle *v, const AircraftAirport &a)
{
	if (AirportBlockTaken(v, &a.apc->layout[v->u.air.pos], a)) return;
	if (v->current_order.type == OT_TO_STATION && FindHelipadForAircraft(v, a)) return;
	v->u.air.state = a.apc->hangar_count > 0 ? (uint8)HANGAR : (uint8)HELITAKEOFF;
}

using AircraftStateHandler = void(Vehicle *v, const AircraftAirport &a);

/** By state; HEADING_ANY is never a state of its own. */
static AircraftStateHandler *const _aircraft_state_handlers[MAX_HEADINGS + 1] = {
    nullptr,
    AircraftEventHandler_HANGAR,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TAKEOFF_ROLL,
    AircraftEventHandler_TAKEOFF_RUN,
    AircraftEventHandler_ENDTAKEOFF,
    AircraftEventHandler_HELITAKEOFF,
    AircraftEventHandler_AIRBORNE,
    AircraftEventHandler_APPROACH,
    AircraftEventHandler_TOUCHDOWN,
    AircraftEventHandler_HELI_DESCENT,
    AircraftEventHandler_HELI_LANDED,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
    AircraftEventHandler_TERMINAL,
};

static void AirportMove(Vehicle *v, const AircraftAirport &a)
{
	const AirportStateElement *head = &a.apc->layout[v->u.air.pos];
	if (v->u.air.state == head->heading) {
		/* The handler may move the aircraft on; what it leaves behind is the position it ran at, whose blocks the
		 * arrival at the next one releases. */
		const uint8 here = v->u.air.pos;
		AircraftStateHandler *handler = v->u.air.state <= MAX_HEADINGS ? _aircraft_state_handlers[v->u.air.state] : nullptr;
		if (handler != nullptr) handler(v, a);
		if (v->u.air.state != AIRBORNE) v->u.air.last_pos = here;
		return;
	}

	v->u.air.last_pos = v->u.air.pos;
	const AirportStateElement *e = head;
	while (e != nullptr && e->heading != v->u.air.state && e->heading != HEADING_ANY)
		e = e->next;
	/* Only a damaged game has no row for its state here: it moves on the way the position leads first. */
	if (e == nullptr) e = head;
	if (!AirportReserveBlocks(v, e, a)) return;
	v->u.air.pos = e->next_pos_id;
}

/* ---- The tick ---- */

/** A helicopter's rotor spins up while it waits on the ground and settles to its flying speed otherwise. */
static void TurnHelicopterRotor(Vehicle *v)
{
	Vehicle *rotor = GetAircraftRotor(v);
	if (rotor == nullptr || (rotor->vehstatus & VS_INVISIBLE)) return;

	if (v->current_order.type == OT_LOADING || (v->vehstatus & VS_STOPPED)) {
		if (rotor->speed != 0) {
			rotor->speed++;
			if (rotor->speed >= 128 && rotor->u.air.state == 3) rotor->speed = 0;
		}
	} else {
		if (rotor->speed == 0) rotor->speed = 111;
		if (rotor->speed >= 80) rotor->speed--;
	}

	rotor->tick_count++;
	uint spin = rotor->speed / 16;
	uint8 state = rotor->u.air.state;
	if (spin == 0) {
		state = 0;
	} else if (rotor->tick_count >= spin) {
		rotor->tick_count = 0;
		state = state >= 3 ? 1 : state + 1;
	} else {
		return;
	}
	const uint8 old_state = rotor->u.air.state;
	rotor->u.air.state = state;
	const uint16 image = HelicopterRotorImage(v);
	if (state == old_state && rotor->image == image) return;
	rotor->image = image;
	MarkVehicleBoxDirty(rotor);
}

/** Breakdowns: the first pass of a breakdown lights the flag; while it is lit the aircraft trails smoke. */
static void HandleAircraftBreakdown(Vehicle *v)
{
	if (v->breakdown_state == 1 || v->breakdown_state == 2) {
		if (v->breakdown_state == 2) {
			v->breakdown_state = 1;
			v->vehstatus |= VS_AIR_BREAKDOWN;
			if (v->breakdowns_since_service < 255) v->breakdowns_since_service++;
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
			MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
		}
	} else if (v->breakdown_state > 2) {
		v->breakdown_state--;
	}

	if ((v->vehstatus & VS_AIR_BREAKDOWN) == 0) return;
	if (v->speed < 10) {
		v->vehstatus &= ~VS_AIR_BREAKDOWN;
		v->breakdown_state = 0;
		return;
	}
	if ((v->tick_count & 31) == 0) {
		SpawnEffectVehicleNear(v, _smoke_offset[v->facing & 7][0], _smoke_offset[v->facing & 7][1], 2, EFFECT_SMOKE);
	}
}

/** The current order from the list; false when the aircraft crashed for want of any order it could follow. */
static bool TakeAircraftOrder(Vehicle *v)
{
	Order &cur = v->current_order;
	if (cur.type == OT_TO_DEPOT) {
		if ((cur.flags & OFLAG_LISTED_DEPOT) == 0) return true;
		if ((cur.flags & OFLAG_SERVICE_IF_NEEDED) && !VehicleWantsService(v)) v->order_position++;
	}
	if (cur.type == OT_LOADING) return true;
	const Order *o = GetOrderAtListPosition(v);
	if (o == nullptr) {
		cur.type = OT_EMPTY;
		cur.flags = 0;
		return true;
	}
	if (o->type == OT_VOID && !VehicleHasNonVoidOrder(v)) {
		/* Every destination is gone: nowhere to land. */
		WreckAircraft(v);
		return false;
	}
	if (o->type == cur.type && o->flags == cur.flags && o->destination == cur.destination) return true;
	cur = *o;
	cur.next = nullptr;
	if (cur.type == OT_TO_STATION && v->u.air.state == AIRBORNE) HeadForTargetAirport(v);
	RefreshOrderWindows(v);
	MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
	return true;
}

static void HandleAircraftLoading(Vehicle *v, bool first_pass)
{
	Order &cur = v->current_order;
	if (cur.type == OT_VOID) {
		v->order_position++;
		return;
	}
	if (cur.type != OT_LOADING || !first_pass) return;
	if (--v->load_wait != 0) return;
	if (ShouldKeepLoading(v) && ((cur.flags & OFLAG_FULL_LOAD) || (_patch_settings.gradual_loading && !(v->loading_flags & 1)))) {
		_expense_category = EXPENSES_AIRCRAFT_INC;
		if (LoadUnloadVehicle(v, false)) {
			MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
			MarkVehicleBoxDirty(v);
		}
		return;
	}
	uint8 flags = cur.flags;
	cur.type = OT_EMPTY;
	cur.flags = 0;
	MarkVehicleBoxDirty(v);
	if (flags & OFLAG_NON_STOP) v->order_position++;
}

/** Moves the aircraft by one controller step, and on arrival on through the machine. */
static void MoveAircraft(Vehicle *v)
{
	AircraftAirport a = GetAircraftAirport(v);
	if (a.apc == nullptr) {
		/* The station is gone: whatever the aircraft did, it is in the air now and looks for its next airport. */
		if ((v->vehstatus & VS_INVISIBLE) == 0 && v->u.air.state != AIRBORNE) {
			v->u.air.state = AIRBORNE;
			HeadForTargetAirport(v);
		}
		return;
	}
	if (v->u.air.pos >= a.apc->nofelements || v->u.air.last_pos >= a.apc->nofelements) {
		/* A station slot used again for another type of airport: join the new one from the air. */
		v->u.air.pos = v->u.air.last_pos = a.apc->entry_point;
		v->u.air.state = AIRBORNE;
	}
	if (!AircraftController(v, a)) return;

	const AirportStateElement *prev = &a.apc->layout[v->u.air.last_pos];
	if (a.has_airport && prev->block_mask != a.apc->layout[v->u.air.pos].block_mask) {
		a.st->airfield_blocks &= ~prev->block_mask;
	}
	AirportMove(v, a);
}

/** One of the six passes of a tick. */
static void AircraftEventPass(Vehicle *v, bool first_pass)
{
	v->tick_count++;
	if (v->vehstatus & VS_CRASHED) {
		HandleCrashedAircraft(v);
		return;
	}
	if (v->vehstatus & VS_STOPPED) return;
	HandleAircraftBreakdown(v);
	if (!TakeAircraftOrder(v)) return;
	HandleAircraftLoading(v, first_pass);
	if (v->current_order.type >= OT_LOADING) return;
	MoveAircraft(v);
}

void AircraftTick(Vehicle *v)
{
	if (!IsAircraftProper(v)) return;
	if (v->subtype == AIRCRAFT_HELI) TurnHelicopterRotor(v);
	if (_cargo_age_countdown == 0) {
		for (Vehicle *u = v; u != nullptr; u = u->next) {
			if (u->cargo_age < 255) u->cargo_age++;
		}
	}
	for (int i = 0; i < 6; i++) {
		AircraftEventPass(v, i == 0);
		if (v->type != VEH_Aircraft) break;
	}
}

/* ---- New airports and savegames ---- */

void UpdateAirplanesOnNewStation(const Station *st)
{
	const AirportFTAClass *apc = GetStationAirport(st);
	if (apc == nullptr) return;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (!IsAircraftProper(v) || v->u.air.target_station != st->index) continue;
		uint8 &state = v->u.air.state;
		if (state == ENDTAKEOFF || state == HELITAKEOFF) {
			/* Still climbing away: it goes on from the new airport's own end of take-off. */
			const uint8 wanted = IsPlane(v) ? ENDTAKEOFF : HELITAKEOFF;
			uint p = 0;
			while (p < apc->nofelements && apc->layout[p].heading != wanted)
				p++;
			if (p < apc->nofelements) {
				v->u.air.pos = (uint8)p;
				continue;
			}
		}
		/* In the air (or anywhere the old airport left it): it joins the circle at the entry point. */
		v->u.air.pos = v->u.air.last_pos = apc->entry_point;
		state = AIRBORNE;
		StepAircraftOn(v, AircraftCruiseHeight(v));
	}
}

void RenumberOilrigAirportType()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (IsValidStation(st) && st->airfield_type == 5) st->airfield_type = AIRPORT_OIL_RIG;
	}
}

void ResetAirportsAndAircraftAfterLoad()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		st->airfield_blocks = 0;
		if (st->airfield_type == 3) st->airfield_type = AIRPORT_OIL_RIG;
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (!IsAircraftProper(v)) continue;
		if ((v->vehstatus & VS_STOPPED) && v->u.air.state == 0) {
			v->u.air.state = HANGAR;
			continue;
		}
		RollAircraftOutOfHangar(v);
		v->vehstatus &= ~VS_STOPPED;
		v->u.air.state = AIRBORNE;
		HeadForTargetAirport(v);
		if (Vehicle *rotor = GetAircraftRotor(v); rotor != nullptr) rotor->speed = 32;
		StepAircraftOn(v, AircraftCruiseHeight(v));
	}
}

const char *CheckLoadedAircraft()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (!IsAircraftProper(v)) continue;
		if (v->u.air.state == HEADING_ANY || v->u.air.state > MAX_HEADINGS) return "an aircraft is in an unknown airport state";
		AircraftAirport a = GetAircraftAirport(v);
		if (a.apc == nullptr) continue;
		if (v->u.air.pos >= a.apc->nofelements || v->u.air.last_pos >= a.apc->nofelements) {
			return "an aircraft stands beyond the positions of its airport";
		}
	}
	return nullptr;
}
