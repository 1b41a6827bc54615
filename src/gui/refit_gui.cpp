/** @file refit_gui.cpp The refit window: the cargos a vehicle can be refitted to, the new capacity and the cost of the
 * chosen one, and the refit itself or the refit of a depot order. */
#include "gui/refit_gui.h"

#include "core/cargo_table.h"
#include "core/command.h"
#include "core/settings.h"
#include "gfx/text.h"
#include "gui/vehicle_gui.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_engines.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/roadveh.h"
#include "vehicle/vehicle.h"
#include "window/widget.h"
#include "window/window.h"

#include <cstdlib>

/** The callback that names a part's cargo subtype. */
static constexpr uint16 CALLBACK_CARGO_SUBTYPE_TEXT = 0x19;
/** The engine's extension callback bit that says it answers the subtype question. */
static constexpr uint8 CBM_CARGO_SUBTYPE_TEXT = 0x20;
/** Extension strings a subtype answer names are local to the engine's file, from here on. */
static constexpr uint16 LOCAL_STRING_BASE = 0xD000;
static constexpr uint8 NO_ORDER = 255;
/** Subtypes an extension may offer per cargo. */
static constexpr uint MAX_CARGO_SUBTYPES = 16;

uint16 QueryCargoSubtypeText(uint engine, const Vehicle *part)
{
	return RunVehicleCallback(CALLBACK_CARGO_SUBTYPE_TEXT, 0, 0, engine, part);
}

/** The running climate's cargo slot that refit-mask bit names, 255 for none. */
static uint8 CargoOfRefitBit(uint bit)
{
	const uint8 *ids = _global_cargo_id[_opt_ptr->landscape & 3];
	for (uint8 c = 0; c < NUM_CARGO; c++) {
		if (ids[c] == bit) return c;
	}
	return 255;
}

static bool HasRefitItem(const RefitList *list, uint8 cargo, uint16 string)
{
	for (uint32 i = 0; i < list->count; i++) {
		if (list->items[i].cargo == cargo && list->items[i].string == string) return true;
	}
	return false;
}

/** Appends a choice unless the list is full: one part alone can offer 12 cargos of 16 subtypes each. */
static bool AppendRefitItem(RefitList *list, const RefitItem &item)
{
	if (list->count >= MAX_REFIT_ITEMS) return false;
	list->items[list->count++] = item;
	return true;
}

/** The subtypes the extension names for one cargo of a part; false when the list is full. */
static bool AddCargoSubtypes(RefitList *list, Vehicle *u, uint8 cargo, RefitSubtypeQuery *query)
{
	const uint8 saved_cargo = u->cargo_type, saved_subtype = u->cargo_variant;
	u->cargo_type = cargo;
	bool room = true;
	for (uint k = 0; k < MAX_CARGO_SUBTYPES && room; k++) {
		u->cargo_variant = (uint8)k;
		uint16 string = query(u->engine, u);
		if (string == 0xFF) string = 0xFFFF;
		/* Subtype 0 is always there; the first unnamed one after it ends the subtypes. */
		if (string == 0xFFFF && k > 0) break;
		if (HasRefitItem(list, cargo, string)) continue;
		room = AppendRefitItem(list, RefitItem{cargo, (uint8)k, string, u->engine});
	}
	u->cargo_type = saved_cargo;
	u->cargo_variant = saved_subtype;
	return room;
}

RefitList *GetRefitList(Vehicle *v, RefitSubtypeQuery *query)
{
	RefitList *list = (RefitList *)malloc(sizeof(RefitList));
	if (list == nullptr) error("Out of memory for a refit list");
	list->items = (RefitItem *)calloc(MAX_REFIT_ITEMS, sizeof(RefitItem));
	if (list->items == nullptr) error("Out of memory for a refit list");
	list->count = 0;

	bool room = true;
	for (Vehicle *u = v; u != nullptr && room; u = v->type == VEH_Train ? u->next : nullptr) {
		if (u->engine >= NUM_ENGINES) continue;
		const EngineBaseInfo &info = _engine_info[u->engine];
		if (u->capacity == 0 || info.refit_cargo_mask == 0) continue;
		for (uint bit = 0; bit < 32 && room; bit++) {
			if (((info.refit_cargo_mask >> bit) & 1) == 0) continue;
			const uint8 cargo = CargoOfRefitBit(bit);
			if (cargo == 255) continue;
			if (info.extension_callbacks & CBM_CARGO_SUBTYPE_TEXT) {
				room = AddCargoSubtypes(list, u, cargo, query);
			} else if (!HasRefitItem(list, cargo, 0xFFFF)) {
				room = AppendRefitItem(list, RefitItem{cargo, 0, 0xFFFF, 0xFFFF});
			}
		}
	}
	return list;
}

void FreeRefitList(RefitList *list)
{
	if (list == nullptr) return;
	free(list->items);
	free(list);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The window.
 * ------------------------------------------------------------------------------------------------------------- */

enum RefitWidgets : uint8 {
	RFW_CLOSE,
	RFW_CAPTION,
	RFW_HEADER,
	RFW_LIST,
	RFW_SCROLLBAR,
	RFW_INFO,
	RFW_REFIT,
	RFW_GRIP,
};

static constexpr int REFIT_ROW_HEIGHT = 14;
static constexpr int REFIT_FIRST_ROW_Y = 31;

struct RefitWindowData {
	int32 selected_row;        ///< -1 none
	const RefitItem *selected; ///< found while drawing, null when none
	RefitList *list;
	uint32 parts; ///< the train's parts when the list was built
	uint8 order;  ///< NO_ORDER: refit the vehicle itself
	uint8 type;   ///< of the vehicle, to notice when its record holds another vehicle
	Owner owner;
};

static RefitWindowData &RefitData(GuiWindow *w)
{
	return WindowData<RefitWindowData>(w);
}

struct RefitTypeStrings {
	StringId list_tip, button, button_tip, error;
	uint16 cmd;
};
static constexpr RefitTypeStrings _refit_type_strings[4] = {
    {STR_BA22_REFIT_TRAIN_LIST_TIP, STR_BA26_REFIT_TRAIN, STR_BA2A_REFIT_TRAIN_TIP, STR_BA2F_ERR_REFIT_TRAIN, CMD_CHANGE_TRAIN_CARGO},
    {STR_BA23_REFIT_ROAD_LIST_TIP, STR_BA27_REFIT_ROAD, STR_BA2B_REFIT_ROAD_TIP, STR_BA30_ERR_REFIT_ROAD, CMD_CHANGE_ROAD_VEH_CARGO},
    {STR_BA24_REFIT_SHIP_LIST_TIP, STR_BA28_REFIT_SHIP, STR_BA2C_REFIT_SHIP_TIP, STR_BA31_ERR_REFIT_SHIP, CMD_CHANGE_SHIP_CARGO},
    {STR_BA25_REFIT_AIRCRAFT_LIST_TIP, STR_BA29_REFIT_AIRCRAFT, STR_BA2D_REFIT_AIRCRAFT_TIP, STR_BA32_ERR_REFIT_AIRCRAFT,
     CMD_CHANGE_AIRCRAFT_CARGO},
};

/** The window's vehicle, or null when its record no longer holds it. */
static Vehicle *RefitVehicle(GuiWindow *w)
{
	const RefitWindowData &d = RefitData(w);
	if (!IsValidVehicleIndex(w->window_number)) return nullptr;
	Vehicle *v = GetVehicle(w->window_number);
	if (v->type != d.type || v->owner != d.owner) return nullptr;
	return v;
}

static void BuildRefitWindowList(GuiWindow *w, Vehicle *v)
{
	RefitWindowData &d = RefitData(w);
	FreeRefitList(d.list);
	d.list = GetRefitList(v);
	d.selected = nullptr;
	d.parts = GetVehicleChainLength(v);
	SetVerticalScrollItems(w, d.list->count);
}

static void DrawRefitWindow(GuiWindow *w, Vehicle *v)
{
	RefitWindowData &d = RefitData(w);
	if (v->type == VEH_Train && GetVehicleChainLength(v) != d.parts) BuildRefitWindowList(w, v);

	SetDParam(0, v->name_string);
	SetDParam(1, v->unit_number);
	DrawWindowWidgets(w);

	const RefitList *list = d.list;
	int y = REFIT_FIRST_ROW_Y;
	for (uint32 i = w->vscroll.first, r = 0; i < list->count && r < w->vscroll.visible; i++, r++, y += REFIT_ROW_HEIGHT) {
		const RefitItem &item = list->items[i];
		const uint16 colour = (int32)i == d.selected_row ? 12 : 16;
		const int x = DrawText(2, y, _cargoc[item.cargo].name, colour);
		if (item.string != 0xFFFF) {
			DrawText(x + 1, y, FindBSXStringId(GetEngineBSXID(item.engine), (uint16)(LOCAL_STRING_BASE + item.string)), colour);
		}
	}
	d.selected = d.selected_row >= 0 && (uint32)d.selected_row < list->count ? &list->items[d.selected_row] : nullptr;
	if (d.selected == nullptr) return;

	const uint32 p2 = d.selected->cargo | (uint32)d.selected->subtype << 8;
	const CommandResult cost = ExecuteCommand(v->tile, v->index, p2, CMDF_QUERY_COST, _refit_type_strings[d.type - VEH_Train].cmd);
	if (!CommandSucceeded(cost)) return;
	SetDParam(0, d.selected->cargo);
	SetDParam(1, _returned_refit_capacity);
	SetDParam(2, (uint32)cost);
	const GuiWidget &info = w->widgets[RFW_INFO];
	DrawTextWrapped(2, info.top + 1, STR_BA2E_REFIT_INFO, info.right - info.left - 3);
}

static void ClickRefitButton(GuiWindow *w, const Vehicle *v)
{
	const RefitWindowData &d = RefitData(w);
	if (d.selected == nullptr) return;
	const uint32 p2 = d.selected->cargo | (uint32)d.selected->subtype << 8;
	bool done;
	if (d.order == NO_ORDER) {
		const RefitTypeStrings &s = _refit_type_strings[d.type - VEH_Train];
		done = DoCommandP(v->tile, v->index, p2, nullptr, s.cmd | CommandWordTitle(s.error));
	} else {
		done = DoCommandP(v->tile, v->index, p2 | (uint32)d.order << 16, nullptr, CMD_SET_ORDER_REFIT);
	}
	if (done) CloseWindow(w);
}

static void CargoRefitWndProc(GuiWindow *w, GuiEvent *e)
{
	RefitWindowData &d = RefitData(w);
	if (e->kind == WEV_CLOSING) {
		FreeRefitList(d.list);
		d.list = nullptr;
		d.selected = nullptr;
		return;
	}
	if (e->kind == WEV_OPENED) return;
	Vehicle *v = RefitVehicle(w);
	/* The vehicle is gone, and its record may hold another vehicle by now: the window closes at its next event other
	 * than a redraw, which must not close the window it paints. */
	if (v == nullptr || d.list == nullptr) {
		if (e->kind != WEV_REDRAW) CloseWindow(w);
		return;
	}
	switch (e->kind) {
	case WEV_REDRAW:
		DrawRefitWindow(w, v);
		break;
	case WEV_CLICK:
		if (e->widget == RFW_LIST) {
			const int top = w->widgets[RFW_LIST].top;
			if (e->y < top) break;
			d.selected_row = (e->y - top) / REFIT_ROW_HEIGHT + w->vscroll.first;
			MarkWindowDirty(w);
		} else if (e->widget == RFW_REFIT) {
			ClickRefitButton(w, v);
		}
		break;
	case WEV_RESIZED:
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / REFIT_ROW_HEIGHT);
		w->widgets[RFW_LIST].data = (uint16)(1 | w->vscroll.visible << 8);
		break;
	default:
		break;
	}
}

static constexpr uint8 RF_COLOUR = 14;
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

static const GuiWidget _cargo_refit_widgets[] = {
    {GW_CLOSE_BUTTON, 0, RF_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, RF_COLOUR, 11, 239, 0, 13, STR_BA20_REFIT_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_SUNKEN_TEXT, MR, RF_COLOUR, 0, 239, 14, 27, STR_BA21_REFIT_HEADER, 0},
    {GW_GRID, MR | GWF_MOVE_BOTTOM, RF_COLOUR, 0, 227, 28, 139, 0x0801, 0},
    {GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, RF_COLOUR, 228, 239, 28, 139, 0, 0},
    {GW_PLAIN_PANEL, MR | MTB, RF_COLOUR, 0, 239, 140, 161, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MR | MTB, RF_COLOUR, 0, 227, 162, 173, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, RF_COLOUR, 228, 239, 162, 173, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _cargo_refit_window_template = {
    -1,
    -1,
    240,
    174,
    WCLS_VEHICLE_REFIT,
    WCLS_VEHICLE_VIEW,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_SIZABLE,
    _cargo_refit_widgets,
    CargoRefitWndProc,
};

void ShowVehicleRefitWindow(const Vehicle *cv, uint8 order)
{
	assert(cv->type >= VEH_Train && cv->type <= VEH_Aircraft);
	/* Asking the extensions sets each part's cargo for a moment. */
	Vehicle *v = GetVehicle(cv->index);
	CloseWindowByKey(WCLS_VEHICLE_REFIT, v->index);
	GuiWindow *w = OpenWindowOnce(&_cargo_refit_window_template, v->index);
	if (w == nullptr) return;
	RefitWindowData &d = RefitData(w);
	d.order = order;
	d.type = v->type;
	d.owner = v->owner;
	d.selected_row = -1;
	d.list = nullptr;
	/* Beside a view near the screen's bottom the window would hang over its edge, refit button and all. */
	KeepGrownWindowOnScreen(w);
	w->owner = v->owner;
	w->vscroll.visible = 8;
	w->resize_step_y = REFIT_ROW_HEIGHT;
	w->min_width = w->width;
	w->min_height = w->height;
	const RefitTypeStrings &s = _refit_type_strings[v->type - VEH_Train];
	w->widgets[RFW_LIST].tooltip = s.list_tip;
	w->widgets[RFW_REFIT].data = s.button;
	w->widgets[RFW_REFIT].tooltip = s.button_tip;
	BuildRefitWindowList(w, v);
}
