/** @file company_gui_test.cpp The company windows through real clicks: shares, colour schemes, finances, the offer,
 * the end-of-game chart and the high scores. */
#include "gui_fixture.h"
#include "support/reference_image.h"

#include "core/command.h"
#include "core/date.h"
#include "core/highscore.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/text.h"
#include "gui/company_gui.h"
#include "gui/gui.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace gui_test;

namespace {

/** What a recording command handler saw. */
struct SeenCommand {
	uint32 p1, p2;
};
// File-level because the command table takes a plain function as handler, so RecordCommand has no
// test object to write to. It outlives each test, which is why SetUp empties it.
std::vector<SeenCommand> _seen;
CommandResult RecordCommand(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	// Calls without CMDF_EXECUTE are answered but not recorded, so the tests count executions and
	// not trial runs.
	if (flags & CMDF_EXECUTE) _seen.push_back({p1, p2});
	return 0;
}

class CompanyWindows : public GuiWorld {
  protected:
	Owner other = 0;

	void SetUp() override
	{
		GuiWorld::SetUp();
		_seen.clear();
		_patch_settings.allow_shares = true;
		other = s.AddCompany(true);
		// Adding a company must not leave the test acting for it, so the viewer is set after
		// AddCompany. The offer test repeats this after adding its third company.
		s.ActAs(company);
	}
	GuiWindow *Find(uint8 cls, uint32 number) { return LookupWindow(cls, number); }
	// Tests also call this and drop the result: the redraw brings the disabled, hidden and lowered
	// states of the widgets up to date before they are read or clicked.
	static std::vector<DrawnWindowText> Texts(GuiWindow *w) { return RedrawWindowTexts(w); }
	// Matches any part of a single drawn text and redraws the window on each call. A phrase split
	// over two drawn texts is not found.
	static bool Drew(GuiWindow *w, const std::string &part)
	{
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.text.find(part) != std::string::npos) return true;
		return false;
	}
	/** The centre of a widget, window-relative. */
	static std::pair<int, int> Centre(const GuiWindow *w, uint widget)
	{
		const GuiWidget &wi = w->widgets[widget];
		return {(wi.left + wi.right) / 2, (wi.top + wi.bottom) / 2};
	}
	void ClickWidget(GuiWindow *w, uint widget)
	{
		// The position comes from the widget's current rectangle, so it stays right after the
		// window has changed size. The click may close the window, after which w must be looked up
		// again.
		auto [x, y] = Centre(w, widget);
		Click(w, x, y);
	}
};

} // namespace

TEST_F(CompanyWindows, ShareButtonsFollowOwnersAndTheKindOfCompany)
{
	struct Case {
		bool computer;
		uint sold_to_others; ///< quarters held by a third company
		uint held;           ///< quarters the viewer holds
		bool buy, sell;
	};
	// The unsold quarters are 4 - sold_to_others - held. With {true, 2, 1} one is left and a
	// computer company still sells it; {false, 2, 1} differs only in the kind of company, and
	// there the last quarter cannot be bought. In {true, 2, 2} nothing is left to buy.
	const Case cases[] = {
	    {true, 0, 0, true, false},  {true, 0, 1, true, true},  {true, 2, 1, true, true},
	    {false, 2, 1, false, true}, {true, 2, 2, false, true}, {false, 0, 0, true, false},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(::testing::Message() << k.computer << " " << k.sold_to_others << " " << k.held);
		PlayerRecord &p = s.Company(other);
		p.computer = k.computer;
		// PLAYER_SPECTATOR marks a quarter nobody bought. The record is shared by all cases, so
		// the owners of the case before must be wiped first.
		std::fill(std::begin(p.share_owners), std::end(p.share_owners), PLAYER_SPECTATOR);
		for (uint i = 0; i < k.sold_to_others; i++)
			p.share_owners[i] = 5;
		// The viewer's quarters follow those of the third company, so the two counts together must
		// not exceed four; {true, 2, 2} fills slots 0 to 3 exactly.
		for (uint i = 0; i < k.held; i++)
			p.share_owners[k.sold_to_others + i] = company;
		OpenCompanyWindow(other);
		GuiWindow *w = Find(WCLS_COMPANY, other);
		ASSERT_NE(w, nullptr);
		Texts(w);
		EXPECT_EQ(!IsWidgetDisabled(w, 9), k.buy);
		EXPECT_EQ(!IsWidgetDisabled(w, 10), k.sell);
		EXPECT_TRUE(IsWidgetHidden(w, 3)) << "a rival's face is not ours to change";
		CloseWindow(w);
	}
	/* A spectator buys and sells nothing; without shares nobody does. */
	_interactive_player = PLAYER_SPECTATOR;
	// The last case left every quarter unsold, which the local company could have bought, so the
	// buy button is off here only because of who is looking.
	OpenCompanyWindow(other);
	GuiWindow *w = Find(WCLS_COMPANY, other);
	Texts(w);
	EXPECT_TRUE(IsWidgetDisabled(w, 9));
	EXPECT_TRUE(IsWidgetDisabled(w, 10));
	_interactive_player = company;
	_patch_settings.allow_shares = false;
	// The same window is kept open: a changed setting must reach the buttons by a redraw alone.
	Texts(w);
	EXPECT_TRUE(IsWidgetDisabled(w, 9));
}

TEST_F(CompanyWindows, TheLocalCompanysWindowAndItsShareOwners)
{
	PlayerRecord &p = s.Company(company);
	p.hq_tile = 0;
	p.share_owners[0] = other;
	p.share_owners[1] = 3;
	p.share_owners[2] = 3;
	p.share_owners[3] = 4;
	// Share owners 3 and 4 need active records with a name before the window can print them. They
	// borrow the other company's name string, and adding their own index to the number keeps the
	// names apart.
	for (Owner o : {Owner(3), Owner(4)}) {
		s.Company(o).active = true;
		s.Company(o).name_string = s.Company(other).name_string;
		s.Company(o).name_number = s.Company(other).name_number + o;
	}
	OpenCompanyWindow(company);
	GuiWindow *w = Find(WCLS_COMPANY, company);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 360);
	EXPECT_EQ(w->height, 170);
	// Proves that the checks inside the loop ran; without it, a line that moved or was not drawn
	// would pass unnoticed.
	bool owners_line = false;
	for (const DrawnWindowText &t : Texts(w)) {
		if (t.x != 120 || t.y != 124) continue;
		owners_line = true;
		/* In company order, only the first two: 25 % to the other company, 50 % to company 3. */
		EXPECT_NE(t.text.find("25%"), std::string::npos) << t.text;
		EXPECT_NE(t.text.find("50%"), std::string::npos) << t.text;
	}
	EXPECT_TRUE(owners_line);
	EXPECT_FALSE(IsWidgetHidden(w, 3));
	EXPECT_TRUE(IsWidgetHidden(w, 9));
	EXPECT_TRUE(IsWidgetHidden(w, 8)) << "nothing to relocate without headquarters";
	// The same widget serves for building and viewing. It offers building here because hq_tile is
	// 0, which stands for no headquarters.
	EXPECT_EQ(w->widgets[7].data, STR_706C_BUILD_HQ);
	EXPECT_TRUE(Drew(w, "Inaugurated:"));

	/* The face button opens the picker, which the company window takes with it when it closes. */
	ClickWidget(w, 3);
	EXPECT_NE(Find(WCLS_FACE_PICKER, company), nullptr);
	CloseWindow(w);
	EXPECT_EQ(Find(WCLS_FACE_PICKER, company), nullptr);
	OpenCompanyWindow(9);
	EXPECT_EQ(Find(WCLS_COMPANY, 9), nullptr);
}

TEST_F(CompanyWindows, BuyingAShareThroughTheButton)
{
	_this_year = 1970;
	s.Company(other).founding_year = 1950;
	OpenCompanyWindow(other);
	GuiWindow *w = Find(WCLS_COMPANY, other);
	Texts(w);
	ClickWidget(w, 9);
	EXPECT_EQ(CountCompanySharesHeldBy(other, company), 1u);
	// The sell button was off while no quarter was held, so the window has to be redrawn after the
	// purchase before it takes the click.
	Texts(w);
	ClickWidget(w, 10);
	EXPECT_EQ(CountCompanySharesHeldBy(other, company), 0u);
}

TEST_F(CompanyWindows, ColourSchemesSelectWithCtrlAndSendOneCommandEach)
{
	// The recorder replaces the real handler, so no livery changes during this test. That is why
	// in_use can still be compared with its old value after the click.
	s.SetCommand(CMD_CHOOSE_COMPANY_COLOUR, RecordCommand);
	OpenCompanyWindow(company);
	/* Straight after opening, before any redraw: the buttons are already those of the local company. */
	ClickWidget(Find(WCLS_COMPANY, company), 4);
	GuiWindow *w = Find(WCLS_COLOUR_PICKER, company);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 275);
	EXPECT_EQ(w->height, 63);
	EXPECT_TRUE(IsWidgetLowered(w, 2));

	/* The rail tab: eleven rows. */
	ClickWidget(w, 3);
	// The height is 49 plus 14 for each row: the first tab's single row gives the 63 above, eleven
	// rows give 203.
	EXPECT_EQ(w->height, 49 + 14 * 11);
	EXPECT_TRUE(IsWidgetLowered(w, 3));
	EXPECT_FALSE(IsWidgetLowered(w, 2));
	Paint();
	/* Rows 0 and 2 (schemes 1 and 3), the second with ctrl. */
	Click(w, 60, 48 + 5);
	_ctrl_pressed = 1;
	// Rows start at y 48 and are 14 high, so y 81 is five pixels into row 2, which covers 76 to
	// 89. An x of 60 hits the row outside its box, an x of 5 hits the box.
	Click(w, 60, 48 + 2 * 14 + 5);
	_ctrl_pressed = 0;
	/* A click on the box of row 1 (scheme 2) toggles its use and makes it the one selection. */
	Click(w, 5, 48 + 14 + 5);
	// The two selecting clicks before sent nothing; the only command is the one from the box.
	ASSERT_EQ(_seen.size(), 1u);
	// The low bits name the scheme. The 0x200 tells a change of use from a change of colour, which
	// sends the bare scheme number further down.
	EXPECT_EQ(_seen[0].p1, 2u | 0x200);
	EXPECT_EQ(_seen[0].p2, s.Company(company).liveries[2].in_use ? 0u : 1u);
	_ctrl_pressed = 1;
	// The box click left scheme 2 alone selected; this ctrl click adds scheme 1, so two schemes
	// are waiting for a colour.
	Click(w, 60, 48 + 5);
	_ctrl_pressed = 0;
	_seen.clear();

	// Stands in for a choice from the drop-down list: button names the widget it belongs to, and
	// item arrives as p2 in one command for each selected scheme, lowest scheme first.
	GuiEvent e{};
	e.kind = WEV_LIST_CHOSEN;
	e.button = 10;
	e.item = 7;
	CallWindowProc(w, &e);
	ASSERT_EQ(_seen.size(), 2u) << "schemes 1 and 2";
	EXPECT_EQ(_seen[0].p1, 1u);
	EXPECT_EQ(_seen[1].p1, 2u);
	EXPECT_EQ(_seen[1].p2, 7u);

	/* Nothing selected: the colour buttons are off. */
	_ctrl_pressed = 1;
	// Ctrl on a selected row takes it out again: schemes 1 and 2 become 2 alone, then none.
	Click(w, 60, 48 + 5);
	Click(w, 60, 48 + 14 + 5);
	_ctrl_pressed = 0;
	Texts(w);
	EXPECT_TRUE(IsWidgetDisabled(w, 9));
}

TEST_F(CompanyWindows, FinancesOfANewCompanyShowOneYear)
{
	PlayerRecord &p = s.Company(company);
	p.founding_year = _this_year;
	p.yearly_expenses[0][EXPENSES_CONSTRUCTION] = 1234;
	// Costs are stored positive and income negative, the reverse of what is printed: 1234 - 5000
	// is -3766, shown as a gain of £3,766.
	p.yearly_expenses[0][EXPENSES_ROADVEH_INC] = -5000;
	OpenAccountsWindow(company);
	GuiWindow *w = Find(WCLS_FINANCES, company);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 407);
	EXPECT_EQ(w->height, 216);
	std::vector<int> year_columns;
	std::vector<std::string> amounts;
	for (const DrawnWindowText &t : Texts(w)) {
		if (t.y == 15 && t.text == std::to_string(_this_year)) year_columns.push_back(t.x);
		// Keeps the amounts of the one year column in three rows, construction, road vehicle
		// income and the total, in the order they are drawn.
		if (t.x > 111 && t.x < 215 && (t.y == 27 || t.y == 107 || t.y == 159)) amounts.push_back(t.text);
	}
	/* A cost shows as a loss, an income as a gain, and so does the total. */
	EXPECT_EQ(amounts, (std::vector<std::string>{"-£1,234", "£5,000", "£3,766"}));
	ASSERT_EQ(year_columns.size(), 1u);
	EXPECT_LT(year_columns[0], 215);
	EXPECT_GT(year_columns[0], 215 - 40) << "right-aligned at 215";

	/* The size toggle keeps the company and the pin. */
	w->flags |= WNDF_PINNED;
	ClickWidget(w, 2);
	// The toggle changes the window's layout, so the old pointer is not relied on and the window
	// is looked up again by company.
	w = Find(WCLS_FINANCES, company);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 280);
	EXPECT_EQ(w->height, 60);
	EXPECT_TRUE(w->flags & WNDF_PINNED);

	/* Borrowing with ctrl takes all there is; repaying is off without a loan. */
	const int32 loan = p.loan;
	_ctrl_pressed = 1;
	ClickWidget(w, 6);
	_ctrl_pressed = 0;
	EXPECT_EQ(p.loan, GetMaxLoan());
	EXPECT_GE(p.loan, loan);
	// Without ctrl a click moves the loan by a single LOAN_STEP, so it ends one step below the
	// maximum.
	ClickWidget(w, 7);
	EXPECT_EQ(p.loan, GetMaxLoan() - LOAN_STEP);

	/* Another company's window has no loan buttons. */
	OpenAccountsWindow(other);
	GuiWindow *o = Find(WCLS_FINANCES, other);
	ASSERT_NE(o, nullptr);
	EXPECT_EQ(o->height, 204);
}

TEST_F(CompanyWindows, TheOfferBuysTheCompanyForItsPrice)
{
	PlayerRecord &p = s.Company(other);
	// A bit mask by company number; here only the bit of the company for sale is set.
	p.bankruptcy_offer = 1 << other;
	p.bankruptcy_value = 50000;
	OpenCompanyTakeoverWindow(other);
	GuiWindow *w = Find(WCLS_COMPANY_SALE_OFFER, other);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->left, 153);
	EXPECT_EQ(w->top, 171);
	EXPECT_TRUE(Drew(w, "50,000"));
	// Taken before the click, so that the check finds exactly the price deducted and nothing more.
	const int64 money = s.Company(company).money64;
	ClickWidget(w, 4);
	EXPECT_FALSE(p.active);
	EXPECT_EQ(s.Company(company).money64, money - 50000);
	EXPECT_EQ(Find(WCLS_COMPANY_SALE_OFFER, other), nullptr) << "the bought company's windows close";

	/* No closes the offer and buys nothing. */
	Owner third = s.AddCompany(true);
	s.ActAs(company);
	OpenCompanyTakeoverWindow(third);
	ClickWidget(Find(WCLS_COMPANY_SALE_OFFER, third), 3);
	EXPECT_EQ(Find(WCLS_COMPANY_SALE_OFFER, third), nullptr);
	EXPECT_TRUE(s.Company(third).active);
}

TEST_F(CompanyWindows, EndOfGameChartPausesAndLeadsToTheHighScores)
{
	memset(_highscore_table, 0, sizeof(_highscore_table));
	// Level 1 selects row 1 of the high score table and the "Medium" heading checked below.
	_opt_ptr->diff_level = 1;
	struct Case {
		int32 score;
		uint32 background;
		const char *text;
	};
	/* A score below the scale gets the lowest title, not the highest. */
	const Case cases[] = {
	    {1000, SPR_ENDGAME_PERFECT_BG, "president of"}, {640, SPR_ENDGAME_BG, "is rated a"}, {-5, SPR_ENDGAME_BG, "is rated a Clerk"}};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.score);
		s.Company(company).economy_history[0].performance_score = k.score;
		// The pause is a counter, not a flag. It goes up by one with the chart, stays there while
		// the click swaps the chart for the high scores, and returns to this value when those
		// close.
		const uint8 paused = _pause_counter;
		OpenFinalScoreWindow();
		GuiWindow *w = Find(WCLS_END_OF_GAME, 1);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(_pause_counter, paused + 1);
		EXPECT_EQ(WindowData<uint32>(w), k.background);
		EXPECT_TRUE(Drew(w, k.text));
		Click(w, 300, 300);
		EXPECT_EQ(Find(WCLS_END_OF_GAME, 1), nullptr);
		GuiWindow *hs = Find(WCLS_HIGH_SCORES, 1);
		ASSERT_NE(hs, nullptr);
		EXPECT_EQ(_pause_counter, paused + 1) << "the high scores keep the game paused";
		EXPECT_TRUE(Drew(hs, "Medium"));
		Click(hs, 300, 300);
		EXPECT_EQ(Find(WCLS_HIGH_SCORES, 1), nullptr);
		EXPECT_EQ(_pause_counter, paused);
	}
	EXPECT_GT(_highscore_table[1][0].score, 0);

	/* A spectator sees the picture only and enters no score. */
	memset(_highscore_table, 0, sizeof(_highscore_table));
	_interactive_player = PLAYER_SPECTATOR;
	OpenFinalScoreWindow();
	GuiWindow *w = Find(WCLS_END_OF_GAME, 1);
	ASSERT_NE(w, nullptr);
	EXPECT_TRUE(Texts(w).empty());
	// Meaningful only because the table was cleared just before; the scores entered by the loop
	// would otherwise still be there.
	EXPECT_EQ(_highscore_table[1][0].name[0], '\0');
	CloseWindow(w);
	_interactive_player = company;
}

TEST_F(CompanyWindows, CompanyNewsTickerTextsOfEveryKind)
{
	PlayerRecord &buyer = s.Company(company);
	PlayerRecord &bought = s.Company(other);
	char name[64], buyer_name[64];
	// The name string takes its number from the global text parameters, so they must be set anew
	// before each GetString.
	SetDParam(0, bought.name_number);
	GetString(name, bought.name_string, lastof(name));
	SetDParam(0, buyer.name_number);
	GetString(buyer_name, buyer.name_string, lastof(buyer_name));
	const struct {
		uint kind;
		uint8 c;
		uint32 price;
		std::string text;
	} cases[] = {
	    {1, other, 0, std::string("Company in trouble! ") + name + " will be sold or wound up unless things get better soon"},
	    {2, company, 45700, std::string("Company bought! ") + name + " has been bought by " + buyer_name + " for £45,700"},
	    {2, company, 0, std::string("Company bought! ") + name + " has been taken over by " + buyer_name},
	    {3, other, 0, std::string("Bankrupt! ") + name + " has gone bankrupt"},
	};
	for (const auto &k : cases) {
		SCOPED_TRACE(k.text);
		NewsEntry item{};
		// The kind sits above the low four bits and the company within them, so kind 3 with
		// company 1 gives 0x31. For kind 2 that company is the buyer, whose name is not among the
		// params.
		item.string = (uint16)(k.kind << 4 | k.c);
		item.params[0] = bought.name_string;
		item.params[1] = bought.name_number;
		// A price of 0 is not printed; it selects the "taken over" wording instead.
		item.params[2] = k.price;
		char text[256];
		// This call also leaves the text parameters ready for the string it returns, so nothing
		// may set parameters between it and GetString.
		const StringId id = GetNewsStringBankrupcy(&item);
		GetString(text, id, lastof(text));
		EXPECT_EQ(std::string(text), k.text);
	}
}

TEST_F(CompanyWindows, FacePickerMakesAFaceOfTheChosenGenderAndOkKeepsIt)
{
	OpenCompanyWindow(company);
	ClickWidget(Find(WCLS_COMPANY, company), 3);
	GuiWindow *w = Find(WCLS_FACE_PICKER, company);
	ASSERT_NE(w, nullptr);
	Texts(w);
	EXPECT_TRUE(IsWidgetLowered(w, 5));
	ClickWidget(w, 6);
	Texts(w);
	EXPECT_TRUE(IsWidgetLowered(w, 6));
	EXPECT_FALSE(IsWidgetLowered(w, 5));
	// Choosing the gender alone does not make the face that is checked; this button makes a new
	// one of the chosen gender. Read it before OK, since the window and its data go with that
	// click.
	ClickWidget(w, 7);
	const uint32 face = WindowData<uint32>(w);
	EXPECT_TRUE(face & 0x80000000u) << "a female face";
	ClickWidget(w, 4);
	EXPECT_EQ(Find(WCLS_FACE_PICKER, company), nullptr);
	EXPECT_EQ(s.Company(company).face, face);

	/* Cancel keeps the old face. */
	ClickWidget(Find(WCLS_COMPANY, company), 3);
	w = Find(WCLS_FACE_PICKER, company);
	ClickWidget(w, 7);
	ClickWidget(w, 3);
	EXPECT_EQ(s.Company(company).face, face);
}

TEST_F(CompanyWindows, HeadquartersArePlacedFromTheWindowAndThenViewed)
{
	OpenCompanyWindow(company);
	GuiWindow *w = Find(WCLS_COMPANY, company);
	Texts(w);
	ClickWidget(w, 7);
	EXPECT_TRUE(IsWidgetLowered(w, 7));
	EXPECT_EQ(_placement.window_class, WCLS_COMPANY);
	// The map click is replaced by the event it would cause, sent straight to the window that
	// started the placement.
	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.tile = s.Tile(30, 30);
	CallWindowProc(w, &e);
	EXPECT_EQ(s.Company(company).hq_tile, s.Tile(30, 30));
	EXPECT_FALSE(IsWidgetLowered(w, 7));
	Texts(w);
	EXPECT_EQ(w->widgets[7].data, STR_7070_VIEW_HQ);
	EXPECT_FALSE(IsWidgetHidden(w, 8)) << "headquarters can be moved now";

	/* A rival sees the headquarters button only while they exist. */
	OpenCompanyWindow(other);
	GuiWindow *o = Find(WCLS_COMPANY, other);
	Texts(o);
	EXPECT_TRUE(IsWidgetDisabled(o, 7));
	EXPECT_TRUE(IsWidgetHidden(o, 8));
}

TEST_F(CompanyWindows, CompanyNewsWindowShowsThePresidentHeadlineAndBody)
{
	// An empty ring makes sure the latest item is the one this test causes, not one left from
	// setting up the world.
	ClearNewsRing();
	SetNewsDisplayValue(NEWS_TOPIC_COMPANY, 2);
	s.Company(other).money = -1;
	s.Company(other).bankruptcy_quarters = 1;
	AdvanceCompanyBankruptcy(other);
	ASSERT_NE(_latest_news, NEWS_NONE);
	ShowNewsItem(_latest_news);
	GuiWindow *w = Find(WCLS_NEWS, 0);
	ASSERT_NE(w, nullptr);
	w->top = 100; // risen all the way
	char president[64];
	SetDParam(0, s.Company(other).president_name_number);
	GetString(president, s.Company(other).president_name_string, lastof(president));
	// Each flag is gathered over all texts, so the test does not depend on the order in which the
	// window draws them.
	bool headline = false, body = false, name = false;
	for (const DrawnWindowText &t : Texts(w)) {
		headline |= t.text == "Company in trouble!" && t.y == 1;
		body |= t.text.find("will be sold or wound up") != std::string::npos && t.x > 98;
		name |= t.text == president && t.y == 148;
	}
	EXPECT_TRUE(headline);
	EXPECT_TRUE(body);
	EXPECT_TRUE(name);
}

namespace {

std::string ReferencePath(const char *name)
{
	return std::string(CORVANE_SOURCE_DIR "/tests/gui/data/") + name;
}

} // namespace

/* Drawn with the game's graphics and fonts: the local company's window with headquarters and a share sold, its
 * finances over two years with a loan, and the end-of-game chart of a perfect score. */
TEST_F(CompanyWindows, WindowsMatchTheirReferencePictures)
{
	BuildGlyphWidthTable();
	// Founded in 1951 and seen in 1952, the company has two years of finances to show.
	_this_year = 1952;
	PlayerRecord &p = s.Company(company);
	p.founding_year = 1951;
	p.share_owners[0] = other;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 30), CMD_CONSTRUCT_HEADQUARTERS, 0, 0)));
	// Set after the headquarters were built, so the cost of building them cannot change the
	// picture. Both money fields get the same value to stay in step.
	p.money64 = p.money = 123456;
	p.loan = 300000;
	// With costs positive, the current year comes to a gain of 98000 - 45000 - 12500 = 40500, and
	// the year before to a loss of 250000 + 3000 - 20000 = 233000, so the picture holds totals of
	// both signs.
	p.yearly_expenses[0][EXPENSES_CONSTRUCTION] = 45000;
	p.yearly_expenses[0][EXPENSES_TRAIN_RUN] = 12500;
	p.yearly_expenses[0][EXPENSES_TRAIN_INC] = -98000;
	p.yearly_expenses[1][EXPENSES_NEW_VEHICLES] = 250000;
	p.yearly_expenses[1][EXPENSES_TRAIN_INC] = -20000;
	p.yearly_expenses[1][EXPENSES_LOAN_INT] = 3000;
	p.economy_history[0].performance_score = 1000;
	memset(_highscore_table, 0, sizeof(_highscore_table));
	_opt_ptr->diff_level = 1;

	struct Case {
		const char *file;
		// One signature for all three windows. The final score takes no company, so a lambda
		// without captures drops the argument.
		void (*open)(uint8 company);
		uint8 cls;
		uint32 number;
	};
	const Case cases[] = {
	    {"company_window.bmp", OpenCompanyWindow, WCLS_COMPANY, company},
	    {"finances.bmp", OpenAccountsWindow, WCLS_FINANCES, company},
	    {"final_score_1000.bmp", [](uint8) { OpenFinalScoreWindow(); }, WCLS_END_OF_GAME, 1},
	};
	const uint8 paused = _pause_counter;
	for (const Case &k : cases) {
		SCOPED_TRACE(k.file);
		// The comparison reads the screen itself, so no earlier window may lie over the one being
		// compared.
		CloseAllWindows();
		k.open(company);
		GuiWindow *w = Find(k.cls, k.number);
		ASSERT_NE(w, nullptr);
		Paint();
		EXPECT_TRUE(corvane_test::WindowMatchesReferenceImage(ReferencePath(k.file), _screen, w));
	}
	CloseAllWindows();
	// The chart was closed without passing through the high scores, so the counter is put back by
	// hand, and the score it entered is cleared for the tests that follow.
	_pause_counter = paused;
	memset(_highscore_table, 0, sizeof(_highscore_table));
}
