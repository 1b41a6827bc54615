/** @file road_cmd.cpp Roads, road depots and level crossings. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdPaveRoadLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDigUpRoadLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdPaveRoadPiece(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDigUpRoadPiece(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructRoadDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSwitchDrivingSide(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_Road(TileContext *) {}
static uint GetPointZ_Road(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Road(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Road(TileIndex, uint16 *) {}
static void GetTileDesc_Road(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Road(TileIndex, uint) { return 0; }
static void HandleTileClick_Road(TileIndex) {}
static void StepTileAnimation_Road(TileIndex) {}
static void TileLoop_Road(TileIndex) {}
static void TransferTileOwner_Road(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Road(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_road_procs = {
	DrawTile_Road, GetPointZ_Road, DemolishTile_Road, GetTileAcceptance_Road, GetTileDesc_Road,
	GetTileTrackStatus_Road, HandleTileClick_Road, StepTileAnimation_Road, TileLoop_Road, TransferTileOwner_Road,
	nullptr, nullptr, GetSlopeOnFoundation_Road,
};
