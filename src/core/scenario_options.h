/** @file scenario_options.h The whole-game runner's options directive (corvane-scenario only). */
#ifndef CORE_SCENARIO_OPTIONS_H
#define CORE_SCENARIO_OPTIONS_H

/** Adds the directive to the console; once, after the console has started. */
void RegisterOptionsDirectives();

#endif /* CORE_SCENARIO_OPTIONS_H */
