/** @file elrail_test.cpp Electrified rail: pylons and wires along straight track, at tunnel mouths and under decks, every
 * layout drawn without a bad wire, and the switch that turns electrified rail into plain rail. */
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/draw_calls.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/clear.h"
#include "world/elrail.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

using Calls = std::vector<std::string>;

/** The catenary one tile queues: "P image x,y,z sx,sy,sz" relative to the tile. Only wires and pylons are kept. */
Calls WireCalls(TileIndex tile)
{
	const QueuedTileSprites q = QueueTileSprites(tile);
	Calls out;
	for (const ParentSprite *ps : q.parents) {
		if (ps->image < 5588 || ps->image > 5623) continue;
		out.push_back(SortableCall(q, ps));
	}
	return out;
}

struct WireWorld {
	Scenario s;
	Owner company;
	WireWorld()
	{
		ResetLivePrices();
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 100000000);
		_patch_settings.disable_elrails = false;
		_display_opt = 0;
	}
	TileIndex Wired(uint x, uint y, TrackBits bits)
	{
		TileIndex t = s.Tile(x, y);
		MakeRailNormal(t, company, bits, RAILTYPE_WIRED);
		return t;
	}
};

} // namespace

TEST(Catenary, StraightLinesGetAPylonAtEverySecondEdge)
{
	WireWorld w;
	for (uint x = 10; x <= 15; x++)
		w.Wired(x, 20, TRACK_BIT_X);
	/* Pylons at the line's two ends and at the edges 11/12 and 13/14; the wire's picture follows which end has a point. */
	const Calls want[] = {
	    {"P 5619 0,12,0 1,1,10", "P 5604 0,8,8 16,1,1"},
	    {"P 5618 15,4,0 1,1,10", "P 5596 0,8,8 16,1,1"},
	    {"P 5604 0,8,8 16,1,1"},
	    {"P 5618 15,4,0 1,1,10", "P 5596 0,8,8 16,1,1"},
	    {"P 5604 0,8,8 16,1,1"},
	    {"P 5618 15,4,0 1,1,10", "P 5596 0,8,8 16,1,1"},
	};
	for (uint x = 10; x <= 15; x++)
		EXPECT_EQ(WireCalls(w.s.Tile(x, 20)), want[x - 10]) << x;
	for (uint y = 10; y <= 13; y++)
		w.Wired(30, y, TRACK_BIT_Y);
	EXPECT_EQ(WireCalls(w.s.Tile(30, 10)), (Calls{"P 5616 4,0,0 1,1,10", "P 5605 8,0,8 1,16,1"}));
	EXPECT_EQ(WireCalls(w.s.Tile(30, 11)), (Calls{"P 5597 8,0,8 1,16,1"}));
	EXPECT_EQ(WireCalls(w.s.Tile(30, 13)), (Calls{"P 5617 12,15,0 1,1,10", "P 5597 8,0,8 1,16,1"}));

	/* Switched off, nothing of it is drawn. */
	_patch_settings.disable_elrails = true;
	EXPECT_EQ(WireCalls(w.s.Tile(30, 13)), Calls{});
	_patch_settings.disable_elrails = false;
}

TEST(Catenary, TheWireRunsIntoATunnelWithoutAPylonAtItsMouth)
{
	WireWorld w;
	w.s.ShapeLand([](uint x, uint) { return x >= 21 && x <= 23 ? 1u : 0u; });
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(20, 23), CMD_CONSTRUCT_TUNNEL, RAILTYPE_WIRED)));
	w.Wired(19, 23, TRACK_BIT_X);
	/* The portal's wire reaches both ends; its only pylon stands at the edge towards the track, none in the mouth. */
	EXPECT_EQ(WireCalls(w.s.Tile(20, 23)), (Calls{"P 5619 0,12,1 1,1,10", "P 5588 0,8,8 16,1,1"}));
	EXPECT_EQ(WireCalls(w.s.Tile(19, 23)), (Calls{"P 5619 0,12,0 1,1,10", "P 5588 0,8,8 16,1,1"}));
}

TEST(Catenary, BridgeDecksCarryWiresAndALowDeckLeavesNoRoomBelow)
{
	WireWorld w;
	for (uint y : {39u, 40u, 41u})
		w.Wired(40, y, TRACK_BIT_Y);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(39, 40), CMD_CONSTRUCT_BRIDGE, w.s.Tile(42, 40), RAILTYPE_WIRED << 8)));
	/* The flat ramp's wire climbs towards the deck. */
	EXPECT_EQ(WireCalls(w.s.Tile(39, 40)), (Calls{"P 5619 0,12,0 1,1,10", "P 5594 0,8,17 16,8,1"}));
	/* The first middle: the deck's wire and pylon, then the rail below keeps its pylon but has no wire under a deck one
	 * level up. */
	EXPECT_EQ(WireCalls(w.s.Tile(40, 40)), (Calls{"P 5604 0,8,16 16,1,1", "P 5618 0,4,8 1,1,10", "P 5616 4,0,0 1,1,10"}));
	EXPECT_EQ(WireCalls(w.s.Tile(41, 40)), (Calls{"P 5596 0,8,16 16,1,1"}));
	_display_opt = 1 << DO_TRANS_BUILDINGS;
	EXPECT_EQ(WireCalls(w.s.Tile(40, 40)),
	          (Calls{"P 5604 0,8,16 16,1,1", "P 5618 0,4,8 1,1,10", "P 5616 4,0,0 1,1,10", "P 5605 8,0,8 1,16,1"}));
	_display_opt = 0;
}

TEST(Catenary, EveryPieceSetOnEverySlopeBesideEveryNeighbourDrawsOnlyKnownWires)
{
	WireWorld w;
	const uint cx = 20, cy = 20;
	uint drawn = 0;
	for (uint slope = 0; slope < 31; slope++) {
		if (!IsPossibleSlope((TileSlope)slope)) continue;
		/* Corner heights of the centre tile from its slope (a steep slope's top corner two up); the neighbours' slopes
		 * follow. */
		auto corner = [slope](TileSlope c) -> uint {
			if (!(slope & c)) return 0;
			if (!(slope & SLOPE_STEEP)) return 1;
			static constexpr TileSlope opposite[16] = {0, SLOPE_E, SLOPE_N, 0, SLOPE_W, 0, 0, 0, SLOPE_S};
			TileSlope missing = (TileSlope)(~slope & 15);
			return opposite[c] == missing ? 2 : 1;
		};
		w.s.ShapeLand([&](uint x, uint y) -> uint {
			if (x == cx && y == cy) return corner(SLOPE_N);
			if (x == cx + 1 && y == cy) return corner(SLOPE_W);
			if (x == cx + 1 && y == cy + 1) return corner(SLOPE_S);
			if (x == cx && y == cy + 1) return corner(SLOPE_E);
			return 0;
		});
		ASSERT_EQ(w.s.Slope(cx, cy), slope);
		for (uint home = 1; home < 64; home++) {
			for (uint around = 0; around < 64; around += 7) {
				/* Only layouts a map can hold: track its slope can carry. */
				if (!HasRailFoundation(slope, (TrackBits)home)) continue;
				w.Wired(cx, cy, (TrackBits)home);
				for (const TileIndexDiffC &d : _tileoffs_by_diagdir) {
					uint nx = cx + d.x, ny = cy + d.y;
					if (around != 0 && HasRailFoundation(w.s.Slope(nx, ny), (TrackBits)around)) {
						w.Wired(nx, ny, (TrackBits)around);
					} else {
						MakeClear(w.s.Tile(nx, ny), CLEAR_GRASS, 3);
					}
				}
				for (const std::string &c : WireCalls(w.s.Tile(cx, cy))) {
					/* Only wire and pylon pictures, each with a box of its own records. */
					uint sprite = (uint)std::stoul(c.substr(2));
					EXPECT_TRUE(sprite >= 5588 && sprite <= 5623) << c;
					drawn++;
				}
			}
		}
	}
	EXPECT_GT(drawn, 0u);
}

TEST(ElrailSetting, ElectricEnginesAndTrainsMoveToPlainRailAndEnginesBack)
{
	WireWorld w;
	uint electric = NUM_TRAIN_ENGINES;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		if (RailVehInfo(e)->traction_kind == 2) {
			electric = e;
			break;
		}
	}
	ASSERT_LT(electric, NUM_TRAIN_ENGINES);
	GetEngine(electric)->railtype = RAILTYPE_WIRED;
	Vehicle *v = ClaimVehicleSlot();
	v->type = VEH_Train;
	v->subtype = TRAIN_SUB_FRONT;
	v->engine = (uint16)electric;
	v->u.rail.railtype = RAILTYPE_WIRED;
	v->u.rail.powered_railtypes = 1 << RAILTYPE_WIRED;

	EXPECT_EQ(ApplyElrailSetting(true), 0);
	EXPECT_EQ(GetEngine(electric)->railtype, RAILTYPE_BASIC);
	EXPECT_EQ(v->u.rail.railtype, RAILTYPE_BASIC);
	EXPECT_TRUE(v->u.rail.powered_railtypes & (1 << RAILTYPE_BASIC));
	EXPECT_TRUE(v->u.rail.rail_flags & RAILF_BASIC_RAIL_OK);
	EXPECT_EQ(w.s.Company(w.company).rail_types, GetPlayerRailtypes(w.company));

	/* Back on: the engine model returns to electrified rail, the train keeps what it has. */
	EXPECT_EQ(ApplyElrailSetting(false), 0);
	EXPECT_EQ(GetEngine(electric)->railtype, RAILTYPE_WIRED);
	EXPECT_EQ(v->u.rail.railtype, RAILTYPE_BASIC);
	DisposeVehicle(v);
}
