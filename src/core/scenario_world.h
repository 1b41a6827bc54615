/** @file scenario_world.h The whole-game runner's world-access directives: do, tile, state, vehicle, follow, flatgame. */
#ifndef CORE_SCENARIO_WORLD_H
#define CORE_SCENARIO_WORLD_H

/** Adds the directives to the console; once, after the console has started. */
void RegisterWorldDirectives();

#endif /* CORE_SCENARIO_WORLD_H */
