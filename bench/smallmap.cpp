/**
 * @file smallmap.cpp Benchmark: the small map window redrawn in contours (frame, legend, tiles, marker) on a world of
 * 2048 x 2048 tiles against the same window on 256 x 256, in one run. The "ratio" counter is the big world's time over
 * the small one's; the redraw walks the window's pixels, not the map, so it is meant to stay at most 1.5.
 */
#include "support/game_data.h"

#include "core/game_main.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gui/gui.h"
#include "gui/smallmap_gui.h"
#include "strings/strings.h"
#include "window/main_gui.h"
#include "window/viewport.h"
#include "window/window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what)
{
	fprintf(stderr, "benchmark failed: %s\n", what);
	exit(1);
}

constexpr int W = 640, H = 480;
std::vector<uint8> _bench_screen(W *H);

/** The game's graphics and strings, a screen in memory and an empty window system; once. */
void SetUpInterface()
{
	if (!bench_tree::UseGameDataDirOnce(Fail)) return;
	_opt.landscape = 0;
	LoadSpriteTables();
	bench_tree::LoadGameLanguage(Fail);
	_screen = DrawPixelInfo{_bench_screen.data(), 0, 0, W, H, W, 0};
	_target_dpi = &_screen;
}

/** A world of size x size tiles with every height in bands, the main view on its middle and the small map centred on
 * the main view. */
GuiWindow *OpenOnWorld(uint size)
{
	CreateMapArrays(size, size);
	ResetLandscape();
	for (uint y = 0; y < size - 1; y++)
		for (uint x = 0; x < size - 1; x++)
			SetTileHeight(TileXY(x, y), ((x / 7) + (y / 5)) % 16);
	SetupWindowSystem();
	GuiWindow *main = OpenWindowAt(0, 0, W, H, MainViewWndProc, WCLS_MAIN_VIEW, nullptr);
	AssignWindowViewport(main, 0, 0, W, H, TileXY(size / 2, size / 2), 0);
	if (main->viewport == nullptr) Fail("opening the main view");
	/* The view is where it scrolls to, as after its first frame. */
	main->viewport->virtual_left = WindowData<ViewportWindowData>(main).scroll_x;
	main->viewport->virtual_top = WindowData<ViewportWindowData>(main).scroll_y;
	_minimap_mode = MINIMAP_CONTOURS;
	OpenMiniMapWindow();
	GuiWindow *w = LookupWindow(WCLS_MINIMAP, 0);
	if (w == nullptr) Fail("opening the small map");
	return w;
}

/** Seconds for n redraws of the window; checks that the map area was coloured. */
double TimeRedraws(GuiWindow *w, int n)
{
	auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < n; i++) {
		RedrawScreenRect(w->left, w->top, w->left + w->width, w->top + w->height);
		benchmark::ClobberMemory();
	}
	const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	/* A map of black is no measurement: the middle row of the map area must show the contour colours. */
	const uint8 *row = &_bench_screen[(size_t)((w->top + 17 + 80) * W + w->left + 3)];
	if (std::count(row, row + 440, 0) > 40) Fail("the small map drew no tiles");
	return t;
}

void BM_SmallMapRedrawBigAgainstSmallWorld(benchmark::State &state)
{
	SetUpInterface();
	constexpr int REDRAWS = 20;
	double small = 0, big = 0;
	for (auto _ : state) {
		GuiWindow *w = OpenOnWorld(256);
		TimeRedraws(w, 2); // warm
		small += TimeRedraws(w, REDRAWS);
		w = OpenOnWorld(2048);
		TimeRedraws(w, 2);
		const double t = TimeRedraws(w, REDRAWS);
		big += t;
		state.SetIterationTime(t);
	}
	CloseAllWindows();
	state.counters["ratio"] = small > 0 ? big / small : 0;
	state.counters["small_us_per_redraw"] = small / state.iterations() / REDRAWS * 1e6;
	state.counters["big_us_per_redraw"] = big / state.iterations() / REDRAWS * 1e6;
}
BENCHMARK(BM_SmallMapRedrawBigAgainstSmallWorld)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

} // namespace
