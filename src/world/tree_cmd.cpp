/** @file tree_cmd.cpp Trees. */
#include "core/landscape.h"
#include "world/tree.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdPlantTreeArea(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void RunTreesTick() {}
void ResetTreeTickCounter() {}

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_trees_procs = INERT_TILE_TYPE;
uint8 _trees_tick_counter;
