/** @file lang_compiler_test.cpp The language compiler: encoding of placeholders, the pack layout and rejected sources. */
#include "common/file_util.h"
#include "lang/lang_compiler.h"

#include <gtest/gtest.h>

using namespace lang;

namespace {

// A refused text is reported with EXPECT, which doesn't stop the test, so the caller's comparison
// still runs on whatever `out` holds and the remaining cases are tried too.
std::string Encode(const std::string &text)
{
	std::string out, error;
	EXPECT_TRUE(EncodeLangText(text, out, error)) << text << ": " << error;
	return out;
}

// Runs source text through parse, build and decode, so `tables` shows what a reader of the pack
// gets. Parse and build errors are reported here; a failed decode reaches the caller only as
// false, so the result must be asserted before `tables` is indexed.
bool Compile(const std::string &source, std::vector<std::vector<std::string>> &tables, std::string &pack)
{
	LangSource src;
	std::string error;
	if (!ParseLangSource(source, "t.txt", src, error) || !BuildLangPack(src, pack, error)) {
		ADD_FAILURE() << error;
		return false;
	}
	return DecodeLangPack(pack, tables, error);
}

} // namespace

// A placeholder becomes a private-use character in UTF-8, followed by its arguments: {NUM} is
// U+E021, and {SETXY 3 200} is U+E001 with the raw bytes 03 and C8. {P 2 "car" "cars"} writes 2,
// the number of forms 2, the lengths 3 and 4, then both words run together. The text in CASES has
// a two-byte length, high byte first: "x{NUM}" is 00 04.
TEST(LangCompiler, PlaceholdersBecomeControlCodes)
{
	struct Case {
		const char *text;
		// A std::string with an explicit length, because arguments may be zero bytes: a plain
		// literal for {SETX 0} would end before its argument.
		std::string bytes;
	} cases[] = {
		{"plain", "plain"},
		{"{NUM}", "\xEE\x80\xA1"},
		{"{MONEY64} x", "\xEE\x80\x8D x"},
		{"a{NL}b", "a\nb"},
		{"{C 16}{BLUE}", "\xEE\x80\xBA\xEE\x80\xAA"},
		{"{SETXY 3 200}", std::string("\xEE\x80\x81\x03\xC8", 5)},
		{"{SETX 0}", std::string("\xEE\x80\x80\x00", 4)},
		{"{{a", "{a"},
		{"{P 2 \"car\" \"cars\"}", std::string("\xEE\x80\xA4\x02\x02\x03\x04" "carcars", 14)},
		{"{G 1 \"le\" \"la\"}", std::string("\xEE\x80\xA5\x01\x02\x02\x02" "lela", 11)},
		{"{CASES 1 \"x{NUM}\"}def", std::string("\xEE\x80\xA9\x01\x01\x00\x04x\xEE\x80\xA1" "def", 14)},
		{"{INLINE 0x1234}", "\xEE\x80\xA3\xE1\x88\xB4"},
		{"{UPARROW}{CHAR 20AC}", "\xEE\x8A\x80\xE2\x82\xAC"},
		{"caf\xC3\xA9", "caf\xC3\xA9"},
	};
	for (const Case &c : cases) EXPECT_EQ(Encode(c.text), c.bytes) << c.text;
}

// Several cases sit just past a limit: {C 17} follows the accepted {C 16}, and 256 doesn't fit the
// argument byte of SETX. The byte strings are a cut-off and an overlong UTF-8 sequence, and D800
// is a surrogate.
TEST(LangCompiler, BadTextsAreRefused)
{
	const char *bad[] = {"{FOO}", "{NUM", "a}", "{C 17}", "{SETX 256}", "{P 20 \"a\"}", "{P 0 a}", "{CASES 1}",
		"{CASES 1 \"a\"}{CASES 2 \"b\"}", "\xC3", "\xC0\x80", "tab\there", "{CHAR D800}", "{}"};
	for (const char *text : bad) {
		std::string out, error;
		EXPECT_FALSE(EncodeLangText(text, out, error)) << text;
		EXPECT_FALSE(error.empty()) << text;
	}
}

TEST(LangCompiler, PackLayoutGapsAndLengthPrefixes)
{
	// 191 is the longest length held in one prefix byte and 192 the first that needs two; 300 also
	// carries into the first byte, as C1 2C: 1 * 256 + 44.
	std::string s191(191, 'a'), s192(192, 'b'), s300(300, 'c');
	std::string source = "##name Test\n##isocode xx_YY\n##plural 3\n"
		"0x0002 STR_TWO :two\n"
		"0x0004 STR_FOUR :" + s191 + "\n"
		"0x1801 STR_ROAD :" + s192 + "\n"
		"0x1802 STR_LONG :" + s300 + "\n";
	std::vector<std::vector<std::string>> tables;
	std::string pack;
	ASSERT_TRUE(Compile(source, tables, pack));
	EXPECT_EQ(pack.compare(0, 4, "LANG"), 0);
	// The explicit length makes the comparison include the terminating zero.
	EXPECT_EQ(pack.substr(8, 5), std::string("Test\0", 5));
	EXPECT_EQ(pack.substr(72, 6), std::string("xx_YY\0", 6));
	EXPECT_EQ(pack[152], 3);
	/* Table 0 runs to index 4 with empty strings in the gaps; table 3 to index 2. */
	ASSERT_EQ(tables[0].size(), 5u);
	EXPECT_EQ(tables[0][0], "");
	EXPECT_EQ(tables[0][1], "");
	EXPECT_EQ(tables[0][2], "two");
	EXPECT_EQ(tables[0][3], "");
	EXPECT_EQ(tables[0][4], s191);
	ASSERT_EQ(tables[3].size(), 3u);
	EXPECT_EQ(tables[3][1], s192);
	EXPECT_EQ(tables[3][2], s300);
	EXPECT_EQ(tables[1].size(), 0u);
	/* Table 0 is 2 + 4 bytes of gaps and "two", then 191 bytes with a one-byte prefix. */
	size_t at = LANG_HEADER_SIZE + 1 + 1 + 4 + 1;
	EXPECT_EQ(uint8_t(pack[at]), 191);
	// Tables 1 and 2 are empty and add no bytes, so table 3 follows directly.
	at += 1 + 191 + 1; // table 3's empty string 0
	EXPECT_EQ(uint8_t(pack[at]), 0xC0);
	EXPECT_EQ(uint8_t(pack[at + 1]), 192);
	at += 2 + 192;
	EXPECT_EQ(uint8_t(pack[at]), 0xC1);
	EXPECT_EQ(uint8_t(pack[at + 1]), 300 - 256);
}

// Comment and blank lines count towards the line number, and a duplicate is reported at its second
// definition.
TEST(LangCompiler, MalformedLinesNameTheirLine)
{
	struct Case {
		const char *source;
		const char *where;
	} cases[] = {
		{"# c\n0x0001 STR_A :a\nnonsense\n", "t.txt:3:"},
		{"\n\n0x001 STR_A :a\n", "t.txt:3:"},
		{"0x0001 STR_A :a\n0x0001 STR_B :b\n", "t.txt:2: string id 0x0001 defined twice"},
		{"0x0001 STR_A :a\n0x0002 STR_A :b\n", "t.txt:2: string name STR_A defined twice"},
		{"0x0001 str_a :a\n", "t.txt:1:"},
		{"0x0001 STR_A a\n", "t.txt:1:"},
		{"0x0000 STR_A :a\n", "t.txt:1:"},
		{"0x70E4 STR_A :a\n", "t.txt:1: string id 0x70E4 is made by code"},
		{"0x7800 STR_A :a\n", "t.txt:1:"},
		{"0xF801 STR_A :a\n", "t.txt:1:"},
		{"0x0001 STR_A :a\n0x0002 STR_B :{MONY}\n", "t.txt:2: unknown placeholder {MONY}"},
		{"##plural 9\n", "t.txt:1:"},
		{"##colour red\n", "t.txt:1:"},
	};
	for (const Case &c : cases) {
		LangSource src;
		std::string error;
		EXPECT_FALSE(ParseLangSource(c.source, "t.txt", src, error)) << c.source;
		// Only the start of the message is compared, so entries ending in "t.txt:3:" leave the
		// wording free.
		EXPECT_EQ(error.compare(0, strlen(c.where), c.where), 0) << c.source << " gave: " << error;
	}
}

// Checks both sides of the range edges. An id is a table number above an 11-bit index, so 0x70E4
// is table 14, index 0xE4.
TEST(LangCompiler, CodeMadeRangesAreNeverStored)
{
	EXPECT_FALSE(IsCodeMadeStringId(0x70E3));
	EXPECT_TRUE(IsCodeMadeStringId(0x70E4));
	EXPECT_TRUE(IsCodeMadeStringId(0x77FF));
	EXPECT_FALSE(IsCodeMadeStringId(0x20BF));
	EXPECT_TRUE(IsCodeMadeStringId(0x20C0));
	EXPECT_TRUE(IsCodeMadeStringId(0x7FFF));
	EXPECT_FALSE(IsCodeMadeStringId(0x8000));
	EXPECT_TRUE(IsCodeMadeStringId(0xD400));
	EXPECT_FALSE(IsCodeMadeStringId(0xB0F0));
	EXPECT_TRUE(IsCodeMadeStringId(0xE000));
	EXPECT_TRUE(IsCodeMadeStringId(0xFFFF));
}

/** The English source itself: every string comes back from the pack at its id, and the pack fits the loader. */
TEST(LangCompiler, EnglishSourceRoundTrips)
{
	std::string text;
	ASSERT_TRUE(ReadWholeFile(CORVANE_SOURCE_DIR "/data/lang/english.txt", text));
	LangSource src;
	std::string error, pack;
	ASSERT_TRUE(ParseLangSource(text, "english.txt", src, error)) << error;
	ASSERT_TRUE(BuildLangPack(src, pack, error)) << error;
	EXPECT_LT(pack.size(), LANG_FILE_LIMIT);
	EXPECT_EQ(src.isocode, "en_GB");
	std::vector<std::vector<std::string>> tables;
	ASSERT_TRUE(DecodeLangPack(pack, tables, error)) << error;
	for (const LangString &s : src.strings) {
		// Must be an assertion, since the next line indexes with the same value.
		ASSERT_LT(s.id & 0x7FFu, tables[s.id >> 11].size());
		EXPECT_EQ(tables[s.id >> 11][s.id & 0x7FF], s.bytes) << s.name;
	}
	// Index 0xE3 is the last one table 14 may store.
	EXPECT_LE(tables[14].size(), 0xE4u);
	/* The built pack in the game directory is the same file. */
	std::string built;
	ASSERT_TRUE(ReadWholeFile(CORVANE_GAME_DIR "/lang/english.lng", built));
	// Compared byte for byte, so a change to the English source or to the pack format needs the
	// pack rebuilt before this passes.
	EXPECT_EQ(built, pack);
}
