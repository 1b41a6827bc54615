/** @file cargo_table.cpp The cargo properties of the current climate. */
#include "core/cargo_table.h"

// Stand-in: no climate's cargo is set up yet.
CargoProperties _cargoc[NUM_CARGO];
uint16 GetCargoUnitString(uint) { return 0; }
