/** @file sprite_ids.h The fixed SpriteID layout of the base graphics and the ids the game code draws by name. */
#ifndef GFX_SPRITE_IDS_H
#define GFX_SPRITE_IDS_H

#include "core/stdafx.h"

using SpriteID = uint32;

/** Number of sprite slots; ids run from 0 to MAX_SPRITES - 1. */
static constexpr SpriteID MAX_SPRITES = 16383;

/* Sprite image word: bits 0-13 the sprite, bit 15 recolour, bits 16-29 the recolour sprite, bit 31 translucent. */
static constexpr uint32 SPRITE_MASK = 0x3FFF;
static constexpr uint32 SPRITE_RECOLOUR_FLAG = 1u << 15;
static constexpr uint32 SPRITE_REMAP_SHIFT = 16;
static constexpr uint32 SPRITE_TRANSPARENT_FLAG = 1u << 31;

/* Fixed bases of the files loaded after the main file. */
static constexpr SpriteID SPR_FURTHER_FILES_BASE = 4793;
static constexpr SpriteID SPR_SIGNALS_BASE = 4896;
static constexpr SpriteID SPR_CANALS_BASE = 5382;
static constexpr SpriteID SPR_SLOPES_BASE = 5452;
static constexpr SpriteID SPR_AUTORAIL_BASE = 5530;
static constexpr SpriteID SPR_ELRAIL_BASE = 5585;
static constexpr SpriteID SPR_2CCMAP_BASE = 5638;
static constexpr SpriteID SPR_CORVANE_BASE = 5894;
static constexpr SpriteID SPR_AIRPORTS_BASE = 6010;

/* Cursors. */
static constexpr SpriteID SPR_CURSOR_MOUSE = 0;
static constexpr SpriteID SPR_CURSOR_BUSY = 1;

/* Fonts: 224 glyphs each for the characters 32-255. */
static constexpr SpriteID SPR_FONT_NORMAL_BASE = 2;
static constexpr SpriteID SPR_FONT_SMALL_BASE = 226;
static constexpr SpriteID SPR_FONT_LARGE_BASE = 450;
static constexpr uint FONT_GLYPH_COUNT = 224;
static constexpr SpriteID SPR_ARROW_UP = 98;   ///< normal-font glyph of U+E280
static constexpr SpriteID SPR_ARROW_DOWN = 140; ///< normal-font glyph of U+E2AA
static constexpr SpriteID SPR_ARROW_UP_SMALL = 322;
static constexpr SpriteID SPR_STATION_ICON_RAIL = 118; ///< 118-122: rail, lorry, bus, airport, dock glyphs
static constexpr SpriteID SPR_FORCED_HEIGHT_GLYPH = 142;

/* Main toolbar and window icons. */
static constexpr SpriteID SPR_IMG_SUBSIDIES = 679;
static constexpr SpriteID SPR_IMG_NEWS = 680;
static constexpr SpriteID SPR_CENTRE_VIEW_VEHICLE = 683;
static constexpr SpriteID SPR_IMG_COMPANY_LEAGUE = 684;
static constexpr SpriteID SPR_SEND_TRAIN_TODEPOT = 685;
static constexpr SpriteID SPR_SEND_ROADVEH_TODEPOT = 686;
static constexpr SpriteID SPR_SEND_AIRCRAFT_TODEPOT = 687;
static constexpr SpriteID SPR_SEND_SHIP_TODEPOT = 688;
static constexpr SpriteID SPR_IGNORE_SIGNALS = 689;
static constexpr SpriteID SPR_SHOW_ORDERS = 690;
static constexpr SpriteID SPR_SHOW_VEHICLE_DETAILS = 691;
static constexpr SpriteID SPR_REFIT_VEHICLE = 692;
static constexpr SpriteID SPR_IMG_BUOY = 693;
static constexpr SpriteID SPR_IMG_TERRAFORM_UP = 694;
static constexpr SpriteID SPR_IMG_TERRAFORM_DOWN = 695;
static constexpr SpriteID SPR_CURSOR_RAISE_LAND = 696; ///< 696-698: animation frames
static constexpr SpriteID SPR_CURSOR_LOWER_LAND = 699; ///< 699-701
static constexpr SpriteID SPR_CURSOR_BUOY = 702;
static constexpr SpriteID SPR_IMG_DYNAMITE = 703;
static constexpr SpriteID SPR_CURSOR_DEMOLISH = 704; ///< 704-707
static constexpr SpriteID SPR_IMG_SMALLMAP = 708;
static constexpr SpriteID SPR_IMG_MUSIC = 713;
static constexpr SpriteID SPR_FORCE_VEHICLE_TURN = 715;
static constexpr SpriteID SPR_CURSOR_ORDER_GOTO = 716; ///< 716-718
static constexpr SpriteID SPR_CURSOR_QUERY = 719;
static constexpr SpriteID SPR_CURSOR_HQ = 720;
static constexpr SpriteID SPR_CURSOR_SHIP_DEPOT = 721;
static constexpr SpriteID SPR_CURSOR_SIGN = 722;
static constexpr SpriteID SPR_IMG_QUERY = 723; ///< help button, and drawn for every sprite without data
static constexpr SpriteID SPR_MISSING_SPRITE = SPR_IMG_QUERY;
static constexpr SpriteID SPR_IMG_SAVE = 724; ///< 725 is its lowered form
static constexpr SpriteID SPR_IMG_PAUSE = 726;
static constexpr SpriteID SPR_IMG_BUILDRAIL = 727;
static constexpr SpriteID SPR_IMG_BUILDROAD = 728;
static constexpr SpriteID SPR_IMG_BUILDWATER = 729;
static constexpr SpriteID SPR_IMG_BUILDAIR = 730;
static constexpr SpriteID SPR_IMG_TRAINLIST = 731;
static constexpr SpriteID SPR_IMG_TRUCKLIST = 732;
static constexpr SpriteID SPR_IMG_SHIPLIST = 733;
static constexpr SpriteID SPR_IMG_AIRPLANESLIST = 734;
static constexpr SpriteID SPR_IMG_ZOOMIN = 735;
static constexpr SpriteID SPR_IMG_ZOOMOUT = 736;
static constexpr SpriteID SPR_IMG_FINANCES = 737;
static constexpr SpriteID SPR_IMG_SHOW_COUNTOURS = 738;
static constexpr SpriteID SPR_IMG_SHOW_VEHICLES = 739;
static constexpr SpriteID SPR_IMG_SHOW_ROUTES = 740;
static constexpr SpriteID SPR_IMG_INDUSTRY = 741;
static constexpr SpriteID SPR_IMG_PLANTTREES = 742;
static constexpr SpriteID SPR_IMG_COMPANY_GENERAL = 743;
static constexpr SpriteID SPR_IMG_GRAPHS = 745;
static constexpr SpriteID SPR_COMPANY_ICON = 747;
static constexpr SpriteID SPR_IMG_SETTINGS = 751;
static constexpr SpriteID SPR_SELECT_TILE = 752; ///< 752-770: outline per slope (+ slope offset)
static constexpr SpriteID SPR_DOT = 774;
static constexpr SpriteID SPR_DOT_SMALL = 4078; ///< the corner dot at zoom level 2
static constexpr SpriteID SPR_IMG_TOWN = 4077;

/* Recolour maps (pseudo sprites: one leading byte, then 256 palette entries). */
static constexpr SpriteID PALETTE_SEL_TILE_RED = 771;
static constexpr SpriteID PALETTE_SEL_TILE_RED_AUTORAIL = 772;
static constexpr SpriteID PALETTE_SEL_TILE_BLUE = 773;
static constexpr SpriteID PALETTE_RECOLOUR_START = 775; ///< 775 + company colour (0-15)
static constexpr SpriteID PALETTE_TO_YELLOW = 778;
static constexpr SpriteID PALETTE_TO_RED = 779;
static constexpr SpriteID PALETTE_TO_GREEN = 781;
static constexpr SpriteID PALETTE_TO_GREY = 789;
static constexpr SpriteID PALETTE_TO_BARE_LAND = 791;
static constexpr SpriteID PALETTE_TO_TRANSPARENT = 802;
static constexpr SpriteID PALETTE_NEWSPAPER = 803;
static constexpr SpriteID PALETTE_CRASH = 804;
static constexpr uint COLOUR_COUNT = 16;
/** Bytes 198-205 of each company recolour map form that colour's eight-step ramp. */
static constexpr uint COLOUR_RAMP_FIRST_BYTE = 198;

/* President faces: 805-989. */
static constexpr SpriteID SPR_FACE_FIRST = 805;
static constexpr SpriteID SPR_FACE_BACKGROUND = 874;
static constexpr SpriteID SPR_FACE_LAST = 989;

/* Foundations, the void tile and the ground families (19 sprites each: + slope offset). */
static constexpr SpriteID SPR_FOUNDATION_BASE = 989; ///< + slope 1-14: full foundations
static constexpr SpriteID SPR_SHADOW_CELL = 1004;    ///< the void tile beyond the map edge
static constexpr SpriteID SPR_VOID = SPR_SHADOW_CELL;
static constexpr SpriteID SPR_FLAT_BARE_LAND = 3924;    ///< grass density 0
static constexpr SpriteID SPR_FLAT_1_THIRD_GRASS = 3943; ///< density 1
static constexpr SpriteID SPR_FLAT_2_THIRD_GRASS = 3962; ///< density 2
static constexpr SpriteID SPR_FLAT_GRASS_TILE = 3981;   ///< density 3 (full grass)
static constexpr SpriteID SPR_FLAT_ROUGH_LAND = 4000;
static constexpr SpriteID SPR_FLAT_ROUGH_LAND_1 = 4019; ///< 4019-4022: extra flat rough variants
static constexpr SpriteID SPR_FLAT_ROCKY_LAND = 4023;
static constexpr SpriteID SPR_FLAT_WATER_TILE = 4061;
static constexpr SpriteID SPR_SHORE_BASE = 4062; ///< 4062-4069: coast, see _coast_sprite_by_slope
static constexpr SpriteID SPR_SHIP_DEPOT_BASE = 4070;
static constexpr SpriteID SPR_BUOY_GROUND = 4076;
static constexpr SpriteID SPR_FIELD_FENCES_BASE = 4090; ///< 6 kinds x 6
static constexpr SpriteID SPR_FARMLAND_BASE = 4126;     ///< 9 growth stages x 19
static constexpr SpriteID SPR_SNOW_DESERT_BASE = 4493;  ///< densities 0-3 x 19
static constexpr SpriteID SPR_FLAT_SNOW_DESERT_TILE = 4550;
static constexpr SpriteID SPR_OWNED_LAND = 4790;
static constexpr SpriteID SPR_CURSOR_BUY_LAND = 4792;

/* Cursors of the construction tools and the placement buttons. */
static constexpr SpriteID SPR_CURSOR_ROAD_DEPOT = 1297;
static constexpr SpriteID SPR_CURSOR_RAIL_STATION = 1300;
static constexpr SpriteID SPR_CURSOR_ROAD_Y = 1311;
static constexpr SpriteID SPR_CURSOR_ROAD_X = 1312;
static constexpr SpriteID SPR_CURSOR_TREE = 2010;
static constexpr SpriteID SPR_CURSOR_ROAD_TUNNEL = 2433;
static constexpr SpriteID SPR_CURSOR_BRIDGE = 2593;
static constexpr SpriteID SPR_CURSOR_AIRPORT = 2724;
static constexpr SpriteID SPR_CURSOR_BUS_STOP = 2725;
static constexpr SpriteID SPR_CURSOR_TRUCK_STOP = 2726;
static constexpr SpriteID SPR_CURSOR_DOCK = 3668;
static constexpr SpriteID SPR_CURSOR_TOWN = 4080;
static constexpr SpriteID SPR_CURSOR_INDUSTRY = 4081;
static constexpr SpriteID SPR_CURSOR_WAYPOINT = 5901;
static constexpr SpriteID SPR_CURSOR_CANAL = 5902;
static constexpr SpriteID SPR_CURSOR_LOCK = 5951;
static constexpr SpriteID SPR_CURSOR_LEVEL_LAND = 5956;

/* The construction toolbars' own buttons (slots the base set leaves free). */
static constexpr SpriteID SPR_IMG_WAYPOINT = 2011;
static constexpr SpriteID SPR_IMG_RAIL_STATION = 2012; ///< 40 wide
static constexpr SpriteID SPR_IMG_SIGNALS = 2013;
static constexpr SpriteID SPR_IMG_BRIDGE = 2014; ///< 40 wide
static constexpr SpriteID SPR_IMG_REMOVE = 2015;
static constexpr SpriteID SPR_IMG_LANDSCAPING = 2016;
static constexpr SpriteID SPR_IMG_ROAD_Y = 2017;
static constexpr SpriteID SPR_IMG_ROAD_X = 2018;
static constexpr SpriteID SPR_IMG_ROAD_DEPOT = 2019;
static constexpr SpriteID SPR_IMG_BUS_STOP = 2020;
static constexpr SpriteID SPR_IMG_TRUCK_STOP = 2021;
static constexpr SpriteID SPR_IMG_CANAL = 2022;
static constexpr SpriteID SPR_IMG_LOCK = 2023;
static constexpr SpriteID SPR_IMG_SHIP_DEPOT = 2024;
static constexpr SpriteID SPR_IMG_SHIP_DOCK = 2025;
static constexpr SpriteID SPR_IMG_AIRPORT = 2026; ///< 40 wide
static constexpr SpriteID SPR_IMG_BUY_LAND = 2027;
static constexpr SpriteID SPR_IMG_BUOY_BUTTON = 2028;
/** The station view's vehicle list buttons, within 12 x 10: trains, road vehicles, aircraft, ships. */
static constexpr SpriteID SPR_STATION_VIEW_TRAINS = 2029;
static constexpr SpriteID SPR_STATION_VIEW_ROAD_VEHICLES = 2030;
static constexpr SpriteID SPR_STATION_VIEW_AIRCRAFT = 2031;
static constexpr SpriteID SPR_STATION_VIEW_SHIPS = 2032;
static constexpr uint GROUND_FAMILY_SIZE = 19;

/* Further files: high-score backgrounds, title logo, height stamps, climate icons. */
static constexpr SpriteID SPR_HIGHSCORE_BG = 4804;
static constexpr SpriteID SPR_ENDGAME_BG = 4814;
static constexpr SpriteID SPR_ENDGAME_PERFECT_BG = 4824;
static constexpr SpriteID SPR_HEIGHT_STAMPS = 4845; ///< 4845-4881
static constexpr SpriteID SPR_SELECT_TEMPERATE = 4882;
static constexpr SpriteID SPR_SELECT_SUB_ARCTIC = 4884;
static constexpr SpriteID SPR_SELECT_SUB_TROPICAL = 4886;
static constexpr SpriteID SPR_SELECT_TOYLAND = 4888;

/* Canals and locks. */
static constexpr SpriteID SPR_CANALS_LOCK_BASE = SPR_CANALS_BASE + 5;   ///< 5387
static constexpr SpriteID SPR_CANALS_BANK_BASE = SPR_CANALS_BASE + 57;  ///< 5439: NE, SE, SW, NW edges

/* Sprites of this system's own file corvane.bsx. */
static constexpr SpriteID SPR_WAYPOINT_X_1 = 5909;
static constexpr SpriteID SPR_COLOUR_BOX = 5914;
static constexpr SpriteID SPR_BLOT = 5923;
static constexpr SpriteID SPR_IMG_FASTFORWARD = 5948;
static constexpr SpriteID SPR_PIN_UP = 5949;
static constexpr SpriteID SPR_PIN_DOWN = 5950;
static constexpr SpriteID SPR_BOX_EMPTY = 5953;
static constexpr SpriteID SPR_BOX_CHECKED = 5954;
static constexpr SpriteID SPR_WINDOW_RESIZE = 5981;
static constexpr SpriteID SPR_ARROW_DOWN_SMALL = 5982;
static constexpr SpriteID SPR_ARROW_UP_SMALL_RIGHT = 5983;
static constexpr SpriteID SPR_ARROW_LEFT = 5984;
static constexpr SpriteID SPR_ARROW_RIGHT = 5985;
static constexpr SpriteID SPR_HOUSE_ICON = 5988;

/* Vehicles and effects. */
static constexpr SpriteID SPR_FLAG_VEH_STOPPED = 3090;
static constexpr SpriteID SPR_FLAG_VEH_RUNNING = 3091;
static constexpr SpriteID SPR_SMOKE_BASE = 2040;

#endif /* GFX_SPRITE_IDS_H */
