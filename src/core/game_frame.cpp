/** @file game_frame.cpp The game frame, the game tick and mode switching. */
// Stand-in: the real module runs the frame and the tick and advances the counters.
#include "core/game_frame.h"

uint32 _frame_counter;
