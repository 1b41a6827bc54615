/** @file currency.cpp The currencies. */
#include "core/currency.h"

// Stand-in: the calendar module fills the 28 default currencies.
CurrencyEntry _currency_table[NUM_CURRENCIES] = {
	{1, ',', 0, "\xC2\xA3", "", 0, 0x034A},
};
