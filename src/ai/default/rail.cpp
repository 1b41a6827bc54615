/** @file rail.cpp The default computer player's rail routes: station blocks, the track between them, and the trains. */
#include "ai/default/default.h"

#include "ai/default/default_table.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "pathfind/follow_track.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/bridge.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_service.h"
#include "world/track.h"
#include "world/tunnelbridge.h"
#include "world/tunnelbridge_map.h"

#include <algorithm>
#include <cstring>

// Builds a computer player's rail route in three states, each advanced a little per call. Blocks
// are first tried at random tiles near the records' wanted spots, then their exits are joined link
// by link with track chosen by a short recursive lookahead, and last the trains are bought in the
// first block's depot and given orders. Everything kept between calls lies in AiDefaultState,
// where mode and step_count change their meaning from state to state. Trials are commands run
// without CMDF_EXECUTE. Block placing and the track search also have road variants, chosen by
// flags.
static constexpr uint32 AI_BLOCK_FLAGS = CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER | CMDF_MAY_CLEAR_TOWN;

/* ---- Blocks ---- */

/** Keeps count of the town a block clears houses of: one town at most, and what the clearing costs the rating. */
struct AiTownTracker {
	// The last town that lost a house to this block, or null while no house has been cleared.
	Town *town = nullptr;
	int32 rating_loss = 0;
	bool failed = false;

	// The two globals are reset before each command, so what they hold afterwards belongs to this
	// command alone. Once a second town is touched, failed stays set and every later call reports
	// failure too, whatever its own command returned.
	CommandResult Run(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint cmd)
	{
		_last_cleared_house_town = nullptr;
		_cleared_house_rating_sum = 0;
		CommandResult r = ExecuteCommand(tile, p1, p2, flags, cmd);
		if (_last_cleared_house_town != nullptr) {
			if (this->town != nullptr && this->town != _last_cleared_house_town) this->failed = true;
			this->town = _last_cleared_house_town;
			this->rating_loss += _cleared_house_rating_sum;
		}
		return this->failed ? CMD_RESULT_FAILED : r;
	}

	/** The end of a test: the town must be able to bear what the block takes of it. */
	CommandResult Finish(CommandResult cost, uint32 flags) const
	{
		// Judged in the test run only. With CMDF_EXECUTE the pieces already stand by now, so a
		// refusal here would come too late.
		if ((flags & CMDF_EXECUTE) == 0 && this->town != nullptr && this->town->company_rating[_acting_player] < this->rating_loss) {
			return CMD_RESULT_FAILED;
		}
		return cost;
	}
};

// Runs the entries in table order and adds up their costs, in test and execute mode alike. The
// first failure ends the run and nothing is rolled back, so a failed execute can leave part of the
// block standing; the rail states answer that by going to AIS_REMOVE_RAIL_BLOCKS.
CommandResult AiBuildRailBlock(TileIndex base, const AiBlockEntry *entries, uint rail_type, uint32 flags)
{
	AiTownTracker towns;
	uint32 f = flags | AI_BLOCK_FLAGS;
	int64 total = 0;
	for (const AiBlockEntry *e = entries; e->kind != AIBE_END; e++) {
		TileIndex tile = AiTileOffset(base, e->dx, e->dy);
		CommandResult r = 0;
		switch (e->kind) {
		case AIBE_DEPOT: r = towns.Run(tile, rail_type, e->attr, f, CMD_CONSTRUCT_RAIL_DEPOT); break;
		case AIBE_STATION: {
			// Repacks the attribute for the station command. For example, 0x25 has axis 1, length
			// 2 and 2 platforms, which gives 1 | 2 << 8 | 2 << 16 = 0x20201.
			uint32 p1 = (e->attr & 1) | (uint32)((e->attr >> 4) & 7) << 8 | (uint32)((e->attr >> 1) & 7) << 16;
			r = towns.Run(tile, p1, rail_type, f, CMD_CONSTRUCT_RAIL_STATION);
			break;
		}
		case AIBE_TRACK: {
			// Checked before the first piece is laid, since after that the tile is a railway tile
			// by the block's own doing. The pieces below leave out CMDF_MAY_CLEAR_TOWN, which the
			// depot and station entries pass.
			if (IsTileType(tile, MP_RAILWAY)) return CMD_RESULT_FAILED;
			uint last = 0;
			for (uint piece = 0; piece < 6; piece++) {
				if (((e->attr >> piece) & 1) == 0) continue;
				CommandResult c =
				    towns.Run(tile, rail_type, piece, flags | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_LAY_RAIL_PIECE);
				if (CommandFailed(c)) return CMD_RESULT_FAILED;
				r = AddCost(r, c);
				last = piece;
			}
			uint n = e->attr >> 6;
			if (n != 0) {
				r = AddCost(r, _live_prices[PR_BUILD_SIGNALS]);
				if (flags & CMDF_EXECUTE) {
					/* Each further placement turns the signal round or changes its kind. */
					if (!IsTileType(tile, MP_RAILWAY)) return CMD_RESULT_FAILED;
					// The signal goes on the last piece laid and is placed 4 - n times: code 3
					// takes one placement, code 1 takes three. The cost above counts a single
					// signal for each code.
					for (uint k = n; k < 4; k++) ExecuteCommand(tile, last, 0, flags, CMD_PLACE_SIGNAL);
				}
			}
			break;
		}
		case AIBE_EXIT: {
			if (GetTileSlope(tile, nullptr) != SLOPE_FLAT) return CMD_RESULT_FAILED;
			r = towns.Run(tile, 0, 0, f, CMD_DEMOLISH_TILE);
			if (CommandFailed(r)) return CMD_RESULT_FAILED;
			// The rail price is added by hand because a test run has not really cleared the tile,
			// so laying the piece is left to the execute run. The cost of that real laying is not
			// added again.
			r = AddCost(r, _live_prices[PR_BUILD_RAIL]);
			if (flags & CMDF_EXECUTE) {
				CommandResult lay = towns.Run(tile, rail_type, e->attr & 1, f, CMD_LAY_RAIL_PIECE);
				if (CommandFailed(lay)) return CMD_RESULT_FAILED;
			}
			break;
		}
		default: break;
		}
		if (CommandFailed(r)) return CMD_RESULT_FAILED;
		total += r;
	}
	// The sum is kept in 64 bits and narrowed only here, so many large costs cannot overflow on
	// the way.
	return towns.Finish(SaturateCost(total), flags);
}

// Returns 0 when the block has no station entry; AiStationAt treats tile 0 as no station.
TileIndex AiBlockStationTile(const AiBlockEntry *entries, TileIndex base)
{
	for (const AiBlockEntry *e = entries; e->kind != AIBE_END; e++) {
		if (e->kind == AIBE_STATION) return AiTileOffset(base, e->dx, e->dy);
	}
	return 0;
}

TileIndex AiRailBlockExit(uint block, TileIndex base, uint exit, uint8 *direction)
{
	uint n = 0;
	for (const AiBlockEntry *e = _ai_rail_blocks[block].entries; e->kind != AIBE_END; e++) {
		// Short-circuiting makes n count exit entries only, so exit 0 is the first AIBE_EXIT in
		// the table.
		if (e->kind != AIBE_EXIT || n++ != exit) continue;
		*direction = e->attr & 3;
		// Steps back against the exit direction, to the block's own tile behind the stub. Stepping
		// from the result in *direction therefore lands on the stub, which is what
		// AiStateBuildRail relies on when it lifts it.
		return AiStep(AiTileOffset(base, e->dx, e->dy), e->attr ^ 2);
	}
	/* Links are checked against the blocks on load; a missing exit leaves the end inside the block. */
	*direction = 0;
	return base;
}

// Apart from the exact sizes and kinds, a block's direction suits two quadrant codes, its own and
// the one before it, modulo 4. A block with direction 0 thus fits records with direction 0 or 3.
bool AiRailBlockFits(const PlayerRecord *p, uint block, const AiBuildRecord &r)
{
	const AiRailBlock &b = _ai_rail_blocks[block];
	const AiDefaultState &a = p->aidefault;
	return b.platform_count == a.platform_count && b.platform_length == a.platform_length && b.station_kind == r.station_kind &&
	       b.through == r.through && (b.direction == 255 || b.direction == r.direction || ((b.direction - 1) & 3) == r.direction);
}

// Bit 7 of cargo selects the question: set, the area must produce the cargo at all; clear, it must
// accept at least min_acceptance of it. The low seven bits are the slot in counts, so values from
// 12 up are refused before they can index it.
bool AiStationSiteServes(TileIndex tile, uint w, uint h, uint radius, uint8 cargo, uint min_acceptance)
{
	uint16 counts[12] = {};
	uint slot = cargo & 0x7F;
	if (slot >= 12) return false;
	if (cargo & 0x80) {
		GetProductionAroundTiles(counts, tile, (int)w, (int)h, (int)radius);
		return counts[slot] != 0;
	}
	GetAcceptanceAroundTiles(counts, tile, (int)w, (int)h, (int)radius);
	return counts[slot] >= min_acceptance;
}

/** Whether a placed rail block's station would collect or deliver the record's cargo. */
static bool AiRailBlockServes(const AiBlockEntry *entries, TileIndex base, uint8 cargo)
{
	for (const AiBlockEntry *e = entries; e->kind != AIBE_END; e++) {
		if (e->kind != AIBE_STATION) continue;
		uint length = (e->attr >> 1) & 7, platforms = (e->attr >> 4) & 7;
		uint w = length, h = platforms;
		if (e->attr & 1) std::swap(w, h);
		// Only the first station entry is judged. Width is the platform length for axis 0, and the
		// swap above turns it for axis 1.
		return AiStationSiteServes(AiTileOffset(base, e->dx, e->dy), w, h, 4, cargo, cargo == 2 ? 16 : 8);
	}
	return true; // a passing place serves nobody
}

// Makes up to eight tries a call for each record whose rule is still 0xFF, each at a fresh random
// tile, and takes the first block in table order that fits, passes the test build and serves the
// cargo. Placed records are skipped, so calls can be repeated until none is pending.
AiBlockPlacement AiPlaceBlocks(PlayerRecord *p, const AiBlockKind &kind)
{
	AiDefaultState &a = p->aidefault;
	for (uint pass = 0; pass < 8; pass++) {
		for (uint i = 0; i < a.build_count; i++) {
			AiBuildRecord &r = a.build[i];
			if (r.rule != 0xFF) continue;
			r.use_tile = PickRandomTileNear(r.spec_tile, r.range);
			if (kind.road_stops) _ai_road_stop_is_truck = (r.cargo & 0x7F) != 0 ? 1 : 0;

			uint found = kind.count;
			CommandResult cost = 0;
			for (uint b = 0; b < kind.count; b++) {
				if (!kind.fits(p, b, r)) continue;
				cost = kind.build(r.use_tile, kind.entries(b), CMDF_SKIP_TOWN_RATING);
				if (CommandFailed(cost) || !kind.serves(kind.entries(b), r.use_tile, r.cargo)) continue;
				found = b;
				break;
			}

			if (found == kind.count) {
				/* Nowhere to stand: reshape the land about, first lowering it, after a while raising it. */
				if (a.step_count >= 600) AiTerraformNear(r.use_tile, NextGameRandom() & 3, 3, a.mode);
				if (++a.step_count >= 1000) {
					a.step_count = 0;
					a.mode = (int8)-a.mode;
				}
				continue;
			}
			// Too little money or a site too close leaves rule at 0xFF, so the record is simply
			// tried again elsewhere.
			if (!CanCurrentPlayerAfford(cost)) continue;
			if (kind.keep_apart && !AiBlockSiteIsFree(p, r.use_tile)) continue;
			// Set before the real build, so that after a failure the record still names the block
			// whose pieces may be standing.
			r.rule = (uint8)found;
			/* The world may have changed under the test: then the route is given up. */
			if (CommandFailed(kind.build(r.use_tile, kind.entries(found), CMDF_SKIP_TOWN_RATING | CMDF_EXECUTE))) return AI_BLOCKS_FAILED;
		}
	}
	for (uint i = 0; i < a.build_count; i++) {
		if (a.build[i].rule == 0xFF) return AI_BLOCKS_PENDING;
	}
	return AI_BLOCKS_PLACED;
}

static const AiBlockEntry *AiRailEntries(uint block)
{
	return _ai_rail_blocks[block].entries;
}

static CommandResult AiBuildCompanyRailBlock(TileIndex base, const AiBlockEntry *entries, uint32 flags)
{
	return AiBuildRailBlock(base, entries, GetPlayer(_acting_player)->aidefault.rail_type, flags);
}

static const AiBlockKind _ai_rail_block_kind = {AI_RAIL_BLOCK_COUNT, false, false, AiRailEntries, AiRailBlockFits, AiBuildCompanyRailBlock,
                                                 AiRailBlockServes};

void AiStateBuildDefaultRailBlocks(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	// AiStateBuildRail goes on with the same counter, so placing the blocks and joining them share
	// one turn limit.
	if (++a.build_turns >= AI_BUILD_TURN_LIMIT) {
		a.state = AIS_REMOVE_RAIL_BLOCKS;
		return;
	}
	switch (AiPlaceBlocks(p, _ai_rail_block_kind)) {
	case AI_BLOCKS_PLACED:
		// Tells AiStateBuildRail to begin by fetching a link.
		a.mode = -1;
		a.state = AIS_BUILD_RAIL;
		break;
	case AI_BLOCKS_FAILED: a.state = AIS_REMOVE_RAIL_BLOCKS; break;
	default: break;
	}
}

/* ---- Connections ---- */

void AiPushRecentTile(PlayerRecord *p, TileIndex tile, uint piece)
{
	AiDefaultState &a = p->aidefault;
	// Shifts from the back so that no entry is overwritten before it is copied. The newest pair is
	// at index 0 and the seventeenth push drops the oldest.
	for (uint i = 15; i > 0; i--) {
		a.recent_tiles[i] = a.recent_tiles[i - 1];
		a.recent_dirs[i] = a.recent_dirs[i - 1];
	}
	a.recent_tiles[0] = tile;
	a.recent_dirs[0] = (uint8)piece;
	if (a.recent_count < 16) a.recent_count++;
}

static bool AiIsRecentTile(const AiDefaultState &a, TileIndex tile, uint piece)
{
	for (uint i = 0; i < a.recent_count && i < 16; i++) {
		if (a.recent_tiles[i] == tile && a.recent_dirs[i] == piece) return true;
	}
	return false;
}

// Wanders from the tile and levels the slope it ends on, if there is one. With mask 3 it takes one
// to four steps. A positive sign raises and a negative one lowers; with 0, two random bits decide,
// raising one time in four. The command runs as OWNER_NONE, so the acting player must be put back
// before returning, and there is no early return.
void AiTerraformNear(TileIndex tile, uint d, uint mask, int sign)
{
	Owner self = _acting_player;
	_acting_player = OWNER_NONE;
	uint32 r = NextGameRandom();
	uint k = r & mask;
	for (uint i = 0; i <= k; i++) {
		// The shift comes first, so with mask 3 the two bits that set the step count are not used
		// again for turning.
		r >>= 2;
		tile = AiStep(tile, d);
		if (r & 2) {
			d += 1;
			if (r & 1) d -= 2;
		}
		d &= 3;
	}
	uint h;
	uint s = GetTileSlope(tile, &h);
	// The corner tables cover slopes 1 to 30 only, hence the index s - 1 and both bounds.
	if (s != SLOPE_FLAT && s <= 30) {
		if (sign > 0 || (sign == 0 && (r & 0x0C) == 0)) {
			ExecuteCommand(tile, _ai_raise_corners[s - 1], 1, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_RESHAPE_LAND);
		} else if (h != 0) {
			ExecuteCommand(tile, _ai_lower_corners[s - 1], 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_RESHAPE_LAND);
		}
	}
	_acting_player = self;
}

static void AiResetLeaf(AiRailSearch *s)
{
	s->leaf_depth = 0xFF;
	s->reached = 0;
	s->leaf_distance = 0xFFFFFFFF;
}

// Aims the search from end_a at end_b's current tile. It keeps a pointer to the state, which must
// therefore outlive the search.
void AiStartSearch(AiRailSearch *s, const AiDefaultState &a, bool road)
{
	*s = {};
	s->target = a.end_b.cur_tile;
	s->target_dir = a.end_b.cur_dir;
	s->best_depth = 0xFF;
	s->best_distance = 0xFFFFFFFF;
	s->terraform_tile = 0;
	s->road = road;
	s->a = &a;
	AiResetLeaf(s);
}

static bool AiRecordStep(AiRailSearch *s, const AiPieceExit *step, uint8 kind)
{
	s->best_step = step;
	s->best_kind = kind;
	return true;
}

// Compares what lies behind one first step with the best so far, then clears the leaf for the
// next. Reaching the target sets best_distance to 0, which no unreached leaf can undercut, so from
// then on only a shorter way wins. A step with reached 1, which met the target from the wrong
// side, is passed over.
bool AiRailStepIsBetter(AiRailSearch *s, const AiPieceExit *step, uint8 kind)
{
	bool better = false;
	if (s->reached == 0 && s->leaf_distance < s->best_distance) {
		s->best_leaf_dir = s->leaf_dir;
		s->best_distance = s->leaf_distance;
		s->terraform_tile = s->leaf_tile;
		better = AiRecordStep(s, step, kind);
	} else if (s->reached == 2 && !(s->best_distance == 0 && s->best_depth <= s->leaf_depth)) {
		s->best_depth = s->leaf_depth;
		s->terraform_tile = 0;
		s->best_distance = 0;
		better = AiRecordStep(s, step, kind);
	}
	AiResetLeaf(s);
	return better;
}

// Differs from the rail rule in how ties are settled: at equal distance the shallower leaf wins.
// The test for a non-zero best_distance keeps such a leaf from replacing a way that reached the
// target.
bool AiRoadStepIsBetter(AiRailSearch *s, const AiPieceExit *step, uint8 kind)
{
	bool better = false;
	if (s->reached == 0 && (s->leaf_distance < s->best_distance ||
	                        (s->leaf_distance == s->best_distance && s->best_distance != 0 && s->leaf_depth < s->best_depth))) {
		s->best_leaf_dir = s->leaf_dir;
		s->best_distance = s->leaf_distance;
		s->best_depth = s->leaf_depth;
		s->terraform_tile = s->leaf_tile;
		better = AiRecordStep(s, step, kind);
	} else if (s->reached == 2 && !(s->best_distance == 0 && s->best_depth <= s->leaf_depth)) {
		s->best_depth = s->leaf_depth;
		s->terraform_tile = 0;
		s->best_distance = 0;
		better = AiRecordStep(s, step, kind);
	}
	AiResetLeaf(s);
	return better;
}

static bool AiStepIsBetter(AiRailSearch *s, const AiPieceExit *step, uint8 kind)
{
	return s->road ? AiRoadStepIsBetter(s, step, kind) : AiRailStepIsBetter(s, step, kind);
}

/** Whether a piece can go on the tile now (or, with CMDF_EXECUTE, went on it), in this search's mode of transport. */
static bool AiTestPiece(const AiRailSearch *s, TileIndex tile, uint piece, uint32 execute = 0)
{
	if (s->road) return AiPaveRoadPiece(tile, execute | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER | CMDF_MAY_CLEAR_TOWN, piece);
	return CommandSucceeded(ExecuteCommand(
	    tile, s->a->rail_type, piece, execute | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER | CMDF_NO_CROSSING_TRACK, CMD_LAY_RAIL_PIECE));
}

// The low byte stays 0, leaving room for the bridge type that AiChooseBridgeType and
// AiBuildBestStep add.
static uint32 AiBridgeP2(const AiRailSearch *s)
{
	return s->road ? 0x8000 : (uint32)s->a->rail_type << 8;
}

static uint32 AiTunnelP1(const AiRailSearch *s)
{
	return s->road ? 0x200 : s->a->rail_type;
}

/** Whether a walk along a direction may go on from the tile to the next one without leaving the map. */
static bool AiCanStepWithinMap(TileIndex tile, uint d)
{
	switch (d & 3) {
	case 0: return TileX(tile) > 0;
	case 1: return TileY(tile) < MapMaxY();
	case 2: return TileX(tile) < MapMaxX();
	default: return TileY(tile) > 0;
	}
}

// Tries the ways on from the tile in front of the given one, depth first and without building.
// Depth is 1 while the first tile's choices are tried, and only there is each choice rated, after
// its whole subtree has filled the leaf fields. Branches end at the target or after four steps,
// where the distance left is noted. Each exit must leave depth as it found it.
void AiLookahead(AiRailSearch *s, TileIndex tile, uint d)
{
	TileIndex n = AiStep(tile, d);

	if (n == s->target) {
		// The target end faces target_dir, so the line must arrive the opposite way: with
		// target_dir 1 only d = 3 joins up. Arriving otherwise marks a rail search with 1, unless
		// a proper way is already known.
		if (d == (s->target_dir ^ 2u)) {
			if (s->reached == 2) {
				s->leaf_depth = std::min(s->leaf_depth, s->depth);
			} else {
				s->reached = 2;
				s->leaf_depth = s->depth;
			}
			/* A road reaches with the depth it took, each time. */
			if (s->road) s->leaf_depth = s->depth;
		} else if (!s->road && s->reached != 2) {
			s->reached = 1;
		}
		return;
	}

	if (s->depth > 3) {
		uint32 dist = TileDistanceMaxWeighted(n, s->target);
		if (dist < s->leaf_distance) {
			s->leaf_dir = (uint8)d;
			s->leaf_depth = s->depth;
			s->leaf_distance = dist;
			s->leaf_tile = n;
		}
		return;
	}

	s->depth++;
	const AiPieceExit *pairs = _ai_piece_exits[d];

	if (GetTileBaseZ(n) != 0) {
		for (uint i = 0; i < 3; i++) {
			// Pieces taken up lately are not tried again, or a rail line that backed off would run
			// into the same dead end.
			bool skip = !s->road && AiIsRecentTile(*s->a, n, pairs[i].piece);
			if (!skip && AiTestPiece(s, n, pairs[i].piece)) AiLookahead(s, n, pairs[i].exit);
			if (s->depth == 1) AiStepIsBetter(s, &pairs[i], AI_STEP_PIECE);
		}
	}

	/* A bridge: from a ramp, or from a raised flat tile, over water, rail or road to the next free land. */
	uint z;
	uint slope = GetTileSlope(n, &z);
	bool can_bridge = true, crossed = false;
	if (slope == _ai_bridge_ramp_slope[d]) {
		// A ramp on land at height 0 may bridge straight to the next tile; any other start must
		// first pass water, rail or road, or the bridge would cross nothing.
		crossed = GetTileBaseZ(n) == 0;
	} else if (slope == SLOPE_FLAT && GetTileBaseZ(n) != 0) {
		crossed = false;
	} else {
		can_bridge = false;
	}
	if (can_bridge) {
		TileIndex t = n;
		for (uint steps = 0; steps < MapSizeX() + MapSizeY() && AiCanStepWithinMap(t, d); steps++) {
			t = AiStep(t, d);
			// The slope test comes before the water, rail and road test, so a sloped tile of those
			// kinds ends the span as well. Any other flat tile, such as a house, rules the bridge
			// out.
			if (IsTileType(t, MP_CLEAR) || IsTileType(t, MP_TREES) || GetTileSlope(t, nullptr) != SLOPE_FLAT) {
				if (crossed &&
				    CommandSucceeded(ExecuteCommand(t, n, AiBridgeP2(s), CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_BRIDGE))) {
					AiLookahead(s, t, d);
					// The far end is kept only when this bridge becomes the best step, since
					// AiBuildBestStep reads it together with best_step.
					if (s->depth == 1 && AiStepIsBetter(s, &pairs[3], AI_STEP_BRIDGE)) s->bridge_end = t;
				}
				break;
			}
			if (IsTileType(t, MP_WATERWAY) || IsTileType(t, MP_RAILWAY) || IsTileType(t, MP_STREET)) {
				crossed = true;
				continue;
			}
			break;
		}
	}

	if (slope == _ai_tunnel_slope[d] && GetTileBaseZ(n) != 0) {
		CommandResult cost = ExecuteCommand(n, AiTunnelP1(s), 0, CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_TUNNEL);
		// The tunnel may cost at most a sixteenth of the money at hand. The command leaves its far
		// end in _build_tunnel_endtile, which is passed on at once because deeper tunnel trials
		// overwrite it.
		if (CommandSucceeded(cost) && cost <= (GetCurrentPlayerMoney() >> 4)) {
			AiLookahead(s, _build_tunnel_endtile, d);
			if (s->depth == 1) AiStepIsBetter(s, &pairs[3], AI_STEP_TUNNEL);
		}
	}

	s->depth--;
}

/** The best bridge type for a span that the company will pay for, 0 when none qualifies. */
uint AiChooseBridgeType(TileIndex from, TileIndex to, uint highest, uint32 p2_extra)
{
	uint length = CountBridgeMiddleTiles(from, to);
	// Goes down from the highest type and takes the first that costs under a thirty-second of the
	// money, so 320000 allows less than 10000. Type 0 is never priced here; it is the fallback.
	for (uint type = highest; type >= 1; type--) {
		if (!CanBuildBridgeType(type, length)) continue;
		CommandResult cost = ExecuteCommand(from, to, type | p2_extra, CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_BRIDGE);
		if (CommandSucceeded(cost) && cost < (GetCurrentPlayerMoney() >> 5)) return type;
	}
	return 0;
}

// Builds the first step of the best way found and moves end_a onto it; the rest of the way is
// searched afresh next time. Returns true only when 21 turns in a row got nowhere, since each
// advance clears step_count.
bool AiBuildBestStep(AiDefaultState &a, const AiRailSearch &s)
{
	AiConnectionEnd &e = a.end_a;
	bool advanced = false;
	if (s.best_step != nullptr) {
		const TileIndex t = AiStep(e.cur_tile, e.cur_dir);
		switch (s.best_kind) {
		case AI_STEP_BRIDGE: {
			/* A railway's bridge is asked for from its far end, a road's from the near one. */
			const TileIndex from = s.road ? t : s.bridge_end, to = s.road ? s.bridge_end : t;
			const uint type = AiChooseBridgeType(from, to, s.road ? 10 : 12, AiBridgeP2(&s));
			if (CommandSucceeded(
			        ExecuteCommand(from, to, type | AiBridgeP2(&s), CMDF_EXECUTE | CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_BRIDGE))) {
				// cur_dir is left alone because bridges and tunnels run straight on.
				e.cur_tile = s.bridge_end;
				advanced = true;
			}
			break;
		}
		case AI_STEP_TUNNEL:
			if (CommandSucceeded(ExecuteCommand(t, AiTunnelP1(&s), 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_TUNNEL))) {
				e.cur_tile = _build_tunnel_endtile;
				advanced = true;
			}
			break;
		default:
			if (AiTestPiece(&s, t, s.best_step->piece, CMDF_EXECUTE)) {
				e.cur_tile = t;
				e.cur_dir = s.best_step->exit;
				advanced = true;
			}
			break;
		}
	}

	if (advanced) {
		a.step_count = 0;
		// Set only when the best way stopped short of the target, so land is smoothed where that
		// way ended and left alone once the target is in reach.
		if (s.terraform_tile != 0) {
			for (uint i = 0; i < 2; i++)
				AiTerraformNear(s.terraform_tile, s.best_leaf_dir, 3, 0);
		}
		return false;
	}

	/* No way on: reshape the land ahead. */
	for (uint i = 0; i < 5; i++)
		AiTerraformNear(e.cur_tile, e.cur_dir, 3, 0);
	return ++a.step_count >= 21;
}

struct AiLoopCount {
	TileIndex start;
	TileIndex current;
	uint count;
	bool stop;
};

// Counts the tiles within three of the line's head during the first 20 of the walk. Once stop is
// set, any further branches end at once too.
static bool AiCountLoopTiles(TileIndex tile, void *data, uint, uint length, uint8 *)
{
	AiLoopCount *lc = (AiLoopCount *)data;
	if (lc->stop) return true;
	if (length > 20 || tile == lc->start) {
		lc->stop = true;
		return true;
	}
	if (TileDistanceChebyshev(tile, lc->current) <= 3) lc->count++;
	return false;
}

static void AiBackOff(PlayerRecord *p, uint32 turns)
{
	AiDefaultState &a = p->aidefault;
	// In mode 1 step_count is the number of turns left for lifting track.
	a.step_count = turns;
	a.mode = 1;
	uint8 bits = AiTrackBitsOf(a.end_a.cur_tile);
	AiPushRecentTile(p, a.end_a.cur_tile, bits != 0 ? LowestSetBitIndex(bits) : 0);
}

static void AiSwapEnds(AiDefaultState &a)
{
	std::swap(a.end_a, a.end_b);
}

/** One turn of building towards the other end; true when the connection is complete. */
static bool AiAdvanceRail(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	AiConnectionEnd &e = a.end_a;

	AiLoopCount lc = {e.start_tile, e.cur_tile, 0, false};
	// Walks back from the head along the track already laid. A straight line has few tiles so
	// close to its head, so more than eight means it coils.
	FollowTrack(AiStep(e.cur_tile, e.cur_dir), TRANSPORT_RAIL | FT_NO_REVERSE, e.cur_dir ^ 2, AiCountLoopTiles, nullptr, &lc);
	if (lc.count > 8) {
		/* The line winds about: go back a stretch and try another way. */
		AiBackOff(p, (NextGameRandom() & 0x0E) + 6);
		return false;
	}

	AiRailSearch s;
	AiStartSearch(&s, a, false);
	AiLookahead(&s, e.cur_tile, e.cur_dir);
	// This holds only when the very next tile is the target: the lookahead then returns before any
	// step is rated. In a longer search each rating resets the leaf fields, so reached is 0 again
	// here.
	if (s.reached == 2 && s.leaf_depth == 0) return true;

	/* After 21 turns without a way on, go back a long stretch. */
	if (AiBuildBestStep(a, s)) AiBackOff(p, 40);
	return false;
}

/** The record holding the next link to build, and that link; false when every link is built. */
static bool AiTakeNextLink(AiDefaultState &a, uint *record, uint8 *link)
{
	// Taking a link overwrites it with 0xFF, so each is handed out once, link_a before link_b.
	for (uint i = 0; i < a.build_count && i < 4; i++) {
		AiBuildRecord &r = a.build[i];
		if (r.link_a != 0xFF) {
			*link = r.link_a;
			r.link_a = 0xFF;
		} else if (r.link_b != 0xFF) {
			*link = r.link_b;
			r.link_b = 0xFF;
		} else {
			continue;
		}
		*record = i;
		return true;
	}
	return false;
}

static void AiSetEnd(AiConnectionEnd &e, TileIndex tile, uint8 dir)
{
	e.start_tile = e.cur_tile = tile;
	e.start_dir = e.cur_dir = dir;
}

// Mode -1 fetches a link and sets both ends, 2 reshapes land for four turns, 0 lays track and 1
// takes it up again before returning to 2. Other than when a link is fetched or the state is left,
// each turn ends by swapping the ends, so both grow towards each other and a back-off of 40 turns
// gives each end 20.
void AiStateBuildRail(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	if (++a.build_turns >= AI_BUILD_TURN_LIMIT) {
		a.state = AIS_REMOVE_RAIL_BLOCKS;
		return;
	}

	switch (a.mode) {
	case -1: {
		uint i;
		uint8 link;
		if (!AiTakeNextLink(a, &i, &link)) {
			a.step_count = 0;
			a.state = AIS_BUILD_RAIL_VEH;
			return;
		}
		// Bits 0-1 pick this block's exit, bits 2-3 the other block's exit, and the rest the other
		// record. Link 0x24 joins exit 0 here to exit 1 of record 2.
		uint other = link >> 4;
		if (other >= a.build_count || a.build[i].rule >= AI_RAIL_BLOCK_COUNT || a.build[other].rule >= AI_RAIL_BLOCK_COUNT) {
			a.state = AIS_REMOVE_RAIL_BLOCKS;
			return;
		}
		uint8 dir;
		TileIndex t = AiRailBlockExit(a.build[i].rule, a.build[i].use_tile, link & 3, &dir);
		AiSetEnd(a.end_a, t, dir);
		t = AiRailBlockExit(a.build[other].rule, a.build[other].use_tile, (link >> 2) & 3, &dir);
		AiSetEnd(a.end_b, t, dir);
		/* The stubs kept the ground free for the line; now they make way for it. */
		for (const AiConnectionEnd *e : {&a.end_a, &a.end_b}) {
			// The piece number is the direction's axis, the same one AiBuildRailBlock laid for the
			// exit entry.
			ExecuteCommand(AiStep(e->cur_tile, e->cur_dir), 0, e->cur_dir & 1, CMDF_EXECUTE, CMD_LIFT_RAIL_PIECE);
		}
		a.recent_count = 0;
		a.mode = 2;
		a.step_count = 0;
		return;
	}
	case 2:
		for (uint k = 0; k < 4; k++) AiTerraformNear(a.end_a.cur_tile, a.end_a.cur_dir, 3, 0);
		if (++a.step_count >= 4) {
			a.mode = 0;
			a.step_count = 0;
		}
		break;
	case 1:
		if (a.step_count == 0 || --a.step_count == 0) a.mode = 2;
		// An end is never taken back beyond its start tile, which belongs to the station block.
		if (a.end_a.cur_tile != a.end_a.start_tile) AiLiftTrackPiece(p);
		break;
	default:
		if (AiAdvanceRail(p)) a.mode = -1;
		break;
	}
	AiSwapEnds(a);
}

/* ---- Trains ---- */

uint16 AiStationAt(TileIndex tile)
{
	if (tile == 0 || !IsTileType(tile, MP_STATION)) return INVALID_STATION_ID;
	Owner o = GetTileOwner(tile);
	if (o != _acting_player && o != OWNER_NONE) return INVALID_STATION_ID;
	return GetStationIndex(tile);
}

// While load_count lasts, the first stop, or every stop of a passenger-like route, gets 4.
// AiStateBuildRailVeh lowers load_count after each finished train, so only the first trains have
// it. The second stop of other routes gets 2.
uint8 AiOrderFlags(const AiDefaultState &a, uint i, bool passenger_like)
{
	uint8 f = (i == 1 && !passenger_like) ? 2 : 0;
	if (a.load_count != 0 && (i == 0 || passenger_like)) f = f == 2 ? 6 : 4;
	return f;
}

static uint AiWagonCount(const AiDefaultState &a)
{
	uint n = 0;
	while (n < 9 && a.wagon_ids[n] != 0xFFFF) n++;
	return n;
}

static uint16 AiPickWagon(const AiDefaultState &a)
{
	uint16 best = INVALID_ENGINE;
	uint best_capacity = 0;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		if ((rvi->info_flags & RVI_WAGON) == 0 || rvi->cargo_type != a.cargo) continue;
		const Engine *eng = GetEngine(e);
		// The range check must come before the rail type lookup. Among usable wagons the largest
		// capacity wins, and the later engine on a tie.
		if (eng->railtype >= RAILTYPE_END || ((GetRailTypeInfo(eng->railtype)->compatible_railtypes >> a.rail_type) & 1) == 0) continue;
		if (!IsEngineAvailableToCompany(e, _acting_player)) continue;
		if (best == INVALID_ENGINE || rvi->capacity >= best_capacity) {
			best = (uint16)e;
			best_capacity = rvi->capacity;
		}
	}
	return best;
}

TileIndex AiBlockDepotTile(const AiBlockEntry *entries, TileIndex base)
{
	for (const AiBlockEntry *e = entries; e->kind != AIBE_END; e++) {
		if (e->kind == AIBE_DEPOT) return AiTileOffset(base, e->dx, e->dy);
	}
	return 0;
}

/** Gives a new vehicle the route's orders; false when a stop is no longer a station to go to. */
bool AiGiveRouteOrders(const AiDefaultState &a, const Vehicle *v, bool passenger_like, TileIndex (*stop_tile)(const AiBuildRecord &))
{
	for (uint i = 0; i < 20 && a.order_stops[i] != 0xFF; i++) {
		uint k = a.order_stops[i];
		if (k >= a.build_count) return false;
		uint16 station = AiStationAt(stop_tile(a.build[k]));
		if (station == INVALID_STATION_ID) return false;
		// The order type sits at the bottom, the flags from bit 8 and the station from bit 16; i
		// is the place the order is inserted at.
		uint32 p2 = OT_TO_STATION | (uint32)AiOrderFlags(a, i, passenger_like) << 8 | (uint32)station << 16;
		ExecuteCommand(0, v->index | (i << 16), p2, CMDF_EXECUTE, CMD_INSERT_ORDER);
	}
	return true;
}

static TileIndex AiRailStopTile(const AiBuildRecord &r)
{
	if (r.rule >= AI_RAIL_BLOCK_COUNT) return 0;
	return AiBlockStationTile(_ai_rail_blocks[r.rule].entries, r.use_tile);
}

static void AiSellWagons(AiDefaultState &a, TileIndex depot)
{
	for (uint i = 0; i < 9 && a.wagon_ids[i] != 0xFFFF; i++) {
		ExecuteCommand(depot, a.wagon_ids[i], 0, CMDF_EXECUTE, CMD_SELL_OFF_RAIL_VEH);
	}
	memset(a.wagon_ids, 0xFF, sizeof(a.wagon_ids));
}

/** A purchase failed: after 1000 of them the route gets no more trains. */
static void AiTrainPurchaseFailed(AiDefaultState &a, TileIndex depot)
{
	if (++a.step_count < 1000) return;
	AiSellWagons(a, depot);
	a.state = AIS_START_CYCLE;
}

bool AiIsPassengerLike(uint cargo, bool with_temperate_goods)
{
	return cargo == 0 || cargo == 2 || (with_temperate_goods && cargo == 10 && _opt.landscape == LT_TEMPERATE);
}

// Makes one wagon purchase per call, remembered in wagon_ids, until the list is full; the next
// call buys the engine, couples the wagons, gives orders and starts the train. Platform length 3
// asks for 2 * 3 - 1 = 5 wagons, and nine is the most. A failed purchase keeps what was bought and
// is tried again next turn.
void AiStateBuildRailVeh(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	const AiBuildRecord &r0 = a.build[0];
	TileIndex depot = r0.rule < AI_RAIL_BLOCK_COUNT ? AiBlockDepotTile(_ai_rail_blocks[r0.rule].entries, r0.use_tile) : 0;
	if (depot == 0) {
		a.state = AIS_START_CYCLE;
		return;
	}
	uint wanted = std::min<uint>(2u * a.platform_length - 1, 9);
	uint have = AiWagonCount(a);

	if (have < wanted) {
		uint16 wagon = AiPickWagon(a);
		if (wagon == INVALID_ENGINE || CommandFailed(ExecuteCommand(depot, wagon, 0, CMDF_EXECUTE, CMD_BUY_RAIL_VEH))) {
			AiTrainPurchaseFailed(a, depot);
			return;
		}
		// _new_vehicle_index names the latest purchase, so it must be read before anything else is
		// bought.
		a.wagon_ids[have] = _new_vehicle_index;
		/* The list stays terminated whatever lay behind its end. */
		if (have + 1 < lengthof(a.wagon_ids)) a.wagon_ids[have + 1] = 0xFFFF;
		return;
	}

	uint16 engine = AiPickTrainEngine(a.rail_type, p->money, (a.cargo != 0 && a.cargo != 2) ? 1 : 0, depot);
	if (engine == INVALID_ENGINE || CommandFailed(ExecuteCommand(depot, engine, 0, CMDF_EXECUTE, CMD_BUY_RAIL_VEH))) {
		AiTrainPurchaseFailed(a, depot);
		return;
	}
	Vehicle *v = GetVehicle(_new_vehicle_index);
	if (RailVehInfo(engine)->info_flags & RVI_MULTIHEAD) {
		/* The second head takes a wagon's place at the platform. */
		ExecuteCommand(depot, a.wagon_ids[have - 1], 0, CMDF_EXECUTE, CMD_SELL_OFF_RAIL_VEH);
		a.wagon_ids[--have] = 0xFFFF;
	}
	for (uint i = 0; i < have; i++) {
		ExecuteCommand(depot, a.wagon_ids[i] | (uint32)v->index << 16, 0, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE);
	}

	if (!AiGiveRouteOrders(a, v, AiIsPassengerLike(a.cargo, true), AiRailStopTile)) {
		/* A station of the route is gone: this train has nowhere to run. */
		ExecuteCommand(depot, v->index, 1, CMDF_EXECUTE, CMD_SELL_OFF_RAIL_VEH);
		memset(a.wagon_ids, 0xFF, sizeof(a.wagon_ids));
		a.state = AIS_START_CYCLE;
		return;
	}
	ExecuteCommand(0, v->index, 0, CMDF_EXECUTE, CMD_HALT_RESUME_TRAIN);
	ExecuteCommand(0, v->index, _ai_service_interval, CMDF_EXECUTE, CMD_SET_SERVICE_INTERVAL);
	if (a.load_count != 0) a.load_count--;
	memset(a.wagon_ids, 0xFF, sizeof(a.wagon_ids));
	// The check for 0 comes first so that the countdown cannot wrap round.
	if (a.vehicle_count == 0 || --a.vehicle_count == 0) a.state = AIS_START_CYCLE;
}
