/** @file aircraft_cmd.cpp Aircraft. */
#include "core/command.h"
#include "vehicle/vehicle.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdSellOffAircraft(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHaltResumeAircraft(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdBuildAircraft(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHeadAircraftToHangar(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdChangeAircraftCargo(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void OnNewDay_Aircraft(Vehicle *) {}
void RollOverAircraftProfits() {}
