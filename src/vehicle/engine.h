/** @file engine.h Engine models and their availability. */
#ifndef VEHICLE_ENGINE_H
#define VEHICLE_ENGINE_H

#include "core/stdafx.h"

// Stand-in: sets every engine's availability as at the start of a game.
void SetUpEnginesAtGameStart();

#endif /* VEHICLE_ENGINE_H */
