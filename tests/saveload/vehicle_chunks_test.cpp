/** @file vehicle_chunks_test.cpp Vehicles, engines, renewal rules and depots in savegames: VEHS, ENGN, ENGS, ERNW and DEPT. */
#include "sl_harness.h"

#include "support/scenario.h"

#include "core/player.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "world/depot.h"
#include "world/rail_map.h"

#include <gtest/gtest.h>

#include <functional>

using sl_test::Bytes;

namespace {

// Each list is an array of chunk tables ended by nullptr, and the same list serves for saving and
// for loading.
const SlChunkDesc *const _vehicle_lists[] = {_vehicle_chunk_handlers, nullptr};
const SlChunkDesc *const _engine_lists[] = {_engine_chunk_handlers, nullptr};
const SlChunkDesc *const _depot_lists[] = {_depot_chunk_handlers, nullptr};

/* Writes VEHS as a savegame of an older version holds it. */
uint16 _old_version;
// The version is switched inside the save proc, just before the real VEHS handler writes its
// records, so a test only sets _old_version and saves through _old_vehicle_lists.
void SaveOldVehicles()
{
	_sl_version = _old_version;
	_vehicle_chunk_handlers[0].save_proc();
}
// There is no load proc: the bytes made here are read back through _vehicle_lists, so the real
// handler does the loading.
const SlChunkDesc _old_vehicle_chunk[] = {{SlChunkId("VEHS"), SaveOldVehicles, nullptr, CHUNK_SPARSE_ARRAY | CHUNK_LAST}};
const SlChunkDesc *const _old_vehicle_lists[] = {_old_vehicle_chunk, nullptr};

/* One element whose kind byte is none of the six. */
void SaveUnknownKind()
{
	// Ordinary vehicles start at index 1024. The record is the kind byte alone, so it must be
	// refused on that byte.
	SlStartElement(1024);
	SlSetLength(1);
	SlWriteByte(6);
}
/* One element beyond the pool's limit of 125 blocks of 512. */
void SaveTooManyVehicles()
{
	// 125 * 512 is 64000, one past the last valid index 63999.
	SlStartElement(125 * 512);
	SlSetLength(1);
	SlWriteByte(0);
}
const SlChunkDesc _too_many_chunk[] = {{SlChunkId("VEHS"), SaveTooManyVehicles, nullptr, CHUNK_SPARSE_ARRAY | CHUNK_LAST}};
const SlChunkDesc *const _too_many_lists[] = {_too_many_chunk, nullptr};

const SlChunkDesc _bad_kind_chunk[] = {{SlChunkId("VEHS"), SaveUnknownKind, nullptr, CHUNK_SPARSE_ARRAY | CHUNK_LAST}};
const SlChunkDesc *const _bad_kind_lists[] = {_bad_kind_chunk, nullptr};

class VehicleChunks : public ::testing::Test {
  protected:
	void SetUp() override
	{
		company = s.AddCompany();
		SetUpEnginesAtGameStart();
	}

	// Claims a slot and fills in a vehicle that loads without error, so a test can break one
	// property at a time. Effects and calamities get slots from 0 up, the other kinds from 1024
	// up, which is why the tests can look vehicles up by fixed indices after loading.
	Vehicle *Make(uint8 type, uint16 engine)
	{
		Vehicle *v = type == VEH_Effect || type == VEH_Calamity ? ClaimEffectVehicleSlot() : ClaimVehicleSlot();
		v->type = type;
		v->owner = company;
		v->engine = engine;
		// The position is (83, 105): at 16 units a tile it lies 3 and 9 units inside tile (5, 6),
		// so it agrees with the tile field.
		v->tile = s.Tile(5, 6);
		v->x_pos = 5 * 16 + 3;
		v->y_pos = 6 * 16 + 9;
		v->facing = 3;
		v->image = 3093;
		v->reliability = 40000;
		v->value = 123456;
		v->last_station = INVALID_STATION_ID;
		// The rail part of u is for trains only. A train whose track is 0 fails to load, so it has
		// to be set here.
		if (type == VEH_Train) v->u.rail.track = TRACK_IN_DEPOT;
		return v;
	}

	/** Saves the vehicles, changes them with @p spoil first, and loads the result into an empty pool. */
	std::string SaveSpoiltAndLoad(const std::function<void()> &spoil)
	{
		// Spoiling comes before saving, so the fault is in the file and not in the pool that
		// receives it. The result is the loader's error text, empty on success.
		spoil();
		Bytes b = sl_test::SaveChunks(_vehicle_lists);
		ClearOrders();
		ResetVehicles();
		return sl_test::LoadChunks(b, _vehicle_lists);
	}

	/** Vehicles must give up their orders before their records are reused. */
	void ClearOrders()
	{
		for (uint i = 0; i < GetVehiclePoolSize(); i++)
			GetVehicle(i)->orders = nullptr;
	}

	// TearDown runs before the members are destroyed, so no vehicle still points at an order list
	// when the scenario goes away.
	void TearDown() override { ClearOrders(); }

	corvane_test::Scenario s;
	Owner company;
};

} // namespace

TEST_F(VehicleChunks, EveryKindRoundTrips)
{
	// The order of the claims fixes the indices checked below: train 1024, wagon 1025, road
	// vehicle 1026, ship 1027, aircraft 1028, and in the lower range effect 0 and calamity 1.
	Vehicle *train = Make(VEH_Train, 5), *wagon = Make(VEH_Train, 30);
	train->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
	wagon->subtype = TRAIN_SUB_WAGON;
	train->next = wagon;
	train->u.rail.days_since_progress = 77;
	train->current_order = Order{OT_TO_DEPOT, OFLAG_LISTED_DEPOT, 4, nullptr, 0, 3, 1};
	Make(VEH_Road, 130)->u.road.drive_state = RVSB_IN_DEPOT;
	Make(VEH_Ship, 205)->u.ship.ship_track = SHIP_IN_DEPOT;
	Vehicle *plane = Make(VEH_Aircraft, 230);
	plane->u.air.target_station = 300;
	Vehicle *fx = Make(VEH_Effect, 0);
	fx->u.effect.animation_state = 999;
	Vehicle *disaster = Make(VEH_Calamity, 0);
	disaster->u.calamity.image_override = 3906;

	Bytes b = sl_test::SaveChunks(_vehicle_lists);
	// No vehicle was given an order list here, so the pool can be reset without ClearOrders.
	ResetVehicles();
	ASSERT_EQ(sl_test::LoadChunks(b, _vehicle_lists), "");

	const Vehicle *t = GetVehicle(1024);
	EXPECT_EQ(t->type, VEH_Train);
	// A link must come back as a pointer to the record at the same index, not as the old address.
	EXPECT_EQ(t->next, GetVehicle(1025));
	EXPECT_EQ(t->u.rail.days_since_progress, 77);
	EXPECT_EQ(t->u.rail.track, TRACK_IN_DEPOT);
	EXPECT_EQ(t->current_order.refit_cargo, 3);
	EXPECT_EQ(t->current_order.destination, 4);
	EXPECT_EQ(t->value, 123456U);
	EXPECT_EQ(t->x_pos, 5 * 16 + 3);
	EXPECT_EQ(GetVehicle(1026)->u.road.drive_state, RVSB_IN_DEPOT);
	EXPECT_EQ(GetVehicle(1027)->u.ship.ship_track, SHIP_IN_DEPOT);
	EXPECT_EQ(GetVehicle(1028)->u.air.target_station, 300);
	EXPECT_EQ(GetVehicle(0)->type, VEH_Effect);
	EXPECT_EQ(GetVehicle(0)->u.effect.animation_state, 999);
	EXPECT_EQ(GetVehicle(1)->type, VEH_Calamity);
	EXPECT_EQ(GetVehicle(1)->u.calamity.image_override, 3906);

	/* Fixed after loading: screen boxes in the hash and the engine counts. */
	FixVehiclesAfterLoad();
	EXPECT_NE(GetVehicle(1026)->box_left, INVALID_COORD);
	EXPECT_FALSE(CheckTileFreeOfVehicles(s.Tile(5, 6)));
	// The counts are cleared first, so what is checked afterwards comes from CountEnginesAfterLoad
	// alone.
	for (uint16 &n : s.Company(company).engine_counts)
		n = 0;
	CountEnginesAfterLoad();
	EXPECT_EQ(s.Company(company).engine_counts[5], 1);
	EXPECT_EQ(s.Company(company).engine_counts[130], 1);
}

TEST_F(VehicleChunks, OldSavegamesSplitTheOrderByteAndMarkNoStation)
{
	Vehicle *v = Make(VEH_Road, 130);
	// In these versions 0xFF in last_station means no station; loading has to widen it to
	// INVALID_STATION_ID.
	v->last_station = 0xFF;
	// The old format keeps type and flags in one byte, the flags in the upper four bits. The
	// writer stores the type field as it stands, so the combined value is built by hand.
	v->current_order.type = OT_TO_DEPOT | OFLAG_STOP_IN_DEPOT << 4;
	_old_version = 4;
	Bytes b = sl_test::SaveChunks(_old_vehicle_lists);
	ResetVehicles();
	ASSERT_EQ(sl_test::LoadChunks(b, _vehicle_lists, 4, 4), ""); // 4.4 already writes references as the writer here does
	EXPECT_EQ(GetVehicle(1024)->last_station, INVALID_STATION_ID);
	EXPECT_EQ(GetVehicle(1024)->current_order.type, OT_TO_DEPOT);
	EXPECT_EQ(GetVehicle(1024)->current_order.flags, OFLAG_STOP_IN_DEPOT);
}

TEST_F(VehicleChunks, Version5LinksTheVehiclesSharingAnOrderList)
{
	// The pool must reach index 3 before a pointer to that item is taken.
	ASSERT_TRUE(GrowPoolToIndex(&_Order_pool, 3));
	Order *list = GetPoolItem<Order>(&_Order_pool, 3);
	Vehicle *a = Make(VEH_Road, 130), *b = Make(VEH_Road, 131), *c = Make(VEH_Road, 132);
	// The first and third vehicles share the list and the second has none, so the rebuilt chain
	// must run from 1024 straight to 1026. Only orders is set; the shared links are left for the
	// loader to make.
	a->orders = c->orders = list;
	(void)b;
	_old_version = 5;
	Bytes bytes = sl_test::SaveChunks(_old_vehicle_lists);
	ClearOrders();
	ResetVehicles();
	ASSERT_EQ(sl_test::LoadChunks(bytes, _vehicle_lists, 5, 1), "");
	EXPECT_EQ(GetVehicle(1024)->shared_next, GetVehicle(1026));
	EXPECT_EQ(GetVehicle(1026)->shared_prev, GetVehicle(1024));
	EXPECT_EQ(GetVehicle(1025)->shared_next, nullptr);

	/* From 5.2 on the links are in the file and nothing is rebuilt. */
	ClearOrders();
	ResetVehicles();
	ASSERT_EQ(sl_test::LoadChunks(bytes, _vehicle_lists, 5, 2), "");
	// The same bytes hold empty links, and loaded as 5.2 they are taken as they are, although both
	// vehicles still name one list.
	EXPECT_EQ(GetVehicle(1024)->shared_next, nullptr);
}

TEST_F(VehicleChunks, CorruptVehiclesFailTheLoad)
{
	struct Case {
		const char *what;
		// Receives the front engine and the wagon, both valid and not yet linked, and breaks one
		// thing.
		std::function<void(Vehicle *, Vehicle *)> spoil;
	};
	const Case cases[] = {
	    {"engine of another kind", [](Vehicle *a, Vehicle *) { a->engine = 130; }},
	    {"engine beyond the table", [](Vehicle *a, Vehicle *) { a->engine = 300; }},
	    {"owned by no company", [](Vehicle *a, Vehicle *) { a->owner = OWNER_NONE; }},
	    {"cargo 12", [](Vehicle *a, Vehicle *) { a->cargo_type = 12; }},
	    {"rail type 4", [](Vehicle *a, Vehicle *) { a->u.rail.railtype = 4; }},
	    {"two track pieces", [](Vehicle *a, Vehicle *) { a->u.rail.track = 0x03; }},
	    {"no track", [](Vehicle *a, Vehicle *) { a->u.rail.track = 0; }},
	    {"facing 8", [](Vehicle *a, Vehicle *) { a->facing = 8; }},
	    {"a loop", [](Vehicle *a, Vehicle *b) { a->next = b, b->next = a; }},
	    {"a part of itself", [](Vehicle *a, Vehicle *) { a->next = a; }},
	    {"two predecessors",
	     [](Vehicle *a, Vehicle *b) {
		     Vehicle *c = ClaimVehicleSlot();
		     *c = *b;
		     // The assignment above also copied b's index. The slot was claimed right after b's,
		     // so its own number is one higher, and it must be put back for the record to be saved
		     // under it.
		     c->index = (uint16)(b->index + 1);
		     c->type = VEH_Train;
		     a->next = b;
		     c->next = b;
	     }},
	    {"mixed kinds",
	     [](Vehicle *a, Vehicle *) {
		     // The road vehicle has an owner and an engine of its own kind, so its place behind a
		     // train is what must be refused.
		     Vehicle *r = ClaimVehicleSlot();
		     r->type = VEH_Road;
		     r->owner = a->owner;
		     r->engine = 130;
		     a->next = r;
	     }},
	};
	for (const Case &c : cases) {
		// Each case starts from an empty pool, so nothing left by the load before can cause the
		// error.
		ResetVehicles();
		Vehicle *a = Make(VEH_Train, 5), *b = Make(VEH_Train, 30);
		a->subtype = TRAIN_SUB_FRONT;
		EXPECT_NE(SaveSpoiltAndLoad([&] { c.spoil(a, b); }), "") << c.what;
	}

	Bytes unknown = sl_test::SaveChunks(_bad_kind_lists);
	ResetVehicles();
	EXPECT_EQ(sl_test::LoadChunks(unknown, _vehicle_lists), "Invalid vehicle: unknown kind");

	Bytes too_many = sl_test::SaveChunks(_too_many_lists);
	ResetVehicles();
	EXPECT_EQ(sl_test::LoadChunks(too_many, _vehicle_lists), "Vehicles: failed loading savegame: too many vehicles");
	ResetVehicles();
}

TEST_F(VehicleChunks, EnginesAndRenewalRulesRoundTripAndBadOnesFail)
{
	// A reference to the company's head pointer, so that adding a rule updates the company itself.
	EngineRenew *&list = s.Company(company).renew_list;
	ASSERT_EQ(SetEngineRenewRule(&list, 3, 5, CMDF_EXECUTE), 0);
	ASSERT_EQ(SetEngineRenewRule(&list, 4, 6, CMDF_EXECUTE), 0);
	_engines[7].reliability_level = 12345;
	_engine_name_ids[7] = 0x8100;
	Bytes b = sl_test::SaveChunks(_engine_lists);

	// The live values are wiped, so the checks after loading can only pass on what the file holds.
	_engines[7].reliability_level = 0;
	_engine_name_ids[7] = 0;
	ResetEngineRenewPool();
	ASSERT_EQ(sl_test::LoadChunks(b, _engine_lists), "");
	EXPECT_EQ(_engines[7].reliability_level, 12345);
	EXPECT_EQ(_engine_name_ids[7], 0x8100);
	EXPECT_EQ(_engines[7].type, VEH_Train) << "the kind of a slot comes from the slot";
	/* The rules come back at their pool indices; the company's list head is its own chunk's. */
	EXPECT_EQ(GetReplacementEngine(GetPoolItem<EngineRenew>(&_EngineRenew_pool, 1), 4), 6);
	// Rule 3 to 5 was added first and sits at index 0. Finding it from item 1 shows that the link
	// between the rules was restored too.
	EXPECT_EQ(GetReplacementEngine(GetPoolItem<EngineRenew>(&_EngineRenew_pool, 1), 3), 5);

	/* A rail type beyond the four systems. */
	_engines[9].railtype = 4;
	Bytes bad = sl_test::SaveChunks(_engine_lists);
	EXPECT_EQ(sl_test::LoadChunks(bad, _engine_lists), "Invalid engine record: unknown rail type");
	// Put back at once, or every later save would carry this fault and hide the next one.
	_engines[9].railtype = 0;

	/* A negative age would run the reliability curve backwards, and overflow it. */
	_engines[9].age_months = -2013204951;
	bad = sl_test::SaveChunks(_engine_lists);
	EXPECT_EQ(sl_test::LoadChunks(bad, _engine_lists), "Invalid engine record: negative age");
	_engines[9].age_months = 0;

	/* A rule for an engine beyond the table, and rules that loop. */
	GetPoolItem<EngineRenew>(&_EngineRenew_pool, 0)->old_engine = 300;
	bad = sl_test::SaveChunks(_engine_lists);
	ResetEngineRenewPool();
	EXPECT_EQ(sl_test::LoadChunks(bad, _engine_lists), "Invalid engine renewal rule: engine number out of range");
	ResetEngineRenewPool();
	EngineRenew *r0 = ClaimEngineRenewRule();
	r0->old_engine = 1;
	EngineRenew *r1 = ClaimEngineRenewRule();
	r1->old_engine = 2;
	r0->next_rule = r1;
	r1->next_rule = r0;
	bad = sl_test::SaveChunks(_engine_lists);
	// The loop is already in the saved bytes; in memory it is opened again so that a walk along
	// the rules ends.
	r1->next_rule = nullptr;
	ResetEngineRenewPool();
	EXPECT_EQ(sl_test::LoadChunks(bad, _engine_lists), "Invalid engine renewal rule: the rules form a loop");
	// The pool was reset under the company's list, so its head must not keep pointing at those
	// records.
	list = nullptr;
}

TEST_F(VehicleChunks, DepotsKeepTheirIndicesAndMustStandOnDepotTiles)
{
	TileIndex t = s.Tile(8, 8);
	_m[t].type_and_height = MP_RAILWAY << 4;
	_m[t].m5 = RAIL_TILE_DEPOT_WAYPOINT | RAILSUB_DEPOT | 2;
	// A record with tile 0 counts as free. Giving this one a tile for a moment makes the next
	// claim take index 1, and clearing it again leaves a gap at 0 that loading must not close.
	Depot *first = ObtainDepot(); // index 0, freed again below
	first->tile = 1;
	Depot *d = ObtainDepot();
	d->tile = t;
	d->town = 3;
	first->tile = 0;
	Bytes b = sl_test::SaveChunks(_depot_lists);
	ResetDepotPool();
	ASSERT_EQ(sl_test::LoadChunks(b, _depot_lists), "");
	EXPECT_EQ(FindDepotAtTile(t)->index, 1);
	EXPECT_EQ(FindDepotAtTile(t)->town, 3);

	/* The depot is gone from the map, or the record points off it. */
	_m[t].type_and_height = MP_CLEAR << 4;
	EXPECT_EQ(sl_test::LoadChunks(b, _depot_lists), "Invalid depot: its tile holds no depot");
	// The record is still in the pool after the failed load, so it can be found by its tile and
	// moved past the last one, MapSize() - 1. The tile must be range-checked before the map is
	// read.
	FindDepotAtTile(t)->tile = MapSize() + 5;
	b = sl_test::SaveChunks(_depot_lists);
	EXPECT_EQ(sl_test::LoadChunks(b, _depot_lists), "Invalid depot: its tile holds no depot");
}
