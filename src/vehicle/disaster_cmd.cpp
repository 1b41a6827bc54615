/** @file disaster_cmd.cpp Disasters. */
#include "vehicle/disaster.h"
#include "vehicle/vehicle.h"

// Stand-in: sets the delay until the first disaster of a game.
void StartDisasterTimer() {}

void RunDisasterCountdownDaily() {}
void OnNewDay_Disaster(Vehicle *) {}
uint16 _disaster_delay;

// Stand-in: no disaster moves yet.
void CalamityTick(Vehicle *) {}
