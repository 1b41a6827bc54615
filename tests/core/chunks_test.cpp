#include <gtest/gtest.h>

#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/saveload/saveload_internal.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "support/game_layout.h"
#include "support/scenario.h"

#include <cstring>
#include <string>

using namespace corvane_test;

namespace {

/** Saves and loads only the core chunks and the companies. */
class CoreChunksTest : public testing::Test {
  protected:
	/* Loading reloads the sprite tables for the loaded game's climate. */
	ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};

	void SetUp() override
	{
		_savegame_format[0] = '\0';
		/* No graphics are loaded: keep the save's busy cursor away from the sprites. */
		_cursor_state.sprite = 0x7777;
		_sl_chunk_lists_override = lists;
	}
	void TearDown() override
	{
		WaitForSaveThread();
		_save_thread_message = SAVE_MSG_NONE;
		_sl_chunk_lists_override = nullptr;
	}
	SaveOrLoadResult Save(const std::string &path)
	{
		/* A game loads only with a town on its map: tile 532 lies inside maps 64 and 256 tiles wide alike, which the
		 * tests load without their map. */
		if (_town_count == 0) corvane_test::PlaceTestTown(532);
		SaveOrLoadResult r = SaveOrLoad(path.c_str(), SL_SAVE_GAME);
		WaitForSaveThread();
		/* What the next game frame does with the thread's message: ends the save in progress. */
		uint32 msg = _save_thread_message.exchange(SAVE_MSG_NONE);
		if (msg == SAVE_MSG_FINISHED) OnSaveFinished();
		if (msg == SAVE_MSG_FAILED) OnSaveFailed();
		return r;
	}
	const SlChunkDesc *const lists[4] = {_misc_chunk_handlers, _player_chunk_handlers, _town_chunk_handlers, nullptr};
	TempDir dir;
};

} // namespace

TEST_F(CoreChunksTest, RoundTrip)
{
	Scenario s(256, 256);
	Owner a = s.AddCompany();
	Owner b = s.AddCompany(true);
	s.Company(a).money64 = 3000000000LL;
	s.Company(a).loan = 250000;
	s.Company(a).stat_count = 3;
	s.Company(a).economy_history[2].performance_score = 777;
	s.Company(a).yearly_expenses[1][EXPENSES_PROPERTY] = -42;
	s.Company(a).liveries[4] = Livery{1, 9, 10, 0};
	s.Company(b).aidefault.state = 7;
	uint16 name = StoreCustomName("Harbour Line", CUSTOM_NAME_TYPE_STATION, false);
	ChangeCurrentDate(DateFromYearMonthDay(2003, 7, 19));
	_day_tick = 33;
	_tile_loop_position = TileXY(7, 11);
	_company_tick_turn = 5;
	_cheats[CHEAT_CHANGE_DATE] = Cheat{1, 2};
	_view_saved_x = -1234;
	_view_saved_zoom = 2;

	ASSERT_EQ(Save(dir.File("core.sav")), SLR_DONE);
	ResetGameWorld(0, 64, 64);
	_view_saved_x = 0;
	ASSERT_EQ(SaveOrLoad(dir.File("core.sav").c_str(), SL_LOAD), SLR_DONE);

	EXPECT_EQ(_today, DateFromYearMonthDay(2003, 7, 19));
	EXPECT_EQ(_this_year, 2003);
	EXPECT_EQ(_this_month, 7);
	EXPECT_EQ(_day_tick, 33);
	EXPECT_EQ(_tile_loop_position, TileXY(7, 11));
	EXPECT_EQ(_company_tick_turn, 5u);
	EXPECT_EQ(_cheats[CHEAT_CHANGE_DATE].value, 2);
	EXPECT_TRUE(AnyCheatEverUsed());
	EXPECT_EQ(_view_saved_x, -1234);
	EXPECT_EQ(_view_saved_zoom, 2);
	EXPECT_STREQ(_custom_names[name & 0x1FF], "Harbour Line");

	const PlayerRecord &pa = _players[a];
	EXPECT_TRUE(pa.active);
	EXPECT_EQ(pa.money64, 3000000000LL);
	EXPECT_EQ(pa.money, COMPANY_MONEY_CLAMP);
	EXPECT_EQ(pa.loan, 250000);
	EXPECT_EQ(pa.economy_history[2].performance_score, 777);
	EXPECT_EQ(pa.yearly_expenses[1][EXPENSES_PROPERTY], -42);
	EXPECT_EQ(pa.liveries[4].colour2, 10);
	EXPECT_EQ(_company_colours[a], pa.colour);
	EXPECT_TRUE(_players[b].computer);
	EXPECT_EQ(_players[b].aidefault.state, 7);
	EXPECT_FALSE(_players[2].active);
}

TEST_F(CoreChunksTest, CheatRecordsBeyondTheTenthAreDropped)
{
	Scenario s(256, 256);
	/* A CHTS chunk from a game with twelve cheats, and an odd trailing byte. */
	static const uint8 pairs[25] = {1, 3, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 1, 8, 1, 7, 5};
	struct Chunk {
		static void Save()
		{
			SlSetLength(sizeof(pairs));
			for (uint8 b : pairs)
				SlWriteByte(b);
		}
	};
	static const SlChunkDesc cheats_only[] = {{SlChunkId("CHTS"), Chunk::Save, LoadCheatChunk, CHUNK_PLAIN | CHUNK_LAST}};
	const SlChunkDesc *const only[3] = {cheats_only, _town_chunk_handlers, nullptr};
	_sl_chunk_lists_override = only;
	ASSERT_EQ(Save(dir.File("cheats.sav")), SLR_DONE);
	ASSERT_EQ(SaveOrLoad(dir.File("cheats.sav").c_str(), SL_LOAD), SLR_DONE);
	EXPECT_EQ(_cheats[0].value, 3);
	EXPECT_EQ(_cheats[4].been_used, 1);
	EXPECT_EQ(_cheats[9].value, 9);
	_sl_chunk_lists_override = lists;
}

TEST_F(CoreChunksTest, DamagedCountersAreMaskedAndBadDatesRefused)
{
	Scenario s(256, 256);
	_tile_loop_position = 0xABCDE;
	_company_tick_turn = 200;
	ASSERT_EQ(Save(dir.File("counters.sav")), SLR_DONE);
	ASSERT_EQ(SaveOrLoad(dir.File("counters.sav").c_str(), SL_LOAD), SLR_DONE);
	EXPECT_EQ(_tile_loop_position, SanitizeTileLoopPosition(0xABCDE));
	EXPECT_LT(_company_tick_turn, MAX_PLAYERS);
	RunTileLoop(); /* and the loop runs from there */
	RunCompanyTick();

	_today = -5;
	ASSERT_EQ(Save(dir.File("date.sav")), SLR_DONE);
	EXPECT_EQ(SaveOrLoad(dir.File("date.sav").c_str(), SL_LOAD), SLR_RESET_WORLD);
}

/* Company values that index tables on the next frame refuse the load. */
TEST_F(CoreChunksTest, DamagedCompanyRecordsRefused)
{
	struct Case {
		const char *what;
		void (*damage)(PlayerRecord &p);
	} cases[] = {
	    {"company colour", [](PlayerRecord &p) { p.colour = 16; }},
	    {"livery colour", [](PlayerRecord &p) { p.liveries[3].colour2 = 200; }},
	    {"share owner", [](PlayerRecord &p) { p.share_owners[1] = 8; }},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Scenario s(64, 64);
		Owner a = s.AddCompany();
		ASSERT_EQ(Save(dir.File("good.sav")), SLR_DONE);
		ASSERT_EQ(SaveOrLoad(dir.File("good.sav").c_str(), SL_LOAD), SLR_DONE);
		c.damage(_players[a]);
		ASSERT_EQ(Save(dir.File("bad.sav")), SLR_DONE);
		EXPECT_EQ(SaveOrLoad(dir.File("bad.sav").c_str(), SL_LOAD), SLR_RESET_WORLD);
	}
}

/* A stored name longer than a slot keeps whole characters only; an index beyond the table refuses the load. */
TEST_F(CoreChunksTest, LongAndMisplacedCustomNames)
{
	static uint _element;
	static std::string _text;
	struct Chunk {
		static void Save()
		{
			SlStartElement(_element);
			SlSetLength(_text.size());
			SlCopyBytes(_text.data(), _text.size());
		}
	};
	static const SlChunkDesc names_only[] = {{SlChunkId("NAME"), Chunk::Save, LoadNameChunk, CHUNK_ARRAY | CHUNK_LAST}};
	const SlChunkDesc *const only[3] = {names_only, _town_chunk_handlers, nullptr};
	_sl_chunk_lists_override = only;
	Scenario s(64, 64);

	_element = 3;
	_text.clear();
	for (uint i = 0; i < 20; i++)
		_text += "\xC3\xA9"; /* 40 bytes: the 32nd byte ends a character, the 31st does not */
	ASSERT_EQ(Save(dir.File("names.sav")), SLR_DONE);
	ASSERT_EQ(SaveOrLoad(dir.File("names.sav").c_str(), SL_LOAD), SLR_DONE);
	EXPECT_EQ(strlen(_custom_names[3]), 30u);
	EXPECT_EQ(std::string(_custom_names[3]), _text.substr(0, 30));

	_element = NUM_CUSTOM_NAMES;
	_text = "Far Away";
	ASSERT_EQ(Save(dir.File("far.sav")), SLR_DONE);
	EXPECT_EQ(SaveOrLoad(dir.File("far.sav").c_str(), SL_LOAD), SLR_RESET_WORLD);
	_sl_chunk_lists_override = lists;
}
