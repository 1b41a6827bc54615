/** @file dock_airport_gui_test.cpp The water and airport toolbars: canals, the water structures, the dock preview by
 * slope, the ship depot and dock pickers, and the airport picker by year. */
#include "core/date.h"
#include "gui/airport_gui.h"
#include "gui/dock_gui.h"
#include "gui/rail_gui.h"
#include "toolbar_fixture.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"

using namespace toolbar_test;

namespace {

class WaterToolbar : public ToolbarFixture {
  protected:
	GuiWindow *bar = nullptr;
	void SetUp() override
	{
		ToolbarFixture::SetUp();
		ResetDockGuiDefaults();
		OpenDockToolbar();
		bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
	}
	TileIndex T(uint x, uint y) const { return world->Tile(x, y); }
};

TEST_F(WaterToolbar, ToolsSendTheirCommands)
{
	Record<CMD_DIG_CANAL>();
	Record<CMD_CONSTRUCT_LOCK>();
	Record<CMD_CONSTRUCT_SHIP_DEPOT>();
	Record<CMD_CONSTRUCT_DOCK>();
	Record<CMD_CONSTRUCT_BUOY>();
	Record<CMD_DEMOLISH_AREA>();
	EXPECT_EQ(bar->width, 158);

	/* Canals are dragged; ctrl sends p2 1. */
	for (bool ctrl : {false, true}) {
		_ctrl_pressed = ctrl;
		Release(bar, DRAG_X_OR_Y, T(5, 5), T(9, 5));
	}
	_ctrl_pressed = 0;
	Release(bar, DRAG_AREA, T(5, 5), T(7, 8));
	/* Each structure ends its tool when built. */
	struct Tool {
		uint16 key;
		uint widget;
	} tools[] = {{'2', 4}, {'4', 7}, {'5', 8}, {'6', 9}};
	_ship_depot_axis = AXIS_ALONG_Y;
	for (const Tool &t : tools) {
		SCOPED_TRACE((char)t.key);
		GuiEvent e{};
		e.kind = WEV_KEY;
		e.keycode = t.key;
		e.pass_on = 1;
		CallWindowProc(bar, &e);
		EXPECT_EQ(e.pass_on, 1) << "the key also reaches the main toolbar";
		EXPECT_TRUE(IsWidgetLowered(bar, t.widget));
		PlaceAt(bar, T(20, 20));
		EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
		Frame();
	}
	const std::vector<Sent> want = {
	    {CMD_DIG_CANAL, T(9, 5), T(5, 5), 0, CMDF_KEEP_STRUCTURES},
	    {CMD_DIG_CANAL, T(9, 5), T(5, 5), 1, CMDF_KEEP_STRUCTURES},
	    {CMD_DEMOLISH_AREA, T(7, 8), T(5, 5), 0, 0},
	    {CMD_CONSTRUCT_LOCK, T(20, 20), 0, 0, CMDF_KEEP_STRUCTURES},
	    {CMD_CONSTRUCT_SHIP_DEPOT, T(20, 20), AXIS_ALONG_Y, 0, CMDF_KEEP_STRUCTURES},
	    {CMD_CONSTRUCT_DOCK, T(20, 20), 0, 0, CMDF_KEEP_STRUCTURES},
	    {CMD_CONSTRUCT_BUOY, T(20, 20), 0, 0, CMDF_KEEP_STRUCTURES},
	};
	EXPECT_EQ(_sent, want);
}

/* The ship depot covers two tiles along its axis; the picker changes the axis and the selection with it. */
TEST_F(WaterToolbar, ShipDepotPickerSizesTheSelection)
{
	Click(bar, 7);
	GuiWindow *p = LookupWindow(WCLS_DEPOT_PICKER, 0);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->width, 204);
	EXPECT_TRUE(IsWidgetLowered(p, 3));
	EXPECT_EQ(_placement.new_size_x, 2 * (int)TILE_SIZE);
	EXPECT_EQ(_placement.new_size_y, (int)TILE_SIZE);
	Click(p, 4);
	EXPECT_EQ(_ship_depot_axis, AXIS_ALONG_Y);
	EXPECT_TRUE(IsWidgetLowered(p, 4));
	EXPECT_FALSE(IsWidgetLowered(p, 3));
	EXPECT_EQ(_placement.new_size_x, (int)TILE_SIZE);
	EXPECT_EQ(_placement.new_size_y, 2 * (int)TILE_SIZE);
	Redraw(p);
	/* A new game puts the axis back. */
	ResetDockGuiDefaults();
	EXPECT_EQ(_ship_depot_axis, AXIS_ALONG_X);
}

/* The dock preview reaches the downhill neighbour of an inclined tile; the dock picker's radius follows the setting. */
TEST_F(WaterToolbar, DockPreviewAndPicker)
{
	/* Raising two neighbouring corners inclines the tile between towards the other side. */
	struct Case {
		uint cx1, cy1, cx2, cy2; ///< the raised corners around tile (20, 20)
		uint slope;
		uint ex, ey;
	} cases[] = {{21, 20, 21, 21, 3, 19, 20}, {20, 21, 21, 21, 6, 20, 19}, {20, 20, 21, 20, 9, 20, 21}, {20, 20, 20, 21, 12, 21, 20}};
	for (const Case &c : cases) {
		world->ShapeLand([](uint, uint) { return 0u; });
		world->SetCornerHeight(c.cx1, c.cy1, 1);
		world->SetCornerHeight(c.cx2, c.cy2, 1);
		ASSERT_EQ(world->Slope(20, 20), c.slope);
		EXPECT_EQ(GetDockPreviewEnd(T(20, 20)), T(c.ex, c.ey)) << c.slope;
	}
	world->ShapeLand([](uint, uint) { return 0u; });
	EXPECT_EQ(GetDockPreviewEnd(T(20, 20)), T(20, 20));
	/* At the map's edge the preview stays on the tile. */
	world->SetCornerHeight(1, 5, 1);
	world->SetCornerHeight(1, 6, 1);
	EXPECT_EQ(GetDockPreviewEnd(T(0, 5)), T(0, 5));

	Click(bar, 8);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_PRESIZE);
	GuiWindow *p = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(p, nullptr);
	_catchment_highlight = 0;
	Click(p, 4);
	EXPECT_EQ(_catchment_highlight, 1);
	for (bool modified : {false, true}) {
		_patch_settings.modified_catchment = modified;
		Redraw(p);
		EXPECT_EQ(_placement.outer_offs_x, -(modified ? 5 : 4) * (int)TILE_SIZE);
	}
	_patch_settings.modified_catchment = false;
	_catchment_highlight = 0;
}

class AirportToolbar : public ToolbarFixture {
  protected:
	GuiWindow *bar = nullptr;
	void SetUp() override
	{
		ToolbarFixture::SetUp();
		ResetAirportGuiDefaults();
		OpenAirportToolbar();
		bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
	}
	void TearDown() override
	{
		_patch_settings.always_small_airport = false;
		_patch_settings.modified_catchment = false;
		_catchment_highlight = 0;
		ToolbarFixture::TearDown();
	}
};

/* By year the picker disables the types not yet available and falls back between the small and the city airport. */
TEST_F(AirportToolbar, PickerFollowsTheYear)
{
	Click(bar, 3);
	GuiWindow *p = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->height, 240);
	struct Case {
		int32 year;
		bool always_small;
		uint8 chosen;   ///< the type chosen before the redraw
		uint8 shown;    ///< the type after it
		uint32 enabled; ///< bits of the enabled type buttons 0-8
	} cases[] = {
	    {1950, false, 1, 0, 0b001}, // the city airport is not out yet: back to the small one
	    {1955, false, 1, 1, 0b011}, {1960, false, 0, 1, 0b010}, {1960, true, 0, 0, 0b011},
	    {1963, false, 0, 1, 0b110}, {1963, false, 2, 2, 0b110},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.year << (c.always_small ? " always small" : ""));
		ChangeCurrentDate(DateFromYearMonthDay(c.year, 0, 1));
		_patch_settings.always_small_airport = c.always_small;
		UpdateAvailableAirports();
		_airport_build_type = c.chosen;
		Redraw(p);
		EXPECT_EQ(_airport_build_type, c.shown);
		for (uint t = 0; t < 9; t++)
			EXPECT_EQ(!IsWidgetDisabled(p, 7 + t), (c.enabled >> t & 1) != 0) << "type " << t;
		EXPECT_TRUE(IsWidgetLowered(p, 7 + c.shown));
		const AirportFTAClass *apc = GetAirport(c.shown);
		EXPECT_EQ(_placement.new_size_x, apc->tiles_x * (int)TILE_SIZE);
		EXPECT_EQ(_placement.new_size_y, apc->tiles_y * (int)TILE_SIZE);
	}
	/* A click chooses a type. */
	Click(p, 7 + 2);
	EXPECT_EQ(_airport_build_type, 2);
}

TEST_F(AirportToolbar, CatchmentRadiusByType)
{
	_patch_settings.modified_catchment = false;
	for (uint t : {0u, 1u, 7u, 15u})
		EXPECT_EQ(GetAirportPickerRadius(t), 4u) << t;
	_patch_settings.modified_catchment = true;
	const uint radius[16] = {4, 5, 4, 6, 8, 4, 4, 10, 4, 4, 4, 4, 4, 4, 4, 3};
	for (uint t = 0; t < 16; t++)
		EXPECT_EQ(GetAirportPickerRadius(t), radius[t]) << t;

	/* The picker highlights that radius around the airport. */
	ChangeCurrentDate(DateFromYearMonthDay(2010, 0, 1));
	UpdateAvailableAirports();
	Click(bar, 3);
	GuiWindow *p = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(p, nullptr);
	Click(p, 7 + 7);
	Click(p, 17);
	EXPECT_EQ(_catchment_highlight, 1);
	Redraw(p);
	EXPECT_EQ(_placement.outer_offs_x, -10 * (int)TILE_SIZE);
	EXPECT_EQ(_placement.new_outer_size_x, 20 * (int)TILE_SIZE);

	/* The airport tool sends the chosen type; a demolished area goes to the demolish command. */
	Record<CMD_CONSTRUCT_AIRPORT>();
	Record<CMD_DEMOLISH_AREA>();
	PlaceAt(bar, world->Tile(30, 30));
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	Release(bar, DRAG_AREA, world->Tile(3, 3), world->Tile(4, 5));
	const std::vector<Sent> want = {
	    {CMD_CONSTRUCT_AIRPORT, world->Tile(30, 30), 7, 0, CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER},
	    {CMD_DEMOLISH_AREA, world->Tile(4, 5), world->Tile(3, 3), 0, 0},
	};
	EXPECT_EQ(_sent, want);
}

} // namespace
