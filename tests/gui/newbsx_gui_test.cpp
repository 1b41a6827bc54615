/** @file newbsx_gui_test.cpp The extension settings window and its file picker, driven by window events. */
#include "gui_fixture.h"

#include "newbsx/newbsx.h"
#include "newbsx/newbsx_config.h"
#include "newbsx/newbsx_gui.h"
#include "window/misc_gui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

BSXConfigEntry *Entry(const char *file, uint32 id, const char *title)
{
	BSXConfigEntry *c = static_cast<BSXConfigEntry *>(calloc(1, sizeof(BSXConfigEntry)));
	c->filename = strdup(file);
	c->name = title != nullptr ? strdup(title) : nullptr;
	c->bsxid = id;
	return c;
}

class BSXSettingsWindow : public gui_test::GuiWorld {
  protected:
	BSXConfigEntry *target = nullptr;

	void SetUp() override
	{
		GuiWorld::SetUp();
		target = Entry("a.bsx", 1, "Alpha");
		target->next = Entry("dir/b.bsx", 2, "");
		target->next->next = Entry("c.bsx", 3, nullptr);
		_bsx_scanned_files = Entry("new.bsx", 9, "Newcomer");
		_bsx_scanned_files->next = Entry("other-a.bsx", 1, "Alpha again");
	}
	void TearDown() override
	{
		CloseAllWindows();
		DropBSXConfigList(&target);
		DropBSXConfigList(&_bsx_scanned_files);
		GuiWorld::TearDown();
	}
	static GuiWindow *Settings() { return LookupWindow(WCLS_SETTINGS_DIALOG, 0); }
	static GuiWindow *Picker() { return LookupWindow(WCLS_FILE_DIALOG, 0); }
	static void ClickWidget(GuiWindow *w, uint widget, int y = 0)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = (int)widget;
		e.y = y;
		CallWindowProc(w, &e);
	}
	/** Clicks the settings window's list on a row. */
	static void SelectRow(uint row) { ClickWidget(Settings(), 7, 30 + 14 * (int)row + 3); }
	static void Type(const char *text)
	{
		GuiEvent e{};
		e.kind = WEV_TEXT_ENTERED;
		e.widget = -1;
		e.text = text;
		CallWindowProc(Settings(), &e);
	}
	static std::vector<std::string> Names(const BSXConfigEntry *c)
	{
		std::vector<std::string> v;
		for (; c != nullptr; c = c->next)
			v.push_back(c->filename);
		return v;
	}
	/** The working list, read through what the window draws in its list. */
	static std::vector<std::string> ShownRows(GuiWindow *w)
	{
		std::vector<std::string> rows;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.x == 25 && t.y >= 30 && t.y < 100) rows.push_back(t.text);
		return rows;
	}
	static bool Disabled(const GuiWindow *w, uint widget) { return (w->widgets[widget].display_flags & GWF_DISABLED) != 0; }
};

TEST_F(BSXSettingsWindow, EditsACopyUntilApplied)
{
	OpenBSXSettingsWindow(true, true, false, &target);
	GuiWindow *w = Settings();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 300);
	EXPECT_EQ(w->height, 225);
	/* Entries without a title show their file name. */
	EXPECT_EQ(ShownRows(w), (std::vector<std::string>{"Alpha", "dir/b.bsx", "c.bsx"}));
	for (uint b : {4u, 5u, 6u, 10u})
		EXPECT_TRUE(Disabled(w, b)) << b << " without a selection";
	EXPECT_FALSE(Disabled(w, 3));

	SelectRow(0);
	RedrawWindowTexts(w);
	EXPECT_TRUE(Disabled(w, 5)) << "up at the top";
	EXPECT_FALSE(Disabled(w, 6));
	EXPECT_FALSE(Disabled(w, 4));
	ClickWidget(w, 6);
	EXPECT_EQ(ShownRows(w), (std::vector<std::string>{"dir/b.bsx", "Alpha", "c.bsx"}));
	SelectRow(2);
	RedrawWindowTexts(w);
	EXPECT_TRUE(Disabled(w, 6)) << "down at the bottom";
	EXPECT_FALSE(Disabled(w, 5));

	/* Parameters: a trailing comma gives none. */
	Type("1 0x10,3");
	Type("7,");
	SelectRow(1);
	Type("4 5");
	EXPECT_EQ(Names(target), (std::vector<std::string>{"a.bsx", "dir/b.bsx", "c.bsx"})) << "nothing reaches the target before apply";

	ClickWidget(w, 11);
	ASSERT_EQ(Names(target), (std::vector<std::string>{"dir/b.bsx", "a.bsx", "c.bsx"}));
	EXPECT_EQ(target->next->num_params, 2);
	EXPECT_EQ(target->next->param[1], 5u);
	EXPECT_EQ(target->next->next->num_params, 0);

	/* Removing the last entry selects the one before it; removing the only one leaves nothing selected. */
	SelectRow(2);
	ClickWidget(w, 4);
	EXPECT_EQ(ShownRows(w), (std::vector<std::string>{"dir/b.bsx", "Alpha"}));
	ClickWidget(w, 4);
	ClickWidget(w, 4);
	EXPECT_EQ(ShownRows(w), std::vector<std::string>{});
	for (uint b : {4u, 5u, 6u, 10u})
		EXPECT_TRUE(Disabled(w, b)) << b;
	SelectRow(0);
	ClickWidget(w, 4); // nothing to remove
	ClickWidget(w, 11);
	EXPECT_EQ(target, nullptr);
}

TEST_F(BSXSettingsWindow, ThePickerAddsScannedFilesOnce)
{
	OpenBSXSettingsWindow(true, true, false, &target);
	ClickWidget(Settings(), 3);
	GuiWindow *p = Picker();
	ASSERT_NE(p, nullptr);
	RedrawWindowTexts(p);
	EXPECT_TRUE(Disabled(p, 6)) << "add wants a selection";

	/* A file whose ID is in the list already, even with another digest: the error, and the picker stays. */
	ClickWidget(p, 3, 16 + 10 + 2);
	_error_box.message = 0;
	ClickWidget(p, 6);
	EXPECT_EQ(_error_box.message, STR_B03F_THIS_FILE_IS_ALREADY);
	ASSERT_EQ(Picker(), p);
	EXPECT_EQ(ShownRows(Settings()).size(), 3u);

	ClickWidget(p, 3, 16 + 2);
	ClickWidget(p, 6);
	EXPECT_EQ(Picker(), nullptr);
	EXPECT_EQ(ShownRows(Settings()), (std::vector<std::string>{"Alpha", "dir/b.bsx", "c.bsx", "Newcomer"}));
	EXPECT_EQ(Settings()->vscroll.count, 4);

	/* Closing the settings window closes its picker; answers after it closed change nothing. */
	ClickWidget(Settings(), 3);
	ASSERT_NE(Picker(), nullptr);
	CloseWindow(Settings());
	EXPECT_EQ(Picker(), nullptr);
	ApplyBSXSettingsConfirmed(true);
	EXPECT_EQ(Names(target), (std::vector<std::string>{"a.bsx", "dir/b.bsx", "c.bsx"}));
}

TEST_F(BSXSettingsWindow, ResizingShowsMoreRows)
{
	OpenBSXSettingsWindow(true, true, false, &target);
	GuiWindow *w = Settings();
	EXPECT_EQ(w->vscroll.visible, 5);
	GuiEvent e{};
	e.kind = WEV_RESIZED;
	e.widget = -1;
	e.dy = 28;
	CallWindowProc(w, &e);
	EXPECT_EQ(w->vscroll.visible, 7);
	EXPECT_EQ(w->widgets[7].data, 7 << 8 | 1);
}

/* Apply in a running game asks first; yes loads the files again and the window goes on with a fresh copy of the game's
 * list, which carries what the loader found, and the same row selected. */
TEST_F(BSXSettingsWindow, ApplyingInTheRunningGameReloadsAndKeepsTheWindowOnAFreshCopy)
{
	DropBSXConfigList(&_bsx_game_list);
	_bsx_game_list = Entry("extensions/sample.bsx", 0, "Sample");
	OpenBSXSettingsWindow(true, true, true, &_bsx_game_list);
	ClickWidget(Settings(), 3);
	ClickWidget(Picker(), 3, 16 + 2); // "new.bsx", a file that is not there
	ClickWidget(Picker(), 6);
	SelectRow(1);
	ClickWidget(Settings(), 11);
	EXPECT_NE(LookupWindow(WCLS_YES_NO_QUERY, 0), nullptr) << "apply asks first";
	EXPECT_EQ(Names(_bsx_game_list), std::vector<std::string>{"extensions/sample.bsx"}) << "nothing before the answer";
	ApplyBSXSettingsConfirmed(false);
	EXPECT_EQ(Names(_bsx_game_list), std::vector<std::string>{"extensions/sample.bsx"});

	ApplyBSXSettingsConfirmed(true);
	ASSERT_EQ(Names(_bsx_game_list), (std::vector<std::string>{"extensions/sample.bsx", "new.bsx"}));
	EXPECT_TRUE(IsBSXConfigListLoaded()) << "the files were loaded from the applied list";
	EXPECT_NE(_bsx_game_list->flags & BSX_CFG_ACTIVATED, 0) << "the sample file was read";
	EXPECT_NE(_bsx_game_list->next->flags & BSX_CFG_DISABLED, 0) << "the missing one is switched off";

	GuiWindow *w = Settings();
	ASSERT_NE(w, nullptr) << "the window stays open";
	EXPECT_EQ(ShownRows(w), (std::vector<std::string>{"Sample", "Newcomer"}));
	EXPECT_TRUE(Disabled(w, 6)) << "the last row stays selected";
	EXPECT_FALSE(Disabled(w, 5));
	EXPECT_FALSE(Disabled(w, 4));

	/* The window edits a copy of its own: removing the selected row leaves the game's list until the next apply, and
	 * after it the selection moves up with the shorter list. */
	ClickWidget(w, 4);
	EXPECT_EQ(Names(_bsx_game_list), (std::vector<std::string>{"extensions/sample.bsx", "new.bsx"}));
	SelectRow(1);
	ClickWidget(w, 11);
	ApplyBSXSettingsConfirmed(true);
	EXPECT_EQ(Names(_bsx_game_list), std::vector<std::string>{"extensions/sample.bsx"});
	w = Settings();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(ShownRows(w), std::vector<std::string>{"Sample"});
	RedrawWindowTexts(w);
	EXPECT_FALSE(Disabled(w, 4)) << "the first row is selected";

	CloseAllWindows();
	DropBSXConfigList(&_bsx_game_list);
	LoadSpriteTables();
}

} // namespace
