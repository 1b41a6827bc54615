/** @file house_test.cpp The house table, zones, placement, construction, cargo, lifts, renewal, demolition and drawing. */
#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "gfx/sprite_ids.h"
#include "support/draw_calls.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "worldgen/genworld.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace corvane_test;

namespace {

// Drives town buildings through their whole life and compares the map with the town's own figures
// after each step. A Scenario sets up the map first, then MakeTown puts a town on it. Buildings
// come from PlaceTownHouse, where the random choice of type is under test, or straight from
// MakeHouseTile, where a known type is needed and the test enters the town's house count itself.
// Visits, lift steps and demolition then go through the tile handlers and the command system, and
// the results are read back from the tiles and the town record. World generation, economy, cheats
// and display options are globals, so the tests that switch them also put them back.
const HouseTypeTables &H = _house_type_tables;

// Gives the number of tiles a building has beyond its base: 3, 1 or 0. The parts take the type
// numbers right after the base, so type + 1 to type + PartsOf(type) are the parts. For a type that
// is itself a part the result is 0, as parts carry no size flags.
uint PartsOf(uint type)
{
	uint size = H.size_flags[type];
	if (size & BUILDING_4_TILES) return 3;
	if (size & (BUILDING_2_TILES_X | BUILDING_2_TILES_Y)) return 1;
	return 0;
}

/** A town of no buildings with its centre at (x, y). */
Town *MakeTown(uint x, uint y)
{
	// The position must be set before the radii are used, and the radii follow from the house
	// count at this moment. A test that changes house_count afterwards has to call
	// RecomputeTownZoneRadii again, or the zones stay those of the smaller town.
	Town *t = AllocateTownRecord();
	t->xy = TileXY(x, y);
	t->renewal_countdown = 10;
	t->exclusive_company = 255;
	RecomputeTownZoneRadii(t);
	return t;
}

/** Counts the buildings of the town on the map (by their base tiles) and the inhabitants of the complete ones. */
void CountBuildings(const Town *t, uint *buildings, uint32 *inhabitants)
{
	*buildings = 0;
	*inhabitants = 0;
	// Goes over the whole map rather than the town's surroundings, so a tile left behind anywhere
	// shows up as a difference. Parts have a tiles_mask of 0, so a building of four tiles counts
	// once, while the inhabitants are added up tile by tile.
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		if (!IsTileType(tile, MP_HOUSE) || GetTownIndex(tile) != t->index) continue;
		uint type = GetHouseType(tile);
		if (H.tiles_mask[type] & HOUSE_TILE_BASE) ++*buildings;
		if (GetHouseBuildingStage(tile) == HOUSE_STAGE_COMPLETE) *inhabitants += H.inhabitants[type];
	}
}

/** Runs the tile loop's visit of one tile. */
void Visit(TileIndex tile)
{
	// The handler is looked up by what the tile is now, so a visit after a demolition reaches the
	// handler of whatever took the building's place.
	_tile_type_handlers[GetTileType(tile)]->tile_loop(tile);
}

} // namespace

TEST(HouseTable, BuildingsOfSeveralTilesAreFollowedByTheirParts)
{
	// The inner loop relies on the numbering of the types: a base at type 20 with four tiles has
	// its parts at 21, 22 and 23, and type 24 must then be a base again.
	for (uint type = 0; type < NUM_HOUSE_TYPES; type++) {
		SCOPED_TRACE(type);
		uint size = H.size_flags[type];
		if (H.tiles_mask[type] == 0) continue;                  // a part, checked with its base
		static constexpr uint8 MASKS[4] = {0x8, 0xA, 0xC, 0xF}; // one tile, along x, along y, four
		// Turns the size flags into an index for MASKS. Bit 3 stands for the base, bit 1 for the
		// tile at x + 1, bit 2 for the one at y + 1 and bit 0 for the diagonal one, so a building
		// along y has 0x8 + 0x4 = 0xC.
		uint kind = (size & BUILDING_4_TILES) ? 3 : (size & BUILDING_2_TILES_Y) ? 2 : (size & BUILDING_2_TILES_X) ? 1 : 0;
		EXPECT_EQ(H.tiles_mask[type], MASKS[kind]);
		for (uint p = 1; p <= PartsOf(type); p++) {
			// Stops the test here, because the checks below would read past the end of the tables.
			ASSERT_LT(type + p, NUM_HOUSE_TYPES);
			EXPECT_EQ(H.tiles_mask[type + p], 0);
			// Without a zone bit a part cannot be offered as a building of its own.
			EXPECT_EQ(H.availability[type + p] & HZ_ZONES, 0);
			EXPECT_EQ(H.size_flags[type + p] & (BUILDING_2_TILES_X | BUILDING_2_TILES_Y | BUILDING_4_TILES), 0);
			EXPECT_EQ(H.name[type + p], H.name[type]);
		}
		/* The next base follows the last part, so removal finds every base from its parts. */
		uint next = type + PartsOf(type) + 1;
		// The last building of the table has no follower to look at.
		if (next < NUM_HOUSE_TYPES) {
			EXPECT_NE(H.tiles_mask[next], 0);
		}
	}
}

TEST(HouseTable, EveryClimateAndZoneHasAnOrdinaryHouseForAnyYear)
{
	// The sub-arctic counts twice, as land above and below the snow line has separate availability
	// bits. With five zones that makes 25 combinations, and each must offer at least one building.
	static constexpr uint16 CLIMATES[] = {HZ_TEMPERATE, HZ_SUBARCTIC_BELOW, HZ_SUBARCTIC_ABOVE, HZ_SUBTROPIC, HZ_TOYLAND};
	for (uint16 climate : CLIMATES) {
		for (uint zone = 0; zone < 5; zone++) {
			bool found = false;
			for (uint type = 0; type < NUM_HOUSE_TYPES && !found; type++) {
				// Each condition removes a reason why a type might be refused: it needs a single
				// tile, has no first or last year, and is no church, of which a town flag keeps
				// track. What remains can stand in for the types that drop out.
				found = (H.availability[type] & climate) && (H.availability[type] & (1 << zone)) && PartsOf(type) == 0 &&
				        H.min_year[type] == 0 && H.max_year[type] == HOUSE_NO_YEAR_LIMIT && !IsChurchHouseType(type);
			}
			EXPECT_TRUE(found) << "climate " << climate << " zone " << zone;
		}
	}
	/* The special buildings are where the town's flags expect them. */
	for (uint type : {3u, 60u, 61u, 83u, 91u})
		EXPECT_EQ(H.name[type], STR_2014_CHURCH);
	// Compares the whole flag value, not just one bit, so the stadium types may carry no other
	// flag, such as the one for a lift.
	for (uint type : {20u, 32u})
		EXPECT_EQ(H.size_flags[type], BUILDING_4_TILES);
}

TEST(HouseTable, DrawingEntriesShowOurBuildingsAndOnlyTowersHaveLifts)
{
	for (uint type = 0; type < NUM_HOUSE_TYPES; type++) {
		for (uint v = 0; v < 4; v++) {
			// Each type has 16 entries: four variants of four stages. Stage 3 is the complete
			// building, so type 4 in variant 1 ends at entry 4 × 16 + 1 × 4 + 3 = 71.
			const HouseDrawTile &done = _house_draw_table[type * 16 + v * 4 + 3];
			// The entry also carries recolouring bits, which must go before the number is compared
			// with the sprite range.
			uint32 sprite = done.building & SPRITE_MASK;
			EXPECT_TRUE(sprite >= 1444 && sprite < SPR_HOUSE_FIRST_UNUSED) << type;
			EXPECT_EQ(done.draw_proc == HOUSE_DRAW_LIFT, (H.size_flags[type] & BUILDING_HAS_LIFT) != 0) << type;
			for (uint stage = 0; stage < 3; stage++) {
				const HouseDrawTile &site = _house_draw_table[type * 16 + v * 4 + stage];
				EXPECT_EQ(site.draw_proc, HOUSE_DRAW_NONE);
				EXPECT_TRUE(site.building >= SPR_HOUSE_BUILD_FOUNDATION && site.building <= SPR_HOUSE_BUILD_SCAFFOLD_TALL);
			}
		}
		if (H.size_flags[type] & BUILDING_HAS_LIFT) {
			EXPECT_EQ(_house_draw_table[type * 16 + 3].height, HOUSE_LIFT_TOWER_HEIGHT);
		}
	}
}

TEST(HouseZones, SmallTownsReadTheTableLargeOnesTheFormula)
{
	Scenario s;
	Town *t = MakeTown(30, 30);
	struct Case {
		uint16 houses;
		uint32 radii[5];
	};
	// The rows sit on both sides of two changes. From 51 to 52 houses zone 3 appears. From 91 to
	// 92 the table gives way to a formula with b = houses / 8 rounded down: 92 gives b = 11 and
	// the radii b² = 121, 7b = 77, 0, 4b = 44 and 3b = 33. All radii are squared distances, and a
	// radius of 0 means that no tile lies in that zone.
	const Case cases[] = {
	    {0, {4, 0, 0, 0, 0}},
	    {51, {81, 36, 25, 0, 9}},
	    {52, {81, 36, 25, 16, 9}},
	    {91, {121, 81, 0, 49, 36}},
	    {92, {121, 77, 0, 44, 33}},
	    /* b = 256: b² needs 17 bits. */
	    {2048, {65536, 1792, 0, 1024, 768}},
	};
	for (const Case &c : cases) {
		t->house_count = c.houses;
		RecomputeTownZoneRadii(t);
		for (uint i = 0; i < 5; i++)
			EXPECT_EQ(t->zone_radius_sq[i], c.radii[i]) << c.houses << " zone " << i;
	}

	/* Zones by the squared distance: strictly inside a radius, the highest zone wins. */
	t->house_count = 52;
	RecomputeTownZoneRadii(t);
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(30, 30)), 4);
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(33, 30)), 3); // 9: not below 9, below 16
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(34, 30)), 2); // 16
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(35, 30)), 1); // 25
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(39, 30)), 0); // 81
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(50, 50)), 0);
	/* A funded town builds its best in the middle. */
	t->funding_months = 2;
	// The distance is 3² + 4² = 25, which without funding falls in zone 1, being below 36 but not
	// below 25. The radii are not recomputed after funding_months is set, so the lookup itself has
	// to take the funding into account.
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(33, 34)), 4); // 25
	EXPECT_EQ(TownZoneOfTile(t, s.Tile(34, 34)), 1); // 32
}

TEST(HousePlacement, BuildingsAddUpToTheTownsFiguresThroughGrowthAndRemoval)
{
	Scenario s(ScenarioOptions{.width = 64, .height = 64, .starting_year = 1990});
	Town *t = MakeTown(32, 32);
	_world_generation_active = true;
	uint sites = 0;
	uint placed = 0;
	for (uint y = 20; y < 44; y += 2) {
		for (uint x = 20; x < 44; x += 2) {
			// A building of several tiles may already cover a tile that comes later in the grid,
			// so only clear tiles are offered. Each offer is counted as one building, which the
			// comparison with house_count below depends on.
			if (!IsTileType(s.Tile(x, y), MP_CLEAR)) continue;
			PlaceTownHouse(t, s.Tile(x, y));
			// The house count has just grown, so the next building is chosen by the zones of the
			// larger town.
			RecomputeTownZoneRadii(t);
			placed++;
		}
	}
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		// Counts tiles, not buildings, so a four-tile site adds 4. That makes the bound below
		// stricter than a quarter of the buildings.
		if (IsTileType(tile, MP_HOUSE) && GetHouseBuildingStage(tile) != HOUSE_STAGE_COMPLETE) sites++;
	}
	_world_generation_active = false;
	uint buildings;
	uint32 inhabitants;
	CountBuildings(t, &buildings, &inhabitants);
	EXPECT_EQ(buildings, placed);
	EXPECT_EQ(t->house_count, placed);
	EXPECT_EQ(t->inhabitants, inhabitants);
	EXPECT_GT(inhabitants, 0u);
	/* Most buildings of a new world stand complete. */
	EXPECT_LT(sites * 4, placed);

	/* Removing every building from any of its tiles brings the town back to nothing. */
	for (TileIndex tile = MapSize(); tile-- > 0;) {
		// Going down from the highest index meets the far tile of a building before its base, so
		// the removal has to find the base from a part. It must also clear all the other tiles at
		// once: any tile left over would be met later and taken off the town's figures a second
		// time.
		if (IsTileType(tile, MP_HOUSE)) RemoveTownBuilding(t, tile);
	}
	EXPECT_EQ(t->house_count, 0);
	EXPECT_EQ(t->inhabitants, 0u);
	EXPECT_EQ(t->town_flags & (TOWNF_HAS_CHURCH | TOWNF_HAS_STADIUM), 0);
}

TEST(HousePlacement, WorldGenerationCompletesAboutNineInTen)
{
	Scenario s(ScenarioOptions{.width = 128, .height = 128, .starting_year = 1990});
	Town *t = MakeTown(64, 64);
	_world_generation_active = true;
	uint complete = 0;
	uint total = 0;
	for (uint y = 2; y < 126; y += 3) {
		for (uint x = 2; x < 126; x += 3) {
			if (!IsTileType(s.Tile(x, y), MP_CLEAR)) continue;
			PlaceTownHouse(t, s.Tile(x, y));
		}
	}
	// Must be off before the last step of this test, which expects a new building to start as a
	// site.
	_world_generation_active = false;
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		// Only bases are counted, so a building of four tiles weighs no more in the ratio than a
		// cottage.
		if (!IsTileType(tile, MP_HOUSE) || !(H.tiles_mask[GetHouseType(tile)] & HOUSE_TILE_BASE)) continue;
		total++;
		if (GetHouseBuildingStage(tile) == HOUSE_STAGE_COMPLETE) complete++;
		EXPECT_LE(GetHouseConstructionTick(tile), 3u);
	}
	// The margin below needs a large sample. With 1000 buildings the standard deviation of the
	// ratio is √(0.893 × 0.107 / 1000), about 0.01, so 0.03 is three of them; a much smaller map
	// would make the test fail by chance.
	ASSERT_GT(total, 1000u);
	/* 1 - 9363 / 65536 × 3 / 4 = 0.893 */
	EXPECT_NEAR((double)complete / total, 0.893, 0.03);

	/* Outside world generation every building starts as a site. */
	TileIndex tile = s.Tile(1, 1);
	// The grid above begins at (2, 2), so this tile was not offered before, but a neighbour of
	// several tiles could still have covered it.
	ASSERT_TRUE(IsTileType(tile, MP_CLEAR));
	PlaceTownHouse(t, tile);
	EXPECT_EQ(GetHouseBuildingStage(tile), 0u);
	EXPECT_EQ(GetHouseConstructionTick(tile), 0u);
}

TEST(HousePlacement, OneStadiumPerTownUntilItGoes)
{
	/* In zone 0 of a temperate town in 1950 one candidate in five is the stadium (the church is built already). */
	Scenario s(ScenarioOptions{.width = 64, .height = 64, .starting_year = 1950});
	Town *t = MakeTown(10, 10);
	t->town_flags |= TOWNF_HAS_CHURCH;
	// Type 20 is the base of the stadium and its parts are 21 to 23, so each stadium is counted
	// once.
	auto count_stadiums = [] {
		uint n = 0;
		for (TileIndex tile = 0; tile < MapSize(); tile++)
			n += IsTileType(tile, MP_HOUSE) && GetHouseType(tile) == 20;
		return n;
	};
	// The tiles lie 7 and 6 apart, which leaves room for two by two tiles at each. At one chance
	// in five, 48 offers miss the stadium with probability 0.8^48, about 0.00002, and without the
	// town's flag about ten would be built.
	for (uint round = 0; round < 48; round++)
		PlaceTownHouse(t, s.Tile(4 + (round % 8) * 7, 24 + (round / 8) * 6));
	EXPECT_EQ(count_stadiums(), 1u);
	EXPECT_TRUE(t->town_flags & TOWNF_HAS_STADIUM);

	/* Once it is gone, another may come. */
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		if (IsTileType(tile, MP_HOUSE) && GetHouseType(tile) == 20) RemoveTownBuilding(t, tile);
	}
	EXPECT_FALSE(t->town_flags & TOWNF_HAS_STADIUM);
	EXPECT_TRUE(t->town_flags & TOWNF_HAS_CHURCH);
	// Uses rows 3 to 18, as the buildings of the first round still stand from row 24 on. The loop
	// ends with the first stadium, so this shows that one may come again, not that a second is
	// refused.
	for (uint round = 0; round < 48 && count_stadiums() == 0; round++) {
		TileIndex tile = s.Tile(4 + (round % 8) * 7, 3 + (round / 8) * 3);
		if (IsTileType(tile, MP_CLEAR)) PlaceTownHouse(t, tile);
	}
	EXPECT_EQ(count_stadiums(), 1u);
}

TEST(HousePlacement, FourTileBuildingsTryTheOtherBasesAndNeverLeaveTheMap)
{
	/* Zone 0 of a sub-tropical town in 1990 offers two types: the four-tile sports ground (32) and a hut (81). */
	struct Corner {
		uint x, y;
	};
	struct Case {
		const char *what;
		uint x, y;                  ///< the tile offered
		std::vector<Corner> raised; ///< corners raised one level
		int base_x, base_y;         ///< where the sports ground must stand, -1 where none can
	};
	// A base covers itself and the tiles at x + 1, y + 1 and both, and tile (x, y) has its corners
	// at x to x + 1 and y to y + 1. Raising corner (22, 20) therefore slopes tile (21, 20) and
	// spoils base (20, 20), but not (19, 20). In the third case (20, 19) would be free as well, so
	// the expected (19, 19) also fixes the order in which the bases are tried.
	const Case cases[] = {
	    {"flat land keeps the tile as base", 20, 20, {}, 20, 20},
	    {"a slope at x + 1 moves it to x - 1", 20, 20, {{22, 20}}, 19, 20},
	    {"slopes at x + 1, y + 1 and x - 1, y + 1 move it to x - 1, y - 1", 20, 20, {{22, 22}, {19, 22}}, 19, 19},
	    {"the void column moves it back", 62, 20, {}, 61, 20},
	    {"the void corner moves it back twice", 62, 62, {}, 61, 61},
	    {"row and column 0 are ordinary tiles", 0, 0, {}, 0, 0},
	    {"nothing lies west of column 0", 0, 20, {{2, 20}}, -1, -1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Scenario s(ScenarioOptions{.width = 64, .height = 64, .landscape = 2, .starting_year = 1990});
		for (const Corner &k : c.raised)
			s.SetCornerHeight(k.x, k.y, 1);
		// The offered tile itself must be flat; the raised corners may only slope its neighbours,
		// or the case would test something else.
		ASSERT_EQ(s.Slope(c.x, c.y), SLOPE_FLAT);
		bool seen = false;
		// The type is drawn at random, and an attempt that yields the hut says nothing about the
		// bases. Where no base fits, all 40 attempts run and none may produce the sports ground.
		for (uint attempt = 0; attempt < 40 && !seen; attempt++) {
			Town *t = MakeTown(c.x, c.y);
			PlaceTownHouse(t, s.Tile(c.x, c.y));
			uint houses = 0;
			for (TileIndex tile = 0; tile < MapSize(); tile++) {
				if (!IsTileType(tile, MP_HOUSE)) continue;
				houses++;
				if (GetHouseType(tile) == 32) {
					seen = true;
					EXPECT_EQ(TileX(tile), (uint)c.base_x);
					EXPECT_EQ(TileY(tile), (uint)c.base_y);
				}
			}
			// Whichever base is taken, the building covers the offered tile, so the type found
			// there tells how many house tiles the map must hold: one for the hut, four for the
			// sports ground.
			EXPECT_EQ(houses, GetHouseType(s.Tile(c.x, c.y)) == 81 ? 1u : 4u);
			for (TileIndex tile = MapSize(); tile-- > 0;) {
				if (IsTileType(tile, MP_HOUSE)) RemoveTownBuilding(t, tile);
			}
			t->xy = 0;
		}
		// Without this a case would pass even if the sports ground had not been built once, as the
		// position checks above would not have run.
		EXPECT_EQ(seen, c.base_x >= 0);
	}
}

TEST(HouseTileLoop, EightVisitsAStageThenPassengersAndMail)
{
	Scenario s(ScenarioOptions{.starting_year = 1990});
	Town *t = MakeTown(30, 30);
	/* A hotel along y: the base advances both of its tiles. */
	TileIndex base = s.Tile(20, 20);
	TileIndex part = s.Tile(20, 21);
	MakeHouseTile(base, t->index, 0, 0, 7);
	MakeHouseTile(part, t->index, 0, 0, 8);
	t->house_count = 1;
	// Three stages of eight visits make 24. After visit 23 the building is at stage 2 with tick 7;
	// visit 24 brings stage 3 and tick 0, and that is when the inhabitants are added.
	for (uint visit = 1; visit <= 24; visit++) {
		Visit(base);
		Visit(part); // parts advance only through their base
		EXPECT_EQ(GetHouseBuildingStage(base), visit / 8);
		EXPECT_EQ(GetHouseBuildingStage(part), visit / 8);
		EXPECT_EQ(GetHouseConstructionTick(base), visit % 8);
		EXPECT_EQ(t->inhabitants, visit < 24 ? 0u : (uint32)H.inhabitants[7]);
	}

	/* A bit 7 left in m5 from before would freeze the site; MakeHouseTile leaves none. */
	_m[base].m5 = 0xFF;
	MakeHouseTile(base, t->index, 7, 0, 7);
	EXPECT_EQ(_m[base].m5, 7);

	/* Complete buildings: passengers and mail by the type's chances, halved in a recession. */
	MakeHouseTile(base, t->index, 0, HOUSE_STAGE_COMPLETE, 0); // tall office block: 187 and 70 in 256
	for (bool recession : {false, true}) {
		SCOPED_TRACE(recession);
		// A counter of 0 or less means recession, so 0 and 1 are the two values at the border.
		_economy.fluct = recession ? 0 : 1;
		t->passengers_this_month = t->mail_this_month = 0;
		uint32 expect_pass = 0, expect_mail = 0;
		for (uint i = 0; i < 200; i++) {
			// Looks ahead at the next random number and puts the generator back, so the visit
			// draws the same one. This holds as long as the visit takes both amounts from its
			// first draw, passengers from the lowest byte and mail from the next; another draw
			// ahead of it would break the expectation.
			MTState saved = _mt_state;
			uint32 r = NextGameRandom();
			_mt_state = saved;
			// The byte decides both whether there is cargo and how much. For passengers, 100 is
			// below 187 and gives (100 >> 3) + 1 = 13, or (13 + 1) / 2 = 7 in a recession; 187 and
			// above give none. Halving rounds up, so an amount of 1 stays 1.
			auto amount = [&](uint v, uint chance) -> uint32 {
				if (v >= chance) return 0;
				uint a = (v >> 3) + 1;
				return recession ? (a + 1) / 2 : a;
			};
			expect_pass += amount(r & 0xFF, 187);
			expect_mail += amount((r >> 8) & 0xFF, 70);
			Visit(base);
		}
		EXPECT_EQ(t->passengers_this_month, expect_pass);
		EXPECT_EQ(t->mail_this_month, expect_mail);
		/* No station near: nothing moved. */
		EXPECT_EQ(t->passengers_moved_this_month, 0u);
	}
	_economy.fluct = 1;
}

TEST(HouseTileLoop, RenewalReplacesBaseTilesOfGrowingTowns)
{
	Scenario s(ScenarioOptions{.starting_year = 1990});
	Town *t = MakeTown(30, 30);
	TileIndex tile = s.Tile(30, 30);
	MakeHouseTile(tile, t->index, 0, HOUSE_STAGE_COMPLETE, 6);
	t->house_count = 1;
	// Entered by hand to match the tile just made, so that pulling the building down brings the
	// figures to what the map shows.
	t->inhabitants = H.inhabitants[6];
	t->renewal_countdown = 2;

	Visit(tile);
	EXPECT_EQ(t->renewal_countdown, 2); // not growing
	t->town_flags |= TOWNF_GROWING;
	Visit(tile);
	EXPECT_EQ(t->renewal_countdown, 1);
	Visit(tile);
	// The countdown went from 2 to 1 on the visit before and runs out on this one, which replaces
	// the building and draws a new countdown from 130 to 193.
	EXPECT_GE(t->renewal_countdown, 130);
	EXPECT_LT(t->renewal_countdown, 130 + 64);
	EXPECT_EQ(_acting_player, OWNER_NONE);
	/* Pulled down, and most often something new going up, of the same town: the figures still add up. */
	uint buildings;
	uint32 inhabitants;
	CountBuildings(t, &buildings, &inhabitants);
	EXPECT_EQ(buildings, t->house_count);
	EXPECT_EQ(inhabitants, t->inhabitants);
	// Whatever was built in its place is still a site, and sites have no inhabitants.
	EXPECT_EQ(t->inhabitants, 0u);
}

TEST(HouseLift, MovesEveryFourthTickAndNeverStopsAtFloorOne)
{
	Scenario s(ScenarioOptions{.starting_year = 1990});
	Town *t = MakeTown(30, 30);
	TileIndex tile = s.Tile(31, 30);
	MakeHouseTile(tile, t->index, 0, HOUSE_STAGE_COMPLETE, 4);
	t->house_count = 1;
	// Starts from an empty list, since the end of the test looks at its first place.
	ClearAnimatedTileList();

	/* The tile loop starts it sooner or later. */
	for (uint i = 0; i < 50 && !(_m[tile].m5 & 0x80); i++)
		Visit(tile);
	ASSERT_TRUE(_m[tile].m5 & 0x80);

	std::set<uint> stops;
	uint moves = 0;
	for (uint trip = 0; trip < 60; trip++) {
		// Bit 7 of m5 marks a lift under way. Setting it and registering the tile starts each trip
		// directly, without waiting for the tile loop to do so by chance.
		_m[tile].m5 |= 0x80;
		RegisterAnimatedTile(tile);
		uint before = GetLiftPosition(tile);
		_game_tick_count = 1; // not a fourth tick: nothing moves
		_tile_type_handlers[MP_HOUSE]->step_tile_animation(tile);
		EXPECT_EQ(GetLiftPosition(tile), before);
		// A floor is 6 positions high, so the longest trip, from floor 0 to 6, takes 36 steps. The
		// limit of 200 keeps a lift that does not stop from hanging the test; the assertion below
		// then reports it.
		for (uint guard = 0; guard < 200 && (_m[tile].m5 & 0x80); guard++) {
			_game_tick_count = 4;
			uint p = GetLiftPosition(tile);
			_tile_type_handlers[MP_HOUSE]->step_tile_animation(tile);
			EXPECT_EQ(std::abs((int)GetLiftPosition(tile) - (int)p), 1);
			moves++;
		}
		ASSERT_FALSE(_m[tile].m5 & 0x80);
		EXPECT_FALSE(_m[tile].m1 & 0x80);
		uint pos = GetLiftPosition(tile);
		// The lift must come to rest exactly at a floor, and at a different one from where it set
		// out.
		EXPECT_EQ(pos % 6, 0u);
		EXPECT_NE(pos, before);
		stops.insert(pos / 6);
	}
	EXPECT_GT(moves, 60u);
	EXPECT_EQ(stops.count(1), 0u);
	EXPECT_EQ(stops, (std::set<uint>{0, 2, 3, 4, 5, 6}));

	/* A tile without a lift leaves the list at its first step. */
	TileIndex cottage = s.Tile(33, 30);
	MakeHouseTile(cottage, t->index, 0, HOUSE_STAGE_COMPLETE, 25);
	ASSERT_TRUE(RegisterAnimatedTile(cottage));
	// 8 is a fourth tick too, so the cottage's step is one on which a lift would move.
	_game_tick_count = 8;
	_tile_type_handlers[MP_HOUSE]->step_tile_animation(cottage);
	EXPECT_TRUE(RegisterAnimatedTile(tile));
	EXPECT_EQ(_tile_animation_list[0], tile); // the cottage's place is free again
}

TEST(HouseDemolition, FlagsRatingsAndCostFromEveryTileOfABuilding)
{
	struct Case {
		const char *what;
		uint32 flags;
		int16 rating;
		bool cheat;
		uint16 error; ///< 0: demolished
	};
	const Case cases[] = {
	    {"plain", CMDF_EXECUTE, 1000, false, 0},
	    {"keep structures", CMDF_EXECUTE | CMDF_KEEP_STRUCTURES, 1000, false, STR_2006_BUILDING_MUST_BE_DEMOLISHED},
	    {"keep structures, may clear town", CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_MAY_CLEAR_TOWN, 1000, false, 0},
	    {"rating too low", CMDF_EXECUTE, 299, false, STR_200B_COUNCIL_REFUSES_TO_ALLOW},
	    {"rating just enough", CMDF_EXECUTE, 300, false, 0},
	    {"rating skipped", CMDF_EXECUTE | CMDF_SKIP_TOWN_RATING, -1000, false, 0},
	    {"the bulldozer cheat", CMDF_EXECUTE, -1000, true, 0},
	};
	for (const Case &c : cases) {
		for (uint part = 0; part < 4; part++) {
			SCOPED_TRACE(testing::Message() << c.what << ", part " << part);
			Scenario s(ScenarioOptions{.starting_year = 1990});
			ResetLivePrices();
			Owner company = s.AddCompany();
			Town *t = MakeTown(30, 30);
			/* A stadium (rating decrease 300) at (20, 20). */
			static constexpr TileIndexDiffC PARTS[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
			for (uint i = 0; i < 4; i++)
				MakeHouseTile(s.Tile(20 + PARTS[i].x, 20 + PARTS[i].y), t->index, 0, HOUSE_STAGE_COMPLETE, 20 + i);
			t->house_count = 1;
			t->inhabitants = H.inhabitants[20];
			t->town_flags = TOWNF_HAS_STADIUM;
			t->company_rating[company] = c.rating;
			_cheats[CHEAT_MAGIC_BULLDOZER].value = c.cheat;
			_cleared_house_rating_sum = 0;

			TileIndex target = s.Tile(20 + PARTS[part].x, 20 + PARTS[part].y);
			_acting_player = company;
			CommandResult r = ExecuteCommand(target, 0, 0, c.flags, CMD_DEMOLISH_TILE);
			// Switched off before the assertions, because a failing ASSERT leaves the test at once
			// and would carry the cheat into later tests.
			_cheats[CHEAT_MAGIC_BULLDOZER].value = 0;
			if (c.error != 0) {
				EXPECT_TRUE(CommandFailed(r));
				EXPECT_EQ(_last_error_string, c.error);
				EXPECT_TRUE(IsTileType(s.Tile(20, 20), MP_HOUSE));
				continue;
			}
			ASSERT_TRUE(CommandSucceeded(r));
			// The price is charged once for the whole building, not per tile, whichever tile was
			// the target. It is widened to 64 bits before the multiplication so the product cannot
			// overflow.
			EXPECT_EQ(r, (CommandResult)((int64)_live_prices[40] * 250 >> 8));
			for (const TileIndexDiffC &p : PARTS)
				EXPECT_TRUE(IsTileType(s.Tile(20 + p.x, 20 + p.y), MP_CLEAR));
			EXPECT_EQ(t->house_count, 0);
			EXPECT_EQ(t->inhabitants, 0u);
			EXPECT_FALSE(t->town_flags & TOWNF_HAS_STADIUM);
			/* The test run counts as well as the execution. */
			EXPECT_EQ(_cleared_house_rating_sum, 600);
			EXPECT_EQ(_last_cleared_house_town, t);
			if (!(c.flags & CMDF_SKIP_TOWN_RATING) && !c.cheat) {
				// The rating falls once, although the sum above counts 300 for the test run and
				// 300 for the execution. A rating of exactly 300 is accepted and ends at 0.
				EXPECT_EQ(t->company_rating[company], c.rating - 300);
			}
		}
	}
}

TEST(HouseTile, AcceptanceDescriptionAndHeight)
{
	Scenario s(ScenarioOptions{.starting_year = 1990});
	Town *t = MakeTown(30, 30);
	TileIndex tile = s.Tile(20, 20);
	// Made at stage 1, so the acceptance below shows that a site already takes the cargo of the
	// finished building.
	MakeHouseTile(tile, t->index, 0, 1, 4);
	uint16 acc[NUM_CARGO];
	GetTileAcceptance(tile, acc);
	EXPECT_EQ(acc[0], 10);
	EXPECT_EQ(acc[2], 4);
	EXPECT_EQ(acc[5], 6);
	EXPECT_EQ(acc[11], 0);

	TileDesc td;
	GetTileDesc(tile, &td);
	EXPECT_EQ(td.str, STR_205A_UNDER_CONSTRUCTION);
	// While the building is going up its name is passed as a parameter of the text; once complete,
	// the name is the text itself.
	EXPECT_EQ(GetDParam(0), STR_2015_OFFICE_TOWER);
	EXPECT_EQ(td.owner, OWNER_TOWN);
	MakeHouseTile(tile, t->index, 0, HOUSE_STAGE_COMPLETE, 4);
	GetTileDesc(tile, &td);
	EXPECT_EQ(td.str, STR_2015_OFFICE_TOWER);

	/* A building on a slope stands level at its highest corner. */
	s.SetCornerHeight(21, 21, 1);
	EXPECT_EQ(GetPointZ(20 * 16 + 2, 20 * 16 + 2), 8u);
}

TEST(HouseDrawing, VariantStageFoundationTranslucencyAndLift)
{
	Scenario s(ScenarioOptions{.starting_year = 1990});
	Town *t = MakeTown(30, 30);
	struct Case {
		const char *what;
		uint x, y, type, stage;
		bool translucent;
		bool slope;
		uint lift;
	};
	const Case cases[] = {
	    {"a cottage", 5, 6, 25, 3, false, false, 0},
	    {"a site", 9, 6, 25, 0, false, false, 0},
	    {"an office tower with its lift", 13, 7, 4, 3, false, false, 30},
	    {"a translucent office tower", 13, 7, 4, 3, true, false, 30},
	    {"a tall frame on a slope", 17, 12, 0, 1, false, true, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		TileIndex tile = s.Tile(c.x, c.y);
		if (c.slope) s.SetCornerHeight(c.x + 1, c.y + 1, 1);
		MakeHouseTile(tile, t->index, 0, c.stage, c.type);
		_m[tile].m1 = (uint8)c.lift;
		_display_opt = c.translucent ? (uint8)(1 << DO_TRANS_BUILDINGS) : 0;
		// Repeats the choice of variant from the tile's position. For the cottage at (5, 6) it is
		// ((1 ^ 5 ^ 6) - 1) & 3 = 1, so its entry is 25 × 16 + 1 × 4 + 3 = 407. The subtraction
		// may wrap below zero; the final & 3 still gives a value from 0 to 3.
		uint variant = (((c.x >> 2) ^ c.x ^ c.y) - (c.y >> 2)) & 3;
		const HouseDrawTile &d = _house_draw_table[c.type * 16 + variant * 4 + c.stage];

		QueuedTileSprites q = QueueTileSprites(tile);
		// The building is the last parent sprite queued; on a slope the foundation comes before
		// it.
		const ParentSprite *building = q.parents.back();
		// A translucent building loses its own recolouring and gets the transparency palette
		// instead.
		uint32 want = c.translucent ? (d.building & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT
		                            : d.building;
		EXPECT_EQ(building->image, want);
		EXPECT_EQ(building->xmin, (int)c.x * 16);
		EXPECT_EQ(building->ymin, (int)c.y * 16);
		EXPECT_EQ(building->zmin, c.slope ? 8 : 0);
		EXPECT_EQ(building->zmax, (c.slope ? 8 : 0) + d.height - 1);
		EXPECT_EQ(q.parents.size(), c.slope ? 2u : 1u); // the foundation first
		bool lift = c.lift != 0 && !c.translucent;
		// Must stop the test on a mismatch, since the child is dereferenced below. A translucent
		// tower shows no cabin, even with its lift above the ground floor.
		ASSERT_EQ(building->child != nullptr, lift);
		if (lift) {
			EXPECT_EQ(building->child->image, SPR_HOUSE_LIFT_CABIN);
			EXPECT_EQ(building->child->x, 14);
			// The cabin is drawn higher as its position grows: at position 30 it stands at 60 - 30
			// = 30.
			EXPECT_EQ(building->child->y, 60 - (int)c.lift);
		}
		if (!c.slope) {
			ASSERT_EQ(q.ground.size(), 1u);
			EXPECT_EQ(q.ground[0]->image, d.ground);
		}
	}
	_display_opt = 0;
}

TEST(HousePlacement, TwoTileBuildingsPairSlopesOrMoveTheirBase)
{
	/* Zone 2 of a sub-arctic town below the snow line in 1990 offers, among others, type 74: two tiles along x. */
	struct Corner {
		uint x, y;
	};
	struct Case {
		const char *what;
		uint x, y;
		std::vector<Corner> raised;
		int base_x; ///< where type 74 must stand, -1 where it cannot
	};
	// With base (20, 20) the second tile is (21, 20), which corner (22, 20) slopes. Corner (19,
	// 20) slopes tile (19, 20), the other possible base, so both together leave nowhere to build.
	const Case cases[] = {
	    {"flat land keeps the tile as base", 20, 20, {}, 20},
	    {"a slope at x + 1 that does not pair moves the base to x - 1", 20, 20, {{22, 20}}, 19},
	    {"slopes on both sides leave no room", 20, 20, {{22, 20}, {19, 20}}, -1},
	    {"at column 0 nothing lies to the west", 0, 20, {{2, 20}}, -1},
	    {"before the void column the base moves back", 62, 20, {}, 61},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Scenario s(ScenarioOptions{.width = 64, .height = 64, .landscape = 1, .starting_year = 1990});
		// Puts the snow line well above the land of these cases, which is at most one level high,
		// so the types for below the snow line are offered.
		_opt.snow_line = 8 * TILE_HEIGHT;
		for (const Corner &k : c.raised)
			s.SetCornerHeight(k.x, k.y, 1);
		bool seen = false;
		for (uint attempt = 0; attempt < 60 && !seen; attempt++) {
			/* The centre three tiles north: squared distance 9, zone 2 of a town of 40 buildings. */
			Town *t = MakeTown(c.x, c.y + 3);
			t->house_count = 40;
			RecomputeTownZoneRadii(t);
			// Type 74 is expected from zone 2, so a change to the zone radii stops the test here
			// instead of showing up as a building that does not come.
			ASSERT_EQ(TownZoneOfTile(t, s.Tile(c.x, c.y)), 2u);
			PlaceTownHouse(t, s.Tile(c.x, c.y));
			for (TileIndex tile = 0; tile < MapSize(); tile++) {
				if (!IsTileType(tile, MP_HOUSE) || GetHouseType(tile) != 74) continue;
				seen = true;
				EXPECT_EQ((int)TileX(tile), c.base_x);
				EXPECT_EQ(TileY(tile), c.y);
				// The second tile must follow the base also when the base has moved, so that the
				// pair still covers the offered tile.
				TileIndex second = tile + TileDiffXY(1, 0);
				EXPECT_TRUE(IsTileType(second, MP_HOUSE) && GetHouseType(second) == 75);
			}
			for (TileIndex tile = MapSize(); tile-- > 0;) {
				if (IsTileType(tile, MP_HOUSE)) RemoveTownBuilding(t, tile);
			}
			t->xy = 0;
		}
		EXPECT_EQ(seen, c.base_x >= 0);
	}
}
