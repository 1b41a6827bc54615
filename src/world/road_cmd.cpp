/** @file road_cmd.cpp Roads, road depots and level crossings: the road commands and the street tile procedures. */
#include "world/road.h"

#include "ai/ai.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "gfx/sprite_ids.h"
#include "gui/gui.h"
#include "pathfind/yapf/yapf.h"
#include "sound/sound.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/elrail.h"
#include "world/rail_map.h"
#include "world/road_table.h"
#include "world/tunnelbridge_map.h"

#include <utility>

static constexpr SoundID SND_CROSSING_BELL = 12;
static constexpr SoundID SND_ROAD_WORKS = 31;
static constexpr uint EV_ROAD_WORKS_DIGGER = 8;
static constexpr SpriteID SPR_ROAD_WORKS_X = 0x586;
static constexpr SpriteID SPR_ROAD_WORKS_Y = 0x587;
static constexpr SpriteID PALETTE_TO_BARE_ROADSIDE = 0x317;
static constexpr SpriteID PALETTE_TO_TRANSPARENT_BUILDING = 0x322;
/** A town may start road works this close to its centre, whatever the zone. */
static constexpr uint ROAD_WORKS_CENTRE_DISTANCE = 7;
/** Chance in 65536 per tile loop visit that a reconstructing town digs up a road. */
static constexpr uint ROAD_WORKS_CHANCE = 0xCCC;
/** The roadside works last until their counter reaches this. */
static constexpr uint ROAD_WORKS_DURATION = 15;

// Indexed by the entrance direction; opposite entrances (0 and 2, 1 and 3) differ by 8.
// VehicleEnter_Street compares a vehicle's drive state with this entry to tell that it is driving
// in.
const uint8 _depot_entry_states[4] = {8, 9, 0, 1};

/* Road stops are station tiles whose graphics index names the stop kind and the side it faces. */
static bool IsRoadStopStation(TileIndex t)
{
	// Eight graphics values, 0x43 to 0x4A: two runs of four, one value per side faced.
	return IsTileType(t, MP_STATION) && _m[t].m5 >= 0x43 && _m[t].m5 < 0x4B;
}
static DiagDirection GetRoadStopFacing(TileIndex t)
{
	// Valid only after IsRoadStopStation. The mask folds both runs onto the same four sides: 0x44
	// gives 1, and so does 0x48.
	return (DiagDirection)((_m[t].m5 - 0x43) & 3);
}

static bool IsEditing()
{
	return _play_mode == PM_EDITOR;
}

uint SelectRoadFoundation(uint slope, RoadBits bits)
{
	// The two range tests come first so that the table is read for slopes 0 to 14 only. A levelled
	// road returns its own slope number, which on flat ground is 0 and so means no foundation.
	if ((slope & SLOPE_STEEP) == 0 && slope < 15 && (bits & ~_road_slope_bits_levelled[slope]) == 0) return slope;
	// Inclined foundations exist for whole straight roads alone; a half, bend or junction falls
	// through to 0.
	if (bits == ROAD_X || bits == ROAD_Y) {
		// k numbers the four inclines by their raised corner. A steep slope shares the incline of
		// the corner opposite its low one: 27 is 16 + 11, lacks corner 4, and so goes with slope
		// 1.
		int k = -1;
		switch (slope) {
		case 1:
		case 27:
			k = 0;
			break;
		case 2:
		case 23:
			k = 1;
			break;
		case 4:
		case 30:
			k = 2;
			break;
		case 8:
		case 29:
			k = 3;
			break;
		default:
			break;
		}
		// Two numbers per incline, X before Y. Slope 4 with ROAD_Y has k = 2 and gives 15 + 4 + 1
		// = 20; results from here run from 15 to 22.
		if (k >= 0) return 15 + 2 * k + (bits == ROAD_Y ? 1 : 0);
	}
	// Also the answer for bits the slope cannot carry: this function does not report errors.
	// CheckRoadSlope is what refuses such roads before they are built.
	return 0;
}

RoadBits GetAnyRoadBits(TileIndex tile)
{
	switch (GetTileType(tile)) {
	case MP_STREET:
		switch (GetRoadTileType(tile)) {
		case ROAD_TILE_NORMAL:
			return GetRoadBits(tile);
		case ROAD_TILE_CROSSING:
			return AxisToRoadBits(GetCrossingRoadAxis(tile));
		case ROAD_TILE_DEPOT:
			return DiagDirToRoadBits(GetRoadDepotDirection(tile));
		default:
			return ROAD_NONE;
		}
	case MP_STATION:
		// A stop or depot has one half piece, on the side it faces.
		return IsRoadStopStation(tile) ? DiagDirToRoadBits(GetRoadStopFacing(tile)) : ROAD_NONE;
	case MP_TUNNELBRIDGE:
		if (IsTunnel(tile)) {
			if (GetTunnelTransportType(tile) != TRANSPORT_ROAD) return ROAD_NONE;
			// Tunnel ends and bridge ramps store the direction in which they run, so the half that
			// meets the ordinary road is on the opposite side.
			return DiagDirToRoadBits(ReverseDiagDir(GetTunnelDirection(tile)));
		}
		// The middle must be tested before the bridge's own transport type: here the road
		// underneath counts, whatever the bridge carries.
		if (IsBridgeMiddle(tile)) {
			if (!IsTransportUnderBridge(tile) || GetTransportTypeUnderBridge(tile) != TRANSPORT_ROAD) return ROAD_NONE;
			return (RoadBits)GetRoadBitsUnderBridge(tile);
		}
		if (GetBridgeTransportType(tile) != TRANSPORT_ROAD) return ROAD_NONE;
		return DiagDirToRoadBits(ReverseDiagDir(GetBridgeRampDirection(tile)));
	default:
		return ROAD_NONE;
	}
}

/** The owner of a street tile's road: a crossing keeps it apart from the rail's owner. */
static Owner GetRoadOwner(TileIndex tile)
{
	Owner o = IsLevelCrossingTile(tile) ? GetCrossingRoadOwner(tile) : GetTileOwner(tile);
	// Owner values from OWNER_END up are read as no owner, and CheckAllowRemoveRoad lets anyone
	// remove such a road.
	return o < OWNER_END ? o : OWNER_NONE;
}

bool CheckAllowRemoveRoad(TileIndex tile, RoadBits bits, bool *edge_road)
{
	*edge_road = true;
	// The early returns leave edge_road true, so a caller that goes on applies the smaller rating
	// drop.
	if (IsEditing() || !IsValidPlayer(_acting_player)) return true;

	Owner owner = GetRoadOwner(tile);
	if (owner != OWNER_TOWN) return owner == OWNER_NONE || CheckOwnership(owner);
	if (_cheats[CHEAT_MAGIC_BULLDOZER].value) return true;

	/* Which of the tile's pieces join a road on the neighbouring tile; off the map there is no road. */
	RoadBits present = GetAnyRoadBits(tile);
	// Collects those pieces of the tile whose neighbour has the matching half, so a road that
	// merely points at a field does not count.
	RoadBits connected = ROAD_NONE;
	for (DiagDirection d = 0; d < DIAGDIR_END; d++) {
		RoadBits b = DiagDirToRoadBits(d);
		if ((present & b) == 0) continue;
		TileIndex n = TileAddChecked(tile, _tileoffs_by_diagdir[d].x, _tileoffs_by_diagdir[d].y);
		// Both halves must meet at the shared edge: a piece towards d needs the neighbour's piece
		// towards the reverse of d.
		if (n != TILE_NONE && (GetAnyRoadBits(n) & DiagDirToRoadBits(ReverseDiagDir(d))) != 0) connected |= b;
	}
	// With fewer than two joined pieces the tile is a road's end and may go. A ROAD_X tile joined
	// on one side passes; joined on both, removing either half would cut a through road. Pieces
	// that join nothing may go too.
	if (CountRoadBits(connected) < 2 || (connected & bits) == 0) return true;

	*edge_road = false;
	// The setting lifts the refusal but not the penalty: edge_road is already false, so the larger
	// rating drop applies.
	if (_patch_settings.extra_dynamite) return true;
	/* Road under a bridge far from every town belongs to no town that could refuse. */
	const Town *t = FindTownForTile(tile, _patch_settings.dist_local_authority);
	if (t == nullptr) return true;
	SetDParam(0, t->index);
	_last_error_string = STR_200B_COUNCIL_REFUSES_TO_ALLOW;
	return false;
}

/** A straight piece on a one-corner slope: the two halves complete each other. */
static CommandResult CheckRoadSlope(uint slope, RoadBits *bits, RoadBits existing)
{
	// The slope rules are tested against the road as it will be after building, not just against
	// the new pieces.
	RoadBits want = *bits | existing;
	CommandResult cost = 0;

	if (slope & SLOPE_STEEP) {
		if (existing != ROAD_NONE) return CommandError(STR_1000_LAND_SLOPED_IN_THE);
		*bits = MirrorRoadBits(*bits);
		// A single half is completed to a straight road by the mirroring. A bend or junction is
		// still neither ROAD_X nor ROAD_Y afterwards and is refused.
		if (*bits != ROAD_X && *bits != ROAD_Y) return CommandError(STR_1000_LAND_SLOPED_IN_THE);
		cost = SaturateCost(_live_prices[PR_TERRAFORM]);
	} else if ((want & ~_road_slope_bits_plain[slope]) == 0) {
		/* A sloped straight road is always whole. */
		if (slope != SLOPE_FLAT) *bits |= _road_slope_bits_plain[slope];
		// The road follows the bare ground here, so there is no foundation to pay for and the
		// build_on_slopes setting is not consulted.
		return 0;
	} else if ((want & ~_road_slope_bits_levelled[slope]) == 0) {
		// Just the first road on a tile pays for the levelling; later pieces on the same slope
		// skip both the charge and the setting below.
		if (existing != ROAD_NONE) return 0;
		cost = SaturateCost(_live_prices[PR_TERRAFORM]);
	} else if (existing == ROAD_NONE && (slope == SLOPE_W || slope == SLOPE_S || slope == SLOPE_E || slope == SLOPE_N)) {
		*bits = MirrorRoadBits(*bits);
		// One raised corner takes an inclined foundation, which SelectRoadFoundation offers to
		// whole straight roads only.
		if (*bits != ROAD_X && *bits != ROAD_Y) return CommandError(STR_1000_LAND_SLOPED_IN_THE);
		cost = SaturateCost(_live_prices[PR_TERRAFORM]);
	} else {
		return CommandError(STR_1000_LAND_SLOPED_IN_THE);
	}

	// Reached solely by the branches above that set a foundation cost, so the setting governs
	// foundations and not roads on bare slopes.
	if (!_patch_settings.build_on_slopes || _default_ai_building) return CommandError(STR_1000_LAND_SLOPED_IN_THE);
	return cost;
}

/** Slopes a level crossing may lie on: flat, or levelled by a full foundation. */
static bool IsCrossingSlope(uint slope)
{
	// 5 and 10 raise two opposite corners, 7, 11, 13 and 14 raise three. One raised corner or two
	// adjacent ones (1, 3, 6 and so on) are refused.
	switch (slope) {
	case 0:
	case 5:
	case 7:
	case 10:
	case 11:
	case 13:
	case 14:
		return true;
	default:
		return false;
	}
}

// p1 holds the road pieces, p2 the town the road belongs to. Rail tiles and bridge middles that
// can take the road return early with a fixed price; other tiles are cleared unless they hold road
// already, then checked for slope and paid by the piece.
CommandResult CmdPaveRoadPiece(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	RoadBits bits = (RoadBits)p1;
	/* The town index is stored on the tile and read back as a town: it must name one. */
	if (p1 >= 16 || p1 == 0) return CMD_RESULT_FAILED;
	// Companies must pass 0; a town index comes from towns or from callers that are not a valid
	// player.
	if (IsValidPlayer(_acting_player) && p2 != 0) return CMD_RESULT_FAILED;
	if (_acting_player == OWNER_TOWN || p2 != 0) {
		const Town *t = GetTown(p2);
		if (t == nullptr || !IsValidTown(t)) return CMD_RESULT_FAILED;
	}

	uint z;
	uint slope = GetTileSlope(tile, &z);
	RoadBits existing = ROAD_NONE;
	CommandResult cost = 0;
	bool is_road = false;
	// Stays true for tiles whose contents must go first; plain road clears it, since its pieces
	// are kept and added to.
	bool clear = true;

	switch (GetTileType(tile)) {
	case MP_STREET:
		if (GetRoadTileType(tile) == ROAD_TILE_NORMAL) {
			if (HasRoadWorks(tile)) return CommandError(STR_1801_ROAD_WORKS_ARE_IN);
			existing = GetRoadBits(tile);
			// Fails only when nothing would be added: asking for ROAD_X where one half exists
			// still goes through.
			if ((existing & bits) == bits) return CommandError(STR_1006_ALREADY_BUILT);
			if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
			is_road = true;
			clear = false;
		} else if (GetRoadTileType(tile) == ROAD_TILE_CROSSING) {
			/* Road along the crossing is there already, even a half of it. */
			if ((bits & ~AxisToRoadBits(GetCrossingRoadAxis(tile))) == 0) return CommandError(STR_1006_ALREADY_BUILT);
		}
		// Road depots and crossings that are asked for a piece across their road end up here and
		// go to the clearing step.
		break;

	case MP_RAILWAY: {
		if ((slope & SLOPE_STEEP) || !IsCrossingSlope(slope)) return CommandError(STR_1000_LAND_SLOPED_IN_THE);
		// Signals, depots and waypoints cannot become a crossing, so they are left to the clearing
		// step.
		if (!IsPlainRailTile(tile)) break;
		TrackBits tracks = GetTrackBits(tile);
		Axis road_axis;
		// Needs exactly one straight piece of track and no road piece along it. Track X with
		// ROAD_NW passes and gives a road along Y; track X with a bend that includes an X half
		// does not.
		if (tracks == TRACK_BIT_X && (bits & ROAD_X) == 0) {
			road_axis = AXIS_ALONG_Y;
		} else if (tracks == TRACK_BIT_Y && (bits & ROAD_Y) == 0) {
			road_axis = AXIS_ALONG_X;
		} else {
			break;
		}
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			YapfInvalidateSegmentCaches(tile);
			// The rail's owner and type are read as arguments, before the call overwrites the
			// tile.
			MakeRoadCrossing(tile, _acting_player, GetTileOwner(tile), road_axis, GetRailType(tile), p2);
			MarkTileIndexDirty(tile);
		}
		// Even a half piece produces a whole crossing, hence the fixed price of two pieces.
		return SaturateCost(2 * (int64)_live_prices[PR_BUILD_ROAD]);
	}

	case MP_TUNNELBRIDGE: {
		if (!IsBridge(tile) || !IsBridgeMiddle(tile)) break;
		// Road can pass under a bridge only at right angles to it; pieces along the bridge go to
		// the clearing step.
		RoadBits across = (RoadBits)(GetBridgeAxis(tile) == AXIS_ALONG_X ? ROAD_Y : ROAD_X);
		if ((bits & ~across) != 0) break;
		if (IsTransportUnderBridge(tile)) {
			return CommandError(GetTransportTypeUnderBridge(tile) == TRANSPORT_ROAD ? STR_1006_ALREADY_BUILT
			                                                                        : STR_1007_MUST_REMOVE_RAILWAY_TRACK);
		}
		if (IsWaterUnderBridge(tile)) return CommandError(STR_3807_CAN_T_BUILD_ON);
		if (flags & CMDF_EXECUTE) {
			SetRoadUnderBridge(tile, _acting_player);
			MarkTileIndexDirty(tile);
		}
		return SaturateCost(2 * (int64)_live_prices[PR_BUILD_ROAD]);
	}

	default:
		break;
	}

	if (clear) {
		// Passing the flags on makes a cost estimate include the clearing without changing the
		// tile.
		CommandResult ret = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
		if (CommandFailed(ret)) return CMD_RESULT_FAILED;
		cost = AddCost(cost, ret);
	}

	// May widen bits from a half to a whole straight road, so it has to run before the pieces are
	// counted and written.
	CommandResult ret = CheckRoadSlope(slope, &bits, existing);
	if (CommandFailed(ret)) return ret;
	cost = AddCost(cost, ret);

	/* Pieces already there are not paid again. */
	RoadBits added = (RoadBits)(bits & ~existing);
	// A half that CheckRoadSlope completed on empty ground is paid as two pieces.
	cost = AddCost(cost, (int64)CountRoadBits(added) * _live_prices[PR_BUILD_ROAD]);

	if (flags & CMDF_EXECUTE) {
		if (is_road) {
			SetRoadBits(tile, (RoadBits)(existing | bits));
		} else {
			// A new road takes the acting player as its owner and p2 as its town; the branch above
			// changes just the pieces of the road that is there.
			MakeRoadNormal(tile, _acting_player, bits, p2);
		}
		MarkTileIndexDirty(tile);
	}
	return cost;
}

CommandResult CmdDigUpRoadPiece(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= 16) return CMD_RESULT_FAILED;
	RoadBits bits = (RoadBits)p1;
	bool street = IsTileType(tile, MP_STREET);
	if (!street && !IsTileType(tile, MP_TUNNELBRIDGE)) return CMD_RESULT_FAILED;
	// The road tile kinds are ordered, so this lets normal roads and crossings through and refuses
	// depots, which DemolishTile_Street handles.
	if (street && GetRoadTileType(tile) > ROAD_TILE_CROSSING) return CMD_RESULT_FAILED;

	Town *t = nullptr;
	if (!IsEditing()) {
		if (street) {
			if (GetRoadOwner(tile) == OWNER_TOWN) {
				t = GetTown(GetTownIndex(tile));
				// An index that does not name a valid town counts as no town, so t can be null
				// from here on even for a town road.
				if (t != nullptr && !IsValidTown(t)) t = nullptr;
			}
		} else if (GetTileOwner(tile) == OWNER_TOWN) {
			// For a bridge tile the town is found by distance, within the local authority range,
			// and not by an index on the tile.
			t = FindTownForTile(tile, _patch_settings.dist_local_authority);
		}
	}

	bool edge_road;
	if (!CheckAllowRemoveRoad(tile, bits, &edge_road)) return CMD_RESULT_FAILED;
	// Taking off a road's end costs 18 points of rating, cutting through a road 50.
	int rating_drop = edge_road ? -18 : -50;

	if (!street) {
		// The road lies below the bridge, so this branch uses the ground check in place of the
		// whole-tile check that streets get.
		if (!CheckTileGroundFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (!IsBridge(tile) || !IsBridgeMiddle(tile) || !IsTransportUnderBridge(tile) ||
		    GetTransportTypeUnderBridge(tile) != TRANSPORT_ROAD) {
			return CMD_RESULT_FAILED;
		}
		// Road under a bridge runs across it, so pieces along the bridge's axis cannot be there.
		if (bits & AxisToRoadBits(GetBridgeAxis(tile))) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			AdjustTownRating(t, rating_drop, -100);
			SetClearUnderBridge(tile);
			MarkTileIndexDirty(tile);
		}
		return SaturateCost(2 * (int64)_live_prices[PR_REMOVE_ROAD]);
	}

	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	// Comes after the ownership and vehicle tests and before any change, so a refusal by the town
	// leaves the tile as it was.
	if (!CheckTownRatingForRemoval(flags, t, 0)) return CMD_RESULT_FAILED;

	if (GetRoadTileType(tile) == ROAD_TILE_CROSSING) {
		Axis road_axis = GetCrossingRoadAxis(tile);
		if (bits & ~AxisToRoadBits(road_axis)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			AdjustTownRating(t, rating_drop, -100);
			Track track = GetCrossingRailTrack(tile);
			// A crossing keeps its rail type in the low bits of m4, whereas MakeRailNormal clears
			// m4 and writes the type to m3. The values are therefore fetched as arguments before
			// the call.
			MakeRailNormal(tile, GetTileOwner(tile), TrackToTrackBits(track), GetCrossingRailType(tile));
			MarkTileIndexDirty(tile);
			// The rail is now plain track instead of a crossing, so path segments cached over this
			// tile no longer describe it.
			YapfInvalidateSegmentCaches(tile);
		}
		return SaturateCost(2 * (int64)_live_prices[PR_REMOVE_ROAD]);
	}

	if (HasRoadWorks(tile)) return CommandError(STR_1801_ROAD_WORKS_ARE_IN);
	RoadBits present = GetRoadBits(tile);
	/* A sloped straight road goes as a whole. */
	if (GetTileSlope(tile, nullptr) != SLOPE_FLAT && (present == ROAD_X || present == ROAD_Y)) bits = MirrorRoadBits(bits);
	// Pieces that are not there are neither removed nor charged: digging ROAD_X where only the NE
	// half exists costs one piece.
	bits &= present;
	if (bits == ROAD_NONE) return CMD_RESULT_FAILED;

	if (flags & CMDF_EXECUTE) {
		AdjustTownRating(t, rating_drop, -100);
		RoadBits rest = (RoadBits)(present & ~bits);
		if (rest != ROAD_NONE) {
			SetRoadBits(tile, rest);
			MarkTileIndexDirty(tile);
		} else {
			ClearTileToGrass(tile);
		}
	}
	return SaturateCost((int64)CountRoadBits(bits) * _live_prices[PR_REMOVE_ROAD]);
}

/** Paves or digs a straight line of road, tile by tile. */
static CommandResult RoadLine(TileIndex end, uint32 flags, uint32 start, uint32 p2, bool pave)
{
	// The start tile arrives as a plain number in p1 and has to be checked before its coordinates
	// are used.
	if (start >= MapSize()) return CMD_RESULT_FAILED;
	// In p2, bit 2 chooses the axis, bit 0 limits the start tile to its southern half, and a clear
	// bit 1 limits the end tile to its northern half.
	bool along_y = (p2 & 4) != 0;
	if (along_y ? TileX(start) != TileX(end) : TileY(start) != TileY(end)) return CMD_RESULT_FAILED;

	// The loop counts upwards, so the start must be the lower tile. Within one tile, bit 0 set
	// means the drag began in the southern half; unswapped, p2 = 1 would cut away both halves and
	// leave nothing.
	if (start > end || (start == end && (p2 & 1))) {
		std::swap(start, end);
		// The half flags belong to the tiles and change places with them: 1 becomes 2 and 2
		// becomes 1, while 0 and 3 stay the same.
		if (((p2 & 1) != 0) != ((p2 & 2) != 0)) p2 ^= 3;
	}

	TileIndexDiff step = along_y ? TileDiffXY(0, 1) : TileDiffXY(1, 0);
	CommandResult cost = 0;
	// No end condition here: the loop leaves at the bottom, once the end tile itself has been
	// handled.
	for (TileIndex t = start;; t += step) {
		RoadBits bits = along_y ? ROAD_Y : ROAD_X;
		/* The halves towards the start are the north-west and north-east ones. */
		if (t == end && (p2 & 2) == 0) bits &= ROAD_NW | ROAD_NE;
		if (t == start && (p2 & 1)) bits &= ROAD_SW | ROAD_SE;

		if (bits != ROAD_NONE) {
			if (pave) {
				CommandResult ret = ExecuteCommand(t, bits, 0, flags, CMD_PAVE_ROAD_PIECE);
				if (CommandFailed(ret)) {
					// Road that already exists is no obstacle, so a line can be drawn over it; its
					// message is wiped so that it does not outlive the step. Any other failure
					// ends the line.
					if (_last_error_string != STR_1006_ALREADY_BUILT) return CMD_RESULT_FAILED;
					_last_error_string = STR_NO_ERROR;
				} else {
					cost = AddCost(cost, ret);
				}
			} else {
				CommandResult ret = ExecuteCommand(t, bits, 0, flags, CMD_DIG_UP_ROAD_PIECE);
				// Digging passes over tiles that fail, so gaps and refused pieces do not stop the
				// rest of the line.
				if (CommandSucceeded(ret)) cost = AddCost(cost, ret);
			}
		}
		if (t == end) break;
	}
	// A zero total means that no tile was changed, which is reported as a failure.
	return cost == 0 ? CMD_RESULT_FAILED : cost;
}

CommandResult CmdPaveRoadLine(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	// tile is the far end of the line; p1 carries the start.
	return RoadLine(tile, flags, p1, p2, true);
}

CommandResult CmdDigUpRoadLine(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	return RoadLine(tile, flags, p1, p2, false);
}

CommandResult CmdConstructRoadDepot(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	if (p1 > 3) return CMD_RESULT_FAILED;
	DiagDirection dir = (DiagDirection)p1;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;

	uint slope = GetTileSlope(tile, nullptr);
	// Shifting 0x4C puts the two corners of the entrance side in the low four bits: 12, 6, 3 and 9
	// for directions 0 to 3. One of the two being raised is enough. Steep slopes are refused
	// first, since the shifted value can also reach bit 4.
	if (slope != SLOPE_FLAT) {
		/* The entrance side must be raised to meet the road. */
		if (!_patch_settings.build_on_slopes || (slope & SLOPE_STEEP) || (slope & (0x4C >> dir)) == 0) {
			return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
		}
	}

	CommandResult cost = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(cost)) return CMD_RESULT_FAILED;

	// Requested in a cost estimate as well, so a lack of free records is reported before the depot
	// is built.
	Depot *depot = ObtainDepot();
	if (depot == nullptr) return CMD_RESULT_FAILED;

	if (flags & CMDF_EXECUTE) {
		depot->tile = tile;
		// The largest distance means no limit, so the nearest town is taken however far away; 0 is
		// stored if there is none.
		const Town *t = FindTownForTile(tile, 0xFFFFFFFF);
		depot->town = t != nullptr ? t->index : 0;
		MakeRoadDepot(tile, _acting_player, dir);
		MarkTileIndexDirty(tile);
	}
	return AddCost(cost, _live_prices[PR_BUILD_ROAD_DEPOT]);
}

CommandResult ConvertCrossingRailType(TileIndex tile, uint rail_type, bool execute)
{
	if (!IsLevelCrossingTile(tile) || rail_type >= RAILTYPE_END) return CMD_RESULT_FAILED;
	// The tile's owner on a crossing is the rail's owner, so the road's owner has no say in the
	// conversion.
	if (!CheckTileOwnership(tile) || !CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	RailTypeIndex old = GetCrossingRailType(tile);
	if (old == rail_type) return CMD_RESULT_FAILED;
	if (_patch_settings.disable_elrails && old == RAILTYPE_WIRED && rail_type == RAILTYPE_BASIC) return CMD_RESULT_FAILED;
	if (execute) {
		// The upper half of m4 is kept. rail_type was checked against RAILTYPE_END above, so it
		// fits the lower half.
		_m[tile].m4 = (uint8)((_m[tile].m4 & 0xF0) | rail_type);
		MarkTileIndexDirty(tile);
		YapfInvalidateSegmentCaches(tile);
	}
	return _live_prices[PR_BUILD_RAIL] / 2;
}

/* The game options window's road side; a change takes effect for the whole world at once. */
CommandResult CmdSwitchDrivingSide(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (p1 > 1) return CMD_RESULT_FAILED;
	/* Road vehicles on the move keep the side they were built for: only the title screen changes it under them. */
	if (_play_mode != PM_TITLE) {
		// Looks at the type alone, so a road vehicle standing in a depot blocks the change as much
		// as a moving one.
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			if (GetVehicle(i)->type == VEH_Road) return CMD_RESULT_FAILED;
		}
	}
	if (flags & CMDF_EXECUTE) {
		_opt_ptr->road_side = (uint8)p1;
		MarkWindowClassDirty(WCLS_SETTINGS_DIALOG);
	}
	return 0;
}

/* ---- Street tile procedures ---- */

static SpriteImage RecolouredImage(SpriteID sprite, SpriteID palette)
{
	// Packs three things into one value: the sprite number, the flag that asks for recolouring,
	// and the palette in the bits from SPRITE_REMAP_SHIFT up.
	return (SpriteImage)(sprite | SPRITE_RECOLOUR_FLAG | (palette << SPRITE_REMAP_SHIFT));
}

// Shared by the map and the construction window: it picks each part's colouring and leaves the
// placing to draw, which gets data back untouched.
static void DrawRoadDepotParts(const RoadDepotPart *parts, SpriteID palette, bool transparent,
                               void (*draw)(const RoadDepotPart *p, SpriteImage image, void *data), void *data)
{
	// A part with image 0 ends the list, so every layout needs one.
	for (const RoadDepotPart *p = parts; p->image != 0; p++) {
		SpriteImage image = p->image;
		if (transparent) {
			// Transparency drops the part's own flags and palette first, so the company colour
			// does not mix with the see-through palette.
			image = (image & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | (PALETTE_TO_TRANSPARENT_BUILDING << SPRITE_REMAP_SHIFT);
		} else if (image & SPRITE_RECOLOUR_FLAG) {
			image |= palette << SPRITE_REMAP_SHIFT;
		}
		draw(p, image, data);
	}
}

static SpriteID CompanyPalette(Owner owner)
{
	// An owner that is not a valid player has no entry in _company_colours and gets the first
	// recolouring palette.
	return PALETTE_RECOLOUR_START + (IsValidPlayer(owner) ? _company_colours[owner] : 0);
}

static void DrawNormalRoad(TileContext *ti)
{
	TileIndex tile = ti->tile;
	RoadBits bits = GetRoadBits(tile);
	// Keeps the slope of the ground itself, because ti->tileh is read again after the foundation
	// is drawn and may differ by then.
	uint slope = ti->tileh;
	SpriteID image = _road_piece_sprites[bits];

	if (slope != SLOPE_FLAT) {
		uint f = SelectRoadFoundation(slope, bits);
		if (f != 0) DrawTileFoundation(ti, f);
		/* Left sloped by no foundation, or by an inclined one: the road runs up the slope. */
		if (ti->tileh != SLOPE_FLAT && ti->tileh < 15) image = SPR_ROAD_INCLINE_BASE + _road_incline_sprite_offsets[ti->tileh];
	}

	Roadside side = GetRoadside(tile);
	SpriteImage ground = image;
	if (IsRoadSnowOrDesert(tile)) {
		// The same road exists in three sets 19 sprites apart: paved at image - 19, grass at
		// image, snow or desert at image + 19. The snow or desert flag wins over the roadside.
		ground = image + 19;
	} else {
		switch (side) {
		case ROADSIDE_BARREN:
			// Bare roadsides have no sprites of their own: the grass set is recoloured.
			ground = RecolouredImage(image, PALETTE_TO_BARE_ROADSIDE);
			break;
		case ROADSIDE_GRASS:
		case ROADSIDE_GRASS_ROAD_WORKS:
			break;
		default:
			ground = image - 19;
			break;
		}
	}
	AddGroundSprite(ground);

	if (HasRoadWorks(tile)) {
		// Works start on straight roads only, so one X piece is enough to tell the axis. The
		// roadside details are left out while they last.
		AddGroundSprite((bits & ROAD_X) ? SPR_ROAD_WORKS_X : SPR_ROAD_WORKS_Y);
		return;
	}

	if (((_display_opt >> DO_FULL_DETAIL) & 1) == 0 || _viewport_drawer == nullptr || _viewport_drawer->dpi.zoom == 2) return;
	for (const RoadDetail *d = _road_detail_sprites[side][bits]; d->sprite != 0; d++) {
		// The bitwise or acts as an addition: tile coordinates are multiples of 16, which leaves
		// the low four bits free for the offset.
		int x = ti->x | d->x;
		int y = ti->y | d->y;
		// On sloped ground a detail takes the height of its own point, which GetPointZ_Street
		// works out with the foundation included.
		uint z = slope != SLOPE_FLAT ? GetPointZ((uint)x, (uint)y) : ti->z;
		AddSortableSpriteToDraw(d->sprite, x, y, 2, 2, 16, (uint8)z);
	}
}

static void DrawCrossing(TileContext *ti)
{
	TileIndex tile = ti->tile;
	if (ti->tileh != SLOPE_FLAT) DrawTileFoundation(ti, ti->tileh);
	RailTypeIndex rt = GetCrossingRailType(tile);
	if (rt >= RAILTYPE_END) return; // refused when a game is loaded; never drawn as something else

	// Each system has a block of 12 images: +1 for a road along X, +2 when barred, then +4 for
	// paved or +8 for snow or desert. Starting at 1370, a barred crossing on a paved road along X
	// is 1377; the next block starts at 1382.
	SpriteID image = GetRailTypeInfo(rt)->crossing;
	if (GetCrossingRoadAxis(tile) == AXIS_ALONG_X) image += 1;
	if (IsCrossingBarred(tile)) image += 2;
	SpriteImage ground = image;
	if (IsRoadSnowOrDesert(tile)) {
		ground = image + 8;
	} else if (GetRoadside(tile) == ROADSIDE_BARREN) {
		ground = RecolouredImage(image, PALETTE_TO_BARE_ROADSIDE);
	} else if (GetRoadside(tile) != ROADSIDE_GRASS) {
		ground = image + 4;
	}
	AddGroundSprite(ground);
	if (rt == RAILTYPE_WIRED) DrawOverheadWires(ti);
}

static void DrawDepotPartOnTile(const RoadDepotPart *p, SpriteImage image, void *data)
{
	const TileContext *ti = static_cast<const TileContext *>(data);
	// data is the TileContext that DrawRoadDepot passed in; the part's offsets count from the
	// tile's corner.
	AddSortableSpriteToDraw(image, ti->x + p->dx, ti->y + p->dy, p->sx, p->sy, p->sz, (uint8)ti->z);
}

static void DrawRoadDepot(TileContext *ti)
{
	if (ti->tileh != SLOPE_FLAT) DrawTileFoundation(ti, ti->tileh);
	AddGroundSprite(SPR_ROAD_DEPOT_GROUND);
	DrawRoadDepotParts(_road_depot_layouts[GetRoadDepotDirection(ti->tile)], CompanyPalette(GetTileOwner(ti->tile)),
	                   ((_display_opt >> DO_TRANS_BUILDINGS) & 1) != 0, DrawDepotPartOnTile, ti);
}

static void DrawTile_Street(TileContext *ti)
{
	switch (GetRoadTileType(ti->tile)) {
	case ROAD_TILE_NORMAL:
		DrawNormalRoad(ti);
		break;
	case ROAD_TILE_CROSSING:
		DrawCrossing(ti);
		break;
	case ROAD_TILE_DEPOT:
		DrawRoadDepot(ti);
		break;
	default:
		break;
	}
	// Runs for every kind of street tile, after its own sprites have been added.
	DrawTileSelection(ti);
}

// What DrawDepotPartInPreview gets as its data: the screen point that the part offsets count from.
struct PreviewOrigin {
	int x, y;
};

static void DrawDepotPartInPreview(const RoadDepotPart *p, SpriteImage image, void *data)
{
	const PreviewOrigin *o = static_cast<const PreviewOrigin *>(data);
	// Projects tile offsets to the screen: x and y pull apart sideways at double width, both move
	// down, height moves up. A part at dx 0, dy 13, dz 0 lands 26 to the right and 13 down.
	DrawImage(image, o->x + (p->dy - p->dx) * 2, o->y + p->dx + p->dy - p->dz);
}

void DrawRoadDepotPreview(int x, int y, DiagDirection dir)
{
	// The direction indexes the layout table below, so anything from DIAGDIR_END up draws nothing.
	if (dir >= DIAGDIR_END) return;
	PreviewOrigin o{x + 33, y + 17};
	DrawImage(SPR_ROAD_DEPOT_GROUND, o.x, o.y);
	DrawRoadDepotParts(_road_depot_layouts[dir], CompanyPalette(_interactive_player), false, DrawDepotPartInPreview, &o);
}

static uint GetPointZ_Street(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	if (slope == SLOPE_FLAT) return z;
	// Crossings and depots on a slope stand on a full foundation, a level surface one step above
	// the lowest corner.
	if (GetRoadTileType(tile) != ROAD_TILE_NORMAL) return z + TILE_HEIGHT;

	uint f = SelectRoadFoundation(slope, GetRoadBits(tile));
	if (f == 0) return z + GetSlopeZOffset(x & 15, y & 15, slope);
	// A steep slope rises two steps, so its inclined foundation starts one step up. This test must
	// precede the last line, which puts the same incline at the bottom.
	if (slope & SLOPE_STEEP) return z + TILE_HEIGHT + GetSlopeZOffset(x & 15, y & 15, GetFoundationSlope(f));
	if (f < 15) return z + TILE_HEIGHT;
	return z + GetSlopeZOffset(x & 15, y & 15, GetFoundationSlope(f));
}

static CommandResult DemolishTile_Street(TileIndex tile, uint32 flags)
{
	switch (GetRoadTileType(tile)) {
	case ROAD_TILE_NORMAL: {
		RoadBits bits = GetRoadBits(tile);
		// Goes without complaint when it is a lone half piece, when it is a town road and the
		// caller may clear those, or when nothing asks for structures to be kept.
		if (CountRoadBits(bits) == 1 || ((flags & CMDF_MAY_CLEAR_TOWN) && GetTileOwner(tile) == OWNER_TOWN) ||
		    (flags & CMDF_KEEP_STRUCTURES) == 0) {
			return ExecuteCommand(tile, bits, 0, flags, CMD_DIG_UP_ROAD_PIECE);
		}
		return CommandError(STR_1800_MUST_REMOVE_ROAD_FIRST);
	}

	case ROAD_TILE_CROSSING: {
		if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_1800_MUST_REMOVE_ROAD_FIRST);
		CommandResult ret = ExecuteCommand(tile, AxisToRoadBits(GetCrossingRoadAxis(tile)), 0, flags, CMD_DIG_UP_ROAD_PIECE);
		// Digging up the road leaves plain rail, so this second demolition reaches the railway's
		// procedure and removes the track. It must wait for execution: in an estimate the tile is
		// still a crossing, and the call would come back here without end.
		if (CommandSucceeded(ret) && (flags & CMDF_EXECUTE)) ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
		return ret;
	}

	case ROAD_TILE_DEPOT: {
		if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_2006_BUILDING_MUST_BE_DEMOLISHED);
		// OWNER_SEA may remove a depot that belongs to someone else; the vehicle check below still
		// applies to it.
		if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			Depot *depot = FindDepotAtTile(tile);
			if (depot != nullptr) {
				DeleteDepot(depot);
				depot->tile = 0;
			} else {
				// No depot record names this tile, so the tile itself is cleared here.
				ClearTileToGrass(tile);
			}
		}
		return SaturateCost(_live_prices[PR_REMOVE_ROAD_DEPOT]);
	}

	default:
		return CMD_RESULT_FAILED;
	}
}

static void GetTileAcceptance_Street(TileIndex, uint16 *) {}

static void GetTileDesc_Street(TileIndex tile, TileDesc *td)
{
	// For a crossing this is the owner of the rail, not of the road.
	td->owner = GetTileOwner(tile);
	td->build_date = 0;
	switch (GetRoadTileType(tile)) {
	case ROAD_TILE_CROSSING:
		td->str = STR_1817_LEVEL_CROSSING;
		break;
	case ROAD_TILE_DEPOT:
		td->str = STR_1816_ROAD_VEHICLE_DEPOT;
		break;
	default:
		switch (GetRoadside(tile)) {
		case ROADSIDE_STREET_LIGHTS:
			td->str = STR_1814_ROAD_WITH_STREET_LIGHTS;
			break;
		case ROADSIDE_TREES:
			td->str = STR_1815_TREE_LINED_ROAD;
			break;
		default:
			td->str = STR_1813_ROAD;
			break;
		}
		break;
	}
}

static uint32 GetTileTrackStatus_Street(TileIndex tile, uint mode)
{
	switch (mode) {
	case TRANSPORT_RAIL:
		if (!IsLevelCrossingTile(tile)) return 0;
		// The low two bytes hold the usable pieces once per direction of travel, and multiplying
		// by 0x101 fills both: piece bit 2 becomes 0x202.
		return TrackToTrackBits(GetCrossingRailTrack(tile)) * 0x101;

	case TRANSPORT_ROAD:
		switch (GetRoadTileType(tile)) {
		case ROAD_TILE_NORMAL:
			// Road works close the tile: with no pieces reported, no route leads over it.
			return HasRoadWorks(tile) ? 0 : _road_track_bits[GetRoadBits(tile)] * 0x101;
		case ROAD_TILE_CROSSING: {
			// The upper two bytes name directions that are closed for now. Barred, bit 1 gives
			// 0x01010101; open, it gives 0x101, so the road stays on the map of routes either way.
			uint32 bits = AxisToTrackBits(GetCrossingRoadAxis(tile));
			/* A barred crossing lists its trackdirs as closed too. */
			return IsCrossingBarred(tile) ? bits * 0x01010101 : bits * 0x101;
		}
		case ROAD_TILE_DEPOT:
			// Bit 0 of the direction is the axis, so opposite entrances share the same piece.
			return (GetRoadDepotDirection(tile) & 1 ? TRACK_BIT_Y : TRACK_BIT_X) * 0x101;
		default:
			return 0;
		}

	default:
		return 0;
	}
}

static void HandleTileClick_Street(TileIndex tile)
{
	if (GetRoadTileType(tile) == ROAD_TILE_DEPOT) ShowDepotWindow(tile, VEH_Road);
}

static void StepTileAnimation_Street(TileIndex tile)
{
	// Nothing is advanced on the tile: a crossing is simply repainted at each animation step.
	if (IsLevelCrossingTile(tile)) MarkTileIndexDirty(tile);
}

static void StartRoadWorks(TileIndex tile)
{
	// Only two kinds of works exist, so the exact roadside (barren, street lights, trees) is lost
	// when they start.
	SetRoadside(tile, GetRoadside(tile) <= ROADSIDE_GRASS ? ROADSIDE_GRASS_ROAD_WORKS : ROADSIDE_PAVED_ROAD_WORKS);
}

static void TerminateRoadWorks(TileIndex tile)
{
	// Relies on each works value lying five above the roadside it ends as. The tile loop then
	// moves that roadside on to what the town zone wants.
	SetRoadside(tile, (Roadside)(GetRoadside(tile) - 5));
	SetRoadWorksCounter(tile, 0);
}

static void TileLoop_Street(TileIndex tile)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	switch (_opt.landscape) {
	case LT_ARCTIC:
		// Works in both directions: the flag is flipped whenever it disagrees with the height, so
		// a changed snow line is followed. A tile exactly at the line has no snow.
		if (IsRoadSnowOrDesert(tile) != (z > _opt.snow_line)) {
			ToggleRoadSnowOrDesert(tile);
			MarkTileIndexDirty(tile);
		}
		break;
	case LT_TROPIC:
		// Desert is only ever switched on here, never off.
		if (GetTropicZone(tile) == TROPICZONE_DESERT && !IsRoadSnowOrDesert(tile)) {
			ToggleRoadSnowOrDesert(tile);
			MarkTileIndexDirty(tile);
		}
		break;
	default:
		break;
	}

	RoadTileType type = GetRoadTileType(tile);
	// Depots stop here: the road works and roadside steps below are for normal roads and
	// crossings.
	if (type == ROAD_TILE_DEPOT || type > ROAD_TILE_DEPOT) return;

	if (type == ROAD_TILE_NORMAL && HasRoadWorks(tile)) {
		// The counter has four bits. From 0, where TerminateRoadWorks leaves it, the works end on
		// the 15th visit.
		uint counter = (GetRoadWorksCounter(tile) + 1) & 0xF;
		SetRoadWorksCounter(tile, counter);
		if (counter == ROAD_WORKS_DURATION) {
			TerminateRoadWorks(tile);
			MarkTileIndexDirty(tile);
		}
		return;
	}

	// Searches without a distance limit; zone 0 stands both for no town and for a tile outside the
	// inner zones.
	Town *t = FindTownForTile(tile, 0xFFFFFFFF);
	uint zone = t != nullptr ? TownZoneOfTile(t, tile) : 0;

	// The random number is drawn last, only for tiles that pass all the other tests, so reordering
	// them would change the game's random sequence. 0xCCC lets 3277 of 65536 values through, about
	// one in twenty.
	if (t != nullptr && t->road_works_months != 0 && (TileDistanceManhattan(t->xy, tile) <= ROAD_WORKS_CENTRE_DISTANCE || zone > 0) &&
	    type == ROAD_TILE_NORMAL && (GetRoadBits(tile) == ROAD_X || GetRoadBits(tile) == ROAD_Y) && slope == SLOPE_FLAT &&
	    CheckTileFreeOfVehicles(tile) && (NextGameRandom() & 0xFFFF) <= ROAD_WORKS_CHANCE) {
		StartRoadWorks(tile);
		PlaySoundAtTile(SND_ROAD_WORKS, tile);
		// A tile is 16 units wide, so + 7 puts the digger near its middle.
		SpawnEffectVehicleAboveGround((int)TileX(tile) * 16 + 7, (int)TileY(tile) * 16 + 7, 0, EV_ROAD_WORKS_DIGGER);
		MarkTileIndexDirty(tile);
		return;
	}

	// want[0] is the roadside the zone ends up with, want[1] the stage before it. One stage passes
	// per visit: any other kind first turns barren, then want[1], then want[0], so a changed zone
	// takes three visits.
	const Roadside *want = _town_zone_roadsides[_opt.landscape == LT_TOYLAND ? 1 : 0][zone];
	Roadside cur = GetRoadside(tile);
	Roadside next;
	if (cur == want[0]) {
		return;
	} else if (cur == want[1]) {
		next = want[0];
	} else if (cur == ROADSIDE_BARREN) {
		next = want[1];
	} else {
		next = ROADSIDE_BARREN;
	}
	SetRoadside(tile, next);
	MarkTileIndexDirty(tile);
}

static void TransferTileOwner_Street(TileIndex tile, Owner old_owner, Owner new_owner)
{
	// The road's owner is settled before the rail's: if the company leaves, the last case below
	// reads it again through GetRoadOwner and must not find the old owner.
	if (IsLevelCrossingTile(tile) && GetCrossingRoadOwner(tile) == old_owner) {
		_m[tile].m3 = new_owner == PLAYER_SPECTATOR ? OWNER_NONE : new_owner;
	}
	if (GetTileOwner(tile) != old_owner) return;

	// PLAYER_SPECTATOR as the new owner means that nobody takes over: roads stay without an owner,
	// while depots and the rail of crossings are removed.
	if (new_owner != PLAYER_SPECTATOR) {
		SetTileOwner(tile, new_owner);
		return;
	}
	switch (GetRoadTileType(tile)) {
	case ROAD_TILE_NORMAL:
		SetTileOwner(tile, OWNER_NONE);
		break;
	case ROAD_TILE_DEPOT:
		ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
		break;
	case ROAD_TILE_CROSSING: {
		/* The rail goes with its company; the road stays for whoever owns it. */
		MakeRoadNormal(tile, GetRoadOwner(tile), AxisToRoadBits(GetCrossingRoadAxis(tile)), _m[tile].m2);
		// The tile no longer has rail, so cached path segments that ran over it must be dropped.
		YapfInvalidateSegmentCaches(tile);
		MarkTileIndexDirty(tile);
		break;
	}
	default:
		break;
	}
}

static uint32 VehicleEnter_Street(Vehicle *v, TileIndex tile, int, int)
{
	if (IsLevelCrossingTile(tile)) {
		// The bell rings once per closing: while the crossing is barred, further trains or wagons
		// change nothing.
		if (v->type == VEH_Train && !IsCrossingBarred(tile)) {
			PlaySoundAtVehicle(SND_CROSSING_BELL, v);
			BarCrossing(tile);
			MarkTileIndexDirty(tile);
		}
		return 0;
	}
	// Entering needs both the right point of the path and the drive state that leads in: for
	// entrance direction 2 that state is 0. In any other state the vehicle just passes this point.
	if (IsRoadDepotTile(tile) && v->type == VEH_Road && v->u.road.path_step == 11 &&
	    v->u.road.drive_state == _depot_entry_states[GetRoadDepotDirection(tile)]) {
		VehicleEnterDepot(v);
		return VE_ENTERED_WORMHOLE;
	}
	return 0;
}

// Tells what slope is left on top of the foundation. It has to split the cases as GetPointZ_Street
// does, or heights and slopes on the same tile would disagree.
static uint GetSlopeOnFoundation_Street(TileIndex tile, uint tileh)
{
	if (tileh == SLOPE_FLAT || GetRoadTileType(tile) != ROAD_TILE_NORMAL) return 0;
	uint f = SelectRoadFoundation(tileh, GetRoadBits(tile));
	if (f == 0) return tileh;
	// Numbers below 15 level the tile completely.
	if (f < 15) return 0;
	return GetFoundationSlope(f);
}

// Entries are matched by position, so they must keep the order of the fields in TileTypeHandlers;
// streets supply no procedure for the null one.
const TileTypeHandlers _tile_type_road_procs = {
    DrawTile_Street,
    GetPointZ_Street,
    DemolishTile_Street,
    GetTileAcceptance_Street,
    GetTileDesc_Street,
    GetTileTrackStatus_Street,
    HandleTileClick_Street,
    StepTileAnimation_Street,
    TileLoop_Street,
    TransferTileOwner_Street,
    nullptr,
    VehicleEnter_Street,
    GetSlopeOnFoundation_Street,
};

uint GetRoadTrackBitsAt(TileIndex tile)
{
	// Must come before the status query, which would report the piece inside a depot as road.
	if (IsRoadDepotTile(tile) || IsTileType(tile, MP_STATION)) return 0;
	uint32 r = GetTileTrackStatus(tile, TRANSPORT_ROAD);
	// Merges the two directions of travel into one set of pieces, 0x202 becoming 2, and drops the
	// upper bytes, so a barred crossing still counts as road.
	return (r | (r >> 8)) & 0xFF;
}

const char *CheckLoadedRoadTile(TileIndex t)
{
	switch (GetRoadTileType(t)) {
	case ROAD_TILE_NORMAL:
		return nullptr;
	case ROAD_TILE_CROSSING:
		// The stored type can be 0 to 15, but only values below RAILTYPE_END have a record.
		// DrawCrossing draws no road or rail for the others.
		if (GetCrossingRailType(t) >= RAILTYPE_END) return "a level crossing of an unknown rail type";
		return nullptr;
	case ROAD_TILE_DEPOT:
		// Holds only if the low four bits of m5 are the direction and nothing else, so a stray bit
		// beside it refuses the tile.
		if (GetRoadDepotDirection(t) != (_m[t].m5 & 0xF)) return "a road depot of an unknown direction";
		// A depot tile and its record must both exist; the record is looked up by the tile.
		if (FindDepotAtTile(t) == nullptr) return "a road depot without its depot record";
		return nullptr;
	default:
		return "a street tile of an unknown kind";
	}
}

const char *CheckLoadedRoadTiles()
{
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_STREET)) continue;
		// Stops at the first bad tile, so the text describes that one and later tiles are not
		// examined.
		if (const char *err = CheckLoadedRoadTile(t)) return err;
	}
	return nullptr;
}
