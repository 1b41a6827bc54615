/** @file order_cmd.cpp Orders. */
#include "vehicle/order.h"

static void OrderPoolNewBlock(uint start)
{
	for (uint i = start; i < _Order_pool.total_items; i++) GetPoolItem<Order>(&_Order_pool, i)->index = (uint16)i;
}

// Stand-in: the order module defines its pool with its full record.
ItemPool _Order_pool = MakeItemPool(POOL_ORDER, sizeof(Order), OrderPoolNewBlock);
