/** @file tree_cmd.cpp Trees. */
#include "core/landscape.h"
#include "world/tree.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdPlantTreeArea(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void RunTreesTick() {}
void ResetTreeTickCounter() {}

static void DrawTile_Trees(TileContext *) {}
static uint GetPointZ_Trees(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Trees(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Trees(TileIndex, uint16 *) {}
static void GetTileDesc_Trees(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Trees(TileIndex, uint) { return 0; }
static void HandleTileClick_Trees(TileIndex) {}
static void StepTileAnimation_Trees(TileIndex) {}
static void TileLoop_Trees(TileIndex) {}
static void TransferTileOwner_Trees(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Trees(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_trees_procs = {
	DrawTile_Trees, GetPointZ_Trees, DemolishTile_Trees, GetTileAcceptance_Trees, GetTileDesc_Trees,
	GetTileTrackStatus_Trees, HandleTileClick_Trees, StepTileAnimation_Trees, TileLoop_Trees, TransferTileOwner_Trees,
	nullptr, nullptr, GetSlopeOnFoundation_Trees,
};
uint8 _trees_tick_counter;
