/** @file airport_table.cpp The row tables, sizes, hangars and positions of every airport type. */
#include "vehicle/airport_table.h"

/*
 * Each machine lists, position by position, its rows {position, heading, block mask, next position}; the first row
 * of a position is its head element. Hangars come first, matched by index with the hangar offsets. Block bits
 * 0-5 and 22-23 belong to terminals 1-8 and bits 6-7 and 24-25 to helipads 1-4; every other bit is a stretch of
 * taxiway or runway of its own airport. A few rows look odd (type 8's hangar leads straight to position 8, type 7's
 * position 36 back to 0) but stay as they are: aircraft of stored games may stand on them.
 */

static constexpr AirportStateRow AIRPORT_ROWS_END = {MAX_ELEMENTS, 0, 0, 0};

// clang-format off
/* Type 0: 4 x 3, one runway, two terminals, one hangar. */
static constexpr AirportStateRow _airport_rows_0[] = {
	{0, HANGAR, BLOCK_NONE, 1},
	{1, HEADING_GROUP, 0x100, 0},
	{1, HANGAR, 0, 0},
	{1, TERMINAL_1, 0x1, 2},
	{1, TERMINAL_2, 0, 4},
	{1, HELITAKEOFF, 0, 19},
	{1, HEADING_ANY, 0, 6},
	{2, TERMINAL_1, 0x1, 1},
	{3, TERMINAL_2, 0x2, 5},
	{4, HEADING_GROUP, 0x100, 0},
	{4, TERMINAL_2, 0, 5},
	{4, HANGAR, 0, 1},
	{4, TAKEOFF_ROLL, 0, 6},
	{4, HELITAKEOFF, 0, 1},
	{5, HEADING_GROUP, 0x100, 0},
	{5, TERMINAL_2, 0x2, 3},
	{5, HEADING_ANY, 0, 4},
	{6, HEADING_ANY, 0x100, 7},
	{7, TAKEOFF_ROLL, 0x100, 8},
	{8, TAKEOFF_RUN, BLOCK_NONE, 9},
	{9, ENDTAKEOFF, BLOCK_NONE, 0},
	{10, AIRBORNE, BLOCK_NONE, 15},
	{10, APPROACH, 0, 11},
	{10, HELI_DESCENT, 0, 20},
	{11, APPROACH, 0x100, 12},
	{12, HEADING_ANY, 0x100, 13},
	{13, TOUCHDOWN, 0x100, 14},
	{13, TERMINAL_2, 0, 5},
	{13, HEADING_ANY, 0, 14},
	{14, HEADING_ANY, 0x100, 1},
	{15, HEADING_ANY, BLOCK_NONE, 16},
	{16, HEADING_ANY, BLOCK_NONE, 17},
	{17, HEADING_ANY, BLOCK_NONE, 18},
	{18, HEADING_ANY, BLOCK_NONE, 10},
	{19, HELITAKEOFF, BLOCK_NONE, 0},
	{20, HELI_DESCENT, 0x100, 21},
	{21, HELI_LANDED, 0x100, 1},
	AIRPORT_ROWS_END,
};

/* Type 1: 6 x 6, one runway, three terminals, one hangar. */
static constexpr AirportStateRow _airport_rows_1[] = {
	{0, HANGAR, BLOCK_NONE, 1},
	{0, TAKEOFF_ROLL, 0x800, 1},
	{0, HEADING_ANY, 0, 1},
	{1, HEADING_GROUP, 0x400, 0},
	{1, HANGAR, 0, 0},
	{1, TERMINAL_2, 0, 6},
	{1, TERMINAL_3, 0, 6},
	{1, HEADING_ANY, 0, 7},
	{2, TERMINAL_1, 0x1, 7},
	{2, TAKEOFF_ROLL, 0x800, 7},
	{2, HEADING_ANY, 0, 7},
	{3, TERMINAL_2, 0x2, 5},
	{3, TAKEOFF_ROLL, 0x800, 5},
	{3, HEADING_ANY, 0, 5},
	{4, TERMINAL_3, 0x4, 5},
	{4, TAKEOFF_ROLL, 0x800, 5},
	{4, HEADING_ANY, 0, 5},
	{5, HEADING_GROUP, 0x400, 0},
	{5, TERMINAL_2, 0x2, 3},
	{5, TERMINAL_3, 0x4, 4},
	{5, HEADING_ANY, 0, 6},
	{6, HEADING_GROUP, 0x400, 0},
	{6, TERMINAL_2, 0, 5},
	{6, TERMINAL_3, 0, 5},
	{6, HANGAR, 0, 1},
	{6, HEADING_ANY, 0, 7},
	{7, HEADING_GROUP, 0x400, 0},
	{7, TERMINAL_1, 0x1, 2},
	{7, TAKEOFF_ROLL, 0x800, 8},
	{7, HELITAKEOFF, 0, 22},
	{7, HANGAR, 0, 1},
	{7, HEADING_ANY, 0, 6},
	{8, HEADING_ANY, 0x800, 9},
	{9, HEADING_ANY, 0x100, 10},
	{10, TAKEOFF_ROLL, 0x100, 11},
	{11, TAKEOFF_RUN, BLOCK_NONE, 12},
	{12, ENDTAKEOFF, BLOCK_NONE, 0},
	{13, AIRBORNE, BLOCK_NONE, 18},
	{13, APPROACH, 0, 14},
	{13, HELI_DESCENT, 0, 23},
	{14, APPROACH, 0x100, 15},
	{15, HEADING_ANY, 0x100, 16},
	{16, HEADING_ANY, 0x100, 17},
	{17, TOUCHDOWN, 0x1000, 7},
	{18, HEADING_ANY, BLOCK_NONE, 19},
	{19, HEADING_ANY, BLOCK_NONE, 20},
	{20, HEADING_ANY, BLOCK_NONE, 21},
	{21, HEADING_ANY, BLOCK_NONE, 13},
	{22, HELITAKEOFF, BLOCK_NONE, 0},
	{23, HELI_DESCENT, 0x1000, 24},
	{24, HELI_LANDED, 0x1000, 17},
	AIRPORT_ROWS_END,
};

/* Type 2 (and the oil rig): 1 x 1, one helipad, helicopters only. */
static constexpr AirportStateRow _airport_rows_2[] = {
	{0, PAD_1, 0x40, 1},
	{1, HELITAKEOFF, BLOCK_NONE, 0},
	{2, HEADING_GROUP, 0x100, 0},
	{2, HELI_DESCENT, 0, 3},
	{2, HELITAKEOFF, 0, 1},
	{3, HELI_DESCENT, 0x100, 4},
	{4, HELI_LANDED, 0x100, 4},
	{4, PAD_1, 0x40, 0},
	{4, HELITAKEOFF, 0, 2},
	{5, HEADING_ANY, BLOCK_NONE, 6},
	{6, HEADING_ANY, BLOCK_NONE, 7},
	{7, HEADING_ANY, BLOCK_NONE, 8},
	{8, AIRBORNE, BLOCK_NONE, 5},
	{8, HELI_DESCENT, 0x40, 2},
	AIRPORT_ROWS_END,
};

/* Type 3: 6 x 6, a take-off runway beside the landing runway, three terminals, one hangar. */
static constexpr AirportStateRow _airport_rows_3[] = {
	{0, HANGAR, BLOCK_NONE, 1},
	{1, HEADING_GROUP, 0x400, 0},
	{1, HANGAR, 0, 0},
	{1, TERMINAL_2, 0, 6},
	{1, TERMINAL_3, 0, 6},
	{1, HEADING_ANY, 0, 7},
	{2, TERMINAL_1, 0x1, 7},
	{3, TERMINAL_2, 0x2, 5},
	{4, TERMINAL_3, 0x4, 5},
	{5, HEADING_GROUP, 0x400, 0},
	{5, TERMINAL_2, 0x2, 3},
	{5, TERMINAL_3, 0x4, 4},
	{5, HEADING_ANY, 0, 6},
	{6, HEADING_GROUP, 0x400, 0},
	{6, TERMINAL_2, 0, 5},
	{6, TERMINAL_3, 0, 5},
	{6, HANGAR, 0, 1},
	{6, HEADING_ANY, 0, 7},
	{7, HEADING_GROUP, 0x400, 0},
	{7, TERMINAL_1, 0x1, 2},
	{7, TAKEOFF_ROLL, 0, 8},
	{7, HELITAKEOFF, 0, 23},
	{7, HANGAR, 0, 1},
	{7, HEADING_ANY, 0, 6},
	{8, HEADING_ANY, 0x800, 9},
	{9, HEADING_ANY, 0x200, 10},
	{10, TAKEOFF_ROLL, 0x200, 11},
	{11, TAKEOFF_RUN, BLOCK_NONE, 12},
	{12, ENDTAKEOFF, BLOCK_NONE, 0},
	{13, AIRBORNE, BLOCK_NONE, 19},
	{13, APPROACH, 0, 14},
	{13, HELI_DESCENT, 0, 25},
	{14, APPROACH, 0x100, 15},
	{15, HEADING_ANY, 0x100, 16},
	{16, HEADING_GROUP, 0x100, 0},
	{16, TOUCHDOWN, 0x1000, 17},
	{17, HEADING_GROUP, 0x200, 0},
	{17, TOUCHDOWN, 0x1000, 18},
	{18, TOUCHDOWN, 0x1000, 7},
	{19, HEADING_ANY, BLOCK_NONE, 20},
	{20, HEADING_ANY, BLOCK_NONE, 21},
	{21, HEADING_ANY, BLOCK_NONE, 22},
	{22, HEADING_ANY, BLOCK_NONE, 13},
	{23, HEADING_ANY, BLOCK_NONE, 24},
	{24, HELITAKEOFF, BLOCK_NONE, 0},
	{25, HELI_DESCENT, 0x1000, 26},
	{26, HELI_LANDED, 0x1000, 18},
	AIRPORT_ROWS_END,
};

/* Type 4: 7 x 7, a take-off and a landing runway, two groups of three terminals, two helipads, two hangars. */
static constexpr AirportStateRow _airport_rows_4[] = {
	{0, HANGAR, BLOCK_NONE, 2},
	{0, HEADING_GROUP, 0x4000, 0},
	{0, HEADING_GROUP, 0x20000, 1},
	{0, HELITAKEOFF, 0x40, 2},
	{0, HEADING_ANY, 0, 2},
	{1, HANGAR, BLOCK_NONE, 3},
	{1, HEADING_GROUP, 0x10000, 1},
	{1, HELITAKEOFF, 0x80, 3},
	{1, HEADING_ANY, 0, 3},
	{2, HEADING_GROUP, 0x2000, 0},
	{2, HANGAR, 0, 0},
	{2, TERMINAL_4, 0, 12},
	{2, TERMINAL_5, 0, 12},
	{2, TERMINAL_6, 0, 12},
	{2, PAD_1, 0, 12},
	{2, PAD_2, 0, 12},
	{2, HELITAKEOFF, 0, 12},
	{2, HEADING_ANY, 0, 23},
	{3, HEADING_GROUP, 0x10000, 0},
	{3, HANGAR, 0, 1},
	{3, HEADING_ANY, 0, 18},
	{4, TERMINAL_1, 0x1, 23},
	{4, HANGAR, 0x2000, 23},
	{4, HEADING_ANY, 0, 23},
	{5, TERMINAL_2, 0x2, 24},
	{5, HANGAR, 0x2000, 24},
	{5, HEADING_ANY, 0, 24},
	{6, TERMINAL_3, 0x4, 25},
	{6, HANGAR, 0x2000, 25},
	{6, HEADING_ANY, 0, 25},
	{7, TERMINAL_4, 0x8, 16},
	{7, HANGAR, 0x10000, 16},
	{7, HEADING_ANY, 0, 16},
	{8, TERMINAL_5, 0x10, 17},
	{8, HANGAR, 0x10000, 17},
	{8, HEADING_ANY, 0, 17},
	{9, TERMINAL_6, 0x20, 18},
	{9, HANGAR, 0x10000, 18},
	{9, HEADING_ANY, 0, 18},
	{10, PAD_1, 0x40, 10},
	{10, HANGAR, 0x10000, 16},
	{10, HELITAKEOFF, 0, 47},
	{11, PAD_2, 0x80, 11},
	{11, HANGAR, 0x10000, 17},
	{11, HELITAKEOFF, 0, 48},
	{12, HEADING_ANY, 0x20000, 13},
	{13, HEADING_ANY, 0x20000, 14},
	{14, HEADING_ANY, 0x40000, 15},
	{15, HEADING_ANY, 0x40000, 16},
	{16, HEADING_GROUP, 0x8000, 0},
	{16, TERMINAL_4, 0x8, 7},
	{16, PAD_1, 0x40, 10},
	{16, HELITAKEOFF, 0x40, 10},
	{16, HEADING_ANY, 0, 17},
	{17, HEADING_GROUP, 0x8000, 0},
	{17, TERMINAL_5, 0x10, 8},
	{17, TERMINAL_4, 0, 16},
	{17, PAD_1, 0, 16},
	{17, PAD_2, 0x80, 11},
	{17, HELITAKEOFF, 0x80, 11},
	{17, HEADING_ANY, 0, 18},
	{18, HEADING_GROUP, 0x8000, 0},
	{18, TERMINAL_6, 0x20, 9},
	{18, TAKEOFF_ROLL, 0, 19},
	{18, HANGAR, 0x10000, 3},
	{18, HEADING_ANY, 0, 17},
	{19, HEADING_ANY, 0x80000, 20},
	{20, HEADING_ANY, 0x80000, 21},
	{21, HEADING_ANY, 0x100000, 22},
	{22, HEADING_ANY, 0x100000, 26},
	{23, HEADING_GROUP, 0x4000, 0},
	{23, TERMINAL_1, 0x1, 4},
	{23, HANGAR, 0x2000, 2},
	{23, HEADING_ANY, 0, 24},
	{24, HEADING_GROUP, 0x4000, 0},
	{24, TERMINAL_2, 0x2, 5},
	{24, TERMINAL_1, 0, 23},
	{24, HANGAR, 0, 23},
	{24, HEADING_ANY, 0, 25},
	{25, HEADING_GROUP, 0x4000, 0},
	{25, TERMINAL_3, 0x4, 6},
	{25, TAKEOFF_ROLL, 0, 26},
	{25, HEADING_ANY, 0, 24},
	{26, HEADING_GROUP, 0x400, 0},
	{26, TAKEOFF_ROLL, 0, 27},
	{26, HEADING_ANY, 0, 25},
	{27, HEADING_ANY, 0x800, 28},
	{28, TAKEOFF_ROLL, 0x800, 29},
	{29, HEADING_ANY, 0x200, 30},
	{30, TAKEOFF_RUN, BLOCK_NONE, 31},
	{31, ENDTAKEOFF, BLOCK_NONE, 0},
	{32, AIRBORNE, BLOCK_NONE, 37},
	{32, APPROACH, 0, 33},
	{32, HELI_DESCENT, 0, 41},
	{33, APPROACH, 0x100, 34},
	{34, HEADING_ANY, 0x100, 35},
	{35, HEADING_ANY, 0x100, 36},
	{36, TOUCHDOWN, 0x1000, 36},
	{36, HEADING_GROUP, 0x4000, 0},
	{36, HEADING_GROUP, 0x20000, 1},
	{36, TERMINAL_4, 0, 12},
	{36, TERMINAL_5, 0, 12},
	{36, TERMINAL_6, 0, 12},
	{36, HEADING_ANY, 0, 2},
	{37, HEADING_ANY, BLOCK_NONE, 38},
	{38, HEADING_ANY, BLOCK_NONE, 39},
	{39, HEADING_ANY, BLOCK_NONE, 40},
	{40, HEADING_ANY, BLOCK_NONE, 32},
	{41, HELI_DESCENT, 0x200000, 42},
	{42, HELI_LANDED, 0x200000, 42},
	{42, PAD_1, 0, 43},
	{42, PAD_2, 0, 44},
	{42, HANGAR, 0, 49},
	{43, HEADING_ANY, BLOCK_NONE, 45},
	{44, HEADING_ANY, BLOCK_NONE, 46},
	{45, HEADING_GROUP, BLOCK_NONE, 0},
	{45, PAD_1, 0x40, 10},
	{46, HEADING_GROUP, BLOCK_NONE, 0},
	{46, PAD_2, 0x80, 11},
	{47, HELITAKEOFF, BLOCK_NONE, 0},
	{48, HELITAKEOFF, BLOCK_NONE, 0},
	{49, HEADING_ANY, 0x10000, 50},
	{50, HEADING_ANY, 0x10000, 3},
	AIRPORT_ROWS_END,
};

/* Type 5: 5 x 4, one runway, three terminals, two helipads, one hangar. */
static constexpr AirportStateRow _airport_rows_5[] = {
	{0, HANGAR, BLOCK_NONE, 1},
	{0, HELITAKEOFF, 0x80, 1},
	{0, HEADING_ANY, 0, 1},
	{1, HEADING_GROUP, 0x400, 0},
	{1, HANGAR, 0, 0},
	{1, TAKEOFF_ROLL, 0, 11},
	{1, TERMINAL_1, 0x400, 10},
	{1, TERMINAL_2, 0x400, 10},
	{1, TERMINAL_3, 0x400, 10},
	{1, PAD_1, 0x400, 10},
	{1, PAD_2, 0x400, 10},
	{1, HELITAKEOFF, 0x400, 10},
	{1, HEADING_ANY, 0, 0},
	{2, HEADING_GROUP, 0x2000, 2},
	{2, HANGAR, 0, 8},
	{2, TERMINAL_1, 0, 8},
	{2, TERMINAL_2, 0, 8},
	{2, TERMINAL_3, 0, 8},
	{2, PAD_1, 0, 8},
	{2, PAD_2, 0, 8},
	{2, HELITAKEOFF, 0, 8},
	{2, HEADING_ANY, 0, 2},
	{3, TERMINAL_1, 0x1, 8},
	{3, HANGAR, 0, 8},
	{3, TAKEOFF_ROLL, 0, 8},
	{3, HEADING_ANY, 0, 3},
	{4, TERMINAL_2, 0x2, 9},
	{4, HANGAR, 0, 9},
	{4, TAKEOFF_ROLL, 0, 9},
	{4, HEADING_ANY, 0, 4},
	{5, TERMINAL_3, 0x4, 10},
	{5, HANGAR, 0, 10},
	{5, TAKEOFF_ROLL, 0, 10},
	{5, HEADING_ANY, 0, 5},
	{6, PAD_1, 0x40, 6},
	{6, HANGAR, 0x400, 9},
	{6, HELITAKEOFF, 0, 35},
	{7, PAD_2, 0x80, 7},
	{7, HANGAR, 0x400, 10},
	{7, HELITAKEOFF, 0, 36},
	{8, HEADING_GROUP, 0x400, 8},
	{8, TAKEOFF_ROLL, 0x400, 9},
	{8, HANGAR, 0x400, 9},
	{8, TERMINAL_1, 0x1, 3},
	{8, HEADING_ANY, 0x400, 9},
	{9, HEADING_GROUP, 0x400, 9},
	{9, TAKEOFF_ROLL, 0x400, 10},
	{9, HANGAR, 0x400, 10},
	{9, TERMINAL_2, 0x2, 4},
	{9, PAD_1, 0x40, 6},
	{9, HELITAKEOFF, 0x40, 6},
	{9, TERMINAL_1, 0x400, 8},
	{9, HEADING_ANY, 0x400, 10},
	{10, HEADING_GROUP, 0x400, 10},
	{10, TERMINAL_3, 0x4, 5},
	{10, PAD_1, 0, 9},
	{10, PAD_2, 0x80, 7},
	{10, HELITAKEOFF, 0x80, 7},
	{10, TAKEOFF_ROLL, 0x400, 1},
	{10, HANGAR, 0x400, 1},
	{10, HEADING_ANY, 0x400, 9},
	{11, HEADING_ANY, 0x800, 12},
	{12, TAKEOFF_ROLL, 0x100, 13},
	{13, HEADING_ANY, 0x100, 14},
	{14, TAKEOFF_RUN, 0x100, 15},
	{15, ENDTAKEOFF, BLOCK_NONE, 0},
	{16, AIRBORNE, BLOCK_NONE, 21},
	{16, APPROACH, 0x1000, 17},
	{16, HELI_DESCENT, 0, 25},
	{17, APPROACH, 0x100, 18},
	{18, HEADING_ANY, 0x100, 19},
	{19, HEADING_ANY, 0x100, 20},
	{20, TOUCHDOWN, 0x1000, 2},
	{21, HEADING_ANY, BLOCK_NONE, 22},
	{22, HEADING_ANY, BLOCK_NONE, 23},
	{23, HEADING_ANY, BLOCK_NONE, 24},
	{24, HEADING_ANY, BLOCK_NONE, 16},
	{25, HELI_DESCENT, 0x200000, 26},
	{26, HELI_LANDED, 0x200000, 26},
	{26, PAD_1, 0, 27},
	{26, PAD_2, 0, 28},
	{26, HANGAR, 0, 33},
	{27, HEADING_ANY, BLOCK_NONE, 29},
	{28, HEADING_ANY, BLOCK_NONE, 30},
	{29, HEADING_GROUP, BLOCK_NONE, 0},
	{29, PAD_1, 0x40, 6},
	{30, HEADING_GROUP, BLOCK_NONE, 0},
	{30, PAD_2, 0x80, 7},
	{31, HELITAKEOFF, BLOCK_NONE, 0},
	{32, HELITAKEOFF, BLOCK_NONE, 0},
	{33, HEADING_ANY, 0x400, 34},
	{34, HEADING_ANY, 0x400, 1},
	{35, HEADING_ANY, 0x40, 31},
	{36, HEADING_ANY, 0x80, 32},
	AIRPORT_ROWS_END,
};

/* Type 6: 2 x 2, one helipad and a hangar, helicopters only. */
static constexpr AirportStateRow _airport_rows_6[] = {
	{0, HANGAR, BLOCK_NONE, 1},
	{1, HEADING_GROUP, 0x10000, 0},
	{1, HANGAR, 0, 0},
	{1, PAD_1, 0x40, 14},
	{1, HELITAKEOFF, 0, 15},
	{1, HEADING_ANY, 0, 0},
	{2, AIRBORNE, BLOCK_NONE, 3},
	{2, HELI_DESCENT, 0x200000, 7},
	{2, HANGAR, 0, 12},
	{2, HELITAKEOFF, BLOCK_NONE, 16},
	{3, HEADING_ANY, BLOCK_NONE, 4},
	{4, HEADING_ANY, BLOCK_NONE, 5},
	{5, HEADING_ANY, BLOCK_NONE, 6},
	{6, HEADING_ANY, BLOCK_NONE, 2},
	{7, HELI_DESCENT, 0x200000, 8},
	{8, HELI_LANDED, 0x200000, 8},
	{8, PAD_1, 0, 9},
	{8, HANGAR, 0, 12},
	{8, HEADING_ANY, 0, 2},
	{9, HEADING_ANY, BLOCK_NONE, 10},
	{10, HEADING_GROUP, BLOCK_NONE, 10},
	{10, PAD_1, 0x40, 14},
	{10, HANGAR, 0, 1},
	{10, HEADING_ANY, 0, 14},
	{11, HELITAKEOFF, BLOCK_NONE, 0},
	{12, HEADING_ANY, 0x10000, 13},
	{13, HEADING_ANY, 0x10000, 1},
	{14, PAD_1, 0x40, 14},
	{14, HANGAR, 0, 1},
	{14, HELITAKEOFF, 0, 17},
	{15, HELITAKEOFF, BLOCK_NONE, 0},
	{16, HELITAKEOFF, 0, 14},
	{17, HEADING_ANY, BLOCK_NONE, 11},
	AIRPORT_ROWS_END,
};

/* Type 7: 9 x 11, two take-off and two landing runways, two groups of four terminals, two helipads, two hangars. */
static constexpr AirportStateRow _airport_rows_7[] = {
	{0, HANGAR, BLOCK_NONE, 2},
	{0, HEADING_GROUP, 0x4004000, 0},
	{0, HEADING_GROUP, 0x4004000, 1},
	{0, TAKEOFF_ROLL, 0x4004000, 2},
	{0, HEADING_ANY, 0, 2},
	{1, HANGAR, BLOCK_NONE, 3},
	{1, HEADING_GROUP, 0x10000, 1},
	{1, HEADING_GROUP, 0x10000, 0},
	{1, HEADING_ANY, 0, 3},
	{2, HEADING_GROUP, 0x4000000, 0},
	{2, HEADING_GROUP, 0x4000, 0},
	{2, HEADING_GROUP, 0x4000, 1},
	{2, HANGAR, 0, 0},
	{2, TAKEOFF_ROLL, 0x4000, 27},
	{2, TERMINAL_5, 0, 26},
	{2, TERMINAL_6, 0, 26},
	{2, TERMINAL_7, 0, 26},
	{2, TERMINAL_8, 0, 26},
	{2, PAD_1, 0, 26},
	{2, PAD_2, 0, 26},
	{2, HELITAKEOFF, 0, 74},
	{2, HEADING_ANY, 0, 27},
	{3, HEADING_GROUP, 0x10000, 0},
	{3, HANGAR, 0, 1},
	{3, HELITAKEOFF, 0, 75},
	{3, HEADING_ANY, 0, 20},
	{4, TERMINAL_1, 0x1, 26},
	{4, HANGAR, 0x4004000, 26},
	{4, HEADING_ANY, 0, 26},
	{5, TERMINAL_2, 0x2, 27},
	{5, HANGAR, 0x4004000, 27},
	{5, HEADING_ANY, 0, 27},
	{6, TERMINAL_3, 0x4, 28},
	{6, HANGAR, 0x4004000, 28},
	{6, HEADING_ANY, 0, 28},
	{7, TERMINAL_4, 0x8, 29},
	{7, HANGAR, 0x4004000, 29},
	{7, HEADING_ANY, 0, 29},
	{8, TERMINAL_5, 0x10, 18},
	{8, HANGAR, 0x10000, 18},
	{8, HEADING_ANY, 0, 18},
	{9, TERMINAL_6, 0x20, 19},
	{9, HANGAR, 0x10000, 19},
	{9, HEADING_ANY, 0, 19},
	{10, TERMINAL_7, 0x400000, 20},
	{10, HANGAR, 0x10000, 20},
	{10, HEADING_ANY, 0, 20},
	{11, TERMINAL_8, 0x800000, 21},
	{11, HANGAR, 0x10000, 21},
	{11, HEADING_ANY, 0, 21},
	{12, PAD_1, 0x40, 12},
	{12, HANGAR, 0, 70},
	{12, HELITAKEOFF, 0, 72},
	{13, PAD_2, 0x80, 13},
	{13, HANGAR, 0, 71},
	{13, HELITAKEOFF, 0, 73},
	{14, HEADING_ANY, 0x20000, 15},
	{15, HEADING_ANY, 0x20000, 16},
	{16, HEADING_ANY, 0x40000, 17},
	{17, HEADING_ANY, 0x40000, 18},
	{18, HEADING_GROUP, 0x8000, 0},
	{18, TERMINAL_5, 0x10, 8},
	{18, TAKEOFF_ROLL, 0, 19},
	{18, HELITAKEOFF, 0x40, 19},
	{18, HEADING_ANY, 0x80000, 19},
	{19, HEADING_GROUP, 0x8000, 0},
	{19, TERMINAL_6, 0x20, 9},
	{19, TERMINAL_5, 0, 18},
	{19, TAKEOFF_ROLL, 0, 57},
	{19, HELITAKEOFF, 0x40, 20},
	{19, HEADING_ANY, 0x80000, 20},
	{20, HEADING_GROUP, 0x8000, 0},
	{20, TERMINAL_7, 0x400000, 10},
	{20, TERMINAL_5, 0, 19},
	{20, TERMINAL_6, 0, 19},
	{20, HANGAR, 0x10000, 3},
	{20, TAKEOFF_ROLL, 0, 19},
	{20, HEADING_ANY, 0x80000, 21},
	{21, HEADING_GROUP, 0x8000, 0},
	{21, TERMINAL_8, 0x800000, 11},
	{21, HANGAR, 0x10000, 20},
	{21, TERMINAL_5, 0, 20},
	{21, TERMINAL_6, 0, 20},
	{21, TERMINAL_7, 0, 20},
	{21, TAKEOFF_ROLL, 0, 20},
	{21, HEADING_ANY, 0x80000, 22},
	{22, HEADING_GROUP, 0x8000, 0},
	{22, HANGAR, 0, 21},
	{22, TERMINAL_5, 0, 21},
	{22, TERMINAL_6, 0, 21},
	{22, TERMINAL_7, 0, 21},
	{22, TERMINAL_8, 0, 21},
	{22, TAKEOFF_ROLL, 0, 21},
	{22, HEADING_ANY, 0, 23},
	{23, HEADING_ANY, 0x80000, 70},
	{24, HEADING_ANY, 0x100000, 25},
	{25, HEADING_GROUP, 0x100000, 0},
	{25, HANGAR, 0x4004000, 29},
	{25, HEADING_ANY, 0, 29},
	{26, HEADING_GROUP, 0x4000, 0},
	{26, TERMINAL_1, 0x1, 4},
	{26, HANGAR, 0x4000000, 27},
	{26, TERMINAL_5, 0x20000, 14},
	{26, TERMINAL_6, 0x20000, 14},
	{26, TERMINAL_7, 0x20000, 14},
	{26, TERMINAL_8, 0x20000, 14},
	{26, PAD_1, 0x20000, 14},
	{26, PAD_2, 0x20000, 14},
	{26, HELITAKEOFF, 0x20000, 14},
	{26, HEADING_ANY, 0, 27},
	{27, HEADING_GROUP, 0x4000, 0},
	{27, TERMINAL_2, 0x2, 5},
	{27, HANGAR, 0x4000000, 2},
	{27, TERMINAL_1, 0, 26},
	{27, TERMINAL_5, 0, 26},
	{27, TERMINAL_6, 0, 26},
	{27, TERMINAL_7, 0, 26},
	{27, TERMINAL_8, 0, 26},
	{27, PAD_1, 0, 14},
	{27, PAD_2, 0, 14},
	{27, HEADING_ANY, 0, 28},
	{28, HEADING_GROUP, 0x4000, 0},
	{28, TERMINAL_3, 0x4, 6},
	{28, HANGAR, 0x4000000, 27},
	{28, TERMINAL_1, 0, 27},
	{28, TERMINAL_2, 0, 27},
	{28, TERMINAL_4, 0, 29},
	{28, TERMINAL_5, 0, 14},
	{28, TERMINAL_6, 0, 14},
	{28, TERMINAL_7, 0, 14},
	{28, TERMINAL_8, 0, 14},
	{28, PAD_1, 0, 14},
	{28, PAD_2, 0, 14},
	{28, HEADING_ANY, 0, 29},
	{29, HEADING_GROUP, 0x4000, 0},
	{29, TERMINAL_4, 0x8, 7},
	{29, HANGAR, 0x4000000, 27},
	{29, TAKEOFF_ROLL, 0, 30},
	{29, HEADING_ANY, 0, 28},
	{30, HEADING_ANY, 0x80000000, 31},
	{31, HEADING_ANY, 0x800, 32},
	{32, TAKEOFF_ROLL, 0x200, 33},
	{33, HEADING_ANY, 0x200, 34},
	{34, TAKEOFF_RUN, BLOCK_NONE, 35},
	{35, ENDTAKEOFF, BLOCK_NONE, 0},
	{36, HEADING_ANY, 0, 0},
	{37, APPROACH, 0x100, 38},
	{38, HEADING_ANY, 0x100, 39},
	{39, HEADING_ANY, 0x100, 40},
	{40, TOUCHDOWN, 0x100, 41},
	{41, HEADING_ANY, 0x1000, 42},
	{42, HEADING_GROUP, 0x1000, 0},
	{42, HEADING_GROUP, 0x4000, 0},
	{42, HEADING_GROUP, 0x4000, 1},
	{42, HANGAR, 0, 2},
	{42, HEADING_ANY, 0, 26},
	{43, HEADING_ANY, 0, 44},
	{44, AIRBORNE, 0, 45},
	{44, HELI_DESCENT, 0, 47},
	{44, APPROACH, 0, 69},
	{44, HEADING_ANY, 0, 45},
	{45, HEADING_ANY, 0, 46},
	{46, AIRBORNE, 0, 43},
	{46, APPROACH, 0, 76},
	{46, HEADING_ANY, 0, 43},
	{47, HELI_DESCENT, 0x200000, 48},
	{48, HELI_LANDED, 0x200000, 48},
	{48, PAD_1, 0, 49},
	{48, PAD_2, 0, 50},
	{48, HANGAR, 0, 55},
	{49, HEADING_ANY, BLOCK_NONE, 51},
	{50, HEADING_ANY, BLOCK_NONE, 52},
	{51, HEADING_GROUP, BLOCK_NONE, 0},
	{51, PAD_1, 0x40, 12},
	{51, HANGAR, 0, 55},
	{51, HEADING_ANY, 0, 12},
	{52, HEADING_GROUP, BLOCK_NONE, 0},
	{52, PAD_2, 0x80, 13},
	{52, HANGAR, 0, 55},
	{52, HEADING_ANY, 0, 13},
	{53, HELITAKEOFF, BLOCK_NONE, 0},
	{54, HELITAKEOFF, BLOCK_NONE, 0},
	{55, HEADING_ANY, 0x10000, 56},
	{56, HEADING_ANY, 0x10000, 3},
	{57, HEADING_GROUP, 0x8000000, 0},
	{57, TAKEOFF_ROLL, 0, 58},
	{57, HEADING_ANY, 0, 58},
	{58, HEADING_ANY, 0x8000000, 59},
	{59, TAKEOFF_ROLL, 0x400, 60},
	{60, HEADING_ANY, 0x400, 61},
	{61, TAKEOFF_RUN, BLOCK_NONE, 62},
	{62, ENDTAKEOFF, BLOCK_NONE, 0},
	{63, APPROACH, 0x20000000, 64},
	{64, HEADING_ANY, 0x20000000, 65},
	{65, HEADING_ANY, 0x20000000, 66},
	{66, TOUCHDOWN, 0x20000000, 0},
	{66, HEADING_GROUP, 0, 1},
	{66, HEADING_GROUP, 0, 0},
	{66, HEADING_ANY, 0, 67},
	{67, HEADING_ANY, 0x10000000, 68},
	{68, HEADING_GROUP, 0x10000000, 0},
	{68, HEADING_GROUP, 0x8000, 1},
	{68, HEADING_GROUP, 0x4000, 0},
	{68, HANGAR, 0x10000, 22},
	{68, HEADING_ANY, 0, 22},
	{69, HEADING_GROUP, 0x20000000, 0},
	{69, HEADING_ANY, 0x20000000, 63},
	{70, HEADING_GROUP, 0x80000, 0},
	{70, PAD_1, 0x40, 12},
	{70, HELITAKEOFF, 0x40, 12},
	{70, HEADING_ANY, 0, 71},
	{71, HEADING_GROUP, 0x80000, 0},
	{71, PAD_2, 0x80, 13},
	{71, HELITAKEOFF, 0x40, 12},
	{71, HEADING_ANY, 0, 24},
	{72, HEADING_ANY, 0x40, 53},
	{73, HEADING_ANY, 0x80, 54},
	{74, HELITAKEOFF, BLOCK_NONE, 0},
	{75, HELITAKEOFF, BLOCK_NONE, 0},
	{76, HEADING_GROUP, 0x100, 0},
	{76, HEADING_ANY, 0x100, 37},
	AIRPORT_ROWS_END,
};

/* Type 8: 4 x 2, three helipads and a hangar, helicopters only. */
static constexpr AirportStateRow _airport_rows_8[] = {
	{0, HANGAR, BLOCK_NONE, 8},
	{0, PAD_1, 0, 1},
	{0, PAD_2, 0, 1},
	{0, PAD_3, 0, 1},
	{0, HELITAKEOFF, 0, 1},
	{0, HEADING_ANY, 0, 0},
	{1, HEADING_GROUP, 0x10000, 0},
	{1, HANGAR, 0, 0},
	{1, HELITAKEOFF, 0, 3},
	{1, HEADING_ANY, 0, 4},
	{2, AIRBORNE, BLOCK_NONE, 28},
	{2, HELI_DESCENT, 0, 15},
	{2, HEADING_ANY, 0, 28},
	{3, HELITAKEOFF, BLOCK_NONE, 0},
	{4, HEADING_GROUP, 0x400, 0},
	{4, HANGAR, 0x10000, 1},
	{4, HELITAKEOFF, 0, 1},
	{4, HEADING_ANY, 0, 5},
	{5, HEADING_GROUP, 0x400, 0},
	{5, PAD_1, 0x40, 6},
	{5, PAD_2, 0x80, 7},
	{5, PAD_3, 0x1000000, 8},
	{5, HEADING_ANY, 0, 4},
	{6, PAD_1, 0x40, 5},
	{6, HANGAR, 0x10000, 5},
	{6, HELITAKEOFF, 0, 9},
	{6, HEADING_ANY, 0, 6},
	{7, PAD_2, 0x80, 5},
	{7, HANGAR, 0x10000, 5},
	{7, HELITAKEOFF, 0, 10},
	{7, HEADING_ANY, 0, 7},
	{8, PAD_3, 0x1000000, 5},
	{8, HANGAR, 0x10000, 5},
	{8, HELITAKEOFF, 0, 11},
	{8, HEADING_ANY, 0, 8},
	{9, HEADING_ANY, 0x40, 12},
	{10, HEADING_ANY, 0x80, 13},
	{11, HEADING_ANY, 0x1000000, 14},
	{12, HELITAKEOFF, BLOCK_NONE, 0},
	{13, HELITAKEOFF, BLOCK_NONE, 0},
	{14, HELITAKEOFF, BLOCK_NONE, 0},
	{15, HELI_DESCENT, 0x200000, 16},
	{16, HELI_LANDED, 0x200000, 16},
	{16, PAD_1, 0, 17},
	{16, PAD_2, 0, 18},
	{16, PAD_3, 0, 19},
	{16, HANGAR, 0, 23},
	{17, HEADING_ANY, BLOCK_NONE, 20},
	{18, HEADING_ANY, BLOCK_NONE, 21},
	{19, HEADING_ANY, BLOCK_NONE, 22},
	{20, HEADING_GROUP, BLOCK_NONE, 0},
	{20, PAD_1, 0x40, 6},
	{20, HANGAR, 0, 23},
	{20, HEADING_ANY, 0, 6},
	{21, HEADING_GROUP, BLOCK_NONE, 0},
	{21, PAD_2, 0x80, 7},
	{21, HANGAR, 0, 23},
	{21, HEADING_ANY, 0, 7},
	{22, HEADING_GROUP, BLOCK_NONE, 0},
	{22, PAD_3, 0x1000000, 8},
	{22, HANGAR, 0, 23},
	{22, HEADING_ANY, 0, 8},
	{23, HEADING_ANY, 0x10000, 24},
	{24, HEADING_ANY, 0x10000, 1},
	{25, HEADING_ANY, BLOCK_NONE, 26},
	{26, HEADING_ANY, BLOCK_NONE, 27},
	{27, HEADING_ANY, BLOCK_NONE, 2},
	{28, HEADING_ANY, BLOCK_NONE, 29},
	{29, HEADING_ANY, BLOCK_NONE, 30},
	{30, HEADING_ANY, BLOCK_NONE, 31},
	{31, HEADING_ANY, BLOCK_NONE, 32},
	{32, HEADING_ANY, BLOCK_NONE, 25},
	AIRPORT_ROWS_END,
};

// An entry's index is the position number used in the machine's rows, so entries can't be
// reordered or dropped. GetAirportMovingData checks a position against nofelements and not against
// this array, so type 0 needs 22 entries for positions 0-21. Points may lie outside the airport's
// 64 x 48 pixels (4 x 3 tiles of 16). A take-off follows y 40 from position 7 (x 61) through 8 (x
// 3) to 9 (x -79). A landing uses the same line from 10 (x 177) through 11 (x 56) to 12 (x 3).
// Positions 7, 11 and 12 carry block 0x100 for that one runway.
static constexpr AirportMovingData _airport_moving_data_0[] = {
	{53, 3, APM_EXACT, 3}, // 0
	{53, 27, 0, 0}, // 1
	{32, 23, APM_EXACT, 7}, // 2
	{10, 23, APM_EXACT, 7}, // 3
	{43, 37, 0, 0}, // 4
	{24, 37, 0, 0}, // 5
	{53, 37, 0, 0}, // 6
	{61, 40, APM_EXACT, 1}, // 7
	{3, 40, APM_FREE_SPEED, 0}, // 8
	{-79, 40, APM_FREE_SPEED | APM_CLIMB, 0}, // 9
	{177, 40, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 10
	{56, 40, APM_FREE_SPEED | APM_DESCEND, 0}, // 11
	{3, 40, APM_FREE_SPEED | APM_GROUND, 0}, // 12
	{7, 40, 0, 0}, // 13
	{53, 40, 0, 0}, // 14
	{-31, 193, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 15
	{1, 1, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 16
	{257, 1, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 17
	{273, 49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 18
	{44, 37, APM_HELI_UP, 0}, // 19
	{44, 40, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 20
	{44, 40, APM_HELI_DOWN, 0}, // 21
};

// Needs 25 entries, for positions 0-24. Take-off and landing share the line y 85 and block 0x100:
// 9 and 10 line up on it, 14 to 16 come in on it, and a landed aircraft turns off at 17 (36, 71),
// which has block 0x1000 instead. Helicopters fly to 23 and sink at 24, so both hold the point
// (28, 74); moving one without the other would make the descent slanted. They then join the
// landing path at 17. Position 22 repeats the point of 7 (44, 63), so a departing helicopter rises
// from where it taxied to.
static constexpr AirportMovingData _airport_moving_data_1[] = {
	{85, 3, APM_EXACT, 3}, // 0
	{85, 27, 0, 0}, // 1
	{26, 41, APM_EXACT, 5}, // 2
	{56, 20, APM_EXACT, 3}, // 3
	{38, 8, APM_EXACT, 5}, // 4
	{65, 6, 0, 0}, // 5
	{80, 27, 0, 0}, // 6
	{44, 63, 0, 0}, // 7
	{58, 71, 0, 0}, // 8
	{72, 85, 0, 0}, // 9
	{89, 85, APM_EXACT, 1}, // 10
	{3, 85, APM_FREE_SPEED, 0}, // 11
	{-79, 85, APM_FREE_SPEED | APM_CLIMB, 0}, // 12
	{177, 85, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 13
	{89, 85, APM_FREE_SPEED | APM_DESCEND, 0}, // 14
	{3, 85, APM_FREE_SPEED | APM_GROUND, 0}, // 15
	{20, 87, 0, 0}, // 16
	{36, 71, 0, 0}, // 17
	{-31, 193, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 18
	{1, 1, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 19
	{257, 1, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 20
	{273, 49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 21
	{44, 63, APM_HELI_UP, 0}, // 22
	{28, 74, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 23
	{28, 74, APM_HELI_DOWN, 0}, // 24
};

// Nine entries for positions 0-8. The holding circuit runs 5, 6, 7, 8 and back to 5 while the
// state is AIRBORNE; at 8 the state HELI_DESCENT leads to 2 instead. Points 2 and 3 are both (-3,
// 9), three pixels outside the single tile: 2 is reached in flight and 3 is the descent there. The
// helicopter then moves to 4 (2, 9) and on to the pad at 0 (5, 9). A departure goes from 0 to 1,
// which has the same point as 4 but climbs by APM_HELI_UP.
static constexpr AirportMovingData _airport_moving_data_2[] = {
	{5, 9, APM_EXACT, 1}, // 0
	{2, 9, APM_HELI_UP, 0}, // 1
	{-3, 9, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 2
	{-3, 9, APM_HELI_DOWN, 0}, // 3
	{2, 9, 0, 0}, // 4
	{-31, 59, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 5
	{-31, -49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 6
	{49, -49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 7
	{70, 9, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 8
};

// Needs 27 entries, for positions 0-26. The two runways are the lines y 69 for take-off (9 to 12)
// and y 85 for landing (13 to 16), with separate blocks 0x200 and 0x100, so one aircraft can
// depart while another lands. A landed aircraft must still cross the take-off line: 17 is at (21,
// 69), and the head row of position 17 therefore names block 0x200. Behind it, 18 (21, 54) is an
// exact stop with facing 5 before the way to 7. Arriving helicopters descend at 25 and 26, both
// (15, 54), and join at 18, clear of both runway lines.
static constexpr AirportMovingData _airport_moving_data_3[] = {
	{85, 3, APM_EXACT, 3}, // 0
	{85, 27, 0, 0}, // 1
	{26, 41, APM_EXACT, 5}, // 2
	{56, 20, APM_EXACT, 3}, // 3
	{38, 8, APM_EXACT, 5}, // 4
	{65, 6, 0, 0}, // 5
	{70, 33, 0, 0}, // 6
	{44, 58, 0, 0}, // 7
	{72, 58, 0, 0}, // 8
	{72, 69, 0, 0}, // 9
	{89, 69, APM_EXACT, 1}, // 10
	{3, 69, APM_FREE_SPEED, 0}, // 11
	{-79, 69, APM_FREE_SPEED | APM_CLIMB, 0}, // 12
	{177, 85, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 13
	{89, 85, APM_FREE_SPEED | APM_DESCEND, 0}, // 14
	{3, 85, APM_FREE_SPEED | APM_GROUND, 0}, // 15
	{21, 85, 0, 0}, // 16
	{21, 69, 0, 0}, // 17
	{21, 54, APM_EXACT, 5}, // 18
	{-31, 193, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 19
	{1, 1, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 20
	{257, 1, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 21
	{273, 49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 22
	{44, 58, 0, 0}, // 23
	{44, 63, APM_HELI_UP, 0}, // 24
	{15, 54, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 25
	{15, 54, APM_HELI_DOWN, 0}, // 26
};

// Needs 51 entries, for positions 0-50. Take-offs run towards higher x on y 6, from 28 (x 3)
// through 30 (x 105) to 31 (x 190), while landings run towards lower x on y 104, from 32 (x 193)
// to 34 (x 3). Terminals 1-3 (positions 4-6) are reached from the lane 23-25 at x 22, terminals
// 4-6 (7-9) from 16-18 at x 86. A helicopter for pad 1 flies from 42 to 43 (96, 71), sinks at 45
// on that same point and taxis eight pixels to the pad at 10 (104, 71). For the hangar it goes by
// 49 and 50 instead.
static constexpr AirportMovingData _airport_moving_data_4[] = {
	{7, 55, APM_EXACT, 3}, // 0
	{100, 21, APM_EXACT, 3}, // 1
	{7, 70, 0, 0}, // 2
	{100, 36, 0, 0}, // 3
	{38, 70, APM_EXACT, 5}, // 4
	{38, 54, APM_EXACT, 5}, // 5
	{38, 38, APM_EXACT, 5}, // 6
	{70, 70, APM_EXACT, 1}, // 7
	{70, 54, APM_EXACT, 1}, // 8
	{70, 38, APM_EXACT, 1}, // 9
	{104, 71, APM_EXACT, 1}, // 10
	{104, 55, APM_EXACT, 1}, // 11
	{22, 87, 0, 0}, // 12
	{60, 87, 0, 0}, // 13
	{66, 87, 0, 0}, // 14
	{86, 87, APM_EXACT, 7}, // 15
	{86, 70, 0, 0}, // 16
	{86, 54, 0, 0}, // 17
	{86, 38, 0, 0}, // 18
	{86, 22, 0, 0}, // 19
	{66, 22, 0, 0}, // 20
	{60, 22, 0, 0}, // 21
	{38, 22, 0, 0}, // 22
	{22, 70, 0, 0}, // 23
	{22, 58, 0, 0}, // 24
	{22, 38, 0, 0}, // 25
	{22, 22, APM_EXACT, 7}, // 26
	{22, 6, 0, 0}, // 27
	{3, 6, APM_EXACT, 5}, // 28
	{60, 6, APM_FREE_SPEED, 0}, // 29
	{105, 6, APM_FREE_SPEED, 0}, // 30
	{190, 6, APM_FREE_SPEED | APM_CLIMB, 0}, // 31
	{193, 104, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 32
	{105, 104, APM_FREE_SPEED | APM_DESCEND, 0}, // 33
	{3, 104, APM_FREE_SPEED | APM_GROUND, 0}, // 34
	{12, 104, 0, 0}, // 35
	{7, 84, 0, 0}, // 36
	{-31, 209, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 37
	{1, 6, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 38
	{273, 6, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 39
	{305, 81, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 40
	{128, 80, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 41
	{128, 80, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 42
	{96, 71, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 43
	{96, 55, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 44
	{96, 71, APM_HELI_DOWN, 0}, // 45
	{96, 55, APM_HELI_DOWN, 0}, // 46
	{104, 71, APM_HELI_UP, 0}, // 47
	{104, 55, APM_HELI_UP, 0}, // 48
	{104, 32, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 49
	{104, 32, APM_HELI_DOWN, 0}, // 50
};

// Needs 37 entries, for positions 0-36. One runway on y 54 serves both uses, so 12 to 14 and 17 to
// 19 share block 0x100. Positions 35 and 36 repeat the points of pads 6 (40, 8) and 7 (56, 8) but
// ask for facing 0 instead of 1: with APM_EXACT a departing helicopter turns on its pad first,
// then moves to 31 (32, 8) or 32 (48, 8) to climb. Those climb points are also the descent points
// 29 and 30, eight pixels beside the pads. Keep the copies in step with their pads, or the turn
// becomes a taxi move.
static constexpr AirportMovingData _airport_moving_data_5[] = {
	{69, 3, APM_EXACT, 3}, // 0
	{72, 22, 0, 0}, // 1
	{8, 22, APM_EXACT, 5}, // 2
	{24, 36, APM_EXACT, 3}, // 3
	{40, 36, APM_EXACT, 3}, // 4
	{56, 36, APM_EXACT, 3}, // 5
	{40, 8, APM_EXACT, 1}, // 6
	{56, 8, APM_EXACT, 1}, // 7
	{24, 22, 0, 5}, // 8
	{40, 22, 0, 5}, // 9
	{56, 22, 0, 5}, // 10
	{72, 40, 0, 3}, // 11
	{72, 54, APM_EXACT, 1}, // 12
	{7, 54, APM_FREE_SPEED, 0}, // 13
	{5, 54, APM_FREE_SPEED, 0}, // 14
	{-79, 54, APM_FREE_SPEED | APM_CLIMB, 0}, // 15
	{145, 54, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 16
	{73, 54, APM_FREE_SPEED | APM_DESCEND, 0}, // 17
	{3, 54, APM_FREE_SPEED | APM_GROUND, 0}, // 18
	{12, 54, 0, 7}, // 19
	{8, 32, 0, 7}, // 20
	{-31, 149, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 21
	{1, 6, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 22
	{193, 6, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 23
	{225, 81, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 24
	{80, 0, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 25
	{80, 0, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 26
	{32, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 27
	{48, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 28
	{32, 8, APM_HELI_DOWN, 0}, // 29
	{48, 8, APM_HELI_DOWN, 0}, // 30
	{32, 8, APM_HELI_UP, 0}, // 31
	{48, 8, APM_HELI_UP, 0}, // 32
	{64, 22, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 33
	{64, 22, APM_HELI_DOWN, 0}, // 34
	{40, 8, APM_EXACT, 0}, // 35
	{56, 8, APM_EXACT, 0}, // 36
};

// Needs 18 entries, for positions 0-17. Four positions share the pad's point (8, 24) and differ in
// flags and facing: 14 is the pad, 17 the turn before departure, and 11 and 16 are climbs. A
// take-off from the pad goes 14, 17, 11. Arrivals from the circuit (3, 4, 5, 6, 2) go through 7
// and 8 at (8, 32) to 9 and 10 at (8, 16), where 10 sinks, and then move to 14. A hangar arrival
// uses 12 and 13 at (32, 24), just past the two tiles' 32 pixels, before 1. Position 15 climbs
// from the point of 1.
static constexpr AirportMovingData _airport_moving_data_6[] = {
	{24, 4, APM_EXACT, 1}, // 0
	{24, 28, 0, 0}, // 1
	{5, 38, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 2
	{-15, -15, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 3
	{-15, -49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 4
	{49, -49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 5
	{49, -15, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 6
	{8, 32, APM_FREE_SPEED | APM_WIDE_TURN, 7}, // 7
	{8, 32, APM_FREE_SPEED | APM_WIDE_TURN, 7}, // 8
	{8, 16, APM_FREE_SPEED | APM_WIDE_TURN, 7}, // 9
	{8, 16, APM_HELI_DOWN, 7}, // 10
	{8, 24, APM_HELI_UP, 0}, // 11
	{32, 24, APM_FREE_SPEED | APM_WIDE_TURN, 7}, // 12
	{32, 24, APM_HELI_DOWN, 7}, // 13
	{8, 24, APM_EXACT, 7}, // 14
	{24, 28, APM_HELI_UP, 0}, // 15
	{8, 24, APM_HELI_UP, 5}, // 16
	{8, 24, APM_WIDE_TURN | APM_EXACT, 2}, // 17
};

// Needs 77 entries, for positions 0-76. The holding circuit 43 to 46 puts four points 256 pixels
// from (56, 88), for example 43 at (56, 344) and 44 at (-200, 88). It decides the landing runway:
// APPROACH at 44 leads to 69 (-56, 8) and the line y 8, at 46 to 76 (197, 168) and the line y 168.
// The two take-off lines are y 24 (32 to 35) and y 152 (59 to 62), flown in opposite directions.
// Shifting one circuit point changes the approach of the runway it feeds, so check the pairs 44/69
// and 46/76 together.
static constexpr AirportMovingData _airport_moving_data_7[] = {
	{7, 87, APM_EXACT, 3}, // 0
	{135, 72, APM_EXACT, 3}, // 1
	{7, 104, 0, 0}, // 2
	{135, 88, 0, 0}, // 3
	{56, 120, APM_EXACT, 6}, // 4
	{56, 104, APM_EXACT, 5}, // 5
	{56, 88, APM_EXACT, 5}, // 6
	{56, 72, APM_EXACT, 5}, // 7
	{88, 120, APM_EXACT, 0}, // 8
	{88, 104, APM_EXACT, 1}, // 9
	{88, 88, APM_EXACT, 1}, // 10
	{88, 72, APM_EXACT, 1}, // 11
	{88, 56, APM_EXACT, 3}, // 12
	{72, 56, APM_EXACT, 1}, // 13
	{40, 136, 0, 0}, // 14
	{56, 136, 0, 0}, // 15
	{88, 136, 0, 0}, // 16
	{104, 136, 0, 0}, // 17
	{104, 120, 0, 0}, // 18
	{104, 104, 0, 0}, // 19
	{104, 88, 0, 0}, // 20
	{104, 72, 0, 0}, // 21
	{104, 56, 0, 0}, // 22
	{104, 40, 0, 0}, // 23
	{56, 40, 0, 0}, // 24
	{40, 40, 0, 0}, // 25
	{40, 120, 0, 0}, // 26
	{40, 104, 0, 0}, // 27
	{40, 88, 0, 0}, // 28
	{40, 72, 0, 0}, // 29
	{18, 72, 0, 7}, // 30
	{8, 40, 0, 7}, // 31
	{8, 24, APM_EXACT, 5}, // 32
	{119, 24, APM_FREE_SPEED, 0}, // 33
	{117, 24, APM_FREE_SPEED, 0}, // 34
	{197, 24, APM_FREE_SPEED | APM_CLIMB, 0}, // 35
	{254, 84, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 36
	{117, 168, APM_FREE_SPEED | APM_DESCEND, 0}, // 37
	{3, 168, APM_FREE_SPEED | APM_GROUND, 0}, // 38
	{8, 168, 0, 0}, // 39
	{8, 144, 0, 7}, // 40
	{8, 128, 0, 7}, // 41
	{8, 120, APM_EXACT, 5}, // 42
	{56, 344, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 43
	{-200, 88, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 44
	{56, -168, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 45
	{312, 88, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 46
	{96, 40, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 47
	{96, 40, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 48
	{82, 54, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 49
	{64, 56, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 50
	{81, 55, APM_HELI_DOWN, 0}, // 51
	{64, 56, APM_HELI_DOWN, 0}, // 52
	{80, 56, APM_HELI_UP, 0}, // 53
	{64, 56, APM_HELI_UP, 0}, // 54
	{136, 96, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 55
	{136, 96, APM_HELI_DOWN, 0}, // 56
	{126, 104, 0, 3}, // 57
	{136, 136, 0, 1}, // 58
	{136, 152, APM_EXACT, 5}, // 59
	{16, 152, APM_FREE_SPEED, 0}, // 60
	{20, 152, APM_FREE_SPEED, 0}, // 61
	{-56, 152, APM_FREE_SPEED | APM_CLIMB, 0}, // 62
	{24, 8, APM_FREE_SPEED | APM_DESCEND, 0}, // 63
	{136, 8, APM_FREE_SPEED | APM_GROUND, 0}, // 64
	{136, 8, 0, 0}, // 65
	{136, 24, 0, 3}, // 66
	{136, 40, 0, 3}, // 67
	{136, 56, APM_EXACT, 1}, // 68
	{-56, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 69
	{88, 40, 0, 0}, // 70
	{72, 40, 0, 0}, // 71
	{88, 57, APM_EXACT, 3}, // 72
	{71, 56, APM_EXACT, 1}, // 73
	{8, 120, APM_HELI_UP, 0}, // 74
	{136, 104, APM_HELI_UP, 0}, // 75
	{197, 168, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 76
};

// Needs 33 entries, for positions 0-32. The circuit has nine points, 25 to 32 and 2, and lies
// wholly at x 84 or more, beside the airport's 64 pixels of width. From 2 a helicopter in state
// HELI_DESCENT goes through 15 and 16, where its state picks the pad branch 17, 18 or 19, or 23
// for the hangar. Positions 9, 10 and 11 repeat the pads 6, 7 and 8 with facing 0 instead of 1, so
// the helicopter turns before moving eight pixels to its climb point; pad 6 at x 40 climbs from 12
// at x 32.
static constexpr AirportMovingData _airport_moving_data_8[] = {
	{8, 3, APM_EXACT, 3}, // 0
	{8, 22, 0, 0}, // 1
	{116, 24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 2
	{14, 22, APM_HELI_UP, 0}, // 3
	{24, 22, 0, 0}, // 4
	{40, 22, 0, 0}, // 5
	{40, 8, APM_EXACT, 1}, // 6
	{56, 8, APM_EXACT, 1}, // 7
	{56, 24, APM_EXACT, 1}, // 8
	{40, 8, APM_EXACT, 0}, // 9
	{56, 8, APM_EXACT, 0}, // 10
	{56, 24, APM_EXACT, 0}, // 11
	{32, 8, APM_HELI_UP, 0}, // 12
	{48, 8, APM_HELI_UP, 0}, // 13
	{48, 24, APM_HELI_UP, 0}, // 14
	{84, 24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 15
	{68, 24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 16
	{32, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 17
	{48, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 18
	{48, 24, APM_FREE_SPEED | APM_WIDE_TURN, 1}, // 19
	{40, 8, APM_HELI_DOWN, 0}, // 20
	{48, 8, APM_HELI_DOWN, 0}, // 21
	{48, 24, APM_HELI_DOWN, 0}, // 22
	{0, 22, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 23
	{0, 22, APM_HELI_DOWN, 0}, // 24
	{148, -8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 25
	{148, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 26
	{132, 24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 27
	{100, 24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 28
	{84, 8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 29
	{84, -8, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 30
	{100, -24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 31
	{132, -24, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 32
};

// Used with the machine of type 2, so it needs the same nine entries with the same roles, and a
// position added to _airport_rows_2 needs a point in both arrays. The points 0 to 4 are those of
// type 2 moved 26 pixels in x with y 9 kept: the pad goes from (5, 9) to (31, 9), the descent from
// (-3, 9) to (23, 9). The circuit is not simply shifted: 6 and 8 are unchanged, 5 is 10 pixels
// further in y and 7 is 20 further in x.
static constexpr AirportMovingData _airport_moving_data_15[] = {
	{31, 9, APM_EXACT, 1}, // 0
	{28, 9, APM_HELI_UP, 0}, // 1
	{23, 9, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 2
	{23, 9, APM_HELI_DOWN, 0}, // 3
	{28, 9, 0, 0}, // 4
	{-31, 69, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 5
	{-31, -49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 6
	{69, -49, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 7
	{70, 9, APM_FREE_SPEED | APM_WIDE_TURN, 0}, // 8
};

// clang-format on

/* Terminal and helipad lists: the number of groups, then the size of each group. */
static constexpr uint8 _airport_terminals_0[] = {1, 2};
// Shared by types 1, 3 and 5, so a change here alters all three. The first byte must match the
// number of sizes behind it, because AirportGetTerminalCount trusts it to know how far to read;
// here it finds one group and a total of 3. That total fits TERMINAL_1 to TERMINAL_3, which the
// rows of these types lead to.
static constexpr uint8 _airport_terminals_1[] = {1, 3};
// Gives 2 groups and 3 + 3 = 6 terminals. Type 4's alternative group rows name a group by its
// number less one: at position 0, {HEADING_GROUP, 0x4000, 0} stands for the first group and
// {HEADING_GROUP, 0x20000, 1} for the second. With two groups, 0 and 1 are the values
// ValidateAirportMachine accepts there. A head row of HEADING_GROUP is not held to that limit.
static constexpr uint8 _airport_terminals_4[] = {2, 3, 3};
// Eight terminals in two groups, within MAX_TERMINALS. The headings do not run on past the sixth:
// TERMINAL_6 is 7, but 8 is PAD_1, and TERMINAL_7 and TERMINAL_8 are 19 and 20. The block bits
// jump in the same way, from 0x20 for terminal 6 to 0x400000 for terminal 7. Code that turns a
// terminal's number into a state or a bit has to allow for both gaps.
static constexpr uint8 _airport_terminals_7[] = {2, 4, 4};
// Used by types 2 and 6, and through type 2's definition by the oil rig. It is read in the same
// form as a terminal list, so the first 1 is the group count and the second the group's size.
// Neither type has a terminal list; its null pointer counts as no groups and no terminals.
static constexpr uint8 _airport_helipads_one[] = {1, 1};
// Shared by types 4, 5 and 7, which have terminals as well. One group of two gives PAD_1 and
// PAD_2, whose rows reserve blocks 0x40 and 0x80. The constructor counts helipads apart from
// terminals and checks them against MAX_HELIPADS, so they take nothing from the terminal limit.
static constexpr uint8 _airport_helipads_two[] = {1, 2};
// Three pads in one group, for type 8, one below the limit of 4. The third pad's state is PAD_3
// (21), not the value after PAD_2 (9), which is TAKEOFF_ROLL, and its block is bit 24 (0x1000000)
// rather than bit 8.
static constexpr uint8 _airport_helipads_three[] = {1, 3};

/* Hangar tiles, in the order of the hangar positions: each lies under its position's point. */
static constexpr HangarTileOffset _airport_hangars_0[] = {{3, 0}};
// Shared by types 1 and 3, which both place position 0 at (85, 3). Divided by 16 and rounded down,
// that is 5 and 0. If the hangar point of one type moves to another tile, that type needs a list
// of its own.
static constexpr HangarTileOffset _airport_hangars_1[] = {{5, 0}};
// Two hangars, so positions 0 and 1 of type 4 are both hangar positions. Point (7, 55) gives tile
// (0, 3), as 55 / 16 rounds down to 3, and (100, 21) gives (6, 1). Swapping the entries would tie
// each hangar to the other's position.
static constexpr HangarTileOffset _airport_hangars_4[] = {{0, 3}, {6, 1}};
// Position 0 of type 5 is at (69, 3), and 69 / 16 rounds down to 4. This is the last column of an
// airport five tiles wide, so x can't grow without leaving it.
static constexpr HangarTileOffset _airport_hangars_5[] = {{4, 0}};
// Position 0 of type 6 is at (24, 4), which lies in the second of its two columns: 24 / 16 rounds
// down to 1. The pad at (8, 24) is on the tile diagonal to it, (0, 1).
static constexpr HangarTileOffset _airport_hangars_6[] = {{1, 0}};
// Position 0 at (7, 87) gives (0, 5) and position 1 at (135, 72) gives (8, 4). The second is in
// the last of nine columns. The offsets count tiles from the airport's north tile, so they stay
// right wherever the airport stands.
static constexpr HangarTileOffset _airport_hangars_7[] = {{0, 5}, {8, 4}};
// The offset (0, 0) is a real hangar on the north tile, under point (8, 3). Having no hangar is
// expressed by a count of 0 and a null list, as type 2 does, and not by a zero offset.
static constexpr HangarTileOffset _airport_hangars_8[] = {{0, 0}};

// The row index is the airport type, and BuildAirportStateMachines walks the table by it, so the
// order is fixed. The values are rows, terminal list, helipad list, entry point, aircraft kinds,
// hangar list, hangar count, width and height. The hangar lists have no end mark, so the count
// must be changed with them. Entry points are positions on the holding circuit and have to follow
// any renumbering: type 0 enters at 16, point (1, 1). The constructor asserts that the entry is
// below the number of positions, which does not catch a valid but wrong one.
const AirportTypeSpec _airport_type_specs[NUM_AIRPORT_TYPES] = {
    {_airport_rows_0, _airport_terminals_0, nullptr, 16, AIRPORT_ALL_AIRCRAFT, _airport_hangars_0, 1, 4, 3},
    {_airport_rows_1, _airport_terminals_1, nullptr, 19, AIRPORT_ALL_AIRCRAFT, _airport_hangars_1, 1, 6, 6},
    {_airport_rows_2, nullptr, _airport_helipads_one, 7, AIRPORT_HELICOPTERS_ONLY, nullptr, 0, 1, 1},
    {_airport_rows_3, _airport_terminals_1, nullptr, 20, AIRPORT_ALL_AIRCRAFT, _airport_hangars_1, 1, 6, 6},
    {_airport_rows_4, _airport_terminals_4, _airport_helipads_two, 37, AIRPORT_ALL_AIRCRAFT, _airport_hangars_4, 2, 7, 7},
    {_airport_rows_5, _airport_terminals_1, _airport_helipads_two, 22, AIRPORT_ALL_AIRCRAFT, _airport_hangars_5, 1, 5, 4},
    {_airport_rows_6, nullptr, _airport_helipads_one, 4, AIRPORT_HELICOPTERS_ONLY, _airport_hangars_6, 1, 2, 2},
    {_airport_rows_7, _airport_terminals_7, _airport_helipads_two, 43, AIRPORT_ALL_AIRCRAFT, _airport_hangars_7, 2, 9, 11},
    {_airport_rows_8, nullptr, _airport_helipads_three, 25, AIRPORT_HELICOPTERS_ONLY, _airport_hangars_8, 1, 4, 2},
};

// Indexed by airport type directly, so the null entries for 9 to 14 must stay to keep type 15 in
// its place. GetAirportMovingData calls GetAirport before it reads here, and that asserts on types
// 9 to 14, so their null is not dereferenced. For the oil rig the two lookups differ: GetAirport
// turns 15 into 2 for the machine and its number of positions, while the points come from entry
// 15. Position 0 is thus (5, 9) for type 2 and (31, 9) for the oil rig, although both follow the
// same rows.
const AirportMovingData *const _airport_moving_datas[NUM_AIRPORT_MOVING_DATAS] = {
    _airport_moving_data_0,
    _airport_moving_data_1,
    _airport_moving_data_2,
    _airport_moving_data_3,
    _airport_moving_data_4,
    _airport_moving_data_5,
    _airport_moving_data_6,
    _airport_moving_data_7,
    _airport_moving_data_8,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    _airport_moving_data_15,
};
