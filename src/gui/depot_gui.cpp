/** @file depot_gui.cpp The depot window of the four vehicle kinds and its sell-all confirmation. */
#include "gui/depot_gui.h"

#include "core/player.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/build_vehicle_gui.h"

#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "gui/vehicle_image.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/order.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/input.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/station_map.h"
#include <algorithm>

#include <cstdlib>
#include <vector>

// Shows what stands in one depot and turns clicks and drags there into vehicle commands.
// ShowDepotWindow fills the shared widgets from the row of _depot_kinds for the vehicle type;
// redrawing rebuilds the vehicle arrays when they are marked stale, and GetVehicleFromDepotWndPt
// maps a point back to an entry of those arrays. A drag starts in DepotClick, is remembered in the
// window's sel and ends in DropOnMatrix or DropOnSell. _picked_vehicle carries a click made during
// a placement to whoever calls TakePickedVehicle next, here the every-frame event of a window in
// clone mode.
uint16 _picked_vehicle = INVALID_VEHICLE;

// Indexes into _depot_widgets, so the order here and the order of that table must stay the same.
// ShowDepotWindow, the event handler and the hit test address widgets by these values.
enum DepotWidget : uint {
	DW_CLOSE,
	DW_CAPTION,
	DW_PIN,
	DW_SELL,
	DW_SELL_CHAIN,
	DW_SELL_ALL,
	DW_RENEW,
	DW_MATRIX,
	DW_VSCROLL,
	DW_HSCROLL,
	DW_BUILD,
	DW_CLONE,
	DW_LOCATION,
	DW_LIST,
	DW_STOP_ALL,
	DW_START_ALL,
	DW_GRIP,
	DW_FILLER, ///< under the right-hand buttons once the window has grown taller than they reach
};

/** What differs between the depots of the four vehicle kinds. */
struct DepotKind {
	StringId caption, sell_tip, sell_all_tip, renew_tip, matrix_tip, build_text, build_tip, clone_text, clone_tip, location_tip, list_tip;
	SpriteID sell, sell_all, renew, clone_cursor;
	// Bare command numbers; the callers OR in the matching error title below with
	// CommandWordTitle.
	uint8 cmd_halt, cmd_sell;
	StringId err_halt, err_sell, err_clone;
	// Cell size in pixels and the number of cells shown on opening. A train takes a whole row, so
	// its cell width of 1 serves as the horizontal resize step in pixels.
	uint8 cell_width, columns, rows, row_height;
	// Pixels added to the template so that the grid fits its cells exactly. Ships: the grid is 256
	// wide and 70 high, and 3 * 90 = 270 and 3 * 24 = 72, hence 14 and 2. Changing a cell size or
	// count means recomputing these.
	int8 grow_x, grow_y;
};

// Rows follow the numbering of the vehicle types from VEH_Train on, since KindOf indexes by the
// difference.
static constexpr DepotKind _depot_kinds[4] = {
    {STR_B800_DEPOT_CAPTION_TRAIN,
     STR_B804_DEPOT_SELL_TRAIN_TIP,
     STR_B809_DEPOT_SELL_ALL_TRAIN_TIP,
     STR_B80D_DEPOT_RENEW_TRAIN_TIP,
     STR_B811_DEPOT_MATRIX_TRAIN_TIP,
     STR_B815_DEPOT_NEW_VEHICLES,
     STR_B818_DEPOT_NEW_TRAIN_TIP,
     STR_B81C_DEPOT_CLONE_TRAIN,
     STR_B820_DEPOT_CLONE_TRAIN_TIP,
     STR_B825_DEPOT_LOCATION_TRAIN_TIP,
     STR_B82A_DEPOT_LIST_TRAIN_TIP,
     5990,
     5994,
     5998,
     5987,
     CMD_HALT_RESUME_TRAIN,
     CMD_SELL_OFF_RAIL_VEH,
     STR_B846_ERR_HALT_TRAIN,
     STR_B841_ERR_SELL_TRAIN,
     STR_B84A_ERR_CLONE_TRAIN,
     1,
     1,
     6,
     14,
     56,
     26},
    {STR_B801_DEPOT_CAPTION_ROAD,
     STR_B805_DEPOT_SELL_ROAD_TIP,
     STR_B80A_DEPOT_SELL_ALL_ROAD_TIP,
     STR_B80E_DEPOT_RENEW_ROAD_TIP,
     STR_B812_DEPOT_MATRIX_ROAD_TIP,
     STR_B815_DEPOT_NEW_VEHICLES,
     STR_B819_DEPOT_NEW_ROAD_TIP,
     STR_B81D_DEPOT_CLONE_ROAD,
     STR_B821_DEPOT_CLONE_ROAD_TIP,
     STR_B826_DEPOT_LOCATION_ROAD_TIP,
     STR_B82B_DEPOT_LIST_ROAD_TIP,
     5991,
     5995,
     5999,
     6004,
     CMD_HALT_RESUME_ROAD_VEH,
     CMD_SELL_OFF_ROAD_VEH,
     STR_B847_ERR_HALT_ROAD,
     STR_B842_ERR_SELL_ROAD,
     STR_B84B_ERR_CLONE_ROAD,
     56,
     5,
     5,
     14,
     24,
     0},
    {STR_B802_DEPOT_CAPTION_SHIP,
     STR_B806_DEPOT_SELL_SHIP_TIP,
     STR_B80B_DEPOT_SELL_ALL_SHIP_TIP,
     STR_B80F_DEPOT_RENEW_SHIP_TIP,
     STR_B813_DEPOT_MATRIX_SHIP_TIP,
     STR_B816_DEPOT_NEW_SHIPS,
     STR_B81A_DEPOT_NEW_SHIP_TIP,
     STR_B81E_DEPOT_CLONE_SHIP,
     STR_B822_DEPOT_CLONE_SHIP_TIP,
     STR_B827_DEPOT_LOCATION_SHIP_TIP,
     STR_B82C_DEPOT_LIST_SHIP_TIP,
     5992,
     5996,
     6000,
     6006,
     CMD_HALT_RESUME_SHIP,
     CMD_SELL_OFF_SHIP,
     STR_B848_ERR_HALT_SHIP,
     STR_B843_ERR_SELL_SHIP,
     STR_B84C_ERR_CLONE_SHIP,
     90,
     3,
     3,
     24,
     14,
     2},
    {STR_B803_DEPOT_CAPTION_AIRCRAFT,
     STR_B807_DEPOT_SELL_AIRCRAFT_TIP,
     STR_B80C_DEPOT_SELL_ALL_AIRCRAFT_TIP,
     STR_B810_DEPOT_RENEW_AIRCRAFT_TIP,
     STR_B814_DEPOT_MATRIX_AIRCRAFT_TIP,
     STR_B817_DEPOT_NEW_AIRCRAFT,
     STR_B81B_DEPOT_NEW_AIRCRAFT_TIP,
     STR_B81F_DEPOT_CLONE_AIRCRAFT,
     STR_B823_DEPOT_CLONE_AIRCRAFT_TIP,
     STR_B828_DEPOT_LOCATION_AIRCRAFT_TIP,
     STR_B82D_DEPOT_LIST_AIRCRAFT_TIP,
     5993,
     5997,
     6001,
     6008,
     CMD_HALT_RESUME_AIRCRAFT,
     CMD_SELL_OFF_AIRCRAFT,
     STR_B849_ERR_HALT_AIRCRAFT,
     STR_B844_ERR_SELL_AIRCRAFT,
     STR_B84D_ERR_CLONE_AIRCRAFT,
     74,
     4,
     3,
     24,
     40,
     2},
};

static constexpr SpriteID SPR_SELL_CHAIN = 6002;
/** Pixels of train the horizontal scrollbar shows when a train depot opens. */
static constexpr int TRAIN_DEPOT_VISIBLE_PIXELS = 290;
// Must equal the top of the grid widget; the hit test measures rows from here.
static constexpr int MATRIX_TOP = 14;

// The types from VEH_Train to VEH_Aircraft have to be consecutive for this lookup; the assert
// stops any other type from reading outside the table.
static const DepotKind &KindOf(uint8 type)
{
	assert(type >= VEH_Train && type <= VEH_Aircraft);
	return _depot_kinds[type - VEH_Train];
}

// Moving both opposite edges shifts a widget with the window, while moving just one of them
// stretches it. The grid, for example, moves its right and bottom edges and so takes up the added
// space.
static constexpr uint8 RIGHT_COLUMN = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 BOTTOM_ROW = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

// Shared by the four kinds: texts, sprites and tooltips that differ are 0 here and filled in by
// ShowDepotWindow. The horizontal scrollbar overlaps the grid's lowest 12 pixels, and the
// chain-sale button overlaps the sell button, until that function shortens the widgets for trains
// or hides the extras for the rest.
static constexpr GuiWidget _depot_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, GWF_MOVE_RIGHT, 14, 11, 292, 0, 13, 0, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, RIGHT_COLUMN, 14, 293, 304, 0, 13, 0, 0},
    {GW_ICON_BUTTON, RIGHT_COLUMN, 14, 268, 304, 14, 47, 0, 0},
    {GW_ICON_BUTTON, RIGHT_COLUMN, 14, 286, 304, 14, 47, SPR_SELL_CHAIN, STR_B808_DEPOT_SELL_CHAIN_TIP},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, RIGHT_COLUMN, 14, 268, 304, 48, 65, 0, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, RIGHT_COLUMN, 14, 268, 304, 66, 83, 0, 0},
    {GW_GRID, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, 14, 0, 255, 14, 83, 0x0101, 0},
    {GW_VSCROLL, RIGHT_COLUMN | GWF_MOVE_BOTTOM, 14, 256, 267, 14, 83, 0, 0},
    {GW_HSCROLL, GWF_MOVE_RIGHT | BOTTOM_ROW, 14, 0, 255, 72, 83, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, BOTTOM_ROW, 14, 0, 77, 84, 95, 0, 0},
    {GW_TEXT_BUTTON, BOTTOM_ROW, 14, 78, 155, 84, 95, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, GWF_MOVE_RIGHT | BOTTOM_ROW, 14, 156, 234, 84, 95, STR_B824_DEPOT_LOCATION, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, RIGHT_COLUMN | BOTTOM_ROW, 14, 235, 268, 84, 95, STR_B829_DEPOT_LIST, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, RIGHT_COLUMN | BOTTOM_ROW, 14, 269, 280, 84, 95, SPR_FLAG_VEH_STOPPED, STR_B82E_DEPOT_STOP_ALL_TIP},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, RIGHT_COLUMN | BOTTOM_ROW, 14, 281, 292, 84, 95, SPR_FLAG_VEH_RUNNING, STR_B82F_DEPOT_START_ALL_TIP},
    {GW_SIZE_GRIP, RIGHT_COLUMN | BOTTOM_ROW, 14, 293, 304, 84, 95, 0, 0},
    {GW_PLAIN_PANEL, RIGHT_COLUMN | GWF_MOVE_BOTTOM | GWF_HIDDEN, 14, 268, 304, 84, 83, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static void DepotWndProc(GuiWindow *w, GuiEvent *e);

static constexpr uint32 DEPOT_FLAGS =
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE;
// Indexed by vehicle type like _depot_kinds; the entries are alike because the differences are
// applied after opening.
static constexpr WindowTemplate _depot_window_templates[4] = {
    {-1, -1, 305, 96, WCLS_DEPOT, 0, DEPOT_FLAGS, _depot_widgets, DepotWndProc},
    {-1, -1, 305, 96, WCLS_DEPOT, 0, DEPOT_FLAGS, _depot_widgets, DepotWndProc},
    {-1, -1, 305, 96, WCLS_DEPOT, 0, DEPOT_FLAGS, _depot_widgets, DepotWndProc},
    {-1, -1, 305, 96, WCLS_DEPOT, 0, DEPOT_FLAGS, _depot_widgets, DepotWndProc},
};

/** The per-class data of a depot window. */
struct DepotWindowData {
	// Holds a vehicle index, not a position in the arrays, so it keeps its meaning when the list
	// is rebuilt or sorted.
	int16 sel; ///< index of the selected (dragged) vehicle, -1 none
	uint8 type;
	// Nonzero when the arrays no longer match the depot; the next redraw rebuilds them and clears
	// it.
	uint8 rebuild;
	// Allocated entries, as opposed to the counts below, which say how many are in use.
	uint16 vehicle_capacity, wagon_capacity;
	uint16 vehicle_count, wagon_count;
	// Owned by the window: grown by CopyToWindowArray and freed on WEV_CLOSING. The vehicles
	// pointed to are not owned. The second array holds the free wagon chains and stays empty for
	// the other kinds.
	const Vehicle **vehicles;
	const Vehicle **wagons;
};

static DepotWindowData &DataOf(GuiWindow *w)
{
	return WindowData<DepotWindowData>(w);
}

// Consumes the pick: it is cleared before the checks, so a vehicle of the wrong type is dropped
// rather than tried again on each frame. Returns nullptr when there is no usable pick.
const Vehicle *TakePickedVehicle(uint8 type)
{
	const uint16 index = _picked_vehicle;
	_picked_vehicle = INVALID_VEHICLE;
	if (index < FIRST_ORDINARY_VEHICLE || !IsValidVehicleIndex(index)) return nullptr;
	const Vehicle *v = GetVehicle(index);
	if (v->type != type) return nullptr;
	/* It was picked in a depot; a vehicle that has left since is no longer what the player clicked. */
	const bool in_depot = type == VEH_Train ? v->u.rail.track == TRACK_IN_DEPOT : IsVehicleInDepot(v);
	return in_depot ? v : nullptr;
}

/** The depot of the window is still there: a depot record on its tile, or a hangar's airport for aircraft. */
static bool DepotStillExists(const GuiWindow *w, uint8 type)
{
	const TileIndex tile = w->window_number;
	// Checked first because the lookups below need a tile on the map.
	if (tile >= MapSize()) return false;
	if (type == VEH_Aircraft) return IsTileType(tile, MP_STATION) && GetStation(GetStationIndex(tile)) != nullptr;
	return FindDepotAtTile(tile) != nullptr;
}

/** The parameter naming the depot: its town, or a hangar's station. */
static uint32 DepotNameParam(TileIndex tile, uint8 type)
{
	// 0xFFFF stands for no name when the station or depot is gone.
	if (type == VEH_Aircraft) return IsTileType(tile, MP_STATION) ? GetStationIndex(tile) : 0xFFFF;
	const Depot *d = FindDepotAtTile(tile);
	return d != nullptr ? d->town : 0xFFFF;
}

/** Splits the bottom buttons left of the list button into thirds of widget 12's right edge. */
static void SplitBottomButtons(GuiWindow *w)
{
	GuiWidget *wi = w->widgets;
	// Works from the current right edge, so it must run again after each resize. For a train depot
	// just opened the edge is 234 + 56 = 290: build ends at 96, clone spans 97 to 192 and location
	// starts at 193.
	const int right = wi[DW_LOCATION].right;
	wi[DW_BUILD].right = (uint16)(right / 3);
	wi[DW_CLONE].left = (uint16)(right / 3 + 1);
	wi[DW_CLONE].right = (uint16)(right * 2 / 3 - 1);
	wi[DW_LOCATION].left = (uint16)(right * 2 / 3);
}

/** The filler under the right-hand buttons shows only while it has room; at the template's height it is empty. */
static void FitRightFiller(GuiWindow *w)
{
	GuiWidget &f = w->widgets[DW_FILLER];
	// The template has top 84 and bottom 83, and only the bottom moves. A road depot grows by 0
	// and keeps it hidden; a ship depot grows by 2, giving bottom 85 and a visible strip.
	if (f.bottom < f.top) {
		f.display_flags |= GWF_HIDDEN;
	} else {
		f.display_flags &= (uint8)~GWF_HIDDEN;
	}
}

static void SetMatrixSize(GuiWindow *w)
{
	const DepotWindowData &d = DataOf(w);
	const uint cols = d.type == VEH_Train ? 1 : w->hscroll.visible;
	// The grid takes its columns in the low byte and its rows in the high byte: a road depot of 5
	// by 5 gives 0x0505, a train depot of 6 rows 0x0601. Trains pass 1 because their
	// hscroll.visible counts pixels, which would spill into the row byte.
	w->widgets[DW_MATRIX].data = (uint16)(cols | (uint)w->vscroll.visible << 8);
}

// Opens the depot's window, or returns the one already there without resetting it. The widget
// edits for trains come before the resize so that the altered edges move with the rest, and the
// grid size, button split and filler come last because they depend on the final size.
GuiWindow *ShowDepotWindow(uint32 tile, uint8 vehicle_type)
{
	const DepotKind &k = KindOf(vehicle_type);
	GuiWindow *w = OpenWindowOnce(&_depot_window_templates[vehicle_type - VEH_Train], tile);
	if (w == nullptr) return LookupWindow(WCLS_DEPOT, tile);

	/* CreateDepotListWindow: */
	DepotWindowData &d = DataOf(w);
	d.type = vehicle_type;
	d.sel = -1;
	d.rebuild = 1;
	w->owner = GetTileOwner(tile);
	// Tile 0 means that no orders are stashed, so opening a depot window drops those kept from an
	// earlier sale.
	_stashed_orders_tile = 0;

	GuiWidget *wi = w->widgets;
	wi[DW_CAPTION].data = k.caption;
	wi[DW_SELL].data = (uint16)k.sell;
	wi[DW_SELL].tooltip = k.sell_tip;
	wi[DW_SELL_ALL].data = (uint16)k.sell_all;
	wi[DW_SELL_ALL].tooltip = k.sell_all_tip;
	wi[DW_RENEW].data = (uint16)k.renew;
	wi[DW_RENEW].tooltip = k.renew_tip;
	wi[DW_MATRIX].tooltip = k.matrix_tip;
	wi[DW_BUILD].data = k.build_text;
	wi[DW_BUILD].tooltip = k.build_tip;
	wi[DW_CLONE].data = k.clone_text;
	wi[DW_CLONE].tooltip = k.clone_tip;
	wi[DW_LOCATION].tooltip = k.location_tip;
	wi[DW_LIST].tooltip = k.list_tip;
	if (vehicle_type == VEH_Train) {
		// Ends the sell button just before the chain-sale button, which starts at 286.
		wi[DW_SELL].right = 285;
		// Frees the 12 pixels of the horizontal scrollbar. What is left, plus the growth of 26, is
		// 58 + 26 = 84 pixels, exactly 6 rows of 14.
		wi[DW_MATRIX].bottom = (uint16)(wi[DW_MATRIX].bottom - 12);
	} else {
		// Only trains have chains to sell and a width to scroll; the -1 ends the widget list.
		SetWidgetListHidden(w, true, DW_SELL_CHAIN, DW_HSCROLL, -1);
	}

	w->resize_step_x = k.cell_width;
	w->resize_step_y = k.row_height;
	w->vscroll.visible = k.rows;
	w->hscroll.visible = k.columns;
	ResizeWindowBy(w, k.grow_x, k.grow_y);
	KeepGrownWindowOnScreen(w);
	// From here on the value counts pixels of train instead of columns, which is why code using it
	// as a column count tests for trains first.
	if (vehicle_type == VEH_Train) w->hscroll.visible = TRAIN_DEPOT_VISIBLE_PIXELS;
	// The size reached on opening becomes the smallest one, so the starting number of cells stays
	// visible.
	w->min_width = w->width;
	w->min_height = w->height;
	SetMatrixSize(w);
	SplitBottomButtons(w);
	FitRightFiller(w);
	return w;
}

/** Length of a train chain in eighths of a full part. */
static int ChainLength(const Vehicle *v)
{
	int len = 0;
	for (; v != nullptr; v = v->next)
		len += v->u.rail.part_length;
	return len;
}

/** Copies a list into an array the window owns, grown with realloc. */
static void CopyToWindowArray(const std::vector<Vehicle *> &from, const Vehicle ***array, uint16 *capacity, uint16 *count)
{
	// The counts are 16 bits wide, so a longer list is cut at 65535 entries.
	const uint16 n = (uint16)std::min<size_t>(from.size(), 0xFFFF);
	// The array grows but does not shrink. A null array with capacity 0 is a valid start, since
	// realloc then allocates; an empty list leaves it null.
	if (n > *capacity) {
		const Vehicle **grown = (const Vehicle **)realloc((void *)*array, n * sizeof(**array));
		if (grown == nullptr) error("Out of memory for the depot's vehicles");
		*array = grown;
		*capacity = n;
	}
	std::copy_n(from.begin(), n, *array);
	*count = n;
}

// Does the work only when marked stale, so repeated redraws are cheap. The arrays keep vehicle
// pointers between rebuilds, so a change in the depot's contents has to reach the window as
// WEV_DATA_CHANGED.
static void RebuildDepotList(GuiWindow *w)
{
	DepotWindowData &d = DataOf(w);
	if (!d.rebuild) return;
	std::vector<Vehicle *> vehicles, wagons;
	BuildDepotVehicleList(d.type, w->window_number, &vehicles, d.type == VEH_Train ? &wagons : nullptr);
	CopyToWindowArray(vehicles, &d.vehicles, &d.vehicle_capacity, &d.vehicle_count);
	CopyToWindowArray(wagons, &d.wagons, &d.wagon_capacity, &d.wagon_count);
	// Sorts the vehicles alone; free wagon chains keep the order in which they were collected.
	SortVehiclesByUnitNumber(d.vehicles, d.vehicle_count);
	d.rebuild = 0;
}

// The offsets used here and the areas tested in GetVehicleFromDepotWndPt belong together: moving
// the flag or the image means moving the click areas too.
static void DrawVehicleInDepot(const GuiWindow *w, const DepotWindowData &d, const Vehicle *v, int x, int y)
{
	const DepotKind &k = KindOf(d.type);
	const uint16 sel = d.sel < 0 ? INVALID_VEHICLE : (uint16)d.sel;
	switch (d.type) {
	case VEH_Train:
		DrawTrainImage(v, x + 21, y, w->hscroll.visible + 4, w->hscroll.first, sel);
		// Rounded up to whole parts: lengths 8 + 8 + 4 make 20 eighths, and (20 + 7) / 8 shows 3.
		SetDParam(0, (uint32)(ChainLength(v) + 7) / 8);
		DrawTextRightAligned(w->widgets[DW_MATRIX].right - 1, y + 4, STR_B831_DEPOT_PARTS, 0);
		break;
	case VEH_Road:
		DrawRoadVehImage(v, x + 24, y, sel);
		break;
	case VEH_Ship:
		DrawShipImage(v, x + 19, y, sel);
		break;
	default:
		DrawAircraftImage(v, x + 12, y, sel);
		break;
	}
	const SpriteID flag = (v->vehstatus & VS_STOPPED) ? SPR_FLAG_VEH_STOPPED : SPR_FLAG_VEH_RUNNING;
	// Low rows put the flag beside the unit number, the 24-pixel rows of ships and aircraft put it
	// underneath.
	if (k.row_height == 14) {
		DrawImage(flag, x + 15, y);
	} else {
		DrawImage(flag, x, y + 12);
	}
	SetDParam(0, v->unit_number);
	// Marks a vehicle as old in the last year of its life and after: with a lifespan of 5490 days
	// the other text starts at an age of 5125.
	DrawText(x, y + 2, v->age > v->lifespan_days - 366 ? STR_B833_UNIT_NUMBER_OLD : STR_B832_UNIT_NUMBER, 0);
}

static void DrawDepotWindow(GuiWindow *w)
{
	DepotWindowData &d = DataOf(w);
	const DepotKind &k = KindOf(d.type);
	const TileIndex tile = w->window_number;
	RebuildDepotList(w);

	if (d.type == VEH_Train) {
		// The extra row is the empty one at the end, where a dragged part can be dropped without
		// joining a chain.
		SetVerticalScrollItems(w, d.vehicle_count + d.wagon_count + 1u);
		// Eight eighths, one full part, is the least width, so an empty depot still gives the
		// scrollbar a sensible range.
		int longest = 8;
		for (uint i = 0; i < d.vehicle_count; i++)
			longest = std::max(longest, ChainLength(d.vehicles[i]));
		for (uint i = 0; i < d.wagon_count; i++)
			longest = std::max(longest, ChainLength(d.wagons[i]));
		SetHorizontalScrollItems(w, (uint)WagonLengthToPixels(longest));
	} else {
		// Rounds up to whole rows: 7 vehicles in 5 columns give (7 + 4) / 5 = 2.
		SetVerticalScrollItems(w, (d.vehicle_count + w->hscroll.visible - 1u) / w->hscroll.visible);
	}

	// A player looking at another owner's depot keeps the grid, location and list buttons but none
	// that change its contents. DropOnSell relies on this disabled state.
	const bool foreign = GetTileOwner(tile) != _interactive_player;
	SetWidgetListDisabled(w, foreign, DW_SELL, DW_SELL_CHAIN, DW_SELL_ALL, DW_RENEW, DW_BUILD, DW_CLONE, DW_STOP_ALL, DW_START_ALL, -1);

	SetDParam(0, DepotNameParam(tile, d.type));
	DrawWindowWidgets(w);

	const uint cols = d.type == VEH_Train ? 1 : w->hscroll.visible;
	// The scrollbar counts rows, so its position is multiplied by the columns to get an array
	// index.
	const uint first = w->vscroll.first * cols;
	const uint end = first + (uint)w->vscroll.visible * cols;
	int x = 2, y = 15;
	uint i = first;
	for (; i < end && i < d.vehicle_count; i++) {
		DrawVehicleInDepot(w, d, d.vehicles[i], x, y);
		x += k.cell_width;
		if ((i + 1) % cols == 0) {
			x = 2;
			y += k.row_height;
		}
	}
	if (d.type != VEH_Train) return;
	const uint16 sel = d.sel < 0 ? INVALID_VEHICLE : (uint16)d.sel;
	// Free wagons continue the row count after the trains. With 4 trains and the list scrolled to
	// row 5, the loop above draws nothing and i stays 5, so drawing starts at wagon chain 1. If
	// trains fill the view, i has reached end and no wagon is drawn.
	for (uint j = i >= d.vehicle_count ? i - d.vehicle_count : 0; i < end && j < d.wagon_count; i++, j++) {
		const Vehicle *chain = d.wagons[j];
		// Starts 29 pixels right of where trains start, to leave room for the label, and passes 0
		// as scroll offset: wagon rows do not scroll sideways, and the hit test allows for that.
		DrawTrainImage(chain, 52, y, w->hscroll.visible - 29, 0, sel);
		DrawText(2, y + 2, STR_B830_DEPOT_FREE_WAGONS, 0);
		SetDParam(0, GetVehicleChainLength(chain));
		DrawTextRightAligned(w->widgets[DW_MATRIX].right - 1, y + 4, STR_B831_DEPOT_PARTS, 0);
		y += 14;
	}
}

// Finds the vehicle at a point of the window and which part of its cell was hit. For trains *head
// gets the first vehicle of the row and *veh the part under the pointer, which is null behind the
// last one; callers must accept a vehicle hit with a null *veh.
int GetVehicleFromDepotWndPt(const GuiWindow *w, int x, int y, const Vehicle **veh, const Vehicle **head)
{
	const DepotWindowData &d = WindowData<DepotWindowData>(w);
	const DepotKind &k = KindOf(d.type);
	*veh = nullptr;
	if (head != nullptr) *head = nullptr;

	const GuiWidget &matrix = w->widgets[DW_MATRIX];
	if (y < MATRIX_TOP || x < 0 || x > matrix.right) return DEPOT_HIT_NOTHING;
	const uint row = (uint)(y - MATRIX_TOP) / k.row_height;
	// Rows are checked against the visible count because the grid's bottom edge is not tested.
	if (row >= w->vscroll.visible) return DEPOT_HIT_NOTHING;

	uint col = 0;
	int xm = 0, ym = (y - MATRIX_TOP) % k.row_height;
	if (d.type == VEH_Train) {
		// Train images are drawn at 2 + 21 = 23, so x is now relative to the image and negative
		// over the number and flag.
		x -= 23;
	} else {
		col = (uint)x / k.cell_width;
		if (col >= w->hscroll.visible) return DEPOT_HIT_NOTHING;
		xm = x % k.cell_width;
	}
	const uint cols = d.type == VEH_Train ? 1 : w->hscroll.visible;
	const uint pos = col + cols * (row + w->vscroll.first);
	// Below the last train row the point still counts as a vehicle hit, with both pointers null,
	// so that a part can be dropped there. The other kinds have nothing to rearrange.
	if (pos >= (uint)d.vehicle_count + d.wagon_count) return d.type == VEH_Train ? DEPOT_HIT_VEHICLE : DEPOT_HIT_NOTHING;

	const Vehicle *v;
	int skip = 0;
	if (pos < d.vehicle_count) {
		v = d.vehicles[pos];
		skip = w->hscroll.first;
	} else {
		v = d.wagons[pos - d.vehicle_count];
		// Undoes the further shift of the wagon images; skip stays 0 as these rows do not scroll.
		x -= _train_image_width;
	}

	switch (d.type) {
	case VEH_Road:
		*veh = v;
		// Across a road vehicle's cell, 0 to 16 is the unit number, 17 to 23 the flag and the rest
		// the image.
		return xm > 23 ? DEPOT_HIT_VEHICLE : xm <= 16 ? DEPOT_HIT_OPEN : DEPOT_HIT_START_STOP;
	case VEH_Ship:
		*veh = v;
		return xm > 18 ? DEPOT_HIT_VEHICLE : ym <= 10 ? DEPOT_HIT_OPEN : DEPOT_HIT_START_STOP;
	case VEH_Aircraft:
		*veh = v;
		return xm > 11 ? DEPOT_HIT_VEHICLE : ym > 12 ? DEPOT_HIT_START_STOP : DEPOT_HIT_OPEN;
	default:
		break;
	}

	if (head != nullptr) *head = v;
	*veh = v;
	// Over a front engine's row, window positions below 13 are the number and 13 to 22 the flag. A
	// chain without a front engine goes on to the search below, where a negative x ends at its
	// first vehicle.
	if (x < 0 && IsFrontEngine(v)) return x < -10 ? DEPOT_HIT_OPEN : DEPOT_HIT_START_STOP;
	// Converts pixels to eighths of a part, adding what is scrolled off, then walks the chain. If
	// _train_image_width were 29, x = 40 unscrolled gives 320 / 29 = 11; a first part of 8 leaves
	// 3, the next takes it below zero, so the second part is hit.
	int eighths = x * 8 / _train_image_width + skip * 8 / _train_image_width;
	const Vehicle *part = v;
	while (part != nullptr && (eighths -= part->u.rail.part_length) >= 0)
		part = part->next;
	/* An articulated part belongs to the vehicle in front of it. */
	while (part != nullptr && IsArticulatedPart(part))
		part = GetPrevVehicleInChain(const_cast<Vehicle *>(part));
	*veh = part;
	return DEPOT_HIT_VEHICLE;
}

// Puts the part moved in front of the part it was dropped on, by naming that part's predecessor as
// destination. With wagon null but head set it goes to the end of that chain; with both null the
// destination is INVALID_VEHICLE.
void MoveDraggedTrainPart(const Vehicle *wagon, uint16 moved, const Vehicle *head)
{
	if (!IsValidVehicleIndex(moved)) return;
	const Vehicle *src = GetVehicle(moved);
	if (wagon == src) return;
	const Vehicle *dst = nullptr;
	if (wagon != nullptr) {
		dst = GetPrevVehicleInChain(const_cast<Vehicle *>(wagon));
		// The first vehicle of a chain has no predecessor, so a drop on it does nothing.
		if (dst == nullptr) return;
	} else if (head != nullptr) {
		dst = GetEndOfVehicleChain(const_cast<Vehicle *>(head));
	}
	// The part is already right behind its destination, so no command is needed.
	if (dst == src) return;
	// The low 16 bits carry the vehicle moved, the high 16 its destination: vehicle 300 behind 513
	// gives 0x0201012C.
	DoCommandP(src->tile, src->index | (uint32)(dst == nullptr ? INVALID_VEHICLE : dst->index) << 16, _ctrl_pressed ? 1 : 0, nullptr,
	           CMD_MOVE_RAIL_VEHICLE | CommandWordTitle(STR_B845_ERR_MOVE_TRAIN));
}

// Callback of the clone command. It learns the vehicle's kind from the new vehicle itself, through
// _new_vehicle_index, and hands over to the callback of that kind.
void AfterDuplicateAnyVehicle(bool success, TileIndex tile, uint32 p1, uint32 p2)
{
	if (!success || !IsValidVehicleIndex(_new_vehicle_index)) return;
	switch (GetVehicle(_new_vehicle_index)->type) {
	case VEH_Train:
		AfterDuplicateTrain(success, tile, p1, p2);
		break;
	case VEH_Road:
		AfterDuplicateRoadVeh(success, tile, p1, p2);
		break;
	case VEH_Ship:
		AfterDuplicateShip(success, tile, p1, p2);
		break;
	case VEH_Aircraft:
		AfterDuplicateAircraft(success, tile, p1, p2);
		break;
	default:
		break;
	}
}

void CloneVehicleFromDepot(const Vehicle *v, const GuiWindow *w)
{
	// A click on a wagon or middle part stands for the whole train. A chain without a front engine
	// is refused, and the placement then stays active for another try.
	if (v->type == VEH_Train && !IsFrontEngine(v)) {
		v = GetFirstVehicleInChain(const_cast<Vehicle *>(v));
		if (!IsFrontEngine(v)) return;
	}
	// Sent for this window's tile, not the vehicle's, because the model may be standing elsewhere.
	// The placement ends afterwards whether or not the command succeeded.
	DoCommandP(w->window_number, v->index, _ctrl_pressed ? 1 : 0, AfterDuplicateAnyVehicle,
	           CMD_DUPLICATE_VEHICLE | CommandWordTitle(KindOf(v->type).err_clone));
	CancelPlacement();
}

static void DepotClick(GuiWindow *w, int x, int y)
{
	DepotWindowData &d = DataOf(w);
	const Vehicle *v, *head;
	const int mode = GetVehicleFromDepotWndPt(w, x, y, &v, &head);

	/* A placement in progress (this window's clone mode, an orders window's go-to) takes the vehicle clicked. */
	if (_placement.place_mode != PLACE_MODE_NONE && mode <= 0) {
		// A train is taken as a whole, so its row's first vehicle counts rather than the part
		// under the pointer. Positive hit codes fall through to the switch.
		const Vehicle *picked = d.type == VEH_Train ? head : v;
		if (picked != nullptr) _picked_vehicle = picked->index;
		return;
	}

	switch (mode) {
	case DEPOT_HIT_START_STOP:
		DoCommandP(v->tile, v->index, 0, nullptr, KindOf(d.type).cmd_halt | CommandWordTitle(KindOf(d.type).err_halt));
		break;
	case DEPOT_HIT_OPEN:
		if (d.type != VEH_Train || IsFrontEngine(v)) OpenVehicleView(v);
		break;
	case DEPOT_HIT_VEHICLE:
		// With a train part already selected, a click acts as the drop. The selection is cleared
		// before the move so that it cannot be applied twice.
		if (d.type == VEH_Train && d.sel != -1) {
			const uint16 moved = (uint16)d.sel;
			d.sel = -1;
			MarkWindowDirty(w);
			MoveDraggedTrainPart(v, moved, head);
		} else if (v != nullptr) {
			d.sel = (int16)v->index;
			MarkWindowDirty(w);
			uint16 image;
			switch (v->type) {
			case VEH_Train:
				image = GetTrainSpriteForDirection(v, 6);
				break;
			case VEH_Road:
				image = RoadVehImageForFacing(v, 6);
				break;
			case VEH_Ship:
				image = ShipImageForFacing(v, 6);
				break;
			default:
				image = AircraftImageForFacing(v, 6);
				break;
			}
			// The pointer now shows the vehicle in its owner's colours; letting go arrives as
			// WEV_DRAG_RELEASED.
			BeginPlacementForWindow((int32)(image | GetVehicleColourPalette(v)), PLACE_MODE_DRAG_DROP, w);
		}
		break;
	default:
		break;
	}
}

/** The dragged vehicle, when it is still in use in this depot's kind. */
static const Vehicle *SelectedVehicle(GuiWindow *w)
{
	DepotWindowData &d = DataOf(w);
	// The index is looked up again on each use because the vehicle may have been sold, and its
	// slot reused by another kind, during the drag.
	if (d.sel < 0 || !IsValidVehicleIndex((uint)d.sel)) return nullptr;
	const Vehicle *v = GetVehicle((uint)d.sel);
	return v->type == d.type ? v : nullptr;
}

// A drop on the vehicle dragged counts as a plain click: it opens the vehicle's window, or with
// Ctrl turns a train part round. For trains, any other spot that counts as a vehicle hit moves the
// part there; the other kinds ignore it.
static void DropOnMatrix(GuiWindow *w, int x, int y)
{
	DepotWindowData &d = DataOf(w);
	// Has to be read before the selection is cleared on the next line.
	const Vehicle *sel = SelectedVehicle(w);
	d.sel = -1;
	MarkWindowDirty(w);
	if (sel == nullptr) return;

	const Vehicle *v, *head;
	if (d.type == VEH_Train) {
		if (GetVehicleFromDepotWndPt(w, x, y, &v, &head) != DEPOT_HIT_VEHICLE) return;
		if (v == sel) {
			if (_ctrl_pressed) {
				DoCommandP(v->tile, v->index, 1, nullptr, CMD_FLIP_TRAIN_DIRECTION | CommandWordTitle(STR_B84E_ERR_FLIP_TRAIN));
			} else if (head != nullptr && IsFrontEngine(head)) {
				OpenTrainWindow(head);
			}
		} else {
			MoveDraggedTrainPart(v, sel->index, head);
		}
		return;
	}
	if (GetVehicleFromDepotWndPt(w, x, y, &v, nullptr) == DEPOT_HIT_VEHICLE && v == sel) OpenVehicleView(v);
}

static void DropOnSell(GuiWindow *w, int widget)
{
	DepotWindowData &d = DataOf(w);
	// The release can land on a greyed-out button; the drag then ends without a sale.
	if (IsWidgetDisabled(w, DW_SELL) || d.sel < 0 || IsWidgetDisabled(w, (uint)widget)) {
		d.sel = -1;
		MarkWindowDirty(w);
		return;
	}
	const Vehicle *v = SelectedVehicle(w);
	PressWidgetButton(w, (uint)widget);
	d.sel = -1;
	MarkWindowDirty(w);
	if (v == nullptr) return;

	uint32 p2 = 0;
	// 1 sells the chain rather than the single part; Ctrl on the ordinary sell button does the
	// same as the chain button.
	if (d.type == VEH_Train && (widget == DW_SELL_CHAIN || _ctrl_pressed)) p2 = 1;
	/* The orders of a vehicle sold here go to the next vehicle bought here. */
	if (d.type != VEH_Train || IsFrontEngine(v)) {
		// Done before the sale, while the vehicle and its orders still exist. A train's wagons and
		// middle parts are skipped.
		StashVehicleOrders(v, &_stashed_orders);
		_stashed_orders_tile = v->tile;
	}
	const DepotKind &k = KindOf(d.type);
	// A refused sale leaves the vehicle with its orders, so the stash is marked empty again.
	if (!DoCommandP(v->tile, v->index, p2, nullptr, k.cmd_sell | CommandWordTitle(k.err_sell))) _stashed_orders_tile = 0;
}

static void OpenSellAllConfirmation(GuiWindow *w);

// Drawing only skips a vanished depot; the every-frame event is what closes its window. Both test
// the tile anew, since the depot can disappear while the window is open.
static void DepotWndProc(GuiWindow *w, GuiEvent *e)
{
	DepotWindowData &d = DataOf(w);
	const TileIndex tile = w->window_number;
	switch (e->kind) {
	case WEV_OPENED:
		d.sel = -1;
		d.rebuild = 1;
		break;
	case WEV_REDRAW:
		if (!DepotStillExists(w, d.type)) return;
		DrawDepotWindow(w);
		break;
	case WEV_EVERY_FRAME:
		if (!DepotStillExists(w, d.type)) {
			CloseWindow(w);
			return;
		}
		// A window takes the pick only while its clone button is lowered; otherwise the pick is
		// left for the other users of a placement.
		if (IsWidgetLowered(w, DW_CLONE) && _picked_vehicle != INVALID_VEHICLE) {
			if (const Vehicle *v = TakePickedVehicle(d.type); v != nullptr) CloneVehicleFromDepot(v, w);
		}
		break;
	case WEV_DATA_CHANGED:
		d.rebuild = 1;
		MarkWindowDirty(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case DW_MATRIX:
			DepotClick(w, e->x, e->y);
			break;
		case DW_SELL_ALL:
			if (d.vehicle_count + d.wagon_count > 0) OpenSellAllConfirmation(w);
			break;
		case DW_RENEW:
			DoCommandP(tile, d.type, 0, nullptr, CMD_RENEW_DEPOT_CONTENTS);
			break;
		case DW_BUILD:
			CancelPlacement();
			ShowBuildVehicleWindow(tile, d.type);
			break;
		case DW_CLONE:
			SetWidgetLowered(w, DW_CLONE, !IsWidgetLowered(w, DW_CLONE));
			MarkWidgetDirty(w, DW_CLONE);
			if (IsWidgetLowered(w, DW_CLONE)) {
				// Forgets an earlier pick, which the next frame would otherwise clone at once.
				_picked_vehicle = INVALID_VEHICLE;
				BeginPlacementForWindow((int32)KindOf(d.type).clone_cursor, PLACE_MODE_TILE, w);
				/* Starting the placement may have raised the button through the old owner's cancellation. */
				SetWidgetLowered(w, DW_CLONE, true);
			} else {
				CancelPlacement();
			}
			break;
		case DW_LOCATION:
			CentreMainViewOnTile(tile);
			break;
		case DW_LIST:
			OpenDepotVehicleList(GetTileOwner(tile), d.type, tile);
			break;
		case DW_STOP_ALL:
		case DW_START_ALL:
			// Both buttons share one command: the low bits name the vehicle type and 0x20 asks for
			// starting instead of stopping.
			DoCommandP(tile, 0, d.type | (e->widget == DW_START_ALL ? 0x20u : 0u), nullptr, CMD_HALT_RESUME_MANY);
			break;
		default:
			break;
		}
		break;
	case WEV_DRAG_RELEASED:
		switch (e->widget) {
		case DW_MATRIX:
			DropOnMatrix(w, e->x, e->y);
			break;
		case DW_SELL:
		case DW_SELL_CHAIN:
			DropOnSell(w, e->widget);
			break;
		default:
			// Letting go over anything else abandons the drag.
			d.sel = -1;
			MarkWindowDirty(w);
			break;
		}
		break;
	// Clone mode also accepts a vehicle clicked in the world, if it is of this depot's kind.
	case WEV_PLACE_AT_TILE: {
		const Vehicle *v = VehicleUnderCursor();
		if (v != nullptr && v->type == d.type) CloneVehicleFromDepot(v, w);
		break;
	}
	case WEV_PLACING_CANCELLED:
		SetWidgetLowered(w, DW_CLONE, false);
		MarkWidgetDirty(w, DW_CLONE);
		break;
	case WEV_RESIZED: {
		const DepotKind &k = KindOf(d.type);
		// Pixels become cells: a road depot made 28 pixels higher gains 2 rows, one 112 pixels
		// wider gains 2 columns. For trains the width is counted in pixels, as the divisor is 1.
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / k.row_height);
		w->hscroll.visible = (uint16)(w->hscroll.visible + e->dx / k.cell_width);
		SetMatrixSize(w);
		SplitBottomButtons(w);
		FitRightFiller(w);
		break;
	}
	case WEV_CLOSING:
		// The purchase list opened from this depot closes along with it.
		CloseWindowByKey(WCLS_PURCHASE_LIST, tile);
		free((void *)d.vehicles);
		free((void *)d.wagons);
		// Nulled and zeroed together, so that counts and capacities do not outlive the freed
		// arrays.
		d.vehicles = d.wagons = nullptr;
		d.vehicle_count = d.wagon_count = d.vehicle_capacity = d.wagon_capacity = 0;
		break;
	default:
		break;
	}
}

// Ends a drag in the depot window on this vehicle's tile, whichever vehicle is being dragged
// there. Outside a drag, or with no such window open, it does nothing.
void AbortDepotVehicleDrag(Vehicle *v)
{
	if (_pointer_mode != POINTER_DRAG_DROP) return;
	GuiWindow *w = LookupWindow(WCLS_DEPOT, v->tile);
	if (w == nullptr) return;
	DataOf(w).sel = -1;
	MarkWindowDirty(w);
	CancelPlacement();
}

/* ---------------------------------------------------------------------------------------------------------------
 * Selling everything in the depot.
 * ------------------------------------------------------------------------------------------------------------- */

struct SellAllData {
	// Copied from the depot window on opening, so the confirmation does not depend on that window
	// staying open.
	uint8 type;
};

// The click handler uses plain indexes into this table: 3 is the no button, 4 the yes button.
static constexpr GuiWidget _depot_sell_all_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 4, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 4, 11, 299, 0, 13, STR_B835_SELL_ALL_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, 4, 0, 299, 14, 71, 0, 0},
    {GW_TEXT_BUTTON, 0, 12, 85, 144, 52, 63, STR_B839_SELL_ALL_NO, STR_B83B_SELL_ALL_NO_TIP},
    {GW_TEXT_BUTTON, 0, 12, 155, 214, 52, 63, STR_B83A_SELL_ALL_YES, STR_B83C_SELL_ALL_YES_TIP},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static void DepotSellAllWndProc(GuiWindow *w, GuiEvent *e);

static constexpr WindowTemplate _depot_sell_all_window_template = {
    -2,
    -2,
    300,
    72,
    WCLS_SELL_ALL_CONFIRM,
    WCLS_DEPOT,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _depot_sell_all_widgets,
    DepotSellAllWndProc,
};

static void DepotSellAllWndProc(GuiWindow *w, GuiEvent *e)
{
	const uint8 type = WindowData<SellAllData>(w).type;
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		// Set after the widgets are drawn and right before the line that uses it; aircraft name a
		// station, the other kinds a town.
		SetDParam(0, DepotNameParam(w->window_number, type));
		DrawTextCentred(150, 25, type == VEH_Aircraft ? STR_B837_SELL_ALL_LINE_STATION : STR_B836_SELL_ALL_LINE_TOWN, 0);
		DrawTextCentred(150, 38, STR_B838_SELL_ALL_QUESTION, 0);
		break;
	case WEV_CLICK:
		if (e->widget == 4) {
			// The window number is the depot's tile, so the command needs nothing from the depot
			// window.
			DoCommandP(w->window_number, type, 0, nullptr, CMD_SELL_OFF_DEPOT_CONTENTS);
			CloseWindow(w);
		} else if (e->widget == 3) {
			CloseWindow(w);
		}
		break;
	default:
		break;
	}
}

static void OpenSellAllConfirmation(GuiWindow *depot)
{
	// Replaces an earlier question about the same depot, leaving one at a time for each tile.
	CloseWindowByKey(WCLS_SELL_ALL_CONFIRM, depot->window_number);
	GuiWindow *w = LocalAllocateWindowDesc(&_depot_sell_all_window_template, depot->window_number);
	if (w == nullptr) return;
	WindowData<SellAllData>(w).type = DataOf(depot).type;
	w->owner = depot->owner;
}
