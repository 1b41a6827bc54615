/** @file formatter.h Expansion of the control codes of a text: numbers, money, dates, units, names, plurals and cases. */
#ifndef STRINGS_FORMATTER_H
#define STRINGS_FORMATTER_H

#include "core/stdafx.h"

struct CurrencyEntry;

static constexpr uint MAX_FORMAT_DEPTH = 10; ///< Nested strings deeper than this are left out.
static constexpr const char *GAME_VERSION_TEXT = "0.5.0-RC5";

/**
 * Expands one text into buffer (last = its last usable byte).
 * @param parameters The parameter array, NUM_DPARAMS entries; null when the text has none.
 * @param casei The case under which the text was requested.
 * @return Pointer to the terminating zero.
 */
char *FormatString(char *buffer, const char *source, const uint32 *parameters, uint casei, const char *last);
/**
 * As FormatString for a text that ends at source_end (language-pack strings carry zero bytes inside
 * the arguments of their codes) with the number of parameters given; reads beyond them give 0.
 */
char *FormatStringBounded(char *buffer, const char *source, const char *source_end, const uint32 *parameters, uint num_parameters, uint casei, const char *last);

/** Signed number with ',' between groups of three digits. */
char *FormatGroupedNumber(char *buffer, int32 value, const char *last);
/** Signed number without separators. */
char *FormatPlainNumber(char *buffer, int32 value, const char *last);
/** Money in a currency: rate, sign, prefix, digits with the currency's separator, compact letter, suffix. */
char *FormatMoneyAmount(char *buffer, const CurrencyEntry *currency, int64 value, bool compact, const char *last);

/**
 * Reads a choice list (count N, N lengths, N texts) ending before end and picks form index.
 * @param[out] text The chosen text, or null when index >= N.
 * @param[out] length Its length in bytes.
 * @return Pointer after the list, or null when the list runs past the end of the text.
 */
const char *PickChoiceFromList(const char *list, const char *end, uint index, const char **text, uint *length);

/** The form a plural rule (0-8; others act as 0) picks for n. */
uint GetPluralForm(uint rule, uint32 n);

#endif /* STRINGS_FORMATTER_H */
