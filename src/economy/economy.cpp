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
