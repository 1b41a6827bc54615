/** @file genworld.cpp The world-generation driver. */
#include "worldgen/genworld.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfxinit.h"
#include "vehicle/engine.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "worldgen/landgen.h"
#include "world/clear.h"
#include "world/tree.h"
#include "world/unmovable.h"

std::atomic<bool> _world_generation_active{false};
static std::atomic<bool> _paint_pending{false};
static WorldGenDoneProc *_done_proc;

// Stand-in: the real driver generates terrain, towns, industries and trees, on a worker thread when it can.
uint8 StartWorldGeneration(uint mode, uint size_x, uint size_y)
{
	if (_world_generation_active) return 255;
	_world_generation_active = true;

	/* One seed gives one game: the game's random generator starts from it; all bits set asks for a new seed. */
	if (_patch_settings.generation_seed == GENERATE_NEW_SEED) {
		_patch_settings.generation_seed = _newgame_patch_settings.generation_seed = NextUnsyncedRandom();
	}
	_random_seed_pairs[0][0] = _random_seed_pairs[0][1] = _patch_settings.generation_seed;
	SeedGameRandom(_patch_settings.generation_seed);

	_interactive_player = PLAYER_SPECTATOR;
	_acting_player = OWNER_NONE;
	LoadSpriteTables();
	ResetGameWorld(RESET_WORLD_SET_DATE, size_x, size_y);
	InitEconomyState();
	RestartWindowSystem();
	SetupColorsAndInitialWindow();

	/* The flat world is the reset landscape itself; the others get their relief, surface, objects and forests. */
	if (mode != WG_MODE_FLAT) {
		CreateLandscape(mode);
		ScatterRoughAndRocks();
		if (_play_mode != PM_EDITOR) {
			/* A map with no room for a town cannot be played: back to the title screen. */
			if (!CreateInitialTowns()) {
				ShowErrorBox(STR_025F_NO_SUITABLE_PLACE_WAS, STR_025E_CAN_T_GENERATE_TOWNS, 0, 0);
				_requested_mode_switch = SM_MENU;
				_done_proc = nullptr;
				_world_generation_active = false;
				MarkWholeScreenDirty();
				return 0;
			}
			CreateInitialIndustries();
			GenerateUnmovables();
			GenerateTrees();
		}
	}
	/* A new game starts with its engines, and with them its buildable airport types, as of its first day. */
	SetUpEnginesAtGameStart();

	WorldGenDoneProc *done = _done_proc;
	_done_proc = nullptr;
	if (done != nullptr) done();
	_world_generation_active = false;
	MarkWholeScreenDirty();
	return 0;
}

// Stand-in: there is no progress window yet, so nothing is counted.
void SetGenWorldProgressTotal(GenWorldProgress, uint) {}
void StepGenWorldProgress(GenWorldProgress) {}

void SetWorldGenDoneCallback(WorldGenDoneProc *proc) { _done_proc = proc; }
void WaitForWorldGeneration() {}
bool IsWorldGenRunningInThread() { return false; }
bool IsWorldGenPaintPending() { return false; }
void SetWorldGenPaintPending(bool pending) { _paint_pending = pending; }
