/** @file airport_years_test.cpp The airport types buildable in each year. */
#include "support/scenario.h"

#include "core/date.h"
#include "core/settings.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"

#include <gtest/gtest.h>

// Each row sets the year and the small-airport setting, rebuilds the available set with
// UpdateAvailableAirports and compares the resulting bit mask.
TEST(AirportYears, TypesBecomeBuildableByYear)
{
	// Both globals outlive the test, so their values are kept here and put back after the last
	// row.
	const int32 saved_year = _this_year;
	const bool saved_small = _patch_settings.always_small_airport;
	struct Case {
		int32 year;
		bool always_small;
		uint32 types;
	};
	// Most changes are pinned by the year before and the year itself: 1959 gives 0x003 and 1960
	// gives 0x002. With the small airport kept, 1960 gives 0x003 again.
	const Case cases[] = {
	    {1954, false, 0x001}, {1955, false, 0x003}, {1959, false, 0x003}, {1960, false, 0x002}, {1960, true, 0x003},  {1963, false, 0x006},
	    {1963, true, 0x007},  {1975, false, 0x006}, {1976, false, 0x046}, {1979, false, 0x046}, {1980, false, 0x14E}, {1982, false, 0x14E},
	    {1983, false, 0x16E}, {1989, false, 0x16E}, {1990, false, 0x17E}, {2001, false, 0x17E}, {2002, false, 0x1FE}, {2002, true, 0x1FF},
	};
	for (const Case &c : cases) {
		_this_year = c.year;
		_patch_settings.always_small_airport = c.always_small;
		UpdateAvailableAirports();
		EXPECT_EQ(AvailableAirportTypes(), c.types) << c.year << (c.always_small ? " always small" : "");
	}
	_this_year = saved_year;
	_patch_settings.always_small_airport = saved_small;
}

TEST(AirportYears, TheMonthlyStepFollowsTheYear)
{
	corvane_test::ScenarioOptions o;
	o.starting_year = 1954;
	corvane_test::Scenario s(o);
	const bool saved_small = _patch_settings.always_small_airport;
	_patch_settings.always_small_airport = false;
	// Months count from 0, so month 11 is December and this is the last day of 1954.
	ChangeCurrentDate(DateFromYearMonthDay(1954, 11, 31));
	UpdateAvailableAirports();
	EXPECT_EQ(AvailableAirportTypes(), 0x001u);
	/* The engines' monthly step runs before the year turns, so the new year's base types come with February. */
	s.RunDays(1);
	EXPECT_EQ(_this_year, 1955);
	EXPECT_EQ(AvailableAirportTypes(), 0x001u);
	// These 31 days lead from 1 January to 1 February, which is month 1.
	s.RunDays(31);
	EXPECT_EQ(_this_month, 1);
	EXPECT_EQ(AvailableAirportTypes(), 0x003u);
	_patch_settings.always_small_airport = saved_small;
}
