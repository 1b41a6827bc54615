/** @file window.h Window pool and window life cycle. */
#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include "core/stdafx.h"
#include "window/widget.h"

#include <string>
#include <type_traits>
#include <vector>

struct MapViewport;

enum WindowClass : uint8 {
	WCLS_MAIN_VIEW = 0,
	WCLS_MAIN_TOOLBAR = 1,
	WCLS_STATUS_BAR = 2,
	WCLS_BUILD_TOOLBAR = 3,
	WCLS_NEWS = 4,
	WCLS_TOWN_LIST = 5,
	WCLS_STATION_LIST = 6,
	WCLS_TOWN_VIEW = 7,
	WCLS_MINIMAP = 8,
	WCLS_TRAIN_LIST = 9,
	WCLS_ROADVEH_LIST = 10,
	WCLS_SHIP_LIST = 11,
	WCLS_AIRCRAFT_LIST = 12,
	WCLS_VEHICLE_VIEW = 13,
	WCLS_VEHICLE_DETAILS = 14,
	WCLS_VEHICLE_REFIT = 15,
	WCLS_VEHICLE_ORDERS = 16,
	WCLS_STATION_VIEW = 17,
	WCLS_DEPOT = 18,
	WCLS_PURCHASE_LIST = 19,
	WCLS_BRIDGE_PICKER = 20,
	WCLS_ERROR_BOX = 21,
	WCLS_QUIT_CONFIRM = 22,
	WCLS_ABANDON_CONFIRM = 23,
	WCLS_STATION_PICKER = 24,
	WCLS_BUS_STOP_PICKER = 25,
	WCLS_LORRY_STOP_PICKER = 26,
	WCLS_DEPOT_PICKER = 27,
	WCLS_COMPANY = 29,
	WCLS_FINANCES = 30,
	WCLS_COLOUR_PICKER = 31,
	WCLS_TEXT_QUERY = 32,
	WCLS_FILE_DIALOG = 33,
	WCLS_GAME_SELECT = 34,
	WCLS_TOOLBAR_MENU = 36,
	WCLS_INCOME_CHART = 37,
	WCLS_PROFIT_CHART = 38,
	WCLS_TOOLTIP = 39,
	WCLS_INDUSTRY_VIEW = 40,
	WCLS_FACE_PICKER = 41,
	WCLS_TILE_INFO = 42,
	WCLS_LOCAL_AUTHORITY = 43,
	WCLS_SUBSIDY_LIST = 44,
	WCLS_CHART_KEY = 45,
	WCLS_CARGO_DELIVERED_CHART = 46,
	WCLS_PERFORMANCE_CHART = 47,
	WCLS_COMPANY_VALUE_CHART = 48,
	WCLS_LEAGUE_TABLE = 49,
	WCLS_COMPANY_SALE_OFFER = 50,
	WCLS_CARGO_RATES_CHART = 51,
	WCLS_ENGINE_OFFER = 53,
	WCLS_JUKEBOX = 54,
	WCLS_PLAYLIST_EDITOR = 55,
	WCLS_LANDSCAPING = 56,
	WCLS_TOWN_PLACER = 58,
	WCLS_INDUSTRY_PLACER = 59,
	WCLS_EDITOR_ROADS = 60,
	WCLS_TREE_PLANTER = 61,
	WCLS_INPUT_BAR = 62,
	WCLS_DROP_LIST = 63,
	WCLS_INDUSTRY_FUNDING = 64,
	WCLS_SETTINGS_DIALOG = 65,
	WCLS_INDUSTRY_LIST = 67,
	WCLS_NEWS_HISTORY = 68,
	WCLS_CHEAT_PANEL = 69,
	WCLS_RATING_BREAKDOWN = 70,
	WCLS_CONSOLE = 71,
	WCLS_EXTRA_VIEWPORT = 72,
	WCLS_COMPANY_ROSTER = 73,
	WCLS_CURRENCY_EDITOR = 75,
	WCLS_RENEWAL_SETUP = 76,
	WCLS_HIGH_SCORES = 77,
	WCLS_END_OF_GAME = 78,
	WCLS_SIGN_LIST = 79,
	WCLS_WORLD_SETUP = 80,
	WCLS_WORLD_PROGRESS = 81,
	WCLS_YES_NO_QUERY = 82,
	WCLS_SELL_ALL_CONFIRM = 83,
};

/** Bits of a window's flags word. */
enum WindowFlags : uint16 {
	WNDF_COUNTDOWN_BITS = 0x0007, ///< frames until WEV_TIMER_EXPIRED
	WNDF_MOVING = 0x0008,
	WNDF_ARROW_BACK = 0x0010, ///< a scrollbar's back arrow is held (cleared every frame)
	WNDF_ARROW_FORWARD = 0x0020,
	WNDF_THUMB_DRAG = 0x0040,
	WNDF_HORIZONTAL_BAR = 0x0080, ///< the operated scrollbar is the horizontal one
	WNDF_RESIZING = 0x0100,
	WNDF_PINNED = 0x0200,
	WNDF_FIXED_VIEW = 0x0400, ///< the viewport scrolls neither by dragging nor at the screen edge
	WNDF_FLASH_MASK = 0x1800, ///< frames of white border left, 0-3
	WNDF_SECOND_BAR = 0x2000, ///< the operated scrollbar is the second vertical one
};
static constexpr uint WNDF_FLASH_SHIFT = 11;

/** Template flags, copied into the window. */
enum WindowTemplateFlags : uint32 {
	WTPL_TOOLTIPS = 0x01,      ///< a right click on a widget shows its tooltip
	WTPL_WIDGET_CLICKS = 0x02, ///< clicks are resolved to widgets; clicks beside every widget are dropped
	WTPL_TITLE_BUTTONS = 0x04, ///< widget 0 closes the window, widget 1 moves it
	WTPL_AUTO_RAISE = 0x10,    ///< lowered widgets pop up when the countdown expires
	WTPL_PIN_BOX = 0x20,
	WTPL_SIZABLE = 0x40,
};

enum WindowEventKind : uint8 {
	WEV_CLICK = 0,
	WEV_REDRAW = 1,
	WEV_EVERY_FRAME = 2,
	WEV_GAME_TICK = 3,
	WEV_EVERY_100_FRAMES = 4,
	WEV_TIMER_EXPIRED = 5,
	WEV_PLACE_AT_TILE = 6,
	WEV_PLACING_CANCELLED = 7,
	WEV_CLOSING = 8,
	WEV_TEXT_ENTERED = 9,
	WEV_MENU_CHOSEN = 10,
	WEV_MENU_HOVER = 11,
	WEV_DRAG_RELEASED = 12,
	WEV_PLACE_DRAGGING = 13,
	WEV_PLACE_RELEASED = 14,
	WEV_PLACE_PREVIEW = 15,
	WEV_LIST_CHOSEN = 16,
	WEV_RIGHT_CLICK = 17,
	WEV_KEY = 18,
	WEV_OPENED = 19,
	WEV_HOVER = 20,
	WEV_TEXT_CANCELLED = 21,
	WEV_RESIZED = 22,
	WEV_USER_MESSAGE = 23,
	WEV_VIEW_SCROLL = 24,
	WEV_WHEEL = 25,
	WEV_DATA_CHANGED = 26,
};

/**
 * What a window procedure is told. Every field a kind does not use is zero.
 * x, y: click, right click, hover, drag released (window-relative), place events (world pixels), menu events (screen).
 */
struct GuiEvent {
	uint8 kind;
	int32 x, y;
	int32 widget;          ///< click, right click, hover, drag released; -1 when none
	uint32 tile;           ///< place at tile, place preview; the end tile of a released selection
	uint32 start_tile;     ///< released selection
	int32 method;          ///< released selection: the selection method
	const char *text;      ///< text entered
	int32 button, item;    ///< list chosen
	uint8 pass_on;         ///< key: 1 on entry; a procedure that uses the key clears it
	uint16 character;      ///< key: the Unicode character, 0 none
	uint16 keycode;        ///< key: key code with its KEYMOD_ bits
	int32 width, height;   ///< resized: the size after the resize plus dx, dy
	int32 dx, dy;          ///< resized, view scroll
	int32 message, p1, p2; ///< user message
	int32 steps;           ///< wheel
};

using WindowProc = void(GuiWindow *w, GuiEvent *e);

/** Bytes of per-class data in every window. */
static constexpr uint WINDOW_CUSTOM_SIZE = 108;

/** One open window. */
struct GuiWindow {
	uint16 flags; ///< WNDF_ bits
	uint8 window_class;
	uint32 window_number;
	int32 left, top; ///< on screen
	int32 width, height;
	ScrollState hscroll, vscroll, vscroll2;
	int32 min_width, min_height;
	int32 resize_step_x, resize_step_y;
	uint8 owner; ///< company whose colour fills the title bar; 255 none
	WindowProc *proc;
	MapViewport *viewport;
	const GuiWidget *template_widgets;           ///< the static array the window was opened with
	GuiWidget *widgets;                          ///< the window's own copy, end marker included
	uint32 widget_count;                         ///< widgets in the copy, without the end marker
	uint32 template_flags;                       ///< WTPL_ bits
	uint32 serial;                               ///< which opening of the record this is; 0 while the record is free
	uint8 busy;                                  ///< procedures of this window running: such a window is never closed to make room
	alignas(8) uint8 custom[WINDOW_CUSTOM_SIZE]; ///< owned by the class's procedure; zero at opening
};

/** The per-class data of a window as the record of its class; every class's record must fit. */
template <typename T> T &WindowData(GuiWindow *w)
{
	static_assert(sizeof(T) <= WINDOW_CUSTOM_SIZE, "per-class data does not fit the window");
	static_assert(alignof(T) <= 8 && std::is_trivially_copyable_v<T>);
	return *reinterpret_cast<T *>(w->custom);
}
template <typename T> const T &WindowData(const GuiWindow *w)
{
	return WindowData<T>(const_cast<GuiWindow *>(w));
}

/** The per-class data every viewport window begins with. */
struct ViewportWindowData {
	uint16 follow_vehicle; ///< vehicle the view follows, 0xFFFF none
	int32 scroll_x;        ///< where the view scrolls to (virtual coordinates)
	int32 scroll_y;
};

/** The static description a window opens from. */
struct WindowTemplate {
	int16 left; ///< -1 automatic, -2 centred, -3 right-aligned to the toolbar, -4 at the toolbar's left, other negatives from the right
	int16 top;  ///< -2 centred, other negatives from the bottom
	int16 width, height;
	uint8 window_class;
	uint8 parent_class; ///< non-zero: open beside the open window of this class with the same number
	uint32 flags;       ///< WTPL_ bits
	const GuiWidget *widgets;
	WindowProc *proc;
};

static constexpr uint MAX_WINDOWS = 25;
extern GuiWindow _window_pool[MAX_WINDOWS];
/** The open windows, bottom first, up to _last_z_window. */
extern GuiWindow *_z_windows[MAX_WINDOWS];
extern GuiWindow **_last_z_window;

/* Opening. */
GuiWindow *LocalAllocateWindow(int left, int top, int width, int height, WindowProc *proc, uint8 cls, const GuiWidget *widgets,
                               uint32 number);
GuiWindow *LocalAllocateWindowDesc(const WindowTemplate *desc, uint32 number);
GuiWindow *OpenWindowFromTemplate(const WindowTemplate *desc);
/** A new window, or null when one of the class and number was open already (it is raised with a flash). */
GuiWindow *OpenWindowOnce(const WindowTemplate *desc, uint32 number);
/** Moves a window that grew after it was placed up and left as far as needed to lie wholly on the screen, as far as
 * it fits below the toolbar. */
void KeepGrownWindowOnScreen(GuiWindow *w);
GuiWindow *OpenWindowAt(int left, int top, int width, int height, WindowProc *proc, uint8 cls, const GuiWidget *widgets);
/** Where a template's window opens (the position LocalAllocateWindowDesc uses). */
struct WindowPos {
	int x, y;
};
WindowPos GetTemplateWindowPos(const WindowTemplate *desc, uint32 number);

/* Closing. */
void CloseWindow(GuiWindow *w);
void CloseWindowByKey(uint8 cls, uint32 number);
void CloseWindowClass(uint8 cls);
void CloseToolbarWindows();
/** Closes every window that belongs to a company, then its sale offer. */
void CloseCompanyWindows(uint8 company);
void CloseTransientWindows();
void CloseTransientAndPinnedWindows();
void CloseAllWindows();
void SetupWindowSystem();
void RestartWindowSystem();

/* Finding. */
/** The window of the class and number (the lowest such), or null. */
GuiWindow *LookupWindow(uint8 cls, uint32 number);
GuiWindow *WindowAtPoint(int x, int y);
GuiWindow *GetPlacementOwnerWindow();
GuiWindow **FindWindowZPosition(const GuiWindow *w);
bool WindowUsesWidgets(const GuiWindow *w, const GuiWidget *widgets);
/** True while the record holds an open window. */
bool IsWindowOpen(const GuiWindow *w);

/* Redrawing and refreshing. */
void MarkWindowDirty(const GuiWindow *w);
void MarkWindowClassDirty(uint8 cls);
void MarkWindowDirtyByKey(uint8 cls, uint32 number);
void MarkWidgetDirtyByKey(uint8 cls, uint32 number, uint widget);
void RefreshWindowData(GuiWindow *w);
void RefreshWindowClassData(uint8 cls);
void RefreshWindowDataByKey(uint8 cls, uint32 number);
void MarkWholeScreenDirty();

/* Messages. */
/** Calls the window's procedure; every event reaches procedures through here. */
void CallWindowProc(GuiWindow *w, GuiEvent *e);
/** One text a window drew: its printable characters and where it began, from the window's corner. */
struct DrawnWindowText {
	std::string text;
	int x, y;
};
/** Redraws the window (on screen, as if nothing covered it) and returns the texts it drew, in drawing order. */
std::vector<DrawnWindowText> RedrawWindowTexts(GuiWindow *w);
void SendBareWindowEvent(GuiWindow *w, uint8 kind);
void PostWindowMessage(GuiWindow *w, int message, int p1, int p2);
void PostWindowMessageByKey(uint cls, uint number, uint message, uint p1, uint p2);
void PostWindowMessageToClass(uint8 cls, int message, int p1, int p2);
void SendTickToAllWindows();
void TransferWindowOwnership(uint8 old_owner, uint8 new_owner);

/**
 * Sends an event to every window open when the walk began, top-down or bottom-up, skipping windows that close on
 * the way: procedures may open and close windows meanwhile.
 * @param stop Called after each window; true ends the walk (may be null).
 */
void SendEventToAllWindows(GuiEvent *e, bool top_down, bool (*stop)(const GuiEvent *e) = nullptr);

/* Z-order and screen. */
void BringWindowToFront(GuiWindow *w);
GuiWindow *RaiseWindowByKey(uint8 cls, uint32 number);
void RepositionWindowsForScreen(int width, int height);
void PaintWindowsInRect(int left, int top, int right, int bottom);
void PaintWindowClipped(GuiWindow **wz, int left, int top, int right, int bottom);
/** Redraws the dirty blocks, moves the overlay and draws the cursor: once per frame after the game frame. */
void RunWindowFrame();

inline uint GetWindowFlash(const GuiWindow *w)
{
	return (w->flags & WNDF_FLASH_MASK) >> WNDF_FLASH_SHIFT;
}
inline void SetWindowFlash(GuiWindow *w, uint n)
{
	w->flags = (uint16)((w->flags & ~WNDF_FLASH_MASK) | ((n << WNDF_FLASH_SHIFT) & WNDF_FLASH_MASK));
}

#endif /* WINDOW_WINDOW_H */
