/** @file leave_query_test.cpp The questions before abandoning a game and before quitting: their texts, buttons and keys. */
#include "gui_fixture.h"

#include "core/game_frame.h"
#include "gui/gui.h"
#include "window/input.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class LeaveQueries : public GuiWorld {
  protected:
	void TearDown() override
	{
		_requested_mode_switch = SM_NONE;
		_exit_requested = 0;
		_play_mode = PM_NORMAL;
		GuiWorld::TearDown();
	}
	static void Key(GuiWindow *w, uint16 keycode)
	{
		GuiEvent e{};
		e.kind = WEV_KEY;
		e.pass_on = 1;
		e.keycode = keycode;
		CallWindowProc(w, &e);
		EXPECT_EQ(e.pass_on, 1) << "the key goes on to the toolbar";
	}
	static bool Confirmed(uint8 cls) { return cls == WCLS_QUIT_CONFIRM ? _exit_requested != 0 : _requested_mode_switch == SM_MENU; }
	static void Reset()
	{
		_requested_mode_switch = SM_NONE;
		_exit_requested = 0;
	}
};

} // namespace

/* Each query opens once, centred; No closes it unanswered, Yes confirms and leaves it open; Return confirms both,
 * keypad Enter only the quit query, other keys neither. */
TEST_F(LeaveQueries, ButtonsAndKeysOfBothQueries)
{
	struct Query {
		uint8 cls;
		void (*open)();
		bool keypad_enter;
	} queries[] = {{WCLS_ABANDON_CONFIRM, OpenLeaveGameQuery, false}, {WCLS_QUIT_CONFIRM, OpenQuitProgramQuery, true}};
	for (const Query &q : queries) {
		SCOPED_TRACE((int)q.cls);
		Reset();
		q.open();
		GuiWindow *w = LookupWindow(q.cls, 0);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->width, 180);
		EXPECT_EQ(w->height, 92);
		EXPECT_EQ(w->left, (W - 180) / 2);
		q.open();
		EXPECT_EQ(LookupWindow(q.cls, 0), w) << "opens once";
		Paint();
		Click(w, 50, 77); // No
		EXPECT_EQ(LookupWindow(q.cls, 0), nullptr);
		EXPECT_FALSE(Confirmed(q.cls));

		q.open();
		w = LookupWindow(q.cls, 0);
		ASSERT_NE(w, nullptr);
		Click(w, 120, 77); // Yes
		EXPECT_TRUE(Confirmed(q.cls));
		EXPECT_EQ(LookupWindow(q.cls, 0), w) << "the mode switch or the exit closes it";

		struct KeyCase {
			uint16 keycode;
			bool confirms;
		} keys[] = {{WKC_RETURN, true}, {WKC_NUM_ENTER, q.keypad_enter}, {WKC_SPACE, false}, {(uint16)(WKC_RETURN | KEYMOD_CTRL), false}};
		for (const KeyCase &k : keys) {
			Reset();
			Key(w, k.keycode);
			EXPECT_EQ(Confirmed(q.cls), k.confirms) << "key " << k.keycode;
		}
		CloseWindow(w);
	}
}

/* The abandon query asks the editor's question in the scenario editor. */
TEST_F(LeaveQueries, TheEditorAsksItsOwnQuestion)
{
	auto question = [&](uint8 mode) {
		_play_mode = mode;
		OpenLeaveGameQuery();
		GuiWindow *w = LookupWindow(WCLS_ABANDON_CONFIRM, 0);
		EXPECT_NE(w, nullptr);
		Paint();
		std::vector<uint8> shown(screen.begin() + (w->top + 30) * W, screen.begin() + (w->top + 50) * W);
		CloseWindow(w);
		return shown;
	};
	EXPECT_NE(question(PM_EDITOR), question(PM_NORMAL));
}
