/** @file settings_gui.h The game options, difficulty, custom currency and advanced settings windows. */
#ifndef GUI_SETTINGS_GUI_H
#define GUI_SETTINGS_GUI_H

#include "core/settings.h"
#include "core/stdafx.h"
#include "strings/strings.h"

struct SettingEntry;

/** Widgets of the game options window: each group box is followed by its value box and its drop-down arrow. */
enum GameOptionsWidget : uint {
	GOW_CURRENCY_TEXT = 4,
	GOW_CURRENCY_ARROW = 5,
	GOW_UNITS_TEXT = 7,
	GOW_UNITS_ARROW = 8,
	GOW_ROAD_SIDE_TEXT = 10,
	GOW_ROAD_SIDE_ARROW = 11,
	GOW_TOWN_NAMES_TEXT = 13,
	GOW_TOWN_NAMES_ARROW = 14,
	GOW_AUTOSAVE_TEXT = 16,
	GOW_AUTOSAVE_ARROW = 17,
	GOW_VEHICLE_NAMES_TEXT = 19,
	GOW_VEHICLE_NAMES_ARROW = 20,
	GOW_VEHICLE_NAMES_SAVE = 21,
	GOW_LANGUAGE_TEXT = 23,
	GOW_LANGUAGE_ARROW = 24,
	GOW_RESOLUTION_TEXT = 26,
	GOW_RESOLUTION_ARROW = 27,
	GOW_FULLSCREEN = 28,
	GOW_SCREENSHOT_TEXT = 30,
	GOW_SCREENSHOT_ARROW = 31,
};

/** Widgets of the difficulty window. */
enum DifficultyWidget : uint {
	GDW_LEVEL_EASY = 3,
	GDW_LEVEL_CUSTOM = 6,
	GDW_HIGHSCORE = 7,
	GDW_SETTINGS = 8,
	GDW_SAVE = 10,
	GDW_CANCEL = 11,
};

/** Widgets of the advanced settings window. */
enum PatchesWidget : uint {
	PSW_SETTINGS = 3,
	PSW_TAB_FIRST = 4,
	PSW_TAB_LAST = 9,
};

/** What the drop-down of one game options group offers. */
struct OptionsDropDown {
	const StringId *items; ///< ended by 0xFFFF; null: no list opens
	int selected;
	uint32 disabled; ///< bit i: item i cannot be chosen
};
/** The list the arrow (or value box) of a game options group opens, as the play mode and the world stand. */
OptionsDropDown GetOptionsDropDown(uint arrow_widget);

/** Index of the screen's size in the resolution list; the list's length when the size is not in it. */
uint GetCurrentResolutionIndex();

/* The difficulty window edits a copy of the options in force and commits it by commands. */
extern GameOptions _difficulty_edit;
extern uint32 _difficulty_clicked_left;  ///< bit per row whose left arrow shows pressed
extern uint32 _difficulty_clicked_right; ///< bit per row whose right arrow shows pressed
extern uint8 _difficulty_click_timer;    ///< frames until the pressed arrows pop up

/** Opens the custom currency window (again, when it is open). */
void ShowCustomCurrencyWindow();

/** The custom currency's separator as the currency window shows it. */
extern char _custom_separator_edit[2];

/** The custom currency's rows that take typed text. */
enum CurrencyRow : uint8 {
	CUR_ROW_RATE = 0,
	CUR_ROW_SEPARATOR = 1,
	CUR_ROW_PREFIX = 2,
	CUR_ROW_SUFFIX = 3,
	CUR_ROW_EURO_YEAR = 4,
};
/** Stores a typed text into a row of the custom currency, within the row's limits. */
void ApplyCustomCurrencyText(uint row, const char *text);
/** The euro year one arrow click away: up from below 2000 goes to 2000, down from 2000 or less to never (0). */
int32 StepEuroYear(int32 year, bool up);

/** One resolved setting of a page: its entry and its index in the patch table. */
struct PatchEntry {
	const SettingEntry *setting;
	uint index;
};
/** One page of the advanced settings window. */
struct PatchPage {
	const char *const *names;
	PatchEntry *entries; ///< filled at the window's first opening
	uint8 num;
};
static constexpr uint PATCH_PAGE_COUNT = 6;
extern PatchPage _patch_setting_pages[PATCH_PAGE_COUNT];
extern bool _patch_setting_pages_resolved; ///< true until the pages' names were looked up
/** The patch values the advanced settings window edits: the next game's on the title screen, else the running game's. */
extern PatchSettings *_patch_edit_base;

/** Looks up every page's names in the patch table, once per program run. */
void ResolvePatchPages();
/** The arrow step of a number setting: its own step, else a fiftieth of its range, at least 1. */
int32 GetPatchStep(const SettingEntry &e);
/** The value one arrow click gives; equal to the value when the click changes nothing. */
int64 GetPatchArrowValue(const SettingEntry &e, int64 value, bool right);
/** The value a typed text stands for (money by the current currency's rate). */
int32 ParsePatchText(const SettingEntry &e, const char *text);

#endif /* GUI_SETTINGS_GUI_H */
