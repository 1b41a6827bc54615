/** @file default_upkeep_test.cpp The computer player's company business and the upkeep of its network, turn by turn. */
#include "ai/default_fixture.h"

#include "economy/economy.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/window.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/track.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

/** A state that does nothing, so that only the company business of a turn shows. */
constexpr uint8 IDLE_STATE = 17;

struct TakeOver {
	Owner acting;
	uint32 p1;
};
std::vector<TakeOver> _takeovers;
CommandResult RecordTakeOver(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (flags & CMDF_EXECUTE) _takeovers.push_back({_acting_player, p1});
	return 0;
}

} // namespace

TEST(AiUpkeep, LoanIsRepaidAboveAndTakenBelowItsBounds)
{
	struct Case {
		const char *what;
		int64 money_in_b; ///< money as a multiple of the base price, plus the extra below
		int64 extra;
		int32 loan;
		uint8 stat_count;
		int64 expenses_in_b; ///< current plus last closed quarter, as a multiple of the base price
		int loan_change;     ///< -1 repaid, 0 kept, 1 borrowed
	} cases[] = {
	    {"exactly 1400 B keeps the loan", 1400, 0, 200000, 2, 0, 0},
	    {"above 1400 B repays", 1400, 1, 200000, 2, 0, -1},
	    {"above 1400 B without a loan", 1400, 1, 0, 2, 0, 0},
	    {"exactly 500 B does not borrow", 500, 0, 0, 2, 0, 0},
	    {"below 500 B borrows", 500, -1, 0, 2, 0, 1},
	    {"one economy record never borrows", 500, -1, 0, 1, 0, 0},
	    {"expenses of 60 B stop the borrowing", 500, -1, 0, 2, -60, 0},
	    {"expenses just under 60 B do not", 499, 0, 0, 2, -59, 1},
	};
	for (const Case &c : cases) {
		AiWorld w;
		PlayerRecord &p = w.P();
		p.aidefault.state = IDLE_STATE;
		int64 b = AiGetBasePrice(&p);
		ASSERT_GT(b, 0);
		p.loan = c.loan;
		w.s.SetMoney(w.c, c.money_in_b * b + c.extra);
		p.stat_count = c.stat_count;
		p.cur_economy.expenses = (int32)(c.expenses_in_b * b);
		p.economy_history[0].expenses = 0;
		w.Turn();
		int change = p.loan < c.loan ? -1 : p.loan > c.loan ? 1 : 0;
		EXPECT_EQ(change, c.loan_change) << c.what;
	}
}

TEST(AiUpkeep, BasePriceFollowsTheRailType)
{
	AiWorld w;
	int32 base = _live_prices[0];
	const int32 expected[] = {base, base, base * 3 / 2, base * 2};
	for (uint8 rt = 0; rt < 4; rt++) {
		w.A().rail_type = rt;
		EXPECT_EQ(AiGetBasePrice(&w.P()), expected[rt]) << (int)rt;
	}
}

TEST(AiUpkeep, HeadquartersOnceTheCompanyHasBuilt)
{
	AiWorld w;
	w.A().state = IDLE_STATE;
	w.Turn(3);
	EXPECT_EQ(w.P().hq_tile, 0u);
	w.P().last_build_tile = w.s.Tile(30, 30);
	for (uint i = 0; i < 20 && w.P().hq_tile == 0; i++) w.Turn();
	ASSERT_NE(w.P().hq_tile, 0u);
	EXPECT_LE(TileDistanceChebyshev(w.P().hq_tile, w.s.Tile(30, 30)), 9u);
}

TEST(AiUpkeep, ACompanyForSaleGoesToTheBestCandidate)
{
	AiWorld w;
	_takeovers.clear();
	w.s.SetCommand(CMD_TAKE_OVER_COMPANY, RecordTakeOver);
	Owner low = w.s.AddCompany(true);
	Owner high = w.s.AddCompany(true);
	_interactive_player = PLAYER_SPECTATOR;
	PlayerRecord &seller = w.P();
	seller.aidefault.state = IDLE_STATE;
	seller.bankruptcy_offer = (uint8)(1u << w.c);
	seller.bankruptcy_timeout = 0;
	seller.bankruptcy_value = 100000;
	seller.economy_history[0].performance_score = 900; // the seller is never its own candidate
	for (Owner o : {low, high}) w.s.Company(o).economy_history[0].performance_score = 300;
	/* Equal performance: the lower number is asked first; it cannot pay twice the value. */
	w.s.SetMoney(low, 150000);
	w.s.SetMoney(high, 5000000);
	w.Turn();
	EXPECT_EQ(seller.bankruptcy_offer, (uint8)(1u << w.c | 1u << low));
	EXPECT_TRUE(_takeovers.empty());
	/* The next turn asks the other, which buys. */
	w.Turn();
	EXPECT_EQ(seller.bankruptcy_offer, (uint8)(1u << w.c | 1u << low | 1u << high));
	ASSERT_EQ(_takeovers.size(), 1u);
	EXPECT_EQ(_takeovers[0].acting, high);
	EXPECT_EQ(_takeovers[0].p1, (uint32)w.c);
	EXPECT_EQ(_acting_player, w.c);
	/* Nobody left: the offer is closed for good. */
	w.Turn();
	EXPECT_EQ(seller.bankruptcy_offer, 0xFF);
}

TEST(AiUpkeep, AHumanCandidateGetsTheOfferWindowAndTime)
{
	AiWorld w;
	Owner human = w.s.AddCompany(false);
	_interactive_player = human;
	PlayerRecord &seller = w.P();
	seller.aidefault.state = IDLE_STATE;
	seller.bankruptcy_offer = (uint8)(1u << w.c);
	seller.economy_history[0].performance_score = -5;
	w.s.Company(human).economy_history[0].performance_score = 10;
	w.Turn();
	EXPECT_EQ(seller.bankruptcy_timeout, 4440);
	EXPECT_NE(LookupWindow(WCLS_COMPANY_SALE_OFFER, w.c), nullptr) << "the offer to buy the company is shown";
	/* While the countdown runs the company does nothing else. */
	w.A().state = AIS_START_CYCLE;
	w.Turn();
	EXPECT_EQ(seller.bankruptcy_timeout, 4432);
	EXPECT_EQ(w.A().state, AIS_START_CYCLE);
}

namespace {

/** A train of the company standing stopped in a depot, its engine of the given type. */
Vehicle *TrainInDepot(AiWorld &w, uint engine, uint x, uint y)
{
	TileIndex depot = w.s.Tile(x, y);
	EXPECT_TRUE(CommandSucceeded(w.s.Exec(depot, CMD_CONSTRUCT_RAIL_DEPOT, 0, 2)));
	EXPECT_TRUE(CommandSucceeded(w.s.Exec(depot, CMD_BUY_RAIL_VEH, engine, 0)));
	return GetVehicle(_new_vehicle_index);
}

} // namespace

TEST(AiUpkeep, TheReviewPicksVehiclesToRenewAndToRetire)
{
	struct Case {
		const char *what;
		uint engine;
		int32 age, lifespan;
		int32 profit, prior_profit;
		uint16 reliability;
		bool poor;
		uint8 state;
	} cases[] = {
	    {"an old model is renewed as soon as an eighth of an engine is affordable", 0, 10, 10000, 0, 0, 60000, false,
	     AIS_PICK_REPLACEMENT},
	    {"an old model is kept while money is short", 0, 10, 10000, 0, 0, 60000, true, AIS_CHOOSE_ROUTE},
	    {"two poor years retire a vehicle", 3, 800, 10000, 0, 0, 60000, false, AIS_RETIRE_VEHICLE},
	    {"a young poor vehicle is kept", 3, 729, 10000, 0, 0, 60000, false, AIS_CHOOSE_ROUTE},
	    {"one good year keeps it", 3, 800, 10000, 1000000, 0, 60000, false, AIS_CHOOSE_ROUTE},
	    {"its age reached", 3, 500, 500, 0, 0, 60000, false, AIS_PICK_REPLACEMENT},
	    {"an unreliable model", 3, 5, 10000, 0, 0, 35388, false, AIS_PICK_REPLACEMENT},
	    {"a new vehicle is never renewed for reliability", 3, 0, 10000, 0, 0, 35388, false, AIS_CHOOSE_ROUTE},
	};
	for (const Case &c : cases) {
		AiWorld w;
		for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) GetEngine(e)->company_avail = 0xFF;
		Vehicle *v = TrainInDepot(w, c.engine, 20, 20);
		ASSERT_NE(v, nullptr) << c.what;
		v->age = c.age;
		v->lifespan_days = c.lifespan;
		v->year_profit = c.profit;
		v->prior_year_profit = c.prior_profit;
		GetEngine(c.engine)->reliability_level = c.reliability;
		if (c.poor) w.s.SetMoney(w.c, (_live_prices[15] >> 3) - 1);
		w.A().state = AIS_START_VEHICLE_REVIEW;
		w.P().last_build_tile = 0;
		w.P().hq_tile = w.s.Tile(2, 60);
		w.Turn(2);
		EXPECT_EQ(w.A().state, c.state) << c.what;
		if (c.state != AIS_CHOOSE_ROUTE) {
			EXPECT_EQ(w.A().cur_vehicle, v) << c.what;
		}
	}
}

TEST(AiUpkeep, ATrackEndIsLiftedThroughAJunctionUpToAStation)
{
	AiWorld w;
	_patch_settings.station_spread = 12;
	/* A station at x 10-11, a line east from it to x 20 with a junction at x 15 whose branch runs north. */
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(10, 30), CMD_CONSTRUCT_RAIL_STATION, 0 | 1 << 8 | 2 << 16, 0)));
	for (uint x = 12; x <= 20; x++) ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(x, 30), CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_X)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(15, 30), CMD_LAY_RAIL_PIECE, 0, TRACK_CORNER_N)));
	for (uint y = 25; y <= 29; y++) {
		ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(15, y), CMD_LAY_RAIL_PIECE, 0, TRACK_ALONG_Y)));
	}
	w.P().hq_tile = w.s.Tile(2, 60);
	w.A().state = AIS_SCAN_TRACK_ENDS;
	w.A().step_count = w.s.Tile(0, 24);

	/* The north end of the branch is found first: it opens towards y - 1. */
	w.Turn();
	ASSERT_EQ(w.A().state, AIS_LIFT_TRACK_END);
	EXPECT_EQ(w.A().end_a.cur_tile, w.s.Tile(15, 25));
	EXPECT_EQ(w.A().end_a.cur_dir, DIAGDIR_NORTHWEST);
	/* Lifting follows the branch into the junction and on along the main line's lowest piece towards the station. */
	for (uint i = 0; i < 40 && w.A().state == AIS_LIFT_TRACK_END; i++) w.Turn();
	EXPECT_EQ(w.A().state, AIS_SCAN_TRACK_ENDS);
	for (uint y = 25; y <= 29; y++) EXPECT_EQ(AiTrackBitsOf(w.s.Tile(15, y)), 0) << y;
	for (uint x = 12; x <= 14; x++) EXPECT_EQ(AiTrackBitsOf(w.s.Tile(x, 30)), 0) << x;
	/* The station stops it; the east part of the line is left for the scan to find. */
	EXPECT_TRUE(IsRailwayStationTile(w.s.Tile(11, 30)));
	EXPECT_NE(AiTrackBitsOf(w.s.Tile(16, 30)), 0);

	/* Scanning on, the east end is found and lifted back to the tile the junction was on. */
	for (uint i = 0; i < 200 && w.A().state != AIS_REMOVE_IDLE_STATIONS; i++) w.Turn();
	EXPECT_EQ(w.A().state, AIS_REMOVE_IDLE_STATIONS);
	for (uint x = 12; x <= 20; x++) EXPECT_EQ(AiTrackBitsOf(w.s.Tile(x, 30)), 0) << x;
	/* A station no order names goes next. */
	w.Turn();
	EXPECT_FALSE(IsTileType(w.s.Tile(10, 30), MP_STATION) && IsTileType(w.s.Tile(11, 30), MP_STATION));
}

TEST(AiUpkeep, DepotsThatLeadNowhereAreRemovedUnlessBesideAStation)
{
	AiWorld w;
	w.P().hq_tile = w.s.Tile(2, 60);
	TileIndex rail_depot = w.s.Tile(20, 20);
	TileIndex road_depot = w.s.Tile(30, 20);
	TileIndex kept_depot = w.s.Tile(40, 20);
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(rail_depot, CMD_CONSTRUCT_RAIL_DEPOT, 0, 2)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(road_depot, CMD_CONSTRUCT_ROAD_DEPOT, 2)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(31, 20), CMD_PAVE_ROAD_PIECE, ROAD_X)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(kept_depot, CMD_CONSTRUCT_ROAD_DEPOT, 2)));
	ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(40, 21), CMD_CONSTRUCT_ROAD_STOP, 1, 1)));
	w.A().state = AIS_SCAN_TRACK_ENDS;
	w.A().step_count = 0;
	for (uint i = 0; i < 100 && w.A().state == AIS_SCAN_TRACK_ENDS; i++) w.Turn();
	EXPECT_EQ(w.A().state, AIS_REMOVE_IDLE_STATIONS);
	EXPECT_FALSE(IsRailDepotTile(rail_depot));
	EXPECT_FALSE(IsTileType(road_depot, MP_STREET) && IsRoadDepotTile(road_depot));
	/* The road in front loses the bit that faced the depot. */
	EXPECT_EQ(GetRoadBits(w.s.Tile(31, 20)), ROAD_SW);
	EXPECT_TRUE(IsRoadDepotTile(kept_depot));
}

TEST(AiUpkeep, ARenewedEngineTakesOnItsTrainsWagonsAndStarts)
{
	/* The engine is sold alone; the one bought in its place picks up the wagons left in the depot. */
	AiWorld w;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		GetEngine(e)->company_avail = 0xFF;
		GetEngine(e)->reliability_level = 60000;
	}
	Vehicle *old = TrainInDepot(w, 0, 20, 20);
	uint wagon_type = NUM_TRAIN_ENGINES;
	for (uint e = 0; e < NUM_TRAIN_ENGINES && wagon_type == NUM_TRAIN_ENGINES; e++) {
		if ((RailVehInfo(e)->info_flags & RVI_WAGON) && GetEngine(e)->railtype == 0) wagon_type = e;
	}
	ASSERT_LT(wagon_type, NUM_TRAIN_ENGINES);
	for (uint i = 0; i < 2; i++) {
		ASSERT_TRUE(CommandSucceeded(w.s.Exec(w.s.Tile(20, 20), CMD_BUY_RAIL_VEH, wagon_type)));
		ASSERT_TRUE(CommandSucceeded(w.s.Exec(0, CMD_MOVE_RAIL_VEHICLE, _new_vehicle_index | (uint32)old->index << 16)));
	}
	ASSERT_EQ(GetVehicleChainLength(old), 3u);
	w.A().cur_vehicle = old;
	w.A().state = AIS_REPLACE_VEHICLE;
	w.A().step_count = 0;
	w.P().hq_tile = w.s.Tile(2, 60);
	w.Turn();
	EXPECT_EQ(w.A().state, AIS_REVIEW_VEHICLES);

	const Vehicle *head = nullptr;
	uint heads = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && IsFrontEngine(v)) head = v, heads++;
	}
	ASSERT_EQ(heads, 1u);
	uint wagons = 0;
	for (const Vehicle *u = head; u != nullptr; u = u->next) wagons += (RailVehInfo(u->engine)->info_flags & RVI_WAGON) != 0;
	EXPECT_EQ(wagons, 2u);
	EXPECT_EQ(head->vehstatus & VS_STOPPED, 0);
	EXPECT_EQ(head->service_period, _ai_service_interval);
}
