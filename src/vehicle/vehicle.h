/** @file vehicle.h Vehicles. */
#ifndef VEHICLE_VEHICLE_H
#define VEHICLE_VEHICLE_H



#include "core/map.h"
#include "core/pool.h"

/** The train part of a vehicle record. */
struct VehicleRailPart {
	uint8 part_length; ///< length of this part in eighths, 8 = full
	uint8 track;       ///< TrackBits of the part, 0x80 inside a depot, 0x40 inside a tunnel or on a bridge
};

// Stand-in: the vehicle record; the vehicle module holds all its fields.
struct Vehicle {
	uint8 type; ///< 0 for a free slot
	uint8 subtype;
	uint16 index;
	Vehicle *next;     ///< next part of the chain, null at the end
	Owner owner;
	TileIndex tile;    ///< tile the vehicle stands on
	int32 x_pos, y_pos; ///< position in 1/16 tile units
	uint8 z_level;
	uint8 facing;      ///< Direction 0-7
	uint8 vehstatus;
	int32 date_of_last_service; ///< day number of the last service
	int32 box_left, box_top, box_right, box_bottom; ///< screen rectangle of the sprite (virtual pixels)
	union {
		VehicleRailPart rail;
	} u;
};

/* `vehstatus` bits. */
static constexpr uint8 VS_INVISIBLE = 0x01;
static constexpr uint8 VS_STOPPED = 0x02;
static constexpr uint8 VS_CRASHED = 0x80;

/** Vehicle-enter flags returned by the tile procedures. */
static constexpr uint32 VE_ENTERED_STATION = 0x02;
static constexpr uint32 VE_ENTERED_WORMHOLE = 0x04;
static constexpr uint32 VE_CANNOT_ENTER = 0x08;

/** Test procedure of FindVehicleNearTile: the result, or null to go on searching. */
using VehicleFromPosProc = void *(Vehicle *v, void *data);
// Stand-in: the first non-null result of test over the vehicles filed near the tile; the position hash holds none yet.
void *FindVehicleNearTile(TileIndex tile, void *data, VehicleFromPosProc *test);
// Stand-in: false (with the vehicle's in-the-way message pending) when a vehicle other than a disaster stands on the tile.
bool CheckTileFreeOfVehicles(TileIndex tile);
// Stand-in: as CheckTileFreeOfVehicles, counting only vehicles on the ground (not on a bridge above).
bool CheckTileGroundFreeOfVehicles(TileIndex tile);
// Stand-in: a vehicle has fully arrived inside a depot.
void VehicleEnterDepot(Vehicle *v);

extern ItemPool _Vehicle_pool;

void RunVehicleTicks();
// Stand-in: empties the hash of vehicles by screen position.
void ClearVehiclePositionHash();
// Stand-in: recomputes what vehicles derive from their engines and extension graphics.
void FixVehiclesAfterLoad();

struct DrawPixelInfo;
// Stand-in: the vehicles visible in the area (unzoomed coordinates) queue their sprites.
void AddViewportVehicleSprites(const DrawPixelInfo *area);
struct MapViewport;
// Stand-in: the vehicle whose screen box holds the screen point of the viewport (the nearest box centre), or null.
Vehicle *FindVehicleAtViewportPoint(const MapViewport *vp, int x, int y);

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

// Stand-in: the tile queries of the vehicle position hash; no vehicle stands anywhere yet.
/** The first vehicle other than a disaster on the tile at height z or below, or null. */
Vehicle *FindVehicleOnTileBelowHeight(TileIndex tile, uint z);
/** The first train or road vehicle in the rectangle of the two tiles at height z (255 any), or null. */
Vehicle *FindVehicleInTileSpan(TileIndex from, TileIndex to, uint z, bool ignore_crashed);

#endif /* VEHICLE_VEHICLE_H */
