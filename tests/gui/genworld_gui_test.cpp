/** @file genworld_gui_test.cpp The world-generation windows: drop-downs, value boxes, the seed, the heightmap size. */
#include "core/command.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/player.h"
#include "core/settings.h"
#include "gui/genworld_gui.h"
#include "gui/gui.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane_test;

namespace {

// Sends made-up events to the random-world form and checks the new-game settings they change, then
// calls the seed, mode and heightmap functions directly. SetUp builds a title-screen state for the
// window tests, which open the form and drive it through Click, Choose and Type. These pass one
// event each to the window procedure, so the tests depend on widget numbers, not on screen
// positions. Results are read from the globals _newgame_options and _newgame_patch_settings.
class GenWorldWindow : public ::testing::Test {
  protected:
	GameLayout layout;
	ScopedDataDir data_dir{layout.Dir() + "/data"};
	void SetUp() override
	{
		// A static local, so the language pack is loaded once per process and a failed load fails
		// each later test of this fixture too.
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		LoadFromConfig(layout.File("none.cfg").c_str());
		_play_mode = PM_TITLE;
		_opt_ptr = &_newgame_options;
		_requested_mode_switch = SM_NONE;
		/* The title screen's world, where the company of the title game issues the window's commands. */
		StartWorldGeneration(WG_MODE_FLAT, 64, 64);
		// Generation has to finish before the windows are reset and the players set below.
		WaitForWorldGeneration();
		ResetWindowsForTest();
		_interactive_player = _acting_player = 0;
	}

	GuiWindow *OpenRandomForm()
	{
		OpenGenWorldRandomWindow();
		GuiWindow *w = LookupWindow(WCLS_WORLD_SETUP, 0);
		EXPECT_NE(w, nullptr);
		return w;
	}

	static void Send(GuiWindow *w, GuiEvent e) { CallWindowProc(w, &e); }
	static GuiEvent Event(uint8 kind)
	{
		GuiEvent e{};
		e.kind = kind;
		return e;
	}
	static void Click(GuiWindow *w, int widget)
	{
		GuiEvent e = Event(WEV_CLICK);
		e.widget = widget;
		Send(w, e);
	}
	static void Choose(GuiWindow *w, int button, int item)
	{
		GuiEvent e = Event(WEV_LIST_CHOSEN);
		e.button = button;
		e.item = item;
		Send(w, e);
	}
	// The event carries no widget, so the box it answers is the one picked by the Click before it.
	static void Type(GuiWindow *w, const char *text)
	{
		GuiEvent e = Event(WEV_TEXT_ENTERED);
		e.text = text;
		Send(w, e);
	}
};

} // namespace

TEST_F(GenWorldWindow, DropDownsSetTheNewGameSettings)
{
	GuiWindow *w = OpenRandomForm();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 338);
	EXPECT_EQ(w->height, 268);
	PatchSettings &p = _newgame_patch_settings;
	GameDifficulty &d = _newgame_options.diff;
	// Map sides are stored as powers of two and the list starts at 6: item 3 stores 9, a side of
	// 512. The last three rows store the item itself. The getter reads the setting after Choose
	// has run.
	struct Case {
		int button, item;
		std::function<int()> value;
		int want;
	} cases[] = {
	    {8, 3, [&] { return (int)p.map_x; }, 9},
	    {10, 0, [&] { return (int)p.map_y; }, 6},
	    {25, 1, [&] { return (int)p.tree_placer; }, 1},
	    {27, 0, [&] { return (int)p.land_generator; }, 0},
	    {33, 2, [&] { return (int)p.tgen_smoothness; }, 2},
	};
	for (const Case &c : cases) {
		Choose(w, c.button, c.item);
		EXPECT_EQ(c.value(), c.want) << "button " << c.button;
	}

	/* A difficulty value makes the level custom, with the notice once. */
	_newgame_options.diff_level = 1;
	// Clears any earlier box, so the one found below comes from this choice.
	DismissErrorBox();
	Choose(w, 12, 2);
	EXPECT_EQ(d.number_towns, 2);
	EXPECT_EQ(_newgame_options.diff_level, 3);
	ASSERT_NE(LookupWindow(WCLS_ERROR_BOX, 0), nullptr);
	EXPECT_EQ(_error_box.heading, STR_B0D4_DIFFICULTY_SET_TO_CUSTOM);
	DismissErrorBox();
	for (auto [button, value] : {std::pair{14, &d.number_industries}, {29, &d.terrain_type}, {31, &d.quantity_sea_lakes}}) {
		Choose(w, button, 1);
		EXPECT_EQ(*value, 1) << button;
	}
	EXPECT_EQ(LookupWindow(WCLS_ERROR_BOX, 0), nullptr) << "already custom: no further notice";
}

TEST_F(GenWorldWindow, ValueBoxesClampWhatIsTyped)
{
	GuiWindow *w = OpenRandomForm();
	ASSERT_NE(w, nullptr);
	// Widget 22 keeps 2 to 13, so 99 ends at 13 and 1 at 2. Widget 19 turns 99999999 into 5000000
	// and -5 into 0.
	struct Case {
		int widget;
		const char *text;
		int want;
	} cases[] = {
	    {22, "99", 13}, {22, "1", 2}, {22, "x", 2}, {22, "7", 7}, {19, "1999", 1999}, {19, "99999999", 5000000}, {19, "-5", 0},
	};
	for (const Case &c : cases) {
		Click(w, c.widget);
		Type(w, c.text);
		const int got = c.widget == 22 ? _newgame_patch_settings.snow_line_height : _newgame_patch_settings.starting_year;
		EXPECT_EQ(got, c.want) << c.text;
		// Type answers the form directly, so the query opened by Click is closed here before the
		// next row.
		CloseWindowClass(WCLS_TEXT_QUERY);
	}
	/* The arrows stop at the ends of the range. */
	_newgame_patch_settings.snow_line_height = 13;
	Click(w, 23);
	EXPECT_EQ(_newgame_patch_settings.snow_line_height, 13);
	Click(w, 21);
	EXPECT_EQ(_newgame_patch_settings.snow_line_height, 13) << "a click while the pressed arrow is still down repeats later";
	// Clearing the countdown makes the next click count as a new press, and 13 drops to 12.
	w->flags &= ~WNDF_COUNTDOWN_BITS;
	Click(w, 21);
	EXPECT_EQ(_newgame_patch_settings.snow_line_height, 12);
}

TEST(GenWorldSeed, TheRandomMarkerIsNeverTyped)
{
	struct Case {
		// 4294967295, the largest 32-bit value, comes back one lower, as does the larger
		// 9999999999.
		const char *text;
		uint32 want;
	} cases[] = {{"0", 0}, {"123", 123}, {"4294967294", 4294967294u}, {"4294967295", 4294967294u}, {"9999999999", 4294967294u}, {"", 0}};
	for (const Case &c : cases)
		EXPECT_EQ(ParseSeedText(c.text), c.want) << c.text;
}

TEST(GenWorldModes, EachFormRequestsItsModeSwitch)
{
	// The editor flag changes the result for the same mode: 0 gives SM_NEWGAME without it and
	// SM_GENRANDLAND with it.
	struct Case {
		uint mode;
		bool editor;
		uint want;
	} cases[] = {
	    {0, false, SM_NEWGAME},       {0, true, SM_GENRANDLAND}, {1, false, SM_START_HEIGHTMAP},
	    {1, true, SM_LOAD_HEIGHTMAP}, {2, true, SM_EDITOR},
	};
	for (const Case &c : cases)
		EXPECT_EQ(ModeSwitchForLandscape(c.mode, c.editor), c.want) << c.mode << " " << c.editor;
}

TEST(HeightmapSize, APictureSuitsHalfToTwiceItsSize)
{
	/* 256 x 256 suits map sides 128 to 512; 64 and 1024 ask first. */
	for (uint m = 6; m <= 11; m++)
		EXPECT_EQ(HeightmapSuitsMap(256, 256, m, m, 0), m >= 7 && m <= 9) << m;
	/* Turned, the picture's width lies along the map's y. */
	EXPECT_TRUE(HeightmapSuitsMap(1024, 128, 10, 7, 0));
	// Turned, the width 1024 meets a y side of 128, eight times too small; swapping the map sides
	// makes it fit again.
	EXPECT_FALSE(HeightmapSuitsMap(1024, 128, 10, 7, 1));
	EXPECT_TRUE(HeightmapSuitsMap(1024, 128, 7, 10, 1));
}
