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

// Stand-in: trains do not move yet.
void TickTrain(Vehicle *) {}
// Stand-in: every part shows the placeholder picture until the train pictures are chosen by direction.
uint16 GetTrainSpriteForDirection(const Vehicle *, uint8)
{
	return 2754;
}
// Stand-in: each part remembers its chain head; the cached power, weights and lengths wait for the consist code.
void TrainConsistChanged(Vehicle *head)
{
	for (Vehicle *u = head; u != nullptr; u = u->next) {
		u->chain_head = head;
		if (u != head) u->u.rail.consist_engine = head->engine;
	}
}
// Stand-in: power is not modelled yet.
void RecomputeTrainPower(Vehicle *) {}
// Stand-in: the parts inside the depot, when every part stands still inside the same depot.
int CountTrainPartsInDepot(const Vehicle *v)
{
	int count = 0;
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		if (u->u.rail.track != TRACK_IN_DEPOT || u->tile != v->tile || u->speed != 0) return -1;
		count++;
	}
	return count;
}
