/** @file build_vehicle_gui_test.cpp Purchase lists: which engines a depot offers, wagons after engines, the prices shown. */
#include "gui_fixture.h"

#include "core/date.h"
#include "gui/build_vehicle_gui.h"
#include "newbsx/newbsx.h"
#include "vehicle/airport.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace gui_test;

namespace {

class PurchaseLists : public GuiWorld {
  protected:
	std::vector<uint16> Listed(TileIndex tile)
	{
		GuiWindow *w = LookupWindow(WCLS_PURCHASE_LIST, tile);
		EXPECT_NE(w, nullptr);
		if (w == nullptr) return {};
		const uint16 *engines;
		const uint n = GetPurchaseListEngines(w, &engines);
		return std::vector<uint16>(engines, engines + n);
	}
	static void Choose(GuiWindow *w, int criterion)
	{
		GuiEvent e{};
		e.kind = WEV_LIST_CHOSEN;
		e.button = 4;
		e.item = criterion;
		CallWindowProc(w, &e);
	}
};

bool IsWagon(uint16 e)
{
	return (RailVehInfo(e)->info_flags & RVI_WAGON) != 0;
}

} // namespace

/* An electrified depot offers the engines of both systems, a plain one only its own; every listed model is one the
 * company may buy, and the first is selected. */
TEST_F(PurchaseLists, ElectrifiedDepotsListBothSystems)
{
	ASSERT_TRUE(CommandSucceeded(Depot(10, 24, DIAGDIR_SOUTHWEST, RAILTYPE_WIRED)));
	const TileIndex electric = s.Tile(10, 24);
	ShowBuildVehicleWindow(depot, VEH_Train);
	ShowBuildVehicleWindow(electric, VEH_Train);
	auto plain = Listed(depot), both = Listed(electric);
	ASSERT_FALSE(plain.empty());
	bool plain_electric = false, both_electric = false, both_plain = false;
	for (uint16 e : plain)
		plain_electric |= !IsWagon(e) && GetEngine(e)->railtype == RAILTYPE_WIRED;
	for (uint16 e : both) {
		both_electric |= !IsWagon(e) && GetEngine(e)->railtype == RAILTYPE_WIRED;
		both_plain |= !IsWagon(e) && GetEngine(e)->railtype == RAILTYPE_BASIC;
		EXPECT_TRUE(CanPlayerBuildEngine(e, VEH_Train, company));
	}
	EXPECT_FALSE(plain_electric);
	EXPECT_TRUE(both_electric);
	EXPECT_TRUE(both_plain);
}

/* An open list follows its depot through a conversion: the caption and the electric engines come with the new wires,
 * and go again when the depot is converted back. */
TEST_F(PurchaseLists, OpenListFollowsADepotConversion)
{
	ShowBuildVehicleWindow(depot, VEH_Train);
	GuiWindow *w = LookupWindow(WCLS_PURCHASE_LIST, depot);
	ASSERT_NE(w, nullptr);
	auto has_electric = [&] {
		for (uint16 e : Listed(depot))
			if (!IsWagon(e) && GetEngine(e)->railtype == RAILTYPE_WIRED) return true;
		return false;
	};
	const struct {
		uint railtype;
		StringId caption;
		bool electric;
	} steps[] = {{RAILTYPE_WIRED, STR_B850_PURCHASE_CAPTION_ELRAIL, true}, {RAILTYPE_BASIC, STR_B84F_PURCHASE_CAPTION_RAIL, false}};
	EXPECT_FALSE(has_electric());
	for (const auto &step : steps) {
		ASSERT_TRUE(s.Do(depot, CMD_CHANGE_RAIL_TYPE, depot, step.railtype));
		Paint();
		EXPECT_EQ(w->widgets[1].data, step.caption) << step.railtype;
		EXPECT_EQ(has_electric(), step.electric) << step.railtype;
	}
}

/* Whatever the criterion and direction, wagons come after every engine; by speed the engines rise (or fall). */
TEST_F(PurchaseLists, WagonsLastUnderEverySort)
{
	ShowBuildVehicleWindow(depot, VEH_Train);
	GuiWindow *w = LookupWindow(WCLS_PURCHASE_LIST, depot);
	ASSERT_NE(w, nullptr);
	for (int descending = 0; descending < 2; descending++) {
		for (int c = 0; c < 9; c++) {
			SCOPED_TRACE(::testing::Message() << "criterion " << c << " descending " << descending);
			Choose(w, c);
			auto list = Listed(depot);
			size_t first_wagon = list.size();
			for (size_t i = 0; i < list.size(); i++) {
				if (IsWagon(list[i]) && first_wagon == list.size()) first_wagon = i;
				if (i > first_wagon) {
					EXPECT_TRUE(IsWagon(list[i])) << list[i];
				}
			}
			EXPECT_GT(first_wagon, 0u);
			EXPECT_LT(first_wagon, list.size());
			if (c == 2) {
				for (size_t i = 1; i < first_wagon; i++) {
					const int a = RailVehInfo(list[i - 1])->max_speed, b = RailVehInfo(list[i])->max_speed;
					EXPECT_TRUE(descending ? a >= b : a <= b) << a << " " << b;
				}
			}
		}
		Click(w, 40, 20); // the direction button
	}
	/* The sort is remembered for every later list: the direction turned twice is back as found, the criterion goes
	 * back too. */
	Choose(w, 0);
}

/* Each of the nine criteria orders the engines by its own measure, rising or (with the direction button) falling. */
TEST_F(PurchaseLists, EachCriterionOrdersTheEnginesByItsMeasure)
{
	auto running_cost = [](uint16 e) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		const int64 c = (int64)_live_prices[42 + rvi->running_cost_kind] * rvi->running_cost;
		return (rvi->info_flags & RVI_MULTIHEAD) ? 2 * c : c;
	};
	auto power = [](uint16 e) {
		const RailVehicleInfo *rvi = RailVehInfo(e);
		return (int64)((rvi->info_flags & RVI_MULTIHEAD) ? 2 * rvi->power_hp : rvi->power_hp);
	};
	/* A number per engine for all but the name, which compares as text. */
	const std::function<int64(uint16)> measures[9] = {
	    [](uint16 e) { return (int64)GetTrainSlotOfEngine(e); },
	    [](uint16 e) { return (int64)RailVehInfo(e)->cost_factor; },
	    [](uint16 e) { return (int64)RailVehInfo(e)->max_speed; },
	    power,
	    [](uint16 e) { return (int64)GetEngine(e)->intro_day; },
	    nullptr,
	    running_cost,
	    /* The dearest to run per horsepower first. */
	    [&](uint16 e) { return -(running_cost(e) / std::max<int64>(1, power(e))); },
	    [](uint16 e) { return (int64)GetEngine(e)->reliability_level; },
	};
	auto name = [](uint16 e) {
		char buf[64];
		GetString(buf, GetEngineName(e), lastof(buf));
		std::string n = buf;
		for (char &ch : n)
			ch = (char)tolower((unsigned char)ch);
		return n;
	};
	ShowBuildVehicleWindow(depot, VEH_Train);
	GuiWindow *w = LookupWindow(WCLS_PURCHASE_LIST, depot);
	ASSERT_NE(w, nullptr);
	for (int descending = 0; descending < 2; descending++) {
		for (int c = 0; c < 9; c++) {
			SCOPED_TRACE(::testing::Message() << "criterion " << c << (descending ? " falling" : " rising"));
			Choose(w, c);
			std::vector<uint16> engines;
			for (uint16 e : Listed(depot))
				if (!IsWagon(e)) engines.push_back(e);
			ASSERT_GE(engines.size(), 3u);
			bool differ = false;
			for (size_t i = 1; i < engines.size(); i++) {
				int order;
				if (c == 5) {
					const std::string a = name(engines[i - 1]), b = name(engines[i]);
					order = a < b ? -1 : a > b ? 1 : 0;
				} else {
					const int64 a = measures[c](engines[i - 1]), b = measures[c](engines[i]);
					order = a < b ? -1 : a > b ? 1 : 0;
				}
				differ |= order != 0;
				EXPECT_TRUE(descending ? order >= 0 : order <= 0) << engines[i - 1] << " before " << engines[i];
			}
			EXPECT_TRUE(differ) << "the engines differ by this measure, so the order says something";
		}
		Click(w, 40, 20); // the direction button
	}
	/* The sort is remembered for every later list: the direction turned twice is back as found, the criterion goes
	 * back too. */
	Choose(w, 0);
}

/* A hangar of a helicopters-only airport offers only helicopters; a window without a hangar lists every kind. */
TEST_F(PurchaseLists, HangarsOfferWhatTheirAirportTakes)
{
	_this_year = 1995;
	_avail_airport_mask = 0x7F;
	_patch_settings.station_spread = 64;
	for (uint e = AIRCRAFT_ENGINES_INDEX; e < NUM_ENGINES; e++)
		GetEngine(e)->company_avail = 0xFF;
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(30, 30), CMD_CONSTRUCT_AIRPORT, 6, 0))) << std::hex << s.LastError();
	const TileIndex hangar = s.Tile(31, 30);
	ASSERT_TRUE(IsTileType(hangar, MP_STATION));
	ShowBuildVehicleWindow(hangar, VEH_Aircraft);
	ShowBuildVehicleWindow(0, VEH_Aircraft);
	auto helis = Listed(hangar), all = Listed(0);
	ASSERT_FALSE(helis.empty());
	for (uint16 e : helis)
		EXPECT_EQ(AircraftVehInfo(e)->subtype, 0) << e;
	bool planes = false;
	for (uint16 e : all)
		planes |= AircraftVehInfo(e)->subtype != 0;
	EXPECT_TRUE(planes);
	EXPECT_GT(all.size(), helis.size());
	Paint();
	EXPECT_TRUE(IsWidgetDisabled(LookupWindow(WCLS_PURCHASE_LIST, 0), 8)) << "nothing is bought without a hangar";
}

/* The prices shown, against the same figures worked out by hand; late inflation cannot wrap them round. */
TEST_F(PurchaseLists, PricesShownAgainstHandComputedOnes)
{
	const uint engine = FindEngine(false), wagon = FindEngine(true);
	const RailVehicleInfo *rvi = RailVehInfo(engine);
	const int mult = (rvi->info_flags & RVI_MULTIHEAD) ? 2 : 1;
	EXPECT_EQ(GetPurchaseCosts(engine).cost, (int32)((int64)rvi->cost_factor * (_live_prices[15] >> 3) >> 5));
	EXPECT_EQ(GetPurchaseCosts(engine).running, (int32)((int64)rvi->running_cost * _live_prices[42 + rvi->running_cost_kind] * mult >> 8));
	EXPECT_EQ(GetPurchaseCosts(wagon).cost, (int32)((int64)RailVehInfo(wagon)->cost_factor * _live_prices[16] >> 8));
	EXPECT_EQ(GetPurchaseCosts(wagon).running, 0);
	const uint road = ROAD_ENGINES_INDEX, ship = SHIP_ENGINES_INDEX, plane = AIRCRAFT_ENGINES_INDEX;
	EXPECT_EQ(GetPurchaseCosts(road).cost, (int32)((int64)RoadVehInfo(road)->cost_factor * (_live_prices[18] >> 3) >> 5));
	EXPECT_EQ(GetPurchaseCosts(road).running, (int32)((int64)RoadVehInfo(road)->running_cost * _live_prices[46] >> 8));
	EXPECT_EQ(GetPurchaseCosts(ship).cost, (int32)((int64)ShipVehInfo(ship)->cost_factor * (_live_prices[19] >> 3) >> 5));
	EXPECT_EQ(GetPurchaseCosts(ship).running, (int32)((int64)ShipVehInfo(ship)->running_cost * _live_prices[47] >> 8));
	EXPECT_EQ(GetPurchaseCosts(plane).cost, (int32)((int64)AircraftVehInfo(plane)->cost_factor * (_live_prices[17] >> 3) >> 5));
	EXPECT_EQ(GetPurchaseCosts(plane).running, (int32)((int64)AircraftVehInfo(plane)->running_cost * _live_prices[45] >> 8));

	/* Prices grown by decades of inflation: the products no longer fit 32 bits, the shown figure stays at the top. */
	_live_prices[16] = std::numeric_limits<int32>::max();
	_live_prices[42 + rvi->running_cost_kind] = std::numeric_limits<int32>::max();
	EXPECT_EQ(GetPurchaseCosts(wagon).cost, (int32)((int64)RailVehInfo(wagon)->cost_factor * std::numeric_limits<int32>::max() >> 8));
	EXPECT_GT(GetPurchaseCosts(engine).running, 0);
	ResetLivePrices();
}

/* Years read as years: the purchase list's design year and the details' build year carry no thousands separator,
 * while the money beside them keeps its own. */
TEST_F(PurchaseLists, YearsPrintWithoutSeparators)
{
	const uint engine = FindEngine(false);
	const struct {
		StringId id;
		std::vector<uint32> params;
	} cases[] = {
	    {STR_B882_INFO_DESIGNED_LIFE, {1950, 30}},
	    {STR_B8E5_DETAILS_ENGINE_BUILT_VALUE, {GetEngineName(engine), 1950, 12345}},
	};
	for (const auto &c : cases) {
		for (uint i = 0; i < c.params.size(); i++)
			SetDParam(i, c.params[i]);
		char buf[256];
		GetString(buf, c.id, buf + sizeof(buf) - 1);
		const std::string text = buf;
		EXPECT_NE(text.find("1950"), std::string::npos) << text;
		EXPECT_EQ(text.find("1,950"), std::string::npos) << text;
	}
}

/* The refit summary lists cargos, or all of them, or all but some; a single refit cargo shows no line. */
TEST_F(PurchaseLists, RefitSummary)
{
	const uint e = FindEngine(true);
	const uint32 saved = _engine_info[e].refit_cargo_mask;
	char buf[128];
	uint32 climate = 0;
	for (uint i = 0; i < NUM_CARGO; i++) {
		if (_global_cargo_id[_opt.landscape][i] < 32) climate |= 1u << _global_cargo_id[_opt.landscape][i];
	}
	const uint first = _global_cargo_id[_opt.landscape][0], second = _global_cargo_id[_opt.landscape][2];
	_engine_info[e].refit_cargo_mask = 1u << first;
	EXPECT_FALSE(FormatRefitCargoSummary(buf, sizeof(buf), e));
	_engine_info[e].refit_cargo_mask = 1u << first | 1u << second;
	ASSERT_TRUE(FormatRefitCargoSummary(buf, sizeof(buf), e));
	EXPECT_STREQ(buf, "Refittable to: Passengers, Mail");
	_engine_info[e].refit_cargo_mask = climate;
	ASSERT_TRUE(FormatRefitCargoSummary(buf, sizeof(buf), e));
	EXPECT_STREQ(buf, "Refittable to: All cargo types");
	_engine_info[e].refit_cargo_mask = climate & ~(1u << second);
	ASSERT_TRUE(FormatRefitCargoSummary(buf, sizeof(buf), e));
	EXPECT_STREQ(buf, "Refittable to: All but Mail");
	/* A small buffer is filled and ended, never overrun. */
	char small[20];
	_engine_info[e].refit_cargo_mask = 1u << first | 1u << second;
	ASSERT_TRUE(FormatRefitCargoSummary(small, sizeof(small), e));
	EXPECT_EQ(strlen(small), sizeof(small) - 1);
	_engine_info[e].refit_cargo_mask = saved;
}
