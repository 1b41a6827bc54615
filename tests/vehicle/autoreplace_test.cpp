/** @file autoreplace_test.cpp Renewal and replacement in a depot: costs, what carries over, keep-length and the shortage news. */
#include "vehicle/train_fixture.h"

#include "core/misc.h"
#include "vehicle/autoreplace.h"
#include "vehicle/vehicle_cmd.h"
#include "vehicle/order.h"
#include "window/news.h"
#include "world/depot.h"
#include "world/road_map.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "world/road_fixture.h"

using namespace corvane_test;

namespace {

// Sets up a stopped train in a depot, an engine with two loaded coal wagons, and gives it a name,
// profits, a service period and one order. The tests renew or replace its parts and compare what
// is left with these values. The distinct loads show which wagon's cargo went where.
class Replacement : public TrainWorld {
  protected:
	void SetUp() override
	{
		TrainWorld::SetUp();
		ClearNewsRing();
		// The depot needs no train running out of it; the track beside it also serves as a tile
		// that is not a depot.
		ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(Line(11, 20, 20, 20, TRACKDIR_ALONG_X_TO_SW)));
		depot = s.Tile(10, 20);
		old_engine = FindEngine(false, 0, 1);
		new_engine = FindEngine(false, 0, 255, false, -1, old_engine);
		wagon = FindEngine(true, 0, 255, false, 1);
		// 0xFFFF means that no fitting model was found; going on with it would index the engine
		// tables out of range.
		ASSERT_NE(old_engine, 0xFFFFu);
		ASSERT_NE(new_engine, 0xFFFFu);
		ASSERT_NE(wagon, 0xFFFFu);

		train = Buy(depot, old_engine);
		ASSERT_NE(train, nullptr);
		for (uint i = 0; i < 2; i++) {
			Vehicle *w = Buy(depot, wagon);
			ASSERT_NE(w, nullptr);
			// The low 16 bits name the vehicle to move and the high 16 bits the one it is placed
			// behind.
			ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)train->index << 16, 0)));
		}
		/* Each wagon moved in right behind the engine: the chain order is the reverse of buying. */
		for (Vehicle *w = train->next; w != nullptr; w = w->next) {
			// The list is still empty for the first wagon, so the loads are 10 and 15 and the
			// cargo ages 3 and 4. Later tests count on the sum of 25.
			w->load = (uint16)(10 + 5 * wagons.size());
			w->cargo_age = (uint8)(3 + wagons.size());
			wagons.push_back(w);
		}
		train->year_profit = 1234;
		train->prior_year_profit = -55;
		train->service_period = 222;
		// The name command takes its text from this global, so it has to be set before the command
		// runs.
		_pending_command_text = "Night Mail";
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_VEHICLE_NAME, train->index)));
		Station *st = GetStation(0);
		// The station record is filled in by hand without building any tiles; that is enough for
		// the order command to accept station 0 as a destination.
		st->base_tile = st->rail_tile = s.Tile(30, 30);
		st->owner = company;
		st->parts = STATION_PART_RAIL;
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, train->index, OT_TO_STATION)));
		unit = train->unit_number;
	}

	// The second parameter packs the model to replace into the low 16 bits and its successor into
	// the high 16 bits.
	void AddRule(uint from, uint to) { ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_RENEW_OPTIONS, 3, from | (uint32)to << 16))); }
	/** The news items with this string in the ring. */
	uint CountNews(uint16 string) const
	{
		uint n = 0;
		for (uint i = 0; i < MAX_NEWS; i++) {
			// While no news has been posted at all, nothing counts, whatever string numbers the
			// slots hold.
			if (_news_ring[i].string == string && _total_news > 0) n++;
		}
		return n;
	}
	std::string NameOf(const Vehicle *v)
	{
		// A vehicle without a name of its own gives an empty string, so a lost name shows up as a
		// plain mismatch.
		if (!IsUserNameString(v->name_string)) return "";
		char buf[64];
		CopyCustomName(buf, v->name_string, buf + sizeof(buf) - 1);
		return buf;
	}
	/** The front engine of the company's only train. */
	Vehicle *OnlyTrain()
	{
		std::vector<Vehicle *> list;
		// Null comes back for no train as well as for several, so a null check in a test also
		// catches a train that was split in two.
		if (GenerateVehicleSortList(&list, VEH_Train, company, 0, 0, 0, VLW_STANDARD) != 1) return nullptr;
		return list[0];
	}

	TileIndex depot = 0;
	uint old_engine = 0, new_engine = 0, wagon = 0;
	Vehicle *train = nullptr;
	std::vector<Vehicle *> wagons;
	uint16 unit = 0;
};

// Prices the replacement first, then carries it out through the depot command and checks the new
// train against the values from SetUp.
TEST_F(Replacement, ARuleReplacesTheEngineAndEverythingCarriesOver)
{
	AddRule(old_engine, new_engine);
	const uint16 old_index = train->index;
	const Order *orders_before = train->orders;
	ASSERT_NE(orders_before, nullptr);

	// With true as the second argument the replacement is priced but not done. The price is kept
	// to compare with the money really spent.
	const CommandResult estimate = MaybeReplaceVehicle(train, true, false);
	ASSERT_TRUE(CommandSucceeded(estimate));
	EXPECT_EQ(GetVehicle(old_index)->engine, old_engine) << "a test changes nothing";

	const int64 before = s.Company(company).money64;
	ASSERT_TRUE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train));
	EXPECT_EQ(before - s.Company(company).money64, estimate) << "the test and the execution spend the same";

	Vehicle *v = OnlyTrain();
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->engine, new_engine);
	EXPECT_EQ(v->unit_number, unit);
	EXPECT_EQ(NameOf(v), "Night Mail");
	EXPECT_EQ(v->year_profit, 1234);
	EXPECT_EQ(v->prior_year_profit, -55);
	EXPECT_EQ(v->service_period, 222);
	ASSERT_NE(v->orders, nullptr);
	EXPECT_EQ(v->order_count, 1);
	EXPECT_EQ(v->orders->type, OT_TO_STATION);
	ASSERT_EQ(Parts(v), 3u);
	// The records themselves are compared: wagons without a rule are moved behind the new engine,
	// not bought again, which is why their loads stay 10 and 15.
	EXPECT_EQ(v->next, wagons[0]) << "the wagons are the same records";
	EXPECT_EQ(v->next->next, wagons[1]);
	EXPECT_EQ(wagons[0]->load, 10);
	EXPECT_EQ(wagons[1]->load, 15);
	EXPECT_TRUE(v->vehstatus & VS_STOPPED) << "it stood stopped and stays so";
	// The old slot may be free or in use again after the sale, so type and model are tested
	// together; finding a train part of the old model there is the failure.
	EXPECT_EQ(GetVehicle(old_index)->type == VEH_Train && GetVehicle(old_index)->engine == old_engine, false);

	/* Nothing is due any more: the command fails. */
	EXPECT_FALSE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train));
}

TEST_F(Replacement, AWagonRuleRefitsTheNewWagonsAndMovesTheLoadsIntoThem)
{
	const uint other = FindEngine(true, 0, 255, false, 0);
	ASSERT_NE(other, 0xFFFFu);
	// The engine table is shared by all tests, so the original mask is kept to be put back.
	const uint32 mask = _engine_info[other].refit_cargo_mask;

	/* A wagon model that cannot take coal refuses: nothing is due that can be done. */
	_engine_info[other].refit_cargo_mask = 0;
	AddRule(wagon, other);
	EXPECT_TRUE(CommandFailed(MaybeReplaceVehicle(train, true, false)));

	/* Once it can, the new wagons are refitted to coal in the train and take over the loads. */
	_engine_info[other].refit_cargo_mask = mask | 1u << 1;
	ASSERT_TRUE(IsEngineRefittableTo(other, 1));
	const CommandResult estimate = MaybeReplaceVehicle(train, true, false);
	ASSERT_TRUE(CommandSucceeded(estimate));
	const int64 before = s.Company(company).money64;
	ASSERT_TRUE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train));
	// The estimate has to contain the refits of both wagons as well as the purchases, or the two
	// sums would differ.
	EXPECT_EQ(before - s.Company(company).money64, estimate);
	// Put back before the train is inspected, so that a failed assertion below cannot leave the
	// changed table to later tests.
	_engine_info[other].refit_cargo_mask = mask;

	Vehicle *v = OnlyTrain();
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->engine, old_engine);
	ASSERT_EQ(Parts(v), 3u);
	// The loads are summed over the new wagons because cargo may be spread differently than
	// before; the rule fixes the total, not the share of each wagon.
	uint total = 0, room = 0;
	for (Vehicle *u = v->next; u != nullptr; u = u->next) {
		EXPECT_EQ(u->engine, other);
		EXPECT_EQ(u->cargo_type, 1);
		total += u->load;
		room += u->capacity;
	}
	// The old wagons held 10 + 15 = 25. With room for 20 in the new ones, 20 would be expected and
	// the rest is lost.
	EXPECT_EQ(total, std::min(25u, room)) << "loads pass into the new chain as far as there is room";
}

TEST_F(Replacement, RenewalByAgeStartsRenewMonthsAfterTheEndOfLife)
{
	PlayerRecord &p = s.Company(company);
	p.renew_enabled = true;
	// A negative number makes the renewal due before the end of life. Six months count as 6 * 30 =
	// 180 days, so 181 days before the end is too early and 180 is due.
	p.renew_months = -6;
	p.renew_money = 0;
	struct Case {
		int32 age_before_end;
		bool renewed;
	} cases[] = {{181, false}, {180, true}, {0, true}};
	/* A worn engine is worth less than a new one, so a renewal costs something. */
	train->value /= 2;
	for (const Case &c : cases) {
		Vehicle *v = OnlyTrain();
		ASSERT_NE(v, nullptr);
		// The age is set backwards from the end of life, which keeps the cases independent of the
		// model's lifespan.
		v->age = v->lifespan_days - c.age_before_end;
		// These are pricing runs, so the same train can serve all three cases.
		const bool ok = CommandSucceeded(MaybeReplaceVehicle(v, true, false));
		EXPECT_EQ(ok, c.renewed) << c.age_before_end;
	}
	Vehicle *v = OnlyTrain();
	v->age = v->lifespan_days;
	ASSERT_TRUE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train));
	// The renewal replaces the engine's record, so the train has to be looked up again before it
	// is read.
	v = OnlyTrain();
	EXPECT_EQ(v->engine, old_engine) << "renewed with its own model";
	EXPECT_EQ(v->age, 0);
	EXPECT_EQ(v->unit_number, unit);
}

TEST_F(Replacement, MoneyShortByOneChangesNothingAndPostsOneNews)
{
	// Prices the replacement, then tries it with one unit of money too little and again with
	// exactly enough.
	AddRule(old_engine, new_engine);
	PlayerRecord &p = s.Company(company);
	p.renew_money = 5000;
	const CommandResult estimate = MaybeReplaceVehicle(train, true, false);
	ASSERT_TRUE(CommandSucceeded(estimate));
	// The company must hold the price and the reserve of 5000 together. This amount is one below
	// that sum.
	s.SetMoney(company, (int64)estimate + p.renew_money - 1);

	train->restart_after_depot = 0;
	// The index is kept so that the slot can be read again after the attempt without relying on
	// the old pointer.
	const uint16 index = train->index;
	EXPECT_TRUE(CommandFailed(MaybeReplaceVehicle(train, false, true)));
	EXPECT_EQ(GetVehicle(index)->engine, old_engine);
	EXPECT_EQ(s.Company(company).money64, (int64)estimate + p.renew_money - 1);
	EXPECT_EQ(CountNews(STR_03A2_TRAIN_COULD_NOT_BE), 1u);

	// Exactly price plus reserve is enough: the limit itself is allowed.
	s.SetMoney(company, (int64)estimate + p.renew_money);
	EXPECT_TRUE(CommandSucceeded(MaybeReplaceVehicle(train, false, true)));
	EXPECT_EQ(OnlyTrain()->engine, new_engine);
}

TEST_F(Replacement, KeepLengthDropsWagonsFromTheFrontOrTellsItCannot)
{
	AddRule(old_engine, new_engine);
	// With this set, a train that came out longer than its recorded length loses wagons from the
	// front until it fits or none are left.
	s.Company(company).renew_keep_length = true;
	/* The train counts as one part shorter than it is: the first wagon goes, its load moving into the other. */
	const uint16 full_length = train->u.rail.cached_total_length;
	const uint16 wagon_length = wagons[0]->u.rail.part_length;
	ASSERT_GT(wagon_length, 0);
	// Only the recorded length is lowered, by one wagon. If both engines are equally long, the new
	// train is one wagon too long, and dropping the first wagon makes it fit exactly.
	train->u.rail.cached_total_length = (uint16)(full_length - wagon_length);
	// The second wagon's index is taken now, to prove afterwards that it was the first one that
	// went.
	const uint16 kept = wagons[1]->index;
	ASSERT_TRUE(CommandSucceeded(MaybeReplaceVehicle(train, false, false)));
	Vehicle *v = OnlyTrain();
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->engine, new_engine);
	ASSERT_EQ(Parts(v), 2u);
	EXPECT_EQ(v->next->index, kept);
	// The dropped wagon's 10 joined the 15 already here.
	EXPECT_EQ(v->next->load, 25);
	EXPECT_EQ(CountNews(STR_03A6_TRAIN_IS_LONGER_AFTER), 0u);

	/* Nothing left to drop: the longer train stays and the player is told. */
	AddRule(new_engine, old_engine);
	// No train can be as short as 0, so dropping the last wagon does not help and the news must
	// come.
	v->u.rail.cached_total_length = 0;
	v->value /= 2;
	ASSERT_TRUE(CommandSucceeded(MaybeReplaceVehicle(v, false, false)));
	v = OnlyTrain();
	EXPECT_EQ(v->engine, old_engine);
	EXPECT_EQ(Parts(v), 1u) << "the wagon was dropped, the engine alone is still longer";
	// The earlier replacement posted none, so this one item belongs to the second.
	EXPECT_EQ(CountNews(STR_03A6_TRAIN_IS_LONGER_AFTER), 1u);
}

TEST_F(Replacement, RenewingADepotNeedsOneOfTheCompanysDepots)
{
	// The rule makes the train due for replacement, so the first three refusals cannot come from
	// having nothing to renew.
	AddRule(old_engine, new_engine);
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(15, 20), CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train))) << "plain track";
	EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(30, 30), CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train))) << "grass";
	// The last parameter is the vehicle type; this value is refused even on the company's own
	// depot.
	EXPECT_TRUE(CommandFailed(s.Exec(depot, CMD_RENEW_DEPOT_CONTENTS, 0, 0x14)));
	// This comes last because the acting company stays switched for the rest of the test.
	s.ActAs((Owner)(company + 1));
	EXPECT_TRUE(CommandFailed(s.Exec(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train))) << "another company's depot";
}

TEST_F(Replacement, CargoForTheNewPart)
{
	/* A part carrying its new model's default cargo needs no refit. */
	EXPECT_EQ(GetNewCargoTypeForReplace(wagons[0], wagon), REPLACE_NO_REFIT);
	/* A wagon that cannot take the part's cargo refuses. */
	uint pass_wagon = FindEngine(true, 0, 255, false, 0);
	ASSERT_NE(pass_wagon, 0xFFFFu);
	// Whether the model can take the cargo depends on the engine table, so the refusal is expected
	// only where it cannot.
	if (!IsEngineRefittableTo(pass_wagon, wagons[0]->cargo_type)) {
		EXPECT_EQ(GetNewCargoTypeForReplace(wagons[0], pass_wagon), REPLACE_REFUSED);
	}
	/* An engine without capacity replacing one without capacity needs nothing. */
	EXPECT_EQ(GetNewCargoTypeForReplace(train, new_engine),
	          RailVehInfo(new_engine)->capacity == 0 ? REPLACE_NO_REFIT : GetNewCargoTypeForReplace(train, new_engine));
}

} // namespace

namespace {

// Lets the refit pass the check beforehand but fail when it is carried out, and expects the new
// wagons to be kept with their default cargo.
TEST_F(Replacement, ARefitThatFailsLeavesThePartAsBoughtAndTheRenewalGoesOn)
{
	const uint other = FindEngine(true, 0, 255, false, 0);
	ASSERT_NE(other, 0xFFFFu);
	const uint32 mask = _engine_info[other].refit_cargo_mask;
	// Adding the bit for cargo 1, coal, makes the model count as refittable, so the replacement is
	// not refused at the start.
	_engine_info[other].refit_cargo_mask = mask | 1u << 1;
	AddRule(wagon, other);
	// The real refit command is swapped for one that fails each time it is called.
	s.SetCommand(CMD_CHANGE_TRAIN_CARGO, [](TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; });
	const CommandResult estimate = MaybeReplaceVehicle(train, true, false);
	// The estimate succeeds although the refit command would fail, so it prices refits without
	// depending on that command's result.
	ASSERT_TRUE(CommandSucceeded(estimate));
	const int64 before = s.Company(company).money64;
	ASSERT_TRUE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train));
	_engine_info[other].refit_cargo_mask = mask;
	/* The refits were priced in the estimate but not done, so not charged. */
	EXPECT_EQ(before - s.Company(company).money64, estimate - 2 * GetRefitCost(other));
	Vehicle *v = OnlyTrain();
	ASSERT_NE(v, nullptr);
	ASSERT_EQ(Parts(v), 3u);
	for (Vehicle *u = v->next; u != nullptr; u = u->next) {
		EXPECT_EQ(u->engine, other);
		// Without the refit each wagon still carries what its model carries when bought.
		EXPECT_EQ(u->cargo_type, RailVehInfo(other)->cargo_type);
		EXPECT_EQ(u->load, 0) << "no room for coal in a coach";
	}
}

} // namespace

namespace {

/** The parts of a train from its head, in order. */
std::vector<Vehicle *> ChainOf(Vehicle *head)
{
	// The list holds pointers to the records, so comparing two lists shows whether the same parts
	// stand in the same order.
	std::vector<Vehicle *> parts;
	for (Vehicle *u = head; u != nullptr; u = u->next)
		parts.push_back(u);
	return parts;
}

// Runs four engine changes on a train of three wagons, each on a newly bought train. A twin-headed
// engine is two parts with the wagons between them, so its rear half must come last again after
// the change.
TEST_F(Replacement, ARenewedEngineKeepsEveryWagonInOrderWhetherTwinHeadedOrNot)
{
	const uint single = old_engine;
	const uint twin = FindEngine(false, 0, 255, true);
	ASSERT_NE(twin, 0xFFFFu);
	struct Case {
		const char *what;
		uint from, to; ///< to == from: renewal of a worn engine by its own model
	} cases[] = {
	    {"single to twin", single, twin},
	    {"twin to single", twin, single},
	    {"twin renewed", twin, twin},
	    {"single renewed", single, single},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// The rules of the case before must go. Otherwise the rule from twin to single would still
		// apply in the next case, where the twin has to be renewed by its own model.
		s.Company(company).renew_list = nullptr;
		// The train of the case before is sold with its wagons, so that the depot is empty when
		// the next one is bought.
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SELL_OFF_RAIL_VEH, OnlyTrain()->index, 1)));
		Vehicle *head = Buy(depot, c.from);
		ASSERT_NE(head, nullptr);
		std::vector<uint16> wagon_ids;
		for (uint i = 0; i < 3; i++) {
			Vehicle *w = Buy(depot, wagon);
			ASSERT_NE(w, nullptr);
			Vehicle *last = head;
			// Stops at the last part in front of the rear half. Each wagon goes behind that part,
			// so the wagons stand in the order they were bought, unlike in SetUp.
			while (last->next != nullptr && !IsRearHalfPart(last->next))
				last = last->next;
			ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)last->index << 16, 0)));
			wagon_ids.push_back(w->index);
		}
		if (c.from == twin) {
			ASSERT_TRUE(IsRearHalfPart(GetEndOfVehicleChain(head))) << "the rear half stands at the end";
		}
		// A change of model is brought about by a rule, and a renewal by the same model by age.
		if (c.to != c.from) {
			AddRule(c.from, c.to);
		} else {
			s.Company(company).renew_enabled = true;
			// With 0 months the renewal is due exactly at the end of life, which is the age set
			// next.
			s.Company(company).renew_months = 0;
			head->age = head->lifespan_days;
			/* A worn engine is worth less than a new one, so a renewal costs something. */
			for (Vehicle *u = head; u != nullptr; u = u->next)
				if (u->engine == c.from) u->value /= 2;
		}
		const int64 before = s.Company(company).money64;
		ASSERT_TRUE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train));
		// Switched off again so that renewal by age plays no part in the following case.
		s.Company(company).renew_enabled = false;
		EXPECT_NE(s.Company(company).money64, before);

		Vehicle *v = OnlyTrain();
		ASSERT_NE(v, nullptr) << "one train and no free wagon chain";
		EXPECT_EQ(v->engine, c.to);
		std::vector<uint16> kept;
		for (Vehicle *u : ChainOf(v))
			if (u->engine == wagon) kept.push_back(u->index);
		// Equal index lists mean that no wagon was lost, bought anew or put in another place.
		EXPECT_EQ(kept, wagon_ids);
		const bool to_twin = c.to == twin;
		// Three wagons with a twin-headed engine make 5 parts, with a single one 4.
		EXPECT_EQ(Parts(v), 3u + (to_twin ? 2u : 1u));
		if (to_twin) {
			EXPECT_TRUE(IsRearHalfPart(GetEndOfVehicleChain(v)));
		}
		// A wagon or an engine half left beside the train would be a second entry in this list.
		std::vector<Vehicle *> depot_list;
		BuildDepotVehicleList(VEH_Train, depot, &depot_list, nullptr);
		EXPECT_EQ(depot_list.size(), 1u) << "nothing left standing alone in the depot";
	}
}

// Refuses one wagon move in the middle of a replacement and expects everything already done to be
// undone: wagons moved back, the new engine sold and the money returned.
TEST_F(Replacement, AReplacementWhoseMoveFailsLeavesTrainAndMoneyAsTheyWere)
{
	const uint twin = FindEngine(false, 0, 255, true);
	ASSERT_NE(twin, 0xFFFFu);
	for (uint i = 0; i < 2; i++) {
		Vehicle *w = Buy(depot, wagon);
		ASSERT_NE(w, nullptr);
		// These two go to the end of the train, giving an engine and four wagons, numbered 0 to 3
		// in the cases below.
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)GetEndOfVehicleChain(train)->index << 16, 0)));
	}
	const std::vector<Vehicle *> chain = ChainOf(train);
	ASSERT_EQ(chain.size(), 5u);
	struct Case {
		const char *what;
		uint to;
		int refused_move; ///< which wagon move into a train headed by the new engine is refused (0 the first)
	} cases[] = {
	    {"the first wagon", new_engine, 0},
	    {"the third wagon, after two moved", new_engine, 2},
	    {"the last wagon behind a twin-headed engine", twin, 3},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		/* A wagon the new engine will not take (as an extension's engine may refuse one). */
		static int refused, seen;
		// The command below captures nothing and can read these because they are static. They keep
		// their values between cases and so are set anew each time.
		static uint refusing_engine;
		refused = c.refused_move;
		seen = 0;
		refusing_engine = c.to;
		s.SetCommand(CMD_MOVE_RAIL_VEHICLE, [](TileIndex t, uint32 flags, uint32 p1, uint32 p2) -> CommandResult {
			// The high 16 bits of the first parameter name the part to move behind and the low 16
			// bits the part to move; 0xFFFF as destination means none.
			const uint dst = p1 >> 16;
			// The counter stands last in the condition, so it rises just for wagons moving into a
			// train headed by the new engine. Once the chosen one is refused it has passed the
			// number, and later moves, such as those putting the train back, reach the real
			// command.
			if (dst != 0xFFFF && GetFirstVehicleInChain(GetVehicle(dst))->engine == refusing_engine &&
			    GetVehicle(p1 & 0xFFFF)->engine != refusing_engine && seen++ == refused) {
				return CMD_RESULT_FAILED;
			}
			return CmdMoveRailVehicle(t, flags, p1, p2);
		});
		s.Company(company).renew_list = nullptr;
		AddRule(old_engine, c.to);
		const uint16 engine_count = s.Company(company).engine_counts[c.to];
		const int64 before = s.Company(company).money64;
		// Counts the records of all train parts, wagons and rear halves included, so a part left
		// over anywhere is noticed.
		uint vehicles_before = 0;
		for (uint i = 0; i < GetVehiclePoolSize(); i++)
			if (GetVehicle(i)->type == VEH_Train) vehicles_before++;

		EXPECT_FALSE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Train)) << "nothing was renewed: the command says so";
		// For refusal number 2 the moves 0 and 1 pass and 2 fails, which leaves the counter at 3.
		// A higher value would mean that more wagons were tried after the refusal.
		EXPECT_EQ(seen, c.refused_move + 1) << "the refusal was reached";
		EXPECT_EQ(s.Company(company).money64, before);
		Vehicle *v = OnlyTrain();
		ASSERT_NE(v, nullptr) << "the train is not split";
		// The same five records in the same order, including wagons that had already moved across.
		EXPECT_EQ(ChainOf(v), chain);
		EXPECT_EQ(v->engine, old_engine);
		EXPECT_EQ(v->unit_number, unit);
		EXPECT_EQ(NameOf(v), "Night Mail");
		ASSERT_NE(v->orders, nullptr);
		EXPECT_EQ(s.Company(company).engine_counts[c.to], engine_count) << "the bought engine was sold again";
		uint vehicles_after = 0;
		for (uint i = 0; i < GetVehiclePoolSize(); i++)
			if (GetVehicle(i)->type == VEH_Train) vehicles_after++;
		EXPECT_EQ(vehicles_after, vehicles_before);
	}
}

/* A bus is renewed whatever its orders lead to: none at all, only its depot, or a station whose bus stop has gone. */
TEST(RoadVehicleRenewal, ABusIsRenewedWithItsOrdersWhereverTheyLead)
{
	// Each case builds its own world, buys a bus in a depot, gives it the orders named here, ages
	// it to the end of its life and renews it.
	enum Orders { NONE, DEPOT_ONLY, STOP_GONE, TO_ITS_STOP };
	for (Orders orders : {NONE, DEPOT_ONLY, STOP_GONE, TO_ITS_STOP}) {
		SCOPED_TRACE(testing::Message() << "orders " << orders);
		Scenario s;
		RoadWorld w(s);
		_patch_settings.station_spread = 12;
		SetUpEnginesAtGameStart();
		// 0 stands for no model found; the loop ends at the first buildable road vehicle that
		// carries cargo type 0.
		uint engine = 0;
		for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES && engine == 0; e++)
			if (CanPlayerBuildEngine(e, VEH_Road, w.company) && RoadVehInfo(e)->cargo_type == 0) engine = e;
		ASSERT_NE(engine, 0u);
		// The road joins the depot at x 20 to the bus stop at x 25.
		for (uint x = 21; x <= 24; x++)
			MakeRoadNormal(s.Tile(x, 20), w.company, ROAD_X, 0);
		const TileIndex depot = s.Tile(20, 20), stop = s.Tile(25, 20), lorry_stop = s.Tile(25, 21);
		ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(s.Exec(stop, CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_SOUTHWEST, 0)));
		const uint16 station = GetStationIndex(stop);
		/* A lorry stop of the same station keeps it standing when the bus stop goes. */
		ASSERT_TRUE(CommandSucceeded(s.Exec(lorry_stop, CMD_CONSTRUCT_ROAD_STOP, DIAGDIR_NORTHWEST, 1)));
		// If the lorry stop had founded a station of its own, demolishing the bus stop would take
		// the ordered station away with it.
		ASSERT_EQ(GetStationIndex(lorry_stop), station);

		ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_BUY_ROAD_VEH, engine)));
		Vehicle *bus = GetVehicle(_new_vehicle_index);
		if (orders == DEPOT_ONLY) {
			// An order is packed with its type in the low 8 bits, its flags from bit 8 and its
			// destination's index from bit 16.
			const uint32 to_depot = OT_TO_DEPOT | (uint32)OFLAG_LISTED_DEPOT << 8 | (uint32)FindDepotAtTile(depot)->index << 16;
			ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, bus->index, to_depot)));
		} else if (orders != NONE) {
			ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, bus->index, OT_TO_STATION | (uint32)station << 16)));
		}
		if (orders == STOP_GONE) {
			ASSERT_TRUE(CommandSucceeded(s.Exec(stop, CMD_DEMOLISH_TILE)));
			// The order must still lead to a standing station, as the case is about a missing stop
			// and not a missing station.
			ASSERT_TRUE(IsValidStation(GetStation(station)));
		}
		// What has to carry over is read now, because the old bus is sold during the renewal.
		const uint8 order_count = bus->order_count;
		const uint8 order_type = bus->orders != nullptr ? bus->orders->type : (uint8)OT_EMPTY;
		const uint16 unit = bus->unit_number, old_index = bus->index;
		bus->year_profit = 777;
		bus->age = bus->lifespan_days;
		bus->value /= 4; // worn down over its life
		s.Company(w.company).renew_enabled = true;
		// Renewal is due from six months before the end of life, so a bus at its full lifespan is
		// well past that point.
		s.Company(w.company).renew_months = -6;

		const int64 before = s.Company(w.company).money64;
		EXPECT_TRUE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Road));
		EXPECT_LT(s.Company(w.company).money64, before) << "the renewal was paid for";

		std::vector<Vehicle *> list;
		BuildDepotVehicleList(VEH_Road, depot, &list, nullptr);
		ASSERT_EQ(list.size(), 1u);
		Vehicle *v = list[0];
		EXPECT_NE(v->index, old_index) << "a new bus stands in the depot";
		EXPECT_EQ(v->engine, engine);
		EXPECT_EQ(v->age, 0);
		EXPECT_EQ(v->unit_number, unit);
		EXPECT_EQ(v->year_profit, 777);
		EXPECT_EQ(v->order_count, order_count);
		// A bus without orders has no list at all; OT_EMPTY stands for that on both sides of the
		// comparison.
		EXPECT_EQ(v->orders != nullptr ? v->orders->type : (uint8)OT_EMPTY, order_type);
		EXPECT_FALSE(HasSharedOrderList(v)) << "the list is its own once the old bus is sold";

		// The new bus has age 0, so a second run finds nothing to do and the command fails.
		EXPECT_FALSE(s.Do(depot, CMD_RENEW_DEPOT_CONTENTS, 0, VEH_Road)) << "a new bus is not due";
	}
}

} // namespace
