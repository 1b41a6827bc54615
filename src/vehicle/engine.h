/** @file engine.h Engine models and their availability. */
#ifndef VEHICLE_ENGINE_H
#define VEHICLE_ENGINE_H

#include "core/command.h"

// Stand-in: sets every engine's availability as at the start of a game.
void SetUpEnginesAtGameStart();

static constexpr uint NUM_ENGINES = 256;

/** A company's rule to replace one engine model by another. */
struct EngineRenew {
	uint16 index;
	uint16 old_engine; ///< 0xFFFF = free slot
	uint16 new_engine;
	EngineRenew *next_rule;
};

// Stand-in: the engine module will hold the engine records; no engine exists until then.
void AssignEngineVehicleTypes();
void ProcessEnginePreviewsDaily();
void ProcessEngineAvailabilityMonthly();
void ResetEngineRenewPool();
/** Vehicle type of an engine (0x10-0x13), 0 when the slot holds no engine in this climate. */
uint8 GetEngineVehicleType(uint engine);
bool IsEngineAvailableToCompany(uint engine, Owner company);
/** Days since the engine was introduced; negative before its introduction. */
int32 GetEngineAgeDays(uint engine);
bool IsTrainEngineWagon(uint engine);
uint8 GetEngineRailType(uint engine);
/** True for a fixed-wing aircraft, false for a helicopter. */
bool IsAircraftFixedWing(uint engine);
CommandResult SetEngineRenewRule(EngineRenew **list, uint16 old_engine, uint16 new_engine, uint32 flags);
CommandResult DeleteEngineRenewRule(EngineRenew **list, uint16 old_engine, uint32 flags);
void RemoveAllEngineRenewRules(EngineRenew **list);
/** Base bit mask of the buildable airport types (bit n = airport type n); AvailableAirportTypes adds the later types. */
extern uint8 _avail_airport_mask;
/** Recomputes _avail_airport_mask for the current year; the airport picker is redrawn when it changed. */
void UpdateAvailableAirports();

#endif /* VEHICLE_ENGINE_H */
