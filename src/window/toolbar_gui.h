/** @file toolbar_gui.h The main toolbars of a game and of the scenario editor, and their drop-down menus. */
#ifndef WINDOW_TOOLBAR_GUI_H
#define WINDOW_TOOLBAR_GUI_H

#include "core/map.h"
#include "strings/strings.h"

struct GuiWindow;
struct GuiEvent;

/** Buttons of the game toolbar that other modules name. */
enum MainToolbarButton : uint {
	MTB_PAUSE = 0,
	MTB_FAST_FORWARD = 1,
	MTB_ZOOM_IN = 17,
	MTB_ZOOM_OUT = 18,
	MTB_COUNT = 27,
};
/** Buttons of the scenario-editor toolbar that other modules name. */
enum EditorToolbarButton : uint {
	ETB_YEAR_BACK = 6,
	ETB_YEAR_FORWARD = 7,
	ETB_ZOOM_IN = 9,
	ETB_ZOOM_OUT = 10,
	ETB_LAND_GENERATION = 11,
	ETB_TOWN_GENERATION = 12,
	ETB_INDUSTRIES = 13,
	ETB_ROADS = 14,
	ETB_TREES = 15,
	ETB_SIGN = 16,
};

/** The per-class data of a text drop-down menu. */
struct ToolbarMenuData {
	uint8 item_count;
	uint8 selected;
	uint8 button; ///< toolbar button that opened it
	uint8 menu;   ///< index into _menu_clicked_procs
	StringId first;
	uint16 ticked_mask;   ///< bit i: item i shows the tick mark
	uint16 disabled_mask; ///< bit i: item i cannot be chosen
};
/** The per-class data of a company drop-down menu. */
struct PlayerMenuData {
	uint8 row_count;
	uint8 selected; ///< company number
	uint8 button;
	uint8 menu;
	uint8 greyed_mask; ///< bit n: company n is drawn greyed
};

extern const struct WindowTemplate _main_toolbar_template;
extern const struct WindowTemplate _editor_toolbar_template;

void MainToolbarWndProc(GuiWindow *w, GuiEvent *e);
void EditorToolbarWndProc(GuiWindow *w, GuiEvent *e);
void MenuWndProc(GuiWindow *w, GuiEvent *e);
void PlayerMenuWndProc(GuiWindow *w, GuiEvent *e);

/** The action of a menu: the chosen row, or the chosen company of a company menu. */
using MenuClickedProc = void(int index);
static constexpr uint NUM_MENU_PROCS = 27;
extern MenuClickedProc *const _menu_clicked_procs[NUM_MENU_PROCS];
/** Runs the action of a menu; an empty slot or an index outside the table does nothing. */
void RunMenuClickedProc(uint menu, int index);

/**
 * Opens a text drop-down menu below a toolbar button.
 * @param button_and_menu The button in the low byte, the menu index in the next (0: the button's own).
 */
GuiWindow *PopupMainToolbMenu(GuiWindow *toolbar, uint button_and_menu, StringId first, uint item_count, uint disabled_mask);
GuiWindow *PopupPlayerMenu(GuiWindow *toolbar, int x, uint button, uint greyed_mask);
/** The row of the menu under the screen point, or -1 (outside, beyond the rows, or disabled). */
int PopupRowAtPoint(const GuiWindow *menu, int x, int y);

/** What a tool started from a toolbar does with the tile clicked. */
using PlacementClickProc = void(TileIndex tile);
extern PlacementClickProc *_placement_click_proc;
/** Toggles a tool button: true when a placement started, false when it ended or the button is disabled. */
bool TogglePlacementButton(GuiWindow *w, uint button, int32 cursor, uint8 mode, PlacementClickProc *proc);

/** The rail type chosen last in the rail menu. */
extern int32 _last_rail_menu_choice;
void ResetLastRailMenuChoice();

/** The land-information tool: on, or off again when it is on. */
void ToggleLandInfoTool();
/** The sign tool of the toolbars: on, or off again when it is on. */
void ToggleSignTool();

/* Button actions the hotkeys share with the buttons. */
void ToolbarTogglePause(GuiWindow *w);
void ToolbarZoomIn(GuiWindow *w);
void ToolbarZoomOut(GuiWindow *w);
/** Runs an editor toolbar button as a click on it would. */
void ClickEditorToolbarButton(GuiWindow *w, uint button);

#endif /* WINDOW_TOOLBAR_GUI_H */
