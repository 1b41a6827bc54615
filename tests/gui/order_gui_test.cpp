/** @file order_gui_test.cpp The orders window on a real train: orders given by clicks, where they go, hotkeys, copy and share. */
#include "gui_fixture.h"

#include "gui/depot_gui.h"
#include "gui/order_gui.h"
#include "gui/vehicle_gui.h"
#include "vehicle/order.h"
#include "window/widget.h"
#include "world/rail_map.h"
#include "world/track.h"
#include "world/water.h"
#include "world/waypoint.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

enum : uint { SKIP = 4, DELETE = 5, NON_STOP = 6, GOTO = 7, FULL_LOAD = 8, UNLOAD = 9, TRANSFER = 10, REFIT = 12 };

class OrdersWindow : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		engine = FindEngine(false);
		ASSERT_NE(engine, 0xFFFFu);
		train = BuyStopped(engine);
		ASSERT_NE(train, nullptr);
		wp_a = s.Tile(12, 20);
		wp_b = s.Tile(13, 20);
		ASSERT_TRUE(CommandSucceeded(s.Exec(wp_a, CMD_CONSTRUCT_WAYPOINT, 0, 0)));
		ASSERT_TRUE(CommandSucceeded(s.Exec(wp_b, CMD_CONSTRUCT_WAYPOINT, 0, 0)));
		depot2 = s.Tile(10, 22);
		ASSERT_TRUE(CommandSucceeded(Depot(10, 22, DIAGDIR_SOUTHWEST)));
	}
	GuiWindow *Open(const Vehicle *v)
	{
		OpenOrdersWindow(v);
		GuiWindow *w = LookupWindow(WCLS_VEHICLE_ORDERS, v->index);
		Paint();
		return w;
	}
	void ClickButton(GuiWindow *w, uint widget)
	{
		Click(w, w->widgets[widget].left + 3, w->widgets[widget].top + 3);
		Paint();
	}
	void ClickRow(GuiWindow *w, uint row)
	{
		Click(w, 20, 15 + 10 * (int)row + 4);
		Paint();
	}
	/** Go to, then a click on the tile as the placement delivers it. */
	void GiveOrder(GuiWindow *w, TileIndex tile)
	{
		ClickButton(w, GOTO);
		ASSERT_TRUE(IsWidgetLowered(w, GOTO));
		GuiEvent e{};
		e.kind = WEV_PLACE_AT_TILE;
		e.tile = tile;
		CallWindowProc(w, &e);
		Paint();
	}
	static std::vector<std::pair<uint8, uint16>> Orders(const Vehicle *v)
	{
		std::vector<std::pair<uint8, uint16>> out;
		const Order *o = v->orders;
		for (uint i = 0; i < v->order_count && o != nullptr; i++, o = o->next)
			out.emplace_back(o->type, o->destination);
		return out;
	}
	static bool Key(GuiWindow *w, uint16 code)
	{
		GuiEvent e{};
		e.kind = WEV_KEY;
		e.pass_on = 1;
		e.keycode = code;
		CallWindowProc(w, &e);
		return e.pass_on == 0;
	}
	uint16 Wp(TileIndex t) const { return (uint16)GetWaypointIndex(t); }
	uint16 DepotIndex(TileIndex t) const { return FindDepotAtTile(t)->index; }

	uint engine = 0xFFFF;
	Vehicle *train = nullptr;
	TileIndex wp_a = 0, wp_b = 0, depot2 = 0;
};

} // namespace

/* Without a selection orders go to the end; with order 3 selected a new order goes before it and the selection moves
 * with the old order 3. Each order ends the go-to mode. */
TEST_F(OrdersWindow, InsertionPositionFollowsTheSelection)
{
	GuiWindow *w = Open(train);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 399);
	EXPECT_EQ(w->height, 88);
	GiveOrder(w, wp_a);
	EXPECT_FALSE(IsWidgetLowered(w, GOTO));
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	GiveOrder(w, depot);
	GiveOrder(w, wp_b);
	GiveOrder(w, depot2);
	using O = std::vector<std::pair<uint8, uint16>>;
	const uint8 WP = OT_TO_WAYPOINT, DP = OT_TO_DEPOT;
	EXPECT_EQ(Orders(train), (O{{WP, Wp(wp_a)}, {DP, DepotIndex(depot)}, {WP, Wp(wp_b)}, {DP, DepotIndex(depot2)}}));

	ClickRow(w, 3);
	EXPECT_EQ(SelectedOrderPosition(w), 3u);
	GiveOrder(w, wp_a);
	EXPECT_EQ(Orders(train), (O{{WP, Wp(wp_a)}, {DP, DepotIndex(depot)}, {WP, Wp(wp_b)}, {WP, Wp(wp_a)}, {DP, DepotIndex(depot2)}}));
	EXPECT_EQ(SelectedOrderPosition(w), 4u);

	/* Clicking the selected row clears the selection; a click above the rows does nothing. */
	ClickRow(w, 4);
	EXPECT_EQ(SelectedOrderPosition(w), 5u);
	Click(w, 20, 14);
	EXPECT_EQ(SelectedOrderPosition(w), 5u);

	/* By the selected order: a depot order shows refit in the unload button's place, a waypoint order allows only
	 * non-stop. */
	ClickRow(w, 1);
	EXPECT_TRUE(IsWidgetHidden(w, UNLOAD));
	EXPECT_FALSE(IsWidgetHidden(w, REFIT));
	EXPECT_TRUE(IsWidgetDisabled(w, TRANSFER));
	ClickRow(w, 2);
	EXPECT_FALSE(IsWidgetHidden(w, UNLOAD));
	EXPECT_TRUE(IsWidgetDisabled(w, FULL_LOAD));
	EXPECT_FALSE(IsWidgetDisabled(w, NON_STOP));
	ClickButton(w, NON_STOP);
	EXPECT_EQ(train->orders->next->next->flags, OFLAG_NON_STOP);
	ClickButton(w, DELETE);
	EXPECT_EQ(train->order_count, 4);
}

/* Tiles that give no order: another company's depot, plain grass; they are ignored silently. */
TEST_F(OrdersWindow, ForeignDepotsAndPlainLandGiveNothing)
{
	const Owner rival = s.AddCompany();
	s.SetMoney(rival, 1000000);
	ASSERT_TRUE(CommandSucceeded(Depot(20, 30, DIAGDIR_SOUTHWEST)));
	s.ActAs(company);
	_interactive_player = company;
	GuiWindow *w = Open(train);
	GiveOrder(w, s.Tile(20, 30));
	EXPECT_TRUE(IsWidgetLowered(w, GOTO)) << "the go-to mode goes on";
	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.tile = s.Tile(30, 30);
	CallWindowProc(w, &e);
	EXPECT_EQ(train->order_count, 0);
	EXPECT_TRUE(IsWidgetLowered(w, GOTO));
	(void)rival;
}

/* A click on either tile of a ship depot orders the ship to that depot, along either axis, even with another depot's
 * record on the tile beside the clicked one. */
TEST_F(OrdersWindow, ShipDepotsByEitherOfTheirTiles)
{
	for (uint x = 26; x <= 36; x++)
		for (uint y = 26; y <= 36; y++)
			MakeWater(s.Tile(x, y), OWNER_SEA);
	_patch_settings.max_ships = 500;
	const TileIndex along_y = s.Tile(32, 30), west = s.Tile(31, 31), along_x = s.Tile(28, 34);
	ASSERT_TRUE(CommandSucceeded(s.Exec(along_y, CMD_CONSTRUCT_SHIP_DEPOT, AXIS_ALONG_Y)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(west, CMD_CONSTRUCT_SHIP_DEPOT, AXIS_ALONG_Y)));
	ASSERT_TRUE(CommandSucceeded(s.Exec(along_x, CMD_CONSTRUCT_SHIP_DEPOT, AXIS_ALONG_X)));
	const Vehicle *ship = BuyFirstOf(along_y, SHIP_ENGINES_INDEX, SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES, CMD_BUY_SHIP);
	ASSERT_NE(ship, nullptr);
	GuiWindow *w = Open(ship);
	ASSERT_NE(w, nullptr);
	const TileIndex dy = s.Tile(0, 1) - s.Tile(0, 0);
	const struct {
		TileIndex clicked, depot;
	} cases[] = {{along_y, along_y}, {along_y + dy, along_y}, {west, west}, {west + dy, west}, {along_x, along_x}, {along_x + 1, along_x}};
	for (const auto &c : cases) {
		SCOPED_TRACE(::testing::Message() << "tile " << TileX(c.clicked) << "," << TileY(c.clicked));
		const uint before = ship->order_count;
		GiveOrder(w, c.clicked);
		ASSERT_EQ(ship->order_count, before + 1);
		const Order *last = ship->orders;
		while (last->next != nullptr)
			last = last->next;
		EXPECT_EQ(last->type, OT_TO_DEPOT);
		EXPECT_EQ(last->destination, DepotIndex(c.depot));
	}
}

/* Hotkeys: F with nothing selected is used but deletes nothing; H starts the go-to mode; another company's orders
 * window passes every key on and has no buttons. */
TEST_F(OrdersWindow, HotkeysOnlyInOwnWindows)
{
	GuiWindow *w = Open(train);
	GiveOrder(w, depot);
	EXPECT_TRUE(Key(w, 'F'));
	EXPECT_EQ(train->order_count, 1);
	EXPECT_TRUE(Key(w, 'H'));
	EXPECT_TRUE(IsWidgetLowered(w, GOTO));
	EXPECT_FALSE(Key(w, 'Q'));
	CancelPlacement();

	train->owner = (Owner)(company + 1);
	CloseAllWindows();
	GuiWindow *foreign = Open(train);
	ASSERT_NE(foreign, nullptr);
	EXPECT_EQ(foreign->width, 332);
	EXPECT_FALSE(Key(foreign, 'F'));
	EXPECT_FALSE(Key(foreign, 'H'));
	EXPECT_EQ(train->order_count, 1);
	train->owner = company;
}

/* In go-to mode a train picked in a depot gives its orders: copied without Ctrl, shared with it; deleting on the
 * shared end row ends the sharing. A picked train sold before the next frame is ignored. */
TEST_F(OrdersWindow, CopyShareAndTheSharedEndRow)
{
	Vehicle *source = BuyStopped(engine);
	GuiWindow *src = Open(source);
	GiveOrder(src, wp_a);
	GiveOrder(src, depot);
	ASSERT_EQ(source->order_count, 2);

	GuiWindow *w = Open(train);
	ClickButton(w, GOTO);
	_picked_vehicle = source->index;
	Event(w, WEV_EVERY_FRAME);
	EXPECT_EQ(Orders(train), Orders(source));
	EXPECT_FALSE(HasSharedOrderList(train));
	EXPECT_FALSE(IsWidgetLowered(w, GOTO));

	/* With orders of its own a train only shares, and only with Ctrl. */
	ClickButton(w, GOTO);
	_picked_vehicle = source->index;
	Event(w, WEV_EVERY_FRAME);
	EXPECT_FALSE(HasSharedOrderList(train));
	_ctrl_pressed = 1;
	EXPECT_TRUE(CopyOrShareOrdersFrom(train, source, w));
	_ctrl_pressed = 0;
	EXPECT_TRUE(HasSharedOrderList(train));
	Paint();
	EXPECT_FALSE(IsWidgetDisabled(w, 11)) << "the shared-vehicles button";

	ClickRow(w, 2);
	EXPECT_FALSE(IsWidgetDisabled(w, DELETE));
	ClickButton(w, DELETE);
	EXPECT_FALSE(HasSharedOrderList(train));
	EXPECT_EQ(source->order_count, 2);

	Vehicle *doomed = BuyStopped(engine);
	ClickButton(w, GOTO);
	_picked_vehicle = doomed->index;
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, doomed->index, 1)));
	const uint count = train->order_count;
	Event(w, WEV_EVERY_FRAME);
	EXPECT_EQ(train->order_count, count);
	EXPECT_EQ(_picked_vehicle, INVALID_VEHICLE);
}
