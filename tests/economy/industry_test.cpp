/** @file industry_test.cpp Industry types and their tables, the industry tiles, placement, founding and production. */
#include "core/cargo_table.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/industry_table.h"
#include "economy/town.h"
#include "gfx/sprite_ids.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/news.h"
#include "world/clear.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/tree.h"
#include "world/water.h"
#include "worldgen/genworld.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane_test;

namespace {

/** The graphics range of a type: its group's, the farms sharing 33-38. */
std::pair<uint, uint> GfxRangeOfType(uint type)
{
	// Both farm types have to be answered before the search, because _industry_type_of_group holds
	// one type for a group and so cannot name two types for graphics 33-38.
	if (type == 9 || type == 24) return {33, 38};
	for (uint g = 0; g < NUM_INDUSTRY_TYPES; g++) {
		if (_industry_type_of_group[g] == type) return {_industry_gfx_groups[g].first, _industry_gfx_groups[g].last};
	}
	// An empty range, low above high. The layout test's ASSERT_LE(lo, hi) turns it into a failure
	// for a type that no group names.
	return {255, 0};
}

/** A flat world with one town in its middle. */
struct IndustryWorld {
	Scenario s;
	Town *town;

	explicit IndustryWorld(uint size = 64, uint climate = 0) : s(ScenarioOptions{size, size, climate})
	{
		// These settings are globals, so a test that wants other values has to set them after it
		// has constructed the world. Set earlier, they would be overwritten here.
		_patch_settings.smooth_economy = true;
		_patch_settings.multiple_industry_per_town = false;
		_patch_settings.same_industry_close = false;
		_patch_settings.build_rawmaterial_ind = false;
		_patch_settings.oil_refinery_limit = 16;
		town = AddTown(size / 2, size / 2, 2000);
	}

	Town *AddTown(uint x, uint y, uint32 inhabitants)
	{
		// The loop has no end condition: when no slot is free it reaches the pool size, adds a
		// block and takes the first slot of that block. Just the position and the inhabitants are
		// filled in, so a test that needs houses has to set those tiles itself.
		for (uint i = 0;; i++) {
			if (i >= GetTownPoolSize()) AddPoolBlock(&_Town_pool);
			Town *t = GetTown(i);
			if (IsValidTown(t)) continue;
			t->xy = s.Tile(x, y);
			t->inhabitants = inhabitants;
			return t;
		}
	}

	Industry *Build(uint type, uint x, uint y, uint layout = 0)
	{
		const IndustrySpec *spec = GetIndustrySpec(type);
		// Cleared before the attempt, so that an error read afterwards belongs to this build and
		// not to an earlier one.
		_last_error_string = STR_NO_ERROR;
		// Calls the placement code directly rather than the founding command, so no company pays
		// and build_rawmaterial_ind is not in the way. The layout must be below spec->num_table,
		// since it is used as an index unchecked.
		return CreateIndustry(s.Tile(x, y), type, CMDF_EXECUTE, spec, spec->table[layout]);
	}

	/** The tile loop of an industry tile, as the map's tile loop calls it. */
	void Loop(TileIndex t, uint times = 1)
	{
		// Calls the handler for this one tile, so nothing else in the world advances: twelve calls
		// age one tile by twelve loops and leave its neighbours as they were.
		for (uint n = 0; n < times; n++) _tile_type_handlers[MP_INDUSTRY]->tile_loop(t);
	}

	/** Completes every tile of the industry. */
	void Complete(const Industry *i)
	{
		for (uint y = 0; y < i->height; y++)
			for (uint x = 0; x < i->width; x++) {
				TileIndex t = i->xy + TileDiffXY((int)x, (int)y);
				// Width and height describe a bounding box, which may also cover land or tiles of
				// another industry, hence the check of type and index. Writing m1 directly skips
				// the twelve loops that construction takes.
				if (IsTileType(t, MP_INDUSTRY) && GetIndustryIndex(t) == i->index) _m[t].m1 = INDUSTRY_COMPLETED | 3;
			}
	}
};

/** A watch on the news ring: which strings were added since it started. */
struct NewsWatch {
	// Taken when the watch is constructed, so the watch has to be created just before the call
	// whose news is wanted.
	uint8 latest = _latest_news;

	bool Added(uint16 string) const
	{
		uint8 i = latest;
		for (uint n = 0; n < MAX_NEWS && i != _latest_news; n++) {
			// Walks from the entry after the remembered one to the newest, wrapping at MAX_NEWS.
			// With 4 remembered and 6 newest it looks at 5 and 6. If the ring was empty at the
			// start there is no entry to step on from, so the walk begins at the oldest one.
			i = latest == NEWS_NONE && n == 0 ? _oldest_news : (uint8)((i + 1) % MAX_NEWS);
			if (_news_ring[i].string == string) return true;
			if (i == _latest_news) break;
		}
		return false;
	}
};

} // namespace

/* ---- tables ---- */

TEST(IndustryTable, LayoutsUseTheirTypesGraphicsAndAddUpToTheTypeTable)
{
	uint layouts = 0;
	for (uint type = 0; type < NUM_INDUSTRY_TYPES; type++) {
		SCOPED_TRACE(type);
		const IndustrySpec *spec = GetIndustrySpec(type);
		auto [lo, hi] = GfxRangeOfType(type);
		ASSERT_LE(lo, hi);
		layouts += spec->num_table;
		for (uint n = 0; n < spec->num_table; n++) {
			std::set<std::pair<int, int>> seen;
			bool base = false;
			// A dx of -128 ends a layout's list; it is no position and must not be read as an
			// entry.
			for (const IndustryTileTable *it = spec->table[n]; it->dx != -128; it++) {
				EXPECT_TRUE(seen.insert({it->dx, it->dy}).second) << "two entries on one tile";
				// Ring entries carry a marker instead of building graphics, so they would fail the
				// range check. They still take part in the duplicate check above.
				if (it->gfx == INDUSTRY_WATER_RING) continue;
				EXPECT_GE(it->gfx, lo);
				EXPECT_LE(it->gfx, hi);
				if (it->dx == 0 && it->dy == 0) base = true;
			}
			/* The base tile carries a building: the record's tile is one of the industry's. */
			EXPECT_TRUE(base);
		}
	}
	// The total over all types. Adding or removing a layout in the tables means changing this
	// number too.
	EXPECT_EQ(layouts, 60u);
}

TEST(IndustryTable, OilRigStandsInOpenSeaWithItsStationPair)
{
	const IndustrySpec *spec = GetIndustrySpec(5);
	ASSERT_EQ(spec->num_table, 1);
	std::set<std::pair<int, int>> buildings, ring;
	for (const IndustryTileTable *it = spec->table[0]; it->dx != -128; it++) {
		(it->gfx == INDUSTRY_WATER_RING ? ring : buildings).insert({it->dx, it->dy});
	}
	ASSERT_FALSE(ring.empty());
	for (auto [x, y] : buildings) {
		for (int dy = -1; dy <= 1; dy++)
			for (int dx = -1; dx <= 1; dx++) {
				std::pair<int, int> n{x + dx, y + dy};
				// Checks the building and its eight neighbours, diagonals included. The building's
				// own tile passes trivially because it is in the set, which spares the loops a
				// special case.
				EXPECT_TRUE(buildings.count(n) || ring.count(n)) << "building " << x << "," << y << " touches land";
			}
	}
	uint pairs = 0;
	for (const IndustryTileTable *a = spec->table[0]; a->dx != -128; a++) {
		for (const IndustryTileTable *b = spec->table[0]; b->dx != -128; b++) {
			// Compares ordered pairs, so two tiles one above the other along y count once, from
			// the one with the smaller y. TheOilRigGetsItsStationWhenItsLegsStand relies on this
			// step: it runs the loop of (4, 4) and expects the station on (4, 5).
			if (a->gfx == 24 && b->gfx == 24 && b->dx == a->dx && b->dy == a->dy + 1) pairs++;
		}
	}
	EXPECT_EQ(pairs, 1u);
}

TEST(IndustryTable, TileAcceptanceIsTheTypesAcceptance)
{
	for (uint type = 0; type < NUM_INDUSTRY_TYPES; type++) {
		SCOPED_TRACE(type);
		const IndustrySpec *spec = GetIndustrySpec(type);
		std::set<uint> want, got;
		for (uint8 c : spec->accepts_cargo)
			if (c != CT_NO_CARGO) want.insert(c);
		for (uint n = 0; n < spec->num_table; n++)
			for (const IndustryTileTable *it = spec->table[n]; it->dx != -128; it++) {
				if (it->gfx == INDUSTRY_WATER_RING) continue;
				for (uint8 c : _industry_section_accepts[it->gfx])
					if (c != CT_NO_CARGO) got.insert(c);
			}
		// The tiles of all layouts are pooled before comparing. An extra cargo on any tile fails,
		// and so does a cargo of the type that no tile takes, but a single layout lacking one of
		// the cargoes would pass.
		EXPECT_EQ(got, want);
	}
}

TEST(IndustryTable, DrawingRecordsPointAtIndustrySpritesAndFitTheirTiles)
{
	for (uint gfx = 0; gfx < NUM_INDUSTRY_GFX; gfx++) {
		for (uint stage = 0; stage < 4; stage++) {
			SCOPED_TRACE(::testing::Message() << "gfx " << gfx << " stage " << stage);
			// Four records follow each other for one graphics number, one per stage: graphics 10
			// at stage 3 is record 43.
			const IndustryDrawTileStruct &d = _industry_draw_tile_data[gfx * 4 + stage];
			SpriteID b = d.building & SPRITE_MASK;
			EXPECT_GE(b, SPR_INDUSTRY_FIRST);
			EXPECT_LE(b, SPR_INDUSTRY_LAST);
			// A tile measures 16 units along each side, so a box starting at 4 may be at most 12
			// wide before it reaches into the next tile.
			EXPECT_LE(d.subtile_x + d.width, 16);
			EXPECT_LE(d.subtile_y + d.depth, 16);
			SpriteID g = d.ground & SPRITE_MASK;
			EXPECT_TRUE((g >= SPR_INDUSTRY_FIRST && g <= SPR_INDUSTRY_LAST) || g == SPR_FLAT_GRASS_TILE || g == SPR_FLAT_WATER_TILE);
			// Holds in both directions: the five listed graphics must have a draw_proc at stage 3,
			// and all other records must have none.
			EXPECT_EQ(d.draw_proc != 0, stage == 3 && (gfx == 174 || gfx == 165 || gfx == 162 || gfx == 143 || gfx == 10));
		}
	}
	for (const IndustryAnimFrames &a : _industry_anim_frames) EXPECT_LT(SPR_INDUSTRY_ANIM + a.first + a.frames - 2, SPR_INDUSTRY_ANIM_USED);
	EXPECT_LE(SPR_INDUSTRY_ANIM_USED - 1, SPR_INDUSTRY_LAST);
}

TEST(IndustryTable, GroupsOfTilesAndTypesOfIndustries)
{
	IndustryWorld w;
	Industry *farm = w.Build(9, 10, 10);
	ASSERT_NE(farm, nullptr);
	// This tile lies outside the farm's layout and is turned into an industry tile by hand. Its
	// graphics can then be varied while m2 keeps pointing at the farm.
	TileIndex t = w.s.Tile(20, 40);
	struct Case {
		uint gfx, group;
	} cases[] = {{125, 24}, {33, 7}, {0, 0}, {16, 3}, {174, 35}, {58, 12}, {89, 16}};
	for (const Case &c : cases) {
		SetTileType(t, MP_INDUSTRY);
		_m[t].m2 = farm->index;
		_m[t].m5 = (uint8)c.gfx;
		EXPECT_EQ(FindIndustryGroupOfTile(t), c.group) << c.gfx;
		/* The type follows the tile's industry, whatever its graphics. */
		EXPECT_EQ(FindIndustryTypeOfTile(t), 9u);
	}
	_m[t].m5 = 200;
	EXPECT_EQ(FindIndustryGroupOfTile(t), NO_INDUSTRY_GROUP);
	// No industry was created with this index, so the lookup has to answer 255 instead of the type
	// of an unused record.
	_m[t].m2 = 999;
	EXPECT_EQ(FindIndustryTypeOfTile(t), 255u);
}

/* ---- tiles ---- */

TEST(IndustryTiles, ConstructionTakesTwelveLoopsAndGeneratedOnesCompleteAtOnce)
{
	IndustryWorld w;
	Industry *i = w.Build(1, 10, 10);
	ASSERT_NE(i, nullptr);
	EXPECT_EQ(i->width, 2);
	EXPECT_EQ(i->height, 2);
	TileIndex t = i->xy;
	for (uint n = 1; n < 12; n++) {
		w.Loop(t);
		ASSERT_FALSE(IsIndustryCompleted(t)) << n;
		// Integer division gives the expected stage: 0 for loops 1 to 3, 1 for loops 4 to 7 and 2
		// for loops 8 to 11. The twelfth loop, below, completes the tile.
		EXPECT_EQ(GetIndustryConstructionStage(t), n / 4);
	}
	w.Loop(t);
	EXPECT_TRUE(IsIndustryCompleted(t));

	_world_generation_active = true;
	Industry *g = w.Build(11, 40, 10);
	// Switched off again before the assertion: a failing ASSERT leaves the test at once, and the
	// global flag would stay set for the tests that follow.
	_world_generation_active = false;
	ASSERT_NE(g, nullptr);
	EXPECT_EQ(_m[g->xy].m1, 0x1E);
	/* Last month's production looks like a month of work already. */
	EXPECT_EQ(g->last_month_production[0], g->production_rate[0] * 8);
	w.Loop(g->xy);
	EXPECT_TRUE(IsIndustryCompleted(g->xy));
}

TEST(IndustryTiles, AForestTileGivesItsTreesThenGrowsThemAgain)
{
	IndustryWorld w;
	Owner c = w.s.AddCompany();
	w.s.SetMoney(c, 10000000);
	w.s.Company(c).rail_types = 1;
	_patch_settings.station_spread = 12;
	Industry *i = w.Build(3, 10, 10);
	ASSERT_NE(i, nullptr);
	w.Complete(i);
	// A station close to the forest gives the cargo somewhere to go. Without it nothing could be
	// counted as transported further down. The company has its money and rail type by now because
	// this goes through the real building command.
	ASSERT_TRUE(w.s.Do(w.s.Tile(10, 16), CMD_CONSTRUCT_RAIL_STATION, 65792, 0)) << std::hex << w.s.LastError();
	TileIndex t = i->xy;
	ASSERT_EQ(GetIndustryGfx(t), 16u);

	i->cargo_waiting[0] = 300;
	w.Loop(t);
	/* Taken once, the trees are felled and regrow: graphics 16 again, back at stage 0 in the same loop. */
	EXPECT_EQ(GetIndustryGfx(t), 16u);
	EXPECT_EQ(_m[t].m1, 0);
	// One loop hands over at most 255 units, so 300 waiting leaves 45.
	EXPECT_EQ(i->cargo_waiting[0], 45);
	EXPECT_EQ(i->this_month_production[0], 255);
	EXPECT_GT(i->this_month_transported[0], 0);

	/* No cargo leaves this tile while it grows. */
	i->cargo_waiting[0] = 300;
	// Eleven loops without a hand-over while the tile grows. The twelfth completes it, and only
	// the thirteenth takes cargo again.
	for (uint n = 0; n < 11; n++) {
		w.Loop(t);
		ASSERT_EQ(i->cargo_waiting[0], 300) << n;
	}
	w.Loop(t);
	EXPECT_TRUE(IsIndustryCompleted(t));
	w.Loop(t);
	EXPECT_EQ(i->cargo_waiting[0], 45);
}

TEST(IndustryTiles, TheSeaTakesEveryIndustryButTheOilRigAndCompaniesNone)
{
	IndustryWorld w;
	Owner c = w.s.AddCompany();
	w.s.SetMoney(c, 10000000);
	Industry *mine = w.Build(0, 10, 10);
	ASSERT_NE(mine, nullptr);
	EXPECT_FALSE(w.s.Do(mine->xy, CMD_DEMOLISH_TILE));
	EXPECT_EQ(w.s.LastError(), STR_4800_IN_THE_WAY);

	// The acting player is set directly, as the sea is no company that could be added to the
	// scenario.
	_acting_player = OWNER_SEA;
	EXPECT_TRUE(CommandSucceeded(w.s.Exec(mine->xy, CMD_DEMOLISH_TILE)));
	EXPECT_FALSE(IsValidIndustry(mine));
	EXPECT_TRUE(IsTileType(w.s.Tile(10, 10), MP_CLEAR));
	EXPECT_EQ(_industry_count, 0u);

	/* An industry built on a tile of its own: a fake rig, since the sea spares rigs by their type. */
	Industry *rig = w.Build(1, 20, 20);
	ASSERT_NE(rig, nullptr);
	// The type is changed after building because a real rig cannot be placed on land. The refusal
	// below therefore depends on the type in the record, not on the tiles' graphics.
	rig->type = 5;
	EXPECT_TRUE(CommandFailed(w.s.Exec(rig->xy, CMD_DEMOLISH_TILE)));
	EXPECT_TRUE(IsValidIndustry(rig));

	/* The cheat lets a company clear it. */
	w.s.ActAs(c);
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 1;
	EXPECT_TRUE(w.s.Do(rig->xy, CMD_DEMOLISH_TILE));
	// The cheat is a global and must go back to 0 for later tests. The line before uses EXPECT
	// rather than ASSERT, so this is reached even when the demolition fails.
	_cheats[CHEAT_MAGIC_BULLDOZER].value = 0;
	EXPECT_FALSE(IsValidIndustry(rig));
}

TEST(IndustryTiles, AFreedItemIsReusedWithItsIndex)
{
	IndustryWorld w;
	Industry *a = w.Build(1, 10, 10);
	Industry *b = w.Build(0, 40, 40);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	uint16 index = a->index;
	DismantleIndustry(a);
	// Dismantling clears the map, and the zero position is what marks the record as free. The
	// order matters, since the position is still needed to find the tiles.
	a->xy = 0;
	Industry *c = AllocateIndustry();
	EXPECT_EQ(c, a);
	EXPECT_EQ(c->index, index);
	// Allocation hands out the record with its position still 0. It counts as free until the
	// caller stores a position.
	EXPECT_EQ(c->xy, 0u);
	EXPECT_EQ(b->index, index + 1);
}

TEST(IndustryTiles, TheOilRigGetsItsStationWhenItsLegsStand)
{
	IndustryWorld w(64);
	for (uint y = 1; y < 20; y++)
		for (uint x = 1; x < 20; x++) MakeWater(w.s.Tile(x, y), OWNER_SEA);
	Industry *rig = w.Build(5, 4, 4);
	ASSERT_NE(rig, nullptr) << std::hex << w.s.LastError();
	/* The ring stays sea. */
	EXPECT_TRUE(IsTileType(w.s.Tile(3, 3), MP_WATERWAY));
	// Looping this one tile is enough: on completion it creates the station on its neighbour,
	// which got no loops of its own. Dismantling the rig has to take that station away as well.
	w.Loop(w.s.Tile(4, 4), 12);
	EXPECT_TRUE(IsTileType(w.s.Tile(4, 5), MP_STATION));
	EXPECT_EQ(_m[w.s.Tile(4, 5)].m5, GFX_OILRIG);
	DismantleIndustry(rig);
	rig->xy = 0;
	EXPECT_FALSE(IsTileType(w.s.Tile(4, 5), MP_STATION));
	EXPECT_FALSE(IsTileType(w.s.Tile(4, 4), MP_INDUSTRY));
}

/* ---- placement ---- */

TEST(IndustryPlacement, RulesOfTheTypes)
{
	// Most cases stand in pairs on either side of a limit. On the 64-tile map x = 60 is accepted
	// and 61 refused; for rule 7 a height of 4 levels is accepted and 5 refused.
	struct Case {
		const char *what;
		uint climate, type, x, y;
		uint height;  ///< land raised to this many levels
		uint zone;    ///< tropic zone of every tile
		uint8 snow;   ///< snow line
		uint16 error; ///< STR_NO_ERROR: built
	} cases[] = {
	    {"rule 0", 0, 1, 10, 10, 0, 0, 0, STR_NO_ERROR},
	    {"rule 1 low", 1, 3, 10, 10, 0, 0, 8, STR_4831_CAN_ONLY_BE_BUILT},
	    {"rule 1 high", 1, 3, 10, 10, 4, 0, 16, STR_NO_ERROR},
	    {"rule 2 inland", 0, 4, 24, 24, 0, 0, 0, STR_483B_CAN_ONLY_BE_BUILT},
	    {"rule 2 coast", 0, 4, 4, 20, 0, 0, 0, STR_NO_ERROR},
	    {"rule 3 snow", 1, 9, 10, 10, 0, 0, 8, STR_025C_SITE_UNSUITABLE},
	    {"rule 3 green", 1, 9, 10, 10, 0, 0, 40, STR_NO_ERROR},
	    {"rule 4 desert", 2, 19, 10, 10, 0, TROPICZONE_DESERT, 0, STR_025C_SITE_UNSUITABLE},
	    {"rule 4 normal", 2, 19, 10, 10, 0, TROPICZONE_NORMAL, 0, STR_NO_ERROR},
	    {"rule 5 desert", 2, 21, 10, 10, 0, TROPICZONE_DESERT, 0, STR_NO_ERROR},
	    {"rule 5 normal", 2, 21, 10, 10, 0, TROPICZONE_NORMAL, 0, STR_032A_CAN_ONLY_BE_BUILT},
	    {"rule 6 forest", 2, 25, 10, 10, 0, TROPICZONE_RAINFOREST, 0, STR_NO_ERROR},
	    {"rule 6 normal", 2, 25, 10, 10, 0, TROPICZONE_NORMAL, 0, STR_0329_CAN_ONLY_BE_BUILT},
	    {"rule 7 low", 3, 34, 10, 10, 4, 0, 0, STR_NO_ERROR},
	    {"rule 7 high", 3, 34, 10, 10, 5, 0, 0, STR_025C_SITE_UNSUITABLE},
	    {"rule 8 on land", 0, 5, 4, 4, 0, 0, 0, STR_025C_SITE_UNSUITABLE},
	    {"x = 1", 0, 1, 1, 10, 0, 0, 0, STR_025C_SITE_UNSUITABLE},
	    {"y = 1", 0, 1, 10, 1, 0, 0, 0, STR_025C_SITE_UNSUITABLE},
	    {"x = size - 3", 0, 1, 61, 10, 0, 0, 0, STR_025C_SITE_UNSUITABLE},
	    {"x = size - 4", 0, 1, 60, 10, 0, 0, 0, STR_NO_ERROR},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// A new world for each case, so that an industry built by one case cannot make the next
		// fail for being too close.
		IndustryWorld w(64, c.climate);
		if (c.height != 0) w.s.ShapeLand([&](uint, uint) { return c.height; });
		for (TileIndex t = 0; t < MapSize(); t++) SetTropicZone(t, c.zone);
		_opt.snow_line = (uint8)(c.snow * 8 / 8);
		Industry *i = w.Build(c.type, c.x, c.y);
		if (c.error == STR_NO_ERROR) {
			EXPECT_NE(i, nullptr) << std::hex << _last_error_string;
		} else {
			EXPECT_EQ(i, nullptr);
			EXPECT_EQ(_last_error_string, c.error) << std::hex << _last_error_string;
			// A refused placement must not leave a counted record behind.
			EXPECT_EQ(_industry_count, 0u);
		}
	}
}

TEST(IndustryPlacement, NeighboursAndTowns)
{
	IndustryWorld w;
	ASSERT_NE(w.Build(1, 10, 10), nullptr);
	/* A coal mine may not stand within 14 tiles of a power station, nor another power station. */
	EXPECT_EQ(w.Build(0, 24, 10), nullptr);
	EXPECT_EQ(_last_error_string, STR_047B_TOO_CLOSE_TO_ANOTHER);
	EXPECT_EQ(w.Build(1, 10, 24), nullptr);
	EXPECT_EQ(_last_error_string, STR_047B_TOO_CLOSE_TO_ANOTHER);
	/* Farther away the type is the same near one town. */
	EXPECT_EQ(w.Build(1, 40, 40), nullptr);
	// At (40, 40) the distance rule no longer applies, but the world has a single town and that
	// town already has a power station, so the other error appears.
	EXPECT_EQ(_last_error_string, STR_02AC_ONLY_ONE_OF_THESE);
	_patch_settings.multiple_industry_per_town = true;
	EXPECT_NE(w.Build(1, 40, 40), nullptr);
	EXPECT_NE(w.Build(0, 30, 10), nullptr);
	EXPECT_EQ(_industry_count, 3u);
}

TEST(IndustryPlacement, TownsTheTypesNeed)
{
	IndustryWorld w;
	/* The bank stands on houses of a town of 1200 or more. */
	for (uint x = 20; x < 22; x++) SetTileType(w.s.Tile(x, 20), MP_HOUSE);
	w.town->inhabitants = 1000;
	EXPECT_EQ(w.Build(12, 20, 20), nullptr);
	EXPECT_EQ(_last_error_string, STR_02C5_CAN_ONLY_BE_BUILT);
	// Exactly 1200 is enough. The later attempt at (40, 40) fails with the same error although the
	// town is large enough, because there are no houses under it.
	w.town->inhabitants = 1200;
	EXPECT_NE(w.Build(12, 20, 20), nullptr);
	EXPECT_EQ(w.Build(12, 40, 40), nullptr);
	EXPECT_EQ(_last_error_string, STR_02C5_CAN_ONLY_BE_BUILT);

	/* Without any town there is no industry. */
	w.town->xy = 0;
	// A position of 0 makes the town record invalid, and it was the only one in this world.
	EXPECT_EQ(w.Build(1, 10, 10), nullptr);
}

TEST(IndustryPlacement, FoundingByCommand)
{
	IndustryWorld w(64, 2);
	Owner c = w.s.AddCompany();
	w.s.SetMoney(c, 100000000);
	for (TileIndex t = 0; t < MapSize(); t++) SetTropicZone(t, TROPICZONE_RAINFOREST);
	/* Raw producers need the setting; the timber mill never does; no type past the table. */
	EXPECT_TRUE(CommandFailed(w.s.Test(w.s.Tile(10, 10), CMD_FOUND_INDUSTRY, 11)));
	EXPECT_TRUE(CommandFailed(w.s.Test(w.s.Tile(10, 10), CMD_FOUND_INDUSTRY, 37)));
	EXPECT_TRUE(CommandFailed(w.s.Test(w.s.Tile(10, 10), CMD_FOUND_INDUSTRY, 0xFFFFFFFF)));
	/* A type of another climate. */
	EXPECT_TRUE(CommandFailed(w.s.Test(w.s.Tile(10, 10), CMD_FOUND_INDUSTRY, 0)));
	int64 before = w.s.Company(c).money;
	EXPECT_TRUE(w.s.Do(w.s.Tile(10, 10), CMD_FOUND_INDUSTRY, 25));
	EXPECT_EQ(before - w.s.Company(c).money, GetIndustryBuildCost(25));
	// The shift comes before the multiplication and drops the low five bits of the price. A price
	// of 1000 gives 31 and a cost of 527, whereas multiplying first would give 531.
	EXPECT_EQ(GetIndustryBuildCost(25), 17 * (_live_prices[48] >> 5));
	_patch_settings.build_rawmaterial_ind = true;
	EXPECT_TRUE(w.s.Do(w.s.Tile(40, 10), CMD_FOUND_INDUSTRY, 11));
	EXPECT_EQ(_industry_count, 2u);
}

TEST(IndustryPlacement, CountsOfANewWorldFollowItsSize)
{
	// Type 3 follows the area: 5 on a 256 map become 20 on a 512 one, which has four times the
	// tiles. Types 4 and 5 get 10 there, half as many. The 64 map still gets one rather than
	// rounding down to none.
	struct Case {
		uint size, column, type, count;
	} cases[] = {{256, 5, 3, 5}, {512, 5, 3, 20}, {512, 5, 4, 10}, {512, 5, 5, 10}, {256, 11, 3, 0}, {64, 4, 3, 1}};
	for (const Case &c : cases) {
		Scenario s(ScenarioOptions{c.size, c.size});
		_opt.diff.number_industries = 2;
		EXPECT_EQ(ScaledIndustryCount(c.column, c.type), c.count) << c.size << " " << c.type;
		_opt.diff.number_industries = 0;
		EXPECT_EQ(ScaledIndustryCount(c.column, c.type), 0u);
	}
}

TEST(IndustryPlacement, ANewWorldGetsItsIndustriesAndTheFarmsTheirFields)
{
	IndustryWorld w(256);
	w.AddTown(60, 60, 500);
	w.AddTown(200, 60, 500);
	w.AddTown(60, 200, 500);
	w.AddTown(200, 200, 500);
	_opt.diff.number_industries = 2;
	_patch_settings.multiple_industry_per_town = true;
	_world_generation_active = true;
	CreateInitialIndustries();
	_world_generation_active = false;
	EXPECT_GT(_industry_count, 20u);
	uint farms = 0, fields = 0;
	for (uint n = 0; n < GetIndustryPoolSize(); n++) {
		const Industry *i = GetIndustry(n);
		if (!IsValidIndustry(i)) continue;
		EXPECT_TRUE((GetIndustrySpec(i->type)->climate_availability & 1) != 0);
		EXPECT_GE(TileX(i->xy), 2u);
		// The same edge rule as in RulesOfTheTypes: the size less 4, here 256 - 4 = 252.
		EXPECT_LE(TileX(i->xy), 252u);
		if (i->type == 9) farms++;
	}
	for (TileIndex t = 0; t < MapSize(); t++) fields += IsTileType(t, MP_CLEAR) && GetClearGround(t) == CLEAR_FIELDS;
	EXPECT_GT(farms, 0u);
	// An average over all farms, not a promise for a single one: with 3 farms there must be more
	// than 48 field tiles.
	EXPECT_GT(fields, 16u * farms);
}

TEST(IndustryPlacement, FieldsStayOnTheMapAndNeedMostlyFreeLand)
{
	IndustryWorld w(64);
	Industry *farm = w.Build(9, 2, 2);
	ASSERT_NE(farm, nullptr);
	/* Fields near the corner of the map are cut at the edge; nothing lands in the far rows. */
	for (uint n = 0; n < 200; n++) CreateFarmFieldNearIndustry(farm);
	for (uint x = 0; x < 64; x++) {
		// Row and column 63 are the void edge of the map. A field written there would replace the
		// void type, which is what this would catch.
		EXPECT_TRUE(IsTileType(w.s.Tile(x, 63), MP_VOID));
		EXPECT_TRUE(IsTileType(w.s.Tile(63, x), MP_VOID));
	}
}

TEST(IndustryPlacement, AFieldNeedsMostlyFreeLand)
{
	IndustryWorld w(64);
	Industry *farm = w.Build(9, 30, 30);
	ASSERT_NE(farm, nullptr);
	/* Houses everywhere but the farm: no field finds room. */
	for (TileIndex t = 0; t < MapSize(); t++)
		if (IsTileType(t, MP_CLEAR)) SetTileType(t, MP_HOUSE);
	for (uint n = 0; n < 100; n++) CreateFarmFieldNearIndustry(farm);
	uint fields = 0;
	// After the farm was built, all clear tiles, its first fields included, were turned into
	// houses. Any clear tile found now must therefore come from a field created since.
	for (TileIndex t = 0; t < MapSize(); t++) fields += IsTileType(t, MP_CLEAR);
	EXPECT_EQ(fields, 0u);
}

/* ---- production ---- */

TEST(IndustryProduction, RateEvery256TicksUpToTheCap)
{
	IndustryWorld w;
	Industry *i = w.Build(0, 10, 10);
	ASSERT_NE(i, nullptr);
	i->production_rate[0] = 10;
	// The counter runs down, so this tick brings it to 0, a multiple of 256, and production
	// happens at once. The 255 ticks after it pass without any, and the next one produces again.
	i->counter = 1;
	i->cargo_waiting[0] = 100;
	RunIndustriesTick();
	EXPECT_EQ(i->cargo_waiting[0], 110);
	for (uint n = 0; n < 255; n++) RunIndustriesTick();
	EXPECT_EQ(i->cargo_waiting[0], 110);
	i->cargo_waiting[0] = 65530;
	RunIndustriesTick();
	// 65530 + 10 would be 65540, which does not fit in 16 bits. The stock has to stop at 65535
	// instead of wrapping round to 4.
	EXPECT_EQ(i->cargo_waiting[0], 65535);
}

TEST(IndustryProduction, HandOverAboveTheMinimumAndHalvedInARecession)
{
	// In a recession the count is halved and rounded up, (255 + 1) / 2 = 128, but the full 255
	// units still leave the stock. That is why 45 are kept in both cases with 300 waiting.
	struct Case {
		uint waiting;
		int32 fluct;
		uint produced, kept;
	} cases[] = {{5, 1, 0, 5}, {6, 1, 6, 0}, {300, 1, 255, 45}, {300, 0, 128, 45}};
	for (const Case &c : cases) {
		IndustryWorld w;
		Industry *i = w.Build(0, 10, 10);
		ASSERT_NE(i, nullptr);
		w.Complete(i);
		_economy.fluct = c.fluct;
		i->cargo_waiting[0] = (uint16)c.waiting;
		w.Loop(i->xy + TileDiffXY(1, 0));
		EXPECT_EQ(i->this_month_production[0], c.produced) << c.waiting;
		EXPECT_EQ(i->cargo_waiting[0], c.kept) << c.waiting;
		// The economy state is a global that outlives the world of this case.
		_economy.fluct = 1;
	}
}

TEST(IndustryProduction, MonthlyFiguresAndTheSmoothDrift)
{
	IndustryWorld w;
	Industry *i = w.Build(0, 10, 10);
	ASSERT_NE(i, nullptr);
	i->this_month_production[0] = 200;
	i->this_month_transported[0] = 150;
	RunIndustriesMonthly();
	EXPECT_EQ(i->last_month_production[0], 200);
	EXPECT_EQ(i->last_month_transported[0], 150);
	// The share is kept in 256ths, not in percent: 150 * 256 / 200 = 192, that is 75 %.
	EXPECT_EQ(i->last_month_pct_transported[0], 192);
	EXPECT_EQ(i->this_month_production[0], 0);
	EXPECT_EQ(i->last_prod_year, _this_year);

	/* A rate that drifts by more than 9 % makes the news, a smaller step none. */
	uint big = 0, small = 0;
	for (uint month = 0; month < 3000 && (big == 0 || small == 0); month++) {
		// Reset every month so that the difference from 100 is the change in percent. The drift is
		// random, so the loop runs until it has seen both a large and a small step, or gives up
		// after 3000 months.
		i->production_rate[0] = 100;
		i->prod_level = 16;
		NewsWatch news;
		RunIndustriesMonthly();
		// The industry may close during the monthly step, and its record must not be read after
		// that. The counts below the loop then decide whether enough was seen.
		if (!IsValidIndustry(i)) break;
		int c = (int)i->production_rate[0] - 100;
		if (c == 0) continue;
		bool told = news.Added(c > 0 ? STR_483C_PRODUCTION_AT_UP : STR_483D_PRODUCTION_AT_DOWN);
		if (std::abs(c) > 9) {
			big++;
			EXPECT_TRUE(told) << c;
		} else {
			small++;
			EXPECT_FALSE(told) << c;
		}
	}
	EXPECT_GT(big, 0u);
	EXPECT_GT(small, 0u);
}

TEST(IndustryProduction, ClassicChangesDoubleAndHalveUntilClosure)
{
	IndustryWorld w;
	_patch_settings.smooth_economy = false;
	Industry *i = w.Build(0, 10, 10);
	ASSERT_NE(i, nullptr);
	std::set<uint> levels;
	bool closed = false;
	for (uint month = 0; month < 3000 && !closed; month++) {
		uint8 level = i->prod_level;
		RunIndustriesMonthly();
		if (!IsValidIndustry(i)) {
			/* Closing comes from level 0, set a month earlier at level 4. */
			EXPECT_EQ(level, 0);
			closed = true;
			break;
		}
		levels.insert(i->prod_level);
		// The last part is true for powers of two only: 16 & 15 is 0, while 24 & 23 is 16. Levels
		// thus run 4, 8, 16 and so on up to 128, with 0 as the mark for closing.
		ASSERT_TRUE(i->prod_level == 0 || (i->prod_level >= 4 && i->prod_level <= 128 && (i->prod_level & (i->prod_level - 1)) == 0))
		    << (uint)i->prod_level;
		if (i->prod_level == 0) {
			// Halving stops at 4: the next step down goes to 0 rather than 2, and the closure
			// follows in the month after.
			EXPECT_EQ(level, 4);
		}
	}
	EXPECT_TRUE(closed);
	EXPECT_TRUE(levels.count(4));
}

TEST(IndustryProduction, IdleProcessorsCloseAfterFiveYears)
{
	for (bool smooth : {true, false}) {
		IndustryWorld w;
		_patch_settings.smooth_economy = smooth;
		Industry *recent = w.Build(2, 10, 10);
		Industry *idle = w.Build(8, 40, 40);
		ASSERT_NE(recent, nullptr);
		ASSERT_NE(idle, nullptr);
		// The two ages lie on either side of the five years. The loop runs the monthly step
		// without advancing the calendar, so the gap stays 4 for this industry however many months
		// pass.
		recent->last_prod_year = _this_year - 4;
		idle->last_prod_year = _this_year - 6;
		for (uint month = 0; month < 4000 && IsValidIndustry(idle); month++) RunIndustriesMonthly();
		EXPECT_FALSE(IsValidIndustry(idle)) << smooth;
		EXPECT_TRUE(IsValidIndustry(recent)) << smooth;
	}
}

TEST(IndustryProduction, NewIndustriesKeepTheirYears)
{
	// Both years lie after 1950 and before 1960, so each run checks both exclusions: no type 11
	// and no type 5.
	for (int32 year : {1951, 1959}) {
		IndustryWorld w;
		_this_year = year;
		_patch_settings.multiple_industry_per_town = true;
		uint founded = 0;
		for (uint month = 0; month < 600; month++) {
			uint before = _industry_count;
			RunIndustriesMonthly();
			// Counts the months in which the total rose. A founding that coincides with a closure
			// goes uncounted, which does no harm, as one such month is enough.
			founded += _industry_count > before;
		}
		// Guards the loop below, which would pass without proving anything if no industry had been
		// founded.
		EXPECT_GT(founded, 0u);
		for (uint n = 0; n < GetIndustryPoolSize(); n++) {
			const Industry *i = GetIndustry(n);
			if (!IsValidIndustry(i)) continue;
			if (year > 1950) {
				EXPECT_NE(i->type, 11);
			}
			if (year < 1960) {
				EXPECT_NE(i->type, 5);
			}
		}
	}
}

TEST(IndustryProduction, TheTimberMillCutsTheNearestTreesEvery512Ticks)
{
	IndustryWorld w(64, 2);
	for (TileIndex t = 0; t < MapSize(); t++) SetTropicZone(t, TROPICZONE_RAINFOREST);
	Industry *mill = w.Build(25, 20, 20);
	ASSERT_NE(mill, nullptr);
	w.Complete(mill);
	TileIndex tree = w.s.Tile(25, 20);
	MakeTree(tree, 0, 1, 3, TREE_GROUND_GRASS, 3);
	// With no production of its own, whatever the mill gains can only come from felled trees.
	mill->production_rate[0] = 0;
	mill->cargo_waiting[0] = 0;
	/* The next 256-tick step lands on a multiple of 512. */
	mill->counter = 0x201;
	RunIndustriesTick();
	EXPECT_EQ(mill->cargo_waiting[0], 45);
	EXPECT_FALSE(IsTileType(tree, MP_TREES));
	// Felling also takes the tile out of the rainforest zone, so cutting changes the land and not
	// just the tile type.
	EXPECT_EQ(GetTropicZone(tree), (uint)TROPICZONE_NORMAL);
	/* Without trees left nothing more comes. */
	mill->counter = 0x201;
	RunIndustriesTick();
	EXPECT_EQ(mill->cargo_waiting[0], 45);
	/* A farm's fields outlive it, belonging to no farm. */
	Industry *farm = w.Build(24, 40, 40);
	ASSERT_NE(farm, nullptr);
	uint fields = 0;
	for (TileIndex t = 0; t < MapSize(); t++) fields += IsTileType(t, MP_CLEAR) && GetClearGround(t) == CLEAR_FIELDS && _m[t].m2 == farm->index;
	ASSERT_GT(fields, 0u);
	DismantleIndustry(farm);
	farm->xy = 0;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (IsTileType(t, MP_CLEAR) && GetClearGround(t) == CLEAR_FIELDS) {
			// Field tiles hold the index of their farm in m2. Since a freed index is given out
			// again, fields that kept it would pass to the next industry in that slot, so it is
			// replaced by 0xFFFF.
			EXPECT_EQ(_m[t].m2, 0xFFFF);
		}
	}
}
