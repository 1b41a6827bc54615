/** @file track_table.h The constant lookup tables over directions, track pieces and trackdirs. Included by track.h. */
#ifndef WORLD_TRACK_TABLE_H
#define WORLD_TRACK_TABLE_H

/* 0xFF (INVALID_DIAGDIR / INVALID_TRACKDIR) marks cells without a value; rows of trackdirs 6, 7, 14 and 15 are such cells. */

/** Trackdir -> the edge it leaves the tile over. */
inline constexpr DiagDirection _exitdir_of_trackdir[16] = {0, 1, 0, 1, 2, 1, 0xFF, 0xFF, 2, 3, 3, 2, 3, 0, 0xFF, 0xFF};

/** Edge left over -> the trackdirs that can follow on the next tile. */
inline constexpr TrackdirBits _trackdirs_from_exitdir[4] = {0x1009, 0x0016, 0x0520, 0x2A00};

/** Trackdir -> the trackdir that continues a straight or zig-zag line on the next tile. */
inline constexpr Trackdir _trackdir_continuation[16] = {0, 1, 3, 2, 5, 4, 0xFF, 0xFF, 8, 9, 11, 10, 13, 12, 0xFF, 0xFF};

/** Track -> the trackdirs of the pieces that cross it. */
inline constexpr TrackdirBits _trackdirs_crossing_track[6] = {0x0202, 0x0101, 0x3030, 0x3030, 0x0C0C, 0x0C0C};

/** Track -> the pieces that cross it. */
inline constexpr TrackBits _tracks_crossing_track[6] = {0x02, 0x01, 0x30, 0x30, 0x0C, 0x0C};

/** [Track][edge left over] -> trackdir. */
inline constexpr Trackdir _trackdir_by_track_exitdir[6][4] = {
    {0, 0xFF, 8, 0xFF},  // X
    {0xFF, 1, 0xFF, 9},  // Y
    {2, 0xFF, 0xFF, 10}, // N
    {0xFF, 3, 11, 0xFF}, // S
    {0xFF, 0xFF, 4, 12}, // W
    {13, 5, 0xFF, 0xFF}, // E
};

/** [Track][direction of travel when entering] -> trackdir. */
inline constexpr Trackdir _trackdir_by_track_enterdir[6][4] = {
    {0, 0xFF, 8, 0xFF},  // X
    {0xFF, 1, 0xFF, 9},  // Y
    {0xFF, 2, 10, 0xFF}, // N
    {3, 0xFF, 0xFF, 11}, // S
    {12, 4, 0xFF, 0xFF}, // W
    {0xFF, 0xFF, 5, 13}, // E
};

/** [Track][heading] -> trackdir. */
inline constexpr Trackdir _trackdir_by_track_heading[6][8] = {
    {0xFF, 0, 0xFF, 0xFF, 0xFF, 8, 0xFF, 0xFF},  // X
    {0xFF, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 9},  // Y
    {0xFF, 0xFF, 2, 0xFF, 0xFF, 0xFF, 10, 0xFF}, // N
    {0xFF, 0xFF, 3, 0xFF, 0xFF, 0xFF, 11, 0xFF}, // S
    {12, 0xFF, 0xFF, 0xFF, 4, 0xFF, 0xFF, 0xFF}, // W
    {13, 0xFF, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0xFF}, // E
};

/** Edge -> the straight trackdir heading over it. */
inline constexpr Trackdir _diag_trackdir_of_diagdir[4] = {0, 1, 8, 9};

/** Trackdir -> the tile step made when the piece is left. */
inline constexpr TileIndexDiffC _trackdir_step[16] = {
    {-1, 0}, {0, 1}, {-1, 0}, {0, 1}, {1, 0}, {0, 1}, {0, 0}, {0, 0}, {1, 0}, {0, -1}, {0, -1}, {1, 0}, {0, -1}, {-1, 0}, {0, 0}, {0, 0},
};

/** [sense][Track] -> the edge left over by the piece travelled as trackdir t (row 0) or t + 8 (row 1). */
inline constexpr DiagDirection _track_end_dirs[2][6] = {
    {0, 1, 0, 1, 2, 1},
    {2, 3, 3, 2, 3, 0},
};

/** Trackdir -> the signal bit a train travelling that way obeys. */
inline constexpr uint8 _sigbit_along_trackdir[16] = {0x80, 0x80, 0x80, 0x20, 0x40, 0x10, 0, 0, 0x40, 0x40, 0x40, 0x10, 0x80, 0x20, 0, 0};

/** Trackdir -> the signal bit facing the other way on the same piece. */
inline constexpr uint8 _sigbit_against_trackdir[16] = {0x40, 0x40, 0x40, 0x10, 0x80, 0x20, 0, 0, 0x80, 0x80, 0x80, 0x20, 0x40, 0x10, 0, 0};

/** Track -> both signal bits of the piece. */
inline constexpr uint8 _sigbits_of_track[6] = {0xC0, 0xC0, 0xC0, 0x30, 0xC0, 0x30};

#endif /* WORLD_TRACK_TABLE_H */
