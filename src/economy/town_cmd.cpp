/** @file town_cmd.cpp Towns. */
#include "core/landscape.h"
#include "economy/town.h"

// Stand-in: there are no towns until the town module exists.
Town *FindTownForTile(TileIndex, uint32) { return nullptr; }
void RunTownsTick() {}
void RunTownsMonthly() {}
void ResetTowns() { ReleasePoolBlocks(&_Town_pool); }
void RefreshTownSign(Town *) {}

CommandResult CmdFoundTown(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetTownName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdApplyTownAction(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_town_procs = INERT_TILE_TYPE;
uint32 _town_tick_counter;
uint32 _town_growth_turn;

// Stand-in: towns keep no ratings yet.
void AdjustTownRating(Town *, int, int) {}
// Stand-in: every removal is allowed until towns keep ratings.
bool CheckTownRatingForRemoval(uint32, Town *, uint) { return true; }
