/** @file cargo_table.h The cargo types of each climate and the live cargo properties of the running game. */
#ifndef CORE_CARGO_TABLE_H
#define CORE_CARGO_TABLE_H

#include "core/stdafx.h"

static constexpr uint NUM_CARGO = 12;
static constexpr uint NUM_CLIMATES = 4;

/** One cargo type of a climate. */
struct CargoTypeInfo {
	uint16 name;         ///< name; name + 0x20 the subsidy-offer form, + 0x40 and + 0x60 the other two forms
	uint16 unit_string;  ///< 0x0385 counted by weight, 0x0386 by volume, else a plain unit text
	uint8 weight;        ///< sixteenths of a tonne per unit
	uint32 icon;         ///< icon sprite of the station window rows
	uint8 days1;         ///< delivery time that still pays in full
	uint8 days2;         ///< delivery time after which the pay falls faster
	uint16 initial_rate; ///< payment rate at the start of a game
};

/** The live properties of one cargo slot in the running game's climate. */
struct CargoProperties {
	uint16 name;        ///< name string
	uint16 name_second; ///< name + 0x40, the long name with an amount
	uint16 name_third;  ///< name + 0x60
	uint8 weight;       ///< sixteenths of a tonne per unit
	uint32 sprite;      ///< icon
	uint8 transit_days[2];
	uint16 unit_string; ///< 0x0385 a weight, 0x0386 a volume, else a plain unit text
};

extern CargoProperties _cargoc[NUM_CARGO];
extern const CargoTypeInfo _climate_cargo_table[NUM_CLIMATES][NUM_CARGO];

/** Copies the cargo types of the running climate; without @p keep_rates also restarts the payment rates. */
void SetupCargoForClimate(bool keep_rates);
/** The unit string of a cargo slot (0x385 a weight, 0x386 a volume). */
uint16 GetCargoUnitString(uint cargo);

#endif /* CORE_CARGO_TABLE_H */
