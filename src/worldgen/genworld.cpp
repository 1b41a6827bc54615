/** @file genworld.cpp The world-generation driver: the steps of a new world, run on a worker thread with progress. */
#include "worldgen/genworld.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/thread.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gui/gui.h"
#include "platform/os_unix.h"
#include "table/strings.h"
#include "vehicle/disaster.h"
#include "vehicle/engine.h"
#include "window/main_gui.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/clear.h"
#include "world/tree.h"
#include "world/unmovable.h"
#include "worldgen/heightmap.h"
#include "worldgen/landgen.h"

#include <algorithm>

std::atomic<bool> _world_generation_active{false};
GenWorldProgressRecord _tp;
void (*_world_gen_result_hook)(const WorldGenResult &result);
void (*_world_gen_drawn_frame_hook)();

const uint8 _genworld_class_percent[GWP_CLASS_COUNT + 1] = {0, 5, 15, 20, 40, 60, 65, 80, 85, 99, 100};
const uint16 _genworld_class_title[GWP_CLASS_COUNT] = {
    STR_B0CD_PREPARING,       STR_0252_LANDSCAPE_GENERATION, STR_B0D0_MAKING_ROUGH_LAND_AND,
    STR_0253_TOWN_GENERATION, STR_0254_INDUSTRY_GENERATION,  STR_B0CF_PLACING_OBJECTS,
    STR_B0CE_PLANTING_TREES,  STR_B0D1_SETTING_UP_THE_GAME,  STR_B0D2_RUNNING_THE_TILE_LOOP,
    STR_B0D3_FINISHING,
};

namespace {

/**
 * The state of the one generation there can be. The flags the two threads share are atomic; the rest belongs to the
 * main thread while no worker runs and to the worker while one does.
 */
struct WorldGenState {
	std::atomic<bool> abort_requested{false};
	std::atomic<bool> paint_pending{false};
	std::atomic<bool> quit_thread{false};
	std::atomic<bool> threaded{false};
	std::atomic<bool> worker_ended{false}; ///< the worker has left the generation, done or abandoned
	bool abandoned = false;                ///< the generation was given up (abort, or no room for towns)
	bool no_towns = false;                 ///< given up because not one town could be placed
	uint mode = 0;
	uint8 local_company = 0;
	uint size_x = 0, size_y = 0;
	WorldGenDoneProc *done_proc = nullptr;
	WorldGenAbortProc *abort_proc = nullptr;
	GameThread *thread = nullptr;
	bool repainted = false; ///< the progress window was repainted since the generation started
	/** The main thread's frame draws the waiting worker's repaint: it was waiting when the frame began. A worker
	 * that starts waiting later is drawn by the next frame, so every repaint is a whole frame of the main thread. */
	bool frame_drawn = false;
};
WorldGenState _gws;

/** True on the worker thread only: reports from anywhere else change nothing. */
thread_local bool t_on_worker = false;

/** Gives up the generation: what the generator holds is freed; the main thread then goes back to where it started. */
void AbandonGeneration(bool no_towns)
{
	WorldGenAbortProc *proc = _gws.abort_proc;
	_gws.abort_proc = nullptr;
	if (proc != nullptr) proc();
	_gws.abandoned = true;
	_gws.no_towns = no_towns;
}

/** Leaves the generation from inside the worker and ends the thread. */
[[noreturn]] void AbandonGenerationOnWorker(bool no_towns)
{
	AbandonGeneration(no_towns);
	_gws.worker_ended = true;
	ThreadExitSelf();
}

/** The generation steps that make the map; on the worker when there is one. False when it was given up. */
bool GenerateWorldSteps()
{
	SetGenWorldProgressTotal(GWP_PREPARE, 2);
	StepGenWorldProgress(GWP_PREPARE);
	InitEconomyState();
	StepGenWorldProgress(GWP_PREPARE);

	if (_gws.mode == WG_MODE_FLAT) {
		SetGenWorldProgressTotal(GWP_OBJECTS, 1);
		if (_play_mode != PM_TITLE) FlattenMapToHeight(_patch_settings.se_flat_world_height);
		TurnSeaLevelIntoWater();
		StepGenWorldProgress(GWP_OBJECTS);
	} else {
		CreateLandscape(_gws.mode);
		ScatterRoughAndRocks();
		if (_play_mode != PM_EDITOR) {
			/* A game needs a town: without room for one it is given up. */
			if (!CreateInitialTowns()) {
				if (t_on_worker) AbandonGenerationOnWorker(true);
				AbandonGeneration(true);
				return false;
			}
			CreateInitialIndustries();
			GenerateUnmovables();
			GenerateTrees();
		}
	}

	SetGenWorldProgressTotal(GWP_STARTUP, 3);
	ScheduleNextCompetitor();
	StepGenWorldProgress(GWP_STARTUP);
	SetUpEnginesAtGameStart();
	StepGenWorldProgress(GWP_STARTUP);
	StartDisasterTimer();
	StepGenWorldProgress(GWP_STARTUP);

	/* Houses, trees, fields and water settle in a few passes over every tile; the empty flat world has none. */
	if (_gws.mode != WG_MODE_FLAT) {
		SetGenWorldProgressTotal(GWP_TILE_PASSES, WORLDGEN_TILE_PASSES);
		for (uint i = 0; i < WORLDGEN_TILE_PASSES; i++) {
			RunTileLoop();
			StepGenWorldProgress(GWP_TILE_PASSES);
		}
	}
	return true;
}

void *WorldGenThreadProc(void *)
{
	t_on_worker = true;
	GenerateWorldSteps();
	_gws.worker_ended = true;
	return nullptr;
}

/** The flags the two threads share, and the abort callback, as no generation leaves them. */
void ClearWorldGenFlags()
{
	_gws.abort_requested = false;
	_gws.paint_pending = false;
	_gws.quit_thread = false;
	_gws.worker_ended = false;
	_gws.frame_drawn = false;
	_gws.abort_proc = nullptr;
}

/**
 * The end of a generation on the main thread, after the worker (if any) was joined: the done callback and the game's
 * windows, or for a generation given up the way back to where it was started from.
 */
void CompleteWorldGeneration()
{
	const bool threaded = _gws.threaded;
	const bool abandoned = _gws.abandoned;
	if (abandoned) {
		_requested_mode_switch = _play_mode == PM_EDITOR ? SM_EDITOR : SM_MENU;
		if (_gws.no_towns) {
			_mode_switch_error = STR_025E_CAN_T_GENERATE_TOWNS;
			_mode_switch_error_message = STR_025F_NO_SUITABLE_PLACE_WAS;
		}
	} else {
		CancelPlacement();
		_interactive_player = _gws.local_company;
		WorldGenDoneProc *done = _gws.done_proc;
		_gws.done_proc = nullptr;
		if (done != nullptr) done();
	}

	if (_cursor_state.sprite == 1) SetStaticCursor(0);
	if (threaded && _play_mode != PM_TITLE && LookupWindow(WCLS_MAIN_TOOLBAR, 0) == nullptr) OpenToolbarAndStatusBar();

	ClearWorldGenFlags();
	_gws.threaded = false;
	_gws.thread = nullptr;
	_gws.done_proc = nullptr;
	_world_generation_active = false;
	CloseWindowByKey(WCLS_WORLD_PROGRESS, 0);
	MarkWholeScreenDirty();

	if (_world_gen_result_hook != nullptr) {
		_world_gen_result_hook({_gws.mode, _gws.size_x, _gws.size_y, _patch_settings.generation_seed, threaded, abandoned});
	}
}

} // namespace

uint8 StartWorldGeneration(uint mode, uint size_x, uint size_y)
{
	if (_world_generation_active) return 255;

	_gws.local_company = _interactive_player;
	_world_generation_active = true;
	_gws.threaded = true;
	ClearWorldGenFlags();
	_gws.abandoned = false;
	_gws.no_towns = false;
	_gws.mode = mode;
	_gws.size_x = size_x;
	_gws.size_y = size_y;

	_interactive_player = PLAYER_SPECTATOR;
	_acting_player = OWNER_NONE;
	LoadSpriteTables();
	ResetGameWorld(RESET_WORLD_SET_DATE, size_x, size_y);
	ResetGenWorldProgress();
	RestartWindowSystem();
	SetupColorsAndInitialWindow();

	/* The seed comes from the interface generator, which belongs to the main thread: one seed gives one game, and
	 * all bits set asks for a new one. */
	if (_patch_settings.generation_seed == GENERATE_NEW_SEED) {
		_patch_settings.generation_seed = _newgame_patch_settings.generation_seed = NextUnsyncedRandom();
	}
	_random_seed_pairs[0][0] = _random_seed_pairs[0][1] = _patch_settings.generation_seed;
	SeedGameRandom(_patch_settings.generation_seed);
	CancelPlacement();
	SetStaticCursor(1);

	_gws.thread = ThreadCreate(WorldGenThreadProc, nullptr);
	if (_gws.thread != nullptr) {
		CloseTransientAndPinnedWindows();
		CloseToolbarWindows();
		OpenGenWorldProgressWindow();
		if (LookupWindow(WCLS_MAIN_VIEW, 0) != nullptr) CentreMainViewOnTile(TileXY(size_x / 2, size_y / 2));
		return 0;
	}

	/* Without a thread the world is made at once, without progress. */
	_gws.threaded = false;
	GenerateWorldSteps();
	CompleteWorldGeneration();
	return 0;
}

void WaitForWorldGeneration()
{
	if (_gws.thread == nullptr) return;
	_gws.quit_thread = true;
	ThreadJoin(_gws.thread);
	_gws.thread = nullptr;
	CompleteWorldGeneration();
}

bool IsWorldGenWorkerBusy()
{
	return _gws.thread != nullptr && !_gws.worker_ended && !_gws.frame_drawn;
}

void BeginWorldGenFrame()
{
	if (_gws.thread != nullptr && _gws.worker_ended) {
		ThreadJoin(_gws.thread);
		_gws.thread = nullptr;
		CompleteWorldGeneration();
	}
	_gws.frame_drawn = _gws.thread != nullptr && IsWorldGenPaintPending();
	if (_gws.frame_drawn && _world_gen_drawn_frame_hook != nullptr) _world_gen_drawn_frame_hook();
}

void PauseWhileWorldGenWorks()
{
	SleepMilliseconds(1);
}

void ResetGenWorldProgress()
{
	_tp = {0, STR_B0CD_PREPARING, 0, 0, 0};
	_gws.repainted = false;
}

void _SetGeneratingWorldProgress(GenWorldProgress cls, uint progress, uint total)
{
	assert(cls < GWP_CLASS_COUNT);
	if (!t_on_worker || !IsWorldGenRunningInThread()) return;
	if (_gws.abort_requested) AbandonGenerationOnWorker(false);

	if (total == 0) {
		assert(_tp.cls == _genworld_class_title[cls]);
		_tp.current += progress;
	} else {
		_tp.percent = _genworld_class_percent[cls];
		_tp.cls = _genworld_class_title[cls];
		_tp.current = progress;
		_tp.total = total;
	}

	const uint32 now = _frame_counter;
	if (_gws.repainted && now - _tp.last_repaint < WORLDGEN_REPAINT_INTERVAL) return;

	const uint32 span = _genworld_class_percent[cls + 1] - _genworld_class_percent[cls];
	_tp.percent =
	    _genworld_class_percent[cls] + (_tp.current == 0 ? 0 : (uint32)((uint64)(_tp.current - 1) * span / std::max<uint32>(_tp.total, 1)));
	_tp.last_repaint = now;
	_gws.repainted = true;

	MarkWindowDirtyByKey(WCLS_WORLD_PROGRESS, 0);
	MarkWholeScreenDirty();
	_gws.paint_pending = true;
	while (IsWorldGenPaintPending())
		SleepMilliseconds(10);
}

void SetGenWorldProgressTotal(GenWorldProgress cls, uint total)
{
	if (total == 0) return;
	_SetGeneratingWorldProgress(cls, 0, total);
}

void StepGenWorldProgress(GenWorldProgress cls)
{
	_SetGeneratingWorldProgress(cls, 1, 0);
}

void SetWorldGenDoneCallback(WorldGenDoneProc *proc)
{
	_gws.done_proc = proc;
}
void SetWorldGenAbortCallback(WorldGenAbortProc *proc)
{
	_gws.abort_proc = proc;
}
void RequestWorldGenAbort()
{
	_gws.abort_requested = true;
}
bool IsWorldGenAbortRequested()
{
	return _gws.abort_requested;
}
bool IsWorldGenRunningInThread()
{
	return _gws.threaded && !_gws.quit_thread;
}

bool IsWorldGenPaintPending()
{
	return _world_generation_active && _gws.threaded && !_gws.quit_thread && _gws.paint_pending;
}

void SetWorldGenPaintPending(bool pending)
{
	_gws.paint_pending = pending;
	if (!pending) _gws.frame_drawn = false;
}
