/** @file vehicle_view_test.cpp The vehicle view and details windows: status texts, the depot buttons, service steps, moving windows. */
#include "gui_fixture.h"

#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "table/strings.h"
#include "window/widget.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class VehicleViews : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		engine = FindEngine(false);
		ASSERT_NE(engine, 0xFFFFu);
		train = BuyStopped(engine);
		ASSERT_NE(train, nullptr);
	}
	/** The status text with its parameters formatted. */
	std::string Status()
	{
		const uint16 id = GetVehicleStatusText(train);
		char buf[256];
		GetString(buf, id, lastof(buf));
		/* Drop colour codes (U+E02A-U+E03A, three bytes each in UTF-8). */
		std::string out;
		for (size_t i = 0; buf[i] != '\0'; i++) {
			if ((uint8)buf[i] == 0xEE && (uint8)buf[i + 1] == 0x80) {
				i += 2;
				continue;
			}
			out += buf[i];
		}
		return out;
	}
	uint engine = 0xFFFF;
	Vehicle *train = nullptr;
};

} // namespace

/* The status text in its order of precedence, with both speed forms. */
TEST_F(VehicleViews, StatusTextChoices)
{
	const ::Depot *d = FindDepotAtTile(depot);
	struct Case {
		const char *what;
		uint8 vehstatus, breakdown, order_type, order_flags;
		uint16 speed, crash;
		uint32 power;
		uint8 orders;
		bool speed_form;
		const char *text;
	} cases[] = {
	    {"crashed", VS_STOPPED, 1, OT_EMPTY, 0, 0, 10, 100, 0, false, "Crashed!"},
	    {"broken down", VS_STOPPED, 1, OT_EMPTY, 0, 0, 0, 100, 0, false, "Broken down"},
	    {"stopping", VS_STOPPED, 0, OT_EMPTY, 0, 30, 0, 100, 0, true, "Stopping, "},
	    {"stopping short", VS_STOPPED, 0, OT_EMPTY, 0, 30, 0, 100, 0, false, "Stopping"},
	    {"no power", VS_STOPPED, 0, OT_EMPTY, 0, 0, 0, 0, 0, false, "No power"},
	    {"stopped", VS_STOPPED, 0, OT_EMPTY, 0, 0, 0, 100, 0, false, "Stopped"},
	    {"depot", 0, 0, OT_TO_DEPOT, 0, 20, 0, 100, 1, false, "Heading for "},
	    {"service", 0, 0, OT_TO_DEPOT, 2, 20, 0, 100, 1, false, "Service at "},
	    {"loading", 0, 0, OT_LOADING, 0, 0, 0, 100, 1, false, "Loading / Unloading"},
	    {"orders", 0, 0, OT_EMPTY, 0, 0, 0, 100, 1, false, ""},
	    {"no orders", 0, 0, OT_EMPTY, 0, 0, 0, 100, 0, false, "No orders"},
	    {"no orders fast", 0, 0, OT_EMPTY, 0, 0, 0, 100, 0, true, "No orders, "},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		train->vehstatus = c.vehstatus;
		train->breakdown_state = c.breakdown;
		train->current_order.type = c.order_type;
		train->current_order.flags = c.order_flags;
		train->current_order.destination = d->index;
		train->speed = c.speed;
		train->u.rail.crash_ticks = c.crash;
		train->u.rail.cached_total_power = c.power;
		train->order_count = c.orders;
		_patch_settings.vehicle_speed = c.speed_form;
		const std::string text = Status();
		EXPECT_EQ(text.compare(0, strlen(c.text), c.text), 0) << text;
		if (c.text[0] == '\0') {
			EXPECT_EQ(text, "");
		}
	}
	train->order_count = 0;
	train->u.rail.crash_ticks = 0;
	train->breakdown_state = 0;
	train->current_order.type = OT_EMPTY;
}

/* Stopped in its depot a train's view shows clone and refit in place of go-to-depot and reverse; they swap back
 * the frame after it leaves. Closing the view closes its orders and details. */
TEST_F(VehicleViews, DepotButtonsSwapAndTheViewClosesItsWindows)
{
	OpenTrainWindow(train);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_VIEW, train->index);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 250);
	EXPECT_EQ(w->height, 134);
	Event(w, WEV_EVERY_FRAME);
	EXPECT_TRUE(IsWidgetHidden(w, 7));
	EXPECT_TRUE(IsWidgetHidden(w, 9));
	EXPECT_FALSE(IsWidgetHidden(w, 12));
	EXPECT_FALSE(IsWidgetHidden(w, 13));

	/* The status bar starts it; it drives off. */
	Paint();
	Click(w, 100, 128);
	ASSERT_FALSE(train->vehstatus & VS_STOPPED);
	ASSERT_GE(RunUntil(2000, [&] { return train->u.rail.track != TRACK_IN_DEPOT; }), 0);
	Event(w, WEV_EVERY_FRAME);
	EXPECT_FALSE(IsWidgetHidden(w, 7));
	EXPECT_FALSE(IsWidgetHidden(w, 9));
	EXPECT_TRUE(IsWidgetHidden(w, 12));
	EXPECT_TRUE(IsWidgetHidden(w, 13));

	Click(w, 240, 14 + 18 * 5 + 5);
	EXPECT_NE(LookupWindow(WCLS_VEHICLE_DETAILS, train->index), nullptr);
	OpenOrdersWindow(train);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_DETAILS, train->index), nullptr) << "opening the orders closes the details";
	ASSERT_NE(LookupWindow(WCLS_VEHICLE_ORDERS, train->index), nullptr);
	CloseWindow(w);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_ORDERS, train->index), nullptr);
}

/* Service interval steps keep to their limits in days and in percent. */
TEST_F(VehicleViews, ServiceIntervalSteps)
{
	struct Case {
		int interval, step;
		bool percent;
		int want;
	} cases[] = {
	    {795, 10, false, 800}, {32, -10, false, 30}, {150, -5, false, 145}, {88, 10, true, 90}, {7, -5, true, 5}, {50, 5, true, 55},
	};
	for (const Case &c : cases)
		EXPECT_EQ(StepServiceInterval(c.interval, c.step, c.percent), c.want) << c.interval << " " << c.step;

	/* The details window's buttons do nothing while the type's default interval is 0. */
	_patch_settings.servint_trains = 0;
	OpenVehicleDetailsWindow(train);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_DETAILS, train->index);
	ASSERT_NE(w, nullptr);
	Paint();
	EXPECT_TRUE(IsWidgetDisabled(w, 6));
	_patch_settings.servint_trains = 150;
	_patch_settings.servint_ispercent = false;
	train->service_period = 795;
	Paint();
	Click(w, 5, 142);
	EXPECT_EQ(train->service_period, 800);
}

/* A replacement vehicle takes over the view, orders and details windows; a window whose vehicle is gone closes. */
TEST_F(VehicleViews, RetargetingAndVanishedVehicles)
{
	Vehicle *other = BuyStopped(engine);
	OpenTrainWindow(train);
	OpenOrdersWindow(train);
	GuiWindow *view = LookupWindow(WCLS_VEHICLE_VIEW, train->index);
	RetargetVehicleWindows(train->index, other->index);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_VIEW, other->index), view);
	EXPECT_EQ(WindowData<ViewportWindowData>(view).follow_vehicle, other->index);
	EXPECT_NE(LookupWindow(WCLS_VEHICLE_ORDERS, other->index), nullptr);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_ORDERS, train->index), nullptr);

	OpenVehicleDetailsWindow(other);
	ASSERT_TRUE(CommandSucceeded(s.Exec(depot, CMD_SELL_OFF_RAIL_VEH, other->index, 1)));
	Paint();
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_VIEW, other->index), nullptr);
	EXPECT_EQ(LookupWindow(WCLS_VEHICLE_DETAILS, other->index), nullptr);
}

/* The views of trains and road vehicles cover their whole face also when made taller, and the details window's
 * service buttons point the way they step. */
TEST_F(VehicleViews, FacesStayCoveredAndServiceArrowsPointTheirWay)
{
	const TileIndex road_depot = s.Tile(20, 30);
	ASSERT_TRUE(CommandSucceeded(s.Exec(road_depot, CMD_CONSTRUCT_ROAD_DEPOT, 2, 0)));
	_patch_settings.max_roadveh = 500;
	const Vehicle *bus = BuyFirstOf(road_depot, ROAD_ENGINES_INDEX, ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES, CMD_BUY_ROAD_VEH);
	ASSERT_NE(bus, nullptr);
	OpenTrainWindow(train);
	OpenRoadVehWindow(bus);
	for (const Vehicle *v : {(const Vehicle *)train, bus}) {
		SCOPED_TRACE(v->type == VEH_Train ? "train" : "road vehicle");
		GuiWindow *w = LookupWindow(WCLS_VEHICLE_VIEW, v->index);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(UncoveredPixels(w), 0);
		Grow(w, 0, 36);
		EXPECT_EQ(UncoveredPixels(w), 0);
	}

	OpenVehicleDetailsWindow(train);
	GuiWindow *w = LookupWindow(WCLS_VEHICLE_DETAILS, train->index);
	ASSERT_NE(w, nullptr);
	char up[32], down[32];
	GetString(up, w->widgets[6].data, lastof(up));
	GetString(down, w->widgets[7].data, lastof(down));
	EXPECT_STRNE(up, down);
	EXPECT_EQ(w->widgets[6].tooltip, STR_B8E3_DETAILS_SERVICE_UP_TIP);
}
