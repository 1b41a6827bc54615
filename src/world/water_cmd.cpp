/** @file water_cmd.cpp Water, canals, locks and ship depots. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructShipDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDigCanal(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructLock(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_Water(TileContext *) {}
static uint GetPointZ_Water(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Water(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Water(TileIndex, uint16 *) {}
static void GetTileDesc_Water(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Water(TileIndex, uint) { return 0; }
static void HandleTileClick_Water(TileIndex) {}
static void StepTileAnimation_Water(TileIndex) {}
static void TileLoop_Water(TileIndex) {}
static void TransferTileOwner_Water(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Water(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_water_procs = {
	DrawTile_Water, GetPointZ_Water, DemolishTile_Water, GetTileAcceptance_Water, GetTileDesc_Water,
	GetTileTrackStatus_Water, HandleTileClick_Water, StepTileAnimation_Water, TileLoop_Water, TransferTileOwner_Water,
	nullptr, nullptr, GetSlopeOnFoundation_Water,
};
