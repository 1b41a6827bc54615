/** @file road_fixture.h A company, a rival, towns, rail and bridges placed straight into the map for the road tests. */
#ifndef TESTS_WORLD_ROAD_FIXTURE_H
#define TESTS_WORLD_ROAD_FIXTURE_H

#include "core/misc.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "support/scenario.h"
#include "world/rail_map.h"
#include "world/road_map.h"

namespace corvane_test {

/** Gives tile (x, y) the slope by setting its four corners around height 1. */
inline void MakeSlope(uint x, uint y, uint slope)
{
	uint n = 1 + ((slope >> 3) & 1), w = 1 + (slope & 1), e = 1 + ((slope >> 2) & 1), s = 1 + ((slope >> 1) & 1);
	if (slope & SLOPE_STEEP) {
		/* The corner opposite the low one is two levels up. */
		switch (slope & 15) {
		case 7:
			s++;
			break; // N low
		case 11:
			w++;
			break; // E low
		case 13:
			n++;
			break; // S low
		case 14:
			e++;
			break; // W low
		}
	}
	SetTileHeight(TileXY(x, y), n);
	SetTileHeight(TileXY(x + 1, y), w);
	SetTileHeight(TileXY(x, y + 1), e);
	SetTileHeight(TileXY(x + 1, y + 1), s);
}

struct RoadWorld {
	Scenario &s;
	Owner company;
	Owner other;
	int32 grass; ///< what clearing a tile of the fresh map costs

	explicit RoadWorld(Scenario &scenario) : s(scenario)
	{
		ResetLivePrices();
		other = s.AddCompany();
		company = s.AddCompany();
		s.SetMoney(other, 100000000);
		s.SetMoney(company, 100000000);
		_patch_settings.build_on_slopes = true;
		_patch_settings.extra_dynamite = false;
		_patch_settings.dist_local_authority = 20;
		_patch_settings.disable_elrails = false;
		_cheats[CHEAT_MAGIC_BULLDOZER].value = 0;
		_patch_settings.max_roadveh = 500;
		_patch_settings.servint_roadveh = 150;
		_patch_settings.yapf.road_use_yapf = true;
		_opt.diff.town_council_tolerance = 0;
		grass = s.Test(s.Tile(50, 50), CMD_DEMOLISH_TILE);
	}

	Town *PlaceTown(uint x, uint y)
	{
		for (uint i = 0;; i++) {
			if (i >= GetTownPoolSize()) AddPoolBlock(&_Town_pool);
			Town *t = GetTown(i);
			if (IsValidTown(t)) continue;
			t->xy = TileXY(x, y);
			for (int16 &r : t->company_rating)
				r = 500;
			static const uint16 radii[5] = {16, 9, 4, 1, 0};
			for (uint z = 0; z < 5; z++)
				t->zone_radius_sq[z] = radii[z];
			return t;
		}
	}

	void LayRail(uint x, uint y, TrackBits bits, Owner owner = OWNER_END, RailTypeIndex r = RAILTYPE_BASIC)
	{
		MakeRailNormal(TileXY(x, y), owner == OWNER_END ? company : owner, bits, r);
	}

	/** A bridge middle of the axis; under: 0 clear, 0x08 water, 0x20 rail, 0x28 road. */
	void MakeBridgeMiddle(uint x, uint y, Axis axis, uint8 under)
	{
		TileIndex t = TileXY(x, y);
		SetTileType(t, MP_TUNNELBRIDGE);
		SetTileOwner(t, OWNER_NONE);
		_m[t].m2 = 0;
		_m[t].m3 = 0;
		_m[t].m4 = 0;
		_m[t].m5 = (uint8)(0xC0 | axis | under);
	}

	/** Town road from (x1, y1) to (x2, y2) along one axis; bits of each tile unless given. */
	void TownRoad(uint x1, uint y1, uint x2, uint y2, const Town *town, RoadBits bits = ROAD_NONE)
	{
		for (uint x = x1; x <= x2; x++) {
			for (uint y = y1; y <= y2; y++) {
				RoadBits b = bits != ROAD_NONE ? bits : (x1 == x2 ? ROAD_Y : ROAD_X);
				MakeRoadNormal(TileXY(x, y), OWNER_TOWN, b, town != nullptr ? town->index : 0);
			}
		}
	}
};

} // namespace corvane_test

#endif /* TESTS_WORLD_ROAD_FIXTURE_H */
