/** @file town_test.cpp Towns: the scheduler, the monthly step, the local authority, growth, commands and the CITY chunk. */
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/tunnelbridge_map.h"
#include "world/water.h"
#include "worldgen/genworld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

/** Towns as records only: the tile of each is the same, their growth does nothing visible. */
std::vector<Town *> RecordTowns(uint n)
{
	std::vector<Town *> towns;
	for (uint i = 0; i < n; i++)
		towns.push_back(PlaceTestTown(TileXY(30, 30)));
	return towns;
}

TEST(TownScheduler, EachPoolItemIsVisitedOnceEvery23Ticks)
{
	for (uint items : {8u, 48u}) {
		SCOPED_TRACE(items);
		Scenario s;
		std::vector<Town *> towns = RecordTowns(items - 1);
		ASSERT_EQ(GetTownPoolSize(), items);
		/* The first item stays free: it takes its turn without work. */
		GetTown(0)->xy = 0;
		for (Town *t : towns) {
			t->town_flags = TOWNF_GROWING;
			t->growth_countdown = 200;
		}
		_next_town_to_visit = 0;
		_town_tick_accumulator = 0;
		for (uint tick = 0; tick < 23; tick++)
			RunTownsTick();
		for (Town *t : towns) {
			if (!IsValidTown(t)) continue;
			EXPECT_EQ(t->growth_countdown, 199) << "town " << t->index;
		}
		EXPECT_EQ(_next_town_to_visit, 0u) << "round the pool exactly once";
		/* With 48 items a tick visits two of them and sometimes three; with 8, one every three ticks or so. */
		_play_mode = PM_EDITOR;
		RunTownsTick();
		EXPECT_EQ(_town_tick_accumulator, 0u) << "the editor runs no scheduler";
		_play_mode = PM_NORMAL;
	}
}

TEST(TownMonthly, GrowthIntervalFromFundingAndTheDesert)
{
	Scenario s(ScenarioOptions{64, 64, 2});
	Town *t = PlaceTestTown(s.Tile(30, 30));
	SetTropicZone(t->xy, TROPICZONE_DESERT);
	struct Case {
		uint32 inhabitants;
		uint16 food, water;
		bool grows;
	} cases[] = {{60, 0, 0, true}, {61, 0, 0, false}, {61, 5, 0, false}, {61, 5, 5, true}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.inhabitants);
		t->inhabitants = c.inhabitants;
		t->food_this_month = c.food;
		t->water_this_month = c.water;
		RunTownsMonthly(); // last month's figures now
		t->funding_months = 3;
		t->house_count = 120;
		t->growth_countdown = 200;
		t->inhabitants = c.inhabitants;
		t->food_this_month = c.food;
		t->water_this_month = c.water;
		RunTownsMonthly();
		EXPECT_EQ((t->town_flags & TOWNF_GROWING) != 0, c.grows);
		EXPECT_EQ(t->funding_months, 2);
		if (c.grows) {
			EXPECT_EQ(t->growth_interval, 60 / 3) << "the funded base for no station, over 120 buildings";
			EXPECT_EQ(t->growth_countdown, 60) << "lowered to the base, not to the divided value";
		}
	}
}

TEST(TownMonthly, CountersMoveRatingsRecoverAndRightsRunOut)
{
	Scenario s;
	Owner c = s.AddCompany();
	Town *t = PlaceTestTown(s.Tile(30, 30));
	t->passengers_this_month = 255;
	t->passengers_moved_this_month = 100;
	t->mail_this_month = 9;
	t->mail_moved_this_month = 30; // more than made: the share saturates
	t->company_rating[c] = 198;
	t->exclusive_company = c;
	t->exclusive_months = 1;
	t->road_works_months = 2;
	t->unwelcome_months[c] = 1;
	RunTownsMonthly();
	EXPECT_EQ(t->passengers_last_month, 255u);
	EXPECT_EQ(t->passengers_moved_last_month, 100u);
	EXPECT_EQ(t->passengers_this_month, 0u);
	EXPECT_EQ(t->passengers_moved_share, 100);
	EXPECT_EQ(t->mail_moved_share, 255);
	EXPECT_EQ(t->company_rating[c], 203);
	EXPECT_EQ(t->exclusive_company, 255);
	EXPECT_EQ(t->road_works_months, 1);
	EXPECT_EQ(t->unwelcome_months[c], 0);
	RunTownsMonthly();
	EXPECT_EQ(t->company_rating[c], 203) << "recovery stops above 200";
}

TEST(TownAuthority, RatingThresholdsOfBuildingAndRemoval)
{
	Scenario s;
	Owner c = s.AddCompany();
	Town *t = PlaceTestTown(s.Tile(30, 30));
	_patch_settings.dist_local_authority = 20;
	struct Case {
		int16 rating;
		bool builds;
	} build[] = {{-200, false}, {-199, true}};
	for (const Case &k : build) {
		t->company_rating[c] = k.rating;
		EXPECT_EQ(TownAuthorityPermitsBuilding(s.Tile(32, 32)), k.builds) << k.rating;
	}
	EXPECT_EQ(s.LastError(), STR_200B_COUNCIL_REFUSES_TO_ALLOW);
	struct Removal {
		int tolerance;
		uint kind;
		int16 rating;
		bool allowed;
	} removal[] = {{0, 0, 16, true}, {0, 0, 15, false}, {2, 1, 400, true}, {2, 1, 399, false}, {7, 1, 399, false}};
	for (const Removal &r : removal) {
		SCOPED_TRACE(testing::Message() << r.tolerance << " " << r.kind << " " << r.rating);
		_opt.diff.town_council_tolerance = r.tolerance;
		t->company_rating[c] = r.rating;
		EXPECT_EQ(CheckTownRatingForRemoval(0, t, r.kind), r.allowed);
		EXPECT_TRUE(CheckTownRatingForRemoval(CMDF_SKIP_TOWN_RATING, t, r.kind));
	}
	/* The bulldozer cheat stops decreases only. */
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 1;
	t->company_rating[c] = 100;
	AdjustTownRating(t, -50, -100);
	EXPECT_EQ(t->company_rating[c], 100);
	AdjustTownRating(t, 7, 220);
	EXPECT_EQ(t->company_rating[c], 107);
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 0;
	AdjustTownRating(t, -50, 80);
	EXPECT_EQ(t->company_rating[c], 80) << "not beyond the limit";
	AdjustTownRating(t, -50, 90);
	EXPECT_EQ(t->company_rating[c], 80) << "a rating at or below the limit stays";
	EXPECT_EQ(t->rated_companies, 1u << c);
}

TEST(TownAuthority, OfferedActions)
{
	Scenario s;
	Owner c = s.AddCompany();
	Town *t = PlaceTestTown(s.Tile(30, 30));
	s.SetMoney(c, 100000000);
	_patch_settings.bribe = true;
	int count = 0;
	t->company_rating[c] = 799;
	EXPECT_EQ(GetAffordableTownActions(&count, c, t), 0xFF);
	EXPECT_EQ(count, 8);
	t->company_rating[c] = 800;
	EXPECT_EQ(GetAffordableTownActions(&count, c, t), 0x7F) << "no bribe from 800 on";
	t->statue_companies = (uint8)(1 << c);
	EXPECT_EQ(GetAffordableTownActions(&count, c, t), 0x6F);
	EXPECT_EQ(count, 6);
	/* Too poor for the statue as well: the count still goes right. */
	s.SetMoney(c, -200 * (int64)_live_prices[0] + GetTownActionCost(3));
	EXPECT_EQ(GetAffordableTownActions(&count, c, t), 0x0F);
	EXPECT_EQ(count, 4);
	t->unwelcome_months[c] = 6;
	EXPECT_EQ(GetAffordableTownActions(&count, c, t), 0);
	EXPECT_EQ(count, 0);
	for (uint owner : {8u, 15u, 16u, 255u})
		EXPECT_EQ(GetAffordableTownActions(&count, owner, t), 0) << owner;
	/* The command checks the town and the action first. */
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_APPLY_TOWN_ACTION, 77, 0)));
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_APPLY_TOWN_ACTION, t->index, 8)));
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_APPLY_TOWN_ACTION, t->index, 0))) << "unwelcome";
}

TEST(TownAuthority, BribeAndFunding)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.SetMoney(c, 100000000);
	_patch_settings.bribe = true;
	uint worked = 0, discovered = 0;
	for (uint i = 0; i < 60; i++) {
		Town *t = PlaceTestTown(s.Tile(30, 30));
		t->company_rating[c] = 700;
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_APPLY_TOWN_ACTION, t->index, 7)));
		if (t->unwelcome_months[c] == 0) {
			worked++;
			EXPECT_EQ(t->company_rating[c], 800) << "not 900";
		} else {
			discovered++;
			EXPECT_EQ(t->unwelcome_months[c], 6);
			EXPECT_EQ(t->company_rating[c], -50);
		}
		t->xy = 0;
	}
	EXPECT_GT(worked, discovered);
	Town *t = PlaceTestTown(s.Tile(30, 30));
	CommandResult cost = s.Exec(0, CMD_APPLY_TOWN_ACTION, t->index, 5);
	EXPECT_EQ(cost, 53 * (_live_prices[48] >> 8));
	EXPECT_EQ(t->funding_months, 3);
	EXPECT_EQ(t->growth_countdown, 1);
	EXPECT_TRUE(t->town_flags & TOWNF_GROWING);
}

TEST(TownAuthority, StatueNearTheCentre)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.SetMoney(c, 100000000);
	Town *t = PlaceTestTown(s.Tile(30, 30));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_APPLY_TOWN_ACTION, t->index, 4)));
	EXPECT_EQ(t->statue_companies, 1u << c);
	EXPECT_EQ(GetTileType(t->xy), MP_UNMOVABLE) << "the first tile of the spiral";
	EXPECT_EQ(GetTileOwner(t->xy), c);
}

TEST(TownGrowth, FirstRoadThenTheWalk)
{
	Scenario s;
	Town *t = PlaceTestTown(s.Tile(30, 30));
	ASSERT_TRUE(TryGrowTown(t));
	uint roads = 0;
	for (uint y = 28; y <= 32; y++) {
		for (uint x = 28; x <= 32; x++)
			roads += IsTileType(s.Tile(x, y), MP_STREET) ? 1 : 0;
	}
	EXPECT_EQ(roads, 1u) << "one tile of road among the centre tiles";
	EXPECT_EQ(GetTileType(t->xy), MP_STREET);
	EXPECT_EQ(GetTileOwner(t->xy), OWNER_TOWN);
	EXPECT_EQ(GetTownIndex(t->xy), t->index);
	for (uint i = 0; i < 200; i++)
		TryGrowTown(t);
	uint town_roads = 0;
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		if (IsTileType(tile, MP_STREET) && GetTileOwner(tile) == OWNER_TOWN) town_roads++;
	}
	EXPECT_GT(town_roads, 5u) << "the roads grow out from the centre";
	EXPECT_EQ(_acting_player, OWNER_NONE) << "the acting company is put back";
}

TEST(TownGrowth, AnotherTownsRoadEndsTheWalk)
{
	Scenario s;
	Town *a = PlaceTestTown(s.Tile(30, 30));
	Town *b = PlaceTestTown(s.Tile(40, 40));
	/* A's centre road leads into b's road at once. */
	MakeRoadNormal(s.Tile(30, 30), OWNER_TOWN, ROAD_X, a->index);
	MakeRoadNormal(s.Tile(31, 30), OWNER_TOWN, ROAD_X, b->index);
	MakeRoadNormal(s.Tile(29, 30), OWNER_TOWN, ROAD_X, b->index);
	EXPECT_TRUE(TryGrowTown(a));
	EXPECT_EQ(GetTownIndex(s.Tile(31, 30)), b->index);
	EXPECT_EQ(GetTownIndex(s.Tile(29, 30)), b->index);
}

/** A town whose only road ends on an incline facing a strip of water of the length from column first on. */
uint BridgesOverWater(uint water, uint first = 21, uint width = 128)
{
	Scenario s(ScenarioOptions{width, 64});
	/* Land rising from the water's west bank: the road tile at (first - 1, 30) inclines down to the east (slope 12
	 * looks south-west). */
	s.ShapeLand([&](uint x, uint) { return x < first ? 1u : x > first + water ? 1u : 0u; });
	for (uint y = 0; y < 64; y++) {
		for (uint x = first; x < first + water && x < MapMaxX(); x++)
			MakeWater(s.Tile(x, y), OWNER_NONE);
	}
	Town *t = PlaceTestTown(s.Tile(first - 3, 30));
	MakeRoadNormal(s.Tile(first - 3, 30), OWNER_TOWN, ROAD_X, t->index);
	MakeRoadNormal(s.Tile(first - 2, 30), OWNER_TOWN, ROAD_X, t->index);
	for (uint i = 0; i < 400; i++)
		TryGrowTown(t);
	uint bridges = 0;
	for (TileIndex tile = 0; tile < MapSize(); tile++)
		bridges += IsTileType(tile, MP_TUNNELBRIDGE) ? 1 : 0;
	return bridges;
}

TEST(TownGrowth, BridgesOverNineTilesOfWaterButNotTen)
{
	EXPECT_GT(BridgesOverWater(9), 0u);
	EXPECT_EQ(BridgesOverWater(10), 0u);
}

/* A town in the corner of the map, some of its 13 centre tiles void or off the map, grows only on its own side: no road
 * or house wraps round to the far edges, and the border of void tiles stays void. */
TEST(TownGrowth, ATownInTheCornerStaysOnTheMap)
{
	Scenario s;
	Town *t = PlaceTestTown(s.Tile(62, 62));
	for (uint i = 0; i < 400; i++)
		TryGrowTown(t);
	uint near = 0;
	for (uint y = 0; y < MapSizeY(); y++) {
		for (uint x = 0; x < MapSizeX(); x++) {
			const TileIndex tile = s.Tile(x, y);
			const bool built = IsTileType(tile, MP_STREET) || IsTileType(tile, MP_HOUSE);
			if (x == MapMaxX() || y == MapMaxY()) {
				EXPECT_TRUE(IsTileType(tile, MP_VOID)) << x << "," << y;
			} else if (built) {
				EXPECT_TRUE(x >= 40 && y >= 40) << "built far from the town at " << x << "," << y;
				near++;
			}
		}
	}
	EXPECT_GT(near, 5u) << "the town grew";
}

/* Growth across slopes: an incline along the road takes it, one across it is refused (about 7 times in 8) or reshaped.
 * With levelling out of reach (terraforming dearer than a town pays), only that reshaping changes the land, and never
 * while a world is generated. */
TEST(TownGrowth, SidewaysSlopesAreRefusedOrReshapedButNotInANewWorld)
{
	for (bool generating : {true, false}) {
		SCOPED_TRACE(generating ? "world generation" : "a game");
		/* A reshape succeeds in few of the attempts that reach it (the town's own roads hold the corners): a few seeds'
		 * worth of growth makes enough of them. */
		uint reshaped = 0, along = 0;
		for (uint32 seed = 1; seed <= 8; seed++) {
			Scenario s(ScenarioOptions{64, 64, 0, 1950, 0, seed});
			/* Corner heights alternate by row: every tile inclines along y, so roads along x cross the slope. */
			s.ShapeLand([](uint, uint y) { return y % 2; });
			std::vector<uint> slopes;
			for (TileIndex tile = 0; tile < MapSize(); tile++)
				slopes.push_back(GetTileSlope(tile, nullptr));
			_live_prices[PR_TERRAFORM] = 5000;
			Town *t = PlaceTestTown(s.Tile(30, 30));
			MakeRoadNormal(s.Tile(30, 30), OWNER_TOWN, ROAD_Y, t->index);
			_world_generation_active = generating;
			for (uint i = 0; i < 300; i++)
				TryGrowTown(t);
			_world_generation_active = false;
			for (TileIndex tile = 0; tile < MapSize(); tile++) {
				if (IsTileType(tile, MP_STREET) && GetRoadTileType(tile) == ROAD_TILE_NORMAL && GetRoadBits(tile) == ROAD_Y) along++;
				reshaped += GetTileSlope(tile, nullptr) != slopes[tile];
			}
		}
		EXPECT_GT(along, 16u) << "roads along the slope";
		if (generating) {
			EXPECT_EQ(reshaped, 0u);
		} else {
			EXPECT_GT(reshaped, 0u);
		}
	}
}

/* In the scenario editor the walk makes the roads it passes over the town's, level crossings too; in a game a
 * company's road stays the company's. */
TEST(TownGrowth, TheEditorHandsWalkedRoadsToTheTown)
{
	for (uint8 mode : {(uint8)PM_EDITOR, (uint8)PM_NORMAL}) {
		SCOPED_TRACE(mode == PM_EDITOR ? "editor" : "game");
		Scenario s;
		const Owner company = s.AddCompany();
		Town *t = PlaceTestTown(s.Tile(30, 30));
		/* The town's road, a company's road, a crossing of nobody's road over the company's rail, a dead end. */
		MakeRoadNormal(s.Tile(30, 30), OWNER_TOWN, ROAD_X, t->index);
		MakeRoadNormal(s.Tile(31, 30), company, ROAD_X, 0);
		MakeRoadCrossing(s.Tile(32, 30), OWNER_NONE, company, AXIS_ALONG_X, 0, 0);
		MakeRoadNormal(s.Tile(33, 30), company, ROAD_SW, 0);
		_play_mode = mode;
		for (uint i = 0; i < 60; i++)
			TryGrowTown(t);
		_play_mode = PM_NORMAL;
		const bool editor = mode == PM_EDITOR;
		EXPECT_EQ(GetTileOwner(s.Tile(31, 30)), editor ? OWNER_TOWN : company);
		EXPECT_EQ(GetCrossingRoadOwner(s.Tile(32, 30)), editor ? OWNER_TOWN : OWNER_NONE);
		EXPECT_EQ(GetTileOwner(s.Tile(32, 30)), company) << "the rail stays the company's";
		EXPECT_EQ(GetTileOwner(s.Tile(33, 30)), editor ? OWNER_TOWN : company);
		EXPECT_EQ(GetTownIndex(s.Tile(32, 30)), editor ? t->index : 0u);
	}
}

TEST(TownCommands, FoundRenameAndRefusals)
{
	Scenario s;
	_play_mode = PM_EDITOR;
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(30, 30), CMD_FOUND_TOWN, 4)));
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(5, 30), CMD_FOUND_TOWN, 1)));
	EXPECT_EQ(s.LastError(), STR_025A_TOO_CLOSE_TO_THE);
	EXPECT_EQ(s.Exec(s.Tile(30, 30), CMD_FOUND_TOWN, 1), 0);
	ASSERT_EQ(_town_count, 1u);
	Town *t = GetTown(0);
	EXPECT_EQ(t->xy, s.Tile(30, 30));
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(35, 35), CMD_FOUND_TOWN, 1)));
	EXPECT_EQ(s.LastError(), STR_025B_TOO_CLOSE_TO_ANOTHER);
	_play_mode = PM_NORMAL;
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(50, 50), CMD_FOUND_TOWN, 1))) << "only in the editor";

	_pending_command_text = "";
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_SET_TOWN_NAME, t->index)));
	_pending_command_text = "Quillmarsh";
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_SET_TOWN_NAME, 9)));
	_pending_command_text = "Quillmarsh";
	EXPECT_EQ(s.Exec(0, CMD_SET_TOWN_NAME, t->index), 0);
	EXPECT_TRUE(IsUserNameString(t->name_string));
	char name[64];
	SetDParam(0, t->index);
	GetString(name, STR_2060_A_TOWN_S_CURRENT, lastof(name));
	EXPECT_STREQ(name, "Quillmarsh");
}

/* An oil rig's station takes the town nearest its own tile, the rig the town nearest the rig's corner: near the middle
 * between two towns they differ. Deleting the station's town in the editor must not leave the station naming the free
 * record, or the saved scenario would not load again. */
TEST(TownCommands, DeletingATownInTheEditorHandsItsRigStationToTheNearestTown)
{
	Scenario s;
	_play_mode = PM_EDITOR;
	ASSERT_EQ(s.Exec(s.Tile(20, 30), CMD_FOUND_TOWN, 1), 0);
	ASSERT_EQ(s.Exec(s.Tile(45, 30), CMD_FOUND_TOWN, 1), 0);
	Town *gone = GetTown(0);
	const Town *heir = GetTown(1);
	CreateOilRigStation(s.Tile(22, 30));
	const Station *st = GetStation(0);
	ASSERT_TRUE(IsValidStation(st));
	ASSERT_EQ(st->town, gone);

	DestroyTown(gone);
	gone->xy = 0;
	EXPECT_EQ(st->town, heir);

	TempDir dir;
	ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
	std::string path = dir.File("scenario.sav");
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
	EXPECT_EQ(_town_count, 1u);

	/* Without a town left the station names none, as a rig's station does while it is being named. */
	Town *last = GetTown(1);
	DestroyTown(last);
	last->xy = 0;
	EXPECT_EQ(GetStation(0)->town, nullptr);
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	EXPECT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
}

TEST(TownCreation, NewWorldTownsApartAndNamedOnce)
{
	Scenario s(ScenarioOptions{256, 256});
	_opt.diff.number_towns = 2;
	ASSERT_TRUE(CreateInitialTowns());
	EXPECT_GE(_town_count, 40u);
	std::vector<std::string> names;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *a = GetTownIfValid(i);
		if (a == nullptr) continue;
		EXPECT_GE(TileDistanceToMapEdge(a->xy), 20u);
		for (uint j = i + 1; j < GetTownPoolSize(); j++) {
			const Town *b = GetTownIfValid(j);
			if (b != nullptr) {
				EXPECT_GE(TileDistanceManhattan(a->xy, b->xy), 20u);
			}
		}
		char name[64];
		SetDParam(0, a->index);
		GetString(name, STR_2060_A_TOWN_S_CURRENT, lastof(name));
		for (const std::string &n : names)
			EXPECT_NE(n, name);
		names.push_back(name);
	}
}

TEST(TownCreation, NoRoomForATown)
{
	Scenario s(ScenarioOptions{64, 64});
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		if (IsTileType(tile, MP_CLEAR)) MakeWater(tile, OWNER_NONE);
	}
	EXPECT_FALSE(CreateInitialTowns());
	EXPECT_EQ(_town_count, 0u);
}

TEST(TownLookups, StrictThresholdsAndTheLowerIndexOnTies)
{
	Scenario s;
	Town *a = PlaceTestTown(s.Tile(10, 30));
	Town *b = PlaceTestTown(s.Tile(50, 30));
	EXPECT_EQ(FindNearestTown(s.Tile(30, 30), 20), nullptr) << "exactly 20 away";
	EXPECT_EQ(FindNearestTown(s.Tile(30, 30), 21), a) << "a tie goes to the lower index";
	EXPECT_EQ(FindNearestTown(s.Tile(31, 30), 21), b);
	EXPECT_FALSE(IsTownWithinDistance(s.Tile(30, 30), 20));
	EXPECT_TRUE(IsTownWithinDistance(s.Tile(30, 30), 21));
	MakeRoadNormal(s.Tile(22, 30), OWNER_TOWN, ROAD_X, b->index);
	EXPECT_EQ(FindTownForTile(s.Tile(22, 30), UINT32_MAX), b) << "a town road names its town";
	EXPECT_EQ(SumTownPopulations(), 0u);
	a->inhabitants = 10;
	b->inhabitants = 32;
	EXPECT_EQ(SumTownPopulations(), 42u);
}

TEST(TownChunk, RoundTripAndCorruptTowns)
{
	Scenario s;
	s.AddCompany();
	Town *t = PlaceTestTown(s.Tile(30, 30));
	t->inhabitants = 70000;
	t->house_count = 33;
	t->town_flags = TOWNF_GROWING | TOWNF_HAS_CHURCH;
	t->statue_companies = 5;
	t->rated_companies = 3;
	t->unwelcome_months[2] = 4;
	t->company_rating[1] = -321;
	t->passengers_last_month = 100000;
	t->mail_moved_this_month = 77;
	t->passengers_moved_share = 200;
	t->food_last_month = 9;
	t->water_this_month = 8;
	t->growth_countdown = 12;
	t->growth_interval = 34;
	t->funding_months = 2;
	t->road_works_months = 5;
	t->exclusive_company = 1;
	t->exclusive_months = 7;
	const Town before = *t;
	TempDir dir;
	ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
	std::string path = dir.File("towns.sav");
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
	ASSERT_EQ(_town_count, 1u);
	const Town *l = GetTown(0);
	EXPECT_EQ(l->xy, before.xy);
	EXPECT_EQ(l->inhabitants, before.inhabitants);
	EXPECT_EQ(l->house_count, before.house_count);
	EXPECT_EQ(l->name_string, before.name_string);
	EXPECT_EQ(l->townnameparts, before.townnameparts);
	EXPECT_EQ(l->town_flags, before.town_flags);
	EXPECT_EQ(l->statue_companies, before.statue_companies);
	EXPECT_EQ(l->rated_companies, before.rated_companies);
	EXPECT_EQ(l->unwelcome_months[2], 4);
	EXPECT_EQ(l->company_rating[1], -321);
	EXPECT_EQ(l->passengers_last_month, 100000u);
	EXPECT_EQ(l->mail_moved_this_month, 77u);
	EXPECT_EQ(l->passengers_moved_share, 200);
	EXPECT_EQ(l->food_last_month, 9);
	EXPECT_EQ(l->water_this_month, 8);
	EXPECT_EQ(l->growth_countdown, 12);
	EXPECT_EQ(l->growth_interval, 34);
	EXPECT_EQ(l->funding_months, 2);
	EXPECT_EQ(l->road_works_months, 5);
	EXPECT_EQ(l->exclusive_company, 1);
	EXPECT_EQ(l->exclusive_months, 7);

	/* A town on the map's border, or one named by nothing the game knows, cannot be played. */
	struct Bad {
		const char *what;
		void (*damage)(Town *t);
	} bad[] = {
	    {"border", [](Town *t) { t->xy = TileXY(0, 30); }},
	    {"style", [](Town *t) { t->name_string = SPECSTR_TOWNNAME_START + 21; }},
	    {"custom name", [](Town *t) { t->name_string = 0x7C05; }},
	};
	for (const Bad &b : bad) {
		SCOPED_TRACE(b.what);
		ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD), SLR_DONE);
		b.damage(GetTown(0));
		std::string broken = dir.File("broken.sav");
		ASSERT_EQ(SaveOrLoad(broken.c_str(), SL_SAVE_GAME), SLR_DONE);
		WaitForSaveThread();
		ProcessSaveThreadMessage();
		EXPECT_EQ(SaveOrLoad(broken.c_str(), SL_LOAD), SLR_RESET_WORLD);
	}
}

} // namespace
