/*
 * Exercises company records mainly through the commands that change them: founding, loans,
 * colours, difficulty, renewal options, names, removal, pausing and the yearly books. A Scenario
 * creates the companies, Do, Test or Exec issues a command with two packed parameters, and the
 * test then reads the PlayerRecord and the globals that mirror it. Names travel separately,
 * through _pending_command_text, which must be set before each naming command. Several tests draw
 * on random numbers and so repeat over a range of seeds or draws.
 */
#include <gtest/gtest.h>

#include "core/game_frame.h"
#include "core/misc.h"
#include "core/settings.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "support/scenario.h"

#include <cstring>
#include <set>
#include <string>

using namespace corvane_test;

static std::string PresidentName(const PlayerRecord &p)
{
	char buf[256] = {};
	// The last argument points at the final byte of the buffer, not past it.
	GetPresidentName(&p, buf, buf + sizeof(buf) - 1);
	return buf;
}

TEST(Company, EightCompaniesStartWithDistinctColoursAndNames)
{
	for (uint32 seed : {1u, 2u, 77u, 123456u}) {
		SCOPED_TRACE(seed);
		ScenarioOptions o;
		o.seed = seed;
		Scenario s(o);
		std::set<uint> colours;
		std::set<std::string> names;
		for (uint i = 0; i < MAX_PLAYERS; i++) {
			// Odd slots get computer companies, so both kinds compete for the same colours and
			// names.
			Owner c = s.AddCompany(i % 2 == 1);
			const PlayerRecord &p = s.Company(c);
			EXPECT_EQ(c, i);
			EXPECT_TRUE(p.active);
			EXPECT_LE(p.colour, 15);
			EXPECT_EQ(_company_colours[c], p.colour);
			colours.insert(p.colour);
			// The starting money is entirely borrowed: cash and loan are equal.
			EXPECT_EQ(p.money64, 100000);
			EXPECT_EQ(p.loan, 100000);
			EXPECT_EQ(p.name_string, STR_COMPANY_UNNAMED);
			EXPECT_EQ(p.aidefault.state, 0);
			EXPECT_EQ(p.founding_year, 1950);
			EXPECT_EQ(p.renew_months, -6);
			EXPECT_EQ(p.renew_money, 100000u);
			for (Owner o2 : p.share_owners)
				EXPECT_EQ(o2, 0xFF);
			for (const Livery &l : p.liveries)
				EXPECT_EQ(l.colour1, p.colour);
			std::string name = PresidentName(p);
			EXPECT_LE(name.size(), 31u);
			EXPECT_LE(MeasureText(name.c_str()).width, 93);
			names.insert(name);
		}
		// A set drops duplicates, so a full count proves that no two companies share a colour.
		EXPECT_EQ(colours.size(), MAX_PLAYERS);
		EXPECT_EQ(names.size(), MAX_PLAYERS);

		/* No ninth company, but asking for one through the command still succeeds at no cost. */
		EXPECT_EQ(StartNewCompany(true), nullptr);
		EXPECT_EQ(s.Exec(0, CMD_MANAGE_COMPANY, 1), 0);
	}
}

TEST(Company, LoanAndRepayment)
{
	Scenario s; /* difficulty preset 0 */
	Owner c = s.AddCompany();
	// A reference to the live record, so the checks below see what the commands change.
	PlayerRecord &p = s.Company(c);
	// The difficulty setting counts in thousands.
	const int32 max_loan = _opt.diff.max_loan * 1000;
	ASSERT_GT(max_loan, 100000);

	EXPECT_TRUE(s.Do(0, CMD_BORROW_MONEY));
	EXPECT_EQ(p.loan, 110000);
	EXPECT_EQ(p.money64, 110000);
	// A second parameter of 1 borrows up to the limit at once. Cash ends equal to the loan because
	// both started at 100000.
	EXPECT_TRUE(s.Do(0, CMD_BORROW_MONEY, 0, 1));
	EXPECT_EQ(p.loan, max_loan);
	EXPECT_EQ(p.money64, max_loan);
	EXPECT_FALSE(s.Do(0, CMD_BORROW_MONEY));
	EXPECT_EQ(s.LastError(), 0x702B);
	// The limit is left as the parameter of the error text.
	EXPECT_EQ(GetDParam(0), (uint32)max_loan);

	// Without "all" one step of 10000 is repaid, or the whole loan if it is smaller. With "all"
	// the amount is limited by cash and loan and rounded down to whole steps: 55000 in cash repays
	// 50000, and a loan of 125000 repays 120000, leaving 5000. A loan below one step is repaid in
	// full, as 5000 shows. Cash that does not cover the amount due is refused.
	struct Case {
		int64 money;
		int32 loan;
		uint32 all;
		bool ok;
		int32 repaid;
	} cases[] = {
	    {15000, 100000, 1, true, 10000}, {9000, 100000, 1, false, 0},  {250000, 100000, 1, true, 100000}, {55000, 100000, 1, true, 50000},
	    {50000, 100000, 0, true, 10000}, {50000, 4000, 0, true, 4000}, {3000, 4000, 0, false, 0},
	    /* a loan of no whole number of steps is repaid to 0 and no further */
	    {50000, 4000, 1, true, 4000},    {250000, 125000, 1, true, 120000}, {250000, 5000, 1, true, 5000},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(testing::Message() << k.money << " " << k.loan << " " << k.all);
		s.SetMoney(c, k.money);
		// Loan and cash are set afresh for each case, so the cases do not depend on one another.
		p.loan = k.loan;
		EXPECT_EQ(s.Do(0, CMD_REPAY_LOAN, 0, k.all), k.ok);
		// For refused cases repaid is 0, so these two lines also check that nothing was changed.
		EXPECT_EQ(p.loan, k.loan - k.repaid);
		EXPECT_EQ(p.money64, k.money - k.repaid);
		if (!k.ok) {
			EXPECT_EQ(s.LastError(), 0x702E);
		}
	}
	p.loan = 0;
	// Having no loan gives a different error from having too little cash.
	EXPECT_FALSE(s.Do(0, CMD_REPAY_LOAN));
	EXPECT_EQ(s.LastError(), 0x702D);

	/* Computer companies borrow in larger steps while the second computer player is off. */
	Owner ai = s.AddCompany(true);
	EXPECT_EQ(GetLoanStep(&s.Company(ai)), 50000);
}

TEST(Company, ColourChoices)
{
	Scenario s;
	Owner a = s.AddCompany();
	Owner b = s.AddCompany();
	uint8 taken = s.Company(a).colour;
	uint8 free_colour = 0;
	// Finds the lowest colour that neither company uses; with two taken it stops at 2 at the
	// latest.
	while (free_colour == taken || free_colour == s.Company(b).colour)
		free_colour++;

	s.ActAs(b);
	EXPECT_FALSE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, 0, taken));
	/* A second colour may match anybody's. */
	EXPECT_TRUE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, 1 << 8, taken));
	// The low byte of the first parameter picks the scheme and the next byte what to set: 0 the
	// first colour, 1 the second, 2 whether the scheme is in use. The second parameter is the
	// value.
	EXPECT_EQ(s.Company(b).liveries[0].colour2, taken);
	EXPECT_TRUE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, 0, free_colour));
	EXPECT_EQ(s.Company(b).colour, free_colour);
	// The company's colour is kept in two places, and both must follow a change of the default
	// scheme.
	EXPECT_EQ(_company_colours[b], free_colour);
	/* Another scheme's first colour is not the company colour. */
	EXPECT_TRUE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, 5, taken));
	EXPECT_EQ(s.Company(b).colour, free_colour);
	/* Switching a scheme on marks the default scheme as having company schemes in use. */
	EXPECT_TRUE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, 5 | 2 << 8, 1));
	EXPECT_EQ(s.Company(b).liveries[5].in_use, 1);
	EXPECT_EQ(s.Company(b).liveries[0].in_use, 1);
	EXPECT_TRUE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, 5 | 2 << 8, 0));
	// Scheme 5 was the only one switched on, so switching it off also clears the mark on the
	// default scheme.
	EXPECT_EQ(s.Company(b).liveries[0].in_use, 0);

	// Colour 16, scheme 19 and setting 3 each lie just outside or beyond what is accepted.
	for (auto [p1, p2] : {std::pair{0u, 16u}, std::pair{19u, 1u}, std::pair{3u << 8, 1u}}) {
		EXPECT_FALSE(s.Do(0, CMD_CHOOSE_COMPANY_COLOUR, p1, p2)) << p1 << " " << p2;
	}
}

TEST(Company, DifficultyOnlyWithinRange)
{
	Scenario s;
	s.AddCompany();
	struct Case {
		int32 index, value;
		bool ok;
	} cases[] = {
	    {-2, 0, false},
	    {18, 0, false},
	    {-1, 4, false},
	    {-1, 9, false},
	    {-1, 2, true},
	    {-1, -1, false},
	    {0, _difficulty_limits[0].max, true},
	    {0, _difficulty_limits[0].max + 1, false},
	    {4, _difficulty_limits[4].min - 1, false},
	    {17, _difficulty_limits[17].min, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.index << " = " << c.value);
		// A full copy, so that a refused command can be shown to leave the options unchanged byte
		// for byte.
		GameOptions before = _opt;
		// Negative numbers travel as unsigned bits and are read back as signed, so -1 arrives as
		// the preset selector and -2 is refused.
		EXPECT_EQ(s.Do(0, CMD_SET_DIFFICULTY, (uint32)c.index, (uint32)c.value), c.ok);
		if (!c.ok) {
			EXPECT_EQ(memcmp(&before, &_opt, sizeof(_opt)), 0);
		} else if (c.index == -1) {
			EXPECT_EQ(_opt.diff_level, c.value);
		} else {
			EXPECT_EQ(_opt.diff[(uint)c.index], c.value);
			// Changing a single setting moves the level to 3, whatever preset was active.
			EXPECT_EQ(_opt.diff_level, 3);
		}
	}
}

TEST(Company, RenewOptions)
{
	Scenario s;
	Owner c = s.AddCompany();
	PlayerRecord &p = s.Company(c);
	EXPECT_TRUE(s.Do(0, CMD_SET_RENEW_OPTIONS, 0, 1));
	EXPECT_TRUE(p.renew_enabled);
	// The company's choice is also written to the matching field of _patch_settings.
	EXPECT_TRUE(_patch_settings.autorenew);
	EXPECT_FALSE(s.Do(0, CMD_SET_RENEW_OPTIONS, 0, 1)); /* unchanged */
	// The first parameter selects the option: 0 enabled, 1 months, 2 money, 5 keep length. The
	// second is the value, here a negative number passed as unsigned.
	EXPECT_TRUE(s.Do(0, CMD_SET_RENEW_OPTIONS, 1, (uint32)-12));
	EXPECT_EQ(p.renew_months, -12);
	EXPECT_EQ(_patch_settings.autorenew_months, -12);
	EXPECT_TRUE(s.Do(0, CMD_SET_RENEW_OPTIONS, 2, 250000));
	EXPECT_EQ(p.renew_money, 250000u);
	EXPECT_TRUE(s.Do(0, CMD_SET_RENEW_OPTIONS, 5, 1));
	EXPECT_TRUE(p.renew_keep_length);
	// Option 4 sets several values at once: months sit in the upper 16 bits of the first
	// parameter, money in the second. -3 is cut to 0xFFFD before the shift so its sign bits cannot
	// spill, and it comes back as -3.
	EXPECT_TRUE(s.Do(0, CMD_SET_RENEW_OPTIONS, 4 | 1 << 15 | (uint32)(uint16)-3 << 16, 5000));
	EXPECT_EQ(p.renew_months, -3);
	EXPECT_EQ(p.renew_money, 5000u);
	/* Engine numbers beyond the engine table are refused before anything reads them. */
	EXPECT_FALSE(s.Do(0, CMD_SET_RENEW_OPTIONS, 3, 300));
	// Option 3 packs two engine numbers, one in each half: here 5 is acceptable and 256 in the
	// upper half is not, so both halves must be checked.
	EXPECT_FALSE(s.Do(0, CMD_SET_RENEW_OPTIONS, 3, 5 | 256 << 16));
	EXPECT_FALSE(s.Do(0, CMD_SET_RENEW_OPTIONS, 3, 0xFFFF | 0xFFFEu << 16));
	EXPECT_TRUE(s.Do(0, CMD_SET_RENEW_OPTIONS, 6, 0));
}

TEST(Company, NamesAreUniqueCustomNames)
{
	Scenario s;
	Owner a = s.AddCompany();
	_pending_command_text = "Northern Lines";
	EXPECT_TRUE(s.Do(0, CMD_SET_COMPANY_NAME));
	uint16 name = s.Company(a).name_string;
	EXPECT_TRUE(IsUserNameString(name));
	// The low nine bits of a custom name's id are its slot in _custom_names.
	EXPECT_STREQ(_custom_names[name & 0x1FF], "Northern Lines");
	// The command consumes the text, so it must be set again before the next naming command.
	EXPECT_EQ(_pending_command_text, nullptr);

	Owner b = s.AddCompany();
	_pending_command_text = "Northern Lines";
	EXPECT_FALSE(s.Do(0, CMD_SET_COMPANY_NAME));
	EXPECT_EQ(s.LastError(), STR_NAME_IN_USE);
	EXPECT_EQ(s.Company(b).name_string, STR_COMPANY_UNNAMED);
	// The refused command above used up the text as well, so this one finds none.
	EXPECT_FALSE(s.Do(0, CMD_SET_COMPANY_NAME)); /* no text */

	/* Naming the president of an unnamed company names the company after him. */
	_pending_command_text = "Ada Vance";
	EXPECT_TRUE(s.Do(0, CMD_SET_PRESIDENT_NAME));
	EXPECT_STREQ(_custom_names[s.Company(b).president_name_string & 0x1FF], "Ada Vance");
	// Asserted first because the next line uses the id as a slot number.
	ASSERT_TRUE(IsUserNameString(s.Company(b).name_string));
	EXPECT_STREQ(_custom_names[s.Company(b).name_string & 0x1FF], "Ada Vance Transport");

	/* Renaming frees the old name. */
	s.ActAs(a);
	_pending_command_text = "Southern Lines";
	EXPECT_TRUE(s.Do(0, CMD_SET_COMPANY_NAME));
	EXPECT_EQ(_custom_names[name & 0x1FF][0], '\0');
}

TEST(Company, NamedAfterThePresidentWithoutATown)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.Company(c).last_build_tile = s.Tile(10, 10);
	// Each tick serves one company, so the turn must be set to c for this one to be looked at.
	_company_tick_turn = c;
	RunCompanyTick();
	EXPECT_EQ(s.Company(c).name_string, STR_COMPANY_NAME_PRESIDENT);
	// Company and president share the number, so the generated company name carries this
	// president's name.
	EXPECT_EQ(s.Company(c).name_number, s.Company(c).president_name_number);
	EXPECT_EQ(_company_tick_turn, (uint32)c + 1);
}

TEST(Company, ManageCompany)
{
	Scenario s;
	Owner human = s.AddCompany();
	Owner computer = s.AddCompany(true);
	EXPECT_EQ(s.Exec(0, CMD_MANAGE_COMPANY, 2, computer), 0);
	// Removal reports success at no cost, yet a computer company stays; the human one below really
	// goes.
	EXPECT_TRUE(s.Company(computer).active);
	EXPECT_EQ(s.Exec(0, CMD_MANAGE_COMPANY, 2, human), 0);
	EXPECT_FALSE(s.Company(human).active);
	EXPECT_EQ(_acting_player, OWNER_NONE);
	// Slots run from 0 to 7, so 8 is the first that does not exist.
	EXPECT_EQ(s.Exec(0, CMD_MANAGE_COMPANY, 2, 8), CMD_RESULT_FAILED);
	/* Merging is only done as part of another command's execution. */
	EXPECT_EQ(s.Test(0, CMD_MANAGE_COMPANY, 3, computer | human << 16), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(0, CMD_MANAGE_COMPANY, 9), CMD_RESULT_FAILED);
}

TEST(Company, PauseCountsRequests)
{
	Scenario s;
	s.AddCompany();
	EXPECT_TRUE(s.Do(0, CMD_PAUSE_GAME, 1));
	EXPECT_TRUE(s.Do(0, CMD_PAUSE_GAME, 1));
	// Requests are counted rather than flagged: two pauses need two releases before the game runs
	// on.
	EXPECT_EQ(_pause_counter, 2);
	EXPECT_TRUE(s.Do(0, CMD_PAUSE_GAME, 0));
	EXPECT_TRUE(s.Do(0, CMD_PAUSE_GAME, 0));
	EXPECT_TRUE(s.Do(0, CMD_PAUSE_GAME, 0)); /* never below 0 */
	EXPECT_EQ(_pause_counter, 0);
}

TEST(Company, CheatMoneyIsIncomeAndYearEndShiftsTheBooks)
{
	Scenario s;
	Owner c = s.AddCompany();
	// The amount is a cost, so a negative one adds money, and it is booked as a negative expense.
	EXPECT_TRUE(s.Do(0, CMD_CHEAT_ADD_MONEY, (uint32)-10000000));
	EXPECT_EQ(s.Company(c).money64, 100000 + 10000000);
	EXPECT_EQ(s.Company(c).yearly_expenses[0][EXPENSES_OTHER], -10000000);
	EXPECT_FALSE(s.Do(0, CMD_TRANSFER_MONEY));

	CloseCompanyYear();
	EXPECT_EQ(s.Company(c).yearly_expenses[0][EXPENSES_OTHER], 0);
	EXPECT_EQ(s.Company(c).yearly_expenses[1][EXPENSES_OTHER], -10000000);
	// Three years are kept. The first close moved the amount to entry 1, the second moves it to
	// entry 2, and the third drops it.
	CloseCompanyYear();
	CloseCompanyYear();
	EXPECT_EQ(s.Company(c).yearly_expenses[2][EXPENSES_OTHER], 0);
}

TEST(Company, LocalPlayerMirrorsRenewSettings)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.Company(c).renew_months = 7;
	s.Company(c).renew_money = 1234;
	// The company's values are copied into the settings here, so they must be set on the record
	// beforehand.
	SetLocalPlayer(c);
	EXPECT_EQ(_interactive_player, c);
	EXPECT_EQ(_patch_settings.autorenew_months, 7);
	EXPECT_EQ(_patch_settings.autorenew_money, 1234u);
	SetLocalPlayer(PLAYER_SPECTATOR);
	EXPECT_EQ(_interactive_player, PLAYER_SPECTATOR);
	EXPECT_EQ(GetPlayerNumberString(c, 0), 0x7002);
	// Players are shown counting from 1, though slots count from 0.
	EXPECT_EQ(GetDParam(0), (uint32)c + 1);
}

TEST(Company, CompetitorStartDelay)
{
	Scenario s;
	for (int32 delay = 0; delay <= 2; delay++) {
		_opt.diff.competitor_start_time = delay;
		for (uint i = 0; i < 20; i++) {
			ScheduleNextCompetitor();
			// The delay is random within a window: 1 to 4440 for setting 0, 6661 to 11100 for 1
			// and 13321 to 17760 for 2. Twenty draws each probe the bounds.
			EXPECT_GE(_next_competitor_start, 6660u * delay + 1);
			EXPECT_LE(_next_competitor_start, 6660u * delay + 4440);
		}
	}
}

TEST(Company, NewColourAvoidsColoursLikeTheOthers)
{
	/* Colours that look alike: a second company keeps away from the first one's. */
	static const int similar[16][2] = {{8, 5}, {6, 7},   {-1, -1}, {12, -1}, {-1, -1}, {0, 8},  {1, 7},   {1, 6},
	                                   {0, 5}, {13, 12}, {11, -1}, {10, -1}, {3, 9},   {9, -1}, {15, -1}, {14, -1}};
	// A row of the table belongs to the first company's colour and lists up to two look-alikes,
	// with -1 for none: after 12 the second company may not get 3 or 9.
	for (uint32 seed = 1; seed <= 40; seed++) {
		SCOPED_TRACE(seed);
		ScenarioOptions o;
		o.seed = seed;
		Scenario s(o);
		uint8 first = s.Company(s.AddCompany()).colour;
		uint8 second = s.Company(s.AddCompany()).colour;
		/* The most liked colours come first. */
		EXPECT_TRUE(first == 2 || first == 4 || first == 6 || first == 8 || first == 12) << (int)first;
		EXPECT_NE(second, first);
		// second is unsigned and widens to a value of 0 or more, so a -1 entry can never match and
		// the check passes.
		EXPECT_NE(second, similar[first][0]);
		EXPECT_NE(second, similar[first][1]);
	}
}
