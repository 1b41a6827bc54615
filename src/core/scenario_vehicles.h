/** @file scenario_vehicles.h The whole-game runner's vehicle directives: engines and vehicles (corvane-scenario only). */
#ifndef CORE_SCENARIO_VEHICLES_H
#define CORE_SCENARIO_VEHICLES_H

#include <string>

struct Vehicle;

/** Adds the directives to the console; once, after the console has started. */
void RegisterVehicleDirectives();
/** The one-line description of a vehicle record that the vehicle directives print. */
std::string DescribeVehicle(const Vehicle *v);

#endif /* CORE_SCENARIO_VEHICLES_H */
