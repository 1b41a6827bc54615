/** @file newbsx_properties_test.cpp Action 0x00 for road vehicles, ships, aircraft, station designs, bridges,
 * currencies and sounds; the purchase-list order; and the refit masks computed after loading. */
#include "bsx_fixture.h"

#include "core/currency.h"
#include "economy/economy.h"
#include "core/settings.h"
#include "newbsx/newbsx_engines.h"
#include "vehicle/engine.h"
#include "vehicle/engine_table.h"
#include "vehicle/vehicle.h"
#include "world/bridge.h"

#include <functional>

using bsx::Action;
using bsx::ExtensionWriter;
using corvane_test::BSXEntry;
using corvane_test::BSXStart;

namespace {

class BSXPropertyTest : public corvane_test::BSXFixture {
  protected:
	void SetUp() override
	{
		BSXFixture::SetUp();
		Reset();
	}
	void TearDown() override
	{
		Reset();
		BSXFixture::TearDown();
	}
	static void Reset()
	{
		ResetEngineInfoTables();
		ResetBSXBridges();
		RestoreDefaultCurrencies();
		ResetTrainListOrder();
	}
	BSXLoadedFile *Apply(const Action &a)
	{
		last = std::make_unique<BSXEntry>("p.bsx");
		return Run(*last, BSXStart(0x50505050).Add(a));
	}
	std::unique_ptr<BSXEntry> last;
};

/** Action 0x00: one property for IDs from `first`, one value of `width` bytes each. */
Action Prop(uint feature, uint first, uint prop, std::vector<uint32> values, uint width)
{
	Action a(0x00);
	a.U8(feature).U8(1).U8((uint32)values.size()).U8(first).U8(prop);
	for (uint32 v : values) {
		if (width == 1) a.U8(v);
		if (width == 2) a.U16(v);
		if (width == 4) a.U32(v);
	}
	return a;
}

TEST_F(BSXPropertyTest, VehicleKindsTable)
{
	struct Row {
		const char *name;
		Action action;
		std::function<uint32()> read;
		uint32 want;
	} rows[] = {
	    {"road speed", Prop(1, 4, 0x08, {77}, 1), [] { return (uint32)_road_vehicle_info[4].max_speed; }, 77},
	    {"road sprite 0xFF is the file's", Prop(1, 4, 0x0E, {0xFF}, 1), [] { return (uint32)_road_vehicle_info[4].image_index; }, 0xFD},
	    {"road sprite halved", Prop(1, 4, 0x0E, {0x10}, 1), [] { return (uint32)_road_vehicle_info[4].image_index; }, 8},
	    {"road refit mask", Prop(1, 4, 0x16, {0x1234}, 4), [] { return _engine_info[120].refit_cargo_mask; }, 0x1234},
	    {"ship capacity is a word", Prop(2, 1, 0x0D, {0x1234}, 2), [] { return (uint32)_ship_vehicle_info[1].capacity; }, 0x1234},
	    {"ship common: model life", Prop(2, 1, 0x04, {44}, 1), [] { return (uint32)_engine_info[205].flat_phase_years; }, 44},
	    {"aircraft passengers", Prop(3, 0, 0x0F, {300}, 2), [] { return (uint32)_aircraft_vehicle_info[0].passenger_capacity; }, 300},
	    {"aircraft full date", Prop(3, 0, 0x1A, {800000}, 4), [] { return (uint32)_engine_info[215].intro_base_day; }, 800000},
	    {"train list position", Prop(0, 5, 0x1A, {2}, 1), [] { return (uint32)GetTrainEngineAtSlot(2); }, 5},
	};
	for (Row &r : rows) {
		SCOPED_TRACE(r.name);
		Reset();
		Apply(r.action);
		EXPECT_EQ(r.read(), r.want);
	}
	/* Moving engine 5 before engine 2: 0, 1, 5, 2, 3, 4, 6, ... */
	std::vector<uint> order;
	for (uint i = 0; i < 8; i++)
		order.push_back(GetTrainEngineAtSlot(i));
	EXPECT_EQ(order, (std::vector<uint>{0, 1, 5, 2, 3, 4, 6, 7}));
	EXPECT_EQ(GetTrainSlotOfEngine(2), 3u);
	EXPECT_EQ(GetTrainSlotOfEngine(200), 200u) << "no train: as it is";
}

TEST_F(BSXPropertyTest, AircraftKindBits)
{
	_aircraft_vehicle_info[1].subtype = AIR_CTOL | AIR_FAST;
	Apply(Prop(3, 1, 0x09, {0}, 1));
	EXPECT_EQ(_aircraft_vehicle_info[1].subtype, 0) << "a helicopter is no large aeroplane either";
	Apply(Prop(3, 1, 0x09, {1}, 1));
	Apply(Prop(3, 1, 0x0A, {1}, 1));
	EXPECT_EQ(_aircraft_vehicle_info[1].subtype, AIR_CTOL | AIR_FAST);
	Apply(Prop(3, 1, 0x0A, {0}, 1));
	EXPECT_EQ(_aircraft_vehicle_info[1].subtype, AIR_CTOL);
	/* Property 0x10 is no aircraft property: it consumes nothing, its value is read as the next property. */
	Apply(Action(0x00).U8(3).U8(2).U8(1).U8(1).U8(0x10).U8(0x0C).U8(99));
	EXPECT_EQ(_aircraft_vehicle_info[1].max_speed, 99);
}

TEST_F(BSXPropertyTest, BridgesAndCurrencies)
{
	Apply(Action(0x00).U8(6).U8(2).U8(1).U8(3).U8(0x08).U8(30).U8(0x0C).U16(250));
	EXPECT_EQ(_bridge_specs[3].intro_year, 1950);
	EXPECT_EQ(_bridge_specs[3].speed, 250);
	Apply(Prop(6, 3, 0x0F, {9000000}, 4));
	EXPECT_EQ(_bridge_specs[3].intro_year, 5000000) << "clamped";
	/* Sprite tables: table 1 kept, table 9 read and dropped. */
	Action tables = Action(0x00).U8(6).U8(1).U8(1).U8(4).U8(0x0D).U8(1).U8(1);
	for (uint i = 0; i < 32; i++)
		tables.U32(1000 + i);
	Apply(tables);
	ASSERT_NE(_bridge_specs[4].sprite_tables, nullptr);
	EXPECT_EQ(_bridge_specs[4].sprite_tables[0], nullptr);
	ASSERT_NE(_bridge_specs[4].sprite_tables[1], nullptr);
	EXPECT_EQ(_bridge_specs[4].sprite_tables[1][31], 1031u);
	Action far = Action(0x00).U8(6).U8(1).U8(1).U8(5).U8(0x0D).U8(9).U8(1);
	for (uint i = 0; i < 32; i++)
		far.U32(7);
	Apply(far);
	EXPECT_EQ(_bridge_specs[5].sprite_tables, nullptr);
	/* Tables cut short: nothing past the action is read. */
	Apply(Action(0x00).U8(6).U8(1).U8(1).U8(6).U8(0x0D).U8(0).U8(1).U32(5));
	EXPECT_EQ(_bridge_specs[6].sprite_tables, nullptr);
	/* Bridge 12 is the last: 12 and 13 are refused together. */
	const BridgeSpec before = _bridge_specs[12];
	Apply(Prop(6, 12, 0x09, {1, 1}, 1));
	EXPECT_EQ(_bridge_specs[12].min_length, before.min_length);
	ResetBSXBridges();
	EXPECT_EQ(_bridge_specs[4].sprite_tables, nullptr);

	/* Currency 1 of the file's numbering is the dollar: rate, symbol, options. */
	Apply(Action(0x00).U8(8).U8(3).U8(1).U8(1).U8(0x0B).U32(5000).U8(0x0D).U32(0x21213D3D).U8(0x0C).U16(0x12E));
	const CurrencyEntry &c = _currency_table[ConvertBSXCurrencyId(1)];
	EXPECT_EQ(c.rate, 5);
	EXPECT_STREQ(c.prefix, "==!!");
	EXPECT_EQ(c.separator, '.');
	EXPECT_EQ(c.symbol_pos, 1);
	/* A currency past the table consumes its value all the same. */
	Apply(Action(0x00).U8(8).U8(2).U8(1).U8(40).U8(0x0F).U16(2000).U8(0x08).U8(7));
	EXPECT_EQ(_price_multipliers[40], 7);
}

TEST_F(BSXPropertyTest, StationDesignsAndTheirLayouts)
{
	/* Design 0: class 'ABCD', two tile layouts (one with a part, one plain), platform layouts 2 x 1 and 1 x 2. */
	Action a(0x00);
	a.U8(4).U8(3).U8(1).U8(0).U8(0x08).U32(0x44434241);
	a.U8(0x09).U8(2).U32(1012).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U32(0x80004123).U8(0x80).U32(0);
	a.U8(0x0E).U8(2).U8(1).U8(1).U8(2).U8(1).U8(2).U8(3).U8(4).U8(0).U8(0);
	BSXEntry e("st.bsx");
	ExtensionWriter w = BSXStart(0x5354);
	w.Add(a);
	/* Design 1 copies both from design 0, then gets layouts of its own: design 0 keeps its own. */
	w.Add(Action(0x00).U8(4).U8(3).U8(1).U8(1).U8(0x08).U32(0x44434241).U8(0x0A).U8(0).U8(0x0F).U8(0));
	w.Add(Action(0x00).U8(4).U8(1).U8(1).U8(1).U8(0x09).U8(1).U32(99));
	/* Undefined designs are not changed; a layout cut short changes nothing. */
	w.Add(Action(0x00).U8(4).U8(1).U8(1).U8(7).U8(0x0B).U8(1));
	w.Add(Action(0x00).U8(4).U8(1).U8(1).U8(0).U8(0x09).U8(1).U32(5).U8(1).U8(2));
	BSXLoadedFile *f = Run(e, w);
	ASSERT_NE(f->stations, nullptr);
	const StationSpec *s0 = f->stations[0];
	ASSERT_NE(s0, nullptr);
	ASSERT_EQ(s0->tiles, 2u);
	EXPECT_EQ(s0->renderdata[0].ground_sprite, 1012u);
	const DrawTileSeqStruct &part = s0->renderdata[0].seq[0];
	EXPECT_EQ(part.delta_x, 1);
	EXPECT_EQ(part.size_z, 6);
	EXPECT_EQ(part.image, 0xC0000123u) << "bit 31 moved to 30, bit 14 to 31";
	EXPECT_EQ((uint8)s0->renderdata[0].seq[1].delta_x, 0x80);
	EXPECT_EQ((uint8)s0->renderdata[1].seq[0].delta_x, 0x80) << "a ground of 0 has no parts";
	ASSERT_EQ(s0->lengths, 2);
	EXPECT_EQ(s0->platforms[0], 2);
	EXPECT_EQ(s0->platforms[1], 1);
	ASSERT_NE(s0->layouts[1][0], nullptr);
	EXPECT_EQ(s0->layouts[1][0][1], 2);
	EXPECT_EQ(s0->layouts[0][1][1], 4);
	EXPECT_EQ(s0->layouts[0][0], nullptr);
	const StationSpec *s1 = f->stations[1];
	ASSERT_NE(s1, nullptr);
	ASSERT_EQ(s1->tiles, 1u);
	EXPECT_EQ(s1->renderdata[0].ground_sprite, 99u);
	EXPECT_EQ(s1->layouts[0][1][0], 3) << "copied platform layouts";
	EXPECT_NE(s1->layouts[0][1], s0->layouts[0][1]) << "a copy of its own";
	EXPECT_EQ(f->stations[7], nullptr);
}

TEST_F(BSXPropertyTest, RefitMasksAfterLoading)
{
	_opt.landscape = 0;
	_bsx_game_list = nullptr;
	LoadAllBSXFiles(9000, 10);
	const uint32 plain = _engine_info[2].refit_cargo_mask;
	/* Engine 2: passengers and mail classes (0x1, 0x4) allowed, the mail class not; engine 6: a mask of its own. */
	ExtensionWriter w = BSXStart(0x52454649);
	w.Add(Action(0x00).U8(0).U8(2).U8(1).U8(2).U8(0x28).U16(0x03).U8(0x29).U16(0x02));
	w.Add(Prop(0, 6, 0x1D, {0xFFFF0020}, 4));
	dir.Write("t/r.bsx", w.Finish());
	BSXEntry e("t/r.bsx");
	_bsx_game_list = &e.c;
	LoadAllBSXFiles(9000, 10);
	EXPECT_EQ(_engine_info[2].refit_cargo_mask, (_orig_engine_info[2].refit_cargo_mask ^ 0x1u) & 0x7FF);
	EXPECT_EQ(_engine_info[6].refit_cargo_mask, 0x20u) << "the file's mask, cut to the climate";
	/* Without mask and classes: the kind's default, cut to the climate; a mask of its own is only cut. */
	EXPECT_EQ(_engine_info[208].refit_cargo_mask, 0x7FFFFF6u & 0x7FF);
	EXPECT_EQ(_engine_info[206].refit_cargo_mask, 0x0801FFFAu & 0x7FF);
	EXPECT_EQ(_engine_info[ROAD_ENGINES_INDEX].refit_cargo_mask, 0u);
	for (uint i = 0; i < NUM_TRAIN_ENGINES; i++) {
		if (_orig_engine_info[i].refit_cargo_mask != 0 || i == 2 || i == 6) continue;
		const RailVehicleInfo &rvi = _rail_vehicle_info[i];
		uint32 want = rvi.capacity != 0 && !(rvi.info_flags & RVI_WAGON) ? 0x7F6FFF7u & 0x7FF : 0;
		EXPECT_EQ(_engine_info[i].refit_cargo_mask, want) << "engine " << i;
	}
	/* The next load starts from the built-in tables again. */
	_bsx_game_list = nullptr;
	LoadAllBSXFiles(9000, 10);
	EXPECT_EQ(_engine_info[2].refit_cargo_mask, plain);
}

} // namespace
