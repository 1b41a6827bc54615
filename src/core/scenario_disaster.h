/** @file scenario_disaster.h The whole-game runner's disaster directive (corvane-scenario only). */
#ifndef CORE_SCENARIO_DISASTER_H
#define CORE_SCENARIO_DISASTER_H

/** Adds the directive to the console; once, after the console has started. */
void RegisterDisasterDirectives();

#endif /* CORE_SCENARIO_DISASTER_H */
