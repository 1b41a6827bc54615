/** @file viewport_window_test.cpp Viewport windows: the pool, screen and world points, targets, scrolling and clicks. */
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "support/scenario.h"
#include "window/viewport.h"
#include "window_fixture.h"
#include "world/signs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace window_test;

namespace {

class ViewportWindows : public WindowFixture {
  protected:
	corvane_test::Scenario *world = nullptr;

	void SetUp() override
	{
		WindowFixture::SetUp();
		world = new corvane_test::Scenario(64, 64);
		_cursor_state.visible = 0;
	}
	void TearDown() override
	{
		delete world;
		WindowFixture::TearDown();
	}

	/** A window with a viewport over all of it, looking at tile (10, 10). */
	static GuiWindow *View(int x, int y, int w, int h, uint8 cls = WCLS_EXTRA_VIEWPORT)
	{
		GuiWindow *win = Stub(x, y, w, h, cls);
		AssignWindowViewport(win, 0, 0, w, h, TileXY(10, 10), 0);
		return win;
	}
};

/** A hill with steep corners: corner heights by their distance from (30, 30). */
void ShapeHill(corvane_test::Scenario &s)
{
	s.ShapeLand([](uint x, uint y) { return (uint)std::max(0, 6 - std::max(std::abs((int)x - 30), std::abs((int)y - 30)) / 2); });
}

TEST_F(ViewportWindows, EveryTileCentreMapsBackToItsTileAtEveryZoom)
{
	for (bool hill : {false, true}) {
		if (hill) ShapeHill(*world);
		for (uint zoom = 0; zoom <= 2; zoom++) {
			SCOPED_TRACE(::testing::Message() << (hill ? "hill" : "flat") << " zoom " << zoom);
			MapViewport vp{};
			vp.width = vp.height = 8000 >> zoom;
			vp.zoom = (uint16)zoom;
			vp.virtual_width = vp.width << zoom;
			vp.virtual_height = vp.height << zoom;
			vp.virtual_left = -4000;
			vp.virtual_top = -400;
			int misses = 0;
			for (uint ty = 1; ty < 62; ty++) {
				for (uint tx = 1; tx < 62; tx++) {
					const int x = (int)tx * 16 + 8, y = (int)ty * 16 + 8;
					const int z = (int)GetPointZ((uint)x, (uint)y);
					const int sx = (RemapX(x, y) - vp.virtual_left) >> zoom;
					const int sy = (RemapY(x, y, z) - vp.virtual_top) >> zoom;
					WorldPoint pt = ScreenToWorldPoint(&vp, sx, sy);
					misses += pt.x < 0 || TileVirtXY((uint)pt.x, (uint)pt.y) != TileXY(tx, ty);
				}
			}
			EXPECT_EQ(misses, 0);
		}
	}
	MapViewport vp{};
	vp.left = 10;
	vp.top = 10;
	vp.width = vp.height = vp.virtual_width = vp.virtual_height = 100;
	EXPECT_EQ(ScreenToWorldPoint(&vp, 9, 50).x, -1);
	EXPECT_EQ(ScreenToWorldPoint(&vp, 110, 50).x, -1);
	/* Points beyond the map's far edges are held on it. */
	vp.virtual_left = 0;
	vp.virtual_top = 5000;
	WorldPoint far = ScreenToWorldPoint(&vp, 60, 60);
	EXPECT_LE(far.x, 64 * 16 - 1);
	EXPECT_LE(far.y, 64 * 16 - 1);
}

TEST_F(ViewportWindows, TargetsBeyondTheEdgeArePulledBackOverTheMap)
{
	GuiWindow *w = View(0, 0, 200, 100);
	ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	const MapViewport *vp = w->viewport;
	struct Case {
		int x, y;               ///< the target
		int centre_x, centre_y; ///< the world point its centre ends on
	} cases[] = {
	    {-100000, -100000, 0, 0},           // beyond the north corner
	    {100000, 100000, 63 * 16, 63 * 16}, // beyond the south corner
	    {-6100, 950, 63 * 16, 0},           // beyond the edge of the last x
	    {5900, 950, 0, 63 * 16},            // beyond the edge of the last y
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "target " << c.x << "," << c.y);
		d.scroll_x = c.x;
		d.scroll_y = c.y;
		UpdateViewportScroll(w);
		EXPECT_EQ(vp->virtual_left, d.scroll_x);
		EXPECT_EQ(vp->virtual_top, d.scroll_y);
		const int cx = d.scroll_x + vp->virtual_width / 2, cy = d.scroll_y + vp->virtual_height / 2;
		EXPECT_EQ((2 * cy - cx) / 4, c.centre_x);
		EXPECT_EQ((2 * cy + cx) / 4, c.centre_y);
	}
	/* A target over the map stays. */
	d.scroll_x = 100;
	d.scroll_y = 300;
	UpdateViewportScroll(w);
	EXPECT_EQ(d.scroll_x, 100);
	EXPECT_EQ(d.scroll_y, 300);

	/* A view following a vehicle that is gone stops following and stays where it is. */
	d.follow_vehicle = 5;
	UpdateViewportScroll(w);
	EXPECT_EQ(d.follow_vehicle, 0xFFFF);
	EXPECT_EQ(d.scroll_x, 100);
	EXPECT_EQ(d.scroll_y, 300);
}

TEST_F(ViewportWindows, CentringSetsTheTargetAndSaysWhetherItMoved)
{
	GuiWindow *main = View(0, 0, 640, 480, WCLS_MAIN_VIEW);
	const ViewportWindowData &d = WindowData<ViewportWindowData>(main);
	EXPECT_TRUE(CentreMainViewOnTile(TileXY(20, 5)));
	const int x = 20 * 16 + 8, y = 5 * 16 + 8;
	EXPECT_EQ(d.scroll_x, 2 * (y - x) - 320);
	EXPECT_EQ(d.scroll_y, x + y - 240);
	EXPECT_FALSE(CentreMainViewOnTile(TileXY(20, 5)));
}

/** A view window that paints itself in colour 200 (its per-class data is the view's). */
void PaintedViewProc(GuiWindow *w, GuiEvent *e)
{
	if (e->kind == WEV_REDRAW) GfxFillRect(0, 0, w->width - 1, w->height - 1, 200);
}

TEST_F(ViewportWindows, MovingAViewScrollsOnlyItsUncoveredParts)
{
	GuiWindow *main = LocalAllocateWindow(0, 0, W, H, PaintedViewProc, WCLS_MAIN_VIEW, nullptr, 0);
	AssignWindowViewport(main, 0, 0, W, H, TileXY(10, 10), 0);
	Stub(200, 100, 100, 100, WCLS_TOWN_LIST, 100);
	auto pattern = [](int x, int y) { return (uint8)(1 + (x * 3 + y * 7) % 97); };
	auto fill = [&] {
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				screen[(size_t)y * W + x] = pattern(x, y);
	};

	/* The view moves 8 pixels to the right: the picture moves left. The parts around the window above scroll each on
	 * its own, what scrolls in is redrawn (200), the covered part is left alone. */
	fill();
	SetViewportPosition(main, main->viewport->virtual_left + 8, main->viewport->virtual_top);
	struct Part {
		int l, t, r, b;
	} parts[] = {{0, 0, 200, H}, {300, 0, W, H}, {200, 0, 300, 100}, {200, 200, 300, H}};
	int wrong = 0;
	for (int y = 0; y < H; y++) {
		for (int x = 0; x < W; x++) {
			uint8 want = pattern(x, y);
			for (const Part &p : parts) {
				if (x >= p.l && x < p.r && y >= p.t && y < p.b) want = x + 8 < p.r ? pattern(x + 8, y) : 200;
			}
			wrong += Px(x, y) != want;
		}
	}
	EXPECT_EQ(wrong, 0);

	/* Up by 3 at zoom 0: the strip at the top is redrawn. */
	fill();
	SetViewportPosition(main, main->viewport->virtual_left, main->viewport->virtual_top - 3);
	EXPECT_EQ(Px(10, 1), 200);
	EXPECT_EQ(Px(10, 50), pattern(10, 47));
	EXPECT_EQ(Px(250, 150), pattern(250, 150));

	/* A move by the whole width redraws all it may. */
	fill();
	SetViewportPosition(main, main->viewport->virtual_left + W, main->viewport->virtual_top);
	wrong = 0;
	for (int y = 0; y < H; y++) {
		for (int x = 0; x < W; x++) {
			const bool covered = x >= 200 && x < 300 && y >= 100 && y < 200;
			wrong += Px(x, y) != (covered ? pattern(x, y) : 200);
		}
	}
	EXPECT_EQ(wrong, 0);
}

TEST_F(ViewportWindows, DirtyMarksReachEveryViewShowingThePoint)
{
	GuiWindow *a = View(0, 0, 300, 200);
	GuiWindow *b = View(320, 240, 300, 200);
	b->viewport->zoom = 1;
	b->viewport->virtual_width = 600;
	b->viewport->virtual_height = 400;
	a->viewport->virtual_left = b->viewport->virtual_left = -150;
	a->viewport->virtual_top = b->viewport->virtual_top = 0;
	memset(_dirty_grid, 0, sizeof(_dirty_grid));
	MarkTileIndexDirty(TileXY(4, 4)); // at virtual (0, 128)
	auto dirty = [](int x, int y) { return _dirty_grid[(y / DIRTY_BLOCK_HEIGHT) * DIRTY_GRID_COLUMNS + x / DIRTY_BLOCK_WIDTH] != 0; };
	EXPECT_TRUE(dirty(150, 128));
	EXPECT_TRUE(dirty(320 + 75, 240 + 64));
	EXPECT_FALSE(dirty(150, 180));
	EXPECT_FALSE(dirty(320 + 75, 240 + 100));
}

TEST_F(ViewportWindows, AFullPoolClosesTheLowestOrdinaryViewWindow)
{
	View(0, 0, W, H, WCLS_MAIN_VIEW);
	std::vector<GuiWindow *> views;
	for (int i = 0; i < 22; i++)
		views.push_back(View(10 + i, 30, 50, 50));
	EXPECT_EQ(_active_viewports, (1u << MAX_VIEWPORTS) - 1);
	views[0]->flags |= WNDF_PINNED;

	GuiWindow *asking = Stub(0, 30, 50, 50, WCLS_EXTRA_VIEWPORT);
	AssignWindowViewport(asking, 0, 0, 50, 50, 0, 0);
	ASSERT_NE(asking->viewport, nullptr);
	EXPECT_TRUE(IsWindowOpen(views[0]));  // pinned
	EXPECT_FALSE(IsWindowOpen(views[1])); // the lowest unpinned one
	EXPECT_NE(LookupWindow(WCLS_MAIN_VIEW, 0), nullptr);

	/* With every other one pinned, a pinned one goes. */
	asking->flags |= WNDF_PINNED;
	for (GuiWindow *v : views) {
		if (IsWindowOpen(v)) v->flags |= WNDF_PINNED;
	}
	GuiWindow *one_more = Stub(0, 30, 50, 50, WCLS_EXTRA_VIEWPORT);
	AssignWindowViewport(one_more, 0, 0, 50, 50, 0, 0);
	ASSERT_NE(one_more->viewport, nullptr);
	EXPECT_FALSE(IsWindowOpen(views[0]));
	EXPECT_TRUE(IsWindowOpen(asking));
}

std::vector<TileIndex> _clicked_tiles;
void RecordTileClick(TileIndex tile)
{
	_clicked_tiles.push_back(tile);
}

TEST_F(ViewportWindows, ClicksReachLabelsFirstThenTheTile)
{
	corvane_test::FakeTileType clickable;
	clickable.procs.handle_tile_click = RecordTileClick;
	world->SetTileType(MP_CLEAR, &clickable.procs);
	_clicked_tiles.clear();

	GuiWindow *w = View(0, 0, W, H, WCLS_MAIN_VIEW);
	MapViewport *vp = w->viewport;
	vp->virtual_left = -320;
	vp->virtual_top = 0;
	/* The centre of tile (8, 6) is at virtual (-64, 240): screen (256, 240). */
	HandleViewportClick(vp, 256, 240);
	ASSERT_EQ(_clicked_tiles.size(), 1u);
	EXPECT_EQ(_clicked_tiles[0], TileXY(8, 6));

	/* A sign's label over the tile takes the click; at zoom 2 by its small-font width. */
	const uint8 saved_opt = _display_opt;
	_display_opt |= 1 << DO_SHOW_SIGNS;
	Sign *si = ObtainSign();
	ASSERT_NE(si, nullptr);
	si->text = 1;
	si->label = ViewportSign{-40, 200, 10, 5};
	vp->zoom = 2;
	vp->virtual_left = -320 * 4;
	vp->virtual_top = 0;
	/* Screen (u, v) tests virtual (4u + 12 - 1280, 4v + 12): the label spans x -40 .. -21, y 200 .. 223. */
	const struct {
		int u, v;
		bool label;
	} clicks[] = {{310, 47, true}, {311, 52, true}, {306, 47, false}, {315, 47, false}, {310, 46, false}, {310, 53, false}};
	for (const auto &c : clicks) {
		SCOPED_TRACE(::testing::Message() << "click " << c.u << "," << c.v);
		_clicked_tiles.clear();
		HandleViewportClick(vp, c.u, c.v);
		EXPECT_EQ(_clicked_tiles.empty(), c.label);
	}
	si->text = 0;
	_display_opt = saved_opt;
}

} // namespace
