/** @file formatter_test.cpp The control codes of the formatter: numbers, money, dates, units, nesting, plurals and cases. */
#include "core/cargo_table.h"
#include "core/currency.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "strings/formatter.h"
#include "strings/strings.h"
#include "support/pack_builder.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace corvane_test;

static const std::string NUM = U8(CTRL_NUMBER_GROUPED);
static const std::string RAWNUM = U8(CTRL_NUMBER);
static const std::string STRING = U8(CTRL_SUBSTR);

/** A choice list: count, lengths, texts. */
static std::string Choices(const std::vector<std::string> &forms)
{
	std::string s(1, char(forms.size()));
	for (auto &f : forms) s += char(f.size());
	for (auto &f : forms) s += f;
	return s;
}

/** A case switch: count, {case, big-endian length, text}, then the default text. */
static std::string Cases(const std::vector<std::pair<uint8, std::string>> &entries, const std::string &def)
{
	std::string s = U8(CTRL_SWITCH_CASE) + char(entries.size());
	for (auto &[c, t] : entries) s += std::string{char(c), char(t.size() >> 8), char(t.size() & 0xFF)} + t;
	return s + def;
}

class Formatter : public ::testing::Test {
protected:
	GameOptions saved_opt = *_opt_ptr;
	CurrencyEntry saved_currency = _currency_table[0];

	void SetUp() override
	{
		PackSpec spec;
		spec.Set(0x0131, NUM + " mph");
		spec.Set(0x0132, NUM + " km/h");
		spec.Set(0x0133, NUM + " m/s");
		spec.Set(0x0134, NUM + "hp");
		spec.Set(0x0136, NUM + "kW");
		spec.Set(0x0138, NUM + "t");
		spec.Set(0x0139, NUM + "kg");
		spec.Set(0x013B, NUM + " tonnes");
		spec.Set(0x013E, NUM + " litres");
		spec.Set(0x013F, NUM + " m3");
		spec.Set(0x0144, NUM + " lbf");
		spec.Set(0x0145, NUM + " N");
		const char *months[] = {"January", "February", "March", "April", "May", "June", "July", "August", "September",
			"October", "November", "December"};
		for (uint m = 0; m < 12; m++) {
			spec.Set(0x0182 + m, months[m]);
			spec.Set(0x0373 + m, std::string(months[m], 3));
		}
		for (uint d = 1; d <= 31; d++) spec.Set(0x01CE + d, std::to_string(d) + (d == 1 || d == 21 || d == 31 ? "st" : d == 2 || d == 22 ? "nd" : d == 3 || d == 23 ? "rd" : "th"));
		spec.Set(0x0010, U8(CTRL_GENDER_INDEX) + char(1) + "Gare");        // a string of gender 1
		spec.Set(0x0011, "n=" + NUM);                                   // nested with one parameter
		spec.Set(0x0012, Cases({{2, "deux"}, {5, "cinq"}}, "two"));     // case variants
		spec.Set(0x0013, U8(CTRL_INLINE_STRING) + U8(0x0013) + "x");     // includes itself
		spec.Set(0x0014, "[" + U8(CTRL_SUBSTR) + "]");                   // nests its first parameter
		spec.Set(0x0015, "z" + U8(CTRL_GENDER_INDEX));                  // gender code not at the start
		ASSERT_TRUE(LoadPackBytes(BuildPack(spec)));

		_opt_ptr->units = 0;
		_opt_ptr->currency = 0;
		_currency_table[0] = CurrencyEntry{1, ',', 0, "\xC2\xA3", "", 0, 0x034A};
	}
	void TearDown() override
	{
		*_opt_ptr = saved_opt;
		_currency_table[0] = saved_currency;
	}

	static std::string Fmt(const std::string &src, std::vector<uint32> params = {}, uint casei = 0, size_t size = 512)
	{
		std::vector<char> buf(size + 16, '#');
		char *end = FormatStringBounded(buf.data(), src.data(), src.data() + src.size(), params.data(), (uint)params.size(), casei, buf.data() + size - 1);
		EXPECT_EQ(*end, '\0');
		EXPECT_LT(end, buf.data() + size);
		for (size_t i = size; i < buf.size(); i++) EXPECT_EQ(buf[i], '#') << "written past the buffer at " << i;
		return std::string(buf.data());
	}
};

TEST_F(Formatter, Numbers)
{
	struct Case {
		int32 v;
		const char *grouped;
		const char *plain;
	};
	const Case cases[] = {
		{0, "0", "0"},
		{7, "7", "7"},
		{999, "999", "999"},
		{1000, "1,000", "1000"},
		{1234567, "1,234,567", "1234567"},
		{-1, "-1", "-1"},
		{-1000000, "-1,000,000", "-1000000"},
		{INT32_MAX, "2,147,483,647", "2147483647"},
		{INT32_MIN, "-2,147,483,648", "-2147483648"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Fmt(NUM, {(uint32)c.v}), c.grouped);
		EXPECT_EQ(Fmt(RAWNUM, {(uint32)c.v}), c.plain);
	}
}

TEST_F(Formatter, MoneyAndCompactRounding)
{
	CurrencyEntry pound{1, ',', 0, "\xC2\xA3", "", 0, 0};
	CurrencyEntry schilling{20, ',', 2002, "", " S.", 1, 0};
	CurrencyEntry custom{3, ' ', 0, "P ", " s", 2, 0};
	CurrencyEntry dot{245, '.', 2002, "Pts ", "", 0, 0};
	struct Case {
		const CurrencyEntry *cur;
		int64 v;
		bool compact;
		const char *text;
	};
	const Case cases[] = {
		{&pound, 0, false, "\xC2\xA3" "0"},
		{&pound, 1234567, false, "\xC2\xA3" "1,234,567"},
		{&pound, 1234567, true, "\xC2\xA3" "1,235k"},
		{&pound, -1234567, true, "-\xC2\xA3" "1,235k"},
		{&pound, 999999, true, "\xC2\xA3" "999,999"},
		{&pound, 1000000, true, "\xC2\xA3" "1,000k"},
		{&pound, 999999499, true, "\xC2\xA3" "999,999k"},
		{&pound, 999999500, true, "\xC2\xA3" "1,000,000k"}, // rounds up but stays below the M form
		{&pound, 1234567890, true, "\xC2\xA3" "1,235M"},
		{&pound, 1500000, true, "\xC2\xA3" "1,500k"},
		{&schilling, 100, false, "2,000 S."},
		{&schilling, -5, false, "-100 S."},
		{&custom, 1000, false, "P 3 000 s"},
		{&dot, 10000, true, "Pts 2.450k"},
		{&pound, INT64_MAX, false, "\xC2\xA3" "9,223,372,036,854,775,807"},
		{&dot, INT64_MIN, false, "-Pts 9.223.372.036.854.775.807"}, // saturated, not wrapped
	};
	for (const Case &c : cases) {
		char buf[128];
		FormatMoneyAmount(buf, c.cur, c.v, c.compact, buf + sizeof(buf) - 1);
		EXPECT_STREQ(buf, c.text) << c.v;
	}

	/* Through the codes, with the currency in force. */
	EXPECT_EQ(Fmt(U8(CTRL_MONEY), {(uint32)-50}), "-\xC2\xA3" "50");
	EXPECT_EQ(Fmt(U8(CTRL_MONEY_COMPACT), {2000000}), "\xC2\xA3" "2,000k");
	EXPECT_EQ(Fmt(U8(CTRL_MONEY_64) + "|" + NUM, {0, 1, 9}), "\xC2\xA3" "4,294,967,296|9");
	EXPECT_EQ(Fmt(U8(CTRL_MONEY_COMPACT_64), {0, 1}), "\xC2\xA3" "4,295M");
	_opt_ptr->currency = 200; // out of the table (old savegame): the first currency
	EXPECT_EQ(Fmt(U8(CTRL_MONEY), {5}), "\xC2\xA3" "5");
}

TEST_F(Formatter, Dates)
{
	const uint32 jan1_1950 = 365 * 1950 + 473; // 473 leap days in years 0-1949
	const uint32 feb29_2000 = 365 * 2000 + 485 + 31 + 28;
	EXPECT_EQ(Fmt(U8(CTRL_DATE_TINY), {jan1_1950}), " 01-01-1950");
	EXPECT_EQ(Fmt(U8(CTRL_DATE_SHORT), {jan1_1950}), "Jan 1950");
	EXPECT_EQ(Fmt(U8(CTRL_DATE_LONG), {jan1_1950}), "1st January 1950");
	EXPECT_EQ(Fmt(U8(CTRL_DATE_LONG), {feb29_2000}), "29th February 2000");
	EXPECT_EQ(Fmt(U8(CTRL_DATE_TINY), {feb29_2000 + 1}), " 01-03-2000");
}

TEST_F(Formatter, UnitsOfEachSystem)
{
	struct Case {
		uint8 units;
		uint32 code;
		uint32 v;
		const char *text;
	};
	const Case cases[] = {
		{0, CTRL_SPEED, 160, "100 mph"},   // * 10 >> 4
		{1, CTRL_SPEED, 160, "160 km/h"},
		{2, CTRL_SPEED, 160, "44 m/s"},    // * 284 >> 10
		{0, CTRL_POWER, 500, "500hp"},
		{2, CTRL_POWER, 500, "373kW"},     // * 764 >> 10
		{1, CTRL_WEIGHT_SHORT, 30, "30t"},
		{2, CTRL_WEIGHT_SHORT, 30, "30,000kg"},
		{0, CTRL_WEIGHT_LONG, 30, "30 tonnes"},
		{0, CTRL_VOLUME_SHORT, 12, "12,000 litres"},
		{2, CTRL_VOLUME_SHORT, 12, "12 m3"},
		{0, CTRL_FORCE, 100000, "10,192 lbf"}, // * 835 >> 13
		{2, CTRL_FORCE, 100000, "100,000 N"},
		{9, CTRL_SPEED, 160, "100 mph"},   // an impossible unit system reads as imperial
		{2, CTRL_FORCE, 0x7FFFFFFF, "2,147,483,647 N"},
		{2, CTRL_WEIGHT_SHORT, 0x7FFFFFFF, "2,147,483,647kg"}, // kept in range, not wrapped
	};
	for (const Case &c : cases) {
		_opt_ptr->units = c.units;
		EXPECT_EQ(Fmt(U8(c.code), {c.v}), c.text) << std::hex << c.code << " units " << (int)c.units;
	}
}

TEST_F(Formatter, NestedStringsAndParameterConsumption)
{
	struct Case {
		std::string src;
		std::vector<uint32> params;
		const char *text;
	};
	const Case cases[] = {
		{STRING, {0x11, 7}, "n=7"},
		{STRING + " " + NUM, {0x11, 7}, "n=7 7"},                      // CTRL_SUBSTR leaves them
		{U8(CTRL_SUBSTR_1) + " " + NUM, {0x11, 7, 9}, "n=7 9"},        // CTRL_SUBSTR_1 consumes one
		{U8(CTRL_SUBSTR_3) + " " + NUM, {0x11, 7, 8, 9, 10}, "n=7 10"},
		{U8(CTRL_SKIP_PARAM) + NUM, {1, 2}, "2"},
		{U8(CTRL_ARG_INDEX) + char(1) + NUM + U8(CTRL_ARG_INDEX) + char(0) + NUM, {5, 6}, "65"},
		{U8(CTRL_ARG_INDEX) + char(200) + NUM, {5, 6}, "0"},             // beyond the parameters: 0
		{NUM + NUM + NUM, {1}, "100"},                                 // reading past the array gives 0
		{"[" + STRING + "]", {0x14, 0x11, 3}, "[[n=3]]"},
		{"a" + STRING + "b", {0}, "ab"},                                 // no string at all
		{"a" + STRING + "b", {0x1FFF}, "ab"},                            // beyond its table: shown as nothing, not fatal
		{"a" + STRING + "b", {0x7180}, "ab"},                            // an unused special id likewise
		{"a" + STRING + "b", {0xD800}, "ab"},                            // a pack table the pack does not have
		{"a" + STRING + "b", {0xD400}, "ab"},                            // an extension include the pack has no text for
		{U8(CTRL_INLINE_STRING) + U8(0x11), {4}, "n=4"},
		{U8(CTRL_VERSION), {}, "0.5.0-RC5"},
		{"a" + U8(CTRL_SET_X) + char(5) + "b", {}, "a\xEE\x80\x80\x05" "b"},
		{U8(CTRL_SET_XY) + char(1) + char(2), {}, "\xEE\x80\x81\x01\x02"},
		{U8(CTRL_STATION_ICONS), {0x15}, "\xEE\x8A\x94\xEE\x8A\x96\xEE\x8A\x98"},
		{U8(CTRL_COLOUR_FIRST + 3) + "x" + U8(CTRL_SMALL_FONT), {}, "\xEE\x80\xAD" "x\xEE\x80\x82"},
	};
	for (const Case &c : cases) EXPECT_EQ(Fmt(c.src, c.params), c.text);
}

TEST_F(Formatter, PluralRules)
{
	struct Case {
		uint rule;
		std::vector<uint32> n;
		std::vector<uint> forms;
	};
	const Case cases[] = {
		{0, {0, 1, 2, 11}, {1, 0, 1, 1}},
		{9, {1, 2}, {0, 1}}, // above 8 acts as 0
		{1, {0, 1, 2}, {0, 0, 0}},
		{2, {0, 1, 2}, {0, 0, 1}},
		{3, {0, 1, 11, 21, 2}, {2, 0, 1, 0, 1}},
		{4, {1, 2, 3, 0}, {0, 1, 2, 2}},
		{5, {1, 11, 21, 2, 12, 22, 10, 0}, {0, 2, 0, 1, 2, 1, 2, 2}},
		{6, {1, 2, 5, 11, 12, 21, 22, 25, 111, 0}, {0, 1, 2, 2, 2, 0, 1, 2, 2, 2}},
		{7, {1, 2, 5, 12, 21, 22}, {0, 1, 2, 2, 2, 1}},
		{8, {1, 2, 3, 4, 5, 101, 102, 104, 100}, {0, 1, 2, 2, 3, 0, 1, 2, 3}},
	};
	for (const Case &c : cases) {
		for (size_t i = 0; i < c.n.size(); i++) EXPECT_EQ(GetPluralForm(c.rule, c.n[i]), c.forms[i]) << "rule " << c.rule << " n " << c.n[i];
	}

	/* In a text: the index counts from the start of the array, and negatives count by their size. */
	std::string cars = NUM + " " + U8(CTRL_PLURAL) + char(0) + Choices({"car", "cars"});
	EXPECT_EQ(Fmt(cars, {1}), "1 car");
	EXPECT_EQ(Fmt(cars, {(uint32)-1}), "-1 car");
	EXPECT_EQ(Fmt(cars, {3}), "3 cars");
	EXPECT_EQ(Fmt(NUM + U8(CTRL_PLURAL) + char(0) + Choices({"", "s"}) + "!", {2}), "2s!");
	EXPECT_EQ(Fmt(U8(CTRL_PLURAL) + char(0) + Choices({"one"}) + ".", {5}), "."); // form beyond the list: nothing
}

TEST_F(Formatter, GenderAndCase)
{
	std::string article = U8(CTRL_GENDER) + char(0) + Choices({"le ", "la "}) + STRING;
	EXPECT_EQ(Fmt(article, {0x10}), "la Gare");
	EXPECT_EQ(Fmt(article, {0x11, 1}), "le n=1");   // no gender code: form 0
	EXPECT_EQ(Fmt(article, {0x15}), "le z");        // the code must begin the string
	EXPECT_EQ(Fmt(article, {0x7FFF}), "le ");       // not a pack string: form 0

	EXPECT_EQ(Fmt(STRING, {0x12}), "two");
	EXPECT_EQ(Fmt(U8(CTRL_SET_CASE) + char(2) + STRING, {0x12}), "deux");
	EXPECT_EQ(Fmt(U8(CTRL_SET_CASE) + char(5) + STRING + STRING, {0x12, 0x12}), "cinqtwo"); // the case is used once
	EXPECT_EQ(Fmt(U8(CTRL_SET_CASE) + char(3) + STRING, {0x12}), "two");
	EXPECT_EQ(Fmt(Cases({}, "plain"), {}, 0), "plain");
	EXPECT_EQ(Fmt(Cases({{1, "one"}}, "rest"), {}, 1), "one");
	EXPECT_EQ(Fmt(Cases({{1, "one"}}, "rest"), {}, 0), "rest");
	char buf[64];
	ResolveStringId(buf, 0x12 | (5u << 24), nullptr, buf + sizeof(buf) - 1, 0);
	EXPECT_STREQ(buf, "cinq");

	/* An id handed over as a parameter keeps the case it carries, in every nested-string code. */
	EXPECT_EQ(Fmt(STRING, {0x12 | (5u << 24)}), "cinq");
	EXPECT_EQ(Fmt(U8(CTRL_SUBSTR_1) + NUM, {0x12 | (2u << 24), 7, 9}), "deux9");
	EXPECT_EQ(Fmt("[" + STRING + "]", {0x14, 0x12 | (5u << 24)}), "[[cinq]]");
}

TEST_F(Formatter, FullBufferDropsWithoutOverrun)
{
	EXPECT_EQ(Fmt("abcdef", {}, 0, 4), "abc");
	EXPECT_EQ(Fmt("ab\xE2\x82\xAC" "c", {}, 0, 5), "abc"); // the euro sign does not fit, 'c' does
	EXPECT_EQ(Fmt(U8(CTRL_VERSION), {}, 0, 6), "0.5.0"); // a whole text is cut, not fatal
	EXPECT_EQ(Fmt(STRING, {0x11, 123456}, 0, 6), "n=123");
	EXPECT_EQ(Fmt("x" + U8(CTRL_SET_X) + char(9), {}, 0, 5), "x"); // the code and its byte need 4 bytes
	EXPECT_EQ(Fmt(U8(CTRL_DATE_LONG), {365 * 1950 + 473}, 0, 8), "1st Jan");
	EXPECT_EQ(Fmt("x", {}, 0, 1), "");
}

TEST_F(Formatter, MalformedCodesStopAtTheEndOfTheText)
{
	const std::string cut[] = {
		"ab" + U8(CTRL_SET_X),
		"ab" + U8(CTRL_SET_XY) + char(1),
		"ab" + U8(CTRL_PLURAL),
		"ab" + U8(CTRL_PLURAL) + char(0),
		"ab" + U8(CTRL_PLURAL) + char(0) + std::string{2, 3, 3, 'x'},           // lengths past the end
		"ab" + U8(CTRL_GENDER) + char(0) + std::string{char(100)},
		"ab" + U8(CTRL_ARG_INDEX),
		"ab" + U8(CTRL_SET_CASE),
		"ab" + U8(CTRL_GENDER_INDEX),
		"ab" + U8(CTRL_SWITCH_CASE),
		"ab" + U8(CTRL_SWITCH_CASE) + std::string{1, 0, 0},
		"ab" + U8(CTRL_SWITCH_CASE) + std::string{1, 0, 0x7F, char(0xFF)} + "xy", // entry longer than the text
		"ab" + U8(CTRL_INLINE_STRING),
	};
	for (const std::string &s : cut) EXPECT_EQ(Fmt(s, {1, 2}), "ab");
}

TEST_F(Formatter, SelfIncludingStringsEnd)
{
	std::string out = Fmt(U8(CTRL_INLINE_STRING) + U8(0x13), {});
	EXPECT_EQ(out, std::string(MAX_FORMAT_DEPTH - 1, 'x'));
	std::vector<uint32> self(20, 0x14);
	EXPECT_FALSE(Fmt(STRING, self).empty());
}

TEST_F(Formatter, CargoAmounts)
{
	CargoProperties saved[2] = {_cargoc[0], _cargoc[1]};
	PackSpec spec;
	spec.Set(0x0011, "n=" + NUM);
	spec.Set(0x0013, NUM + " tonnes");
	spec.Set(0x013B, NUM + " tonnes");
	spec.Set(0x0141, NUM + " litres");
	spec.Set(0x0020, NUM + " bags of mail");
	spec.Set(0x0021, "bags");
	spec.Set(0x884D, "N/A " + NUM);
	spec.Set(0x0012, Cases({{2, "deux"}}, "two"));
	ASSERT_TRUE(LoadPackBytes(BuildPack(spec)));
	_cargoc[0].name_second = 0x0020;
	_cargoc[0].unit_string = 0x0021; // a plain unit text
	_cargoc[1].name_second = 0x0013;
	_cargoc[1].unit_string = 0x0385; // a weight

	const std::string LONG = U8(CTRL_CARGO_LONG), SHORT = U8(CTRL_CARGO_SHORT);
	EXPECT_EQ(Fmt(LONG, {0, 1500}), "1,500 bags of mail");
	EXPECT_EQ(Fmt(LONG, {255, 7}), "N/A 7");
	EXPECT_EQ(Fmt(LONG + "|", {40, 7}), "|");              // no such cargo slot
	EXPECT_EQ(Fmt(SHORT, {0, 1500}), "1,500 bags");          // the unit text copied as it stands
	EXPECT_EQ(Fmt(SHORT, {1, 30}), "30 tonnes");             // a weight in the unit system in force
	_cargoc[1].unit_string = 0x0386;
	EXPECT_EQ(Fmt(SHORT, {1, 12}), "12,000 litres");         // a volume, imperial: * 1000
	EXPECT_EQ(Fmt(SHORT + "|", {99, 5}), "|");
	/* A short amount uses up the pending case even when its unit is plain text: the next string gets none. */
	const std::string CASE2 = U8(CTRL_SET_CASE) + char(2);
	EXPECT_EQ(Fmt(CASE2 + SHORT + " " + STRING, {0, 5, 0x12}), "5 bags two");
	EXPECT_EQ(Fmt(CASE2 + SHORT + STRING, {99, 5, 0x12}), "two");
	EXPECT_EQ(Fmt(CASE2 + LONG + " " + STRING, {0, 5, 0x12}), "5 bags of mail two");
	_cargoc[0] = saved[0];
	_cargoc[1] = saved[1];
}

TEST_F(Formatter, NamesOfTownsStationsAndIndustries)
{
	PackSpec spec;
	spec.Set(0x0011, "n=" + NUM);
	spec.Set(0x0016, STRING + " Central");
	spec.Set(0x0017, STRING + " " + NUM + " Halt");
	spec.Set(0x2061, U8(CTRL_TOWN_NAME) + " " + STRING);
	spec.Set(0x4802, "Coal Mine");
	spec.Set(0x881B, "(removed)");
	ASSERT_TRUE(LoadPackBytes(BuildPack(spec)));

	ASSERT_TRUE(GrowPoolToIndex(&_Town_pool, 2));
	Town *town = GetTown(2);
	town->xy = 100;
	town->name_string = 0x0011;
	town->townnameparts = 42;
	ASSERT_TRUE(GrowPoolToIndex(&_Station_pool, 3));
	Station *central = GetStation(1), *halt = GetStation(2);
	central->base_tile = 200;
	central->town = town;
	central->name_string = 0x0016;
	halt->base_tile = 201;
	halt->town = town;
	halt->name_string = 0x0017;
	ASSERT_TRUE(GrowPoolToIndex(&_Industry_pool, 1));
	Industry *mine = GetIndustry(1);
	mine->xy = 300;
	mine->town = town;
	mine->type = 0;

	const std::string TOWN = U8(CTRL_TOWN_NAME), STATION = U8(CTRL_STATION_NAME), INDUSTRY = U8(CTRL_INDUSTRY_NAME);
	struct Case {
		std::string src;
		std::vector<uint32> params;
		const char *text;
	};
	const Case cases[] = {
		{TOWN + "|" + NUM, {2, 5}, "n=42|5"},             // one parameter consumed
		{TOWN + "|", {1}, "|"},                            // a free town slot: nothing
		{TOWN + "|", {70000}, "|"},                        // beyond the pool (stale parameter): nothing
		{STATION, {1}, "n=42 Central"},
		{STATION, {2}, "n=42 42 Halt"},                    // {town name string, seed} as the name's parameters
		{STATION + "|" + NUM, {0, 9}, "(removed)|9"},      // a free slot
		{STATION + "|", {70000}, "|"},
		{INDUSTRY + "|" + NUM, {1, 3}, "n=42 Coal Mine|3"},
		{INDUSTRY + "|", {0}, "|"},                        // a free industry slot writes nothing
		{INDUSTRY + "|", {90000}, "|"},
	};
	for (const Case &c : cases) EXPECT_EQ(Fmt(c.src, c.params), c.text) << c.params[0];

	town->xy = 0;
	central->base_tile = halt->base_tile = 0;
	mine->xy = 0;
	ReleasePoolBlocks(&_Town_pool);
	ReleasePoolBlocks(&_Station_pool);
	ReleasePoolBlocks(&_Industry_pool);
}
