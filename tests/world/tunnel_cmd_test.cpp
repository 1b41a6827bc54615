/** @file tunnel_cmd_test.cpp Tunnels: building through a hill, their cost, the far end, removal, and their tiles. */
#include "core/landscape.h"
#include "core/misc.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "world/tunnelbridge.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

using namespace corvane_test;

int32 AddTunnelTileCost(int32 acc, int32 price);

namespace {

constexpr uint ROW = 23;
constexpr uint ENTRANCE_X = 20;

/** A ridge across the map: corners from x = 21 to 21 + inner are raised by one level, so a tunnel entered at
 * (20, ROW) facing south-west has `inner` tiles inside and its far end at x = 21 + inner. */
void ShapeRidge(Scenario &s, uint inner)
{
	s.ShapeLand([inner](uint x, uint) { return (x >= ENTRANCE_X + 1 && x <= ENTRANCE_X + 1 + inner) ? 1u : 0u; });
}

struct TunnelWorld {
	Scenario s;
	Owner company;
	TunnelWorld()
	{
		ResetLivePrices();
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 100000000);
	}
	TileIndex Entrance() const { return s.Tile(ENTRANCE_X, ROW); }
};

/** A refusal comes back from the executor as a plain failure with its reason pending. */
void ExpectRefused(const Scenario &s, CommandResult r, uint16 reason)
{
	EXPECT_EQ(r, CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), reason);
}

Vehicle *PlaceVehicle(uint8 type, TileIndex tile, uint x, uint y, uint8 z, uint8 facing)
{
	Vehicle *v = ClaimVehicleSlot();
	v->type = type;
	v->x_pos = (int32)(TileX(tile) * 16 + x);
	v->y_pos = (int32)(TileY(tile) * 16 + y);
	v->z_level = z;
	v->facing = facing;
	v->tile = tile;
	return v;
}

} // namespace

TEST(TunnelCost, EachInnerTileCostsAnEighthMoreThanAllBefore)
{
	const int32 P = 1000;
	int32 acc = 0;
	const int32 expect[] = {1125, 2390, 3813, 5414};
	for (int32 e : expect) {
		acc = AddTunnelTileCost(acc, P);
		EXPECT_EQ(acc, e);
	}
	/* Past 399,999,999 the inside costs 400,000,000 flat, however long it grows. */
	EXPECT_EQ(AddTunnelTileCost(0, 355555555), 399999999);
	EXPECT_EQ(AddTunnelTileCost(0, 355555556), 400000000);
	EXPECT_EQ(AddTunnelTileCost(400000000, 300000000), 400000000);
}

TEST(TunnelBuild, CostsTheInsideBothPortalsAndTheClearing)
{
	for (uint inner : {1u, 2u, 6u}) {
		SCOPED_TRACE(inner);
		TunnelWorld w;
		ShapeRidge(w.s, inner);
		TileIndex end = w.s.Tile(ENTRANCE_X + 1 + inner, ROW);
		ASSERT_EQ(GetTileSlope(w.Entrance(), nullptr), 3u);
		ASSERT_EQ(GetTileSlope(end, nullptr), 12u);

		const int32 P = _live_prices[PR_BUILD_TUNNEL];
		int32 acc = 0;
		for (uint i = 0; i < inner; i++)
			acc = AddTunnelTileCost(acc, P);
		CommandResult clear = w.s.Test(w.Entrance(), CMD_DEMOLISH_TILE) + w.s.Test(end, CMD_DEMOLISH_TILE);
		EXPECT_EQ(w.s.Test(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC), acc + 2 * P + clear);
		EXPECT_EQ(_build_tunnel_endtile, end);

		EXPECT_EQ(w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_WIRED), acc + 2 * P + clear);
		ASSERT_TRUE(IsTunnelTile(w.Entrance()));
		ASSERT_TRUE(IsTunnelTile(end));
		EXPECT_EQ(_m[w.Entrance()].m5, DIAGDIR_SOUTHWEST);
		EXPECT_EQ(_m[end].m5, DIAGDIR_NORTHEAST);
		EXPECT_EQ(GetTunnelBridgeRailType(end), RAILTYPE_WIRED);
		EXPECT_EQ(GetTileOwner(end), w.company);
		EXPECT_EQ(FindOppositeTunnelEnd(w.Entrance()), end);
		/* The hill between stays as it was. */
		EXPECT_TRUE(IsTileType(w.s.Tile(ENTRANCE_X + 1, ROW), MP_CLEAR));
	}
}

TEST(TunnelBuild, RoadTunnelsAndRefusedRequests)
{
	TunnelWorld w;
	ShapeRidge(w.s, 2);
	/* A rail system the company does not have, or no slope for a portal. */
	w.s.Company(w.company).rail_types = 1 << RAILTYPE_BASIC;
	EXPECT_EQ(w.s.Test(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_WIRED), CMD_RESULT_FAILED);
	ExpectRefused(w.s, w.s.Test(w.s.Tile(10, ROW), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC), STR_5009_SITE_UNSUITABLE_FOR_A);

	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, 0x200)));
	TileIndex end = w.s.Tile(ENTRANCE_X + 3, ROW);
	EXPECT_EQ(_m[w.Entrance()].m5, DIAGDIR_SOUTHWEST | 4);
	EXPECT_EQ(_m[end].m5, DIAGDIR_NORTHEAST | 4);
	EXPECT_EQ(GetTunnelTransportType(end), TRANSPORT_ROAD);
	EXPECT_EQ(GetTileTrackStatus(end, TRANSPORT_ROAD), 0x101u);
	EXPECT_EQ(GetTileTrackStatus(end, TRANSPORT_RAIL), 0u);
	TileDesc td;
	GetTileDesc(end, &td);
	EXPECT_EQ(td.str, STR_5016_ROAD_TUNNEL);
	EXPECT_EQ(td.owner, w.company);
}

TEST(TunnelBuild, FarEndIsReshapedOrRefused)
{
	{
		/* The far end rises at its outer west corner too: that corner, raised on both sides, comes down. */
		TunnelWorld w;
		ShapeRidge(w.s, 2);
		TileIndex end = w.s.Tile(ENTRANCE_X + 3, ROW);
		w.s.SetCornerHeight(ENTRANCE_X + 4, ROW, 1);
		ASSERT_EQ(GetTileSlope(end, nullptr), 13u);
		CommandResult r = w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC);
		ASSERT_TRUE(CommandSucceeded(r));
		EXPECT_EQ(GetTileSlope(end, nullptr), 12u);
		EXPECT_TRUE(IsTunnelTile(end));
	}
	{
		/* Lowering that corner would demolish a house beside it, which the reshape cannot. */
		TunnelWorld w;
		ShapeRidge(w.s, 2);
		TileIndex end = w.s.Tile(ENTRANCE_X + 3, ROW);
		w.s.SetCornerHeight(ENTRANCE_X + 4, ROW, 1);
		TileIndex house = w.s.Tile(ENTRANCE_X + 4, ROW);
		SetTileType(house, MP_HOUSE);
		ExpectRefused(w.s, w.s.Test(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC), STR_5003_UNSUITABLE_FAR_END_FOR);
		ExpectRefused(w.s, w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC), STR_5003_UNSUITABLE_FAR_END_FOR);
		EXPECT_EQ(_build_tunnel_endtile, end);
		EXPECT_FALSE(IsTileType(w.Entrance(), MP_TUNNELBRIDGE));
		EXPECT_EQ(GetTileSlope(end, nullptr), 13u);
	}
}

TEST(TunnelBuild, HillRunningToTheMapEdgeHasNoFarEnd)
{
	TunnelWorld w;
	w.s.ShapeLand([](uint x, uint) { return x >= ENTRANCE_X + 1 ? 1u : 0u; });
	ExpectRefused(w.s, w.s.Test(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC), STR_5003_UNSUITABLE_FAR_END_FOR);
	EXPECT_EQ(_build_tunnel_endtile, 0u);
	EXPECT_FALSE(IsTileType(w.Entrance(), MP_TUNNELBRIDGE));
}

TEST(TunnelBuild, CrossingAnotherTunnelNeedsTheCheat)
{
	TunnelWorld w;
	/* A square plateau one level up: a tunnel across it along X, then one along Y through the same height. */
	w.s.ShapeLand([](uint x, uint y) { return (x >= 21 && x <= 25 && y >= 21 && y <= 25) ? 1u : 0u; });
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(20, 23), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC)));
	TileIndex cross = w.s.Tile(23, 20);
	ASSERT_EQ(GetTileSlope(cross, nullptr), 6u);
	ExpectRefused(w.s, w.s.Test(cross, CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC), STR_5002_ANOTHER_TUNNEL_IS_IN);
	_cheats[CHEAT_CROSSING_TUNNELS].value = 1;
	CommandResult r = w.s.Exec(cross, CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC);
	_cheats[CHEAT_CROSSING_TUNNELS].value = 0;
	ASSERT_TRUE(CommandSucceeded(r));
	EXPECT_TRUE(IsTunnelTile(w.s.Tile(23, 25)));
	EXPECT_EQ(GetTunnelDirection(cross), DIAGDIR_SOUTHEAST);
}

TEST(TunnelRemove, VehiclesInsideBlockItElseBothEndsBecomeGrass)
{
	TunnelWorld w;
	ShapeRidge(w.s, 4);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC)));
	TileIndex end = w.s.Tile(ENTRANCE_X + 5, ROW);
	TileIndex inside = w.s.Tile(ENTRANCE_X + 2, ROW);

	struct Case {
		uint8 type;
		uint16 reason;
	};
	Vehicle *v = PlaceVehicle(VEH_Train, inside, 8, 8, 0, 5);
	for (const Case &c : {Case{VEH_Train, STR_5000_TRAIN_IN_THE_TUNNEL}, Case{VEH_Road, STR_5001_ROAD_VEHICLE_IN_THE}}) {
		SCOPED_TRACE(c.type);
		v->type = c.type;
		MapTile before = _m[end];
		ExpectRefused(w.s, w.s.Exec(w.Entrance(), CMD_DEMOLISH_TILE), c.reason);
		ExpectRefused(w.s, w.s.Exec(end, CMD_DEMOLISH_TILE), c.reason);
		EXPECT_TRUE(IsTunnelTile(w.Entrance()));
		EXPECT_EQ(memcmp(&before, &_m[end], sizeof(MapTile)), 0);
	}
	/* A vehicle driving over the hill above is not in the tunnel. */
	v->z_level = 8;

	ExpectRefused(w.s, w.s.Exec(w.Entrance(), CMD_DEMOLISH_TILE, 0, 0, CMDF_KEEP_STRUCTURES), STR_5004_TUNNEL_MUST_BE_REMOVED);
	Owner other = w.s.AddCompany();
	EXPECT_EQ(w.s.Test(end, CMD_DEMOLISH_TILE), CMD_RESULT_FAILED);
	w.s.ActAs(w.company);
	(void)other;

	/* Five steps from portal to portal: six tiles' worth of removal. */
	EXPECT_EQ(w.s.Exec(end, CMD_DEMOLISH_TILE), 6 * _live_prices[33]);
	EXPECT_EQ(_build_tunnel_endtile, w.Entrance());
	EXPECT_TRUE(IsTileType(w.Entrance(), MP_CLEAR));
	EXPECT_TRUE(IsTileType(end, MP_CLEAR));
}

TEST(TunnelTile, TrainsAndRoadVehiclesVanishAtOnePortalAndComeOutAtTheOther)
{
	TunnelWorld w;
	ShapeRidge(w.s, 4);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC)));
	TileIndex end = w.s.Tile(ENTRANCE_X + 5, ROW);
	const uint bx = ENTRANCE_X * 16, ex = (ENTRANCE_X + 5) * 16, y = ROW * 16;

	/* Facing south-west (5) into the entrance, whose direction is south-west too. */
	Vehicle *t = PlaceVehicle(VEH_Train, w.s.Tile(ENTRANCE_X - 1, ROW), 0, 8, 0, 5);
	t->u.rail.track = 1;
	EXPECT_EQ(VehicleEnterTile(t, w.Entrance(), (int)bx + 1, (int)y + 8), 0u); // the sound position passes
	EXPECT_EQ(t->u.rail.track, 1);
	EXPECT_EQ(VehicleEnterTile(t, w.Entrance(), (int)bx + 7, (int)y + 8), VE_ENTERED_WORMHOLE);
	EXPECT_EQ(t->u.rail.track, TRACK_IN_WORMHOLE);
	EXPECT_TRUE(t->vehstatus & VS_INVISIBLE);
	EXPECT_EQ(t->tile, w.Entrance());
	EXPECT_EQ(VehicleEnterTile(t, end, (int)ex + 3, (int)y + 8), 0u);
	EXPECT_EQ(VehicleEnterTile(t, end, (int)ex + 2, (int)y + 8), VE_ENTERED_WORMHOLE);
	EXPECT_EQ(t->u.rail.track, 1);
	EXPECT_FALSE(t->vehstatus & VS_INVISIBLE);
	EXPECT_EQ(t->tile, end);

	Vehicle *r = PlaceVehicle(VEH_Road, w.s.Tile(ENTRANCE_X - 1, ROW), 0, 5, 0, 5);
	EXPECT_EQ(VehicleEnterTile(r, w.Entrance(), (int)bx + 8, (int)y + 5), VE_ENTERED_WORMHOLE);
	EXPECT_EQ(r->u.road.drive_state, 255);
	EXPECT_TRUE(r->vehstatus & VS_INVISIBLE);
	EXPECT_EQ(VehicleEnterTile(r, end, (int)ex + 2, (int)y + 9), VE_ENTERED_WORMHOLE);
	EXPECT_EQ(r->u.road.drive_state, 8);
	EXPECT_EQ(r->u.road.path_step, 2);
	EXPECT_FALSE(r->vehstatus & VS_INVISIBLE);

	/* One still turned an eighth as it comes back from the passing lane goes in straight, so it meets the far portal. */
	r->z_level = 0;
	r->facing = 4;
	r->u.road.drive_state = 0;
	EXPECT_EQ(VehicleEnterTile(r, w.Entrance(), (int)bx + 8, (int)y + 9), VE_ENTERED_WORMHOLE);
	EXPECT_EQ(r->facing, 5);

	/* A vehicle at the wrong height (on the slope beside the track) may not move into the portal. */
	r->z_level = 8;
	EXPECT_EQ(VehicleEnterTile(r, w.Entrance(), (int)bx + 8, (int)y + 5), VE_CANNOT_ENTER);

	/* Heights: level along the track, the slope beside it. */
	EXPECT_EQ(GetPointZ(bx + 12, y + 7), 0u);
	EXPECT_EQ(GetPointZ(bx + 15, y + 15), GetTileBaseZ(w.Entrance()) + GetSlopeZOffset(15, 15, 3));
	EXPECT_EQ(GetTileTrackStatus(w.Entrance(), TRANSPORT_RAIL), 0x101u);
	TileDesc td;
	GetTileDesc(w.Entrance(), &td);
	EXPECT_EQ(td.str, STR_5015_RAILWAY_TUNNEL);
	DisposeVehicle(t);
	DisposeVehicle(r);
}

TEST(TunnelTile, OwnerTransferAndRailConversion)
{
	TunnelWorld w;
	ShapeRidge(w.s, 2);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC)));
	TileIndex end = w.s.Tile(ENTRANCE_X + 3, ROW);

	/* Three steps: four tiles at half the track price each. */
	EXPECT_EQ(w.s.Exec(w.Entrance(), CMD_CHANGE_RAIL_TYPE, end, RAILTYPE_WIRED), 4 * (_live_prices[PR_BUILD_RAIL] >> 1));
	EXPECT_EQ(GetTunnelBridgeRailType(w.Entrance()), RAILTYPE_WIRED);
	EXPECT_EQ(GetTunnelBridgeRailType(end), RAILTYPE_WIRED);

	Owner other = w.s.AddCompany();
	TransferTileOwner(w.Entrance(), w.company, other);
	EXPECT_EQ(GetTileOwner(w.Entrance()), other);
	/* A company that goes takes its tunnels with it. */
	w.s.ActAs(other);
	TransferTileOwner(w.Entrance(), other, PLAYER_SPECTATOR);
	EXPECT_TRUE(IsTileType(w.Entrance(), MP_CLEAR));
	EXPECT_TRUE(IsTileType(end, MP_CLEAR));
}

TEST(TunnelTile, LoadedTunnelsNeedAKnownKindAndTheirFarEnd)
{
	TunnelWorld w;
	ShapeRidge(w.s, 2);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.Entrance(), CMD_CONSTRUCT_TUNNEL, RAILTYPE_BASIC)));
	TileIndex end = w.s.Tile(ENTRANCE_X + 3, ROW);
	EXPECT_EQ(CheckLoadedTunnelBridgeTile(w.Entrance()), nullptr);
	EXPECT_EQ(CheckLoadedTunnelBridgeTile(end), nullptr);

	_m[end].m3 = 7;
	EXPECT_STREQ(CheckLoadedTunnelBridgeTile(end), "a tunnel of an unknown rail type in the map");
	_m[end].m3 = 0;
	_m[end].m5 |= 0x08; // water through a tunnel
	EXPECT_STREQ(CheckLoadedTunnelBridgeTile(end), "unknown kind of tunnel in the map");
	_m[end].m5 &= ~0x08;
	ClearTileToGrass(end);
	EXPECT_STREQ(CheckLoadedTunnelBridgeTile(w.Entrance()), "a tunnel without its far end in the map");
}
