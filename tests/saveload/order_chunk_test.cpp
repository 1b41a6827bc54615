/** @file order_chunk_test.cpp Orders in savegames: ORDR in its current form and in the two packed forms of old files. */
#include "sl_harness.h"

#include "support/scenario.h"

#include "vehicle/order.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

using sl_test::Bytes;

namespace {

const SlChunkDesc *const _order_lists[] = {_order_chunk_handlers, nullptr};

} // namespace

TEST(OrderChunk, ListsRoundTripWithTheirLinksAndRefits)
{
	corvane_test::Scenario s;
	Order *a = ClaimOrder();
	a->type = OT_TO_STATION;
	a->destination = 7;
	a->flags = OFLAG_FULL_LOAD;
	Order *b = ClaimOrder();
	b->type = OT_TO_DEPOT;
	b->flags = OFLAG_LISTED_DEPOT;
	b->destination = 2;
	b->refit_cargo = 5;
	b->refit_variant = 1;
	a->next = b;
	uint ai = a->index, bi = b->index;
	Bytes stream = sl_test::SaveChunks(_order_lists);

	ResetOrderPool();
	ASSERT_EQ(sl_test::LoadChunks(stream, _order_lists), "");
	Order *la = GetOrder(ai), *lb = GetOrder(bi);
	EXPECT_EQ(la->type, OT_TO_STATION);
	EXPECT_EQ(la->destination, 7);
	EXPECT_EQ(la->flags, OFLAG_FULL_LOAD);
	EXPECT_EQ(la->next, lb);
	EXPECT_EQ(lb->refit_cargo, 5);
	EXPECT_EQ(lb->refit_variant, 1);
	EXPECT_EQ(lb->next, nullptr);
}

TEST(OrderChunk, OldPackedWordsBecomeOneChainedList)
{
	corvane_test::Scenario s;
	/* Three big-endian u16 words: station 3 with full load, depot 1, station 4; then two u32 words of version 5.0. */
	Bytes plain = {'O', 'R', 'D', 'R', 0x00, 0x00, 0x00, 0x06, 0x03, 0x41, 0x01, 0x22, 0x04, 0x01, 0, 0, 0, 0};
	ASSERT_EQ(sl_test::LoadChunks(plain, _order_lists, 4), "");
	EXPECT_EQ(GetOrder(0)->type, OT_TO_STATION);
	EXPECT_EQ(GetOrder(0)->flags, 4);
	EXPECT_EQ(GetOrder(0)->destination, 3);
	EXPECT_EQ(GetOrder(1)->type, OT_TO_DEPOT);
	EXPECT_EQ(GetOrder(1)->refit_cargo, CARGO_NO_REFIT);
	EXPECT_EQ(GetOrder(0)->next, GetOrder(1));
	EXPECT_EQ(GetOrder(1)->next, GetOrder(2));
	EXPECT_EQ(GetOrder(2)->next, nullptr);

	ResetOrderPool();
	Bytes wide = {'O', 'R', 'D', 'R', 0x00, 0x00, 0x00, 0x08, 0x00, 0x09, 0x04, 0x01, 0x00, 0x01, 0x02, 0x02, 0, 0, 0, 0};
	ASSERT_EQ(sl_test::LoadChunks(wide, _order_lists, 5, 0), "");
	EXPECT_EQ(GetOrder(0)->type, OT_TO_STATION);
	EXPECT_EQ(GetOrder(0)->flags, 4);
	EXPECT_EQ(GetOrder(0)->destination, 9);
	EXPECT_EQ(GetOrder(1)->destination, 1);
	EXPECT_EQ(GetOrder(0)->next, GetOrder(1));
}

/* A file's order links are trusted by every walk over a list: after a load each list must end after its vehicle's count. */
TEST(OrderChunk, LoadedListsThatLoopOverrunOrReachFreeOrdersAreRefused)
{
	struct Case {
		const char *what;
		int link_last_to;  ///< -1: the last order ends the list; else the index of the order it links to
		uint count;        ///< the vehicle's order count
		bool free_middle;  ///< the middle order is a free slot
		bool ok;
	};
	const Case cases[] = {
	    {"a good list", -1, 3, false, true},
	    {"a loop back to the first", 0, 3, false, false},
	    {"a loop onto itself", 2, 3, false, false},
	    {"more orders than counted", -1, 2, false, false},
	    {"fewer orders than counted", -1, 4, false, false},
	    {"a free order in the list", -1, 3, true, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		corvane_test::Scenario s;
		Order *o[3];
		for (Order *&x : o) {
			x = ClaimOrder();
			ASSERT_NE(x, nullptr);
			x->type = OT_TO_STATION;
		}
		o[0]->next = o[1];
		o[1]->next = o[2];
		o[2]->next = c.link_last_to < 0 ? nullptr : o[c.link_last_to];
		if (c.free_middle) o[1]->type = OT_EMPTY;
		Vehicle *v = ClaimVehicleSlot();
		ASSERT_NE(v, nullptr);
		v->type = VEH_Road;
		v->orders = o[0];
		v->order_count = (uint8)c.count;
		const char *err = CheckLoadedOrderLists();
		EXPECT_EQ(err == nullptr, c.ok) << (err != nullptr ? err : "accepted");
		v->orders = nullptr;
		v->type = 0;
		/* The orders go back too: a broken chain left claimed would be saved by the next test in this process. */
		for (Order *x : o) {
			x->type = OT_EMPTY;
			x->next = nullptr;
		}
	}
}
