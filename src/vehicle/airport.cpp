/** @file airport.cpp Airport definitions: building and checking the state machines, and the types buildable by year. */
#include "vehicle/airport.h"

#include "core/date.h"
#include "vehicle/airport_table.h"
#include "vehicle/engine.h"

/** The definitions of types 0-8; the oil rig shares type 2's. */
static AirportFTAClass *_airport_machines[NUM_AIRPORT_TYPES];

uint AirportGetTerminalCount(const uint8 *terminal_groups, uint8 *group_count)
{
	*group_count = 0;
	if (terminal_groups == nullptr) return 0;
	*group_count = terminal_groups[0];
	uint total = 0;
	const uint8 *terminals = terminal_groups + 1;
	for (uint i = 0; i < *group_count; i++, terminals++) {
		assert(*terminals != 0);
		total += *terminals;
	}
	return total;
}

/** The rows read from a table: up to the end row, and never more than MAX_ELEMENTS. */
static uint CountAirportRows(const AirportStateRow *rows)
{
	uint n = 0;
	while (n < MAX_ELEMENTS && rows[n].pos_id != MAX_ELEMENTS)
		n++;
	return n;
}

void BuildAirportLayout(AirportFTAClass *apc, const AirportStateRow *rows)
{
	uint nrows = CountAirportRows(rows);
	uint positions = 0;
	for (uint i = 0; i < nrows; i++) {
		if (i == 0 || rows[i].pos_id != rows[i - 1].pos_id) positions++;
	}
	apc->nofelements = (uint8)positions;
	apc->layout = positions == 0 ? nullptr : new AirportStateElement[positions];

	/* Each run of one position starts the next head element; the further rows of the run hang behind it in order.
	 * A table whose positions are not in order is caught by the validation, not here. */
	AirportStateElement *tail = nullptr;
	uint head = 0;
	for (uint i = 0; i < nrows; i++) {
		const AirportStateRow &r = rows[i];
		AirportStateElement *e;
		if (i == 0 || r.pos_id != rows[i - 1].pos_id) {
			e = &apc->layout[head++];
		} else {
			e = new AirportStateElement;
			tail->next = e;
		}
		e->pos_id = r.pos_id;
		e->next_pos_id = r.next_pos_id;
		e->block_mask = r.block_mask;
		e->heading = r.heading;
		e->next = nullptr;
		tail = e;
	}
}

void FreeAirportLayout(AirportFTAClass *apc)
{
	for (uint p = 0; p < apc->nofelements; p++) {
		AirportStateElement *e = apc->layout[p].next;
		while (e != nullptr) {
			AirportStateElement *next = e->next;
			delete e;
			e = next;
		}
	}
	delete[] apc->layout;
	apc->layout = nullptr;
	apc->nofelements = 0;
}

uint ValidateAirportMachine(const AirportFTAClass *apc)
{
	/* A missing terminal list counts as no groups. */
	uint8 groups;
	AirportGetTerminalCount(apc->terminal_groups, &groups);

	for (uint p = 0; p < apc->nofelements; p++) {
		const AirportStateElement *head = &apc->layout[p];
		if (head->pos_id != p) return p;
		for (const AirportStateElement *e = head; e != nullptr; e = e->next) {
			if (e->heading > MAX_HEADINGS && e->heading != HEADING_GROUP) return p;
			if (e->heading == HEADING_GROUP) {
				/* A group choice alone has nothing to choose from. As an alternative it names group next_pos_id + 1,
				 * which must be one of the airport's groups: the terminal search reads that group's size. */
				if (e == head && e->next == nullptr) return p;
				if (e != head && e->next_pos_id >= groups) return p;
			}
			/* "Any heading" catches every state, so nothing behind it would ever be reached. */
			if (e->heading == HEADING_ANY && e->next != nullptr) return p;
			if (e->pos_id != p) return p;
			if (e->next_pos_id >= apc->nofelements) return p;
		}
	}
	return MAX_ELEMENTS;
}

void AirportFTAClass_Constructor(AirportFTAClass *apc, const uint8 *terminals, const uint8 *helipads, uint8 entry_point,
                                 uint8 aircraft_kinds, const AirportStateRow *rows, const HangarTileOffset *hangar_offsets,
                                 uint8 hangar_count, uint8 tiles_x, uint8 tiles_y)
{
	apc->tiles_x = tiles_x;
	apc->tiles_y = tiles_y;

	uint8 groups;
	uint nofterminals = AirportGetTerminalCount(terminals, &groups);
	assert(nofterminals <= MAX_TERMINALS);
	uint nofhelipads = AirportGetTerminalCount(helipads, &groups);
	assert(nofhelipads <= MAX_HELIPADS);
	apc->terminal_groups = terminals;
	apc->helipad_groups = helipads;

	BuildAirportLayout(apc, rows);
	assert(entry_point < apc->nofelements);
	apc->entry_point = entry_point;
	apc->aircraft_kinds = aircraft_kinds;
	apc->hangar_offsets = hangar_offsets;
	apc->hangar_count = hangar_count;

	uint ret = ValidateAirportMachine(apc);
	assert(ret == MAX_ELEMENTS);
}

void BuildAirportStateMachines()
{
	/* A new build replaces an old one, so building twice leaves nothing behind. */
	FreeAirportStateMachines();
	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++) {
		const AirportTypeSpec &s = _airport_type_specs[type];
		AirportFTAClass *apc = new AirportFTAClass;
		AirportFTAClass_Constructor(apc, s.terminals, s.helipads, s.entry_point, s.aircraft_kinds, s.rows, s.hangars, s.hangar_count,
		                            s.tiles_x, s.tiles_y);
		_airport_machines[type] = apc;
	}
}

void FreeAirportStateMachines()
{
	for (AirportFTAClass *&apc : _airport_machines) {
		if (apc == nullptr) continue;
		FreeAirportLayout(apc);
		delete apc;
		apc = nullptr;
	}
}

bool IsValidAirportType(uint type)
{
	return type < NUM_AIRPORT_TYPES || type == AIRPORT_OIL_RIG;
}

const AirportFTAClass *GetAirport(uint type)
{
	if (type == AIRPORT_OIL_RIG) type = 2;
	if (type >= NUM_AIRPORT_TYPES) assert(0);
	assert(_airport_machines[type] != nullptr);
	return _airport_machines[type];
}

const AirportMovingData *GetAirportMovingData(uint airport_type, uint position)
{
	assert(airport_type < (sizeof(_airport_moving_datas) / sizeof(_airport_moving_datas[0])));
	assert(position < GetAirport(airport_type)->nofelements);
	return &_airport_moving_datas[airport_type][position];
}

uint32 AvailableAirportTypes()
{
	uint32 mask = _avail_airport_mask;
	int32 year = _this_year;
	if (year > 1979) mask |= 1 << 3;
	if (year > 1989) mask |= 1 << 4;
	if (year > 1982) {
		mask |= 1 << 5 | 1 << 6;
	} else if (year > 1975) {
		mask |= 1 << 6;
	}
	if (year > 2001) mask |= 1 << 7;
	if (year > 1979) mask |= 1 << 8;
	return mask;
}
