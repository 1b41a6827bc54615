/** @file order_cmd.cpp Orders: the pool, order lists shared or own, the order commands, the review, the stash and the ORDR chunk. */
#include "vehicle/order.h"

#include "core/command.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/saveload/saveload_internal.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/airport.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/waypoint.h"

#include <cstring>

// Orders live in pool slots linked through next into lists, and a slot is free exactly when its
// type is OT_EMPTY. Vehicles that share orders point at the same first slot, so edits at the front
// of a list swap contents between slots and leave that slot in place. Commands check the vehicle
// and arguments first and change lists only under CMDF_EXECUTE, after which insertion and deletion
// walk the sharing chain from its first vehicle to keep counts and positions in step. The stash
// flattens a list into an array and replays it through those same commands. Loading fills the
// slots by index, and CheckLoadedOrderLists then compares the links with the vehicles' counts.
POOL_PLAIN_CODE static void InitOrderBlock(uint start)
{
	/* An old-format game fills its 5000 orders on every load: the block is numbered in one walk. */
	Order *o = GetPoolBlockItems<Order>(&_Order_pool, start);
	for (uint k = 0; k < PoolItemsPerBlock(&_Order_pool); k++)
		o[k].index = (uint16)(start + k);
}

ItemPool _Order_pool = MakeItemPool(POOL_ORDER, sizeof(Order), InitOrderBlock);
OrderStash _stashed_orders;
// Zero after a pool reset, which leaves the contents of _stashed_orders as they were.
TileIndex _stashed_orders_tile;

void ResetOrderPool()
{
	ResetPoolBlocks(&_Order_pool, 1);
	_stashed_orders_tile = 0;
}

// Leaves index alone, since that is the slot's fixed number in the pool. The type stays OT_EMPTY,
// so a cleared order still counts as free.
static void ClearOrder(Order *o)
{
	o->type = OT_EMPTY;
	o->flags = 0;
	o->destination = 0;
	o->refit_cargo = CARGO_NO_REFIT;
	o->refit_variant = 0;
	o->next = nullptr;
}

static Order *FindFreeOrder()
{
	for (uint i = 0; i < _Order_pool.total_items; i++) {
		Order *o = GetOrder(i);
		if (o->type == OT_EMPTY) return o;
	}
	return nullptr;
}

// The returned slot remains free until the caller gives it a type: two claims in a row without
// writing one hand out the same slot. Its next is null, so it can serve at once as the end of a
// list.
Order *ClaimOrder()
{
	Order *o = FindFreeOrder();
	if (o == nullptr) {
		if (!AddPoolBlock(&_Order_pool)) return nullptr;
		o = FindFreeOrder();
		if (o == nullptr) return nullptr;
	}
	ClearOrder(o);
	return o;
}

// Counts free slots only until n is reached, then adds what the blocks still allowed could hold.
// With n = 3, one free slot and one block left, the answer is yes if a block holds at least two
// orders. Nothing is reserved or allocated here.
bool HasOrderPoolRoom(uint n)
{
	uint free = 0;
	for (uint i = 0; i < _Order_pool.total_items && free < n; i++) {
		if (GetOrder(i)->type == OT_EMPTY) free++;
	}
	if (free >= n) return true;
	uint blocks_left = _Order_pool.max_blocks - _Order_pool.current_blocks;
	return free + (size_t)blocks_left * PoolItemsPerBlock(&_Order_pool) >= n;
}

// The remaining fields keep their old values until ClaimOrder clears them. Read next before
// calling this, because it is lost here.
static void FreeOrder(Order *o)
{
	o->type = OT_EMPTY;
	o->next = nullptr;
}

// Leaves next and index of the target untouched, so a list's links survive when an order's
// contents are replaced.
void CopyOrderContents(Order *to, const Order *from)
{
	to->type = from->type;
	to->flags = from->flags;
	to->destination = from->destination;
	to->refit_cargo = from->refit_cargo;
	to->refit_variant = from->refit_variant;
}

// Swaps the next links as well as the contents, while each slot keeps its own index. If a->next
// was b, then b->next ends up pointing at b itself, and the caller has to set or clear it.
void ExchangeOrderContents(Order *a, Order *b)
{
	Order t = *a;
	CopyOrderContents(a, b);
	a->next = b->next;
	CopyOrderContents(b, &t);
	b->next = t.next;
}

// Bits 0-3 are the type, 4-7 the flags and 8-15 the destination. For example 0x0581 gives type 1
// (station), flags 8 (non-stop) and destination 5.
Order DecodeOldOrder(uint16 word)
{
	Order o{};
	o.type = word & 0x0F;
	o.flags = (word >> 4) & 0x0F;
	o.destination = word >> 8;
	o.refit_cargo = CARGO_NO_REFIT;
	// A nonzero word of type 0 still stands for an order, so it becomes void and is not mistaken
	// for a free slot: 0x0300 turns into OT_VOID with destination 3.
	if (o.type == OT_EMPTY && word != 0) {
		o.type = OT_VOID;
		o.flags = 0;
	}
	return o;
}

bool HasSharedOrderList(const Vehicle *v)
{
	return v->shared_next != nullptr || v->shared_prev != nullptr;
}

bool ListHasDepotOrder(const Vehicle *v)
{
	for (const Order *o = v->orders; o != nullptr; o = o->next) {
		if (o->type == OT_TO_DEPOT) return true;
	}
	return false;
}

// Also false for a vehicle without any orders.
bool VehicleHasNonVoidOrder(const Vehicle *v)
{
	for (const Order *o = v->orders; o != nullptr; o = o->next) {
		if (o->type != OT_VOID) return true;
	}
	return false;
}

void RefreshOrderWindows(const Vehicle *v)
{
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	MarkWindowDirtyByKey(WCLS_VEHICLE_ORDERS, v->index);
}

/** The first of the four order warnings of the vehicle's kind. */
static StringId FirstOrderWarning(const Vehicle *v)
{
	return (StringId)(STR_0392_TRAIN_HAS_TOO_FEW + 4 * (v->type - VEH_Train));
}

void ClearOrderWarnings(const Vehicle *v)
{
	// Other vehicle types have no group of four warnings, and the subtraction in FirstOrderWarning
	// would yield unrelated string ids for them.
	if (v->type < VEH_Train || v->type > VEH_Aircraft) return;
	for (uint i = 0; i < 4; i++)
		DeleteVehicleNews(v->index, (uint16)(FirstOrderWarning(v) + i));
}

// Changes to a shared list start here, because following shared_next from a vehicle in the middle
// of the chain would miss the sharers before it.
static Vehicle *GetFirstSharer(Vehicle *v)
{
	while (v->shared_prev != nullptr)
		v = v->shared_prev;
	return v;
}

// Position 0 is the first order. An empty list, or a position at or past the end, gives null.
Order *GetOrderAt(const Vehicle *v, uint pos)
{
	Order *o = v->orders;
	while (o != nullptr && pos-- > 0)
		o = o->next;
	return o;
}

const Order *GetOrderAtListPosition(Vehicle *v)
{
	// The corrected position is written back to the vehicle. Deleting the last order can leave the
	// position equal to the count: in a list of three at position 2, removing order 2 leaves count
	// 2 and position 2, which becomes 0 here.
	if (v->order_position >= v->order_count) v->order_position = 0;
	return GetOrderAt(v, v->order_position);
}

void DeleteVehicleOrders(Vehicle *v)
{
	ClearOrderWarnings(v);
	// A sharer only unlinks itself, since the orders still serve the others. Its neighbours are
	// joined to each other, and when just one vehicle remains both of its links are null, so it
	// counts as sole owner from then on.
	if (HasSharedOrderList(v)) {
		Vehicle *prev = v->shared_prev, *next = v->shared_next;
		v->orders = nullptr;
		v->order_count = 0;
		if (prev != nullptr) prev->shared_next = next;
		if (next != nullptr) next->shared_prev = prev;
		v->shared_next = v->shared_prev = nullptr;
		// One neighbour is certain to exist, because the vehicle was in a chain.
		RefreshOrderWindows(next != nullptr ? next : prev);
		return;
	}
	Order *o = v->orders;
	v->orders = nullptr;
	v->order_count = 0;
	if (o == nullptr) return;
	// The key contains the index of the list's first order, which is why that order is fetched
	// before the vehicle's pointer is cleared.
	CloseWindowByKey((uint8)(WCLS_TRAIN_LIST + v->type - VEH_Train),
	                 (uint32)v->owner | 0x100 | ((uint32)v->type << 11) | ((uint32)o->index << 16));
	while (o != nullptr) {
		// FreeOrder clears next, so it has to be read beforehand.
		Order *next = o->next;
		FreeOrder(o);
		o = next;
	}
}

/** A vehicle that carries an order list: a train's front, a road vehicle, a ship, an aircraft (not its shadow or rotor). */
static bool CarriesOrders(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return IsFrontEngine(v);
	case VEH_Road:
	case VEH_Ship:
		return true;
	case VEH_Aircraft:
		return v->subtype == 0 || v->subtype == 2;
	default:
		return false;
	}
}

/** The vehicle named by the low 16 bits of p1, when it carries orders and the acting company may command it; else null. */
static Vehicle *GetCommandVehicle(uint32 p1)
{
	uint index = p1 & 0xFFFF;
	// The index comes straight from the command's argument, so it is checked against the pool size
	// before the pool is accessed. A type of 0 marks an unused vehicle slot.
	if (index >= GetVehiclePoolSize()) return nullptr;
	Vehicle *v = GetVehicle(index);
	if (v->type == 0 || !CarriesOrders(v) || !CheckOwnership(v->owner)) return nullptr;
	return v;
}

/** The station part a vehicle stops at. */
static uint8 GetStationPartFor(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return STATION_PART_RAIL;
	case VEH_Road:
		// Cargo type 0 makes a road vehicle a bus; any other cargo makes it a truck.
		return v->cargo_type == 0 ? STATION_PART_BUS : STATION_PART_TRUCK;
	case VEH_Ship:
		return STATION_PART_DOCK;
	case VEH_Aircraft:
		return STATION_PART_AIRPORT;
	default:
		return 0;
	}
}

/** A station in use that the vehicle's owner may send vehicles to (its own, an oil rig or a buoy); null otherwise. */
static Station *GetOrderStation(uint16 index, bool allow_buoy)
{
	if (index >= GetStationPoolSize()) return nullptr;
	Station *st = GetStation(index);
	if (!IsValidStation(st)) return nullptr;
	if (!IsOilRig(st) && !(allow_buoy && IsBuoy(st)) && !CheckOwnership(st->owner)) return nullptr;
	return st;
}

// Decides whether an order may enter this vehicle's list: the destination must exist, be usable by
// the acting company and suit the vehicle, and the flags must be a permitted combination. Types
// other than station, depot and waypoint are refused, so loading, departing and void orders cannot
// be inserted by command.
static bool IsOrderAcceptable(const Vehicle *v, const Order &o)
{
	bool train = v->type == VEH_Train;
	switch (o.type) {
	case OT_TO_STATION: {
		Station *st = GetOrderStation(o.destination, true);
		if (st == nullptr) return false;
		uint8 part = GetStationPartFor(v);
		if (part == 0 || !(st->parts & part)) return false;
		uint f = o.flags;
		// Flags 0-5 allow transfer with either unload or full load. 6 and 7 would combine unload
		// (2) with full load (4) and are refused. Trains may add non-stop (8), giving 8-13, with
		// 14 and 15 refused for the same reason.
		return f <= 5 || (train && f >= 8 && f <= 13);
	}
	case OT_TO_DEPOT: {
		if (v->type == VEH_Aircraft) {
			// An aircraft's depot order holds a station index, not a depot index, because its
			// hangar belongs to an airport. OrderMatches depends on the same convention.
			Station *st = GetOrderStation(o.destination, false);
			if (st == nullptr || !(st->parts & STATION_PART_AIRPORT)) return false;
			const AirportFTAClass *apc = GetAirport(st->airfield_type);
			if (apc == nullptr || apc->hangar_count == 0) return false;
		} else {
			if (o.destination >= _Depot_pool.total_items) return false;
			const Depot *d = GetPoolItem<Depot>(&_Depot_pool, o.destination);
			if (d->tile == 0 || !CheckTileOwnership(d->tile)) return false;
			uint transport = v->type == VEH_Train ? 0 : v->type == VEH_Road ? 1 : 2;
			if (!IsTileDepotType(d->tile, transport)) return false;
		}
		// OFLAG_LISTED_DEPOT (2) is compulsory and bit 4 optional, hence 2 or 6. Trains may add
		// non-stop (8), hence 10 or 14.
		return o.flags == 2 || o.flags == 6 || (train && (o.flags == 10 || o.flags == 14));
	}
	case OT_TO_WAYPOINT: {
		if (!train || o.destination >= GetWaypointPoolSize()) return false;
		const Waypoint *wp = GetWaypoint(o.destination);
		if (wp == nullptr || !IsValidWaypoint(wp) || !CheckTileOwnership(wp->tile)) return false;
		return o.flags == 0 || o.flags == 8;
	}
	default:
		return false;
	}
}

// The low half of p1 is the vehicle and bits 16-23 the position to insert before; a position equal
// to the count appends. p2 packs the type in bits 0-7, the flags in 8-15 and the destination in
// 16-31.
CommandResult CmdInsertOrder(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetCommandVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	uint pos = (p1 >> 16) & 0xFF;
	Order new_order{};
	new_order.type = p2 & 0xFF;
	new_order.flags = (p2 >> 8) & 0xFF;
	new_order.destination = (uint16)(p2 >> 16);
	new_order.refit_cargo = CARGO_NO_REFIT;
	if (!IsOrderAcceptable(v, new_order)) return CMD_RESULT_FAILED;
	if (pos > v->order_count) return CMD_RESULT_FAILED;
	if (!HasOrderPoolRoom(1)) return CommandError(STR_8846_NO_ROOM_FOR_MORE);
	if (v->order_count >= MAX_ORDERS_PER_VEHICLE) return CommandError(STR_8847_TOO_MANY_ORDERS);

	// For human-owned ships under the older pathfinding, a station may be at most 129 tiles from
	// the station of the order just before it; 130 is refused. Only the preceding order is
	// compared, not the one that will follow.
	if (v->type == VEH_Ship && IsHumanPlayer(v->owner) && !_patch_settings.new_pathfinding_all && pos != 0 &&
	    new_order.type == OT_TO_STATION) {
		const Order *prev = GetOrderAt(v, pos - 1);
		// The preceding order's station is checked again because it may have gone since that order
		// was made. The new order's station has already passed IsOrderAcceptable.
		if (prev != nullptr && prev->type == OT_TO_STATION && prev->destination < GetStationPoolSize()) {
			const Station *a = GetStation(prev->destination);
			const Station *b = GetStation(new_order.destination);
			if (IsValidStation(a) && TileDistanceManhattan(a->base_tile, b->base_tile) > 129)
				return CommandError(STR_0232_TOO_FAR_FROM_THE);
		}
	}
	if (!(flags & CMDF_EXECUTE)) return 0;

	Order *o = ClaimOrder();
	if (o == nullptr) return CommandError(STR_8846_NO_ROOM_FOR_MORE);
	CopyOrderContents(o, &new_order);
	if (v->orders == nullptr) {
		v->orders = o;
	} else if (pos == 0) {
		// The first slot must stay first because the sharers point at it. The new contents move
		// into it, the old first order moves into the claimed slot together with its link to the
		// rest, and the first slot is then linked to that one.
		ExchangeOrderContents(v->orders, o);
		v->orders->next = o;
	} else {
		Order *after = GetOrderAt(v, pos - 1);
		if (after == nullptr) {
			after = v->orders;
			while (after->next != nullptr)
				after = after->next;
		}
		o->next = after->next;
		after->next = o;
	}

	Vehicle *u = GetFirstSharer(v);
	ClearOrderWarnings(u);
	Order *list = v->orders;
	for (; u != nullptr; u = u->shared_next) {
		// When the list was empty, the other sharers still hold null and receive the new first
		// order here.
		if (u->orders == nullptr) u->orders = list;
		u->order_count++;
		assert(v->orders == u->orders);
		// Keeps the position on the same order when one is inserted at or before it: at position 2
		// of 3, inserting at 1 gives position 3 of 4. In a list that was empty the position stays
		// 0, since 0 + 1 is not below the new count of 1.
		if (pos <= u->order_position && u->order_position + 1 < u->order_count) u->order_position++;
		RefreshOrderWindows(u);
	}
	MarkVehicleListsForRebuild();
	return 0;
}

// The position is in the low byte of p2. One at or past the count gives up the whole list through
// DeleteVehicleOrders, so a sharer then leaves its chain while the others keep their orders.
CommandResult CmdDeleteOrder(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetCommandVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	uint pos = p2 & 0xFF;
	if (pos >= v->order_count) {
		if (flags & CMDF_EXECUTE) {
			DeleteVehicleOrders(v);
			RefreshOrderWindows(v);
			MarkVehicleListsForRebuild();
		}
		return 0;
	}
	Order *o = GetOrderAt(v, pos);
	if (o == nullptr) return CMD_RESULT_FAILED;
	if (!(flags & CMDF_EXECUTE)) return 0;

	bool emptied = false;
	if (pos == 0) {
		Order *first = v->orders;
		if (first->next == nullptr) {
			emptied = true;
			FreeOrder(first);
		} else {
			// The second order's contents and link move into the first slot, so sharers keep a
			// valid first pointer, and the second slot is released. FreeOrder also removes the
			// link to itself that the exchange left in that slot.
			Order *second = first->next;
			ExchangeOrderContents(first, second);
			FreeOrder(second);
		}
	} else {
		Order *prev = GetOrderAt(v, pos - 1);
		prev->next = o->next;
		FreeOrder(o);
	}

	Vehicle *u = GetFirstSharer(v);
	ClearOrderWarnings(u);
	// The only slot has been freed, so no sharer may keep pointing at it. This vehicle is cleared
	// first because the loop compares each sharer with it.
	if (emptied) v->orders = nullptr;
	for (; u != nullptr; u = u->shared_next) {
		u->order_count--;
		// A position after the deleted order moves back to stay on the same order: deleting order
		// 1 turns position 3 into 2.
		if (pos < u->order_position) u->order_position--;
		if (emptied) u->orders = nullptr;
		assert(v->orders == u->orders);
		if (pos == u->order_position && u->current_order.type == OT_LOADING && (u->current_order.flags & OFLAG_NON_STOP))
			u->current_order.flags = 0;
		RefreshOrderWindows(u);
	}
	MarkVehicleListsForRebuild();
	return 0;
}

CommandResult CmdAdvanceOrder(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Vehicle *v = GetCommandVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		// Wraps to the first order after the last: position 2 of 3 becomes 0. With no orders the
		// result is 0 as well. Only this vehicle moves on, as sharers have separate positions.
		v->order_position = (uint8)(v->order_position + 1 >= v->order_count ? 0 : v->order_position + 1);
		if (v->type == VEH_Train) v->u.rail.days_since_progress = 0;
		if (v->type == VEH_Road) ClearSlot(v);
		if (v->current_order.type == OT_LOADING && (v->current_order.flags & OFLAG_NON_STOP)) v->current_order.flags = 0;
		RefreshOrderWindows(v);
	}
	if (v->type == VEH_Aircraft) MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
	if (v->type == VEH_Ship) MarkWindowClassDirty(WCLS_SHIP_LIST);
	return 0;
}

// p2 picks the flag to toggle: 0 transfer, 1 unload, 2 full load, 3 non-stop. The order itself is
// shared, so it changes once, and the loop afterwards only updates each sharer's current order and
// windows.
CommandResult CmdModifyOrder(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetCommandVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	uint pos = (p1 >> 16) & 0xFF;
	if (p2 > 3 || pos >= v->order_count) return CMD_RESULT_FAILED;
	Order *o = GetOrderAt(v, pos);
	if (o == nullptr) return CMD_RESULT_FAILED;
	// Unload is refused for depot orders because the same bit means OFLAG_LISTED_DEPOT there.
	// Waypoint orders accept only the non-stop toggle.
	bool allowed = o->type == OT_TO_STATION || (o->type == OT_TO_DEPOT && p2 != 1) || (o->type == OT_TO_WAYPOINT && p2 == 3);
	if (!allowed) return CMD_RESULT_FAILED;
	if (!(flags & CMDF_EXECUTE)) return 0;

	switch (p2) {
	case 0:
		o->flags ^= OFLAG_TRANSFER;
		break;
	case 1:
		o->flags ^= OFLAG_UNLOAD;
		// Unload and full load exclude each other. Toggling unload on flags 4 gives 6, and
		// clearing full load leaves 2.
		o->flags &= ~OFLAG_FULL_LOAD;
		break;
	case 2:
		o->flags ^= OFLAG_FULL_LOAD;
		// Restricted to station orders: in a depot order this bit is OFLAG_LISTED_DEPOT and has to
		// remain set.
		if (o->type == OT_TO_STATION) o->flags &= ~OFLAG_UNLOAD;
		break;
	case 3:
		o->flags ^= OFLAG_NON_STOP;
		break;
	}

	Vehicle *u = GetFirstSharer(v);
	ClearOrderWarnings(u);
	for (; u != nullptr; u = u->shared_next) {
		// A vehicle already carrying out this order works from its own copy, so the full-load bit
		// is flipped there when the two differ. A current depot order is skipped because that bit
		// has a different meaning in it.
		if (u->order_position == pos && u->current_order.type != OT_TO_DEPOT && ((u->current_order.flags ^ o->flags) & OFLAG_FULL_LOAD)) {
			u->current_order.flags ^= OFLAG_FULL_LOAD;
		}
		RefreshOrderWindows(u);
	}
	return 0;
}

// p2 holds the cargo in bits 0-7, the variant in 8-15 and the order's position in 16-23.
CommandResult CmdSetOrderRefit(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetCommandVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	uint cargo = p2 & 0xFF, variant = (p2 >> 8) & 0xFF, pos = (p2 >> 16) & 0xFF;
	/* Only a real cargo or "no refit" may come to rest in an order. */
	if (cargo >= 12 && cargo != CARGO_NO_REFIT) return CMD_RESULT_FAILED;
	if (v->orders == nullptr || pos >= v->order_count) return CMD_RESULT_FAILED;
	Order *o = GetOrderAt(v, pos);
	if (o == nullptr) return CMD_RESULT_FAILED;
	if (!(flags & CMDF_EXECUTE)) return 0;
	o->refit_cargo = (uint8)cargo;
	o->refit_variant = (uint8)variant;
	for (Vehicle *u = GetFirstSharer(v); u != nullptr; u = u->shared_next) {
		RefreshOrderWindows(u);
		// The tested bit is also OFLAG_LISTED_DEPOT, so a vehicle already on its way to a depot
		// from its list takes over the new refit in its current order.
		if (u->order_position == pos && (u->current_order.flags & OFLAG_UNLOAD)) {
			u->current_order.refit_cargo = (uint8)cargo;
			u->current_order.refit_variant = (uint8)variant;
		}
	}
	return 0;
}

/** Whether the station has a road stop of the kind the road vehicle uses. */
static bool HasFittingRoadStop(const Vehicle *v, const Station *st)
{
	return GetPrimaryRoadStop(st, v->cargo_type == 0 ? ROADSTOP_BUS : ROADSTOP_TRUCK) != nullptr;
}

// p2 selects the action: 0 shares the source's list, 1 copies it and 2 drops the target's orders.
// The low half of p1 is the target and the high half the source, which p2 = 2 does not use.
CommandResult CmdCopyOrShareOrders(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *dst = GetCommandVehicle(p1);
	if (dst == nullptr) return CMD_RESULT_FAILED;

	if (p2 == 2) {
		if (flags & CMDF_EXECUTE) {
			DeleteVehicleOrders(dst);
			RefreshOrderWindows(dst);
			MarkVehicleListsForRebuild();
		}
		return 0;
	}
	if (p2 > 1) return CMD_RESULT_FAILED;

	uint src_index = p1 >> 16;
	if (src_index >= GetVehiclePoolSize()) return CMD_RESULT_FAILED;
	Vehicle *src = GetVehicle(src_index);
	if (src->type == 0 || !CarriesOrders(src) || !CheckOwnership(src->owner)) return CMD_RESULT_FAILED;
	if (src->type != dst->type || src == dst) return CMD_RESULT_FAILED;

	if (p2 == 0) {
		if (src->type == VEH_Road && (src->cargo_type == 0) != (dst->cargo_type == 0)) return CMD_RESULT_FAILED;
		// A target already in the source's chain has nothing to join and is refused.
		for (Vehicle *u = GetFirstSharer(src); u != nullptr; u = u->shared_next) {
			if (u == dst) return CMD_RESULT_FAILED;
		}
		if (!(flags & CMDF_EXECUTE)) return 0;
		// This has to come before the new links are set, because it clears the orders, the count
		// and both chain links of the target.
		DeleteVehicleOrders(dst);
		dst->orders = src->orders;
		dst->order_count = src->order_count;
		// The target enters the chain directly behind the source, so a chain S-T becomes
		// S-target-T.
		dst->shared_prev = src;
		dst->shared_next = src->shared_next;
		if (src->shared_next != nullptr) src->shared_next->shared_prev = dst;
		src->shared_next = dst;
		RefreshOrderWindows(dst);
		RefreshOrderWindows(src);
		MarkVehicleListsForRebuild();
		return 0;
	}

	// A road vehicle needs at least one station in the source's list with a stop of its own kind,
	// bus or truck. Tile 0 means that none was found, which also covers a source without station
	// orders.
	if (src->type == VEH_Road) {
		TileIndex remembered = 0;
		for (const Order *o = src->orders; o != nullptr; o = o->next) {
			if (o->type != OT_TO_STATION || o->destination >= GetStationPoolSize()) continue;
			const Station *st = GetStation(o->destination);
			if (HasFittingRoadStop(dst, st))
				remembered = GetPrimaryRoadStop(st, dst->cargo_type == 0 ? ROADSTOP_BUS : ROADSTOP_TRUCK)->tile;
		}
		if (remembered == 0) return CMD_RESULT_FAILED;
	}
	// Counted while the target still holds its own orders, so the slots it is about to free are
	// not included.
	if (!HasOrderPoolRoom(src->order_count)) return CommandError(STR_8846_NO_ROOM_FOR_MORE);
	if (!(flags & CMDF_EXECUTE)) return 0;

	/* Copy from a snapshot: the source may be the list the target is about to give up. */
	Order copy[MAX_ORDERS_PER_VEHICLE + 1];
	uint n = 0;
	for (const Order *o = src->orders; o != nullptr && n < std::size(copy); o = o->next)
		copy[n++] = *o;
	DeleteVehicleOrders(dst);
	Order *last = nullptr;
	for (uint i = 0; i < n; i++) {
		Order *o = ClaimOrder();
		if (o == nullptr) break;
		// The link in the snapshot is not copied. The claimed slot's null next stays in place, so
		// each new order ends the list until the following one is attached.
		CopyOrderContents(o, &copy[i]);
		if (last == nullptr) {
			dst->orders = o;
		} else {
			last->next = o;
		}
		last = o;
	}
	dst->order_count = src->order_count;
	RefreshOrderWindows(dst);
	MarkVehicleListsForRebuild();
	return 0;
}

// p2 carries the position in its low byte and the service period in its high half. The period must
// lie within 5-90 when periods are percentages and 30-800 otherwise, both ends included.
CommandResult CmdReinstateOrderPosition(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetCommandVehicle(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	uint period = p2 >> 16, pos = p2 & 0xFF;
	uint lo = _patch_settings.servint_ispercent ? 5 : 30, hi = _patch_settings.servint_ispercent ? 90 : 800;
	if (period < lo || period > hi) return CMD_RESULT_FAILED;
	if (pos >= v->order_count) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		v->service_period = (int32)period;
		v->order_position = (uint8)pos;
	}
	return 0;
}

static bool OrderMatches(const Vehicle *v, const Order &o, uint8 type, uint16 destination)
{
	uint8 t = o.type;
	// An aircraft's depot order names a station, so it matches when that station is purged and
	// never when a depot with the same number is.
	if (v->type == VEH_Aircraft && t == OT_TO_DEPOT) t = OT_TO_STATION;
	return t == type && o.destination == destination;
}

void PurgeDestinationFromOrders(uint8 type, uint16 destination)
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		if (type == OT_TO_STATION && v->last_station == destination) v->last_station = INVALID_STATION_ID;
		if (OrderMatches(v, v->current_order, type, destination)) {
			v->current_order.type = OT_VOID;
			v->current_order.flags = 0;
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		}
		bool changed = false;
		for (Order *o = v->orders; o != nullptr; o = o->next) {
			if (OrderMatches(v, *o, type, destination)) {
				// The order stays in the list as void, so the counts and positions of its vehicles
				// remain right. ReviewVehicleOrders reports void orders later.
				o->type = OT_VOID;
				o->flags = 0;
				changed = true;
			}
		}
		if (changed) MarkWindowDirtyByKey(WCLS_VEHICLE_ORDERS, v->index);
	}
}

void ReviewVehicleOrders(Vehicle *v)
{
	uint8 mode = _patch_settings.order_review_system;
	if (mode == 0 || (v->vehstatus & VS_CRASHED) || (mode == 1 && (v->vehstatus & VS_STOPPED))) return;
	// Only the last vehicle of a sharing chain reports, which gives one warning per shared list.
	// The day count limits the check to one day in twenty.
	if (v->shared_next != nullptr || v->owner != _interactive_player || v->day_count % 20 != 0) return;

	// The problem number is an offset into the four warnings: 0 too few stations, 1 a void order,
	// 2 first and last order alike, 3 a station the vehicle cannot use. A later test overrides an
	// earlier one, so 2 replaces 1 or 3, while 0 applies only when nothing else was found.
	uint problem = 0, stations = 0;
	bool found = false;
	for (const Order *o = v->orders; o != nullptr; o = o->next) {
		if (o->type == OT_VOID) {
			problem = 1;
			found = true;
			break;
		}
		if (o->type == OT_TO_STATION) {
			stations++;
			const Station *st = o->destination < GetStationPoolSize() ? GetStation(o->destination) : nullptr;
			if (st == nullptr || GetStationTileForVehicle(v, st) == 0) {
				problem = 3;
				found = true;
			}
		}
	}
	if (v->order_count >= 2 && v->orders != nullptr) {
		const Order *first = v->orders, *last = first;
		while (last->next != nullptr)
			last = last->next;
		if (first->type == last->type && first->flags == last->flags && first->destination == last->destination) {
			problem = 2;
			found = true;
		}
	}
	if (stations < 2 && !found) {
		problem = 0;
		found = true;
	}
	if (!found) return;
	SetDParam(0, v->unit_number);
	AddNewsItem((uint16)(FirstOrderWarning(v) + problem), 0x50A00, v->index, 0);
}

// A sharer stores just the index of one neighbour, the next if there is one and otherwise the
// previous; the stash's order array is then left unwritten.
void StashVehicleOrders(const Vehicle *v, OrderStash *stash)
{
	stash->order_position = v->order_position;
	stash->service_period = (uint16)v->service_period;
	stash->name[0] = '\0';
	if (v->name_string >= SPECSTR_CUSTOM_NAME_START && v->name_string < SPECSTR_CUSTOM_NAME_START + 0x800) {
		GetString(stash->name, v->name_string, stash->name + sizeof(stash->name) - 1);
	}
	if (HasSharedOrderList(v)) {
		stash->shared_with = (v->shared_next != nullptr ? v->shared_next : v->shared_prev)->index;
		return;
	}
	stash->shared_with = 0xFFFF;
	uint n = 0;
	/* The list never holds more than 40; the terminator's slot is kept whatever a list claims. */
	for (const Order *o = v->orders; o != nullptr && n < MAX_ORDERS_PER_VEHICLE; o = o->next)
		stash->orders[n++] = *o;
	// An empty Order has type OT_EMPTY, which is where ReapplyStashedOrders stops. A full list of
	// 40 puts it in entry 40, the last of the 41.
	stash->orders[n] = Order{};
}

void ReapplyStashedOrders(const Vehicle *v, const OrderStash *stash)
{
	if (stash->name[0] != '\0') {
		_pending_command_text = stash->name;
		DoCommandP(0, v->index, 0, nullptr, CMD_SET_VEHICLE_NAME);
	}
	if (stash->shared_with == 0xFFFF) {
		for (uint i = 0; i <= MAX_ORDERS_PER_VEHICLE && stash->orders[i].type != OT_EMPTY; i++) {
			const Order &o = stash->orders[i];
			// The same packing CmdInsertOrder takes apart: type 1, flags 4 and destination 7
			// become 0x00070401. Position i equals the number of orders inserted so far, so each
			// one is appended.
			uint32 p2 = o.type | (uint32)o.flags << 8 | (uint32)o.destination << 16;
			if (!DoCommandP(0, v->index | i << 16, p2, nullptr, CMD_INSERT_ORDER | 0x1000)) break;
		}
		// Sent after the insertions because CmdReinstateOrderPosition refuses a position that is
		// not below the order count.
		DoCommandP(0, v->index, stash->order_position | (uint32)stash->service_period << 16, nullptr, CMD_REINSTATE_ORDER_POSITION);
	} else {
		DoCommandP(0, v->index | (uint32)stash->shared_with << 16, 0, nullptr, CMD_COPY_OR_SHARE_ORDERS);
	}
}

uint GetOrderIndexForSave(const void *item)
{
	return static_cast<const Order *>(item)->index;
}

// Grows the pool as needed, since a reference may name an order whose block does not exist yet. If
// the savegame never fills that slot it stays free, and CheckLoadedOrderLists rejects a list that
// reaches it.
void *GetOrderForLoad(uint index)
{
	if (!GrowPoolToIndex(&_Order_pool, index)) return nullptr;
	return GetPoolItem<Order>(&_Order_pool, index);
}

/* ------------------------------------------------------------------------------------------------
 * The ORDR chunk
 * ---------------------------------------------------------------------------------------------- */

static const SlFieldDesc _order_desc[] = {
    SLE_VAR(Order, type, SLE_UINT8),
    SLE_VAR(Order, flags, SLE_UINT8),
    SLE_VAR(Order, destination, SLE_UINT16),
    SLE_REF(Order, next, SLREF_ORDER),
    SLE_CONDVAR(Order, refit_cargo, SLE_UINT8, 36, SL_MAX_VERSION),
    SLE_CONDVAR(Order, refit_variant, SLE_UINT8, 36, SL_MAX_VERSION),
    SLE_CONDNULL(10, 5, 35),
    SLE_END(),
};

static void SaveOrderChunk()
{
	for (uint i = 0; i < _Order_pool.total_items; i++) {
		Order *o = GetOrder(i);
		// Free slots are skipped and the slot number is written with each order, so the references
		// between orders still fit after loading.
		if (o->type == OT_EMPTY) continue;
		SlStartElement(i);
		SlObjectFields(o, _order_desc);
	}
}

static void LoadOrderChunk()
{
	// Versions before 5.2 store a bare run of packed orders without links. Version 5 uses 32-bit
	// words with 8 bits each for type and flags, while older ones use 16-bit words with 4 bits for
	// each.
	if (_sl_version < 5 || (_sl_version == 5 && _sl_minor_version < 2)) {
		bool wide = _sl_version == 5;
		/* The old list is one run of words: a plain chunk, or an array of a single element. */
		bool array = _sl.block_mode != CHUNK_PLAIN;
		if (array && SlIterateArray() == -1) return;
		size_t len = SlElementLength() / (wide ? 4 : 2);
		if (len > 5000) SlError("Orders: failed loading savegame: too many orders");
		// The zero test keeps len - 1 from wrapping to a huge index when the run is empty.
		if (len != 0 && !GrowPoolToIndex(&_Order_pool, (uint)len - 1)) SlError("Orders: failed loading savegame: too many orders");
		for (uint i = 0; i < len; i++) {
			Order *o = GetOrder(i);
			uint32 w = wide ? SlReadUint32() : SlReadUint16();
			if (wide) {
				o->type = w & 0xFF;
				o->flags = (w >> 8) & 0xFF;
				o->destination = (uint16)(w >> 16);
			} else {
				o->type = w & 0x0F;
				o->flags = (w >> 4) & 0x0F;
				o->destination = (uint16)(w >> 8);
			}
			o->refit_cargo = CARGO_NO_REFIT;
			o->refit_variant = 0;
			o->next = nullptr;
		}
		for (uint i = 1; i < len; i++) {
			// An order links to its successor unless that slot is empty, so empty slots separate
			// the lists. With A, B, empty, C, A leads to B and B ends its list. The empty slot
			// itself gets a link to C, which ClaimOrder clears before the slot is reused.
			if (GetOrder(i)->type != OT_EMPTY) GetOrder(i - 1)->next = GetOrder(i);
		}
		return;
	}
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Order_pool, (uint)index)) SlError("Orders: failed loading savegame: too many orders");
		Order *o = GetOrder((uint)index);
		SlObjectFields(o, _order_desc);
		// SaveOrderChunk never writes an empty order, so type 0 is as invalid here as one beyond
		// OT_TO_WAYPOINT.
		if (o->type == OT_EMPTY || o->type > OT_TO_WAYPOINT) SlError("Orders: failed loading savegame: an order of unknown type");
	}
}

const char *CheckLoadedOrderLists()
{
	/* A link may only lead to an order the file holds. */
	for (uint i = 0; i < _Order_pool.total_items; i++) {
		const Order *o = GetOrder(i);
		if (o->type != OT_EMPTY && o->next != nullptr && o->next->type == OT_EMPTY) return "an order list reaches a free order";
	}
	/* Every list ends after exactly the orders its vehicle counts, so no walk over it loops or runs off its end. */
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		// A vehicle without a list is skipped, whatever its count says.
		if (v->type == 0 || v->orders == nullptr) continue;
		uint n = 0;
		for (const Order *o = v->orders; o != nullptr; o = o->next) {
			if (o->type == OT_EMPTY) return "an order list reaches a free order";
			// Stopping one past the count also ends a walk around a loop: with a count of 3 and
			// A-B-A-B, the fourth step fails.
			if (++n > v->order_count) return "an order list loops or runs past its count";
		}
		if (n != v->order_count) return "an order list is shorter than its count";
	}
	return nullptr;
}

const SlChunkDesc _order_chunk_handlers[] = {
    {SlChunkId("ORDR"), SaveOrderChunk, LoadOrderChunk, CHUNK_ARRAY | CHUNK_LAST},
};
