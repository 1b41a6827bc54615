/** @file industry_table.h The industry types, their layouts and the tables of the 175 industry tile graphics. */
#ifndef ECONOMY_INDUSTRY_TABLE_H
#define ECONOMY_INDUSTRY_TABLE_H

#include <array>
#include <cstdint>

/* This header is pure data: the graphics generator reads the looks to draw buildings that fit the boxes drawn here. */

/** What a tile graphics shows; the painter draws one picture per look. */
enum IndustryLook : uint8_t {
	IL_HEADFRAME,   ///< pit head with its winding wheel
	IL_WORKS,       ///< plain works building
	IL_HALL,        ///< long factory hall with a saw-tooth roof
	IL_CHIMNEY,     ///< tall chimney
	IL_HEAP,        ///< a heap of loose material
	IL_TANK,        ///< round storage tank
	IL_TOWER,       ///< tall process tower
	IL_PIPES,       ///< pipe racks
	IL_OFFICE,      ///< office with windows
	IL_TREES,       ///< stand of trees
	IL_STUMPS,      ///< felled trees, stumps and logs
	IL_LOGS,        ///< stacked logs or planks
	IL_DECK,        ///< oil platform deck on legs
	IL_DERRICK,     ///< drilling derrick
	IL_PUMP,        ///< nodding well pump
	IL_SILO,        ///< tall silo
	IL_BARN,        ///< farm barn
	IL_FARMHOUSE,   ///< farmhouse
	IL_HAY,         ///< haystacks
	IL_FURNACE,     ///< blast furnace
	IL_BANK,        ///< bank with columns
	IL_FLARE,       ///< flare stack
	IL_TRANSFORMER, ///< transformer yard
	IL_COOLING,     ///< cooling tower
	IL_WATER_TOWER, ///< water tank on legs
	IL_SHOP,        ///< shop front
	IL_FOUNTAIN,    ///< fountain basin
	IL_MACHINE,     ///< odd machine with a funnel
	IL_CRANE,       ///< crane
	IL_HELIDECK,    ///< helicopter deck
};

/** Ground under a tile graphics. */
enum IndustryGround : uint8_t { IG_CONCRETE, IG_DIRT, IG_GRASS, IG_WATER, IG_YARD, IG_TOY };

/** The box a building occupies within its tile. */
enum IndustryBox : uint8_t { IB_FULL, IB_INSET, IB_SMALL };

/** How one tile graphics looks when complete. */
struct IndustryGfxLook {
	IndustryLook look;
	IndustryGround ground;
	uint8_t height; ///< building height in world units
	IndustryBox box;
	uint8_t colour; ///< main colour choice of the look, 0..7 (see the painter); 7 takes the industry's colour
};

static constexpr uint8_t LOOK_COMPANY_COLOUR = 7;

/* Sprites 2045-2364 belong to the industries. */
static constexpr uint32_t SPR_INDUSTRY_FIRST = 2045;
static constexpr uint32_t SPR_INDUSTRY_STAKES = 2045;     ///< construction stage 0: pegs and a trench
static constexpr uint32_t SPR_INDUSTRY_SCAFFOLD_1 = 2046; ///< stage 1: low scaffold
static constexpr uint32_t SPR_INDUSTRY_SCAFFOLD_2 = 2047; ///< stage 2: high scaffold
static constexpr uint32_t SPR_INDUSTRY_GROUND = 2048;     ///< + IndustryGround for concrete, dirt, (grass), (water), yard, toy
static constexpr uint32_t SPR_INDUSTRY_BUILDING = 2054;   ///< + graphics: the complete building, 2054-2228
static constexpr uint32_t SPR_INDUSTRY_ANIM = 2229;       ///< animation frames and moving parts, 2229-2364
static constexpr uint32_t SPR_INDUSTRY_LAST = 2364;

/** Graphics whose building itself animates: frames 1..n-1 follow at SPR_INDUSTRY_ANIM + first. */
struct IndustryAnimFrames {
	uint8_t gfx;
	uint8_t frames;
	uint8_t first; ///< offset of frame 1 from SPR_INDUSTRY_ANIM
};
static constexpr std::array<IndustryAnimFrames, 4> _industry_anim_frames = {{
    {1, 4, 0},   // the coal pit's wheel turns
    {48, 4, 3},  // the copper pit's wheel
    {88, 4, 6},  // the gold pit's wheel
    {30, 4, 9},  // the oil well nods
}};

/* Moving parts of the special drawing procedures, drawn as child sprites. */
static constexpr uint32_t SPR_INDUSTRY_SPARK = SPR_INDUSTRY_ANIM + 12;     ///< 4 frames: power station transformer sparks
static constexpr uint32_t SPR_INDUSTRY_TOY = SPR_INDUSTRY_ANIM + 16;       ///< 3 toys riding the toy factory's belt
static constexpr uint32_t SPR_INDUSTRY_BUBBLE_ARM = SPR_INDUSTRY_ANIM + 19; ///< 4 frames: bubble machine's dipping arm
static constexpr uint32_t SPR_INDUSTRY_DIGGER = SPR_INDUSTRY_ANIM + 23;    ///< 4 frames: caramel digger's bucket
static constexpr uint32_t SPR_INDUSTRY_LIFT = SPR_INDUSTRY_ANIM + 27;      ///< 1 picture: the syrup spring's lift cage
static constexpr uint32_t SPR_INDUSTRY_ANIM_USED = SPR_INDUSTRY_ANIM + 28;

/** The looks of the 175 graphics, grouped by the types that build with them. */
static constexpr std::array<IndustryGfxLook, 175> _industry_gfx_looks = {{
    /* 0-6: coal mine */
    {IL_HEADFRAME, IG_DIRT, 40, IB_SMALL, 0}, {IL_HEADFRAME, IG_DIRT, 40, IB_SMALL, 0}, {IL_WORKS, IG_CONCRETE, 24, IB_INSET, 1},
    {IL_HEAP, IG_DIRT, 14, IB_FULL, 0}, {IL_HEAP, IG_DIRT, 10, IB_FULL, 0}, {IL_PIPES, IG_DIRT, 20, IB_INSET, 0},
    {IL_OFFICE, IG_CONCRETE, 18, IB_INSET, 1},
    /* 7-10: power station */
    {IL_WORKS, IG_CONCRETE, 30, IB_FULL, 2}, {IL_CHIMNEY, IG_CONCRETE, 60, IB_SMALL, 1}, {IL_COOLING, IG_CONCRETE, 40, IB_INSET, 3},
    {IL_TRANSFORMER, IG_CONCRETE, 18, IB_INSET, 0},
    /* 11-15: sawmill */
    {IL_WORKS, IG_DIRT, 22, IB_INSET, 4}, {IL_HALL, IG_DIRT, 26, IB_FULL, 4}, {IL_LOGS, IG_DIRT, 10, IB_FULL, 0},
    {IL_LOGS, IG_DIRT, 8, IB_INSET, 1}, {IL_OFFICE, IG_DIRT, 16, IB_INSET, 4},
    /* 16-17: forest */
    {IL_TREES, IG_GRASS, 36, IB_FULL, 0}, {IL_STUMPS, IG_GRASS, 6, IB_FULL, 0},
    /* 18-23: oil refinery */
    {IL_TANK, IG_CONCRETE, 22, IB_INSET, 0}, {IL_TANK, IG_CONCRETE, 16, IB_FULL, 1}, {IL_TOWER, IG_CONCRETE, 56, IB_SMALL, 0},
    {IL_PIPES, IG_CONCRETE, 14, IB_FULL, 1}, {IL_OFFICE, IG_CONCRETE, 18, IB_INSET, 2}, {IL_FLARE, IG_CONCRETE, 48, IB_SMALL, 0},
    /* 24-28: oil rig */
    {IL_DECK, IG_WATER, 24, IB_FULL, 0}, {IL_DERRICK, IG_WATER, 60, IB_INSET, 0}, {IL_CRANE, IG_WATER, 36, IB_FULL, 0},
    {IL_DECK, IG_WATER, 30, IB_FULL, 1}, {IL_HELIDECK, IG_WATER, 26, IB_FULL, 0},
    /* 29-31: oil wells */
    {IL_PUMP, IG_DIRT, 20, IB_SMALL, 0}, {IL_PUMP, IG_DIRT, 20, IB_SMALL, 0}, {IL_TANK, IG_DIRT, 14, IB_INSET, 2},
    /* 32-38: farm */
    {IL_SILO, IG_YARD, 40, IB_SMALL, 0}, {IL_FARMHOUSE, IG_YARD, 22, IB_INSET, 0}, {IL_BARN, IG_YARD, 26, IB_FULL, 0},
    {IL_SILO, IG_YARD, 40, IB_SMALL, 1}, {IL_BARN, IG_YARD, 16, IB_INSET, 1}, {IL_HAY, IG_YARD, 10, IB_INSET, 0},
    {IL_WORKS, IG_YARD, 14, IB_INSET, 5},
    /* 39-42: factory */
    {IL_HALL, IG_CONCRETE, 24, IB_FULL, LOOK_COMPANY_COLOUR}, {IL_CHIMNEY, IG_CONCRETE, 44, IB_SMALL, 1},
    {IL_OFFICE, IG_CONCRETE, 20, IB_INSET, LOOK_COMPANY_COLOUR}, {IL_WORKS, IG_CONCRETE, 16, IB_FULL, LOOK_COMPANY_COLOUR},
    /* 43-46: printing works */
    {IL_HALL, IG_CONCRETE, 24, IB_FULL, 2}, {IL_LOGS, IG_CONCRETE, 12, IB_INSET, 2}, {IL_OFFICE, IG_CONCRETE, 28, IB_INSET, 2},
    {IL_WORKS, IG_CONCRETE, 14, IB_FULL, 2},
    /* 47-51: copper ore mine */
    {IL_HEADFRAME, IG_DIRT, 40, IB_SMALL, 1}, {IL_HEADFRAME, IG_DIRT, 40, IB_SMALL, 1}, {IL_CHIMNEY, IG_DIRT, 36, IB_SMALL, 2},
    {IL_HEAP, IG_DIRT, 12, IB_FULL, 1}, {IL_WORKS, IG_DIRT, 20, IB_INSET, 3},
    /* 52-57: steel mill */
    {IL_FURNACE, IG_CONCRETE, 52, IB_INSET, 0}, {IL_HALL, IG_CONCRETE, 30, IB_FULL, 3}, {IL_CHIMNEY, IG_CONCRETE, 60, IB_SMALL, 0},
    {IL_HEAP, IG_CONCRETE, 14, IB_FULL, 2}, {IL_HALL, IG_CONCRETE, 24, IB_FULL, 5}, {IL_OFFICE, IG_CONCRETE, 18, IB_INSET, 3},
    /* 58-59: bank (temperate) */
    {IL_BANK, IG_CONCRETE, 30, IB_FULL, 0}, {IL_BANK, IG_CONCRETE, 30, IB_FULL, 0},
    /* 60-63: food processing plant */
    {IL_HALL, IG_CONCRETE, 24, IB_FULL, 6}, {IL_SILO, IG_CONCRETE, 40, IB_SMALL, 2}, {IL_WORKS, IG_CONCRETE, 20, IB_FULL, 6},
    {IL_OFFICE, IG_CONCRETE, 16, IB_INSET, 6},
    /* 64-71: paper mill */
    {IL_TANK, IG_CONCRETE, 18, IB_INSET, 3}, {IL_HALL, IG_CONCRETE, 26, IB_FULL, 1}, {IL_CHIMNEY, IG_CONCRETE, 56, IB_SMALL, 1},
    {IL_WORKS, IG_CONCRETE, 20, IB_FULL, 1}, {IL_LOGS, IG_DIRT, 10, IB_FULL, 0}, {IL_OFFICE, IG_CONCRETE, 18, IB_INSET, 1},
    {IL_HALL, IG_CONCRETE, 22, IB_FULL, 1}, {IL_TANK, IG_CONCRETE, 14, IB_FULL, 3},
    /* 72-88: gold mine */
    {IL_WORKS, IG_DIRT, 22, IB_INSET, 0}, {IL_HEAP, IG_DIRT, 12, IB_FULL, 3}, {IL_HEAP, IG_DIRT, 16, IB_FULL, 3},
    {IL_OFFICE, IG_DIRT, 18, IB_INSET, 0}, {IL_WORKS, IG_DIRT, 26, IB_FULL, 0}, {IL_PIPES, IG_DIRT, 16, IB_INSET, 0},
    {IL_CHIMNEY, IG_DIRT, 40, IB_SMALL, 2}, {IL_HEADFRAME, IG_DIRT, 40, IB_SMALL, 2}, {IL_HEAP, IG_DIRT, 10, IB_FULL, 3},
    {IL_WORKS, IG_DIRT, 18, IB_INSET, 3}, {IL_TANK, IG_DIRT, 16, IB_INSET, 0}, {IL_HEAP, IG_DIRT, 14, IB_FULL, 0},
    {IL_WORKS, IG_DIRT, 20, IB_FULL, 0}, {IL_PIPES, IG_DIRT, 12, IB_FULL, 0}, {IL_OFFICE, IG_DIRT, 22, IB_INSET, 3},
    {IL_HEAP, IG_DIRT, 8, IB_FULL, 3}, {IL_HEADFRAME, IG_DIRT, 40, IB_SMALL, 2},
    /* 89-90: bank (sub-arctic, sub-tropical) */
    {IL_BANK, IG_CONCRETE, 34, IB_FULL, 1}, {IL_BANK, IG_CONCRETE, 34, IB_FULL, 1},
    /* 91-99: diamond mine */
    {IL_HEADFRAME, IG_DIRT, 44, IB_SMALL, 3}, {IL_WORKS, IG_DIRT, 24, IB_INSET, 2}, {IL_HEAP, IG_DIRT, 12, IB_FULL, 4},
    {IL_OFFICE, IG_DIRT, 20, IB_INSET, 2}, {IL_HEAP, IG_DIRT, 16, IB_FULL, 4}, {IL_PIPES, IG_DIRT, 18, IB_INSET, 2},
    {IL_WORKS, IG_DIRT, 18, IB_FULL, 2}, {IL_CHIMNEY, IG_DIRT, 36, IB_SMALL, 3}, {IL_HEAP, IG_DIRT, 10, IB_FULL, 4},
    /* 100-115: iron ore mine */
    {IL_HEADFRAME, IG_DIRT, 44, IB_SMALL, 4}, {IL_WORKS, IG_DIRT, 24, IB_FULL, 5}, {IL_HEAP, IG_DIRT, 14, IB_FULL, 5},
    {IL_HEAP, IG_DIRT, 10, IB_FULL, 5}, {IL_OFFICE, IG_DIRT, 18, IB_INSET, 5}, {IL_PIPES, IG_DIRT, 22, IB_INSET, 3},
    {IL_WORKS, IG_DIRT, 20, IB_INSET, 5}, {IL_HEAP, IG_DIRT, 16, IB_FULL, 5}, {IL_CHIMNEY, IG_DIRT, 40, IB_SMALL, 3},
    {IL_HEADFRAME, IG_DIRT, 44, IB_SMALL, 4}, {IL_HEAP, IG_DIRT, 12, IB_FULL, 5}, {IL_WORKS, IG_DIRT, 16, IB_FULL, 5},
    {IL_PIPES, IG_DIRT, 14, IB_FULL, 3}, {IL_HEAP, IG_DIRT, 8, IB_FULL, 5}, {IL_TANK, IG_DIRT, 16, IB_INSET, 4},
    {IL_OFFICE, IG_DIRT, 20, IB_INSET, 4},
    /* 116: fruit plantation, 117: rubber plantation */
    {IL_TREES, IG_GRASS, 22, IB_FULL, 1}, {IL_TREES, IG_GRASS, 30, IB_FULL, 2},
    /* 118-119: water supply, 120: water tower */
    {IL_WORKS, IG_DIRT, 18, IB_INSET, 6}, {IL_TANK, IG_DIRT, 16, IB_INSET, 4}, {IL_WATER_TOWER, IG_CONCRETE, 50, IB_SMALL, 0},
    /* 121-124: factory (sub-tropical) */
    {IL_HALL, IG_CONCRETE, 24, IB_FULL, LOOK_COMPANY_COLOUR}, {IL_CHIMNEY, IG_CONCRETE, 44, IB_SMALL, 2},
    {IL_OFFICE, IG_CONCRETE, 20, IB_INSET, LOOK_COMPANY_COLOUR}, {IL_WORKS, IG_CONCRETE, 18, IB_FULL, LOOK_COMPANY_COLOUR},
    /* 125-128: timber mill */
    {IL_WORKS, IG_DIRT, 24, IB_FULL, 4}, {IL_LOGS, IG_DIRT, 12, IB_FULL, 0}, {IL_HALL, IG_DIRT, 20, IB_FULL, 4},
    {IL_OFFICE, IG_DIRT, 16, IB_INSET, 4},
    /* 129-130: candyfloss grove */
    {IL_TREES, IG_TOY, 34, IB_FULL, 3}, {IL_STUMPS, IG_TOY, 6, IB_FULL, 3},
    /* 131-134: sweet factory */
    {IL_HALL, IG_TOY, 24, IB_FULL, 6}, {IL_CHIMNEY, IG_TOY, 44, IB_SMALL, 4}, {IL_WORKS, IG_TOY, 22, IB_FULL, 6},
    {IL_OFFICE, IG_TOY, 18, IB_INSET, 6},
    /* 135-136: spring quarry */
    {IL_HEAP, IG_TOY, 16, IB_FULL, 6}, {IL_HEAP, IG_TOY, 6, IB_FULL, 6},
    /* 137: berry grove */
    {IL_TREES, IG_TOY, 24, IB_FULL, 4},
    /* 138-141: toy shop */
    {IL_SHOP, IG_TOY, 24, IB_FULL, 0}, {IL_SHOP, IG_TOY, 24, IB_FULL, 1}, {IL_SHOP, IG_TOY, 20, IB_FULL, 2},
    {IL_SHOP, IG_TOY, 20, IB_FULL, 3},
    /* 142-147: toy factory */
    {IL_HALL, IG_TOY, 26, IB_FULL, 7}, {IL_WORKS, IG_TOY, 16, IB_FULL, 7}, {IL_CHIMNEY, IG_TOY, 40, IB_SMALL, 5},
    {IL_OFFICE, IG_TOY, 20, IB_INSET, 7}, {IL_HALL, IG_TOY, 22, IB_FULL, 7}, {IL_WORKS, IG_TOY, 18, IB_FULL, 7},
    /* 148-155: resin pit */
    {IL_FOUNTAIN, IG_TOY, 10, IB_FULL, 0}, {IL_FOUNTAIN, IG_TOY, 10, IB_FULL, 1}, {IL_TANK, IG_TOY, 18, IB_INSET, 5},
    {IL_PIPES, IG_TOY, 14, IB_FULL, 4}, {IL_WORKS, IG_TOY, 20, IB_INSET, 5}, {IL_FOUNTAIN, IG_TOY, 10, IB_FULL, 2},
    {IL_TANK, IG_TOY, 22, IB_INSET, 6}, {IL_OFFICE, IG_TOY, 18, IB_INSET, 5},
    /* 156-159: lemonade works */
    {IL_HALL, IG_TOY, 24, IB_FULL, 2}, {IL_TANK, IG_TOY, 26, IB_INSET, 2}, {IL_WORKS, IG_TOY, 20, IB_FULL, 2},
    {IL_OFFICE, IG_TOY, 18, IB_INSET, 2},
    /* 160-163: foam well */
    {IL_MACHINE, IG_TOY, 24, IB_INSET, 0}, {IL_FOUNTAIN, IG_TOY, 12, IB_FULL, 3}, {IL_MACHINE, IG_TOY, 20, IB_INSET, 1},
    {IL_TANK, IG_TOY, 18, IB_INSET, 7},
    /* 164-166: caramel quarry */
    {IL_HEAP, IG_TOY, 14, IB_FULL, 7}, {IL_WORKS, IG_TOY, 16, IB_INSET, 3}, {IL_HEAP, IG_TOY, 10, IB_FULL, 7},
    /* 167-174: syrup spring */
    {IL_TANK, IG_TOY, 20, IB_INSET, 1}, {IL_PIPES, IG_TOY, 14, IB_FULL, 1}, {IL_WORKS, IG_TOY, 22, IB_FULL, 1},
    {IL_OFFICE, IG_TOY, 18, IB_INSET, 1}, {IL_TANK, IG_TOY, 16, IB_FULL, 6}, {IL_FOUNTAIN, IG_TOY, 10, IB_FULL, 4},
    {IL_WORKS, IG_TOY, 18, IB_INSET, 1}, {IL_HEADFRAME, IG_TOY, 36, IB_SMALL, 5},
}};

#endif /* ECONOMY_INDUSTRY_TABLE_H */
