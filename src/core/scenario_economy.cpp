/**
 * @file scenario_economy.cpp The whole-game runner's economy directives (corvane-scenario only).
 *
 *     economy                     the economy state, then every price, every payment rate and every used subsidy
 *     company C                   a company's money, loan, current quarter, value, bankruptcy and shares, then its
 *                                 quarterly history, its expenses of the last 3 years and its rating as it stands
 *     subsidy award CARGO FROM TO the first free subsidy slot becomes an award of the cargo between two stations
 *     news                        the news ring, newest first
 *
 * Expenses print as the books keep them: costs positive, income negative.
 */
#include "core/scenario_economy.h"

#include "core/cargo_table.h"
#include "core/console.h"
#include "core/player.h"
#include "economy/economy.h"
#include "economy/subsidy.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"

#include <cinttypes>
#include <cstdlib>
#include <string>

namespace {

// Parses the whole of a string as an unsigned number no larger than the limit, and writes the
// result only on success. Base 0 lets the prefix choose the radix, so "16" and "0x10" both give
// 16, while "010" gives 8.
bool ParseNumber(const char *s, uint32 limit, uint32 *out)
{
	char *end;
	unsigned long v = std::strtoul(s, &end, 0);
	// The empty string needs its own test: strtoul stops at once and leaves end on the terminator,
	// which would pass as a clean 0. Trailing characters, as in "12x", leave end on the 'x' and
	// are refused.
	if (*s == '\0' || *end != '\0' || v > limit) return false;
	*out = (uint32)v;
	return true;
}

bool ConEconomy(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print the economy state, prices, payment rates and subsidies. Usage: 'economy'");
		return true;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "economy: max_loan=%d unrounded=%d fluct=%d interest=%u price_inflation=%u payment_inflation=%u",
	                   (int)_economy.max_loan, (int)_economy.max_loan_unrounded, (int)_economy.fluct, _economy.interest_rate,
	                   _economy.price_inflation, _economy.payment_inflation);
	for (uint i = 0; i < NUM_PRICES; i++)
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "economy price %u: value=%d frac=%u", i, (int)_live_prices[i], _live_price_fracs[i]);
	for (uint c = 0; c < NUM_CARGO; c++) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "economy rate %u: value=%d frac=%u days1=%u days2=%u", c, (int)_delivery_rates[c],
		                   _delivery_rate_fracs[c], _cargoc[c].transit_days[0], _cargoc[c].transit_days[1]);
	}
	for (uint s = 0; s < NUM_SUBSIDIES; s++) {
		const SubsidyRecord &r = _subsidy_table[s];
		// Free slots are skipped but still counted, so the printed number is the slot's index in
		// the table and the numbers may have gaps.
		if (r.cargo == SUBSIDY_FREE) continue;
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "economy subsidy %u: cargo=%u age=%u from=%u to=%u", s, r.cargo, r.age, r.from, r.to);
	}
	return true;
}

bool ConCompany(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print a company's money and books. Usage: 'company <index>'");
		return true;
	}
	uint32 c;
	// The limit is the full 32-bit range, so a well-formed but too large index is not a usage
	// error: it gets the answer "none" below, as an inactive company does.
	if (argc != 2 || !ParseNumber(argv[1], 0xFFFFFFFF, &c)) {
		IConsoleShowHelpLine("company: usage 'company <index>'");
		return false;
	}
	// The range test must stay first, since it keeps the index inside _players when the active
	// flag is read.
	if (c >= MAX_PLAYERS || !_players[c].active) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "company %u: none", c);
		return true;
	}
	const PlayerRecord &p = _players[c];
	// The worth is computed at this call, while the other values are read from the record. Money
	// and worth are 64-bit and need PRId64; an argument that doesn't match its conversion is
	// undefined in a variadic call.
	IConsoleWriteLineF(
	    ICOLOUR_DEFAULT,
	    "company %u: money=%" PRId64 " loan=%d income=%d expenses=%d delivered=%d cargo_mask=0x%04X value=%" PRId64
	    " stat_count=%u quarters_in_debt=%u sale_value=%d offered=0x%02X timeout=%d shares=%u,%u,%u,%u founded=%d computer=%u",
	    c, p.money64, (int)p.loan, (int)p.cur_economy.income, (int)p.cur_economy.expenses, (int)p.cur_economy.delivered_cargo, p.cargo_mask,
	    ComputeCompanyWorth((uint8)c), p.stat_count, p.bankruptcy_quarters, (int)p.bankruptcy_value, p.bankruptcy_offer,
	    (int)p.bankruptcy_timeout, p.share_owners[0], p.share_owners[1], p.share_owners[2], p.share_owners[3], (int)p.founding_year,
	    p.computer ? 1u : 0u);
	// Both bounds are needed: stat_count limits the output to quarters that were recorded, and
	// NUM_ECONOMY_HISTORY keeps the index inside the array should the count be higher.
	for (uint i = 0; i < p.stat_count && i < NUM_ECONOMY_HISTORY; i++) {
		const PlayerEconomyEntry &h = p.economy_history[i];
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "company %u history %u: income=%d expenses=%d delivered=%d score=%d value=%" PRId64, c, i,
		                   (int)h.income, (int)h.expenses, (int)h.delivered_cargo, (int)h.performance_score, h.company_value);
	}
	for (uint y = 0; y < 3; y++) {
		std::string line = "company " + std::to_string(c) + " expenses " + std::to_string(y) + ":";
		for (uint k = 0; k < EXPENSES_END; k++)
			line += " " + std::to_string(p.yearly_expenses[y][k]);
		IConsoleWriteLine(ICOLOUR_DEFAULT, line.c_str());
	}
	/* The rating as it stands now; the stored score of the last quarter is in history record 0. */
	EvaluateCompanyPerformance((uint8)c, false);
	// These parts must be read after the evaluation above, which brings them up to date.
	const int32 *r = _score_part[c];
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "company %u rating: vehicles=%d stations=%d min_profit=%d min_income=%d max_income=%d delivered=%d cargo_types=%d "
	                   "money=%d loan=%d total=%d",
	                   c, (int)r[SCORE_VEHICLES], (int)r[SCORE_STATIONS], (int)r[SCORE_MIN_PROFIT], (int)r[SCORE_MIN_INCOME],
	                   (int)r[SCORE_MAX_INCOME], (int)r[SCORE_DELIVERED], (int)r[SCORE_CARGO], (int)r[SCORE_MONEY], (int)r[SCORE_LOAN],
	                   (int)r[SCORE_TOTAL]);
	return true;
}

/** Why no award can be made between the two stations for the cargo, null when one can. */
const char *CheckAward(uint32 cargo, uint32 from, uint32 to)
{
	if (cargo >= NUM_CARGO) return "no such cargo";
	// The pool size is checked before GetStation because the parser lets through ids up to 0xFFFF.
	// An id beyond the pool becomes null, which the next test catches before it calls
	// IsValidStation.
	const Station *a = from < GetStationPoolSize() ? GetStation(from) : nullptr;
	const Station *b = to < GetStationPoolSize() ? GetStation(to) : nullptr;
	if (a == nullptr || !IsValidStation(a) || b == nullptr || !IsValidStation(b)) return "no such station";
	return nullptr;
}

bool ConSubsidy(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Award a subsidy between two stations. Usage: 'subsidy award <cargo> <from station> <to station>'");
		return true;
	}
	uint32 cargo, from, to;
	// The count includes the command and "award", hence 5, and is tested first so that argv[1] to
	// argv[4] exist. The limits match the uint8 and uint16 fields of the record, so the later
	// casts lose nothing: station 70000 ends here with the usage line instead of wrapping to 4464.
	if (argc != 5 || std::string(argv[1]) != "award" || !ParseNumber(argv[2], 0xFF, &cargo) || !ParseNumber(argv[3], 0xFFFF, &from) ||
	    !ParseNumber(argv[4], 0xFFFF, &to)) {
		IConsoleWriteLine(ICOLOUR_ERROR, "subsidy: usage 'subsidy award <cargo> <from station> <to station>'");
		return true;
	}
	const char *why = CheckAward(cargo, from, to);
	SubsidyRecord *slot = nullptr;
	// The search runs even if the check has failed; this changes nothing, as the slot is written
	// only once no reason for refusal remains.
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE) {
			slot = &s;
			break;
		}
	}
	// A bad cargo or station is reported in preference to a full table.
	if (why == nullptr && slot == nullptr) why = "no free slot";
	if (why != nullptr) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "subsidy award: failed: %s", why);
		return true;
	}
	*slot = SubsidyRecord{(uint8)cargo, SUBSIDY_AWARDED_AGE, (uint16)from, (uint16)to};
	// The record is written straight into the table, so the list window has to be marked for
	// redrawing here.
	MarkWindowDirtyByKey(WCLS_SUBSIDY_LIST, 0);
	// The pointer difference is the slot's index, the same number the economy directive prints for
	// this subsidy.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "subsidy award: slot %u", (uint)(slot - _subsidy_table));
	return true;
}

bool ConNews(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print the news ring, newest first. Usage: 'news'");
		return true;
	}
	// The loop has no bound of its own: n counts back from the newest item at 0, and NEWS_NONE
	// from NewsHistoryIndex ends it, at once if there is no news.
	for (uint n = 0;; n++) {
		const uint8 index = NewsHistoryIndex(n);
		if (index == NEWS_NONE) break;
		const NewsEntry &item = _news_ring[index];
		char text[512];
		GetNewsItemLine(&item, text, lastof(text));
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "news %u: string=0x%04X topic=%u text=\"%s\"", n, item.string, item.topic, text);
	}
	return true;
}

} // namespace

void RegisterEconomyDirectives()
{
	// The flag outlives the call and is never cleared, so a repeated call adds nothing.
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("economy", ConEconomy);
	IConsoleAddCommand("company", ConCompany);
	IConsoleAddCommand("subsidy", ConSubsidy);
	IConsoleAddCommand("news", ConNews);
}
