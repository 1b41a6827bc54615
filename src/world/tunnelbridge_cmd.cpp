/** @file tunnelbridge_cmd.cpp Tunnels and bridges: building and removing tunnels, and the tiles of both. */
#include "world/tunnelbridge.h"

#include "table/strings.h"

#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "newbsx/newbsx.h"
#include "pathfind/follow_track.h"
#include "pathfind/yapf/yapf.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/bridge.h"
#include "world/depot.h"
#include "world/elrail.h"
#include "world/signal.h"
#include "world/tunnelbridge_map.h"
#include "world/water.h"

#include <cstdlib>

TileIndex _build_tunnel_endtile;
uint8 _probe_vehicle_z;

/** Road tunnels are asked for with this rail type. */
static constexpr uint32 TUNNEL_ROAD = 0x200;
/** The first road tunnel sprite; rail tunnels take theirs from the rail system. */
static constexpr SpriteID SPR_ROAD_TUNNEL = 2389;
/** Snow-covered portals follow the plain ones. */
static constexpr SpriteID TUNNEL_SNOW_OFFSET = 32;
/** Heard as a train's front dives into a tunnel. */
static constexpr SoundID SND_TUNNEL = 3;
/** What a tunnel may cost at most, however long. */
static constexpr int32 TUNNEL_COST_CAP = 400000000;
static constexpr uint PR_CLEAR_TUNNEL = 33;

// Stand-in: this module does not build bridges yet; the command fails plainly.
CommandResult CmdConstructBridge(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}

/** The direction into the hill from an entrance on slope, or DIAGDIR_END when the slope takes no entrance. */
static DiagDirection GetTunnelDirectionForSlope(uint slope)
{
	switch (slope) {
	case 3:
		return DIAGDIR_SOUTHWEST;
	case 6:
		return DIAGDIR_SOUTHEAST;
	case 9:
		return DIAGDIR_NORTHWEST;
	case 12:
		return DIAGDIR_NORTHEAST;
	default:
		return DIAGDIR_END;
	}
}

/** The cost of the tunnel's inside after one more tile: each tile costs an eighth more than all before it together. */
int32 AddTunnelTileCost(int32 acc, int32 price)
{
	int64 a = (int64)acc + price;
	a += a >> 3;
	if (a > TUNNEL_COST_CAP - 1) a = TUNNEL_COST_CAP;
	return (int32)a;
}

static void MakeTunnelEnd(TileIndex t, Owner owner, uint8 m3, uint8 m5)
{
	SetTileType(t, MP_TUNNELBRIDGE);
	SetTileOwner(t, owner);
	_m[t].m2 = 0;
	_m[t].m3 = m3;
	_m[t].m4 = 0;
	_m[t].m5 = m5;
	MarkTileIndexDirty(t);
}

CommandResult CmdConstructTunnel(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	_build_tunnel_endtile = 0;
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile)) return CMD_RESULT_FAILED;
	bool road = p1 == TUNNEL_ROAD;
	if (!road) {
		if (!IsValidPlayer(_acting_player) || p1 >= RAILTYPE_END || ((GetPlayer(_acting_player)->rail_types >> p1) & 1) == 0) {
			return CMD_RESULT_FAILED;
		}
	}

	uint z;
	uint slope = GetTileSlope(tile, &z);
	DiagDirection d = GetTunnelDirectionForSlope(slope);
	if (d == DIAGDIR_END) return CommandError(STR_5009_SITE_UNSUITABLE_FOR_A);

	CommandResult cost = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(cost)) return cost;

	const int32 price = _live_prices[PR_BUILD_TUNNEL];
	int32 acc = 0;
	TileIndex end = tile;
	uint end_slope;
	for (;;) {
		/* The hill may run to the map's edge: a search that meets it finds no far end. */
		end = TileAddChecked(end, _tileoffs_by_diagdir[d].x, _tileoffs_by_diagdir[d].y);
		if (end == TILE_NONE) return CommandError(STR_5003_UNSUITABLE_FAR_END_FOR);
		uint z2;
		end_slope = GetTileSlope(end, &z2);
		if (z2 == z) break;
		if (!_cheats[CHEAT_CROSSING_TUNNELS].value && TunnelRunsUnder(end, z)) return CommandError(STR_5002_ANOTHER_TUNNEL_IS_IN);
		acc = AddTunnelTileCost(acc, price);
	}
	_build_tunnel_endtile = end;

	CommandResult end_cost;
	if (end_slope == (slope ^ 0xF)) {
		end_cost = ExecuteCommand(end, 0, 0, flags, CMD_DEMOLISH_TILE);
		if (CommandFailed(end_cost)) return end_cost;
	} else {
		/* Lower the corners raised on both sides, so that the far portal faces the entrance. */
		end_cost = ExecuteCommand(end, slope & end_slope, 0, flags, CMD_RESHAPE_LAND);
		if (CommandFailed(end_cost)) return CommandError(STR_5003_UNSUITABLE_FAR_END_FOR);
	}
	_expense_category = EXPENSES_CONSTRUCTION;

	int64 total = (int64)acc + price + cost + end_cost + price;
	if (total > INT32_MAX) total = INT32_MAX;
	if (!(flags & CMDF_EXECUTE)) return (CommandResult)total;

	if (road) {
		MakeTunnelEnd(tile, _acting_player, 0, (uint8)(d | 4));
		MakeTunnelEnd(end, _acting_player, 0, (uint8)(ReverseDiagDir(d) | 4));
	} else {
		MakeTunnelEnd(tile, _acting_player, (uint8)(p1 & 0xF), (uint8)d);
		MakeTunnelEnd(end, _acting_player, (uint8)(p1 & 0xF), (uint8)ReverseDiagDir(d));
		RecomputeSignalSegment(tile, d);
		YapfInvalidateSegmentCaches(tile);
		YapfInvalidateSegmentCaches(end);
	}
	return (CommandResult)total;
}

TileIndex ProbeTunnelForVehicles(TileIndex entrance, uint *length)
{
	TunnelLength tl = MeasureTunnelLength(entrance, GetTunnelDirection(entrance));
	if (tl.tile == TILE_NONE) return TILE_NONE;
	Vehicle *v = FindVehicleInTileSpan(entrance, tl.tile, GetTileBaseZ(entrance), false);
	if (v != nullptr) {
		_last_error_string = v->type == VEH_Train ? STR_5000_TRAIN_IN_THE_TUNNEL : STR_5001_ROAD_VEHICLE_IN_THE;
		return TILE_NONE;
	}
	if (length != nullptr) *length = tl.length;
	return tl.tile;
}

TileIndex LocateVehicleInTunnel(const Vehicle *v)
{
	return v->tile;
}

static bool MayRemoveTunnelBridge(TileIndex tile)
{
	if (_acting_player == OWNER_SEA || _play_mode == PM_EDITOR) return true;
	Owner o = GetTileOwner(tile);
	if (o == OWNER_NONE) return true;
	if (o == OWNER_TOWN && (_patch_settings.extra_dynamite || _cheats[CHEAT_MAGIC_BULLDOZER].value)) return true;
	return CheckTileOwnership(tile);
}

static CommandResult RemoveTunnel(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_5004_TUNNEL_MUST_BE_REMOVED);
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!MayRemoveTunnelBridge(tile)) return CMD_RESULT_FAILED;

	uint length = 0;
	TileIndex end = ProbeTunnelForVehicles(tile, &length);
	if (end == TILE_NONE) return CMD_RESULT_FAILED;
	_build_tunnel_endtile = end;

	Town *town = nullptr;
	if (GetTileOwner(tile) == OWNER_TOWN && _play_mode != PM_EDITOR) {
		town = FindTownForTile(tile, 0xFFFFFFFF);
		if (!CheckTownRatingForRemoval(flags, town, 1)) {
			if (town != nullptr) SetDParam(0, town->index);
			return CommandError(STR_200B_COUNCIL_REFUSES_TO_ALLOW);
		}
	}

	int64 cost = (int64)length * _live_prices[PR_CLEAR_TUNNEL] + _live_prices[PR_CLEAR_TUNNEL];
	if (cost > INT32_MAX) cost = INT32_MAX;
	if (flags & CMDF_EXECUTE) {
		if (town != nullptr) AdjustTownRating(town, -250, 0);
		DiagDirection d = GetTunnelDirection(tile);
		bool rail = GetTunnelTransportType(tile) == TRANSPORT_RAIL;
		ClearTileToGrass(tile);
		ClearTileToGrass(end);
		MarkTileIndexDirty(tile);
		MarkTileIndexDirty(end);
		if (rail) {
			RecomputeSignalSegment(tile, ReverseDiagDir(d));
			RecomputeSignalSegment(end, d);
			YapfInvalidateSegmentCaches(tile);
			YapfInvalidateSegmentCaches(end);
		}
	}
	return (CommandResult)cost;
}

static CommandResult DemolishTile_TunnelBridge(TileIndex tile, uint32 flags)
{
	if (IsTunnel(tile)) return RemoveTunnel(tile, flags);
	if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_5005_BRIDGE_MUST_BE_REMOVED);
	// Stand-in: bridges are not removed yet; the demolition fails plainly.
	return CMD_RESULT_FAILED;
}

/* ------------------------------------------------------------------------------------------------
 * The tiles. Bridge tiles keep the inert answers until bridges are built.
 * ---------------------------------------------------------------------------------------------- */

static void DrawTile_TunnelBridge(TileContext *ti)
{
	if (!IsTunnel(ti->tile)) {
		// Stand-in: bridge ramps and middles are not drawn yet.
		return;
	}
	DiagDirection d = GetTunnelDirection(ti->tile);
	SpriteID base;
	if (GetTunnelTransportType(ti->tile) == TRANSPORT_RAIL) {
		RailTypeIndex r = GetTunnelBridgeRailType(ti->tile);
		base = GetRailTypeInfo(r < RAILTYPE_END ? r : RAILTYPE_BASIC)->tunnel;
	} else {
		base = SPR_ROAD_TUNNEL;
	}
	if (IsTunnelBridgeSnowy(ti->tile)) base += TUNNEL_SNOW_OFFSET;
	AddGroundSprite(base + 2 * d);
	if (GetTunnelTransportType(ti->tile) == TRANSPORT_RAIL && GetTunnelBridgeRailType(ti->tile) == RAILTYPE_WIRED) DrawOverheadWires(ti);
	/* The portal's front stands in the tile's far corner so that it covers a vehicle entering. */
	AddSortableSpriteToDraw(base + 2 * d + 1, ti->x + 15, ti->y + 15, 1, 1, 8, (uint8)ti->z);
}

static uint GetPointZ_TunnelBridge(TileIndex tile, uint x, uint y)
{
	x &= 15;
	y &= 15;
	uint z;
	uint slope = GetTileSlope(tile, &z);
	if (IsTunnel(tile)) {
		/* On the track the portal is level at the tile's base height. */
		uint across = DiagDirToAxis(GetTunnelDirection(tile)) == AXIS_ALONG_X ? y : x;
		if (across >= 5 && across <= 10) return z;
	}
	return z + GetSlopeZOffset(x, y, slope);
}

static void GetTileAcceptance_TunnelBridge(TileIndex, uint16 *) {}

static void GetTileDesc_TunnelBridge(TileIndex tile, TileDesc *td)
{
	td->build_date = 0;
	if (IsTunnel(tile)) {
		td->str = GetTunnelTransportType(tile) == TRANSPORT_RAIL ? STR_5015_RAILWAY_TUNNEL : STR_5016_ROAD_TUNNEL;
		td->owner = GetTileOwner(tile);
		return;
	}
	// Stand-in: bridge tiles describe themselves once bridges are built.
	td->str = 0;
	td->owner = OWNER_NONE;
}

static uint32 GetTileTrackStatus_TunnelBridge(TileIndex tile, uint mode)
{
	if (!IsTunnel(tile)) {
		// Stand-in: bridge tiles carry no track until bridges are built.
		return 0;
	}
	if (GetTunnelTransportType(tile) != mode) return 0;
	return (1u << DiagDirToAxis(GetTunnelDirection(tile))) * 0x101;
}

static void HandleTileClick_TunnelBridge(TileIndex) {}
static void StepTileAnimation_TunnelBridge(TileIndex) {}

static void TileLoop_TunnelBridge(TileIndex tile)
{
	bool snowy = IsTunnelBridgeSnowy(tile);
	if (_opt.landscape == 1) {
		if (snowy != (GetTileBaseZ(tile) > _opt.snow_line)) {
			_m[tile].m4 ^= 0x80;
			MarkTileIndexDirty(tile);
		}
	} else if (_opt.landscape == 2) {
		if (!snowy && GetTropicZone(tile) == TROPICZONE_DESERT) {
			_m[tile].m4 |= 0x80;
			MarkTileIndexDirty(tile);
		}
	}
	/* The sea goes on flooding under a bridge. */
	if (IsBridge(tile) && IsBridgeMiddle(tile) && IsWaterUnderBridge(tile)) TileLoop_Water(tile);
}

static void TransferTileOwner_TunnelBridge(TileIndex tile, Owner old_owner, Owner new_owner)
{
	if (GetTileOwner(tile) != old_owner) return;
	if (new_owner != PLAYER_SPECTATOR) {
		SetTileOwner(tile, new_owner);
		return;
	}
	if (IsBridge(tile) && IsBridgeMiddle(tile) && IsTransportUnderBridge(tile)) {
		/* A middle's owner is that of the transport under it: road stays for everybody, rail goes. */
		if (GetTransportTypeUnderBridge(tile) == TRANSPORT_ROAD) {
			SetTileOwner(tile, OWNER_NONE);
		} else {
			SetClearUnderBridge(tile);
		}
		return;
	}
	ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
}

/* Where in a tunnel entrance (1/16 tile, low nibble x, high nibble y) trains and road vehicles change over, by the
 * entrance's direction. */
static constexpr uint8 _tunnel_sound_pos[4] = {0x8E, 0x18, 0x81, 0xE8};
static constexpr uint8 _tunnel_train_enter_pos[4] = {0x81, 0x98, 0x87, 0x38};
static constexpr uint8 _tunnel_train_leave_pos[4] = {0x82, 0x88, 0x86, 0x48};
static constexpr uint8 _tunnel_train_leave_track[4] = {1, 2, 1, 2};
static constexpr uint8 _tunnel_road_enter_pos[4][2] = {{0x52, 0x92}, {0x85, 0x89}, {0x98, 0x58}, {0x29, 0x25}};
static constexpr uint8 _tunnel_road_leave_pos[4][2] = {{0x92, 0x52}, {0x89, 0x85}, {0x56, 0x96}, {0x45, 0x49}};
static constexpr uint8 _tunnel_road_leave_state[4] = {8, 9, 0, 1};
static constexpr uint8 _tunnel_road_leave_step[4] = {2, 7, 9, 4};

static constexpr uint8 ROAD_IN_WORMHOLE = 255;

static uint32 VehicleEnter_TunnelBridge(Vehicle *v, TileIndex tile, int x, int y)
{
	if (!IsTunnel(tile)) {
		// Stand-in: bridges set no speed limit until bridges are built.
		return 0;
	}
	int z = (int)GetPointZ((uint)x, (uint)y);
	if (std::abs(z - (int)v->z_level) > 2) return VE_CANNOT_ENTER;
	uint pos = (uint)(x & 15) + 16 * (uint)(y & 15);
	DiagDirection d = GetTunnelDirection(tile);
	DiagDirection vd = (DiagDirection)((v->facing & 7) >> 1);

	if (v->type == VEH_Train) {
		if (d == vd && v->u.rail.track != TRACK_IN_WORMHOLE) {
			if (pos == _tunnel_sound_pos[d]) {
				if (IsFrontEngine(v) && !RunVehicleSoundCallback(v, 2) && v->image_base <= 3) PlaySoundAtVehicle(SND_TUNNEL, v);
				return 0;
			}
			if (pos == _tunnel_train_enter_pos[d]) {
				v->vehstatus |= VS_INVISIBLE;
				v->tile = tile;
				v->u.rail.track = TRACK_IN_WORMHOLE;
				return VE_ENTERED_WORMHOLE;
			}
		} else if (d == ReverseDiagDir(vd) && pos == _tunnel_train_leave_pos[d] && z == (int)v->z_level) {
			v->tile = tile;
			v->u.rail.track = _tunnel_train_leave_track[d];
			v->vehstatus &= ~VS_INVISIBLE;
			return VE_ENTERED_WORMHOLE;
		}
	} else if (v->type == VEH_Road) {
		if (d == vd && v->u.road.drive_state != ROAD_IN_WORMHOLE) {
			if (pos == _tunnel_road_enter_pos[d][0] || pos == _tunnel_road_enter_pos[d][1]) {
				v->vehstatus |= VS_INVISIBLE;
				v->tile = tile;
				v->u.road.drive_state = ROAD_IN_WORMHOLE;
				return VE_ENTERED_WORMHOLE;
			}
		} else if (d == ReverseDiagDir(vd) && (pos == _tunnel_road_leave_pos[d][0] || pos == _tunnel_road_leave_pos[d][1]) &&
		           z == (int)v->z_level) {
			v->vehstatus &= ~VS_INVISIBLE;
			v->tile = tile;
			v->u.road.drive_state = _tunnel_road_leave_state[d];
			v->u.road.path_step = _tunnel_road_leave_step[d];
			return VE_ENTERED_WORMHOLE;
		}
	}
	return 0;
}

static uint GetSlopeOnFoundation_TunnelBridge(TileIndex, uint tileh)
{
	// Stand-in: bridge ramps and middles stand on no foundation until bridges are built; tunnels never do.
	return tileh;
}

const TileTypeHandlers _tile_type_tunnelbridge_procs = {
    DrawTile_TunnelBridge,
    GetPointZ_TunnelBridge,
    DemolishTile_TunnelBridge,
    GetTileAcceptance_TunnelBridge,
    GetTileDesc_TunnelBridge,
    GetTileTrackStatus_TunnelBridge,
    HandleTileClick_TunnelBridge,
    StepTileAnimation_TunnelBridge,
    TileLoop_TunnelBridge,
    TransferTileOwner_TunnelBridge,
    nullptr,
    VehicleEnter_TunnelBridge,
    GetSlopeOnFoundation_TunnelBridge,
};

/* The foundation a bridge ramp stands on: a full one under the three-corner slopes, else the half that levels the ramp
 * along its axis. */
uint SelectBridgeRampFoundation(uint slope, Axis axis)
{
	switch (slope) {
	case 7:
	case 11:
	case 13:
	case 14:
		return slope;
	case 1:
	case 27:
		return 15 + axis;
	case 2:
	case 23:
		return 17 + axis;
	case 4:
	case 30:
		return 19 + axis;
	case 8:
	case 29:
		return 21 + axis;
	default:
		return 0;
	}
}

CommandResult ConvertTunnelBridgeRail(TileIndex tile, uint r, bool execute)
{
	const int32 half = _live_prices[PR_BUILD_RAIL] >> 1;
	if (!IsTunnel(tile)) {
		// Stand-in: rail bridges are not converted yet; the conversion skips the tile.
		return CMD_RESULT_FAILED;
	}
	if (GetTunnelTransportType(tile) != TRANSPORT_RAIL || !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	RailTypeIndex current = GetTunnelBridgeRailType(tile);
	if (current == r) return CMD_RESULT_FAILED;
	/* With the wires switched off, electrified track counts as plain rail already. */
	if (_patch_settings.disable_elrails && current == RAILTYPE_WIRED && r == RAILTYPE_BASIC) return CMD_RESULT_FAILED;
	uint length = 0;
	TileIndex end = ProbeTunnelForVehicles(tile, &length);
	if (end == TILE_NONE) return CMD_RESULT_FAILED;
	if (execute) {
		for (TileIndex t : {tile, end}) {
			_m[t].m3 = (uint8)((_m[t].m3 & 0xF0) | (r & 0xF));
			MarkTileIndexDirty(t);
			YapfInvalidateSegmentCaches(t);
		}
	}
	return (CommandResult)((int64)(length + 1) * half);
}

const char *CheckLoadedTunnelBridgeTile(TileIndex t)
{
	if (IsTunnel(t)) {
		if (GetTunnelTransportType(t) > TRANSPORT_ROAD) return "unknown kind of tunnel in the map";
		if (GetTunnelTransportType(t) == TRANSPORT_RAIL && GetTunnelBridgeRailType(t) >= RAILTYPE_END)
			return "a tunnel of an unknown rail type in the map";
		if (FindOppositeTunnelEnd(t) == TILE_NONE) return "a tunnel without its far end in the map";
		return nullptr;
	}
	if (GetBridgeType(t) >= NUM_BRIDGES) return "a bridge of an unknown type in the map";
	if (GetBridgeTransportType(t) > TRANSPORT_ROAD) return "unknown kind of bridge in the map";
	if (IsBridgeRamp(t)) {
		if (GetBridgeTransportType(t) == TRANSPORT_RAIL && GetTunnelBridgeRailType(t) >= RAILTYPE_END)
			return "a bridge of an unknown rail type in the map";
		if (FindOppositeBridgeRamp(t) == TILE_NONE) return "a bridge ramp without its other ramp in the map";
		return nullptr;
	}
	if (GetBridgePiece(t) > 5) return "a bridge middle of an unknown piece in the map";
	switch (_m[t].m5 & 0x38) {
	case 0x00:
	case 0x08:
		break;
	case 0x20:
		if (GetRailUnderBridge(t) >= RAILTYPE_END) return "rail of an unknown type under a bridge in the map";
		break;
	case 0x28:
		break;
	default:
		return "unknown kind of ground under a bridge in the map";
	}
	if (GetBridgeTransportType(t) == TRANSPORT_RAIL && GetBridgeDeckRailType(t) >= RAILTYPE_END)
		return "a bridge of an unknown rail type in the map";
	if (FindBridgeSouthRamp(t) == TILE_NONE ||
	    GetBridgeEnd(t, GetBridgeAxis(t) == AXIS_ALONG_X ? DIAGDIR_NORTHEAST : DIAGDIR_NORTHWEST) == TILE_NONE) {
		return "a bridge middle without its ramps in the map";
	}
	return nullptr;
}
