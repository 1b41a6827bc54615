/** @file industry_cmd.cpp Industries. */
#include "core/landscape.h"
#include "economy/industry.h"

// Stand-in: there are no industries until the industry module exists.
void RunIndustriesTick() {}
void RunIndustriesMonthly() {}
void ResetIndustries() { ReleasePoolBlocks(&_Industry_pool); }

CommandResult CmdFoundIndustry(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

static void DrawTile_Industry(TileContext *) {}
static uint GetPointZ_Industry(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Industry(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Industry(TileIndex, uint16 *) {}
static void GetTileDesc_Industry(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Industry(TileIndex, uint) { return 0; }
static void HandleTileClick_Industry(TileIndex) {}
static void StepTileAnimation_Industry(TileIndex) {}
static void TileLoop_Industry(TileIndex) {}
static void TransferTileOwner_Industry(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Industry(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_industry_procs = {
	DrawTile_Industry, GetPointZ_Industry, DemolishTile_Industry, GetTileAcceptance_Industry, GetTileDesc_Industry,
	GetTileTrackStatus_Industry, HandleTileClick_Industry, StepTileAnimation_Industry, TileLoop_Industry, TransferTileOwner_Industry,
	nullptr, nullptr, GetSlopeOnFoundation_Industry,
};
