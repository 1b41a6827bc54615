/** @file default.cpp The default computer player's turn: company business, the state table and the upkeep of its network and fleet. */
#include "ai/default/default.h"

#include "ai/ai.h"
#include "ai/default/default_table.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gui/gui.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/track.h"
#include "world/tunnelbridge.h"
#include "world/tunnelbridge_map.h"

#include <algorithm>
#include <vector>

// Carries out one turn of a computer company: it first deals with a pending bankruptcy sale, then
// loan and headquarters, and last runs one handler picked from a table by the state number in the
// company's aidefault record. That record carries the work between turns: a handler does a bounded
// piece, keeps its position in fields such as step_count, cur_vehicle and end_a, and sets the
// state that runs next. The upkeep path scans the map for loose track ends and lifts them, removes
// stations without orders, reviews the vehicles and then hands over to route choice. Commands act
// for _acting_player, so that must be the company passed in.
uint16 _ai_service_interval;

/** Running price 15: buying a train engine. */
static constexpr uint PRICE_BUILD_RAIL_ENGINE = 15;
/** Engine reliability at or below which a vehicle is renewed and an engine is not bought. */
static constexpr uint16 AI_MIN_RELIABILITY = 35388;

static bool AiFailed(CommandResult r)
{
	return CommandFailed(r);
}

// Scales the station price by rail type, and the loan limits grow with it: a price of 200 gives
// 300 for type 2, 400 for type 3 and stays 200 otherwise. The product is formed in 64 bits and
// then saturated, so a high price cannot wrap.
int32 AiGetBasePrice(const PlayerRecord *p)
{
	int64 base = _live_prices[PR_STATION_VALUE];
	switch (p->aidefault.rail_type) {
	case 2: return SaturateCost(base * 3 / 2);
	case 3: return SaturateCost(base * 2);
	default: return (int32)base;
	}
}

/* ---- Engine pickers ---- */

static bool AiEngineUsable(uint e)
{
	// The comparison is strict: an engine at exactly 35388 is refused here, and the vehicle review
	// renews at that same value. Loosening one side alone would let the company buy engines that
	// the review replaces again.
	return IsEngineAvailableToCompany(e, _acting_player) && GetEngine(e)->reliability_level > AI_MIN_RELIABILITY;
}

// Ranks by speed times capacity, so 112 x 20 and 56 x 40 tie at 2240 and the lower engine number
// wins. The rank rises only after the price check, so a strong but unaffordable engine does not
// shut out a weaker affordable one.
uint16 AiPickRoadVehEngine(uint cargo, int32 money, TileIndex tile)
{
	uint16 best = INVALID_ENGINE;
	int32 best_rank = -1;
	for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES; e++) {
		if (!AiEngineUsable(e)) continue;
		const RoadVehicleInfo *rvi = RoadVehInfo(e);
		if (rvi->cargo_type != cargo && !IsEngineRefittableTo(e, cargo)) continue;
		int32 rank = (int32)rvi->max_speed * rvi->capacity;
		if (rank <= best_rank) continue;
		// Without CMDF_EXECUTE this only tests the purchase and yields its price. It comes after
		// the rank test, so engines that could not win cost no command.
		CommandResult cost = ExecuteCommand(tile, e, 0, 0, CMD_BUY_ROAD_VEH);
		if (AiFailed(cost)) continue;
		int64 total = cost;
		// An engine for another cargo must be affordable together with its refit.
		if (rvi->cargo_type != cargo) total += GetRefitCost(e);
		if (total > money) continue;
		best_rank = rank;
		best = (uint16)e;
	}
	return best;
}

// Takes the affordable engine with the highest ai_rank; on a tie the higher engine number wins,
// unlike the road picker. Bit 0 of flag leaves out multihead engines.
uint16 AiPickTrainEngine(uint rail_type, int32 money, uint flag, TileIndex tile)
{
	uint16 best = INVALID_ENGINE;
	int best_rank = 0;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		if (!AiEngineUsable(e)) continue;
		const Engine *eng = GetEngine(e);
		// The range check must come first because railtype indexes the rail type table. The mask
		// holds one bit per rail type: 6 (binary 110) accepts types 1 and 2 but not 0.
		if (eng->railtype >= RAILTYPE_END || ((GetRailTypeInfo(eng->railtype)->compatible_railtypes >> rail_type) & 1) == 0) continue;
		const RailVehicleInfo *rvi = RailVehInfo(e);
		if (rvi->info_flags & RVI_WAGON) continue;
		if ((flag & 1) && (rvi->info_flags & RVI_MULTIHEAD)) continue;
		CommandResult cost = ExecuteCommand(tile, e, 0, 0, CMD_BUY_RAIL_VEH);
		if (AiFailed(cost) || cost > money) continue;
		if (rvi->ai_rank >= best_rank) {
			best_rank = rvi->ai_rank;
			best = (uint16)e;
		}
	}
	return best;
}

// Uses price as the measure of quality: the dearest aircraft within the money wins, the later one
// on a tie. class_bit must equal bit 0 of the subtype, which lets a replacement stay in the class
// of the old aircraft.
uint16 AiPickAircraftEngine(int32 money, uint class_bit)
{
	uint16 best = INVALID_ENGINE;
	int32 best_cost = 0;
	for (uint e = AIRCRAFT_ENGINES_INDEX; e < AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES; e++) {
		if (!AiEngineUsable(e)) continue;
		if ((AircraftVehInfo(e)->subtype & 1) != class_bit) continue;
		CommandResult cost = ExecuteCommand(0, e, 0, CMDF_QUERY_COST, CMD_BUILD_AIRCRAFT);
		if (AiFailed(cost)) continue;
		if (cost >= best_cost && cost <= money) {
			best_cost = cost;
			best = (uint16)e;
		}
	}
	return best;
}

/* ---- Company business ---- */

/** Offers a company for sale to the next candidate; true when the turn ends here. */
static bool AiOfferCompanyForSale(PlayerRecord *p)
{
	if (p->bankruptcy_timeout != 0) {
		// Falls by 8 a turn while the interactive company considers the offer: from 4440 it
		// reaches zero on the 555th turn, when the offer window closes.
		p->bankruptcy_timeout = (int16)(p->bankruptcy_timeout - 8);
		if (p->bankruptcy_timeout > 0) return true;
		p->bankruptcy_timeout = 0;
		CloseWindowByKey(WCLS_COMPANY_SALE_OFFER, _acting_player);
		if (_interactive_player == _acting_player) {
			OpenLeaveGameQuery();
			return true;
		}
		if (!p->computer) return true;
	}

	// 0xFF means there is nobody left to ask; the search below sets it too when it finds no
	// candidate.
	if (p->bankruptcy_offer == 0xFF) return true;

	int32 best_perf = -1;
	PlayerRecord *best = nullptr;
	for (uint i = 0; i < MAX_PLAYERS; i++) {
		PlayerRecord *c = GetPlayer(i);
		// Passes over companies already asked and those up for sale themselves. The second rule
		// also excludes the seller, whose own bankruptcy_offer is nonzero whenever this runs.
		if (!c->active || ((p->bankruptcy_offer >> i) & 1) || c->bankruptcy_offer != 0) continue;
		if (c->economy_history[0].performance_score > best_perf) {
			best_perf = c->economy_history[0].performance_score;
			best = c;
		}
	}
	if (best == nullptr) {
		p->bankruptcy_offer = 0xFF;
		return true;
	}

	// Marked before the outcome is known, so a candidate is not asked twice: with company 3
	// chosen, 0x01 becomes 0x09.
	p->bankruptcy_offer |= (uint8)(1u << best->index);
	if (best->index == _interactive_player) {
		p->bankruptcy_timeout = 4440;
		OpenCompanyTakeoverWindow(_acting_player);
		return true;
	}
	if (!best->computer) return true;
	// The buyer may spend at most half its money: a company valued at 100000 needs a buyer holding
	// 200000.
	if (p->bankruptcy_value <= (best->money >> 1)) {
		Owner self = _acting_player;
		// The takeover has to run as the buyer; the seller is put back afterwards because the
		// caller's turn belongs to it.
		_acting_player = best->index;
		ExecuteCommand(0, p->index, 0, CMDF_EXECUTE, CMD_TAKE_OVER_COMPANY);
		_acting_player = self;
	}
	return true;
}

// Repays above 1400 base prices and borrows below 500; the wide gap keeps a company from switching
// between the two. With a base of 100 it repays above 140000, and borrows below 50000 only if
// recent expenses are under 6000.
static void AiManageLoan(PlayerRecord *p)
{
	int64 base = AiGetBasePrice(p);
	if (p->money > 1400 * base) {
		if (p->loan != 0) ExecuteCommand(0, 0, 0, CMDF_EXECUTE, CMD_REPAY_LOAN);
		return;
	}
	// Spending is booked as negative amounts, so the sum of the current and the last period is
	// negated before it is compared.
	int64 expenses = -((int64)p->cur_economy.expenses + p->economy_history[0].expenses);
	if (p->money < 500 * base && p->loan < GetMaxLoan() && p->stat_count > 1 && expenses < 60 * base) {
		ExecuteCommand(0, 0, 0, CMDF_EXECUTE, CMD_BORROW_MONEY);
	}
}

using AiStateProc = void(PlayerRecord *p);

static void AiStateStartCycle(PlayerRecord *p)
{
	// The track scan uses step_count as its map position and increments it before use, so zero
	// makes it begin at tile 1.
	p->aidefault.step_count = 0;
	p->aidefault.state = AIS_SCAN_TRACK_ENDS;
}

static void AiStateStartVehicleReview(PlayerRecord *p)
{
	// Null makes the review start at pool index 0 instead of after the last vehicle handled.
	p->aidefault.cur_vehicle = nullptr;
	p->aidefault.state = AIS_REVIEW_VEHICLES;
}

// Holds table slots 17 to 19, which have no state id, so that later handlers keep their index. It
// leaves the state as it is.
static void AiStateNothing(PlayerRecord *)
{
}

static void AiStatePickReplacement(PlayerRecord *p);
static void AiStateReplaceVehicle(PlayerRecord *p);
static void AiStateRetireVehicle(PlayerRecord *p);
static void AiStateLiftTrackEnd(PlayerRecord *p);

// Indexed directly by AiDefaultStateId, so the order must match the enum: entry 20 is the
// retirement and entry 23 the track lifting. A new state needs its slot here and a larger
// AIS_COUNT.
static AiStateProc *const _ai_state_procs[AIS_COUNT] = {
    AiStateStartCycle,
    AiStateStartVehicleReview,
    AiStateReviewVehicles,
    AiStatePickReplacement,
    AiStateReplaceVehicle,
    AiStateChooseRoute,
    AiStateBuildDefaultRailBlocks,
    AiStateBuildRail,
    AiStateBuildRailVeh,
    AiStateRemoveRailBlocks,
    AiStateBuildDefaultRoadBlocks,
    AiStateLayRoad,
    AiStateBuyRoadVehicles,
    AiStateRemoveRoadBlocks,
    AiStateSeekAirports,
    AiStateBuildDefaultAirportBlocks,
    AiStateBuyAircraft,
    AiStateNothing, // ships: this player builds none
    AiStateNothing,
    AiStateNothing,
    AiStateRetireVehicle,
    AiStateRemoveIdleStations,
    AiStateScanTrackEnds,
    AiStateLiftTrackEnd,
};

void AiDefault_CompanyStep(PlayerRecord *p)
{
	if (p->bankruptcy_offer != 0) {
		// Each path through the offer returns true, so a company with any offer bit set gets no
		// loan, headquarters or state step this turn.
		if (AiOfferCompanyForSale(p)) return;
	}

	// Set before the state handler runs, because the replacement handler gives this value to the
	// vehicle it buys.
	_ai_service_interval = _patch_settings.servint_ispercent ? 80 : 180;
	if (!p->computer) return;

	AiManageLoan(p);

	// Tile 0 stands for none in both fields. One random tile near the last building site is tried
	// per turn; after a failure hq_tile stays 0 and the next turn tries another.
	if (p->hq_tile == 0 && p->last_build_tile != 0) {
		ExecuteCommand(PickRandomTileNear(p->last_build_tile, 8), 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER,
		               CMD_CONSTRUCT_HEADQUARTERS);
	}

	/* A record from an older or damaged game starts the cycle again rather than run past the table. */
	if (p->aidefault.state >= AIS_COUNT) p->aidefault.state = AIS_START_CYCLE;
	_ai_state_procs[p->aidefault.state](p);
}

bool AiDefault_IsValidBuildRecord(uint8 kind, const AiBuildRecord &b, uint8 build_count)
{
	if (b.rule == 0xFF) return true;
	switch (kind) {
	case 1: {
		if (b.rule >= AI_RAIL_BLOCK_COUNT) return false;
		uint exits = 0;
		// Exits are counted from the block's own entries, as the links below may only name an exit
		// that the block has.
		for (const AiBlockEntry *e = _ai_rail_blocks[b.rule].entries; e->kind != AIBE_END; e++) exits += e->kind == AIBE_EXIT;
		// A rail link keeps the record number in its high four bits and the exit in its low two:
		// 0x21 is exit 1 of record 2, valid only with at least three records and a block of at
		// least two exits.
		for (uint8 link : {b.link_a, b.link_b}) {
			if (link != 0xFF && ((link >> 4) >= build_count || (link & 3) >= exits)) return false;
		}
		return true;
	}
	// A road link keeps its record number in the low four bits, not the high ones as for rail:
	// 0x01 names record 1.
	case 2: return b.rule < AI_ROAD_BLOCK_COUNT && (b.link_a == 0xFF || (b.link_a & 0x0F) < build_count);
	case 4: return b.rule < AI_AIRPORT_BLOCK_COUNT;
	default: return true;
	}
}

/* ---- Vehicle review, replacement and retirement ---- */

static bool AiVehicleIsReviewed(const Vehicle *v)
{
	// A train is judged once, through its front engine, and aircraft subtypes above 2 are skipped,
	// so parts of a vehicle are not replaced or retired by themselves.
	switch (v->type) {
	case VEH_Train: return IsFrontEngine(v);
	case VEH_Road:
	case VEH_Ship: return true;
	case VEH_Aircraft: return v->subtype <= 2;
	default: return false;
	}
}

// Searches the pool from where it last stopped and hands the first vehicle that needs action to
// the replacement or retirement states, which return here. When the pool is exhausted the cycle
// moves on to route choice.
void AiStateReviewVehicles(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	// Starting one past the last vehicle keeps a failed replacement from being picked again in the
	// same pass: after index 41 the search begins at 42.
	uint start = a.cur_vehicle == nullptr ? 0 : a.cur_vehicle->index + 1u;
	for (uint i = start; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0 || v->owner != _acting_player || !AiVehicleIsReviewed(v)) continue;

		// Trains with engine numbers 0 to 2 go to replacement whatever their age or profit, once
		// the company holds more than an eighth of the engine price.
		if (v->type == VEH_Train && v->engine <= 2 && p->money > (_live_prices[PRICE_BUILD_RAIL_ENGINE] >> 3)) {
			a.cur_vehicle = v;
			a.state = AIS_PICK_REPLACEMENT;
			return;
		}
		int64 poor = 5 * (int64)_live_prices[PR_STATION_VALUE];
		// Both years must be poor and the vehicle at least 730 days old, so a new one has time to
		// earn. With a price of 200 the limit is 1000 for each year.
		if (v->age > 729 && v->year_profit < poor && v->prior_year_profit < poor) {
			a.cur_vehicle = v;
			a.step_count = 0;
			a.state = AIS_RETIRE_VEHICLE;
			return;
		}
		// Age 0 is exempt from the reliability test, so a vehicle bought today is not sent
		// straight back for renewal.
		if (v->age >= v->lifespan_days || (v->age != 0 && GetEngine(v->engine)->reliability_level <= AI_MIN_RELIABILITY)) {
			a.cur_vehicle = v;
			a.state = AIS_PICK_REPLACEMENT;
			return;
		}
	}
	a.step_count = 0;
	a.state = AIS_CHOOSE_ROUTE;
}

bool AiIsStoppedInDepot(const Vehicle *v)
{
	if ((v->vehstatus & VS_STOPPED) == 0) return false;
	switch (v->type) {
	case VEH_Train: return IsRailDepotTile(v->tile) && v->u.rail.track == TRACK_IN_DEPOT;
	case VEH_Road: return v->u.road.drive_state == RVSB_IN_DEPOT;
	case VEH_Ship: return v->u.ship.ship_track == SHIP_IN_DEPOT;
	case VEH_Aircraft:
		// Aircraft have no depot value in their movement state as the other types do, so being
		// hidden on a hangar tile stands in for it.
		return (v->vehstatus & VS_INVISIBLE) && IsTileType(v->tile, MP_STATION) && IsHangarGfx(GetStationGfx(v->tile));
	default: return false;
	}
}

/** The commands of one vehicle type; ships have no buying command here: they are retired, never replaced. */
struct AiVehicleCommands {
	uint8 sell, buy, start, to_depot;
};

static const AiVehicleCommands *AiCommandsOf(const Vehicle *v)
{
	static const AiVehicleCommands train = {CMD_SELL_OFF_RAIL_VEH, CMD_BUY_RAIL_VEH, CMD_HALT_RESUME_TRAIN, CMD_HEAD_TRAIN_TO_DEPOT};
	static const AiVehicleCommands road = {CMD_SELL_OFF_ROAD_VEH, CMD_BUY_ROAD_VEH, CMD_HALT_RESUME_ROAD_VEH, CMD_HEAD_ROAD_VEH_TO_DEPOT};
	static const AiVehicleCommands ship = {CMD_SELL_OFF_SHIP, 0, CMD_HALT_RESUME_SHIP, CMD_HEAD_SHIP_TO_DEPOT};
	static const AiVehicleCommands air = {CMD_SELL_OFF_AIRCRAFT, CMD_BUILD_AIRCRAFT, CMD_HALT_RESUME_AIRCRAFT, CMD_HEAD_AIRCRAFT_TO_HANGAR};
	switch (v->type) {
	case VEH_Train: return &train;
	case VEH_Road: return &road;
	case VEH_Ship: return &ship;
	case VEH_Aircraft: return &air;
	default: return nullptr;
	}
}

/** The engine a vehicle would be replaced with, INVALID_ENGINE when none (always for ships). */
static uint16 AiChooseReplacement(const PlayerRecord *p, const Vehicle *v)
{
	// The old vehicle is sold before the new one is bought, so its value counts as money: 10000 in
	// hand and a value of 3000 allow 13000. The sum is capped to fit the pickers' 32-bit
	// parameter.
	int32 money = (int32)std::min<int64>((int64)p->money + v->value, INT32_MAX);
	switch (v->type) {
	case VEH_Train: return AiPickTrainEngine(v->u.rail.railtype, money, 0, v->tile);
	case VEH_Road: return AiPickRoadVehEngine(v->cargo_type, money, v->tile);
	case VEH_Aircraft:
		assert(v->engine >= AIRCRAFT_ENGINES_INDEX && v->engine < AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES);
		return AiPickAircraftEngine(money, AircraftVehInfo(v->engine)->subtype & 1);
	default: return INVALID_ENGINE;
	}
}

// cur_vehicle is kept across turns, and meanwhile its pool slot may have been emptied or reused.
// The handlers check it here before they touch the vehicle; a true result also means AiCommandsOf
// is not null.
static bool AiOwnsVehicle(const Vehicle *v)
{
	return v != nullptr && v->type != 0 && v->owner == _acting_player && AiCommandsOf(v) != nullptr;
}

static void AiStatePickReplacement(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	Vehicle *v = a.cur_vehicle;
	if (!AiOwnsVehicle(v)) {
		a.state = AIS_REVIEW_VEHICLES;
		return;
	}
	if (AiChooseReplacement(p, v) != INVALID_ENGINE) {
		a.state = AIS_REPLACE_VEHICLE;
		// step_count now counts the turns spent waiting for the vehicle to reach a depot.
		a.step_count = 0;
	} else {
		a.state = AIS_REVIEW_VEHICLES;
	}
}

// Acts only on a depot order, so a vehicle that already follows its timetable is left alone.
static void AiVoidDepotOrder(Vehicle *v)
{
	if (v->current_order.type != OT_TO_DEPOT) return;
	/* Giving up on the depot: the vehicle goes back to its timetable at once. */
	v->current_order.type = OT_VOID;
	v->current_order.flags = 0;
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
}

static void AiSendToDepotOrGiveUp(PlayerRecord *p, Vehicle *v, uint cmd)
{
	AiDefaultState &a = p->aidefault;
	if (v->current_order.type != OT_TO_DEPOT) ExecuteCommand(0, v->index, 0, CMDF_EXECUTE, cmd);
	// The caller has already set the state back to the review. Calls 1 to 1387 override that and
	// keep waiting; the 1388th leaves it, and the vehicle returns to traffic unreplaced.
	if (++a.step_count <= AI_BUILD_TURN_LIMIT - 1) {
		a.state = AIS_REPLACE_VEHICLE;
		return;
	}
	AiVoidDepotOrder(v);
}

void AiReinsertOrders(Vehicle *v, const OrderStash *stash)
{
	for (uint i = 0; i <= MAX_ORDERS_PER_VEHICLE && stash->orders[i].type != OT_EMPTY; i++) {
		const Order &o = stash->orders[i];
		// Packs type, flags and destination into one word: type 1, flags 2 and destination 5 give
		// 0x00050201.
		uint32 p2 = o.type | (uint32)o.flags << 8 | (uint32)o.destination << 16;
		// The upper half of p1 is the insert position. A failure ends the loop, since later orders
		// would no longer line up with their positions.
		if (!DoCommandP(0, v->index | (i << 16), p2, nullptr, CMD_INSERT_ORDER)) break;
	}
}

// Runs once a turn until the vehicle stands in a depot, then sells it, buys the successor on the
// same tile and hands over the orders.
static void AiStateReplaceVehicle(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	// Set first, so that each early return below resumes the review; only the wait for the depot
	// overrides it.
	a.state = AIS_REVIEW_VEHICLES;
	Vehicle *v = a.cur_vehicle;
	if (!AiOwnsVehicle(v)) return;
	const AiVehicleCommands *cmds = AiCommandsOf(v);

	if (AiIsStoppedInDepot(v)) {
		// Chosen afresh, because money and available engines may have changed during the trip to
		// the depot.
		uint16 engine = AiChooseReplacement(p, v);
		if (engine == INVALID_ENGINE) return;
		static OrderStash stash;
		// Orders and tile are saved before the sale, after which the old vehicle can no longer
		// supply them.
		StashVehicleOrders(v, &stash);
		TileIndex tile = v->tile;
		uint32 sell_p2 = v->type == VEH_Train ? 2 : 0;
		/* After the sale cur_vehicle names a free slot: the review goes on after it. */
		if (AiFailed(ExecuteCommand(0, v->index, sell_p2, CMDF_EXECUTE, cmds->sell))) return;
		if (AiFailed(ExecuteCommand(tile, engine, 0, CMDF_EXECUTE, cmds->buy))) return;
		// The purchase reports its vehicle through this global, so it is read before another
		// command can change it.
		Vehicle *nv = GetVehicle(_new_vehicle_index);
		AiReinsertOrders(nv, &stash);
		// Started after the orders are in, so the vehicle leaves the depot with its timetable.
		ExecuteCommand(0, nv->index, 0, CMDF_EXECUTE, cmds->start);
		ExecuteCommand(0, nv->index, _ai_service_interval, CMDF_EXECUTE, CMD_SET_SERVICE_INTERVAL);
		return;
	}
	AiSendToDepotOrGiveUp(p, v, cmds->to_depot);
}

// Sends the vehicle to a depot and sells it there without a successor. While it travels the state
// is left unchanged, so this handler runs again next turn.
static void AiStateRetireVehicle(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	Vehicle *v = a.cur_vehicle;
	if (!AiOwnsVehicle(v)) {
		a.state = AIS_REVIEW_VEHICLES;
		return;
	}
	const AiVehicleCommands *cmds = AiCommandsOf(v);
	if (AiIsStoppedInDepot(v)) {
		TileIndex tile = v->tile;
		uint32 p2 = v->type == VEH_Train ? 1 : 0;
		ExecuteCommand(tile, v->index, p2, CMDF_EXECUTE, cmds->sell);
		a.state = AIS_REVIEW_VEHICLES;
		return;
	}
	if (v->current_order.type != OT_TO_DEPOT) ExecuteCommand(0, v->index, 0, CMDF_EXECUTE, cmds->to_depot);
	// On the 833rd turn without success the vehicle is released to its timetable, and the review
	// goes on with the next one.
	if (++a.step_count >= 833) {
		AiVoidDepotOrder(v);
		a.state = AIS_REVIEW_VEHICLES;
	}
}

/* ---- Network upkeep ---- */

void AiStateRemoveIdleStations(PlayerRecord *p)
{
	p->aidefault.state = AIS_START_VEHICLE_REVIEW;
	std::vector<uint8> used(GetStationPoolSize(), 0);
	// Walks the whole order pool regardless of owner, so a station that another company's vehicle
	// calls at also counts as used.
	for (uint i = 0; i < _Order_pool.total_items; i++) {
		const Order *o = GetOrder(i);
		if (o->type == OT_TO_STATION && o->destination < used.size()) used[o->destination] = 1;
	}
	for (uint i = 0; i < used.size(); i++) {
		const Station *st = GetStation(i);
		if (!IsValidStation(st) || st->owner != _acting_player || used[i]) continue;
		TileIndex tile = 0;
		// Picks one tile per station, trying road stops, then rail, harbour and airfield. A
		// station with parts left over is met again in the next cycle.
		if (st->bus_stop_list != nullptr) {
			tile = st->bus_stop_list->tile;
		} else if (st->truck_stop_list != nullptr) {
			tile = st->truck_stop_list->tile;
		} else if (st->rail_tile != 0) {
			tile = st->rail_tile;
		} else if (st->harbour_tile != 0) {
			tile = st->harbour_tile;
		} else {
			tile = st->airfield_tile;
		}
		if (tile != 0) ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	}
}

uint8 AiTrackBitsOf(TileIndex tile)
{
	uint32 ts = GetTileTrackStatus(tile, TRANSPORT_RAIL);
	// Folds the two low bytes of the status into one set of track bits, so a piece present in
	// either counts: 0x0201 gives 0x03.
	return (uint8)((ts | ts >> 8) & 0xFF);
}

/** Whether the track of a tile ends at its side s: it touches s, and the neighbour there has nothing to meet it. */
static bool AiSideIsOpen(TileIndex tile, uint8 bits, uint s)
{
	if ((bits & _ai_side_track_mask[s]) == 0) return false;
	// Sides face each other as 0 with 2 and 1 with 3, so s ^ 2 is the neighbour's side that
	// touches this one.
	return (AiTrackBitsOf(AiStep(tile, s)) & _ai_side_track_mask[s ^ 2]) == 0;
}

static bool AiFoundTrackEnd(PlayerRecord *p, TileIndex tile, uint side)
{
	// The track lifting reads its start from end_a: the tile and the side at which the track is
	// open.
	p->aidefault.end_a.cur_tile = tile;
	p->aidefault.end_a.cur_dir = (uint8)side;
	p->aidefault.state = AIS_LIFT_TRACK_END;
	return true;
}

/** Looks at one tile for track that ends nowhere and for depots that lead nowhere; true when the state changed. */
static bool AiScanTile(PlayerRecord *p, TileIndex t)
{
	Owner me = _acting_player;
	switch (GetTileType(t)) {
	case MP_RAILWAY:
		if (!IsTileOwner(t, me)) return false;
		if (IsRailTrackTile(t)) break;
		if (IsRailDepot(t)) {
			uint d = GetRailDepotDirection(t);
			// A depot goes when the tile before it has no track leading to its door. The scan then
			// continues, as the state has not changed.
			if ((AiTrackBitsOf(AiStep(t, d)) & _ai_depot_exit_mask[d]) == 0) ExecuteCommand(t, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
		}
		return false;
	case MP_STREET:
		if (IsLevelCrossingTile(t)) {
			if (!IsTileOwner(t, me)) return false;
			break;
		}
		if (IsRoadDepotTile(t) && IsTileOwner(t, me)) {
			for (uint s = 0; s < 4; s++) {
				TileIndex n = AiStep(t, s);
				// A road depot beside one of the company's own station tiles is kept.
				if (IsTileType(n, MP_STATION) && IsTileOwner(n, me)) return false;
			}
			// Read before the demolition, which removes the depot that holds the direction.
			uint d = GetRoadDepotDirection(t);
			ExecuteCommand(t, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
			// Takes away the road half that led to the depot from the tile in front: direction 2
			// gives 1 << 3, piece bit 8.
			ExecuteCommand(AiStep(t, d), 1u << (d ^ 1), 0, CMDF_EXECUTE, CMD_DIG_UP_ROAD_PIECE);
		}
		return false;
	case MP_TUNNELBRIDGE: {
		if (!IsBridge(t) || !IsBridgeRamp(t) || !IsTileOwner(t, me) || GetBridgeTransportType(t) != TRANSPORT_RAIL) return false;
		// Bits 0 and 5 of m5 select the one side of the ramp to test: neither set gives 0, bit 5
		// gives 2, bit 0 gives 3 and both give 1.
		uint s = ((_m[t].m5 & 0x20) ? 2 : 0) ^ ((_m[t].m5 & 1) ? 3 : 0);
		if (AiSideIsOpen(t, AiTrackBitsOf(t), s)) return AiFoundTrackEnd(p, t, s);
		return false;
	}
	default: return false;
	}

	uint8 bits = AiTrackBitsOf(t);
	// Tiles holding exactly two parallel pieces are passed over, even where one of them ends
	// openly.
	if (bits == TRACK_BIT_VERT || bits == TRACK_BIT_HORZ) return false;
	for (uint s = 0; s < 4; s++) {
		if (AiSideIsOpen(t, bits, s)) return AiFoundTrackEnd(p, t, s);
	}
	return false;
}

void AiStateScanTrackEnds(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	// Limits a turn to four map rows and resumes from step_count: on a 256 x 256 map that is 1024
	// tiles a turn, so 64 turns if nothing is found.
	for (uint i = 0; i < 4 * MapSizeX(); i++) {
		TileIndex t = ++a.step_count;
		if (t >= MapSize()) {
			a.state = AIS_REMOVE_IDLE_STATIONS;
			return;
		}
		if (AiScanTile(p, t)) return;
	}
}

// Removes one piece at end_a and moves end_a to the tile the piece led to, so repeated calls eat
// the line away from its open end. cur_dir is the side where the track is open, and d ^ 2 the
// direction of travel. False means that nothing more could be lifted.
bool AiLiftTrackPiece(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	TileIndex tile = a.end_a.cur_tile;
	uint d = a.end_a.cur_dir & 3;

	if (IsTileType(tile, MP_TUNNELBRIDGE) && IsTunnel(tile)) {
		if (AiFailed(ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE))) return false;
		// Work continues one tile beyond the far portal, in the direction of travel; cur_dir stays
		// valid because a tunnel is straight.
		a.end_a.cur_tile = AiStep(_build_tunnel_endtile, d ^ 2);
		return true;
	}
	if (IsTileType(tile, MP_TUNNELBRIDGE) && IsBridgeRamp(tile)) {
		// Bit 0 of m5 is the bridge's axis: a line that meets the ramp from the side does not run
		// over it, so the lifting stops.
		if ((_m[tile].m5 & 1) != (d & 1)) return false;
		TileIndex other = FindOppositeBridgeRamp(tile);
		if (AiFailed(ExecuteCommand(other, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE))) return false;
		a.end_a.cur_tile = AiStep(other, d ^ 2);
		return true;
	}

	uint bits = AiTrackBitsOf(tile) & _ai_side_track_mask[d];
	if (bits == 0) return false;
	// If several pieces touch the open side, the lowest is followed; the others remain for a later
	// scan to find.
	uint piece = LowestSetBitIndex(bits);
	if (IsTileType(tile, MP_RAILWAY) && HasSignals(tile)) ExecuteCommand(tile, piece, 0, CMDF_EXECUTE, CMD_CLEAR_SIGNAL);
	if (AiFailed(ExecuteCommand(tile, 0, piece, CMDF_EXECUTE, CMD_LIFT_RAIL_PIECE))) return false;

	// Lists the three pieces that can be entered in the direction of travel, with the side where
	// each leaves the tile.
	const AiPieceExit *pairs = _ai_piece_exits[d ^ 2];
	for (uint i = 0; i < 3; i++) {
		if (pairs[i].piece != piece) continue;
		// The next tile is met from its facing side: leaving through side 1 makes side 3 the open
		// one there.
		a.end_a.cur_dir = pairs[i].exit ^ 2;
		a.end_a.cur_tile = AiStep(tile, pairs[i].exit);
		return true;
	}
	return false;
}

static void AiStateLiftTrackEnd(PlayerRecord *p)
{
	// Stays in this state while pieces come off, one call a turn. The scan then resumes after the
	// tile where it found the end, since step_count was not touched.
	if (!AiLiftTrackPiece(p)) p->aidefault.state = AIS_SCAN_TRACK_ENDS;
}

/** Demolishes what a route abandoned on the way had placed of its blocks: every entry, or only depots and stops. */
static void AiRemoveBlocks(PlayerRecord *p, bool rail)
{
	AiDefaultState &a = p->aidefault;
	// Bounded by both the count in use and 4 records, so a larger build_count cannot run past
	// them.
	for (uint i = 0; i < a.build_count && i < 4; i++) {
		const AiBuildRecord &r = a.build[i];
		if (r.rule == 0xFF) continue;
		const AiBlockEntry *e;
		if (rail) {
			// rule indexes the block table, so a number outside it is skipped instead of read.
			if (r.rule >= AI_RAIL_BLOCK_COUNT) continue;
			e = _ai_rail_blocks[r.rule].entries;
		} else {
			if (r.rule >= AI_ROAD_BLOCK_COUNT) continue;
			e = _ai_road_blocks[r.rule].entries;
		}
		for (; e->kind != AIBE_END; e++) {
			// For a road route only depots and stops are demolished; the block's other entries
			// stay on the map.
			if (!rail && e->kind != AIBE_DEPOT && e->kind != AIBE_STATION) continue;
			ExecuteCommand(AiTileOffset(r.use_tile, e->dx, e->dy), 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
		}
	}
	a.state = AIS_START_CYCLE;
}

void AiStateRemoveRailBlocks(PlayerRecord *p)
{
	AiRemoveBlocks(p, true);
}

void AiStateRemoveRoadBlocks(PlayerRecord *p)
{
	AiRemoveBlocks(p, false);
}
