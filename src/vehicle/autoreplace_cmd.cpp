/** @file autoreplace_cmd.cpp Renewal and replacement of vehicles standing in a depot. */
#include "vehicle/autoreplace.h"

#include "vehicle/vehicle.h"

// Stand-in: no vehicle is renewed or replaced yet; one stopped only for this pass runs on.
CommandResult MaybeReplaceVehicle(Vehicle *v, bool check_only, bool)
{
	if (!check_only && v->restart_after_depot) {
		v->vehstatus &= (uint8)~VS_STOPPED;
		v->restart_after_depot = 0;
	}
	return CMD_RESULT_FAILED;
}
