/** @file game_frame.h The game frame, the game tick and mode switching. */
#ifndef CORE_GAME_FRAME_H
#define CORE_GAME_FRAME_H

#include "core/stdafx.h"

/** Advances by 8 every game frame. */
extern uint32 _frame_counter;

#endif /* CORE_GAME_FRAME_H */
