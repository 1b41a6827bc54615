/** @file house.cpp The buildings of the towns: zones, placement, construction, passengers and mail, lifts, renewal,
 * demolition and drawing of house tiles. */
#include "economy/house.h"

#include "core/command.h"
#include "core/date.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gfx/sprite_ids.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "world/station_service.h"
#include "worldgen/genworld.h"

#include <array>

int32 _cleared_house_rating_sum;
Town *_last_cleared_house_town;

static const HouseTypeTables &_houses = _house_type_tables;
/** The running price whose share by the type is what demolishing a building costs. */
static constexpr uint PRICE_REMOVE_HOUSE = 40;

/* ---- Zones ---- */

uint TownZoneOfTile(const Town *t, TileIndex tile)
{
	uint d = TileDistanceSquared(tile, t->xy);
	/* A funded town builds its best buildings around the centre. */
	if (t->funding_months != 0 && d <= 25) return 4;
	uint zone = 0;
	for (uint i = 0; i < 5; i++) {
		if (d < t->zone_radius_sq[i]) zone = i;
	}
	return zone;
}

void RecomputeTownZoneRadii(Town *t)
{
	if (t->house_count < 92) {
		const auto &row = _town_zone_radius_rows[t->house_count / 4];
		for (uint i = 0; i < 5; i++)
			t->zone_radius_sq[i] = row[i];
		return;
	}
	/* Beyond the table the zones grow with the town; b² needs more than 16 bits from 2048 buildings on. */
	uint32 b = t->house_count / 8;
	t->zone_radius_sq[0] = b * b;
	t->zone_radius_sq[1] = b * 7;
	t->zone_radius_sq[2] = 0;
	t->zone_radius_sq[3] = b * 4;
	t->zone_radius_sq[4] = b * 3;
}

/* ---- Placement ---- */

/** The tile dx, dy from the tile when that is an ordinary tile (not on the void border), else TILE_NONE. */
static TileIndex HouseNeighbour(TileIndex tile, int dx, int dy)
{
	int x = (int)TileX(tile) + dx;
	int y = (int)TileY(tile) + dy;
	if (x < 0 || y < 0 || x >= (int)MapMaxX() || y >= (int)MapMaxY()) return TILE_NONE;
	return TileXY((uint)x, (uint)y);
}

static bool DemolishForHouse(TileIndex tile, uint32 flags)
{
	return CommandSucceeded(ExecuteCommand(tile, 0, 0, flags | CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_DEMOLISH_TILE));
}

/**
 * Whether the second tile of a two-tile building can stand at @p tile beside a main tile of slope @p main_slope:
 * both flat, or both sloped so that the two halves meet. Position 0: x + 1, 1: x - 1, 2: y + 1, 3: y - 1.
 */
static bool CanExtendHouseOnto(TileIndex tile, uint main_slope, uint position)
{
	static constexpr uint8 PARTNER_MASK[4] = {12, 3, 9, 6};
	static constexpr uint8 MAIN_MASK[4] = {3, 12, 6, 9};
	if (tile == TILE_NONE) return false;
	uint slope = GetTileSlope(tile, nullptr);
	if (slope & SLOPE_STEEP) return false;
	bool a = slope != SLOPE_FLAT && (slope & PARTNER_MASK[position]) != PARTNER_MASK[position];
	bool b = main_slope != SLOPE_FLAT && (main_slope & MAIN_MASK[position]) != MAIN_MASK[position];
	if (a != b) return false;
	return DemolishForHouse(tile, 0);
}

/** Whether a four-tile building fits with its base at @p base; clears the tiles that it tried on the way. */
static bool CanBuildFourTileHouseAt(TileIndex base)
{
	static constexpr TileIndexDiffC PARTS[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
	if (base == TILE_NONE) return false;
	for (const TileIndexDiffC &p : PARTS) {
		TileIndex t = HouseNeighbour(base, p.x, p.y);
		if (t == TILE_NONE || GetTileSlope(t, nullptr) != SLOPE_FLAT) return false;
		if (!DemolishForHouse(t, CMDF_NESTED_TEST)) return false;
	}
	return true;
}

/** The climate bit a building on a tile at height z must have. */
static uint16 HouseClimateBit(uint z)
{
	if (_opt.landscape == 1) return z < _opt.snow_line ? HZ_SUBARCTIC_BELOW : HZ_SUBARCTIC_ABOVE;
	return (uint16)(HZ_TEMPERATE << _opt.landscape);
}

/** The base of an accepted candidate, or TILE_NONE when its other tiles cannot be had. */
static TileIndex FindHouseBase(uint type, TileIndex tile, uint slope)
{
	uint size = _houses.size_flags[type];
	if (size & BUILDING_2_TILES_X) {
		if (CanExtendHouseOnto(HouseNeighbour(tile, 1, 0), slope, 0)) return tile;
		if (CanExtendHouseOnto(HouseNeighbour(tile, -1, 0), slope, 1)) return HouseNeighbour(tile, -1, 0);
		return TILE_NONE;
	}
	if (size & BUILDING_2_TILES_Y) {
		if (CanExtendHouseOnto(HouseNeighbour(tile, 0, 1), slope, 2)) return tile;
		if (CanExtendHouseOnto(HouseNeighbour(tile, 0, -1), slope, 3)) return HouseNeighbour(tile, 0, -1);
		return TILE_NONE;
	}
	if (size & BUILDING_4_TILES) {
		static constexpr TileIndexDiffC BASES[4] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
		for (const TileIndexDiffC &b : BASES) {
			TileIndex base = HouseNeighbour(tile, b.x, b.y);
			if (CanBuildFourTileHouseAt(base)) return base;
		}
		return TILE_NONE;
	}
	return tile;
}

void PlaceTownHouse(Town *t, TileIndex tile)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	uint zone = TownZoneOfTile(t, tile);
	uint16 wanted = (uint16)((1u << zone) | HouseClimateBit(z));

	std::array<uint8, NUM_HOUSE_TYPES> candidates;
	uint count = 0;
	for (uint type = 0; type < NUM_HOUSE_TYPES; type++) {
		if ((_houses.availability[type] & wanted) == wanted) candidates[count++] = (uint8)type;
	}
	if (count == 0) return;

	uint type;
	TileIndex base;
	for (;;) {
		type = candidates[GameRandomBelow(count)];
		if (_this_year < _houses.min_year[type] || _this_year > _houses.max_year[type]) continue;
		if (IsChurchHouseType(type) && (t->town_flags & TOWNF_HAS_CHURCH)) continue;
		if (IsStadiumHouseType(type) && (t->town_flags & TOWNF_HAS_STADIUM)) continue;
		if ((_houses.size_flags[type] & (BUILDING_4_TILES | BUILDING_FLAT_ONLY)) && slope != SLOPE_FLAT) continue;
		base = FindHouseBase(type, tile, slope);
		if (base != TILE_NONE) break;
	}

	if (IsChurchHouseType(type)) t->town_flags |= TOWNF_HAS_CHURCH;
	if (IsStadiumHouseType(type)) t->town_flags |= TOWNF_HAS_STADIUM;
	t->house_count++;

	uint stage = 0;
	uint counter = 0;
	if (_world_generation_active) {
		/* A new world shows most of its towns finished, a few buildings going up. */
		uint32 r1 = NextGameRandom();
		uint32 r2 = NextGameRandom();
		if ((r2 & 0xFFFF) <= 9362 && (r1 & 3) != 3) {
			stage = r1 & 3;
			counter = (r1 >> 2) & 3;
		} else {
			stage = HOUSE_STAGE_COMPLETE;
			AddTownInhabitants(t, _houses.inhabitants[type]);
		}
	}

	assert(IsValidTile(base) && IsTileType(base, MP_CLEAR));
	uint size = _houses.size_flags[type];
	auto make = [&](TileIndex part, uint part_type) {
		MakeHouseTile(part, t->index, counter, stage, part_type);
		MarkTileIndexDirty(part);
	};
	make(base, type);
	uint next = type;
	if (size & (BUILDING_2_TILES_Y | BUILDING_4_TILES)) make(base + TileDiffXY(0, 1), ++next);
	if (size & (BUILDING_2_TILES_X | BUILDING_4_TILES)) make(base + TileDiffXY(1, 0), ++next);
	if (size & BUILDING_4_TILES) make(base + TileDiffXY(1, 1), ++next);
}

/* ---- Removal ---- */

/** How far back the base of the tile's building lies, and its type in @p type. */
static TileIndexDiffC FindHouseBaseOffset(uint t, uint *type)
{
	*type = t;
	if (t < 3) return {0, 0};
	if (_houses.size_flags[t - 1] & BUILDING_2_TILES_X) {
		*type = t - 1;
		return {1, 0};
	}
	if (_houses.size_flags[t - 1] & (BUILDING_2_TILES_Y | BUILDING_4_TILES)) {
		*type = t - 1;
		return {0, 1};
	}
	if (_houses.size_flags[t - 2] & BUILDING_4_TILES) {
		*type = t - 2;
		return {1, 0};
	}
	if (_houses.size_flags[t - 3] & BUILDING_4_TILES) {
		*type = t - 3;
		return {1, 1};
	}
	return {0, 0};
}

/** The offsets of the tiles of a building of the type from its base, the base first; their number is returned. */
static uint HouseBuildingTiles(uint type, TileIndexDiffC parts[4])
{
	uint size = _houses.size_flags[type];
	uint n = 0;
	parts[n++] = {0, 0};
	if (size & (BUILDING_2_TILES_Y | BUILDING_4_TILES)) parts[n++] = {0, 1};
	if (size & (BUILDING_2_TILES_X | BUILDING_4_TILES)) parts[n++] = {1, 0};
	if (size & BUILDING_4_TILES) parts[n++] = {1, 1};
	return n;
}

static void DoClearTownHouseHelper(TileIndex tile)
{
	ClearTileToGrass(tile);
	UnregisterAnimatedTile(tile);
}

void RemoveTownBuilding(Town *t, TileIndex tile)
{
	uint type;
	TileIndexDiffC back = FindHouseBaseOffset(GetHouseType(tile), &type);
	TileIndex base = tile - TileDiffXY(back.x, back.y);

	if (GetHouseBuildingStage(base) == HOUSE_STAGE_COMPLETE) AddTownInhabitants(t, -(int)_houses.inhabitants[type]);
	t->house_count--;
	if (IsChurchHouseType(type)) t->town_flags &= (uint8)~TOWNF_HAS_CHURCH;
	if (IsStadiumHouseType(type)) t->town_flags &= (uint8)~TOWNF_HAS_STADIUM;

	TileIndexDiffC parts[4];
	uint n = HouseBuildingTiles(type, parts);
	for (uint i = 0; i < n; i++)
		DoClearTownHouseHelper(base + TileDiffXY(parts[i].x, parts[i].y));
}

/* ---- Tile procedures ---- */

static bool TransparentBuildings()
{
	return (_display_opt >> DO_TRANS_BUILDINGS) & 1;
}

static void DrawTile_House(TileContext *ti)
{
	uint tx = TileX(ti->tile);
	uint ty = TileY(ti->tile);
	uint variant = (((tx >> 2) ^ tx ^ ty) - (ty >> 2)) & 3;
	const HouseDrawTile &d = _house_draw_table[GetHouseType(ti->tile) * 16 + variant * 4 + GetHouseBuildingStage(ti->tile)];

	if (ti->tileh != SLOPE_FLAT) DrawTileFoundation(ti, ti->tileh);
	AddGroundSprite(d.ground);
	if (d.building == 0) return;

	bool translucent = TransparentBuildings();
	SpriteImage img = d.building;
	if (translucent) img = (img & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT;
	AddSortableSpriteToDraw(img, ti->x + (d.box_offset & 15), ti->y + (d.box_offset >> 4), (uint8)((d.box_size & 15) + 1),
	                        (uint8)((d.box_size >> 4) + 1), d.height, (uint8)ti->z);
	if (translucent) return;
	if (d.draw_proc == HOUSE_DRAW_LIFT) {
		AddChildSpriteScreen(SPR_HOUSE_LIFT_CABIN, HOUSE_LIFT_SHAFT_X, HOUSE_LIFT_BOTTOM_Y - (int)GetLiftPosition(ti->tile));
	}
}

/** Buildings stand level on their foundations: the height of the highest corner. */
static uint GetPointZ_House(TileIndex tile, uint, uint)
{
	return GetTileTopZ(tile);
}

static CommandResult DemolishTile_House(TileIndex tile, uint32 flags)
{
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if ((flags & CMDF_KEEP_STRUCTURES) && !(flags & CMDF_MAY_CLEAR_TOWN)) return CommandError(STR_2006_BUILDING_MUST_BE_DEMOLISHED);

	uint type = GetHouseType(tile);
	Town *t = GetTown(GetTownIndex(tile));
	uint decrease = _houses.rating_decrease[type];
	_cleared_house_rating_sum += (int32)decrease;
	_last_cleared_house_town = t;
	CommandResult cost = SaturateCost((int64)_live_prices[PRICE_REMOVE_HOUSE] * _houses.removal_cost[type] >> 8);

	if (IsValidPlayer(_acting_player) && !(flags & CMDF_SKIP_TOWN_RATING) && !_cheats[CHEAT_MAGIC_BULLDOZER].value &&
	    t->company_rating[_acting_player] < (int)decrease) {
		SetDParam(0, t->index);
		return CommandError(STR_200B_COUNCIL_REFUSES_TO_ALLOW);
	}
	if (flags & CMDF_EXECUTE) {
		AdjustTownRating(t, -(int)decrease, -1000);
		RemoveTownBuilding(t, tile);
	}
	return cost;
}

static void GetTileAcceptance_House(TileIndex tile, uint16 *acceptance)
{
	static constexpr uint8 SLOTS[4] = {0, 2, 5, 11};
	const auto &a = _houses.acceptance[GetHouseType(tile)];
	for (uint i = 0; i < 4; i++)
		acceptance[SLOTS[i]] = a[i];
}

static void GetTileDesc_House(TileIndex tile, TileDesc *td)
{
	td->str = _houses.name[GetHouseType(tile)];
	if (GetHouseBuildingStage(tile) != HOUSE_STAGE_COMPLETE) {
		SetDParam(0, td->str);
		td->str = STR_205A_UNDER_CONSTRUCTION;
	}
	td->owner = OWNER_TOWN;
	td->build_date = 0;
}

static uint32 GetTileTrackStatus_House(TileIndex, uint)
{
	return 0;
}

static void HandleTileClick_House(TileIndex) {}

static void StepTileAnimation_House(TileIndex tile)
{
	if (_game_tick_count & 3) return;
	if (!(_houses.size_flags[GetHouseType(tile)] & BUILDING_HAS_LIFT)) {
		UnregisterAnimatedTile(tile);
		return;
	}
	MapTile &m = _m[tile];
	uint pos = m.m1 & 0x7F;
	if (!(m.m1 & 0x80)) {
		/* The lift never stops at floor 1, nor where it stands. */
		int floor;
		do {
			floor = (int)(NextGameRandom() & 7) - 1;
		} while (floor < 0 || floor == 1 || (uint)floor * 6 == pos);
		m.m5 = (uint8)((m.m5 & 0xC0) | (uint)floor);
		m.m1 |= 0x80;
	}
	uint dest = (m.m5 & 0x3F) * 6;
	pos = pos < dest ? pos + 1 : pos - 1;
	m.m1 = (uint8)((m.m1 & 0x80) | pos);
	if (pos == dest) {
		m.m1 &= 0x7F;
		m.m5 &= 0x40;
		UnregisterAnimatedTile(tile);
	}
	MarkTileIndexDirty(tile);
}

/** One visit to a tile under construction: 8 visits make a stage. */
static void MakeSingleHouseBigger(TileIndex tile)
{
	if (!IsTileType(tile, MP_HOUSE)) return;
	MapTile &m = _m[tile];
	if (m.m5 & 0x80) return;
	m.m5 = (uint8)((m.m5 & ~7) | ((m.m5 + 1) & 7));
	if ((m.m5 & 7) != 0) return;
	uint stage = (m.m3 >> 6) + 1;
	m.m3 = (uint8)((m.m3 & 0x3F) | stage << 6);
	if (stage == HOUSE_STAGE_COMPLETE) AddTownInhabitants(GetTown(GetTownIndex(tile)), _houses.inhabitants[GetHouseType(tile)]);
	MarkTileIndexDirty(tile);
}

/** Passengers or mail of one visit: a chance by the type's value, handed to the stations nearby. */
static void GenerateHouseCargo(TileIndex tile, uint r, uint chance, uint cargo, uint32 *generated, uint32 *moved)
{
	if (r >= chance) return;
	uint amount = (r >> 3) + 1;
	if (IsEconomyInRecession()) amount = (amount + 1) / 2;
	*generated += amount;
	*moved += MoveGoodsToStation(tile, 1, 1, cargo, amount);
}

static void TileLoop_House(TileIndex tile)
{
	uint type = GetHouseType(tile);
	if (GetHouseBuildingStage(tile) < HOUSE_STAGE_COMPLETE) {
		uint mask = _houses.tiles_mask[type];
		if (mask & HOUSE_TILE_BASE) MakeSingleHouseBigger(tile);
		if (mask & HOUSE_TILE_Y) MakeSingleHouseBigger(tile + TileDiffXY(0, 1));
		if (mask & HOUSE_TILE_X) MakeSingleHouseBigger(tile + TileDiffXY(1, 0));
		if (mask & HOUSE_TILE_XY) MakeSingleHouseBigger(tile + TileDiffXY(1, 1));
		return;
	}

	if ((_houses.size_flags[type] & BUILDING_HAS_LIFT) && !(_m[tile].m5 & 0x80) && (NextGameRandom() & 0xFFFF) <= 0x8000) {
		if (RegisterAnimatedTile(tile)) _m[tile].m5 |= 0x80;
	}

	uint32 r = NextGameRandom();
	Town *t = GetTown(GetTownIndex(tile));
	GenerateHouseCargo(tile, r & 0xFF, _houses.inhabitants[type], 0, &t->passengers_this_month, &t->passengers_moved_this_month);
	GenerateHouseCargo(tile, (r >> 8) & 0xFF, _houses.mail[type], 2, &t->mail_this_month, &t->mail_moved_this_month);

	if ((_houses.tiles_mask[type] & HOUSE_TILE_BASE) && (t->town_flags & TOWNF_GROWING) && --t->renewal_countdown == 0) {
		t->renewal_countdown = (uint8)(((r >> 16) & 63) + 130);
		_acting_player = OWNER_TOWN;
		RemoveTownBuilding(t, tile);
		if ((r >> 24) > 11) PlaceTownHouse(t, tile);
		_acting_player = OWNER_NONE;
	}
}

static void TransferTileOwner_House(TileIndex, Owner, Owner) {}

static uint GetSlopeOnFoundation_House(TileIndex, uint)
{
	return 0;
}

extern const TileTypeHandlers _tile_handlers_house = {
    DrawTile_House,
    GetPointZ_House,
    DemolishTile_House,
    GetTileAcceptance_House,
    GetTileDesc_House,
    GetTileTrackStatus_House,
    HandleTileClick_House,
    StepTileAnimation_House,
    TileLoop_House,
    TransferTileOwner_House,
    nullptr,
    nullptr,
    GetSlopeOnFoundation_House,
};

/* ---- Loading ---- */

const char *CheckLoadedHouseTile(TileIndex tile)
{
	uint type = GetHouseType(tile);
	if (type >= NUM_HOUSE_TYPES) return "a house tile has an unknown house type";
	const Town *t = GetTown(GetTownIndex(tile));
	if (t == nullptr || !IsValidTown(t)) return "a house tile belongs to no town";
	uint base_type;
	TileIndexDiffC back = FindHouseBaseOffset(type, &base_type);
	if ((int)TileX(tile) < back.x || (int)TileY(tile) < back.y) return "a building of a town reaches off the map";
	TileIndex base = tile - TileDiffXY(back.x, back.y);
	/* Every tile of the building must be there, of its type and its town: removal clears them all by the table. */
	TileIndexDiffC parts[4];
	uint n = HouseBuildingTiles(base_type, parts);
	for (uint i = 0; i < n; i++) {
		uint x = TileX(base) + (uint)parts[i].x;
		uint y = TileY(base) + (uint)parts[i].y;
		if (x >= MapMaxX() || y >= MapMaxY()) return "a building of a town reaches off the map";
		TileIndex p = TileXY(x, y);
		if (!IsTileType(p, MP_HOUSE) || GetHouseType(p) != base_type + i || GetTownIndex(p) != GetTownIndex(tile)) {
			return "a building of a town misses one of its tiles";
		}
	}
	return nullptr;
}
