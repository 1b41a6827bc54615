/** @file command.cpp The command executor. */
#include "core/command.h"

Owner _acting_player = OWNER_NONE;

// Stand-in: the executor runs the handler as a test, checks the money and executes it.
bool DoCommandP(TileIndex, uint32, uint32, CommandCallback, uint32) { return false; }
