/** @file unmovable_cmd.cpp Unmovable objects, owned land and company headquarters. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructHeadquarters(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdBuyLand(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellLand(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_Unmovable(TileContext *) {}
static uint GetPointZ_Unmovable(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Unmovable(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Unmovable(TileIndex, uint16 *) {}
static void GetTileDesc_Unmovable(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Unmovable(TileIndex, uint) { return 0; }
static void HandleTileClick_Unmovable(TileIndex) {}
static void StepTileAnimation_Unmovable(TileIndex) {}
static void TileLoop_Unmovable(TileIndex) {}
static void TransferTileOwner_Unmovable(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Unmovable(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_unmovable_procs = {
	DrawTile_Unmovable, GetPointZ_Unmovable, DemolishTile_Unmovable, GetTileAcceptance_Unmovable, GetTileDesc_Unmovable,
	GetTileTrackStatus_Unmovable, HandleTileClick_Unmovable, StepTileAnimation_Unmovable, TileLoop_Unmovable, TransferTileOwner_Unmovable,
	nullptr, nullptr, GetSlopeOnFoundation_Unmovable,
};
