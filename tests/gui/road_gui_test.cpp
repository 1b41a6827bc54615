/** @file road_gui_test.cpp The road toolbars: the line ends of dragged roads, removal, the structures joining the road
 * in front, the stop pickers' catchment and the editor's form. */
#include "gui/airport_gui.h"
#include "gui/bridge_gui.h"
#include "gui/dock_gui.h"
#include "gui/rail_gui.h"
#include "gui/road_gui.h"
#include "toolbar_fixture.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/tunnelbridge.h"

using namespace toolbar_test;

namespace {

class RoadToolbar : public ToolbarFixture {
  protected:
	GuiWindow *bar = nullptr;
	uint8 saved_mode = 0;
	void SetUp() override
	{
		ToolbarFixture::SetUp();
		saved_mode = _play_mode;
		_play_mode = PM_NORMAL;
		ResetRoadGuiDefaults();
		OpenRoadToolbar();
		bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
	}
	void TearDown() override
	{
		_play_mode = saved_mode;
		ToolbarFixture::TearDown();
	}
	TileIndex T(uint x, uint y) const { return world->Tile(x, y); }
	void Drag(int x, int y)
	{
		GuiEvent e{};
		e.kind = WEV_PLACE_DRAGGING;
		e.x = x;
		e.y = y;
		CallWindowProc(bar, &e);
	}
};

/* The line-end bits come from where in its tile the drag started and where it ended; remove digs up. */
TEST_F(RoadToolbar, DraggedRoadsSendTheirLineEnds)
{
	Record<CMD_PAVE_ROAD_LINE>();
	Record<CMD_DIG_UP_ROAD_LINE>();
	Record<CMD_DEMOLISH_AREA>();
	const uint32 KN = CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER;
	struct Case {
		const char *what;
		int tool;
		int start_sub; ///< inside the start tile along the line
		int end_sub;   ///< inside the end tile along the line
		bool remove;
		uint32 p2;
	} cases[] = {
	    {"X, far half to near half", ROTW_ROAD_X, 12, 3, false, 1},
	    {"X, near half to far half", ROTW_ROAD_X, 7, 8, false, 2},
	    {"Y, far half to far half", ROTW_ROAD_Y, 9, 15, false, 4 | 1 | 2},
	    {"Y, near to near, removed", ROTW_ROAD_Y, 0, 7, true, 4},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		_sent.clear();
		Click(bar, c.tool);
		ASSERT_TRUE(IsWidgetLowered(bar, c.tool));
		Redraw(bar); // enables the remove button while a road tool is down
		EXPECT_FALSE(IsWidgetDisabled(bar, ROTW_REMOVE));
		if (c.remove) Click(bar, ROTW_REMOVE);
		const bool x = c.tool == ROTW_ROAD_X;
		PlaceAt(bar, T(10, 10), x ? c.start_sub : 5, x ? 5 : c.start_sub);
		const TileIndex end = x ? T(14, 10) : T(10, 14);
		const int ex = (int)(TileX(end) * TILE_SIZE) + (x ? c.end_sub : 5), ey = (int)(TileY(end) * TILE_SIZE) + (x ? 5 : c.end_sub);
		Drag(ex, ey);
		Release(bar, x ? DRAG_FIX_Y : DRAG_FIX_X, T(10, 10), end);
		ASSERT_EQ(_sent.size(), 1u);
		EXPECT_EQ(_sent[0], (Sent{c.remove ? (uint)CMD_DIG_UP_ROAD_LINE : (uint)CMD_PAVE_ROAD_LINE, end, T(10, 10), c.p2, KN}));
		CancelPlacement();
		EXPECT_TRUE(IsWidgetDisabled(bar, ROTW_REMOVE));
	}
	/* A demolished area. */
	_sent.clear();
	Release(bar, DRAG_AREA, T(3, 3), T(5, 6));
	ASSERT_EQ(_sent.size(), 1u);
	EXPECT_EQ(_sent[0], (Sent{CMD_DEMOLISH_AREA, T(5, 6), T(3, 3), 0, 0}));
}

/* A new depot or stop adds the piece of plain road in front that points back at it; crossings and depots in front
 * get nothing. The depots are built with the real command. */
TEST_F(RoadToolbar, StructuresJoinThePlainRoadInFront)
{
	/* Road bits: 1 NW, 2 SW, 4 SE, 8 NE. In front of (30, 30): NE (29, 30), SE (30, 31), SW (31, 30), NW (30, 29). */
	struct Case {
		uint8 facing;
		uint8 road; ///< the road bits in front
		uint8 after;
	} cases[] = {{0, 0x05, 0x07}, {1, 0x0A, 0x0B}, {2, 0x05, 0x0D}, {3, 0x0A, 0x0E}};
	for (const Case &c : cases) {
		SCOPED_TRACE((int)c.facing);
		world->Exec(T(30, 30), CMD_DEMOLISH_TILE);
		const TileIndex front = T(30 + _tileoffs_by_diagdir[c.facing].x, 30 + _tileoffs_by_diagdir[c.facing].y);
		world->Exec(front, CMD_DEMOLISH_TILE);
		ASSERT_TRUE(world->Do(front, CMD_PAVE_ROAD_PIECE, c.road));
		_road_depot_facing = c.facing;
		Click(bar, ROTW_DEPOT);
		ASSERT_NE(LookupWindow(WCLS_DEPOT_PICKER, 0), nullptr);
		PlaceAt(bar, T(30, 30));
		ASSERT_TRUE(IsTileType(T(30, 30), MP_STREET));
		EXPECT_EQ(_m[front].m5, c.after);
		EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
		Frame();
		EXPECT_EQ(LookupWindow(WCLS_DEPOT_PICKER, 0), nullptr);
	}

	/* In front of a stop: a level crossing and a road depot stay as they are. */
	MakeRoadCrossing(T(40, 40), company, company, AXIS_ALONG_Y, RAILTYPE_BASIC, 0);
	const uint8 crossing = _m[T(40, 40)].m5;
	AfterConstructRoadStructure(true, T(41, 40), DIAGDIR_NORTHEAST, 0);
	EXPECT_EQ(_m[T(40, 40)].m5, crossing);
	MakeRoadDepot(T(40, 44), company, DIAGDIR_SOUTHWEST);
	AfterConstructRoadStructure(true, T(40, 45), DIAGDIR_NORTHWEST, 0);
	EXPECT_EQ(_m[T(40, 44)].m5, (uint8)(ROAD_TILE_DEPOT << 4 | DIAGDIR_SOUTHWEST));
	/* A stop on the map's edge looks at nothing beyond it. */
	AfterConstructRoadStructure(true, T(0, 20), DIAGDIR_NORTHEAST, 0);
}

/* Each construction toolbar's last button opens the landscaping toolbar. */
TEST_F(ToolbarFixture, EveryConstructionToolbarOpensLandscaping)
{
	const uint8 saved_mode = _play_mode;
	_play_mode = PM_NORMAL;
	struct Case {
		const char *what;
		void (*open)();
		int button;
	} cases[] = {
	    {"rail", [] { OpenRailToolbar(RAILTYPE_BASIC, -1); }, RTW_LANDSCAPING},
	    {"road", [] { OpenRoadToolbar(); }, ROTW_LANDSCAPING},
	    {"water", [] { OpenDockToolbar(); }, 10},
	    {"airports", [] { OpenAirportToolbar(); }, 5},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		c.open();
		GuiWindow *bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
		ASSERT_EQ(LookupWindow(WCLS_LANDSCAPING, 0), nullptr);
		Click(bar, c.button);
		EXPECT_NE(LookupWindow(WCLS_LANDSCAPING, 0), nullptr);
		CloseWindowClass(WCLS_LANDSCAPING);
		CloseWindowClass(WCLS_BUILD_TOOLBAR);
	}
	_play_mode = saved_mode;
}

/* The rail and road depot pickers: the clicked facing is chosen and its button alone is down. */
TEST_F(ToolbarFixture, DepotPickersChooseTheClickedFacing)
{
	const uint8 saved_mode = _play_mode;
	_play_mode = PM_NORMAL;
	struct Case {
		const char *what;
		void (*open)();
		int depot_button;
		DiagDirection *facing;
	} cases[] = {
	    {"rail", [] { OpenRailToolbar(RAILTYPE_BASIC, -1); }, RTW_DEPOT, &_rail_depot_facing},
	    {"road", [] { OpenRoadToolbar(); }, ROTW_DEPOT, &_road_depot_facing},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		*c.facing = DIAGDIR_NORTHWEST;
		c.open();
		GuiWindow *bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
		Click(bar, c.depot_button);
		GuiWindow *p = LookupWindow(WCLS_DEPOT_PICKER, 0);
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(p->width, 140);
		EXPECT_EQ(p->height, 122);
		EXPECT_TRUE(IsWidgetLowered(p, 3 + DIAGDIR_NORTHWEST));
		Click(p, 3 + DIAGDIR_SOUTHEAST);
		EXPECT_EQ(*c.facing, DIAGDIR_SOUTHEAST);
		for (uint d = 0; d < 4; d++)
			EXPECT_EQ(IsWidgetLowered(p, 3 + (int)d), d == DIAGDIR_SOUTHEAST) << d;
		Click(p, 2); // the panel around the buttons chooses nothing
		EXPECT_EQ(*c.facing, DIAGDIR_SOUTHEAST);
		Redraw(p);
		CancelPlacement();
		CloseWindowClass(WCLS_DEPOT_PICKER);
		CloseWindowClass(WCLS_BUILD_TOOLBAR);
	}
	_rail_depot_facing = DIAGDIR_NORTHWEST;
	_road_depot_facing = DIAGDIR_NORTHWEST;
	_play_mode = saved_mode;
}

/* The stop pickers: facing and coverage buttons, the highlighted catchment by the setting, 1 x 1 without it. */
TEST_F(RoadToolbar, StopPickersHighlightTheirCatchment)
{
	_catchment_highlight = 0;
	Click(bar, ROTW_TRUCK_STOP);
	GuiWindow *p = LookupWindow(WCLS_LORRY_STOP_PICKER, 0);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->height, 177);
	EXPECT_TRUE(IsWidgetLowered(p, 3 + DIAGDIR_NORTHWEST));
	EXPECT_TRUE(IsWidgetLowered(p, 7));
	Click(p, 4);
	EXPECT_EQ(_road_stop_facing, DIAGDIR_SOUTHEAST);
	EXPECT_TRUE(IsWidgetLowered(p, 4));
	EXPECT_FALSE(IsWidgetLowered(p, 6));
	Click(p, 8);
	EXPECT_EQ(_catchment_highlight, 1);
	EXPECT_TRUE(IsWidgetLowered(p, 8) && !IsWidgetLowered(p, 7)) << "one coverage button down at a time";
	for (bool modified : {false, true}) {
		_patch_settings.modified_catchment = modified;
		Redraw(p);
		const int r = modified ? 3 : 4;
		EXPECT_EQ(_placement.outer_offs_x, -r * (int)TILE_SIZE);
		EXPECT_EQ(_placement.new_outer_size_y, 2 * r * (int)TILE_SIZE);
	}
	Click(p, 7);
	EXPECT_TRUE(IsWidgetLowered(p, 7) && !IsWidgetLowered(p, 8));
	Redraw(p);
	EXPECT_EQ(_placement.new_outer_size_x, 0);
	EXPECT_EQ(_placement.new_size_x, (int)TILE_SIZE);

	/* The bus stop tool's own picker replaces it. */
	Click(bar, ROTW_BUS_STOP);
	Frame();
	EXPECT_EQ(LookupWindow(WCLS_LORRY_STOP_PICKER, 0), nullptr);
	EXPECT_NE(LookupWindow(WCLS_BUS_STOP_PICKER, 0), nullptr);
	_patch_settings.modified_catchment = false;
}

/* The editor's road toolbar has no depot or stops: their keys do nothing there. */
TEST_F(RoadToolbar, EditorFormLacksDepotAndStops)
{
	CloseAllWindows();
	_play_mode = PM_EDITOR;
	OpenEditorRoadToolbar();
	GuiWindow *ed = LookupWindow(WCLS_EDITOR_ROADS, 0);
	ASSERT_NE(ed, nullptr);
	EXPECT_EQ(ed->width, 152);
	for (uint16 key : {'4', '5', '6'}) {
		Key(ed, key);
		EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE) << (char)key;
	}
	EXPECT_EQ(LookupWindow(WCLS_DEPOT_PICKER, 0), nullptr);
	Key(ed, '1');
	EXPECT_TRUE(IsWidgetLowered(ed, ROTW_ROAD_Y));
	Key(ed, 'T');
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_PRESIZE);
	CancelPlacement();

	/* A spectator opens no game toolbar. */
	_play_mode = PM_NORMAL;
	const Owner saved = _acting_player;
	_acting_player = PLAYER_SPECTATOR;
	OpenRoadToolbar();
	_acting_player = saved;
	EXPECT_EQ(LookupWindow(WCLS_BUILD_TOOLBAR, 0), nullptr);
}

/* A road tunnel's preview shows its far end; a failed one marks it. */
TEST_F(RoadToolbar, TunnelPreviewAndFailure)
{
	world->ShapeLand([](uint x, uint) { return x >= 20 && x <= 23 ? 1u : 0u; });
	Click(bar, ROTW_TUNNEL);
	GuiEvent e{};
	e.kind = WEV_PLACE_PREVIEW;
	/* A ridge from x 20 to 23: the entrance slopes up at 19, the far end comes down at 23. */
	e.tile = T(19, 10);
	CallWindowProc(bar, &e);
	EXPECT_EQ(_placement.drag_start_x, 19 * (int)TILE_SIZE);
	EXPECT_EQ(_placement.drag_end_x, 23 * (int)TILE_SIZE);
	/* On flat land no tunnel starts: the preview stays on the tile and a failure marks its exit. */
	e.tile = T(5, 5);
	CallWindowProc(bar, &e);
	EXPECT_EQ(_placement.drag_end_x, 5 * (int)TILE_SIZE);
	AfterConstructRoadTunnel(false, T(20, 10), 0x200, 0);
	EXPECT_EQ(_placement.error_marker_tile, _build_tunnel_endtile);
}

} // namespace
