/** @file misc_windows_test.cpp Land information on fixture tiles, the cheats at their limits and the tree planting window. */
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/settings.h"
#include "platform/video_sdl.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace window_test;

namespace {

// Fixture for window tests that need a game behind them: a 64 by 64 scenario with one company, me.
// SetUp keeps the player, climate, date and company colours it found, and TearDown puts them back,
// so a test may change any of these freely. Tests open a window, drive it with ClickAt or with
// events, then read the globals or the text lines the window filled in.
class MiscWindows : public WindowFixture {
  protected:
	corvane_test::Scenario *world = nullptr;
	Owner me = 0;
	uint8 saved_player = 0, saved_landscape = 0;
	uint8 saved_colours[MAX_PLAYERS] = {};
	DayNumber saved_today = 0;

	void SetUp() override
	{
		WindowFixture::SetUp();
		saved_player = _interactive_player;
		saved_landscape = _opt.landscape;
		saved_today = _today;
		// Saved before the scenario is built, since adding a company already changes the colours.
		memcpy(saved_colours, _company_colours, sizeof(saved_colours));
		world = new corvane_test::Scenario(64, 64);
		me = world->AddCompany();
		_cursor_state.visible = 0;
	}
	void TearDown() override
	{
		// The windows go before the scenario whose map and companies they show.
		CloseAllWindows();
		delete world;
		for (PlayerRecord &p : _players)
			p.active = false;
		SetLocalPlayer(saved_player);
		/* New companies took colours; the windows of later tests draw their owners' title bars in them. */
		memcpy(_company_colours, saved_colours, sizeof(saved_colours));
		_opt.landscape = saved_landscape;
		ChangeCurrentDate(saved_today);
		WindowFixture::TearDown();
	}
	// A whole left click through the real input path. The motion comes first so that the pointer
	// is over the target, and the buttons are decoded after the press and again after the release,
	// so the two are handled as separate steps and the next click starts with the button up.
	static void ClickAt(int x, int y)
	{
		HandlePointerEvent(POINTER_MOTION, x, y, 0, false);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
	}
	static std::string Line(uint n) { return _landinfo_lines[n]; }
};

/* A tile type whose tiles accept passengers 4/8 and cargo 3 fully, owned by nobody, built on 1 March 1960. */
void AcceptingTileAcceptance(TileIndex, uint16 *acceptance)
{
	// Acceptance is counted in eighths: 4 is shown as a fraction, 8 is full and shown by the name
	// alone.
	acceptance[0] = 4;
	acceptance[3] = 8;
}
void AcceptingTileDesc(TileIndex, TileDesc *td)
{
	td->str = STR_01C6_LAND_INFORMATION;
	td->owner = OWNER_NONE;
	// Months count from 0, so month 2 is March.
	td->build_date = DateFromYearMonthDay(1960, 2, 1);
}
// Refuses every demolition, which makes the cost line read N/A.
CommandResult UnclearableTile(TileIndex, uint32)
{
	return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
}

// Three tiles cover the branches of the text: land with an owner, clear land, and a tile with
// acceptance and a build date. The window finds the clearing cost by a test demolition, so the
// company's money and the tile itself are checked afterwards as well.
TEST_F(MiscWindows, LandInformationNamesTheOwnerTheCostAndTheAcceptance)
{
	/* Land bought by another company. */
	const Owner other = world->AddCompany();
	world->ActAs(other);
	ASSERT_TRUE(world->Do(world->Tile(10, 10), CMD_BUY_LAND));
	world->ActAs(me);
	world->SetMoney(me, 5000);
	ShowLandInfo(world->Tile(10, 10));
	ASSERT_NE(LookupWindow(WCLS_TILE_INFO, 0), nullptr);
	char name[64];
	// The company's name is built from its string and number, as the owner line should show it.
	SetDParam(0, world->Company(other).name_string);
	SetDParam(1, world->Company(other).name_number);
	GetString(name, STR_02D3_THE_INTERACTIVE_COMPANY_S, lastof(name));
	EXPECT_EQ(Line(1), std::string("Owner: ") + name);
	// The index is y * 64 + x on this map: 10 * 64 + 10 = 650 = 0x028A.
	EXPECT_EQ(Line(3), "Tile 10 x 10 (0x028A)");
	EXPECT_EQ(Line(4), "Local authority: None");
	EXPECT_EQ(world->Company(me).money64, 5000) << "the money is put back";
	EXPECT_TRUE(IsTileType(world->Tile(10, 10), MP_UNMOVABLE)) << "the test demolish changed nothing";

	/* Clear land: nobody's, clearable at a cost. */
	ShowLandInfo(world->Tile(20, 20));
	EXPECT_EQ(Line(1), "Owner: None");
	// rfind from position 0 can match only at the start, so this tests the prefix and leaves the
	// amount open.
	EXPECT_EQ(Line(2).rfind("Cost to clear: ", 0), 0u) << Line(2);
	EXPECT_NE(Line(2), "Cost to clear: N/A");
	// Without accepted cargo or a build date these lines stay empty.
	EXPECT_EQ(Line(5), "");
	EXPECT_EQ(Line(6), "");

	/* A tile that accepts and cannot be cleared. */
	TileTypeHandlers h = *_tile_type_handlers[MP_HOUSE];
	// The rest of the copied house handlers stays in place; just these three are replaced.
	h.get_tile_acceptance = AcceptingTileAcceptance;
	h.get_tile_desc = AcceptingTileDesc;
	h.demolish_tile = UnclearableTile;
	world->SetTileType(MP_HOUSE, &h);
	SetTileType(world->Tile(30, 30), MP_HOUSE);
	// A company in debt must get its exact balance back too, in both money fields.
	world->SetMoney(me, -300);
	ShowLandInfo(world->Tile(30, 30));
	EXPECT_EQ(Line(0), "Land information");
	EXPECT_EQ(Line(2), "Cost to clear: N/A");
	char pass[64], third[64];
	GetString(pass, _cargoc[0].name, lastof(pass));
	GetString(third, _cargoc[3].name, lastof(third));
	EXPECT_EQ(Line(5), std::string("Accepts: (4/8 ") + pass + "), " + third);
	EXPECT_EQ(Line(6), "Built: 1st March 1960");
	EXPECT_EQ(world->Company(me).money64, -300);
	EXPECT_EQ(world->Company(me).money, -300);
	SetTileType(world->Tile(30, 30), MP_CLEAR);
}

TEST_F(MiscWindows, TheCompanyChangerSkipsInactiveCompaniesAndAlwaysEnds)
{
	const Owner second = world->AddCompany();
	world->ActAs(me);
	ASSERT_EQ(second, 1);
	_players[1].active = false;
	const Owner third = world->AddCompany();
	world->ActAs(me);
	struct Case {
		int32 value, direction, expected;
	};
	// The search starts at the value itself and goes on in the given direction: 0 is active and is
	// returned at once, 7 downward ends at the third company, while 3 and 11 upward find nobody
	// and wrap round to company 0.
	for (const Case &c : {Case{1, 1, third}, Case{3, 1, 0}, Case{7, -1, third}, Case{11, 1, 0}, Case{0, -1, 0}}) {
		SCOPED_TRACE(::testing::Message() << c.value << " " << c.direction);
		EXPECT_EQ(CheatChangePlayer(c.value, c.direction), c.expected);
		EXPECT_EQ(_interactive_player, c.expected);
		// A successful change moves the interactive player, so each case starts again from the
		// same company.
		SetLocalPlayer(me);
	}
	// With nobody active the search has no company to stop at, and must still end in both
	// directions.
	for (PlayerRecord &p : _players)
		p.active = false;
	EXPECT_EQ(CheatChangePlayer(5, 1), me) << "no company to change to: the current one stays";
	EXPECT_EQ(CheatChangePlayer(5, -1), me);
}

TEST_F(MiscWindows, TheYearChangerKeepsTheDayAndStopsAtTheEnds)
{
	struct Case {
		int32 year;
		uint month, day;
		int32 direction;
		int32 year_after;
		uint day_after;
	};
	// Months count from 0. 29 February 2004 has no counterpart in 2005 or 2003 and becomes the
	// 28th; year 0 and MAX_YEAR stay where they are when pushed outward.
	const Case cases[] = {
	    {2004, 1, 29, 1, 2005, 28}, {2004, 1, 29, -1, 2003, 28},      {2004, 5, 12, 1, 2005, 12},
	    {0, 3, 1, -1, 0, 1},        {MAX_YEAR, 3, 1, 1, MAX_YEAR, 1}, {1, 0, 1, -1, 0, 1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.direction);
		ChangeCurrentDate(DateFromYearMonthDay(c.year, c.month, c.day));
		CheatChangeYear(c.direction);
		DateParts d;
		SplitDate(_today, &d);
		EXPECT_EQ(d.year, c.year_after);
		EXPECT_EQ(d.month, c.month);
		EXPECT_EQ(d.day, c.day_after);
		// The cached year must move together with the date.
		EXPECT_EQ(_this_year, c.year_after);
	}
}

TEST_F(MiscWindows, CheatRowsSetTheirFlagsAndTheMoneyButtonPays)
{
	ShowCheatWindow();
	GuiWindow *w = LookupWindow(WCLS_CHEAT_PANEL, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->left, 240);
	EXPECT_EQ(w->top, 22);
	// The cheat table is global, so flags left by earlier use are cleared before they are checked.
	for (Cheat &c : _cheats)
		c = Cheat{};
	world->SetMoney(me, 1000);
	// Rows are 12 pixels high and start 45 below the window's top; 5 more lands inside the row.
	// Row 2 is clicked at 45 + 24 + 5 = 74.
	auto row = [&](uint r, int x) { ClickAt(w->left + x, w->top + 45 + 12 * (int)r + 5); };
	row(0, 25);
	EXPECT_EQ(world->Company(me).money64, 1000 + 10000000);
	EXPECT_TRUE(_cheats[CHEAT_MONEY].been_used);
	row(2, 25);
	EXPECT_EQ(_cheats[CHEAT_MAGIC_BULLDOZER].value, 1);
	// The second click turns the cheat off again, but the mark that it was used stays.
	row(2, 25);
	EXPECT_EQ(_cheats[CHEAT_MAGIC_BULLDOZER].value, 0);
	EXPECT_TRUE(_cheats[CHEAT_MAGIC_BULLDOZER].been_used);
	row(4, 45); // beside the box
	EXPECT_FALSE(_cheats[CHEAT_FLOATING_TEXTS_PAUSED].been_used);
	const int32 year = _this_year;
	row(8, 35);
	EXPECT_EQ(_this_year, year + 1);
	// The pressed arrow is kept as one number made from row and side: 2 * 8 + 2 = 18 for the right
	// arrow of row 8.
	EXPECT_EQ(WindowData<uint8>(w), 2 * 8 + 2) << "the right arrow shows pressed";
	row(8, 22);
	EXPECT_EQ(_this_year, year);
}

TEST_F(MiscWindows, TreeButtonsFollowTheClimate)
{
	struct Case {
		uint climate, first, count;
	};
	// Each climate's trees are one run of numbers, and button k plants first + k. Climate 1 has
	// trees 12 to 19, so its buttons 8 to 11 must do nothing.
	for (const Case &c : {Case{0, 0, 12}, Case{1, 12, 8}, Case{2, 20, 12}, Case{3, 32, 9}}) {
		SCOPED_TRACE(c.climate);
		_opt.landscape = (uint8)c.climate;
		CloseAllWindows();
		OpenTreePlantingWindow();
		GuiWindow *w = LookupWindow(WCLS_TREE_PLANTER, 0);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->height, 171);
		for (uint k = 0; k < 12; k++) {
			// 0xEE is no tree of any climate, so a button that does nothing leaves it visible.
			// Cancelling the placement makes the class check below depend on this click alone.
			_tree_to_plant = 0xEE;
			CancelPlacement();
			const GuiWidget &b = w->widgets[3 + k];
			ClickAt(w->left + b.left + 5, w->top + b.top + 5);
			if (k < c.count) {
				EXPECT_EQ(_tree_to_plant, c.first + k) << k;
				EXPECT_EQ(_placement.window_class, WCLS_TREE_PLANTER);
			} else {
				EXPECT_EQ(_tree_to_plant, 0xEE) << k;
			}
		}
		CancelPlacement();
		const GuiWidget &random = w->widgets[15];
		ClickAt(w->left + random.left + 5, w->top + random.top + 5);
		// The random button stores 0xFF in place of a tree number.
		EXPECT_EQ(_tree_to_plant, 0xFF);
	}
	_opt.landscape = 0;

	/* The editor's form has the scatter button; a spectator gets no game form. */
	CloseAllWindows();
	_play_mode = PM_EDITOR;
	OpenTreePlantingWindow();
	GuiWindow *w = LookupWindow(WCLS_TREE_PLANTER, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->height, 184);
	EXPECT_EQ(w->widget_count, 17u);
	CloseAllWindows();
	_play_mode = PM_NORMAL;
	SetLocalPlayer(PLAYER_SPECTATOR);
	OpenTreePlantingWindow();
	EXPECT_EQ(LookupWindow(WCLS_TREE_PLANTER, 0), nullptr);
}

TEST_F(MiscWindows, TheAboutWindowScrollsItsCredits)
{
	ShowAboutWindow();
	GuiWindow *w = LookupWindow(WCLS_SETTINGS_DIALOG, 0);
	ASSERT_NE(w, nullptr);
	// A reference into the window's own data, so the later check sees the scrolled value.
	const AboutWindowData &d = WindowData<AboutWindowData>(w);
	EXPECT_EQ(d.scroll, 272 - 40);
	for (int i = 0; i < 30; i++)
		SendBareWindowEvent(w, WEV_EVERY_FRAME);
	// 30 frames move the text 10 pixels, one pixel in three frames.
	EXPECT_EQ(d.scroll, 272 - 40 - 10);
}

} // namespace

namespace {

/* The highlighted area's acceptance: nothing off the map; a wrapped text, taller when it names more cargos. */
TEST_F(MiscWindows, TheCatchmentTextFollowsTheSelection)
{
	TileTypeHandlers h = *_tile_type_handlers[MP_HOUSE];
	h.get_tile_acceptance = AcceptingTileAcceptance;
	world->SetTileType(MP_HOUSE, &h);
	for (uint x = 20; x < 24; x++)
		SetTileType(world->Tile(x, 20), MP_HOUSE);

	// Positions are in world units, 16 to a tile: -16 is one tile off the map's edge, and the
	// result 0 means nothing was shown.
	_placement.pos_x = -16;
	_placement.pos_y = 20 * 16;
	_placement.size_x = _placement.size_y = 16;
	EXPECT_EQ(ShowCatchmentAcceptance(10, 10, 2, 0xFFF), 0);

	_placement.pos_x = 21 * 16;
	const int none = ShowCatchmentAcceptance(10, 10, 0, 0);
	const int both = ShowCatchmentAcceptance(10, 10, 2, 0xFFF);
	EXPECT_GT(none, 0);
	// Naming more cargos need not add a line, so equal results are allowed.
	EXPECT_GE(both, none);
	GuiWindow *picker = Stub(0, 0, 50, 50);
	// Any nonzero mark counts as a change; the redraw must use it up.
	_placement.changed = 255;
	RedrawOnSelectionChange(picker);
	EXPECT_EQ(_placement.changed, 0);
	// The selection is global and would otherwise reach later tests.
	_placement = PlacementState{};
	for (uint x = 20; x < 24; x++)
		SetTileType(world->Tile(x, 20), MP_CLEAR);
}

} // namespace
