/** @file order_cmd.cpp Orders. */
#include "vehicle/order.h"
#include "core/command.h"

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
