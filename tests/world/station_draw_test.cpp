/** @file station_draw_test.cpp What station tiles queue for drawing: platforms, stops, docks, buoys, airports, translucency. */
#include "core/date.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "support/draw_calls.h"
#include "support/scenario.h"
#include "vehicle/airport.h"
#include "window/viewport.h"
#include "world/rail.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** What a station tile queues, drawn by the station handler whatever the tile holds. */
std::vector<std::string> DrawCalls(TileIndex tile)
{
	return TileDrawCalls(tile, _tile_type_station_procs.draw_tile);
}

// Each test puts station tiles on a Scenario of its own. The display option and the company
// colours are globals, so SetUp gives them known values, and TearDown clears the option even when
// an ASSERT leaves a test early.
class StationDrawTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		_display_opt = 0;
		// Colour 3 gives the 775 + 3 = 778 that the expected strings carry in their upper 16 bits.
		_company_colours[0] = 3;
	}
	void TearDown() override { _display_opt = 0; }
	TileIndex Put(uint x, uint y, StationGfx gfx, Owner owner = 0, uint railtype = 0)
	{
		TileIndex t = s.Tile(x, y);
		// The height shares a byte with the tile type, so it has to be read before the record is
		// zeroed. Keeping it is what lets a tile put on sloped ground stay sloped.
		uint height = TileHeight(t);
		_m[t] = MapTile{};
		_m[t].type_and_height = (uint8)(MP_STATION << 4 | height);
		_m[t].m1 = owner;
		_m[t].m3 = (uint8)railtype;
		_m[t].m5 = gfx;
		return t;
	}
	Scenario s;
};

// Upper case and without prefix or padding, to match the text of the recorded draw calls.
std::string Hex(uint32 v)
{
	char buf[16];
	snprintf(buf, sizeof(buf), "%X", v);
	return buf;
}

} // namespace

/* Transcribed from the platform, stop, dock and buoy rows that the game is built on; recoloured parts take company colour 3. */
TEST_F(StationDrawTest, RecordedRowsOfPlatformsStopsDocksAndBuoys)
{
	// One expected part: offset, box size and sprite. A dz of -128 marks a child sprite, whose
	// other offsets and sizes are not compared. Bit 0x8000 in the image marks a part that is
	// recoloured.
	struct Part {
		int dx, dy, dz, sx, sy, sz;
		uint32 image;
	};
	struct Row {
		StationGfx gfx;
		uint32 ground;
		std::vector<Part> parts;
	};
	// The shift binds tighter than the or, so this is 0x83220000. It leaves bit 0x8000 clear, so
	// the images that carry it do not get the company colour as well.
	const uint32 T = 0x80000000u | 0x322u << 16;
	const Row rows[] = {
	    {0, 0x3F4, {{0, 0, 0, 16, 5, 2, 0x842E}, {0, 11, 0, 16, 5, 2, 0x8430}}},
	    {1, 0x3F3, {{0, 0, 0, 5, 16, 2, 0x842F}, {11, 0, 0, 5, 16, 2, 0x842D}}},
	    {2, 0x3F4, {{0, 0, 0, 16, 5, 2, 0x8431}, {0, 11, 0, 16, 5, 2, 0x8430}}},
	    {3, 0x3F3, {{0, 0, 0, 5, 16, 2, 0x8432}, {11, 0, 0, 5, 16, 2, 0x842D}}},
	    {4,
	     0x3F4,
	     {{0, 0, 0, 16, 5, 7, 0x8434}, {0, 11, 0, 16, 5, 2, 0x8430}, {0, 0, 16, 16, 16, 10, 0x8437}, {0, 0, -128, 0, 0, 0, 0x43B | T}}},
	    {5,
	     0x3F3,
	     {{0, 0, 0, 5, 16, 2, 0x8435}, {11, 0, 0, 5, 16, 2, 0x842D}, {0, 0, 16, 16, 16, 10, 0x8438}, {0, 0, -128, 0, 0, 0, 0x43C | T}}},
	    {6,
	     0x3F4,
	     {{0, 0, 0, 16, 5, 2, 0x842E}, {0, 11, 0, 16, 5, 2, 0x8436}, {0, 0, 16, 16, 16, 10, 0x8439}, {0, 0, -128, 0, 0, 0, 0x43D | T}}},
	    {7,
	     0x3F3,
	     {{0, 0, 0, 5, 16, 2, 0x842F}, {11, 0, 0, 5, 16, 2, 0x8433}, {0, 0, 16, 16, 16, 10, 0x843A}, {0, 0, -128, 0, 0, 0, 0x43E | T}}},
	    {0x43, 0x8A94, {{0, 15, 0, 13, 1, 10, 0x8A98}, {13, 0, 0, 3, 16, 10, 0x8A9C}, {2, 0, 0, 11, 1, 10, 0x8AA0}}},
	    {0x44, 0x8A95, {{15, 3, 0, 1, 13, 10, 0x8A99}, {0, 0, 0, 16, 3, 10, 0x8A9D}, {0, 3, 0, 1, 11, 10, 0x8AA1}}},
	    {0x45, 0x8A96, {{3, 0, 0, 13, 1, 10, 0x8A9A}, {0, 0, 0, 3, 16, 10, 0x8A9E}, {3, 15, 0, 11, 1, 10, 0x8AA2}}},
	    {0x46, 0x8A97, {{0, 0, 0, 1, 13, 10, 0x8A9B}, {0, 13, 0, 16, 3, 10, 0x8A9F}, {15, 2, 0, 1, 11, 10, 0x8AA3}}},
	    {0x47, 0x8A84, {{2, 0, 0, 11, 1, 10, 0x8A88}, {13, 0, 0, 3, 16, 10, 0x8A8C}, {0, 13, 0, 13, 3, 10, 0x8A90}}},
	    {0x48, 0x8A85, {{0, 3, 0, 1, 11, 10, 0x8A89}, {0, 0, 0, 16, 3, 10, 0x8A8D}, {13, 3, 0, 3, 13, 10, 0x8A91}}},
	    {0x49, 0x8A86, {{3, 15, 0, 11, 1, 10, 0x8A8A}, {0, 0, 0, 3, 16, 10, 0x8A8E}, {3, 0, 0, 13, 3, 10, 0x8A92}}},
	    {0x4A, 0x8A87, {{15, 2, 0, 1, 11, 10, 0x8A8B}, {0, 13, 0, 16, 3, 10, 0x8A8F}, {0, 0, 0, 3, 13, 10, 0x8A93}}},
	    {0x4B, 0xFDD, {}},
	    {0x4C, 0xFE4, {{0, 4, 0, 16, 8, 8, 0xAA7}}},
	    {0x4D, 0xFE5, {{4, 0, 0, 8, 16, 8, 0xAA8}}},
	    {0x4E, 0xFE3, {{0, 4, 0, 16, 8, 8, 0xAA9}}},
	    {0x4F, 0xFE2, {{4, 0, 0, 8, 16, 8, 0xAAA}}},
	    {0x50, 0xFDD, {{0, 4, 0, 16, 8, 8, 0xAAB}}},
	    {0x51, 0xFDD, {{4, 0, 0, 8, 16, 8, 0xAAC}}},
	    {0x52, 0xFEC, {{4, -1, 0, 0, 0, 0, 0x2B5}}},
	};
	/* The buoy's box has no size; the collector keeps its top one below its bottom, which reads as 256 here. */
	const uint32 pal = (775u + 3) << 16;
	for (const Row &r : rows) {
		SCOPED_TRACE(Hex(r.gfx));
		/* The buoy stands on the sea; the rest belong to company 0. */
		TileIndex t = Put(10, 10, r.gfx, r.gfx == GFX_BUOY ? OWNER_SEA : 0);
		// With bit 0x8000 set the ground takes the recolouring too: 0x8A94 becomes 30A8A94, as 778
		// is 0x30A. Rail ground such as 0x3F4 stays as it is.
		std::vector<std::string> want = {"G " + Hex(r.ground & 0x8000 ? r.ground | pal : r.ground) + " 0,0,0"};
		for (const Part &p : r.parts) {
			uint32 image = p.image & 0x8000 ? p.image | pal : p.image;
			// A child is queued without a box, so its expected text ends after the image.
			if (p.dz == -128) {
				want.push_back("C " + Hex(image));
			} else {
				char buf[96];
				snprintf(buf, sizeof(buf), "P %X %d,%d,%d %d,%d,%d", image, p.dx, p.dy, p.dz, p.sx, p.sy, p.sz == 0 ? 256 : p.sz);
				want.push_back(buf);
			}
		}
		// Comparing whole lists checks the order and the number of calls as well as their
		// contents.
		EXPECT_EQ(DrawCalls(t), want);
	}
}

TEST_F(StationDrawTest, RailTypesOwnersTranslucencyAndFoundations)
{
	const uint32 mono = GetRailTypeInfo(RAILTYPE_MONORAIL)->total_offset;
	/* Monorail moves ground and parts on by its offset. */
	std::vector<std::string> calls = DrawCalls(Put(10, 10, 0, 0, RAILTYPE_MONORAIL));
	ASSERT_EQ(calls.size(), 3u);
	EXPECT_EQ(calls[0], "G " + Hex(0x3F4 + mono) + " 0,0,0");
	// Only the letter and the image are compared here; the boxes are covered by the recorded rows.
	EXPECT_EQ(calls[1].substr(0, 2 + Hex((0x842E + mono) | (778u << 16)).size()), "P " + Hex((0x842E + mono) | (778u << 16)));
	/* A station of no company is drawn grey. */
	calls = DrawCalls(Put(10, 10, 0x47, OWNER_NONE));
	EXPECT_EQ(calls[0], "G " + Hex(0x8A84 | 789u << 16) + " 0,0,0");
	/* Translucent buildings: every part through the shadow table, the ground as it is. */
	_display_opt = 1 << DO_TRANS_BUILDINGS;
	calls = DrawCalls(Put(10, 10, 4));
	EXPECT_EQ(calls[0], "G 3F4 0,0,0");
	for (size_t i = 1; i < calls.size(); i++) {
		// Cuts out the hexadecimal image after the two-character prefix. A child call has no
		// second space, so find gives npos and substr runs to the end of the string.
		uint32 image = (uint32)std::stoul(calls[i].substr(2, calls[i].find(' ', 2) - 2), nullptr, 16);
		// The lower half is masked off because it holds the sprite itself, which differs from part
		// to part.
		EXPECT_EQ(image & 0xFFFF0000u, 0x80000000u | 0x322u << 16) << calls[i];
	}
	_display_opt = 0;
	/* A sloped platform stands on its foundation; a dock on its coast never has one. */
	s.SetCornerHeight(20, 20, 1);
	// Guards the setup: on flat ground there would be no foundation to look for.
	ASSERT_NE(s.Slope(20, 20), SLOPE_FLAT);
	calls = DrawCalls(Put(20, 20, 0));
	// Foundation, ground and the two platform parts. The size is asserted because the lines below
	// index into the list.
	ASSERT_EQ(calls.size(), 4u);
	EXPECT_EQ(calls[0].substr(calls[0].find(' ', 2)), " 0,0,0 16,16,7") << "the foundation block";
	EXPECT_EQ(calls[1], "C 3F4") << "the ground on top of it";
	// The same box as on flat ground, but starting at z 8 instead of 0.
	EXPECT_EQ(calls[2].substr(calls[2].find(' ', 2)), " 0,0,8 16,5,2") << "and the platform above";
	// Put keeps the slope, so this is the same sloping tile. The first call being plain ground
	// shows that no foundation block came before it.
	calls = DrawCalls(Put(20, 20, GFX_DOCK_BASE));
	EXPECT_EQ(calls[0], "G " + Hex(0xFE4) + " 0,0,0");
}

TEST_F(StationDrawTest, EveryAirportTileHasARow)
{
	for (uint gfx = 0; gfx < NUM_STATION_GFX; gfx++) {
		StationKind kind;
		ASSERT_TRUE(StationGfxKind((StationGfx)gfx, &kind));
		if (kind != STATION_AIRFIELD) continue;
		SCOPED_TRACE(gfx);
		const StationSpriteLayout *l = LookupStationSpriteLayout(gfx);
		/* Airport pictures live in the base set's airport range or the airport file. */
		uint ground = l->ground & SPRITE_MASK;
		EXPECT_TRUE((ground >= 2633 && ground <= 2691) || ground >= 6010) << ground;
		uint parts = 0;
		// The part list has no stored length; an entry with dx equal to STATION_LAYOUT_END closes
		// it, and that entry must not be read as a part.
		for (const StationLayoutPart *p = l->parts; p->dx != STATION_LAYOUT_END; p++) {
			parts++;
			uint image = p->image & SPRITE_MASK;
			EXPECT_TRUE((image >= 2633 && image <= 2691) || image >= 6010) << image;
		}
		if (IsHangarGfx((StationGfx)gfx)) {
			EXPECT_GE(parts, 1u) << "a hangar has its building";
		}
		EXPECT_FALSE(DrawCalls(Put(10, 10, (StationGfx)gfx)).empty());
	}
	/* The heliport's building stands about 60 high with the pad on its roof. */
	const StationLayoutPart *heli = LookupStationSpriteLayout(66)->parts;
	EXPECT_GE(heli[0].size_z, 55);
	EXPECT_EQ(heli[1].dz, STATION_LAYOUT_CHILD);
	/* Each animation frame is a row of its own, and the frames of one range differ. */
	for (const StationAnimationRange &r : _station_animation_ranges) {
		// Stops one short of r.last, which is itself a frame, because each step compares g with g
		// + 1. The step from the last frame back to the first is not compared.
		for (uint g = r.first; g < r.last; g++) {
			const StationSpriteLayout *a = LookupStationSpriteLayout(g), *b = LookupStationSpriteLayout(g + 1);
			bool differ = a->ground != b->ground;
			// Walks both lists side by side and stops at the end of the shorter one. A changed
			// ground or image counts as a difference; a changed box or number of parts does not.
			for (const StationLayoutPart *p = a->parts, *q = b->parts; p->dx != STATION_LAYOUT_END && q->dx != STATION_LAYOUT_END;
			     p++, q++) {
				if (p->image != q->image) differ = true;
			}
			EXPECT_TRUE(differ) << g;
		}
	}
}

TEST_F(StationDrawTest, AnimationStepsThroughItsRangeAtItsPace)
{
	TileIndex t = Put(10, 10, 58);
	_game_tick_count = 1;
	StepTileAnimation(t);
	EXPECT_EQ(GetStationGfx(t), 58) << "tick mask 1: odd ticks wait";
	// Ticks 2, 4, 6 and 8 are even, so each of them moves the animation on by one frame.
	for (uint tick = 2; tick <= 8; tick += 2) {
		_game_tick_count = (uint16)tick;
		StepTileAnimation(t);
	}
	EXPECT_EQ(GetStationGfx(t), 58) << "four steps wrap round the windsock";
	// Starts on the last frame, so a single step has to wrap round to 39.
	TileIndex radar = Put(11, 10, 50);
	_game_tick_count = 4;
	StepTileAnimation(radar);
	EXPECT_EQ(GetStationGfx(radar), 39);
	// This tile lies outside the animated ranges, so the step must leave it alone.
	TileIndex plain = Put(12, 10, 8);
	StepTileAnimation(plain);
	EXPECT_EQ(GetStationGfx(plain), 8);
}

TEST_F(StationDrawTest, TakeOffRunsStartOnRunwayTiles)
{
	// Has to come before the walk below, which reads the layouts of the airports.
	BuildAirportStateMachines();
	uint runs = 0;
	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++) {
		const AirportFTAClass *apc = GetAirport(type);
		for (uint p = 0; p < apc->nofelements; p++) {
			// A position may have several elements: the first sits in the array and the others
			// hang from it by next.
			for (const AirportStateElement *e = &apc->layout[p]; e != nullptr; e = e->next) {
				if (e->heading != TAKEOFF_RUN) continue;
				const AirportMovingData *md = GetAirportMovingData(type, p);
				// Offsets count 16 to a tile, so 40 falls on tile 2. Division rounds towards zero
				// and would turn -5 into tile 0, which is why the offsets themselves are tested
				// for being negative below.
				int tx = md->off_x / 16, ty = md->off_y / 16;
				ASSERT_TRUE(md->off_x >= 0 && md->off_y >= 0 && tx < apc->tiles_x && ty < apc->tiles_y) << type;
				// The tile layout is stored row by row: on an airport 6 tiles wide, tile (2, 1) is
				// entry 1 * 6 + 2 = 8. The ASSERT above keeps this index inside the table.
				uint ground = LookupStationSpriteLayout(_airport_tile_layouts[type][ty * apc->tiles_x + tx])->ground;
				EXPECT_TRUE(ground == 2633 || ground == 2635 || ground == 2636) << "type " << type << " at " << tx << "," << ty;
				runs++;
			}
		}
	}
	// Without a minimum the test would pass even if the walk met no take-off run.
	EXPECT_GE(runs, 6u) << "every airport with a runway has a take-off run";
}
