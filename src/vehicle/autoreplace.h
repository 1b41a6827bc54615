/** @file autoreplace.h Renewal and replacement of vehicles standing in a depot. */
#ifndef VEHICLE_AUTOREPLACE_H
#define VEHICLE_AUTOREPLACE_H

#include "core/command.h"

struct Vehicle;

// Stand-in: renews or replaces a vehicle stopped in a depot; for now it only starts again a vehicle that the depot
// arrival stopped for this pass, and replaces nothing.
CommandResult MaybeReplaceVehicle(Vehicle *v, bool check_only, bool show_costs);

#endif /* VEHICLE_AUTOREPLACE_H */
