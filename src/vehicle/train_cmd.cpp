/** @file train_cmd.cpp Trains. */
#include "core/command.h"
#include "vehicle/vehicle.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdBuyRailVeh(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdMoveRailVehicle(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHaltResumeTrain(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellOffRailVeh(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHeadTrainToDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdOverrideTrainSignal(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdFlipTrainDirection(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdChangeTrainCargo(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void OnNewDay_Train(Vehicle *) {}
void RollOverTrainProfits() {}
