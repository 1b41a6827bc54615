/** @file airport.h Airport definitions: the state machines aircraft walk through, their positions, and the types buildable by year. */
#ifndef VEHICLE_AIRPORT_H
#define VEHICLE_AIRPORT_H

#include "core/stdafx.h"

static constexpr uint MAX_ELEMENTS = 255; ///< most positions of a machine; also "no position"
static constexpr uint MAX_TERMINALS = 10;
static constexpr uint MAX_HELIPADS = 4;

/** Airport types with a definition are 0-8 and the oil rig's platform. */
static constexpr uint8 AIRPORT_OIL_RIG = 15;
static constexpr uint NUM_AIRPORT_TYPES = 9;         ///< types 0-8, each with a definition of its own
static constexpr uint NUM_AIRPORT_MOVING_DATAS = 16; ///< the moving-data table is indexed by type 0-15

/**
 * What an element leads to or handles; an aircraft's `state` holds the same values. An element whose heading
 * equals the aircraft's state runs that state's handler there.
 */
enum AirportHeading : uint8 {
	HEADING_ANY = 0, ///< taken in any state when no element of the position names the state
	HANGAR = 1,
	TERMINAL_1 = 2,
	TERMINAL_2 = 3,
	TERMINAL_3 = 4,
	TERMINAL_4 = 5,
	TERMINAL_5 = 6,
	TERMINAL_6 = 7,
	PAD_1 = 8,
	PAD_2 = 9,
	TAKEOFF_ROLL = 10,
	TAKEOFF_RUN = 11,
	ENDTAKEOFF = 12,
	HELITAKEOFF = 13,
	AIRBORNE = 14,
	APPROACH = 15,
	TOUCHDOWN = 16,
	HELI_DESCENT = 17,
	HELI_LANDED = 18,
	TERMINAL_7 = 19,
	TERMINAL_8 = 20,
	PAD_3 = 21,
	PAD_4 = 22,
	MAX_HEADINGS = 22,   ///< the highest real heading
	HEADING_GROUP = 255, ///< a group choice: next_pos_id is the terminal group - 1, block_mask the group's entry block
};

/** The block of an element that reserves nothing; it is never set in a station's block word. */
static constexpr uint32 BLOCK_NONE = 0x40000000;

/** Kinds of aircraft an airport takes (`aircraft_kinds`). */
static constexpr uint8 AIRPORT_ALL_AIRCRAFT = 1;
static constexpr uint8 AIRPORT_HELICOPTERS_ONLY = 2;

/** `move_flags` of a position: how an aircraft flies or taxis to it. */
enum AirportMoveFlags : uint8 {
	APM_FREE_SPEED = 0x01, ///< not held to taxi speed
	APM_CLIMB = 0x02,
	APM_WIDE_TURN = 0x04,
	APM_DESCEND = 0x08,
	APM_EXACT = 0x10, ///< arrive on the point exactly and turn to the position's facing
	APM_GROUND = 0x20,
	APM_HELI_UP = 0x40,
	APM_HELI_DOWN = 0x80,
};

/** Where an aircraft is at a position: pixels from the airport tile's north corner (outside the airport: holding points in the air). */
struct AirportMovingData {
	int32 off_x;
	int32 off_y;
	uint8 move_flags;
	uint8 facing; ///< the facing required with APM_EXACT
};

/** One row of a machine's source table; rows of one position follow each other, a row with position 255 ends the table. */
struct AirportStateRow {
	uint8 pos_id;
	uint8 heading;
	uint32 block_mask;
	uint8 next_pos_id;
};

/** One element of a built machine: the head of its position, or an alternative hung behind it. */
struct AirportStateElement {
	uint8 pos_id;
	uint8 next_pos_id;
	uint32 block_mask;
	uint8 heading;
	AirportStateElement *next; ///< the next alternative of the same position, none at the end
};

/** A hangar's tile, counted from the airport's north tile. */
struct HangarTileOffset {
	int8 x;
	int8 y;
};

/** The definition of one airport type. */
struct AirportFTAClass {
	uint8 nofelements;                      ///< number of positions of the machine
	const uint8 *terminal_groups;           ///< group count, then the terminals of each group; none without terminals
	const uint8 *helipad_groups;            ///< the same for helipads
	uint8 entry_point;                      ///< where arriving aircraft join the machine
	uint8 aircraft_kinds;                   ///< AIRPORT_ALL_AIRCRAFT or AIRPORT_HELICOPTERS_ONLY
	const HangarTileOffset *hangar_offsets; ///< hangar i belongs to position i
	uint8 hangar_count;
	AirportStateElement *layout; ///< nofelements head elements, one per position
	uint8 tiles_x;
	uint8 tiles_y;
};

/** Builds and validates every airport type's definition; a table that fails validation stops the program. */
void BuildAirportStateMachines();
void FreeAirportStateMachines();

/**
 * Fills a definition from its row table and validates it. The tables are the game's own constants, so a
 * failure is a fault of the build and stops the program.
 */
void AirportFTAClass_Constructor(AirportFTAClass *apc, const uint8 *terminals, const uint8 *helipads, uint8 entry_point,
                                 uint8 aircraft_kinds, const AirportStateRow *rows, const HangarTileOffset *hangar_offsets,
                                 uint8 hangar_count, uint8 tiles_x, uint8 tiles_y);
/** Frees the elements and the layout of a definition (not the definition itself). */
void FreeAirportLayout(AirportFTAClass *apc);
/**
 * Builds `layout` and `nofelements` from a row table, without validating: every new run of one position in the
 * rows starts the next head element.
 */
void BuildAirportLayout(AirportFTAClass *apc, const AirportStateRow *rows);
/** The first position of a built machine that breaks the element rules, MAX_ELEMENTS when there is none. */
uint ValidateAirportMachine(const AirportFTAClass *apc);

/** The definition of airport type 0-8 or AIRPORT_OIL_RIG; any other type is a fault of the caller. */
const AirportFTAClass *GetAirport(uint type);
/** True for the types that have a definition; loaders check a type with this before anything uses it. */
bool IsValidAirportType(uint type);
const AirportMovingData *GetAirportMovingData(uint airport_type, uint position);
/** The number of terminals (or helipads) over all groups of a list; @p group_count gets the number of groups (0 without a list). */
uint AirportGetTerminalCount(const uint8 *terminal_groups, uint8 *group_count);

/** Bit mask (1 << type) of the airport types that may be built this year. */
uint32 AvailableAirportTypes();

#endif /* VEHICLE_AIRPORT_H */
