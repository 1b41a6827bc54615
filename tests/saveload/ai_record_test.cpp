/** @file ai_record_test.cpp The default computer player's record in the company chunk: round trip, older records, bad records. */
#include "ai/ai.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/pool.h"
#include "sl_harness.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

using namespace corvane_test;
using sl_test::Bytes;

namespace {

const SlChunkDesc *const _lists[] = {_player_chunk_handlers, nullptr};

/** A record with a distinct value in every field, in the middle of building a rail route. */
void FillRecord(AiDefaultState &ai)
{
	ai.state = 7;
	ai.spare = 0xA5;
	ai.step_count = 0x11223344;
	ai.build_turns = -300;
	ai.mode = -1;
	ai.recent_count = 5;
	ai.rail_type = 2;
	ai.cargo = 9;
	ai.platform_length = 3;
	ai.platform_count = 2;
	ai.build_count = 4;
	ai.vehicle_count = 6;
	ai.load_count = 1;
	ai.kinds_built = 5;
	ai.end_a = {0x1001, 0x1002, 1, 2};
	ai.end_b = {0x2001, 0x2002, 3, 0};
	for (uint i = 0; i < AI_MAX_BUILD_RECORDS; i++) {
		/* Passing places (blocks 12-15): each has the two exits the links name. */
		ai.build[i] = {0x3000u + i, 0x4000u + i,    (uint8)(10 + i),           (uint8)(12 + i), 1, 0, (uint8)(((i + 1) % 4) << 4 | 1),
		               0xFF,        (uint8)(i & 3), (uint8)(i == 0 ? 0x89 : 9)};
	}
	for (uint i = 0; i < AI_WAGON_LIST_SIZE; i++)
		ai.wagon_ids[i] = (uint16)(i < 4 ? 100 + i : 0xFFFF);
	for (uint i = 0; i < AI_ORDER_STOP_LIST_SIZE; i++)
		ai.order_stops[i] = (uint8)(i < 2 ? i : 0xFF);
	for (uint i = 0; i < AI_RECENT_TILE_COUNT; i++) {
		ai.recent_tiles[i] = 0x5000 + i;
		ai.recent_dirs[i] = (uint8)(i & 3);
	}
}

class AiRecordTest : public testing::Test {
  protected:
	void SetUp() override
	{
		computer = s.AddCompany(true);
		ASSERT_EQ(computer, 0);
		FillRecord(s.Company(computer).aidefault);
	}
	/** The saved stream after the world is gone, so that loading starts from nothing. */
	Bytes SaveAndReset()
	{
		Bytes b = sl_test::SaveChunks(_lists);
		ResetGameWorld(0, 64, 64);
		return b;
	}
	/** Where the record starts in the stream: the state and the spare byte are followed by the step count. */
	static size_t RecordOffset(const Bytes &b)
	{
		const byte marker[] = {7, 0xA5, 0x11, 0x22, 0x33, 0x44};
		auto it = std::search(b.begin(), b.end(), std::begin(marker), std::end(marker));
		EXPECT_NE(it, b.end());
		return (size_t)(it - b.begin());
	}

	Scenario s;
	Owner computer = 0;
};

} // namespace

TEST_F(AiRecordTest, EveryFieldSurvivesARoundTrip)
{
	ASSERT_TRUE(GrowPoolToIndex(&_Vehicle_pool, 3));
	s.Company(computer).aidefault.cur_vehicle = GetVehicle(3);
	Bytes saved = SaveAndReset();
	ASSERT_EQ(sl_test::LoadChunks(saved, _lists), "");

	const AiDefaultState &ai = _players[computer].aidefault;
	EXPECT_EQ(ai.state, 7);
	EXPECT_EQ(ai.spare, 0xA5);
	EXPECT_EQ(ai.step_count, 0x11223344u);
	EXPECT_EQ(ai.build_turns, -300);
	EXPECT_EQ(ai.mode, -1);
	EXPECT_EQ(ai.kinds_built, 5);
	EXPECT_EQ(ai.end_b.cur_tile, 0x2002u);
	EXPECT_EQ(ai.end_a.start_dir, 2);
	ASSERT_NE(ai.cur_vehicle, nullptr);
	EXPECT_EQ(ai.cur_vehicle->index, 3);
	EXPECT_EQ(ai.build[3].use_tile, 0x4003u);
	EXPECT_EQ(ai.build[0].cargo, 0x89);
	EXPECT_EQ(ai.wagon_ids[3], 103);
	EXPECT_EQ(ai.recent_tiles[15], 0x500Fu);
	EXPECT_EQ(ai.recent_dirs[15], 3);
	/* What was read writes back byte for byte: no field is left out of the element. */
	EXPECT_EQ(sl_test::SaveChunks(_lists), saved);
}

TEST_F(AiRecordTest, AnOlderOneByteRecordLoadsAtTheFirstState)
{
	Bytes saved = SaveAndReset();
	size_t at = RecordOffset(saved);
	/* The element holds the state byte alone: drop the rest and shorten the element's length. */
	size_t full = 222;
	saved.erase(saved.begin() + (ptrdiff_t)at + 1, saved.begin() + (ptrdiff_t)(at + full));
	size_t header = 5; // "PLYR" and the chunk kind byte
	ASSERT_EQ(saved[header] & 0xC0, 0x80) << "a two-byte element length";
	uint length = (uint)((saved[header] & 0x3F) << 8 | saved[header + 1]) - (uint)(full - 1);
	saved[header] = (byte)(0x80 | length >> 8);
	saved[header + 1] = (byte)length;

	ASSERT_EQ(sl_test::LoadChunks(saved, _lists), "");
	const AiDefaultState &ai = _players[computer].aidefault;
	EXPECT_TRUE(_players[computer].computer);
	EXPECT_EQ(ai.state, 0);
	EXPECT_EQ(ai.build[1].rule, 0xFF);
	EXPECT_EQ(ai.order_stops[0], 0xFF);
	EXPECT_EQ(ai.wagon_ids[0], 0xFFFF);

	/* Any other length is refused. */
	saved.erase(saved.begin() + (ptrdiff_t)at);
	saved[header + 1]--;
	EXPECT_EQ(sl_test::LoadChunks(saved, _lists), "Invalid company record: computer player record of wrong length");
}

TEST_F(AiRecordTest, InconsistentRecordsAreRefused)
{
	struct Case {
		const char *error;
		std::function<void(AiDefaultState &)> spoil;
	};
	const Case cases[] = {
	    {"computer player state out of range", [](AiDefaultState &ai) { ai.state = 24; }},
	    {"too many build records", [](AiDefaultState &ai) { ai.build_count = 5; }},
	    {"too many recent tiles", [](AiDefaultState &ai) { ai.recent_count = 17; }},
	    {"rail type out of range", [](AiDefaultState &ai) { ai.rail_type = 4; }},
	    {"cargo out of range", [](AiDefaultState &ai) { ai.cargo = 12; }},
	    {"order stops unterminated", [](AiDefaultState &ai) { std::fill(std::begin(ai.order_stops), std::end(ai.order_stops), 1); }},
	    {"order stop out of range", [](AiDefaultState &ai) { ai.order_stops[1] = 4; }},
	    {"wagon list unterminated", [](AiDefaultState &ai) { std::fill(std::begin(ai.wagon_ids), std::end(ai.wagon_ids), 7); }},
	    {"build record cargo out of range", [](AiDefaultState &ai) { ai.build[2].cargo = 0x80 | 12; }},
	    /* A block past the rail table, and a link to an exit the record's block lacks (block 0 has one). */
	    {"build record out of range", [](AiDefaultState &ai) { ai.build[3].rule = 24; }},
	    {"build record out of range", [](AiDefaultState &ai) { ai.build[0].rule = 0; }},
	    /* The connection builders step and follow track by these sides. */
	    {"connection end direction out of range", [](AiDefaultState &ai) { ai.end_a.cur_dir = 200; }},
	    {"connection end direction out of range", [](AiDefaultState &ai) { ai.end_b.start_dir = 4; }},
	    {"connection end direction out of range",
	     [](AiDefaultState &ai) {
		     ai.state = 23;
		     ai.end_a.cur_dir = 4;
	     }},
	    /* A link to a record past the ones in use. */
	    {"build record out of range",
	     [](AiDefaultState &ai) {
		     ai.build_count = 2;
		     ai.build[1].link_a = 2 << 4;
	     }},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.error);
		/* The last case's load left the world empty again. */
		if (!_players[computer].active) {
			ASSERT_EQ(s.AddCompany(true), computer);
		}
		FillRecord(s.Company(computer).aidefault);
		c.spoil(s.Company(computer).aidefault);
		EXPECT_EQ(sl_test::LoadChunks(SaveAndReset(), _lists), std::string("Invalid company record: ") + c.error);
	}

	/* Outside the building states the build records are left over from an earlier route and not checked. */
	if (!_players[computer].active) {
		ASSERT_EQ(s.AddCompany(true), computer);
	}
	FillRecord(s.Company(computer).aidefault);
	s.Company(computer).aidefault.state = 2;
	s.Company(computer).aidefault.build[1].link_a = 0xE0;
	EXPECT_EQ(sl_test::LoadChunks(SaveAndReset(), _lists), "");
}

TEST_F(AiRecordTest, AVehicleUnderReviewPastTheLoadedVehiclesIsRefused)
{
	ASSERT_TRUE(GrowPoolToIndex(&_Vehicle_pool, 0));
	s.Company(computer).aidefault.cur_vehicle = GetVehicle(0);
	Bytes saved = SaveAndReset();
	/* The reference follows the state, the counters, the ten bytes and the two connection ends. */
	size_t ref = RecordOffset(saved) + 38;
	ASSERT_EQ(saved[ref], 0);
	ASSERT_EQ(saved[ref + 1], 1);
	uint past = GetVehiclePoolSize() + 1; // references count from 1
	saved[ref] = (byte)(past >> 8);
	saved[ref + 1] = (byte)past;
	EXPECT_EQ(sl_test::LoadChunks(saved, _lists), "Invalid company record: vehicle under review out of range");
}

TEST_F(AiRecordTest, TilesOffTheLoadedMapAreRefusedOnceTheGameIsRead)
{
	struct Case {
		const char *what;
		std::function<void(AiDefaultState &, TileIndex)> spoil;
		bool refused;
	};
	const Case cases[] = {
	    {"nothing off the map", [](AiDefaultState &, TileIndex) {}, false},
	    {"connection end", [](AiDefaultState &ai, TileIndex off) { ai.end_a.cur_tile = off; }, true},
	    {"connection start", [](AiDefaultState &ai, TileIndex off) { ai.end_b.start_tile = off; }, true},
	    {"build record in use", [](AiDefaultState &ai, TileIndex off) { ai.build[3].use_tile = off; }, true},
	    {"build record not in use",
	     [](AiDefaultState &ai, TileIndex off) {
		     ai.build_count = 3;
		     ai.build[3].spec_tile = off;
	     },
	     false},
	    {"recent tile", [](AiDefaultState &ai, TileIndex off) { ai.recent_tiles[4] = off; }, true},
	    {"recent tile past the count", [](AiDefaultState &ai, TileIndex off) { ai.recent_tiles[5] = off; }, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		AiDefaultState &ai = s.Company(computer).aidefault;
		FillRecord(ai);
		/* The record as the game writes it names tiles of its own map. */
		for (AiConnectionEnd *e : {&ai.end_a, &ai.end_b}) {
			e->start_tile %= MapSize();
			e->cur_tile %= MapSize();
		}
		for (AiBuildRecord &b : ai.build) {
			b.spec_tile %= MapSize();
			b.use_tile %= MapSize();
		}
		for (TileIndex &t : ai.recent_tiles) t %= MapSize();
		c.spoil(ai, MapSize() + 70);
		const char *fault = AI_CheckLoadedComputerRecords();
		EXPECT_EQ(fault != nullptr, c.refused);
		if (c.refused && fault != nullptr) {
			EXPECT_STREQ(fault, "Invalid company record: tile off the map");
		}
	}
}
