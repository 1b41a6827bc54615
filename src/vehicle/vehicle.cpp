/** @file vehicle.cpp Vehicles. */
#include "vehicle/vehicle.h"

static void VehiclePoolNewBlock(uint start)
{
	for (uint i = start; i < _Vehicle_pool.total_items; i++) GetPoolItem<Vehicle>(&_Vehicle_pool, i)->index = (uint16)i;
}

// Stand-in: the vehicle module defines its pool with its full record.
ItemPool _Vehicle_pool = MakeItemPool(POOL_VEHICLE, sizeof(Vehicle), VehiclePoolNewBlock);

// Stand-in: runs every vehicle's tick procedure.
void RunVehicleTicks() {}
