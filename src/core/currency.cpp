/** @file currency.cpp The currency table and the euro changeover. */
#include "core/currency.h"

#include "core/date.h"
#include "core/settings.h"
#include "window/news.h"

constexpr std::array<CurrencyEntry, NUM_CURRENCIES> _default_currency_table = {{
    {1, ',', 0, "\xC2\xA3", "", 0, 0x034A},   {2, ',', 0, "$", "", 0, 0x034B},           {2, ',', 1, "\xE2\x82\xAC", "", 0, 0x034C},
    {220, ',', 0, "\xC2\xA5", "", 0, 0x034D}, {20, ',', 2002, "", " S.", 1, 0x034E},     {59, ',', 2002, "BEF ", "", 0, 0x034F},
    {2, ',', 0, "CHF ", "", 0, 0x0350},       {41, ',', 0, "", " K\xC4\x8D", 1, 0x0351}, {3, '.', 2002, "DM ", "", 0, 0x0352},
    {11, '.', 0, "", " kr", 1, 0x0353},       {245, '.', 2002, "Pts ", "", 0, 0x0354},   {9, ',', 2002, "", " mk", 1, 0x0355},
    {10, '.', 2002, "FF ", "", 0, 0x0356},    {500, ',', 2002, "", "Dr.", 1, 0x0357},    {378, ',', 2010, "", " Ft", 1, 0x0358},
    {130, '.', 0, "", " Kr", 1, 0x0359},      {2850, ',', 2002, "", " L.", 1, 0x035A},   {3, ',', 2002, "NLG ", "", 0, 0x035B},
    {12, '.', 0, "", " Kr", 1, 0x035C},       {6, ' ', 0, "", " zl", 1, 0x035D},         {5, '.', 0, "", " Lei", 1, 0x035E},
    {50, ' ', 0, "", " p", 1, 0x035F},        {352, '.', 0, "", " SIT", 1, 0x0360},      {13, '.', 0, "", " Kr", 1, 0x0361},
    {3, '.', 0, "", " YTL", 1, 0x0362},       {52, ',', 0, "", " Sk", 1, 0x0363},        {4, ',', 0, "R$ ", "", 0, 0x0364},
    {1, ' ', 0, "", "", 2, 0x0365},
}};

/* The running table starts as a copy of the defaults; the custom currency (27) is edited by the player. */
std::array<CurrencyEntry, NUM_CURRENCIES> _currency_table = _default_currency_table;

static constexpr uint8 _bsx_currency_map[19] = {0, 1, 12, 8, 3, 10, 14, 19, 4, 5, 9, 11, 13, 6, 17, 16, 23, 21, 2};

uint ConvertBSXCurrencyId(uint n)
{
	return n < lengthof(_bsx_currency_map) ? _bsx_currency_map[n] : n;
}

uint32 GetAvailableCurrencyMask()
{
	uint32 mask = 0;
	for (uint i = 0; i < NUM_CURRENCIES; i++) {
		int32 e = _currency_table[i].to_euro;
		if ((e <= CURRENCY_IS_EURO || _this_year < e) && (e != CURRENCY_IS_EURO || _this_year >= 2000)) mask |= 1u << i;
	}
	return mask | (1u << CURRENCY_CUSTOM);
}

const uint16 *FillCurrencyStringList()
{
	static uint16 list[NUM_CURRENCIES + 1];
	for (uint i = 0; i < NUM_CURRENCIES; i++)
		list[i] = _currency_table[i].name;
	list[NUM_CURRENCIES] = 0xFFFF;
	return list;
}

void RestoreDefaultCurrencies()
{
	for (uint i = 0; i < NUM_CURRENCIES; i++)
		_currency_table[i] = _default_currency_table[i];
}

static constexpr uint16 STR_EURO_INTRODUCED = 0x0391;

void ApplyEuroChangeover()
{
	if (_opt.currency >= NUM_CURRENCIES) return;
	int32 e = _currency_table[_opt.currency].to_euro;
	if (e > CURRENCY_IS_EURO && _this_year >= e) {
		_opt.currency = CURRENCY_EURO;
		AddNewsItem(STR_EURO_INTRODUCED, 0x40001, 0, 0);
	}
}
