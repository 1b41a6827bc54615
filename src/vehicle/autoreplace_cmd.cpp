/** @file autoreplace_cmd.cpp Renewal and replacement of vehicles standing in a depot: a sequence of ordinary commands per part. */
#include "vehicle/autoreplace.h"

#include "core/misc.h"
#include "core/player.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/misc_gui.h"
#include "window/news.h"

#include <algorithm>
#include <vector>

static constexpr uint8 _buy_cmd[4] = {CMD_BUY_RAIL_VEH, CMD_BUY_ROAD_VEH, CMD_BUY_SHIP, CMD_BUILD_AIRCRAFT};
static constexpr uint8 _sell_cmd[4] = {CMD_SELL_OFF_RAIL_VEH, CMD_SELL_OFF_ROAD_VEH, CMD_SELL_OFF_SHIP, CMD_SELL_OFF_AIRCRAFT};
static constexpr uint8 _refit_cmd[4] = {CMD_CHANGE_TRAIN_CARGO, CMD_CHANGE_ROAD_VEH_CARGO, CMD_CHANGE_SHIP_CARGO,
                                        CMD_CHANGE_AIRCRAFT_CARGO};
static constexpr uint16 _renew_no_money_news[4] = {STR_03A2_TRAIN_COULD_NOT_BE, STR_03A3_ROAD_VEHICLE_COULD_NOT_BE,
                                                   STR_03A4_SHIP_COULD_NOT_BE, STR_03A5_AIRCRAFT_COULD_NOT_BE};
static constexpr uint32 NEWS_VEHICLE_ADVICE = 0x50A00;
static constexpr uint32 MOVE_NO_DESTINATION = 0xFFFFu << 16;

/** The next part a replacement pass visits: articulated parts and rear halves come with the part they belong to. */
static Vehicle *NextReplaceablePart(Vehicle *v)
{
	if (v->type != VEH_Train) return nullptr;
	Vehicle *u = v->next;
	while (u != nullptr && (IsArticulatedPart(u) || IsRearHalfPart(u)))
		u = u->next;
	return u;
}

/** The default cargo of an engine and whether it carries anything. */
static bool GetEngineDefaultCargo(uint engine, uint8 *cargo)
{
	switch (GetEngineSlotType(engine)) {
	case VEH_Train:
		*cargo = RailVehInfo(engine)->cargo_type;
		return RailVehInfo(engine)->capacity != 0;
	case VEH_Road:
		*cargo = RoadVehInfo(engine)->cargo_type;
		return RoadVehInfo(engine)->capacity != 0;
	case VEH_Ship:
		*cargo = ShipVehInfo(engine)->cargo_type;
		return ShipVehInfo(engine)->capacity != 0;
	default:
		/* Aircraft carry passengers. */
		*cargo = 0;
		return true;
	}
}

uint8 GetNewCargoTypeForReplace(const Vehicle *part, uint new_engine)
{
	uint8 default_cargo;
	if (!GetEngineDefaultCargo(new_engine, &default_cargo)) return REPLACE_NO_REFIT;

	if (default_cargo != part->cargo_type && !IsEngineRefittableTo(new_engine, part->cargo_type)) {
		if (part->type != VEH_Train || part->capacity != 0) return REPLACE_REFUSED;
		/* A part that carried nothing takes a cargo the train already carries. */
		for (const Vehicle *u = GetFirstVehicleInChain(const_cast<Vehicle *>(part)); u != nullptr; u = u->next) {
			if (u->capacity == 0) continue;
			if (u->cargo_type == default_cargo) return REPLACE_NO_REFIT;
			if (IsEngineRefittableTo(new_engine, u->cargo_type)) return u->cargo_type;
		}
		return REPLACE_NO_REFIT;
	}

	/* Refits the orders ask for must stay possible. */
	const Vehicle *head = part->type == VEH_Train ? GetFirstVehicleInChain(const_cast<Vehicle *>(part)) : part;
	uint steps = 0;
	for (const Order *o = head->orders; o != nullptr && steps <= MAX_ORDERS_PER_VEHICLE; o = o->next, steps++) {
		if (o->refit_cargo < 12 && IsEngineRefittableTo(part->engine, o->refit_cargo) &&
		    !IsEngineRefittableTo(new_engine, o->refit_cargo)) {
			return REPLACE_REFUSED;
		}
	}

	if (part->cargo_type == default_cargo) return REPLACE_NO_REFIT;
	if (part->cargo_type == 0xFF) return REPLACE_REFUSED;
	return part->cargo_type;
}

void CarryOverCargo(Vehicle *dest, Vehicle *src)
{
	for (Vehicle *s = src; s != nullptr; s = s->next) {
		for (Vehicle *d = dest; d != nullptr && s->load != 0; d = d->next) {
			if (d->cargo_type != s->cargo_type || d->load >= d->capacity) continue;
			uint16 amount = std::min<uint16>(s->load, (uint16)(d->capacity - d->load));
			s->load -= amount;
			d->load += amount;
			d->cargo_age = s->cargo_age;
			d->cargo_origin = s->cargo_origin;
			d->day_count = s->day_count;
			d->tick_count = s->tick_count;
		}
	}
	if (dest->type == VEH_Train) TrainConsistChanged(dest);
}

/** Whether the part is old enough to be renewed or its engine has a replacement rule. */
static bool IsPartDue(const Vehicle *part, const PlayerRecord *p)
{
	if (p->renew_enabled && part->lifespan_days != 0 && part->age - part->lifespan_days >= (int32)p->renew_months * 30) return true;
	return GetReplacementEngine(p->renew_list, part->engine) != INVALID_ENGINE;
}

/** Refits a freshly bought train part on its own at the end of the train, where the refit reaches only it. */
static CommandResult RefitNewTrainPart(Vehicle *head, Vehicle *w, uint8 cargo)
{
	if (IsFrontEngine(w)) return ExecuteCommand(0, w->index, cargo, CMDF_EXECUTE, CMD_CHANGE_TRAIN_CARGO);
	Vehicle *last = GetEndOfVehicleChain(head);
	if (CommandFailed(ExecuteCommand(0, (uint32)last->index << 16 | w->index, 1, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE))) {
		return CMD_RESULT_FAILED;
	}
	return ExecuteCommand(0, w->index, cargo, CMDF_EXECUTE, CMD_CHANGE_TRAIN_CARGO);
}

/** Moves a train part (with its articulated parts, and a front half with its rear half) behind dst, or out on its own
 * when dst is null; false when the move command refuses. */
static bool MoveTrainPart(Vehicle *part, Vehicle *dst)
{
	const uint32 to = dst != nullptr ? (uint32)dst->index << 16 : MOVE_NO_DESTINATION;
	return CommandSucceeded(ExecuteCommand(0, to | part->index, 0, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE));
}

/**
 * Moves the rest of a train (everything behind its front engine but the front's own rear half) behind a new front,
 * part by part in order: a run holding the old rear half is refused by the move command, and a twin-headed engine's
 * rear half usually stands at the train's end. *moved gets each part moved, *before the part it stood behind.
 */
static bool MoveTrainRest(Vehicle *old, Vehicle *w, std::vector<Vehicle *> *moved, std::vector<Vehicle *> *before)
{
	std::vector<Vehicle *> parts, behind;
	Vehicle *prev = old;
	for (Vehicle *u = old->next; u != nullptr; u = u->next) {
		if (IsArticulatedPart(u)) continue;
		if (!IsRearHalfPart(u)) {
			parts.push_back(u);
			behind.push_back(prev);
		}
		prev = u;
	}
	Vehicle *dst = w;
	for (size_t i = 0; i < parts.size(); i++) {
		if (!MoveTrainPart(parts[i], dst)) return false;
		moved->push_back(parts[i]);
		before->push_back(behind[i]);
		dst = parts[i];
	}
	return true;
}

/** Puts moved parts back behind the parts they stood behind, first moved first. */
static void RestoreTrainParts(const std::vector<Vehicle *> &moved, const std::vector<Vehicle *> &before)
{
	for (size_t i = 0; i < moved.size(); i++)
		MoveTrainPart(moved[i], before[i]);
}

/** A step of the replacement failed: the new part is sold again and the part counts as skipped. */
static CommandResult AbandonReplacement(Vehicle *w, CommandResult sale)
{
	ChargeCurrentPlayer(-sale);
	ExecuteCommand(0, w->index, 0, CMDF_EXECUTE, _sell_cmd[w->type - VEH_Train]);
	return 0;
}

/** State of one replacement pass. */
struct ReplacePass {
	Vehicle *v;    ///< the vehicle (train head); changes when its front is replaced
	bool execute;  ///< false for the test pass
	int64 total;   ///< what the successful parts cost
	uint replaced; ///< parts the execution pass really replaced
};

/**
 * Replaces (or in the test pass prices) one due part; the cost, 0 when the part is skipped, or a failure when money
 * is short in the test pass. *next is where the walk goes on.
 */
static CommandResult ReplacePart(ReplacePass *pass, Vehicle *old, const PlayerRecord *p, Vehicle **next)
{
	const uint kind = pass->v->type - VEH_Train;
	const uint32 flags = pass->execute ? CMDF_EXECUTE : 0;
	uint16 rule = GetReplacementEngine(p->renew_list, old->engine);
	const uint new_engine = rule != INVALID_ENGINE ? rule : old->engine;

	const uint8 cargo = GetNewCargoTypeForReplace(old, new_engine);
	if (cargo == REPLACE_REFUSED) return 0;

	/* The sale's money may pay for the purchase. */
	_expense_category = EXPENSES_NEW_VEHICLES;
	const CommandResult sale = ExecuteCommand(0, old->index, 0, 0, _sell_cmd[kind]);
	if (CommandFailed(sale)) return 0;
	ChargeCurrentPlayer(sale);

	const TileIndex tile = old->tile;
	CommandResult cost = ExecuteCommand(tile, new_engine, 3, flags, _buy_cmd[kind]);
	if (CommandFailed(cost)) {
		ChargeCurrentPlayer(-sale);
		return 0;
	}
	if (cargo != REPLACE_NO_REFIT) cost = AddCost(cost, GetRefitCost(new_engine));

	if (!pass->execute) {
		const bool short_of_money = GetCurrentPlayerMoney() < (int64)cost + pass->total;
		ChargeCurrentPlayer(-sale);
		if (short_of_money) return CMD_RESULT_FAILED;
		return AddCost(cost, sale);
	}

	Vehicle *w = GetVehicle(_new_vehicle_index);
	Vehicle *head = pass->v;
	if (cargo != REPLACE_NO_REFIT) {
		/* A refit that fails leaves the part as it was bought; the replacement goes on. */
		CommandResult r =
		    kind == 0 ? RefitNewTrainPart(head, w, cargo) : ExecuteCommand(0, w->index, cargo, CMDF_EXECUTE, _refit_cmd[kind]);
		if (CommandFailed(r)) cost = AddCost(cost, -(int64)GetRefitCost(new_engine));
	}

	const bool is_front = old == head;
	if (kind == 0) {
		if ((old->u.rail.rail_flags & RAILF_REVERSED) && !(w->subtype & TRAIN_SUB_MULTIHEAD) &&
		    (w->next == nullptr || !IsArticulatedPart(w->next))) {
			w->u.rail.rail_flags |= RAILF_REVERSED;
		}
		if (!is_front) {
			Vehicle *prev = GetPrevVehicleInChain(old);
			/* A part refitted at the train's end moves alone; within one train a whole run would not move. */
			const uint32 run = GetFirstVehicleInChain(w) == head ? 0 : 1;
			if (CommandFailed(ExecuteCommand(0, (uint32)prev->index << 16 | w->index, run, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE)) ||
			    !MoveTrainPart(old, nullptr)) {
				/* The train keeps its old part: the new one leaves it again and is sold. */
				if (GetFirstVehicleInChain(w) == head) MoveTrainPart(w, nullptr);
				return AbandonReplacement(w, sale);
			}
		}
	}
	if (is_front) {
		std::vector<Vehicle *> moved, before;
		if (kind == 0 && !MoveTrainRest(old, w, &moved, &before)) {
			RestoreTrainParts(moved, before);
			return AbandonReplacement(w, sale);
		}
		/* The new vehicle joins the old one's list and keeps it alone once the old one is sold. A copy is refused for a
		 * road vehicle with no stop of its kind among its orders (or with no orders) and when the order pool is full:
		 * such a vehicle could never be renewed. */
		if (CommandFailed(ExecuteCommand(0, (uint32)old->index << 16 | w->index, 0, CMDF_EXECUTE, CMD_COPY_OR_SHARE_ORDERS))) {
			RestoreTrainParts(moved, before);
			return AbandonReplacement(w, sale);
		}
		w->order_position = old->order_position;
		RetargetVehicleWindows(old->index, w->index);
		w->service_period = old->service_period;
		w->year_profit = old->year_profit;
		w->prior_year_profit = old->prior_year_profit;
		w->unit_number = old->unit_number;
		w->current_order = old->current_order;
	}

	Vehicle *new_head = is_front ? w : head;
	if (kind == 0) new_head = GetFirstVehicleInChain(new_head);
	CarryOverCargo(new_head, old);

	char name[32] = "";
	if (IsUserNameString(old->name_string)) CopyCustomName(name, old->name_string, name + sizeof(name) - 1);
	const uint16 unit = old->unit_number;

	ChargeCurrentPlayer(-sale);
	CommandResult sold = ExecuteCommand(0, old->index, 0, CMDF_EXECUTE, _sell_cmd[kind]);
	if (CommandSucceeded(sold)) cost = AddCost(cost, sold);

	if (is_front) {
		w->unit_number = unit;
		if (name[0] != '\0') {
			_pending_command_text = name;
			ExecuteCommand(0, w->index, 0, CMDF_EXECUTE, CMD_SET_VEHICLE_NAME);
		}
		pass->v = new_head;
	}
	*next = NextReplaceablePart(w);
	pass->replaced++;
	return cost;
}

/** One pass over the parts; false when money ran short in the test pass. */
static bool RunReplacePass(ReplacePass *pass, const PlayerRecord *p)
{
	pass->total = 0;
	pass->replaced = 0;
	for (Vehicle *part = pass->v; part != nullptr;) {
		Vehicle *next = NextReplaceablePart(part);
		if (IsPartDue(part, p)) {
			CommandResult cost = ReplacePart(pass, part, p, &next);
			if (CommandFailed(cost)) return false;
			pass->total += cost;
		}
		part = next;
	}
	return true;
}

/** Keep-length: wagons leave from the front until the train is no longer than before; true when it fits. */
static bool TrimRenewedTrain(Vehicle *v, uint old_length, int64 *total)
{
	while (v->u.rail.cached_total_length > old_length) {
		Vehicle *wagon = v->next;
		while (wagon != nullptr && !IsWagonEngine(wagon->engine))
			wagon = wagon->next;
		if (wagon == nullptr) return false;
		while (IsArticulatedPart(wagon))
			wagon = GetPrevVehicleInChain(wagon);
		if (CommandFailed(ExecuteCommand(0, wagon->index | MOVE_NO_DESTINATION, 0, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE))) return false;
		CarryOverCargo(v, wagon);
		CommandResult sold = ExecuteCommand(0, wagon->index, 0, CMDF_EXECUTE, CMD_SELL_OFF_RAIL_VEH);
		if (CommandFailed(sold)) return false;
		*total += sold;
	}
	return true;
}

CommandResult MaybeReplaceVehicle(Vehicle *v, bool check_only, bool show_costs)
{
	assert(v->type >= VEH_Train && v->type <= VEH_Aircraft);
	assert(v->vehstatus & VS_STOPPED);
	assert(v->type != VEH_Train || IsFrontEngine(v));

	_acting_player = v->owner;
	const PlayerRecord *p = GetPlayer(v->owner);
	const uint kind = v->type - VEH_Train;
	const uint old_length = v->type == VEH_Train ? (uint)((v->u.rail.cached_total_length + 15) & ~15) : 0;
	const bool restart = v->restart_after_depot != 0;
	v->restart_after_depot = 0;

	ReplacePass pass{v, false, 0, 0};
	const bool money_ok = RunReplacePass(&pass, p) && GetCurrentPlayerMoney() >= pass.total + (int64)p->renew_money;
	if (!money_ok || pass.total == 0) {
		if (!money_ok && !check_only && pass.total != 0 && v->owner == _interactive_player) {
			SetDParam(0, v->unit_number);
			AddNewsItem(_renew_no_money_news[kind], NEWS_VEHICLE_ADVICE, v->index, 0);
		}
		if (restart) v->vehstatus &= (uint8)~VS_STOPPED;
		if (show_costs) _acting_player = OWNER_NONE;
		return CMD_RESULT_FAILED;
	}
	if (check_only) {
		/* Nothing changed: the vehicle stays as it stood. */
		v->restart_after_depot = restart ? 1 : 0;
		return SaturateCost(pass.total);
	}

	pass.execute = true;
	RunReplacePass(&pass, p);
	v = pass.v;
	if (pass.replaced == 0) {
		/* Every step was undone: the vehicle is as it stood and the money as it was. */
		if (restart) v->vehstatus &= (uint8)~VS_STOPPED;
		if (show_costs) _acting_player = OWNER_NONE;
		return CMD_RESULT_FAILED;
	}

	if (v->type == VEH_Train && p->renew_keep_length && !TrimRenewedTrain(v, old_length, &pass.total)) {
		if (v->owner == _interactive_player) {
			SetDParam(0, v->unit_number);
			AddNewsItem(STR_03A6_TRAIN_IS_LONGER_AFTER, NEWS_VEHICLE_ADVICE, v->index, 0);
		}
	}

	if (restart) v->vehstatus &= (uint8)~VS_STOPPED;
	if (show_costs) {
		if (v->owner == _interactive_player) ShowFloatingCostText(SaturateCost(pass.total), v->x_pos, v->y_pos, v->z_level);
		_acting_player = OWNER_NONE;
	}
	return SaturateCost(pass.total);
}

CommandResult CmdRenewDepotContents(TileIndex tile, uint32 flags, uint32, uint32 p2)
{
	if (!IsCompanyVehicleType(p2) || !IsValidTile(tile)) return CMD_RESULT_FAILED;
	const TileType tt = GetTileType(tile);
	if (tt == MP_HOUSE || tt == MP_INDUSTRY || tt == MP_VOID || GetTileOwner(tile) != _acting_player) return CMD_RESULT_FAILED;

	std::vector<Vehicle *> list;
	BuildDepotVehicleList((uint8)p2, tile, &list, nullptr);

	const Owner acting = _acting_player;
	int64 sum = 0;
	bool replaced = false;
	int32 x = 0, y = 0;
	uint8 z = 0;
	for (Vehicle *v : list) {
		if (!IsVehicleInDepot(v)) continue;
		const uint8 status = v->vehstatus, restart = v->restart_after_depot;
		if (!(v->vehstatus & VS_STOPPED)) {
			v->vehstatus |= VS_STOPPED;
			v->restart_after_depot = 1;
		}
		x = v->x_pos;
		y = v->y_pos;
		z = v->z_level;
		CommandResult cost = MaybeReplaceVehicle(v, !(flags & CMDF_EXECUTE), false);
		_acting_player = acting;
		if (!(flags & CMDF_EXECUTE)) {
			/* The test leaves every vehicle as it found it. */
			v->vehstatus = status;
			v->restart_after_depot = restart;
		}
		if (CommandFailed(cost)) continue;
		replaced = true;
		sum += cost;
		if (!(flags & CMDF_EXECUTE)) break;
		_expense_category = EXPENSES_NEW_VEHICLES;
		ChargeCurrentPlayer(cost);
	}
	if (!replaced) return CMD_RESULT_FAILED;
	if ((flags & CMDF_EXECUTE) && acting == _interactive_player) ShowFloatingCostText(SaturateCost(sum), x, y, z);
	return 0;
}
