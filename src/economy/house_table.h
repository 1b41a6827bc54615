/** @file house_table.h The house types: their sizes, what they house, where and when they stand, how they are drawn,
 * and the sprite numbers of our own house pictures (shared with the graphics generator, so both agree on them). */
#ifndef ECONOMY_HOUSE_TABLE_H
#define ECONOMY_HOUSE_TABLE_H

#include "core/stdafx.h"

#include <array>

static constexpr uint NUM_HOUSE_TYPES = 110;

/** Size flags of a house type. A building of several tiles uses consecutive type numbers, its base type first. */
enum HouseSizeFlags : uint8 {
	BUILDING_FLAT_ONLY = 0x02, ///< only on flat land
	BUILDING_2_TILES_X = 0x04, ///< second tile at x + 1
	BUILDING_2_TILES_Y = 0x08, ///< second tile at y + 1
	BUILDING_4_TILES = 0x10,   ///< tiles at x + 1, y + 1 and both
	BUILDING_HAS_LIFT = 0x20,
};

/** Tiles mask bits: which tiles of its building the base tile's loop advances during construction. */
enum HouseTilesMask : uint8 {
	HOUSE_TILE_XY = 0x1,   ///< x + 1, y + 1
	HOUSE_TILE_X = 0x2,    ///< x + 1
	HOUSE_TILE_Y = 0x4,    ///< y + 1
	HOUSE_TILE_BASE = 0x8, ///< the base tile itself
};

/** Availability: bits 0-4 the zones, bits 11-15 the climates. */
enum HouseAvailability : uint16 {
	HZ_ZONES = 0x001F,
	HZ_SUBARCTIC_ABOVE = 0x0800, ///< sub-arctic at or above the snow line
	HZ_TEMPERATE = 0x1000,
	HZ_SUBARCTIC_BELOW = 0x2000,
	HZ_SUBTROPIC = 0x4000,
	HZ_TOYLAND = 0x8000,
};

static constexpr int32 HOUSE_NO_YEAR_LIMIT = 5000000;

/** The columns of the house table, each indexed by house type. */
struct HouseTypeTables {
	std::array<uint8, NUM_HOUSE_TYPES> size_flags;
	std::array<uint8, NUM_HOUSE_TYPES> tiles_mask;
	std::array<uint8, NUM_HOUSE_TYPES> inhabitants; ///< also the per-visit passenger chance in 256
	std::array<uint8, NUM_HOUSE_TYPES> mail;        ///< also the per-visit mail chance in 256
	std::array<uint16, NUM_HOUSE_TYPES> availability;
	std::array<int32, NUM_HOUSE_TYPES> min_year;
	std::array<int32, NUM_HOUSE_TYPES> max_year;
	std::array<uint16, NUM_HOUSE_TYPES> name;
	std::array<std::array<uint8, 4>, NUM_HOUSE_TYPES> acceptance; ///< eighths of passengers, mail, goods, food
	std::array<uint8, NUM_HOUSE_TYPES> removal_cost;              ///< factor of the removal price, in 256ths
	std::array<uint16, NUM_HOUSE_TYPES> rating_decrease;
};
extern const HouseTypeTables _house_type_tables;

/** Whether the type is one of the churches, of which a town builds one. */
constexpr bool IsChurchHouseType(uint type)
{
	return type == 3 || type == 60 || type == 61 || type == 83 || type == 91;
}
/** Whether the type is one of the stadiums, of which a town builds one. */
constexpr bool IsStadiumHouseType(uint type)
{
	return type == 20 || type == 32;
}

/** The squared zone radii of a town of fewer than 92 buildings, by house_count / 4. */
static constexpr uint NUM_ZONE_RADIUS_ROWS = 23;
extern const std::array<std::array<uint8, 5>, NUM_ZONE_RADIUS_ROWS> _town_zone_radius_rows;

/** One drawing entry: what a house tile shows in one variant and construction stage. */
struct HouseDrawTile {
	uint32 ground;    ///< ground sprite image
	uint32 building;  ///< building sprite image, 0 for none
	uint8 box_offset; ///< x in bits 0-3, y in bits 4-7
	uint8 box_size;   ///< x - 1 in bits 0-3, y - 1 in bits 4-7
	uint8 height;
	uint8 draw_proc; ///< HOUSE_DRAW_LIFT for the lift
};
static constexpr uint8 HOUSE_DRAW_NONE = 0;
static constexpr uint8 HOUSE_DRAW_LIFT = 1;

/** type × 16 + variant × 4 + stage. */
extern const std::array<HouseDrawTile, NUM_HOUSE_TYPES * 16> _house_draw_table;

/** The lift cabin, a child of the tower's sprite at (14, 60 - position) from its top left pixel. */
static constexpr uint32 SPR_HOUSE_LIFT_CABIN = 1443;
static constexpr uint HOUSE_LIFT_SHAFT_X = 14;
static constexpr uint HOUSE_LIFT_BOTTOM_Y = 60;
/** Height of the office tower's sprite above its origin: its top pixel row, so the cabin meets its shaft. */
static constexpr uint HOUSE_LIFT_TOWER_HEIGHT = 46;

/** Our own house pictures. Every building sprite stands at the north corner of its tile with a 16 × 16 box; walls
 * are drawn in the second company-colour ramp and roofs in the first, so the two-colour maps colour them. */
enum HouseSprite : uint32 {
	SPR_HOUSE_PAVED_GROUND = 1421,
	SPR_HOUSE_BUILD_FOUNDATION = 1423, ///< stage 0: pegs and a slab
	SPR_HOUSE_BUILD_FRAME_LOW = 1424,  ///< stage 1
	SPR_HOUSE_BUILD_FRAME_TALL = 1425,
	SPR_HOUSE_BUILD_SCAFFOLD_LOW = 1426, ///< stage 2
	SPR_HOUSE_BUILD_SCAFFOLD_TALL = 1427,
	SPR_HOUSE_FIRST_UNUSED_LOW = 1428, ///< 1428-1442 draw nothing

	SPR_HOUSE_TALL_OFFICE = 1444,
	SPR_HOUSE_OFFICE_BLOCK,
	SPR_HOUSE_SMALL_FLATS,
	SPR_HOUSE_CHURCH,
	SPR_HOUSE_OFFICE_TOWER, ///< with the lift shaft
	SPR_HOUSE_SHOPS_OFFICES,
	SPR_HOUSE_HOTEL_N, ///< two tiles along y: the base
	SPR_HOUSE_HOTEL_S,
	SPR_HOUSE_PARK,
	SPR_HOUSE_PARK_POND,
	SPR_HOUSE_STATUE,   ///< 1454: the sub-tropical file has its own
	SPR_HOUSE_FOUNTAIN, ///< 1455: the sub-tropical file has its own
	SPR_HOUSE_MODERN_OFFICE,
	SPR_HOUSE_FLATS,
	SPR_HOUSE_GLASS_TOWER,
	SPR_HOUSE_THEATRE,
	SPR_HOUSE_ARCADE,
	SPR_HOUSE_STADIUM_1, ///< four tiles: base, y + 1, x + 1, both
	SPR_HOUSE_STADIUM_2,
	SPR_HOUSE_STADIUM_3,
	SPR_HOUSE_STADIUM_4,
	SPR_HOUSE_OLD_HOUSES,
	SPR_HOUSE_COTTAGES,
	SPR_HOUSE_HOUSES,
	SPR_HOUSE_APARTMENTS,
	SPR_HOUSE_TALL_FLATS,
	SPR_HOUSE_OLD_SHOPS,
	SPR_HOUSE_MODERN_SHOPS,
	SPR_HOUSE_CINEMA,
	SPR_HOUSE_SPORTS_1, ///< four tiles
	SPR_HOUSE_SPORTS_2,
	SPR_HOUSE_SPORTS_3,
	SPR_HOUSE_SPORTS_4,
	SPR_HOUSE_MODERN_TOWER,
	SPR_HOUSE_CHAPEL,
	SPR_HOUSE_MALL_1, ///< four tiles
	SPR_HOUSE_MALL_2,
	SPR_HOUSE_MALL_3,
	SPR_HOUSE_MALL_4,
	/* Sub-arctic: the same pictures serve below and above the snow line, the roofs turn white above it. */
	SPR_HOUSE_ARCTIC_CHALET,
	SPR_HOUSE_ARCTIC_APARTMENTS,
	SPR_HOUSE_ARCTIC_HOUSES,
	SPR_HOUSE_ARCTIC_TIMBER,
	SPR_HOUSE_ARCTIC_OFFICE_1,
	SPR_HOUSE_ARCTIC_OFFICE_2,
	SPR_HOUSE_ARCTIC_OFFICE_3,
	SPR_HOUSE_ARCTIC_HUT,
	SPR_HOUSE_ARCTIC_FLATS,
	SPR_HOUSE_ARCTIC_CHURCH,
	SPR_HOUSE_ARCTIC_COTTAGE,
	SPR_HOUSE_ARCTIC_OLD_FLATS,
	SPR_HOUSE_ARCTIC_HOTEL_N,
	SPR_HOUSE_ARCTIC_HOTEL_S,
	SPR_HOUSE_ARCTIC_MID_FLATS,
	SPR_HOUSE_ARCTIC_OFFICE_4,
	SPR_HOUSE_ARCTIC_WIDE_W, ///< two tiles along x: the base
	SPR_HOUSE_ARCTIC_WIDE_E,
	/* Sub-tropical. */
	SPR_HOUSE_DESERT_HOUSE,
	SPR_HOUSE_DESERT_DOME,
	SPR_HOUSE_DESERT_COURTYARD,
	SPR_HOUSE_DESERT_HUT,
	SPR_HOUSE_DESERT_APARTMENTS,
	SPR_HOUSE_DESERT_CHURCH,
	SPR_HOUSE_DESERT_TERRACE,
	SPR_HOUSE_DESERT_FLATS_1,
	SPR_HOUSE_DESERT_FLATS_2,
	SPR_HOUSE_DESERT_WIDE_W, ///< two tiles along x
	SPR_HOUSE_DESERT_WIDE_E,
	SPR_HOUSE_DESERT_FLATS_3,
	SPR_HOUSE_DESERT_OFFICE,
	/* Toyland. */
	SPR_HOUSE_TOY_CHURCH,
	SPR_HOUSE_TOY_BLOCKS,
	SPR_HOUSE_TOY_MUSHROOM,
	SPR_HOUSE_TOY_HOUSE_1,
	SPR_HOUSE_TOY_HOUSE_2,
	SPR_HOUSE_TOY_HOUSE_3,
	SPR_HOUSE_TOY_HOUSE_4,
	SPR_HOUSE_TOY_OFFICE_TALL,
	SPR_HOUSE_TOY_LONG_N, ///< two tiles along y
	SPR_HOUSE_TOY_LONG_S,
	SPR_HOUSE_TOY_OFFICE,
	SPR_HOUSE_TOY_SHOP,
	SPR_HOUSE_TOY_SWEET_HOUSE,
	SPR_HOUSE_TOY_FLATS_1,
	SPR_HOUSE_TOY_FLATS_2,
	SPR_HOUSE_TOY_OFFICE_2,
	SPR_HOUSE_TOY_STATUE,
	SPR_HOUSE_TOY_JELLY_TOWER,
	SPR_HOUSE_TOY_SPINNING_TOP,
	SPR_HOUSE_FIRST_UNUSED, ///< from here to 1575 nothing is drawn
	SPR_HOUSE_LAST = 1575,
};
static_assert(SPR_HOUSE_STATUE == 1454 && SPR_HOUSE_FOUNTAIN == 1455);
static_assert(SPR_HOUSE_FIRST_UNUSED <= SPR_HOUSE_LAST + 1);

#endif /* ECONOMY_HOUSE_TABLE_H */
