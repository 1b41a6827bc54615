/** @file game_frame.h The game frame, the game tick and mode switching. */
#ifndef CORE_GAME_FRAME_H
#define CORE_GAME_FRAME_H

#include "core/stdafx.h"

#include <atomic>

/** Advances by 8 every game frame. */
extern uint32 _frame_counter;

// Stand-in: the frame module ends the main loop on this flag and records the main view for the VIEW chunk.
extern std::atomic<uint8> _exit_requested;
void StoreMainViewportPosition();

#endif /* CORE_GAME_FRAME_H */
