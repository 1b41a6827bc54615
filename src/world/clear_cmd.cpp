/** @file clear_cmd.cpp Clear land: its tiles, growth, snow and desert, fences, terraforming, and buying and selling land. */
#include "core/landscape.h"

#include "table/strings.h"
#include "world/clear.h"

#include "core/game_frame.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/sprite_ids.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"
#include "world/unmovable.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <memory>

// Clear land keeps its ground kind, density and growth counter packed in m5, its field stage in m3
// and its fences in m4; the drawing, pricing, description and periodic tile loop below work from
// those bits. Reshaping gathers changed corner heights, touched tiles and cost in one
// TerraformJob, and the map is altered only after each requested corner has been accepted.
// Flattening repeats that reshape command one height step at a time, a dry run before each real
// step. Land buying and selling go through the demolition command or the reset to grass, and the
// world generation step strews rough land and rocks with the game's random numbers.
TileIndex _terraform_err_tile;

void SetClearGroundDensity(TileIndex t, ClearGround ground, uint density)
{
	// Ground goes into bits 2-4 and density into bits 0-1. Rocks with density 3 give 2 << 2 | 3 =
	// 11. A density above 3 would spill into the ground bits.
	_m[t].m5 = (uint8)(ground << 2 | density);
}

void MakeClear(TileIndex t, ClearGround ground, uint density)
{
	MapTile &m = _m[t];
	// The low nibble holds the height and must survive; only the type in the high nibble is
	// replaced.
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_CLEAR << 4));
	m.m1 = OWNER_NONE;
	m.m2 = 0;
	// Zeroing m3 and m4 drops the field stage and both fences, so nothing of the former use shows
	// through on the new ground.
	m.m3 = 0;
	m.m4 = 0;
	SetClearGroundDensity(t, ground, density);
}

void DrawGrassGround(const TileContext *ti, uint density)
{
	// The densities lie 19 sprites apart, so density 2 starts 38 sprites after bare land; the
	// selection offset then picks the sprite for the slope.
	AddGroundSprite(SPR_FLAT_BARE_LAND + 19 * density + _selection_sprite_offset[ti->tileh & 31]);
}

void DrawRoughGround(const TileContext *ti)
{
	static const SpriteID flat[8] = {4000, 4019, 4020, 4021, 4022, 4000, 4019, 4020};
	if (ti->tileh != 0) {
		AddGroundSprite(SPR_FLAT_ROUGH_LAND + _selection_sprite_offset[ti->tileh & 31]);
	} else {
		// The variant depends on the position alone, so a tile keeps its look on every redraw. At
		// x = 5, y = 3 the index is 5 ^ 3 = 6, which gives sprite 4019.
		AddGroundSprite(flat[(TileX(ti->tile) ^ TileY(ti->tile)) & 7]);
	}
}

void DrawClearFences(const TileContext *ti)
{
	static const uint8 sw[32] = {0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 4, 0, 2, 4, 2, 0, 2, 4, 0};
	static const uint8 se[32] = {1, 1, 5, 5, 3, 3, 1, 1, 1, 1, 5, 5, 3, 3, 1, 1, 1, 1, 5, 5, 3, 3, 1, 5, 1, 1, 5, 5, 3, 3, 3, 1};
	static const SpriteID base[7] = {0, 4090, 4096, 4102, 4108, 4114, 4120};
	uint slope = ti->tileh & 31;
	uint z = ti->z;
	// Both fences meet at the S corner, so they are drawn at its height: one step up when it is
	// raised, and two on the steep slope 23 (16 + 7), where S is the top corner.
	if (slope & SLOPE_S) z += 8;
	if (slope == 23) z += 8;
	uint f = GetFenceSW(ti->tile);
	// The field is three bits wide, but the table ends at kind 6. The test against 7 keeps a
	// stored 7 from reading past it.
	if (f != 0 && f < 7) DrawGroundSpriteAt(base[f] + sw[slope], ti->x, ti->y, (uint8)z);
	f = GetFenceSE(ti->tile);
	if (f != 0 && f < 7) DrawGroundSpriteAt(base[f] + se[slope], ti->x, ti->y, (uint8)z);
}

static void DrawTile_Clear(TileContext *ti)
{
	static const SpriteID fields[9] = {4126, 4145, 4164, 4183, 4202, 4221, 4240, 4259, 4278};
	static const SpriteID snow[4] = {4493, 4512, 4531, 4550};
	uint offset = _selection_sprite_offset[ti->tileh & 31];
	switch (GetClearGround(ti->tile)) {
	case CLEAR_GRASS:
		DrawGrassGround(ti, GetClearDensity(ti->tile));
		break;
	case CLEAR_ROUGH:
		DrawRoughGround(ti);
		break;
	case CLEAR_ROCKS:
		AddGroundSprite(SPR_FLAT_ROCKY_LAND + offset);
		break;
	case CLEAR_FIELDS: {
		/* A stage beyond the table (from a savegame) shows the last one. */
		uint stage = GetFieldStage(ti->tile);
		AddGroundSprite(fields[stage < 9 ? stage : 8] + offset);
		break;
	}
	case CLEAR_SNOW:
	case CLEAR_DESERT:
		// Snow and desert share one row of sprites, indexed by density 0-3.
		AddGroundSprite(snow[GetClearDensity(ti->tile)] + offset);
		break;
	default:
		DrawGrassGround(ti, 3);
		break; // ground kinds 6 and 7 do not exist
	}
	DrawClearFences(ti);
}

static uint GetPointZ_Clear(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}

static CommandResult DemolishTile_Clear(TileIndex tile, uint32 flags)
{
	// Indexed by the three ground bits, so it needs all eight entries. Snow and desert are priced
	// like rough land, and the unused kinds 6 and 7 like grass.
	static const uint8 price[8] = {PR_CLEAR_GRASS, PR_CLEAR_ROUGH, PR_CLEAR_ROCKS, PR_CLEAR_FIELDS,
	                               PR_CLEAR_ROUGH, PR_CLEAR_ROUGH, PR_CLEAR_GRASS, PR_CLEAR_GRASS};
	ClearGround g = GetClearGround(tile);
	// Bare land, which is grass of density 0, costs nothing to clear.
	int32 cost = (g == CLEAR_GRASS && GetClearDensity(tile) == 0) ? 0 : SaturateCost(_live_prices[price[g]]);
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return cost;
}

static void GetTileAcceptance_Clear(TileIndex, uint16 *) {}

static void GetTileDesc_Clear(TileIndex tile, TileDesc *td)
{
	static const uint16 names[8] = {STR_080D_GRASS,  STR_080B_ROUGH_LAND, STR_080A_ROCKS, STR_080E_FARMLAND, STR_080F_SNOW_COVERED_LAND,
	                                STR_0810_DESERT, STR_080D_GRASS,      STR_080D_GRASS};
	ClearGround g = GetClearGround(tile);
	td->str = (g == CLEAR_GRASS && GetClearDensity(tile) == 0) ? STR_080C_BARE_LAND : names[g];
	td->owner = _m[tile].m1;
	td->build_date = 0;
}

static uint32 GetTileTrackStatus_Clear(TileIndex, uint)
{
	return 0;
}
static void HandleTileClick_Clear(TileIndex) {}
static void StepTileAnimation_Clear(TileIndex) {}

static bool IsFieldTile(TileIndex t)
{
	// The type is tested first because m5 holds a clear ground only on clear tiles.
	return IsTileType(t, MP_CLEAR) && GetClearGround(t) == CLEAR_FIELDS;
}

void RefreshFences(TileIndex tile)
{
	bool field = IsFieldTile(tile);
	bool changed = false;
	/* The SW edge lies towards x + 1, the SE edge towards y + 1; both neighbours exist for every tile but the void border. */
	TileIndex sw = tile + TileDiffXY(1, 0);
	TileIndex se = tile + TileDiffXY(0, 1);
	// This keeps the lookup inside the map array for tiles at its far end.
	if (sw < MapSize()) {
		bool other = IsFieldTile(sw);
		uint f = GetFenceSW(tile);
		// Only a missing fence is added, so one of another kind is left as it is. A fence goes
		// away only once neither side is a field, which means a fence between two fields stays.
		if (f == 0 && field != other) {
			SetFenceSW(tile, 3);
			changed = true;
		} else if (f != 0 && !field && !other) {
			SetFenceSW(tile, 0);
			changed = true;
		}
	}
	if (se < MapSize()) {
		bool other = IsFieldTile(se);
		uint f = GetFenceSE(tile);
		if (f == 0 && field != other) {
			SetFenceSE(tile, 3);
			changed = true;
		} else if (f != 0 && !field && !other) {
			SetFenceSE(tile, 0);
			changed = true;
		}
	}
	if (changed) MarkTileIndexDirty(tile);
}

/** The grass and field counter: true when it wrapped from 7 back to 0. */
static bool StepClearCounter(TileIndex tile)
{
	// The counter sits in the top three bits of m5, so it takes eight visits to wrap. The mask
	// 0x1F keeps ground and density: 0xE1 (counter 7, grass of density 1) becomes 0x01 and reports
	// true.
	uint counter = _m[tile].m5 >> 5;
	if (counter < 7) {
		_m[tile].m5 = (uint8)((_m[tile].m5 & 0x1F) | (counter + 1) << 5);
		return false;
	}
	_m[tile].m5 &= 0x1F;
	return true;
}

/** Snow follows the snow line; true when the tile is snow and nothing else is to be done. */
static bool TileLoopClearAlps(TileIndex tile)
{
	// k is measured from one tile height below the snow line, so snow already starts at k = 0,
	// just under the line.
	int k = (int)GetTileBaseZ(tile) - (int)_opt.snow_line + (int)TILE_HEIGHT;
	ClearGround g = GetClearGround(tile);
	if (k < 0) {
		if (g != CLEAR_SNOW) return false;
		/* Only the thinnest snow melts back to grass; thicker snow stays until it is cleared. */
		if (GetClearDensity(tile) == 0) SetClearGroundDensity(tile, CLEAR_GRASS, 3);
		MarkTileIndexDirty(tile);
		return true;
	}
	// The target density rises by one for each 8 units and stops at 3: k = 20 gives 2, and k = 32
	// or more gives 3.
	uint want = std::min(k / 8, 3);
	if (g != CLEAR_SNOW) {
		// Any other ground, fields and rocks included, turns into the thinnest snow first. Later
		// visits move the density one step at a time towards the target.
		SetClearGroundDensity(tile, CLEAR_SNOW, 0);
	} else {
		uint d = GetClearDensity(tile);
		if (d == want) return true;
		SetClearGroundDensity(tile, CLEAR_SNOW, d < want ? d + 1 : d - 1);
	}
	MarkTileIndexDirty(tile);
	return true;
}

/** The desert spreads from the desert zone; true when the tile changed. */
static bool TileLoopClearDesert(TileIndex tile)
{
	// Desert is left alone here and returns false; the caller's switch then has no case for it, so
	// the tile stays desert.
	if (GetClearGround(tile) == CLEAR_DESERT) return false;
	if (GetTropicZone(tile) == 1) {
		SetClearGroundDensity(tile, CLEAR_DESERT, 3);
		MarkTileIndexDirty(tile);
		return true;
	}
	// A tile outside the zone that touches it on one of four sides gets the thinner density 1,
	// which makes a border strip around the full desert of density 3.
	static const int8 offs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
	for (const auto &o : offs) {
		int x = (int)TileX(tile) + o[0], y = (int)TileY(tile) + o[1];
		if (x < 0 || y < 0 || x > (int)MapMaxX() || y > (int)MapMaxY()) continue;
		if (GetTropicZone(TileXY(x, y)) == 1) {
			SetClearGroundDensity(tile, CLEAR_DESERT, 1);
			MarkTileIndexDirty(tile);
			return true;
		}
	}
	return false;
}

static void TileLoop_Clear(TileIndex tile)
{
	// Fences come first, since the climate steps below can end the visit early.
	RefreshFences(tile);
	if (_opt.landscape == 1) {
		if (TileLoopClearAlps(tile)) return;
	} else if (_opt.landscape == 2) {
		if (TileLoopClearDesert(tile)) return;
	}

	switch (GetClearGround(tile)) {
	case CLEAR_GRASS:
		// Full grass stops here. This also guarantees that the increment below cannot carry from
		// the density into the ground bits.
		if (GetClearDensity(tile) == 3) return;
		// The value 7 is rough land of density 3 and the value 3 is full grass; 22 of the 256
		// random values give rough land.
		if (_play_mode == PM_EDITOR) {
			/* The editor shows its land finished at once. */
			_m[tile].m5 = (NextGameRandom() & 0xFF) <= 21 ? 7 : 3;
		} else {
			if (!StepClearCounter(tile)) return;
			// The counter has just wrapped to 0, so adding one to m5 raises only the density. Bare
			// land therefore needs 3 x 8 = 24 visits to become full grass.
			_m[tile].m5++;
		}
		MarkTileIndexDirty(tile);
		break;
	case CLEAR_FIELDS:
		if (_play_mode == PM_EDITOR) return;
		if (!StepClearCounter(tile)) return;
		// A field without a farm keeps changing until its stage is above 6, and only then turns to
		// grass.
		if (_m[tile].m2 == 0xFFFF && GetFieldStage(tile) > 6) {
			/* A field whose farm is gone goes back to grass. */
			MakeClear(tile, CLEAR_GRASS, 2);
		} else {
			// The stages run 0 to 8 and start over, one step for every eight visits. The upper
			// nibble of m3 is kept.
			uint stage = GetFieldStage(tile);
			_m[tile].m3 = (uint8)((_m[tile].m3 & 0xF0) | (stage >= 8 ? 0 : stage + 1));
		}
		MarkTileIndexDirty(tile);
		break;
	default:
		break;
	}
}

static void TransferTileOwner_Clear(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Clear(TileIndex, uint tileh)
{
	return tileh;
}

// The entries are matched by position, so their order must follow the members of TileTypeHandlers.
const TileTypeHandlers _tile_type_clear_procs = {
    DrawTile_Clear,
    GetPointZ_Clear,
    DemolishTile_Clear,
    GetTileAcceptance_Clear,
    GetTileDesc_Clear,
    GetTileTrackStatus_Clear,
    HandleTileClick_Clear,
    StepTileAnimation_Clear,
    TileLoop_Clear,
    TransferTileOwner_Clear,
    nullptr,
    nullptr,
    GetSlopeOnFoundation_Clear,
};

void SetSnowLineFromSetting()
{
	// The setting counts height levels; the tile loop compares the snow line with a tile's base z,
	// hence the scaling.
	_opt.snow_line = (uint8)(_patch_settings.snow_line_height * TILE_HEIGHT);
}

/* ------------------------------------------------------------------------------------------------
 * Terraforming
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint TERRAFORM_MAX_HEIGHTS = 576;
// Reaching either limit while corners are being gathered refuses the whole reshape.
static constexpr uint TERRAFORM_MAX_TILES = 625;

// The new height of one corner, named by the tile whose north point it is. It reaches the map only
// when the command executes.
struct TerraformHeight {
	TileIndex tile;
	uint8 height;
};

// The working state of one reshape, shared by all its corners and their recursive levelling.
struct TerraformJob {
	uint32 flags;
	// +1 raises and -1 lowers; every corner in a job moves the same way.
	int direction;
	uint height_count;
	uint tile_count;
	int32 cost;
	TerraformHeight heights[TERRAFORM_MAX_HEIGHTS];
	// First the tiles to demolish, each once. During execution the tiles that only need redrawing
	// are appended.
	TileIndex tiles[TERRAFORM_MAX_TILES];
};

// Heights planned in the job take precedence over the map, so later corners are levelled against
// the outcome and not the old land.
static int TerraformHeightOf(const TerraformJob *job, TileIndex tile)
{
	for (uint i = 0; i < job->height_count; i++) {
		if (job->heights[i].tile == tile) return job->heights[i].height;
	}
	return (int)TileHeight(tile);
}

static void TerraformMarkForRedraw(TerraformJob *job, TileIndex tile)
{
	for (uint i = 0; i < job->tile_count; i++) {
		if (job->tiles[i] == tile) return;
	}
	// A full list only costs a redraw here, so the tile is dropped without failing the command.
	if (job->tile_count >= TERRAFORM_MAX_TILES) return;
	job->tiles[job->tile_count++] = tile;
}

static bool IsTileInJob(const TerraformJob *job, TileIndex tile)
{
	for (uint i = 0; i < job->tile_count; i++) {
		if (job->tiles[i] == tile) return true;
	}
	return false;
}

/** Whether the tile meeting the changed corner (mode 0-3: its N, E, S or W corner) allows the change; -1 refuses. */
static int TerraformProc(TerraformJob *job, TileIndex tile, int mode)
{
	assert(tile < MapSize());
	// Tiles of the last row and column are refused. For every accepted tile the corners at +1 in x
	// and y therefore exist, which the height lookups rely on.
	if (TileX(tile) == MapMaxX() || TileY(tile) == MapMaxY()) return -1;
	// A tile shared by several moving corners is tested and paid for once.
	if (IsTileInJob(job, tile)) return 0;

	if (IsTileType(tile, MP_RAILWAY)) {
		static const uint8 opposite[4] = {SLOPE_S, SLOPE_W, SLOPE_N, SLOPE_E};
		static const uint8 corner_piece[4] = {0x08, 0x10, 0x04, 0x20};
		uint z;
		uint slope = GetTileSlope(tile, &z);
		// With N moving (mode 0), track is refused on a tile where only S is raised (2) or where
		// all but S are raised (2 ^ 15 = 13).
		if (slope == opposite[mode] || slope == (opposite[mode] ^ 0x0Fu)) {
			_terraform_err_tile = tile;
			_last_error_string = STR_1007_MUST_REMOVE_RAILWAY_TRACK;
			return -1;
		}
		/* A lone corner piece on the far side of the tile stays where it is. */
		if (IsRailTrackTile(tile) && GetTrackBits(tile) == corner_piece[mode]) {
			// This tile never enters the job's list, so the tunnel check at the end of the reshape
			// would miss it. Lowering one corner of a flat tile brings its lowest point down one
			// level, hence z less one tile height.
			if (slope == SLOPE_FLAT && job->direction < 0 && TunnelRunsUnder(tile, z - TILE_HEIGHT)) {
				_terraform_err_tile = tile;
				_last_error_string = STR_1002_A_TUNNEL_IS_IN;
				return -1;
			}
			return 0;
		}
	}

	// A dry run that yields the price or the refusal; the real demolition waits until the whole
	// job is accepted.
	CommandResult r = ExecuteCommand(tile, 0, 0, job->flags & ~CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) {
		_terraform_err_tile = tile;
		return -1;
	}
	job->cost = AddCost(job->cost, r);
	if (job->tile_count >= TERRAFORM_MAX_TILES) return -1;
	job->tiles[job->tile_count++] = tile;
	return 0;
}

/** Makes the corner at the tile's north point height h, levelling the neighbouring corners as needed. */
static bool TerraformTileHeight(TerraformJob *job, TileIndex tile, int h)
{
	assert(tile < MapSize());
	if (h < 0) {
		_last_error_string = STR_1003_ALREADY_AT_THE_LOWEST;
		return false;
	}
	_last_error_string = STR_1004_ALREADY_AT_THE_HIGHEST;
	if (h > 15) return false;

	/* The corners of the first row and column belong to tiles off the map as well: they stay, like the last ones. */
	if (TileX(tile) == 0 || TileY(tile) == 0) return false;

	int cur = TerraformHeightOf(job, tile);
	if (cur < 0 || cur == h) return false;

	const TileIndexDiff w = TileDiffXY(0, 1);
	// The four tiles that share this corner: it is N of the tile itself, E of the one at y - 1, S
	// of the diagonal one and W of the one at x - 1. All must agree before the height is recorded.
	if (TerraformProc(job, tile, 0) < 0) return false;
	if (TerraformProc(job, tile - w, 1) < 0) return false;
	if (TerraformProc(job, tile - w - 1, 2) < 0) return false;
	if (TerraformProc(job, tile - 1, 3) < 0) return false;

	uint i = 0;
	while (i < job->height_count && job->heights[i].tile != tile)
		i++;
	if (i == job->height_count) {
		if (job->height_count >= TERRAFORM_MAX_HEIGHTS) return false;
		job->height_count++;
	}
	// Recorded before the neighbours are visited, so that their own levelling already compares
	// with the new height.
	job->heights[i] = {tile, (uint8)h};

	// Charged per moved corner, including those moved only by the recursion, on top of the
	// demolition costs.
	job->cost = AddCost(job->cost, _live_prices[PR_TERRAFORM]);

	const int d = job->direction;
	const TileIndexDiff neighbours[4] = {1, -1, w, -w};
	for (TileIndexDiff off : neighbours) {
		TileIndex n = tile + off;
		int r = TerraformHeightOf(job, n);
		// Neighbouring corners may differ by one at most. Raising to h = 3 beside a corner at r =
		// 1 moves that one to 2, and the recursion goes on outwards until the land fits. The edge
		// checks above keep all four neighbours on the map.
		if (h != r && h != r - d && h != r + d) {
			if (!TerraformTileHeight(job, n, r + d)) return false;
		}
	}
	return true;
}

CommandResult CmdReshapeLand(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	_terraform_err_tile = 0;
	const int d = p2 != 0 ? 1 : -1;
	const TileIndexDiff w = TileDiffXY(0, 1);
	if (tile >= MapSize() || tile + w + 1 >= MapSize()) return CMD_RESULT_FAILED;

	/* The lists are large; the job lives on the heap so that nested reshapes stay cheap on the stack. */
	auto job = std::make_unique<TerraformJob>();
	job->flags = flags;
	job->direction = d;
	job->height_count = 0;
	job->tile_count = 0;
	job->cost = 0;

	// Bits 0 to 3 of p1 select the W, S, E and N corners, so p1 = 8 moves only the tile's own
	// north point.
	const TileIndex corners[4] = {tile + 1, tile + w + 1, tile + w, tile};
	for (uint i = 0; i < 4; i++) {
		if (!(p1 & (1u << i))) continue;
		TileIndex c = corners[i];
		if (!TerraformTileHeight(job.get(), c, (int)TileHeight(c) + d)) return CMD_RESULT_FAILED;
	}

	// The check waits until all corners are settled, because the lowest corner of a tile is only
	// known then. Raising cannot cut into a tunnel below.
	if (d < 0) {
		for (uint i = 0; i < job->tile_count; i++) {
			TileIndex t = job->tiles[i];
			int m = std::min({TerraformHeightOf(job.get(), t), TerraformHeightOf(job.get(), t + 1), TerraformHeightOf(job.get(), t + w + 1),
			                  TerraformHeightOf(job.get(), t + w)});
			if (TunnelRunsUnder(t, (uint)m * TILE_HEIGHT)) return CommandError(STR_1002_A_TUNNEL_IS_IN);
		}
	}

	if (flags & CMDF_EXECUTE) {
		/* The clearing may add to the list while it is walked; only the tiles found so far are cleared. */
		const uint to_clear = job->tile_count;
		// Demolition precedes the height changes, so it still meets the old slopes that the dry
		// run priced.
		for (uint i = 0; i < to_clear; i++)
			ExecuteCommand(job->tiles[i], 0, 0, flags, CMD_DEMOLISH_TILE);
		for (uint i = 0; i < job->height_count; i++) {
			TileIndex t = job->heights[i].tile;
			SetTileHeight(t, job->heights[i].height);
			// A corner belongs to four tiles, and all of them look different now, including the
			// rail tiles that were kept and so are not in the list.
			TerraformMarkForRedraw(job.get(), t - w);
			TerraformMarkForRedraw(job.get(), t - w - 1);
			TerraformMarkForRedraw(job.get(), t - 1);
			TerraformMarkForRedraw(job.get(), t);
		}
		for (uint i = 0; i < job->tile_count; i++)
			MarkTileIndexDirty(job->tiles[i]);
	}
	return job->cost;
}

CommandResult CmdFlattenArea(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= MapSize()) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_CONSTRUCTION;

	// The tile p1 is one corner of the rectangle and also supplies the height that the rest is
	// brought to.
	const int target = (int)TileHeight(p1);
	const uint x0 = std::min(TileX(tile), TileX(p1)), x1 = std::max(TileX(tile), TileX(p1));
	const uint y0 = std::min(TileY(tile), TileY(p1)), y1 = std::max(TileY(tile), TileY(p1));
	int64 money = GetCurrentPlayerMoney();
	int32 total = 0;

	for (uint y = y0; y <= y1; y++) {
		for (uint x = x0; x <= x1; x++) {
			TileIndex t = TileXY(x, y);
			// Read afresh for each tile, because reshaping earlier tiles may have pulled this one
			// along.
			int h = (int)TileHeight(t);
			while (h != target) {
				uint32 raise = target > h ? 1 : 0;
				CommandResult r = ExecuteCommand(t, 8, raise, flags & ~CMDF_EXECUTE, CMD_RESHAPE_LAND);
				// A refused step gives up on this tile only; the remaining tiles are still tried.
				if (CommandFailed(r)) break;
				const int32 before = total;
				total = AddCost(total, r);
				if (flags & CMDF_EXECUTE) {
					money -= r;
					// The steps already made stay, and their cost is returned without the one that
					// could not be paid.
					if (money < 0) {
						_extra_cash_needed = r;
						return before;
					}
					ExecuteCommand(t, 8, raise, flags, CMD_RESHAPE_LAND);
				}
				// Counted here and not read back, since a dry run leaves the map unchanged and the
				// loop would not end. For the same reason an estimate prices the first step again
				// for each further one.
				h += raise ? 1 : -1;
			}
		}
	}
	// Nothing to level, or nothing that could be levelled, counts as failure.
	return total == 0 ? CMD_RESULT_FAILED : total;
}

/* ------------------------------------------------------------------------------------------------
 * Buying and selling land
 * ---------------------------------------------------------------------------------------------- */

CommandResult CmdBuyLand(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	// Tested before the demolition, so that a refused purchase leaves the tile as it was.
	if (IsOwnedLandTile(tile) && IsTileOwner(tile, _acting_player)) return CommandError(STR_5807_YOU_ALREADY_OWN_THIS);

	CommandResult r = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return CMD_RESULT_FAILED;

	if (flags & CMDF_EXECUTE) {
		MakeUnmovable(tile, UNMOVABLE_OWNED_LAND, _acting_player);
		MarkTileIndexDirty(tile);
	}
	// With a rough land price of 100 the buyer pays 1000 plus the clearing. The product is formed
	// in 64 bits so that it cannot overflow.
	return AddCost(r, 10 * (int64)_live_prices[PR_CLEAR_ROUGH]);
}

CommandResult CmdSellLand(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile) || !IsOwnedLandTile(tile)) return CMD_RESULT_FAILED;
	// OWNER_SEA as the acting player may sell land whoever owns it.
	if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	// A negative cost is income: at a price of 100 the seller gets 200, a fifth of the 1000 paid.
	return SaturateCost(-2 * (int64)_live_prices[PR_CLEAR_ROUGH]);
}

/* ------------------------------------------------------------------------------------------------
 * World generation
 * ---------------------------------------------------------------------------------------------- */

static bool IsClearNotDesert(TileIndex t)
{
	return IsTileType(t, MP_CLEAR) && GetClearGround(t) != CLEAR_DESERT;
}

void ScatterRoughAndRocks()
{
	uint32 r1 = NextGameRandom();
	uint32 r2 = NextGameRandom();
	// 1024 to 2047 tries for rough land and 128 to 255 rock patches, before scaling to the map's
	// area.
	uint n_rough = ScaleCountByMapArea((r1 & 0x3FF) + 1024);
	uint n_rocks = ScaleCountByMapArea((r2 & 0x7F) + 128);
	SetGenWorldProgressTotal(GWP_SURFACE, n_rough + n_rocks);

	for (uint i = 0; i < n_rough; i++) {
		StepGenWorldProgress(GWP_SURFACE);
		TileIndex t = NextGameRandom() & _map_tile_mask;
		// Tries that hit water, desert or the same tile again are spent, so fewer tiles than
		// n_rough may change.
		if (IsClearNotDesert(t)) SetClearGroundDensity(t, CLEAR_ROUGH, 3);
	}

	for (uint i = 0; i < n_rocks; i++) {
		uint32 r = NextGameRandom();
		TileIndex t = r & _map_tile_mask;
		StepGenWorldProgress(GWP_SURFACE);
		if (!IsClearNotDesert(t)) continue;
		// 5 to 20 steps of a random walk. It may cross its own path, so this is the most tiles a
		// patch can cover.
		uint steps = ((r >> 16) & 15) + 5;
		for (;;) {
			SetClearGroundDensity(t, CLEAR_ROCKS, 3);
			if (--steps == 0) break;
			TileIndexDiffC d = _tileoffs_by_diagdir[NextGameRandom() & 3];
			/* A step off the map is spent like a step onto land that cannot take rocks. */
			TileIndex n = TileAddChecked(t, d.x, d.y);
			if (n != TILE_NONE && IsClearNotDesert(n)) t = n;
		}
	}
}
