/** @file toolbar_gui_test.cpp The toolbars' drop-down menus, the global hotkeys, zooming and the placement button. */
#include "core/command.h"
#include "core/game_frame.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window_fixture.h"
#include "world/signs.h"
#include "world/waypoint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace window_test;

namespace {

class ToolbarTest : public WindowFixture {
  protected:
	/* The tools set their cursors, which are read from the generated graphics. */
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	uint8 saved_widths[224];
	uint8 saved_mode = 0;
	GuiWindow *toolbar = nullptr;

	void SetUp() override
	{
		WindowFixture::SetUp();
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		CreateMapArrays(64, 64);
		_opt.landscape = 0;
		LoadSpriteTables();
		memcpy(saved_widths, _glyph_widths[FONT_NORMAL], sizeof(saved_widths));
		memset(_glyph_widths[FONT_NORMAL], 6, sizeof(saved_widths));
		saved_mode = _play_mode;
		_play_mode = PM_NORMAL;
		for (PlayerRecord &p : _players)
			p.active = false;
		_players[0].active = true;
		_players[0].rail_types = 1;
		_interactive_player = 0;
		_acting_player = 0;
		_pause_counter = 0;
		_fast_forward_on = 0;
		_last_rail_menu_choice = 0;
		_patch_settings.toolbar_pos = 1;
	}
	void TearDown() override
	{
		_pause_counter = 0;
		_fast_forward_on = 0;
		for (PlayerRecord &p : _players)
			p.active = false;
		_play_mode = saved_mode;
		_patch_settings.toolbar_pos = 0;
		memcpy(_glyph_widths[FONT_NORMAL], saved_widths, sizeof(saved_widths));
		CloseAllWindows();
		corvane_test::ForgetLoadedGraphics();
		WindowFixture::TearDown();
	}

	GuiWindow *OpenToolbar(bool editor = false)
	{
		toolbar = OpenWindowFromTemplate(editor ? &_editor_toolbar_template : &_main_toolbar_template);
		AlignMainToolbar(toolbar);
		return toolbar;
	}

	/* A player's mouse, frame by frame. */
	static void Frame() { DecodeMouseButtons(); }
	static void MoveTo(int x, int y)
	{
		_cursor_state.pos_x = x;
		_cursor_state.pos_y = y;
		Frame();
	}
	static void Press(int x, int y)
	{
		_left_button_down = 1;
		MoveTo(x, y);
	}
	static void Release(int x, int y)
	{
		_left_button_down = 0;
		_left_click_reported = 0;
		MoveTo(x, y);
	}
	/** Presses a toolbar button, moves to each point in turn and lets go at the last. */
	void Gesture(uint button, std::vector<std::pair<int, int>> path)
	{
		const GuiWidget &b = toolbar->widgets[button];
		const int bx = toolbar->left + (b.left + b.right) / 2, by = toolbar->top + 10;
		Press(bx, by);
		if (path.empty()) path.push_back({bx, by});
		for (size_t i = 0; i + 1 < path.size(); i++)
			MoveTo(path[i].first, path[i].second);
		Release(path.back().first, path.back().second);
	}
	static GuiWindow *Menu() { return LookupWindow(WCLS_TOOLBAR_MENU, 0); }
	static size_t OpenWindows() { return (size_t)(_last_z_window - _z_windows); }
	/** The screen point in the middle of a menu row, for a menu opened at x. */
	static std::pair<int, int> Row(int x, int row) { return {x + 20, 22 + 1 + 10 * row + 5}; }
};

} // namespace

/* Press, hover and release over the real toolbar: a quick click runs row 0, a release on a row runs it, a release
 * outside closes the menu without effect, a release back over the button runs the highlighted row. */
TEST_F(ToolbarTest, MenusFollowTheMouseAndActOnRelease)
{
	OpenToolbar(); // centred: at x 160
	const int map_x = 160 + 48;
	struct Case {
		const char *what;
		std::vector<std::pair<int, int>> path;
		uint8 opened = 0; ///< the class of the window the row opened, 0 none
	};
	const Case cases[] = {
	    {"quick click", {}, WCLS_MINIMAP},
	    {"release on row 2", {Row(map_x, 1), Row(map_x, 2)}, WCLS_SIGN_LIST},
	    {"release outside", {Row(map_x, 1), {600, 300}}},
	    {"back to the button", {Row(map_x, 1), {map_x + 5, 10}}, WCLS_EXTRA_VIEWPORT}, // row 1 still highlighted
	    {"below the last row", {Row(map_x, 1), Row(map_x, 3)}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const size_t before = OpenWindows();
		Gesture(4, c.path);
		EXPECT_EQ(OpenWindows(), before + (c.opened != 0)) << "no other window opens";
		if (c.opened != 0) {
			EXPECT_NE(LookupWindow(c.opened, 0), nullptr);
			CloseWindowClass(c.opened);
		}
		EXPECT_EQ(Menu(), nullptr);
		EXPECT_EQ(_popup_menu_active, 0);
		EXPECT_FALSE(IsWidgetLowered(toolbar, 4));
	}

	/* While held, the menu is open below the button and the button is lowered. */
	Press(map_x + 5, 10);
	GuiWindow *m = Menu();
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->left, map_x);
	EXPECT_EQ(m->top, 22);
	EXPECT_EQ(m->width, 140);
	EXPECT_EQ(m->height, 32);
	EXPECT_TRUE(IsWidgetLowered(toolbar, 4));
	MoveTo(Row(map_x, 2).first, Row(map_x, 2).second);
	EXPECT_EQ(WindowData<ToolbarMenuData>(m).selected, 2);
	Release(600, 300);
}

/* Disabled rows are skipped by the highlight and cannot be chosen; the rail menu greys the rail types the company
 * cannot build and starts on the one chosen last. */
TEST_F(ToolbarTest, DisabledRowsAndTheRailMenu)
{
	OpenToolbar();
	_interactive_player = PLAYER_SPECTATOR;
	const int ind_x = 160 + 144;
	Press(ind_x + 5, 10);
	MoveTo(Row(ind_x, 1).first, Row(ind_x, 1).second);
	EXPECT_EQ(WindowData<ToolbarMenuData>(Menu()).selected, 0);
	Release(Row(ind_x, 1).first, Row(ind_x, 1).second);
	EXPECT_EQ(LookupWindow(WCLS_INDUSTRY_FUNDING, 0), nullptr);
	EXPECT_EQ(LookupWindow(WCLS_INDUSTRY_LIST, 0), nullptr);
	Gesture(12, {});
	/* The directory is open for a spectator too; funding is not offered to one. */
	EXPECT_NE(LookupWindow(WCLS_INDUSTRY_LIST, 0), nullptr);
	CloseWindowClass(WCLS_INDUSTRY_LIST);

	_interactive_player = 0;
	_players[0].rail_types = 0b0101;
	_last_rail_menu_choice = 2;
	const int rail_x = 160 + 228;
	Press(rail_x + 5, 10);
	const ToolbarMenuData &d = WindowData<ToolbarMenuData>(Menu());
	EXPECT_EQ(d.disabled_mask, 0b1010);
	EXPECT_EQ(d.selected, 2);
	EXPECT_EQ(PopupRowAtPoint(Menu(), Row(rail_x, 1).first, Row(rail_x, 1).second), -1);
	EXPECT_EQ(PopupRowAtPoint(Menu(), Row(rail_x, 0).first, Row(rail_x, 0).second), 0);
	EXPECT_EQ(PopupRowAtPoint(Menu(), Row(rail_x, 0).first, 22), -1); // the frame above row 0
	Release(rail_x + 5, 10);
	EXPECT_NE(LookupWindow(WCLS_BUILD_TOOLBAR, 0), nullptr);
	EXPECT_EQ(_last_rail_menu_choice, 2);
}

/* A menu is as wide as its widest row + 6, at least 140, and stays inside the toolbar; one wider than the toolbar
 * opens at x 0. */
TEST_F(ToolbarTest, MenuWidthAndPlace)
{
	_patch_settings.toolbar_pos = 0;
	OpenToolbar();
	GuiWindow *m = PopupMainToolbMenu(toolbar, 26, STR_02EA_LAND_INFORMATION, 6, 0);
	EXPECT_EQ(m->width, 140); // "Whole-map screenshot" is 120 + 6
	EXPECT_EQ(m->left, 180);
	EXPECT_EQ(m->height, 62);
	EXPECT_EQ(m->widgets[0].right, 139);
	EXPECT_EQ(m->widgets[0].bottom, 61);
	m = PopupMainToolbMenu(toolbar, 0, STR_02EA_LAND_INFORMATION, 6, 0);
	EXPECT_EQ(m->left, 0);
	EXPECT_EQ(LookupWindow(WCLS_TOOLBAR_MENU, 0), m); // one menu at a time
	EXPECT_FALSE(IsWidgetLowered(toolbar, 26));

	memset(_glyph_widths[FONT_NORMAL], 10, sizeof(saved_widths));
	m = PopupMainToolbMenu(toolbar, 26, STR_01A6_LAND_INFORMATION_CONSOLE_SCREENSHOTS, 1, 0);
	EXPECT_EQ(m->width, 45 * 10 + 6);
	EXPECT_EQ(m->left, 0);
	CloseWindow(m);
	EXPECT_FALSE(IsWidgetLowered(toolbar, 26));
}

/* Company menus list the active companies; the vehicle menus grey the companies without vehicles of the type, which
 * can still be chosen. */
TEST_F(ToolbarTest, CompanyMenusListTheActiveCompanies)
{
	OpenToolbar();
	_players[3].active = true;
	ResetVehicles();
	Vehicle *v = ClaimVehicleSlot();
	ASSERT_NE(v, nullptr);
	v->type = VEH_Train;
	v->owner = 3;

	const int trains_x = 160 + 156;
	Press(trains_x + 5, 10);
	GuiWindow *m = Menu();
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(m->width, 241);
	EXPECT_EQ(m->height, 22);
	const PlayerMenuData &d = WindowData<PlayerMenuData>(m);
	EXPECT_EQ(d.greyed_mask, 0xFF & ~(1 << 3));
	EXPECT_EQ(d.selected, 0);
	const int y1 = 22 + 1 + 10 + 5;
	MoveTo(m->left + 30, y1);
	EXPECT_EQ(d.selected, 3);
	MoveTo(m->left + 30, 22 + 6);
	EXPECT_EQ(d.selected, 0);
	Release(m->left + 30, 22 + 6);
	bool list_open = false;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
		list_open |= (*wz)->window_class == WCLS_TRAIN_LIST;
	EXPECT_TRUE(list_open) << "the row opens a company's train list";
	v->type = 0;

	/* A quick click on the finances button opens the interactive company's. */
	Gesture(8, {});
	EXPECT_NE(LookupWindow(WCLS_FINANCES, _interactive_player), nullptr);
}

/* Slots without an action and indices outside the table do nothing. */
TEST_F(ToolbarTest, EmptyMenuSlotsDoNothing)
{
	for (uint menu : {0u, 1u, 18u, 27u, 200u})
		RunMenuClickedProc(menu, 0);
	EXPECT_EQ(OpenWindows(), 0u);
	RunMenuClickedProc(5, 0);
	EXPECT_EQ(OpenWindows(), 1u);
	EXPECT_NE(LookupWindow(WCLS_TOWN_LIST, 0), nullptr); // the town directory opened
}

/* The options menu ticks the display options that are on; a row toggles its option. */
TEST_F(ToolbarTest, OptionsMenuTicksAndTogglesDisplayOptions)
{
	OpenToolbar();
	const uint8 saved = _display_opt;
	_display_opt = (1 << DO_SHOW_TOWN_NAMES) | (1 << DO_WAYPOINTS);
	Press(160 + 30, 10);
	EXPECT_EQ(WindowData<ToolbarMenuData>(Menu()).ticked_mask, (1 << 5) | (1 << 8));
	Release(Row(160 + 24, 11).first, Row(160 + 24, 11).second);
	EXPECT_EQ(_display_opt, (1 << DO_SHOW_TOWN_NAMES) | (1 << DO_WAYPOINTS) | (1 << DO_TRANS_BUILDINGS));
	_display_opt = saved;
}

/* Every hotkey of the game and editor columns reaches its opener; on the title screen, without a toolbar, none does,
 * and while a text query is open none does either. */
TEST_F(ToolbarTest, HotkeysReachTheirOpeners)
{
	auto key = [](uint16 code) { DispatchKeyPress((uint32)code << 16); };
	struct Case {
		uint16 code;
		const char *game;
		const char *editor;   ///< null: nothing in the editor
		uint8 list_class = 0; ///< the vehicle list of the interactive company the game's key opens instead
	};
	const uint16 S = KEYMOD_SHIFT, F1 = WKC_F1;
	const Case cases[] = {
	    {F1 + 1, "OpenGeneralOptionsWindow", "OpenGeneralOptionsWindow"},
	    {F1 + 2, "ShowSaveLoadDialog", "ShowSaveLoadDialog"},
	    {F1 + 3, "OpenMiniMapWindow", "OpenScenEditLandGenWindow"},
	    {F1 + 4, "OpenTownDirectoryWindow", "OpenScenEditTownGenWindow"},
	    {F1 + 5, "OpenSubsidyOverview", "OpenScenEditIndustryWindow"},
	    {F1 + 6, "OpenPlayerStationsWindow", "#60"},
	    {F1 + 7, "OpenAccountsWindow", "OpenTreePlantingWindow"},
	    {F1 + 8, "OpenCompanyWindow", nullptr}, // the sign tool: no window
	    {F1 + 9, "#38", "OpenMusicWindow"},
	    {F1 + 10, "#49", nullptr},
	    {F1 + 11, "OpenIndustryFundingWindow", nullptr},
	    {(uint16)(S | F1), nullptr, nullptr, WCLS_TRAIN_LIST},
	    {(uint16)(S | (F1 + 3)), nullptr, nullptr, WCLS_AIRCRAFT_LIST},
	    {(uint16)(S | (F1 + 6)), "#3", nullptr},
	    {(uint16)(S | (F1 + 7)), "#3", nullptr},
	    {(uint16)(S | (F1 + 8)), "#3", nullptr},
	    {(uint16)(S | (F1 + 9)), "#3", nullptr},
	    {(uint16)(S | (F1 + 10)), "OpenTreePlantingWindow", nullptr},
	    {(uint16)(S | (F1 + 11)), "OpenMusicWindow", nullptr},
	    {'A', "#3", nullptr},
	    {'L', "#56", "OpenScenEditLandGenWindow"},
	    {KEYMOD_CTRL | KEYMOD_ALT | 'C', "ShowCheatWindow", nullptr},
	};
	for (bool editor : {false, true}) {
		_play_mode = editor ? PM_EDITOR : PM_NORMAL;
		CloseAllWindows();
		OpenToolbar(editor);
		for (const Case &c : cases) {
			SCOPED_TRACE(::testing::Message() << (editor ? "editor " : "game ") << std::hex << c.code);
			key(c.code);
			/* Openers are known by the window they opened, which closes again for the next key. */
			std::vector<std::string> reached;
			static const std::pair<const char *, uint8> opened[] = {
			    {"ShowSaveLoadDialog", WCLS_FILE_DIALOG}, {"OpenMusicWindow", WCLS_JUKEBOX},
			    {"ShowCheatWindow", WCLS_CHEAT_PANEL},    {"OpenTreePlantingWindow", WCLS_TREE_PLANTER},
			    {"OpenScenEditLandGenWindow", WCLS_LANDSCAPING}, {"OpenScenEditTownGenWindow", WCLS_TOWN_PLACER},
			    {"OpenScenEditIndustryWindow", WCLS_INDUSTRY_PLACER}, {"OpenSubsidyOverview", WCLS_SUBSIDY_LIST},
			    {"OpenIndustryFundingWindow", WCLS_INDUSTRY_FUNDING}, {"OpenIndustryList", WCLS_INDUSTRY_LIST},
			    {"OpenTownDirectoryWindow", WCLS_TOWN_LIST}, {"OpenMiniMapWindow", WCLS_MINIMAP},
			    {"OpenAccountsWindow", WCLS_FINANCES}, {"OpenCompanyWindow", WCLS_COMPANY},
			    {"OpenGeneralOptionsWindow", WCLS_SETTINGS_DIALOG},
			    {"OpenPlayerStationsWindow", WCLS_STATION_LIST},
			};
			for (const auto &[name, cls] : opened) {
				/* In a game that class is the landscaping toolbar, checked below. */
				if (!editor && cls == WCLS_LANDSCAPING) continue;
				if (GuiWindow *w = LookupWindow(cls, 0); w != nullptr) {
					reached.emplace_back(name);
					CloseWindow(w);
				}
			}
			const char *want = editor ? c.editor : c.game;
			if (want == nullptr) {
				EXPECT_TRUE(reached.empty());
				if (!editor && c.list_class != 0) {
					const uint8 type = c.list_class == WCLS_TRAIN_LIST ? VEH_Train : VEH_Aircraft;
					EXPECT_NE(LookupWindow(c.list_class, VehicleListWindowNumber(_interactive_player, type, VLW_STANDARD, 0)), nullptr);
				}
			} else if (want[0] == '#') {
				/* A window of a class not in the list above: it is open now (and closed again for the next key). */
				EXPECT_TRUE(reached.empty());
				const uint8 cls = (uint8)atoi(want + 1);
				EXPECT_NE(LookupWindow(cls, 0), nullptr);
				CancelPlacement();
				CloseWindowClass(cls);
			} else {
				EXPECT_EQ(reached, std::vector<std::string>{want});
			}
		}
	}
	/* The editor's F4 presses the land generation button. */
	EXPECT_TRUE(IsWidgetLowered(toolbar, ETB_LAND_GENERATION));

	/* F1 pauses and unpauses through the command. */
	key(WKC_F1);
	EXPECT_EQ(_pause_counter, 1);
	key(WKC_F1);
	EXPECT_EQ(_pause_counter, 0);

	/* The letters typed into an open text query are not hotkeys. */
	_play_mode = PM_NORMAL;
	CloseAllWindows();
	OpenToolbar();
	ShowQueryString(STR_0094_MESSAGE, STR_280B_SIGN_TEXT, 30, 180, WCLS_MAIN_TOOLBAR, 0, 0);
	const size_t with_query = OpenWindows();
	DispatchKeyPress(((uint32)'L' << 16) | 'l');
	DispatchKeyPress(((uint32)'A' << 16) | 'a');
	EXPECT_EQ(OpenWindows(), with_query) << "neither the land tool nor the land info opened";
	EXPECT_STREQ(_edit_str_buf, "Messagela");

	/* The title screen has no toolbar and no hotkeys. */
	CloseAllWindows();
	_play_mode = PM_TITLE;
	key(WKC_F1 + 3);
	key(WKC_F1);
	EXPECT_EQ(OpenWindows(), 0u);
	EXPECT_EQ(_pause_counter, 0);
}

/* Zoom: nothing and no message at the limits, the view's centre kept through out and in, the toolbar's zoom buttons
 * following; zooming to the cursor keeps the point under it. */
TEST_F(ToolbarTest, ZoomKeepsTheCentreAndStopsAtTheLimits)
{
	GuiWindow *mv = Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	AssignWindowViewport(mv, 0, 0, W, H, TileXY(32, 32), 0);
	OpenToolbar();
	const MapViewport *vp = mv->viewport;
	const ViewportWindowData &d = WindowData<ViewportWindowData>(mv);
	auto centre = [&]() { return std::make_pair(d.scroll_x + vp->virtual_width / 2, d.scroll_y + vp->virtual_height / 2); };
	auto messages = [&]() { return CountHeard(mv, WEV_USER_MESSAGE); };

	const auto c0 = centre();
	EXPECT_FALSE(DoZoomInOutWindow(0, mv));
	EXPECT_EQ(messages(), 0);
	EXPECT_TRUE(DoZoomInOutWindow(1, mv));
	EXPECT_EQ(vp->zoom, 1);
	EXPECT_EQ(centre(), c0);
	EXPECT_EQ(vp->virtual_left, d.scroll_x);
	EXPECT_TRUE(DoZoomInOutWindow(1, mv));
	EXPECT_FALSE(DoZoomInOutWindow(1, mv));
	EXPECT_EQ(messages(), 2);
	EXPECT_EQ(centre(), c0);
	EXPECT_TRUE(DoZoomInOutWindow(0, mv));
	EXPECT_TRUE(DoZoomInOutWindow(0, mv));
	EXPECT_EQ(centre(), c0);
	EXPECT_EQ(vp->virtual_width, W);

	/* The toolbar button zooms the main view and the buttons follow it. */
	DoZoomInOutWindow(2, toolbar);
	EXPECT_TRUE(IsWidgetDisabled(toolbar, MTB_ZOOM_IN));
	GuiEvent msg{};
	msg.kind = WEV_USER_MESSAGE;
	ToolbarZoomOut(toolbar);
	CallWindowProc(toolbar, &msg);
	EXPECT_EQ(vp->zoom, 1);
	EXPECT_FALSE(IsWidgetDisabled(toolbar, MTB_ZOOM_IN));
	EXPECT_TRUE(IsWidgetLowered(toolbar, MTB_ZOOM_OUT));

	/* Around the cursor: the world point under it stays under it. */
	_cursor_state.pos_x = 200;
	_cursor_state.pos_y = 300;
	const WorldPoint before = GetTileUnderCursor();
	ZoomInOrOutToCursorWindow(true, mv);
	EXPECT_EQ(vp->zoom, 0);
	const WorldPoint after = GetTileUnderCursor();
	EXPECT_NEAR(after.x, before.x, 8);
	EXPECT_NEAR(after.y, before.y, 8);
	const int heard = messages();
	ZoomInOrOutToCursorWindow(true, mv);
	EXPECT_EQ(messages(), heard);
}

/* The placement button: a press starts the tool with its click procedure, a second press ends it and raises the button;
 * a disabled button does nothing. */
TEST_F(ToolbarTest, PlacementButtonTogglesItsTool)
{
	static TileIndex clicked;
	clicked = 0;
	GuiWindow *w = OpenToolbar(true);
	PlacementClickProc *proc = [](TileIndex t) { clicked = t; };
	EXPECT_TRUE(TogglePlacementButton(w, ETB_TREES, SPR_CURSOR_SIGN, PLACE_MODE_TILE, proc));
	EXPECT_TRUE(IsWidgetLowered(w, ETB_TREES));
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_TILE);
	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.tile = 77;
	CallWindowProc(w, &e);
	EXPECT_EQ(clicked, 77u);
	EXPECT_FALSE(TogglePlacementButton(w, ETB_TREES, SPR_CURSOR_SIGN, PLACE_MODE_TILE, proc));
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	SetWidgetLowered(w, ETB_TREES, false);
	SetWidgetDisabled(w, ETB_TREES, true);
	EXPECT_FALSE(TogglePlacementButton(w, ETB_TREES, SPR_CURSOR_SIGN, PLACE_MODE_TILE, proc));
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
}

/* Renames through the text query: an empty sign text is applied and takes the sign away, an empty waypoint name is
 * ignored, and another company's waypoint cannot be renamed. */
TEST_F(ToolbarTest, SignAndWaypointRenames)
{
	OpenToolbar();
	ResetSignPool();
	_acting_player = 0;
	ASSERT_TRUE(DoCommandP(TileXY(10, 10), 0, 0, nullptr, CMD_PUT_UP_SIGN));
	Sign *si = GetSign(_last_placed_sign);
	ASSERT_TRUE(IsValidSign(si));
	AskSignName(si);
	ASSERT_NE(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr);
	GuiEvent e{};
	e.kind = WEV_TEXT_ENTERED;
	e.text = "";
	CallWindowProc(toolbar, &e);
	EXPECT_FALSE(IsValidSign(si));
	CloseWindowByKey(WCLS_TEXT_QUERY, 0);

	Waypoint wp{};
	wp.tile = TileXY(12, 12);
	wp.index = 3;
	SetTileOwner(wp.tile, 1);
	_patch_settings.errmsg_duration = 5;
	AskWaypointName(&wp);
	EXPECT_EQ(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr);
	EXPECT_NE(LookupWindow(WCLS_ERROR_BOX, 0), nullptr);

	SetTileOwner(wp.tile, 0);
	AskWaypointName(&wp);
	EXPECT_NE(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr);
	_pending_command_text = nullptr;
	CallWindowProc(toolbar, &e); // empty: nothing is issued
	EXPECT_EQ(_pending_command_text, nullptr);
}
