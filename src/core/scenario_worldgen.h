/** @file scenario_worldgen.h The whole-game runner's world-generation directives: genworld, heightmap, errorbox. */
#ifndef CORE_SCENARIO_WORLDGEN_H
#define CORE_SCENARIO_WORLDGEN_H

/** Adds the directives to the console and reports every generation; once, after the console has started. */
void RegisterWorldGenDirectives();
/** Before each frame, also while a world is generated: carries out an armed abort at its first drawn progress frame. */
void RunArmedWorldGenAbort();

#endif /* CORE_SCENARIO_WORLDGEN_H */
