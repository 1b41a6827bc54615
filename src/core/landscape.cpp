/** @file landscape.cpp Tile-type dispatch, the tile loop, point heights on slopes, foundations and the void tile. */
#include "core/landscape.h"

#include "core/player.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "table/strings.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/station.h"
#include "world/tree.h"
#include "worldgen/genworld.h"

#include <cstring>
#include <utility>

// Routes work on a map tile to the procedures of its type, and keeps the landscape running and
// drawn. The type in a tile's high nibble indexes this table, HandlersOf fetches the entry, and
// thin wrappers call one slot of it, with defaults where a handler may be absent or write nothing.
// RunTileLoop visits one tile per 16x16 block and carries its offset to the next call in
// _tile_loop_position. The foundation functions turn a slope and a foundation number into corner
// heights, sprites and the slope left for the ground on top.
const TileTypeHandlers *_tile_type_handlers[16] = {
    &_tile_type_clear_procs,
    &_tile_type_rail_procs,
    &_tile_type_road_procs,
    &_tile_handlers_house,
    &_tile_type_trees_procs,
    &_tile_type_station_procs,
    &_tile_type_water_procs,
    &_tile_type_void_procs,
    &_tile_type_industry_procs,
    &_tile_type_tunnelbridge_procs,
    &_tile_type_unmovable_procs,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

TileIndex _tile_loop_position;

// The type nibble can hold 0 to 15, so the lookup stays inside the table, but types 11 to 15 have
// no handlers and trip the second assertion.
static const TileTypeHandlers *HandlersOf(TileIndex tile)
{
	assert(tile < MapSize());
	const TileTypeHandlers *h = _tile_type_handlers[GetTileType(tile)];
	assert(h != nullptr);
	return h;
}

CommandResult CmdDemolishTile(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	return HandlersOf(tile)->demolish_tile(tile, flags);
}

// x and y are world units, 16 to a tile: (40, 20) falls on tile (2, 1). The handler gets them
// unreduced and has to take the position within the tile itself, as inert_tile does with & 15.
uint GetPointZ(uint x, uint y)
{
	TileIndex tile = TileVirtXY(x, y);
	return HandlersOf(tile)->get_point_z(tile, x, y);
}

void GetTileAcceptance(TileIndex tile, uint16 *acceptance)
{
	// Cleared here because a handler may write nothing, as the void one does; the caller's old
	// values would otherwise pass for acceptance.
	for (uint i = 0; i < NUM_CARGO; i++)
		acceptance[i] = 0;
	HandlersOf(tile)->get_tile_acceptance(tile, acceptance);
}

void GetTileDesc(TileIndex tile, TileDesc *td)
{
	HandlersOf(tile)->get_tile_desc(tile, td);
}
uint32 GetTileTrackStatus(TileIndex tile, uint transport_type)
{
	return HandlersOf(tile)->get_tile_track_status(tile, transport_type);
}
void HandleTileClick(TileIndex tile)
{
	HandlersOf(tile)->handle_tile_click(tile);
}
void StepTileAnimation(TileIndex tile)
{
	HandlersOf(tile)->step_tile_animation(tile);
}
void TransferTileOwner(TileIndex tile, Owner old_owner, Owner new_owner)
{
	HandlersOf(tile)->transfer_tile_owner(tile, old_owner, new_owner);
}

void GetTileProduction(TileIndex tile, uint8 *produced)
{
	// Both entries start as "none", which is what the caller gets for a type without a production
	// procedure.
	produced[0] = produced[1] = 0xFF;
	GetTileProductionProc *proc = HandlersOf(tile)->get_tile_production;
	if (proc != nullptr) proc(tile, produced);
}

uint32 VehicleEnterTile(Vehicle *v, TileIndex tile, int x, int y)
{
	VehicleEnterTileProc *proc = HandlersOf(tile)->vehicle_enter;
	return proc != nullptr ? proc(v, tile, x, y) : 0;
}

uint GetSlopeOnFoundation(TileIndex tile, uint *z)
{
	uint slope = GetTileSlope(tile, z);
	uint s = HandlersOf(tile)->get_slope_on_foundation(tile, slope);
	// A numerically smaller result means the base moves up one level: slope 3 levelled to 0 adds
	// 8, and so does steep 23 reduced to 3. Slope 1 filled up to 3 keeps its base, since only a
	// corner was raised.
	if (slope > s) *z += TILE_HEIGHT;
	return s;
}

/** True when the position lies in the first 16x16 block of the map. */
static bool IsInFirstTileBlock(TileIndex tile)
{
	return (tile & ~(15u + (15u << _map_width_log2))) == 0;
}

TileIndex SanitizeTileLoopPosition(TileIndex pos)
{
	// Keeps the low four bits of x and of y. On a map 256 wide, 5000 is tile (136, 19) and becomes
	// (8, 3), which is 776. RunTileLoop asserts this range.
	return pos & (15u + (15u << _map_width_log2));
}

void RunTileLoop()
{
	TileIndex tile = _tile_loop_position;
	assert(IsInFirstTileBlock(tile));

	uint width = MapSizeX();
	// One step per block, so the walk ends on the tile it started from, which the assertion after
	// the loop checks.
	for (uint count = (MapSizeX() / 16) * (MapSizeY() / 16); count != 0; count--) {
		_tile_type_handlers[GetTileType(tile)]->tile_loop(tile);
		if (TileX(tile) < width - 16) {
			tile += 16;
		} else {
			/* First block column of the next block row, wrapping from the last row to the first. */
			tile = (tile + 15 * width + 16) & _map_tile_mask;
		}
	}
	assert(IsInFirstTileBlock(tile));

	// Seen as x + 16 * y, the offset grows by 9 modulo 256. As 9 is odd, 256 calls reach each
	// offset once before repeating. From (10, 0), x becomes 19, so y takes the carry and the mask
	// leaves (3, 1).
	tile += 9;
	if (TileX(tile) >= 16) tile = (tile + width) & (15u + (15u << _map_width_log2));
	_tile_loop_position = tile;
}

void CallTickHandlers()
{
	RunTownsTick();
	RunTreesTick();
	RunStationsTick();
	RunIndustriesTick();
	RunCompanyTick();
	TickCargoAgeCountdown();
}

// Height of a point above the tile's base, for x and y of 0 to 15 within the tile. In that range v
// ^ 15 equals 15 - v, so X and Y measure from the opposite edge.
uint GetSlopeZOffset(uint x, uint y, uint slope)
{
	int ix = (int)x, iy = (int)y;
	int X = ix ^ 15, Y = iy ^ 15;
	/* "Half" is an arithmetic shift, also for negative differences. */
	auto half = [](int v) { return v >> 1; };
	int z = 0;
	switch (slope) {
	// One raised corner: zero up to the diagonal, then one unit per two steps. For slope 1, (4, 4)
	// gives 0 and (15, 0) gives 7.
	case 1:
		z = ix >= iy ? half(ix - iy) : 0;
		break;
	case 2:
		z = ix >= Y ? half(ix - Y) : 0;
		break;
	// Two neighbouring corners raised: slope 3 climbs with x alone, from 1 at x = 0 to 8 at x =
	// 15.
	case 3:
		z = half(ix) + 1;
		break;
	case 4:
		z = iy >= ix ? half(iy - ix) : 0;
		break;
	case 5:
	case 10:
	case 15:
		z = 4;
		break;
	case 6:
		z = half(iy) + 1;
		break;
	// Three raised corners: level at 8 except towards the low corner. Slope 7 at (0, 0) gives 8 +
	// (-15 >> 1) = 0, which needs the shift to round down.
	case 7:
		z = ix >= Y ? 8 : 8 + half(ix - Y);
		break;
	case 8:
		z = Y >= ix ? half(Y - ix) : 0;
		break;
	case 9:
		z = half(Y);
		break;
	case 11:
		z = ix >= iy ? 8 : 8 + half(ix - iy);
		break;
	case 12:
		z = half(X);
		break;
	case 13:
		z = Y >= ix ? 8 : 8 + half(Y - ix);
		break;
	case 14:
		z = iy >= ix ? 8 : 8 + half(iy - ix);
		break;
	// Steep slopes climb across the whole tile: 23 runs from 1 at (0, 0) to 16 at (15, 15).
	case 23:
		z = half(ix + iy) + 1;
		break;
	case 27:
		z = half(ix + Y) + 1;
		break;
	case 29:
		z = half(X + Y) + 1;
		break;
	case 30:
		z = half(X + iy) + 1;
		break;
	default:
		z = 0;
		break;
	}
	return (uint)z;
}

static constexpr uint8 _foundation_slope[16] = {3, 9, 3, 6, 12, 6, 12, 9, 4, 8, 1, 2, 11, 7, 14, 13};

uint GetFoundationSlope(uint f)
{
	assert(f >= 15 && f <= 30);
	return _foundation_slope[f - 15];
}

/** Height of each corner of a tile on top of its foundation: the base, +8 for a raised corner, +8 more for a steep top. */
struct CornerHeights {
	// On the map, n is the tile's own point (x, y), w is (x + 1, y), e is (x, y + 1) and s is (x +
	// 1, y + 1).
	uint n, e, s, w;
};

static CornerHeights GetFoundationCorners(TileIndex tile)
{
	uint z;
	uint s = GetSlopeOnFoundation(tile, &z);
	CornerHeights c;
	// 29 is the steep bit plus N, E and W, so N is the corner two levels up and gets 16 in all.
	// 30, 23 and 27 do the same for E, S and W.
	c.n = z + ((s & SLOPE_N) ? 8 : 0) + (s == 29 ? 8 : 0);
	c.e = z + ((s & SLOPE_E) ? 8 : 0) + (s == 30 ? 8 : 0);
	c.s = z + ((s & SLOPE_S) ? 8 : 0) + (s == 23 ? 8 : 0);
	c.w = z + ((s & SLOPE_W) ? 8 : 0) + (s == 27 ? 8 : 0);
	return c;
}

static constexpr uint SPR_FOUNDATION_BLOCK_A = 5437;
static constexpr uint SPR_FOUNDATION_BLOCK_B = 5459;
static constexpr uint SPR_FOUNDATION_STEEP = SPR_FOUNDATION_BASE;

void DrawTileFoundation(TileContext *ti, uint f)
{
	CornerHeights me = GetFoundationCorners(ti->tile);
	/* Neighbours off the map count as hiding nothing. */
	CornerHeights ny = TileY(ti->tile) > 0 ? GetFoundationCorners(ti->tile - TileDiffXY(0, 1)) : CornerHeights{0, 0, 0, 0};
	CornerHeights nx = TileX(ti->tile) > 0 ? GetFoundationCorners(ti->tile - TileDiffXY(1, 0)) : CornerHeights{0, 0, 0, 0};

	// An edge shared with a neighbour needs its wall when either of its corners stands higher here
	// than there. Both edges showing gives 5437, only the x - 1 edge 5459, only the y - 1 edge
	// 5481, neither 5503.
	uint block = (me.n > ny.e || me.w > ny.s) ? SPR_FOUNDATION_BLOCK_A : SPR_FOUNDATION_BLOCK_B;
	if (!(me.n > nx.w || me.e > nx.s)) block += 44;
	uint base_block = (block == SPR_FOUNDATION_BLOCK_A) ? SPR_FOUNDATION_STEEP : block;

	if (ti->tileh & SLOPE_STEEP) {
		// A steep tile gets a full block first, then partial foundation f one level higher. tileh
		// and z are overwritten so that they describe the surface on top of the foundation.
		AddSortableSpriteToDraw(base_block + (ti->tileh & ~SLOPE_STEEP), ti->x, ti->y, 16, 16, 7, (uint8)ti->z);
		ti->tileh = GetFoundationSlope(f);
		ti->z += 8;
		if (f <= 22) {
			AddSortableSpriteToDraw(block + f, ti->x, ti->y, 16, 16, 1, (uint8)ti->z);
			ShiftGroundSpriteOrigin(31, 9);
		} else if (f <= 26) {
			ShiftGroundSpriteOrigin(31, 1);
		} else {
			AddSortableSpriteToDraw(block + 2 * f - 39, ti->x, ti->y, 16, 16, 1, (uint8)ti->z);
			AddChildSpriteScreen(block + 2 * f - 38, 31, 9);
			ShiftGroundSpriteOrigin(31, 9);
		}
	} else if (f <= 14) {
		AddSortableSpriteToDraw(base_block + f, ti->x, ti->y, 16, 16, 7, (uint8)ti->z);
		ti->tileh = 0;
		ti->z += 8;
		ShiftGroundSpriteOrigin(31, 1);
	} else {
		AddSortableSpriteToDraw(block + f, ti->x, ti->y, 16, 16, 1, (uint8)ti->z);
		// z stays, because a partial foundation on a slope that is not steep only raises corners
		// above the same base.
		ti->tileh = GetFoundationSlope(f);
		ShiftGroundSpriteOrigin(31, 9);
	}
}

/** Makes a tile grass of the given density, keeping its height. */
static void MakeGrassTile(TileIndex tile, uint8 density)
{
	MapTile &m = _m[tile];
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_CLEAR << 4));
	m.m1 = OWNER_NONE;
	m.m2 = 0;
	m.m3 = 0;
	m.m4 = 0;
	m.m5 = density;
}

void ClearTileToGrass(TileIndex tile)
{
	// The void border must stay void, so its tiles are refused here.
	assert(IsValidTile(tile));
	MakeGrassTile(tile, _world_generation_active ? 3 : 0);
	MarkTileIndexDirty(tile);
}

void ResetLandscape()
{
	/* One row is built tile by tile and copied to the others: every load resets a whole map first. */
	const uint w = MapSizeX();
	for (uint x = 0; x < w; x++) {
		if (x == MapMaxX()) {
			_m[x] = MapTile{(uint8)(MP_VOID << 4), 0, 0, 0, 0, 0, 0};
		} else {
			// MakeGrassTile keeps the height nibble, so it has to be zeroed first.
			_m[x].type_and_height = 0;
			MakeGrassTile(x, 3);
		}
	}
	// Each copy brings the void tile at the row's end along, which forms the last column. The last
	// row is void throughout and is written separately.
	for (uint y = 1; y < MapMaxY(); y++) memcpy(&_m[TileXY(0, y)], &_m[0], w * sizeof(MapTile));
	for (uint x = 0; x < w; x++) _m[TileXY(x, MapMaxY())] = MapTile{(uint8)(MP_VOID << 4), 0, 0, 0, 0, 0, 0};
}

static constexpr uint16 STR_VOID_CANT_DEMOLISH = STR_0001_OFF_THE_EDGE_OF;
static constexpr uint16 STR_VOID_NAME = STR_0006_NAME_OF_A_VOID;

// Clears the rectangle between tile and p1, given in either corner order. Tiles that cannot be
// demolished are skipped; with a valid p1 the command fails only when no tile could be cleared.
CommandResult CmdDemolishArea(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= MapSize()) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_CONSTRUCTION;

	uint sx = TileX(p1), sy = TileY(p1), ex = TileX(tile), ey = TileY(tile);
	if (ex < sx) std::swap(ex, sx);
	if (ey < sy) std::swap(ey, sy);

	int64 money = GetCurrentPlayerMoney();
	int32 total = 0;
	bool done = false;

	for (uint x = sx; x <= ex; x++) {
		for (uint y = sy; y <= ey; y++) {
			TileIndex t = TileXY(x, y);
			// Tried without executing first, even in a real run, so the cost is known before the
			// tile changes.
			CommandResult cost = ExecuteCommand(t, 0, 0, flags & ~CMDF_EXECUTE, CMD_DEMOLISH_TILE);
			if (CommandFailed(cost)) continue;
			const int32 before = total;
			total = AddCost(total, cost);
			done = true;
			if (flags & CMDF_EXECUTE) {
				// Income is not added to the budget. With 100 left and two tiles at 60 each, the
				// first is cleared; the second would leave -20, so it stays and the total from
				// before it is returned.
				if (cost > 0) money -= cost;
				if (money < 0) {
					_extra_cash_needed = cost;
					return before;
				}
				ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
				// Only the corner tiles of the area spawn an effect, at the tile's centre through
				// the + 8.
				if ((x == sx || x == ex) && (y == sy || y == ey)) {
					uint kind = (sx == ex && sy == ey) ? 7 : 5;
					SpawnEffectVehicleAboveGround((int)(x * TILE_SIZE + 8), (int)(y * TILE_SIZE + 8), 2, kind);
				}
			}
		}
	}
	return done ? total : CMD_RESULT_FAILED;
}

/* The void tile that fills the last row and column of the map. */

static void DrawTile_Void(TileContext *ti)
{
	DrawGroundSpriteAt(SPR_VOID, ti->x, ti->y, (uint8)ti->z);
}
// Agrees with GetTileSlope, which reports the last row and column as flat at height 0.
static uint GetPointZ_Void(TileIndex, uint, uint)
{
	return 0;
}
static CommandResult DemolishTile_Void(TileIndex, uint32)
{
	return CommandError(STR_VOID_CANT_DEMOLISH);
}
static void GetTileAcceptance_Void(TileIndex, uint16 *) {}
static void GetTileDesc_Void(TileIndex, TileDesc *td)
{
	td->str = STR_VOID_NAME;
	td->owner = OWNER_NONE;
	td->build_date = 0;
}
static uint32 GetTileTrackStatus_Void(TileIndex, uint)
{
	return 0;
}
static void HandleTileClick_Void(TileIndex) {}
static void StepTileAnimation_Void(TileIndex) {}
static void TileLoop_Void(TileIndex) {}
static void TransferTileOwner_Void(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Void(TileIndex, uint)
{
	return 0;
}

// The entries are positional and must follow the slot order of TileTypeHandlers. The two null
// slots are production and vehicle entry, which their wrappers test before calling.
const TileTypeHandlers _tile_type_void_procs = {
    DrawTile_Void,
    GetPointZ_Void,
    DemolishTile_Void,
    GetTileAcceptance_Void,
    GetTileDesc_Void,
    GetTileTrackStatus_Void,
    HandleTileClick_Void,
    StepTileAnimation_Void,
    TileLoop_Void,
    TransferTileOwner_Void,
    nullptr,
    nullptr,
    GetSlopeOnFoundation_Void,
};
