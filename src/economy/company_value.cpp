/** @file company_value.cpp What a company is worth, its performance rating, share trading, take-overs and bankruptcy. */
#include "ai/ai.h"
#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "gfx/face.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/company_gui.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"
#include "world/unmovable.h"

#include <algorithm>
#include <bit>
#include <limits>

constexpr ScoreInfo _score_info[SCORE_TOTAL] = {
    {120, 100},     // vehicles
    {80, 100},      // station parts
    {10000, 100},   // minimum vehicle profit
    {50000, 50},    // minimum income
    {100000, 100},  // maximum income
    {40000, 400},   // delivered cargo
    {8, 50},        // cargo types
    {10000000, 50}, // money
    {250000, 50},   // loan
};

static constexpr int ScoreInfoTotal()
{
	int total = 0;
	for (const ScoreInfo &i : _score_info)
		total += i.score;
	return total;
}
static_assert(ScoreInfoTotal() == SCORE_MAX, "the full scores of the rating make up the whole score");

int32 _score_part[MAX_PLAYERS][NUM_SCORE_PARTS];

/** The kinds of company news, in bits 4-7 of the news string. */
enum CompanyNewsKind : uint {
	COMPANY_NEWS_TROUBLE = 1,
	COMPANY_NEWS_MERGER = 2,
	COMPANY_NEWS_BANKRUPT = 3,
	COMPANY_NEWS_NEW = 4,
};
/** Custom 430 x 170 news of the company topic, painted by the company news procedures (callback 4). */
static constexpr uint32 COMPANY_NEWS_FLAGS = NEWS_MODE_CUSTOM | (NEWS_TOPIC_COMPANY << 16) | (4u << 24);

static void AddCompanyNews(uint kind, uint8 company)
{
	AddNewsItem((uint16)((kind << 4) | company), COMPANY_NEWS_FLAGS, 0, 0);
}

/** Whether a vehicle counts as one vehicle of its company: front trains, road vehicles, ships and aircraft bodies. */
static bool IsRatedVehicle(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return IsFrontEngine(v);
	case VEH_Road:
	case VEH_Ship:
		return true;
	case VEH_Aircraft:
		return v->subtype <= 2;
	default:
		return false;
	}
}

/** The number of station parts (facilities) of all the company's stations. */
static uint CountStationParts(uint8 company)
{
	uint parts = 0;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (IsValidStation(st) && st->owner == company) parts += (uint)std::popcount((uint)st->parts);
	}
	return parts;
}

int64 ComputeCompanyWorth(uint8 company)
{
	const PlayerRecord *p = GetPlayer(company);
	int64 value = (int64)CountStationParts(company) * 25 * _live_prices[PR_STATION_VALUE];

	/* Summed in 64 bits: a large fleet's values would wrap a 32-bit sum. */
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->owner != company) continue;
		if (v->type == VEH_Train || v->type == VEH_Road || v->type == VEH_Ship || (v->type == VEH_Aircraft && v->subtype <= 2))
			value += (int64)(((uint64)v->value * 3) >> 1);
	}

	value += p->money64 - p->loan;
	return std::max<int64>(value, 1);
}

int EvaluateCompanyPerformance(uint8 company, bool update)
{
	PlayerRecord *p = GetPlayer(company);
	int32 *part = _score_part[company];
	std::fill(part, part + NUM_SCORE_PARTS, 0);

	/* Vehicles, and the worst profit last year of those past their first two years. */
	{
		int32 count = 0;
		int32 min_profit = std::numeric_limits<int32>::max();
		bool any_old = false;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			const Vehicle *v = GetVehicle(i);
			if (v->owner != company || !IsRatedVehicle(v)) continue;
			count++;
			if (v->age > 730) {
				any_old = true;
				min_profit = std::min(min_profit, v->prior_year_profit);
			}
		}
		part[SCORE_VEHICLES] = count;
		if (any_old && min_profit > 0) part[SCORE_MIN_PROFIT] = min_profit;
	}

	part[SCORE_STATIONS] = (int32)CountStationParts(company);

	/* The worst and the best quarter of the last three years. */
	{
		const uint n = std::min<uint>(p->stat_count, 12);
		if (n != 0) {
			int64 min_income = std::numeric_limits<int64>::max();
			int64 max_income = std::numeric_limits<int64>::min();
			for (uint i = 0; i < n; i++) {
				const int64 income = (int64)p->economy_history[i].income + p->economy_history[i].expenses;
				min_income = std::min(min_income, income);
				max_income = std::max(max_income, income);
			}
			if (min_income > 0) part[SCORE_MIN_INCOME] = (int32)std::min<int64>(min_income, std::numeric_limits<int32>::max());
			part[SCORE_MAX_INCOME] = (int32)std::clamp<int64>(max_income, 0, std::numeric_limits<int32>::max());
		}
	}

	/* Cargo delivered in the last year. */
	{
		const uint n = std::min<uint>(p->stat_count, 4);
		int64 delivered = 0;
		for (uint i = 0; i < n; i++)
			delivered += p->economy_history[i].delivered_cargo;
		part[SCORE_DELIVERED] = (int32)std::clamp<int64>(delivered, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
	}

	part[SCORE_CARGO] = std::popcount((uint)p->cargo_mask);
	if (update) p->cargo_mask = 0;

	if (p->money > 0) part[SCORE_MONEY] = p->money;
	part[SCORE_LOAN] = (int32)std::clamp<int64>((int64)_score_info[SCORE_LOAN].needed - p->loan, std::numeric_limits<int32>::min(),
	                                            std::numeric_limits<int32>::max());

	int total = 0;
	for (uint i = 0; i < SCORE_TOTAL; i++) {
		const ScoreInfo &info = _score_info[i];
		int64 s = part[i] >= info.needed ? info.score : (int64)part[i] * info.score / info.needed;
		if (s > 0) total += (int)s;
	}
	part[SCORE_TOTAL] = total;

	if (update) {
		p->economy_history[0].performance_score = total;
		RaiseHQSizeForScore(company, total);
		p->economy_history[0].company_value = ComputeCompanyWorth(company);
	}

	MarkWindowDirtyByKey(WCLS_RATING_BREAKDOWN, 0);
	return total;
}

/* ---- Handing over and removing a company ---- */

/** The highest unit number the company's rated vehicles of each kind use. */
static void GetHighestUnitNumbers(uint8 company, uint16 highest[4])
{
	std::fill(highest, highest + 4, 0);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->owner != company || !IsRatedVehicle(v)) continue;
		uint16 &h = highest[v->type - VEH_Train];
		h = std::max(h, v->unit_number);
	}
}

void TransferCompanyAssets(uint8 old_company, uint8 new_company)
{
	assert(old_company < MAX_PLAYERS && (new_company < MAX_PLAYERS || new_company == 255));
	const Owner saved_player = _acting_player;
	_acting_player = old_company;
	PlayerRecord *old_p = GetPlayer(old_company);
	const bool removing = new_company == 255;

	if (removing) {
		/* Whatever its removal costs, the company can pay. */
		old_p->money64 = ((int64)1 << 62) - 1;
		ClampCompanyMoney(old_p);
		for (SubsidyRecord &s : _subsidy_table) {
			if (s.cargo == SUBSIDY_FREE || !IsSubsidyAwarded(s)) continue;
			const Station *to = GetStation(s.to);
			if (to != nullptr && IsValidStation(to) && to->owner == old_company) s.cargo = SUBSIDY_FREE;
		}
	}

	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		if (!removing && (t->rated_companies & (1u << old_company))) {
			if (t->rated_companies & (1u << new_company)) {
				t->company_rating[new_company] = std::max(t->company_rating[new_company], t->company_rating[old_company]);
			} else {
				t->company_rating[new_company] = t->company_rating[old_company];
				t->rated_companies |= (uint8)(1u << new_company);
			}
		}
		t->company_rating[old_company] = 500;
		t->rated_companies &= (uint8) ~(1u << old_company);
	}

	/* The taken-over vehicles number on after the buyer's own, kind by kind. Counting on from the highest number in
	 * use rather than from the number of vehicles keeps two vehicles of one kind from sharing a number. */
	uint16 next_unit[4] = {};
	if (!removing) GetHighestUnitNumbers(new_company, next_unit);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->owner != old_company || v->type < VEH_Train || v->type > VEH_Aircraft) continue;
		if (removing) {
			CloseWindowByKey(WCLS_VEHICLE_VIEW, v->index);
			CloseWindowByKey(WCLS_VEHICLE_DETAILS, v->index);
			CloseWindowByKey(WCLS_VEHICLE_ORDERS, v->index);
			DisposeVehicle(v);
			v->type = 0;
		} else {
			v->owner = new_company;
			if (IsCountedInEngineTotals(v) && v->engine < NUM_ENGINE_COUNTS) GetPlayer(new_company)->engine_counts[v->engine]++;
			if (IsRatedVehicle(v)) v->unit_number = ++next_unit[v->type - VEH_Train];
		}
	}

	for (TileIndex tile = 0; tile < MapSize(); tile++)
		TransferTileOwner(tile, old_company, new_company);

	if (!removing) TransferWindowOwnership(old_company, new_company);

	for (uint c = 0; c < MAX_PLAYERS; c++) {
		for (Owner &o : _players[c].share_owners)
			if (o == old_company) o = PLAYER_SPECTATOR;
	}
	for (Owner &o : old_p->share_owners)
		o = PLAYER_SPECTATOR;

	MarkWholeScreenDirty();
	_acting_player = saved_player;
}

void AcquireCompany(uint8 company)
{
	const Owner buyer = _acting_player;
	PlayerRecord *p = GetPlayer(company);
	PlayerRecord *b = GetPlayer(buyer);

	SetDParam(0, p->name_string);
	SetDParam(1, p->name_number);
	SetDParam(2, (uint32)p->bankruptcy_value);
	AddCompanyNews(COMPANY_NEWS_MERGER, buyer);

	/* The shareholders are noted first: the transfer frees the share slots, and they are paid after it. */
	Owner holders[4];
	std::copy(std::begin(p->share_owners), std::end(p->share_owners), holders);

	TransferCompanyAssets(company, buyer);

	/* Bought through its shares, the company's debts come with it. */
	if (p->bankruptcy_value == 0) {
		b->loan += p->loan;
		p->loan = 0;
	}

	const int64 quarter = ComputeCompanyWorth(company) >> 2;
	for (Owner h : holders) {
		if (!IsValidPlayer(h)) continue;
		PlayerRecord *hp = GetPlayer(h);
		hp->money64 += quarter;
		hp->yearly_expenses[0][EXPENSES_OTHER] -= quarter;
		ClampCompanyMoney(hp);
		InvalidatePlayerWindows(hp);
	}

	p->active = false;
	CloseCompanyWindows(company);
	MarkVehicleListsForRebuild();
}

/* ---- Shares ---- */

/** The other company a share or take-over command names, or null when the command cannot deal with it. */
static PlayerRecord *GetTradedCompany(uint32 p1)
{
	if (p1 >= MAX_PLAYERS) return nullptr;
	/* Trading with oneself or with a company that is gone would hand the acting company to itself. */
	if (!IsValidPlayer(_acting_player) || p1 == _acting_player) return nullptr;
	PlayerRecord *p = GetPlayer(p1);
	return p->active ? p : nullptr;
}

static CommandResult QuarterOfWorth(uint8 company)
{
	return (CommandResult)std::min<int64>(ComputeCompanyWorth(company) >> 2, std::numeric_limits<int32>::max());
}

/** Hands the first of the company's quarters that `from` holds to `to`. */
static void HandOverShare(PlayerRecord *p, Owner from, Owner to)
{
	for (Owner &o : p->share_owners) {
		if (o == from) {
			o = to;
			break;
		}
	}
}

CommandResult CmdAcquireShare(TileIndex, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_OTHER;
	if (!_patch_settings.allow_shares) return CMD_RESULT_FAILED;
	PlayerRecord *p = GetTradedCompany(p1);
	if (p == nullptr) return CMD_RESULT_FAILED;
	if (_this_year - p->founding_year <= 5) return CommandError(STR_7082_SHARES_CAN_T_BE);

	/* The last quarter of a human company is never for sale: its player keeps it. */
	const uint unsold = CountCompanySharesHeldBy(p->index, PLAYER_SPECTATOR);
	if (unsold == 0 || (unsold == 1 && !p->computer)) return 0;

	const CommandResult cost = QuarterOfWorth(p->index);
	if (flags & CMDF_EXECUTE) {
		HandOverShare(p, PLAYER_SPECTATOR, _acting_player);
		if (CountCompanySharesHeldBy(p->index, _acting_player) == 4) {
			p->bankruptcy_value = 0;
			AcquireCompany(p->index);
		}
		MarkWindowDirtyByKey(WCLS_COMPANY, p->index);
	}
	return cost;
}

CommandResult CmdDivestShare(TileIndex, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_OTHER;
	if (!_patch_settings.allow_shares) return CMD_RESULT_FAILED;
	PlayerRecord *p = GetTradedCompany(p1);
	if (p == nullptr) return CMD_RESULT_FAILED;
	if (CountCompanySharesHeldBy(p->index, _acting_player) == 0) return 0;

	const CommandResult v = QuarterOfWorth(p->index);
	if (flags & CMDF_EXECUTE) {
		HandOverShare(p, _acting_player, PLAYER_SPECTATOR);
		MarkWindowDirtyByKey(WCLS_COMPANY, p->index);
	}
	/* The seller gets 127/128 of a quarter of the value. */
	return v / 128 - v;
}

CommandResult CmdTakeOverCompany(TileIndex, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_OTHER;
	PlayerRecord *p = GetTradedCompany(p1);
	/* Only a computer company put up for sale can be bought, and only for the price it was offered at. */
	if (p == nullptr || !p->computer || p->bankruptcy_offer == 0 || p->bankruptcy_value == 0) return CMD_RESULT_FAILED;
	const CommandResult cost = p->bankruptcy_value;
	if (flags & CMDF_EXECUTE) AcquireCompany(p->index);
	return cost;
}

/* ---- Bankruptcy ---- */

void AdvanceCompanyBankruptcy(uint8 company)
{
	PlayerRecord *p = GetPlayer(company);
	if (p->money >= 0) {
		p->bankruptcy_quarters = 0;
		return;
	}
	/* The count stops at its top rather than wrapping back through the stages. */
	if (p->bankruptcy_quarters == 255) return;
	p->bankruptcy_quarters++;

	switch (p->bankruptcy_quarters) {
	case 2:
		AddCompanyNews(COMPANY_NEWS_TROUBLE, company);
		break;

	case 3:
		if (!p->computer) {
			AddCompanyNews(COMPANY_NEWS_TROUBLE, company);
			break;
		}
		/* Offered to the other companies one by one by the computer players' company step. */
		p->bankruptcy_value = (int32)(uint32)ComputeCompanyWorth(company);
		p->bankruptcy_offer = (uint8)(1u << company);
		p->bankruptcy_timeout = 0;
		break;

	case 4:
		CloseCompanyWindows(company);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		AddCompanyNews(COMPANY_NEWS_BANKRUPT, company);
		if (!p->computer) {
			/* A bankrupt player's company is never picked as a buyer and plays on. */
			p->bankruptcy_offer = 0xFF;
			p->bankruptcy_timeout = 1110;
			break;
		}
		TransferCompanyAssets(company, 255);
		p->active = false;
		if (_ai_loop.enabled) AI_DeactivatePlayer(company);
		break;

	default:
		break;
	}
}

/* ---- Company news ---- */

/** Sets the parameters of the item's body (from parameter first on) and returns its headline and body. */
static std::pair<StringId, StringId> PrepareCompanyNews(const NewsEntry *item, uint first)
{
	const uint company = item->string & 0xF;
	const PlayerRecord *p = GetPlayer(company < MAX_PLAYERS ? company : 0);
	switch (item->string >> 4 & 0xF) {
	case COMPANY_NEWS_TROUBLE:
		SetDParam(first, p->name_string);
		SetDParam(first + 1, p->name_number);
		return {STR_7053_COMPANY_IN_TROUBLE, STR_7054_WILL_BE_SOLD_OR};
	case COMPANY_NEWS_MERGER:
		SetDParam(first, item->params[0]);
		SetDParam(first + 1, item->params[1]);
		SetDParam(first + 2, p->name_string);
		SetDParam(first + 3, p->name_number);
		SetDParam(first + 4, item->params[2]);
		return {STR_7056_COMPANY_BOUGHT, item->params[2] == 0 ? STR_7081_HAS_BEEN_TAKEN_OVER : STR_7057_HAS_BEEN_BOUGHT_BY};
	case COMPANY_NEWS_BANKRUPT:
		SetDParam(first, item->params[0]);
		SetDParam(first + 1, item->params[1]);
		return {STR_7059_BANKRUPT, STR_705A_HAS_GONE_BANKRUPT};
	case COMPANY_NEWS_NEW:
		SetDParam(first, p->name_string);
		SetDParam(first + 1, p->name_number);
		for (uint i = 0; first + 2 + i < NUM_DPARAMS && i < lengthof(item->params); i++)
			SetDParam(first + 2 + i, item->params[i]);
		return {STR_705B_NEW_TRANSPORT_COMPANY, STR_705C_STARTS_BUILDING_NEAR};
	default:
		assert(!"company news of an unknown kind");
		return {};
	}
}

uint16 GetNewsStringBankrupcy(const NewsEntry *item)
{
	auto [headline, body] = PrepareCompanyNews(item, 2);
	SetDParam(0, headline);
	SetDParam(1, body);
	return STR_02CE_TICKER_AND_HISTORY_TEXT;
}

void DrawNewsBankrupcy(GuiWindow *w, GuiEvent *)
{
	PaintNewsFrame(w);
	const NewsEntry *item = WindowData<NewsWindowData>(w).item;
	if (item == nullptr) return;
	const uint company = item->string & 0xF;
	const PlayerRecord *p = GetPlayer(company < MAX_PLAYERS ? company : 0);

	DrawPresidentFace(p->face, p->colour, 2, 23);
	GfxFillRect(3, 23, 94, 141, SPRITE_RECOLOUR_FLAG | PALETTE_TO_TRANSPARENT);
	SetDParam(0, p->president_name_string);
	SetDParam(1, p->president_name_number);
	DrawTextWrappedCentred(49, 148, STR_70E1_PRESIDENT_NAME, 94);

	auto [headline, body] = PrepareCompanyNews(item, 0);
	DrawTextCentred(w->width / 2, 1, headline, 0);
	DrawTextWrapped((w->width - 101) / 2 + 98, 90, body, w->width - 101);
}
