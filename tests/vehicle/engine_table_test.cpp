/** @file engine_table_test.cpp The game's own engine table: every record within the limits the code relies on, and enough models for every
 * game. */
#include "core/cargo_table.h"
#include "core/date.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "strings/strings.h"
#include "vehicle/engine.h"
#include "vehicle/engine_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint NUM_TRAIN_SETS = 74;

bool IsWagonSlot(uint e)
{
	return (e >= 27 && e <= 53) || (e >= 57 && e <= 83) || (e >= 89 && e <= 115);
}

bool ExistsIn(uint e, uint climate)
{
	return (_orig_engine_info[e].railtype_climates >> 4) & (1 << climate);
}

uint8 RailTypeOf(uint e)
{
	return _orig_engine_info[e].railtype_climates & 0x0F;
}

/** The refit-mask bits a record may use: the global ids of the cargos of its climates. */
uint32 AllowedRefitBits(uint e)
{
	uint32 mask = 0;
	for (uint c = 0; c < 4; c++) {
		if (!ExistsIn(e, c)) continue;
		for (uint s = 0; s < NUM_CARGO; s++) {
			if (_global_cargo_id[c][s] < 32) mask |= 1U << _global_cargo_id[c][s];
		}
	}
	return mask;
}

uint CapacityOf(uint e)
{
	if (e < ROAD_ENGINES_INDEX) return _orig_rail_vehicle_info[e].capacity;
	if (e < SHIP_ENGINES_INDEX) return _orig_road_vehicle_info[e - ROAD_ENGINES_INDEX].capacity;
	if (e < AIRCRAFT_ENGINES_INDEX) return _orig_ship_vehicle_info[e - SHIP_ENGINES_INDEX].capacity;
	const AircraftVehicleInfo &a = _orig_aircraft_vehicle_info[e - AIRCRAFT_ENGINES_INDEX];
	return a.passenger_capacity + a.mail_capacity;
}

/**
 * Whether a model can be bought at the start of a game on @p day in every draw of the random spreads: it is
 * introduced even at its latest date and not yet retired even with the shortest phases from its earliest date.
 */
bool SurelyBuyableAtStart(uint e, DayNumber day)
{
	const EngineBaseInfo &ei = _orig_engine_info[e];
	DayNumber latest = ei.intro_base_day + (ei.intro_base_day > DateFromYearMonthDay(1922, 0, 1) ? 511 : 0);
	if (latest > day) return false;
	if (ei.decay_byte & EBI_NEVER_AGES) return true;
	DayNumber aging = std::min(day, DateFromYearMonthDay(2050, 0, 1));
	int32 oldest_age = (aging - ei.intro_base_day) >> 5;
	int32 shortest_life = 7 + (12 * ei.flat_phase_years - 96) + 120;
	return oldest_age < shortest_life;
}

} // namespace

TEST(EngineTable, SlotsHoldTheirKindsWithinTheLimitsTheCodeUses)
{
	/* Sets with eight pictures, the turned-round halves of twin engines, and the sets with loaded pictures. */
	const std::set<uint> eight_way = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 22, 23, 24, 26, 27, 30, 31, 32};
	const std::set<uint> twin_sets = {6, 8, 10, 16, 21, 23, 26, 31};
	const std::set<uint> rear_halves = {7, 9, 11, 17, 22, 24, 27, 32};
	const std::set<uint> loaded_sets = {34, 39, 40, 41, 42, 45, 46, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59, 61, 66, 67, 68, 69, 72, 73};

	for (uint e = 0; e < NUM_ENGINES; e++) {
		SCOPED_TRACE("engine " + std::to_string(e));
		const EngineBaseInfo &ei = _orig_engine_info[e];
		EXPECT_GE(ei.intro_base_day, DateFromYearMonthDay(1920, 0, 1));
		EXPECT_LT(ei.intro_base_day, DateFromYearMonthDay(2050, 0, 1));
		EXPECT_GE(ei.flat_phase_years, 8);
		EXPECT_NE(ei.railtype_climates >> 4, 0) << "exists in no climate";
		EXPECT_EQ(ei.extension_callbacks, 0);
		EXPECT_EQ((ei.decay_byte & EBI_NEVER_AGES) != 0, IsWagonSlot(e));
		EXPECT_EQ(ei.refit_cargo_mask & ~AllowedRefitBits(e), 0U);
		if (CapacityOf(e) == 0) {
			EXPECT_EQ(ei.refit_cargo_mask, 0U);
		}
		EXPECT_LT(RailTypeOf(e), 4);
		if (e >= NUM_TRAIN_ENGINES) {
			EXPECT_EQ(RailTypeOf(e), 0);
		}

		if (e < NUM_TRAIN_ENGINES) {
			const RailVehicleInfo &r = _orig_rail_vehicle_info[e];
			uint8 rt = RailTypeOf(e);
			EXPECT_EQ((r.info_flags & RVI_WAGON) != 0, IsWagonSlot(e));
			EXPECT_EQ(rt <= 1, e < 54) << "basic and electrified rail in 0-53, monorail and maglev after";
			if (e >= 54 && e < 84) {
				EXPECT_EQ(rt, 2);
			}
			if (e >= 84) {
				EXPECT_EQ(rt, 3);
			}
			EXPECT_LT(r.image_index, NUM_TRAIN_SETS);
			EXPECT_GE(r.weight_tons, 1);
			EXPECT_LE(r.running_cost_kind, 2);
			EXPECT_EQ(rear_halves.count(r.image_index), 0U) << "the turned-round sets are only the rear halves of twins";
			if (r.info_flags & RVI_MULTIHEAD) {
				EXPECT_EQ(twin_sets.count(r.image_index), 1U);
			}
			if (!(r.info_flags & RVI_WAGON)) {
				if (rt == 0) {
					EXPECT_LE(r.traction_kind, 1);
				}
				if (rt != 0) {
					EXPECT_EQ(r.traction_kind, 2);
				}
				/* An engine seen from behind is no mirror image: the symmetric four-picture sets are for box cabs. */
				if (r.traction_kind == 0) {
					EXPECT_EQ(eight_way.count(r.image_index), 1U);
				}
			} else {
				EXPECT_EQ(r.power_hp, 0);
				EXPECT_EQ(eight_way.count(r.image_index), 0U) << "wagons look the same from both ends";
			}
			if (r.capacity != 0) {
				ASSERT_LT(r.cargo_type, NUM_CARGO);
				for (uint c = 0; c < 4; c++) {
					if (ExistsIn(e, c)) {
						EXPECT_NE(_climate_cargo_table[c][r.cargo_type].name, 0) << "climate " << c;
					}
				}
			}
		} else if (e < SHIP_ENGINES_INDEX) {
			const RoadVehicleInfo &r = _orig_road_vehicle_info[e - ROAD_ENGINES_INDEX];
			EXPECT_LE(r.image_index, 62);
			EXPECT_LE(r.sfx, 72);
			EXPECT_LT(r.cargo_type, NUM_CARGO);
			EXPECT_GT(r.capacity, 0);
		} else if (e < AIRCRAFT_ENGINES_INDEX) {
			const ShipVehicleInfo &s = _orig_ship_vehicle_info[e - SHIP_ENGINES_INDEX];
			EXPECT_LE(s.image_index, 3);
			EXPECT_LE(s.sfx, 72);
			EXPECT_LT(s.cargo_type, NUM_CARGO);
			EXPECT_EQ(s.refittable != 0, ei.refit_cargo_mask != 0);
		} else {
			const AircraftVehicleInfo &a = _orig_aircraft_vehicle_info[e - AIRCRAFT_ENGINES_INDEX];
			EXPECT_LE(a.image_index, 19);
			EXPECT_LE(a.sfx, 72);
			EXPECT_TRUE(a.subtype == 0 || a.subtype == AIR_CTOL || a.subtype == (AIR_CTOL | AIR_FAST)) << (int)a.subtype;
		}
	}
	/* The computer player replaces the first three models by the later ones. */
	for (uint e = 0; e < 3; e++) {
		EXPECT_EQ(_orig_engine_info[e].intro_base_day, DateFromYearMonthDay(1920, 0, 1));
		EXPECT_EQ(RailTypeOf(e), 0);
		EXPECT_EQ(_orig_engine_info[e].railtype_climates >> 4, 0xF);
	}
	for (uint e = 3; e < NUM_TRAIN_ENGINES; e++) {
		if (!IsWagonSlot(e)) {
			EXPECT_GE(_orig_engine_info[e].intro_base_day, _orig_engine_info[0].intro_base_day);
		}
	}
}

TEST(EngineTable, WagonsOfOneSetCarryOneCargo)
{
	/* The pictures of a set show its load: in one climate a set stands for one cargo. */
	for (uint climate = 0; climate < 4; climate++) {
		std::map<uint, uint> first_of_set;
		for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
			const RailVehicleInfo &r = _orig_rail_vehicle_info[e];
			if (!(r.info_flags & RVI_WAGON) || !ExistsIn(e, climate)) continue;
			auto [it, fresh] = first_of_set.emplace(r.image_index, e);
			if (!fresh) {
				EXPECT_EQ(_orig_rail_vehicle_info[it->second].cargo_type, r.cargo_type) << "set " << (int)r.image_index;
			}
		}
	}
}

TEST(EngineTable, EveryGameCanBuyWhatItNeeds)
{
	for (uint climate = 0; climate < 4; climate++) {
		for (int32 year = 1920; year <= 2050; year++) {
			SCOPED_TRACE("climate " + std::to_string(climate) + " year " + std::to_string(year));
			DayNumber day = DateFromYearMonthDay(year, 0, 1);
			auto buyable = [&](uint e) { return ExistsIn(e, climate) && SurelyBuyableAtStart(e, day); };

			bool rail_engine = false;
			std::set<uint> wagon_cargo, road_cargo;
			bool passenger_ship = false, cargo_ship = false, plane = false;
			bool electric = false, monorail = false, maglev = false;
			for (uint e = 0; e < NUM_ENGINES; e++) {
				if (!buyable(e)) continue;
				if (e < NUM_TRAIN_ENGINES) {
					const RailVehicleInfo &r = _orig_rail_vehicle_info[e];
					bool wagon = (r.info_flags & RVI_WAGON) != 0;
					if (RailTypeOf(e) == 0) {
						if (wagon) wagon_cargo.insert(r.cargo_type);
						if (!wagon) rail_engine = true;
					}
					if (!wagon && RailTypeOf(e) == 1) electric = true;
					if (!wagon && RailTypeOf(e) == 2) monorail = true;
					if (!wagon && RailTypeOf(e) == 3) maglev = true;
				} else if (e < SHIP_ENGINES_INDEX) {
					road_cargo.insert(_orig_road_vehicle_info[e - ROAD_ENGINES_INDEX].cargo_type);
				} else if (e < AIRCRAFT_ENGINES_INDEX) {
					const ShipVehicleInfo &s = _orig_ship_vehicle_info[e - SHIP_ENGINES_INDEX];
					if (s.cargo_type == 0) passenger_ship = true;
					if (s.cargo_type != 0 && s.cargo_type != 2) cargo_ship = true;
				} else {
					const AircraftVehicleInfo &a = _orig_aircraft_vehicle_info[e - AIRCRAFT_ENGINES_INDEX];
					if (a.subtype == AIR_CTOL) plane = true;
				}
			}
			EXPECT_TRUE(rail_engine);
			for (uint cargo = 0; cargo < NUM_CARGO; cargo++) {
				EXPECT_EQ(wagon_cargo.count(cargo), 1U) << "wagon for cargo " << cargo;
				EXPECT_EQ(road_cargo.count(cargo), 1U) << "road vehicle for cargo " << cargo;
			}
			EXPECT_TRUE(passenger_ship);
			EXPECT_TRUE(cargo_ship);
			if (year >= 1930) {
				EXPECT_TRUE(plane);
			}
			if (climate == 0) {
				if (year >= 1970) {
					EXPECT_TRUE(electric);
				}
				if (year >= 2000) {
					EXPECT_TRUE(monorail);
				}
				if (year >= 2025) {
					EXPECT_TRUE(maglev);
				}
			}
		}
	}
}

TEST(EngineTable, EveryModelHasItsOwnName)
{
	ASSERT_TRUE(LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng"));
	std::set<std::string> names;
	for (uint e = 0; e < NUM_ENGINES; e++) {
		char buf[256];
		GetString(buf, (uint16)(0x8000 + e), buf + sizeof(buf) - 1);
		EXPECT_NE(buf[0], '\0') << e;
		EXPECT_TRUE(names.insert(buf).second) << "engine " << e << " shares its name " << buf;
	}
}

namespace {

/** What a model's price should follow: pulling power and speed for engines, carrying capacity and speed otherwise. */
double WorthOf(uint e)
{
	if (e < ROAD_ENGINES_INDEX) {
		const RailVehicleInfo &r = _orig_rail_vehicle_info[e];
		return std::sqrt((double)r.power_hp * ((r.info_flags & RVI_MULTIHEAD) ? 2 : 1) * r.max_speed);
	}
	if (e < SHIP_ENGINES_INDEX) {
		const RoadVehicleInfo &r = _orig_road_vehicle_info[e - ROAD_ENGINES_INDEX];
		return std::sqrt((double)r.capacity * r.max_speed);
	}
	if (e < AIRCRAFT_ENGINES_INDEX) {
		const ShipVehicleInfo &s = _orig_ship_vehicle_info[e - SHIP_ENGINES_INDEX];
		return std::sqrt((double)s.capacity * s.max_speed);
	}
	return std::sqrt((double)CapacityOf(e) * _orig_aircraft_vehicle_info[e - AIRCRAFT_ENGINES_INDEX].max_speed);
}

} // namespace

/* With the least starting money and the dearest prices a new company affords its first line: the first models of every
 * kind cost a tenth to a fifth of the initial loan (road vehicles less), wagons a tenth to a fifth of those engines,
 * and every later model costs in proportion to what it pulls or carries and how fast. Prices come from the purchase
 * commands themselves. */
TEST(EngineTable, PricesAFirstLineWithinTheInitialLoan)
{
	struct Kind {
		const char *name;
		uint first, end, cmd;
		double low, high; ///< share of the initial loan for the first models
	};
	static constexpr Kind kinds[] = {
	    {"train", 0, ROAD_ENGINES_INDEX, CMD_BUY_RAIL_VEH, 0.10, 0.20},
	    {"road", ROAD_ENGINES_INDEX, SHIP_ENGINES_INDEX, CMD_BUY_ROAD_VEH, 0.03, 0.10},
	    {"ship", SHIP_ENGINES_INDEX, AIRCRAFT_ENGINES_INDEX, CMD_BUY_SHIP, 0.10, 0.20},
	    {"aircraft", AIRCRAFT_ENGINES_INDEX, NUM_ENGINES, CMD_BUILD_AIRCRAFT, 0.10, 0.20},
	};
	for (uint climate = 0; climate < 4; climate++) {
		corvane_test::ScenarioOptions options;
		options.landscape = climate;
		options.difficulty_level = 2;
		corvane_test::Scenario s(options);
		const Owner company = s.AddCompany();
		InitEconomyState();
		const double loan = GetMaxLoan();
		for (uint e = 0; e < NUM_ENGINES; e++)
			_engines[e].company_avail = 0xFF;
		auto price = [&](uint cmd, uint e) { return (double)s.Exec(0, cmd, e, 0, CMDF_QUERY_COST); };

		for (const Kind &k : kinds) {
			SCOPED_TRACE(::testing::Message() << "climate " << climate << ", " << k.name);
			DayNumber first_day = INT32_MAX;
			std::vector<uint> models;
			for (uint e = k.first; e < k.end; e++) {
				if (!ExistsIn(e, climate) || (k.first == 0 && IsWagonSlot(e))) continue;
				models.push_back(e);
				first_day = std::min(first_day, _orig_engine_info[e].intro_base_day);
			}
			ASSERT_FALSE(models.empty());
			std::vector<double> per_worth;
			double first_total = 0;
			uint first_count = 0;
			for (uint e : models) {
				const double cost = price(k.cmd, e);
				per_worth.push_back(cost / WorthOf(e));
				if (_orig_engine_info[e].intro_base_day != first_day) continue;
				EXPECT_GE(cost, k.low * loan) << "model " << e;
				EXPECT_LE(cost, k.high * loan) << "model " << e;
				first_total += cost;
				first_count++;
			}
			std::sort(per_worth.begin(), per_worth.end());
			const double median = per_worth[per_worth.size() / 2];
			for (size_t i = 0; i < models.size(); i++) {
				const double ratio = price(k.cmd, models[i]) / WorthOf(models[i]) / median;
				EXPECT_TRUE(ratio > 0.8 && ratio < 1.25) << "model " << models[i] << " costs " << ratio << " of its kind's rate";
			}
			if (k.first != 0) continue;
			const double first_engine = first_total / first_count;
			for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
				if (!ExistsIn(e, climate) || !IsWagonSlot(e)) continue;
				const double wagon = price(CMD_BUY_RAIL_VEH, e);
				EXPECT_GE(wagon, 0.10 * first_engine) << "wagon " << e;
				EXPECT_LE(wagon, 0.20 * first_engine) << "wagon " << e;
			}
		}
		(void)company;
	}
}
