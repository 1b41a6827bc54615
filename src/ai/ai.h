/** @file ai.h The computer players' frame: their turns, their deferred commands, starting and stopping them. */
#ifndef AI_AI_H
#define AI_AI_H

#include "core/command.h"
#include "core/stdafx.h"

struct AiDefaultState;

static constexpr uint AI_MAX_PLAYERS = 8;

/** A command a computer player tested in its turn, executed at its next turn as a click would be. */
struct AIQueuedCommand {
	TileIndex tile;
	uint32 p1;
	uint32 p2;
	uint32 cmd;               ///< command id plus the CMDW_* bits of the command word
	CommandCallback callback; ///< null for none
	char *text;               ///< heap copy of the pending command text, or null; owned by the record
	AIQueuedCommand *next;
};

/** A company number's slot: whether its computer player runs, and its deferred commands in order. */
struct AIPlayerSlot {
	uint8 active;
	AIQueuedCommand *queue_first;
	AIQueuedCommand *queue_last;
};

struct AILoopState {
	uint8 enabled;
	uint32 tick; ///< calls of AI_RunGameLoop while enabled, from the last world reset
};

extern AILoopState _ai_loop;
extern AIPlayerSlot _ai_player[AI_MAX_PLAYERS];
extern uint8 _default_ai_building; ///< Set while the default computer player executes its step.
extern uint8 _ai_frame_pending;    ///< Per-frame flag of the AI loop; the title screen clears it.

void AI_ResetAllPlayers();
void AI_StopAllPlayers();
void AI_DeactivatePlayer(uint8 company);
void AI_StartNewAI(uint8 company);
void AI_RunGameLoop();

/**
 * Tests a command for the acting company now; when it passes and the flags ask for execution
 * (CMDF_EXECUTE without CMDF_QUERY_COST), queues it for the company's next turn, where it runs
 * through DoCommandP and reports to @p callback. Returns the test's result.
 */
CommandResult AI_QueueCommandCb(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint32 cmd, CommandCallback callback);
CommandResult AI_QueueCommand(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint32 cmd);

/** Number of commands waiting in a company's queue. */
uint AI_QueuedCommandCount(uint8 company);

/** A fresh default-player record: state 0, no block placed, empty lists. */
void AI_ResetDefaultRecord(AiDefaultState *ai);
/** Null when a loaded default-player record is consistent, else the load's error message. */
const char *AI_CheckDefaultRecord(const AiDefaultState *ai);
/** Null when every loaded computer company's record names tiles on the loaded map, else the load's error
 * message. Run once the whole game is read: the map size may come after the companies in the file. */
const char *AI_CheckLoadedComputerRecords();

#endif /* AI_AI_H */
