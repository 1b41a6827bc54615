/** @file window_test.cpp The window pool: making room, z-order, placement, clipped painting, screen changes, safe walks. */
#include "window/window.h"

#include "core/console.h"
#include "core/settings.h"
#include "window/main_gui.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace window_test;

namespace {

class WindowPool : public WindowFixture {};

} // namespace

TEST_F(WindowPool, FullPoolClosesTheLowestUnpinnedOrdinaryWindow)
{
	Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	Stub(0, 0, 100, 22, WCLS_MAIN_TOOLBAR);
	Stub(0, H - 12, 100, 12, WCLS_STATUS_BAR);
	std::vector<GuiWindow *> ordinary;
	for (uint i = 0; i < 22; i++)
		ordinary.push_back(Stub(10, 30, 50, 50, WCLS_TOWN_LIST, 0, i));
	ASSERT_EQ(_last_z_window - _z_windows, 25);

	/* The lowest ordinary window goes (it hears its closing), the new one takes its record. */
	ordinary[1]->flags |= WNDF_PINNED;
	GuiWindow *first = ordinary[0];
	GuiWindow *n = Stub(10, 30, 50, 50, WCLS_TOWN_LIST, 0, 100);
	EXPECT_EQ(n, first);
	EXPECT_EQ(LookupWindow(WCLS_TOWN_LIST, 0), nullptr);
	EXPECT_NE(LookupWindow(WCLS_TOWN_LIST, 1), nullptr) << "pinned windows stay while unpinned ones can go";
	EXPECT_EQ(_z_windows[24], n);

	/* With every ordinary window pinned, the lowest pinned one goes. */
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
		(*wz)->flags |= WNDF_PINNED;
	Stub(10, 30, 50, 50, WCLS_TOWN_LIST, 0, 200);
	EXPECT_EQ(LookupWindow(WCLS_TOWN_LIST, 1), nullptr);
	EXPECT_NE(LookupWindow(WCLS_MAIN_VIEW, 0), nullptr);
	EXPECT_NE(LookupWindow(WCLS_MAIN_TOOLBAR, 0), nullptr);
	EXPECT_NE(LookupWindow(WCLS_STATUS_BAR, 0), nullptr);
}

TEST_F(WindowPool, NewWindowsOpenBelowTheNewsAndRaisingStopsBelowTheBars)
{
	Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	GuiWindow *a = Stub(10, 30, 100, 100, WCLS_TOWN_LIST);
	Stub(0, 0, 200, 22, WCLS_MAIN_TOOLBAR);
	Stub(100, H - 60, 300, 60, WCLS_NEWS);
	GuiWindow *b = Stub(50, 50, 100, 100, WCLS_STATION_LIST);
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 5, 1, 6, 4}));

	BringWindowToFront(a);
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 1, 6, 5, 4})) << "a raised window stays below the news window";
	BringWindowToFront(b);
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 1, 5, 6, 4}));
	/* A window already at the target or above it does not move. */
	BringWindowToFront(b);
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 1, 5, 6, 4}));
	BringWindowToFront(LookupWindow(WCLS_MAIN_TOOLBAR, 0));
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 5, 6, 1, 4}));
}

TEST_F(WindowPool, TemplatePositions)
{
	GuiWindow *tb = Stub(120, 0, 400, 22, WCLS_MAIN_TOOLBAR);
	struct Case {
		int16 left, top;
		int x, y;
	} cases[] = {
	    {-2, -2, (W - 101) / 2, (H - 51) / 2}, // centred
	    {-3, 30, 120 + 400 - 101, 30},         // right-aligned to the toolbar
	    {-4, 30, 120, 30},                     // at the toolbar's left
	    {-20, -30, W - 20, H - 30},            // from the right and bottom edges
	    {7, 8, 7, 8},
	};
	for (const Case &c : cases) {
		WindowTemplate t{c.left, c.top, 101, 51, WCLS_TOWN_LIST, 0, 0, nullptr, StubWndProc};
		WindowPos p = GetTemplateWindowPos(&t, 0);
		EXPECT_EQ(p.x, c.x) << c.left;
		EXPECT_EQ(p.y, c.y) << c.top;
	}
	CloseWindow(tb);

	/* A child opens 10 pixels right of and below its parent of the same number, pulled in near the right edge. */
	Stub(100, 100, 200, 100, WCLS_VEHICLE_VIEW, 0, 7);
	Stub(W - 50, 200, 200, 100, WCLS_VEHICLE_VIEW, 0, 8);
	WindowTemplate child{0, 50, 150, 80, WCLS_VEHICLE_DETAILS, WCLS_VEHICLE_VIEW, 0, nullptr, StubWndProc};
	EXPECT_EQ(GetTemplateWindowPos(&child, 7).x, 110);
	EXPECT_EQ(GetTemplateWindowPos(&child, 7).y, 110);
	EXPECT_EQ(GetTemplateWindowPos(&child, 8).x, W - 150 - 10);
	EXPECT_EQ(GetTemplateWindowPos(&child, 8).y, 210);
	EXPECT_EQ(GetTemplateWindowPos(&child, 9).x, 0) << "no parent: the template's own position";
}

TEST_F(WindowPool, AutomaticPlacementTriesTheCornerThenBesideEachWindowThenCascades)
{
	const WindowTemplate t{-1, 0, 200, 150, WCLS_TOWN_LIST, 0, 0, nullptr, StubWndProc};
	auto pos = [&]() { return GetTemplateWindowPos(&t, 0); };
	EXPECT_EQ(pos().x, 0);
	EXPECT_EQ(pos().y, 24);

	Stub(0, 0, W, H, WCLS_MAIN_VIEW); // ignored by the placement
	EXPECT_EQ(pos().y, 24);
	Stub(0, 24, 200, 150);
	EXPECT_EQ(pos().x, 202) << "right of the first window";
	EXPECT_EQ(pos().y, 24);
	Stub(202, 24, 200, 150);
	Stub(404, 24, 200, 150);
	EXPECT_EQ(pos().x, 0) << "below the first window";
	EXPECT_EQ(pos().y, 176);

	/* A screen full of windows: the loose rule lets the window stick out; with no room at all it cascades. */
	CloseAllWindows();
	Stub(0, 22, W, H - 22);
	EXPECT_EQ(pos().x, 0) << "nothing fits: cascade";
	EXPECT_EQ(pos().y, 24);
	Stub(0, 24, 10, 10);
	Stub(5, 29, 10, 10);
	EXPECT_EQ(pos().x, 10);
	EXPECT_EQ(pos().y, 34);

	CloseAllWindows();
	Stub(0, 22, W - 150, H - 22);
	WindowPos loose = pos();
	EXPECT_EQ(loose.x, W - 150 + 2) << "right of it, sticking out by less than half its width";
	EXPECT_EQ(loose.y, 22);
}

TEST_F(WindowPool, OpenWindowOnceRaisesWithAFlash)
{
	const WindowTemplate t{10, 30, 100, 100, WCLS_TOWN_LIST, 0, 0, nullptr, StubWndProc};
	GuiWindow *a = OpenWindowOnce(&t, 3);
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(GetWindowFlash(a), 3u);
	for (int i = 0; i < 3; i++)
		RunWindowFrame();
	EXPECT_EQ(GetWindowFlash(a), 0u);
	Stub(20, 40, 100, 100, WCLS_STATION_LIST);
	EXPECT_EQ(OpenWindowOnce(&t, 3), nullptr);
	EXPECT_EQ(GetWindowFlash(a), 3u);
	EXPECT_EQ(_last_z_window[-1], a);
	EXPECT_EQ(CountHeard(a, WEV_OPENED), 1);
}

/* Random stacks of windows in their own colours, painted through the clipping, equal the topmost-window picture. */
TEST_F(WindowPool, ClippedPaintingEqualsTheTopmostWindow)
{
	uint32 seed = 0x1234567;
	auto rnd = [&](int n) {
		seed = seed * 1103515245 + 12345;
		return (int)((seed >> 8) % (uint32)n);
	};
	for (int round = 0; round < 40; round++) {
		CloseAllWindows();
		std::fill(screen.begin(), screen.end(), 0);
		const int count = 1 + rnd(12);
		for (int i = 0; i < count; i++) {
			Stub(rnd(W) - 50, rnd(H) - 50, 1 + rnd(300), 1 + rnd(250), WCLS_TOWN_LIST, (uint8)(i + 1), (uint32)i);
		}
		const int l = rnd(W), t = rnd(H);
		const int r = l + 1 + rnd(W - l), b = t + 1 + rnd(H - t);
		_heard.clear();
		PaintWindowsInRect(l, t, r, b);

		std::vector<uint8> expect(W * H, 0);
		for (int y = t; y < b; y++) {
			for (int x = l; x < r; x++) {
				const GuiWindow *top = WindowAtPoint(x, y);
				if (top != nullptr) expect[y * W + x] = WindowData<StubData>(top).colour;
			}
		}
		ASSERT_EQ(screen, expect) << "round " << round;

		/* A window hidden under others in the rectangle hears no redraw. */
		for (GuiWindow *w : ZOrder()) {
			bool visible = false;
			for (int y = std::max(t, w->top); y < std::min(b, w->top + w->height) && !visible; y++) {
				for (int x = std::max(l, w->left); x < std::min(r, w->left + w->width) && !visible; x++)
					visible = WindowAtPoint(x, y) == w;
			}
			if (!visible) {
				EXPECT_EQ(CountHeard(w, WEV_REDRAW), 0) << "round " << round;
			}
		}
	}
}

TEST_F(WindowPool, ScreenChangePushesWindowsBackAndRefitsTheBars)
{
	_patch_settings.toolbar_pos = 1;
	GuiWindow *view = Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	GuiWindow *tb = Stub(0, 0, 300, 22, WCLS_MAIN_TOOLBAR);
	GuiWindow *status = Stub(0, H - 12, 300, 12, WCLS_STATUS_BAR);
	GuiWindow *game_select = Stub(0, 0, 100, 100, WCLS_GAME_SELECT);
	GuiWindow *inside = Stub(100, 60, 100, 100);
	GuiWindow *beyond = Stub(300, 200, 100, 100, WCLS_STATION_LIST);
	UseScreen(320, 240);
	RepositionWindowsForScreen(320, 240);
	EXPECT_EQ(view->width, 320);
	EXPECT_EQ(view->height, 240);
	EXPECT_EQ(tb->left, (320 - 300) / 2);
	EXPECT_EQ(status->left, 10);
	EXPECT_EQ(status->top, 228);
	EXPECT_EQ(game_select->left, 110);
	EXPECT_EQ(game_select->top, 70);
	EXPECT_EQ(inside->left, 100) << "its centre is still on the screen";
	EXPECT_EQ(inside->top, 60);
	EXPECT_EQ(beyond->left, 220);
	EXPECT_EQ(beyond->top, 140);
	_patch_settings.toolbar_pos = 0;
}

/* Procedures that open and close windows while the core walks the z-order: nobody closed hears more, nobody hears
 * twice, nobody still open is skipped. */
TEST_F(WindowPool, ProceduresMayOpenAndCloseWindowsDuringWalks)
{
	GuiWindow *a = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 1);
	GuiWindow *b = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 2);
	GuiWindow *c = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 3);
	const uint32 serial_b = b->serial;
	/* Top-down: c first; it closes b and opens two windows, one reusing b's record. */
	_stub_action = [&](GuiWindow *w, GuiEvent *e) {
		if (e->kind != WEV_GAME_TICK || w != c) return;
		CloseWindow(b);
		Stub(0, 0, 10, 10, WCLS_STATION_LIST, 0, 1);
		Stub(0, 0, 10, 10, WCLS_STATION_LIST, 0, 2);
	};
	SendTickToAllWindows();
	_stub_action = nullptr;
	int ticks_a = 0, ticks_b = 0, ticks_c = 0, ticks_new = 0;
	for (const Heard &h : _heard) {
		if (h.e.kind != WEV_GAME_TICK) continue;
		if (h.w == a) ticks_a++;
		if (h.w == b && h.serial == serial_b) ticks_b++;
		if (h.w == c) ticks_c++;
		if (h.w->window_class == WCLS_STATION_LIST) ticks_new++;
	}
	EXPECT_EQ(ticks_a, 1);
	EXPECT_EQ(ticks_b, 0);
	EXPECT_EQ(ticks_c, 1);
	EXPECT_EQ(ticks_new, 0) << "windows opened during the walk wait for the next one";

	/* A window that closes itself in its every-frame event, and one that closes all others. */
	_stub_action = [&](GuiWindow *w, GuiEvent *e) {
		if (e->kind == WEV_EVERY_FRAME && w == a) CloseWindow(w);
		if (e->kind == WEV_EVERY_FRAME && w == c) CloseWindowClass(WCLS_STATION_LIST);
	};
	_heard.clear();
	ProcessMouseState(0, 0);
	_stub_action = nullptr;
	EXPECT_EQ(LookupWindow(WCLS_TOWN_LIST, 1), nullptr);
	EXPECT_EQ(LookupWindow(WCLS_STATION_LIST, 1), nullptr);
	EXPECT_EQ(ZOrder(), (std::vector<GuiWindow *>{c}));
}

TEST_F(WindowPool, MakingRoomNeverClosesTheWindowThatAsks)
{
	std::vector<GuiWindow *> opened;
	GuiWindow *asker = Stub(0, 0, 10, 10, WCLS_TOWN_LIST, 0, 99);
	for (uint i = 0; i < 24; i++)
		Stub(0, 0, 10, 10, WCLS_STATION_LIST, 0, i);
	/* The asker is the lowest window: opening from its procedure must close another one. */
	_stub_action = [&](GuiWindow *w, GuiEvent *e) {
		if (w == asker && e->kind == WEV_USER_MESSAGE) {
			for (int i = 0; i < 30; i++)
				opened.push_back(Stub(0, 0, 10, 10, WCLS_SIGN_LIST, 0, (uint32)i));
		}
	};
	PostWindowMessage(asker, 1, 0, 0);
	_stub_action = nullptr;
	EXPECT_EQ(LookupWindow(WCLS_TOWN_LIST, 99), asker);
	EXPECT_EQ(_last_z_window - _z_windows, 25);
	EXPECT_EQ(opened.size(), 30u);
}

TEST_F(WindowPool, ClosingClearsTheHoverWindowAndTheTransientsGo)
{
	GuiWindow *a = Stub(0, 0, 100, 100, WCLS_TOWN_LIST);
	_cursor_state.pos_x = 10;
	_cursor_state.pos_y = 10;
	ProcessMouseState(0, 0);
	EXPECT_EQ(_hover_window, a);
	CloseWindow(a);
	EXPECT_EQ(_hover_window, nullptr);

	Stub(0, 0, W, H, WCLS_MAIN_VIEW);
	Stub(0, 0, 10, 10, WCLS_MAIN_TOOLBAR);
	Stub(0, 0, 10, 10, WCLS_TOOLTIP);
	Stub(0, 0, 10, 10, WCLS_GAME_SELECT);
	Stub(0, 0, 10, 10, WCLS_TOWN_LIST);
	GuiWindow *pinned = Stub(0, 0, 10, 10, WCLS_STATION_LIST);
	pinned->flags |= WNDF_PINNED;
	CloseTransientWindows();
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 1, 39, 34, 6}));
	CloseTransientAndPinnedWindows();
	EXPECT_EQ(ZClasses(), (std::vector<int>{0, 1, 39, 34}));
}

TEST_F(WindowPool, CompanyWindowsCloseAndChangeHands)
{
	GuiWindow *view = Stub(0, 0, 10, 10, WCLS_TOWN_VIEW);
	GuiWindow *list = Stub(0, 0, 10, 10, WCLS_TRAIN_LIST);
	view->owner = list->owner = 3;
	TransferWindowOwnership(3, 4);
	EXPECT_EQ(view->owner, 4);
	EXPECT_EQ(list->owner, 3) << "a vehicle list keeps its company";
	Stub(0, 0, 10, 10, WCLS_COMPANY_SALE_OFFER, 0, 3);
	CloseCompanyWindows(3);
	EXPECT_EQ(ZOrder(), (std::vector<GuiWindow *>{view}));
}
