/** @file toolbar_gui.cpp The main toolbars, their drop-down menus and what the menus' rows do. */
#include "window/toolbar_gui.h"

#include "core/command.h"
#include "core/console.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "newbsx/newbsx_config.h"
#include "newbsx/newbsx_gui.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/file_dialog.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/misc_windows.h"
#include "window/music_gui.h"
#include "window/news.h"
#include "window/news_gui.h"
#include "window/placement.h"
#include "window/scenedit_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/signs.h"

#include <algorithm>

static constexpr uint8 BAR_COLOUR = 14;
static constexpr uint8 BAR_FILL = 178;
static constexpr uint8 BAR_HATCH = 0xB4;
/** Text colours of the menu rows. */
static constexpr uint16 MENU_TEXT = 16, MENU_TEXT_SELECTED = 12, MENU_TEXT_DISABLED = 14;
static constexpr int MENU_TOP = 22;
// A menu is ten pixels a row plus a one-pixel border at top and bottom. Drawing and hit testing
// both rely on this, so they have to change together.
static constexpr int MENU_ROW_HEIGHT = 10;
static constexpr int MENU_MIN_WIDTH = 140;
static constexpr int PLAYER_MENU_WIDTH = 241;
static constexpr int PLAYER_MENU_X = 160;

// Receives the tile when a placement tool started from here is used; the toolbars call it on
// WEV_PLACE_AT_TILE.
PlacementClickProc *_placement_click_proc;
// The row last chosen in the railway menu, highlighted when that menu opens again.
int32 _last_rail_menu_choice;

void ResetLastRailMenuChoice()
{
	_last_rail_menu_choice = 0;
}

static bool IsEditor()
{
	return _play_mode == PM_EDITOR;
}

static GuiWindow *MainView()
{
	return LookupWindow(WCLS_MAIN_VIEW, 0);
}

/* ---- The toolbars' faces ---- */

#define TB_BUTTON(i, sprite, tip)                                                                                                          \
	{                                                                                                                                      \
		GW_ICON_BUTTON, 0, BAR_COLOUR, 12 * (i), 12 * (i) + 11, 0, 20, sprite, tip                                                         \
	}
// A widget's position is its button number: it selects the entry in _main_bar_click_procs and,
// unless a menu says otherwise, in _menu_clicked_procs. Button 4 covers pixels 48 to 59. Inserting
// a button means renumbering the tables and the numbers passed by the Toolbar functions.
static const GuiWidget _main_toolbar_widgets[] = {
    TB_BUTTON(0, SPR_IMG_PAUSE, STR_0191_PAUSE_THE_GAME),
    TB_BUTTON(1, 5948, STR_045F_FAST_FORWARD),
    TB_BUTTON(2, SPR_IMG_SETTINGS, STR_01A7_OPTIONS_AND_DISPLAY_SETTINGS),
    {GW_ICON_BUTTON_TOGGLE, 0, BAR_COLOUR, 36, 47, 0, 20, SPR_IMG_SAVE, STR_0192_SAVE_LOAD_OR_QUIT},
    TB_BUTTON(4, SPR_IMG_SMALLMAP, STR_0194_MAP_EXTRA_VIEW_AND),
    TB_BUTTON(5, SPR_IMG_TOWN, STR_0196_TOWN_DIRECTORY),
    TB_BUTTON(6, SPR_IMG_SUBSIDIES, STR_02F2_SUBSIDIES),
    TB_BUTTON(7, 1299, STR_0193_STATION_LISTS),
    TB_BUTTON(8, SPR_IMG_FINANCES, STR_0197_COMPANY_FINANCES),
    TB_BUTTON(9, SPR_IMG_COMPANY_GENERAL, STR_0198_COMPANY_DETAILS),
    TB_BUTTON(10, SPR_IMG_GRAPHS, STR_0199_GRAPHS),
    TB_BUTTON(11, SPR_IMG_COMPANY_LEAGUE, STR_019A_COMPANY_LEAGUE_TABLE),
    TB_BUTTON(12, SPR_IMG_INDUSTRY, STR_0323_INDUSTRIES),
    TB_BUTTON(13, SPR_IMG_TRAINLIST, STR_019B_COMPANY_TRAIN_LISTS),
    TB_BUTTON(14, SPR_IMG_TRUCKLIST, STR_019C_COMPANY_ROAD_VEHICLE_LISTS),
    TB_BUTTON(15, SPR_IMG_SHIPLIST, STR_019D_COMPANY_SHIP_LISTS),
    TB_BUTTON(16, SPR_IMG_AIRPLANESLIST, STR_019E_COMPANY_AIRCRAFT_LISTS),
    TB_BUTTON(17, SPR_IMG_ZOOMIN, STR_019F_ZOOM_IN),
    TB_BUTTON(18, SPR_IMG_ZOOMOUT, STR_01A0_ZOOM_OUT),
    TB_BUTTON(19, SPR_IMG_BUILDRAIL, STR_01A1_BUILD_RAILWAYS),
    TB_BUTTON(20, SPR_IMG_BUILDROAD, STR_01A2_BUILD_ROADS),
    TB_BUTTON(21, SPR_IMG_BUILDWATER, STR_01A3_BUILD_WATERWAYS_AND_DOCKS),
    TB_BUTTON(22, SPR_IMG_BUILDAIR, STR_01A4_BUILD_AIRPORTS),
    TB_BUTTON(23, 4083, STR_044A_LANDSCAPING_TREES_AND_SIGNS),
    TB_BUTTON(24, SPR_IMG_MUSIC, STR_01F3_MUSIC_AND_SOUND),
    TB_BUTTON(25, SPR_IMG_NEWS, STR_0223_NEWS_AND_MESSAGES),
    /* Twelve pixels a button leave the last one eight. */
    {GW_ICON_BUTTON, 0, BAR_COLOUR, 312, 319, 0, 20, SPR_IMG_QUERY, STR_01A6_LAND_INFORMATION_CONSOLE_SCREENSHOTS},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef TB_BUTTON

/* The editor's buttons are twelve pixels wide like the game's, so that every icon fits: fifteen of them and the date
 * panel fill the 320 pixels. */
#define ED_BUTTON(l, sprite, tip)                                                                                                          \
	{                                                                                                                                      \
		GW_ICON_BUTTON, 0, BAR_COLOUR, l, (l) + 11, 0, 19, sprite, tip                                                                     \
	}
// A placeholder that keeps later widgets at the index they have in the game's toolbar. Music stays
// at 24 and help at 26, so both bars share those handlers and menus.
#define ED_EMPTY                                                                                                                           \
	{                                                                                                                                      \
		GW_NONE, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                    \
	}
// The panel is 140 pixels wide, which together with fifteen buttons of 12 makes 320. Its middle,
// 117.5, gives the text position 118.
static constexpr int EDITOR_DATE_LEFT = 48, EDITOR_DATE_RIGHT = 187;
static constexpr int EDITOR_DATE_X = 118, EDITOR_DATE_Y = 6;
// The order has to match _editor_bar_click_procs entry by entry. The two year arrows lie inside
// the date panel's area.
static const GuiWidget _editor_toolbar_widgets[] = {
    ED_BUTTON(0, SPR_IMG_PAUSE, STR_0191_PAUSE_THE_GAME),
    ED_BUTTON(12, 5948, STR_045F_FAST_FORWARD),
    ED_BUTTON(24, SPR_IMG_SETTINGS, STR_01A7_OPTIONS_AND_DISPLAY_SETTINGS),
    {GW_ICON_BUTTON_TOGGLE, 0, BAR_COLOUR, 36, 47, 0, 19, SPR_IMG_SAVE, STR_02BD_SAVE_LOAD_OR_QUIT},
    {GW_PLAIN_PANEL, 0, BAR_COLOUR, EDITOR_DATE_LEFT, EDITOR_DATE_RIGHT, 0, 19, 0, 0},
    ED_EMPTY,
    {GW_ICON_BUTTON, 0, BAR_COLOUR, 51, 61, 5, 16, SPR_ARROW_DOWN_SMALL, STR_02C6_MOVE_THE_STARTING_YEAR},
    {GW_ICON_BUTTON, 0, BAR_COLOUR, 174, 184, 5, 16, SPR_ARROW_UP_SMALL_RIGHT, STR_02C7_MOVE_THE_STARTING_YEAR},
    ED_BUTTON(188, SPR_IMG_SMALLMAP, STR_0195_MAP_EXTRA_VIEW_SIGNS),
    ED_BUTTON(200, SPR_IMG_ZOOMIN, STR_019F_ZOOM_IN),
    ED_BUTTON(212, SPR_IMG_ZOOMOUT, STR_01A0_ZOOM_OUT),
    ED_BUTTON(224, 4083, STR_0252_LANDSCAPE_GENERATION),
    ED_BUTTON(236, SPR_IMG_TOWN, STR_0253_TOWN_GENERATION),
    ED_BUTTON(248, SPR_IMG_INDUSTRY, STR_0254_INDUSTRY_GENERATION),
    ED_BUTTON(260, SPR_IMG_BUILDROAD, STR_0255_BUILD_ROADS),
    ED_BUTTON(272, SPR_IMG_PLANTTREES, STR_02AD_PLANT_TREES),
    ED_BUTTON(284, 4082, STR_02AE_PLACE_A_SIGN),
    ED_EMPTY,
    ED_EMPTY,
    ED_EMPTY,
    ED_EMPTY,
    ED_EMPTY,
    ED_EMPTY,
    ED_EMPTY,
    ED_BUTTON(296, SPR_IMG_MUSIC, STR_01F3_MUSIC_AND_SOUND),
    ED_EMPTY,
    ED_BUTTON(308, SPR_IMG_QUERY, STR_01A6_LAND_INFORMATION_CONSOLE_SCREENSHOTS),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef ED_BUTTON
#undef ED_EMPTY

const WindowTemplate _main_toolbar_template = {
    0, 0, 320, 21, WCLS_MAIN_TOOLBAR, 0, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS, _main_toolbar_widgets, MainToolbarWndProc,
};
// The same window class as the game's toolbar lets menus find whichever bar is open. Auto raise is
// set here but not for the game's bar, whose procedure raises its own buttons on the timer and
// leaves pause and fast forward alone.
const WindowTemplate _editor_toolbar_template = {
    0,
    0,
    320,
    21,
    WCLS_MAIN_TOOLBAR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_AUTO_RAISE,
    _editor_toolbar_widgets,
    EditorToolbarWndProc,
};

// The panel has no size here; OpenMenuWindow stretches it over the window once the size is known.
static const GuiWidget _menu_widgets[] = {
    {GW_PLAIN_PANEL, 0, BAR_COLOUR, 0, 0, 0, 0, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

/* ---- Drop-down menus ---- */

void RunMenuClickedProc(uint menu, int index)
{
	// Some entries are null because the button of that number opens no menu, such as pause and
	// fast forward.
	if (menu >= NUM_MENU_PROCS || _menu_clicked_procs[menu] == nullptr) return;
	_menu_clicked_procs[menu](index);
}

/** Opens a menu window below a button after closing any other; the button is lowered while it is open. */
static GuiWindow *OpenMenuWindow(GuiWindow *toolbar, uint button, int x, int width, int height, WindowProc *proc)
{
	// A closing menu raises the button it belongs to. When the same button opens the new menu,
	// closing after lowering would leave that button raised.
	CloseWindowByKey(WCLS_TOOLBAR_MENU, 0);
	SetWidgetLowered(toolbar, button, true);
	MarkWidgetDirty(toolbar, button);
	GuiWindow *w = OpenWindowAt(x, MENU_TOP, width, height, proc, WCLS_TOOLBAR_MENU, _menu_widgets);
	w->widgets[0].right = (uint16)(width - 1);
	w->widgets[0].bottom = (uint16)(height - 1);
	SetWindowFlash(w, 0);
	_popup_menu_active = 1;
	PlaySoundEffect(SND_CLICK);
	return w;
}

// Opens a menu whose rows are item_count consecutive strings starting at first. The low byte of
// button_and_menu is the button to lower and the next byte is the menu procedure's number, where 0
// means the same number as the button. For example, 8 | (17 << 8) lowers button 8 and runs
// procedure 17. A caller may set ticks or the highlighted row on the returned window.
GuiWindow *PopupMainToolbMenu(GuiWindow *toolbar, uint button_and_menu, StringId first, uint item_count, uint disabled_mask)
{
	assert(disabled_mask == 0 || item_count <= 8);
	const uint button = button_and_menu & 0xFF;
	const uint menu = (button_and_menu >> 8) != 0 ? (button_and_menu >> 8) & 0xFF : button;
	assert(button < toolbar->widget_count);

	int width = MENU_MIN_WIDTH;
	for (uint i = 0; i < item_count; i++) {
		char buf[512];
		GetString(buf, (StringId)(first + i), lastof(buf));
		// The widest row sets the width, with three pixels spare on either side and 140 as the
		// minimum.
		width = std::max(width, MeasureText(buf).width + 6);
	}
	const int button_left = toolbar->widgets[button].left;
	// Moves the menu left so that it ends inside the toolbar. On a bar of 320 pixels a menu of 140
	// below button 26, at 312, starts at 180.
	int x = button_left < 1 ? toolbar->left : toolbar->left + std::min(button_left, toolbar->width - width);
	/* A menu wider than the toolbar would start left of the screen. */
	x = std::max(x, 0);
	const int height = MENU_ROW_HEIGHT * (int)item_count + 2;

	GuiWindow *w = OpenMenuWindow(toolbar, button, x, width, height, MenuWndProc);
	ToolbarMenuData &d = WindowData<ToolbarMenuData>(w);
	d.item_count = (uint8)item_count;
	d.selected = 0;
	d.button = (uint8)button;
	d.menu = (uint8)menu;
	d.first = first;
	d.ticked_mask = 0;
	d.disabled_mask = (uint16)disabled_mask;
	return w;
}

/** Whether the screen point lies over the toolbar button that opened a menu. */
static bool IsOverOpeningButton(uint button, int x, int y)
{
	// Both toolbars use this class and number, so the lookup works in the game and in the editor.
	const GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0);
	if (tb == nullptr) return false;
	return WidgetAtPoint(tb, x - tb->left, y - tb->top) == (int)button;
}

static void RaiseOpeningButton(uint button)
{
	GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0);
	// A menu may close when the toolbar is already gone, so neither the window nor the button is
	// taken for granted.
	if (tb == nullptr || button >= tb->widget_count) return;
	SetWidgetLowered(tb, button, false);
	MarkWindowDirty(tb);
}

/** The row under a screen point, before any disabled test; -1 outside the window or above its first row. */
static int MenuRowAt(const GuiWindow *menu, int x, int y)
{
	if (x < menu->left || x >= menu->left + menu->width) return -1;
	// The one-pixel border comes off first. In a menu at y = 22 the point y = 45 gives 22, which
	// is row 2. The lower end is not tested here, so callers compare the row with their own count.
	const int dy = y - menu->top - 1;
	// Tested before the division, since -5 / 10 rounds to 0 and would look like the first row.
	if (dy < 0) return -1;
	return dy / MENU_ROW_HEIGHT;
}

// Narrows MenuRowAt to rows that exist and can be chosen; anything else gives -1. Hovering and
// choosing both use it, so a disabled row cannot be highlighted by the pointer.
int PopupRowAtPoint(const GuiWindow *menu, int x, int y)
{
	const ToolbarMenuData &d = WindowData<ToolbarMenuData>(menu);
	const int row = MenuRowAt(menu, x, y);
	if (row < 0 || row >= d.item_count) return -1;
	// The mask has 16 bits, so rows from 16 on count as enabled. The row test also keeps the shift
	// in range.
	if (row < 16 && (d.disabled_mask >> row) & 1) return -1;
	return row;
}

// Runs the menus with text rows. Hovering moves the highlight, releasing the button chooses a row
// and closes the window, and closing for whatever reason raises the toolbar button.
void MenuWndProc(GuiWindow *w, GuiEvent *e)
{
	ToolbarMenuData &d = WindowData<ToolbarMenuData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		w->widgets[0].right = (uint16)(w->width - 1);
		break;
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		for (uint i = 0; i < d.item_count; i++) {
			const int y = 1 + MENU_ROW_HEIGHT * (int)i;
			const bool disabled = i < 16 && ((d.disabled_mask >> i) & 1);
			uint16 colour = MENU_TEXT;
			if (i == d.selected) {
				GfxFillRect(1, y, w->width - 2, y + MENU_ROW_HEIGHT - 1, 0);
				colour = MENU_TEXT_SELECTED;
			}
			// Set after the highlight colour, so a disabled row that starts out selected still
			// looks disabled.
			if (disabled) colour = MENU_TEXT_DISABLED;
			if (i < 16 && ((d.ticked_mask >> i) & 1)) DrawText(3, y, STR_02DC_TICK_MARK_DRAWN_BEFORE, colour);
			DrawText(3, y, (StringId)(d.first + i), colour);
		}
		break;
	case WEV_MENU_HOVER: {
		const int row = PopupRowAtPoint(w, e->x, e->y);
		// Off the rows the highlight stays where it was, which gives a release on the toolbar
		// button a row to choose.
		if (row != -1 && row != d.selected) {
			d.selected = (uint8)row;
			MarkWindowDirty(w);
		}
		break;
	}
	case WEV_MENU_CHOSEN: {
		int row = PopupRowAtPoint(w, e->x, e->y);
		// Copied because d lives in the window, which is closed before the procedure runs.
		const uint menu = d.menu;
		if (row == -1 && IsOverOpeningButton(d.button, e->x, e->y)) {
			/* A click released on the button itself chooses the highlighted row. */
			row = d.selected;
			// The highlighted row was not necessarily reached by hovering: it may be the initial
			// one, so it has to pass the disabled test as well.
			if (row < 16 && (d.disabled_mask >> row) & 1) row = -1;
		}
		// Closing first raises the button and clears the menu away before the chosen action opens
		// windows of its own.
		CloseWindow(w);
		if (row != -1) RunMenuClickedProc(menu, row);
		break;
	}
	case WEV_CLOSING:
		RaiseOpeningButton(d.button);
		break;
	default:
		break;
	}
}

/** The n-th active company, or 255. */
static uint8 NthActiveCompany(int n)
{
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		if (!_players[c].active) continue;
		// Inactive companies are passed over without counting. With companies 0, 2 and 5 active, n
		// = 1 gives 2 and n = 3 runs out and gives 255.
		if (n-- == 0) return (uint8)c;
	}
	return 255;
}

static uint CountActiveCompanies()
{
	uint n = 0;
	for (const PlayerRecord &p : _players)
		n += p.active;
	return n;
}

/** Fits the company menu to the number of active companies. */
static void RecountPlayerMenu(GuiWindow *w)
{
	PlayerMenuData &d = WindowData<PlayerMenuData>(w);
	const uint n = CountActiveCompanies();
	if (n == d.row_count) return;
	// Marked before and after the change of height: the first covers rows that vanish, the second
	// rows that appear.
	MarkWindowDirty(w);
	d.row_count = (uint8)n;
	w->height = MENU_ROW_HEIGHT * (int)n + 2;
	w->widgets[0].bottom = (uint16)(w->height - 1);
	MarkWindowDirty(w);
}

static uint8 PlayerMenuCompanyAt(const GuiWindow *w, int x, int y)
{
	const int row = MenuRowAt(w, x, y);
	// The row is turned into a company by counting active ones in ascending order, the same order
	// in which the rows are drawn.
	if (row < 0 || row >= WindowData<PlayerMenuData>(w).row_count) return 255;
	return NthActiveCompany(row);
}

// Opens a menu of the active companies. Unlike the text menus, its procedure receives a company
// number instead of a row, and greyed_mask affects the look of a row without blocking it.
GuiWindow *PopupPlayerMenu(GuiWindow *toolbar, int x, uint button, uint greyed_mask)
{
	/* Kept on the screen: a narrow screen has no room right of the middle for the whole menu. */
	x = std::max(0, std::min(x, _screen.width - PLAYER_MENU_WIDTH));
	// 82 is the height for eight rows; RecountPlayerMenu then fits it to the companies in play.
	GuiWindow *w = OpenMenuWindow(toolbar, button, x, PLAYER_MENU_WIDTH, 82, PlayerMenuWndProc);
	PlayerMenuData &d = WindowData<PlayerMenuData>(w);
	// A count of 0 makes the recount below see a difference and set the real height when there are
	// companies.
	d.row_count = 0;
	// Starts on the player's own company. A spectator gets the first active one, or 255 when there
	// is none.
	d.selected = IsValidPlayer(_interactive_player) ? _interactive_player : NthActiveCompany(0);
	d.button = (uint8)button;
	d.menu = (uint8)button;
	d.greyed_mask = (uint8)greyed_mask;
	RecountPlayerMenu(w);
	return w;
}

void PlayerMenuWndProc(GuiWindow *w, GuiEvent *e)
{
	PlayerMenuData &d = WindowData<PlayerMenuData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		w->widgets[0].right = (uint16)(w->width - 1);
		break;
	case WEV_REDRAW: {
		// Companies can appear or vanish while the menu is open, so the height is checked before
		// drawing and before hovering is resolved.
		RecountPlayerMenu(w);
		DrawWindowWidgets(w);
		int y = 1;
		for (uint c = 0; c < MAX_PLAYERS; c++) {
			const PlayerRecord *p = &_players[c];
			if (!p->active) continue;
			uint16 colour = MENU_TEXT;
			// selected holds a company number, so the highlight stays on the same company when
			// rows above it come or go.
			if (c == d.selected) {
				GfxFillRect(1, y, PLAYER_MENU_WIDTH - 2, y + MENU_ROW_HEIGHT - 1, 0);
				colour = MENU_TEXT_SELECTED;
			}
			// Comes after the highlight colour, so a greyed company remains recognisable while
			// selected.
			if ((d.greyed_mask >> c) & 1) colour = MENU_TEXT_DISABLED;
			DrawCompanyIcon((uint8)c, 3, y + 1);
			SetDParam(0, p->name_string);
			SetDParam(1, p->name_number);
			SetDParam(2, GetPlayerNumberString((Owner)c, 3));
			DrawText(20, y, STR_7020_COMPANY_NAME_WITH_ITS, colour);
			y += MENU_ROW_HEIGHT;
		}
		break;
	}
	case WEV_MENU_HOVER: {
		RecountPlayerMenu(w);
		const uint8 c = PlayerMenuCompanyAt(w, e->x, e->y);
		if (c != 255 && c != d.selected) {
			d.selected = c;
			MarkWindowDirty(w);
		}
		break;
	}
	case WEV_MENU_CHOSEN: {
		uint8 c = PlayerMenuCompanyAt(w, e->x, e->y);
		const uint menu = d.menu;
		// A release on the opening button takes the highlighted company. This may be 255, which
		// the validity test below rejects.
		if (c == 255 && IsOverOpeningButton(d.button, e->x, e->y)) c = d.selected;
		CloseWindow(w);
		/* Greyed companies can be chosen; a company that is gone cannot. */
		if (IsValidPlayer(c) && _players[c].active) RunMenuClickedProc(menu, c);
		break;
	}
	case WEV_CLOSING:
		RaiseOpeningButton(d.button);
		break;
	default:
		break;
	}
}

/* ---- What the menus' rows do ---- */

static void MenuClickSettings(int index)
{
	switch (index) {
	case 0:
		OpenGeneralOptionsWindow();
		return;
	case 1:
		OpenDifficultySettingsWindow();
		return;
	case 2:
		OpenPatchesSelectionWindow();
		return;
	case 3:
		OpenBSXSettingsWindow(true, true, true, &_bsx_game_list);
		return;
	default:
		break;
	}
	static constexpr uint8 DISPLAY_BITS[8] = {DO_SHOW_TOWN_NAMES, DO_SHOW_STATION_NAMES, DO_SHOW_SIGNS,      DO_WAYPOINTS,
	                                          DO_FULL_ANIMATION,  DO_FULL_DETAIL,        DO_TRANS_BUILDINGS, 7};
	if (index < 5 || index > 12) return;
	// Row 7 uses entry 2, the bit for signs. The order of the table has to equal that in
	// DisplayOptionTicks, or the ticks would show other options than the rows change.
	_display_opt ^= (uint8)(1 << DISPLAY_BITS[index - 5]);
	MarkWholeScreenDirty();
}

/** Which display option bit each of the options menu's rows 5-12 shows. */
static uint16 DisplayOptionTicks()
{
	static constexpr uint8 DISPLAY_BITS[8] = {DO_SHOW_TOWN_NAMES, DO_SHOW_STATION_NAMES, DO_SHOW_SIGNS,      DO_WAYPOINTS,
	                                          DO_FULL_ANIMATION,  DO_FULL_DETAIL,        DO_TRANS_BUILDINGS, 7};
	uint16 mask = 0;
	for (uint i = 0; i < 8; i++) {
		// Entry 0 ticks row 5, so town names alone give a mask of 32.
		if ((_display_opt >> DISPLAY_BITS[i]) & 1) mask |= (uint16)(1 << (5 + i));
	}
	return mask;
}

static void MenuClickSaveLoad(int index)
{
	// The two modes show different menus under the same button. Leaving the program is row 4 of
	// five in the editor, where row 3 does nothing, and row 3 of four in the game.
	if (IsEditor()) {
		switch (index) {
		case 0:
			ShowSaveLoadDialog(SLD_SAVE_SCENARIO);
			break;
		case 1:
			ShowSaveLoadDialog(SLD_LOAD_SCENARIO);
			break;
		case 2:
			OpenLeaveGameQuery();
			break;
		case 4:
			RequestGameExit();
			break;
		default:
			break;
		}
		return;
	}
	switch (index) {
	case 0:
		ShowSaveLoadDialog(SLD_SAVE_GAME);
		break;
	case 1:
		ShowSaveLoadDialog(SLD_LOAD_GAME);
		break;
	case 2:
		OpenLeaveGameQuery();
		break;
	case 3:
		RequestGameExit();
		break;
	default:
		break;
	}
}

static void MenuClickMap(int index)
{
	switch (index) {
	case 0:
		OpenMiniMapWindow();
		break;
	case 1:
		OpenSecondViewportWindow();
		break;
	case 2:
		OpenSignDirectory();
		break;
	default:
		break;
	}
}

static void MenuClickEditorMap(int index)
{
	// The editor's menu has the game's three rows plus the town directory, so the other rows go to
	// the shared procedure.
	if (index == 3) {
		OpenTownDirectoryWindow();
	} else {
		MenuClickMap(index);
	}
}

// The menu has a single row, so its index carries no information.
static void MenuClickTown(int)
{
	OpenTownDirectoryWindow();
}
static void MenuClickSubsidies(int)
{
	OpenSubsidyOverview();
}
// The argument comes from the company menu and is a company number, already checked to be active.
static void MenuClickStations(int company)
{
	OpenPlayerStationsWindow((uint8)company);
}
static void MenuClickFinances(int company)
{
	OpenAccountsWindow((uint8)company);
}
static void MenuClickCompany(int company)
{
	OpenCompanyWindow((uint8)company);
}

static void MenuClickGraphs(int index)
{
	switch (index) {
	case 0:
		OpenProfitGraph();
		break;
	case 1:
		OpenRevenueGraph();
		break;
	case 2:
		OpenCargoDeliveryGraph();
		break;
	case 3:
		OpenScoreHistoryGraph();
		break;
	case 4:
		OpenCompanyWorthGraph();
		break;
	case 5:
		OpenCargoRateGraph();
		break;
	default:
		break;
	}
}

static void MenuClickLeague(int index)
{
	if (index == 0) OpenCompanyRankingWindow();
	if (index == 1) OpenScoreDetailWindow();
}

static void MenuClickIndustry(int index)
{
	// Row 1 is disabled for spectators when ToolbarIndustry opens the menu, so it needs no further
	// test here.
	if (index == 0) OpenIndustryList();
	if (index == 1) OpenIndustryFundingWindow();
}

static void MenuClickTrains(int company)
{
	OpenCompanyVehicleList((uint8)company, 0xFFFF, VEH_Train);
}
static void MenuClickRoadVehicles(int company)
{
	OpenCompanyVehicleList((uint8)company, 0xFFFF, VEH_Road);
}
static void MenuClickShips(int company)
{
	OpenCompanyVehicleList((uint8)company, 0xFFFF, VEH_Ship);
}
static void MenuClickAircraft(int company)
{
	OpenCompanyVehicleList((uint8)company, 0xFFFF, VEH_Aircraft);
}

static void MenuClickBuildRail(int index)
{
	// The row number doubles as the rail type passed to the toolbar, and is kept for the next time
	// the menu opens.
	_last_rail_menu_choice = index;
	OpenRailToolbar(index, -1);
}
static void MenuClickBuildRoad(int)
{
	OpenRoadToolbar();
}
static void MenuClickBuildWater(int)
{
	OpenDockToolbar();
}
static void MenuClickBuildAir(int)
{
	OpenAirportToolbar();
}

static void MenuClickLandscaping(int index)
{
	switch (index) {
	case 0:
		OpenLandscapingToolbar();
		break;
	case 1:
		OpenTreePlantingWindow();
		break;
	case 2:
		ToggleSignTool();
		break;
	default:
		break;
	}
}

static void MenuClickMusic(int)
{
	OpenMusicWindow();
}

static void MenuClickNews(int index)
{
	switch (index) {
	case 0:
		ShowLastNewsMessage();
		break;
	case 1:
		OpenNewsHistory();
		break;
	case 2:
		OpenNewsSettings();
		break;
	default:
		break;
	}
}

static void MenuClickHelp(int index)
{
	// The menu has six rows, of which row 1 has no action.
	switch (index) {
	case 0:
		ToggleLandInfoTool();
		break;
	case 2:
		IConsoleToggle();
		break;
	case 3:
		RequestScreenshot(SC_SCREEN);
		break;
	case 4:
		RequestScreenshot(SC_WORLD);
		break;
	case 5:
		ShowAboutWindow();
		break;
	default:
		break;
	}
}

// Indexed by the menu number that a popup stores. Entries 7 to 9 and 13 to 16 are opened as
// company menus and get a company number; the others get a row. Slot 17 belongs to zoom in, which
// opens no menu, and so serves the editor's map menu.
MenuClickedProc *const _menu_clicked_procs[NUM_MENU_PROCS] = {
    nullptr,
    nullptr,
    MenuClickSettings,
    MenuClickSaveLoad,
    MenuClickMap,
    MenuClickTown,
    MenuClickSubsidies,
    MenuClickStations,
    MenuClickFinances,
    MenuClickCompany,
    MenuClickGraphs,
    MenuClickLeague,
    MenuClickIndustry,
    MenuClickTrains,
    MenuClickRoadVehicles,
    MenuClickShips,
    MenuClickAircraft,
    MenuClickEditorMap,
    nullptr,
    MenuClickBuildRail,
    MenuClickBuildRoad,
    MenuClickBuildWater,
    MenuClickBuildAir,
    MenuClickLandscaping,
    MenuClickMusic,
    MenuClickNews,
    MenuClickHelp,
};

/* ---- Tools ---- */

bool TogglePlacementButton(GuiWindow *w, uint button, int32 cursor, uint8 mode, PlacementClickProc *proc)
{
	// Returns true only when a tool was started. A disabled button and a tool switched off both
	// give false, so callers can do their set-up on true alone.
	if (IsWidgetDisabled(w, button)) return false;
	PlaySoundEffect(SND_CLICK);
	MarkWindowDirty(w);
	// A lowered button means its tool is active, so a second click ends the tool instead of
	// starting it again.
	if (IsWidgetLowered(w, button)) {
		CancelPlacement();
		return false;
	}
	BeginPlacementForWindow(cursor, mode, w);
	SetWidgetLowered(w, button, true);
	_placement_click_proc = proc;
	return true;
}

/** Starts a tool of the toolbar itself, whose clicks reach the procedure; a second call ends it. */
static void ToggleToolbarTool(SpriteID cursor, PlacementClickProc *proc)
{
	// The tool has no button that stays lowered for it, so the cursor sprite tells whether it is
	// active.
	if (_cursor_state.sprite == cursor) {
		CancelPlacement();
		return;
	}
	// With the toolbar as owner, a click on the map arrives there as WEV_PLACE_AT_TILE and is
	// passed on to the stored procedure.
	BeginPlacement((int32)cursor, PLACE_MODE_TILE, WCLS_MAIN_TOOLBAR, 0);
	_placement_click_proc = proc;
}

void ToggleSignTool()
{
	ToggleToolbarTool(SPR_CURSOR_SIGN, PlaceSignAtTile);
}

void ToggleLandInfoTool()
{
	ToggleToolbarTool(SPR_CURSOR_QUERY, ShowLandInfo);
}

/* ---- Button actions ---- */

void ToolbarTogglePause(GuiWindow *)
{
	// Asks for a pause when the counter is 0 and for its end otherwise. The click sounds only if
	// the command succeeds; the button's face follows the counter in the toolbar's frame event.
	if (DoCommandP(0, _pause_counter == 0 ? 1 : 0, 0, nullptr, CMD_PAUSE_GAME)) PlaySoundEffect(SND_CLICK);
}

static void ToolbarFastForward(GuiWindow *)
{
	// The button is not touched here, since the frame event lowers or raises it to match this
	// flag.
	_fast_forward_on = _fast_forward_on != 0 ? 0 : 1;
	PlaySoundEffect(SND_CLICK);
}

// Zooms the main view, in for 0 and out for 1. When the view is absent or the zoom does not
// change, there is neither sound nor button press.
static void ToolbarZoom(GuiWindow *w, uint how)
{
	GuiWindow *mv = MainView();
	if (mv == nullptr || mv->viewport == nullptr) return;
	if (!DoZoomInOutWindow(how, mv)) return;
	const uint button =
	    IsEditor() ? (how == 0 ? (uint)ETB_ZOOM_IN : (uint)ETB_ZOOM_OUT) : (how == 0 ? (uint)MTB_ZOOM_IN : (uint)MTB_ZOOM_OUT);
	// The window may be null or another kind, for which the button number would mean nothing, so
	// the zoom then happens without a button press.
	if (w != nullptr && w->window_class == WCLS_MAIN_TOOLBAR) PressWidgetButton(w, button);
	PlaySoundEffect(SND_CLICK);
}

void ToolbarZoomIn(GuiWindow *w)
{
	ToolbarZoom(w, 0);
}
void ToolbarZoomOut(GuiWindow *w)
{
	ToolbarZoom(w, 1);
}

static void ToolbarOptions(GuiWindow *w)
{
	// The thirteen rows have to match the cases of MenuClickSettings. Ticks are set on the open
	// window, since the popup clears them.
	GuiWindow *menu = PopupMainToolbMenu(w, 2, STR_02DD_GAME_OPTIONS, 13, 0);
	WindowData<ToolbarMenuData>(menu).ticked_mask = DisplayOptionTicks();
}

static void ToolbarSaveLoad(GuiWindow *w)
{
	// The row counts follow the two switches in MenuClickSaveLoad.
	if (IsEditor()) {
		PopupMainToolbMenu(w, 3, STR_02B8_SAVE_SCENARIO, 5, 0);
	} else {
		PopupMainToolbMenu(w, 3, STR_014F_SAVE_GAME, 4, 0);
	}
}

static void ToolbarMap(GuiWindow *w)
{
	PopupMainToolbMenu(w, 4, STR_02F4_MAP_OF_THE_WORLD, 3, 0);
}
static void ToolbarTown(GuiWindow *w)
{
	PopupMainToolbMenu(w, 5, STR_02D4_TOWN_DIRECTORY, 1, 0);
}
static void ToolbarSubsidies(GuiWindow *w)
{
	PopupMainToolbMenu(w, 6, STR_02F3_SUBSIDIES, 1, 0);
}
static void ToolbarStations(GuiWindow *w)
{
	PopupPlayerMenu(w, PLAYER_MENU_X, 7, 0);
}
static void ToolbarFinances(GuiWindow *w)
{
	PopupPlayerMenu(w, PLAYER_MENU_X, 8, 0);
}
static void ToolbarCompany(GuiWindow *w)
{
	PopupPlayerMenu(w, PLAYER_MENU_X, 9, 0);
}
static void ToolbarGraphs(GuiWindow *w)
{
	PopupMainToolbMenu(w, 10, STR_0146_OPERATING_PROFIT_GRAPH, 6, 0);
}
static void ToolbarLeague(GuiWindow *w)
{
	PopupMainToolbMenu(w, 11, STR_014C_COMPANY_LEAGUE_TABLE, 2, 0);
}

static void ToolbarIndustry(GuiWindow *w)
{
	// The mask 2 is bit 1, which disables the funding row for a spectator and leaves the directory
	// usable.
	PopupMainToolbMenu(w, 12, STR_0324_INDUSTRY_DIRECTORY, 2, _interactive_player == PLAYER_SPECTATOR ? 2 : 0);
}

/** Companies that own no vehicle of the type, for greying them in the vehicle menus. */
static uint CompaniesWithoutVehicles(uint8 type)
{
	uint have = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		// Sets one bit for each owner. If companies 0 and 2 own such a vehicle, have is 5 and the
		// result is 0xFA. Bits of inactive companies come out set too, which does not matter
		// because the menu leaves those companies out.
		if (v->type == type && IsValidPlayer(v->owner)) have |= 1u << v->owner;
	}
	return ~have & 0xFF;
}

static void ToolbarVehicles(GuiWindow *w, uint button, uint8 type)
{
	PopupPlayerMenu(w, PLAYER_MENU_X, button, CompaniesWithoutVehicles(type));
}
static void ToolbarTrains(GuiWindow *w)
{
	ToolbarVehicles(w, 13, VEH_Train);
}
static void ToolbarRoadVehicles(GuiWindow *w)
{
	ToolbarVehicles(w, 14, VEH_Road);
}
static void ToolbarShips(GuiWindow *w)
{
	ToolbarVehicles(w, 15, VEH_Ship);
}
static void ToolbarAircraft(GuiWindow *w)
{
	ToolbarVehicles(w, 16, VEH_Aircraft);
}

static void ToolbarBuildRail(GuiWindow *w)
{
	// Bit n stands for row n. Without a company of one's own, type 0 alone is offered.
	const uint8 types = IsValidPlayer(_interactive_player) ? GetPlayer(_interactive_player)->rail_types : 1;
	// The mask is the inverse of the available types: types 3 gives 12, so rows 2 and 3 are
	// disabled.
	GuiWindow *menu = PopupMainToolbMenu(w, 19, STR_1014_RAILWAY, 4, ~types & 0xF);
	// The remembered choice may be a type this company lacks. It is then highlighted but still
	// refused by MenuWndProc.
	WindowData<ToolbarMenuData>(menu).selected = (uint8)std::clamp(_last_rail_menu_choice, 0, 3);
}

static void ToolbarBuildRoad(GuiWindow *w)
{
	PopupMainToolbMenu(w, 20, STR_180A_ROAD_CONSTRUCTION, 1, 0);
}
static void ToolbarBuildWater(GuiWindow *w)
{
	PopupMainToolbMenu(w, 21, STR_9800_WATERWAYS_CONSTRUCTION, 1, 0);
}
static void ToolbarBuildAir(GuiWindow *w)
{
	PopupMainToolbMenu(w, 22, STR_A020_AIRPORT_CONSTRUCTION, 1, 0);
}
static void ToolbarLandscaping(GuiWindow *w)
{
	PopupMainToolbMenu(w, 23, STR_2800_LANDSCAPING, 3, 0);
}
static void ToolbarMusic(GuiWindow *w)
{
	PopupMainToolbMenu(w, 24, STR_01F2_JUKEBOX, 1, 0);
}
static void ToolbarNews(GuiWindow *w)
{
	PopupMainToolbMenu(w, 25, STR_0220_LAST_MESSAGE, 3, 0);
}
static void ToolbarHelp(GuiWindow *w)
{
	PopupMainToolbMenu(w, 26, STR_02EA_LAND_INFORMATION, 6, 0);
}

using ToolbarButtonProc = void(GuiWindow *w);

// Follows the order of _main_toolbar_widgets. The click handler calls entries without a null test,
// so every slot needs a procedure.
static ToolbarButtonProc *const _main_bar_click_procs[MTB_COUNT] = {
    ToolbarTogglePause,  ToolbarFastForward, ToolbarOptions,     ToolbarSaveLoad, ToolbarMap,     ToolbarTown,      ToolbarSubsidies,
    ToolbarStations,     ToolbarFinances,    ToolbarCompany,     ToolbarGraphs,   ToolbarLeague,  ToolbarIndustry,  ToolbarTrains,
    ToolbarRoadVehicles, ToolbarShips,       ToolbarAircraft,    ToolbarZoomIn,   ToolbarZoomOut, ToolbarBuildRail, ToolbarBuildRoad,
    ToolbarBuildWater,   ToolbarBuildAir,    ToolbarLandscaping, ToolbarMusic,    ToolbarNews,    ToolbarHelp,
};

/* ---- The editor's buttons ---- */

static void EditorStepYear(GuiWindow *w, uint button, int delta)
{
	/* Held, the button steps once, waits, then steps each time the countdown falls to 2. */
	if ((w->flags & WNDF_COUNTDOWN_BITS) > 2) {
		// The report flag is cleared on both paths, so that a button held down goes on reaching
		// this function while the countdown runs.
		_left_click_reported = 0;
		return;
	}
	PressWidgetButton(w, button);
	// The year is held between 0 and MAX_YEAR, and the date becomes 1 January, month 0 being the
	// first. A step forward from any day of year 30 lands on 1 January of year 31.
	const int32 year = std::clamp(_this_year + delta, 0, MAX_YEAR);
	ChangeCurrentDate(DateFromYearMonthDay(year, 0, 1));
	MarkWindowDirty(w);
	_left_click_reported = 0;
}
static void EditorYearBack(GuiWindow *w)
{
	EditorStepYear(w, ETB_YEAR_BACK, -1);
}
static void EditorYearForward(GuiWindow *w)
{
	EditorStepYear(w, ETB_YEAR_FORWARD, 1);
}

static void EditorMap(GuiWindow *w)
{
	// Button 8 is the map here but finances in the game, so the menu number is given separately,
	// as 17.
	PopupMainToolbMenu(w, 8 | (17 << 8), STR_02F4_MAP_OF_THE_WORLD, 4, 0);
}

/** Editor tool buttons stay lowered until the countdown raises them again. */
static void EditorPressTool(GuiWindow *w, uint button)
{
	PressWidgetButton(w, button);
	PlaySoundEffect(SND_CLICK);
}
static void EditorLandGeneration(GuiWindow *w)
{
	EditorPressTool(w, ETB_LAND_GENERATION);
	OpenScenEditLandGenWindow();
}
static void EditorTownGeneration(GuiWindow *w)
{
	EditorPressTool(w, ETB_TOWN_GENERATION);
	OpenScenEditTownGenWindow();
}
static void EditorIndustries(GuiWindow *w)
{
	EditorPressTool(w, ETB_INDUSTRIES);
	OpenScenEditIndustryWindow();
}
static void EditorRoads(GuiWindow *w)
{
	EditorPressTool(w, ETB_ROADS);
	OpenEditorRoadToolbar();
}
static void EditorTrees(GuiWindow *w)
{
	// The tree window is shared with the game's landscaping menu; the editor merely reaches it
	// from a button of its own.
	EditorPressTool(w, ETB_TREES);
	OpenTreePlantingWindow();
}
static void EditorSign(GuiWindow *w)
{
	// The button shows the press, not the state of the tool; a second click ends the tool because
	// ToggleToolbarTool recognises the cursor.
	EditorPressTool(w, ETB_SIGN);
	ToggleSignTool();
}

// Matches _editor_toolbar_widgets by index. Null stands for the date panel and the placeholders.
static ToolbarButtonProc *const _editor_bar_click_procs[MTB_COUNT] = {
    ToolbarTogglePause,
    ToolbarFastForward,
    ToolbarOptions,
    ToolbarSaveLoad,
    nullptr,
    nullptr,
    EditorYearBack,
    EditorYearForward,
    EditorMap,
    ToolbarZoomIn,
    ToolbarZoomOut,
    EditorLandGeneration,
    EditorTownGeneration,
    EditorIndustries,
    EditorRoads,
    EditorTrees,
    EditorSign,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ToolbarMusic,
    nullptr,
    ToolbarHelp,
};

void ClickEditorToolbarButton(GuiWindow *w, uint button)
{
	// Both the range and the null test are needed, as the date panel is a widget that can be hit
	// but has no action.
	if (button < MTB_COUNT && _editor_bar_click_procs[button] != nullptr) _editor_bar_click_procs[button](w);
}

/* ---- The two toolbar procedures ---- */

static void DrawToolbarBackground(const GuiWindow *w)
{
	// The solid fill has to come first, as the second pass is laid over it.
	GfxFillRect(0, 0, w->width - 1, w->height - 1, BAR_FILL);
	GfxFillRect(0, 0, w->width - 1, w->height - 1, BAR_HATCH | SPRITE_TRANSPARENT_FLAG);
}

/** Events both toolbars handle alike; true when handled. */
static bool HandleCommonToolbarEvent(GuiWindow *w, GuiEvent *e, uint zoom_in, uint zoom_out)
{
	switch (e->kind) {
	case WEV_EVERY_FRAME: {
		// Pause and fast forward can change without a click on their buttons, so the faces are
		// compared with the state and marked dirty only when they differ.
		const bool paused = _pause_counter != 0, fast = _fast_forward_on != 0;
		if (IsWidgetLowered(w, 0) != paused) {
			SetWidgetLowered(w, 0, paused);
			MarkWidgetDirty(w, 0);
		}
		if (IsWidgetLowered(w, 1) != fast) {
			SetWidgetLowered(w, 1, fast);
			MarkWidgetDirty(w, 1);
		}
		return true;
	}
	case WEV_PLACE_AT_TILE:
		// A placement can reach the toolbar with no procedure stored, in which case the click is
		// ignored.
		if (_placement_click_proc != nullptr) _placement_click_proc(e->tile);
		return true;
	case WEV_TEXT_ENTERED:
		FinishSignOrWaypointRename(e);
		return true;
	case WEV_USER_MESSAGE:
		// The zoom buttons differ in number between the bars, which is why the callers pass them
		// in.
		if (const GuiWindow *mv = MainView(); mv != nullptr && mv->viewport != nullptr)
			UpdateZoomButtons(w, mv->viewport, zoom_in, zoom_out);
		return true;
	case WEV_KEY:
		HandleGlobalHotkeys(w, e);
		return true;
	default:
		return false;
	}
}

void MainToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	// Shared events are dealt with first and end here, so a case for one of them in the switch
	// below would not be reached.
	if (HandleCommonToolbarEvent(w, e, MTB_ZOOM_IN, MTB_ZOOM_OUT)) return;
	switch (e->kind) {
	case WEV_CLICK:
		// Clicks outside a widget come as negative numbers, and the title screen does not react to
		// the bar at all.
		if (_play_mode == PM_TITLE || e->widget < 0 || (uint)e->widget >= MTB_COUNT) break;
		if (IsWidgetDisabled(w, (uint)e->widget)) break;
		_main_bar_click_procs[e->widget](w);
		break;
	case WEV_REDRAW: {
		DrawToolbarBackground(w);
		const bool spectator = _interactive_player == PLAYER_SPECTATOR;
		// The disabled state is worked out again on every redraw. The five construction buttons
		// follow the spectator state.
		for (uint i = 19; i <= 23; i++)
			SetWidgetDisabled(w, i, spectator);
		const bool none = CountActiveCompanies() == 0;
		// These menus list companies and would be empty without an active one.
		for (uint i : {7u, 8u, 13u, 14u, 15u, 16u})
			SetWidgetDisabled(w, i, none);
		DrawWindowWidgets(w);
		break;
	}
	case WEV_TIMER_EXPIRED:
		/* Pause and fast forward show their state; the others pop up again. */
		for (uint i = 2; i < w->widget_count; i++) {
			if (IsWidgetLowered(w, i)) {
				SetWidgetLowered(w, i, false);
				MarkWidgetDirty(w, i);
			}
		}
		break;
	default:
		break;
	}
}

void EditorToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	if (HandleCommonToolbarEvent(w, e, ETB_ZOOM_IN, ETB_ZOOM_OUT)) return;
	switch (e->kind) {
	case WEV_CLICK:
		if (e->widget >= 0) ClickEditorToolbarButton(w, (uint)e->widget);
		break;
	case WEV_REDRAW:
		// The arrows stop at the same ends as the clamp in EditorStepYear: year 0 and MAX_YEAR.
		SetWidgetDisabled(w, ETB_YEAR_BACK, _this_year < 1);
		SetWidgetDisabled(w, ETB_YEAR_FORWARD, _this_year > MAX_YEAR - 1);
		DrawToolbarBackground(w);
		DrawWindowWidgets(w);
		// Shows 1 January of the current year, the date that a step of the year arrows sets,
		// whatever the present day is.
		SetDParam(0, (uint32)DateFromYearMonthDay(_this_year, 0, 1));
		DrawTextCentred(EDITOR_DATE_X, EDITOR_DATE_Y, STR_0091_DATE_LONG_FORM, MENU_TEXT);
		break;
	default:
		break;
	}
}
