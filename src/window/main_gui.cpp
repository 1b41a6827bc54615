/** @file main_gui.cpp The main view: interface start-up, the view's own keys, zooming, screen-size changes, the
 * global hotkeys and the rename queries of signs and waypoints. */
#include "window/main_gui.h"

#include "core/command.h"
#include "core/console.h"
#include "core/game_frame.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/screenshot.h"
#include "gfx/spritecache.h"
#include "gui/gui.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/file_dialog.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/misc_windows.h"
#include "window/music_gui.h"
#include "window/scenedit_gui.h"
#include "window/statusbar_gui.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/signs.h"
#include "world/waypoint.h"
#include "worldgen/genworld.h"

#include <cstring>

// Start-up copies the colour ramps out of the recolour sprites, opens the full-screen map window
// and adds the interface of the play mode. From then on MainViewWndProc receives the window's
// events and hands keys and wheel steps to the key and zoom handlers. Scrolling and zooming both
// work on scroll_x and scroll_y in the window data; zooming also copies them to the viewport at
// once. Hotkeys come from a table with one column for the game and one for the editor. A rename
// has two halves: the asking function stores its target in _rename_id and _rename_what, and
// FinishSignOrWaypointRename reads them back.
uint8 _colour_ramps[16][8];

/** Each company colour's recolour sprite holds its ramp at these bytes. */
static constexpr uint RAMP_OFFSET = 198;

/** What the open rename query is for. */
static uint16 _rename_id;
static uint8 _rename_what; ///< 0 a sign, 1 a waypoint

void SetupColorsAndInitialWindow()
{
	// The row is the sprite's distance from PALETTE_RECOLOUR_START: the fourth sprite fills row 3
	// from its bytes 198 to 205.
	for (SpriteID s = PALETTE_RECOLOUR_START; s < PALETTE_RECOLOUR_START + 16; s++) {
		const uint8 *raw = static_cast<const uint8 *>(GetRawSprite(s));
		assert(raw != nullptr);
		memcpy(_colour_ramps[s - PALETTE_RECOLOUR_START], raw + RAMP_OFFSET, 8);
	}
	// No widget list is given: the viewport assigned below covers the whole window.
	GuiWindow *w = OpenWindowAt(0, 0, _screen.width, _screen.height, MainViewWndProc, WCLS_MAIN_VIEW, nullptr);
	/* A game and the title screen look at tile (32, 32) first, the editor at the north corner. */
	TileIndex tile = _play_mode == PM_EDITOR ? 0 : TileXY(32, 32);
	AssignWindowViewport(w, 0, 0, _screen.width, _screen.height, tile, 0);

	switch (_play_mode) {
	case PM_NORMAL:
	case PM_EDITOR:
		OpenToolbarAndStatusBar();
		break;
	case PM_TITLE:
		OpenTitleMenu();
		break;
	default:
		assert(false && "no interface for this play mode");
	}
}

void OpenToolbarAndStatusBar()
{
	GuiWindow *w = OpenWindowFromTemplate(_play_mode == PM_EDITOR ? &_editor_toolbar_template : &_main_toolbar_template);
	// With 2 no zoom changes; the call marks the toolbar for redrawing and posts the message to
	// its class.
	DoZoomInOutWindow(2, w);
	SetWindowFlash(w, 0);
	SetWidgetDisabled(w, 0, false);
	SetWidgetDisabled(w, 1, false);
	AlignMainToolbar(w);

	if (_play_mode != PM_EDITOR) OpenStatusBar();
}

/* ---- Zoom ---- */

bool DoZoomInOutWindow(uint how, GuiWindow *w)
{
	assert(w != nullptr);
	MapViewport *vp = w->viewport;
	// Taken for a window without a viewport too, but used only where vp is not null.
	ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	switch (how) {
	case 0:
		assert(vp != nullptr);
		if (vp->zoom == 0) return false;
		// A quarter of the old extent keeps the centre in place: at width 1280 the left edge moves
		// right by 320 and the width halves to 640, so the centre stays 640 from the old edge. The
		// shift must come before the width is halved.
		d.scroll_x += vp->virtual_width / 4;
		d.scroll_y += vp->virtual_height / 4;
		vp->zoom--;
		vp->virtual_width >>= 1;
		vp->virtual_height >>= 1;
		break;
	case 1:
		assert(vp != nullptr);
		if (vp->zoom == 2) return false;
		// The reverse of zooming in: at width 640 the left edge moves back 320 and the width grows
		// to 1280, which leaves the centre where it was.
		d.scroll_x -= vp->virtual_width / 2;
		d.scroll_y -= vp->virtual_height / 2;
		vp->zoom++;
		vp->virtual_width <<= 1;
		vp->virtual_height <<= 1;
		break;
	default:
		break;
	}
	if (vp != nullptr) {
		// The viewport follows the scroll position at once, so its corner and its new extent agree
		// before the redraw.
		vp->virtual_left = d.scroll_x;
		vp->virtual_top = d.scroll_y;
	}
	MarkWindowDirty(w);
	PostWindowMessageToClass(w->window_class, (int)how, (int)w->window_number, 0);
	return true;
}

void ZoomInOrOutToCursorWindow(bool in, GuiWindow *w)
{
	assert(w != nullptr);
	if (_play_mode == PM_TITLE || w->viewport == nullptr) return;
	// Tested before the view is recentred; otherwise a wheel step at the zoom limit would still
	// move the map.
	if (w->viewport->zoom == (in ? 0 : 2)) return;
	const WorldPoint pt = ZoomAnchorPoint(w, in);
	// An x of -1 means there is no point to zoom around, and the view stays as it is.
	if (pt.x == -1) return;
	// Centring comes first because DoZoomInOutWindow keeps whatever centre it finds.
	CentreViewportWindowOn(pt.x, pt.y, w);
	DoZoomInOutWindow(in ? 0 : 1, w);
}

/* ---- The main view ---- */

/** The title logo: its pieces left to right, at these offsets from the screen's middle. */
static constexpr struct {
	SpriteID sprite;
	int dx;
} TITLE_LOGO[] = {{4842, -120}, {4841, -86}, {5907, -53}, {4839, -22}, {4836, 34}, {4836, 65}, {5908, 96}};
static constexpr int TITLE_LOGO_Y = 50;

/** The main view's own keys; true when the key was used. */
static bool HandleMainViewKey(GuiWindow *w, const GuiEvent *e)
{
	const uint16 key = e->keycode;
	// Tested ahead of the checks below, so leaving works during world generation and on the title
	// screen. The key is not reported as used by this line.
	if (key == (KEYMOD_CTRL | 'Q') || key == (KEYMOD_META | 'Q')) RequestGameExit();
	if (_world_generation_active) return false;
	// The console stands before the title screen check and so opens there too.
	if (key == WKC_CONSOLE) {
		IConsoleToggle();
		return true;
	}
	if (_play_mode == PM_TITLE) return false;

	switch (key) {
	case 'X':
		// The exclusive or flips this one display bit, so the same key turns it on and off.
		_display_opt ^= (uint8)(1 << DO_TRANS_BUILDINGS);
		MarkWholeScreenDirty();
		return true;
	case WKC_DELETE:
		CloseTransientWindows();
		return true;
	case KEYMOD_SHIFT | WKC_DELETE:
		CloseTransientAndPinnedWindows();
		return true;
	case 'C':
	case 'Z': {
		// Off the map x is -1: the view stays put, yet the key still counts as used.
		const WorldPoint pt = GetTileUnderCursor();
		if (pt.x != -1) {
			CentreMainViewOn(pt.x, pt.y);
			if (key == 'Z') {
				// Zooms in until the call returns false at zoom 0, after two steps at most when
				// starting from zoom 2.
				while (DoZoomInOutWindow(0, w)) {
				}
			}
		}
		return true;
	}
	case WKC_ESC:
		CancelPlacement();
		return true;
	case KEYMOD_CTRL | 'R':
		MarkWholeScreenDirty();
		return true;
	default:
		return false;
	}
}

void MainViewWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		if (w->viewport != nullptr) {
			PaintWindowViewport(w);
		} else {
			GfxFillRect(0, 0, w->width - 1, w->height - 1, 0);
		}
		// Drawn after the map so that the logo lies on top of it. On a screen 640 wide x is 320,
		// which puts the first piece at 200 and the last at 416.
		if (_play_mode == PM_TITLE) {
			const int x = _screen.width / 2;
			for (const auto &piece : TITLE_LOGO)
				DrawImage(piece.sprite, x + piece.dx, TITLE_LOGO_Y);
		}
		break;
	case WEV_KEY:
		// An unused key keeps its pass_on value, which leaves it to other handlers such as the
		// global hotkeys.
		if (HandleMainViewKey(w, e)) e->pass_on = 0;
		break;
	case WEV_USER_MESSAGE:
		// The message goes on to the main toolbar unchanged, and is dropped when no toolbar is
		// open.
		if (GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0); tb != nullptr) CallWindowProc(tb, e);
		break;
	case WEV_VIEW_SCROLL: {
		const MapViewport *vp = ViewportUnderPoint(w, _cursor_state.pos_x, _cursor_state.pos_y);
		// Once the cursor has left the viewport the drag ends: both the cursor's hold and the drag
		// flag are cleared, and nothing scrolls.
		if (vp == nullptr) {
			_cursor_state.fix_at = 0;
			_viewport_drag_active = 0;
			break;
		}
		ViewportWindowData &d = WindowData<ViewportWindowData>(w);
		// Mouse pixels become map pixels by the zoom shift: at zoom 2 a move of 3 scrolls by 12,
		// so the map keeps pace with the mouse.
		d.scroll_x += e->dx << vp->zoom;
		d.scroll_y += e->dy << vp->zoom;
		break;
	}
	case WEV_WHEEL:
		// Negative steps zoom in, zero or positive ones zoom out.
		ZoomInOrOutToCursorWindow(e->steps < 0, w);
		break;
	default:
		break;
	}
}

void AlignMainToolbar(GuiWindow *w)
{
	// A null or a window of another class is replaced by the toolbar found, so callers need not
	// have it at hand.
	if (w == nullptr || w->window_class != WCLS_MAIN_TOOLBAR) w = LookupWindow(WCLS_MAIN_TOOLBAR, 0);
	if (w == nullptr) return;
	switch (_patch_settings.toolbar_pos) {
	case 1:
		w->left = (_screen.width - w->width) / 2;
		break;
	case 2:
		w->left = _screen.width - w->width;
		break;
	default:
		w->left = 0;
		break;
	}
	// The strip is marked over the full screen width, as the place the toolbar has just left must
	// be redrawn as well.
	SetDirtyBlocks(0, 0, _screen.width, w->height);
}

void ApplyNewScreenSize()
{
	// The new size is read from _screen, which must therefore be up to date before this call.
	_cur_resolution[0] = (uint16)_screen.width;
	_cur_resolution[1] = (uint16)_screen.height;
	/* Across the width of 640 the status bar changes its layout before it is centred again. */
	FitStatusBarToScreen();
	RepositionWindowsForScreen(_screen.width, _screen.height);
	HandleScreenResize();
	MarkWholeScreenDirty();
}

/* ---- Global hotkeys ---- */

using HotkeyProc = void(GuiWindow *toolbar);

static Owner Interactive()
{
	return _interactive_player;
}

static void HkOptions(GuiWindow *)
{
	OpenGeneralOptionsWindow();
}
static void HkSaveGame(GuiWindow *)
{
	ShowSaveLoadDialog(SLD_SAVE_GAME);
}
static void HkSaveScenario(GuiWindow *)
{
	ShowSaveLoadDialog(SLD_SAVE_SCENARIO);
}
static void HkMiniMap(GuiWindow *)
{
	OpenMiniMapWindow();
}
static void HkTowns(GuiWindow *)
{
	OpenTownDirectoryWindow();
}
static void HkSubsidies(GuiWindow *)
{
	OpenSubsidyOverview();
}
static void HkStations(GuiWindow *)
{
	OpenPlayerStationsWindow(Interactive());
}
static void HkFinances(GuiWindow *)
{
	OpenAccountsWindow(Interactive());
}
static void HkCompany(GuiWindow *)
{
	OpenCompanyWindow(Interactive());
}
static void HkProfitGraph(GuiWindow *)
{
	OpenProfitGraph();
}
static void HkLeague(GuiWindow *)
{
	OpenCompanyRankingWindow();
}
static void HkFundIndustry(GuiWindow *)
{
	OpenIndustryFundingWindow();
}
static void HkTrains(GuiWindow *)
{
	OpenCompanyVehicleList(Interactive(), 0xFFFF, VEH_Train);
}
static void HkRoadVehicles(GuiWindow *)
{
	OpenCompanyVehicleList(Interactive(), 0xFFFF, VEH_Road);
}
static void HkShips(GuiWindow *)
{
	OpenCompanyVehicleList(Interactive(), 0xFFFF, VEH_Ship);
}
static void HkAircraft(GuiWindow *)
{
	OpenCompanyVehicleList(Interactive(), 0xFFFF, VEH_Aircraft);
}
static void HkRail(GuiWindow *)
{
	OpenRailToolbar(_last_rail_menu_choice, -1);
}
static void HkAutorail(GuiWindow *)
{
	OpenRailToolbar(_last_rail_menu_choice, 4);
}
static void HkRoad(GuiWindow *)
{
	OpenRoadToolbar();
}
static void HkWater(GuiWindow *)
{
	OpenDockToolbar();
}
static void HkAirport(GuiWindow *)
{
	OpenAirportToolbar();
}
static void HkTrees(GuiWindow *)
{
	OpenTreePlantingWindow();
}
static void HkMusic(GuiWindow *)
{
	OpenMusicWindow();
}
static void HkLandscaping(GuiWindow *)
{
	OpenLandscapingToolbar();
}
static void HkLandGeneration(GuiWindow *)
{
	OpenScenEditLandGenWindow();
}
static void HkLandInfo(GuiWindow *)
{
	ToggleLandInfoTool();
}
static void HkScreenshot(GuiWindow *)
{
	RequestScreenshot(SC_SCREEN);
}
static void HkWorldScreenshot(GuiWindow *)
{
	RequestScreenshot(SC_WORLD);
}
static void HkCheats(GuiWindow *)
{
	// An open cheat window is closed first, so the key brings up a fresh one instead of a second.
	CloseWindowClass(WCLS_CHEAT_PANEL);
	ShowCheatWindow();
}
// The editor actions from here on press a button of the toolbar, so unlike the procedures above
// they need the window they are given.
static void HkEditorLandGen(GuiWindow *w)
{
	ClickEditorToolbarButton(w, ETB_LAND_GENERATION);
}
static void HkEditorTowns(GuiWindow *w)
{
	ClickEditorToolbarButton(w, ETB_TOWN_GENERATION);
}
static void HkEditorIndustries(GuiWindow *w)
{
	ClickEditorToolbarButton(w, ETB_INDUSTRIES);
}
static void HkEditorRoads(GuiWindow *w)
{
	ClickEditorToolbarButton(w, ETB_ROADS);
}
static void HkEditorTrees(GuiWindow *w)
{
	ClickEditorToolbarButton(w, ETB_TREES);
}
static void HkEditorSign(GuiWindow *w)
{
	ClickEditorToolbarButton(w, ETB_SIGN);
}

/** A key and what it does in a game and in the scenario editor (null: nothing). */
struct Hotkey {
	// Key code with its modifier bits included; the whole value has to match.
	uint16 key;
	HotkeyProc *game;
	HotkeyProc *editor;
};

// Counts from 1, so F(1) is WKC_F1 and F(12) is WKC_F1 + 11; this relies on the function keys
// having consecutive codes.
static constexpr uint16 F(uint n)
{
	return (uint16)(WKC_F1 + n - 1);
}

// The first row with the key decides, so a second row for the same key would never be reached.
// Shift+F1 and F1 are different keys here.
static constexpr Hotkey HOTKEYS[] = {
    {F(1), ToolbarTogglePause, ToolbarTogglePause},
    {F(2), HkOptions, HkOptions},
    {F(3), HkSaveGame, HkSaveScenario},
    {F(4), HkMiniMap, HkEditorLandGen},
    {F(5), HkTowns, HkEditorTowns},
    {F(6), HkSubsidies, HkEditorIndustries},
    {F(7), HkStations, HkEditorRoads},
    {F(8), HkFinances, HkEditorTrees},
    {F(9), HkCompany, HkEditorSign},
    {F(10), HkProfitGraph, HkMusic},
    {F(11), HkLeague, HkLandInfo},
    {F(12), HkFundIndustry, nullptr},
    {WKC_PAUSE, ToolbarTogglePause, nullptr},
    {KEYMOD_SHIFT | F(1), HkTrains, nullptr},
    {KEYMOD_SHIFT | F(2), HkRoadVehicles, nullptr},
    {KEYMOD_SHIFT | F(3), HkShips, nullptr},
    {KEYMOD_SHIFT | F(4), HkAircraft, nullptr},
    {KEYMOD_SHIFT | F(5), ToolbarZoomIn, nullptr},
    {KEYMOD_SHIFT | F(6), ToolbarZoomOut, nullptr},
    {KEYMOD_SHIFT | F(7), HkRail, nullptr},
    {KEYMOD_SHIFT | F(8), HkRoad, nullptr},
    {KEYMOD_SHIFT | F(9), HkWater, nullptr},
    {KEYMOD_SHIFT | F(10), HkAirport, nullptr},
    {KEYMOD_SHIFT | F(11), HkTrees, nullptr},
    {KEYMOD_SHIFT | F(12), HkMusic, nullptr},
    {'A', HkAutorail, nullptr},
    {'L', HkLandscaping, HkLandGeneration},
    {KEYMOD_CTRL | 'S', HkScreenshot, HkScreenshot},
    {KEYMOD_CTRL | 'G', HkWorldScreenshot, HkWorldScreenshot},
    {KEYMOD_CTRL | KEYMOD_ALT | 'C', HkCheats, nullptr},
};

void HandleGlobalHotkeys(GuiWindow *toolbar, GuiEvent *e)
{
	// Play modes other than the editor use the game column.
	const bool editor = _play_mode == PM_EDITOR;
	for (const Hotkey &h : HOTKEYS) {
		if (h.key != e->keycode) continue;
		HotkeyProc *proc = editor ? h.editor : h.game;
		// A key without an action in this mode is left unused: pass_on is not touched.
		if (proc == nullptr) return;
		e->pass_on = 0;
		proc(toolbar);
		return;
	}
}

/* ---- Renaming signs and waypoints ---- */

static constexpr uint SIGN_NAME_BYTES = 30;
// Both rename queries share these limits. The byte limit includes the terminator, so a starting
// text is cut to 29 bytes.
static constexpr uint SIGN_NAME_WIDTH = 180;

// The index is kept, not the pointer, because the answer comes later through the main toolbar,
// which is named as the query's parent. As unchanged texts are not asked for, confirming the old
// text issues no command.
void AskSignName(Sign *si)
{
	_rename_id = si->index;
	_rename_what = 0;
	ShowQueryString(si->text, STR_280B_SIGN_TEXT, SIGN_NAME_BYTES, SIGN_NAME_WIDTH, WCLS_MAIN_TOOLBAR, 0, 0);
}

void AskWaypointName(Waypoint *wp)
{
	// Ownership is tested before the target is stored, so a refusal leaves _rename_id and
	// _rename_what alone. The error box gets the waypoint's place in world units, tile coordinates
	// times TILE_SIZE.
	if (!CheckTileOwnership(wp->tile)) {
		ShowErrorBox(_last_error_string, STR_043E_CAN_T_RENAME_WAYPOINT, (int)(TileX(wp->tile) * TILE_SIZE),
		             (int)(TileY(wp->tile) * TILE_SIZE));
		return;
	}
	_rename_id = wp->index;
	_rename_what = 1;
	// Must be set before the query opens, since ShowQueryString formats the starting text from it.
	SetDParam(0, wp->index);
	ShowQueryString(STR_043C_INITIAL_TEXT_OF_THE, STR_043D_RENAME_WAYPOINT, SIGN_NAME_BYTES, SIGN_NAME_WIDTH, WCLS_MAIN_TOOLBAR, 0, 0);
}

// The text travels beside the command in _pending_command_text, so it is set before DoCommandP is
// called. A null text counts as empty; for a waypoint an empty text issues no command and the name
// stays.
void FinishSignOrWaypointRename(GuiEvent *e)
{
	const char *text = e->text != nullptr ? e->text : "";
	if (_rename_what == 0) {
		/* An empty text is applied too: it takes the sign away. */
		_pending_command_text = text;
		DoCommandP(0, _rename_id, 0, nullptr, CMD_SET_SIGN_TEXT | CommandWordTitle(STR_280C_CAN_T_CHANGE_THE));
	} else if (text[0] != '\0') {
		_pending_command_text = text;
		DoCommandP(0, _rename_id, 0, nullptr, CMD_SET_WAYPOINT_NAME | CommandWordTitle(STR_043E_CAN_T_RENAME_WAYPOINT));
	}
}
