/** @file string_ids_test.cpp The code-made ranges of the string ids, temporary and scratch strings, parameters. */
#include "core/settings.h"
#include "support/pack_builder.h"
#include "strings/names.h"
#include "strings/strings.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane_test;

static std::string Text(StringId id, std::vector<uint32> params = {})
{
	for (size_t i = 0; i < params.size(); i++) SetDParam((uint)i, params[i]);
	char buf[512];
	GetString(buf, id, buf + sizeof(buf) - 1);
	return buf;
}

TEST(StringIds, FixedCompanyNames)
{
	EXPECT_EQ(Text(0x70E5, {0}), "Bloggs Brothers");
	EXPECT_EQ(Text(0x70E5, {5}), "Broken & Late Ltd.");
	EXPECT_EQ(Text(0x70E5, {12}), "Getout & Pushit Ltd.");
	EXPECT_EQ(Text(0x70E5, {13}), "");          // from a savegame: out of range
	EXPECT_EQ(Text(0x70E5, {0xFFFFFFFF}), "");
}

TEST(StringIds, SurnamesAndPresidentNames)
{
	GameOptions saved = *_opt_ptr;
	_opt_ptr->landscape = 0;
	/* Bits 16-23 pick the surname: 0 the first, 0xFF the last of 29. */
	EXPECT_EQ(GetSurname(0x00000000, 0), std::string(GetSurname(0, 1)));
	EXPECT_NE(std::string(GetSurname(0x00FF0000, 0)), GetSurname(0, 0));
	EXPECT_EQ(std::string(GetSurname(0x00FF0000, 0)), GetSurname(0x00F80000, 0)); // 0xF8 * 29 >> 8 = 28 too
	EXPECT_EQ(Text(0x70E6, {0}), std::string(GetSurname(0, 0)) + " & Co.");

	/* Byte 0 the first initial, byte 1 whether a second follows (i = b1 * 27 >> 7 <= 18). */
	std::string s = GetSurname(0x00800000, 0);
	EXPECT_EQ(Text(0x70E7, {0x00800000}), "A. A. " + s);
	EXPECT_EQ(Text(0x70E7, {0x008055FF}), "W. T. " + s); // 0xFF * 19 >> 8 = 18 'W'; 0x55 * 27 >> 7 = 17 'T'
	EXPECT_EQ(Text(0x70E7, {0x00805A00}), "A. W. " + s); // 0x5A * 27 >> 7 = 18: the last second initial
	EXPECT_EQ(Text(0x70E7, {0x00805B00}), "A. " + s);    // 0x5B * 27 >> 7 = 19: one initial
	EXPECT_EQ(Text(0x70E7, {0x0080FF00}), "A. " + s);
	_opt_ptr->landscape = 3;
	EXPECT_NE(Text(0x70E6, {0}), std::string(GetSurname(0, 0)) + " & Co.");
	EXPECT_EQ(Text(0x70E6, {0x00FF0000}), std::string(GetSurname(0x00FF0000, 3)) + " & Co.");
	*_opt_ptr = saved;
}

TEST(StringIds, GeneratedTownNamesAreBounded)
{
	EXPECT_FALSE(Text(0x20C0, {1234}).empty());
	EXPECT_EQ(Text(0x20C0, {1234}), Text(0x20C0, {1234}));
	EXPECT_EQ(Text(0x20D4, {99}), Text(0x20D4, {99}));
	EXPECT_EQ(Text(0x20D5, {1}), "");  // no 22nd generator
	EXPECT_EQ(Text(0x27FF, {1}), "");
	EXPECT_EQ(Text(0x70EA, {1234}), Text(0x20C0, {1234}) + " Transport");
	EXPECT_EQ(Text(0x70FE, {7}), Text(0x20D4, {7}) + " Transport");
}

TEST(StringIds, TemporaryStringsUseEightSlots)
{
	static const char *texts[9] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
	StringId ids[9];
	for (int i = 0; i < 9; i++) ids[i] = AllocTempStringId(texts[i]);
	for (int i = 0; i < 9; i++) EXPECT_EQ(ids[i] & 0xFFF8, 0xF800);
	EXPECT_EQ(ids[8], ids[0]); // the ninth binding takes the first one's slot
	EXPECT_EQ(Text(ids[8]), "t8");
	EXPECT_EQ(Text(ids[7]), "t7");
	SetDParamTempString(3, "bound");
	EXPECT_EQ(Text((StringId)GetDParam(3)), "bound");
	EXPECT_EQ(Text(0xF800 | ((GetDParam(3) + 1) & 7)), "t2"); // the oldest slot still holds its text
	EXPECT_EQ(Text(AllocTempStringId(nullptr)), "");            // nothing bound: an empty text
}

TEST(StringIds, ScratchTextShowsInlineStrings)
{
	char *p = WriteInlineStringCode(_scratch_text, 0x70E5);
	p = WriteInlineStringCode(p, 0x70E5);
	*p = '\0';
	EXPECT_EQ(p - _scratch_text, 12); // three bytes for the code, three for the id
	/* The scratch text has no parameters: the nested company name reads 0. */
	EXPECT_EQ(Text(0xF808, {7}), "Bloggs BrothersBloggs Brothers");
	EXPECT_EQ(Text(0xFFFF), "Bloggs BrothersBloggs Brothers");
	/* A scratch text that includes itself ends. */
	p = WriteInlineStringCode(_scratch_text, 0xF808);
	*p = '\0';
	EXPECT_EQ(Text(0xF808), "");
}

TEST(StringIds, LegacyIds)
{
	const std::pair<StringId, StringId> cases[] = {
		{0x0006, 0x6000}, {0x7000, 0x6001}, {0x70E4, 0x70EA}, {0x70E9, 0x70EA}, {0x8864, 0x6002}, {0x902B, 0x6003},
		{0x9830, 0x6004}, {0xA02F, 0x6005}, {0x300F, 0x6006}, {0x302F, 0x6026}, {0x3010, 0x6007},
		{0x300E, 0x300E}, {0x3030, 0x3030}, {0x1234, 0x1234}, {0x70E5, 0x70E5},
	};
	for (auto [from, to] : cases) EXPECT_EQ(TranslateLegacyStringId(from), to) << std::hex << from;
}

TEST(StringIds, ShiftDParamsMovesUp)
{
	for (uint i = 0; i < NUM_DPARAMS; i++) SetDParam(i, 100 + i);
	ShiftDParams(3);
	EXPECT_EQ(GetDParam(0), 100u); // the first ones keep their values
	EXPECT_EQ(GetDParam(2), 102u);
	EXPECT_EQ(GetDParam(3), 100u);
	EXPECT_EQ(GetDParam(19), 116u);
	ShiftDParams(0);
	EXPECT_EQ(GetDParam(19), 116u);
}

TEST(StringIdsDeathTest, BadSpecialIdsAndParameterIndex)
{
	EXPECT_DEATH(Text(0x7180), "invalid special string id");
	EXPECT_DEATH(Text(0x70E9), "invalid special string id");
	EXPECT_DEATH(SetDParam(20, 1), "n < lengthof");
}
