/** @file townname_czech.cpp The czech town-name style: whole names, or an adjective, a stem and an ending that agree in gender. */
#include "economy/townname.h"

#include "strings/string_utils.h"
#include "table/townname_lists.h"

#include <cstring>

using namespace townname_lists;

namespace {

/** Grammatical genders: singular, then plural; the two free kinds take the gender of their postfix. */
enum CzechGender : uint8 {
	CZG_SMASC,
	CZG_SFEM,
	CZG_SNEUT,
	CZG_PMASC,
	CZG_PFEM,
	CZG_PNEUT,
	CZG_FREE,  ///< any gender, from the postfix
	CZG_NFREE, ///< any singular gender, from the postfix
};

/** Kinds of postfix a free stem may take. */
enum CzechPostfixKind : uint8 { CZK_PLAIN = 1, CZK_PLACE = 2, CZK_PERSON = 4 };

/** The agreeing endings of the three adjective patterns: hard, soft and possessive. */
constexpr const char *ADJECTIVE_ENDINGS[6][3] = {
    {"ý", "í", ""}, {"á", "í", "a"}, {"é", "í", "o"}, {"é", "í", "y"}, {"é", "í", "y"}, {"á", "í", "a"},
};

/** Genders each adjective goes with (bit per gender) and its pattern; by the order of the adjective list. */
struct CzechAdjective {
	uint8 genders;
	uint8 pattern;
};
constexpr CzechAdjective AdjectiveOf(uint i)
{
	/* Hard adjectives agree with every gender; soft ones are the same in all; possessives only with singulars. */
	if (i < 24) return {0x3F, 0};
	if (i < 36) return {0x3F, 1};
	return {0x07, 2};
}

/** The genders of the whole stems, by the order of their list. */
constexpr uint8 WHOLE_STEM_GENDERS[16] = {CZG_SMASC, CZG_SMASC, CZG_SMASC, CZG_SFEM,  CZG_SFEM, CZG_SNEUT, CZG_SNEUT, CZG_PMASC,
                                          CZG_PFEM,  CZG_SMASC, CZG_SMASC, CZG_SNEUT, CZG_PFEM, CZG_SMASC, CZG_SFEM,  CZG_SNEUT};
static_assert(sizeof(WHOLE_STEM_GENDERS) == sizeof(czech_stem_whole) / sizeof(czech_stem_whole[0]));

/** The gender each ending gives a name, by the order of the ending list. */
constexpr uint8 ENDING_GENDERS[18] = {CZG_SFEM,  CZG_PFEM, CZG_SMASC, CZG_SFEM,  CZG_SFEM, CZG_SNEUT, CZG_SMASC, CZG_PMASC, CZG_PFEM,
                                      CZG_SMASC, CZG_SFEM, CZG_SNEUT, CZG_SMASC, CZG_PFEM, CZG_SFEM,  CZG_SNEUT, CZG_PMASC, CZG_PFEM};
static_assert(sizeof(ENDING_GENDERS) == sizeof(czech_ending) / sizeof(czech_ending[0]));

/** A partial stem: its gender (or a free kind), the endings it takes (bits over the 18) and its postfix kinds. */
struct CzechStem {
	uint8 gender;
	uint32 endings;
	uint8 postfixes;
};
/* Each mask holds, for every ending, it or its partner nine places on, so that the fold always finds one. */
constexpr uint32 FIRST_NINE = 0x001FF, SECOND_NINE = 0x3FE00, EVERY = 0x3FFFF;
constexpr CzechStem PARTIAL_STEMS[42] = {
    {CZG_FREE, FIRST_NINE, CZK_PLAIN | CZK_PLACE},
    {CZG_FREE, SECOND_NINE, CZK_PLAIN},
    {CZG_SFEM, EVERY, 0},
    {CZG_SMASC, FIRST_NINE, 0},
    {CZG_FREE, EVERY, CZK_PLACE},
    {CZG_NFREE, FIRST_NINE, CZK_PLAIN},
    {CZG_SMASC, SECOND_NINE, 0},
    {CZG_FREE, EVERY, CZK_PERSON},
    {CZG_NFREE, SECOND_NINE, CZK_PLACE},
    {CZG_FREE, FIRST_NINE, CZK_PLAIN | CZK_PERSON},
    {CZG_SFEM, FIRST_NINE, 0},
    {CZG_SMASC, EVERY, 0},
    {CZG_FREE, SECOND_NINE, CZK_PLACE},
    {CZG_NFREE, EVERY, CZK_PERSON},
    {CZG_FREE, FIRST_NINE, CZK_PLAIN},
    {CZG_SNEUT, EVERY, 0},
    {CZG_FREE, EVERY, CZK_PLAIN | CZK_PLACE | CZK_PERSON},
    {CZG_PFEM, FIRST_NINE, 0},
    {CZG_NFREE, FIRST_NINE, CZK_PLACE},
    {CZG_FREE, SECOND_NINE, CZK_PERSON},
    {CZG_SMASC, FIRST_NINE, 0},
    {CZG_FREE, EVERY, CZK_PLAIN},
    {CZG_NFREE, SECOND_NINE, CZK_PLAIN},
    {CZG_SFEM, SECOND_NINE, 0},
    {CZG_FREE, FIRST_NINE, CZK_PLACE},
    {CZG_SMASC, EVERY, 0},
    {CZG_FREE, EVERY, CZK_PERSON | CZK_PLACE},
    {CZG_NFREE, EVERY, CZK_PLAIN | CZK_PLACE},
    {CZG_PMASC, EVERY, 0},
    {CZG_FREE, SECOND_NINE, CZK_PLAIN},
    {CZG_SNEUT, FIRST_NINE, 0},
    {CZG_FREE, FIRST_NINE, CZK_PERSON},
    {CZG_NFREE, FIRST_NINE, CZK_PLAIN | CZK_PERSON},
    {CZG_SMASC, SECOND_NINE, 0},
    {CZG_FREE, EVERY, CZK_PLACE},
    {CZG_SFEM, EVERY, 0},
    {CZG_FREE, EVERY, CZK_PLAIN | CZK_PERSON},
    {CZG_NFREE, EVERY, CZK_PLACE},
    {CZG_FREE, FIRST_NINE, CZK_PLAIN},
    {CZG_SMASC, EVERY, 0},
    {CZG_FREE, SECOND_NINE, CZK_PLACE | CZK_PERSON},
    {CZG_SFEM, FIRST_NINE, 0},
};
static_assert(sizeof(PARTIAL_STEMS) / sizeof(PARTIAL_STEMS[0]) == sizeof(czech_stem_part) / sizeof(czech_stem_part[0]));

/** The postfixes' genders (never free) and kinds, by the order of the postfix list. */
struct CzechPostfix {
	uint8 gender;
	uint8 kind;
};
constexpr CzechPostfix POSTFIXES[12] = {
    {CZG_SMASC, CZK_PLAIN},  {CZG_SMASC, CZK_PERSON}, {CZG_SMASC, CZK_PLACE}, {CZG_PMASC, CZK_PLACE},
    {CZG_SMASC, CZK_PLAIN},  {CZG_SMASC, CZK_PLACE},  {CZG_PFEM, CZK_PLAIN},  {CZG_SFEM, CZK_PERSON},
    {CZG_SMASC, CZK_PERSON}, {CZG_SNEUT, CZK_PLAIN},  {CZG_SNEUT, CZK_PLACE}, {CZG_SMASC, CZK_PLACE},
};
static_assert(sizeof(POSTFIXES) / sizeof(POSTFIXES[0]) == sizeof(czech_postfix) / sizeof(czech_postfix[0]));

/** Whether a postfix suits a free stem: its kind, and a singular for the kind that allows no plural. */
constexpr bool PostfixFits(const CzechStem &stem, const CzechPostfix &p)
{
	return (stem.postfixes & p.kind) != 0 && (stem.gender != CZG_NFREE || p.gender <= CZG_SNEUT);
}

/** Joins the postfix and the ending: a doubled v merges, and h and k soften before an i. */
void JoinPostfixAndEnding(char *word, const char *ending, const char *last)
{
	size_t len = strlen(word);
	if (len > 0 && word[len - 1] == 'v' && ending[0] == 'v') ending++;
	if (len > 0 && ending[0] == 'i') {
		if (word[len - 1] == 'h') word[len - 1] = 'z';
		if (word[len - 1] == 'k') word[len - 1] = 'c';
	}
	strecpy(word + len, ending, last);
}

} // namespace

void MakeCzechTownName(char *buf, uint32 s, const char *last)
{
	*buf = '\0';
	if ((s & 3) == 0) {
		strecpy(buf, czech_name[(s >> 4) % 82], last);
		return;
	}

	/* The stem first: it decides the gender the adjective must agree with. */
	char stem[96] = "";
	uint gender;
	uint h = (s >> 9) % 142;
	if (h <= 15) {
		strecpy(stem, czech_stem_whole[h], lastof(stem));
		gender = WHOLE_STEM_GENDERS[h];
	} else {
		uint i = (h - 16) / 3;
		const CzechStem &st = PARTIAL_STEMS[i];
		uint e = (s >> 14) % 18;
		if (!(st.endings & (1u << e))) e = (e + 9) % 18;
		assert(st.endings & (1u << e));
		char *p = strecpy(stem, czech_stem_part[i], lastof(stem));
		if (st.gender == CZG_FREE || st.gender == CZG_NFREE) {
			uint fitting = 0;
			for (const CzechPostfix &pf : POSTFIXES)
				fitting += PostfixFits(st, pf) ? 1 : 0;
			assert(fitting > 0);
			uint n = (s >> 16) % fitting;
			uint chosen = 0;
			for (uint k = 0; k < lengthof(POSTFIXES); k++) {
				if (!PostfixFits(st, POSTFIXES[k])) continue;
				if (n-- == 0) {
					chosen = k;
					break;
				}
			}
			gender = POSTFIXES[chosen].gender;
			assert(gender != CZG_FREE && gender != CZG_NFREE);
			const char *postfix = czech_postfix[chosen];
			const char *ending = czech_ending[e];
			assert(strlen(postfix) > 0 && strlen(ending) > 0);
			strecpy(p, postfix, lastof(stem));
			JoinPostfixAndEnding(stem, ending, lastof(stem));
		} else {
			gender = st.gender;
			JoinPostfixAndEnding(stem, czech_ending[e], lastof(stem));
		}
	}

	char *pos = buf;
	uint choice = (s >> 2) & 31;
	if (choice < 12) {
		uint a = ((s >> 5) % 576) / 12;
		CzechAdjective adj = AdjectiveOf(a);
		if (adj.genders & (1u << gender)) {
			pos = strecpy(pos, czech_adjective[a], last);
			if (adj.pattern == 2 && gender == CZG_SMASC) {
				/* The masculine possessive: its closing "ov" becomes "ův". */
				size_t len = (size_t)(pos - buf);
				assert(len >= 2 && pos[-1] == 'v');
				pos -= 2;
				pos = strecpy(pos, "ův", last);
			} else {
				pos = strecpy(pos, ADJECTIVE_ENDINGS[gender][adj.pattern], last);
			}
			pos = strecpy(pos, " ", last);
		}
	}
	pos = strecpy(pos, stem, last);
	if (choice >= 12 && choice <= 16) {
		pos = strecpy(pos, " ", last);
		strecpy(pos, czech_suffix[(s >> 7) % 19], last);
	}
}
