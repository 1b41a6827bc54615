/** @file title_gui.cpp The title screen's menu: new games, loading, the editor, the climate of the next game, the
 * settings windows and quitting. */
#include "gui/gui.h"

#include "core/game_frame.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "newbsx/newbsx_config.h"
#include "newbsx/newbsx_gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/file_dialog.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/widget.h"
#include "window/window.h"

// Shows the title menu and sends each button to the window or dialog behind it. The enum values
// are positions in the widget array, so both have to keep the same order. The climate buttons are
// the exception to the dispatch: they write _newgame_options.landscape directly, and the redraw
// derives which of them is pressed from that field. The difficulty level is likewise read afresh
// at each redraw, so changes made in other windows show once the menu is drawn again.
enum TitleMenuWidgets : uint8 {
	TMW_CAPTION = 0,
	TMW_PANEL = 1,
	TMW_NEW_GAME = 2,
	TMW_LOAD_GAME = 3,
	TMW_PLAY_SCENARIO = 4,
	TMW_PLAY_HEIGHTMAP = 5,
	TMW_SCENARIO_EDITOR = 6,
	TMW_PLAY_WITH_OTHERS = 7,
	TMW_TEMPERATE = 8, ///< 8-11: the four climates in their order
	TMW_TOYLAND = 11,
	TMW_GAME_OPTIONS = 12,
	TMW_DIFFICULTY = 13,
	TMW_ADVANCED_SETTINGS = 14,
	TMW_EXTENSION_SETTINGS = 15,
	TMW_QUIT = 16,
};

// The two colours set the buttons apart from the title bar and panel behind them.
static constexpr uint8 TM_BUTTON = 12;
static constexpr uint8 TM_FRAME = 13;
// The push flag makes these buttons act as momentary ones, unlike the climate buttons, which are
// toggles and stay down to show the choice.
static constexpr uint8 TEXT_PUSH = GW_TEXT_BUTTON | GW_PUSH_FLAG;

/* Text buttons are 158 x 12 in two columns at x 10 and 168. */
#define TITLE_BUTTON(column, y, label, tip)                                                                                                \
	{                                                                                                                                      \
		TEXT_PUSH, 0, TM_BUTTON, column, column + 157, y, y + 11, label, tip                                                               \
	}
// Each button is 77 pixels wide, both edges included. With x at 10, 90, 170 and 250 the first
// covers 10 to 86 and the next starts at 90, which leaves a gap of 3 pixels.
#define CLIMATE_BUTTON(x, sprite, tip)                                                                                                     \
	{                                                                                                                                      \
		GW_ICON_BUTTON_TOGGLE, 0, TM_BUTTON, x, x + 76, 77, 131, sprite, tip                                                               \
	}

// The four climate buttons have to stay together and in the order of the landscape values, because
// the code adds the landscape to TMW_TEMPERATE to find a button.
static const GuiWidget _title_menu_widgets[] = {
    {GW_TITLE_BAR, 0, TM_FRAME, 0, 335, 0, 13, STR_031D_CORVANE, 0},
    {GW_PLAIN_PANEL, 0, TM_FRAME, 0, 335, 14, 194, 0, 0},
    TITLE_BUTTON(10, 22, STR_011C_NEW_GAME, STR_0313_GENERATE_A_NEW_RANDOM),
    TITLE_BUTTON(168, 22, STR_011D_LOAD_GAME, STR_0314_LOAD_A_SAVED_GAME),
    TITLE_BUTTON(10, 40, STR_02C0_PLAY_SCENARIO, STR_031A_PLAY_A_PREPARED_SCENARIO),
    TITLE_BUTTON(168, 40, STR_02C1_PLAY_HEIGHTMAP, STR_02C2_START_A_GAME_ON),
    TITLE_BUTTON(10, 58, STR_0242_SCENARIO_EDITOR, STR_0315_BUILD_YOUR_OWN_SCENARIO),
    TITLE_BUTTON(168, 58, STR_011F_PLAY_WITH_OTHERS, STR_0317_NOT_AVAILABLE_IN_THIS),
    CLIMATE_BUTTON(10, SPR_SELECT_TEMPERATE, STR_031F_TEMPERATE_LANDSCAPE),
    CLIMATE_BUTTON(90, SPR_SELECT_SUB_ARCTIC, STR_0320_SUB_ARCTIC_LANDSCAPE),
    CLIMATE_BUTTON(170, SPR_SELECT_SUB_TROPICAL, STR_0321_SUB_TROPICAL_LANDSCAPE),
    CLIMATE_BUTTON(250, SPR_SELECT_TOYLAND, STR_0322_TOY_LANDSCAPE),
    TITLE_BUTTON(10, 139, STR_0129_GAME_OPTIONS, STR_0318_CURRENCY_UNITS_LANGUAGE_AND),
    TITLE_BUTTON(168, 139, STR_021E_DIFFICULTY, STR_0319_CHOOSE_THE_DIFFICULTY),
    TITLE_BUTTON(10, 157, STR_03A7_ADVANCED_SETTINGS, STR_03A8_CHANGE_THE_DETAILED_GAME),
    TITLE_BUTTON(168, 157, STR_B024_EXTENSION_SETTINGS, 0),
    {TEXT_PUSH, 0, TM_BUTTON, 104, 231, 175, 186, STR_031B_QUIT, STR_031C_LEAVE_THE_PROGRAM},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef TITLE_BUTTON
#undef CLIMATE_BUTTON

static void TitleMenuWndProc(GuiWindow *w, GuiEvent *e);

static constexpr WindowTemplate _title_menu_window_template = {
    -2, -2, 336, 195, WCLS_GAME_SELECT, 0, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_AUTO_RAISE, _title_menu_widgets, TitleMenuWndProc,
};

static void TitleMenuWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		SetWidgetLowered(w, TMW_TEMPERATE + _newgame_options.landscape, true);
		break;
	case WEV_REDRAW:
		// All four buttons are set each time, so exactly the one for the current landscape is
		// down, even if the field was changed elsewhere. Landscape 2 presses widget 10 and raises
		// 8, 9 and 11.
		for (uint climate = 0; climate <= TMW_TOYLAND - TMW_TEMPERATE; climate++)
			SetWidgetLowered(w, TMW_TEMPERATE + climate, climate == _newgame_options.landscape);
		// Has to come before the widgets are drawn, because their labels are formatted then. The
		// level is added to the string number, so the names of the levels must follow
		// STR_6802_EASY in order.
		SetDParam(0, STR_6802_EASY + _newgame_options.diff_level);
		DrawWindowWidgets(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case TMW_NEW_GAME:
			OpenGenWorldRandomWindow();
			break;
		case TMW_LOAD_GAME:
			// The argument picks the dialog's mode: 0 loads a saved game, 1 a scenario and 4 a
			// heightmap.
			ShowSaveLoadDialog(0);
			break;
		case TMW_PLAY_SCENARIO:
			ShowSaveLoadDialog(1);
			break;
		case TMW_PLAY_HEIGHTMAP:
			ShowSaveLoadDialog(4);
			break;
		case TMW_SCENARIO_EDITOR:
			OpenScenarioSetupWindow();
			break;
		case TMW_PLAY_WITH_OTHERS:
			// The button stays clickable but only reports that the feature is not available.
			ShowErrorBox(0xFFFF, STR_04F9_THIS_IS_NOT_AVAILABLE, 0, 0);
			break;
		case TMW_GAME_OPTIONS:
			OpenGeneralOptionsWindow();
			break;
		case TMW_DIFFICULTY:
			OpenDifficultySettingsWindow();
			break;
		case TMW_ADVANCED_SETTINGS:
			OpenPatchesSelectionWindow();
			break;
		case TMW_EXTENSION_SETTINGS:
			// The list is handed over by address, so the window works on the list for new games
			// itself.
			OpenBSXSettingsWindow(true, true, false, &_bsx_newgame_list);
			break;
		case TMW_QUIT:
			RequestGameExit();
			break;
		default:
			// Clicks on the caption and the panel end up here too, and the range test drops them.
			if (e->widget >= TMW_TEMPERATE && e->widget <= TMW_TOYLAND) {
				// The old button is found through the landscape field, so it is raised before the
				// field changes. With landscape 0, a click on widget 10 raises widget 8 and stores
				// 2; the redraw then presses widget 10. A click on the current climate raises its
				// button and the redraw presses it again.
				SetWidgetLowered(w, TMW_TEMPERATE + _newgame_options.landscape, false);
				_newgame_options.landscape = (uint8)(e->widget - TMW_TEMPERATE);
				MarkWindowClassDirty(WCLS_GAME_SELECT);
			}
			break;
		}
		break;
	case WEV_TEXT_ENTERED:
		// Text entry that reaches this window is passed on to the shared code for renaming signs
		// and waypoints; the menu has no text field of its own.
		FinishSignOrWaypointRename(e);
		break;
	default:
		break;
	}
}

void OpenTitleMenu()
{
	// Opens a window on every call without looking for an open menu first, so it is up to the
	// caller to call it once per title screen.
	OpenWindowFromTemplate(&_title_menu_window_template);
}
