/** @file order.h Orders. */
#ifndef VEHICLE_ORDER_H
#define VEHICLE_ORDER_H



#include "core/pool.h"

// Stand-in: the order record; the order module holds all its fields.
struct Order {
	uint8 type; ///< 0 for a free slot
	uint16 index;
};

extern ItemPool _Order_pool;

// Stand-in: empties the order pool.
void ResetOrders();

#endif /* VEHICLE_ORDER_H */
