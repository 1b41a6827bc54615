/** @file file_dialog_test.cpp The load and save dialog over a directory of files, driven by clicks and keys. */
#include "core/fios.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "platform/video_sdl.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/file_dialog.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

using namespace window_test;

namespace {

// Exercises the load and save dialog on a temporary directory with known files, using pointer
// events, key presses and direct button presses. Each test opens the dialog, redraws it, acts on
// it and reads the outcome from globals: the file list, the name field, the pause counter and the
// requested mode switch. Loads and saves are checked only as requests, while deletions are checked
// on disk. Button actions come after a countdown, so tests that press a button run some frames
// before looking at the result.
class FileDialog : public WindowFixture {
  protected:
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	corvane_test::TempDir dir{"corvane-dialog"};
	corvane_test::Scenario *world = nullptr;
	// Copy of the global paths, put back in TearDown because the ones set here point into this
	// fixture's string.
	Directories saved_dirs{};
	// _directories keeps a raw pointer into this string, so it must not be changed or destroyed
	// while those paths are in use.
	std::string save_dir;

	void SetUp() override
	{
		WindowFixture::SetUp();
		world = new corvane_test::Scenario(64, 64);
		world->AddCompany();
		LoadSpriteTables();
		BuildGlyphWidthTable();
		saved_dirs = _directories;
		// Written out of alphabetical order, with a hidden file and a foreign extension among
		// them, so both the sorting and the filtering have something to do.
		dir.Write("zeta.sav", "z");
		dir.Write("alpha.sav", "a");
		dir.Write("mid.sav", "m");
		dir.Write(".hidden.sav", "h");
		dir.Write("notes.txt", "n");
		dir.Write("b_dir/inner.sav", "i");
		dir.Write("a_dir/x.sav", "x");
		save_dir = dir.Path();
		_directories.save_dir = save_dir.data();
		_directories.scenario_dir = save_dir.data();
		_pause_counter = 0;
		// Value 2 sorts by ascending name and 3 by descending name; starting from a fixed value
		// keeps the order independent of earlier tests.
		_savegame_sort_order = 2;
		_requested_mode_switch = SM_NONE;
	}
	void TearDown() override
	{
		// Closing comes before the counter is cleared, because a closing dialog lowers the pause
		// counter itself.
		CloseAllWindows();
		_directories = saved_dirs;
		_requested_mode_switch = SM_NONE;
		_pause_counter = 0;
		_text_input_active = 0;
		corvane_test::ForgetLoadedGraphics();
		delete world;
		WindowFixture::TearDown();
	}

	static GuiWindow *Dialog() { return LookupWindow(WCLS_FILE_DIALOG, 0); }
	// The buttons are decoded after the press and again after the release, so both states are
	// seen; a single decode at the end would find the button already up.
	static void ClickAt(int x, int y)
	{
		HandlePointerEvent(POINTER_MOTION, x, y, 0, false);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
	}
	// Aims at the middle of the widget. Widget edges are relative to the window, so its screen
	// position is added.
	static void ClickWidget(GuiWindow *w, uint widget)
	{
		const GuiWidget &wi = w->widgets[widget];
		ClickAt(w->left + (wi.left + wi.right) / 2, w->top + (wi.top + wi.bottom) / 2);
	}
	/** A click on list row n. */
	static void ClickRow(GuiWindow *w, int n) { ClickAt(w->left + 60, w->top + w->widgets[7].top + 1 + 10 * n + 5); }
	static void Redraw(GuiWindow *w)
	{
		MarkWindowDirty(w);
		DrawDirtyBlocks();
	}
	// Each round decodes the mouse once, which is also what moves a pressed button's countdown on.
	static void Frames(int n)
	{
		for (int i = 0; i < n; i++)
			DecodeMouseButtons();
	}
	static std::vector<std::string> Titles()
	{
		std::vector<std::string> v;
		for (uint i = 0; i < _file_list_count; i++)
			v.emplace_back(_file_list[i].title);
		return v;
	}
	// Packs the key code into the upper 16 bits and the character into the lower: code 1 with 'a'
	// gives 0x00010061. The cast comes before the shift so that a high code cannot overflow a
	// signed int.
	static void Key(uint16 keycode, uint16 ch = 0) { DispatchKeyPress((uint32)keycode << 16 | ch); }
};

TEST_F(FileDialog, SortingKeepsTheDirectoriesOnTopAndBrowsingMovesThroughThem)
{
	ShowSaveLoadDialog(SLD_LOAD_GAME);
	GuiWindow *w = Dialog();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->height, 194);
	EXPECT_EQ(w->vscroll.visible, 14);
	EXPECT_EQ(w->widgets[1].data, STR_4001_LOAD_GAME);
	Redraw(w);
	const std::vector<std::string> ascending = {
	    ".. (Parent directory)", "a_dir/ (Directory)", "b_dir/ (Directory)", "alpha", "mid", "zeta"};
	EXPECT_EQ(Titles(), ascending) << "hidden and foreign files are not listed";

	// Reverses the name order of the files only; the parent entry and both directories keep their
	// places.
	ClickWidget(w, 2);
	Redraw(w);
	EXPECT_EQ(_savegame_sort_order, 3);
	EXPECT_EQ(Titles(),
	          (std::vector<std::string>{".. (Parent directory)", "a_dir/ (Directory)", "b_dir/ (Directory)", "zeta", "mid", "alpha"}));
	ClickWidget(w, 2);
	Redraw(w);
	EXPECT_EQ(Titles(), ascending);

	/* Into b_dir, up again by the parent entry, and home from a_dir. */
	ClickRow(w, 2);
	Redraw(w);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "inner"}));
	ClickRow(w, 0);
	Redraw(w);
	EXPECT_EQ(Titles(), ascending);
	ClickRow(w, 1);
	Redraw(w);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "x"}));
	// Widget 6 returns to the save directory without going through the parent entry.
	ClickWidget(w, 6);
	Redraw(w);
	EXPECT_EQ(Titles(), ascending);

	/* Below the last entry nothing happens; a file is loaded and the dialog closes. */
	ClickRow(w, 9);
	// Row 9 is within the 14 visible rows but past the six entries, so the click hits the list and
	// finds no file.
	EXPECT_EQ(Dialog(), w);
	EXPECT_EQ(_requested_mode_switch, SM_NONE);
	// Rows count from 0, so the parent entry and two directories put "alpha" at row 3.
	ClickRow(w, 3);
	EXPECT_EQ(Dialog(), nullptr);
	EXPECT_EQ(_requested_mode_switch, SM_LOAD);
	EXPECT_EQ(std::string(_pending_game_file.name), save_dir + "/alpha.sav");
	EXPECT_EQ(std::string(_pending_game_file.title), "alpha");
	EXPECT_EQ(_pending_game_file.mode, SL_LOAD);
}

TEST_F(FileDialog, TheGamePausesWhileOpenAndRunsAgainHoweverItCloses)
{
	struct Case {
		const char *how;
		int mode;
	};
	for (const Case &c : {Case{"close box", SLD_SAVE_GAME}, Case{"escape", SLD_SAVE_GAME}, Case{"escape", SLD_LOAD_GAME},
	                      Case{"load", SLD_LOAD_GAME}, Case{"replaced", SLD_LOAD_GAME}}) {
		SCOPED_TRACE(::testing::Message() << c.how << " mode " << c.mode);
		ShowSaveLoadDialog(c.mode);
		GuiWindow *w = Dialog();
		ASSERT_NE(w, nullptr);
		// Exactly 1 also shows that the previous case gave its pause back.
		EXPECT_EQ(_pause_counter, 1);
		EXPECT_TRUE(_text_input_active & 0x04);
		const std::string how = c.how;
		if (how == "close box") ClickAt(w->left + 5, w->top + 5);
		if (how == "escape") Key(WKC_ESC);
		// The list is redrawn before the click so that row 4 holds "mid".
		if (how == "load") {
			Redraw(w);
			ClickRow(w, 4);
		}
		// Opening a second dialog closes the first. The counter has to stay at 1, neither adding
		// up to 2 nor dropping to 0, and the new dialog is then closed to meet the checks shared
		// by all cases.
		if (how == "replaced") ShowSaveLoadDialog(SLD_LOAD_GAME);
		if (how == "replaced") {
			EXPECT_EQ(_pause_counter, 1);
			CloseWindow(Dialog());
		}
		EXPECT_EQ(Dialog(), nullptr);
		EXPECT_EQ(_pause_counter, 0);
		EXPECT_FALSE(_text_input_active & 0x04);
	}
	/* The editor is never paused. */
	_play_mode = PM_EDITOR;
	ShowSaveLoadDialog(SLD_SAVE_SCENARIO);
	EXPECT_EQ(_pause_counter, 0);
	EXPECT_STREQ(_savegame_name, "UNNAMED");
	CloseWindow(Dialog());
	EXPECT_EQ(_pause_counter, 0);
	// Restored only after the dialog has closed, so opening and closing both happen in editor
	// mode.
	_play_mode = PM_NORMAL;
}

TEST_F(FileDialog, AClickedTitleGoesIntoTheFieldAndReturnSavesUnderIt)
{
	ShowSaveLoadDialog(SLD_SAVE_GAME);
	GuiWindow *w = Dialog();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->height, 220);
	// The default name is the company name followed by a comma and more text, so the first ", "
	// must stand at index 15, the length of "Unnamed company".
	EXPECT_EQ(std::string(_savegame_name).find(", "), std::string("Unnamed company").size()) << _savegame_name;
	Redraw(w);
	ClickRow(w, 4); // "mid"
	EXPECT_STREQ(_savegame_name, "mid");
	EXPECT_EQ(Dialog(), w) << "saving modes never load";
	// Return presses the save button, widget 12, instead of saving at once.
	Key(WKC_RETURN);
	EXPECT_EQ(_requested_mode_switch, SM_NONE) << "the save follows the button's countdown";
	EXPECT_TRUE(IsWidgetLowered(w, 12));
	Frames(6);
	EXPECT_EQ(_requested_mode_switch, SM_SAVE);
	EXPECT_EQ(std::string(_pending_game_file.name), save_dir + "/mid.sav");
}

TEST_F(FileDialog, NamesThatLeaveTheDirectoryOrHideTheFileAreRefused)
{
	for (const char *name : {"../outside", "a/b", "a\\b", ".", "..", ".hidden", ""}) {
		SCOPED_TRACE(name);
		EXPECT_FALSE(IsAcceptableSaveName(name));
	}
	EXPECT_TRUE(IsAcceptableSaveName("My game, 1st May 1950"));
	// A dot is refused at the start of a name but accepted inside it.
	EXPECT_TRUE(IsAcceptableSaveName("a.b"));

	ShowSaveLoadDialog(SLD_SAVE_GAME);
	GuiWindow *w = Dialog();
	// Writes straight into the field's buffer, so the check made when saving is tested without
	// relying on what typing allows.
	strcpy(_savegame_name, "../escaped");
	PressWidgetButton(w, 12);
	Frames(6);
	EXPECT_EQ(_requested_mode_switch, SM_NONE);
	ASSERT_NE(_error_box.heading, 0);
	EXPECT_EQ(_error_box.heading, STR_4007_GAME_COULD_NOT_BE);

	/* Deleting: a refused name and a missing file both keep the list. */
	Redraw(w);
	const std::vector<std::string> before = Titles();
	for (const char *name : {"../alpha", "nosuchfile"}) {
		SCOPED_TRACE(name);
		// The box of the previous round is removed first, or the lookup below could find that one
		// and pass wrongly.
		CloseWindowByKey(WCLS_ERROR_BOX, 0);
		strcpy(_savegame_name, name);
		PressWidgetButton(w, 11);
		Frames(6);
		EXPECT_NE(LookupWindow(WCLS_ERROR_BOX, 0), nullptr);
		EXPECT_EQ(_error_box.heading, STR_4008_CAN_T_DELETE_THE);
		Redraw(w);
		EXPECT_EQ(Titles(), before);
	}
	// "../alpha" must not have been reduced to its last part and deleted here.
	EXPECT_TRUE(dir.Exists("alpha.sav"));

	/* A real file goes, the list follows and the field gets the default name again. */
	strcpy(_savegame_name, "zeta");
	PressWidgetButton(w, 11);
	Frames(6);
	EXPECT_FALSE(dir.Exists("zeta.sav"));
	Redraw(w);
	EXPECT_EQ(Titles(), (std::vector<std::string>{".. (Parent directory)", "a_dir/ (Directory)", "b_dir/ (Directory)", "alpha", "mid"}));
	// "zeta" has no comma, so finding one shows that the default name replaced it.
	EXPECT_NE(std::string(_savegame_name).find(", "), std::string::npos);
}

TEST_F(FileDialog, ResizingSharesTheWidthBetweenThePairedButtons)
{
	ShowSaveLoadDialog(SLD_SAVE_GAME);
	GuiWindow *w = Dialog();
	// Changes only the size; the widgets move when the event below is handed to the window by
	// hand.
	ResizeWindowBy(w, 40, 20);
	GuiEvent e{};
	e.kind = WEV_RESIZED;
	e.dx = 40;
	e.dy = 20;
	CallWindowProc(w, &e);
	// Of the 40 extra pixels each button of a pair gets 20: the left one now ends at 147 and the
	// right one starts at 148, leaving no gap or overlap.
	EXPECT_EQ(w->widgets[2].right, 127 + 20);
	EXPECT_EQ(w->widgets[3].left, 128 + 20);
	EXPECT_EQ(w->widgets[3].right, 256 + 40);
	EXPECT_EQ(w->widgets[11].right, 127 + 20);
	EXPECT_EQ(w->widgets[12].left, 128 + 20);
	EXPECT_EQ(w->widgets[12].right, 244 + 40);
	// 20 more pixels make room for two more rows of 10.
	EXPECT_EQ(w->vscroll.visible, 16);
}

} // namespace
