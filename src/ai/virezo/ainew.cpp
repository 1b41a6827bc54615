/**
 * @file ainew.cpp The second computer player: a company that builds road routes only. Between random pauses it
 * plans a bus route between two busy towns or a lorry route between two industries, finds its road, costs it, and
 * builds stops, road, depot and vehicles through deferred commands; between routes it repays its loan and sells
 * vehicles that earn too little.
 */
#include "ai/virezo/ainew.h"

#include "ai/ai.h"
#include "core/date.h"
#include "core/map.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "pathfind/npf/aystar.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/misc_gui.h"
#include "world/depot.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_service.h"

#include <algorithm>
#include <cassert>

namespace {

// The three spare amounts are measured by SpareMoney, so they come on top of the reserve the
// company keeps, not out of its whole balance.
constexpr uint32 PAY_LOAN_SPARE = 40000;
constexpr uint32 BUS_SPARE = 25000;
constexpr uint32 TRUCK_SPARE = 35000;
constexpr uint LOCATE_TRIES = 200;
constexpr uint PLAN_TRIES = 8;
constexpr uint STOP_SEARCH_RADIUS = 10;
constexpr uint STOP_ACCEPTANCE = 8;
constexpr int32 REVIEW_INTERVAL_DAYS = 30;
constexpr int32 NEW_STATION_DAYS = 180;
constexpr uint8 VEHICLE_WAIT = 10;
constexpr uint8 PURCHASE_WAIT = 74;

// The result is negative when the company holds less than the reserve, which is why callers cast
// their limits to signed numbers before they compare.
int32 SpareMoney(const PlayerRecord *p)
{
	return p->money - AI_MONEY_RESERVE;
}

bool RoadVehiclesAllowed()
{
	return !_patch_settings.ai_disable_veh_roadveh;
}

bool RoomForRoadVehicle()
{
	// A free number equal to the limit still passes: with a limit of 50, number 50 may be used and
	// 51 may not.
	return GetFreeUnitNumber(VEH_Road) <= _patch_settings.max_roadveh;
}

/* Places: towns for buses, industries for lorries. */
uint PlacePoolSize(uint8 kind)
{
	return kind == AI_PLACE_TOWN ? GetTownPoolSize() : GetIndustryPoolSize();
}
bool IsPlaceInUse(uint8 kind, uint index)
{
	// The bound is tested first because a remembered index must not reach past the end of the
	// pool.
	if (index >= PlacePoolSize(kind)) return false;
	return kind == AI_PLACE_TOWN ? IsValidTown(GetTown(index)) : IsValidIndustry(GetIndustry(index));
}

// Clearing the wait on the way into a pause makes StateNothing draw a new length. For other states
// the count is left alone, so a state may set it just before the change, as StateBuildDepot does
// for StateBuildVehicle.
void GoTo(PlayerRecord *p, uint8 state)
{
	/* A pause is drawn afresh, not run down from what a building state left in the count. */
	if (state == AI_STATE_NOTHING) p->ainew.wait = 0;
	p->ainew.state = state;
}

/* ---- States ---------------------------------------------------------------------------------------------- */

void StateFirstTime(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_FIRST_TIME);
	if (p->index == 1) ShowErrorBox(STR_0483_THE_SECOND_COMPUTER_PLAYER, 0, 0, 0);
	ai.request.start_north = ai.request.start_south = 0;
	ai.request.goal_north = ai.request.goal_south = 0;
	// The finder is made once and stays in the company's record until AiNew_ReleaseCompany lets it
	// go; each search only resets it.
	if (ai.finder == nullptr) ai.finder = AiNew_NewRouteFinder(&ai.request);
	ai.wait = 0;
	ai.last_review = (uint32)_today;
	// Starting with a plan makes the first wake-up skip the random choice and go for a bus route.
	ai.plan = AI_PLAN_BUS_ROUTE;
	GoTo(p, AI_STATE_WAKE_UP);
}

void StateNothing(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_NOTHING);
	// The draw gives 73 to 220 calls, and this call already counts as one of them. A wait of zero
	// always means that no length has been drawn yet.
	if (ai.wait == 0) ai.wait = GameRandomBelow(148) + 73;
	if (--ai.wait == 0) GoTo(p, AI_STATE_WAKE_UP);
}

void StateWakeUp(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_WAKE_UP);
	// Until a headquarters stands, each call tries one random tile and stays in this state, so no
	// plan is followed before that.
	if (p->hq_tile == 0) {
		AiNew_PlaceHeadquarters(NextGameRandom() % MapSize());
		return;
	}

	// A plan outlives a pause when one of its steps gave up, so it is tried again. The count is
	// shared with StateLocateRoute, which restarts it at 0: a search that ran out leaves 201 here,
	// well past PLAN_TRIES, and so drops the plan at the next wake-up.
	if (ai.plan == AI_PLAN_NONE) {
		// The draw lies between 0 and 255. When neither the loan nor a review comes first, 0 to 84
		// choose lorries, 85 to 99 buses, and the other 156 values leave no plan and lead to
		// another pause.
		uint r = NextGameRandom() & 0xFF;
		if (p->loan != 0 && r < 10 && p->economy_history[0].income > 7000) {
			ai.plan = AI_PLAN_PAY_LOAN;
		} else if ((int32)(_today - (DayNumber)ai.last_review) > REVIEW_INTERVAL_DAYS) {
			ai.plan = AI_PLAN_REVIEW;
			// The date is stamped when the review is planned, so the next interval runs from here
			// and not from the end of the review.
			ai.last_review = (uint32)_today;
		} else if (r < 100 && RoadVehiclesAllowed() && RoomForRoadVehicle()) {
			ai.plan = r < 85 ? AI_PLAN_TRUCK_ROUTE : AI_PLAN_BUS_ROUTE;
		}
		ai.tries = 1;
	} else if (ai.tries++ > (int32)PLAN_TRIES) {
		// When only money is lacking, this is reached at the tenth wake-up with the same plan: the
		// first sets the count to 1 and each later one raises it after the test, so the tenth
		// tests 9 > 8. The state stays at wake-up, and the next call draws a new plan.
		ai.plan = AI_PLAN_NONE;
		return;
	}

	// The setting is tested again because it may have changed since a plan kept over a pause was
	// chosen.
	bool route = ai.plan == AI_PLAN_BUS_ROUTE || ai.plan == AI_PLAN_TRUCK_ROUTE;
	if (route && !RoadVehiclesAllowed()) {
		ai.plan = AI_PLAN_NONE;
		route = false;
	}

	// Too little money is no reason to drop the plan here: the last branch only pauses, and the
	// count of tries decides how long the plan is kept.
	int32 spare = SpareMoney(p);
	if (ai.plan == AI_PLAN_PAY_LOAN && spare > (int32)PAY_LOAN_SPARE) {
		GoTo(p, AI_STATE_PAY_BACK_LOAN);
	} else if (ai.plan == AI_PLAN_REVIEW) {
		GoTo(p, AI_STATE_REVIEW_VEHICLES);
	} else if (route && spare > (int32)(ai.plan == AI_PLAN_BUS_ROUTE ? BUS_SPARE : TRUCK_SPARE)) {
		if (!RoomForRoadVehicle()) {
			ai.plan = AI_PLAN_NONE;
			return;
		}
		ai.kind = ai.plan == AI_PLAN_BUS_ROUTE ? AI_KIND_BUS : AI_KIND_TRUCK;
		// The undecided cargo tells StateLocateRoute to set up a new search in its first call.
		ai.cargo = AI_CARGO_UNDECIDED;
		if (ai.kind == AI_KIND_TRUCK) ai.last_candidate = 0;
		GoTo(p, AI_STATE_LOCATE_ROUTE);
	} else {
		GoTo(p, AI_STATE_NOTHING);
	}
}

/** The next candidate of the search: the remembered one, or a random one to begin with. */
uint CandidateIndex(const AiNewState &ai, uint8 kind)
{
	return ai.scratch == -1 ? GameRandomBelow(PlacePoolSize(kind)) : (uint)ai.scratch;
}

// After a random start the search walks the pool in order and wraps at its end: in a pool of 50,
// index 49 is followed by 0.
void NextCandidate(AiNewState &ai, uint index, uint8 kind)
{
	uint next = index + 1;
	ai.scratch = (int32)(next >= PlacePoolSize(kind) ? 0 : next);
}

/** Whether the two towns have passengers enough for a bus route of their distance. */
bool BusRouteFits(uint a, uint b)
{
	// More unmoved passengers allow a longer route. With 400 and 300 passengers last month, of
	// which 150 and 50 were moved, 500 are left and the towns may be up to 200 tiles apart.
	const Town *ta = GetTown(a), *tb = GetTown(b);
	int64 unmoved =
	    (int64)ta->passengers_last_month + tb->passengers_last_month - ta->passengers_moved_last_month - tb->passengers_moved_last_month;
	return (int64)TileDistanceManhattan(ta->xy, tb->xy) <= unmoved * 4 / 10;
}

bool Produces(const Industry *i)
{
	return i->produced_cargo[0] != CT_NO_CARGO && i->last_month_production[0] > 0;
}
bool Accepts(const Industry *i, uint8 cargo)
{
	return std::find(std::begin(i->accepts_cargo), std::end(i->accepts_cargo), cargo) != std::end(i->accepts_cargo);
}

/** Whether one industry produces what the other accepts, far enough and with enough left over; marks the producer's end. */
bool TruckRouteFits(AiNewState &ai, uint a, uint b)
{
	// The first industry is tried as producer before the second, so it wins when each could supply
	// the other.
	const Industry *ia = GetIndustry(a), *ib = GetIndustry(b);
	const Industry *producer;
	if (Produces(ia) && Accepts(ib, ia->produced_cargo[0])) {
		producer = ia;
	} else if (Produces(ib) && Accepts(ia, ib->produced_cargo[0])) {
		producer = ib;
	} else {
		return false;
	}
	uint distance = TileDistanceManhattan(ia->xy, ib->xy);
	int64 left = (int64)producer->last_month_production[0] - producer->last_month_transported[0];
	// With 100 units left over the distance may be 31 to 70 tiles. Fewer than 45 left over can
	// never fit, because 44 * 7 / 10 is 30, below the least distance.
	if (distance < 31 || (int64)distance > left * 7 / 10) return false;
	// Only the producer's end waits for a full load. RouteProducer later reads these marks to tell
	// which end the cargo comes from.
	ai.from_full_load = producer == ia;
	ai.to_full_load = producer == ib;
	ai.cargo = producer->produced_cargo[0];
	return true;
}

// The first call sets up the search and each later call tests one candidate, so the work is spread
// over many steps. The source is found first, then a partner that fits it.
void StateLocateRoute(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_LOCATE_ROUTE);
	if (ai.cargo == AI_CARGO_UNDECIDED) {
		ai.planned_cost = 0;
		ai.scratch = -1;
		ai.tries = 0;
		ai.from_place = ai.to_place = AI_NO_PLACE;
		ai.from_full_load = ai.to_full_load = 0;
		ai.from_kind = ai.to_kind = ai.kind == AI_KIND_BUS ? AI_PLACE_TOWN : AI_PLACE_INDUSTRY;
		// For lorries this is a placeholder that differs from the undecided value, so the setup is
		// not run again; TruckRouteFits puts in the real cargo.
		ai.cargo = ai.kind == AI_KIND_BUS ? 0 : AI_CARGO_FROM_INDUSTRY;
		return;
	}
	// The 200 tries are shared by both ends: those spent on the source are not given back to the
	// search for its partner.
	if (++ai.tries > (int32)LOCATE_TRIES) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}

	uint8 kind = ai.from_kind;
	if (PlacePoolSize(kind) == 0) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	uint c = CandidateIndex(ai, kind);
	/* Free slots of the pools name no place. */
	if (!IsPlaceInUse(kind, c) || c == ai.from_place) {
		NextCandidate(ai, c, kind);
		return;
	}
	if (ai.from_place == AI_NO_PLACE) {
		if (AiNew_IsGoodEndpoint(p, c, kind)) {
			ai.from_place = c;
			// The partner's search starts at a random place of its own instead of next to the
			// source in the pool.
			ai.scratch = -1;
		} else {
			NextCandidate(ai, c, kind);
		}
		return;
	}

	// The partner is judged only by how it pairs with the source; AiNew_IsGoodEndpoint is not
	// asked about it.
	bool fits = ai.kind == AI_KIND_BUS ? BusRouteFits(ai.from_place, c) : TruckRouteFits(ai, ai.from_place, c);
	if (!fits) {
		NextCandidate(ai, c, kind);
		return;
	}
	ai.to_place = c;
	// Tile 0 marks an end as still open, and StateFindStation relies on it to tell which end is
	// next.
	ai.from_tile = ai.to_tile = 0;
	GoTo(p, AI_STATE_FIND_STATION);
}

/** Stations of the company in a town that have a stop of the kind. */
bool IsOwnStationWithStop(const Station *st, const PlayerRecord *p, const Town *t, uint8 kind)
{
	if (!IsValidStation(st) || st->owner != p->index || st->town != t) return false;
	return GetPrimaryRoadStop(st, kind == AI_KIND_BUS ? ROADSTOP_BUS : ROADSTOP_TRUCK) != nullptr;
}

/** Other companies' stations near a tile that rate the cargo well. */
uint CountRivalStations(const PlayerRecord *p, TileIndex centre, uint radius, uint8 cargo)
{
	uint n = 0;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		// A cargo number beyond the goods table would index past its end, so nothing is counted
		// for it.
		if (!IsValidStation(st) || st->owner == p->index || cargo >= NUM_STATION_CARGO) continue;
		if (TileDistanceManhattan(st->base_tile, centre) <= radius && st->goods[cargo].rating > 49) n++;
	}
	return n;
}

/** The company's stations with a stop of the kind in the town; -1 when one of them is less than 180 days old. */
int CountOwnStations(const PlayerRecord *p, const Town *t, uint8 kind)
{
	int n = 0;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (!IsOwnStationWithStop(st, p, t, kind)) continue;
		// One recent station is enough to refuse the whole town, which gives a new stop time to
		// show results before another is added.
		if (_today - st->built_on < NEW_STATION_DAYS) return -1;
		n++;
	}
	return n;
}

bool OneIn(uint n)
{
	return GameRandomBelow(n) == 0;
}

} // namespace

bool AiNew_IsGoodEndpoint(PlayerRecord *p, uint index, uint8 kind)
{
	if (!IsPlaceInUse(kind, index)) return false;
	if (kind == AI_PLACE_TOWN) {
		const Town *t = GetTown(index);
		if (t->road_works_months != 0) return false;
		// A town with a poor opinion of the company is refused in about one of four draws, since
		// 0x4001 of the 0x10000 values fail.
		if (t->company_rating[p->index] < 0 && (NextGameRandom() & 0xFFFF) <= 0x4000) return false;
		// Fewer than 50 unmoved passengers still pass in one of five draws.
		if ((int64)t->passengers_last_month - t->passengers_moved_last_month < 50 && !OneIn(5)) return false;
		int own = CountOwnStations(p, t, AI_KIND_BUS);
		if (own < 0) return false;
		uint rivals = CountRivalStations(p, t->xy, 10, 0);
		if (rivals >= 3 || (rivals == 2 && !OneIn(5))) return false;
		// Each station the company has here, and the new one, needs 60 passengers a month: with
		// two stations the town must have had 180.
		return t->passengers_last_month >= 60u * (uint)(own + 1);
	}
	if (kind == AI_PLACE_INDUSTRY) {
		const Industry *i = GetIndustry(index);
		if (i->town != nullptr && i->town->company_rating[p->index] < 0 && (NextGameRandom() & 0xFFFF) <= 0x4000) return false;
		// An industry without output can only be the receiving end, so the tests of production and
		// rivals do not apply to it.
		if (i->produced_cargo[0] == CT_NO_CARGO || i->last_month_production[0] == 0) return true;
		if ((int)i->last_month_production[0] - (int)i->last_month_transported[0] < 50) return false;
		// Stations are counted by the industry's town, so industries that belong to one town share
		// the count.
		int own = i->town != nullptr ? CountOwnStations(p, i->town, AI_KIND_TRUCK) : 0;
		if (own < 0) return false;
		uint rivals = CountRivalStations(p, i->xy, 5, i->produced_cargo[0]);
		if (rivals >= 2 || (rivals == 1 && !OneIn(5))) return false;
		return i->last_month_production[0] >= 60u * (uint)(own + 1);
	}
	return true;
}

namespace {

/** Vehicles of the company whose orders call at the station. */
uint CountVehiclesCallingAt(const PlayerRecord *p, uint station)
{
	uint n = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == 0 || v->owner != p->index) continue;
		for (const Order *o = v->orders; o != nullptr; o = o->next) {
			if (o->type == OT_TO_STATION && o->destination == station) {
				n++;
				// A vehicle counts once even when its list names the station several times.
				break;
			}
		}
	}
	return n;
}

/** A bus station of the company in the town with many waiting and few vehicles calling: its stop is used again. */
bool FindReusableStop(const PlayerRecord *p, const Town *t, uint capacity, TileIndex *tile, uint8 *dir)
{
	const AiNewState &ai = p->ainew;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (!IsOwnStationWithStop(st, p, t, AI_KIND_BUS) || ai.cargo >= NUM_STATION_CARGO) continue;
		// The stop must hold more than two loads: with a capacity of 30, at least 61 waiting.
		if ((uint)(st->goods[ai.cargo].cargo_word & 0xFFF) <= 2 * capacity) continue;
		if (CountVehiclesCallingAt(p, st->index) > 10) continue;
		*tile = st->bus_stop_list->tile;
		*dir = GetRoadStopDir(*tile);
		return true;
	}
	return false;
}

/** The clear tile near the town centre that accepts the cargo best and takes a stop; false for none. */
bool FindNewStop(PlayerRecord *p, const Town *t, TileIndex *tile)
{
	AiNewState &ai = p->ainew;
	uint best_acceptance = 0, best_distance = 0;
	CommandResult best_cost = 0;
	TileIndex best = 0;
	int cx = (int)TileX(t->xy), cy = (int)TileY(t->xy);
	for (int y = cy - (int)STOP_SEARCH_RADIUS; y <= cy + (int)STOP_SEARCH_RADIUS; y++) {
		for (int x = cx - (int)STOP_SEARCH_RADIUS; x <= cx + (int)STOP_SEARCH_RADIUS; x++) {
			// The outermost tiles are left out. This also keeps tile 0 free to mean that nothing
			// was found, and the last tile free for AiNew_AnywhereTile.
			if (x < 1 || y < 1 || x >= (int)MapMaxX() || y >= (int)MapMaxY()) continue;
			TileIndex c = TileXY((uint)x, (uint)y);
			if (!IsTileType(c, MP_CLEAR) && !IsTileType(c, MP_TREES)) continue;
			uint16 acceptance[NUM_CARGO] = {};
			GetAcceptanceAroundTiles(acceptance, c, 1, 1, 4);
			uint a = ai.cargo < NUM_CARGO ? acceptance[ai.cargo] : 0;
			if (a < STOP_ACCEPTANCE) continue;
			uint distance = TileDistanceManhattan(c, t->xy);
			// Higher acceptance wins, and distance to the centre only breaks ties. The test stands
			// before the trial builds so that they are made only for tiles that would become the
			// best.
			if (best != 0 && (a < best_acceptance || (a == best_acceptance && distance >= best_distance))) continue;
			CommandResult cost = CMD_RESULT_FAILED;
			// Without the execute flag this only asks whether a stop could stand here in some
			// direction. The direction is not kept, because StateVerifyRoute takes it from the
			// route.
			for (uint8 d = 0; d < 4 && CommandFailed(cost); d++)
				cost = AiNew_QueueStation(ai.kind, c, d, 0);
			if (CommandFailed(cost)) continue;
			best = c;
			best_acceptance = a;
			best_distance = distance;
			best_cost = cost;
		}
	}
	if (best == 0) return false;
	// Only the chosen tile's cost enters the plan, not that of tiles it replaced.
	ai.planned_cost = AddCost(ai.planned_cost, best_cost);
	*tile = best;
	return true;
}

void StateFindStation(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_FIND_STATION);
	uint16 engine = AiNew_ChooseRoadEngine(p, ai.cargo);
	if (engine == AI_NO_ENGINE) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	// Each call settles one end, the source first; once its tile is no longer 0, the next call
	// takes the destination.
	bool source = ai.from_tile == 0;
	uint place = source ? ai.from_place : ai.to_place;
	TileIndex tile = 0;
	uint8 dir = AI_DIR_ANY;
	if (ai.kind == AI_KIND_BUS) {
		const Town *t = GetTown(place);
		if (!FindReusableStop(p, t, RoadVehInfo(engine)->capacity, &tile, &dir) && !FindNewStop(p, t, &tile)) {
			GoTo(p, AI_STATE_NOTHING);
			return;
		}
	} else {
		// A lorry stop has no fixed tile yet: the marker lets the route finder end anywhere around
		// the industry. It is not 0, so the end counts as settled.
		tile = AiNew_AnywhereTile();
	}
	if (source) {
		ai.from_tile = tile;
		ai.from_dir = dir;
		return;
	}
	ai.to_tile = tile;
	ai.to_dir = dir;
	// The value -1 makes StateFindPath fill in the request before it runs the finder.
	ai.scratch = -1;
	GoTo(p, AI_STATE_FIND_PATH);
}

/** The area a route end may lie in: its stop tile, or around the industry. */
void EndArea(const AiNewState &ai, TileIndex tile, uint place, TileIndex *north, TileIndex *south)
{
	if (tile != AiNew_AnywhereTile()) {
		*north = *south = tile;
		return;
	}
	const Industry *i = GetIndustry(place);
	// The area reaches one tile beyond the industry on each side and stays off the map's edge: for
	// x = 20 and width 4 it spans 19 to 24.
	uint x = TileX(i->xy), y = TileY(i->xy);
	*north = TileXY(x > 1 ? x - 1 : 1, y > 1 ? y - 1 : 1);
	*south = TileXY(std::min(x + i->width, MapMaxX() - 1), std::min(y + i->height, MapMaxY() - 1));
	(void)ai;
}

void StateFindPath(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_FIND_PATH);
	if (ai.finder == nullptr) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	if (ai.scratch == -1) {
		AiRouteRequest &r = ai.request;
		EndArea(ai, ai.from_tile, ai.from_place, &r.start_north, &r.start_south);
		EndArea(ai, ai.to_tile, ai.to_place, &r.goal_north, &r.goal_south);
		r.start_dir = ai.from_dir;
		/* The destination stop opens towards the road: the route enters it the other way. */
		r.goal_dir = ai.to_dir == AI_DIR_ANY ? AI_DIR_ANY : ReverseDiagDir(ai.to_dir);
		r.rail = 0;
		r.route_length = 0;
		AiNew_ResetRouteFinder(ai.finder, &r);
		ai.scratch = 0;
	}
	// The finder works in portions. While it is busy the state stays, and the next call goes on
	// with the same search.
	int32 res = ai.finder->run(ai.finder);
	if (res == AYSTAR_STILL_BUSY) return;
	// Three tiles leave at least one inner tile with a neighbour on both sides, which
	// StateFindDepot needs when it reads the entries before and after.
	if (res == AYSTAR_GOAL_FOUND && ai.request.route_length >= 3) {
		ai.scratch = -1;
		GoTo(p, AI_STATE_FIND_DEPOT);
	} else {
		/* Unreachable, too long to keep, or ends that touch. */
		GoTo(p, AI_STATE_NOTHING);
	}
}

bool IsPlainRouteTile(const AiRouteRequest &r, int32 i)
{
	return r.route_flags[i] == AI_ROUTE_PLAIN;
}

void StateFindDepot(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_FIND_DEPOT);
	const AiRouteRequest &r = ai.request;
	const int32 len = r.route_length;

	// A depot the company already has beside the route is taken first, since it adds nothing to
	// the planned cost.
	for (int32 i = 2; i <= len - 3; i++) {
		for (uint8 d = 0; d < 4; d++) {
			TileIndex t = TileAddChecked(r.route[i], _tileoffs_by_diagdir[d].x, _tileoffs_by_diagdir[d].y);
			if (t == TILE_NONE || !IsTileType(t, MP_STREET) || !IsRoadDepotTile(t) || !IsTileOwner(t, p->index)) continue;
			// The step leads from the route to the depot, so the depot must open the opposite way
			// to be entered from this tile.
			if (GetRoadDepotDirection(t) != ReverseDiagDir(d)) continue;
			ai.depot_tile = t;
			ai.depot_dir = GetRoadDepotDirection(t);
			GoTo(p, AI_STATE_VERIFY_ROUTE);
			return;
		}
	}

	// The search goes outwards from the middle, alternating sides: for a length of 9 it tries 4,
	// 5, 3, 6, 2, 7, 1. When one side has run out the other goes on, and the loop ends when both
	// have.
	const int32 middle = len / 2;
	for (int32 k = 0; k < 2 * len; k++) {
		int32 i = middle + ((k & 1) ? (k + 1) / 2 : -(k / 2));
		if (k > 0 && (k & 1) == 0 && i == middle) continue;
		if (i < 1 || i > len - 2) {
			if (middle + (k + 1) / 2 > len - 2 && middle - (k + 1) / 2 < 1) break;
			continue;
		}
		if (!IsPlainRouteTile(r, i) || !IsPlainRouteTile(r, i + 1)) continue;
		for (uint8 d = 0; d < 4; d++) {
			TileIndex t = TileAddChecked(r.route[i], _tileoffs_by_diagdir[d].x, _tileoffs_by_diagdir[d].y);
			// The tiles before and after are part of the route itself, and a depot there would
			// block it.
			if (t == TILE_NONE || t == r.route[i - 1] || t == r.route[i + 1]) continue;
			if (!IsTileType(t, MP_CLEAR) && !IsTileType(t, MP_TREES)) continue;
			if (GetTileSlope(t, nullptr) != SLOPE_FLAT) continue;
			uint8 entrance = ReverseDiagDir(d);
			CommandResult cost = AiNew_QueueDepot(t, entrance, 0);
			if (CommandFailed(cost)) continue;
			ai.depot_tile = t;
			ai.depot_dir = entrance;
			ai.planned_cost = AddCost(ai.planned_cost, cost);
			GoTo(p, AI_STATE_VERIFY_ROUTE);
			return;
		}
	}
	GoTo(p, AI_STATE_NOTHING);
}

const Industry *RouteProducer(const AiNewState &ai)
{
	if (ai.kind != AI_KIND_TRUCK) return nullptr;
	// The producer may have closed since the route was planned, hence the test of the place before
	// it is used.
	uint place = ai.from_full_load ? ai.from_place : ai.to_place;
	return IsPlaceInUse(AI_PLACE_INDUSTRY, place) ? GetIndustry(place) : nullptr;
}

void StateVerifyRoute(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_VERIFY_ROUTE);
	AiRouteRequest &r = ai.request;

	/* Costing moves on at least one tile a call: the route's length bounds it. */
	r.build_position = 0;
	for (int32 n = 0; n <= r.route_length && r.build_position != AI_ROUTE_DONE && ai.state == AI_STATE_VERIFY_ROUTE; n++)
		ai.planned_cost = AddCost(ai.planned_cost, AiNew_LayRouteStretch(p, &r, 0));
	/* A stretch that cannot be laid gave the route up. */
	if (ai.state != AI_STATE_VERIFY_ROUTE) return;

	uint16 engine = AiNew_ChooseRoadEngine(p, ai.cargo);
	if (engine == AI_NO_ENGINE) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	uint count = AiNew_CountVehicles(p, engine, r.route_length);
	// This asks for the price only; no vehicle is bought before the stops, road and depot stand.
	CommandResult price = ExecuteCommand(0, engine, 0, CMDF_QUERY_COST, CMD_BUY_ROAD_VEH);
	if (CommandFailed(price)) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	ai.planned_cost = AddCost(ai.planned_cost, (int64)count * price);
	// By now the sum holds stops, depot, road and vehicles. This is the last test before anything
	// is built, so a route that costs too much leaves nothing on the map.
	if (SpareMoney(p) < ai.planned_cost) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}

	// The route is stored from the destination at index 0 to the source at the last index. Open
	// directions are taken from the step onto the neighbouring route tile, and marker tiles become
	// the route's ends, because StateBuildStation needs exact values.
	const int32 last = r.route_length - 1;
	if (ai.from_dir == AI_DIR_ANY) ai.from_dir = AiNew_StepDirection(r.route[last], r.route[last - 1]);
	if (ai.to_dir == AI_DIR_ANY) ai.to_dir = AiNew_StepDirection(r.route[0], r.route[1]);
	if (ai.from_tile == AiNew_AnywhereTile()) ai.from_tile = r.route[last];
	if (ai.to_tile == AiNew_AnywhereTile()) ai.to_tile = r.route[0];
	ai.to_buy = (uint8)std::min(count, 255u);
	ai.bought = 0;
	ai.scratch = 0;
	GoTo(p, AI_STATE_BUILD_STATION);
}

void StateBuildStation(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_BUILD_STATION);
	// Here scratch is 0 while the source stop is still to be done, then 1 when a station already
	// stood there or 2 when this state built it. Only in the last case may a failure at the
	// destination pull it down.
	bool source = ai.scratch == 0;
	TileIndex tile = source ? ai.from_tile : ai.to_tile;
	uint8 dir = source ? ai.from_dir : ai.to_dir;
	bool built = false;
	if (!IsTileType(tile, MP_STATION)) {
		if (CommandFailed(AiNew_QueueStation(ai.kind, tile, dir, CMDF_EXECUTE))) {
			/* A half-built pair is no use: the source stop goes again when this player put it up. */
			if (!source && ai.scratch == 2) AI_QueueCommand(ai.from_tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
			GoTo(p, AI_STATE_NOTHING);
			return;
		}
		built = true;
	}
	if (source) {
		ai.scratch = built ? 2 : 1;
		return;
	}
	ai.scratch = -1;
	GoTo(p, AI_STATE_BUILD_PATH);
}

/** Extra road away from a lorry stop's entrance, where waiting lorries can stand. */
void LayQueueRoad(TileIndex stop, uint8 stop_dir)
{
	TileIndex entrance = TileAddChecked(stop, _tileoffs_by_diagdir[stop_dir].x, _tileoffs_by_diagdir[stop_dir].y);
	if (entrance == TILE_NONE) return;
	for (uint8 e = 0; e < 4; e++) {
		// The way back to the stop is left out; the other three directions get up to two tiles
		// each, ending at the first that is neither clear nor wooded.
		if (e == ReverseDiagDir(stop_dir)) continue;
		TileIndex cur = entrance;
		for (uint n = 0; n < 2; n++) {
			TileIndex next = TileAddChecked(cur, _tileoffs_by_diagdir[e].x, _tileoffs_by_diagdir[e].y);
			if (next == TILE_NONE || (!IsTileType(next, MP_CLEAR) && !IsTileType(next, MP_TREES))) break;
			// Each step needs two halves, one on either tile, or the pieces would not join.
			AI_QueueCommand(cur, DiagDirToRoadBits(e), 0, CMDF_EXECUTE | CMDF_NOT_ON_WATER, CMD_PAVE_ROAD_PIECE);
			AI_QueueCommand(next, DiagDirToRoadBits(ReverseDiagDir(e)), 0, CMDF_EXECUTE | CMDF_NOT_ON_WATER, CMD_PAVE_ROAD_PIECE);
			cur = next;
		}
	}
}

void StateBuildPath(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_BUILD_PATH);
	if (ai.scratch == -1) {
		ai.request.build_position = -1;
		// The pace depends on the difficulty: speed 0 lays a stretch every 41 calls, speed 4 one
		// every call. The interval is kept in scratch to refill the wait after each stretch.
		ai.wait = (uint32)(4 - _opt.diff.competitor_speed) * 10 + 1;
		ai.scratch = (int32)ai.wait;
		return;
	}
	if (ai.request.build_position != AI_ROUTE_DONE) {
		if (--ai.wait != 0) return;
		ai.wait = (uint32)ai.scratch;
		AiNew_LayRouteStretch(p, &ai.request, CMDF_EXECUTE);
		// The state is tested as well because laying a stretch may have given the route up, and
		// that change must not be overwritten below.
		if (ai.state != AI_STATE_BUILD_PATH || ai.request.build_position != AI_ROUTE_DONE) return;
	}
	if (ai.kind == AI_KIND_TRUCK && !_patch_settings.roadveh_queue) {
		LayQueueRoad(ai.from_tile, ai.from_dir);
		LayQueueRoad(ai.to_tile, ai.to_dir);
	}
	GoTo(p, AI_STATE_BUILD_DEPOT);
}

void StateBuildDepot(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_BUILD_DEPOT);
	// With no first vehicle set, StateGiveOrders writes a new list for the first purchase of this
	// route.
	ai.first_vehicle = INVALID_VEHICLE;
	if (IsTileType(ai.depot_tile, MP_STREET) && IsRoadDepotTile(ai.depot_tile)) {
		if (!IsTileOwner(ai.depot_tile, p->index)) {
			GoTo(p, AI_STATE_NOTHING);
			return;
		}
		// With a depot already standing, the first purchase goes out in the next call.
		ai.wait = 1;
		GoTo(p, AI_STATE_BUILD_VEHICLE);
		return;
	}
	TileIndex front = TileAddChecked(ai.depot_tile, _tileoffs_by_diagdir[ai.depot_dir].x, _tileoffs_by_diagdir[ai.depot_dir].y);
	// A vehicle on the tile in front delays the depot: the state stays and the next call tries
	// again.
	if (front != TILE_NONE && !CheckTileFreeOfVehicles(front)) return;
	if (CommandFailed(AiNew_QueueDepot(ai.depot_tile, ai.depot_dir, CMDF_EXECUTE))) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	ai.wait = VEHICLE_WAIT;
	GoTo(p, AI_STATE_BUILD_VEHICLE);
}

void StateBuildVehicle(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_BUILD_VEHICLE);
	if (ai.to_buy == 0) {
		GoTo(p, AI_STATE_STEP_FINISHED);
		return;
	}
	if (ai.wait > 0) ai.wait--;
	if (ai.wait != 0) return;
	ai.wait = PURCHASE_WAIT;
	uint16 engine = AiNew_ChooseRoadEngine(p, ai.cargo);
	if (engine == AI_NO_ENGINE || CommandFailed(AiNew_QueueVehiclePurchase(p, ai.depot_tile, engine, CMDF_EXECUTE))) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	// The count goes up before the purchase is carried out, because StateStartVehicle uses its
	// lowest bit to choose the first order.
	ai.bought++;
	ai.to_buy--;
	// The purchase is carried out later. The waiting state has no function in the table, so the
	// company stands still until AfterComputerBuyRoadVeh moves it on.
	GoTo(p, AI_STATE_AWAIT_VEHICLE);
}

uint32 OrderWord(uint8 type, uint8 flags, uint destination)
{
	// The type fills the lowest byte, the flags the next and the destination the upper half: type
	// 1, flags 4 and destination 5 give 0x00050401.
	return type | (uint32)flags << 8 | (uint32)destination << 16;
}

void StateGiveOrders(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_GIVE_ORDERS);
	const uint32 v = ai.last_vehicle;
	// Later vehicles take their orders from the first one, so the list is written only once for a
	// route.
	if (ai.first_vehicle != INVALID_VEHICLE) {
		AI_QueueCommand(0, (uint32)ai.first_vehicle << 16 | v, 0, CMDF_EXECUTE, CMD_COPY_OR_SHARE_ORDERS);
		GoTo(p, AI_STATE_START_VEHICLE);
		return;
	}
	ai.first_vehicle = ai.last_vehicle;
	/* Each goes in at the front: the list ends up destination, source, depot. */
	if (_patch_settings.gotodepot) {
		const Depot *depot = FindDepotAtTile(ai.depot_tile);
		if (depot != nullptr)
			AI_QueueCommand(0, v, OrderWord(OT_TO_DEPOT, OFLAG_LISTED_DEPOT, depot->index), CMDF_EXECUTE, CMD_INSERT_ORDER);
	}
	for (bool source : {true, false}) {
		TileIndex tile = source ? ai.from_tile : ai.to_tile;
		// A stop that has gone in the meantime gets no order, since its tile no longer has a
		// station index to name.
		if (!IsTileType(tile, MP_STATION)) continue;
		bool full = ai.kind == AI_KIND_TRUCK && (source ? ai.from_full_load : ai.to_full_load);
		AI_QueueCommand(0, v, OrderWord(OT_TO_STATION, full ? OFLAG_FULL_LOAD : 0, GetStationIndex(tile)), CMDF_EXECUTE, CMD_INSERT_ORDER);
	}
	GoTo(p, AI_STATE_START_VEHICLE);
}

void StateStartVehicle(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	assert(ai.state == AI_STATE_START_VEHICLE);
	/* Every other vehicle starts the other way round: at the list's second order, the others at its first. Orders put
	 * in before the current one move it on, so the first vehicle's list may not start where its sharers' do. */
	const Vehicle *v = ai.last_vehicle < GetVehiclePoolSize() ? GetVehicle(ai.last_vehicle) : nullptr;
	if (v != nullptr && v->type == VEH_Road && v->order_count > 0) {
		// The remainder keeps the target inside a list of one order, where 1 % 1 gives 0.
		uint target = (ai.bought & 1) ? 1 % v->order_count : 0;
		// Adding the count keeps the difference from going below zero. With 3 orders, position 2
		// and target 1 it takes 2 skips: 2 to 0, then 0 to 1.
		uint skips = (target + v->order_count - v->order_position) % v->order_count;
		for (uint i = 0; i < skips; i++)
			AI_QueueCommand(0, ai.last_vehicle, 0, CMDF_EXECUTE, CMD_ADVANCE_ORDER);
	}
	AI_QueueCommand(0, ai.last_vehicle, 0, CMDF_EXECUTE, CMD_HALT_RESUME_ROAD_VEH);
	ai.wait = VEHICLE_WAIT;
	GoTo(p, AI_STATE_BUILD_VEHICLE);
}

void StatePayBackLoan(PlayerRecord *p)
{
	assert(p->ainew.state == AI_STATE_PAY_BACK_LOAN);
	AI_QueueCommand(0, 0, 0, CMDF_EXECUTE, CMD_REPAY_LOAN);
	AI_QueueCommand(0, 0, 0, CMDF_EXECUTE, CMD_REPAY_LOAN);
	GoTo(p, AI_STATE_STEP_FINISHED);
}

bool IsStoppedInRoadDepot(const Vehicle *v)
{
	// Being stopped is not enough, as a vehicle can be halted on the road too; it must stand
	// inside a depot to be sold.
	return v->u.road.drive_state == RVSB_IN_DEPOT && (v->vehstatus & VS_STOPPED) && IsTileType(v->tile, MP_STREET) &&
	       IsRoadDepotTile(v->tile);
}

/** Tags whose vehicle is gone or no longer the company's road vehicle are freed. */
void FreeStaleTags(PlayerRecord *p)
{
	for (AiVehicleTag &tag : p->ainew.tags) {
		// An entry is free only when both fields are 0, because vehicle number 0 is a valid one
		// and may carry flags.
		if (tag.vehicle == 0 && tag.flags == 0) continue;
		const Vehicle *v = tag.vehicle < GetVehiclePoolSize() ? GetVehicle(tag.vehicle) : nullptr;
		if (v == nullptr || v->type != VEH_Road || v->owner != p->index) tag = AiVehicleTag{};
	}
}

bool HasFreeTag(const PlayerRecord *p)
{
	for (const AiVehicleTag &tag : p->ainew.tags) {
		if (tag.vehicle == 0 && tag.flags == 0) return true;
	}
	return false;
}

// Selling takes two reviews or more. The first sends a poor vehicle to a depot and tags it; a
// later one sells it if it stands there by then, or else leaves the tag for the next.
void StateReviewVehicles(PlayerRecord *p)
{
	assert(p->ainew.state == AI_STATE_REVIEW_VEHICLES);
	// Old tags go first, so their places are free for vehicles found in this round.
	FreeStaleTags(p);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Road || v->owner != p->index || v->age <= 360) continue;
		bool poor = v->year_profit + v->prior_year_profit < 1000;
		// This turns the value into hundredths of 65536, so a reliability below 26215, or 40
		// percent, counts as too low.
		bool unreliable = (uint)v->reliability * 25 / 16384 < 40;
		if (!poor && !unreliable) continue;
		uint32 flags = AiNew_GetTagFlags(p, v->index);
		if (flags & AI_TAG_TO_SELL) {
			if (IsStoppedInRoadDepot(v) && CommandSucceeded(AI_QueueCommand(0, v->index, 0, CMDF_EXECUTE, CMD_SELL_OFF_ROAD_VEH))) {
				/* The number may be given to another vehicle: it must not come with "to be sold". */
				AiNew_SetTagFlags(p, v->index, 0);
			}
		} else if (HasFreeTag(p) && CommandSucceeded(AI_QueueCommand(0, v->index, 0, CMDF_EXECUTE, CMD_HEAD_ROAD_VEH_TO_DEPOT))) {
			AiNew_SetTagFlags(p, v->index, AI_TAG_TO_SELL);
		}
	}
	GoTo(p, AI_STATE_STEP_FINISHED);
}

void StateStepFinished(PlayerRecord *p)
{
	assert(p->ainew.state == AI_STATE_STEP_FINISHED);
	// Only here is a plan marked as done. States that give up go straight to the pause and keep it
	// for another try.
	p->ainew.plan = AI_PLAN_NONE;
	GoTo(p, AI_STATE_NOTHING);
}

using StateProc = void(PlayerRecord *p);
// The order must match the numbers of the states, since AiNew_CompanyStep indexes the table with
// them; each function asserts that it was called for its own state.
constexpr StateProc *_ainew_states[AI_NEW_STATE_COUNT] = {
    nullptr,         StateFirstTime,    StateNothing,      StateWakeUp,         StateLocateRoute,  StateFindStation,  StateFindPath,
    StateFindDepot,  StateVerifyRoute,  StateBuildStation, StateBuildPath,      StateBuildDepot,   StateBuildVehicle, nullptr,
    StateGiveOrders, StateStartVehicle, StatePayBackLoan,  StateReviewVehicles, StateStepFinished,
};

} // namespace

TileIndex AiNew_AnywhereTile()
{
	// The map's last tile serves as the marker: on a map of 256 by 256 it is 65535.
	return (MapSizeY() - 1) * MapSizeX() + MapSizeX() - 1;
}

// Each call runs at most one state function, so a change of state takes effect in the next call. A
// state without a function does nothing.
void AiNew_CompanyStep(PlayerRecord *p)
{
	AiNewState &ai = p->ainew;
	if (ai.state == AI_STATE_INIT) {
		ai.tick = 0;
		ai.state = AI_STATE_FIRST_TIME;
		return;
	}
	ai.tick++;
	if (ai.state < AI_NEW_STATE_COUNT && _ainew_states[ai.state] != nullptr) _ainew_states[ai.state](p);
}

void AiNew_ReleaseCompany(PlayerRecord *p)
{
	// The pointer is saved first because resetting the record clears it.
	AyStar *finder = p->ainew.finder;
	p->ainew = AiNewState{};
	if (finder != nullptr) finder->release(finder);
}

void AfterComputerBuyRoadVeh(bool success, TileIndex, uint32, uint32)
{
	if (!IsValidPlayer(_acting_player)) return;
	PlayerRecord *p = GetPlayer(_acting_player);
	AiNewState &ai = p->ainew;
	// A failed purchase ends this attempt with a pause, but the plan stays for the next wake-up.
	if (!success || _new_vehicle_index >= GetVehiclePoolSize()) {
		GoTo(p, AI_STATE_NOTHING);
		return;
	}
	const Vehicle *v = GetVehicle(_new_vehicle_index);
	ai.last_vehicle = v->index;
	ai.state = AI_STATE_GIVE_ORDERS;
	if (v->cargo_type != ai.cargo) {
		// The engine may have been chosen because it can be refitted. If the refit fails, the
		// vehicle cannot serve the route and is sold again.
		if (CommandFailed(AI_QueueCommand(0, v->index, ai.cargo, CMDF_EXECUTE, CMD_CHANGE_ROAD_VEH_CARGO))) {
			AI_QueueCommand(0, v->index, 0, CMDF_EXECUTE, CMD_SELL_OFF_ROAD_VEH);
			GoTo(p, AI_STATE_NOTHING);
		}
	}
}

uint32 AiNew_GetTagFlags(const PlayerRecord *p, uint16 vehicle)
{
	for (const AiVehicleTag &tag : p->ainew.tags) {
		// Without the second test a free entry would match vehicle 0 and hide that vehicle's real
		// tag further on.
		if (tag.vehicle == vehicle && (tag.vehicle != 0 || tag.flags != 0)) return tag.flags;
	}
	return 0;
}

// Flags of 0 free the entry. The result is false only when a new tag is needed and no entry is
// free.
bool AiNew_SetTagFlags(PlayerRecord *p, uint16 vehicle, uint32 flags)
{
	for (AiVehicleTag &tag : p->ainew.tags) {
		if (tag.vehicle == vehicle && (tag.vehicle != 0 || tag.flags != 0)) {
			tag.flags = flags;
			if (flags == 0) tag.vehicle = 0;
			return true;
		}
	}
	if (flags == 0) return true;
	for (AiVehicleTag &tag : p->ainew.tags) {
		if (tag.vehicle == 0 && tag.flags == 0) {
			tag.vehicle = vehicle;
			tag.flags = flags;
			return true;
		}
	}
	return false;
}

uint16 AiNew_ChooseRoadEngine(const PlayerRecord *p, uint8 cargo)
{
	uint16 best = AI_NO_ENGINE;
	uint best_rank = 0;
	for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES; e++) {
		if (!IsEngineAvailableToCompany(e, p->index)) continue;
		const RoadVehicleInfo *rvi = RoadVehInfo(e);
		if (rvi->cargo_type != cargo && !IsEngineRefittableTo(e, cargo)) continue;
		// Engines are ranked by speed times capacity, so 48 with 25 places (1200) beats 56 with 20
		// (1120). On a tie the earlier engine stays.
		uint rank = (uint)rvi->max_speed * rvi->capacity;
		if (best == AI_NO_ENGINE || rank > best_rank) {
			best = (uint16)e;
			best_rank = rank;
		}
	}
	return best;
}

CommandResult AiNew_QueueVehiclePurchase(PlayerRecord *, TileIndex depot, uint16 engine, uint32 flags)
{
	return AI_QueueCommandCb(depot, engine, 0, flags, CMD_BUY_ROAD_VEH, AfterComputerBuyRoadVeh);
}

uint AiNew_CountVehicles(const PlayerRecord *p, uint16 engine, int32 route_length)
{
	const AiNewState &ai = p->ainew;
	const RoadVehicleInfo *rvi = RoadVehInfo(engine);
	/* Slow engines cover less than a tile a day, an extension may give no capacity: both count as at least 1. */
	int64 speed = std::max<int64>(1, (int64)rvi->max_speed * 37 / 2048);
	int64 capacity = std::max<int64>(1, rvi->capacity);
	int64 length = std::max<int32>(route_length, 0);
	int64 n;
	if (ai.kind == AI_KIND_TRUCK) {
		const Industry *producer = RouteProducer(ai);
		int64 production = producer != nullptr ? (int64)producer->last_month_production[0] * 6 / 10 : 0;
		// With production 200, length 60, speed 2 and capacity 20: 120 * 60 / 15 / 2 is 240, which
		// makes 12 loads and, with the one added, 13 lorries. Without a producer the result is 1.
		n = ((production * length) / 15 / speed) / capacity + 1;
	} else {
		// Buses depend on length and speed alone: 60 tiles at speed 2 give 120 / 30, or 4 buses.
		n = std::max<int64>(1, (4 * length / speed) / 30);
	}
	// The limit matches the single byte in which StateVerifyRoute stores the number to buy.
	return (uint)std::min<int64>(n, 255);
}
