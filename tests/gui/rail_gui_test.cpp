/** @file rail_gui_test.cpp The rail construction toolbar: what its tools send, the remove mode, the pickers' lives and the
 * depot joining its track. */
#include "gui/rail_gui.h"
#include "gui/terraform_gui.h"
#include "newbsx/newbsx.h"
#include "toolbar_fixture.h"
#include "window/toolbar_gui.h"
#include "world/rail_map.h"

using namespace toolbar_test;

namespace {

class RailToolbar : public ToolbarFixture {
  protected:
	GuiWindow *bar = nullptr;
	void SetUp() override
	{
		ToolbarFixture::SetUp();
		_rail_remove_mode = 0;
		_rail_station_picker = RailStationPickerState{AXIS_ALONG_X, 1, 1, 1, 0, 0, 0, 1};
		OpenRailToolbar(RAILTYPE_BASIC, -1);
		bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
	}
	TileIndex T(uint x, uint y) const { return world->Tile(x, y); }
};

TEST_F(RailToolbar, OpensForItsRailTypesOnlyAndShowsTheTypesLook)
{
	EXPECT_EQ(bar->width, 372);
	EXPECT_EQ(bar->widgets[RTW_CAPTION].data, STR_1008_RAILWAY_CONSTRUCTION);
	EXPECT_TRUE(IsWidgetDisabled(bar, RTW_REMOVE));
	CloseAllWindows();

	/* Monorail is not the company's; a rail type or a button out of range and a spectator open nothing. */
	world->Company(company).rail_types = 0b0101;
	OpenRailToolbar(RAILTYPE_WIRED, -1);
	OpenRailToolbar(4, -1);
	OpenRailToolbar(RAILTYPE_BASIC, 15);
	const Owner saved = _acting_player;
	_acting_player = PLAYER_SPECTATOR;
	OpenRailToolbar(RAILTYPE_BASIC, -1);
	_acting_player = saved;
	EXPECT_EQ(LookupWindow(WCLS_BUILD_TOOLBAR, 0), nullptr);

	OpenRailToolbar(RAILTYPE_MONORAIL, -1);
	bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->widgets[RTW_CAPTION].data, STR_100A_MONORAIL_CONSTRUCTION);
	EXPECT_EQ(bar->widgets[4].data, 1255u);
	EXPECT_EQ(bar->widgets[RTW_CONVERT].data, 5918u);

	/* The autorail hotkey presses button 4 on the open toolbar, keeping its type. */
	OpenRailToolbar(RAILTYPE_BASIC, 4);
	EXPECT_EQ(LookupWindow(WCLS_BUILD_TOOLBAR, 0), bar);
	EXPECT_TRUE(IsWidgetLowered(bar, RTW_AUTORAIL));
	EXPECT_EQ(_rail_build_type, RAILTYPE_MONORAIL);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_AUTORAIL);

	/* Turning electrified rail off falls back to plain rail. */
	_last_rail_menu_choice = RAILTYPE_WIRED;
	UpdateRailGuiForElrailSetting(1);
	EXPECT_EQ(_last_rail_menu_choice, RAILTYPE_BASIC);
	EXPECT_EQ(_rail_build_type, RAILTYPE_BASIC);
	EXPECT_EQ(bar->widgets[RTW_CAPTION].data, STR_1008_RAILWAY_CONSTRUCTION);

	/* With the linked landscaping toolbar both open and close together. */
	_patch_settings.link_terraform_toolbar = true;
	OpenRailToolbar(RAILTYPE_BASIC, -1);
	EXPECT_NE(LookupWindow(WCLS_LANDSCAPING, 0), nullptr);
	CloseWindowClass(WCLS_BUILD_TOOLBAR);
	EXPECT_EQ(LookupWindow(WCLS_LANDSCAPING, 0), nullptr);
}

/* Every release rule and every row of the command table, with what reaches the handlers. */
TEST_F(RailToolbar, ReleasedDragsSendTheirCommands)
{
	Record<CMD_LAY_RAIL_LINE>();
	Record<CMD_LIFT_RAIL_LINE>();
	Record<CMD_LAY_RAIL_PIECE>();
	Record<CMD_LIFT_RAIL_PIECE>();
	Record<CMD_PLACE_SIGNAL>();
	Record<CMD_CLEAR_SIGNAL>();
	Record<CMD_PLACE_SIGNAL_LINE>();
	Record<CMD_CLEAR_SIGNAL_LINE>();
	Record<CMD_CHANGE_RAIL_TYPE>();
	Record<CMD_DEMOLISH_AREA>();
	Record<CMD_CONSTRUCT_RAIL_STATION>();
	_patch_settings.drag_signals_density = 4;
	_patch_settings.station_spread = 12;
	const uint32 KN = CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER;
	/* Straight track on the tile's X and Y corner pieces for the single signals. */
	MakeRailNormal(T(20, 20), company, TRACK_BIT_VERT, RAILTYPE_BASIC);
	MakeRailNormal(T(21, 20), company, TRACK_BIT_HORZ, RAILTYPE_BASIC);
	MakeRailNormal(T(22, 20), company, TRACK_BIT_Y, RAILTYPE_BASIC);

	struct Case {
		const char *what;
		uint32 method;
		uint8 style; ///< the selection style at the release
		bool ctrl, remove;
		uint ex, ey; ///< the end tile; the drag starts at (10, 10)
		int sub_x, sub_y;
		Sent want;
	};
	const Sent none{};
	const Case cases[] = {
	    {"X line", DRAG_FIX_Y, SEL_STYLE_TRACK_LINE, false, false, 15, 10, 8, 8, {CMD_LAY_RAIL_LINE, T(10, 10), T(15, 10), 0 << 4, KN}},
	    {"Y line removed",
	     DRAG_FIX_X,
	     SEL_STYLE_TRACK_LINE | 1,
	     false,
	     true,
	     10,
	     15,
	     8,
	     8,
	     {CMD_LIFT_RAIL_LINE, T(10, 10), T(10, 15), 1 << 4, KN}},
	    {"autorail line",
	     DRAG_RAIL_DIRS,
	     SEL_STYLE_TRACK_LINE | 4,
	     false,
	     false,
	     13,
	     13,
	     8,
	     8,
	     {CMD_LAY_RAIL_LINE, T(10, 10), T(13, 13), 4 << 4, KN}},
	    {"autorail piece", DRAG_RAIL_DIRS, SEL_STYLE_RAIL_PIECE | 3, false, false, 10, 10, 8, 8, {CMD_LAY_RAIL_PIECE, T(10, 10), 0, 3, KN}},
	    {"autorail with ctrl",
	     DRAG_RAIL_DIRS,
	     SEL_STYLE_TRACK_LINE | 2,
	     true,
	     false,
	     14,
	     10,
	     8,
	     8,
	     {CMD_LIFT_RAIL_LINE, T(10, 10), T(14, 10), 2 << 4, KN}},
	    {"signal line",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_TRACK_LINE | 1,
	     true,
	     false,
	     10,
	     18,
	     8,
	     8,
	     {CMD_PLACE_SIGNAL_LINE, T(10, 10), T(10, 18), 4u << 24 | 1 << 4 | 8, KN}},
	    {"signal line removed",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_TRACK_LINE,
	     false,
	     true,
	     18,
	     10,
	     8,
	     8,
	     {CMD_CLEAR_SIGNAL_LINE, T(10, 10), T(18, 10), 4u << 24, KN}},
	    {"signal on W half",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_AREA,
	     false,
	     false,
	     20,
	     20,
	     12,
	     3,
	     {CMD_PLACE_SIGNAL, T(20, 20), TRACK_CORNER_W, 0, CMDF_KEEP_STRUCTURES}},
	    {"signal on E half",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_AREA,
	     true,
	     false,
	     20,
	     20,
	     3,
	     12,
	     {CMD_PLACE_SIGNAL, T(20, 20), TRACK_CORNER_E | 8, 0, CMDF_KEEP_STRUCTURES}},
	    {"signal on N half",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_AREA,
	     false,
	     false,
	     21,
	     20,
	     4,
	     4,
	     {CMD_PLACE_SIGNAL, T(21, 20), TRACK_CORNER_N, 0, CMDF_KEEP_STRUCTURES}},
	    {"signal on S half",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_AREA,
	     false,
	     true,
	     21,
	     20,
	     12,
	     12,
	     {CMD_CLEAR_SIGNAL, T(21, 20), TRACK_CORNER_S, 0, CMDF_KEEP_STRUCTURES}},
	    {"signal on straight Y",
	     DRAG_SIGNAL_DIRS,
	     SEL_STYLE_AREA,
	     false,
	     false,
	     22,
	     20,
	     1,
	     14,
	     {CMD_PLACE_SIGNAL, T(22, 20), TRACK_ALONG_Y, 0, CMDF_KEEP_STRUCTURES}},
	    {"convert",
	     DRAG_AREA | AREA_CONVERT_RAIL << 4,
	     SEL_STYLE_AREA,
	     false,
	     false,
	     12,
	     14,
	     8,
	     8,
	     {CMD_CHANGE_RAIL_TYPE, T(12, 14), T(10, 10), 0, 0}},
	    {"demolish",
	     DRAG_AREA | AREA_DEMOLISH << 4,
	     SEL_STYLE_AREA,
	     false,
	     false,
	     12,
	     14,
	     8,
	     8,
	     {CMD_DEMOLISH_AREA, T(12, 14), T(10, 10), 0, 0}},
	    {"station 9 x 2 along X",
	     DRAG_AREA_LIMITED,
	     SEL_STYLE_AREA,
	     false,
	     false,
	     18,
	     11,
	     8,
	     8,
	     {CMD_CONSTRUCT_RAIL_STATION, T(10, 10), AXIS_ALONG_X | 2 << 8 | 9 << 16, 0, KN}},
	    {"released off the map", DRAG_FIX_Y, SEL_STYLE_TRACK_LINE, false, false, 15, 10, -1, 8, none},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		_sent.clear();
		_placement.next_draw_style = c.style;
		_ctrl_pressed = c.ctrl;
		_rail_remove_mode = c.remove;
		if (c.sub_x == -1) {
			GuiEvent e{};
			e.kind = WEV_PLACE_RELEASED;
			e.x = -1;
			e.method = (int32)c.method;
			e.tile = e.start_tile = T(10, 10);
			CallWindowProc(bar, &e);
			EXPECT_TRUE(_sent.empty());
			continue;
		}
		Release(bar, c.method, T(10, 10), T(c.ex, c.ey), c.sub_x, c.sub_y);
		ASSERT_EQ(_sent.size(), 1u);
		EXPECT_EQ(_sent[0], c.want);
		/* Ctrl turns autorail into removal only for that drag. */
		EXPECT_EQ(_rail_remove_mode, c.remove ? 1 : 0);
	}

	/* A station dragged along Y swaps count and length, from its north corner whichever way it was dragged. */
	_ctrl_pressed = 0;
	_rail_remove_mode = 0;
	_rail_station_picker.axis = AXIS_ALONG_Y;
	_rail_station_picker.design = 2;
	_sent.clear();
	Release(bar, DRAG_AREA_LIMITED, T(14, 20), T(10, 17));
	ASSERT_EQ(_sent.size(), 1u);
	EXPECT_EQ(_sent[0], (Sent{CMD_CONSTRUCT_RAIL_STATION, T(10, 17), AXIS_ALONG_Y | 5 << 8 | 4 << 16, 2u << 16, KN}));
}

/* The tools' clicks: pieces by the clicked half, depots, stations with their settings or their drag, removal. */
TEST_F(RailToolbar, PlacementClicksSendTheirCommands)
{
	Record<CMD_LAY_RAIL_PIECE>();
	Record<CMD_LIFT_RAIL_PIECE>();
	Record<CMD_CONSTRUCT_RAIL_STATION>();
	Record<CMD_SHRINK_RAIL_STATION>();
	Record<CMD_CONSTRUCT_WAYPOINT>();
	Record<CMD_DISMANTLE_WAYPOINT>();
	Record<CMD_CONSTRUCT_TUNNEL>();
	const uint32 KN = CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER;

	Click(bar, 4); // N-S: W or E piece
	PlaceAt(bar, T(5, 5), 12, 3);
	PlaceAt(bar, T(5, 5), 3, 12);
	Click(bar, 6); // E-W: N or S piece
	PlaceAt(bar, T(6, 6), 4, 4);
	PlaceAt(bar, T(6, 6), 9, 9);
	Click(bar, RTW_REMOVE);
	EXPECT_EQ(_rail_remove_mode, 1);
	PlaceAt(bar, T(6, 6), 9, 9);
	const std::vector<Sent> pieces = {
	    {CMD_LAY_RAIL_PIECE, T(5, 5), 0, TRACK_CORNER_W, KN},  {CMD_LAY_RAIL_PIECE, T(5, 5), 0, TRACK_CORNER_E, KN},
	    {CMD_LAY_RAIL_PIECE, T(6, 6), 0, TRACK_CORNER_N, KN},  {CMD_LAY_RAIL_PIECE, T(6, 6), 0, TRACK_CORNER_S, KN},
	    {CMD_LIFT_RAIL_PIECE, T(6, 6), 0, TRACK_CORNER_S, KN},
	};
	EXPECT_EQ(_sent, pieces);

	/* Stations: drag-and-drop starts a drag limited to the spread; without it the picker's settings are built. */
	_sent.clear();
	_patch_settings.station_spread = 7;
	Click(bar, RTW_STATION);
	PlaceAt(bar, T(8, 8));
	EXPECT_TRUE(_sent.empty());
	EXPECT_EQ(_placement.select_method, (uint32)DRAG_AREA_LIMITED);
	EXPECT_EQ(_placement.size_limit, 7);
	_rail_station_picker = RailStationPickerState{AXIS_ALONG_Y, 3, 5, 0, 0, 0, 0, 1};
	PlaceAt(bar, T(8, 8));
	/* A default station ends its tool. */
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	Click(bar, RTW_STATION);
	Click(bar, RTW_REMOVE);
	PlaceAt(bar, T(8, 9));
	Click(bar, RTW_WAYPOINT);
	_waypoint_design = 0;
	PlaceAt(bar, T(9, 9));
	Click(bar, RTW_REMOVE);
	PlaceAt(bar, T(9, 9));
	Click(bar, RTW_TUNNEL);
	PlaceAt(bar, T(4, 4));
	const std::vector<Sent> rest = {
	    {CMD_CONSTRUCT_RAIL_STATION, T(8, 8), AXIS_ALONG_Y | 3 << 8 | 5 << 16, 0, KN},
	    {CMD_SHRINK_RAIL_STATION, T(8, 9), 0, 0, 0},
	    {CMD_CONSTRUCT_WAYPOINT, T(9, 9), 0, 0, 0},
	    {CMD_DISMANTLE_WAYPOINT, T(9, 9), 0, 0, 0},
	    {CMD_CONSTRUCT_TUNNEL, T(4, 4), RAILTYPE_BASIC, 0, CMDF_KEEP_STRUCTURES},
	};
	EXPECT_EQ(_sent, rest);
	/* A successful tunnel ends its tool. */
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
}

/* The remove button follows the tools: enabled only while a tool that can remove is down, red and 1 x 1 when on. */
TEST_F(RailToolbar, RemoveButtonFollowsTheTools)
{
	struct Step {
		int widget;   ///< clicked, or a key when above 255
		bool enabled; ///< the remove button afterwards
		bool lowered;
		uint8 remove; ///< _rail_remove_mode afterwards
	};
	const Step steps[] = {
	    {RTW_REMOVE, false, false, 0}, // disabled: nothing
	    {5, true, false, 0},           // X track down
	    {RTW_REMOVE, true, true, 1},   {RTW_REMOVE, true, false, 0},
	    {RTW_REMOVE, true, true, 1},   {5, false, false, 0}, // the tool released: the placement ended and raised every button
	    {9, false, false, 0},                                // demolish cannot remove
	    {RTW_SIGNALS, true, false, 0}, {'R' + 256, true, true, 1},
	    {RTW_DEPOT, false, false, 0},  {'9' + 256, true, false, 0}, // the station by its key
	};
	for (const Step &s : steps) {
		SCOPED_TRACE(s.widget);
		if (s.widget > 255) {
			Key(bar, (uint16)(s.widget - 256));
		} else {
			Click(bar, s.widget);
		}
		EXPECT_EQ(!IsWidgetDisabled(bar, RTW_REMOVE), s.enabled);
		EXPECT_EQ(IsWidgetLowered(bar, RTW_REMOVE), s.lowered);
		EXPECT_EQ(_rail_remove_mode, s.remove);
		if (s.remove) {
			EXPECT_TRUE(_placement.red);
			EXPECT_EQ(_placement.new_size_x, (int)TILE_SIZE);
		}
	}
}

/* A picker closes on the frame after its placement ended, however it ended, and the toolbar hears of it once. */
TEST_F(RailToolbar, PickersCloseOnTheFrameAfterThePlacementEnds)
{
	Record<CMD_CONSTRUCT_RAIL_DEPOT>();
	for (const char *ending : {"success", "escape", "another tool"}) {
		SCOPED_TRACE(ending);
		Click(bar, RTW_DEPOT);
		GuiWindow *picker = LookupWindow(WCLS_DEPOT_PICKER, 0);
		ASSERT_NE(picker, nullptr);
		const uint32 serial = picker->serial;
		Frame();
		EXPECT_EQ(LookupWindow(WCLS_DEPOT_PICKER, 0), picker);
		if (ending[0] == 's') {
			PlaceAt(bar, T(30, 30));
		} else if (ending[0] == 'e') {
			CancelPlacement();
		} else {
			Click(bar, 5);
		}
		EXPECT_EQ(picker->serial, serial) << "still open until its frame";
		EXPECT_TRUE(WindowData<PickerData>(picker).close_request);
		Frame();
		EXPECT_EQ(LookupWindow(WCLS_DEPOT_PICKER, 0), nullptr);
		CancelPlacement();
	}

	/* The close box ends the placement. */
	Click(bar, RTW_STATION);
	GuiWindow *picker = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(picker, nullptr);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_TILE);
	CloseWindow(picker);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	EXPECT_FALSE(IsWidgetLowered(bar, RTW_STATION));
}

/* The station picker: count and length rows, drag-and-drop, the catchment switch and the selection they make. */
TEST_F(RailToolbar, StationPickerSettings)
{
	_patch_settings.station_spread = 5;
	_catchment_highlight = 0;
	Click(bar, RTW_STATION);
	GuiWindow *p = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->height, 200); // one class with one design: the plain form
	EXPECT_TRUE(IsWidgetLowered(p, 19));
	EXPECT_TRUE(IsWidgetLowered(p, 20));
	Redraw(p);
	EXPECT_EQ(_placement.new_size_x, (int)TILE_SIZE); // drag-and-drop: 1 x 1
	for (uint i = 0; i < 7; i++)
		EXPECT_EQ(IsWidgetDisabled(p, 5 + i), i >= 5) << i;

	Click(p, 4);  // along Y
	Click(p, 7);  // three platforms
	Click(p, 15); // length 4
	Click(p, 21); // highlight
	EXPECT_EQ(_rail_station_picker.axis, AXIS_ALONG_Y);
	EXPECT_EQ(_rail_station_picker.platform_count, 3);
	EXPECT_EQ(_rail_station_picker.platform_length, 4);
	EXPECT_EQ(_rail_station_picker.drag_drop, 0);
	EXPECT_FALSE(IsWidgetLowered(p, 19));
	EXPECT_TRUE(IsWidgetLowered(p, 7) && IsWidgetLowered(p, 15) && IsWidgetLowered(p, 4) && IsWidgetLowered(p, 21));
	Redraw(p);
	EXPECT_EQ(_placement.new_size_x, 3 * (int)TILE_SIZE);
	EXPECT_EQ(_placement.new_size_y, 4 * (int)TILE_SIZE);
	EXPECT_EQ(_placement.outer_offs_x, -4 * (int)TILE_SIZE);
	EXPECT_EQ(_placement.new_outer_size_x, 8 * (int)TILE_SIZE);

	Click(p, 19); // drag-and-drop again: the rows rise
	EXPECT_EQ(_rail_station_picker.drag_drop, 1);
	EXPECT_FALSE(IsWidgetLowered(p, 7) || IsWidgetLowered(p, 15));
	Click(p, 19);
	EXPECT_TRUE(IsWidgetLowered(p, 7) && IsWidgetLowered(p, 15));
	_catchment_highlight = 0;

	/* The settings outlive the toolbar; a new game resets count, length and drag-and-drop only. */
	CloseAllWindows();
	EXPECT_EQ(_rail_station_picker.platform_count, 3);
	_rail_depot_facing = DIAGDIR_SOUTHEAST;
	ResetRailGuiDefaults();
	EXPECT_EQ(_rail_station_picker.platform_count, 1);
	EXPECT_EQ(_rail_station_picker.platform_length, 1);
	EXPECT_EQ(_rail_station_picker.drag_drop, 1);
	EXPECT_EQ(_rail_station_picker.axis, AXIS_ALONG_Y);
	EXPECT_EQ(_rail_depot_facing, DIAGDIR_NORTHWEST);
}

TEST(RailStationPicker, ClassListScrollsTheChosenDesignToTheThirdRow)
{
	struct Case {
		uint design, count, first;
	} cases[] = {{3, 4, 0}, {0, 10, 0}, {2, 10, 0}, {3, 10, 1}, {7, 10, 5}, {9, 10, 5}, {200, 255, 198}};
	for (const Case &c : cases)
		EXPECT_EQ(RailStationPickerFirstRow(c.design, c.count), c.first) << c.design << " of " << c.count;
}

/* A design that forbids the chosen count or length moves it to the lowest allowed one; when it forbids all of 1-7 the
 * value 8 is kept for the command to refuse and no other row's button changes. */
TEST_F(RailToolbar, DesignLimitsMoveTheCountAndLength)
{
	Click(bar, RTW_STATION);
	GuiWindow *p = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(p, nullptr);
	_rail_station_picker.drag_drop = 0;
	_rail_station_picker.platform_count = 1;
	_rail_station_picker.platform_length = 2;
	SetWidgetLowered(p, 19, false);
	SetWidgetLowered(p, 5, true);
	SetWidgetLowered(p, 13, true);
	StationSpec spec{};
	spec.disallowed_platforms = 0b011; // 1 and 2
	spec.disallowed_lengths = 0x7F;    // every length
	CheckStationPickerSize(p, &spec);
	EXPECT_EQ(_rail_station_picker.platform_count, 3);
	EXPECT_TRUE(IsWidgetLowered(p, 7));
	EXPECT_FALSE(IsWidgetLowered(p, 5));
	EXPECT_EQ(_rail_station_picker.platform_length, 8);
	EXPECT_FALSE(IsWidgetLowered(p, 13));
	EXPECT_FALSE(IsWidgetLowered(p, 19)); // the drag-and-drop button is not length 8's
	/* In drag-and-drop mode nothing changes. */
	_rail_station_picker.drag_drop = 1;
	spec.disallowed_platforms = 0x7F;
	CheckStationPickerSize(p, &spec);
	EXPECT_EQ(_rail_station_picker.platform_count, 3);
}

/* A new depot lays the corner pieces that join it to plain track in front, for every facing, with the real commands. */
TEST_F(RailToolbar, DepotJoinsThePlainTrackInFront)
{
	struct Case {
		DiagDirection facing;
		TrackBits in_front;
		TrackBits after;
	};
	/* The tile in front of a depot at (30, 30): NE (29, 30), SE (30, 31), SW (31, 30), NW (30, 29). */
	const Case cases[] = {
	    {DIAGDIR_NORTHEAST, TRACK_BIT_Y, TRACK_BIT_Y | TRACK_BIT_S | TRACK_BIT_W},
	    {DIAGDIR_NORTHEAST, TRACK_BIT_X, TRACK_BIT_X},
	    {DIAGDIR_NORTHEAST, TRACK_BIT_N, TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_W},
	    {DIAGDIR_SOUTHEAST, TRACK_BIT_X, TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_W},
	    {DIAGDIR_SOUTHEAST, TRACK_BIT_Y, TRACK_BIT_Y},
	    {DIAGDIR_SOUTHWEST, TRACK_BIT_Y, TRACK_BIT_Y | TRACK_BIT_N | TRACK_BIT_E},
	    {DIAGDIR_SOUTHWEST, TRACK_BIT_X, TRACK_BIT_X},
	    {DIAGDIR_NORTHWEST, TRACK_BIT_X, TRACK_BIT_X | TRACK_BIT_S | TRACK_BIT_E},
	    {DIAGDIR_NORTHWEST, TRACK_BIT_Y, TRACK_BIT_Y},
	    {DIAGDIR_NORTHWEST, TRACK_BIT_HORZ, TRACK_BIT_Y | TRACK_BIT_HORZ | TRACK_BIT_E},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "facing " << (int)c.facing << " bits " << (int)c.in_front);
		world->Exec(T(30, 30), CMD_DEMOLISH_TILE);
		const TileIndex front = T(30 + _tileoffs_by_diagdir[c.facing].x, 30 + _tileoffs_by_diagdir[c.facing].y);
		world->Exec(front, CMD_DEMOLISH_TILE);
		for (Track t = 0; t < TRACK_END; t++) {
			if (c.in_front >> t & 1) {
				ASSERT_TRUE(world->Do(front, CMD_LAY_RAIL_PIECE, RAILTYPE_BASIC, t));
			}
		}
		_rail_depot_facing = c.facing;
		Click(bar, RTW_DEPOT);
		PlaceAt(bar, T(30, 30));
		ASSERT_TRUE(IsTileType(T(30, 30), MP_RAILWAY));
		EXPECT_EQ(GetTrackBits(front), c.after);
		EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
		Frame();
	}

	/* Track with signals is not joined. */
	world->Exec(T(30, 30), CMD_DEMOLISH_TILE);
	world->Exec(T(30, 29), CMD_DEMOLISH_TILE);
	ASSERT_TRUE(world->Do(T(30, 29), CMD_LAY_RAIL_PIECE, RAILTYPE_BASIC, TRACK_ALONG_X));
	ASSERT_TRUE(world->Do(T(30, 29), CMD_PLACE_SIGNAL, TRACK_ALONG_X));
	_rail_depot_facing = DIAGDIR_NORTHWEST;
	Click(bar, RTW_DEPOT);
	PlaceAt(bar, T(30, 30));
	EXPECT_EQ(GetTrackBits(T(30, 29)), TRACK_BIT_X);

	/* A depot on the map's edge looks at no tile beyond it. */
	AfterConstructRailDepot(true, T(0, 5), 0, DIAGDIR_NORTHEAST);
}

} // namespace
