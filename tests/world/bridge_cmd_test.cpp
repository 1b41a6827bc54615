/** @file bridge_cmd_test.cpp Bridges: building over land, water, road and rail; refusals; removal; the bridge tiles'
 * heights, track, speed limits, conversion and drawing. */
#include "core/date.h"
#include "core/landscape.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/sprite_ids.h"
#include "support/draw_calls.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/bridge.h"
#include "world/bridge_table.h"
#include "world/depot.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/tunnelbridge.h"
#include "world/tunnelbridge_map.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

constexpr uint ROW = 20;

struct BridgeWorld {
	Scenario s;
	Owner company;
	BridgeWorld()
	{
		ResetLivePrices();
		ResetBridges();
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 100000000);
		_patch_settings.build_on_slopes = true;
		_patch_settings.bridge_pillars = true;
		_patch_settings.longbridges = false;
	}
	TileIndex T(uint x, uint y = ROW) const { return s.Tile(x, y); }
	/** p2 of a rail bridge of a type on a rail system, or of a road bridge. */
	static uint32 Rail(uint type, RailTypeIndex r = RAILTYPE_BASIC) { return type | r << 8; }
	static uint32 Road(uint type) { return type | 1u << 15; }
};

void ExpectRefused(const Scenario &s, CommandResult r, uint16 reason)
{
	EXPECT_EQ(r, CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), reason);
}

Vehicle *PlaceVehicle(uint8 type, TileIndex tile, uint x, uint y, uint8 z)
{
	Vehicle *v = ClaimVehicleSlot();
	v->type = type;
	v->x_pos = (int32)(TileX(tile) * 16 + x);
	v->y_pos = (int32)(TileY(tile) * 16 + y);
	v->z_level = z;
	v->tile = tile;
	if (type == VEH_Train) v->subtype = TRAIN_SUB_FRONT;
	RefreshVehicleScreenBox(v);
	return v;
}

void RemoveVehicle(Vehicle *v)
{
	UpdateVehiclePosHash(v, INVALID_COORD, 0);
	v->box_left = INVALID_COORD;
	DisposeVehicle(v);
}

} // namespace

TEST(BridgeBuild, KeepsWaterRoadAndCrossingRailUnderneathAndClearsTheRest)
{
	BridgeWorld w;
	/* From x = 10 to 19: canal, sea, a road across, rail across, rail along the bridge, grass. */
	MakeWater(w.T(11), w.company);
	MakeWater(w.T(12), OWNER_SEA);
	MakeRoadNormal(w.T(13), w.company, (RoadBits)5, 0);
	MakeRailNormal(w.T(14), w.company, TRACK_BIT_Y, RAILTYPE_MONORAIL);
	MakeRailNormal(w.T(15), w.company, TRACK_BIT_X, RAILTYPE_BASIC);
	const uint length = 8;

	CommandResult clearing = w.s.Test(w.T(10), CMD_DEMOLISH_TILE) + w.s.Test(w.T(19), CMD_DEMOLISH_TILE) +
	                         w.s.Test(w.T(15), CMD_DEMOLISH_TILE) + w.s.Test(w.T(16), CMD_DEMOLISH_TILE) +
	                         w.s.Test(w.T(17), CMD_DEMOLISH_TILE) + w.s.Test(w.T(18), CMD_DEMOLISH_TILE);
	int64 build = ((int64)ScaleBridgeLengthCost(length + 2) * _live_prices[PR_BUILD_BRIDGE] * _bridge_specs[0].price) >> 8;
	EXPECT_EQ(w.s.Test(w.T(10), CMD_CONSTRUCT_BRIDGE, w.T(19), BridgeWorld::Rail(0)), clearing + build);
	/* Asked from the southern end it is the same bridge. */
	EXPECT_EQ(w.s.Test(w.T(19), CMD_CONSTRUCT_BRIDGE, w.T(10), BridgeWorld::Rail(0)), clearing + build);
	ASSERT_EQ(w.s.Exec(w.T(19), CMD_CONSTRUCT_BRIDGE, w.T(10), BridgeWorld::Rail(0, RAILTYPE_WIRED)), clearing + build);

	EXPECT_EQ(_m[w.T(10)].m5, 0x80);
	EXPECT_EQ(_m[w.T(19)].m5, 0xA0);
	EXPECT_EQ(GetBridgeRampDirection(w.T(10)), DIAGDIR_SOUTHWEST);
	EXPECT_EQ(GetTunnelBridgeRailType(w.T(19)), RAILTYPE_WIRED);
	EXPECT_EQ(GetTileOwner(w.T(19)), w.company);
	EXPECT_EQ(FindOppositeBridgeRamp(w.T(10)), w.T(19));
	for (uint i = 0; i < length; i++) {
		TileIndex t = w.T(11 + i);
		ASSERT_TRUE(IsBridgeTile(t) && IsBridgeMiddle(t)) << i;
		EXPECT_EQ(GetBridgePiece(t), GetBridgeMiddlePiece(i, length)) << i;
		EXPECT_EQ(GetBridgeDeckRailType(t), RAILTYPE_WIRED) << i;
	}
	EXPECT_TRUE(IsWaterUnderBridge(w.T(11)));
	EXPECT_EQ(GetTileOwner(w.T(11)), w.company);
	EXPECT_EQ(GetTileOwner(w.T(12)), OWNER_SEA);
	EXPECT_EQ(GetTransportTypeUnderBridge(w.T(13)), TRANSPORT_ROAD);
	EXPECT_EQ(GetTransportTypeUnderBridge(w.T(14)), TRANSPORT_RAIL);
	EXPECT_EQ(GetRailUnderBridge(w.T(14)), RAILTYPE_MONORAIL);
	EXPECT_TRUE(IsClearUnderBridge(w.T(15)));
	EXPECT_EQ(GetTileOwner(w.T(15)), OWNER_NONE);

	/* Track: the deck along x for rail, the road and rail across, and water for ships on flat ground. */
	EXPECT_EQ(GetTileTrackStatus(w.T(13), TRANSPORT_RAIL), 0x101u);
	EXPECT_EQ(GetTileTrackStatus(w.T(13), TRANSPORT_ROAD), 0x202u);
	EXPECT_EQ(GetTileTrackStatus(w.T(14), TRANSPORT_RAIL), 0x303u);
	EXPECT_EQ(GetTileTrackStatus(w.T(12), TRANSPORT_WATER), 0x202u);
	EXPECT_EQ(GetTileTrackStatus(w.T(10), TRANSPORT_RAIL), 0x101u);
	EXPECT_EQ(GetTileTrackStatus(w.T(10), TRANSPORT_ROAD), 0u);

	TileDesc td;
	GetTileDesc(w.T(13), &td);
	EXPECT_EQ(td.str, STR_501B_RAILWAY_BRIDGE_TIMBER);
	EXPECT_EQ(td.owner, w.company);
	EXPECT_EQ(CheckLoadedTunnelBridgeTile(w.T(13)), nullptr);
	EXPECT_EQ(CheckLoadedTunnelBridgeTile(w.T(10)), nullptr);

	/* The whole bridge goes from any of its tiles, giving back what lay under it. */
	EXPECT_EQ(w.s.Exec(w.T(16), CMD_DEMOLISH_TILE), 10 * _live_prices[PR_REMOVE_BRIDGE]);
	EXPECT_TRUE(IsTileType(w.T(10), MP_CLEAR));
	EXPECT_TRUE(IsTileType(w.T(19), MP_CLEAR));
	ASSERT_TRUE(IsTileType(w.T(11), MP_WATERWAY));
	EXPECT_EQ(GetTileOwner(w.T(11)), w.company);
	EXPECT_TRUE(IsSeaTile(w.T(12)));
	ASSERT_TRUE(IsTileType(w.T(13), MP_STREET));
	EXPECT_EQ(GetRoadBits(w.T(13)), (RoadBits)5);
	ASSERT_TRUE(IsTileType(w.T(14), MP_RAILWAY));
	EXPECT_EQ(GetTrackBits(w.T(14)), TRACK_BIT_Y);
	EXPECT_EQ(GetRailType(w.T(14)), RAILTYPE_MONORAIL);
	EXPECT_TRUE(IsTileType(w.T(15), MP_CLEAR));
}

TEST(BridgeBuild, Refusals)
{
	BridgeWorld w;
	w.s.SetCornerHeight(31, 31, 1); // (31, 31) slopes up to its north corner
	for (uint x : {34u, 35u})
		for (uint y : {30u, 31u})
			w.s.SetCornerHeight(x, y, 1); // (34, 30) one level up
	MakeWater(w.T(40), OWNER_SEA);
	MakeRoadNormal(w.T(52), w.company, (RoadBits)5, 0);
	SetRoadside(w.T(52), (Roadside)6);
	MakeWater(w.T(56, 30), OWNER_SEA);
	Vehicle *ship = PlaceVehicle(VEH_Ship, w.T(56, 30), 8, 8, 0);

	struct Case {
		TileIndex from, to;
		uint32 p2;
		uint16 reason;
	} cases[] = {
	    {w.T(5), w.T(5), BridgeWorld::Rail(0), STR_5006_START_AND_END_MUST},
	    {w.T(5), w.s.Tile(8, ROW + 1), BridgeWorld::Rail(0), STR_5008_ENDS_MUST_BE_IN},
	    {w.T(2), w.T(20), BridgeWorld::Rail(0), STR_5013_BRIDGE_TOO_LONG_OR}, // 17 between
	    {w.T(2), w.T(4), BridgeWorld::Rail(4), STR_5013_BRIDGE_TOO_LONG_OR},  // type 4 spans 3 or more
	    {w.T(2), w.T(4), BridgeWorld::Rail(13), STR_5013_BRIDGE_TOO_LONG_OR}, // no such type
	    {w.T(40), w.T(43), BridgeWorld::Rail(0), STR_02C8_CAN_T_START_OR},    // a ramp in the sea
	    {w.s.Tile(30, 30), w.s.Tile(34, 30), BridgeWorld::Rail(0), STR_5007_BRIDGE_ENDS_ARE_AT},
	    {w.s.Tile(31, 28), w.s.Tile(31, 31), BridgeWorld::Road(0), STR_1000_LAND_SLOPED_IN_THE}, // slope 4 rises towards nothing
	    {w.T(50), w.T(54), BridgeWorld::Road(0), STR_1801_ROAD_WORKS_ARE_IN},
	    {w.s.Tile(54, 30), w.s.Tile(58, 30), BridgeWorld::Road(0), STR_980E_SHIP_IN_THE_WAY},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.reason);
		ExpectRefused(w.s, w.s.Test(c.from, CMD_CONSTRUCT_BRIDGE, c.to, c.p2), c.reason);
		ExpectRefused(w.s, w.s.Exec(c.from, CMD_CONSTRUCT_BRIDGE, c.to, c.p2), c.reason);
		EXPECT_FALSE(IsTileType(c.from, MP_TUNNELBRIDGE));
		EXPECT_FALSE(IsTileType(c.to, MP_TUNNELBRIDGE));
	}
	/* A rail system the company lacks, or an end off the map. */
	w.s.Company(w.company).rail_types = 1;
	EXPECT_EQ(w.s.Test(w.T(2), CMD_CONSTRUCT_BRIDGE, w.T(5), BridgeWorld::Rail(0, RAILTYPE_MONORAIL)), CMD_RESULT_FAILED);
	EXPECT_EQ(w.s.Test(w.T(2), CMD_CONSTRUCT_BRIDGE, MapSize(), BridgeWorld::Rail(0)), CMD_RESULT_FAILED);
	/* A road bridge's bit 15 is not read as part of a rail system. */
	EXPECT_TRUE(CommandSucceeded(w.s.Test(w.T(2), CMD_CONSTRUCT_BRIDGE, w.T(5), BridgeWorld::Road(0) | 0x7F00)));
	RemoveVehicle(ship);
}

TEST(BridgeBuild, LongBridgesAndAdjacentRamps)
{
	BridgeWorld w;
	_this_year = 2000;
	_patch_settings.longbridges = true;
	EXPECT_TRUE(CommandSucceeded(w.s.Test(w.s.Tile(1, 5), CMD_CONSTRUCT_BRIDGE, w.s.Tile(62, 5), BridgeWorld::Rail(10))));
	_patch_settings.longbridges = false;
	ExpectRefused(w.s, w.s.Test(w.s.Tile(1, 5), CMD_CONSTRUCT_BRIDGE, w.s.Tile(62, 5), BridgeWorld::Rail(10)), STR_5013_BRIDGE_TOO_LONG_OR);
	/* Two ramps side by side: a bridge of length 0, priced as two tiles. */
	CommandResult r = w.s.Exec(w.s.Tile(5, 5), CMD_CONSTRUCT_BRIDGE, w.s.Tile(5, 6), BridgeWorld::Road(0));
	EXPECT_EQ(r, w.s.Test(w.s.Tile(7, 7), CMD_DEMOLISH_TILE) * 2 + ((2 * _live_prices[PR_BUILD_BRIDGE] * 80) >> 8));
	EXPECT_EQ(_m[w.s.Tile(5, 5)].m5, 0x83);
	EXPECT_EQ(_m[w.s.Tile(5, 6)].m5, 0xA3);
	EXPECT_EQ(GetBridgeRampDirection(w.s.Tile(5, 5)), DIAGDIR_SOUTHEAST);
	EXPECT_EQ(GetTileTrackStatus(w.s.Tile(5, 6), TRANSPORT_ROAD), 0x202u);
	EXPECT_EQ(w.s.Exec(w.s.Tile(5, 6), CMD_DEMOLISH_TILE), 2 * _live_prices[PR_REMOVE_BRIDGE]);
	EXPECT_TRUE(IsTileType(w.s.Tile(5, 5), MP_CLEAR));
}

TEST(BridgeRemove, MiddlesLoseOnlyWhatRunsUnderThemAndVehiclesOnTheDeckBlock)
{
	BridgeWorld w;
	MakeRailNormal(w.T(12), w.company, TRACK_BIT_Y, RAILTYPE_BASIC);
	MakeWater(w.T(13), w.company);
	MakeRoadNormal(w.T(14), w.company, (RoadBits)5, 0);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.T(10), CMD_CONSTRUCT_BRIDGE, w.T(16), BridgeWorld::Rail(0))));

	ExpectRefused(w.s, w.s.Exec(w.T(12), CMD_DEMOLISH_TILE, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES), STR_5005_BRIDGE_MUST_BE_REMOVED);
	EXPECT_EQ(w.s.Exec(w.T(12), CMD_DEMOLISH_TILE), _live_prices[PR_REMOVE_RAIL]);
	EXPECT_TRUE(IsClearUnderBridge(w.T(12)));
	EXPECT_EQ(w.s.Exec(w.T(13), CMD_DEMOLISH_TILE), _live_prices[PR_CLEAR_WATER]);
	EXPECT_TRUE(IsClearUnderBridge(w.T(13)));
	EXPECT_EQ(w.s.Exec(w.T(14), CMD_DEMOLISH_TILE), 2 * _live_prices[PR_REMOVE_ROAD]);
	EXPECT_TRUE(IsBridgeTile(w.T(10)));

	/* A train on the deck stops the removal; one passing under does not count. */
	Vehicle *v = PlaceVehicle(VEH_Train, w.T(13), 8, 8, (uint8)GetBridgeRampHeight(w.T(10)));
	ExpectRefused(w.s, w.s.Exec(w.T(10), CMD_DEMOLISH_TILE), GetVehicleInTheWayError(v));
	EXPECT_TRUE(IsBridgeTile(w.T(16)));
	v->z_level = 0;
	RemoveVehicle(v);

	/* Another company may not take it down. */
	w.s.AddCompany();
	EXPECT_EQ(w.s.Test(w.T(10), CMD_DEMOLISH_TILE), CMD_RESULT_FAILED);
	w.s.ActAs(w.company);
	EXPECT_TRUE(CommandSucceeded(w.s.Exec(w.T(10), CMD_DEMOLISH_TILE)));
	for (uint x = 10; x <= 16; x++)
		EXPECT_TRUE(IsTileType(w.T(x), MP_CLEAR)) << x;
}

TEST(BridgeTile, RampHeightsAlongTheTrackAndSpeedLimits)
{
	BridgeWorld w;
	/* Flat land: the northern ramp climbs to the south-west, the southern one to the north-east. */
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.T(10), CMD_CONSTRUCT_BRIDGE, w.T(14), BridgeWorld::Rail(0))));
	const uint nx = 10 * 16, sx = 14 * 16, y = ROW * 16 + 8;
	for (uint x = 0; x < 16; x++) {
		EXPECT_EQ(GetPointZ(nx + x, y), 1 + x / 2) << x;
		EXPECT_EQ(GetPointZ(sx + x, y), 1 + (15 - x) / 2) << x;
	}
	/* Off the track the ramp is the ground. */
	EXPECT_EQ(GetPointZ(nx + 8, y - 8), 0u);
	/* Over a middle: the deck for a vehicle up there, the ground for one below. */
	_probe_vehicle_z = 8;
	EXPECT_EQ(GetPointZ(12 * 16 + 8, y), 8u);
	_probe_vehicle_z = 0;
	EXPECT_EQ(GetPointZ(12 * 16 + 8, y), 0u);

	Vehicle *train = PlaceVehicle(VEH_Train, w.T(10), 8, 8, 4);
	Vehicle *road = PlaceVehicle(VEH_Road, w.T(10), 8, 8, 4);
	struct Case {
		Vehicle *v;
		TileIndex tile;
		uint8 z;
		uint16 want;
	} cases[] = {
	    {train, w.T(10), 4, 32}, {road, w.T(10), 4, 64},   {train, w.T(12), 8, 32},
	    {road, w.T(12), 8, 64},  {train, w.T(12), 0, 100}, {road, w.T(12), 0, 100}, // passing under
	};
	for (const Case &c : cases) {
		c.v->speed = 100;
		c.v->z_level = c.z;
		VehicleEnterTile(c.v, c.tile, (int)TileX(c.tile) * 16 + 8, (int)y);
		EXPECT_EQ(c.v->speed, c.want) << c.v->type << " " << TileX(c.tile) << " " << (int)c.z;
	}
	RemoveVehicle(train);
	RemoveVehicle(road);
}

TEST(BridgeTile, ConvertingFromARampChangesTheDecksButNotTheRailBelow)
{
	BridgeWorld w;
	MakeRailNormal(w.T(12), w.company, TRACK_BIT_Y, RAILTYPE_BASIC);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.T(10), CMD_CONSTRUCT_BRIDGE, w.T(14), BridgeWorld::Rail(0))));
	const int32 half = _live_prices[PR_BUILD_RAIL] >> 1;
	EXPECT_EQ(ConvertTunnelBridgeRail(w.T(10), RAILTYPE_MONORAIL, false), 5 * half);
	EXPECT_EQ(GetTunnelBridgeRailType(w.T(10)), RAILTYPE_BASIC);
	EXPECT_EQ(ConvertTunnelBridgeRail(w.T(14), RAILTYPE_MONORAIL, true), 5 * half);
	EXPECT_EQ(GetTunnelBridgeRailType(w.T(10)), RAILTYPE_MONORAIL);
	EXPECT_EQ(GetTunnelBridgeRailType(w.T(14)), RAILTYPE_MONORAIL);
	for (uint x = 11; x <= 13; x++)
		EXPECT_EQ(GetBridgeDeckRailType(w.T(x)), RAILTYPE_MONORAIL) << x;
	EXPECT_EQ(GetRailUnderBridge(w.T(12)), RAILTYPE_BASIC);
	/* From a middle with rail under it, only that rail changes; a middle without rail refuses. */
	EXPECT_EQ(ConvertTunnelBridgeRail(w.T(12), RAILTYPE_WIRED, true), half);
	EXPECT_EQ(GetRailUnderBridge(w.T(12)), RAILTYPE_WIRED);
	EXPECT_EQ(GetBridgeDeckRailType(w.T(12)), RAILTYPE_MONORAIL);
	EXPECT_EQ(ConvertTunnelBridgeRail(w.T(11), RAILTYPE_WIRED, false), CMD_RESULT_FAILED);
	EXPECT_EQ(ConvertTunnelBridgeRail(w.T(10), RAILTYPE_MONORAIL, false), CMD_RESULT_FAILED);
}

TEST(BridgeTile, OwnerTransferLeavesRoadBelowAndTakesTheBridge)
{
	BridgeWorld w;
	MakeRoadNormal(w.T(12), OWNER_TOWN, (RoadBits)5, 0);
	MakeRailNormal(w.T(13), w.company, TRACK_BIT_Y, RAILTYPE_BASIC);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.T(10), CMD_CONSTRUCT_BRIDGE, w.T(14), BridgeWorld::Road(0))));
	TransferTileOwner(w.T(13), w.company, PLAYER_SPECTATOR);
	EXPECT_TRUE(IsClearUnderBridge(w.T(13)));
	TransferTileOwner(w.T(12), w.company, PLAYER_SPECTATOR); // the town's road is not the company's
	EXPECT_EQ(GetTransportTypeUnderBridge(w.T(12)), TRANSPORT_ROAD);
	TransferTileOwner(w.T(10), w.company, PLAYER_SPECTATOR);
	EXPECT_TRUE(IsTileType(w.T(10), MP_CLEAR));
	EXPECT_TRUE(IsTileType(w.T(14), MP_CLEAR));
	EXPECT_TRUE(IsTileType(w.T(12), MP_STREET));
}

TEST(BridgeSprites, EveryTypeAtEveryBaseNamesItsOwnPictures)
{
	using namespace bridge_art;
	/* The first type's words as the original pictures have them. */
	const SpriteImage *middle = _bridge_sprite_arrays[0][0].data();
	EXPECT_EQ(middle[0], 2546u);
	EXPECT_EQ(middle[1], 2550u);
	EXPECT_EQ(middle[2], 2552u);
	EXPECT_EQ(middle[3], 0u);
	const SpriteImage *ramps = _bridge_sprite_arrays[0][6].data();
	EXPECT_EQ(std::vector<SpriteImage>(ramps, ramps + 4), (std::vector<SpriteImage>{2542, 2541, 2544, 2543}));

	for (uint type = 0; type < NUM_BRIDGES; type++) {
		for (uint base : {0u, 8u, 16u, 24u}) {
			uint8 track = (uint8)(base / 8);
			for (uint a = 0; a < 2; a++) {
				for (uint piece = 0; piece < 6; piece++) {
					const SpriteImage *arr = _bridge_sprite_arrays[type][piece].data();
					uint i = base + 4 * a;
					SpriteID deck = arr[i] & SPRITE_MASK, railing = arr[i + 1] & SPRITE_MASK, pillar = arr[i + 2] & SPRITE_MASK;
					EXPECT_EQ(DescribeBridgeSprite(deck).kind, BK_DECK) << type << " " << base << " " << a;
					EXPECT_EQ(DescribeBridgeSprite(deck).track, track);
					EXPECT_EQ(DescribeBridgeSprite(deck).axis, a);
					if (railing != 0) {
						EXPECT_EQ(DescribeBridgeSprite(railing).kind, BK_RAILING) << type << " " << base << " " << a;
						EXPECT_EQ(DescribeBridgeSprite(railing).axis, a);
					}
					ASSERT_EQ(DescribeBridgeSprite(pillar).kind, BK_PILLAR) << type << " " << base << " " << a;
					EXPECT_EQ(DescribeBridgeSprite(pillar).axis, a);
					/* The pillar's parity picks a geometry of its own axis. */
					const BridgePillarGeometry &g = _bridge_pillar_geometry[a + 2 * (pillar & 1)];
					EXPECT_EQ(g.size_x, a == 0 ? 16 : 2) << pillar;
					EXPECT_EQ(arr[i + 3], 0u);
					/* Only railings may be left out; every named picture lies in the bridge range. */
					for (SpriteID s : {deck, pillar}) {
						EXPECT_GE(s, FIRST_BRIDGE_SPRITE);
						EXPECT_LE(s, LAST_BRIDGE_SPRITE);
					}
				}
			}
			for (uint k = 0; k < 8; k++) {
				SpriteID s = _bridge_sprite_arrays[type][6][base + k] & SPRITE_MASK;
				BridgeSpriteRole r = DescribeBridgeSprite(s);
				EXPECT_EQ(r.kind, BK_RAMP) << type << " " << base << " " << k;
				EXPECT_EQ(r.track, track);
				EXPECT_EQ(r.flat, k >= 4);
				EXPECT_EQ(r.k, k & 3);
			}
		}
	}
	/* Types that share a look tell themselves apart by their recolours, as the chooser's pictures do. */
	EXPECT_EQ(_bridge_sprite_arrays[5][2][1] >> SPRITE_REMAP_SHIFT, 801u);
	EXPECT_EQ(_bridge_sprite_arrays[4][2][1] >> SPRITE_REMAP_SHIFT, 0u);
}

class BridgeDrawTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		_display_opt = 0;
		_patch_settings.disable_elrails = false;
	}
	void TearDown() override { _display_opt = 0; }
	BridgeWorld w;
};

using Calls = std::vector<std::string>;

TEST_F(BridgeDrawTest, XBridgeOverADipWithRailInclinedBelowAndPillars)
{
	/* A rail bridge at height 1 over a dip; its middle (12, 20) rises to the south-east (slope 6). */
	w.s.ShapeLand([](uint x, uint y) { return (x >= 11 && x <= 15 && y <= ROW) ? 0u : 1u; });
	ASSERT_EQ(w.s.Slope(12, ROW), 6u);
	MakeRailNormal(w.T(12), w.company, TRACK_BIT_Y, RAILTYPE_BASIC);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.T(9), CMD_CONSTRUCT_BRIDGE, w.T(17), BridgeWorld::Rail(0))));
	const std::string deck = "P 9F2 0,0,13 16,11,1", railing = "P 9F6 0,12,13 16,1,40", pillar = "P 9F8 0,12,13 16,2,1";
	/* The flat ramp climbs (its flat-ground picture, 1 high) on grass one level up. */
	EXPECT_EQ(TileDrawCalls(w.T(9)), (Calls{"G F8D 0,0,8", "P 991 0,0,8 16,16,1"}));
	/* Rail along y inclined on slope 6 (no foundation), the deck, railing and one pillar piece. */
	EXPECT_EQ(TileDrawCalls(w.T(12)), (Calls{"G 408 0,0,0", deck, railing, pillar}));
	/* A deck one level above the ground stands on one pillar piece drawn as ground. */
	EXPECT_EQ(TileDrawCalls(w.T(16)), (Calls{"G F8D 0,0,8", "G 9F8 0,12,13", deck, railing}));
	/* Without pillars the dip shows none; the one-level deck keeps its piece. */
	_patch_settings.bridge_pillars = false;
	EXPECT_EQ(TileDrawCalls(w.T(12)), (Calls{"G 408 0,0,0", deck, railing}));
	EXPECT_EQ(TileDrawCalls(w.T(16)), (Calls{"G F8D 0,0,8", "G 9F8 0,12,13", deck, railing}));
	/* An extension's pictures without a pillar: the one-level deck then has none, rather than sprite 0. */
	static SpriteImage no_pillar[32];
	for (uint i = 0; i < 32; i++)
		no_pillar[i] = _bridge_sprite_arrays[0][GetBridgePiece(w.T(16))][i];
	no_pillar[2] = 0;
	const SpriteImage *tables[7] = {no_pillar, no_pillar, no_pillar, no_pillar, no_pillar, no_pillar, _bridge_sprite_arrays[0][6].data()};
	_bridge_specs[0].sprite_tables = tables;
	EXPECT_EQ(TileDrawCalls(w.T(16)), (Calls{"G F8D 0,0,8", deck, railing}));
	_bridge_specs[0].sprite_tables = nullptr;
	/* Translucent buildings: the ramp through the translucency recolour. */
	_display_opt = 1 << DO_TRANS_BUILDINGS;
	EXPECT_EQ(TileDrawCalls(w.T(9)), (Calls{"G F8D 0,0,8", "P 83220991 0,0,8 16,16,1"}));
}

TEST_F(BridgeDrawTest, YBridgeOverRailOnALevelFoundation)
{
	/* A road bridge of type 4 along y over a dip; (20, 12) rises to the south-east along the bridge. */
	w.s.ShapeLand([](uint, uint y) { return (y == 11 || y == 12) ? 0u : 1u; });
	MakeRailNormal(w.s.Tile(20, 12), w.company, TRACK_BIT_X, RAILTYPE_BASIC);
	ASSERT_EQ(w.s.Slope(20, 12), 6u);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(20, 9), CMD_CONSTRUCT_BRIDGE, w.s.Tile(20, 14), BridgeWorld::Road(4))));
	const std::string deck = "P 9F4 0,0,13 11,16,1", railing = "P 9B8 12,0,13 1,16,40";
	/* Rail across on the level foundation 6, its piece a child of the foundation; pillars every level to the ground. */
	EXPECT_EQ(TileDrawCalls(w.s.Tile(20, 12)),
	          (Calls{"P 3E3 0,0,0 16,16,7", "C 3F4", deck, railing, "P 9BC 12,0,13 2,16,1", "P 9BC 12,0,5 2,16,1"}));
	EXPECT_EQ(TileDrawCalls(w.s.Tile(20, 11)), (Calls{"G F8D 0,0,0", deck, railing, "P 9BC 12,0,13 2,16,1", "P 9BC 12,0,5 2,16,1"}));
	EXPECT_EQ(TileDrawCalls(w.s.Tile(20, 9)), (Calls{"G F8D 0,0,8", "P 996 0,0,8 16,16,1"}));
}
