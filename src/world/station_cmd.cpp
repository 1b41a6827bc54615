/** @file station_cmd.cpp Stations, road stops, airports and docks. */
#include "core/landscape.h"
#include "world/station.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructRailStation(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdShrinkRailStation(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructRoadStop(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructAirport(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructDock(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructBuoy(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetStationName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void RunStationsTick() {}
void StationsOnNewMonth() {}
void ResetStations() {}

static void DrawTile_Station(TileContext *) {}
static uint GetPointZ_Station(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Station(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Station(TileIndex, uint16 *) {}
static void GetTileDesc_Station(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Station(TileIndex, uint) { return 0; }
static void HandleTileClick_Station(TileIndex) {}
static void StepTileAnimation_Station(TileIndex) {}
static void TileLoop_Station(TileIndex) {}
static void TransferTileOwner_Station(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Station(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_station_procs = {
	DrawTile_Station, GetPointZ_Station, DemolishTile_Station, GetTileAcceptance_Station, GetTileDesc_Station,
	GetTileTrackStatus_Station, HandleTileClick_Station, StepTileAnimation_Station, TileLoop_Station, TransferTileOwner_Station,
	nullptr, nullptr, GetSlopeOnFoundation_Station,
};
uint16 _station_tick_counter;
