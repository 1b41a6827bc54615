/** @file order_gui.cpp The orders window of every vehicle type, and its read-only form for other companies' vehicles. */
#include "gui/order_gui.h"

#include "core/cargo_table.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/text.h"
#include "gui/depot_gui.h"
#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/airport.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/water.h"
#include "world/waypoint.h"

// Shows a vehicle's orders and turns clicks, keys and picks on the map into order commands.
// OpenOrdersWindow chooses a widget table by owner and vehicle type, and OrdersWindowProc then
// looks the vehicle up again for nearly every event. Drawing also decides which buttons are
// enabled, and the click and key handlers rely on that. The go-to button starts placement; the
// picked spot reaches InsertOrderAtTile, which tries a vehicle under the cursor first and the tile
// second. The selected row sets where edits apply, and the line after the last order can be
// selected too. These enumerators are positions in all three tables.
enum OrderWidget : uint {
	ORW_CLOSE,
	ORW_CAPTION,
	ORW_LIST,
	ORW_SCROLLBAR,
	ORW_SKIP,
	ORW_DELETE,
	ORW_NON_STOP,
	ORW_GOTO,
	ORW_FULL_LOAD,
	ORW_UNLOAD,
	ORW_TRANSFER,
	ORW_SHARED,
	ORW_REFIT,
};

// The selection may equal the order count, meaning the end line, and it can point past a list that
// has become shorter, so it is compared with order_count before it is used as an index.
struct OrdersData {
	int32 sel; ///< selected row, -1 none
};

// Drawing, clicking and resizing all count in this height.
static constexpr int ROW_HEIGHT = 10;
static constexpr int LIST_TOP = 15;

// The window number is the vehicle's index, checked before the pool is read. Wagons are refused,
// as only a front engine leads a train. The type range also protects the tables indexed by type
// further on.
static const Vehicle *OrdersVehicle(const GuiWindow *w)
{
	const uint index = w->window_number;
	if (index < FIRST_ORDINARY_VEHICLE || !IsValidVehicleIndex(index)) return nullptr;
	const Vehicle *v = GetVehicle(index);
	if (v->type < VEH_Train || v->type > VEH_Aircraft || (v->type == VEH_Train && !IsFrontEngine(v))) return nullptr;
	return v;
}

// Tells the windows apart by their table: the foreign one has 12 widgets, ORW_SHARED + 1, and the
// others have 15. Adding a widget to the foreign table would turn it into an editable window.
static bool IsForeignWindow(const GuiWindow *w)
{
	return w->widget_count <= ORW_SHARED + 1;
}

// Without a selected order the result is one past the last, which makes an insertion append. With
// three orders, selection 1 gives 1, while -1 and the end line both give 3.
uint SelectedOrderPosition(const GuiWindow *w)
{
	const Vehicle *v = OrdersVehicle(w);
	if (v == nullptr) return 0;
	const int32 sel = WindowData<OrdersData>(w).sel;
	return sel >= 0 && sel < v->order_count ? (uint)sel : v->order_count;
}

/** The order at a position of the vehicle's list, or null. */
static const Order *OrderAt(const Vehicle *v, uint pos)
{
	return pos < v->order_count ? GetOrderAt(v, pos) : nullptr;
}

// Indexed by the low four bits of the order's flags, so each string must keep its place.
static constexpr StringId _station_order_flag_strings[16] = {
    STR_B900_FLAGS_0,  STR_B901_FLAGS_1,  STR_B902_FLAGS_2,  STR_B903_FLAGS_3,  STR_B904_FLAGS_4,  STR_B905_FLAGS_5,
    STR_B906_FLAGS_6,  STR_B907_FLAGS_7,  STR_B908_FLAGS_8,  STR_B909_FLAGS_9,  STR_B90A_FLAGS_10, STR_B90B_FLAGS_11,
    STR_B90C_FLAGS_12, STR_B90D_FLAGS_13, STR_B90E_FLAGS_14, STR_B90F_FLAGS_15,
};

// 0xFFFF stands for no town: the index lies outside the pool, or the depot's slot has no tile.
static uint16 DepotTown(uint16 depot)
{
	if (depot >= _Depot_pool.total_items) return 0xFFFF;
	const Depot *d = GetPoolItem<Depot>(&_Depot_pool, depot);
	return d->tile != 0 ? d->town : 0xFFFF;
}

/** Sets the parameters of an order's row after the inner string; returns the inner string. */
static StringId SetOrderRowParams(const Vehicle *v, const Order *o, uint pos)
{
	// Parameter 0 is left free for the caller, which puts the returned string there. Positions are
	// shown counting from 1.
	SetDParam(1, pos + 1);
	switch (o->type) {
	case OT_TO_STATION:
		SetDParam(2, o->destination);
		return _station_order_flag_strings[o->flags & 15];
	case OT_TO_DEPOT: {
		// Indexed by vehicle type counted from VEH_Train, so the four tails must follow the order
		// of the type constants.
		static constexpr StringId tails[4] = {STR_B916_DEPOT_TRAIN_TAIL, STR_B917_DEPOT_ROAD_TAIL, STR_B918_DEPOT_SHIP_TAIL,
		                                      STR_B919_DEPOT_HANGAR_TAIL};
		const bool second = (o->flags & 4) != 0;
		StringId verb = second ? STR_B913_DEPOT_TRAIN_SERVICE : STR_B912_DEPOT_TRAIN_GO;
		if (v->type == VEH_Train && (o->flags & OFLAG_NON_STOP)) {
			verb = second ? STR_B915_DEPOT_TRAIN_SERVICE_NON_STOP : STR_B914_DEPOT_TRAIN_GO_NON_STOP;
		}
		SetDParam(2, verb);
		// An aircraft's depot order stores a station index, as GetOrderCmdFromTile makes it, while
		// the others store a depot index, which is turned into its town.
		SetDParam(3, v->type == VEH_Aircraft ? o->destination : DepotTown(o->destination));
		SetDParam(4, tails[v->type - VEH_Train]);
		// Parameter 5 is set either way, so the row never picks up a leftover from the row drawn
		// before it.
		if (o->refit_cargo < 12) {
			SetDParam(5, STR_B91A_ORDER_REFIT);
			SetDParam(6, _cargoc[o->refit_cargo].name);
		} else {
			SetDParam(5, STR_B91B_ORDER_NO_REFIT);
		}
		return v->type == VEH_Aircraft ? STR_B911_ORDER_HANGAR : STR_B910_ORDER_DEPOT;
	}
	case OT_TO_WAYPOINT:
		SetDParam(2, o->destination);
		return (o->flags & OFLAG_NON_STOP) ? STR_B91D_ORDER_WAYPOINT_NON_STOP : STR_B91C_ORDER_WAYPOINT;
	default:
		SetDParam(2, o->destination);
		return STR_B91E_ORDER_VOID;
	}
}

// Works out the state of every button anew on each redraw, because selection, order count and
// sharing can all change between two of them. Then it draws the rows that are in view.
static void DrawOrdersWindow(GuiWindow *w, const Vehicle *v)
{
	const int32 sel = WindowData<OrdersData>(w).sel;
	const bool selected_order = sel >= 0 && sel < v->order_count;
	const Order *order = selected_order ? OrderAt(v, (uint)sel) : nullptr;
	// One more than the orders, for the end line.
	SetVerticalScrollItems(w, v->order_count + 1u);

	if (!IsForeignWindow(w)) {
		const bool shared = HasSharedOrderList(v);
		SetWidgetDisabled(w, ORW_SKIP, v->order_count == 0);
		// On the end line, delete is available only when the list is shared.
		SetWidgetDisabled(w, ORW_DELETE, !(selected_order || (shared && sel == v->order_count)));
		SetWidgetDisabled(w, ORW_NON_STOP, !selected_order || v->type != VEH_Train);
		SetWidgetListDisabled(w, !selected_order, ORW_FULL_LOAD, ORW_UNLOAD, ORW_TRANSFER, ORW_REFIT, -1);
		SetWidgetDisabled(w, ORW_SHARED, !(shared && v->order_count != 0));
		// Refit and unload occupy the same place, so just one of them may be visible. Unload is
		// the default, and a depot order swaps them below.
		SetWidgetHidden(w, ORW_REFIT, true);
		SetWidgetHidden(w, ORW_UNLOAD, false);
		if (order != nullptr) {
			// The cases only take away from the general state set above: a waypoint order, for
			// instance, keeps the non-stop button a train has.
			switch (order->type) {
			case OT_TO_DEPOT:
				SetWidgetDisabled(w, ORW_TRANSFER, true);
				SetWidgetHidden(w, ORW_UNLOAD, true);
				SetWidgetHidden(w, ORW_REFIT, false);
				break;
			case OT_TO_WAYPOINT:
				SetWidgetListDisabled(w, true, ORW_FULL_LOAD, ORW_UNLOAD, ORW_TRANSFER, -1);
				break;
			case OT_TO_STATION:
				break;
			default:
				SetWidgetListDisabled(w, true, ORW_NON_STOP, ORW_FULL_LOAD, ORW_UNLOAD, -1);
				break;
			}
		}
	}

	SetDParam(0, v->name_string);
	SetDParam(1, v->unit_number);
	DrawWindowWidgets(w);

	int y = LIST_TOP;
	uint pos = w->vscroll.first;
	const Order *o = OrderAt(v, pos);
	// Finds the first visible order by position and follows the list from there, which spares a
	// search for each row.
	for (uint r = 0; r < w->vscroll.visible && o != nullptr && pos < v->order_count; r++, pos++, o = o->next, y += ROW_HEIGHT) {
		// The inner call fills parameters 1 and up, and the string it returns becomes parameter 0.
		SetDParam(0, SetOrderRowParams(v, o, pos));
		const StringId row = pos == v->order_position ? STR_B8FF_ORDER_STATION_CURRENT : STR_B8FE_ORDER_STATION;
		DrawText(2, y, row, (int32)pos == sel ? 12 : 16);
	}
	// The end line is drawn only if the loop got through the whole list and a row is still free.
	// Six orders in six rows leave no room until the list is scrolled by one; an empty list shows
	// it at the top.
	if (pos == v->order_count && (int)(pos - w->vscroll.first) < (int)w->vscroll.visible) {
		const StringId end = HasSharedOrderList(v) ? STR_B920_ORDERS_END_SHARED : STR_B91F_ORDERS_END;
		DrawText(2, y, end, (int32)pos == sel ? 12 : 16);
	}
}

// The vehicle goes in the low half of the first parameter and the position in the high half:
// vehicle 5 at position 2 gives 0x00020005. The flag is 0 for transfer, 1 unload, 2 full load and
// 3 non-stop.
static void ModifyOrder(GuiWindow *w, const Vehicle *v, uint32 flag)
{
	DoCommandP(v->tile, v->index | (uint32)SelectedOrderPosition(w) << 16, flag, nullptr,
	           CMD_MODIFY_ORDER | CommandWordTitle(STR_B935_ERR_MODIFY_ORDER));
}

// Sends no position: this moves the vehicle on in its list, whichever row is selected.
static void OrdersButtonSkip(GuiWindow *, const Vehicle *v)
{
	DoCommandP(v->tile, v->index, 0, nullptr, CMD_ADVANCE_ORDER);
}
static void OrdersButtonDelete(GuiWindow *w, const Vehicle *v)
{
	DoCommandP(v->tile, v->index, SelectedOrderPosition(w), nullptr, CMD_DELETE_ORDER | CommandWordTitle(STR_B934_ERR_DELETE_ORDER));
}
static void OrdersButtonNonStop(GuiWindow *w, const Vehicle *v)
{
	ModifyOrder(w, v, 3);
}
static void OrdersButtonGoTo(GuiWindow *w, const Vehicle *)
{
	const bool lower = !IsWidgetLowered(w, ORW_GOTO);
	if (lower) {
		// Forgets any vehicle picked earlier; otherwise the WEV_EVERY_FRAME handler could take it
		// up as soon as the button is down.
		_picked_vehicle = INVALID_VEHICLE;
		BeginPlacementForWindow(-4, PLACE_MODE_TILE, w);
	} else {
		CancelPlacement();
	}
	// Set after the placement calls, so that a WEV_PLACING_CANCELLED event handled during them,
	// which raises the button, cannot undo the final state.
	SetWidgetLowered(w, ORW_GOTO, lower);
	MarkWidgetDirty(w, ORW_GOTO);
}
static void OrdersButtonFullLoad(GuiWindow *w, const Vehicle *v)
{
	ModifyOrder(w, v, 2);
}
static void OrdersButtonUnload(GuiWindow *w, const Vehicle *v)
{
	ModifyOrder(w, v, 1);
}
static void OrdersButtonTransfer(GuiWindow *w, const Vehicle *v)
{
	ModifyOrder(w, v, 0);
}

using OrdersButtonProc = void(GuiWindow *w, const Vehicle *v);
// Indexed by widget minus ORW_SKIP, so it must keep the order of the enumerators from ORW_SKIP to
// ORW_TRANSFER.
static OrdersButtonProc *const _orders_clicked_procs[7] = {
    OrdersButtonSkip,     OrdersButtonDelete, OrdersButtonNonStop,  OrdersButtonGoTo,
    OrdersButtonFullLoad, OrdersButtonUnload, OrdersButtonTransfer,
};
// Key i triggers procedure i of the table above. There are six keys for seven procedures, so
// transfer has none.
static constexpr uint16 _order_hotkeys[6] = {'D', 'F', 'G', 'H', 'J', 'K'};

/** Ends the go-to mode after an order was given or orders were copied. */
static void EndGoToMode(GuiWindow *w)
{
	// Placement may by now belong to another window, which must not lose it.
	if (GetPlacementOwnerWindow() == w) CancelPlacement();
	SetWidgetLowered(w, ORW_GOTO, false);
	MarkWidgetDirty(w, ORW_GOTO);
}

// Returns true when the pick was dealt with and false when it does not apply, in which case
// InsertOrderAtTile goes on to the tile underneath. An empty list is copied, or shared with Ctrl;
// a vehicle with orders needs Ctrl.
bool CopyOrShareOrdersFrom(const Vehicle *v, const Vehicle *other, GuiWindow *w)
{
	if (other->type != v->type) return false;
	// A click on any wagon counts for the whole train, so the search moves to the head of the
	// chain.
	if (other->type == VEH_Train && !IsFrontEngine(other)) {
		other = GetFirstVehicleInChain(const_cast<Vehicle *>(other));
		if (!IsFrontEngine(other)) return false;
	}
	bool ok;
	const uint32 p1 = v->index | (uint32)other->index << 16;
	if (v->order_count == 0) {
		// The second parameter selects the action: 0 shares, 1 copies.
		ok = _ctrl_pressed ? DoCommandP(v->tile, p1, 0, nullptr, CMD_COPY_OR_SHARE_ORDERS | CommandWordTitle(STR_B937_ERR_SHARE_ORDERS))
		                   : DoCommandP(v->tile, p1, 1, nullptr, CMD_COPY_OR_SHARE_ORDERS | CommandWordTitle(STR_B936_ERR_COPY_ORDERS));
	} else {
		/* A vehicle with orders of its own only shares, never copies over them. */
		if (!_ctrl_pressed) return false;
		ok = DoCommandP(v->tile, p1, 0, nullptr, CMD_COPY_OR_SHARE_ORDERS | CommandWordTitle(STR_B937_ERR_SHARE_ORDERS));
	}
	// The window may have been closed while the command ran. The old selection referred to a list
	// that has now been replaced.
	if (ok && IsWindowOpen(w)) {
		WindowData<OrdersData>(w).sel = -1;
		EndGoToMode(w);
	}
	// True even when the command was refused, so the same click does not also add an order for the
	// tile.
	return true;
}

/** The order a tile gives; type 0 when none. */
static Order GetOrderCmdFromTile(const Vehicle *v, TileIndex tile)
{
	Order order{};
	// Depots are tried before stations because a hangar tile is also a station tile. With the
	// setting off, a click on a hangar falls through and can give an ordinary station order.
	if (_patch_settings.gotodepot) {
		switch (v->type) {
		case VEH_Train:
		case VEH_Road:
			if (IsTileDepotType(tile, v->type == VEH_Train ? 0 : 1) && IsTileOwner(tile, _interactive_player)) {
				if (const Depot *d = FindDepotAtTile(tile); d != nullptr) {
					order.type = OT_TO_DEPOT;
					order.flags = OFLAG_LISTED_DEPOT;
					order.destination = d->index;
					return order;
				}
			}
			break;
		case VEH_Ship:
			if (IsTileDepotType(tile, 2) && IsTileOwner(tile, _interactive_player)) {
				/* A ship depot's record sits on its northern part, the lower of its two tiles; the southern part
				 * lies one step along the depot's own axis from it, never beside it across the axis. */
				const uint part = (uint)(_m[tile].m5 - WATER_DEPOT_NORTH);
				// Bit 0 marks the southern part and bit 1 the axis: part 1 steps back one tile in
				// x, part 3 a whole map row, and parts 0 and 2 are already the northern ones.
				const TileIndex north = (part & 1) == 0 ? tile : tile - ((part & 2) != 0 ? MapSizeX() : 1);
				if (const Depot *d = FindDepotAtTile(north); d != nullptr) {
					order.type = OT_TO_DEPOT;
					order.flags = OFLAG_LISTED_DEPOT;
					order.destination = d->index;
					return order;
				}
			}
			break;
		default:
			if (IsTileType(tile, MP_STATION)) {
				const Station *st = GetStation(GetStationIndex(tile));
				// Stays null unless the station belongs to the player and has an airport, and the
				// loop below then does not run.
				const AirportFTAClass *apc =
				    st != nullptr && st->owner == _interactive_player && st->airfield_tile != 0 ? GetAirport(st->airfield_type) : nullptr;
				for (uint i = 0; apc != nullptr && i < apc->hangar_count; i++) {
					const TileIndex hangar =
					    TileXY(TileX(st->airfield_tile) + apc->hangar_offsets[i].x, TileY(st->airfield_tile) + apc->hangar_offsets[i].y);
					if (tile == hangar) {
						order.type = OT_TO_DEPOT;
						order.flags = OFLAG_LISTED_DEPOT;
						// The station's index, not a depot's; the row text and
						// OrderDestinationTile both count on this for aircraft.
						order.destination = st->index;
						return order;
					}
				}
			}
			break;
		}
	}
	if (v->type == VEH_Train && IsRailWaypointTile(tile) && IsTileOwner(tile, _interactive_player)) {
		order.type = OT_TO_WAYPOINT;
		order.destination = (uint16)GetWaypointIndex(tile);
		return order;
	}
	if (IsTileType(tile, MP_STATION)) {
		const Station *st = GetStation(GetStationIndex(tile));
		// Stations without an owner are open to everyone.
		if (st != nullptr && (st->owner == _interactive_player || st->owner == OWNER_NONE)) {
			bool facility;
			// The station as a whole must have the right kind of stop, but the clicked tile can be
			// any part of it: a train may be sent by clicking the airport of a station that also
			// has rails.
			switch (v->type) {
			case VEH_Train:
				facility = st->rail_tile != 0;
				break;
			case VEH_Aircraft:
				facility = st->airfield_tile != 0;
				break;
			case VEH_Ship:
				facility = st->harbour_tile != 0;
				break;
			default:
				// Cargo type 0 looks for bus stops, and any other cargo for truck stops.
				facility = v->cargo_type == 0 ? st->bus_stop_list != nullptr : st->truck_stop_list != nullptr;
				break;
			}
			if (facility) {
				order.type = OT_TO_STATION;
				order.destination = st->index;
			}
		}
	}
	return order;
}

// Called for a click on the map in go-to mode. A vehicle under the cursor takes precedence; only
// if it does not apply is the tile itself considered, and a tile that gives no order leaves the
// mode active.
void InsertOrderAtTile(const Vehicle *v, TileIndex tile, GuiWindow *w)
{
	if (const Vehicle *u = VehicleUnderCursor(); u != nullptr && CopyOrShareOrdersFrom(v, u, w)) return;
	const Order order = GetOrderCmdFromTile(v, tile);
	if (order.type == OT_EMPTY) return;
	// Type in the lowest byte, flags in the next, destination in the upper half: destination 7
	// adds 0x00070000.
	const uint32 p2 = order.type | (uint32)order.flags << 8 | (uint32)order.destination << 16;
	if (DoCommandP(v->tile, v->index | (uint32)SelectedOrderPosition(w) << 16, p2, nullptr,
	               CMD_INSERT_ORDER | CommandWordTitle(STR_B933_ERR_INSERT_ORDER))) {
		if (!IsWindowOpen(w)) return;
		OrdersData &d = WindowData<OrdersData>(w);
		// The new order takes the selected position and pushes the old one down, so the selection
		// moves along with it. With selection 1, the next insertion goes to 2, right after the one
		// just added, and a series of clicks keeps its order. With -1 orders are appended and
		// nothing needs to move.
		if (d.sel != -1) d.sel++;
		EndGoToMode(w);
	}
}

/** The tile a Ctrl+click on an order centres the main view on; 0 when none. */
static TileIndex OrderDestinationTile(const Vehicle *v, const Order *o)
{
	switch (o->type) {
	case OT_TO_DEPOT:
		// For aircraft the destination is a station, as in SetOrderRowParams.
		if (v->type == VEH_Aircraft) {
			const Station *st = GetStation(o->destination);
			return st != nullptr ? st->airfield_tile : 0;
		}
		if (o->destination < _Depot_pool.total_items) return GetPoolItem<Depot>(&_Depot_pool, o->destination)->tile;
		return 0;
	case OT_TO_WAYPOINT: {
		const Waypoint *wp = o->destination < GetWaypointPoolSize() ? GetWaypoint(o->destination) : nullptr;
		return wp != nullptr ? wp->tile : 0;
	}
	case OT_TO_STATION: {
		const Station *st = GetStation(o->destination);
		return st != nullptr ? st->base_tile : 0;
	}
	default:
		return 0;
	}
}

static void OrdersClick(GuiWindow *w, const Vehicle *v, GuiEvent *e)
{
	OrdersData &d = WindowData<OrdersData>(w);
	const int widget = e->widget;
	if (widget == ORW_LIST) {
		// Without this test the subtraction in the row calculation would wrap for clicks above the
		// first row.
		if (e->y < LIST_TOP) return;
		const uint row = (uint)(e->y - LIST_TOP) / ROW_HEIGHT;
		if (row >= w->vscroll.visible) return;
		const uint pos = row + w->vscroll.first;
		// Equal to the count is allowed, as that is the end line.
		if (pos > v->order_count) return;
		// Ctrl centres the view on an order's destination; the end line has none, so there it
		// selects as usual.
		if (!_ctrl_pressed || pos == v->order_count) {
			// A second click on the selected row clears the selection.
			d.sel = d.sel == (int32)pos ? -1 : (int32)pos;
			MarkWindowDirty(w);
		} else if (const Order *o = OrderAt(v, pos); o != nullptr) {
			const TileIndex t = OrderDestinationTile(v, o);
			if (t != 0) CentreMainViewOnTile(t);
		}
		return;
	}
	if (IsForeignWindow(w) || widget < (int)ORW_SKIP) return;
	// Goes by the state left by the last drawing, which is what keeps commands from being sent for
	// orders they do not suit.
	if ((uint)widget < w->widget_count && IsWidgetDisabled(w, (uint)widget)) return;
	if (widget <= (int)ORW_TRANSFER) {
		_orders_clicked_procs[widget - ORW_SKIP](w, v);
	} else if (widget == ORW_SHARED) {
		OpenSharedOrderVehicleList(v, v->type);
	} else if (widget == ORW_REFIT) {
		const uint pos = SelectedOrderPosition(w);
		// With Ctrl the refit is changed by a command straight away; otherwise the refit window
		// opens for this position. The position travels in the upper half of the second parameter.
		if (_ctrl_pressed) {
			DoCommandP(v->tile, v->index, (uint32)pos << 16 | 0xFEFE, nullptr, CMD_SET_ORDER_REFIT);
		} else {
			ShowVehicleRefitWindow(v, (uint8)pos);
		}
	}
}

static void OrdersWindowProc(GuiWindow *w, GuiEvent *e)
{
	// The check below closes the window when its vehicle has gone, and doing so during WEV_CLOSING
	// would start closing it a second time.
	if (e->kind == WEV_OPENED || e->kind == WEV_CLOSING) return;
	const Vehicle *v = OrdersVehicle(w);
	if (v == nullptr) {
		CloseWindow(w);
		return;
	}
	const bool own = !IsForeignWindow(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawOrdersWindow(w, v);
		break;
	case WEV_CLICK:
		OrdersClick(w, v, e);
		break;
	case WEV_KEY:
		if (!own) break;
		for (uint i = 0; i < 6; i++) {
			if (e->keycode != _order_hotkeys[i]) continue;
			// The key is used up even when its button is disabled, so it does not set off
			// something else in the program.
			e->pass_on = 0;
			if (!IsWidgetDisabled(w, ORW_SKIP + i)) _orders_clicked_procs[i](w, v);
			break;
		}
		break;
	case WEV_RIGHT_CLICK:
		// The full-load button has no tip in the widget tables, because the text depends on
		// whether the selected order is for a depot.
		if (own && e->widget == (int)ORW_FULL_LOAD) {
			const int32 sel = WindowData<OrdersData>(w).sel;
			const Order *o = sel >= 0 ? OrderAt(v, (uint)sel) : nullptr;
			ShowTooltipWindow(o != nullptr && o->type == OT_TO_DEPOT ? STR_B92E_ORDERS_DEPOT_TIP : STR_B92D_ORDERS_FULL_LOAD_TIP, 0,
			                  nullptr);
		}
		break;
	case WEV_TIMER_EXPIRED:
		for (uint i = 0; i < w->widget_count; i++) {
			// Releases buttons that were pressed briefly. Go-to stays down for as long as its mode
			// lasts.
			if (i == ORW_GOTO || !IsWidgetLowered(w, i)) continue;
			SetWidgetLowered(w, i, false);
			MarkWidgetDirty(w, i);
		}
		break;
	case WEV_PLACE_AT_TILE:
		InsertOrderAtTile(v, e->tile, w);
		break;
	case WEV_EVERY_FRAME:
		// A vehicle can also be picked outside the map click, through _picked_vehicle. It is taken
		// up only while this window's go-to button is down.
		if (_picked_vehicle != INVALID_VEHICLE && own && IsWidgetLowered(w, ORW_GOTO)) {
			if (const Vehicle *u = TakePickedVehicle(v->type); u != nullptr) CopyOrShareOrdersFrom(v, u, w);
		}
		break;
	case WEV_PLACING_CANCELLED:
		if (own) {
			SetWidgetLowered(w, ORW_GOTO, false);
			MarkWidgetDirty(w, ORW_GOTO);
		}
		break;
	case WEV_RESIZED: {
		const GuiWidget &list = w->widgets[ORW_LIST];
		// The opening list spans y 14 to 75, 62 pixels, which gives the same six rows that
		// OpenOrdersWindow sets.
		w->vscroll.visible = (uint16)((list.bottom - list.top + 1) / ROW_HEIGHT);
		break;
	}
	default:
		break;
	}
}

static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

// The first four widgets, the same in every table. The scrollbar takes the last 12 pixels: a width
// of 399 gives a list up to 386 and a bar from 387 to 398.
#define ORDERS_TOP(width)                                                                                                                  \
	{GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, MR, 14, 11, (width)-1, 0, 13, STR_B8FC_ORDERS_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},                                  \
	    {GW_PLAIN_PANEL, MR | GWF_MOVE_BOTTOM, 14, 0, (width)-13, 14, 75, 0, STR_B8FD_ORDERS_LIST_TIP},                                    \
	{                                                                                                                                      \
		GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, 14, (width)-12, (width)-1, 14, 75, 0, 0                                                         \
	}
#define ORDER_BUTTON(left, right, text, tip)                                                                                               \
	{                                                                                                                                      \
		GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, left, right, 76, 87, text, tip                                                             \
	}

// Unload and refit both lie at 260 to 312, and the drawing code shows one at a time.
static constexpr GuiWidget _train_orders_widgets[] = {
    ORDERS_TOP(399),
    /* Seven buttons share 373 pixels: the short labels give room to the three long ones. */
    ORDER_BUTTON(0, 43, STR_B921_ORDERS_SKIP, STR_B929_ORDERS_SKIP_TIP),
    ORDER_BUTTON(44, 93, STR_B922_ORDERS_DELETE, STR_B92A_ORDERS_DELETE_TIP),
    ORDER_BUTTON(94, 153, STR_B923_ORDERS_NON_STOP, STR_B92B_ORDERS_NON_STOP_TIP),
    {GW_TEXT_BUTTON, MTB, 14, 154, 199, 76, 87, STR_B924_ORDERS_GO_TO, STR_B92C_ORDERS_GO_TO_TIP},
    ORDER_BUTTON(200, 259, STR_B925_ORDERS_FULL_LOAD, 0),
    ORDER_BUTTON(260, 312, STR_B926_ORDERS_UNLOAD, STR_B92F_ORDERS_UNLOAD_TIP),
    ORDER_BUTTON(313, 372, STR_B927_ORDERS_TRANSFER, STR_B930_ORDERS_TRANSFER_TIP),
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MTB, 14, 373, 386, 76, 87, 6009, STR_B931_ORDERS_SHARED_TIP},
    ORDER_BUTTON(260, 312, STR_B928_ORDERS_REFIT, STR_B932_ORDERS_REFIT_TIP),
    {GW_PLAIN_PANEL, MR | MTB, 14, 387, 398, 76, 87, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, 14, 387, 398, 76, 87, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The empty entry stands where trains have their non-stop button and keeps the later widgets at
// their numbers.
static constexpr GuiWidget _orders_widgets[] = {
    ORDERS_TOP(410),
    ORDER_BUTTON(0, 63, STR_B921_ORDERS_SKIP, STR_B929_ORDERS_SKIP_TIP),
    ORDER_BUTTON(64, 128, STR_B922_ORDERS_DELETE, STR_B92A_ORDERS_DELETE_TIP),
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_TEXT_BUTTON, MTB, 14, 129, 192, 76, 87, STR_B924_ORDERS_GO_TO, STR_B92C_ORDERS_GO_TO_TIP},
    ORDER_BUTTON(193, 256, STR_B925_ORDERS_FULL_LOAD, 0),
    ORDER_BUTTON(257, 319, STR_B926_ORDERS_UNLOAD, STR_B92F_ORDERS_UNLOAD_TIP),
    ORDER_BUTTON(320, 383, STR_B927_ORDERS_TRANSFER, STR_B930_ORDERS_TRANSFER_TIP),
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MTB, 14, 384, 397, 76, 87, 6009, STR_B931_ORDERS_SHARED_TIP},
    ORDER_BUTTON(257, 319, STR_B928_ORDERS_REFIT, STR_B932_ORDERS_REFIT_TIP),
    {GW_PLAIN_PANEL, MR | MTB, 14, 398, 409, 76, 87, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, 14, 398, 409, 76, 87, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// Six empty entries replace the buttons, so the plain panel falls on ORW_TRANSFER and the size
// grip on ORW_SHARED. Clicks on either are stopped by IsForeignWindow.
static constexpr GuiWidget _foreign_orders_widgets[] = {
    ORDERS_TOP(332),
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},
    {GW_PLAIN_PANEL, MR | MTB, 14, 0, 319, 76, 87, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, 14, 320, 331, 76, 87, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr uint32 OWN_ORDERS_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_SIZABLE;
static constexpr WindowTemplate _foreign_orders_window_template = {
    -1, -1, 332, 88, WCLS_VEHICLE_ORDERS, WCLS_VEHICLE_VIEW, OWN_ORDERS_FLAGS | WTPL_AUTO_RAISE, _foreign_orders_widgets, OrdersWindowProc};
static constexpr WindowTemplate _train_orders_window_template = {
    -1, -1, 399, 88, WCLS_VEHICLE_ORDERS, WCLS_VEHICLE_VIEW, OWN_ORDERS_FLAGS, _train_orders_widgets, OrdersWindowProc};
static constexpr WindowTemplate _orders_window_template = {
    -1, -1, 410, 88, WCLS_VEHICLE_ORDERS, WCLS_VEHICLE_VIEW, OWN_ORDERS_FLAGS, _orders_widgets, OrdersWindowProc};

// Closes the vehicle's orders and details windows before opening, so a new window always starts
// with the table that fits the present owner.
void OpenOrdersWindow(const Vehicle *v)
{
	CloseWindowByKey(WCLS_VEHICLE_ORDERS, v->index);
	CloseWindowByKey(WCLS_VEHICLE_DETAILS, v->index);
	const WindowTemplate *desc = v->owner != _interactive_player ? &_foreign_orders_window_template
	                             : v->type == VEH_Train          ? &_train_orders_window_template
	                                                             : &_orders_window_template;
	GuiWindow *w = LocalAllocateWindowDesc(desc, v->index);
	if (w == nullptr) return;
	w->owner = v->owner;
	// Must be set explicitly, since 0 would mean that the first order is selected.
	WindowData<OrdersData>(w).sel = -1;
	// The height changes by whole rows and never falls below the opening size, so six rows are
	// always in view.
	w->resize_step_y = ROW_HEIGHT;
	w->vscroll.visible = 6;
	w->min_width = w->width;
	w->min_height = w->height;
}
