/** @file economy_monthly_test.cpp The economy's monthly step on companies of a test's own. */
#include "core/date.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "window/news.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <vector>

using corvane_test::Scenario;

namespace {

struct MonthlyWorld {
	Scenario s;
	Owner c;
	MonthlyWorld()
	{
		c = s.AddCompany();
		_patch_settings.inflation = false;
		_opt.diff.economy = 0;
		_economy.interest_rate = 2;
		s.Company(c).loan = 300000;
	}
	PlayerRecord &P() { return s.Company(c); }
	int64 Column(uint k) { return P().yearly_expenses[0][k]; }
	/** The monthly step as the calendar runs it on the first of the month. */
	void StepInto(uint month)
	{
		ChangeCurrentDate(DateFromYearMonthDay(1950, month, 1));
		RunEconomyMonthly();
	}
	Station *AddStation(uint index, Owner owner)
	{
		Station *st = GetStation(index);
		st->base_tile = TileXY(10 + index, 10);
		st->owner = owner;
		return st;
	}
};

} // namespace

TEST(RunEconomyMonthly, InterestOverheadAndUpkeep)
{
	MonthlyWorld w;
	w.AddStation(0, w.c);
	w.AddStation(1, w.c);
	w.AddStation(2, OWNER_NONE); // an oil rig's station costs nobody anything
	w.StepInto(1);
	/* (300000 x 2 x 54) >> 16 = 494; half a station value per station; a quarter for the company. */
	EXPECT_EQ(w.Column(EXPENSES_LOAN_INT), 494);
	EXPECT_EQ(w.Column(EXPENSES_PROPERTY), 2 * 50);
	EXPECT_EQ(w.Column(EXPENSES_OTHER), 25);
	EXPECT_EQ(w.P().money64, COMPANY_START_MONEY - 494 - 100 - 25);
	EXPECT_EQ(w.P().cur_economy.expenses, -(494 + 100)) << "overhead is no operating expense";
	EXPECT_EQ(_acting_player, OWNER_NONE);
}

TEST(RunEconomyMonthly, CompanyBooksCloseOnlyAtTheStartOfAQuarter)
{
	MonthlyWorld w;
	w.P().stat_count = 0;
	w.P().preview_block = 2;
	for (uint month = 0; month < 12; month++) {
		SCOPED_TRACE(month);
		w.P().cur_economy.delivered_cargo = (int32)(month + 1);
		const uint8 count = w.P().stat_count;
		w.StepInto(month);
		const bool quarter = month % 3 == 0;
		EXPECT_EQ(w.P().stat_count, count + (quarter ? 1 : 0));
		if (quarter) {
			EXPECT_EQ(w.P().economy_history[0].delivered_cargo, (int32)(month + 1));
			EXPECT_EQ(w.P().cur_economy.delivered_cargo, 0);
			if (month >= 3) {
				EXPECT_EQ(w.P().economy_history[1].delivered_cargo, (int32)(month - 2));
			}
		} else {
			EXPECT_EQ(w.P().cur_economy.delivered_cargo, (int32)(month + 1)) << "no statistics move";
		}
	}
	EXPECT_EQ(w.P().preview_block, 0) << "counted down at two quarters";
	/* Twenty-four quarters are kept, the oldest falls out. */
	w.P().stat_count = NUM_ECONOMY_HISTORY;
	w.P().economy_history[NUM_ECONOMY_HISTORY - 2].income = 77;
	w.StepInto(0);
	EXPECT_EQ(w.P().stat_count, NUM_ECONOMY_HISTORY);
	EXPECT_EQ(w.P().economy_history[NUM_ECONOMY_HISTORY - 1].income, 77);
}

TEST(RunEconomyMonthly, InflationMovesPricesRatesAndTheLoanLimitOnlyWhenOn)
{
	MonthlyWorld w;
	_economy.price_inflation = 4;
	_economy.payment_inflation = 3;
	_economy.max_loan = _economy.max_loan_unrounded = 300000;
	const int32 rate0 = _delivery_rates[0];
	for (bool on : {false, true}) {
		SCOPED_TRACE(on);
		_patch_settings.inflation = on;
		std::vector<int32> prices(_live_prices, _live_prices + NUM_PRICES);
		const int32 rate = _delivery_rates[0];
		for (uint m = 1; m <= 12; m++)
			w.StepInto(m % 12);
		if (!on) {
			EXPECT_EQ(std::vector<int32>(_live_prices, _live_prices + NUM_PRICES), prices);
			EXPECT_EQ(_delivery_rates[0], rate0);
			EXPECT_EQ(_economy.max_loan, 300000);
			EXPECT_EQ(_economy.max_loan_unrounded, 300000);
		} else {
			EXPECT_GT(_live_prices[PR_BUILD_RAIL], prices[PR_BUILD_RAIL]);
			EXPECT_LT(_live_prices[PR_REMOVE_RAIL], prices[PR_REMOVE_RAIL]) << "refunds grow too";
			EXPECT_GT(_delivery_rates[0], rate);
			/* 4 % a year brings 300000 past 312000, still short of the next step of 50000. */
			EXPECT_GT(_economy.max_loan_unrounded, 312000);
			EXPECT_EQ(_economy.max_loan, 300000);
		}
	}
	/* The limit moves one step of 50000 a month once the unrounded value has reached it. */
	_economy.max_loan_unrounded = 449990;
	_economy.max_loan = 300000;
	w.StepInto(1);
	EXPECT_EQ(_economy.max_loan, 350000);
	w.StepInto(2);
	EXPECT_EQ(_economy.max_loan, 400000);
	/* Past the last year of the calendar nothing inflates any more. */
	const int32 price = _live_prices[PR_BUILD_RAIL];
	ChangeCurrentDate(DateFromYearMonthDay(MAX_YEAR, 1, 1));
	RunEconomyMonthly();
	EXPECT_EQ(_live_prices[PR_BUILD_RAIL], price);
}

TEST(RunEconomyMonthly, BoomsEndInASlumpAndSlumpsInABoom)
{
	MonthlyWorld w;
	SeedGameRandom(99);
	auto last_news = [] { return _latest_news == NEWS_NONE ? 0 : _news_ring[_latest_news].string; };
	/* Without fluctuations the counter stands still. */
	_economy.fluct = 1;
	w.StepInto(1);
	EXPECT_EQ(_economy.fluct, 1);

	_opt.diff.economy = 1;
	for (int run = 0; run < 20; run++) {
		_economy.fluct = 1;
		w.StepInto(1);
		EXPECT_LE(_economy.fluct, 0);
		EXPECT_GE(_economy.fluct, -3);
		EXPECT_TRUE(IsEconomyInRecession());
		EXPECT_EQ(last_news(), 0x7075);
		int months = 1;
		while (_economy.fluct <= 0) {
			w.StepInto(1);
			months++;
		}
		/* 9 to 12 months in the slump, then the step that ends it. */
		EXPECT_GE(months, 10);
		EXPECT_LE(months, 13);
		EXPECT_GE(_economy.fluct, 312);
		EXPECT_LE(_economy.fluct, 567);
		EXPECT_EQ(last_news(), 0x7076);
	}
}
