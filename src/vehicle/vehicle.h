/** @file vehicle.h Vehicles. */
#ifndef VEHICLE_VEHICLE_H
#define VEHICLE_VEHICLE_H



#include "core/map.h"
#include "core/pool.h"

// Stand-in: the vehicle record; the vehicle module holds all its fields.
struct Vehicle {
	uint8 type; ///< 0 for a free slot
	uint16 index;
};

extern ItemPool _Vehicle_pool;

void RunVehicleTicks();

#endif /* VEHICLE_VEHICLE_H */
