/** @file settings_chunks_test.cpp The game options and patch settings in savegames: OPTS and PATS. */
#include "sl_harness.h"

#include "core/settings.h"
#include "core/settings_type.h"

#include <gtest/gtest.h>

using sl_test::Bytes;

static const SlChunkDesc *const _settings_lists[] = {_setting_chunk_handlers, nullptr};

/* Writes OPTS and PATS as a savegame of an older version would hold them. */
static uint16 _old_version;
static void SaveOldOptions()
{
	// The harness sets the current version just before it saves, so the old version has to be put
	// in place here, inside the chunk's own save procedure.
	_sl_version = _old_version;
	SaveOptionsChunk();
}
static void SaveOldPatches()
{
	_sl_version = _old_version;
	SavePatchesChunk();
}
// Only ever used for writing, hence no load procedures: the streams made with it are read back
// through _settings_lists.
static const SlChunkDesc _old_chunks[] = {
	{SlChunkId("OPTS"), SaveOldOptions, nullptr, CHUNK_PLAIN},
	{SlChunkId("PATS"), SaveOldPatches, nullptr, CHUNK_PLAIN | CHUNK_LAST},
};
static const SlChunkDesc *const _old_lists[] = {_old_chunks, nullptr};

namespace {

class SettingsChunks : public testing::Test {
protected:
	// Gives the new-game settings recognisable values and copies them into the live ones, so each
	// test starts with both sets equal and then changes one side.
	void SetUp() override
	{
		_newgame_options = GameOptions{};
		SetDifficultyLevel(1, &_newgame_options);
		_newgame_options.landscape = 1;
		_newgame_patch_settings = PatchSettings{};
		_newgame_patch_settings.station_spread = 12;
		_newgame_patch_settings.servint_trains = 150;
		_newgame_patch_settings.vehicle_speed = true;
		_newgame_patch_settings.gradual_loading = false;
		_opt = _newgame_options;
		ApplyNewGamePatches();
	}
};

} // namespace

TEST_F(SettingsChunks, RoundTripKeepsSavedValuesAndTakesTheRestFromNewGames)
{
	_opt.landscape = 2;
	_opt.diff.max_loan = 450;
	_patch_settings.station_spread = 20;
	_patch_settings.servint_trains = 0;
	_patch_settings.gradual_loading = true;
	_patch_settings.vehicle_speed = false; // not in savegames
	Bytes stream = sl_test::SaveChunks(_settings_lists);

	// Wipes the live values, so whatever is found after loading came from the stream or from the
	// new-game settings.
	_opt = GameOptions{};
	_patch_settings = PatchSettings{};
	ASSERT_EQ(sl_test::LoadChunks(stream, _settings_lists), "");
	EXPECT_EQ(_opt.landscape, 2);
	EXPECT_EQ(_opt.diff.max_loan, 450);
	EXPECT_EQ(_patch_settings.station_spread, 20);
	EXPECT_EQ(_patch_settings.servint_trains, 0);
	EXPECT_TRUE(_patch_settings.gradual_loading);
	EXPECT_TRUE(_patch_settings.vehicle_speed) << "a setting that is not saved keeps the new-game value";
}

TEST_F(SettingsChunks, OlderSavegamesKeepNewGameValuesOfLaterSettings)
{
	/* Version 20 has no gradual_loading (40) and no pathfinder block (28); version 3 only 17 difficulty values. */
	_old_version = 3;
	// Live and new-game values are made to differ for the settings the old form lacks, for example
	// 777 against 10000 search nodes, so the checks can tell which side a loaded value came from.
	_patch_settings.gradual_loading = true;
	_patch_settings.yapf.max_search_nodes = 777;
	_newgame_patch_settings.yapf.max_search_nodes = 10000;
	_opt.diff.town_council_tolerance = 0;
	_newgame_options.diff.town_council_tolerance = 1;
	Bytes stream = sl_test::SaveChunks(_old_lists);

	// Changed after the save: the load has to replace this 30 with 12.
	_patch_settings.station_spread = 30;
	ASSERT_EQ(sl_test::LoadChunks(stream, _settings_lists, 3), "");
	EXPECT_FALSE(_patch_settings.gradual_loading);
	EXPECT_EQ(_patch_settings.yapf.max_search_nodes, 10000u);
	EXPECT_EQ(_patch_settings.station_spread, 12) << "read from the file";
	EXPECT_EQ(_opt.diff.town_council_tolerance, 1);
	EXPECT_EQ(_opt.landscape, 1);
}

TEST_F(SettingsChunks, LoadedValuesAreClampedBeforeAnyTableIsIndexed)
{
	// Each value lies outside its range. Those too high come back at the upper limit (currency 200
	// becomes 27), while the loan of -5 is raised to the lower limit of 100.
	_opt.currency = 200;
	_opt.landscape = 9;
	_opt.town_name = 99;
	_opt.road_side = 7;
	_opt.diff_level = 200;
	_opt.diff.max_no_competitors = 1000;
	_opt.diff.max_loan = -5;
	_patch_settings.station_spread = 250;
	_patch_settings.servint_trains = 3;
	// This live 3 never reaches the stream; the 6 expected below is worked out from the new-game
	// settings.
	_patch_settings.map_x = 3;
	Bytes stream = sl_test::SaveChunks(_settings_lists);

	ASSERT_EQ(sl_test::LoadChunks(stream, _settings_lists), "");
	EXPECT_EQ(_opt.currency, 27);
	EXPECT_EQ(_opt.landscape, 3);
	EXPECT_EQ(_opt.town_name, 20);
	EXPECT_EQ(_opt.road_side, 1);
	EXPECT_EQ(_opt.diff_level, 3);
	EXPECT_EQ(_opt.diff.max_no_competitors, 7);
	EXPECT_EQ(_opt.diff.max_loan, 100);
	EXPECT_EQ(_patch_settings.station_spread, 64);
	EXPECT_EQ(_patch_settings.servint_trains, 3) << "zero-is-off keeps values up to the minimum";
	EXPECT_EQ(_patch_settings.map_x, 6) << "not saved: the new-game value, clamped";
}
