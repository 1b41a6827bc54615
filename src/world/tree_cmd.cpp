/** @file tree_cmd.cpp Trees: planting, growth, seeding and dying, forests of new worlds, and the tree tiles. */
#include "world/tree.h"

#include "table/strings.h"

#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "sound/sound.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/clear.h"
#include "world/tree_table.h"
#include "worldgen/genworld.h"

#include <algorithm>

// Keeps tree tiles in the map array and carries them from planting to death. Type, count, growth
// stage, ground and a visit counter are packed into m2, m3 and m5; MakeTree writes them all, and
// the small setters change one part and keep the rest. World generation plants through PlaceTree
// from one random word, while the command, the seeding and the tick call MakeTree directly.
// TileLoop_Trees then ages the tile it is given, adding, seeding or removing trees, and
// RunTreesTick starts new ones on clear land.
uint8 _tree_tick_counter;

void ResetTreeTickCounter()
{
	// From 0 the first decrement in RunTreesTick wraps to 255, so the first planting attempt comes
	// on the 256th call.
	_tree_tick_counter = 0;
}

static bool IsRainForestType(uint type)
{
	// The same seven types that GetRandomTreeType draws for the rain forest zone.
	return type >= 20 && type <= 26;
}

static void SetTreeGroundDensity(TileIndex t, TreeGround ground, uint density)
{
	// Bits 4-5 hold the ground and bits 6-7 its density; the counter in bits 0-3 survives. Counter
	// 5 with ground value 2 and density 3 gives 0xE5.
	_m[t].m2 = (uint16)((_m[t].m2 & 0xF) | (density & 3) << 6 | (ground & 3) << 4);
}
static void SetTreeCounter(TileIndex t, uint c)
{
	_m[t].m2 = (uint16)((_m[t].m2 & ~0xF) | (c & 0xF));
}
static void SetTreeGrowth(TileIndex t, uint g)
{
	// Three bits, so growth 8 would wrap to 0.
	_m[t].m5 = (uint8)((_m[t].m5 & ~7) | (g & 7));
}
static void SetTreeCount(TileIndex t, uint count)
{
	// Stored as count - 1 to fit 1-4 into two bits. A count of 0 would be stored as 3, the code
	// for four trees, so callers remove the last tree by clearing the tile instead.
	_m[t].m5 = (uint8)((_m[t].m5 & 0x3F) | ((count - 1) & 3) << 6);
}

// Turns any tile into trees and keeps nothing of it but the height in the low nibble. Whatever a
// caller still needs from the old ground must be read before the call.
void MakeTree(TileIndex t, uint type, uint count, uint growth, TreeGround ground, uint density)
{
	MapTile &m = _m[t];
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_TREES << 4));
	m.m1 = OWNER_NONE;
	// This also zeroes the visit counter, so a caller that wants another start value sets it
	// afterwards.
	m.m2 = (uint16)((density & 3) << 6 | (ground & 3) << 4);
	m.m3 = (uint8)type;
	m.m4 = 0;
	m.m5 = (uint8)(((count - 1) & 3) << 6 | (growth & 7));
}

// Scales r, which must be 0-255, onto the climate's range of types. In climate 1, r = 255 gives
// 2040 >> 8 = 7, plus 12 is type 19, the last one. A result of -1 means that no tree grows here.
int GetRandomTreeType(TileIndex tile, uint r)
{
	switch (_opt.landscape) {
	case 0:
		return (int)((r * 12) >> 8);
	case 1:
		return (int)(((r * 8) >> 8) + 12);
	case 2:
		switch (GetTropicZone(tile)) {
		case 0:
			return 28;
		case 1:
			// In desert 13 of 256 draws give a cactus and the rest give nothing.
			return r < 13 ? (int)TREE_CACTUS : -1;
		default:
			return (int)(((r * 7) >> 8) + 20);
		}
	default:
		return (int)(((r * 9) >> 8) + 32);
	}
}

// Splits one random word: bits 24-31 choose type, ground and counter, bits 16-23 growth and count.
// The group and forest planters take their offsets from bits 0-12 of the same word, so place and
// look stay independent there.
void PlaceTree(TileIndex tile, uint32 r)
{
	int type = GetRandomTreeType(tile, r >> 24);
	if (type < 0) return;
	uint bits = (r >> 16) & 0xFF;
	// A draw of 7 is folded into 6, the last stage. Bits of 0xC7 thus give growth 6 and, from the
	// top two bits, four trees.
	uint growth = std::min(bits & 7, 6u);
	uint count = (bits >> 6) + 1;
	uint top = r >> 24;
	if (_opt.landscape == 1 && GetTileBaseZ(tile) > _opt.snow_line) {
		MakeTree(tile, (uint)type, count, growth, TREE_GROUND_SNOW_DESERT, 3);
		// A random starting counter keeps trees planted together from growing in step.
		SetTreeCounter(tile, top & 7);
	} else {
		MakeTree(tile, (uint)type, count, growth, (top & 0x10) ? TREE_GROUND_ROUGH : TREE_GROUND_GRASS, 0);
		SetTreeCounter(tile, top & 15);
	}
}

/** Clear land that can take a tree: anything but rocks and fields. */
static bool CanPlantOn(TileIndex t)
{
	if (!IsTileType(t, MP_CLEAR)) return false;
	// The ground kind is read only once the tile is known to be clear land.
	ClearGround g = GetClearGround(t);
	return g != CLEAR_ROCKS && g != CLEAR_FIELDS;
}

// Tries up to 1000 random spots for one tree tile near the given one and stops at the first that
// fits. If none fits, nothing is planted.
void PlaceTreeGroupAround(TileIndex tile, uint height)
{
	for (uint i = 0; i < 1000; i++) {
		uint32 r = NextGameRandom();
		// Offsets run from -16 to 15; the distance test then cuts the square down to a diamond.
		int dy = (int)((r >> 8) & 31) - 16;
		int dx = (int)(r & 31) - 16;
		if (std::abs(dx) + std::abs(dy) > 16) continue;
		// The mask wraps a spot beyond the map's edge back onto the map, so the index is valid
		// without a bounds check.
		TileIndex t = (TileIndex)(tile + TileDiffXY(dx, dy)) & _map_tile_mask;
		if (!CanPlantOn(t)) continue;
		int diff = (int)GetTileBaseZ(t) - (int)height;
		// Keeps a group at about the height of the tree it surrounds, so woods follow the
		// contours.
		if (std::abs(diff) > 2) continue;
		PlaceTree(t, r);
		return;
	}
}

void ScatterRandomTrees()
{
	for (uint i = ScaleCountByMapArea(1000); i != 0; i--) {
		uint32 r = NextGameRandom();
		TileIndex t = r & _map_tile_mask;
		// Stepped before the tests so that skipped tiles count too; GenerateTrees announces a
		// total of one step per turn of these loops.
		StepGenWorldProgress(GWP_FORESTS);
		if (!CanPlantOn(t)) continue;
		PlaceTree(t, r);
		if (_patch_settings.tree_placer != 2) continue;
		uint h = GetTileBaseZ(t);
		// Two groups for each height level: three levels up gives 6, tripled to 18 above the snow
		// line, and none at height 0.
		uint groups = 2 * (h / TILE_HEIGHT);
		if (_opt.landscape == 1 && h > _opt.snow_line) groups *= 3;
		for (uint j = 0; j < groups; j++)
			PlaceTreeGroupAround(t, h);
	}

	// The sub-tropical climate gets a second, much denser run that plants in the rain forest zone
	// alone.
	if (_opt.landscape != 2) return;
	for (uint i = ScaleCountByMapArea(15000); i != 0; i--) {
		uint32 r = NextGameRandom();
		TileIndex t = r & _map_tile_mask;
		StepGenWorldProgress(GWP_FORESTS);
		// Rocks are accepted here, unlike in CanPlantOn; fields are still left alone.
		if (IsTileType(t, MP_CLEAR) && GetClearGround(t) != CLEAR_FIELDS && GetTropicZone(t) == 2) PlaceTree(t, r);
	}
}

/** One forest around a random centre: a thousand tries, each planting where it lands on suitable land. */
static void PlaceForest()
{
	TileIndex centre = NextGameRandom() & _map_tile_mask;
	for (uint i = 0; i < 1000; i++) {
		uint32 r = NextGameRandom();
		int dy = (int)((r >> 8) & 31) - 16;
		int dx = (int)(r & 31) - 16;
		if (std::abs(dx) + std::abs(dy) > 13) continue;
		TileIndex t = (TileIndex)(centre + TileDiffXY(dx, dy)) & _map_tile_mask;
		// A spot hit twice is planted once, because after the first time it is no longer clear
		// land.
		if (CanPlantOn(t)) PlaceTree(t, r);
	}
}

void GenerateTrees()
{
	uint placer = _patch_settings.tree_placer;
	if (placer == 0) return;

	if (_opt.landscape != 3) {
		// 25 to 56 forests before scaling to the map's area.
		for (uint n = ScaleCountByMapArea((NextGameRandom() & 31) + 25); n != 0; n--)
			PlaceForest();
	}

	/* Settings from a file are clamped to 0-2, so no other placer arrives here. */
	assert(placer == 1 || placer == 2);
	bool arctic = _opt.landscape == 1;
	uint passes = placer == 1 ? (arctic ? 15 : 6) : (arctic ? 4 : 2);
	// Must match the loop counts in ScatterRandomTrees, tropical run included, or the progress
	// total would not fit the steps made.
	uint per_pass = ScaleCountByMapArea(1000) + (_opt.landscape == 2 ? ScaleCountByMapArea(15000) : 0);
	SetGenWorldProgressTotal(GWP_FORESTS, passes * per_pass);
	for (uint i = 0; i < passes; i++)
		ScatterRandomTrees();
}

/* ------------------------------------------------------------------------------------------------
 * The command
 * ---------------------------------------------------------------------------------------------- */

static bool IsTreeTypeOfClimate(uint type)
{
	uint first = GetFirstTreeType(_opt.landscape);
	return type >= first && type < first + GetTreeTypeCount(_opt.landscape);
}

// Plants over the rectangle between tile and p2, given in either order. Tiles that cannot take a
// tree are passed over, and the command succeeds if anything was planted or priced; p1 is the tree
// type, or -1 for a random one.
CommandResult CmdPlantTreeArea(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (tile >= MapSize() || p2 >= MapSize()) return CMD_RESULT_FAILED;
	const int type = (int32)p1 == -1 ? -1 : (int)p1;
	if (type != -1 && (p1 >= NUM_TREE_TYPES || !IsTreeTypeOfClimate(p1))) return CMD_RESULT_FAILED;
	/* Tree planting is construction work. */
	_expense_category = EXPENSES_CONSTRUCTION;

	const bool editor = _play_mode == PM_EDITOR;
	const uint x0 = std::min(TileX(tile), TileX(p2)), x1 = std::max(TileX(tile), TileX(p2));
	const uint y0 = std::min(TileY(tile), TileY(p2)), y1 = std::max(TileY(tile), TileY(p2));
	// The cost also tells whether anything was done; error keeps the last obstacle met, for use
	// when nothing was.
	int32 cost = 0;
	uint16 error = 0;

	for (uint x = x0; x <= x1; x++) {
		for (uint y = y0; y <= y1; y++) {
			TileIndex t = TileXY(x, y);
			if (!IsValidTile(t)) continue;
			if (!CheckTileFreeOfVehicles(t)) continue;

			if (IsTileType(t, MP_TREES)) {
				if (GetTreeCount(t) < 4) {
					if (flags & CMDF_EXECUTE) {
						// An existing wood gains one tree of its own type; the type asked for is
						// not used.
						SetTreeCount(t, GetTreeCount(t) + 1);
						MarkTileIndexDirty(t);
					}
					cost = AddCost(cost, 2 * (int64)_live_prices[PR_BUILD_TREES]);
				} else if (editor) {
					/* The editor takes a full wood as planted. */
					cost = AddCost(cost, 2 * (int64)_live_prices[PR_BUILD_TREES]);
				} else {
					error = STR_2804_TREES_ALREADY_HERE;
				}
				continue;
			}
			if (!IsTileType(t, MP_CLEAR) || _m[t].m1 != OWNER_NONE) {
				error = STR_2805_CAN_T_PLANT_TREES;
				continue;
			}

			ClearGround g = GetClearGround(t);
			// Rocks and fields are charged for clearing, but no demolition runs, since MakeTree
			// overwrites the ground.
			if (g == CLEAR_ROCKS) cost = AddCost(cost, _live_prices[PR_CLEAR_ROCKS]);
			if (g == CLEAR_FIELDS) cost = AddCost(cost, _live_prices[PR_CLEAR_FIELDS]);

			if (flags & CMDF_EXECUTE) {
				if (!editor && _acting_player < MAX_PLAYERS) {
					AdjustTownRating(FindTownForTile(t, _patch_settings.dist_local_authority), 7, 220);
				}
				int tt = type;
				if (tt == -1) {
					tt = GetRandomTreeType(t, NextGameRandom() >> 24);
					// In desert the random draw mostly refuses, but an ordered tree has to be
					// something.
					if (tt < 0) tt = TREE_CACTUS;
				}
				// Cleared rocks and fields become plain grass; in desert the tile loop later
				// changes the ground.
				TreeGround ground = TREE_GROUND_GRASS;
				uint density = 0;
				if (g == CLEAR_ROUGH) {
					ground = TREE_GROUND_ROUGH;
				} else if (g == CLEAR_SNOW) {
					ground = TREE_GROUND_SNOW_DESERT;
					density = GetClearDensity(t);
				}
				// The editor plants grown trees at stage 3, a game saplings at stage 0.
				MakeTree(t, (uint)tt, 1, editor ? 3 : 0, ground, density);
				// Rain forest planted in the editor brings its climate zone along.
				if (editor && IsRainForestType((uint)tt)) SetTropicZone(t, 2);
				MarkTileIndexDirty(t);
			}
			cost = AddCost(cost, _live_prices[PR_BUILD_TREES]);
		}
	}

	if (cost != 0) return cost;
	return error != 0 ? CommandError(error) : CMD_RESULT_FAILED;
}

/* ------------------------------------------------------------------------------------------------
 * Tile procedures
 * ---------------------------------------------------------------------------------------------- */

/** Tree offsets inside the tile: four sets of four. */
static constexpr uint8 _tree_positions[4][4][2] = {
    {{9, 3}, {1, 8}, {0, 0}, {8, 9}},
    {{4, 4}, {9, 1}, {6, 9}, {0, 9}},
    {{9, 1}, {0, 9}, {6, 6}, {3, 0}},
    {{3, 9}, {8, 2}, {9, 9}, {1, 5}},
};

static uint16 Ror16(uint16 v, uint n)
{
	return (uint16)((v >> n) | (v << (16 - n)));
}

/** The hash of a tile's world position that picks its variant and tree positions. */
uint16 TreeTileHash(uint x, uint y)
{
	// Everything is cut to 16 bits, so large coordinates wrap. For x = 16, y = 0 the steps give 4,
	// 0x8000, 0x7FF0 and 0x3FF8, which selects variant 3 and position set 3. The result depends on
	// position alone, so each redraw shows the same trees.
	uint16 hx = (uint16)x, hy = (uint16)y;
	uint16 h = Ror16((uint16)(Ror16((uint16)(Ror16(hx, 2) - hy), 3) - hx), 1);
	return (uint16)(h + hy);
}

static void DrawTile_Trees(TileContext *ti)
{
	static const SpriteID snow[4] = {4493, 4512, 4531, 4550};
	TileIndex tile = ti->tile;
	switch (GetTreeGround(tile)) {
	case TREE_GROUND_GRASS:
		DrawGrassGround(ti, 3);
		break;
	case TREE_GROUND_ROUGH:
		DrawRoughGround(ti);
		break;
	default:
		AddGroundSprite(snow[GetTreeDensity(tile)] + _selection_sprite_offset[ti->tileh & 31]);
		break;
	}
	DrawClearFences(ti);

	uint z = ti->z;
	if (ti->tileh != 0) {
		// Trees stand at a middling height on a slope, and another 4 up on a steep one.
		z += 4;
		if (ti->tileh & SLOPE_STEEP) z += 4;
	}

	uint16 h = TreeTileHash((uint)ti->x, (uint)ti->y);
	uint type = GetTreeType(tile);
	// Each type owns four rows, one for each variant. Types 12-19 in snow of density 2 or more use
	// rows 116 further on: type 12, variant 1 moves from row 49 to 165.
	uint row = type * 4 + ((h >> 6) & 3);
	if (GetTreeGround(tile) == TREE_GROUND_SNOW_DESERT && GetTreeDensity(tile) >= 2 && type >= 12 && type <= 19) row += 116;
	/* Tree types beyond the table fail the load. */
	assert(row < (sizeof(_tree_layout_sprite) / sizeof(_tree_layout_sprite[0])));
	const uint8(*pos)[2] = _tree_positions[(h >> 4) & 3];

	BeginSpriteGroup();
	const bool transparent = (_display_opt >> DO_TRANS_BUILDINGS) & 1;
	if (transparent && _patch_settings.invisible_trees) {
		// The group opened above has to be closed on this early way out too.
		FinishSpriteGroup();
		return;
	}

	uint count = GetTreeCount(tile);
	SpriteImage image[4];
	bool drawn[4] = {false, false, false, false};
	for (uint i = 0; i < count; i++) {
		// Only the last tree shows the tile's growth; the others are drawn grown. Three trees at
		// growth 1 use offsets 3, 3 and 1.
		SpriteImage img = _tree_layout_sprite[row][i] + (i == count - 1 ? GetTreeGrowth(tile) : 3);
		if (transparent) img = (img & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT;
		image[i] = img;
	}
	/* The trees nearest the viewer go last, so that they stand in front of the others. */
	for (uint n = 0; n < count; n++) {
		// Picks the undrawn tree with the smallest x + y each time. Four trees of the first
		// position set have sums 12, 9, 0 and 17, so they are drawn in the order 2, 1, 0, 3.
		int best = -1;
		for (int i = (int)count - 1; i >= 0; i--) {
			if (drawn[i]) continue;
			if (best < 0 || pos[i][0] + pos[i][1] < pos[best][0] + pos[best][1]) best = i;
		}
		drawn[best] = true;
		AddSortableSpriteToDraw(image[best], ti->x + pos[best][0], ti->y + pos[best][1], 5, 5, 16, (uint8)z);
	}
	FinishSpriteGroup();
}

static uint GetPointZ_Trees(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}

static CommandResult DemolishTile_Trees(TileIndex tile, uint32 flags)
{
	// Count and type are read before the tile is cleared, because the price needs them afterwards.
	uint count = GetTreeCount(tile);
	bool rain_forest = IsRainForestType(GetTreeType(tile));
	if (flags & CMDF_EXECUTE) {
		if (_acting_player < MAX_PLAYERS) {
			AdjustTownRating(FindTownForTile(tile, _patch_settings.dist_local_authority), -35, -1000);
		}
		ClearTileToGrass(tile);
	}
	// Multiplied in 64 bits before saturating. Three rain forest trees cost twelve times the
	// clearing price.
	return SaturateCost((int64)count * _live_prices[PR_CLEAR_TREES] * (rain_forest ? 4 : 1));
}

static void GetTileAcceptance_Trees(TileIndex, uint16 *) {}

static void GetTileDesc_Trees(TileIndex tile, TileDesc *td)
{
	uint type = GetTreeType(tile);
	td->str = IsRainForestType(type) ? STR_280F_RAIN_FOREST : type == TREE_CACTUS ? STR_2810_CACTI : STR_280E_TREES;
	td->owner = _m[tile].m1;
	td->build_date = 0;
}

static uint32 GetTileTrackStatus_Trees(TileIndex, uint)
{
	return 0;
}
static void HandleTileClick_Trees(TileIndex) {}
static void StepTileAnimation_Trees(TileIndex) {}

static void TileLoopTreesAlps(TileIndex tile)
{
	// Counted from one level below the snow line, so thin snow begins there and thickens upwards:
	// k = 20 gives density 2.
	int k = (int)GetTileBaseZ(tile) - (int)_opt.snow_line + (int)TILE_HEIGHT;
	if (k < 0) {
		if (GetTreeGround(tile) != TREE_GROUND_SNOW_DESERT) return;
		// Melting leaves grass even where the ground was rough before the snow came.
		SetTreeGroundDensity(tile, TREE_GROUND_GRASS, 0);
		MarkTileIndexDirty(tile);
		return;
	}
	uint density = std::min(k / 8, 3);
	if (GetTreeGround(tile) != TREE_GROUND_SNOW_DESERT || GetTreeDensity(tile) != density) {
		SetTreeGroundDensity(tile, TREE_GROUND_SNOW_DESERT, density);
		MarkTileIndexDirty(tile);
	} else if (k / 8 >= 3) {
		uint32 r = NextGameRandom();
		// About one visit in 200 is heard, and only in the deepest snow. The sound is picked by
		// the top bit, which the chance does not use.
		if ((r & 0xFFFF) < 328) PlaySoundAtTile((r & 0x80000000u) ? 57 : 52, tile);
	}
}

static void TileLoopTreesDesert(TileIndex tile)
{
	switch (GetTropicZone(tile)) {
	case 1:
		if (GetTreeGround(tile) != TREE_GROUND_SNOW_DESERT) {
			// Desert ground spreads under trees planted on other ground; nothing here turns it
			// back.
			SetTreeGroundDensity(tile, TREE_GROUND_SNOW_DESERT, 3);
			MarkTileIndexDirty(tile);
		}
		break;
	case 2: {
		static const SoundID forest_sounds[4] = {66, 67, 68, 72};
		uint32 r = NextGameRandom();
		if ((r & 0xFFFF) < 328) PlaySoundAtTile(forest_sounds[(r >> 16) & 3], tile);
		break;
	}
	default:
		break;
	}
}

/** A grown tree seeds a tree of its type onto a neighbouring clear tile. */
static void SeedNeighbour(TileIndex tile, uint32 r)
{
	static const int8 offs[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
	// Uses bits 8-10, since the caller has already spent bits 0-2 on choosing to seed.
	const int8 *o = offs[(r >> 8) & 7];
	/* Neighbours off the map have no land to seed. */
	TileIndex n = TileAddChecked(tile, o[0], o[1]);
	if (n == TILE_NONE || !IsTileType(n, MP_CLEAR)) return;
	TreeGround ground;
	uint density = 0;
	switch (GetClearGround(n)) {
	case CLEAR_GRASS:
		// Grass takes a seedling only once it is fully grown.
		if (GetClearDensity(n) != 3) return;
		ground = TREE_GROUND_GRASS;
		break;
	case CLEAR_ROUGH:
		ground = TREE_GROUND_ROUGH;
		break;
	case CLEAR_SNOW:
		ground = TREE_GROUND_SNOW_DESERT;
		density = GetClearDensity(n);
		break;
	default:
		return;
	}
	MakeTree(n, GetTreeType(tile), 1, 0, ground, density);
	MarkTileIndexDirty(n);
}

static void TileLoop_Trees(TileIndex tile)
{
	if (_opt.landscape == 1) {
		TileLoopTreesAlps(tile);
	} else if (_opt.landscape == 2) {
		TileLoopTreesDesert(tile);
	}
	RefreshFences(tile);

	uint counter = GetTreeCounter(tile);
	// Growth moves on every 16th visit; the fifteen before it only count up and need no redraw
	// from here.
	if (counter < 15) {
		SetTreeCounter(tile, counter + 1);
		return;
	}
	SetTreeCounter(tile, 0);

	// Stages 0-2 grow up to 3, where a tree stays until chance moves it on; 4 and 5 lead to 6,
	// where it dies.
	switch (GetTreeGrowth(tile)) {
	case 3:
		// In desert anything but a cactus starts to wither as soon as it is grown.
		if (_opt.landscape == 2 && GetTreeType(tile) != TREE_CACTUS && GetTropicZone(tile) == 1) {
			SetTreeGrowth(tile, 4);
			break;
		}
		{
			uint32 r = NextGameRandom();
			// One chance in eight each to start ageing, to add a tree and to seed; five in eight
			// change nothing.
			switch (r & 7) {
			case 0:
				SetTreeGrowth(tile, 4);
				break;
			case 1:
				if (GetTreeCount(tile) < 4) {
					SetTreeCount(tile, GetTreeCount(tile) + 1);
					// Growth now describes the newcomer, as the older trees are drawn grown. A
					// full wood of four falls through and seeds a neighbour instead.
					SetTreeGrowth(tile, 0);
					break;
				}
				[[fallthrough]];
			case 2:
				SeedNeighbour(tile, r);
				break;
			default:
				return;
			}
		}
		break;
	case 6:
		if (GetTreeCount(tile) > 1) {
			SetTreeCount(tile, GetTreeCount(tile) - 1);
			// The remaining trees are grown ones, so the tile goes back to stage 3.
			SetTreeGrowth(tile, 3);
		} else {
			/* The last tree leaves the ground it stood on. */
			TreeGround g = GetTreeGround(tile);
			// Read before MakeClear overwrites the tile.
			uint density = GetTreeDensity(tile);
			if (g == TREE_GROUND_GRASS) {
				MakeClear(tile, CLEAR_GRASS, 3);
			} else if (g == TREE_GROUND_ROUGH) {
				MakeClear(tile, CLEAR_ROUGH, 3);
			} else {
				MakeClear(tile, CLEAR_SNOW, density);
			}
		}
		break;
	default:
		SetTreeGrowth(tile, GetTreeGrowth(tile) + 1);
		break;
	}
	MarkTileIndexDirty(tile);
}

static void TransferTileOwner_Trees(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Trees(TileIndex, uint tileh)
{
	return tileh;
}

// Entries are matched by position, so their order must follow the members of TileTypeHandlers.
const TileTypeHandlers _tile_type_trees_procs = {
    DrawTile_Trees,
    GetPointZ_Trees,
    DemolishTile_Trees,
    GetTileAcceptance_Trees,
    GetTileDesc_Trees,
    GetTileTrackStatus_Trees,
    HandleTileClick_Trees,
    StepTileAnimation_Trees,
    TileLoop_Trees,
    TransferTileOwner_Trees,
    nullptr,
    nullptr,
    GetSlopeOnFoundation_Trees,
};

void RunTreesTick()
{
	if (_opt.landscape == 2) {
		// In the sub-tropics every tick tries one random tile and plants only in rain forest,
		// apart from the slower planting below.
		uint32 r = NextGameRandom();
		TileIndex t = r & _map_tile_mask;
		if (GetTropicZone(t) == 2 && IsTileType(t, MP_CLEAR)) {
			ClearGround g = GetClearGround(t);
			if (g == CLEAR_GRASS || g == CLEAR_ROUGH) {
				int type = GetRandomTreeType(t, r >> 24);
				if (type >= 0) {
					MakeTree(t, (uint)type, 1, 0, g == CLEAR_ROUGH ? TREE_GROUND_ROUGH : TREE_GROUND_GRASS, 0);
					MarkTileIndexDirty(t);
				}
			}
		}
	}

	// The 8-bit counter wraps, so the rest runs once in 256 calls.
	if (--_tree_tick_counter != 0) return;
	uint32 r = NextGameRandom();
	TileIndex t = r & _map_tile_mask;
	if (!IsTileType(t, MP_CLEAR)) return;
	ClearGround g = GetClearGround(t);
	if (g != CLEAR_GRASS && g != CLEAR_ROUGH && g != CLEAR_SNOW) return;
	int type = GetRandomTreeType(t, r >> 24);
	if (type < 0) return;
	TreeGround ground = g == CLEAR_GRASS ? TREE_GROUND_GRASS : g == CLEAR_ROUGH ? TREE_GROUND_ROUGH : TREE_GROUND_SNOW_DESERT;
	// The snow's density is read as an argument, before MakeTree overwrites the field it sits in.
	MakeTree(t, (uint)type, 1, 0, ground, g == CLEAR_SNOW ? GetClearDensity(t) : 0);
	MarkTileIndexDirty(t);
}

const char *CheckLoadedTreeTile(TileIndex t)
{
	// The type picks a row of the sprite table when the tile is drawn, so an unknown one is caught
	// at loading.
	if (GetTreeType(t) >= NUM_TREE_TYPES) return "unknown tree type in the map";
	return nullptr;
}
