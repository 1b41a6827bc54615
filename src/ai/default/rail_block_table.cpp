/** @file rail_block_table.cpp The rail blocks: terminal stations with depots, and signalled passing places. */
#include "ai/default/default_table.h"

/* Entry shorthands: depot, station, track, exit stub, end. */
#define D(a, x, y) {AIBE_DEPOT, a, x, y}
// Bit 0 of the attribute gives the axis, and the rest agrees with the first two numbers of the
// block's row in _ai_rail_blocks. 21 is 16 * 1 + 2 * 2 + 1, lies along y and belongs to rows
// opening with 1, 2; 38 is 16 * 2 + 2 * 3, lies along x and belongs to rows opening with 2, 3. The
// offset is the corner with the lowest x and y, so the other entries must keep clear of the tiles
// spanned from there.
#define S(a, x, y) {AIBE_STATION, a, x, y}
#define T(a, x, y) {AIBE_TRACK, a, x, y}
// The attribute is the direction in which the line leaves: 0 towards lower x, 1 higher y, 2 higher
// x, 3 lower y. The offset is the tile one step beyond the block's own track in that direction.
#define X(a, x, y) {AIBE_EXIT, a, x, y}
#define E {AIBE_END, 0, 0, 0}

// A terminal has one exit, and its depot faces the track tile between platform and exit. Here the
// platform covers (0, -1) and (0, 0), the track is at (0, 1), the depot at (-1, 1) faces it in
// direction 2, and the line leaves at (0, 2).
static const AiBlockEntry _rail_block_0[] = {D(2, -1, 1), S(21, 0, -1), T(0x26, 0, 1), X(1, 0, 2), E};
static const AiBlockEntry _rail_block_1[] = {D(2, -1, -1), T(0x26, 0, -1), S(21, 0, 0), X(3, 0, -2), E};
static const AiBlockEntry _rail_block_2[] = {D(1, -1, -1), T(0x15, -1, 0), S(20, 0, 0), X(0, -2, 0), E};
static const AiBlockEntry _rail_block_3[] = {D(1, 1, -1), T(0x15, 1, 0), S(20, -1, 0), X(2, 2, 0), E};
// With an exit at both ends and no depot, this shape suits a line from either side, so its row
// carries ANY for the direction.
static const AiBlockEntry _rail_block_4[] = {S(21, 0, 0), X(3, 0, -1), X(1, 0, 2), E};
static const AiBlockEntry _rail_block_5[] = {S(20, 0, 0), X(0, -1, 0), X(2, 2, 0), E};
static const AiBlockEntry _rail_block_6[] = {
    S(39, 0, -2), T(0xc2, 0, 1), T(0xc2, 1, 1), T(0x1a, 0, 2), T(0x26, 1, 2), D(3, 1, 3), X(1, 0, 3), E};
static const AiBlockEntry _rail_block_7[] = {
    D(1, 0, -3), T(0x1a, 0, -2), T(0x26, 1, -2), T(0xc2, 0, -1), T(0xc2, 1, -1), S(39, 0, 0), X(3, 1, -3), E};
static const AiBlockEntry _rail_block_8[] = {
    S(38, -2, 0), T(0xc1, 1, 0), T(0xc1, 1, 1), T(0x29, 2, 0), T(0x15, 2, 1), D(0, 3, 0), X(2, 3, 1), E};
static const AiBlockEntry _rail_block_9[] = {
    D(2, -3, -1), T(0x29, -2, -1), T(0x15, -2, 0), T(0xc1, -1, -1), T(0xc1, -1, 0), S(38, 0, -1), X(0, -3, 0), E};
static const AiBlockEntry _rail_block_10[] = {T(0x1a, 0, -3), T(0x20, 1, -3), T(0xc2, 0, -2), T(0xc2, 1, -2), S(39, 0, -1),
                                              T(0xc2, 0, 2),  T(0xc2, 1, 2),  T(0x1a, 0, 3),  T(0x04, 1, 3),  X(3, 0, -4),
                                              X(1, 0, 4),     E};
static const AiBlockEntry _rail_block_11[] = {T(0x29, -3, 0), T(0x10, -3, 1), T(0xc1, -2, 0), T(0xc1, -2, 1), S(38, -1, 0),
                                              T(0xc1, 2, 0),  T(0xc1, 2, 1),  T(0x29, 3, 0),  T(0x04, 3, 1),  X(0, -4, 0),
                                              X(2, 4, 0),     E};
/* The passing places: two tracks side by side with signals, left through a junction at each end. */
#define PASSING_Y                                                                                                        \
	T(0x88, -1, -3), T(0x06, 0, -3), T(0x02, -1, -2), T(0x42, 0, -2), T(0x02, -1, -1), T(0x02, 0, -1), T(0x02, -1, 0),    \
	    T(0x02, 0, 0), T(0x82, -1, 1), T(0x02, 0, 1), T(0x0a, -1, 2), T(0x44, 0, 2)
// The same arrangement along x: twelve tiles, two wide and six long. The exits used with it, (-4,
// 0) and (3, 1), lie at opposite corners, so a line enters on one row and leaves on the other.
#define PASSING_X                                                                                                        \
	T(0x21, -3, 0), T(0x50, -3, 1), T(0x81, -2, 0), T(0x01, -2, 1), T(0x01, -1, 0), T(0x01, -1, 1), T(0x01, 0, 0),        \
	    T(0x01, 0, 1), T(0x01, 1, 0), T(0x41, 1, 1), T(0xa0, 2, 0), T(0x11, 2, 1)
static const AiBlockEntry _rail_block_12[] = {PASSING_Y, X(3, 0, -4), X(1, -1, 3), E};
static const AiBlockEntry _rail_block_13[] = {PASSING_X, X(0, -4, 0), X(2, 3, 1), E};
// This is the track of block 12 with the exits in the opposite order. The first exit listed is the
// one that matches the direction in the block's row, here 1 against 3 for block 12, so the order
// of the exits matters.
static const AiBlockEntry _rail_block_14[] = {PASSING_Y, X(1, -1, 3), X(3, 0, -4), E};
static const AiBlockEntry _rail_block_15[] = {PASSING_X, X(2, 3, 1), X(0, -4, 0), E};
static const AiBlockEntry _rail_block_16[] = {S(23, 0, -2), T(0x1a, 0, 1), X(1, 0, 2), D(0, 1, 1), E};
static const AiBlockEntry _rail_block_17[] = {X(3, 0, -2), T(0x26, 0, -1), D(2, -1, -1), S(23, 0, 0), E};
static const AiBlockEntry _rail_block_18[] = {X(0, -2, 0), T(0x29, -1, 0), D(3, -1, 1), S(22, 0, 0), E};
static const AiBlockEntry _rail_block_19[] = {S(22, -2, 0), D(2, 0, -1), T(0x20, 1, -1), T(0x15, 1, 0), X(2, 2, 0), E};
// From here to block 23 the line turns: the platforms lie along one axis and the exit leaves along
// the other. They give each direction a second choice beside the straight blocks 6 to 9.
static const AiBlockEntry _rail_block_20[] = {
    S(38, -2, 0), T(0xc1, 1, 0), T(0xc1, 1, 1), T(0x26, 2, 0), T(0x26, 2, 1), D(1, 2, -1), X(1, 2, 2), E};
static const AiBlockEntry _rail_block_21[] = {
    D(2, -3, -1), T(0x3f, -2, -1), T(0x10, -2, 0), T(0xc1, -1, -1), T(0xc1, -1, 0), S(38, 0, -1), X(3, -2, -2), E};
static const AiBlockEntry _rail_block_22[] = {
    S(39, 0, -2), T(0xc2, 0, 1), T(0xc2, 1, 1), T(0x15, 0, 2), T(0x04, 1, 2), T(0x15, -1, 2), D(1, -1, 1), X(0, -2, 2), E};
static const AiBlockEntry _rail_block_23[] = {
    D(1, 0, -3), T(0x1a, 0, -2), T(0x29, 1, -2), T(0xc2, 0, -1), T(0xc2, 1, -1), S(39, 0, 0), X(2, 2, -2), E};

static constexpr uint8 ANY = 255;

// Row n must point at _rail_block_n's entries and agree with them. The fifth number equals the
// direction of the block's first exit, or is ANY for the four stations that are open at both ends.
// Changing an exit in a block therefore means changing its row as well.
const AiRailBlock _ai_rail_blocks[AI_RAIL_BLOCK_COUNT] = {
    {1, 2, 1, 0, 1, _rail_block_0},    {1, 2, 1, 0, 3, _rail_block_1},    {1, 2, 1, 0, 0, _rail_block_2},
    {1, 2, 1, 0, 2, _rail_block_3},    {1, 2, 2, 0, ANY, _rail_block_4},  {1, 2, 2, 0, ANY, _rail_block_5},
    {2, 3, 1, 0, 1, _rail_block_6},    {2, 3, 1, 0, 3, _rail_block_7},    {2, 3, 1, 0, 2, _rail_block_8},
    {2, 3, 1, 0, 0, _rail_block_9},    {2, 3, 2, 0, ANY, _rail_block_10}, {2, 3, 2, 0, ANY, _rail_block_11},
    {2, 3, 2, 1, 3, _rail_block_12},   {2, 3, 2, 1, 0, _rail_block_13},   {2, 3, 2, 1, 1, _rail_block_14},
    {2, 3, 2, 1, 2, _rail_block_15},   {1, 3, 1, 0, 1, _rail_block_16},   {1, 3, 1, 0, 3, _rail_block_17},
    {1, 3, 1, 0, 0, _rail_block_18},   {1, 3, 1, 0, 2, _rail_block_19},   {2, 3, 1, 0, 1, _rail_block_20},
    {2, 3, 1, 0, 3, _rail_block_21},   {2, 3, 1, 0, 0, _rail_block_22},   {2, 3, 1, 0, 2, _rail_block_23},
};
