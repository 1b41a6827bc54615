/*
 * Exercises the UTF-8 coding, the character filters, the in-place clean-ups, the bounded copies
 * and the formatting helpers. Encode and DecodeAll turn code points into bytes and bytes into
 * readable text, so the tests can state what they expect as plain strings. The tests share no
 * state: each works on its own local buffers and may run in any order. The copy tests meet two
 * conventions for the limit: strecpy and strecat take a pointer to the last usable byte,
 * krv_strlcpy and krv_strlcat the whole size.
 */
#include <gtest/gtest.h>

#include "strings/string_utils.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/** Decodes a whole byte string into code points and lengths. */
std::string DecodeAll(const std::string &bytes)
{
	std::string out;
	const char *p = bytes.c_str();
	while (*p != '\0') {
		WChar c;
		size_t len = Utf8Decode(&c, p);
		out += std::to_string(c) + "/" + std::to_string(len) + " ";
		// The step is whatever length the decoder reports. A bad byte counts as one, so decoding
		// resumes at the very next byte: C3 28 gives "63/1 40/1 ", the '(' surviving.
		p += len;
	}
	return out;
}

std::string Encode(WChar c)
{
	// Four bytes hold the longest sequence. No terminator is written, so the returned length sets
	// the size of the string.
	char buf[4];
	return std::string(buf, Utf8PutChar(buf, c));
}

} // namespace

TEST(Utf8, DecodePolicy)
{
	// Each decoded entry is "code point/bytes used" plus a space, and 63 is the '?' that stands
	// for a bad byte. C3 A9 gives 3 * 64 + 41 = 233 from two bytes.
	struct Case {
		std::string bytes;
		std::string decoded;
	} cases[] = {
		{"A", "65/1 "},
		{"\xC3\xA9", "233/2 "},
		{"\xE2\x82\xAC", "8364/3 "},
		{"\xF0\x9F\x98\x80", "128512/4 "},
		{"\xF4\x8F\xBF\xBF", "1114111/4 "},
		{"\xED\xA0\x80", "55296/3 "},                 // surrogates are accepted
		{"\xC3\x28", "63/1 40/1 "},                   // missing continuation
		{"\xC1\xBF", "63/1 63/1 "},                   // overlong two-byte
		{"\xE0\x80\x80", "63/1 63/1 63/1 "},          // overlong zero, then byte by byte
		{"\xF4\x90\x80\x80", "63/1 63/1 63/1 63/1 "}, // above U+10FFFF
		{"\x80", "63/1 "},                            // stray continuation
		{"\xFF", "63/1 "},
		{"\xE2\x82", "63/1 63/1 "},                   // cut off by the terminator
	};
	for (const Case &c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.decoded);
}

TEST(Utf8, EncodeRoundTripsAndRefusesTooLarge)
{
	// The values sit on both sides of each length change: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
	// and 0x10000, up to the last code point 0x10FFFF.
	for (WChar c : {0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xE220u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
		std::string s = Encode(c);
		EXPECT_EQ(s.size(), Utf8CharLen(c)) << c;
		WChar back;
		EXPECT_EQ(Utf8Decode(&back, s.c_str()), s.size()) << c;
		EXPECT_EQ(back, c);
	}
	EXPECT_EQ(Encode(0x110000), "?");
}

TEST(Utf8, CharFilters)
{
	// 0xE000 and 0xE1FF pass no filter, while 0xE200 counts as printable and as a letter. The
	// space passes CS_ALPHA too.
	struct Case {
		WChar c;
		bool printable, digit, alpha;
	} cases[] = {
		{'a', true, false, true},
		{'5', true, true, false},
		{' ', true, false, true},
		{0x1F, false, false, false},
		{0xE000, false, false, false},
		{0xE1FF, false, false, false},
		{0xE200, true, false, true},
		{0xE9, true, false, true},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(CharPassesFilter(c.c, CS_ALPHANUMERAL), c.printable) << c.c;
		EXPECT_EQ(CharPassesFilter(c.c, CS_NUMERAL), c.digit) << c.c;
		EXPECT_EQ(CharPassesFilter(c.c, CS_ALPHA), c.alpha) << c.c;
		// A filter value of 3 refuses every character of the table, even those that
		// CS_ALPHANUMERAL lets through.
		EXPECT_FALSE(CharPassesFilter(c.c, 3));
	}
}

TEST(Utf8, CleanUps)
{
	char coloured[64];
	// 0xE02A and 0xE03A must go while their outer neighbours 0xE029 and 0xE03B stay, which pins
	// both edges of the colour range.
	std::string s = "a" + Encode(0xE02A) + "b" + Encode(0xE03A) + "c" + Encode(0xE03B) + Encode(0xE029);
	std::strcpy(coloured, s.c_str());
	StripColourCodes(coloured);
	EXPECT_EQ(std::string(coloured), "abc" + Encode(0xE03B) + Encode(0xE029));

	char text[64];
	// 0xE21F and 0xE220 pin the upper edge of what is replaced. A three-byte code shrinks to a
	// one-byte '?', so the text behind it has to move down.
	std::string t = "x\ty" + Encode(0xE000) + Encode(0xE1FF) + Encode(0xE21F) + Encode(0xE220) + Encode(0xE9) + "\xFF" + "z";
	std::strcpy(text, t.c_str());
	ReplaceInvalidChars(text);
	/* Control codes and glyph copies of control characters become one '?' each; the rest stays byte for byte. */
	EXPECT_EQ(std::string(text), "x?y???" + Encode(0xE220) + Encode(0xE9) + "\xFF" + "z");

	char lower[] = "MiXeD 123";
	LowerCaseInPlace(lower);
	EXPECT_STREQ(lower, "mixed 123");
}

TEST(BoundedCopy, StrecpyAndStrecat)
{
	char buf[16];
	// Stale bytes everywhere, so a terminator found later can only come from the copy.
	std::memset(buf, 'X', sizeof(buf));
	/* The last byte 5 bytes away holds the terminator of a 5-byte text. */
	char *end = strecpy(buf, "hello", buf + 5);
	EXPECT_EQ(end, buf + 5);
	EXPECT_STREQ(buf, "hello");

	/* Too long: cut, not fatal. */
	end = strecpy(buf, "hello", buf + 4);
	EXPECT_EQ(end, buf + 4);
	EXPECT_STREQ(buf, "hell");

	end = strecpy(buf, "ab", buf + 15);
	// The limit counts from the start of the buffer, not from the end of "ab": indexes 2 and 3
	// take "cd" and index 4 the terminator.
	end = strecat(buf, "cdef", buf + 4);
	EXPECT_STREQ(buf, "abcd");
	EXPECT_EQ(end, buf + 4);

	/* A destination without room returns last unchanged. */
	std::memset(buf, 'Y', 5);
	// Bytes 0 to 4 hold no terminator, so the search for the end of the text has to give up at
	// last.
	EXPECT_EQ(strecat(buf, "z", buf + 4), buf + 4);
}

TEST(BoundedCopy, CutsAtCharacterBoundaries)
{
	const std::string euro = "\xE2\x82\xAC"; // three bytes
	std::string text = "ab" + euro + "c";
	struct Case {
		// Text bytes that fit before the terminator. With room 3 or 4 only one or two of the euro
		// sign's three bytes would fit, so it is dropped whole and "ab" remains.
		size_t room;
		std::string kept;
	} cases[] = {
		{1, "a"}, {2, "ab"}, {3, "ab"}, {4, "ab"}, {5, "ab" + euro}, {6, text}, {7, text},
	};
	for (const Case &c : cases) {
		char buf[16];
		strecpy(buf, text.c_str(), buf + c.room);
		EXPECT_EQ(std::string(buf), c.kept) << "strecpy room " << c.room;

		// The size includes the terminator, hence one more than the room.
		krv_strlcpy(buf, text.c_str(), c.room + 1);
		EXPECT_EQ(std::string(buf), c.kept) << "strlcpy size " << c.room + 1;

		std::strcpy(buf, "");
		krv_strlcat(buf, text.c_str(), c.room + 1);
		EXPECT_EQ(std::string(buf), c.kept) << "strlcat size " << c.room + 1;
	}
}

TEST(BoundedCopy, StrlcpyAndStrlcat)
{
	char buf[8];
	std::memset(buf, 'X', sizeof(buf));
	krv_strlcpy(buf, "hello", 1);
	EXPECT_STREQ(buf, "");
	EXPECT_EQ(buf[1], 'X'); // only the terminator written

	krv_strlcpy(buf, "abc", sizeof(buf));
	krv_strlcat(buf, "defghij", sizeof(buf));
	EXPECT_STREQ(buf, "abcdefg");
	// The text already fills 7 of 8 bytes. That still meets len < size, so the call is allowed and
	// appends nothing.
	krv_strlcat(buf, "more", sizeof(buf));
	EXPECT_STREQ(buf, "abcdefg");

	EXPECT_DEATH(krv_strlcpy(buf, "a", 0), "size > 0");
	// Without a terminator in the 8 bytes the measured length reaches the size, which breaks the
	// precondition.
	std::memset(buf, 'X', sizeof(buf));
	EXPECT_DEATH(krv_strlcat(buf, "a", sizeof(buf)), "len < size");
}

TEST(Formatting, DigestToHexAndAllocPrintf)
{
	const uint8 digest[16] = {0x00, 0x01, 0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xFF};
	char hex[40] = {};
	// The second argument is the last usable byte: 32 digits go to indexes 0 to 31 and the
	// terminator to index 32.
	char *end = DigestToHex(hex, hex + 32, digest);
	EXPECT_EQ(end, hex + 32);
	EXPECT_STREQ(hex, "0001ABCDEF102030405060708090A0FF");
	/* A short buffer stops at its end with whole digit pairs. */
	end = DigestToHex(hex, hex + 5, digest);
	// Two pairs fill indexes 0 to 3 and the terminator takes 4; a third pair would leave no place
	// for it.
	EXPECT_EQ(end, hex + 4);
	EXPECT_STREQ(hex, "0001");

	char *p = AllocPrintf("%s-%d", "seed", 42);
	ASSERT_NE(p, nullptr);
	EXPECT_STREQ(p, "seed-42");
	// The result belongs to the caller and is released with free, not delete.
	std::free(p);

	std::string big(5000, 'q');
	p = AllocPrintf("%s", big.c_str());
	ASSERT_NE(p, nullptr);
	// A longer result is cut to 4095 characters rather than refused.
	EXPECT_EQ(std::strlen(p), 4095u);
	std::free(p);
}
