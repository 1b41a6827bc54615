/** @file viewport_gui_test.cpp Extra viewports: their numbers, the middle they open on, zoom, the copy buttons, resizing. */
#include "gui_fixture.h"

#include "gui/gui.h"
#include "window/main_gui.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class ExtraViewports : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		main = OpenWindowAt(0, 0, W, H, MainViewWndProc, WCLS_MAIN_VIEW, nullptr);
		AssignWindowViewport(main, 0, 0, W, H, s.Tile(32, 32), 0);
		ASSERT_NE(main->viewport, nullptr);
	}
	static ViewportWindowData &View(GuiWindow *w) { return WindowData<ViewportWindowData>(w); }
	static void ClickWidget(GuiWindow *w, uint widget)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = (int)widget;
		CallWindowProc(w, &e);
	}
	GuiWindow *main = nullptr;
};

} // namespace

/* Views take the lowest free number and are captioned from 1; a new one shows the middle of the main view. */
TEST_F(ExtraViewports, NumberedFromTheLowestFreeAndOpenedOnTheMainViewsMiddle)
{
	View(main).scroll_x = 1000;
	View(main).scroll_y = 600;
	OpenSecondViewportWindow();
	OpenSecondViewportWindow();
	GuiWindow *first = LookupWindow(WCLS_EXTRA_VIEWPORT, 0), *second = LookupWindow(WCLS_EXTRA_VIEWPORT, 1);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->width, 300);
	EXPECT_EQ(first->height, 268);
	ASSERT_NE(first->viewport, nullptr);
	EXPECT_EQ(first->viewport->width, 294);
	EXPECT_EQ(first->viewport->height, 214);
	EXPECT_EQ(first->viewport->left, first->left + 3);
	EXPECT_EQ(first->viewport->top, first->top + 17);
	EXPECT_EQ(View(first).scroll_x, 1000 + (640 - 294) / 2);
	EXPECT_EQ(View(first).scroll_y, 600 + (480 - 214) / 2);
	Paint();
	EXPECT_EQ(GetDParam(0), 2u) << "the second view was drawn last, captioned 2";

	CloseWindow(first);
	OpenSecondViewportWindow();
	EXPECT_NE(LookupWindow(WCLS_EXTRA_VIEWPORT, 0), nullptr) << "number 0 is taken again";
	EXPECT_EQ(LookupWindow(WCLS_EXTRA_VIEWPORT, 2), nullptr);
}

/* Zoom buttons follow the view's zoom; the copy buttons share the middle of both views either way; growing the window
 * grows the view in real and virtual pixels. */
TEST_F(ExtraViewports, ZoomCopyAndResize)
{
	OpenSecondViewportWindow();
	GuiWindow *w = LookupWindow(WCLS_EXTRA_VIEWPORT, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_TRUE(IsWidgetDisabled(w, 5)) << "a new view is as close as it goes";
	ClickWidget(w, 6);
	EXPECT_EQ(w->viewport->zoom, 1);
	EXPECT_FALSE(IsWidgetDisabled(w, 5));
	EXPECT_EQ(w->viewport->virtual_width, 294 * 2);
	ClickWidget(w, 6);
	EXPECT_TRUE(IsWidgetDisabled(w, 6)) << "at the farthest zoom";
	EXPECT_EQ(main->viewport->zoom, 0) << "the main view keeps its zoom";

	View(w).scroll_x = 5000;
	View(w).scroll_y = 3000;
	ClickWidget(w, 7);
	EXPECT_EQ(View(main).scroll_x, 5000 - (640 - 294 * 4) / 2);
	EXPECT_EQ(View(main).scroll_y, 3000 - (480 - 214 * 4) / 2);
	View(main).scroll_x = 200;
	View(main).scroll_y = 100;
	ClickWidget(w, 8);
	EXPECT_EQ(View(w).scroll_x, 200 + (640 - 294 * 4) / 2);
	EXPECT_EQ(View(w).scroll_y, 100 + (480 - 214 * 4) / 2);

	Grow(w, 40, 20);
	EXPECT_EQ(w->viewport->width, 334);
	EXPECT_EQ(w->viewport->height, 234);
	EXPECT_EQ(w->viewport->virtual_width, 334 * 4);
	EXPECT_EQ(w->viewport->virtual_height, 234 * 4);
	EXPECT_EQ(UncoveredPixels(w), 0);
}
