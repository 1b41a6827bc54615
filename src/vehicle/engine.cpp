/** @file engine.cpp Engine models. */
#include "vehicle/engine.h"

// Stand-in: sets every engine's availability as at the start of a game.
void SetUpEnginesAtGameStart() {}

// Stand-in: the engine module will fill these from the engine records.
void AssignEngineVehicleTypes() {}
void ProcessEnginePreviewsDaily() {}
void ProcessEngineAvailabilityMonthly() {}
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
uint8 _available_airports;
