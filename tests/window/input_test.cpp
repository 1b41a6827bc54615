/** @file input_test.cpp The mouse state machine through the SDL driver's pointer handling, and the key dispatch. */
#include "window/input.h"

#include "core/game_frame.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/settings.h"
#include "platform/video_sdl.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

/** A movable, sizable window of 100 x 80: close box, title bar, a push button, a list with its scrollbar, a size grip. */
constexpr GuiWidget _frame_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, 0, 0},
    {GW_TITLE_BAR, GWF_MOVE_RIGHT, 14, 11, 99, 0, 13, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, 49, 14, 25, 0, 0},
    {GW_PLAIN_PANEL, GWF_MOVE_BOTTOM, 14, 0, 87, 26, 79, 0, 0},
    {GW_VSCROLL, GWF_MOVE_BOTTOM, 14, 88, 99, 26, 67, 0, 0},
    {GW_SIZE_GRIP, GWF_MOVE_TOP | GWF_MOVE_BOTTOM, 14, 88, 99, 68, 79, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
constexpr uint32 FRAME_FLAGS = WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_SIZABLE;

class MouseMachine : public WindowFixture {
  protected:
	GuiWindow *Frame(int x, int y, uint8 cls = WCLS_TOWN_LIST)
	{
		GuiWindow *w = Stub(x, y, 100, 80, cls, 0, 0, _frame_widgets);
		w->template_flags = FRAME_FLAGS;
		return w;
	}
	/** One frame of input as the game frame runs it: the repeat timer falls, then the buttons are decoded. */
	static void Frame()
	{
		_scroll_repeat_timer = _scroll_repeat_timer > 3 ? _scroll_repeat_timer - 3 : 0;
		DecodeMouseButtons();
	}
	static void Move(int x, int y) { HandlePointerEvent(POINTER_MOTION, x, y, 0, false); }
	static void Down(int x, int y, int button = SDL_BUTTON_LEFT) { HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, button, false); }
	static void Up(int x, int y, int button = SDL_BUTTON_LEFT) { HandlePointerEvent(POINTER_BUTTON_UP, x, y, button, false); }
	static int Clicks(const GuiWindow *w, int widget)
	{
		int n = 0;
		for (const Heard &h : _heard)
			n += h.w == w && h.e.kind == WEV_CLICK && h.e.widget == widget;
		return n;
	}
};

} // namespace

TEST_F(MouseMachine, APressClicksOnceAndAHeldArrowRepeatsEverySecondFrame)
{
	GuiWindow *w = Frame(100, 100);
	Down(110, 120); // the push button
	for (int i = 0; i < 4; i++)
		Frame();
	EXPECT_EQ(Clicks(w, 2), 1);
	EXPECT_TRUE(IsWidgetLowered(w, 2)) << "a push button goes down";
	Up(110, 120);
	Frame();
	Down(110, 120);
	Frame();
	EXPECT_EQ(Clicks(w, 2), 2);
	Up(110, 120);
	for (int i = 0; i < 5; i++)
		Frame();
	EXPECT_EQ(CountHeard(w, WEV_TIMER_EXPIRED), 2) << "one countdown per press";
	EXPECT_TRUE(IsWidgetLowered(w, 2)) << "without auto-raise the window raises its buttons itself";
	w->template_flags |= WTPL_AUTO_RAISE;
	Down(110, 120);
	Frame();
	Up(110, 120);
	for (int i = 0; i < 4; i++)
		Frame();
	EXPECT_TRUE(IsWidgetLowered(w, 2));
	Frame();
	EXPECT_FALSE(IsWidgetLowered(w, 2)) << "five frames after the press";

	/* The scrollbar's forward arrow, held for eight frames: a step in the first frame and every second one after. */
	w->vscroll = ScrollState{20, 5, 0};
	Down(190, 100 + 66);
	int steps[8];
	for (int i = 0; i < 8; i++) {
		Frame();
		steps[i] = w->vscroll.first;
	}
	EXPECT_EQ(steps[0], 1);
	EXPECT_EQ(steps[1], 1);
	EXPECT_EQ(steps[2], 2);
	EXPECT_EQ(steps[7], 4);
	EXPECT_TRUE(w->flags & WNDF_ARROW_FORWARD);
	Up(190, 166);
	Frame();
	EXPECT_FALSE(w->flags & WNDF_ARROW_FORWARD) << "the arrow pops up the frame after the release";

	/* On the track below the thumb: a page. */
	Down(190, 100 + 52);
	Frame();
	EXPECT_EQ(w->vscroll.first, 9);
	Up(190, 152);
}

TEST_F(MouseMachine, AClickRaisesOnlyAnOverlappedWindow)
{
	GuiWindow *a = Frame(100, 100);
	GuiWindow *b = Frame(150, 150, WCLS_STATION_LIST);
	GuiWindow *c = Frame(400, 300, WCLS_SIGN_LIST);
	Stub(120, 60, 40, 30, WCLS_TOOLTIP);
	Down(420, 320);
	Frame();
	Up(420, 320);
	EXPECT_EQ(ZOrder().back()->window_class, WCLS_TOOLTIP) << "c is covered by nothing: nothing moves";
	EXPECT_EQ(ZOrder()[2], c);

	Down(105, 120);
	Frame();
	Up(105, 120);
	EXPECT_EQ(ZOrder(), (std::vector<GuiWindow *>{b, c, LookupWindow(WCLS_TOOLTIP, 0), a}));

	/* A tooltip over a window is no reason to raise it. */
	CloseWindow(a);
	CloseWindow(c);
	GuiWindow *d = Frame(300, 50, WCLS_SIGN_LIST);
	Stub(310, 55, 40, 30, WCLS_DROP_LIST);
	Frame(0, 300, WCLS_TOWN_LIST);
	Down(340, 100);
	Frame();
	Up(340, 100);
	EXPECT_NE(ZOrder().back(), d);
}

/* Moving by the title bar snaps to other windows' edges; at equal distances the window met later wins. */
TEST_F(MouseMachine, MovingSnapsAndKeepsTheTitleBarOnScreen)
{
	_patch_settings.window_snap_radius = 10;
	struct Case {
		bool second_later;
		int expect_left;
	} cases[] = {{true, 160}, {false, 150}};
	for (const Case &k : cases) {
		CloseAllWindows();
		GuiWindow *m = Frame(300, 300);
		GuiWindow *v1 = Stub(100, 100, 50, 400, WCLS_STATION_LIST); // right edge 150
		GuiWindow *v2 = Stub(260, 100, 50, 400, WCLS_SIGN_LIST);    // left edge 260 = 160 + width 100
		if (!k.second_later) BringWindowToFront(v1);
		(void)v2;
		Down(320, 305);
		Frame();
		EXPECT_TRUE(m->flags & WNDF_MOVING);
		Move(175, 305); // would put the left edge at 155: 5 from both edges
		Frame();
		EXPECT_EQ(m->left, k.expect_left);
		EXPECT_EQ(m->top, 300);
		Up(175, 305);
		Frame();
		EXPECT_FALSE(m->flags & WNDF_MOVING);
	}

	/* Far out: 13 pixels of the title bar stay on screen, and the window never goes above the top. */
	CloseAllWindows();
	GuiWindow *m = Frame(300, 300);
	Down(320, 305);
	Frame();
	Move(-600, -600);
	Frame();
	EXPECT_EQ(m->left, 13 - 99);
	EXPECT_EQ(m->top, 0);
	Move(2000, 2000);
	Frame();
	EXPECT_EQ(m->left, W - 11 - 13);
	EXPECT_EQ(m->top, H - 13);
	Up(0, 0);
	Frame();
}

TEST_F(MouseMachine, ResizingKeepsItsStepsAndTheOpeningSize)
{
	GuiWindow *w = Frame(100, 100);
	w->resize_step_x = 10;
	w->resize_step_y = 10;
	Down(190, 170); // the size grip
	Frame();
	EXPECT_TRUE(w->flags & WNDF_RESIZING);
	Move(217, 196);
	Frame();
	EXPECT_EQ(w->width, 120) << "27 pixels make two steps of 10";
	EXPECT_EQ(w->height, 100);
	EXPECT_EQ(w->widgets[1].right, 119) << "widgets with move flags follow";
	EXPECT_EQ(w->widgets[5].top, 88);
	Move(50, 50);
	Frame();
	EXPECT_EQ(w->width, 100) << "never below the opening size";
	EXPECT_EQ(w->height, 80);
	int resized = CountHeard(w, WEV_RESIZED);
	EXPECT_EQ(resized, 2);
	Up(50, 50);
	Frame();
	EXPECT_FALSE(w->flags & WNDF_RESIZING);
}

TEST_F(MouseMachine, ThumbDragAndAShortBar)
{
	GuiWindow *w = Frame(100, 100);
	w->vscroll = ScrollState{100, 10, 0};
	/* The bar runs from y 126 to 167: the thumb starts at the track's top. */
	Down(190, 137);
	Frame();
	ASSERT_TRUE(w->flags & WNDF_THUMB_DRAG);
	Move(190, 137 + 19); // track length 41 - 23 = 18 pixels; 19 pixels is the end
	Frame();
	EXPECT_EQ(w->vscroll.first, 90);
	Move(190, 137 + 9);
	Frame();
	EXPECT_EQ(w->vscroll.first, 100 * (9 + 1) / 18) << "the thumb was grabbed one pixel below the track's top";
	Up(190, 146);
	Frame();
	EXPECT_FALSE(w->flags & WNDF_THUMB_DRAG);
	EXPECT_FALSE(_scrollbar_drag_active);

	/* A bar of 22 pixels has no room for a track: dragging its thumb does nothing (and divides by nothing). */
	static constexpr GuiWidget short_bar[] = {
	    {GW_VSCROLL, 0, 14, 0, 11, 0, 21, 0, 0},
	    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
	};
	GuiWindow *s = Stub(400, 100, 12, 22, WCLS_SIGN_LIST, 0, 0, short_bar);
	s->template_flags = WTPL_WIDGET_CLICKS;
	s->vscroll = ScrollState{5, 2, 0};
	Down(405, 110);
	Frame();
	Move(405, 118);
	Frame();
	Frame();
	EXPECT_EQ(s->vscroll.first, 0);
	Up(405, 118);
	Frame();
}

TEST_F(MouseMachine, TheWheelScrollsTheListBesideItsScrollbar)
{
	GuiWindow *w = Frame(100, 100);
	w->vscroll = ScrollState{30, 5, 0};
	Move(140, 150); // over the panel, whose next widget is the scrollbar
	_cursor_state.wheel = 3;
	Frame();
	EXPECT_EQ(w->vscroll.first, 3);
	EXPECT_EQ(CountHeard(w, WEV_WHEEL), 1);
	_cursor_state.wheel = -10;
	Frame();
	EXPECT_EQ(w->vscroll.first, 0);
	w->vscroll = ScrollState{4, 5, 0};
	_cursor_state.wheel = 2;
	Frame();
	EXPECT_EQ(w->vscroll.first, 0) << "a list shorter than its rows does not scroll";
	Move(140, 110); // the title bar: no list there
	w->vscroll = ScrollState{30, 5, 0};
	_cursor_state.wheel = 2;
	Frame();
	EXPECT_EQ(w->vscroll.first, 0);
}

TEST_F(MouseMachine, TitleButtonsCloseAndTheEventsCarryNoWidgetWithoutWidgetClicks)
{
	GuiWindow *plain = Stub(300, 300, 50, 50);
	Down(310, 320);
	Frame();
	Up(310, 320);
	ASSERT_EQ(CountHeard(plain, WEV_CLICK), 1);
	for (const Heard &h : _heard) {
		if (h.e.kind == WEV_CLICK) {
			EXPECT_EQ(h.e.widget, -1);
			EXPECT_EQ(h.e.x, 10);
			EXPECT_EQ(h.e.y, 20);
		}
	}
	GuiWindow *w = Frame(100, 100);
	Down(105, 105);
	Frame();
	Up(105, 105);
	EXPECT_FALSE(IsWindowOpen(w));
	EXPECT_EQ(CountHeard(w, WEV_CLICK), 0);
}

/* While a text entry is open only text entries hear keys; keys nobody used end at the main toolbar. */
TEST_F(MouseMachine, KeysReachTheTextEntriesThenTheToolbar)
{
	GuiWindow *tb = Stub(0, 0, 100, 22, WCLS_MAIN_TOOLBAR);
	GuiWindow *list = Stub(0, 30, 100, 100, WCLS_TOWN_LIST);
	auto keys_of = [](const GuiWindow *w) { return CountHeard(w, WEV_KEY); };
	DispatchKeyPress(TranslateSdlKey(SDLK_a, 0, 0, 'a'));
	EXPECT_EQ(keys_of(list), 1);
	EXPECT_EQ(keys_of(tb), 2) << "in the walk, then as the key nobody used";

	GuiWindow *query = Stub(0, 200, 100, 40, WCLS_TEXT_QUERY);
	_stub_action = [&](GuiWindow *w, GuiEvent *e) {
		if (w == query && e->kind == WEV_KEY && e->character == 'a') e->pass_on = 0;
	};
	_heard.clear();
	DispatchKeyPress(TranslateSdlKey(SDLK_a, 0, 0, 'a'));
	EXPECT_EQ(keys_of(query), 1);
	EXPECT_EQ(keys_of(list), 0);
	EXPECT_EQ(keys_of(tb), 0);
	DispatchKeyPress(TranslateSdlKey(SDLK_F1, 0, KMOD_LSHIFT, 0));
	EXPECT_EQ(keys_of(list), 0);
	EXPECT_EQ(keys_of(tb), 1);
	for (const Heard &h : _heard) {
		if (h.w == tb) {
			EXPECT_EQ(h.e.keycode, KEYMOD_SHIFT | WKC_F1);
		}
	}
}

TEST(InputRules, FastForwardOnTabAndModifierBits)
{
	const uint8 saved_mode = _play_mode;
	_play_mode = PM_NORMAL;
	_fast_forward_on = 0;
	UpdateFastForwardKey(true, true);
	EXPECT_EQ(_fast_forward_on, 0) << "Alt+Tab belongs to the desktop";
	UpdateFastForwardKey(true, false);
	EXPECT_EQ(_fast_forward_on, 2);
	UpdateFastForwardKey(false, false);
	EXPECT_EQ(_fast_forward_on, 0);
	_play_mode = PM_TITLE;
	UpdateFastForwardKey(true, false);
	EXPECT_EQ(_fast_forward_on, 0);
	_play_mode = saved_mode;

	EXPECT_EQ(KeyModifierBits(true, true, true, true), 0xF000);
	EXPECT_EQ(KeyModifierBits(false, true, false, false), KEYMOD_CTRL);
}

TEST_F(MouseMachine, HoverRightClickAndTheToolbarMenu)
{
	GuiWindow *a = Frame(100, 100);
	a->template_flags |= WTPL_TOOLTIPS;
	GuiWindow *b = Stub(300, 100, 50, 50, WCLS_STATION_LIST);
	Move(110, 120);
	Frame();
	Move(310, 120);
	Frame();
	std::vector<GuiEvent> hover_a;
	for (const Heard &h : _heard) {
		if (h.w == a && h.e.kind == WEV_HOVER) hover_a.push_back(h.e);
	}
	ASSERT_EQ(hover_a.size(), 2u);
	EXPECT_EQ(hover_a[0].x, 10);
	EXPECT_EQ(hover_a[0].y, 20);
	EXPECT_EQ(hover_a[0].widget, 2);
	EXPECT_EQ(hover_a[1].x, -1) << "the window the cursor left hears so";
	EXPECT_EQ(hover_a[1].y, -1);
	EXPECT_EQ(CountHeard(b, WEV_HOVER), 1);

	/* A right click on a widget without a tooltip reaches the window with the widget. */
	Down(110, 120, SDL_BUTTON_RIGHT);
	Frame();
	Up(110, 120, SDL_BUTTON_RIGHT);
	bool found = false;
	for (const Heard &h : _heard) {
		if (h.w == a && h.e.kind == WEV_RIGHT_CLICK) found = h.e.widget == 2 && h.e.x == 10 && h.e.y == 20;
	}
	EXPECT_TRUE(found);

	/* An open toolbar menu follows the held button and hears the release; nothing else hears the mouse meanwhile. */
	GuiWindow *menu = Stub(0, 0, 80, 60, WCLS_TOOLBAR_MENU);
	_popup_menu_active = 1;
	_heard.clear();
	Down(20, 30);
	Frame();
	Move(25, 35);
	Frame();
	Up(25, 35);
	Frame();
	std::vector<int> kinds;
	for (const Heard &h : _heard) {
		if (h.w == menu && (h.e.kind == WEV_MENU_HOVER || h.e.kind == WEV_MENU_CHOSEN)) kinds.push_back(h.e.kind);
	}
	EXPECT_EQ(kinds, (std::vector<int>{WEV_MENU_HOVER, WEV_MENU_HOVER, WEV_MENU_CHOSEN}));
	EXPECT_EQ(_popup_menu_active, 0);
	EXPECT_EQ(CountHeard(menu, WEV_CLICK), 0);
}

TEST_F(MouseMachine, AKeyWalkSurvivesWindowsClosingEachOther)
{
	GuiWindow *low = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 1);
	GuiWindow *mid = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 2);
	GuiWindow *top = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 3);
	const uint32 mid_serial = mid->serial;
	_stub_action = [&](GuiWindow *w, GuiEvent *e) {
		if (e->kind == WEV_KEY && w == top) {
			CloseWindow(mid);
			Stub(0, 0, 10, 10, WCLS_SIGN_LIST); // takes mid's record
		}
	};
	DispatchKeyPress('x');
	_stub_action = nullptr;
	int keys_mid = 0;
	for (const Heard &h : _heard)
		keys_mid += h.w == mid && h.serial == mid_serial && h.e.kind == WEV_KEY;
	EXPECT_EQ(keys_mid, 0);
	EXPECT_EQ(CountHeard(low, WEV_KEY), 1);
	EXPECT_EQ(CountHeard(top, WEV_KEY), 1);
	EXPECT_EQ(CountHeard(LookupWindow(WCLS_SIGN_LIST, 0), WEV_KEY), 0);
}

/* Near a view's edge the view scrolls by itself, faster towards the edge; not while there was input this frame. */
TEST_F(MouseMachine, EdgeScrollingMovesTheScrollTarget)
{
	CreateMapArrays(64, 64);
	const bool saved_autoscroll = _patch_settings.autoscroll;
	const uint8 saved_mode = _play_mode;
	_patch_settings.autoscroll = true;
	_play_mode = PM_NORMAL;
	GuiWindow *view = Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	AssignWindowViewport(view, 0, 0, W, H, TileXY(32, 32), 0);
	ASSERT_NE(view->viewport, nullptr);
	ViewportWindowData &d = WindowData<ViewportWindowData>(view);

	struct Case {
		int x, y, dx, dy;
	} cases[] = {
	    {0, 200, -45, 0},    {14, 200, 3 * 14 - 45, 0}, {15, 200, 0, 0},     {W - 1, 200, 42, 0}, {W - 14, 200, 3, 0},
	    {W - 15, 200, 0, 0}, {300, 0, 0, -45},          {300, H - 1, 0, 42}, {0, 0, -45, -45},
	};
	for (const Case &c : cases) {
		const int32 x0 = d.scroll_x, y0 = d.scroll_y;
		_cursor_state.pos_x = c.x;
		_cursor_state.pos_y = c.y;
		RunInputFrame();
		EXPECT_EQ(d.scroll_x - x0, c.dx) << c.x << "," << c.y;
		EXPECT_EQ(d.scroll_y - y0, c.dy) << c.x << "," << c.y;
	}

	/* Twice as far per step at zoom 1; nothing in a frame with a click or with the setting off. */
	view->viewport->zoom = 1;
	int32 x0 = d.scroll_x;
	_cursor_state.pos_x = 0;
	_cursor_state.pos_y = 200;
	RunInputFrame();
	EXPECT_EQ(d.scroll_x - x0, -90);
	x0 = d.scroll_x;
	_cursor_state.wheel = 1;
	RunInputFrame();
	EXPECT_EQ(d.scroll_x, x0);
	_patch_settings.autoscroll = false;
	RunInputFrame();
	EXPECT_EQ(d.scroll_x, x0);
	view->flags |= WNDF_FIXED_VIEW;
	_patch_settings.autoscroll = true;
	RunInputFrame();
	EXPECT_EQ(d.scroll_x, x0) << "a fixed view never scrolls by itself";

	_patch_settings.autoscroll = saved_autoscroll;
	_play_mode = saved_mode;
}

TEST_F(MouseMachine, ThePinBoxTogglesPinning)
{
	static constexpr GuiWidget pinned_frame[] = {
	    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, 0, 0},
	    {GW_TITLE_BAR, 0, 14, 11, 87, 0, 13, 0, 0},
	    {GW_PIN_BOX, 0, 14, 88, 99, 0, 13, 0, 0},
	    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
	};
	GuiWindow *w = Stub(100, 100, 100, 14, WCLS_TOWN_LIST, 0, 0, pinned_frame);
	w->template_flags = WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX;
	for (bool expect : {true, false}) {
		Down(195, 105);
		Frame();
		Up(195, 105);
		Frame();
		EXPECT_EQ((w->flags & WNDF_PINNED) != 0, expect);
	}
	EXPECT_EQ(CountHeard(w, WEV_CLICK), 0) << "the pin box is the window core's own";
}

/* While the game is paused a construction tool ignores map clicks, unless it is the land information or sign tool or
 * the build-while-paused cheat is on. */
TEST_F(MouseMachine, PlacementClicksWhilePaused)
{
	CreateMapArrays(64, 64);
	const uint8 saved_pause = _pause_counter, saved_mode = _play_mode, saved_cheat = _cheats[CHEAT_FLOATING_TEXTS_PAUSED].value;
	_play_mode = PM_NORMAL;
	GuiWindow *view = Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	AssignWindowViewport(view, 0, 0, W, H, TileXY(32, 32), 0);
	UpdateViewportScroll(view);
	GuiWindow *tool = Stub(0, 0, 50, 30, WCLS_BUILD_TOOLBAR);
	auto placed = [&]() { return CountHeard(tool, WEV_PLACE_AT_TILE); };
	auto click_map = [&]() {
		Down(W / 2, H / 2);
		Frame();
		Up(W / 2, H / 2);
		Frame();
	};
	struct Case {
		int32 cursor;
		uint8 paused, cheat;
		bool placed;
	} cases[] = {
	    {1, 0, 0, true}, {1, 1, 0, false}, {SPR_CURSOR_QUERY, 1, 0, true}, {SPR_CURSOR_SIGN, 1, 0, true}, {1, 1, 1, true},
	};
	for (const Case &c : cases) {
		BeginPlacement(c.cursor, 1, WCLS_BUILD_TOOLBAR, 0);
		_pause_counter = c.paused;
		_cheats[CHEAT_FLOATING_TEXTS_PAUSED].value = c.cheat;
		const int before = placed();
		click_map();
		EXPECT_EQ(placed() - before, c.placed ? 1 : 0) << c.cursor << " paused " << (int)c.paused << " cheat " << (int)c.cheat;
	}
	/* On the title screen clicks on the background view do nothing at all. */
	_play_mode = PM_TITLE;
	_pause_counter = 0;
	BeginPlacement(1, 1, WCLS_BUILD_TOOLBAR, 0);
	const int before = placed();
	click_map();
	EXPECT_EQ(placed(), before);
	CancelPlacement();
	_pause_counter = saved_pause;
	_play_mode = saved_mode;
	_cheats[CHEAT_FLOATING_TEXTS_PAUSED].value = saved_cheat;
}
