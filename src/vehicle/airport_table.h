/** @file airport_table.h The row tables, sizes, hangars and positions of every airport type. */
#ifndef VEHICLE_AIRPORT_TABLE_H
#define VEHICLE_AIRPORT_TABLE_H

#include "vehicle/airport.h"

/** What BuildAirportStateMachines makes one airport type's definition from. */
struct AirportTypeSpec {
	const AirportStateRow *rows; ///< ended by a row with position MAX_ELEMENTS
	const uint8 *terminals;      ///< group count, then each group's terminals; none without terminals
	const uint8 *helipads;
	uint8 entry_point;
	uint8 aircraft_kinds;
	const HangarTileOffset *hangars;
	uint8 hangar_count;
	uint8 tiles_x;
	uint8 tiles_y;
};

/** Types 0-8; the oil rig uses type 2's machine. */
extern const AirportTypeSpec _airport_type_specs[NUM_AIRPORT_TYPES];
/** One entry per machine position, by airport type; none for the types without a definition. */
extern const AirportMovingData *const _airport_moving_datas[NUM_AIRPORT_MOVING_DATAS];

#endif /* VEHICLE_AIRPORT_TABLE_H */
