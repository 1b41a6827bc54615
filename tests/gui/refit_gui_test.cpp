/** @file refit_gui_test.cpp The refit list of mixed trains and extension subtypes, and the refit window on real vehicles. */
#include "gui_fixture.h"

#include "core/cargo_table.h"
#include "gui/refit_gui.h"
#include "gui/vehicle_gui.h"
#include "vehicle/order.h"
#include "world/depot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace gui_test;

namespace {

class RefitWindow : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		engine = FindEngine(false);
		passenger_wagon = FindEngine(true, 0, 255, false, 0);
		mail_wagon = FindEngine(true, 0, 255, false, 2);
		ASSERT_NE(engine, 0xFFFFu);
		ASSERT_NE(passenger_wagon, 0xFFFFu);
		ASSERT_NE(mail_wagon, 0xFFFFu);
		saved_info = _engine_info;
	}
	void TearDown() override
	{
		_engine_info = saved_info;
		GuiWorld::TearDown();
	}
	/** The refit mask naming these cargo slots of the running climate. */
	static uint32 MaskOf(std::initializer_list<uint> cargos)
	{
		uint32 mask = 0;
		for (uint c : cargos)
			mask |= 1u << _global_cargo_id[_opt.landscape][c];
		return mask;
	}
	/** An engine with the wagons behind it, stopped in the depot. */
	Vehicle *Train(std::initializer_list<uint> wagons)
	{
		Vehicle *head = BuyStopped(engine);
		for (uint e : wagons) {
			Vehicle *w = BuyStopped(e);
			EXPECT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)GetEndOfVehicleChain(head)->index << 16, 0)));
		}
		return head;
	}
	static std::vector<std::pair<uint, uint>> Items(const RefitList *list)
	{
		std::vector<std::pair<uint, uint>> out;
		for (uint32 i = 0; i < list->count; i++)
			out.emplace_back(list->items[i].cargo, list->items[i].string);
		return out;
	}
	static bool DrewText(GuiWindow *w, const std::string &part)
	{
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.text.find(part) != std::string::npos) return true;
		return false;
	}
	static void SelectRow(GuiWindow *w, int row) { Click(w, 50, 28 + row * 14 + 5); }
	static void PressRefit(GuiWindow *w) { Click(w, 100, 167); }

	uint engine = 0xFFFF, passenger_wagon = 0xFFFF, mail_wagon = 0xFFFF;
	std::array<EngineBaseInfo, NUM_ENGINES> saved_info{};
};

/* Three named subtypes, then nothing more. */
uint16 ThreeSubtypes(uint, const Vehicle *part)
{
	return part->cargo_variant < 3 ? (uint16)(0x40 + part->cargo_variant) : 0xFFFF;
}
/* A different text for every cargo and subtype of every part: nothing folds together. */
uint16 EverySubtypeNamed(uint, const Vehicle *part)
{
	return (uint16)((part->index & 1) << 8 | part->cargo_type << 4 | part->cargo_variant);
}

} // namespace

/* An engine without capacity offers nothing; two wagon kinds that share a cargo list it once, in the order the parts
 * and their mask bits come. */
TEST_F(RefitWindow, MixedTrainListsEveryCargoOnce)
{
	_engine_info[engine].refit_cargo_mask = MaskOf({0, 5});
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0, 2});
	_engine_info[mail_wagon].refit_cargo_mask = MaskOf({2, 5});
	Vehicle *head = Train({passenger_wagon, mail_wagon, passenger_wagon});
	ASSERT_EQ(head->capacity, 0) << "the engine carries nothing";
	RefitList *list = GetRefitList(head);
	const std::vector<std::pair<uint, uint>> expected = {{0, 0xFFFF}, {2, 0xFFFF}, {5, 0xFFFF}};
	EXPECT_EQ(Items(list), expected);
	for (uint32 i = 0; i < list->count; i++) {
		EXPECT_EQ(list->items[i].subtype, 0);
		EXPECT_EQ(list->items[i].engine, 0xFFFF);
	}
	FreeRefitList(list);
}

/* With the subtype callback each cargo gets subtype 0 and every named one after it, a text already listed for the cargo
 * not again; the part's own cargo and subtype are as before afterwards. */
TEST_F(RefitWindow, ExtensionSubtypesAreListedOncePerText)
{
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0, 2});
	_engine_info[passenger_wagon].extension_callbacks |= 0x20;
	Vehicle *head = Train({passenger_wagon, passenger_wagon});
	Vehicle *wagon = head->next;
	wagon->cargo_variant = 7;
	const uint8 cargo = wagon->cargo_type;
	RefitList *list = GetRefitList(head, ThreeSubtypes);
	const std::vector<std::pair<uint, uint>> expected = {{0, 0x40}, {0, 0x41}, {0, 0x42}, {2, 0x40}, {2, 0x41}, {2, 0x42}};
	EXPECT_EQ(Items(list), expected) << "the second wagon's answers are the same texts";
	EXPECT_EQ(list->items[1].subtype, 1);
	EXPECT_EQ(list->items[1].engine, passenger_wagon);
	EXPECT_EQ(wagon->cargo_type, cargo);
	EXPECT_EQ(wagon->cargo_variant, 7);
	FreeRefitList(list);

	/* No answer at all still lists subtype 0, once; an answer of 0xFF is no answer. */
	list = GetRefitList(head, [](uint, const Vehicle *) -> uint16 { return 0xFF; });
	const std::vector<std::pair<uint, uint>> plain = {{0, 0xFFFF}, {2, 0xFFFF}};
	EXPECT_EQ(Items(list), plain);
	FreeRefitList(list);
}

/* Two parts offering twelve cargos of sixteen subtypes each would make 384 choices: the list stops at its 256. */
TEST_F(RefitWindow, SubtypesOfTwoPartsStopAtTheListsEnd)
{
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
	_engine_info[passenger_wagon].extension_callbacks |= 0x20;
	Vehicle *head = Train({passenger_wagon, passenger_wagon});
	ASSERT_NE(head->next->index & 1, head->next->next->index & 1);
	RefitList *list = GetRefitList(head, EverySubtypeNamed);
	EXPECT_EQ(list->count, MAX_REFIT_ITEMS);
	FreeRefitList(list);
}

/* The window lists the train's cargos, shows the chosen one's capacity and cost, refits with it and closes. */
TEST_F(RefitWindow, RefitsTheTrainAndCloses)
{
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0, 2});
	Vehicle *head = Train({passenger_wagon, passenger_wagon});
	ShowVehicleRefitWindow(head, 255);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_REFIT, head->index);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 240);
	EXPECT_EQ(w->height, 174);
	EXPECT_EQ(w->vscroll.count, 2);
	EXPECT_FALSE(DrewText(w, "New capacity")) << "nothing chosen yet";
	PressRefit(w);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_REFIT, head->index), w) << "nothing chosen: nothing to do";

	SelectRow(w, 1);
	EXPECT_TRUE(DrewText(w, "New capacity")) << "mail";
	SelectRow(w, 5);
	EXPECT_FALSE(DrewText(w, "New capacity")) << "a row beyond the list chooses nothing";
	PressRefit(w);
	EXPECT_EQ(head->next->cargo_type, 0);

	SelectRow(w, 1);
	Paint();
	PressRefit(w);
	EXPECT_EQ(head->next->cargo_type, 2);
	EXPECT_EQ(head->next->next->cargo_type, 2);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_REFIT, head->index), nullptr);
}

/* A refit that fails (the train is not stopped in a depot) leaves the window open. */
TEST_F(RefitWindow, AFailedRefitKeepsTheWindow)
{
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0, 2});
	Vehicle *head = Train({passenger_wagon});
	ShowVehicleRefitWindow(head, 255);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_REFIT, head->index);
	ASSERT_NE(w, nullptr);
	ASSERT_TRUE(Start(head));
	s.RunTicks(40);
	SelectRow(w, 1);
	Paint();
	EXPECT_FALSE(DrewText(w, "New capacity")) << "the cost query fails too";
	PressRefit(w);
	EXPECT_EQ(head->next->cargo_type, 0);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_REFIT, head->index), w);
}

/* Opened from the orders window the choice becomes the refit of that order, and the vehicle keeps its cargo. */
TEST_F(RefitWindow, AnOrdersRefitGoesIntoTheOrder)
{
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0, 2});
	Vehicle *head = Train({passenger_wagon});
	const uint32 depot_order = OT_TO_DEPOT | (uint32)OFLAG_LISTED_DEPOT << 8 | (uint32)FindDepotAtTile(depot)->index << 16;
	ASSERT_TRUE(CommandSucceeded(s.Exec(head->tile, CMD_INSERT_ORDER, head->index, depot_order)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(head->tile, CMD_INSERT_ORDER, head->index | 1u << 16, depot_order)));
	ShowVehicleRefitWindow(head, 1);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_REFIT, head->index);
	ASSERT_NE(w, nullptr);
	SelectRow(w, 1);
	Paint();
	PressRefit(w);
	EXPECT_EQ(GetOrderAt(head, 1)->refit_cargo, 2);
	EXPECT_EQ(GetOrderAt(head, 0)->refit_cargo, CARGO_NO_REFIT);
	EXPECT_EQ(head->next->cargo_type, 0);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_REFIT, head->index), nullptr);
}

/* A wagon added while the window is open shows up at the next redraw; a sold train closes the window. */
TEST_F(RefitWindow, FollowsTheTrainsParts)
{
	_engine_info[passenger_wagon].refit_cargo_mask = MaskOf({0});
	_engine_info[mail_wagon].refit_cargo_mask = MaskOf({2, 5});
	Vehicle *head = Train({passenger_wagon});
	ShowVehicleRefitWindow(head, 255);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_REFIT, head->index);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->vscroll.count, 1);
	Vehicle *added = BuyStopped(mail_wagon);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, added->index | (uint32)GetEndOfVehicleChain(head)->index << 16, 0)));
	Paint();
	EXPECT_EQ(w->vscroll.count, 3);

	ASSERT_TRUE(CommandSucceeded(s.Exec(head->tile, CMD_SELL_OFF_RAIL_VEH, head->index, 1)));
	Paint();
	Frame();
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_REFIT, head->index), nullptr);
}
