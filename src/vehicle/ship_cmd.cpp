/** @file ship_cmd.cpp Ships. */
#include "core/command.h"
#include "vehicle/vehicle.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdHaltResumeShip(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellOffShip(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdBuyShip(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHeadShipToDepot(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdChangeShipCargo(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void OnNewDay_Ship(Vehicle *) {}
void RollOverShipProfits() {}

// Stand-in: ships do not sail yet.
void ShipTick(Vehicle *) {}
// Stand-in: the first ship picture in the vehicle's facing.
uint16 ShipImageForFacing(const Vehicle *v, uint8 facing)
{
	(void)v;
	return (uint16)(3677 + (facing & 7));
}
