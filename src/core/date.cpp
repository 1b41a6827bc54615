/** @file date.cpp The calendar. */
#include "core/date.h"

static bool IsLeap(int32 y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Stand-in: the calendar module splits the date with the 400-year cycle.
void SplitDate(DayNumber date, DateParts *out)
{
	static const uint16 month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	int32 y = 0;
	if (date < 0) date = 0;
	while (date >= (IsLeap(y) ? 366 : 365)) date -= IsLeap(y++) ? 366 : 365;
	uint m = 0;
	for (;; m++) {
		int len = month_days[m] + (m == 1 && IsLeap(y) ? 1 : 0);
		if (date < len) break;
		date -= len;
	}
	out->year = y;
	out->month = (uint8)m;
	out->day = (uint8)(date + 1);
}

// Stand-in: the calendar module owns the date and sets the autosave flag in its monthly step.
DayNumber _today = 0;
uint8 _autosave_due = 0;

int32 _this_year;

// Stand-in: the calendar advances the day every 74 ticks.
void StepDateByTick() {}
