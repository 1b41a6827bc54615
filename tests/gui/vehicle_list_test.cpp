/** @file vehicle_list_test.cpp The vehicle lists: the ten criteria both ways, window numbers and the commands of the buttons. */
#include "gui_fixture.h"

#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "vehicle/vehicle_cmd.h"
#include "window/widget.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gui_test;

namespace {

class VehicleLists : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		engine = FindEngine(false);
		ASSERT_NE(engine, 0xFFFFu);
	}
	std::vector<uint16> SortedUnits(std::vector<const Vehicle *> list, uint criterion, bool descending)
	{
		SortVehicleList(list.data(), (uint)list.size(), criterion, descending);
		std::vector<uint16> units;
		for (const Vehicle *v : list)
			units.push_back(v->unit_number);
		return units;
	}
	bool Rename(const Vehicle *v, const char *name)
	{
		_pending_command_text = name;
		return CommandSucceeded(s.Exec(0, CMD_SET_VEHICLE_NAME, v->index, 0));
	}
	uint engine = 0xFFFF;
};

std::vector<uint32> _commands;
CommandResult RecordCommand(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	if (flags & CMDF_EXECUTE) {
		_commands.push_back(p1);
		_commands.push_back(p2);
	}
	return 0;
}

} // namespace

/* Every criterion in both directions over six trains with ties, two names and one train away from the depot: equal
 * values fall back to the unit number, and a descending sort is the exact reverse. A rename sorts by the new name. */
TEST_F(VehicleLists, TenCriteriaBothWaysWithTheUnitNumberTieBreak)
{
	std::vector<const Vehicle *> trains;
	const int32 ages[] = {300, 100, 100, 500, 200, 100};
	const int32 profits[] = {5, -3, 5, 0, 7, 5};
	const uint16 reliabilities[] = {10, 20, 10, 30, 20, 10};
	const uint32 values[] = {100, 200, 100, 50, 300, 100};
	for (uint i = 0; i < 6; i++) {
		Vehicle *v = BuyStopped(engine);
		ASSERT_NE(v, nullptr);
		ASSERT_EQ(v->unit_number, i + 1);
		v->age = ages[i];
		v->year_profit = profits[i];
		v->prior_year_profit = (int32)i + 1;
		v->reliability = reliabilities[i];
		v->value = values[i];
		trains.push_back(v);
	}
	ASSERT_TRUE(Rename(trains[2], "Alpha"));
	ASSERT_TRUE(Rename(trains[4], "Beta"));
	using U = std::vector<uint16>;
	const U ascending[10] = {
	    {1, 2, 3, 4, 5, 6}, {1, 2, 4, 6, 3, 5}, {2, 3, 6, 5, 1, 4}, {2, 4, 1, 3, 6, 5}, {1, 2, 3, 4, 5, 6},
	    {1, 2, 3, 4, 5, 6}, {1, 3, 6, 2, 5, 4}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {4, 1, 3, 6, 2, 5},
	};
	for (uint c = 0; c < 10; c++) {
		SCOPED_TRACE(c);
		EXPECT_EQ(SortedUnits(trains, c, false), ascending[c]);
		U reversed = ascending[c];
		std::reverse(reversed.begin(), reversed.end());
		EXPECT_EQ(SortedUnits(trains, c, true), reversed);
	}
	ASSERT_TRUE(Rename(trains[0], "Zed"));
	EXPECT_EQ(SortedUnits(trains, 1, false), (U{2, 4, 6, 3, 5, 1}));
}

/* The window number packs company, kind, type and parameter; lists of each type open at their sizes, a company
 * above 7 gets none, and another company's list hides the buttons. */
TEST_F(VehicleLists, WindowNumbersSizesAndForeignLists)
{
	struct Case {
		uint8 type, cls;
		uint16 station, order, depot;
		uint32 number;
		int width, height;
	} cases[] = {
	    {VEH_Train, WCLS_TRAIN_LIST, 0xFFFF, 0xFFFF, 0xFFFF, 0x8000, 325, 220},
	    {VEH_Road, WCLS_ROADVEH_LIST, 7, 0xFFFF, 0xFFFF, 0x8A00 | 7u << 16, 260, 220},
	    {VEH_Ship, WCLS_SHIP_LIST, 0xFFFF, 12, 0xFFFF, 0x9100 | 12u << 16, 260, 182},
	    {VEH_Aircraft, WCLS_AIRCRAFT_LIST, 5, 0xFFFF, 3, 0x9B00 | 3u << 16, 260, 182},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.cls);
		ShowVehicleListWindowLocal(company, c.type, c.station, c.order, c.depot);
		GuiWindow *w = LookupWindow(c.cls, c.number | company);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->width, c.width);
		EXPECT_EQ(w->height, c.height);
		EXPECT_EQ(w->min_height, c.height);
		EXPECT_EQ(VehicleListWindowNumber(company, c.type, (uint16)(c.number & 0x700), (uint16)(c.number >> 16)), c.number | company);
	}
	Paint();
	ShowVehicleListWindowLocal(8, VEH_Train, 0xFFFF, 0xFFFF, 0xFFFF);
	EXPECT_EQ(LookupWindow(WCLS_TRAIN_LIST, 0x8008), nullptr);

	ShowVehicleListWindowLocal(company + 1, VEH_Train, 0xFFFF, 0xFFFF, 0xFFFF);
	GuiWindow *foreign = LookupWindow(WCLS_TRAIN_LIST, 0x8000u | (company + 1u));
	ASSERT_NE(foreign, nullptr);
	for (uint i = 10; i <= 15; i++)
		EXPECT_TRUE(IsWidgetHidden(foreign, i)) << i;
	EXPECT_FALSE(IsWidgetHidden(foreign, 9));
}

/* The manage menu sends the listed vehicles for servicing (p2 low bits 3) or to stop in a depot (2); start and stop
 * all name the list; an empty list does nothing. */
TEST_F(VehicleLists, ManageMenuAndMassCommands)
{
	s.SetCommand(CMD_HEAD_TRAIN_TO_DEPOT, RecordCommand);
	s.SetCommand(CMD_HALT_RESUME_MANY, RecordCommand);
	_commands.clear();
	OpenCompanyVehicleList(company, 0xFFFF, VEH_Train);
	GuiWindow *w = LookupWindow(WCLS_TRAIN_LIST, VehicleListWindowNumber(company, VEH_Train, VLW_STANDARD, 0));
	ASSERT_NE(w, nullptr);
	Paint();
	EXPECT_TRUE(IsWidgetDisabled(w, 11));
	GuiEvent e{};
	e.kind = WEV_LIST_CHOSEN;
	e.button = 12;
	e.item = 1;
	CallWindowProc(w, &e);
	EXPECT_TRUE(_commands.empty());

	BuyStopped(engine);
	MarkVehicleListsForRebuild();
	Paint();
	EXPECT_FALSE(IsWidgetDisabled(w, 11));
	CallWindowProc(w, &e);
	e.item = 2;
	CallWindowProc(w, &e);
	Click(w, w->widgets[13].left + 3, w->widgets[13].top + 3);
	Click(w, w->widgets[14].left + 3, w->widgets[14].top + 3);
	EXPECT_EQ(_commands, (std::vector<uint32>{0, 3, 0, 2, 0, VEH_Train | 0x40u, 0, VEH_Train | 0x60u}));
}

/* A click on a listed vehicle opens its view. */
TEST_F(VehicleLists, AClickOnAListedVehicleOpensItsView)
{
	const Vehicle *v = BuyStopped(engine);
	OpenCompanyVehicleList(company, 0xFFFF, VEH_Train);
	GuiWindow *w = LookupWindow(WCLS_TRAIN_LIST, VehicleListWindowNumber(company, VEH_Train, VLW_STANDARD, 0));
	ASSERT_NE(w, nullptr);
	Paint();
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_VIEW, v->index), nullptr);
	Click(w, 20, 30);
	EXPECT_NE(LookupWindow(WCLS_VEHICLE_VIEW, v->index), nullptr);
}

/* A shared-orders list whose vehicles are all gone closes itself at its next rebuild instead of showing nothing under
 * a caption that counts them. */
TEST_F(VehicleLists, SharedOrdersListClosesWhenItsListIsGone)
{
	Vehicle *a = BuyStopped(engine), *b = BuyStopped(engine);
	const ::Depot *d = FindDepotAtTile(depot);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, a->index, OT_TO_DEPOT | 2u << 8 | (uint32)d->index << 16)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_COPY_OR_SHARE_ORDERS, b->index | (uint32)a->index << 16, 0)));
	OpenSharedOrderVehicleList(a, VEH_Train);
	const uint32 number = VehicleListWindowNumber(company, VEH_Train, VLW_SHARED_ORDERS, a->orders->index);
	GuiWindow *w = LookupWindow(WCLS_TRAIN_LIST, number);
	ASSERT_NE(w, nullptr);
	Paint();
	ASSERT_NE(LookupWindow(WCLS_TRAIN_LIST, number), nullptr);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, a->index, 1)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, b->index, 1)));
	MarkVehicleListsForRebuild();
	Paint();
	EXPECT_EQ(LookupWindow(WCLS_TRAIN_LIST, number), nullptr);
}

/* An open list of road vehicles or ships shows a bought vehicle at its next paint and drops a sold one, never drawing
 * the freed record. */
TEST_F(VehicleLists, BusAndShipListsFollowPurchasesAndSales)
{
	_patch_settings.max_roadveh = _patch_settings.max_ships = 500;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 30), CMD_CONSTRUCT_ROAD_DEPOT, DIAGDIR_SOUTHWEST)));
	MakeWater(s.Tile(40, 40), OWNER_SEA);
	MakeWater(s.Tile(41, 40), OWNER_SEA);
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(40, 40), CMD_CONSTRUCT_SHIP_DEPOT, 0)));
	struct Kind {
		uint8 type, cls;
		uint first_engine, engines;
		TileIndex depot;
		uint buy, sell;
	} kinds[] = {
	    {VEH_Road, WCLS_ROADVEH_LIST, ROAD_ENGINES_INDEX, NUM_ROAD_ENGINES, s.Tile(30, 30), CMD_BUY_ROAD_VEH, CMD_SELL_OFF_ROAD_VEH},
	    {VEH_Ship, WCLS_SHIP_LIST, SHIP_ENGINES_INDEX, NUM_SHIP_ENGINES, s.Tile(40, 40), CMD_BUY_SHIP, CMD_SELL_OFF_SHIP},
	};
	for (const Kind &k : kinds) {
		SCOPED_TRACE((int)k.type);
		uint e = k.first_engine;
		while (e < k.first_engine + k.engines && !CanPlayerBuildEngine(e, k.type, company))
			e++;
		ASSERT_LT(e, k.first_engine + k.engines);
		OpenCompanyVehicleList(company, 0xFFFF, k.type);
		GuiWindow *w = LookupWindow(k.cls, VehicleListWindowNumber(company, k.type, VLW_STANDARD, 0));
		ASSERT_NE(w, nullptr);
		Paint();
		EXPECT_EQ(w->vscroll.count, 0);
		ASSERT_TRUE(CommandSucceeded(s.Exec(k.depot, k.buy, e)));
		const uint16 bought = _new_vehicle_index;
		Paint();
		EXPECT_EQ(w->vscroll.count, 1) << "the bought vehicle is listed";
		ASSERT_TRUE(CommandSucceeded(s.Exec(k.depot, k.sell, bought)));
		Paint();
		EXPECT_EQ(w->vscroll.count, 0) << "the sold vehicle is gone from the list";
	}
}
