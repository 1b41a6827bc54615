/** @file train_table.h Tables of the train module: pictures by sprite set, boxes, movement and physics constants. */
#ifndef VEHICLE_TRAIN_TABLE_H
#define VEHICLE_TRAIN_TABLE_H

#include "core/stdafx.h"

static constexpr uint NUM_TRAIN_SPRITE_SETS = 74;

/** First sprite of each built-in train sprite set. */
static constexpr uint16 _train_sprite_base[NUM_TRAIN_SPRITE_SETS] = {
    2905, 2913, 2921, 3041, 2929, 2933, 2941, 2941, 2949, 2949, 2957, 2957, 3017, 3025, 3033, 3049, 3053, 3053, 3061,
    3065, 2937, 2973, 2973, 2965, 2965, 2981, 2985, 2985, 3009, 3013, 2993, 3001, 3001, 2733, 2737, 2741, 2745, 2749,
    2753, 2761, 2765, 2773, 2769, 2777, 2757, 2769, 2773, 2809, 2813, 2821, 2745, 2753, 2761, 2769, 2777, 2785, 2789,
    2793, 2801, 2809, 2829, 2833, 2837, 2841, 2845, 2849, 2857, 2861, 2869, 2865, 2873, 2853, 2865, 2869,
};

/** Sets drawn in eight directions have mask 7; the symmetric ones (four pictures) 3. */
static constexpr uint8 _train_sprite_dir_mask[NUM_TRAIN_SPRITE_SETS] = {
    7, 7, 7, 7, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 7, 7, 3, 7, 3, 7, 7, 7, 7, 3, 7, 7, 3, 3, 7, 7, 7, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
};

/** The second of a pair of sets shares its first set's pictures turned by half a circle. */
static constexpr uint8 _train_sprite_dir_offset[NUM_TRAIN_SPRITE_SETS] = {
    0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 4, 0, 0, 4, 0, 0, 0, 0, 4, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

/** Added for a wagon at least half full. */
static constexpr uint8 _train_sprite_loaded_offset[NUM_TRAIN_SPRITE_SETS] = {
    0, 0, 0,  0,  0,  0,  0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0,  0,  0,  0, 44, 0,  0,
    0, 0, 24, 24, 24, 24, 0, 0, 32, 32, 0, 4, 4, 4, 4, 4, 4, 4, 0, 0, 4, 4, 4, 0, 44, 0, 0, 0, 0, 24, 24, 24, 24, 0, 0,  32, 32,
};

/** Box by facing: offset x, offset y, extent x, extent y. */
static constexpr int8 _train_box_by_direction[8][4] = {
    {-1, -1, 3, 3}, {-3, -1, 7, 3}, {-1, -1, 3, 3}, {-1, -3, 3, 7}, {-1, -1, 3, 3}, {-3, -1, 7, 3}, {-1, -1, 3, 3}, {-1, -3, 3, 7},
};

/** Speed allowed by the distance (in steps, 0-15) to the end of the tile. */
static constexpr uint8 _train_approach_speed[16] = {225, 210, 195, 180, 165, 150, 135, 120, 105, 90, 75, 60, 45, 30, 15, 15};

/** Step direction from dx + 5 + 4 dy (dx, dy in -1..1). */
static constexpr uint8 _new_vehicle_direction[11] = {0, 7, 6, 0, 1, 0, 5, 0, 2, 3, 4};

/** The tracks a following part may take when the part before it lies in that direction. */
static constexpr uint8 _connecting_tracks[8] = {48, 1, 12, 2, 48, 1, 12, 2};

/** Where a part stands on entering a tile: x nibble, y nibble, new facing; by track and entry direction (0xFF: none). */
struct TrainEntryPoint {
	uint8 x, y, facing;
};
static constexpr TrainEntryPoint _train_entry_points[6][4] = {
    {{15, 8, 1}, {0xFF, 0xFF, 0xFF}, {0, 8, 5}, {0xFF, 0xFF, 0xFF}}, {{0xFF, 0xFF, 0xFF}, {8, 0, 3}, {0xFF, 0xFF, 0xFF}, {8, 15, 7}},
    {{0xFF, 0xFF, 0xFF}, {7, 0, 2}, {0, 7, 6}, {0xFF, 0xFF, 0xFF}},  {{15, 8, 2}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {8, 15, 6}},
    {{15, 7, 0}, {8, 0, 4}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}}, {{0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0, 8, 4}, {7, 15, 0}},
};

/** For an even facing (N, E, S, W): the track on which a part leaves towards facing / 2; on the other it leaves the other way. */
static constexpr uint8 _even_facing_first_exit_track[4] = {32, 8, 16, 4};

/** Without realistic acceleration, per rail type: loss on a 45 and a 90 degree turn, uphill loss, downhill gain (1/256). */
struct TrainSpeedFactors {
	uint8 turn45, turn90, uphill, downhill;
};
static constexpr TrainSpeedFactors _train_speed_factors[4] = {{64, 128, 64, 2}, {64, 128, 64, 2}, {64, 128, 64, 2}, {0, 128, 64, 2}};

/** Start sounds by traction kind: steam, diesel, electric. */
static constexpr uint8 _train_start_sounds[3] = {2, 8, 8};
static constexpr uint8 SND_TRAIN_START_MONORAIL = 71;
static constexpr uint8 SND_TRAIN_START_MAGLEV = 65;

/** Signs of the steam puff offset by facing (x uses facing, y facing + 2). */
static constexpr int8 _steam_offset_sign[8] = {1, 1, 1, 0, -1, -1, -1, 0};

#endif /* VEHICLE_TRAIN_TABLE_H */
