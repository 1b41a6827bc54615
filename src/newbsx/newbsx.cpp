/** @file newbsx.cpp The graphics-extension loader. */
#include "newbsx/newbsx.h"

#include "economy/economy.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_sound.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

void LoadAllBSXFiles(uint32 first_free_id, uint file_index)
{
	ResetEngineInfoTables();
	RestoreDefaultPriceMultipliers();
	InitializeSoundPool();
	CopyBankSoundsToPool();
	ResetBSXLoaderState();
	RunBSXLoadingStages(first_free_id, file_index);
}

// Stand-in: no extension supplies signal graphics yet.
uint32 _extension_signal_base = 0;

// Stand-in: no extension supplies station or waypoint designs yet.
const StationSpec *GetCustomStationSpec(uint sclass, uint)
{
	assert(sclass < STAT_CLASS_MAX);
	return nullptr;
}

// Stand-in: only the two built-in classes with their default design exist until extensions add designs.
uint CountStationClasses() { return 2; }
uint GetNumCustomStations(uint sclass)
{
	assert(sclass < STAT_CLASS_MAX);
	return sclass < 2 ? 1 : 0;
}
const uint16 *ListStationClassNames()
{
	static const uint16 names[] = {0x3049, 0x304A, 0xFFFF};
	return names;
}
uint16 RunStationCallback(uint16, uint32, uint32, const StationSpec *, const Station *, uint32) { return 0xFFFF; }
bool DrawCustomStationPreview(int, int, uint8, uint, uint sclass, uint)
{
	assert(sclass < STAT_CLASS_MAX);
	return false;
}

// Stand-in: no extension strings exist until extensions load.
uint16 FindBSXStringId(uint32, uint16) { return STR_3048_UNKNOWN_TEXT; }
const char *GetBSXString(uint) { return ""; }
void SelectBSXLanguage(const char *) {}

// Stand-in: scans the data directory for extension files.
void RescanBSXFiles() {}
int CheckBSXConfigListOfGame() { return 2; }

void FireVehicleTrigger(Vehicle *v, uint trigger)
{
	if (trigger == 2) AddToDepotArrivalList(v);
}

uint16 RunVehicleCallback(uint16, uint32, uint32, uint, const Vehicle *)
{
	return 0xFFFF;
}
bool RunVehicleSoundCallback(Vehicle *, uint)
{
	return false;
}

bool UsesWagonOverride(const Vehicle *)
{
	return false;
}

// Stand-in: no extension supplies designs, so nothing is found and no slot is taken.
const StationSpec *FindStationSpecByFileAndId(uint32, uint8)
{
	return nullptr;
}
int AssignStationSpecSlot(const StationSpec *, Station *, bool)
{
	return 0;
}
void ReleaseStationSpecSlot(Station *, uint) {}
bool IsStationTileImpassable(TileIndex)
{
	return false;
}
bool CanElectrifyStationTile(TileIndex)
{
	return true;
}

// Stand-in: without extension files the purchase-list position is the engine number.
uint GetTrainSlotOfEngine(uint engine)
{
	return engine;
}
