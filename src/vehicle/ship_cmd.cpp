/** @file ship_cmd.cpp Ships: their pictures and boxes, commands, daily procedure and movement over water. */
#include "vehicle/ship.h"

#include "core/command.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_vehicle.h"
#include "pathfind/follow_track.h"
#include "pathfind/npf/npf.h"
#include "pathfind/pf_timing.h"
#include "pathfind/yapf/follow_track.h"
#include "pathfind/yapf/yapf.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/roadveh.h"
#include "vehicle/ship_table.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/news.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/water.h"

#include <algorithm>

/* ---- Pictures and boxes ---- */

static uint ShipSpriteNumber(uint image_base, uint engine)
{
	uint n = image_base;
	/* Extension numbers whose file gives no picture fall back to the engine's own one. */
	if (n >= 253 && engine >= SHIP_ENGINES_INDEX && engine < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES) n = ShipVehInfo(engine)->image_index;
	// Numbers outside the four-entry picture table show picture 0 instead of reading past the
	// array. An engine whose own image_index is 253 or more ends here too.
	return n < lengthof(_ship_images) ? n : 0;
}

// Image bases from 253 up ask ResolveVehicleSprite first. A zero answer, or a lower image base,
// leads to the built-in table, where the facings of a picture lie next to each other: image base 1
// with facing 3 gives 3669 + 3 = 3672.
uint16 ShipImageForFacing(const Vehicle *v, uint8 facing)
{
	if (v->image_base >= 253 && v->engine >= SHIP_ENGINES_INDEX && v->engine < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES) {
		uint32 s = ResolveVehicleSprite(v->engine, v, facing & 7);
		if (s != 0) return (uint16)s;
	}
	return (uint16)(_ship_images[ShipSpriteNumber(v->image_base, v->engine)] + (facing & 7));
}

// There is no vehicle here, so the engine's own image_index decides between resolved and built-in
// pictures, and the facing is fixed at 6. The palette is merged into the sprite number with an OR,
// so s keeps its full 32 bits here.
void DrawShipEngineSprite(int x, int y, uint engine, uint32 palette)
{
	if (engine < SHIP_ENGINES_INDEX || engine >= SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES) return;
	if (ShipVehInfo(engine)->image_index >= 253) {
		uint32 s = ResolveVehicleSprite(engine, nullptr, 6);
		if (s != 0) {
			DrawImage(s | palette, x, y);
			return;
		}
	}
	DrawImage((_ship_images[ShipSpriteNumber(ShipVehInfo(engine)->image_index, engine)] + 6) | palette, x, y);
}

// Even facings get a 6 by 6 square, facings 1 and 5 a box 32 long in x, and 3 and 7 one 32 long in
// y. Each offset is minus half its extent, which centres the box on the ship's position. The
// height is not touched; CmdBuyShip sets it.
void UpdateShipBox(Vehicle *v, uint8 facing)
{
	if ((facing & 1) == 0) {
		v->extent_x = v->extent_y = 6;
		v->offset_x = v->offset_y = -3;
	} else if ((facing & 3) == 1) {
		v->extent_x = 32;
		v->extent_y = 6;
		v->offset_x = -16;
		v->offset_y = -3;
	} else {
		v->extent_x = 6;
		v->extent_y = 32;
		v->offset_x = -3;
		v->offset_y = -16;
	}
}

uint8 ShipGetNewDirection(uint8 facing, int dx, int dy)
{
	/* By (dx + 1) + 4 (dy + 1); 0xFF for no step and for the slots no step can give. */
	static constexpr uint8 by_step[11] = {0, 7, 6, 0xFF, 1, 0xFF, 5, 0xFF, 2, 3, 4};
	// This range check keeps the table index within 0 to 10. A step of (-1, 0) gives 0 + 4 = 4 and
	// so facing 1, while a jump of two pixels or more keeps the old facing.
	if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return facing;
	uint8 d = by_step[(dx + 1) + 4 * (dy + 1)];
	return d == 0xFF ? facing : d;
}

static constexpr SoundID SND_SHIP_BREAKDOWN = 14;
static constexpr SoundID SND_SHIP_BREAKDOWN_TOYLAND = 58;
/** A service visit is made to a depot at most this far away. */
static constexpr uint SHIP_SERVICE_REACH = 12;
/** A buoy counts as passed this close. */
static constexpr uint SHIP_BUOY_REACH = 3;

static bool IsShipEngine(uint e)
{
	return e >= SHIP_ENGINES_INDEX && e < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES;
}

/** The water track bits of a tile. */
static uint WaterTracksOf(TileIndex tile)
{
	return GetTileTrackStatus(tile, TRANSPORT_WATER) & TRACK_BIT_ALL;
}

/** Image and box for the facing, and the screen position. */
static void SetShipPosition(Vehicle *v, uint8 facing)
{
	// The old box is remembered before the image and extents change, and the screen box is
	// refreshed before it is marked dirty. ShipController keeps the same order when it moves the
	// ship.
	RememberVehicleBox(v);
	v->image = ShipImageForFacing(v, facing);
	UpdateShipBox(v, facing);
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
}

void PlayShipStartSound(const Vehicle *v)
{
	// A non-zero callback result replaces the engine's standard start sound. The engine number is
	// checked before ShipVehInfo is asked about it.
	if (RunVehicleSoundCallback(const_cast<Vehicle *>(v), 1)) return;
	if (IsShipEngine(v->engine)) PlaySoundAtVehicle(ShipVehInfo(v->engine)->sfx, v);
}

/* ---- Depots and docks ---- */

static bool IsShipDepotOf(TileIndex t, Owner owner)
{
	return IsTileType(t, MP_WATERWAY) && IsWaterShipDepot(t) && GetTileOwner(t) == owner;
}

// With new_pathfinding_all a route search from the ship decides, otherwise the straight Manhattan
// distance over the depot pool, which does not ask whether water connects the two. The result is
// null when no depot qualifies, and callers must check for that.
static const Depot *NearestShipDepot(const Vehicle *v)
{
	if (_patch_settings.new_pathfinding_all) {
		PfTimingRecord *timing = StartPfTimingInterval();
		NPFResult r = NPFRouteToDepotTrialError(v->tile, GetTrackdirOfVehicle(v), TRANSPORT_WATER, v->owner, 0xFF);
		StopPfTimingInterval(timing);
		// An estimate of 0 means the search really ended on a depot; any other value is just the
		// nearest point it got to.
		return r.best_estimate == 0 ? FindDepotAtTile(r.end_node.tile) : nullptr;
	}
	const Depot *best = nullptr;
	uint best_dist = UINT_MAX;
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		const Depot *d = GetPoolItem<Depot>(&_Depot_pool, i);
		// A tile of 0 marks an unused pool entry. The pool holds other kinds of depot too, so the
		// tile itself must prove to be a ship depot of this owner.
		if (d->tile == 0 || !IsShipDepotOf(d->tile, v->owner)) continue;
		uint dist = TileDistanceManhattan(d->tile, v->tile);
		// The strict comparison lets the lower pool index win between depots equally far away.
		if (dist < best_dist) {
			best_dist = dist;
			best = d;
		}
	}
	return best;
}

/** Where a ship heads for a station tile of docks, oil rigs or buoys: the water beside it; TILE_NONE for none. */
TileIndex GetShipTargetOfDockTile(TileIndex dock)
{
	// Tile 0 is what GetStationDockTile gives for a station without a dock, so it is turned away
	// before the map is read.
	if (dock == 0 || !IsTileType(dock, MP_STATION)) return TILE_NONE;
	int dx, dy;
	// The station graphics tell on which side the water lies. A dock at (10, 20) with graphics
	// 0x4C sends the ship to (8, 20), two tiles off, while a buoy is its own target.
	switch (GetStationGfx(dock)) {
	case 0x4B:
		dx = 2;
		dy = 0;
		break; // oil rig
	case 0x4C:
		dx = -2;
		dy = 0;
		break;
	case 0x4D:
		dx = 0;
		dy = 2;
		break;
	case 0x4E:
		dx = 2;
		dy = 0;
		break;
	case 0x4F:
		dx = 0;
		dy = -2;
		break;
	case 0x52:
		dx = 0;
		dy = 0;
		break; // buoy
	default:
		return TILE_NONE; // harbour graphics without a known water side: no dock
	}
	return TileAddChecked(dock, dx, dy);
}

/** The dock tile of a station; 0 when it has none. */
static TileIndex GetStationDockTile(uint16 station)
{
	const Station *st = GetStation(station);
	if (st == nullptr || !IsValidStation(st)) return 0;
	return st->harbour_tile;
}

/* ---- The old way choice ---- */

struct ShipProbe {
	TileIndex target;
	// The tile whose distance is not counted: 0 when rating the way ahead, the tile ahead when
	// rating the way back.
	TileIndex skip;
	uint best_dist;
	// Length of the shortest way found to the target; it stays UINT_MAX until the target is
	// reached.
	uint best_length;
};

// Called for the tiles a probe visits. It keeps the smallest distance to the target seen on the
// way, and on the target itself it sets the distance to 0, which RateShipTracks reads as
// "reached", and notes the length of the way.
static bool ShipFollowerProbe(TileIndex tile, void *data, uint, uint length, uint8 *)
{
	ShipProbe *p = static_cast<ShipProbe *>(data);
	if (tile == p->target) {
		p->best_dist = 0;
		p->best_length = std::min(p->best_length, length);
		return true;
	}
	if (tile != p->skip) p->best_dist = std::min(p->best_dist, TileDistanceMaxWeighted(p->target, tile));
	return false;
}

/** The best of the tracks by where their water leads; the distance left (0 when the target is reached). */
uint RateShipTracks(const Vehicle *v, TileIndex tile, DiagDirection dir, uint tracks, TileIndex skip, uint *track)
{
	ShipProbe p{v->target_tile, skip, 0, 0};
	uint best_track = 0xFF, best_dist = 0, best_length = 0;
	// Only the line matters, not which way along it: facings 1 and 5 both give 1.
	uint ship_dir = v->facing & 3;
	for (uint i = 0; i < 6; i++) {
		if (((tracks >> i) & 1) == 0) continue;
		// Both values start afresh for each track, so one track's probe cannot colour the rating
		// of the next.
		p.best_dist = UINT_MAX;
		p.best_length = UINT_MAX;
		uint probe = _ship_probe_directions[i][dir];
		// The table holds 9 where a track cannot be entered in this direction. ChooseShipTrack
		// masks the tracks with _ship_entry_tracks first, so its calls do not meet that case.
		if (probe > 3) continue;
		FollowTrack(tile, FT_WATER_MODE | FT_NO_VISIT_HASH | FT_NO_REVERSE | TRANSPORT_WATER, probe, ShipFollowerProbe, nullptr, &p);
		bool better;
		if (best_track == 0xFF) {
			better = true;
		} else if (p.best_dist != 0 && p.best_dist != best_dist) {
			// Tracks that miss the target compare by distance left. If the best so far has reached
			// it, best_dist is 0 and no miss can beat it.
			better = p.best_dist < best_dist;
		} else if (p.best_dist == 0 && p.best_length != best_length) {
			// This track reached the target. It beats one that did not, whose length is still
			// UINT_MAX, and between two that did the shorter way wins.
			better = p.best_length < best_length;
		} else {
			/* Alike: chance decides, leaning towards the track the ship points along. The sum is unsigned, so a
			 * "negative" one wins as well; the random sequence of saved games depends on it. */
			uint32 r = NextGameRandom() & 0xFF;
			if (_ship_track_preference[i] == ship_dir) r += 80;
			if (_ship_track_preference[best_track] == ship_dir) r -= 80;
			// If just the new track is favoured, draws from 48 up win, 208 of 256. If just the
			// held one is, draws 0 to 79 wrap round and win along with 208 to 255, 128 in all. A
			// number is drawn only on a tie, so a change to the tests above also shifts the game's
			// random sequence.
			better = r > 127;
		}
		if (better) {
			best_track = i;
			best_dist = p.best_dist;
			best_length = p.best_length;
		}
	}
	*track = best_track;
	return best_dist;
}

/** The track the ship takes on the tile it enters in dir; 0xFF to turn round. */
static uint ChooseShipTrack(Vehicle *v, TileIndex tile, DiagDirection dir, uint tracks)
{
	if (_patch_settings.yapf.ship_use_yapf) {
		uint8 td = YapfSelectShipTrackdir(v, tile, dir, tracks);
		// The low three bits of a trackdir are its track, so trackdirs 1 and 9 both mean track 1.
		return td == INVALID_TRACKDIR ? 0xFF : (uint)(td & 7);
	}
	// The tile the ship is coming from, found by stepping back against the entry direction.
	TileIndex prev = TileAddByDiagDirChecked(tile, ReverseDiagDir(dir));
	if (_patch_settings.new_pathfinding_all) {
		uint8 td = GetTrackdirOfVehicle(v);
		if (td == INVALID_TRACKDIR || prev == TILE_NONE) return 0xFF;
		NPFTarget target;
		NPFSetTargetFromOrder(&target, v);
		PfTimingRecord *timing = StartPfTimingInterval();
		NPFResult r = NPFRouteToTargetOneStart(prev, td, &target, TRANSPORT_WATER, v->owner, 0xFF);
		StopPfTimingInterval(timing);
		if (r.first_trackdir == INVALID_TRACKDIR) return 0xFF;
		uint track = r.first_trackdir & 7;
		// The search starts on the tile behind, so its first track is checked against those open
		// on the new tile before it is used.
		return ((tracks >> track) & 1) ? track : 0xFF;
	}
	uint track;
	uint back_dist = UINT_MAX;
	if (prev != TILE_NONE) {
		DiagDirection back = ReverseDiagDir(dir);
		// Turning round is rated only along the track the ship is on now.
		uint back_tracks = WaterTracksOf(prev) & _ship_entry_tracks[back] & v->u.ship.ship_track;
		if (back_tracks != 0) {
			back_dist = RateShipTracks(v, prev, back, back_tracks, tile, &track);
			// One is added so that a tie goes to the way ahead: with 5 left both ways, 5 is
			// compared with 6 and the ship sails on. UINT_MAX is left alone, as adding to it would
			// wrap to 0 and make turning look best.
			if (back_dist != UINT_MAX) back_dist++;
		}
	}
	// This must come after the rating of the way back, since both write track and only the track
	// ahead may be returned.
	uint dist = RateShipTracks(v, tile, dir, tracks, 0, &track);
	return dist <= back_dist ? track : 0xFF;
}

/* ---- The controller ---- */

/** The current order from the list; a ship loading or departing keeps its order. */
static bool ProcessShipOrder(Vehicle *v)
{
	Order &cur = v->current_order;
	if (cur.type == OT_TO_DEPOT) {
		// A depot trip that is not from the order list stays in force; the list is not consulted
		// until it ends.
		if ((cur.flags & OFLAG_LISTED_DEPOT) == 0) return true;
		// A listed service order is passed over when no service is due, and the lookup below then
		// takes the following order.
		if ((cur.flags & OFLAG_SERVICE_IF_NEEDED) && !VehicleWantsService(v)) v->order_position++;
	}
	if (cur.type == OT_LOADING || cur.type == OT_DEPARTING) return false;
	const Order *o = GetOrderAtListPosition(v);
	if (o == nullptr) {
		cur.type = OT_EMPTY;
		cur.flags = 0;
		v->target_tile = 0;
		return true;
	}
	// An unchanged order leaves early, so the target tile is not worked out anew and the ship list
	// is not redrawn on every tick.
	if (o->type == cur.type && o->flags == cur.flags && o->destination == cur.destination) return true;
	cur = *o;
	// The copy stands alone and must not point into the order list.
	cur.next = nullptr;
	// The target stays 0 when the station has no usable dock or the depot index is out of range.
	v->target_tile = 0;
	if (cur.type == OT_TO_STATION) {
		// A fresh order for the station visited last clears the memory of it, so the ship may call
		// there again.
		if (v->last_station == cur.destination) v->last_station = INVALID_STATION_ID;
		TileIndex target = GetShipTargetOfDockTile(GetStationDockTile(cur.destination));
		if (target != TILE_NONE) v->target_tile = target;
	} else if (cur.type == OT_TO_DEPOT && cur.destination < _Depot_pool.total_items) {
		v->target_tile = GetPoolItem<Depot>(&_Depot_pool, cur.destination)->tile;
	}
	MarkWindowClassDirty(WCLS_SHIP_LIST);
	return true;
}

static void HandleShipLoading(Vehicle *v)
{
	Order &cur = v->current_order;
	if (cur.type == OT_VOID) {
		v->order_position++;
		return;
	}
	if (cur.type != OT_LOADING) return;
	// Cargo is handled only when the countdown reaches zero; on the other ticks the ship just
	// waits.
	if (--v->load_wait != 0) return;
	if (ShouldKeepLoading(v) && ((cur.flags & OFLAG_FULL_LOAD) || (_patch_settings.gradual_loading && !(v->loading_flags & 1)))) {
		_expense_category = EXPENSES_SHIP_INC;
		if (LoadUnloadVehicle(v, false)) {
			MarkWindowClassDirty(WCLS_SHIP_LIST);
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		}
		return;
	}
	PlayShipStartSound(v);
	// The flags are saved before they are cleared, because the order position moves on only for
	// loading that ShipArrive marked with OFLAG_NON_STOP.
	uint8 flags = cur.flags;
	cur.type = OT_DEPARTING;
	cur.flags = 0;
	if (flags & OFLAG_NON_STOP) v->order_position++;
}

/** Out of the depot towards whichever end has water; the ship stays in when neither has. */
static void ShipLeaveDepot(Vehicle *v)
{
	TileIndex tile = v->tile;
	uint axis = (_m[tile].m5 >> 1) & 1;
	uint8 facing;
	// The depot covers two tiles and the ship stands on the first, so the water lies one tile back
	// or two tiles ahead along the axis.
	TileIndex near_end = TileAddChecked(tile, axis == 0 ? -1 : 0, axis == 0 ? 0 : -1);
	TileIndex far_end = TileAddChecked(tile, axis == 0 ? 2 : 0, axis == 0 ? 0 : 2);
	if (near_end != TILE_NONE && (WaterTracksOf(near_end) & _ship_entry_tracks[axis])) {
		facing = axis == 0 ? 1 : 7;
	} else if (far_end != TILE_NONE && (WaterTracksOf(far_end) & _ship_entry_tracks[axis + 2])) {
		facing = axis == 0 ? 5 : 3;
	} else {
		return;
	}
	v->facing = facing;
	v->vehstatus &= ~VS_INVISIBLE;
	// Axis 0 gives track bit 1 and axis 1 gives bit 2, the straight track along the depot. This
	// also replaces SHIP_IN_DEPOT, so the controller no longer treats the ship as inside.
	v->u.ship.ship_track = (uint8)(axis + 1);
	v->speed = 0;
	SetShipPosition(v, facing);
	PlayShipStartSound(v);
	RecordVehicleService(v);
	RefreshWindowDataByKey(WCLS_DEPOT, tile);
	MarkWindowClassDirty(WCLS_SHIP_LIST);
}

static void TurnShipRound(Vehicle *v)
{
	// Flipping bit 2 turns the facing by half a circle, 1 to 5 or 3 to 7. Position and track stay,
	// so the next step leads back along the same track.
	v->facing ^= 4;
	SetShipPosition(v, v->facing);
}

/** The ship reaches the tile of its current order. */
static void ShipArrive(Vehicle *v)
{
	Order &cur = v->current_order;
	if (cur.type == OT_TO_DEPOT) {
		// The controller calls this for each step on the target tile, and the ship sails on until
		// it is at the middle of the tile.
		if ((v->x_pos & 15) == 8 && (v->y_pos & 15) == 8) VehicleEnterDepot(v);
		return;
	}
	if (cur.type != OT_TO_STATION) return;
	v->last_station = cur.destination;
	if (GetStationDockTile(cur.destination) == 0) {
		cur.type = OT_DEPARTING;
		cur.flags = 0;
		// No loading follows here, so HandleShipLoading will not advance the list and it has to be
		// done at once.
		v->order_position++;
		return;
	}
	uint8 flags = cur.flags;
	cur.type = OT_LOADING;
	/* The loading belongs to the order, so that the order list moves on once it is done. */
	cur.flags = (flags & (OFLAG_TRANSFER | OFLAG_UNLOAD | OFLAG_FULL_LOAD)) | OFLAG_NON_STOP;
	AnnounceFirstArrival(v, GetStation(cur.destination), STATION_SEEN_SHIP, STR_9834_FIRST_SHIP_ARRIVES_AT);
	_expense_category = EXPENSES_SHIP_INC;
	if (LoadUnloadVehicle(v, true)) {
		MarkWindowClassDirty(WCLS_SHIP_LIST);
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	}
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
}

/** The diagonal direction of a step between neighbouring tiles; DIAGDIR_END for any other. */
static DiagDirection StepDiagDir(int dx, int dy)
{
	if (dx == -1 && dy == 0) return DIAGDIR_NORTHEAST;
	if (dx == 0 && dy == 1) return DIAGDIR_SOUTHEAST;
	if (dx == 1 && dy == 0) return DIAGDIR_SOUTHWEST;
	if (dx == 0 && dy == -1) return DIAGDIR_NORTHWEST;
	return DIAGDIR_END;
}

// One tick of a ship. Each early return leaves the position as it was, and the new x and y are
// stored only at the end, after the tile has accepted the step.
static void ShipController(Vehicle *v)
{
	AgeVehicleCargo(v);
	if (HandleVehicleBreakdown(v, _opt.landscape == LT_TOYLAND ? SND_SHIP_BREAKDOWN_TOYLAND : SND_SHIP_BREAKDOWN)) return;
	if (v->vehstatus & VS_STOPPED) return;

	// Orders come before loading. A passed buoy has already moved the list on and left OT_VOID
	// behind; taking the next order here first keeps HandleShipLoading from skipping a second one.
	ProcessShipOrder(v);
	HandleShipLoading(v);
	if (v->current_order.type == OT_LOADING) return;

	if (v->u.ship.ship_track == SHIP_IN_DEPOT) ShipLeaveDepot(v);

	if (!AdvanceVehicleSpeed(v, v->speed + 1u)) return;

	// These steps are the inverse of the table in ShipGetNewDirection, and the two must agree:
	// facing 1 is (-1, 0) in both.
	static constexpr int8 step_dx[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
	static constexpr int8 step_dy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
	int32 x = v->x_pos + step_dx[v->facing & 7];
	int32 y = v->y_pos + step_dy[v->facing & 7];
	// A tile is 16 pixels wide. The shift rounds down, so x = -1 gives tile -1 and is caught by
	// the map check below.
	int32 tx = x >> 4, ty = y >> 4;
	int32 ox = (int32)TileX(v->tile), oy = (int32)TileY(v->tile);

	if (tx != ox || ty != oy) {
		/* A step off the map on any side, or into the last row or column, turns the ship. */
		if (tx < 0 || ty < 0 || tx >= (int32)MapMaxX() || ty >= (int32)MapMaxY()) return TurnShipRound(v);
		DiagDirection dir = StepDiagDir(tx - ox, ty - oy);
		if (dir == DIAGDIR_END) return TurnShipRound(v);
		TileIndex t = TileXY((uint)tx, (uint)ty);
		uint tracks = WaterTracksOf(t) & _ship_entry_tracks[dir];
		if (tracks == 0) return TurnShipRound(v);
		uint track = ChooseShipTrack(v, t, dir, tracks);
		// The test for more than 5 comes first, as it catches the 0xFF for turning round before it
		// is used as a shift count.
		if (track > 5 || ((tracks >> track) & 1) == 0) return TurnShipRound(v);
		const ShipEntryPoint &ep = _ship_entry_points[dir][track];
		// The ship is set on the start of its track within the new tile. Entering in direction 0
		// at (159, 152) on track 4 gives (159, 151) and facing 0.
		x = (x & ~15) | ep.x;
		y = (y & ~15) | ep.y;
		uint32 r = DispatchVehicleEnter(v, t, x, y);
		if (r & VE_CANNOT_ENTER) return TurnShipRound(v);
		// On entering a wormhole the ship's tile and track are not overwritten here.
		if ((r & VE_ENTERED_WORMHOLE) == 0) {
			v->tile = t;
			v->u.ship.ship_track = (uint8)(1 << track);
		}
		v->facing = ep.facing;
	} else {
		if (v->u.ship.ship_track == SHIP_IN_DEPOT) return;
		uint32 r = DispatchVehicleEnter(v, v->tile, x, y);
		if (r & VE_CANNOT_ENTER) return TurnShipRound(v);
		Order &cur = v->current_order;
		// The first step within a tile after loading ends the departure. Until then
		// ProcessShipOrder refuses to fetch the next order.
		if (cur.type == OT_DEPARTING) {
			cur.type = OT_EMPTY;
			cur.flags = 0;
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		}
		if (cur.type == OT_TO_STATION && IsBuoyTile(v->target_tile) && TileDistanceManhattan(v->target_tile, v->tile) <= SHIP_BUOY_REACH) {
			cur.type = OT_VOID;
			v->order_position++;
		}
		if (v->tile == v->target_tile) {
			ShipArrive(v);
			// cur refers to the live order, so this sees what ShipArrive changed. A ship now
			// loading or in the depot must not take the step.
			if (v->u.ship.ship_track == SHIP_IN_DEPOT || cur.type == OT_LOADING) return;
		}
	}

	// The picture follows the pixels really moved; v->facing, which steers the next step, is not
	// changed by it.
	uint8 dir = ShipGetNewDirection(v->facing, x - v->x_pos, y - v->y_pos);
	RememberVehicleBox(v);
	v->x_pos = x;
	v->y_pos = y;
	v->z_level = (uint8)GetPointZ((uint)x, (uint)y);
	v->image = ShipImageForFacing(v, dir);
	UpdateShipBox(v, dir);
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
}

void ShipTick(Vehicle *v)
{
	ShipController(v);
}

/* ---- The daily procedure ---- */

void OnNewDay_Ship(Vehicle *v)
{
	// Depreciation falls on every eighth day, when the low three bits of the counter are zero.
	if ((++v->day_count & 7) == 0) DepreciateVehicle(v);
	RollVehicleBreakdown(v);
	AdvanceVehicleAge(v);

	Order &cur = v->current_order;
	// The ship looks for service by itself only while running, when not already bound to stop in a
	// depot, and, with gotodepot set, when its list has no depot order of its own.
	if (_patch_settings.servint_ships != 0 && VehicleWantsService(v) && (v->vehstatus & VS_STOPPED) == 0 &&
	    !(cur.type == OT_TO_DEPOT && (cur.flags & OFLAG_STOP_IN_DEPOT)) && !(_patch_settings.gotodepot && ListHasDepotOrder(v))) {
		if (v->u.ship.ship_track == SHIP_IN_DEPOT) {
			RecordVehicleService(v);
		} else {
			const Depot *depot = NearestShipDepot(v);
			if (depot != nullptr && TileDistanceManhattan(v->tile, depot->tile) <= SHIP_SERVICE_REACH) {
				SendVehicleForService(v, depot->index, depot->tile);
			} else if (cur.type == OT_TO_DEPOT) {
				// No depot is near enough any more, so the trip under way is given up.
				CancelDepotTrip(v);
			}
		}
	}

	ReviewVehicleOrders(v);
	// A stopped ship ages and may break down like others but pays no running cost for the day.
	if (v->vehstatus & VS_STOPPED) return;

	// The yearly cost is spread over 364 days. The product is formed in 64 bits, before the
	// division, so that it cannot overflow 32 bits.
	int32 cost = IsShipEngine(v->engine) ? SaturateCost((int64)ShipVehInfo(v->engine)->running_cost * _live_prices[PR_RUNNING_SHIP] / 364) : 0;
	ChargeDailyRunningCost(v, cost, EXPENSES_SHIP_RUN, WCLS_SHIP_LIST);
}

void RollOverShipProfits()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Ship) continue;
		RollOverVehicleProfit(v);
	}
}

/* ---- Commands ---- */

static bool IsShipInDepot(const Vehicle *v)
{
	return v->u.ship.ship_track == SHIP_IN_DEPOT;
}

static bool IsShipStoppedInDepot(const Vehicle *v)
{
	return IsShipInDepot(v) && (v->vehstatus & VS_STOPPED);
}

CommandResult CmdBuyShip(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (!IsShipEngine(p1) || !CanPlayerBuildEngine(p1, VEH_Ship, _acting_player)) return CommandError(STR_B089_THIS_VEHICLE_IS_NOT);
	_expense_category = EXPENSES_NEW_VEHICLES;
	const ShipVehicleInfo *svi = ShipVehInfo(p1);
	// The price loses its low three bits before the multiplication: price 80007 and factor 100
	// give 10000 * 100 >> 5 = 31250.
	CommandResult cost = SaturateCost(((int64)svi->cost_factor * (_live_prices[PR_BUILD_SHIP] >> 3)) >> 5);
	// A price query is answered before the tile is looked at, so it needs no depot.
	if (flags & CMDF_QUERY_COST) return cost;
	if (!IsValidTile(tile) || !IsShipDepotOf(tile, _acting_player)) return CMD_RESULT_FAILED;

	Vehicle *v;
	CommandResult result = ClaimBoughtVehicle(VEH_Ship, p1, tile, flags, p2, cost, &v);
	// Without a vehicle there is nothing to fill in, and the claim's own result goes back to the
	// caller.
	if (v == nullptr) return result;

	v->extent_x = v->extent_y = v->extent_z = 6;
	v->offset_x = v->offset_y = -3;
	v->image_base = svi->image_index;
	v->cargo_type = svi->cargo_type;
	v->capacity = svi->capacity;
	v->top_speed = svi->max_speed;
	v->u.ship.ship_track = SHIP_IN_DEPOT;
	v->name_string = STR_6004_SHIP;
	v->service_period = _patch_settings.servint_ships;
	// This is picture 0 at facing 1, a placeholder until ShipLeaveDepot sets the ship's own
	// picture and makes it visible.
	v->image = 3678;
	RefreshVehicleScreenBox(v);

	FinishVehiclePurchase(v, WCLS_SHIP_LIST);
	return cost;
}

// What the shared halt, sell and depot commands need to know about ships. The values are matched
// by position, so their order must follow SinglePartKind.
static constexpr SinglePartKind _ship_kind = {
    VEH_Ship,
    WCLS_SHIP_LIST,
    true,
    STR_981E_SHIP_IS_WAITING_IN,
    STR_980B_SHIP_MUST_BE_STOPPED,
    STR_9819_CAN_T_FIND_A,
    IsShipInDepot,
    IsShipStoppedInDepot,
    NearestShipDepot,
    nullptr,
};

CommandResult CmdHaltResumeShip(TileIndex, uint32 flags, uint32 p1, uint32)
{
	return HaltResumeSinglePartVehicle(_ship_kind, flags, p1);
}

CommandResult CmdSellOffShip(TileIndex, uint32 flags, uint32 p1, uint32)
{
	return SellOffSinglePartVehicle(_ship_kind, flags, p1);
}

CommandResult CmdHeadShipToDepot(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	return HeadSinglePartVehicleToDepot(_ship_kind, flags, p1, p2);
}

CommandResult CmdChangeShipCargo(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Ship);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (!IsShipStoppedInDepot(v)) return CommandError(STR_980B_SHIP_MUST_BE_STOPPED);
	if (!IsShipEngine(v->engine)) return CommandError(STR_B089_THIS_VEHICLE_IS_NOT);
	const ShipVehicleInfo *svi = ShipVehInfo(v->engine);
	uint8 cargo = (uint8)(p2 & 0xFF);
	/* Cargo slots run 0-11: 12 and the "negative" bytes would read past the refit tables. */
	if (svi->refittable == 0 || cargo >= 12 || !IsEngineRefittableTo(v->engine, cargo)) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_SHIP_RUN;

	const uint16 cb = GetRefitCapacityCallback(v, cargo, (uint8)((p2 >> 8) & 0xFF));
	// 0xFFFF means the callback gave no answer, and the engine's own capacity is used.
	const uint capacity = cb != 0xFFFF ? cb : svi->capacity;
	// Set on a trial run as well, so the caller can show the new capacity before anything is
	// changed.
	_returned_refit_capacity = (uint16)capacity;

	const CommandResult cost = GetVehicleRefitCost(v, cargo);
	if (flags & CMDF_EXECUTE) {
		// The same cargo stays aboard up to the new capacity, 100 units becoming 80 when only 80
		// fit; a different cargo empties the ship. The comparison needs the old cargo_type, so it
		// comes before FinishVehicleRefit.
		v->load = cargo == v->cargo_type ? (uint16)std::min<uint>(capacity, v->load) : 0;
		v->capacity = (uint16)capacity;
		FinishVehicleRefit(v, cargo, p2, WCLS_SHIP_LIST);
	}
	return cost;
}
