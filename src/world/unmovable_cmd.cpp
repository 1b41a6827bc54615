/** @file unmovable_cmd.cpp Unmovable objects, owned land and company headquarters. */
#include "world/unmovable.h"

#include "table/strings.h"

#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/sprite_ids.h"
#include "gui/gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/clear.h"
#include "world/station.h"
#include "world/unmovable_table.h"
#include "worldgen/genworld.h"

#include <algorithm>

// Gives the fixed objects of the map their behaviour: building and removing headquarters, the
// handlers called for such tiles, and scattering transmitters and lighthouses over a new world.
// The object is told by m5 alone, so the handlers branch on it, with bit 7 marking a headquarters.
// A headquarters is four tiles plus the company's hq_tile, which names the north one, and the two
// must change together. CmdConstructHeadquarters removes the old building, records the new tile,
// lays four sections of size 0 and lets RaiseHQSizeForScore lift them to the size earned.
void MakeUnmovable(TileIndex t, uint type, Owner owner)
{
	MapTile &m = _m[t];
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_UNMOVABLE << 4));
	m.m1 = owner;
	m.m2 = 0;
	m.m3 = 0;
	m.m4 = 0;
	m.m5 = (uint8)type;
}

/** The recoloured form of a layout word whose bit 15 asks for the owner's colour. */
static SpriteImage OwnerColoured(SpriteID s, Owner owner)
{
	// An owner that is not a company takes colour 0, which keeps the index inside the colour
	// table.
	uint colour = owner < MAX_PLAYERS ? _company_colours[owner] : 0;
	return (s & SPRITE_MASK) | SPRITE_RECOLOUR_FLAG | (PALETTE_RECOLOUR_START + colour) << SPRITE_REMAP_SHIFT;
}

static SpriteImage Translucent(SpriteID s)
{
	return (s & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | PALETTE_TRANSLUCENT_BUILDINGS << SPRITE_REMAP_SHIFT;
}

static bool TransparentBuildings()
{
	return (_display_opt >> DO_TRANS_BUILDINGS) & 1;
}

static void DrawTile_Unmovable(TileContext *ti)
{
	uint type = GetUnmovableType(ti->tile);
	Owner owner = _m[ti->tile].m1;
	switch (type) {
	case UNMOVABLE_TRANSMITTER:
	case UNMOVABLE_LIGHTHOUSE: {
		if (ti->tileh != 0) DrawTileFoundation(ti, ti->tileh);
		DrawGrassGround(ti, 2);
		bool tower = type == UNMOVABLE_TRANSMITTER;
		SpriteImage img = tower ? SPR_TRANSMITTER : SPR_LIGHTHOUSE;
		if (TransparentBuildings()) img = Translucent(img);
		if (tower) {
			// A tile is 16 units wide, so x | 7 is x + 7 and the 2 x 2 box covers units 7 and 8,
			// the middle of the tile.
			AddSortableSpriteToDraw(img, ti->x | 7, ti->y | 7, 2, 2, 70, (uint8)ti->z);
		} else {
			AddSortableSpriteToDraw(img, ti->x | 4, ti->y | 4, 7, 7, 61, (uint8)ti->z);
		}
		break;
	}
	case UNMOVABLE_STATUE: {
		AddGroundSprite(SPR_STATUE_GROUND);
		SpriteImage img = TransparentBuildings() ? Translucent(SPR_STATUE) : OwnerColoured(SPR_STATUE, owner);
		AddSortableSpriteToDraw(img, ti->x, ti->y, 16, 16, 25, (uint8)ti->z);
		break;
	}
	case UNMOVABLE_OWNED_LAND:
		DrawGrassGround(ti, 0);
		// Owned land follows the slope without a foundation, so the flag takes the ground height
		// at the tile's middle instead of ti->z.
		AddSortableSpriteToDraw(OwnerColoured(SPR_OWNED_LAND_FLAG, owner), ti->x + 8, ti->y + 8, 1, 1, 10,
		                        (uint8)GetPointZ(ti->x + 8, ti->y + 8));
		break;
	// Headquarters use a range of m5 values, one per size and part, so they are told by their bit
	// here and not by a case label.
	default: {
		if (!IsCompanyHQ(ti->tile)) break;
		if (ti->tileh != 0) DrawTileFoundation(ti, ti->tileh);
		uint section = GetCompanyHQSection(ti->tile);
		// Five bits can hold sections up to 31 but the layout table ends at 19.
		if (section >= HQ_SECTION_COUNT) break;
		const HQSectionLayout &l = _hq_section_layouts[section];
		AddGroundSprite(OwnerColoured(l.ground, owner));
		if (l.building != 0) {
			SpriteImage img = TransparentBuildings() ? Translucent(l.building) : OwnerColoured(l.building, owner);
			AddSortableSpriteToDraw(img, ti->x, ti->y, 16, 16, l.height, (uint8)ti->z);
		}
		break;
	}
	}
}

static uint GetPointZ_Unmovable(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	if (GetUnmovableType(tile) == UNMOVABLE_OWNED_LAND) return z + GetSlopeZOffset(x & 15, y & 15, slope);
	/* Everything else stands flat on its foundation at the height of the highest corner. */
	if (slope != SLOPE_FLAT) z += TILE_HEIGHT;
	// A steep slope is not flat either, so both additions apply and the result is two levels above
	// the lowest corner.
	if (slope & SLOPE_STEEP) z += TILE_HEIGHT;
	return z;
}

static void DestroyHQTiles(TileIndex hq)
{
	static const TileIndexDiffC parts[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
	for (const TileIndexDiffC &p : parts) {
		TileIndex t = hq + TileDiffXY(p.x, p.y);
		// Each tile is tested first, because hq_tile can come from a savegame and may point at
		// something that is not a headquarters.
		if (t < MapSize() && IsTileType(t, MP_UNMOVABLE) && IsCompanyHQ(t)) ClearTileToGrass(t);
	}
}

CommandResult DestroyCompanyHQ(Owner company, uint32 flags)
{
	_expense_category = EXPENSES_PROPERTY;
	PlayerRecord *p = GetPlayer(company);
	if (flags & CMDF_EXECUTE) {
		// An hq_tile of 0 means that the company has no headquarters.
		if (p->hq_tile != 0) DestroyHQTiles(p->hq_tile);
		p->hq_tile = 0;
		MarkWindowDirtyByKey(WCLS_COMPANY, company);
	}
	return SaturateCost(ComputeCompanyWorth(company) / 100);
}

void RaiseHQSizeForScore(Owner company, int score)
{
	if (company >= MAX_PLAYERS) return;
	TileIndex hq = GetPlayer(company)->hq_tile;
	/* The tile comes from the company's record in the savegame. */
	if (hq == 0 || hq >= MapSize()) return;
	// The limits belong to the larger size: a score of 169 gives size 0, 170 gives 1 and 720 gives
	// 4.
	uint size = score < 170 ? 0 : score < 350 ? 1 : score < 520 ? 2 : score < 720 ? 3 : 4;
	static const TileIndexDiffC parts[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
	// Decided once, before the loop: the first pass already raises the north tile, so a test
	// inside the loop would leave the other three sections at the old size.
	bool grow = IsTileType(hq, MP_UNMOVABLE) && IsCompanyHQ(hq) && GetCompanyHQSize(hq) < size;
	for (uint i = 0; i < 4; i++) {
		TileIndex t = hq + TileDiffXY(parts[i].x, parts[i].y);
		if (t >= MapSize()) continue;
		// The part numbers follow the order of the layout table. Part 2 at size 3 becomes 0x80 +
		// 12 + 2 = 0x8E.
		if (grow && IsTileType(t, MP_UNMOVABLE) && IsCompanyHQ(t)) _m[t].m5 = (uint8)(UNMOVABLE_HQ + 4 * size + i);
		MarkTileIndexDirty(t);
	}
}

CommandResult CmdConstructHeadquarters(TileIndex tile, uint32 flags, uint32, uint32)
{
	if (_acting_player >= MAX_PLAYERS) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_PROPERTY;
	if (!IsValidTile(tile)) return CMD_RESULT_FAILED;

	CommandResult cost = CheckStationGround(tile, 2, 2, flags, 0, nullptr);
	if (CommandFailed(cost)) return cost;

	Owner company = _acting_player;
	PlayerRecord *p = GetPlayer(company);
	// The old building must go before hq_tile is overwritten, since DestroyCompanyHQ finds its
	// tiles through that field and then sets it to 0.
	if (p->hq_tile != 0) cost = AddCost(cost, DestroyCompanyHQ(company, flags));
	_expense_category = EXPENSES_PROPERTY;

	if (flags & CMDF_EXECUTE) {
		int score = EvaluateCompanyPerformance(company, false);
		p->hq_tile = tile;
		MakeUnmovable(tile, UNMOVABLE_HQ + 0, company);
		MakeUnmovable(tile + TileDiffXY(0, 1), UNMOVABLE_HQ + 1, company);
		MakeUnmovable(tile + TileDiffXY(1, 0), UNMOVABLE_HQ + 2, company);
		MakeUnmovable(tile + TileDiffXY(1, 1), UNMOVABLE_HQ + 3, company);
		// Needs hq_tile and the four sections in place. Even when the score earns no more than
		// size 0, this call marks the four tiles for redrawing.
		RaiseHQSizeForScore(company, score);
		MarkWindowDirtyByKey(WCLS_COMPANY, company);
	}
	return cost;
}

static CommandResult DemolishTile_Unmovable(TileIndex tile, uint32 flags)
{
	uint type = GetUnmovableType(tile);
	if (IsCompanyHQ(tile)) {
		if (_acting_player != OWNER_SEA) return CommandError(STR_5804_COMPANY_HEADQUARTERS_IN_THE);
		/* The sea takes the whole building at once, whatever the flags say. */
		Owner owner = GetTileOwner(tile);
		// Without a company there is no record that leads to the other sections, so just this tile
		// is cleared, at no cost.
		if (owner >= MAX_PLAYERS) {
			ClearTileToGrass(tile);
			return 0;
		}
		return DestroyCompanyHQ(owner, CMDF_EXECUTE);
	}
	if (type == UNMOVABLE_OWNED_LAND) return ExecuteCommand(tile, 0, 0, flags, CMD_SELL_LAND);

	// What is left are transmitters, lighthouses and statues. They yield in the editor, to the
	// sea, or to a player with the bulldozer cheat on, but the cheat does not help when the
	// command asks to keep structures.
	if (_play_mode != PM_EDITOR && _acting_player != OWNER_SEA &&
	    ((flags & CMDF_KEEP_STRUCTURES) || _cheats[CHEAT_MAGIC_BULLDOZER].value == 0)) {
		return CommandError(STR_5800_OBJECT_IN_THE_WAY);
	}
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return 0;
}

static void GetTileAcceptance_Unmovable(TileIndex tile, uint16 *acceptance)
{
	if (!IsCompanyHQ(tile)) return;
	uint level = GetCompanyHQSize(tile) + 1;
	acceptance[0] += (uint16)level;
	// Levels 1 to 5 add 1, 1, 1, 2 and 2; plain halving would give 0 at level 1.
	acceptance[2] += (uint16)(level == 1 ? 1 : level / 2);
}

static void GetTileDesc_Unmovable(TileIndex tile, TileDesc *td)
{
	static const uint16 names[4] = {STR_5801_TRANSMITTER, STR_5802_LIGHTHOUSE, STR_2018_STATUE, STR_5805_COMPANY_OWNED_LAND};
	uint type = GetUnmovableType(tile);
	// The names are indexed by m5, so their order must stay that of UnmovableType. The
	// headquarters test comes first because those values lie outside the array.
	td->str = IsCompanyHQ(tile) ? STR_5803_COMPANY_HEADQUARTERS : type < 4 ? names[type] : STR_5800_OBJECT_IN_THE_WAY;
	td->owner = _m[tile].m1;
	td->build_date = 0;
}

static uint32 GetTileTrackStatus_Unmovable(TileIndex, uint)
{
	return 0;
}

static void HandleTileClick_Unmovable(TileIndex tile)
{
	if (IsCompanyHQ(tile)) OpenCompanyWindow(GetTileOwner(tile));
}

static void StepTileAnimation_Unmovable(TileIndex) {}

/** Amount of passengers or mail a section offers, halved while the economy is in recession. */
static uint HQProduction(uint r)
{
	// The callers pass numbers below 64, so this is 1 or 2. Rounding up in a recession keeps the
	// amount at 1 or more.
	uint amount = (r >> 5) + 1;
	if (IsEconomyInRecession()) amount = (amount + 1) / 2;
	return amount;
}

static void TileLoop_Unmovable(TileIndex tile)
{
	if (!IsCompanyHQ(tile)) return;
	uint level = GetCompanyHQSize(tile) + 1;
	/* Sections beyond size 4 fail the load, so the level is 1-5 here. */
	assert(level < 6);
	uint32 r = NextGameRandom();
	// The chance grows with the level: 64 / 5 = 12 in 256 at level 1, and 64 in 256 at level 5.
	// The number that passed the test also sets the amount, so only level 5 can reach 32 and offer
	// 2.
	if ((r & 0xFF) < 64 / (6 - level)) MoveGoodsToStation(tile, 2, 2, 0, HQProduction(r & 0xFF));
	if (((r >> 8) & 0xFF) < 49 / (6 - level)) MoveGoodsToStation(tile, 2, 2, 2, HQProduction((r >> 8) & 0xFF));
}

static void TransferTileOwner_Unmovable(TileIndex tile, Owner old_owner, Owner new_owner)
{
	if (!IsTileOwner(tile, old_owner)) return;
	// Land passes to the new owner. Other objects, and land for which PLAYER_SPECTATOR stands in
	// as the new owner, turn to grass.
	if (GetUnmovableType(tile) == UNMOVABLE_OWNED_LAND && new_owner != PLAYER_SPECTATOR) {
		SetTileOwner(tile, new_owner);
	} else {
		ClearTileToGrass(tile);
	}
}

static uint GetSlopeOnFoundation_Unmovable(TileIndex tile, uint tileh)
{
	// Must agree with GetPointZ_Unmovable: owned land keeps its slope, everything else offers a
	// flat top.
	return GetUnmovableType(tile) == UNMOVABLE_OWNED_LAND ? tileh : 0;
}

// Entries are matched by position, so their order must follow the fields of TileTypeHandlers.
const TileTypeHandlers _tile_type_unmovable_procs = {
    DrawTile_Unmovable,
    GetPointZ_Unmovable,
    DemolishTile_Unmovable,
    GetTileAcceptance_Unmovable,
    GetTileDesc_Unmovable,
    GetTileTrackStatus_Unmovable,
    HandleTileClick_Unmovable,
    StepTileAnimation_Unmovable,
    TileLoop_Unmovable,
    TransferTileOwner_Unmovable,
    nullptr,
    nullptr,
    GetSlopeOnFoundation_Unmovable,
};

const char *CheckLoadedUnmovableTile(TileIndex t)
{
	uint m5 = _m[t].m5;
	if (m5 <= UNMOVABLE_OWNED_LAND) return nullptr;
	// Accepts 0x80 to 0x93. The upper limit matters beyond the layout table: 0x93 is size 4, the
	// largest that TileLoop_Unmovable can take.
	if (m5 >= UNMOVABLE_HQ && m5 < UNMOVABLE_HQ + HQ_SECTION_COUNT) return nullptr;
	return "unknown unmovable object in the map";
}

/* ------------------------------------------------------------------------------------------------
 * World generation
 * ---------------------------------------------------------------------------------------------- */

/** Whether a transmitter stands in the 9 x 9 square around the tile, the square clipped to the map. */
static bool IsTransmitterNear(TileIndex tile)
{
	// Signed arithmetic lets the lower bound go negative before it is clipped: column 2 searches
	// columns 0 to 6.
	int x0 = std::max(0, (int)TileX(tile) - 4), x1 = std::min((int)MapMaxX(), (int)TileX(tile) + 4);
	int y0 = std::max(0, (int)TileY(tile) - 4), y1 = std::min((int)MapMaxY(), (int)TileY(tile) + 4);
	for (int y = y0; y <= y1; y++) {
		for (int x = x0; x <= x1; x++) {
			TileIndex t = TileXY(x, y);
			if (IsTileType(t, MP_UNMOVABLE) && GetUnmovableType(t) == UNMOVABLE_TRANSMITTER) return true;
		}
	}
	return false;
}

static bool IsFlatClearTile(TileIndex t, uint *h)
{
	// The height is written only when the tile is clear, so callers may read it only after a true
	// result.
	return IsTileType(t, MP_CLEAR) && GetTileSlope(t, h) == SLOPE_FLAT;
}

void GenerateUnmovables()
{
	if (_opt.landscape == 3) return;

	uint transmitters = ScaleCountByMapArea(15);
	// Bounds the search, as a map with little high ground may not have room for the wanted number.
	uint attempts = ScaleCountByMapArea(1000);
	uint lighthouses = ScaleCountByMapEdge((NextGameRandom() & 3) + 7);
	SetGenWorldProgressTotal(GWP_OBJECTS, transmitters + lighthouses);

	uint placed = 0;
	for (uint i = 0; i < attempts && placed < transmitters; i++) {
		TileIndex t = NextGameRandom() & _map_tile_mask;
		uint h;
		if (!IsFlatClearTile(t, &h) || h < 4 * TILE_HEIGHT) continue;
		if (IsTransmitterNear(t)) continue;
		MakeUnmovable(t, UNMOVABLE_TRANSMITTER, OWNER_NONE);
		StepGenWorldProgress(GWP_OBJECTS);
		placed++;
	}

	if (_opt.landscape == 2) return;

	const uint maxx = MapMaxX(), maxy = MapMaxY();
	placed = 0;
	for (uint tries = 0; tries < 1000 && placed < lighthouses; tries++) {
		uint32 r = NextGameRandom();
		// Picks a side of the map roughly in proportion to its length. With maxx and maxy 255, p
		// runs from -255 to 764: up to 0 gives side 0, 1 to 255 side 1, 256 to 510 side 2, and the
		// rest side 3.
		int p = (int)((r >> 16) % (2 * (maxx + maxy))) - (int)maxy;
		uint d = 0;
		while (p > 0) {
			p -= (d == 0 || d == 2) ? (int)maxx : (int)maxy;
			d++;
		}
		d &= 3;
		TileIndex t;
		switch (d) {
		case 0:
			t = TileXY(maxx, r % maxy);
			break;
		case 1:
			t = TileXY(r % maxx, 0);
			break;
		case 2:
			t = TileXY(0, r % maxy);
			break;
		default:
			t = TileXY(r % maxx, maxy);
			break;
		}
		TileIndexDiff step = TileOffsByDiagDir(d);
		for (uint j = 0; j < 19; j++) {
			// The step comes before the test, so the edge tile itself is not used. The mask keeps
			// the index inside the map.
			t = (TileIndex)(t + step) & _map_tile_mask;
			uint h;
			// The first flat, clear tile at most two levels high takes the lighthouse; if 19 steps
			// find none, this try is spent.
			if (IsFlatClearTile(t, &h) && h <= 2 * TILE_HEIGHT) {
				MakeUnmovable(t, UNMOVABLE_LIGHTHOUSE, OWNER_NONE);
				StepGenWorldProgress(GWP_OBJECTS);
				placed++;
				break;
			}
		}
	}
}
