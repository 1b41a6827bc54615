/*
 * Checks the conversion between day numbers and calendar dates, the tick-by-tick date step, and
 * the currency choices that depend on the year. The conversion tests are plain calls; the step
 * tests share a fixture that swaps the hook lists for recorders, which append marks to one string.
 * A typical step test places the clock on the last tick of a day, calls StepDateByTick, and reads
 * from that string which boundaries were crossed and in what order. Months count from 0 and days
 * from 1.
 */
#include <gtest/gtest.h>

#include "core/currency.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"

#include <string>

using namespace corvane_test;

TEST(Date, FixedVectors)
{
	EXPECT_EQ(DateFromYearMonthDay(0, 0, 1), 0);
	EXPECT_EQ(DateFromYearMonthDay(0, 11, 31), 365); /* year 0 is a leap year */
	EXPECT_EQ(DateFromYearMonthDay(1, 0, 1), 366);
	// Month 1 is February and month 2 is March, so these differences are the length of February:
	// 28 days in 1900, a century year not divisible by 400, and 29 in 2000.
	EXPECT_EQ(DateFromYearMonthDay(1900, 2, 1) - DateFromYearMonthDay(1900, 1, 1), 28);
	EXPECT_EQ(DateFromYearMonthDay(2000, 2, 1) - DateFromYearMonthDay(2000, 1, 1), 29);
	// Years 0 to 1999 give 2000 * 365 = 730000 days plus 485 leap days: 500 years divisible by 4,
	// less 20 century years, plus 5 divisible by 400.
	EXPECT_EQ(DateFromYearMonthDay(2000, 0, 1), 730485);
	EXPECT_EQ(DateFromYearMonthDay(2001, 0, 1) - DateFromYearMonthDay(2000, 0, 1), 366);
	EXPECT_EQ(DateFromYearMonthDay(2101, 0, 1) - DateFromYearMonthDay(2100, 0, 1), 365);

	/* 29 February of a common year is the day after 28 February: 1 March. */
	DateParts p;
	SplitDate(DateFromYearMonthDay(1900, 1, 28) + 1, &p);
	EXPECT_EQ(p.year, 1900);
	EXPECT_EQ(p.month, 2);
	EXPECT_EQ(p.day, 1);
	SplitDate(DateFromYearMonthDay(2000, 1, 28) + 1, &p);
	EXPECT_EQ(p.month, 1);
	EXPECT_EQ(p.day, 29);
}

/* Every day of the first 3000 years follows its predecessor, and far dates convert both ways. */
TEST(Date, SplitDateInvertsDateFromYearMonthDay)
{
	static const uint8 lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	DateParts prev;
	SplitDate(0, &prev);
	ASSERT_EQ(prev.year, 0);
	ASSERT_EQ(prev.month, 0);
	ASSERT_EQ(prev.day, 1);
	const DayNumber end = DateFromYearMonthDay(3000, 0, 1);
	// The expected date is built by stepping prev forward by hand, so apart from its end this loop
	// does not depend on DateFromYearMonthDay.
	for (DayNumber n = 1; n <= end; n++) {
		DateParts p;
		SplitDate(n, &p);
		uint len = lengths[prev.month] + (prev.month == 1 && IsLeapYear(prev.year) ? 1 : 0);
		DateParts expect = prev;
		if (++expect.day > len) {
			expect.day = 1;
			if (++expect.month == 12) {
				expect.month = 0;
				expect.year++;
			}
		}
		ASSERT_TRUE(p.year == expect.year && p.month == expect.month && p.day == expect.day) << "day " << n;
		prev = p;
	}

	const DayNumber last = DateFromYearMonthDay(MAX_YEAR, 11, 31);
	for (DayNumber n = 0; n <= last; n += 9973) {
		DateParts p;
		SplitDate(n, &p);
		ASSERT_EQ(DateFromYearMonthDay(p.year, p.month, p.day), n);
	}
	DateParts p;
	SplitDate(last, &p);
	EXPECT_EQ(p.year, MAX_YEAR);
	EXPECT_EQ(p.month, 11);
	EXPECT_EQ(p.day, 31);
}

namespace {

std::string _hooks;
// Defines a hook that appends its mark, so _hooks spells out the call order: lower case for the
// first hook of a list, upper case for the second.
#define HOOK(name, mark)                                                                                                                   \
	void name()                                                                                                                            \
	{                                                                                                                                      \
		_hooks += mark;                                                                                                                    \
	}
HOOK(Day1, "d")
HOOK(Day2, "D")
HOOK(Month1, "m")
HOOK(Month2, "M")
HOOK(Year1, "y")
HOOK(Year2, "Y")
#undef HOOK

std::string _vehicle_days;
void RecordVehicleDay(Vehicle *v)
{
	_vehicle_days += std::to_string(v->index) + " ";
}

/** Replaces the date step's hook lists with recorders for one test. */
class DateStepTest : public testing::Test {
  protected:
	// The real lists are saved before they are overwritten, and TearDown puts them back for later
	// tests. The initialisers leave the slots after the two recorders null.
	void SetUp() override
	{
		std::copy(std::begin(_daily_procs), std::end(_daily_procs), saved_daily);
		std::copy(std::begin(_monthly_procs), std::end(_monthly_procs), saved_monthly);
		std::copy(std::begin(_yearly_procs), std::end(_yearly_procs), saved_yearly);
		DateHookProc *daily[8] = {Day1, Day2, nullptr};
		DateHookProc *monthly[8] = {Month1, Month2, nullptr};
		DateHookProc *yearly[8] = {Year1, Year2, nullptr};
		std::copy(std::begin(daily), std::end(daily), _daily_procs);
		std::copy(std::begin(monthly), std::end(monthly), _monthly_procs);
		std::copy(std::begin(yearly), std::end(yearly), _yearly_procs);
		_hooks.clear();
	}
	void TearDown() override
	{
		std::copy(std::begin(saved_daily), std::end(saved_daily), _daily_procs);
		std::copy(std::begin(saved_monthly), std::end(saved_monthly), _monthly_procs);
		std::copy(std::begin(saved_yearly), std::end(saved_yearly), _yearly_procs);
	}
	/** Sets the date to the last tick of a day. */
	void LastTickOf(int32 y, uint m, uint d)
	{
		ChangeCurrentDate(DateFromYearMonthDay(y, m, d));
		_day_tick = DAY_TICKS - 1;
	}
	Scenario s;
	DateHookProc *saved_daily[8], *saved_monthly[8], *saved_yearly[8];
};

} // namespace

TEST_F(DateStepTest, HooksRunInOrderAtEachBoundary)
{
	LastTickOf(1999, 5, 14);
	StepDateByTick();
	EXPECT_EQ(_hooks, "dD");
	EXPECT_EQ(_day_tick, 0);

	/* 73 more ticks are one day. */
	_hooks.clear();
	// The step above left the tick at 0, so DAY_TICKS - 1 steps reach the day's last tick without
	// running a hook; the step after the loop wraps.
	for (uint i = 0; i < DAY_TICKS - 1; i++)
		StepDateByTick();
	EXPECT_EQ(_hooks, "");
	StepDateByTick();
	EXPECT_EQ(_hooks, "dD");

	_hooks.clear();
	LastTickOf(1999, 5, 30);
	StepDateByTick();
	EXPECT_EQ(_hooks, "dDmM");
	EXPECT_EQ(_this_month, 6);

	_hooks.clear();
	LastTickOf(1999, 11, 31);
	StepDateByTick();
	EXPECT_EQ(_hooks, "dDmMyY");
	EXPECT_EQ(_this_year, 2000);
	EXPECT_EQ(_this_month, 0);
	EXPECT_EQ(_today, DateFromYearMonthDay(2000, 0, 1));
}

TEST_F(DateStepTest, AutosaveMonths)
{
	// Setting 0 is not due even in January, and 1 is due in June; 2 is due in April but not May, 3
	// in July but not April, 4 in January but not July.
	struct Case {
		uint8 setting;
		uint month; /* the month that begins */
		bool due;
	} cases[] = {{0, 0, false}, {1, 5, true}, {2, 3, true}, {2, 4, false}, {3, 6, true}, {3, 3, false}, {4, 0, true}, {4, 6, false}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << (int)c.setting << " month " << c.month);
		_opt.autosave = c.setting;
		_autosave_due = 0;
		DayNumber first = DateFromYearMonthDay(1990, c.month, 1);
		// The day before the month begins; for month 0 this is 31 December 1989, so the step also
		// starts a year.
		ChangeCurrentDate(first - 1);
		_day_tick = DAY_TICKS - 1;
		StepDateByTick();
		EXPECT_EQ(_autosave_due != 0, c.due);
	}
	_opt.autosave = 0;
}

TEST_F(DateStepTest, VehicleDaysAreSpreadOverTheDay)
{
	// The fixture does not save this table, so the test restores the entry itself.
	VehicleDayProc *saved = _vehicle_day_by_type[0];
	_vehicle_day_by_type[0] = RecordVehicleDay;
	ASSERT_TRUE(GrowPoolToIndex(&_Vehicle_pool, 200));
	// 30, 104 and 178 lie 74 apart, the number of ticks in a day, so they share tick 30; 31 falls
	// on the next tick.
	for (uint i : {30u, 104u, 178u, 31u})
		GetVehicle(i)->type = VEH_Train;
	_day_tick = 30;
	StepDateByTick();
	EXPECT_EQ(_vehicle_days, "30 104 178 ");
	EXPECT_EQ(_day_tick, 31);
	_vehicle_days.clear();
	StepDateByTick();
	EXPECT_EQ(_vehicle_days, "31 ");
	_vehicle_day_by_type[0] = saved;
}

TEST_F(DateStepTest, LastYearRepeatsForEver)
{
	ASSERT_TRUE(GrowPoolToIndex(&_Vehicle_pool, 5));
	Vehicle *v = GetVehicle(5);
	v->type = VEH_Road;
	// The step takes the date back to 1 January of the same year, so last_service_date has to move
	// back too. The age stays 31 days, from 1 December to the following 1 January.
	v->last_service_date = DateFromYearMonthDay(MAX_YEAR, 11, 1);
	LastTickOf(MAX_YEAR, 11, 31);
	StepDateByTick();
	EXPECT_EQ(_this_year, MAX_YEAR);
	EXPECT_EQ(_today, DateFromYearMonthDay(MAX_YEAR, 0, 1));
	/* The vehicle's service age (today minus its last service) is what it was. */
	EXPECT_EQ(_today - v->last_service_date, DateFromYearMonthDay(MAX_YEAR + 1, 0, 1) - DateFromYearMonthDay(MAX_YEAR, 11, 1));
	EXPECT_EQ(_hooks, "dDmMyY");
}

TEST_F(DateStepTest, TitleScreenOnlyCounts)
{
	_play_mode = PM_TITLE;
	// On this tick a step in play would change the day, so an unchanged _today shows that the
	// calendar stands still.
	LastTickOf(1960, 0, 1);
	DayNumber today = _today;
	uint16 count = _game_tick_count;
	StepDateByTick();
	EXPECT_EQ(_today, today);
	EXPECT_EQ(_day_tick, DAY_TICKS - 1);
	EXPECT_EQ(_game_tick_count, (uint16)(count + 1));
	EXPECT_EQ(_hooks, "");
}

TEST(Currency, EuroChoicesFollowTheYear)
{
	Scenario s;
	// The franc, bit 12, is offered up to 2001 and the euro from 2000, so both appear in 2000 and
	// 2001.
	struct Case {
		int32 year;
		bool euro, franc;
	} cases[] = {{1999, false, true}, {2000, true, true}, {2001, true, true}, {2002, true, false}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.year);
		_this_year = c.year;
		uint32 mask = GetAvailableCurrencyMask();
		EXPECT_EQ((mask >> CURRENCY_EURO) & 1, c.euro ? 1u : 0u);
		EXPECT_EQ((mask >> 12) & 1, c.franc ? 1u : 0u);
		EXPECT_TRUE(mask & (1u << CURRENCY_CUSTOM));
		EXPECT_TRUE(mask & 1u);
	}
	EXPECT_EQ(ConvertBSXCurrencyId(2), 12u);
	EXPECT_EQ(ConvertBSXCurrencyId(18), 2u);
	EXPECT_EQ(ConvertBSXCurrencyId(25), 25u);
	const uint16 *list = FillCurrencyStringList();
	EXPECT_EQ(list[0], 0x034A);
	EXPECT_EQ(list[27], 0x0365);
	EXPECT_EQ(list[28], 0xFFFF);
}

TEST(Currency, ChangeoverAtTheNewYear)
{
	Scenario s;
	_patch_settings.auto_euro = true;
	_opt.currency = 12; /* euro from 2002 */
	ChangeCurrentDate(DateFromYearMonthDay(2001, 11, 31));
	_day_tick = DAY_TICKS - 1;
	// This is not a DateStepTest, so the recorders do not stand in for the hooks when the step
	// enters 2002.
	StepDateByTick();
	EXPECT_EQ(_opt.currency, CURRENCY_EURO);

	_opt.currency = 1; /* never */
	ApplyEuroChangeover();
	EXPECT_EQ(_opt.currency, 1);
	_currency_table[1].rate = 99;
	RestoreDefaultCurrencies();
	EXPECT_EQ(_currency_table[1].rate, 2);
}
