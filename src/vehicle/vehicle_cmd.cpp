/** @file vehicle_cmd.cpp Commands and lists that treat every vehicle kind alike, the full-load test and the liveries. */
#include "vehicle/vehicle_cmd.h"

#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>

/* ------------------------------------------------------------------------------------------------
 * The commands of each kind, indexed by type - VEH_Train
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint8 _buy_cmd[4] = {CMD_BUY_RAIL_VEH, CMD_BUY_ROAD_VEH, CMD_BUY_SHIP, CMD_BUILD_AIRCRAFT};
// The entries stand in the order of VehicleType, so type - VEH_Train picks the right one:
// VEH_Ship, 0x12, gives index 2. The type has to be checked first, because an effect vehicle
// (0x14) would give 4, past the end.
static constexpr uint8 _sell_cmd[4] = {CMD_SELL_OFF_RAIL_VEH, CMD_SELL_OFF_ROAD_VEH, CMD_SELL_OFF_SHIP, CMD_SELL_OFF_AIRCRAFT};
static constexpr uint8 _refit_cmd[4] = {CMD_CHANGE_TRAIN_CARGO, CMD_CHANGE_ROAD_VEH_CARGO, CMD_CHANGE_SHIP_CARGO,
                                        CMD_CHANGE_AIRCRAFT_CARGO};
static constexpr uint8 _send_to_depot_cmd[4] = {CMD_HEAD_TRAIN_TO_DEPOT, CMD_HEAD_ROAD_VEH_TO_DEPOT, CMD_HEAD_SHIP_TO_DEPOT,
                                                CMD_HEAD_AIRCRAFT_TO_HANGAR};
static constexpr uint8 _halt_resume_cmd[4] = {CMD_HALT_RESUME_TRAIN, CMD_HALT_RESUME_ROAD_VEH, CMD_HALT_RESUME_SHIP,
                                              CMD_HALT_RESUME_AIRCRAFT};

/** The vehicle p1 names when it is one of the four company kinds and the acting company owns it; else null. */
static Vehicle *GetOwnVehicle(uint32 p1)
{
	if (p1 >= GetVehiclePoolSize()) return nullptr;
	Vehicle *v = GetVehicle(p1);
	// Ownership is tested against the acting company, so a command cannot reach another company's
	// vehicle even with a valid index.
	if (!IsCompanyVehicleType(v->type) || !CheckOwnership(v->owner)) return nullptr;
	return v;
}

// The index is compared with the pool size before the lookup, since it comes straight from a
// command parameter. A free slot has type 0 and fails the type test, so callers get either a live
// record of the wanted kind or null.
Vehicle *GetOwnVehicleOfType(uint32 p1, uint8 type)
{
	if (p1 >= GetVehiclePoolSize()) return nullptr;
	Vehicle *v = GetVehicle(p1);
	if (v->type != type || !CheckOwnership(v->owner)) return nullptr;
	return v;
}

/* ------------------------------------------------------------------------------------------------
 * The halt, sale and depot commands of road vehicles and ships
 * ---------------------------------------------------------------------------------------------- */

CommandResult HaltResumeSinglePartVehicle(const SinglePartKind &kind, uint32 flags, uint32 p1)
{
	Vehicle *v = GetOwnVehicleOfType(p1, kind.type);
	if (v == nullptr) return CMD_RESULT_FAILED;
	// The refusal is asked for in the test run as well, so the player sees the reason before
	// anything is executed.
	if (uint16 refusal = GetVehicleStartStopRefusal(v); refusal != 0) return CommandError(refusal);
	if (flags & CMDF_EXECUTE) {
		// This has to be asked before the toggle below, while VS_STOPPED still shows the old
		// state: the waiting news goes when a vehicle standing in its depot is about to be
		// started.
		if (kind.stopped_in_depot(v)) DeleteVehicleNews(v->index, kind.waiting_news);
		// One command both halts and resumes, as the XOR flips the bit. Mass commands must
		// therefore pick out the vehicles in the right state before they send it.
		v->vehstatus ^= VS_STOPPED;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		MarkWindowDirtyByKey(WCLS_DEPOT, v->tile);
		if (kind.halt_redraws_list) MarkWindowClassDirty(kind.list_class);
	}
	return 0;
}

CommandResult SellOffSinglePartVehicle(const SinglePartKind &kind, uint32 flags, uint32 p1)
{
	Vehicle *v = GetOwnVehicleOfType(p1, kind.type);
	if (v == nullptr) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_NEW_VEHICLES;
	if (!kind.stopped_in_depot(v)) return CommandError(kind.must_be_stopped);
	if (flags & CMDF_EXECUTE) {
		// The drag, the windows and the release hook need the record's index, tile and type, so
		// they are dealt with before the vehicle is disposed of.
		AbortDepotVehicleDrag(v);
		RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
		MarkWindowClassDirty(kind.list_class);
		/* An open list must not draw the freed record of the vehicle it still holds. */
		MarkVehicleListsForRebuild();
		MarkWindowClassDirty(WCLS_COMPANY);
		CloseWindowByKey(WCLS_VEHICLE_VIEW, v->index);
		if (kind.release != nullptr) kind.release(v);
		DisposeVehicle(v);
		// Type 0 marks the slot as free. The window update that follows takes the type from the
		// kind, because the record no longer has it.
		v->type = 0;
		if (IsLocalPlayer()) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, kind.type);
	}
	// A sale is a negative cost: a value of 5000 gives -5000. The cast to int64 comes before the
	// minus, because negating the unsigned value itself would wrap round to a large positive
	// number.
	return SaturateCost(-(int64)v->value);
}

CommandResult HeadSinglePartVehicleToDepot(const SinglePartKind &kind, uint32 flags, uint32 p1, uint32 p2)
{
	// With bit 1 of p2 set this is a mass command, and p1 is the id the list is built from instead
	// of a vehicle index. It must be handled before p1 is looked up as a vehicle.
	if (p2 & 2) return SendVehicleListToDepot(kind.type, flags, (p2 & 1) != 0, _acting_player, (uint16)(p2 & VLW_MASK), (uint16)p1);
	Vehicle *v = GetOwnVehicleOfType(p1, kind.type);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if ((v->vehstatus & VS_CRASHED) || kind.in_depot(v)) return CMD_RESULT_FAILED;

	bool service_only = (p2 & 1) != 0;
	Order &cur = v->current_order;
	// A vehicle already on its way to a depot gets no new search. The whole p2 is passed on,
	// because its bit 2 decides whether a trip of the other kind is cancelled.
	if (cur.type == OT_TO_DEPOT) return ToggleOrCancelDepotOrder(v, flags, p2);

	// The search runs in the test run too, so a vehicle with no depot within reach is refused
	// before the command is executed.
	const Depot *depot = kind.nearest_depot(v);
	if (depot == nullptr) return CommandError(kind.no_depot);
	if (flags & CMDF_EXECUTE) {
		if (kind.release != nullptr) kind.release(v);
		cur.type = OT_TO_DEPOT;
		// Both kinds of trip are non-stop; the extra flag is what makes the vehicle stay in the
		// depot instead of passing through after its service.
		cur.flags = service_only ? OFLAG_NON_STOP : (OFLAG_NON_STOP | OFLAG_STOP_IN_DEPOT);
		cur.refit_cargo = 0xFF;
		// The order names the depot by index while the vehicle steers by tile, so both are set
		// from the same depot and must stay in step.
		cur.destination = depot->index;
		v->target_tile = depot->tile;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	}
	return 0;
}

/** Whether the vehicle heads a chain that a list shows: a front engine, a road vehicle or ship, an aircraft (not its shadow or rotor). */
static bool IsListedChainHead(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return IsFrontEngine(v);
	case VEH_Road:
	case VEH_Ship:
		return v->subtype == 0;
	case VEH_Aircraft:
		// The shadow and rotor are records of type VEH_Aircraft too, so the subtype is what keeps
		// them from being listed as vehicles of their own.
		return v->subtype <= 2;
	default:
		return false;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Unit numbers
 * ---------------------------------------------------------------------------------------------- */

uint GetMaxUnitNumber(uint8 type)
{
	switch (type) {
	case VEH_Train:
		return _patch_settings.max_trains;
	case VEH_Road:
		return _patch_settings.max_roadveh;
	case VEH_Ship:
		return _patch_settings.max_ships;
	case VEH_Aircraft:
		return _patch_settings.max_aircraft;
	default:
		return 0;
	}
}

// Marks the numbers the acting company uses for this kind and returns the lowest unmarked one:
// with a limit of 5 and 1, 2 and 4 taken, it returns 3. When all are taken it returns limit + 1,
// so callers must compare the result with the limit.
uint16 GetFreeUnitNumber(uint8 type)
{
	const uint max = GetMaxUnitNumber(type);
	// With a limit of 0 the answer 1 is already above the limit, so PickUnitNumberForPurchase
	// refuses the purchase.
	if (max == 0) return 1;

	/* Kept between calls; grown when the limit grows. */
	static std::vector<uint8> used;
	// The extra element gives the number equal to the limit its own place. Index 0 collects the
	// records without a unit number and is not handed out, since the search starts at 1.
	if (used.size() < max + 1) used.resize(max + 1);
	// The buffer keeps its largest size between calls, so only the part up to the present limit is
	// cleared and searched.
	std::fill(used.begin(), used.begin() + max + 1, 0);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		/* Numbers above the limit (from before the limit was lowered) fit no slot and are passed over. */
		if (v->type == type && v->owner == _acting_player && v->unit_number <= max) used[v->unit_number] = 1;
	}
	for (uint n = 1; n <= max; n++) {
		if (!used[n]) return (uint16)n;
	}
	return (uint16)(max + 1);
}

// False means no sale, either because the order pool is full or because the unit numbers have run
// out. On true, the unit may still be 0, for a part that is bought without a number.
bool PickUnitNumberForPurchase(uint8 type, uint32 p2, uint16 *unit)
{
	*unit = 0;
	/* A vehicle nobody can give an order is not sold. */
	if (!HasOrderPoolRoom(1)) return false;
	// Bit 0 of p2 asks for no unit number. CmdDuplicateVehicle sets it for the parts behind the
	// first, so that a long train uses up one number only.
	if (p2 & 1) return true;
	*unit = GetFreeUnitNumber(type);
	return *unit <= GetMaxUnitNumber(type);
}

// Takes a unit number and a pool slot, then fills in the fields all kinds share; the caller sets
// the rest. The bought pointer stays null on failure and also in a successful test run, so the
// caller must check it before using it.
CommandResult ClaimBoughtVehicle(uint8 type, uint engine, TileIndex tile, uint32 flags, uint32 p2, CommandResult cost, Vehicle **bought)
{
	*bought = nullptr;
	uint16 unit;
	if (!PickUnitNumberForPurchase(type, p2, &unit)) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	Vehicle *v = ClaimVehicleSlot();
	if (v == nullptr) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	if ((flags & CMDF_EXECUTE) == 0) {
		// In a test run the slot was claimed only to prove that there is room; type 0 gives it
		// back.
		v->type = 0;
		return cost;
	}

	v->unit_number = unit;
	v->owner = _acting_player;
	v->tile = tile;
	// A tile is 16 units wide, so adding 8 places the vehicle at its centre: tile x 3 gives 56.
	// The height is then read at that same point.
	v->x_pos = (int32)TileX(tile) * 16 + 8;
	v->y_pos = (int32)TileY(tile) * 16 + 8;
	v->z_level = (uint8)GetPointZ((uint)v->x_pos, (uint)v->y_pos);
	v->vehstatus = VS_INVISIBLE | VS_STOPPED | VS_OWNER_COLOURS;
	// The price paid becomes the starting value, which is also what a sale pays back.
	v->value = (uint32)cost;
	v->last_station = INVALID_STATION_ID;
	v->engine = (uint16)engine;
	const Engine *e = GetEngine(engine);
	v->reliability = e->reliability_level;
	v->reliability_decay = e->reliability_decay;
	// Counting every year as 366 days keeps the life from falling short of the calendar years: 15
	// years become 5490 days.
	v->lifespan_days = e->life_years * 366;
	// This is how a caller of the buy command learns which vehicle it made; CmdDuplicateVehicle
	// reads it after each purchase.
	_new_vehicle_index = v->index;
	v->last_service_date = _today;
	v->year_built = _this_year;
	v->type = type;
	v->rand_bits = PickVehicleRandomBits();
	v->current_order.refit_cargo = CARGO_NO_REFIT;
	*bought = v;
	return cost;
}

void FinishVehiclePurchase(const Vehicle *v, uint8 list_class)
{
	// The count is an array with NUM_ENGINE_COUNTS entries held by a company, so both the company
	// and the engine number are checked before indexing.
	if (IsValidPlayer(_acting_player) && v->engine < NUM_ENGINE_COUNTS) GetPlayer(_acting_player)->engine_counts[v->engine]++;
	RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
	MarkWindowClassDirty(list_class);
	MarkVehicleListsForRebuild();
	MarkWindowClassDirty(WCLS_COMPANY);
	if (IsLocalPlayer()) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, v->type);
}

CommandResult GetVehicleRefitCost(const Vehicle *v, uint8 cargo)
{
	// Only human companies pay, and only for a change of cargo type. A refit that changes nothing
	// but the variant is free.
	return IsHumanPlayer(v->owner) && cargo != v->cargo_type ? GetRefitCost(v->engine) : 0;
}

void FinishVehicleRefit(Vehicle *v, uint8 cargo, uint32 p2, uint8 list_class)
{
	v->cargo_type = cargo;
	// The variant travels in bits 8 to 15 of p2, above the cargo type: cargo 5 with variant 2
	// arrives as 0x0205. CmdDuplicateVehicle packs it the same way.
	v->cargo_variant = (uint8)((p2 >> 8) & 0xFF);
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
	MarkWindowDirtyByKey(WCLS_DEPOT, v->tile);
	MarkWindowClassDirty(list_class);
}

/* ------------------------------------------------------------------------------------------------
 * Service interval and names
 * ---------------------------------------------------------------------------------------------- */

uint32 ClampServiceInterval(uint32 interval)
{
	// The same field holds percent or days depending on this setting, so the allowed range changes
	// with it: 5 to 90 percent, or 30 to 800 days.
	if (_patch_settings.servint_ispercent) return std::clamp<uint32>(interval, 5, 90);
	return std::clamp<uint32>(interval, 30, 800);
}

CommandResult CmdSetServiceInterval(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	// A value outside the range is refused, not adjusted: 20 days would be clamped to 30, which
	// differs from 20, so the command fails.
	if (ClampServiceInterval(p2) != p2) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		v->service_period = (int32)p2;
		MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
	}
	return 0;
}

CommandResult CmdSetVehicleName(TileIndex, uint32 flags, uint32 p1, uint32)
{
	const char *text = _pending_command_text;
	if (text == nullptr || text[0] == '\0') return CMD_RESULT_FAILED;
	Vehicle *v = GetOwnVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	// The name is stored even in the test run, because only storing it shows whether it is
	// accepted; the test run then erases it again.
	uint16 name = StoreCustomName(text, CUSTOM_NAME_TYPE_VEHICLE, false);
	if (name == 0) return CMD_RESULT_FAILED;
	if (!(flags & CMDF_EXECUTE)) {
		EraseCustomName(name);
		return 0;
	}
	// The old name is erased only after the new one has been stored, so a failed command leaves
	// the vehicle with the name it had.
	EraseCustomName(v->name_string);
	v->name_string = name;
	MarkVehicleListsForResort();
	MarkWholeScreenDirty();
	return 0;
}

/* ------------------------------------------------------------------------------------------------
 * Cloning
 * ---------------------------------------------------------------------------------------------- */

CommandResult CmdDuplicateVehicle(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	// A train is cloned from its front engine only, and not once its crash counter has reached
	// 4400, when it is due to be removed.
	if (v->type == VEH_Train && (!IsFrontEngine(v) || v->u.rail.crash_ticks >= 4400)) return CMD_RESULT_FAILED;
	const uint kind = v->type - VEH_Train;
	_expense_category = EXPENSES_NEW_VEHICLES;

	// Buying the parts one by one in a test run claims a slot and frees it again each time, which
	// proves room for one part only. The whole chain is therefore checked at once here.
	if (!(flags & CMDF_EXECUTE)) {
		/* Every part, articulated ones, an aircraft's shadow and rotor included. */
		if (!ClaimVehicleSlots(nullptr, GetVehicleChainLength(v))) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	}

	CommandResult total = 0;
	Vehicle *front = nullptr, *prev = nullptr;
	for (Vehicle *part = v; part != nullptr; part = part->next) {
		// Articulated parts and rear halves come with the engine they belong to; buying them
		// separately would double them.
		if (v->type == VEH_Train && (IsArticulatedPart(part) || IsRearHalfPart(part))) continue;
		// The first part is bought with p2 2 and takes a unit number; the others get 3, whose bit
		// 0 asks for none.
		CommandResult cost = ExecuteCommand(tile, part->engine, part == v ? 2 : 3, flags, _buy_cmd[kind]);
		if (CommandFailed(cost)) return cost;
		total = AddCost(total, cost);

		if (flags & CMDF_EXECUTE) {
			Vehicle *w = GetVehicle(_new_vehicle_index);
			if (v->type == VEH_Train) {
				// Only the reversed bit is copied. The other rail flags describe the new vehicle's
				// own state and are left alone.
				w->u.rail.rail_flags = (uint8)((w->u.rail.rail_flags & ~RAILF_REVERSED) | (part->u.rail.rail_flags & RAILF_REVERSED));
				/* A wagon is refitted once it stands in the new train: a free wagon alone cannot be refitted. */
				if (part != v) ExecuteCommand(0, (uint32)prev->index << 16 | w->index, 1, flags, CMD_MOVE_RAIL_VEHICLE);
			}
			if (w->cargo_type != part->cargo_type || w->cargo_variant != part->cargo_variant) {
				ExecuteCommand(0, w->index, part->cargo_type | (uint32)part->cargo_variant << 8, flags, _refit_cmd[kind]);
			}
			if (part == v) {
				front = w;
				w->service_period = v->service_period;
				/* A copy that fails (nothing to copy, no orders left in the pool) leaves the new vehicle without orders. */
				ExecuteCommand(0, (uint32)v->index << 16 | w->index, (p2 & 1) ? 0 : 1, flags, CMD_COPY_OR_SHARE_ORDERS);
			}
			// The next wagon is attached behind this one, which keeps the new train in the order
			// of the old.
			prev = w;
		}
		// For the other kinds one purchase makes the whole vehicle, including an aircraft's shadow
		// and rotor, so the rest of the chain is not bought.
		if (v->type != VEH_Train) break;
	}

	// Each wagon bought overwrote this index, so it is pointed back at the front engine, the
	// vehicle the completion callback should find.
	if ((flags & CMDF_EXECUTE) && front != nullptr) _new_vehicle_index = front->index;
	// The commands run in the loop may have set another expense category, so it is set again
	// before the total is returned.
	_expense_category = EXPENSES_NEW_VEHICLES;
	return total;
}

/* ------------------------------------------------------------------------------------------------
 * Lists
 * ---------------------------------------------------------------------------------------------- */

/** Adds to a list, growing its room by the step (never beyond the pool's size). */
static void AppendToList(std::vector<Vehicle *> *list, Vehicle *v, size_t step)
{
	// Room is reserved by hand so that it grows in fixed steps instead of by the vector's own
	// factor. With a pool of 1000 and a step of 25, a full list of 990 grows to 1000, not 1015;
	// one more element always fits.
	if (list->size() == list->capacity())
		list->reserve(std::min<size_t>(list->capacity() + step, std::max<size_t>(GetVehiclePoolSize(), list->size() + 1)));
	list->push_back(v);
}

static bool HasOrderTo(const Vehicle *v, uint8 type, uint16 destination)
{
	for (const Order *o = v->orders; o != nullptr; o = o->next) {
		if (o->type == type && o->destination == destination) return true;
	}
	return false;
}

// Refills the list and returns its length. The list kind decides which one of the station, order
// and depot ids is read, and the owner is compared for the standard list only. An unknown kind
// gives an empty list.
uint GenerateVehicleSortList(std::vector<Vehicle *> *list, uint8 type, Owner owner, uint16 station, uint16 order, uint16 depot,
                             uint16 list_kind)
{
	list->clear();
	const uint pool = GetVehiclePoolSize();
	switch (list_kind) {
	case VLW_STANDARD:
		for (uint i = 0; i < pool; i++) {
			Vehicle *v = GetVehicle(i);
			// A quarter of the pool per step keeps reallocations few; the minimum of 1 matters for
			// a pool of fewer than four items, where the division gives 0.
			if (v->type == type && v->owner == owner && IsListedChainHead(v)) AppendToList(list, v, std::max<uint>(pool / 4, 1));
		}
		break;
	case VLW_SHARED_ORDERS:
		for (uint i = 0; i < pool; i++) {
			Vehicle *v = GetVehicle(i);
			// A shared order list is known by the index of its first order, so a vehicle without
			// orders can never match.
			if (v->type != type || !IsListedChainHead(v) || v->orders == nullptr || v->orders->index != order) continue;
			/* From the last of the sharing chain back to the first; the walk is bounded by the pool in case a chain loops. */
			uint steps = 0;
			while (v->shared_next != nullptr && ++steps < pool)
				v = v->shared_next;
			for (steps = 0; v != nullptr && steps < pool; v = v->shared_prev, steps++)
				AppendToList(list, v, 25);
			// One matching vehicle leads to the whole sharing chain, so the scan ends here; going
			// on would add the same vehicles again.
			break;
		}
		break;
	case VLW_STATION_LIST:
		for (uint i = 0; i < pool; i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type == type && IsListedChainHead(v) && HasOrderTo(v, OT_TO_STATION, station)) AppendToList(list, v, 50);
		}
		break;
	case VLW_DEPOT_LIST:
		for (uint i = 0; i < pool; i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type == type && IsListedChainHead(v) && HasOrderTo(v, OT_TO_DEPOT, depot)) AppendToList(list, v, 25);
		}
		break;
	default:
		break;
	}
	/* A list that shrank a lot gives its room back. */
	if (list->capacity() - list->size() > 100) {
		std::vector<Vehicle *> trimmed;
		trimmed.reserve(list->size() + 50);
		trimmed.assign(list->begin(), list->end());
		list->swap(trimmed);
	}
	return (uint)list->size();
}

// Collects the vehicles standing inside the depot on the tile, trains by their front engine and
// loose wagons by their chain head. The wagon list may be null, in which case free wagons are left
// out, and it is allowed for trains only.
void BuildDepotVehicleList(uint8 type, TileIndex tile, std::vector<Vehicle *> *engines, std::vector<Vehicle *> *wagons)
{
	assert(engines != nullptr);
	assert(wagons == nullptr || type == VEH_Train);
	engines->clear();
	if (wagons != nullptr) wagons->clear();
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != type || v->tile != tile) continue;
		switch (type) {
		case VEH_Train:
			// Being on the depot's tile is not enough: a train driving in or out is there too, and
			// only the depot track value shows that the part is inside.
			if (v->u.rail.track != TRACK_IN_DEPOT) break;
			if (IsFrontEngine(v)) {
				AppendToList(engines, v, 25);
			} else if (IsFreeWagon(v) && wagons != nullptr) {
				AppendToList(wagons, v, 25);
			}
			break;
		case VEH_Road:
			if (v->u.road.drive_state == RVSB_IN_DEPOT) AppendToList(engines, v, 25);
			break;
		case VEH_Ship:
			if (v->u.ship.ship_track == SHIP_IN_DEPOT) AppendToList(engines, v, 25);
			break;
		case VEH_Aircraft:
			if (v->subtype <= 2 && IsVehicleInDepot(v)) AppendToList(engines, v, 25);
			break;
		default:
			break;
		}
	}
}

/* ------------------------------------------------------------------------------------------------
 * Mass commands
 * ---------------------------------------------------------------------------------------------- */

CommandResult SendVehicleListToDepot(uint8 type, uint32 flags, bool service_only, Owner owner, uint16 list_kind, uint16 id)
{
	if (!IsCompanyVehicleType(type) || (list_kind & ~VLW_MASK) != 0 || list_kind > VLW_DEPOT_LIST) return CMD_RESULT_FAILED;
	std::vector<Vehicle *> list;
	GenerateVehicleSortList(&list, type, owner, id, id, id, list_kind);
	for (Vehicle *v : list) {
		// This p2 is 4 or 5. Bit 1 is clear, so the depot command treats p1 as a single vehicle
		// and does not come back here; bit 2 is set, so vehicles already heading for a depot do
		// not have their trip cancelled.
		CommandResult r = ExecuteCommand(v->tile, v->index, (service_only ? 1 : 0) | 4, flags, _send_to_depot_cmd[type - VEH_Train]);
		// In a test run one vehicle that can be sent is enough. An executed command tries the
		// whole list and succeeds whatever the single results were.
		if (CommandSucceeded(r) && !(flags & CMDF_EXECUTE)) return 0;
	}
	return (flags & CMDF_EXECUTE) ? 0 : CMD_RESULT_FAILED;
}

CommandResult CmdHaltResumeMany(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	// The low five bits hold the type and the next two are switches: 0x31 means the stopped road
	// vehicles (0x11) of the depot on the tile are to be started.
	const uint8 type = (uint8)(p2 & 0x1F);
	if (!IsCompanyVehicleType(type)) return CMD_RESULT_FAILED;
	const bool start_stopped = (p2 & 0x20) != 0;
	const bool from_list = (p2 & 0x40) != 0;

	std::vector<Vehicle *> list;
	if (from_list) {
		uint16 kind = (uint16)(p2 & VLW_MASK);
		if (kind > VLW_DEPOT_LIST) return CMD_RESULT_FAILED;
		GenerateVehicleSortList(&list, type, _acting_player, (uint16)p1, (uint16)p1, (uint16)p1, kind);
	} else {
		BuildDepotVehicleList(type, tile, &list, nullptr);
	}

	bool any = false;
	for (Vehicle *v : list) {
		// The single command toggles, so vehicles already in the wanted state are passed over;
		// otherwise they would be switched the wrong way.
		if (((v->vehstatus & VS_STOPPED) != 0) != start_stopped) continue;
		if (!from_list) {
			// In a depot, a train counts only when all its parts stand inside (the count is -1
			// otherwise), and another vehicle only while it is hidden.
			if (type == VEH_Train ? CountTrainPartsInDepot(v) < 0 : !(v->vehstatus & VS_INVISIBLE)) continue;
		}
		CommandResult r = ExecuteCommand(tile, v->index, 0, flags, _halt_resume_cmd[type - VEH_Train]);
		if (CommandFailed(r)) continue;
		if (!(flags & CMDF_EXECUTE)) return 0;
		any = true;
	}
	return any ? 0 : CMD_RESULT_FAILED;
}

CommandResult CmdSellOffDepotContents(TileIndex tile, uint32 flags, uint32, uint32 p2)
{
	if (!IsCompanyVehicleType(p2)) return CMD_RESULT_FAILED;
	const uint8 type = (uint8)p2;
	std::vector<Vehicle *> engines, wagons;
	BuildDepotVehicleList(type, tile, &engines, type == VEH_Train ? &wagons : nullptr);
	if (engines.empty() && wagons.empty()) return CMD_RESULT_FAILED;

	CommandResult total = 0;
	for (const std::vector<Vehicle *> *list : {&engines, &wagons}) {
		for (Vehicle *v : *list) {
			CommandResult r = ExecuteCommand(tile, v->index, 1, flags, _sell_cmd[type - VEH_Train]);
			// A vehicle that cannot be sold is skipped and the others are still sold, so the total
			// covers only the sales that worked.
			if (CommandSucceeded(r)) total = AddCost(total, r);
		}
	}
	_expense_category = EXPENSES_NEW_VEHICLES;
	// Sales add negative amounts, so a total of 0 is taken to mean that nothing was sold.
	return total == 0 ? CMD_RESULT_FAILED : total;
}

/* ------------------------------------------------------------------------------------------------
 * The full-load test
 * ---------------------------------------------------------------------------------------------- */

/** Whether a ship at the tile lies at a dock: a station tile beside it, or two tiles in -x. */
static bool IsShipAtDock(TileIndex tile)
{
	const uint x = TileX(tile), y = TileY(tile);
	static constexpr int8 offsets[5][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-2, 0}};
	for (const auto &o : offsets) {
		int nx = (int)x + o[0], ny = (int)y + o[1];
		/* Neighbours off the map are no station. */
		if (nx < 0 || ny < 0 || (uint)nx > MapMaxX() || (uint)ny > MapMaxY()) continue;
		if (IsTileType(TileXY((uint)nx, (uint)ny), MP_STATION)) return true;
	}
	return false;
}

// True while the vehicle should go on waiting at its station. It has two modes: every part must be
// full, or, with the full-load-any setting and a full-load order, one cargo full on all its parts
// is enough.
bool ShouldKeepLoading(const Vehicle *v)
{
	if (!IsTileType(v->tile, MP_STATION) && !(v->type == VEH_Ship && IsShipAtDock(v->tile))) return false;

	if (!_patch_settings.full_load_any || !(v->current_order.flags & OFLAG_FULL_LOAD)) {
		for (const Vehicle *u = v; u != nullptr; u = u->next) {
			if (u->load < u->capacity) return true;
		}
		return false;
	}

	// An aircraft carrying cargo 0 waits for its first part to fill, even when the part behind it
	// is full already.
	if (v->type == VEH_Aircraft && v->cargo_type == 0 && v->load < v->capacity) return true;

	// With no valid last station, such as INVALID_STATION_ID, the pointer is null and the check of
	// the station's goods is left out.
	const Station *st = v->last_station < GetStationPoolSize() ? GetStation(v->last_station) : nullptr;
	// One bit per cargo type. If cargo 1 is full on both its wagons and cargo 3 is not, full is
	// 0x2 and not_full 0x8, so waiting ends. If one wagon of cargo 1 still has room, 0x2 stands in
	// both masks and waiting goes on.
	uint32 full = 0, not_full = 0;
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		// Parts without room for cargo say nothing about the load, and the cargo type must be in
		// range for the shift and the goods index below.
		if (u->capacity == 0 || u->cargo_type >= NUM_STATION_CARGO) continue;
		const uint32 bit = 1u << u->cargo_type;
		if (u->load >= u->capacity) {
			full |= bit;
			continue;
		}
		if (st != nullptr) {
			const uint16 word = st->goods[u->cargo_type].cargo_word;
			if ((word & 0xFFF) != 0 || ((word & 0x8000) && (v->loading_flags & 2))) return true;
		}
		not_full |= bit;
	}
	if (not_full == 0) return false;
	/* Waiting ends as soon as one cargo is loaded on all its parts. */
	return (full & ~not_full) == 0;
}

/* ------------------------------------------------------------------------------------------------
 * Liveries
 * ---------------------------------------------------------------------------------------------- */

enum LiveryScheme : uint8 {
	// The values index a company's liveries, so their order must match that array. The default
	// entry is also the fallback, and its in_use flag switches the other schemes on.
	LS_DEFAULT = 0,
	LS_STEAM = 1,
	LS_DIESEL = 2,
	LS_ELECTRIC = 3,
	LS_MONORAIL = 4,
	LS_MAGLEV = 5,
	LS_DMU = 6,
	LS_EMU = 7,
	LS_PASSENGER_WAGON_STEAM = 8,
	LS_PASSENGER_WAGON_DIESEL = 9,
	LS_PASSENGER_WAGON_ELECTRIC = 10,
	LS_FREIGHT_WAGON = 11,
	LS_BUS = 12,
	LS_LORRY = 13,
	LS_PASSENGER_SHIP = 14,
	LS_FREIGHT_SHIP = 15,
	LS_HELICOPTER = 16,
	LS_SMALL_PLANE = 17,
	LS_LARGE_PLANE = 18,
};

static constexpr uint32 PALETTE_TWO_COLOUR_BASE = 5638;
static constexpr uint32 PALETTE_ONE_COLOUR_BASE = 775;

static LiveryScheme GetTrainLiveryScheme(uint engine, uint parent, uint cargo)
{
	const RailVehicleInfo *rvi = RailVehInfo(engine);
	// The rail type decides first, so on types 2 and 3 engines and wagons share one scheme.
	switch (GetEngine(engine)->railtype) {
	case 2:
		return LS_MONORAIL;
	case 3:
		return LS_MAGLEV;
	default:
		break;
	}
	if (rvi->info_flags & RVI_WAGON) {
		// 255 means no cargo was given; the wagon's standard cargo is used instead.
		if (cargo == 255) cargo = rvi->cargo_type;
		if (cargo != 0 && cargo != 2 && cargo != 10) return LS_FREIGHT_WAGON;
		// The parent is checked before its record is read: 0xFFFF, meaning no leading engine, ends
		// here with the steam wagon scheme.
		if (parent >= NUM_TRAIN_ENGINES) return LS_PASSENGER_WAGON_STEAM;
		switch (RailVehInfo(parent)->traction_kind) {
		case 0:
			return LS_PASSENGER_WAGON_STEAM;
		case 1:
			return LS_PASSENGER_WAGON_DIESEL;
		case 2:
			return LS_PASSENGER_WAGON_ELECTRIC;
		default:
			return LS_DEFAULT;
		}
	}
	const bool multiple_unit = (_engine_info[engine].model_flags & EBI_MULTIPLE_UNIT) != 0;
	switch (rvi->traction_kind) {
	case 0:
		return LS_STEAM;
	case 1:
		return multiple_unit ? LS_DMU : LS_DIESEL;
	case 2:
		return multiple_unit ? LS_EMU : LS_ELECTRIC;
	default:
		return LS_DEFAULT;
	}
}

/** The scheme an engine takes by its kind, before the company's choice of schemes in use. */
static LiveryScheme GetEngineLiveryScheme(uint engine, uint parent, uint cargo)
{
	switch (GetEngineSlotType(engine)) {
	case VEH_Train:
		return GetTrainLiveryScheme(engine, parent, cargo);
	case VEH_Road:
		return (cargo == 255 ? RoadVehInfo(engine)->cargo_type : cargo) == 0 ? LS_BUS : LS_LORRY;
	case VEH_Ship:
		return (cargo == 255 ? ShipVehInfo(engine)->cargo_type : cargo) == 0 ? LS_PASSENGER_SHIP : LS_FREIGHT_SHIP;
	case VEH_Aircraft:
		switch (AircraftVehInfo(engine)->subtype) {
		case 0:
			return LS_HELICOPTER;
		case 1:
			return LS_SMALL_PLANE;
		case 3:
			return LS_LARGE_PLANE;
		default:
			return LS_DEFAULT;
		}
	default:
		return LS_DEFAULT;
	}
}

// Picks the livery and packs its recolour sprite into a palette word. The parent is the engine
// leading the train, or 0xFFFF for none; a cargo of 255 means the engine's own.
uint32 ChooseEnginePalette(uint engine, Owner company, uint parent, uint cargo)
{
	const Livery *livery = nullptr;
	// Used for an owner that is not a company; being static, it stays valid for the pointer.
	static constexpr Livery none{};
	if (IsValidPlayer(company)) {
		const PlayerRecord *p = GetPlayer(company);
		uint scheme = LS_DEFAULT;
		// Setting 2 applies the schemes to every company and setting 1 only to the interactive
		// player's; any other value leaves everyone with the default livery.
		const bool schemes_apply = _patch_settings.liveries == 2 || (_patch_settings.liveries == 1 && company == _interactive_player);
		if (p->liveries[LS_DEFAULT].in_use && schemes_apply && engine < NUM_ENGINES) {
			scheme = GetEngineLiveryScheme(engine, parent, cargo);
			// A scheme the company has not put to use falls back to its default colours.
			if (!p->liveries[scheme].in_use) scheme = LS_DEFAULT;
		}
		livery = &p->liveries[scheme];
	} else {
		livery = &none;
	}
	uint32 pal = PALETTE_ONE_COLOUR_BASE + livery->colour1;
	if (engine < NUM_ENGINES && (_engine_info[engine].model_flags & EBI_TWO_COLOUR)) {
		// Each second colour has its own block of 16 sprites: colours 3 and 2 give 5638 + 3 + 32 =
		// 5673.
		pal = PALETTE_TWO_COLOUR_BASE + livery->colour1 + 16 * livery->colour2;
	}
	// The sprite number goes into the upper 16 bits, leaving the lower half for the flag: 775
	// becomes 0x03070000 before the flag is added.
	return pal << 16 | SPRITE_RECOLOUR_FLAG;
}

uint32 GetEngineColourPalette(uint engine, Owner company)
{
	return ChooseEnginePalette(engine, company, 0xFFFF, 255);
}

uint32 GetVehicleColourPalette(const Vehicle *v)
{
	if (v->type != VEH_Train) return ChooseEnginePalette(v->engine, v->owner, 0xFFFF, v->cargo_type);
	const uint consist = v->u.rail.consist_engine;
	if (consist == 0xFFFF) return ChooseEnginePalette(v->engine, v->owner, 0xFFFF, v->cargo_type);
	// These parts are looked up as if they were the leading engine, so they take its scheme and
	// not that of a wagon.
	if (IsArticulatedPart(v) || UsesWagonOverride(v)) return ChooseEnginePalette(consist, v->owner, consist, v->cargo_type);
	// An ordinary wagon keeps its own engine number, and the leading engine only sets its
	// traction: a wagon with cargo 0 behind an engine of traction kind 2 gets the electric
	// passenger wagon scheme, if it is in use.
	return ChooseEnginePalette(v->engine, v->owner, consist, v->cargo_type);
}
