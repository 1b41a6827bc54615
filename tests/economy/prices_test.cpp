/** @file prices_test.cpp The running prices follow the difficulty and the base multipliers. */
#include "core/settings.h"
#include "economy/economy.h"

#include <gtest/gtest.h>

// Sets the difficulty and the multipliers, calls ResetLivePrices and compares the table it
// refills, since setting these globals changes no price before that call. Construction levels 0, 1
// and 2 scale a price by 6/8, 8/8 and 9/8, rounding down: the refund -70 gives -52.5, stored as
// -53. The changed settings are put back at the end.
TEST(LivePrices, DifficultyAndMultipliers)
{
	GameDifficulty saved = _opt.diff;
	struct Case {
		int32 construction, running;
		int32 rail, refund, road_running, station_value;
	} cases[] = {
	    {0, 0, 75, -53, 1200, 100},
	    {1, 1, 100, -70, 1600, 100},
	    {2, 2, 112, -79, 1800, 100},
	};
	for (const Case &c : cases) {
		_opt.diff.construction_cost = c.construction;
		_opt.diff.vehicle_costs = c.running;
		ResetLivePrices();
		EXPECT_EQ(_live_prices[PR_BUILD_RAIL], c.rail) << c.construction;
		EXPECT_EQ(_live_prices[PR_REMOVE_RAIL], c.refund) << c.construction;
		EXPECT_EQ(_live_prices[46], c.road_running) << c.running;
		EXPECT_EQ(_live_prices[PR_STATION_VALUE], c.station_value);
		EXPECT_EQ(_live_price_fracs[PR_BUILD_RAIL], 0);
	}
	/* Running costs follow the running-cost difficulty only, everything else the construction one. */
	_opt.diff.construction_cost = 0;
	_opt.diff.vehicle_costs = 2;
	ResetLivePrices();
	EXPECT_EQ(_live_prices[42], 5600 * 9 / 8);
	EXPECT_EQ(_live_prices[48], 750000);

	_opt.diff.construction_cost = 1;
	// A multiplier of 8 is neutral and each step doubles or halves: 10 makes 100 << 2 = 400, 6
	// makes 95 >> 2 = 23.
	_price_multipliers[PR_BUILD_RAIL] = 10;
	_price_multipliers[PR_BUILD_ROAD] = 6;
	ResetLivePrices();
	EXPECT_EQ(_live_prices[PR_BUILD_RAIL], 400);
	EXPECT_EQ(_live_prices[PR_BUILD_ROAD], 95 >> 2);
	_price_multipliers[PR_BUILD_RAIL] = 8;
	_price_multipliers[PR_BUILD_ROAD] = 8;
	_opt.diff = saved;
	ResetLivePrices();
}
