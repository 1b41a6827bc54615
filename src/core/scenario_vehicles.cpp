/**
 * @file scenario_vehicles.cpp The whole-game runner's vehicle directives (corvane-scenario only).
 *
 *     engines      today's date and climate, then every engine slot: kind, rail type, what it is, its dates,
 *                  reliability and availability, and its name
 *     vehicles     today's date, then every used vehicle record in pool order
 */
#include "core/scenario_vehicles.h"

#include "core/console.h"
#include "core/date.h"
#include "core/settings.h"
#include "strings/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

#include <cstdio>

namespace {

const char *const _kind_names[6] = {"train", "road", "ship", "aircraft", "effect", "disaster"};

const char *KindName(uint8 type)
{
	return type >= VEH_Train && type <= VEH_Calamity ? _kind_names[type - VEH_Train] : "none";
}

/** The top speed of an engine model, in its kind's own units. */
uint EngineSpeed(uint e)
{
	switch (GetEngineSlotType(e)) {
	case VEH_Train:
		return RailVehInfo(e)->max_speed;
	case VEH_Road:
		return RoadVehInfo(e)->max_speed;
	case VEH_Ship:
		return ShipVehInfo(e)->max_speed;
	default:
		return AircraftVehInfo(e)->max_speed;
	}
}

bool ConEngines(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("List every engine model. Usage: 'engines'");
		return true;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "engines today=%d climate=%u", (int)_today, (uint)_opt_ptr->landscape);
	for (uint e = 0; e < NUM_ENGINES; e++) {
		const Engine *en = GetEngine(e);
		bool train = e < NUM_TRAIN_ENGINES;
		char name[128];
		GetString(name, GetEngineName(e), name + sizeof(name) - 1);
		IConsoleWriteLineF(ICOLOUR_DEFAULT,
		                   "engine %u type=%s railtype=%u wagon=%u multihead=%u traction=%u speed=%u intro=%d reliability=%u decay=%u "
		                   "avail=0x%02X flags=0x%02X name=%s",
		                   e, KindName(GetEngineSlotType(e)), en->railtype, IsWagonEngine(e) ? 1u : 0u,
		                   train && (RailVehInfo(e)->info_flags & RVI_MULTIHEAD) ? 1u : 0u, train ? RailVehInfo(e)->traction_kind : 0u,
		                   EngineSpeed(e), (int)en->intro_day, en->reliability_level, en->reliability_decay, en->company_avail, en->flags,
		                   name);
	}
	return true;
}

/** The first record of the vehicle's chain: a train's head, an aircraft for its shadow and rotor. */
const Vehicle *ChainHead(const Vehicle *v)
{
	if (v->type == VEH_Train) return GetFirstVehicleInChain(const_cast<Vehicle *>(v));
	for (bool moved = true; moved;) {
		moved = false;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			const Vehicle *u = GetVehicle(i);
			if (u->type != 0 && u->next == v) {
				v = u;
				moved = true;
				break;
			}
		}
	}
	return v;
}

bool ConVehicles(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("List every vehicle record. Usage: 'vehicles'");
		return true;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "vehicles today=%d", (int)_today);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type != 0) IConsoleWriteLine(ICOLOUR_DEFAULT, DescribeVehicle(v).c_str());
	}
	return true;
}

} // namespace

std::string DescribeVehicle(const Vehicle *v)
{
	char track[16] = "";
	if (v->type == VEH_Train) snprintf(track, sizeof(track), " track=0x%02X", v->u.rail.track);
	char name[128] = "";
	if (v->name_string != 0) {
		/* Default names number the vehicle: "Train {NUM}". */
		SetDParam(0, v->unit_number);
		GetString(name, v->name_string, name + sizeof(name) - 1);
	}
	char buf[640];
	snprintf(buf, sizeof(buf),
	         "vehicle %u: type=%s subtype=0x%02X owner=%u tile=%u,%u pos=%d,%d,%u facing=%u speed=%u status=0x%02X cargo=%u load=%u "
	         "capacity=%u profit=%ld%s head=%u unit=%u engine=%u age=%d reliability=%u breakdown=%u value=%u interval=%d service=%d "
	         "cargo_days=%u cargo_from=%u name=\"%s\"",
	         v->index, KindName(v->type), v->subtype, v->owner, TileX(v->tile), TileY(v->tile), (int)v->x_pos, (int)v->y_pos, v->z_level,
	         v->facing, v->speed, v->vehstatus, v->cargo_type, v->load, v->capacity, (long)v->year_profit, track, ChainHead(v)->index,
	         v->unit_number, v->engine, (int)v->age, v->reliability, v->breakdown_state, (uint)v->value, (int)v->service_period,
	         (int)v->last_service_date, v->cargo_age, v->cargo_origin, name);
	std::string line = buf;
	if (v->type == VEH_Aircraft && (v->subtype == 0 || v->subtype == 2)) {
		/* Where the aircraft is in its airport's machine, and the station it last loaded at. */
		snprintf(buf, sizeof(buf), " air: state=%u position=%u target=%u z=%u last_station=%u", v->u.air.state, v->u.air.pos,
		         v->u.air.target_station, v->z_level, v->last_station);
		line += buf;
	}
	return line;
}

void RegisterVehicleDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("engines", ConEngines);
	IConsoleAddCommand("vehicles", ConVehicles);
}
