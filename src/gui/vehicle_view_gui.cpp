/** @file vehicle_view_gui.cpp The view and details windows of trains, road vehicles, ships and aircraft. */
#include "gui/vehicle_gui.h"

#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "gui/vehicle_image.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/station.h"

#include <algorithm>

/* ---------------------------------------------------------------------------------------------------------------
 * What differs between the four kinds.
 * ------------------------------------------------------------------------------------------------------------- */

enum ViewWidget : uint {
	// These values are indexes into the widget arrays below, and the first eight mean the same in
	// all four of them. From index 8 on the buttons differ by kind, so their numbers come from
	// ViewKind instead.
	VVW_CLOSE,
	VVW_CAPTION,
	VVW_PIN,
	VVW_FRAME,
	VVW_VIEWPORT,
	VVW_STATUS,
	VVW_CENTRE,
	VVW_DEPOT,
};

// One row per vehicle type, so that drawing, clicking and opening a view can share one set of
// functions. A widget number here must equal the button's position in that type's widget array;
// moving a button there means changing it here too.
struct ViewKind {
	uint8 cmd_halt, cmd_depot;
	StringId err_halt, err_depot, err_clone, rename_caption, err_rename;
	/* Widgets: the buttons shown while the vehicle stands stopped in a depot and the ones they replace (0xFF none). */
	uint8 w_special, w_reverse, w_orders, w_details, w_refit, w_clone;
	// Height inside the sunken frame of the unresized window. For a window 134 high the frame
	// spans 16 to 119, which leaves 17 to 118, or 102 pixels.
	int viewport_height;
};

// Rows are picked by type minus VEH_Train, so they must stay in the order train, road vehicle,
// ship, aircraft, as must the rows of the two template arrays below.
static constexpr ViewKind _view_kinds[4] = {
    {CMD_HALT_RESUME_TRAIN, CMD_HEAD_TRAIN_TO_DEPOT, STR_B846_ERR_HALT_TRAIN, STR_B8D1_ERR_STOP_TRAIN_DEPOT, STR_B84A_ERR_CLONE_TRAIN,
     STR_B8F3_RENAME_TRAIN, STR_B8F7_ERR_RENAME_TRAIN, 8, 9, 10, 11, 12, 13, 102},
    {CMD_HALT_RESUME_ROAD_VEH, CMD_HEAD_ROAD_VEH_TO_DEPOT, STR_B847_ERR_HALT_ROAD, STR_B8D2_ERR_SEND_ROAD_DEPOT, STR_B84B_ERR_CLONE_ROAD,
     STR_B8F4_RENAME_ROAD, STR_B8F8_ERR_RENAME_ROAD, 8, 8, 9, 10, 12, 11, 84},
    {CMD_HALT_RESUME_SHIP, CMD_HEAD_SHIP_TO_DEPOT, STR_B848_ERR_HALT_SHIP, STR_B8D3_ERR_SEND_SHIP_DEPOT, STR_B84C_ERR_CLONE_SHIP,
     STR_B8F5_RENAME_SHIP, STR_B8F9_ERR_RENAME_SHIP, 0xFF, 0xFF, 9, 10, 8, 11, 84},
    {CMD_HALT_RESUME_AIRCRAFT, CMD_HEAD_AIRCRAFT_TO_HANGAR, STR_B849_ERR_HALT_AIRCRAFT, STR_B8D4_ERR_SEND_AIRCRAFT_HANGAR,
     STR_B84D_ERR_CLONE_AIRCRAFT, STR_B8F6_RENAME_AIRCRAFT, STR_B8FA_ERR_RENAME_AIRCRAFT, 0xFF, 0xFF, 9, 10, 8, 11, 84},
};

// The type must be one of the four kinds; WindowVehicle and OpenVehicleView filter out anything
// else before the code gets here.
static const ViewKind &KindOf(uint8 type)
{
	assert(type >= VEH_Train && type <= VEH_Aircraft);
	return _view_kinds[type - VEH_Train];
}

/** The vehicle of a view, details or orders window, or null when its record is no longer that vehicle. */
static const Vehicle *WindowVehicle(const GuiWindow *w)
{
	const uint index = w->window_number;
	// The range and validity tests come before the record is fetched, since the window may have
	// outlived its vehicle.
	if (index < FIRST_ORDINARY_VEHICLE || !IsValidVehicleIndex(index)) return nullptr;
	const Vehicle *v = GetVehicle(index);
	if (v->type < VEH_Train || v->type > VEH_Aircraft) return nullptr;
	// A train's windows belong to its front engine. Once that part no longer leads a train, the
	// window counts as having lost its vehicle and its procedure closes it.
	if (v->type == VEH_Train && !IsFrontEngine(v)) return nullptr;
	return v;
}

/* ---------------------------------------------------------------------------------------------------------------
 * Status text.
 * ------------------------------------------------------------------------------------------------------------- */

static uint32 DisplaySpeed(const Vehicle *v)
{
	// Turns the internal speed into the figure the texts take, in whole numbers. A train's speed
	// passes unchanged, a road vehicle or ship at 112 gives 56, and an aircraft at 50 gives 50 *
	// 128 / 10 = 640. Multiplying before dividing keeps the precision.
	switch (v->type) {
	case VEH_Train:
		return v->speed;
	case VEH_Road:
	case VEH_Ship:
		return v->speed / 2u;
	default:
		return v->speed * 128u / 10u;
	}
}

// Trains and road vehicles count as crashed while their crash counter runs, aircraft by the status
// flag; for a ship the answer is always false.
static bool IsCrashed(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return v->u.rail.crash_ticks != 0;
	case VEH_Road:
		return v->u.road.crash_ticks != 0;
	case VEH_Aircraft:
		return (v->vehstatus & VS_CRASHED) != 0;
	default:
		return false;
	}
}

// Gives 0xFFFF for an index beyond the pool and for an entry whose tile is 0, which marks it as
// holding no depot.
static uint16 DepotTownOf(uint16 depot)
{
	if (depot >= _Depot_pool.total_items) return 0xFFFF;
	const Depot *d = GetPoolItem<Depot>(&_Depot_pool, depot);
	return d->tile != 0 ? d->town : 0xFFFF;
}

// The tests run from the most to the least pressing state, and the first that fits decides:
// crashed, broken down, stopped, then the current order. The parameters are set in the global text
// slots, so the caller has to draw the text before anything else sets them.
uint16 GetVehicleStatusText(const Vehicle *v)
{
	const bool speed_form = _patch_settings.vehicle_speed;
	const uint32 speed = DisplaySpeed(v);
	if (IsCrashed(v)) return STR_B8B0_STATUS_CRASHED;
	// Aircraft are left out, so a breakdown never replaces their order text.
	if (v->type != VEH_Aircraft && v->breakdown_state == 1) return STR_B8B1_STATUS_BROKEN_DOWN;
	if (v->vehstatus & VS_STOPPED) {
		if (v->type == VEH_Train) {
			// A train with the stop flag set may still be rolling; it reads as stopping until its
			// speed reaches 0. Only then is a lack of power reported in place of plain stopped.
			if (v->speed != 0) {
				SetDParam(0, speed);
				return speed_form ? STR_B8B3_STATUS_STOPPING_SPEED : STR_B8B2_STATUS_STOPPING;
			}
			if (v->u.rail.cached_total_power == 0) return STR_B8B5_STATUS_NO_POWER;
		}
		return STR_B8B4_STATUS_STOPPED;
	}
	switch (v->current_order.type) {
	case OT_TO_STATION:
		SetDParam(0, v->current_order.destination);
		// The speed is set even when the chosen text is the one without it. Order texts take it as
		// parameter 1, behind the destination, while the stopping and no-orders texts take it as
		// parameter 0.
		SetDParam(1, speed);
		return speed_form ? STR_B8B7_STATUS_TO_STATION_SPEED : STR_B8B6_STATUS_TO_STATION;
	case OT_TO_DEPOT: {
		// Of the two bits tested, only the lower may be set for a service visit: flags of 2 or 3
		// give true, 4 or 6 give false.
		const bool service = (v->current_order.flags & 6) == 2;
		SetDParam(1, speed);
		if (v->type == VEH_Aircraft) {
			// An aircraft's destination goes into the text as it is. For the other types it is a
			// depot index, which has to be turned into the depot's town first.
			SetDParam(0, v->current_order.destination);
			if (service) return speed_form ? STR_B8BF_STATUS_SERVICE_HANGAR_SPEED : STR_B8BE_STATUS_SERVICE_HANGAR;
			return speed_form ? STR_B8BD_STATUS_TO_HANGAR_SPEED : STR_B8BC_STATUS_TO_HANGAR;
		}
		SetDParam(0, DepotTownOf(v->current_order.destination));
		if (service) return speed_form ? STR_B8BB_STATUS_SERVICE_DEPOT_SPEED : STR_B8BA_STATUS_SERVICE_DEPOT;
		return speed_form ? STR_B8B9_STATUS_TO_DEPOT_SPEED : STR_B8B8_STATUS_TO_DEPOT;
	}
	case OT_LOADING:
	case OT_DEPARTING:
		return STR_B8C0_STATUS_LOADING;
	case OT_TO_WAYPOINT:
		if (v->type == VEH_Train) {
			SetDParam(0, v->current_order.destination);
			SetDParam(1, speed);
			return speed_form ? STR_B8C2_STATUS_TO_WAYPOINT_SPEED : STR_B8C1_STATUS_TO_WAYPOINT;
		}
		// A waypoint order on anything but a train is treated like an order type without a text of
		// its own and falls to the lines below.
		break;
	default:
		break;
	}
	// No current order gave a text. A vehicle that has an order list gets the empty status; one
	// without any orders gets the no-orders text.
	if (v->order_count != 0) return STR_B8C3_STATUS_EMPTY;
	SetDParam(0, speed);
	return speed_form ? STR_B8C5_STATUS_NO_ORDERS_SPEED : STR_B8C4_STATUS_NO_ORDERS;
}

/* ---------------------------------------------------------------------------------------------------------------
 * View windows.
 * ------------------------------------------------------------------------------------------------------------- */

static bool StandsStoppedInDepot(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return CountStoppedTrainInDepot(v) >= 0;
	case VEH_Road:
		return v->u.road.drive_state == RVSB_IN_DEPOT && (v->vehstatus & VS_STOPPED);
	case VEH_Ship:
		return v->u.ship.ship_track == SHIP_IN_DEPOT && (v->vehstatus & VS_STOPPED);
	default:
		return IsVehicleInDepot(v) && (v->vehstatus & VS_STOPPED);
	}
}

/** Whether the refit button works for the vehicle. */
static bool RefitEnabled(const Vehicle *v)
{
	const bool own = v->owner == _interactive_player;
	switch (v->type) {
	case VEH_Train: {
		if (!own) return false;
		// One refittable part anywhere in the train is enough. Failing that, a front engine that
		// is not a wagon and has capacity of its own also qualifies.
		for (const Vehicle *u = v; u != nullptr; u = u->next) {
			if (_engine_info[u->engine].refit_cargo_mask != 0) return true;
		}
		return !(RailVehInfo(v->engine)->info_flags & RVI_WAGON) && v->capacity != 0;
	}
	case VEH_Road:
		// Neither trains nor road vehicles are tested for a depot here, because UpdateDepotButtons
		// shows their refit button only while they stand stopped in one. Ships and aircraft show
		// the button all the time and need the test.
		return own && _engine_info[v->engine].refit_cargo_mask != 0;
	case VEH_Ship:
		return own && ShipVehInfo(v->engine)->refittable && StandsStoppedInDepot(v);
	default:
		return own && StandsStoppedInDepot(v);
	}
}

/** Shows the clone and refit buttons in place of go-to-depot and reverse while the vehicle stands stopped in a depot. */
static void UpdateDepotButtons(GuiWindow *w, const Vehicle *v)
{
	const ViewKind &k = KindOf(v->type);
	const bool in_depot = StandsStoppedInDepot(v);
	// Called every frame, so it leaves early unless the state changed. The go-to-depot button's
	// hidden flag doubles as the record of the last state: hidden means in a depot. Without this
	// test the window would be redrawn each frame.
	if (IsWidgetHidden(w, VVW_DEPOT) == in_depot) return;
	SetWidgetHidden(w, VVW_DEPOT, in_depot);
	SetWidgetHidden(w, k.w_clone, !in_depot);
	// Ships and aircraft have 0xFF here: their refit button has a place of its own and is never
	// swapped.
	if (k.w_reverse != 0xFF) {
		SetWidgetHidden(w, k.w_reverse, in_depot);
		SetWidgetHidden(w, k.w_refit, !in_depot);
	}
	MarkWindowDirty(w);
}

static void DrawVehicleViewWindow(GuiWindow *w, const Vehicle *v)
{
	const ViewKind &k = KindOf(v->type);
	const bool foreign = v->owner != _interactive_player;
	// Buttons that command the vehicle are greyed out for everyone but its owner. The bare numbers
	// are positions in each type's widget array, such as 13 for the train's clone button and 11
	// for that of the other types; -1 ends the list.
	switch (v->type) {
	case VEH_Train:
		SetWidgetListDisabled(w, foreign, VVW_DEPOT, 8, 9, 13, -1);
		break;
	case VEH_Road:
		SetWidgetListDisabled(w, foreign, VVW_DEPOT, 8, 11, -1);
		break;
	default:
		SetWidgetListDisabled(w, foreign, VVW_DEPOT, 11, -1);
		break;
	}
	SetWidgetDisabled(w, k.w_refit, !RefitEnabled(v));
	// The caption reads these two parameters while the widgets are drawn, so they must be set
	// immediately before that. The status text reuses the same slots afterwards.
	SetDParam(0, v->name_string);
	SetDParam(1, v->unit_number);
	DrawWindowWidgets(w);

	const GuiWidget &bar = w->widgets[VVW_STATUS];
	DrawImage((v->vehstatus & VS_STOPPED) ? SPR_FLAG_VEH_STOPPED : SPR_FLAG_VEH_RUNNING, 2, bar.top + 1);
	const uint16 status = GetVehicleStatusText(v);
	// The text starts 8 pixels in from the bar's left edge to leave room for the flag.
	DrawTextCentredTruncated(bar.left + 8, bar.right, bar.top + 1, status, 0);
	PaintWindowViewport(w);
}

static void OpenDetailsFromView(const Vehicle *v);

static void VehicleViewClick(GuiWindow *w, const Vehicle *v, int widget)
{
	const ViewKind &k = KindOf(v->type);
	// Disabled buttons are dropped here once for all branches. A click outside any widget may come
	// as a negative number; it skips this test and matches none of the branches below.
	if (widget >= 0 && (uint)widget < w->widget_count && IsWidgetDisabled(w, (uint)widget)) return;
	if (widget == VVW_STATUS) {
		// The error text travels in the same word as the command, so one call carries both what to
		// do and the title to show if it fails.
		DoCommandP(v->tile, v->index, 0, nullptr, k.cmd_halt | CommandWordTitle(k.err_halt));
	} else if (widget == VVW_CENTRE) {
		CentreMainViewOn(v->x_pos, v->y_pos);
	} else if (widget == VVW_DEPOT) {
		DoCommandP(v->tile, v->index, _ctrl_pressed ? 1 : 0, nullptr, k.cmd_depot | CommandWordTitle(k.err_depot));
	} else if (v->type == VEH_Train && widget == 8) {
		DoCommandP(v->tile, v->index, 0, nullptr, CMD_OVERRIDE_TRAIN_SIGNAL | CommandWordTitle(STR_B8D5_ERR_PASS_SIGNAL));
	} else if (v->type == VEH_Train && widget == k.w_reverse) {
		DoCommandP(v->tile, v->index, 0, nullptr, CMD_FLIP_TRAIN_DIRECTION | CommandWordTitle(STR_B8D6_ERR_REVERSE_TRAIN));
	} else if (v->type == VEH_Road && widget == k.w_reverse) {
		DoCommandP(v->tile, v->index, 0, nullptr, CMD_U_TURN_ROAD_VEH | CommandWordTitle(STR_B8D7_ERR_TURN_ROAD));
	} else if (widget == k.w_orders) {
		OpenOrdersWindow(v);
	} else if (widget == k.w_details) {
		OpenDetailsFromView(v);
	} else if (widget == k.w_refit) {
		// An order value of 255 asks for the vehicle itself to be refitted rather than for a refit
		// attached to one of its depot orders.
		ShowVehicleRefitWindow(v, 255);
	} else if (widget == k.w_clone) {
		// Road vehicles, ships and aircraft pass a callback that opens a view of the new vehicle
		// once the command has succeeded. A train's command goes out without one.
		CommandCallback cb = nullptr;
		if (v->type == VEH_Road) cb = AfterDuplicateRoadVeh;
		if (v->type == VEH_Ship) cb = AfterDuplicateShip;
		if (v->type == VEH_Aircraft) cb = AfterDuplicateAircraft;
		DoCommandP(v->tile, v->index, _ctrl_pressed ? 1 : 0, cb, CMD_DUPLICATE_VEHICLE | CommandWordTitle(k.err_clone));
	}
}

static void VehicleViewWndProc(GuiWindow *w, GuiEvent *e)
{
	// The refit, orders and details windows carry the same window number and must not outlive the
	// view. This comes before the vehicle lookup because the view also closes when the vehicle no
	// longer exists.
	if (e->kind == WEV_CLOSING) {
		CloseWindowByKey(WCLS_VEHICLE_REFIT, w->window_number);
		CloseWindowByKey(WCLS_VEHICLE_ORDERS, w->window_number);
		CloseWindowByKey(WCLS_VEHICLE_DETAILS, w->window_number);
		return;
	}
	// Nothing is set up on this event; OpenVehicleView fills in the owner, the minimum size and
	// the viewport itself once the window exists.
	if (e->kind == WEV_OPENED) return;
	const Vehicle *v = WindowVehicle(w);
	/* The vehicle is gone: its record may hold another vehicle by now. */
	if (v == nullptr) {
		CloseWindow(w);
		return;
	}
	switch (e->kind) {
	case WEV_REDRAW:
		DrawVehicleViewWindow(w, v);
		break;
	case WEV_CLICK:
		VehicleViewClick(w, v, e->widget);
		break;
	case WEV_EVERY_FRAME:
		UpdateDepotButtons(w, v);
		break;
	case WEV_RESIZED:
		// The viewport's size on screen follows the window, and its virtual size grows by the same
		// amount scaled by the zoom: 10 more pixels at zoom 1 show 20 more virtual units.
		if (w->viewport != nullptr) {
			MapViewport *vp = w->viewport;
			vp->width += e->dx;
			vp->height += e->dy;
			vp->virtual_width += e->dx << vp->zoom;
			vp->virtual_height += e->dy << vp->zoom;
		}
		break;
	default:
		break;
	}
}

// These name which edges of a widget follow the window when it is resized. Moving only the right
// edge stretches a widget, moving both left and right shifts it sideways, and moving right and
// bottom makes it grow both ways.
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 MRB = GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;

// The first six widgets of every view, in the order of ViewWidget from VVW_CLOSE to VVW_STATUS.
// For a height of 134 the frame ends at 121 and the status bar takes 122 to 133. The last entry
// carries no comma, so a use of the macro reads like one array element.
#define VIEW_TOP(height)                                                                                                                   \
	{GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, MR, 14, 11, 237, 0, 13, STR_B8AF_VIEW_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},                                          \
	    {GW_PIN_BOX, MLR, 14, 238, 249, 0, 13, 0, 0}, {GW_PLAIN_PANEL, MRB, 14, 0, 231, 14, (height)-13, 0, 0},                            \
	    {GW_SUNKEN_TEXT, MRB, 14, 2, 229, 16, (height)-15, 0, 0},                                                                          \
	{                                                                                                                                      \
		GW_PLAIN_PANEL | GW_PUSH_FLAG, MR | MTB, 14, 0, 237, (height)-12, (height)-1, 0, STR_B8C6_VIEW_STATUS_TIP                          \
	}
// Buttons stand in a column at the right edge, 18 pixels each. Slot 0 covers 14 to 31, and slot 3
// covers 68 to 85.
#define VIEW_BUTTON(slot, sprite, tip)                                                                                                     \
	{                                                                                                                                      \
		GW_ICON_BUTTON | GW_PUSH_FLAG, MLR, 14, 232, 249, 14 + 18 * (slot), 31 + 18 * (slot), sprite, tip                                  \
	}
// The same place as a visible button, but hidden at first. It shares its slot with the button it
// replaces, so just one of the two may be shown at a time; UpdateDepotButtons sees to that.
#define VIEW_HIDDEN_BUTTON(slot, sprite, tip)                                                                                              \
	{                                                                                                                                      \
		GW_ICON_BUTTON | GW_PUSH_FLAG, MLR | GWF_HIDDEN, 14, 232, 249, 14 + 18 * (slot), 31 + 18 * (slot), sprite, tip                     \
	}
// The size grip fills the corner beside the status bar. The list end entry must come last, as it
// is what stops a walk over the array.
#define VIEW_END(height)                                                                                                                   \
	{GW_SIZE_GRIP, MLR | MTB, 14, 238, 249, (height)-12, (height)-1, 0, 0},                                                                \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}

// Positions 8 to 13 must agree with the train row of _view_kinds. Refit shares slot 3 with
// reverse, and clone shares slot 1 with go-to-depot. The plain panel spans 122 to 121, which is no
// height at all; it opens up below the buttons as the window is made taller.
static constexpr GuiWidget _train_view_widgets[] = {
    VIEW_TOP(134),
    VIEW_BUTTON(0, 683, STR_B8C7_VIEW_CENTRE_TIP),
    VIEW_BUTTON(1, 685, STR_B8C8_VIEW_DEPOT_TIP),
    VIEW_BUTTON(2, 689, STR_B8CA_VIEW_PASS_SIGNAL_TIP),
    VIEW_BUTTON(3, 715, STR_B8CB_VIEW_REVERSE_TIP),
    VIEW_BUTTON(4, 690, STR_B8CD_VIEW_ORDERS_TIP),
    VIEW_BUTTON(5, 691, STR_B8CE_VIEW_DETAILS_TIP),
    VIEW_HIDDEN_BUTTON(3, 692, STR_B8CF_VIEW_REFIT_TIP),
    VIEW_HIDDEN_BUTTON(1, 5986, STR_B8D0_VIEW_CLONE_TIP),
    {GW_PLAIN_PANEL, MLR | GWF_MOVE_BOTTOM, 14, 232, 249, 122, 121, 0, 0},
    VIEW_END(134),
};
// One button fewer than trains, so the filler panel starts at 104. Clone sits at position 11 and
// refit at 12 here, the reverse of the train's order.
static constexpr GuiWidget _road_veh_view_widgets[] = {
    VIEW_TOP(116),
    VIEW_BUTTON(0, 683, STR_B8C7_VIEW_CENTRE_TIP),
    VIEW_BUTTON(1, 686, STR_B8C8_VIEW_DEPOT_TIP),
    VIEW_BUTTON(2, 715, STR_B8CC_VIEW_TURN_AROUND_TIP),
    VIEW_BUTTON(3, 690, STR_B8CD_VIEW_ORDERS_TIP),
    VIEW_BUTTON(4, 691, STR_B8CE_VIEW_DETAILS_TIP),
    VIEW_HIDDEN_BUTTON(1, 6003, STR_B8D0_VIEW_CLONE_TIP),
    VIEW_HIDDEN_BUTTON(2, 692, STR_B8CF_VIEW_REFIT_TIP),
    {GW_PLAIN_PANEL, MLR | GWF_MOVE_BOTTOM, 14, 232, 249, 104, 103, 0, 0},
    VIEW_END(116),
};
// Refit is always visible, at position 8, so clone is the only hidden button and the only one that
// changes places with go-to-depot.
static constexpr GuiWidget _ship_view_widgets[] = {
    VIEW_TOP(116),
    VIEW_BUTTON(0, 683, STR_B8C7_VIEW_CENTRE_TIP),
    VIEW_BUTTON(1, 688, STR_B8C8_VIEW_DEPOT_TIP),
    VIEW_BUTTON(2, 692, STR_B8CF_VIEW_REFIT_TIP),
    VIEW_BUTTON(3, 690, STR_B8CD_VIEW_ORDERS_TIP),
    VIEW_BUTTON(4, 691, STR_B8CE_VIEW_DETAILS_TIP),
    VIEW_HIDDEN_BUTTON(1, 6005, STR_B8D0_VIEW_CLONE_TIP),
    {GW_PLAIN_PANEL, MLR | GWF_MOVE_BOTTOM, 14, 232, 249, 104, 103, 0, 0},
    VIEW_END(116),
};
// Keeps the ship's button order, because the aircraft row of _view_kinds uses the same widget
// numbers and the drawing code handles both types in one branch.
static constexpr GuiWidget _aircraft_view_widgets[] = {
    VIEW_TOP(116),
    VIEW_BUTTON(0, 683, STR_B8C7_VIEW_CENTRE_TIP),
    VIEW_BUTTON(1, 687, STR_B8C9_VIEW_HANGAR_TIP),
    VIEW_BUTTON(2, 692, STR_B8CF_VIEW_REFIT_TIP),
    VIEW_BUTTON(3, 690, STR_B8CD_VIEW_ORDERS_TIP),
    VIEW_BUTTON(4, 691, STR_B8CE_VIEW_DETAILS_TIP),
    VIEW_HIDDEN_BUTTON(1, 6007, STR_B8D0_VIEW_CLONE_TIP),
    {GW_PLAIN_PANEL, MLR | GWF_MOVE_BOTTOM, 14, 232, 249, 104, 103, 0, 0},
    VIEW_END(116),
};

static constexpr uint32 VIEW_FLAGS =
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE;
// Each height must equal the value given to VIEW_TOP and VIEW_END in its widget array.
static constexpr WindowTemplate _vehicle_view_templates[4] = {
    {-1, -1, 250, 134, WCLS_VEHICLE_VIEW, 0, VIEW_FLAGS, _train_view_widgets, VehicleViewWndProc},
    {-1, -1, 250, 116, WCLS_VEHICLE_VIEW, 0, VIEW_FLAGS, _road_veh_view_widgets, VehicleViewWndProc},
    {-1, -1, 250, 116, WCLS_VEHICLE_VIEW, 0, VIEW_FLAGS, _ship_view_widgets, VehicleViewWndProc},
    {-1, -1, 250, 116, WCLS_VEHICLE_VIEW, 0, VIEW_FLAGS, _aircraft_view_widgets, VehicleViewWndProc},
};

// Does nothing for null or for a record that is not one of the four kinds. The window number is
// the vehicle index, which is how WindowVehicle and RetargetVehicleWindows find their way back.
void OpenVehicleView(const Vehicle *v)
{
	if (v == nullptr || v->type < VEH_Train || v->type > VEH_Aircraft) return;
	GuiWindow *w = OpenWindowOnce(&_vehicle_view_templates[v->type - VEH_Train], v->index);
	// Without a new window there is nothing to set up.
	if (w == nullptr) return;
	w->owner = v->owner;
	// The opening size is also the smallest, so the button column and viewport cannot be squeezed
	// below their layout.
	w->min_width = w->width;
	w->min_height = w->height;
	// The viewport lies just inside the sunken frame: the frame spans 2 to 229, leaving 226 pixels
	// from x 3. The vehicle index is passed with the top bit set in place of a map position.
	AssignWindowViewport(w, 3, 17, 226, KindOf(v->type).viewport_height, 0x80000000u | v->index, 0);
}

void OpenTrainWindow(const Vehicle *v)
{
	OpenVehicleView(v);
}
void OpenRoadVehWindow(const Vehicle *v)
{
	OpenVehicleView(v);
}
void OpenShipWindow(const Vehicle *v)
{
	OpenVehicleView(v);
}
void OpenAircraftWindow(const Vehicle *v)
{
	OpenVehicleView(v);
}

// Shared end of the four clone callbacks. It reads the new vehicle's index from the global
// _new_vehicle_index, so it must run before another command changes that. After a failed command
// no window opens.
static void OpenNewVehicleView(bool success)
{
	if (success && IsValidVehicleIndex(_new_vehicle_index)) OpenVehicleView(GetVehicle(_new_vehicle_index));
}
void AfterDuplicateTrain(bool success, TileIndex, uint32, uint32)
{
	OpenNewVehicleView(success);
}
void AfterDuplicateRoadVeh(bool success, TileIndex, uint32, uint32)
{
	OpenNewVehicleView(success);
}
void AfterDuplicateShip(bool success, TileIndex, uint32, uint32)
{
	OpenNewVehicleView(success);
}
void AfterDuplicateAircraft(bool success, TileIndex, uint32, uint32)
{
	OpenNewVehicleView(success);
}

// Moves open windows from one vehicle index to another, for instance when a different engine takes
// over the lead. Windows left on the old index would be closed by their own procedures if that
// vehicle stopped being a valid target.
void RetargetVehicleWindows(uint16 old_vehicle, uint16 new_vehicle)
{
	GuiWindow *view = LookupWindow(WCLS_VEHICLE_VIEW, old_vehicle);
	if (view != nullptr) {
		view->window_number = new_vehicle;
		// The view keeps the index a second time, for its viewport; changing only the window
		// number would leave the picture following the old vehicle.
		WindowData<ViewportWindowData>(view).follow_vehicle = new_vehicle;
		MarkWindowDirty(view);
	}
	for (uint8 cls : {WCLS_VEHICLE_ORDERS, WCLS_VEHICLE_REFIT, WCLS_VEHICLE_DETAILS}) {
		GuiWindow *w = LookupWindow(cls, old_vehicle);
		if (w == nullptr) continue;
		w->window_number = new_vehicle;
		MarkWindowDirty(w);
	}
}

/* ---------------------------------------------------------------------------------------------------------------
 * Details windows.
 * ------------------------------------------------------------------------------------------------------------- */

enum DetailsWidget : uint {
	// The first four positions are common to all types. After them the numbering splits: the train
	// layout inserts a list and a scrollbar at 4 and 5, so its service buttons come at 6 and 7
	// where the others have them at 5 and 6. The same number therefore means different widgets
	// depending on the type.
	VDW_CLOSE,
	VDW_CAPTION,
	VDW_RENAME,
	VDW_UPPER,
	/* Trains. */
	VDW_TRAIN_LIST = 4,
	VDW_TRAIN_SCROLL = 5,
	VDW_TRAIN_UP = 6,
	VDW_TRAIN_DOWN = 7,
	VDW_TRAIN_SERVICE = 8,
	VDW_TRAIN_PAGE = 9, ///< 9-12
	/* The other types. */
	VDW_LOWER = 4,
	VDW_UP = 5,
	VDW_DOWN = 6,
	VDW_SERVICE = 7,
};

// Kept with each train details window, so two open windows can show different pages.
struct DetailsData {
	uint8 page; ///< trains: 0 cargo, 1 information, 2 capacities, 3 total cargo
};

// The limits depend on the unit: 5 to 90 for percent, 30 to 800 for days. A step past the end
// stops there, so 795 + 10 gives 800 and a further step changes nothing.
int StepServiceInterval(int interval, int step, bool percent)
{
	return percent ? std::clamp(interval + step, 5, 90) : std::clamp(interval + step, 30, 800);
}

// A default of 0 makes the details window grey out the interval buttons for the whole type.
static uint16 DefaultServiceInterval(uint8 type)
{
	switch (type) {
	case VEH_Train:
		return _patch_settings.servint_trains;
	case VEH_Road:
		return _patch_settings.servint_roadveh;
	case VEH_Ship:
		return _patch_settings.servint_ships;
	default:
		return _patch_settings.servint_aircraft;
	}
}

// The shift by 8 drops the price's fraction and comes after the multiplication, which is done in
// 64 bits so that the product cannot overflow before it is scaled down. Trains get a sum over the
// whole train, scaled the same way.
static int32 YearlyRunningCost(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return SumTrainRunningCost(v) >> 8;
	case VEH_Road:
		return (int32)((int64)RoadVehInfo(v->engine)->running_cost * _live_prices[46] >> 8);
	case VEH_Ship:
		return (int32)((int64)ShipVehInfo(v->engine)->running_cost * _live_prices[47] >> 8);
	default:
		return (int32)((int64)AircraftVehInfo(v->engine)->running_cost * _live_prices[45] >> 8);
	}
}

/** The four lines of the upper panel and the service line. */
static void DrawCommonDetails(const GuiWindow *w, const Vehicle *v, int service_y)
{
	// Days become completed years by dividing by 366: an age of 1000 days shows as 2.
	SetDParam(0, (uint32)(v->age / 366));
	SetDParam(1, (uint32)(v->lifespan_days / 366));
	SetDParam(2, (uint32)YearlyRunningCost(v));
	// The text changes 365 days before the end of the lifespan, not only once it has passed.
	DrawText(2, 15, v->age + 365 >= v->lifespan_days ? STR_B8DC_DETAILS_AGE_OLD : STR_B8DB_DETAILS_AGE, 0);
	if (v->type == VEH_Train) {
		SetDParam(0, v->u.rail.cached_total_weight);
		SetDParam(1, v->u.rail.cached_total_power);
		SetDParam(2, v->top_speed);
		DrawText(2, 25, STR_B8DD_DETAILS_TRAIN_SPEED, 0);
	} else {
		// The same conversions as in DisplaySpeed, applied to the top speed; the train branch
		// above shows its value unchanged.
		SetDParam(0, v->type == VEH_Aircraft ? v->top_speed * 128u / 10u : v->top_speed / 2u);
		DrawText(2, 25, STR_B8DE_DETAILS_SPEED, 0);
	}
	SetDParam(0, (uint32)v->year_profit);
	SetDParam(1, (uint32)v->prior_year_profit);
	DrawText(2, 35, STR_B8DF_DETAILS_PROFIT, 0);
	// Reliability is a fraction of 65536. 32768 gives 50 percent, and the highest 16-bit value,
	// 65535, gives 99.
	SetDParam(0, (uint32)v->reliability * 100 >> 16);
	SetDParam(1, v->breakdowns_since_service);
	DrawText(2, 45, STR_B8E0_DETAILS_RELIABILITY, 0);
	SetDParam(0, (uint32)v->service_period);
	SetDParam(1, (uint32)v->last_service_date);
	// The y comes from the caller, since the service bar moves with the train list. It lies one
	// pixel below the bar's top: 57 + 6 * 14 = 141 for a bar at 140.
	DrawText(13, service_y, _patch_settings.servint_ispercent ? STR_B8E2_DETAILS_SERVICE_PERCENT : STR_B8E1_DETAILS_SERVICE_DAYS, 0);
	(void)w;
}

static void SetEngineLineParams(const Vehicle *v, bool with_year)
{
	SetDParam(0, GetEngineName(v->engine));
	SetDParam(1, (uint32)v->year_built);
	// With a year the value follows it in slot 2. Without one the value overwrites the year in
	// slot 1, as the wagon text takes just a name and a value.
	SetDParam(with_year ? 2 : 1, v->value);
}

static void DrawCargoLine(int x, int y, const Vehicle *v)
{
	if (v->load != 0) {
		SetDParam(0, v->cargo_type);
		SetDParam(1, v->load);
		SetDParam(2, v->cargo_origin);
		/* A train's freight weighs by the freight setting; the line says by how much. */
		const bool freight = v->type == VEH_Train && IsFreightCargo(v->cargo_type);
		SetDParam(3, GetCargoWeightMultiplier(v->cargo_type));
		DrawText(x, y, freight ? STR_B93A_DETAILS_FREIGHT_FROM : STR_B8E8_DETAILS_CARGO_FROM, 0);
	} else {
		DrawText(x, y, STR_B8E9_DETAILS_CARGO_EMPTY, 0);
	}
}

/** The rows of a train's details list: each starts at a part; articulated parts without capacity join the row before. */
static uint TrainDetailsRows(const Vehicle *v, const Vehicle **rows, uint max)
{
	uint n = 0;
	for (; v != nullptr; v = v->next) {
		if (IsArticulatedPart(v) && v->capacity == 0 && n != 0) continue;
		// Rows beyond max are counted but not stored, so the return value may exceed the array and
		// callers must check their index against both. The test on n above makes sure the first
		// part always starts a row.
		if (n < max) rows[n] = v;
		n++;
	}
	return n;
}
// Finds the part where the next row starts, or null at the end of the train. Its test must match
// the one in TrainDetailsRows, or parts would be drawn twice or left out.
static const Vehicle *RowEnd(const Vehicle *row)
{
	const Vehicle *u = row->next;
	while (u != nullptr && IsArticulatedPart(u) && u->capacity == 0)
		u = u->next;
	return u;
}

static void DrawTrainDetailsWindow(GuiWindow *w, const Vehicle *v)
{
	const uint8 page = WindowData<DetailsData>(w).page;
	if (page == 3) {
		uint32 cap[12] = {}, load[12] = {};
		for (const Vehicle *u = v; u != nullptr; u = u->next) {
			// Other cargo numbers would index past the two arrays.
			if (u->cargo_type < 12) {
				cap[u->cargo_type] += u->capacity;
				load[u->cargo_type] += u->load;
			}
		}
		uint count = 0;
		for (uint c = 0; c < 12; c++)
			count += cap[c] != 0;
		// One more row than there are cargoes, for the header line. The count must be set before
		// the widgets are drawn so that the scrollbar matches it.
		SetVerticalScrollItems(w, count + 1);
		// Drawn before any other text parameters are set, because the caption still needs the name
		// and unit number the caller left in the slots.
		DrawWindowWidgets(w);
		DrawCommonDetails(w, v, 57 + w->vscroll.visible * 14);
		if (w->vscroll.first == 0) DrawText(2, 59, STR_B8EC_DETAILS_TOTAL_HEADER, 0);
		// Cargo lines start one row below the header and move up with the scroll position. At a
		// position of 2 the first cargo would be at y 43 and is left out, and the second lands on
		// 57, the top row.
		int y = 57 + 14 - (int)w->vscroll.first * 14;
		for (uint c = 0; c < 12; c++) {
			if (cap[c] == 0) continue;
			if (y >= 57 && y < 57 + (int)w->vscroll.visible * 14) {
				SetDParam(0, c);
				SetDParam(1, load[c]);
				SetDParam(2, c);
				SetDParam(3, cap[c]);
				SetDParam(4, GetCargoWeightMultiplier(c));
				DrawText(2, y + 2, STR_B8ED_DETAILS_TOTAL_CARGO, 0);
			}
			y += 14;
		}
		return;
	}

	const Vehicle *rows[128];
	const uint n = TrainDetailsRows(v, rows, 128);
	SetVerticalScrollItems(w, n);
	DrawWindowWidgets(w);
	DrawCommonDetails(w, v, 57 + w->vscroll.visible * 14);
	int y = 57;
	// Stops at whichever comes first: the end of the train, the end of the array or the last
	// visible row.
	for (uint i = w->vscroll.first, r = 0; i < n && i < 128 && r < w->vscroll.visible; i++, r++, y += 14) {
		const Vehicle *row = rows[i];
		const Vehicle *end = RowEnd(row);
		int len = 0;
		for (const Vehicle *u = row; u != end; u = u->next) {
			int dy = 6 + (u->image_base >= 253 ? _train_image_y_offset : 0);
			// The sprite is placed at the middle of a full part, 4 eighths in: with a width of 29
			// the first part goes to x 1 + 14 = 15.
			DrawImage(GetTrainSpriteForDirection(u, 6) | GetVehicleColourPalette(u), 1 + WagonLengthToPixels(len + 4), y + dy);
			len += u->u.rail.part_length;
		}
		// Text starts right after the picture, so a longer row pushes it further right; a single
		// part of length 8 puts it at 3 + 29 = 32.
		const int tx = 3 + WagonLengthToPixels(len);
		switch (page) {
		case 0:
			DrawCargoLine(tx, y + 2, row);
			break;
		case 1: {
			// Only engines show a year of construction; a wagon's line has just its name and
			// value.
			const bool engine = !(RailVehInfo(row->engine)->info_flags & RVI_WAGON);
			SetEngineLineParams(row, engine);
			DrawText(tx, y + 2, engine ? STR_B8E5_DETAILS_ENGINE_BUILT_VALUE : STR_B8E6_DETAILS_WAGON_VALUE, 16);
			break;
		}
		default:
			SetDParam(0, row->cargo_type);
			SetDParam(1, row->capacity);
			DrawText(tx, y + 2, STR_B8E7_DETAILS_CAPACITY, 0);
			break;
		}
	}
}

static void DrawOtherDetailsWindow(GuiWindow *w, const Vehicle *v)
{
	DrawWindowWidgets(w);
	DrawCommonDetails(w, v, v->type == VEH_Aircraft ? 103 : 90);
	switch (v->type) {
	case VEH_Road:
		// INVALID_VEHICLE as the selection keeps the box from being drawn.
		DrawRoadVehImage(v, 3, 57, INVALID_VEHICLE);
		break;
	case VEH_Ship:
		DrawShipImage(v, 3, 57, INVALID_VEHICLE);
		break;
	default:
		DrawAircraftImage(v, 3, 57, INVALID_VEHICLE);
		break;
	}
	if (v->type != VEH_Aircraft) {
		// Ship pictures are wider than those of road vehicles, so their text starts further right.
		const int x = v->type == VEH_Road ? 34 : 74;
		SetEngineLineParams(v, true);
		DrawText(x, 57, STR_B8E5_DETAILS_ENGINE_BUILT_VALUE, 0);
		SetDParam(0, v->cargo_type);
		SetDParam(1, v->capacity);
		DrawText(x, 67, STR_B8E7_DETAILS_CAPACITY, 0);
		DrawCargoLine(x, 78, v);
		return;
	}
	int y = 57;
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		// Only these subtypes get the engine and capacity lines. The part that follows one in the
		// chain carries its second capacity and is read from here, so it adds no such lines
		// itself.
		if (u->subtype == 0 || u->subtype == 2) {
			SetEngineLineParams(u, true);
			DrawText(60, y, STR_B8E5_DETAILS_ENGINE_BUILT_VALUE, 0);
			const Vehicle *mail = u->next;
			SetDParam(0, u->cargo_type);
			SetDParam(1, u->capacity);
			if (mail != nullptr && mail->capacity != 0) {
				SetDParam(2, mail->cargo_type);
				SetDParam(3, mail->capacity);
				DrawText(60, y + 10, STR_B8EB_DETAILS_AIRCRAFT_CAPACITY, 0);
			} else {
				DrawText(60, y + 10, STR_B8EA_DETAILS_PASSENGERS_ONLY, 0);
			}
			y += 24;
		}
		// Each loaded part adds a line of its own, whatever its subtype. With the heading at 57
		// and capacity at 67, the cargo lines come at 81 and 91.
		if (u->load != 0) {
			DrawCargoLine(60, y, u);
			y += 10;
		}
	}
}

static void VehicleDetailsWndProc(GuiWindow *w, GuiEvent *e)
{
	if (e->kind == WEV_OPENED || e->kind == WEV_CLOSING) return;
	const Vehicle *v = WindowVehicle(w);
	if (v == nullptr) {
		CloseWindow(w);
		return;
	}
	const bool train = v->type == VEH_Train;
	const uint up = train ? VDW_TRAIN_UP : VDW_UP, down = train ? VDW_TRAIN_DOWN : VDW_DOWN;
	switch (e->kind) {
	case WEV_REDRAW:
		SetWidgetDisabled(w, VDW_RENAME, v->owner != _interactive_player);
		// With a default interval of 0 the two step buttons stay disabled, and the click handler
		// ignores them.
		SetWidgetListDisabled(w, DefaultServiceInterval(v->type) == 0, up, down, -1);
		SetDParam(0, v->name_string);
		SetDParam(1, v->unit_number);
		if (train) {
			const uint8 page = WindowData<DetailsData>(w).page;
			// The button of the page on show is disabled, which marks it as current and makes a
			// second click on it do nothing.
			for (uint i = 0; i < 4; i++)
				SetWidgetDisabled(w, VDW_TRAIN_PAGE + i, i == page);
			DrawTrainDetailsWindow(w, v);
		} else {
			DrawOtherDetailsWindow(w, v);
		}
		break;
	case WEV_CLICK: {
		const int widget = e->widget;
		if (widget < 0 || (uint)widget >= w->widget_count || IsWidgetDisabled(w, (uint)widget)) break;
		if ((uint)widget == up || (uint)widget == down) {
			const int step = (_ctrl_pressed ? 5 : 10) * ((uint)widget == up ? 1 : -1);
			const int interval = StepServiceInterval(v->service_period, step, _patch_settings.servint_ispercent);
			// At a limit the step leaves the interval as it was, and no command is sent.
			if (interval != v->service_period) {
				DoCommandP(v->tile, v->index, (uint32)interval, nullptr,
				           CMD_SET_SERVICE_INTERVAL | CommandWordTitle(STR_B8FB_ERR_SERVICE_INTERVAL));
			}
		} else if (widget == VDW_RENAME) {
			// The typed name comes back to this window later as WEV_TEXT_ENTERED, where it is sent
			// as a command.
			ShowRenameQuery(w, v->unit_number, v->name_string, KindOf(v->type).rename_caption, 150);
		} else if (train && widget >= (int)VDW_TRAIN_PAGE && widget < (int)VDW_TRAIN_PAGE + 4) {
			WindowData<DetailsData>(w).page = (uint8)(widget - VDW_TRAIN_PAGE);
			// All four page buttons are enabled again here; the redraw then disables the one for
			// the new page.
			SetWidgetListDisabled(w, false, 9, 10, 11, 12, -1);
			MarkWindowDirty(w);
		}
		break;
	}
	case WEV_TEXT_ENTERED:
		SendTypedName(e->text, v->index, CMD_SET_VEHICLE_NAME | CommandWordTitle(KindOf(v->type).err_rename));
		break;
	case WEV_RESIZED:
		if (train) {
			// The window grows in steps of 14, the height of a row, so the division is exact. The
			// same row count goes into the high byte of the grid's data with 1 column in the low
			// byte: 6 rows give 0x0601.
			w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / 14);
			w->widgets[VDW_TRAIN_LIST].data = (uint16)(1 | w->vscroll.visible << 8);
		}
		break;
	default:
		break;
	}
}

// Widgets 0 to 3 of every details window. At a width of 370 the caption ends at 329 and the rename
// button takes 330 to 369.
#define DETAILS_TOP(width)                                                                                                                 \
	{GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, MR, 14, 11, (width)-41, 0, 13, STR_B8D8_DETAILS_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},                                \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MLR, 14, (width)-40, (width)-1, 0, 13, STR_B8D9_DETAILS_RENAME, STR_B8DA_DETAILS_RENAME_TIP},      \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, MR, 14, 0, (width)-1, 14, 55, 0, 0                                                                                 \
	}
// The up and down buttons share the left edge, 6 pixels each, beside the panel for the service
// text. The order up, down, panel is the one DetailsWidget counts on.
#define DETAILS_SERVICE(width, top)                                                                                                          \
	{GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 0, 10, top, (top) + 5, STR_B939_SMALL_UP_ARROW, STR_B8E3_DETAILS_SERVICE_UP_TIP},              \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 0, 10, (top) + 6, (top) + 11, STR_B938_DROP_DOWN_ARROW, STR_B8E4_DETAILS_SERVICE_DOWN_TIP}, \
	{                                                                                                                                        \
		GW_PLAIN_PANEL, MR | MTB, 14, 11, (width)-1, top, (top) + 11, 0, 0                                                                   \
	}

// The grid is 84 pixels high, which is six rows of 14. The last four buttons must stay in page
// order, since the page number is the widget number minus VDW_TRAIN_PAGE.
static constexpr GuiWidget _train_details_widgets[] = {
    DETAILS_TOP(370),
    {GW_GRID, MRB, 14, 0, 357, 56, 139, 0x0601, 0},
    {GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, 14, 358, 369, 56, 139, 0, 0},
    DETAILS_SERVICE(370, 140),
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 0, 89, 152, 163, STR_B8EE_DETAILS_PAGE_CARGO, STR_B8F2_DETAILS_PAGE_TIP},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 90, 178, 152, 163, STR_B8EF_DETAILS_PAGE_INFO, STR_B8F2_DETAILS_PAGE_TIP},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 179, 268, 152, 163, STR_B8F0_DETAILS_PAGE_CAPACITIES, STR_B8F2_DETAILS_PAGE_TIP},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MR | MTB, 14, 269, 357, 152, 163, STR_B8F1_DETAILS_PAGE_TOTAL, STR_B8F2_DETAILS_PAGE_TIP},
    {GW_SIZE_GRIP, MLR | MTB, 14, 358, 369, 152, 163, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// No scrollbar, page buttons or size grip, so the window keeps its size and the service buttons
// follow the lower panel directly. The ship and aircraft arrays have the same order.
static constexpr GuiWidget _road_veh_details_widgets[] = {
    DETAILS_TOP(380),
    {GW_PLAIN_PANEL, 0, 14, 0, 379, 56, 88, 0, 0},
    DETAILS_SERVICE(380, 89),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static constexpr GuiWidget _ship_details_widgets[] = {
    DETAILS_TOP(405),
    {GW_PLAIN_PANEL, 0, 14, 0, 404, 56, 88, 0, 0},
    DETAILS_SERVICE(405, 89),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The lower panel is 13 pixels taller than for ships, which moves the service bar to 102 and its
// text to 103.
static constexpr GuiWidget _aircraft_details_widgets[] = {
    DETAILS_TOP(390),
    {GW_PLAIN_PANEL, 0, 14, 0, 389, 56, 101, 0, 0},
    DETAILS_SERVICE(390, 102),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr uint32 DETAILS_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE;
// Only the train window is sizable, which is why the resize handling concerns trains alone.
static constexpr WindowTemplate _vehicle_details_templates[4] = {
    {-1, -1, 370, 164, WCLS_VEHICLE_DETAILS, WCLS_VEHICLE_VIEW, DETAILS_FLAGS | WTPL_SIZABLE, _train_details_widgets,
     VehicleDetailsWndProc},
    {-1, -1, 380, 101, WCLS_VEHICLE_DETAILS, WCLS_VEHICLE_VIEW, DETAILS_FLAGS, _road_veh_details_widgets, VehicleDetailsWndProc},
    {-1, -1, 405, 101, WCLS_VEHICLE_DETAILS, WCLS_VEHICLE_VIEW, DETAILS_FLAGS, _ship_details_widgets, VehicleDetailsWndProc},
    {-1, -1, 390, 114, WCLS_VEHICLE_DETAILS, WCLS_VEHICLE_VIEW, DETAILS_FLAGS, _aircraft_details_widgets, VehicleDetailsWndProc},
};

// The vehicle must not be null and must be one of the four kinds, as its type picks the template.
// An open orders or details window of the vehicle is closed first, so the window starts afresh, on
// the cargo page for a train.
void OpenVehicleDetailsWindow(const Vehicle *v)
{
	CloseWindowByKey(WCLS_VEHICLE_ORDERS, v->index);
	CloseWindowByKey(WCLS_VEHICLE_DETAILS, v->index);
	GuiWindow *w = LocalAllocateWindowDesc(&_vehicle_details_templates[v->type - VEH_Train], v->index);
	if (w == nullptr) return;
	w->owner = v->owner;
	if (v->type == VEH_Train) {
		w->resize_step_y = 14;
		// Must match the row count in the grid widget's data and the template's height.
		w->vscroll.visible = 6;
		w->min_width = w->width;
		// Two rows of 14 less than the opening height, so the list can shrink from six rows to
		// four.
		w->min_height = w->height - 28;
		WindowData<DetailsData>(w).page = 0;
	}
}

static void OpenDetailsFromView(const Vehicle *v)
{
	OpenVehicleDetailsWindow(v);
}
