/** @file scenario_economy.h The whole-game runner's economy directives (corvane-scenario only). */
#ifndef CORE_SCENARIO_ECONOMY_H
#define CORE_SCENARIO_ECONOMY_H

/** Adds the directives to the console; once, after the console has started. */
void RegisterEconomyDirectives();

#endif /* CORE_SCENARIO_ECONOMY_H */
