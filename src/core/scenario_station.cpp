/**
 * @file scenario_station.cpp The whole-game runner's station and order directives (corvane-scenario only).
 *
 *     station S    a station record (seen: the kinds of vehicle that called), then one line per cargo that has a source, an acceptance or cargo waiting
 *     orders V     a vehicle's order list: its counts and current order, then one line per order
 *
 * Orders print as TYPE/FLAGS/DESTINATION.
 */
#include "core/scenario_station.h"

#include "core/console.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/station.h"

#include <cstdlib>

namespace {

// Prints station records and vehicle order lists to the console as key=value lines that a script
// can read back. RegisterStationDirectives ties both handlers to their names; a call with argc 0
// asks for the help line, otherwise argv[0] is the directive itself. A handler turns its argument
// into a pool index with ParseIndex, answers "none" when no record in use has that index, and
// leaves the station or vehicle it prints unchanged.
bool ParseIndex(const char *s, uint32 *out)
{
	char *end;
	// Base 0 lets the prefix choose the base: 31, 0x1F and 037 are the same index.
	unsigned long v = std::strtoul(s, &end, 0);
	// For an empty argument strtoul gives 0 and leaves end on the terminator, so *end alone would
	// let it pass as station or vehicle 0.
	if (*s == '\0' || *end != '\0' || v > 0xFFFFFFFFul) return false;
	*out = (uint32)v;
	return true;
}

bool ConStation(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print a station record. Usage: 'station <index>'");
		return true;
	}
	uint32 index;
	if (argc != 2 || !ParseIndex(argv[1], &index)) {
		IConsoleShowHelpLine("station: usage 'station <index>'");
		return false;
	}
	const Station *st = GetStation(index);
	if (st == nullptr || !IsValidStation(st)) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "station %u: none", index);
		return true;
	}
	/* The far-zoom label is the name behind one font change. */
	char label[128];
	SetDParam(0, st->index);
	GetString(label, STR_3038_STATION_LABEL_AT_FAR, label + sizeof(label) - 1);
	// The font change takes three bytes in UTF-8, with a lead byte of 0xE0 or above, so the name
	// starts at label + 3. The cast matters where char is signed: such a byte would be negative
	// and fail the test.
	const char *name = (uint8)label[0] >= 0xE0 ? label + 3 : label;
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "station %u: owner=%u parts=0x%02X base=%u,%u rect=%d,%d,%d,%d rail=%u,%u,%u,%u airport=%u@%u,%u blocks=0x%08X "
	                   "dock=%u,%u stops=%u/%u seen=0x%02X name=\"%s\"",
	                   index, st->owner, st->parts, TileX(st->base_tile), TileY(st->base_tile), st->rect.left, st->rect.top, st->rect.right,
	                   st->rect.bottom, TileX(st->rail_tile), TileY(st->rail_tile), st->rail_area_w, st->rail_area_h, st->airfield_type,
	                   TileX(st->airfield_tile), TileY(st->airfield_tile), st->airfield_blocks, TileX(st->harbour_tile),
	                   TileY(st->harbour_tile), GetNumRoadStopsInStation(st, ROADSTOP_BUS), GetNumRoadStopsInStation(st, ROADSTOP_TRUCK),
	                   st->vehicle_kinds_seen, name);
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		const GoodsEntry &ge = st->goods[c];
		// cargo_word packs acceptance into the top 4 bits and the waiting amount into the low 12,
		// so zero means neither. For example 0x8064 prints waiting=100 accept=8.
		if (ge.source_station == INVALID_STATION && ge.cargo_word == 0) continue;
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "station %u cargo %u: waiting=%u accept=%u rating=%u pickup=%u source=%u", index, c,
		                   ge.cargo_word & 0xFFF, ge.cargo_word >> 12, ge.rating, ge.periods_since_pickup, ge.source_station);
	}
	return true;
}

bool ConOrders(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print a vehicle's orders. Usage: 'orders <vehicle>'");
		return true;
	}
	uint32 index;
	if (argc != 2 || !ParseIndex(argv[1], &index)) {
		IConsoleShowHelpLine("orders: usage 'orders <vehicle>'");
		return false;
	}
	// The range is tested before the pool is read; an index past its end takes the same "none"
	// path as a free record.
	const Vehicle *v = index < GetVehiclePoolSize() ? GetVehicle(index) : nullptr;
	if (v == nullptr || v->type == 0) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "orders %u: none", index);
		return true;
	}
	// Counts the other vehicles on the shared list, walking from v in both directions. In the
	// middle of three it gives 2, and an unshared vehicle gives 0. The pool size caps the count,
	// so a list that loops cannot hang the directive.
	uint sharers = 0;
	for (const Vehicle *u = v->shared_next; u != nullptr && sharers < GetVehiclePoolSize(); u = u->shared_next)
		sharers++;
	for (const Vehicle *u = v->shared_prev; u != nullptr && sharers < GetVehiclePoolSize(); u = u->shared_prev)
		sharers++;
	const Order &cur = v->current_order;
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "orders %u: count=%u position=%u current=%u/%u/%u last_station=%u shared=%u", index, v->order_count,
	                   v->order_position, cur.type, cur.flags, cur.destination, v->last_station, sharers);
	uint i = 0;
	// Stops at the end of the list or after order_count lines, whichever comes first.
	for (const Order *o = v->orders; o != nullptr && i < v->order_count; o = o->next, i++) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "orders %u #%u: %u/%u/%u", index, i, o->type, o->flags, o->destination);
	}
	return true;
}

} // namespace

void RegisterStationDirectives()
{
	// A repeated call returns at once, so the names are not added twice.
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("station", ConStation);
	IConsoleAddCommand("orders", ConOrders);
}
