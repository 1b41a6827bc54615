/** @file aircraft_cmd.cpp Aircraft: their records, pictures, commands, capacities and daily procedure. */
#include "vehicle/aircraft.h"

#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_vehicle.h"
#include "strings/strings.h"
#include "vehicle/aircraft_table.h"
#include "vehicle/airport.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/engine.h"
#include "vehicle/roadveh.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>
#include <climits>

/* Price slots of aircraft: their purchase base and their running-cost base. */
static constexpr uint AIRCRAFT_BUILD_PRICE = 17;
static constexpr uint AIRCRAFT_RUNNING_PRICE = 45;

/** Station graphics of the airport tiles that show a hangar door. */
static constexpr StationGfx _hangar_gfx[] = {0x20, 0x41, 0x56, 0x81, 0x82, 0x83};

/* ---- Pictures ---- */

bool IsAircraftProper(const Vehicle *v)
{
	// Shadow and rotor records have the same vehicle type, so the subtype must be tested as well.
	return v->type == VEH_Aircraft && (v->subtype == AIRCRAFT_HELI || v->subtype == AIRCRAFT_PLANE);
}

static bool IsAircraftEngine(uint engine)
{
	// Guards the uses of AircraftVehInfo with engine numbers that may belong to something else.
	return engine >= AIRCRAFT_ENGINES_INDEX && engine < AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES;
}

/** The built-in picture number of an engine; extension numbers fall back to the engine's own picture. */
static uint AircraftSpriteNumber(uint image_base, uint engine)
{
	uint n = image_base;
	// The engine's own number may also be 253 or more, or lie past the table; the next line then
	// settles on picture 0.
	if (n >= 253 && IsAircraftEngine(engine)) n = AircraftVehInfo(engine)->image_index;
	return n < lengthof(_aircraft_images) ? n : 0;
}

uint16 AircraftImageForFacing(const Vehicle *v, uint8 facing)
{
	// Numbers from 253 ask the extension first; an answer of 0 means no sprite, and the built-in
	// picture is used. The eight facings are consecutive sprites.
	if (v->image_base >= 253 && IsAircraftEngine(v->engine)) {
		uint32 s = ResolveVehicleSprite(v->engine, v, facing & 7);
		if (s != 0) return (uint16)s;
	}
	return (uint16)(_aircraft_images[AircraftSpriteNumber(v->image_base, v->engine)] + (facing & 7));
}

void DrawAircraftEngineSprite(int x, int y, uint engine, uint32 palette)
{
	if (!IsAircraftEngine(engine)) return;
	const AircraftVehicleInfo *avi = AircraftVehInfo(engine);
	uint32 s = avi->image_index >= 253 ? ResolveVehicleSprite(engine, nullptr, 6) : 0;
	// The palette bits are joined to whichever sprite was chosen, extension or built-in; 6 is the
	// facing shown in lists.
	DrawImage((s != 0 ? s : _aircraft_images[AircraftSpriteNumber(avi->image_index, engine)] + 6) | palette, x, y);
	// Without AIR_CTOL the engine is a helicopter. Its rotor is drawn after the body so that it
	// lies on top, 5 pixels higher.
	if ((avi->subtype & AIR_CTOL) == 0) {
		uint32 rotor = GetRotorOverrideSprite(engine, nullptr, true);
		DrawImage(rotor != 0 ? rotor : SPR_ROTOR_STOPPED, x, y - 5);
	}
}

uint AircraftCruiseHeight(const Vehicle *v)
{
	// Compares exact speeds: any value other than 37 and 74, even a lower one, cruises at 180.
	switch (v->top_speed) {
	case 37:
		return 162;
	case 74:
		return 171;
	default:
		return 180;
	}
}

// With 100 passengers and 20 mail, cargo 0 gets 100, cargo 2 gets 120, cargo 5 gets 60 and the
// rest 30. The engine number is not checked here, so callers must pass an aircraft engine.
uint AircraftDefaultCargoCapacity(uint cargo, uint engine)
{
	assert(cargo != 0xFF); // CT_INVALID
	const AircraftVehicleInfo *avi = AircraftVehInfo(engine);
	uint sum = avi->passenger_capacity + avi->mail_capacity;
	switch (cargo) {
	case 0:
		return avi->passenger_capacity;
	case 2:
		return sum;
	case 5:
		return sum / 2;
	default:
		return sum / 4;
	}
}

/* ---- Hangars ---- */

bool IsHangarTile(TileIndex tile)
{
	// The graphics number is meaningful only on a station tile, so the type is tested first.
	if (!IsTileType(tile, MP_STATION)) return false;
	StationGfx gfx = GetStationGfx(tile);
	return std::find(std::begin(_hangar_gfx), std::end(_hangar_gfx), gfx) != std::end(_hangar_gfx);
}

bool IsAircraftInHangar(const Vehicle *v)
{
	// The tile alone is not enough, because a visible aircraft on a hangar tile does not count as
	// inside.
	return (v->vehstatus & VS_INVISIBLE) && IsHangarTile(v->tile);
}

bool IsAircraftInHangarStopped(const Vehicle *v)
{
	return (v->vehstatus & VS_STOPPED) && IsAircraftInHangar(v);
}

// Hides only the records behind the aircraft and brings the rotor to rest. The aircraft's own flag
// is not touched, so the caller must set it. The chain order is aircraft, shadow, rotor; a plane
// has no rotor.
void HideAircraftInHangar(Vehicle *v)
{
	Vehicle *shadow = v->next;
	if (shadow == nullptr) return;
	shadow->vehstatus |= VS_INVISIBLE;
	Vehicle *rotor = shadow->next;
	if (rotor != nullptr) {
		rotor->vehstatus |= VS_INVISIBLE;
		rotor->speed = 0;
		rotor->u.air.state = 0;
		rotor->image = SPR_ROTOR_STOPPED;
	}
}

/* ---- Daily and yearly ---- */

/** True when the station is in use and has an airport with terminals, where a service visit can be asked for. */
static bool StationHasAirportWithTerminals(uint16 station)
{
	const AirportFTAClass *apc = GetStationAirport(GetStation(station));
	return apc != nullptr && apc->terminal_groups != nullptr;
}

void OnNewDay_Aircraft(Vehicle *v)
{
	// Shadow and rotor are skipped so that one aircraft ages and pays only once.
	if (!IsAircraftProper(v)) return;
	// Value drops on every eighth day only.
	if ((++v->day_count & 7) == 0) DepreciateVehicle(v);
	ReviewVehicleOrders(v);
	RollVehicleBreakdown(v);
	AdvanceVehicleAge(v);

	// A stopped aircraft still ages above, but seeks no service and pays no running cost.
	if (v->vehstatus & VS_STOPPED) return;

	Order &cur = v->current_order;
	// An order to stop in a depot is left alone, since the service order would overwrite its
	// flags. With gotodepot set, aircraft that have depot orders of their own are left to those.
	if (_patch_settings.servint_aircraft != 0 && VehicleWantsService(v) &&
	    !(cur.type == OT_TO_DEPOT && (cur.flags & OFLAG_STOP_IN_DEPOT)) && !(_patch_settings.gotodepot && ListHasDepotOrder(v))) {
		if (IsAircraftInHangar(v)) {
			// Already in a hangar, so the service is recorded at once and no order changes.
			RecordVehicleService(v);
		} else if (StationHasAirportWithTerminals(cur.destination)) {
			// The destination stays, so the service takes place at the airport the aircraft is
			// already bound for. Without OFLAG_STOP_IN_DEPOT it is not told to stay there.
			cur.type = OT_TO_DEPOT;
			cur.flags = OFLAG_NON_STOP;
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		} else if (cur.type == OT_TO_DEPOT) {
			CancelDepotTrip(v);
		}
	}

	// One day's share of the yearly cost: a factor of 100 at a price of 3640 gives 364000 / 364 =
	// 1000. The product is formed in 64 bits and then limited to the money range.
	int32 cost = IsAircraftEngine(v->engine) ? SaturateCost((int64)AircraftVehInfo(v->engine)->running_cost * _live_prices[AIRCRAFT_RUNNING_PRICE] / 364) : 0;
	ChargeDailyRunningCost(v, cost, EXPENSES_AIRCRAFT_RUN, WCLS_AIRCRAFT_LIST);
}

void RollOverAircraftProfits()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (!IsAircraftProper(v)) continue;
		RollOverVehicleProfit(v);
	}
}

/* ---- Commands ---- */

/** The aircraft proper of the acting company that p1 names, or null. */
static Vehicle *GetOwnAircraft(uint32 p1)
{
	// The number comes from the command, so it is checked against the pool before any record is
	// fetched.
	if (p1 >= GetVehiclePoolSize()) return nullptr;
	Vehicle *v = GetVehicle(p1);
	if (!IsAircraftProper(v) || !CheckOwnership(v->owner)) return nullptr;
	return v;
}

const AirportFTAClass *GetStationAirport(const Station *st)
{
	// Accepts null and unused pool records, so callers may pass any station while scanning the
	// pool. The type is checked before it selects a definition.
	if (st == nullptr || !IsValidStation(st) || (st->parts & STATION_PART_AIRPORT) == 0) return nullptr;
	if (!IsValidAirportType(st->airfield_type)) return nullptr;
	return GetAirport(st->airfield_type);
}

// Everything that can refuse comes before the CMDF_EXECUTE test, so a test run gives the same
// refusals as the real one. Only afterwards are the records filled and linked.
CommandResult CmdBuildAircraft(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (!IsAircraftEngine(p1) || !CanPlayerBuildEngine(p1, VEH_Aircraft, _acting_player)) {
		return CommandError(STR_B089_THIS_VEHICLE_IS_NOT);
	}
	const AircraftVehicleInfo *avi = AircraftVehInfo(p1);
	_expense_category = EXPENSES_NEW_VEHICLES;
	// With a price of 80000 and a factor of 16: 80000 >> 3 = 10000, times 16 = 160000, >> 5 =
	// 5000.
	CommandResult cost = SaturateCost(((int64)avi->cost_factor * (_live_prices[AIRCRAFT_BUILD_PRICE] >> 3)) >> 5);
	// A price query ends here, so it needs no hangar tile.
	if (flags & CMDF_QUERY_COST) return cost;
	if (!IsHangarTile(tile) || !IsTileOwner(tile, _acting_player)) return CMD_RESULT_FAILED;

	/* The hangar must be one of its airport's: a tile that is none fails instead of leaving the aircraft nowhere. */
	Station *st = GetStation(GetStationIndex(tile));
	const AirportFTAClass *apc = GetStationAirport(st);
	if (apc == nullptr) return CMD_RESULT_FAILED;
	bool plane = (avi->subtype & AIR_CTOL) != 0;
	// For a helicopter the right side is 0, so an airport whose aircraft_kinds is 0 refuses it.
	// For a plane it is twice AIR_CTOL.
	if (apc->aircraft_kinds == 2 * (avi->subtype & AIR_CTOL)) return CMD_RESULT_FAILED;
	// MAX_ELEMENTS stands for "not found". The same index is used for hangar_offsets and layout,
	// so the hangars must be the first positions of the layout; the index found later gives the
	// starting position.
	uint hangar = MAX_ELEMENTS;
	for (uint i = 0; i < apc->hangar_count && i < apc->nofelements; i++) {
		TileIndex t = st->airfield_tile + TileDiffXY(apc->hangar_offsets[i].x, apc->hangar_offsets[i].y);
		if (t == tile && apc->layout[i].heading == HANGAR) {
			hangar = i;
			break;
		}
	}
	if (hangar == MAX_ELEMENTS) return CMD_RESULT_FAILED;

	uint16 unit;
	if (!PickUnitNumberForPurchase(VEH_Aircraft, p2, &unit)) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	Vehicle *parts[3] = {};
	// A plane needs two records, a helicopter a third for its rotor.
	if (!ClaimVehicleSlots(parts, plane ? 2 : 3)) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	if ((flags & CMDF_EXECUTE) == 0) return cost;

	Vehicle *v = parts[0];
	Vehicle *u = parts[1];
	const Engine *e = GetEngine(p1);
	// Fields shared by aircraft and shadow. A tile is 16 units wide, so tile x 10 gives position
	// 165.
	for (Vehicle *w : {v, u}) {
		w->type = VEH_Aircraft;
		w->owner = _acting_player;
		w->tile = tile;
		w->x_pos = (int32)TileX(tile) * 16 + 5;
		w->y_pos = (int32)TileY(tile) * 16 + 3;
		w->extent_x = w->extent_y = 2;
		w->offset_x = w->offset_y = -1;
		w->engine = (uint16)p1;
		w->last_service_date = _today;
		w->year_built = _this_year;
		w->image = SPR_AIRCRAFT_NEW;
		w->rand_bits = PickVehicleRandomBits();
	}
	// The shadow lies on the ground and the aircraft is placed one unit above it, so the shadow's
	// height must be set first.
	u->z_level = (uint8)GetPointZ((uint)u->x_pos, (uint)u->y_pos);
	v->z_level = (uint8)(u->z_level + 1);
	v->next = u;

	v->subtype = plane ? AIRCRAFT_PLANE : AIRCRAFT_HELI;
	v->facing = 3;
	v->unit_number = unit;
	v->extent_z = 5;
	// Invisible and stopped on a hangar tile is what IsAircraftInHangarStopped asks for, so the
	// new aircraft can be sold or refitted at once.
	v->vehstatus = VS_INVISIBLE | VS_STOPPED | VS_OWNER_COLOURS;
	v->image_base = avi->image_index;
	v->capacity = avi->passenger_capacity;
	v->cargo_type = 0;
	v->cargo_variant = 0;
	v->last_station = INVALID_STATION_ID;
	v->top_speed = avi->max_speed;
	v->accel = avi->acceleration;
	// The price paid becomes the value, which CmdSellOffAircraft pays back.
	v->value = (uint32)cost;
	v->name_string = STR_6005_AIRCRAFT;
	v->current_order.refit_cargo = CARGO_NO_REFIT;
	v->reliability = e->reliability_level;
	v->reliability_decay = e->reliability_decay;
	v->lifespan_days = e->life_years * 366;
	v->service_period = _patch_settings.servint_aircraft;
	// Position, previous position and state must all say "in this hangar", because movement
	// through the airport starts from them.
	v->u.air.pos = (uint8)apc->layout[hangar].pos_id;
	v->u.air.last_pos = v->u.air.pos;
	v->u.air.state = HANGAR;
	v->u.air.target_station = st->index;

	u->subtype = AIRCRAFT_SHADOW;
	u->extent_z = 1;
	u->vehstatus = VS_SHADOW_IMAGE | VS_NOT_CLICKABLE | VS_INVISIBLE;
	// Mail is kept in the shadow record, apart from the main cargo.
	u->cargo_type = 2;
	u->capacity = avi->mail_capacity;

	uint8 first = GetFirstRefitCargo(p1);
	// Results of 0, 255 or above 11 keep passengers with mail. Any other cargo replaces the
	// passengers, and the mail space goes, as in a refit.
	if (first != 0 && first != 255 && first < 12) {
		v->cargo_type = first;
		const uint16 cb = GetRefitCapacityCallback(v, first, 0);
		// A callback result of 0xFFFF means no answer, so the built-in capacity applies.
		v->capacity = cb != 0xFFFF ? cb : (uint16)AircraftDefaultCargoCapacity(first, p1);
		u->capacity = 0;
	}
	_new_vehicle_index = v->index;

	if (!plane) {
		Vehicle *r = parts[2];
		r->type = VEH_Aircraft;
		r->subtype = AIRCRAFT_ROTOR;
		r->facing = 0;
		r->owner = _acting_player;
		r->tile = tile;
		r->x_pos = v->x_pos;
		r->y_pos = v->y_pos;
		r->z_level = (uint8)(v->z_level + 5);
		r->extent_x = r->extent_y = 2;
		r->extent_z = 1;
		r->offset_x = r->offset_y = -1;
		r->vehstatus = VS_INVISIBLE | VS_NOT_CLICKABLE;
		r->image_base = 255;
		r->image = SPR_ROTOR_STOPPED;
		r->engine = (uint16)p1;
		// The rotor must hang behind the shadow, where HideAircraftInHangar looks for it.
		u->next = r;
		RefreshVehicleScreenBox(r);
	}
	RefreshVehicleScreenBox(v);
	RefreshVehicleScreenBox(u);

	FinishVehiclePurchase(v, WCLS_AIRCRAFT_LIST);
	return cost;
}

CommandResult CmdHaltResumeAircraft(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Vehicle *v = GetOwnAircraft(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (uint16 refusal = GetVehicleStartStopRefusal(v); refusal != 0) return CommandError(refusal);
	/* Not while it runs for take-off, flies or lands. */
	if (v->u.air.state >= 11 && v->u.air.state <= 18) return CommandError(STR_A01B_CAN_T_DO_THAT);
	if (flags & CMDF_EXECUTE) {
		// Must come before the toggle, since the test needs the stopped flag still set.
		if (IsAircraftInHangarStopped(v)) DeleteVehicleNews(v->index, STR_A018_AIRCRAFT_IS_WAITING_IN);
		// One command both stops and starts: the flag is simply flipped.
		v->vehstatus ^= VS_STOPPED;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		MarkWindowDirtyByKey(WCLS_DEPOT, v->tile);
		MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
	}
	return 0;
}

void DeleteAircraftChain(Vehicle *v)
{
	MarkWindowClassDirty(WCLS_COMPANY);
	// The window goes first, while the record and its index still exist.
	CloseWindowByKey(WCLS_VEHICLE_VIEW, v->index);
	DisposeVehicleChain(v);
	MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
	MarkVehicleListsForRebuild();
}

CommandResult CmdSellOffAircraft(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Vehicle *v = GetOwnAircraft(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_NEW_VEHICLES;
	if (!IsAircraftInHangarStopped(v)) return CommandError(STR_A01E_AIRCRAFT_MUST_BE_STOPPED);
	// Income is a negative cost. The value is unsigned, so it is converted before the sign
	// changes.
	CommandResult income = -(CommandResult)v->value;
	if (flags & CMDF_EXECUTE) {
		// The drag and the depot window are dealt with while v still exists; after
		// DeleteAircraftChain the pointer must not be used.
		AbortDepotVehicleDrag(v);
		RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
		DeleteAircraftChain(v);
		if (IsLocalPlayer()) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, VEH_Aircraft);
	}
	return income;
}

// The low byte of p2 is the cargo and the next byte is handed to the capacity callback: 0x0305
// means cargo 5 with value 3.
CommandResult CmdChangeAircraftCargo(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnAircraft(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (!IsAircraftInHangarStopped(v)) return CommandError(STR_A01E_AIRCRAFT_MUST_BE_STOPPED);
	uint8 cargo = (uint8)(p2 & 0xFF);
	/* Cargo slots run 0-11: 12 would read past the refit tables. */
	if (cargo >= 12 || !IsAircraftEngine(v->engine) || !IsEngineRefittableTo(v->engine, cargo)) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_AIRCRAFT_RUN;

	const uint16 cb = GetRefitCapacityCallback(v, cargo, (uint8)((p2 >> 8) & 0xFF));
	const uint capacity = cb != 0xFFFF ? cb : AircraftDefaultCargoCapacity(cargo, v->engine);
	// Also set on a test run, so a caller can learn the capacity without refitting.
	_returned_refit_capacity = (uint16)capacity;
	const CommandResult cost = GetVehicleRefitCost(v, cargo);

	if (flags & CMDF_EXECUTE) {
		Vehicle *shadow = v->next;
		// Only a passenger refit leaves room for mail; for any other cargo the shadow's capacity
		// becomes 0.
		uint16 mail = cargo == 0 ? AircraftVehInfo(v->engine)->mail_capacity : 0;
		// The same cargo keeps its load up to the new limit: 120 aboard with a capacity of 100
		// leaves 100. Another cargo empties the aircraft. The old cargo type must still be in
		// place for this test.
		if (cargo == v->cargo_type) {
			v->load = (uint16)std::min<uint>(capacity, v->load);
			if (shadow != nullptr) shadow->load = std::min(mail, shadow->load);
		} else {
			v->load = 0;
			if (shadow != nullptr) shadow->load = 0;
		}
		v->capacity = (uint16)capacity;
		if (shadow != nullptr) shadow->capacity = mail;
		FinishVehicleRefit(v, cargo, p2, WCLS_AIRCRAFT_LIST);
	}
	return cost;
}

/** An airport with hangars of the owner's, or null; fast aircraft keep away from the small airports where they crash. */
static const Station *ChooseHangarAirport(const Vehicle *v)
{
	const Station *target = GetStation(v->u.air.target_station);
	const AirportFTAClass *apc = GetStationAirport(target);
	// The airport it is already bound for wins without a distance search if it has a hangar.
	if (apc != nullptr && apc->hangar_count > 0) return target;

	const bool fast = IsAircraftEngine(v->engine) && (AircraftVehInfo(v->engine)->subtype & AIR_FAST) != 0;
	// An aircraft's position may lie beyond the map edge, so the coordinates are limited before
	// they become a tile.
	const TileIndex here =
	    TileXY((uint)std::clamp<int32>(v->x_pos / 16, 0, (int32)MapMaxX()), (uint)std::clamp<int32>(v->y_pos / 16, 0, (int32)MapMaxY()));
	const Station *best = nullptr;
	uint best_dist = UINT_MAX;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (st->owner != v->owner) continue;
		const AirportFTAClass *a = GetStationAirport(st);
		if (a == nullptr || a->hangar_count == 0) continue;
		if (fast && (st->airfield_type == 0 || st->airfield_type == 5) && !_cheat_safe_jets) continue;
		uint dist = TileDistanceSquared(here, st->airfield_tile);
		// The strict comparison lets the lowest station number win when distances are equal.
		if (dist < best_dist) {
			best_dist = dist;
			best = st;
		}
	}
	return best;
}

CommandResult CmdHeadAircraftToHangar(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	// Bit 1 of p2 turns this into an order for a whole vehicle list, and p1 is then not a vehicle
	// number.
	if (p2 & 2) return SendVehicleListToDepot(VEH_Aircraft, flags, (p2 & 1) != 0, _acting_player, (uint16)(p2 & VLW_MASK), (uint16)p1);
	Vehicle *v = GetOwnAircraft(p1);
	if (v == nullptr || (v->vehstatus & VS_CRASHED) || IsAircraftInHangar(v)) return CMD_RESULT_FAILED;

	Order &cur = v->current_order;
	// A second call during a depot trip changes or cancels that trip; bit 3 of p2 skips this and
	// gives a fresh order.
	if (cur.type == OT_TO_DEPOT && (p2 & 8) == 0) return ToggleOrCancelDepotOrder(v, flags, p2);

	const Station *st = ChooseHangarAirport(v);
	if (st == nullptr) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		cur.type = OT_TO_DEPOT;
		// Bit 0 asks for service only; without it the aircraft also stops in the hangar.
		cur.flags = (p2 & 1) ? OFLAG_NON_STOP : (OFLAG_NON_STOP | OFLAG_STOP_IN_DEPOT);
		cur.refit_cargo = 0xFF;
		cur.destination = st->index;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		// Only an airborne aircraft switches airports at once; in other states it keeps its place
		// at the present one. The order must be written before this call, because the new airport
		// is taken from it.
		if (st->index != v->u.air.target_station && v->u.air.state == AIRBORNE) HeadForTargetAirport(v);
	}
	return 0;
}
