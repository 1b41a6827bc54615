/** @file title_gui_test.cpp The title screen's menu: the climate buttons, the difficulty label and where every button
 * leads. */
#include "gui_fixture.h"

#include "core/game_frame.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "window/misc_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gui_test;

namespace {

std::vector<std::string> _reached;

class TitleMenu : public GuiWorld {
  protected:
	GameOptions saved_options{};
	void SetUp() override
	{
		GuiWorld::SetUp();
		saved_options = _newgame_options;
		_reached.clear();
		_standin_opener_hook = [](const char *name) { _reached.push_back(name); };
	}
	void TearDown() override
	{
		_standin_opener_hook = nullptr;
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

/* Every text button leads where it says: the windows of the game, and the openers of those still to come. */
TEST_F(TitleMenu, EveryButtonReachesItsWindow)
{
	struct Case {
		int x, y;
		uint8 cls;          ///< a window of this class opens, or
		const char *opener; ///< this stand-in is reached
	} cases[] = {
	    {50, 27, WCLS_WORLD_SETUP, "OpenGenWorldRandomWindow"},
	    {200, 27, WCLS_FILE_DIALOG, "ShowSaveLoadDialog"},
	    {50, 45, WCLS_FILE_DIALOG, "ShowSaveLoadDialog"},
	    {200, 45, WCLS_FILE_DIALOG, "ShowSaveLoadDialog"},
	    {50, 63, WCLS_WORLD_SETUP, "OpenScenarioSetupWindow"},
	    {200, 63, WCLS_ERROR_BOX, nullptr},
	    {50, 144, WCLS_SETTINGS_DIALOG, "OpenGeneralOptionsWindow"},
	    {200, 144, WCLS_SETTINGS_DIALOG, "OpenDifficultySettingsWindow"},
	    {50, 162, WCLS_SETTINGS_DIALOG, "OpenPatchesSelectionWindow"},
	    {200, 162, WCLS_SETTINGS_DIALOG, "OpenBSXSettingsWindow"},
	};
	_patch_settings.errmsg_duration = 5;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.x * 1000 + c.y);
		GuiWindow *w = Open();
		ASSERT_NE(w, nullptr);
		_reached.clear();
		Click(w, c.x, c.y);
		bool found = false;
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
			if ((*wz)->window_class == c.cls) found = true;
		for (const std::string &name : _reached)
			if (c.opener != nullptr && name == c.opener) found = true;
		EXPECT_TRUE(found);
		if (c.cls == WCLS_ERROR_BOX) {
			EXPECT_EQ(_error_box.heading, STR_04F9_THIS_IS_NOT_AVAILABLE);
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
