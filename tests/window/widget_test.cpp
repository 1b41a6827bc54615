/** @file widget_test.cpp Widgets: scrollbar geometry, hit test, layout resizing, drop-down lists and a reference picture. */
#include "window/widget.h"

#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "table/strings.h"
#include "window/main_gui.h"
#include "window/window.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace window_test;

namespace {

// The widget arrays are handed over without a length, so this closing entry marks where each one
// stops. Its index is the widget count: 6 in the hit test, 3 in the first resizing case.
constexpr GuiWidget End()
{
	return {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0};
}

class Widgets : public WindowFixture {};

} // namespace

TEST(WidgetGeometry, ScrollThumb)
{
	// The buttons at both ends take 10 pixels each, so a bar from 0 to 99 leaves a track of 80
	// pixels from 10 to 89. With 20 items, 5 visible and first item 7, the thumb starts at 10 + 7
	// * 80 / 20 = 38 and is 5 * 80 / 20 = 20 pixels long, ending at 57.
	struct Case {
		// Filled in the order count, visible rows, first visible item.
		ScrollState s;
		int start, end;
		// Both ends are inclusive. The last case fixes the rounding: its track is 36 to 57, 22
		// pixels, and the expected end agrees with measuring up from the bottom, 57 - 90 * 22 /
		// 100 = 57 - 19 = 38, where a rounded length of 2 would end at 37.
		int thumb_start, thumb_end;
	} cases[] = {
	    {{0, 5, 0}, 0, 99, 10, 89},                                     // no items: the whole track
	    {{3, 5, 0}, 0, 99, 10, 89},                                     // fewer than the visible rows: the whole track
	    {{20, 5, 0}, 0, 99, 10, 29},                                    // a quarter at the top
	    {{20, 5, 15}, 0, 99, 70, 89},                                   // last page: the bottom
	    {{20, 5, 7}, 0, 99, 38, 57},    {{20, 5, 30}, 0, 99, 130, 149}, // a first item beyond its limit does not wrap round
	    {{100, 10, 0}, 26, 67, 36, 38},
	};
	for (const Case &c : cases) {
		ScrollThumb t = ComputeScrollThumb(&c.s, c.start, c.end);
		EXPECT_EQ(t.start, c.thumb_start) << c.s.count << " " << c.s.first;
		EXPECT_EQ(t.end, c.thumb_end) << c.s.count << " " << c.s.first;
	}
}

TEST_F(Widgets, HitTestTheLaterWidgetWinsAndGroupBoxesNever)
{
	// Each entry gives type, flags, colour, left, right, top and bottom, then its data and
	// tooltip. The rectangles overlap on purpose, and the expected results below are indices into
	// this array.
	const GuiWidget widgets[] = {
	    {GW_PLAIN_PANEL, 0, 14, 0, 99, 0, 99, 0, 0},
	    {GW_TEXT_BUTTON, 0, 14, 10, 40, 10, 30, 0, 0},
	    {GW_GROUP_BOX, 0, 14, 5, 60, 5, 60, 0, 0},
	    {GW_TEXT_BUTTON, GWF_HIDDEN, 14, 20, 50, 20, 40, 0, 0},
	    {GW_NONE, 0, 14, 0, 99, 0, 99, 0, 0},
	    {GW_TEXT_BUTTON, GWF_DISABLED, 14, 70, 90, 70, 90, 0, 0},
	    End(),
	};
	GuiWindow *w = Stub(0, 0, 100, 100, WCLS_TOWN_LIST, 0, 0, widgets);
	// Right and bottom edges belong to a widget: (40, 30) still hits the button and (41, 30) falls
	// to the panel. At (55, 55) the group box is passed over, at (45, 35) the hidden button is,
	// and at (80, 80) the disabled button is still reported. The GW_NONE entry covers every point
	// inside but is not an answer, and points outside the panel give -1.
	struct Case {
		int x, y, widget;
	} cases[] = {{15, 15, 1}, {40, 30, 1}, {41, 30, 0}, {55, 55, 0}, {45, 35, 0}, {80, 80, 5}, {100, 50, -1}, {-1, 0, -1}};
	for (const Case &c : cases)
		EXPECT_EQ(WidgetAtPoint(w, c.x, c.y), c.widget) << c.x << "," << c.y;
	// The -1 ends the variable list of widget indices. Once shown, widget 3 wins at (45, 35) over
	// the panel that was found there before.
	SetWidgetListHidden(w, false, 3, -1);
	EXPECT_EQ(WidgetAtPoint(w, 45, 35), 3);
	SetWidgetListHidden(w, true, 1, 3, -1);
	EXPECT_EQ(WidgetAtPoint(w, 15, 15), 0);
}

TEST_F(Widgets, ResizingMovesOnlyTheFlaggedEdges)
{
	const GuiWidget widgets[] = {
	    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, 14, 0, 99, 0, 49, 0, 0},
	    {GW_TEXT_BUTTON, GWF_MOVE_LEFT | GWF_MOVE_RIGHT, 14, 80, 99, 0, 11, 0, 0},
	    {GW_TEXT_BUTTON, 0, 14, 0, 20, 0, 11, 0, 0},
	    End(),
	};
	GuiWindow *w = Stub(0, 0, 100, 50, WCLS_TOWN_LIST, 0, 0, widgets);
	// The right edge of widget 0 goes from 99 to 119 and its bottom from 49 to 59. Widget 1 has
	// both horizontal edges flagged, so it shifts by 20 and keeps its width, while its vertical
	// edges stay.
	ResizeWindowBy(w, 20, 10);
	EXPECT_EQ(w->width, 120);
	EXPECT_EQ(w->height, 60);
	EXPECT_EQ(w->widgets[0].right, 119);
	EXPECT_EQ(w->widgets[0].bottom, 59);
	EXPECT_EQ(w->widgets[1].left, 100);
	EXPECT_EQ(w->widgets[1].bottom, 11);
	EXPECT_EQ(w->widgets[2].right, 20);

	const GuiWidget fixed_width[] = {{GW_PLAIN_PANEL, GWF_MOVE_BOTTOM, 14, 0, 99, 0, 49, 0, 0}, End()};
	// The window number 1 tells this window from the one above, which has the same class and is
	// still open.
	GuiWindow *f = Stub(0, 0, 100, 50, WCLS_TOWN_LIST, 0, 1, fixed_width);
	ResizeWindowBy(f, 20, 10);
	EXPECT_EQ(f->width, 100) << "no widget moves horizontally, so the window keeps its width";
	EXPECT_EQ(f->height, 60);
	// The window is still matched to the array it was made from, although its own bottom edge has
	// moved away from that array's values.
	EXPECT_FALSE(WindowUsesWidgets(f, widgets));
	EXPECT_TRUE(WindowUsesWidgets(f, fixed_width));
	EXPECT_EQ(fixed_width[0].bottom, 49) << "the template itself stays";
}

namespace {

/** A window with a combo button (widget 1, after its label 0), at some height on the screen. */
constexpr GuiWidget _combo_widgets[] = {
    {GW_SUNKEN_TEXT, 0, 14, 10, 89, 0, 11, 0, 0},
    {GW_TEXT_BUTTON, 0, 14, 90, 101, 0, 11, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// Items are numbered by their position here, and the disabled and hidden masks use the same
// numbering, bit 0 for the first. The zero is a separator, which takes up a row and a number like
// the others; 0xFFFF ends the list.
constexpr StringId _five_items[] = {STR_0106_CANCEL, STR_0107_OK, 0, STR_0108_RENAME, STR_0106_CANCEL, 0xFFFF};

// The status bar and the toolbar set up here bound the room a list may use, so tests that change
// the screen or close all windows have to create them again where they matter.
class DropDown : public WindowFixture {
  protected:
	GuiWindow *owner = nullptr;
	void SetUp() override
	{
		WindowFixture::SetUp();
		Stub(0, H - 12, W, 12, WCLS_STATUS_BAR);
		Stub(0, 0, W, 22, WCLS_MAIN_TOOLBAR);
	}
	// Remembers the window in the owner field, so that a test can check the button's state after
	// the list has gone.
	GuiWindow *Owner(int top)
	{
		owner = Stub(100, top, 102, 12, WCLS_TOWN_LIST, 0, 0, _combo_widgets);
		owner->template_flags = WTPL_WIDGET_CLICKS;
		return owner;
	}
	static GuiWindow *List() { return LookupWindow(WCLS_DROP_LIST, 0); }
	// One call stands for one frame of mouse handling; the delays in the tests below are counted
	// in these calls.
	static void Frame() { DecodeMouseButtons(); }
	// Gives a pair for each choice heard: the widget index of the button, then the item's index in
	// the list, not its row.
	std::vector<std::pair<int, int>> Chosen() const
	{
		std::vector<std::pair<int, int>> v;
		for (const Heard &h : _heard) {
			if (h.e.kind == WEV_LIST_CHOSEN) v.push_back({h.e.button, h.e.item});
		}
		return v;
	}
};

} // namespace

TEST_F(DropDown, OpensBelowAboveOrShortened)
{
	/* Below the button: 5 rows of 10 and 2 pixels of frame top and bottom. */
	OpenDropDownList(Owner(100), _five_items, 0, 1, 0, 0);
	GuiWindow *l = List();
	ASSERT_NE(l, nullptr);
	// The list spans the label and the button: it starts one pixel right of the label's left edge
	// at 10, and its width of 92 runs from there to the button's right edge at 101.
	EXPECT_EQ(l->left, 100 + 10 + 1);
	EXPECT_EQ(l->top, 100 + 11 + 2);
	EXPECT_EQ(l->width, 101 - 10 + 1);
	EXPECT_EQ(l->height, 54);
	EXPECT_TRUE(IsWidgetHidden(l, 1)) << "no scrollbar";
	EXPECT_TRUE(IsWidgetLowered(owner, 1));
	EXPECT_EQ(GetWindowFlash(l), 0u);

	/* A second click on the button only closes the list, and the list raises the button as it goes. */
	OpenDropDownList(owner, _five_items, 0, 1, 0, 0);
	EXPECT_EQ(List(), nullptr);
	EXPECT_FALSE(IsWidgetLowered(owner, 1));
	CloseWindow(owner);

	/* Near the status bar: above the button when there is room below the toolbar. */
	OpenDropDownList(Owner(H - 40), _five_items, 0, 1, 1u << 2, 1u << 3);
	// Bit 2 disables the separator and bit 3 hides an item, so 4 rows of 10 and the frame give 44.
	// Below, the list would start at H - 40 + 13 = H - 27, which leaves 15 pixels before the
	// status bar at H - 12.
	l = List();
	EXPECT_EQ(l->height, 44) << "the hidden item takes no row";
	EXPECT_EQ(l->top, H - 40 - 44 - 1);
	CloseWindow(owner);

	/* No room either way: below, shortened to whole rows, with a scrollbar. */
	UseScreen(W, 120);
	// The windows placed for the taller screen have to go first, because the bars must sit at the
	// edges of the new one for the room to be measured against them.
	CloseAllWindows();
	Stub(0, 108, W, 12, WCLS_STATUS_BAR);
	Stub(0, 0, W, 22, WCLS_MAIN_TOOLBAR);
	// The full list would run from 45 + 13 = 58 to 112, past the status bar at 108, and above the
	// button it would start at 45 - 54 - 1 = -10.
	OpenDropDownList(Owner(45), _five_items, 0, 1, 0, 0);
	l = List();
	EXPECT_EQ(l->top, 58);
	EXPECT_EQ(l->height, 44) << "(108 - 58 - 4) / 10 = 4 rows fit above the status bar";
	EXPECT_FALSE(IsWidgetHidden(l, 1));
	// The scrollbar is 12 pixels wide, both edges counted, and the rows' panel gives up the same
	// 12.
	EXPECT_EQ(l->widgets[1].right - l->widgets[1].left, 11);
	EXPECT_EQ(l->widgets[0].right, l->width - 1 - 12);
	EXPECT_EQ(l->vscroll.visible, 4);
	EXPECT_EQ(l->vscroll.count, 5);
	CloseWindow(owner);

	/* Right at the limit, below a tall toolbar, it keeps one row at least. */
	CloseAllWindows();
	Stub(0, 108, W, 12, WCLS_STATUS_BAR);
	Stub(0, 0, W, 100, WCLS_MAIN_TOOLBAR);
	// The list starts at 92 + 13 = 105, so (108 - 105 - 4) / 10 leaves no whole row. Above, it
	// would start at 37, behind the toolbar that reaches down to 100. The one row kept gives 10 +
	// 4 = 14.
	OpenDropDownList(Owner(92), _five_items, 0, 1, 0, 0);
	EXPECT_EQ(List()->height, 14);
}

TEST_F(DropDown, ChoosingAfterTwoOrFourFrames)
{
	OpenDropDownList(Owner(100), _five_items, 0, 1, 1u << 4, 0);
	GuiWindow *l = List();
	/* Still held from the opening click; released over the second row: chosen two frames later. */
	_left_button_down = 1;
	// Marks the press as already handled, so the next frame sees a button that is held and not a
	// new click.
	_left_click_reported = 1;
	_cursor_state.pos_x = l->left + 20;
	// Skips the 2 pixels of frame and the first row, and lands in the middle of the second row,
	// which is item 1.
	_cursor_state.pos_y = l->top + 2 + 10 + 5;
	Frame();
	_left_button_down = 0;
	_left_click_reported = 0;
	Frame(); // release seen: countdown 2
	Frame();
	EXPECT_TRUE(Chosen().empty());
	EXPECT_NE(List(), nullptr);
	Frame();
	EXPECT_EQ(List(), nullptr) << "the list closes before its owner hears the choice";
	EXPECT_EQ(Chosen(), (std::vector<std::pair<int, int>>{{1, 1}}));
	EXPECT_FALSE(IsWidgetLowered(owner, 1));

	/* Clicking an item of an open list: four frames later. The separator and the disabled item are no choice. */
	_heard.clear();
	OpenDropDownList(owner, _five_items, 0, 1, 1u << 4, 0);
	l = List();
	_left_button_down = 0;
	_left_click_reported = 0;
	// Away from the list, the release below chooses nothing and the list stays open for the clicks
	// that follow.
	_cursor_state.pos_x = _cursor_state.pos_y = 0;
	Frame(); // the opening click ends away from the list
	// The press gets a frame of its own inside the helper. The release is just set up and is seen
	// by whatever frame the caller runs next, so the four frames are counted from after this call.
	auto click_row = [&](int row) {
		_cursor_state.pos_x = l->left + 20;
		_cursor_state.pos_y = l->top + 2 + 10 * row + 5;
		_left_button_down = 1;
		Frame();
		_left_button_down = 0;
		_left_click_reported = 0;
	};
	click_row(2); // separator
	click_row(4); // disabled
	// Six frames are more than the four a valid choice needs, so a late choice would show up here.
	for (int i = 0; i < 6; i++)
		Frame();
	EXPECT_TRUE(Chosen().empty());
	EXPECT_NE(List(), nullptr);
	click_row(3);
	for (int i = 0; i < 3; i++)
		Frame();
	EXPECT_TRUE(Chosen().empty());
	Frame();
	EXPECT_EQ(Chosen(), (std::vector<std::pair<int, int>>{{1, 3}}));

	/* The list goes with its owner. */
	OpenDropDownList(owner, _five_items, 0, 1, 0, 0);
	CloseWindow(owner);
	// The check comes after one more frame, so the list may close either along with its owner or
	// in the next mouse step.
	Frame();
	EXPECT_EQ(List(), nullptr);
}

TEST_F(DropDown, RowsMapToItemsPastTheHiddenOnes)
{
	// Forty items and the end mark. More than 32 are needed, because the disabled and hidden masks
	// have 32 bits and the items after those have no bit of their own.
	StringId many[41];
	for (int i = 0; i < 40; i++)
		many[i] = STR_0107_OK;
	many[40] = 0xFFFF;
	// The full list starts at 30 + 13 = 43 and is 384 pixels high, so it fits at this height and
	// no scrolling shifts the rows.
	UseScreen(W, 600);
	CloseAllWindows();
	OpenDropDownList(Owner(30), many, 0, 1, 0xFFFFFFFFu, 0x00000003u);
	GuiWindow *l = List();
	EXPECT_EQ(l->height, 38 * 10 + 4) << "items from 32 on are always shown";
	_cursor_state.pos_x = l->left + 5;
	for (int row = 0; row < 38; row++) {
		_cursor_state.pos_y = l->top + 2 + 10 * row;
		// Items 0 and 1 are hidden, so row r shows item r + 2. Row 29 is item 31, still disabled
		// and reported as -1; row 30 is item 32, the first that can be chosen.
		int expect = row + 2 >= 32 ? row + 2 : -1; // disabled below 32, enabled from 32 on
		EXPECT_EQ(DropDownRowAtCursor(l), expect) << row;
	}
	// This pixel is still in the frame above the first row.
	_cursor_state.pos_y = l->top + 1;
	EXPECT_EQ(DropDownRowAtCursor(l), -1);
}

namespace {

/** Every widget type, raised, lowered, disabled; the vertical bars at different positions. */
constexpr GuiWidget _gallery[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, 0, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 14, 11, 287, 0, 13, STR_0108_RENAME, 0},
    {GW_PIN_BOX, 0, 14, 288, 299, 0, 13, 0, 0},
    {GW_PLAIN_PANEL, 0, 14, 0, 299, 14, 189, 0, 0},
    {GW_PLAIN_PANEL, GWF_LOWERED, 14, 5, 54, 20, 39, 0, 0},
    {GW_SUNKEN_TEXT, 0, 14, 60, 159, 20, 31, STR_0106_CANCEL, 0},
    {GW_ICON_BUTTON, 0, 14, 165, 186, 20, 41, SPR_HOUSE_ICON, 0},
    {GW_ICON_BUTTON_TOGGLE, GWF_LOWERED, 14, 190, 211, 20, 41, SPR_BOX_EMPTY, 0},
    {GW_TEXT_BUTTON, 0, 14, 5, 64, 45, 56, STR_0106_CANCEL, 0},
    {GW_TEXT_BUTTON, GWF_LOWERED, 14, 70, 129, 45, 56, STR_0106_CANCEL, 0},
    {GW_TEXT_BUTTON_TOGGLE, GWF_LOWERED, 14, 135, 194, 45, 56, STR_0106_CANCEL, 0},
    {GW_TEXT_LABEL, 0, 14, 200, 255, 45, 56, STR_0107_OK, 0},
    {GW_GRID, 0, 14, 5, 124, 62, 101, 0x0204, 0},
    {GW_GROUP_BOX, 0, 14, 130, 250, 60, 110, STR_0107_OK, 0},
    {GW_VSCROLL, 0, 14, 260, 271, 20, 120, 0, 0},
    {GW_VSCROLL_SECOND, 0, 14, 274, 285, 20, 120, 0, 0},
    {GW_HSCROLL, 0, 14, 5, 250, 115, 126, 0, 0},
    {GW_TEXT_BUTTON, GWF_DISABLED, 14, 5, 64, 132, 143, STR_0107_OK, 0},
    {GW_ICON_BUTTON, GWF_DISABLED, 14, 70, 91, 132, 153, SPR_HOUSE_ICON, 0},
    {GW_TEXT_BUTTON, GWF_HIDDEN, 14, 100, 160, 132, 143, STR_0107_OK, 0},
    {GW_PLAIN_PANEL, 0, 3, 170, 250, 132, 170, 0, 0},
    {GW_SIZE_GRIP, 0, 14, 288, 299, 178, 189, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Stores the palette indices themselves as grey levels, one raw byte per pixel after the header.
// The comparison is thus on indices, and two different indices of the same colour count as a
// difference.
std::string ToPgm(const std::vector<uint8> &pixels, int w, int h)
{
	std::ostringstream out;
	out << "P5\n" << w << " " << h << "\n255\n";
	for (uint8 p : pixels)
		out << (char)p;
	return out.str();
}

/** The generated graphics and language of the built game, the colour ramps filled from them. */
class WidgetPicture : public WindowFixture {
  protected:
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	// The ramps are global and SetUp fills them from the loaded graphics, so the former values are
	// kept here for the tests that run afterwards.
	uint8 saved_ramps[16][8];
	void SetUp() override
	{
		WindowFixture::SetUp();
		// Saved before anything in SetUp that can stop it early, since TearDown runs even after a
		// failed assertion there and copies these values back.
		memcpy(saved_ramps, _colour_ramps, sizeof(saved_ramps));
		_opt.landscape = 0;
		// The graphics have to be loaded before the colour setup below, which fills the ramps from
		// them.
		LoadSpriteTables();
		ASSERT_TRUE(LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng"));
		SetupColorsAndInitialWindow();
		// Leaves the screen to the windows a test opens itself, so nothing else gets into the
		// pictures.
		CloseAllWindows();
	}
	void TearDown() override
	{
		WindowFixture::TearDown();
		memcpy(_colour_ramps, saved_ramps, sizeof(saved_ramps));
		corvane_test::ForgetLoadedGraphics();
	}
};

} // namespace

TEST_F(WidgetPicture, SmallSpritesFitTheirBoxes)
{
	struct Case {
		// The sizes beside each sprite are upper limits. Offsets must not be negative either, or
		// the sprite would start left of or above the point it is drawn at.
		SpriteID id;
		int w, h;
	} cases[] = {{SPR_PIN_UP, 8, 9}, {SPR_PIN_DOWN, 8, 9}, {SPR_WINDOW_RESIZE, 7, 7}, {SPR_ARROW_LEFT, 8, 10}, {SPR_ARROW_RIGHT, 8, 10}};
	for (const Case &c : cases) {
		const RawSprite *s = GetSprite(c.id);
		EXPECT_LE(s->width, c.w) << c.id;
		EXPECT_LE(s->height, c.h) << c.id;
		EXPECT_GE(s->x_offs, 0) << c.id;
		EXPECT_GE(s->y_offs, 0) << c.id;
	}
	/* The ramps run dark to light. */
	for (uint r = 0; r < 16; r++) {
		const uint8 *c = _colour_ramps[r];
		// Brightness as a weighted sum of red, green and blue at 3, 6 and 1. It is not scaled back
		// to 0 to 255, because just the order of two values matters.
		auto lum = [](uint8 i) { return _base_palettes[0][i].r * 3 + _base_palettes[0][i].g * 6 + _base_palettes[0][i].b; };
		EXPECT_LT(lum(c[3]), lum(c[5])) << r;
		EXPECT_LT(lum(c[5]), lum(c[7])) << r;
	}
}

TEST_F(WidgetPicture, EveryWidgetInEveryStateMatchesTheReference)
{
	// Wide enough for two windows of 300 side by side: the first covers columns 5 to 304, the
	// second 315 to 614.
	const int PW = 620, PH = 200;
	UseScreen(PW, PH);
	GuiWindow *a = Stub(5, 5, 300, 190, WCLS_TOWN_LIST, 0, 0, _gallery);
	// The bars of the two windows cover different cases: a thumb inside the track, one on the last
	// page (first item 15 of 20 with 5 visible), an empty list, and one with fewer items than fit.
	a->vscroll = ScrollState{20, 5, 3};
	a->vscroll2 = ScrollState{0, 5, 0};
	a->hscroll = ScrollState{50, 10, 20};
	a->flags |= WNDF_ARROW_BACK | WNDF_HORIZONTAL_BAR;
	SetWindowFlash(a, 0);

	// The same widgets again under window number 1, with the states below swapped so that both
	// looks of a button are in one picture.
	GuiWindow *b = Stub(315, 5, 300, 190, WCLS_TOWN_LIST, 0, 1, _gallery);
	b->owner = 1;
	b->vscroll = ScrollState{20, 5, 15};
	b->vscroll2 = ScrollState{8, 5, 1};
	b->hscroll = ScrollState{5, 10, 0};
	b->flags |= WNDF_PINNED | WNDF_RESIZING | WNDF_ARROW_FORWARD | WNDF_SECOND_BAR | WNDF_THUMB_DRAG;
	// These are the four widgets the gallery starts lowered. Buttons 6 and 8, raised in the first
	// window, are lowered instead, and the hidden button 19 is shown.
	for (uint i : {4u, 7u, 9u, 10u})
		SetWidgetLowered(b, i, false);
	SetWidgetLowered(b, 6, true);
	SetWidgetLowered(b, 8, true);
	SetWidgetDisabled(b, 11, true);
	SetWidgetHidden(b, 19, false);

	PaintWindowsInRect(0, 0, PW, PH);

	// Written before the comparison, so the colour picture is there to look at even when the test
	// fails.
	if (const char *dir = getenv("CORVANE_TEST_IMAGES"); dir != nullptr) {
		std::ofstream out(std::string(dir) + "/widgets.ppm", std::ios::binary);
		out << "P6\n" << PW << " " << PH << "\n255\n";
		for (uint8 p : screen)
			out << (char)_base_palettes[0][p].r << (char)_base_palettes[0][p].g << (char)_base_palettes[0][p].b;
	}
	const std::string path = CORVANE_SOURCE_DIR "/tests/window/data/widgets.pgm";
	const std::string got = ToPgm(screen, PW, PH);
	// Replaces the reference with the current picture and leaves the test as skipped, since
	// comparing a picture with itself would prove nothing.
	if (getenv("CORVANE_UPDATE_REFERENCE") != nullptr) {
		std::ofstream(path, std::ios::binary) << got;
		GTEST_SKIP() << "reference written to " << path;
	}
	const std::string want = corvane_test::ReadWholeFile(path);
	// The loop below reads both strings by the same index, so a difference in size has to end the
	// test here.
	ASSERT_EQ(got.size(), want.size()) << "missing reference " << path;
	size_t diff = 0;
	for (size_t i = 0; i < got.size(); i++)
		diff += got[i] != want[i];
	EXPECT_EQ(diff, 0u) << "pixels differ from the reference (palette indices); run with CORVANE_UPDATE_REFERENCE=1 and "
	                       "CORVANE_TEST_IMAGES=dir, and review dir/widgets.ppm";
}

/* The list draws its items in rows of 10: the selected one on a dark bar, separators as etched lines, disabled ones
 * hatched. */
TEST_F(WidgetPicture, DropDownListRows)
{
	UseScreen(200, 120);
	static constexpr GuiWidget combo[] = {
	    {GW_SUNKEN_TEXT, 0, 14, 0, 89, 0, 11, STR_0106_CANCEL, 0},
	    {GW_TEXT_BUTTON, 0, 14, 90, 101, 0, 11, STR_0107_OK, 0},
	    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
	};
	GuiWindow *owner = Stub(10, 10, 102, 12, WCLS_TOWN_LIST, 0, 0, combo);
	SetWindowFlash(owner, 0);
	// Item 1 is the selected one, the button is widget 1, and bit 4 disables the last item.
	OpenDropDownList(owner, _five_items, 1, 1, 1u << 4, 0);
	GuiWindow *l = LookupWindow(WCLS_DROP_LIST, 0);
	ASSERT_NE(l, nullptr);
	PaintWindowsInRect(0, 0, 200, 120);
	if (const char *dir = getenv("CORVANE_TEST_IMAGES"); dir != nullptr) {
		std::ofstream out(std::string(dir) + "/dropdown.ppm", std::ios::binary);
		out << "P6\n" << 200 << " " << 120 << "\n255\n";
		for (uint8 p : screen)
			out << (char)_base_palettes[0][p].r << (char)_base_palettes[0][p].g << (char)_base_palettes[0][p].b;
	}
	// The top of the first row, past the 2 pixels of frame; row r then covers y + 10 * r to y + 10
	// * r + 9.
	const int x = l->left, y = l->top + 2;
	EXPECT_EQ(Px(x + 2, y + 10), 0) << "the selected row's bar";
	// The separator is item 2, so its row starts at y + 20 and the two lines lie 3 and 4 pixels
	// into it.
	EXPECT_EQ(Px(x + 2, y + 23), _colour_ramps[0][3]) << "the separator's dark line";
	EXPECT_EQ(Px(x + 2, y + 24), _colour_ramps[0][7]) << "and its light line";
	int hatched = 0;
	// Looks at 19 pixels through the middle of row 4. A hatch on every second pixel meets 9 or 10
	// of them, depending on which column it starts in, so 9 is the lower limit.
	for (int i = 1; i < 20; i++)
		hatched += Px(x + i, y + 45) == _colour_ramps[0][5];
	EXPECT_GE(hatched, 9) << "the disabled row is hatched";
}
