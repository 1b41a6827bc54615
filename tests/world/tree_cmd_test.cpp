/** @file tree_cmd_test.cpp Planting trees, their growth, seeding and dying, forests of new worlds, and the sprite table. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "world/clear.h"
#include "world/tree.h"
#include "world/tree_table.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

void RunTreeLoop(TileIndex t, uint visits)
{
	for (uint i = 0; i < visits; i++)
		_tile_type_handlers[MP_TREES]->tile_loop(t);
}

/** The set (0-61) of a sprite word: seven growth images from 1576 each. */
int SetOf(SpriteImage word)
{
	uint s = word & SPRITE_MASK;
	return s >= 1576 && s < 2010 && (s - 1576) % 7 == 0 ? (int)((s - 1576) / 7) : -1;
}

} // namespace

TEST(TreePlanting, FourTreesAtMostOutsideTheEditor)
{
	Scenario s;
	ResetLivePrices();
	Owner c = s.AddCompany();
	TileIndex t = s.Tile(10, 10);
	const int32 plant = _live_prices[PR_BUILD_TREES];

	EXPECT_EQ(s.Test(t, CMD_PLANT_TREE_AREA, 3, t), plant);
	ASSERT_TRUE(s.Do(t, CMD_PLANT_TREE_AREA, 3, t));
	ASSERT_TRUE(IsTileType(t, MP_TREES));
	EXPECT_EQ(GetTreeType(t), 3u);
	EXPECT_EQ(GetTreeCount(t), 1u);
	EXPECT_EQ(GetTreeGrowth(t), 0u);
	EXPECT_EQ(GetTileOwner(t), OWNER_NONE);
	/* More trees cost twice as much each. */
	for (uint n = 2; n <= 4; n++) {
		EXPECT_EQ(s.Test(t, CMD_PLANT_TREE_AREA, 3, t), 2 * plant);
		ASSERT_TRUE(s.Do(t, CMD_PLANT_TREE_AREA, 3, t));
		EXPECT_EQ(GetTreeCount(t), n);
	}
	int64 money = s.Company(c).money64;
	EXPECT_FALSE(s.Do(t, CMD_PLANT_TREE_AREA, 3, t));
	EXPECT_EQ(s.LastError(), 0x2804);
	EXPECT_EQ(s.Company(c).money64, money);

	/* Owned land and other tiles cannot take trees. */
	TileIndex owned = s.Tile(20, 20);
	ASSERT_TRUE(s.Do(owned, CMD_BUY_LAND));
	EXPECT_FALSE(s.Do(owned, CMD_PLANT_TREE_AREA, 3, owned));
	EXPECT_EQ(s.LastError(), 0x2805);

	/* A tree type of another climate, or beyond the last type, fails plainly and plants nothing. */
	TileIndex u = s.Tile(30, 30);
	for (uint32 type : {12u, 27u, 41u, 255u}) {
		EXPECT_TRUE(CommandFailed(s.Test(u, CMD_PLANT_TREE_AREA, type, u))) << type;
		EXPECT_TRUE(IsTileType(u, MP_CLEAR));
	}
	EXPECT_TRUE(CommandFailed(s.Test(u, CMD_PLANT_TREE_AREA, 3, MapSize())));

	/* An area: every clear tile of the rectangle, rocks costing their clearing on top. */
	_m[s.Tile(41, 40)].m5 = 0x0B;
	EXPECT_EQ(s.Test(s.Tile(40, 40), CMD_PLANT_TREE_AREA, 0xFFFFFFFF, s.Tile(42, 41)), 6 * plant + _live_prices[PR_CLEAR_ROCKS]);
	ASSERT_TRUE(s.Do(s.Tile(40, 40), CMD_PLANT_TREE_AREA, 0xFFFFFFFF, s.Tile(42, 41)));
	for (uint x = 40; x <= 42; x++) {
		for (uint y = 40; y <= 41; y++) {
			ASSERT_TRUE(IsTileType(s.Tile(x, y), MP_TREES));
			EXPECT_LT(GetTreeType(s.Tile(x, y)), 12u);
		}
	}

	/* In the editor a full tile is taken as planted, keeps its four trees, and new trees stand grown. */
	_play_mode = PM_EDITOR;
	EXPECT_EQ(s.Test(t, CMD_PLANT_TREE_AREA, 3, t), 2 * plant);
	ASSERT_TRUE(CommandSucceeded(s.Exec(t, CMD_PLANT_TREE_AREA, 3, t)));
	EXPECT_EQ(GetTreeCount(t), 4u);
	ASSERT_TRUE(CommandSucceeded(s.Exec(u, CMD_PLANT_TREE_AREA, 3, u)));
	EXPECT_EQ(GetTreeGrowth(u), 3u);
	_play_mode = PM_NORMAL;

	/* Demolishing costs per tree. */
	EXPECT_EQ(s.Test(t, CMD_DEMOLISH_TILE), 4 * _live_prices[PR_CLEAR_TREES]);
}

TEST(TreePlanting, SubTropicCactiAndRainForest)
{
	ScenarioOptions o;
	o.landscape = 2;
	Scenario s(o);
	ResetLivePrices();
	s.AddCompany();

	/* In the desert random trees are cacti on 13 of 256 values, else none; the command falls back to the cactus. */
	TileIndex d = s.Tile(10, 10);
	SetTropicZone(d, 1);
	for (uint r = 0; r < 256; r++)
		EXPECT_EQ(GetRandomTreeType(d, r), r < 13 ? 27 : -1) << r;
	ASSERT_TRUE(s.Do(d, CMD_PLANT_TREE_AREA, 0xFFFFFFFF, d));
	EXPECT_EQ(GetTreeType(d), 27u);
	/* Normal land grows type 28 only, rain forest the types 20-26. */
	TileIndex n = s.Tile(20, 10), rf = s.Tile(30, 10);
	SetTropicZone(rf, 2);
	for (uint r = 0; r < 256; r += 17) {
		EXPECT_EQ(GetRandomTreeType(n, r), 28);
		int type = GetRandomTreeType(rf, r);
		EXPECT_GE(type, 20);
		EXPECT_LE(type, 26);
	}
	/* A cactus planted outside the desert is still a cactus. */
	ASSERT_TRUE(s.Do(n, CMD_PLANT_TREE_AREA, 27, n));
	EXPECT_EQ(GetTreeType(n), 27u);

	/* Rain-forest trees cost four times as much to remove; the editor marks their tile as rain forest. */
	_play_mode = PM_EDITOR;
	TileIndex e = s.Tile(40, 10);
	ASSERT_TRUE(CommandSucceeded(s.Exec(e, CMD_PLANT_TREE_AREA, 22, e)));
	EXPECT_EQ(GetTropicZone(e), 2u);
	_play_mode = PM_NORMAL;
	EXPECT_EQ(s.Test(e, CMD_DEMOLISH_TILE), 4 * _live_prices[PR_CLEAR_TREES]);
	TileDesc td;
	GetTileDesc(e, &td);
	EXPECT_EQ(td.str, 0x280F);
	GetTileDesc(n, &td);
	EXPECT_EQ(td.str, 0x2810);

	/* In the desert zone a grown tree that is no cactus starts dying, and the ground turns to desert. */
	TileIndex p = s.Tile(50, 10);
	MakeTree(p, 28, 1, 3, TREE_GROUND_GRASS, 0);
	SetTropicZone(p, 1);
	RunTreeLoop(p, 16);
	EXPECT_EQ(GetTreeGrowth(p), 4u);
	EXPECT_EQ(GetTreeGround(p), TREE_GROUND_SNOW_DESERT);
	EXPECT_EQ(GetTreeDensity(p), 3u);
}

TEST(TreeGrowth, StagesDyingAndTheGroundLeftBehind)
{
	ScenarioOptions o;
	o.landscape = 1;
	Scenario s(o);
	_opt.snow_line = 10 * TILE_HEIGHT;

	/* One growth step per 16 visits. */
	TileIndex t = s.Tile(10, 10);
	MakeTree(t, 13, 1, 0, TREE_GROUND_GRASS, 0);
	RunTreeLoop(t, 15);
	EXPECT_EQ(GetTreeGrowth(t), 0u);
	RunTreeLoop(t, 1);
	EXPECT_EQ(GetTreeGrowth(t), 1u);

	/* A dead tree among others leaves them grown; the last one leaves its ground. */
	MakeTree(t, 13, 2, 6, TREE_GROUND_GRASS, 0);
	RunTreeLoop(t, 16);
	EXPECT_EQ(GetTreeCount(t), 1u);
	EXPECT_EQ(GetTreeGrowth(t), 3u);

	struct Case {
		TreeGround ground;
		uint density;
		uint8 m5; ///< of the clear tile left behind
	};
	const Case left[] = {{TREE_GROUND_GRASS, 0, 0x03}, {TREE_GROUND_ROUGH, 0, 0x07}, {TREE_GROUND_SNOW_DESERT, 2, 0x12}};
	for (const Case &k : left) {
		TileIndex u = s.Tile(20, 20);
		MakeTree(u, 14, 1, 6, k.ground, k.density);
		_m[u].m2 |= 15; // the counter about to wrap
		/* Snow ground on a tile one level above the snow line keeps its density of 2. */
		if (k.ground == TREE_GROUND_SNOW_DESERT) _opt.snow_line = 1 * TILE_HEIGHT;
		for (TileIndex c : {s.Tile(20, 20), s.Tile(21, 20), s.Tile(20, 21), s.Tile(21, 21)})
			SetTileHeight(c, k.ground == TREE_GROUND_SNOW_DESERT ? 2 : 0);
		RunTreeLoop(u, 1);
		ASSERT_TRUE(IsTileType(u, MP_CLEAR)) << (int)k.ground;
		EXPECT_EQ(_m[u].m5 & 0x1F, k.m5) << (int)k.ground;
		EXPECT_EQ(GetTileOwner(u), OWNER_NONE);
		_opt.snow_line = 10 * TILE_HEIGHT;
	}
}

TEST(TreeGrowth, SnowOnTreesFollowsTheSnowLine)
{
	ScenarioOptions o;
	o.landscape = 1;
	Scenario s(o);
	s.ShapeLand([](uint x, uint) { return x >= 10 ? 3u : 0u; });
	TileIndex t = s.Tile(20, 20);
	MakeTree(t, 12, 1, 3, TREE_GROUND_GRASS, 0);
	_opt.snow_line = 3 * TILE_HEIGHT;
	RunTreeLoop(t, 1);
	EXPECT_EQ(GetTreeGround(t), TREE_GROUND_SNOW_DESERT);
	EXPECT_EQ(GetTreeDensity(t), 1u);
	_opt.snow_line = 4 * TILE_HEIGHT;
	RunTreeLoop(t, 1);
	EXPECT_EQ(GetTreeDensity(t), 0u);
	_opt.snow_line = 5 * TILE_HEIGHT;
	RunTreeLoop(t, 1);
	EXPECT_EQ(GetTreeGround(t), TREE_GROUND_GRASS);
}

TEST(TreeGrowth, SeedingNeverLeavesTheMap)
{
	Scenario s;
	/* Grown trees in the corners of the map seed for a long time; every new tree stands on the map's own tiles. */
	for (TileIndex t : {s.Tile(0, 0), s.Tile(62, 0), s.Tile(0, 62), s.Tile(62, 62)})
		MakeTree(t, 1, 4, 3, TREE_GROUND_GRASS, 0);
	for (uint i = 0; i < 200; i++) {
		for (TileIndex t = 0; t < MapSize(); t++) {
			if (!IsTileType(t, MP_TREES)) continue;
			/* Always grown and due: every visit draws what the trees do. */
			_m[t].m2 = (uint16)((_m[t].m2 & ~0xF) | 15);
			_m[t].m5 = (uint8)((_m[t].m5 & ~7) | 3);
			_tile_type_handlers[MP_TREES]->tile_loop(t);
		}
	}
	uint trees = 0;
	for (TileIndex t = 0; t < MapSize(); t++) {
		bool border = TileX(t) == MapMaxX() || TileY(t) == MapMaxY();
		EXPECT_EQ(IsTileType(t, MP_VOID), border) << t;
		if (IsTileType(t, MP_TREES)) trees++;
	}
	EXPECT_GT(trees, 4u);
}

TEST(TreeGeneration, ForestsByPlacerAndRandomTreesByTick)
{
	{
		Scenario s(128, 128);
		_patch_settings.tree_placer = 0;
		GenerateTrees();
		for (TileIndex t = 0; t < MapSize(); t++)
			ASSERT_FALSE(IsTileType(t, MP_TREES));
		_patch_settings.tree_placer = 1;
		GenerateTrees();
		uint trees = 0;
		for (TileIndex t = 0; t < MapSize(); t++)
			trees += IsTileType(t, MP_TREES);
		EXPECT_GT(trees, 500u);
	}
	{
		/* Every 256 ticks one random tile may get a tree. */
		Scenario s;
		_tree_tick_counter = 1;
		uint planted = 0;
		for (uint i = 0; i < 256 * 40; i++)
			RunTreesTick();
		for (TileIndex t = 0; t < MapSize(); t++)
			planted += IsTileType(t, MP_TREES);
		EXPECT_GE(planted, 30u);
		EXPECT_LE(planted, 41u);
	}
}

TEST(TreeTable, WordsFollowTheClimatesOfTheTreeSets)
{
	/* The given values. */
	EXPECT_EQ(_tree_layout_sprite[0][0], 1618u);
	EXPECT_EQ(_tree_layout_sprite[0][1], 1625u);
	EXPECT_EQ(_tree_layout_sprite[0][2], 1632u);
	EXPECT_EQ(_tree_layout_sprite[0][3], 1639u);
	for (uint i = 0; i < 4; i++)
		EXPECT_EQ(_tree_layout_sprite[164][i], 1765u);
	EXPECT_EQ(_tree_layout_sprite[12 * 4][0], 1709u);
	EXPECT_EQ(_tree_layout_sprite[20 * 4][0], 1835u);
	EXPECT_EQ(_tree_layout_sprite[27 * 4][0], 1912u);
	EXPECT_EQ(_tree_layout_sprite[32 * 4][0] & SPRITE_MASK, 1947u);

	/* The planting buttons show a grown tree of each type's own set. */
	static const SpriteID buttons[41] = {1621, 1635, 1656, 1579, 1607, 1593, 1614, 1586, 1663, 1677, 1691, 1705, 1711, 1746,
	                                     1753, 1732, 1739, 1718, 1725, 1760, 1838, 1844, 1866, 1871, 1899, 1935, 1928, 1915,
	                                     1887, 1908, 1824, 1943, 1950, 1957, 1964, 1971, 1978, 1985, 1992, 1999, 2006};
	for (uint row = 0; row < 196; row++) {
		uint type = row < 164 ? row / 4 : (row - 116) / 4;
		bool snowy = row >= 164;
		/* Sets by climate: temperate 0-18, sub-arctic 19-26 with snowy forms 27-34, sub-tropic 35-52, toyland 53-61. */
		int lo = type < 12 ? 0 : type < 20 ? (snowy ? 27 : 19) : type < 32 ? 35 : 53;
		int hi = type < 12 ? 18 : type < 20 ? (snowy ? 34 : 26) : type < 32 ? 52 : 61;
		for (uint i = 0; i < 4; i++) {
			SpriteImage w = _tree_layout_sprite[row][i];
			int set = SetOf(w);
			ASSERT_GE(set, lo) << "row " << row << " word " << i;
			ASSERT_LE(set, hi) << "row " << row << " word " << i;
			if (type >= 20 && type < 32) {
				EXPECT_EQ(type == 27, set == 48 || set == 49) << "row " << row;
			}
			uint recolour = (w >> SPRITE_REMAP_SHIFT) & SPRITE_MASK;
			if (type >= 32 && (w & SPRITE_RECOLOUR_FLAG)) {
				EXPECT_GE(recolour, 776u);
				EXPECT_LE(recolour, 790u);
			} else {
				EXPECT_EQ(w & ~SPRITE_MASK, 0u) << "row " << row;
			}
		}
		int own = SetOf(_tree_layout_sprite[row][0]);
		int button = (int)(buttons[type] - 1576) / 7;
		EXPECT_EQ(own, snowy ? button + 8 : button) << "row " << row;
	}
}
