/** @file title_gui_test.cpp The title screen's menu: the climate buttons, the difficulty label and where every button
 * leads. */
#include "gui_fixture.h"

#include "core/game_frame.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "window/misc_gui.h"

#include <gtest/gtest.h>

#include <string>

using namespace gui_test;

namespace {

class TitleMenu : public GuiWorld {
  protected:
	GameOptions saved_options{};
	void SetUp() override
	{
		GuiWorld::SetUp();
		saved_options = _newgame_options;
	}
	void TearDown() override
	{
		_newgame_options = saved_options;
		_exit_requested = 0;
		_play_mode = PM_NORMAL;
		GuiWorld::TearDown();
	}
	static GuiWindow *Open()
	{
		OpenTitleMenu();
		GuiWindow *w = LookupWindow(WCLS_GAME_SELECT, 0);
		EXPECT_NE(w, nullptr);
		return w;
	}
	static uint LoweredClimates(const GuiWindow *w)
	{
		uint mask = 0;
		for (uint i = 0; i < 4; i++)
			if (IsWidgetLowered(w, 8 + i)) mask |= 1u << i;
		return mask;
	}
	static bool DrewText(GuiWindow *w, const std::string &text)
	{
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.text == text) return true;
		return false;
	}
};

} // namespace

/* The menu opens centred; each climate button makes its climate the next game's, and after the redraw exactly that
 * button is lowered, whichever was lowered before. */
TEST_F(TitleMenu, ExactlyOneClimateButtonIsLowered)
{
	_newgame_options.landscape = 2;
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 336);
	EXPECT_EQ(w->height, 195);
	EXPECT_EQ(w->left, (W - 336) / 2);
	EXPECT_EQ(LoweredClimates(w), 1u << 2);
	const int climate_x[4] = {10, 90, 170, 250};
	for (uint climate : {1u, 3u, 0u, 0u, 2u}) {
		SCOPED_TRACE(climate);
		Click(w, climate_x[climate] + 30, 100);
		EXPECT_EQ(_newgame_options.landscape, climate);
		Paint();
		EXPECT_EQ(LoweredClimates(w), 1u << climate);
	}
	/* The climate panel's gaps and the panel itself change nothing. */
	Click(w, 88, 100);
	Click(w, 5, 190);
	EXPECT_EQ(_newgame_options.landscape, 2);
}

/* The difficulty button names the next game's level, and follows a change made elsewhere at the next redraw. */
TEST_F(TitleMenu, DifficultyLabelFollowsTheLevel)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	const char *names[4] = {"Difficulty (Easy)", "Difficulty (Medium)", "Difficulty (Hard)", "Difficulty (Custom)"};
	for (uint level = 0; level < 4; level++) {
		_newgame_options.diff_level = (uint8)level;
		EXPECT_TRUE(DrewText(w, names[level])) << level;
	}
}

/* Every text button opens the window it names, told apart by its caption where several share a class. */
TEST_F(TitleMenu, EveryButtonReachesItsWindow)
{
	struct Case {
		int x, y;
		uint8 cls;        ///< a window of this class opens
		StringId caption; ///< with this caption (0: the error box, checked by its heading)
	} cases[] = {
	    {50, 27, WCLS_WORLD_SETUP, STR_B0B0_WORLD_GENERATION},
	    {200, 27, WCLS_FILE_DIALOG, STR_4001_LOAD_GAME},
	    {50, 45, WCLS_FILE_DIALOG, STR_02BE_LOAD_SCENARIO},
	    {200, 45, WCLS_FILE_DIALOG, STR_4011_CHOOSE_HEIGHTMAP},
	    {50, 63, WCLS_WORLD_SETUP, STR_B0D9_CREATE_SCENARIO},
	    {200, 63, WCLS_ERROR_BOX, 0},
	    {50, 144, WCLS_SETTINGS_DIALOG, STR_BB00_GAME_OPTIONS_CAPTION},
	    {200, 144, WCLS_SETTINGS_DIALOG, STR_BB20_DIFFICULTY_CAPTION},
	    {50, 162, WCLS_SETTINGS_DIALOG, STR_BB38_ADVANCED_SETTINGS_CAPTION},
	    {200, 162, WCLS_SETTINGS_DIALOG, STR_B025_EXTENSION_SETTINGS},
	};
	_patch_settings.errmsg_duration = 5;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.x * 1000 + c.y);
		GuiWindow *w = Open();
		ASSERT_NE(w, nullptr);
		Click(w, c.x, c.y);
		const GuiWindow *opened = nullptr;
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
			if ((*wz)->window_class == c.cls) opened = *wz;
		ASSERT_NE(opened, nullptr);
		if (c.cls == WCLS_ERROR_BOX) {
			EXPECT_EQ(_error_box.heading, STR_04F9_THIS_IS_NOT_AVAILABLE);
		} else {
			StringId caption = 0;
			for (uint i = 0; i < opened->widget_count; i++)
				if ((opened->widgets[i].type & GW_TYPE_MASK) == GW_TITLE_BAR) caption = opened->widgets[i].data;
			EXPECT_EQ(caption, c.caption);
		}
		CloseAllWindows();
	}
}

/* On the title screen the quit button ends the program without asking. */
TEST_F(TitleMenu, QuitEndsTheProgramAtOnce)
{
	_play_mode = PM_TITLE;
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	Click(w, 160, 180);
	EXPECT_EQ(_exit_requested, 1);
	EXPECT_EQ(LookupWindow(WCLS_QUIT_CONFIRM, 0), nullptr);
}
