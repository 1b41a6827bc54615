/** @file scenario_sound.h The whole-game runner's sound directive (corvane-scenario only). */
#ifndef CORE_SCENARIO_SOUND_H
#define CORE_SCENARIO_SOUND_H

/** Adds the directive to the console; once, after the console has started. */
void RegisterSoundDirectives();

#endif /* CORE_SCENARIO_SOUND_H */
