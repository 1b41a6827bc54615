/** @file vehicle_gui.cpp The vehicle list windows of the four vehicle types and four list kinds, and their sorting. */
#include "gui/vehicle_gui.h"

#include "core/player.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/build_vehicle_gui.h"
#include "gui/gui.h"
#include "gui/vehicle_image.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// One window procedure runs the vehicle lists of all four types, whether for a company, a station,
// a depot or a set of shared orders. What a window lists is packed into its window number:
// company, kind, type and a parameter. Changes merely set flags in the window's data; the next
// redraw collects the vehicles if asked, sorts them and then draws the visible rows. The
// comparators take direction and cached names from file statics, which SortVehicleList must set
// before each sort. The lists hold plain vehicle pointers, so they have to be flagged for
// rebuilding when the set of vehicles changes.
enum VehicleListWidget : uint {
	VLW_CLOSE,
	VLW_CAPTION,
	VLW_PIN,
	VLW_SORT_ORDER,
	VLW_SORT_CRITERION,
	VLW_SORT_ARROW,
	VLW_SORT_FILLER,
	VLW_LIST,
	VLW_SCROLLBAR,
	VLW_OTHER_FILLER,
	VLW_NEW_VEHICLES,
	VLW_MANAGE,
	VLW_MANAGE_ARROW,
	VLW_STOP_ALL,
	VLW_START_ALL,
	VLW_FILLER,
	VLW_GRIP,
};

static constexpr uint32 VL_DESCENDING = 1;
// Puts the pointers already held in order again; enough when values changed but the vehicles are
// the same.
static constexpr uint32 VL_RESORT = 2;
// Collects the vehicles anew. RefreshVehicleList turns this into VL_RESORT afterwards, so it need
// not be combined with it.
static constexpr uint32 VL_REBUILD = 4;
// Game ticks between automatic resorts, which pick up values such as age and profit that change
// without flagging the list.
static constexpr int16 RESORT_INTERVAL = 740;

/** The remembered sort of each vehicle type; not saved. */
struct VehicleSortSetting {
	uint8 descending;
	// Index into both _vehicle_list_comparators and _vehicle_sort_listing.
	uint8 criterion;
};
static VehicleSortSetting _vehicle_sort_settings[4];
/** Read by every comparator during a sort: bit 0 descending. */
static uint8 _vehicle_list_descending;

void ResetVehicleListSorting()
{
	// All zero means ascending by unit number. Windows already open keep their own copy of the
	// sort.
	memset(_vehicle_sort_settings, 0, sizeof(_vehicle_sort_settings));
}

/* ---------------------------------------------------------------------------------------------------------------
 * Comparators of vehicle pointers; all but the unit number fall back to the unit number.
 * ------------------------------------------------------------------------------------------------------------- */

static const Vehicle *VehA(const void *a)
{
	// qsort passes the address of an array element, and the elements are pointers themselves,
	// hence the double indirection.
	return *(const Vehicle *const *)a;
}
static int Finish(int r, const Vehicle *a, const Vehicle *b)
{
	// The tie-break is applied before the reversal, so a descending list is the exact mirror of
	// the ascending one: equal profits of units 3 and 7 show 7 first.
	if (r == 0) r = (int)a->unit_number - (int)b->unit_number;
	return (_vehicle_list_descending & 1) ? -r : r;
}
static int Sign64(int64 v)
{
	// Cutting a 64-bit difference down to int could lose its sign or turn it into zero, as
	// 4294967296 would; reducing it to -1, 0 or 1 avoids that.
	return v < 0 ? -1 : v > 0 ? 1 : 0;
}

static int CompareVehiclesByUnitNumber(const void *a, const void *b)
{
	const int r = (int)VehA(a)->unit_number - (int)VehA(b)->unit_number;
	return (_vehicle_list_descending & 1) ? -r : r;
}

static uint16 DefaultVehicleName(uint8 type)
{
	switch (type) {
	case VEH_Train:
		return STR_6002_TRAIN;
	case VEH_Road:
		return STR_6003_ROAD_VEHICLE;
	case VEH_Ship:
		return STR_6004_SHIP;
	default:
		return STR_6005_AIRCRAFT;
	}
}
static bool HasCustomName(const Vehicle *v)
{
	// A vehicle counts as named once its string differs from the default for its type.
	return v->name_string != DefaultVehicleName(v->type);
}

/** The last two names formatted, with their vehicles; emptied before every sort. */
struct VehicleNameCache {
	// Slot 0 serves the left operand and slot 1 the right one, so that formatting one name does
	// not overwrite the other during strcmp.
	const Vehicle *vehicle[2];
	char name[2][64];
};
static VehicleNameCache _vehicle_name_cache;

static const char *CachedVehicleName(uint slot, const Vehicle *v)
{
	VehicleNameCache &c = _vehicle_name_cache;
	// The key is the vehicle's address alone, so a rename goes unnoticed within the cache;
	// SortVehicleList clears both slots for that reason.
	if (c.vehicle[slot] != v) {
		c.vehicle[slot] = v;
		// Unnamed vehicles keep an empty text. In ascending order they come before the named ones,
		// and among themselves they fall back to the unit number.
		c.name[slot][0] = '\0';
		if (HasCustomName(v)) {
			SetDParam(0, v->unit_number);
			GetString(c.name[slot], v->name_string, lastof(c.name[slot]));
		}
	}
	return c.name[slot];
}
static int CompareVehiclesByName(const void *a, const void *b)
{
	return Finish(strcmp(CachedVehicleName(0, VehA(a)), CachedVehicleName(1, VehA(b))), VehA(a), VehA(b));
}
static int CompareVehiclesByAge(const void *a, const void *b)
{
	// Widening before the subtraction keeps the difference from overflowing; the two profit
	// comparators do the same.
	return Finish(Sign64((int64)VehA(a)->age - VehA(b)->age), VehA(a), VehA(b));
}
static int CompareVehiclesByProfitThisYear(const void *a, const void *b)
{
	return Finish(Sign64((int64)VehA(a)->year_profit - VehA(b)->year_profit), VehA(a), VehA(b));
}
static int CompareVehiclesByProfitLastYear(const void *a, const void *b)
{
	return Finish(Sign64((int64)VehA(a)->prior_year_profit - VehA(b)->prior_year_profit), VehA(a), VehA(b));
}
static void SumCapacities(const Vehicle *v, int sums[12])
{
	for (uint i = 0; i < 12; i++)
		sums[i] = 0;
	for (; v != nullptr; v = v->next) {
		// Adds up the whole chain. The check guards the array, as a cargo type of 12 or more would
		// write past its end.
		if (v->cargo_type < 12) sums[v->cargo_type] += v->capacity;
	}
}
static int CompareVehiclesByCargo(const void *a, const void *b)
{
	int sa[12], sb[12];
	SumCapacities(VehA(a), sa);
	SumCapacities(VehA(b), sb);
	int r = 0;
	// The lowest cargo type that differs decides. With 100 of type 0 on both sides and 0 against
	// 40 of type 1, r becomes -40 and the first vehicle sorts ahead.
	for (uint i = 0; i < 12 && r == 0; i++)
		r = sa[i] - sb[i];
	return Finish(r, VehA(a), VehA(b));
}
static int CompareVehiclesByReliability(const void *a, const void *b)
{
	return Finish((int)VehA(a)->reliability - (int)VehA(b)->reliability, VehA(a), VehA(b));
}
// A train is as fast as its slowest limited vehicle: limits of 160, 0 and 120 give 120, since zero
// means no limit. If no vehicle sets a limit, 0xFFFF remains.
static int MaxSpeedOf(const Vehicle *v)
{
	if (v->type != VEH_Train) return v->top_speed;
	int speed = 0xFFFF;
	for (; v != nullptr; v = v->next) {
		// Engine numbers from NUM_TRAIN_ENGINES on have no rail record to look up.
		if (v->engine >= NUM_TRAIN_ENGINES) continue;
		const int s = RailVehInfo(v->engine)->max_speed;
		if (s != 0 && s < speed) speed = s;
	}
	return speed;
}
static int CompareVehiclesByMaxSpeed(const void *a, const void *b)
{
	return Finish(MaxSpeedOf(VehA(a)) - MaxSpeedOf(VehA(b)), VehA(a), VehA(b));
}
static int CompareVehiclesByModel(const void *a, const void *b)
{
	return Finish((int)VehA(a)->engine - (int)VehA(b)->engine, VehA(a), VehA(b));
}
static int64 ValueOf(const Vehicle *v)
{
	// Summed over all vehicles of the chain in 64 bits, so that a long, costly train does not
	// overflow.
	int64 sum = 0;
	for (; v != nullptr; v = v->next)
		sum += v->value;
	return sum;
}
static int CompareVehiclesByValue(const void *a, const void *b)
{
	return Finish(Sign64(ValueOf(VehA(a)) - ValueOf(VehA(b))), VehA(a), VehA(b));
}

using VehicleComparator = int(const void *, const void *);
// Indexed by the sort criterion. The order must match _vehicle_sort_listing, because the item
// picked in the drop-down is used as the index here.
static VehicleComparator *const _vehicle_list_comparators[10] = {
    CompareVehiclesByUnitNumber,     CompareVehiclesByName,  CompareVehiclesByAge,         CompareVehiclesByProfitThisYear,
    CompareVehiclesByProfitLastYear, CompareVehiclesByCargo, CompareVehiclesByReliability, CompareVehiclesByMaxSpeed,
    CompareVehiclesByModel,          CompareVehiclesByValue,
};

// The closing 0xFFFF marks the end of the drop-down's entries.
static constexpr StringId _vehicle_sort_listing[] = {
    STR_B85A_CRIT_NUMBER,
    STR_B85F_CRIT_NAME,
    STR_B864_CRIT_AGE,
    STR_B865_CRIT_PROFIT_THIS_YEAR,
    STR_B866_CRIT_PROFIT_LAST_YEAR,
    STR_B867_CRIT_CARGO,
    STR_B862_CRIT_RELIABILITY,
    STR_B868_CRIT_MAX_SPEED,
    STR_B869_CRIT_MODEL,
    STR_B86A_CRIT_VALUE,
    0xFFFF,
};

void SortVehicleList(const Vehicle **list, uint count, uint criterion, bool descending)
{
	// The comparators read this static, as qsort offers no way to pass it along; one sort must
	// finish before another begins.
	_vehicle_list_descending = descending ? 1 : 0;
	_vehicle_name_cache.vehicle[0] = _vehicle_name_cache.vehicle[1] = nullptr;
	// An empty window list may still be a null pointer, which the count test keeps away from
	// qsort. A criterion out of range falls back to the unit number.
	if (count > 1) qsort(list, count, sizeof(*list), _vehicle_list_comparators[criterion < 10 ? criterion : 0]);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The list window.
 * ------------------------------------------------------------------------------------------------------------- */

/** The per-class data of a vehicle list window. */
struct VehicleListData {
	const Vehicle **sort_list; ///< owned by the window
	// Entries allocated, as opposed to count, the entries in use. It grows when needed and does
	// not shrink while the window is open.
	uint16 capacity;
	uint8 type;
	uint16 count;
	uint8 criterion;
	// VL_ bits: the direction stays set, while the other two are requests that RefreshVehicleList
	// clears.
	uint32 flags;
	int16 resort_timer;
	uint8 row_height;
};

static VehicleListData &DataOf(GuiWindow *w)
{
	return WindowData<VehicleListData>(w);
}

struct ListKindStrings {
	StringId caption_all, caption_station, caption_depot, tooltip, new_vehicles;
};
// Indexed by type minus VEH_Train. The caption for shared orders is the same for all types and so
// is not listed.
static constexpr ListKindStrings _list_strings[4] = {
    {STR_B88D_LIST_CAPTION_TRAIN, STR_B892_LIST_CAPTION_STATION_TRAIN, STR_B896_LIST_CAPTION_DEPOT_TRAIN, STR_B89A_LIST_TRAIN_TIP,
     STR_B815_DEPOT_NEW_VEHICLES},
    {STR_B88E_LIST_CAPTION_ROAD, STR_B893_LIST_CAPTION_STATION_ROAD, STR_B897_LIST_CAPTION_DEPOT_ROAD, STR_B89B_LIST_ROAD_TIP,
     STR_B815_DEPOT_NEW_VEHICLES},
    {STR_B88F_LIST_CAPTION_SHIP, STR_B894_LIST_CAPTION_STATION_SHIP, STR_B898_LIST_CAPTION_DEPOT_SHIP, STR_B89C_LIST_SHIP_TIP,
     STR_B816_DEPOT_NEW_SHIPS},
    {STR_B890_LIST_CAPTION_AIRCRAFT, STR_B895_LIST_CAPTION_STATION_AIRCRAFT, STR_B899_LIST_CAPTION_DEPOT_AIRCRAFT,
     STR_B89D_LIST_AIRCRAFT_TIP, STR_B817_DEPOT_NEW_AIRCRAFT},
};

static Owner ListCompany(const GuiWindow *w)
{
	return (Owner)(w->window_number & 0xFF);
}
static uint16 ListKind(const GuiWindow *w)
{
	// Left unshifted, so the result compares directly with the VLW_ kind constants and can be
	// merged into command parameters.
	return (uint16)(w->window_number & 0x700);
}
static uint16 ListParam(const GuiWindow *w)
{
	return (uint16)(w->window_number >> 16);
}
static uint8 ListType(uint32 number)
{
	// Takes bits 11 to 15. A number of 0x00051803 splits into company 3, kind 0, type 3 and
	// parameter 5.
	return (uint8)((number >> 11) & 0x1F);
}

/** The depot record of a depot list's parameter, or null. */
static const Depot *ListDepot(uint16 index)
{
	if (index >= _Depot_pool.total_items) return nullptr;
	const Depot *d = GetPoolItem<Depot>(&_Depot_pool, index);
	// A tile of zero marks an unused pool slot; a window can outlast the depot it was opened for.
	return d->tile != 0 ? d : nullptr;
}

static void CreateVehicleListWindow(GuiWindow *w)
{
	VehicleListData &d = DataOf(w);
	d.type = ListType(w->window_number);
	assert(d.type >= VEH_Train && d.type <= VEH_Aircraft);
	// A null pointer lets the first realloc act as a plain allocation.
	d.sort_list = nullptr;
	d.capacity = d.count = 0;
	w->owner = ListCompany(w);
	const ListKindStrings &s = _list_strings[d.type - VEH_Train];
	// The filler and the button row occupy the same strip. The interactive player's own list shows
	// the buttons, another company's shows the filler.
	if (ListCompany(w) == _interactive_player) {
		SetWidgetHidden(w, VLW_OTHER_FILLER, true);
		// Buying is offered in the full company list and greyed out in station, depot and
		// shared-order lists.
		SetWidgetDisabled(w, VLW_NEW_VEHICLES, ListKind(w) != VLW_STANDARD);
	} else {
		SetWidgetListHidden(w, true, VLW_NEW_VEHICLES, VLW_MANAGE, VLW_MANAGE_ARROW, VLW_STOP_ALL, VLW_START_ALL, VLW_FILLER, -1);
	}
	// The widget table is shared by the four types and leaves these texts at zero, so they are
	// filled in for each window.
	switch (ListKind(w)) {
	case VLW_SHARED_ORDERS:
		w->widgets[VLW_CAPTION].data = STR_B891_LIST_CAPTION_SHARED;
		break;
	case VLW_STATION_LIST:
		w->widgets[VLW_CAPTION].data = s.caption_station;
		break;
	case VLW_DEPOT_LIST:
		w->widgets[VLW_CAPTION].data = s.caption_depot;
		break;
	default:
		w->widgets[VLW_CAPTION].data = s.caption_all;
		break;
	}
	w->widgets[VLW_LIST].tooltip = s.tooltip;
	w->widgets[VLW_NEW_VEHICLES].data = s.new_vehicles;
	const bool big = d.type == VEH_Ship || d.type == VEH_Aircraft;
	d.row_height = big ? 36 : 26;
	w->resize_step_y = d.row_height;
	if (d.type == VEH_Train) w->resize_step_x = 1;
	// Four rows of 36 fill the template's 144-pixel list exactly. Seven rows of 26 need 182, which
	// is why ShowVehicleListWindowLocal enlarges train and road windows by 38.
	w->vscroll.visible = big ? 4 : 7;
	// The grid takes its row count from the high byte: seven rows give 0x0701. This must be kept
	// in step with vscroll.visible.
	w->widgets[VLW_LIST].data = (uint16)(1 | w->vscroll.visible << 8);
	const VehicleSortSetting &ss = _vehicle_sort_settings[d.type - VEH_Train];
	// Starts with the rebuild request so that the first redraw fills the list.
	d.flags = (ss.descending ? VL_DESCENDING : 0) | VL_REBUILD;
	d.criterion = ss.criterion;
	d.resort_timer = RESORT_INTERVAL;
}

/** Rebuilds and resorts the list as flagged; false when the window closed itself. */
static bool RefreshVehicleList(GuiWindow *w)
{
	VehicleListData &d = DataOf(w);
	if (d.flags & VL_REBUILD) {
		const uint16 param = ListParam(w);
		const uint16 kind = ListKind(w);
		std::vector<Vehicle *> found;
		// The parameter goes into the slot of the window's own kind; the other two get 0xFFFF,
		// which stands for no restriction.
		GenerateVehicleSortList(&found, d.type, ListCompany(w), kind == VLW_STATION_LIST ? param : 0xFFFF,
		                        kind == VLW_SHARED_ORDERS ? param : 0xFFFF, kind == VLW_DEPOT_LIST ? param : 0xFFFF, kind);
		// The count is stored in 16 bits, so anything beyond 65535 vehicles is cut off instead of
		// wrapping round.
		const uint16 n = (uint16)std::min<size_t>(found.size(), 0xFFFF);
		if (n > d.capacity) {
			const Vehicle **grown = (const Vehicle **)realloc((void *)d.sort_list, n * sizeof(*d.sort_list));
			if (grown == nullptr) error("Out of memory for a vehicle list");
			d.sort_list = grown;
			d.capacity = n;
		}
		std::copy_n(found.begin(), n, d.sort_list);
		d.count = n;
		// Freshly collected vehicles are in no useful order, so a sort has to follow.
		d.flags = (d.flags & ~VL_REBUILD) | VL_RESORT;
		/* A shared list whose order list is gone has nothing left to show. */
		if (kind == VLW_SHARED_ORDERS && d.count == 0) {
			// Closing frees the list and ends the window's data, so neither d nor w may be used
			// after this; the false result tells the caller to stop.
			CloseWindow(w);
			return false;
		}
	}
	if (d.flags & VL_RESORT) {
		SortVehicleList(d.sort_list, d.count, d.criterion, (d.flags & VL_DESCENDING) != 0);
		d.resort_timer = RESORT_INTERVAL;
		d.flags &= ~VL_RESORT;
	}
	return true;
}

void DrawVehicleProfitMarker(const Vehicle *v, int x, int y)
{
	uint32 pal;
	// Age is in days, so up to 730 days the profit is ignored. After that a loss, a profit above
	// 9999 and anything from 0 to 9999 have a colour each.
	if (v->age <= 365 * 2) {
		pal = 789;
	} else if (v->prior_year_profit < 0) {
		pal = 779;
	} else if (v->prior_year_profit > 9999) {
		pal = 781;
	} else {
		pal = 778;
	}
	DrawImage(SPR_BLOT | SPRITE_RECOLOUR_FLAG | pal << SPRITE_REMAP_SHIFT, x, y);
}

// The order of the parameters belongs to the caption chosen in CreateVehicleListWindow for the
// same kind. They must be set just before the widgets are drawn.
static void SetListCaptionParams(GuiWindow *w)
{
	VehicleListData &d = DataOf(w);
	const uint16 param = ListParam(w);
	switch (ListKind(w)) {
	case VLW_SHARED_ORDERS:
		SetDParam(0, d.count);
		break;
	case VLW_STATION_LIST:
		SetDParam(0, param);
		SetDParam(1, d.count);
		break;
	case VLW_DEPOT_LIST: {
		static constexpr StringId kinds[4] = {STR_B8AB_DEPOT_KIND_TRAIN, STR_B8AC_DEPOT_KIND_ROAD, STR_B8AD_DEPOT_KIND_SHIP,
		                                      STR_B8AE_DEPOT_KIND_HANGAR};
		SetDParam(0, kinds[d.type - VEH_Train]);
		// For aircraft the parameter is a station index, as hangars are part of airports. For the
		// rest it is a depot index, which is turned into the depot's town.
		if (d.type == VEH_Aircraft) {
			SetDParam(1, param);
		} else {
			const Depot *depot = ListDepot(param);
			SetDParam(1, depot != nullptr ? depot->town : 0xFFFF);
		}
		SetDParam(2, d.count);
		break;
	}
	default: {
		const Owner c = ListCompany(w);
		const PlayerRecord *p = IsValidPlayer(c) ? GetPlayer(c) : nullptr;
		SetDParam(0, p != nullptr ? p->name_string : STR_0006_NAME_OF_A_VOID);
		SetDParam(1, p != nullptr ? p->name_number : 0);
		SetDParam(2, d.count);
		break;
	}
	}
}

// The order matters: refreshing settles the count, which the scroll range, button states and
// caption use, and the widgets have to be painted before the rows.
static void DrawVehicleListWindow(GuiWindow *w)
{
	if (!RefreshVehicleList(w)) return;
	VehicleListData &d = DataOf(w);
	SetVerticalScrollItems(w, d.count);
	if (ListCompany(w) == _interactive_player) {
		SetWidgetListDisabled(w, d.count == 0, VLW_MANAGE, VLW_MANAGE_ARROW, VLW_STOP_ALL, VLW_START_ALL, -1);
	}
	SetListCaptionParams(w);
	DrawWindowWidgets(w);

	DrawText(85, 15, _vehicle_sort_listing[d.criterion], 16);
	DrawRawText((d.flags & VL_DESCENDING) ? "\xEE\x8A\xAA" : "\xEE\x8A\x80", 69, 15, 16);

	// Both edges are inclusive, so 0 to 247 gives 248. Reading them each time makes train pictures
	// follow a widened window.
	const int list_width = w->widgets[VLW_LIST].right - w->widgets[VLW_LIST].left + 1;
	int y = 26;
	for (uint i = w->vscroll.first, r = 0; i < d.count && r < w->vscroll.visible; i++, r++, y += d.row_height) {
		const Vehicle *v = d.sort_list[i];
		switch (d.type) {
		case VEH_Train:
			DrawTrainImage(v, 21, y + 6, list_width - 20, 0, INVALID_VEHICLE);
			break;
		case VEH_Road:
			DrawRoadVehImage(v, 21, y + 6, INVALID_VEHICLE);
			break;
		case VEH_Ship:
			DrawShipImage(v, 21, y + 6, INVALID_VEHICLE);
			break;
		default:
			DrawAircraftImage(v, 21, y + 6, INVALID_VEHICLE);
			break;
		}
		SetDParam(0, (uint32)v->year_profit);
		SetDParam(1, (uint32)v->prior_year_profit);
		DrawText(21, y + d.row_height - 8, STR_B8A7_LIST_PROFIT, 0);
		if (HasCustomName(v)) {
			SetDParam(0, v->name_string);
			SetDParam(1, v->unit_number);
			DrawText(21, y, STR_B8A8_LIST_NAME, 0);
		}
		// Ship and aircraft rows are 36 pixels high, leaving room for up to four station names six
		// pixels apart.
		if (d.type == VEH_Ship || d.type == VEH_Aircraft) {
			int ty = y;
			uint shown = 0, n = 0;
			for (const Order *o = v->orders; o != nullptr && n < v->order_count && shown < 4; o = o->next, n++) {
				// n counts every order passed and shown just the names drawn. The mark is placed
				// before an order is skipped, so a current depot order or buoy is marked beside
				// the station listed next.
				if (n == v->order_position) DrawText(134, ty, STR_B8A9_LIST_CURRENT_ORDER, 0);
				if (o->type != OT_TO_STATION) continue;
				const Station *st = GetStation(o->destination);
				if (d.type == VEH_Ship && st != nullptr && IsBuoy(st)) continue;
				SetDParam(0, o->destination);
				DrawText(140, ty, STR_B8AA_LIST_ORDER_STATION, 0);
				ty += 6;
				shown++;
			}
		}
		SetDParam(0, v->unit_number);
		StringId style = STR_B832_UNIT_NUMBER;
		// Being in a depot takes precedence over old age. With a lifespan of 5475 days the old
		// style begins at day 5110.
		if (IsVehicleInDepot(v)) {
			style = STR_B834_UNIT_NUMBER_IN_DEPOT;
		} else if (v->age > v->lifespan_days - 366) {
			style = STR_B833_UNIT_NUMBER_OLD;
		}
		DrawText(2, y + 2, style, 0);
		DrawVehicleProfitMarker(v, 2, y + 13);
	}
}

static uint8 DepotCommandOf(uint8 type)
{
	switch (type) {
	case VEH_Train:
		return CMD_HEAD_TRAIN_TO_DEPOT;
	case VEH_Road:
		return CMD_HEAD_ROAD_VEH_TO_DEPOT;
	case VEH_Ship:
		return CMD_HEAD_SHIP_TO_DEPOT;
	default:
		return CMD_HEAD_AIRCRAFT_TO_HANGAR;
	}
}

// Clicks change flags or send commands and leave the list itself alone; the sorted array is
// altered in the redraw and freed at closing.
static void PlayerVehWndProc(GuiWindow *w, GuiEvent *e)
{
	VehicleListData &d = DataOf(w);
	switch (e->kind) {
	case WEV_OPENED:
		CreateVehicleListWindow(w);
		break;
	case WEV_REDRAW:
		DrawVehicleListWindow(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case VLW_SORT_ORDER:
			d.flags ^= VL_DESCENDING;
			d.flags |= VL_RESORT;
			// Remembered for the type, so the next window opened for it starts this way; other
			// open windows keep their own direction.
			_vehicle_sort_settings[d.type - VEH_Train].descending = (d.flags & VL_DESCENDING) != 0;
			MarkWindowDirty(w);
			break;
		case VLW_SORT_CRITERION:
		case VLW_SORT_ARROW:
			// The choice arrives later as WEV_LIST_CHOSEN carrying VLW_SORT_ARROW, whichever of
			// the two widgets was clicked.
			OpenDropDownList(w, _vehicle_sort_listing, d.criterion, VLW_SORT_ARROW, 0, 0);
			break;
		case VLW_LIST: {
			if (e->y < 26) break;
			const uint row = (uint)(e->y - 26) / d.row_height;
			if (row >= w->vscroll.visible) break;
			const uint pos = row + w->vscroll.first;
			// Rows below the last vehicle can be clicked too and must not index past the count.
			if (pos < d.count) OpenVehicleView(d.sort_list[pos]);
			break;
		}
		case VLW_NEW_VEHICLES:
			ShowBuildVehicleWindow(0, d.type);
			break;
		case VLW_MANAGE:
		case VLW_MANAGE_ARROW: {
			// Static, so that the array still exists after this handler returns and the drop-down
			// is open.
			static StringId menu[4];
			menu[0] = STR_B8A1_LIST_REPLACE_VEHICLES;
			menu[1] = STR_B8A2_LIST_SEND_FOR_SERVICING;
			menu[2] = d.type == VEH_Aircraft ? STR_B8A4_LIST_SEND_TO_HANGAR : STR_B8A3_LIST_SEND_TO_DEPOT;
			menu[3] = 0xFFFF;
			OpenDropDownList(w, menu, 0, VLW_MANAGE_ARROW, 0, 0);
			break;
		}
		case VLW_STOP_ALL:
		case VLW_START_ALL:
			// The redraw disables these buttons for an empty list, and this test makes the click
			// respect it.
			if (IsWidgetDisabled(w, (uint)e->widget)) break;
			// The second parameter merges the kind bits, the vehicle type and a 0x20 bit that is
			// set for starting and clear for stopping.
			DoCommandP(0, ListParam(w), ListKind(w) | d.type | 0x40u | (e->widget == VLW_START_ALL ? 0x20u : 0u), nullptr,
			           CMD_HALT_RESUME_MANY);
			break;
		default:
			break;
		}
		break;
	case WEV_LIST_CHOSEN:
		if (e->button == VLW_SORT_ARROW) {
			// Choosing the present criterion again does nothing, which saves a sort; the range
			// test keeps the array index valid.
			if (e->item >= 0 && e->item < 10 && d.criterion != (uint8)e->item) {
				d.criterion = (uint8)e->item;
				_vehicle_sort_settings[d.type - VEH_Train].criterion = d.criterion;
				d.flags |= VL_RESORT;
				MarkWindowDirty(w);
			}
		} else if (e->button == VLW_MANAGE_ARROW && d.count != 0) {
			switch (e->item) {
			case 0:
				CloseWindowByKey(WCLS_RENEWAL_SETUP, d.type);
				OpenEngineReplaceWindow(d.type);
				break;
			case 1:
			case 2:
				// Servicing sends 3 and going to the depot sends 2, merged with the kind bits so
				// that the command can find the same vehicles.
				DoCommandP(0, ListParam(w), ListKind(w) | (e->item == 1 ? 3u : 2u), nullptr, DepotCommandOf(d.type));
				break;
			default:
				break;
			}
		}
		break;
	case WEV_GAME_TICK:
		// The timer starts again after each sort, so a sort requested by a click also puts off the
		// next automatic one.
		if (--d.resort_timer <= 0) {
			d.resort_timer = RESORT_INTERVAL;
			d.flags |= VL_RESORT;
			MarkWindowDirty(w);
		}
		break;
	case WEV_RESIZED:
		// Resizing moves in whole rows: a dy of 52 at row height 26 adds two. The grid data is
		// rewritten so that its lines match.
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / d.row_height);
		w->widgets[VLW_LIST].data = (uint16)(1 | w->vscroll.visible << 8);
		break;
	case WEV_CLOSING:
		// The window owns the array but not the vehicles in it, so freeing the array is all that
		// is needed.
		free((void *)d.sort_list);
		d.sort_list = nullptr;
		d.count = d.capacity = 0;
		break;
	default:
		break;
	}
}

static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

// Rows follow VehicleListWidget. The filler before the grip starts out underneath it and stretches
// to the right, covering the gap when the grip moves away.
static constexpr GuiWidget _player_veh_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, 14, 11, 247, 0, 13, 0, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, MLR, 14, 248, 259, 0, 13, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, 80, 14, 25, STR_B857_SORT_BY, STR_B858_SORT_ORDER_TIP},
    {GW_PLAIN_PANEL, 0, 14, 81, 235, 14, 25, 0, STR_B859_SORT_CRITERIA_TIP},
    {GW_TEXT_BUTTON, 0, 14, 236, 247, 14, 25, STR_B938_DROP_DOWN_ARROW, STR_B859_SORT_CRITERIA_TIP},
    {GW_PLAIN_PANEL, MR, 14, 248, 259, 14, 25, 0, 0},
    {GW_GRID, MR | GWF_MOVE_BOTTOM, 14, 0, 247, 26, 169, 0x0701, 0},
    {GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, 14, 248, 259, 26, 169, 0, 0},
    {GW_PLAIN_PANEL, MR | MTB, 14, 0, 247, 170, 181, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 0, 105, 170, 181, 0, STR_B89E_LIST_NEW_VEHICLES_TIP},
    {GW_TEXT_BUTTON, MTB, 14, 106, 211, 170, 181, STR_B89F_LIST_MANAGE, STR_B8A0_LIST_MANAGE_TIP},
    {GW_TEXT_BUTTON, MTB, 14, 212, 223, 170, 181, STR_B938_DROP_DOWN_ARROW, STR_B8A0_LIST_MANAGE_TIP},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MTB, 14, 224, 235, 170, 181, SPR_FLAG_VEH_STOPPED, STR_B8A5_LIST_STOP_ALL_TIP},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MTB, 14, 236, 247, 170, 181, SPR_FLAG_VEH_RUNNING, STR_B8A6_LIST_START_ALL_TIP},
    {GW_PLAIN_PANEL, MR | MTB, 14, 248, 259, 170, 181, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, 14, 248, 259, 170, 181, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr uint32 LIST_FLAGS =
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE;
// Indexed by type minus VEH_Train. The templates differ in window class alone, and the four
// classes must stay consecutive for IsVehicleListClass.
static constexpr WindowTemplate _player_veh_window_templates[4] = {
    {-1, -1, 260, 182, WCLS_TRAIN_LIST, 0, LIST_FLAGS, _player_veh_widgets, PlayerVehWndProc},
    {-1, -1, 260, 182, WCLS_ROADVEH_LIST, 0, LIST_FLAGS, _player_veh_widgets, PlayerVehWndProc},
    {-1, -1, 260, 182, WCLS_SHIP_LIST, 0, LIST_FLAGS, _player_veh_widgets, PlayerVehWndProc},
    {-1, -1, 260, 182, WCLS_AIRCRAFT_LIST, 0, LIST_FLAGS, _player_veh_widgets, PlayerVehWndProc},
};

void ShowVehicleListWindowLocal(Owner company, uint8 type, uint16 station, uint16 order, uint16 depot)
{
	if (company > 7) return;
	assert(type >= VEH_Train && type <= VEH_Aircraft);
	uint16 kind = VLW_STANDARD, param = 0;
	// 0xFFFF means not given. Should several be given, orders win over the depot and the depot
	// over the station; with none, the whole company list opens.
	if (order != 0xFFFF) {
		kind = VLW_SHARED_ORDERS;
		param = order;
	} else if (depot != 0xFFFF) {
		kind = VLW_DEPOT_LIST;
		param = depot;
	} else if (station != 0xFFFF) {
		kind = VLW_STATION_LIST;
		param = station;
	}
	GuiWindow *w = OpenWindowOnce(&_player_veh_window_templates[type - VEH_Train], VehicleListWindowNumber(company, type, kind, param));
	if (w == nullptr) return;
	// The 38 pixels make up the difference between seven rows of 26 and the template's 144; trains
	// also get 65 more in width for their longer pictures.
	if (type == VEH_Train) ResizeWindowBy(w, 65, 38);
	if (type == VEH_Road) ResizeWindowBy(w, 0, 38);
	KeepGrownWindowOnScreen(w);
	// Taken after the growth, so the enlarged size becomes the smallest one allowed.
	w->min_width = w->width;
	w->min_height = w->height;
}

void OpenCompanyVehicleList(uint8 company, uint16 station, uint8 vehicle_type)
{
	ShowVehicleListWindowLocal(company, vehicle_type, station, 0xFFFF, 0xFFFF);
}

void OpenSharedOrderVehicleList(const Vehicle *v, uint8 type)
{
	// The index of the first order identifies the shared list, so without orders there is nothing
	// to open.
	if (v->orders == nullptr) return;
	ShowVehicleListWindowLocal(v->owner, type, 0xFFFF, v->orders->index, 0xFFFF);
}

void OpenDepotVehicleList(Owner company, uint8 type, TileIndex tile)
{
	uint16 param;
	// Must agree with SetListCaptionParams, which reads the parameter as a station for aircraft
	// and as a depot otherwise.
	if (type == VEH_Aircraft) {
		if (!IsTileType(tile, MP_STATION)) return;
		param = GetStationIndex(tile);
	} else {
		const Depot *depot = FindDepotAtTile(tile);
		if (depot == nullptr) return;
		param = depot->index;
	}
	ShowVehicleListWindowLocal(company, type, 0xFFFF, 0xFFFF, param);
}

static bool IsVehicleListClass(uint8 cls)
{
	return cls >= WCLS_TRAIN_LIST && cls <= WCLS_AIRCRAFT_LIST;
}
static void FlagVehicleLists(uint32 flag)
{
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		GuiWindow *w = *wz;
		if (!IsVehicleListClass(w->window_class)) continue;
		// Sets flags without sorting, so many calls before the next redraw still cost a single
		// pass.
		DataOf(w).flags |= flag;
		MarkWindowDirty(w);
	}
}

void MarkVehicleListsForResort()
{
	FlagVehicleLists(VL_RESORT);
}
void MarkVehicleListsForRebuild()
{
	// Needed whenever a vehicle is added or removed: rows are drawn and clicked through the stored
	// pointers, and one to a removed vehicle would be stale.
	FlagVehicleLists(VL_REBUILD);
}

