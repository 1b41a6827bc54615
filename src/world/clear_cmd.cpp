/** @file clear_cmd.cpp Clear land and terraforming. */
#include "core/landscape.h"
#include "world/clear.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdReshapeLand(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdFlattenArea(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_Clear(TileContext *) {}
static uint GetPointZ_Clear(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Clear(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Clear(TileIndex, uint16 *) {}
static void GetTileDesc_Clear(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Clear(TileIndex, uint) { return 0; }
static void HandleTileClick_Clear(TileIndex) {}
static void StepTileAnimation_Clear(TileIndex) {}
static void TileLoop_Clear(TileIndex) {}
static void TransferTileOwner_Clear(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Clear(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_clear_procs = {
	DrawTile_Clear, GetPointZ_Clear, DemolishTile_Clear, GetTileAcceptance_Clear, GetTileDesc_Clear,
	GetTileTrackStatus_Clear, HandleTileClick_Clear, StepTileAnimation_Clear, TileLoop_Clear, TransferTileOwner_Clear,
	nullptr, nullptr, GetSlopeOnFoundation_Clear,
};

void SetSnowLineFromSetting() {}
