/** @file waypoint_test.cpp Waypoints: building on straight track, names and numbers, removal, reuse, release and renaming. */
#include "core/date.h"
#include "core/misc.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "strings/strings.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/waypoint.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane_test;

namespace {

struct WaypointWorld {
	Scenario s;
	Owner company;
	WaypointWorld()
	{
		ResetLivePrices();
		company = s.AddCompany();
		s.SetMoney(company, 100000000);
		_patch_settings.build_on_slopes = true;
	}
	TileIndex Track(uint x, uint y, TrackBits bits = TRACK_BIT_X)
	{
		TileIndex t = s.Tile(x, y);
		MakeRailNormal(t, company, bits, RAILTYPE_WIRED);
		return t;
	}
	Waypoint *Build(uint x, uint y)
	{
		TileIndex t = Track(x, y);
		if (!s.Do(t, CMD_CONSTRUCT_WAYPOINT)) return nullptr;
		return GetWaypointByTile(t);
	}
};

std::string NameOf(const Waypoint *wp)
{
	char buf[128];
	SetDParam(0, wp->index);
	GetString(buf, STR_043A_WAYPOINT_LABEL_ON_THE, buf + sizeof(buf) - 1);
	return buf;
}

bool Rename(Scenario &s, uint index, const char *text)
{
	_pending_command_text = text;
	return s.Do(0, CMD_SET_WAYPOINT_NAME, index);
}

} // namespace

TEST(Waypoint, BuiltOnPlainStraightTrackOnly)
{
	WaypointWorld w;
	TileIndex t = w.Track(10, 10);
	EXPECT_EQ(w.s.Test(t, CMD_CONSTRUCT_WAYPOINT), _live_prices[PR_BUILD_TRAIN_DEPOT]);
	ASSERT_EQ(w.s.Exec(t, CMD_CONSTRUCT_WAYPOINT), _live_prices[PR_BUILD_TRAIN_DEPOT]);
	EXPECT_EQ(_m[t].m5, 0xC4);
	EXPECT_EQ(GetRailType(t), RAILTYPE_WIRED);
	EXPECT_EQ(GetTileOwner(t), w.company);
	Waypoint *wp = GetWaypointByTile(t);
	ASSERT_NE(wp, nullptr);
	EXPECT_EQ(wp->tile, t);
	EXPECT_EQ(wp->build_date, _today);
	EXPECT_EQ(wp->release_countdown, 0);

	struct Case {
		TileIndex tile;
		uint16 reason;
	} cases[] = {
	    {w.Track(12, 10, TRACK_BIT_X | TRACK_BIT_Y), STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK},
	    {w.Track(13, 10, TRACK_BIT_N), STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK},
	    {w.s.Tile(14, 10), STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK},
	    {t, STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK}, // already a waypoint
	};
	for (const Case &c : cases) {
		EXPECT_EQ(w.s.Test(c.tile, CMD_CONSTRUCT_WAYPOINT), CMD_RESULT_FAILED);
		EXPECT_EQ(w.s.LastError(), c.reason);
	}
	/* A design the class does not have. */
	EXPECT_EQ(w.s.Test(w.Track(15, 10), CMD_CONSTRUCT_WAYPOINT, 1), CMD_RESULT_FAILED);
	/* Another company's track. */
	w.s.AddCompany();
	EXPECT_EQ(w.s.Test(w.s.Tile(15, 10), CMD_CONSTRUCT_WAYPOINT), CMD_RESULT_FAILED);
}

TEST(Waypoint, SlopesNeedARaisedCornerAtEachEnd)
{
	WaypointWorld w;
	/* Slope 5 (west and east up) along x: both ends have a raised corner. */
	w.s.SetCornerHeight(11, 10, 1);
	w.s.SetCornerHeight(10, 11, 1);
	ASSERT_EQ(w.s.Slope(10, 10), 5u);
	TileIndex t = w.Track(10, 10);
	EXPECT_TRUE(CommandSucceeded(w.s.Test(t, CMD_CONSTRUCT_WAYPOINT)));
	_patch_settings.build_on_slopes = false;
	EXPECT_EQ(w.s.Test(t, CMD_CONSTRUCT_WAYPOINT), CMD_RESULT_FAILED);
	EXPECT_EQ(w.s.LastError(), STR_0007_FLAT_LAND_NEEDED_HERE);
	_patch_settings.build_on_slopes = true;
	/* Slope 3 (west and south up) is an incline along x: refused. */
	w.s.SetCornerHeight(21, 21, 1);
	w.s.SetCornerHeight(21, 20, 1);
	ASSERT_EQ(w.s.Slope(20, 20), 3u);
	EXPECT_EQ(w.s.Test(w.Track(20, 20), CMD_CONSTRUCT_WAYPOINT), CMD_RESULT_FAILED);
	EXPECT_EQ(w.s.LastError(), STR_0007_FLAT_LAND_NEEDED_HERE);
}

TEST(Waypoint, NamesWithoutTownsAndNumbering)
{
	WaypointWorld w;
	Waypoint *a = w.Build(10, 10);
	Waypoint *b = w.Build(20, 10);
	ASSERT_TRUE(a != nullptr && b != nullptr);
	EXPECT_EQ(a->town, INVALID_TOWN);
	EXPECT_EQ(NameOf(a), "Waypoint");
	EXPECT_EQ(NameOf(b), "Waypoint 2");

	/* The 65th default-named waypoint of one place takes number 64 like every one after it. */
	for (uint i = 2; i < 70; i++) {
		Waypoint *wp = w.Build(5 + i % 50, 30 + i / 50 * 2);
		ASSERT_NE(wp, nullptr);
		EXPECT_EQ(wp->town_seq, std::min(i, 64u)) << i;
	}
}

TEST(Waypoint, RemovedOnesAreReusedNearbyForThirtyDays)
{
	WaypointWorld w;
	Waypoint *wp = w.Build(10, 10);
	w.Build(30, 30);
	ASSERT_NE(wp, nullptr);
	uint index = wp->index;
	ASSERT_TRUE(Rename(w.s, index, "Junction"));

	/* Dismantling keeps the track; the record waits. */
	TileIndex t = w.s.Tile(10, 10);
	EXPECT_EQ(w.s.Exec(t, CMD_DISMANTLE_WAYPOINT), _live_prices[PR_REMOVE_TRAIN_DEPOT]);
	EXPECT_TRUE(IsPlainRailTile(t));
	EXPECT_EQ(GetTrackBits(t), TRACK_BIT_X);
	EXPECT_EQ(GetRailType(t), RAILTYPE_WIRED);
	EXPECT_EQ(wp->release_countdown, 30);
	EXPECT_EQ(CheckLoadedWaypoints(), nullptr);

	/* Two tiles away within the month: the old record with its name. */
	Waypoint *again = w.Build(12, 10);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again->index, index);
	EXPECT_EQ(NameOf(again), "Junction");
	EXPECT_EQ(again->release_countdown, 0);

	/* Bulldozed: grass. Eight tiles away is too far to reuse it. */
	EXPECT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(12, 10), CMD_DEMOLISH_TILE)));
	EXPECT_TRUE(IsTileType(w.s.Tile(12, 10), MP_CLEAR));
	Waypoint *far = w.Build(20, 10);
	ASSERT_NE(far, nullptr);
	EXPECT_NE(far->index, index);

	/* After thirty days the record is free and its name gone. */
	uint16 name = wp->name_string;
	for (uint d = 0; d < 30; d++)
		AgeDeletedWaypoints();
	EXPECT_FALSE(IsValidWaypoint(GetWaypoint(index)));
	EXPECT_EQ(_custom_names[name & 0x1FF][0], '\0');
	Waypoint *fresh = w.Build(11, 10);
	ASSERT_NE(fresh, nullptr);
	EXPECT_EQ(fresh->index, index);
	EXPECT_EQ(fresh->name_string, 0);
}

TEST(Waypoint, RenamingRefusesDuplicatesAndAnEmptyNameRestoresTheDefault)
{
	WaypointWorld w;
	Waypoint *a = w.Build(10, 10);
	Waypoint *b = w.Build(20, 10);
	ASSERT_TRUE(a != nullptr && b != nullptr);
	ASSERT_TRUE(Rename(w.s, a->index, "North"));
	EXPECT_EQ(NameOf(a), "North");
	EXPECT_EQ(a->town_seq, 0);
	EXPECT_FALSE(Rename(w.s, b->index, "North"));
	EXPECT_EQ(NameOf(b), "Waypoint 2");
	/* Back to the default name: the lowest free number, now that a's 0 counts as free. */
	ASSERT_TRUE(Rename(w.s, b->index, "South"));
	ASSERT_TRUE(Rename(w.s, a->index, ""));
	EXPECT_EQ(a->name_string, 0);
	EXPECT_EQ(NameOf(a), "Waypoint");
	EXPECT_FALSE(Rename(w.s, GetWaypointPoolSize(), "Nowhere"));
	EXPECT_FALSE(Rename(w.s, 0xFFFF, "Nowhere"));
}

TEST(Waypoint, LoadedRecordsAndTilesMustAgree)
{
	WaypointWorld w;
	Waypoint *wp = w.Build(10, 10);
	ASSERT_NE(wp, nullptr);
	EXPECT_EQ(CheckLoadedWaypoints(), nullptr);
	_m[w.s.Tile(10, 10)].m2 = 7; // names a free record
	EXPECT_STREQ(CheckLoadedWaypoints(), "a waypoint whose tile is no waypoint of it");
	_m[w.s.Tile(10, 10)].m2 = wp->index;
	wp->tile = MapSize() + 5;
	EXPECT_STREQ(CheckLoadedWaypoints(), "a waypoint off the map");
	wp->tile = w.s.Tile(10, 10);
	MakeRailNormal(w.s.Tile(11, 10), w.company, TRACK_BIT_X, RAILTYPE_BASIC);
	_m[w.s.Tile(11, 10)].m5 = 0xC4;
	_m[w.s.Tile(11, 10)].m2 = 500;
	EXPECT_STREQ(CheckLoadedWaypoints(), "a waypoint tile without its waypoint");
}

TEST(Waypoint, OldTilesGetTheRecordIndexAndKeepTheirGround)
{
	WaypointWorld w;
	Waypoint *wp = w.Build(10, 10);
	ASSERT_NE(wp, nullptr);
	TileIndex t = w.s.Tile(10, 10);
	/* Before the index moved into the tile, m2 held the ground kind. */
	_m[t].m2 = 0x0C;
	_m[t].m4 = 0;
	ConvertOldWaypointTiles();
	EXPECT_EQ(_m[t].m2, wp->index);
	EXPECT_EQ(_m[t].m4, 0x0C);
	EXPECT_EQ(CheckLoadedWaypoints(), nullptr);
	/* A record off its tile is left alone for the checks to refuse. */
	wp->tile = w.s.Tile(11, 10);
	ConvertOldWaypointTiles();
	EXPECT_NE(CheckLoadedWaypoints(), nullptr);
}
