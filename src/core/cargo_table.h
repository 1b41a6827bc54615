/** @file cargo_table.h The cargo properties of the current climate. */
#ifndef CORE_CARGO_TABLE_H
#define CORE_CARGO_TABLE_H

#include "core/stdafx.h"

static constexpr uint NUM_CARGO = 12;

// Stand-in: the live cargo properties, copied from the climate's cargo table.
struct CargoProperties {
	uint16 name;        ///< name string
	uint16 name_second; ///< name + 0x40, the long name with an amount
	uint16 name_third;  ///< name + 0x60
	uint8 weight;
	uint32 sprite;
	uint8 transit_days[2];
};
extern CargoProperties _cargoc[NUM_CARGO];
/** The unit string of a cargo slot in the climate's cargo table (0x385 a weight, 0x386 a volume). */
uint16 GetCargoUnitString(uint cargo);

#endif /* CORE_CARGO_TABLE_H */
