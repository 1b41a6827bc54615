/** @file ai.h The computer players' frame: starting, running, stopping and resetting them. */
#ifndef AI_AI_H
#define AI_AI_H

#include "core/stdafx.h"

static constexpr uint AI_MAX_PLAYERS = 8;

extern uint8 _ai_loop;             ///< The AI loop is enabled.
extern uint8 _default_ai_building; ///< Set while the default computer player executes its step.
extern uint8 _ai_frame_pending;    ///< Per-frame flag of the AI loop; the title screen clears it.
extern uint8 _ai_player_active[AI_MAX_PLAYERS];
extern uint32 _ai_tick;

void AI_ResetAllPlayers();
void AI_RunGameLoop();
void AI_StartNewAI(uint8 company);
void AI_StopAllPlayers();

#endif /* AI_AI_H */
