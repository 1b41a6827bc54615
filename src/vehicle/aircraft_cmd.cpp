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

// Stand-in: aircraft do not fly yet.
void AircraftTick(Vehicle *) {}
// Stand-in: the picture of a newly bought aircraft.
uint16 AircraftImageForFacing(const Vehicle *, uint8)
{
	return 3744;
}
// Stand-in: the shadow and the rotor of an aircraft in its hangar are hidden.
void HideAircraftInHangar(Vehicle *v)
{
	for (Vehicle *u = v->next; u != nullptr; u = u->next) u->vehstatus |= VS_INVISIBLE;
}
