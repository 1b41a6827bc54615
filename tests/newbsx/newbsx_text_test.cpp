/** @file newbsx_text_test.cpp The extension text table: storing, language variants, conversion and the locale codes. */
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_text.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Exercises the extension text table through its public calls: a text is stored under a file
// number and text id, then read back in the selected language. The table and the language are
// global state, so the fixture empties the one and sets the other to en_GB before and after a
// test. Expected ids such as 0xE000 hold only because numbering restarts with an empty table.
// Conversion of text codes is checked both alone and through stored texts.
class BSXTextTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		CleanUpBSXStrings();
		SelectBSXLanguage("en_GB");
	}
	void TearDown() override
	{
		CleanUpBSXStrings();
		SelectBSXLanguage("en_GB");
	}
	// GetBSXString counts from the start of the table, while StoreBSXString returns a full string
	// id: 0xE002 is read as entry 2.
	static std::string Text(StringId id) { return GetBSXString(id - SPECSTR_BSX_START); }
	static std::string Translate(const std::string &in)
	{
		// The caller owns the returned buffer, so it is copied before being freed.
		char *t = TranslateBSXTextCodes(in.c_str());
		std::string s = t;
		std::free(t);
		return s;
	}
	static std::string U8(uint32 c)
	{
		char buf[4];
		// The length comes from Utf8PutChar, as buf has no room for a terminator after a four-byte
		// character.
		return std::string(buf, Utf8PutChar(buf, c));
	}
};

TEST_F(BSXTextTest, StoringReplacesInPlaceAndAddsVariants)
{
	StringId a = StoreBSXString(0x11, 0xD000, 0x02, true, "Erste", STR_3048_UNKNOWN_TEXT);
	StringId b = StoreBSXString(0x11, 0xD001, 0x02, true, "Zweite", STR_3048_UNKNOWN_TEXT);
	EXPECT_EQ(a, 0xE000);
	EXPECT_EQ(b, 0xE001);
	// Same file, id and language: "Neu" replaces "Erste". The next call differs only in language
	// and adds a variant under the same id, whereas file 0x12 gets an entry of its own. That makes
	// three entries from five calls.
	EXPECT_EQ(StoreBSXString(0x11, 0xD000, 0x02, true, "Neu", STR_3048_UNKNOWN_TEXT), a);
	EXPECT_EQ(StoreBSXString(0x11, 0xD000, 0x01, true, "New", STR_3048_UNKNOWN_TEXT), a);
	EXPECT_EQ(StoreBSXString(0x12, 0xD000, 0x01, true, "Other file", STR_3048_UNKNOWN_TEXT), 0xE002);
	EXPECT_EQ(CountBSXStrings(), 3u);
	EXPECT_EQ(Text(a), "New");
	SelectBSXLanguage("de_DE");
	EXPECT_EQ(Text(a), "Neu");

	EXPECT_EQ(FindBSXStringId(0x11, 0xD001), b);
	EXPECT_EQ(FindBSXStringId(0x11, 0xD005), STR_3048_UNKNOWN_TEXT);
	/* File 0 is the file whose text was shown last. */
	Text(0xE002);
	EXPECT_EQ(FindBSXStringId(0, 0xD000), 0xE002);
	Text(a);
	EXPECT_EQ(FindBSXStringId(0, 0xD000), a);

	CleanUpBSXStrings();
	EXPECT_EQ(CountBSXStrings(), 0u);
	EXPECT_EQ(Text(a), "") << "an id kept across a reload shows nothing";
	EXPECT_EQ(FindBSXStringId(0x11, 0xD000), STR_3048_UNKNOWN_TEXT);
}

TEST_F(BSXTextTest, OldSchemeLanguageBits)
{
	// With the flag false, the third argument is a set of language bits instead of one language
	// number.
	StringId one = StoreBSXString(0x21, 1, 0x07, false, "English", STR_3048_UNKNOWN_TEXT);
	EXPECT_EQ(one, 0xE000);
	for (const char *code : {"de_DE", "fr_FR"}) {
		SelectBSXLanguage(code);
		EXPECT_EQ(Text(one), "English") << "only a language-1 variant, shown as the fallback";
	}

	StringId three = StoreBSXString(0x21, 2, 0x1C, false, "Trois", STR_3048_UNKNOWN_TEXT);
	EXPECT_EQ(three, 0xE001);
	EXPECT_EQ(CountBSXStrings(), 2u);
	SelectBSXLanguage("es_ES");
	EXPECT_EQ(Text(three), "Trois");

	// Bit 5 alone selects no language to store for, so the call returns the error string and the
	// count stays at 2.
	EXPECT_EQ(StoreBSXString(0x21, 3, 0x20, false, "None", STR_3048_UNKNOWN_TEXT), STR_0006_NAME_OF_A_VOID);
	EXPECT_EQ(CountBSXStrings(), 2u);
}

TEST_F(BSXTextTest, TheTableHoldsSixThousandTexts)
{
	for (uint i = 0; i < BSX_TEXT_MAX; i++) {
		// An assertion, so that one wrong id ends the test instead of failing thousands of times.
		ASSERT_EQ(StoreBSXString(0x31, (uint16)i, 1, true, "t", STR_3048_UNKNOWN_TEXT), SPECSTR_BSX_START + i);
	}
	EXPECT_EQ(StoreBSXString(0x31, 0xFFFF, 1, true, "one too many", STR_3048_UNKNOWN_TEXT), STR_0006_NAME_OF_A_VOID);
	/* A text already stored is still replaced. */
	EXPECT_EQ(StoreBSXString(0x31, 5, 1, true, "again", STR_3048_UNKNOWN_TEXT), SPECSTR_BSX_START + 5);
	EXPECT_EQ(Text(SPECSTR_BSX_START + 5), "again");
	EXPECT_EQ(FindBSXStringId(0x31, (uint16)(BSX_TEXT_MAX - 1)), SPECSTR_BSX_START + BSX_TEXT_MAX - 1);
}

TEST_F(BSXTextTest, VariantChoice)
{
	struct Case {
		const char *locale;
		std::vector<uint8> langs;
		const char *shown;
	};
	// Each text is its own language number in hex, so the text shown tells which variant won.
	// German takes 0x7F or 0x00 before 0x01 in either order of storing; English prefers 0x01 to
	// 0x7F.
	const Case cases[] = {
	    {"de_DE", {0x7F, 0x01}, "7F"}, {"de_DE", {0x01, 0x7F}, "7F"}, {"de_DE", {0x00, 0x01}, "00"}, {"de_DE", {0x01, 0x02}, "02"},
	    {"en_GB", {0x7F, 0x01}, "01"}, {"fr_FR", {0x02}, nullptr}, // no variant fits and no fallback: the default string
	};
	for (const Case &c : cases) {
		// The cases share one file and text id, so variants left from the case before would
		// compete.
		CleanUpBSXStrings();
		StringId id = 0;
		for (uint8 l : c.langs) {
			char t[3];
			snprintf(t, sizeof(t), "%02X", l);
			id = StoreBSXString(0x41, 7, l, true, t, 0);
		}
		SelectBSXLanguage(c.locale);
		EXPECT_EQ(Text(id), c.shown != nullptr ? c.shown : "") << c.locale << " " << c.langs.size();
	}
}

TEST_F(BSXTextTest, LocaleCodes)
{
	const std::pair<const char *, uint8> cases[] = {
	    {"en_GB", 0x01}, {"de_DE", 0x02}, {"pt_BR.UTF-8", 0x37}, {"pt_PT", 0x36},   {"cs_CS", 0x15},
	    {"cs_CZ", 0x01}, {"sl_SI", 0x01}, {"uk_UA", 0x33},       {"general", 0x80}, {"", 0x01},
	};
	for (const auto &[code, id] : cases) {
		// Starting from German proves that an expected 0x01 was set by the call, not left over
		// from SetUp.
		SelectBSXLanguage("de_DE");
		SelectBSXLanguage(code);
		EXPECT_EQ(GetBSXCurrentLanguage(), id) << code;
	}
}

TEST_F(BSXTextTest, Conversions)
{
	// U+00DE in UTF-8. At the start of a text it marks the rest as UTF-8 and is itself dropped.
	const std::string thorn = "\xC3\x9E";
	struct Case {
		std::string in;
		std::string out;
	};
	// Code 0x81 takes a low byte first: 01 E0 gives 0xE001. The bytes after 0x01 and 0x1F are
	// copied unconverted. A broken UTF-8 lead byte becomes "?" and reading resumes at the next
	// byte, so in E2 82 the 82 still counts as a single-byte code.
	const Case cases[] = {
	    {"A\rB", "A\nB"},
	    {"A\nB", "AB"},
	    {"A\x05"
	     "B",
	     "A?B"},
	    {"\xE9t\xE9", U8(0xE9) + "t" + U8(0xE9)},
	    {"{x", U8(CTRL_NUMBER) + "x"},
	    {"\x7F\x80\x84\x85\x87", U8(CTRL_MONEY) + U8(CTRL_SUBSTR) + U8(CTRL_SPEED) + U8(CTRL_SKIP_PARAM) + U8(CTRL_VOLUME_LONG)},
	    {"\x88\x98", U8(CTRL_COLOUR_FIRST) + U8(CTRL_COLOUR_LAST)},
	    {"\x9E\x9F\xA0\xB4\xB8", U8(0x20AC) + U8(0x178) + U8(0xE2A0) + U8(0xE294) + U8(0xE298)},
	    {"\x0E\x0F\x86", U8(CTRL_SMALL_FONT) + U8(CTRL_LARGE_FONT)},
	    {"\x01\x30x", U8(CTRL_SET_X) + "\x30x"},
	    {"\x1F\x10\x20x", U8(CTRL_SET_XY) + "\x10\x20x"},
	    {"\x81\x01\xE0!", U8(CTRL_INLINE_STRING) + U8(0xE001) + "!"},
	    {"\x81\x01\xD8", U8(CTRL_INLINE_STRING) + U8(0xD801)},
	    /* Codes cut by the end of the text end with it. */
	    {"a\x01", "a" + U8(CTRL_SET_X)},
	    {"a\x1F\x10", "a" + U8(CTRL_SET_XY) + "\x10"},
	    {"a\x81\x10", "a"},
	    /* UTF-8 texts still know the single-byte codes. */
	    {thorn + "K\xC3\xA9{\rx", "K" + U8(0xE9) + U8(CTRL_NUMBER) + "\nx"},
	    {thorn + "\xC3", "?"},
	    {thorn + "a\xE2\x82", "a?" + U8(CTRL_DATE_TINY)},
	    {thorn + "\xC0\x41", "?A"},
	    {thorn + "\xE2\x82\xAC", U8(0x20AC)},
	    {"", ""},
	};
	for (const Case &c : cases)
		EXPECT_EQ(Translate(c.in), c.out) << "input of " << c.in.size() << " bytes";
}

TEST_F(BSXTextTest, StoredTextsAreConverted)
{
	// Takes the raw text through the table rather than Translate, so callers can pass bytes as the
	// file holds them.
	StringId id = StoreBSXString(0x51, 1, 1, true, "Top {", STR_3048_UNKNOWN_TEXT);
	EXPECT_EQ(Text(id), "Top " + U8(CTRL_NUMBER));
}

} // namespace
