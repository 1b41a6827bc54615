/** @file company_value_test.cpp Company value, the performance rating, share trading, take-overs and bankruptcy. */
#include "ai/ai.h"
#include "core/date.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gui/company_gui.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <vector>

using corvane_test::Scenario;

namespace {

// The base fixture: a scenario with one company, and shortcuts that fill in just the records which
// the value, rating and share code read. Each instance sets the shared globals again, so loops
// over cases can build a new one per case.
struct CompanyWorld {
	Scenario s;
	Owner c;
	CompanyWorld()
	{
		c = s.AddCompany();
		// Comes after the company is added, so that CompanyNews sees just what the test itself
		// causes.
		ClearNewsRing();
		// Settings and prices are globals that outlive a test. Fixing them here keeps the sums
		// expected below independent of the order in which tests run.
		_patch_settings.inflation = false;
		_patch_settings.allow_shares = true;
		ResetLivePrices();
	}
	PlayerRecord &P(Owner o) { return s.Company(o); }
	PlayerRecord &P() { return s.Company(c); }
	/** A vehicle record of the company that only the rating and the value read. */
	Vehicle *AddVehicle(Owner owner, uint8 type, uint8 subtype = 0, uint32 value = 0, int32 age = 0, int32 profit = 0)
	{
		// Fields not set here stay as the claimed slot has them; a test that needs another one,
		// such as unit_number, sets it on the returned record.
		Vehicle *v = ClaimVehicleSlot();
		v->type = type;
		v->subtype = subtype;
		v->owner = owner;
		v->value = value;
		v->age = age;
		v->prior_year_profit = profit;
		return v;
	}
	// The caller picks the slot, because subsidy records refer to stations by index. The tile is
	// derived from the index, so two stations do not share one; parts is a bit mask, so 0x05 means
	// two parts.
	Station *AddStation(uint index, Owner owner, uint8 parts)
	{
		Station *st = GetStation(index);
		st->base_tile = TileXY(10 + index, 10);
		st->owner = owner;
		st->parts = parts;
		return st;
	}
	/** Sets the company's books: the income and expenses of its last quarters, newest first. */
	void SetQuarters(Owner o, const std::vector<std::pair<int32, int32>> &quarters, int32 delivered = 0)
	{
		// Expenses are negative: {30000, -5000} is a quarter that earned 25000. Entries past the
		// new count keep their old contents, and the same delivered amount goes into every quarter
		// written.
		PlayerRecord &p = P(o);
		p.stat_count = (uint8)quarters.size();
		for (size_t i = 0; i < quarters.size(); i++) {
			p.economy_history[i].income = quarters[i].first;
			p.economy_history[i].expenses = quarters[i].second;
			p.economy_history[i].delivered_cargo = delivered;
		}
	}
	/** The news codes (company | kind << 4) of the company news in the ring, oldest first. */
	static std::vector<uint16> CompanyNews()
	{
		std::vector<uint16> codes;
		// The index is unsigned, so it is tested before it is lowered: with three items the body
		// sees 2, 1 and 0, and then stops.
		for (uint n = _total_news; n-- > 0;) {
			const NewsEntry &item = _news_ring[NewsHistoryIndex(n)];
			// Other news shares the ring. In the entries picked here the string field holds the
			// packed code: 0x21 is kind 2 for company 1.
			if (item.callback == 4 && item.display_mode == NEWS_MODE_CUSTOM) codes.push_back(item.string);
		}
		return codes;
	}
};

} // namespace

TEST(CompanyWorth, StationsVehiclesAndMoneyLessTheLoan)
{
	CompanyWorld w;
	// Read from the live table instead of written as a number, so the expected value follows the
	// price table.
	const int32 price = _live_prices[PR_STATION_VALUE];
	w.s.SetMoney(w.c, 1000);
	w.P().loan = 300000;
	// 1000 less 300000 is far below zero, and the result is held at 1.
	EXPECT_EQ(ComputeCompanyWorth(w.c), 1) << "a company in debt is still worth something";

	w.P().loan = 0;
	w.AddStation(0, w.c, 0x05); // two parts
	w.AddStation(1, w.c, 0x01);
	// Five parts without an owner must add nothing to the company's three.
	w.AddStation(2, OWNER_NONE, 0x1F);
	w.AddVehicle(w.c, VEH_Train, TRAIN_SUB_FRONT, 1001);
	w.AddVehicle(w.c, VEH_Train, TRAIN_SUB_WAGON, 100); // every train part counts
	w.AddVehicle(w.c, VEH_Aircraft, 2, 400);
	w.AddVehicle(w.c, VEH_Aircraft, 3, 10000); // the shadow does not
	w.AddVehicle(w.c, VEH_Effect, 0, 10000);
	// Three parts at 25 times the price, then vehicles at one and a half times their value,
	// rounded down: 1001 gives 1501, 100 gives 150 and 400 gives 600. The cash of 1000 comes last.
	EXPECT_EQ(ComputeCompanyWorth(w.c), 3 * 25 * (int64)price + 1501 + 150 + 600 + 1000);

	/* Large fleets sum past 32 bits. */
	for (int i = 0; i < 3; i++)
		w.AddVehicle(w.c, VEH_Ship, 0, 0xFFFFFFFFu);
	// The three raw values alone already need more than 32 bits, and the half added to each must
	// lift the sum above them.
	EXPECT_GT(ComputeCompanyWorth(w.c), (int64)3 * 0xFFFFFFFFu);
}

TEST(CompanyRating, PartsFromFleetStationsBooksAndMoney)
{
	/* One fixture per case, and the parts and score it must give. */
	struct Case {
		const char *name;
		int vehicles;
		int32 loan;
		std::vector<std::pair<int32, int32>> quarters;
		// The raw figure stored for the part, before it is turned into points.
		int expect_part;
		uint part;
		// The points that this figure earns by the part's entry in _score_info.
		int expect_score_of_part;
	};
	/* Twelve good quarters with a loss among them. */
	std::vector<std::pair<int32, int32>> with_loss(12, {60000, -1000});
	// One quarter with a net loss of 1000 must pull the minimum down to 0, although the other
	// eleven earn 59000 each.
	with_loss[5] = {1000, -2000};
	const Case cases[] = {
	    {"60 vehicles", 60, 0, {}, 60, SCORE_VEHICLES, 50},
	    {"200 vehicles", 200, 0, {}, 200, SCORE_VEHICLES, 100},
	    {"a loan above the limit", 0, 300000, {}, -50000, SCORE_LOAN, 0},
	    {"no loan", 0, 0, {}, 250000, SCORE_LOAN, 50},
	    {"one quarter", 0, 0, {{30000, -5000}}, 25000, SCORE_MIN_INCOME, 25},
	    {"a loss among twelve", 0, 0, with_loss, 0, SCORE_MIN_INCOME, 0},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.name);
		// A new world for each case, so that the vehicles of one are not counted in the next.
		CompanyWorld w;
		w.P().loan = k.loan;
		w.s.SetMoney(w.c, 0);
		for (int i = 0; i < k.vehicles; i++)
			w.AddVehicle(w.c, VEH_Road);
		w.SetQuarters(w.c, k.quarters);
		EvaluateCompanyPerformance(w.c, false);
		EXPECT_EQ(_score_part[w.c][k.part], k.expect_part);
		const ScoreInfo &info = _score_info[k.part];
		// A part that reaches the needed figure earns full points, and a smaller one its share,
		// rounded down. A negative part, such as the loan's -50000, would give negative points and
		// is held at 0.
		const int s =
		    _score_part[w.c][k.part] >= info.needed ? info.score : std::max(0, _score_part[w.c][k.part] * info.score / info.needed);
		EXPECT_EQ(s, k.expect_score_of_part);
	}
}

TEST(CompanyRating, IncomesLookAtTheLastTwelveQuartersAndDeliveriesAtFour)
{
	CompanyWorld w;
	/* 24 quarters: the newest twelve earn 20000-31000, the older ones 1000 or 500000. */
	std::vector<std::pair<int32, int32>> q;
	// Entry 12 earns 500000 and entry 13 earns 1000, so reading even two quarters too many would
	// spoil both the maximum and the minimum.
	for (int i = 0; i < 24; i++)
		q.push_back(i < 12 ? std::pair<int32, int32>{20000 + 1000 * i, 0} : std::pair<int32, int32>{i % 2 ? 1000 : 500000, 0});
	w.SetQuarters(w.c, q, 100);
	EvaluateCompanyPerformance(w.c, false);
	EXPECT_EQ(_score_part[w.c][SCORE_MIN_INCOME], 20000);
	EXPECT_EQ(_score_part[w.c][SCORE_MAX_INCOME], 31000);
	// Four quarters of 100, though 24 are on the books.
	EXPECT_EQ(_score_part[w.c][SCORE_DELIVERED], 400);

	/* Only losses: no minimum, a maximum of 0. */
	w.SetQuarters(w.c, {{0, -10}, {0, -20}}, 7);
	EvaluateCompanyPerformance(w.c, false);
	EXPECT_EQ(_score_part[w.c][SCORE_MIN_INCOME], 0);
	EXPECT_EQ(_score_part[w.c][SCORE_MAX_INCOME], 0);
	// Entries 2 and 3 still hold 100 from the first round. The result is 14 and not 214 because
	// the quarter count limits what is read.
	EXPECT_EQ(_score_part[w.c][SCORE_DELIVERED], 14);
}

TEST(CompanyRating, OnlyVehiclesPastTwoYearsGiveTheMinimumProfit)
{
	CompanyWorld w;
	w.AddVehicle(w.c, VEH_Road, 0, 0, 730, -5000); // not yet past 730 days
	w.AddVehicle(w.c, VEH_Road, 0, 0, 731, 7000);
	w.AddVehicle(w.c, VEH_Ship, 0, 0, 2000, 9000);
	w.AddVehicle(w.c, VEH_Train, TRAIN_SUB_WAGON, 0, 2000, -100); // no vehicle of its own
	EvaluateCompanyPerformance(w.c, false);
	// The two road vehicles and the ship. Age matters for the profit part alone, so the one at 730
	// days is counted here.
	EXPECT_EQ(_score_part[w.c][SCORE_VEHICLES], 3);
	// The lowest of 7000 and 9000: -5000 is left out for its age and -100 because it belongs to a
	// wagon.
	EXPECT_EQ(_score_part[w.c][SCORE_MIN_PROFIT], 7000);

	w.AddVehicle(w.c, VEH_Aircraft, 0, 0, 900, -1);
	EvaluateCompanyPerformance(w.c, false);
	EXPECT_EQ(_score_part[w.c][SCORE_MIN_PROFIT], 0) << "a loss is no minimum profit";
}

TEST(CompanyRating, UpdateStoresScoreAndValueAndStartsTheCargoMaskAgain)
{
	CompanyWorld w;
	// Binary 1011: three cargo types carried.
	w.P().cargo_mask = 0x0B;
	w.P().loan = 0;
	w.s.SetMoney(w.c, 10000000);
	const int score = EvaluateCompanyPerformance(w.c, false);
	EXPECT_EQ(_score_part[w.c][SCORE_CARGO], 3);
	EXPECT_EQ(w.P().cargo_mask, 0x0B) << "a look does not change the company";
	/* Money 50, loan 50, three cargo types 3 × 50 / 8. */
	EXPECT_EQ(score, 50 + 50 + 18);
	EXPECT_EQ(_score_part[w.c][SCORE_TOTAL], score);

	// Gives the same score as the look before it, so the cargo types have to be counted before the
	// mask is cleared.
	EXPECT_EQ(EvaluateCompanyPerformance(w.c, true), score);
	EXPECT_EQ(w.P().cargo_mask, 0);
	EXPECT_EQ(w.P().economy_history[0].performance_score, score);
	EXPECT_EQ(w.P().economy_history[0].company_value, ComputeCompanyWorth(w.c));
}

/* ---- Shares and take-overs ---- */

namespace {

// Adds a second company whose shares the first one trades. It is run by the computer unless a test
// asks otherwise, since that decides whether its last quarter can be bought.
struct ShareWorld : CompanyWorld {
	Owner other;
	ShareWorld(bool computer = true)
	{
		other = s.AddCompany(computer);
		// Commands are carried out for the acting company, so the buyer is chosen once both
		// companies exist.
		s.ActAs(c);
		_this_year = 1960;
		P(other).founding_year = 1950;
		P(other).loan = 0;
		// Without loan, stations or vehicles the other company is worth exactly its cash: 400000,
		// or 100000 a quarter. The buyer's money is ample for all four.
		s.SetMoney(other, 400000);
		s.SetMoney(c, 10000000);
		P(c).loan = 0;
	}
};

} // namespace

TEST(ShareCommands, RefusalsAndTheirMessages)
{
	struct Case {
		const char *name;
		uint32 p1;
		bool shares_on;
		int32 this_year;
		bool other_active;
		bool expect_ok;
		// Checked for refusals alone; 0xFFFF means that the refusal set no message.
		uint16 message;
	};
	const Case cases[] = {
	    {"a company beyond the eight", 8, true, 1960, true, false, 0xFFFF},
	    {"shares switched off", 1, false, 1960, true, false, 0xFFFF},
	    {"five years after founding", 1, true, 1955, true, false, STR_7082_SHARES_CAN_T_BE},
	    {"six years after founding", 1, true, 1956, true, true, 0xFFFF},
	    {"a company that is gone", 1, true, 1960, false, false, 0xFFFF},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.name);
		ShareWorld w;
		// The table names the other company by the number 1, so the cases mean nothing if it was
		// given another.
		ASSERT_EQ(w.other, 1);
		_patch_settings.allow_shares = k.shares_on;
		_this_year = k.this_year;
		w.P(w.other).active = k.other_active;
		// Sets the marker again, so a message from an earlier case cannot pass for one from this
		// case.
		_last_error_string = 0xFFFF;
		const CommandResult r = w.s.Test(0, CMD_ACQUIRE_SHARE, k.p1);
		EXPECT_EQ(CommandSucceeded(r), k.expect_ok);
		if (!k.expect_ok) {
			EXPECT_EQ(w.s.LastError(), k.message);
		}
		if (k.p1 < MAX_PLAYERS) {
			// Selling has no age rule: five years after founding, buying is refused and this still
			// succeeds, even though no share is held. Number 8 is skipped because it is no
			// company.
			EXPECT_EQ(CommandSucceeded(w.s.Test(0, CMD_DIVEST_SHARE, k.p1)), k.shares_on && k.other_active);
		}
	}
	/* Nobody trades in its own shares: buying all four once took the buyer over by itself. */
	ShareWorld w;
	for (uint cmd : {CMD_ACQUIRE_SHARE, CMD_DIVEST_SHARE, CMD_TAKE_OVER_COMPANY})
		EXPECT_FALSE(CommandSucceeded(w.s.Exec(0, cmd, w.c))) << cmd;
	EXPECT_TRUE(w.P(w.c).active);
}

TEST(ShareCommands, BuyingFourQuartersTakesAComputerCompanyOverWithItsLoan)
{
	ShareWorld w;
	w.P(w.other).loan = 100000;
	w.s.SetMoney(w.other, 300000);
	w.AddVehicle(w.other, VEH_Road, 0, 0);
	const int64 worth = ComputeCompanyWorth(w.other);
	// 300000 in cash less the loan of 100000. The vehicle has no value and adds nothing, so a
	// quarter costs 50000.
	EXPECT_EQ(worth, 200000);
	EXPECT_EQ(w.s.Test(0, CMD_ACQUIRE_SHARE, w.other), worth >> 2);

	for (int i = 0; i < 3; i++)
		ASSERT_TRUE(CommandSucceeded(w.s.Exec(0, CMD_ACQUIRE_SHARE, w.other)));
	EXPECT_EQ(CountCompanySharesHeldBy(w.other, w.c), 3u);
	// PLAYER_SPECTATOR as the holder marks a share slot that nobody owns.
	EXPECT_EQ(CountCompanySharesHeldBy(w.other, PLAYER_SPECTATOR), 1u);
	// Taken before the fourth purchase, which changes both. At 50000 for the share and 300000 in
	// cash received, the buyer ends 250000 richer.
	const int64 money_before = w.P(w.c).money64;
	const int32 loan_before = w.P(w.c).loan;

	const CommandResult cost = w.s.Exec(0, CMD_ACQUIRE_SHARE, w.other);
	ASSERT_TRUE(CommandSucceeded(cost));
	EXPECT_FALSE(w.P(w.other).active);
	EXPECT_EQ(w.P(w.other).bankruptcy_value, 0);
	EXPECT_EQ(w.P(w.c).loan, loan_before + 100000) << "the loan comes with the company";
	EXPECT_EQ(w.P(w.other).loan, 0);
	/* The buyer held all four quarters: it gets the bought company's cash, less what the fourth share cost. */
	EXPECT_EQ(w.P(w.c).money64, money_before - cost + 4 * (300000 / 4));
	EXPECT_EQ(CountCompanySharesHeldBy(w.other, PLAYER_SPECTATOR), 4u) << "the slots are free again";
	// Kind 2 in the upper four bits with the buyer's number below it, as the newest company item.
	EXPECT_EQ(CompanyWorld::CompanyNews().back(), (uint16)(0x20 | w.c));
}

TEST(ShareCommands, HumanCompaniesKeepTheirLastQuarterAndSharesSellFor127Of128)
{
	ShareWorld w(false);
	for (int i = 0; i < 3; i++)
		ASSERT_TRUE(CommandSucceeded(w.s.Exec(0, CMD_ACQUIRE_SHARE, w.other)));
	const int64 money = w.P(w.c).money64;
	// The command succeeds at a cost of 0 and changes nothing, so a caller cannot tell this case
	// by testing for failure.
	EXPECT_EQ(w.s.Exec(0, CMD_ACQUIRE_SHARE, w.other), 0) << "the last quarter of a player's company is not for sale";
	EXPECT_EQ(w.P(w.c).money64, money);
	EXPECT_TRUE(w.P(w.other).active);

	const int32 v = (int32)(ComputeCompanyWorth(w.other) >> 2);
	// A negative cost is income. A quarter is worth 100000 here and 100000 / 128 is 781, so the
	// result is -99219 and the seller's money grows by 99219.
	EXPECT_EQ(w.s.Exec(0, CMD_DIVEST_SHARE, w.other), v / 128 - v);
	EXPECT_EQ(CountCompanySharesHeldBy(w.other, w.c), 2u);
	EXPECT_EQ(w.P(w.c).money64, money + v - v / 128);

	/* A seller without shares sells nothing. */
	w.s.ActAs(w.other);
	w.P(w.other).founding_year = 1950;
	w.P(w.c).founding_year = 1950;
	EXPECT_EQ(w.s.Exec(0, CMD_DIVEST_SHARE, w.c), 0);
}

TEST(ShareCommands, TakeOverOnlyOfACompanyOnOfferAtItsPrice)
{
	ShareWorld w;
	EXPECT_FALSE(CommandSucceeded(w.s.Test(0, CMD_TAKE_OVER_COMPANY, w.other))) << "not on offer";
	// An offer needs both fields: the company's bit in the mask and the price to be paid.
	w.P(w.other).bankruptcy_offer = 1 << w.other;
	w.P(w.other).bankruptcy_value = 123456;
	EXPECT_EQ(w.s.Test(0, CMD_TAKE_OVER_COMPANY, w.other), 123456);
	EXPECT_FALSE(CommandSucceeded(w.s.Test(0, CMD_TAKE_OVER_COMPANY, 9)));

	Vehicle *bus = w.AddVehicle(w.other, VEH_Road);
	bus->unit_number = 1;
	Vehicle *own = w.AddVehicle(w.c, VEH_Road);
	own->unit_number = 4;
	Town *t = corvane_test::PlaceTestTown(w.s.Tile(30, 30));
	// Both companies are rated in the town, so the take-over has to merge two ratings and not just
	// move one.
	t->rated_companies = (uint8)((1 << w.other) | (1 << w.c));
	t->company_rating[w.other] = 900;
	t->company_rating[w.c] = 200;
	w.P(w.other).loan = 50000;
	const int32 loan = w.P(w.c).loan;

	ASSERT_EQ(w.s.Exec(0, CMD_TAKE_OVER_COMPANY, w.other), 123456);
	EXPECT_FALSE(w.P(w.other).active);
	EXPECT_EQ(bus->owner, w.c);
	// The highest number among the buyer's road vehicles is 4, so the bus changes from 1 to 5.
	EXPECT_EQ(bus->unit_number, 5) << "numbered on after the buyer's own";
	EXPECT_EQ(t->company_rating[w.c], 900);
	// The old slot goes back to 500 and its bit is cleared below, so no rating of the removed
	// company is left in the town.
	EXPECT_EQ(t->company_rating[w.other], 500);
	EXPECT_EQ(t->rated_companies & (1 << w.other), 0);
	// Differs from a take-over through shares, where the bankruptcy value is 0 and the loan moves
	// to the buyer.
	EXPECT_EQ(w.P(w.c).loan, loan) << "bought for a price, the debts stay behind";
	/* A company that is gone cannot be bought twice. */
	EXPECT_FALSE(CommandSucceeded(w.s.Test(0, CMD_TAKE_OVER_COMPANY, w.other)));
}

/* ---- Bankruptcy ---- */

TEST(Bankruptcy, FourQuartersInDebtForPlayersAndComputers)
{
	for (bool computer : {false, true}) {
		SCOPED_TRACE(computer ? "computer" : "player");
		CompanyWorld w;
		const Owner d = w.s.AddCompany(computer);
		w.s.ActAs(w.c);
		w.s.SetMoney(d, -1);
		Vehicle *v = w.AddVehicle(d, VEH_Road);
		// Switched on for both rounds, so that the check after the fourth quarter can see the
		// computer player being stopped.
		_ai_loop.enabled = 1;
		_ai_player[d].active = 1;

		for (int q = 1; q <= 3; q++)
			AdvanceCompanyBankruptcy(d);
		EXPECT_EQ(w.P(d).bankruptcy_quarters, 3);
		// Three quarters in debt bring one item of kind 1 for a computer company and two for a
		// player's.
		std::vector<uint16> expect{(uint16)(0x10 | d)};
		if (!computer) expect.push_back((uint16)(0x10 | d));
		EXPECT_EQ(CompanyWorld::CompanyNews(), expect);
		if (computer) {
			// In its third quarter the computer company goes on offer at its current worth, with
			// the same mask that the take-over test sets by hand.
			EXPECT_EQ(w.P(d).bankruptcy_value, (int32)ComputeCompanyWorth(d));
			EXPECT_EQ(w.P(d).bankruptcy_offer, 1 << d);
			EXPECT_EQ(w.P(d).bankruptcy_timeout, 0);
		}

		// The fourth quarter reports kind 3 for both, but the outcome differs: the computer's
		// company is removed, while the player's stays active.
		AdvanceCompanyBankruptcy(d);
		expect.push_back((uint16)(0x30 | d));
		EXPECT_EQ(CompanyWorld::CompanyNews(), expect);
		EXPECT_EQ(w.P(d).active, !computer);
		if (computer) {
			EXPECT_EQ(v->type, 0) << "its vehicles are gone";
			EXPECT_EQ(_ai_player[d].active, 0);
		} else {
			// All eight company bits are set, unlike the single bit of a computer company on
			// offer.
			EXPECT_EQ(w.P(d).bankruptcy_offer, 0xFF);
			EXPECT_EQ(w.P(d).bankruptcy_timeout, 1110);
			EXPECT_EQ(v->owner, d) << "a player plays on";
		}

		// The computer's company no longer exists, so the rest applies to the player's alone.
		if (computer) continue;
		/* The count stops at its top instead of starting the stages again. */
		w.P(d).bankruptcy_quarters = 254;
		// The first call goes from 254 to 255 and the second must stay there; a single call could
		// not show the stop.
		AdvanceCompanyBankruptcy(d);
		AdvanceCompanyBankruptcy(d);
		EXPECT_EQ(w.P(d).bankruptcy_quarters, 255);
		// A balance of exactly 0 is no longer debt and clears the count, even from its top.
		w.s.SetMoney(d, 0);
		AdvanceCompanyBankruptcy(d);
		EXPECT_EQ(w.P(d).bankruptcy_quarters, 0);
	}
}

TEST(CompanyAssets, RemovalDropsAwardsToItsStationsAndFreesEveryShareItHeld)
{
	ShareWorld w;
	// Empties the table first, so that the three records below are all it holds.
	ResetSubsidies();
	w.AddStation(0, w.other, 0x01);
	w.AddStation(1, w.c, 0x01);
	_subsidy_table[0] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 1, 0}; // to the removed company's station
	_subsidy_table[1] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 0, 1}; // from it, to another's
	_subsidy_table[2] = SubsidyRecord{0, 3, 0, 0};                   // an offer between places, no award
	w.P(w.c).share_owners[2] = w.other;
	w.P(w.other).share_owners[0] = w.c;
	// The removal has to leave the acting player as it found it, since later commands depend on
	// it.
	const Owner acting = _acting_player;

	// 255 stands in the buyer's place: nobody takes the assets over.
	TransferCompanyAssets(w.other, 255);
	EXPECT_EQ(_subsidy_table[0].cargo, SUBSIDY_FREE);
	// Cargo 0 means that the record is untouched. The removed company's station is just the source
	// here, and the award depends on the destination.
	EXPECT_EQ(_subsidy_table[1].cargo, 0);
	EXPECT_EQ(_subsidy_table[2].cargo, 0);
	// Slot 2, which the removed company held, is free again. The next line checks the other
	// direction, the buyer's share in the removed company.
	EXPECT_EQ(CountCompanySharesHeldBy(w.c, PLAYER_SPECTATOR), 4u);
	EXPECT_EQ(CountCompanySharesHeldBy(w.other, PLAYER_SPECTATOR), 4u);
	EXPECT_EQ(w.P(w.other).money64, ((int64)1 << 62) - 1) << "whatever the removal costs is paid";
	EXPECT_EQ(_acting_player, acting);
}
