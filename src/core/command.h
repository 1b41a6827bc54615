/** @file command.h The command executor. */
#ifndef CORE_COMMAND_H
#define CORE_COMMAND_H



#include "core/map.h"

using CommandResult = int32;
using CommandCallback = void (*)(bool success, TileIndex tile, uint32 p1, uint32 p2);

enum CommandId : uint8 {
	CMD_PAUSE_GAME = 73,
	CMD_SET_RENEW_OPTIONS = 115,
};

extern Owner _acting_player; ///< the company charged; OWNER_NONE during world actions

// Stand-in: the executor runs the handler as a test, checks the money and executes it.
bool DoCommandP(TileIndex tile, uint32 p1, uint32 p2, CommandCallback callback, uint32 cmd);

#endif /* CORE_COMMAND_H */
