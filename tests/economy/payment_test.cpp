/** @file payment_test.cpp The payment formula, the economy state from the difficulty and a month of inflation. */
#include "core/cargo_table.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <limits>

using corvane_test::Scenario;

namespace {

constexpr int32 I32_MAX = std::numeric_limits<int32>::max();
constexpr int32 I32_MIN = std::numeric_limits<int32>::min();

/** Cargo slot 3 with day limits 10 and 20 at a rate that turns the time factor into the pay (1 piece, 1 tile). */
struct PaymentFixture {
	Scenario s;
	PaymentFixture()
	{
		_cargoc[3].transit_days[0] = 10;
		_cargoc[3].transit_days[1] = 20;
		_delivery_rates[3] = 1 << 21;
	}
};

} // namespace

TEST(ComputeDeliveryPayment, TimeFactorFallsAfterTheDayLimitsDownToItsFloor)
{
	PaymentFixture f;
	const struct {
		uint days;
		int32 factor;
	} cases[] = {
	    {0, 255}, {10, 255}, {11, 254}, {15, 250}, {30, 235}, {31, 233}, {35, 225}, {130, 35}, {132, 31}, {200, 31}, {255, 31},
	};
	for (const auto &c : cases)
		EXPECT_EQ(ComputeDeliveryPayment(1, 1, c.days, 3), c.factor) << c.days << " days";
	/* Pieces, distance and rate multiply; the shift drops the fraction. */
	_delivery_rates[3] = 3000;
	EXPECT_EQ(ComputeDeliveryPayment(40, 20, 15, 3), (int32)((250LL * 40 * 20 * 3000) >> 21));
}

TEST(ComputeDeliveryPayment, ShortTripsOfSlotTenPayNothingInTheFirstClimateOnly)
{
	PaymentFixture f;
	_delivery_rates[10] = 1 << 21;
	_cargoc[10].transit_days[0] = 255;
	const struct {
		uint landscape, distance;
		int32 pay;
	} cases[] = {{0, 5, 0}, {0, 9, 0}, {0, 10, 2550}, {1, 9, 2295}, {2, 5, 1275}};
	for (const auto &c : cases) {
		_opt.landscape = (uint8)c.landscape;
		EXPECT_EQ(ComputeDeliveryPayment(1, c.distance, 0, 10), c.pay) << c.landscape << " " << c.distance;
	}
	_opt.landscape = 0;
}

TEST(ComputeDeliveryPayment, BigLoadsOverLongDistancesNeitherWrapNorOverflow)
{
	PaymentFixture f;
	/* 255 x 65535 x 4094 does not fit 32 bits: the pay is still the exact product shifted. */
	_delivery_rates[3] = 5000;
	EXPECT_EQ(ComputeDeliveryPayment(65535, 4094, 0, 3), (int32)((255LL * 65535 * 4094 * 5000) >> 21));
	/* Past 32 bits of pay it stays at the limit, also for a negative rate. */
	_delivery_rates[3] = I32_MAX;
	EXPECT_EQ(ComputeDeliveryPayment(65535, 4094, 0, 3), I32_MAX);
	_delivery_rates[3] = I32_MIN;
	EXPECT_EQ(ComputeDeliveryPayment(65535, 4094, 0, 3), I32_MIN);
}

TEST(InitEconomyState, LoanAndRatesFollowTheDifficulty)
{
	Scenario s;
	const struct {
		int32 loan, interest;
		uint8 payment_inflation;
	} cases[] = {{300, 2, 1}, {150, 3, 2}, {100, 4, 3}, {500, 0, 0}};
	for (const auto &c : cases) {
		_opt.diff.max_loan = c.loan;
		_opt.diff.initial_interest = c.interest;
		InitEconomyState();
		EXPECT_EQ(_economy.max_loan, c.loan * 1000);
		EXPECT_EQ(_economy.max_loan_unrounded, c.loan * 1000);
		EXPECT_EQ(GetMaxLoan(), c.loan * 1000);
		EXPECT_EQ(_economy.interest_rate, c.interest);
		EXPECT_EQ(_economy.price_inflation, c.interest);
		EXPECT_EQ(_economy.payment_inflation, c.payment_inflation);
		EXPECT_GE(_economy.fluct, 168);
		EXPECT_LE(_economy.fluct, 423);
	}
}

TEST(LivePrices, ExtremeMultipliersSaturateInsteadOfWrapping)
{
	Scenario s;
	_opt.diff.construction_cost = 1;
	/* 100 by 2^247 and the refund -70 by 2^39 would be undefined shifts: they stop at the limits. */
	SetPriceBaseMultiplier(PR_BUILD_RAIL, 255);
	SetPriceBaseMultiplier(PR_REMOVE_RAIL, 47);
	SetPriceBaseMultiplier(PR_BUILD_ROAD, 0);
	ResetLivePrices();
	EXPECT_EQ(_live_prices[PR_BUILD_RAIL], I32_MAX);
	EXPECT_EQ(_live_prices[PR_REMOVE_RAIL], I32_MIN);
	EXPECT_EQ(_live_prices[PR_BUILD_ROAD], 0);
	RestoreDefaultPriceMultipliers();
	ResetLivePrices();
	EXPECT_EQ(_live_prices[PR_BUILD_RAIL], 100);
	EXPECT_EQ(_live_prices[PR_REMOVE_RAIL], -70);
	EXPECT_DEATH(SetPriceBaseMultiplier(NUM_PRICES, 8), "price < NUM_PRICES");
}

TEST(InflateValue, FractionCarriesAndValuesSaturate)
{
	/* At 2 % (2 x 54 = 108 a month) 100 gains 10800/65536 a month and becomes 101 in the seventh month. */
	int32 v = 100;
	uint16 f = 0;
	const uint16 fracs[] = {10800, 21600, 32400, 43200, 54000, 64800, 10064};
	for (uint m = 0; m < 7; m++) {
		InflateValue(&v, &f, 108);
		EXPECT_EQ(f, fracs[m]) << m;
		EXPECT_EQ(v, m < 6 ? 100 : 101) << m;
	}
	/* A refund inflates towards minus infinity in the same fixed point. */
	v = -70;
	f = 0;
	InflateValue(&v, &f, 108);
	EXPECT_EQ((int64)v * 65536 + f, -70LL * 65536 - 70 * 108);
	/* Rate 0 changes nothing; the limits hold. */
	v = 12345;
	f = 7;
	InflateValue(&v, &f, 0);
	EXPECT_EQ(v, 12345);
	EXPECT_EQ(f, 7);
	v = I32_MAX - 10;
	f = 0;
	InflateValue(&v, &f, 13770);
	EXPECT_EQ(v, I32_MAX);
	v = I32_MIN + 10;
	InflateValue(&v, &f, 13770);
	EXPECT_EQ(v, I32_MIN);
}
