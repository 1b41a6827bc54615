/** @file ai.cpp The computer players' frame. */
#include "ai/ai.h"

uint8 _ai_loop;
uint8 _default_ai_building;
uint8 _ai_frame_pending;
uint8 _ai_player_active[AI_MAX_PLAYERS];
uint32 _ai_tick;

void AI_StopAllPlayers()
{
	for (uint8 &active : _ai_player_active) active = 0;
}

void AI_ResetAllPlayers()
{
	AI_StopAllPlayers();
	_ai_tick = 0;
	_ai_loop = 1;
}

// Stand-in: the computer players take their turns here.
void AI_RunGameLoop()
{
	if (_ai_loop == 0) return;
	_ai_tick++;
}

void AI_StartNewAI(uint8 company)
{
	assert(company < AI_MAX_PLAYERS); // IsValidPlayer(player)
	_ai_player_active[company] = 1;
}
