/** @file engine.h Engine models: their records, availability by date and climate, previews, names and the companies' renewal rules. */
#ifndef VEHICLE_ENGINE_H
#define VEHICLE_ENGINE_H

#include "core/command.h"
#include "core/date.h"
#include "core/pool.h"

#include <array>

static constexpr uint NUM_ENGINES = 256;
static constexpr uint NUM_TRAIN_ENGINES = 116;
static constexpr uint ROAD_ENGINES_INDEX = 116;
static constexpr uint NUM_ROAD_ENGINES = 88;
static constexpr uint SHIP_ENGINES_INDEX = 204;
static constexpr uint NUM_SHIP_ENGINES = 11;
static constexpr uint AIRCRAFT_ENGINES_INDEX = 215;
static constexpr uint NUM_AIRCRAFT_ENGINES = 41;
static constexpr uint16 INVALID_ENGINE = 0xFFFF;

/** Engines no longer age, previews stop and no model is introduced from this year on. */
static constexpr int32 ENGINE_FREEZE_YEAR = 2050;

/** `Engine::flags`. */
static constexpr uint8 ENGINE_AVAILABLE = 0x01;
static constexpr uint8 ENGINE_PREVIEWING = 0x02;
static constexpr uint8 ENGINE_OFFER_PENDING = 0x04;

/** The running state of one engine model. */
struct Engine {
	DayNumber intro_day; ///< introduction date (start of the preview year)
	int32 age_months;    ///< months since introduction; 0xFFFF = never ages
	uint16 reliability_level;
	uint16 reliability_decay; ///< daily decay given to new vehicles
	uint16 reliability_initial;
	uint16 reliability_peak;
	uint16 reliability_end;
	uint16 phase1_months, phase2_months, phase3_months;
	uint8 life_years;
	uint8 flags;
	uint8 preview_company; ///< rank of the company offered the preview now (1 = best); 255 = no further offers
	uint8 preview_days_left;
	uint8 railtype;
	uint8 company_avail; ///< bit per company allowed to buy the model
	uint8 type;          ///< VEH_Train .. VEH_Aircraft, by slot
};

/** What every engine slot has, whatever its vehicle kind. */
struct EngineBaseInfo {
	DayNumber intro_base_day;
	uint8 decay_byte; ///< bit 7: never ages (wagons); bits 0-6 x 4 = daily reliability decay
	int32 life_span_years;
	int32 flat_phase_years;
	uint8 load_step_amount;
	uint8 railtype_climates; ///< low nibble the rail type, high nibble one bit per climate 0-3
	uint32 refit_cargo_mask; ///< bits by global cargo id
	uint8 refit_cost_factor; ///< / 1024 of the base refit price
	uint8 model_flags;       ///< bit 1 two-colour livery, bit 2 multiple unit
	uint8 extension_callbacks;
	uint8 spare;
};

static constexpr uint8 RVI_MULTIHEAD = 0x01;
static constexpr uint8 RVI_WAGON = 0x02;
static constexpr uint8 EBI_NEVER_AGES = 0x80;
static constexpr uint8 EBI_TWO_COLOUR = 0x02;
static constexpr uint8 EBI_MULTIPLE_UNIT = 0x04;

struct RailVehicleInfo {
	uint8 image_index; ///< sprite set 0-73; 253 and above: extension graphics
	uint8 info_flags;  ///< RVI_MULTIHEAD, RVI_WAGON
	uint8 cost_factor;
	uint8 spare_a;
	uint16 max_speed;
	uint16 power_hp; ///< of one half for a multiheaded engine
	uint16 weight_tons;
	uint8 running_cost;
	uint8 running_cost_kind; ///< 0-2: which running-cost price applies
	uint8 traction_kind;     ///< 0 steam, 1 diesel, 2 electric
	uint8 capacity;
	uint8 cargo_type;
	uint8 ai_rank; ///< ranks engines for the computer players
	uint16 wagon_power_bonus;
	uint8 wagon_weight_bonus;
	uint8 smoke_effect;
	uint8 length_reduction;
	uint8 spare_b;
};

struct RoadVehicleInfo {
	uint8 image_index;
	uint8 cost_factor;
	uint8 running_cost;
	uint8 sfx;
	uint8 max_speed;
	uint8 capacity;
	uint8 cargo_type;
	uint8 spare;
};

struct ShipVehicleInfo {
	uint8 image_index;
	uint8 cost_factor;
	uint16 max_speed;
	uint8 cargo_type;
	uint16 capacity;
	uint8 running_cost;
	uint8 sfx;
	uint8 refittable;
};

static constexpr uint8 AIR_CTOL = 0x01; ///< fixed wing; without it a helicopter
static constexpr uint8 AIR_FAST = 0x02;

struct AircraftVehicleInfo {
	uint8 image_index;
	uint8 cost_factor;
	uint8 running_cost;
	uint8 subtype; ///< 0 helicopter, AIR_CTOL small, AIR_CTOL | AIR_FAST large
	uint8 sfx;
	uint8 acceleration;
	uint8 max_speed;
	uint8 mail_capacity;
	uint16 passenger_capacity;
};

extern std::array<Engine, NUM_ENGINES> _engines;
/* The live tables: the built-in defaults, changed by graphics extensions. */
extern std::array<EngineBaseInfo, NUM_ENGINES> _engine_info;
extern std::array<RailVehicleInfo, NUM_TRAIN_ENGINES> _rail_vehicle_info;
extern std::array<RoadVehicleInfo, NUM_ROAD_ENGINES> _road_vehicle_info;
extern std::array<ShipVehicleInfo, NUM_SHIP_ENGINES> _ship_vehicle_info;
extern std::array<AircraftVehicleInfo, NUM_AIRCRAFT_ENGINES> _aircraft_vehicle_info;

extern std::array<uint16, NUM_ENGINES> _engine_name_ids;
/** Bit 0: custom engine names are shown; bit 1: custom engine names exist. */
extern uint8 _engine_names_flags;
/** Base bit mask of the buildable airport types (bit n = airport type n); AvailableAirportTypes adds the later types. */
extern uint8 _avail_airport_mask;

inline Engine *GetEngine(uint e)
{
	assert(e < NUM_ENGINES);
	return &_engines[e];
}
inline const RailVehicleInfo *RailVehInfo(uint e)
{
	assert(e < NUM_TRAIN_ENGINES);
	return &_rail_vehicle_info[e];
}
inline const RoadVehicleInfo *RoadVehInfo(uint e)
{
	assert(e >= ROAD_ENGINES_INDEX && e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES);
	return &_road_vehicle_info[e - ROAD_ENGINES_INDEX];
}
inline const ShipVehicleInfo *ShipVehInfo(uint e)
{
	assert(e >= SHIP_ENGINES_INDEX && e < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES);
	return &_ship_vehicle_info[e - SHIP_ENGINES_INDEX];
}
inline const AircraftVehicleInfo *AircraftVehInfo(uint e)
{
	assert(e >= AIRCRAFT_ENGINES_INDEX && e < AIRCRAFT_ENGINES_INDEX + NUM_AIRCRAFT_ENGINES);
	return &_aircraft_vehicle_info[e - AIRCRAFT_ENGINES_INDEX];
}
/** The vehicle type of an engine slot, by the slot ranges. */
uint8 GetEngineSlotType(uint e);

/** Copies the built-in engine tables into the live ones (before extensions change them and before loading). */
void ResetEngineInfoTables();
void AssignEngineVehicleTypes();
/** Every engine's availability, reliability and life as at the start of a new game. */
void SetUpEnginesAtGameStart();
void UpdateEngineReliability(Engine *e);
void ProcessEngineAvailabilityMonthly();
void ProcessEnginePreviewsDaily();
/** The company the preview offer goes to at that rank (1 = best), or 255. */
uint8 GetBestCompanyForPreview(uint rank);
void AcceptEnginePreview(uint engine, Owner company);
bool CanPlayerBuildEngine(uint engine, uint8 type, Owner company);
bool IsWagonEngine(uint engine);
void UpdateAvailableAirports();
void ResetEngineNames();
void LoadStoredEngineNames();
/** The name string of an engine, for texts. */
uint16 GetEngineName(uint engine);

/* What the companies ask of the engine records. */
/** Vehicle type of an engine (0x10-0x13), 0 when the slot holds no engine in this climate. */
uint8 GetEngineVehicleType(uint engine);
bool IsEngineAvailableToCompany(uint engine, Owner company);
/** Days since the engine was introduced; negative before its introduction. */
int32 GetEngineAgeDays(uint engine);
bool IsTrainEngineWagon(uint engine);
uint8 GetEngineRailType(uint engine);
/** True for a fixed-wing aircraft, false for a helicopter. */
bool IsAircraftFixedWing(uint engine);

/* Refits, brought forward from the vehicle commands. */
/** The global cargo id (refit-mask bit) of each climate's 12 cargo slots; 255 = none. */
extern const uint8 _global_cargo_id[4][12];
bool IsEngineRefittableTo(uint engine, uint cargo);
/** The first cargo slot the engine can be refitted to, 255 when none. */
uint8 GetFirstRefitCargo(uint engine);
int32 GetRefitCost(uint engine);
/** A capacity in one cargo as it is in another, through passenger equivalents: a mail or valuables place (cargo 2 or
 * 5) holds two passengers' room, any other goods' four. */
uint ConvertRefitCapacity(uint capacity, uint from_cargo, uint to_cargo);

/** A company's rule to replace one engine model by another. */
struct EngineRenew {
	uint16 index;
	uint16 old_engine; ///< INVALID_ENGINE = free slot
	uint16 new_engine;
	EngineRenew *next_rule;
};

extern ItemPool _EngineRenew_pool;

EngineRenew *FindEngineRenewRule(EngineRenew *list, uint16 old_engine);
/** The engine that replaces @p old_engine by the list, or INVALID_ENGINE. */
uint16 GetReplacementEngine(EngineRenew *list, uint16 old_engine);
EngineRenew *ClaimEngineRenewRule();
CommandResult SetEngineRenewRule(EngineRenew **list, uint16 old_engine, uint16 new_engine, uint32 flags);
CommandResult DeleteEngineRenewRule(EngineRenew **list, uint16 old_engine, uint32 flags);
void ClearEngineRenewList(EngineRenew **list);
void ResetEngineRenewPool();

CommandProc CmdTakeEnginePreview;
CommandProc CmdSetEngineName;

/* How savegame references find renewal rules. */
uint GetEngineRenewIndex(const void *item);
void *GetEngineRenewForLoad(uint index);

struct SlChunkDesc;
/** ENGN, ENGS and ERNW. */
extern const SlChunkDesc _engine_chunk_handlers[];

#endif /* VEHICLE_ENGINE_H */
