/** @file game_frame.cpp One game frame, one game tick, and the mode switch between title screen, game and editor. */
#include "core/game_frame.h"

#include "ai/ai.h"
#include "core/command.h"
#include "core/date.h"
#include "core/game_main.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/palette.h"
#include "gfx/screenshot.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "platform/driver.h"
#include "platform/os_unix.h"
#include "sound/music.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/disaster.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/news.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/elrail.h"
#include "world/station.h"
#include "world/waypoint.h"
#include "worldgen/genworld.h"

#include <cstdio>

uint8 _play_mode;
uint8 _requested_mode_switch;
std::atomic<uint8> _exit_requested{0};
uint8 _pause_counter;
uint8 _held_direction_keys;
uint8 _text_input_active;
uint8 _shift_pressed;
uint8 _scroll_repeat_timer;
uint32 _caret_blink_counter;
std::atomic<uint32> _frame_counter{0};

/* Opposite keys cancel; two keys at right angles give a half step on the second axis. */
const ScrollStep _keyboard_scroll_steps[16] = {
	{0, 0}, {-2, 0}, {0, -2}, {-2, -1}, {2, 0}, {0, 0}, {2, -1}, {0, -2},
	{0, 2}, {-2, 1}, {0, 0}, {-2, 0}, {2, 1}, {0, 2}, {2, 0}, {0, 0},
};

static constexpr StringId STR_SCREENSHOT_SAVED = STR_032C_SCREENSHOT_SAVED_AS;
static constexpr StringId STR_SCREENSHOT_FAILED = STR_032D_SCREENSHOT_COULD_NOT_BE;
static constexpr StringId STR_GAME_SAVE_FAILED = STR_4007_GAME_COULD_NOT_BE;
static constexpr StringId STR_GAME_LOAD_FAILED = STR_4009_GAME_COULD_NOT_BE;
static constexpr StringId STR_NONE = 0xFFFF;

static void ScrollMainViewport()
{
	if (_held_direction_keys == 0 || _text_input_active != 0 || _play_mode == PM_TITLE) return;

	/* While the window system is being rebuilt there is no main window to scroll. */
	GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr || w->viewport == nullptr) return;

	int speed = _shift_pressed ? 50 : 10;
	const ScrollStep &step = _keyboard_scroll_steps[_held_direction_keys & 15];
	ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	d.scroll_x += (step.dx * speed) << w->viewport->zoom;
	d.scroll_y += (step.dy * speed) << w->viewport->zoom;
}

void RunGameFrame()
{
	/* While a worker makes the world it owns the map and the windows: the frame only counts time for its repaints.
	 * While it waits for a repaint the interface runs, but nothing that changes the game or draws its random numbers. */
	BeginWorldGenFrame();
	if (IsWorldGenWorkerBusy()) {
		_frame_counter += 8;
		PauseWhileWorldGenWorks();
		return;
	}
	if (_world_generation_active) {
		_caret_blink_counter += 3;
		_frame_counter += 8;
		AdvanceCursorAnimation();
		RunInputFrame();
		return;
	}

	ProcessSaveThreadMessage();
	ScrollMainViewport();

	if (IsScreenshotPending()) {
		if (TakePendingScreenshot()) {
			SetDParamTempString(0, _screenshot_name);
			ShowErrorBox(STR_NONE, STR_SCREENSHOT_SAVED, 0, 0);
		} else {
			ShowErrorBox(STR_NONE, STR_SCREENSHOT_FAILED, 0, 0);
		}
	}

	if (_requested_mode_switch != SM_NONE) {
		HandleModeSwitch(_requested_mode_switch);
		_requested_mode_switch = SM_NONE;
	}

	/* The monthly date step only marks an autosave as due; it is written here, between ticks. */
	if (_autosave_due) DoAutosave();

	AgeSpriteCache();
	NextUnsyncedRandom();

	_scroll_repeat_timer = _scroll_repeat_timer > 3 ? _scroll_repeat_timer - 3 : 0;
	_caret_blink_counter += 3;
	_frame_counter += 8;

	AdvanceCursorAnimation();
	RunGameTick();

	if (_pause_counter == 0) {
		if (_display_opt & (1 << DO_FULL_ANIMATION)) AnimatePalette();
		AdvanceFloatingTexts();
	} else if (_cheats[CHEAT_FLOATING_TEXTS_PAUSED].value != 0) {
		AdvanceFloatingTexts();
	}

	RunInputFrame();
	UpdateMusicPlayback();
}

void RunGameTick()
{
	if (_pause_counter != 0 || _world_generation_active) return;

	if (_play_mode == PM_EDITOR) {
		RunTileLoop();
		RunVehicleTicks();
		CallTickHandlers();
		SendTickToAllWindows();
		RunNewsLoop();
		return;
	}

	Owner saved = _acting_player;
	_acting_player = OWNER_NONE;
	AnimateRegisteredTiles();
	StepDateByTick();
	RunTileLoop();
	RunVehicleTicks();
	CallTickHandlers();
	AI_RunGameLoop();
	SendTickToAllWindows();
	RunNewsLoop();
	_acting_player = saved;
}

static void IssueRenewOptionsCommand()
{
	uint32 p1 = ((uint32)_patch_settings.autorenew << 15) | 4 | ((uint32)(uint16)_patch_settings.autorenew_months << 16);
	DoCommandP(0, p1, _patch_settings.autorenew_money, nullptr, CMD_SET_RENEW_OPTIONS);
}

/** Runs when a new game's world has been generated. */
static void MakeNewGameDone()
{
	StartNewCompany(false);
	SetLocalPlayer(0);
	_acting_player = _interactive_player;
	IssueRenewOptionsCommand();
	ApplyElrailSetting(_patch_settings.disable_elrails);
	MarkWholeScreenDirty();
}

static void MakeNewEditorWorldDone()
{
	SetLocalPlayer(OWNER_NONE);
	MarkWholeScreenDirty();
}

void StartNewGame(bool from_heightmap)
{
	_play_mode = PM_NORMAL;
	ResetBSXConfigList(true);
	SetWorldGenDoneCallback(MakeNewGameDone);
	StartWorldGeneration(from_heightmap ? WG_MODE_HEIGHTMAP : WG_MODE_NORMAL, 1U << _patch_settings.map_x, 1U << _patch_settings.map_y);
}

void StartEditorWorld()
{
	_play_mode = PM_EDITOR;
	ResetBSXConfigList(true);
	SetWorldGenDoneCallback(MakeNewEditorWorldDone);
	StartWorldGeneration(WG_MODE_FLAT, 1U << _patch_settings.map_x, 1U << _patch_settings.map_y);
}

void StartTitleGame()
{
	/* The title world replaces the current one: a generation still writing the map must finish first. */
	WaitForWorldGeneration();

	_display_opt &= ~(1 << DO_TRANS_BUILDINGS);
	_opt_ptr = &_newgame_options;
	_play_mode = PM_TITLE;
	ResetBSXConfigList(false);
	RestartWindowSystem();
	SetupColorsAndInitialWindow();

	char path[256];
	int len = std::snprintf(path, sizeof(path), "%sqvttitle.dat", _directories.data_dir != nullptr ? _directories.data_dir : "");
	/* A cut path would load another file: without a whole path there is no title game. */
	bool loaded = len >= 0 && (size_t)len < sizeof(path) && SaveOrLoad(path, SL_LOAD) == SLR_DONE;
	if (!loaded) {
		StartWorldGeneration(WG_MODE_FLAT, 64, 64);
		WaitForWorldGeneration();
	}

	_pause_counter = 0;
	SetLocalPlayer(0);
	_ai_frame_pending = 0;
	_cursor_state.dirty = 0;
	MarkWholeScreenDirty();
	if (_active_music_driver != nullptr && _active_music_driver->is_song_active()) PlayTitleSong();
}

/** Loads with the play mode set; restores the old play mode when nothing changed. */
static SaveOrLoadResult LoadGameFile(const char *path, int load_mode, uint8 play_mode)
{
	WaitForWorldGeneration();
	uint8 old = _play_mode;
	_play_mode = play_mode;
	SaveOrLoadResult res = SaveOrLoad(path, load_mode);
	if (res != SLR_DONE && res != SLR_RESET_WORLD) _play_mode = old;
	return res;
}

/** Starts again what ran before a load that destroyed the world. */
static void RestartAfterFailedLoad(uint8 previous_mode)
{
	switch (previous_mode) {
		case PM_TITLE: StartTitleGame(); break;
		case PM_EDITOR: StartEditorWorld(); break;
		default: StartNewGame(false); break;
	}
}

bool LoadGameFileSafely(const char *path, int load_mode, uint8 play_mode)
{
	uint8 old = _play_mode;
	SaveOrLoadResult res = LoadGameFile(path, load_mode, play_mode);
	if (res == SLR_DONE) return true;
	if (res == SLR_RESET_WORLD) RestartAfterFailedLoad(old);
	return false;
}

static void LoadScenarioIntoEditor()
{
	if (!LoadGameFileSafely(_pending_game_file.name, _pending_game_file.mode, PM_EDITOR)) {
		ShowErrorBox(STR_NONE, STR_GAME_LOAD_FAILED, 0, 0);
		return;
	}
	_opt_ptr = &_opt;
	SetLocalPlayer(OWNER_NONE);
	_world_generation_active = true;
	for (uint i = 0; i < MAX_PLAYERS; i++) {
		if (_players[i].active) {
			TransferCompanyAssets((Owner)i, 255);
			_players[i].active = false;
		}
	}
	_world_generation_active = false;
	_newgame_patch_settings.starting_year = _this_year;
	RemoveCompanyStations();
}

static void StartScenarioAsGame()
{
	_play_mode = PM_NORMAL;
	if (_pending_game_file.mode == SL_INVALID) {
		ShowErrorBox(STR_NONE, STR_GAME_LOAD_FAILED, 0, 0);
		_play_mode = PM_TITLE;
		return;
	}
	/* Loading replaces the world: a generation still writing the map must finish first. */
	WaitForWorldGeneration();
	RestartWindowSystem();
	SetupColorsAndInitialWindow();
	ResetBSXConfigList(true);
	if (SaveOrLoad(_pending_game_file.name, _pending_game_file.mode) != SLR_DONE) {
		/* Back on the title screen: none of the new-game set-up below applies to it. */
		StartTitleGame();
		ShowErrorBox(STR_NONE, STR_GAME_LOAD_FAILED, 0, 0);
		return;
	}
	_opt_ptr = &_opt;
	_opt.diff = _newgame_options.diff;
	_opt.diff_level = _newgame_options.diff_level;
	InitEconomyState();
	ScheduleNextCompetitor();
	SetUpEnginesAtGameStart();
	StartDisasterTimer();
	SetLocalPlayer(0);
	_acting_player = _interactive_player;
	IssueRenewOptionsCommand();
	MarkWholeScreenDirty();
}

void HandleModeSwitch(uint mode)
{
	switch (mode) {
		case SM_NEWGAME: StartNewGame(false); break;
		case SM_EDITOR: StartEditorWorld(); break;

		case SM_LOAD: {
			_opt_ptr = &_opt;
			ResetBSXConfigList(true);
			/* One recovery only: the title screen below, not also the restart of the previous mode. */
			if (LoadGameFile(_pending_game_file.name, _pending_game_file.mode, PM_NORMAL) == SLR_DONE) {
				SetLocalPlayer(0);
				DoCommandP(0, 0, 0, nullptr, CMD_PAUSE_GAME);
			} else {
				StartTitleGame();
				ShowErrorBox(STR_NONE, STR_GAME_LOAD_FAILED, 0, 0);
			}
			break;
		}

		case SM_MENU: StartTitleGame(); break;

		case SM_SAVE:
			if (SaveOrLoad(_pending_game_file.name, SL_SAVE_GAME) == SLR_DONE) {
				CloseWindowByKey(WCLS_FILE_DIALOG, 0);
			} else {
				ShowErrorBox(STR_NONE, STR_GAME_SAVE_FAILED, 0, 0);
			}
			break;

		case SM_GENRANDLAND:
		case SM_LOAD_HEIGHTMAP:
			SetLocalPlayer(OWNER_NONE);
			StartWorldGeneration(mode == SM_GENRANDLAND ? WG_MODE_RANDOM_LAND : WG_MODE_HEIGHTMAP, 1U << _patch_settings.map_x, 1U << _patch_settings.map_y);
			MarkWholeScreenDirty();
			break;

		case SM_LOAD_SCENARIO: LoadScenarioIntoEditor(); break;
		case SM_START_SCENARIO: StartScenarioAsGame(); break;
		case SM_START_HEIGHTMAP: StartNewGame(true); break;
		default: break; // 7, 8: nothing
	}

	if (_mode_switch_error != STR_NONE) {
		ShowErrorBox(_mode_switch_error_message, _mode_switch_error, 0, 0);
		/* Shown once: the next switch must not repeat an old error. */
		_mode_switch_error = STR_NONE;
		_mode_switch_error_message = STR_NONE;
	}
}

void RequestGameExit(bool confirmed)
{
	if (_play_mode == PM_TITLE || confirmed) {
		_exit_requested = 1;
		return;
	}
	if (_patch_settings.autosave_on_exit) {
		WriteExitSave();
		_exit_requested = 1;
		return;
	}
	OpenQuitProgramQuery();
}

void StoreMainViewportPosition()
{
	GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr || w->viewport == nullptr) return;
	const ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	_view_saved_x = d.scroll_x;
	_view_saved_y = d.scroll_y;
	_view_saved_zoom = (uint8)w->viewport->zoom;
}

void ReloadBSXInRunningGame()
{
	LoadSpriteTables();
	BuildGlyphWidthTable();
	ClearVehiclePositionHash();
	FixVehiclesAfterLoad();
	RelinkWaypointSpecs();
	RebuildStationsAfterLoad();
	MarkWholeScreenDirty();
}
