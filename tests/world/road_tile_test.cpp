/** @file road_tile_test.cpp Street tiles: the tracks they offer, their tile loop, owner changes and the sprites they draw. */
#include "core/landscape.h"
#include "core/player.h"
#include "gfx/sprite_ids.h"
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_rail_cache.h"
#include "support/fake_sprites.h"
#include "window/viewport.h"
#include "world/depot.h"
#include "world/road.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "road_fixture.h"

using namespace corvane_test;

namespace {

// Calls the street handler directly on this one tile, so no other tile is visited and no game time
// passes between two checks. The caller decides the exact number of visits, which the tests on
// counters and roadside steps rely on.
void RunStreetLoop(TileIndex t, uint visits)
{
	for (uint i = 0; i < visits; i++)
		_tile_type_handlers[MP_STREET]->tile_loop(t);
}

/** What drawing one tile queued: ground sprites, then the sortable ones. */
struct DrawnTile {
	std::vector<SpriteImage> ground;
	std::vector<SpriteImage> sorted;
};

// Builds a private viewport drawer, swaps it in for the global one, runs the street draw handler
// and copies out the images it queued. The tile must be a street tile, since that handler is
// called whatever the tile's type is.
DrawnTile DrawTile(TileIndex tile, uint zoom = 0)
{
	// The buffers are static, so a second call overwrites what the first one queued. The result
	// stays valid because the images are copied into vectors by value before returning.
	static uint8 store[64 * 1024];
	static ParentSprite *parents[256];
	ViewportDrawer vd{};
	// There is no pixel buffer behind this area: the tests read the queues and nothing is painted.
	// The area reaches from -100000 to 100000 both ways, so that a sprite is not dropped for lying
	// outside the view.
	vd.dpi = DrawPixelInfo{nullptr, -100000, -100000, 200000, 200000, 0, (uint16)zoom};
	vd.store_pos = store;
	vd.store_end = store + sizeof(store);
	// The lists start empty, with each tail pointing at its own head link. The first sprite queued
	// is therefore written into the head, where the loop below starts reading.
	vd.last_label = &vd.first_label;
	vd.last_ground = &vd.first_ground;
	vd.parent_pos = parents;
	vd.parent_end = parents + 255;
	ViewportDrawer *saved = _viewport_drawer;
	_viewport_drawer = &vd;

	TileContext ti;
	ti.tile = tile;
	ti.x = (int)TileX(tile) * 16;
	ti.y = (int)TileY(tile) * 16;
	ti.tileh = GetTileSlope(tile, &ti.z);
	_draw_tile_context = &ti;
	// These flags are globals that an earlier draw may have changed. Setting them first makes the
	// result depend on this tile alone, and the offset flag is cleared once more after the draw so
	// that it does not reach the next one.
	_tile_has_ground_sprite = false;
	_offset_ground_sprites = false;
	_tile_type_handlers[MP_STREET]->draw_tile(&ti);
	_offset_ground_sprites = false;

	DrawnTile out;
	// Both loops read in queueing order, and the tests compare that order as well as the images.
	for (GroundSprite *g = vd.first_ground; g != nullptr; g = g->next)
		out.ground.push_back(g->image);
	for (ParentSprite **p = parents; p < vd.parent_pos; p++)
		out.sorted.push_back((*p)->image);
	// The drawer is a local object, so leaving the global pointing at it would dangle once this
	// function returns.
	_viewport_drawer = saved;
	return out;
}

// Packs a sprite number, the recolour flag and a palette into one image value, so that
// expectations can be compared directly with what was queued.
constexpr SpriteImage Recoloured(SpriteID sprite, SpriteID palette)
{
	return sprite | SPRITE_RECOLOUR_FLAG | (palette << SPRITE_REMAP_SHIFT);
}

} // namespace

TEST(RoadTiles, TrackStatusForRoadAndRail)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	// Indexed by road bits, with a set of tracks as the value. A single half road offers no track,
	// and larger shapes offer the union of their pairs: 7 holds 3, 5 and 6, giving 16 + 2 + 8 =
	// 26. Entry 0 is only a filler, as the loop starts at 1.
	const uint8 expect[16] = {0, 0, 0, 16, 0, 2, 8, 26, 0, 4, 1, 21, 32, 38, 41, 63};
	for (RoadBits b = 1; b < 16; b++) {
		MakeRoadNormal(t, w.company, b, 0);
		// Multiplying by 0x101 puts the same track set into both low bytes, one for each driving
		// direction: 26 (0x1A) becomes 0x1A1A.
		EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), expect[b] * 0x101u) << "bits " << (int)b;
		EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_RAIL), 0u);
	}
	// The loop left a full junction here, so the zero now comes from the road works and not from
	// missing pieces.
	SetRoadside(t, ROADSIDE_GRASS_ROAD_WORKS);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), 0u);

	// The axis given is the road's. The rail runs across it, so the road reports track 1 and the
	// rail track 2.
	MakeRoadCrossing(t, w.company, w.company, AXIS_ALONG_X, RAILTYPE_BASIC, 0);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), 0x0101u);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_RAIL), 0x0202u);
	BarCrossing(t);
	/* Barred: the road's trackdirs are listed closed as well. */
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), 0x01010101u);
	// Making the crossing anew also drops the bar: the upper half of the status is empty again.
	MakeRoadCrossing(t, w.company, w.company, AXIS_ALONG_Y, RAILTYPE_BASIC, 0);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), 0x0202u);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_RAIL), 0x0101u);
	EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_WATER), 0u);

	// An even direction lies along X and an odd one along Y. The depot can be entered through its
	// track status, yet it has no road pieces, so the track bits are 0.
	for (DiagDirection d = 0; d < 4; d++) {
		MakeRoadDepot(t, w.company, d);
		EXPECT_EQ(GetTileTrackStatus(t, TRANSPORT_ROAD), (d & 1 ? 0x0202u : 0x0101u));
		EXPECT_EQ(GetRoadTrackBitsAt(t), 0u);
	}
	// These bits make 11, whose entry in the table above is 21.
	MakeRoadNormal(t, w.company, ROAD_X | ROAD_NW, 0);
	EXPECT_EQ(GetRoadTrackBitsAt(t), 21u);
}

TEST(RoadTiles, PointHeightsOnSlopesAndFoundations)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	uint low_dummy;
	// Takes an offset inside the tile, whose corner lies at 10 * 16 = 160, and subtracts the
	// lowest corner. The results are then heights above the tile's own low point, where one level
	// counts 8.
	auto above = [&](uint x, uint y) {
		uint low;
		GetTileSlope(t, &low);
		return GetPointZ(160 + x, 160 + y) - low;
	};
	/* Slope 3 raises the south-west side (high x). Along it the road follows the slope. */
	MakeSlope(10, 10, 3);
	MakeRoadNormal(t, w.company, ROAD_X, 0);
	// The road climbs from 0 to 8 across the tile, and the bounds leave one unit at each edge for
	// the position sampled.
	EXPECT_LE(above(0, 8), 1u);
	EXPECT_GE(above(15, 8), 7u);
	EXPECT_EQ(GetSlopeOnFoundation(t, &low_dummy), 3u);
	/* Across it the road lies on a level foundation. */
	MakeRoadNormal(t, w.company, ROAD_Y, 0);
	// Both samples give the full level of 8, though x = 0 is the low side of the ground: the
	// foundation fills it up.
	EXPECT_EQ(above(0, 8), 8u);
	EXPECT_EQ(above(15, 0), 8u);
	/* Crossings and depots stand level on their foundation. */
	MakeRoadDepot(t, w.company, DIAGDIR_SOUTHWEST);
	EXPECT_EQ(above(3, 3), 8u);
	/* One corner up, a whole piece: an inclined foundation. */
	MakeSlope(10, 10, 1);
	MakeRoadNormal(t, w.company, ROAD_Y, 0);
	EXPECT_EQ(GetSlopeOnFoundation(t, &low_dummy), GetFoundationSlope(16));
	// The ends of the road along Y must differ, which a level foundation would not give.
	EXPECT_NE(above(8, 0), above(8, 15));
	/* Flat ground is flat. */
	MakeSlope(10, 10, 0);
	MakeRoadNormal(t, w.company, ROAD_ALL, 0);
	EXPECT_EQ(above(8, 8), 0u);
}

TEST(RoadTiles, RoadWorksStartOnlyOnStraightFlatRoadAndEndAfterFifteenVisits)
{
	Scenario s;
	RoadWorld w(s);
	Town *town = w.PlaceTown(20, 20);
	town->road_works_months = 6;
	// The other two tiles each differ from the straight one in one respect, a bend or a slope.
	// They belong to the same town, so its road works setting applies to them too.
	TileIndex straight = s.Tile(20, 22), curve = s.Tile(21, 22), sloped = s.Tile(24, 20);
	MakeRoadNormal(straight, OWNER_TOWN, ROAD_Y, town->index);
	MakeRoadNormal(curve, OWNER_TOWN, ROAD_NW | ROAD_NE, town->index);
	MakeSlope(24, 20, 3);
	MakeRoadNormal(sloped, OWNER_TOWN, ROAD_X, town->index);
	SetRoadside(straight, ROADSIDE_PAVED);

	/* Each visit starts them with a chance of 3277 in 65536: in 400 visits almost surely. */
	uint visits = 0;
	// With about 5% a visit, 400 visits without a start have a chance near one in a billion. The
	// limit also keeps the test from looping forever when works never start.
	while (!HasRoadWorks(straight) && visits < 400) {
		RunStreetLoop(straight, 1);
		visits++;
	}
	ASSERT_TRUE(HasRoadWorks(straight));
	EXPECT_GT(visits, 1u);
	EXPECT_EQ(GetRoadside(straight), ROADSIDE_PAVED_ROAD_WORKS);
	EXPECT_EQ(GetTileTrackStatus(straight, TRANSPORT_ROAD), 0u);
	// The same 400 visits make bad luck an unlikely reason for the absence of works on these two
	// tiles.
	RunStreetLoop(curve, 400);
	RunStreetLoop(sloped, 400);
	EXPECT_FALSE(HasRoadWorks(curve));
	EXPECT_FALSE(HasRoadWorks(sloped));

	// Fourteen visits must leave the works standing and the fifteenth must end them. The pavement
	// from before returns and the counter is back at 0, so later works run their full length.
	RunStreetLoop(straight, 14);
	EXPECT_TRUE(HasRoadWorks(straight));
	RunStreetLoop(straight, 1);
	EXPECT_FALSE(HasRoadWorks(straight));
	EXPECT_EQ(GetRoadside(straight), ROADSIDE_PAVED);
	EXPECT_EQ(GetRoadWorksCounter(straight), 0u);

	/* No reconstruction, no works. */
	town->road_works_months = 0;
	RunStreetLoop(straight, 400);
	EXPECT_FALSE(HasRoadWorks(straight));
}

TEST(RoadTiles, RoadsideStepsTowardsTheZone)
{
	Scenario s;
	RoadWorld w(s);
	Town *town = w.PlaceTown(20, 20);
	/* The centre tile lies in zone 3: trees along the road in the temperate climate. */
	TileIndex t = s.Tile(20, 20);
	MakeRoadNormal(t, OWNER_TOWN, ROAD_Y, town->index);
	// Pavement is not on the way to trees, so the first visit falls back to barren ground and the
	// second builds up from there. The three further visits show that the tile has settled.
	SetRoadside(t, ROADSIDE_PAVED);
	RunStreetLoop(t, 1);
	EXPECT_EQ(GetRoadside(t), ROADSIDE_BARREN);
	RunStreetLoop(t, 1);
	EXPECT_EQ(GetRoadside(t), ROADSIDE_TREES); // the preliminary of zone 3 is trees too
	RunStreetLoop(t, 3);
	EXPECT_EQ(GetRoadside(t), ROADSIDE_TREES);

	/* The town centre with its fund running: zone 4, lamps after pavement. */
	town->funding_months = 2;
	RunStreetLoop(t, 1);
	EXPECT_EQ(GetRoadside(t), ROADSIDE_BARREN);
	RunStreetLoop(t, 1);
	EXPECT_EQ(GetRoadside(t), ROADSIDE_PAVED);
	RunStreetLoop(t, 1);
	EXPECT_EQ(GetRoadside(t), ROADSIDE_STREET_LIGHTS);

	/* Far from the town: grass. */
	TileIndex far = s.Tile(50, 50);
	MakeRoadNormal(far, w.company, ROAD_X, 0);
	RunStreetLoop(far, 1);
	EXPECT_EQ(GetRoadside(far), ROADSIDE_GRASS);
}

TEST(RoadTiles, SnowFollowsTheSnowLineAndDesertStays)
{
	Scenario s;
	RoadWorld w(s);
	_opt.landscape = LT_ARCTIC;
	// A height level counts 8, so corners at 2 put the tile at 16, above the line, and corners at
	// 1 put it at 8, exactly on it. A tile on the line carries no snow.
	_opt.snow_line = 8;
	TileIndex t = s.Tile(10, 10);
	// The four corners move together, which keeps the tile flat, so that only its height changes.
	for (uint x = 10; x <= 11; x++)
		for (uint y = 10; y <= 11; y++)
			SetTileHeight(TileXY(x, y), 2);
	MakeRoadNormal(t, w.company, ROAD_X, 0);
	RunStreetLoop(t, 1);
	EXPECT_TRUE(IsRoadSnowOrDesert(t));
	for (uint x = 10; x <= 11; x++)
		for (uint y = 10; y <= 11; y++)
			SetTileHeight(TileXY(x, y), 1);
	RunStreetLoop(t, 1);
	EXPECT_FALSE(IsRoadSnowOrDesert(t));

	_opt.landscape = LT_TROPIC;
	SetTropicZone(t, TROPICZONE_DESERT);
	RunStreetLoop(t, 1);
	EXPECT_TRUE(IsRoadSnowOrDesert(t));
	// Unlike snow, the desert mark is not taken back when the zone under the road changes.
	SetTropicZone(t, TROPICZONE_NORMAL);
	RunStreetLoop(t, 1);
	EXPECT_TRUE(IsRoadSnowOrDesert(t));
	// The landscape is a global option, so it is put back for whatever runs next.
	_opt.landscape = LT_TEMPERATE;
}

TEST(RoadTiles, AVanishedCompanyLeavesItsRoadToTheTownAndNobody)
{
	Scenario s;
	RoadWorld w(s);
	Town *town = w.PlaceTown(20, 20);
	// Four outcomes in one pass: town road under the company's rail, plain company road, a depot,
	// and company road under a rival's rail. The depot is built by command so that it has a depot
	// record whose removal can be checked.
	TileIndex crossing = s.Tile(20, 21), road = s.Tile(22, 21), depot = s.Tile(24, 21), other = s.Tile(26, 21);
	MakeRoadCrossing(crossing, OWNER_TOWN, w.company, AXIS_ALONG_Y, RAILTYPE_BASIC, town->index);
	SetRoadside(crossing, ROADSIDE_PAVED);
	MakeRoadNormal(road, w.company, ROAD_X, 0);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_CONSTRUCT_ROAD_DEPOT, 0)));
	MakeRoadCrossing(other, w.company, w.other, AXIS_ALONG_X, RAILTYPE_BASIC, 0);

	// Removing the rail from the first crossing must change this number, which tells the rail path
	// cache that the layout is no longer the one it knew.
	int32 layout = _yapf_rail_layout_epoch;
	for (TileIndex t : {crossing, road, depot, other})
		TransferTileOwner(t, w.company, PLAYER_SPECTATOR);
	ASSERT_TRUE(IsNormalRoadTile(crossing));
	EXPECT_EQ(GetRoadBits(crossing), ROAD_Y);
	EXPECT_EQ(GetTileOwner(crossing), OWNER_TOWN);
	EXPECT_EQ(GetTownIndex(crossing), town->index);
	EXPECT_EQ(_m[crossing].m4, 0);
	EXPECT_NE(_yapf_rail_layout_epoch, layout);
	EXPECT_EQ(GetTileOwner(road), OWNER_NONE);
	EXPECT_TRUE(IsTileType(depot, MP_CLEAR));
	EXPECT_EQ(FindDepotAtTile(depot), nullptr);
	// The rival's rail keeps this tile a crossing. The tile owner of a crossing is the owner of
	// the rail, and the road's owner is kept apart, so only the latter becomes nobody.
	ASSERT_TRUE(IsLevelCrossingTile(other));
	EXPECT_EQ(GetCrossingRoadOwner(other), OWNER_NONE);
	EXPECT_EQ(GetTileOwner(other), w.other);

	/* Handed to another company: both halves change hands. */
	MakeRoadCrossing(other, w.company, w.company, AXIS_ALONG_X, RAILTYPE_BASIC, 0);
	TransferTileOwner(other, w.company, w.other);
	EXPECT_EQ(GetCrossingRoadOwner(other), w.other);
	EXPECT_EQ(GetTileOwner(other), w.other);
}

TEST(RoadTiles, DescriptionsByKindAndRoadside)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	TileDesc td;
	struct Case {
		Roadside side;
		uint16 str;
	};
	for (Case c : {Case{ROADSIDE_GRASS, STR_1813_ROAD}, Case{ROADSIDE_STREET_LIGHTS, STR_1814_ROAD_WITH_STREET_LIGHTS},
	               Case{ROADSIDE_TREES, STR_1815_TREE_LINED_ROAD}, Case{ROADSIDE_PAVED_ROAD_WORKS, STR_1813_ROAD}}) {
		MakeRoadNormal(t, w.company, ROAD_X, 0);
		SetRoadside(t, c.side);
		GetTileDesc(t, &td);
		EXPECT_EQ(td.str, c.str);
		EXPECT_EQ(td.owner, w.company);
	}
	// With different owners for road and rail, the description names the rail's owner.
	MakeRoadCrossing(t, w.company, w.other, AXIS_ALONG_X, RAILTYPE_BASIC, 0);
	GetTileDesc(t, &td);
	EXPECT_EQ(td.str, STR_1817_LEVEL_CROSSING);
	EXPECT_EQ(td.owner, w.other);
	MakeRoadDepot(t, w.company, 0);
	GetTileDesc(t, &td);
	EXPECT_EQ(td.str, STR_1816_ROAD_VEHICLE_DEPOT);
}

TEST(RoadDraw, RoadPieceSpritesByRoadsideSnowAndSlope)
{
	Scenario s;
	RoadWorld w(s);
	// With details switched off, a road tile queues exactly one ground sprite.
	_display_opt = 0;
	TileIndex t = s.Tile(10, 10);
	struct Case {
		const char *what;
		RoadBits bits;
		Roadside side;
		bool snow;
		SpriteImage ground;
	};
	// The sprite for the shape is shifted by the surface: 19 lower for pavement, 19 higher for
	// snow. The last case has a paved roadside as well, which shows that snow wins over it.
	const Case cases[] = {
	    {"grass verge, along X", ROAD_X, ROADSIDE_GRASS, false, 0x535},
	    {"pavement, a junction", ROAD_ALL, ROADSIDE_PAVED, false, 0x536 - 19},
	    {"lamps use the pavement", ROAD_NW, ROADSIDE_STREET_LIGHTS, false, 0x546 - 19},
	    {"trees use the pavement", ROAD_Y, ROADSIDE_TREES, false, 0x534 - 19},
	    {"barren ground recolours the verge", ROAD_SW | ROAD_SE, ROADSIDE_BARREN, false, Recoloured(0x53E, 0x317)},
	    {"snow", ROAD_X, ROADSIDE_PAVED, true, 0x535 + 19},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		MakeRoadNormal(t, w.company, c.bits, 0);
		SetRoadside(t, c.side);
		// This is a toggle, so it relies on the tile having been made anew without the mark in
		// this pass.
		if (c.snow) ToggleRoadSnowOrDesert(t);
		DrawnTile d = DrawTile(t);
		ASSERT_EQ(d.ground.size(), 1u);
		EXPECT_EQ(d.ground[0], c.ground);
	}

	/* Road works: the pieces with the works on top, never details. */
	_display_opt = 1 << DO_FULL_DETAIL;
	MakeRoadNormal(t, w.company, ROAD_Y, 0);
	SetRoadside(t, ROADSIDE_PAVED_ROAD_WORKS);
	DrawnTile d = DrawTile(t);
	EXPECT_EQ(d.ground, (std::vector<SpriteImage>{0x534 - 19, 0x587}));
	EXPECT_TRUE(d.sorted.empty());
	SetRoadside(t, ROADSIDE_GRASS_ROAD_WORKS);
	MakeRoadNormal(t, w.company, ROAD_X, 0);
	SetRoadside(t, ROADSIDE_GRASS_ROAD_WORKS);
	EXPECT_EQ(DrawTile(t).ground, (std::vector<SpriteImage>{0x535, 0x586}));

	/* Along the slope, no foundation: the inclined piece. */
	for (auto [slope, sprite] : {std::pair{3u, 0x541u}, std::pair{6u, 0x540u}, std::pair{9u, 0x542u}, std::pair{12u, 0x53Fu}}) {
		SCOPED_TRACE(testing::Message() << "slope " << slope);
		MakeSlope(20, 20, slope);
		// Slopes 3 and 12 rise along X, 6 and 9 along Y. A road laid across them would stand on a
		// foundation instead of using the inclined piece.
		MakeRoadNormal(s.Tile(20, 20), w.company, (slope == 3 || slope == 12) ? ROAD_X : ROAD_Y, 0);
		SetRoadside(s.Tile(20, 20), ROADSIDE_GRASS);
		EXPECT_EQ(DrawTile(s.Tile(20, 20)).ground, (std::vector<SpriteImage>{sprite}));
	}
}

TEST(RoadDraw, LampsAndTreesOnlyWithFullDetailAndNotFarOut)
{
	Scenario s;
	RoadWorld w(s);
	// The lamps and trees are sortable sprites, and they are registered as fake blocks before
	// drawing. The ground sprites need no such entry.
	FakeSprites fake;
	fake.AddBlock(0x57E, 2, 2, 1);
	fake.AddBlock(0x57F, 2, 2, 1);
	fake.AddBlock(0x1212, 2, 2, 1);
	TileIndex t = s.Tile(10, 10);
	MakeRoadNormal(t, w.company, ROAD_X, 0);
	SetRoadside(t, ROADSIDE_STREET_LIGHTS);
	_display_opt = 1 << DO_FULL_DETAIL;
	EXPECT_EQ(DrawTile(t).sorted, (std::vector<SpriteImage>{0x57F, 0x57E}));
	EXPECT_TRUE(DrawTile(t, 2).sorted.empty());
	_display_opt = 0;
	EXPECT_TRUE(DrawTile(t).sorted.empty());
	_display_opt = 1 << DO_FULL_DETAIL;
	SetRoadside(t, ROADSIDE_TREES);
	EXPECT_EQ(DrawTile(t).sorted.size(), 4u);
	// Full detail is still on, so it is the paved roadside that leaves the tile without details.
	SetRoadside(t, ROADSIDE_PAVED);
	EXPECT_TRUE(DrawTile(t).sorted.empty());
}

TEST(RoadDraw, CrossingsByRailTypeAxisBarsAndGround)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	struct Case {
		RailTypeIndex rail;
		Axis road;
		bool barred;
		Roadside side;
		bool snow;
		uint offset; ///< from the rail type's crossing sprite
	};
	// The offsets add up: 1 for a road along X, 2 for a barred crossing, 4 for pavement and 8 for
	// snow. Barred on pavement gives 2 + 4 = 6. Snow along X gives 8 + 1 = 9, with the pavement
	// under it adding nothing.
	const Case cases[] = {
	    {RAILTYPE_BASIC, AXIS_ALONG_Y, false, ROADSIDE_GRASS, false, 0},
	    {RAILTYPE_BASIC, AXIS_ALONG_X, false, ROADSIDE_GRASS, false, 1},
	    {RAILTYPE_MONORAIL, AXIS_ALONG_X, true, ROADSIDE_GRASS, false, 3},
	    {RAILTYPE_LEVITATION, AXIS_ALONG_Y, true, ROADSIDE_PAVED, false, 6},
	    {RAILTYPE_BASIC, AXIS_ALONG_X, false, ROADSIDE_PAVED, true, 9},
	};
	for (const Case &c : cases) {
		MakeRoadCrossing(t, w.company, w.company, c.road, c.rail, 0);
		if (c.barred) BarCrossing(t);
		SetRoadside(t, c.side);
		if (c.snow) ToggleRoadSnowOrDesert(t);
		EXPECT_EQ(DrawTile(t).ground, (std::vector<SpriteImage>{GetRailTypeInfo(c.rail)->crossing + c.offset}));
	}
	// No roadside is set this time. The crossing is drawn with the palette that barren ground uses
	// on plain road.
	MakeRoadCrossing(t, w.company, w.company, AXIS_ALONG_X, RAILTYPE_BASIC, 0);
	EXPECT_EQ(DrawTile(t).ground, (std::vector<SpriteImage>{Recoloured(GetRailTypeInfo(0)->crossing + 1, 0x317)}));
}

TEST(RoadDraw, DepotWallsInCompanyColours)
{
	Scenario s;
	RoadWorld w(s);
	FakeSprites fake;
	for (SpriteID id = 0x580; id <= 0x585; id++)
		fake.AddBlock(id, 4, 4, 1);
	TileIndex t = s.Tile(10, 10);
	// The company's colour selects the palette, shifted to where an image value carries it.
	SpriteImage palette = (SpriteImage)(PALETTE_RECOLOUR_START + _company_colours[w.company]) << SPRITE_REMAP_SHIFT;
	_display_opt = 0;
	// Indexed by entrance direction. Directions 1 and 2 show two walls, of which the first is
	// queued without the company's colours.
	const std::vector<SpriteImage> walls[4] = {
	    {0x8584 | palette}, {0x580, 0x8581 | palette}, {0x582, 0x8583 | palette}, {0x8585 | palette}};
	for (DiagDirection d = 0; d < 4; d++) {
		MakeRoadDepot(t, w.company, d);
		DrawnTile drawn = DrawTile(t);
		EXPECT_EQ(drawn.ground, (std::vector<SpriteImage>{0xA4A}));
		EXPECT_EQ(drawn.sorted, walls[d]) << "entrance " << (int)d;
	}
	_display_opt = 1 << DO_TRANS_BUILDINGS;
	MakeRoadDepot(t, w.company, 1);
	// Transparent buildings replace the company palette, and the wall that was plain before gets
	// the same treatment.
	const SpriteImage glass = SPRITE_TRANSPARENT_FLAG | (0x322u << SPRITE_REMAP_SHIFT);
	EXPECT_EQ(DrawTile(t).sorted, (std::vector<SpriteImage>{0x580 | glass, 0x581 | glass}));
	_display_opt = 0;
}

TEST(RoadTiles, LoadedStreetTilesTheGameCannotRunAreRefused)
{
	Scenario s;
	RoadWorld w(s);
	TileIndex t = s.Tile(10, 10);
	struct Case {
		const char *what;
		uint8 m4, m5;
		bool ok;
	};
	// The upper half of m5 tells the kind: 0 road, 1 crossing, 2 depot. A depot keeps its
	// direction in the lowest two bits, so 0x23 passes while 0x27 has one bit too many. For a
	// crossing, the low part of m4 is the rail type, and 4 lies past the last one.
	const Case cases[] = {
	    {"a road", 0x10, 0x05, true},
	    {"a crossing of monorail", 0x02, 0x18, true},
	    {"a crossing of rail type 4", 0x04, 0x18, false},
	    {"a depot facing north-west", 0x00, 0x23, true},
	    {"a depot with stray bits", 0x00, 0x27, false},
	    {"a depot without its record", 0x00, 0x23, false},
	    {"street tile kind 3", 0x00, 0x30, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		MakeRoadNormal(t, w.company, ROAD_X, 0);
		_m[t].m4 = c.m4;
		_m[t].m5 = c.m5;
		Depot *d = nullptr;
		// The other cases get a depot record even when the tile is no depot, so a refusal there
		// comes from the tile's bytes. Only the named case lacks the record, with bytes that are
		// otherwise accepted.
		if (strcmp(c.what, "a depot without its record") != 0) {
			d = ObtainDepot();
			d->tile = t;
		}
		EXPECT_EQ(CheckLoadedRoadTiles() == nullptr, c.ok);
		// Gives the record up again. Left in place, it would still point at this tile and serve
		// the later case that must find none.
		if (d != nullptr) d->tile = 0;
	}
}
