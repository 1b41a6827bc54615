/** @file toolbar_fixture.h A small world with a company, the generated graphics and a main view, for the construction
 * toolbars; commands can be replaced by recorders that note what the toolbars send. */
#ifndef TESTS_GUI_TOOLBAR_FIXTURE_H
#define TESTS_GUI_TOOLBAR_FIXTURE_H

#include "core/command.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/spritecache.h"
#include "strings/strings.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "window/input.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace toolbar_test {

/** One command that reached its handler for real (the executing run). */
struct Sent {
	uint cmd;
	TileIndex tile;
	uint32 p1, p2;
	uint32 flags; ///< CMDF_ bits without CMDF_EXECUTE
	bool operator==(const Sent &o) const = default;
};
inline std::vector<Sent> _sent;
/** What a recorder answers: a cost, or a failure. */
inline CommandResult _recorder_result = 0;

template <uint ID> CommandResult RecordCommand(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (flags & CMDF_EXECUTE) _sent.push_back({ID, tile, p1, p2, flags & ~CMDF_EXECUTE});
	return _recorder_result;
}

inline std::ostream &operator<<(std::ostream &os, const Sent &s)
{
	return os << "{cmd " << s.cmd << " tile " << TileX(s.tile) << "," << TileY(s.tile) << " p1 0x" << std::hex << s.p1 << " p2 0x" << s.p2
	          << " flags 0x" << s.flags << std::dec << "}";
}

class ToolbarFixture : public ::testing::Test {
  protected:
	static constexpr int W = 640, H = 480;
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	std::vector<uint8> screen = std::vector<uint8>(W * H, 0);
	DrawPixelInfo saved_screen{};
	DrawPixelInfo *saved_target = nullptr;
	corvane_test::Scenario *world = nullptr;
	Owner company = 0;

	void SetUp() override
	{
		saved_screen = _screen;
		saved_target = _target_dpi;
		_screen = DrawPixelInfo{screen.data(), 0, 0, W, H, W, 0};
		_target_dpi = &_screen;
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		world = new corvane_test::Scenario(64, 64);
		LoadSpriteTables();
		company = world->AddCompany();
		world->SetMoney(company, 10000000);
		_placement = PlacementState{};
		_cursor_state.visible = 0;
		_ctrl_pressed = 0;
		_patch_settings.link_terraform_toolbar = false;
		_patch_settings.toolbar_pos = 1;
		_sent.clear();
		_recorder_result = 0;
		GuiWindow *view = LocalAllocateWindow(0, 0, W, H, MainViewStub, WCLS_MAIN_VIEW, nullptr, 0);
		AssignWindowViewport(view, 0, 0, W, H, TileXY(32, 32), 0);
	}
	void TearDown() override
	{
		CancelPlacement();
		CloseAllWindows();
		SetupWindowSystem();
		_ctrl_pressed = 0;
		delete world;
		InitSpriteHeap();
		memset(_sprite_location, 0, sizeof(_sprite_location));
		_screen = saved_screen;
		_target_dpi = saved_target;
	}

	static void MainViewStub(GuiWindow *, GuiEvent *) {}

	/** Replaces a command by a recorder. */
	template <uint ID> void Record() { world->SetCommand(ID, RecordCommand<ID>); }

	/** A released drag as the placement service reports it. */
	static void Release(GuiWindow *w, uint32 method, TileIndex start, TileIndex end, int sub_x = 8, int sub_y = 8)
	{
		GuiEvent e{};
		e.kind = WEV_PLACE_RELEASED;
		e.x = (int)(TileX(end) * TILE_SIZE) + sub_x;
		e.y = (int)(TileY(end) * TILE_SIZE) + sub_y;
		e.tile = end;
		e.start_tile = start;
		e.method = (int32)method;
		CallWindowProc(w, &e);
	}
	static void Click(GuiWindow *w, int widget, int x = 0, int y = 0)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = widget;
		e.x = x;
		e.y = y;
		CallWindowProc(w, &e);
	}
	static void Key(GuiWindow *w, uint16 keycode)
	{
		GuiEvent e{};
		e.kind = WEV_KEY;
		e.keycode = keycode;
		e.pass_on = 1;
		CallWindowProc(w, &e);
	}
	/** A click on the map that the placement sends to its owner, at a point inside the tile. */
	static void PlaceAt(GuiWindow *w, TileIndex tile, int sub_x = 8, int sub_y = 8)
	{
		_click_sub_x = (uint8)sub_x;
		_click_sub_y = (uint8)sub_y;
		GuiEvent e{};
		e.kind = WEV_PLACE_AT_TILE;
		e.x = (int)(TileX(tile) * TILE_SIZE) + sub_x;
		e.y = (int)(TileY(tile) * TILE_SIZE) + sub_y;
		e.tile = tile;
		CallWindowProc(w, &e);
	}
	/** One frame's WEV_EVERY_FRAME to every window, as the input loop sends it. */
	static void Frame()
	{
		std::vector<GuiWindow *> open(_z_windows, _last_z_window);
		for (GuiWindow *w : open) {
			if (IsWindowOpen(w)) SendBareWindowEvent(w, WEV_EVERY_FRAME);
		}
	}
	/** Draws a window as the window update would. */
	static void Redraw(GuiWindow *w) { SendBareWindowEvent(w, WEV_REDRAW); }
};

} // namespace toolbar_test

#endif /* TESTS_GUI_TOOLBAR_FIXTURE_H */
