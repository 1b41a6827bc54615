/** @file window_fixture.h A screen in memory, an empty window system and stub windows that record what they hear. */
#ifndef TESTS_WINDOW_WINDOW_FIXTURE_H
#define TESTS_WINDOW_WINDOW_FIXTURE_H

#include "core/game_frame.h"
#include "gfx/gfx.h"
#include "window/input.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace window_test {

/** What a stub window heard. */
struct Heard {
	const GuiWindow *w;
	uint32 serial;
	GuiEvent e;
};

/** The per-class data of a stub: the colour it paints itself in. */
struct StubData {
	uint8 colour;
};

inline std::vector<Heard> _heard;
/** Runs inside a stub's procedure for every event, before it is recorded; may open and close windows. */
inline std::function<void(GuiWindow *, GuiEvent *)> _stub_action;

inline void StubWndProc(GuiWindow *w, GuiEvent *e)
{
	_heard.push_back({w, w->serial, *e});
	if (e->kind == WEV_REDRAW) {
		uint8 c = WindowData<StubData>(w).colour;
		if (c != 0) GfxFillRect(0, 0, w->width - 1, w->height - 1, c);
		if (w->widget_count != 0) DrawWindowWidgets(w);
	}
	if (_stub_action) _stub_action(w, e);
}

/** How many events of a kind a window (in its current opening) heard. */
inline int CountHeard(const GuiWindow *w, uint8 kind)
{
	int n = 0;
	for (const Heard &h : _heard)
		n += h.w == w && h.serial == w->serial && h.e.kind == kind;
	return n;
}

class WindowFixture : public ::testing::Test {
  protected:
	static constexpr int W = 640, H = 480;
	std::vector<uint8> screen = std::vector<uint8>(W * H, 0);
	DrawPixelInfo saved_screen{};
	DrawPixelInfo *saved_target = nullptr;

	void SetUp() override
	{
		saved_screen = _screen;
		saved_target = _target_dpi;
		UseScreen(W, H);
		SetupWindowSystem();
		_heard.clear();
		_stub_action = nullptr;
		ResetInput();
	}

	void TearDown() override
	{
		_stub_action = nullptr;
		CloseAllWindows();
		SetupWindowSystem();
		ResetInput();
		_screen = saved_screen;
		_target_dpi = saved_target;
	}

	void UseScreen(int w, int h)
	{
		screen.assign((size_t)w * h, 0);
		_screen = DrawPixelInfo{screen.data(), 0, 0, w, h, w, 0};
		_target_dpi = &_screen;
	}

	static void ResetInput()
	{
		_left_button_down = _right_button_down = _left_click_reported = _right_click_pending = 0;
		_pointer_mode = 0;
		_popup_menu_active = _window_drag_active = _scrollbar_drag_active = _viewport_drag_active = 0;
		_hover_window = nullptr;
		_input_this_frame = 0;
		_scroll_repeat_timer = 0;
		_cursor_state.pos_x = _cursor_state.pos_y = 0;
		_cursor_state.delta_x = _cursor_state.delta_y = 0;
		_cursor_state.wheel = 0;
		_cursor_state.fix_at = 0;
	}

	/** A stub window of a class, painting itself in a colour. */
	static GuiWindow *Stub(int x, int y, int w, int h, uint8 cls = WCLS_TOWN_LIST, uint8 colour = 0, uint32 number = 0,
	                       const GuiWidget *widgets = nullptr)
	{
		GuiWindow *win = LocalAllocateWindow(x, y, w, h, StubWndProc, cls, widgets, number);
		WindowData<StubData>(win).colour = colour;
		return win;
	}

	/** The classes of the z-order, bottom first. */
	static std::vector<int> ZClasses()
	{
		std::vector<int> v;
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
			v.push_back((*wz)->window_class);
		return v;
	}
	static std::vector<GuiWindow *> ZOrder() { return std::vector<GuiWindow *>(_z_windows, _last_z_window); }

	uint8 Px(int x, int y) const { return screen[(size_t)y * _screen.pitch + x]; }
};

} // namespace window_test

#endif /* TESTS_WINDOW_WINDOW_FIXTURE_H */
