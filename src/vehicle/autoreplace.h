/** @file autoreplace.h Renewal and replacement of vehicles standing in a depot. */
#ifndef VEHICLE_AUTOREPLACE_H
#define VEHICLE_AUTOREPLACE_H

#include "core/command.h"

struct Vehicle;

/** A replaced part needs no refit. */
static constexpr uint8 REPLACE_NO_REFIT = 0xFE;
/** The part cannot be replaced by that engine: its cargo or its orders' refits would be lost. */
static constexpr uint8 REPLACE_REFUSED = 0xFF;

/**
 * Renews the old parts and replaces the parts with a replacement rule of a vehicle stopped in a depot, part by part.
 * The cost, or a failure (nothing due, no money, nothing could be bought); check_only only tests.
 */
CommandResult MaybeReplaceVehicle(Vehicle *v, bool check_only, bool show_costs);
/** The cargo to refit the new part to, REPLACE_NO_REFIT, or REPLACE_REFUSED. */
uint8 GetNewCargoTypeForReplace(const Vehicle *part, uint new_engine);
/** Moves the loads of the parts of chain src into the parts of chain dest that carry the same cargo and have room. */
void CarryOverCargo(Vehicle *dest, Vehicle *src);

CommandProc CmdRenewDepotContents;

#endif /* VEHICLE_AUTOREPLACE_H */
