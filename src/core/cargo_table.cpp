/** @file cargo_table.cpp The cargo types of the four climates. */
#include "core/cargo_table.h"

#include "core/settings.h"
#include "economy/economy.h"
#include "table/strings.h"

CargoProperties _cargoc[NUM_CARGO];

/* Unit texts of the cargos that are counted neither by weight nor by volume. */
static constexpr uint16 UNIT_WEIGHT = STR_0385_CARGO_COUNTED_BY_WEIGHT;
static constexpr uint16 UNIT_VOLUME = STR_0386_CARGO_COUNTED_BY_VOLUME;
static constexpr uint16 UNIT_PASSENGERS = STR_AA00_UNIT_PASSENGERS;
static constexpr uint16 UNIT_BAGS = STR_AA01_UNIT_BAGS;
static constexpr uint16 UNIT_CRATES = STR_AA02_UNIT_CRATES;
static constexpr uint16 UNIT_HEAD = STR_AA03_UNIT_HEAD;
static constexpr uint16 UNIT_ITEMS = STR_AA04_UNIT_ITEMS;

/** Each climate names its cargos in its own block of 0x80 strings: slot i is block + i. */
static constexpr uint16 CargoName(uint climate, uint slot)
{
	return (uint16)(STR_A800_PASSENGERS + climate * 0x80 + slot);
}

/* Slot 0 carries passengers and slot 2 mail in every climate (vehicles rely on it); the icons are ours, in the
 * base graphics' free range from 4297. */
// clang-format off
const CargoTypeInfo _climate_cargo_table[NUM_CLIMATES][NUM_CARGO] = {
	{ /* temperate */
		{CargoName(0, 0), UNIT_PASSENGERS, 1, 4297, 0, 24, 3200},  // passengers
		{CargoName(0, 1), UNIT_WEIGHT, 16, 4298, 7, 255, 5900},    // coal
		{CargoName(0, 2), UNIT_BAGS, 4, 4299, 20, 90, 4500},       // mail
		{CargoName(0, 3), UNIT_VOLUME, 16, 4300, 25, 255, 4400},   // oil
		{CargoName(0, 4), UNIT_HEAD, 3, 4301, 4, 18, 4300},        // livestock
		{CargoName(0, 5), UNIT_CRATES, 8, 4302, 5, 28, 6100},      // goods
		{CargoName(0, 6), UNIT_WEIGHT, 16, 4303, 4, 40, 4800},     // grain
		{CargoName(0, 7), UNIT_WEIGHT, 16, 4304, 15, 255, 5000},   // wood
		{CargoName(0, 8), UNIT_WEIGHT, 16, 4305, 9, 255, 5100},    // iron ore
		{CargoName(0, 9), UNIT_WEIGHT, 16, 4306, 7, 255, 5700},    // steel
		{CargoName(0, 10), UNIT_BAGS, 2, 4307, 1, 32, 7500},       // valuables
		{CargoName(0, 11), UNIT_WEIGHT, 16, 4308, 10, 255, 4000},  // stone
	},
	{ /* sub-arctic */
		{CargoName(1, 0), UNIT_PASSENGERS, 1, 4297, 0, 24, 3200},  // passengers
		{CargoName(1, 1), UNIT_WEIGHT, 16, 4298, 7, 255, 6000},    // coal
		{CargoName(1, 2), UNIT_BAGS, 4, 4299, 20, 90, 4600},       // mail
		{CargoName(1, 3), UNIT_VOLUME, 16, 4300, 25, 255, 4500},   // oil
		{CargoName(1, 4), UNIT_HEAD, 3, 4301, 4, 18, 4400},        // livestock
		{CargoName(1, 5), UNIT_CRATES, 8, 4302, 5, 28, 6300},      // goods
		{CargoName(1, 6), UNIT_WEIGHT, 16, 4303, 4, 40, 4900},     // wheat
		{CargoName(1, 7), UNIT_WEIGHT, 16, 4304, 15, 255, 5100},   // wood
		{CargoName(1, 8), UNIT_WEIGHT, 12, 4309, 2, 20, 4700},     // fish
		{CargoName(1, 9), UNIT_WEIGHT, 16, 4310, 7, 60, 5400},     // paper
		{CargoName(1, 10), UNIT_BAGS, 8, 4311, 10, 40, 5800},      // bullion
		{CargoName(1, 11), UNIT_WEIGHT, 16, 4312, 0, 30, 5300},    // food
	},
	{ /* sub-tropical */
		{CargoName(2, 0), UNIT_PASSENGERS, 1, 4297, 0, 24, 3300},  // passengers
		{CargoName(2, 1), UNIT_WEIGHT, 16, 4313, 2, 20, 4500},     // latex
		{CargoName(2, 2), UNIT_BAGS, 4, 4299, 20, 90, 4600},       // mail
		{CargoName(2, 3), UNIT_VOLUME, 16, 4300, 25, 255, 4400},   // oil
		{CargoName(2, 4), UNIT_WEIGHT, 15, 4314, 0, 15, 4200},     // fruit
		{CargoName(2, 5), UNIT_CRATES, 8, 4302, 5, 28, 6100},      // goods
		{CargoName(2, 6), UNIT_WEIGHT, 16, 4315, 4, 40, 4700},     // maize
		{CargoName(2, 7), UNIT_WEIGHT, 16, 4304, 15, 255, 5300},   // wood
		{CargoName(2, 8), UNIT_WEIGHT, 16, 4316, 12, 255, 4900},   // copper ore
		{CargoName(2, 9), UNIT_VOLUME, 16, 4317, 20, 80, 4600},    // water
		{CargoName(2, 10), UNIT_BAGS, 2, 4318, 10, 255, 5900},     // gems
		{CargoName(2, 11), UNIT_WEIGHT, 16, 4312, 0, 30, 5500},    // food
	},
	{ /* toy land */
		{CargoName(3, 0), UNIT_PASSENGERS, 1, 4297, 0, 24, 3300},  // passengers
		{CargoName(3, 1), UNIT_VOLUME, 16, 4319, 20, 255, 4400},   // syrup
		{CargoName(3, 2), UNIT_BAGS, 4, 4299, 20, 90, 4800},       // mail
		{CargoName(3, 3), UNIT_CRATES, 2, 4320, 25, 255, 5300},    // playthings
		{CargoName(3, 4), UNIT_ITEMS, 4, 4321, 2, 30, 4800},       // springs
		{CargoName(3, 5), UNIT_CRATES, 5, 4322, 0, 26, 5600},      // candy bars
		{CargoName(3, 6), UNIT_WEIGHT, 16, 4323, 10, 255, 4500},   // caramel
		{CargoName(3, 7), UNIT_WEIGHT, 16, 4314, 0, 15, 4300},     // berries
		{CargoName(3, 8), UNIT_WEIGHT, 1, 4404, 0, 20, 4200},      // floss
		{CargoName(3, 9), UNIT_VOLUME, 1, 4405, 20, 80, 4600},     // foam
		{CargoName(3, 10), UNIT_WEIGHT, 16, 4406, 10, 255, 4900},  // resin
		{CargoName(3, 11), UNIT_VOLUME, 16, 4407, 30, 255, 5000},  // lemonade
	},
};
// clang-format on

void SetupCargoForClimate(bool keep_rates)
{
	/* The climate is a stored option: never index the table with more than its four rows. */
	uint climate = _opt_ptr->landscape < NUM_CLIMATES ? _opt_ptr->landscape : 0;
	const CargoTypeInfo *table = _climate_cargo_table[climate];
	for (uint i = 0; i < NUM_CARGO; i++) {
		const CargoTypeInfo &c = table[i];
		CargoProperties &cp = _cargoc[i];
		cp.name = c.name;
		cp.name_second = (uint16)(c.name + 0x40);
		cp.name_third = (uint16)(c.name + 0x60);
		cp.weight = c.weight;
		cp.sprite = c.icon;
		cp.transit_days[0] = c.days1;
		cp.transit_days[1] = c.days2;
		cp.unit_string = c.unit_string;
		if (!keep_rates) {
			_delivery_rates[i] = c.initial_rate;
			_delivery_rate_fracs[i] = 0;
		}
	}
}

uint16 GetCargoUnitString(uint cargo)
{
	return cargo < NUM_CARGO ? _cargoc[cargo].unit_string : 0;
}
