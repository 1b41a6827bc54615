/** @file placement_window_test.cpp Placements and their owners: starting and cancelling, clicks, drags, releases and the measuring tooltip.
 */
#include "core/map.h"
#include "core/settings.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/placement_table.h"
#include "window/viewport.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace window_test;

namespace {

// Checks how a placement deals with the window that owns it, using stub windows whose events are
// recorded in _heard. A test begins a placement for a stub, writes the cursor position directly,
// calls the highlight, click or drag handler itself, and then reads _placement and the events the
// owner got. For a drag the order is BeginPlacementForWindow, StartDragSelection,
// VpSelectTilesWithMethod and then HandleSelectionDrag. The main view is pinned to a known place,
// so that a screen point gives a known world point.
class PlacementOwners : public WindowFixture {
  protected:
	corvane_test::Scenario *world = nullptr;
	GuiWindow *main = nullptr;

	void SetUp() override
	{
		WindowFixture::SetUp();
		world = new corvane_test::Scenario(64, 64);
		_cursor_state.visible = 0;
		_placement = PlacementState{};
		_patch_settings.measure_tooltip = false;
		/* The main view shows virtual (-320, 0) at its top-left corner: screen (256, 240) is world (136, 104). */
		main = Stub(0, 0, W, H, WCLS_MAIN_VIEW);
		AssignWindowViewport(main, 0, 0, W, H, 0, 0);
		// Overrides the position the viewport was given. Screen (256, 240) is then virtual (-64,
		// 240), and on flat land world (136, 104) projects to the same point: (104 - 136) * 2 =
		// -64 and 136 + 104 = 240.
		main->viewport->virtual_left = -320;
		main->viewport->virtual_top = 0;
	}
	void TearDown() override
	{
		// Ends the placement while the map and its owner window still exist.
		CancelPlacement();
		delete world;
		WindowFixture::TearDown();
	}
	// Sets the position without a pointer event, so nothing reacts until the test calls a handler.
	static void CursorAt(int x, int y)
	{
		_cursor_state.pos_x = x;
		_cursor_state.pos_y = y;
	}
	/** The events of a kind a window heard, in order. */
	static std::vector<GuiEvent> Events(const GuiWindow *w, uint8 kind)
	{
		std::vector<GuiEvent> v;
		for (const Heard &h : _heard) {
			// The serial is compared as well as the pointer, so that events of an earlier window
			// at the same address are not counted.
			if (h.w == w && h.serial == w->serial && h.e.kind == kind) v.push_back(h.e);
		}
		return v;
	}
};

TEST_F(PlacementOwners, ANewPlacementCancelsTheOldOneAtItsOwner)
{
	GuiWindow *a = Stub(10, 30, 50, 50, WCLS_BUILD_TOOLBAR, 0, 1);
	GuiWindow *b = Stub(70, 30, 50, 50, WCLS_BUILD_TOOLBAR, 0, 2);
	BeginPlacementForWindow(0, PLACE_MODE_TILE, a);
	EXPECT_EQ(GetPlacementOwnerWindow(), a);
	BeginPlacementForWindow(0, PLACE_MODE_DOT, b);
	EXPECT_EQ(CountHeard(a, WEV_PLACING_CANCELLED), 1);
	EXPECT_EQ(CountHeard(b, WEV_PLACING_CANCELLED), 0);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_DOT);

	/* Closing the owner ends its placement. */
	CloseWindow(b);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	CancelPlacement();
	// Closing b already ended the placement, so the extra cancel finds no owner to tell and a's
	// count stays at 1.
	EXPECT_EQ(CountHeard(a, WEV_PLACING_CANCELLED), 1);

	/* Drag and drop only sets the pointer mode; presize waits for its first end. */
	BeginPlacementForWindow(0, PLACE_MODE_DRAG_DROP, a);
	EXPECT_EQ(_pointer_mode, POINTER_DRAG_DROP);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	BeginPlacementForWindow(0, PLACE_MODE_PRESIZE, a);
	// The drag and drop had an owner although the place mode was none, so starting the next
	// placement cancels it and a hears a second cancel.
	EXPECT_EQ(CountHeard(a, WEV_PLACING_CANCELLED), 2);
	EXPECT_EQ(_pointer_mode, POINTER_PRESIZE);
	EXPECT_EQ(_placement.drag_end_x, -1);
}

TEST_F(PlacementOwners, NegativeCursorsAnimate)
{
	corvane_test::FakeSprites sprites;
	for (SpriteID s : {704, 705, 706, 707})
		sprites.AddBlock(s, 4, 4, 1);
	GuiWindow *a = Stub(10, 30, 50, 50, WCLS_BUILD_TOOLBAR);
	// A negative cursor number picks an animation instead of a sprite. Here -1 starts the list
	// whose first frame is sprite 704, held for 8.
	BeginPlacementForWindow(-1, PLACE_MODE_TILE, a);
	EXPECT_EQ(_cursor_state.animate_list, _anim_cursor_demolish);
	EXPECT_EQ(_cursor_state.sprite, 704u);
	EXPECT_EQ(_cursor_state.animate_timeout, 8);
	// The cursor state is global and outlives this test's sprites, so the animation is stopped
	// before they go.
	_cursor_state.animate_timeout = 0;
	_cursor_state.animate_list = nullptr;
}

TEST_F(PlacementOwners, TheHighlightFollowsTheCursorByMode)
{
	GuiWindow *a = Stub(10, 30, 50, 50, WCLS_BUILD_TOOLBAR);
	CursorAt(256, 240); // world (136, 104) on tile (8, 6)
	struct Case {
		uint8 mode;
		uint8 style;
		int x, y;
	} cases[] = {
	    {PLACE_MODE_TILE, SEL_STYLE_AREA, 128, 96},
	    {PLACE_MODE_DOT, SEL_STYLE_DOT, 144, 112}, // the nearest corner
	    {PLACE_MODE_AUTORAIL, SEL_STYLE_RAIL_PIECE | _autorail_piece_table[8][8], 128, 96},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "mode " << (int)c.mode);
		BeginPlacementForWindow(0, c.mode, a);
		// Cleared first, so that the 255 checked below must come from this update.
		_placement.changed = 0;
		UpdateTileSelection();
		EXPECT_EQ(_placement.draw_style, c.style);
		// World (136, 104) is cut down to its tile's corner, (128, 96). The dot mode goes to the
		// nearest corner instead, half a tile on at (144, 112).
		EXPECT_EQ(_placement.pos_x, c.x);
		EXPECT_EQ(_placement.pos_y, c.y);
		EXPECT_EQ(_placement.size_x, 16);
		EXPECT_EQ(_placement.changed, 255);
	}
	/* Off the view nothing is shown. */
	CursorAt(W - 1, H - 1);
	// Narrowing the viewport leaves the cursor, at the right edge of the screen, outside it.
	main->viewport->width = 100;
	UpdateTileSelection();
	EXPECT_EQ(_placement.draw_style, SEL_STYLE_NONE);

	/* A restart of the window system forgets where the highlight was. */
	EXPECT_NE(_placement.pos_x, 0);
	RestartWindowSystem();
	EXPECT_EQ(_placement.pos_x, 0);
	EXPECT_EQ(_placement.new_pos_y, 0);
}

TEST_F(PlacementOwners, AClickTellsTheOwnerTheTileAndWhereInIt)
{
	GuiWindow *a = Stub(10, 30, 50, 50, WCLS_BUILD_TOOLBAR);
	CursorAt(256, 240);
	BeginPlacementForWindow(0, PLACE_MODE_TILE, a);
	HandlePlacementClick();
	std::vector<GuiEvent> at = Events(a, WEV_PLACE_AT_TILE);
	ASSERT_EQ(at.size(), 1u);
	EXPECT_EQ(at[0].x, 136);
	EXPECT_EQ(at[0].y, 104);
	EXPECT_EQ(at[0].tile, TileXY(8, 6));
	// The position inside the tile is the rest after dividing by 16: 136 is 8 * 16 + 8 and 104 is
	// 6 * 16 + 8.
	EXPECT_EQ(_click_sub_x, 8);
	EXPECT_EQ(_click_sub_y, 8);

	BeginPlacementForWindow(0, PLACE_MODE_DOT, a);
	HandlePlacementClick();
	at = Events(a, WEV_PLACE_AT_TILE);
	ASSERT_EQ(at.size(), 2u);
	EXPECT_EQ(at[1].tile, TileXY(9, 7)); // the corner half a tile on
	// In dot mode the point is moved to corner (144, 112), which starts tile (9, 7), so nothing is
	// left over.
	EXPECT_EQ(_click_sub_x, 0);
}

TEST_F(PlacementOwners, ReleasingADragReturnsToTheModeOfWhatWasDragged)
{
	GuiWindow *a = Stub(10, 30, 50, 50, WCLS_BUILD_TOOLBAR);
	struct Case {
		uint8 mode;
		uint32 method;
		uint8 back_to;
	} cases[] = {
	    {PLACE_MODE_TILE, DRAG_AREA, PLACE_MODE_TILE},
	    {PLACE_MODE_DOT, DRAG_X_OR_Y, PLACE_MODE_DOT},
	    {PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS, PLACE_MODE_AUTORAIL},
	    {PLACE_MODE_TILE, DRAG_SIGNAL_DIRS, PLACE_MODE_TILE},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "method " << c.method);
		BeginPlacementForWindow(0, c.mode, a);
		StartDragSelection(TileXY(10, 10), c.method);
		// A running drag replaces the owner's place mode with presize, so the release has to work
		// out the mode to go back to from the kind of selection.
		EXPECT_EQ(_placement.place_mode, PLACE_MODE_PRESIZE);
		EXPECT_EQ(_pointer_mode, POINTER_DRAG_SELECTION);
		VpSelectTilesWithMethod(13 * 16 + 3, 10 * 16 + 5, c.method);

		/* While the button is held the owner hears the point under the cursor; the frame's mouse handling ends. */
		_left_button_down = 1;
		CursorAt(256, 240);
		// The same owner serves each case and its events pile up, so the count is taken just
		// before the call and must grow by one.
		const size_t dragging = Events(a, WEV_PLACE_DRAGGING).size();
		EXPECT_FALSE(HandleSelectionDrag());
		ASSERT_EQ(Events(a, WEV_PLACE_DRAGGING).size(), dragging + 1);
		// This is the cursor's world x, not the 13 * 16 + 3 = 211 given to the selection above.
		EXPECT_EQ(Events(a, WEV_PLACE_DRAGGING).back().x, 136);

		_left_button_down = 0;
		// The first pass with the button up finishes the drag: the owner hears the release, and
		// the pointer mode is cleared.
		EXPECT_FALSE(HandleSelectionDrag());
		EXPECT_EQ(_pointer_mode, POINTER_NONE);
		EXPECT_EQ(_placement.place_mode, c.back_to);
		std::vector<GuiEvent> released = Events(a, WEV_PLACE_RELEASED);
		ASSERT_FALSE(released.empty());
		EXPECT_EQ(released.back().start_tile, TileXY(10, 10));
		// The drag end is kept in world units, so it is turned into a tile before the comparison.
		EXPECT_EQ(released.back().tile, TileVirtXY((uint)_placement.drag_end_x, (uint)_placement.drag_end_y));
		EXPECT_EQ(released.back().method, (int32)c.method);
		EXPECT_TRUE(HandleSelectionDrag()); // nothing dragged any more
	}

	/* An owner that went ends the drag. */
	BeginPlacementForWindow(0, PLACE_MODE_TILE, a);
	StartDragSelection(TileXY(10, 10), DRAG_AREA);
	CloseWindow(a);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	EXPECT_TRUE(HandleSelectionDrag());
}

TEST_F(PlacementOwners, TheMeasuringTooltipShowsLengthAreaAndHeightChange)
{
	_patch_settings.measure_tooltip = true;
	_left_button_down = 1;
	/* Land rising one level a tile along x from tile 12 on. */
	for (uint y = 0; y < 64; y++) {
		// Corner heights are 1 at x = 12, 2 at 13 and so on up to 8 at 19. From x = 20 on the land
		// stays level at 8.
		for (uint x = 12; x < 20; x++)
			world->SetCornerHeight(x, y, x - 11);
		for (uint x = 20; x < 64; x++)
			world->SetCornerHeight(x, y, 8);
	}
	GuiWindow *a = Stub(10, 30, 50, 50, WCLS_BUILD_TOOLBAR);
	// Lengths count both end tiles, and a level counts as 50. From tile 10 to 13 is 4 tiles, and
	// the far edge at corner 14 is 3 high: 150. The area up to tile 14 is 5 wide and ends at
	// corner 15, 4 high: 200.
	struct Case {
		uint8 mode;
		uint32 method;
		int x, y;
		StringId string;
		uint32 p0, p1, p2;
	} cases[] = {
	    {PLACE_MODE_TILE, DRAG_X_OR_Y, 10 * 16 + 4, 8 * 16 + 4, STR_B0ED_LENGTH, 3, 0, 0}, // flat, along y
	    {PLACE_MODE_TILE, DRAG_X_OR_Y, 13 * 16 + 4, 10 * 16 + 2, STR_B0EF_LENGTH_HEIGHT_CHANGE, 4, 150,
	     0}, // to the far edge, three levels up
	    {PLACE_MODE_TILE, DRAG_AREA, 10 * 16 + 4, 12 * 16 + 4, STR_B0EE_AREA_X, 1, 3, 0},
	    {PLACE_MODE_TILE, DRAG_AREA, 14 * 16 + 4, 12 * 16 + 4, STR_B0F0_AREA_X_HEIGHT_CHANGE, 5, 3, 200},
	    {PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS, 10 * 16 + 4, 6 * 16 + 4, STR_B0ED_LENGTH, 5, 0, 0},
	    {PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS, 9 * 16 + 4, 7 * 16 + 2, STR_B0ED_LENGTH, 2, 0, 0}, // a diagonal over four tiles: halved
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "method " << c.method << " to " << c.x << "," << c.y);
		BeginPlacementForWindow(0, c.mode, a);
		StartDragSelection(TileXY(10, 10), c.method);
		VpSelectTilesWithMethod(c.x, c.y, c.method);
		GuiWindow *tip = LookupWindow(WCLS_TOOLTIP, 0);
		ASSERT_NE(tip, nullptr);
		const TooltipData &d = WindowData<TooltipData>(tip);
		EXPECT_EQ(d.string, c.string);
		EXPECT_EQ(d.params[0], c.p0);
		EXPECT_EQ(d.params[1], c.p1);
		EXPECT_EQ(d.params[2], c.p2);
		// Closed so that the next case has to open its own tooltip, and so that the single-tile
		// check at the end starts without one.
		CloseWindow(tip);
	}
	/* One tile only: no tooltip. */
	StartDragSelection(TileXY(10, 10), DRAG_AREA);
	VpSelectTilesWithMethod(10 * 16 + 4, 10 * 16 + 4, DRAG_AREA);
	EXPECT_EQ(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
	// The button state is global, so it is let go again for the tests that follow.
	_left_button_down = 0;
}

} // namespace
