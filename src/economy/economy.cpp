/** @file economy.cpp The economy. */
#include "economy/economy.h"
#include "core/settings.h"
#include "core/command.h"
#include "core/player.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/news.h"
#include "window/window.h"

// Stand-in: hands a company's property to another or removes it (255).
void TransferCompanyAssets(uint8, uint8) {}
void InitEconomyState() { ResetLivePrices(); }

static constexpr int32 _base_price_table[NUM_PRICES] = {
    100,    100,  95,    65,  275,  600,  500, 700, 450, 200, 180, 600, 200,  200,  350,  400000, 2000,
    700000, 14000, 65000, 20, 250,  20,   40,  200, 500, 20,  -70, 10,  50,   80,   80,   90,     30,
    10000,  50,   30,    50,  50,   55,   1600, 40,  5600, 5200, 4800, 9600, 1600, 5600, 1000000,
};

/** 0 never scaled, 1 by the running-cost difficulty, 2 by the construction-cost difficulty. */
static constexpr uint8 _price_cost_class[NUM_PRICES] = {
    0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2,
};

int32 _live_prices[NUM_PRICES];
uint16 _live_price_fracs[NUM_PRICES];
uint8 _price_multipliers[NUM_PRICES] = {
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

void ResetLivePrices()
{
	for (uint i = 0; i < NUM_PRICES; i++) {
		int32 price = _base_price_table[i];
		if (_price_cost_class[i] != 0) {
			int32 level = _price_cost_class[i] == 1 ? _opt.diff.vehicle_costs : _opt.diff.construction_cost;
			/* Arithmetic shifts: a negative price (a refund) rounds towards minus infinity. */
			if (level == 0) {
				price = (price * 3) >> 2;
			} else if (level >= 2) {
				price = (price * 9) >> 3;
			}
		}
		uint m = _price_multipliers[i];
		if (m <= 8) {
			price >>= (8 - m);
		} else {
			price = (int32)((uint32)price << (m - 8));
		}
		_live_prices[i] = price;
		_live_price_fracs[i] = 0;
	}
}

int32 _economy_fluct = 1;

// Stand-in: the company's money stands in for its value until the company statistics exist.
int64 ComputeCompanyWorth(uint8 company)
{
	if (company >= MAX_PLAYERS) return 1;
	int64 v = _players[company].money64 - _players[company].loan;
	return v < 1 ? 1 : v;
}

// Stand-in: every company scores 0 until the performance rating exists.
int EvaluateCompanyPerformance(uint8, bool) { return 0; }

// Stand-in: the maximum loan follows the difficulty until the economy state exists.
void RunEconomyMonthly() {}
int32 GetMaxLoan() { return _opt.diff.max_loan * 1000; }
int32 _delivery_rates[12];
uint16 _delivery_rate_fracs[12];

CommandResult CmdAcquireShare(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDivestShare(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdTakeOverCompany(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the company news shows the company's name until the president's face and the headlines are drawn.
uint16 GetNewsStringBankrupcy(const NewsEntry *item)
{
	const PlayerRecord *p = GetPlayer((item->string & 0xF) < MAX_PLAYERS ? item->string & 0xF : 0);
	SetDParam(0, p->name_string);
	SetDParam(1, p->name_number);
	return STR_02D3_THE_INTERACTIVE_COMPANY_S;
}
void DrawNewsBankrupcy(GuiWindow *w, GuiEvent *)
{
	PaintNewsFrame(w);
	const NewsEntry *item = WindowData<NewsWindowData>(w).item;
	if (item == nullptr) return;
	DrawTextWrappedCentred(215, 76, GetNewsStringBankrupcy(item), 426);
}

#include "core/date.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/window.h"
#include "world/station.h"

#include <algorithm>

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
	bool holds_any = false;
	for (const Vehicle *u = front; u != nullptr; u = u->next) {
		if (u->cargo_type == part->cargo_type && u->load != 0 && u->cargo_origin == st->index) return false;
		if (u->load != 0) holds_any = true;
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *w = GetVehicle(i);
		if (w == front || w->type == 0 || w->type > VEH_Aircraft || w->current_order.type != OT_LOADING) continue;
		if (w->last_station != st->index || (w->vehstatus & (VS_STOPPED | VS_CRASHED)) != 0) continue;
		if (w->type == VEH_Train && (w->subtype & TRAIN_SUB_FRONT) == 0) continue;
		bool has_room = false, holds_this = false, w_holds_any = false;
		for (const Vehicle *u = w; u != nullptr; u = u->next) {
			if (u->cargo_type == part->cargo_type && u->load < u->capacity) has_room = true;
			if (u->cargo_type == part->cargo_type && u->load != 0 && u->cargo_origin == st->index) holds_this = true;
			if (u->load != 0) w_holds_any = true;
		}
		if (!has_room) continue;
		if (holds_this || (!holds_any && w_holds_any)) return true;
	}
	return false;
}

// Stand-in: moves the cargo without money: delivered cargo vanishes, unloads and transfers go into the station
// without credit, and no extension callback or trigger runs. Payment comes with the economy.
uint LoadUnloadVehicle(Vehicle *v, bool just_arrived)
{
	if (v->current_order.type != OT_LOADING) return 0;
	v->loading_flags |= 1;
	v->speed = 0;
	Station *st = GetStation(v->last_station);
	if (st == nullptr || !IsValidStation(st)) return 0;
	Owner old_player = _acting_player;
	_acting_player = v->owner;

	const bool gradual = _patch_settings.gradual_loading;
	const uint8 order_flags = v->current_order.flags;
	uint wait = 20;
	bool anything_loaded = false;
	uint result = 0;

	for (Vehicle *u = v; u != nullptr; u = u->next) {
		uint load_amount = _engine_info[u->engine].load_step_amount;
		if (u->capacity == 0 || u->cargo_type >= NUM_STATION_CARGO) continue;
		if (just_arrived) u->loading_flags |= 2;
		GoodsEntry &ge = st->goods[u->cargo_type];
		const uint waiting_before = ge.cargo_word & 0x0FFF;

		if (u->load != 0 && (u->loading_flags & 2) != 0) {
			uint amount = gradual ? std::min<uint>(u->load, load_amount) : u->load;
			v->loading_flags &= ~1;
			bool moved = false;
			if ((ge.cargo_word & 0x8000) != 0 && u->cargo_origin != st->index && (order_flags & OFLAG_TRANSFER) == 0) {
				st->periods_since_unloading = 0;
				if (just_arrived && (u->loading_flags & 4) == 0) u->loading_flags |= 4;
				wait += u->load;
				u->load = (uint16)(u->load - amount);
				result |= 1;
				moved = true;
			} else if ((order_flags & (OFLAG_UNLOAD | OFLAG_TRANSFER)) != 0) {
				st->periods_since_unloading = 0;
				if (just_arrived && (order_flags & OFLAG_TRANSFER) != 0 && (u->loading_flags & 4) == 0) u->loading_flags |= 4;
				wait += u->load;
				uint waiting = ge.cargo_word & 0x0FFF;
				if (waiting == 0) {
					ge.transit_periods = u->cargo_age;
					ge.source_station = u->cargo_origin;
				} else {
					ge.transit_periods = std::max(ge.transit_periods, u->cargo_age);
					if (ge.source_station != st->index) ge.source_station = u->cargo_origin;
				}
				waiting = std::min<uint>(waiting + amount, 4095);
				ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | waiting);
				u->load = (uint16)(u->load - amount);
				result |= 2;
				moved = true;
			}
			if (moved && gradual) continue;
		}

		u->loading_flags &= ~(2 | 4);
		if ((order_flags & OFLAG_UNLOAD) != 0) continue;

		ge.periods_since_pickup = 0;
		ge.last_speed = (uint8)std::min<uint>(LoadingSpeedOf(v), 255);
		ge.last_age = (uint8)std::clamp<int32>(_this_year - u->year_built, 0, 255);
		if (waiting_before == 0 || u->load >= u->capacity) continue;
		if (_patch_settings.improved_load && (order_flags & OFLAG_FULL_LOAD) != 0 && WaitsForOtherVehicle(v, u, st)) continue;

		uint amount = std::min<uint>(u->capacity - u->load, waiting_before);
		if (gradual) amount = std::min(amount, load_amount);
		if (amount < waiting_before) v->loading_flags &= ~1;
		uint waiting = ge.cargo_word & 0x0FFF;
		amount = std::min(amount, waiting);
		u->load = (uint16)(u->load + amount);
		u->cargo_origin = ge.source_station;
		u->cargo_age = ge.transit_periods;
		ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | (waiting - amount));
		st->periods_since_loading = 0;
		st->last_vehicle_kind = u->type;
		wait += amount;
		anything_loaded = true;
		result |= 2;
	}

	if (gradual) {
		static const uint kind_wait[4] = {40, 20, 10, 20};
		uint base = v->type >= VEH_Train && v->type <= VEH_Aircraft ? kind_wait[v->type - VEH_Train] : 20;
		wait = base;
		if ((v->loading_flags & 1) != 0) wait = anything_loaded ? base + 20 : 20;
	}
	v->load_wait = (uint16)std::min<uint>(wait, 0xFFFF);

	if (result != 0) {
		MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
		RedrawStationTiles(st);
		if ((result & 2) != 0) MarkWindowDirtyByKey(WCLS_STATION_VIEW, st->index);
	}
	_acting_player = old_player;
	return result;
}
// Stand-in: no subsidy is awarded yet, so none is dropped.
void CancelSubsidiesOfStation(uint16) {}
void DropIndustrySubsidyOffers(uint16) {}
