/**
 * @file newbsx_changeinfo.cpp Action 0x00: the properties of the built-in engines, station designs, bridges, prices,
 * currencies and sounds that an extension file changes. Before a value is handled its width is checked against the
 * bytes left, so a short action stops at its end instead of storing part of a value; the properties of variable
 * length check each of their reads.
 */
#include "newbsx/newbsx_loader.h"

#include "core/currency.h"
#include "economy/economy.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_sound.h"
#include "sound/sound.h"
#include "vehicle/engine.h"
#include "world/bridge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

/** Width of a property's value: 1, 2 or 4 bytes; VAR its handler checks its own reads; 0 unknown. */
static constexpr uint8 VAR = 0xFF;

// One row of a width table. LookUpWidth takes the first row whose prop matches, so the rows need
// no particular order, but a second row for the same property would have no effect.
struct PropWidth {
	uint8 prop;
	uint8 width;
};

// A property without a row gets width 0, which FeatureChangeInfo treats as unknown, so no row may
// use 0 as a real width.
static uint8 LookUpWidth(const PropWidth *table, size_t n, uint prop)
{
	for (size_t i = 0; i < n; i++)
		if (table[i].prop == prop) return table[i].width;
	return 0;
}

// PropertyWidth searches these rows before the table of the vehicle kind, so a number listed here
// hides the same number in the four tables below.
static constexpr PropWidth _common_widths[] = {{0x00, 2}, {0x02, 1}, {0x03, 1}, {0x04, 1}, {0x06, 1}, {0x07, 1}};
// Each fixed width must equal the number of bytes the handler reads for that property. If they
// differ, the value for the next engine starts at the wrong byte and everything after it in the
// action is misread.
static constexpr PropWidth _train_widths[] = {
    {0x05, 1}, {0x08, 1}, {0x09, 2}, {0x0B, 2}, {0x0D, 1}, {0x0E, 4}, {0x12, 1}, {0x13, 1}, {0x14, 1}, {0x15, 1},
    {0x16, 1}, {0x17, 1}, {0x18, 1}, {0x19, 1}, {0x1A, 1}, {0x1B, 2}, {0x1C, 1}, {0x1D, 4}, {0x1E, 1}, {0x1F, 1},
    {0x20, 1}, {0x21, 1}, {0x22, 1}, {0x23, 1}, {0x24, 1}, {0x25, 1}, {0x26, 1}, {0x27, 1}, {0x28, 2}, {0x29, 2},
    {0x2A, 4}};
static constexpr PropWidth _road_widths[] = {{0x08, 1}, {0x09, 1}, {0x0A, 4}, {0x0E, 1}, {0x0F, 1}, {0x10, 1}, {0x11, 1},
                                             {0x12, 1}, {0x13, 1}, {0x14, 1}, {0x15, 1}, {0x16, 4}, {0x17, 1}, {0x18, 1},
                                             {0x19, 1}, {0x1A, 1}, {0x1B, 1}, {0x1C, 1}, {0x1D, 2}, {0x1E, 2}, {0x1F, 4}};
static constexpr PropWidth _ship_widths[] = {{0x08, 1}, {0x09, 1}, {0x0A, 1}, {0x0B, 1}, {0x0C, 1}, {0x0D, 2}, {0x0F, 1},
                                             {0x10, 1}, {0x11, 4}, {0x12, 1}, {0x13, 1}, {0x14, 1}, {0x15, 1}, {0x16, 1},
                                             {0x17, 1}, {0x18, 2}, {0x19, 2}, {0x1A, 4}};
static constexpr PropWidth _aircraft_widths[] = {{0x08, 1}, {0x09, 1}, {0x0A, 1}, {0x0B, 1}, {0x0C, 1}, {0x0D, 1},
                                                 {0x0E, 1}, {0x0F, 2}, {0x11, 1}, {0x12, 1}, {0x13, 4}, {0x14, 1},
                                                 {0x15, 1}, {0x16, 1}, {0x17, 1}, {0x18, 2}, {0x19, 2}, {0x1A, 4}};
// Properties 0x09 and 0x0E are lists whose size is known only while they are read, so
// ReadTileLayouts and ReadPlatformLayouts check the bytes left themselves.
static constexpr PropWidth _station_widths[] = {{0x08, 4}, {0x09, VAR}, {0x0A, 1}, {0x0B, 1}, {0x0C, 1}, {0x0D, 1},
                                                {0x0E, VAR}, {0x0F, 1}, {0x10, 2}, {0x11, 1}, {0x12, 4}, {0x13, 1},
                                                {0x14, 1}, {0x15, 1}};
static constexpr PropWidth _bridge_widths[] = {{0x08, 1}, {0x09, 1}, {0x0A, 1}, {0x0B, 1},
                                               {0x0C, 2}, {0x0D, VAR}, {0x0E, 1}, {0x0F, 4}};
static constexpr PropWidth _globalvar_widths[] = {{0x08, 1}, {0x0A, 2}, {0x0B, 4}, {0x0C, 2}, {0x0D, 4}, {0x0E, 4}, {0x0F, 2}};
static constexpr PropWidth _sound_widths[] = {{0x08, 1}, {0x09, 1}, {0x0A, 1}};

// Decides which properties count as known: one that a handler supports but that has no row in
// these tables is not passed to the handler. Only the features 0x00-0x04, 0x06, 0x08 and 0x0C have
// a table.
static uint8 PropertyWidth(uint feature, uint prop)
{
// A macro rather than a function, because lengthof needs the array itself and not a pointer to it.
#define WIDTH(t) LookUpWidth(t, lengthof(t), prop)
	if (feature < 4) {
		uint8 w = WIDTH(_common_widths);
		if (w != 0) return w;
	}
	switch (feature) {
	case 0x00: return WIDTH(_train_widths);
	case 0x01: return WIDTH(_road_widths);
	case 0x02: return WIDTH(_ship_widths);
	case 0x03: return WIDTH(_aircraft_widths);
	case 0x04: return WIDTH(_station_widths);
	case 0x06: return WIDTH(_bridge_widths);
	case 0x08: return WIDTH(_globalvar_widths);
	case 0x0C: return WIDTH(_sound_widths);
	default: return 0;
	}
#undef WIDTH
}

/** The properties every vehicle feature shares; false when the property is not one of them. */
static bool CommonVehicleChangeInfo(uint engine, uint prop, BSXReader &r)
{
	EngineBaseInfo &ei = _engine_info[engine];
	switch (prop) {
	// The word is an offset from day 701265, so 0 gives that day and 65535 gives day 766800. The
	// intro_date property in SharedVehicleChangeInfo writes the same field with a full 32-bit day,
	// and whichever comes later in the file wins.
	case 0x00: ei.intro_base_day = (DayNumber)(r.Word() + 701265); return true;
	// Only the low seven bits come from the file; the top bit keeps its state. With 0x85 stored, a
	// byte of 0x14 gives 0x94.
	case 0x02: ei.decay_byte = (uint8)((ei.decay_byte & 0x80) | (r.Byte() & 0x7F)); return true;
	case 0x03: ei.life_span_years = r.Byte(); return true;
	case 0x04: ei.flat_phase_years = r.Byte(); return true;
	// The climates live in the high four bits and the rail type in the low four, so each writer
	// must keep the other half. With 0x21 stored, a byte of 0x05 gives 0x51.
	case 0x06: ei.railtype_climates = (uint8)((ei.railtype_climates & 0x0F) | (r.Byte() & 0x0F) << 4); return true;
	case 0x07: ei.load_step_amount = r.Byte(); return true;
	default: return false;
	}
}

/** The miscellaneous flags of any vehicle kind; two company colours on one engine switch them on for all. */
static void SetMiscFlags(uint engine, uint8 flags)
{
	_engine_info[engine].model_flags = flags;
	// The switch is only turned on here; clearing the flag on an engine later does not turn it off
	// again.
	if (flags & EBI_TWO_COLOUR) _bsx_two_company_colours = 1;
}

/** A road vehicle's, ship's or aircraft's sprite number: 0xFF names the extension's pictures, the others are halved. */
static uint8 ConvertVehicleSpriteNumber(uint8 spriteid)
{
	// The values 0xFD and 0xFE pass through unchanged, and only those below 0xFD are halved: 0x20
	// becomes 0x10.
	if (spriteid == 0xFF) return 0xFD;
	return spriteid < 0xFD ? (uint8)(spriteid / 2) : spriteid;
}

static void SetEngineRailType(uint engine, uint rt)
{
	// The counterpart of property 0x06: it replaces the low four bits and leaves the climates in
	// the high four alone.
	EngineBaseInfo &ei = _engine_info[engine];
	ei.railtype_climates = (uint8)((ei.railtype_climates & 0xF0) | (rt & 0x0F));
}

/** The engine-info properties every vehicle kind has, under numbers of its own. */
struct SharedVehicleProps {
	// The four constants below fill these fields by position, so a change of order here must be
	// repeated in each of them.
	uint8 refit_mask, callback_mask, refit_cost, misc_flags, classes_allowed, classes_disallowed, intro_date;
};
static constexpr SharedVehicleProps _train_shared = {0x1D, 0x1E, 0x1C, 0x27, 0x28, 0x29, 0x2A};
static constexpr SharedVehicleProps _road_shared = {0x16, 0x17, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F};
static constexpr SharedVehicleProps _ship_shared = {0x11, 0x12, 0x13, 0x17, 0x18, 0x19, 0x1A};
static constexpr SharedVehicleProps _aircraft_shared = {0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1A};

// The vehicle handlers call this from their default branch with their own numbers. The numbers are
// run-time values and cannot be case labels, hence the chain of comparisons. When nothing matches,
// no byte has been read.
static bool SharedVehicleChangeInfo(uint engine, uint prop, const SharedVehicleProps &p, BSXReader &r)
{
	EngineBaseInfo &ei = _engine_info[engine];
	if (prop == p.refit_mask) {
		ei.refit_cargo_mask = r.Dword();
	} else if (prop == p.callback_mask) {
		ei.extension_callbacks = r.Byte();
	} else if (prop == p.refit_cost) {
		ei.refit_cost_factor = r.Byte();
	} else if (prop == p.misc_flags) {
		SetMiscFlags(engine, r.Byte());
	} else if (prop == p.classes_allowed) {
		// Both cargo class arrays are indexed by the engine number across all vehicle kinds, not
		// by the number within one kind.
		_bsx_cargo_allowed[engine] = r.Word();
	} else if (prop == p.classes_disallowed) {
		_bsx_cargo_disallowed[engine] = r.Word();
	} else if (prop == p.intro_date) {
		ei.intro_base_day = (DayNumber)r.Dword();
	} else {
		return false;
	}
	return true;
}

/** A cargo slot 0-11 for the vehicle's cargo; others are refused. */
static void SetVehicleCargo(uint8 *cargo, uint ctype, const char *who)
{
	// The caller has already read the byte, so a refused cargo leaves the old one in place without
	// shifting the values that follow.
	if (ctype < 12) {
		*cargo = (uint8)ctype;
	} else {
		LogBSXMessage(0, "%s: Invalid cargo type %u, ignoring.", who, ctype);
	}
}

/** One train property for one engine; answers whether it was known (an unknown one has consumed nothing). */
static bool RailVehicleChangeInfo(uint engine, uint prop, BSXReader &r, bool *stop)
{
	// Trains are indexed by the engine number directly, while the other three kinds subtract the
	// number of their first engine.
	RailVehicleInfo &rvi = _rail_vehicle_info[engine];
	EngineBaseInfo &ei = _engine_info[engine];
	// Power and running cost of a dual-headed engine are stored per head, so the properties that
	// set them halve the value of the file when this is true.
	bool dual = (rvi.info_flags & RVI_MULTIHEAD) != 0;
	switch (prop) {
	case 0x05: {
		uint tracktype = r.Byte();
		// Track type 0 covers two rail types, chosen by the traction kind the engine has at this
		// moment: kind 2 gets rail type 1, the others get 0. Track types 1 and 2 become rail types
		// 2 and 3. A later property 0x19 moves the engine between rail types 0 and 1 if the
		// traction kind changes.
		if (tracktype == 0) {
			SetEngineRailType(engine, rvi.traction_kind == 2 ? 1 : 0);
		} else if (tracktype == 1 || tracktype == 2) {
			SetEngineRailType(engine, tracktype + 1);
		} else {
			LogBSXMessage(1, "RailVehicleChangeInfo: Invalid track type %u specified, ignoring.", tracktype);
		}
		return true;
	}
	// The value is not used, but its byte has to be consumed, or the next engine would read it as
	// its own. The other cases that drop the result of a read do so for the same reason.
	case 0x08: r.Byte(); return true;
	case 0x09: {
		uint speed = r.Word();
		// 0xFFFF is stored as 0; every other speed is kept as it is.
		rvi.max_speed = (uint16)(speed == 0xFFFF ? 0 : speed);
		return true;
	}
	case 0x0B: {
		uint power = r.Word();
		// Halved before the test for zero, so a file value of 3000 is stored as 1500 for each
		// head.
		if (dual) power /= 2;
		rvi.power_hp = (uint16)power;
		// Zero power is what makes a vehicle a wagon. The wagon flag and the flag against ageing
		// are set and cleared together, so a wagon that is given power becomes an ordinary ageing
		// engine again.
		if (power == 0) {
			rvi.info_flags |= RVI_WAGON;
			ei.decay_byte |= EBI_NEVER_AGES;
		} else {
			rvi.info_flags &= (uint8)~RVI_WAGON;
			ei.decay_byte &= (uint8)~EBI_NEVER_AGES;
		}
		return true;
	}
	case 0x0D: {
		uint cost = r.Byte();
		rvi.running_cost = (uint8)(dual ? cost / 2 : cost);
		return true;
	}
	case 0x0E: {
		uint32 base = r.Dword();
		// Three values of the file select the running cost kinds 0 to 2. Zero keeps the present
		// kind silently, and anything else keeps it with a message.
		switch (base) {
		case 0x4C30: rvi.running_cost_kind = 0; break;
		case 0x4C36: rvi.running_cost_kind = 1; break;
		case 0x4C3C: rvi.running_cost_kind = 2; break;
		case 0: break;
		default: LogBSXMessage(1, "RailVehicleChangeInfo: Unsupported running cost base 0x%04X, ignoring.", base); break;
		}
		return true;
	}
	case 0x12: {
		uint spriteid = r.Byte();
		// Unlike ConvertVehicleSpriteNumber, this leaves 0xFF as it is; values up to 0xFC are
		// halved and 0xFD to 0xFF are stored unchanged.
		rvi.image_index = (uint8)(spriteid <= 0xFC ? spriteid / 2 : spriteid);
		return true;
	}
	case 0x13: {
		bool want = r.Byte() != 0;
		// Values are converted only when the state really changes, so repeating the property does
		// not halve them twice. Power 3000 becomes 1500 when the second head is added. Because
		// 0x0B and 0x0D halve for an engine that is already dual, the properties may come in
		// either order. An odd value loses its remainder.
		if (want && !dual) {
			rvi.info_flags |= RVI_MULTIHEAD;
			rvi.power_hp /= 2;
			rvi.running_cost /= 2;
		} else if (!want && dual) {
			rvi.info_flags &= (uint8)~RVI_MULTIHEAD;
			rvi.power_hp = (uint16)(rvi.power_hp * 2);
			rvi.running_cost = (uint8)(rvi.running_cost * 2);
		}
		return true;
	}
	case 0x14: rvi.capacity = r.Byte(); return true;
	case 0x15: SetVehicleCargo(&rvi.cargo_type, r.Byte(), "RailVehicleChangeInfo"); return true;
	// Only the low byte of the weight is replaced; property 0x24 supplies the high byte. A 0x2C
	// here and a 1 there make 0x012C, or 300 tons, in whichever order they come.
	case 0x16: rvi.weight_tons = (uint16)((rvi.weight_tons & 0xFF00) | r.Byte()); return true;
	case 0x17: rvi.cost_factor = r.Byte(); return true;
	case 0x18: rvi.ai_rank = r.Byte(); return true;
	case 0x19: {
		uint engclass = r.Byte();
		if (engclass > 0x41) {
			*stop = true; // the remaining engines' values are not read
			return true;
		}
		// Classes 0 to 7 give traction kind 0, 8 to 0x27 give kind 1, and 0x28 to 0x41 give kind
		// 2.
		uint cls = engclass < 8 ? 0 : engclass < 0x28 ? 1 : 2;
		rvi.traction_kind = (uint8)cls;
		uint rt = ei.railtype_climates & 0x0F;
		// Keeps rail types 0 and 1 in step with the traction kind: kind 2 belongs on type 1, the
		// other kinds on type 0. Types 2 and 3 are left alone, so an engine given one of them by
		// property 0x05 keeps it.
		if (cls < 2 && rt == 1) SetEngineRailType(engine, 0);
		if (cls == 2 && rt == 0) SetEngineRailType(engine, 1);
		return true;
	}
	case 0x1A: {
		uint before = r.Byte();
		// The byte is a train number, compared with the number of trains before it is used as a
		// position in the list.
		if (before < NUM_TRAIN_ENGINES) {
			AlterTrainListOrder(engine, before);
		} else {
			LogBSXMessage(0, "RailVehicleChangeInfo: Invalid train engine ID %u, ignoring.", before);
		}
		return true;
	}
	case 0x1B: rvi.wagon_power_bonus = r.Word(); return true;
	case 0x1F:
	case 0x20:
	case 0x26: r.Byte(); return true;
	case 0x21: rvi.length_reduction = r.Byte(); return true;
	case 0x22: rvi.smoke_effect = r.Byte(); return true;
	case 0x23: rvi.wagon_weight_bonus = r.Byte(); return true;
	case 0x24: {
		uint high = r.Byte();
		// The byte counts units of 256 tons. At most 4 is accepted, so the whole weight cannot
		// exceed 0x4FF, which is 1279 tons.
		if (high > 4) {
			LogBSXMessage(0, "RailVehicleChangeInfo: Nonsensical weight of %u tons, ignoring.", high << 8);
		} else {
			rvi.weight_tons = (uint16)((rvi.weight_tons & 0xFF) | high << 8);
		}
		return true;
	}
	case 0x25: rvi.spare_a = r.Byte(); return true;
	default: return SharedVehicleChangeInfo(engine, prop, _train_shared, r);
	}
}

static bool RoadVehicleChangeInfo(uint engine, uint prop, BSXReader &r)
{
	// The engine number runs across all vehicle kinds, but this array holds road vehicles only, so
	// the number of the first one is subtracted. Ships and aircraft do the same with their own
	// first numbers.
	RoadVehicleInfo &rvi = _road_vehicle_info[engine - ROAD_ENGINES_INDEX];
	switch (prop) {
	case 0x08: rvi.max_speed = r.Byte(); return true;
	case 0x09: rvi.running_cost = r.Byte(); return true;
	case 0x0A: r.Dword(); return true;
	case 0x0E: rvi.image_index = ConvertVehicleSpriteNumber(r.Byte()); return true;
	case 0x0F: rvi.capacity = r.Byte(); return true;
	case 0x10: SetVehicleCargo(&rvi.cargo_type, r.Byte(), "RoadVehicleChangeInfo"); return true;
	case 0x11: rvi.cost_factor = r.Byte(); return true;
	case 0x12: rvi.sfx = r.Byte(); return true;
	case 0x13:
	case 0x14:
	case 0x15:
	case 0x18:
	case 0x19:
	case 0x1B: r.Byte(); return true;
	default: return SharedVehicleChangeInfo(engine, prop, _road_shared, r);
	}
}

static bool ShipVehicleChangeInfo(uint engine, uint prop, BSXReader &r)
{
	ShipVehicleInfo &svi = _ship_vehicle_info[engine - SHIP_ENGINES_INDEX];
	switch (prop) {
	case 0x08: svi.image_index = ConvertVehicleSpriteNumber(r.Byte()); return true;
	case 0x09: svi.refittable = r.Byte() != 0; return true;
	case 0x0A: svi.cost_factor = r.Byte(); return true;
	case 0x0B: svi.max_speed = r.Byte(); return true;
	case 0x0C: SetVehicleCargo(&svi.cargo_type, r.Byte(), "ShipVehicleChangeInfo"); return true;
	case 0x0D: svi.capacity = r.Word(); return true;
	case 0x0F: svi.running_cost = r.Byte(); return true;
	case 0x10: svi.sfx = r.Byte(); return true;
	case 0x14:
	case 0x15:
	case 0x16: r.Byte(); return true;
	default: return SharedVehicleChangeInfo(engine, prop, _ship_shared, r);
	}
}

static bool AircraftVehicleChangeInfo(uint engine, uint prop, BSXReader &r)
{
	AircraftVehicleInfo &avi = _aircraft_vehicle_info[engine - AIRCRAFT_ENGINES_INDEX];
	switch (prop) {
	case 0x08: avi.image_index = ConvertVehicleSpriteNumber(r.Byte()); return true;
	case 0x09:
		/* A helicopter has neither of the aeroplane bits. */
		if (r.Byte() == 0) {
			// Clears the whole subtype, AIR_FAST included, so a file that sets both properties
			// gets a different result depending on their order.
			avi.subtype = 0;
		} else {
			// Adds one bit only, so an AIR_FAST set earlier by property 0x0A survives.
			avi.subtype |= AIR_CTOL;
		}
		return true;
	case 0x0A:
		if (r.Byte() != 0) {
			avi.subtype |= AIR_FAST;
		} else {
			avi.subtype &= (uint8)~AIR_FAST;
		}
		return true;
	case 0x0B: avi.cost_factor = r.Byte(); return true;
	case 0x0C: avi.max_speed = r.Byte(); return true;
	case 0x0D: avi.acceleration = r.Byte(); return true;
	case 0x0E: avi.running_cost = r.Byte(); return true;
	case 0x0F: avi.passenger_capacity = r.Word(); return true;
	case 0x11: avi.mail_capacity = r.Byte(); return true;
	case 0x12: avi.sfx = r.Byte(); return true;
	case 0x16: r.Byte(); return true;
	default: return SharedVehicleChangeInfo(engine, prop, _aircraft_shared, r);
	}
}

/* ==== Station designs ==== */

static void FreeTileLayouts(StationSpec *spec)
{
	// When copied_renderdata is set, the arrays are not this design's to free and only the
	// pointers are dropped. The fields are reset in both cases, so calling this twice, or on a
	// freshly zeroed design, does no harm.
	if (!spec->copied_renderdata) {
		for (uint i = 0; i < spec->tiles; i++)
			std::free(spec->renderdata[i].seq);
		std::free(spec->renderdata);
	}
	spec->renderdata = nullptr;
	spec->tiles = 0;
	spec->copied_renderdata = 0;
}

static void FreePlatformLayouts(StationSpec *spec)
{
	if (!spec->copied_layouts) {
		// Freed from the inside out, since the inner pointers are reached through the outer
		// arrays. Slots without a layout are null, which free accepts.
		for (uint l = 0; l < spec->lengths; l++) {
			for (uint p = 0; p < spec->platforms[l]; p++)
				std::free(spec->layouts[l][p]);
			std::free(spec->layouts[l]);
		}
		std::free(spec->layouts);
		std::free(spec->platforms);
	}
	spec->layouts = nullptr;
	spec->platforms = nullptr;
	spec->lengths = 0;
	spec->copied_layouts = 0;
}

void FreeStationSpec(StationSpec *spec)
{
	if (spec == nullptr) return;
	FreeTileLayouts(spec);
	FreePlatformLayouts(spec);
	std::free(spec);
}

// Returns zeroed memory, and callers rely on that: a new design starts with null arrays and zero
// counts, and new layout slots start as null. A count of 0 is raised to 1, so a null result can
// only mean that memory ran out.
static void *AllocateOrDie(size_t n, size_t size)
{
	void *p = std::calloc(n > 0 ? n : 1, size);
	if (p == nullptr) error("Out of memory");
	return p;
}

/** The parts of a tile layout up to and with its 0x80 terminator. */
static size_t CountLayoutParts(const DrawTileSeqStruct *seq)
{
	size_t n = 0;
	// The cast is needed because the offset is signed: a stored 0x80 reads as -128 and would not
	// compare equal to 0x80.
	while ((uint8)seq[n].delta_x != 0x80)
		n++;
	return n + 1;
}

/** Gives the design its own copy of another design's tile layouts. */
static void CopyTileLayouts(StationSpec *dst, const StationSpec *src)
{
	// The old layouts go before the source is read, so both designs must be different ones.
	// StationChangeInfo refuses a copy from the design itself for this reason.
	FreeTileLayouts(dst);
	dst->renderdata = static_cast<DrawTileSprites *>(AllocateOrDie(src->tiles, sizeof(DrawTileSprites)));
	for (uint i = 0; i < src->tiles; i++) {
		dst->renderdata[i].ground_sprite = src->renderdata[i].ground_sprite;
		// The count includes the terminator, so a layout of three parts copies four entries and
		// the copy can be walked in the same way as the source.
		size_t n = CountLayoutParts(src->renderdata[i].seq);
		dst->renderdata[i].seq = static_cast<DrawTileSeqStruct *>(AllocateOrDie(n, sizeof(DrawTileSeqStruct)));
		std::memcpy(dst->renderdata[i].seq, src->renderdata[i].seq, n * sizeof(DrawTileSeqStruct));
	}
	dst->tiles = src->tiles;
}

/** Grows the platform layout arrays to hold [length - 1][platforms - 1]. */
static void GrowPlatformLayouts(StationSpec *spec, uint length, uint platforms)
{
	// The arrays only grow. With lengths at 2, a call for length 4 and 3 platforms extends both
	// outer arrays to 4, leaves the row for length 3 empty and gives the row for length 4 three
	// null slots.
	if (length > spec->lengths) {
		uint8 *np = static_cast<uint8 *>(AllocateOrDie(length, 1));
		uint8 ***nl = static_cast<uint8 ***>(AllocateOrDie(length, sizeof(uint8 **)));
		// The rows themselves move to the new array and are not duplicated, so only the two old
		// outer arrays are freed afterwards.
		for (uint l = 0; l < spec->lengths; l++) {
			np[l] = spec->platforms[l];
			nl[l] = spec->layouts[l];
		}
		std::free(spec->platforms);
		std::free(spec->layouts);
		spec->platforms = np;
		spec->layouts = nl;
		spec->lengths = (uint8)length;
	}
	uint l = length - 1;
	// Each length has its own number of platforms, so only this row is enlarged; its existing
	// layouts move over and the new slots are null.
	if (platforms > spec->platforms[l]) {
		uint8 **row = static_cast<uint8 **>(AllocateOrDie(platforms, sizeof(uint8 *)));
		for (uint p = 0; p < spec->platforms[l]; p++)
			row[p] = spec->layouts[l][p];
		std::free(spec->layouts[l]);
		spec->layouts[l] = row;
		spec->platforms[l] = (uint8)platforms;
	}
}

static void CopyPlatformLayouts(StationSpec *dst, const StationSpec *src)
{
	FreePlatformLayouts(dst);
	for (uint l = 0; l < src->lengths; l++) {
		for (uint p = 0; p < src->platforms[l]; p++) {
			// Gaps in the source are skipped, and GrowPlatformLayouts leaves the matching slots
			// null in the copy.
			if (src->layouts[l][p] == nullptr) continue;
			GrowPlatformLayouts(dst, l + 1, p + 1);
			// A layout takes one byte for each platform and position along it, so index [3][1],
			// length 4 with 2 platforms, is 8 bytes. The size is not stored anywhere; it follows
			// from the indices.
			size_t n = (size_t)(l + 1) * (p + 1);
			dst->layouts[l][p] = static_cast<uint8 *>(AllocateOrDie(n, 1));
			std::memcpy(dst->layouts[l][p], src->layouts[l][p], n);
		}
	}
}

/** Property 0x09; false when the layouts run past the action (the design keeps no new layout then). */
static bool ReadTileLayouts(StationSpec *spec, BSXReader &r)
{
	uint count = r.ExtendedByte();
	if (r.overrun) return false;
	// The new layouts are built apart from the design and replace the old ones only once all have
	// been read, so a failure leaves the design as it was.
	DrawTileSprites *layouts = static_cast<DrawTileSprites *>(AllocateOrDie(count, sizeof(DrawTileSprites)));
	std::vector<DrawTileSeqStruct> parts;
	uint done = 0;
	bool ok = true;
	for (; done < count && ok; done++) {
		if (r.Left() < 4) {
			ok = false;
			break;
		}
		layouts[done].ground_sprite = r.Dword();
		parts.clear();
		// A ground sprite of 0 means that no parts follow in the file; the layout then consists of
		// the terminator alone.
		if (layouts[done].ground_sprite != 0) {
			// If the action ends exactly between two parts, the loop ends without an error and the
			// terminator added below closes the layout. Any layout still due then fails at the
			// check for four bytes.
			while (r.Left() > 0) {
				DrawTileSeqStruct part{};
				part.delta_x = (int8)r.Byte();
				if ((uint8)part.delta_x == 0x80) break;
				// After delta_x a part has nine more bytes: two offsets, three sizes and a
				// four-byte sprite.
				if (r.Left() < 9) {
					ok = false;
					break;
				}
				part.delta_y = (int8)r.Byte();
				part.delta_z = (int8)r.Byte();
				part.size_x = r.Byte();
				part.size_y = r.Byte();
				part.size_z = r.Byte();
				uint32 image = r.Dword();
				/* Bit 31 of the file (the rail type's offset) is kept in bit 30, bit 14 (recolour) moves to bit 31. */
				if (image & 0x80000000) image = (image & 0x7FFFFFFF) | 0x40000000;
				// This step must follow the one above, which empties bit 31 first; in the other
				// order the recolour bit would itself be moved on to bit 30. For example
				// 0x80004123 becomes 0x40004123 and then 0xC0000123.
				if (image & 0x4000) image = (image & ~0x4000u) | 0x80000000;
				part.image = image;
				parts.push_back(part);
			}
		}
		// Added even when a part was cut short, so that the layout in progress has a sequence and
		// is counted in done. The clean-up below then frees it with the others.
		DrawTileSeqStruct end{};
		end.delta_x = (int8)0x80;
		parts.push_back(end);
		layouts[done].seq = static_cast<DrawTileSeqStruct *>(AllocateOrDie(parts.size(), sizeof(DrawTileSeqStruct)));
		std::memcpy(layouts[done].seq, parts.data(), parts.size() * sizeof(DrawTileSeqStruct));
	}
	if (!ok) {
		for (uint i = 0; i < done; i++)
			std::free(layouts[i].seq);
		std::free(layouts);
		return false;
	}
	// Everything has been read by now, so the old layouts can go; done equals count here.
	FreeTileLayouts(spec);
	spec->renderdata = layouts;
	spec->tiles = count;
	return true;
}

/** Property 0x0E; false when a layout runs past the action (the ones before it are kept). */
static bool ReadPlatformLayouts(StationSpec *spec, BSXReader &r)
{
	// The list holds a length, a platform count and then their product in bytes, again and again,
	// until one of the two is zero or the action ends.
	while (r.Left() > 0) {
		uint length = r.Byte();
		uint platforms = r.Byte();
		if (length == 0 || platforms == 0) break;
		size_t n = (size_t)length * platforms;
		// Checked before the arrays grow, so a truncated layout changes nothing in the design.
		if (r.Left() < n) return false;
		GrowPlatformLayouts(spec, length, platforms);
		// Taken after GrowPlatformLayouts, which may replace the row this refers to. A layout
		// given twice for the same size replaces the first one, hence the free.
		uint8 *&layout = spec->layouts[length - 1][platforms - 1];
		std::free(layout);
		layout = static_cast<uint8 *>(AllocateOrDie(n, 1));
		std::memcpy(layout, r.data + r.pos, n);
		// The copy reads the buffer directly and does not move the reader, so the position is
		// advanced by hand.
		r.pos += n;
	}
	return true;
}

/** The design the file numbers so, or null. */
static StationSpec *GetFileStationSpec(uint id)
{
	// The array has 256 slots and does not exist until the file defines its first station with
	// property 0x08, so both the array and the slot may be null.
	BSXLoadedFile *f = _bsx_current_file;
	return f->stations != nullptr && id < 256 ? f->stations[id] : nullptr;
}

/** One station property of one design; answers whether it was known, and sets stop when the action ends. */
static bool StationChangeInfo(uint id, uint prop, BSXReader &r, bool *stop)
{
	BSXLoadedFile *f = _bsx_current_file;
	// The only property that creates a design. FeatureChangeInfo makes sure the design exists
	// before any other property arrives here, which is why the cases below use spec without a
	// test.
	if (prop == 0x08) {
		if (f->stations == nullptr) f->stations = static_cast<StationSpec **>(AllocateOrDie(256, sizeof(StationSpec *)));
		StationSpec *&spec = f->stations[id];
		// An existing design is kept with all its layouts, and just its class changes when the
		// property is repeated.
		if (spec == nullptr) spec = static_cast<StationSpec *>(AllocateOrDie(1, sizeof(StationSpec)));
		// The swap below reverses the byte order: a value read as 0x44434241 becomes 0x41424344.
		uint32 label = r.Dword();
		/* The label is written as four characters: the first one is the most significant byte. */
		label = (label & 0xFF) << 24 | (label & 0xFF00) << 8 | (label >> 8 & 0xFF00) | label >> 24;
		spec->sclass = AllocateStationClass(label);
		return true;
	}
	StationSpec *spec = GetFileStationSpec(id);
	switch (prop) {
	case 0x09:
		if (!ReadTileLayouts(spec, r)) {
			LogBSXMessage(2, "StationChangeInfo: tile layouts of station %u run past the action, skipping the rest.", id);
			*stop = true;
		}
		return true;
	case 0x0A:
	case 0x0F: {
		uint src = r.Byte();
		const StationSpec *from = GetFileStationSpec(src);
		// A design cannot be copied onto itself, because both copy functions free the target's
		// layouts first.
		if (from == nullptr || from == spec) {
			LogBSXMessage(1, "StationChangeInfo: Station %u to copy from is undefined, ignoring.", src);
			return true;
		}
		/* A copy of its own, so that changing or freeing either design leaves the other whole. */
		if (prop == 0x0A) {
			CopyTileLayouts(spec, from);
		} else {
			CopyPlatformLayouts(spec, from);
		}
		return true;
	}
	case 0x0B: spec->callback_mask = r.Byte(); return true;
	case 0x0C: spec->disallowed_platforms = r.Byte(); return true;
	case 0x0D: spec->disallowed_lengths = r.Byte(); return true;
	case 0x0E:
		if (!ReadPlatformLayouts(spec, r)) {
			LogBSXMessage(2, "StationChangeInfo: platform layouts of station %u run past the action, skipping the rest.", id);
			*stop = true;
		}
		return true;
	case 0x10: spec->cargo_threshold = r.Word(); return true;
	case 0x11: spec->pylons = r.Byte(); return true;
	case 0x12: spec->cargo_triggers = r.Dword(); return true;
	case 0x13: spec->flags = r.Byte(); return true;
	case 0x14: spec->wires = r.Byte(); return true;
	case 0x15: spec->blocked = r.Byte(); return true;
	default: return false;
	}
}

/* ==== Bridges ==== */

/** The sprite tables files gave the bridges: per bridge an array of seven tables of 32 sprites, or null. */
static SpriteImage **_bsx_bridge_tables[NUM_BRIDGES];

// BridgeChangeInfo leaves the sprite_tables of a bridge pointing into these arrays, so freeing
// them goes together with resetting the bridges. A bridge no file gave tables has a null entry and
// is skipped.
void ResetBSXBridges()
{
	for (uint i = 0; i < NUM_BRIDGES; i++) {
		if (_bsx_bridge_tables[i] != nullptr) {
			for (uint t = 0; t < 7; t++)
				std::free(_bsx_bridge_tables[i][t]);
			std::free(_bsx_bridge_tables[i]);
			_bsx_bridge_tables[i] = nullptr;
		}
	}
	ResetBridges();
}

static bool BridgeChangeInfo(uint brid, uint prop, BSXReader &r, bool *stop)
{
	BridgeSpec &bridge = _bridge_specs[brid];
	switch (prop) {
	// One byte covers the years 1920 to 2175; property 0x0F writes the same field with a full
	// year.
	case 0x08: bridge.intro_year = r.Byte() + 1920; return true;
	case 0x09: bridge.min_length = r.Byte(); return true;
	case 0x0A: bridge.max_length = r.Byte(); return true;
	case 0x0B: bridge.price = r.Byte(); return true;
	case 0x0C: bridge.speed = r.Word(); return true;
	case 0x0D: {
		uint table = r.Byte();
		uint numtables = r.Byte();
		// The tables are consecutive, 128 bytes each. A start of 5 and a count of 3 fills tables 5
		// and 6 and skips the data of table 7. After 255 the number wraps to 0.
		for (uint i = 0; i < numtables; i++, table = (table + 1) & 0xFF) {
			if (r.overrun || r.Left() < 32 * 4) {
				LogBSXMessage(2, "BridgeChangeInfo: sprite tables of bridge %u run past the action, skipping the rest.", brid);
				*stop = true;
				return true;
			}
			if (table >= 7) {
				LogBSXMessage(1, "BridgeChangeInfo: Table %u >= 7, skipping.", table);
				// The refused table still occupies its 128 bytes, which must be passed over to
				// reach the next one.
				r.pos += 32 * 4;
				continue;
			}
			SpriteImage **&tables = _bsx_bridge_tables[brid];
			// Memory is taken only for the tables a file gives, and a table given again is
			// overwritten in place. Tables not given stay null.
			if (tables == nullptr) tables = static_cast<SpriteImage **>(AllocateOrDie(7, sizeof(SpriteImage *)));
			if (tables[table] == nullptr) tables[table] = static_cast<SpriteImage *>(AllocateOrDie(32, sizeof(SpriteImage)));
			for (uint s = 0; s < 32; s++)
				tables[table][s] = r.Dword();
			bridge.sprite_tables = tables;
		}
		if (r.overrun) *stop = true;
		return true;
	}
	case 0x0E: bridge.flags = r.Byte(); return true;
	// The limit is applied while the value is still unsigned; a large value converted first would
	// turn into a negative year.
	case 0x0F: bridge.intro_year = (int32)std::min<uint32>(r.Dword(), 5000000); return true;
	default: return false;
	}
}

/* ==== Global variables ==== */

/** One global-variable property for one ID; answers whether it was known. */
static bool GlobalVarChangeInfo(uint id, uint prop, BSXReader &r)
{
	BSXLoadedFile *f = _bsx_current_file;
	// For this property the ID is a price number, from 0 to 48, so it is handled before the ID is
	// converted to a currency.
	if (prop == 0x08) {
		uint8 factor = r.Byte();
		if (id > 48) {
			LogBSXMessage(1, "GlobalVarChangeInfo: Price %u out of range, ignoring.", id);
		} else {
			SetPriceBaseMultiplier(id, factor);
		}
		return true;
	}
	const uint curidx = ConvertBSXCurrencyId(id);
	// When the currency is invalid, cur is null. Each case below therefore reads its value first,
	// to keep the reader in step, and tests valid before it touches cur.
	const bool valid = curidx < NUM_CURRENCIES;
	CurrencyEntry *cur = valid ? &_currency_table[curidx] : nullptr;
	switch (prop) {
	case 0x0A: {
		uint16 local = r.Word();
		uint16 str = FindBSXStringId(f->bsxid, local);
		// An identifier for which no string was found leaves the currency's name as it was.
		if (valid && str != STR_3048_UNKNOWN_TEXT) cur->name = str;
		return true;
	}
	case 0x0B: {
		uint32 rate = r.Dword();
		if (valid) {
			// The file gives the rate in thousandths, and the remainder is dropped: 2500999 is
			// stored as 2500.
			cur->rate = (uint16)(rate / 1000);
		} else {
			LogBSXMessage(1, "GlobalVarChangeInfo: Currency multipliers %u out of range, ignoring.", curidx);
		}
		return true;
	}
	case 0x0C: {
		uint16 options = r.Word();
		if (valid) {
			// The low byte is the separator character and bit 8 the position of the symbol: 0x012C
			// gives a comma and position 1. The other bits are ignored.
			cur->separator = options & 0xFF;
			cur->symbol_pos = (options >> 8) & 1;
		} else {
			LogBSXMessage(1, "GlobalVarChangeInfo: Currency option %u out of range, ignoring.", curidx);
		}
		return true;
	}
	case 0x0D:
	case 0x0E: {
		// Four characters and a terminator. A shorter symbol is padded with zeros in the file, but
		// all four bytes are read, and prefix and suffix must each have room for five.
		char text[5];
		for (uint i = 0; i < 4; i++)
			text[i] = (char)r.Byte();
		text[4] = '\0';
		if (valid) {
			char *dst = prop == 0x0D ? cur->prefix : cur->suffix;
			std::memcpy(dst, text, 5);
		} else {
			LogBSXMessage(1, "GlobalVarChangeInfo: Currency symbol %u out of range, ignoring.", curidx);
		}
		return true;
	}
	case 0x0F: {
		uint16 year = r.Word();
		if (valid) {
			cur->to_euro = year;
		} else {
			LogBSXMessage(1, "GlobalVarChangeInfo: Euro intro date %u out of range, ignoring.", curidx);
		}
		return true;
	}
	default: return false;
	}
}

/* ==== Sound effects ==== */

static bool SoundEffectChangeInfo(uint id, uint prop, BSXReader &r)
{
	BSXLoadedFile *f = _bsx_current_file;
	// The file numbers its own sounds from the end of the built-in bank. With a bank of 70 sounds
	// and an offset of 100, ID 72 is sound 102.
	uint32 sound = f->sound_offset + id - GetBankSoundCount();
	switch (prop) {
	case 0x08:
	case 0x09: {
		SoundEntry *e = GetSoundEffectEntry(sound);
		if (e == nullptr) {
			LogBSXMessage(1, "SoundEffectChangeInfo: Sound %u not defined (max %u)", sound, CountSoundEffects());
			return true; // the value stays unread
		}
		uint8 v = r.Byte();
		if (prop == 0x08) {
			e->volume = v;
		} else {
			e->priority = v;
		}
		return true;
	}
	case 0x0A: {
		uint orig = r.Byte();
		SoundEntry *e = GetSoundEffectEntry(sound);
		SoundEntry *base = GetSoundEffectEntry(orig);
		// The target must be a sound of the built-in bank; the file's sound then replaces its
		// entry. Both numbers are checked before anything is copied, and the byte has been read by
		// then in any case.
		if (e == nullptr || base == nullptr || orig >= GetBankSoundCount()) {
			LogBSXMessage(1, "SoundEffectChangeInfo: Sound %u or %u not defined (max %u)", sound, orig, CountSoundEffects());
		} else {
			*base = *e;
		}
		return true;
	}
	default: return false;
	}
}

/* ==== The action ==== */

void FeatureChangeInfo(BSXReader &r)
{
	if (r.len == 1) return;
	// Six bytes are the five of the header, action number included, and the number of at least one
	// property.
	if (!CheckBSXLength(r.len, 6, "FeatureChangeInfo")) return;
	BSXLoadedFile *f = _bsx_current_file;
	r.Byte();
	uint feature = r.Byte();
	uint numprops = r.Byte();
	uint numinfo = r.Byte();
	uint first = r.Byte();
	const bool vehicle = feature < 4;
	if (feature > 0x0C || !(vehicle || feature == 0x04 || feature == 0x06 || feature == 0x08 || feature == 0x0C)) {
		LogBSXMessage(1, "FeatureChangeInfo: Unsupported feature %u, skipping.", feature);
		return;
	}
	// The sum is one past the last ID, so it may equal the limit: for stations, 250 with a count
	// of 6 reaches 256 and is accepted. Prices, currencies and sounds have no check here, because
	// their handlers test each ID.
	if (vehicle && first + numinfo > BSX_FEATURE_ENGINE_COUNT[feature]) {
		LogBSXMessage(2, "FeatureChangeInfo: Last engine ID %u out of bounds (max %u), skipping.", first + numinfo,
		              BSX_FEATURE_ENGINE_COUNT[feature]);
		return;
	}
	if (feature == 0x04 && first + numinfo > 256) {
		LogBSXMessage(1, "StationChangeInfo: Station %u is invalid, max %u, ignoring.", first + numinfo, 256u);
		return;
	}
	if (feature == 0x06 && first + numinfo > NUM_BRIDGES) {
		LogBSXMessage(1, "BridgeChangeInfo: Bridge %u is invalid, max %u, ignoring.", first + numinfo, NUM_BRIDGES);
		return;
	}
	// An offset of 0 means the file has no sounds of its own for the IDs to refer to.
	if (feature == 0x0C && f->sound_offset == 0) {
		LogBSXMessage(1, "SoundEffectChangeInfo: No effects defined, skipping.");
		return;
	}
	// Each property is its number followed by one value for each ID in turn, so three IDs with a
	// two-byte property take seven bytes.
	while (numprops-- > 0 && r.Left() > 0) {
		uint prop = r.Byte();
		const uint8 width = PropertyWidth(feature, prop);
		if (feature == 0x04 && prop != 0x08) {
			// All the designs are checked before the first value is handled, so a property is not
			// applied to some of the stations and then abandoned. Property 0x08 is exempt because
			// it creates them.
			for (uint i = 0; i < numinfo; i++) {
				if (GetFileStationSpec(first + i) == nullptr) {
					LogBSXMessage(0, "StationChangeInfo: Attempt to modify undefined station %u, ignoring.", first + i);
					return;
				}
			}
		}
		bool known = width != 0;
		bool stop = false;
		for (uint i = 0; i < numinfo && known && !stop; i++) {
			// VAR has to be excluded, since it is 0xFF and would otherwise be taken as a demand
			// for 255 bytes.
			if (width != VAR && r.Left() < width) {
				LogBSXMessage(2, "FeatureChangeInfo: values past the end of the action, skipping the rest.");
				return;
			}
			uint id = first + i;
			switch (feature) {
			case 0x00:
			case 0x01:
			case 0x02:
			case 0x03: {
				// Turns the number within the vehicle kind into the number across all kinds; the
				// range check above keeps it inside that kind's engines.
				uint engine = BSX_FEATURE_FIRST_ENGINE[feature] + id;
				// The shared properties are tried first, and a match leaves the switch. Otherwise
				// nothing has been read and the handler of the kind takes over. The results of the
				// handlers are not used, since the width has already settled whether the property
				// is known.
				if (CommonVehicleChangeInfo(engine, prop, r)) break;
				if (feature == 0) {
					RailVehicleChangeInfo(engine, prop, r, &stop);
				} else if (feature == 1) {
					RoadVehicleChangeInfo(engine, prop, r);
				} else if (feature == 2) {
					ShipVehicleChangeInfo(engine, prop, r);
				} else {
					AircraftVehicleChangeInfo(engine, prop, r);
				}
				break;
			}
			case 0x04: StationChangeInfo(id, prop, r, &stop); break;
			case 0x06: BridgeChangeInfo(id, prop, r, &stop); break;
			case 0x08: GlobalVarChangeInfo(id, prop, r); break;
			case 0x0C: SoundEffectChangeInfo(id, prop, r); break;
			}
		}
		if (!known) LogBSXMessage(0, "FeatureChangeInfo: Ignoring property 0x%02X (not implemented).", prop);
		if (stop && feature != 0x00) return;
	}
}

void SafeChangeInfo(BSXReader &r)
{
	// The length check guarantees that byte 5 exists. The bytes are read by index, without moving
	// the reader: 1 is the feature, 2 the number of properties and 5 the number of the first
	// property.
	if (!CheckBSXLength(r.len, 6, "SafeChangeInfo")) return;
	/* Only bridges' property 0x0D, alone, is safe for a static file. */
	if (r.data[1] == 0x06 && r.data[2] == 1 && r.data[5] == 0x0D) return;
	MarkBSXFileUnsafe(r);
}
