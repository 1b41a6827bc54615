/** @file tree.h Trees. */
#ifndef WORLD_TREE_H
#define WORLD_TREE_H

#include "core/stdafx.h"

// Stand-in: the module is not built yet; these are what other modules call now.
void RunTreesTick();
void ResetTreeTickCounter();
/** Counts the ticks between tree growth steps. */
extern uint8 _trees_tick_counter;

#endif /* WORLD_TREE_H */
