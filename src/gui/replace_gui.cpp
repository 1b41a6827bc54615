/** @file replace_gui.cpp The engine replacement windows: per vehicle type, the models the company runs and the models
 * that may replace them, and the company's replacement rules between the two. */
#include "gui/gui.h"

#include "core/command.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/build_vehicle_gui.h"
#include "gui/vehicle_gui.h"
#include "newbsx/newbsx_engines.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/rail.h"

// Lets the company pair a model it runs with the model that is to replace it, in a window per
// vehicle type. OpenEngineReplaceWindow sets up the window and its EngineRenewData, after which
// EngineRenewWndProc answers the events. A redraw rebuilds both lists, turns the selected rows
// into engines and sets the button states. A click on a list just stores a row and marks the
// window dirty, so the replace and stop buttons act on the engines found by the last redraw. The
// rules are read from the player's renew list and changed through CMD_SET_RENEW_OPTIONS. The
// values below index the widget tables, which must keep this order.
enum EngineRenewWidgets : uint8 {
	ERW_CLOSE = 0,
	ERW_CAPTION = 1,
	ERW_PIN = 2,
	ERW_LEFT_INFO = 3,
	ERW_REPLACE = 4,
	ERW_STATUS = 5,
	ERW_STOP = 6,
	ERW_LEFT_LIST = 7,
	ERW_LEFT_SCROLLBAR = 8,
	ERW_RIGHT_LIST = 9,
	ERW_RIGHT_SCROLLBAR = 10,
	ERW_RIGHT_INFO = 11,
	/* Trains only. */
	ERW_ENGINES_WAGONS = 12,
	ERW_FILLER_LEFT = 13,
	ERW_RAILTYPE = 14,
	ERW_RAILTYPE_ARROW = 15,
	ERW_FILLER_RIGHT = 16,
	ERW_KEEP_LENGTH = 17,
};

/** The rail type the train replacement window shows; a new or loaded game starts with the first. */
static uint8 _renew_window_railtype;

// The rail type lives outside the window data and outlives a closed window, so it has to be put
// back here.
void ResetEngineRenewGuiDefaults()
{
	_renew_window_railtype = 0;
}

// The rows are the user's choice, counted from the start of the whole list rather than from the
// first visible row. The engines and counts are derived from them at each redraw. Because a row is
// a position, it can come to name another model when its list changes.
struct EngineRenewData {
	uint8 type;
	uint8 left_row;  ///< selected row of the left list
	uint8 right_row; ///< selected row of the right list
	uint16 left_engine;
	uint16 right_engine;
	uint16 left_count;
	uint16 right_count;
	uint8 engines; ///< trains: 1 when engines are listed, 0 when wagons are
};

static EngineRenewData &RenewData(GuiWindow *w)
{
	return WindowData<EngineRenewData>(w);
}

/** Where a vehicle type's rows put their parts. */
struct RenewRowLayout {
	// The initial number of visible rows; resizing changes the window's scroll state, not this
	// value. The offsets below count from the row's left edge and top.
	uint8 row_height, rows;
	int8 name_dx, name_dy, image_dx, image_dy, count_dy;
};
// Indexed by type - VEH_Train. Height times rows must fill the list widget: 14 * 8 = 112 pixels
// for y 14 to 125, and 24 * 4 = 96 pixels for y 14 to 109.
static constexpr RenewRowLayout _renew_row_layouts[4] = {
    {14, 8, 59, 2, 29, 6, 5},   // trains
    {14, 8, 59, 2, 29, 6, 5},   // road vehicles
    {24, 4, 75, 7, 35, 10, 15}, // ships
    {24, 4, 62, 7, 29, 10, 15}, // aircraft
};

static const RenewRowLayout &RowLayout(uint8 type)
{
	return _renew_row_layouts[type - VEH_Train];
}

/** Both lists of a replacement window, in drawing order. */
struct RenewLists {
	// The builders append without a bounds check. That holds because a pass adds at most one entry
	// per slot or engine to a list, and because the counts start at zero.
	uint16 left[NUM_ENGINES];
	uint16 right[NUM_ENGINES];
	uint left_count = 0, right_count = 0;
};

// A model with a rule stays listed after its last vehicle is gone, so that the rule can still be
// selected and stopped.
static bool OwnsOrReplaces(const PlayerRecord *p, uint e)
{
	return p->engine_counts[e] != 0 || GetReplacementEngine(p->renew_list, (uint16)e) != INVALID_ENGINE;
}

// Unlike the other types, the right list does not depend on the selected left row here, so one
// pass in slot order fills both.
static void BuildTrainRenewLists(RenewLists &l, const PlayerRecord *p, Owner company, bool engines)
{
	const uint8 chosen = _renew_window_railtype;
	for (uint slot = 0; slot < NUM_TRAIN_ENGINES; slot++) {
		const uint e = GetTrainEngineAtSlot(slot);
		if (e >= NUM_TRAIN_ENGINES) continue;
		// The climates sit in the upper four bits: landscape 2 tests bit 6.
		const bool in_climate = ((_engine_info[e].railtype_climates >> 4 >> (_opt.landscape & 3)) & 1) != 0;
		const bool buildable = CanPlayerBuildEngine(e, VEH_Train, company);
		// A model the company cannot build is kept if it belongs to the climate, since it may
		// still be running and be due for replacement.
		if (!in_climate && !buildable) continue;
		const RailVehicleInfo *rvi = RailVehInfo(e);
		// Engines need power and no wagon flag, wagons need the flag. A model with neither power
		// nor the flag shows up in neither mode.
		if (engines ? rvi->power_hp == 0 || (rvi->info_flags & RVI_WAGON) : (rvi->info_flags & RVI_WAGON) == 0) continue;
		const uint8 railtype = GetEngine(e)->railtype;
		// The value is used below to look up the rail type's record, so one out of range must be
		// dropped first.
		if (railtype >= RAILTYPE_END) continue;
		// The left side takes any model whose rail type counts the chosen one as compatible, while
		// the right side demands the chosen type itself. With type 1 chosen, the left side tests
		// bit 1 of the mask.
		if (((GetRailTypeInfo(railtype)->compatible_railtypes >> chosen) & 1) && OwnsOrReplaces(p, e)) l.left[l.left_count++] = (uint16)e;
		if (railtype == chosen && buildable) l.right[l.right_count++] = (uint16)e;
	}
}

/** Whether the model may replace the left one: road vehicles carry its cargo, ships its cargo or both refit, aircraft
 * are of its class. */
static bool MatchesLeftEngine(uint8 type, uint e, uint left)
{
	switch (type) {
	case VEH_Road:
		return RoadVehInfo(e)->cargo_type == RoadVehInfo(left)->cargo_type;
	case VEH_Ship:
		return ShipVehInfo(e)->cargo_type == ShipVehInfo(left)->cargo_type || (ShipVehInfo(e)->refittable && ShipVehInfo(left)->refittable);
	// Aircraft end up here; trains are handled before this function is called.
	default:
		return IsAircraftFixedWing(e) == IsAircraftFixedWing(left);
	}
}

// The left list must be complete before the right one is begun, because the selected left model
// decides what may stand on the right.
static void BuildRenewLists(RenewLists &l, const EngineRenewData &d, Owner company)
{
	const PlayerRecord *p = GetPlayer(company);
	if (d.type == VEH_Train) {
		BuildTrainRenewLists(l, p, company, d.engines != 0);
		return;
	}
	uint first = ROAD_ENGINES_INDEX, end = ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES;
	if (d.type == VEH_Ship) first = SHIP_ENGINES_INDEX, end = SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES;
	if (d.type == VEH_Aircraft) first = AIRCRAFT_ENGINES_INDEX, end = AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES;
	for (uint e = first; e < end; e++) {
		if (OwnsOrReplaces(p, e)) l.left[l.left_count++] = (uint16)e;
	}
	// A row past the end of the list means nothing is selected, and the right list then stays
	// empty.
	const uint16 left = d.left_row < l.left_count ? l.left[d.left_row] : INVALID_ENGINE;
	if (left == INVALID_ENGINE) return;
	for (uint e = first; e < end; e++) {
		// The left model matches itself and appears on the right if it can be built; the replace
		// button is disabled for that pair.
		if (CanPlayerBuildEngine(e, d.type, company) && MatchesLeftEngine(d.type, e, left)) l.right[l.right_count++] = (uint16)e;
	}
}

// Draws the visible part of one list. The index i runs over the whole list, so it can be compared
// with the selected row however far the list is scrolled.
static void DrawRenewList(GuiWindow *w, const uint16 *engines, uint count, const ScrollState &scroll, uint8 selected, int x, bool left)
{
	const EngineRenewData &d = RenewData(w);
	const RenewRowLayout &k = RowLayout(d.type);
	const PlayerRecord *p = GetPlayer(_interactive_player);
	int y = 15;
	for (uint i = scroll.first, r = 0; i < count && r < scroll.visible; i++, r++, y += k.row_height) {
		const uint e = engines[i];
		SetDParam(0, GetEngineName(e));
		DrawText(x + k.name_dx, y + k.name_dy, STR_B87B_ENGINE_NAME, i == selected ? 12 : 16);
		const uint16 owned = p->engine_counts[e];
		/* A model the company runs none of is drawn greyed. */
		const uint32 palette =
		    owned != 0 ? GetEngineColourPalette(e, _interactive_player) : PALETTE_CRASH << SPRITE_REMAP_SHIFT | SPRITE_RECOLOUR_FLAG;
		DrawEngineImageWithPalette(d.type, x + k.image_dx, y + k.image_dy, e, palette);
		if (left) {
			SetDParam(0, owned);
			DrawTextRightAligned(213, y + k.count_dy, STR_BA4A_REPLACE_COUNT, 0);
		}
	}
}

static constexpr StringId _renew_type_names[4] = {STR_BA36_REPLACE_TRAINS, STR_BA37_REPLACE_ROAD_VEHICLES, STR_BA38_REPLACE_SHIPS,
                                                  STR_BA39_REPLACE_AIRCRAFT};

static void DrawEngineRenewWindow(GuiWindow *w)
{
	EngineRenewData &d = RenewData(w);
	const PlayerRecord *p = GetPlayer(_interactive_player);
	static RenewLists l;
	// The lists are static and keep their contents between redraws, also those of another
	// replacement window. Without this reset the counts would go on growing and the builders would
	// write past the arrays.
	l = RenewLists{};
	BuildRenewLists(l, d, _interactive_player);
	d.left_count = (uint16)l.left_count;
	d.right_count = (uint16)l.right_count;
	SetVerticalScrollItems(w, l.left_count);
	SetSecondScrollItems(w, l.right_count);
	// Stored in the window data because the button clicks send these engines without building the
	// lists again.
	d.left_engine = d.left_row < l.left_count ? l.left[d.left_row] : INVALID_ENGINE;
	d.right_engine = d.right_row < l.right_count ? l.right[d.right_row] : INVALID_ENGINE;

	const uint16 rule = d.left_engine != INVALID_ENGINE ? GetReplacementEngine(p->renew_list, d.left_engine) : INVALID_ENGINE;
	/* Rules never chain: a model that is itself being replaced replaces nothing. */
	SetWidgetDisabled(w, ERW_REPLACE,
	                  d.left_engine == INVALID_ENGINE || d.right_engine == INVALID_ENGINE || d.left_engine == d.right_engine ||
	                      GetReplacementEngine(p->renew_list, d.right_engine) != INVALID_ENGINE || rule == d.right_engine);
	// Stopping needs a selected model that has a rule.
	SetWidgetDisabled(w, ERW_STOP, d.left_engine == INVALID_ENGINE || rule == INVALID_ENGINE);

	// The text parameters and button states have to be in place before DrawWindowWidgets, which
	// draws with them.
	SetDParam(0, _renew_type_names[d.type - VEH_Train]);
	if (d.type == VEH_Train) {
		SetDParam(1, p->renew_keep_length ? STR_03AB_ON : STR_03AA_OFF);
		SetDParam(2, d.engines ? STR_BA3A_REPLACE_ENGINES : STR_BA3B_REPLACE_WAGONS);
		SetWidgetLowered(w, ERW_KEEP_LENGTH, p->renew_keep_length);
	}
	DrawWindowWidgets(w);

	// The panel moves when the window is resized, so its position is read from the widget.
	const GuiWidget &status = w->widgets[ERW_STATUS];
	if (d.left_engine == INVALID_ENGINE) {
		DrawText(145, status.top + 1, STR_BA3C_REPLACE_SELECT_ENGINE, 0);
	} else if (rule == INVALID_ENGINE) {
		DrawText(145, status.top + 1, STR_BA3D_REPLACE_NOT_REPLACED, 0);
	} else {
		SetDParam(0, GetEngineName(rule));
		DrawText(145, status.top + 1, STR_BA3E_REPLACE_RULE, 0);
	}
	// Relies on the four rail type names having consecutive string numbers in rail type order:
	// type 2 gives 1016, monorail.
	if (d.type == VEH_Train) DrawText(157, w->widgets[ERW_RAILTYPE].top + 1, STR_1014_RAILWAY + _renew_window_railtype, 16);

	DrawRenewList(w, l.left, l.left_count, w->vscroll, d.left_row, 1, true);
	DrawRenewList(w, l.right, l.right_count, w->vscroll2, d.right_row, 229, false);

	// A selected model is described even when its row is scrolled out of view.
	for (const auto &[engine, widget] : {std::pair{d.left_engine, ERW_LEFT_INFO}, std::pair{d.right_engine, ERW_RIGHT_INFO}}) {
		if (engine == INVALID_ENGINE) continue;
		const GuiWidget &info = w->widgets[widget];
		DrawVehiclePurchaseInfo(info.left + 2, info.top + 1, info.right - info.left - 2, engine);
	}
}

// Turns a click's height in the window into a row of the whole list. For trains, y 45 gives (45 -
// 14) / 14 = 2, and with the list scrolled to 5 that selects row 7. The result is capped at 255
// because the selection is a byte. A click below the last model stores a row past the end, which
// the next redraw treats as no selection.
static void ClickRenewList(GuiWindow *w, int y, const ScrollState &scroll, uint8 *selected)
{
	const RenewRowLayout &k = RowLayout(RenewData(w).type);
	if (y < 14) return;
	const uint row = (uint)(y - 14) / k.row_height;
	if (row >= scroll.visible) return;
	*selected = (uint8)std::min<uint>(scroll.first + row, 255);
	MarkWindowDirty(w);
}

static void EngineRenewWndProc(GuiWindow *w, GuiEvent *e)
{
	EngineRenewData &d = RenewData(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawEngineRenewWindow(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case ERW_REPLACE:
			if (IsWidgetDisabled(w, ERW_REPLACE)) break;
			// The replaced model goes in the low 16 bits and its replacement in the high 16: left
			// 10 and right 12 give 12 * 65536 + 10 = 786442.
			DoCommandP(0, 3, d.left_engine | (uint32)d.right_engine << 16, nullptr, CMD_SET_RENEW_OPTIONS);
			break;
		case ERW_STOP:
			if (IsWidgetDisabled(w, ERW_STOP)) break;
			// The same command with INVALID_ENGINE as the replacement, the value that stands for
			// no rule throughout this window.
			DoCommandP(0, 3, d.left_engine | (uint32)INVALID_ENGINE << 16, nullptr, CMD_SET_RENEW_OPTIONS);
			break;
		case ERW_LEFT_LIST:
			ClickRenewList(w, e->y, w->vscroll, &d.left_row);
			break;
		case ERW_RIGHT_LIST:
			ClickRenewList(w, e->y, w->vscroll2, &d.right_row);
			break;
		default:
			// The other tables have their size grip at index 12, which is ERW_ENGINES_WAGONS here,
			// so the type must be checked before the train widgets.
			if (d.type != VEH_Train) break;
			if (e->widget == ERW_ENGINES_WAGONS) {
				d.engines ^= 1;
				MarkWindowDirty(w);
			} else if (e->widget == ERW_RAILTYPE || e->widget == ERW_RAILTYPE_ARROW) {
				static constexpr StringId names[] = {STR_1014_RAILWAY, STR_1015_ELECTRIFIED_RAILWAY, STR_1016_MONORAIL, STR_1017_MAGLEV,
				                                     0xFFFF};
				// The list is tied to the arrow even when the panel beside it was clicked, so the
				// choice comes back under one button. The mask disables the rail types the company
				// lacks: with types 0 and 1 owned (binary 0011) it is 1100, which greys monorail
				// and maglev.
				OpenDropDownList(w, names, _renew_window_railtype, ERW_RAILTYPE_ARROW, 0,
				                 ~GetPlayer(_interactive_player)->rail_types & 0xF);
			} else if (e->widget == ERW_KEEP_LENGTH) {
				// Sends the opposite of the current setting. The button's lowered state is not
				// touched here; it follows the player's record at the next redraw.
				DoCommandP(0, 5, GetPlayer(_interactive_player)->renew_keep_length ? 0 : 1, nullptr, CMD_SET_RENEW_OPTIONS);
			}
			break;
		}
		break;
	case WEV_LIST_CHOSEN:
		// The item becomes a rail type and later a shift count and string offset, so anything
		// outside the range is ignored.
		if (e->button == ERW_RAILTYPE_ARROW && e->item >= 0 && e->item < (int)RAILTYPE_END) {
			_renew_window_railtype = (uint8)e->item;
			// The new rail type brings other lists, so both start again from the top.
			w->vscroll.first = w->vscroll2.first = 0;
			MarkWindowDirty(w);
		}
		break;
	case WEV_RESIZED: {
		const RenewRowLayout &k = RowLayout(d.type);
		// The window's height changes in steps of one row, so this divides evenly, and a shrinking
		// window gives a negative count. For trains, 28 pixels more are 2 rows.
		const int rows = e->dy / k.row_height;
		w->vscroll.visible = (uint16)(w->vscroll.visible + rows);
		w->vscroll2.visible = (uint16)(w->vscroll2.visible + rows);
		// The grid's data holds the columns in the low byte and the rows in the high byte: 10 rows
		// of one column are 0x0A01. It must change along with the scroll state, or the grid no
		// longer matches the rows drawn.
		w->widgets[ERW_LEFT_LIST].data = (uint16)(1 | w->vscroll.visible << 8);
		w->widgets[ERW_RIGHT_LIST].data = (uint16)(1 | w->vscroll2.visible << 8);
		break;
	}
	default:
		break;
	}
}

static constexpr uint8 RC = 14; ///< the windows' colour
// These name the edges that follow the window's when it is resized. The lists move just their
// bottom edge and so grow, while the widgets below them move top and bottom and keep their height.
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MB = GWF_MOVE_BOTTOM;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 PUSH_TEXT = GW_TEXT_BUTTON | GW_PUSH_FLAG;

/* The lists and their information panels; `list_bottom` is the lists' last row, `info_bottom` the panels'. */
#define RENEW_TOP_WIDGETS(list_bottom, info_bottom, rows)                                                                                  \
	{GW_CLOSE_BUTTON, 0, RC, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, MR, RC, 11, 443, 0, 13, 0, STR_01AC_DRAG_TO_MOVE_THE}, {GW_PIN_BOX, MLR, RC, 444, 455, 0, 13, 0, 0},                \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, MTB, RC, 0, 227, list_bottom + 1, info_bottom, 0, 0                                                                \
	}
#define RENEW_BOTTOM_ROW(top)                                                                                                              \
	{PUSH_TEXT, MTB, RC, 0, 138, top, top + 11, STR_BA3F_REPLACE_START, STR_BA45_REPLACE_START_TIP},                                       \
	    {GW_PLAIN_PANEL, MR | MTB, RC, 139, 316, top, top + 11, 0, 0},                                                                     \
	{                                                                                                                                      \
		PUSH_TEXT, MLR | MTB, RC, 317, 443, top, top + 11, STR_BA40_REPLACE_STOP, STR_BA46_REPLACE_STOP_TIP                                \
	}
// Rows and bottom edge must agree with _renew_row_layouts: the bottom is 13 + rows * row height,
// so 13 + 8 * 14 = 125 or 13 + 4 * 24 = 109.
#define RENEW_LISTS(list_bottom, info_bottom, rows)                                                                                        \
	{GW_GRID, MB, RC, 0, 215, 14, list_bottom, 0x0001 | rows << 8, STR_BA43_REPLACE_LEFT_TIP},                                             \
	    {GW_VSCROLL, MB, RC, 216, 227, 14, list_bottom, 0, 0},                                                                             \
	    {GW_GRID, MR | MB, RC, 228, 443, 14, list_bottom, 0x0001 | rows << 8, STR_BA44_REPLACE_RIGHT_TIP},                                 \
	    {GW_VSCROLL_SECOND, MLR | MB, RC, 444, 455, 14, list_bottom, 0, 0},                                                                \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, MR | MTB, RC, 228, 455, list_bottom + 1, info_bottom, 0, 0                                                         \
	}

// The entries stand in the order of EngineRenewWidgets, not from top to bottom: the row at y 228
// comes after the lists although it lies above the bottom row at 240. An entry added in the middle
// would shift the indexes of those behind it.
static const GuiWidget _train_renew_widgets[] = {
    RENEW_TOP_WIDGETS(125, 227, 8),
    RENEW_BOTTOM_ROW(240),
    RENEW_LISTS(125, 227, 8),
    {PUSH_TEXT, MTB, RC, 0, 138, 228, 239, STR_BA41_REPLACE_ENGINES_WAGONS, STR_BA47_REPLACE_ENGINES_WAGONS_TIP},
    {GW_PLAIN_PANEL, MTB, RC, 139, 152, 228, 239, 0, 0},
    {GW_PLAIN_PANEL, MTB, RC, 153, 304, 228, 239, 0, STR_BA48_REPLACE_RAILTYPE_TIP},
    {GW_TEXT_BUTTON, MTB, RC, 305, 316, 228, 239, STR_B938_DROP_DOWN_ARROW, STR_BA48_REPLACE_RAILTYPE_TIP},
    {GW_PLAIN_PANEL, MTB, RC, 317, 328, 228, 239, 0, 0},
    {GW_TEXT_BUTTON, MR | MTB, RC, 329, 455, 228, 239, STR_BA42_REPLACE_KEEP_LENGTH, STR_BA49_REPLACE_KEEP_LENGTH_TIP},
    {GW_SIZE_GRIP, MLR | MTB, RC, 444, 455, 240, 251, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static const GuiWidget _road_renew_widgets[] = {
    RENEW_TOP_WIDGETS(125, 217, 8),
    RENEW_BOTTOM_ROW(218),
    RENEW_LISTS(125, 217, 8),
    {GW_SIZE_GRIP, MLR | MTB, RC, 444, 455, 218, 229, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// Ships and aircraft can share a table because both have four rows of 24 pixels.
static const GuiWidget _ship_aircraft_renew_widgets[] = {
    RENEW_TOP_WIDGETS(109, 201, 4),
    RENEW_BOTTOM_ROW(202),
    RENEW_LISTS(109, 201, 4),
    {GW_SIZE_GRIP, MLR | MTB, RC, 444, 455, 202, 213, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef RENEW_TOP_WIDGETS
#undef RENEW_BOTTOM_ROW
#undef RENEW_LISTS

static constexpr uint32 RENEW_FLAGS =
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE;
// Width and height are one more than the last column and row in the widget table, 455 and 251 for
// trains. They must be changed together with it.
static constexpr WindowTemplate _engine_renew_window_templates[3] = {
    {-1, -1, 456, 252, WCLS_RENEWAL_SETUP, 0, RENEW_FLAGS, _train_renew_widgets, EngineRenewWndProc},
    {-1, -1, 456, 230, WCLS_RENEWAL_SETUP, 0, RENEW_FLAGS, _road_renew_widgets, EngineRenewWndProc},
    {-1, -1, 456, 214, WCLS_RENEWAL_SETUP, 0, RENEW_FLAGS, _ship_aircraft_renew_widgets, EngineRenewWndProc},
};

void OpenEngineReplaceWindow(uint8 type)
{
	assert(type >= VEH_Train && type <= VEH_Aircraft);
	// The vehicle type is the window number, so there is one window per type. An open one is
	// closed first, and the setup below then starts from a new window.
	CloseWindowByKey(WCLS_RENEWAL_SETUP, type);
	// Trains take template 0 and road vehicles 1; ships (2) and aircraft (3, capped to 2) share
	// the last.
	GuiWindow *w = OpenWindowOnce(&_engine_renew_window_templates[std::min(type - VEH_Train, 2)], type);
	if (w == nullptr) return;
	/* Automatic placement may leave the wide window hanging over the screen's right edge. */
	KeepGrownWindowOnScreen(w);
	EngineRenewData &d = RenewData(w);
	const RenewRowLayout &k = RowLayout(type);
	d.type = type;
	d.engines = type == VEH_Train ? 1 : 0;
	// No model counts as selected until the first redraw has worked out the engines from the rows.
	d.left_engine = d.right_engine = INVALID_ENGINE;
	// WEV_RESIZED counts on this step to get whole rows.
	w->resize_step_y = k.row_height;
	w->vscroll.visible = w->vscroll2.visible = k.rows;
	w->owner = _interactive_player;
	w->widgets[ERW_CAPTION].data = type == VEH_Train ? STR_BA35_REPLACE_CAPTION_TRAIN : STR_BA34_REPLACE_CAPTION;
	// The filler widgets exist in the train table alone; in the shorter tables these indexes would
	// lie at or beyond the end marker.
	if (type == VEH_Train) {
		// The low four bits are the colour. Without a valid company, the fillers take the window's
		// own colour.
		const uint8 colour = IsValidPlayer(_interactive_player) ? _company_colours[_interactive_player] & 15 : RC;
		w->widgets[ERW_FILLER_LEFT].colour = w->widgets[ERW_FILLER_RIGHT].colour = colour;
	}
}
