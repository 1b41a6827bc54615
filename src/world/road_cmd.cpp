/** @file road_cmd.cpp Roads, road depots and level crossings. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdPaveRoadLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDigUpRoadLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdPaveRoadPiece(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDigUpRoadPiece(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructRoadDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSwitchDrivingSide(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_road_procs = INERT_TILE_TYPE;
