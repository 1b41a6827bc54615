/** @file player.h Companies. */
#ifndef CORE_PLAYER_H
#define CORE_PLAYER_H



#include "core/map.h"

static constexpr uint MAX_PLAYERS = 8;

// Stand-in: the company record; the companies module holds all its fields.
struct PlayerRecord {
	bool active;
};

extern PlayerRecord _players[MAX_PLAYERS];
extern Owner _interactive_player;

PlayerRecord *StartNewCompany(bool computer);
void SetLocalPlayer(Owner p);
void ScheduleNextCompetitor();

#endif /* CORE_PLAYER_H */
