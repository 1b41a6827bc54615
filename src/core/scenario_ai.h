/** @file scenario_ai.h The whole-game runner's computer-player directive (corvane-scenario only). */
#ifndef CORE_SCENARIO_AI_H
#define CORE_SCENARIO_AI_H

/** Adds the directive to the console; once, after the console has started. */
void RegisterAiDirectives();

#endif /* CORE_SCENARIO_AI_H */
