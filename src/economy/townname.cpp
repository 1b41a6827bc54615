/** @file townname.cpp Town-name generators: 21 styles, each a rule that picks words from its lists by bits of the seed. */
#include "economy/townname.h"

#include "strings/string_utils.h"
#include "table/townname_lists.h"

#include <cstring>

using namespace townname_lists;

namespace {

/** An index 0..n-1 from the 16 bits of the seed at the shift. */
constexpr uint Pick(uint32 seed, uint shift, uint n)
{
	// Scales the 16 bits instead of taking a remainder: bits 32768 with n = 26 give 13, and the
	// largest value, 65535, gives n - 1. Windows of the same seed overlap when their shifts are
	// close, so the parts of a name are not independent.
	return (uint)((((seed >> shift) & 0xFFFF) * n) >> 16);
}

// An index past the end gives the last word instead of reading beyond the list.
template <size_t N> const char *Word(const char *const (&list)[N], uint i)
{
	return list[i < N ? i : N - 1];
}

/** Appends to the name, never past last. */
struct NameBuilder {
	char *start;
	// Stays on the terminating zero, so the next append continues there and pos[-1] is the last
	// byte written.
	char *pos;
	// The last byte of the buffer itself, which may hold the terminating zero.
	const char *last;
	NameBuilder(char *buf, const char *last_byte) : start(buf), pos(buf), last(last_byte) { *buf = '\0'; }
	NameBuilder &operator+=(const char *s)
	{
		pos = strecpy(pos, s, last);
		return *this;
	}
};

/** Rewrites beginnings that would read badly; only the first four bytes are compared and rewritten. */
template <size_t N> void ReplaceBeginnings(char *buf, const char *const (&bad)[N], const char *const (&good)[N])
{
	// Shorter names are left alone, since four bytes are compared. Swapping four for four keeps
	// the length, and stopping at the first match prevents a replacement from being replaced
	// again.
	if (strlen(buf) < 4) return;
	for (size_t i = 0; i < N; i++) {
		if (memcmp(buf, bad[i], 4) == 0) {
			memcpy(buf, good[i], 4);
			return;
		}
	}
}

void MakeEnglishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	// The threshold matches the index: from 60682 on, Pick gives 50 to 53, so the subtraction
	// yields 0 to 3 and cannot go below zero. The other prefix rules with - 50 work alike.
	if ((s & 0xFFFF) > 60681) b += Word(english_prefix, Pick(s, 0, 54) - 50);
	b += Word(english_first, Pick(s, 4, 26));
	b += Word(english_second, (s >> 20) & 7);
	b += Word(english_third, Pick(s, 10, 6));
	b += Word(english_fourth, Pick(s, 13, 23));
	// Nine values in 69 add a suffix; they become the indices 0 to 8.
	uint h = Pick(s, 15, 69);
	if (h >= 60) b += Word(english_suffix, h - 60);
	/* A soft C reads wrong in these names: it becomes a K. */
	if (buf[0] == 'C' && (buf[1] == 'e' || buf[1] == 'i')) buf[0] = 'K';
	// This comes after the change to K, so the list is compared with the name as it will be read.
	ReplaceBeginnings(buf, english_rude, english_decent);
}

void MakeFrenchTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder(buf, last) += Word(french_name, Pick(s, 0, 70));
}

void MakeGermanTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	// One draw settles both extras: 12 or 19 gives a prefix and 24 a river, so a name never has
	// both.
	uint h = Pick(s, 7, 28);
	if (h == 12 || h == 19) b += Word(german_prefix, Pick(s, 2, 3));
	b += Word(german_name, Pick(s, 3, 114));
	if (((s >> 3) & 0xFFFF) > 12072) b += Word(german_ending, (s >> 17) & 15);
	if (h == 24) {
		// Both lines read the same bits: values above 54613 are exactly those for which Pick gives
		// 5, so " am " goes only with the last river.
		b += ((s >> 9) & 0xFFFF) > 54613 ? " am " : " an der ";
		b += Word(german_river, Pick(s, 9, 6));
	}
}

void MakeAmericanTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if ((s & 0xFFFF) > 58514) b += Word(american_prefix, Pick(s, 0, 56) - 50);
	// About seven names in ten are put together from parts, the rest start from a whole word.
	// Either way a fourth part follows.
	if (((s >> 3) & 0xFFFF) < 45876) {
		b += Word(american_first, Pick(s, 6, 26));
		b += Word(american_second, Pick(s, 9, 12));
		if (((s >> 11) & 0xFFFF) > 13107) {
			b += Word(american_third_short, Pick(s, 12, 6));
		} else {
			b += Word(american_third_long, Pick(s, 12, 3));
		}
	} else {
		b += Word(american_whole, Pick(s, 6, 43));
	}
	b += Word(american_fourth, Pick(s, 14, 55));
	uint h = Pick(s, 15, 78);
	if (h >= 60) b += Word(american_suffix, h - 60);
	ReplaceBeginnings(buf, american_rude, american_decent);
}

void MakeLatinTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder(buf, last) += Word(latin_name, Pick(s, 0, 86));
}

void MakeSillyTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	// The two halves of the seed do not overlap, so every first word can meet every second one.
	b += Word(silly_first, Pick(s, 0, 88));
	b += Word(silly_second, Pick(s, 16, 15));
}

void MakeSwedishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if ((s & 0xFFFF) > 60681) b += Word(swedish_prefix, Pick(s, 0, 54) - 50);
	if (((s >> 4) & 0xFFFF) < 39322) {
		b += Word(swedish_first, Pick(s, 7, 42));
		b += Word(swedish_vowel, Pick(s, 10, 9));
		b += Word(swedish_cons, Pick(s, 13, 26));
	} else {
		b += Word(swedish_whole, Pick(s, 7, 38));
	}
	// The top five bits, 0 to 31.
	b += Word(swedish_ending, s >> 27);
}

void MakeDutchTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if ((s & 0xFFFF) > 56496) b += Word(dutch_prefix, Pick(s, 0, 58) - 50);
	if (((s >> 6) & 0xFFFF) < 36409) {
		b += Word(dutch_first, Pick(s, 9, 20));
		b += Word(dutch_second, Pick(s, 12, 6));
	} else {
		b += Word(dutch_whole, Pick(s, 9, 53));
	}
	b += Word(dutch_ending, Pick(s, 15, 56));
}

/** Whether the UTF-8 word holds a back vowel, which takes "la" rather than "lä". */
bool HasBackVowel(const char *w)
{
	// A byte search is enough: in UTF-8 the bytes of ä and ö never equal plain letters.
	return strpbrk(w, "aouAOU") != nullptr;
}

void MakeFinnishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	// Out of 15 values, the top five take a whole name, the middle five a stem with "la" or "lä",
	// and the lowest five a stem with an ending from the list.
	uint h = Pick(s, 0, 15);
	if (h > 9) {
		b += Word(finnish_name, Pick(s, 2, 31));
	} else if (h >= 5) {
		// This draw reads the same bits as h, which lies between 5 and 9 here, so only the stems 9
		// to 17 come up.
		const char *stem = Word(finnish_stem, Pick(s, 0, 27));
		b += stem;
		/* A final i becomes e before the ending. */
		if (b.pos > b.start && b.pos[-1] == 'i') b.pos[-1] = 'e';
		b += HasBackVowel(stem) ? "la" : "lä";
	} else {
		b += Word(finnish_stem, Pick(s, 2, 38));
		b += Word(finnish_ending, Pick(s, 10, 19));
	}
}

void MakePolishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	uint h = Pick(s, 0, 140);
	if (h <= 33) {
		b += Word(polish_name, Pick(s, 3, 34));
		return;
	}
	uint j = Pick(s, 2, 20);
	// Adjective, root and suffix must agree in gender, so the three are switched together; the
	// masculine lists are the default.
	const char *const *adj = polish_m_adj, *const *suffix = polish_m_suffix, *root;
	if (h <= 81) {
		root = Word(polish_m_root, Pick(s, 7, 48));
	} else if (h <= 109) {
		adj = polish_f_adj;
		suffix = polish_f_suffix;
		root = Word(polish_f_root, Pick(s, 7, 28));
	} else {
		adj = polish_n_adj;
		suffix = polish_n_suffix;
		root = Word(polish_n_root, Pick(s, 7, 30));
	}
	// These lists are indexed directly, without the clamp of Word, so each must hold at least 11
	// adjectives and 29 suffixes. Of 20 values, 0 to 3 add an adjective, 4 to 15 a suffix, and the
	// rest leave the root bare.
	if (j <= 3) b += adj[Pick(s, 5, 11)];
	b += root;
	if (j >= 4 && j <= 15) b += suffix[Pick(s, 10, 29)];
}

void MakeSlovakishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder(buf, last) += Word(slovakish_name, Pick(s, 0, 87));
}

void MakeNorwegianTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if ((s & 0xFFFF) > 13107) {
		b += Word(norwegian_first, Pick(s, 4, 84));
		b += Word(norwegian_second, Pick(s, 11, 67));
	} else {
		b += Word(norwegian_whole, Pick(s, 4, 94));
	}
}

void MakeHungarianTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if (Pick(s, 12, 5) == 0) {
		b += Word(hungarian_name, Pick(s, 0, 36));
		return;
	}
	// The same draw decides and selects: values 0 to 4 of 15 are themselves the prefix index.
	if (Pick(s, 3, 15) <= 4) b += Word(hungarian_prefix, Pick(s, 3, 15));
	b += Word(hungarian_first, Pick(s, 3, 54));
	b += Word(hungarian_second, (s >> 18) & 15);
	if (((s >> 10) & 0xFFFF) < 21846) b += Word(hungarian_ending, Pick(s, 10, 15));
}

void MakeAustrianTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	uint h = Pick(s, 0, 21);
	if (h >= 15) b += Word(austrian_prefix, h - 15);
	uint bits = (s >> 4) & 0xFFFF;
	// The first value of e that adds a river. With limit 4, e = 0 or 1 adds nothing, 2 or 3 a
	// mountain, 4 or 5 a river. After a saint, with limit 3, only 0 adds nothing, 1 or 2 a
	// mountain and the rest a river.
	uint limit;
	if (bits > 43690) {
		b += Word(austrian_first, Pick(s, 7, 42));
		b += Word(austrian_second, (s >> 25) & 15);
		limit = 4;
	} else if (bits < 21846) {
		b += Word(austrian_name, Pick(s, 7, 12));
		limit = 4;
	} else {
		b += (s & (1 << 22)) ? "St. " : "Sankt ";
		b += Word(austrian_saint, Pick(s, 9, 20));
		limit = 3;
	}
	uint e = Pick(s, 1, 6);
	if (e >= limit) {
		b += (s & (1 << 19)) ? " an der " : " ob der ";
		b += Word(austrian_river, Pick(s, 5, 13));
	} else if (e >= (limit == 4 ? 2u : 1u)) {
		b += " am ";
		b += Word(austrian_mountain, Pick(s, 5, 10));
	}
}

void MakeRomanianTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder(buf, last) += Word(romanian_name, Pick(s, 0, 94));
}
void MakeSwissTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder(buf, last) += Word(swiss_name, Pick(s, 0, 123));
}

void MakeDanishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if ((s & 0xFFFF) > 52851) b += Word(danish_prefix, Pick(s, 0, 62) - 50);
	b += Word(danish_first, Pick(s, 7, 81));
	b += Word(danish_second, Pick(s, 16, 30));
}

void MakeTurkishTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	const char *prefix = Word(turkish_prefix, (s >> 2) & 15);
	// The remainder picks the pattern: two in five are prefix and ending, two in five a whole
	// name, and one in five a prefix with a middle part, which gets an ending as well when the
	// seed also divides by 7.
	switch (s % 5) {
	case 1:
	case 2:
		b += prefix;
		b += Word(turkish_ending, (s >> 4) % 14);
		break;
	case 3:
	case 4:
		b += Word(turkish_name, (s >> 4) % 65);
		break;
	default:
		b += prefix;
		b += Word(turkish_part, (s >> 4) % 7);
		if (s % 7 == 0) b += Word(turkish_ending, (s >> 10) % 14);
		break;
	}
}

void MakeItalianTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if (s % 6 == 0) {
		b += Word(italian_name, (s >> 4) % 78);
		return;
	}
	if ((s & 7) == 0) b += Word(italian_prefix, (s >> 11) % 12);
	if (s & (1 << 15)) {
		b += Word(italian_root1, (s >> 4) % 23);
	} else {
		b += Word(italian_root2, (s >> 4) % 25);
	}
	if ((s >> 3) % 3 == 0) {
		b += Word(italian_middle, (s >> 11) % 27);
		// Bit 15 also chose the root list, so roots from the first take "o" and those from the
		// second "a".
		b += (s & (1 << 15)) ? "o" : "a";
	} else {
		b += Word(italian_ending, (s >> 16) % 23);
	}
	// Needs bits 15 and 16 both clear, one seed in four, so the extra part only follows roots from
	// the second list.
	if ((s & (3 << 15)) == 0) {
		if (s & (1 << 5)) {
			b += Word(italian_link, (s >> 4) & 3);
			b += Word(italian_place, (s >> 16) % 25);
		} else {
			b += Word(italian_suffix, (s >> 4) % 21);
		}
	}
}

void MakeCatalanTownName(char *buf, uint32 s, const char *last)
{
	NameBuilder b(buf, last);
	if (s % 3 == 0) {
		b += Word(catalan_name, (s >> 4) % 67);
		return;
	}
	if ((s & 1) == 0) b += Word(catalan_prefix, (s >> 11) % 31);
	// One bit selects both halves, so first and second parts from different pairs of lists never
	// mix.
	if (s & (1 << 15)) {
		b += Word(catalan_first_a, (s >> 4) & 7);
		b += Word(catalan_second_a, (s >> 11) & 7);
	} else {
		b += Word(catalan_first_b, (s >> 4) % 6);
		b += Word(catalan_second_b, (s >> 11) & 7);
	}
	if ((s >> 15) % 5 == 0) {
		if (s & (1 << 5)) {
			b += Word(catalan_suffix_a, (s >> 4) % 6);
		} else {
			b += Word(catalan_suffix_b, (s >> 4) % 10);
		}
	}
}

} // namespace

// Declared outside the unnamed namespace, since this generator has external linkage.
void MakeCzechTownName(char *buf, uint32 seed, const char *last);

// The position is the style number, which ConvertOldTownNameParts also uses; reordering the table
// would rename towns.
const TownNameGenerator _town_name_generators[21] = {
    MakeEnglishTownName,   MakeFrenchTownName,   MakeGermanTownName,   MakeAmericanTownName, MakeLatinTownName,     MakeSillyTownName,
    MakeSwedishTownName,   MakeDutchTownName,    MakeFinnishTownName,  MakePolishTownName,   MakeSlovakishTownName, MakeNorwegianTownName,
    MakeHungarianTownName, MakeAustrianTownName, MakeRomanianTownName, MakeCzechTownName,    MakeSwissTownName,     MakeDanishTownName,
    MakeTurkishTownName,   MakeItalianTownName,  MakeCatalanTownName,
};

// Turns an old list index into a seed for which Pick returns that index again. For style 4, index
// 43 becomes 43 * 65536 / 86 + 1 = 32769, and Pick gives 43 back. The + 1 makes up for the
// division rounding down.
uint32 ConvertOldTownNameParts(uint32 parts, uint8 style)
{
	switch (style) {
	case 0:
	case 2:
	case 3:
		return parts;
	case 1:
		// The old numbers for this style start at 86. Halving and dividing by 35 amounts to
		// dividing by the 70 names: 121 means index 35 and becomes 32769.
		return ((((parts - 86) << 16) >> 1) / 35) + 1;
	case 4:
		return ((parts << 16) / 86) + 1;
	case 5:
		// Two indices are packed here, one in the low 16 bits and one in the byte above. 0x020005
		// gives 3724 in the low half and 8739 in the high half, which Pick turns back into 5 and
		// 2.
		return (((parts << 16) / 88) + 1) | ((((parts & 0xFF0000) / 15) + 1) << 16);
	default:
		return 0;
	}
}
