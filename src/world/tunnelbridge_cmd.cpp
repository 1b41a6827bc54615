/** @file tunnelbridge_cmd.cpp Tunnels and bridges: building and removing tunnels, and the tiles of both. */
#include "world/tunnelbridge.h"

#include "table/strings.h"

#include "ai/ai.h"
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
#include "world/bridge_table.h"
#include "world/clear.h"
#include "world/depot.h"
#include "world/elrail.h"
#include "world/rail_draw_table.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/road_table.h"
#include "world/signal.h"
#include "world/tunnelbridge_map.h"
#include "world/water.h"

#include <initializer_list>
#include <utility>

#include <cstdlib>

// Builds, removes, converts and draws tunnels and bridges, which share one tile type. A tunnel is
// two end tiles with nothing stored between them, so its far end has to be searched for; a bridge
// is two ramps and the middle tiles between them, each of which also remembers the road, rail or
// water below. Commands run the same checks and sums with and without CMDF_EXECUTE and change the
// map only with it. Removal and conversion first look for the other end and for vehicles, and the
// tile procedures read the same packed bits back.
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

/** Bridge middles keep clear land, water, a road or a single rail piece running across them. */
static constexpr uint8 ROAD_BITS_ACROSS_X_BRIDGE = 5;
static constexpr uint8 ROAD_BITS_ACROSS_Y_BRIDGE = 10;

// Compares whole slope values, not single corner bits, so steep slopes must be listed by their own
// numbers.
static bool IsSlopeIn(uint slope, std::initializer_list<uint> slopes)
{
	for (uint s : slopes) {
		if (s == slope) return true;
	}
	return false;
}

/** What a ramp's slope costs: 0 on a slope that needs no foundation, the foundation's price, or a refusal. */
static CommandResult CheckBridgeRampSlope(uint slope, Axis axis, bool north, bool foundations_allowed)
{
	/* The northern ramp climbs away from the bridge's end towards the north, the southern one towards the south. */
	bool free = slope == 0 || slope == (north ? (axis == AXIS_ALONG_X ? 12u : 9u) : (axis == AXIS_ALONG_X ? 3u : 6u));
	// For a northern ramp along X, flat ground and slope 12 are free, slopes 4, 8, 29 and 30 cost
	// a foundation, and anything else is refused. The caller has already turned three-corner
	// slopes into 0.
	if (free) return 0;
	bool with_foundation = north ? (axis == AXIS_ALONG_X ? IsSlopeIn(slope, {4, 8, 29, 30}) : IsSlopeIn(slope, {1, 8, 27, 29}))
	                             : (axis == AXIS_ALONG_X ? IsSlopeIn(slope, {1, 2, 23, 27}) : IsSlopeIn(slope, {2, 4, 23, 30}));
	if (with_foundation && foundations_allowed) return SaturateCost(_live_prices[PR_TERRAFORM]);
	return CommandError(STR_1000_LAND_SLOPED_IN_THE);
}

static void MakeBridgeRamp(TileIndex t, Owner owner, uint type, uint8 m3, uint8 m5)
{
	SetTileType(t, MP_TUNNELBRIDGE);
	SetTileOwner(t, owner);
	// The bridge type starts at bit 4; the low bits, which hold the piece on a middle tile, stay 0
	// on a ramp.
	_m[t].m2 = (uint16)(type << 4);
	_m[t].m3 = m3;
	// Clears the snow mark as well; the tile loop sets it again where snow or desert belongs.
	_m[t].m4 = 0;
	_m[t].m5 = m5;
	MarkTileIndexDirty(t);
}

/** What lies under a planned middle tile and stays there. */
enum UnderBridge : uint8 { UNDER_CLEAR, UNDER_WATER, UNDER_RAIL, UNDER_ROAD };

// Builds a bridge between tile and p1, given in either order. It checks the ends, then clears and
// builds the ramps, then handles the middles from north to south, and returns the summed cost. The
// low byte of p2 is the bridge type.
CommandResult CmdConstructBridge(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile) || !IsValidTile(p1)) return CMD_RESULT_FAILED;
	uint type = p2 & 0xFF;
	/* Bit 15 marks a road bridge before bits 8-14 are read as a rail system. */
	bool road = (p2 >> 15) & 1;
	RailTypeIndex railtype = road ? RAILTYPE_BASIC : (RailTypeIndex)((p2 >> 8) & 0x7F);
	if (!road) {
		// The range test comes before the shift, because an unknown rail system must not be used
		// as a shift count.
		if (!IsValidPlayer(_acting_player) || railtype >= RAILTYPE_END || ((GetPlayer(_acting_player)->rail_types >> railtype) & 1) == 0)
			return CMD_RESULT_FAILED;
	}

	TileIndex end = p1;
	if (tile == end) return CommandError(STR_5006_START_AND_END_MUST);
	uint sx = TileX(tile), sy = TileY(tile), ex = TileX(end), ey = TileY(end);
	// The ends must share a row or a column, so exactly one coordinate differs from here on.
	if (sx != ex && sy != ey) return CommandError(STR_5008_ENDS_MUST_BE_IN);
	Axis axis = sy == ey ? AXIS_ALONG_X : AXIS_ALONG_Y;
	// The northern end has the smaller coordinate sum. Later steps rely on this order for ramp
	// slopes, piece numbers and the walk along the middles.
	TileIndex north = (sx + sy < ex + ey) ? tile : end;
	TileIndex south = north == tile ? end : tile;
	// Counts the tiles between the ramps, without the ramps themselves.
	uint length = CountBridgeMiddleTiles(north, south);
	if (!CanBuildBridgeType(type, length)) return CommandError(STR_5013_BRIDGE_TOO_LONG_OR);

	for (TileIndex t : {north, south}) {
		// Only flat open water is refused as an end; a sloped shore may still carry a ramp.
		if (IsTileType(t, MP_WATERWAY) && IsWaterPlain(t) && GetTileSlope(t, nullptr) == 0) return CommandError(STR_02C8_CAN_T_START_OR);
	}

	uint zn, zs;
	uint slope_n = GetTileSlope(north, &zn);
	uint slope_s = GetTileSlope(south, &zs);
	for (auto [slope, z] : {std::pair<uint *, uint *>{&slope_n, &zn}, std::pair<uint *, uint *>{&slope_s, &zs}}) {
		// Brings both ends to the height their ramps start from. A three-corner slope is filled up
		// by its foundation, so it counts as flat land one level higher and can face a flat tile
		// at that height.
		if (*slope & SLOPE_STEEP) *z += TILE_HEIGHT;
		if (IsSlopeIn(*slope, {7, 11, 13, 14})) {
			*z += TILE_HEIGHT;
			*slope = 0;
		}
	}
	if (zn != zs) return CommandError(STR_5007_BRIDGE_ENDS_ARE_AT);
	// Towns and the built-in computer players get no foundations, so their ramps need slopes that
	// fit as they are.
	bool foundations_allowed = _patch_settings.build_on_slopes && !_default_ai_building && _acting_player != OWNER_TOWN;

	/* A refusal part-way along the middle would leave half a bridge: every check passes before anything is built. */
	if (flags & CMDF_EXECUTE) {
		// The test run has the execute bit removed, so this call goes only one level deep.
		CommandResult test = CmdConstructBridge(tile, flags & ~CMDF_EXECUTE, p1, p2);
		if (CommandFailed(test)) return test;
	}

	int64 cost = 0;
	CommandResult r = ExecuteCommand(north, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return r;
	cost += r;
	// Uses the adjusted slope from above, not the raw one of the tile.
	r = CheckBridgeRampSlope(slope_n, axis, true, foundations_allowed);
	if (CommandFailed(r)) return r;
	cost += r;
	r = ExecuteCommand(south, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return r;
	cost += r;
	r = CheckBridgeRampSlope(slope_s, axis, false, foundations_allowed);
	if (CommandFailed(r)) return r;
	cost += r;
	// The demolition commands may have set a category of their own, so it is set again before the
	// caller books the cost.
	_expense_category = EXPENSES_CONSTRUCTION;

	if (flags & CMDF_EXECUTE) {
		// On a ramp the rail system sits in the low nibble of m3; on a middle tile the low nibble
		// belongs to the rail below.
		uint8 m3 = road ? 0 : railtype;
		// Bit 7 marks a bridge, bit 0 the axis and bit 1 a road. With axis value 1 a road bridge
		// gets 0x83 in the north and, with the southern mark 0x20 added, 0xA3 in the south.
		uint8 m5 = (uint8)(0x80 | axis | (road ? 0x02 : 0));
		MakeBridgeRamp(north, _acting_player, type, m3, m5);
		MakeBridgeRamp(south, _acting_player, type, m3, (uint8)(m5 | 0x20));
	}

	TileIndexDiff step = axis == AXIS_ALONG_X ? TileDiffXY(1, 0) : TileDiffXY(0, 1);
	for (uint i = 0; i < length; i++) {
		// i + 1 skips the northern ramp, so i = 0 is the first middle.
		TileIndex t = north + (TileIndex)((i + 1) * step);
		uint z;
		uint slope = GetTileSlope(t, &z);
		// Sloped land whose base already reaches the height of the ends would rise into the deck.
		if (slope != 0 && z >= zn) return CommandError(STR_5007_BRIDGE_ENDS_ARE_AT);

		UnderBridge under = UNDER_CLEAR;
		Owner under_owner = OWNER_NONE;
		RailTypeIndex under_rail = RAILTYPE_BASIC;
		if (IsTileType(t, MP_STREET) && IsNormalRoadTile(t)) {
			if (HasRoadWorks(t)) return CommandError(STR_1801_ROAD_WORKS_ARE_IN);
			// Only a straight road crossing at a right angle stays. Other road leaves under at
			// UNDER_CLEAR and goes to the demolition below, which may refuse.
			if (GetRoadBits(t) == (axis == AXIS_ALONG_X ? ROAD_BITS_ACROSS_X_BRIDGE : ROAD_BITS_ACROSS_Y_BRIDGE)) under = UNDER_ROAD;
		} else if (IsTileType(t, MP_WATERWAY)) {
			// Ships block the whole water tile, even though the water itself would stay.
			if (!CheckTileFreeOfVehicles(t)) return CommandError(STR_980E_SHIP_IN_THE_WAY);
			if (IsWaterPlain(t) || IsWaterCoast(t)) under = UNDER_WATER;
		} else if (IsTileType(t, MP_RAILWAY) && IsPlainRailTile(t) && GetTrackBits(t) == AxisToTrackBits((Axis)(axis ^ 1))) {
			// Only a single track at right angles to the bridge gets here; its rail system is kept
			// apart from that of the deck.
			under = UNDER_RAIL;
			under_rail = GetRailType(t);
		}
		if (under == UNDER_CLEAR) {
			r = ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
			if (CommandFailed(r)) return r;
			cost += r;
			_expense_category = EXPENSES_CONSTRUCTION;
		} else {
			// Read now, because the writes below replace the tile's owner.
			under_owner = GetTileOwner(t);
		}

		if (flags & CMDF_EXECUTE) {
			SetTileType(t, MP_TUNNELBRIDGE);
			SetTileOwner(t, OWNER_NONE);
			// Piece in the low bits, type from bit 4 up, so one field tells both what to draw and
			// which bridge it is.
			_m[t].m2 = (uint16)(GetBridgeMiddlePiece(i, length) | type << 4);
			// The deck's rail system goes into the high nibble and leaves the low one for rail
			// below, so both can differ.
			_m[t].m3 = road ? 0 : (uint8)(railtype << 4);
			_m[t].m4 = 0;
			// Bit 6 on top of the bridge bit marks a middle tile.
			_m[t].m5 = (uint8)(0xC0 | axis | (road ? 0x02 : 0));
			// These setters have to follow the plain writes above, which would wipe out what they
			// record about the ground.
			switch (under) {
			case UNDER_ROAD:
				SetRoadUnderBridge(t, under_owner);
				break;
			case UNDER_RAIL:
				SetRailUnderBridge(t, under_owner, under_rail);
				break;
			case UNDER_WATER:
				SetWaterUnderBridge(t, under_owner);
				break;
			default:
				SetClearUnderBridge(t);
				break;
			}
			MarkTileIndexDirty(t);
		}
	}

	if (flags & CMDF_EXECUTE) {
		// Done once the last middle stands, so that the update sees the whole bridge.
		UpdateSignalsBothWays(north, AxisToTrack(axis));
		YapfInvalidateSegmentCaches(north);
	}

	// With CMDF_QUERY_COST the sum covers clearing and foundations alone.
	if (!(flags & CMDF_QUERY_COST)) {
		// Both ramps are charged like middles. Players pay for a scaled length, towns and built-in
		// computer players for the plain one.
		uint k = length + 2;
		if (_acting_player < MAX_PLAYERS && !_default_ai_building) k = ScaleBridgeLengthCost(k);
		// The type's price is a factor in 1/256: five tiles at a base price of 100 and a factor of
		// 128 cost 250. The product is taken in 64 bits.
		cost += ((int64)k * _live_prices[PR_BUILD_BRIDGE] * _bridge_specs[type].price) >> 8;
	}
	return SaturateCost(cost);
}

/** The direction into the hill from an entrance on slope, or DIAGDIR_END when the slope takes no entrance. */
static DiagDirection GetTunnelDirectionForSlope(uint slope)
{
	// Only slopes with two neighbouring corners raised give a straight hillside to dig into; flat,
	// one-corner, three-corner and steep ones take no entrance.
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
	// The surcharge compounds, so long tunnels soon get very dear. At a price of 1000 the first
	// tile brings the sum to 1125 and the second to 2125 + 265 = 2390.
	int64 a = (int64)acc + price;
	a += a >> 3;
	// Once at the cap the sum stays there, however many tiles follow.
	if (a > TUNNEL_COST_CAP - 1) a = TUNNEL_COST_CAP;
	return SaturateCost(a);
}

// m5 holds the direction into the hill in its low two bits and 4 for a road; bit 7 stays clear,
// which sets a tunnel apart from a bridge.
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

// Digs from the entrance straight through the hill to the first tile at the same height. The slope
// of the entrance alone sets the direction, and p1 is a rail system or the road mark.
CommandResult CmdConstructTunnel(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	// Cleared first, so that a build that fails early does not leave the far end of an older
	// search marked.
	_build_tunnel_endtile = 0;
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile)) return CMD_RESULT_FAILED;
	bool road = p1 == TUNNEL_ROAD;
	if (!road) {
		// The range test guards the shift by p1.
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
	// The walk starts on the entrance and steps before it looks, so the entrance never counts as
	// its own far end.
	TileIndex end = tile;
	uint end_slope;
	for (;;) {
		/* The hill may run to the map's edge: a search that meets it finds no far end. */
		end = TileAddChecked(end, _tileoffs_by_diagdir[d].x, _tileoffs_by_diagdir[d].y);
		if (end == TILE_NONE) return CommandError(STR_5003_UNSUITABLE_FAR_END_FOR);
		uint z2;
		end_slope = GetTileSlope(end, &z2);
		// The first tile whose base height equals that of the entrance is where the tunnel comes
		// out. It ends the loop before any cost is added, so only tiles inside the hill go into
		// acc.
		if (z2 == z) break;
		// Another tunnel at this height under the tile would cross this one; the cheat allows it.
		if (!_cheats[CHEAT_CROSSING_TUNNELS].value && TunnelRunsUnder(end, z)) return CommandError(STR_5002_ANOTHER_TUNNEL_IS_IN);
		acc = AddTunnelTileCost(acc, price);
	}
	// Set before the far end is tested, so that a refusal there still leaves the place to be
	// marked.
	_build_tunnel_endtile = end;

	CommandResult end_cost;
	// Flipping the four corner bits gives the opposite hillside: an entrance on 3 needs 12 at the
	// far end, one on 6 needs 9. Such a tile needs only clearing.
	if (end_slope == (slope ^ 0xF)) {
		end_cost = ExecuteCommand(end, 0, 0, flags, CMD_DEMOLISH_TILE);
		if (CommandFailed(end_cost)) return end_cost;
	} else {
		/* Lower the corners raised on both sides, so that the far portal faces the entrance. */
		end_cost = ExecuteCommand(end, slope & end_slope, 0, flags, CMD_RESHAPE_LAND);
		// Whatever stopped the reshaping, the player is told that the far end does not suit.
		if (CommandFailed(end_cost)) return CommandError(STR_5003_UNSUITABLE_FAR_END_FOR);
	}
	_expense_category = EXPENSES_CONSTRUCTION;

	// Each portal costs one tile price on top of the inside. At 1000 a tile, two inner tiles come
	// to 2390 + 2000 = 4390, plus clearing both ends.
	int64 total = (int64)acc + price + cost + end_cost + price;
	total = SaturateCost(total);
	if (!(flags & CMDF_EXECUTE)) return (CommandResult)total;

	if (road) {
		// Both ends store the direction into the hill, so the far one gets the reverse.
		MakeTunnelEnd(tile, _acting_player, 0, (uint8)(d | 4));
		MakeTunnelEnd(end, _acting_player, 0, (uint8)(ReverseDiagDir(d) | 4));
	} else {
		MakeTunnelEnd(tile, _acting_player, (uint8)(p1 & 0xF), (uint8)d);
		MakeTunnelEnd(end, _acting_player, (uint8)(p1 & 0xF), (uint8)ReverseDiagDir(d));
		// One call from the entrance is made for signals, while the path caches are dropped at
		// both ends.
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
	// Searches from end to end at the entrance's base height, the level at which vehicles travel
	// inside.
	Vehicle *v = FindVehicleInTileSpan(entrance, tl.tile, GetTileBaseZ(entrance), false);
	if (v != nullptr) {
		// Leaves the reason pending, so callers return a plain failure and the player still learns
		// what is in the way.
		_last_error_string = v->type == VEH_Train ? STR_5000_TRAIN_IN_THE_TUNNEL : STR_5001_ROAD_VEHICLE_IN_THE;
		return TILE_NONE;
	}
	if (length != nullptr) *length = tl.length;
	return tl.tile;
}

TileIndex LocateVehicleInTunnel(const Vehicle *v)
{
	// VehicleEnter_TunnelBridge stores the entrance here on the way in and the exit on the way
	// out, so during the passage this is the end it came in by.
	return v->tile;
}

static bool MayRemoveTunnelBridge(TileIndex tile)
{
	// The game itself and the editor may remove anything.
	if (_acting_player == OWNER_SEA || _play_mode == PM_EDITOR) return true;
	Owner o = GetTileOwner(tile);
	if (o == OWNER_NONE) return true;
	// Town property needs the setting or the cheat; without either it goes through the ordinary
	// ownership test, which reports the refusal.
	if (o == OWNER_TOWN && (_patch_settings.extra_dynamite || _cheats[CHEAT_MAGIC_BULLDOZER].value)) return true;
	return CheckTileOwnership(tile);
}

static CommandResult RemoveTunnel(TileIndex tile, uint32 flags)
{
	// Tested before anything else, so that a caller who must keep structures gets this message
	// whoever owns the tunnel.
	if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_5004_TUNNEL_MUST_BE_REMOVED);
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!MayRemoveTunnelBridge(tile)) return CMD_RESULT_FAILED;

	uint length = 0;
	TileIndex end = ProbeTunnelForVehicles(tile, &length);
	// The probe has already set the error when a vehicle is inside.
	if (end == TILE_NONE) return CMD_RESULT_FAILED;
	_build_tunnel_endtile = end;

	Town *town = nullptr;
	// The council is asked only about town tunnels, and not in the editor. The town stays null
	// otherwise, which later also skips the loss of rating.
	if (GetTileOwner(tile) == OWNER_TOWN && _play_mode != PM_EDITOR) {
		town = FindTownForTile(tile, 0xFFFFFFFF);
		if (!CheckTownRatingForRemoval(flags, town, 1)) {
			if (town != nullptr) SetDParam(0, town->index);
			return CommandError(STR_200B_COUNCIL_REFUSES_TO_ALLOW);
		}
	}

	// One tile price more than the length: a length of 5 costs six prices. It is computed in 64
	// bits and then saturated.
	int64 cost = (int64)length * _live_prices[PR_CLEAR_TUNNEL] + _live_prices[PR_CLEAR_TUNNEL];
	cost = SaturateCost(cost);
	if (flags & CMDF_EXECUTE) {
		if (town != nullptr) AdjustTownRating(town, -250, 0);
		// Direction and kind are read before clearing, since both tiles are plain grass
		// afterwards.
		DiagDirection d = GetTunnelDirection(tile);
		bool rail = GetTunnelTransportType(tile) == TRANSPORT_RAIL;
		ClearTileToGrass(tile);
		ClearTileToGrass(end);
		MarkTileIndexDirty(tile);
		MarkTileIndexDirty(end);
		if (rail) {
			// Signals are recomputed facing away from the vanished tunnel at each end, where the
			// remaining track lies.
			RecomputeSignalSegment(tile, ReverseDiagDir(d));
			RecomputeSignalSegment(end, d);
			YapfInvalidateSegmentCaches(tile);
			YapfInvalidateSegmentCaches(end);
		}
	}
	return (CommandResult)cost;
}

/** Puts back on a middle tile what lay under the bridge. */
static void RestoreUnderBridge(TileIndex t)
{
	// Owner and axis are read first, because each Make call below overwrites the tile.
	Owner owner = GetTileOwner(t);
	Axis axis = GetBridgeAxis(t);
	if (IsWaterUnderBridge(t)) {
		// Water on sloped land can only be shore, so it comes back as coast and belongs to the
		// sea.
		if (GetTileSlope(t, nullptr) != 0) {
			MakeWater(t, OWNER_SEA);
			_m[t].m5 = WATER_COAST;
		} else {
			MakeWater(t, owner == OWNER_SEA ? OWNER_SEA : owner);
		}
	} else if (IsTransportUnderBridge(t) && GetTransportTypeUnderBridge(t) == TRANSPORT_RAIL) {
		// Rail below runs across the bridge, so its track follows from the other axis and needs no
		// storage of its own.
		MakeRailNormal(t, owner, AxisToTrackBits((Axis)(axis ^ 1)), GetRailUnderBridge(t));
	} else if (IsTransportUnderBridge(t) && GetTransportTypeUnderBridge(t) == TRANSPORT_ROAD) {
		uint bits = GetRoadBitsUnderBridge(t);
		// The town index is looked up only for town roads; other roads are stored with 0.
		uint town = 0;
		if (owner == OWNER_TOWN) {
			const Town *tn = FindTownForTile(t, 0xFFFFFFFF);
			if (tn != nullptr) town = tn->index;
		}
		MakeRoadNormal(t, owner, (RoadBits)bits, town);
	} else {
		ClearTileToGrass(t);
	}
	MarkTileIndexDirty(t);
}

// On a middle tile this removes only the road, rail or canal below, if there is one. With bare
// land or sea below, or on a ramp, the whole bridge goes.
static CommandResult DemolishBridge(TileIndex tile, uint32 flags)
{
	_expense_category = EXPENSES_CONSTRUCTION;

	if (IsBridgeMiddle(tile)) {
		if (IsTransportUnderBridge(tile)) {
			/* Bulldozing a middle takes away only what runs under it. */
			if (_acting_player != OWNER_SEA && (!CheckTileOwnership(tile) || !CheckTileGroundFreeOfVehicles(tile)))
				return CMD_RESULT_FAILED;
			bool rail = GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL;
			// Road counts as two pieces, one for each half of the straight stretch.
			CommandResult cost = SaturateCost(rail ? _live_prices[PR_REMOVE_RAIL] : 2 * (int64)_live_prices[PR_REMOVE_ROAD]);
			if (flags & CMDF_EXECUTE) {
				// The track has to be read before the ground is cleared, as the signal update
				// still needs it.
				Track under = GetRailTrackUnderBridge(tile);
				SetClearUnderBridge(tile);
				MarkTileIndexDirty(tile);
				if (rail) {
					UpdateSignalsBothWays(tile, under);
					YapfInvalidateSegmentCaches(tile);
				}
			}
			return cost;
		}
		// Sea is not removable, so it falls through and the click takes the bridge instead.
		if (IsWaterUnderBridge(tile) && GetTileOwner(tile) != OWNER_SEA) {
			if (!CheckTileGroundFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
			if (flags & CMDF_EXECUTE) {
				SetClearUnderBridge(tile);
				MarkTileIndexDirty(tile);
			}
			return SaturateCost(_live_prices[PR_CLEAR_WATER]);
		}
		// From here on the work starts at a ramp, which carries the bridge's owner and direction.
		tile = FindBridgeSouthRamp(tile);
		if (tile == TILE_NONE) return CMD_RESULT_FAILED;
	}

	if (!MayRemoveTunnelBridge(tile)) return CMD_RESULT_FAILED;
	TileIndex other = FindOppositeBridgeRamp(tile);
	if (other == TILE_NONE) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile) || !CheckTileFreeOfVehicles(other)) return CMD_RESULT_FAILED;

	DiagDirection d = GetBridgeRampDirection(tile);
	// Without middles the span would run backwards, from the other ramp to this one, so the search
	// is left out.
	if (CountBridgeMiddleTiles(tile, other) > 0) {
		TileIndexDiff towards = ToTileIndexDiff(_tileoffs_by_diagdir[d]);
		// Looks along the middles at the height of the bridge, so that traffic passing below need
		// not stop the demolition.
		Vehicle *v = FindVehicleInTileSpan(tile + towards, other - towards, GetBridgeRampHeight(tile), false);
		if (v != nullptr) return CommandError(GetVehicleInTheWayError(v));
	}

	Town *town = nullptr;
	if (GetTileOwner(tile) == OWNER_TOWN && _play_mode != PM_EDITOR) {
		town = FindTownForTile(tile, 0xFFFFFFFF);
		if (!CheckTownRatingForRemoval(flags, town, 1)) {
			if (town != nullptr) SetDParam(0, town->index);
			return CommandError(STR_200B_COUNCIL_REFUSES_TO_ALLOW);
		}
	}

	// One of the two differences is 0, as the ramps share a row or column. Ramps at x = 10 and x =
	// 14 are 4 apart and cost 5 tiles, both ramps included.
	uint distance = (uint)(std::abs((int)TileX(tile) - (int)TileX(other)) + std::abs((int)TileY(tile) - (int)TileY(other)));
	int64 cost = (int64)(distance + 1) * _live_prices[PR_REMOVE_BRIDGE];
	cost = SaturateCost(cost);
	if (!(flags & CMDF_EXECUTE)) return (CommandResult)cost;

	if (town != nullptr) AdjustTownRating(town, -250, 0);
	TileIndexDiff towards = ToTileIndexDiff(_tileoffs_by_diagdir[d]);
	// Each middle gets back what it carried before the ramps go; the walk ends on the other ramp,
	// which must therefore lie in direction d.
	for (TileIndex t = tile + towards; t != other; t += towards)
		RestoreUnderBridge(t);
	ClearTileToGrass(tile);
	ClearTileToGrass(other);
	MarkTileIndexDirty(tile);
	MarkTileIndexDirty(other);
	// Looks outwards from each ramp, because the track between them is gone.
	RecomputeSignalSegment(tile, ReverseDiagDir(d));
	RecomputeSignalSegment(other, d);
	YapfInvalidateSegmentCaches(tile);
	YapfInvalidateSegmentCaches(other);
	return (CommandResult)cost;
}

static CommandResult DemolishTile_TunnelBridge(TileIndex tile, uint32 flags)
{
	if (IsTunnel(tile)) return RemoveTunnel(tile, flags);
	// Tunnels make the same test in RemoveTunnel, with their own message.
	if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_5005_BRIDGE_MUST_BE_REMOVED);
	return DemolishBridge(tile, flags);
}

/* ------------------------------------------------------------------------------------------------
 * The tiles.
 * ---------------------------------------------------------------------------------------------- */

/** Snow-covered ground under bridges and beside ramps. */
static constexpr SpriteID SPR_SNOW_GROUND = 4550;
static constexpr SpriteID SPR_GRASS_GROUND = 3981;
static constexpr SpriteID SPR_RAIL_UNDER_X_BRIDGE = 1011;
static constexpr SpriteID SPR_RAIL_UNDER_Y_BRIDGE = 1012;
static constexpr SpriteID SPR_ROAD_UNDER_X_BRIDGE = 1332;
static constexpr SpriteID SPR_ROAD_UNDER_Y_BRIDGE = 1333;
static constexpr SpriteID ROAD_SNOW_OFFSET = 19;
static constexpr SpriteID SPR_FLAT_WATER_GROUND = 4061;
/** Shores under a bridge by slope, as the water tiles draw them. */
static constexpr uint16 _shore_under_bridge[16] = {0, 4063, 4064, 4068, 4062, 0, 4066, 0, 4065, 4069, 0, 0, 4067, 0, 0, 0};

static SpriteImage Translucent(SpriteImage image)
{
	// Keeps the sprite number alone and replaces any recolouring with the transparency remap.
	return (image & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | (PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT);
}

/** The sprite array of a bridge type's piece (6 the ramps): an extension's, when it supplied one, else the built-in one. */
static const SpriteImage *GetBridgeSpriteArray(uint type, uint piece)
{
	const BridgeSpec &b = _bridge_specs[type];
	// An extension may replace single pieces: each missing table falls back to the built-in one by
	// itself.
	if (b.sprite_tables != nullptr && b.sprite_tables[piece] != nullptr) return b.sprite_tables[piece];
	return _bridge_sprite_arrays[type][piece].data();
}

/** The index base into a bridge's sprite arrays: the rail system's, or 8 for road. */
static uint GetBridgeSpriteBase(TransportType transport, RailTypeIndex rail)
{
	if (transport != TRANSPORT_RAIL) return 8;
	// An unknown rail system is drawn as the basic one instead of reading past the table.
	return GetRailTypeInfo(rail < RAILTYPE_END ? rail : RAILTYPE_BASIC)->bridge_offset;
}

static bool IsTranslucentBuildings()
{
	return (_display_opt & (1 << DO_TRANS_BUILDINGS)) != 0;
}

static void DrawTunnel(TileContext *ti)
{
	DiagDirection d = GetTunnelDirection(ti->tile);
	SpriteID base;
	if (GetTunnelTransportType(ti->tile) == TRANSPORT_RAIL) {
		RailTypeIndex r = GetTunnelBridgeRailType(ti->tile);
		base = GetRailTypeInfo(r < RAILTYPE_END ? r : RAILTYPE_BASIC)->tunnel;
	} else {
		base = SPR_ROAD_TUNNEL;
	}
	if (IsTunnelBridgeSnowy(ti->tile)) base += TUNNEL_SNOW_OFFSET;
	// Each direction has two sprites, the ground and the front after it: direction value 2 uses
	// base + 4 here and base + 5 for the front.
	AddGroundSprite(base + 2 * d);
	// The wires are drawn between ground and portal, for rail tunnels of the wired system only.
	if (GetTunnelTransportType(ti->tile) == TRANSPORT_RAIL && GetTunnelBridgeRailType(ti->tile) == RAILTYPE_WIRED) DrawOverheadWires(ti);
	/* The portal's front stands in the tile's far corner so that it covers a vehicle entering. */
	AddSortableSpriteToDraw(base + 2 * d + 1, ti->x + 15, ti->y + 15, 1, 1, 8, (uint8)ti->z);
}

static void DrawBridgeRamp(TileContext *ti)
{
	TileIndex tile = ti->tile;
	Axis axis = GetBridgeAxisOfTile(tile);
	// These slopes are flat or rise evenly along one side, and the ramp has its own look for them,
	// so no foundation is drawn.
	if (!IsSlopeIn(ti->tileh, {0, 3, 6, 9, 12})) {
		uint f = SelectBridgeRampFoundation(ti->tileh, axis);
		if (f != 0) DrawTileFoundation(ti, f);
	}
	TransportType transport = GetBridgeTransportType(tile);
	RailTypeIndex rail = GetTunnelBridgeRailType(tile);
	uint base = GetBridgeSpriteBase(transport, rail);
	// Flat ground uses the second set of four sprites. Within a set the direction values 0, 1, 2
	// and 3 map to 2, 1, 0 and 3.
	uint index = base + (ti->tileh == 0 ? 4 : 0) + ((6 - GetBridgeRampDirection(tile)) & 3);
	SpriteImage image = GetBridgeSpriteArray(GetBridgeType(tile), 6)[index];

	uint offset = _selection_sprite_offset[ti->tileh & 31];
	AddGroundSprite((IsTunnelBridgeSnowy(tile) ? SPR_SNOW_GROUND : SPR_GRASS_GROUND) + offset);
	if (transport == TRANSPORT_RAIL && rail == RAILTYPE_WIRED) DrawOverheadWires(ti);
	if (IsTranslucentBuildings()) image = Translucent(image);
	AddSortableSpriteToDraw(image, ti->x, ti->y, 16, 16, ti->tileh == 0 ? 1 : 8, (uint8)ti->z);
}

/** The ground of a middle tile: what runs under the bridge, water, or land. */
static void DrawGroundUnderBridge(TileContext *ti)
{
	TileIndex tile = ti->tile;
	Axis axis = GetBridgeAxis(tile);
	bool snowy = IsTunnelBridgeSnowy(tile);
	if (IsTransportUnderBridge(tile)) {
		// Transport below may need its own foundation, chosen by the bridge's axis and the slope.
		uint f = _bridge_under_foundation[axis][ti->tileh & 31];
		if (f != 0) DrawTileFoundation(ti, f);
		if (GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL) {
			RailTypeIndex r = GetRailUnderBridge(tile);
			const RailTypeDesc *rti = GetRailTypeInfo(r < RAILTYPE_END ? r : RAILTYPE_BASIC);
			SpriteID image;
			if (ti->tileh == 0) {
				image = axis == AXIS_ALONG_X ? SPR_RAIL_UNDER_X_BRIDGE : SPR_RAIL_UNDER_Y_BRIDGE;
			} else {
				// The table has no entry for flat land, so slope 1 is its element 0.
				image = SPR_RAIL_UNDER_X_BRIDGE + _track_sloped_offset[(ti->tileh & 15) - 1];
			}
			// The sprite numbers are those of the basic system; this moves them to the set of the
			// actual one, and the snow offset is added on top.
			image += rti->total_offset;
			if (snowy) image += rti->snow_offset;
			AddGroundSprite(image);
		} else {
			SpriteID image;
			if (ti->tileh == 0) {
				image = axis == AXIS_ALONG_X ? SPR_ROAD_UNDER_X_BRIDGE : SPR_ROAD_UNDER_Y_BRIDGE;
			} else {
				image = SPR_ROAD_INCLINE_BASE + _road_incline_sprite_offsets[ti->tileh & 15];
			}
			if (snowy) image += ROAD_SNOW_OFFSET;
			AddGroundSprite(image);
		}
	} else if (IsWaterUnderBridge(tile)) {
		uint slope = ti->tileh & 15;
		if (ti->tileh != 0) {
			// A 0 in the table means that the slope has no shore picture, and flat water is drawn
			// instead.
			AddGroundSprite(_shore_under_bridge[slope] != 0 ? _shore_under_bridge[slope] : SPR_FLAT_WATER_GROUND);
		} else {
			AddGroundSprite(SPR_FLAT_WATER_GROUND);
			// Water above height 0 or not owned by the sea is a canal and needs its banks.
			if (TileHeight(tile) != 0 || GetTileOwner(tile) != OWNER_SEA) DrawCanalBanks(ti);
		}
	} else {
		AddGroundSprite((snowy ? SPR_SNOW_GROUND : SPR_GRASS_GROUND) + _selection_sprite_offset[ti->tileh & 31]);
	}
}

static void DrawBridgeMiddle(TileContext *ti)
{
	TileIndex tile = ti->tile;
	// Height and slope are copied before the ground is drawn, so the pillar sums below work with
	// the values the tile came in with.
	const int z = (int)ti->z;
	const uint slope = ti->tileh;
	Axis axis = GetBridgeAxis(tile);
	DrawGroundUnderBridge(ti);

	uint piece = GetBridgePiece(tile);
	/* Loaded maps are checked for known pieces; anything else draws no deck rather than reading past the table. */
	if (piece > 5) return;
	TransportType transport = GetBridgeTransportType(tile);
	// Each axis has four entries: the deck, then the railing, then the pillar. A road bridge with
	// axis value 1 starts at 8 + 4 = 12.
	uint base = GetBridgeSpriteBase(transport, GetBridgeDeckRailType(tile)) + 4 * axis;
	const SpriteImage *array = GetBridgeSpriteArray(GetBridgeType(tile), piece);
	// The sprites are placed 3 below the height at which vehicles ride.
	int h = (int)GetBridgeDeckHeight(tile) - 3;
	bool translucent = IsTranslucentBuildings();

	SpriteImage deck = array[base];
	if (translucent) deck = Translucent(deck);
	if (axis == AXIS_ALONG_X) {
		AddSortableSpriteToDraw(deck, ti->x, ti->y, 16, 11, 1, (uint8)h);
	} else {
		AddSortableSpriteToDraw(deck, ti->x, ti->y, 11, 16, 1, (uint8)h);
	}
	// The railing and pillars stand 12 units across the bridge, on the side nearer the viewer.
	int px = axis == AXIS_ALONG_X ? ti->x : ti->x + 12;
	int py = axis == AXIS_ALONG_X ? ti->y + 12 : ti->y;
	SpriteImage railing = array[base + 1];
	// An empty entry means that this piece has no railing.
	if ((railing & SPRITE_MASK) != 0) {
		if (translucent) railing = Translucent(railing);
		if (axis == AXIS_ALONG_X) {
			AddSortableSpriteToDraw(railing, px, py, 16, 1, 40, (uint8)h);
		} else {
			AddSortableSpriteToDraw(railing, px, py, 1, 16, 40, (uint8)h);
		}
	}

	bool wired_under =
	    IsTransportUnderBridge(tile) && GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL && GetRailUnderBridge(tile) == RAILTYPE_WIRED;
	bool wired_deck = transport == TRANSPORT_RAIL && GetBridgeDeckRailType(tile) == RAILTYPE_WIRED;
	// Called once for both levels, when either the deck or the rail below is wired.
	if (wired_under || wired_deck) DrawOverheadWires(ti);

	/* A pillar word of 0 means no pillar: sprite 0 is the mouse pointer. */
	SpriteImage pillar = array[base + 2];
	if ((pillar & SPRITE_MASK) == 0) return;
	if (h == z + 5) {
		/* A deck one level up stands on a single pillar piece on the ground. */
		DrawGroundSpriteAt(pillar, px, py, (uint8)h);
		return;
	}
	if (!_patch_settings.bridge_pillars) return;
	// The lowest bit of the pillar's sprite word chooses between two shapes for each axis.
	const BridgePillarGeometry &g = _bridge_pillar_geometry[axis + 2 * (pillar & 1)];
	// Ground heights below the two rows of pillars; a raised corner lifts its row by 8.
	int za = z + ((slope & g.corner_a) ? 8 : 0);
	int zb = z + ((slope & g.corner_b) ? 8 : 0);
	if (slope & SLOPE_STEEP) {
		// On a steep tile a row may stand on the high side, another 8 up.
		if (!(slope & g.corner_c)) za += 8;
		if (!(slope & g.corner_d)) zb += 8;
	}
	bool second_row = (_bridge_specs[GetBridgeType(tile)].flags & 1) == 0;
	// Stacks pieces downwards from the deck, 8 at a time, until both rows have reached the ground.
	// With h = 29 and both grounds at 8 the first row gets pieces at 29, 21 and 13. Heights are
	// signed so that stepping below 0 ends the loop.
	for (int zz = h; za <= zz || zb <= zz; zz -= 8) {
		if (za <= zz) AddSortableSpriteToDraw(pillar, px, py, g.size_x, g.size_y, 1, (uint8)zz);
		// The second row leaves out the two topmost pieces, so in the same case it has one at 13.
		// Bridge types with flag bit 0 set have no second row.
		if (zb <= zz && zz < h - 8 && second_row) AddSortableSpriteToDraw(pillar, px - g.dx, py - g.dy, g.size_x, g.size_y, 1, (uint8)zz);
	}
}

static void DrawTile_TunnelBridge(TileContext *ti)
{
	if (IsTunnel(ti->tile)) {
		DrawTunnel(ti);
	} else if (IsBridgeRamp(ti->tile)) {
		DrawBridgeRamp(ti);
	} else {
		DrawBridgeMiddle(ti);
	}
}

/** The ground height at (x, y) on a tile whose foundation f (0 none) levels it or leaves a slope on it. */
static uint GroundZOnFoundation(uint x, uint y, uint z, uint slope, uint f)
{
	if (f != 0) {
		// A steep tile is first lifted one level; what remains on top is the slope of the
		// foundation itself.
		if (slope & SLOPE_STEEP) {
			z += TILE_HEIGHT;
			slope = GetFoundationSlope(f);
		} else if (f <= 14) {
			// Foundations up to 14 fill the tile to a flat top, while higher numbers leave a slope
			// on it.
			return z + TILE_HEIGHT;
		} else {
			slope = GetFoundationSlope(f);
		}
	}
	return z + GetSlopeZOffset(x, y, slope);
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
		// The six units in the middle are the track, level even though the hillside rises beside
		// it.
		if (across >= 5 && across <= 10) return z;
		return z + GetSlopeZOffset(x, y, slope);
	}
	if (IsBridgeRamp(tile)) {
		Axis axis = GetBridgeAxisOfTile(tile);
		uint across = axis == AXIS_ALONG_X ? y : x;
		if (across >= 5 && across <= 10) {
			// On a slope that already lifts the ramp, the track lies level at deck height: one
			// level up, or two on steep land.
			if (slope & SLOPE_STEEP) return z + 2 * TILE_HEIGHT;
			if (IsSlopeIn(slope, {1, 2, 3, 4, 6, 8, 9, 12})) return z + TILE_HEIGHT;
			// A three-corner slope is filled to a flat top, so the ramp climbs as on flat ground
			// but starts one level higher.
			if (IsSlopeIn(slope, {7, 11, 13, 14})) z += TILE_HEIGHT;
			/* On flat ground the track climbs half a unit per step to the deck. */
			switch (GetBridgeRampDirection(tile)) {
			case DIAGDIR_SOUTHWEST:
				// From x = 0 to x = 15 this runs from z + 1 to z + 8, so the ramp meets the deck
				// without a step. The opposite direction counts from the other edge.
				return z + 1 + x / 2;
			case DIAGDIR_NORTHEAST:
				return z + 1 + (15 - x) / 2;
			case DIAGDIR_SOUTHEAST:
				return z + 1 + y / 2;
			default:
				return z + 1 + (15 - y) / 2;
			}
		}
		// Beside the track the ground follows the foundation.
		return GroundZOnFoundation(x, y, z, slope, SelectBridgeRampFoundation(slope, axis));
	}
	/* A vehicle on the deck stays at its height; one below follows the ground. */
	uint deck_min = slope == 0 ? z + TILE_HEIGHT : z + 2 * TILE_HEIGHT + ((slope & SLOPE_STEEP) ? TILE_HEIGHT : 0);
	// The lowest deck is one level above flat land, two above a slope and three above a steep one.
	// The tile alone cannot tell which level is meant, so the height last set by the movement code
	// decides.
	if (_probe_vehicle_z >= deck_min) return _probe_vehicle_z;
	uint f = IsTransportUnderBridge(tile) ? _bridge_under_foundation[GetBridgeAxis(tile)][slope & 31] : 0;
	return GroundZOnFoundation(x, y, z, slope, f);
}

static void GetTileAcceptance_TunnelBridge(TileIndex, uint16 *) {}

static constexpr uint16 _rail_bridge_names[NUM_BRIDGES] = {0x501B, 0x501C, 0x5018, 0x501A, 0x5017, 0x5017, 0x5019,
                                                           0x5019, 0x5019, 0x5018, 0x5023, 0x5023, 0x5023};
static constexpr uint16 _road_bridge_names[NUM_BRIDGES] = {0x5021, 0x5022, 0x501E, 0x5020, 0x501D, 0x501D, 0x501F,
                                                           0x501F, 0x501F, 0x501E, 0x5024, 0x5024, 0x5024};

static void GetTileDesc_TunnelBridge(TileIndex tile, TileDesc *td)
{
	td->build_date = 0;
	// Tunnel ends carry their owner themselves, so no ramp has to be looked up.
	if (IsTunnel(tile)) {
		td->str = GetTunnelTransportType(tile) == TRANSPORT_RAIL ? STR_5015_RAILWAY_TUNNEL : STR_5016_ROAD_TUNNEL;
		td->owner = GetTileOwner(tile);
		return;
	}
	uint type = GetBridgeType(tile);
	// Keeps the lookup inside the name tables for an unknown type.
	if (type >= NUM_BRIDGES) type = 0;
	td->str = GetBridgeTransportType(tile) == TRANSPORT_RAIL ? _rail_bridge_names[type] : _road_bridge_names[type];
	TileIndex owner_tile = tile;
	/* A middle's own owner is that of what runs under it; the bridge belongs to whoever owns its ramps. */
	if (IsBridgeMiddle(tile)) owner_tile = FindBridgeSouthRamp(tile);
	td->owner = owner_tile != TILE_NONE ? GetTileOwner(owner_tile) : OWNER_NONE;
}

static uint32 GetTileTrackStatus_TunnelBridge(TileIndex tile, uint mode)
{
	if (IsTunnel(tile)) {
		if (GetTunnelTransportType(tile) != mode) return 0;
		// Multiplying by 0x101 sets the track bit in both low bytes: axis value 1 gives 0x202.
		return (1u << DiagDirToAxis(GetTunnelDirection(tile))) * 0x101;
	}
	Axis axis = GetBridgeAxisOfTile(tile);
	uint32 status = 0;
	// The deck or ramp answers only to its own kind of transport.
	if (GetBridgeTransportType(tile) == mode) status = (1u << axis) * 0x101;
	if (IsBridgeMiddle(tile)) {
		// What runs below lies across the bridge. Ships pass only on flat water, since a shore
		// gives them no track.
		bool under = IsTransportUnderBridge(tile) ? GetTransportTypeUnderBridge(tile) == mode
		                                          : mode == TRANSPORT_WATER && IsWaterUnderBridge(tile) && GetTileSlope(tile, nullptr) == 0;
		// Added to the deck's bits: with rail both above and below, the two axes together give
		// 0x303.
		if (under) status |= (1u << (axis ^ 1)) * 0x101;
	}
	return status;
}

static void HandleTileClick_TunnelBridge(TileIndex) {}
static void StepTileAnimation_TunnelBridge(TileIndex) {}

static void TileLoop_TunnelBridge(TileIndex tile)
{
	bool snowy = IsTunnelBridgeSnowy(tile);
	if (_opt.landscape == 1) {
		// Flips the mark whenever it disagrees with the snow line, so snow both comes and melts.
		if (snowy != (GetTileBaseZ(tile) > _opt.snow_line)) {
			_m[tile].m4 ^= 0x80;
			MarkTileIndexDirty(tile);
		}
	} else if (_opt.landscape == 2) {
		// The desert mark is only ever set here, as the other climates do not reach this branch.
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
	// PLAYER_SPECTATOR as new owner means that nobody takes over, so the property is removed or
	// given up.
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
	// Demolishing a ramp or a tunnel end takes the far end with it when it succeeds, so the pair
	// does not end up half removed.
	ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
}

/* Where in a tunnel entrance (1/16 tile, low nibble x, high nibble y) trains and road vehicles change over, by the
 * entrance's direction. */
static constexpr uint8 _tunnel_sound_pos[4] = {0x8E, 0x18, 0x81, 0xE8};
// Read as y then x: a train heading into direction 0 disappears at x = 1, y = 8.
static constexpr uint8 _tunnel_train_enter_pos[4] = {0x81, 0x98, 0x87, 0x38};
static constexpr uint8 _tunnel_train_leave_pos[4] = {0x82, 0x88, 0x86, 0x48};
static constexpr uint8 _tunnel_train_leave_track[4] = {1, 2, 1, 2};
static constexpr uint8 _tunnel_road_enter_pos[4][2] = {{0x52, 0x92}, {0x85, 0x89}, {0x98, 0x58}, {0x29, 0x25}};
static constexpr uint8 _tunnel_road_leave_pos[4][2] = {{0x92, 0x52}, {0x89, 0x85}, {0x56, 0x96}, {0x45, 0x49}};
static constexpr uint8 _tunnel_road_leave_state[4] = {8, 9, 0, 1};
static constexpr uint8 _tunnel_road_leave_step[4] = {2, 7, 9, 4};

static constexpr uint8 ROAD_IN_WORMHOLE = 255;

/** Road vehicles and trains slow to a bridge's speed on its ramps and deck; vehicles passing under keep theirs. */
static uint32 VehicleEnterBridge(Vehicle *v, TileIndex tile)
{
	// Wagons are left alone, as the front engine sets the speed of its train.
	if (v->type != VEH_Road && !(v->type == VEH_Train && IsFrontEngine(v))) return 0;
	// On a middle tile a vehicle no higher than the ground is passing below, and the bridge's
	// limit does not concern it.
	if (IsBridgeMiddle(tile) && v->z_level <= GetTileTopZ(tile)) return 0;
	uint type = GetBridgeType(tile);
	if (type >= NUM_BRIDGES) return 0;
	uint limit = _bridge_specs[type].speed;
	// Road vehicle speeds are compared with twice the table's value: a limit of 100 becomes 200
	// for them.
	if (v->type == VEH_Road) limit *= 2;
	if (v->speed > limit) v->speed = (uint16)limit;
	return 0;
}

// Handles the change between open track and the inside of a tunnel. A vehicle facing into the hill
// vanishes at the entry position, and one facing out reappears at the leave position. Bridges only
// limit the speed.
static uint32 VehicleEnter_TunnelBridge(Vehicle *v, TileIndex tile, int x, int y)
{
	if (!IsTunnel(tile)) return VehicleEnterBridge(v, tile);
	int z = (int)GetPointZ((uint)x, (uint)y);
	// A vehicle more than 2 units off the ground height here is coming at the portal from the
	// wrong level.
	if (std::abs(z - (int)v->z_level) > 2) return VE_CANNOT_ENTER;
	// Packs the place within the tile like the position tables: x = 1, y = 8 gives 0x81.
	uint pos = (uint)(x & 15) + 16 * (uint)(y & 15);
	DiagDirection d = GetTunnelDirection(tile);
	// Halves the eight facings to four directions, so facings 2 and 3 both give direction 1.
	DiagDirection vd = (DiagDirection)((v->facing & 7) >> 1);

	if (v->type == VEH_Train) {
		// A train already inside must not go in a second time.
		if (d == vd && v->u.rail.track != TRACK_IN_WORMHOLE) {
			if (pos == _tunnel_sound_pos[d]) {
				if (IsFrontEngine(v) && !RunVehicleSoundCallback(v, 2) && v->image_base <= 3) PlaySoundAtVehicle(SND_TUNNEL, v);
				return 0;
			}
			if (pos == _tunnel_train_enter_pos[d]) {
				v->vehstatus |= VS_INVISIBLE;
				// Keeps the entrance on record for LocateVehicleInTunnel during the passage.
				v->tile = tile;
				v->u.rail.track = TRACK_IN_WORMHOLE;
				return VE_ENTERED_WORMHOLE;
			}
		} else if (d == ReverseDiagDir(vd) && pos == _tunnel_train_leave_pos[d] && z == (int)v->z_level) {
			// The far portal becomes the train's tile and its track is restored from the portal's
			// direction, since the wormhole value has replaced it.
			v->tile = tile;
			v->u.rail.track = _tunnel_train_leave_track[d];
			v->vehstatus &= ~VS_INVISIBLE;
			return VE_ENTERED_WORMHOLE;
		}
	} else if (v->type == VEH_Road) {
		if (d == vd && v->u.road.drive_state != ROAD_IN_WORMHOLE) {
			// Each direction has two places to enter, and either will do.
			if (pos == _tunnel_road_enter_pos[d][0] || pos == _tunnel_road_enter_pos[d][1]) {
				v->vehstatus |= VS_INVISIBLE;
				v->tile = tile;
				/* Inside, the vehicle moves by its facing alone: one still turned an eighth (back from the passing
				 * lane) would drift sideways past the far portal and on off the map. */
				v->facing = DiagDirToDir(d);
				v->u.road.drive_state = ROAD_IN_WORMHOLE;
				return VE_ENTERED_WORMHOLE;
			}
		} else if (d == ReverseDiagDir(vd) && (pos == _tunnel_road_leave_pos[d][0] || pos == _tunnel_road_leave_pos[d][1]) &&
		           z == (int)v->z_level) {
			v->vehstatus &= ~VS_INVISIBLE;
			v->tile = tile;
			// State and step are set together, so that the vehicle carries on along the road from
			// the place where it came out.
			v->u.road.drive_state = _tunnel_road_leave_state[d];
			v->u.road.path_step = _tunnel_road_leave_step[d];
			return VE_ENTERED_WORMHOLE;
		}
	}
	return 0;
}

/** The slope left on top of foundation f over slope (0 when it levels the tile). */
static uint SlopeOnFoundation(uint slope, uint f)
{
	if (f == 0) return slope;
	// Foundations up to 14 level the tile; higher ones leave the slope that the function below
	// returns.
	if (f <= 14) return 0;
	return GetFoundationSlope(f);
}

static uint GetSlopeOnFoundation_TunnelBridge(TileIndex tile, uint tileh)
{
	if (IsTunnel(tile)) return tileh;
	if (IsBridgeRamp(tile)) {
		// The same slopes that DrawBridgeRamp draws without a foundation, so the picture and the
		// reported slope agree.
		if (IsSlopeIn(tileh, {0, 3, 6, 9, 12})) return tileh;
		return SlopeOnFoundation(tileh, SelectBridgeRampFoundation(tileh, GetBridgeAxisOfTile(tile)));
	}
	// Over land or water a middle has no foundation, so the natural slope counts.
	if (!IsTransportUnderBridge(tile)) return tileh;
	return SlopeOnFoundation(tileh, _bridge_under_foundation[GetBridgeAxis(tile)][tileh & 31]);
}

// Matched by position like every handler table; the entry before the last is what makes vehicles
// call in when they enter.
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
	// Slopes 7, 11, 13 and 14 return themselves, a full foundation. Single corners and steep
	// slopes share a pair by their high corner, with the axis choosing within it: slope 2 with
	// axis value 1 gives 18. Slopes that need none give 0.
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

/** Whether track of the current rail system may become of system r. */
static bool MayConvertRail(RailTypeIndex current, uint r)
{
	// Converting to the same system is refused, so the player is not charged for nothing.
	if (current == r) return false;
	/* With the wires switched off, electrified track counts as plain rail already. */
	return !(_patch_settings.disable_elrails && current == RAILTYPE_WIRED && r == RAILTYPE_BASIC);
}

static void SetRailTypeLow(TileIndex t, uint r)
{
	// Leaves the high nibble alone, which on a bridge middle is the deck's rail system.
	_m[t].m3 = (uint8)((_m[t].m3 & 0xF0) | (r & 0xF));
}

// Changes the rail system of a whole tunnel, of the rail below a bridge middle, or of a whole
// bridge from one of its ramps. It returns the price whether or not execute is set, and writes
// only when it is.
CommandResult ConvertTunnelBridgeRail(TileIndex tile, uint r, bool execute)
{
	// Conversion costs half the price of new rail for each tile.
	const int32 half = _live_prices[PR_BUILD_RAIL] >> 1;
	if (IsTunnel(tile)) {
		if (GetTunnelTransportType(tile) != TRANSPORT_RAIL || !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
		if (!MayConvertRail(GetTunnelBridgeRailType(tile), r)) return CMD_RESULT_FAILED;
		uint length = 0;
		TileIndex end = ProbeTunnelForVehicles(tile, &length);
		if (end == TILE_NONE) return CMD_RESULT_FAILED;
		if (execute) {
			// Only the two ends store a rail system, so these writes convert the entire tunnel.
			for (TileIndex t : {tile, end}) {
				SetRailTypeLow(t, r);
				MarkTileIndexDirty(t);
				YapfInvalidateSegmentCaches(t);
			}
		}
		// As with removal, one tile is charged beyond the length.
		return SaturateCost((int64)(length + 1) * half);
	}

	if (IsBridgeMiddle(tile)) {
		/* From a middle only the rail under the bridge changes; the deck goes with its ramps. */
		if (!IsTransportUnderBridge(tile) || GetTransportTypeUnderBridge(tile) != TRANSPORT_RAIL) return CMD_RESULT_FAILED;
		// A middle's owner is the owner of the rail below, and only vehicles on the ground are in
		// the way.
		if (!CheckTileOwnership(tile) || !CheckTileGroundFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (!MayConvertRail(GetRailUnderBridge(tile), r)) return CMD_RESULT_FAILED;
		if (execute) {
			SetRailTypeLow(tile, r);
			MarkTileIndexDirty(tile);
			YapfInvalidateSegmentCaches(tile);
		}
		return half;
	}

	if (GetBridgeTransportType(tile) != TRANSPORT_RAIL || !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	TileIndex other = FindOppositeBridgeRamp(tile);
	if (other == TILE_NONE) return CMD_RESULT_FAILED;
	// No vehicle may stand on track that changes system under it, so both ramps and then the deck
	// are searched.
	if (!CheckTileFreeOfVehicles(tile) || !CheckTileFreeOfVehicles(other)) return CMD_RESULT_FAILED;
	DiagDirection d = GetBridgeRampDirection(tile);
	TileIndexDiff towards = ToTileIndexDiff(_tileoffs_by_diagdir[d]);
	uint middles = CountBridgeMiddleTiles(tile, other);
	// With no middles the span would be turned around, as in DemolishBridge.
	if (middles > 0) {
		Vehicle *v = FindVehicleInTileSpan(tile + towards, other - towards, GetBridgeRampHeight(tile), false);
		// Trains and road vehicles on the deck stop the conversion; other kinds found there do
		// not.
		if (v != nullptr && (v->type == VEH_Train || v->type == VEH_Road)) return CMD_RESULT_FAILED;
	}
	if (!MayConvertRail(GetTunnelBridgeRailType(tile), r)) return CMD_RESULT_FAILED;
	if (execute) {
		for (TileIndex t : {tile, other}) {
			SetRailTypeLow(t, r);
			MarkTileIndexDirty(t);
			YapfInvalidateSegmentCaches(t);
		}
		for (TileIndex t = tile + towards; t != other; t += towards) {
			// The deck's system is in the high nibble of a middle, so the rail below keeps its
			// own.
			_m[t].m3 = (uint8)((_m[t].m3 & 0x0F) | (r & 0xF) << 4);
			MarkTileIndexDirty(t);
		}
	}
	// Both ramps and every middle pay: three middles at a half price of 50 cost 250.
	return SaturateCost((int64)(2 + middles) * half);
}

const char *CheckLoadedTunnelBridgeTile(TileIndex t)
{
	// Tunnels are judged first and return, because their bits are laid out differently from those
	// of a bridge.
	if (IsTunnel(t)) {
		if (GetTunnelTransportType(t) > TRANSPORT_ROAD) return "unknown kind of tunnel in the map";
		if (GetTunnelTransportType(t) == TRANSPORT_RAIL && GetTunnelBridgeRailType(t) >= RAILTYPE_END)
			return "a tunnel of an unknown rail type in the map";
		// Also catches a lone portal, on which every later walk to the far end would fail.
		if (FindOppositeTunnelEnd(t) == TILE_NONE) return "a tunnel without its far end in the map";
		return nullptr;
	}
	// Checked first among the bridge tests, since the type indexes the specifications and sprite
	// arrays.
	if (GetBridgeType(t) >= NUM_BRIDGES) return "a bridge of an unknown type in the map";
	if (GetBridgeTransportType(t) > TRANSPORT_ROAD) return "unknown kind of bridge in the map";
	if (IsBridgeRamp(t)) {
		if (GetBridgeTransportType(t) == TRANSPORT_RAIL && GetTunnelBridgeRailType(t) >= RAILTYPE_END)
			return "a bridge of an unknown rail type in the map";
		if (FindOppositeBridgeRamp(t) == TILE_NONE) return "a bridge ramp without its other ramp in the map";
		return nullptr;
	}
	// Six pieces, 0-5, are middles; table 6 belongs to the ramps.
	if (GetBridgePiece(t) > 5) return "a bridge middle of an unknown piece in the map";
	// These bits say what lies below. 0x20 is rail, the one kind here whose rail system has to be
	// checked as well.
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
	// The deck's system is tested apart from that of the rail below, as each has its own nibble.
	if (GetBridgeTransportType(t) == TRANSPORT_RAIL && GetBridgeDeckRailType(t) >= RAILTYPE_END)
		return "a bridge of an unknown rail type in the map";
	// Both directions are searched, because a middle may still have one ramp while the other is
	// gone.
	if (FindBridgeSouthRamp(t) == TILE_NONE ||
	    GetBridgeEnd(t, GetBridgeAxis(t) == AXIS_ALONG_X ? DIAGDIR_NORTHEAST : DIAGDIR_NORTHWEST) == TILE_NONE) {
		return "a bridge middle without its ramps in the map";
	}
	return nullptr;
}
