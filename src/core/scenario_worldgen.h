/** @file scenario_worldgen.h The whole-game runner's world-generation directives: genworld, heightmap, errorbox. */
#ifndef CORE_SCENARIO_WORLDGEN_H
#define CORE_SCENARIO_WORLDGEN_H

/** Adds the directives to the console and reports every generation; once, after the console has started. */
void RegisterWorldGenDirectives();
/** At each drawn progress frame: carries out an armed abort, by the window's button and yes. */
void RunArmedWorldGenAbort();

#endif /* CORE_SCENARIO_WORLDGEN_H */
