/** @file currency.h The currencies, their rates to the pound and the euro changeover. */
#ifndef CORE_CURRENCY_H
#define CORE_CURRENCY_H

#include "core/stdafx.h"

#include <array>

static constexpr uint NUM_CURRENCIES = 28;
static constexpr uint CURRENCY_EURO = 2;
static constexpr uint CURRENCY_CUSTOM = 27;

/** Euro year: 0 never switches, 1 the euro itself, otherwise the first year in the euro. */
static constexpr int32 CURRENCY_NEVER_EURO = 0;
static constexpr int32 CURRENCY_IS_EURO = 1;

struct CurrencyEntry {
	uint16 rate;       ///< units per pound
	uint16 separator;  ///< thousands separator character
	int32 to_euro;     ///< euro year
	char prefix[16];   ///< UTF-8
	char suffix[16];   ///< UTF-8
	uint16 symbol_pos; ///< 0 prefix, 1 suffix, 2 custom
	uint16 name;       ///< name string
};

extern std::array<CurrencyEntry, NUM_CURRENCIES> _currency_table;
extern const std::array<CurrencyEntry, NUM_CURRENCIES> _default_currency_table;

uint ConvertBSXCurrencyId(uint n);
uint32 GetAvailableCurrencyMask();
/** The 28 currency names followed by 0xFFFF, for drop-down lists. */
const uint16 *FillCurrencyStringList();
/** The built-in currencies again, as before any extension changed them; the custom one stays the player's. */
void RestoreDefaultCurrencies();
void ApplyEuroChangeover();

#endif /* CORE_CURRENCY_H */
