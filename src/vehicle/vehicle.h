/** @file vehicle.h Vehicles. */
#ifndef VEHICLE_VEHICLE_H
#define VEHICLE_VEHICLE_H



#include "core/map.h"
#include "core/pool.h"

// Stand-in: the vehicle record; the vehicle module holds all its fields.
struct Vehicle {
	uint8 type; ///< 0 for a free slot
	uint16 index;
	int32 date_of_last_service; ///< day number of the last service
	int32 box_left, box_top, box_right, box_bottom; ///< screen rectangle of the sprite (virtual pixels)
};

extern ItemPool _Vehicle_pool;

void RunVehicleTicks();
// Stand-in: empties the hash of vehicles by screen position.
void ClearVehiclePositionHash();
// Stand-in: recomputes what vehicles derive from their engines and extension graphics.
void FixVehiclesAfterLoad();

struct DrawPixelInfo;
// Stand-in: the vehicles visible in the area (unzoomed coordinates) queue their sprites.
void AddViewportVehicleSprites(const DrawPixelInfo *area);

enum VehicleType : uint8 {
	VEH_Train = 0x10,
	VEH_Road = 0x11,
	VEH_Ship = 0x12,
	VEH_Aircraft = 0x13,
	VEH_Effect = 0x14,
	VEH_Disaster = 0x15,
};

// Stand-in: the vehicle module will own these; the pool is real.
/** Items the vehicle pool holds (free slots included). */
uint GetVehiclePoolSize();
Vehicle *GetVehicle(uint index);
void ResetVehicles();

void OnNewDay_Train(Vehicle *v);
void OnNewDay_RoadVeh(Vehicle *v);
void OnNewDay_Ship(Vehicle *v);
void OnNewDay_Aircraft(Vehicle *v);
void RollOverTrainProfits();
void RollOverRoadVehicleProfits();
void RollOverShipProfits();
void RollOverAircraftProfits();

/** Counts down to the next cargo ageing; 0 becomes 184. */
extern uint8 _cargo_age_countdown;
void TickCargoAgeCountdown();
void ResetCargoAgeCountdown();

#endif /* VEHICLE_VEHICLE_H */
