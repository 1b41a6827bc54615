#include <gtest/gtest.h>

#include "core/cargo_table.h"
#include "core/date.h"
#include "core/misc.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "strings/strings.h"
#include "support/scenario.h"

#include <cstring>
#include <set>
#include <string>

using namespace corvane_test;

TEST(CustomNames, StoreUniqueAndFull)
{
	Scenario s;
	uint16 a = StoreCustomName("Central", CUSTOM_NAME_TYPE_COMPANY, true);
	EXPECT_EQ(a, 0x7800 | 4 << 8 | 0);
	EXPECT_TRUE(IsUserNameString(a));
	EXPECT_EQ(StoreCustomName("Central", CUSTOM_NAME_TYPE_COMPANY, true), 0);
	EXPECT_EQ(s.LastError(), STR_NAME_IN_USE);
	/* Without the request the same text takes a second slot. */
	EXPECT_EQ(StoreCustomName("Central", CUSTOM_NAME_TYPE_STATION, false), 0x7801);

	/* Texts that agree in their first 31 bytes are the same name. */
	std::string long_a(40, 'x'), long_b = std::string(31, 'x') + "yyy";
	uint16 l = StoreCustomName(long_a.c_str(), CUSTOM_NAME_TYPE_OTHER, true);
	EXPECT_EQ(strlen(_custom_names[l & 0x1FF]), 31u);
	EXPECT_EQ(StoreCustomName(long_b.c_str(), CUSTOM_NAME_TYPE_OTHER, true), 0);

	for (uint i = 3; i < NUM_CUSTOM_NAMES; i++)
		ASSERT_NE(StoreCustomName(std::to_string(i).c_str(), 0, true), 0);
	EXPECT_EQ(StoreCustomName("one too many", 0, true), 0);
	EXPECT_EQ(s.LastError(), STR_TOO_MANY_NAMES);

	/* Erasing a built-in string id changes nothing; a custom one frees its slot. */
	EraseCustomName(0x1234);
	EraseCustomName(0x0005);
	EXPECT_STREQ(_custom_names[5], "5");
	EraseCustomName(a);
	EXPECT_EQ(_custom_names[0][0], '\0');
	EXPECT_EQ(StoreCustomName("again", 2, true), 0x7A00);

	char buf[8];
	CopyCustomName(buf, 0x601 & 0x7FF, buf + sizeof(buf) - 1); /* slot 1, type bits ignored */
	EXPECT_STREQ(buf, "Central");
	CopyCustomName(buf, 3, buf + 3);
	EXPECT_STREQ(buf, "3");
}

TEST(CustomNames, CutAtACharacterBoundary)
{
	Scenario s;
	/* 30 ASCII bytes and a two-byte letter: the letter would end at byte 32. */
	std::string text = std::string(30, 'a') + "\xC3\xA9" + "z";
	uint16 id = StoreCustomName(text.c_str(), 0, false);
	EXPECT_EQ(std::string(_custom_names[id & 0x1FF]), std::string(30, 'a'));
	EXPECT_EQ(Utf8BoundedLength("\xE2\x82\xAC\xE2\x82\xAC", 4), 3u);
	EXPECT_EQ(Utf8BoundedLength("abc", 31), 3u);
}

TEST(CustomNames, RecodeFromIso885915)
{
	Scenario s;
	strcpy(_custom_names[0], "Caf\xE9 \xA4");     /* é and the euro sign */
	strcpy(_custom_names[1], "\xBC\xBD\xBE\xA6"); /* Œ œ Ÿ Š */
	/* 31 accented letters: only 15 two-byte letters fit. */
	memset(_custom_names[2], 0xE9, 31);
	_custom_names[2][31] = '\0';
	/* Thirty letters and a euro sign, which needs three bytes. */
	memset(_custom_names[3], 'a', 29);
	_custom_names[3][29] = (char)0xA4;
	_custom_names[3][30] = '\0';
	RecodeCustomNames();
	EXPECT_STREQ(_custom_names[0], "Caf\xC3\xA9 \xE2\x82\xAC");
	EXPECT_STREQ(_custom_names[1], "\xC5\x92\xC5\x93\xC5\xB8\xC5\xA0");
	EXPECT_EQ(strlen(_custom_names[2]), 30u);
	EXPECT_EQ((uint8)_custom_names[2][28], 0xC3);
	EXPECT_EQ(strlen(_custom_names[3]), 29u);
}

TEST(GameWorld, ResetKeepsTheDateUnlessAsked)
{
	Scenario s;
	EXPECT_EQ(_today, DateFromYearMonthDay(1950, 0, 1));
	ChangeCurrentDate(DateFromYearMonthDay(1977, 4, 9));
	_day_tick = 40;
	_cheats[CHEAT_MONEY].been_used = 1;
	StoreCustomName("kept?", 0, false);
	s.AddCompany();

	ResetGameWorld(0, 128, 64);
	EXPECT_EQ(_today, DateFromYearMonthDay(1977, 4, 9));
	EXPECT_EQ(_this_year, 1977);
	EXPECT_EQ(_day_tick, 0);
	EXPECT_EQ(MapSizeX(), 128u);
	EXPECT_FALSE(AnyCheatEverUsed());
	EXPECT_EQ(_custom_names[0][0], '\0');
	EXPECT_FALSE(_players[0].active);
	for (uint i = 0; i < MAX_PLAYERS; i++)
		EXPECT_EQ(_players[i].index, i);

	_patch_settings.starting_year = 2010;
	ResetGameWorld(RESET_WORLD_SET_DATE, 64, 64);
	EXPECT_EQ(_today, DateFromYearMonthDay(2010, 0, 1));
}

TEST(GameWorld, LowestSetBit)
{
	EXPECT_EQ(LowestSetBitIndex(0), 0u);
	EXPECT_EQ(LowestSetBitIndex(1), 0u);
	EXPECT_EQ(LowestSetBitIndex(0x80000000u), 31u);
	EXPECT_EQ(LowestSetBitIndex(0x50), 4u);
}

TEST(Cargo, EachClimateHasItsOwnTwelveCargos)
{
	std::set<uint16> names;
	for (uint climate = 0; climate < NUM_CLIMATES; climate++) {
		SCOPED_TRACE(climate);
		ScenarioOptions o;
		o.landscape = climate;
		Scenario s(o);
		for (uint i = 0; i < NUM_CARGO; i++) {
			const CargoProperties &c = _cargoc[i];
			EXPECT_TRUE(names.insert(c.name).second);
			EXPECT_EQ(c.name_second, c.name + 0x40);
			EXPECT_EQ(c.name_third, c.name + 0x60);
			EXPECT_GT(c.weight, 0);
			EXPECT_LE(c.transit_days[0], c.transit_days[1]);
			EXPECT_NE(c.sprite, 0u);
			EXPECT_EQ(_delivery_rates[i], _climate_cargo_table[climate][i].initial_rate);
			EXPECT_EQ(_delivery_rate_fracs[i], 0);
			EXPECT_EQ(GetCargoUnitString(i), c.unit_string);
		}
		/* Vehicles treat slot 0 as passengers and slot 2 as mail in every climate. */
		EXPECT_EQ(_cargoc[0].weight, 1);
		EXPECT_EQ(_cargoc[2].weight, 4);

		_delivery_rates[3] = 1;
		SetupCargoForClimate(true);
		EXPECT_EQ(_delivery_rates[3], 1);
	}
	/* The pack names every form of every cargo. */
	char buf[64];
	GetString(buf, _cargoc[1].name, buf + sizeof(buf) - 1);
	EXPECT_STREQ(buf, "Syrup");
	SetDParam(0, 3);
	GetString(buf, _cargoc[2].name_second, buf + sizeof(buf) - 1);
	EXPECT_STREQ(buf, "3 bags of mail");
	GetString(buf, _cargoc[1].unit_string, buf + sizeof(buf) - 1);
	EXPECT_STRNE(buf, "");

	_opt.landscape = 9; /* a damaged option never indexes beyond the climates */
	SetupCargoForClimate(false);
	EXPECT_EQ(_cargoc[1].name, _climate_cargo_table[0][1].name);
	_opt.landscape = 0;
	EXPECT_EQ(GetCargoUnitString(12), 0);
}
