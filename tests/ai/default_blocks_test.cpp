/** @file default_blocks_test.cpp The computer player's prefabricated blocks stand on flat land and lead where their exits say. */
#include "ai/default_fixture.h"

#include "core/landscape.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/track.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

uint CountExits(const AiBlockEntry *e)
{
	uint n = 0;
	for (; e->kind != AIBE_END; e++) n += e->kind == AIBE_EXIT;
	return n;
}

} // namespace

TEST(AiRailBlocks, EveryBlockBuildsOnFlatLandWithOpenExits)
{
	for (uint b = 0; b < AI_RAIL_BLOCK_COUNT; b++) {
		AiWorld w;
		const AiRailBlock &block = _ai_rail_blocks[b];
		TileIndex base = w.s.Tile(32, 32);
		CommandResult test = AiBuildRailBlock(base, block.entries, 0, CMDF_SKIP_TOWN_RATING);
		ASSERT_TRUE(CommandSucceeded(test)) << "block " << b << " error " << std::hex << _last_error_string << " rail types " << (int)w.P().rail_types;
		ASSERT_TRUE(CommandSucceeded(AiBuildRailBlock(base, block.entries, 0, CMDF_SKIP_TOWN_RATING | CMDF_EXECUTE))) << "block " << b;

		/* End stations are left by one exit, passing places by two; each exit lies beyond track that reaches it. */
		uint exits = CountExits(block.entries);
		EXPECT_EQ(exits, block.station_kind == 1 ? 1u : 2u) << "block " << b;
		for (uint x = 0; x < exits; x++) {
			uint8 dir = 0xFF;
			TileIndex inside = AiRailBlockExit(b, base, x, &dir);
			ASSERT_LT(dir, 4) << "block " << b;
			EXPECT_NE(AiTrackBitsOf(inside) & _ai_side_track_mask[dir], 0) << "block " << b << " exit " << x;
			TileIndex stub = AiStep(inside, dir);
			EXPECT_EQ(AiTrackBitsOf(stub), DiagDirToAxis(dir) == AXIS_ALONG_X ? TRACK_BIT_X : TRACK_BIT_Y) << "block " << b;
		}

		/* A terminal's depot opens onto track of the block. */
		for (const AiBlockEntry *e = block.entries; e->kind != AIBE_END; e++) {
			TileIndex t = AiTileOffset(base, e->dx, e->dy);
			if (e->kind == AIBE_DEPOT) {
				ASSERT_TRUE(IsRailDepotTile(t)) << "block " << b;
				EXPECT_NE(AiTrackBitsOf(AiStep(t, e->attr)) & _ai_depot_exit_mask[e->attr], 0) << "block " << b;
			}
			if (e->kind == AIBE_STATION) {
				EXPECT_TRUE(IsRailwayStationTile(t)) << "block " << b;
			}
		}
		/* The passing places carry their signals. */
		if (block.through) {
			uint signalled = 0;
			for (const AiBlockEntry *e = block.entries; e->kind != AIBE_END; e++) {
				TileIndex t = AiTileOffset(base, e->dx, e->dy);
				if (e->kind == AIBE_TRACK && (e->attr >> 6) != 0) {
					signalled += HasSignals(t);
				}
			}
			EXPECT_EQ(signalled, 4u) << "block " << b;
		}
	}
}

TEST(AiRailBlocks, BlocksFitTheirRecords)
{
	AiWorld w;
	w.A().platform_count = 2;
	w.A().platform_length = 3;
	AiBuildRecord r{};
	r.station_kind = 2;
	r.through = 1;
	/* A passing place towards quadrant q takes the block of that direction or the one turned by a quarter. */
	const struct {
		uint8 direction;
		std::vector<uint> blocks;
	} cases[] = {{3, {12, 13}}, {0, {13, 14}}, {1, {14, 15}}, {2, {12, 15}}};
	for (const auto &c : cases) {
		r.direction = c.direction;
		std::vector<uint> fit;
		for (uint b = 0; b < AI_RAIL_BLOCK_COUNT; b++) {
			if (AiRailBlockFits(&w.P(), b, r)) fit.push_back(b);
		}
		EXPECT_EQ(fit, c.blocks) << "direction " << (int)c.direction;
	}
	/* A terminal of one platform, length 2: the four stub stations point any way. */
	w.A().platform_count = 1;
	w.A().platform_length = 2;
	r.station_kind = 1;
	r.through = 0;
	r.direction = 0;
	std::vector<uint> fit;
	for (uint b = 0; b < AI_RAIL_BLOCK_COUNT; b++) {
		if (AiRailBlockFits(&w.P(), b, r)) fit.push_back(b);
	}
	EXPECT_EQ(fit, (std::vector<uint>{0, 2}));
}

TEST(AiRoadBlocks, BusStopsJoinRoadsTruckStopsStandAnywhere)
{
	AiWorld w;
	TileIndex base = w.s.Tile(30, 30);
	for (uint b = 0; b < AI_ROAD_BLOCK_COUNT; b++) {
		_ai_road_stop_is_truck = 1;
		EXPECT_TRUE(CommandSucceeded(AiBuildRoadBlock(base, _ai_road_blocks[b].entries, CMDF_SKIP_TOWN_RATING))) << b;
		_ai_road_stop_is_truck = 0;
		EXPECT_TRUE(CommandFailed(AiBuildRoadBlock(base, _ai_road_blocks[b].entries, CMDF_SKIP_TOWN_RATING))) << b;
	}

	/* Beside a street that has one of the block's road bits the bus block stands, and it is built whole. */
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(30, 30), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	_ai_road_stop_is_truck = 0;
	const AiBlockEntry *e = _ai_road_blocks[0].entries;
	ASSERT_TRUE(CommandSucceeded(AiBuildRoadBlock(base, e, CMDF_SKIP_TOWN_RATING)));
	ASSERT_TRUE(CommandSucceeded(AiBuildRoadBlock(base, e, CMDF_SKIP_TOWN_RATING | CMDF_EXECUTE)));
	uint8 dir;
	TileIndex stop = AiRoadBlockStop(0, base, &dir);
	EXPECT_TRUE(IsBusStop(stop));
	EXPECT_EQ(GetRoadStopDir(stop), dir);
	EXPECT_TRUE(IsRoadDepotTile(w.s.Tile(29, 31)));
	EXPECT_EQ(GetRoadBits(base), ROAD_X | 4);
}

TEST(AiRoute, QuadrantsAndPointsBetween)
{
	Scenario s(ScenarioOptions{128, 128});
	const struct {
		uint ax, ay, bx, by, quadrant;
	} quads[] = {{10, 10, 20, 20, 1}, {10, 10, 5, 20, 0}, {10, 10, 10, 20, 0}, {10, 10, 20, 5, 2},
	             {10, 10, 20, 10, 2}, {10, 10, 5, 5, 3},  {10, 10, 10, 10, 3}};
	for (const auto &q : quads) {
		EXPECT_EQ(AiQuadrantTowards(s.Tile(q.ax, q.ay), s.Tile(q.bx, q.by)), q.quadrant) << q.bx << "," << q.by;
	}
	/* A third and two thirds of the way, rounded down, whichever side the second end lies on. */
	const struct {
		uint ax, ay, bx, by, f, x, y;
	} between[] = {{0, 0, 90, 30, 85, 29, 9},   {0, 0, 90, 30, 170, 59, 19}, {60, 40, 0, 10, 85, 40, 30},
	               {60, 40, 0, 10, 170, 20, 20}, {10, 10, 10, 10, 85, 10, 10}, {50, 5, 40, 5, 128, 45, 5}};
	for (const auto &b : between) {
		TileIndex t = AiTileBetween(s.Tile(b.ax, b.ay), s.Tile(b.bx, b.by), b.f);
		EXPECT_EQ(TileX(t), b.x) << b.ax << "," << b.ay << " to " << b.bx << "," << b.by << " at " << b.f;
		EXPECT_EQ(TileY(t), b.y) << b.ax << "," << b.ay << " to " << b.bx << "," << b.by << " at " << b.f;
	}
}
