/** @file road_block_table.cpp The road blocks (depot, stop and the road joining them) and the airport blocks. */
#include "ai/default/default_table.h"

#define D(a, x, y) {AIBE_DEPOT, a, x, y}
#define S(a, x, y) {AIBE_STATION, a, x, y}
#define R(a, x, y) {AIBE_TRACK, a, x, y}
#define F(x, y) {AIBE_EXIT, 0, x, y}
#define E {AIBE_END, 0, 0, 0}

static const AiBlockEntry _road_block_0[] = {D(2, -1, 1), S(2, -1, 0), R(12, 0, 0), R(9, 0, 1), F(0, -1), F(1, 0), F(1, 1), F(0, 2), E};
static const AiBlockEntry _road_block_1[] = {D(1, 0, -1), S(1, 1, -1), R(3, 0, 0), R(9, 1, 0), F(-1, 0), F(0, 1), F(1, 1), F(2, 0), E};
static const AiBlockEntry _road_block_2[] = {D(3, 1, 1), S(3, 0, 1), R(6, 0, 0), R(12, 1, 0), F(-1, 0), F(0, -1), F(1, -1), F(2, 0), E};
static const AiBlockEntry _road_block_3[] = {D(0, 1, 0), S(0, 1, 1), R(6, 0, 0), R(3, 0, 1), F(0, -1), F(-1, 0), F(-1, 1), F(0, 2), E};

const AiRoadBlock _ai_road_blocks[AI_ROAD_BLOCK_COUNT] = {
    {0, _road_block_0},
    {0, _road_block_1},
    {0, _road_block_2},
    {0, _road_block_3},
};

/* An airport entry (attribute: the airport type); the entry after it ends the block and marks the station for orders. */
static const AiBlockEntry _airport_block_0[] = {{AIBE_DEPOT, 1, 0, 0}, {AIBE_STATION, 0, 0, 0}};
static const AiBlockEntry _airport_block_1[] = {{AIBE_DEPOT, 0, 0, 0}, {AIBE_STATION, 0, 0, 0}};

const AiBlockEntry *const _ai_airport_blocks[AI_AIRPORT_BLOCK_COUNT] = {_airport_block_0, _airport_block_1};
