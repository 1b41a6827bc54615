/** @file date.h The calendar: day numbers and their conversion to dates. */
#ifndef CORE_DATE_H
#define CORE_DATE_H

#include "core/stdafx.h"

/** Days since 1 January of year 0 in the proleptic Gregorian calendar (year 0 is a leap year). */
using DayNumber = int32;

struct DateParts {
	int32 year;
	uint8 month; ///< 0-11
	uint8 day;   ///< 1-31
};

// Stand-in: the calendar module converts day numbers both ways with the 400-year cycle.
void SplitDate(DayNumber date, DateParts *out);

// Stand-in: the calendar module owns the date and sets the autosave flag in its monthly step.
extern DayNumber _today;
extern uint8 _autosave_due;

extern int32 _this_year;

// Stand-in: the calendar advances the day every 74 ticks.
void StepDateByTick();

#endif /* CORE_DATE_H */
