/** @file town_gui_test.cpp The town directory, the town view and the local authority, through real clicks. */
#include "gui_fixture.h"

#include "core/command.h"
#include "core/misc.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "gui/gui.h"
#include "gui/town_gui.h"
#include "table/strings.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gui_test;

namespace {

class TownWindows : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		ClearTownDirectorySortList();
		_town_directory_order = 0;
	}

	/** A town with a custom name at (x, y). */
	Town *AddTown(const char *name, uint x, uint y, uint32 inhabitants)
	{
		Town *t = AllocateTownRecord();
		t->xy = s.Tile(x, y);
		t->name_string = StoreCustomName(name, CUSTOM_NAME_TYPE_OTHER, false);
		t->inhabitants = inhabitants;
		t->exclusive_company = 255;
		RecomputeTownZoneRadii(t);
		_town_list_dirty = 1;
		return t;
	}
	/** The directory's rows, top first, as drawn: the towns' names without their inhabitants. */
	static std::vector<std::string> Rows(GuiWindow *w)
	{
		std::vector<std::string> rows;
		for (const DrawnWindowText &t : RedrawWindowTexts(w)) {
			if (t.x == 2 && t.y >= 28 && t.y < w->height - 12) rows.push_back(t.text.substr(0, t.text.rfind(" (")));
		}
		return rows;
	}
	/** Every text the window draws, in order. */
	static std::vector<std::string> DrawnTexts(GuiWindow *w)
	{
		std::vector<std::string> texts;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			texts.push_back(t.text);
		return texts;
	}
};

/** What the rename command got. */
std::string _renamed_to;
uint32 _renamed_town = 0xFFFF;
uint _renames = 0;
CommandResult RecordRename(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (flags & CMDF_EXECUTE) {
		_renames++;
		_renamed_town = p1;
		_renamed_to = _pending_command_text != nullptr ? _pending_command_text : "";
	}
	return 0;
}

} // namespace

TEST_F(TownWindows, DirectorySortButtonsFollowTheirStateTable)
{
	AddTown("Brook", 5, 5, 300);
	AddTown("apple", 9, 5, 100);
	AddTown("Cove", 13, 5, 200);
	AddTown("Zed", 17, 5, 50);
	OpenTownDirectoryWindow();
	GuiWindow *w = LookupWindow(WCLS_TOWN_LIST, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 208);
	EXPECT_EQ(w->height, 202);
	Paint();
	/* Byte order: capitals before small letters. */
	EXPECT_EQ(Rows(w), (std::vector<std::string>{"Brook", "Cove", "Zed", "apple"}));

	struct Step {
		int x; ///< the button clicked: 50 by name, 150 by inhabitants
		uint8 order;
		std::vector<std::string> rows;
	};
	const Step steps[] = {
	    {50, 1, {"apple", "Zed", "Cove", "Brook"}},  {50, 0, {"Brook", "Cove", "Zed", "apple"}},
	    {150, 2, {"Zed", "apple", "Cove", "Brook"}}, {150, 3, {"Brook", "Cove", "apple", "Zed"}},
	    {150, 2, {"Zed", "apple", "Cove", "Brook"}}, {50, 0, {"Brook", "Cove", "Zed", "apple"}},
	    {150, 2, {"Zed", "apple", "Cove", "Brook"}}, {150, 3, {"Brook", "Cove", "apple", "Zed"}},
	    {50, 0, {"Brook", "Cove", "Zed", "apple"}},
	};
	for (const Step &st : steps) {
		Click(w, st.x, 20);
		Paint();
		EXPECT_EQ(_town_directory_order, st.order);
		EXPECT_EQ(Rows(w), st.rows) << "order " << (int)st.order;
	}

	/* A rename sorts again on the new name. */
	Town *apple = GetTown(1);
	EraseCustomName(apple->name_string);
	apple->name_string = StoreCustomName("Aardvark", CUSTOM_NAME_TYPE_OTHER, false);
	_town_list_dirty = 1;
	Paint();
	EXPECT_EQ(Rows(w).front(), "Aardvark");
}

TEST_F(TownWindows, DirectoryScrollsToTheSeventeenthAndCentresOnARow)
{
	for (uint i = 0; i < 17; i++) {
		char name[8];
		snprintf(name, sizeof(name), "T%02u", i);
		AddTown(name, 4 + (i % 8) * 7, 4 + (i / 8) * 7, 10 * i);
	}
	SetupColorsAndInitialWindow(); // the main view
	OpenTownDirectoryWindow();
	GuiWindow *w = LookupWindow(WCLS_TOWN_LIST, 0);
	ASSERT_NE(w, nullptr);
	Paint();
	EXPECT_EQ(w->vscroll.visible, 16);
	EXPECT_EQ(w->vscroll.count, 17);
	EXPECT_EQ(Rows(w).size(), 16u);
	EXPECT_EQ(Rows(w).back(), "T15");

	/* A click on the row of T03 centres the main view on its centre tile. */
	GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	ASSERT_NE(main, nullptr);
	const ViewportWindowData &view = WindowData<ViewportWindowData>(main);
	Click(w, 40, 28 + 3 * 10 + 4);
	const int sx = view.scroll_x, sy = view.scroll_y;
	ASSERT_FALSE(CentreMainViewOnTile(GetTown(3)->xy)); // already there

	/* The scrollbar's down arrow shows the seventeenth. */
	const GuiWidget &bar = w->widgets[6];
	_scroll_repeat_timer = 0;
	Click(w, bar.left + 5, bar.bottom - 4);
	Paint();
	EXPECT_EQ(w->vscroll.first, 1);
	EXPECT_EQ(Rows(w).back(), "T16");

	/* Below the last row, nothing happens: the view stays where the row click put it. */
	Click(w, 40, 28 + 16 * 10 + 2);
	EXPECT_EQ(view.scroll_x, sx);
	EXPECT_EQ(view.scroll_y, sy);

	/* The footer sums them all. */
	EXPECT_EQ(SumTownPopulations(), 10u * (16 * 17 / 2));

	/* Growing the window by 20 pixels shows two more rows. */
	const GuiWidget &grip = w->widgets[8];
	Drag(w, grip.left + 5, grip.top + 5, grip.left + 5, grip.top + 25);
	EXPECT_EQ(w->vscroll.visible, 18);
}

TEST_F(TownWindows, ViewShowsTheFiguresAndRenamesThroughTheQuery)
{
	s.SetCommand(CMD_SET_TOWN_NAME, RecordRename);
	Town *t = AddTown("Millford", 30, 30, 1234);
	t->house_count = 21;
	t->passengers_moved_last_month = 40;
	t->passengers_last_month = 90;
	t->mail_moved_last_month = 7;
	t->mail_last_month = 20;
	OpenTownWindow(t->index);
	GuiWindow *w = LookupWindow(WCLS_TOWN_VIEW, t->index);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 260);
	EXPECT_EQ(w->height, 150);
	EXPECT_TRUE(w->flags & WNDF_FIXED_VIEW);
	ASSERT_NE(w->viewport, nullptr);
	EXPECT_EQ(w->viewport->width, 254);
	EXPECT_EQ(w->viewport->height, 86);
	EXPECT_EQ(w->viewport->zoom, 1);

	std::vector<std::string> texts = DrawnTexts(w);
	EXPECT_EQ(texts, (std::vector<std::string>{"x", "Millford", "Centre view", "Local authority", "Rename", "Population: 1,234  Houses: 21",
	                                           "Passengers last month: 40  max: 90", "Mail last month: 7  max: 20"}));

	/* An empty name sends nothing; a name goes to the command. */
	_renames = 0;
	Click(w, 200, 143);
	GuiWindow *query = LookupWindow(WCLS_TEXT_QUERY, 0);
	ASSERT_NE(query, nullptr);
	EXPECT_STREQ(_edit_str_buf, "Millford");
	GuiEvent e{};
	e.kind = WEV_TEXT_ENTERED;
	e.text = "";
	CallWindowProc(w, &e);
	EXPECT_EQ(_renames, 0u);
	e.text = "Millbrook";
	CallWindowProc(w, &e);
	EXPECT_EQ(_renames, 1u);
	EXPECT_EQ(_renamed_town, t->index);
	EXPECT_EQ(_renamed_to, "Millbrook");

	/* The local authority opens beside it, once. */
	Click(w, 128, 143);
	GuiWindow *council = LookupWindow(WCLS_LOCAL_AUTHORITY, t->index);
	ASSERT_NE(council, nullptr);
	EXPECT_EQ(council->width, 317);
	EXPECT_EQ(council->height, 222);
	Click(w, 128, 143);
	EXPECT_EQ(LookupWindow(WCLS_LOCAL_AUTHORITY, t->index), council);
}

TEST_F(TownWindows, CouncilRatingWords)
{
	struct Case {
		int rating;
		StringId word;
	};
	const Case cases[] = {{-1000, STR_3015_DREADFUL}, {-400, STR_3015_DREADFUL}, {-399, STR_3016_VERY_POOR}, {0, STR_3017_POOR},
	                      {1, STR_3018_MIDDLING},     {400, STR_3019_FAIR},      {401, STR_301A_GOOD},       {800, STR_301B_VERY_GOOD},
	                      {801, STR_301C_SUPERB},     {1000, STR_301C_SUPERB}};
	for (const Case &c : cases)
		EXPECT_EQ(GetTownRatingString(c.rating), c.word) << c.rating;
}

TEST_F(TownWindows, CouncilListsWhatTheCompanyCanAffordAndDropsWhatItNoLongerCan)
{
	ResetLivePrices();
	Town *t = AddTown("Harbour", 30, 30, 500);
	t->rated_companies = (uint8)(1 << company);
	t->company_rating[company] = 801;
	t->exclusive_company = company;
	s.SetMoney(company, 100000000);
	OpenTownWindow(t->index);
	GuiWindow *view = LookupWindow(WCLS_TOWN_VIEW, t->index);
	Click(view, 128, 143);
	GuiWindow *w = LookupWindow(WCLS_LOCAL_AUTHORITY, t->index);
	ASSERT_NE(w, nullptr);

	/* The rows of the action list (y 107-156) and the description's lines (from y 159), as drawn. */
	auto list = [w] {
		std::vector<std::string> rows;
		for (const DrawnWindowText &t : RedrawWindowTexts(w)) {
			if (t.y >= 107 && t.y < 157 && t.x <= 3) rows.push_back(t.text);
		}
		return rows;
	};
	auto description = [w] {
		std::string text;
		for (const DrawnWindowText &t : RedrawWindowTexts(w)) {
			if (t.y >= 159 && t.y < 210) text += t.text + "|";
		}
		return text;
	};
	std::vector<std::string> ratings;
	for (const DrawnWindowText &t : RedrawWindowTexts(w)) {
		if (t.y >= 25 && t.y < 105) ratings.push_back(t.text);
	}
	EXPECT_EQ(ratings, std::vector<std::string>{"Unnamed company (Player 1): Superb"});

	/* Bribes are off: seven actions; the header and four of them in view. */
	EXPECT_EQ(w->vscroll.count, 8);
	EXPECT_EQ(list(), (std::vector<std::string>{"Actions available:", "Small advertising campaign", "Medium advertising campaign",
	                                            "Large advertising campaign", "Fund road reconstruction"}));
	EXPECT_TRUE(IsWidgetDisabled(w, 6));
	EXPECT_EQ(description(), "");

	/* Scrolled by one: five actions and no header. */
	const GuiWidget &bar = w->widgets[4];
	_scroll_repeat_timer = 0;
	Click(w, bar.left + 5, bar.bottom - 4);
	EXPECT_EQ(w->vscroll.first, 1);
	EXPECT_EQ(list(), (std::vector<std::string>{"Small advertising campaign", "Medium advertising campaign", "Large advertising campaign",
	                                            "Fund road reconstruction", "Build a company statue"}));
	/* There the first row is the first action. */
	Click(w, 20, 108);
	EXPECT_EQ(WindowData<int16>(w), 0);
	w->vscroll.first = 0;

	/* A click on the header selects nothing; on the third action its description shows, with its cost. */
	WindowData<int16>(w) = -1;
	Click(w, 20, 110);
	EXPECT_EQ(WindowData<int16>(w), -1);
	Click(w, 20, 107 + 3 * 10 + 2);
	EXPECT_EQ(WindowData<int16>(w), 2);
	std::string text = description();
	EXPECT_FALSE(IsWidgetDisabled(w, 6));
	SetDParam(0, (uint32)GetTownActionCost(2));
	char cost[64];
	GetString(cost, STR_482F_COST, lastof(cost));
	EXPECT_EQ(text.find("Large advertising campaign|"), 0u) << text;
	EXPECT_NE(text.find(std::string(cost) + "|"), std::string::npos) << text;
	/* Below the last row nothing is chosen. */
	Click(w, 20, 107 + 5 * 10 + 1);
	EXPECT_EQ(WindowData<int16>(w), 2);

	/* Broke: the choice goes, and the button with it. */
	s.SetMoney(company, -200 * (int64)_live_prices[0] - 1);
	EXPECT_EQ(list(), std::vector<std::string>{"Actions available:"});
	EXPECT_EQ(WindowData<int16>(w), -1);
	EXPECT_TRUE(IsWidgetDisabled(w, 6));
	EXPECT_EQ(w->vscroll.count, 1);
	EXPECT_EQ(description(), "");
}

TEST_F(TownWindows, EditorFormExpandsAndDeletes)
{
	Town *t = AddTown("Newport", 30, 30, 80);
	_play_mode = PM_EDITOR;
	OpenTownWindow(t->index);
	GuiWindow *w = LookupWindow(WCLS_TOWN_VIEW, t->index);
	ASSERT_NE(w, nullptr);
	/* The rename button sits in the title bar; expand and delete fill the bottom row beside centre. */
	std::vector<std::string> bottom, title;
	for (const DrawnWindowText &d : RedrawWindowTexts(w)) {
		if (d.y >= 138) bottom.push_back(d.text);
		if (d.y < 14 && d.x > 172) title.push_back(d.text);
	}
	EXPECT_EQ(bottom, (std::vector<std::string>{"Centre view", "Expand", "Delete"}));
	EXPECT_EQ(title, std::vector<std::string>{"Rename"});
	EXPECT_EQ(w->widgets[7].type & GW_TYPE_MASK, GW_NONE);

	/* Delete frees the town's record, and the window of a town that is gone closes. */
	Click(w, 215, 143);
	EXPECT_FALSE(IsValidTown(t));
	Paint();
	EXPECT_EQ(LookupWindow(WCLS_TOWN_VIEW, t->index), nullptr);
	_play_mode = PM_NORMAL;
}
