/** @file engine.cpp Engine models: introduction, previews, reliability and retirement, names and renewal rules. */
#include "vehicle/engine.h"

#include "core/cargo_table.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gui/gui.h"
#include "newbsx/newbsx_engines.h"
#include "table/strings.h"
#include "vehicle/engine_table.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/window.h"

#include <algorithm>
#include <climits>

// Carries the engine models through a game. SetUpEnginesAtGameStart draws introduction dates and
// reliability curves, the monthly run ages models and introduces due ones, and the daily run
// offers new models to companies in order of performance. The flags tell how far a model's
// introduction has come, while company_avail holds one bit per company that may buy it, and
// purchase checks read that mask. Renewal rules live in a pool of their own, chained into lists
// whose heads the callers hold, and the savegame chunks store models, names and rules.
std::array<Engine, NUM_ENGINES> _engines;
std::array<uint16, NUM_ENGINES> _engine_name_ids;
uint8 _engine_names_flags;
uint8 _avail_airport_mask;

// The row is the climate and the column the cargo slot; the value is the bit number used in refit
// masks. 255 marks a slot without one, such as slot 8 in row 1.
const uint8 _global_cargo_id[4][12] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 27},
    {0, 1, 2, 3, 4, 5, 6, 7, 255, 11, 10, 12},
    {0, 16, 2, 3, 13, 5, 6, 7, 14, 15, 10, 12},
    {0, 17, 2, 18, 19, 20, 21, 22, 23, 24, 25, 26},
};

/** The built-in names of the engine models, in engine order. */
static constexpr uint16 ENGINE_NAME_BASE = STR_8000_KESTREL_2_4_0;
/** The purchase news of a new model: shown with the engine's own picture, in the new-vehicles topic. */
static constexpr uint32 NEWS_NEW_VEHICLE = 0x60003;
static constexpr uint8 PREVIEW_BLOCK_MONTHS = 20;
static constexpr uint8 PREVIEW_OFFER_DAYS = 20;

void ResetEngineInfoTables()
{
	// Whole tables are copied over the working ones, so every change made to them since the last
	// reset is dropped.
	_engine_info = _orig_engine_info;
	_rail_vehicle_info = _orig_rail_vehicle_info;
	_road_vehicle_info = _orig_road_vehicle_info;
	_ship_vehicle_info = _orig_ship_vehicle_info;
	_aircraft_vehicle_info = _orig_aircraft_vehicle_info;
}

uint8 GetEngineSlotType(uint e)
{
	// The four vehicle types occupy consecutive index ranges in this order, so each test needs
	// just the upper bound of its range.
	if (e < ROAD_ENGINES_INDEX) return VEH_Train;
	if (e < SHIP_ENGINES_INDEX) return VEH_Road;
	if (e < AIRCRAFT_ENGINES_INDEX) return VEH_Ship;
	assert(e < NUM_ENGINES);
	return VEH_Aircraft;
}

void AssignEngineVehicleTypes()
{
	for (uint i = 0; i < NUM_ENGINES; i++)
		_engines[i].type = GetEngineSlotType(i);
}

/** Whether the model exists in the running game's climate. */
static bool EngineExistsInClimate(uint engine)
{
	// The high four bits hold one bit per climate and the low four the rail type: 0x31 means rail
	// type 1 in climates 0 and 1.
	return (_engine_info[engine].railtype_climates >> 4) & (1 << _opt_ptr->landscape);
}

void UpdateEngineReliability(Engine *e)
{
	// This copy of the age is reduced by the length of each phase passed, so every branch sees the
	// months since its own phase began. With initial 32000, peak 50000 and a first phase of 20
	// months, age 5 gives 32000 + 18000 * 5 / 20 = 36500.
	int32 age = e->age_months;
	if (age < e->phase1_months) {
		e->reliability_level = (uint16)(e->reliability_initial + (e->reliability_peak - e->reliability_initial) * age / e->phase1_months);
	} else if ((age -= e->phase1_months) < e->phase2_months || _patch_settings.never_expire_vehicles) {
		// With never_expire_vehicles set, a model past its first phase stays here for good, so the
		// falling phase and the retirement below are not reached.
		e->reliability_level = e->reliability_peak;
	} else if ((age -= e->phase2_months) < e->phase3_months) {
		e->reliability_level = (uint16)(e->reliability_peak + (e->reliability_end - e->reliability_peak) * age / e->phase3_months);
	} else {
		/* The end of the falling phase retires the model: nobody may buy it any more. */
		e->reliability_level = e->reliability_end;
		// ENGINE_AVAILABLE stays set, which keeps the monthly run from introducing the retired
		// model afresh.
		e->company_avail = 0;
		RefreshWindowClassData(WCLS_PURCHASE_LIST);
	}
	MarkWindowClassDirty(WCLS_PURCHASE_LIST);
}

void SetUpEnginesAtGameStart()
{
	// Models stop ageing in the freeze year, so a game started later must not count the months
	// beyond it.
	DayNumber aging_date = std::min(_today, DateFromYearMonthDay(ENGINE_FREEZE_YEAR, 0, 1));
	/* The names of the previous game went with its custom names. */
	_engine_name_ids.fill(STR_6000_TRANSLATION_TARGET_OF_OLD);
	// This erases the custom names behind the ids it finds, so the ids of the previous game have
	// to be overwritten first.
	ResetEngineNames();

	for (uint i = 0; i < NUM_ENGINES; i++) {
		Engine *e = &_engines[i];
		const EngineBaseInfo &ei = _engine_info[i];

		e->age_months = 0;
		e->railtype = ei.railtype_climates & 0x0F;
		e->flags = 0;
		e->company_avail = 0;

		/* Models of the first years keep their dates; later ones come up to 511 days late. */
		uint32 r = NextGameRandom();
		e->intro_day = ei.intro_base_day;
		if (ei.intro_base_day > DateFromYearMonthDay(1922, 0, 1)) e->intro_day += (DayNumber)(r & 511);

		if (e->intro_day <= _today) {
			// A month is counted as 32 days here: a model introduced 3200 days ago starts at age
			// 100.
			e->age_months = (aging_date - e->intro_day) >> 5;
			e->company_avail = 0xFF;
			e->flags |= ENGINE_AVAILABLE;
		}

		// The initial value lies between 0x7AE0 and 0xBADF, the final one between 0x3FFF and
		// 0x7FFE and the peak between 0xBFFF and 0xFFFE. The peak is therefore above both whatever
		// is drawn, and none overflows 16 bits.
		e->reliability_initial = (uint16)(((r >> 16) & 0x3FFF) + 0x7AE0);

		r = NextGameRandom();
		e->reliability_end = (uint16)(((r >> 16) & 0x3FFF) + 0x3FFF);
		e->reliability_peak = (uint16)((r & 0x3FFF) + 0xBFFF);

		r = NextGameRandom();
		/* A flat phase under eight years wraps round here and the model never retires; the tables avoid it. */
		e->phase2_months = (uint16)(((r >> 5) & 15) + ei.flat_phase_years * 12 - 96);
		// The three phases take separate bits of one draw. The rising phase lasts 7 to 38 months
		// and the falling one 120 to 247, so neither is zero; a flat phase of 20 years becomes 144
		// to 159 months.
		e->phase1_months = (uint16)((r & 31) + 7);
		e->phase3_months = (uint16)(((r >> 9) & 127) + 120);

		e->reliability_decay = (uint16)((ei.decay_byte & 0x7F) << 2);
		if (ei.decay_byte & EBI_NEVER_AGES) {
			// 0xFFFF marks a model without ageing; the monthly run leaves such an age alone
			// instead of counting on.
			e->age_months = 0xFFFF;
		} else {
			UpdateEngineReliability(e);
		}

		// Comes after the introduction and ageing above so that it has the last word on
		// company_avail.
		if (!EngineExistsInClimate(i)) {
			/* Marked available so that it is never introduced, but nobody may buy it. */
			e->flags |= ENGINE_AVAILABLE;
			e->company_avail = 0;
		}

		e->life_years = (uint8)(ei.life_span_years + _patch_settings.extend_vehicle_life);
	}

	UpdateAvailableAirports();
}

/** Whether the company runs at least one vehicle of the model. */
static bool CompanyOwnsEngine(const PlayerRecord *p, uint engine)
{
	return p->engine_counts[engine] != 0;
}

static void NewVehicleAvailable(uint index)
{
	Engine *e = &_engines[index];

	// Has to run before company_avail is set to 0xFF below: until then its bits still tell which
	// companies accepted the preview.
	if (e->flags & ENGINE_PREVIEWING) {
		/* A company that had the offer and built none of the model is passed over by offers for a while. */
		for (PlayerRecord &p : _players) {
			if (!(e->company_avail & (1 << p.index))) continue;
			if (!CompanyOwnsEngine(&p, index)) p.preview_block = PREVIEW_BLOCK_MONTHS;
		}
	}

	e->flags = (uint8)((e->flags & ~ENGINE_PREVIEWING) | ENGINE_AVAILABLE);
	RefreshWindowClassData(WCLS_PURCHASE_LIST);
	MarkWindowClassDirty(WCLS_RENEWAL_SETUP);
	e->company_avail = 0xFF;

	// Wagons become available without news and do not add to the companies' rail types.
	if (IsWagonEngine(index)) return;

	for (PlayerRecord &p : _players) {
		if (p.active) p.rail_types |= (uint8)(1 << e->railtype);
	}
	// The vehicle kind, 0 to 3 in index order, goes into the bits from 24 up, which the base value
	// leaves clear.
	uint32 kind = index < ROAD_ENGINES_INDEX ? 0 : index < SHIP_ENGINES_INDEX ? 1 : index < AIRCRAFT_ENGINES_INDEX ? 2 : 3;
	AddNewsItem((uint16)index, NEWS_NEW_VEHICLE | kind << 24, index, 0);
}

void ProcessEngineAvailabilityMonthly()
{
	if (_this_year < ENGINE_FREEZE_YEAR) {
		for (uint i = 0; i < NUM_ENGINES; i++) {
			Engine *e = &_engines[i];
			// Ageing comes before introduction, so a model introduced in this run gets its first
			// month in the next one.
			if (e->flags & ENGINE_AVAILABLE) {
				if (e->age_months != 0xFFFF) {
					e->age_months++;
					UpdateEngineReliability(e);
				}
			}

			// The later date is tested first: a model already a year past its introduction day
			// goes straight on sale without a preview, and one under preview stops being exclusive
			// then.
			if (!(e->flags & ENGINE_AVAILABLE) && _today >= e->intro_day + 365) {
				NewVehicleAvailable(i);
			} else if (!(e->flags & (ENGINE_AVAILABLE | ENGINE_PREVIEWING)) && _today >= e->intro_day) {
				/* Wagons are nobody's preview: they simply become available a year later. */
				e->flags |= ENGINE_PREVIEWING;
				// This is a rank, not a company number: 1 means the best performer gets the first
				// offer.
				if (!IsWagonEngine(i)) e->preview_company = 1;
			}
		}
	}
	UpdateAvailableAirports();
}

uint8 GetBestCompanyForPreview(uint rank)
{
	// Each pass picks the best company not yet chosen, so the last pass yields the one of the
	// wanted rank. With scores 500, 700 and 600 for companies 0 to 2, rank 2 gives company 2 and
	// rank 4 gives 255. On a tie the company met first wins, and rank 0 makes no pass and returns
	// 255.
	uint8 chosen = 0;
	uint8 best = 255;
	for (uint pass = 0; pass < rank; pass++) {
		best = 255;
		int64 best_score = INT64_MIN;
		for (const PlayerRecord &p : _players) {
			if (!p.active || p.preview_block != 0 || (chosen & (1 << p.index))) continue;
			if (p.economy_history[0].performance_score > best_score) {
				best_score = p.economy_history[0].performance_score;
				best = p.index;
			}
		}
		if (best == 255) return 255;
		chosen |= (uint8)(1 << best);
	}
	return best;
}

void AcceptEnginePreview(uint engine, Owner company)
{
	Engine *e = GetEngine(engine);
	PlayerRecord *p = GetPlayer(company);
	/* Rail types come from the tables and savegames, both checked before they get here. */
	assert(e->railtype < 4);
	e->company_avail |= (uint8)(1 << company);
	p->rail_types |= (uint8)(1 << e->railtype);
	// 255 ends the preview round: the daily run makes no further offers, and CmdTakeEnginePreview
	// refuses a second acceptance.
	e->preview_company = 255;
	if (company == _interactive_player) {
		RefreshWindowClassData(WCLS_PURCHASE_LIST);
		MarkWindowClassDirty(WCLS_RENEWAL_SETUP);
	}
}

void ProcessEnginePreviewsDaily()
{
	if (_this_year >= ENGINE_FREEZE_YEAR) return;
	for (uint i = 0; i < NUM_ENGINES; i++) {
		Engine *e = &_engines[i];
		if (!(e->flags & ENGINE_PREVIEWING)) continue;

		if (e->flags & ENGINE_OFFER_PENDING) {
			// The days count down only while a rank is set. When they run out, the rank moves up
			// by one and the next company gets its offer on the following day's run.
			if (e->preview_company != 255 && --e->preview_days_left == 0) {
				e->flags &= (uint8)~ENGINE_OFFER_PENDING;
				CloseWindowByKey(WCLS_ENGINE_OFFER, i);
				e->preview_company++;
			}
		} else if (e->preview_company != 255) {
			// The ranking is taken from the current scores at the moment of the offer; companies
			// under a preview block are passed over.
			uint8 c = GetBestCompanyForPreview(e->preview_company);
			if (c == 255) {
				// No company is left at this rank, so the model waits for its general
				// introduction.
				e->preview_company = 255;
				continue;
			}
			if (GetPlayer(c)->computer) {
				AcceptEnginePreview(i, c);
			} else {
				e->flags |= ENGINE_OFFER_PENDING;
				e->preview_days_left = PREVIEW_OFFER_DAYS;
				// The pending flag is set whichever company gets the offer; the window opens only
				// for the player at this machine.
				if (c == _interactive_player) OpenEngineOfferWindow(i);
			}
		}
	}
}

CommandResult CmdTakeEnginePreview(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= NUM_ENGINES || !IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	const Engine *e = &_engines[p1];
	/* Only the company the pending offer went to may take it, and only once. */
	if (!(e->flags & ENGINE_OFFER_PENDING) || e->preview_company == 255) return CMD_RESULT_FAILED;
	// The rank is worked out again on acceptance, so the command fails if the scores have since
	// put another company in that place.
	if (GetBestCompanyForPreview(e->preview_company) != _acting_player) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) AcceptEnginePreview(p1, _acting_player);
	return 0;
}

bool CanPlayerBuildEngine(uint engine, uint8 type, Owner company)
{
	if (engine >= NUM_ENGINES || !IsValidPlayer(company)) return false;
	const Engine *e = &_engines[engine];
	// The type must match as well, so an engine number of one vehicle type cannot be used to buy
	// another.
	return e->type == type && (e->company_avail & (1 << company)) != 0;
}

bool IsWagonEngine(uint engine)
{
	// Any index beyond the train engines is answered with false before the rail table is read.
	return engine < NUM_TRAIN_ENGINES && (_rail_vehicle_info[engine].info_flags & RVI_WAGON) != 0;
}

void UpdateAvailableAirports()
{
	// The mask is 1 before 1955, 3 until 1959, 2 from 1960 and 6 from 1963. With
	// always_small_airport bit 0 stays, giving 3 and then 7.
	uint8 mask = 1;
	if (_this_year >= 1955) mask = 3;
	if (_this_year >= 1960 && !_patch_settings.always_small_airport) mask = 2;
	if (_this_year >= 1963) mask |= 4;
	if (mask != _avail_airport_mask) {
		_avail_airport_mask = mask;
		MarkWindowDirtyByKey(WCLS_STATION_PICKER, 0);
	}
}

void ResetEngineNames()
{
	for (uint i = 0; i < NUM_ENGINES; i++) {
		EraseCustomName(_engine_name_ids[i]);
		// The built-in names are consecutive strings in engine order, so the index alone finds the
		// name again.
		_engine_name_ids[i] = (uint16)(ENGINE_NAME_BASE + i);
	}
	_engine_names_flags &= (uint8)~1;
}

void LoadStoredEngineNames() {}

uint16 GetEngineName(uint engine)
{
	return GetEngineDisplayName(engine);
}

CommandResult CmdSetEngineName(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= NUM_ENGINES || _pending_command_text == nullptr || _pending_command_text[0] == '\0') return CMD_RESULT_FAILED;
	// The name is stored even on a test run, because that shows whether there is room for it; the
	// test run then erases it again. The old name goes only after the new one is stored, so a
	// failure leaves it in place.
	uint16 str = StoreCustomName(_pending_command_text, CUSTOM_NAME_TYPE_OTHER, false);
	if (str == 0) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		EraseCustomName(_engine_name_ids[p1]);
		_engine_name_ids[p1] = str;
		_engine_names_flags |= 3;
		MarkWholeScreenDirty();
	} else {
		EraseCustomName(str);
	}
	return 0;
}

/* ------------------------------------------------------------------------------------------------
 * What the companies ask
 * ---------------------------------------------------------------------------------------------- */

uint8 GetEngineVehicleType(uint engine)
{
	// 0 stands for an unknown number as well as for a model that does not exist in this climate.
	if (engine >= NUM_ENGINES || !EngineExistsInClimate(engine)) return 0;
	return _engines[engine].type;
}

bool IsEngineAvailableToCompany(uint engine, Owner company)
{
	return engine < NUM_ENGINES && IsValidPlayer(company) && (_engines[engine].company_avail & (1 << company)) != 0;
}

int32 GetEngineAgeDays(uint engine)
{
	// Before its introduction day a model has a negative age, for instance -10 ten days ahead, so
	// -1 does not by itself mean an unknown number.
	return engine < NUM_ENGINES ? _today - _engines[engine].intro_day : -1;
}

bool IsTrainEngineWagon(uint engine)
{
	return IsWagonEngine(engine);
}

uint8 GetEngineRailType(uint engine)
{
	return engine < NUM_ENGINES ? _engines[engine].railtype : 0;
}

bool IsAircraftFixedWing(uint engine)
{
	// The range test has to come first, as the aircraft data exists only for these indices.
	return engine >= AIRCRAFT_ENGINES_INDEX && engine < NUM_ENGINES && (AircraftVehInfo(engine)->subtype & AIR_CTOL) != 0;
}

/* ------------------------------------------------------------------------------------------------
 * Refits
 * ---------------------------------------------------------------------------------------------- */

bool IsEngineRefittableTo(uint engine, uint cargo)
{
	if (engine >= NUM_ENGINES || cargo >= NUM_CARGO) return false;
	uint8 id = _global_cargo_id[_opt_ptr->landscape & 3][cargo];
	/* A cargo slot without a global id cannot be named by any refit mask. */
	if (id >= 32) return false;
	// In climate 1, cargo slot 9 has global id 11, so bit 11 of the mask decides.
	return (_engine_info[engine].refit_cargo_mask >> id) & 1;
}

uint8 GetFirstRefitCargo(uint engine)
{
	// 255 means no refit, whether the mask is empty or names only cargoes this climate lacks.
	// Otherwise the lowest matching slot is returned.
	if (engine >= NUM_ENGINES || _engine_info[engine].refit_cargo_mask == 0) return 255;
	for (uint8 c = 0; c < NUM_CARGO; c++) {
		if (IsEngineRefittableTo(engine, c)) return c;
	}
	return 255;
}

uint ConvertRefitCapacity(uint capacity, uint from_cargo, uint to_cargo)
{
	// The capacity is first brought to the scale of cargo 0, where cargoes 2 and 5 count double
	// and the others fourfold, and then divided for the new cargo. Thus 20 of cargo 1 become 80 of
	// cargo 0 or 40 of cargo 2. Multiplying first keeps rounding to the final division, which
	// rounds down: 30 of cargo 0 give 7 of cargo 1.
	if (from_cargo == 2 || from_cargo == 5) {
		capacity *= 2;
	} else if (from_cargo != 0) {
		capacity *= 4;
	}
	if (to_cargo == 2 || to_cargo == 5) {
		capacity /= 2;
	} else if (to_cargo != 0) {
		capacity /= 4;
	}
	return capacity;
}

int32 GetRefitCost(uint engine)
{
	if (engine >= NUM_ENGINES) return 0;
	// 64 bits hold the product of price and factor before it is scaled down and saturated.
	int64 base;
	switch (GetEngineSlotType(engine)) {
	case VEH_Train:
		base = 2 * (int64)_live_prices[IsWagonEngine(engine) ? 16 : 15];
		break;
	case VEH_Road:
		base = _live_prices[18];
		break;
	case VEH_Ship:
		base = _live_prices[19];
		break;
	default:
		base = _live_prices[17];
		break;
	}
	// The factor counts in 1/1024 of the base price: 512 on a base of 2000 costs 1000.
	return SaturateCost((base * _engine_info[engine].refit_cost_factor) >> 10);
}

/* ------------------------------------------------------------------------------------------------
 * Renewal rules
 * ---------------------------------------------------------------------------------------------- */

static void EngineRenewPoolNewBlock(uint start)
{
	// An old_engine of INVALID_ENGINE marks a free rule, which ClaimEngineRenewRule looks for. The
	// index stored here is what GetEngineRenewIndex later hands out.
	for (uint i = start; i < _EngineRenew_pool.total_items; i++) {
		EngineRenew *er = GetPoolItem<EngineRenew>(&_EngineRenew_pool, i);
		er->index = (uint16)i;
		er->old_engine = INVALID_ENGINE;
	}
}

ItemPool _EngineRenew_pool = MakeItemPool(POOL_ENGINE_RENEW, sizeof(EngineRenew), EngineRenewPoolNewBlock);

static EngineRenew *GetEngineRenew(uint index)
{
	return GetPoolItem<EngineRenew>(&_EngineRenew_pool, index);
}

void ResetEngineRenewPool()
{
	ResetPoolBlocks(&_EngineRenew_pool, 1);
}

EngineRenew *ClaimEngineRenewRule()
{
	for (;;) {
		for (uint i = 0; i < _EngineRenew_pool.total_items; i++) {
			EngineRenew *er = GetEngineRenew(i);
			if (er->old_engine != INVALID_ENGINE) continue;
			// The rule still counts as free until the caller writes old_engine, so a second claim
			// before that returns the same one. This lets a test run claim a rule without using it
			// up.
			er->next_rule = nullptr;
			er->new_engine = INVALID_ENGINE;
			return er;
		}
		// A new block brings free rules, so the next scan finds one; if the pool cannot grow, the
		// result is null.
		if (!AddPoolBlock(&_EngineRenew_pool)) return nullptr;
	}
}

EngineRenew *FindEngineRenewRule(EngineRenew *list, uint16 old_engine)
{
	for (EngineRenew *er = list; er != nullptr; er = er->next_rule) {
		if (er->old_engine == old_engine) return er;
	}
	return nullptr;
}

uint16 GetReplacementEngine(EngineRenew *list, uint16 old_engine)
{
	const EngineRenew *er = FindEngineRenewRule(list, old_engine);
	// INVALID_ENGINE can mean that there is no rule or that the rule itself names no replacement.
	return er != nullptr ? er->new_engine : INVALID_ENGINE;
}

CommandResult SetEngineRenewRule(EngineRenew **list, uint16 old_engine, uint16 new_engine, uint32 flags)
{
	EngineRenew *er = FindEngineRenewRule(*list, old_engine);
	if (er != nullptr) {
		// An existing rule is changed in place, which keeps each old engine to one rule per list.
		if (flags & CMDF_EXECUTE) er->new_engine = new_engine;
		return 0;
	}
	// Claimed on a test run too, so that a full pool is reported before the command is carried
	// out.
	er = ClaimEngineRenewRule();
	if (er == nullptr) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		er->old_engine = old_engine;
		er->new_engine = new_engine;
		er->next_rule = *list;
		*list = er;
	}
	return 0;
}

CommandResult DeleteEngineRenewRule(EngineRenew **list, uint16 old_engine, uint32 flags)
{
	// link points at the pointer that leads to the current rule, so the first rule is unlinked in
	// the same way as one further down.
	for (EngineRenew **link = list; *link != nullptr; link = &(*link)->next_rule) {
		EngineRenew *er = *link;
		if (er->old_engine != old_engine) continue;
		if (flags & CMDF_EXECUTE) {
			*link = er->next_rule;
			er->old_engine = INVALID_ENGINE;
			er->next_rule = nullptr;
		}
		return 0;
	}
	return CMD_RESULT_FAILED;
}

void ClearEngineRenewList(EngineRenew **list)
{
	EngineRenew *er = *list;
	while (er != nullptr) {
		// Read before the rule is freed, since freeing clears its link.
		EngineRenew *next = er->next_rule;
		er->old_engine = INVALID_ENGINE;
		er->next_rule = nullptr;
		er = next;
	}
	*list = nullptr;
}

/* ------------------------------------------------------------------------------------------------
 * Savegame chunks
 * ---------------------------------------------------------------------------------------------- */

static const SlFieldDesc _engine_desc[] = {
    SLE_CONDVAR(Engine, intro_day, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Engine, intro_day, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_CONDVAR(Engine, age_months, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Engine, age_months, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_VAR(Engine, reliability_level, SLE_UINT16),
    SLE_VAR(Engine, reliability_decay, SLE_UINT16),
    SLE_VAR(Engine, reliability_initial, SLE_UINT16),
    SLE_VAR(Engine, reliability_peak, SLE_UINT16),
    SLE_VAR(Engine, reliability_end, SLE_UINT16),
    SLE_VAR(Engine, phase1_months, SLE_UINT16),
    SLE_VAR(Engine, phase2_months, SLE_UINT16),
    SLE_VAR(Engine, phase3_months, SLE_UINT16),
    SLE_VAR(Engine, life_years, SLE_UINT8),
    SLE_VAR(Engine, flags, SLE_UINT8),
    SLE_VAR(Engine, preview_company, SLE_UINT8),
    SLE_VAR(Engine, preview_days_left, SLE_UINT8),
    SLE_VAR(Engine, railtype, SLE_UINT8),
    SLE_VAR(Engine, company_avail, SLE_UINT8),
    SLE_CONDNULL(16, 2, SL_MAX_VERSION),
    SLE_END(),
};

static void SaveEngineChunk()
{
	for (uint i = 0; i < NUM_ENGINES; i++) {
		SlStartElement(i);
		SlObjectFields(&_engines[i], _engine_desc);
	}
}

static void LoadEngineChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		// The number is checked before it is used as an index; the cast turns negative values into
		// large ones, which are refused too.
		if ((uint)index >= NUM_ENGINES) SlError("Invalid engine record: engine number out of range");
		Engine *e = &_engines[index];
		// The vehicle type follows from the engine number and is not among the saved fields, so
		// the value set before loading is carried across.
		uint8 type = e->type;
		SlObjectFields(e, _engine_desc);
		e->type = type;
		/* The rail type picks bits of the companies' rail-type masks and the rail tables. */
		if (e->railtype >= 4) SlError("Invalid engine record: unknown rail type");
		/* The age steps through the reliability phases; below 0 it would run them backwards. */
		if (e->age_months < 0) SlError("Invalid engine record: negative age");
	}
}

static void SaveEngineNameChunk()
{
	SlValueArray(_engine_name_ids.data(), NUM_ENGINES, SLE_STRINGID);
}

static void LoadEngineNameChunk()
{
	// Each name id takes two bytes in the file; any other length would not fill the table exactly.
	if (SlElementLength() != NUM_ENGINES * 2) SlError("Invalid engine names: wrong length");
	SlValueArray(_engine_name_ids.data(), NUM_ENGINES, SLE_STRINGID);
}

static const SlFieldDesc _engine_renew_desc[] = {
    SLE_VAR(EngineRenew, old_engine, SLE_UINT16),
    SLE_VAR(EngineRenew, new_engine, SLE_UINT16),
    SLE_REF(EngineRenew, next_rule, SLREF_ENGINE_RENEW),
    SLE_END(),
};

static void SaveEngineRenewChunk()
{
	for (uint i = 0; i < _EngineRenew_pool.total_items; i++) {
		EngineRenew *er = GetEngineRenew(i);
		// Free rules are left out. The element number is the pool index, so a rule returns to the
		// same place on loading.
		if (er->old_engine == INVALID_ENGINE) continue;
		SlStartElement(i);
		SlObjectFields(er, _engine_renew_desc);
	}
}

static void LoadEngineRenewChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_EngineRenew_pool, (uint)index)) SlError("EngineRenews: failed loading savegame: too many EngineRenews");
		EngineRenew *er = GetEngineRenew((uint)index);
		SlObjectFields(er, _engine_renew_desc);
		// INVALID_ENGINE is refused here because it would make the loaded rule a free one; as
		// new_engine it is allowed.
		if (er->old_engine >= NUM_ENGINES) SlError("Invalid engine renewal rule: engine number out of range");
		if (er->new_engine >= NUM_ENGINES && er->new_engine != INVALID_ENGINE)
			SlError("Invalid engine renewal rule: engine number out of range");
	}

	/* A rule list must lead through rules in use and end: a rule met twice would keep every walk going for ever. */
	uint used = 0;
	// This check has to wait until every record is loaded, as a link may lead to a rule stored
	// later in the chunk.
	for (uint i = 0; i < _EngineRenew_pool.total_items; i++) {
		if (GetEngineRenew(i)->old_engine != INVALID_ENGINE) used++;
	}
	for (uint i = 0; i < _EngineRenew_pool.total_items; i++) {
		const EngineRenew *er = GetEngineRenew(i);
		if (er->old_engine == INVALID_ENGINE) continue;
		uint steps = 0;
		for (const EngineRenew *n = er->next_rule; n != nullptr; n = n->next_rule) {
			if (n->old_engine == INVALID_ENGINE) SlError("Invalid engine renewal rule: link to a free rule");
			// A chain without repeats cannot have more links than there are rules in use: with 3
			// rules, a fourth step proves a loop.
			if (++steps > used) SlError("Invalid engine renewal rule: the rules form a loop");
		}
	}
}

// CHUNK_LAST closes the list, so it has to stay on the final entry when a chunk is added.
const SlChunkDesc _engine_chunk_handlers[] = {
    {SlChunkId("ENGN"), SaveEngineChunk, LoadEngineChunk, CHUNK_ARRAY},
    {SlChunkId("ENGS"), SaveEngineNameChunk, LoadEngineNameChunk, CHUNK_PLAIN},
    {SlChunkId("ERNW"), SaveEngineRenewChunk, LoadEngineRenewChunk, CHUNK_ARRAY | CHUNK_LAST},
};

uint GetEngineRenewIndex(const void *item)
{
	return static_cast<const EngineRenew *>(item)->index;
}

void *GetEngineRenewForLoad(uint index)
{
	// Growing the pool on demand gives a link a valid target even if that rule's own record has
	// not been read yet; null means the pool cannot reach the index.
	if (!GrowPoolToIndex(&_EngineRenew_pool, index)) return nullptr;
	return GetEngineRenew(index);
}
