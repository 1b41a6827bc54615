/** @file economy.cpp The economy: prices, inflation, loans and interest, the monthly step, cargo payment and loading. */
#include "economy/economy.h"
#include "core/cargo_table.h"
#include "core/command.h"
#include "core/date.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "gfx/text.h"
#include "newbsx/newbsx.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/misc_gui.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"

#include <algorithm>
#include <limits>

// Keeps prices, cargo rates and the loan limit growing with inflation, bills the companies each
// month, and moves cargo between vehicles and stations for pay. RunEconomyMonthly drives the
// monthly work in a fixed order, and each charge there goes to the company in _acting_player.
// LoadUnloadVehicle walks a consist part by part, unloading before loading, gathers the outcome in
// a LoadingPass and settles the income once at the end. Sums are widened to 64 or 128 bits and
// then saturated to 32, so large amounts stop at the limit instead of changing sign. The chunk
// loaders set bits in _economy_chunks_loaded, from which AfterLoadEconomy learns what a savegame
// lacked.
static int32 SaturateInt32(int64 v)
{
	return (int32)std::clamp<int64>(v, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
}

// Serves ComputeDeliveryPayment, whose product may exceed 64 bits even after its shift. The
// comparison must come before the narrowing cast, which would drop the high bits.
static int32 SaturateInt32(__int128 v)
{
	if (v > std::numeric_limits<int32>::max()) return std::numeric_limits<int32>::max();
	if (v < std::numeric_limits<int32>::min()) return std::numeric_limits<int32>::min();
	return (int32)v;
}

/* ---- Prices ---- */

static constexpr int32 _base_price_table[NUM_PRICES] = {
    100,    100,   95,    65, 275, 600, 500,  700, 450,  200,  180,  600,  200,  200,  350,     400000, 2000,
    700000, 14000, 65000, 20, 250, 20,  40,   200, 500,  20,   -70,  10,   50,   80,   80,      90,     30,
    10000,  50,    30,    50, 50,  55,  1600, 40,  5600, 5200, 4800, 9600, 1600, 5600, 1000000,
};

/** 0 never scaled, 1 by the running-cost difficulty, 2 by the construction-cost difficulty. */
static constexpr uint8 _price_cost_class[NUM_PRICES] = {
    0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2,
};

int32 _live_prices[NUM_PRICES];
// The part of each price below one unit, in 1/65536ths. InflateValue carries it from month to
// month, so it belongs with the price of the same index and is saved and reset together with it.
uint16 _live_price_fracs[NUM_PRICES];
// Powers of two around 8: 8 leaves a base price as it is, 9 doubles it and 7 halves it.
// ResetLivePrices reads them, so a change here does nothing to _live_prices until that runs.
uint8 _price_multipliers[NUM_PRICES] = {
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

// Rebuilds each price from its base, so all inflation gathered so far is lost. The difficulty is
// applied first and the multiplier second.
void ResetLivePrices()
{
	for (uint i = 0; i < NUM_PRICES; i++) {
		int64 price = _base_price_table[i];
		if (_price_cost_class[i] != 0) {
			int32 level = _price_cost_class[i] == 1 ? _opt.diff.vehicle_costs : _opt.diff.construction_cost;
			/* Arithmetic shifts: a negative price (a refund) rounds towards minus infinity. */
			if (level == 0) {
				// Three quarters of the base: 275 becomes 206, and -70 becomes -53.
				price = (price * 3) >> 2;
			} else if (level >= 2) {
				// Nine eighths of the base: 275 becomes 309.
				price = (price * 9) >> 3;
			}
		}
		/* The multiplier comes from extension files: any byte. Past 2^31 every price is saturated anyway, so the
		 * shift stops there. */
		uint m = _price_multipliers[i];
		if (m <= 8) {
			price >>= (8 - m);
		} else {
			price *= (int64)1 << std::min(m - 8, 32u);
		}
		_live_prices[i] = SaturateInt32(price);
		_live_price_fracs[i] = 0;
	}
}

void RestoreDefaultPriceMultipliers()
{
	std::fill(std::begin(_price_multipliers), std::end(_price_multipliers), (uint8)8);
}

void SetPriceBaseMultiplier(uint price, uint8 multiplier)
{
	assert(price < NUM_PRICES);
	_price_multipliers[price] = multiplier;
}

/* ---- The economy state ---- */

EconomyState _economy;
// One bit for each economy chunk that was read. It has to be zero before a load begins, since a
// leftover bit would make AfterLoadEconomy keep old values.
uint8 _economy_chunks_loaded;

/** The loan limit, the rates and a new cycle from the difficulty; the prices are left alone. */
static void InitEconomyRates()
{
	// The difficulty holds the limit in thousands. Both fields start equal; InflateEconomy then
	// grows the unrounded one and lets the other follow in steps.
	_economy.max_loan = _economy.max_loan_unrounded = _opt.diff.max_loan * 1000;
	_economy.interest_rate = _economy.price_inflation = (uint8)_opt.diff.initial_interest;
	// Payments inflate one point slower than prices, so costs gain on income over time. A setting
	// of 2 gives 1, and 0 stays 0 rather than wrapping in the unsigned byte.
	_economy.payment_inflation = (uint8)std::max(0, _opt.diff.initial_interest - 1);
	// The first boom lasts 168 to 423 months.
	_economy.fluct = (int32)(NextGameRandom() & 255) + 168;
}

void InitEconomyState()
{
	ResetLivePrices();
	InitEconomyRates();
}

int32 GetMaxLoan()
{
	return _economy.max_loan;
}

int32 _delivery_rates[12];
uint16 _delivery_rate_fracs[12];

// Adds rate/65536 of the value to it and keeps the remainder in the fraction, so that small values
// grow too. With 600 and a rate of 108 the product is 64800: the first call adds nothing and
// stores 64800, the second reaches 129600, carries 1 to make 601 and stores 64064.
void InflateValue(int32 *value, uint16 *fraction, uint rate)
{
	int64 p = (int64)*value * rate;
	// The low 16 bits are not negative even for a negative product, because the shift below rounds
	// towards minus infinity. The two together add up to the exact product, so refunds inflate
	// correctly as well.
	uint32 frac = (uint32)*fraction + (uint32)(p & 0xFFFF);
	*fraction = (uint16)frac;
	/* Bits 16-47 of the product and the fraction's carry; a value that would wrap stays at the limit instead, so that
	 * no cost turns into an income after centuries of inflation. */
	*value = SaturateInt32((int64)*value + (p >> 16) + (frac >> 16));
}

/* ---- The monthly step ---- */

/** Every station in use costs its owner half a unit of station value a month. */
static void ChargeStationMaintenance()
{
	// The category and the acting company are globals that must be set before ChargeCurrentPlayer.
	// The loop leaves the last station's owner acting; RunEconomyMonthly resets that after all
	// charges.
	_expense_category = EXPENSES_PROPERTY;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (!IsValidStation(st)) continue;
		_acting_player = st->owner;
		ChargeCurrentPlayer(_live_prices[PR_STATION_VALUE] >> 1);
	}
}

/** The first month of a quarter closes the last one's books for every company. */
static void CloseCompanyQuarters()
{
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		PlayerRecord *p = &_players[c];
		if (!p->active) continue;
		// Moves the history one place back and drops the oldest quarter. The ranges overlap, so
		// the copy must run from the end: a forward copy would spread entry 0 over the whole
		// history.
		std::copy_backward(p->economy_history, p->economy_history + NUM_ECONOMY_HISTORY - 1, p->economy_history + NUM_ECONOMY_HISTORY);
		p->economy_history[0] = p->cur_economy;
		p->cur_economy = PlayerEconomyEntry{};
		if (p->stat_count < NUM_ECONOMY_HISTORY) p->stat_count++;
		// Must follow the shift and the count above, as it rates the quarter now in entry 0 and
		// writes the score and company value into that entry. Passing true also clears the cargo
		// types delivered, which starts their count afresh for the new quarter.
		EvaluateCompanyPerformance((uint8)c, true);
		// May deactivate the company and remove its assets, so the rating comes first, while its
		// vehicles and stations still exist.
		AdvanceCompanyBankruptcy((uint8)c);
		if (p->preview_block != 0) p->preview_block--;
	}
	MarkWindowDirtyByKey(WCLS_INCOME_CHART, 0);
	MarkWindowDirtyByKey(WCLS_PROFIT_CHART, 0);
	MarkWindowDirtyByKey(WCLS_CARGO_DELIVERED_CHART, 0);
	MarkWindowDirtyByKey(WCLS_PERFORMANCE_CHART, 0);
	MarkWindowDirtyByKey(WCLS_COMPANY_VALUE_CHART, 0);
	MarkWindowDirtyByKey(WCLS_LEAGUE_TABLE, 0);
}

static void InflateEconomy()
{
	// 54/65536 is about a twelfth of one percent. An inflation of 2 gives 108/65536 a month, close
	// to 2% over a year.
	const uint price_rate = _economy.price_inflation * 54u;
	for (uint i = 0; i < NUM_PRICES; i++)
		InflateValue(&_live_prices[i], &_live_price_fracs[i], price_rate);

	int32 &unrounded = _economy.max_loan_unrounded;
	// Grows by whole units; the remainder is dropped here, unlike for the prices.
	unrounded = SaturateInt32((int64)unrounded + (int64)(uint32)(((uint64)(uint32)unrounded * price_rate) >> 16));
	// The limit that players see moves in steps of 50000, at most one a month. From 300000 it
	// stays put until the unrounded value reaches 350000.
	if ((int64)unrounded >= (int64)_economy.max_loan + 50000) _economy.max_loan = SaturateInt32((int64)_economy.max_loan + 50000);

	const uint payment_rate = _economy.payment_inflation * 54u;
	for (uint i = 0; i < lengthof(_delivery_rates); i++)
		InflateValue(&_delivery_rates[i], &_delivery_rate_fracs[i], payment_rate);

	MarkWindowClassDirty(WCLS_PURCHASE_LIST);
	MarkWindowClassDirty(WCLS_RENEWAL_SETUP);
	MarkWindowClassDirty(WCLS_VEHICLE_DETAILS);
	MarkWindowDirtyByKey(WCLS_CARGO_RATES_CHART, 0);
}

/** Every company pays the month's interest on its loan and its overhead. */
static void ChargeInterestAndOverhead()
{
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		if (!_players[c].active) continue;
		_acting_player = (Owner)c;
		_expense_category = EXPENSES_LOAN_INT;
		// A month's interest at the same twelfth of a percent per point: a loan of 100000 at rate
		// 2 costs 10800000 >> 16 = 164. The product is formed in 64 bits because a large loan
		// would overflow 32.
		ChargeCurrentPlayer((int32)(uint32)(((uint64)(uint32)_players[c].loan * _economy.interest_rate * 54) >> 16));
		_expense_category = EXPENSES_OTHER;
		ChargeCurrentPlayer(_live_prices[PR_STATION_VALUE] >> 2);
	}
}

/** Booms end in a slump of 9 to 12 months, slumps in a boom of 312 to 567. */
static void StepEconomicCycle()
{
	if (_opt.diff.economy == 0) return;
	// Positive values count down the months of a boom, and values from 0 to -12 run through a
	// slump.
	_economy.fluct--;
	if (_economy.fluct == 0) {
		// Starting between 0 and -3 leaves 12 to 9 months until -12. A start of 0 does not
		// announce the slump again, because the next call lowers it to -1 before testing.
		_economy.fluct = -(int32)(NextGameRandom() & 3);
		AddNewsItem(STR_7075_ECONOMIC_SLUMP_INDUSTRIES_AND, NEWS_MODE_LARGE | (NEWS_TOPIC_ECONOMY << 16), 0, 0);
	} else if (_economy.fluct == -12) {
		_economy.fluct = (int32)(NextGameRandom() & 255) + 312;
		AddNewsItem(STR_7076_THE_SLUMP_IS_OVER, NEWS_MODE_LARGE | (NEWS_TOPIC_ECONOMY << 16), 0, 0);
	}
}

void RunEconomyMonthly()
{
	// Maintenance is charged at the prices before this month's inflation, while the overhead below
	// uses the inflated ones. Moving either call changes what companies pay.
	ChargeStationMaintenance();
	/* Months 0, 3, 6 and 9 start a quarter. */
	if ((585 >> _this_month) & 1) CloseCompanyQuarters();
	// Inflation stops when the last year, MAX_YEAR, begins.
	if (_patch_settings.inflation && _this_year <= MAX_YEAR - 1) InflateEconomy();
	ChargeInterestAndOverhead();
	// The charging loops leave a company acting. This clears it so that the news and subsidy steps
	// do not run in that company's name.
	_acting_player = OWNER_NONE;
	StepEconomicCycle();
	RunSubsidiesMonthly();
}

/* ---- Cargo payment ---- */

int32 ComputeDeliveryPayment(uint pieces, uint distance, uint days_in_transit, uint cargo)
{
	assert(cargo < NUM_CARGO);
	/* In the first climate the cargo of slot 10 earns nothing over short distances. */
	if (_opt.landscape == LT_TEMPERATE && cargo == 10 && distance <= 9) distance = 0;

	const uint days1 = _cargoc[cargo].transit_days[0];
	const uint days2 = _cargoc[cargo].transit_days[1];
	// The factor is 255 up to days1, loses 1 for each unit of time beyond it and 2 for each beyond
	// days1 + days2, down to 31. With limits of 20 and 30, a transit time of 60 gives 255 - 40 -
	// 10 = 205.
	int time_factor = 255;
	if (days_in_transit > days1) {
		const uint over1 = (uint8)(days_in_transit - days1);
		time_factor = 255 - (int)over1;
		if (over1 > days2) time_factor -= (int)(over1 - days2);
		time_factor = std::max(time_factor, 31);
	}
	/* Big loads over long distances at inflated rates need more than 64 bits before the shift. */
	const __int128 product = (__int128)((int64)time_factor * pieces * distance) * _delivery_rates[cargo];
	// At factor 255, 100 pieces over 50 tiles at a rate of 4000 make 5100000000, which shifts down
	// to 2431.
	return SaturateInt32(product >> 21);
}

/** The tile a cargo source station stood on; false when the index lies outside the station pool. */
static bool GetSourceStationTile(uint source, TileIndex *tile)
{
	// On false the tile is left untouched. Only the range is checked, so a slot whose station is
	// gone still yields the tile stored in it.
	if (source >= GetStationPoolSize()) return false;
	*tile = GetStation(source)->base_tile;
	return true;
}

/** The nearest industry that takes the cargo in and makes something else of it gets the pieces. */
static void DeliverGoodsToIndustry(TileIndex tile, uint cargo, uint pieces)
{
	Industry *best = nullptr;
	// An exclusive limit that shrinks to the best distance found: a station spread of 12 gives 40,
	// so an industry 39 tiles away qualifies and one at 40 does not. Of equally near ones the
	// first in the pool wins.
	uint best_dist = _patch_settings.station_spread * 2u + 16;
	for (uint i = 0; i < _Industry_pool.total_items; i++) {
		Industry *ind = GetIndustry(i);
		if (!IsValidIndustry(ind)) continue;
		if (ind->accepts_cargo[0] != cargo && ind->accepts_cargo[1] != cargo && ind->accepts_cargo[2] != cargo) continue;
		if (ind->produced_cargo[0] == 255 || ind->produced_cargo[0] == cargo) continue;
		uint d = TileDistanceManhattan(ind->xy, tile);
		if (d < best_dist) {
			best = ind;
			best_dist = d;
		}
	}
	if (best == nullptr) return;
	best->was_cargo_delivered = 1;
	best->cargo_waiting[0] = (uint16)std::min<uint>(best->cargo_waiting[0] + pieces, 0xFFFF);
}

/** Pays for one part's cargo delivered at the station: statistics, subsidies, the town's and an industry's share. */
static int32 DeliverGoods(uint pieces, uint cargo, uint source, Station *dest, uint days)
{
	// Updates the statistics of _acting_player, which the caller must have set to the vehicle's
	// owner. No money moves here: the pay is returned, and LoadUnloadVehicle books the consist's
	// sum.
	assert(pieces > 0);
	PlayerRecord *p = GetPlayer(_acting_player);
	p->cur_economy.delivered_cargo = SaturateInt32((int64)p->cur_economy.delivered_cargo + pieces);
	// EvaluateCompanyPerformance counts these bits as the number of cargo types delivered and
	// clears them each quarter.
	p->cargo_mask |= (uint16)(1 << cargo);

	TileIndex source_tile = 0;
	const bool source_known = GetSourceStationTile(source, &source_tile);
	// The range check has to come first, since the source index goes straight into GetStation.
	const bool subsidised = source_known && CheckSubsidised(GetStation(source), dest, cargo);

	Town *t = dest->town;
	if (t != nullptr) {
		if (cargo == 11) t->food_this_month = (uint16)std::min<uint>(t->food_this_month + pieces, 0xFFFF);
		if (cargo == 9) t->water_this_month = (uint16)std::min<uint>(t->water_this_month + pieces, 0xFFFF);
	}
	DeliverGoodsToIndustry(dest->base_tile, cargo, pieces);

	// With an unknown source the distance is 0 and so is the pay, yet the delivery still counts in
	// the statistics and for the town and industry.
	const uint distance = source_known ? TileDistanceManhattan(source_tile, dest->base_tile) : 0;
	const int64 pay = ComputeDeliveryPayment(pieces, distance, days, cargo);
	if (!subsidised) return (int32)pay;
	switch (_opt.diff.subsidy_multiplier) {
	case 0:
		return SaturateInt32(pay + (pay >> 1));
	case 1:
		return SaturateInt32(pay * 2);
	case 2:
		return SaturateInt32(pay * 3);
	default:
		return SaturateInt32(pay * 4);
	}
}

/* ---- Loading and unloading ---- */

/** The speed a loading vehicle leaves in the station's record of the cargo. */
static uint LoadingSpeedOf(const Vehicle *front)
{
	switch (front->type) {
	case VEH_Train:
		return front->u.rail.cached_speed_cap;
	case VEH_Road:
		return front->top_speed / 2;
	default:
		return front->top_speed;
	}
}

/** Whether another vehicle loading the same cargo at the station should fill up first (the improved loading rule). */
static bool WaitsForOtherVehicle(const Vehicle *front, const Vehicle *part, const Station *st)
{
	// A consist that already holds this cargo from here does not wait. Two vehicles that have both
	// begun to fill therefore cannot hold each other up.
	bool holds_any = false;
	for (const Vehicle *u = front; u != nullptr; u = u->next) {
		if (u->cargo_type == part->cargo_type && u->load != 0 && u->cargo_origin == st->index) return false;
		if (u->load != 0) holds_any = true;
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *w = GetVehicle(i);
		if (w == front || w->type == 0 || w->type > VEH_Aircraft || w->current_order.type != OT_LOADING) continue;
		// A stopped or crashed vehicle might not fill up, so waiting for it could last
		// indefinitely.
		if (w->last_station != st->index || (w->vehstatus & (VS_STOPPED | VS_CRASHED)) != 0) continue;
		if (w->type == VEH_Train && (w->subtype & TRAIN_SUB_FRONT) == 0) continue;
		bool has_room = false, holds_this = false, w_holds_any = false;
		for (const Vehicle *u = w; u != nullptr; u = u->next) {
			if (u->cargo_type == part->cargo_type && u->load < u->capacity) has_room = true;
			if (u->cargo_type == part->cargo_type && u->load != 0 && u->cargo_origin == st->index) holds_this = true;
			if (u->load != 0) w_holds_any = true;
		}
		if (!has_room) continue;
		// The other vehicle goes first if it has begun on this cargo, or if it carries something
		// while this consist is quite empty. Two empty vehicles do not wait for each other.
		if (holds_this || (!holds_any && w_holds_any)) return true;
	}
	return false;
}

/** What one call moves for the whole consist. */
struct LoadingPass {
	// The first five fields are filled by position in LoadUnloadVehicle, so their order matters.
	Vehicle *front;
	Station *st;
	bool just_arrived;
	bool gradual;
	uint8 order_flags;
	uint wait = 20;
	// Cleared when cargo is loaded or when a part keeps cargo after its unloading step. If it
	// survives all parts, trigger 4 fires.
	bool empty_trigger = true;
	bool anything_loaded = false;
	// Bit 0: cargo was delivered. Bit 1: the station's waiting cargo changed, so its window needs
	// a redraw.
	uint result = 0;
	int32 profit = 0;
	// Credit for transfers, shown as floating text but not paid to the company.
	int32 transfer_total = 0;
};

/**
 * Takes the part's cargo off: delivered where it is accepted, into the station with an unload or transfer order.
 * True when cargo left the part.
 */
static bool UnloadPart(LoadingPass &pass, Vehicle *u, uint load_amount)
{
	Vehicle *v = pass.front;
	Station *st = pass.st;
	GoodsEntry &ge = st->goods[u->cargo_type];
	const uint amount = pass.gradual ? std::min<uint>(u->load, load_amount) : u->load;
	// Under gradual loading a part unloads over several calls. The flag lasts between them, so
	// that the load is paid or credited once.
	const bool paid = (u->loading_flags & VLF_PAID) != 0;
	v->loading_flags &= (uint8)~VLF_LOADING_FINISHED;

	// Bit 15 marks a cargo the station accepts. Cargo is not delivered back to the station it came
	// from, and a transfer order overrides acceptance.
	if ((ge.cargo_word & 0x8000) != 0 && u->cargo_origin != st->index && (pass.order_flags & OFLAG_TRANSFER) == 0) {
		st->periods_since_unloading = 0;
		if (pass.just_arrived && !paid) {
			// Pays for the whole load at the first call, even if just a part of it leaves now: a
			// load of 100 with a step of 5 is paid as 100 at once.
			pass.profit = SaturateInt32((int64)pass.profit + DeliverGoods(u->load, u->cargo_type, u->cargo_origin, st, u->cargo_age));
			u->loading_flags |= VLF_PAID;
		}
		pass.wait += u->load;
		u->load = (uint16)(u->load - amount);
		pass.result |= 1;
		return true;
	}
	if ((pass.order_flags & (OFLAG_UNLOAD | OFLAG_TRANSFER)) == 0) return false;

	st->periods_since_unloading = 0;
	int32 credit = 0;
	if (pass.just_arrived && (pass.order_flags & OFLAG_TRANSFER) != 0 && !paid) {
		TileIndex source_tile = 0;
		const uint distance = GetSourceStationTile(u->cargo_origin, &source_tile) ? TileDistanceManhattan(source_tile, st->base_tile) : 0;
		// One and a half times the payment for the way so far: 1000 gives a credit of 1500. It
		// raises the vehicle's profit figure and stays with the waiting cargo, where LoadPart
		// takes it back from later vehicles.
		credit = SaturateInt32((int64)ComputeDeliveryPayment(u->load, distance, u->cargo_age, u->cargo_type) * 3 / 2);
		pass.transfer_total = SaturateInt32((int64)pass.transfer_total + credit);
		u->loading_flags |= VLF_PAID;
	}
	pass.wait += u->load;
	uint waiting = ge.cargo_word & 0x0FFF;
	if (waiting == 0) {
		ge.transit_periods = u->cargo_age;
		ge.source_station = u->cargo_origin;
	} else {
		// Mixed cargo shares one age and one source. The greater age wins, and the arriving source
		// replaces the old one unless the waiting cargo began at this station.
		ge.transit_periods = std::max(ge.transit_periods, u->cargo_age);
		if (ge.source_station != st->index) ge.source_station = u->cargo_origin;
	}
	/* What does not fit is lost; the acceptance bits stay. */
	waiting = std::min<uint>(waiting + amount, 4095);
	ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | waiting);
	if ((pass.order_flags & OFLAG_TRANSFER) != 0) {
		ge.transfer_credit = SaturateInt32((int64)ge.transfer_credit + credit);
		v->year_profit = SaturateInt32((int64)v->year_profit + credit);
	}
	u->load = (uint16)(u->load - amount);
	pass.result |= 2;
	return true;
}

/** Loads the part from what waited at the station before it came (waiting_before). */
static void LoadPart(LoadingPass &pass, Vehicle *u, uint load_amount, uint waiting_before)
{
	Vehicle *v = pass.front;
	Station *st = pass.st;
	GoodsEntry &ge = st->goods[u->cargo_type];
	// Written before the early returns, so a vehicle that finds nothing or is full still updates
	// the station's record.
	ge.periods_since_pickup = 0;
	ge.last_speed = (uint8)std::min<uint>(LoadingSpeedOf(v), 255);
	ge.last_age = (uint8)std::clamp<int32>(_this_year - u->year_built, 0, 255);
	if (waiting_before == 0 || u->load >= u->capacity) return;
	if (u->load == 0) FireVehicleTrigger(u, 1);
	if (_patch_settings.improved_load && (pass.order_flags & OFLAG_FULL_LOAD) != 0 && WaitsForOtherVehicle(v, u, st)) return;

	uint amount = std::min<uint>(u->capacity - u->load, waiting_before);
	if (pass.gradual) amount = std::min(amount, load_amount);
	// More cargo waits than this part took, so the consist may not be finished.
	if (amount < waiting_before) v->loading_flags &= (uint8)~VLF_LOADING_FINISHED;

	/* The part takes its share of the credit that earlier vehicles left with the cargo. */
	const uint waiting = ge.cargo_word & 0x0FFF;
	// The waiting amount cannot be 0 here: it is at least waiting_before, as unloading this part
	// can only have raised it. Taking 30 of 120 gives 2500 ten-thousandths, so a credit of 1000
	// yields a share of 250.
	const int64 t = (int64)(amount * 10000u / waiting);
	const int32 share = SaturateInt32((int64)ge.transfer_credit * t / 10000);
	ge.transfer_credit = SaturateInt32((int64)ge.transfer_credit - share);
	// An earlier vehicle has this share in its profit already. Subtracting it here keeps the final
	// payment from counting twice across the vehicles.
	v->year_profit = SaturateInt32((int64)v->year_profit - share);

	u->load = (uint16)(u->load + amount);
	// A part that already held cargo takes on the source and age of the waiting cargo for its
	// entire load.
	u->cargo_origin = ge.source_station;
	u->cargo_age = ge.transit_periods;
	ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | (waiting - amount));
	st->periods_since_loading = 0;
	st->last_vehicle_kind = u->type;
	pass.wait += amount;
	pass.empty_trigger = false;
	pass.anything_loaded = true;
	pass.result |= 2;
}

uint LoadUnloadVehicle(Vehicle *v, bool just_arrived)
{
	assert(v->current_order.type == OT_LOADING);
	// Set on trust; the parts clear it again when there is more to move, and the gradual wait
	// below depends on it.
	v->loading_flags |= VLF_LOADING_FINISHED;
	v->speed = 0;
	Station *st = GetStation(v->last_station);
	if (st == nullptr || !IsValidStation(st)) return 0;
	const Owner old_player = _acting_player;
	_acting_player = v->owner;

	LoadingPass pass{v, st, just_arrived, _patch_settings.gradual_loading, v->current_order.flags};

	for (Vehicle *u = v; u != nullptr; u = u->next) {
		assert(u->engine < NUM_ENGINES);
		uint load_amount = _engine_info[u->engine].load_step_amount;
		if (pass.gradual) {
			uint16 cb = RunVehicleCallback(0x12, 0, 0, u->engine, u);
			if (cb != 0xFFFF) load_amount = cb & 0xFF;
		}
		if (u->capacity == 0 || u->cargo_type >= NUM_STATION_CARGO) continue;
		if (just_arrived) u->loading_flags |= VLF_UNLOADING;
		// Read before this part unloads, so it cannot pick up again what it drops now. What
		// earlier parts of the consist dropped is included.
		const uint waiting_before = st->goods[u->cargo_type].cargo_word & 0x0FFF;

		if (u->load != 0 && (u->loading_flags & VLF_UNLOADING) != 0) {
			/* Under gradual loading a part that unloaded is done for this call: it goes on at the next one. */
			if (UnloadPart(pass, u, load_amount) && pass.gradual) continue;
			if (u->load != 0) pass.empty_trigger = false;
		}
		// Reached once the part is empty or keeps its cargo. Clearing both flags ends its
		// unloading and lets the next stop pay again.
		u->loading_flags &= (uint8) ~(VLF_UNLOADING | VLF_PAID);
		if ((pass.order_flags & OFLAG_UNLOAD) != 0) continue;
		LoadPart(pass, u, load_amount, waiting_before);
	}

	uint wait = pass.wait;
	if (pass.gradual) {
		static const uint kind_wait[4] = {40, 20, 10, 20};
		const uint base = v->type >= VEH_Train && v->type <= VEH_Aircraft ? kind_wait[v->type - VEH_Train] : 20;
		wait = base;
		// With nothing left to move, a consist that loaded in this call waits 20 longer than its
		// base, and one that loaded nothing waits 20.
		if ((v->loading_flags & VLF_LOADING_FINISHED) != 0) wait = pass.anything_loaded ? base + 20 : 20;
	}
	if (pass.transfer_total > 0) ShowFloatingTransferText(pass.transfer_total, v->x_pos, v->y_pos, v->z_level);
	if (v->type == VEH_Train) {
		/* A train longer than its platform takes longer. */
		const int overhang = (int)v->u.rail.cached_total_length - 16 * (int)GetStationPlatforms(st, v->tile);
		// Lengths count 16 to a tile. A wait of 40 with an overhang of 8 becomes 80 + 80 = 160.
		if (overhang > 0) wait = 2 * wait + (2 * wait * (uint)overhang) / 8;
	}
	v->load_wait = (uint16)wait;
	if (pass.empty_trigger) FireVehicleTrigger(v, 4);

	if (pass.result != 0) {
		MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
		RedrawStationTiles(st);
		if ((pass.result & 2) != 0) MarkWindowDirtyByKey(WCLS_STATION_VIEW, st->index);
		if (pass.profit != 0) {
			v->year_profit = SaturateInt32((int64)v->year_profit + pass.profit);
			// A negative charge is income. It is booked once for the whole consist, so one sound
			// and one text appear.
			ChargeCurrentPlayer(SaturateInt32(-(int64)pass.profit));
			if (_acting_player == _interactive_player && !RunVehicleSoundCallback(v, 9)) PlaySoundAtVehicle(0x12, v);
			ShowFloatingCostText(SaturateInt32(-(int64)pass.profit), v->x_pos, v->y_pos, v->z_level);
		}
	}
	_acting_player = old_player;
	return pass.result;
}

/* ---- Chunks ---- */

static void SavePricesChunk()
{
	SlValueArray(_live_prices, NUM_PRICES, SLE_INT32);
	SlValueArray(_live_price_fracs, NUM_PRICES, SLE_UINT16);
}

static void LoadPricesChunk()
{
	// Each price takes six bytes, four for the value and two for the fraction. Both arrays must be
	// read in the order they are saved.
	if (SlElementLength() != NUM_PRICES * 6) SlError("Invalid prices chunk: wrong length");
	SlValueArray(_live_prices, NUM_PRICES, SLE_INT32);
	SlValueArray(_live_price_fracs, NUM_PRICES, SLE_UINT16);
	_economy_chunks_loaded |= ECONOMY_CHUNK_PRICES;
}

static void SaveRatesChunk()
{
	SlValueArray(_delivery_rates, NUM_CARGO, SLE_INT32);
	SlValueArray(_delivery_rate_fracs, NUM_CARGO, SLE_UINT16);
}

static void LoadRatesChunk()
{
	if (SlElementLength() != NUM_CARGO * 6) SlError("Invalid cargo payment rates chunk: wrong length");
	SlValueArray(_delivery_rates, NUM_CARGO, SLE_INT32);
	SlValueArray(_delivery_rate_fracs, NUM_CARGO, SLE_UINT16);
	_economy_chunks_loaded |= ECONOMY_CHUNK_RATES;
}

// The fields take 4 + 4 + 2 + 1 + 1 + 1 = 13 bytes in the file, the length LoadEconomyChunk
// demands. A new field changes both.
static const SlFieldDesc _economy_desc[] = {
    SLEG_VAR(_economy.max_loan, SLE_INT32),
    SLEG_VAR(_economy.max_loan_unrounded, SLE_INT32),
    SLEG_VAR(_economy.fluct, SLE_FILE_I16 | SLE_VAR_I32),
    SLEG_VAR(_economy.interest_rate, SLE_UINT8),
    SLEG_VAR(_economy.price_inflation, SLE_UINT8),
    SLEG_VAR(_economy.payment_inflation, SLE_UINT8),
    SLEG_END(),
};

static void SaveEconomyChunk()
{
	SlGlobalFields(_economy_desc);
}

static void LoadEconomyChunk()
{
	if (SlElementLength() != 13) SlError("Invalid economy chunk: wrong length");
	SlGlobalFields(_economy_desc);
	_economy_chunks_loaded |= ECONOMY_CHUNK_STATE;
}

// The last entry carries the end mark, so a new chunk goes before it and the array size grows with
// it.
const SlChunkDesc _economy_chunk_handlers[4] = {
    {SlChunkId("PRIC"), SavePricesChunk, LoadPricesChunk, CHUNK_PLAIN | CHUNK_MEASURE_FIRST},
    {SlChunkId("CAPR"), SaveRatesChunk, LoadRatesChunk, CHUNK_PLAIN | CHUNK_MEASURE_FIRST},
    {SlChunkId("SUBS"), SaveSubsidyChunk, LoadSubsidyChunk, CHUNK_ARRAY},
    {SlChunkId("ECMY"), SaveEconomyChunk, LoadEconomyChunk, CHUNK_PLAIN | CHUNK_LAST},
};

void AfterLoadEconomy()
{
	if ((_economy_chunks_loaded & ECONOMY_CHUNK_PRICES) == 0) ResetLivePrices();
	// Resets the rates alone: InitEconomyState would also throw away prices that were just loaded.
	if ((_economy_chunks_loaded & ECONOMY_CHUNK_STATE) == 0) InitEconomyRates();
	FreeSubsidiesOfGoneEnds();
}
