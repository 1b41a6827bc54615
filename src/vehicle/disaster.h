/** @file disaster.h Disasters. */
#ifndef VEHICLE_DISASTER_H
#define VEHICLE_DISASTER_H

#include "core/stdafx.h"

// Stand-in: sets the delay until the first disaster of a game.
void StartDisasterTimer();

#endif /* VEHICLE_DISASTER_H */
