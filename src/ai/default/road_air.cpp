/** @file road_air.cpp The default computer player's road and air routes: stop and airport blocks, roads, and their vehicles. */
#include "ai/default/default.h"

#include "ai/default/default_table.h"
#include "core/landscape.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/house.h"
#include "economy/town.h"
#include "pathfind/follow_track.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/track.h"
#include "world/tunnelbridge.h"

#include <algorithm>

// Nonzero makes AiBuildRoadBlock build truck stops and skip the test that the block joins an
// existing street. It is read at the moment of building, so it has to suit the cargo before any
// block is tried.
uint8 _ai_road_stop_is_truck;

// Used for depots, stops and exit tiles. Road pieces go without CMDF_MAY_CLEAR_TOWN, so
// AiBuildRoadBlock spells out their flags separately.
static constexpr uint32 AI_BLOCK_FLAGS = CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER | CMDF_MAY_CLEAR_TOWN;

// The tile type is tested first because the second test only makes sense on a street tile. Callers
// rely on this check before they read the road bits.
static bool AiIsPlainRoad(TileIndex tile)
{
	return IsTileType(tile, MP_STREET) && IsNormalRoadTile(tile);
}

bool AiPaveRoadPiece(TileIndex tile, uint32 flags, uint piece)
{
	/* A street that already runs this way is as good as a new piece: the connection goes on along it. */
	uint bits = _ai_piece_road_bits[piece];
	// All the wanted bits must be there: with bits 5 wanted, a tile holding 13 is done at no cost,
	// while one holding only 4 still goes to the command with the full piece.
	if (AiIsPlainRoad(tile) && (GetRoadBits(tile) & bits) == bits) return true;
	return CommandSucceeded(ExecuteCommand(tile, bits, 0, flags, CMD_PAVE_ROAD_PIECE));
}

/** Runs a block's command, keeping to one town and adding up what clearing its houses costs the rating. */
static CommandResult AiRunBlockCommand(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint cmd, Town **town, int32 *loss)
{
	// Both globals are cleared first because they report on the latest clearing only; a value left
	// by an earlier command would be charged to this block.
	_last_cleared_house_town = nullptr;
	_cleared_house_rating_sum = 0;
	CommandResult r = ExecuteCommand(tile, p1, p2, flags, cmd);
	if (_last_cleared_house_town != nullptr) {
		// One block may take houses from a single town, since only one town's rating is weighed
		// against the loss at the end.
		if (*town != nullptr && *town != _last_cleared_house_town) return CMD_RESULT_FAILED;
		*town = _last_cleared_house_town;
		*loss += _cleared_house_rating_sum;
	}
	return r;
}

// Walks the entries in order, each placed relative to base, and returns the summed cost or a
// failure. Without CMDF_EXECUTE it is a trial that also checks the exits and the town rating. The
// executing run skips those two checks and stops at the first failed entry without undoing earlier
// ones, so a successful trial should come first.
CommandResult AiBuildRoadBlock(TileIndex base, const AiBlockEntry *entries, uint32 flags)
{
	Town *town = nullptr;
	int32 loss = 0;
	bool touches_road = false;
	uint32 f = flags | AI_BLOCK_FLAGS;
	// Summed in 64 bits so that many large costs cannot overflow before SaturateCost turns the
	// total into a result.
	int64 total = 0;
	for (const AiBlockEntry *e = entries; e->kind != AIBE_END; e++) {
		TileIndex tile = AiTileOffset(base, e->dx, e->dy);
		CommandResult r = 0;
		switch (e->kind) {
		case AIBE_TRACK:
			if (AiIsPlainRoad(tile)) {
				// For attribute 12 on a street holding 4, one bit is shared: the block touches a
				// road, but the piece must still be paved. If both bits are present the entry
				// costs nothing, as r stays 0.
				uint present = GetRoadBits(tile) & e->attr;
				if (present != 0) touches_road = true;
				if (present == e->attr) break;
			}
			r = AiRunBlockCommand(tile, e->attr, 0, flags | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_PAVE_ROAD_PIECE, &town, &loss);
			break;
		case AIBE_DEPOT: r = AiRunBlockCommand(tile, e->attr, 0, f, CMD_CONSTRUCT_ROAD_DEPOT, &town, &loss); break;
		case AIBE_STATION: r = AiRunBlockCommand(tile, e->attr, _ai_road_stop_is_truck, f, CMD_CONSTRUCT_ROAD_STOP, &town, &loss); break;
		case AIBE_EXIT:
			// Exits are never built. The trial only makes sure that a road could leave there: the
			// tile must be flat, and either plain road or clearable. The clearing cost enters the
			// trial's total although the executing run does not pay it.
			if (flags & CMDF_EXECUTE) break;
			if (GetTileSlope(tile, nullptr) != SLOPE_FLAT) return CMD_RESULT_FAILED;
			if (!AiIsPlainRoad(tile)) r = AiRunBlockCommand(tile, 0, 0, f, CMD_DEMOLISH_TILE, &town, &loss);
			break;
		default: break;
		}
		if (CommandFailed(r)) return CMD_RESULT_FAILED;
		total += r;
	}
	/* Passengers come on foot from the streets: a bus stop must join the town's roads. */
	if (!_ai_road_stop_is_truck && !touches_road) return CMD_RESULT_FAILED;
	// The rating with this town must cover the loss: a rating of 100 against a loss of 140 fails.
	// It is tested in the trial only, while the houses still stand.
	if ((flags & CMDF_EXECUTE) == 0 && town != nullptr && town->company_rating[_acting_player] < loss) return CMD_RESULT_FAILED;
	return SaturateCost(total);
}

// Takes the first station entry of the block. Block 0 has S(2, -1, 0), so the stop is one tile
// towards lower x from base and the direction is 2. The block number must be below
// AI_ROAD_BLOCK_COUNT, which AiStateLayRoad checks before calling.
TileIndex AiRoadBlockStop(uint block, TileIndex base, uint8 *direction)
{
	for (const AiBlockEntry *e = _ai_road_blocks[block].entries; e->kind != AIBE_END; e++) {
		if (e->kind != AIBE_STATION) continue;
		*direction = e->attr & 3;
		return AiTileOffset(base, e->dx, e->dy);
	}
	*direction = 0;
	return base;
}

// Keeps the blocks of one route apart, which matters when both ends are in the same town. A tile 5
// across and 3 along from a placed block is 8 away and refused; 9 is accepted. Records with rule
// 0xFF are not placed yet and do not count.
bool AiBlockSiteIsFree(const PlayerRecord *p, TileIndex tile)
{
	const AiDefaultState &a = p->aidefault;
	for (uint i = 0; i < a.build_count && i < 4; i++) {
		const AiBuildRecord &r = a.build[i];
		if (r.rule != 0xFF && TileDistanceManhattan(r.use_tile, tile) <= 8) return false;
	}
	return true;
}

/* ---- Road ---- */

static const AiBlockEntry *AiRoadEntries(uint block)
{
	return _ai_road_blocks[block].entries;
}

// The road table's rows all have direction 0, and AiResetRecord leaves a road record's direction
// at 0, so every road block fits. A record given another direction would match none.
static bool AiRoadBlockFits(const PlayerRecord *, uint block, const AiBuildRecord &r)
{
	return _ai_road_blocks[block].direction == r.direction;
}

static bool AiRoadBlockServes(const AiBlockEntry *entries, TileIndex base, uint8 cargo)
{
	TileIndex stop = AiBlockStationTile(entries, base);
	return AiStationSiteServes(stop, 1, 1, _patch_settings.modified_catchment ? 3 : 4, cargo, 8);
}

// AiPlaceBlocks serves roads and airports alike; this table hands it the road versions of the
// steps that differ.
static const AiBlockKind _ai_road_block_kind = {AI_ROAD_BLOCK_COUNT, true, true, AiRoadEntries, AiRoadBlockFits, AiBuildRoadBlock, AiRoadBlockServes};

// Runs one turn of placing and stays in this state while blocks are pending. build_turns is not
// reset on the way to AIS_LAY_ROAD, so AI_BUILD_TURN_LIMIT covers placing and paving together.
void AiStateBuildDefaultRoadBlocks(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	if (++a.build_turns >= AI_BUILD_TURN_LIMIT) {
		a.state = AIS_REMOVE_ROAD_BLOCKS;
		return;
	}
	switch (AiPlaceBlocks(p, _ai_road_block_kind)) {
	case AI_BLOCKS_PLACED:
		// Mode -1 makes AiStateLayRoad begin by picking a link.
		a.mode = -1;
		a.state = AIS_LAY_ROAD;
		break;
	case AI_BLOCKS_FAILED: a.state = AIS_REMOVE_ROAD_BLOCKS; break;
	default: break;
	}
}

// Carried through FollowTrack to collect the point nearest to target. One probe serves all
// starting directions, so the best of them wins.
struct AiRoadProbe {
	TileIndex target;
	TileIndex best_tile;
	uint best_trackdir;
	uint32 best_distance;
};

static bool AiRoadNetworkProbe(TileIndex tile, void *data, uint trackdir, uint, uint8 *)
{
	AiRoadProbe *pr = (AiRoadProbe *)data;
	uint32 dist = TileDistanceManhattan(tile, pr->target);
	// The tile beyond must be plain road too, so that the end can be moved here with a street
	// still ahead of it. On equal distance the later find replaces the earlier.
	if (trackdir < 14 && dist <= pr->best_distance && AiIsPlainRoad(AiStep(tile, _ai_road_trackdir_exit[trackdir]))) {
		pr->best_tile = tile;
		pr->best_trackdir = trackdir;
		pr->best_distance = dist;
	}
	return false;
}

static bool AiIsRoadStopGfxTile(TileIndex t)
{
	if (!IsTileType(t, MP_STATION)) return false;
	uint gfx = GetStationGfx(t);
	return gfx >= 0x43 && gfx <= 0x4A;
}

/** Follows the roads that lead on from the tile ahead; true when they reach the other stop. */
static bool AiFollowExistingRoads(AiConnectionEnd &e, TileIndex target)
{
	// Leaves the end alone unless the streets lead nearer to the target than the tile ahead. If
	// that tile is 12 away and the best point found is 5 away, the end jumps to that point, and
	// paving goes on from there in the same turn.
	TileIndex t = AiStep(e.cur_tile, e.cur_dir);
	if (AiIsRoadStopGfxTile(t) || IsRoadDepotTile(t)) return false;
	uint32 trackdirs = GetTileTrackStatus(t, TRANSPORT_ROAD) & _ai_road_trackdirs_by_dir[e.cur_dir & 3];
	AiRoadProbe pr = {target, 0, 0, 0xFFFFFFFF};
	for (uint td = 0; td < 14; td++) {
		if (((trackdirs >> td) & 1) == 0) continue;
		FollowTrack(t, TRANSPORT_ROAD | FT_NO_VISIT_HASH | FT_NO_REVERSE, _ai_road_trackdir_exit[td], AiRoadNetworkProbe, nullptr, &pr);
	}
	if (pr.best_distance >= TileDistanceManhattan(t, target)) return false;
	if (pr.best_distance == 0) return true;
	e.cur_tile = pr.best_tile;
	e.cur_dir = _ai_road_trackdir_exit[pr.best_trackdir];
	return false;
}

/** One turn of road building towards the other stop; true when the connection is complete. */
static bool AiAdvanceRoad(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	AiConnectionEnd &e = a.end_a;
	// This comes before the search because it may move the end, and the search has to start from
	// the new position.
	if (AiFollowExistingRoads(e, a.end_b.cur_tile)) return true;

	AiRailSearch s;
	AiStartSearch(&s, a, true);
	AiLookahead(&s, e.cur_tile, e.cur_dir);
	if (s.reached == 2 && s.leaf_depth == 0) return true;

	if (AiBuildBestStep(a, s)) {
		/* Stuck: start again from one tile further on, facing back. */
		a.mode = 1;
		// The step uses the old direction, so it must come before the flip. Flipping bit 1 turns
		// direction 0 into 2 and 1 into 3, the opposite way.
		e.cur_tile = AiStep(e.cur_tile, e.cur_dir);
		e.cur_dir ^= 2;
		a.step_count = 0;
	}
	return false;
}

// Mode -1 picks the next link, 1 leads into 2, 2 levels the ground around both ends, and 0 paves.
// The two ends are swapped after each working turn, so the road grows from both sides while the
// code only deals with end_a.
void AiStateLayRoad(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	if (++a.build_turns >= AI_BUILD_TURN_LIMIT) {
		a.state = AIS_REMOVE_ROAD_BLOCKS;
		return;
	}

	switch (a.mode) {
	case -1: {
		for (uint i = 0; i < a.build_count; i++) {
			AiBuildRecord &r = a.build[i];
			if (r.link_a == 0xFF) continue;
			// The low four bits are the partner's index; AiChooseRoadRoute stores 1 in record 0.
			// The link is cleared before the work starts, so each is laid once, and when none is
			// left the vehicles are bought.
			uint other = r.link_a & 0x0F;
			r.link_a = 0xFF;
			// Both blocks must have been placed. An unplaced one still has rule 0xFF, which would
			// index far past the block table.
			if (other >= a.build_count || r.rule >= AI_ROAD_BLOCK_COUNT || a.build[other].rule >= AI_ROAD_BLOCK_COUNT) {
				a.state = AIS_REMOVE_ROAD_BLOCKS;
				return;
			}
			uint8 dir;
			TileIndex t = AiRoadBlockStop(r.rule, r.use_tile, &dir);
			a.end_a = {t, t, dir, dir};
			t = AiRoadBlockStop(a.build[other].rule, a.build[other].use_tile, &dir);
			a.end_b = {t, t, dir, dir};
			a.recent_count = 0;
			a.mode = 2;
			a.step_count = 0;
			return;
		}
		a.state = AIS_BUY_ROAD_VEHICLES;
		return;
	}
	case 1:
		a.mode = 2;
		a.step_count = 0;
		break;
	case 2:
		// Four tries a turn for four turns, with the ends swapped in between, gives each end eight
		// tries before paving starts.
		for (uint k = 0; k < 4; k++) AiTerraformNear(a.end_a.cur_tile, a.end_a.cur_dir, 3, 0);
		if (++a.step_count >= 4) {
			a.mode = 0;
			a.step_count = 0;
		}
		break;
	default:
		if (AiAdvanceRoad(p)) a.mode = -1;
		break;
	}
	// After a finished connection the swap does no harm, since mode -1 sets both ends afresh.
	std::swap(a.end_a, a.end_b);
}

static TileIndex AiRoadStopTile(const AiBuildRecord &r)
{
	if (r.rule >= AI_ROAD_BLOCK_COUNT) return 0;
	return AiBlockStationTile(_ai_road_blocks[r.rule].entries, r.use_tile);
}

// Buys at most one vehicle a turn. A failed purchase or cargo change keeps the state, so the next
// turn tries again; a missing depot or engine, or failed orders, ends the route.
void AiStateBuyRoadVehicles(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	const AiBuildRecord &r0 = a.build[0];
	TileIndex depot = r0.rule < AI_ROAD_BLOCK_COUNT ? AiBlockDepotTile(AiRoadEntries(r0.rule), r0.use_tile) : 0;
	uint16 engine = depot != 0 ? AiPickRoadVehEngine(a.cargo, p->money, depot) : INVALID_ENGINE;
	if (engine == INVALID_ENGINE) {
		a.state = AIS_START_CYCLE;
		return;
	}
	if (CommandFailed(ExecuteCommand(depot, engine, 0, CMDF_EXECUTE, CMD_BUY_ROAD_VEH))) return;
	Vehicle *v = GetVehicle(_new_vehicle_index);
	if (v->cargo_type != a.cargo &&
	    CommandFailed(ExecuteCommand(depot, v->index, a.cargo, CMDF_EXECUTE, CMD_CHANGE_ROAD_VEH_CARGO))) {
		ExecuteCommand(depot, v->index, 0, CMDF_EXECUTE, CMD_SELL_OFF_ROAD_VEH);
		return;
	}
	if (!AiGiveRouteOrders(a, v, AiIsPassengerLike(a.cargo, true), AiRoadStopTile)) {
		ExecuteCommand(depot, v->index, 0, CMDF_EXECUTE, CMD_SELL_OFF_ROAD_VEH);
		a.state = AIS_START_CYCLE;
		return;
	}
	// The vehicle is started only after it has its cargo and orders; until then it waits in the
	// depot, where the failure paths above can still sell it.
	ExecuteCommand(0, v->index, 0, CMDF_EXECUTE, CMD_HALT_RESUME_ROAD_VEH);
	ExecuteCommand(0, v->index, _ai_service_interval, CMDF_EXECUTE, CMD_SET_SERVICE_INTERVAL);
	if (a.load_count != 0) a.load_count--;
	// Zero is tested before the decrement so that an unsigned count cannot wrap round.
	if (a.vehicle_count == 0 || --a.vehicle_count == 0) a.state = AIS_START_CYCLE;
}

/* ---- Air ---- */

/** Which aircraft an airport takes: 0 aeroplanes only, 1 all, 2 helicopters only. */
static uint AiAirportAcceptance(uint type)
{
	return GetAirport(type)->aircraft_kinds;
}

// Looks for an airport already standing near each end, so that a route can share it. A record that
// finds none keeps rule 0xFF for the building state that follows. A platform_count of 1 marks a
// rig route, whose record 1 is the rig.
void AiStateSeekAirports(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	bool oil_rig = a.platform_count == 1;
	for (uint i = 0; i < a.build_count; i++) {
		AiBuildRecord &r = a.build[i];
		for (uint s = 0; s < GetStationPoolSize(); s++) {
			const Station *st = GetStation(s);
			if (!IsValidStation(st) || st->airfield_tile == 0 || !(st->parts & STATION_PART_AIRPORT)) continue;
			// Unowned stations are allowed as well as our own, which lets a rig's own landing
			// place serve.
			if (st->owner != _acting_player && st->owner != OWNER_NONE) continue;
			if (!IsValidAirportType(st->airfield_type)) continue;
			uint acc = AiAirportAcceptance(st->airfield_type);
			/* Helicopter-only fields serve the rig end of a rig route and nothing else. */
			bool rig_end = oil_rig && i == 1;
			if ((acc == AIRPORT_HELICOPTERS_ONLY) != rig_end) continue;
			if (oil_rig && i == 0 && acc == 0) continue;
			if (TileDistanceChebyshev(st->airfield_tile, r.spec_tile) > r.range) continue;
			r.use_tile = st->airfield_tile;
			// The rule has to be a valid airport block number, as any value other than 0xFF counts
			// as placed.
			r.rule = (acc == AIRPORT_HELICOPTERS_ONLY || IsHangarGfx(GetStationGfx(st->airfield_tile))) ? 1 : 0;
			break;
		}
	}
	a.step_count = 0;
	a.mode = -1;
	a.state = AIS_BUILD_AIRPORT_BLOCKS;
}

CommandResult AiBuildAirportBlock(TileIndex base, const AiBlockEntry *entries, uint32 flags)
{
	int64 total = 0;
	// The loop ends at the first entry that is not a depot. In an airport block that is the
	// station entry, since these lists have no AIBE_END.
	const AiBlockEntry *e = entries;
	for (; e->kind == AIBE_DEPOT; e++) {
		// Each airport type has one bit in the mask: type 1 needs the bit of value 2.
		if (((_avail_airport_mask >> e->attr) & 1) == 0) return CMD_RESULT_FAILED;
		CommandResult r = ExecuteCommand(AiTileOffset(base, e->dx, e->dy), e->attr, 0, flags | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER,
		                                 CMD_CONSTRUCT_AIRPORT);
		if (CommandFailed(r)) return CMD_RESULT_FAILED;
		total += r;
	}
	return SaturateCost(total);
}

static const AiBlockEntry *AiAirportEntries(uint block)
{
	return _ai_airport_blocks[block];
}

static bool AiAirportBlockFits(const PlayerRecord *p, uint block, const AiBuildRecord &)
{
	/* A rig route's aircraft are helicopters: an aeroplanes-only field is no use to it. */
	return p->aidefault.platform_count == 0 || AiAirportAcceptance(_ai_airport_blocks[block][0].attr) != 0;
}

// The airport's own size is used here, where a road stop is a single tile.
static bool AiAirportBlockServes(const AiBlockEntry *entries, TileIndex base, uint8 cargo)
{
	const AirportFTAClass *apc = GetAirport(entries[0].attr);
	return AiStationSiteServes(AiTileOffset(base, entries[0].dx, entries[0].dy), apc->tiles_x, apc->tiles_y,
	                           _patch_settings.modified_catchment ? 5 : 4, cargo, 8);
}

static const AiBlockKind _ai_airport_block_kind = {AI_AIRPORT_BLOCK_COUNT, true, false, AiAirportEntries, AiAirportBlockFits,
                                                    AiBuildAirportBlock, AiAirportBlockServes};

// A placed and a failed result both lead on to buying, which checks the field itself.
void AiStateBuildDefaultAirportBlocks(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	if (++a.build_turns >= AI_BUILD_TURN_LIMIT) {
		/* Airports stand on their own: what was built stays for a later route. */
		a.state = AIS_START_CYCLE;
		return;
	}
	/* A field whose build failed is found missing when the aircraft are bought. */
	if (AiPlaceBlocks(p, _ai_airport_block_kind) != AI_BLOCKS_PENDING) a.state = AIS_BUY_AIRCRAFT;
}

static TileIndex AiAirportStopTile(const AiBuildRecord &r)
{
	return r.use_tile;
}

void AiStateBuyAircraft(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	TileIndex airport = a.build[0].use_tile;
	// The tile type comes first, as a station index can only be read from a station tile. A record
	// that never got an airport ends up with a null station and ends the route below.
	const Station *st = IsTileType(airport, MP_STATION) ? GetStation(GetStationIndex(airport)) : nullptr;
	if (st == nullptr || !IsValidStation(st) || st->airfield_tile == 0 || !IsValidAirportType(st->airfield_type) ||
	    GetAirport(st->airfield_type)->hangar_count == 0) {
		/* Nowhere to buy an aircraft: the route ends here rather than wait for ever. */
		a.state = AIS_START_CYCLE;
		return;
	}
	uint16 engine = AiPickAircraftEngine(p->money, a.platform_count == 0 ? 1 : 0);
	// Unlike the road case, having no engine keeps the state, so the next turn asks again with the
	// money held then.
	if (engine == INVALID_ENGINE) return;
	// Index 0 exists because a hangar_count of 0 was turned away above. The offset counts from the
	// airport's own tile.
	const HangarTileOffset &h = GetAirport(st->airfield_type)->hangar_offsets[0];
	TileIndex hangar = AiTileOffset(st->airfield_tile, h.x, h.y);
	if (CommandFailed(ExecuteCommand(hangar, engine, 0, CMDF_EXECUTE, CMD_BUILD_AIRCRAFT))) return;
	Vehicle *v = GetVehicle(_new_vehicle_index);
	if (!AiGiveRouteOrders(a, v, AiIsPassengerLike(a.cargo, false), AiAirportStopTile)) {
		ExecuteCommand(0, v->index, 0, CMDF_EXECUTE, CMD_SELL_OFF_AIRCRAFT);
		a.state = AIS_START_CYCLE;
		return;
	}
	ExecuteCommand(0, v->index, 0, CMDF_EXECUTE, CMD_HALT_RESUME_AIRCRAFT);
	ExecuteCommand(0, v->index, _ai_service_interval, CMDF_EXECUTE, CMD_SET_SERVICE_INTERVAL);
	if (a.load_count != 0) a.load_count--;
	if (a.vehicle_count == 0 || --a.vehicle_count == 0) a.state = AIS_START_CYCLE;
}
