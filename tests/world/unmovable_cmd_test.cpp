/** @file unmovable_cmd_test.cpp Headquarters, owned land, transmitters and lighthouses. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/misc.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "world/clear.h"
#include "world/unmovable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

uint8 M5(TileIndex t)
{
	return _m[t].m5;
}

} // namespace

TEST(Headquarters, BuiltMovedAndNeverShrunk)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	TileIndex hq = s.Tile(50, 50);
	const int32 clearing = 4 * _live_prices[PR_CLEAR_GRASS];

	EXPECT_EQ(s.Test(hq, CMD_CONSTRUCT_HEADQUARTERS), clearing);
	ASSERT_TRUE(s.Do(hq, CMD_CONSTRUCT_HEADQUARTERS));
	EXPECT_EQ(s.Company(c).hq_tile, hq);
	EXPECT_EQ(M5(hq), 0x80);
	EXPECT_EQ(M5(s.Tile(50, 51)), 0x81);
	EXPECT_EQ(M5(s.Tile(51, 50)), 0x82);
	EXPECT_EQ(M5(s.Tile(51, 51)), 0x83);
	EXPECT_EQ(GetTileOwner(s.Tile(51, 51)), c);

	/* Nobody demolishes them but the sea. */
	EXPECT_FALSE(s.Do(s.Tile(51, 51), CMD_DEMOLISH_TILE));
	EXPECT_EQ(s.LastError(), 0x5804);

	/* The score only ever enlarges them. */
	RaiseHQSizeForScore(c, 600);
	EXPECT_EQ(M5(hq), 0x80 + 4 * 3);
	EXPECT_EQ(M5(s.Tile(51, 51)), 0x80 + 4 * 3 + 3);
	RaiseHQSizeForScore(c, 100);
	EXPECT_EQ(M5(hq), 0x80 + 4 * 3);
	RaiseHQSizeForScore(c, 1000);
	EXPECT_EQ(M5(hq), 0x90);

	/* Passengers and mail by size: size 4 is level 5. */
	uint16 acc[NUM_CARGO];
	GetTileAcceptance(hq, acc);
	EXPECT_EQ(acc[0], 5);
	EXPECT_EQ(acc[2], 2);

	/* Building again moves them, for 1 % of the company's value on top. */
	int64 worth = ComputeCompanyWorth(c);
	TileIndex moved = s.Tile(20, 20);
	EXPECT_EQ(s.Test(moved, CMD_CONSTRUCT_HEADQUARTERS), clearing + (int32)(worth / 100));
	ASSERT_TRUE(s.Do(moved, CMD_CONSTRUCT_HEADQUARTERS));
	EXPECT_EQ(s.Company(c).hq_tile, moved);
	for (TileIndex t : {hq, s.Tile(50, 51), s.Tile(51, 50), s.Tile(51, 51)})
		EXPECT_TRUE(IsTileType(t, MP_CLEAR));
	EXPECT_EQ(M5(moved), 0x80);
	GetTileAcceptance(moved, acc);
	EXPECT_EQ(acc[0], 1);
	EXPECT_EQ(acc[2], 1);

	/* Only companies build them; slopes need foundations. */
	s.ActAs(OWNER_NONE);
	EXPECT_TRUE(CommandFailed(s.Test(s.Tile(30, 30), CMD_CONSTRUCT_HEADQUARTERS)));
}

/* A savegame's company record may name any tile: the quarter's rating grows the headquarters there and must not
 * read past the map; building them anew still works. */
TEST(Headquarters, ATileOffTheMapFromAFileIsLeftAlone)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	s.Company(c).hq_tile = MapSize() + 70;
	EvaluateCompanyPerformance(c, true);
	RaiseHQSizeForScore(c, 1000);
	ASSERT_TRUE(s.Do(s.Tile(20, 20), CMD_CONSTRUCT_HEADQUARTERS));
	EXPECT_EQ(s.Company(c).hq_tile, s.Tile(20, 20));
}

TEST(Unmovables, OwnersChangeAndObjectsStay)
{
	Scenario s;
	ResetLivePrices();
	Owner a = s.AddCompany();
	TileIndex land = s.Tile(10, 10);
	ASSERT_TRUE(s.Do(land, CMD_BUY_LAND));
	ASSERT_TRUE(s.Do(s.Tile(30, 30), CMD_CONSTRUCT_HEADQUARTERS));
	Owner b = s.AddCompany();

	/* A merger hands owned land over and removes the headquarters. */
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (IsTileType(t, MP_UNMOVABLE)) TransferTileOwner(t, a, b);
	}
	EXPECT_EQ(GetTileOwner(land), b);
	EXPECT_TRUE(IsTileType(s.Tile(30, 30), MP_CLEAR));
	EXPECT_TRUE(IsTileType(s.Tile(31, 31), MP_CLEAR));
	TransferTileOwner(land, b, PLAYER_SPECTATOR);
	EXPECT_TRUE(IsTileType(land, MP_CLEAR));

	/* Transmitters stay unless the magic bulldozer is on, or in the editor. */
	TileIndex tower = s.Tile(40, 40);
	MakeUnmovable(tower, UNMOVABLE_TRANSMITTER, OWNER_NONE);
	EXPECT_FALSE(s.Do(tower, CMD_DEMOLISH_TILE));
	EXPECT_EQ(s.LastError(), 0x5800);
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 1;
	EXPECT_TRUE(CommandFailed(s.Exec(tower, CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES)));
	EXPECT_TRUE(s.Do(tower, CMD_DEMOLISH_TILE));
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 0;
	EXPECT_TRUE(IsTileType(tower, MP_CLEAR));
	MakeUnmovable(tower, UNMOVABLE_LIGHTHOUSE, OWNER_NONE);
	_play_mode = PM_EDITOR;
	EXPECT_TRUE(CommandSucceeded(s.Exec(tower, CMD_DEMOLISH_TILE)));
	_play_mode = PM_NORMAL;
}

TEST(WorldObjects, TransmittersKeepTheirDistanceEvenNearTheFirstRows)
{
	Scenario s(256, 256);
	/* High flat land everywhere: every attempt is a candidate, also in the first rows and columns. */
	s.ShapeLand([](uint, uint) { return 5u; });
	GenerateUnmovables();
	std::vector<TileIndex> towers;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (IsTileType(t, MP_UNMOVABLE) && GetUnmovableType(t) == UNMOVABLE_TRANSMITTER) towers.push_back(t);
	}
	ASSERT_GE(towers.size(), 10u);
	for (size_t i = 0; i < towers.size(); i++) {
		for (size_t j = i + 1; j < towers.size(); j++)
			EXPECT_GT(TileDistanceChebyshev(towers[i], towers[j]), 4u);
	}
	/* No lighthouse on high land. */
	for (TileIndex t = 0; t < MapSize(); t++)
		EXPECT_FALSE(IsTileType(t, MP_UNMOVABLE) && GetUnmovableType(t) == UNMOVABLE_LIGHTHOUSE);
}

TEST(WorldObjects, LighthousesStandNearTheEdgesOfLowLand)
{
	Scenario s(256, 256);
	GenerateUnmovables();
	uint lighthouses = 0;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_UNMOVABLE)) continue;
		/* The flat land at height 0 has no place for a transmitter. */
		ASSERT_EQ(GetUnmovableType(t), UNMOVABLE_LIGHTHOUSE);
		EXPECT_LE(TileDistanceToMapEdge(t), 20u);
		lighthouses++;
	}
	EXPECT_GE(lighthouses, 7u);
}
