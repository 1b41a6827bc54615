/** @file unmovable_cmd.cpp Unmovable objects, owned land and company headquarters. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructHeadquarters(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdBuyLand(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellLand(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_unmovable_procs = INERT_TILE_TYPE;
