/** @file lookahead_table.cpp The track and road builders' lookups: exits of pieces, slopes, side and corner masks. */
#include "ai/default/default_table.h"

// Constant lookups, indexed by travel direction, slope less one, piece or trackdir, that tell the
// builders how a path can go on and how land can be levelled. Flat land has no entry in the corner
// tables, so a caller must rule out slope 0 before it indexes them.
#define MARKERS(d) {AI_BRIDGE_MARKER + d, AI_TUNNEL_MARKER + d}

const AiPieceExit _ai_piece_exits[4][4] = {
    {{0, 0}, {4, 3}, {3, 1}, MARKERS(0)},
    {{1, 1}, {2, 0}, {4, 2}, MARKERS(1)},
    {{0, 2}, {2, 3}, {5, 1}, MARKERS(2)},
    {{1, 3}, {5, 0}, {3, 2}, MARKERS(3)},
};

const uint8 _ai_bridge_ramp_slope[4] = {3, 9, 12, 6};
const uint8 _ai_tunnel_slope[4] = {12, 6, 3, 9};

const uint8 _ai_side_track_mask[4] = {0x25, 0x2A, 0x19, 0x16};
// Entry d equals _ai_side_track_mask[d ^ 2], the side that faces the depot.
const uint8 _ai_depot_exit_mask[4] = {0x19, 0x16, 0x25, 0x2A};

const uint8 _ai_raise_corners[30] = {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                     1,  2,  1,  4,  1,  2, 1, 8, 1, 2, 1, 4, 2, 2, 1};
const uint8 _ai_lower_corners[30] = {1, 2, 3, 4, 5, 6, 1, 8, 9, 10, 8, 12, 4, 2, 0,
                                     0, 1, 2, 3, 4, 5, 6, 2, 8, 9,  10, 1, 12, 8, 4};

const uint8 _ai_piece_road_bits[6] = {10, 5, 9, 6, 3, 12};

const uint16 _ai_road_trackdirs_by_dir[4] = {0x1009, 0x0016, 0x0520, 0x2A00};
const uint8 _ai_road_trackdir_exit[14] = {0, 1, 0, 1, 2, 1, 0, 0, 2, 3, 3, 2, 3, 0};
