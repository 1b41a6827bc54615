/** @file water_cmd.cpp Water, canals, locks and ship depots, their tiles, and the sea flooding low land. */
#include "world/water.h"

#include "table/strings.h"

#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"
#include "world/water_table.h"

#include <algorithm>

// Runs the water of the map: commands for canals, locks and ship depots, the handlers for water
// tiles, and the sea's spread over low land. A tile's kind is in m5 and its owner in m1; a plain
// tile owned by OWNER_SEA is sea, otherwise canal. The commands first clear the ground through
// CMD_DEMOLISH_TILE and then write the new water with MakeWater or MakeWaterPart. Flooding starts
// in TileLoop_Water, which picks directions for TryFloodTile; that function demolishes with
// _acting_player set to OWNER_SEA, and the loop resets it to OWNER_NONE before it ends.
static constexpr uint SND_FLOOD_EXPLOSION = 16;

void MakeWater(TileIndex t, Owner owner)
{
	MapTile &m = _m[t];
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_WATERWAY << 4));
	m.m1 = owner;
	m.m2 = 0;
	m.m3 = 0;
	m.m4 = 0;
	m.m5 = WATER_PLAIN;
}

static void MakeWaterPart(TileIndex t, Owner owner, uint8 kind)
{
	MakeWater(t, owner);
	// Written after MakeWater, which sets m5 to plain water.
	_m[t].m5 = kind;
}

static bool IsOneCornerSlope(uint slope)
{
	// A coast with a single raised corner still has open water on its low half, so other functions
	// here treat it as water for banks, price and ship tracks.
	return slope == SLOPE_W || slope == SLOPE_S || slope == SLOPE_E || slope == SLOPE_N;
}

/** Water tiles must keep a tile to the north edges and three to the south edges of the map. */
static bool IsInWaterArea(TileIndex t)
{
	uint x = TileX(t), y = TileY(t);
	// On a map 256 tiles wide, x may be 1 to 253. Adding to x avoids subtracting from an unsigned
	// size.
	return x >= 1 && y >= 1 && x + 3 <= MapSizeX() && y + 3 <= MapSizeY();
}

static bool IsBridgeMiddleTile(TileIndex t)
{
	// The middle test reads bits that mean something only on a bridge, so the order of the two
	// matters.
	return IsBridgeTile(t) && IsBridgeMiddle(t);
}

static void MarkTileAndNeighboursDirty(TileIndex t)
{
	// The neighbours are redrawn as well, because canal banks depend on which tiles beside them
	// hold water.
	MarkTileIndexDirty(t);
	for (const TileIndexDiffC &d : _tileoffs_by_diagdir) {
		TileIndex n = TileAddChecked(t, d.x, d.y);
		if (n != TILE_NONE) MarkTileIndexDirty(n);
	}
}

/* ------------------------------------------------------------------------------------------------
 * Commands
 * ---------------------------------------------------------------------------------------------- */

CommandResult CmdConstructShipDepot(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (p1 > 1 || !IsValidTile(tile)) return CMD_RESULT_FAILED;
	// p1 is the axis: 0 puts the second tile at x + 1, 1 puts it at y + 1.
	TileIndex tile2 = TileAddChecked(tile, p1 == 0 ? 1 : 0, p1 == 0 ? 0 : 1);
	if (tile2 == TILE_NONE) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile) || !CheckTileFreeOfVehicles(tile2)) return CMD_RESULT_FAILED;
	for (TileIndex t : {tile, tile2}) {
		// Both tiles are checked before either is demolished, so an unsuitable second tile leaves
		// the first one alone.
		if (!IsTileType(t, MP_WATERWAY) || !IsWaterPlain(t) || GetTileSlope(t, nullptr) != SLOPE_FLAT) {
			return CommandError(STR_3801_MUST_BE_BUILT_ON);
		}
	}
	for (TileIndex t : {tile, tile2}) {
		CommandResult r = ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
		if (CommandFailed(r)) return r;
	}
	// The category is a global that the nested commands can change, so it is set again before the
	// price is returned.
	_expense_category = EXPENSES_CONSTRUCTION;

	// Asked for whether or not the command executes, so a test run already fails when no depot is
	// to be had.
	Depot *depot = ObtainDepot();
	if (depot == nullptr) return CMD_RESULT_FAILED;

	if (flags & CMDF_EXECUTE) {
		depot->tile = tile;
		Town *town = FindTownForTile(tile, 0xFFFFFFFF);
		depot->town = town != nullptr ? town->index : 0;
		// The parts are 0x80 and 0x81 along x, 0x82 and 0x83 along y. The depot record names the
		// first tile, and RemoveShipDepot and the depot window look it up by that one.
		MakeWaterPart(tile, _acting_player, (uint8)(WATER_DEPOT_NORTH + 2 * p1));
		MakeWaterPart(tile2, _acting_player, (uint8)(WATER_DEPOT_NORTH + 2 * p1 + 1));
		MarkTileIndexDirty(tile);
		MarkTileIndexDirty(tile2);
	}
	return SaturateCost(_live_prices[PR_BUILD_SHIP_DEPOT]);
}

CommandResult CmdConstructLock(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile)) return CMD_RESULT_FAILED;
	uint d;
	// Only slopes with two neighbouring corners raised can carry a lock. The direction d points to
	// the upper end, so slope 12 gives d = 0 and the parts 0x10, 0x14 and 0x18.
	switch (GetTileSlope(tile, nullptr)) {
	case 12:
		d = 0;
		break;
	case 6:
		d = 1;
		break;
	case 3:
		d = 2;
		break;
	case 9:
		d = 3;
		break;
	default:
		return CommandError(STR_1000_LAND_SLOPED_IN_THE);
	}
	/* The ends are looked up by coordinates: a lock at the map's edge has no end there. */
	const TileIndexDiffC step = _tileoffs_by_diagdir[d];
	TileIndex lower = TileAddChecked(tile, -step.x, -step.y);
	TileIndex upper = TileAddChecked(tile, step.x, step.y);
	if (lower == TILE_NONE || upper == TILE_NONE) return CommandError(STR_0002_TOO_CLOSE_TO_THE);

	CommandResult r = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return r;
	for (TileIndex t : {lower, upper}) {
		r = ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
		if (CommandFailed(r)) return r;
		// The middle tile must slope, but a ship enters and leaves over the ends, which have to be
		// flat.
		if (GetTileSlope(t, nullptr) != SLOPE_FLAT) return CommandError(STR_1000_LAND_SLOPED_IN_THE);
	}
	_expense_category = EXPENSES_CONSTRUCTION;

	if (flags & CMDF_EXECUTE) {
		MakeWaterPart(tile, _acting_player, (uint8)(WATER_LOCK_MIDDLE + d));
		MakeWaterPart(lower, _acting_player, (uint8)(WATER_LOCK_LOWER + d));
		MakeWaterPart(upper, _acting_player, (uint8)(WATER_LOCK_UPPER + d));
		MarkTileIndexDirty(tile);
		MarkTileIndexDirty(lower);
		MarkTileIndexDirty(upper);
	}
	// 22 / 8 is 2.75 times the price of clearing water: 1000 gives 2750. The product is taken in
	// 64 bits so that a high price does not overflow.
	return SaturateCost(((int64)_live_prices[PR_CLEAR_WATER] * 22) >> 3);
}

CommandResult CmdDigCanal(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (tile >= MapSize() || p1 >= MapSize()) return CMD_RESULT_FAILED;
	const bool editor = _play_mode == PM_EDITOR;
	/* Only the editor makes sea; a company always digs a canal. */
	const bool sea = editor && (p2 & 1) != 0;
	const uint x0 = std::min(TileX(tile), TileX(p1)), x1 = std::max(TileX(tile), TileX(p1));
	const uint y0 = std::min(TileY(tile), TileY(p1)), y1 = std::max(TileY(tile), TileY(p1));
	// Outside the editor the two corners must share a row or column, so a company digs a line and
	// not an area.
	if (!editor && x0 != x1 && y0 != y1) return CMD_RESULT_FAILED;

	int32 cost = 0;
	for (uint y = y0; y <= y1; y++) {
		for (uint x = x0; x <= x1; x++) {
			TileIndex t = TileXY(x, y);
			if (!IsValidTile(t)) return CMD_RESULT_FAILED;
			if (GetTileSlope(t, nullptr) != SLOPE_FLAT) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);

			// Tiles that already are what is asked for cost nothing. For sea any water tile will
			// do; for a canal only an existing canal, so sea tiles are dug and become the
			// company's.
			if (IsTileType(t, MP_WATERWAY) && (sea || (IsWaterPlain(t) && _m[t].m1 != OWNER_SEA))) continue;

			// Sea exists only at height 0. On higher ground the editor's request makes water of
			// the acting player instead.
			Owner owner = (sea && TileHeight(t) == 0) ? OWNER_SEA : _acting_player;
			// A bridge stays standing and gets the water beneath it, provided no rail or road runs
			// there. Sea under the bridge may be turned into a canal, but other water there counts
			// as already built.
			if (IsBridgeMiddleTile(t)) {
				if (IsTransportUnderBridge(t)) return CommandError(STR_5800_OBJECT_IN_THE_WAY);
				if (IsWaterUnderBridge(t) && (sea || _m[t].m1 != OWNER_SEA)) return CommandError(STR_1028_ALREADY_BUILT);
				if (flags & CMDF_EXECUTE) SetWaterUnderBridge(t, owner);
			} else {
				CommandResult r = ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
				if (CommandFailed(r)) return r;
				cost = AddCost(cost, r);
				if (flags & CMDF_EXECUTE) MakeWater(t, owner);
			}
			if (flags & CMDF_EXECUTE) MarkTileAndNeighboursDirty(t);
			// Added to the cost of clearing the ground, for a bridge tile too. A line of four
			// tiles with one already a canal charges this three times.
			cost = AddCost(cost, _live_prices[PR_CLEAR_WATER]);
		}
	}
	_expense_category = EXPENSES_CONSTRUCTION;
	// A cost of 0 means that the loop skipped all the tiles.
	return cost == 0 ? CommandError(STR_1028_ALREADY_BUILT) : cost;
}

/* ------------------------------------------------------------------------------------------------
 * Tile procedures
 * ---------------------------------------------------------------------------------------------- */

static CommandResult RemoveLock(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_2006_BUILDING_MUST_BE_DEMOLISHED);
	// The sea cannot wash a lock away.
	if (_acting_player == OWNER_SEA) return CMD_RESULT_FAILED;
	uint m5 = _m[tile].m5;
	uint d = m5 & 3;
	const TileIndexDiffC step = _tileoffs_by_diagdir[d];
	/* The lower part lies a step against the lock's direction from the middle, the upper part a step along it. */
	int k = m5 < WATER_LOCK_LOWER ? 0 : m5 < WATER_LOCK_UPPER ? 1 : -1;
	// Any of the three parts may be the one demolished. For 0x19, an upper part with direction 1,
	// k is -1 and the middle lies one step back.
	TileIndex middle = k == 0 ? tile : TileAddChecked(tile, k * step.x, k * step.y);
	// The middle must be a lock of the same direction; otherwise the tiles found from it would not
	// belong to this lock.
	if (middle == TILE_NONE || !IsTileType(middle, MP_WATERWAY) || _m[middle].m5 != WATER_LOCK_MIDDLE + d) return CMD_RESULT_FAILED;
	TileIndex lower = TileAddChecked(middle, -step.x, -step.y);
	TileIndex upper = TileAddChecked(middle, step.x, step.y);
	if (lower == TILE_NONE || upper == TILE_NONE) return CMD_RESULT_FAILED;
	if (!CheckTileOwnership(middle)) return CMD_RESULT_FAILED;
	for (TileIndex t : {middle, lower, upper}) {
		if (!CheckTileFreeOfVehicles(t)) return CMD_RESULT_FAILED;
	}
	if (flags & CMDF_EXECUTE) {
		for (TileIndex t : {middle, lower, upper}) {
			// The ends are tested once more, as only the middle has been confirmed to be part of a
			// lock.
			if (IsTileType(t, MP_WATERWAY) && IsWaterLock(t)) ClearTileToGrass(t);
		}
	}
	return SaturateCost((int64)_live_prices[PR_CLEAR_WATER] * 2);
}

static CommandResult RemoveShipDepot(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_KEEP_STRUCTURES) return CommandError(STR_2006_BUILDING_MUST_BE_DEMOLISHED);
	if (!CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	uint m5 = _m[tile].m5;
	// Bit 0 marks the southern part, whose partner lies one tile back, and bit 1 the axis. For
	// 0x83 the partner is at y - 1.
	int sign = (m5 & 1) ? -1 : 1;
	TileIndex other = (m5 & 2) ? TileAddChecked(tile, 0, sign) : TileAddChecked(tile, sign, 0);
	if (other == TILE_NONE) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile) || !CheckTileFreeOfVehicles(other)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		// The northern part has the lower index, and the depot record holds that tile.
		TileIndex north = std::min(tile, other);
		Depot *depot = FindDepotAtTile(north);
		if (depot != nullptr) {
			DeleteDepot(depot);
			// Cleared after DeleteDepot, which therefore still receives the record with its tile.
			depot->tile = 0;
		}
		/* A ship depot always gives its tiles back to the sea. */
		for (TileIndex t : {tile, other}) {
			MakeWater(t, OWNER_SEA);
			MarkTileIndexDirty(t);
		}
	}
	return SaturateCost(_live_prices[PR_CLEAR_SHIP_DEPOT]);
}

static CommandResult DemolishTile_Water(TileIndex tile, uint32 flags)
{
	uint m5 = _m[tile].m5;
	if (m5 == WATER_PLAIN) {
		if (flags & CMDF_NOT_ON_WATER) return CommandError(STR_3807_CAN_T_BUILD_ON);
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		// Water close to the map's edge cannot be removed, so the border stays as it is.
		if (!IsInWaterArea(tile)) return CommandError(STR_0002_TOO_CLOSE_TO_THE);
		// The sea may be filled in by anyone, a canal only by its owner.
		if (GetTileOwner(tile) != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
		return SaturateCost(_live_prices[PR_CLEAR_WATER]);
	}
	if (m5 == WATER_COAST) {
		if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
		if (!IsInWaterArea(tile)) return CommandError(STR_0002_TOO_CLOSE_TO_THE);
		if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
		// A coast with one raised corner is priced as water, one with two raised corners as rough
		// land.
		return SaturateCost(IsOneCornerSlope(GetTileSlope(tile, nullptr)) ? _live_prices[PR_CLEAR_WATER] : _live_prices[PR_CLEAR_ROUGH]);
	}
	if (IsWaterLock(tile)) return RemoveLock(tile, flags);
	if (IsWaterShipDepot(tile)) return RemoveShipDepot(tile, flags);
	return CMD_RESULT_FAILED;
}

bool CountsAsWater(TileIndex tile)
{
	if (tile >= MapSize()) return false;
	switch (GetTileType(tile)) {
	case MP_WATERWAY: {
		uint m5 = _m[tile].m5;
		if (m5 == WATER_COAST) return IsOneCornerSlope(GetTileSlope(tile, nullptr));
		return m5 == WATER_PLAIN || IsWaterLock(tile) || IsWaterShipDepot(tile);
	}
	case MP_STATION:
		// The last value, 0x52, is the buoy.
		return _m[tile].m5 >= 0x4B && _m[tile].m5 <= 0x52;
	case MP_TUNNELBRIDGE:
		return IsBridgeMiddleTile(tile) && IsWaterUnderBridge(tile);
	default:
		return false;
	}
}

/** Whether the neighbour (dx, dy) of the tile is watered; tiles off the map never are. */
static bool IsWateredNeighbour(TileIndex tile, int dx, int dy)
{
	// Signed coordinates make a step off the map show up as -1, where index arithmetic would land
	// on the far side of the map.
	int x = (int)TileX(tile) + dx, y = (int)TileY(tile) + dy;
	if (x < 0 || y < 0 || x > (int)MapMaxX() || y > (int)MapMaxY()) return false;
	return CountsAsWater(TileXY(x, y));
}

void DrawCanalBanks(const TileContext *ti)
{
	static const int8 sides[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
	static const int8 diagonals[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
	uint w = 0;
	for (uint i = 0; i < 4; i++) {
		// Bit i of w stands for side i, and diagonal i lies between sides i and i + 1. The two
		// tables must keep this order for the corners below to fit.
		if (IsWateredNeighbour(ti->tile, sides[i][0], sides[i][1])) w |= 1u << i;
	}
	for (uint i = 0; i < 4; i++) {
		if (!(w & (1u << i))) AddGroundSprite(SPR_CANAL_BANK_EDGE + i);
	}
	for (uint i = 0; i < 4; i++) {
		// The mask joins two neighbouring sides and wraps round, so i = 3 gives sides 3 and 0, the
		// value 9.
		uint pair = (1u << i) | (1u << ((i + 1) & 3));
		// Two dry sides meet in an outer corner. Two watered sides need an inner corner only if
		// the tile between them is dry. With one dry side its edge bank runs straight through.
		// With water only on side 0, edges 1 to 3 and outer corners 1 and 2 are drawn.
		if ((w & pair) == 0) {
			AddGroundSprite(SPR_CANAL_BANK_OUTER + i);
		} else if ((w & pair) == pair && !IsWateredNeighbour(ti->tile, diagonals[i][0], diagonals[i][1])) {
			AddGroundSprite(SPR_CANAL_BANK_INNER + i);
		}
	}
}

static SpriteImage CompanyColoured(SpriteID s, Owner owner)
{
	uint colour = owner < MAX_PLAYERS ? _company_colours[owner] : 0;
	return (s & SPRITE_MASK) | SPRITE_RECOLOUR_FLAG | (PALETTE_RECOLOUR_START + colour) << SPRITE_REMAP_SHIFT;
}

static void DrawWaterLayout(const TileContext *ti, const WaterLayout &l, uint offset, Owner owner)
{
	AddGroundSprite(l.ground);
	const bool transparent = (_display_opt >> DO_TRANS_BUILDINGS) & 1;
	for (uint i = 0; i < l.part_count; i++) {
		const WaterLayoutPart &p = l.parts[i];
		// The colour flag is taken off before the offset is added, so that the sum is a plain
		// sprite number. The ground sprite gets no offset.
		SpriteID s = (p.sprite & ~WATER_LAYOUT_OWNER_COLOUR) + offset;
		SpriteImage img = (p.sprite & WATER_LAYOUT_OWNER_COLOUR) ? CompanyColoured(s, owner) : s;
		// Replaces the owner's colour, because one image carries a single remap.
		if (transparent) img = (s & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | 0x322u << SPRITE_REMAP_SHIFT;
		AddSortableSpriteToDraw(img, ti->x + p.dx, ti->y + p.dy, p.sx, p.sy, p.sz, (uint8)(ti->z + p.dz));
	}
}

static void DrawTile_Water(TileContext *ti)
{
	// Indexed by slope; 0 marks slopes that have no coast. CheckLoadedWaterTile accepts exactly
	// the slopes with an entry here.
	static const uint16 coast[16] = {0, 4063, 4064, 4068, 4062, 0, 4066, 0, 4065, 4069, 0, 0, 4067, 0, 0, 0};
	uint m5 = _m[ti->tile].m5;
	if (m5 == WATER_PLAIN) {
		AddGroundSprite(SPR_FLAT_WATER);
		// Only sea at height 0 goes without banks.
		if (TileHeight(ti->tile) != 0 || _m[ti->tile].m1 != OWNER_SEA) DrawCanalBanks(ti);
	} else if (m5 == WATER_COAST) {
		/* Coasts on other slopes fail the load. */
		uint slope = ti->tileh & 15;
		if (coast[slope] == 0) {
			AddGroundSprite(SPR_FLAT_WATER);
		} else {
			/* An extension's coast set holds one sprite per slope. */
			AddGroundSprite(_bsx_coast_base != 0 ? _bsx_coast_base + slope : coast[slope]);
		}
	} else if (IsWaterLock(ti->tile)) {
		// Lock kinds 0x10 to 0x1B map to layouts 0 to 11: four middles, four lower and four upper
		// parts. The depots follow at 12 to 15.
		const WaterLayout &l = _water_layouts[m5 & 15];
		DrawWaterLayout(ti, l, TileHeight(ti->tile) * TILE_HEIGHT > l.threshold ? 24 : 0, _m[ti->tile].m1);
	} else if (IsWaterShipDepot(ti->tile)) {
		DrawWaterLayout(ti, _water_layouts[12 + (m5 & 3)], 0, _m[ti->tile].m1);
	}
}

void DrawShipDepotPreview(int x, int y, uint part)
{
	const WaterLayout &l = _water_layouts[12 + (part & 3)];
	DrawImage(l.ground, x, y);
	// Someone who plays no company sees the depot in company 0's colour.
	Owner me = _interactive_player < MAX_PLAYERS ? _interactive_player : 0;
	for (uint i = 0; i < l.part_count; i++) {
		const WaterLayoutPart &p = l.parts[i];
		// Turns tile offsets into screen offsets: a part at dx = 4, dy = 0, dz = 0 is drawn 8 to
		// the left and 4 down, and height moves it up.
		DrawImage(CompanyColoured(p.sprite, me), x + (p.dy - p.dx) * 2, y + p.dx + p.dy - p.dz);
	}
}

static uint GetPointZ_Water(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}

static void GetTileAcceptance_Water(TileIndex, uint16 *) {}

static void GetTileDesc_Water(TileIndex tile, TileDesc *td)
{
	uint m5 = _m[tile].m5;
	if (m5 == WATER_PLAIN) {
		// At height 0 a company's canal is named water just like the sea; the owner shown below
		// still differs.
		td->str = (TileHeight(tile) == 0 || _m[tile].m1 == OWNER_SEA) ? STR_3804_WATER : STR_0451_CANAL;
	} else if (m5 == WATER_COAST) {
		td->str = STR_3805_COAST;
	} else if (IsWaterLock(tile)) {
		td->str = STR_0454_LOCK;
	} else {
		td->str = STR_3806_SHIP_DEPOT;
	}
	td->owner = _m[tile].m1;
	td->build_date = 0;
}

static uint32 GetTileTrackStatus_Water(TileIndex tile, uint transport)
{
	if (transport != 2) return 0;
	uint m5 = _m[tile].m5;
	uint bits = 0;
	if (m5 == WATER_PLAIN) {
		// All six tracks are open on flat water.
		bits = 0x3F;
	} else if (m5 == WATER_COAST) {
		// On a coast with one raised corner, ships keep the single track across the opposite, low
		// corner. Coasts with two raised corners have none.
		switch (GetTileSlope(tile, nullptr)) {
		case SLOPE_W:
			bits = 0x20;
			break;
		case SLOPE_S:
			bits = 0x04;
			break;
		case SLOPE_E:
			bits = 0x10;
			break;
		case SLOPE_N:
			bits = 0x08;
			break;
		default:
			break;
		}
	} else if (IsWaterLock(tile)) {
		// Directions 0 and 2 share one axis, 1 and 3 the other, so the low bit picks the single
		// straight track.
		bits = 1u << (m5 & 1);
	} else if (IsWaterShipDepot(tile)) {
		bits = 1u << ((m5 >> 1) & 1);
	}
	// Removes the tracks that would lead off the map. Plain water at x = 0 keeps 0x3F without
	// 0x25, which is 0x1A.
	if (TileX(tile) == 0) bits &= ~0x25u;
	if (TileY(tile) == 0) bits &= ~0x16u;
	// Copies the bits into the second byte as well, one byte for each way along a track: 0x1A
	// becomes 0x1A1A.
	return bits * 0x101;
}

static void HandleTileClick_Water(TileIndex tile)
{
	if (!IsWaterShipDepot(tile)) return;
	uint m5 = _m[tile].m5;
	TileIndex north = tile;
	// The window is opened by the northern tile, as stored in the depot record, whichever half was
	// clicked.
	if (m5 & 1) north -= (m5 & 2) ? TileDiffXY(0, 1) : TileDiffXY(1, 0);
	ShowDepotWindow(north, VEH_Ship);
}

static void StepTileAnimation_Water(TileIndex) {}

/** Crashes a train or road vehicle standing where the sea comes in, with the news, an explosion and its sound. */
static void FloodVehicle(Vehicle *v)
{
	uint victims;
	if (v->type == VEH_Road) {
		// The driver, plus the load if the cargo is passengers.
		victims = 1 + (v->cargo_type == 0 ? v->load : 0);
		v->vehstatus |= VS_CRASHED;
		v->u.road.crash_ticks = 2000;
	} else if (v->type == VEH_Train) {
		// The vehicle found may be any wagon. From here on v is the head of the train, so the
		// crash timer, news and explosion concern the whole chain.
		v = GetFirstVehicleInChain(v);
		// Four for the crew, none if the chain has no front engine.
		victims = IsFrontEngine(v) ? 4 : 0;
		for (Vehicle *u = v; u != nullptr; u = u->next) {
			if (u->cargo_type == 0) victims += u->load;
			u->vehstatus |= VS_CRASHED;
			MarkVehicleBoxDirty(u);
		}
		v->u.rail.crash_ticks = 4000;
	} else {
		return;
	}
	MarkVehicleListsForRebuild();
	MarkWidgetDirtyByKey(WCLS_VEHICLE_VIEW, v->index, 5);
	MarkWindowDirtyByKey(WCLS_DEPOT, v->tile);
	SetDParam(0, victims);
	AddNewsItem(STR_B006_FLOOD_PEOPLE_MISSING, 0x20A02, v->index, 0);
	SpawnEffectVehicleNear(v, 4, 4, 8, EFFECT_EXPLOSION_LARGE);
	PlaySoundAtVehicle(SND_FLOOD_EXPLOSION, v);
}

struct FloodQuery {
	TileIndex tile;
	uint z; ///< the highest level that counts
};

static void *FindFloodableOnTile(Vehicle *v, void *data)
{
	const FloodQuery *q = static_cast<const FloodQuery *>(data);
	// The search covers more than one tile, hence the exact comparison. Skipping crashed vehicles
	// keeps a wreck from being flooded again each time the sea tries the tile.
	if (v->tile != q->tile || v->type == VEH_Effect || v->type == VEH_Calamity || (v->vehstatus & VS_CRASHED)) return nullptr;
	if (v->z_level > q->z) return nullptr;
	return v;
}

/** The vehicle that the sea coming onto the tile would meet, crashed ones ignored. */
static Vehicle *FindFloodableVehicle(TileIndex tile)
{
	if (IsBridgeTile(tile) && IsBridgeRamp(tile)) {
		/* On a ramp the sea meets what drives at the deck's height, on the ramps or on the bridge between them. */
		uint z = GetBridgeRampHeight(tile);
		FloodQuery q{tile, z};
		if (Vehicle *v = static_cast<Vehicle *>(FindVehicleNearTile(tile, &q, FindFloodableOnTile))) return v;
		TileIndex end = FindOppositeBridgeRamp(tile);
		// Vehicles on the near ramp have been ruled out by now; next come those on the deck and
		// then those on the far ramp.
		if (Vehicle *v = FindVehicleInTileSpan(tile, end, z, true)) return v;
		q.tile = end;
		return static_cast<Vehicle *>(FindVehicleNearTile(end, &q, FindFloodableOnTile));
	}
	// At level 0 only what stands at sea level is met, not what passes above the tile.
	FloodQuery q{tile, 0};
	return static_cast<Vehicle *>(FindVehicleNearTile(tile, &q, FindFloodableOnTile));
}

/** Whether a rail tile has only the track along its low edge, so that the sea may take it as coast. */
static bool IsRailFloodableToCoast(TileIndex t)
{
	if (!IsRailTrackTile(t)) return false;
	uint tracks = GetTrackBits(t);
	// These are the tracks that ships get on the same coasts. The comparison is exact, so any
	// further track on the tile keeps the sea out.
	switch (GetTileSlope(t, nullptr)) {
	case SLOPE_W:
		return tracks == 0x20;
	case SLOPE_S:
		return tracks == 0x04;
	case SLOPE_E:
		return tracks == 0x10;
	case SLOPE_N:
		return tracks == 0x08;
	default:
		return false;
	}
}

static void TryFloodTile(TileIndex tile, uint dir)
{
	const int8(*o)[2] = _flood_offsets[dir];
	// Does no bounds check: TileLoop_Water must offer only directions whose tiles lie on the map.
	auto at = [tile](const int8 *d) { return (TileIndex)(tile + TileDiffXY(d[0], d[1])); };
	TileIndex target = at(o[0]);
	if (IsTileType(target, MP_WATERWAY)) return;
	// These are the corners on the shared edge; if one is raised, the sea cannot get across.
	if (TileHeight(at(o[1])) != 0 || TileHeight(at(o[2])) != 0) return;

	if (TileHeight(at(o[3])) == 0 && TileHeight(at(o[4])) == 0) {
		/* The target lies wholly at sea level: it becomes sea. */
		if (IsBridgeMiddleTile(target)) {
			/* Rail or road under the bridge is washed away; only water stays as it is. */
			if (IsWaterUnderBridge(target) || (IsTransportUnderBridge(target) && GetTransportTypeUnderBridge(target) == TRANSPORT_WATER)) {
				return;
			}
			// The bridge itself is not demolished, and no vehicle is looked for.
			SetWaterUnderBridge(target, OWNER_SEA);
			MarkTileIndexDirty(target);
			return;
		}
		// Demolishing as the sea takes objects a company could not remove, such as a headquarters.
		_acting_player = OWNER_SEA;
		Vehicle *v = FindFloodableVehicle(target);
		if (v != nullptr) FloodVehicle(v);
		// If the demolition fails, the tile stays and a later tile loop can try again.
		if (CommandSucceeded(ExecuteCommand(target, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE))) {
			MakeWater(target, OWNER_SEA);
			MarkTileIndexDirty(target);
		}
		return;
	}

	/* A far corner stands above the sea: the target becomes coast. */
	switch (GetTileType(target)) {
	case MP_RAILWAY:
		// Rail yields only when its track lies along the low edge. Tile types without a case, such
		// as stations, withstand the coast.
		if (!IsRailFloodableToCoast(target)) return;
		[[fallthrough]];
	case MP_CLEAR:
	case MP_TREES:
		_acting_player = OWNER_SEA;
		if (CommandSucceeded(ExecuteCommand(target, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE))) {
			MakeWaterPart(target, OWNER_SEA, WATER_COAST);
			MarkTileIndexDirty(target);
		}
		break;
	case MP_TUNNELBRIDGE:
		if (IsBridgeMiddleTile(target) && IsClearUnderBridge(target)) {
			SetWaterUnderBridge(target, OWNER_SEA);
			MarkTileIndexDirty(target);
		}
		break;
	default:
		break;
	}
}

void TileLoop_Water(TileIndex tile)
{
	switch (GetTileType(tile)) {
	case MP_WATERWAY:
	case MP_TUNNELBRIDGE:
		// Only the sea spreads; canals do not. For a bridge m1 is the owner of the water below it.
		if (_m[tile].m1 != OWNER_SEA) return;
		break;
	case MP_STATION:
		/* A buoy belongs to the water it floats on; oil rigs and docks always let the sea in. */
		if (_m[tile].m5 == 0x52 && _m[tile].m1 != OWNER_SEA) return;
		break;
	default:
		break;
	}

	const uint x = TileX(tile), y = TileY(tile);
	const uint w = MapSizeX(), h = MapSizeY();
	// Away from the edges all four directions are tried. Tiles on the edge try a single one, and a
	// corner such as (0, 0) tries none.
	if (x >= 1 && y >= 1 && x + 3 <= w && y + 3 <= h) {
		for (uint dir = 0; dir < 4; dir++)
			TryFloodTile(tile, dir);
	} else if (x == 0 && y >= 1 && y + 3 <= h) {
		TryFloodTile(tile, 2);
	} else if (x == w - 2) {
		TryFloodTile(tile, 0);
	} else if (y == 0 && x >= 1 && x + 3 <= w) {
		TryFloodTile(tile, 1);
	} else if (y == h - 2) {
		TryFloodTile(tile, 3);
	}
	/* The rest of the tile loop must not act as the sea, whichever branch ran. */
	_acting_player = OWNER_NONE;
}

static void TransferTileOwner_Water(TileIndex tile, Owner old_owner, Owner new_owner)
{
	// Removing one half of a depot gives both to the sea, so the other half no longer matches the
	// old owner and is left alone.
	if (_m[tile].m1 != old_owner) return;
	if (new_owner == PLAYER_SPECTATOR) {
		ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	} else {
		_m[tile].m1 = new_owner;
	}
}

static uint32 VehicleEnter_Water(Vehicle *, TileIndex, int, int)
{
	return 0;
}
static uint GetSlopeOnFoundation_Water(TileIndex, uint tileh)
{
	return tileh;
}

// Matched by position with the fields of TileTypeHandlers.
const TileTypeHandlers _tile_type_water_procs = {
    DrawTile_Water,
    GetPointZ_Water,
    DemolishTile_Water,
    GetTileAcceptance_Water,
    GetTileDesc_Water,
    GetTileTrackStatus_Water,
    HandleTileClick_Water,
    StepTileAnimation_Water,
    TileLoop_Water,
    TransferTileOwner_Water,
    nullptr,
    VehicleEnter_Water,
    GetSlopeOnFoundation_Water,
};

const char *CheckLoadedWaterTile(TileIndex t)
{
	uint m5 = _m[t].m5;
	if (m5 == WATER_COAST) {
		uint slope = GetTileSlope(t, nullptr);
		// One raised corner (1, 2, 4, 8) or two neighbouring ones (3, 6, 9, 12).
		switch (slope) {
		case 1:
		case 2:
		case 3:
		case 4:
		case 6:
		case 8:
		case 9:
		case 12:
			return nullptr;
		default:
			return "a coast on a slope that has no coast";
		}
	}
	// The remaining values, for example 0x1C to 0x7F or 0x84 and above, are refused, so
	// GetTileDesc_Water may take whatever is not plain, coast or lock for a depot.
	if (m5 == WATER_PLAIN || IsWaterLock(t) || IsWaterShipDepot(t)) return nullptr;
	return "unknown kind of water tile in the map";
}
