/** @file genworld_gui.cpp The world-generation windows: the set-up of a new map and the progress of its generation. */
#include "gui/genworld_gui.h"

#include "core/command.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/random.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "sound/sound.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/file_dialog.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/textbuf.h"
#include "window/widget.h"
#include "window/window.h"
#include "worldgen/genworld.h"
#include "worldgen/heightmap.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

// Lets the player set up a new map, starts its generation and shows the progress. The forms edit
// _newgame_patch_settings and _newgame_options directly, so a choice stays even if the form is
// closed without generating. Window numbers double as landscape modes: 0 random map, 1 heightmap,
// 2 scenario set-up. StartGeneratingLandscape takes the settings over and merely requests a mode
// switch; nothing is generated inside the click. _generate_for_editor, set by the scenario form,
// makes that switch lead to the editor. The progress window reads _tp on each redraw and can
// request an abort.
uint8 _generate_for_editor;
// Size of the chosen picture in pixels, before any rotation. OpenGenWorldWindow fills it in for
// the heightmap form, and the size check and the form's text use it.
uint32 _heightmap_width, _heightmap_height;
char _heightmap_title[64];
// Eleven bytes hold the longest 32-bit number, the ten digits of 4294967295, and the terminator.
// The edit box works directly in this array.
char _genworld_seed_text[11];

namespace {

constexpr uint8 GW_COLOUR = 13;
constexpr uint16 TEXT_COLOUR = 16;
// Ends the drop-down lists below; ListEntry counts up to it, so a list without it would be read
// past its end.
constexpr StringId STR_NONE = 0xFFFF;
constexpr int32 MAX_START_YEAR = 5000000;
constexpr uint SNOW_LINE_MIN = 2, SNOW_LINE_MAX = 13, FLAT_HEIGHT_MAX = 15;

// Shared by the random and heightmap forms, which is possible because OpenGenWorldWindow closes
// both before it opens one.
TextBuffer _genworld_seed_edit;

/** Widgets of the world-generation window; the heightmap form shares them up to the rotation. */
enum GenWorldWidget : uint {
	GLAND_CLOSE = 0,
	// The climate buttons are consecutive and in the order of the landscape numbers: widget 3 is
	// landscape 0 and widget 6 is landscape 3. ShowClimateButtons and ClickClimate convert by this
	// offset.
	GLAND_TEMPERATE = 3,
	GLAND_TOYLAND = 6,
	GLAND_MAPSIZE_X_TEXT = 7,
	GLAND_MAPSIZE_X_PULLDOWN = 8,
	GLAND_MAPSIZE_Y_TEXT = 9,
	GLAND_MAPSIZE_Y_PULLDOWN = 10,
	GLAND_TOWN_TEXT = 11,
	GLAND_TOWN_PULLDOWN = 12,
	GLAND_INDUSTRY_TEXT = 13,
	GLAND_INDUSTRY_PULLDOWN = 14,
	GLAND_RANDOM_EDITBOX = 15,
	GLAND_RANDOM_BUTTON = 16,
	GLAND_GENERATE_BUTTON = 17,
	GLAND_START_DATE_DOWN = 18,
	GLAND_START_DATE_TEXT = 19,
	GLAND_START_DATE_UP = 20,
	GLAND_SNOW_LEVEL_DOWN = 21,
	GLAND_SNOW_LEVEL_TEXT = 22,
	GLAND_SNOW_LEVEL_UP = 23,
	GLAND_TREE_TEXT = 24,
	GLAND_TREE_PULLDOWN = 25,
	GLAND_LANDGEN_TEXT = 26, ///< the rotation in the heightmap form
	GLAND_LANDGEN_PULLDOWN = 27,
	GLAND_TERRAIN_TEXT = 28,
	GLAND_TERRAIN_PULLDOWN = 29,
	GLAND_WATER_TEXT = 30,
	GLAND_WATER_PULLDOWN = 31,
	GLAND_SMOOTHNESS_TEXT = 32,
	GLAND_SMOOTHNESS_PULLDOWN = 33,
};

// The numbers are positions in _scenario_setup_widgets. Up to 10 they agree with GenWorldWidget,
// which lets the climate code serve this form too; from 11 on the same number means something
// else.
enum ScenarioSetupWidget : uint {
	CSCEN_CLOSE = 0,
	CSCEN_MAPSIZE_X_TEXT = 7,
	CSCEN_MAPSIZE_X_PULLDOWN = 8,
	CSCEN_MAPSIZE_Y_TEXT = 9,
	CSCEN_MAPSIZE_Y_PULLDOWN = 10,
	CSCEN_EMPTY_WORLD = 11,
	CSCEN_RANDOM_WORLD = 12,
	CSCEN_HEIGHTMAP = 13,
	CSCEN_START_DATE_DOWN = 14,
	CSCEN_START_DATE_TEXT = 15,
	CSCEN_START_DATE_UP = 16,
	CSCEN_FLAT_HEIGHT_DOWN = 17,
	CSCEN_FLAT_HEIGHT_TEXT = 18,
	CSCEN_FLAT_HEIGHT_UP = 19,
};

enum ProgressWidget : uint {
	GWPW_ABORT = 2,
};

#define GW_CLIMATE_BUTTONS                                                                                                                 \
	{GW_ICON_BUTTON_TOGGLE, 0, 12, 10, 86, 24, 78, SPR_SELECT_TEMPERATE, STR_031F_TEMPERATE_LANDSCAPE},                                    \
	    {GW_ICON_BUTTON_TOGGLE, 0, 12, 90, 166, 24, 78, SPR_SELECT_SUB_ARCTIC, STR_0320_SUB_ARCTIC_LANDSCAPE},                             \
	    {GW_ICON_BUTTON_TOGGLE, 0, 12, 170, 246, 24, 78, SPR_SELECT_SUB_TROPICAL, STR_0321_SUB_TROPICAL_LANDSCAPE},                        \
	{                                                                                                                                      \
		GW_ICON_BUTTON_TOGGLE, 0, 12, 250, 326, 24, 78, SPR_SELECT_TOYLAND, STR_0322_TOY_LANDSCAPE                                         \
	}

/** A drop-down pair: the value box and its arrow. */
#define GW_DROPDOWN(left, right, top, bottom)                                                                                              \
	{GW_SUNKEN_TEXT, 0, GW_COLOUR, left, (right)-11, top, bottom, 0, 0},                                                                   \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, GW_COLOUR, (right)-10, right, top, bottom, STR_B938_DROP_DOWN_ARROW, 0                                          \
	}

/** A stepper: down arrow, value box, up arrow. */
#define GW_STEPPER(top, bottom, tip_down, tip_up)                                                                                          \
	{GW_ICON_BUTTON | GW_PUSH_FLAG, 0, GW_COLOUR, 216, 227, top, bottom, SPR_ARROW_DOWN_SMALL, tip_down},                                  \
	    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, GW_COLOUR, 228, 314, top, bottom, 0, 0},                                                        \
	{                                                                                                                                      \
		GW_ICON_BUTTON | GW_PUSH_FLAG, 0, GW_COLOUR, 315, 326, top, bottom, SPR_ARROW_UP_SMALL_RIGHT, tip_up                               \
	}

/* The random map's and the heightmap's forms share their upper rows; the heightmap's stand `dy` lower, and the seed,
 * its random button and the generate button sit where each form has room for them. */
#define GENWORLD_COMMON_WIDGETS(panel_bottom, dy, seed_right, random_left, random_right, generate_top)                                     \
	{GW_CLOSE_BUTTON, 0, GW_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                  \
	    {GW_TITLE_BAR, 0, GW_COLOUR, 11, 337, 0, 13, STR_B0B0_WORLD_GENERATION, 0},                                                        \
	    {GW_PLAIN_PANEL, 0, GW_COLOUR, 0, 337, 14, panel_bottom, 0, 0}, GW_CLIMATE_BUTTONS, GW_DROPDOWN(114, 160, 90 + (dy), 101 + (dy)),  \
	    GW_DROPDOWN(180, 226, 90 + (dy), 101 + (dy)), GW_DROPDOWN(114, 170, 112 + (dy), 123 + (dy)),                                       \
	    GW_DROPDOWN(114, 170, 130 + (dy), 141 + (dy)),                                                                                     \
	    {GW_PLAIN_PANEL, 0, 15, 114, seed_right, 152 + (dy), 163 + (dy), 0, STR_B0B2_THE_NUMBER_THE_WORLD},                                \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, GW_COLOUR, random_left, random_right, 152 + (dy), 163 + (dy), STR_B0AE_RANDOM,                  \
	     STR_B0AF_PICK_A_NEW_RANDOM},                                                                                                      \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 6, 243, 326, generate_top, (generate_top) + 29, STR_B0AD_GENERATE, 0},                          \
	    GW_STEPPER(112 + (dy), 123 + (dy), STR_02C6_MOVE_THE_STARTING_YEAR, STR_02C7_MOVE_THE_STARTING_YEAR),                              \
	    GW_STEPPER(130 + (dy), 141 + (dy), STR_B0BF_LOWER_THE_SNOW_LINE, STR_B0BE_RAISE_THE_SNOW_LINE)

// The order fixes the widget numbers, not the place on screen. The tree pair (24, 25) comes first
// although it stands below the land generator pair (26, 27), so that both forms use the same
// numbers for them.
const GuiWidget _genworld_widgets[] = {
    GENWORLD_COMMON_WIDGETS(267, 0, 207, 216, 326, 228),
    GW_DROPDOWN(114, 231, 192, 203),
    GW_DROPDOWN(114, 231, 174, 185),
    GW_DROPDOWN(114, 231, 210, 221),
    GW_DROPDOWN(114, 231, 228, 239),
    GW_DROPDOWN(114, 231, 246, 257),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The shift of 22 pixels frees the row at y 90 for the file's title and size. The table ends at
// widget 27, so code must not touch the terrain, water and smoothness widgets in this form.
const GuiWidget _genworld_heightmap_widgets[] = {
    GENWORLD_COMMON_WIDGETS(235, 22, 194, 203, 285, 196),
    GW_DROPDOWN(114, 231, 196, 207),
    GW_DROPDOWN(114, 231, 214, 225),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef GENWORLD_COMMON_WIDGETS

const GuiWidget _scenario_setup_widgets[] = {
    {GW_CLOSE_BUTTON, 0, GW_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, GW_COLOUR, 11, 337, 0, 13, STR_B0D9_CREATE_SCENARIO, 0},
    {GW_PLAIN_PANEL, 0, GW_COLOUR, 0, 337, 14, 179, 0, 0},
    GW_CLIMATE_BUTTONS,
    GW_DROPDOWN(162, 208, 95, 106),
    GW_DROPDOWN(228, 274, 95, 106),
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 6, 12, 115, 117, 128, STR_B0D5_FLAT_LAND, STR_B0D6_START_WITH_COMPLETELY_FLAT},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 6, 12, 115, 135, 146, STR_B0D7_RANDOM_LAND, STR_024C_MAKE_A_RANDOM_LANDSCAPE},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 6, 12, 115, 153, 164, STR_024F_HEIGHTMAP, STR_0250_MAKE_THE_LANDSCAPE_FROM},
    GW_STEPPER(117, 128, STR_02C6_MOVE_THE_STARTING_YEAR, STR_02C7_MOVE_THE_STARTING_YEAR),
    GW_STEPPER(135, 146, STR_B0DA_LOWER_THE_FLAT_LAND, STR_B0DB_RAISE_THE_FLAT_LAND),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const GuiWidget _genworld_progress_widgets[] = {
    {GW_TITLE_BAR, 0, 14, 0, 180, 0, 13, STR_B0C7_GENERATING_WORLD, 0},
    {GW_PLAIN_PANEL, 0, 14, 0, 180, 14, 96, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 15, 20, 161, 74, 85, STR_B0C8_ABORT, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

#undef GW_CLIMATE_BUTTONS
#undef GW_DROPDOWN
#undef GW_STEPPER

void GenWorldWndProc(GuiWindow *w, GuiEvent *e);
void ScenarioSetupWndProc(GuiWindow *w, GuiEvent *e);
void GenWorldProgressWndProc(GuiWindow *w, GuiEvent *e);

// Without WTPL_TITLE_BUTTONS here, the window procedures themselves close the form on a click on
// widget 0.
constexpr uint32 SETUP_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_AUTO_RAISE;

// Width and height are one more than the panel's right and bottom edges (337 and 267), as those
// are inclusive.
const WindowTemplate _genworld_window_template = {-2, -2, 338, 268, WCLS_WORLD_SETUP, 0, SETUP_FLAGS, _genworld_widgets, GenWorldWndProc};
const WindowTemplate _genworld_heightmap_window_template = {
    -2, -2, 338, 236, WCLS_WORLD_SETUP, 0, SETUP_FLAGS, _genworld_heightmap_widgets, GenWorldWndProc};
const WindowTemplate _scenario_setup_window_template = {
    -2, -2, 338, 180, WCLS_WORLD_SETUP, 0, SETUP_FLAGS, _scenario_setup_widgets, ScenarioSetupWndProc};
const WindowTemplate _genworld_progress_window_template = {
    -2, -2, 181, 97, WCLS_WORLD_PROGRESS, 0, WTPL_WIDGET_CLICKS | WTPL_AUTO_RAISE, _genworld_progress_widgets, GenWorldProgressWndProc};

// Entry n stands for a side of 2 to the power n + 6. A map_x of 8 shows entry 2, which is 256
// tiles.
const StringId _map_size_entries[] = {STR_0121_64, STR_0122_128, STR_0123_256, STR_0124_512, STR_0125_1024, STR_0126_2048, STR_NONE};
const StringId _town_entries[] = {STR_6819_LOW, STR_681A_NORMAL, STR_681B_HIGH, STR_NONE};
// Starts with "none", unlike the town list. The stored value 1 therefore reads as low for
// industries but as normal for towns.
const StringId _industry_entries[] = {STR_6818_NONE, STR_6819_LOW, STR_681A_NORMAL, STR_681B_HIGH, STR_NONE};
const StringId _tree_placer_entries[] = {STR_03E1_NONE, STR_03E2_CLASSIC, STR_03E3_IMPROVED, STR_NONE};
// Entry 0 is the classic generator, the value for which DrawGenWorldWindow disables the smoothness
// pair.
const StringId _land_generator_entries[] = {STR_03D7_CLASSIC, STR_03D8_NOISE, STR_NONE};
const StringId _rotation_entries[] = {STR_03E5_ANTICLOCKWISE, STR_03E6_CLOCKWISE, STR_NONE};
const StringId _terrain_entries[] = {STR_682E_VERY_FLAT, STR_682F_FLAT, STR_6830_HILLY, STR_6831_MOUNTAINOUS, STR_NONE};
const StringId _sea_entries[] = {STR_6823_VERY_LOW, STR_6824_LOW, STR_6825_MEDIUM, STR_6826_HIGH, STR_NONE};
const StringId _smoothness_entries[] = {STR_03DC_VERY_SMOOTH, STR_03DD_SMOOTH, STR_03DE_ROUGH, STR_03DF_VERY_ROUGH, STR_NONE};

/** Per-window data of the set-up windows: which value the open text query edits. */
struct GenWorldWindowData {
	int16 query_item;
};

/** The entry of a list for a value, within the list. */
int ListEntry(const StringId *list, int value)
{
	// Counts the entries, then clamps, so a setting outside the list still picks a valid text: a
	// map_x of 5 gives -1 and shows entry 0. The list needs at least one entry before its end
	// mark, or the clamp would have no valid range.
	int n = 0;
	while (list[n] != STR_NONE)
		n++;
	return std::clamp(value, 0, n - 1);
}

bool IsHeightmapForm(const GuiWindow *w)
{
	return w->window_number == 1;
}

/** The value a drop-down pair shows and sets; null for a pair this form does not have. */
struct DropDownTarget {
	const StringId *list;
	int value;  ///< the current entry
	uint arrow; ///< the pair's arrow, which the list reports as its button
};

// Finds what a pair shows; the arrow stays 0 here and DropDownOf fills it in. Whichever field is
// read here must be the one ListChosen writes for the same pair.
DropDownTarget DropDownFor(const GuiWindow *w, uint widget)
{
	const PatchSettings &p = _newgame_patch_settings;
	const GameDifficulty &d = _newgame_options.diff;
	switch (widget) {
	case GLAND_MAPSIZE_X_TEXT:
	case GLAND_MAPSIZE_X_PULLDOWN:
		return {_map_size_entries, p.map_x - 6, 0};
	case GLAND_MAPSIZE_Y_TEXT:
	case GLAND_MAPSIZE_Y_PULLDOWN:
		return {_map_size_entries, p.map_y - 6, 0};
	case GLAND_TOWN_TEXT:
	case GLAND_TOWN_PULLDOWN:
		return {_town_entries, d.number_towns, 0};
	case GLAND_INDUSTRY_TEXT:
	case GLAND_INDUSTRY_PULLDOWN:
		return {_industry_entries, d.number_industries, 0};
	case GLAND_TREE_TEXT:
	case GLAND_TREE_PULLDOWN:
		return {_tree_placer_entries, p.tree_placer, 0};
	case GLAND_LANDGEN_TEXT:
	case GLAND_LANDGEN_PULLDOWN:
		// The same two widgets carry the rotation in one form and the land generator in the other.
		return IsHeightmapForm(w) ? DropDownTarget{_rotation_entries, p.heightmap_rotation, 0}
		                          : DropDownTarget{_land_generator_entries, p.land_generator, 0};
	default:
		break;
	}
	// The pairs below exist only in the random map's form, so the heightmap form gets the null
	// list.
	if (IsHeightmapForm(w)) return {nullptr, 0, 0};
	switch (widget) {
	case GLAND_TERRAIN_TEXT:
	case GLAND_TERRAIN_PULLDOWN:
		return {_terrain_entries, d.terrain_type, 0};
	case GLAND_WATER_TEXT:
	case GLAND_WATER_PULLDOWN:
		return {_sea_entries, d.quantity_sea_lakes, 0};
	case GLAND_SMOOTHNESS_TEXT:
	case GLAND_SMOOTHNESS_PULLDOWN:
		return {_smoothness_entries, p.tgen_smoothness, 0};
	default:
		return {nullptr, 0, 0};
	}
}

/** The list, value and arrow of the drop-down pair a widget belongs to; no list for other widgets. */
DropDownTarget DropDownOf(const GuiWindow *w, uint widget)
{
	/* The value boxes of the upper pairs are odd, of the lower ones even: the arrow is the pulldown constant. */
	constexpr uint ARROWS[] = {GLAND_MAPSIZE_X_PULLDOWN, GLAND_MAPSIZE_Y_PULLDOWN, GLAND_TOWN_PULLDOWN,
	                           GLAND_INDUSTRY_PULLDOWN,  GLAND_TREE_PULLDOWN,      GLAND_LANDGEN_PULLDOWN,
	                           GLAND_TERRAIN_PULLDOWN,   GLAND_WATER_PULLDOWN,     GLAND_SMOOTHNESS_PULLDOWN};
	DropDownTarget t = DropDownFor(w, widget);
	for (uint a : ARROWS) {
		// A value box stands directly before its arrow: widget 24 matches because 24 + 1 is 25,
		// and widget 25 matches itself. No two arrows are neighbours, so a widget fits at most
		// one.
		if (widget == a || widget + 1 == a) t.arrow = a;
	}
	return t;
}

/** A difficulty value chosen in the window: stored for the next game, and the level becomes custom. */
void SetNewGameDifficulty(uint index, int value)
{
	_newgame_options.diff[index] = value;
	// Level 3 is custom. The notice is tested for before the command goes out, and further changes
	// at level 3 bring no message.
	if (_newgame_options.diff_level != 3) ShowErrorBox(STR_NONE, STR_B0D4_DIFFICULTY_SET_TO_CUSTOM, 0, 0);
	DoCommandP(0, index, (uint32)value, nullptr, CMD_SET_DIFFICULTY);
}

void WriteSeedText()
{
	// Only the text is rewritten. Once the edit box is set up, the caller must also recount its
	// buffer.
	std::snprintf(_genworld_seed_text, sizeof(_genworld_seed_text), "%" PRIu32, _newgame_patch_settings.generation_seed);
}

/** Lowers the button of the chosen climate only. */
void ShowClimateButtons(GuiWindow *w)
{
	for (uint i = 0; i < 4; i++)
		SetWidgetLowered(w, GLAND_TEMPERATE + i, i == _newgame_options.landscape);
}

void ClickClimate(GuiWindow *w, uint widget)
{
	_newgame_options.landscape = (uint8)(widget - GLAND_TEMPERATE);
	ShowClimateButtons(w);
	// The landscape choice is shared, so the windows of both classes are repainted, not just the
	// one clicked.
	MarkWindowClassDirty(WCLS_GAME_SELECT);
	MarkWindowClassDirty(WCLS_WORLD_SETUP);
}

void DrawMapSizeRow(int y, int x_width, int x_sep, int x_height)
{
	DrawText(12, y, STR_0127_MAP_SIZE, 0);
	DrawText(x_width, y, _map_size_entries[ListEntry(_map_size_entries, _newgame_patch_settings.map_x - 6)], TEXT_COLOUR);
	DrawText(x_sep, y, STR_0128_X, 0);
	DrawText(x_height, y, _map_size_entries[ListEntry(_map_size_entries, _newgame_patch_settings.map_y - 6)], TEXT_COLOUR);
}

void DrawStartDate(int x_label, int y)
{
	DrawText(x_label, y, STR_B0BA_START_DATE, 0);
	// The year is held within 0 to MAX_YEAR for the date conversion, separately from the stepper's
	// own limit. Months count from 0, so this is the first of January.
	SetDParam(0, (uint32)DateFromYearMonthDay(std::clamp(_newgame_patch_settings.starting_year, 0, MAX_YEAR), 0, 1));
	DrawTextCentred(271, y, STR_B0BD_START_DATE_VALUE, TEXT_COLOUR);
}

/** The disabled states of a stepper's arrows at the ends of its range. */
void SetStepperLimits(GuiWindow *w, uint down, int value, int min, int max)
{
	// A stepper is laid out as down arrow, value box, up arrow, hence down + 2. At a snow line of
	// 2 the down arrow is disabled, at 13 the up arrow.
	SetWidgetDisabled(w, down, value <= min);
	SetWidgetDisabled(w, down + 2, value >= max);
}

// Works in a fixed order: first the disabled and lowered states, then the widgets that show them,
// then the texts, which the panels would otherwise cover.
void DrawGenWorldWindow(GuiWindow *w)
{
	const bool hm = IsHeightmapForm(w);
	const bool editor = _play_mode == PM_EDITOR;
	const PatchSettings &p = _newgame_patch_settings;
	// Skipped for the heightmap form, whose widget table ends before these numbers. The -1 closes
	// the argument list.
	if (!hm) SetWidgetListDisabled(w, p.land_generator == 0, GLAND_SMOOTHNESS_TEXT, GLAND_SMOOTHNESS_PULLDOWN, -1);
	SetWidgetListDisabled(w, editor, GLAND_TOWN_TEXT, GLAND_TOWN_PULLDOWN, GLAND_INDUSTRY_TEXT, GLAND_INDUSTRY_PULLDOWN, GLAND_TREE_TEXT,
	                      GLAND_TREE_PULLDOWN, -1);
	SetStepperLimits(w, GLAND_START_DATE_DOWN, p.starting_year, 0, MAX_START_YEAR);
	SetStepperLimits(w, GLAND_SNOW_LEVEL_DOWN, p.snow_line_height, SNOW_LINE_MIN, SNOW_LINE_MAX);
	// Follows the limits on purpose: outside the arctic climate all three widgets are disabled
	// whatever the value. In the arctic climate the limits have already set the arrows, so just
	// the value box needs enabling.
	if (_newgame_options.landscape != LT_ARCTIC) {
		SetWidgetListDisabled(w, true, GLAND_SNOW_LEVEL_DOWN, GLAND_SNOW_LEVEL_TEXT, GLAND_SNOW_LEVEL_UP, -1);
	} else {
		SetWidgetDisabled(w, GLAND_SNOW_LEVEL_TEXT, false);
	}
	ShowClimateButtons(w);
	DrawWindowWidgets(w);

	// Each text row stands one pixel below its widget's top edge, and 22 pixels lower in the
	// heightmap form, matching the shift in the widget table.
	const int y0 = hm ? 113 : 91;
	const int y1 = hm ? 135 : 113;
	const int y2 = hm ? 153 : 131;
	const int y3 = hm ? 175 : 153;
	DrawMapSizeRow(y0, 119, 168, 182);
	DrawText(12, y1, STR_B0BB_TOWNS, 0);
	// The editor shows "none" here without changing the stored difficulty, so the value returns
	// when a normal game is set up.
	DrawText(118, y1, editor ? STR_683A_NONE : _town_entries[ListEntry(_town_entries, _newgame_options.diff.number_towns)], TEXT_COLOUR);
	DrawText(12, y2, STR_B0BC_INDUSTRIES, 0);
	DrawText(118, y2, editor ? STR_683A_NONE : _industry_entries[ListEntry(_industry_entries, _newgame_options.diff.number_industries)],
	         TEXT_COLOUR);
	DrawText(12, y3, STR_B0B1_RANDOM_SEED, 0);
	PaintEditBox(w, &_genworld_seed_edit, GLAND_RANDOM_EDITBOX);

	DrawStartDate(182, y1);
	DrawText(182, y2, STR_B0B9_SNOW_LINE, 0);
	SetDParam(0, p.snow_line_height);
	DrawTextCentred(303, y2, STR_B0C4_SNOW_LINE_VALUE, TEXT_COLOUR);

	if (hm) {
		// With rotation 1 the size is shown as the picture will lie on the map: 800 by 600 reads
		// as 600 by 800.
		const bool swap = p.heightmap_rotation == 1;
		SetDParam(0, swap ? _heightmap_height : _heightmap_width);
		SetDParam(1, swap ? _heightmap_width : _heightmap_height);
		// The size is drawn first because its width limits the title. A size 60 pixels wide leaves
		// 147 for the title, which starts at 114 and so ends at 261, five pixels before the size
		// begins at 266.
		const int size_width = DrawTextRightAligned(326, 91, STR_B0C6_X, TEXT_COLOUR);
		DrawText(12, 91, STR_B0C5_HEIGHTMAP, 0);
		SetDParamTempString(0, _heightmap_title);
		DrawTextTruncated(114, 91, STR_049A_THE_CHOSEN_FILE_S, 0, 207 - size_width);
		DrawText(12, 197, STR_B0B4_TREE_PLACER, 0);
		DrawText(118, 197, _tree_placer_entries[ListEntry(_tree_placer_entries, p.tree_placer)], TEXT_COLOUR);
		DrawText(12, 215, STR_B0B5_ROTATION, 0);
		DrawText(118, 215, _rotation_entries[ListEntry(_rotation_entries, p.heightmap_rotation)], TEXT_COLOUR);
		return;
	}
	const struct {
		StringId label;
		int y;
		const StringId *list;
		int value;
	} rows[] = {
	    {STR_B0B3_LAND_GENERATOR, 175, _land_generator_entries, p.land_generator},
	    {STR_B0B4_TREE_PLACER, 193, _tree_placer_entries, p.tree_placer},
	    {STR_B0B6_TERRAIN_TYPE, 211, _terrain_entries, _newgame_options.diff.terrain_type},
	    {STR_B0B7_SEA_AND_LAKES, 229, _sea_entries, _newgame_options.diff.quantity_sea_lakes},
	    {STR_B0B8_SMOOTHNESS, 247, _smoothness_entries, p.tgen_smoothness},
	};
	// The rows' y values follow the widget positions, so a moved pair needs its number changed
	// here as well.
	for (const auto &r : rows) {
		DrawText(12, r.y, r.label, 0);
		DrawText(118, r.y, r.list[ListEntry(r.list, r.value)], TEXT_COLOUR);
	}
}

/** The query items of the value boxes. */
enum QueryItem : int16 {
	// These values index QUERY_ITEMS and are kept in the window's query_item.
	QUERY_START_YEAR = 0,
	QUERY_SNOW_LINE = 1,
	QUERY_FLAT_HEIGHT = 2,
};

struct QueryItemSpec {
	StringId caption;
	// Counts the terminator: 8 bytes hold the seven digits of 5000000, and 3 bytes hold the two
	// digits of 13 or 15.
	uint max_bytes;
	int min, max;
};
// In the order of QueryItem. Arrow clicks and typed values both go through these limits.
constexpr QueryItemSpec QUERY_ITEMS[] = {
    {STR_B0C1_STARTING_YEAR, 8, 0, MAX_START_YEAR},
    {STR_B0C0_SNOW_LINE_HEIGHT, 3, (int)SNOW_LINE_MIN, (int)SNOW_LINE_MAX},
    {STR_B0DC_HEIGHT_OF_FLAT_LAND, 3, 0, (int)FLAT_HEIGHT_MAX},
};

int QueryItemValue(int item)
{
	switch (item) {
	case QUERY_START_YEAR:
		return _newgame_patch_settings.starting_year;
	case QUERY_SNOW_LINE:
		return _newgame_patch_settings.snow_line_height;
	default:
		return _newgame_patch_settings.se_flat_world_height;
	}
}

void SetQueryItemValue(int item, int64 value)
{
	const QueryItemSpec &q = QUERY_ITEMS[item];
	// Clamped while still 64 bits wide. A typed 99999999999 becomes 5000000 as a starting year,
	// where narrowing first would give an unrelated number. It also makes the casts to uint8 below
	// lossless.
	const int v = (int)std::clamp<int64>(value, q.min, q.max);
	switch (item) {
	case QUERY_START_YEAR:
		_newgame_patch_settings.starting_year = v;
		break;
	case QUERY_SNOW_LINE:
		_newgame_patch_settings.snow_line_height = (uint8)v;
		break;
	default:
		_newgame_patch_settings.se_flat_world_height = (uint8)v;
		break;
	}
}

/** An arrow of a stepper: one step per click, and while held one step whenever the countdown falls to 2. */
void ClickStepper(GuiWindow *w, uint widget, int item, int delta)
{
	// While the countdown is above 2 the arrow still counts as pressed from the last step, so the
	// click is dropped.
	if ((w->flags & WNDF_COUNTDOWN_BITS) > 2) {
		_left_click_reported = 0;
		return;
	}
	PressWidgetButton(w, widget);
	MarkWindowDirty(w);
	// The setter clamps, so a step at the limit changes nothing: a snow line of 13 plus 1 is
	// stored as 13 again.
	SetQueryItemValue(item, (int64)QueryItemValue(item) + delta);
	// Clearing the flag lets a button that is still held be reported again, which is what makes
	// holding an arrow repeat.
	_left_click_reported = 0;
}

void OpenValueQuery(GuiWindow *w, int item)
{
	// The answer arrives later as bare text, so the item it belongs to is remembered in the
	// window.
	WindowData<GenWorldWindowData>(w).query_item = (int16)item;
	// Set before the query opens, because its initial text prints this parameter.
	SetDParam(0, (uint32)QueryItemValue(item));
	ShowQueryString(STR_041A_PLAIN_NUMBER_WITHOUT_SEPARATORS, QUERY_ITEMS[item].caption, QUERY_ITEMS[item].max_bytes, 100, w->window_class,
	                w->window_number, 1);
}

/** A click on a value row (down arrow, value box, up arrow from `down` on); false for other widgets. */
bool ClickValueRow(GuiWindow *w, uint widget, uint down, int item)
{
	// With down at 18, widget 18 steps down, 19 opens the query and 20 steps up. The false result
	// lets a caller try its next row.
	if (widget == down) {
		ClickStepper(w, widget, item, -1);
	} else if (widget == down + 1) {
		OpenValueQuery(w, item);
	} else if (widget == down + 2) {
		ClickStepper(w, widget, item, 1);
	} else {
		return false;
	}
	return true;
}

void TextEnteredForQuery(GuiWindow *w, const GuiEvent *e)
{
	// An answer without text leaves the value as it was.
	if (e->text == nullptr) return;
	// Keeps the index within QUERY_ITEMS, whatever the window data holds.
	const int item = std::clamp<int>(WindowData<GenWorldWindowData>(w).query_item, 0, 2);
	// Text that is no number reads as 0 and is then clamped, so for the snow line it ends up as 2.
	SetQueryItemValue(item, ParseClampedNumber(e->text));
	MarkWindowDirty(w);
}

/** A heightmap suits a map side when the side is between half and twice the picture's. */
bool HeightmapSideSuits(uint32 picture, uint log_side)
{
	// For a picture side of 600, 1200 shifted right by 10 is still 1, so 1024 suits, while a shift
	// by 11 gives 0 and rules out 2048. At the lower end 512 is at least 300, but 256 is not.
	// Doubling in 64 bits cannot overflow.
	return ((2 * (uint64)picture) >> log_side) != 0 && (uint64(1) << log_side) >= picture / 2;
}

// The callback receives no window, so it looks for an open form and uses that form's number as the
// mode. On "no" the form stays open for another choice of size.
void AnswerHeightmapSizeQuery(bool yes)
{
	if (!yes) return;
	/* One generation: the first open set-up form starts it, and starting closes them all. */
	for (uint n = 0; n < 3; n++) {
		if (LookupWindow(WCLS_WORLD_SETUP, n) != nullptr) {
			StartGeneratingLandscape(n);
			return;
		}
	}
}

void ClickGenerate(GuiWindow *w)
{
	if (!IsHeightmapForm(w)) {
		// This closes every set-up window, including w, so w must not be used after the call.
		StartGeneratingLandscape(0);
		return;
	}
	// A poor fit is not refused: the player is asked, and AnswerHeightmapSizeQuery starts the
	// generation on "yes".
	if (!HeightmapSuitsMap(_heightmap_width, _heightmap_height, _newgame_patch_settings.map_x, _newgame_patch_settings.map_y,
	                       _newgame_patch_settings.heightmap_rotation)) {
		OpenConfirmQuery(STR_B0C2_HEIGHTMAP_SIZE, STR_B0C3_THE_MAP_SIZE_DOES, WCLS_WORLD_SETUP, 1, AnswerHeightmapSizeQuery);
		return;
	}
	StartGeneratingLandscape(1);
}

void ListChosen(GuiWindow *w, const GuiEvent *e)
{
	const int v = e->item;
	PatchSettings &p = _newgame_patch_settings;
	// The button is the arrow number given to OpenDropDownList, even when the click was on the
	// value box, so only the pulldown constants occur here.
	switch (e->button) {
	case GLAND_MAPSIZE_X_PULLDOWN:
		// Undoes the offset used for showing the list: entry 2 is stored as 8, a side of 256.
		p.map_x = (uint8)(v + 6);
		break;
	case GLAND_MAPSIZE_Y_PULLDOWN:
		p.map_y = (uint8)(v + 6);
		break;
	case GLAND_TREE_PULLDOWN:
		p.tree_placer = (uint8)v;
		break;
	case GLAND_LANDGEN_PULLDOWN:
		if (IsHeightmapForm(w)) {
			p.heightmap_rotation = (uint8)v;
		} else {
			p.land_generator = (uint8)v;
		}
		break;
	case GLAND_SMOOTHNESS_PULLDOWN:
		p.tgen_smoothness = (uint8)v;
		break;
	case GLAND_TOWN_PULLDOWN:
		// The indices 2, 3, 12 and 13 used in these cases must select the town, industry, terrain
		// and sea fields that DropDownFor shows.
		SetNewGameDifficulty(2, v);
		break;
	case GLAND_INDUSTRY_PULLDOWN:
		SetNewGameDifficulty(3, v);
		break;
	case GLAND_TERRAIN_PULLDOWN:
		SetNewGameDifficulty(12, v);
		break;
	case GLAND_WATER_PULLDOWN:
		SetNewGameDifficulty(13, v);
		break;
	default:
		break;
	}
	MarkWindowDirty(w);
}

void GenWorldWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		ShowClimateButtons(w);
		// The text is written before the edit buffer is set up on it, so the box opens with the
		// current seed.
		WriteSeedText();
		SetupTextBuffer(&_genworld_seed_edit, _genworld_seed_text, sizeof(_genworld_seed_text), 120);
		break;

	case WEV_REDRAW:
		DrawGenWorldWindow(w);
		break;

	case WEV_CLICK: {
		const uint wid = (uint)e->widget;
		if (wid == GLAND_CLOSE) {
			CloseWindow(w);
			return;
		}
		if (wid >= GLAND_TEMPERATE && wid <= GLAND_TOYLAND) {
			ClickClimate(w, wid);
			return;
		}
		// The drop-down pairs are recognised first, which leaves only push buttons and steppers
		// for the switch below.
		const DropDownTarget dd = DropDownOf(w, wid);
		if (dd.list != nullptr) {
			OpenDropDownList(w, dd.list, ListEntry(dd.list, dd.value), dd.arrow, 0, 0);
			return;
		}
		switch (wid) {
		case GLAND_RANDOM_BUTTON:
			_newgame_patch_settings.generation_seed = NextUnsyncedRandom();
			WriteSeedText();
			// The text was replaced behind the edit buffer's back, so its record of the contents
			// has to be renewed before the next key or redraw.
			RecountTextBuffer(&_genworld_seed_edit);
			MarkWindowDirty(w);
			break;
		case GLAND_GENERATE_BUTTON:
			ClickGenerate(w);
			break;
		default:
			// The year row is tried first, then the snow row. A widget in neither is ignored.
			if (!ClickValueRow(w, wid, GLAND_START_DATE_DOWN, QUERY_START_YEAR)) ClickValueRow(w, wid, GLAND_SNOW_LEVEL_DOWN, QUERY_SNOW_LINE);
			break;
		}
		break;
	}

	case WEV_LIST_CHOSEN:
		ListChosen(w, e);
		break;

	case WEV_KEY:
		EditBoxKeyPress(w, &_genworld_seed_edit, GLAND_RANDOM_EDITBOX, e, 1);
		// The number is taken over after each key, not when the box is left, so the generate
		// button finds the typed seed. An empty box means seed 0.
		_newgame_patch_settings.generation_seed = ParseSeedText(_genworld_seed_text);
		break;

	case WEV_EVERY_FRAME:
		RefreshEditBoxCaret(w, &_genworld_seed_edit, GLAND_RANDOM_EDITBOX);
		break;

	case WEV_TEXT_ENTERED:
		TextEnteredForQuery(w, e);
		break;

	default:
		break;
	}
}

void DrawScenarioSetupWindow(GuiWindow *w)
{
	const PatchSettings &p = _newgame_patch_settings;
	SetStepperLimits(w, CSCEN_START_DATE_DOWN, p.starting_year, 0, MAX_START_YEAR);
	SetStepperLimits(w, CSCEN_FLAT_HEIGHT_DOWN, p.se_flat_world_height, 0, (int)FLAT_HEIGHT_MAX);
	// Usable here because this form has its climate buttons at the same positions 3 to 6.
	ShowClimateButtons(w);
	DrawWindowWidgets(w);
	DrawMapSizeRow(96, 167, 216, 230);
	DrawStartDate(162, 118);
	DrawText(162, 136, STR_B0DD_FLAT_LAND_HEIGHT, 0);
	SetDParam(0, p.se_flat_world_height);
	DrawTextCentred(303, 136, STR_B0DE_FLAT_LAND_HEIGHT_VALUE, TEXT_COLOUR);
}

void ScenarioSetupWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		ShowClimateButtons(w);
		break;
	case WEV_REDRAW:
		DrawScenarioSetupWindow(w);
		break;
	case WEV_CLICK: {
		const uint wid = (uint)e->widget;
		// The GLAND_ numbers are right for this form too, as both tables place the climate buttons
		// alike.
		if (wid >= GLAND_TEMPERATE && wid <= GLAND_TOYLAND) {
			ClickClimate(w, wid);
			return;
		}
		switch (wid) {
		case CSCEN_CLOSE:
			CloseWindow(w);
			break;
		case CSCEN_MAPSIZE_X_TEXT:
		case CSCEN_MAPSIZE_X_PULLDOWN:
			OpenDropDownList(w, _map_size_entries, ListEntry(_map_size_entries, _newgame_patch_settings.map_x - 6),
			                 CSCEN_MAPSIZE_X_PULLDOWN, 0, 0);
			break;
		case CSCEN_MAPSIZE_Y_TEXT:
		case CSCEN_MAPSIZE_Y_PULLDOWN:
			OpenDropDownList(w, _map_size_entries, ListEntry(_map_size_entries, _newgame_patch_settings.map_y - 6),
			                 CSCEN_MAPSIZE_Y_PULLDOWN, 0, 0);
			break;
		case CSCEN_EMPTY_WORLD:
			// Closes this window as well, so nothing may touch w afterwards. Mode 2 leads to the
			// editor without _generate_for_editor.
			StartGeneratingLandscape(2);
			break;
		case CSCEN_RANDOM_WORLD:
			// The form opened next replaces windows 0 and 1 but leaves this one, number 2, open.
			// That matters because closing this window resets the flag.
			_generate_for_editor = 1;
			OpenGenWorldRandomWindow();
			break;
		case CSCEN_HEIGHTMAP:
			_generate_for_editor = 1;
			ShowSaveLoadDialog(SLD_LOAD_HEIGHTMAP);
			break;
		default:
			if (!ClickValueRow(w, wid, CSCEN_START_DATE_DOWN, QUERY_START_YEAR)) ClickValueRow(w, wid, CSCEN_FLAT_HEIGHT_DOWN, QUERY_FLAT_HEIGHT);
			break;
		}
		break;
	}
	case WEV_LIST_CHOSEN:
		if (e->button == CSCEN_MAPSIZE_X_PULLDOWN) _newgame_patch_settings.map_x = (uint8)(e->item + 6);
		if (e->button == CSCEN_MAPSIZE_Y_PULLDOWN) _newgame_patch_settings.map_y = (uint8)(e->item + 6);
		MarkWindowDirty(w);
		break;
	case WEV_TEXT_ENTERED:
		TextEnteredForQuery(w, e);
		break;
	case WEV_CLOSING:
		// Once this form is gone, a map generated from the other forms is meant for a normal game
		// again, unless the editor is already running.
		_generate_for_editor = 0;
		break;
	default:
		break;
	}
}

void DrawProgressWindow(GuiWindow *w)
{
	DrawWindowWidgets(w);
	// Capped so that the bar cannot grow beyond its frame.
	const uint percent = std::min<uint32>(_tp.percent, 100);
	DrawBevelBox(19, 20, w->width - 18, 37, 14, 0x10);
	// The bar spans the window's width less 40. At width 181 and 50 percent, 50 * 141 / 100 is 70,
	// so it reaches x 90; at 100 percent it reaches 161, inside the frame that ends at 163.
	DrawBevelBox(20, 21, 20 + (int)(percent * (uint)(w->width - 40) / 100), 36, 10, 0);
	SetDParam(0, percent);
	DrawTextCentred(90, 25, STR_B0CB_DONE, 0);
	DrawTextCentred(90, 46, _tp.cls, 0);
	SetDParam(0, _tp.current);
	SetDParam(1, _tp.total);
	DrawTextCentred(90, 58, STR_B0CC_PROGRESS_STEP_COUNTER, 0);
	// The window marks itself for repainting each time it is drawn, which keeps the figures
	// following _tp without a timer.
	MarkWindowDirty(w);
}

void AnswerGenWorldAbortQuery(bool yes)
{
	if (yes) {
		RequestWorldGenAbort();
	} else if (_world_generation_active && !IsWorldGenAbortRequested()) {
		SetStaticCursor(1);
	}
}

void GenWorldProgressWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawProgressWindow(w);
		break;
	case WEV_CLICK:
		if (e->widget == (int)GWPW_ABORT) {
			if (_cursor_state.sprite == 1) SetStaticCursor(0);
			OpenConfirmQuery(STR_B0C9_ABORT_GENERATION, STR_B0CA_DO_YOU_REALLY_WANT, WCLS_WORLD_PROGRESS, 0, AnswerGenWorldAbortQuery);
		}
		break;
	default:
		break;
	}
}

/** Opens a set-up form: 0 the random map, 1 the chosen heightmap. */
void OpenGenWorldWindow(uint mode)
{
	// Both forms go, as they share the seed text and its edit buffer. The scenario set-up, window
	// 2, is left open.
	CloseWindowByKey(WCLS_WORLD_SETUP, 0);
	CloseWindowByKey(WCLS_WORLD_SETUP, 1);
	// Drawn before the window opens, because its opening event turns the seed into text. In the
	// editor the previous seed is kept.
	if (_play_mode != PM_EDITOR) _newgame_patch_settings.generation_seed = NextUnsyncedRandom();
	if (mode == 1) {
		krv_strlcpy(_heightmap_title, _pending_game_file.title, sizeof(_heightmap_title));
		_heightmap_width = _heightmap_height = 0;
		// If the size cannot be read, no form opens, and the earlier ones have already been
		// closed. The zeroed sizes make sure those of a former picture are not left behind.
		if (!ReadHeightMapSize(_pending_game_file.name, &_heightmap_width, &_heightmap_height)) return;
	}
	GuiWindow *w = OpenWindowOnce(mode == 1 ? &_genworld_heightmap_window_template : &_genworld_window_template, mode);
	if (w != nullptr) MarkWindowDirty(w);
}

} // namespace

int64 ParseClampedNumber(const char *text)
{
	/* A non-number reads as 0; a number too long for the range reads as its maximum, which the caller clamps. */
	char *end = nullptr;
	// Reads the leading digits and ignores what follows them: "12abc" gives 12.
	const long long v = std::strtoll(text, &end, 10);
	if (end == text) return 0;
	return (int64)v;
}

uint32 ParseSeedText(const char *text)
{
	// An empty text gives 0. The largest 32-bit number, 4294967295, is stored as 4294967294, and
	// so is anything longer.
	const unsigned long long v = std::strtoull(text, nullptr, 10);
	/* All bits set asks every new world for a seed of its own: a typed number never means that. */
	return (uint32)std::min<unsigned long long>(v, GENERATE_NEW_SEED - 1);
}

bool HeightmapSuitsMap(uint32 width, uint32 height, uint map_x, uint map_y, uint rotation)
{
	/* The picture is scaled to the map axes it lies along: turned, its width runs along the map's y. */
	if (rotation == 1) std::swap(map_x, map_y);
	// Both sides must suit. A picture of 1000 by 500 turned onto a map with map_x 9 and map_y 10
	// compares 1000 with 1024 and 500 with 512, and passes. The swap affects only the local
	// copies.
	return HeightmapSideSuits(width, map_x) && HeightmapSideSuits(height, map_y);
}

// Modes 0 and 1 have one switch for the editor and one for a game, while mode 2 goes to the editor
// either way. With assertions off, an unknown mode yields SM_NONE.
uint ModeSwitchForLandscape(uint mode, bool editor)
{
	switch (mode) {
	case 0:
		return editor ? SM_GENRANDLAND : SM_NEWGAME;
	case 1:
		return editor ? SM_LOAD_HEIGHTMAP : SM_START_HEIGHTMAP;
	case 2:
		return SM_EDITOR;
	default:
		assert(false && "no such landscape mode");
		return SM_NONE;
	}
}

void StartGeneratingLandscape(uint mode)
{
	/* A picture whose pixels cannot be read would leave a flat map in place of the running game: it is read whole
	 * first, and on failure nothing changes. */
	if (mode == 1 && !CanReadHeightMapPixels(_pending_game_file.name)) return;
	// Must come before the windows are closed: the scenario set-up clears _generate_for_editor on
	// closing, and the choice of the editor would be lost.
	if (_generate_for_editor) _play_mode = PM_EDITOR;
	// The set-up forms have done their work, and the industry, town and tile windows describe the
	// map that is about to be replaced.
	for (uint8 cls : {WCLS_WORLD_SETUP, WCLS_INDUSTRY_VIEW, WCLS_TOWN_VIEW, WCLS_TILE_INFO})
		CloseWindowClass(cls);
	ApplyNewGamePatches();
	_opt_ptr = &_opt;
	// Copied as a whole, so later edits in the forms do not reach the options of the running game.
	_opt = _newgame_options;
	ResetBSXConfigList(true);
	PlaySoundEffect(SND_CLICK);
	// Tests _play_mode, not the flag, which the closing windows may have cleared by now. The last
	// request wins if several are made before it is taken up.
	_requested_mode_switch = (uint8)ModeSwitchForLandscape(mode, _play_mode == PM_EDITOR);
}

void StartNewGameWithSeed(uint32 seed)
{
	// Set before the start, which takes over the new-game settings. The seed skips ParseSeedText,
	// so GENERATE_NEW_SEED can be passed in here.
	_newgame_patch_settings.generation_seed = seed;
	StartGeneratingLandscape(0);
}

void OpenGenWorldRandomWindow()
{
	OpenGenWorldWindow(0);
}
void OpenGenWorldHeightmapWindow()
{
	OpenGenWorldWindow(1);
}

void OpenScenarioSetupWindow()
{
	// Closes the whole class, so an open scenario form is replaced as well. Its closing event
	// resets _generate_for_editor, and the new form begins with the flag at 0.
	CloseWindowClass(WCLS_WORLD_SETUP);
	OpenWindowOnce(&_scenario_setup_window_template, 2);
}

void OpenGenWorldProgressWindow()
{
	OpenWindowOnce(&_genworld_progress_window_template, 0);
}
