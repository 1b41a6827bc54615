/** @file station_gui_test.cpp The station list (filters, sorting, cells, rebuilding, rows) and the station view
 * (rows, acceptance and ratings, buttons, rename, its vehicle lists). */
#include "gui_fixture.h"

#include "gui/gui.h"
#include "gui/station_gui.h"
#include "gui/vehicle_gui.h"
#include "vehicle/vehicle_cmd.h"
#include "window/main_gui.h"
#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace gui_test;

namespace {

class StationWindows : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		s.ActAs(company);
		_patch_settings.station_spread = 12;
		_station_list_facility_filter = 0x1F;
		_station_list_cargo_filter = 0x1FFF;
		_station_list_sort = StationListSort{};
		SetupColorsAndInitialWindow();
	}
	void TearDown() override
	{
		_station_list_facility_filter = 0x1F;
		_station_list_cargo_filter = 0x1FFF;
		_station_list_sort = StationListSort{};
		_ctrl_pressed = 0;
		GuiWorld::TearDown();
	}
	/** A one-tile rail station at the tile, named. */
	Station *RailStation(uint x, uint y, const char *name)
	{
		EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, y), CMD_CONSTRUCT_RAIL_STATION, AXIS_ALONG_X | 1u << 8 | 1u << 16, 0)));
		Station *st = GetStation(GetStationIndex(s.Tile(x, y)));
		Rename(st, name);
		return st;
	}
	Station *RoadStop(uint x, uint y, bool bus, const char *name)
	{
		EXPECT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, y), CMD_CONSTRUCT_ROAD_STOP, 0, bus ? 0 : 1)));
		Station *st = GetStation(GetStationIndex(s.Tile(x, y)));
		Rename(st, name);
		return st;
	}
	void Rename(Station *st, const char *name)
	{
		_pending_command_text = name;
		EXPECT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_STATION_NAME, st->index)));
	}
	static void Wait(Station *st, uint cargo, uint amount, uint rating = 175)
	{
		st->goods[cargo].cargo_word = (uint16)((st->goods[cargo].cargo_word & 0xF000) | amount);
		st->goods[cargo].rating = (uint8)rating;
		st->goods[cargo].source_station = st->index;
	}
	static std::string NameOf(const Station *st)
	{
		char buf[64];
		SetDParam(0, st->index);
		GetString(buf, STR_BA7A_STATION_NAME, lastof(buf));
		return buf;
	}
	static std::vector<std::string> Sorted(std::vector<const Station *> list, uint criterion, bool descending)
	{
		SortStationList(list.data(), (uint)list.size(), criterion, descending);
		std::vector<std::string> names;
		for (const Station *st : list)
			names.push_back(NameOf(st));
		return names;
	}
	GuiWindow *OpenList()
	{
		OpenPlayerStationsWindow(company);
		GuiWindow *w = LookupWindow(WCLS_STATION_LIST, company);
		EXPECT_NE(w, nullptr);
		Paint();
		return w;
	}
	/** The station names the list's rows show, top down. */
	static std::vector<std::string> Rows(GuiWindow *w)
	{
		std::vector<std::string> out;
		for (const DrawnWindowText &t : RedrawWindowTexts(w)) {
			if (t.x == 2 && t.y >= 40) out.push_back(t.text.substr(0, t.text.find(' ')));
		}
		return out;
	}
	GuiWindow *OpenView(const Station *st)
	{
		OpenStationWindow(st->index);
		GuiWindow *w = LookupWindow(WCLS_STATION_VIEW, st->index);
		EXPECT_NE(w, nullptr);
		Paint();
		return w;
	}
	static std::vector<std::string> Texts(GuiWindow *w, int min_y, int max_y)
	{
		std::vector<std::string> out;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.y >= min_y && t.y <= max_y && t.x < 237) out.push_back(t.text);
		return out;
	}
	/** Pixels of one palette index in a rectangle of the screen, right and bottom inclusive. */
	int CountPixels(uint8 colour, int l, int t, int r, int b) const
	{
		int n = 0;
		for (int y = t; y <= b; y++)
			for (int x = l; x <= r; x++)
				n += screen[y * W + x] == colour;
		return n;
	}
	void ClearScreen() { std::fill(screen.begin(), screen.end(), 0); }
};

} // namespace

/* A plain click on a filter shows that kind or cargo alone, a ctrl click adds or removes it; the "all" buttons are
 * lowered exactly while everything is shown; a station where nothing waits shows only with its own filter bit. */
TEST_F(StationWindows, FiltersByFacilityAndCargo)
{
	Station *rail = RailStation(20, 10, "Rail");
	Station *lorry = RoadStop(30, 10, false, "Lorry");
	Station *bus = RoadStop(40, 10, true, "Bus");
	Wait(rail, 0, 50);
	Wait(lorry, 1, 30);
	Wait(lorry, 0, 10);
	GuiWindow *w = OpenList();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 358);
	EXPECT_EQ(w->height, 162);
	EXPECT_EQ(w->vscroll.count, 3);
	EXPECT_TRUE(IsWidgetLowered(w, 26));
	EXPECT_TRUE(IsWidgetLowered(w, 27));

	const int row_y = 19;
	auto facility_x = [](uint bit) { return 7 + 14 * (int)bit; };
	auto cargo_x = [](uint slot) { return 96 + 14 * (int)slot; };
	struct Step {
		int x;
		bool ctrl;
		uint8 facilities;
		uint16 cargos;
		std::set<std::string> shown;
	} steps[] = {
	    {facility_x(0), false, 0x01, 0x1FFF, {"Rail"}},
	    {facility_x(1), true, 0x03, 0x1FFF, {"Rail", "Lorry"}},
	    {facility_x(0), true, 0x02, 0x1FFF, {"Lorry"}},
	    {76, false, 0x1F, 0x1FFF, {"Rail", "Lorry", "Bus"}},
	    {cargo_x(1), false, 0x1F, 0x0002, {"Lorry"}},
	    {cargo_x(0), true, 0x1F, 0x0003, {"Rail", "Lorry"}},
	    {263, false, 0x1F, 0x1000, {"Bus"}},
	    {cargo_x(0), true, 0x1F, 0x1001, {"Rail", "Lorry", "Bus"}},
	    {277, false, 0x1F, 0x1FFF, {"Rail", "Lorry", "Bus"}},
	};
	for (const Step &st : steps) {
		SCOPED_TRACE(st.x);
		_ctrl_pressed = st.ctrl;
		Click(w, st.x, row_y);
		_ctrl_pressed = 0;
		EXPECT_EQ(_station_list_facility_filter, st.facilities);
		EXPECT_EQ(_station_list_cargo_filter, st.cargos);
		Paint();
		const std::vector<std::string> rows = Rows(w);
		EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()), st.shown);
		for (uint bit = 0; bit < 5; bit++)
			EXPECT_EQ(IsWidgetLowered(w, 6 + bit), ((st.facilities >> bit) & 1) != 0) << bit;
		for (uint bit = 0; bit < 13; bit++)
			EXPECT_EQ(IsWidgetLowered(w, 12 + bit), ((st.cargos >> bit) & 1) != 0) << bit;
		EXPECT_EQ(IsWidgetLowered(w, 26), st.facilities == 0x1F);
		EXPECT_EQ(IsWidgetLowered(w, 27), st.cargos == 0x1FFF);
	}
	(void)bus;

	/* A new list starts from the filters the last one left. */
	_station_list_facility_filter = 0x04;
	CloseAllWindows();
	SetupColorsAndInitialWindow();
	w = OpenList();
	EXPECT_EQ(Rows(w), std::vector<std::string>{"Bus"});
	EXPECT_TRUE(IsWidgetLowered(w, 8));
	EXPECT_FALSE(IsWidgetLowered(w, 6));
}

/* Each criterion both ways: names by their bytes (capitals first), facilities as a number, the waiting cargo's value,
 * the best rating among the cargos that wait. */
TEST_F(StationWindows, ComparatorsBothWays)
{
	Station *a = RailStation(20, 10, "beta");
	Station *b = RoadStop(30, 10, false, "Alpha");
	Station *c = RoadStop(40, 10, true, "alpha");
	Station *d = RailStation(50, 10, "Beta");
	Wait(a, 0, 100, 40);
	Wait(b, 0, 10, 250);
	Wait(c, 0, 400, 120);
	Wait(d, 0, 200, 90);
	c->goods[3].rating = 255; // nothing of it waits: it does not count
	const std::vector<const Station *> all = {a, b, c, d};
	struct Case {
		uint criterion;
		std::vector<std::string> ascending;
	} cases[] = {
	    {0, {"Alpha", "Beta", "alpha", "beta"}},
	    {2, {"Alpha", "beta", "Beta", "alpha"}},
	    {3, {"beta", "Beta", "alpha", "Alpha"}},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.criterion);
		EXPECT_EQ(Sorted(all, k.criterion, false), k.ascending);
		std::vector<std::string> descending(k.ascending.rbegin(), k.ascending.rend());
		EXPECT_EQ(Sorted(all, k.criterion, true), descending);
	}
	/* Facilities: rail (1) before lorry (2) before bus (4); the two rail stations tie in either order. */
	std::vector<std::string> by_parts = Sorted(all, 1, false);
	EXPECT_EQ(std::set<std::string>(by_parts.begin(), by_parts.begin() + 2), (std::set<std::string>{"beta", "Beta"}));
	EXPECT_EQ(by_parts[2], "Alpha");
	EXPECT_EQ(by_parts[3], "alpha");
	by_parts = Sorted(all, 1, true);
	EXPECT_EQ(by_parts[0], "alpha");

	/* A rename sorts by the new name at the next sort. */
	Rename(b, "zeta");
	EXPECT_EQ(Sorted(all, 0, false), (std::vector<std::string>{"Beta", "alpha", "beta", "zeta"}));
}

/* The list sorts by the sort button and the criterion menu, and new lists take the last choice. */
TEST_F(StationWindows, SortButtonAndCriterionMenu)
{
	Station *a = RailStation(20, 10, "Cedar");
	Station *b = RailStation(30, 10, "Ash");
	Wait(a, 0, 500, 50);
	Wait(b, 0, 20, 200);
	GuiWindow *w = OpenList();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(Rows(w), (std::vector<std::string>{"Ash", "Cedar"}));
	Click(w, 40, 30); // sort order
	EXPECT_TRUE(IsWidgetLowered(w, 28));
	Paint();
	EXPECT_EQ(Rows(w), (std::vector<std::string>{"Cedar", "Ash"}));
	Event(w, WEV_TIMER_EXPIRED);
	EXPECT_FALSE(IsWidgetLowered(w, 28));

	GuiEvent chosen{};
	chosen.kind = WEV_LIST_CHOSEN;
	chosen.button = 30;
	chosen.item = 3;
	CallWindowProc(w, &chosen);
	Paint();
	EXPECT_EQ(Rows(w), (std::vector<std::string>{"Ash", "Cedar"})) << "best rating, descending";
	EXPECT_EQ(_station_list_sort.criterion, 3);
	EXPECT_EQ(_station_list_sort.descending, 1);
	bool drew_criterion = false;
	for (const DrawnWindowText &t : RedrawWindowTexts(w))
		drew_criterion |= t.text == "Best rating" && t.x == 85 && t.y == 26;
	EXPECT_TRUE(drew_criterion);
}

/* The cells: 577 units fill the 16-pixel bar, 35 make one pixel, 20 a column of 4, 4 nothing; the rating line fills
 * rating / 16 pixels of its 14, all of them above 224. */
TEST_F(StationWindows, CargoCellBarsAndRatingLines)
{
	struct Bar {
		uint amount;
		int columns, pixels;
	} bars[] = {{577, 16, 16 * 7}, {576, 16, 16 * 7}, {35, 1, 7}, {20, 1, 4}, {4, 0, 0}};
	const uint cargo = 3;
	const uint8 colour = _cargo_colours[cargo];
	for (const Bar &b : bars) {
		SCOPED_TRACE(b.amount);
		ClearScreen();
		DrawStationCargoBar(100, 100, cargo, b.amount);
		EXPECT_EQ(CountPixels(colour, 90, 90, 130, 120), b.pixels);
		EXPECT_EQ(CountPixels(colour, 100, 100, 100 + b.columns - 1, 106), b.pixels);
		if (b.pixels == 4) {
			EXPECT_EQ(CountPixels(colour, 100, 103, 100, 106), 4) << "the column ends at y + 6";
		}
	}
	struct Line {
		uint rating;
		int filled;
	} lines[] = {{225, 14}, {224, 14}, {100, 6}, {15, 0}, {0, 0}};
	for (const Line &l : lines) {
		SCOPED_TRACE(l.rating);
		ClearScreen();
		DrawStationRatingLine(100, 100, l.rating);
		EXPECT_EQ(CountPixels(0xD0, 101, 108, 114, 108), l.filled);
		EXPECT_EQ(CountPixels(0xB8, 101, 108, 114, 108), 14 - l.filled);
		EXPECT_EQ(CountPixels(0xD0, 90, 90, 130, 120) + CountPixels(0xB8, 90, 90, 130, 120), 14);
	}
}

/* The list follows the stations: a new one and a removed one show at once, a change of waiting cargo at the latest
 * 740 ticks later; a click on a row centres the main view on the station, above the first row nothing happens. */
TEST_F(StationWindows, RebuildAndRowClicks)
{
	Station *a = RailStation(20, 10, "First");
	GuiWindow *w = OpenList();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->vscroll.count, 1);
	Station *b = RailStation(40, 30, "Second");
	Paint();
	EXPECT_EQ(w->vscroll.count, 2);

	_station_list_cargo_filter = 0x0001;
	Click(w, 96, 19); // plain click on passengers: rebuilds with the filter
	Paint();
	EXPECT_EQ(w->vscroll.count, 0);
	EXPECT_EQ(Texts(w, 40, 40), std::vector<std::string>{"- None -"});
	Wait(b, 0, 80);
	for (int i = 0; i < 739; i++)
		Event(w, WEV_GAME_TICK);
	Paint();
	EXPECT_EQ(w->vscroll.count, 0) << "not yet";
	Event(w, WEV_GAME_TICK);
	Paint();
	EXPECT_EQ(w->vscroll.count, 1);

	Click(w, 277, 19);
	Paint();
	GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	ASSERT_NE(main, nullptr);
	auto view = [&] { return std::pair(WindowData<ViewportWindowData>(main).scroll_x, WindowData<ViewportWindowData>(main).scroll_y); };
	Click(w, 100, 45);
	const auto at_first = view();
	Click(w, 100, 55);
	const auto at_second = view();
	EXPECT_NE(at_first, at_second);
	Click(w, 100, 40); // above the first row
	Click(w, 100, 75); // below the last one
	EXPECT_EQ(view(), at_second);

	/* A station whose record was freed since the last redraw: its row does nothing; the next redraw drops it. */
	ASSERT_TRUE(CommandSucceeded(s.Exec(a->rail_tile, CMD_DEMOLISH_TILE)));
	a->base_tile = 0;
	Click(w, 100, 45);
	EXPECT_EQ(view(), at_second);
	Paint();
	EXPECT_EQ(Rows(w), std::vector<std::string>{"Second"});
}

/* The view's rows: a header, a row per waiting cargo, and for cargo from elsewhere a second wording and the source's
 * name, unless the source is gone; five rows show at a time. */
TEST_F(StationWindows, ViewRowsAndSources)
{
	Station *st = RailStation(20, 10, "Here");
	Station *other = RailStation(40, 10, "There");
	Station *gone = RailStation(60, 10, "Gone");
	GuiWindow *w = OpenView(st);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 249);
	EXPECT_EQ(w->height, 110);
	EXPECT_EQ(w->vscroll.count, 1);
	EXPECT_EQ(Texts(w, 15, 60), std::vector<std::string>{"Nothing waiting"});

	Wait(st, 0, 35);
	Wait(st, 2, 12);
	st->goods[2].source_station = other->index;
	Wait(st, 5, 7);
	st->goods[5].source_station = gone->index;
	ASSERT_TRUE(CommandSucceeded(s.Exec(gone->rail_tile, CMD_DEMOLISH_TILE)));
	gone->base_tile = 0; // its record freed
	Wait(st, 7, 50);
	Paint();
	EXPECT_EQ(w->vscroll.count, 6) << "header, passengers, mail and its source, the cargo of the gone station, wood";
	const std::vector<std::string> rows = Texts(w, 15, 60);
	ASSERT_EQ(rows.size(), 5u);
	EXPECT_EQ(rows[0], "Waiting:");
	EXPECT_NE(rows[1].find("35"), std::string::npos);
	EXPECT_NE(rows[2].find("from"), std::string::npos) << rows[2];
	EXPECT_EQ(rows[3], "There");
	EXPECT_EQ(rows[4].find("from"), std::string::npos) << "no name row for a source no longer in use: " << rows[4];

	w->vscroll.first = 1;
	const std::vector<std::string> scrolled = Texts(w, 15, 60);
	ASSERT_EQ(scrolled.size(), 5u);
	EXPECT_EQ(scrolled[2], "There");
	EXPECT_NE(scrolled[4].find("50"), std::string::npos);
}

/* Acceptance lists the cargos accepted with 8 or more, or nothing; the toggle shows the ratings form, 210 high, with
 * a row per cargo ever handled. */
TEST_F(StationWindows, AcceptanceAndRatingsForms)
{
	Station *st = RailStation(20, 10, "Here");
	for (GoodsEntry &ge : st->goods) {
		ge.cargo_word = 0;
		ge.source_station = INVALID_STATION;
	}
	GuiWindow *w = OpenView(st);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(Texts(w, 67, 67), std::vector<std::string>{"Accepts: nothing"});
	st->goods[0].cargo_word = 0x8000;
	st->goods[2].cargo_word = 0x8000;
	st->goods[5].cargo_word = 0x7000; // 7: not accepted
	EXPECT_EQ(Texts(w, 67, 67), std::vector<std::string>{"Accepts: Passengers, Mail"});

	Click(w, 100, 103); // toggle
	EXPECT_EQ(w->height, 210);
	Wait(st, 0, 5, 255);
	st->goods[3].source_station = st->index;
	st->goods[3].rating = 64;
	Paint();
	EXPECT_EQ(Texts(w, 67, 197),
	          (std::vector<std::string>{"Local rating of transport service:", "Passengers: Superb (100%)", "Oil: Poor (25%)"}));
	Click(w, 100, 203);
	EXPECT_EQ(w->height, 110);
}

/* Buttons follow the facilities and the owner; rename sends the station's new name; each vehicle button opens the
 * station's list of that type, and closing the view closes them. */
TEST_F(StationWindows, ButtonsRenameAndVehicleLists)
{
	Station *st = RailStation(20, 10, "Here");
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(21, 10), CMD_CONSTRUCT_ROAD_STOP, 0, 0))) << "a bus stop joins the station";
	ASSERT_EQ(GetStationIndex(s.Tile(21, 10)), st->index);
	GuiWindow *w = OpenView(st);
	ASSERT_NE(w, nullptr);
	struct Button {
		uint widget;
		bool disabled;
		uint8 list_class;
		uint8 type;
	} buttons[] = {
	    {10, false, WCLS_TRAIN_LIST, VEH_Train},
	    {11, false, WCLS_ROADVEH_LIST, VEH_Road},
	    {12, true, WCLS_AIRCRAFT_LIST, VEH_Aircraft},
	    {13, true, WCLS_SHIP_LIST, VEH_Ship},
	};
	EXPECT_FALSE(IsWidgetDisabled(w, 9));
	for (const Button &b : buttons) {
		SCOPED_TRACE(b.widget);
		EXPECT_EQ(IsWidgetDisabled(w, b.widget), b.disabled);
		Click(w, w->widgets[b.widget].left + 5, 103);
		const uint32 number = VehicleListWindowNumber(company, b.type, VLW_STATION_LIST, st->index);
		EXPECT_EQ(LookupWindow(b.list_class, number) != nullptr, !b.disabled);
	}

	Click(w, 160, 103); // rename
	GuiEvent typed{};
	typed.kind = WEV_TEXT_ENTERED;
	typed.text = "";
	CallWindowProc(w, &typed);
	EXPECT_EQ(NameOf(st), "Here") << "an empty name changes nothing";
	typed.text = "Central";
	CallWindowProc(w, &typed);
	EXPECT_EQ(NameOf(st), "Central");

	CloseWindow(w);
	EXPECT_EQ(LookupWindow(WCLS_TRAIN_LIST, VehicleListWindowNumber(company, VEH_Train, VLW_STATION_LIST, st->index)), nullptr);
	EXPECT_EQ(LookupWindow(WCLS_ROADVEH_LIST, VehicleListWindowNumber(company, VEH_Road, VLW_STATION_LIST, st->index)), nullptr);

	/* Another company's station: nothing to rename. */
	st->owner = (Owner)(company + 1);
	w = OpenView(st);
	EXPECT_TRUE(IsWidgetDisabled(w, 9));
	st->owner = company;
}
