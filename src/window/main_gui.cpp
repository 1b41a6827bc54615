/** @file main_gui.cpp The main view: interface start-up, the view's own keys, screen-size changes. */
#include "window/main_gui.h"

#include "core/console.h"
#include "core/game_frame.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/spritecache.h"
#include "window/input.h"
#include "window/viewport.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <cstring>

uint8 _colour_ramps[16][8];

/** Each company colour's recolour sprite holds its ramp at these bytes. */
static constexpr uint RAMP_OFFSET = 198;

void SetupColorsAndInitialWindow()
{
	for (SpriteID s = PALETTE_RECOLOUR_START; s < PALETTE_RECOLOUR_START + 16; s++) {
		const uint8 *raw = static_cast<const uint8 *>(GetRawSprite(s));
		assert(raw != nullptr);
		memcpy(_colour_ramps[s - PALETTE_RECOLOUR_START], raw + RAMP_OFFSET, 8);
	}
	GuiWindow *w = OpenWindowAt(0, 0, _screen.width, _screen.height, MainViewWndProc, WCLS_MAIN_VIEW, nullptr);
	/* A game and the title screen look at tile (32, 32) first, the editor at the north corner. */
	TileIndex tile = _play_mode == PM_EDITOR ? 0 : TileXY(32, 32);
	AssignWindowViewport(w, 0, 0, _screen.width, _screen.height, tile, 0);
}

void MainViewWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		if (w->viewport != nullptr) {
			PaintWindowViewport(w);
		} else {
			GfxFillRect(0, 0, w->width - 1, w->height - 1, 0);
		}
		break;
	case WEV_KEY:
		if (e->keycode == (KEYMOD_CTRL | 'Q') || e->keycode == (KEYMOD_META | 'Q')) RequestGameExit();
		if (_world_generation_active) break;
		if (e->keycode == WKC_CONSOLE) {
			IConsoleToggle();
			e->pass_on = 0;
		}
		break;
	default:
		break;
	}
}

void AlignMainToolbar(GuiWindow *w)
{
	if (w == nullptr || w->window_class != WCLS_MAIN_TOOLBAR) w = LookupWindow(WCLS_MAIN_TOOLBAR, 0);
	if (w == nullptr) return;
	switch (_patch_settings.toolbar_pos) {
	case 1:
		w->left = (_screen.width - w->width) / 2;
		break;
	case 2:
		w->left = _screen.width - w->width;
		break;
	default:
		w->left = 0;
		break;
	}
	SetDirtyBlocks(0, 0, _screen.width, w->height);
}

void ApplyNewScreenSize()
{
	_cur_resolution[0] = (uint16)_screen.width;
	_cur_resolution[1] = (uint16)_screen.height;
	RepositionWindowsForScreen(_screen.width, _screen.height);
	HandleScreenResize();
	MarkWholeScreenDirty();
}

// Stand-in: the rename queries for signs and waypoints are not built yet.
void AskSignName(Sign *) {}
void AskWaypointName(Waypoint *) {}
