/** @file default_table.h The default computer player's prefabricated blocks and the lookup tables of its track and road builders. */
#ifndef AI_DEFAULT_DEFAULT_TABLE_H
#define AI_DEFAULT_DEFAULT_TABLE_H

#include "core/stdafx.h"

/** Kinds of a block entry. */
static constexpr uint8 AIBE_DEPOT = 0;   ///< attribute: depot direction
static constexpr uint8 AIBE_STATION = 1; ///< rail: axis | length << 1 | platforms << 4; road: stop entrance; air: airport type
static constexpr uint8 AIBE_TRACK = 2;   ///< rail: pieces (bits 0-5) | signal code << 6; road: the road bits wanted
static constexpr uint8 AIBE_EXIT = 3;    ///< rail: the direction the block is left in; road: a tile that must stay free
static constexpr uint8 AIBE_END = 4;

/** One piece of a block, placed at the block's base tile plus (dx, dy). */
struct AiBlockEntry {
	uint8 kind;
	uint8 attr;
	int16 dx, dy;
};

/** A rail block: which routes it serves, and its pieces ending with an AIBE_END entry. */
struct AiRailBlock {
	uint8 platform_count;
	uint8 platform_length;
	uint8 station_kind; ///< 1 end station, 2 passing place
	uint8 through;      ///< 1 when trains pass through it
	uint8 direction;    ///< quadrant code it opens towards, 255 any
	const AiBlockEntry *entries;
};

/** A road block: the quadrant code of its header and its pieces. */
struct AiRoadBlock {
	uint8 direction;
	const AiBlockEntry *entries;
};

static constexpr uint AI_RAIL_BLOCK_COUNT = 24;
static constexpr uint AI_ROAD_BLOCK_COUNT = 4;
static constexpr uint AI_AIRPORT_BLOCK_COUNT = 2;

extern const AiRailBlock _ai_rail_blocks[AI_RAIL_BLOCK_COUNT];
extern const AiRoadBlock _ai_road_blocks[AI_ROAD_BLOCK_COUNT];
extern const AiBlockEntry *const _ai_airport_blocks[AI_AIRPORT_BLOCK_COUNT];

/** A (piece, exit direction) pair of the exit table, or a bridge (0x80 + d, 0x40 + d) or tunnel marker. */
struct AiPieceExit {
	uint8 piece;
	uint8 exit;
};
static constexpr uint8 AI_BRIDGE_MARKER = 0x80;
static constexpr uint8 AI_TUNNEL_MARKER = 0x40;
/** For a tile entered in direction d: the three pieces that continue, then the bridge/tunnel marker pair. */
extern const AiPieceExit _ai_piece_exits[4][4];

extern const uint8 _ai_bridge_ramp_slope[4];
extern const uint8 _ai_tunnel_slope[4];
/** Track bits that touch the side of a tile, by side (DiagDirection numbering). */
extern const uint8 _ai_side_track_mask[4];
/** Track bits a rail depot's exit needs on the tile in front of it, by depot direction. */
extern const uint8 _ai_depot_exit_mask[4];
/** Corners to raise and to lower to level a slope, by slope 1-30 (index slope - 1). */
extern const uint8 _ai_raise_corners[30];
extern const uint8 _ai_lower_corners[30];
/** The road bits that stand for a rail piece number. */
extern const uint8 _ai_piece_road_bits[6];
/** The road trackdirs that enter a tile moving in a direction, and the direction each road trackdir leaves in. */
extern const uint16 _ai_road_trackdirs_by_dir[4];
extern const uint8 _ai_road_trackdir_exit[14];

#endif /* AI_DEFAULT_DEFAULT_TABLE_H */
