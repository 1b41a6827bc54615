/** @file scenario_service.h The whole-game runner's cargo directives: produce and accept (corvane-scenario only). */
#ifndef CORE_SCENARIO_SERVICE_H
#define CORE_SCENARIO_SERVICE_H

/** Adds the directives to the console; once, after the console has started. */
void RegisterServiceDirectives();

#endif /* CORE_SCENARIO_SERVICE_H */
