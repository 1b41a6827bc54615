/** @file default_route_test.cpp How the computer player chooses its next route. */
#include "ai/default_fixture.h"

#include "world/station_map.h"

#include "core/settings.h"
#include "economy/town.h"
#include "world/station.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

// The population is overwritten after placing, so each test sets the size its route choice depends
// on.
Town *BigTown(AiWorld &w, uint x, uint y, uint32 inhabitants)
{
	Town *t = PlaceTestTown(w.s.Tile(x, y));
	t->inhabitants = inhabitants;
	return t;
}

// The distance is worked out once, from where the towns stand at the call. A test that moves a
// town by its xy has to make the pair again, or the candidate keeps the old distance.
AiRouteCandidate TownPair(Town *a, Town *b)
{
	AiRouteCandidate c{};
	c.cargo = 0;
	c.from_town = a;
	c.to_town = b;
	c.distance = TileDistanceManhattan(a->xy, b->xy);
	return c;
}

} // namespace

TEST(AiRoute, ANewRouteStartsNearTheNetworkExceptTheFirst)
{
	AiWorld w(ScenarioOptions{128, 128});
	Town *a = BigTown(w, 100, 100, 2000);
	Town *b = BigTown(w, 100, 120, 2000);
	AiRouteCandidate c = TownPair(a, b);
	/* Without stations anywhere is fine. */
	EXPECT_TRUE(AiRouteIsGood(&w.P(), &c, 1));
	// Acceptance has a side effect: the kind passed as third argument is a bit that gets added to
	// kinds_built.
	EXPECT_EQ(w.A().kinds_built, 1);

	/* From the first station on, one end must lie within 37 tiles of one of them. */
	_patch_settings.station_spread = 12;
	// The station stands at x 63 and town a at x 100 on the same row, which is exactly the 37
	// tiles still allowed.
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(63, 100), CMD_CONSTRUCT_RAIL_STATION, 0 | 1 << 8 | 1 << 16, 0)));
	EXPECT_TRUE(AiRouteIsGood(&w.P(), &c, 1));
	const Station *st = GetStation(GetStationIndex(w.s.Tile(63, 100)));
	ASSERT_EQ(st->base_tile, w.s.Tile(63, 100));
	// One tile further east both towns are 38 tiles from the station in x alone, so neither end is
	// near enough.
	a->xy = w.s.Tile(101, 100);
	b->xy = w.s.Tile(101, 120);
	c = TownPair(a, b);
	EXPECT_FALSE(AiRouteIsGood(&w.P(), &c, 1));

	/* Towns that are well served or dislike the company are refused. */
	a->xy = w.s.Tile(100, 100);
	c = TownPair(a, b);
	a->passengers_moved_share = 154;
	EXPECT_FALSE(AiRouteIsGood(&w.P(), &c, 1));
	// A share of 153 is shown to pass only by the last check below; until then the rating of the
	// other town still refuses the route.
	a->passengers_moved_share = 153;
	b->company_rating[w.c] = -101;
	EXPECT_FALSE(AiRouteIsGood(&w.P(), &c, 1));
	b->company_rating[w.c] = -100;
	EXPECT_TRUE(AiRouteIsGood(&w.P(), &c, 1));
}

TEST(AiRoute, AKindNotYetBuiltIsTakenOneTimeInFive)
{
	AiWorld w(ScenarioOptions{128, 128});
	AiRouteCandidate c = TownPair(BigTown(w, 40, 40, 2000), BigTown(w, 60, 40, 2000));
	uint accepted = 0;
	for (uint i = 0; i < 2000; i++) {
		// Reset each round, because an accepted kind stays in the mask (1 + 2 = 3) and would be
		// taken every time afterwards.
		w.A().kinds_built = 1;
		if (AiRouteIsGood(&w.P(), &c, 2)) {
			accepted++;
			EXPECT_EQ(w.A().kinds_built, 3);
		}
	}
	// One in five of 2000 is 400; the bounds of 300 and 500 leave ample room for chance.
	EXPECT_GT(accepted, 2000 * 15 / 100);
	EXPECT_LT(accepted, 2000 * 25 / 100);
	/* A kind built before is always taken. */
	w.A().kinds_built = 3;
	for (uint i = 0; i < 50; i++) EXPECT_TRUE(AiRouteIsGood(&w.P(), &c, 2));
}

TEST(AiRoute, WithOnlyShipsAllowedTheChoiceGivesUpAfter556Turns)
{
	AiWorld w;
	BigTown(w, 20, 20, 2000);
	_patch_settings.ai_disable_veh_train = true;
	_patch_settings.ai_disable_veh_roadveh = true;
	_patch_settings.ai_disable_veh_aircraft = true;
	_patch_settings.ai_disable_veh_ship = false;
	w.A().state = AIS_CHOOSE_ROUTE;
	w.A().step_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	w.Turn(555);
	EXPECT_EQ(w.A().state, AIS_CHOOSE_ROUTE);
	EXPECT_EQ(w.A().step_count, 555u);
	w.Turn();
	EXPECT_EQ(w.A().state, AIS_START_CYCLE);

	/* With everything forbidden the turn ends at once, counting nothing. */
	_patch_settings.ai_disable_veh_ship = true;
	w.A().state = AIS_CHOOSE_ROUTE;
	w.A().step_count = 0;
	w.Turn(3);
	EXPECT_EQ(w.A().state, AIS_CHOOSE_ROUTE);
	EXPECT_EQ(w.A().step_count, 0u);
	/* A poor company chooses nothing. */
	w.s.SetMoney(w.c, 500 * (int64)AiGetBasePrice(&w.P()) - 1);
	// All four vehicle kinds are still forbidden here, yet the state changes: money is checked
	// before the kinds are.
	w.Turn();
	EXPECT_EQ(w.A().state, AIS_START_CYCLE);
}

TEST(AiRoute, ARoadOrAirRouteAfterARailOneStartsUnplaced)
{
	for (bool air : {false, true}) {
		AiWorld w(ScenarioOptions{128, 128});
		BigTown(w, 30, 30, 3000);
		BigTown(w, 30, 100, 3000);
		BigTown(w, 100, 30, 3000);
		_patch_settings.ai_disable_veh_train = true;
		_patch_settings.ai_disable_veh_roadveh = air;
		_patch_settings.ai_disable_veh_aircraft = !air;
		_patch_settings.ai_disable_veh_ship = true;
		/* What a finished four-record rail route leaves behind. */
		AiDefaultState &a = w.A();
		// The bit of the one kind allowed is already set, so the one-in-five draw for new kinds
		// cannot hold the choice up.
		a.kinds_built = air ? 4 : 2;
		for (uint i = 0; i < 4; i++) {
			a.build[i].rule = (uint8)(12 + i);
			a.build[i].use_tile = w.s.Tile(50, 50);
			a.build[i].link_a = 0x24;
			a.build[i].link_b = 0x34;
		}
		a.order_stops[2] = 3;
		a.order_stops[3] = 0xFF;
		a.state = AIS_CHOOSE_ROUTE;
		w.P().hq_tile = w.s.Tile(2, 120);
		// A turn may find no route, so several are granted; the loop stops as soon as one is
		// chosen.
		for (uint i = 0; i < 50 && a.state == AIS_CHOOSE_ROUTE; i++) w.Turn();
		ASSERT_EQ(a.state, air ? AIS_SEEK_AIRPORTS : AIS_BUILD_ROAD_BLOCKS) << air;
		EXPECT_EQ(a.build_count, 2);
		for (uint i = 0; i < 2; i++) {
			EXPECT_EQ(a.build[i].rule, 0xFF) << air << " " << i;
			EXPECT_EQ(a.build[i].use_tile, 0u) << air << " " << i;
			EXPECT_EQ(a.build[i].link_b, 0xFF) << air << " " << i;
		}
		// Only the first record of a road route gets a link of its own; the leftover 0x24 must be
		// gone from both.
		EXPECT_EQ(a.build[0].link_a, air ? 0xFF : 1);
		EXPECT_EQ(a.build[1].link_a, 0xFF);
		EXPECT_EQ(a.order_stops[0], 0);
		EXPECT_EQ(a.order_stops[1], 1);
		// The list ends after two stops again, where the rail route had a third stop and its
		// terminator one place later.
		EXPECT_EQ(a.order_stops[2], 0xFF);
		if (air) {
			EXPECT_EQ(a.cargo, 0);
		}
	}
}

TEST(AiRoute, AWorldWithoutTownsOrIndustriesOffersNothing)
{
	AiWorld w;
	/* The fixture's town is taken away again. */
	w.town->xy = 0;
	// The town is cleared by hand, so the count has to be lowered with it.
	_town_count--;
	w.A().state = AIS_CHOOSE_ROUTE;
	w.A().step_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	w.Turn(3);
	EXPECT_EQ(w.A().state, AIS_CHOOSE_ROUTE);
	// Fruitless turns count towards the limit here, unlike those with every vehicle kind
	// forbidden.
	EXPECT_EQ(w.A().step_count, 3u);
}
