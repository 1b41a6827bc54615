/** @file rail_cmd.cpp Laying and lifting track pieces and lines, and the tile procedures of rail tiles. */
#include "core/landscape.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gui/gui.h"
#include "pathfind/yapf/yapf.h"
#include "sound/sound.h"
#include "vehicle/vehicle.h"
#include "window/main_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/signal.h"
#include "world/tunnelbridge_map.h"
#include "world/waypoint.h"

#include <bit>
#include <cstdlib>
#include <initializer_list>

/** The sound of track being laid. */
static constexpr SoundID SND_LAY_TRACK = 30;

// The range test comes first so that the shift stays within the mask. Callers have to check
// _acting_player with IsValidPlayer before asking.
static bool CompanyHasRailType(RailTypeIndex r)
{
	return r < RAILTYPE_END && ((GetPlayer(_acting_player)->rail_types >> r) & 1) != 0;
}

/**
 * Why the structure on the tile is in the way of new track. The tile is only asked, never cleared: a piece that would
 * need it gone fails (with the reason a demolition under keep-structures gives) and changes nothing.
 */
static CommandResult RefuseToDemolish(TileIndex tile, uint32 flags)
{
	// The result is a failure in both cases; a demolition that would succeed is reported as a
	// plain CMD_RESULT_FAILED.
	CommandResult res = ExecuteCommand(tile, 0, 0, (flags & ~CMDF_EXECUTE) | CMDF_KEEP_STRUCTURES, CMD_DEMOLISH_TILE);
	return CommandFailed(res) ? res : CMD_RESULT_FAILED;
}

/** Slopes on which a level crossing may lie: flat, or levelled by a full foundation. */
static bool IsCrossingSlope(uint slope)
{
	// Apart from flat land, these are exactly the slopes on which a full foundation carries all
	// six pieces in rail.cpp's table.
	return slope == 0 || slope == 5 || slope == 7 || slope == 10 || slope == 11 || slope == 13 || slope == 14;
}

/** After a change to the pieces of a tile: redraw it, recompute its signal blocks and tell the pathfinder. */
static void RailLayoutChanged(TileIndex tile, Track track)
{
	UpdateSignalsBothWays(tile, track);
	YapfInvalidateSegmentCaches(tile);
}

// Takes the rail type in p1 and the track in p2. Each kind of tile either leaves the switch with a
// cost, having changed the map when CMDF_EXECUTE is set, or returns a failure. The shared end then
// redraws, updates the signals and adds the price of the piece. Without CMDF_EXECUTE the same
// checks give the price alone.
CommandResult CmdLayRailPiece(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (!IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	if (p1 >= RAILTYPE_END || !CompanyHasRailType((RailTypeIndex)p1) || !IsValidTrack(p2) || !IsValidTile(tile)) {
		return CMD_RESULT_FAILED;
	}
	RailTypeIndex r = (RailTypeIndex)p1;
	Track track = (Track)p2;
	TrackBits bit = TrackToTrackBits(track);
	uint slope = GetTileSlope(tile, nullptr);
	_expense_category = EXPENSES_CONSTRUCTION;
	CommandResult cost = 0;

	switch (GetTileType(tile)) {
	case MP_TUNNELBRIDGE:
		// Only the piece that runs across below the deck can be laid here. Tunnels, ramps and
		// other directions end in RefuseToDemolish.
		if (IsBridge(tile) && IsBridgeMiddle(tile) && track == GetRailTrackUnderBridge(tile)) {
			if (IsClearUnderBridge(tile)) {
				cost = AssessRailSlope(slope, bit, 0, tile);
				if (CommandFailed(cost)) return cost;
				if (flags & CMDF_EXECUTE) SetRailUnderBridge(tile, _acting_player, r);
				break;
			}
			if (IsTransportUnderBridge(tile) && GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL) {
				// LayOrLiftRailLine looks for this very reason: a dragged line carries on over
				// track that already exists.
				return CommandError(STR_RAIL_ALREADY_BUILT);
			}
		}
		return RefuseToDemolish(tile, flags);

	case MP_STREET:
		if (!IsCrossingSlope(slope)) return CommandError(STR_RAIL_LAND_SLOPED_WRONG);
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (IsLevelCrossingTile(tile)) {
			if (GetCrossingRailTrack(tile) == track) return CommandError(STR_RAIL_ALREADY_BUILT);
			goto general;
		}
		if ((_m[tile].m5 & 0xF0) == 0) {
			/* A normal road: a straight road crossed at right angles becomes a level crossing. */
			if (((_m[tile].m4 >> 4) & 7) > 5) return CommandError(STR_ROAD_WORKS_IN_PROGRESS);
			uint road = _m[tile].m5 & 0xF;
			// Road bits 5 are crossed by X track and 10 by Y track. Half roads, bends and
			// junctions take the general path, which asks for a demolition.
			if ((road == 5 && track == TRACK_ALONG_X) || (road == 10 && track == TRACK_ALONG_Y)) {
				if (flags & CMDF_EXECUTE) {
					// The old owner has to be read before SetTileOwner replaces it. From here on
					// the tile belongs to the owner of the rail and m3 holds the owner of the
					// road; CmdLiftRailPiece turns this round again.
					Owner road_owner = GetTileOwner(tile);
					SetTileOwner(tile, _acting_player);
					_m[tile].m3 = road_owner;
					_m[tile].m4 = r;
					_m[tile].m5 = track == TRACK_ALONG_X ? 0x18 : 0x10;
				}
				break;
			}
		}
		goto general;

	case MP_RAILWAY: {
		// Set in advance so that a bare CMD_RESULT_FAILED from this case has a reason to show.
		_last_error_string = STR_RAIL_IMPOSSIBLE_TRACK;
		if (!IsRailTrackTile(tile)) return CMD_RESULT_FAILED;
		TrackBits existing = GetTrackBits(tile);
		if ((existing | bit) == existing) return CommandError(STR_RAIL_ALREADY_BUILT);
		// With signals on the tile, or when crossings are not wanted, the only accepted result is
		// a pair of parallel corner pieces that never meet: N with S, or W with E.
		if ((flags & CMDF_NO_CROSSING_TRACK) || HasSignals(tile)) {
			TrackBits all = existing | bit;
			if (all != TRACK_BIT_HORZ && all != TRACK_BIT_VERT) return CommandError(STR_RAIL_IMPOSSIBLE_TRACK);
		}
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		RailTypeIndex current = GetRailType(tile);
		if (GetTileOwner(tile) != _acting_player || ((GetRailTypeInfo(current)->compatible_railtypes >> r) & 1) == 0) {
			return RefuseToDemolish(tile, flags);
		}
		// The slope is judged before the conversion below, so a piece that cannot lie here does
		// not leave the tile upgraded.
		cost = AssessRailSlope(slope, bit, existing, tile);
		if (CommandFailed(cost)) return cost;
		if (r != current && ((GetRailTypeInfo(current)->powered_railtypes >> r) & 1) != 0) {
			/* Laying a piece of a more capable system upgrades the whole tile to it. */
			CommandResult conv = ExecuteCommand(tile, tile, r, flags, CMD_CHANGE_RAIL_TYPE);
			if (CommandFailed(conv)) return conv;
			cost = AddCost(cost, conv);
		}
		if (flags & CMDF_EXECUTE) {
			// Bare ground restarts the cycle in TileLoop_Railway, which grows grass first and sets
			// fences on a later pass.
			SetRailGroundKind(tile, RAIL_GROUND_BARE);
			SetTrackBits(tile, existing | bit);
		}
		break;
	}

	default:
	general : {
		// The slope is checked before the demolition; the other way round, a refused slope would
		// still cost the player what stood here. Existing pieces count as 0, since the tile will
		// be empty.
		cost = AssessRailSlope(slope, bit, 0, tile);
		if (CommandFailed(cost)) return cost;
		CommandResult clear = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
		if (CommandFailed(clear)) return clear;
		cost = AddCost(cost, clear);
		if (flags & CMDF_EXECUTE) MakeRailNormal(tile, _acting_player, bit, r);
		break;
	}
	}

	if (flags & CMDF_EXECUTE) {
		MarkTileIndexDirty(tile);
		// The signals and the pathfinder must see the new pieces, so this follows the change to
		// the map.
		RailLayoutChanged(tile, track);
	}
	return AddCost(cost, _live_prices[PR_BUILD_RAIL]);
}

// The reverse of CmdLayRailPiece, with the track in p2 and p1 ignored. Each case first proves that
// this very piece is present, then checks the owner and the vehicles. OWNER_SEA passes the
// ownership test on any tile.
CommandResult CmdLiftRailPiece(TileIndex tile, uint32 flags, uint32, uint32 p2)
{
	if (!IsValidTrack(p2) || !IsValidTile(tile)) return CMD_RESULT_FAILED;
	Track track = (Track)p2;
	CommandResult cost = SaturateCost(_live_prices[PR_REMOVE_RAIL]);
	_expense_category = EXPENSES_CONSTRUCTION;
	bool was_crossing_xy = false;

	switch (GetTileType(tile)) {
	case MP_STREET:
		if (!IsLevelCrossingTile(tile) || GetCrossingRailTrack(tile) != track) return CMD_RESULT_FAILED;
		if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			// Both values are read before the map fields are overwritten. A road along Y becomes
			// road bits 5 again, the layout from which X track made the crossing; an owner outside
			// the valid range becomes OWNER_NONE.
			Axis road_axis = GetCrossingRoadAxis(tile);
			Owner road_owner = _m[tile].m3;
			SetTileOwner(tile, road_owner < OWNER_END ? road_owner : OWNER_NONE);
			_m[tile].m3 = 0;
			_m[tile].m4 = 0;
			_m[tile].m5 = road_axis == AXIS_ALONG_Y ? 5 : 10;
		}
		break;

	case MP_TUNNELBRIDGE:
		if (!IsBridge(tile) || !IsBridgeMiddle(tile) || !IsTransportUnderBridge(tile) ||
		    GetTransportTypeUnderBridge(tile) != TRANSPORT_RAIL || GetRailTrackUnderBridge(tile) != track) {
			return CMD_RESULT_FAILED;
		}
		if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
		if (!CheckTileGroundFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) SetClearUnderBridge(tile);
		break;

	case MP_RAILWAY: {
		if (!IsRailTrackTile(tile)) return CMD_RESULT_FAILED;
		if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (!HasTrack(tile, track)) return CMD_RESULT_FAILED;
		TrackBits existing = GetTrackBits(tile);
		// X and Y meet in the middle of the tile. Lifting either one parts them, so the signals of
		// both lines are recomputed at the end, not only those of the lifted piece.
		was_crossing_xy = existing == TRACK_BIT_CROSS;
		if (HasSignals(tile) && HasSignalOnTrack(tile, track)) {
			// The signals go first, through their own command, so that none is left on a piece
			// that no longer exists and their price is counted.
			CommandResult sig = ExecuteCommand(tile, track, 0, flags, CMD_CLEAR_SIGNAL);
			if (CommandFailed(sig)) return sig;
			cost = AddCost(cost, sig);
		}
		if (flags & CMDF_EXECUTE) {
			// The exclusive or removes the piece only because HasTrack has confirmed it; on an
			// absent piece it would add one.
			TrackBits remaining = existing ^ TrackToTrackBits(track);
			if (remaining == 0) {
				ClearTileToGrass(tile);
			} else {
				SetTrackBits(tile, remaining);
			}
		}
		break;
	}

	default:
		return CMD_RESULT_FAILED;
	}

	if (flags & CMDF_EXECUTE) {
		MarkTileIndexDirty(tile);
		if (was_crossing_xy) {
			RailLayoutChanged(tile, TRACK_ALONG_X);
			RailLayoutChanged(tile, TRACK_ALONG_Y);
		} else {
			RailLayoutChanged(tile, track);
		}
	}
	return cost;
}

// Accepts the trackdirs 0 to 5 and may turn td round by setting bit 8. When start and end are the
// same tile, nothing needs turning and the drag is valid.
bool ValidateRailDrag(Trackdir *tdp, TileIndex start, TileIndex end)
{
	Trackdir td = *tdp;
	if (td > 5) return false;
	int dx = (int)TileX(end) - (int)TileX(start);
	int dy = (int)TileY(end) - (int)TileY(start);
	int sx = _trackdir_step[td].x, sy = _trackdir_step[td].y;
	if ((td & 7) > 1) {
		/* A corner line advances by two half-tiles per full step. */
		sx += _trackdir_step[td ^ 1].x;
		sy += _trackdir_step[td ^ 1].y;
	}
	// True while the step leads away from the end on either axis. Turning round is tried once.
	// Where a step component is 0, turning cannot help, so any distance along that axis is
	// refused.
	while ((sx <= 0 && dx > 0) || (sx >= 0 && dx < 0) || (sy <= 0 && dy > 0) || (sy >= 0 && dy < 0)) {
		if (td & 8) return false;
		td |= 8;
		sx = -sx;
		sy = -sy;
	}
	*tdp = td;
	if ((td & 7) <= 1) return true;
	// A zig-zag line may also be one tile longer along the axis of its first step. If that step
	// goes along x, distances of 4 in x and 3 in y pass, while 3 in x and 4 in y do not.
	if (std::abs(dx) == std::abs(dy)) return true;
	/* The line may end half a tile off the diagonal. */
	return std::abs(dx) + std::abs(_trackdir_step[td].y) == std::abs(dy) + std::abs(_trackdir_step[td].x);
}

// Counts steps, not tiles: an X line from x = 2 to x = 5 has 3 steps and lays 4 pieces. A diagonal
// line crosses one tile edge per step, so its distances add up: 3 and 3 give 6 steps.
uint GetDragStepLimit(Trackdir td, TileIndex start, TileIndex end)
{
	uint dx = (uint)std::abs((int)TileX(end) - (int)TileX(start));
	uint dy = (uint)std::abs((int)TileY(end) - (int)TileY(start));
	switch (td & 7) {
	case TRACK_ALONG_X:
		return dx;
	case TRACK_ALONG_Y:
		return dy;
	default:
		return dx + dy;
	}
}

// At the map's edge neither *tile nor *td is changed. Flipping the lowest bit keeps the direction
// in bit 8.
bool StepAlongDrag(TileIndex *tile, Trackdir *td)
{
	TileIndexDiffC step = _trackdir_step[*td];
	TileIndex next = TileAddChecked(*tile, step.x, step.y);
	if (next == TILE_NONE) return false;
	*tile = next;
	if ((*td & 7) > 1) *td ^= 1; // a diagonal line zig-zags between the two halves
	return true;
}

// p1 is the end tile. p2 holds the rail type in its low four bits, the trackdir in the next three
// and the lift flag in 0x80; 0x91 means type 1, trackdir 1, lift. Each piece goes through its own
// command, and the costs of those that succeed are added up.
static CommandResult LayOrLiftRailLine(TileIndex start, uint32 flags, uint32 p1, uint32 p2)
{
	if (!IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	RailTypeIndex r = (RailTypeIndex)(p2 & 0xF);
	Trackdir td = (Trackdir)((p2 >> 4) & 7);
	bool lift = (p2 & 0x80) != 0;
	if (!CompanyHasRailType(r) || td > 5 || p1 >= MapSize() || !IsValidTile(start)) return CMD_RESULT_FAILED;
	TileIndex end = p1;
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!ValidateRailDrag(&td, start, end)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) PlaySoundAtTile(SND_LAY_TRACK, start);

	/* The walk stops at the end tile, and at the latest where it has come level with it (a line dragged off its axis). */
	uint limit = GetDragStepLimit(td, start, end);
	CommandResult total = 0;
	TileIndex tile = start;
	for (uint i = 0;; i++) {
		CommandResult res = ExecuteCommand(tile, r, td & 7, flags, lift ? CMD_LIFT_RAIL_PIECE : CMD_LAY_RAIL_PIECE);
		if (CommandFailed(res)) {
			// When laying, any obstacle other than existing track ends the line, and the pieces
			// before it stay and are paid for. When lifting, tiles without a matching piece are
			// passed over. A skipped failure clears its reason so that it is not shown later.
			if (!lift && _last_error_string != STR_RAIL_ALREADY_BUILT) break;
			_last_error_string = STR_NO_ERROR;
		} else {
			total = AddCost(total, res);
		}
		if (tile == end || i >= limit || !StepAlongDrag(&tile, &td)) break;
	}
	// A total of 0 means that no piece was laid or lifted, which counts as a failure.
	return total != 0 ? total : CMD_RESULT_FAILED;
}

CommandResult CmdLayRailLine(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	// The flag is forced here and in CmdLiftRailLine, so the value passed in p2 cannot turn one
	// command into the other.
	return LayOrLiftRailLine(tile, flags, p1, p2 & ~0x80u);
}

CommandResult CmdLiftRailLine(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	return LayOrLiftRailLine(tile, flags, p1, p2 | 0x80u);
}


/* ------------------------------------------------------------------------------------------------
 * Tile procedures
 * ---------------------------------------------------------------------------------------------- */

static uint GetPointZ_Railway(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	if (slope == 0) return z;
	// Depots and waypoints stand level on any slope, one level above the lowest corner.
	if (IsRailDepotOrWaypoint(tile)) return z + TILE_HEIGHT;
	uint f = GetRailFoundation(slope, GetTrackBits(tile));
	if (f != 0) {
		// A partial foundation on a steep slope lies one level up, and the slope it leaves is
		// added on top of that.
		if (slope & SLOPE_STEEP) {
			z += TILE_HEIGHT;
			slope = GetFoundationSlope(f);
		} else if (f <= 14) {
			return z + TILE_HEIGHT;
		} else {
			slope = GetFoundationSlope(f);
		}
	}
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}

// Has to treat the same cases as GetPointZ_Railway, or the drawn slope and the height of vehicles
// would differ. On slope 5 with X and Y the foundation is 5, a full one, so the surface is flat.
static uint GetSlopeOnFoundation_Railway(TileIndex tile, uint slope)
{
	if (slope == 0 || IsRailDepotOrWaypoint(tile)) return 0;
	uint f = GetRailFoundation(slope, GetTrackBits(tile));
	if (f == 0) return slope;
	if (f <= 14) return 0;
	return GetFoundationSlope(f);
}

// With CMDF_KEEP_STRUCTURES this always fails and only supplies the reason, which is what
// RefuseToDemolish relies on. Otherwise signals, then pieces, a waypoint or a depot are removed,
// each with its own price.
static CommandResult DemolishTile_Railway(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_KEEP_STRUCTURES) {
		if (GetTileOwner(tile) != _acting_player) return CommandError(STR_RAIL_OWNED_BY_OTHER);
		if (IsRailDepotOrWaypoint(tile)) return CommandError(STR_DEPOT_MUST_BE_DEMOLISHED);
		return CommandError(STR_RAIL_MUST_REMOVE_TRACK);
	}

	if (IsRailTrackTile(tile)) {
		CommandResult cost = 0;
		if (HasSignals(tile)) {
			for (Track t : {TRACK_ALONG_X, TRACK_CORNER_S}) { // the upper positions, then the lower ones
				if (!HasSignalOnTrack(tile, t)) continue;
				CommandResult res = ExecuteCommand(tile, t, 0, flags, CMD_CLEAR_SIGNAL);
				if (CommandFailed(res)) return CMD_RESULT_FAILED;
				cost = AddCost(cost, res);
			}
		}
		// Read once before the loop: lifting the last piece turns the tile to grass, after which
		// there are no track bits to read.
		TrackBits bits = GetTrackBits(tile);
		if (!(flags & CMDF_EXECUTE)) {
			/* The test asks what lifting asks, so that the execution cannot fail where the test passed. */
			if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
			if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
			// The pieces are priced directly, three of them at three times the price. Testing
			// CMD_LIFT_RAIL_PIECE instead would charge the signals twice, as they still stand
			// during a test. The wide type keeps the product from overflowing.
			return AddCost(cost, (int64)_live_prices[PR_REMOVE_RAIL] * std::popcount((uint)bits));
		}
		/* Only the pieces present: lifting an absent one would fail the whole demolition. */
		for (Track t = 0; t < TRACK_END; t++) {
			if (((bits >> t) & 1) == 0) continue;
			CommandResult res = ExecuteCommand(tile, 0, t, flags, CMD_LIFT_RAIL_PIECE);
			if (CommandFailed(res)) return CMD_RESULT_FAILED;
			cost = AddCost(cost, res);
		}
		return cost;
	}

	if (IsRailWaypoint(tile)) return RemoveWaypointTile(tile, flags, false);

	/* A train depot. */
	if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		// The direction must be read while the depot still stands, because the signal update after
		// the clearing needs it.
		DiagDirection d = GetRailDepotDirection(tile);
		Depot *depot = FindDepotAtTile(tile);
		if (depot != nullptr) {
			// DeleteDepot clears the tile but leaves the item in use; setting its tile to 0 is
			// what frees it.
			DeleteDepot(depot);
			depot->tile = 0;
		} else {
			ClearTileToGrass(tile); // a depot tile without its record: nothing else to release
		}
		RecomputeSignalSegment(tile, d);
		YapfInvalidateSegmentCaches(tile);
	}
	return SaturateCost(_live_prices[PR_REMOVE_TRAIN_DEPOT]);
}

static void GetTileAcceptance_Railway(TileIndex, uint16 *) {}

static void GetTileDesc_Railway(TileIndex tile, TileDesc *td)
{
	static constexpr uint16 signal_names[4] = {0x1024, 0x1025, 0x1026, 0x1027};
	td->owner = GetTileOwner(tile);
	td->build_date = 0;
	switch (GetRailTileType(tile)) {
	case RAIL_TILE_SIGNALS:
		td->str = signal_names[GetSignalType(tile)];
		break;
	case RAIL_TILE_DEPOT_WAYPOINT:
		td->str = IsRailWaypoint(tile) ? STR_0437_WAYPOINT : STR_1022_TRAIN_DEPOT;
		break;
	default:
		td->str = STR_1021_RAILWAY_TRACK;
		break;
	}
}

// The low 16 bits hold the trackdirs present, the high 16 those closed by a red signal. The red
// part is set for whole groups of trackdirs, even those whose piece is absent, so it means
// something only together with the low part.
static uint32 GetTileTrackStatus_Railway(TileIndex tile, uint mode)
{
	if (mode != TRANSPORT_RAIL) return 0;
	if (IsRailDepotOrWaypoint(tile)) return TrackBitsToTrackdirBits(TrackToTrackBits(GetRailDepotWaypointTrack(tile)));

	TrackBits bits = GetTrackBits(tile);
	uint32 status = TrackBitsToTrackdirBits(bits);
	if (!HasSignals(tile)) {
		// Bit 6 belongs to no trackdir, as these use bits 0 to 5 and 8 to 13; it marks a plain
		// crossing of X and Y.
		if (bits == TRACK_BIT_CROSS) status |= 0x40;
		return status;
	}
	uint8 present = GetPresentSignals(tile);
	uint8 green = present & GetSignalStates(tile);
	/* A piece without signals is open both ways; on a piece with a one-way signal the position without one counts as
	 * red, so that no train passes a one-way signal against its direction. */
	if ((present & 0xC0) == 0) green |= 0xC0;
	if ((present & 0x30) == 0) green |= 0x30;
	uint32 red = 0;
	// Each signal position closes the trackdirs it faces. On an X piece with only position 0x80,
	// showing green, trackdir 0 is open; 0x40 counts as red and closes trackdir 8, the way back.
	if (!(green & 0x80)) red |= (1u << 0) | (1u << 1) | (1u << 2) | (1u << 12);
	if (!(green & 0x40)) red |= (1u << 4) | (1u << 8) | (1u << 9) | (1u << 10);
	if (!(green & 0x20)) red |= (1u << 3) | (1u << 13);
	if (!(green & 0x10)) red |= (1u << 5) | (1u << 11);
	return status | (red << 16);
}

static void HandleTileClick_Railway(TileIndex tile)
{
	if (!IsRailDepotOrWaypoint(tile)) return;
	if (IsRailDepot(tile)) {
		ShowDepotWindow(tile, VEH_Train);
	} else {
		Waypoint *wp = GetWaypoint(GetWaypointIndex(tile));
		if (wp != nullptr) AskWaypointName(wp);
	}
}

static void StepTileAnimation_Railway(TileIndex) {}

/** A rail tile holding exactly the pieces given. */
static bool IsTrackTileWith(TileIndex t, TrackBits bits)
{
	return IsTileType(t, MP_RAILWAY) && IsRailTrackTile(t) && GetTrackBits(t) == bits;
}

/** The neighbour at (dx, dy), TILE_NONE off the map. */
static TileIndex Neighbour(TileIndex tile, int dx, int dy)
{
	// The sums are unsigned: 0 - 1 wraps to a huge value, so one comparison catches both edges of
	// the map.
	uint x = TileX(tile) + dx, y = TileY(tile) + dy;
	if (x >= MapSizeX() || y >= MapSizeY()) return TILE_NONE;
	return TileXY(x, y);
}

/** Whether the neighbour is something a fence separates from track of owner o. */
static bool NeedsFence(TileIndex n, Owner o, TrackBits lone_a, TrackBits lone_b)
{
	// The two lone pieces passed in are those that do not reach the shared edge; a neighbour with
	// only such a piece is fenced off as well.
	if (n == TILE_NONE || !IsTileType(n, MP_RAILWAY) || GetTileOwner(n) != o) return true;
	return IsTrackTileWith(n, lone_a) || IsTrackTileWith(n, lone_b);
}

// A lone corner piece has its fence along itself. Otherwise a side can have one only if no piece
// of the tile reaches it and NeedsFence agrees. For example, S with E leaves the north-west side
// free, and so does X without Y, N and W. Crossings and parallel pairs keep plain grass.
static RailGroundKind FenceKindOf(TileIndex tile)
{
	TrackBits p = GetTrackBits(tile);
	switch (p) {
	case TRACK_BIT_N:
		return RAIL_GROUND_FENCE_N;
	case TRACK_BIT_S:
		return RAIL_GROUND_FENCE_S;
	case TRACK_BIT_W:
		return RAIL_GROUND_FENCE_W;
	case TRACK_BIT_E:
		return RAIL_GROUND_FENCE_E;
	default:
		break;
	}
	Owner o = GetTileOwner(tile);
	RailGroundKind g = RAIL_GROUND_GRASS;
	auto only_x = [p](TrackBits none) { return (p & TRACK_BIT_X) && !(p & none); };
	auto only_y = [p](TrackBits none) { return (p & TRACK_BIT_Y) && !(p & none); };
	if ((p == (TRACK_BIT_S | TRACK_BIT_E) || only_x(TRACK_BIT_Y | TRACK_BIT_N | TRACK_BIT_W)) &&
	    NeedsFence(Neighbour(tile, 0, -1), o, TRACK_BIT_W, TRACK_BIT_N)) {
		g = RAIL_GROUND_FENCE_NW;
	}
	if ((p == (TRACK_BIT_N | TRACK_BIT_W) || only_x(TRACK_BIT_Y | TRACK_BIT_S | TRACK_BIT_E)) &&
	    NeedsFence(Neighbour(tile, 0, 1), o, TRACK_BIT_E, TRACK_BIT_S)) {
		g = g == RAIL_GROUND_FENCE_NW ? RAIL_GROUND_FENCE_SENW : RAIL_GROUND_FENCE_SE;
	}
	if ((p == (TRACK_BIT_S | TRACK_BIT_W) || only_y(TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_E)) &&
	    NeedsFence(Neighbour(tile, -1, 0), o, TRACK_BIT_E, TRACK_BIT_N)) {
		g = RAIL_GROUND_FENCE_NE;
	}
	if ((p == (TRACK_BIT_N | TRACK_BIT_E) || only_y(TRACK_BIT_X | TRACK_BIT_S | TRACK_BIT_W)) &&
	    NeedsFence(Neighbour(tile, 1, 0), o, TRACK_BIT_W, TRACK_BIT_S)) {
		g = g == RAIL_GROUND_FENCE_NE ? RAIL_GROUND_FENCE_NESW : RAIL_GROUND_FENCE_SW;
	}
	return g;
}

// Each pass makes at most one change: bare ground becomes grass and only a later pass sets fences.
// Snow and desert come before everything else. Fences are worked out anew on each pass, so they
// follow changes on neighbouring tiles.
static void TileLoop_Railway(TileIndex tile)
{
	RailGroundKind old_kind = GetRailGroundKind(tile);
	RailGroundKind kind = old_kind;
	if ((_opt.landscape == 1 && GetTileBaseZ(tile) > _opt.snow_line) || (_opt.landscape == 2 && GetTropicZone(tile) == 1)) {
		kind = RAIL_GROUND_ICE_DESERT;
	} else if (IsRailDepotOrWaypoint(tile)) {
		// Leaving here also keeps FenceKindOf from reading the bits of a depot or waypoint as
		// track.
		return; // their ground only ever becomes snow or sand
	} else if (old_kind == RAIL_GROUND_BARE) {
		kind = RAIL_GROUND_GRASS;
	} else {
		kind = FenceKindOf(tile);
	}
	if (kind != old_kind) {
		SetRailGroundKind(tile, kind);
		MarkTileIndexDirty(tile);
	}
}

static void TransferTileOwner_Railway(TileIndex tile, Owner old_owner, Owner new_owner)
{
	if (GetTileOwner(tile) != old_owner) return;
	// A company that ends has no successor, so its track is removed. The demolition makes its own
	// ownership checks against the acting player.
	if (new_owner == PLAYER_SPECTATOR) {
		ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	} else {
		SetTileOwner(tile, new_owner);
	}
}

/* Train depots, per entrance: where a part enters (the door), the step outwards, and the back wall; in 1/16 tile,
 * low nibble x, high nibble y. */
static constexpr uint8 _depot_door_pos[4] = {0x8A, 0x48, 0x84, 0xA8};
// Entrance 0 has its door at x = 10, y = 8 (0x8A), its way out towards lower x and its back wall
// at x = 15.
static constexpr int8 _depot_out_step[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
static constexpr uint8 _depot_back_pos[4] = {0x8F, 0x08, 0x80, 0xF8};

static uint32 VehicleEnter_Railway(Vehicle *v, TileIndex tile, int x, int y)
{
	if (v->type != VEH_Train || !IsRailDepotTile(tile)) return 0;
	// Packed like the position tables, so one comparison tests x and y together.
	uint pos = (uint)(x & 15) + 16 * (uint)(y & 15);
	DiagDirection d = GetRailDepotDirection(tile);
	if (pos == _depot_back_pos[d]) return VE_CANNOT_ENTER;

	if (pos == _depot_door_pos[d] && v->facing == DiagDirToDir(ReverseDiagDir(d))) {
		/* The part goes in: it disappears and turns round, ready to leave again. */
		v->u.rail.track = 0x80;
		v->vehstatus |= VS_INVISIBLE;
		// Half a turn among eight directions: 1 becomes 5.
		v->facing ^= 4;
		// Only the last part has no successor, so the depot is entered once the whole train is
		// inside.
		if (v->next == nullptr) VehicleEnterDepot(v);
		v->tile = tile;
		RefreshWindowDataByKey(WCLS_DEPOT, tile);
		return VE_ENTERED_WORMHOLE;
	}

	// With its door at x = 10, entrance 0 and a part_length of 8, the check point is 9 steps out
	// at x = 1, y = 8.
	int steps = v->u.rail.part_length + 1;
	int px = (_depot_door_pos[d] & 15) + _depot_out_step[d][0] * steps;
	int py = (_depot_door_pos[d] >> 4) + _depot_out_step[d][1] * steps;
	// The bounds are needed because pos wraps: x = -1 with y = 8 would give 127, the same as x =
	// 15, y = 7.
	if (px >= 0 && px < 16 && py >= 0 && py < 16 && pos == (uint)(px + 16 * py) && v->facing == DiagDirToDir(d)) {
		/* The part leaving has cleared the door: the one behind it comes out. */
		Vehicle *behind = v->next;
		if (behind != nullptr) {
			behind->vehstatus &= ~VS_INVISIBLE;
			// Replaces the 0x80 set on entering with real track along the depot's axis, so the
			// part can drive out.
			behind->u.rail.track = TrackToTrackBits(AxisToTrack(DiagDirToAxis(d)));
		}
	}
	return 0;
}

// The entries are matched by position, so their order must follow the fields of TileTypeHandlers.
const TileTypeHandlers _tile_type_rail_procs = {
    DrawTile_Railway,
    GetPointZ_Railway,
    DemolishTile_Railway,
    GetTileAcceptance_Railway,
    GetTileDesc_Railway,
    GetTileTrackStatus_Railway,
    HandleTileClick_Railway,
    StepTileAnimation_Railway,
    TileLoop_Railway,
    TransferTileOwner_Railway,
    nullptr,
    VehicleEnter_Railway,
    GetSlopeOnFoundation_Railway,
};

// Rejects what later code would trip over: GetRailTypeInfo asserts on an unknown rail type, and
// GetRailFoundation on a set of pieces its slope cannot carry.
const char *CheckLoadedRailTile(TileIndex t, TileSlope slope)
{
	if (GetRailType(t) >= RAILTYPE_END) return "a rail tile of an unknown rail type";
	if (GetTileOwner(t) >= OWNER_END) return "a rail tile of an unknown owner";
	uint8 m5 = _m[t].m5;
	switch (m5 & 0xC0) {
	case RAIL_TILE_PLAIN:
	case RAIL_TILE_SIGNALS:
		if ((m5 & TRACK_BIT_ALL) == 0) return "a rail tile without track";
		if (!HasRailFoundation(slope, (TrackBits)(m5 & TRACK_BIT_ALL))) return "rail track that its slope cannot carry";
		return nullptr;
	case RAIL_TILE_DEPOT_WAYPOINT:
		// The masks drop the bits that may vary: two for the direction of a depot, one for the
		// axis of a waypoint.
		if ((m5 & 0x3C) != RAILSUB_DEPOT && (m5 & 0x3E) != RAILSUB_WAYPOINT) return "a rail depot or waypoint of an unknown kind";
		return nullptr;
	default:
		return "a rail tile of an unknown kind";
	}
}

const char *CheckLoadedCrossingRail(TileIndex t)
{
	if (IsLevelCrossingTile(t) && GetCrossingRailType(t) >= RAILTYPE_END) return "a level crossing of an unknown rail type";
	return nullptr;
}

// Stops at the first bad tile and returns its message; tiles other than streets and railways are
// passed over.
const char *CheckLoadedRailTiles()
{
	for (TileIndex t = 0; t < MapSize(); t++) {
		const char *err = nullptr;
		if (IsTileType(t, MP_STREET)) {
			err = CheckLoadedCrossingRail(t);
		} else if (IsTileType(t, MP_RAILWAY)) {
			err = CheckLoadedRailTile(t, GetTileSlope(t, nullptr));
		}
		if (err != nullptr) return err;
	}
	return nullptr;
}
