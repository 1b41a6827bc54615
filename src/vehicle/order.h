/** @file order.h Orders: the order pool, vehicles' order lists (shared or own), the order commands and the ORDR chunk. */
#ifndef VEHICLE_ORDER_H
#define VEHICLE_ORDER_H

#include "core/command.h"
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
static constexpr uint MAX_ORDERS_PER_VEHICLE = 40;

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

/** What a sold vehicle's replacement gets back: its orders (or whom it shared with), position, service period and name. */
struct OrderStash {
	uint16 shared_with; ///< vehicle it shared its list with; 0xFFFF for an own list
	uint8 order_position;
	Order orders[MAX_ORDERS_PER_VEHICLE + 1]; ///< in list order, then a terminator of type 0
	uint16 service_period;
	char name[32];
};

extern ItemPool _Order_pool;
extern OrderStash _stashed_orders;
extern TileIndex _stashed_orders_tile;

inline Order *GetOrder(uint index)
{
	return GetPoolItem<Order>(&_Order_pool, index);
}

/** After a load: null when every vehicle's order list ends after its count of orders in use, else the reason. */
const char *CheckLoadedOrderLists();

/** Releases every order block, adds a fresh one and forgets the stash's depot. */
void ResetOrderPool();
/** The first free order, cleared; a block is added when none is free; null when the pool cannot grow. */
Order *ClaimOrder();
/** Whether n orders can be claimed without running out of pool. */
bool HasOrderPoolRoom(uint n);
void CopyOrderContents(Order *to, const Order *from);
void ExchangeOrderContents(Order *a, Order *b);
/** An order from the 16-bit packed form of the oldest savegames. */
Order DecodeOldOrder(uint16 word);

struct Vehicle;
bool HasSharedOrderList(const Vehicle *v);
bool ListHasDepotOrder(const Vehicle *v);
bool VehicleHasNonVoidOrder(const Vehicle *v);
/** The order pos steps into the vehicle's list; null past its end. */
Order *GetOrderAt(const Vehicle *v, uint pos);
/** The order a vehicle's list position points at, the position going back to the first order once past the last;
 * null when the list has none. */
const Order *GetOrderAtListPosition(Vehicle *v);
void RefreshOrderWindows(const Vehicle *v);
void ClearOrderWarnings(const Vehicle *v);
/** The vehicle gives up its order list: it leaves a sharing chain, or frees its own orders. */
void DeleteVehicleOrders(Vehicle *v);
/** Every order (and current order) to the destination turns void; vehicles forget it as their last station. */
void PurgeDestinationFromOrders(uint8 order_type, uint16 destination);
/** The daily check that warns the player about a vehicle's faulty order list. */
void ReviewVehicleOrders(Vehicle *v);
void StashVehicleOrders(const Vehicle *v, OrderStash *stash);
void ReapplyStashedOrders(const Vehicle *v, const OrderStash *stash);

CommandProc CmdModifyOrder;
CommandProc CmdAdvanceOrder;
CommandProc CmdDeleteOrder;
CommandProc CmdInsertOrder;
CommandProc CmdSetOrderRefit;
CommandProc CmdCopyOrShareOrders;
CommandProc CmdReinstateOrderPosition;

/* How savegame references find orders. */
uint GetOrderIndexForSave(const void *item);
void *GetOrderForLoad(uint index);

struct SlChunkDesc;
/** ORDR. */
extern const SlChunkDesc _order_chunk_handlers[];

#endif /* VEHICLE_ORDER_H */
