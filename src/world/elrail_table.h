/** @file elrail_table.h The overhead wires and pylons: wire pictures and their boxes, which wire a piece takes, and where pylons
 * may stand around the points where wires meet. */
#ifndef WORLD_ELRAIL_TABLE_H
#define WORLD_ELRAIL_TABLE_H

#include "core/stdafx.h"

struct CatenarySprite {
	uint32 sprite;
	int8 x_offset, y_offset;
	int8 size_x, size_y;
	uint8 size_z, z_offset;
};

static constexpr CatenarySprite _catenary_sprites[30] = {
    {5596, 0, 8, 16, 1, 1, 8},  {5604, 0, 8, 16, 1, 1, 8},  {5588, 0, 8, 16, 1, 1, 8},  {5602, 0, 8, 16, 8, 1, 16},
    {5610, 0, 8, 16, 8, 1, 16}, {5594, 0, 8, 16, 8, 1, 16}, {5600, 0, 8, 16, 8, 1, 9},  {5608, 0, 8, 16, 8, 1, 9},
    {5592, 0, 8, 16, 8, 1, 9},  {5597, 8, 0, 1, 16, 1, 8},  {5605, 8, 0, 1, 16, 1, 8},  {5589, 8, 0, 1, 16, 1, 8},
    {5601, 8, 0, 8, 16, 1, 16}, {5609, 8, 0, 8, 16, 1, 16}, {5593, 8, 0, 8, 16, 1, 16}, {5603, 8, 0, 8, 16, 1, 9},
    {5611, 8, 0, 8, 16, 1, 9},  {5595, 8, 0, 8, 16, 1, 9},  {5591, 8, 0, 8, 8, 1, 8},   {5591, 0, 8, 8, 8, 1, 8},
    {5607, 8, 0, 8, 8, 1, 8},   {5607, 0, 8, 8, 8, 1, 8},   {5599, 8, 0, 8, 8, 1, 8},   {5599, 0, 8, 8, 8, 1, 8},
    {5590, 8, 0, 8, 8, 1, 8},   {5590, 16, 8, 8, 8, 1, 8},  {5606, 8, 0, 8, 8, 1, 8},   {5606, 16, 8, 8, 8, 1, 8},
    {5598, 8, 0, 8, 8, 1, 8},   {5598, 16, 8, 8, 8, 1, 8},
};

/** The wires of a train depot, by its entrance NE, SE, SW, NW. */
static constexpr CatenarySprite _depot_wires[4] = {
    {5614, 0, 8, 8, 1, 1, 8}, {5615, 8, 0, 1, 8, 1, 8}, {5612, 0, 8, 8, 1, 1, 8}, {5613, 8, 0, 1, 8, 1, 8}};

static constexpr uint8 WIRE_NONE = 0xFF;
/** The wire record by slope index (flat, 3, 6, 9, 12), piece (X, Y, N, S, W, E) and which ends have a pylon point (1 the
 * first, 2 the second, 3 both); WIRE_NONE where no piece can lie. */
static constexpr uint8 _wire_choice[5][6][4] = {
    {{WIRE_NONE, 1, 0, 2},
     {WIRE_NONE, 9, 10, 11},
     {WIRE_NONE, 26, 28, 24},
     {WIRE_NONE, 29, 27, 25},
     {WIRE_NONE, 22, 20, 18},
     {WIRE_NONE, 21, 23, 19}},
    {{WIRE_NONE, 4, 3, 5},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE}},
    {{WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, 12, 13, 14},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE}},
    {{WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, 15, 16, 17},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE}},
    {{WIRE_NONE, 7, 6, 8},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE},
     {WIRE_NONE, WIRE_NONE, WIRE_NONE, WIRE_NONE}},
};

/** The two ends of each piece, as sides of its tile (NE 0, SE 1, SW 2, NW 3). */
static constexpr uint8 _wire_sides[6][2] = {{0, 2}, {1, 3}, {3, 0}, {1, 2}, {2, 3}, {0, 1}};

/** The (tile, piece) pairs whose track reaches the point on each side: tile 0 the home tile, 1 the neighbour across it. */
struct TrackAtPoint {
	uint8 neighbour;
	uint8 piece;
};
static constexpr TrackAtPoint _tracks_at_pcp[4][6] = {
    {{0, 0}, {1, 0}, {0, 2}, {1, 3}, {1, 4}, {0, 5}},
    {{0, 1}, {1, 1}, {1, 2}, {0, 3}, {1, 4}, {0, 5}},
    {{0, 0}, {1, 0}, {1, 2}, {0, 3}, {0, 4}, {1, 5}},
    {{0, 1}, {1, 1}, {0, 2}, {1, 3}, {0, 4}, {1, 5}},
};

/* Sets of pylon positions (Direction8 bits: N 0, NE 1, E 2, SE 3, S 4, SW 5, W 6, NW 7). */
static constexpr uint8 _allowed_ppp_on_pcp[4] = {0xDD, 0x77, 0xDD, 0x77};
static constexpr uint8 _preferred_ppp[6][4] = {
    {0x8A, 0xFF, 0xA8, 0xFF}, {0xFF, 0x2A, 0xFF, 0xA2}, {0x15, 0xFF, 0xFF, 0x51},
    {0xFF, 0x15, 0x51, 0xFF}, {0xFF, 0xFF, 0x54, 0x45}, {0x45, 0x54, 0xFF, 0xFF},
};
static constexpr uint8 _disallowed_ppp[6][4] = {
    {0x22, 0, 0x22, 0}, {0, 0x88, 0, 0x88}, {0x44, 0, 0, 0x44}, {0, 0x44, 0x44, 0}, {0, 0, 0x11, 0x11}, {0x11, 0x11, 0, 0},
};
/** Preferred sets for which straight track through two tiles on one slope needs no pylon point, by tile parity. */
static constexpr uint8 _ignored_pcp[3][4][4] = {
    {{0xFF, 0x22, 0x88, 0xFF}, {0xFF, 0xFF, 0x88, 0x22}, {0x88, 0x22, 0xFF, 0xFF}, {0x88, 0xFF, 0xFF, 0x22}},
    {{0x44, 0xFF, 0xFF, 0x44}, {0xFF, 0x44, 0x44, 0xFF}, {0xFF, 0x44, 0x44, 0xFF}, {0x44, 0xFF, 0xFF, 0x44}},
    {{0x11, 0x11, 0xFF, 0xFF}, {0xFF, 0xFF, 0x11, 0x11}, {0xFF, 0xFF, 0x11, 0x11}, {0x11, 0x11, 0xFF, 0xFF}},
};
/** The positions tried for a pylon, in order, by side and tile parity. */
static constexpr uint8 _ppp_order[4][4][8] = {
    {{1, 7, 3, 5, 0, 2, 4, 6}, {1, 3, 5, 7, 4, 6, 0, 2}, {5, 7, 1, 3, 4, 6, 0, 2}, {5, 3, 1, 7, 0, 2, 4, 6}},
    {{1, 7, 3, 5, 4, 2, 0, 6}, {1, 3, 5, 7, 0, 6, 4, 2}, {5, 7, 1, 3, 0, 6, 4, 2}, {5, 3, 1, 7, 4, 2, 0, 6}},
    {{1, 7, 3, 5, 4, 6, 0, 2}, {1, 3, 5, 7, 0, 2, 4, 6}, {5, 7, 1, 3, 0, 2, 4, 6}, {5, 3, 1, 7, 4, 6, 0, 2}},
    {{1, 7, 3, 5, 0, 6, 4, 2}, {1, 3, 5, 7, 4, 2, 0, 6}, {5, 7, 1, 3, 4, 2, 0, 6}, {5, 3, 1, 7, 0, 6, 4, 2}},
};
/** The positions whose pylon the home tile draws itself, by side. */
static constexpr uint8 _owned_ppp_on_pcp[4] = {0x78, 0xE1, 0x87, 0x1E};

static constexpr int8 _pcp_offset[4][2] = {{0, 8}, {8, 15}, {15, 8}, {8, 0}};
static constexpr int8 _ppp_offset[8][2] = {{-3, -3}, {-4, 0}, {-3, 3}, {0, 4}, {3, 3}, {4, 0}, {3, -3}, {0, -4}};
static constexpr uint32 _pylon_sprites[8] = {5620, 5616, 5623, 5619, 5621, 5617, 5622, 5618};
/** Pylons on bridge decks: x bridges by y parity, then y bridges by x parity. */
static constexpr uint32 _bridge_pylons_x[2] = {5618, 5619};
static constexpr uint32 _bridge_pylons_y[2] = {5616, 5617};

#endif /* WORLD_ELRAIL_TABLE_H */
