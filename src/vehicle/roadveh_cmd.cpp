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
