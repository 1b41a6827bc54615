/** @file signs.cpp Signs. */
#include "world/signs.h"
#include "core/command.h"

static void SignPoolNewBlock(uint start)
{
	for (uint i = start; i < _Sign_pool.total_items; i++) GetPoolItem<Sign>(&_Sign_pool, i)->index = (uint16)i;
}

// Stand-in: the sign module defines its pool with its full record.
ItemPool _Sign_pool = MakeItemPool(POOL_SIGN, sizeof(Sign), SignPoolNewBlock);

void ResetSigns() {}

CommandResult CmdPutUpSign(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetSignText(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
