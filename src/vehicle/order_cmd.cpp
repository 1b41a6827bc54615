/** @file order_cmd.cpp Orders. */
#include "vehicle/order.h"
#include "core/command.h"
#include "vehicle/vehicle.h"

static void OrderPoolNewBlock(uint start)
{
	for (uint i = start; i < _Order_pool.total_items; i++) GetPoolItem<Order>(&_Order_pool, i)->index = (uint16)i;
}

// Stand-in: the order module defines its pool with its full record.
ItemPool _Order_pool = MakeItemPool(POOL_ORDER, sizeof(Order), OrderPoolNewBlock);

void ResetOrders() {}

CommandResult CmdModifyOrder(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdAdvanceOrder(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDeleteOrder(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdInsertOrder(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetOrderRefit(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdCopyOrShareOrders(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdReinstateOrderPosition(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the vehicle leaves its shared-orders chain and gives up its list; the records stay with the order pool.
void DeleteVehicleOrders(Vehicle *v)
{
	if (v->shared_prev != nullptr) v->shared_prev->shared_next = v->shared_next;
	if (v->shared_next != nullptr) v->shared_next->shared_prev = v->shared_prev;
	v->shared_next = v->shared_prev = nullptr;
	v->orders = nullptr;
	v->order_count = 0;
}

// Stand-in: orders to a destination that is gone turn void; no order list can hold one yet.
void PurgeDestinationFromOrders(uint8, uint16) {}

uint GetOrderIndexForSave(const void *item)
{
	return static_cast<const Order *>(item)->index;
}

void *GetOrderForLoad(uint index)
{
	if (!GrowPoolToIndex(&_Order_pool, index)) return nullptr;
	return GetPoolItem<Order>(&_Order_pool, index);
}
