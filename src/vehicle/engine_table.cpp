/** @file engine_table.cpp The game's own engine models: introduction, life and the per-type records. */
#include "vehicle/engine_table.h"

/** Day number of a date, for the introduction dates below. */
static constexpr DayNumber Ymd(int32 y, int32 m, int32 d)
{
	/* Days before 1 March of year y, counted from 1 March of year 0 (the leap day comes last). */
	if (m < 3) {
		// January and February are booked as the last two months of the year before, so 1 January
		// 1920 is worked out as month 13 of 1919. The leap-day terms of the return line then need
		// no test for leap years: 29 February 1920 is the last day of the shifted year 1919, and
		// its extra day first shows in the count for 1 March 1920, where y / 4 steps from 479 to
		// 480. March to December skip this branch and keep their own year. Both parameters are
		// passed by value, so changing them here does not reach the caller.
		y -= 1;
		// This has to go together with the year step above, since moving only one of the two would
		// shift the date by a whole year. January becomes 13 and February 14, which makes m - 3
		// run from 0 for March to 11 for February without a gap. The month term of the return line
		// then gives 306 days for January, (153 * 10 + 2) / 5, and 337 for February, (153 * 11 +
		// 2) / 5, the days that lie between 1 March and the first of those months.
		m += 12;
	}
	// The first four terms count whole years with the Gregorian leap days. The month term relies
	// on integer division: five months from March on hold 153 days, and the + 2 makes the rounding
	// land on the 31 and 30 day pattern, giving 0 for March, 31 for April, 61 for May and 92 for
	// June. d - 1 makes the first of a month add nothing, and 60 covers January and February of
	// leap year 0, so that 1 January of year 0 is the zero point. For 1 April 1930: 704450 + 482 -
	// 19 + 4 + 31 + 0 + 60 = 705008.
	return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d - 1 + 60;
}
// Checks the January and February branch at compile time, with the earliest introduction date the
// tables use. The date is moved to year 1919, month 13: 365 * 1919 = 700435, plus 479, minus 19,
// plus 4 gives 700899, then 306 for the month and 60 for the offset make 701265. A slip in the
// year shift, the leap terms or the month term stops the build here instead of silently moving the
// introduction dates.
static_assert(Ymd(1920, 1, 1) == 701265);
// Checks the path that skips the branch and pins the zero point of the day count. With y = 0, m =
// 3 and d = 1 each of the other terms is 0, so just the offset remains: 31 days of January and 29
// of February, year 0 being a leap year in this count. If the offset is changed, both this check
// and the one above fail.
static_assert(Ymd(0, 3, 1) == 60);

// Climate bits for the high nibble of railtype_climates, where climate n has the bit 0x10 << n. In
// the rows below they are joined by OR with the rail type, 0 to 3, in the low nibble. For example,
// 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC is 0x71 and 2 | CL_TOYLAND is 0x82. CL_ALL must stay
// the union of the other four, and a rail type above 15 would spill into the climate bits. Road
// vehicles, ships and aircraft have no use for a rail type and carry 0 there.
static constexpr uint8 CL_TEMPERATE = 0x10, CL_ARCTIC = 0x20, CL_TROPIC = 0x40, CL_TOYLAND = 0x80, CL_ALL = 0xF0;

/* clang-format off */
constexpr std::array<EngineBaseInfo, NUM_ENGINES> _orig_engine_info = {{
	/*  intro               decay life flat step rail | climates                                  refit mask  cost flags */
	{Ymd(1920, 1, 1), 0x18, 25, 30,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 0 Kestrel 2-4-0
	{Ymd(1920, 1, 1), 0x18, 25, 30,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 1 Ironside 0-6-0
	{Ymd(1920, 1, 1), 0x18, 25, 30,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 2 Thrush Tank
	{Ymd(1930, 4, 1), 0x18, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 3 Marlow 4-4-0
	{Ymd(1934, 9, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 4 Dunmere Shunter
	{Ymd(1942, 2, 1), 0x18, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 5 Greyfell 4-6-2
	{Ymd(1940, 6, 1), 0x12, 25, 30,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 6 Rambler D1
	{Ymd(1947, 3, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 4, 0, 0}, // 7 Wayfarer Railcar
	{Ymd(1952, 5, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 8 Cobalt Twin
	{Ymd(1956, 8, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 9 Harrow Twin
	{Ymd(1958, 1, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 10 Sparrowhawk E1
	{Ymd(1963, 10, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 4, 0, 0}, // 11 Linnet EMU
	{Ymd(1965, 3, 1), 0x12, 25, 30,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 12 Rambler D2
	{Ymd(1969, 7, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 13 Kittiwake Twin
	{Ymd(1972, 11, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 14 Sparrowhawk E2
	{Ymd(1977, 2, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 15 Osprey Twin
	{Ymd(1981, 6, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 16 Merlin E3
	{Ymd(1985, 4, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 17 Heron Twin
	{Ymd(1988, 9, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 18 Sparrowhawk E4
	{Ymd(1990, 1, 1), 0x12, 25, 30,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 19 Rambler D3
	{Ymd(1995, 5, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 20 Merlin E5
	{Ymd(1999, 8, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 21 Goshawk Twin
	{Ymd(2003, 3, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 22 Merlin E6
	{Ymd(2008, 6, 1), 0x12, 25, 30,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 6, 0, 0}, // 23 Wayfarer DMU
	{Ymd(2012, 2, 1), 0x0E, 25, 30,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 6, 0, 0}, // 24 Linnet EMU II
	{Ymd(2015, 4, 1), 0x12, 25, 35,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 25 Rambler D4
	{Ymd(2020, 7, 1), 0x0E, 25, 35,  5, 1 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 26 Merlin E7
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 27 Coach
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 28 Mail Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 29 Coal Hopper
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 30 Oil Tanker
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 31 Livestock Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x08001020, 100, 0, 0, 0}, // 32 Goods Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 33 Grain Hopper
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 34 Timber Truck
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 35 Ore Hopper
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 36 Fish Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000A20, 100, 0, 0, 0}, // 37 Bogie Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 38 Water Tanker
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 39 Armoured Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 40 Stone Hopper
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 41 Chiller Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 42 Latex Tanker
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 43 Fruit Truck
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 44 Syrup Tub
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 45 Toy Box Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 46 Spring Tray
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 47 Sweet Van
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 48 Caramel Tray
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 49 Berry Basket
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 50 Floss Hopper
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 51 Bubble Tank
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 52 Plastic Tub
	{Ymd(1920, 1, 1), 0x80, 40, 40,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 53 Fizz Tank
	{Ymd(1990, 3, 1), 0x0C, 30, 30,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 54 Skylark M1
	{Ymd(2012, 9, 1), 0x0C, 30, 35,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 55 Skylark M2
	{Ymd(1995, 1, 1), 0x0C, 30, 60,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 56 Toy Glider
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 57 Monorail Coach
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 58 Monorail Mail Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 59 Monorail Coal Hopper
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 60 Monorail Oil Tanker
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 61 Monorail Livestock Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x08001020, 100, 0, 0, 0}, // 62 Monorail Goods Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 63 Monorail Grain Hopper
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 64 Monorail Timber Truck
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 65 Monorail Ore Hopper
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 66 Monorail Fish Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC, 0x00000A20, 100, 0, 0, 0}, // 67 Monorail Bogie Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 68 Monorail Water Tanker
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 69 Monorail Armoured Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 70 Monorail Stone Hopper
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 71 Monorail Chiller Van
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 72 Monorail Latex Tanker
	{Ymd(1990, 1, 1), 0x80, 40, 40,  5, 2 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 73 Monorail Fruit Truck
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 74 Monorail Syrup Tub
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 75 Monorail Toy Box Van
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 76 Monorail Spring Tray
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 77 Monorail Sweet Van
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 78 Monorail Caramel Tray
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 79 Monorail Berry Basket
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 80 Monorail Floss Hopper
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 81 Monorail Bubble Tank
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 82 Monorail Plastic Tub
	{Ymd(1995, 1, 1), 0x80, 40, 40,  5, 2 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 83 Monorail Fizz Tank
	{Ymd(2015, 2, 1), 0x0C, 30, 35,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 84 Swift ML1
	{Ymd(2022, 6, 1), 0x0C, 30, 35,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 6, 0, 0}, // 85 Swift ML2
	{Ymd(2030, 1, 1), 0x0C, 30, 30,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 86 Swift ML3
	{Ymd(2040, 5, 1), 0x0C, 30, 30,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 2, 0, 0}, // 87 Swift ML4
	{Ymd(2018, 1, 1), 0x0C, 30, 35,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 88 Toy Comet
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 89 Maglev Coach
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 90 Maglev Mail Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 91 Maglev Coal Hopper
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 92 Maglev Oil Tanker
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 93 Maglev Livestock Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x08001020, 100, 0, 0, 0}, // 94 Maglev Goods Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 95 Maglev Grain Hopper
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 96 Maglev Timber Truck
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 97 Maglev Ore Hopper
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 98 Maglev Fish Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC, 0x00000A20, 100, 0, 0, 0}, // 99 Maglev Bogie Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 100 Maglev Water Tanker
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 101 Maglev Armoured Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 102 Maglev Stone Hopper
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 103 Maglev Chiller Van
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 104 Maglev Latex Tanker
	{Ymd(2015, 1, 1), 0x80, 40, 40,  5, 3 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 105 Maglev Fruit Truck
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 106 Maglev Syrup Tub
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 107 Maglev Toy Box Van
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 108 Maglev Spring Tray
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 109 Maglev Sweet Van
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 110 Maglev Caramel Tray
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 111 Maglev Berry Basket
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 112 Maglev Floss Hopper
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 113 Maglev Bubble Tank
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 114 Maglev Plastic Tub
	{Ymd(2018, 1, 1), 0x80, 40, 40,  5, 3 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 115 Maglev Fizz Tank
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 116 Drayfield Bus
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 117 Drayfield Mail Van
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 118 Drayfield Coal Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 119 Drayfield Oil Tanker
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 120 Drayfield Livestock Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 121 Drayfield Goods Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 122 Drayfield Grain Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 123 Drayfield Timber Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 124 Drayfield Ore Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 125 Drayfield Fish Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 126 Drayfield Paper Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 127 Drayfield Water Tanker
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 128 Drayfield Armoured Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 129 Drayfield Stone Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 130 Drayfield Food Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 131 Drayfield Latex Tanker
	{Ymd(1920, 1, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 132 Drayfield Fruit Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 133 Carrick Bus
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 134 Carrick Mail Van
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 135 Carrick Coal Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 136 Carrick Oil Tanker
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 137 Carrick Livestock Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 138 Carrick Goods Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 139 Carrick Grain Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 140 Carrick Timber Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 141 Carrick Ore Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 142 Carrick Fish Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 143 Carrick Paper Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 144 Carrick Water Tanker
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 145 Carrick Armoured Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 146 Carrick Stone Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 147 Carrick Food Lorry
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 148 Carrick Latex Tanker
	{Ymd(1950, 3, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 149 Carrick Fruit Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 150 Vantor Bus
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 151 Vantor Mail Van
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 152 Vantor Coal Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 153 Vantor Oil Tanker
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 154 Vantor Livestock Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 155 Vantor Goods Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 156 Vantor Grain Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 157 Vantor Timber Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 158 Vantor Ore Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 159 Vantor Fish Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 160 Vantor Paper Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 161 Vantor Water Tanker
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 162 Vantor Armoured Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TEMPERATE, 0x00000000,   0, 0, 0, 0}, // 163 Vantor Stone Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 164 Vantor Food Lorry
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 165 Vantor Latex Tanker
	{Ymd(1985, 6, 1), 0x14, 15, 65,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 166 Vantor Fruit Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 167 Wibble Toy Bus
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 168 Wibble Toy Post Van
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 169 Wibble Syrup Wagon
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 170 Wibble Toy Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 171 Wibble Spring Cart
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 172 Wibble Sweet Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 173 Wibble Caramel Cart
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 174 Wibble Berry Cart
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 175 Wibble Floss Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 176 Wibble Bubble Wagon
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 177 Wibble Plastic Lorry
	{Ymd(1920, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 178 Wibble Fizz Wagon
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 179 Vantor Bus II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 180 Vantor Mail Van II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 181 Vantor Goods Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 182 Vantor Oil Tanker II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 183 Vantor Coal Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 184 Vantor Food Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 185 Vantor Timber Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 186 Vantor Grain Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 187 Vantor Armoured Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 188 Vantor Livestock Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 189 Vantor Ore Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 190 Vantor Paper Lorry II
	{Ymd(2010, 4, 1), 0x14, 15, 40,  5, 0 | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 191 Vantor Water Tanker II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 192 Wibble Toy Bus II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 193 Wibble Toy Post Van II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 194 Wibble Syrup Wagon II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 195 Wibble Toy Lorry II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 196 Wibble Spring Cart II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 197 Wibble Sweet Lorry II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 198 Wibble Caramel Cart II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 199 Wibble Berry Cart II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 200 Wibble Floss Lorry II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 201 Wibble Bubble Wagon II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 202 Wibble Plastic Lorry II
	{Ymd(1985, 1, 1), 0x14, 15, 70,  5, 0 | CL_TOYLAND, 0x00000000,   0, 0, 0, 0}, // 203 Wibble Fizz Wagon II
	{Ymd(1920, 1, 1), 0x0E, 30, 70, 10, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 204 Tidewater Ferry
	{Ymd(1920, 1, 1), 0x0E, 30, 70, 10, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 205 Tidewater Tanker
	{Ymd(1920, 1, 1), 0x0E, 30, 70, 10, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x0801FFFA, 110, 0, 0, 0}, // 206 Tidewater Freighter
	{Ymd(1920, 1, 1), 0x0E, 30, 70, 10, 0 | CL_TOYLAND, 0x07FE0000, 110, 0, 0, 0}, // 207 Bobbin Barge
	{Ymd(1950, 5, 1), 0x0E, 30, 40, 10, 0 | CL_TEMPERATE | CL_ARCTIC, 0x00000000,   0, 0, 0, 0}, // 208 Collier Bulk Ship
	{Ymd(1962, 8, 1), 0x0E, 30, 40, 10, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 209 Gannet Fast Ferry
	{Ymd(1975, 3, 1), 0x0E, 30, 75, 10, 0 | CL_ALL, 0x00000000,   0, 0, 0, 0}, // 210 Seaway Ferry
	{Ymd(1975, 3, 1), 0x0E, 30, 75, 10, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 211 Seaway Tanker
	{Ymd(1975, 3, 1), 0x0E, 30, 75, 10, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x0801FFFA, 110, 0, 0, 0}, // 212 Seaway Freighter
	{Ymd(1975, 3, 1), 0x0E, 30, 75, 10, 0 | CL_TOYLAND, 0x07FE0000, 110, 0, 0, 0}, // 213 Bobbin Barge II
	{Ymd(1990, 7, 1), 0x0E, 30, 40, 10, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000000,   0, 0, 0, 0}, // 214 Skimmer Hovercraft
	{Ymd(1925, 3, 1), 0x14, 20, 40, 20, 0 | CL_ALL, 0x00000005, 100, 0, 0, 0}, // 215 Dart Mk I
	{Ymd(1955, 6, 1), 0x14, 20, 40, 20, 0 | CL_ALL, 0x00000005, 100, 0, 0, 0}, // 216 Dart Mk II
	{Ymd(1988, 2, 1), 0x14, 20, 60, 20, 0 | CL_ALL, 0x00000005, 100, 0, 0, 0}, // 217 Dart Mk III
	{Ymd(1927, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 218 Pelican 1
	{Ymd(1933, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 219 Pelican 2
	{Ymd(1940, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 220 Pelican 3
	{Ymd(1946, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 221 Pelican 4
	{Ymd(1952, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 222 Pelican 5
	{Ymd(1960, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 223 Pelican 6
	{Ymd(1968, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 224 Albatross 1
	{Ymd(1976, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 225 Albatross 2
	{Ymd(1985, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 226 Albatross 3
	{Ymd(1997, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 227 Albatross 4
	{Ymd(2008, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 228 Albatross 5
	{Ymd(2020, 4, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 229 Albatross 6
	{Ymd(1957, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 230 Whirlwind H1
	{Ymd(1966, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 231 Whirlwind H2
	{Ymd(1975, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 232 Whirlwind H3
	{Ymd(1985, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 233 Whirlwind H4
	{Ymd(1995, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 234 Whirlwind H5
	{Ymd(2008, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 235 Whirlwind H6
	{Ymd(2025, 9, 1), 0x14, 20, 40, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 236 Whirlwind H7
	{Ymd(1958, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 237 Condor 100
	{Ymd(1963, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 238 Condor 110
	{Ymd(1968, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 239 Condor 120
	{Ymd(1972, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 240 Condor 130
	{Ymd(1976, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 241 Condor 140
	{Ymd(1980, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 242 Condor 150
	{Ymd(1984, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 243 Condor 160
	{Ymd(1988, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 244 Condor 170
	{Ymd(1992, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 245 Condor 180
	{Ymd(1997, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 246 Condor 190
	{Ymd(2002, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 247 Condor 200
	{Ymd(2007, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 248 Condor 210
	{Ymd(2012, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 249 Condor 220
	{Ymd(2018, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 250 Condor 230
	{Ymd(2026, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 251 Condor 240
	{Ymd(2035, 6, 1), 0x14, 20, 30, 20, 0 | CL_TEMPERATE | CL_ARCTIC | CL_TROPIC, 0x00000005, 100, 0, 0, 0}, // 252 Condor 250
	{Ymd(1930, 1, 1), 0x14, 20, 50, 20, 0 | CL_TOYLAND, 0x00000005, 100, 0, 0, 0}, // 253 Puffin Toy Plane
	{Ymd(1968, 1, 1), 0x14, 20, 60, 20, 0 | CL_TOYLAND, 0x00000005, 100, 0, 0, 0}, // 254 Puffin Toy Jet
	{Ymd(1975, 1, 1), 0x14, 20, 50, 20, 0 | CL_TOYLAND, 0x00000005, 100, 0, 0, 0}, // 255 Bumble Toy Copter
}};

// Row n belongs to engine n, the same slot as in _orig_engine_info, so a row inserted or moved
// here must move there too. Too many rows fail to compile, but missing ones are silently filled
// with zeros at the end. Flag value 2 (RVI_WAGON) marks rows 27-53, 57-83 and 89-115, exactly
// those whose decay byte is 0x80. These three blocks hold the same 27 wagons once per rail type,
// so a change to wagon n is normally wanted in n + 30 and n + 62 as well. The five trailing zeros
// are the fields from wagon_power_bonus to spare_b.
constexpr std::array<RailVehicleInfo, NUM_TRAIN_ENGINES> _orig_rail_vehicle_info = {{
	/* image flags cost spare speed power weight run kind traction capacity cargo rank */
	{ 0, 0,   9, 0,  64,  300,  42,  80, 0, 0,  0,  0,  3, 0, 0, 0, 0, 0}, // 0
	{ 1, 0,   9, 0,  56,  380,  48,  85, 0, 0,  0,  0,  2, 0, 0, 0, 0, 0}, // 1
	{ 2, 0,   7, 0,  48,  260,  36,  70, 0, 0,  0,  0,  1, 0, 0, 0, 0, 0}, // 2
	{ 3, 0,  15, 0,  88,  650,  62,  95, 0, 0,  0,  0,  4, 0, 0, 0, 0, 0}, // 3
	{ 4, 0,   8, 0,  48,  350,  40,  60, 1, 1,  0,  0,  1, 0, 0, 0, 0, 0}, // 4
	{ 3, 0,  23, 0, 112, 1100,  90, 120, 0, 0,  0,  0,  6, 0, 0, 0, 0, 0}, // 5
	{12, 0,  19, 0,  96,  900,  70,  90, 1, 1,  0,  0,  6, 0, 0, 0, 0, 0}, // 6
	{ 5, 0,  13, 0, 100,  400,  38,  70, 1, 1, 40,  0,  4, 0, 0, 0, 0, 0}, // 7
	{ 6, 1,  29, 0, 112,  900,  75,  90, 1, 1,  0,  0,  7, 0, 0, 0, 0, 0}, // 8
	{10, 1,  36, 0, 128, 1200,  80, 100, 1, 1,  0,  0,  8, 0, 0, 0, 0, 0}, // 9
	{15, 0,  34, 0, 128, 2200,  80,  80, 2, 2,  0,  0,  8, 0, 0, 0, 0, 0}, // 10
	{18, 0,  26, 0, 136, 1200,  55,  70, 2, 2, 60,  0,  7, 0, 0, 0, 0, 0}, // 11
	{14, 0,  34, 0, 136, 2000,  95, 110, 1, 1,  0,  0,  9, 0, 0, 0, 0, 0}, // 12
	{ 8, 1,  44, 0, 152, 1500,  85, 110, 1, 1,  0,  0, 10, 0, 0, 0, 0, 0}, // 13
	{20, 0,  48, 0, 160, 3400,  85,  90, 2, 2,  0,  0, 11, 0, 0, 0, 0, 0}, // 14
	{16, 1,  50, 0, 160, 1900,  90, 115, 1, 1,  0,  0, 11, 0, 0, 0, 0, 0}, // 15
	{25, 0,  56, 0, 176, 4200,  88,  95, 2, 2,  0,  0, 12, 0, 0, 0, 0, 0}, // 16
	{23, 1,  58, 0, 176, 2300,  92, 120, 1, 1,  0,  0, 12, 0, 0, 0, 0, 0}, // 17
	{15, 0,  63, 0, 192, 5000,  90, 100, 2, 2,  0,  0, 13, 0, 0, 0, 0, 0}, // 18
	{26, 1,  62, 0, 176, 2600,  95, 125, 1, 1,  0,  0, 13, 0, 0, 0, 0, 0}, // 19
	{20, 0,  71, 0, 208, 5800,  92, 105, 2, 2,  0,  0, 14, 0, 0, 0, 0, 0}, // 20
	{ 6, 1,  69, 0, 192, 3000,  96, 125, 1, 1,  0,  0, 14, 0, 0, 0, 0, 0}, // 21
	{25, 0,  77, 0, 224, 6400,  94, 110, 2, 2,  0,  0, 15, 0, 0, 0, 0, 0}, // 22
	{ 5, 0,  32, 0, 176, 1400,  60,  85, 1, 1, 80,  0, 12, 0, 0, 0, 0, 0}, // 23
	{18, 0,  47, 0, 224, 2400,  64,  80, 2, 2, 90,  0, 14, 0, 0, 0, 0, 0}, // 24
	{28, 0,  54, 0, 192, 3600, 100, 130, 1, 1,  0,  0, 15, 0, 0, 0, 0, 0}, // 25
	{25, 0,  88, 0, 256, 7200,  96, 115, 2, 2,  0,  0, 16, 0, 0, 0, 0, 0}, // 26
	{60, 2, 250, 0,   0,    0,  18,   0, 0, 0, 40,  0,  0, 0, 0, 0, 0, 0}, // 27
	{62, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  2,  0, 0, 0, 0, 0, 0}, // 28
	{61, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 29
	{63, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  3,  0, 0, 0, 0, 0, 0}, // 30
	{64, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  4,  0, 0, 0, 0, 0, 0}, // 31
	{65, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  5,  0, 0, 0, 0, 0, 0}, // 32
	{66, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  6,  0, 0, 0, 0, 0, 0}, // 33
	{67, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  7,  0, 0, 0, 0, 0, 0}, // 34
	{68, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  8,  0, 0, 0, 0, 0, 0}, // 35
	{70, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  8,  0, 0, 0, 0, 0, 0}, // 36
	{71, 2, 212, 0,   0,    0,  17,   0, 0, 0, 25,  9,  0, 0, 0, 0, 0, 0}, // 37
	{43, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  9,  0, 0, 0, 0, 0, 0}, // 38
	{55, 2, 200, 0,   0,    0,  20,   0, 0, 0, 20, 10,  0, 0, 0, 0, 0, 0}, // 39
	{69, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30, 11,  0, 0, 0, 0, 0, 0}, // 40
	{33, 2, 212, 0,   0,    0,  17,   0, 0, 0, 25, 11,  0, 0, 0, 0, 0, 0}, // 41
	{56, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 42
	{57, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  4,  0, 0, 0, 0, 0, 0}, // 43
	{35, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 44
	{36, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  3,  0, 0, 0, 0, 0, 0}, // 45
	{39, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  4,  0, 0, 0, 0, 0, 0}, // 46
	{38, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  5,  0, 0, 0, 0, 0, 0}, // 47
	{40, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  6,  0, 0, 0, 0, 0, 0}, // 48
	{45, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  7,  0, 0, 0, 0, 0, 0}, // 49
	{46, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  8,  0, 0, 0, 0, 0, 0}, // 50
	{37, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  9,  0, 0, 0, 0, 0, 0}, // 51
	{44, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30, 10,  0, 0, 0, 0, 0, 0}, // 52
	{33, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30, 11,  0, 0, 0, 0, 0, 0}, // 53
	{19, 0,  49, 0, 240, 2400,  60,  90, 2, 2,  0,  0, 16, 0, 0, 0, 0, 0}, // 54
	{31, 1,  73, 0, 288, 2200,  55,  95, 2, 2,  0,  0, 17, 0, 0, 0, 0, 0}, // 55
	{28, 0,  45, 0, 240, 2000,  50,  90, 2, 2,  0,  0, 16, 0, 0, 0, 0, 0}, // 56
	{60, 2, 250, 0,   0,    0,  18,   0, 0, 0, 40,  0,  0, 0, 0, 0, 0, 0}, // 57
	{62, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  2,  0, 0, 0, 0, 0, 0}, // 58
	{61, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 59
	{63, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  3,  0, 0, 0, 0, 0, 0}, // 60
	{64, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  4,  0, 0, 0, 0, 0, 0}, // 61
	{65, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  5,  0, 0, 0, 0, 0, 0}, // 62
	{66, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  6,  0, 0, 0, 0, 0, 0}, // 63
	{67, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  7,  0, 0, 0, 0, 0, 0}, // 64
	{68, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  8,  0, 0, 0, 0, 0, 0}, // 65
	{70, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  8,  0, 0, 0, 0, 0, 0}, // 66
	{71, 2, 212, 0,   0,    0,  17,   0, 0, 0, 25,  9,  0, 0, 0, 0, 0, 0}, // 67
	{43, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  9,  0, 0, 0, 0, 0, 0}, // 68
	{55, 2, 200, 0,   0,    0,  20,   0, 0, 0, 20, 10,  0, 0, 0, 0, 0, 0}, // 69
	{69, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30, 11,  0, 0, 0, 0, 0, 0}, // 70
	{33, 2, 212, 0,   0,    0,  17,   0, 0, 0, 25, 11,  0, 0, 0, 0, 0, 0}, // 71
	{56, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 72
	{57, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  4,  0, 0, 0, 0, 0, 0}, // 73
	{35, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 74
	{36, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  3,  0, 0, 0, 0, 0, 0}, // 75
	{39, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  4,  0, 0, 0, 0, 0, 0}, // 76
	{38, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  5,  0, 0, 0, 0, 0, 0}, // 77
	{40, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  6,  0, 0, 0, 0, 0, 0}, // 78
	{45, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  7,  0, 0, 0, 0, 0, 0}, // 79
	{46, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  8,  0, 0, 0, 0, 0, 0}, // 80
	{37, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  9,  0, 0, 0, 0, 0, 0}, // 81
	{44, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30, 10,  0, 0, 0, 0, 0, 0}, // 82
	{33, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30, 11,  0, 0, 0, 0, 0, 0}, // 83
	{30, 0,  90, 0, 400, 4800,  70, 110, 2, 2,  0,  0, 18, 0, 0, 0, 0, 0}, // 84
	{29, 0, 106, 0, 480, 5600,  68, 115, 2, 2, 100,  0, 19, 0, 0, 0, 0, 0}, // 85
	{13, 0, 128, 0, 560, 7000,  72, 120, 2, 2,  0,  0, 20, 0, 0, 0, 0, 0}, // 86
	{21, 1, 179, 0, 640, 6000,  70, 125, 2, 2,  0,  0, 21, 0, 0, 0, 0, 0}, // 87
	{26, 1, 116, 0, 400, 4000,  60, 110, 2, 2,  0,  0, 18, 0, 0, 0, 0, 0}, // 88
	{60, 2, 250, 0,   0,    0,  18,   0, 0, 0, 40,  0,  0, 0, 0, 0, 0, 0}, // 89
	{62, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  2,  0, 0, 0, 0, 0, 0}, // 90
	{61, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 91
	{63, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  3,  0, 0, 0, 0, 0, 0}, // 92
	{64, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  4,  0, 0, 0, 0, 0, 0}, // 93
	{65, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  5,  0, 0, 0, 0, 0, 0}, // 94
	{66, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  6,  0, 0, 0, 0, 0, 0}, // 95
	{67, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  7,  0, 0, 0, 0, 0, 0}, // 96
	{68, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30,  8,  0, 0, 0, 0, 0, 0}, // 97
	{70, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  8,  0, 0, 0, 0, 0, 0}, // 98
	{71, 2, 212, 0,   0,    0,  17,   0, 0, 0, 25,  9,  0, 0, 0, 0, 0, 0}, // 99
	{43, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  9,  0, 0, 0, 0, 0, 0}, // 100
	{55, 2, 200, 0,   0,    0,  20,   0, 0, 0, 20, 10,  0, 0, 0, 0, 0, 0}, // 101
	{69, 2, 225, 0,   0,    0,  16,   0, 0, 0, 30, 11,  0, 0, 0, 0, 0, 0}, // 102
	{33, 2, 212, 0,   0,    0,  17,   0, 0, 0, 25, 11,  0, 0, 0, 0, 0, 0}, // 103
	{56, 2, 225, 0,   0,    0,  18,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 104
	{57, 2, 212, 0,   0,    0,  16,   0, 0, 0, 25,  4,  0, 0, 0, 0, 0, 0}, // 105
	{35, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  1,  0, 0, 0, 0, 0, 0}, // 106
	{36, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  3,  0, 0, 0, 0, 0, 0}, // 107
	{39, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  4,  0, 0, 0, 0, 0, 0}, // 108
	{38, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  5,  0, 0, 0, 0, 0, 0}, // 109
	{40, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  6,  0, 0, 0, 0, 0, 0}, // 110
	{45, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  7,  0, 0, 0, 0, 0, 0}, // 111
	{46, 2, 212, 0,   0,    0,  14,   0, 0, 0, 25,  8,  0, 0, 0, 0, 0, 0}, // 112
	{37, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30,  9,  0, 0, 0, 0, 0, 0}, // 113
	{44, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30, 10,  0, 0, 0, 0, 0, 0}, // 114
	{33, 2, 225, 0,   0,    0,  14,   0, 0, 0, 30, 11,  0, 0, 0, 0, 0, 0}, // 115
}};

// The number behind each row is the engine slot, not the row index: row 0 is engine 116, and
// RoadVehInfo takes ROAD_ENGINES_INDEX off before reading, so engine 133 is row 17. Cargo numbers
// run from 0 to 11 and have a meaning only within a climate. Engines 118 and 131 both carry cargo
// 1, which does not clash because the first is for temperate and arctic and the second for tropic.
// Images need not be unique: engines 179-191 reuse sets of 150-162 and 164, and engines 192-203
// reuse 51 to 62 from engines 167-178.
constexpr std::array<RoadVehicleInfo, NUM_ROAD_ENGINES> _orig_road_vehicle_info = {{
	/* image cost run sfx speed capacity cargo */
	{ 0, 114,  70,  5,  56, 31,  0, 0}, // 116
	{ 1,  96,  70, 63,  56, 22,  2, 0}, // 117
	{ 2,  91,  70,  6,  56, 20,  1, 0}, // 118
	{ 3,  94,  70,  6,  56, 21,  3, 0}, // 119
	{ 4,  76,  70,  6,  56, 14,  4, 0}, // 120
	{ 5,  76,  70,  6,  56, 14,  5, 0}, // 121
	{ 6,  91,  70,  6,  56, 20,  6, 0}, // 122
	{ 7,  96,  70,  6,  56, 22,  7, 0}, // 123
	{ 8,  96,  70,  6,  56, 22,  8, 0}, // 124
	{ 9,  87,  70,  6,  56, 18,  8, 0}, // 125
	{10,  79,  70,  6,  56, 15,  9, 0}, // 126
	{11,  94,  70,  6,  56, 21,  9, 0}, // 127
	{12,  71,  70,  6,  56, 12, 10, 0}, // 128
	{13,  91,  70,  6,  56, 20, 11, 0}, // 129
	{14,  84,  70,  6,  56, 17, 11, 0}, // 130
	{15,  94,  70,  6,  56, 21,  1, 0}, // 131
	{16,  79,  70,  6,  56, 15,  4, 0}, // 132
	{17, 152,  78,  5,  88, 35,  0, 0}, // 133
	{18, 131,  78, 63,  88, 26,  2, 0}, // 134
	{19, 125,  78, 26,  88, 24,  1, 0}, // 135
	{20, 128,  78, 26,  88, 25,  3, 0}, // 136
	{21, 109,  78, 26,  88, 18,  4, 0}, // 137
	{22, 109,  78, 26,  88, 18,  5, 0}, // 138
	{23, 125,  78, 26,  88, 24,  6, 0}, // 139
	{24, 131,  78, 26,  88, 26,  7, 0}, // 140
	{25, 131,  78, 26,  88, 26,  8, 0}, // 141
	{26, 120,  78, 26,  88, 22,  8, 0}, // 142
	{27, 112,  78, 26,  88, 19,  9, 0}, // 143
	{28, 128,  78, 26,  88, 25,  9, 0}, // 144
	{29, 102,  78, 26,  88, 16, 10, 0}, // 145
	{30, 125,  78, 26,  88, 24, 11, 0}, // 146
	{31, 117,  78, 26,  88, 21, 11, 0}, // 147
	{32, 128,  78, 26,  88, 25,  1, 0}, // 148
	{33, 112,  78, 26,  88, 19,  4, 0}, // 149
	{34, 180,  87,  5, 112, 39,  0, 0}, // 150
	{35, 158,  87, 63, 112, 30,  2, 0}, // 151
	{36, 153,  87, 26, 112, 28,  1, 0}, // 152
	{37, 156,  87, 26, 112, 29,  3, 0}, // 153
	{38, 136,  87, 26, 112, 22,  4, 0}, // 154
	{39, 136,  87, 26, 112, 22,  5, 0}, // 155
	{40, 153,  87, 26, 112, 28,  6, 0}, // 156
	{41, 158,  87, 26, 112, 30,  7, 0}, // 157
	{42, 158,  87, 26, 112, 30,  8, 0}, // 158
	{43, 147,  87, 26, 112, 26,  8, 0}, // 159
	{44, 139,  87, 26, 112, 23,  9, 0}, // 160
	{45, 156,  87, 26, 112, 29,  9, 0}, // 161
	{46, 129,  87, 26, 112, 20, 10, 0}, // 162
	{47, 153,  87, 26, 112, 28, 11, 0}, // 163
	{48, 144,  87, 26, 112, 25, 11, 0}, // 164
	{49, 156,  87, 26, 112, 29,  1, 0}, // 165
	{50, 139,  87, 26, 112, 23,  4, 0}, // 166
	{51, 120,  60, 41,  64, 30,  0, 0}, // 167
	{52,  98,  60, 42,  64, 20,  2, 0}, // 168
	{53,  98,  60, 42,  64, 20,  1, 0}, // 169
	{54,  93,  60, 42,  64, 18,  3, 0}, // 170
	{55,  98,  60, 42,  64, 20,  4, 0}, // 171
	{56,  87,  60, 42,  64, 16,  5, 0}, // 172
	{57,  98,  60, 42,  64, 20,  6, 0}, // 173
	{58,  98,  60, 42,  64, 20,  7, 0}, // 174
	{59,  93,  60, 42,  64, 18,  8, 0}, // 175
	{60,  98,  60, 42,  64, 20,  9, 0}, // 176
	{61,  98,  60, 42,  64, 20, 10, 0}, // 177
	{62,  98,  60, 42,  64, 20, 11, 0}, // 178
	{34, 195,  95,  5, 128, 40,  0, 0}, // 179
	{35, 163,  95, 63, 128, 28,  2, 0}, // 180
	{39, 138,  95, 26, 128, 20,  5, 0}, // 181
	{37, 160,  95, 26, 128, 27,  3, 0}, // 182
	{36, 157,  95, 26, 128, 26,  1, 0}, // 183
	{48, 145,  95, 26, 128, 22, 11, 0}, // 184
	{41, 163,  95, 26, 128, 28,  7, 0}, // 185
	{40, 163,  95, 26, 128, 28,  6, 0}, // 186
	{46, 124,  95, 26, 128, 16, 10, 0}, // 187
	{38, 138,  95, 26, 128, 20,  4, 0}, // 188
	{42, 163,  95, 26, 128, 28,  8, 0}, // 189
	{44, 138,  95, 26, 128, 20,  9, 0}, // 190
	{45, 163,  95, 26, 128, 28,  9, 0}, // 191
	{51, 160,  70, 41,  96, 36,  0, 0}, // 192
	{52, 136,  70, 42,  96, 26,  2, 0}, // 193
	{53, 136,  70, 42,  96, 26,  1, 0}, // 194
	{54, 131,  70, 42,  96, 24,  3, 0}, // 195
	{55, 136,  70, 42,  96, 26,  4, 0}, // 196
	{56, 125,  70, 42,  96, 22,  5, 0}, // 197
	{57, 136,  70, 42,  96, 26,  6, 0}, // 198
	{58, 136,  70, 42,  96, 26,  7, 0}, // 199
	{59, 131,  70, 42,  96, 24,  8, 0}, // 200
	{60, 136,  70, 42,  96, 26,  9, 0}, // 201
	{61, 136,  70, 42,  96, 26, 10, 0}, // 202
	{62, 136,  70, 42,  96, 26, 11, 0}, // 203
}};

// Row 0 is engine 204, and ShipVehInfo subtracts SHIP_ENGINES_INDEX. The last column has to agree
// with the refit mask in _orig_engine_info: it is 1 just for engines 206, 207, 212 and 213, which
// are also the ships with a nonzero mask and a refit cost factor of 110. The mask 0x0801FFFA of
// 206 and 212 holds cargo ids 1, 3 to 16 and 27, while 0x07FE0000 of 207 and 213 holds 17 to 26.
// Nothing in the types ties the two tables together, so change both at once. Capacities reach 280,
// more than a byte holds.
constexpr std::array<ShipVehicleInfo, NUM_SHIP_ENGINES> _orig_ship_vehicle_info = {{
	/* image cost speed cargo capacity run sfx refittable */
	{0,  52, 24,  0, 100,  90, 64, 0}, // 204
	{1,  64, 20,  3, 180, 100, 25, 0}, // 205
	{2,  61, 20,  5, 160,  95, 25, 1}, // 206
	{2,  59, 20,  5, 150,  90, 43, 1}, // 207
	{2,  78, 24,  1, 220, 105, 25, 0}, // 208
	{3,  91, 48,  0, 150, 120, 64, 0}, // 209
	{0,  86, 36,  0, 180, 110, 64, 0}, // 210
	{1,  95, 28,  3, 280, 115, 25, 0}, // 211
	{2,  91, 28,  5, 260, 112, 25, 1}, // 212
	{2,  88, 28,  5, 240, 105, 43, 1}, // 213
	{3, 115, 96,  0, 120, 140, 64, 0}, // 214
}};

// Row 0 is engine 215, and AircraftVehInfo subtracts AIRCRAFT_ENGINES_INDEX. The subtype column
// combines the AIR_ bits: 0 for the helicopters (230-236 and 255), 1 for small aircraft, and 3,
// AIR_CTOL | AIR_FAST, for the large ones (237-252). Acceleration follows it in these rows, with
// 18, 20 and 24 in that order. There is no cargo column, since passengers and mail have a capacity
// each. Passenger figures go up to 520 and need the 16-bit field, while mail stays at 52 or below
// and fits a byte.
constexpr std::array<AircraftVehicleInfo, NUM_AIRCRAFT_ENGINES> _orig_aircraft_vehicle_info = {{
	/* image cost run subtype sfx acceleration speed mail passengers */
	{ 0,   5,  80, 1, 27, 20,  18,  3,  25}, // 215
	{ 1,   8,  90, 1, 27, 20,  28,  5,  40}, // 216
	{ 2,  11, 100, 1, 27, 20,  40,  8,  60}, // 217
	{ 3,   4,  85, 1,  9, 20,  16,  2,  20}, // 218
	{ 4,   6,  88, 1,  9, 20,  20,  3,  30}, // 219
	{ 5,   7,  91, 1,  9, 20,  24,  4,  36}, // 220
	{ 9,   8,  94, 1,  9, 20,  26,  5,  44}, // 221
	{ 3,   9,  97, 1,  9, 20,  30,  6,  50}, // 222
	{ 4,  10, 100, 1, 27, 20,  34,  7,  56}, // 223
	{ 5,  11, 103, 1, 27, 20,  38,  8,  64}, // 224
	{ 9,  12, 106, 1, 27, 20,  40,  8,  70}, // 225
	{ 3,  13, 109, 1, 27, 20,  44,  9,  76}, // 226
	{ 4,  15, 112, 1, 27, 20,  48, 10,  84}, // 227
	{ 5,  16, 115, 1, 27, 20,  52, 11,  90}, // 228
	{ 9,  17, 118, 1, 27, 20,  56, 12,  96}, // 229
	{16,   3,  95, 0, 28, 18,  14,  2,  12}, // 230
	{17,   4,  99, 0, 28, 18,  16,  3,  18}, // 231
	{18,   5, 103, 0, 28, 18,  18,  4,  24}, // 232
	{16,   6, 107, 0, 28, 18,  20,  5,  30}, // 233
	{17,   6, 111, 0, 28, 18,  22,  6,  34}, // 234
	{18,   7, 115, 0, 28, 18,  24,  7,  40}, // 235
	{16,   8, 119, 0, 28, 18,  26,  8,  46}, // 236
	{10,  18, 110, 3, 11, 24,  60, 10, 100}, // 237
	{11,  20, 114, 3, 11, 24,  64, 12, 120}, // 238
	{12,  23, 118, 3, 11, 24,  68, 15, 150}, // 239
	{13,  26, 122, 3, 11, 24,  72, 18, 180}, // 240
	{14,  30, 126, 3, 11, 24,  76, 22, 220}, // 241
	{15,  33, 130, 3, 11, 24,  80, 26, 260}, // 242
	{19,  36, 134, 3, 11, 24,  84, 30, 300}, // 243
	{10,  39, 138, 3, 11, 24,  88, 33, 330}, // 244
	{11,  42, 142, 3, 15, 24,  92, 36, 360}, // 245
	{12,  44, 146, 3, 15, 24,  96, 38, 380}, // 246
	{13,  46, 150, 3, 15, 24, 100, 40, 400}, // 247
	{14,  48, 154, 3, 15, 24, 104, 42, 420}, // 248
	{15,  50, 158, 3, 15, 24, 108, 44, 440}, // 249
	{19,  52, 162, 3, 15, 24, 112, 46, 460}, // 250
	{10,  54, 166, 3, 15, 24, 116, 48, 480}, // 251
	{11,  57, 170, 3, 15, 24, 120, 52, 520}, // 252
	{ 6,   6,  80, 1, 44, 20,  20,  4,  30}, // 253
	{ 7,  11,  90, 1, 44, 20,  36,  6,  60}, // 254
	{ 8,   4,  85, 0, 44, 18,  18,  3,  20}, // 255
}};
/* clang-format on */

/* The live tables start as the built-in ones; extensions change them and ResetEngineInfoTables puts them back. */
std::array<EngineBaseInfo, NUM_ENGINES> _engine_info = _orig_engine_info;
// A full copy by value, so writing to a live row leaves _orig_rail_vehicle_info as it was and the
// defaults can be restored at any time. As the source is constexpr, the copy is made by constant
// initialisation, and the table is already filled before any dynamic initialiser of the program
// runs. RailVehInfo reads this array and not the built-in one. Train slots start at 0, which makes
// this the one per-type table where the engine number is also the index.
std::array<RailVehicleInfo, NUM_TRAIN_ENGINES> _rail_vehicle_info = _orig_rail_vehicle_info;
// Elements are numbered from 0 although the engines start at 116, so code that writes to this
// array directly must subtract ROAD_ENGINES_INDEX as RoadVehInfo does. The last road engine, 203,
// is element 87. The matching record in _engine_info is found by the full engine number, so one
// vehicle uses two different indexes: engine 150 is _engine_info[150] but _road_vehicle_info[34].
std::array<RoadVehicleInfo, NUM_ROAD_ENGINES> _road_vehicle_info = _orig_road_vehicle_info;
// Holds engines 204 to 214 as elements 0 to 10. What a ship can be refitted to is spread over two
// live tables: the refittable field is here, but the cargo mask and the refit cost factor are in
// _engine_info under the full engine number. For engine 206 that means element 2 of this array and
// element 206 of the other.
std::array<ShipVehicleInfo, NUM_SHIP_ENGINES> _ship_vehicle_info = _orig_ship_vehicle_info;
// Holds engines 215 to 255 as elements 0 to 40, which completes the slot ranges: 116 trains, 88
// road vehicles, 11 ships and 41 aircraft add up to the 256 of NUM_ENGINES without gap or overlap.
// Making one kind larger therefore moves the start index of each kind after it, and with it the
// rows of _orig_engine_info, which are placed by engine number.
std::array<AircraftVehicleInfo, NUM_AIRCRAFT_ENGINES> _aircraft_vehicle_info = _orig_aircraft_vehicle_info;
