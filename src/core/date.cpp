/** @file date.cpp The calendar and the per-tick date step that drives the daily, monthly and yearly work. */
#include "core/date.h"

#include "core/currency.h"
#include "core/game_frame.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gui/gui.h"
#include "vehicle/disaster.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/statusbar_gui.h"
#include "window/texteff.h"
#include "window/window.h"
#include "world/station.h"
#include "world/waypoint.h"

DayNumber _today;
int32 _this_year;
uint8 _this_month;
uint16 _day_tick;
uint16 _game_tick_count;
uint8 _autosave_due;

const uint8 _autosave_month_intervals[5] = {0, 1, 3, 6, 12};

/** Days before each month in a leap year. */
static constexpr uint16 _month_start[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

/** month << 5 | day for every day of a leap year. */
static constexpr std::array<uint16, 366> MakeDayOfYearTable()
{
	constexpr uint8 lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	std::array<uint16, 366> t{};
	uint i = 0;
	for (uint m = 0; m < 12; m++) {
		for (uint d = 1; d <= lengths[m]; d++)
			t[i++] = (uint16)(m << 5 | d);
	}
	return t;
}
static constexpr std::array<uint16, 366> _day_of_year = MakeDayOfYearTable();
static_assert(_day_of_year[59] == (1 << 5 | 29));

bool IsLeapYear(int32 y)
{
	return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

DayNumber DateFromYearMonthDay(int32 y, uint m, uint d)
{
	assert(m < 12);
	int32 days = _month_start[m] + (int32)d - 1;
	if (y == 0) return days;
	int32 leap_days = (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + 1;
	if (!IsLeapYear(y) && days > 59) days--;
	return 365 * y + leap_days + days;
}

void SplitDate(DayNumber date, DateParts *out)
{
	/* Texts format dates from their parameters: a negative one shows as the first day. */
	if (date < 0) date = 0;
	int32 year = 400 * (date / 146097);
	int32 rem = date % 146097;
	bool leap = true;

	/* The first century of a cycle starts with a leap year and has one day more. */
	if (rem >= 36525) {
		rem -= 36525;
		year += 100 * (1 + rem / 36524);
		rem %= 36524;
		/* A century that does not start with a leap year: its first four years have 1460 days. */
		if (rem < 1460) {
			year += rem / 365;
			rem %= 365;
			leap = false;
			goto day_of_year;
		}
		rem -= 1460;
		year += 4;
	}
	year += 4 * (rem / 1461);
	rem %= 1461;
	if (rem >= 366) {
		rem -= 366;
		year += 1 + rem / 365;
		rem %= 365;
		leap = false;
	}

day_of_year:
	if (!leap && rem > 58) rem++;
	uint16 x = _day_of_year[rem];
	out->year = year;
	out->month = (uint8)(x >> 5);
	out->day = (uint8)(x & 0x1F);
}

void ChangeCurrentDate(DayNumber day)
{
	DateParts p;
	SplitDate(day, &p);
	_today = day;
	_this_year = p.year;
	_this_month = p.month;
}

static void RedrawStatusBarDate()
{
	MarkWidgetDirtyByKey(WCLS_STATUS_BAR, 0, 0);
}

DateHookProc *_daily_procs[8] = {
    ExpireOverlayMessages, RunDisasterCountdownDaily, AgeDeletedWaypoints, RedrawStatusBarDate, ProcessEnginePreviewsDaily, nullptr,
};
DateHookProc *_monthly_procs[8] = {
    RunEconomyMonthly, ProcessEngineAvailabilityMonthly, RunTownsMonthly, RunIndustriesMonthly, StationsOnNewMonth, nullptr,
};
DateHookProc *_yearly_procs[8] = {
    CloseCompanyYear, RollOverTrainProfits, RollOverRoadVehicleProfits, RollOverAircraftProfits, RollOverShipProfits, nullptr,
};

static void EffectVehicleDayProc(Vehicle *) {}

VehicleDayProc *_vehicle_day_by_type[6] = {
    TrainDailyProcedure, OnNewDay_RoadVeh, OnNewDay_Ship, OnNewDay_Aircraft, EffectVehicleDayProc, OnNewDay_Disaster,
};

static void RunHooks(DateHookProc *const *list)
{
	for (; *list != nullptr; list++)
		(*list)();
}

static void RunVehicleDayProcs()
{
	uint count = GetVehiclePoolSize();
	for (uint i = _day_tick; i < count; i += DAY_TICKS) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		/* The type comes from the vehicle record, which a savegame may have filled. */
		uint t = (uint)v->type - VEH_Train;
		if (t < lengthof(_vehicle_day_by_type)) _vehicle_day_by_type[t](v);
	}
}

void StepDateByTick()
{
	if (_play_mode == PM_TITLE) {
		_game_tick_count++;
		return;
	}

	RunVehicleDayProcs();

	_day_tick++;
	_game_tick_count++;
	if (_day_tick < DAY_TICKS) return;

	_day_tick = 0;
	_today++;
	RunHooks(_daily_procs);

	DateParts p;
	SplitDate(_today, &p);
	if (p.month == _this_month) return;
	_this_month = p.month;

	uint autosave = _opt.autosave;
	if (autosave != 0 && autosave < lengthof(_autosave_month_intervals) && p.month % _autosave_month_intervals[autosave] == 0) {
		_autosave_due = 1;
		RedrawStatusBar();
	}
	RunHooks(_monthly_procs);

	if (p.year == _this_year) return;
	_this_year = p.year;
	RunHooks(_yearly_procs);

	if (_this_year == (int32)_patch_settings.ending_year) {
		OpenFinalScoreWindow();
	} else if (_this_year > MAX_YEAR) {
		/* Stay in the last year for ever: step back a leap year's worth of days, and keep vehicle service ages. */
		_this_year = MAX_YEAR;
		_today -= 366;
		uint count = GetVehiclePoolSize();
		for (uint i = 0; i < count; i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type != 0) v->last_service_date -= 366;
		}
		ResetOverlayMessages();
	}
	if (_patch_settings.auto_euro) ApplyEuroChangeover();
}
