/** @file follow_track_test.cpp The old track follower: what it reports, where it stops, its limits and its visited hash. */
#include "core/random.h"
#include "pathfind/follow_track.h"
#include "rail_fixture.h"

#include <map>
#include <set>

using namespace corvane_test;

namespace {

struct Visit {
	TileIndex tile;
	uint trackdir;
	uint length;
};

struct Recorder {
	std::vector<Visit> visits;
	TileIndex stop_at = TILE_NONE;
	bool Saw(TileIndex t) const
	{
		for (const Visit &v : visits) {
			if (v.tile == t) return true;
		}
		return false;
	}
	uint LengthAt(TileIndex t) const
	{
		for (const Visit &v : visits) {
			if (v.tile == t) return v.length;
		}
		return 0;
	}
};

bool Record(TileIndex tile, void *data, uint trackdir, uint length, uint8 *)
{
	Recorder *r = (Recorder *)data;
	r->visits.push_back({tile, trackdir, length});
	return tile == r->stop_at;
}

uint16 _portal_bits;
TileIndex _portal;
uint32 ReadPortal(TrackFollowState *tfs)
{
	_portal_bits = TrackFollowVisitedBits(tfs, _portal);
	return 77;
}

class FollowTrackTest : public RailFixture {
  protected:
	Recorder Walk(uint x, uint y, DiagDirection d, uint16 flags = TRANSPORT_RAIL)
	{
		Recorder r;
		FollowTrack(T(x, y), flags, d, Record, nullptr, &r);
		return r;
	}
};

} // namespace

TEST_F(FollowTrackTest, RailStopsAtDepotBacksAndOwnerBoundaries)
{
	Line(10, 10, AXIS_ALONG_X, 10);
	Depot(20, 10, DIAGDIR_SOUTHWEST); // its back faces the walk
	Recorder r = Walk(10, 10, DIAGDIR_SOUTHWEST, TRANSPORT_RAIL | FT_NO_REVERSE);
	EXPECT_TRUE(r.Saw(T(19, 10)));
	EXPECT_FALSE(r.Saw(T(20, 10)));

	Line(10, 20, AXIS_ALONG_X, 5);
	Line(15, 20, AXIS_ALONG_X, 5, 1); // another company's
	r = Walk(10, 20, DIAGDIR_SOUTHWEST, TRANSPORT_RAIL | FT_NO_REVERSE);
	EXPECT_TRUE(r.Saw(T(14, 20)));
	EXPECT_FALSE(r.Saw(T(15, 20)));

	/* A bridge middle over another company's land is no boundary. */
	Line(10, 30, AXIS_ALONG_X, 5);
	Bridge(15, 30, DIAGDIR_SOUTHWEST, 3);
	SetRailUnderBridge(T(16, 30), 1, RAILTYPE_BASIC);
	Line(19, 30, AXIS_ALONG_X, 3);
	r = Walk(10, 30, DIAGDIR_SOUTHWEST, TRANSPORT_RAIL | FT_NO_REVERSE);
	EXPECT_TRUE(r.Saw(T(16, 30)));
	EXPECT_TRUE(r.Saw(T(21, 30)));
	EXPECT_FALSE(r.Saw(T(15, 29)));
}

TEST_F(FollowTrackTest, TunnelsAddTheirLengthAndMarkBothEnds)
{
	for (uint len : {6u, 18u}) {
		uint y = 10 + len;
		Rail(9, y, TRACK_BIT_X);
		Tunnel(10, y, DIAGDIR_SOUTHWEST, len);
		Line(11 + len, y, AXIS_ALONG_X, 3);
		Recorder r;
		_portal = T(10 + len, y);
		EXPECT_EQ(FollowTrack(T(9, y), TRANSPORT_RAIL | FT_NO_REVERSE, DIAGDIR_SOUTHWEST, Record, ReadPortal, &r), 77u);
		/* Onto the portal is one tile, through the tunnel len more, and on to the next tile one. */
		EXPECT_EQ(r.LengthAt(T(10, y)), 1u);
		EXPECT_EQ(r.LengthAt(T(11 + len, y)), 1 + len + 1) << len;
		EXPECT_EQ(_portal_bits & (1 << TRACK_FOLLOW_TUNNEL_BIT), 1 << TRACK_FOLLOW_TUNNEL_BIT);
	}
}

TEST_F(FollowTrackTest, ReversingWalksBackFromTheTileLeft)
{
	Line(10, 10, AXIS_ALONG_X, 5); // ends at 14: the walk turns round there
	Recorder r = Walk(10, 10, DIAGDIR_SOUTHWEST);
	std::set<std::pair<TileIndex, uint>> seen;
	for (const Visit &v : r.visits)
		seen.insert({v.tile, v.trackdir});
	EXPECT_TRUE(seen.count({T(14, 10), TRACKDIR_ALONG_X_TO_SW}));
	EXPECT_TRUE(seen.count({T(14, 10), TRACKDIR_ALONG_X_TO_NE}));
	EXPECT_TRUE(seen.count({T(11, 10), TRACKDIR_ALONG_X_TO_NE}));
	/* Each (tile, trackdir) once. */
	EXPECT_EQ(seen.size(), r.visits.size());
}

TEST_F(FollowTrackTest, WithoutTheHashBranchesEndAfter64Tiles)
{
	/* A loop of track: without the visited hash only the tile limit ends the walk. */
	Line(5, 5, AXIS_ALONG_X, 20);
	Line(5, 25, AXIS_ALONG_X, 20);
	Line(4, 6, AXIS_ALONG_Y, 19);
	Line(25, 6, AXIS_ALONG_Y, 19);
	Rail(25, 5, TRACK_BIT_E);
	Rail(25, 25, TRACK_BIT_N);
	Rail(4, 25, TRACK_BIT_W);
	Rail(4, 5, TRACK_BIT_S);
	Recorder r = Walk(5, 5, DIAGDIR_SOUTHWEST, TRANSPORT_RAIL | FT_NO_VISIT_HASH | FT_NO_REVERSE);
	ASSERT_FALSE(r.visits.empty());
	uint longest = 0;
	for (const Visit &v : r.visits)
		longest = std::max(longest, v.length);
	EXPECT_EQ(longest, 64u);
	/* With the hash the loop is walked once. */
	r = Walk(5, 5, DIAGDIR_SOUTHWEST, TRANSPORT_RAIL | FT_NO_REVERSE);
	EXPECT_EQ(r.visits.size(), 82u);
}

TEST_F(FollowTrackTest, VisitedHashExhaustionStopsQuietly)
{
	/* More junction tiles than the hash and its links can hold. */
	for (uint y = 1; y < 62; y++) {
		for (uint x = 1; x < 62; x++)
			Rail(x, y, TRACK_BIT_ALL);
	}
	Recorder r = Walk(1, 1, DIAGDIR_SOUTHWEST);
	std::set<TileIndex> tiles;
	for (const Visit &v : r.visits)
		tiles.insert(v.tile);
	EXPECT_GT(tiles.size(), 1000u);
	EXPECT_LE(tiles.size(), TRACK_FOLLOW_HASH_SIZE + TRACK_FOLLOW_LINKS);
	EXPECT_LT(tiles.size(), 61u * 61u);
}

TEST_F(FollowTrackTest, NorthEdgesEndTheWalk)
{
	Line(0, 10, AXIS_ALONG_X, 3);
	Line(10, 0, AXIS_ALONG_Y, 3);
	Recorder r = Walk(2, 10, DIAGDIR_NORTHEAST, TRANSPORT_RAIL | FT_NO_REVERSE);
	EXPECT_TRUE(r.Saw(T(0, 10)));
	r = Walk(10, 2, DIAGDIR_NORTHWEST, TRANSPORT_RAIL | FT_NO_REVERSE);
	EXPECT_TRUE(r.Saw(T(10, 0)));
	/* From the edge tiles themselves nothing is left to walk. */
	EXPECT_TRUE(Walk(0, 10, DIAGDIR_NORTHEAST, TRANSPORT_RAIL | FT_NO_REVERSE).visits.empty());
	EXPECT_TRUE(Walk(10, 0, DIAGDIR_NORTHWEST, TRANSPORT_RAIL | FT_NO_REVERSE).visits.empty());
}

TEST_F(FollowTrackTest, RoadStopsAreLeftAndEnteredOnlyThroughTheirEntrance)
{
	Road(10, 10, 0xA);
	Road(11, 10, 0xA);
	RoadStop(12, 10, DIAGDIR_SOUTHWEST, true); // entrance away from the walk: its back wall
	Recorder r = Walk(10, 10, DIAGDIR_SOUTHWEST, TRANSPORT_ROAD | FT_NO_REVERSE);
	EXPECT_TRUE(r.Saw(T(11, 10)));
	EXPECT_FALSE(r.Saw(T(12, 10)));
	/* From inside, facing its back wall: nothing. */
	EXPECT_TRUE(Walk(12, 10, DIAGDIR_NORTHEAST, TRANSPORT_ROAD | FT_NO_REVERSE).visits.empty());
	Road(13, 10, 0xA);
	EXPECT_TRUE(Walk(12, 10, DIAGDIR_SOUTHWEST, TRANSPORT_ROAD | FT_NO_REVERSE).Saw(T(13, 10)));
}

namespace {

struct NtpRecorder {
	std::vector<std::pair<TileIndex, uint>> reports; ///< tile, length
	std::vector<uint> first_tracks;
	TileIndex stop_at = TILE_NONE;
	uint LengthAt(TileIndex t) const
	{
		for (auto &r : reports) {
			if (r.first == t) return r.second;
		}
		return 0;
	}
	int FirstTrackAt(TileIndex t) const
	{
		for (size_t i = 0; i < reports.size(); i++) {
			if (reports[i].first == t) return (int)first_tracks[i];
		}
		return -1;
	}
};

bool NtpRecord(TileIndex tile, void *data, uint first_track, uint length)
{
	NtpRecorder *r = (NtpRecorder *)data;
	r->reports.push_back({tile, length});
	r->first_tracks.push_back(first_track);
	return tile == r->stop_at;
}

class NtpTest : public FollowTrackTest {
  protected:
	NtpRecorder Route(uint x, uint y, DiagDirection d, TileIndex target = 0, TileIndex stop_at = TILE_NONE)
	{
		NtpRecorder r;
		r.stop_at = stop_at;
		NtpFindRoute(T(x, y), target, 1 << RAILTYPE_BASIC, d, NtpRecord, &r);
		return r;
	}
};

} // namespace

TEST_F(NtpTest, TunnelsCountThreeUnitsPerTile)
{
	_patch_settings.pf_maxlength = 4096;
	for (uint len : {6u, 18u}) {
		uint y = 10 + len;
		Rail(9, y, TRACK_BIT_X);
		Tunnel(10, y, DIAGDIR_SOUTHWEST, len);
		Line(11 + len, y, AXIS_ALONG_X, 3);
		NtpRecorder r = Route(9, y, DIAGDIR_SOUTHWEST);
		/* Onto the portal 3, through the tunnel 3 per step, then 3 for the next tile. */
		EXPECT_EQ(r.LengthAt(T(11 + len, y)) - r.LengthAt(T(10, y)), 3 * len + 3) << len;
	}
}

TEST_F(NtpTest, ParallelCornerPairIsPlainTrackAndJunctionsSetTheFirstTrack)
{
	_patch_settings.pf_maxlength = 4096;
	Line(10, 20, AXIS_ALONG_X, 5);
	Rail(15, 20, TRACK_BIT_HORZ); // N and S
	Line(15, 14, AXIS_ALONG_Y, 6);
	NtpRecorder r = Route(9, 20, DIAGDIR_SOUTHWEST);
	ASSERT_NE(r.LengthAt(T(15, 15)), 0u);
	EXPECT_EQ(r.FirstTrackAt(T(15, 15)), 0xFF); // no junction on the way
	/* Straight tiles 3, the corner 2. */
	EXPECT_EQ(r.LengthAt(T(15, 19)) - r.LengthAt(T(14, 20)), 2u + 3u);

	Line(10, 30, AXIS_ALONG_X, 5);
	Rail(15, 30, TRACK_BIT_X | TRACK_BIT_N);
	Line(16, 30, AXIS_ALONG_X, 3);
	Line(15, 26, AXIS_ALONG_Y, 4);
	r = Route(9, 30, DIAGDIR_SOUTHWEST);
	EXPECT_EQ(r.FirstTrackAt(T(17, 30)), TRACKDIR_ALONG_X_TO_SW);
	EXPECT_EQ(r.FirstTrackAt(T(15, 27)), TRACKDIR_CORNER_N_TO_W);
}

TEST_F(NtpTest, SeededFirstJunctionOrder)
{
	_patch_settings.pf_maxlength = 4096;
	Line(10, 30, AXIS_ALONG_X, 5);
	Rail(15, 30, TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_E);
	Line(16, 30, AXIS_ALONG_X, 3);
	Line(15, 26, AXIS_ALONG_Y, 4);
	Line(15, 31, AXIS_ALONG_Y, 4);
	std::set<std::vector<uint>> orders;
	for (uint32 seed = 1; seed < 40; seed++) {
		SeedGameRandom(seed);
		NtpRecorder a = Route(9, 30, DIAGDIR_SOUTHWEST);
		SeedGameRandom(seed);
		NtpRecorder b = Route(9, 30, DIAGDIR_SOUTHWEST);
		EXPECT_EQ(a.first_tracks, b.first_tracks);
		orders.insert(a.first_tracks);
	}
	EXPECT_GT(orders.size(), 1u); // the seed decides, not the layout alone
}

TEST_F(NtpTest, OnlyTheFirstRedSignalCosts)
{
	_patch_settings.pf_maxlength = 4096;
	Line(10, 10, AXIS_ALONG_X, 15);
	Signal(13, 10, TRACKDIR_ALONG_X_TO_SW, true, false, false);
	Signal(18, 10, TRACKDIR_ALONG_X_TO_SW, true, false, false);
	NtpRecorder r = Route(9, 10, DIAGDIR_SOUTHWEST);
	EXPECT_GT(r.LengthAt(T(14, 10)) - r.LengthAt(T(12, 10)), 6u + 30u - 1u);
	EXPECT_EQ(r.LengthAt(T(19, 10)) - r.LengthAt(T(17, 10)), 6u);
	/* A procedure answering true ends the whole search. */
	r = Route(9, 10, DIAGDIR_SOUTHWEST, 0, T(16, 10));
	EXPECT_EQ(r.reports.back().first, T(16, 10));
}
