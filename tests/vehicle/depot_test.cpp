/** @file depot_test.cpp Train depots and rail conversion through the real commands. */
#include "support/scenario.h"

#include "core/settings.h"
#include "economy/economy.h"
#include "vehicle/vehicle.h"
#include "world/clear.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

// Exercises depot building and rail conversion by running commands on a scenario map, then checks
// the returned cost, the tile, the depot record and the company's money. The fixture registers
// clear-tile handlers whose demolition costs nothing and gives a well funded company four rail
// types, so each test meets only the refusal it sets up. Build and Convert wrap the two commands,
// while TrainInside writes a vehicle record by hand to occupy a tile. Patch settings and pools are
// global, so SetUp restores the settings the tests change, and the test that fills the depot pool
// empties it again.
CommandResult DemolishGrass(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return 0;
}

class DepotTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetLivePrices();
		// Starts from a full copy, so the tiles keep their other handlers and only demolition
		// differs. The table is a fixture member because its address is handed to SetTileType and
		// has to stay valid for the whole test.
		clear = _tile_type_clear_procs;
		clear.demolish_tile = DemolishGrass;
		s.SetTileType(MP_CLEAR, &clear);
		company = s.AddCompany();
		// Bits 0 to 3 are set, so rail types 0 to 3 are available and type 4 lies just outside.
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 100000000);
		_patch_settings.build_on_slopes = true;
		_patch_settings.disable_elrails = false;
	}

	CommandResult Build(uint x, uint y, DiagDirection d, RailTypeIndex r = RAILTYPE_BASIC)
	{
		return s.Exec(s.Tile(x, y), CMD_CONSTRUCT_RAIL_DEPOT, r, d);
	}
	CommandResult Convert(uint x0, uint y0, uint x1, uint y1, RailTypeIndex r, uint32 flags = CMDF_EXECUTE)
	{
		// The command's own tile is one corner of the rectangle and the first parameter is the
		// opposite one; equal corners convert a single tile.
		return s.Exec(s.Tile(x0, y0), CMD_CHANGE_RAIL_TYPE, s.Tile(x1, y1), r, flags);
	}
	/** A train standing inside the depot, filed in the position hash as a moving train would be. */
	Vehicle *TrainInside(uint x, uint y)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Train;
		v->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
		v->owner = company;
		v->tile = s.Tile(x, y);
		// A tile is 16 units wide, so adding 8 gives its centre: tile 30 becomes 488.
		v->x_pos = (int32)x * 16 + 8;
		v->y_pos = (int32)y * 16 + 8;
		v->u.rail.track = TRACK_IN_DEPOT;
		v->vehstatus = VS_INVISIBLE | VS_STOPPED;
		v->image = 2754;
		// Has to follow the position and image, since the vehicle is filed by what they hold at
		// this moment.
		RefreshVehicleScreenBox(v);
		return v;
	}

	Scenario s;
	TileTypeHandlers clear;
	Owner company;
};

} // namespace

TEST_F(DepotTest, ADepotIsBuiltWithItsRecord)
{
	CommandResult cost = Build(10, 10, DIAGDIR_SOUTHEAST);
	ASSERT_TRUE(CommandSucceeded(cost));
	// The depot price stands alone because DemolishGrass adds 0 for clearing the site.
	EXPECT_EQ(cost, _live_prices[PR_BUILD_TRAIN_DEPOT]);
	TileIndex t = s.Tile(10, 10);
	ASSERT_TRUE(IsRailDepotTile(t));
	EXPECT_EQ(GetRailDepotDirection(t), DIAGDIR_SOUTHEAST);
	EXPECT_EQ(GetTileOwner(t), company);
	Depot *d = FindDepotAtTile(t);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->town, INVALID_TOWN) << "a map without towns names the depot after none";

	/* Refused: no such system, a bad entrance, a system the company lacks, nobody acting. */
	EXPECT_TRUE(CommandFailed(Build(12, 10, (DiagDirection)4)));
	EXPECT_TRUE(CommandFailed(Build(12, 10, DIAGDIR_NORTHEAST, 4)));
	// Leaves only bit 0, so a rail type that exists is now refused because this company lacks it.
	s.Company(company).rail_types = 1;
	EXPECT_TRUE(CommandFailed(Build(12, 10, DIAGDIR_NORTHEAST, RAILTYPE_MONORAIL)));
	s.ActAs(OWNER_NONE);
	EXPECT_TRUE(CommandFailed(Build(12, 10, DIAGDIR_NORTHEAST)));
}

TEST_F(DepotTest, ASlopedDepotNeedsARaisedEntranceEdge)
{
	/* Raising the south corner of (20, 20) slopes the tile up towards its entrance on the SE and SW edges. */
	s.SetCornerHeight(21, 21, 1);
	ASSERT_EQ(s.Slope(20, 20), SLOPE_S);
	struct Case {
		DiagDirection d;
		bool ok;
	};
	// The refused directions come first; the one that succeeds puts a depot on the tile and would
	// change what later attempts meet.
	for (const Case &c : {Case{DIAGDIR_NORTHEAST, false}, Case{DIAGDIR_NORTHWEST, false}, Case{DIAGDIR_SOUTHEAST, true}}) {
		CommandResult r = Build(20, 20, c.d);
		EXPECT_EQ(CommandSucceeded(r), c.ok) << (int)c.d;
		if (!c.ok) {
			EXPECT_EQ(s.LastError(), 0x0007);
		}
	}
	_patch_settings.build_on_slopes = false;
	EXPECT_TRUE(CommandFailed(Build(21, 20, DIAGDIR_SOUTHWEST))) << "without building on slopes";
}

TEST_F(DepotTest, AFullPoolFailsBeforeTheTileChanges)
{
	// Grows the pool until it refuses another block, so the build cannot make room for itself.
	while (AddPoolBlock(&_Depot_pool)) {
	}
	// A nonzero tile makes each record count as taken.
	for (uint i = 0; i < _Depot_pool.total_items; i++)
		GetPoolItem<Depot>(&_Depot_pool, i)->tile = 1;
	EXPECT_TRUE(CommandFailed(Build(10, 10, DIAGDIR_NORTHEAST)));
	EXPECT_TRUE(IsTileType(s.Tile(10, 10), MP_CLEAR));
	// Drops the invented records, which would otherwise leave later tests without a free depot.
	ResetDepotPool();
}

TEST_F(DepotTest, ConversionOfARectangleCostsPerTileAndSkipsOthers)
{
	EXPECT_EQ(Convert(2, 2, 8, 8, RAILTYPE_WIRED), 0) << "grass only: nothing to do, no failure";
	for (uint x = 10; x < 14; x++)
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, 5), CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	// The corners are given in reverse order. The rectangle spans 5 by 3 tiles, of which only the
	// four with track are charged.
	CommandResult cost = Convert(14, 6, 10, 4, RAILTYPE_WIRED);
	// The halving comes before the multiplication: a price of 101 gives 4 * 50 = 200, not 202.
	EXPECT_EQ(cost, 4 * (_live_prices[PR_BUILD_RAIL] / 2));
	for (uint x = 10; x < 14; x++)
		EXPECT_EQ(GetRailType(s.Tile(x, 5)), RAILTYPE_WIRED);
	/* Converting again finds nothing to change: the last tile's failure. */
	EXPECT_TRUE(CommandFailed(Convert(10, 5, 13, 5, RAILTYPE_WIRED)));

	_patch_settings.disable_elrails = true;
	EXPECT_TRUE(CommandFailed(Convert(10, 5, 13, 5, RAILTYPE_BASIC))) << "no way back while overhead wires are off";
	_patch_settings.disable_elrails = false;
	EXPECT_TRUE(CommandSucceeded(Convert(10, 5, 13, 5, RAILTYPE_MONORAIL)));
}

TEST_F(DepotTest, ATrainInsideADepotKeepsItConvertibleOnlyToCompatibleRail)
{
	ASSERT_TRUE(CommandSucceeded(Build(30, 30, DIAGDIR_NORTHEAST)));
	TrainInside(30, 30);
	EXPECT_TRUE(CommandFailed(Convert(30, 30, 30, 30, RAILTYPE_MONORAIL)));
	EXPECT_EQ(GetRailType(s.Tile(30, 30)), RAILTYPE_BASIC);
	EXPECT_TRUE(CommandSucceeded(Convert(30, 30, 30, 30, RAILTYPE_WIRED)));
	EXPECT_EQ(GetRailType(s.Tile(30, 30)), RAILTYPE_WIRED);

	/* A train on plain track blocks its conversion. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(32, 30), CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	Vehicle *v = TrainInside(32, 30);
	// Replaces the depot marker with a plain track bit. The target is wired rail, which was
	// accepted under the train in the depot, so the place of the train makes the difference.
	v->u.rail.track = TRACK_BIT_X;
	EXPECT_TRUE(CommandFailed(Convert(32, 30, 32, 30, RAILTYPE_WIRED)));
}

TEST_F(DepotTest, RunningOutOfMoneyStopsTheConversionPartWay)
{
	for (uint x = 10; x < 20; x++)
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, 5), CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	int32 per_tile = _live_prices[PR_BUILD_RAIL] / 2;
	ASSERT_GT(per_tile, 0);
	// Enough for three and a half tiles. With 100 per tile the company has 350, pays for three and
	// keeps 50, which does not cover the fourth. Set after the track is laid, so the final balance
	// reflects the conversion alone.
	s.SetMoney(company, per_tile * 3 + per_tile / 2);
	/* As the interface issues it: the executor runs it without asking the money first. */
	EXPECT_TRUE(s.Do(s.Tile(10, 5), CMD_CHANGE_RAIL_TYPE, s.Tile(19, 5), RAILTYPE_WIRED));
	// Reports the whole price of the tile that could not be paid, not the missing half.
	EXPECT_EQ(_extra_cash_needed, per_tile);
	EXPECT_EQ(s.Company(company).money, per_tile / 2);
	uint wired = 0;
	for (uint x = 10; x < 20; x++)
		wired += GetRailType(s.Tile(x, 5)) == RAILTYPE_WIRED;
	EXPECT_EQ(wired, 3U);
}
