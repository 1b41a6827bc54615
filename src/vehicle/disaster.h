/** @file disaster.h Disasters. */
#ifndef VEHICLE_DISASTER_H
#define VEHICLE_DISASTER_H

#include "core/stdafx.h"

// Stand-in: sets the delay until the first disaster of a game.
void StartDisasterTimer();

// Stand-in: the disaster module's daily countdown.
void RunDisasterCountdownDaily();
struct Vehicle;
void OnNewDay_Disaster(Vehicle *v);
/** Days until the next disaster. */
extern uint16 _disaster_delay;

#endif /* VEHICLE_DISASTER_H */
