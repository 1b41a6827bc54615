/** @file vehicle.cpp Vehicles. */
#include "vehicle/vehicle.h"
#include "core/command.h"

static void VehiclePoolNewBlock(uint start)
{
	for (uint i = start; i < _Vehicle_pool.total_items; i++) GetPoolItem<Vehicle>(&_Vehicle_pool, i)->index = (uint16)i;
}

// Stand-in: the vehicle module defines its pool with its full record.
ItemPool _Vehicle_pool = MakeItemPool(POOL_VEHICLE, sizeof(Vehicle), VehiclePoolNewBlock);

// Stand-in: the vehicles visible in the area queue their sprites; none are drawn yet.
void AddViewportVehicleSprites(const DrawPixelInfo *) {}

// Stand-in: runs every vehicle's tick procedure.
void RunVehicleTicks() {}

uint GetVehiclePoolSize() { return _Vehicle_pool.total_items; }
Vehicle *GetVehicle(uint index)
{
	assert(index < _Vehicle_pool.total_items);
	return GetPoolItem<Vehicle>(&_Vehicle_pool, index);
}
void ResetVehicles()
{
	ReleasePoolBlocks(&_Vehicle_pool);
	AddPoolBlock(&_Vehicle_pool);
}

uint8 _cargo_age_countdown;
void TickCargoAgeCountdown() { _cargo_age_countdown = _cargo_age_countdown == 0 ? 184 : _cargo_age_countdown - 1; }
void ResetCargoAgeCountdown() { _cargo_age_countdown = 0; }

CommandResult CmdSetServiceInterval(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetVehicleName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDuplicateVehicle(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHaltResumeMany(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellOffDepotContents(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdRenewDepotContents(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: empties the hash of vehicles by screen position.
void ClearVehiclePositionHash() {}
// Stand-in: recomputes what vehicles derive from their engines and extension graphics.
void FixVehiclesAfterLoad() {}

// Stand-in: vehicles are filed in no position hash yet, so none is ever found near a tile.
void *FindVehicleNearTile(TileIndex, void *, VehicleFromPosProc *) { return nullptr; }
// Stand-in: no vehicle stands anywhere until vehicles move.
bool CheckTileFreeOfVehicles(TileIndex) { return true; }
bool CheckTileGroundFreeOfVehicles(TileIndex) { return true; }
// Stand-in: the depot arrival (service, depot orders, replacement) does nothing yet.
void VehicleEnterDepot(Vehicle *) {}
// Stand-in: no vehicle stands on any tile until the vehicle records have positions.
Vehicle *FindVehicleOnTileBelowHeight(TileIndex, uint) { return nullptr; }
Vehicle *FindVehicleInTileSpan(TileIndex, TileIndex, uint, bool) { return nullptr; }
