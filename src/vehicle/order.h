/** @file order.h Orders. */
#ifndef VEHICLE_ORDER_H
#define VEHICLE_ORDER_H

#include "core/pool.h"

enum OrderType : uint8 {
	OT_EMPTY = 0,
	OT_TO_STATION = 1,
	OT_TO_DEPOT = 2,
	OT_LOADING = 3,
	OT_DEPARTING = 4,
	OT_VOID = 5,
	OT_TO_WAYPOINT = 6,
};

static constexpr uint8 OFLAG_TRANSFER = 0x01;
static constexpr uint8 OFLAG_UNLOAD = 0x02;
static constexpr uint8 OFLAG_LISTED_DEPOT = 0x02;
static constexpr uint8 OFLAG_FULL_LOAD = 0x04;
static constexpr uint8 OFLAG_SERVICE_IF_NEEDED = 0x04;
static constexpr uint8 OFLAG_STOP_IN_DEPOT = 0x04;
static constexpr uint8 OFLAG_NON_STOP = 0x08;

static constexpr uint8 CARGO_NO_REFIT = 0xFE;

/** One order of a vehicle's list, or the order a vehicle carries out now. */
struct Order {
	uint8 type; ///< OrderType; 0 for a free slot
	uint8 flags;
	uint16 destination; ///< station, depot or waypoint index
	Order *next;
	uint16 index;
	uint8 refit_cargo; ///< CARGO_NO_REFIT for none
	uint8 refit_variant;
};

extern ItemPool _Order_pool;

// Stand-in: empties the order pool.
void ResetOrders();

struct Vehicle;
// Stand-in: the vehicle gives up its order list; nothing to free while orders cannot be given.
void DeleteVehicleOrders(Vehicle *v);
// Stand-in: orders to a destination that is gone turn void; no vehicle has orders yet.
void PurgeDestinationFromOrders(uint8 order_type, uint16 destination);

/* How savegame references find orders. */
uint GetOrderIndexForSave(const void *item);
void *GetOrderForLoad(uint index);

#endif /* VEHICLE_ORDER_H */
