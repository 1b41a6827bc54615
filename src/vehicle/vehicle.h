/** @file vehicle.h Vehicles: the record of every moving thing, its pool and chains, the tick loop, the position hash and upkeep. */
#ifndef VEHICLE_VEHICLE_H
#define VEHICLE_VEHICLE_H

#include "core/map.h"
#include "core/pool.h"
#include "vehicle/order.h"

enum VehicleType : uint8 {
	VEH_Train = 0x10,
	VEH_Road = 0x11,
	VEH_Ship = 0x12,
	VEH_Aircraft = 0x13,
	VEH_Effect = 0x14,
	VEH_Calamity = 0x15, ///< disasters
};

/* `vehstatus` bits. */
static constexpr uint8 VS_INVISIBLE = 0x01;
static constexpr uint8 VS_STOPPED = 0x02;
static constexpr uint8 VS_NOT_CLICKABLE = 0x04;
static constexpr uint8 VS_OWNER_COLOURS = 0x08;
static constexpr uint8 VS_TRAIN_SLOWED = 0x10;
static constexpr uint8 VS_SHADOW_IMAGE = 0x20;
static constexpr uint8 VS_AIR_BREAKDOWN = 0x40;
static constexpr uint8 VS_CRASHED = 0x80;

/* Train `subtype` bits; a chain head is a front engine or a free wagon. */
static constexpr uint8 TRAIN_SUB_FRONT = 0x01;
static constexpr uint8 TRAIN_SUB_ARTIC = 0x02;
static constexpr uint8 TRAIN_SUB_WAGON = 0x04;
static constexpr uint8 TRAIN_SUB_ENGINE = 0x08;
static constexpr uint8 TRAIN_SUB_FREE_WAGON = 0x10;
static constexpr uint8 TRAIN_SUB_MULTIHEAD = 0x20;

/* Train `track` values besides the track bits. */
static constexpr uint8 TRACK_IN_WORMHOLE = 0x40;
static constexpr uint8 TRACK_IN_DEPOT = 0x80;

/* `rail_flags`. */
static constexpr uint8 RAILF_UPHILL = 0x02;
static constexpr uint8 RAILF_DOWNHILL = 0x04;
static constexpr uint8 RAILF_POWERED_WAGON = 0x08;
static constexpr uint8 RAILF_REVERSED = 0x10;
static constexpr uint8 RAILF_BASIC_RAIL_OK = 0x40;

/** Road vehicles and ships stand in a depot with these. */
static constexpr uint8 RVSB_IN_DEPOT = 254;
static constexpr uint8 SHIP_IN_DEPOT = 0x80;

/** `box_left` while the vehicle has no screen rectangle. */
static constexpr int32 INVALID_COORD = -0x8000;
static constexpr uint16 INVALID_VEHICLE = 0xFFFF;
static constexpr uint16 INVALID_STATION_ID = 0xFFFF;
/** The first slot of an ordinary vehicle; effect and disaster vehicles use the slots below it. */
static constexpr uint FIRST_ORDINARY_VEHICLE = 1024;

struct Vehicle;
struct RoadStop;
struct Station;

/** The train part of a vehicle record. */
struct VehicleRailPart {
	uint16 last_shown_speed;
	uint16 crash_ticks; ///< ticks since the crash; the train is removed at 4400
	uint16 days_since_progress;
	uint16 cached_speed_cap;
	uint32 cached_total_power;
	uint8 part_length; ///< length of this part in eighths, 8 = full
	uint16 cached_total_length;
	uint32 cached_total_weight;
	uint32 part_weight;
	uint8 smoke_effect;
	uint16 consist_engine; ///< engine of the consist's first engine as a wagon sees it; 0xFFFF for the head
	uint8 track;           ///< TrackBits of the part, TRACK_IN_DEPOT inside a depot, TRACK_IN_WORMHOLE in a tunnel or on a bridge
	uint8 signal_override_ticks;
	uint8 railtype;
	uint8 powered_railtypes;
	uint8 rail_flags;
	Vehicle *other_half; ///< the other half of a multiheaded pair
};

struct VehicleRoadPart {
	uint8 drive_state;
	uint8 path_step;
	uint16 blocked_ticks;
	uint8 passing_lane;
	uint8 passing_ticks;
	uint16 crash_ticks;
	uint8 u_turn_ticks;
	RoadStop *stop_slot;
	uint8 slot_days;
};

struct VehicleShipPart {
	uint8 ship_track;
};

struct VehicleAirPart {
	uint16 crash_ticks;
	uint8 pos;
	uint8 last_pos;
	uint16 target_station;
	uint8 state;
};

struct VehicleEffectPart {
	uint16 animation_state;
	uint8 animation_substate;
};

struct VehicleCalamityPart {
	uint16 image_override;
	uint16 working_value;
};

/** One part of a moving thing: an engine or wagon, a road vehicle, a ship, an aircraft or its shadow or rotor, an effect, a disaster. */
struct alignas(16) Vehicle {
	/* What the position hash and the tile checks read comes first, so that a check touches one cache line per vehicle. */
	uint8 type; ///< VEH_Train .. VEH_Calamity; 0 for a free slot
	uint8 subtype;
	uint16 index;
	uint16 pos_hash_link; ///< next vehicle in the same position-hash bucket (not saved)
	uint8 z_level;
	Owner owner;
	TileIndex tile;
	Vehicle *next;
	Vehicle *chain_head; ///< cached first part of a train (not saved)
	Vehicle *depot_arrival_next;
	uint16 name_string;
	uint16 unit_number;
	TileIndex target_tile;
	int32 x_pos, y_pos; ///< in 1/16 tile units
	uint8 facing;       ///< Direction 0-7
	uint8 image_base;
	uint16 image;
	uint8 extent_x, extent_y, extent_z;
	int8 offset_x, offset_y;
	uint16 engine;
	uint8 rand_bits;
	uint8 pending_triggers;
	uint16 top_speed;
	uint16 speed;
	uint8 speed_fraction;
	uint8 accel;
	uint8 step_progress;
	uint32 step_sound_counter;
	uint8 vehstatus;
	uint16 last_station;
	uint8 cargo_type;
	uint8 cargo_age;
	uint16 cargo_origin;
	uint16 capacity;
	uint16 load;
	uint8 cargo_variant;
	uint8 day_count;
	uint8 tick_count;
	Order current_order;
	uint8 order_position;
	Order *orders;
	uint8 order_count;
	Vehicle *shared_next, *shared_prev;
	int32 box_left, box_top, box_right, box_bottom; ///< unzoomed screen rectangle; box_left INVALID_COORD when none
	int32 age;
	int32 lifespan_days;
	int32 last_service_date;
	int32 service_period; ///< days, or percent with servint_ispercent
	uint16 reliability;
	uint16 reliability_decay;
	uint8 breakdown_state;
	uint8 breakdown_wait;
	uint8 breakdowns_since_service;
	uint8 breakdown_odds;
	int32 year_built;
	uint8 restart_after_depot;
	uint16 load_wait;
	uint8 loading_flags;
	int32 year_profit;
	int32 prior_year_profit;
	uint32 value;
	union {
		VehicleRailPart rail;
		VehicleRoadPart road;
		VehicleShipPart ship;
		VehicleAirPart air;
		VehicleEffectPart effect;
		VehicleCalamityPart calamity;
	} u;
};

extern ItemPool _Vehicle_pool;

/** Items the vehicle pool holds (free slots included). */
inline uint GetVehiclePoolSize()
{
	return _Vehicle_pool.total_items;
}
inline Vehicle *GetVehicle(uint index)
{
	return GetPoolItem<Vehicle>(&_Vehicle_pool, index);
}
inline bool IsValidVehicleIndex(uint index)
{
	return index < _Vehicle_pool.total_items && GetVehicle(index)->type != 0;
}
inline bool IsFrontEngine(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_FRONT) != 0;
}
inline bool IsFreeWagon(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_FREE_WAGON) != 0;
}
inline bool IsArticulatedPart(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_ARTIC) != 0;
}
/** The rear half of a twin-headed engine, which moves and is sold with its front half. */
inline bool IsRearHalfPart(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_MULTIHEAD) != 0 && (v->subtype & TRAIN_SUB_ENGINE) == 0;
}

/* The record, the pool and chains. */
void InitializeVehicle(Vehicle *v);
Vehicle *ClaimVehicleSlot();
bool ClaimVehicleSlots(Vehicle **array, uint n);
Vehicle *ClaimEffectVehicleSlot();
void ResetVehicles();
Vehicle *GetFirstVehicleInChain(Vehicle *v);
Vehicle *GetPrevVehicleInChain(Vehicle *v);
Vehicle *GetEndOfVehicleChain(Vehicle *v);
uint GetVehicleChainLength(const Vehicle *v);
bool IsCountedInEngineTotals(const Vehicle *v);
void DisposeVehicle(Vehicle *v);
void DisposeVehicleChain(Vehicle *v);
uint8 PickVehicleRandomBits();
void FixVehiclesAfterLoad();
/** Raises every company's per-engine vehicle counts by the vehicles that count; after a load. */
void CountEnginesAfterLoad();

/* The tick loop and the position hash. */
void RunVehicleTicks();
void ClearVehiclePositionHash();
void RefreshVehicleScreenBox(Vehicle *v);
void UpdateVehiclePosHash(Vehicle *v, int32 left, int32 top);
void RememberVehicleBox(Vehicle *v);
void MarkVehicleBoxDirty(Vehicle *v);

/** Test procedure of FindVehicleNearTile: the result, or null to go on searching. */
using VehicleFromPosProc = void *(Vehicle *v, void *data);
void *FindVehicleNearTile(TileIndex tile, void *data, VehicleFromPosProc *test);
/** False (with the vehicle's in-the-way message pending) when a vehicle other than an effect or a disaster stands on the tile. */
bool CheckTileFreeOfVehicles(TileIndex tile);
/** As CheckTileFreeOfVehicles, counting only vehicles on the ground (not on a bridge above). */
bool CheckTileGroundFreeOfVehicles(TileIndex tile);
Vehicle *FindVehicleOnTileBelowHeight(TileIndex tile, uint z);
uint16 GetVehicleInTheWayError(const Vehicle *v);
Vehicle *FindVehicleInTileSpan(TileIndex tile_a, TileIndex tile_b, uint z, bool ignore_crashed);

struct DrawPixelInfo;
struct MapViewport;
/** The vehicles visible in the area (unzoomed coordinates) queue their sprites. */
void AddViewportVehicleSprites(const DrawPixelInfo *area);
Vehicle *FindVehicleAtViewportPoint(const MapViewport *vp, int x, int y);

/** Where one step of a vehicle leads. */
struct VehiclePosStep {
	int32 x, y;
	TileIndex old_tile, new_tile;
};
bool GetNextVehiclePos(const Vehicle *v, VehiclePosStep *out);
uint8 TurnTowardsPoint(const Vehicle *v, int32 x, int32 y);
uint32 DispatchVehicleEnter(Vehicle *v, TileIndex tile, int32 x, int32 y);
uint8 GetTrackdirOfVehicle(const Vehicle *v);

/** Vehicle-enter flags returned by the tile procedures. */
static constexpr uint32 VE_ENTERED_STATION = 0x02;
static constexpr uint32 VE_ENTERED_WORMHOLE = 0x04;
static constexpr uint32 VE_CANNOT_ENTER = 0x08;

/* The per-tick steps road vehicles and ships share. */
/** Cargo ageing and the tick counter. */
void AgeVehicleCargo(Vehicle *v);
/** A breakdown in progress, with the sound it starts with; true while broken down (the vehicle does not move). */
bool HandleVehicleBreakdown(Vehicle *v, uint breakdown_sound);
/** Speed up to the wanted speed (at most the top speed); true when a step is due this tick. */
bool AdvanceVehicleSpeed(Vehicle *v, uint wanted);
/**
 * A send-to-depot command for a vehicle already heading for a depot: the same kind of trip (service only or stop)
 * toggles stopping there; the other kind cancels the trip, unless p2 bit 2 asks only to send.
 */
CommandResult ToggleOrCancelDepotOrder(Vehicle *v, uint32 flags, uint32 p2);

/* Upkeep. */
void RollVehicleBreakdown(Vehicle *v);
bool VehicleWantsService(const Vehicle *v);
void RecordVehicleService(Vehicle *v);
void AdvanceVehicleAge(Vehicle *v);
void DepreciateVehicle(Vehicle *v);
/** A running vehicle's day: cost (1/256 units) off its profit, charged to its owner in the expense column, and its
 * details and its kind's lists (list_class) redrawn. */
void ChargeDailyRunningCost(Vehicle *v, int32 cost, uint8 expense, uint8 list_class);
/** A vehicle due for service heads for the depot (its index and tile), to pass through it. */
void SendVehicleForService(Vehicle *v, uint16 depot, TileIndex depot_tile);
/** A vehicle gives up its trip to a depot (no depot within reach any more). */
void CancelDepotTrip(Vehicle *v);
/** At the year's end this year's profit becomes last year's and a new year starts from 0. */
void RollOverVehicleProfit(Vehicle *v);
/** The vehicle calls at the station (null: none): the first of its kind there (seen_bit of `vehicle_kinds_seen`) makes
 * the news, under the own-company or the rival arrival topic. */
void AnnounceFirstArrival(const Vehicle *v, Station *st, uint16 seen_bit, uint16 news);
void VehicleEnterDepot(Vehicle *v);
void AddToDepotArrivalList(Vehicle *v);
bool IsVehicleInDepot(const Vehicle *v);
extern Vehicle *_depot_arrival_list;

/** The vehicle a buying command made last, for its completion callback. */
extern uint16 _new_vehicle_index;

/* Vehicle commands (vehicle_cmd.cpp). */
uint16 GetFreeUnitNumber(uint8 type);
/** The palette sprite word of a vehicle in its company's colours. */
uint32 GetVehicleColourPalette(const Vehicle *v);

/* The procedures of each vehicle kind that the common code calls, defined in each kind's module. */
void TickTrain(Vehicle *v);
void RoadVehTick(Vehicle *v);
void ShipTick(Vehicle *v);
void AircraftTick(Vehicle *v);
uint16 GetTrainSpriteForDirection(const Vehicle *v, uint8 direction);
uint16 RoadVehImageForFacing(const Vehicle *v, uint8 facing);
uint16 ShipImageForFacing(const Vehicle *v, uint8 facing);
uint16 AircraftImageForFacing(const Vehicle *v, uint8 facing);
/** Recomputes the cached values of a train from its chain head on. */
void TrainConsistChanged(Vehicle *head);
void RecomputeTrainPower(Vehicle *head);
/** The number of parts of the train standing still in its depot, or -1 when it is not wholly inside one. */
int CountTrainPartsInDepot(const Vehicle *v, bool must_be_stopped = false);
/** An aircraft arriving in a hangar hides its shadow and stops its rotor. */
void HideAircraftInHangar(Vehicle *v);
/** A disposed road vehicle gives back its place at a road stop. */
void ClearSlot(Vehicle *v);

void TrainDailyProcedure(Vehicle *v);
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

/* How savegame references find vehicles. */
uint GetVehicleIndexForSave(const void *item);
void *GetVehicleForLoad(uint index);

struct SlChunkDesc;
/** VEHS. */
extern const SlChunkDesc _vehicle_chunk_handlers[];

/** After a load: null when every vehicle record and part chain is one the game can run, else the reason. */
const char *CheckLoadedVehicles();

#endif /* VEHICLE_VEHICLE_H */
