/** @file airport.h Airport state machines. */
#ifndef VEHICLE_AIRPORT_H
#define VEHICLE_AIRPORT_H

#include "core/stdafx.h"

// Stand-in: builds the state machines of every airport layout from their tables.
void BuildAirportStateMachines();
void FreeAirportStateMachines();

#endif /* VEHICLE_AIRPORT_H */
