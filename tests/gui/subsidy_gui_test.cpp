/** @file subsidy_gui_test.cpp The subsidy window: which line a click hits, and the view going to either end. */
#include "economy/subsidy.h"
#include "economy/town.h"
#include "gui/gui.h"
#include "gui/subsidy_gui.h"
#include "support/scenario.h"
#include "window/viewport.h"
#include "window/window_fixture.h"
#include "world/station.h"

#include <gtest/gtest.h>

using namespace window_test;

namespace {

class SubsidyWindow : public WindowFixture {
  protected:
	corvane_test::Scenario *world = nullptr;

	void SetUp() override
	{
		WindowFixture::SetUp();
		world = new corvane_test::Scenario(64, 64);
		_cursor_state.visible = 0;
		ResetSubsidies();
	}
	void TearDown() override
	{
		delete world;
		WindowFixture::TearDown();
	}
	static void ClickPanel(GuiWindow *w, int y)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = 3;
		e.x = 10;
		e.y = y;
		CallWindowProc(w, &e);
	}
};

} // namespace

TEST_F(SubsidyWindow, ClicksHitTheLinesOfOffersAndAwards)
{
	/* Offers in slots 2 and 5, awards in slots 0 and 6. */
	_subsidy_table[2] = SubsidyRecord{0, 1, 0, 1};
	_subsidy_table[5] = SubsidyRecord{0, 4, 1, 0};
	_subsidy_table[0] = SubsidyRecord{0, 14, 0, 1};
	_subsidy_table[6] = SubsidyRecord{1, 20, 1, 0};
	/* Offers from y 25, 10 each; the heading of the awards 11; then the awards, 10 each. */
	const struct {
		int y, slot;
	} with_offers[] = {{24, -1}, {25, 2}, {34, 2}, {35, 5}, {44, 5}, {45, -1}, {55, -1}, {56, 0}, {65, 0}, {66, 6}, {75, 6}, {76, -1}};
	for (const auto &c : with_offers)
		EXPECT_EQ(SubsidyAtPanelY(c.y), c.slot) << c.y;
	/* Without offers the "None" line takes the first 10. */
	_subsidy_table[2].cargo = _subsidy_table[5].cargo = SUBSIDY_FREE;
	const struct {
		int y, slot;
	} without_offers[] = {{25, -1}, {45, -1}, {46, 0}, {56, 6}, {66, -1}};
	for (const auto &c : without_offers)
		EXPECT_EQ(SubsidyAtPanelY(c.y), c.slot) << c.y;
}

TEST_F(SubsidyWindow, OpensOnceAndAClickGoesToTheSourceThenTheDestination)
{
	GuiWindow *main = Stub(0, 0, 640, 480, WCLS_MAIN_VIEW);
	AssignWindowViewport(main, 0, 0, 640, 480, TileXY(10, 10), 0);
	Station *a = GetStation(0), *b = GetStation(1);
	a->base_tile = TileXY(20, 5);
	b->base_tile = TileXY(40, 30);
	_subsidy_table[3] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 0, 1};

	OpenSubsidyOverview();
	GuiWindow *w = LookupWindow(WCLS_SUBSIDY_LIST, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 630);
	EXPECT_EQ(w->height, 127);
	OpenSubsidyOverview();
	uint open = 0;
	for (GuiWindow **z = _z_windows; z != _last_z_window; z++)
		open += (*z)->window_class == WCLS_SUBSIDY_LIST;
	EXPECT_EQ(open, 1u);

	const ViewportWindowData &d = WindowData<ViewportWindowData>(main);
	auto centred_on = [&](TileIndex t) {
		const int x = (int)TileX(t) * 16 + 8, y = (int)TileY(t) * 16 + 8;
		return d.scroll_x == 2 * (y - x) - 320 && d.scroll_y == x + y - 240;
	};
	/* No offer: "None", the heading, then the award's line at 25 + 10 + 11. */
	ClickPanel(w, 47);
	EXPECT_TRUE(centred_on(a->base_tile));
	ClickPanel(w, 47);
	EXPECT_TRUE(centred_on(b->base_tile));
	ClickPanel(w, 47);
	EXPECT_TRUE(centred_on(a->base_tile)) << "and back";
	ClickPanel(w, 30);
	EXPECT_TRUE(centred_on(a->base_tile)) << "the None line does nothing";
}
