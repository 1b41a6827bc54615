/** @file scenario_town.h The whole-game runner's town directives (corvane-scenario only). */
#ifndef CORE_SCENARIO_TOWN_H
#define CORE_SCENARIO_TOWN_H

/** Adds the directives to the console; once, after the console has started. */
void RegisterTownDirectives();

#endif /* CORE_SCENARIO_TOWN_H */
