/** @file newbsx_station_test.cpp Station designs of extension files: classes, the slots of stations, platform
 * positions, the waiting-cargo sets, variables, and stations built and drawn with a design. */
#include "hand_groups.h"

#include "core/command.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_spritegroup.h"
#include "newbsx/newbsx_station.h"
#include "support/scenario.h"
#include "world/clear.h"
#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace corvane_test;

namespace {

/** A real group whose loaded set i draws from 0x42D + 100 + 10 i and loading set i from 0x42D + 500 + 10 i. */
SpriteGroup *Real(uint loaded, uint loading)
{
	return RealGroup(loaded, loading, 0x42D + 100, 0x42D + 500, 10);
}

/** Designs made by hand, entered into classes, freed with the classes at the end. */
struct Designs {
	std::vector<StationSpec *> specs;
	Designs()
	{
		ResetStationClasses();
		InitializeSpriteGroupPool();
	}
	~Designs()
	{
		ResetStationClasses();
		for (StationSpec *s : specs)
			FreeStationSpec(s);
		InitializeSpriteGroupPool();
	}
	StationSpec *Add(uint32 label, uint32 local)
	{
		StationSpec *s = static_cast<StationSpec *>(std::calloc(1, sizeof(StationSpec)));
		s->sclass = AllocateStationClass(label);
		s->grfid = 0x54534554;
		s->localidx = local;
		s->spritegroup[BSX_CARGO_DEFAULT] = ResultGroup(0x42D + 40);
		SetCustomStationSpec(s);
		specs.push_back(s);
		return s;
	}
};

TEST(StationClasses, BuiltInClassesLabelsAndTheFullTable)
{
	Designs d;
	EXPECT_EQ(CountStationClasses(), 2u);
	const uint16 *names = ListStationClassNames();
	EXPECT_EQ(names[0], 0x3049);
	EXPECT_EQ(names[1], 0x304A);
	EXPECT_EQ(names[2], 0xFFFF);
	EXPECT_EQ(GetNumCustomStations(0), 1u);
	EXPECT_EQ(GetNumCustomStations(1), 1u);
	EXPECT_EQ(GetNumCustomStations(2), 0u);
	EXPECT_EQ(GetCustomStationSpec(0, 0), nullptr);

	StationSpec *a = d.Add(0x41414141, 0);
	StationSpec *b = d.Add(0x41414141, 1);
	StationSpec *w = d.Add(STATION_CLASS_WAYP, 2);
	EXPECT_EQ(a->sclass, 2u);
	EXPECT_EQ(b->sclass, 2u);
	EXPECT_EQ(w->sclass, 1u);
	SetCustomStationSpec(a); // entered once only
	EXPECT_EQ(GetNumCustomStations(2), 2u);
	EXPECT_EQ(GetCustomStationSpec(2, 1), b);
	EXPECT_EQ(GetCustomStationSpec(2, 2), nullptr);
	EXPECT_EQ(GetCustomStationSpec(1, 1), w);
	SetStationClassName(2, 0x1234);
	EXPECT_EQ(ListStationClassNames()[2], 0x1234);
	EXPECT_EQ(ListStationClassNames()[3], 0xFFFF);
	EXPECT_EQ(FindStationSpecByFileAndId(0x54534554, 1), b);
	EXPECT_EQ(FindStationSpecByFileAndId(0x54534554, 7), nullptr);

	for (uint32 i = 3; i < STAT_CLASS_MAX; i++)
		EXPECT_EQ(AllocateStationClass(0x42000000 + i), i);
	EXPECT_EQ(AllocateStationClass(0x43434343), 0u) << "the 33rd label joins the default class";
	EXPECT_EQ(AllocateStationClass(0x42000000 + 31), 31u);
	EXPECT_EQ(CountStationClasses(), 32u);
	EXPECT_EQ(ListStationClassNames()[32], 0xFFFF);
}

TEST(StationClasses, PackPlatformPosition)
{
	struct Case {
		uint axis, gfx, cx, cy, px, py;
		bool centred;
		uint32 packed;
	};
	const Case cases[] = {
	    /* Axis Y: y runs along. 2 platforms of 3, the middle of the second one. */
	    {1, 3, 2, 3, 1, 1, false, 0x03230111},
	    /* Axis X: the same platform turned; x runs along now. */
	    {0, 2, 3, 2, 1, 1, false, 0x02230111},
	    {0, 2, 3, 2, 0, 0, false, 0x02231020},
	    /* Centred: offsets from the middle, four bits each. */
	    {1, 0, 2, 3, 0, 0, true, 0x002300FF},
	    {1, 0, 2, 3, 1, 2, true, 0x00230001},
	    /* Counts and positions past 15 stop at 15. */
	    {1, 0, 1, 20, 0, 18, false, 0x001F001F},
	};
	for (const Case &c : cases)
		EXPECT_EQ(PackPlatformPosition(c.axis, c.gfx, c.cx, c.cy, c.px, c.py, c.centred), c.packed)
		    << c.axis << " " << c.px << "," << c.py << (c.centred ? " centred" : "");
}

struct StationWorld {
	Scenario s;
	Owner company;
	Designs d;
	TileTypeHandlers clear;
	StationWorld()
	{
		ResetLivePrices();
		clear = _tile_type_clear_procs;
		clear.demolish_tile = [](TileIndex tile, uint32 flags) -> CommandResult {
			if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
			return 0;
		};
		s.SetTileType(MP_CLEAR, &clear);
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 1000000000);
		_patch_settings.join_stations = true;
		_patch_settings.nonuniform_stations = true;
		_patch_settings.station_spread = 12;
	}
	bool Build(uint x, uint y, uint axis, uint tracks, uint length, uint sclass = 0, uint design = 0)
	{
		return !CommandFailed(
		    s.Exec(s.Tile(x, y), CMD_CONSTRUCT_RAIL_STATION, axis | tracks << 8 | length << 16, sclass << 8 | design << 16));
	}
	bool Do(uint x, uint y, uint cmd, uint32 p1 = 0, uint32 p2 = 0) { return !CommandFailed(s.Exec(s.Tile(x, y), cmd, p1, p2)); }
	Station *At(uint x, uint y) { return GetStation(GetStationIndex(s.Tile(x, y))); }
};

TEST(StationSlots, SharedByDesignAndReleasedWithTheLastTile)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	StationSpec *b = w.d.Add(0x41414141, 1);
	ASSERT_TRUE(w.Build(10, 10, 0, 1, 2, 2, 0));
	ASSERT_TRUE(w.Build(12, 10, 0, 1, 1, 2, 1));
	ASSERT_TRUE(w.Build(13, 10, 0, 1, 1, 2, 0));
	ASSERT_TRUE(w.Build(30, 30, 0, 1, 2, 2, 0));
	Station *one = w.At(10, 10), *two = w.At(30, 30);
	ASSERT_NE(one, two);
	ASSERT_EQ(w.At(13, 10), one);
	EXPECT_EQ(one->spec_count, 3);
	EXPECT_EQ(GetCustomStationSpecIndex(w.s.Tile(13, 10)), 1) << "a design keeps its slot in the station";
	EXPECT_EQ(GetCustomStationSpecIndex(w.s.Tile(12, 10)), 2);
	EXPECT_EQ(GetTileStationSpec(w.s.Tile(12, 10)), b);
	EXPECT_EQ(two->spec_count, 2);
	EXPECT_EQ(GetTileStationSpec(w.s.Tile(31, 30)), a);
	/* Asking without building takes nothing. */
	EXPECT_EQ(AssignStationSpecSlot(b, two, false), 2);
	EXPECT_EQ(two->spec_count, 2);

	/* The last tile of design b goes: its slot, the list's end, goes with it. */
	ASSERT_TRUE(w.Do(12, 10, CMD_SHRINK_RAIL_STATION));
	EXPECT_EQ(one->spec_count, 2);
	/* Design a's slot stays while one of its tiles stays. */
	ASSERT_TRUE(w.Do(13, 10, CMD_SHRINK_RAIL_STATION));
	EXPECT_EQ(one->spec_count, 2);
	ASSERT_TRUE(w.Do(10, 10, CMD_SHRINK_RAIL_STATION));
	ASSERT_TRUE(w.Do(11, 10, CMD_SHRINK_RAIL_STATION));
	EXPECT_EQ(one->spec_count, 0);
	EXPECT_EQ(one->spec_list, nullptr);
	EXPECT_EQ(two->spec_count, 2) << "the other station keeps its slot";

	/* A slot the station does not hold (a savegame's byte) is the default design. */
	_m[w.s.Tile(31, 30)].m4 = 9;
	EXPECT_EQ(GetTileStationSpec(w.s.Tile(31, 30)), nullptr);
}

TEST(StationSlots, DisallowedCountsLengthsAndAvailability)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	a->disallowed_platforms = 0x02; // not 2 platforms
	a->disallowed_lengths = 0x04;   // not 3 long
	EXPECT_FALSE(w.Build(10, 10, 0, 2, 2, 2, 0));
	EXPECT_FALSE(w.Build(10, 10, 0, 1, 3, 2, 0));
	EXPECT_TRUE(w.Build(10, 10, 0, 1, 2, 2, 0));
	EXPECT_TRUE(w.Build(10, 20, 0, 9, 9, 2, 0)) << "counts above 8 have no bit";
	a->callback_mask = 1;
	a->spritegroup[BSX_CARGO_DEFAULT] = CallbackGroup(0);
	EXPECT_FALSE(w.Build(10, 40, 0, 1, 1, 2, 0));
	a->spritegroup[BSX_CARGO_DEFAULT] = CallbackGroup(1);
	EXPECT_TRUE(w.Build(10, 40, 0, 1, 1, 2, 0));
	EXPECT_FALSE(w.Build(10, 50, 0, 1, 1, 40, 0)) << "no class 40";
}

TEST(StationSlots, PlatformLayoutsAndCallback24)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	/* A layout for 2 platforms of length 3; row by row. */
	a->lengths = 3;
	a->platforms = static_cast<uint8 *>(std::calloc(3, 1));
	a->platforms[2] = 2;
	a->layouts = static_cast<uint8 ***>(std::calloc(3, sizeof(uint8 **)));
	a->layouts[2] = static_cast<uint8 **>(std::calloc(2, sizeof(uint8 *)));
	const uint8 bytes[6] = {2, 0, 2, 6, 7, 4}; // an odd byte keeps the tile's own axis
	a->layouts[2][1] = static_cast<uint8 *>(std::malloc(6));
	std::memcpy(a->layouts[2][1], bytes, 6);
	ASSERT_TRUE(w.Build(10, 10, 1, 2, 3, 2, 0)); // axis Y: rows run along y
	const uint8 expect[2][3] = {{3, 1, 3}, {7, 7, 5}};
	for (uint row = 0; row < 2; row++)
		for (uint j = 0; j < 3; j++)
			EXPECT_EQ(GetStationGfx(w.s.Tile(10 + row, 10 + j)), expect[row][j]) << row << "," << j;
	/* Without a layout for the size: the built-in one. */
	ASSERT_TRUE(w.Build(20, 10, 0, 1, 1, 2, 0));
	EXPECT_EQ(GetStationGfx(w.s.Tile(20, 10)), 2);

	/* Callback 0x24 picks each tile's graphics from its platform position; answers above 7 are ignored. */
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_DETERMINISTIC;
	DeterministicSpriteGroup &dg = g->g.determ;
	dg.size = 2;
	dg.num_adjusts = 1;
	dg.adjusts = static_cast<DeterministicAdjust *>(std::calloc(1, sizeof(DeterministicAdjust)));
	dg.adjusts[0] = DeterministicAdjust{15, 0, 0x10, 0, 0, 0xF, 0, 0}; // the position along the platform
	dg.adjusts[0].operation = 15;
	a->spritegroup[BSX_CARGO_DEFAULT] = g;
	ASSERT_TRUE(w.Build(30, 10, 0, 1, 4, 2, 0)); // one platform of 4 along x: positions 0-3 give 0, 1, 2, 3
	const uint8 by_cb[4] = {0, 0, 2, 2};         // 0 + axis, 1 keeps the axis, ...
	for (uint j = 0; j < 4; j++)
		EXPECT_EQ(GetStationGfx(w.s.Tile(30 + j, 10)), by_cb[j]) << j;
}

TEST(StationResolver, WaitingCargoAndThreshold)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	a->spritegroup[BSX_CARGO_DEFAULT] = Real(4, 4);
	ASSERT_TRUE(w.Build(10, 10, 0, 1, 2, 2, 0));
	Station *st = w.At(10, 10);
	const TileIndex t = w.s.Tile(10, 10);
	struct Case {
		uint16 threshold;
		uint waiting0, waiting5;
		uint8 flags;
		uint32 base;
	};
	const Case cases[] = {
	    {0, 0, 0, 0, 100},          // nothing waiting, threshold 0: loaded set 4 * 0 / 1
	    {0, 10, 0, 0, 500 + 0},     // over the threshold: loading set 4 * 10 / 4096
	    {0, 4000, 95, 0, 500 + 30}, // all slots summed, clamped to 4095: 4 * 4095 / 4096
	    {100, 50, 0, 0, 100 + 10},  // under: loaded set 4 * 50 / 101
	    {100, 100, 0, 0, 100 + 30}, // at the threshold: 4 * 100 / 101
	    {100, 101, 0, 0, 500},      // just over: 4 * 1 / 3996
	    {100, 300, 0, 2, 100 + 30}, // divided by the platform area's width + height (3): 100, at the threshold
	};
	for (const Case &c : cases) {
		a->cargo_threshold = c.threshold;
		a->flags = c.flags;
		st->goods[0].cargo_word = (uint16)(0x8000 | c.waiting0);
		st->goods[5].cargo_word = (uint16)c.waiting5;
		EXPECT_EQ(ResolveStationSpriteBase(a, st, t), c.base) << c.threshold << " " << c.waiting0;
	}
	/* The picker: the first loading set; without it nothing. */
	EXPECT_EQ(ResolveStationSpriteBase(a, nullptr, 0xFFFFFFFF), 500u);
	/* A cargo's own group wins when that cargo waits; cargo 31 before the default for the rest. */
	a->spritegroup[5] = ResultGroup(0x42D + 7);
	a->spritegroup[BSX_CARGO_DEFAULT_NA] = ResultGroup(0x42D + 9);
	EXPECT_EQ(ResolveStationSpriteBase(a, st, t), 9u);
	st->goods[5].cargo_word = 3;
	EXPECT_EQ(ResolveStationSpriteBase(a, st, t), 7u);
	a->spritegroup[BSX_CARGO_PURCHASE] = ResultGroup(0x42D + 11);
	EXPECT_EQ(ResolveStationSpriteBase(a, nullptr, 0xFFFFFFFF), 11u);
}

/* A design's random groups read the station's 16 bits and, above them, the tile's own four; drawing fires no trigger,
 * so what the station keeps waiting is never changed by it. */
TEST(StationResolver, RandomBitsOfTheStationAndTheTile)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	ASSERT_TRUE(w.Build(10, 10, 0, 1, 2, 2, 0));
	Station *st = w.At(10, 10);
	const TileIndex t = w.s.Tile(11, 10);
	st->pending_triggers = 0x05;
	st->rng_bits = 0x0003;
	const uint32 first = 0x42D + 200;
	for (uint8 tile_bits = 0; tile_bits < 16; tile_bits++) {
		_m[t].m3 = (uint8)((_m[t].m3 & 0x0F) | tile_bits << 4);
		a->spritegroup[BSX_CARGO_DEFAULT] = RandomGroup(0x03, 4, 18, 0, first); // tile bits 2-3
		EXPECT_EQ(ResolveStationSpriteBase(a, st, t), 200u + 100 * (tile_bits >> 2)) << (int)tile_bits;
		a->spritegroup[BSX_CARGO_DEFAULT] = RandomGroup(0x03, 4, 0, 0, first); // station bits 0-1
		EXPECT_EQ(ResolveStationSpriteBase(a, st, t), 200u + 300);
		EXPECT_EQ(st->pending_triggers, 0x05);
	}
	/* The picker has no tile and no station: the first group. */
	EXPECT_EQ(ResolveStationSpriteBase(a, nullptr, 0xFFFFFFFF), 200u);
}

uint32 StationVar(const StationSpec *spec, const Station *st, uint32 tile, uint8 var, uint8 param = 0, bool *available = nullptr)
{
	SpriteGroupResolver r;
	InitStationResolver(&r, spec, st, tile);
	bool ok = true;
	uint32 v = ReadStationVariable(&r, var, param, &ok);
	if (available != nullptr) *available = ok;
	return v;
}

TEST(StationResolver, VariablesOnASmallMap)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	/* A 3 x 2 station along x at (10, 10); plain track east of its first row. */
	ASSERT_TRUE(w.Build(10, 10, 0, 2, 3));
	ASSERT_TRUE(w.Do(13, 10, CMD_LAY_RAIL_PIECE, 0, 0));
	Station *st = w.At(10, 10);
	const TileIndex mid = w.s.Tile(11, 11);
	EXPECT_EQ(StationVar(a, st, mid, 0x40), 0x06230111u);
	EXPECT_EQ(ComputePlatformInfo(mid, false, false, true), 0x06230000u);
	EXPECT_EQ(ComputePlatformInfo(w.s.Tile(10, 10), false, false, false), 0x04231020u);
	/* Counting one slot only: the other row has another design now. */
	_m[w.s.Tile(10, 10)].m4 = _m[w.s.Tile(11, 10)].m4 = _m[w.s.Tile(12, 10)].m4 = 1;
	EXPECT_EQ(StationVar(a, st, mid, 0x41), 0x06130011u);

	/* 0x45 at the platform's east end: the track beyond it runs on (bits 0 and 8), the station tiles beside it. */
	EXPECT_EQ(StationVar(a, st, w.s.Tile(12, 10), 0x45), 0x2723u);
	EXPECT_EQ(StationVar(a, st, mid, 0x43), (uint32)w.company);
	st->goods[3].cargo_word = 0x8123;
	st->goods[3].rating = 77;
	EXPECT_EQ(StationVar(a, st, mid, 0x48), 1u << 3);
	EXPECT_EQ(StationVar(a, st, mid, 0x60, 3), 0x123u);
	EXPECT_EQ(StationVar(a, st, mid, 0x62, 3), 77u);
	EXPECT_EQ(StationVar(a, st, mid, 0x8C + 3 * 8 + 1), 0x81u);
	EXPECT_EQ(StationVar(a, st, mid, 0x8C + 3 * 8 + 3), 77u);
	for (auto [var, param] : {std::pair<uint8, uint8>{0x60, 12}, {0xEC, 0}, {0xF2, 0}, {0xF3, 0}, {0x83, 0}}) {
		bool available = true;
		StationVar(a, st, mid, var, param, &available);
		EXPECT_FALSE(available) << std::hex << (int)var;
	}

	/* The picker has no station: fixed answers. */
	EXPECT_EQ(StationVar(a, nullptr, 0xFFFFFFFF, 0x40), 0x02110000u);
	EXPECT_EQ(StationVar(a, nullptr, 0xFFFFFFFF, 0x49), 0x02110000u);
	EXPECT_EQ(StationVar(a, nullptr, 0xFFFFFFFF, 0x44), 2u);
	bool available = true;
	StationVar(a, nullptr, 0xFFFFFFFF, 0x45, 0, &available);
	EXPECT_FALSE(available);
}

TEST(StationResolver, TileFlagsOfTheDesign)
{
	StationWorld w;
	StationSpec *a = w.d.Add(0x41414141, 0);
	a->blocked = 0x04; // graphics 2 (plain platform along x)
	a->wires = 0x04;
	ASSERT_TRUE(w.Build(10, 10, 0, 1, 1, 2, 0));
	const TileIndex t = w.s.Tile(10, 10);
	ASSERT_EQ(GetStationGfx(t), 2);
	EXPECT_TRUE(IsStationTileImpassable(t));
	EXPECT_FALSE(CanElectrifyStationTile(t));
	a->pylons = 0x04;
	EXPECT_TRUE(CanElectrifyStationTile(t));
	a->blocked = 0x08;
	EXPECT_FALSE(IsStationTileImpassable(t));
	/* The default design blocks nothing. */
	ASSERT_TRUE(w.Build(20, 10, 0, 1, 1));
	EXPECT_FALSE(IsStationTileImpassable(w.s.Tile(20, 10)));
	EXPECT_TRUE(CanElectrifyStationTile(w.s.Tile(20, 10)));
}

} // namespace
