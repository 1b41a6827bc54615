/** @file signal.cpp Placing, cycling and removing signals, singly and along a drag, and the update of signal blocks. */
#include "world/signal.h"

#include "core/landscape.h"
#include "economy/economy.h"
#include "pathfind/follow_track.h"
#include "pathfind/yapf/yapf.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"

#include <bit>

/* ------------------------------------------------------------------------------------------------
 * Block update
 * ---------------------------------------------------------------------------------------------- */

/** The block being walked, for the after-walk procedure (the follower hands it only its own record). */
static SignalBlockData *_signal_block_walk;

struct TrainOnTileData {
	TileIndex tile;
	TrackdirBits bits;
};

static void *TrainOnTileTracksProc(Vehicle *v, void *data)
{
	const TrainOnTileData *d = static_cast<const TrainOnTileData *>(data);
	if (v->type != VEH_Train || v->tile != d->tile) return nullptr;
	/* A part inside a tunnel or on a bridge deck (track 0x40) only matches a probe for 0x40. */
	if (((uint32)v->u.rail.track * 0x101 & d->bits) == 0) return nullptr;
	return v;
}

static bool TrainStandsOn(TileIndex tile, TrackdirBits bits)
{
	TrainOnTileData data{tile, bits};
	return FindVehicleNearTile(tile, &data, TrainOnTileTracksProc) != nullptr;
}

bool FindTrainOnTileTracks(TileIndex tile, TrackdirBits bits)
{
	if (!IsTunnelTile(tile)) return TrainStandsOn(tile, bits);

	TileIndex end = FindOppositeTunnelEnd(tile);
	DiagDirection dir = GetTunnelDirection(tile);
	TrackdirBits axis = (TrackdirBits)(1 << (dir & 1));
	if (TrainStandsOn(tile, axis)) return true;
	if (end == TILE_NONE) return false;
	if (TrainStandsOn(end, axis)) return true;
	/* Parts inside the tunnel count on the tile they are passing under. */
	TileIndexDiffC step = _tileoffs_by_diagdir[dir];
	for (TileIndex t = tile; t != end;) {
		if (TrainStandsOn(t, 0x40)) return true;
		t = TileAddChecked(t, step.x, step.y);
		if (t == TILE_NONE) break;
	}
	return false;
}

static bool SignalBlockEnumProc(TileIndex tile, void *data, uint td, uint, uint8 *)
{
	SignalBlockData *sb = static_cast<SignalBlockData *>(data);
	if (!IsValidTrackdir(td)) return true;
	sb->visited.emplace_back(tile, (Trackdir)td);
	if (!IsTileType(tile, MP_RAILWAY)) return false;

	if (HasSignals(tile) && HasSignalOnTrack(tile, TrackdirToTrack(td))) {
		SignalType type = GetSignalType(tile);
		if (_m[tile].m3 & _sigbit_along_trackdir[ReverseTrackdir(td)]) {
			/* The signal facing trains coming the other way guards the entry into this block. */
			if (sb->count < (int)SIGNAL_BLOCK_MAX_SIGNALS) {
				sb->tile[sb->count] = tile;
				sb->trackdir[sb->count] = td;
				sb->count++;
			}
			if (type == SIGNAL_PRE_ENTRY || type == SIGNAL_PRE_COMBO) sb->entry_seen = true;
		}
		if ((_m[tile].m3 & _sigbit_along_trackdir[td]) && (type == SIGNAL_PRE_EXIT || type == SIGNAL_PRE_COMBO)) {
			sb->exits++;
			if (_m[tile].m2 & _sigbit_along_trackdir[td]) sb->exits_green++;
		}
		return true; // signals end the block
	}
	return (_m[tile].m5 & 0xFC) == 0xC0; // so does a train depot
}

static uint32 CheckBlockForTrains(TrackFollowState *)
{
	SignalBlockData *sb = _signal_block_walk;
	sb->occupied = false;
	for (const auto &[tile, td] : sb->visited) {
		if (FindTrainOnTileTracks(tile, TrackdirToTrackdirBits(td))) {
			sb->occupied = true;
			break;
		}
	}
	return 0;
}

struct SignalFollowUp {
	TileIndex tile;
	DiagDirection dir;
};

/** Sets the recorded signals of a walked block; exit signals that change push the block behind them. */
static void SetRecordedSignals(const SignalBlockData &sb, SignalFollowUp *stack, uint *stack_size)
{
	for (int i = 0; i < sb.count; i++) {
		TileIndex tile = sb.tile[i];
		Trackdir td = sb.trackdir[i];
		uint8 bit = _sigbit_against_trackdir[td];
		bool green_now = (_m[tile].m2 & bit) != 0;
		SignalType type = GetSignalType(tile);

		bool want_green = !sb.occupied;
		if (type == SIGNAL_PRE_ENTRY || type == SIGNAL_PRE_COMBO) {
			int e = sb.exits, g = sb.exits_green;
			if (type == SIGNAL_PRE_COMBO && (_m[tile].m3 & _sigbit_along_trackdir[td])) {
				/* The combo's own signal along td leads out of this same block: it is not one of its exits. */
				e--;
				if (_m[tile].m2 & _sigbit_along_trackdir[td]) g--;
			}
			if (e > 0 && g == 0) want_green = false;
		}
		if (want_green == green_now) continue;

		if ((type == SIGNAL_PRE_EXIT || type == SIGNAL_PRE_COMBO) && *stack_size < SIGNAL_FOLLOW_UP_MAX) {
			/* This signal is an exit of the block on its far side, which must be recomputed too. */
			stack[(*stack_size)++] = {tile, _exitdir_of_trackdir[td]};
		}
		_m[tile].m2 ^= bit;
		MarkTileIndexDirty(tile);
	}
}

bool RecomputeSignalSegment(TileIndex tile, DiagDirection d)
{
	SignalFollowUp stack[SIGNAL_FOLLOW_UP_MAX];
	uint stack_size = 0;
	bool first = true;
	bool result = false;
	SignalBlockData sb;
	for (;;) {
		sb.count = 0;
		sb.occupied = false;
		sb.entry_seen = false;
		sb.exits = 0;
		sb.exits_green = 0;
		sb.visited.clear();
		SignalBlockData *outer = _signal_block_walk;
		_signal_block_walk = &sb;
		FollowTrack(tile, 0xC000 | TRANSPORT_RAIL, d, SignalBlockEnumProc, CheckBlockForTrains, &sb);
		_signal_block_walk = outer;

		SetRecordedSignals(sb, stack, &stack_size);
		if (first) {
			result = sb.occupied || (sb.exits > 0 && sb.exits_green == 0);
			first = false;
		}
		if (stack_size == 0) return result;
		stack_size--;
		tile = stack[stack_size].tile;
		d = stack[stack_size].dir;
	}
}

bool UpdateSignalsBothWays(TileIndex tile, Track track)
{
	RecomputeSignalSegment(tile, GetTrackEndDir(track, false));
	return RecomputeSignalSegment(tile, GetTrackEndDir(track, true));
}

/* ------------------------------------------------------------------------------------------------
 * Commands
 * ---------------------------------------------------------------------------------------------- */

/** The two signal position bits of a piece, as a number: 3 both, 2 the upper one, 1 the lower one. */
static uint SignalShift(Track t)
{
	return _sigbits_of_track[t] == 0xC0 ? 6 : 4;
}

CommandResult CmdPlaceSignal(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	Track t = (Track)(p1 & 7);
	bool variant = (p1 & 8) != 0;
	if (!IsValidTrack(t) || !IsValidTile(tile) || !IsTileType(tile, MP_RAILWAY)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	uint8 sigbits = _sigbits_of_track[t];
	if (p2 != 0 && (p2 & sigbits) == 0) return CMD_RESULT_FAILED;
	if (!IsRailTrackTile(tile) || !HasTrack(tile, t)) return CMD_RESULT_FAILED;
	if (!CheckTileOwnership(tile)) return CMD_RESULT_FAILED;

	_last_error_string = STR_RAIL_SIGNALS_ON_JUNCTION;
	TrackBits bits = GetTrackBits(tile);
	if (std::has_single_bit((uint)bits) == false && bits != TRACK_BIT_HORZ && bits != TRACK_BIT_VERT) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_CONSTRUCTION;

	bool has_signal = HasSignals(tile) && HasSignalOnTrack(tile, t);
	CommandResult cost = SaturateCost(_live_prices[PR_BUILD_SIGNALS]);
	if (has_signal) {
		/* Changing what is there costs nothing, replacing electric signals by semaphores (or back) a new signal. */
		cost = (p2 == 0 || variant == IsSemaphore(tile)) ? 0 : SaturateCost((int64)_live_prices[PR_BUILD_SIGNALS] + _live_prices[PR_REMOVE_SIGNALS]);
	}
	if (!(flags & CMDF_EXECUTE)) return cost;

	if (IsPlainRailTile(tile)) {
		_m[tile].m5 |= RAIL_TILE_SIGNALS;
		SetPresentSignals(tile, 0);
		SetSignalStates(tile, 0xF0);
		SetSignalType(tile, SIGNAL_PLAIN);
		SetSemaphore(tile, variant);
	}
	if (p2 != 0) {
		_m[tile].m3 = (uint8)((_m[tile].m3 & ~sigbits) | (p2 & sigbits));
		SetSemaphore(tile, variant);
	} else if (!has_signal) {
		_m[tile].m3 |= sigbits; // a two-way signal
	} else if (!variant) {
		/* Two-way, one-way, the other way, two-way again. */
		uint shift = SignalShift(t);
		uint v = (_m[tile].m3 & sigbits) >> shift;
		v = v - 1 == 0 ? 3 : v - 1;
		_m[tile].m3 = (uint8)((_m[tile].m3 & ~sigbits) | (v << shift));
	} else {
		SetSignalType(tile, (SignalType)((GetSignalType(tile) + 1) & 3));
	}
	MarkTileIndexDirty(tile);
	UpdateSignalsBothWays(tile, t);
	YapfInvalidateSegmentCaches(tile);
	return cost;
}

CommandResult CmdClearSignal(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	Track t = (Track)(p1 & 7);
	if (!IsValidTrack(t) || !IsValidTile(tile) || !IsTileType(tile, MP_RAILWAY)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (!HasSignals(tile) || !HasSignalOnTrack(tile, t)) return CMD_RESULT_FAILED;
	if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_CONSTRUCTION;

	if (flags & CMDF_EXECUTE) {
		_m[tile].m3 &= ~_sigbits_of_track[t];
		if (GetPresentSignals(tile) == 0) {
			/* The last signal went: plain track again, its pieces as they were. */
			_m[tile].m5 &= ~0xC0;
			SetSignalStates(tile, 0);
			SetSemaphore(tile, false);
		}
		UpdateSignalsBothWays(tile, t);
		YapfInvalidateSegmentCaches(tile);
		MarkTileIndexDirty(tile);
	}
	return SaturateCost(_live_prices[PR_REMOVE_SIGNALS]);
}

static CommandResult PlaceOrClearSignalLine(TileIndex start, uint32 flags, uint32 p1, uint32 p2)
{
	uint spacing = p2 >> 24;
	if (p1 >= MapSize() || spacing < 1 || spacing > 20) return CMD_RESULT_FAILED;
	if (!IsValidTile(start) || !IsTileType(start, MP_RAILWAY)) return CMD_RESULT_FAILED;
	TileIndex end = p1;
	bool clear = (p2 & 1) != 0;
	_expense_category = EXPENSES_CONSTRUCTION;

	Trackdir td = (Trackdir)((p2 >> 4) & 7);
	/* Along a diagonal the spacing counts half-tile pieces. */
	if ((td & 7) > 1) spacing = (spacing & 0x7F) * 2;
	if (!ValidateRailDrag(&td, start, end)) return CMD_RESULT_FAILED;

	/* Every signal of the line is made like the start tile's, or like a new two-way signal. */
	Track t = TrackdirToTrack(td);
	uint8 positions = _sigbits_of_track[t];
	bool semaphore = (p2 & 8) != 0;
	if (HasSignals(start)) {
		uint8 here = _m[start].m3 & _sigbits_of_track[t];
		if (here != 0) positions = here;
		semaphore = IsSemaphore(start);
	}

	uint limit = GetDragStepLimit(td, start, end);
	CommandResult total = 0;
	bool any = false;
	TileIndex tile = start;
	for (uint i = 0;; i++) {
		if (i % spacing == 0) {
			CommandResult res =
			    ExecuteCommand(tile, (td & 7) | (semaphore ? 8 : 0), positions, flags, clear ? CMD_CLEAR_SIGNAL : CMD_PLACE_SIGNAL);
			if (CommandSucceeded(res)) {
				total = AddCost(total, res);
				any = true;
			}
		}
		if (tile == end || i >= limit || !StepAlongDrag(&tile, &td)) break;
	}
	return any ? total : CMD_RESULT_FAILED;
}

CommandResult CmdPlaceSignalLine(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	return PlaceOrClearSignalLine(tile, flags, p1, p2 & ~1u);
}

CommandResult CmdClearSignalLine(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	return PlaceOrClearSignalLine(tile, flags, p1, p2 | 1u);
}
