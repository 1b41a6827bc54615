/** @file effectvehicle.h Short-lived effect vehicles: smoke, sparks, explosions, bulldozers. */
#ifndef VEHICLE_EFFECTVEHICLE_H
#define VEHICLE_EFFECTVEHICLE_H

#include "core/stdafx.h"

struct Vehicle;

// Stand-in: the effect vehicles will appear here.
Vehicle *SpawnEffectVehicleAboveGround(int x, int y, int dz, uint kind);
// Stand-in: an effect at an offset from a vehicle's position.
Vehicle *SpawnEffectVehicleNear(const Vehicle *v, int dx, int dy, int dz, uint kind);
// Stand-in: an effect vehicle's tick; none exists yet.
void EffectVehicleTick(Vehicle *v);

#endif /* VEHICLE_EFFECTVEHICLE_H */
