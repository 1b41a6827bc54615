/** @file genworld_test.cpp The world-generation driver on its worker thread: progress, repaints, abort, leaving. */
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/window.h"
#include "worldgen/genworld.h"
#include "worldgen/noise_terrain.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>
#include <vector>

using namespace corvane_test;

namespace {

/** What the progress window showed at one drawn frame. */
struct Drawn {
	uint16 cls;
	uint32 current, total, percent, clock;
};

uint ClassOf(uint16 title)
{
	for (uint c = 0; c < GWP_CLASS_COUNT; c++) {
		if (_genworld_class_title[c] == title) return c;
	}
	return GWP_CLASS_COUNT;
}

class WorldGenThread : public ::testing::Test {
  protected:
	GameLayout layout;
	ScopedDataDir data_dir{layout.Dir() + "/data"};

	void SetUp() override
	{
		/* New games found towns, whose names are texts of the language pack. */
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		LoadFromConfig(layout.File("none.cfg").c_str());
		_newgame_patch_settings.map_x = 6;
		_newgame_patch_settings.map_y = 6;
		_opt = _newgame_options;
		ApplyNewGamePatches();
		_play_mode = PM_TITLE;
		_requested_mode_switch = SM_NONE;
		_mode_switch_error = _mode_switch_error_message = 0xFFFF;
		ResetWindowsForTest();
	}
	void TearDown() override { WaitForWorldGeneration(); }

	/**
	 * The main thread's side, with a clock of our own: every drawn frame advances the frame counter by
	 * `per_drawn_frame`, other frames do not (so what is drawn does not depend on thread timing).
	 * @param on_drawn Called at each drawn frame, while the worker waits.
	 */
	std::vector<Drawn> RunMainLoop(uint32 per_drawn_frame, const std::function<void(const Drawn &)> &on_drawn = {})
	{
		return RunMainLoopTimed([=](const Drawn &) { return per_drawn_frame; }, on_drawn);
	}
	/** As RunMainLoop, with the clock's advance after each drawn frame chosen by what it showed. */
	std::vector<Drawn> RunMainLoopTimed(const std::function<uint32(const Drawn &)> &advance,
	                                    const std::function<void(const Drawn &)> &on_drawn = {})
	{
		std::vector<Drawn> drawn;
		while (_world_generation_active) {
			BeginWorldGenFrame();
			/* A worker that ended is neither busy nor waiting: the next frame finishes it. */
			if (!_world_generation_active || IsWorldGenWorkerBusy() || !IsWorldGenPaintPending()) {
				std::this_thread::yield();
				continue;
			}
			drawn.push_back({_tp.cls, _tp.current, _tp.total, _tp.percent, _frame_counter});
			if (on_drawn) on_drawn(drawn.back());
			_frame_counter += advance(drawn.back());
			SetWorldGenPaintPending(false);
		}
		return drawn;
	}

	void Start(uint mode)
	{
		_play_mode = mode == WG_MODE_FLAT ? PM_EDITOR : PM_NORMAL;
		ASSERT_EQ(StartWorldGeneration(mode, 64, 64), 0);
		ASSERT_TRUE(_world_generation_active);
		ASSERT_NE(LookupWindow(WCLS_WORLD_PROGRESS, 0), nullptr);
	}
};

} // namespace

TEST_F(WorldGenThread, EveryReportRepaintsAfterEnoughTimeAndStepsReachTheirTotals)
{
	_patch_settings.land_generator = 1;
	Start(WG_MODE_NORMAL);
	EXPECT_EQ(StartWorldGeneration(WG_MODE_NORMAL, 64, 64), 255) << "a second start does nothing";
	/* Every report is drawn, except the tile passes after their first (they would take a repaint each). */
	const std::vector<Drawn> drawn =
	    RunMainLoopTimed([](const Drawn &d) { return ClassOf(d.cls) == GWP_TILE_PASSES ? 0 : WORLDGEN_REPAINT_INTERVAL; });
	ASSERT_FALSE(drawn.empty());
	EXPECT_EQ(drawn[0].cls, STR_B0CD_PREPARING);
	EXPECT_EQ(drawn[0].current, 0u);
	EXPECT_EQ(drawn[0].total, 2u);

	std::map<uint, uint32> last_current, total;
	uint previous_class = 0;
	for (const Drawn &d : drawn) {
		const uint c = ClassOf(d.cls);
		ASSERT_LT(c, GWP_CLASS_COUNT);
		ASSERT_GE(c, previous_class) << "classes come in order";
		previous_class = c;
		const uint lo = _genworld_class_percent[c], span = _genworld_class_percent[c + 1] - lo;
		EXPECT_EQ(d.percent, d.current == 0 ? lo : lo + (d.current - 1) * span / d.total) << c << " " << d.current;
		EXPECT_LE(d.current, d.total);
		last_current[c] = d.current;
		total[c] = d.total;
	}
	for (uint c : {GWP_PREPARE, GWP_RELIEF, GWP_SURFACE, GWP_FORESTS, GWP_STARTUP, GWP_TILE_PASSES})
		EXPECT_TRUE(total.count(c)) << "class " << c;
	/* Every class the generators counted (a small map may have no industries) ends at its total. */
	for (const auto &[c, t] : total) {
		if (c != GWP_TILE_PASSES) {
			EXPECT_EQ(last_current[c], t) << "class " << c;
		}
	}
	EXPECT_EQ(total[GWP_RELIEF], 3u);
	EXPECT_EQ(total[GWP_TILE_PASSES], WORLDGEN_TILE_PASSES);
	EXPECT_EQ(drawn.back().cls, STR_B0D2_RUNNING_THE_TILE_LOOP);
	EXPECT_EQ(drawn.back().current, 0u);
	EXPECT_EQ(LookupWindow(WCLS_WORLD_PROGRESS, 0), nullptr);
	EXPECT_NE(LookupWindow(WCLS_MAIN_TOOLBAR, 0), nullptr);
}

TEST_F(WorldGenThread, RepaintsWaitFor53ClockUnits)
{
	/* 52 units after the first repaint are too few, and the clock only moves when a frame is drawn: one repaint. */
	Start(WG_MODE_FLAT);
	EXPECT_EQ(RunMainLoop(WORLDGEN_REPAINT_INTERVAL - 1).size(), 1u);
	/* At 53 every report repaints: the flat world's prepare (3), objects (2) and start-up (4) reports. */
	Start(WG_MODE_FLAT);
	const std::vector<Drawn> drawn = RunMainLoop(WORLDGEN_REPAINT_INTERVAL);
	ASSERT_EQ(drawn.size(), 9u);
	for (size_t i = 1; i < drawn.size(); i++)
		EXPECT_GE(drawn[i].clock - drawn[i - 1].clock, WORLDGEN_REPAINT_INTERVAL);
	for (const Drawn &d : drawn)
		EXPECT_NE(ClassOf(d.cls), (uint)GWP_TILE_PASSES) << "the flat world has no tile passes";
}

TEST_F(WorldGenThread, AbortGoesBackToTitleOrEditorAndFreesTheHeightMap)
{
	_patch_settings.land_generator = 1;
	for (uint8 play_mode : {PM_NORMAL, PM_EDITOR}) {
		SCOPED_TRACE(play_mode);
		_requested_mode_switch = SM_NONE;
		_play_mode = play_mode;
		ASSERT_EQ(StartWorldGeneration(WG_MODE_NORMAL, 64, 64), 0);
		bool requested = false;
		const std::vector<Drawn> drawn = RunMainLoop(WORLDGEN_REPAINT_INTERVAL, [&](const Drawn &d) {
			/* Between the noise and the coast lines the height map is held. */
			if (!requested && ClassOf(d.cls) == GWP_RELIEF && d.current == 1) {
				EXPECT_NE(_height_map.h, nullptr);
				RequestWorldGenAbort();
				requested = true;
			}
		});
		ASSERT_TRUE(requested);
		EXPECT_EQ(ClassOf(drawn.back().cls), (uint)GWP_RELIEF) << "honoured at the next report";
		EXPECT_EQ(_height_map.h, nullptr);
		EXPECT_FALSE(_world_generation_active);
		EXPECT_EQ(_requested_mode_switch, play_mode == PM_EDITOR ? SM_EDITOR : SM_MENU);
		EXPECT_EQ(LookupWindow(WCLS_WORLD_PROGRESS, 0), nullptr);
		EXPECT_FALSE(IsWorldGenWorkerBusy());
	}
}

TEST_F(WorldGenThread, LeavingDuringAGenerationFinishesIt)
{
	_patch_settings.land_generator = 1;
	Start(WG_MODE_NORMAL);
	/* The first repaint is shown, then the main thread leaves: the worker runs to the end without repaints. */
	while (!IsWorldGenPaintPending())
		std::this_thread::yield();
	WaitForWorldGeneration();
	EXPECT_FALSE(_world_generation_active);
	EXPECT_FALSE(IsWorldGenPaintPending());
	EXPECT_EQ(_tp.cls, STR_B0CD_PREPARING) << "no report after the first was drawn";
	EXPECT_EQ(MapSizeX(), 64u);
	EXPECT_NE(LookupWindow(WCLS_MAIN_TOOLBAR, 0), nullptr);
}
