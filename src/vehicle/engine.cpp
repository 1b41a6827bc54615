/** @file engine.cpp Engine models. */
#include "vehicle/engine.h"

// Stand-in: sets every engine's availability as at the start of a game.
void SetUpEnginesAtGameStart() {}
