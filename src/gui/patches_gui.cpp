/** @file patches_gui.cpp The advanced settings window: the patch settings on six pages. */
#include "core/currency.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "core/settings_type.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/genworld_gui.h"
#include "gui/gui.h"
#include "gui/settings_gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <climits>
#include <cstdio>

// The settings block the window reads from and writes to; OpenPatchesSelectionWindow picks it anew
// at each opening, so code here goes through this pointer and not to either block directly.
PatchSettings *_patch_edit_base = &_newgame_patch_settings;
// Works the other way round from its name: true means the pages still have to be resolved, and
// ResolvePatchPages sets it to false once the entries are filled.
bool _patch_setting_pages_resolved = true;

namespace {

// Each name is looked up as text by ResolvePatchPages, and its place in the list is its row on the
// page.
constexpr const char *_patches_ui[] = {
    "vehicle_speed", "status_long_date", "show_finances",      "autoscroll",      "reverse_scroll",      "errmsg_duration",
    "toolbar_pos",   "measure_tooltip",  "window_snap_radius", "invisible_trees", "population_in_label", "link_terraform_toolbar",
    "liveries",      "prefer_teamchat",
};
constexpr const char *_patches_construction[] = {
    "build_on_slopes", "extra_dynamite", "longbridges", "signal_side", "always_small_airport", "drag_signals_density", "oil_refinery_limit",
};
// The longest page: its 29 rows start at y 47 and the last one at 355, inside the panel that ends
// at 370. A thirtieth would start at 366 and run over the edge.
constexpr const char *_patches_vehicles[] = {
    "realistic_acceleration",
    "forbid_90_deg",
    "mammoth_trains",
    "gotodepot",
    "roadveh_queue",
    "new_pathfinding_all",
    "yapf.ship_use_yapf",
    "yapf.road_use_yapf",
    "yapf.rail_use_yapf",
    "train_income_warn",
    "order_review_system",
    "never_expire_vehicles",
    "lost_train_warn",
    "autorenew",
    "autorenew_months",
    "autorenew_money",
    "max_trains",
    "max_roadveh",
    "max_aircraft",
    "max_ships",
    "servint_ispercent",
    "servint_trains",
    "servint_roadveh",
    "servint_ships",
    "servint_aircraft",
    "no_servicing_if_no_breakdowns",
    "wagon_speed_limits",
    "disable_elrails",
    "freight_trains",
};
constexpr const char *_patches_stations[] = {
    "join_stations",       "full_load_any",  "improved_load",    "selectgoods",        "new_nonstop",
    "nonuniform_stations", "station_spread", "serviceathelipad", "modified_catchment", "gradual_loading",
};
constexpr const char *_patches_economy[] = {
    "inflation",
    "build_rawmaterial_ind",
    "multiple_industry_per_town",
    "same_industry_close",
    "bribe",
    "colored_news_year",
    "ending_year",
    "smooth_economy",
    "allow_shares",
};
constexpr const char *_patches_ai[] = {
    "ainew_active", "ai_in_multiplayer", "ai_disable_veh_train", "ai_disable_veh_roadveh", "ai_disable_veh_aircraft", "ai_disable_veh_ship",
};

/* The resolved pairs live as long as the program: one store for every page. */
std::array<PatchEntry, lengthof(_patches_ui)> _entries_ui;
std::array<PatchEntry, lengthof(_patches_construction)> _entries_construction;
std::array<PatchEntry, lengthof(_patches_vehicles)> _entries_vehicles;
std::array<PatchEntry, lengthof(_patches_stations)> _entries_stations;
std::array<PatchEntry, lengthof(_patches_economy)> _entries_economy;
std::array<PatchEntry, lengthof(_patches_ai)> _entries_ai;

constexpr uint8 PATCHES_COLOUR = 10;
constexpr int FIRST_ROW_Y = 47;
// Rows lie 11 apart, but a click counts on the first ten lines of each: y 47 to 56 hits row 0, 57
// hits nothing, 58 begins row 1.
constexpr int ROW_HEIGHT = 11;
constexpr StringId STR_PATCH_ON = STR_03AB_ON;
constexpr StringId STR_PATCH_OFF = STR_03AA_OFF;

/** Per-class data of the advanced settings window. */
struct PatchesWindowData {
	// Index into _patch_setting_pages and also the tab's offset from PSW_TAB_FIRST, so pages and
	// tabs must stay in the same order.
	int16 page;
	uint16 click;    ///< 2 x row + 1 for a pressed left arrow, + 2 for a pressed right one; 0 none
	uint16 entering; ///< the row being typed into
};

// The index also selects the caption, so the tab texts must be consecutive string ids in page
// order.
#define PATCH_TAB(i, left, top)                                                                                                            \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, PATCHES_COLOUR, left, (left) + 119, top, (top) + 12, STR_BBA0_PATCH_TAB_0 + (i), 0                              \
	}

// The window procedure recognises widgets by their number, so the order of these entries must
// agree with the PSW_ constants, with the six tabs in one unbroken run.
constexpr GuiWidget _patches_selection_widgets[] = {
    {GW_CLOSE_BUTTON, 0, PATCHES_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, PATCHES_COLOUR, 11, 369, 0, 13, STR_BB38_ADVANCED_SETTINGS_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, PATCHES_COLOUR, 0, 369, 14, 41, 0, 0},
    {GW_PLAIN_PANEL, 0, PATCHES_COLOUR, 0, 369, 42, 370, 0, 0},
    PATCH_TAB(0, 5, 14),
    PATCH_TAB(1, 125, 14),
    PATCH_TAB(2, 245, 14),
    PATCH_TAB(3, 5, 27),
    PATCH_TAB(4, 125, 27),
    PATCH_TAB(5, 245, 27),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The entry gives the place within the block and its conv the stored type; the 64-bit result holds
// signed and unsigned 32-bit values alike, so callers can compare and add without wrapping.
int64 ReadPatchValue(const SettingEntry &e)
{
	return ReadValue(GetSettingAddress(e, _patch_edit_base), e.save.conv);
}

// Draws one line per entry of the current page, reading each value afresh from the edited block,
// so a change shows after the window is merely marked dirty. The entries must have been resolved
// before, as their setting pointers are followed unchecked.
void DrawPatchesWindow(GuiWindow *w)
{
	const PatchesWindowData &d = WindowData<PatchesWindowData>(w);
	DrawWindowWidgets(w);
	const PatchPage &page = _patch_setting_pages[d.page];
	for (uint r = 0; r < page.num; r++) {
		const SettingEntry &e = *page.entries[r].setting;
		const int y = FIRST_ROW_Y + ROW_HEIGHT * (int)r;
		const int64 value = ReadPatchValue(e);
		const bool fixed = (e.flags & SETTING_FIXED) != 0;
		if (e.kind == SETTING_BOOL) {
			const bool on = value != 0;
			DrawBevelBox(5, y, 24, y + 8, fixed ? (on ? 7 : 9) : (on ? 6 : 4), on ? 0x20 : 0);
			SetDParam(0, on ? STR_PATCH_ON : STR_PATCH_OFF);
			DrawText(30, y, e.caption, 0);
			continue;
		}

		// Decodes the click field for this row: with row 3, a click of 7 presses the left arrow
		// and 8 the right one.
		const uint pressed = d.click == 2 * r + 1 ? 1 : d.click == 2 * r + 2 ? 2 : 0;
		/* A side shows clickable exactly when a click on it changes the value. */
		const bool left = !fixed && GetPatchArrowValue(e, value, false) != value;
		const bool right = !fixed && GetPatchArrowValue(e, value, true) != value;
		DrawLeftRightButtons(5, y, 3, pressed, left, right);
		// Parameter 0 is mostly itself a string id, which takes the number in parameter 1. A zero
		// that means off uses the string after the caption instead, and named values follow the
		// caption in order: value 2 shows caption + 3.
		StringId caption = e.caption;
		if (value == 0 && (e.flags & SETTING_ZERO_IS_OFF)) {
			caption = (StringId)(e.caption + 1);
			SetDParam(0, STR_0419_DISABLED);
		} else if (e.flags & SETTING_MONEY) {
			SetDParam(0, STR_041B_MONEY_VALUE_OF_MONEY);
			SetDParam(1, (uint32)value);
		} else if (e.flags & SETTING_VALUE_TEXTS) {
			SetDParam(0, (uint32)(e.caption + 1 + value));
			SetDParam(1, (uint32)value);
		} else {
			SetDParam(0, (e.flags & SETTING_NO_SEPARATORS) ? STR_041A_PLAIN_NUMBER_WITHOUT_SEPARATORS : STR_7023_PLAIN_GROUPED_NUMBER);
			SetDParam(1, (uint32)value);
		}
		DrawText(30, y, caption, 0);
	}
}

/** The current currency's units per pound. */
int64 CurrencyRate()
{
	// An unknown currency index falls back to entry 0, and the rate is raised to at least 1
	// because ParsePatchText divides by it.
	const uint c = _opt_ptr->currency;
	return std::max<int64>(1, _currency_table[c < NUM_CURRENCIES ? c : 0].rate);
}

// Finds the row from y, then the action from x: up to 25 lies the switch or the pair of arrows,
// further right the text that opens a query for typing a number. The geometry must match what
// DrawPatchesWindow paints.
void ClickPatchesPanel(GuiWindow *w, int x, int y)
{
	PatchesWindowData &d = WindowData<PatchesWindowData>(w);
	/* Above the first row a truncating division would make row 0 of it. */
	if (y < FIRST_ROW_Y || x < 5 || (y - FIRST_ROW_Y) % ROW_HEIGHT > 9) return;
	const uint row = (uint)(y - FIRST_ROW_Y) / ROW_HEIGHT;
	const PatchPage &page = _patch_setting_pages[d.page];
	// The panel is taller than a short page, so a click below its last row ends here.
	if (row >= page.num) return;
	const PatchEntry &pe = page.entries[row];
	const SettingEntry &e = *pe.setting;
	if (e.flags & SETTING_FIXED) return;
	const int64 value = ReadPatchValue(e);

	if (x - 5 > 20) {
		/* Right of the arrows a number can be typed; switches and named values only take the arrows. */
		if (e.kind == SETTING_BOOL || (e.flags & SETTING_VALUE_TEXTS)) return;
		/* Money is offered as shown, in the player's currency: in 64 bits, which every rate times every amount fits. */
		const int64 shown = (e.flags & SETTING_MONEY) ? value * CurrencyRate() : value;
		// The longest 64-bit number takes 20 characters with its sign, so 24 leaves room for the
		// terminator.
		static char text[24]; // the query reads it when it opens
		snprintf(text, sizeof(text), "%" PRId64, shown);
		// The answer arrives later as WEV_TEXT_ENTERED, which has no row of its own; this
		// remembers which setting it is for.
		d.entering = (uint16)row;
		ShowQueryString(AllocTempStringId(text), STR_041C_CHANGE_SETTING, 11, 100, w->window_class, w->window_number, 0);
		return;
	}

	if (e.kind == SETTING_BOOL) {
		// Any nonzero value counts as on and becomes 0. The click report is not reset here as it
		// is for the arrows, so holding the button does not flip the switch back and forth.
		ChangePatchSetting(pe.index, _patch_edit_base, value == 0);
		MarkWindowDirty(w);
		return;
	}

	/* A held button repeats: it is reported again once the countdown has fallen to 2. */
	if ((w->flags & WNDF_COUNTDOWN_BITS) > 2) {
		_left_click_reported = 0;
		return;
	}
	// Within the arrows, x 5 to 14 is the left one and 15 to 25 the right one.
	const bool right = x - 5 > 9;
	const int64 next = GetPatchArrowValue(e, value, right);
	// At the end of the range nothing is pressed, no countdown starts and the click is not asked
	// for again, which ends the repeat.
	if (next == value) return;
	d.click = (uint16)(2 * row + (right ? 2 : 1));
	// Starts the countdown tested above, so a held arrow steps at intervals and not on every
	// report.
	w->flags |= 5;
	_left_click_reported = 0;
	ChangePatchSetting(pe.index, _patch_edit_base, (int32)next);
	MarkWindowDirty(w);
}

void PatchesWndProc(GuiWindow *w, GuiEvent *e)
{
	PatchesWindowData &d = WindowData<PatchesWindowData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawPatchesWindow(w);
		break;
	case WEV_CLICK:
		if (e->widget == (int)PSW_SETTINGS) {
			ClickPatchesPanel(w, e->x, e->y);
		} else if (e->widget >= (int)PSW_TAB_FIRST && e->widget <= (int)PSW_TAB_LAST) {
			// The old tab must be raised before the page changes, since its widget number is
			// worked out from the page.
			SetWidgetLowered(w, PSW_TAB_FIRST + d.page, false);
			d.page = (int16)(e->widget - PSW_TAB_FIRST);
			SetWidgetLowered(w, PSW_TAB_FIRST + d.page, true);
			// An open query belongs to a row of the old page; left open, its answer would go to
			// the same row number on the new one.
			CloseWindowByKey(WCLS_TEXT_QUERY, 0);
			MarkWindowDirty(w);
		}
		break;
	case WEV_TIMER_EXPIRED:
		// Releases the arrow that was drawn pressed.
		d.click = 0;
		MarkWindowDirty(w);
		break;
	case WEV_TEXT_ENTERED: {
		const PatchPage &page = _patch_setting_pages[d.page];
		// Null text leaves the setting as it is, and the row is checked against the current page
		// before it is used as an index.
		if (e->text == nullptr || d.entering >= page.num) break;
		const PatchEntry &pe = page.entries[d.entering];
		ChangePatchSetting(pe.index, _patch_edit_base, ParsePatchText(*pe.setting, e->text));
		MarkWindowDirty(w);
		break;
	}
	case WEV_CLOSING:
		// The query sends its answer to this window, so it must not outlive it.
		CloseWindowByKey(WCLS_TEXT_QUERY, 0);
		break;
	default:
		break;
	}
}

// Width and height are one more than the widgets' largest coordinates, 369 and 370; change them
// together.
constexpr WindowTemplate _patches_selection_window_template = {
    -2,
    -2,
    370,
    371,
    WCLS_SETTINGS_DIALOG,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _patches_selection_widgets,
    PatchesWndProc,
};

} // namespace

// In tab order. Names and entries of a page have the same length by construction; the entries stay
// empty until ResolvePatchPages fills them. The count is a uint8, so a page can hold at most 255
// names.
PatchPage _patch_setting_pages[PATCH_PAGE_COUNT] = {
    {_patches_ui, _entries_ui.data(), (uint8)lengthof(_patches_ui)},
    {_patches_construction, _entries_construction.data(), (uint8)lengthof(_patches_construction)},
    {_patches_vehicles, _entries_vehicles.data(), (uint8)lengthof(_patches_vehicles)},
    {_patches_stations, _entries_stations.data(), (uint8)lengthof(_patches_stations)},
    {_patches_economy, _entries_economy.data(), (uint8)lengthof(_patches_economy)},
    {_patches_ai, _entries_ai.data(), (uint8)lengthof(_patches_ai)},
};

// Turns the names into setting pointers and indices: the pointer serves for reading and drawing,
// the index for ChangePatchSetting. The lookups run once per program; later calls return at once.
void ResolvePatchPages()
{
	if (!_patch_setting_pages_resolved) return;
	for (PatchPage &page : _patch_setting_pages) {
		for (uint i = 0; i < page.num; i++) {
			uint index = 0;
			const SettingEntry *e = LookupPatchByName(page.names[i], &index);
			assert(e != nullptr && "a page names a patch setting that does not exist");
			page.entries[i] = {e, index};
		}
	}
	_patch_setting_pages_resolved = false;
}

// A step given by the entry wins; otherwise it is a fiftieth of the range, but at least 1 so the
// arrows always move. A range of 0 to 200 steps by 4, while 0 to 30 would give 0 and is raised to
// 1. The maximum is read by the setting's type: as it stands for unsigned 32-bit, as a signed
// number for the others.
int32 GetPatchStep(const SettingEntry &e)
{
	if (e.step != 0) return e.step;
	const int64 range = (int64)(SlVarTypeOf(e.save.conv) == SLE_VAR_U32 ? (int64)e.max : (int64)(int32)e.max) - e.min;
	return (int32)std::max<int64>(1, range / 50);
}

// Returns the value unchanged when the arrow has nowhere to go; drawing relies on that to disable
// the side and clicking to ignore it. Near the top the step is cut short: 98 with step 5 and
// maximum 100 gives 100.
int64 GetPatchArrowValue(const SettingEntry &e, int64 value, bool right)
{
	const int64 max = SlVarTypeOf(e.save.conv) == SLE_VAR_U32 ? (int64)e.max : (int64)(int32)e.max;
	const int64 step = GetPatchStep(e);
	if (right) return std::min(value + step, max);
	const int64 next = value - step;
	// Below the minimum, a setting whose zero means off drops to 0 and others stop at the minimum.
	// With value 3, step 5 and minimum 1, the result is 0 or 1.
	if (next < e.min) return (e.flags & SETTING_ZERO_IS_OFF) ? 0 : e.min;
	return next;
}

// The inverse of the number offered by ClickPatchesPanel. The division drops the remainder: at a
// rate of 2, a typed 1001 becomes 500.
int32 ParsePatchText(const SettingEntry &e, const char *text)
{
	int64 value = ParseClampedNumber(text);
	/* Money is typed as shown, in the player's currency; the setting keeps pounds. */
	if (e.flags & SETTING_MONEY) value /= CurrencyRate();
	/* An unsigned setting would read a negative number as a huge one. */
	if (SlVarTypeOf(e.save.conv) == SLE_VAR_U32) value = std::max<int64>(value, e.min);
	// Clamping comes after the currency division, so a large typed amount is not cut before it is
	// converted; it also keeps the cast from wrapping.
	return (int32)std::clamp<int64>(value, INT32_MIN, INT32_MAX);
}

// Closes any settings dialog before switching the edited block, so no older window is left working
// on the wrong one, and resolves the pages before a window can draw them. The title screen edits
// the settings for new games, other modes those of the running game.
void OpenPatchesSelectionWindow()
{
	CloseWindowClass(WCLS_SETTINGS_DIALOG);
	ResolvePatchPages();
	_patch_edit_base = _play_mode == PM_TITLE ? &_newgame_patch_settings : &_patch_settings;
	GuiWindow *w = OpenWindowFromTemplate(&_patches_selection_window_template);
	// Matches the page number 0 that the new window's data starts with.
	SetWidgetLowered(w, PSW_TAB_FIRST, true);
}
