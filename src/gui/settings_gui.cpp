/** @file settings_gui.cpp The game options, difficulty and custom currency windows. */
#include "gui/settings_gui.h"

#include "core/command.h"
#include "core/currency.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "gui/company_gui.h"
#include "gui/genworld_gui.h"
#include "gui/gui.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/misc_gui.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <cstring>

// Runs the game options, difficulty and custom currency windows. The options window shows the
// values behind _opt_ptr; GetOptionsDropDown supplies each list, and the chosen item comes back as
// an event that GameOptionsListChosen applies at once. The difficulty window works on a copy taken
// when it opens, and sends it as commands only on saving. The currency window writes straight into
// the custom entry of the currency table, with longer input typed into a separate query window.
// Choosing the custom currency opens that editor, and closing the options window closes it again.
GameOptions _difficulty_edit;
// One bit for each difficulty row whose left arrow is drawn pressed; its neighbour does the same
// for the right arrows.
uint32 _difficulty_clicked_left;
uint32 _difficulty_clicked_right;
// Counts down once per frame after a click on an arrow. Reaching zero releases the arrows, and
// zero itself means idle.
uint8 _difficulty_click_timer;
// The currency entry holds its separator as a single byte; this copy adds the ending zero, so it
// can be drawn and edited as a string.
char _custom_separator_edit[2];

namespace {

constexpr uint8 OPTIONS_COLOUR = 14;
constexpr uint16 TEXT_BLACK = 16;
constexpr StringId STR_LANGUAGE_NAME_0 = 0x7100;
constexpr StringId STR_RESOLUTION_0 = 0x7140;
constexpr StringId STR_SCREENSHOT_FORMAT_0 = 0x7160;
constexpr uint NUM_TOWN_NAME_STYLES = 21;
// Must fit the 16-bit rate field of the currency entry, since clamped rates are narrowed to that
// type.
constexpr int32 MAX_CUSTOM_RATE = 5000;
// Also the border of "never": entering an earlier year, or stepping down from this one, switches
// the euro changeover off.
constexpr int32 FIRST_EURO_YEAR = 2000;
constexpr int32 LAST_EURO_YEAR = 5000000;

/* ------------------------------------------------------------------------------------------------
 * The game options window
 * ---------------------------------------------------------------------------------------------- */

/** A group box at (left, top) of the given height, its value box and its drop-down arrow. */
#define OPTIONS_GROUP(left, top, height, title, value, tip)                                                                                \
	{GW_GROUP_BOX, 0, OPTIONS_COLOUR, left, (left) + 169, top, (top) + (height)-1, title, 0},                                              \
	    {GW_SUNKEN_TEXT, 0, OPTIONS_COLOUR, (left) + 10, (left) + 147, (top) + 14, (top) + 25, value, tip},                                \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, OPTIONS_COLOUR, (left) + 148, (left) + 159, (top) + 14, (top) + 25, STR_B938_DROP_DOWN_ARROW, tip               \
	}

// The order must match the GOW_ values. Each group macro adds three entries, the box, the value
// and the arrow, so an arrow always directly follows its value box.
constexpr GuiWidget _game_options_widgets[] = {
    {GW_CLOSE_BUTTON, 0, OPTIONS_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, OPTIONS_COLOUR, 11, 369, 0, 13, STR_BB00_GAME_OPTIONS_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, OPTIONS_COLOUR, 0, 369, 14, 238, 0, 0},
    OPTIONS_GROUP(10, 20, 36, STR_BB01_GROUP_CURRENCY, STR_BB0C_OPTION_VALUE_1, STR_BB1B_TOOLTIP_CURRENCY),
    OPTIONS_GROUP(190, 20, 36, STR_BB02_GROUP_DISTANCE_UNITS, STR_BB0D_OPTION_VALUE_2, STR_BB1C_TOOLTIP_DISTANCE_UNITS),
    OPTIONS_GROUP(10, 62, 36, STR_BB03_GROUP_ROAD_SIDE, STR_BB0E_OPTION_VALUE_3, STR_BB1D_TOOLTIP_ROAD_SIDE),
    OPTIONS_GROUP(190, 62, 36, STR_BB04_GROUP_TOWN_NAMES, STR_BB0F_OPTION_VALUE_4, STR_BB1E_TOOLTIP_TOWN_NAMES),
    OPTIONS_GROUP(10, 104, 36, STR_BB05_GROUP_AUTOSAVE, STR_BB10_OPTION_VALUE_5, STR_BB1F_TOOLTIP_AUTOSAVE),
    /* The vehicle names' box is narrower: its save button sits at its right. */
    {GW_GROUP_BOX, 0, OPTIONS_COLOUR, 190, 359, 104, 139, STR_BB06_GROUP_VEHICLE_NAMES, 0},
    {GW_SUNKEN_TEXT, 0, OPTIONS_COLOUR, 200, 285, 118, 129, STR_BB0B_OPTION_VALUE_0, STR_BB28_TOOLTIP_VEHICLE_NAMES},
    {GW_TEXT_BUTTON, 0, OPTIONS_COLOUR, 286, 297, 118, 129, STR_B938_DROP_DOWN_ARROW, STR_BB28_TOOLTIP_VEHICLE_NAMES},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, OPTIONS_COLOUR, 300, 349, 118, 129, STR_BB14_SAVE_VEHICLE_NAMES, 0},
    OPTIONS_GROUP(190, 146, 36, STR_BB07_GROUP_LANGUAGE, STR_BB11_OPTION_VALUE_6, STR_BB29_TOOLTIP_LANGUAGE),
    OPTIONS_GROUP(10, 146, 45, STR_BB08_GROUP_RESOLUTION, STR_BB12_OPTION_VALUE_7, STR_BB2A_TOOLTIP_RESOLUTION),
    {GW_PLAIN_PANEL, 0, OPTIONS_COLOUR, 150, 169, 174, 184, 0, STR_BB2C_TOOLTIP_FULL_SCREEN},
    OPTIONS_GROUP(190, 188, 36, STR_BB09_GROUP_SCREENSHOT_FORMAT, STR_BB13_OPTION_VALUE_8, STR_BB2B_TOOLTIP_SCREENSHOT_FORMAT),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

/* The value boxes; each opens the list of the arrow beside it. */
constexpr uint _option_value_boxes[] = {
    GOW_CURRENCY_TEXT,      GOW_UNITS_TEXT,    GOW_ROAD_SIDE_TEXT,  GOW_TOWN_NAMES_TEXT, GOW_AUTOSAVE_TEXT,
    GOW_VEHICLE_NAMES_TEXT, GOW_LANGUAGE_TEXT, GOW_RESOLUTION_TEXT, GOW_SCREENSHOT_TEXT,
};

// The position of a string in these lists is the value stored in the options, so reordering a list
// would change the meaning of saved settings. 0xFFFF ends each list.
constexpr StringId _units_list[] = {STR_012E_IMPERIAL, STR_012F_METRIC, STR_0130_SI, 0xFFFF};
constexpr StringId _road_side_list[] = {STR_0307_DRIVE_ON_THE_LEFT, STR_0308_DRIVE_ON_THE_RIGHT, 0xFFFF};
constexpr StringId _autosave_list[] = {STR_BB15_AUTOSAVE_OFF,         STR_BB16_AUTOSAVE_MONTHLY, STR_BB17_AUTOSAVE_QUARTERLY,
                                       STR_BB18_AUTOSAVE_HALF_YEARLY, STR_BB19_AUTOSAVE_YEARLY,  0xFFFF};
constexpr StringId _vehicle_names_list[] = {STR_02D7_DEFAULT, STR_02D8_CUSTOM, 0xFFFF};

/** Consecutive string ids from first, count of them, then the end marker. */
template <uint N> struct StringIdRun {
	// One slot more than N, to hold the end marker.
	StringId ids[N + 1];
	constexpr StringIdRun(StringId first) : ids{}
	{
		for (uint i = 0; i < N; i++)
			ids[i] = (StringId)(first + i);
		ids[N] = 0xFFFF;
	}
};
constexpr StringIdRun<NUM_TOWN_NAME_STYLES> _town_names_list(STR_0335_ENGLISH);
// Its length follows the screenshot format table, so a format added there gets its list entry
// without a change here.
constexpr StringIdRun<lengthof(_screenshot_formats)> _screenshot_format_list(STR_SCREENSHOT_FORMAT_0);

/** The resolution list's strings, built when its drop-down opens (the list can change with the video driver). */
StringId _resolution_list[lengthof(_resolutions) + 1];

// Checks the whole pool without regard to owner: one road vehicle of any company is enough to lock
// the driving side.
bool AnyRoadVehicleExists()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		if (GetVehicle(i)->type == VEH_Road) return true;
	}
	return false;
}

/** Bits of the first count items. */
uint32 ItemsMask(uint count)
{
	// Shifting a 32-bit value by 32 is undefined, hence the separate case. A count of 3 gives (1
	// << 3) - 1 = 7.
	return count >= 32 ? 0xFFFFFFFF : (1u << count) - 1;
}

// Sets all the string parameters first and draws the widgets afterwards, as the texts in the value
// boxes depend on them. Stored values are capped at the last list entry, so one out of range still
// shows a valid name.
void DrawGameOptionsWindow(GuiWindow *w)
{
	const GameOptions &o = *_opt_ptr;
	// Bit 0 of the flags means custom vehicle names are in use; without them there is nothing to
	// save.
	SetWidgetDisabled(w, GOW_VEHICLE_NAMES_SAVE, !(_engine_names_flags & 1));
	SetDParam(0, (_engine_names_flags & 1) ? STR_02D8_CUSTOM : STR_02D7_DEFAULT);
	SetDParam(1, FillCurrencyStringList()[std::min<uint>(o.currency, NUM_CURRENCIES - 1)]);
	SetDParam(2, STR_012E_IMPERIAL + std::min<uint>(o.units, 2));
	SetDParam(3, STR_0307_DRIVE_ON_THE_LEFT + std::min<uint>(o.road_side, 1));
	SetDParam(4, STR_0335_ENGLISH + std::min<uint>(o.town_name, NUM_TOWN_NAME_STYLES - 1));
	SetDParam(5, _autosave_list[std::min<uint>(o.autosave, 4)]);
	SetDParam(6, STR_LANGUAGE_NAME_0 + _language_catalog.curr);
	const uint res = GetCurrentResolutionIndex();
	// An index equal to the count means that no listed size matches the screen, which is shown as
	// "other".
	SetDParam(7, res < (uint)_num_resolutions ? STR_RESOLUTION_0 + res : STR_0389_OTHER);
	SetDParam(8, STR_SCREENSHOT_FORMAT_0 + _screenshot_format_index);
	// Taken from the real state on each redraw, which corrects the box after a refused switch.
	SetWidgetLowered(w, GOW_FULLSCREEN, _fullscreen);
	DrawWindowWidgets(w);
	DrawText(20, 175, STR_BB0A_FULL_SCREEN, 0);
}

// Applies a choice from one of the drop-downs; button is the arrow widget that opened the list.
// Most cases write the option directly, but the road side goes through a command.
void GameOptionsListChosen(GuiWindow *w, uint button, int item)
{
	if (item < 0) return;
	switch (button) {
	case GOW_CURRENCY_ARROW:
		if ((uint)item >= NUM_CURRENCIES) return;
		// There is no return here: the custom currency becomes the active one as its editor opens,
		// so edits show on screen at once.
		if (item == (int)CURRENCY_CUSTOM) {
			ShowCustomCurrencyWindow();
		}
		_opt_ptr->currency = (uint8)item;
		MarkWholeScreenDirty();
		break;
	case GOW_UNITS_ARROW:
		_opt_ptr->units = (uint8)std::min(item, 2);
		MarkWholeScreenDirty();
		break;
	case GOW_ROAD_SIDE_ARROW:
		// Choosing the side already in use sends no command, so it cannot raise an error message
		// either.
		if (item != _opt_ptr->road_side) {
			DoCommandP(0, (uint32)item, 0, nullptr, CMD_SWITCH_DRIVING_SIDE | CommandWordTitle(STR_BB1A_CAN_T_CHANGE_ROAD_SIDE));
			MarkWholeScreenDirty();
		}
		break;
	case GOW_TOWN_NAMES_ARROW:
		// The style can change only from the title screen. The list greys out the others during a
		// game, and this test enforces the same rule for the stored value.
		if (_play_mode == PM_TITLE && (uint)item < NUM_TOWN_NAME_STYLES) {
			_opt_ptr->town_name = (uint8)item;
			MarkWindowDirty(w);
		}
		break;
	case GOW_AUTOSAVE_ARROW:
		// Written to both the running and the new-game options, whichever of them _opt_ptr refers
		// to, so the interval carries over into later games.
		_opt.autosave = _newgame_options.autosave = (uint8)std::min(item, 4);
		MarkWindowDirty(w);
		break;
	case GOW_VEHICLE_NAMES_ARROW:
		if (item == 0) {
			ResetEngineNames();
		} else if (!(_engine_names_flags & 1)) {
			LoadStoredEngineNames();
		}
		MarkWholeScreenDirty();
		break;
	case GOW_LANGUAGE_ARROW:
		LoadLanguagePack((uint)item);
		MarkWholeScreenDirty();
		break;
	case GOW_RESOLUTION_ARROW:
		// The window is redrawn here only if the driver accepted the size.
		if (item < _num_resolutions && ChangeScreenResolution(_resolutions[item].width, _resolutions[item].height)) MarkWindowDirty(w);
		break;
	case GOW_SCREENSHOT_ARROW:
		if ((uint)item < lengthof(_screenshot_formats)) SelectScreenshotFormat((uint)item);
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void GameOptionsWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawGameOptionsWindow(w);
		break;
	case WEV_CLICK: {
		if (e->widget == (int)GOW_FULLSCREEN) {
			/* The box shows the state asked for; the driver may refuse it, and the redraw then shows that. */
			SetWidgetLowered(w, GOW_FULLSCREEN, !_fullscreen);
			SetFullScreenMode(!_fullscreen);
			MarkWindowDirty(w);
			break;
		}
		/* A click on a value box opens its list as its arrow does. */
		uint arrow = (uint)e->widget;
		for (uint box : _option_value_boxes) {
			// Relies on the arrow being the widget right after its value box. Any other widget
			// number passes through unchanged.
			if ((uint)e->widget == box) arrow = box + 1;
		}
		const OptionsDropDown dd = GetOptionsDropDown(arrow);
		// Widgets that open no list yield null items, so clicks on the background or the group
		// boxes end here.
		if (dd.items != nullptr) OpenDropDownList(w, dd.items, dd.selected, arrow, dd.disabled, 0);
		break;
	}
	case WEV_LIST_CHOSEN:
		GameOptionsListChosen(w, (uint)e->button, e->item);
		break;
	case WEV_CLOSING:
		CloseWindowByKey(WCLS_CURRENCY_EDITOR, 0);
		break;
	default:
		break;
	}
}

constexpr WindowTemplate _general_options_window_template = {
    -2,
    -2,
    370,
    239,
    WCLS_SETTINGS_DIALOG,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _game_options_widgets,
    GameOptionsWndProc,
};

/* ------------------------------------------------------------------------------------------------
 * The difficulty window
 * ---------------------------------------------------------------------------------------------- */

constexpr GuiWidget _difficulty_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 10, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 10, 11, 369, 0, 13, STR_BB20_DIFFICULTY_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, 10, 0, 369, 14, 41, 0, 0},
    {GW_TEXT_BUTTON, 0, 3, 10, 96, 16, 27, STR_BB24_LEVEL_EASY, 0},
    {GW_TEXT_BUTTON, 0, 3, 97, 183, 16, 27, STR_BB25_LEVEL_MEDIUM, 0},
    {GW_TEXT_BUTTON, 0, 3, 184, 270, 16, 27, STR_BB26_LEVEL_HARD, 0},
    {GW_TEXT_BUTTON, 0, 3, 271, 357, 16, 27, STR_BB27_LEVEL_CUSTOM, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 6, 10, 357, 28, 39, STR_BB21_HIGH_SCORE_TABLE, 0},
    {GW_PLAIN_PANEL, 0, 10, 0, 369, 40, 255, 0, 0},
    {GW_PLAIN_PANEL, 0, 10, 0, 369, 256, 278, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 3, 100, 184, 260, 271, STR_BB22_SAVE, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 3, 185, 269, 260, 271, STR_BB23_CANCEL, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Drawing and hit testing both work from these two values, so the arrows and their click areas
// move together.
constexpr int DIFFICULTY_FIRST_ROW_Y = 45;
constexpr int DIFFICULTY_ROW_HEIGHT = 11;

// The mask has one bit per row and counts only in a running game; on the title screen and in the
// editor every row can be changed.
bool IsDifficultyRowLocked(uint row)
{
	return _play_mode == PM_NORMAL && ((DIFFICULTY_LOCKED_IN_GAME >> row) & 1);
}

void DrawDifficultyWindow(GuiWindow *w)
{
	DrawWindowWidgets(w);
	for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) {
		const int y = DIFFICULTY_FIRST_ROW_Y + DIFFICULTY_ROW_HEIGHT * (int)i;
		// DrawLeftRightButtons takes 1 for the left arrow pressed and 2 for the right. If both
		// bits are set, the left one wins.
		const uint pressed = ((_difficulty_clicked_left >> i) & 1) ? 1 : ((_difficulty_clicked_right >> i) & 1) ? 2 : 0;
		const bool open = !IsDifficultyRowLocked(i);
		DrawLeftRightButtons(5, y - 1, 3, pressed, open, open);

		const DifficultyLimit &l = _difficulty_limits[i];
		const int32 value = _difficulty_edit.diff[i];
		if (i == 4) {
			SetDParam(0, (uint32)(value * 1000)); // the loan row shows money, in thousands
		} else if (l.str != 0) {
			SetDParam(0, (uint32)(l.str + value));
		} else {
			SetDParam(0, (uint32)value);
		}
		DrawText(30, y, (StringId)(STR_6806_MOST_COMPETITORS + i), TEXT_BLACK);
	}
}

/** Makes `level` the edited difficulty level (a preset's values, or custom), its button the lowered one. */
static void SelectDifficultyLevel(GuiWindow *w, int level)
{
	// The old button must be raised before SetDifficultyLevel runs, because its index comes from
	// the level that call replaces.
	SetWidgetLowered(w, GDW_LEVEL_EASY + _difficulty_edit.diff_level, false);
	SetWidgetLowered(w, GDW_LEVEL_EASY + (uint)level, true);
	SetDifficultyLevel(level, &_difficulty_edit);
}

void ClickDifficultyPanel(GuiWindow *w, int x, int y)
{
	/* Above the first row a truncating division would make row 0 of it. */
	if (x < 5 || x > 25 || y < DIFFICULTY_FIRST_ROW_Y) return;
	// A click at y = 70 is 25 below the first row: 25 / 11 = 2 is the row, and the remainder 3
	// lies on its buttons.
	const uint row = (uint)(y - DIFFICULTY_FIRST_ROW_Y) / DIFFICULTY_ROW_HEIGHT;
	// Remainders 9 and 10 are the gap between two rows: y = 65 gives 20, which is row 1 with
	// remainder 9, and is ignored.
	if (row >= GAME_DIFFICULTY_NUM || (y - DIFFICULTY_FIRST_ROW_Y) % DIFFICULTY_ROW_HEIGHT > 8) return;
	if (IsDifficultyRowLocked(row)) return;

	_difficulty_click_timer = 5;
	const DifficultyLimit &l = _difficulty_limits[row];
	int32 &value = _difficulty_edit.diff[row];
	if (x >= 15) {
		// A step that would pass the limit lands on it, so the value stays in range even if the
		// range is not a multiple of the step.
		value = std::min(value + l.step, l.max);
		_difficulty_clicked_right |= 1u << row;
	} else {
		value = std::max(value - l.step, l.min);
		_difficulty_clicked_left |= 1u << row;
	}
	/* Any change makes the level custom; the button shows it. */
	SelectDifficultyLevel(w, 3);
	MarkWindowDirty(w);
}

// Rows are compared with the live options and only the changed ones are sent. The edited copy is
// not written back directly; the commands carry each change.
void SaveDifficultySettings()
{
	for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) {
		if (_difficulty_edit.diff[i] != _opt_ptr->diff[i]) DoCommandP(0, i, (uint32)_difficulty_edit.diff[i], nullptr, CMD_SET_DIFFICULTY);
	}
	// An all-ones p1 marks the level itself, where the calls above pass a row number. It is sent
	// on every save, changed or not.
	DoCommandP(0, (uint32)-1, _difficulty_edit.diff_level, nullptr, CMD_SET_DIFFICULTY);
}

void DifficultyWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawDifficultyWindow(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case GDW_SETTINGS:
			ClickDifficultyPanel(w, e->x, e->y);
			break;
		case GDW_LEVEL_EASY:
		case GDW_LEVEL_EASY + 1:
		case GDW_LEVEL_EASY + 2:
		case GDW_LEVEL_CUSTOM:
			// The four buttons are numbered in a row, so the subtraction gives level 0 for easy up
			// to 3 for custom.
			SelectDifficultyLevel(w, e->widget - (int)GDW_LEVEL_EASY);
			MarkWindowDirty(w);
			break;
		case GDW_HIGHSCORE:
			OpenTopScoresWindow(_difficulty_edit.diff_level, 255); // no rank to highlight
			break;
		case GDW_SAVE:
			SaveDifficultySettings();
			CloseWindow(w);
			// Comes after the save, so that the economy is set up again once the new settings have
			// been sent.
			if (_play_mode == PM_EDITOR) InitEconomyState();
			break;
		case GDW_CANCEL:
			// Nothing has to be undone, since the edits exist only in the copy, which is taken
			// afresh at the next opening.
			CloseWindow(w);
			break;
		default:
			break;
		}
		break;
	case WEV_EVERY_FRAME:
		// The first test keeps the unsigned timer from wrapping below zero. The arrows are cleared
		// once, on the frame that reaches zero.
		if (_difficulty_click_timer != 0 && --_difficulty_click_timer == 0) {
			_difficulty_clicked_left = _difficulty_clicked_right = 0;
			MarkWindowDirty(w);
		}
		break;
	default:
		break;
	}
}

constexpr WindowTemplate _difficulty_settings_window_template = {
    -2,
    -2,
    370,
    279,
    WCLS_SETTINGS_DIALOG,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _difficulty_widgets,
    DifficultyWndProc,
};

/* ------------------------------------------------------------------------------------------------
 * The custom currency window
 * ---------------------------------------------------------------------------------------------- */

struct CurrencyEditorData {
	uint16 pressed; ///< rate arrows bits 0-1, separator 0x0C, prefix 0x30, suffix 0xC0, euro-year arrows bits 8-9
	uint8 editing;  ///< the row whose text query is open
};

constexpr GuiWidget _currency_editor_widgets[] = {
    {GW_CLOSE_BUTTON, 0, OPTIONS_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, OPTIONS_COLOUR, 11, 229, 0, 13, STR_BB30_CURRENCY_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, OPTIONS_COLOUR, 0, 229, 14, 119, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Row 0 is the rate, followed by the separator, prefix, suffix and euro year. The draw code uses
// fixed positions that must agree with these values.
constexpr int CURRENCY_FIRST_ROW_Y = 20;
constexpr int CURRENCY_ROW_HEIGHT = 12;
constexpr uint16 CURRENCY_TEXT_COLOUR = 6;

void DrawCurrencyEditor(GuiWindow *w)
{
	const CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	const uint pressed = WindowData<CurrencyEditorData>(w).pressed;
	DrawWindowWidgets(w);

	// The two lowest bits already have the form the button drawing wants, 1 for left and 2 for
	// right. An arrow is greyed out once the rate reaches its limit.
	DrawLeftRightButtons(10, 20, OPTIONS_COLOUR, pressed & 3, c.rate > 1, c.rate < MAX_CUSTOM_RATE);
	SetDParam(0, 1);
	DrawText(35, 21, STR_BB31_CURRENCY_RATE, 0);

	static constexpr StringId labels[] = {STR_BB32_CURRENCY_SEPARATOR, STR_BB33_CURRENCY_PREFIX, STR_BB34_CURRENCY_SUFFIX};
	const char *texts[] = {_custom_separator_edit, c.prefix, c.suffix};
	for (uint i = 0; i < 3; i++) {
		const int y = 33 + CURRENCY_ROW_HEIGHT * (int)i;
		// Each text row owns two bits from bit 2 upwards: the separator shifts by 2, the prefix by
		// 4 and the suffix by 6.
		DrawBevelBox(10, y, 29, y + 8, OPTIONS_COLOUR, (pressed >> (2 + 2 * i)) & 3 ? 0x20 : 0);
		const int end = DrawText(35, y, labels[i], 0);
		/* The fields are fixed arrays: they are drawn only up to their size, ended or not. */
		char text[sizeof(c.prefix) + 1] = {};
		// The buffer is zeroed and one byte longer than the field, so even a full prefix stays
		// terminated. The suffix is copied with the size of the prefix, so its array must not be
		// shorter.
		memcpy(text, texts[i], i == 0 ? sizeof(_custom_separator_edit) : sizeof(c.prefix));
		DrawRawText(text, end + 4, y, CURRENCY_TEXT_COLOUR);
	}

	// The left arrow stays enabled for every year, because stepping down from the first euro year
	// still leads somewhere, namely to "never".
	DrawLeftRightButtons(10, 68, OPTIONS_COLOUR, (pressed >> 8) & 3, true, c.to_euro < LAST_EURO_YEAR);
	SetDParam(0, (uint32)c.to_euro);
	DrawText(35, 69, c.to_euro != CURRENCY_NEVER_EURO ? STR_BB35_CURRENCY_EURO_YEAR : STR_BB36_CURRENCY_EURO_NEVER, 0);

	SetDParam(0, 10000);
	DrawText(35, 93, STR_BB37_CURRENCY_PREVIEW, 0);
}

void OpenCurrencyTextQuery(GuiWindow *w, uint row)
{
	const CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	// The event that returns the typed text does not say which row it belongs to, so the row is
	// remembered here before the query opens.
	WindowData<CurrencyEditorData>(w).editing = (uint8)row;
	StringId initial;
	uint max_bytes = 6; // five digits
	uint8 filter = 0;
	switch (row) {
	case CUR_ROW_RATE:
	case CUR_ROW_EURO_YEAR:
		// The current number becomes the initial text, through the string parameter set here.
		SetDParam(0, row == CUR_ROW_RATE ? c.rate : (uint32)c.to_euro);
		initial = STR_041A_PLAIN_NUMBER_WITHOUT_SEPARATORS;
		filter = 1;
		break;
	case CUR_ROW_SEPARATOR:
		initial = AllocTempStringId(_custom_separator_edit);
		// Whatever is typed, ApplyCustomCurrencyText keeps only the first byte.
		max_bytes = 3;
		break;
	default: {
		/* The fields need not be ended: they are copied within their size; the query reads the copy later. */
		static char text[sizeof(c.prefix) + 1];
		memset(text, 0, sizeof(text));
		memcpy(text, row == CUR_ROW_PREFIX ? c.prefix : c.suffix, sizeof(c.prefix));
		initial = AllocTempStringId(text);
		max_bytes = 14;
		break;
	}
	}
	// The class and number name this window as the one that receives the text when the query is
	// finished.
	ShowQueryString(initial, STR_B04E_CUSTOM_CURRENCY, max_bytes, 250, w->window_class, w->window_number, filter);
}

void ClickCurrencyEditor(GuiWindow *w, int x, int y)
{
	if (y < CURRENCY_FIRST_ROW_Y) return;
	// A click at y = 45 gives 25 / 12 = 2, the prefix row. Anything below the euro year row is
	// dropped by the next test.
	const uint row = (uint)(y - CURRENCY_FIRST_ROW_Y) / CURRENCY_ROW_HEIGHT;
	if (row > CUR_ROW_EURO_YEAR) return;
	CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	CurrencyEditorData &d = WindowData<CurrencyEditorData>(w);

	// The buttons span x 10 to 29. For the rate and the year, the half from 20 on counts up and
	// the other counts down; on the text rows both halves open the query.
	if (x >= 10 && x <= 29) {
		const bool up = x >= 20;
		switch (row) {
		case CUR_ROW_RATE:
			// The sum is formed as a wider integer and clamped before it is narrowed, so stepping
			// down from 1 stays at 1 and does not wrap around.
			c.rate = (uint16)std::clamp<int32>(c.rate + (up ? 1 : -1), 1, MAX_CUSTOM_RATE);
			d.pressed |= up ? 2 : 1;
			break;
		case CUR_ROW_EURO_YEAR:
			c.to_euro = StepEuroYear(c.to_euro, up);
			d.pressed |= up ? 0x200 : 0x100;
			break;
		default:
			// Sets both bits of the row, as the text rows have one undivided button: row 1 gives
			// 0x0C, row 3 gives 0xC0.
			d.pressed |= (uint16)(3u << (2 * row));
			OpenCurrencyTextQuery(w, row);
			break;
		}
	} else if (row == CUR_ROW_RATE || row == CUR_ROW_EURO_YEAR) {
		// The two number rows have arrows on their buttons, so their query opens from a click
		// beside them. On the text rows, such a click does nothing more.
		OpenCurrencyTextQuery(w, row);
	}
	// Starts the window's countdown at 5 and keeps its other flags. When it runs out, the timer
	// event clears the pressed bits.
	w->flags = (uint16)((w->flags & ~WNDF_COUNTDOWN_BITS) | 5);
	// Amounts in other windows may be shown in this currency, so redrawing the editor alone would
	// leave them outdated.
	MarkWholeScreenDirty();
}

void CurrencyEditorWndProc(GuiWindow *w, GuiEvent *e)
{
	CurrencyEditorData &d = WindowData<CurrencyEditorData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawCurrencyEditor(w);
		break;
	case WEV_CLICK:
		if (e->widget == 2) ClickCurrencyEditor(w, e->x, e->y);
		break;
	case WEV_TEXT_ENTERED:
		// A null text leaves the currency entry as it was.
		if (e->text == nullptr) break;
		ApplyCustomCurrencyText(d.editing, e->text);
		MarkWholeScreenDirty();
		break;
	case WEV_TIMER_EXPIRED:
		d.pressed = 0;
		MarkWindowDirty(w);
		break;
	case WEV_CLOSING:
		// An open query would otherwise outlive the window that its text is meant for.
		CloseWindowByKey(WCLS_TEXT_QUERY, 0);
		break;
	default:
		break;
	}
}

constexpr WindowTemplate _currency_editor_window_template = {
    -2,
    -2,
    230,
    120,
    WCLS_CURRENCY_EDITOR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _currency_editor_widgets,
    CurrencyEditorWndProc,
};

} // namespace

/* ------------------------------------------------------------------------------------------------
 * Interfaces
 * ---------------------------------------------------------------------------------------------- */

uint GetCurrentResolutionIndex()
{
	// The count is limited to the table's size, so neither a negative nor an oversized count reads
	// outside it.
	const int n = std::clamp<int>(_num_resolutions, 0, (int)lengthof(_resolutions));
	for (int i = 0; i < n; i++) {
		if (_resolutions[i].width == _screen.width && _resolutions[i].height == _screen.height) return (uint)i;
	}
	// Returns the count, one past the last valid index, if the screen matches no listed size;
	// callers must test for that before using it as an index.
	return (uint)n;
}

// Describes the list behind an arrow: its strings, the selected index and a mask in which a set
// bit greys out that item. Null items mean that the widget opens no list.
OptionsDropDown GetOptionsDropDown(uint arrow_widget)
{
	const GameOptions &o = *_opt_ptr;
	const bool title = _play_mode == PM_TITLE;
	switch (arrow_widget) {
	case GOW_CURRENCY_ARROW:
		// The title screen offers every currency. In a game the available mask is inverted and cut
		// to the number of currencies, so the unavailable ones are greyed out.
		return {FillCurrencyStringList(), o.currency, title ? 0 : ~GetAvailableCurrencyMask() & ItemsMask(NUM_CURRENCIES)};
	case GOW_UNITS_ARROW:
		return {_units_list, o.units, 0};
	case GOW_ROAD_SIDE_ARROW: {
		const bool locked = !title && AnyRoadVehicleExists();
		// Only the other side is greyed out: with side 0 in use, 3 & ~1 leaves 2, which is the bit
		// of item 1.
		return {_road_side_list, o.road_side, locked ? ItemsMask(2) & ~(1u << o.road_side) : 0};
	}
	case GOW_TOWN_NAMES_ARROW:
		// Outside the title screen only the style in use stays selectable.
		return {_town_names_list.ids, o.town_name, title ? 0 : ItemsMask(NUM_TOWN_NAME_STYLES) & ~(1u << o.town_name)};
	case GOW_AUTOSAVE_ARROW:
		return {_autosave_list, o.autosave, 0};
	case GOW_VEHICLE_NAMES_ARROW:
		// Item 1, the custom names, can be chosen only while bit 1 of the flags is set.
		return {_vehicle_names_list, _engine_names_flags & 1, (_engine_names_flags & 2) ? 0u : 2u};
	case GOW_LANGUAGE_ARROW:
		return {_language_catalog.dropdown, (int)_language_catalog.curr, 0};
	case GOW_RESOLUTION_ARROW: {
		/* Without a list of sizes (this platform has none) there is nothing to choose. */
		const uint n = (uint)std::clamp<int>(_num_resolutions, 0, (int)lengthof(_resolutions));
		if (n == 0) return {nullptr, 0, 0};
		for (uint i = 0; i < n; i++)
			_resolution_list[i] = (StringId)(STR_RESOLUTION_0 + i);
		// The array has one slot more than the resolution table, so the marker fits even when
		// every size is listed.
		_resolution_list[n] = 0xFFFF;
		return {_resolution_list, (int)GetCurrentResolutionIndex(), 0};
	}
	case GOW_SCREENSHOT_ARROW:
		return {_screenshot_format_list.ids, (int)_screenshot_format_index, 0};
	default:
		return {nullptr, 0, 0};
	}
}

void OpenGeneralOptionsWindow()
{
	// The options and difficulty windows share this class, so opening either one replaces the
	// other.
	CloseWindowClass(WCLS_SETTINGS_DIALOG);
	OpenWindowFromTemplate(&_general_options_window_template);
}

void OpenDifficultySettingsWindow()
{
	CloseWindowClass(WCLS_SETTINGS_DIALOG);
	// Taken on each opening, which drops any edits left from a cancelled visit.
	_difficulty_edit = *_opt_ptr;
	_difficulty_clicked_left = _difficulty_clicked_right = 0;
	_difficulty_click_timer = 0;
	GuiWindow *w = OpenWindowFromTemplate(&_difficulty_settings_window_template);
	SetWidgetLowered(w, GDW_LEVEL_EASY + std::min<uint>(_difficulty_edit.diff_level, 3), true);
	// Widgets 3 to 6 are the level buttons and -1 ends the list. In a running game a preset can't
	// be picked, but rows that are not locked can still be changed one by one.
	if (_play_mode == PM_NORMAL) SetWidgetListDisabled(w, true, 3, 4, 5, 6, -1);
	if (_play_mode == PM_EDITOR) SetWidgetDisabled(w, GDW_HIGHSCORE, true);
}

void ShowCustomCurrencyWindow()
{
	CloseWindowByKey(WCLS_CURRENCY_EDITOR, 0);
	const CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	// A missing separator or a byte outside plain ASCII is offered as a space. Only the edit copy
	// changes; the currency entry keeps its byte until new text is entered.
	_custom_separator_edit[0] = (char)(c.separator != 0 && c.separator < 0x80 ? c.separator : ' ');
	_custom_separator_edit[1] = '\0';
	OpenWindowFromTemplate(&_currency_editor_window_template);
}

// Treats "never" as the step below 2000: going up from any earlier year gives 2000, going down
// from 2000 gives never, and 2001 steps down to 2000. The upper end stops at the last year.
int32 StepEuroYear(int32 year, bool up)
{
	if (up) return year < FIRST_EURO_YEAR ? FIRST_EURO_YEAR : std::min(year + 1, LAST_EURO_YEAR);
	return year <= FIRST_EURO_YEAR ? CURRENCY_NEVER_EURO : year - 1;
}

// Stores text from the query in the custom currency; row must be the one recorded when the query
// was opened.
void ApplyCustomCurrencyText(uint row, const char *text)
{
	CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	switch (row) {
	case CUR_ROW_RATE:
		// Clamping happens in 64 bits, before the value is narrowed, so 70000 becomes 5000 and
		// does not wrap to a small rate.
		c.rate = (uint16)std::clamp<int64>(ParseClampedNumber(text), 1, MAX_CUSTOM_RATE);
		break;
	case CUR_ROW_SEPARATOR:
		/* One byte is all the separator holds: a character beyond plain ASCII would be cut in half. */
		c.separator = (uint8)text[0] != 0 && (uint8)text[0] < 0x80 ? (uint8)text[0] : ' ';
		// The window draws the separator from this copy and not from the entry, so both must
		// change together.
		_custom_separator_edit[0] = (char)c.separator;
		_custom_separator_edit[1] = '\0';
		break;
	case CUR_ROW_PREFIX:
		krv_strlcpy(c.prefix, text, sizeof(c.prefix));
		break;
	case CUR_ROW_SUFFIX:
		krv_strlcpy(c.suffix, text, sizeof(c.suffix));
		break;
	case CUR_ROW_EURO_YEAR: {
		const int64 year = ParseClampedNumber(text);
		// 1999 becomes never, 2005 is kept, and 6000000 is cut to 5000000 while still 64 bits
		// wide.
		c.to_euro = year < FIRST_EURO_YEAR ? CURRENCY_NEVER_EURO : (int32)std::min<int64>(year, LAST_EURO_YEAR);
		break;
	}
	default:
		break;
	}
}
