/** @file newbsx.cpp The graphics-extension loader. */
#include "newbsx/newbsx.h"

#include "core/currency.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_sound.h"
#include "newbsx/newbsx_spritegroup.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

#include <cstdlib>
#include <cstring>

/** Class bits of the cargo classes 0-15 as global cargo bits. */
static constexpr uint32 _cargo_class_masks[16] = {0x1, 0x4, 0x101020, 0x400, 0xA26142, 0x50C0A90, 0x2418008, 0x3000};
/** The global cargos of each climate. */
static constexpr uint32 _climate_cargo_masks[4] = {0x7FF, 0x1CFF, 0x1F4ED, 0x7FE0005};

static uint32 CargoClassesToMask(uint16 classes)
{
	uint32 mask = 0;
	for (uint c = 0; c < 16; c++)
		if (classes & (1u << c)) mask |= _cargo_class_masks[c];
	return mask;
}

/** The refit masks after loading: cargo classes a file gave, else a default per vehicle kind, cut to the climate. */
static void CalculateRefitMasks()
{
	for (uint e = 0; e < NUM_ENGINES; e++) {
		uint32 mask = _engine_info[e].refit_cargo_mask;
		if (_bsx_cargo_allowed[e] != 0) {
			uint32 allowed = CargoClassesToMask(_bsx_cargo_allowed[e]);
			uint32 disallowed = CargoClassesToMask(_bsx_cargo_disallowed[e]);
			mask ^= allowed & ~disallowed;
		} else if (mask == 0) {
			switch (GetEngineSlotType(e)) {
			case VEH_Train: {
				const RailVehicleInfo &rvi = _rail_vehicle_info[e];
				if (rvi.capacity != 0 && !(rvi.info_flags & RVI_WAGON)) mask = 0x7F6FFF7;
				break;
			}
			case VEH_Ship: mask = 0x7FFFFF6; break;
			case VEH_Aircraft: mask = 0x7FE3425; break;
			default: break;
			}
		}
		_engine_info[e].refit_cargo_mask = mask & _climate_cargo_masks[_opt.landscape & 3];
	}
}

void LoadAllBSXFiles(uint32 first_free_id, uint file_index)
{
	CleanUpBSXStrings();
	ResetEngineInfoTables();
	ResetBSXBridges();
	ClearWagonOverrides();
	ClearRotorOverrides();
	ClearCustomEngineSprites();
	ClearCustomEngineNames();
	ResetTrainListOrder();
	RestoreDefaultPriceMultipliers();
	RestoreDefaultCurrencies();
	ResetStationClasses();
	ResetBSXLoaderState(); // the loaded files with their station designs, the cargo masks and the loader's globals
	AssignEngineVehicleTypes();
	InitializeSoundPool();
	CopyBankSoundsToPool();
	InitializeSpriteGroupPool();
	RunBSXLoadingStages(first_free_id, file_index);
	CalculateRefitMasks();
}



