/** @file currency.cpp The currency table and the euro changeover. */
#include "core/currency.h"

#include "core/date.h"
#include "core/settings.h"
#include "table/strings.h"
#include "window/news.h"

// Keeps constant default currencies and a running copy, both indexed by currency id. The selection
// mask, the name list and the changeover read the running copy, so edits to it show at their next
// call, while the reset copies the defaults back. Mask and changeover compare an entry's euro year
// with _this_year, which must be current before they run.
constexpr std::array<CurrencyEntry, NUM_CURRENCIES> _default_currency_table = {{
    {1, ',', 0, "\xC2\xA3", "", 0, STR_034A_POUND},
    {2, ',', 0, "$", "", 0, STR_034B_DOLLAR},
    {2, ',', 1, "\xE2\x82\xAC", "", 0, STR_034C_EURO},
    {220, ',', 0, "\xC2\xA5", "", 0, STR_034D_YEN},
    {20, ',', 2002, "", " S.", 1, STR_034E_AUSTRIAN_SCHILLING_S},
    {59, ',', 2002, "BEF ", "", 0, STR_034F_BELGIAN_FRANC_BEF},
    {2, ',', 0, "CHF ", "", 0, STR_0350_SWISS_FRANC_CHF},
    {41, ',', 0, "", " K\xC4\x8D", 1, STR_0351_CZECH_KORUNA_K},
    {3, '.', 2002, "DM ", "", 0, STR_0352_GERMAN_MARK_DM},
    {11, '.', 0, "", " kr", 1, STR_0353_DANISH_KRONE_KR},
    {245, '.', 2002, "Pts ", "", 0, STR_0354_SPANISH_PESETA_PTS},
    {9, ',', 2002, "", " mk", 1, STR_0355_FINNISH_MARKKA_MK},
    {10, '.', 2002, "FF ", "", 0, STR_0356_FRENCH_FRANC_FF},
    {500, ',', 2002, "", "Dr.", 1, STR_0357_GREEK_DRACHMA_DR},
    {378, ',', 2010, "", " Ft", 1, STR_0358_HUNGARIAN_FORINT_FT},
    {130, '.', 0, "", " Kr", 1, STR_0359_ICELANDIC_KRONA_KR},
    {2850, ',', 2002, "", " L.", 1, STR_035A_ITALIAN_LIRA_L},
    {3, ',', 2002, "NLG ", "", 0, STR_035B_DUTCH_GUILDER_NLG},
    {12, '.', 0, "", " Kr", 1, STR_035C_NORWEGIAN_KRONE_KR},
    {6, ' ', 0, "", " zl", 1, STR_035D_POLISH_ZLOTY_ZL},
    {5, '.', 0, "", " Lei", 1, STR_035E_ROMANIAN_LEU_LEI},
    {50, ' ', 0, "", " p", 1, STR_035F_RUSSIAN_ROUBLE_P},
    {352, '.', 0, "", " SIT", 1, STR_0360_SLOVENIAN_TOLAR_SIT},
    {13, '.', 0, "", " Kr", 1, STR_0361_SWEDISH_KRONA_KR},
    {3, '.', 0, "", " YTL", 1, STR_0362_TURKISH_LIRA_YTL},
    {52, ',', 0, "", " Sk", 1, STR_0363_SLOVAK_KORUNA_SK},
    {4, ',', 0, "R$ ", "", 0, STR_0364_BRAZILIAN_REAL_R},
    {1, ' ', 0, "", "", 2, STR_0365_CUSTOM},
}};

/* The running table starts as a copy of the defaults; the custom currency (27) is edited by the player. */
std::array<CurrencyEntry, NUM_CURRENCIES> _currency_table = _default_currency_table;

// Indexed by the BSX id: 2 gives 12, the French franc, and 3 gives 8, the German mark. An id of 19
// or more passes through ConvertBSXCurrencyId unchanged, so the result isn't limited to the
// currency table.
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
		// A currency with a euro year is offered until the year before it, and the euro itself
		// from 2000. In 2001 the German mark (2002) and the euro both get a bit; in 2002 the mark
		// has none.
		if ((e <= CURRENCY_IS_EURO || _this_year < e) && (e != CURRENCY_IS_EURO || _this_year >= 2000)) mask |= 1u << i;
	}
	return mask | (1u << CURRENCY_CUSTOM);
}

const uint16 *FillCurrencyStringList()
{
	// One static buffer serves every call: the next call overwrites it, and callers must not free
	// it.
	static uint16 list[NUM_CURRENCIES + 1];
	for (uint i = 0; i < NUM_CURRENCIES; i++)
		list[i] = _currency_table[i].name;
	list[NUM_CURRENCIES] = 0xFFFF;
	return list;
}

void RestoreDefaultCurrencies()
{
	/* The custom currency is the player's, read from the configuration: the reset before every extension load would
	 * otherwise lose it at the next new game. */
	for (uint i = 0; i < NUM_CURRENCIES; i++) {
		if (i != CURRENCY_CUSTOM) _currency_table[i] = _default_currency_table[i];
	}
}

static constexpr uint16 STR_EURO_INTRODUCED = STR_0391_THE_EURO_IS_NOW;

void ApplyEuroChangeover()
{
	if (_opt.currency >= NUM_CURRENCIES) return;
	int32 e = _currency_table[_opt.currency].to_euro;
	// Testing for more than 1 keeps out currencies that never switch, whose 0 would match every
	// year. The default euro entry holds 1, so next year's call does nothing and the news isn't
	// repeated.
	if (e > CURRENCY_IS_EURO && _this_year >= e) {
		_opt.currency = CURRENCY_EURO;
		AddNewsItem(STR_EURO_INTRODUCED, 0x40001, 0, 0);
	}
}
