/** @file settings_gui_test.cpp The game options, difficulty and custom currency windows. */
#include "gui_fixture.h"

#include "core/command.h"
#include "core/currency.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/screenshot.h"
#include "gui/gui.h"
#include "gui/settings_gui.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "window/misc_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace gui_test;

namespace {

// Fixture for tests that drive the options, difficulty and currency windows through their window
// procedures. SetUp copies the two option sets and the custom currency, then gives the running
// game difficulty level 1; TearDown puts the copies back. Tests pick a play mode with SetMode,
// open a window, then hand it events directly, so no mouse position or open list is needed for a
// choice to arrive.
class OptionsWindows : public GuiWorld {
  protected:
	void SetUp() override
	{
		// The base fixture runs first so that the copies below hold the state it leaves; TearDown
		// goes in the reverse order.
		GuiWorld::SetUp();
		saved_opt = _opt;
		saved_newgame = _newgame_options;
		saved_custom = _currency_table[CURRENCY_CUSTOM];
		_opt_ptr = &_opt;
		// Level 1 is the baseline the difficulty tests count from, for example competitors 4, loan
		// 150 and disasters 1.
		SetDifficultyLevel(1, &_opt);
	}
	void TearDown() override
	{
		_opt = saved_opt;
		_newgame_options = saved_newgame;
		_currency_table[CURRENCY_CUSTOM] = saved_custom;
		// SetMode may have left the pointer on the new-game options and the mode on title or
		// editor, so both go back here.
		_opt_ptr = &_opt;
		_play_mode = PM_NORMAL;
		GuiWorld::TearDown();
	}
	// Changes the play mode together with the option set it edits: the title works on the new-game
	// options, other modes on the running game's. Call it before opening a window or asking for a
	// list.
	void SetMode(uint8 mode)
	{
		_play_mode = mode;
		_opt_ptr = mode == PM_TITLE ? &_newgame_options : &_opt;
	}
	static GuiWindow *Settings() { return LookupWindow(WCLS_SETTINGS_DIALOG, 0); }
	static void Send(GuiWindow *w, GuiEvent e) { CallWindowProc(w, &e); }
	// No hit test takes place: the widget and the position are passed on as given, so the caller
	// must supply a position that fits the widget. It matters only where a widget tells rows and
	// arrows apart by coordinates.
	static void ClickWidget(GuiWindow *w, int widget, int x = 0, int y = 0)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = widget;
		e.x = x;
		e.y = y;
		Send(w, e);
	}
	// Reports item as picked from the list that belongs to the arrow widget button, without
	// opening that list.
	static void Choose(GuiWindow *w, uint button, int item)
	{
		GuiEvent e{};
		e.kind = WEV_LIST_CHOSEN;
		e.button = (int32)button;
		e.item = item;
		Send(w, e);
	}
	// Delivers the text straight to the window, as a finished query would. The event names no row,
	// so an editor has to know from an earlier click which row the text is for.
	static void Type(GuiWindow *w, const char *text)
	{
		GuiEvent e{};
		e.kind = WEV_TEXT_ENTERED;
		e.text = text;
		Send(w, e);
	}
	// Redraws the window and ends each text with a newline, so that a search does not match across
	// two neighbouring texts.
	static std::string AllText(GuiWindow *w)
	{
		std::string out;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			out += t.text + "\n";
		return out;
	}
	// Builds a depot at (20, 30) and buys a road vehicle there. The tile is fixed, so the tests
	// call this at most once each; they check the result for null themselves.
	Vehicle *BuyRoadVehicle()
	{
		// Raised so that the vehicle limit does not refuse the purchase.
		_patch_settings.max_roadveh = 500;
		const TileIndex road = s.Tile(20, 30);
		EXPECT_TRUE(CommandSucceeded(s.Exec(road, CMD_CONSTRUCT_ROAD_DEPOT, 2, 0)));
		return BuyFirstOf(road, ROAD_ENGINES_INDEX, ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES, CMD_BUY_ROAD_VEH);
	}

	GameOptions saved_opt{}, saved_newgame{};
	CurrencyEntry saved_custom{};
};

/** Records the difficulty commands that ran, passing them on. */
std::vector<std::pair<int32, int32>> _difficulty_commands;
// The handler that RecordSetDifficulty forwards to; it must be set before the recorder goes into
// the command table.
CommandHandler _real_set_difficulty;
// Notes a command only when it is executed, so a trial run without CMDF_EXECUTE leaves no entry.
// The casts to int32 make a p1 of 0xFFFFFFFF read as -1, the value that marks the level instead of
// a row.
CommandResult RecordSetDifficulty(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (flags & CMDF_EXECUTE) _difficulty_commands.emplace_back((int32)p1, (int32)p2);
	return _real_set_difficulty(tile, flags, p1, p2);
}

} // namespace

/* The nine lists: their items, the selected one and what cannot be chosen, by play mode and whether road vehicles
 * exist. */
TEST_F(OptionsWindows, DropDownsOfferAndLockByPlayMode)
{
	_engine_names_flags = 0;
	// Both sets get the same values, so the expected selection does not depend on which one
	// _opt_ptr points at.
	_opt.currency = _newgame_options.currency = 1;
	_opt.town_name = _newgame_options.town_name = 3;
	_opt.road_side = _newgame_options.road_side = 1;
	// The fixture's own TearDown does not put the year back, so it is kept here and restored at
	// the end.
	const int32 saved_year = _this_year;
	_this_year = 2010;
	// Bit i set means currency i cannot be chosen; the mask keeps the low 28 bits. If it were 0,
	// the title and in-game cases could not be told apart, hence the check below.
	const uint32 not_available = ~GetAvailableCurrencyMask() & 0x0FFFFFFF;
	ASSERT_NE(not_available, 0u) << "some currencies are gone in this year";
	struct Case {
		const char *what;
		uint8 mode;
		bool road_vehicle;
		uint arrow;
		int selected;
		// Bit i locks item i. For town names in a game, 21 bits less bit 3 give 0x1FFFF7: all but
		// the current choice are locked.
		uint32 disabled;
	} cases[] = {
	    {"currency on the title", PM_TITLE, false, GOW_CURRENCY_ARROW, 1, 0},
	    {"currency in a game", PM_NORMAL, false, GOW_CURRENCY_ARROW, 1, not_available},
	    {"currency in the editor", PM_EDITOR, false, GOW_CURRENCY_ARROW, 1, not_available},
	    {"units", PM_NORMAL, false, GOW_UNITS_ARROW, 0, 0},
	    {"road side without road vehicles", PM_NORMAL, false, GOW_ROAD_SIDE_ARROW, 1, 0},
	    {"road side with one in a game", PM_NORMAL, true, GOW_ROAD_SIDE_ARROW, 1, 1},
	    {"road side with one in the editor", PM_EDITOR, true, GOW_ROAD_SIDE_ARROW, 1, 1},
	    {"road side with one on the title", PM_TITLE, true, GOW_ROAD_SIDE_ARROW, 1, 0},
	    {"town names on the title", PM_TITLE, true, GOW_TOWN_NAMES_ARROW, 3, 0},
	    {"town names in a game", PM_NORMAL, true, GOW_TOWN_NAMES_ARROW, 3, 0x1FFFFF & ~(1u << 3)},
	    {"autosave", PM_NORMAL, true, GOW_AUTOSAVE_ARROW, 0, 0},
	    {"vehicle names without custom ones", PM_NORMAL, true, GOW_VEHICLE_NAMES_ARROW, 0, 2},
	    {"screenshot format", PM_NORMAL, true, GOW_SCREENSHOT_ARROW, (int)_screenshot_format_index, 0},
	};
	// A vehicle once bought stays for the remaining cases, so cases that need none must come
	// before the first that needs one.
	bool have_road_vehicle = false;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		if (c.road_vehicle && !have_road_vehicle) {
			ASSERT_NE(BuyRoadVehicle(), nullptr);
		}
		have_road_vehicle |= c.road_vehicle;
		SetMode(c.mode);
		// Set through the pointer after SetMode, so the set in use is the one that starts at 0.
		_opt_ptr->autosave = 0;
		const OptionsDropDown dd = GetOptionsDropDown(c.arrow);
		ASSERT_NE(dd.items, nullptr);
		EXPECT_EQ(dd.selected, c.selected);
		EXPECT_EQ(dd.disabled, c.disabled);
	}
	// The list ends at 0xFFFF and its strings must be consecutive. The count of 21 matches the 21
	// bits of the lock mask used above.
	uint n = 0;
	for (const StringId *s = GetOptionsDropDown(GOW_TOWN_NAMES_ARROW).items; *s != 0xFFFF; s++)
		EXPECT_EQ(*s, STR_0335_ENGLISH + n++);
	EXPECT_EQ(n, 21u);

	/* Custom names that exist can be chosen, and are the selection while in use. */
	_engine_names_flags = 3;
	EXPECT_EQ(GetOptionsDropDown(GOW_VEHICLE_NAMES_ARROW).selected, 1);
	EXPECT_EQ(GetOptionsDropDown(GOW_VEHICLE_NAMES_ARROW).disabled, 0u);
	_engine_names_flags = 0;

	/* No resolution is listed here: its drop-down opens nothing, and the box says the size is another one. */
	_num_resolutions = 0;
	EXPECT_EQ(GetOptionsDropDown(GOW_RESOLUTION_ARROW).items, nullptr);
	// With no resolutions listed, index 0 equals the count and so lies past the end of the list.
	EXPECT_EQ(GetCurrentResolutionIndex(), 0u);
	SetMode(PM_NORMAL);
	OpenGeneralOptionsWindow();
	GuiWindow *w = Settings();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 370);
	EXPECT_EQ(w->height, 239);
	ClickWidget(w, GOW_RESOLUTION_ARROW);
	EXPECT_EQ(LookupWindow(WCLS_DROP_LIST, 0), nullptr);
	EXPECT_NE(AllText(w).find("Other"), std::string::npos) << AllText(w);
	ClickWidget(w, GOW_UNITS_TEXT);
	EXPECT_NE(LookupWindow(WCLS_DROP_LIST, 0), nullptr) << "the value box opens its list too";
	_this_year = saved_year;
}

/* Each choice does what it stands for: the custom currency opens its editor, autosave goes into both sets, the road
 * side changes by command (refused while road vehicles run), town names only on the title. */
TEST_F(OptionsWindows, ChoicesTakeEffect)
{
	OpenGeneralOptionsWindow();
	GuiWindow *w = Settings();
	ASSERT_NE(w, nullptr);

	// Set before the editor opens, because opening it fills the separator's edit text from the
	// table entry.
	_currency_table[CURRENCY_CUSTOM].separator = ',';
	Choose(w, GOW_CURRENCY_ARROW, CURRENCY_CUSTOM);
	EXPECT_EQ(_opt.currency, CURRENCY_CUSTOM);
	GuiWindow *editor = LookupWindow(WCLS_CURRENCY_EDITOR, 0);
	ASSERT_NE(editor, nullptr);
	EXPECT_EQ(editor->width, 230);
	EXPECT_STREQ(_custom_separator_edit, ",");

	Choose(w, GOW_UNITS_ARROW, 2);
	EXPECT_EQ(_opt.units, 2);

	// Both start at 0, so a choice written to only one set would show.
	_opt.autosave = _newgame_options.autosave = 0;
	Choose(w, GOW_AUTOSAVE_ARROW, 2);
	EXPECT_EQ(_opt.autosave, 2);
	EXPECT_EQ(_newgame_options.autosave, 2);

	_opt.road_side = 1;
	Choose(w, GOW_ROAD_SIDE_ARROW, 0);
	EXPECT_EQ(_opt.road_side, 0);
	// Bought only after the first change of side has succeeded, so the refusal that follows can be
	// put down to the vehicle.
	ASSERT_NE(BuyRoadVehicle(), nullptr);
	Choose(w, GOW_ROAD_SIDE_ARROW, 1);
	EXPECT_EQ(_opt.road_side, 0) << "refused while a road vehicle exists";

	_opt.town_name = 0;
	Choose(w, GOW_TOWN_NAMES_ARROW, 5);
	EXPECT_EQ(_opt.town_name, 0) << "a running game keeps its town names";

	/* Closing the options closes the currency editor; one settings dialog at a time. */
	CloseWindow(w);
	EXPECT_EQ(LookupWindow(WCLS_CURRENCY_EDITOR, 0), nullptr);
	OpenGeneralOptionsWindow();
	OpenDifficultySettingsWindow();
	uint dialogs = 0;
	// Walks the whole window stack, since LookupWindow would return one dialog even if two were
	// open.
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
		dialogs += (*wz)->window_class == WCLS_SETTINGS_DIALOG;
	EXPECT_EQ(dialogs, 1u);
	// Both dialogs share a class and number, so the height tells them apart: 279 here against 239
	// for the options.
	EXPECT_EQ(Settings()->height, 279) << "the difficulty window took the options' place";

	SetMode(PM_TITLE);
	OpenGeneralOptionsWindow();
	_newgame_options.town_name = 0;
	Choose(Settings(), GOW_TOWN_NAMES_ARROW, 5);
	EXPECT_EQ(_newgame_options.town_name, 5);
}

/* The arrows step within the limits, any change makes the level custom, locked rows stay in a game, and clicks beside
 * the arrows or above the first row do nothing. */
TEST_F(OptionsWindows, DifficultyArrowsStepWithinTheirLimits)
{
	const int LEFT = 8, RIGHT = 20;
	// Rows are 11 pixels apart from y 45, and the 4 lands inside one: row 4 gives 45 + 44 + 4 =
	// 93. An offset of 9, used in a case below, falls in the gap between rows.
	auto row_y = [](int row) { return 45 + 11 * row + 4; };
	struct Case {
		const char *what;
		uint8 mode;
		uint row;
		int32 before;
		int x, y;
		int32 after;
		// True also when the value is already at its limit: a click on an unlocked row's arrow
		// makes the level custom even if 500 stays 500.
		bool custom;
	} cases[] = {
	    {"loan 450 up", PM_EDITOR, 4, 450, RIGHT, row_y(4), 500, true},
	    {"loan 500 up stops", PM_EDITOR, 4, 500, RIGHT, row_y(4), 500, true},
	    {"interest 2 down stays", PM_EDITOR, 5, 2, LEFT, row_y(5), 2, true},
	    {"competitors down", PM_NORMAL, 0, 4, LEFT, row_y(0), 3, true},
	    {"locked row in a game", PM_NORMAL, 4, 150, RIGHT, row_y(4), 150, false},
	    {"locked row opens in the editor", PM_EDITOR, 1, 1, RIGHT, row_y(1), 2, true},
	    {"above the first row", PM_NORMAL, 0, 4, RIGHT, 44, 4, false},
	    {"between rows", PM_NORMAL, 0, 4, RIGHT, 45 + 9, 4, false},
	    {"right of the arrows", PM_NORMAL, 0, 4, 26, row_y(0), 4, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		SetMode(c.mode);
		// Clears the row the previous case altered. Writing one row afterwards leaves diff_level
		// at 1, so a level of 3 can only come from the click.
		SetDifficultyLevel(1, &_opt);
		_opt.diff[c.row] = c.before;
		OpenDifficultySettingsWindow();
		GuiWindow *w = Settings();
		ASSERT_NE(w, nullptr);
		// Taken after opening, when the window has filled its working copy, so that the other rows
		// can be compared with it.
		const GameOptions before = _difficulty_edit;
		ClickWidget(w, GDW_SETTINGS, c.x, c.y);
		EXPECT_EQ(_difficulty_edit.diff[c.row], c.after);
		EXPECT_EQ(_difficulty_edit.diff_level, c.custom ? 3 : 1);
		EXPECT_EQ(IsWidgetLowered(w, GDW_LEVEL_CUSTOM), c.custom);
		for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++)
			if (i != c.row) {
				EXPECT_EQ(_difficulty_edit.diff[i], before.diff[i]) << "row " << i;
			}
		EXPECT_EQ(_opt.diff[c.row], c.before) << "only the copy changes";
	}

	/* The pressed arrow pops up after five frames. */
	SetMode(PM_NORMAL);
	OpenDifficultySettingsWindow();
	GuiWindow *w = Settings();
	ClickWidget(w, GDW_SETTINGS, RIGHT, row_y(9));
	// Each row has its own bit in the pressed state, so row 9 gives 1 << 9 = 512.
	EXPECT_EQ(_difficulty_clicked_right, 1u << 9);
	for (int i = 0; i < 4; i++)
		Event(w, WEV_EVERY_FRAME);
	EXPECT_NE(_difficulty_clicked_right, 0u);
	Event(w, WEV_EVERY_FRAME);
	EXPECT_EQ(_difficulty_clicked_right, 0u);
}

/* The presets, the buttons a play mode disables, and save: exactly the changed rows, then the level; cancel sends
 * nothing. */
TEST_F(OptionsWindows, DifficultySaveSendsTheChangedRowsThenTheLevel)
{
	// Saved before the swap; taken afterwards, it would be the recorder itself, which would then
	// call itself without end.
	_real_set_difficulty = _command_proc_table[CMD_SET_DIFFICULTY].proc;
	_command_proc_table[CMD_SET_DIFFICULTY].proc = RecordSetDifficulty;
	// The list is global and would otherwise keep entries from an earlier run.
	_difficulty_commands.clear();

	SetMode(PM_EDITOR);
	OpenDifficultySettingsWindow();
	GuiWindow *w = Settings();
	ASSERT_NE(w, nullptr);
	EXPECT_TRUE(IsWidgetLowered(w, GDW_LEVEL_EASY + 1));
	EXPECT_TRUE(IsWidgetDisabled(w, GDW_HIGHSCORE));
	EXPECT_FALSE(IsWidgetDisabled(w, GDW_LEVEL_EASY));
	ClickWidget(w, GDW_LEVEL_EASY + 2);
	for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++)
		EXPECT_EQ(_difficulty_edit.diff[i], _difficulty_presets[2][i]);
	EXPECT_TRUE(IsWidgetLowered(w, GDW_LEVEL_EASY + 2));
	EXPECT_FALSE(IsWidgetLowered(w, GDW_LEVEL_EASY + 1));
	ClickWidget(w, GDW_CANCEL);
	EXPECT_TRUE(_difficulty_commands.empty());
	EXPECT_EQ(_opt.diff_level, 1);

	OpenDifficultySettingsWindow();
	w = Settings();
	ClickWidget(w, GDW_SETTINGS, 20, 45 + 11 * 0 + 2); // competitors 4 -> 5
	ClickWidget(w, GDW_SETTINGS, 8, 45 + 11 * 16 + 2); // disasters 1 -> 0
	ClickWidget(w, GDW_SAVE);
	EXPECT_EQ(Settings(), nullptr);
	// Rows left alone send nothing. The closing pair has -1 in place of a row and carries level 3,
	// custom.
	const std::vector<std::pair<int32, int32>> expected = {{0, 5}, {16, 0}, {-1, 3}};
	EXPECT_EQ(_difficulty_commands, expected);
	EXPECT_EQ(_opt.diff[0], 5);
	EXPECT_EQ(_opt.diff[16], 0);
	EXPECT_EQ(_opt.diff_level, 3);

	/* In the editor the economy starts again from the values saved. */
	OpenDifficultySettingsWindow();
	ClickWidget(Settings(), GDW_SETTINGS, 20, 45 + 11 * 4 + 2); // loan 150 -> 200
	ClickWidget(Settings(), GDW_SAVE);
	// The loan row counts in thousands: 200 becomes 200000.
	EXPECT_EQ(_economy.max_loan, 200000);

	SetMode(PM_NORMAL);
	OpenDifficultySettingsWindow();
	w = Settings();
	for (uint b = GDW_LEVEL_EASY; b <= GDW_LEVEL_CUSTOM; b++)
		EXPECT_TRUE(IsWidgetDisabled(w, b));
	EXPECT_FALSE(IsWidgetDisabled(w, GDW_HIGHSCORE));
	ClickWidget(w, GDW_HIGHSCORE);
	// The high score window is numbered by level, which is 3 here after the saves above.
	EXPECT_NE(LookupWindow(WCLS_HIGH_SCORES, _opt.diff_level), nullptr) << "the table of the level shown";

	// Without this, later tests would still run the difficulty command through the recorder.
	_command_proc_table[CMD_SET_DIFFICULTY].proc = _real_set_difficulty;
}

/* Typed currency texts keep within the rows' limits; the euro-year arrows skip the years before 2000. */
TEST_F(OptionsWindows, CustomCurrencyEntriesKeepTheirLimits)
{
	CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	// The cases run in order on one entry, and the last value of each row is used later: rate 37
	// is checked after the reset, and the apostrophe in the edit text. "9999999999" does not fit
	// an int32 and must still end at the upper limit.
	struct Case {
		uint row;
		const char *text;
		int32 value; ///< rate, separator or euro year
	} numbers[] = {
	    {CUR_ROW_RATE, "99999", 5000},
	    {CUR_ROW_RATE, "0", 1},
	    {CUR_ROW_RATE, "", 1},
	    {CUR_ROW_RATE, "37", 37},
	    {CUR_ROW_EURO_YEAR, "1999", 0},
	    {CUR_ROW_EURO_YEAR, "2000", 2000},
	    {CUR_ROW_EURO_YEAR, "9999999999", 5000000},
	    {CUR_ROW_SEPARATOR, "", ' '},
	    {CUR_ROW_SEPARATOR, "'", '\''},
	};
	for (const Case &k : numbers) {
		SCOPED_TRACE(std::to_string(k.row) + " \"" + k.text + "\"");
		ApplyCustomCurrencyText(k.row, k.text);
		const int32 got = k.row == CUR_ROW_RATE ? c.rate : k.row == CUR_ROW_SEPARATOR ? (int32)c.separator : c.to_euro;
		EXPECT_EQ(got, k.value);
	}
	EXPECT_STREQ(_custom_separator_edit, "'");
	ApplyCustomCurrencyText(CUR_ROW_PREFIX, "A prefix much longer than sixteen bytes");
	// Fifteen characters remain, which with the terminating zero fill sixteen bytes.
	EXPECT_STREQ(c.prefix, "A prefix much l");
	ApplyCustomCurrencyText(CUR_ROW_SUFFIX, " zl");
	EXPECT_STREQ(c.suffix, " zl");

	/* The player's currency outlives the reset of the built-in ones before extensions load. */
	_currency_table[1].rate = 99;
	RestoreDefaultCurrencies();
	EXPECT_EQ(_currency_table[1].rate, _default_currency_table[1].rate);
	EXPECT_EQ(c.rate, 37);
	EXPECT_STREQ(c.suffix, " zl");

	// Going up, any year below 2000 lands on 2000, and 5000000 stays. Going down, 2000 drops
	// straight to 0, and 0 stays.
	const std::pair<int32, int32> ups[] = {{0, 2000}, {1999, 2000}, {2000, 2001}, {4999999, 5000000}, {5000000, 5000000}};
	for (const auto &[from, to] : ups)
		EXPECT_EQ(StepEuroYear(from, true), to) << from;
	const std::pair<int32, int32> downs[] = {{0, 0}, {2000, 0}, {2001, 2000}};
	for (const auto &[from, to] : downs)
		EXPECT_EQ(StepEuroYear(from, false), to) << from;
}

/* The editor's rows: arrows step the rate within 1-5000, text rows open the query, typed text lands in its row, and
 * the preview shows 10000 pounds in the custom currency. */
TEST_F(OptionsWindows, CurrencyEditorClicksAndTypes)
{
	_opt.currency = CURRENCY_CUSTOM;
	CurrencyEntry &c = _currency_table[CURRENCY_CUSTOM];
	// A known start: rate 1 is already the lower limit, and the space separator and " cr" suffix
	// reappear in the preview at the end.
	c = CurrencyEntry{1, ' ', 0, "", " cr", 2, STR_0365_CUSTOM};
	ShowCustomCurrencyWindow();
	GuiWindow *w = LookupWindow(WCLS_CURRENCY_EDITOR, 0);
	ASSERT_NE(w, nullptr);
	// In widget 2, x 12 hits the left arrow and x 22 the right one. Rows are 12 pixels apart from
	// y 20, so y 22 is row 0 and 20 + 4 * 12 + 3 = 71 is row 4.
	ClickWidget(w, 2, 12, 22);
	EXPECT_EQ(c.rate, 1) << "the rate stops at 1";
	// The two low bits belong to the first row: 1 for its left arrow, 2 for its right.
	EXPECT_EQ(WindowData<uint16>(w) & 3, 1) << "the left arrow shows pressed";
	Event(w, WEV_TIMER_EXPIRED);
	EXPECT_EQ(WindowData<uint16>(w), 0) << "and pops up";
	ClickWidget(w, 2, 22, 22);
	ClickWidget(w, 2, 22, 22);
	EXPECT_EQ(c.rate, 3);
	EXPECT_EQ(WindowData<uint16>(w) & 3, 2) << "the right arrow shows pressed";
	ClickWidget(w, 2, 22, 20 + 4 * 12 + 3);
	EXPECT_EQ(c.to_euro, 2000);
	ClickWidget(w, 2, 12, 20 + 4 * 12 + 3);
	EXPECT_EQ(c.to_euro, 0);

	ClickWidget(w, 2, 100, 20 + 2 * 12 + 3);
	EXPECT_EQ(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr) << "the prefix row opens its query only from its box";
	ClickWidget(w, 2, 15, 20 + 2 * 12 + 3);
	EXPECT_NE(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr);
	// Goes to the prefix because the click before it opened the query from that row; the same call
	// after the rate click changes the rate.
	Type(w, "Kr ");
	EXPECT_STREQ(c.prefix, "Kr ");
	ClickWidget(w, 2, 100, 22);
	EXPECT_NE(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr) << "the rate row opens its query beside the arrows too";
	Type(w, "99999");
	EXPECT_EQ(c.rate, 5000);
	// 10000 times the capped rate of 5000 is 50 000 000, grouped by the space separator between
	// the typed prefix and the starting suffix.
	EXPECT_NE(AllText(w).find("Preview: Kr 50 000 000 cr"), std::string::npos) << AllText(w);

	CloseWindow(w);
	EXPECT_EQ(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr) << "closing the editor closes its query";
}
