#include <gtest/gtest.h>

#include "ai/ai.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "window/window.h"
#include "gfx/gfx.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "vehicle/airport.h"
#include "vehicle/engine.h"
#include "platform/driver.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "window/misc_gui.h"
#include "worldgen/genworld.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

/**
 * A game set up as start-up leaves it: default settings, the generated data in a private
 * data directory, an empty 64x64 world, and no mode switch pending.
 */
class GameFrameTest : public ::testing::Test {
protected:
	corvane_test::GameLayout layout;
	corvane_test::ScopedDataDir data_dir{layout.Dir() + "/data"};

	void SetUp() override
	{
		/* New games name their towns and label them from the game's own pack. */
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		LoadFromConfig(layout.File("none.cfg").c_str());
		_opt = _newgame_options;
		ApplyNewGamePatches();
		_play_mode = PM_TITLE;
		_pause_counter = 0;
		_exit_requested = 0;
		_requested_mode_switch = SM_NONE;
		_mode_switch_error = 0xFFFF;
		_pending_game_file.mode = SL_LOAD;
		StartWorldGeneration(WG_MODE_FLAT, 64, 64);
		WaitForWorldGeneration();
		corvane_test::ResetWindowsForTest();
			}

	/* What the next frame would do with the finished save's message. */
	static void FinishSave()
	{
		WaitForSaveThread();
		ProcessSaveThreadMessage();
	}

	void TearDown() override { FinishSave(); }

	void SetPendingFile(const std::string &path, int mode)
	{
		strecpy(_pending_game_file.name, path.c_str(), lastof(_pending_game_file.name));
		_pending_game_file.mode = mode;
	}

	/** Saves the running game into the layout and returns its path. */
	std::string SaveGameFile(const char *name)
	{
		std::string path = layout.File(name);
		EXPECT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
		FinishSave();
		return path;
	}

	/** A savegame whose header is fine and whose chunks are not: loading it destroys the world. */
	std::string CorruptGameFile()
	{
		layout.Write("corrupt.sav", std::string("CRVN\x00\x29\x00\x00", 8) + "ZZZZ\x7f garbage");
		return layout.File("corrupt.sav");
	}
};

uint CountActiveCompanies()
{
	uint n = 0;
	for (const PlayerRecord &p : _players) n += p.active ? 1 : 0;
	return n;
}

} // namespace

TEST(KeyboardScroll, OppositeKeysCancelAndCornersHalveTheSecondAxis)
{
	struct Case {
		uint keys; // bit 0 left, 1 up, 2 right, 3 down
		int dx, dy;
	} cases[] = {
		{0, 0, 0}, {1, -2, 0}, {2, 0, -2}, {4, 2, 0}, {8, 0, 2},
		{1 | 4, 0, 0}, {2 | 8, 0, 0}, {15, 0, 0},
		{1 | 2, -2, -1}, {2 | 4, 2, -1}, {1 | 8, -2, 1}, {4 | 8, 2, 1},
		{1 | 2 | 4, 0, -2}, {1 | 4 | 8, 0, 2}, {1 | 2 | 8, -2, 0}, {2 | 4 | 8, 2, 0},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(_keyboard_scroll_steps[c.keys].dx, c.dx) << c.keys;
		EXPECT_EQ(_keyboard_scroll_steps[c.keys].dy, c.dy) << c.keys;
	}
}

TEST_F(GameFrameTest, NullVideoRunsExactly1000FramesOnAClampedScreen)
{
	struct Case {
		uint16 w, h;
		int want_w, want_h;
	} cases[] = {{640, 480, 640, 480}, {0, 0, 64, 64}, {65535, 65535, 2048, 1200}};
	for (const Case &c : cases) {
		_cur_resolution[0] = c.w;
		_cur_resolution[1] = c.h;
		ASSERT_EQ(_null_video_driver.open(nullptr), nullptr);
		EXPECT_EQ(_screen.width, c.want_w);
		EXPECT_EQ(_screen.height, c.want_h);
		EXPECT_EQ(_screen.pitch, c.want_w);
		_active_video_driver = &_null_video_driver;

		uint32 before = _frame_counter;
		_null_video_driver.run_loop();
		EXPECT_EQ(_frame_counter - before, 1000u * 8);
		_null_video_driver.close();
		_active_video_driver = nullptr;
	}
}

TEST_F(GameFrameTest, ExitRequestEndsTheNullLoop)
{
	_cur_resolution[0] = 320;
	_cur_resolution[1] = 240;
	ASSERT_EQ(_null_video_driver.open(nullptr), nullptr);
	_exit_requested = 1;
	uint32 before = _frame_counter;
	_null_video_driver.run_loop();
	EXPECT_EQ(_frame_counter, before);
	_null_video_driver.close();
}

TEST_F(GameFrameTest, SaveMessageSlotIsTakenOnce)
{
	_save_thread_message = SAVE_MSG_FAILED;
	RunGameFrame();
	EXPECT_EQ(_save_thread_message.load(), (uint32)SAVE_MSG_NONE);
	EXPECT_EQ(corvane_test::ShownErrorMessage(), 0x4007); // save failed
	corvane_test::DismissErrorBox();

	_save_thread_message = SAVE_MSG_FINISHED;
	RunGameFrame();
	EXPECT_EQ(_save_thread_message.load(), (uint32)SAVE_MSG_NONE);
	RunGameFrame();
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);

	_save_thread_message = 7;
	EXPECT_DEATH(RunGameFrame(), "Assertion");
	_save_thread_message = SAVE_MSG_NONE;
}

TEST_F(GameFrameTest, PauseAndWorldGenerationStopTheTick)
{
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	ASSERT_EQ(_play_mode, PM_NORMAL);

	uint32 ai = _ai_loop.tick;
	uint16 ticks = _day_tick;
	RunGameTick();
	EXPECT_EQ(_ai_loop.tick, ai + 1);
	EXPECT_NE(_day_tick, ticks);

	_pause_counter = 1;
	ai = _ai_loop.tick;
	ticks = _day_tick;
	uint32 frames = _frame_counter;
	RunGameFrame(); // the frame's upkeep still runs
	EXPECT_EQ(_frame_counter, frames + 8);
	EXPECT_EQ(_ai_loop.tick, ai);
	EXPECT_EQ(_day_tick, ticks);
	_pause_counter = 0;

	_world_generation_active = true;
	RunGameTick();
	EXPECT_EQ(_ai_loop.tick, ai);
	_world_generation_active = false;

	/* The acting company is "none" during the world step and restored after it. */
	_acting_player = 3;
	RunGameTick();
	EXPECT_EQ(_acting_player, 3);
}

TEST_F(GameFrameTest, ExtensionReloadKeepsTheGameRunning)
{
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	uint size = MapSizeX();
	ReloadBSXInRunningGame();
	RunGameFrame();
	EXPECT_EQ(_play_mode, PM_NORMAL);
	EXPECT_EQ(MapSizeX(), size);
	EXPECT_TRUE(_players[0].active);
}

TEST_F(GameFrameTest, ScrollWithoutAMainWindowIsSkipped)
{
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	_held_direction_keys = 1 | 2;
	_text_input_active = 0;
	RunGameFrame(); // no main window exists: nothing to scroll, no assertion
	_held_direction_keys = 0;
}

TEST_F(GameFrameTest, NewGameEditorAndTitle)
{
	_requested_mode_switch = SM_NEWGAME;
	RunGameFrame();
	EXPECT_EQ(_requested_mode_switch, SM_NONE);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_NORMAL);
	EXPECT_EQ(MapSizeX(), 1u << _patch_settings.map_x);
	EXPECT_TRUE(_players[0].active);
	EXPECT_EQ(_interactive_player, 0);

	HandleModeSwitch(SM_EDITOR);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_EDITOR);
	EXPECT_EQ(_interactive_player, OWNER_NONE);

	/* Without qvttitle.dat the title screen is an empty 64x64 world. */
	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(MapSizeX(), 64u);
	EXPECT_EQ(MapSizeY(), 64u);
	EXPECT_EQ(_opt_ptr, &_newgame_options);
	EXPECT_FALSE(_world_generation_active);
}

TEST_F(GameFrameTest, TitleGameIsLoadedWhenPresent)
{
	_patch_settings.map_x = 7; // 128 tiles
	_patch_settings.map_y = 6;
	StartNewGame(false);
	WaitForWorldGeneration();
	ASSERT_EQ(MapSizeX(), 128u);
	std::string saved = SaveGameFile("title.sav");
	layout.Write("data/qvttitle.dat", corvane_test::ReadWholeFile(saved));

	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(MapSizeX(), 128u);
	EXPECT_EQ(MapSizeY(), 64u);
}

TEST_F(GameFrameTest, TitleGamePathThatDoesNotFitIsNotCut)
{
	_patch_settings.map_x = 7; // 128 tiles
	_patch_settings.map_y = 6;
	StartNewGame(false);
	WaitForWorldGeneration();
	ASSERT_EQ(MapSizeX(), 128u);
	/* A game whose name is what a 256-byte cut of the title path would leave. */
	layout.Write("data/qvttit", corvane_test::ReadWholeFile(SaveGameFile("decoy.sav")));

	/* A data directory (a link to the real one) of 249 bytes: "qvttitle.dat" no longer fits behind it. */
	std::string link = layout.Dir() + "/";
	link += std::string(248 - link.size(), 'd');
	ASSERT_EQ(symlink("data", link.c_str()), 0);
	corvane_test::ScopedDataDir long_dir{link};
	ASSERT_EQ(std::strlen(_directories.data_dir), 249u);

	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(MapSizeX(), 64u); // the empty world, not the decoy
	EXPECT_EQ(MapSizeY(), 64u);
}

TEST_F(GameFrameTest, LoadAndItsFailures)
{
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	std::string good = SaveGameFile("good.sav");

	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	SetPendingFile(good, SL_LOAD);
	HandleModeSwitch(SM_LOAD);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_NORMAL);
	EXPECT_EQ(_interactive_player, 0);
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);

	/* Nothing read: the title screen and "game load failed". */
	SetPendingFile(layout.File("missing.sav"), SL_LOAD);
	HandleModeSwitch(SM_LOAD);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(corvane_test::ShownErrorHeading(), 0x4009);

	/* The world was destroyed: one recovery only, the title screen, from a running game. */
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	ASSERT_EQ(SaveOrLoad(CorruptGameFile().c_str(), SL_LOAD), SLR_RESET_WORLD);
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	corvane_test::DismissErrorBox();
	SetPendingFile(CorruptGameFile(), SL_LOAD);
	HandleModeSwitch(SM_LOAD);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(MapSizeX(), 64u);
	EXPECT_NE(corvane_test::ShownErrorBox(), nullptr);
	EXPECT_FALSE(_world_generation_active);
}

TEST_F(GameFrameTest, LoadGameFileSafelyRestartsWhatRanBefore)
{
	HandleModeSwitch(SM_EDITOR);
	WaitForWorldGeneration();
	EXPECT_FALSE(LoadGameFileSafely(CorruptGameFile().c_str(), SL_LOAD, PM_NORMAL));
	EXPECT_EQ(_play_mode, PM_EDITOR); // the editor again, on a fresh world
	EXPECT_EQ(MapSizeX(), 1u << _patch_settings.map_x);

	EXPECT_FALSE(LoadGameFileSafely(layout.File("missing.sav").c_str(), SL_LOAD, PM_NORMAL));
	EXPECT_EQ(_play_mode, PM_EDITOR); // nothing changed, the old mode is back

	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	EXPECT_FALSE(LoadGameFileSafely(CorruptGameFile().c_str(), SL_LOAD, PM_NORMAL));
	EXPECT_EQ(_play_mode, PM_TITLE);
}

TEST_F(GameFrameTest, ScenarioAsAGame)
{
	HandleModeSwitch(SM_EDITOR);
	WaitForWorldGeneration();
	/* A scenario needs a town to be played. */
	corvane_test::PlaceTestTown(TileXY(32, 32));
	std::string scenario = SaveGameFile("scenario.scn");

	/* A file of no known kind. */
	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	SetPendingFile(scenario, SL_INVALID);
	HandleModeSwitch(SM_START_SCENARIO);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(corvane_test::ShownErrorHeading(), 0x4009);

	/* A failed load ends on the title screen, with none of the new-game set-up applied to it. */
	SetPendingFile(CorruptGameFile(), SL_LOAD);
	HandleModeSwitch(SM_START_SCENARIO);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_TITLE);
	EXPECT_EQ(_opt_ptr, &_newgame_options);
	EXPECT_EQ(corvane_test::ShownErrorHeading(), 0x4009);
	EXPECT_EQ(MapSizeX(), 64u);

	_newgame_options.diff_level = 2;
	SetPendingFile(scenario, SL_LOAD);
	HandleModeSwitch(SM_START_SCENARIO);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_NORMAL);
	EXPECT_EQ(_opt_ptr, &_opt);
	EXPECT_EQ(_opt.diff_level, 2);
	EXPECT_EQ(_interactive_player, 0);
}

TEST_F(GameFrameTest, ScenarioIntoTheEditorRemovesTheCompanies)
{
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	ASSERT_EQ(CountActiveCompanies(), 1u);
	std::string game = SaveGameFile("game.sav");

	_newgame_patch_settings.starting_year = 1900;
	SetPendingFile(game, SL_LOAD);
	HandleModeSwitch(SM_LOAD_SCENARIO);
	WaitForWorldGeneration();
	EXPECT_EQ(_play_mode, PM_EDITOR);
	EXPECT_EQ(CountActiveCompanies(), 0u);
	EXPECT_EQ(_newgame_patch_settings.starting_year, _this_year);
	EXPECT_EQ(_interactive_player, OWNER_NONE);
	EXPECT_FALSE(_world_generation_active);

	SetPendingFile(layout.File("missing.sav"), SL_LOAD);
	HandleModeSwitch(SM_LOAD_SCENARIO);
	WaitForWorldGeneration();
	EXPECT_EQ(corvane_test::ShownErrorHeading(), 0x4009);
}

TEST_F(GameFrameTest, ANewGameOffersTheAirportTypesOfItsStartingYear)
{
	_patch_settings.starting_year = _newgame_patch_settings.starting_year = 1956;
	_patch_settings.always_small_airport = _newgame_patch_settings.always_small_airport = false;
	_avail_airport_mask = 0;
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	EXPECT_EQ(_this_year, 1956);
	EXPECT_EQ(AvailableAirportTypes(), 0x3u);
}

TEST_F(GameFrameTest, SaveAndPendingErrors)
{
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	SetPendingFile(layout.File("saved.sav"), SL_SAVE_GAME);
	HandleModeSwitch(SM_SAVE);
	WaitForWorldGeneration();
	WaitForSaveThread();
	EXPECT_TRUE(layout.Exists("saved.sav"));
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);

	SetPendingFile(layout.File("no/such/dir/x.sav"), SL_SAVE_GAME);
	HandleModeSwitch(SM_SAVE);
	WaitForWorldGeneration();
	WaitForSaveThread();
	RunGameFrame(); // a threaded save reports through the message slot
	EXPECT_EQ(corvane_test::ShownErrorHeading(), 0x4007);

	/* Values 7 and 8 do nothing but still show a pending error, once. */
	for (uint mode : {7u, 8u}) {
		corvane_test::DismissErrorBox();
		_mode_switch_error = 0x1234;
		uint8 play_mode = _play_mode;
		HandleModeSwitch(mode);
		WaitForWorldGeneration();
		EXPECT_EQ(_play_mode, play_mode);
		EXPECT_NE(corvane_test::ShownErrorBox(), nullptr);
		EXPECT_EQ(corvane_test::ShownErrorHeading(), 0x1234);
		corvane_test::DismissErrorBox();
		HandleModeSwitch(mode);
		WaitForWorldGeneration();
		EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);
	}
}

TEST_F(GameFrameTest, ExitRequests)
{
	HandleModeSwitch(SM_MENU);
	WaitForWorldGeneration();
	RequestGameExit();
	EXPECT_EQ(_exit_requested.load(), 1);

	_exit_requested = 0;
	HandleModeSwitch(SM_NEWGAME);
	WaitForWorldGeneration();
	_patch_settings.autosave_on_exit = false;
	RequestGameExit(true);
	EXPECT_EQ(_exit_requested.load(), 1);
	_exit_requested = 0;

	/* In a game an unconfirmed request goes to the quit query, which asks before anything ends. */
	RequestGameExit();
	EXPECT_EQ(_exit_requested.load(), 0);
	EXPECT_NE(LookupWindow(WCLS_QUIT_CONFIRM, 0), nullptr);
	CloseWindowClass(WCLS_QUIT_CONFIRM);
	_exit_requested = 0;
}
