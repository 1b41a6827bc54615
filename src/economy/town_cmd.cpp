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

static void DrawTile_Town(TileContext *) {}
static uint GetPointZ_Town(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Town(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Town(TileIndex, uint16 *) {}
static void GetTileDesc_Town(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Town(TileIndex, uint) { return 0; }
static void HandleTileClick_Town(TileIndex) {}
static void StepTileAnimation_Town(TileIndex) {}
static void TileLoop_Town(TileIndex) {}
static void TransferTileOwner_Town(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Town(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_town_procs = {
	DrawTile_Town, GetPointZ_Town, DemolishTile_Town, GetTileAcceptance_Town, GetTileDesc_Town,
	GetTileTrackStatus_Town, HandleTileClick_Town, StepTileAnimation_Town, TileLoop_Town, TransferTileOwner_Town,
	nullptr, nullptr, GetSlopeOnFoundation_Town,
};
uint32 _town_tick_counter;
uint32 _town_growth_turn;
