/** @file window.h Window pool and window life cycle. */
#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include "core/stdafx.h"

struct MapViewport;

enum WindowClass : uint8 {
	WCLS_MAIN_VIEW = 0, WCLS_MAIN_TOOLBAR = 1, WCLS_STATUS_BAR = 2, WCLS_BUILD_TOOLBAR = 3, WCLS_NEWS = 4, WCLS_TOWN_LIST = 5,
	WCLS_STATION_LIST = 6, WCLS_TOWN_VIEW = 7, WCLS_MINIMAP = 8, WCLS_TRAIN_LIST = 9, WCLS_ROADVEH_LIST = 10, WCLS_SHIP_LIST = 11,
	WCLS_AIRCRAFT_LIST = 12, WCLS_VEHICLE_VIEW = 13, WCLS_VEHICLE_DETAILS = 14, WCLS_VEHICLE_REFIT = 15, WCLS_VEHICLE_ORDERS = 16,
	WCLS_STATION_VIEW = 17, WCLS_DEPOT = 18, WCLS_PURCHASE_LIST = 19, WCLS_BRIDGE_PICKER = 20, WCLS_ERROR_BOX = 21,
	WCLS_QUIT_CONFIRM = 22, WCLS_ABANDON_CONFIRM = 23, WCLS_STATION_PICKER = 24, WCLS_BUS_STOP_PICKER = 25,
	WCLS_LORRY_STOP_PICKER = 26, WCLS_DEPOT_PICKER = 27, WCLS_COMPANY = 29, WCLS_FINANCES = 30, WCLS_COLOUR_PICKER = 31,
	WCLS_TEXT_QUERY = 32, WCLS_FILE_DIALOG = 33, WCLS_GAME_SELECT = 34, WCLS_TOOLBAR_MENU = 36, WCLS_INCOME_CHART = 37,
	WCLS_PROFIT_CHART = 38, WCLS_TOOLTIP = 39, WCLS_INDUSTRY_VIEW = 40, WCLS_FACE_PICKER = 41, WCLS_TILE_INFO = 42,
	WCLS_LOCAL_AUTHORITY = 43, WCLS_SUBSIDY_LIST = 44, WCLS_CHART_KEY = 45, WCLS_CARGO_DELIVERED_CHART = 46,
	WCLS_PERFORMANCE_CHART = 47, WCLS_COMPANY_VALUE_CHART = 48, WCLS_LEAGUE_TABLE = 49, WCLS_COMPANY_SALE_OFFER = 50,
	WCLS_CARGO_RATES_CHART = 51, WCLS_ENGINE_OFFER = 53, WCLS_JUKEBOX = 54, WCLS_PLAYLIST_EDITOR = 55, WCLS_LANDSCAPING = 56,
	WCLS_TOWN_PLACER = 58, WCLS_INDUSTRY_PLACER = 59, WCLS_EDITOR_ROADS = 60, WCLS_TREE_PLANTER = 61, WCLS_INPUT_BAR = 62,
	WCLS_DROP_LIST = 63, WCLS_INDUSTRY_FUNDING = 64, WCLS_SETTINGS_DIALOG = 65, WCLS_INDUSTRY_LIST = 67, WCLS_NEWS_HISTORY = 68,
	WCLS_CHEAT_PANEL = 69, WCLS_RATING_BREAKDOWN = 70, WCLS_CONSOLE = 71, WCLS_EXTRA_VIEWPORT = 72, WCLS_COMPANY_ROSTER = 73,
	WCLS_CURRENCY_EDITOR = 75, WCLS_RENEWAL_SETUP = 76, WCLS_HIGH_SCORES = 77, WCLS_END_OF_GAME = 78, WCLS_SIGN_LIST = 79,
	WCLS_WORLD_SETUP = 80, WCLS_WORLD_PROGRESS = 81, WCLS_YES_NO_QUERY = 82, WCLS_SELL_ALL_CONFIRM = 83,
};

// Stand-in: the window record; the window system holds all its fields.
struct GuiWindow {
	uint8 window_class;
	uint32 window_number;
	int32 left, top; ///< on screen
	MapViewport *viewport;
};

static constexpr uint MAX_WINDOWS = 25;
// Stand-in: the z-order of open windows, bottom first, up to _last_z_window; the window pool fills it.
extern GuiWindow *_z_windows[MAX_WINDOWS];
extern GuiWindow **_last_z_window;

void PaintWindowsInRect(int left, int top, int right, int bottom);

// Stand-in: the real one sends WEV_USER_MESSAGE to the window (class, number) when it is open.
void PostWindowMessageByKey(uint cls, uint number, uint message, uint p1, uint p2);

/** The window of the class and number, or null. */
GuiWindow *LookupWindow(uint8 cls, uint32 number);
void DeleteWindowByKey(uint8 cls, uint32 number);
void SetupWindowSystem();
void RestartWindowSystem();
void CloseAllWindows();
void SendTickToAllWindows();
/** Redraws the dirty blocks, moves the overlay and draws the cursor: once per frame after the game frame. */
void RunWindowFrame();
void MarkWholeScreenDirty();
// Stand-in: closes every window but the main view, toolbars, status bar and a few others.
void CloseTransientWindows();

// Stand-in: the window system will redraw and close windows found by class and number.
void MarkWindowDirtyByKey(uint8 cls, uint32 number);
void MarkWindowClassDirty(uint8 cls);
void MarkWidgetDirtyByKey(uint8 cls, uint32 number, uint widget);
/** Closes every window that belongs to a company. */
void DeletePlayerWindows(uint8 company);
/** Redraws the status bar (after the autosave flag changed). */
void RedrawStatusBar();

#endif /* WINDOW_WINDOW_H */
