/** @file date.h The calendar: day numbers, their conversion to dates, and the per-tick date step. */
#ifndef CORE_DATE_H
#define CORE_DATE_H

#include "core/stdafx.h"

/** Days since 1 January of year 0 in the proleptic Gregorian calendar (year 0 is a leap year). */
using DayNumber = int32;

static constexpr uint DAY_TICKS = 74;
static constexpr int32 MAX_YEAR = 5000000;

struct DateParts {
	int32 year;
	uint8 month; ///< 0-11
	uint8 day;   ///< 1-31
};

extern DayNumber _today;
extern int32 _this_year;
extern uint8 _this_month;
extern uint16 _day_tick;
extern uint16 _game_tick_count;
extern uint8 _autosave_due;

extern const uint8 _autosave_month_intervals[5];

DayNumber DateFromYearMonthDay(int32 year, uint month, uint day);
void SplitDate(DayNumber date, DateParts *out);
bool IsLeapYear(int32 year);
void ChangeCurrentDate(DayNumber day);
void StepDateByTick();

/** A procedure the date step calls; the hook lists below are run in order. */
using DateHookProc = void();

/* The date step's work at the start of a day, a month and a year, in the order in which it runs.
 * The lists end with a null entry. */
extern DateHookProc *_daily_procs[8];
extern DateHookProc *_monthly_procs[8];
extern DateHookProc *_yearly_procs[8];

/** The daily procedure of each vehicle type, indexed by type - 0x10. */
struct Vehicle;
using VehicleDayProc = void(Vehicle *v);
extern VehicleDayProc *_vehicle_day_by_type[6];

#endif /* CORE_DATE_H */
