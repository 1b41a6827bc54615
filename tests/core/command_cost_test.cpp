/** @file command_cost_test.cpp Costs at the extreme prices a savegame or an extension file may set: saturated, never a
 * failure code, never income for what should cost a fortune. */
#include "core/command.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "world/clear.h"
#include "world/rail.h"
#include "world/track.h"
#include "world/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace corvane_test;

TEST(CommandCost, SaturatesIntoTheRangeOfCosts)
{
	struct Case {
		int64 in;
		CommandResult out;
	};
	static constexpr Case cases[] = {
	    {0, 0},
	    {12345, 12345},
	    {-5, -5},
	    {INT32_MAX, COST_MAX},
	    {(int64)INT32_MAX + 1, COST_MAX},
	    {(int64)1 << 40, COST_MAX},
	    {COST_MIN, COST_MIN},
	    {(int64)COST_MIN - 1, COST_MIN},
	    {INT32_MIN, COST_MIN},         // would read as a plain failure
	    {(int64)INT32_MIN + 7, COST_MIN}, // would read as a failure with a reason
	    {-((int64)1 << 40), COST_MIN},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(SaturateCost(c.in), c.out) << c.in;
		EXPECT_TRUE(CommandSucceeded(SaturateCost(c.in))) << c.in;
	}
	EXPECT_EQ(AddCost(COST_MAX, 1), COST_MAX);
	EXPECT_EQ(AddCost(COST_MAX, COST_MAX), COST_MAX);
	EXPECT_EQ(AddCost(COST_MIN, -1), COST_MIN);
	EXPECT_EQ(AddCost(COST_MIN, COST_MIN), COST_MIN);
	EXPECT_EQ(AddCost(1000, -250), 750);
	/* The richest company cannot pay a saturated cost. */
	EXPECT_LT((int64)COMPANY_MONEY_CLAMP, (int64)COST_MAX);
}

namespace {

/** One way to reach extreme prices. */
struct PriceSet {
	const char *name;
	void (*apply)();
	bool dear; ///< every price huge and positive; otherwise huge and negative
};

const PriceSet kPriceSets[] = {
    {"an extension file's largest multipliers",
     [] {
	     for (uint i = 0; i < NUM_PRICES; i++)
		     SetPriceBaseMultiplier(i, 255);
	     ResetLivePrices();
     },
     true},
    {"a savegame's INT32_MAX", [] { std::fill(std::begin(_live_prices), std::end(_live_prices), INT32_MAX); }, true},
    {"a savegame's INT32_MIN", [] { std::fill(std::begin(_live_prices), std::end(_live_prices), INT32_MIN); }, false},
    {"a savegame's price in the failure band",
     [] { std::fill(std::begin(_live_prices), std::end(_live_prices), (int32)0x80000005u); }, false},
    {"a savegame's large negative", [] { std::fill(std::begin(_live_prices), std::end(_live_prices), -1500000000); }, false},
};

/** A flat world with one company, a wood, a train depot and a buildable train engine, built at normal prices. */
struct CostWorld {
	CostWorld()
	{
		RestoreDefaultPriceMultipliers();
		ResetLivePrices();
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 1000000000);
		_patch_settings.build_on_slopes = true;
		_patch_settings.station_spread = 12;
		_patch_settings.nonuniform_stations = false;
		_patch_settings.max_trains = 500;
		_patch_settings.max_roadveh = 500;
		SetUpEnginesAtGameStart();
		for (uint e = 0; e < NUM_ENGINES; e++)
			GetEngine(e)->company_avail = 0xFF;
		ResetWindowsForTest();
		for (uint x = 10; x <= 29; x++)
			for (uint y = 10; y <= 29; y++)
				MakeTree(s.Tile(x, y), 3, 4, 3, TREE_GROUND_GRASS, 3);
		depot = s.Tile(5, 50);
		built = CommandSucceeded(s.Exec(depot, CMD_CONSTRUCT_RAIL_DEPOT, RAILTYPE_BASIC, DIAGDIR_SOUTHWEST));
		/* A rail line for signals, a road depot, and two raised corners for flattening. */
		built = built && CommandSucceeded(s.Exec(s.Tile(2, 60), CMD_LAY_RAIL_LINE, s.Tile(40, 60), 0));
		built = built && CommandSucceeded(s.Exec(s.Tile(8, 50), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST));
		s.SetCornerHeight(4, 22, 1);
		s.SetCornerHeight(6, 24, 1);
		for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES && road_engine == 0xFFFF; e++)
			if (CanPlayerBuildEngine(e, VEH_Road, company)) road_engine = e;
		for (uint e = 0; e < NUM_TRAIN_ENGINES && engine == 0xFFFF; e++) {
			const RailVehicleInfo *rvi = RailVehInfo(e);
			if ((rvi->info_flags & RVI_WAGON) || rvi->power_hp == 0 || GetEngine(e)->railtype != RAILTYPE_BASIC) continue;
			if (((_engine_info[e].railtype_climates >> 4) & 1) == 0 || !CanPlayerBuildEngine(e, VEH_Train, company)) continue;
			engine = e;
		}
	}
	~CostWorld()
	{
		RestoreDefaultPriceMultipliers();
		ResetLivePrices();
	}

	Scenario s;
	Owner company = OWNER_NONE;
	TileIndex depot = 0;
	uint engine = 0xFFFF, road_engine = 0xFFFF;
	bool built = false;
};

/** One real command at those prices. */
struct CostCase {
	const char *name;
	uint cmd;
	uint x, y;
	uint32 p1, p2; ///< a p1 or p2 of PARAM_TILE_* is a tile, of PARAM_ENGINE the world's engine
	bool saturates; ///< sums enough prices that its cost must be the saturated bound
};

constexpr uint32 PARAM_ENGINE = 0xFFFF0000u;
constexpr uint32 PARAM_ROAD_ENGINE = 0xFFFF0001u;
constexpr uint32 TileParam(uint x, uint y)
{
	return 0xFFFE0000u | x << 8 | y;
}
uint32 Resolve(const CostWorld &w, uint32 p)
{
	if (p == PARAM_ENGINE) return w.engine;
	if (p == PARAM_ROAD_ENGINE) return w.road_engine;
	if ((p & 0xFFFF0000u) == 0xFFFE0000u) return w.s.Tile((p >> 8) & 0xFF, p & 0xFF);
	return p;
}

const CostCase kCostCases[] = {
    {"clear a wood", CMD_DEMOLISH_AREA, 10, 10, TileParam(29, 29), 0, true},
    {"plant trees over an area", CMD_PLANT_TREE_AREA, 32, 2, 0xFFFFFFFFu, TileParam(60, 30), true},
    {"lay a long rail line", CMD_LAY_RAIL_LINE, 2, 40, TileParam(60, 40), (uint32)TRACKDIR_ALONG_X_TO_NE << 4, true},
    {"lay one rail piece", CMD_LAY_RAIL_PIECE, 2, 44, RAILTYPE_BASIC, TRACK_ALONG_X, false},
    {"pave a long road", CMD_PAVE_ROAD_LINE, 60, 46, TileParam(2, 46), 3, true},
    {"build a large rail station", CMD_CONSTRUCT_RAIL_STATION, 40, 52, AXIS_ALONG_X | 7u << 8 | 12u << 16, 0, true},
    {"buy a train engine", CMD_BUY_RAIL_VEH, 5, 50, PARAM_ENGINE, 0, false},
    {"buy a road vehicle", CMD_BUY_ROAD_VEH, 8, 50, PARAM_ROAD_ENGINE, 0, false},
    {"place a signal line", CMD_PLACE_SIGNAL_LINE, 2, 60, TileParam(40, 60), (uint32)TRACKDIR_ALONG_X_TO_NE << 4 | 1u << 24, true},
    {"dig a canal", CMD_DIG_CANAL, 2, 36, TileParam(30, 36), 0, true},
    {"flatten an area", CMD_FLATTEN_AREA, 2, 20, TileParam(8, 26), 0, true},
    {"build an airport", CMD_CONSTRUCT_AIRPORT, 2, 2, 0, 0, true},
    {"build the headquarters", CMD_CONSTRUCT_HEADQUARTERS, 55, 34, 0, 0, true},
    {"buy land", CMD_BUY_LAND, 58, 40, 0, 0, true},
};

} // namespace

TEST(ExtremePrices, CommandsCostTheSaturatedBoundAndAPoorCompanyCannotPay)
{
	for (const PriceSet &prices : kPriceSets) {
		for (const CostCase &c : kCostCases) {
			SCOPED_TRACE(testing::Message() << prices.name << ": " << c.name);
			CostWorld w;
			ASSERT_TRUE(w.built);
			ASSERT_NE(w.engine, 0xFFFFu);
			ASSERT_NE(w.road_engine, 0xFFFFu);
			const TileIndex tile = w.s.Tile(c.x, c.y);
			const uint32 p1 = Resolve(w, c.p1), p2 = Resolve(w, c.p2);
			ASSERT_TRUE(CommandSucceeded(w.s.Test(tile, c.cmd, p1, p2))) << "at normal prices";
			prices.apply();

			/* Asked for its cost alone: an ordinary test would already refuse what the company cannot pay. */
			const CommandResult cost = w.s.Exec(tile, c.cmd, p1, p2, CMDF_QUERY_COST);
			ASSERT_TRUE(CommandSucceeded(cost)) << cost;
			if (prices.dear) {
				EXPECT_GT(cost, 0);
				if (c.saturates) {
					EXPECT_EQ(cost, COST_MAX);
				}
			} else {
				EXPECT_LT(cost, 0);
				if (c.saturates) {
					EXPECT_EQ(cost, COST_MIN);
				}
			}

			/* A company of little money. */
			w.s.SetMoney(w.company, 1000);
			const bool done = w.s.Do(tile, c.cmd, p1, p2);
			if (prices.dear) {
				EXPECT_FALSE(done);
				EXPECT_EQ(ShownErrorMessage(), STR_NOT_ENOUGH_CASH);
				EXPECT_EQ(w.s.Company(w.company).money64, 1000);
				EXPECT_TRUE(IsTileType(w.s.Tile(10, 10), MP_TREES));
				EXPECT_TRUE(IsTileType(w.s.Tile(40, 52), MP_CLEAR));
			} else {
				/* The file's prices pay for the work: income, never read as a failure. */
				EXPECT_TRUE(done);
				EXPECT_GT(w.s.Company(w.company).money64, 1000);
			}

			/* The richest a company can be still cannot pay a saturated cost. */
			if (prices.dear && c.saturates) {
				DismissErrorBox();
				w.s.SetMoney(w.company, (int64)1 << 40);
				EXPECT_FALSE(w.s.Do(tile, c.cmd, p1, p2));
				EXPECT_EQ(ShownErrorMessage(), STR_NOT_ENOUGH_CASH);
			}
		}
	}
}

/* Running costs and refits read the same prices; they saturate too, and the quarter's figures with them. */
TEST(ExtremePrices, RunningAndRefitCostsSaturate)
{
	CostWorld w;
	ASSERT_TRUE(w.built);
	ASSERT_NE(w.engine, 0xFFFFu);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.depot, CMD_BUY_RAIL_VEH, w.engine)));
	const Vehicle *train = GetVehicle(_new_vehicle_index);
	ASSERT_GT(SumTrainRunningCost(train), 0);

	/* Of each kind the model dearest to refit. */
	uint refit[4] = {0, ROAD_ENGINES_INDEX, SHIP_ENGINES_INDEX, AIRCRAFT_ENGINES_INDEX};
	for (uint e = 0; e < NUM_ENGINES; e++) {
		uint &best = refit[e < ROAD_ENGINES_INDEX ? 0 : e < SHIP_ENGINES_INDEX ? 1 : e < AIRCRAFT_ENGINES_INDEX ? 2 : 3];
		if (_engine_info[e].refit_cost_factor > _engine_info[best].refit_cost_factor) best = e;
	}

	std::fill(std::begin(_live_prices), std::end(_live_prices), INT32_MAX);
	EXPECT_EQ(SumTrainRunningCost(train), COST_MAX);
	ASSERT_GT(_engine_info[refit[0]].refit_cost_factor, 0);
	for (uint e : refit)
		EXPECT_EQ(GetRefitCost(e) > 0, _engine_info[e].refit_cost_factor > 0) << e;
	std::fill(std::begin(_live_prices), std::end(_live_prices), INT32_MIN);
	EXPECT_EQ(SumTrainRunningCost(train), COST_MIN);
	for (uint e : refit) {
		EXPECT_EQ(GetRefitCost(e) < 0, _engine_info[e].refit_cost_factor > 0) << e;
		EXPECT_TRUE(CommandSucceeded(GetRefitCost(e))) << e;
	}

	/* A quarter's worth of saturated charges leaves the quarter's figures at their ends. */
	PlayerRecord &p = w.s.Company(w.company);
	_expense_category = EXPENSES_TRAIN_RUN;
	for (int i = 0; i < 3; i++)
		ChargePlayer(w.company, COST_MAX);
	EXPECT_EQ(p.cur_economy.expenses, INT32_MIN);
	_expense_category = EXPENSES_TRAIN_INC;
	for (int i = 0; i < 3; i++)
		ChargePlayer(w.company, COST_MIN);
	EXPECT_EQ(p.cur_economy.income, INT32_MAX);
}
