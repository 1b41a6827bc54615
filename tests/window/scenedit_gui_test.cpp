/** @file scenedit_gui_test.cpp The scenario editor's land, town and industry windows: brush, reshaping, objects and
 * the buttons of each climate. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/settings.h"
#include "platform/video_sdl.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/scenedit_gui.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace window_test;

namespace {

// One reshaping command as RecordReshape saw it. The tests read p1 as 8 for the north corner, and
// p2 as the direction: 1 when raising, 0 when lowering.
struct Reshape {
	TileIndex tile;
	uint32 p1, p2;
};
std::vector<Reshape> _reshapes;
// Takes the place of the land command, so the land itself keeps its shape between calls. Calls
// without CMDF_EXECUTE leave no record, which makes the size of the list the number of commands
// really executed.
CommandResult RecordReshape(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (flags & CMDF_EXECUTE) _reshapes.push_back({tile, p1, p2});
	return 0;
}

class ScenarioEditorWindows : public WindowFixture {
  protected:
	corvane_test::Scenario *world = nullptr;
	uint8 saved_mode = 0, saved_landscape = 0;

	void SetUp() override
	{
		WindowFixture::SetUp();
		// Coordinates on this map run from 0 to 63; the edge cases of the brush test depend on
		// that size.
		world = new corvane_test::Scenario(64, 64);
		saved_mode = _play_mode;
		saved_landscape = _opt.landscape;
		_play_mode = PM_EDITOR;
		_cursor_state.visible = 0;
		_terraform_size = 1;
		_town_size = 2;
		_reshapes.clear();
		world->SetCommand(CMD_RESHAPE_LAND, RecordReshape);
	}
	// Undoes SetUp in reverse: the windows close while the scenario still exists, and the scenario
	// goes before the base fixture is torn down.
	void TearDown() override
	{
		CloseAllWindows();
		_terraform_size = 1;
		_play_mode = saved_mode;
		_opt.landscape = saved_landscape;
		delete world;
		WindowFixture::TearDown();
	}
	// Sends a full click. The buttons are decoded once after the press and once after the release,
	// so the window code sees the button down before it sees it up.
	static void ClickAt(int x, int y)
	{
		HandlePointerEvent(POINTER_MOTION, x, y, 0, false);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
	}
	static void ClickWidget(GuiWindow *w, uint widget)
	{
		// Widget edges are relative to the window, so its position is added to their middle: a
		// widget from 10 to 21 in a window at 100 is clicked at 100 + 31 / 2 = 115.
		const GuiWidget &wi = w->widgets[widget];
		ClickAt(w->left + (wi.left + wi.right) / 2, w->top + (wi.top + wi.bottom) / 2);
	}
	// Lets n rounds of input pass without a new pointer event, so that a button lowered by a click
	// can pop up again.
	static void Frames(int n)
	{
		for (int i = 0; i < n; i++)
			DecodeMouseButtons();
	}
};

TEST_F(ScenarioEditorWindows, TheBrushStaysBetweenOneAndEight)
{
	OpenScenEditLandGenWindow();
	GuiWindow *w = LookupWindow(WCLS_LANDSCAPING, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 182);
	EXPECT_EQ(w->height, 96);
	// Widget 13 shrinks the brush and widget 12 grows it. At size 1 the click must change nothing.
	ClickWidget(w, 13);
	EXPECT_EQ(_terraform_size, 1);
	// Ten clicks from size 1 would reach 11 without the limit; the seventh already gives 8 and the
	// last three must do nothing.
	for (int i = 0; i < 10; i++) {
		ClickWidget(w, 12);
		Frames(6);
	}
	EXPECT_EQ(_terraform_size, 8);
	ClickWidget(w, 13);
	EXPECT_EQ(_terraform_size, 7);
	Frames(6);
	EXPECT_FALSE(IsWidgetLowered(w, 13)) << "the size buttons pop up again";
}

TEST_F(ScenarioEditorWindows, ABigBrushRaisesOnlyItsLowestTilesAndShrinksAtTheEdge)
{
	/* A slope rising towards +x: of the nine tiles from (10, 10) only the column at x 10 is lowest. */
	world->ShapeLand([](uint x, uint) { return x >= 10 && x <= 13 ? x - 10 : 0; });
	// A brush of 3 covers x 10 to 12 and y 10 to 12, with heights 0, 1 and 2 by column. Raising
	// should touch the three tiles of column 10 alone.
	_terraform_size = 3;
	CommonRaiseLowerBigLand(world->Tile(10, 10), true);
	ASSERT_EQ(_reshapes.size(), 3u);
	for (const Reshape &r : _reshapes) {
		EXPECT_EQ(TileX(r.tile), 10u);
		EXPECT_EQ(r.p1, 8u);
		EXPECT_EQ(r.p2, 1u);
	}
	EXPECT_FALSE(_bulk_generation) << "lowered again on return";

	/* Lowering takes the highest column instead. */
	_reshapes.clear();
	// The recorder changed no land, so the same slope is still there and column 12, at height 2,
	// is now the one to go.
	CommonRaiseLowerBigLand(world->Tile(10, 10), false);
	ASSERT_EQ(_reshapes.size(), 3u);
	EXPECT_EQ(TileX(_reshapes[0].tile), 12u);
	EXPECT_EQ(_reshapes[0].p2, 0u);

	/* At the far edges the brush keeps only the tiles before the last row and column. */
	_reshapes.clear();
	// From (61, 62) the brush would reach (63, 64). Row and column 63 are left out, so x 61 and 62
	// in row 62 remain: two tiles. From (63, 63) none remain.
	CommonRaiseLowerBigLand(world->Tile(61, 62), true);
	EXPECT_EQ(_reshapes.size(), 2u);
	_reshapes.clear();
	CommonRaiseLowerBigLand(world->Tile(63, 63), true);
	EXPECT_TRUE(_reshapes.empty());

	/* A brush of one reshapes the clicked tile's north corner through the command with its title. */
	_reshapes.clear();
	_terraform_size = 1;
	CommonRaiseLowerBigLand(world->Tile(5, 6), false);
	ASSERT_EQ(_reshapes.size(), 1u);
	EXPECT_EQ(_reshapes[0].tile, world->Tile(5, 6));
}

TEST_F(ScenarioEditorWindows, TransmittersAndLighthousesStandOnlyOnClearLandThatIsNotSteep)
{
	world->SetCornerHeight(20, 20, 1); // the tiles around (20, 20) slope
	world->SetCornerHeight(40, 40, 2); // the tiles around (40, 40) are steep
	struct Case {
		const char *what;
		TileIndex tile;
		bool placed;
	};
	SetTileType(world->Tile(30, 30), MP_WATERWAY);
	SetTileType(world->Tile(31, 30), MP_HOUSE);
	uint h;
	const TileIndex steep = world->Tile(40, 40);
	// Makes sure the raised corner really gives a steep tile; otherwise the refused lighthouse
	// below would prove nothing about steepness.
	ASSERT_TRUE(GetTileSlope(steep, &h) & SLOPE_STEEP);
	const Case cases[] = {
	    {"flat", world->Tile(5, 5), true},
	    {"sloped", world->Tile(20, 20), true},
	    {"water", world->Tile(30, 30), false},
	    {"house", world->Tile(31, 30), false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		PlaceTransmitter(c.tile);
		EXPECT_EQ(IsTileType(c.tile, MP_UNMOVABLE), c.placed);
		if (c.placed) {
			// Both objects share the type MP_UNMOVABLE and are told apart by m5: 0 for the
			// transmitter here, 1 for the lighthouse below.
			EXPECT_EQ(_m[c.tile].m5, 0);
			EXPECT_EQ(GetTileOwner(c.tile), OWNER_NONE);
		}
	}
	PlaceLighthouse(steep);
	EXPECT_FALSE(IsTileType(steep, MP_UNMOVABLE));
	PlaceLighthouse(world->Tile(6, 5));
	EXPECT_TRUE(IsTileType(world->Tile(6, 5), MP_UNMOVABLE));
	EXPECT_EQ(_m[world->Tile(6, 5)].m5, 1);
	SetTileType(world->Tile(30, 30), MP_CLEAR);
	SetTileType(world->Tile(31, 30), MP_CLEAR);
}

TEST_F(ScenarioEditorWindows, HotkeysRunTheLandTools)
{
	OpenScenEditLandGenWindow();
	GuiWindow *w = LookupWindow(WCLS_LANDSCAPING, 0);
	// The order of the letters is the order of the buttons: letter i works widget 4 + i, from D on
	// widget 4 to U on widget 11.
	const char keys[] = "DQWERTYU";
	for (uint i = 0; i < 8; i++) {
		SCOPED_TRACE(keys[i]);
		// A key press carries the upper-case letter in the high 16 bits and the lower-case
		// character in the low ones; D is 0x44 << 16 | 0x64, or 0x440064.
		DispatchKeyPress((uint32)keys[i] << 16 | (uint32)(keys[i] - 'A' + 'a'));
		EXPECT_TRUE(IsWidgetLowered(w, 4 + i));
		EXPECT_EQ(_placement.window_class, WCLS_LANDSCAPING);
		DispatchKeyPress((uint32)keys[i] << 16 | (uint32)(keys[i] - 'A' + 'a'));
		EXPECT_FALSE(IsWidgetLowered(w, 4 + i)) << "a second press ends the tool";
	}
	/* The transmitter tool places one where the map is clicked. */
	DispatchKeyPress((uint32)'U' << 16 | 'u');
	// The event goes straight to the window procedure, so no pointer position or map view takes
	// part; the tool chosen by the key decides what is placed.
	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.tile = world->Tile(8, 9);
	CallWindowProc(w, &e);
	EXPECT_TRUE(IsTileType(world->Tile(8, 9), MP_UNMOVABLE));
}

TEST_F(ScenarioEditorWindows, IndustryButtonsFollowTheClimateAndNeedATown)
{
	struct Case {
		uint climate, buttons, last_type;
	};
	// Industry buttons start at widget 4. Climate 0 has 12 of them, widgets 4 to 15, so the window
	// has 16 widgets, widget 15 stands for type 12 and widget 16 gives 0xFF, no industry.
	for (const Case &c : {Case{0, 12, 12}, Case{1, 11, 11}, Case{2, 13, 10}, Case{3, 11, 36}}) {
		SCOPED_TRACE(c.climate);
		_opt.landscape = (uint8)c.climate;
		CloseAllWindows();
		OpenScenEditIndustryWindow();
		GuiWindow *w = LookupWindow(WCLS_INDUSTRY_PLACER, 0);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->widget_count, 4 + c.buttons);
		EXPECT_EQ(ScenEditIndustryType(c.climate, 3 + c.buttons), c.last_type);
		EXPECT_EQ(ScenEditIndustryType(c.climate, 4 + c.buttons), 0xFFu);
		EXPECT_EQ(w->widgets[3 + c.buttons].data, STR_4802_MINE + c.last_type);
	}
	/* No town yet: many random industries and a placement both say so, and nothing is placed. */
	ClickWidget(LookupWindow(WCLS_INDUSTRY_PLACER, 0), 3);
	EXPECT_EQ(_error_box.message, STR_02AB_BUILD_A_TOWN_FIRST);
	CloseWindowByKey(WCLS_ERROR_BOX, 0);
	GuiWindow *w = LookupWindow(WCLS_INDUSTRY_PLACER, 0);
	// The first industry button must be chosen before the placement event, which builds whatever
	// type is selected.
	ClickWidget(w, 4);
	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.tile = world->Tile(20, 20);
	CallWindowProc(w, &e);
	EXPECT_EQ(_error_box.heading, STR_02AA_CAN_T_BUILD_HERE);
	EXPECT_EQ(_error_box.message, STR_02AB_BUILD_A_TOWN_FIRST);
	// The flag has to be lowered on the refused path too, not just after a successful placement.
	EXPECT_FALSE(_bulk_generation);
}

TEST_F(ScenarioEditorWindows, TownSizesAndAFailedRandomTown)
{
	OpenScenEditTownGenWindow();
	GuiWindow *w = LookupWindow(WCLS_TOWN_PLACER, 0);
	ASSERT_NE(w, nullptr);
	// Town size n is shown by widget 6 + n: the size 2 from SetUp lowers widget 8, and size 3
	// lowers widget 9.
	EXPECT_TRUE(IsWidgetLowered(w, 8));
	ClickWidget(w, 9);
	EXPECT_EQ(_town_size, 3);
	EXPECT_TRUE(IsWidgetLowered(w, 9));
	EXPECT_FALSE(IsWidgetLowered(w, 8));
	/* Four towns leave no tile of the small map far enough from the edge and from every town. */
	for (uint x : {24u, 40u}) {
		for (uint y : {24u, 40u}) corvane_test::PlaceTestTown(world->Tile(x, y));
	}
	ClickWidget(w, 5);
	EXPECT_EQ(_error_box.heading, STR_025E_CAN_T_GENERATE_TOWNS);
	EXPECT_EQ(_error_box.message, STR_025F_NO_SUITABLE_PLACE_WAS);
	EXPECT_FALSE(_bulk_generation);
	/* The found-town tool stays on after a refused town, and ends with a cancel, keeping the size shown. */
	ClickWidget(w, 4);
	EXPECT_TRUE(IsWidgetLowered(w, 4));
	// This tile is only four tiles along each axis from the town at (24, 24).
	FoundTownAtTile(world->Tile(20, 20));
	EXPECT_TRUE(IsWidgetLowered(w, 4));
	CancelPlacement();
	EXPECT_FALSE(IsWidgetLowered(w, 4));
	EXPECT_TRUE(IsWidgetLowered(w, 9));
}

} // namespace
