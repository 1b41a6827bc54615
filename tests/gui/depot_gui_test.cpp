/** @file depot_gui_test.cpp The depot window on a real depot: layout, hit tests, dragging trains apart and together, selling. */
#include "gui_fixture.h"

#include "gui/build_vehicle_gui.h"
#include "gui/depot_gui.h"
#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "gui/vehicle_image.h"
#include "vehicle/order.h"
#include "window/widget.h"
#include "world/track.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gui_test;

namespace {

class DepotWindow : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		engine = FindEngine(false);
		wagon = FindEngine(true, 0, 255, false, 0);
		ASSERT_NE(engine, 0xFFFFu);
		ASSERT_NE(wagon, 0xFFFFu);
	}
	/** A train of an engine and n wagons, stopped in the depot. */
	Vehicle *Train(uint wagons)
	{
		Vehicle *head = BuyStopped(engine);
		for (uint i = 0; i < wagons; i++) {
			Vehicle *w = BuyStopped(wagon);
			EXPECT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)GetEndOfVehicleChain(head)->index << 16, 0)));
		}
		return head;
	}
	GuiWindow *Open()
	{
		GuiWindow *w = ShowDepotWindow(depot, VEH_Train);
		Paint();
		return w;
	}
	uint engine = 0xFFFF, wagon = 0xFFFF;
};

} // namespace

/* A train depot opens grown to its minimum size, named by its tile; another company's depot keeps only the harmless buttons. */
TEST_F(DepotWindow, OpensOnceAndDisablesActionsInAForeignDepot)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->window_class, WCLS_DEPOT);
	EXPECT_EQ(w->window_number, depot);
	EXPECT_EQ(w->width, 361);
	EXPECT_EQ(w->height, 122);
	EXPECT_EQ(w->min_width, 361);
	EXPECT_EQ(ShowDepotWindow(depot, VEH_Train), w) << "a second click raises the same window";
	for (uint i : {3u, 4u, 5u, 6u, 10u, 11u, 14u, 15u})
		EXPECT_FALSE(IsWidgetDisabled(w, i)) << i;

	_interactive_player = (Owner)(company + 1);
	Paint();
	for (uint i : {3u, 4u, 5u, 6u, 10u, 11u, 14u, 15u})
		EXPECT_TRUE(IsWidgetDisabled(w, i)) << i;
	EXPECT_FALSE(IsWidgetDisabled(w, 12));
	EXPECT_FALSE(IsWidgetDisabled(w, 13));
}

/* What each point of the matrix hits: the unit number and flag left of a train, its parts, past its end, a free
 * wagon chain, the empty row and the points outside the rows. */
TEST_F(DepotWindow, HitTestOfTrainsAndFreeWagons)
{
	Vehicle *head = Train(2);
	Vehicle *free_wagon = BuyStopped(wagon);
	ASSERT_TRUE(IsFreeWagon(free_wagon));
	GuiWindow *w = Open();
	const Vehicle *w1 = head->next, *w2 = head->next->next;
	/* A third wagon marked as an articulated part of the second: hits on it take the second. */
	Vehicle *tail = BuyStopped(wagon);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, tail->index | (uint32)w2->index << 16, 0)));
	tail->subtype |= TRAIN_SUB_ARTIC;
	struct Case {
		int x, y;
		int result;
		const Vehicle *veh, *head;
	} cases[] = {
	    {5, 21, DEPOT_HIT_OPEN, head, head},
	    {12, 21, DEPOT_HIT_OPEN, head, head},
	    {13, 21, DEPOT_HIT_START_STOP, head, head},
	    {22, 21, DEPOT_HIT_START_STOP, head, head},
	    {23, 21, DEPOT_HIT_VEHICLE, head, head},
	    {51, 21, DEPOT_HIT_VEHICLE, head, head},
	    {52, 21, DEPOT_HIT_VEHICLE, w1, head},
	    {95, 21, DEPOT_HIT_VEHICLE, w2, head},
	    {120, 21, DEPOT_HIT_VEHICLE, w2, head},
	    {139, 21, DEPOT_HIT_VEHICLE, nullptr, head},
	    {60, 35, DEPOT_HIT_VEHICLE, free_wagon, free_wagon},
	    {60, 49, DEPOT_HIT_VEHICLE, nullptr, nullptr},
	    {60, 13, DEPOT_HIT_NOTHING, nullptr, nullptr},
	    {60, 14 + 6 * 14, DEPOT_HIT_NOTHING, nullptr, nullptr},
	    {w->widgets[7].right + 1, 21, DEPOT_HIT_NOTHING, nullptr, nullptr},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
		const Vehicle *veh = nullptr, *h = nullptr;
		EXPECT_EQ(GetVehicleFromDepotWndPt(w, c.x, c.y, &veh, &h), c.result);
		if (c.result == DEPOT_HIT_NOTHING) continue;
		EXPECT_EQ(veh, c.veh);
		EXPECT_EQ(h, c.head);
	}
}

/* The view button before a train opens the train's view. */
TEST_F(DepotWindow, TheViewButtonOfATrainOpensItsView)
{
	Vehicle *head = Train(1);
	GuiWindow *w = Open();
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_VIEW, head->index), nullptr);
	Click(w, 5, 21);
	EXPECT_NE(LookupWindow(WCLS_VEHICLE_VIEW, head->index), nullptr);
}

/* Dragging parts: the first wagon onto its engine changes nothing, into the empty row it heads a chain of its own,
 * behind a train it joins at the end; with Ctrl the parts behind it come along. */
TEST_F(DepotWindow, DraggingTrainParts)
{
	Vehicle *head = Train(2);
	GuiWindow *w = Open();
	const uint16 engine_index = head->index, w1 = head->next->index, w2 = head->next->next->index;

	Drag(w, 60, 21, 30, 21);
	EXPECT_EQ(Chain(head), (std::vector<uint16>{engine_index, w1, w2}));
	EXPECT_EQ(_pointer_mode, POINTER_NONE);

	Paint();
	Drag(w, 95, 21, 60, 35);
	EXPECT_EQ(Chain(head), (std::vector<uint16>{engine_index, w1}));
	EXPECT_TRUE(IsFreeWagon(GetVehicle(w2)));

	Paint();
	Drag(w, 60, 35, 111, 21);
	EXPECT_EQ(Chain(head), (std::vector<uint16>{engine_index, w1, w2}));

	Paint();
	_ctrl_pressed = 1;
	Drag(w, 60, 21, 60, 35);
	_ctrl_pressed = 0;
	EXPECT_EQ(Chain(head), (std::vector<uint16>{engine_index}));
	EXPECT_EQ(Chain(GetVehicle(w1)), (std::vector<uint16>{w1, w2}));
}

/* Dropping a train on the sell button sells it with its orders put aside; the next train bought in this depot
 * gets them, unless another depot window opened in between. A failed sale keeps nothing aside. */
TEST_F(DepotWindow, SellingKeepsTheOrdersForTheNextPurchaseHere)
{
	const ::Depot *d = FindDepotAtTile(depot);
	ASSERT_NE(d, nullptr);
	const uint32 depot_order = OT_TO_DEPOT | (uint32)OFLAG_LISTED_DEPOT << 8 | (uint32)d->index << 16;
	Vehicle *head = Train(1);
	ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_INSERT_ORDER, head->index, depot_order)));
	GuiWindow *w = Open();
	const int64 before = s.Company(company).money64;
	const uint32 value = head->value + head->next->value;

	Drag(w, 30, 21, 295 + 56, 30); // the sell-the-chain button
	EXPECT_EQ(s.Company(company).money64, before + value);
	EXPECT_EQ(_stashed_orders_tile, depot);
	EXPECT_TRUE(s.Do(depot, CMD_BUY_RAIL_VEH, engine, 0, 1, AfterBuyRailEngine));
	EXPECT_EQ(GetVehicle(_new_vehicle_index)->order_count, 1);
	EXPECT_EQ(_stashed_orders_tile, 0u);

	/* The orders go only to a vehicle bought without another depot opened between. */
	ASSERT_TRUE(CommandSucceeded(Depot(10, 22, DIAGDIR_SOUTHWEST)));
	Paint();
	Drag(w, 30, 21, 295 + 56, 30);
	EXPECT_EQ(_stashed_orders_tile, depot);
	ShowDepotWindow(s.Tile(10, 22), VEH_Train);
	EXPECT_EQ(_stashed_orders_tile, 0u);
	EXPECT_TRUE(s.Do(depot, CMD_BUY_RAIL_VEH, engine, 0, 1, AfterBuyRailEngine));
	EXPECT_EQ(GetVehicle(_new_vehicle_index)->order_count, 0);

	/* A running train cannot be sold: nothing is kept aside. */
	Vehicle *runner = GetVehicle(_new_vehicle_index);
	ASSERT_TRUE(CommandSucceeded(s.Exec(runner->tile, CMD_INSERT_ORDER, runner->index, depot_order)));
	ASSERT_TRUE(Start(runner));
	CloseAllWindows();
	w = Open();
	Drag(w, 30, 21, 295 + 56, 30);
	EXPECT_TRUE(IsValidVehicleIndex(runner->index));
	EXPECT_EQ(_stashed_orders_tile, 0u);
}

/* A wagon bought where exactly one train stands joins it; with two trains it stays a free wagon. */
TEST_F(DepotWindow, ABoughtWagonJoinsTheOnlyTrain)
{
	Vehicle *head = BuyStopped(engine);
	EXPECT_TRUE(s.Do(depot, CMD_BUY_RAIL_VEH, wagon, 0, 1, AfterBuyRailWagon));
	EXPECT_EQ(Chain(head).size(), 2u);
	BuyStopped(engine);
	EXPECT_TRUE(s.Do(depot, CMD_BUY_RAIL_VEH, wagon, 0, 1, AfterBuyRailWagon));
	EXPECT_EQ(Chain(head).size(), 2u);
	EXPECT_TRUE(IsFreeWagon(GetVehicle(_new_vehicle_index)));
}

namespace {
std::vector<uint32> _cloned;
CommandResult RecordClone(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	if (flags & CMDF_EXECUTE) _cloned.push_back(p1 | p2 << 31);
	return 0;
}
} // namespace

/* In clone mode a train picked in the matrix is copied at the next frame (Ctrl shares); one sold before that frame
 * is not read at all. */
TEST_F(DepotWindow, ClonePicksAreTakenAtTheNextFrameAndCheckedFirst)
{
	s.SetCommand(CMD_DUPLICATE_VEHICLE, RecordClone);
	_cloned.clear();
	Vehicle *head = Train(1);
	GuiWindow *w = Open();
	Click(w, w->widgets[11].left + 5, w->widgets[11].top + 5);
	ASSERT_TRUE(IsWidgetLowered(w, 11));
	ASSERT_EQ(_placement.place_mode, PLACE_MODE_TILE);
	_ctrl_pressed = 1;
	Press(w, 60, 21);
	EXPECT_EQ(_picked_vehicle, head->index);
	EXPECT_TRUE(_cloned.empty());
	Release(w, 60, 21);
	_ctrl_pressed = 0;
	EXPECT_EQ(_cloned, (std::vector<uint32>{head->index | 1u << 31}));
	EXPECT_EQ(_picked_vehicle, INVALID_VEHICLE);
	EXPECT_FALSE(IsWidgetLowered(w, 11)) << "the placement ended";

	Click(w, w->widgets[11].left + 5, w->widgets[11].top + 5);
	Press(w, 30, 21);
	ASSERT_EQ(_picked_vehicle, head->index);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, head->index, 1)));
	Release(w, 30, 21);
	EXPECT_EQ(_cloned.size(), 1u);
	EXPECT_EQ(_picked_vehicle, INVALID_VEHICLE);
}

/* A sale by command ends a drag in the depot; a depot whose record went closes its window instead of drawing it. */
TEST_F(DepotWindow, SalesEndDragsAndAVanishedDepotClosesItsWindow)
{
	Vehicle *head = Train(0);
	GuiWindow *w = Open();
	Press(w, 30, 21);
	ASSERT_EQ(_pointer_mode, POINTER_DRAG_DROP);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, head->index, 1)));
	EXPECT_EQ(_pointer_mode, POINTER_NONE);
	Release(w, 30, 21);

	const uint32 serial = w->serial;
	::Depot *d = FindDepotAtTile(depot);
	d->tile = 0;
	Paint();
	Event(w, WEV_EVERY_FRAME);
	EXPECT_TRUE(w->serial != serial || !IsWindowOpen(w));
	d->tile = depot;
}

namespace {

/** The first engine of the slots the company can buy in the depot at the tile; the vehicle bought, or null. */
Vehicle *BuyFirst(corvane_test::Scenario &s, TileIndex tile, uint first, uint last, uint cmd, bool helicopter = false)
{
	for (uint e = first; e < last; e++) {
		if (cmd == CMD_BUILD_AIRCRAFT && (AircraftVehInfo(e)->subtype == 0) != helicopter) continue;
		if (CommandSucceeded(s.Exec(tile, cmd, e, 0))) return GetVehicle(_new_vehicle_index);
	}
	return nullptr;
}

} // namespace

/* Road vehicle cells: the left 17 pixels open the vehicle, pixels 17-23 start or stop it, the rest selects it;
 * points past the vehicles or the columns hit nothing. Aircraft cells: the image selects, left of it the upper part
 * opens and the lower part starts or stops. */
TEST_F(DepotWindow, HitTestOfRoadVehicleAndHangarCells)
{
	_patch_settings.max_roadveh = 500;
	_patch_settings.max_aircraft = 500;
	const TileIndex road_depot = s.Tile(20, 30);
	ASSERT_TRUE(CommandSucceeded(s.Exec(road_depot, CMD_CONSTRUCT_ROAD_DEPOT, 2, 0)));
	Vehicle *a = BuyFirst(s, road_depot, ROAD_ENGINES_INDEX, ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES, CMD_BUY_ROAD_VEH);
	ASSERT_NE(a, nullptr);
	ASSERT_TRUE(CommandSucceeded(s.Exec(road_depot, CMD_BUY_ROAD_VEH, a->engine, 0)));
	const Vehicle *b = GetVehicle(_new_vehicle_index);
	GuiWindow *w = ShowDepotWindow(road_depot, VEH_Road);
	EXPECT_EQ(w->width, 329);
	EXPECT_EQ(w->height, 96);
	Paint();
	struct Case {
		int x, y, result;
		const Vehicle *veh;
	} road[] = {
	    {0, 20, DEPOT_HIT_OPEN, a},           {16, 20, DEPOT_HIT_OPEN, a},          {17, 20, DEPOT_HIT_START_STOP, a},
	    {23, 20, DEPOT_HIT_START_STOP, a},    {24, 20, DEPOT_HIT_VEHICLE, a},       {55, 27, DEPOT_HIT_VEHICLE, a},
	    {56, 20, DEPOT_HIT_OPEN, b},          {80, 20, DEPOT_HIT_VEHICLE, b},       {112, 20, DEPOT_HIT_NOTHING, nullptr},
	    {10, 28, DEPOT_HIT_NOTHING, nullptr}, {10, 13, DEPOT_HIT_NOTHING, nullptr}, {300, 20, DEPOT_HIT_NOTHING, nullptr},
	};
	for (const Case &c : road) {
		SCOPED_TRACE(::testing::Message() << "road " << c.x << "," << c.y);
		const Vehicle *veh = nullptr;
		EXPECT_EQ(GetVehicleFromDepotWndPt(w, c.x, c.y, &veh, nullptr), c.result);
		if (c.result != DEPOT_HIT_NOTHING) {
			EXPECT_EQ(veh, c.veh);
		}
	}

	_this_year = 1995;
	_avail_airport_mask = 0x7F;
	_patch_settings.station_spread = 64;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 40), CMD_CONSTRUCT_AIRPORT, 6, 0)));
	const TileIndex hangar = s.Tile(31, 40);
	Vehicle *heli = BuyFirst(s, hangar, AIRCRAFT_ENGINES_INDEX, NUM_ENGINES, CMD_BUILD_AIRCRAFT, true);
	ASSERT_NE(heli, nullptr);
	GuiWindow *h = ShowDepotWindow(hangar, VEH_Aircraft);
	EXPECT_EQ(h->width, 345);
	EXPECT_EQ(h->height, 98);
	Paint();
	const Case air[] = {
	    {5, 20, DEPOT_HIT_OPEN, heli},     {11, 26, DEPOT_HIT_OPEN, heli},    {11, 27, DEPOT_HIT_START_STOP, heli},
	    {12, 20, DEPOT_HIT_VEHICLE, heli}, {73, 30, DEPOT_HIT_VEHICLE, heli}, {74, 20, DEPOT_HIT_NOTHING, nullptr},
	};
	for (const Case &c : air) {
		SCOPED_TRACE(::testing::Message() << "air " << c.x << "," << c.y);
		const Vehicle *veh = nullptr;
		EXPECT_EQ(GetVehicleFromDepotWndPt(h, c.x, c.y, &veh, nullptr), c.result);
		if (c.result != DEPOT_HIT_NOTHING) {
			EXPECT_EQ(veh, c.veh);
		}
	}
}


/* In every kind of depot the matrix is as wide as its columns, its last column ends before the scrollbar, and the
 * window's face is wholly covered by its widgets, as opened and after growing; a vehicle dragged from any depot
 * stops being dragged when a command sells it. */
TEST_F(DepotWindow, EveryKindFillsItsFrameAndEndsDragsOnSale)
{
	const std::vector<KindDepot> kinds = DepotsOfEveryKind(Train(0));
	static constexpr uint cell_width[] = {1, 56, 90, 74};
	for (const KindDepot &k : kinds) {
		SCOPED_TRACE(::testing::Message() << "vehicle type " << (int)k.type);
		ASSERT_NE(k.v, nullptr);
		GuiWindow *w = ShowDepotWindow(k.tile, k.type);
		ASSERT_NE(w, nullptr);
		for (int grow = 0; grow < 2; grow++) {
			SCOPED_TRACE(grow ? "grown" : "as opened");
			const GuiWidget &m = w->widgets[7];
			const int columns = m.data & 0xFF, cw = (int)cell_width[k.type - VEH_Train];
			if (k.type != VEH_Train) {
				EXPECT_EQ(m.right - m.left + 1, columns * cw);
			}
			EXPECT_LE(m.left + columns * cw - 1, m.right);
			EXPECT_LT(m.right, w->widgets[8].left);
			EXPECT_LE(w->left + w->width, 640);
			EXPECT_LE(w->top + w->height, 480);
			EXPECT_EQ(UncoveredPixels(w), 0);
			Grow(w, (int)w->resize_step_x, 2 * (int)w->resize_step_y);
		}
		Paint();
		Press(w, 30, 20);
		ASSERT_EQ(_pointer_mode, POINTER_DRAG_DROP);
		ASSERT_TRUE(CommandSucceeded(s.Exec(k.tile, k.sell_cmd, k.v->index, 0)));
		EXPECT_EQ(_pointer_mode, POINTER_NONE);
		Release(w, 30, 20);
		CloseWindow(w);
	}
}

/* A vehicle shows as old from the first day of its last year of life on: in the depot window its unit number and in its
 * details window its age change colour exactly there, and stay changed past the end of its life. */
TEST_F(DepotWindow, TheOldAgeMarkerStartsOnTheFirstDayOfTheLastYear)
{
	Vehicle *v = Train(0);
	ASSERT_NE(v, nullptr);
	const int32 life = v->lifespan_days;
	ASSERT_GT(life, 800);
	ASSERT_EQ(life % 366, 0);
	GuiWindow *depot_window = Open();
	ASSERT_NE(depot_window, nullptr);
	OpenVehicleDetailsWindow(v);
	GuiWindow *details = LookupWindow(WCLS_VEHICLE_DETAILS, v->index);
	ASSERT_NE(details, nullptr);
	auto pixels_at = [&](const GuiWindow *w, int32 age) {
		v->age = age;
		MarkWholeScreenDirty();
		Paint();
		std::vector<uint8> out;
		for (int y = w->top; y < w->top + w->height; y++)
			out.insert(out.end(), screen.begin() + y * W + w->left, screen.begin() + y * W + w->left + w->width);
		return out;
	};
	/* Pairs of ages that print the same digits (years of age in the details window): they look alike exactly when
	 * both or neither are in the last year. */
	struct Pair {
		int32 a, b;
		bool alike;
	} pairs[] = {
	    {life - 366, life - 365, false}, // the last day before the last year, and its first day
	    {life - 365, life - 1, true},    // the whole last year
	    {life, life + 365, true},        // past the end of life
	    {life - 732, life - 367, true},  // a year before
	};
	for (const GuiWindow *w : {(const GuiWindow *)depot_window, (const GuiWindow *)details}) {
		SCOPED_TRACE(testing::Message() << "window class " << (int)w->window_class);
		for (const Pair &p : pairs)
			EXPECT_EQ(pixels_at(w, p.a) == pixels_at(w, p.b), p.alike) << p.a << " and " << p.b << " of " << life;
	}
	/* The depot window prints only the unit number: young and old each look one way whatever the age. */
	EXPECT_EQ(pixels_at(depot_window, 0), pixels_at(depot_window, life - 366));
	EXPECT_EQ(pixels_at(depot_window, life - 365), pixels_at(depot_window, life + 1000));
}
