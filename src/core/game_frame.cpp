/** @file game_frame.cpp The game frame, the game tick and mode switching. */
// Stand-in: the real module runs the frame and the tick and advances the counters.
#include "core/game_frame.h"

uint32 _frame_counter;

// Stand-in: the frame module ends the main loop on this flag and records the main view for the VIEW chunk.
std::atomic<uint8> _exit_requested{0};
void StoreMainViewportPosition() {}
