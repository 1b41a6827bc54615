/** @file scenario_ai_turns.h The whole-game runner's hold on the computer players' turns (corvane-scenario only). */
#ifndef CORE_SCENARIO_AI_TURNS_H
#define CORE_SCENARIO_AI_TURNS_H

/** Adds the directive to the console; once, after the console has started. */
void RegisterAiTurnsDirective();

#endif /* CORE_SCENARIO_AI_TURNS_H */
