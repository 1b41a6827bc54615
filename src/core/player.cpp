/** @file player.cpp Companies. */
#include "core/player.h"

PlayerRecord _players[MAX_PLAYERS];
Owner _interactive_player = PLAYER_SPECTATOR;

// Stand-in: makes company 0 active; the real one sets up money, colour, face and name.
PlayerRecord *StartNewCompany(bool)
{
	for (PlayerRecord &p : _players) {
		if (!p.active) {
			p.active = true;
			return &p;
		}
	}
	return nullptr;
}

// Stand-in: the real one also copies the company's renewal settings.
void SetLocalPlayer(Owner p) { _interactive_player = p; }
void ScheduleNextCompetitor() {}
