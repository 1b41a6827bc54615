/** @file engine.cpp Engine models. */
#include "vehicle/engine.h"

#include "core/date.h"
#include "core/settings.h"
#include "window/window.h"

// Stand-in: sets every engine's availability as at the start of a game; for now only the airport types.
void SetUpEnginesAtGameStart() { UpdateAvailableAirports(); }

// Stand-in: the engine module will fill these from the engine records.
void AssignEngineVehicleTypes() {}
void ProcessEnginePreviewsDaily() {}
void ProcessEngineAvailabilityMonthly() { UpdateAvailableAirports(); }
void ResetEngineRenewPool() {}
uint8 GetEngineVehicleType(uint) { return 0; }
bool IsEngineAvailableToCompany(uint, Owner) { return false; }
int32 GetEngineAgeDays(uint) { return -1; }
bool IsTrainEngineWagon(uint) { return false; }
uint8 GetEngineRailType(uint) { return 0; }
bool IsAircraftFixedWing(uint) { return false; }
CommandResult SetEngineRenewRule(EngineRenew **, uint16, uint16, uint32) { return CMD_RESULT_FAILED; }
CommandResult DeleteEngineRenewRule(EngineRenew **, uint16, uint32) { return CMD_RESULT_FAILED; }
void RemoveAllEngineRenewRules(EngineRenew **list) { *list = nullptr; }

CommandResult CmdTakeEnginePreview(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetEngineName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

uint8 _avail_airport_mask;

void UpdateAvailableAirports()
{
	uint8 mask = 1;
	if (_this_year >= 1955) mask = 3;
	if (_this_year >= 1960 && !_patch_settings.always_small_airport) mask = 2;
	if (_this_year >= 1963) mask |= 4;
	if (mask != _avail_airport_mask) {
		_avail_airport_mask = mask;
		MarkWindowDirtyByKey(WCLS_STATION_PICKER, 0);
	}
}
