/** @file currency.h The currencies. */
#ifndef CORE_CURRENCY_H
#define CORE_CURRENCY_H

#include "core/stdafx.h"

static constexpr uint NUM_CURRENCIES = 28;

struct CurrencyEntry {
	uint16 rate;       ///< units per pound
	uint16 separator;  ///< thousands separator character
	int32 to_euro;     ///< 0 never, 1 the euro itself, else the first year in the euro
	char prefix[16];
	char suffix[16];
	uint16 symbol_pos; ///< 0 prefix, 1 suffix, 2 both
	uint16 name;       ///< name string id
};

// Stand-in: the calendar module holds all 28 currencies with the euro changeover.
extern CurrencyEntry _currency_table[NUM_CURRENCIES];

#endif /* CORE_CURRENCY_H */
