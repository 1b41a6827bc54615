/** @file water_cmd.cpp Water, canals, locks and ship depots. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructShipDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDigCanal(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructLock(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_water_procs = INERT_TILE_TYPE;
