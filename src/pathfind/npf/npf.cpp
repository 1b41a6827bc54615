/**
 * @file npf.cpp The A*-based pathfinder: keys are (tile, trackdir), costs are lengths (a straight tile 100) plus the
 * npf_ penalties, and the searches run on the one shared A* record inside the asking vehicle's tick.
 */
#include "pathfind/npf/npf.h"

#include "core/landscape.h"
#include "core/settings.h"
#include "pathfind/follow_track.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/tunnelbridge_map.h"
#include "world/water.h"

#include <algorithm>
#include <cstdlib>

// Answers route questions for trains, road vehicles and ships by giving one shared A* record a set
// of callbacks for cost, estimate, goal test and neighbours. A query checks its start, installs
// the callbacks, queues one or two start keys, points the record at a target and a result, and
// runs the search. Each neighbour key inherits the first step and the signal flags of the key
// before it, so the goal key alone tells how the route began. Because the record is shared, one
// search must finish before the next is prepared, and the target and result pointers are cleared
// afterwards.
AyStar _npf_aystar;
static bool _npf_aystar_set_up = false;

static constexpr uint NPF_HASH_BITS = 12;
static constexpr uint NPF_HASH_SIZE = 1 << NPF_HASH_BITS;
static constexpr uint NPF_HASH_HALFBITS = NPF_HASH_BITS / 2;
static constexpr uint NPF_HASH_HALFMASK = (1 << NPF_HASH_HALFBITS) - 1;

/** Map the tile's coordinates mod 64 onto the buckets and spread the trackdirs evenly over them. */
uint NPFHash(uint key1, uint key2)
{
	assert(IsValidTrackdir(key2));
	assert(IsValidTile(key1));
	uint part1 = TileX(key1) & NPF_HASH_HALFMASK;
	uint part2 = TileY(key1) & NPF_HASH_HALFMASK;
	// The tile fills 12 bits and each trackdir shifts it by about 292 buckets. Tile (65, 2) with
	// trackdir 1 gives (1 << 6 | 2) = 66 plus 4096 / 14 = 292, so bucket 358; the modulo wraps
	// sums past 4095.
	return ((part1 << NPF_HASH_HALFBITS | part2) + (NPF_HASH_SIZE * key2 / 14)) % NPF_HASH_SIZE;
}

static const NPFTarget *TargetOf(const AyStar *as)
{
	return static_cast<const NPFTarget *>(as->target);
}

static NPFResult *ResultOf(const AyStar *as)
{
	return static_cast<NPFResult *>(as->result);
}

/* ==== Helpers ==== */

TileIndex NearestStationTile(uint station, TileIndex tile)
{
	const Station *st = GetStation(station);
	if (st == nullptr) return tile;
	/* A station whose platforms are gone has no area to aim into: its sign tile is as near as it gets. */
	if (st->rail_tile == 0 || st->rail_area_w == 0 || st->rail_area_h == 0) return st->base_tile;
	uint x0 = TileX(st->rail_tile), y0 = TileY(st->rail_tile);
	// Each coordinate is clamped to the platform rectangle on its own. With x0 = 10 and a width of
	// 4, x = 30 gives 13, x = 5 gives 10 and x = 12 stays 12.
	uint x = TileX(tile) <= x0 ? x0 : std::min(TileX(tile), x0 + st->rail_area_w - 1);
	uint y = TileY(tile) <= y0 ? y0 : std::min(TileY(tile), y0 + st->rail_area_h - 1);
	return TileXY(x, y);
}

// The side through which a depot is left. The tile must already be known as a depot of this type,
// because each case reads its data as that kind of depot.
DiagDirection GetDepotDirection(TileIndex tile, TransportType type)
{
	assert(IsTileDepotType(tile, type));
	switch (type) {
	case TRANSPORT_RAIL: return GetRailDepotDirection(tile);
	case TRANSPORT_ROAD: return GetRoadDepotDirection(tile);
	case TRANSPORT_WATER: {
		uint part = _m[tile].m5 - WATER_DEPOT_NORTH;
		uint axis = (part >> 1) & 1;
		// Bit 1 of the part picks the axis and bit 0 the end of it: parts 0, 1, 2 and 3 give
		// directions 0, 2, 3 and 1.
		return (DiagDirection)((axis * 3) ^ ((part & 1) * 2));
	}
	default: assert(0); return INVALID_DIAGDIR;
	}
}

// Decides on ownership alone; the caller learns from the track status whether there is a way on.
// The switch marks the cases in which the tile's owner matters, and a tile left unmarked is open
// to anyone.
bool NPFMayEnter(Owner owner, TileIndex tile, DiagDirection enterdir)
{
	bool check = false;
	switch (GetTileType(tile)) {
	case MP_RAILWAY: check = true; break;
	case MP_STATION: {
		StationGfx gfx = GetStationGfx(tile);
		check = gfx < 8 || (gfx >= GFX_TRUCK_BASE && gfx < GFX_OILRIG);
		break;
	}
	case MP_STREET:
		if (IsRoadDepotTile(tile)) {
			check = true;
		} else if (IsLevelCrossingTile(tile)) {
			/* Along the rail the crossing is the rail owner's; along the road it is open. */
			check = DiagDirToAxis(enterdir) != GetCrossingRoadAxis(tile);
		}
		break;
	case MP_WATERWAY: check = IsWaterShipDepot(tile); break;
	case MP_TUNNELBRIDGE:
		if (IsTunnel(tile)) {
			check = GetTunnelTransportType(tile) == TRANSPORT_RAIL;
		} else if (IsBridgeRamp(tile)) {
			check = GetBridgeTransportType(tile) == TRANSPORT_RAIL;
		} else {
			// The owner counts for rail below the bridge, which is met when moving across the
			// bridge's axis.
			check = IsTransportUnderBridge(tile) && GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL &&
			        DiagDirToAxis(enterdir) != GetBridgeAxis(tile);
		}
		break;
	default: break;
	}
	return !check || GetTileOwner(tile) == owner;
}

// Compares the height at the centre of this tile with that of the tile beyond its exit edge. A
// rise of more than 1 costs the slope penalty; level and downhill steps are free.
uint NPFClimbCost(const AyStarKey *key)
{
	TileIndex tile = key->tile;
	DiagDirection d = TrackdirToExitdir((Trackdir)key->direction);
	assert(d < 4);
	/* The tile beyond the map's edge has no height to climb to. */
	uint nx = TileX(tile) + _tileoffs_by_diagdir[d].x;
	uint ny = TileY(tile) + _tileoffs_by_diagdir[d].y;
	// The sums are unsigned, so a step off the low edge wraps to a huge value and these two tests
	// cover all four edges.
	if (nx > MapMaxX() || ny > MapMaxY()) return 0;
	int z1 = (int8)GetPointZ(TileX(tile) * 16 + 8, TileY(tile) * 16 + 8);
	int z2 = (int8)GetPointZ(nx * 16 + 8, ny * 16 + 8);
	return z2 - z1 > 1 ? _patch_settings.npf_rail_slope_penalty : 0;
}

// A tunnel is charged through its two mouths, since the neighbour step jumps from end to end. With
// a measured length of 5, the entry mouth costs 100 and the exit mouth 500.
uint NPFTunnelStepCost(const AyStarKey *key)
{
	TileIndex tile = key->tile;
	assert(IsTunnelTile(tile));
	DiagDirection exitdir = TrackdirToExitdir((Trackdir)key->direction);
	if (GetTunnelDirection(tile) == ReverseDiagDir(exitdir)) {
		/* Just out of the tunnel: the whole way under ground is charged here. */
		TunnelLength tl = MeasureTunnelLength(tile, GetTunnelDirection(tile));
		return 100 * tl.length;
	}
	return 100;
}

/** Whether the key would pass the search's goal test. */
static bool KeyIsGoal(AyStar *as, const AyStarKey *key)
{
	// The probe has no cost and no parent, which is enough because both goal tests read only the
	// item's key.
	AyStarOpenItem probe{};
	probe.step.key = *key;
	return as->goal_test_proc(as, &probe) == AYSTAR_GOAL_FOUND;
}

// Charged when the key does not simply continue the parent's trackdir. The parent must not be
// null, so this cannot be asked for a start key.
static uint CurvePenalty(const AyStarKey *key, const AyStarOpenItem *parent, uint penalty)
{
	return key->direction != NextTrackdir((Trackdir)parent->step.key.direction) ? penalty : 0;
}

/* ==== Costs ==== */

int32 NPFRailStepCost(AyStar *as, AyStarKey *key, AyStarOpenItem *parent)
{
	TileIndex tile = key->tile;
	Trackdir td = (Trackdir)key->direction;
	const PatchSettings &ps = _patch_settings;
	uint cost = 0;
	switch (GetTileType(tile)) {
	case MP_RAILWAY: cost = _npf_step_length[td]; break;
	case MP_STREET: cost = 100; break; // a level crossing
	case MP_STATION: cost = 100 + ps.npf_rail_station_penalty; break;
	case MP_TUNNELBRIDGE: cost = IsTunnel(tile) ? NPFTunnelStepCost(key) : _npf_step_length[td]; break;
	default: break;
	}

	if (IsTileType(tile, MP_RAILWAY) && HasSignals(tile) && HasSignalOnTrackdir(tile, td)) {
		// A reference into the key itself, because the neighbour step hands these flags on from
		// key to key.
		uint32 &flags = key->user[NPF_NODE_FLAGS];
		if (GetSignalStateByTrackdir(tile, td) == SIGSTATE_GO) {
			flags &= ~NPFF_LAST_RED;
		} else {
			// This needs the passed flag as it was before this signal, so the flag is set further
			// down. A red signal after a green one adds no first-red penalty but still counts as
			// the last red.
			if ((flags & NPFF_PASSED_SIGNAL) == 0) {
				SignalType st = GetSignalType(tile);
				cost += (st == SIGNAL_PRE_EXIT || st == SIGNAL_PRE_COMBO) ? ps.npf_rail_firstred_exit_penalty : ps.npf_rail_firstred_penalty;
			}
			flags |= NPFF_LAST_RED;
		}
		flags |= NPFF_PASSED_SIGNAL;
	}

	bool goal = KeyIsGoal(as, key);
	// Tested after the signal update, so a signal on the goal tile itself counts as the last one.
	if (goal && (key->user[NPF_NODE_FLAGS] & NPFF_LAST_RED)) cost += ps.npf_rail_lastred_penalty;
	cost += NPFClimbCost(key);
	cost += CurvePenalty(key, parent, ps.npf_rail_curve_penalty);
	/* A depot on the way is a place to turn round in, at a price. */
	if (IsTileDepotType(tile, TRANSPORT_RAIL) && !goal) cost += ps.npf_rail_depot_reverse_penalty;
	// A larger sum would turn negative in the cast, and -1 is the value that refuses a key.
	return (int32)std::min<uint>(cost, INT32_MAX);
}

int32 NPFRoadStepCost(AyStar *, AyStarKey *key, AyStarOpenItem *)
{
	TileIndex tile = key->tile;
	const PatchSettings &ps = _patch_settings;
	uint cost = 0;
	switch (GetTileType(tile)) {
	case MP_STREET:
		cost = 100;
		if (IsLevelCrossingTile(tile)) cost += ps.npf_crossing_penalty;
		break;
	case MP_TUNNELBRIDGE: cost = IsTunnel(tile) ? NPFTunnelStepCost(key) : 100; break;
	default: break; // road stops and depots
	}
	cost += NPFClimbCost(key);
	// Bends are read from the trackdir alone, without the parent. Trackdirs 0, 1, 8 and 9 are
	// straight: 9 & 7 = 1 is free, while 10 & 7 = 2 pays.
	if ((key->direction & 7) > 1) cost += ps.npf_road_curve_penalty;
	return (int32)std::min<uint>(cost, INT32_MAX);
}

int32 NPFWaterStepCost(AyStar *, AyStarKey *key, AyStarOpenItem *parent)
{
	TileIndex tile = key->tile;
	Trackdir td = (Trackdir)key->direction;
	uint cost = _npf_step_length[td];
	if (IsTileType(tile, MP_STATION) && IsBuoyTile(tile) && (td & 7) <= 1) cost += _patch_settings.npf_buoy_penalty;
	cost += CurvePenalty(key, parent, _patch_settings.npf_water_curve_penalty);
	return (int32)std::min<uint>(cost, INT32_MAX);
}

/* ==== Estimates, goals and the result ==== */

int32 NPFEstimateZero(AyStar *, AyStarKey *, AyStarOpenItem *)
{
	// With no estimate, keys are ordered by path cost alone. The result is not touched either, so
	// a failed depot search keeps first_trackdir at INVALID_TRACKDIR.
	return 0;
}

// Besides guiding the search, this records the first step of the path to the closest key met. A
// search that cannot reach its target therefore still returns a heading.
int32 NPFEstimateToTarget(AyStar *as, AyStarKey *key, AyStarOpenItem *)
{
	const NPFTarget *target = TargetOf(as);
	NPFResult *result = ResultOf(as);
	TransportType type = (TransportType)as->user_words[NPF_TYPE];
	// For a train bound for a station the aim is chosen anew for each key, since another platform
	// tile may be the nearest from here.
	TileIndex to = (type == TRANSPORT_RAIL && target->station != 0xFFFF) ? NearestStationTile(target->station, key->tile) : target->tile;
	uint64 dist;
	if (type == TRANSPORT_ROAD) {
		dist = (uint64)TileDistanceManhattan(key->tile, to) * 100;
	} else {
		uint dx = (uint)std::abs((int)TileX(key->tile) - (int)TileX(to));
		uint dy = (uint)std::abs((int)TileY(key->tile) - (int)TileY(to));
		// With dx = 5 and dy = 2, m is 2: three straight tiles give 300 and two diagonal ones
		// 2828400 / 10000 = 282, together 582.
		uint m = std::min(dx, dy);
		/* A diagonal tile step is two corner pieces of 70.71; in 64 bits, as the product passes 32 bits on large maps. */
		dist = 100ull * (dx + dy - 2 * m) + 1414200ull * m / 10000;
	}
	uint32 d = (uint32)std::min<uint64>(dist, INT32_MAX);
	// The strict comparison keeps the first of several equally close keys.
	if (d < result->best_estimate) {
		result->best_estimate = d;
		result->first_trackdir = key->user[NPF_TRACKDIR_CHOICE];
	}
	return (int32)d;
}

int32 NPFIsTarget(AyStar *as, AyStarOpenItem *item)
{
	const NPFTarget *target = TargetOf(as);
	TileIndex tile = item->step.key.tile;
	// With a station set, the stored tile is not compared; any tile of that station ends the
	// search.
	if (target->station == 0xFFFF && tile == target->tile) return AYSTAR_GOAL_FOUND;
	if (IsTileType(tile, MP_STATION) && GetStationIndex(tile) == target->station) return AYSTAR_GOAL_FOUND;
	return AYSTAR_STEP_DONE;
}

// Ownership is not tested here, because NPFMayEnter already keeps the search from stepping onto
// another owner's depot.
int32 NPFIsDepot(AyStar *as, AyStarOpenItem *item)
{
	TransportType type = (TransportType)as->user_words[NPF_TYPE];
	assert(type == TRANSPORT_RAIL || type == TRANSPORT_ROAD || type == TRANSPORT_WATER);
	return IsTileDepotType(item->step.key.tile, type) ? AYSTAR_GOAL_FOUND : AYSTAR_STEP_DONE;
}

// Overwrites the closest-key data once a goal is reached. The key is copied whole, since the
// search's steps are freed afterwards.
void NPFStoreResult(AyStar *as, AyStarOpenItem *item)
{
	NPFResult *result = ResultOf(as);
	result->best_estimate = 0;
	result->best_cost = (uint32)item->g;
	result->first_trackdir = item->step.key.user[NPF_TRACKDIR_CHOICE];
	result->end_node = item->step.key;
}

/* ==== Neighbours ==== */

/** The tile one step over the edge, TILE_NONE beyond the map. */
static TileIndex StepOnMap(TileIndex tile, DiagDirection d)
{
	uint x = TileX(tile) + _tileoffs_by_diagdir[d].x;
	uint y = TileY(tile) + _tileoffs_by_diagdir[d].y;
	if (x > MapMaxX() || y > MapMaxY()) return TILE_NONE;
	return TileXY(x, y);
}

/** A road stop (road only) or a depot of the type: a tile entered and left through one side. */
static bool IsOneSidedTile(TileIndex tile, TransportType type, DiagDirection *dir)
{
	if (type == TRANSPORT_ROAD && IsRoadStopTile(tile)) {
		*dir = GetRoadStopDir(tile);
		return true;
	}
	if (IsTileDepotType(tile, type)) {
		*dir = GetDepotDirection(tile, type);
		return true;
	}
	// dir stays unwritten here, so a caller may read it only after a true answer.
	return false;
}

// Finds the next tile, rejects it by height, rail type or owner, then offers each trackdir on
// which the move can continue. The count is zeroed first, so every early return reports a dead
// end.
void NPFVisitNeighbours(AyStar *as, AyStarOpenItem *item)
{
	as->neighbour_count = 0;
	TileIndex src = item->step.key.tile;
	Trackdir t = (Trackdir)item->step.key.direction;
	TransportType type = (TransportType)as->user_words[NPF_TYPE];
	DiagDirection e = TrackdirToExitdir(t);
	DiagDirection side;

	TileIndex dst;
	if (IsTunnelTile(src) && GetTunnelDirection(src) == e) {
		/* The tunnel body is skipped in one step. */
		dst = FindOppositeTunnelEnd(src);
	} else if (type != TRANSPORT_WATER && IsOneSidedTile(src, type, &side)) {
		if (t == DiagdirToDiagTrackdir(ReverseDiagDir(side))) {
			/* Inside, facing the back wall: a train turns round in its depot, a road vehicle has no way on. */
			if (type != TRANSPORT_RAIL) return;
			t = ReverseTrackdir(t);
		}
		dst = StepOnMap(src, side);
	} else {
		dst = StepOnMap(src, e);
	}
	if (dst == TILE_NONE || dst >= MapSize()) return;
	// Taken from t again and not from e, because turning round in a depot has just reversed t.
	DiagDirection move = TrackdirToExitdir(t);

	/* A tunnel mouth cannot be entered from the ground above it. */
	if (IsTunnelTile(dst) && GetTileBaseZ(dst) < GetTileBaseZ(src)) return;
	if (type == TRANSPORT_RAIL) {
		// Testing the range first keeps the shift within the eight type bits. A mask of 5 lets
		// types 0 and 2 through.
		RailTypeIndex rt = GetTrackdirRailType(dst, t);
		if (rt >= 8 || ((as->user_words[NPF_RAILTYPES] >> rt) & 1) == 0) return;
	}
	if (!NPFMayEnter((Owner)as->user_words[NPF_OWNER], dst, move)) return;

	TrackdirBits trackdirs;
	if (type != TRANSPORT_WATER && IsOneSidedTile(dst, type, &side)) {
		// Offers just the inward trackdir. The mask by direction of movement below removes it
		// unless the vehicle arrives through the open side, so the back and flanks are closed.
		trackdirs = TrackdirToTrackdirBits(DiagdirToDiagTrackdir(ReverseDiagDir(side)));
	} else {
		trackdirs = (TrackdirBits)GetTileTrackStatus(dst, type);
	}
	trackdirs &= TRACKDIR_BIT_MASK & DiagdirReachesTrackdirs(move);
	if (_patch_settings.forbid_90_deg && (type == TRANSPORT_RAIL || type == TRANSPORT_WATER)) {
		trackdirs &= (TrackdirBits)~TrackCrossesTrackdirs(TrackdirToTrack(t));
	}

	bool signals = IsTileType(dst, MP_RAILWAY) && HasSignals(dst);
	for (uint n = 0; n < TRACKDIR_END; n++) {
		if (((trackdirs >> n) & 1) == 0) continue;
		/* A one-way signal facing us closes this trackdir and every later one of the tile. */
		if (signals && HasSignalOnTrackdir(dst, ReverseTrackdir((Trackdir)n)) && !HasSignalOnTrackdir(dst, (Trackdir)n)) break;
		AyStarKey &k = as->neighbour_keys[as->neighbour_count++];
		k.tile = dst;
		k.direction = n;
		// A start key has no parent, so its neighbours are first steps and record their own
		// trackdir. Later keys copy that choice, which saves walking the path back at the end.
		k.user[NPF_TRACKDIR_CHOICE] = item->step.parent == nullptr ? n : item->step.key.user[NPF_TRACKDIR_CHOICE];
		// NPFF_FROM_REVERSE travels along unchanged, so the end node shows which of the two starts
		// won.
		k.user[NPF_NODE_FLAGS] = item->step.key.user[NPF_NODE_FLAGS];
	}
}

/* ==== Searches ==== */

void InitNPFSearch()
{
	/* Set up once; a new world only needs empty lists and the node limit of its settings. */
	if (!_npf_aystar_set_up) {
		// Setup fills the function slots, so it has to run before reset can be called through one.
		AyStarMain_Setup(&_npf_aystar, NPFHash, NPF_HASH_SIZE);
		_npf_aystar_set_up = true;
	} else {
		_npf_aystar.reset(&_npf_aystar);
	}
	// Zero makes run go on to the end, which the asserts after each run rely on.
	_npf_aystar.steps_per_call = 0;
	_npf_aystar.cost_limit = 0;
	// Copied here and not per query, so a changed setting takes effect at the next call of this
	// function.
	_npf_aystar.node_limit = _patch_settings.npf_max_search_nodes;
}

// The answer when there is no route. Both numbers start at their maximum, so a real estimate or
// cost compares lower.
static NPFResult EmptyResult()
{
	NPFResult r;
	r.best_estimate = 0xFFFFFFFF;
	r.best_cost = 0xFFFFFFFF;
	r.first_trackdir = INVALID_TRACKDIR;
	r.end_node = AyStarKey{0xFFFFFFFF, 0, {0, 0}};
	return r;
}

/** Whether a start can be searched from: a damaged savegame may give a vehicle no tile or no trackdir. */
static bool IsValidStart(TileIndex tile, uint trackdir)
{
	return tile < MapSize() && IsValidTile(tile) && IsValidTrackdir(trackdir);
}

static AyStarCostProc *CostProcOf(TransportType type)
{
	switch (type) {
	case TRANSPORT_RAIL: return NPFRailStepCost;
	case TRANSPORT_ROAD: return NPFRoadStepCost;
	case TRANSPORT_WATER: return NPFWaterStepCost;
	default: assert(0); return nullptr;
	}
}

// Replaces all the callbacks, since the previous search may have been of another kind. It also
// sets the record up on first use; target and result are left to the caller.
static void SetSearchProcs(AyStarGoalTestProc *goal, AyStarEstimateProc *estimate, TransportType type, Owner owner, uint8 railtypes)
{
	if (!_npf_aystar_set_up) InitNPFSearch();
	_npf_aystar.cost_proc = CostProcOf(type);
	_npf_aystar.estimate_proc = estimate;
	_npf_aystar.goal_test_proc = goal;
	_npf_aystar.goal_found_proc = NPFStoreResult;
	_npf_aystar.neighbours_proc = NPFVisitNeighbours;
	_npf_aystar.user_words[NPF_TYPE] = type;
	_npf_aystar.user_words[NPF_OWNER] = owner;
	_npf_aystar.user_words[NPF_RAILTYPES] = railtypes;
}

static void AddNPFStart(TileIndex tile, Trackdir trackdir, uint32 flags, int32 g)
{
	AyStarKey key{tile, trackdir, {INVALID_TRACKDIR, flags}};
	_npf_aystar.add_start(&_npf_aystar, &key, g);
}

static NPFResult NPFRouteInternal(TileIndex tile1, Trackdir td1, TileIndex tile2, Trackdir td2, const NPFTarget *target,
                                  AyStarGoalTestProc *goal, AyStarEstimateProc *estimate, TransportType type, Owner owner,
                                  uint8 railtypes, uint reverse_penalty)
{
	// Refused before the shared record is touched.
	if (!IsValidStart(tile1, td1)) return EmptyResult();
	/* A station that is not in the pool (a damaged order) is nowhere to go. */
	if (target != nullptr && target->station != 0xFFFF && target->station >= GetStationPoolSize()) return EmptyResult();
	SetSearchProcs(goal, estimate, type, owner, railtypes);
	AddNPFStart(tile1, td1, 0, 0);
	if (IsValidTile(tile2) && IsValidTrackdir(td2)) {
		// The penalty is the second start's opening path cost. With a penalty of 500, a forward
		// route of 900 beats a reversed one of 450, which totals 950.
		AddNPFStart(tile2, td2, NPFF_FROM_REVERSE, (int32)std::min<uint>(reverse_penalty, INT32_MAX));
	}
	NPFResult result = EmptyResult();
	// Depot searches pass no target. This keeps the pointer non-null, although their goal test and
	// estimate do not read it.
	NPFTarget none{0xFFFFFFFF, 0xFFFF};
	_npf_aystar.target = const_cast<NPFTarget *>(target != nullptr ? target : &none);
	_npf_aystar.result = &result;
	[[maybe_unused]] int32 r = _npf_aystar.run(&_npf_aystar);
	assert(r != AYSTAR_STILL_BUSY);
	// The result lives on this call's stack, and the target may too, so neither pointer may
	// outlive the run.
	_npf_aystar.target = nullptr;
	_npf_aystar.result = nullptr;
	return result;
}

NPFResult NPFRouteToTargetTwoStarts(TileIndex tile1, Trackdir trackdir1, TileIndex tile2, Trackdir trackdir2, const NPFTarget *target,
                                    TransportType type, Owner owner, uint8 railtypes)
{
	return NPFRouteInternal(tile1, trackdir1, tile2, trackdir2, target, NPFIsTarget, NPFEstimateToTarget, type, owner, railtypes, 0);
}

NPFResult NPFRouteToTargetOneStart(TileIndex tile, Trackdir trackdir, const NPFTarget *target, TransportType type, Owner owner,
                                   uint8 railtypes)
{
	return NPFRouteToTargetTwoStarts(tile, trackdir, 0xFFFFFFFF, 0, target, type, owner, railtypes);
}

NPFResult NPFRouteToDepotTwoStarts(TileIndex tile1, Trackdir trackdir1, TileIndex tile2, Trackdir trackdir2, TransportType type,
                                   Owner owner, uint8 railtypes, uint reverse_penalty)
{
	return NPFRouteInternal(tile1, trackdir1, tile2, trackdir2, nullptr, NPFIsDepot, NPFEstimateZero, type, owner, railtypes,
	                        reverse_penalty);
}

NPFResult NPFRouteToDepotOneStart(TileIndex tile, Trackdir trackdir, TransportType type, Owner owner, uint8 railtypes)
{
	return NPFRouteToDepotTwoStarts(tile, trackdir, 0xFFFFFFFF, 0, type, owner, railtypes, 0);
}

// Unlike a single target search, this gives no heading on failure: a run that reaches nothing
// keeps its cost at 0xFFFFFFFF and is not copied into the answer.
NPFResult NPFRouteToDepotTrialError(TileIndex tile, Trackdir trackdir, TransportType type, Owner owner, uint8 railtypes)
{
	NPFResult answer = EmptyResult();
	if (!IsValidStart(tile, trackdir)) return answer;

	PfQueue depots;
	init_InsSort(&depots);
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		Depot *d = GetPoolItem<Depot>(&_Depot_pool, i);
		// Slots whose tile is 0 or off the map are dropped before the type and owner lookups read
		// that tile.
		if (d->tile == 0 || d->tile >= MapSize() || !IsTileDepotType(d->tile, type) || GetTileOwner(d->tile) != owner) continue;
		depots.push(&depots, d, (int32)TileDistanceManhattan(tile, d->tile));
	}

	SetSearchProcs(NPFIsTarget, NPFEstimateToTarget, type, owner, railtypes);
	NPFTarget target{0, 0xFFFF};
	uint32 best = 0xFFFFFFFF;
	for (Depot *d; (d = static_cast<Depot *>(depots.pop(&depots))) != nullptr;) {
		/* Nothing farther by straight line can be cheaper than the best way found. */
		if ((uint64)TileDistanceManhattan(tile, d->tile) * 100 > best) break;
		// Each depot gets its own start key and a fresh result, so closest-key data from one run
		// cannot leak into the next.
		AddNPFStart(tile, trackdir, 0, 0);
		NPFResult local = EmptyResult();
		target.tile = d->tile;
		_npf_aystar.target = &target;
		_npf_aystar.result = &local;
		[[maybe_unused]] int32 r = _npf_aystar.run(&_npf_aystar);
		assert(r != AYSTAR_STILL_BUSY);
		// On equal cost the depot tried first stays, which is the one no farther away by distance.
		if (local.best_cost < best) {
			answer = local;
			best = local.best_cost;
		}
	}
	_npf_aystar.target = nullptr;
	_npf_aystar.result = nullptr;
	// The items point into the depot pool and must not be freed; only the list nodes are.
	depots.destroy(&depots, false);
	return answer;
}

void NPFSetTargetFromOrder(NPFTarget *target, const Vehicle *v)
{
	// Only a train with a station order gets a station target. Its tile is measured from the
	// vehicle's position, while the estimate picks the nearest tile again for each key.
	if (v->type == VEH_Train && v->current_order.type == OT_TO_STATION) {
		target->station = v->current_order.destination;
		target->tile = NearestStationTile(target->station, v->tile);
	} else {
		target->station = 0xFFFF;
		target->tile = v->target_tile;
	}
}
