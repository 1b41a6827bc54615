/**
 * @file newbsx_changeinfo.cpp Action 0x00: the properties of the built-in engines and of the global variables that an
 * extension file changes. Every value is read through the action's reader, so a short action reads zeros instead of
 * past its end and is then left.
 */
#include "newbsx/newbsx_loader.h"

#include "economy/economy.h"
#include "vehicle/engine.h"

/** Engine slots of the four vehicle features. */
static constexpr uint FEATURE_FIRST_ENGINE[4] = {0, ROAD_ENGINES_INDEX, SHIP_ENGINES_INDEX, AIRCRAFT_ENGINES_INDEX};
static constexpr uint FEATURE_ENGINE_COUNT[4] = {NUM_TRAIN_ENGINES, NUM_ROAD_ENGINES, NUM_SHIP_ENGINES, NUM_AIRCRAFT_ENGINES};

/** The properties every vehicle feature shares; false when the property is not one of them. */
static bool CommonVehicleChangeInfo(uint engine, uint prop, BSXReader &r)
{
	EngineBaseInfo &ei = _engine_info[engine];
	switch (prop) {
	case 0x00: ei.intro_base_day = (DayNumber)(r.Word() + 701265); return true;
	case 0x02: ei.decay_byte = (uint8)((ei.decay_byte & 0x80) | (r.Byte() & 0x7F)); return true;
	case 0x03: ei.life_span_years = r.Byte(); return true;
	case 0x04: ei.flat_phase_years = r.Byte(); return true;
	case 0x06: ei.railtype_climates = (uint8)((ei.railtype_climates & 0x0F) | (r.Byte() & 0x0F) << 4); return true;
	case 0x07: ei.load_step_amount = r.Byte(); return true;
	default: return false;
	}
}

static void SetEngineRailType(uint engine, uint rt)
{
	EngineBaseInfo &ei = _engine_info[engine];
	ei.railtype_climates = (uint8)((ei.railtype_climates & 0xF0) | (rt & 0x0F));
}

/** One train property for one engine; answers whether it was known (an unknown one has consumed nothing). */
static bool RailVehicleChangeInfo(uint engine, uint prop, BSXReader &r, bool *stop)
{
	RailVehicleInfo &rvi = _rail_vehicle_info[engine];
	EngineBaseInfo &ei = _engine_info[engine];
	bool dual = (rvi.info_flags & RVI_MULTIHEAD) != 0;
	switch (prop) {
	case 0x05: {
		uint tracktype = r.Byte();
		if (tracktype == 0) {
			SetEngineRailType(engine, rvi.traction_kind == 2 ? 1 : 0);
		} else if (tracktype == 1 || tracktype == 2) {
			SetEngineRailType(engine, tracktype + 1);
		} else {
			LogBSXMessage(1, "RailVehicleChangeInfo: Invalid track type %u specified, ignoring.", tracktype);
		}
		return true;
	}
	case 0x08: r.Byte(); return true;
	case 0x09: {
		uint speed = r.Word();
		rvi.max_speed = (uint16)(speed == 0xFFFF ? 0 : speed);
		return true;
	}
	case 0x0B: {
		uint power = r.Word();
		if (dual) power /= 2;
		rvi.power_hp = (uint16)power;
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
		rvi.image_index = (uint8)(spriteid <= 0xFC ? spriteid / 2 : spriteid);
		return true;
	}
	case 0x13: {
		bool want = r.Byte() != 0;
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
	case 0x15: {
		uint ctype = r.Byte();
		if (ctype < 12) {
			rvi.cargo_type = (uint8)ctype;
		} else {
			LogBSXMessage(0, "RailVehicleChangeInfo: Invalid cargo type %u, ignoring.", ctype);
		}
		return true;
	}
	case 0x16: rvi.weight_tons = (uint16)((rvi.weight_tons & 0xFF00) | r.Byte()); return true;
	case 0x17: rvi.cost_factor = r.Byte(); return true;
	case 0x18: rvi.ai_rank = r.Byte(); return true;
	case 0x19: {
		uint engclass = r.Byte();
		if (engclass > 0x41) {
			*stop = true; // the remaining engines' values are not read
			return true;
		}
		uint cls = engclass < 8 ? 0 : engclass < 0x28 ? 1 : 2;
		rvi.traction_kind = (uint8)cls;
		uint rt = ei.railtype_climates & 0x0F;
		if (cls < 2 && rt == 1) SetEngineRailType(engine, 0);
		if (cls == 2 && rt == 0) SetEngineRailType(engine, 1);
		return true;
	}
	case 0x1A: {
		/* Purchase-list order comes with the vehicle extensions. */
		uint before = r.Byte();
		if (before > 115) LogBSXMessage(0, "RailVehicleChangeInfo: Invalid train engine ID %u, ignoring.", before);
		return true;
	}
	case 0x1B: rvi.wagon_power_bonus = r.Word(); return true;
	case 0x1C: ei.refit_cost_factor = r.Byte(); return true;
	case 0x1D: ei.refit_cargo_mask = r.Dword(); return true;
	case 0x1E: ei.extension_callbacks = r.Byte(); return true;
	case 0x1F:
	case 0x20:
	case 0x26: r.Byte(); return true;
	case 0x21: rvi.length_reduction = r.Byte(); return true;
	case 0x22: rvi.smoke_effect = r.Byte(); return true;
	case 0x23: rvi.wagon_weight_bonus = r.Byte(); return true;
	case 0x24: {
		uint high = r.Byte();
		if (high > 4) {
			LogBSXMessage(0, "RailVehicleChangeInfo: Nonsensical weight of %u tons, ignoring.", high << 8);
		} else {
			rvi.weight_tons = (uint16)((rvi.weight_tons & 0xFF) | high << 8);
		}
		return true;
	}
	case 0x25: rvi.spare_a = r.Byte(); return true;
	case 0x27: {
		ei.model_flags = r.Byte();
		if (ei.model_flags & EBI_TWO_COLOUR) _bsx_two_company_colours = 1;
		return true;
	}
	case 0x28: _bsx_cargo_allowed[engine] = r.Word(); return true;
	case 0x29: _bsx_cargo_disallowed[engine] = r.Word(); return true;
	case 0x2A: ei.intro_base_day = (DayNumber)r.Dword(); return true;
	default: return false;
	}
}

/** One global-variable property for one ID; answers whether it was known. */
static bool GlobalVarChangeInfo(uint id, uint prop, BSXReader &r)
{
	switch (prop) {
	case 0x08: {
		uint8 factor = r.Byte();
		if (id > 48) {
			LogBSXMessage(1, "GlobalVarChangeInfo: Price %u out of range, ignoring.", id);
		} else {
			SetPriceBaseMultiplier(id, factor);
		}
		return true;
	}
	default: return false;
	}
}

void FeatureChangeInfo(BSXReader &r)
{
	if (r.len == 1) return;
	if (!CheckBSXLength(r.len, 6, "FeatureChangeInfo")) return;
	r.Byte();
	uint feature = r.Byte();
	uint numprops = r.Byte();
	uint numinfo = r.Byte();
	uint first = r.Byte();
	bool vehicle = feature < 4;
	if (!vehicle && feature != 0x08) {
		LogBSXMessage(1, "FeatureChangeInfo: Unsupported feature %u, skipping.", feature);
		return;
	}
	if (vehicle && first + numinfo > FEATURE_ENGINE_COUNT[feature]) {
		LogBSXMessage(2, "FeatureChangeInfo: Last engine ID %u out of bounds (max %u), skipping.", first + numinfo,
		              FEATURE_ENGINE_COUNT[feature]);
		return;
	}
	while (numprops-- > 0 && r.Left() > 0) {
		uint prop = r.Byte();
		bool known = true;
		bool stop = false;
		for (uint i = 0; i < numinfo && known && !stop; i++) {
			if (vehicle) {
				uint engine = FEATURE_FIRST_ENGINE[feature] + first + i;
				if (CommonVehicleChangeInfo(engine, prop, r)) continue;
				known = feature == 0 && RailVehicleChangeInfo(engine, prop, r, &stop);
			} else {
				known = GlobalVarChangeInfo(first + i, prop, r);
			}
		}
		if (!known) LogBSXMessage(0, "FeatureChangeInfo: Ignoring property 0x%02X (not implemented).", prop);
		if (r.overrun) {
			LogBSXMessage(2, "FeatureChangeInfo: values past the end of the action, skipping the rest.");
			return;
		}
	}
}

void SafeChangeInfo(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 6, "SafeChangeInfo")) return;
	/* Only bridges' property 0x0D, alone, is safe for a static file. */
	if (r.data[1] == 0x06 && r.data[2] == 1 && r.data[5] == 0x0D) return;
	MarkBSXFileUnsafe(r);
}
