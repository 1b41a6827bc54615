/** @file airport.cpp Airport state machines. */
#include "vehicle/airport.h"

// Stand-in: builds the state machines of every airport layout from their tables.
void BuildAirportStateMachines() {}
void FreeAirportStateMachines() {}
