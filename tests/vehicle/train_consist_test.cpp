/** @file train_consist_test.cpp Train consists through the real commands: buying, moving, selling, refitting, and their cached values. */
#include "vehicle/train_fixture.h"

#include "core/random.h"

#include <cstring>
#include <vector>

using namespace corvane_test;

namespace {

// Drives buying, moving, selling, refitting and starting of trains through the command executor
// and checks the vehicle records that result. The fixture lays a depot with four tiles of track
// and picks one engine and two wagon kinds, from which the tests build their consists. Several
// tests follow their moves with a walk over the whole pool that checks the structure of the
// chains, while the test of refused commands compares byte snapshots taken before and after. The
// last test does without the fixture: it links three records by hand and so has to ask for a
// recalculation after changing the engine tables.
class TrainDepot : public TrainWorld {
  protected:
	void SetUp() override
	{
		// The base set-up comes first because it creates the company, its money and its rail
		// types, without which the depot and track commands below would have no one to act for.
		TrainWorld::SetUp();
		ASSERT_TRUE(CommandSucceeded(Depot(10, 20, DIAGDIR_SOUTHWEST)));
		ASSERT_TRUE(CommandSucceeded(Line(11, 20, 14, 20, TRACKDIR_ALONG_X_TO_SW)));
		depot = s.Tile(10, 20);
		engine = FindEngine(false);
		wagon_a = FindEngine(true, 0, 255, false, 0);
		// The cargo is left open (-1) and wagon_a is skipped, so the second kind differs from the
		// first by engine slot and may well carry the same cargo.
		wagon_b = FindEngine(true, 0, 255, false, -1, wagon_a);
		ASSERT_NE(engine, 0xFFFFu);
		ASSERT_NE(wagon_a, 0xFFFFu);
		ASSERT_NE(wagon_b, 0xFFFFu);
	}
	/** A failure whose reason (kept by the executor) is the one given. */
	bool Refused(CommandResult res, uint16 reason) { return CommandFailed(res) && s.LastError() == reason; }
	// Packs the source index into the low 16 bits of p1 and the destination index into the high 16
	// bits. A null destination becomes 0xFFFF, which asks for a chain of its own. The source must
	// not be null.
	CommandResult Move(const Vehicle *src, const Vehicle *dst, uint32 p2 = 0)
	{
		return s.Exec(0, CMD_MOVE_RAIL_VEHICLE, src->index | (uint32)(dst == nullptr ? 0xFFFF : dst->index) << 16, p2);
	}
	/** Every train record in the pool: kind bits, chain and links. */
	std::vector<uint8> Snapshot()
	{
		std::vector<uint8> out;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			const Vehicle *v = GetVehicle(i);
			if (v->type != VEH_Train) continue;
			const uint8 *p = reinterpret_cast<const uint8 *>(v);
			// Copies the raw bytes from the start of the record up to box_left, so a change in a
			// field from box_left on goes unnoticed. A field that must be covered has to lie
			// before it.
			out.insert(out.end(), p, p + offsetof(Vehicle, box_left));
			// The link is stored as the index of the next part, low byte first, with 0xFFFF for
			// the end of a chain. Relinking therefore shows up even if no other byte of the record
			// changed.
			uint16 n = v->next != nullptr ? v->next->index : 0xFFFF;
			out.push_back((uint8)n);
			out.push_back((uint8)(n >> 8));
		}
		return out;
	}
	/** The invariants of every chain head in the pool. */
	void CheckInvariants()
	{
		for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++) {
			const Vehicle *h = GetVehicle(i);
			// Only heads start a walk; the parts behind them are reached through next. A part that
			// no head leads to is not seen here.
			if (h->type != VEH_Train || !(IsFrontEngine(h) || IsFreeWagon(h))) continue;
			EXPECT_FALSE(IsFrontEngine(h) && IsFreeWagon(h));
			const Vehicle *prev = nullptr;
			for (const Vehicle *u = h; u != nullptr; prev = u, u = u->next) {
				if (u != h) {
					EXPECT_FALSE(IsFrontEngine(u) || IsFreeWagon(u)) << "only the head is a head";
				}
				EXPECT_TRUE(u->chain_head == nullptr || u->chain_head == h);
				// An articulated part belongs to the part before it, so it may never be the head
				// of a chain.
				if (IsArticulatedPart(u)) {
					EXPECT_NE(prev, nullptr);
				}
				// The front half carries both the multihead and the engine bit, the rear half only
				// the multihead bit, so each pair is examined once, from its front.
				if ((u->subtype & TRAIN_SUB_MULTIHEAD) && (u->subtype & TRAIN_SUB_ENGINE) && u->u.rail.other_half != nullptr) {
					const Vehicle *rear = u->u.rail.other_half;
					ASSERT_NE(rear, nullptr);
					EXPECT_EQ(rear->u.rail.other_half, u);
					/* The rear half closes the run of wagons behind its front half (free wagon chains are left as they are). */
					const Vehicle *w = u->next;
					// Steps over wagons until it meets the rear half, an engine or the end. With
					// front, wagon, wagon, rear it passes two wagons and stops on the rear half;
					// with another engine in between it stops on that engine and the check below
					// fails. In a free wagon chain engines are stepped over too.
					while (w != nullptr && w != rear && (IsFreeWagon(h) || !(w->subtype & TRAIN_SUB_ENGINE)))
						w = w->next;
					EXPECT_EQ(w, rear);
					if (IsFrontEngine(h)) {
						EXPECT_TRUE(rear->next == nullptr || (rear->next->subtype & TRAIN_SUB_ENGINE)) << "nothing but engines after it";
					}
				}
			}
		}
	}

	TileIndex depot;
	uint engine, wagon_a, wagon_b;
};

} // namespace

// Buying order matters here: the wagons must stand free in the depot before the engine is bought,
// because the purchase of the engine is what gathers them.
TEST_F(TrainDepot, WagonsGatherByKindAndANewEngineCollectsThem)
{
	Vehicle *a1 = Buy(depot, wagon_a);
	Vehicle *a2 = Buy(depot, wagon_a);
	Vehicle *b1 = Buy(depot, wagon_b);
	ASSERT_NE(b1, nullptr);
	EXPECT_TRUE(IsFreeWagon(a1));
	EXPECT_EQ(a1->next, a2) << "a wagon of the same kind joins the chain";
	EXPECT_FALSE(IsFreeWagon(a2));
	EXPECT_TRUE(IsFreeWagon(b1)) << "another kind starts its own chain";
	EXPECT_EQ(a1->u.rail.consist_engine, INVALID_ENGINE);
	// Without an engine at the head, a free chain has no consist engine and no power in its cache.
	EXPECT_EQ(a1->u.rail.cached_total_power, 0u);

	Vehicle *e = Buy(depot, engine);
	ASSERT_NE(e, nullptr);
	EXPECT_TRUE(IsFrontEngine(e));
	EXPECT_NE(e->unit_number, 0);
	EXPECT_EQ(Parts(e), 4u);
	EXPECT_FALSE(IsFreeWagon(a1));
	EXPECT_FALSE(IsFreeWagon(b1));
	EXPECT_EQ(a1->u.rail.consist_engine, engine);
	EXPECT_GT(e->u.rail.cached_total_power, 0u);
	// Four parts of 8 length units each, the engine included, give 32.
	EXPECT_EQ(e->u.rail.cached_total_length, 32u);
	CheckInvariants();

	/* With p2 bit 1 nothing is collected. */
	Vehicle *c = Buy(depot, wagon_a);
	Vehicle *e2 = Buy(depot, engine, 2);
	EXPECT_EQ(Parts(e2), 1u);
	EXPECT_TRUE(IsFreeWagon(c));
}

TEST_F(TrainDepot, AMultiheadedEngineIsAPairSharingItsValue)
{
	uint mh = FindEngine(false, 0, 255, true);
	if (mh == 0xFFFF) GTEST_SKIP() << "no multiheaded engine";
	// The command is run directly and not through Buy because the price it returns is needed for
	// the value checks below.
	CommandResult cost = s.Exec(depot, CMD_BUY_RAIL_VEH, mh, 0);
	ASSERT_TRUE(CommandSucceeded(cost));
	Vehicle *v = GetVehicle(_new_vehicle_index);
	ASSERT_EQ(Parts(v), 2u);
	Vehicle *rear = v->next;
	EXPECT_EQ(rear->subtype, TRAIN_SUB_MULTIHEAD);
	EXPECT_EQ(rear->image_base, v->image_base + 1);
	// The price is split over the two records, so code that sums the value of a train must visit
	// both halves to arrive at what was paid.
	EXPECT_EQ(v->value + rear->value, (uint32)cost);
	EXPECT_EQ(CountTrainPartsInDepot(v, true), 1) << "the pair counts once";
	/* Wagons moved behind the front half go before the rear half. */
	Vehicle *w = Buy(depot, wagon_a);
	ASSERT_TRUE(CommandSucceeded(Move(w, v)));
	EXPECT_EQ(v->next, w);
	EXPECT_EQ(w->next, rear);
	CheckInvariants();
	/* The rear half cannot be moved alone. */
	EXPECT_TRUE(Refused(Move(rear, nullptr), STR_884C_CAN_T_DO_THAT));
	/* Selling the front sells both halves. */
	CommandResult income = s.Exec(0, CMD_SELL_OFF_RAIL_VEH, v->index, 0);
	// Income is a negative cost. No ticks have run since the purchase, so the halves still have
	// their full value and the sale returns exactly the price.
	EXPECT_EQ(income, -(CommandResult)cost);
	EXPECT_EQ(rear->type, 0);
}

TEST_F(TrainDepot, MovingTheFrontIntoAnotherTrainLeavesANewTrainWithoutOrders)
{
	Vehicle *e1 = Buy(depot, engine, 2);
	Vehicle *e2 = Buy(depot, engine, 2);
	Vehicle *e3 = Buy(depot, engine, 2);
	ASSERT_NE(e3, nullptr);
	/* e1 + e2 form one train. */
	ASSERT_TRUE(CommandSucceeded(Move(e2, e1)));
	EXPECT_FALSE(IsFrontEngine(e2));
	// Only the front engine of a train holds a unit number; e2 gives its own up when it joins e1.
	EXPECT_EQ(e2->unit_number, 0);
	uint16 unit1 = e1->unit_number;
	/* Moving the front e1 alone into e3: e2 heads a new train with its own number and no orders. */
	ASSERT_TRUE(CommandSucceeded(Move(e1, e3)));
	EXPECT_EQ(e3->next, e1);
	EXPECT_FALSE(IsFrontEngine(e1));
	EXPECT_TRUE(IsFrontEngine(e2));
	EXPECT_NE(e2->unit_number, 0);
	EXPECT_NE(e2->unit_number, e3->unit_number);
	EXPECT_EQ(e2->order_count, 0);
	EXPECT_EQ(e2->orders, nullptr);
	(void)unit1;
	CheckInvariants();
	/* An engine moved to a chain of its own becomes a stopped train. */
	ASSERT_TRUE(CommandSucceeded(Move(e1, nullptr)));
	EXPECT_TRUE(IsFrontEngine(e1));
	EXPECT_NE(e1->vehstatus & VS_STOPPED, 0);
	CheckInvariants();
}

TEST_F(TrainDepot, TrainsAreNoLongerThanTheLimit)
{
	Vehicle *e = Buy(depot, engine, 2);
	// Each wagon is moved before the next is bought, so none of them joins a waiting free chain.
	// The engine and eight wagons make 9 parts, the most that fit without the mammoth setting.
	for (int i = 0; i < 8; i++)
		ASSERT_TRUE(CommandSucceeded(Move(Buy(depot, wagon_a), e)));
	EXPECT_EQ(CountTrainPartsInDepot(e, true), 9);
	Vehicle *w = Buy(depot, wagon_a);
	EXPECT_TRUE(Refused(Move(w, e), STR_8822_TRAIN_TOO_LONG));
	_patch_settings.mammoth_trains = true;
	// The refused move left w where it was, so the identical command can be tried again with
	// nothing but the setting changed.
	EXPECT_TRUE(CommandSucceeded(Move(w, e)));
	EXPECT_EQ(CountTrainPartsInDepot(e, true), 10);
}

TEST_F(TrainDepot, SellModes)
{
	// Builds a train of two engines and one wagon of each kind. The first engine is bought with
	// bit 1 and leaves the wagons alone, the second collects both, and then the first is moved
	// into its train, which gives four parts.
	auto build = [&] {
		Buy(depot, wagon_a);
		Buy(depot, wagon_b);
		Vehicle *e2 = Buy(depot, engine, 2);
		Vehicle *e1 = Buy(depot, engine);
		EXPECT_TRUE(CommandSucceeded(Move(e2, e1)));
		return e1;
	};
	/* Mode 0 on the front: the next engine takes over the number. */
	Vehicle *e1 = build();
	ASSERT_EQ(Parts(e1), 4u);
	Vehicle *e2 = e1->next->next->next == nullptr ? nullptr : e1;
	// The lambda returns only the front, so the second engine is looked up by its engine bit,
	// wherever in the chain the move has put it.
	for (Vehicle *u = e1->next; u != nullptr; u = u->next)
		if (u->subtype & TRAIN_SUB_ENGINE) e2 = u;
	ASSERT_NE(e2, e1);
	// Number and value are read before the sale, since the record of e1 is given up by it.
	uint16 unit = e1->unit_number;
	uint32 value = e1->value;
	EXPECT_EQ(s.Exec(0, CMD_SELL_OFF_RAIL_VEH, e1->index, 0), -(CommandResult)value);
	EXPECT_TRUE(IsFrontEngine(e2));
	EXPECT_EQ(e2->unit_number, unit);
	EXPECT_EQ(Parts(e2), 3u);
	CheckInvariants();

	/* Mode 1: the part and everything behind it. */
	uint32 sum = 0;
	// As e2 is now the front, mode 1 sells the whole train, and the sum has to be taken while the
	// chain still exists.
	for (Vehicle *u = e2; u != nullptr; u = u->next)
		sum += u->value;
	uint16 idx = e2->index;
	EXPECT_EQ(s.Exec(0, CMD_SELL_OFF_RAIL_VEH, e2->index, 1), -(CommandResult)sum);
	EXPECT_EQ(GetVehicle(idx)->type, 0);

	/* Mode 2: the front goes, the wagons are sorted into free chains by kind. */
	Vehicle *f = build();
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SELL_OFF_RAIL_VEH, f->index, 2)));
	// The sale above emptied the pool of trains, so these totals come from the second build alone:
	// wagon_a and wagon_b form one free chain each, and the remaining engine is the only front.
	int free_chains = 0, fronts = 0;
	for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train) continue;
		if (IsFreeWagon(v)) free_chains++;
		if (IsFrontEngine(v)) fronts++;
	}
	EXPECT_EQ(free_chains, 2) << "one chain per wagon kind";
	EXPECT_EQ(fronts, 1) << "the second engine stands alone";
	CheckInvariants();

	EXPECT_EQ(s.Exec(0, CMD_SELL_OFF_RAIL_VEH, f->index, 3), CMD_RESULT_FAILED);
}

TEST_F(TrainDepot, RefitCapacitiesGoThroughPassengerEquivalents)
{
	/* A 30-passenger wagon refitted to mail, to slot 5 and to coal. */
	Vehicle *e = Buy(depot, engine, 2);
	Vehicle *w = Buy(depot, wagon_a);
	ASSERT_TRUE(CommandSucceeded(Move(w, e)));
	ASSERT_EQ(w->cargo_type, 0);
	_rail_vehicle_info[wagon_a].capacity = 30;
	_engine_info[wagon_a].refit_cargo_mask = 0xFFFFFFFF;
	// The wagon was bought before its table entry was changed, so its own capacity is brought into
	// line by hand.
	w->capacity = 30;
	struct Case {
		uint cargo;
		uint16 capacity;
	} cases[] = {{2, 15}, {5, 15}, {1, 7}, {0, 30}};
	// The refits run one after another on the same wagon: 30, 15, 15, 7, 30. Coal gets 30 / 4,
	// rounded down to 7. Going back to passengers gives 30 and not 4 * 7 = 28, so rounding losses
	// must not build up from one refit to the next.
	for (const Case &c : cases) {
		if (!IsEngineRefittableTo(wagon_a, c.cargo)) continue;
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_CHANGE_TRAIN_CARGO, w->index, c.cargo))) << c.cargo;
		EXPECT_EQ(w->capacity, c.capacity) << "cargo " << c.cargo;
		EXPECT_EQ(w->cargo_type, c.cargo);
	}
	EXPECT_EQ(s.Exec(0, CMD_CHANGE_TRAIN_CARGO, w->index, 12), CMD_RESULT_FAILED) << "slots run 0-11";
	// The tables are global and outlive the test, so the altered capacity and refit mask have to
	// be undone for the tests that follow.
	ResetEngineInfoTables();
}

TEST_F(TrainDepot, FailedCommandsChangeNothing)
{
	Vehicle *e = Buy(depot, engine);
	Buy(depot, wagon_a);
	Vehicle *w = Buy(depot, wagon_b);
	Vehicle *other = Buy(depot, engine, 2);
	ASSERT_NE(other, nullptr);
	/* A train of another company, a running train, and trains in two depots. */
	ASSERT_TRUE(CommandSucceeded(Depot(30, 30, DIAGDIR_SOUTHWEST)));
	Vehicle *far = Buy(s.Tile(30, 30), engine);
	ASSERT_NE(far, nullptr);
	// Taken once all purchases are done; from here on every command is expected to fail, so
	// records and money must stay as they are now.
	std::vector<uint8> before = Snapshot();
	int64 money = s.Company(company).money64;

	struct Case {
		uint cmd;
		uint32 p1, p2;
		const char *what;
	} cases[] = {
	    {CMD_BUY_RAIL_VEH, NUM_TRAIN_ENGINES, 0, "a road engine slot"},
	    {CMD_BUY_RAIL_VEH, 0xFFFF, 0, "no engine"},
	    {CMD_MOVE_RAIL_VEHICLE, 0xFFFF | 0xFFFFu << 16, 0, "no vehicle"},
	    {CMD_MOVE_RAIL_VEHICLE, e->index | (uint32)far->index << 16, 0, "into a train in another depot"},
	    {CMD_MOVE_RAIL_VEHICLE, far->index | (uint32)e->index << 16, 1, "from a train in another depot"},
	    {CMD_SELL_OFF_RAIL_VEH, e->index, 3, "sell mode 3"},
	    {CMD_SELL_OFF_RAIL_VEH, 60000, 0, "beyond the pool"},
	    {CMD_CHANGE_TRAIN_CARGO, e->index, 12, "cargo slot 12"},
	    {CMD_CHANGE_TRAIN_CARGO, e->index, 255, "cargo slot 255"},
	    {CMD_HALT_RESUME_TRAIN, w->index, 0, "a wagon"},
	    {CMD_HEAD_TRAIN_TO_DEPOT, e->index, 0x702, "a list kind beyond 3"},
	    {CMD_FLIP_TRAIN_DIRECTION, 0xFFFF, 0, "no vehicle"},
	    {CMD_OVERRIDE_TRAIN_SIGNAL, w->index, 0, "a wagon"},
	};
	// The snapshot is compared after each command rather than once at the end, so a change is
	// reported under the case that caused it.
	for (const Case &c : cases) {
		EXPECT_TRUE(CommandFailed(s.Exec(s.Tile(10, 20), c.cmd, c.p1, c.p2))) << c.what;
		EXPECT_EQ(Snapshot(), before) << c.what;
	}
	/* Another company's train. */
	Owner rival = s.AddCompany();
	// The rival gets money so that lack of funds cannot be the cause of the refusals.
	s.SetMoney(rival, 1000000);
	s.ActAs(rival);
	for (uint cmd : {CMD_SELL_OFF_RAIL_VEH, CMD_HALT_RESUME_TRAIN, CMD_OVERRIDE_TRAIN_SIGNAL, CMD_FLIP_TRAIN_DIRECTION}) {
		EXPECT_TRUE(CommandFailed(s.Exec(0, cmd, e->index, 0))) << cmd;
	}
	EXPECT_TRUE(CommandFailed(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)e->index << 16, 0)));
	// Acts as the first company again before the final comparison, which covers all the rival's
	// attempts together.
	s.ActAs(company);
	EXPECT_EQ(Snapshot(), before);
	EXPECT_EQ(s.Company(company).money64, money);
}

TEST_F(TrainDepot, StartingNeedsPowerAndSendingToDepotToggles)
{
	/* A train whose power is gone cannot start. */
	Vehicle *e = Buy(depot, engine);
	// Only the cached figure is cleared, the engine itself is untouched. The start command judges
	// by that cache, and RecomputeTrainPower can bring the real value back.
	e->u.rail.cached_total_power = 0;
	EXPECT_TRUE(Refused(s.Exec(0, CMD_HALT_RESUME_TRAIN, e->index), STR_8889_CAN_T_START_A));
	RecomputeTrainPower(e);
	ASSERT_TRUE(Start(e));
	// The override spares the train its wait in the depot, so 60 ticks are enough to have it out
	// on the line.
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_OVERRIDE_TRAIN_SIGNAL, e->index)));
	s.RunTicks(60);
	ASSERT_NE(e->u.rail.track, TRACK_IN_DEPOT);
	/* Sent to the depot; a second request with the other meaning switches between stop and service, the same cancels. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HEAD_TRAIN_TO_DEPOT, e->index, 0)));
	EXPECT_EQ(e->current_order.type, OT_TO_DEPOT);
	EXPECT_NE(e->current_order.flags & OFLAG_STOP_IN_DEPOT, 0);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HEAD_TRAIN_TO_DEPOT, e->index, 1)));
	EXPECT_EQ(e->current_order.flags & OFLAG_STOP_IN_DEPOT, 0) << "now only a service visit";
	// The standing order is already a service visit, so the same request without bit 2 would
	// cancel it. With the bit set the command fails and the order stays, which the plain request
	// below then cancels.
	EXPECT_EQ(s.Exec(0, CMD_HEAD_TRAIN_TO_DEPOT, e->index, 1 | 4), CMD_RESULT_FAILED) << "bit 2 never cancels";
	EXPECT_EQ(e->current_order.type, OT_TO_DEPOT);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_HEAD_TRAIN_TO_DEPOT, e->index, 1)));
	EXPECT_EQ(e->current_order.type, OT_VOID) << "cancelled";
}

// Runs 800 random purchases, moves and sales and checks the chain rules after those steps. Refused
// commands are welcome, as a refusal must leave the chains whole too.
TEST_F(TrainDepot, RandomMovesKeepTheConsistWhole)
{
	uint mh = FindEngine(false, 0, 255, true);
	std::vector<uint> kinds = {engine, wagon_a, wagon_b};
	if (mh != 0xFFFF) kinds.push_back(mh);
	_patch_settings.mammoth_trains = true;
	uint32 r = 987654321;
	// A linear congruential generator that relies on unsigned wrap-around. The upper 16 bits are
	// handed out because the low bits of such a generator repeat after short periods, and the
	// fixed seed starts each run alike.
	auto next = [&] { return r = r * 1103515245u + 12345u, r >> 16; };
	// Holds pool indices and is never pruned, so an entry may name a part that has since been
	// sold. The type check on src skips those, and a sold dst is replaced by null below.
	std::vector<uint16> parts;
	for (int i = 0; i < 800; i++) {
		uint op = next() % 4;
		if (op == 0 || parts.size() < 3) {
			Vehicle *v = Buy(depot, kinds[next() % kinds.size()], next() & 2);
			if (v != nullptr) parts.push_back(v->index);
		} else {
			Vehicle *src = GetVehicle(parts[next() % parts.size()]);
			Vehicle *dst = GetVehicle(parts[next() % parts.size()]);
			if (src->type != VEH_Train) continue;
			bool alone = (next() & 3) == 0;
			// Sales are kept rare, about 1 step in 32 (op 3, then 1 chance in 8), so that the
			// trains can grow long enough for moves to be of interest.
			if (op == 3 && (next() & 7) == 0) {
				s.Exec(0, CMD_SELL_OFF_RAIL_VEH, src->index, next() % 3);
			} else {
				Move(src, alone || dst->type != VEH_Train ? nullptr : dst, next() & 1);
			}
		}
		CheckInvariants();
		// The expectations do not stop the loop, so the first broken step is caught here. It
		// prints each chain as index:engine/subtype and ends the run before later steps blur the
		// cause.
		if (HasFailure()) {
			std::string chains;
			for (uint k = FIRST_ORDINARY_VEHICLE; k < GetVehiclePoolSize(); k++) {
				const Vehicle *h = GetVehicle(k);
				if (h->type != VEH_Train || !(IsFrontEngine(h) || IsFreeWagon(h))) continue;
				chains += "\n";
				for (const Vehicle *u = h; u != nullptr; u = u->next)
					chains += std::to_string(u->index) + ":" + std::to_string(u->engine) + "/" + std::to_string(u->subtype) + " ";
			}
			ADD_FAILURE() << "step " << i << " op " << op << chains;
			break;
		}
	}
	/* Every part of a train stands in the depot and is counted by its head's length cache. */
	for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++) {
		const Vehicle *h = GetVehicle(i);
		if (h->type != VEH_Train || !(IsFrontEngine(h) || IsFreeWagon(h))) continue;
		uint len = 0;
		for (const Vehicle *u = h; u != nullptr; u = u->next)
			len += u->u.rail.part_length;
		// Free wagon chains are included: their heads must keep the length cache up to date just
		// as front engines do.
		EXPECT_EQ(h->u.rail.cached_total_length, len);
	}
}

TEST(TrainCachedValues, LengthsAndSpeedCaps)
{
	Scenario s;
	Owner c = s.AddCompany();
	(void)c;
	/* A hand-made consist: an engine and two wagons with shortened parts. */
	Vehicle *e = ClaimVehicleSlot();
	e->type = VEH_Train;
	Vehicle *w1 = ClaimVehicleSlot();
	w1->type = VEH_Train;
	Vehicle *w2 = ClaimVehicleSlot();
	w2->type = VEH_Train;
	uint eng = 0, wag = 0;
	for (uint i = 0; i < NUM_TRAIN_ENGINES; i++) {
		// Zero doubles as "none found yet", so the search settles on the first match above slot 0.
		// The test needs some powered engine and some wagon, not particular ones.
		if (!(RailVehInfo(i)->info_flags & RVI_WAGON) && RailVehInfo(i)->power_hp != 0 && eng == 0) eng = i;
		if ((RailVehInfo(i)->info_flags & RVI_WAGON) && wag == 0) wag = i;
	}
	for (Vehicle *v : {e, w1, w2}) {
		v->type = VEH_Train;
		v->tile = s.Tile(5, 5);
		v->u.rail.track = TRACK_IN_DEPOT;
	}
	e->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
	e->engine = (uint16)eng;
	w1->subtype = w2->subtype = TRAIN_SUB_WAGON;
	w1->engine = w2->engine = (uint16)wag;
	e->next = w1;
	w1->next = w2;
	struct Case {
		uint8 reduction;
		uint8 middle, last;
	} cases[] = {{0, 8, 8}, {3, 5, 5}, {7, 3, 1}, {9, 3, 1}};
	// A part is 8 units long less its reduction, but at least 3 in the middle of a train and at
	// least 1 at its end. Reduction 3 gives 5 for both wagons; reduction 7 leaves 1, which the
	// middle wagon raises to 3; reduction 9 would be negative and ends at the same floors.
	for (const Case &k : cases) {
		_rail_vehicle_info[wag].length_reduction = k.reduction;
		// A change to the engine table does not reach the vehicles by itself; the cached lengths
		// follow only when the consist is recalculated.
		TrainConsistChanged(e);
		EXPECT_EQ(w1->u.rail.part_length, k.middle) << (int)k.reduction;
		EXPECT_EQ(w2->u.rail.part_length, k.last) << (int)k.reduction;
	}
	/* Wagon speed limits lower the cap only with the setting. */
	_rail_vehicle_info[wag].max_speed = 20;
	_patch_settings.wagon_speed_limits = false;
	TrainConsistChanged(e);
	EXPECT_EQ(e->u.rail.cached_speed_cap, RailVehInfo(eng)->max_speed);
	_patch_settings.wagon_speed_limits = true;
	TrainConsistChanged(e);
	// The slowest part now sets the cap: the wagon's 20 replaces the engine's own top speed.
	EXPECT_EQ(e->u.rail.cached_speed_cap, 20);
	/* A weight of nothing counts as a tonne: no division by zero. */
	_rail_vehicle_info[eng].weight_tons = 0;
	_rail_vehicle_info[wag].weight_tons = 0;
	TrainConsistChanged(e);
	// The cache keeps the plain sum of 0, so code that divides by the weight has to raise it
	// first.
	EXPECT_EQ(e->u.rail.cached_total_weight, 0u);
	UpdateTrainAcceleration(e);
	EXPECT_GE(e->accel, 1);
	(void)ComputeRealisticAcceleration(e, false);
	ResetEngineInfoTables();
}
