/** @file build_vehicle_gui.cpp The purchase windows: what a company can buy in a depot, sorted, with its figures. */
#include "gui/build_vehicle_gui.h"

#include "core/cargo_table.h"
#include "core/date.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/engine_list.h"
#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "newbsx/newbsx.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/aircraft.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/roadveh.h"
#include "vehicle/ship.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/misc_gui.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

/** The remembered sort of a purchase list, kept until the program ends. */
struct PurchaseSort {
	// An index shared by the drop-down texts and the comparator table of the same vehicle kind, so
	// the two arrays must keep one order. The kinds differ: 3 is power for trains but the
	// introduction date for aircraft.
	uint8 criterion;
	// The direction a newly opened window starts with. Each window then holds its own copy, which
	// is why sorting reads the separate field below.
	uint8 descending;
	uint8 reading_descending; ///< the direction the comparators read while a list is sorted
};
static PurchaseSort _train_purchase_sort;
static PurchaseSort _aircraft_purchase_sort;
static const PurchaseSort *_sorting; ///< the sort whose direction the comparators read

// 0xFFFF ends the list and has no comparator. A new criterion needs its sorter at the same index
// in _train_purchase_comparators, and the cap of 8 in BuildTrainPurchaseList must rise with it.
static constexpr StringId _train_purchase_criteria[] = {
    STR_B85A_CRIT_NUMBER,       STR_B85B_CRIT_COST,
    STR_B85C_CRIT_SPEED,        STR_B85D_CRIT_POWER,
    STR_B85E_CRIT_INTRO_DATE,   STR_B85F_CRIT_NAME,
    STR_B860_CRIT_RUNNING_COST, STR_B861_CRIT_RUNNING_COST_POWER,
    STR_B862_CRIT_RELIABILITY,  0xFFFF,
};
// Runs parallel to _aircraft_purchase_comparators, whose last index, 7, is the cap in
// GenerateBuildList.
static constexpr StringId _aircraft_purchase_criteria[] = {
    STR_B85A_CRIT_NUMBER,      STR_B85B_CRIT_COST,       STR_B85C_CRIT_SPEED,
    STR_B85E_CRIT_INTRO_DATE,  STR_B85F_CRIT_NAME,       STR_B860_CRIT_RUNNING_COST,
    STR_B862_CRIT_RELIABILITY, STR_B863_CRIT_PASSENGERS, 0xFFFF,
};

// Narrows a 64-bit amount by saturating instead of wrapping: 3,000,000,000 becomes 2,147,483,647
// rather than a negative price.
int32 ClampedCost(int64 cost)
{
	return (int32)std::clamp<int64>(cost, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
}

/* ---------------------------------------------------------------------------------------------------------------
 * Comparators. They receive pointers to two engine numbers; a descending sort negates the result.
 * ------------------------------------------------------------------------------------------------------------- */

static int Directed(int r)
{
	// Outside SortPurchaseRange the pointer is null and the order stays ascending. A result of 0
	// stays 0 in both directions.
	return _sorting != nullptr && _sorting->reading_descending ? -r : r;
}
static uint16 EngineA(const void *a)
{
	return *(const uint16 *)a;
}

// The unscaled product of price and factor, before the division by 256 that GetPurchaseCosts
// applies. The sorters use it in this form so that small differences are not rounded away. A
// multihead engine counts twice.
static int64 TrainRunningCost(uint e)
{
	const RailVehicleInfo *rvi = RailVehInfo(e);
	int64 cost = (int64)_live_prices[42 + rvi->running_cost_kind] * rvi->running_cost;
	return (rvi->info_flags & RVI_MULTIHEAD) ? cost * 2 : cost;
}
// Doubles the power of a multihead engine, matching the figure DrawPurchaseFactsTrainEngine
// prints, so that the sort agrees with the text.
static int TrainPower(uint e)
{
	const RailVehicleInfo *rvi = RailVehInfo(e);
	return (rvi->info_flags & RVI_MULTIHEAD) ? rvi->power_hp * 2 : rvi->power_hp;
}
// Reduces a 64-bit difference to -1, 0 or 1. A plain cast to int could drop the high bits: a
// difference of 1 << 32 would turn into 0 and read as equal.
static int Sign(int64 v)
{
	return v < 0 ? -1 : v > 0 ? 1 : 0;
}

/** Two formatted engine names; emptied before every sort so that a renamed engine sorts by its new name. */
struct NameCache {
	uint16 engine[2];
	char name[2][64];
};
static NameCache _engine_name_cache;
static void ResetEngineNameCache()
{
	// Clearing the numbers is enough: the old text stays in the buffers, but CachedEngineName
	// rewrites a slot before it returns text for an engine the slot does not hold.
	_engine_name_cache.engine[0] = _engine_name_cache.engine[1] = INVALID_ENGINE;
}
// Formats a name only when the slot holds another engine, which saves work when a sort compares
// one element with many in a row. The pointer is valid until the same slot is asked for a
// different engine, so two names needed at once must use different slots.
static const char *CachedEngineName(uint slot, uint16 e)
{
	if (_engine_name_cache.engine[slot] != e) {
		GetString(_engine_name_cache.name[slot], GetEngineName(e), lastof(_engine_name_cache.name[slot]));
		_engine_name_cache.engine[slot] = e;
	}
	return _engine_name_cache.name[slot];
}

static int TrainEngineNumberSorter(const void *a, const void *b)
{
	// Compares positions in the train purchase list, not engine numbers, so a changed list order
	// shows up here.
	return Directed((int)GetTrainSlotOfEngine(EngineA(a)) - (int)GetTrainSlotOfEngine(EngineA(b)));
}
static int TrainEngineCostSorter(const void *a, const void *b)
{
	// Comparing factors instead of prices is enough because engines and wagons are sorted as
	// separate ranges, and within each range one base price applies to all entries.
	return Directed((int)RailVehInfo(EngineA(a))->cost_factor - (int)RailVehInfo(EngineA(b))->cost_factor);
}
static int TrainEngineSpeedSorter(const void *a, const void *b)
{
	return Directed((int)RailVehInfo(EngineA(a))->max_speed - (int)RailVehInfo(EngineA(b))->max_speed);
}
static int TrainEnginePowerSorter(const void *a, const void *b)
{
	return Directed(TrainPower(EngineA(a)) - TrainPower(EngineA(b)));
}
static int TrainEngineIntroDateSorter(const void *a, const void *b)
{
	return Directed(Sign((int64)GetEngine(EngineA(a))->intro_day - GetEngine(EngineA(b))->intro_day));
}
static int TrainEngineNameSorter(const void *a, const void *b)
{
	char first[64];
	// The first name goes to a local buffer and the second to cache slot 1, so neither overwrites
	// the other. The comparison ignores case.
	GetString(first, GetEngineName(EngineA(a)), lastof(first));
	return Directed(strcasecmp(first, CachedEngineName(1, EngineA(b))));
}
static int TrainEngineRunningCostSorter(const void *a, const void *b)
{
	return Directed(Sign(TrainRunningCost(EngineA(a)) - TrainRunningCost(EngineA(b))));
}
static int TrainEnginePowerVsRunningCostSorter(const void *a, const void *b)
{
	/* The larger running cost per power comes first. */
	const int64 qa = TrainRunningCost(EngineA(a)) / std::max(1, TrainPower(EngineA(a)));
	const int64 qb = TrainRunningCost(EngineA(b)) / std::max(1, TrainPower(EngineA(b)));
	return Directed(Sign(qb - qa));
}
static int TrainEngineReliabilitySorter(const void *a, const void *b)
{
	return Directed((int)GetEngine(EngineA(a))->reliability_level - (int)GetEngine(EngineA(b))->reliability_level);
}

static EngineListComparator *const _train_purchase_comparators[] = {
    TrainEngineNumberSorter,      TrainEngineCostSorter, TrainEngineSpeedSorter,       TrainEnginePowerSorter,
    TrainEngineIntroDateSorter,   TrainEngineNameSorter, TrainEngineRunningCostSorter, TrainEnginePowerVsRunningCostSorter,
    TrainEngineReliabilitySorter,
};

/** Engines before wagons, then by purchase-list position; never reversed. */
static int CompareTrainEnginesWagonsLast(const void *a, const void *b)
{
	// Does without Directed, since this order sets up the split into engines and wagons that the
	// later range sorts depend on.
	const uint16 ea = EngineA(a), eb = EngineA(b);
	const int wa = (RailVehInfo(ea)->info_flags & RVI_WAGON) != 0, wb = (RailVehInfo(eb)->info_flags & RVI_WAGON) != 0;
	if (wa != wb) return wa - wb;
	return (int)GetTrainSlotOfEngine(ea) - (int)GetTrainSlotOfEngine(eb);
}

// Settles equal values by engine number before the direction is applied, so a descending list is
// the exact mirror of the ascending one, ties included.
static int AircraftTieBreak(int r, const void *a, const void *b)
{
	if (r == 0) r = (int)EngineA(a) - (int)EngineA(b);
	return Directed(r);
}
static int AircraftEngineNumberSorter(const void *a, const void *b)
{
	return Directed((int)EngineA(a) - (int)EngineA(b));
}
static int AircraftEngineCostSorter(const void *a, const void *b)
{
	return Directed((int)AircraftVehInfo(EngineA(a))->cost_factor - (int)AircraftVehInfo(EngineA(b))->cost_factor);
}
static int AircraftEngineSpeedSorter(const void *a, const void *b)
{
	return AircraftTieBreak((int)AircraftVehInfo(EngineA(a))->max_speed - (int)AircraftVehInfo(EngineA(b))->max_speed, a, b);
}
static int AircraftEngineIntroDateSorter(const void *a, const void *b)
{
	return AircraftTieBreak(Sign((int64)GetEngine(EngineA(a))->intro_day - GetEngine(EngineA(b))->intro_day), a, b);
}
static int AircraftEngineNameSorter(const void *a, const void *b)
{
	// Both names come from the cache, each in its own slot, as strcmp needs the two texts at the
	// same time.
	return AircraftTieBreak(strcmp(CachedEngineName(0, EngineA(a)), CachedEngineName(1, EngineA(b))), a, b);
}
static int AircraftEngineRunningCostSorter(const void *a, const void *b)
{
	return AircraftTieBreak((int)AircraftVehInfo(EngineA(a))->running_cost - (int)AircraftVehInfo(EngineA(b))->running_cost, a, b);
}
static int AircraftEngineReliabilitySorter(const void *a, const void *b)
{
	return AircraftTieBreak((int)GetEngine(EngineA(a))->reliability_level - (int)GetEngine(EngineA(b))->reliability_level, a, b);
}
static int AircraftEngineCargoSorter(const void *a, const void *b)
{
	return AircraftTieBreak((int)AircraftVehInfo(EngineA(a))->passenger_capacity - (int)AircraftVehInfo(EngineA(b))->passenger_capacity, a,
	                        b);
}

static EngineListComparator *const _aircraft_purchase_comparators[] = {
    AircraftEngineNumberSorter, AircraftEngineCostSorter,        AircraftEngineSpeedSorter,       AircraftEngineIntroDateSorter,
    AircraftEngineNameSorter,   AircraftEngineRunningCostSorter, AircraftEngineReliabilitySorter, AircraftEngineCargoSorter,
};

/* ---------------------------------------------------------------------------------------------------------------
 * Purchase information.
 * ------------------------------------------------------------------------------------------------------------- */

/** The engine's file may add a text of its own below the purchase details; the height it took. */
static int DrawExtensionPurchaseText(int x, int y, int width, uint engine)
{
	// The callback's answer is an offset into the texts from 0xD000 on: 5 selects 0xD005 among the
	// strings of the engine's own file. 0xFFFF means no text, and the height of 0 leaves the next
	// line where it was.
	uint16 cb = RunVehicleCallback(0x23, 0, 0, engine, nullptr);
	if (cb == 0xFFFF) return 0;
	return DrawTextWrapped(x, y, FindBSXStringId(GetEngineBSXID(engine), (uint16)(0xD000 + cb)), width);
}

static int32 PurchaseCost(uint cost_factor, uint price)
{
	// Divides by 256 in two steps, 8 before the multiplication and 32 after, so the low three bits
	// of the price are lost first. Factor 64 at price 1007 gives 125 * 64 >> 5 = 250, where one
	// shift at the end would give 251.
	return ClampedCost((int64)cost_factor * (_live_prices[price] >> 3) >> 5);
}
static int32 RunningCost(uint factor, uint price)
{
	// Multiplies in 64 bits and divides by 256 once at the end: factor 100 at price 5000 gives
	// 500000 >> 8 = 1953.
	return ClampedCost((int64)factor * _live_prices[price] >> 8);
}
static int32 IntroYear(uint e)
{
	DateParts d;
	SplitDate(GetEngine(e)->intro_day, &d);
	return d.year;
}

// The purchase windows take their prices and running costs from here. The engine number alone
// decides the vehicle type, and with it the entries of _live_prices that apply; an unknown type
// costs 0.
PurchaseCosts GetPurchaseCosts(uint e)
{
	switch (GetEngineSlotType(e)) {
		case VEH_Train: {
			const RailVehicleInfo *rvi = RailVehInfo(e);
			// Wagons use a base price of their own, a single shift, and no running cost. This test
			// has to come before the engine formula below.
			if (rvi->info_flags & RVI_WAGON) return {ClampedCost((int64)rvi->cost_factor * _live_prices[16] >> 8), 0};
			return {PurchaseCost(rvi->cost_factor, 15), ClampedCost(TrainRunningCost(e) >> 8)};
		}
		case VEH_Road: return {PurchaseCost(RoadVehInfo(e)->cost_factor, 18), RunningCost(RoadVehInfo(e)->running_cost, 46)};
		case VEH_Ship: return {PurchaseCost(ShipVehInfo(e)->cost_factor, 19), RunningCost(ShipVehInfo(e)->running_cost, 47)};
		case VEH_Aircraft:
			return {PurchaseCost(AircraftVehInfo(e)->cost_factor, 17), RunningCost(AircraftVehInfo(e)->running_cost, 45)};
		default: return {0, 0};
	}
}

/** Introduction year and life, reliability, the extension text: the lines that close every kind's facts. */
static int DrawCommonFacts(int x, int y, int width, uint e)
{
	// The parameters are shared slots that the next DrawText reads, so they are set afresh before
	// each line and must not be filled ahead for a later one.
	SetDParam(0, (uint32)IntroYear(e));
	SetDParam(1, GetEngine(e)->life_years);
	DrawText(x, y, STR_B882_INFO_DESIGNED_LIFE, 0);
	y += 10;
	// Scales a 16-bit fraction to a percentage, multiplying first: 49152 * 100 >> 16 = 75. The
	// highest 16-bit value, 65535, shows as 99.
	SetDParam(0, (uint32)GetEngine(e)->reliability_level * 100 >> 16);
	DrawText(x, y, STR_B883_INFO_RELIABILITY, 0);
	y += 10;
	// The extension text has a variable height, so it goes last and its height is added for
	// whatever the caller draws below.
	y += DrawExtensionPurchaseText(x, y, width, e);
	return y;
}

/** The climate's cargo slot of a refit-mask bit, 255 when the climate has none. */
static uint CargoSlotOfRefitBit(uint bit)
{
	for (uint i = 0; i < NUM_CARGO; i++) {
		// Refit masks number cargoes the same way in every climate, while slots are numbered per
		// climate; this table links the two.
		if (_global_cargo_id[_opt.landscape][i] == bit) return i;
	}
	return 255;
}

/** Appends text to a bounded buffer; the buffer stays terminated. */
static void AppendBounded(char *buffer, size_t size, const char *text)
{
	const size_t len = strlen(buffer);
	// A full buffer takes nothing more. The test also keeps size - len - 1 from wrapping, since
	// both are unsigned.
	if (len + 1 >= size) return;
	// strncat writes a terminator after the characters it copies, so one byte is held back: with
	// 120 of 128 bytes used, at most 7 characters fit.
	strncat(buffer, text, size - len - 1);
}
static void AppendString(char *buffer, size_t size, StringId id)
{
	char tmp[128];
	GetString(tmp, id, lastof(tmp));
	AppendBounded(buffer, size, tmp);
}

// Turns the refit mask into one line of text, in the shorter of two forms: the cargoes it allows,
// or all except those it lacks. With fewer than two cargoes there is nothing to choose, so it
// returns false and leaves an empty string. The buffer must hold at least one byte; text that does
// not fit is cut off.
bool FormatRefitCargoSummary(char *buffer, size_t size, uint engine)
{
	const uint32 mask = _engine_info[engine].refit_cargo_mask;
	buffer[0] = '\0';
	if (std::popcount(mask) < 2) return false;
	uint32 climate = 0;
	for (uint i = 0; i < NUM_CARGO; i++) {
		const uint8 g = _global_cargo_id[_opt.landscape][i];
		// A shift by 32 or more is undefined for a 32-bit value, so cargo ids beyond the mask are
		// left out.
		if (g < 32) climate |= 1u << g;
	}
	AppendString(buffer, size, STR_B889_REFIT_LEAD_IN);
	if (mask == climate) {
		AppendString(buffer, size, STR_B88A_REFIT_ALL_CARGOS);
		return true;
	}
	uint32 listed = mask;
	// The exclusive or marks the bits in which mask and climate differ. With 12 cargoes in the
	// climate and 10 of them in the mask, 2 bits differ, and naming those 2 is shorter than naming
	// 10.
	if (std::popcount(mask ^ climate) < std::popcount(mask)) {
		AppendString(buffer, size, STR_B88B_REFIT_ALL_EXCEPT);
		listed = mask ^ climate;
	}
	bool first = true;
	for (uint bit = 0; bit < 32; bit++) {
		if (!(listed & (1u << bit))) continue;
		const uint slot = CargoSlotOfRefitBit(bit);
		// A bit without a slot in this climate has no name to print. It is skipped before the
		// separator is written, so no separator is left without a cargo after it.
		if (slot == 255) continue;
		if (!first) AppendString(buffer, size, STR_B88C_REFIT_SEPARATOR);
		AppendString(buffer, size, _cargoc[slot].name);
		first = false;
	}
	return true;
}

// Returns the height drawn, or 0 when there is no summary. The text is formatted into a local
// buffer and goes to the wrapping routine through a temporary string id.
int DrawRefitCargoSummary(int x, int y, int width, uint engine)
{
	char buffer[128];
	if (!FormatRefitCargoSummary(buffer, sizeof(buffer), engine)) return 0;
	return DrawTextWrapped(x, y, AllocTempStringId(buffer), width);
}

/** A purchase fact line each: the price with the top speed, and the running cost; they return the next line's y. */
static int DrawCostAndSpeedFact(int x, int y, uint engine, uint speed)
{
	SetDParam(0, (uint32)GetPurchaseCosts(engine).cost);
	SetDParam(1, speed);
	DrawText(x, y, STR_B887_INFO_COST_SPEED, 0);
	return y + 10;
}
static int DrawRunningCostFact(int x, int y, int32 running)
{
	SetDParam(0, (uint32)running);
	DrawText(x, y, STR_B87E_INFO_RUNNING_COST, 0);
	return y + 10;
}

// Draws the facts of an engine from y downwards, one line per 10 pixels, leaving out lines that do
// not apply. A multihead engine shows doubled weight, power and capacity. Its running cost is
// already doubled by TrainRunningCost and must not be doubled again here.
void DrawPurchaseFactsTrainEngine(int x, int y, int width, uint e)
{
	const RailVehicleInfo *rvi = RailVehInfo(e);
	const int multi = (rvi->info_flags & RVI_MULTIHEAD) ? 2 : 1;
	const PurchaseCosts costs = GetPurchaseCosts(e);
	SetDParam(0, (uint32)costs.cost);
	SetDParam(1, (uint32)(rvi->weight_tons * multi));
	DrawText(x, y, STR_B87C_INFO_COST_WEIGHT, 0);
	y += 10;
	SetDParam(0, rvi->max_speed);
	SetDParam(1, (uint32)(rvi->power_hp * multi));
	DrawText(x, y, STR_B87D_INFO_SPEED_POWER, 0);
	y += 10;
	y = DrawRunningCostFact(x, y, costs.running);
	if (rvi->wagon_power_bonus != 0) {
		SetDParam(0, rvi->wagon_power_bonus);
		SetDParam(1, rvi->wagon_weight_bonus);
		DrawText(x, y, STR_B87F_INFO_POWERED_WAGONS, 0);
		y += 10;
	}
	if (rvi->capacity != 0) {
		SetDParam(0, rvi->cargo_type);
		// Articulated parts count as further units of the same capacity: 40 with one extra part on
		// a multihead engine gives 40 * (1 + 1) * 2 = 160.
		SetDParam(1, (uint32)(rvi->capacity * (1 + QueryArticulatedPartCount(e)) * multi));
		DrawText(x, y, STR_B881_INFO_CAPACITY_REFIT, 0);
	} else {
		// Cargo 255 with amount 0 stands for no capacity; the engine's cargo type would otherwise
		// be shown with an empty amount.
		SetDParam(0, 255);
		SetDParam(1, 0);
		DrawText(x, y, STR_B880_INFO_CAPACITY, 0);
	}
	y += 10;
	y = DrawCommonFacts(x, y, width, e);
	if (rvi->capacity != 0) DrawRefitCargoSummary(x, y, width, e);
}

// Wagons have a shorter set of facts than engines: neither running cost, introduction year nor
// reliability is drawn. The extension text is therefore called for directly instead of through
// DrawCommonFacts.
void DrawPurchaseFactsWagon(int x, int y, int width, uint e)
{
	const RailVehicleInfo *rvi = RailVehInfo(e);
	SetDParam(0, (uint32)GetPurchaseCosts(e).cost);
	DrawText(x, y, STR_B884_INFO_COST, 0);
	y += 10;
	// Keeps the table lookup in range; a cargo type beyond the table adds no weight to the loaded
	// figure.
	const uint cargo_weight = rvi->cargo_type < NUM_CARGO ? _cargoc[rvi->cargo_type].weight : 0;
	SetDParam(0, rvi->weight_tons);
	// Cargo weight is counted in sixteenths of a ton. An empty weight of 20 with 30 units of
	// weight 4 gives 20 + 120 / 16 = 27, the fraction being dropped.
	SetDParam(1, rvi->weight_tons + rvi->capacity * cargo_weight / 16);
	DrawText(x, y, STR_B885_INFO_WAGON_WEIGHT, 0);
	y += 10;
	SetDParam(0, rvi->capacity != 0 ? rvi->cargo_type : 255);
	SetDParam(1, (uint32)(rvi->capacity * (1 + QueryArticulatedPartCount(e))));
	DrawText(x, y, _engine_info[e].refit_cargo_mask != 0 ? STR_B881_INFO_CAPACITY_REFIT : STR_B880_INFO_CAPACITY, 0);
	y += 10;
	// A top speed of 0 means the wagon sets no limit. The line is also left out while the setting
	// is off, as the limit then has no effect.
	if (rvi->max_speed != 0 && _patch_settings.wagon_speed_limits) {
		SetDParam(0, rvi->max_speed);
		DrawText(x, y, STR_B886_INFO_WAGON_SPEED, 0);
		y += 10;
	}
	y += DrawExtensionPurchaseText(x, y, width, e);
	DrawRefitCargoSummary(x, y, width, e);
}

void DrawPurchaseFactsRoadVeh(int x, int y, int width, uint e)
{
	const RoadVehicleInfo *rvi = RoadVehInfo(e);
	// The stored speed is halved for display, as for ships: 96 is shown as 48. Train speeds are
	// passed on unchanged.
	y = DrawCostAndSpeedFact(x, y, e, rvi->max_speed / 2u);
	y = DrawRunningCostFact(x, y, GetPurchaseCosts(e).running);
	SetDParam(0, rvi->cargo_type);
	SetDParam(1, rvi->capacity);
	DrawText(x, y, _engine_info[e].refit_cargo_mask != 0 ? STR_B881_INFO_CAPACITY_REFIT : STR_B880_INFO_CAPACITY, 0);
	y += 10;
	y = DrawCommonFacts(x, y, width, e);
	DrawRefitCargoSummary(x, y, width, e);
}

void DrawPurchaseFactsShip(int x, int y, int width, uint e)
{
	const ShipVehicleInfo *svi = ShipVehInfo(e);
	y = DrawCostAndSpeedFact(x, y, e, svi->max_speed / 2u);
	SetDParam(0, svi->cargo_type);
	SetDParam(1, svi->capacity);
	DrawText(x, y, svi->refittable ? STR_B881_INFO_CAPACITY_REFIT : STR_B880_INFO_CAPACITY, 0);
	y += 10;
	y = DrawRunningCostFact(x, y, GetPurchaseCosts(e).running);
	y = DrawCommonFacts(x, y, width, e);
	if (svi->refittable) DrawRefitCargoSummary(x, y, width, e);
}

void DrawPurchaseFactsAircraft(int x, int y, int width, uint e)
{
	const AircraftVehicleInfo *avi = AircraftVehInfo(e);
	// Multiplies before dividing to keep the precision: a stored 74 gives 9472 / 10 = 947, while
	// 128 / 10 rounded first would give 888.
	y = DrawCostAndSpeedFact(x, y, e, avi->max_speed * 128u / 10u);
	const uint8 cargo = GetFirstRefitCargo(e);
	// Cargo 0 and the 255 marker both lead to the line with passengers and mail. Another first
	// refit cargo is shown alone, with the capacity worked out for that cargo.
	if (cargo != 0 && cargo != 255) {
		SetDParam(0, cargo);
		SetDParam(1, AircraftDefaultCargoCapacity(cargo, e));
		DrawText(x, y, STR_B880_INFO_CAPACITY, 0);
	} else {
		SetDParam(0, avi->passenger_capacity);
		SetDParam(1, avi->mail_capacity);
		DrawText(x, y, STR_B888_INFO_AIRCRAFT_CAPACITY, 0);
	}
	y += 10;
	y = DrawRunningCostFact(x, y, GetPurchaseCosts(e).running);
	y = DrawCommonFacts(x, y, width, e);
	DrawRefitCargoSummary(x, y, width, e);
}

// Picks the drawing function by the engine's own type, so a caller needs no more than an engine
// number. Trains are split once more by the wagon flag, because wagons and engines share one type.
void DrawVehiclePurchaseInfo(int x, int y, int width, uint engine)
{
	switch (GetEngineSlotType(engine)) {
	case VEH_Train:
		if (RailVehInfo(engine)->info_flags & RVI_WAGON) {
			DrawPurchaseFactsWagon(x, y, width, engine);
		} else {
			DrawPurchaseFactsTrainEngine(x, y, width, engine);
		}
		break;
	case VEH_Road:
		DrawPurchaseFactsRoadVeh(x, y, width, engine);
		break;
	case VEH_Ship:
		DrawPurchaseFactsShip(x, y, width, engine);
		break;
	case VEH_Aircraft:
		DrawPurchaseFactsAircraft(x, y, width, engine);
		break;
	default:
		break;
	}
}

/* ---------------------------------------------------------------------------------------------------------------
 * The buy callbacks.
 * ------------------------------------------------------------------------------------------------------------- */

/** The new vehicle takes the orders stashed when a vehicle was sold from its depot; then its view opens. */
static const Vehicle *TakeNewVehicle()
{
	if (!IsValidVehicleIndex(_new_vehicle_index)) return nullptr;
	const Vehicle *v = GetVehicle(_new_vehicle_index);
	// Tile 0 means nothing is stashed. The tile is reset when the orders are used, so they go to
	// one vehicle and the next purchase in the same depot starts without them.
	if (_stashed_orders_tile != 0 && v->tile == _stashed_orders_tile) {
		_stashed_orders_tile = 0;
		ReapplyStashedOrders(v, &_stashed_orders);
	}
	return v;
}

void AfterBuyRailEngine(bool success, TileIndex, uint32, uint32)
{
	if (!success) return;
	if (const Vehicle *v = TakeNewVehicle(); v != nullptr) OpenTrainWindow(v);
}

void AfterBuyRoadVeh(bool success, TileIndex, uint32, uint32)
{
	if (!success) return;
	if (const Vehicle *v = TakeNewVehicle(); v != nullptr) OpenRoadVehWindow(v);
}

void AfterBuyShip(bool success, TileIndex, uint32, uint32)
{
	if (!success) return;
	if (const Vehicle *v = TakeNewVehicle(); v != nullptr) OpenShipWindow(v);
}

void AfterBuildAircraft(bool success, TileIndex, uint32, uint32)
{
	if (!success) return;
	if (const Vehicle *v = TakeNewVehicle(); v != nullptr) OpenAircraftWindow(v);
}

// Wagons do not go through TakeNewVehicle: stashed orders stay for the next engine, and no vehicle
// window opens. The wagon is instead appended to the train in the depot if the choice is clear.
void AfterBuyRailWagon(bool success, TileIndex tile, uint32, uint32)
{
	if (!success || !IsValidVehicleIndex(_new_vehicle_index)) return;
	const Vehicle *wagon = GetVehicle(_new_vehicle_index);
	/* A wagon bought where exactly one train stands joins that train. */
	const Vehicle *found = nullptr;
	for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		// The type is tested first because the rail fields apply to trains alone. Front engines
		// stand for whole trains, and the track test keeps to those inside the depot.
		if (v->type != VEH_Train || !IsFrontEngine(v) || v->tile != tile || v->u.rail.track != TRACK_IN_DEPOT) continue;
		// With a second train in the depot the target would be a guess, so the wagon stays where
		// it was bought.
		if (found != nullptr) return;
		found = v;
	}
	if (found == nullptr) return;
	const Vehicle *last = GetEndOfVehicleChain(const_cast<Vehicle *>(found));
	// Packs both vehicle numbers into one parameter, the wagon in the low half and the train's
	// last vehicle in the high half: wagon 5 behind vehicle 9 gives 5 | 9 << 16 = 589829.
	DoCommandP(0, wagon->index | (uint32)last->index << 16, 0, nullptr, CMD_MOVE_RAIL_VEHICLE);
	MarkVehicleListsForRebuild();
}

/* ---------------------------------------------------------------------------------------------------------------
 * The windows.
 * ------------------------------------------------------------------------------------------------------------- */

/** Widget positions of the four templates: trains and aircraft have the sort row, road vehicles and ships do not. */
struct PurchaseKind {
	uint8 type;
	uint8 sort_dir, criterion, criterion_arrow; ///< 0xFF: none
	// Indexes into the window's widget array. They follow from the order of the widget macros
	// further down, so a widget added or moved there means new numbers here.
	uint8 matrix, scrollbar, info, build, rename;
	// The row height in pixels and the rows shown at opening. Their product must equal the height
	// of the grid widget: 4 * 14 = 56 for trains, from 26 to 81.
	uint8 row_height, rows;
	StringId build_text, rename_caption, err_buy, err_rename;
	uint8 cmd_buy;
	// Text and picture positions within a row: x counts from the window's left edge, the dy values
	// from the top of the row.
	int name_x, name_dy, image_x, image_dy;
};

// KindOf indexes this table with the type minus VEH_Train, so the entries must stay in the order
// of the vehicle types.
static constexpr PurchaseKind _purchase_kinds[4] = {
    {VEH_Train,
     2,
     3,
     4,
     5,
     6,
     7,
     8,
     9,
     14,
     4,
     STR_B86D_PURCHASE_BUILD_VEHICLE,
     STR_B873_PURCHASE_RENAME_TRAIN,
     STR_B83D_ERR_BUY_TRAIN,
     STR_B877_ERR_RENAME_TRAIN_TYPE,
     CMD_BUY_RAIL_VEH,
     60,
     3,
     30,
     7},
    {VEH_Road,
     0xFF,
     0xFF,
     0xFF,
     2,
     3,
     4,
     5,
     6,
     14,
     8,
     STR_B86D_PURCHASE_BUILD_VEHICLE,
     STR_B874_PURCHASE_RENAME_ROAD,
     STR_B83E_ERR_BUY_ROAD,
     STR_B878_ERR_RENAME_ROAD_TYPE,
     CMD_BUY_ROAD_VEH,
     60,
     3,
     30,
     7},
    {VEH_Ship,
     0xFF,
     0xFF,
     0xFF,
     2,
     3,
     4,
     5,
     6,
     24,
     4,
     STR_B86E_PURCHASE_BUILD_SHIP,
     STR_B875_PURCHASE_RENAME_SHIP,
     STR_B83F_ERR_BUY_SHIP,
     STR_B879_ERR_RENAME_SHIP_TYPE,
     CMD_BUY_SHIP,
     77,
     8,
     37,
     11},
    {VEH_Aircraft,
     2,
     3,
     4,
     5,
     6,
     7,
     8,
     9,
     24,
     4,
     STR_B86F_PURCHASE_BUILD_AIRCRAFT,
     STR_B876_PURCHASE_RENAME_AIRCRAFT,
     STR_B840_ERR_BUY_AIRCRAFT,
     STR_B87A_ERR_RENAME_AIRCRAFT_TYPE,
     CMD_BUILD_AIRCRAFT,
     64,
     8,
     31,
     11},
};

/** The per-class data of a purchase window. */
struct PurchaseData {
	// Selects the PurchaseKind and decides which of the fields below are in use.
	// OpenPurchaseWindow sets it before anything else reads the data.
	uint8 type;
	uint8 filter; ///< trains: the depot's rail type, 4 all; aircraft: 0 aeroplanes, 1 all, 2 helicopters
	// This window's own copy of direction and criterion. Changes are written back to the
	// remembered sort, but other open windows keep theirs.
	uint8 descending;
	uint8 criterion;
	int16 sel_row;     ///< road vehicles and ships
	uint16 sel_engine; ///< INVALID_ENGINE none
	// The engine whose name is being edited. It is kept apart from the selection, which may move
	// while the text box is open.
	uint16 rename_engine;
	EngineIdList list; ///< trains and aircraft
};

static PurchaseData &DataOf(GuiWindow *w)
{
	return WindowData<PurchaseData>(w);
}
static const PurchaseKind &KindOf(uint8 type)
{
	// The types index a table of four, so another value would read outside it.
	assert(type >= VEH_Train && type <= VEH_Aircraft);
	return _purchase_kinds[type - VEH_Train];
}
static bool IsSorted(uint8 type)
{
	return type == VEH_Train || type == VEH_Aircraft;
}
static PurchaseSort &SortOf(uint8 type)
{
	// Whatever is not a train gets the aircraft sort, so callers make sure that the type is a
	// sorted one first.
	return type == VEH_Train ? _train_purchase_sort : _aircraft_purchase_sort;
}

// Sorts num entries from begin on. The comparators take no context argument, so direction and name
// cache reach them through file-level state, which is set up before the sort. The pointer is
// cleared afterwards so that Directed does not reverse a later comparison made outside this
// function.
static void SortPurchaseRange(PurchaseData &d, EngineListComparator *cmp, uint begin, uint num)
{
	PurchaseSort &s = SortOf(d.type);
	// Takes the window's direction, not the remembered one, which another window of the same kind
	// may have changed since.
	s.reading_descending = d.descending;
	_sorting = &s;
	ResetEngineNameCache();
	EngList_SortPartial(&d.list, cmp, begin, num);
	_sorting = nullptr;
}

/** The rail type a train purchase list shows: its depot's, read afresh because a conversion may change it; 4 lists all. */
static uint8 TrainPurchaseFilter(TileIndex tile)
{
	return tile != 0 && IsTileType(tile, MP_RAILWAY) ? (uint8)GetRailType(tile) : 4;
}

// Rebuilds the list in three steps: collect what the company can buy for the depot's rail type,
// put the engines before the wagons, then sort each group on its own. Wagons therefore stay below
// the engines for every criterion and in both directions.
static void BuildTrainPurchaseList(GuiWindow *w)
{
	PurchaseData &d = DataOf(w);
	d.filter = TrainPurchaseFilter(w->window_number);
	EngList_Clear(&d.list);
	uint engines = 0, wagons = 0;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		// Tests whether the engine's rail type draws power on the depot's track: with filter 1 and
		// a powered mask of 3, (3 >> 1) & 1 is 1 and the engine is listed. Filter 4 skips the
		// test.
		if (d.filter < 4 && !((GetRailTypeInfo(GetEngine(e)->railtype)->powered_railtypes >> d.filter) & 1)) continue;
		if (!CanPlayerBuildEngine(e, VEH_Train, _interactive_player)) continue;
		EngList_Append(&d.list, (EngineID)e);
		if (RailVehInfo(e)->info_flags & RVI_WAGON) {
			wagons++;
		} else {
			engines++;
		}
	}
	// Must run before the range sorts below, which rely on the first entries, as many as were
	// counted, being engines.
	EngList_SortAll(&d.list, CompareTrainEnginesWagonsLast);
	EngineListComparator *cmp = _train_purchase_comparators[std::min<uint>(d.criterion, 8)];
	SortPurchaseRange(d, cmp, 0, engines);
	// With 12 engines and 30 wagons the first sort covers positions 0 to 11 and this one 12 to 41.
	SortPurchaseRange(d, cmp, engines, wagons);
}

// The aircraft counterpart of BuildTrainPurchaseList, with a single range to sort. The window's
// filter must be set beforehand, as it is not derived here.
static void GenerateBuildList(GuiWindow *w)
{
	PurchaseData &d = DataOf(w);
	EngList_Clear(&d.list);
	bool sel_listed = false;
	for (uint e = AIRCRAFT_ENGINES_INDEX; e < NUM_ENGINES; e++) {
		if (!CanPlayerBuildEngine(e, VEH_Aircraft, _interactive_player)) continue;
		const bool helicopter = AircraftVehInfo(e)->subtype == 0;
		if ((d.filter == 0 && helicopter) || (d.filter == 2 && !helicopter)) continue;
		EngList_Append(&d.list, (EngineID)e);
		sel_listed |= e == d.sel_engine;
	}
	// A selected aircraft that has left the list is deselected, so neither its facts nor the buy
	// button refer to an engine that is not shown.
	if (!sel_listed) d.sel_engine = INVALID_ENGINE;
	const uint n = EngList_Length(&d.list);
	SortPurchaseRange(d, _aircraft_purchase_comparators[std::min<uint>(d.criterion, 7)], 0, n);
}

// Meant for the two kinds that keep a list. Road vehicles and ships would fall into the aircraft
// branch with a list that was not initialised, so callers check IsSorted first.
static void RebuildPurchaseList(GuiWindow *w)
{
	if (DataOf(w).type == VEH_Train) {
		BuildTrainPurchaseList(w);
	} else {
		GenerateBuildList(w);
	}
	MarkWindowDirty(w);
}

/** The engines the window lists now, in order. */
static uint ListedEngines(GuiWindow *w, uint16 *out, uint max)
{
	PurchaseData &d = DataOf(w);
	if (IsSorted(d.type)) {
		const uint n = std::min(max, EngList_Length(&d.list));
		std::copy_n(EngList_Items(&d.list), n, out);
		return n;
	}
	const uint first = d.type == VEH_Road ? ROAD_ENGINES_INDEX : SHIP_ENGINES_INDEX;
	const uint last = d.type == VEH_Road ? ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES : SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES;
	uint n = 0;
	for (uint e = first; e < last && n < max; e++) {
		if (CanPlayerBuildEngine(e, d.type, _interactive_player)) out[n++] = (uint16)e;
	}
	return n;
}

uint GetPurchaseListEngines(const GuiWindow *w, const uint16 **engines)
{
	// One static buffer serves all calls, so the engines must be used or copied before the next
	// call, even one for another window.
	static uint16 listed[NUM_ENGINES];
	const uint n = ListedEngines(const_cast<GuiWindow *>(w), listed, NUM_ENGINES);
	*engines = listed;
	return n;
}

static void DrawEngineImage(uint8 type, int x, int y, uint e)
{
	DrawEngineImageWithPalette(type, x, y, e, GetEngineColourPalette(e, _interactive_player));
}

// Takes the palette from the caller, while DrawEngineImage uses the colours of the interactive
// player. Types other than train, road vehicle and ship are drawn as aircraft.
void DrawEngineImageWithPalette(uint8 type, int x, int y, uint e, uint32 pal)
{
	switch (type) {
	case VEH_Train:
		DrawTrainEngineSprite(x, y, e, pal);
		break;
	case VEH_Road:
		DrawRoadVehicleEngineSprite(x, y, e, pal);
		break;
	case VEH_Ship:
		DrawShipEngineSprite(x, y, e, pal);
		break;
	default:
		DrawAircraftEngineSprite(x, y, e, pal);
		break;
	}
}

static StringId TrainPurchaseCaption(uint8 filter)
{
	static constexpr StringId captions[5] = {STR_B84F_PURCHASE_CAPTION_RAIL, STR_B850_PURCHASE_CAPTION_ELRAIL,
	                                         STR_B851_PURCHASE_CAPTION_MONORAIL, STR_B852_PURCHASE_CAPTION_MAGLEV,
	                                         STR_B853_PURCHASE_CAPTION_ALL_RAIL};
	// The filter values 0 to 3 are rail types and 4 stands for all of them. A larger value is
	// capped, so it shows the general caption.
	return captions[std::min<uint>(filter, 4)];
}

static void DrawPurchaseWindow(GuiWindow *w)
{
	PurchaseData &d = DataOf(w);
	const PurchaseKind &k = KindOf(d.type);
	uint16 engines[NUM_ENGINES];
	const uint n = ListedEngines(w, engines, NUM_ENGINES);
	// Set before the widgets are drawn, so that the scrollbar matches the current number of
	// engines.
	SetVerticalScrollItems(w, n);
	if (!IsSorted(d.type)) {
		const uint row = (uint)d.sel_row;
		// Road vehicles and ships remember a row, and each redraw turns it into an engine. If the
		// row lies past the end of the list, nothing is selected. PurchaseClick reads the engine
		// stored here.
		d.sel_engine = d.sel_row >= 0 && row < n ? engines[row] : INVALID_ENGINE;
	}
	// Window number 0 means that the list was opened without a depot, so there is nowhere to
	// build.
	SetWidgetDisabled(w, k.build, w->window_number == 0);
	// The caption is worked out at every redraw because the rail type under the depot may have
	// changed since the window opened.
	if (d.type == VEH_Train) w->widgets[1].data = TrainPurchaseCaption(TrainPurchaseFilter(w->window_number));
	DrawWindowWidgets(w);

	if (IsSorted(d.type)) {
		const StringId *names = d.type == VEH_Train ? _train_purchase_criteria : _aircraft_purchase_criteria;
		DrawText(85, 15, names[d.criterion], 16);
		DrawRawText(d.descending ? "\xEE\x8A\xAA" : "\xEE\x8A\x80", 69, 15, 16);
	}

	const int top = w->widgets[k.matrix].top;
	// Stops at the end of the list or of the visible rows, whichever comes first, so a short list
	// leaves empty rows.
	for (uint i = w->vscroll.first, r = 0; i < n && r < w->vscroll.visible; i++, r++) {
		const uint e = engines[i];
		const int y = top + (int)r * k.row_height;
		SetDParam(0, GetEngineName(e));
		DrawText(k.name_x, y + k.name_dy, STR_B87B_ENGINE_NAME, e == d.sel_engine ? 12 : 16);
		DrawEngineImage(d.type, k.image_x, y + k.image_dy, e);
	}

	if (d.sel_engine != INVALID_ENGINE) {
		const GuiWidget &info = w->widgets[k.info];
		DrawVehiclePurchaseInfo(2, info.top + 1, info.right - info.left - 2, d.sel_engine);
	}
}

static void PurchaseClick(GuiWindow *w, GuiEvent *e)
{
	PurchaseData &d = DataOf(w);
	const PurchaseKind &k = KindOf(d.type);
	const int widget = e->widget;
	if (widget < 0) return;
	if (IsSorted(d.type) && widget == k.sort_dir) {
		d.descending ^= 1;
		// Remembered for windows opened later; the list is then sorted again with the window's own
		// flag.
		SortOf(d.type).descending = d.descending;
		RebuildPurchaseList(w);
	} else if (IsSorted(d.type) && (widget == k.criterion || widget == k.criterion_arrow)) {
		// Opens the list and returns; the choice arrives later as WEV_LIST_CHOSEN in
		// PurchaseWndProc.
		OpenDropDownList(w, d.type == VEH_Train ? _train_purchase_criteria : _aircraft_purchase_criteria, d.criterion, k.criterion_arrow, 0,
		                 0);
	} else if (widget == k.matrix) {
		const int top = w->widgets[k.matrix].top;
		// A point above the grid would give a negative difference, which turns into a huge row
		// number once cast to unsigned.
		if (e->y < top) return;
		const uint row = (uint)(e->y - top) / k.row_height;
		if (IsSorted(d.type)) {
			const uint pos = w->vscroll.first + row;
			// A click below the last engine clears the selection. The list is already at hand
			// here, so the engine is stored directly instead of a row.
			d.sel_engine = row < w->vscroll.visible && pos < EngList_Length(&d.list) ? EngList_Items(&d.list)[pos] : INVALID_ENGINE;
		} else if (row < w->vscroll.visible) {
			d.sel_row = (int16)(row + w->vscroll.first);
		}
		MarkWindowDirty(w);
	} else if (widget == k.build) {
		if (d.sel_engine == INVALID_ENGINE || IsWidgetDisabled(w, k.build)) return;
		CommandCallback cb;
		switch (d.type) {
		case VEH_Train:
			// A wagon needs its own callback because it joins a waiting train instead of opening a
			// window.
			cb = (RailVehInfo(d.sel_engine)->info_flags & RVI_WAGON) ? AfterBuyRailWagon : AfterBuyRailEngine;
			break;
		case VEH_Road:
			cb = AfterBuyRoadVeh;
			break;
		case VEH_Ship:
			cb = AfterBuyShip;
			break;
		default:
			cb = AfterBuildAircraft;
			break;
		}
		// The window number is the depot's tile, which makes it the place where the command
		// builds.
		DoCommandP(w->window_number, d.sel_engine, 0, cb, k.cmd_buy | CommandWordTitle(k.err_buy));
	} else if (widget == k.rename) {
		if (d.sel_engine == INVALID_ENGINE) return;
		// Stored before the text box opens; the typed name comes back to this window through its
		// class and number as WEV_TEXT_ENTERED.
		d.rename_engine = d.sel_engine;
		ShowQueryString(GetEngineName(d.sel_engine), k.rename_caption, 31, 160, w->window_class, w->window_number, 0);
	}
}

static void PurchaseWndProc(GuiWindow *w, GuiEvent *e)
{
	PurchaseData &d = DataOf(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawPurchaseWindow(w);
		break;
	case WEV_CLICK:
		PurchaseClick(w, e);
		break;
	case WEV_LIST_CHOSEN:
		// A negative item means that nothing was chosen. Picking the current criterion again is
		// ignored, which saves a rebuild.
		if (IsSorted(d.type) && e->item >= 0 && d.criterion != (uint8)e->item) {
			d.criterion = (uint8)e->item;
			SortOf(d.type).criterion = d.criterion;
			RebuildPurchaseList(w);
		}
		break;
	case WEV_DATA_CHANGED:
		// Road vehicle and ship windows hold no list to refresh, since each redraw scans their
		// engines anew.
		if (IsSorted(d.type)) RebuildPurchaseList(w);
		break;
	case WEV_TEXT_ENTERED:
		SendTypedName(e->text, d.rename_engine, CMD_SET_ENGINE_NAME | CommandWordTitle(KindOf(d.type).err_rename));
		break;
	case WEV_RESIZED:
		if (e->dy != 0 || (d.type != VEH_Train && d.type != VEH_Road)) {
			const PurchaseKind &k = KindOf(d.type);
			// The height changes in steps of one row, set by resize_step_y, so the division leaves
			// no remainder: 28 more pixels at 14 per row add 2 rows.
			w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / k.row_height);
			// The grid keeps its rows in the high byte and its single column in the low one: 6
			// rows give 1 | 6 << 8 = 1537.
			w->widgets[k.matrix].data = (uint16)(1 | (uint)w->vscroll.visible << 8);
		}
		break;
	case WEV_CLOSING:
		// Frees the list that OpenPurchaseWindow set up, under the same condition, so a list that
		// was not initialised is not released.
		if (IsSorted(d.type)) EngList_Release(&d.list);
		break;
	default:
		break;
	}
}

static constexpr uint32 PURCHASE_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_SIZABLE;
// Resize behaviour by the edges that follow the window: the right edge alone widens a widget, left
// and right together shift it sideways, and top and bottom together shift it down.
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

#define PURCHASE_TITLE(right, caption)                                                                                                     \
	{GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	{                                                                                                                                      \
		GW_TITLE_BAR, MR, 14, 11, right, 0, 13, caption, STR_01AC_DRAG_TO_MOVE_THE                                                         \
	}
// Adds widgets 2 to 4 in the pixel rows 14 to 25. The list of a window with this row therefore
// starts at 26 instead of 14, and its later widgets move up by three indexes.
#define PURCHASE_SORT_ROW(arrow_left, right)                                                                                               \
	{GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, 80, 14, 25, STR_B857_SORT_BY, STR_B858_SORT_ORDER_TIP},                                      \
	    {GW_PLAIN_PANEL, MR, 14, 81, arrow_left - 1, 14, 25, 0, STR_B859_SORT_CRITERIA_TIP},                                               \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, MLR, 14, arrow_left, right, 14, 25, STR_B938_DROP_DOWN_ARROW, STR_B859_SORT_CRITERIA_TIP                           \
	}
// The list, scrollbar, facts panel, both buttons and size grip, in the order the PurchaseKind
// indexes expect. The build button has no text here, as OpenPurchaseWindow fills it in for each
// kind.
#define PURCHASE_BODY(list_top, list_bottom, list_right, info_bottom, build_right, right, rows)                                            \
	{GW_GRID, MR | GWF_MOVE_BOTTOM, 14, 0, list_right, list_top, list_bottom, (rows) << 8 | 1, STR_B86C_PURCHASE_LIST_TIP},                \
	    {GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, 14, list_right + 1, right, list_top, list_bottom, 0, 0},                                       \
	    {GW_PLAIN_PANEL, MR | MTB, 14, 0, right, list_bottom + 1, info_bottom, 0, 0},                                                      \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 0, build_right, info_bottom + 1, info_bottom + 12, 0, STR_B870_PURCHASE_BUILD_TIP},       \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG,                                                                                                    \
	     MR | MTB,                                                                                                                         \
	     14,                                                                                                                               \
	     build_right + 1,                                                                                                                  \
	     list_right,                                                                                                                       \
	     info_bottom + 1,                                                                                                                  \
	     info_bottom + 12,                                                                                                                 \
	     STR_B871_PURCHASE_RENAME,                                                                                                         \
	     STR_B872_PURCHASE_RENAME_TIP},                                                                                                    \
	    {GW_SIZE_GRIP, MLR | MTB, 14, list_right + 1, right, info_bottom + 1, info_bottom + 12, 0, 0},                                     \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}

static constexpr GuiWidget _train_purchase_widgets[] = {
    PURCHASE_TITLE(227, STR_B84F_PURCHASE_CAPTION_RAIL),
    PURCHASE_SORT_ROW(216, 227),
    PURCHASE_BODY(26, 81, 215, 167, 107, 227, 4),
};
static constexpr GuiWidget _road_veh_purchase_widgets[] = {
    PURCHASE_TITLE(247, STR_B854_PURCHASE_CAPTION_ROAD),
    PURCHASE_BODY(14, 125, 235, 187, 117, 247, 8),
};
static constexpr GuiWidget _ship_purchase_widgets[] = {
    PURCHASE_TITLE(254, STR_B855_PURCHASE_CAPTION_SHIP),
    PURCHASE_BODY(14, 109, 242, 201, 120, 254, 4),
};
static constexpr GuiWidget _aircraft_purchase_widgets[] = {
    PURCHASE_TITLE(239, STR_B856_PURCHASE_CAPTION_AIRCRAFT),
    PURCHASE_SORT_ROW(228, 239),
    PURCHASE_BODY(26, 121, 227, 213, 113, 239, 4),
};

// The sizes follow from the widgets: the right edge 227 gives a width of 228, and the button row
// ending at 167 + 12 = 179 gives a height of 180.
static constexpr WindowTemplate _train_purchase_window_template = {
    -1, -1, 228, 180, WCLS_PURCHASE_LIST, 0, PURCHASE_FLAGS, _train_purchase_widgets, PurchaseWndProc};
static constexpr WindowTemplate _road_veh_purchase_window_template = {
    -1, -1, 248, 200, WCLS_PURCHASE_LIST, 0, PURCHASE_FLAGS, _road_veh_purchase_widgets, PurchaseWndProc};
static constexpr WindowTemplate _ship_purchase_window_template = {
    -1, -1, 255, 214, WCLS_PURCHASE_LIST, 0, PURCHASE_FLAGS, _ship_purchase_widgets, PurchaseWndProc};
static constexpr WindowTemplate _aircraft_purchase_window_template = {
    -1, -1, 240, 226, WCLS_PURCHASE_LIST, 0, PURCHASE_FLAGS, _aircraft_purchase_widgets, PurchaseWndProc};

// The part of opening that all four kinds share. It replaces a purchase window already open for
// the tile, fills in what depends on the kind, and loads the remembered sort. Trains and aircraft
// still have to build their list afterwards. Returns null when no window could be allocated.
static GuiWindow *OpenPurchaseWindow(const WindowTemplate *desc, TileIndex tile, uint8 type)
{
	CloseWindowByKey(WCLS_PURCHASE_LIST, tile);
	GuiWindow *w = LocalAllocateWindowDesc(desc, tile);
	if (w == nullptr) return nullptr;
	const PurchaseKind &k = KindOf(type);
	PurchaseData &d = DataOf(w);
	d.type = type;
	d.sel_row = -1;
	d.sel_engine = INVALID_ENGINE;
	d.rename_engine = INVALID_ENGINE;
	// One row per resize step, so the grid does not end in the middle of a row.
	w->resize_step_y = k.row_height;
	w->vscroll.visible = k.rows;
	w->widgets[k.matrix].data = (uint16)(1 | k.rows << 8);
	w->widgets[k.build].data = k.build_text;
	w->owner = tile == 0 ? _interactive_player : GetTileOwner(tile);
	// The opening size is the default minimum; a caller may lower it afterwards.
	w->min_width = w->width;
	w->min_height = w->height;
	if (IsSorted(type)) {
		EngList_Init(&d.list);
		const PurchaseSort &s = SortOf(type);
		d.criterion = s.criterion;
		d.descending = s.descending;
	}
	return w;
}

void OpenTrainPurchaseWindow(TileIndex tile)
{
	GuiWindow *w = OpenPurchaseWindow(&_train_purchase_window_template, tile, VEH_Train);
	if (w == nullptr) return;
	w->min_height = w->height - 56;
	PurchaseData &d = DataOf(w);
	BuildTrainPurchaseList(w);
	// Preselects the first entry, so that the facts panel is filled from the start; an empty list
	// leaves the selection at INVALID_ENGINE.
	if (EngList_Length(&d.list) != 0) d.sel_engine = EngList_Items(&d.list)[0];
}

void OpenRoadVehPurchaseWindow(TileIndex tile)
{
	GuiWindow *w = OpenPurchaseWindow(&_road_veh_purchase_window_template, tile, VEH_Road);
	// Lets the window shrink by 56 pixels, which is 4 of its 8 rows of 14.
	if (w != nullptr) w->min_height = w->height - 56;
}

void OpenShipPurchaseWindow(TileIndex tile)
{
	OpenPurchaseWindow(&_ship_purchase_window_template, tile, VEH_Ship);
}

static void OpenAircraftPurchaseWindow(TileIndex tile)
{
	GuiWindow *w = OpenPurchaseWindow(&_aircraft_purchase_window_template, tile, VEH_Aircraft);
	if (w == nullptr) return;
	PurchaseData &d = DataOf(w);
	// Without an airport to ask, for example when no depot is given, all aircraft are listed.
	d.filter = 1;
	if (tile != 0 && IsTileType(tile, MP_STATION)) {
		const Station *st = GetStation(GetStationIndex(tile));
		if (st != nullptr) {
			const AirportFTAClass *apc = GetAirport(st->airfield_type);
			// The airport's own value uses the same numbers as the filter. It has to be in place
			// before GenerateBuildList runs.
			if (apc != nullptr) d.filter = apc->aircraft_kinds;
		}
	}
	GenerateBuildList(w);
	if (EngList_Length(&d.list) != 0) d.sel_engine = EngList_Items(&d.list)[0];
}

// Opens the purchase window for a vehicle type. Tile 0 gives a list for viewing, in which building
// is disabled; a type other than the four is a programming error.
void ShowBuildVehicleWindow(TileIndex tile, uint8 type)
{
	switch (type) {
	case VEH_Train:
		OpenTrainPurchaseWindow(tile);
		break;
	case VEH_Road:
		OpenRoadVehPurchaseWindow(tile);
		break;
	case VEH_Ship:
		OpenShipPurchaseWindow(tile);
		break;
	case VEH_Aircraft:
		OpenAircraftPurchaseWindow(tile);
		break;
	default:
		assert(0);
	}
}
