/** @file tunnelbridge_cmd.cpp Tunnels and bridges. */
#include "core/landscape.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructBridge(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructTunnel(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_TunnelBridge(TileContext *) {}
static uint GetPointZ_TunnelBridge(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_TunnelBridge(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_TunnelBridge(TileIndex, uint16 *) {}
static void GetTileDesc_TunnelBridge(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_TunnelBridge(TileIndex, uint) { return 0; }
static void HandleTileClick_TunnelBridge(TileIndex) {}
static void StepTileAnimation_TunnelBridge(TileIndex) {}
static void TileLoop_TunnelBridge(TileIndex) {}
static void TransferTileOwner_TunnelBridge(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_TunnelBridge(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_tunnelbridge_procs = {
	DrawTile_TunnelBridge, GetPointZ_TunnelBridge, DemolishTile_TunnelBridge, GetTileAcceptance_TunnelBridge, GetTileDesc_TunnelBridge,
	GetTileTrackStatus_TunnelBridge, HandleTileClick_TunnelBridge, StepTileAnimation_TunnelBridge, TileLoop_TunnelBridge, TransferTileOwner_TunnelBridge,
	nullptr, nullptr, GetSlopeOnFoundation_TunnelBridge,
};
