/** @file tunnelbridge_cmd.cpp Tunnels and bridges. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructBridge(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructTunnel(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_tunnelbridge_procs = INERT_TILE_TYPE;
