/** @file economy_test.cpp Whole-game run of the economy: deliveries paid by the formula, a subsidy that pays double, a year of
 * inflation, interest, upkeep and overhead month by month, through a save and a load, and the award's end. */
#include "core/stdafx.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::SplitLines;

namespace {

/* Custom difficulty: no competitors, loan 250 thousand, interest 3 %, subsidies x2, medium costs, economy fluctuating. */
const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\nrealistic_acceleration = false\nservint_trains = 0\n"
                           "[gameopt]\ndiff_level = 3\ndiff_custom = 0,0,0,0,250,3,1,0,0,0,1,1,0,0,1,0,0,0\n";

/** Days from 1 January 1990 to the first of month m (m = 1 is February). */
int DaysToMonth(int m)
{
	static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28};
	int d = 0;
	for (int i = 0; i < m; i++)
		d += lengths[i];
	return d;
}

/** A frame shortly after the monthly step of month m. */
int MonthFrame(int m)
{
	return DaysToMonth(m) * 74 + 20;
}

/** The same month of inflation the game adds, in the same fixed point. */
void Inflate(int64 &value, int64 &frac, int64 rate)
{
	int64 p = value * rate;
	int64 f = frac + (p & 0xFFFF);
	frac = f & 0xFFFF;
	value += (p >> 16) + (f >> 16);
}

int64 Num(const std::string &line, const std::string &name)
{
	return std::stoll(LineField(line, name));
}

/** Everything the economy directives printed at one point. */
struct EconomyPrint {
	std::map<std::string, int64> state; ///< max_loan, unrounded, fluct, ...
	std::vector<std::array<int64, 2>> prices, rates;
	std::array<int64, 13> expenses{}; ///< summed over the three years the books keep
	std::vector<std::string> subsidies;
};

/** One frame's look at the coach and the books. */
struct Sample {
	int64 load = 0, days = 0, money = 0;
	int64 income = 0;  ///< the train income column of this year
	int64 running = 0; ///< the train running costs of this year
	bool have_money = false, have_income = false;
};

/** Column k of a "company C expenses Y: ..." line. */
int64 ExpenseColumn(const std::string &line, int k)
{
	std::string rest = line.substr(line.find(':') + 1);
	size_t pos = 0;
	for (int i = 0;; i++) {
		pos = rest.find_first_not_of(' ', pos);
		size_t end = rest.find(' ', pos);
		if (i == k) return std::stoll(rest.substr(pos, end - pos));
		pos = end;
	}
}

EconomyPrint ReadEconomy(const std::vector<std::string> &lines, size_t &i)
{
	EconomyPrint e;
	for (; i < lines.size(); i++) {
		const std::string &l = lines[i];
		if (l.rfind("economy: ", 0) == 0) {
			for (const char *k : {"max_loan", "unrounded", "fluct", "interest", "price_inflation", "payment_inflation"})
				e.state[k] = Num(l, k);
		} else if (l.rfind("economy price ", 0) == 0) {
			e.prices.push_back({Num(l, "value"), Num(l, "frac")});
		} else if (l.rfind("economy rate ", 0) == 0) {
			e.rates.push_back({Num(l, "value"), Num(l, "frac")});
		} else if (l.rfind("economy subsidy ", 0) == 0) {
			e.subsidies.push_back(l);
		} else if (l.rfind("company 0 expenses ", 0) == 0) {
			for (int k = 0; k < 13; k++)
				e.expenses[k] += ExpenseColumn(l, k);
			if (l.rfind("company 0 expenses 2:", 0) == 0) return e;
		}
	}
	return e;
}

} // namespace

TEST(EconomyWholeGame, DeliveriesSubsidyInflationInterestAndUpkeepOverAYear)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	/* Depot (9, 20), stations 0 at (10, 20) and 1 at (30, 20) joined by track; a coach and an engine ordered to both. */
	std::string s = "0 script out.log\n1 flatgame 4242\n3 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n4 do CMD_BORROW_MONEY 0 0 1\n"
	                "5 do CMD_CONSTRUCT_RAIL_DEPOT 9,20 0 2\n6 do CMD_CONSTRUCT_RAIL_STATION 10,20 65792 0\n"
	                "7 do CMD_CONSTRUCT_RAIL_STATION 30,20 65792 0\n8 do CMD_LAY_RAIL_LINE 11,20 29,20 0\n"
	                "9 do CMD_BUY_RAIL_VEH 9,20 27 0\n10 do CMD_BUY_RAIL_VEH 9,20 12 0\n11 do CMD_INSERT_ORDER 0 1025 1\n"
	                "12 do CMD_INSERT_ORDER 0 66561 65537\n13 accept 31 23 0 8\n15 do CMD_HALT_RESUME_TRAIN 0 1025 0\n"
	                "16 echo month:0\n16 economy\n16 company 0\n";
	for (int f = 200; f <= 4800; f += 200)
		s += std::to_string(f) + " produce 11 22 2 2 0 100\n";
	/* Every frame around the first three deliveries: the coach's load and days, the money and the income column. */
	for (int f = 1500; f <= 4800; f++)
		s += std::to_string(f) + " vehicle 1024\n" + std::to_string(f) + " company 0\n";
	/* After the second delivery (in February) the route is awarded a subsidy, and F6 shows the window. */
	s += "3300 subsidy award 0 0 1\n3301 key f6\n3302 windows\n3302 texts 44 0\n";
	for (int m = 1; m <= 13; m++) {
		int f = MonthFrame(m);
		s += std::to_string(f) + " echo month:" + std::to_string(m) + "\n" + std::to_string(f) + " economy\n" + std::to_string(f) +
		     " company 0\n";
		if (m == 11) {
			s += std::to_string(f + 1) + " save econ\n" + std::to_string(f + 2) + " load econ\n" + std::to_string(f + 3) +
			     " echo reloaded\n" + std::to_string(f + 3) + " economy\n" + std::to_string(f + 3) + " company 0\n";
		}
		if (m >= 12) s += std::to_string(f) + " news\n";
	}
	s += std::to_string(MonthFrame(13) + 1) + " end\n";
	auto r = game.RunScenario(s, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> lines = SplitLines(game.Read("out.log"));

	std::map<int, EconomyPrint> months;
	EconomyPrint reloaded;
	std::vector<Sample> samples;
	std::vector<size_t> sample_rate_month; ///< the month whose print came last before each sample
	std::string award, news12, news13;
	int month = -1;
	for (size_t i = 0; i < lines.size(); i++) {
		const std::string &l = lines[i];
		if (l.rfind("do ", 0) == 0) {
			EXPECT_NE(l.find(": ok "), std::string::npos) << l;
		}
		if (l.rfind("month:", 0) == 0) {
			month = std::stoi(l.substr(6));
			i++;
			months[month] = ReadEconomy(lines, i);
		} else if (l == "reloaded") {
			i++;
			reloaded = ReadEconomy(lines, i);
		} else if (l.rfind("vehicle 1024:", 0) == 0) {
			Sample x;
			x.load = Num(l, "load");
			x.days = Num(l, "cargo_days");
			samples.push_back(x);
			sample_rate_month.push_back((size_t)month);
		} else if (l.rfind("company 0: ", 0) == 0 && !samples.empty() && !samples.back().have_money) {
			samples.back().money = Num(l, "money");
			samples.back().have_money = true;
		} else if (l.rfind("company 0 expenses 0:", 0) == 0 && !samples.empty() && !samples.back().have_income) {
			samples.back().income = ExpenseColumn(l, 7);
			samples.back().running = ExpenseColumn(l, 2);
			samples.back().have_income = true;
		} else if (l.rfind("subsidy award: ", 0) == 0) {
			award = l;
		} else if (l.rfind("news ", 0) == 0 && l.find("string=0x2030") != std::string::npos) {
			(month == 12 ? news12 : news13) = l;
		}
	}
	ASSERT_EQ(months.size(), 14u);
	EXPECT_EQ(award, "subsidy award: slot 0");
	EXPECT_NE(r.out.find(" class=44 number=0 "), std::string::npos) << "F6 opened the subsidy window";
	/* It lists no offer and the award with its end date. */
	std::vector<std::string> texts;
	for (const std::string &l : SplitLines(r.out))
		if (l.rfind("text ", 0) == 0) texts.push_back(l.substr(l.find('"')));
	int nones = 0, awards = 0;
	for (const std::string &t : texts) {
		nones += t == "\"None\"";
		awards += t.find("Passengers from ") != std::string::npos && t.find(") (until ") == std::string::npos;
	}
	EXPECT_EQ(nones, 1) << r.out;
	EXPECT_EQ(awards, 1) << r.out;

	/* Deliveries: the train income falls (income is negative in the books) by the formula's pay for the coach's load
	 * and days over 20 tiles, at the rate of the month; the money rises by it too. */
	const EconomyPrint &start = months[0];
	const int64 days1 = 0, days2 = 24; // the passengers of the first climate
	int deliveries = 0, subsidised = 0;
	std::vector<int64> rates_used;
	for (size_t k = 1; k < samples.size(); k++) {
		const Sample &a = samples[k - 1], &b = samples[k];
		const int64 income_a = a.income, income_b = b.income;
		if (income_b == income_a) continue;
		deliveries++;
		const int64 rate = months[(int)sample_rate_month[k]].rates[0][0];
		int64 tf = 255;
		if (a.days > days1) {
			int64 over1 = a.days - days1;
			tf = 255 - over1 - (over1 > days2 ? over1 - days2 : 0);
			if (tf < 31) tf = 31;
		}
		int64 pay = (tf * a.load * 20 * rate) >> 21;
		/* Samples run from frame 1500, one a frame; the award came at frame 3300. */
		if (k >= 3300 - 1500) {
			pay *= 2;
			subsidised++;
		}
		EXPECT_EQ(b.money - a.money, pay - (b.running - a.running)) << "the money rises by the pay";
		EXPECT_EQ(income_a - income_b, pay) << "delivery " << deliveries << " of " << a.load << " after " << a.days << " days at rate "
		                                    << rate;
		rates_used.push_back(rate);
	}
	ASSERT_EQ(deliveries, 3);
	EXPECT_EQ(subsidised, 1);
	EXPECT_EQ(rates_used[0], start.rates[0][0]);
	EXPECT_GT(rates_used[1], rates_used[0]) << "the second delivery is paid at February's inflated rate";

	/* Month by month: prices at 3 % (3 x 54), payment rates at 2 %, the loan limit, interest on 250000 (617 a month),
	 * upkeep of two stations (half a station value each, before the month's inflation) and overhead (a quarter, after). */
	std::vector<std::array<int64, 2>> prices = start.prices, rates = start.rates;
	int64 unrounded = start.state.at("unrounded"), max_loan = start.state.at("max_loan");
	EXPECT_EQ(max_loan, 250000);
	int64 upkeep = start.expenses[6], interest = start.expenses[11], other = start.expenses[12];
	for (int m = 1; m <= 13; m++) {
		SCOPED_TRACE(m);
		const EconomyPrint &e = months[m];
		upkeep += 2 * (prices[0][0] >> 1);
		for (auto &p : prices)
			Inflate(p[0], p[1], 3 * 54);
		unrounded += (unrounded * 3 * 54) >> 16;
		if (unrounded >= max_loan + 50000) max_loan += 50000;
		for (auto &c : rates)
			Inflate(c[0], c[1], 2 * 54);
		interest += 617;
		other += prices[0][0] >> 2;
		EXPECT_EQ(e.prices, prices);
		EXPECT_EQ(e.rates, rates);
		EXPECT_EQ(e.state.at("unrounded"), unrounded);
		EXPECT_EQ(e.state.at("max_loan"), max_loan);
		EXPECT_EQ(e.state.at("fluct"), start.state.at("fluct") - m);
		EXPECT_EQ(e.expenses[11], interest);
		EXPECT_EQ(e.expenses[6], upkeep);
		EXPECT_EQ(e.expenses[12], other);
	}
	EXPECT_GT(prices[0][0], 100) << "a year at 3 % moved the station value";

	/* The save keeps it all. */
	EXPECT_EQ(reloaded.prices, months[11].prices);
	EXPECT_EQ(reloaded.rates, months[11].rates);
	EXPECT_EQ(reloaded.state, months[11].state);
	EXPECT_EQ(reloaded.subsidies, months[11].subsidies);
	EXPECT_EQ(reloaded.expenses, months[11].expenses);

	/* The award made in February ages to 23 by January and ends at the February step, with the news. */
	ASSERT_EQ(months[12].subsidies.size(), 1u);
	EXPECT_NE(months[12].subsidies[0].find("cargo=0 age=23 from=0 to=1"), std::string::npos) << months[12].subsidies[0];
	EXPECT_EQ(news12, "");
	EXPECT_TRUE(months[13].subsidies.empty());
	EXPECT_NE(news13, "") << "the withdrawn news";
}
