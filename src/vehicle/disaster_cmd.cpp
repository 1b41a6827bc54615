/** @file disaster_cmd.cpp Disasters: a daily countdown picks a calamity; its vehicles fly, sail or hover by themselves. */
#include "vehicle/disaster.h"

#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/viewport.h"
#include "world/rail_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/track.h"

#include <algorithm>
#include <cstdlib>

// Counts down the days to a disaster, starts one kind chosen from those in season, and then runs
// its vehicles tick by tick. A start procedure claims a vehicle slot, sets up a body and usually
// links a shadow behind it. From then on TickCalamityVehicle picks the tick procedure by subtype.
// Body state persists between ticks in the order destination, `age`, `target_tile` and the
// calamity union, and the meaning of these fields changes with subtype and state. Movement goes
// through PlaceCalamityVehicle, which carries the linked parts along, and a calamity ends in
// RemoveCalamity, after which its pointer must not be used.
uint16 _days_to_next_disaster;

static constexpr uint8 CALAMITY_BODY_Z = 135;
static constexpr SoundID SND_CALAMITY_EXPLOSION = 16;
static constexpr uint32 NEWS_ACCIDENT_ABOUT_VEHICLE = 0x20A02;
static constexpr uint32 NEWS_ACCIDENT_AT_TILE = 0x20602;
static constexpr uint32 RUNWAY_BLOCK = 0x100;
static constexpr uint8 INDUSTRY_TYPE_RAIDED = 4;
static constexpr uint8 INDUSTRY_TYPE_HELICOPTER_RAIDED = 6;
static constexpr uint8 INDUSTRY_TYPE_COLLAPSING = 0;

/** Years in which each kind may strike: from <= year < to. */
static constexpr int32 _disaster_year_windows[CALAMITY_KIND_COUNT][2] = {
    {1930, 1955}, {1940, 1970}, {1960, 1990}, {1970, 2000}, {2000, 2100}, {1940, 1965}, {1975, 2010}, {1950, 1985},
};

/** The picture of each subtype by facing. */
static constexpr uint16 _calamity_images[15][8] = {
    {3905, 3905, 3905, 3905, 3905, 3905, 3905, 3905}, {3905, 3905, 3905, 3905, 3905, 3905, 3905, 3905},
    {3908, 3908, 3908, 3908, 3908, 3908, 3908, 3908}, {3908, 3908, 3908, 3908, 3908, 3908, 3908, 3908},
    {3918, 3918, 3918, 3918, 3918, 3918, 3918, 3918}, {3918, 3918, 3918, 3918, 3918, 3918, 3918, 3918},
    {3922, 3922, 3922, 3922, 3922, 3922, 3922, 3922}, {3922, 3922, 3922, 3922, 3922, 3922, 3922, 3922},
    {3902, 3902, 3902, 3902, 3902, 3902, 3902, 3902}, {3920, 3920, 3920, 3920, 3920, 3920, 3920, 3920},
    {3920, 3920, 3920, 3920, 3920, 3920, 3920, 3920}, {3921, 3921, 3921, 3921, 3921, 3921, 3921, 3921},
    {3921, 3921, 3921, 3921, 3921, 3921, 3921, 3921}, {3910, 3910, 3911, 3911, 3912, 3912, 3913, 3913},
    {3914, 3914, 3915, 3915, 3916, 3916, 3917, 3917},
};

/* The state of a body lives in its current order's destination, its progress in `age`. */
static uint16 &CalamityState(Vehicle *v)
{
	// The result is a reference into the vehicle, so assigning to it changes the state at once. It
	// must not be used after the vehicle has been removed.
	return v->current_order.destination;
}

static int32 MapEdgeX()
{
	return (int32)MapSizeX() * 16;
}
static int32 MapEdgeY()
{
	return (int32)MapSizeY() * 16;
}

/** The tile of a world point, computed with unsigned shifts; meaningless off the map, where nothing reads it. */
static TileIndex CalamityTile(int32 x, int32 y)
{
	return TileXY((uint32)x >> 4, (uint32)y >> 4);
}

/** The ground height at a point clamped into the map. */
static uint GroundZ(int32 x, int32 y)
{
	// Bodies fly well past the map's edges, so a point outside is given the height at the nearest
	// edge. The upper bound is the first unit of the last column or row, at 16 units a tile.
	return GetPointZ((uint)std::clamp(x, 0, (int32)MapMaxX() * 16), (uint)std::clamp(y, 0, (int32)MapMaxY() * 16));
}

static bool IsHumanCompany(Owner o)
{
	// The range test comes first so that an owner value that is no company is not looked up as a
	// player.
	return o < MAX_PLAYERS && IsHumanPlayer(o);
}

/* ------------------------------------------------------------------------------------------------
 * Set-up, placement, images, removal
 * ---------------------------------------------------------------------------------------------- */

void RefreshCalamityImage(Vehicle *v)
{
	// An override of 0 means none, and the table then decides. The subtype must be below 15, the
	// number of rows; the mask keeps the facing within the 8 columns.
	v->image = v->u.calamity.image_override != 0 ? v->u.calamity.image_override : _calamity_images[v->subtype][v->facing & 7];
}

// Second half of a redraw: the caller runs RememberVehicleBox before it changes position or
// picture, so that the old area is known when the new one is marked.
static void RedrawCalamity(Vehicle *v)
{
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
}

// Fills a claimed slot for a body, shadow or rotor. `age`, `target_tile` and `next` are left
// alone, so a start procedure or a state change must set those its tick procedure relies on.
void SetUpCalamityVehicle(Vehicle *v, int32 x, int32 y, uint8 z, uint8 facing, uint8 subtype)
{
	v->type = VEH_Calamity;
	v->x_pos = x;
	v->y_pos = y;
	v->z_level = z;
	v->facing = facing;
	v->subtype = subtype;
	v->tile = CalamityTile(x, y);
	v->extent_x = v->extent_y = 2;
	v->extent_z = 5;
	v->offset_x = v->offset_y = -1;
	v->owner = OWNER_NONE;
	v->vehstatus = VS_NOT_CLICKABLE;
	v->current_order.type = 0;
	v->current_order.flags = 0;
	v->current_order.destination = 0;
	v->u.calamity.image_override = 0;
	RefreshCalamityImage(v);
	RefreshVehicleScreenBox(v);
	// The box is remembered after it has been computed, because a new vehicle has no earlier place
	// on the screen to clear.
	RememberVehicleBox(v);
	MarkVehicleBoxDirty(v);
}

// Moves a whole calamity: the body to the given point, then the shadow linked behind it, then the
// rotor behind that. The chain order body, shadow, rotor is fixed, and a chain that ends early is
// fine.
void PlaceCalamityVehicle(Vehicle *v, int32 x, int32 y, uint8 z)
{
	RememberVehicleBox(v);
	v->z_level = z;
	v->tile = CalamityTile(x, y);
	v->x_pos = x;
	v->y_pos = y;
	RefreshCalamityImage(v);
	RedrawCalamity(v);

	Vehicle *s = v->next;
	if (s == nullptr) return;
	const int32 max_y = (int32)MapMaxY() * 16;
	const int32 sx = std::clamp(x, 0, (int32)MapMaxX() * 16);
	const int32 sy = std::clamp(y - 1, 0, max_y);
	const int32 g = (int32)GetPointZ((uint)sx, (uint)sy);
	RememberVehicleBox(s);
	s->x_pos = x;
	// The shadow shifts towards lower y by an eighth of the height above ground, plus one. With z
	// 135 over ground at 15, 120 >> 3 is 15, so it lies 16 units from the body. Below ground level
	// the height counts as 0.
	s->y_pos = y - (std::max<int32>(z - g, 0) >> 3) - 1;
	// The ground is read again at the shadow's own y, since the shifted point may lie on a
	// different slope than the one under the body.
	s->z_level = (uint8)GetPointZ((uint)sx, (uint)std::clamp(s->y_pos, 0, max_y));
	s->facing = v->facing;
	RefreshCalamityImage(s);
	RedrawCalamity(s);

	Vehicle *r = s->next;
	if (r == nullptr) return;
	RememberVehicleBox(r);
	r->x_pos = x;
	r->y_pos = y;
	r->z_level = (uint8)(z + 5);
	// The rotor's picture is not refreshed from the table here: that would throw away the frame
	// TickRaidRotor has reached.
	RedrawCalamity(r);
}

// Marks the area of each linked part for redraw while the boxes can still be read, then disposes
// of the chain. Shadow and rotor go with the body, so callers pass the body and return or drop the
// pointer afterwards.
void RemoveCalamity(Vehicle *v)
{
	for (Vehicle *u = v; u != nullptr; u = u->next) {
		if (u->box_left != INVALID_COORD) MarkAllViewportsDirty(u->box_left, u->box_top, u->box_right + 1, u->box_bottom + 1);
	}
	DisposeVehicleChain(v);
}

/** One unit further in the facing, at height z. */
static void StepCalamity(Vehicle *v, uint8 z)
{
	VehiclePosStep step;
	GetNextVehiclePos(v, &step);
	PlaceCalamityVehicle(v, step.x, step.y, z);
}

// Distance along the two axes added together, not the straight line; the thresholds of the tick
// procedures are in these units, 16 to a tile.
static int32 ArrivalDistance(const Vehicle *v, int32 px, int32 py)
{
	return std::abs(px - v->x_pos) + std::abs(py - v->y_pos);
}

/** The body's shadow on the ground, linked behind it; null when no slot is left. */
static Vehicle *AddCalamityShadow(Vehicle *body, uint8 facing, uint8 subtype)
{
	Vehicle *s = ClaimEffectVehicleSlot();
	// Running out of slots is no failure of the disaster: the body flies on without a shadow, as
	// PlaceCalamityVehicle stops at a null link.
	if (s == nullptr) return nullptr;
	SetUpCalamityVehicle(s, body->x_pos, body->y_pos, 0, facing, subtype);
	// This must follow the set-up, which assigns the whole status and would wipe the shadow bit.
	s->vehstatus |= VS_SHADOW_IMAGE;
	body->next = s;
	return s;
}

static uint32 RandomMapColumn(uint32 r)
{
	// The mask works because map sizes are powers of two. On a map 256 wide, r = 0x1234 gives
	// column 0x34 = 52 and x = 52 * 16 + 8 = 840, the middle of that column.
	return (r & (MapSizeX() - 1)) * 16 + 8;
}

/* ------------------------------------------------------------------------------------------------
 * Wrecking
 * ---------------------------------------------------------------------------------------------- */

/** A valid airport tile (hangars and runways included) of a human company. */
static bool IsHumanAirportTile(TileIndex t)
{
	// Validity is tested before the map arrays are read, since the crasher passes tiles computed
	// from points beyond the map.
	if (!IsValidTile(t) || !IsTileType(t, MP_STATION)) return false;
	const uint8 m5 = _m[t].m5;
	if (!((m5 >= 0x08 && m5 <= 0x42) || (m5 >= 0x53 && m5 <= 0xA7))) return false;
	return IsHumanCompany(GetTileOwner(t));
}

// Runs the demolish command in another owner's name and restores the acting player afterwards, as
// later code would otherwise act as that owner. The result is dropped: a refused demolition leaves
// the tile standing.
static void DemolishAs(TileIndex tile, Owner who)
{
	const Owner saved = _acting_player;
	_acting_player = who;
	ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	_acting_player = saved;
}

void WreckTileByCalamity(TileIndex tile)
{
	// A tile with a vehicle on it is spared entirely, whatever its type.
	if (!CheckTileFreeOfVehicles(tile)) return;
	switch (GetTileType(tile)) {
	case MP_RAILWAY:
		if (IsHumanCompany(GetTileOwner(tile)) && !IsRailWaypointTile(tile)) DemolishAs(tile, OWNER_SEA);
		break;
	case MP_HOUSE:
		DemolishAs(tile, OWNER_NONE);
		break;
	case MP_CLEAR:
	case MP_TREES:
		ClearTileToGrass(tile);
		break;
	default:
		// Other types, stations and industries among them, stay untouched, as do rail waypoints
		// and the rail of companies not run by a human.
		break;
	}
}

void KnockDownIndustryTiles(const Industry *industry)
{
	for (TileIndex t = 0; t < MapSize(); t++) {
		// Industry tiles carry their industry's index in m2, so the whole map is scanned for them.
		// The tiles stay industry tiles and the industry itself goes on existing.
		if (!IsTileType(t, MP_INDUSTRY) || _m[t].m2 != industry->index) continue;
		/* Back to construction stage 0; the industry's tile loop builds it up again. */
		_m[t].m1 = 0;
		MarkTileIndexDirty(t);
	}
}

// Raids keep an industry's index over many ticks, in which it may close, so they look it up
// through here each time instead of holding a pointer.
static Industry *GetValidIndustry(uint index)
{
	Industry *i = GetIndustry(index);
	return i != nullptr && IsValidIndustry(i) ? i : nullptr;
}

/** The town an industry's news names; false when it has none. */
static bool SetIndustryTownParam(const Industry *i)
{
	if (i->town == nullptr) return false;
	SetDParam(0, i->town->index);
	return true;
}

/* ------------------------------------------------------------------------------------------------
 * The crasher: comes down on the first human airport it flies over and blocks its runway
 * ---------------------------------------------------------------------------------------------- */

enum CrasherState : uint16 { CRASHER_CRUISING = 0, CRASHER_GOING_DOWN = 1, CRASHER_WRECKED = 2, CRASHER_WAITING = 3 };

// Sets or clears the block on the station at this tile. If the airport has gone in the meantime
// the call does nothing, so the wreck may call it without checking first.
static void SetRunwayBlock(TileIndex tile, bool blocked)
{
	if (!IsHumanAirportTile(tile)) return;
	Station *st = GetStation(GetStationIndex(tile));
	if (st == nullptr) return;
	if (blocked) {
		st->airfield_blocks |= RUNWAY_BLOCK;
	} else {
		st->airfield_blocks &= ~RUNWAY_BLOCK;
	}
}

static void TickCrasher(Vehicle *v)
{
	v->tick_count++;
	uint16 &state = CalamityState(v);
	if (state == CRASHER_CRUISING || state == CRASHER_GOING_DOWN) {
		// In flight the crasher moves on even ticks, one unit at a time, which is half the speed
		// of the raiders.
		if (v->tick_count & 1) return;
		StepCalamity(v, v->z_level);
		if (state == CRASHER_GOING_DOWN) {
			// Counts steps, not ticks: the crasher glides 38 units, a little over two tiles, past
			// the point where it met the airport, keeping its height. The counter is then reset
			// for the wrecked state.
			if (++v->age == 38) {
				state = CRASHER_WRECKED;
				v->age = 0;
			}
			if ((v->tick_count & 7) == 0) SpawnEffectVehicleNear(v, 0, -17, 2, EFFECT_SMOKE);
		} else if (IsHumanAirportTile(v->tile)) {
			state = CRASHER_GOING_DOWN;
			v->age = 0;
			SetDParam(0, GetStationIndex(v->tile));
			AddNewsItem(STR_B000_AIR_DISASTER_AT_THE, NEWS_ACCIDENT_ABOUT_VEHICLE, v->index, 0);
		}
		// Reached when no airport lay on its way: the crasher leaves the map beyond the far y edge
		// and is removed.
		if (v->y_pos >= MapEdgeY() + 143) RemoveCalamity(v);
		return;
	}

	if (state == CRASHER_WRECKED) {
		uint z = GroundZ(v->x_pos, v->y_pos);
		// Sinks one unit a tick until it meets the ground, then stays at ground height. From 135
		// over ground at 8 this takes 127 ticks, during which the wreck's `age` is already
		// running.
		if (z < v->z_level) z = v->z_level - 1u;
		PlaceCalamityVehicle(v, v->x_pos, v->y_pos, (uint8)z);
		++v->age;
		// `age` is the timeline of the wreck: a large explosion at 1, another picture at 70, small
		// explosions up to 300, quiet until 350, then waiting. An override set here shows at the
		// next tick's placement.
		if (v->age == 1) {
			SpawnEffectVehicleNear(v, 0, 7, 8, EFFECT_EXPLOSION_LARGE);
			PlaySoundAtVehicle(SND_CALAMITY_EXPLOSION, v);
			v->u.calamity.image_override = 3906;
		} else if (v->age == 70) {
			v->u.calamity.image_override = 3907;
		} else if (v->age <= 300) {
			if ((v->tick_count & 7) == 0) {
				uint32 r = NextGameRandom();
				SpawnEffectVehicleNear(v, (int)(r & 15) - 7, (int)((r >> 4) & 15) - 7, (int)((r >> 8) & 7) + 5, EFFECT_EXPLOSION_SMALL);
			}
		} else if (v->age == 350) {
			v->age = 0;
			state = CRASHER_WAITING;
		}
		// Repeated on each wrecked tick. The position no longer changes, so the same tile is used
		// here and when the block is lifted.
		SetRunwayBlock(v->tile, true);
		return;
	}

	// Waits with the runway still blocked. The block has to be lifted before the removal, because
	// the tile is read from the vehicle.
	if (++v->age < 13321) return;
	SetRunwayBlock(v->tile, false);
	PlaceCalamityVehicle(v, v->x_pos, v->y_pos, v->z_level);
	RemoveCalamity(v);
}

/* ------------------------------------------------------------------------------------------------
 * The hunter: roams, then destroys the first road vehicle of a human company
 * ---------------------------------------------------------------------------------------------- */

static void TickHunter(Vehicle *v)
{
	v->tick_count++;
	v->u.calamity.image_override = (v->tick_count & 8) ? 3909 : 3908;
	uint16 &state = CalamityState(v);

	if (state == 0) {
		const int32 px = (int32)TileX(v->target_tile) * 16, py = (int32)TileY(v->target_tile) * 16;
		if (ArrivalDistance(v, px, py) >= 16) {
			v->facing = TurnTowardsPoint(v, px, py);
			StepCalamity(v, v->z_level);
			return;
		}
		// `age` counts arrivals while roaming. The first target is the map's centre; arrivals 1 to
		// 5 each draw a new random tile, and the sixth begins the hunt.
		if (++v->age < 6) {
			v->target_tile = NextGameRandom() & _map_tile_mask;
			return;
		}
		state = 1;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			const Vehicle *u = GetVehicle(i);
			if (u->type == VEH_Road && IsHumanCompany(u->owner)) {
				v->age = 0;
				// From here on `target_tile` holds a vehicle index, not a tile. The prey is the
				// first match in pool order, not the nearest, and without one the hunter leaves
				// unannounced.
				v->target_tile = u->index;
				return;
			}
		}
		RemoveCalamity(v);
		return;
	}

	/* The prey is gone (or the stored index names nothing). */
	if (v->target_tile >= GetVehiclePoolSize() || GetVehicle(v->target_tile)->type != VEH_Road) {
		RemoveCalamity(v);
		return;
	}
	Vehicle *u = GetVehicle(v->target_tile);
	const int32 d = ArrivalDistance(v, u->x_pos, u->y_pos);
	const bool visible = (u->vehstatus & VS_INVISIBLE) == 0;
	// Halts the prey so the hunter can catch up. A vehicle already broken down is left alone, so
	// its wait is not restarted on each tick.
	if (d < 16 && visible && u->breakdown_state == 0) {
		u->breakdown_state = 3;
		u->breakdown_wait = 140;
	}
	v->facing = TurnTowardsPoint(v, u->x_pos, u->y_pos);
	VehiclePosStep step;
	GetNextVehiclePos(v, &step);
	uint8 z = v->z_level;
	// Comes down one unit a tick while close to the prey and above it; elsewhere it keeps the
	// height it has.
	if (d <= 16 && u->z_level < z) z--;
	PlaceCalamityVehicle(v, step.x, step.y, z);

	if (z <= u->z_level && visible) {
		v->age++;
		// A zero counter means the prey has not crashed yet, so the crash and its news happen once
		// although this block runs on many ticks.
		if (u->u.road.crash_ticks == 0) {
			u->vehstatus |= VS_CRASHED;
			u->u.road.crash_ticks = 1;
			AddNewsItem(STR_B001_ROAD_VEHICLE_DESTROYED_BY, NEWS_ACCIDENT_ABOUT_VEHICLE, u->index, 0);
		}
	}
	// `age` was reset when the prey was chosen and now counts ticks at or below its height; at 51
	// the hunter blows up as well.
	if (v->age >= 51) {
		SpawnEffectVehicleNear(v, 0, 7, 8, EFFECT_EXPLOSION_LARGE);
		PlaySoundAtVehicle(SND_CALAMITY_EXPLOSION, v);
		RemoveCalamity(v);
	}
}

/* ------------------------------------------------------------------------------------------------
 * The raids: a plane from the east or a helicopter from the west wrecks an industry of its type
 * ---------------------------------------------------------------------------------------------- */

struct RaidKind {
	uint16 attack_image;
	bool from_east; ///< flies towards -x; removed past the west edge
	// Offset in x of the point searched for an industry; its sign must match the flight direction.
	// 240 units are 15 tiles.
	int32 look_ahead;
	uint8 industry_type;
	uint16 news;
};
static constexpr RaidKind _raid_plane = {3919, true, -240, INDUSTRY_TYPE_RAIDED, STR_B002_INDUSTRY_NEAR_DESTROYED_IN};
static constexpr RaidKind _raid_helicopter = {3923, false, 240, INDUSTRY_TYPE_HELICOPTER_RAIDED, STR_B003_INDUSTRY_NEAR_WRECKED_BY};

enum RaidState : uint16 { RAID_SEARCHING = 0, RAID_ATTACKING = 1, RAID_BURNING = 2, RAID_LEAVING = 3 };

static void TickRaid(Vehicle *v, const RaidKind &kind)
{
	v->tick_count++;
	uint16 &state = CalamityState(v);
	// Flickers between the attack picture and the table's picture every 4 ticks. It is set before
	// the step, which refreshes the image.
	v->u.calamity.image_override = (state == RAID_ATTACKING && (v->tick_count & 4)) ? kind.attack_image : 0;
	StepCalamity(v, v->z_level);
	if (kind.from_east ? v->x_pos < -160 : v->x_pos > MapEdgeX() + 143) {
		RemoveCalamity(v);
		return;
	}

	switch (state) {
	case RAID_SEARCHING: {
		const int32 x = v->x_pos + kind.look_ahead;
		// The point ahead lies off the map at the start or end of a flight, so it is checked
		// before the tile is read. On a map 256 wide the largest accepted x is 4079, in column
		// 254.
		if (x < 0 || x > MapEdgeX() - 17 || v->y_pos < 0 || v->y_pos >= MapEdgeY()) break;
		const TileIndex t = TileXY((uint)x >> 4, (uint)v->y_pos >> 4);
		if (!IsTileType(t, MP_INDUSTRY)) break;
		v->target_tile = _m[t].m2;
		const Industry *i = GetValidIndustry(v->target_tile);
		// The industry found first on the flight line is hit, which need not be the one the start
		// procedure chose; that choice only set the row.
		if (i != nullptr && i->type == kind.industry_type) {
			state = RAID_ATTACKING;
			v->age = 0;
		}
		break;
	}
	case RAID_ATTACKING: {
		// One unit is flown per tick, so the strike falls after 112 of the 240 units, with the
		// body still 128 units, or 8 tiles, short of the point it spotted.
		if (++v->age < 112) break;
		v->age = 0;
		const Industry *i = GetValidIndustry(v->target_tile);
		/* An industry closed meanwhile is spared; the raid flies on. */
		if (i == nullptr) {
			state = RAID_LEAVING;
			break;
		}
		state = RAID_BURNING;
		KnockDownIndustryTiles(i);
		SetIndustryTownParam(i);
		AddNewsItem(kind.news, NEWS_ACCIDENT_AT_TILE, i->xy, 0);
		PlaySoundAtTile(SND_CALAMITY_EXPLOSION, i->xy);
		break;
	}
	case RAID_BURNING: {
		if ((v->tick_count & 3) != 0) break;
		const Industry *i = GetValidIndustry(v->target_tile);
		if (i == nullptr) {
			state = RAID_LEAVING;
			break;
		}
		uint32 r = NextGameRandom();
		// Scatters one explosion every fourth tick over the 64 by 64 units, 4 by 4 tiles, that
		// start at the industry's `xy`. With `age` starting from 0 there are 55 of them before the
		// raid leaves.
		SpawnEffectVehicleAboveGround((int)(TileX(i->xy) * 16 + (r & 63)), (int)(TileY(i->xy) * 16 + ((r >> 6) & 63)),
		                              (int)((r >> 12) & 15), EFFECT_EXPLOSION_SMALL);
		if (++v->age > 54) state = RAID_LEAVING;
		break;
	}
	default:
		break;
	}
}

static void TickRaidPlane(Vehicle *v)
{
	TickRaid(v, _raid_plane);
}

static void TickRaidHelicopter(Vehicle *v)
{
	TickRaid(v, _raid_helicopter);
}

static void TickRaidRotor(Vehicle *v)
{
	v->tick_count++;
	if (v->tick_count & 1) return;
	RememberVehicleBox(v);
	// Cycles through 3902, 3903 and 3904 on even ticks. Position is not touched here; the body's
	// placement moves the rotor.
	v->image = v->image >= 3904 ? 3902 : v->image + 1;
	RedrawCalamity(v);
}

/* ------------------------------------------------------------------------------------------------
 * The lander and its interceptor
 * ---------------------------------------------------------------------------------------------- */

enum LanderState : uint16 { LANDER_ROAMING = 0, LANDER_DESCENDING = 1, LANDER_LANDED = 2 };

/** From a random tile upwards, the first plain or signalled rail of a human company; the start tile when there is none. */
static TileIndex FindLandingTile()
{
	const TileIndex s = NextGameRandom() & _map_tile_mask;
	TileIndex t = s;
	do {
		if (IsTileType(t, MP_RAILWAY) && IsRailTrackTile(t) && IsHumanCompany(GetTileOwner(t))) return t;
		// The mask wraps the scan from the last tile to the first, so the loop ends after one full
		// round with the start tile as the fallback.
		t = (t + 1) & _map_tile_mask;
	} while (t != s);
	return s;
}

static void TickLander(Vehicle *v)
{
	v->tick_count++;
	uint16 &state = CalamityState(v);
	switch (state) {
	case LANDER_ROAMING: {
		const int32 px = (int32)TileX(v->target_tile) * 16, py = (int32)TileY(v->target_tile) * 16;
		if (ArrivalDistance(v, px, py) <= 15) {
			// As with the hunter, five random targets follow the map's centre; the sixth arrival
			// selects the landing tile.
			if (++v->age > 5) {
				state = LANDER_DESCENDING;
				v->target_tile = FindLandingTile();
				v->age = 0;
			} else {
				v->target_tile = NextGameRandom() & _map_tile_mask;
			}
			return;
		}
		v->facing = TurnTowardsPoint(v, px, py);
		StepCalamity(v, v->z_level);
		return;
	}
	case LANDER_DESCENDING: {
		const int32 px = (int32)TileX(v->target_tile) * 16 + 8, py = (int32)TileY(v->target_tile) * 16 + 8;
		if (ArrivalDistance(v, px, py) > 7) {
			v->facing = TurnTowardsPoint(v, px, py);
			StepCalamity(v, v->z_level);
			return;
		}
		const uint8 g = (uint8)GroundZ(v->x_pos, v->y_pos);
		// Once near the tile's middle, the lander sinks a unit a tick and reaches the landing code
		// below when it is level with the ground.
		if (g < v->z_level) {
			PlaceCalamityVehicle(v, v->x_pos, v->y_pos, (uint8)(v->z_level - 1));
			return;
		}
		state = LANDER_LANDED;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			Vehicle *u = GetVehicle(i);
			if (u->type != VEH_Train && u->type != VEH_Road) continue;
			// Stops trains and road vehicles of any owner within 192 units, which is 12 tiles
			// counted along both axes.
			if (ArrivalDistance(v, u->x_pos, u->y_pos) > 192) continue;
			u->breakdown_state = 5;
			u->breakdown_wait = 240;
		}
		const Town *town = FindTownForTile(v->target_tile, 0xFFFFFFFF);
		if (town != nullptr) {
			SetDParam(0, town->index);
			AddNewsItem(STR_B004_STRANGE_CRAFT_LANDS_NEAR, NEWS_ACCIDENT_AT_TILE, v->tile, 0);
		} else {
			AddNewsItem(STR_B050_STRANGE_CRAFT_LANDS_ON, NEWS_ACCIDENT_AT_TILE, v->tile, 0);
		}
		Vehicle *w = ClaimEffectVehicleSlot();
		if (w == nullptr) {
			// A landed craft does nothing by itself and waits for the interceptor to end it, so
			// without a slot for one it has to go now.
			RemoveCalamity(v);
			return;
		}
		SetUpCalamityVehicle(w, -96, v->y_pos, CALAMITY_BODY_Z, 5, CALSUB_INTERCEPTOR);
		// Stores the lander's index, not a pointer, so the interceptor can check on each tick that
		// the slot still holds a lander.
		w->u.calamity.working_value = v->index;
		AddCalamityShadow(w, 5, CALSUB_INTERCEPTOR_SHADOW);
		return;
	}
	default:
		return;
	}
}

static void TickInterceptor(Vehicle *v)
{
	v->tick_count++;
	StepCalamity(v, v->z_level);
	if (v->x_pos > MapEdgeX() + 143) {
		RemoveCalamity(v);
		return;
	}
	uint16 &state = CalamityState(v);
	if (state != 0) return;

	const uint index = v->u.calamity.working_value;
	Vehicle *u = index < GetVehiclePoolSize() ? GetVehicle(index) : nullptr;
	/* Only a lander still in flight or on the ground is a target. */
	if (u == nullptr || u->type != VEH_Calamity || u->subtype != CALSUB_LANDER) {
		state = 1;
		return;
	}
	// Comparing x is enough: the interceptor was started on the landed craft's y and flies
	// straight along x.
	if (std::abs(v->x_pos - u->x_pos) > 16) return;

	// State 1 means the interceptor is done and merely flies off the map, so the blast cannot
	// repeat.
	state = 1;
	SpawnEffectVehicleNear(u, 0, 7, 8, EFFECT_EXPLOSION_LARGE);
	PlaySoundAtVehicle(SND_CALAMITY_EXPLOSION, u);
	// The tile is saved first because the removal below disposes of the lander.
	const TileIndex centre = u->tile;
	RemoveCalamity(u);
	for (uint i = 0; i < 80; i++) {
		uint32 r = NextGameRandom();
		SpawnEffectVehicleAboveGround(v->x_pos + (int)(r & 63) - 32, v->y_pos + (int)((r >> 5) & 63) - 32, 0, EFFECT_EXPLOSION_SMALL);
	}
	/* The wreck spreads 6 x 6 tiles around where the lander stood; rows run on by index across the map's edge. */
	const TileIndex base = centre - (3 * MapSizeX() + 3);
	for (uint row = 0; row < 6; row++) {
		for (uint col = 0; col < 6; col++) {
			// With the base 3 rows and 3 columns back, the block covers offsets -3 to +2 both
			// ways. On a map 256 wide the base is 771 below the centre, and the mask wraps indices
			// that leave the map.
			WreckTileByCalamity((base + row * MapSizeX() + col) & (MapSize() - 1));
		}
	}
}

/* ------------------------------------------------------------------------------------------------
 * The roamers: sail open water and turn on the spot where land lies ahead
 * ---------------------------------------------------------------------------------------------- */

static constexpr int32 ROAMER_LIFETIME = 8880;

static void TickRoamer(Vehicle *v)
{
	v->tick_count++;
	if (++v->age > ROAMER_LIFETIME) {
		RemoveCalamity(v);
		return;
	}
	if (!(v->tick_count & 1)) return;

	// Roamers start facing 3 or 7 and turn by 2, so the facing stays odd and halving it gives the
	// diagonal direction of the tile ahead.
	const TileIndex n = v->tile + (TileIndex)TileOffsByDiagDir((v->facing / 2) & 3);
	bool open_water = false;
	if (IsValidTile(n)) {
		const uint32 ts = GetTileTrackStatus(n, TRANSPORT_WATER);
		// Both bytes of the track status are merged, and all six track bits must be set for the
		// tile to count as open water; a shore or partial passage makes the roamer turn.
		open_water = ((ts | (ts >> 8)) & 0xFF) == 0x3F;
	}
	// Even on open water 729 of 65536 draws, about 1.1 percent of moves, lead to a turn. No number
	// is drawn for this when the way is blocked.
	if (open_water && (NextGameRandom() & 0xFFFF) >= 729) {
		StepCalamity(v, v->z_level);
		return;
	}
	RememberVehicleBox(v);
	// Adding 6 modulo 8 is a turn by 2 the other way: from facing 7 the result is 1 or 5. The
	// roamer stays in place on this tick.
	v->facing = (uint8)((v->facing + ((NextGameRandom() & 1) ? 2 : 6)) & 7);
	RefreshCalamityImage(v);
	RedrawCalamity(v);
}

/* ------------------------------------------------------------------------------------------------
 * The start procedures
 * ---------------------------------------------------------------------------------------------- */

static bool StartAirportCrash()
{
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return false;
	// Used when no human company has a matching airport; the crasher then still flies, and the
	// start counts as successful.
	int32 x = (int32)RandomMapColumn(NextGameRandom());
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (IsValidStation(st) && st->airfield_tile != 0 && st->airfield_type < 2 && IsHumanCompany(st->owner)) {
			x = (int32)TileX(st->base_tile) * 16 + 32;
			break;
		}
	}
	SetUpCalamityVehicle(v, x, 0, CALAMITY_BODY_Z, 3, CALSUB_CRASHER);
	AddCalamityShadow(v, 3, CALSUB_CRASHER_SHADOW);
	return true;
}

static bool StartRoadHunter()
{
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return false;
	SetUpCalamityVehicle(v, (int32)RandomMapColumn(NextGameRandom()), 0, CALAMITY_BODY_Z, 3, CALSUB_HUNTER);
	v->age = 0;
	v->target_tile = TileXY(MapSizeX() / 2, MapSizeY() / 2);
	AddCalamityShadow(v, 3, CALSUB_HUNTER_SHADOW);
	return true;
}

/** The industry a raid goes for: the first of the type, each later one replacing it about half the time. */
static const Industry *ChooseRaidTarget(uint8 type)
{
	const Industry *choice = nullptr;
	for (uint i = 0; i < _Industry_pool.total_items; i++) {
		const Industry *ind = GetIndustry(i);
		if (!IsValidIndustry(ind) || ind->type != type) continue;
		// Compares the low 16 bits of the draw with 0x8000. Later industries are favoured: of
		// three, the last is chosen about half the time and the first two about a quarter each.
		if (choice == nullptr || (uint32)(NextGameRandom() << 16) <= 0x80000000u) choice = ind;
	}
	return choice;
}

static bool StartAirRaid()
{
	const Industry *target = ChooseRaidTarget(INDUSTRY_TYPE_RAIDED);
	// The target is sought before a slot is claimed, so a raid without one takes nothing from the
	// pool.
	if (target == nullptr) return false;
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return false;
	const int32 y = (int32)TileY(target->xy) * 16 + 37;
	SetUpCalamityVehicle(v, MapEdgeX() + 143, y, CALAMITY_BODY_Z, 1, CALSUB_RAID_PLANE);
	AddCalamityShadow(v, 3, CALSUB_RAID_PLANE_SHADOW);
	return true;
}

static bool StartHelicopterRaid()
{
	const Industry *target = ChooseRaidTarget(INDUSTRY_TYPE_HELICOPTER_RAIDED);
	if (target == nullptr) return false;
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return false;
	const int32 y = (int32)TileY(target->xy) * 16 + 37;
	SetUpCalamityVehicle(v, -256, y, CALAMITY_BODY_Z, 5, CALSUB_RAID_HELICOPTER);
	Vehicle *s = AddCalamityShadow(v, 5, CALSUB_RAID_HELICOPTER_SHADOW);
	// The rotor is reached through the shadow's link, so without a shadow none is added; the
	// helicopter flies either way.
	if (s == nullptr) return true;
	Vehicle *r = ClaimEffectVehicleSlot();
	if (r == nullptr) return true;
	SetUpCalamityVehicle(r, -256, y, CALAMITY_BODY_Z + 5, 5, CALSUB_RAID_ROTOR);
	s->next = r;
	return true;
}

static bool StartRailLander()
{
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return false;
	SetUpCalamityVehicle(v, (int32)RandomMapColumn(NextGameRandom()), MapEdgeY() - 17, CALAMITY_BODY_Z, 7, CALSUB_LANDER);
	v->age = 0;
	v->target_tile = TileXY(MapSizeX() / 2, MapSizeY() / 2);
	AddCalamityShadow(v, 7, CALSUB_LANDER_SHADOW);
	return true;
}

static bool StartRoamer(uint8 subtype)
{
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return false;
	const uint32 r = NextGameRandom();
	// The top bit picks the edge while the low bits of the same draw pick the column; the facing
	// points into the map from either side.
	const bool from_south = (r & 0x80000000u) != 0;
	SetUpCalamityVehicle(v, (int32)RandomMapColumn(r), from_south ? MapEdgeY() - 25 : 8, 0, from_south ? 7 : 3, subtype);
	v->age = 0;
	return true;
}

static bool StartSmallRoamer()
{
	return StartRoamer(CALSUB_SMALL_ROAMER);
}

static bool StartLargeRoamer()
{
	return StartRoamer(CALSUB_LARGE_ROAMER);
}

static bool StartGroundCollapse()
{
	int n = (int)(NextGameRandom() & 15);
	const Industry *victim = nullptr;
	for (uint pass = 0; pass < 15 && victim == nullptr; pass++) {
		for (uint i = 0; i < _Industry_pool.total_items; i++) {
			const Industry *ind = GetIndustry(i);
			if (!IsValidIndustry(ind) || ind->type != INDUSTRY_TYPE_COLLAPSING) continue;
			// Counts down through the matching industries, going round the list again as needed.
			// With three of them and n = 7, the eighth one counted is the second industry, in the
			// third pass.
			if (--n < 0) {
				victim = ind;
				break;
			}
		}
	}
	if (victim == nullptr) return false;

	SetIndustryTownParam(victim);
	AddNewsItem(STR_B005_GROUND_COLLAPSE_NEAR, NEWS_ACCIDENT_AT_TILE, (victim->xy + TileDiffXY(1, 1)) & _map_tile_mask, 0);
	const uint d = NextGameRandom() & 3;
	TileIndex t = victim->xy;
	for (uint i = 0; i < 30; i++) {
		// Runs 30 tiles in a straight line from the industry, wrapping at the map's end. Industry
		// tiles on the way are spared by WreckTileByCalamity.
		WreckTileByCalamity(t);
		t = (t + (TileIndex)TileOffsByDiagDir(d)) & _map_tile_mask;
	}
	return true;
}

using DisasterStartProc = bool();
// Indexed by CalamityKind, so the order must follow that enum and the table of year windows.
static DisasterStartProc *const _disaster_start_by_kind[CALAMITY_KIND_COUNT] = {
    StartAirportCrash, StartRoadHunter,  StartAirRaid,     StartHelicopterRaid,
    StartRailLander,   StartSmallRoamer, StartLargeRoamer, StartGroundCollapse,
};

using CalamityTickProc = void(Vehicle *v);
/** Shadows only move with their body. */
static void TickCalamityShadow(Vehicle *) {}
// Indexed by CalamitySubtype; both roamers share one procedure and differ in their pictures.
static CalamityTickProc *const _disaster_tick_by_subtype[15] = {
    TickCrasher,        TickCalamityShadow, TickHunter,         TickCalamityShadow, TickRaidPlane,
    TickCalamityShadow, TickRaidHelicopter, TickCalamityShadow, TickRaidRotor,      TickLander,
    TickCalamityShadow, TickInterceptor,    TickCalamityShadow, TickRoamer,         TickRoamer,
};

/* ------------------------------------------------------------------------------------------------
 * The countdown
 * ---------------------------------------------------------------------------------------------- */

uint16 PickNextDisasterDelay()
{
	// Gives 730 to 1241 days.
	_days_to_next_disaster = (uint16)(730 + (NextGameRandom() & 511));
	return _days_to_next_disaster;
}

void StartDisasterTimer()
{
	PickNextDisasterDelay();
}

bool IsDisasterKindInSeason(uint kind, int32 year)
{
	return kind < CALAMITY_KIND_COUNT && _disaster_year_windows[kind][0] <= year && year < _disaster_year_windows[kind][1];
}

bool StartDisasterOfKind(uint kind)
{
	if (kind >= CALAMITY_KIND_COUNT) return false;
	return _disaster_start_by_kind[kind]();
}

void RunDisasterCountdownDaily()
{
	// The counter is unsigned and must have been set by StartDisasterTimer: counting down from 0
	// would wrap to 65535.
	if (--_days_to_next_disaster != 0) return;
	// The next delay is drawn before the setting is looked at, so the countdown keeps running
	// while disasters are turned off.
	PickNextDisasterDelay();
	if (_opt.diff.disasters == 0) return;

	uint8 candidates[CALAMITY_KIND_COUNT];
	uint count = 0;
	for (uint k = 0; k < CALAMITY_KIND_COUNT; k++) {
		// The upper year is excluded: in 1965 kinds 1, 2 and 7 qualify, while kind 5, whose window
		// ends at 1965, does not.
		if (IsDisasterKindInSeason(k, _this_year)) candidates[count++] = (uint8)k;
	}
	if (count == 0) return;
	// The result is ignored: if the chosen kind finds nothing to strike, no other is tried until
	// the next countdown ends.
	_disaster_start_by_kind[candidates[GameRandomBelow(count)]]();
}

void TickCalamityVehicle(Vehicle *v)
{
	_disaster_tick_by_subtype[v->subtype](v);
}

void OnNewDay_Disaster(Vehicle *) {}
