/** @file scenario_station.h The whole-game runner's station and order directives (corvane-scenario only). */
#ifndef CORE_SCENARIO_STATION_H
#define CORE_SCENARIO_STATION_H

/** Adds the directives to the console; once, after the console has started. */
void RegisterStationDirectives();

#endif /* CORE_SCENARIO_STATION_H */
