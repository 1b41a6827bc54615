/** @file roadveh_cmd.cpp Road vehicles. */
#include "core/command.h"
#include "vehicle/vehicle.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdBuyRoadVeh(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHaltResumeRoadVeh(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellOffRoadVeh(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHeadRoadVehToDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdUTurnRoadVeh(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdChangeRoadVehCargo(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void OnNewDay_RoadVeh(Vehicle *) {}
void RollOverRoadVehicleProfits() {}

// Stand-in: road vehicles do not move yet.
void RoadVehTick(Vehicle *) {}
// Stand-in: the picture of a newly bought road vehicle.
uint16 RoadVehImageForFacing(const Vehicle *, uint8)
{
	return 3093;
}
// Stand-in: no road vehicle holds a place at a road stop yet.
void ClearRoadVehicleStopSlot(Vehicle *v)
{
	v->u.road.stop_slot = nullptr;
}
