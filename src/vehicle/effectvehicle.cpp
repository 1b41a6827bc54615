/** @file effectvehicle.cpp Short-lived effect vehicles. */
#include "vehicle/effectvehicle.h"

// Stand-in: no effect vehicle is spawned yet.
Vehicle *SpawnEffectVehicleAboveGround(int, int, int, uint) { return nullptr; }
Vehicle *SpawnEffectVehicleNear(const Vehicle *, int, int, int, uint) { return nullptr; }
void EffectVehicleTick(Vehicle *) {}
