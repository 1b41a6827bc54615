/** @file newbsx_vehicle.cpp Vehicles drawn and asked through extension files. */
#include "newbsx/newbsx_vehicle.h"

#include "core/cargo_table.h"
#include "core/command.h"
#include "core/date.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_spritegroup.h"
#include "vehicle/aircraft.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "world/station.h"

#include <algorithm>

// Answers pictures, callbacks and random triggers for vehicles by resolving sprite groups of
// extension files. GetVehicleSpriteGroup picks the starting group: a wagon override, the engine's
// group for the cargo, or its default group; rotors start from their own table.
// InitVehicleResolver then fills a resolver whose functions supply random bits, triggers,
// variables and load stages, read from the vehicle or its parent according to the scope. The kind
// of group returned by ResolveSpriteGroup decides the outcome: a result group yields a sprite, a
// callback group a number. Triggers use the same path, then store new random bits and may pass
// along the chain.
uint8 GetVehicleGlobalCargo(const Vehicle *v)
{
	if (v->cargo_type >= NUM_CARGO) return BSX_CARGO_DEFAULT;
	uint8 c = _global_cargo_of_slot[_opt.landscape & 3][v->cargo_type];
	/* The sub-arctic climate has an empty slot; a vehicle in it asks for the default group. */
	return c == 255 ? BSX_CARGO_DEFAULT : c;
}

const SpriteGroup *FindWagonOverrideGroup(uint engine, uint cargo, uint front_engine)
{
	// The engine indexes the override table directly, so callers must pass a valid one.
	assert(engine < NUM_ENGINES);
	const WagonOverrides &wos = _wagon_overrides[engine];
	for (uint i = 0; i < wos.overrides_count; i++) {
		const WagonOverride &wo = wos.overrides[i];
		// An override for the default cargo fits any cargo. The first fitting entry wins, so a
		// default one listed earlier hides a later one for the exact cargo.
		if (wo.cargo != cargo && wo.cargo != BSX_CARGO_DEFAULT) continue;
		for (uint t = 0; t < wo.trains; t++)
			if (wo.train_id[t] == front_engine) return wo.group;
	}
	return nullptr;
}

/** The front engine a wagon runs behind as the consist saw it, or the chain's first part. */
static uint FrontEngineOf(const Vehicle *v)
{
	// 0xFFFF means no front engine is recorded; only then is the chain searched.
	if (v->u.rail.consist_engine != 0xFFFF) return v->u.rail.consist_engine;
	return GetFirstVehicleInChain(const_cast<Vehicle *>(v))->engine;
}

const SpriteGroup *GetVehicleSpriteGroup(uint engine, const Vehicle *v)
{
	assert(engine < NUM_ENGINES);
	// Without a vehicle there is no cargo to go by, so the purchase group is asked for.
	uint cargo = v == nullptr ? BSX_CARGO_PURCHASE : GetVehicleGlobalCargo(v);
	if (v != nullptr && v->type == VEH_Train) {
		const SpriteGroup *o = FindWagonOverrideGroup(engine, cargo, FrontEngineOf(v));
		if (o != nullptr) return o;
	}
	// May still be null when the engine has neither group; the functions below turn an unusable
	// outcome into 0 or 0xFFFF.
	const SpriteGroup *g = _engine_custom_sprites[engine][cargo];
	return g != nullptr ? g : _engine_custom_sprites[engine][BSX_CARGO_DEFAULT];
}

bool UsesWagonOverride(const Vehicle *v)
{
	assert(v->type == VEH_Train);
	// Uses the same three inputs as GetVehicleSpriteGroup, so it is true exactly when that
	// function returns an override for this vehicle.
	return FindWagonOverrideGroup(v->engine, GetVehicleGlobalCargo(v), FrontEngineOf(v)) != nullptr;
}

/* ==== The resolver's procedures ==== */

static const Vehicle *ScopedVehicle(const SpriteGroupResolver *object)
{
	// Scope 1 reads the parent, any other the vehicle itself. Either can be null, which the
	// readers below must handle.
	return object->scope == 1 ? object->vehicle.parent : object->vehicle.self;
}

static uint32 VehicleGetRandomBits(const SpriteGroupResolver *object)
{
	const Vehicle *v = ScopedVehicle(object);
	return v != nullptr ? v->rand_bits : 0;
}

static uint32 VehicleGetTriggers(const SpriteGroupResolver *object)
{
	const Vehicle *v = ScopedVehicle(object);
	return v != nullptr ? v->pending_triggers : 0;
}

/** Only a fired trigger changes what a vehicle keeps waiting; a file's graph never reaches here otherwise. */
static void VehicleSetTriggers(const SpriteGroupResolver *object, uint32 triggers)
{
	assert(object->trigger != 0);
	const Vehicle *v = ScopedVehicle(object);
	if (v != nullptr) const_cast<Vehicle *>(v)->pending_triggers = (uint8)triggers;
}

/** Whether the vehicle (for trains its chain's first part) is loading at a station. */
static bool IsVehicleLoading(const Vehicle *v)
{
	const Vehicle *head = v->type == VEH_Train ? GetFirstVehicleInChain(const_cast<Vehicle *>(v)) : v;
	return head->current_order.type == OT_LOADING;
}

// Picks a picture set by how full the vehicle is. The first set is for empty, the last for full,
// and the sets between share the partial loads evenly.
static const SpriteGroup *ResolveVehicleRealGroup(const SpriteGroupResolver *object, const SpriteGroup *group)
{
	const RealSpriteGroup &rg = group->g.real;
	const Vehicle *v = object->vehicle.self;
	// With no vehicle there is no load to measure, so the first loading set stands in.
	if (v == nullptr) return rg.num_loading > 0 ? rg.loading[0] : nullptr;
	const bool loading = IsVehicleLoading(v);
	const uint n = loading ? rg.num_loading : rg.num_loaded;
	SpriteGroup *const *sets = loading ? rg.loading : rg.loaded;
	if (n == 0) return nullptr;
	uint set;
	// A vehicle of capacity 0 also ends here, since its load cannot be below that.
	if (n == 1 || v->load >= v->capacity) {
		/* A load above the capacity (refits can leave one) takes the last set like a full one. */
		set = n - 1;
	} else if (n == 2 || v->load == 0) {
		set = 0;
	} else {
		// With 4 sets and capacity 40, a load of 10 gives 10 * 2 / 40 + 1 = 1 and a load of 39
		// gives 2; set 3 stays reserved for a full load.
		set = v->load * (n - 2) / std::max<uint>(v->capacity, 1) + 1;
	}
	return sets[std::min(set, n - 1)];
}

// Clears the whole resolver first, so callers must set the callback, trigger or info view after
// this call, or they are lost.
void InitVehicleResolver(SpriteGroupResolver *object, uint engine, const Vehicle *v, const Vehicle *parent)
{
	*object = SpriteGroupResolver{};
	object->vehicle.self = v;
	object->vehicle.parent = parent;
	object->vehicle.engine = (uint16)engine;
	object->GetRandomBits = VehicleGetRandomBits;
	object->GetTriggers = VehicleGetTriggers;
	object->SetTriggers = VehicleSetTriggers;
	object->GetVariable = ReadVehicleVariable;
	object->ResolveReal = ResolveVehicleRealGroup;
}

/** The parent the groups of a vehicle see: a train's first part, else the vehicle itself. */
static const Vehicle *ParentOf(const Vehicle *v)
{
	if (v == nullptr) return nullptr;
	return v->type == VEH_Train ? GetFirstVehicleInChain(const_cast<Vehicle *>(v)) : v;
}

/* ==== Variables ==== */

/** Kinds of destination airports for variable 0x44. */
static uint32 AirportKind(uint type)
{
	switch (type) {
	case 0:
	case 5:
	case 6:
	case 8:
		return 0;
	case 2:
		return 2;
	case AT_OILRIG:
		return 3;
	default:
		return 1;
	}
}

/** The airport type of the aircraft's destination, 0xFF when it has none. */
static uint DestinationAirportType(const Vehicle *v)
{
	Station *st = GetStation(v->u.air.target_station);
	// The aircraft may hold the number of a station that is not in use, hence both tests before
	// its type is read.
	return st != nullptr && IsValidStation(st) ? st->airfield_type : 0xFF;
}

/** The movement flags of the aircraft's position at its destination airport. */
static uint AircraftPositionFlags(const Vehicle *v, uint airport_type)
{
	// An invalid airport type gives no flags, so the state numbers fall back on their flagless
	// values.
	if (!IsValidAirportType(airport_type)) return 0;
	const AirportMovingData *md = GetAirportMovingData(airport_type, v->u.air.pos);
	return md != nullptr ? md->move_flags : 0;
}

/** Variables 0xE2 (which = 0) and 0xE6 (which = 1) of an aircraft: its movement state in the files' numbering. */
static uint32 AircraftStateVariable(const Vehicle *v, bool second)
{
	const uint t = DestinationAirportType(v);
	const uint f = AircraftPositionFlags(v, t);
	const bool loading = v->current_order.type == OT_LOADING;
	const uint32 to_depot = v->current_order.type == OT_TO_DEPOT ? 0x11 : 7;
	// The order matters: with both 0x80 and 0x04 set, the answer is 0x19.
	auto air_or = [f](uint32 otherwise) -> uint32 {
		if (f & 0x80) return 0x19;
		if (f & 0x04) return 0x12;
		return otherwise;
	};
	// Each state has up to two numberings. In the second, loading shifts some values by 6: state 2
	// gives 1 while loading and 7 otherwise, state 3 gives 2 or 8, state 4 gives 3 or 9.
	switch (v->u.air.state) {
	case 1:
		if (second) return v->speed != 0 ? 0x11 : 0;
		// Without 0x80 and 0x04, flag 0x10 gives 0 and its absence gives 1.
		return air_or(1 - ((f >> 4) & 1));
	case 2:
		return second ? (loading ? 1 : 7) : ((f & 0x10) ? 2 : 7);
	case 3:
		return second ? (loading ? 2 : 8) : ((f & 0x10) ? 3 : 6);
	case 4:
	case 5:
	case 6:
	case 7:
	case 19:
	case 20:
		return second ? (loading ? 3 : 9) : ((f & 0x10) ? 4 : 6);
	case 8:
		return second ? (loading ? 1 : 7) : air_or(7);
	case 9:
		return second ? (loading ? 2 : 8) : air_or(7);
	case 10:
		return second ? 0x0D : 0x0B;
	case 11:
		return 0x0D;
	case 12:
		return second ? 0x0D : 0x0F;
	case 13:
		if (second) return 0x0D;
		if (t <= 8 && t != 2) return (f & 0x40) ? 0x17 : 7;
		if (t == 2 || t == AT_OILRIG) return 0x1A;
		return 0x17;
	case 14:
		return 0x12;
	case 15:
		return second ? to_depot : 0x15;
	case 16:
		return second ? to_depot : ((f & 0x20) ? 0x16 : 9);
	case 17:
	case 18:
		if (second) return to_depot;
		if (f & 0x80) return (t == 2 || t == AT_OILRIG) ? 0x1C : 0x19;
		return 0x12;
	case 21:
	case 22:
		return second ? (loading ? 3 : 9) : air_or(7);
	default:
		return 0;
	}
}

/** Vehicles before and after v in its chain; with same_engine only the run of parts with v's engine around it. */
static uint32 ChainPositionInfo(const Vehicle *v, bool same_engine)
{
	const Vehicle *head = GetFirstVehicleInChain(const_cast<Vehicle *>(v));
	uint before = 0, after = 0;
	bool passed = false;
	for (const Vehicle *u = head; u != nullptr; u = u->next) {
		if (u == v) {
			passed = true;
			continue;
		}
		// Before v, a different engine restarts the count, because only the run touching v
		// matters; after v, it ends the walk.
		if (same_engine && u->engine != v->engine) {
			if (passed) break;
			before = 0;
			continue;
		}
		if (passed) {
			after++;
		} else {
			before++;
		}
	}
	// v itself is counted only in the same-engine form. For engines A B B B C with v the middle B,
	// that form gives 1 before, 1 after and 3 in total, packed as 0x030101; the whole chain gives
	// 0x040202.
	uint total = same_engine ? before + after + 1 : before + after;
	// Each count is capped at 255 so that a long chain cannot spill into the next byte.
	return std::min(before, 0xFFu) | std::min(after, 0xFFu) << 8 | std::min(total, 0xFFu) << 16;
}

/** Variable 0x42: the cargo classes, the most carried cargo and the rail user bytes from v to the chain's end. */
static uint32 ConsistCargoInfo(const Vehicle *v)
{
	uint counts[BSX_NUM_GLOBAL_CARGO] = {};
	uint32 classes = 0, user = 0;
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		// Parts that can carry nothing add neither a cargo nor their user byte.
		if (u->capacity == 0) continue;
		uint8 c = GetVehicleGlobalCargo(u);
		counts[c]++;
		classes |= _global_cargo_classes[c];
		if (u->type == VEH_Train && u->engine < NUM_TRAIN_ENGINES) user |= RailVehInfo(u->engine)->spare_a;
	}
	uint best = 0;
	// Counts vehicles, not units of cargo. The strict comparison keeps the lowest cargo number on
	// a tie, and 0 when no part has capacity.
	for (uint c = 1; c < BSX_NUM_GLOBAL_CARGO; c++)
		if (counts[c] > counts[best]) best = c;
	// Classes 0x05, cargo 3 and user byte 0x80 pack to 0x80000305; classes above the low eight
	// bits are cut off.
	return (classes & 0xFF) | best << 8 | user << 24;
}

/** Engine availability bits of variable 0x48. */
static uint32 EngineAvailability(uint engine)
{
	const Engine *e = GetEngine(engine);
	uint32 r = 0;
	// One bit per player. Bit 0 of the answer needs the full mask and bit 2 a partial one, so they
	// exclude each other; an engine open to nobody sets neither.
	const uint all = (1u << MAX_PLAYERS) - 1;
	if ((e->company_avail & all) == all) r |= 1;
	if (e->age_months < e->phase1_months) r |= 2;
	if ((e->company_avail & all) != 0 && (e->company_avail & all) != all) r |= 4;
	return r;
}

/**
 * Raw variables 0x80 and up: the record's fields by the files' numbering. A field's later bytes give the value
 * shifted right by 8 per byte; a byte no field covers is not available.
 */
static bool ReadRawVehicleField(const Vehicle *v, bool info_view, uint8 variable, uint32 *value)
{
	// Set only through field below; every path that does not return false calls it before the
	// shift at the end.
	uint32 f;
	uint8 first = variable;
	// Keeps the number of the field's first byte along with its value. For an index of 0x0123,
	// variable 0x84 gives 0x0123 and 0x85 gives 0x0123 >> 8 = 0x01.
	auto field = [&](uint8 start, uint32 val) {
		first = start;
		f = val;
	};
	switch (variable) {
	case 0x80:
		field(0x80, v->type);
		break;
	case 0x81:
		if (v->type == VEH_Train) {
			// The engine flag is tested first, so a part with both flags reads as 0.
			field(0x81, (v->subtype & TRAIN_SUB_ENGINE) ? 0 : (v->subtype & TRAIN_SUB_FREE_WAGON) ? 4 : 2);
		} else {
			field(0x81, v->subtype);
		}
		break;
	case 0x84:
	case 0x85:
		field(0x84, v->index);
		break;
	case 0x8A:
		// Packs the whole order, destination in the upper half. 0x8B is a field of its own with
		// the flags alone, not a later byte of this one.
		field(0x8A, v->current_order.type | v->current_order.flags << 8 | (uint32)v->current_order.destination << 16);
		break;
	case 0x8B:
		field(0x8B, v->current_order.flags);
		break;
	case 0x8C:
		field(0x8C, v->order_count);
		break;
	case 0x8D:
		field(0x8D, v->order_position);
		break;
	case 0x90:
	case 0x91:
		field(0x90, v->load_wait);
		break;
	case 0x92:
	case 0x93:
		// Days counted from 701265: a service on 701300 gives 35, and an earlier date gives 0
		// rather than wrapping.
		field(0x92, (uint32)std::max<int32>(v->last_service_date - 701265, 0) & 0xFFFF);
		break;
	case 0x94:
	case 0x95:
		field(0x94, (uint32)v->service_period & 0xFFFF);
		break;
	case 0x96:
		field(0x96, v->last_station);
		break;
	case 0x97:
		field(0x97, v->tick_count);
		break;
	case 0x98:
	case 0x99:
		field(0x98, v->top_speed);
		break;
	case 0x9A:
	case 0x9B:
		field(0x9A, (uint32)v->x_pos);
		break;
	case 0x9C:
	case 0x9D:
		field(0x9C, (uint32)v->y_pos);
		break;
	case 0x9E:
		field(0x9E, v->z_level);
		break;
	case 0x9F:
		// The info view has a fixed facing, whichever way the vehicle really points.
		field(0x9F, info_view ? 6 : v->facing);
		break;
	case 0xA8:
	case 0xA9:
		field(0xA8, v->image);
		break;
	case 0xB2:
		field(0xB2, v->vehstatus);
		break;
	case 0xB3:
		field(0xB3, 0);
		break;
	case 0xB4:
	case 0xB5:
		field(0xB4, v->speed);
		break;
	case 0xB6:
		field(0xB6, v->speed_fraction);
		break;
	case 0xB7:
		field(0xB7, v->accel);
		break;
	case 0xB9:
		field(0xB9, v->cargo_type);
		break;
	case 0xBA:
	case 0xBB:
		field(0xBA, v->capacity);
		break;
	case 0xBC:
	case 0xBD:
		field(0xBC, v->load);
		break;
	case 0xBE:
		field(0xBE, v->cargo_origin);
		break;
	case 0xBF:
		field(0xBF, v->cargo_age);
		break;
	case 0xC0:
	case 0xC1:
		field(0xC0, (uint32)v->age & 0xFFFF);
		break;
	case 0xC2:
	case 0xC3:
		field(0xC2, (uint32)v->lifespan_days & 0xFFFF);
		break;
	case 0xC4:
		// 1950 gives 30; years before 1920 give 0 and those after 2090 stay at 170.
		field(0xC4, (uint32)std::clamp(v->year_built - 1920, 0, 170));
		break;
	case 0xC5:
		field(0xC5, v->unit_number & 0xFF);
		break;
	case 0xC6:
	case 0xC7:
		field(0xC6, v->engine);
		break;
	case 0xC8:
		field(0xC8, v->image_base);
		break;
	case 0xC9:
		field(0xC9, v->day_count);
		break;
	case 0xCA:
		field(0xCA, v->breakdowns_since_service);
		break;
	case 0xCB:
		field(0xCB, v->breakdown_state);
		break;
	case 0xCC:
		field(0xCC, v->breakdown_wait);
		break;
	case 0xCD:
		field(0xCD, v->breakdown_odds);
		break;
	case 0xCE:
	case 0xCF:
		field(0xCE, v->reliability);
		break;
	case 0xD0:
	case 0xD1:
		field(0xD0, v->reliability_decay);
		break;
	case 0xD2:
	case 0xD3:
	case 0xD4:
	case 0xD5:
		// A loss keeps its bit pattern: -1 reads as 0xFFFFFFFF. The later bytes are shifted
		// unsigned, so zeros come in from the left.
		field(0xD2, (uint32)v->year_profit);
		break;
	case 0xD6:
	case 0xD7:
	case 0xD8:
	case 0xD9:
		field(0xD6, (uint32)v->prior_year_profit);
		break;
	case 0xDA:
		// 0xFFFF marks the last part of a chain.
		field(0xDA, v->next != nullptr ? v->next->index : 0xFFFF);
		break;
	case 0xDC:
	case 0xDD:
	case 0xDE:
	case 0xDF:
		field(0xDC, v->value);
		break;
	case 0xE0:
	case 0xE1:
		field(0xE0, v->name_string);
		break;
	case 0xF2:
		field(0xF2, v->cargo_variant);
		break;
	case 0xFA:
		field(0xFA, v->rand_bits);
		break;
	case 0xFB:
		field(0xFB, v->pending_triggers);
		break;
	default:
		// The remaining numbers mean different things per vehicle type, so the type is settled
		// before its own part of the record is read.
		switch (v->type) {
		case VEH_Train:
			switch (variable) {
			case 0xE2:
				field(0xE2, v->u.rail.track);
				break;
			case 0xE6:
				field(0xE6, v->u.rail.railtype);
				break;
			case 0xF3:
				field(0xF3, v->u.rail.part_length);
				break;
			case 0xF4:
			case 0xF5:
			case 0xF6:
			case 0xF7:
				field(0xF4, v->u.rail.cached_total_power);
				break;
			case 0xFC:
			case 0xFD:
				field(0xFC, GetFirstVehicleInChain(const_cast<Vehicle *>(v))->index);
				break;
			case 0xFF:
				field(0xFF, 0);
				break;
			default:
				return false;
			}
			break;
		case VEH_Road:
			switch (variable) {
			case 0xE2:
				field(0xE2, v->u.road.drive_state);
				break;
			case 0xE4:
			case 0xE5:
				field(0xE4, v->u.road.blocked_ticks);
				break;
			case 0xE6:
				field(0xE6, v->u.road.passing_lane);
				break;
			case 0xE7:
				field(0xE7, v->u.road.passing_ticks);
				break;
			case 0xE8:
			case 0xE9:
				field(0xE8, v->u.road.crash_ticks);
				break;
			default:
				return false;
			}
			break;
		case VEH_Aircraft:
			switch (variable) {
			case 0xE2:
				field(0xE2, AircraftStateVariable(v, false));
				break;
			case 0xE3:
				field(0xE3, v->u.air.target_station);
				break;
			case 0xE6:
				field(0xE6, AircraftStateVariable(v, true));
				break;
			default:
				return false;
			}
			break;
		default:
			// On false the caller's value is left untouched and must not be used.
			return false;
		}
	}
	*value = f >> (8 * (variable - first));
	return true;
}

// Only ever clears the available flag, so the caller must set it to true beforehand.
uint32 ReadVehicleVariable(const SpriteGroupResolver *object, uint8 variable, uint8 parameter, bool *available)
{
	const Vehicle *v = ScopedVehicle(object);
	const uint engine = object->vehicle.engine;
	// Without a vehicle only the variables that can do without its record are answered, with the
	// acting player in place of the owner.
	if (v == nullptr) {
		switch (variable) {
		case 0x43:
			return _acting_player;
		case 0x46:
			return 0;
		case 0x48:
			return EngineAvailability(engine);
		case 0x7F:
			return ReadEngineBSXParameter(engine, parameter);
		case 0xC4:
			return 0;
		case 0xDA:
			return 0xFFFF;
		default:
			*available = false;
			return 0xFFFFFFFF;
		}
	}
	switch (variable) {
	case 0x40:
		return v->type == VEH_Train ? ChainPositionInfo(v, false) : 1;
	case 0x41:
		return v->type == VEH_Train ? ChainPositionInfo(v, true) : 1;
	case 0x42:
		// Starts at the scoped vehicle: the parent scope covers the whole train, the own scope
		// only the part from this vehicle back.
		return ConsistCargoInfo(v);
	case 0x43:
		return v->owner;
	case 0x44: {
		if (v->type != VEH_Aircraft) return 0xFFFFFFFF;
		// Height above the next part in the chain, 0 when there is none or it lies higher. At
		// levels 60 and 20 with kind 1 the result is 40 << 8 | 1 = 0x2801.
		uint height = v->next != nullptr ? (uint)std::max(v->z_level - v->next->z_level, 0) : 0;
		return AirportKind(DestinationAirportType(v)) | (height & 0xFFFF) << 8;
	}
	case 0x46:
		return v->step_sound_counter;
	case 0x47: {
		uint8 c = GetVehicleGlobalCargo(v);
		// The weight table has no entry for a cargo number out of range, so 16 is used instead.
		uint weight = v->cargo_type < NUM_CARGO ? _cargoc[v->cargo_type].weight : 16;
		return c | weight << 8 | (uint32)_global_cargo_classes[c] << 16;
	}
	case 0x48:
		return EngineAvailability(v->engine);
	case 0x60: {
		if (v->type != VEH_Train) return v->engine == parameter ? 1 : 0;
		uint n = 0;
		// Counts from the scoped vehicle to the chain's end; parts ahead of it are left out.
		for (const Vehicle *u = v; u != nullptr; u = u->next)
			if (u->engine == parameter) n++;
		return n;
	}
	case 0x7F:
		// Takes the resolver's engine, not the scoped vehicle's, so a wagon looking at its parent
		// still reads the parameters for its own engine.
		return ReadEngineBSXParameter(engine, parameter);
	default:
		break;
	}
	uint32 value;
	// The raw reader fills value only when it returns true, and is not asked for numbers below
	// 0x80.
	if (variable >= 0x80 && ReadRawVehicleField(v, object->info_view != 0, variable, &value)) return value;
	*available = false;
	return 0xFFFFFFFF;
}

/* ==== Pictures, callbacks, triggers ==== */

uint32 ResolveVehicleSprite(uint engine, const Vehicle *v, uint direction)
{
	SpriteGroupResolver object;
	InitVehicleResolver(&object, engine, v, ParentOf(v));
	const SpriteGroup *g = ResolveSpriteGroup(GetVehicleSpriteGroup(engine, v), &object);
	// A callback group or an empty result is no picture; 0 reports that to the caller.
	if (g == nullptr || g->kind != SG_KIND_RESULT || g->g.result.num_sprites == 0) return 0;
	// The remainder lets a file supply fewer pictures than directions: with 4 sprites, direction 6
	// shows the third.
	return g->g.result.sprite + direction % g->g.result.num_sprites;
}

uint32 GetRotorOverrideSprite(uint engine, const Vehicle *v, bool info_view)
{
	// The rotor table starts at the first aircraft engine, so a lower number would index before
	// it.
	assert(engine >= AIRCRAFT_ENGINES_INDEX && engine < NUM_ENGINES);
	assert((AircraftVehInfo(engine)->subtype & AIR_CTOL) == 0);
	SpriteGroupResolver object;
	InitVehicleResolver(&object, engine, v, ParentOf(v));
	object.info_view = info_view ? 1 : 0;
	const SpriteGroup *g = ResolveSpriteGroup(_rotor_override_groups[engine - AIRCRAFT_ENGINES_INDEX], &object);
	if (g == nullptr || g->kind != SG_KIND_RESULT || g->g.result.num_sprites == 0) return 0;
	// With no vehicle or in the info view the rotor stands still on its first picture.
	if (v == nullptr || info_view) return g->g.result.sprite;
	// The rotor is the third part of the helicopter's chain.
	const Vehicle *rotor = v->next != nullptr ? v->next->next : nullptr;
	/* Without its rotor part the helicopter shows the first rotor picture. */
	if (rotor == nullptr) return g->g.result.sprite;
	// The rotor part's state serves as the frame number; the remainder keeps it inside the file's
	// pictures, so state 4 of 3 shows the second.
	return g->g.result.sprite + rotor->u.air.state % g->g.result.num_sprites;
}

uint16 RunVehicleCallbackWithParent(uint16 callback, uint32 param1, uint32 param2, uint engine, const Vehicle *v, const Vehicle *parent)
{
	SpriteGroupResolver object;
	InitVehicleResolver(&object, engine, v, parent);
	object.callback = callback;
	object.callback_param1 = param1;
	object.callback_param2 = param2;
	const SpriteGroup *g = ResolveSpriteGroup(GetVehicleSpriteGroup(engine, v), &object);
	// 0xFFFF means no answer. A graph that ends in a picture lands here too, so its sprite is not
	// mistaken for a callback result.
	if (g == nullptr || g->kind != SG_KIND_CALLBACK) return 0xFFFF;
	return g->g.callback.result;
}

uint16 RunVehicleCallback(uint16 callback, uint32 param1, uint32 param2, uint engine, const Vehicle *v)
{
	return RunVehicleCallbackWithParent(callback, param1, param2, engine, v, ParentOf(v));
}

void DoTriggerVehicle(Vehicle *v, uint trigger, uint8 base_random_bits, bool first)
{
	assert(v != nullptr);
	SpriteGroupResolver object;
	InitVehicleResolver(&object, v->engine, v, ParentOf(v));
	// Must be set before resolving, as VehicleSetTriggers asserts that a trigger is active.
	object.trigger = (uint8)trigger;
	// The group found is ignored; the walk is made for the resolver's reseed mask and the
	// vehicle's waiting triggers.
	ResolveSpriteGroup(GetVehicleSpriteGroup(v->engine, v), &object);

	// Drawn on every call, even where the passed bits are used instead. Skipping the draw would
	// shift all later numbers of the game's random sequence.
	const uint8 new_bits = (uint8)(NextGameRandom() & 0xFF);
	const uint8 bits = first ? new_bits : base_random_bits;
	// Only the bits in the reseed mask change: 0xA5 with mask 0x0F and new bits 0x3C becomes 0xA0
	// | 0x0C = 0xAC.
	v->rand_bits = (uint8)((v->rand_bits & ~object.reseed) | (bits & object.reseed));

	switch (trigger) {
	case 1:
		assert(first);
		// Restarts from the chain's first part as trigger 8, which hands the same bits to every
		// part, this vehicle included.
		DoTriggerVehicle(GetFirstVehicleInChain(v), 8, new_bits, false);
		break;
	case 2:
		// Passing true makes each following part use its own fresh bits.
		if (v->next != nullptr) DoTriggerVehicle(v->next, 2, 0, true);
		break;
	case 4:
		// Hands on the bits used here, so the whole rest of the chain shares those of the vehicle
		// that fired.
		if (v->next != nullptr) DoTriggerVehicle(v->next, 4, bits, false);
		break;
	case 8:
		assert(!first);
		if (v->next != nullptr) DoTriggerVehicle(v->next, 8, base_random_bits, false);
		break;
	default:
		break;
	}
}

void FireVehicleTrigger(Vehicle *v, uint trigger)
{
	if (trigger == 2) AddToDepotArrivalList(v);
	// Entry point for a new event: the vehicle counts as first, so the base bits of 0 are not
	// used.
	DoTriggerVehicle(v, trigger, 0, true);
}

uint16 GetVehicleStartStopRefusal(const Vehicle *v)
{
	uint16 r = RunVehicleCallback(0x31, 0, 0, v->engine, v);
	// Both no answer and 0xFF mean the vehicle may start or stop, reported as 0.
	if (r == 0xFFFF || r == 0xFF) return 0;
	// Any other answer selects a text of the engine's own file: 0x12 asks for text 0xD012. A text
	// the file lacks still refuses, with the unknown-text string.
	return FindBSXStringId(GetEngineBSXID(v->engine), (uint16)(0xD000 + r));
}

uint16 GetRefitCapacityCallback(Vehicle *v, uint8 cargo, uint8 variant)
{
	// Without this flag the callback is not run and the vehicle is left untouched.
	if ((_engine_info[v->engine].extension_callbacks & 0x08) == 0) return 0xFFFF;
	/* The file's groups read the cargo the vehicle would carry, so it carries it for the length of the call. */
	const uint8 old_cargo = v->cargo_type;
	const uint8 old_variant = v->cargo_variant;
	v->cargo_type = cargo;
	v->cargo_variant = variant;
	// The swapped cargo also steers which group GetVehicleSpriteGroup starts from. Nothing may
	// return between the swap and the restore, or the vehicle would keep the trial cargo.
	const uint16 r = RunVehicleCallback(0x15, 0, 0, v->engine, v);
	v->cargo_type = old_cargo;
	v->cargo_variant = old_variant;
	return r;
}
