/** @file rail_cmd_test.cpp Laying and lifting track through the real commands: slopes, crossings, bridges, lines and what they refuse. */
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "world/rail_map.h"
#include "world/signal.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

/** Clearing grass costs nothing and always succeeds here, so that costs are the rail's alone. */
CommandResult DemolishGrass(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return 0;
}

/** A flat 64x64 world with one company that may build every rail system. */
class RailTest : public ::testing::Test {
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
		_patch_settings.build_on_slopes = true;
	}

	CommandResult Lay(uint x, uint y, Track t, RailTypeIndex r = RAILTYPE_BASIC, uint32 flags = CMDF_EXECUTE)
	{
		return s.Exec(s.Tile(x, y), CMD_LAY_RAIL_PIECE, r, t, flags);
	}
	CommandResult Lift(uint x, uint y, Track t) { return s.Exec(s.Tile(x, y), CMD_LIFT_RAIL_PIECE, 0, t); }
	CommandResult LayLine(uint x0, uint y0, uint x1, uint y1, Trackdir td, RailTypeIndex r = RAILTYPE_BASIC)
	{
		return s.Exec(s.Tile(x0, y0), CMD_LAY_RAIL_LINE, s.Tile(x1, y1), r | (uint32)td << 4);
	}
	/** A failure whose reason (kept by the executor) is the one given. */
	bool Refused(CommandResult res, uint16 reason) { return CommandFailed(res) && s.LastError() == reason; }
	TrackBits Bits(uint x, uint y) { return IsTileType(s.Tile(x, y), MP_RAILWAY) ? GetTrackBits(s.Tile(x, y)) : 0; }
	/** Makes the tile a straight road of the road bits (5 along Y, 10 along X), owned by the town. */
	void MakeRoad(uint x, uint y, uint bits)
	{
		TileIndex t = s.Tile(x, y);
		SetTileType(t, MP_STREET);
		SetTileOwner(t, OWNER_TOWN);
		_m[t].m2 = 3;
		_m[t].m3 = 0;
		_m[t].m4 = 0;
		_m[t].m5 = (uint8)bits;
	}

	Scenario s;
	TileTypeHandlers clear;
	Owner company = 0;
	static int32 Price(uint i) { return _live_prices[i]; }
};

} // namespace

TEST(RailSlopes, FoundationsAndCostsBySlopePieceAndSetting)
{
	Scenario s;
	ResetLivePrices();
	const int32 F = _live_prices[PR_TERRAFORM];
	const CommandResult SLOPED = CommandError(STR_RAIL_LAND_SLOPED_WRONG);
	struct Case {
		uint slope;
		TrackBits add, existing;
		CommandResult with_setting, without_setting;
		uint foundation; ///< of add | existing
	} cases[] = {
	    {0, TRACK_BIT_X, 0, 0, 0, 0},
	    {1, TRACK_BIT_E, 0, 0, 0, 0},           // along the level edge of a raised corner
	    {1, TRACK_BIT_W, 0, F, SLOPED, 1},      // across the raised corner: a full foundation
	    {1, TRACK_BIT_Y, 0, F, SLOPED, 16},     // straight over one raised corner: an inclined foundation
	    {1, TRACK_BIT_N, 0, SLOPED, SLOPED, 0}, // no foundation holds it
	    {3, TRACK_BIT_Y, TRACK_BIT_W, 0, 0, 3}, // the foundation is already there
	    {5, TRACK_BIT_X, 0, F, SLOPED, 5},      // two opposite corners
	    {9, TRACK_BIT_Y, 0, 0, 0, 0},           // an inclined slope along Y
	    {9, TRACK_BIT_X, 0, F, SLOPED, 9},
	    {27, TRACK_BIT_X, 0, F, F, 15}, // steep slopes ask no setting
	    {27, TRACK_BIT_W, 0, F, F, 27},
	    {27, TRACK_BIT_N, 0, SLOPED, SLOPED, 0},
	    {23, TRACK_BIT_N, 0, F, F, 26},
	    {29, TRACK_BIT_N, 0, F, F, 30},
	    {27, TRACK_BIT_X, TRACK_BIT_X, SLOPED, SLOPED, 0}, // a steep tile takes one piece only
	};
	for (const Case &c : cases) {
		for (bool setting : {true, false}) {
			_patch_settings.build_on_slopes = setting;
			CommandResult want = setting ? c.with_setting : c.without_setting;
			EXPECT_EQ(AssessRailSlope(c.slope, c.add, c.existing, 0), want) << "slope " << c.slope << " add " << (int)c.add;
		}
		if (c.foundation != 0 || c.with_setting == 0) {
			EXPECT_EQ(GetRailFoundation(c.slope, c.add | c.existing), c.foundation) << "slope " << c.slope;
		}
	}

	/* Whatever the slope rules admit, the drawing and height code can place: no admitted set reaches the
	 * "cannot happen" branch of GetRailFoundation. */
	_patch_settings.build_on_slopes = true;
	for (uint slope : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 23u, 27u, 29u, 30u}) {
		for (uint existing = 0; existing < 64; existing++) {
			for (uint add = 1; add < 64; add <<= 1) {
				if (existing & add) continue;
				if ((slope & SLOPE_STEEP) && existing != 0) continue;
				if (existing != 0 && !HasRailFoundation(slope, (TrackBits)existing)) continue;
				if (CommandFailed(AssessRailSlope(slope, (TrackBits)add, (TrackBits)existing, 0))) continue;
				EXPECT_TRUE(HasRailFoundation(slope, (TrackBits)(add | existing))) << slope << " " << existing << " " << add;
			}
		}
	}
}

TEST_F(RailTest, LayOnGrassAndLiftBackToGrass)
{
	CommandResult cost = Lay(10, 10, TRACK_ALONG_X);
	EXPECT_EQ(cost, Price(PR_BUILD_RAIL));
	TileIndex t = s.Tile(10, 10);
	ASSERT_TRUE(IsTileType(t, MP_RAILWAY));
	EXPECT_EQ(GetTileOwner(t), company);
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_X);
	EXPECT_EQ(GetRailGroundKind(t), RAIL_GROUND_BARE);

	EXPECT_TRUE(Refused(Lay(10, 10, TRACK_ALONG_X), STR_RAIL_ALREADY_BUILT));
	EXPECT_EQ(Lay(10, 10, TRACK_ALONG_Y), Price(PR_BUILD_RAIL));
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_CROSS);

	EXPECT_EQ(Lift(10, 10, TRACK_CORNER_N), CMD_RESULT_FAILED) << "a piece that is not there";
	EXPECT_EQ(Lift(10, 10, TRACK_ALONG_X), Price(PR_REMOVE_RAIL));
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_Y);
	EXPECT_EQ(Lift(10, 10, TRACK_ALONG_Y), Price(PR_REMOVE_RAIL));
	EXPECT_TRUE(IsTileType(t, MP_CLEAR)) << "the last piece leaves fresh grass";
	EXPECT_EQ(GetTileOwner(t), OWNER_NONE);
}

TEST_F(RailTest, BadParametersFailAndChangeNothing)
{
	EXPECT_EQ(Lay(10, 10, 6), CMD_RESULT_FAILED);
	EXPECT_EQ(Lay(10, 10, TRACK_ALONG_X, 4), CMD_RESULT_FAILED);
	s.Company(company).rail_types = 1 << RAILTYPE_BASIC;
	EXPECT_EQ(Lay(10, 10, TRACK_ALONG_X, RAILTYPE_MONORAIL), CMD_RESULT_FAILED) << "a system the company cannot build";
	EXPECT_EQ(Lift(10, 10, 7), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_LAY_RAIL_LINE, MapSize(), 0), CMD_RESULT_FAILED) << "end off the map";
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_LAY_RAIL_LINE, s.Tile(12, 10), 6 << 4), CMD_RESULT_FAILED) << "trackdir 6";
	EXPECT_EQ(Lay(63, 10, TRACK_ALONG_X), CMD_RESULT_FAILED) << "the void border";
	EXPECT_TRUE(IsTileType(s.Tile(10, 10), MP_CLEAR));
	/* Nobody acting: no company to build for. */
	s.ActAs(OWNER_NONE);
	EXPECT_EQ(Lay(10, 10, TRACK_ALONG_X), CMD_RESULT_FAILED);
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_LAY_RAIL_LINE, s.Tile(12, 10), 8 << 4), CMD_RESULT_FAILED);
}

TEST_F(RailTest, JoiningExistingTrack)
{
	/* The parallel pair beside signals. */
	Lay(10, 10, TRACK_CORNER_E);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(10, 10), CMD_PLACE_SIGNAL, TRACK_CORNER_E, 0)));
	EXPECT_TRUE(Refused(Lay(10, 10, TRACK_ALONG_X), STR_RAIL_IMPOSSIBLE_TRACK));
	EXPECT_TRUE(CommandSucceeded(Lay(10, 10, TRACK_CORNER_W)));
	EXPECT_EQ(GetTrackBits(s.Tile(10, 10)), 0x30);

	/* The no-crossing rule of the caller. */
	Lay(12, 10, TRACK_ALONG_X);
	EXPECT_TRUE(Refused(Lay(12, 10, TRACK_ALONG_Y, RAILTYPE_BASIC, CMDF_EXECUTE | CMDF_NO_CROSSING_TRACK), STR_RAIL_IMPOSSIBLE_TRACK));

	/* Another company's track and track of an incompatible system are in the way: the lay fails with the reason and
	 * the track stays. */
	Owner other = s.AddCompany();
	s.Company(other).rail_types = 0x0F;
	s.SetMoney(other, 1000000);
	EXPECT_TRUE(Refused(Lay(12, 10, TRACK_ALONG_Y), STR_RAIL_OWNED_BY_OTHER));
	EXPECT_EQ(Bits(12, 10), TRACK_BIT_X);
	EXPECT_EQ(GetTileOwner(s.Tile(12, 10)), company);
	s.ActAs(company);
	EXPECT_TRUE(Refused(Lay(12, 10, TRACK_ALONG_Y, RAILTYPE_MONORAIL), STR_RAIL_MUST_REMOVE_TRACK));
	EXPECT_EQ(Bits(12, 10), TRACK_BIT_X);
	EXPECT_EQ(GetRailType(s.Tile(12, 10)), RAILTYPE_BASIC);
}

namespace {
TileIndex _converted_tile;
uint32 _converted_to;
CommandResult FakeChangeRailType(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (p1 != tile) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		_converted_tile = tile;
		_converted_to = p2;
		SetRailType(tile, (RailTypeIndex)p2);
	}
	return 7;
}
} // namespace

TEST_F(RailTest, PoweredPieceUpgradesTheTile)
{
	s.SetCommand(CMD_CHANGE_RAIL_TYPE, FakeChangeRailType);
	Lay(10, 10, TRACK_ALONG_X, RAILTYPE_BASIC);
	_converted_tile = 0;
	EXPECT_EQ(Lay(10, 10, TRACK_ALONG_Y, RAILTYPE_WIRED), 7 + Price(PR_BUILD_RAIL));
	EXPECT_EQ(_converted_tile, s.Tile(10, 10));
	EXPECT_EQ(_converted_to, RAILTYPE_WIRED);
	EXPECT_EQ(GetRailType(s.Tile(10, 10)), RAILTYPE_WIRED);

	/* Normal track laid onto electrified track keeps it electrified. */
	Lay(12, 10, TRACK_ALONG_X, RAILTYPE_WIRED);
	_converted_tile = 0;
	EXPECT_EQ(Lay(12, 10, TRACK_ALONG_Y, RAILTYPE_BASIC), Price(PR_BUILD_RAIL));
	EXPECT_EQ(_converted_tile, 0u);
	EXPECT_EQ(GetRailType(s.Tile(12, 10)), RAILTYPE_WIRED);
}

TEST_F(RailTest, SlopedLandThroughTheCommand)
{
	s.SetCornerHeight(21, 20, 1); // the west corner of (20, 20): slope 1
	ASSERT_EQ(s.Slope(20, 20), 1u);
	EXPECT_EQ(Lay(20, 20, TRACK_ALONG_Y, RAILTYPE_BASIC, 0), Price(PR_TERRAFORM) + Price(PR_BUILD_RAIL));
	_patch_settings.build_on_slopes = false;
	EXPECT_TRUE(Refused(Lay(20, 20, TRACK_ALONG_Y), STR_RAIL_LAND_SLOPED_WRONG));
	EXPECT_EQ(Lay(20, 20, TRACK_CORNER_E), Price(PR_BUILD_RAIL)) << "the level piece needs no foundation";
	/* A shore tile takes only what a level foundation holds. */
	SetTileType(s.Tile(30, 30), MP_WATERWAY);
	s.SetCornerHeight(31, 30, 1);
	EXPECT_EQ(AssessRailSlope(s.Slope(30, 30), TRACK_BIT_N, 0, s.Tile(30, 30)), CommandError(STR_WATER_TOO_STEEP_FOR_TRACK));
}

TEST_F(RailTest, LevelCrossings)
{
	MakeRoad(10, 10, 5); // along Y
	EXPECT_EQ(Lay(10, 10, TRACK_ALONG_X), Price(PR_BUILD_RAIL));
	TileIndex t = s.Tile(10, 10);
	ASSERT_TRUE(IsLevelCrossingTile(t));
	EXPECT_EQ(_m[t].m5, 0x18);
	EXPECT_EQ(GetTileOwner(t), company);
	EXPECT_EQ(_m[t].m3, OWNER_TOWN) << "the road's owner";
	EXPECT_EQ(_m[t].m2, 3) << "the road's town";
	EXPECT_EQ(GetCrossingRailType(t), RAILTYPE_BASIC);
	EXPECT_TRUE(Refused(Lay(10, 10, TRACK_ALONG_X), STR_RAIL_ALREADY_BUILT));
	EXPECT_EQ(GetTrackdirRailType(t, TRACKDIR_ALONG_X_TO_NE), RAILTYPE_BASIC);

	EXPECT_EQ(Lift(10, 10, TRACK_ALONG_Y), CMD_RESULT_FAILED);
	EXPECT_EQ(Lift(10, 10, TRACK_ALONG_X), Price(PR_REMOVE_RAIL));
	EXPECT_EQ(_m[t].m5, 5);
	EXPECT_EQ(GetTileOwner(t), OWNER_TOWN);
	EXPECT_EQ(_m[t].m2, 3);

	MakeRoad(12, 10, 10); // along X, with road works
	_m[s.Tile(12, 10)].m4 = 6 << 4;
	EXPECT_TRUE(Refused(Lay(12, 10, TRACK_ALONG_Y), STR_ROAD_WORKS_IN_PROGRESS));
	MakeRoad(14, 10, 10);
	s.SetCornerHeight(15, 10, 1); // slope 1: no crossing there
	EXPECT_TRUE(Refused(Lay(14, 10, TRACK_ALONG_Y), STR_RAIL_LAND_SLOPED_WRONG));
	EXPECT_EQ(_m[s.Tile(12, 10)].m5, 10);
}

namespace {
/** A bridge middle tile along the axis with clear land under it, and its two ramps. */
void MakeBridgeMiddle(TileIndex t, Axis axis, TransportType transport)
{
	TileIndexDiff step = axis == AXIS_ALONG_X ? 1 : (TileIndexDiff)MapSizeX();
	for (int i = -1; i <= 1; i++) {
		TileIndex b = t + i * step;
		SetTileType(b, MP_TUNNELBRIDGE);
		SetTileOwner(b, i == 0 ? OWNER_NONE : 1);
		_m[b].m2 = 0;
		_m[b].m3 = 0;
		_m[b].m4 = 0;
		_m[b].m5 = (uint8)(0x80 | (i == 0 ? 0x40 : 0) | (i == 1 ? 0x20 : 0) | (transport << 1) | axis);
	}
}
} // namespace

TEST_F(RailTest, RailUnderABridge)
{
	MakeBridgeMiddle(s.Tile(20, 10), AXIS_ALONG_X, TRANSPORT_ROAD);
	TileIndex t = s.Tile(20, 10);
	uint8 m5 = _m[t].m5;
	/* Along the bridge the deck is in the way: refused, the bridge stays. */
	EXPECT_TRUE(CommandFailed(Lay(20, 10, TRACK_ALONG_X)));
	EXPECT_EQ(_m[t].m5, m5);
	EXPECT_TRUE(CommandFailed(Lay(19, 10, TRACK_ALONG_Y))) << "a ramp";
	EXPECT_TRUE(IsTileType(s.Tile(19, 10), MP_TUNNELBRIDGE));

	EXPECT_EQ(Lay(20, 10, TRACK_ALONG_Y), Price(PR_BUILD_RAIL));
	ASSERT_TRUE(IsTransportUnderBridge(t));
	EXPECT_EQ(GetTransportTypeUnderBridge(t), TRANSPORT_RAIL);
	EXPECT_EQ(GetTileOwner(t), company);
	EXPECT_EQ(GetTrackdirRailType(t, TRACKDIR_ALONG_Y_TO_SE), RAILTYPE_BASIC);
	EXPECT_TRUE(Refused(Lay(20, 10, TRACK_ALONG_Y), STR_RAIL_ALREADY_BUILT));
	EXPECT_EQ(Lift(20, 10, TRACK_ALONG_X), CMD_RESULT_FAILED);
	EXPECT_EQ(Lift(20, 10, TRACK_ALONG_Y), Price(PR_REMOVE_RAIL));
	EXPECT_TRUE(IsClearUnderBridge(t));
	EXPECT_EQ(GetTileOwner(t), OWNER_NONE);

	/* Water under a bridge is not cleared for track either. */
	SetWaterUnderBridge(t, OWNER_SEA);
	EXPECT_TRUE(CommandFailed(Lay(20, 10, TRACK_ALONG_Y)));
	EXPECT_TRUE(IsWaterUnderBridge(t));
}

TEST_F(RailTest, StraightLinesSkipWhatIsBuilt)
{
	Lay(12, 10, TRACK_ALONG_X);
	Lay(13, 10, TRACK_ALONG_X);
	/* From (10,10) to (15,10) along X: four new pieces; the trackdir is turned round to follow the drag. */
	EXPECT_EQ(LayLine(10, 10, 15, 10, TRACKDIR_ALONG_X_TO_NE), 4 * Price(PR_BUILD_RAIL));
	for (uint x = 10; x <= 15; x++)
		EXPECT_EQ(Bits(x, 10), TRACK_BIT_X) << x;
	EXPECT_EQ(Bits(16, 10), 0);
	EXPECT_EQ(Bits(9, 10), 0);

	/* Nothing new: a failure without a reason. */
	EXPECT_EQ(LayLine(10, 10, 15, 10, TRACKDIR_ALONG_X_TO_NE), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), STR_NO_ERROR);

	/* A line stopped by another company's track keeps what it built before. */
	Owner other = s.AddCompany();
	s.Company(other).rail_types = 1;
	s.SetMoney(other, 1000000);
	Lay(20, 13, TRACK_ALONG_X);
	s.ActAs(company);
	EXPECT_EQ(LayLine(20, 10, 20, 16, TRACKDIR_ALONG_Y_TO_SE), 3 * Price(PR_BUILD_RAIL));
	EXPECT_EQ(Bits(20, 12), TRACK_BIT_Y);
	EXPECT_EQ(Bits(20, 14), 0);
	EXPECT_EQ(GetTileOwner(s.Tile(20, 13)), other);

	/* A straight line dragged off its axis is refused. */
	EXPECT_EQ(LayLine(30, 10, 34, 20, TRACKDIR_ALONG_X_TO_NE), CMD_RESULT_FAILED);
	EXPECT_EQ(Bits(30, 10), 0);

	/* Lifting a line lifts what is there and skips the gaps. */
	Lift(12, 10, TRACK_ALONG_X);
	EXPECT_EQ(s.Exec(s.Tile(9, 10), CMD_LIFT_RAIL_LINE, s.Tile(16, 10), 0), 5 * Price(PR_REMOVE_RAIL));
	for (uint x = 9; x <= 16; x++)
		EXPECT_EQ(Bits(x, 10), 0) << x;
}

TEST_F(RailTest, DiagonalLinesZigZag)
{
	/* From (10,10) with the N piece heading NE, the line visits (9,10), (9,11), (8,11), (8,12), (7,12). */
	Trackdir td = TRACKDIR_CORNER_N_TO_E;
	EXPECT_TRUE(ValidateRailDrag(&td, s.Tile(10, 10), s.Tile(7, 12)));
	td = TRACKDIR_CORNER_N_TO_E;
	EXPECT_TRUE(ValidateRailDrag(&td, s.Tile(10, 10), s.Tile(8, 11)));
	td = TRACKDIR_CORNER_N_TO_E;
	EXPECT_FALSE(ValidateRailDrag(&td, s.Tile(10, 10), s.Tile(7, 11)));
	EXPECT_EQ(LayLine(10, 10, 7, 11, TRACKDIR_CORNER_N_TO_E), CMD_RESULT_FAILED);

	EXPECT_EQ(LayLine(10, 10, 7, 12, TRACKDIR_CORNER_N_TO_E), 6 * Price(PR_BUILD_RAIL));
	const struct {
		uint x, y;
		TrackBits bits;
	} want[] = {{10, 10, TRACK_BIT_N}, {9, 10, TRACK_BIT_S}, {9, 11, TRACK_BIT_N},
	            {8, 11, TRACK_BIT_S},  {8, 12, TRACK_BIT_N}, {7, 12, TRACK_BIT_S}};
	for (const auto &w : want)
		EXPECT_EQ(Bits(w.x, w.y), w.bits) << w.x << "," << w.y;
	EXPECT_EQ(Bits(7, 13), 0);
	EXPECT_EQ(Bits(10, 11), 0);

	/* Dragged the other way round, the trackdir is reversed and the line still fits. */
	EXPECT_EQ(LayLine(30, 30, 33, 28, TRACKDIR_CORNER_S_TO_E), 6 * Price(PR_BUILD_RAIL));
	EXPECT_EQ(Bits(33, 28), TRACK_BIT_N);
}

TEST_F(RailTest, DemolishingTrack)
{
	Lay(10, 10, TRACK_CORNER_N);
	Lay(10, 10, TRACK_CORNER_S);
	s.Exec(s.Tile(10, 10), CMD_PLACE_SIGNAL, TRACK_CORNER_N, 0);
	s.Exec(s.Tile(10, 10), CMD_PLACE_SIGNAL, TRACK_CORNER_S, 0);
	/* Under keep-structures the track is only in the way. */
	EXPECT_TRUE(Refused(s.Exec(s.Tile(10, 10), CMD_DEMOLISH_TILE, 0, 0, CMDF_KEEP_STRUCTURES), STR_RAIL_MUST_REMOVE_TRACK));
	/* Two signal removals and two piece removals, in test and execution alike. */
	CommandResult want = 2 * Price(PR_REMOVE_SIGNALS) + 2 * Price(PR_REMOVE_RAIL);
	EXPECT_EQ(s.Test(s.Tile(10, 10), CMD_DEMOLISH_TILE), want);
	EXPECT_EQ(s.Exec(s.Tile(10, 10), CMD_DEMOLISH_TILE), want);
	EXPECT_TRUE(IsTileType(s.Tile(10, 10), MP_CLEAR));

	/* Another company cannot demolish the track: its test already fails, so the interface never executes it. */
	Lay(12, 10, TRACK_ALONG_X);
	Owner other = s.AddCompany();
	s.SetMoney(other, 1000000);
	EXPECT_TRUE(Refused(s.Exec(s.Tile(12, 10), CMD_DEMOLISH_TILE, 0, 0, CMDF_KEEP_STRUCTURES), STR_RAIL_OWNED_BY_OTHER));
	EXPECT_TRUE(CommandFailed(s.Test(s.Tile(12, 10), CMD_DEMOLISH_TILE)));
	EXPECT_FALSE(s.Do(s.Tile(12, 10), CMD_DEMOLISH_TILE));
	EXPECT_EQ(Bits(12, 10), TRACK_BIT_X);

	/* A bankrupt company's track goes with it; a take-over hands it on. */
	s.ActAs(company);
	Lay(14, 10, TRACK_ALONG_X);
	TransferTileOwner(s.Tile(14, 10), company, other);
	EXPECT_EQ(GetTileOwner(s.Tile(14, 10)), other);
	s.ActAs(other);
	TransferTileOwner(s.Tile(14, 10), other, PLAYER_SPECTATOR);
	EXPECT_TRUE(IsTileType(s.Tile(14, 10), MP_CLEAR));
}
