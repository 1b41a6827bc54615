/** @file signal_test.cpp Signals through the real commands: placing, cycling, replacing, clearing, lines, and the track status they give.
 */
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "world/rail_map.h"
#include "world/signal.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

CommandResult DemolishGrass(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return 0;
}

class SignalTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetLivePrices();
		clear = _tile_type_clear_procs;
		clear.demolish_tile = DemolishGrass;
		s.SetTileType(MP_CLEAR, &clear);
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 100000000);
	}
	void Lay(uint x, uint y, Track t) { ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, y), CMD_LAY_RAIL_PIECE, 0, t))); }
	void LayLineX(uint x0, uint x1, uint y) { s.Exec(s.Tile(x0, y), CMD_LAY_RAIL_LINE, s.Tile(x1, y), 0); }
	CommandResult Place(uint x, uint y, uint32 p1, uint32 p2 = 0) { return s.Exec(s.Tile(x, y), CMD_PLACE_SIGNAL, p1, p2); }
	CommandResult Clear(uint x, uint y, Track t) { return s.Exec(s.Tile(x, y), CMD_CLEAR_SIGNAL, t); }
	uint8 M3(uint x, uint y) { return _m[s.Tile(x, y)].m3; }
	bool SignalsOn(uint x, uint y) { return IsTileType(s.Tile(x, y), MP_RAILWAY) && HasSignals(s.Tile(x, y)); }

	Scenario s;
	TileTypeHandlers clear;
	Owner company = 0;
};

} // namespace

TEST_F(SignalTest, PlaceCycleReplaceAndClear)
{
	Lay(10, 10, TRACK_ALONG_X);
	TileIndex t = s.Tile(10, 10);
	EXPECT_EQ(Place(10, 10, TRACK_ALONG_X), _live_prices[PR_BUILD_SIGNALS]);
	ASSERT_TRUE(HasSignals(t));
	EXPECT_EQ(GetPresentSignals(t), 0xC0) << "two-way by default";
	EXPECT_EQ(GetSignalStates(t), 0xF0);
	EXPECT_EQ(GetSignalType(t), SIGNAL_PLAIN);
	EXPECT_FALSE(IsSemaphore(t));
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_X);

	/* Clicking again cycles the direction, for free: two-way, one-way, the other way, two-way. */
	for (uint8 want : {0x80, 0x40, 0xC0, 0x80}) {
		EXPECT_EQ(Place(10, 10, TRACK_ALONG_X), 0);
		EXPECT_EQ(GetPresentSignals(t), want);
	}
	/* With the variant flag the type cycles: entry, exit, combo, plain. */
	for (SignalType want : {SIGNAL_PRE_ENTRY, SIGNAL_PRE_EXIT, SIGNAL_PRE_COMBO, SIGNAL_PLAIN}) {
		EXPECT_EQ(Place(10, 10, TRACK_ALONG_X | 8), 0);
		EXPECT_EQ(GetSignalType(t), want);
	}
	EXPECT_EQ(GetPresentSignals(t), 0x80) << "the type cycle keeps the positions";

	/* Given positions in the other form replace the signal: a new one and the removal of the old. */
	EXPECT_EQ(Place(10, 10, TRACK_ALONG_X | 8, 0xC0), _live_prices[PR_BUILD_SIGNALS] + _live_prices[PR_REMOVE_SIGNALS]);
	EXPECT_TRUE(IsSemaphore(t));
	EXPECT_EQ(GetPresentSignals(t), 0xC0);
	EXPECT_EQ(Place(10, 10, TRACK_ALONG_X | 8, 0x40), 0) << "same form: only the positions change";
	EXPECT_EQ(GetPresentSignals(t), 0x40);
	EXPECT_EQ(Place(10, 10, TRACK_ALONG_X, 0x10), CMD_RESULT_FAILED) << "positions of another piece";

	/* The last signal gone, the tile is plain track with its pieces as they were. */
	EXPECT_EQ(Clear(10, 10, TRACK_ALONG_X), _live_prices[PR_REMOVE_SIGNALS]);
	EXPECT_FALSE(HasSignals(t));
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_X);
	EXPECT_EQ(GetPresentSignals(t), 0);
	EXPECT_FALSE(IsSemaphore(t));
	EXPECT_EQ(Clear(10, 10, TRACK_ALONG_X), CMD_RESULT_FAILED);

	/* Signals on semaphores from the start. */
	EXPECT_EQ(Place(10, 10, TRACK_ALONG_X | 8), _live_prices[PR_BUILD_SIGNALS]);
	EXPECT_TRUE(IsSemaphore(t));
}

TEST_F(SignalTest, WhereSignalsGo)
{
	/* Both pieces of a parallel pair take signals, in disjoint positions. */
	Lay(10, 10, TRACK_CORNER_N);
	Lay(10, 10, TRACK_CORNER_S);
	EXPECT_TRUE(CommandSucceeded(Place(10, 10, TRACK_CORNER_N)));
	EXPECT_TRUE(CommandSucceeded(Place(10, 10, TRACK_CORNER_S)));
	EXPECT_EQ(GetPresentSignals(s.Tile(10, 10)), 0xF0);
	EXPECT_TRUE(CommandSucceeded(Clear(10, 10, TRACK_CORNER_N)));
	EXPECT_EQ(GetPresentSignals(s.Tile(10, 10)), 0x30);
	EXPECT_TRUE(HasSignals(s.Tile(10, 10)));

	/* A junction takes none. */
	Lay(12, 10, TRACK_ALONG_X);
	Lay(12, 10, TRACK_CORNER_N);
	EXPECT_EQ(Place(12, 10, TRACK_ALONG_X), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), STR_RAIL_SIGNALS_ON_JUNCTION);
	EXPECT_FALSE(SignalsOn(12, 10));

	/* Bad pieces, missing track, grass, another company's track. */
	EXPECT_EQ(Place(12, 10, 6), CMD_RESULT_FAILED);
	EXPECT_EQ(Place(12, 10, TRACK_ALONG_Y), CMD_RESULT_FAILED);
	EXPECT_EQ(Place(14, 10, TRACK_ALONG_X), CMD_RESULT_FAILED);
	Owner other = s.AddCompany();
	s.SetMoney(other, 100000);
	EXPECT_EQ(Place(10, 10, TRACK_CORNER_N), CMD_RESULT_FAILED);
	EXPECT_EQ(Clear(10, 10, TRACK_CORNER_S), CMD_RESULT_FAILED);
	EXPECT_EQ(GetPresentSignals(s.Tile(10, 10)), 0x30);
}

TEST_F(SignalTest, DraggedLines)
{
	LayLineX(10, 18, 20);
	/* Spacing 4 over nine tiles: signals on the first, fifth and ninth. */
	CommandResult cost = s.Exec(s.Tile(10, 20), CMD_PLACE_SIGNAL_LINE, s.Tile(18, 20), 4u << 24);
	EXPECT_EQ(cost, 3 * _live_prices[PR_BUILD_SIGNALS]);
	for (uint x = 10; x <= 18; x++)
		EXPECT_EQ(SignalsOn(x, 20), x == 10 || x == 14 || x == 18) << x;

	/* The start tile's signals are the template: a one-way semaphore there makes the line one-way semaphores. */
	LayLineX(10, 18, 22);
	Place(10, 22, TRACK_ALONG_X | 8, 0x40);
	s.Exec(s.Tile(10, 22), CMD_PLACE_SIGNAL_LINE, s.Tile(18, 22), 2u << 24);
	for (uint x = 12; x <= 18; x += 2) {
		ASSERT_TRUE(SignalsOn(x, 22)) << x;
		EXPECT_EQ(GetPresentSignals(s.Tile(x, 22)), 0x40) << x;
		EXPECT_TRUE(IsSemaphore(s.Tile(x, 22))) << x;
	}

	/* Clearing along the drag removes what is there. */
	EXPECT_EQ(s.Exec(s.Tile(10, 20), CMD_CLEAR_SIGNAL_LINE, s.Tile(18, 20), 1u << 24), 3 * _live_prices[PR_REMOVE_SIGNALS]);
	for (uint x = 10; x <= 18; x++)
		EXPECT_FALSE(SignalsOn(x, 20)) << x;
	EXPECT_EQ(s.Exec(s.Tile(10, 20), CMD_CLEAR_SIGNAL_LINE, s.Tile(18, 20), 1u << 24), CMD_RESULT_FAILED) << "nothing to clear";

	/* Along a diagonal the spacing counts half tiles: spacing 1 puts a signal on every N piece. */
	s.Exec(s.Tile(30, 30), CMD_LAY_RAIL_LINE, s.Tile(26, 34), TRACKDIR_CORNER_N_TO_E << 4);
	s.Exec(s.Tile(30, 30), CMD_PLACE_SIGNAL_LINE, s.Tile(26, 34), (1u << 24) | (TRACKDIR_CORNER_N_TO_E << 4));
	for (uint i = 0; i < 4; i++) {
		EXPECT_TRUE(SignalsOn(30 - i, 30 + i)) << "N piece " << i;
		EXPECT_FALSE(SignalsOn(29 - i, 30 + i)) << "S piece " << i;
	}

	/* Spacing outside 1-20, an end off the map, a start that is not track. */
	EXPECT_EQ(s.Exec(s.Tile(10, 20), CMD_PLACE_SIGNAL_LINE, s.Tile(18, 20), 0), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(10, 20), CMD_PLACE_SIGNAL_LINE, s.Tile(18, 20), 21u << 24), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(10, 20), CMD_PLACE_SIGNAL_LINE, MapSize(), 4u << 24), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(40, 40), CMD_PLACE_SIGNAL_LINE, s.Tile(44, 40), 4u << 24), CMD_RESULT_FAILED);
	for (uint x = 10; x <= 18; x++)
		EXPECT_FALSE(SignalsOn(x, 20)) << x;
}

TEST_F(SignalTest, TrackStatusClosesRedAndOneWaySignals)
{
	Lay(10, 10, TRACK_ALONG_X);
	TileIndex t = s.Tile(10, 10);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_RAIL), 0x0101u);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), 0u);
	Lay(10, 10, TRACK_ALONG_Y);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_RAIL), 0x0343u) << "the X+Y crossing adds bit 6";

	Lay(12, 10, TRACK_ALONG_X);
	TileIndex u = s.Tile(12, 10);
	Place(12, 10, TRACK_ALONG_X, 0x80); // one-way: trains heading NE obey it
	/* Green: only the way against the signal is closed. */
	EXPECT_EQ(GetTileTrackStatus(u, TRANSPORT_RAIL) >> 16 & 0x0101, 0x0100u);
	SetSignalStates(u, 0x70); // the signal turns red
	EXPECT_EQ(GetTileTrackStatus(u, TRANSPORT_RAIL) >> 16 & 0x0101, 0x0101u);
	EXPECT_EQ(GetTileTrackStatus(u, TRANSPORT_RAIL) & 0xFFFF, 0x0101u);

	/* A two-way signal closes each way by its own state. */
	Place(12, 10, TRACK_ALONG_X, 0xC0);
	SetSignalStates(u, 0xB0); // 0x40 red
	EXPECT_EQ(GetTileTrackStatus(u, TRANSPORT_RAIL) >> 16 & 0x0101, 0x0100u);
}
