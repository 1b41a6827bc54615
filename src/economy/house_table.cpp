/** @file house_table.cpp The 110 house types, the zone radii of small towns, and how every house tile is drawn. */
#include "economy/house_table.h"

#include "gfx/sprite_ids.h"

namespace {

// Holds the fixed data of the house types and spreads it at compile time into the tables the rest
// of the program reads. Two source tables run in parallel, one with the game values of a type and
// one with its look, and both are indexed by the type number. The game values are turned from rows
// into one array per field. The looks are expanded into a ready drawing entry for each mix of
// type, colour variant and building stage, with colours taken from two palette tables. Nothing
// here changes at run time, so readers only index the results.
struct HouseRow {
	// Set on the base row of a building of several tiles; its other tiles have 0 here. Type 7 has
	// 0x08, so it also takes type 8 for the tile at y + 1, and type 20 has 0x10 and takes 21 to
	// 23.
	uint8 size_flags;
	// Agrees with the size flags: a single tile has 0x8, type 7 has 0xc (base 0x8 plus y + 1 0x4),
	// type 74 has 0xa (base plus x + 1) and type 20 has 0xf. The other tiles of a building have 0,
	// as the base tile advances them.
	uint8 tiles_mask;
	// The base row carries the figure for the whole building and its other rows hold 0, so adding
	// up the tiles counts the people once: types 7 and 8 give 140 + 0.
	uint8 inhabitants;
	// Unlike the inhabitants, this is mostly repeated on the further tiles of a building: types 20
	// to 23 have 5 each. Type 100 is the exception, with 0 beside the 9 of its base, type 99.
	uint8 mail;
	// Zone and climate bits in one number. 0x1018 is the temperate climate (0x1000) with zones 3
	// and 4 (0x0008 and 0x0010). The further tiles of a building have no zone bits, so such a type
	// matches no zone by itself; type 88 keeps only its climate bit.
	uint16 availability;
	// 0 is used for types without a first year. The further tiles of a building repeat the years
	// of their base.
	int32 min_year;
	// HOUSE_NO_YEAR_LIMIT stands for no end, so a plain comparison of years needs no special case
	// for it.
	int32 max_year;
	// A number and not text. Types may share it: 14, 15 and 16 all have 0x201C and differ in their
	// removal cost and colours.
	uint16 name;
	// In the order passengers, mail, goods, food, counted in eighths: {8, 3, 4, 0} is full
	// passengers, three eighths of mail, half of goods and no food. Each tile has its own set, so
	// type 66 takes food where its second tile 67 takes goods.
	std::array<uint8, 4> acceptance;
	// With 256 as the whole, 150 is about 0.59 of the price. The field ends at 255, and the
	// dearest rows use 250.
	uint8 removal_cost;
	// Needs 16 bits, because the buildings of four tiles have 300, which does not fit a uint8.
	uint16 rating_decrease;
};

/* size, tiles, inhabitants, mail, availability, years, name, accepts P/M/G/F, removal, rating; the type number after. */
constexpr HouseRow HOUSE_ROWS[NUM_HOUSE_TYPES] = {
    {0x00, 0x8, 187, 70, 0x1010, 1963, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 3, 4, 0}, 150, 140},  // 0
    {0x00, 0x8, 85, 55, 0x1018, 1957, HOUSE_NO_YEAR_LIMIT, 0x2012, {8, 3, 4, 0}, 140, 130},   // 1
    {0x00, 0x8, 40, 20, 0x100E, 1968, HOUSE_NO_YEAR_LIMIT, 0x2013, {8, 3, 1, 0}, 100, 90},    // 2
    {0x00, 0x8, 5, 2, 0x100F, 0, HOUSE_NO_YEAR_LIMIT, 0x2014, {2, 0, 0, 0}, 90, 230},         // 3
    {0x20, 0x8, 220, 85, 0x7010, 1975, HOUSE_NO_YEAR_LIMIT, 0x2015, {10, 4, 6, 0}, 160, 160}, // 4
    {0x20, 0x8, 220, 85, 0x0810, 1975, HOUSE_NO_YEAR_LIMIT, 0x2015, {10, 4, 6, 0}, 160, 160}, // 5
    {0x00, 0x8, 30, 12, 0x100F, 0, HOUSE_NO_YEAR_LIMIT, 0x2016, {4, 1, 0, 0}, 80, 80},        // 6
    {0x08, 0xc, 140, 22, 0x1014, 1959, HOUSE_NO_YEAR_LIMIT, 0x2017, {6, 1, 2, 0}, 180, 150},  // 7
    {0x00, 0x0, 0, 22, 0x0000, 1959, HOUSE_NO_YEAR_LIMIT, 0x2017, {6, 1, 2, 0}, 180, 150},    // 8
    {0x00, 0x8, 0, 0, 0x7018, 1945, HOUSE_NO_YEAR_LIMIT, 0x2018, {2, 0, 0, 0}, 65, 40},       // 9
    {0x00, 0x8, 0, 0, 0x7010, 1945, HOUSE_NO_YEAR_LIMIT, 0x2019, {2, 0, 0, 0}, 65, 40},       // 10
    {0x00, 0x8, 0, 0, 0x1004, 0, HOUSE_NO_YEAR_LIMIT, 0x201A, {2, 0, 0, 0}, 60, 75},          // 11
    {0x00, 0x8, 0, 0, 0x1008, 1935, HOUSE_NO_YEAR_LIMIT, 0x201A, {2, 0, 0, 0}, 60, 75},       // 12
    {0x00, 0x8, 150, 65, 0x1018, 1951, HOUSE_NO_YEAR_LIMIT, 0x201B, {8, 2, 4, 0}, 130, 110},  // 13
    {0x00, 0x8, 95, 48, 0x101C, 1930, 1960, 0x201C, {6, 2, 3, 0}, 110, 100},                  // 14
    {0x00, 0x8, 95, 48, 0x101C, 1930, 1960, 0x201C, {6, 2, 3, 0}, 105, 100},                  // 15
    {0x00, 0x8, 95, 48, 0x101C, 1930, 1960, 0x201C, {6, 2, 3, 0}, 107, 100},                  // 16
    {0x00, 0x8, 130, 50, 0x7010, 1977, HOUSE_NO_YEAR_LIMIT, 0x201D, {10, 3, 6, 0}, 200, 150}, // 17
    {0x00, 0x8, 6, 10, 0x1010, 1983, HOUSE_NO_YEAR_LIMIT, 0x201E, {6, 3, 8, 0}, 145, 110},    // 18
    {0x00, 0x8, 110, 55, 0x1010, 1985, HOUSE_NO_YEAR_LIMIT, 0x201F, {6, 2, 6, 0}, 155, 110},  // 19
    {0x10, 0xf, 65, 5, 0x100F, 0, HOUSE_NO_YEAR_LIMIT, 0x2020, {4, 0, 0, 0}, 250, 300},       // 20
    {0x00, 0x0, 0, 5, 0x0000, 0, HOUSE_NO_YEAR_LIMIT, 0x2020, {4, 0, 0, 0}, 250, 300},        // 21
    {0x00, 0x0, 0, 5, 0x0000, 0, HOUSE_NO_YEAR_LIMIT, 0x2020, {4, 0, 0, 0}, 250, 300},        // 22
    {0x00, 0x0, 0, 5, 0x0000, 0, HOUSE_NO_YEAR_LIMIT, 0x2020, {4, 0, 0, 0}, 250, 300},        // 23
    {0x00, 0x8, 15, 6, 0x1003, 0, 1951, 0x2021, {3, 1, 0, 0}, 70, 75},                        // 24
    {0x00, 0x8, 12, 7, 0x1001, 0, 1952, 0x2037, {3, 1, 0, 0}, 75, 75},                        // 25
    {0x00, 0x8, 13, 8, 0x100F, 1931, HOUSE_NO_YEAR_LIMIT, 0x2038, {3, 1, 0, 0}, 71, 75},      // 26
    {0x00, 0x8, 100, 35, 0x101C, 1935, HOUSE_NO_YEAR_LIMIT, 0x2039, {7, 2, 2, 0}, 135, 100},  // 27
    {0x00, 0x8, 170, 50, 0x101C, 1963, HOUSE_NO_YEAR_LIMIT, 0x203A, {8, 3, 3, 0}, 145, 170},  // 28
    {0x00, 0x8, 100, 40, 0x101C, 0, 1955, 0x203B, {6, 2, 3, 0}, 132, 135},                    // 29
    {0x00, 0x8, 180, 64, 0x5014, 1973, HOUSE_NO_YEAR_LIMIT, 0x203C, {8, 3, 3, 0}, 155, 180},  // 30
    {0x00, 0x8, 35, 23, 0x1018, 0, HOUSE_NO_YEAR_LIMIT, 0x203D, {8, 2, 2, 0}, 220, 230},      // 31
    {0x10, 0xf, 65, 5, 0x700F, 1958, HOUSE_NO_YEAR_LIMIT, 0x203E, {4, 0, 0, 0}, 250, 300},    // 32
    {0x00, 0x0, 0, 5, 0x0000, 1958, HOUSE_NO_YEAR_LIMIT, 0x203E, {4, 0, 0, 0}, 250, 300},     // 33
    {0x00, 0x0, 0, 5, 0x0000, 1958, HOUSE_NO_YEAR_LIMIT, 0x203E, {4, 0, 0, 0}, 250, 300},     // 34
    {0x00, 0x0, 0, 5, 0x0000, 1958, HOUSE_NO_YEAR_LIMIT, 0x203E, {4, 0, 0, 0}, 250, 300},     // 35
    {0x00, 0x8, 140, 65, 0x7018, 2000, HOUSE_NO_YEAR_LIMIT, 0x203F, {8, 3, 2, 0}, 170, 250},  // 36
    {0x00, 0x8, 15, 6, 0x2003, 0, 1960, 0x2040, {3, 1, 0, 1}, 70, 75},                        // 37
    {0x00, 0x8, 15, 6, 0x0803, 0, 1960, 0x2040, {3, 1, 0, 1}, 70, 75},                        // 38
    {0x00, 0x8, 35, 23, 0x101C, 1945, HOUSE_NO_YEAR_LIMIT, 0x2041, {8, 2, 2, 0}, 210, 230},   // 39
    {0x10, 0xf, 180, 5, 0x101E, 1983, HOUSE_NO_YEAR_LIMIT, 0x2042, {8, 2, 3, 0}, 250, 300},   // 40
    {0x00, 0x0, 0, 5, 0x0000, 1983, HOUSE_NO_YEAR_LIMIT, 0x2042, {8, 2, 3, 0}, 250, 300},     // 41
    {0x00, 0x0, 0, 5, 0x0000, 1983, HOUSE_NO_YEAR_LIMIT, 0x2042, {8, 2, 3, 0}, 250, 300},     // 42
    {0x00, 0x0, 0, 5, 0x0000, 1983, HOUSE_NO_YEAR_LIMIT, 0x2042, {8, 2, 3, 0}, 250, 300},     // 43
    {0x00, 0x8, 80, 20, 0x201C, 0, HOUSE_NO_YEAR_LIMIT, 0x2039, {5, 2, 0, 2}, 100, 90},       // 44
    {0x00, 0x8, 80, 20, 0x081C, 0, HOUSE_NO_YEAR_LIMIT, 0x2039, {5, 2, 0, 2}, 100, 90},       // 45
    {0x00, 0x8, 16, 6, 0x200F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 2}, 70, 70},         // 46
    {0x00, 0x8, 16, 6, 0x080F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 2}, 70, 70},         // 47
    {0x00, 0x8, 14, 6, 0x2007, 0, 1963, 0x2040, {3, 1, 0, 2}, 80, 70},                        // 48
    {0x00, 0x8, 14, 6, 0x0807, 0, 1963, 0x2040, {3, 1, 0, 2}, 80, 70},                        // 49
    {0x00, 0x8, 135, 60, 0x6018, 1966, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 3, 4, 0}, 150, 120},  // 50
    {0x00, 0x8, 135, 60, 0x0818, 1966, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 3, 4, 0}, 150, 120},  // 51
    {0x00, 0x8, 170, 70, 0x2018, 1970, HOUSE_NO_YEAR_LIMIT, 0x2011, {9, 3, 4, 0}, 170, 130},  // 52
    {0x00, 0x8, 170, 70, 0x0818, 1970, HOUSE_NO_YEAR_LIMIT, 0x2011, {9, 3, 4, 0}, 170, 130},  // 53
    {0x00, 0x8, 210, 80, 0x6018, 1974, HOUSE_NO_YEAR_LIMIT, 0x2011, {10, 3, 5, 0}, 200, 140}, // 54
    {0x00, 0x8, 210, 80, 0x0818, 1974, HOUSE_NO_YEAR_LIMIT, 0x2011, {10, 3, 5, 0}, 200, 140}, // 55
    {0x00, 0x8, 10, 5, 0x2001, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {2, 1, 0, 1}, 60, 60},         // 56
    {0x00, 0x8, 10, 5, 0x0801, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {2, 1, 0, 1}, 60, 60},         // 57
    {0x00, 0x8, 25, 20, 0x201E, 0, HOUSE_NO_YEAR_LIMIT, 0x201C, {3, 1, 0, 1}, 100, 80},       // 58
    {0x00, 0x8, 25, 20, 0x081E, 0, HOUSE_NO_YEAR_LIMIT, 0x201C, {3, 1, 0, 1}, 100, 80},       // 59
    {0x00, 0x8, 6, 2, 0x200F, 0, HOUSE_NO_YEAR_LIMIT, 0x2014, {2, 0, 0, 0}, 85, 230},         // 60
    {0x00, 0x8, 6, 2, 0x080F, 0, HOUSE_NO_YEAR_LIMIT, 0x2014, {2, 0, 0, 0}, 85, 230},         // 61
    {0x00, 0x8, 17, 7, 0x2007, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 1}, 80, 80},         // 62
    {0x00, 0x8, 17, 7, 0x0807, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 1}, 80, 80},         // 63
    {0x00, 0x8, 90, 45, 0x201C, 0, 1960, 0x201C, {6, 2, 3, 0}, 140, 110},                     // 64
    {0x00, 0x8, 90, 45, 0x081C, 0, 1960, 0x201C, {6, 2, 3, 0}, 140, 110},                     // 65
    {0x08, 0xc, 140, 25, 0x201C, 1972, HOUSE_NO_YEAR_LIMIT, 0x2017, {6, 1, 0, 3}, 160, 160},  // 66
    {0x00, 0x0, 0, 25, 0x0000, 1972, HOUSE_NO_YEAR_LIMIT, 0x2017, {6, 1, 2, 0}, 160, 160},    // 67
    {0x08, 0xc, 140, 25, 0x081C, 1972, HOUSE_NO_YEAR_LIMIT, 0x2017, {6, 1, 0, 3}, 160, 160},  // 68
    {0x00, 0x0, 0, 25, 0x0000, 1972, HOUSE_NO_YEAR_LIMIT, 0x2017, {6, 1, 2, 0}, 160, 160},    // 69
    {0x00, 0x8, 105, 50, 0x601C, 1963, HOUSE_NO_YEAR_LIMIT, 0x201C, {7, 2, 3, 0}, 130, 105},  // 70
    {0x00, 0x8, 105, 50, 0x081C, 1963, HOUSE_NO_YEAR_LIMIT, 0x201C, {7, 2, 3, 0}, 130, 105},  // 71
    {0x00, 0x8, 190, 75, 0x2018, 1978, HOUSE_NO_YEAR_LIMIT, 0x2011, {9, 3, 4, 0}, 190, 135},  // 72
    {0x00, 0x8, 190, 75, 0x0818, 1978, HOUSE_NO_YEAR_LIMIT, 0x2011, {9, 3, 4, 0}, 190, 135},  // 73
    {0x04, 0xa, 250, 60, 0x201C, 1967, HOUSE_NO_YEAR_LIMIT, 0x2011, {7, 2, 2, 0}, 140, 200},  // 74
    {0x00, 0x0, 0, 60, 0x0000, 1967, HOUSE_NO_YEAR_LIMIT, 0x2011, {7, 2, 2, 0}, 140, 200},    // 75
    {0x04, 0xa, 250, 60, 0x081C, 1967, HOUSE_NO_YEAR_LIMIT, 0x2011, {7, 2, 2, 0}, 140, 200},  // 76
    {0x00, 0x0, 0, 60, 0x0000, 1967, HOUSE_NO_YEAR_LIMIT, 0x2011, {7, 2, 2, 0}, 140, 200},    // 77
    {0x00, 0x8, 16, 6, 0x401E, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 2}, 80, 80},         // 78
    {0x00, 0x8, 16, 6, 0x401E, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 2}, 80, 80},         // 79
    {0x00, 0x8, 16, 5, 0x401E, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 2}, 80, 80},         // 80
    {0x00, 0x8, 7, 4, 0x4001, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 1}, 30, 30},          // 81
    {0x00, 0x8, 45, 15, 0x401C, 0, HOUSE_NO_YEAR_LIMIT, 0x2039, {6, 2, 1, 0}, 130, 95},       // 82
    {0x00, 0x8, 8, 3, 0x400E, 0, HOUSE_NO_YEAR_LIMIT, 0x2014, {2, 0, 0, 0}, 90, 200},         // 83
    {0x00, 0x8, 18, 7, 0x401E, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 0, 2}, 80, 80},         // 84
    {0x00, 0x8, 90, 24, 0x401C, 1973, HOUSE_NO_YEAR_LIMIT, 0x2039, {6, 2, 1, 0}, 110, 95},    // 85
    {0x00, 0x8, 120, 25, 0x401C, 1962, HOUSE_NO_YEAR_LIMIT, 0x2039, {6, 2, 1, 0}, 120, 95},   // 86
    {0x04, 0xa, 250, 80, 0x4018, 1984, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 3, 4, 0}, 190, 140},  // 87
    {0x00, 0x0, 0, 80, 0x4000, 1984, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 3, 4, 0}, 190, 140},    // 88
    {0x00, 0x8, 80, 23, 0x401C, 0, HOUSE_NO_YEAR_LIMIT, 0x2039, {6, 2, 1, 0}, 110, 95},       // 89
    {0x00, 0x8, 180, 90, 0x4018, 1993, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 3, 4, 0}, 180, 150},  // 90
    {0x00, 0x8, 8, 3, 0x801F, 0, HOUSE_NO_YEAR_LIMIT, 0x2014, {2, 0, 0, 0}, 90, 200},         // 91
    {0x00, 0x8, 18, 5, 0x801F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {6, 2, 2, 0}, 90, 90},         // 92
    {0x00, 0x8, 7, 3, 0x8003, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 1, 0}, 70, 50},          // 93
    {0x00, 0x8, 15, 6, 0x800F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 2, 0}, 80, 75},         // 94
    {0x00, 0x8, 17, 6, 0x800F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 2, 0}, 80, 75},         // 95
    {0x00, 0x8, 19, 6, 0x800F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 2, 0}, 80, 75},         // 96
    {0x00, 0x8, 21, 6, 0x800F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {3, 1, 2, 0}, 80, 75},         // 97
    {0x00, 0x8, 75, 20, 0x801C, 0, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 4, 2, 0}, 160, 130},      // 98
    {0x08, 0xc, 35, 9, 0x801F, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {4, 1, 2, 0}, 90, 80},         // 99
    {0x00, 0x0, 0, 0, 0x0000, 0, HOUSE_NO_YEAR_LIMIT, 0x2040, {4, 1, 2, 0}, 90, 80},          // 100
    {0x00, 0x8, 85, 18, 0x801C, 0, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 4, 2, 0}, 150, 130},      // 101
    {0x00, 0x8, 11, 3, 0x8001, 0, HOUSE_NO_YEAR_LIMIT, 0x205B, {3, 1, 1, 0}, 60, 45},         // 102
    {0x00, 0x8, 10, 3, 0x8001, 0, HOUSE_NO_YEAR_LIMIT, 0x205C, {3, 1, 1, 0}, 60, 45},         // 103
    {0x00, 0x8, 67, 22, 0x801C, 0, HOUSE_NO_YEAR_LIMIT, 0x201C, {8, 4, 0, 4}, 140, 130},      // 104
    {0x00, 0x8, 86, 23, 0x801C, 0, HOUSE_NO_YEAR_LIMIT, 0x201C, {8, 4, 0, 4}, 145, 130},      // 105
    {0x00, 0x8, 95, 28, 0x801C, 0, HOUSE_NO_YEAR_LIMIT, 0x2011, {8, 4, 2, 0}, 165, 130},      // 106
    {0x00, 0x8, 30, 10, 0x801C, 0, HOUSE_NO_YEAR_LIMIT, 0x2018, {4, 1, 2, 0}, 90, 70},        // 107
    {0x00, 0x8, 25, 8, 0x801F, 0, HOUSE_NO_YEAR_LIMIT, 0x205D, {3, 1, 2, 0}, 75, 65},         // 108
    {0x00, 0x8, 18, 7, 0x801F, 0, HOUSE_NO_YEAR_LIMIT, 0x205E, {3, 2, 0, 4}, 85, 95},         // 109
};

// Turns the rows into columns: row i goes to index i of every array, so mail[7] becomes 22 and
// size_flags[7] becomes 0x08. A field added to HouseRow also needs an array in HouseTypeTables and
// a copy line in this loop; without the copy its column stays 0 for every type.
constexpr HouseTypeTables MakeHouseTypeTables()
{
	// The braces zero all columns first. Before C++20 a constexpr function may not hold a variable
	// without an initialiser, so they are needed for more than tidiness.
	HouseTypeTables t{};
	// The row's position is the type number, and the numbers in the table's comments are not
	// checked. A row inserted in the middle would shift all later types, and with them the fixed
	// numbers in IsChurchHouseType and IsStadiumHouseType.
	for (uint i = 0; i < NUM_HOUSE_TYPES; i++) {
		const HouseRow &r = HOUSE_ROWS[i];
		t.size_flags[i] = r.size_flags;
		t.tiles_mask[i] = r.tiles_mask;
		t.inhabitants[i] = r.inhabitants;
		t.mail[i] = r.mail;
		t.availability[i] = r.availability;
		t.min_year[i] = r.min_year;
		t.max_year[i] = r.max_year;
		t.name[i] = r.name;
		// Copies all four cargo shares at once, since std::array can be assigned whole.
		t.acceptance[i] = r.acceptance;
		t.removal_cost[i] = r.removal_cost;
		t.rating_decrease[i] = r.rating_decrease;
	}
	return t;
}

} // namespace

// The initialiser is a constant expression, so the tables are filled before any dynamic
// initialiser of the program runs and start-up order does not matter. The extern declaration in
// the header gives this const object external linkage.
const HouseTypeTables _house_type_tables = MakeHouseTypeTables();

/* Zones 0-4 by house_count / 4. */
const std::array<std::array<uint8, 5>, NUM_ZONE_RADIUS_ROWS> _town_zone_radius_rows = {{
    {{4, 0, 0, 0, 0}},      {{16, 0, 0, 0, 0}},     {{25, 0, 0, 0, 0}},     {{36, 0, 0, 0, 0}},     {{49, 0, 4, 0, 0}},
    {{64, 0, 4, 0, 0}},     {{64, 0, 9, 0, 1}},     {{64, 0, 9, 0, 4}},     {{64, 0, 16, 0, 4}},    {{81, 0, 16, 0, 4}},
    {{81, 0, 16, 0, 4}},    {{81, 0, 25, 0, 9}},    {{81, 36, 25, 0, 9}},   {{81, 36, 25, 16, 9}},  {{81, 49, 0, 25, 9}},
    {{81, 64, 0, 25, 9}},   {{81, 64, 0, 36, 9}},   {{81, 64, 0, 36, 16}},  {{100, 81, 0, 49, 16}}, {{100, 81, 0, 49, 25}},
    {{121, 81, 0, 49, 25}}, {{121, 81, 0, 49, 25}}, {{121, 81, 0, 49, 36}},
}};

namespace {

/** Ground kinds of the drawing table. */
enum HouseGround : uint8 { HG_PAVED, HG_GRASS, HG_SNOW, HG_SAND };
/** How a building looks while it goes up: low and tall buildings get frames of their size, open ones only ground works. */
enum HouseBuild : uint8 { HB_LOW, HB_TALL, HB_OPEN };
/** Colour sets: per variant the roof colour (first ramp) and the wall colour (second ramp), company colour numbers. */
enum HousePalette : uint8 { HP_BRICK, HP_STONE, HP_OFFICE, HP_GLASS, HP_CONCRETE, HP_BRIGHT, HP_GREEN, HP_ARCTIC, HP_DESERT, HP_TOY };
// Indexed by HousePalette in the order of the enum, then by variant 0 to 3. HP_GLASS is 3, so its
// variant 1 has roof colour 5. Reordering the enum means reordering the rows here and in
// PALETTE_WALL alike.
constexpr uint8 PALETTE_ROOF[10][4] = {
    {4, 13, 14, 4}, {14, 13, 14, 0}, {14, 0, 14, 13}, {8, 5, 0, 14},  {14, 14, 13, 0},
    {4, 11, 0, 6},  {6, 7, 6, 7},    {4, 0, 13, 7},   {12, 13, 9, 4}, {4, 11, 6, 8},
};
// Read with the same two indices as the roofs, so a column of both tables makes one colour pair:
// HP_GLASS variant 1 is roof 5 with wall 8. HP_GREEN repeats its pairs, so its variants 0 and 2
// look the same, as do 1 and 3. Each value must stay within 0 to 15, or Recoloured would pick the
// map of another pair.
constexpr uint8 PALETTE_WALL[10][4] = {
    {4, 9, 13, 12}, {14, 9, 14, 13}, {14, 9, 15, 5}, {5, 8, 14, 15}, {14, 9, 15, 14},
    {3, 15, 9, 12}, {6, 7, 6, 7},    {13, 9, 4, 15}, {9, 15, 12, 3}, {2, 3, 5, 1},
};
// Replaces the roof colour of a snow type in all four variants. No row of PALETTE_ROOF uses 15, so
// this roof appears only above the snow line.
static constexpr uint8 ROOF_SNOW = 15; ///< white

// What one type looks like when finished, plus the kind of building site that comes before it. The
// macros below fill the members by position, so their order here must match the order in both
// macros.
struct HouseLook {
	// 16 bits are enough, as the house pictures end at 1575. The number is stored without colours;
	// the drawing table adds them for each variant.
	uint16 sprite;
	// Height of the finished building only. The stages before it use the fixed heights 4, 20 and
	// 40.
	uint8 height;
	// Shown at the last stage; until then the tile lies on bare land whatever is set here.
	HouseGround ground;
	// Still gives the wall colours of a snow type, where only the roof is replaced.
	HousePalette palette;
	// Matters at stages 1 and 2 only: stage 0 has the same foundation for all types, and stage 3
	// shows the type's own picture.
	HouseBuild build;
	bool snow; ///< above the snow line: white roof
};

// Completes the names by pasting, so L(CHURCH, 52, GRASS, STONE, LOW) gives SPR_HOUSE_CHURCH, 52,
// HG_GRASS, HP_STONE, HB_LOW and false for no snow.
#define L(s, h, g, p, b)                                                                                                                   \
	{                                                                                                                                      \
		SPR_HOUSE_##s, h, HG_##g, HP_##p, HB_##b, false                                                                                    \
	}
// The form for types above the snow line. It takes no ground argument, because the snow ground and
// the white roof are set together.
#define S(s, h, p, b)                                                                                                                      \
	{                                                                                                                                      \
		SPR_HOUSE_##s, h, HG_SNOW, HP_##p, HB_##b, true                                                                                    \
	}
// Entry i describes the same type as row i of HOUSE_ROWS, so both tables must be changed together.
// Too many entries do not compile, but too few leave the last ones zeroed, with sprite 0. Each
// tile of a large building has its own picture: types 20 to 23 are the four parts of the stadium.
// Types can also share one, as 14 to 16 do with different palettes, or 44 and 45, which differ by
// the snow.
constexpr HouseLook HOUSE_LOOKS[NUM_HOUSE_TYPES] = {
    L(TALL_OFFICE, 70, PAVED, OFFICE, TALL),        // 0
    L(OFFICE_BLOCK, 45, PAVED, OFFICE, TALL),       // 1
    L(SMALL_FLATS, 28, PAVED, BRICK, LOW),          // 2
    L(CHURCH, 52, GRASS, STONE, LOW),               // 3
    L(OFFICE_TOWER, 46, PAVED, GLASS, TALL),        // 4
    S(OFFICE_TOWER, 46, GLASS, TALL),               // 5
    L(SHOPS_OFFICES, 28, PAVED, BRICK, LOW),        // 6
    L(HOTEL_N, 40, PAVED, OFFICE, TALL),            // 7
    L(HOTEL_S, 40, PAVED, OFFICE, TALL),            // 8
    L(STATUE, 24, PAVED, STONE, OPEN),              // 9
    L(FOUNTAIN, 14, PAVED, STONE, OPEN),            // 10
    L(PARK, 16, GRASS, GREEN, OPEN),                // 11
    L(PARK_POND, 12, GRASS, GREEN, OPEN),           // 12
    L(MODERN_OFFICE, 50, PAVED, GLASS, TALL),       // 13
    L(FLATS, 36, PAVED, BRICK, TALL),               // 14
    L(FLATS, 36, PAVED, CONCRETE, TALL),            // 15
    L(FLATS, 36, PAVED, STONE, TALL),               // 16
    L(GLASS_TOWER, 80, PAVED, GLASS, TALL),         // 17
    L(THEATRE, 34, PAVED, STONE, LOW),              // 18
    L(ARCADE, 26, PAVED, BRIGHT, LOW),              // 19
    L(STADIUM_1, 24, GRASS, CONCRETE, OPEN),        // 20
    L(STADIUM_2, 24, GRASS, CONCRETE, OPEN),        // 21
    L(STADIUM_3, 24, GRASS, CONCRETE, OPEN),        // 22
    L(STADIUM_4, 24, GRASS, CONCRETE, OPEN),        // 23
    L(OLD_HOUSES, 22, GRASS, BRICK, LOW),           // 24
    L(COTTAGES, 20, GRASS, BRICK, LOW),             // 25
    L(HOUSES, 24, GRASS, BRICK, LOW),               // 26
    L(APARTMENTS, 36, PAVED, BRICK, TALL),          // 27
    L(TALL_FLATS, 62, PAVED, CONCRETE, TALL),       // 28
    L(OLD_SHOPS, 30, PAVED, BRICK, LOW),            // 29
    L(MODERN_SHOPS, 34, PAVED, OFFICE, LOW),        // 30
    L(CINEMA, 30, PAVED, BRIGHT, LOW),              // 31
    L(SPORTS_1, 14, GRASS, GREEN, OPEN),            // 32
    L(SPORTS_2, 14, GRASS, GREEN, OPEN),            // 33
    L(SPORTS_3, 14, GRASS, GREEN, OPEN),            // 34
    L(SPORTS_4, 14, GRASS, GREEN, OPEN),            // 35
    L(MODERN_TOWER, 90, PAVED, GLASS, TALL),        // 36
    L(ARCTIC_CHALET, 26, GRASS, ARCTIC, LOW),       // 37
    S(ARCTIC_CHALET, 26, ARCTIC, LOW),              // 38
    L(CHAPEL, 34, GRASS, STONE, LOW),               // 39
    L(MALL_1, 30, PAVED, BRIGHT, LOW),              // 40
    L(MALL_2, 30, PAVED, BRIGHT, LOW),              // 41
    L(MALL_3, 30, PAVED, BRIGHT, LOW),              // 42
    L(MALL_4, 30, PAVED, BRIGHT, LOW),              // 43
    L(ARCTIC_APARTMENTS, 36, PAVED, ARCTIC, TALL),  // 44
    S(ARCTIC_APARTMENTS, 36, ARCTIC, TALL),         // 45
    L(ARCTIC_HOUSES, 24, GRASS, ARCTIC, LOW),       // 46
    S(ARCTIC_HOUSES, 24, ARCTIC, LOW),              // 47
    L(ARCTIC_TIMBER, 22, GRASS, ARCTIC, LOW),       // 48
    S(ARCTIC_TIMBER, 22, ARCTIC, LOW),              // 49
    L(ARCTIC_OFFICE_1, 60, PAVED, OFFICE, TALL),    // 50
    S(ARCTIC_OFFICE_1, 60, OFFICE, TALL),           // 51
    L(ARCTIC_OFFICE_2, 70, PAVED, OFFICE, TALL),    // 52
    S(ARCTIC_OFFICE_2, 70, OFFICE, TALL),           // 53
    L(ARCTIC_OFFICE_3, 80, PAVED, GLASS, TALL),     // 54
    S(ARCTIC_OFFICE_3, 80, GLASS, TALL),            // 55
    L(ARCTIC_HUT, 18, GRASS, ARCTIC, LOW),          // 56
    S(ARCTIC_HUT, 18, ARCTIC, LOW),                 // 57
    L(ARCTIC_FLATS, 36, PAVED, ARCTIC, TALL),       // 58
    S(ARCTIC_FLATS, 36, ARCTIC, TALL),              // 59
    L(ARCTIC_CHURCH, 52, GRASS, STONE, LOW),        // 60
    S(ARCTIC_CHURCH, 52, STONE, LOW),               // 61
    L(ARCTIC_COTTAGE, 24, GRASS, ARCTIC, LOW),      // 62
    S(ARCTIC_COTTAGE, 24, ARCTIC, LOW),             // 63
    L(ARCTIC_OLD_FLATS, 34, PAVED, BRICK, TALL),    // 64
    S(ARCTIC_OLD_FLATS, 34, BRICK, TALL),           // 65
    L(ARCTIC_HOTEL_N, 42, PAVED, ARCTIC, TALL),     // 66
    L(ARCTIC_HOTEL_S, 42, PAVED, ARCTIC, TALL),     // 67
    S(ARCTIC_HOTEL_N, 42, ARCTIC, TALL),            // 68
    S(ARCTIC_HOTEL_S, 42, ARCTIC, TALL),            // 69
    L(ARCTIC_MID_FLATS, 44, PAVED, CONCRETE, TALL), // 70
    S(ARCTIC_MID_FLATS, 44, CONCRETE, TALL),        // 71
    L(ARCTIC_OFFICE_4, 74, PAVED, OFFICE, TALL),    // 72
    S(ARCTIC_OFFICE_4, 74, OFFICE, TALL),           // 73
    L(ARCTIC_WIDE_W, 50, PAVED, OFFICE, TALL),      // 74
    L(ARCTIC_WIDE_E, 50, PAVED, OFFICE, TALL),      // 75
    S(ARCTIC_WIDE_W, 50, OFFICE, TALL),             // 76
    S(ARCTIC_WIDE_E, 50, OFFICE, TALL),             // 77
    L(DESERT_HOUSE, 20, SAND, DESERT, LOW),         // 78
    L(DESERT_DOME, 26, SAND, DESERT, LOW),          // 79
    L(DESERT_COURTYARD, 18, SAND, DESERT, LOW),     // 80
    L(DESERT_HUT, 14, SAND, DESERT, LOW),           // 81
    L(DESERT_APARTMENTS, 32, PAVED, DESERT, TALL),  // 82
    L(DESERT_CHURCH, 46, SAND, DESERT, LOW),        // 83
    L(DESERT_TERRACE, 22, SAND, DESERT, LOW),       // 84
    L(DESERT_FLATS_1, 36, PAVED, DESERT, TALL),     // 85
    L(DESERT_FLATS_2, 40, PAVED, DESERT, TALL),     // 86
    L(DESERT_WIDE_W, 56, PAVED, GLASS, TALL),       // 87
    L(DESERT_WIDE_E, 56, PAVED, GLASS, TALL),       // 88
    L(DESERT_FLATS_3, 34, PAVED, DESERT, TALL),     // 89
    L(DESERT_OFFICE, 70, PAVED, GLASS, TALL),       // 90
    L(TOY_CHURCH, 46, GRASS, TOY, LOW),             // 91
    L(TOY_BLOCKS, 28, GRASS, TOY, LOW),             // 92
    L(TOY_MUSHROOM, 24, GRASS, TOY, LOW),           // 93
    L(TOY_HOUSE_1, 26, GRASS, TOY, LOW),            // 94
    L(TOY_HOUSE_2, 26, GRASS, TOY, LOW),            // 95
    L(TOY_HOUSE_3, 26, GRASS, TOY, LOW),            // 96
    L(TOY_HOUSE_4, 26, GRASS, TOY, LOW),            // 97
    L(TOY_OFFICE_TALL, 62, PAVED, TOY, TALL),       // 98
    L(TOY_LONG_N, 30, GRASS, TOY, LOW),             // 99
    L(TOY_LONG_S, 30, GRASS, TOY, LOW),             // 100
    L(TOY_OFFICE, 44, PAVED, TOY, TALL),            // 101
    L(TOY_SHOP, 26, PAVED, TOY, LOW),               // 102
    L(TOY_SWEET_HOUSE, 28, GRASS, TOY, LOW),        // 103
    L(TOY_FLATS_1, 40, PAVED, TOY, TALL),           // 104
    L(TOY_FLATS_2, 44, PAVED, TOY, TALL),           // 105
    L(TOY_OFFICE_2, 52, PAVED, TOY, TALL),          // 106
    L(TOY_STATUE, 26, GRASS, TOY, OPEN),            // 107
    L(TOY_JELLY_TOWER, 62, GRASS, TOY, TALL),       // 108
    L(TOY_SPINNING_TOP, 36, GRASS, TOY, LOW),       // 109
};
#undef L
#undef S

// Gives the ground under a finished house. Snow and sand lead to the same sprite number, so the
// two kinds differ only in how the table reads.
constexpr uint32 HouseGroundSprite(HouseGround g)
{
	switch (g) {
	case HG_GRASS:
		return SPR_FLAT_GRASS_TILE;
	/* The climate's own flat snow (sub-arctic) or sand (sub-tropical). */
	case HG_SNOW:
	case HG_SAND:
		return SPR_FLAT_SNOW_DESERT_TILE;
	// Takes HG_PAVED, and would also take a ground kind added to the enum without a case of its
	// own.
	default:
		return SPR_HOUSE_PAVED_GROUND;
	}
}

// Packs a sprite number and its two-colour map into one image value. The maps lie in a row of 256,
// with 16 roofs for each wall colour: roof 5 with wall 8 is map 5 + 16 * 8 = 133 after the base.
// Both colours must be below 16, since roof 16 with wall 0 would give the same map as roof 0 with
// wall 1.
constexpr uint32 Recoloured(uint32 sprite, uint roof, uint wall)
{
	// The shift binds tighter than the bitwise or, so only the map number is moved up, while the
	// sprite and the flag stay where they are.
	return sprite | SPRITE_RECOLOUR_FLAG | (SPR_2CCMAP_BASE + roof + 16 * wall) << SPRITE_REMAP_SHIFT;
}

// Works out all 110 * 16 = 1760 entries, so that drawing a tile takes a single lookup. The site
// stages are the same in all four variants, because only the finished building is recoloured. Type
// 17, which is tall, goes through the heights 4, 40, 40 and 80; type 3, which is low, through 4,
// 20, 20 and 52.
constexpr std::array<HouseDrawTile, NUM_HOUSE_TYPES * 16> MakeHouseDrawTable()
{
	std::array<HouseDrawTile, NUM_HOUSE_TYPES * 16> table{};
	for (uint type = 0; type < NUM_HOUSE_TYPES; type++) {
		const HouseLook &l = HOUSE_LOOKS[type];
		// The four variants are the four columns of the palette tables.
		for (uint variant = 0; variant < 4; variant++) {
			// For variant 1 of the office tower, type 4 takes roof 5 from HP_GLASS, while type 5,
			// its twin above the snow line, takes 15. The walls are 8 in both.
			uint roof = l.snow ? ROOF_SNOW : PALETTE_ROOF[l.palette][variant];
			uint wall = PALETTE_WALL[l.palette][variant];
			for (uint stage = 0; stage < 4; stage++) {
				// Four stages make a variant and four variants a type, so type 7, variant 2, stage
				// 3 is entry 112 + 8 + 3 = 123. Code that reads the table must use the same
				// formula.
				HouseDrawTile &d = table[type * 16 + variant * 4 + stage];
				// Both halves are 0, so the box starts at the north corner of the tile, where the
				// house pictures stand.
				d.box_offset = 0;
				// Each half holds the size less one, as four bits cannot hold 16; 0xF and 0xF thus
				// cover the whole tile.
				d.box_size = 0xFF; // 16 x 16
				if (stage == 3) {
					d.ground = HouseGroundSprite(l.ground);
					d.building = Recoloured(l.sprite, roof, wall);
					d.height = l.height;
					// The lift follows from the picture and not from the size flags. Types 4 and 5
					// use this sprite and are also the two rows with BUILDING_HAS_LIFT (0x20), so
					// a change to one table must be matched in the other.
					d.draw_proc = l.sprite == SPR_HOUSE_OFFICE_TOWER ? HOUSE_DRAW_LIFT : HOUSE_DRAW_NONE;
					// Without this the lines below would overwrite the finished house with a
					// building site.
					continue;
				}
				/* Building sites: bare earth, pegs, then a frame and scaffolding of the building's size. */
				d.ground = SPR_FLAT_BARE_LAND;
				// The office tower has no lift cabin until its last stage.
				d.draw_proc = HOUSE_DRAW_NONE;
				// False for HB_OPEN too, which has no effect, as the next test catches open types
				// before the value is read.
				bool tall = l.build == HB_TALL;
				// An open type such as the statue, type 9, keeps the foundation through stages 0,
				// 1 and 2 and then changes straight to its finished picture.
				if (stage == 0 || l.build == HB_OPEN) {
					d.building = SPR_HOUSE_BUILD_FOUNDATION;
					d.height = 4;
				} else if (stage == 1) {
					// The frame and the scaffolding of one size share a height, 40 or 20, so a
					// site does not grow between stages 1 and 2.
					d.building = tall ? SPR_HOUSE_BUILD_FRAME_TALL : SPR_HOUSE_BUILD_FRAME_LOW;
					d.height = tall ? 40 : 20;
				} else {
					// Reached at stage 2 only: stage 0 was taken by the first branch, stage 1 by
					// the second, and stage 3 left the loop body early.
					d.building = tall ? SPR_HOUSE_BUILD_SCAFFOLD_TALL : SPR_HOUSE_BUILD_SCAFFOLD_LOW;
					d.height = tall ? 40 : 20;
				}
			}
		}
	}
	return table;
}

} // namespace

// Like the type tables, this is built from constant expressions and is complete before dynamic
// initialisers run.
const std::array<HouseDrawTile, NUM_HOUSE_TYPES * 16> _house_draw_table = MakeHouseDrawTable();
