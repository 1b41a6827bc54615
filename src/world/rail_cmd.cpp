/** @file rail_cmd.cpp Rail track, signals and train depots. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdLayRailLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdLiftRailLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdLayRailPiece(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdLiftRailPiece(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructRailDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdPlaceSignal(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdClearSignal(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdChangeRailType(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdPlaceSignalLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdClearSignalLine(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_Track(TileContext *) {}
static uint GetPointZ_Track(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Track(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Track(TileIndex, uint16 *) {}
static void GetTileDesc_Track(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Track(TileIndex, uint) { return 0; }
static void HandleTileClick_Track(TileIndex) {}
static void StepTileAnimation_Track(TileIndex) {}
static void TileLoop_Track(TileIndex) {}
static void TransferTileOwner_Track(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Track(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_rail_procs = {
	DrawTile_Track, GetPointZ_Track, DemolishTile_Track, GetTileAcceptance_Track, GetTileDesc_Track,
	GetTileTrackStatus_Track, HandleTileClick_Track, StepTileAnimation_Track, TileLoop_Track, TransferTileOwner_Track,
	nullptr, nullptr, GetSlopeOnFoundation_Track,
};
