/** @file subsidy_test.cpp Subsidies on town and industry records: offers, their ageing, awards and removal. */
#include "core/date.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "support/scenario.h"
#include "window/news.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

using corvane_test::Scenario;

namespace {

// Writes towns, industries and stations straight into their records, so each test decides the
// figures a subsidy depends on. Offers come out of RunSubsidiesMonthly by chance and land in
// _subsidy_table, where a test reads them or puts its own. A record's two ends are towns or
// industries while it is an offer and stations once it is awarded; CheckSubsidised turns the one
// into the other. The scenario has to exist first, since the company is added through it.
struct SubsidyWorld {
	Scenario s;
	Owner c;
	SubsidyWorld()
	{
		c = s.AddCompany();
		_patch_settings.inflation = false;
		_opt.diff.economy = 0;
	}
	Town *AddTown(uint x, uint y, uint32 inhabitants, uint8 moved_share = 0)
	{
		Town *t = AllocateTownRecord();
		t->xy = TileXY(x, y);
		t->inhabitants = inhabitants;
		t->passengers_moved_share = moved_share;
		return t;
	}
	/** An industry making the cargo (with last month's production and share) and taking another in. */
	Industry *AddIndustry(uint x, uint y, uint8 produces, uint8 accepts, uint16 production = 50, uint8 share = 0)
	{
		Industry *i = AllocateIndustry();
		i->xy = TileXY(x, y);
		i->produced_cargo[0] = produces;
		i->produced_cargo[1] = 255;
		i->accepts_cargo[0] = accepts;
		i->accepts_cargo[1] = i->accepts_cargo[2] = 255;
		i->last_month_production[0] = production;
		i->last_month_pct_transported[0] = share;
		return i;
	}
	Station *AddStation(uint index, uint x, uint y, Owner owner)
	{
		Station *st = GetStation(index);
		st->base_tile = TileXY(x, y);
		st->owner = owner;
		st->index = (uint16)index;
		return st;
	}
	/** Monthly steps until an offer stands in the first slot (or the limit). */
	bool WaitForOffer(uint months)
	{
		for (uint m = 0; m < months; m++) {
			RunSubsidiesMonthly();
			// Looking at the first slot is enough while the table starts empty. An offer is a
			// matter of chance, so a month without one proves nothing and false means that the
			// whole limit passed.
			if (_subsidy_table[0].cargo != SUBSIDY_FREE) return true;
		}
		return false;
	}
	uint UsedSlots() const
	{
		uint n = 0;
		for (const SubsidyRecord &s : _subsidy_table)
			n += s.cargo != SUBSIDY_FREE;
		return n;
	}
};

uint16 LastNews()
{
	return _latest_news == NEWS_NONE ? 0 : _news_ring[_latest_news].string;
}

} // namespace

TEST(Subsidies, OffersExpireInTheirTwelfthMonthAndAwardsEndInTheirTwelfthMonth)
{
	SubsidyWorld w;
	Town *a = w.AddTown(10, 10, 1000), *b = w.AddTown(30, 10, 1000);
	w.AddStation(0, 11, 10, w.c);
	w.AddStation(1, 31, 10, 5); // another company's destination
	w.AddStation(2, 32, 10, w.c);
	/* An offer; an award to the other company; an award to the interactive company. No room for new offers. */
	for (uint i = 3; i < NUM_SUBSIDIES; i++)
		_subsidy_table[i] = SubsidyRecord{3, SUBSIDY_AWARDED_AGE, 0, 1};
	// Slot 0 names its ends by town, the awards by station: 0 to 1 ends at company 5's station, 0
	// to 2 stays within w.c. The fillers in slots 3 to 7 are awards from 0 to 1 too, so they end
	// without news.
	_subsidy_table[0] = SubsidyRecord{0, 0, a->index, b->index};
	_subsidy_table[1] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 0, 1};
	_subsidy_table[2] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 0, 2};
	for (uint m = 1; m <= 11; m++) {
		RunSubsidiesMonthly();
		EXPECT_EQ(_subsidy_table[0].age, m);
		EXPECT_EQ(_subsidy_table[2].age, SUBSIDY_AWARDED_AGE + m);
	}
	// Drop what the first eleven months may have reported, so that the ring holds just the news of
	// the twelfth step.
	ClearNewsRing();
	RunSubsidiesMonthly();
	for (uint i = 0; i < 3; i++)
		EXPECT_EQ(_subsidy_table[i].cargo, SUBSIDY_FREE) << i;
	/* The expired offer and one withdrawal: the other company's award ends quietly. */
	std::vector<uint16> news;
	for (uint n = 0; NewsHistoryIndex(n) != NEWS_NONE; n++)
		news.push_back(_news_ring[NewsHistoryIndex(n)].string);
	// Newest first: the slots are worked upwards, so slot 0's expiry 0x202F is the older entry and
	// slot 2's withdrawal 0x2030 the newer.
	EXPECT_EQ(news, (std::vector<uint16>{0x2030, 0x202F}));
	const NewsEntry &withdrawn = _news_ring[NewsHistoryIndex(0)];
	EXPECT_EQ(withdrawn.topic, NEWS_TOPIC_SUBSIDY);
	EXPECT_EQ(withdrawn.data_a, TileXY(11, 10));
	EXPECT_EQ(withdrawn.data_b, TileXY(32, 10));
}

TEST(Subsidies, NoOfferWithoutTownsOrIndustriesOrWithAllSlotsTaken)
{
	SubsidyWorld w;
	for (uint m = 0; m < 50; m++)
		RunSubsidiesMonthly();
	EXPECT_EQ(w.UsedSlots(), 0u);

	w.AddTown(10, 10, 1000);
	w.AddTown(20, 10, 1000);
	for (SubsidyRecord &s : _subsidy_table)
		s = SubsidyRecord{3, 5, 0, 0};
	for (uint m = 0; m < 6; m++) {
		// Back to 5 before each step, which makes it 6 and keeps the offers far from the twelfth
		// month that would free their slots.
		for (SubsidyRecord &s : _subsidy_table)
			s.age = 5;
		RunSubsidiesMonthly();
		for (const SubsidyRecord &s : _subsidy_table)
			EXPECT_EQ(s.cargo, 3) << "all eight stay as they were";
	}
}

TEST(Subsidies, PassengerOffersNeedTwoTownsOf400WithinReach)
{
	const struct {
		uint32 first, second;
		uint distance;
		uint8 share;
		bool offered;
	} cases[] = {
	    {400, 400, 70, 0, true},    {399, 1000, 20, 0, false},   {1000, 399, 20, 0, false},
	    {1000, 1000, 71, 0, false}, {1000, 1000, 20, 43, false}, {1000, 1000, 20, 42, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.distance << " " << (int)c.share);
		SubsidyWorld w;
		SeedGameRandom(7);
		// The distance is split over both axes and the second half takes the remainder: 71 becomes
		// 35 and 36, so the towns stand exactly 71 apart in x plus y. 70 is still within reach.
		Town *a = w.AddTown(10, 10, c.first, c.share),
		     *b = w.AddTown(10 + c.distance / 2, 10 + c.distance - c.distance / 2, c.second, c.share);
		ASSERT_EQ(w.WaitForOffer(60), c.offered);
		if (!c.offered) continue;
		const SubsidyRecord &s = _subsidy_table[0];
		EXPECT_EQ(s.cargo, 0);
		EXPECT_EQ(s.age, 0);
		EXPECT_TRUE((s.from == a->index && s.to == b->index) || (s.from == b->index && s.to == a->index));
		EXPECT_EQ(LastNews(), 0x2031);
		EXPECT_EQ(_news_ring[_latest_news].params[0], _cargoc[0].name + 32u) << "the cargo's offer form";
	}
}

TEST(Subsidies, CargoOffersGoToAnIndustryThatTakesItOrATownOf900)
{
	const struct {
		uint8 cargo;
		uint32 inhabitants;
		uint16 production;
		uint8 share;
		bool offered;
	} cases[] = {
	    {5, 900, 50, 0, true}, {5, 899, 50, 0, false}, {11, 900, 50, 0, true},
	    {1, 0, 50, 0, true},   {1, 0, 0, 0, false},    {1, 0, 50, 43, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << (int)c.cargo << " " << c.inhabitants << " " << c.production << " " << (int)c.share);
		SubsidyWorld w;
		SeedGameRandom(11);
		Industry *from = w.AddIndustry(10, 10, c.cargo, 255, c.production, c.share);
		/* A town too small for passengers, and an industry that takes the cargo of slot 1. */
		Town *t = w.AddTown(20, 20, c.inhabitants);
		Industry *to = w.AddIndustry(40, 10, 255, 1);
		ASSERT_EQ(w.WaitForOffer(100), c.offered);
		if (!c.offered) continue;
		const SubsidyRecord &s = _subsidy_table[0];
		EXPECT_EQ(s.cargo, c.cargo);
		EXPECT_EQ(s.from, from->index);
		// The record has no field for the kind of its ends; the cargo decides how the destination
		// reads. Cargo 1 goes to the industry that takes it, cargo 5 and 11 to the town, which
		// must have 900 inhabitants.
		EXPECT_EQ(s.to, c.cargo == 1 ? to->index : t->index);
	}
}

TEST(Subsidies, NoTwoOffersOfOneCargoBetweenTheSameEnds)
{
	SubsidyWorld w;
	SeedGameRandom(3);
	w.AddTown(10, 10, 1000);
	w.AddTown(20, 10, 1000);
	uint most = 0;
	for (uint m = 0; m < 120; m++) {
		RunSubsidiesMonthly();
		// The peak counts, not the last month, because offers expire and come again over the 120
		// months. Two towns give one pair in each direction, so 2 is the limit and also has to be
		// reached.
		most = std::max(most, w.UsedSlots());
		std::set<std::tuple<uint8, uint16, uint16>> seen;
		for (const SubsidyRecord &s : _subsidy_table) {
			if (s.cargo == SUBSIDY_FREE) continue;
			EXPECT_TRUE(seen.insert({s.cargo, s.from, s.to}).second) << "month " << m;
		}
	}
	EXPECT_EQ(most, 2u) << "both directions at most";
}

TEST(Subsidies, DeletionsDropOnlyWhatNamesThem)
{
	SubsidyWorld w;
	// The same numbers 4 and 5 mean a town, an industry or a station according to cargo and age.
	// Dropping town 5 therefore empties slots 0 and 1 but not slot 2, where 5 is an industry, nor
	// slot 3, where it is a station.
	_subsidy_table[0] = SubsidyRecord{0, 3, 4, 5};                   // passengers, town 4 to town 5
	_subsidy_table[1] = SubsidyRecord{5, 3, 4, 5};                   // goods, industry 4 to town 5
	_subsidy_table[2] = SubsidyRecord{1, 3, 4, 5};                   // coal, industry 4 to industry 5
	_subsidy_table[3] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 4, 5}; // an award: stations 4 and 5
	_subsidy_table[4] = SubsidyRecord{2, SUBSIDY_AWARDED_AGE, 6, 4};
	auto used = [] {
		std::vector<int> v;
		for (uint i = 0; i < NUM_SUBSIDIES; i++)
			if (_subsidy_table[i].cargo != SUBSIDY_FREE) v.push_back((int)i);
		return v;
	};
	SubsidyRecord saved[NUM_SUBSIDIES];
	std::copy(std::begin(_subsidy_table), std::end(_subsidy_table), saved);
	const struct {
		void (*drop)(uint16);
		uint16 index;
		std::vector<int> left;
	} cases[] = {
	    {DropTownSubsidyOffers, 5, {2, 3, 4}},        {DropTownSubsidyOffers, 4, {1, 2, 3, 4}}, {DropIndustrySubsidyOffers, 4, {0, 3, 4}},
	    {DropIndustrySubsidyOffers, 5, {0, 1, 3, 4}}, {CancelSubsidiesOfStation, 4, {0, 1, 2}}, {CancelSubsidiesOfStation, 6, {0, 1, 2, 3}},
	};
	for (const auto &c : cases) {
		std::copy(std::begin(saved), std::end(saved), std::begin(_subsidy_table));
		c.drop(c.index);
		EXPECT_EQ(used(), c.left) << c.index;
	}
}

TEST(Subsidies, FirstDeliveryNearBothEndsWinsTheOfferAndPaysByTheMultiplier)
{
	SubsidyWorld w;
	Town *a = w.AddTown(10, 10, 1000), *b = w.AddTown(40, 10, 1000);
	// The reach is measured per axis: from (10, 10) this is 9 and 9, which counts as near although
	// the sum is 18. far_b is 10 off in x, one too many.
	Station *near_a = w.AddStation(0, 19, 1, w.c); // 9 tiles off in both directions
	Station *near_b = w.AddStation(1, 40, 19, w.c);
	Station *far_b = w.AddStation(2, 50, 10, w.c); // 10 tiles off
	_subsidy_table[0] = SubsidyRecord{0, 4, a->index, b->index};
	EXPECT_FALSE(CheckSubsidised(near_a, far_b, 0));
	EXPECT_FALSE(CheckSubsidised(near_a, near_b, 2)) << "another cargo";
	EXPECT_EQ(_subsidy_table[0].age, 4);
	ClearNewsRing();
	_opt.diff.subsidy_multiplier = 2;
	// This check has a side effect: the first match turns the offer into an award and replaces the
	// town numbers by the station numbers. The news has to be cleared and the multiplier set
	// before it.
	EXPECT_TRUE(CheckSubsidised(near_a, near_b, 0));
	EXPECT_EQ(_subsidy_table[0].age, SUBSIDY_AWARDED_AGE);
	EXPECT_EQ(_subsidy_table[0].from, 0);
	EXPECT_EQ(_subsidy_table[0].to, 1);
	/* The news names the company first, then the cargo and the two stations; one string per multiplier. */
	ASSERT_NE(_latest_news, NEWS_NONE);
	const NewsEntry &n = _news_ring[_latest_news];
	EXPECT_EQ(n.string, 0x2034);
	EXPECT_EQ(n.params[0], w.s.Company(w.c).name_string);
	EXPECT_EQ(n.params[2], _cargoc[0].name);
	EXPECT_EQ(n.params[3], 0u);
	EXPECT_EQ(n.params[4], 1u);
	/* From now on only the two stations count, in that direction. */
	EXPECT_TRUE(CheckSubsidised(near_a, near_b, 0));
	EXPECT_FALSE(CheckSubsidised(near_b, near_a, 0));
}
