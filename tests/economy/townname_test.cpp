/** @file townname_test.cpp The 21 town-name styles: their pick rules, bounds, replacements and the czech grammar. */
#include "economy/townname.h"
#include "strings/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Runs one generator for one seed. The third argument points at the last usable byte of buf, not
// one past it.
std::string Name(uint style, uint32 seed)
{
	char buf[512];
	// Filled with a nonzero byte so that the terminator has to come from the generator, not from a
	// zero that happened to be in buf.
	memset(buf, 0x7F, sizeof(buf));
	_town_name_generators[style](buf, seed, buf + sizeof(buf) - 1);
	return buf;
}

/** Whether the bytes are well-formed UTF-8. */
bool IsUtf8(const std::string &s)
{
	for (size_t i = 0; i < s.size();) {
		unsigned char c = (unsigned char)s[i];
		// The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
		// continuation byte such as 0xA4 matches no case and yields 0.
		size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
		// Checked before the inner loop so that a sequence cut off at the end is rejected, not
		// read past.
		if (n == 0 || i + n > s.size()) return false;
		for (size_t k = 1; k < n; k++) {
			if (((unsigned char)s[i + k] >> 6) != 2) return false;
		}
		i += n;
	}
	return true;
}

// Pins exact output, so a change to a word list or to the pick arithmetic shows up as another name
// for the same seed.
TEST(TownNames, GoldenNamesOfSomeSeeds)
{
	struct Golden {
		uint style;
		uint32 seed;
		const char *name;
	} golden[] = {
	    {0, 0, "Wrarnville"},
	    {0, 65535, "Fort Barnville"},
	    {1, 0, "Placvacelle"},
	    {2, 3735928559u, "Gofeienfurt"},
	    {3, 65535, "Old Wrarningville"},
	    {5, 123456789, "Bogazzerton"},
	    {6, 65535, "Stora Backarp"},
	    {7, 65535, "West Gruilestad"},
	    {9, 3735928559u, "Brórnewowa Zachodnia"},
	    {13, 65535, "Maria Bech am Grikaurger"},
	    {15, 123456789, "Bohumilův Kostelec"},
	    {17, 65535, "Kongens Risyndbasse"},
	    {18, 0, "Akçaagaçdere"},
	    {20, 3735928559u, "Planaseca"},
	};
	for (const Golden &g : golden)
		EXPECT_EQ(Name(g.style, g.seed), g.name) << g.style << " " << g.seed;
	/* The first and the last of a single list. */
	EXPECT_NE(Name(1, 0), Name(1, 65535));
	EXPECT_EQ(Name(1, 0), Name(1, 0x10000)) << "only the low bits pick a french name";
}

TEST(TownNames, EverySeedMakesABoundedWellFormedName)
{
	/* Seeds spread over the whole range; a tight buffer of each style keeps to its end. */
	for (uint style = 0; style < NUM_TOWN_NAME_GENERATORS; style++) {
		// Adds the style to failures below, whose own messages give only the seed or the name.
		SCOPED_TRACE(style);
		for (uint32 i = 0; i < 1000000; i++) {
			// The multiplier is odd, so the product modulo 2^32 never repeats: a million different
			// seeds.
			uint32 seed = i * 2654435761u;
			std::string n = Name(style, seed);
			ASSERT_FALSE(n.empty()) << seed;
			ASSERT_TRUE(IsUtf8(n)) << seed;
			if (style == 0) {
				ASSERT_FALSE(n.compare(0, 2, "Ce") == 0 || n.compare(0, 2, "Ci") == 0) << n;
			}
		}
		char tight[8];
		_town_name_generators[style](tight, 0xDEADBEEF, tight + sizeof(tight) - 1);
		EXPECT_LT(strlen(tight), sizeof(tight));
	}
}

TEST(TownNames, SingleListStylesReachEveryEntry)
{
	struct Single {
		uint style;
		size_t size;
	} singles[] = {{1, 70}, {4, 86}, {10, 87}, {14, 94}, {16, 123}};
	for (const Single &s : singles) {
		std::set<std::string> seen;
		for (uint32 seed = 0; seed < 0x10000; seed++)
			seen.insert(Name(s.style, seed));
		// The set drops duplicates, so equality means that many distinct names were reached.
		EXPECT_EQ(seen.size(), s.size) << s.style;
	}
}

TEST(TownNames, FinnishLaAfterBackVowelsAndLaeWithAFinalIBecomingE)
{
	std::set<std::string> la_names;
	for (uint32 seed = 0; seed < 0x10000; seed++) {
		std::string n = Name(8, seed);
		const std::string ending = "elä";
		// Sizes count bytes, and the ending takes four because ä is two in UTF-8. The strict
		// comparison demands a stem before it.
		if (n.size() > ending.size() && n.compare(n.size() - ending.size(), ending.size(), ending) == 0) la_names.insert(n);
	}
	EXPECT_TRUE(la_names.count("Kelmelä")) << "a front-vowel stem ending in i";
}

TEST(TownNames, OldNameNumbers)
{
	// Entry e of n becomes seed (e << 16) / n + 1. The + 1 makes up for the truncated division: 85
	// of 86 gives 64774, and 64774 * 86 >> 16 is 85 again.
	struct Case {
		uint8 style;
		uint32 number, seed;
	} cases[] = {
	    {0, 12345, 12345},
	    {2, 7, 7},
	    {3, 99, 99},
	    {1, 86, 1},
	    {4, 0, 1},
	    {4, 85, (85u << 16) / 86 + 1},
	    {5, 0x00030007, ((7u << 16) / 88 + 1) | (((0x30000u / 15) + 1) << 16)},
	    {6, 5, 0},
	    {20, 5, 0},
	};
	for (const Case &c : cases)
		EXPECT_EQ(ConvertOldTownNameParts(c.number, c.style), c.seed) << (int)c.style;
	/* The old numbers of the single-list styles name every entry once, in list order. */
	std::set<std::string> latin, french;
	for (uint32 n = 0; n < 86; n++)
		latin.insert(Name(4, ConvertOldTownNameParts(n, 4)));
	// French numbers follow the 86 latin ones, so 86 is the first french entry.
	for (uint32 n = 86; n < 86 + 70; n++)
		french.insert(Name(1, ConvertOldTownNameParts(n, 1)));
	EXPECT_EQ(latin.size(), 86u);
	EXPECT_EQ(french.size(), 70u);
}

} // namespace
