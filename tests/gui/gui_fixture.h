/** @file gui_fixture.h A flat world with one company and a rail depot, the game's graphics and strings, and a mouse. */
#ifndef TESTS_GUI_GUI_FIXTURE_H
#define TESTS_GUI_GUI_FIXTURE_H

#include "core/game_frame.h"
#include "core/player.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "strings/strings.h"
#include "support/game_layout.h"
#include "vehicle/train_fixture.h"
#include "window/input.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/track.h"
#include "world/water.h"

#include <cstring>
#include <vector>

namespace gui_test {

class GuiWorld : public corvane_test::TrainWorld {
  protected:
	static constexpr int W = 640, H = 480;
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	std::vector<uint8> screen = std::vector<uint8>(W * H, 0);
	DrawPixelInfo saved_screen{};
	DrawPixelInfo *saved_target = nullptr;
	TileIndex depot = 0;

	void SetUp() override
	{
		TrainWorld::SetUp();
		saved_screen = _screen;
		saved_target = _target_dpi;
		_screen = DrawPixelInfo{screen.data(), 0, 0, W, H, W, 0};
		_target_dpi = &_screen;
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		_opt.landscape = 0;
		LoadSpriteTables();
		/* The colour ramps of the frames, as the interface's start reads them from the company recolour maps. */
		for (SpriteID c = PALETTE_RECOLOUR_START; c < PALETTE_RECOLOUR_START + 16; c++)
			memcpy(_colour_ramps[c - PALETTE_RECOLOUR_START], static_cast<const uint8 *>(GetRawSprite(c)) + 198, 8);
		SetupWindowSystem();
		ResetMouse();
		_cursor_state.visible = 0;
		_placement = PlacementState{};
		_interactive_player = company;
		_play_mode = PM_NORMAL;
		_patch_settings.gotodepot = true;
		ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(Line(11, 20, 14, 20, TRACKDIR_ALONG_X_TO_SW)));
		depot = s.Tile(10, 20);
	}
	void TearDown() override
	{
		CancelPlacement();
		CloseAllWindows();
		SetupWindowSystem();
		ResetMouse();
		InitSpriteHeap();
		memset(_sprite_location, 0, sizeof(_sprite_location));
		_screen = saved_screen;
		_target_dpi = saved_target;
	}
	static void ResetMouse()
	{
		_left_button_down = _right_button_down = _left_click_reported = _right_click_pending = 0;
		_pointer_mode = 0;
		_popup_menu_active = _window_drag_active = _scrollbar_drag_active = _viewport_drag_active = 0;
		_hover_window = nullptr;
		_ctrl_pressed = 0;
		_cursor_state.pos_x = _cursor_state.pos_y = 0;
		_cursor_state.delta_x = _cursor_state.delta_y = 0;
	}

	/* A player's mouse, frame by frame; points are relative to a window. */
	static void Frame() { DecodeMouseButtons(); }
	static void MoveTo(int x, int y)
	{
		_cursor_state.pos_x = x;
		_cursor_state.pos_y = y;
		Frame();
	}
	static void Press(const GuiWindow *w, int x, int y)
	{
		_left_button_down = 1;
		MoveTo(w->left + x, w->top + y);
	}
	static void Release(const GuiWindow *w, int x, int y)
	{
		_left_button_down = 0;
		_left_click_reported = 0;
		MoveTo(w->left + x, w->top + y);
	}
	static void Click(const GuiWindow *w, int x, int y)
	{
		Press(w, x, y);
		Release(w, x, y);
	}
	static void Drag(const GuiWindow *w, int x0, int y0, int x1, int y1)
	{
		Press(w, x0, y0);
		MoveTo(w->left + x1, w->top + y1);
		Release(w, x1, y1);
	}
	/** Draws every window, as a frame does, so that windows refresh what they show. */
	static void Paint() { RedrawScreenRect(0, 0, W, H); }
	static void Event(GuiWindow *w, uint8 kind)
	{
		GuiEvent e{};
		e.kind = kind;
		e.widget = -1;
		CallWindowProc(w, &e);
	}

	Vehicle *BuyStopped(uint engine) { return Buy(depot, engine); }

	/** A depot of a vehicle kind with one stopped vehicle of that kind in it. */
	struct KindDepot {
		uint8 type;
		TileIndex tile;
		uint sell_cmd;
		const Vehicle *v;
	};
	/** The first model of the slots the company can buy in the depot at the tile; the vehicle bought, or null. */
	Vehicle *BuyFirstOf(TileIndex tile, uint first, uint last, uint cmd)
	{
		for (uint e = first; e < last; e++)
			if (CommandSucceeded(s.Exec(tile, cmd, e, 0))) return GetVehicle(_new_vehicle_index);
		return nullptr;
	}
	/** Beside the rail depot a road depot, a ship depot on a little sea and a heliport's hangar, each with a vehicle. */
	std::vector<KindDepot> DepotsOfEveryKind(const Vehicle *train)
	{
		_patch_settings.max_roadveh = _patch_settings.max_aircraft = _patch_settings.max_ships = 500;
		_this_year = 1995;
		_avail_airport_mask = 0x7F;
		_patch_settings.station_spread = 64;
		const TileIndex road = s.Tile(20, 30), ship = s.Tile(41, 21), hangar = s.Tile(31, 40);
		EXPECT_TRUE(CommandSucceeded(s.Exec(road, CMD_CONSTRUCT_ROAD_DEPOT, 2, 0)));
		for (uint x = 39; x <= 44; x++)
			for (uint y = 19; y <= 23; y++)
				MakeWater(s.Tile(x, y), OWNER_SEA);
		EXPECT_TRUE(CommandSucceeded(s.Exec(ship, CMD_CONSTRUCT_SHIP_DEPOT, AXIS_ALONG_X, 0)));
		EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 40), CMD_CONSTRUCT_AIRPORT, 6, 0)));
		return {
		    {VEH_Train, depot, CMD_SELL_OFF_RAIL_VEH, train},
		    {VEH_Road, road, CMD_SELL_OFF_ROAD_VEH, BuyFirstOf(road, ROAD_ENGINES_INDEX, ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES, CMD_BUY_ROAD_VEH)},
		    {VEH_Ship, ship, CMD_SELL_OFF_SHIP, BuyFirstOf(ship, SHIP_ENGINES_INDEX, SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES, CMD_BUY_SHIP)},
		    {VEH_Aircraft, hangar, CMD_SELL_OFF_AIRCRAFT, BuyFirstOf(hangar, AIRCRAFT_ENGINES_INDEX, NUM_ENGINES, CMD_BUILD_AIRCRAFT)},
		};
	}
	/** Pixels of a window's face that no shown widget covers: there the map would show through. */
	static int UncoveredPixels(const GuiWindow *w)
	{
		int uncovered = 0;
		for (int y = 0; y < w->height; y++) {
			for (int x = 0; x < w->width; x++) {
				bool covered = false;
				for (uint i = 0; i < w->widget_count && !covered; i++) {
					const GuiWidget &wi = w->widgets[i];
					covered = !(wi.display_flags & GWF_HIDDEN) && (wi.type & GW_TYPE_MASK) != GW_NONE && x >= wi.left && x <= wi.right &&
					          y >= wi.top && y <= wi.bottom;
				}
				uncovered += !covered;
			}
		}
		return uncovered;
	}
	/** Grows a window by the player's size grip would: widgets first, then the window's own event. */
	static void Grow(GuiWindow *w, int dx, int dy)
	{
		ResizeWindowBy(w, dx, dy);
		GuiEvent e{};
		e.kind = WEV_RESIZED;
		e.width = w->width;
		e.height = w->height;
		e.dx = dx;
		e.dy = dy;
		CallWindowProc(w, &e);
	}
	/** The chain of a train as vehicle indices. */
	static std::vector<uint16> Chain(const Vehicle *v)
	{
		std::vector<uint16> out;
		for (; v != nullptr; v = v->next)
			out.push_back(v->index);
		return out;
	}
};

} // namespace gui_test

#endif /* TESTS_GUI_GUI_FIXTURE_H */
