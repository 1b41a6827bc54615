/** @file replace_gui_test.cpp The engine replacement windows: which models each list holds, when a rule can be made or
 * removed, rules made there carried out in a depot, and the train window's rail type and toggles. */
#include "gui_fixture.h"

#include "gfx/text.h"
#include "gui/build_vehicle_gui.h"
#include "gui/gui.h"
#include "gui/vehicle_gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace gui_test;

namespace {

class ReplaceWindow : public GuiWorld {
  protected:
	void TearDown() override
	{
		ResetEngineRenewGuiDefaults();
		GuiWorld::TearDown();
	}
	static GuiWindow *Open(uint8 type)
	{
		OpenEngineReplaceWindow(type);
		GuiWindow *w = LookupWindow(WCLS_RENEWAL_SETUP, type);
		EXPECT_NE(w, nullptr);
		Paint();
		return w;
	}
	static int RowHeight(uint8 type) { return type == VEH_Ship || type == VEH_Aircraft ? 24 : 14; }
	static void ClickRow(GuiWindow *w, bool left, uint row)
	{
		Click(w, left ? 100 : 330, 14 + (int)row * RowHeight((uint8)w->window_number) + 3);
		Paint();
	}
	static std::string EngineName(uint e)
	{
		char buf[128];
		GetString(buf, GetEngineName(e), lastof(buf));
		return PlainText(buf);
	}
	/** The model names a list shows (left from x 1, right from x 229), top down. */
	static std::vector<std::string> Names(GuiWindow *w, bool left)
	{
		const int dx = w->window_number == VEH_Ship ? 75 : w->window_number == VEH_Aircraft ? 62 : 59;
		std::vector<std::string> out;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.x == (left ? 1 : 229) + dx && t.y >= 14) out.push_back(t.text);
		return out;
	}
	static bool DrewText(GuiWindow *w, const std::string &text)
	{
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.text == text) return true;
		return false;
	}
	/** The first model of the type's slots, other than `not_this`, that the test accepts. */
	static uint FirstEngine(uint8 type, uint not_this, const std::function<bool(uint)> &test)
	{
		for (uint e = 0; e < NUM_ENGINES; e++)
			if (e != not_this && GetEngineSlotType(e) == type && GetEngineVehicleType(e) == type && test(e)) return e;
		return 0xFFFF;
	}
	uint16 RuleOf(uint e) const { return GetReplacementEngine(GetPlayer(company)->renew_list, (uint16)e); }
};

} // namespace

/* For each vehicle type: the left list holds the models the company runs or replaces, the right one the models that
 * may replace the chosen one; the replace button stays off for a missing, equal, already named or itself replaced
 * model, and a rule made with it renews the vehicle in its depot. */
TEST_F(ReplaceWindow, ListsButtonsAndRenewalPerType)
{
	const Vehicle *train = BuyStopped(FindEngine(false));
	ASSERT_NE(train, nullptr);
	const std::vector<KindDepot> kinds = DepotsOfEveryKind(train);
	for (const KindDepot &k : kinds) {
		SCOPED_TRACE((int)k.type);
		ASSERT_NE(k.v, nullptr);
		const uint own = k.v->engine;
		/* A model that may take its place, and one that may not. */
		std::function<bool(uint)> fits, misfits;
		switch (k.type) {
		case VEH_Train:
			fits = [](uint e) { return GetEngine(e)->railtype == 0 && !IsTrainEngineWagon(e) && RailVehInfo(e)->power_hp > 0; };
			misfits = [](uint e) { return GetEngine(e)->railtype == 2 && !IsTrainEngineWagon(e); };
			break;
		case VEH_Road:
			fits = [own](uint e) { return RoadVehInfo(e)->cargo_type == RoadVehInfo(own)->cargo_type; };
			misfits = [own](uint e) { return RoadVehInfo(e)->cargo_type != RoadVehInfo(own)->cargo_type; };
			break;
		case VEH_Ship:
			fits = [own](uint e) { return ShipVehInfo(e)->cargo_type == ShipVehInfo(own)->cargo_type; };
			misfits = [own](uint e) {
				return ShipVehInfo(e)->cargo_type != ShipVehInfo(own)->cargo_type &&
				       !(ShipVehInfo(e)->refittable && ShipVehInfo(own)->refittable);
			};
			break;
		default:
			fits = [own](uint e) { return IsAircraftFixedWing(e) == IsAircraftFixedWing(own); };
			misfits = [own](uint e) { return IsAircraftFixedWing(e) != IsAircraftFixedWing(own); };
			break;
		}
		/* A renewal at no cost at all counts as none: the new model has another price. */
		const uint match =
		    FirstEngine(k.type, own, [&](uint e) { return fits(e) && GetPurchaseCosts(e).cost != GetPurchaseCosts(own).cost; });
		const uint other = FirstEngine(k.type, own, misfits);
		ASSERT_NE(match, 0xFFFFu);
		ASSERT_NE(other, 0xFFFFu);
		/* Only these three may be bought. */
		for (uint e = 0; e < NUM_ENGINES; e++)
			if (GetEngineSlotType(e) == k.type) GetEngine(e)->company_avail = (e == own || e == match || e == other) ? 0xFF : 0;

		GuiWindow *w = Open(k.type);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(Names(w, true), std::vector<std::string>{EngineName(own)}) << "the left list holds what the company runs";
		std::vector<std::string> right = {EngineName(std::min(own, match)), EngineName(std::max(own, match))};
		EXPECT_EQ(Names(w, false), right);
		EXPECT_TRUE(DrewText(w, "Not being replaced"));
		const uint own_row = own < match ? 0 : 1, match_row = 1 - own_row;

		ClickRow(w, false, own_row);
		EXPECT_TRUE(IsWidgetDisabled(w, 4)) << "a model does not replace itself";
		EXPECT_TRUE(IsWidgetDisabled(w, 6)) << "no rule to stop";
		ClickRow(w, false, 5);
		EXPECT_TRUE(IsWidgetDisabled(w, 4)) << "nothing chosen on the right";
		ClickRow(w, false, match_row);
		EXPECT_FALSE(IsWidgetDisabled(w, 4));
		Click(w, 60, w->height - 6); // replace
		EXPECT_EQ(RuleOf(own), match);
		Paint();
		EXPECT_TRUE(IsWidgetDisabled(w, 4)) << "the rule names it already";
		EXPECT_FALSE(IsWidgetDisabled(w, 6));
		EXPECT_TRUE(DrewText(w, "Replaced by " + EngineName(match)));

		Click(w, 380, w->height - 6); // stop
		EXPECT_EQ(RuleOf(own), INVALID_ENGINE);
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_RENEW_OPTIONS, 3, match | (uint32)own << 16)));
		Paint();
		EXPECT_EQ(w->vscroll.count, 2) << "a model with a rule is listed on the left though none runs";
		EXPECT_TRUE(IsWidgetDisabled(w, 4)) << "a model being replaced itself replaces nothing";
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_RENEW_OPTIONS, 3, match | (uint32)INVALID_ENGINE << 16)));

		/* The rule made here is what the depot carries out (a road vehicle only with a stop among its orders, which
		 * the order copy of its renewal asks for). */
		Paint();
		ClickRow(w, false, match_row);
		Click(w, 60, w->height - 6);
		ASSERT_EQ(RuleOf(own), match);
		if (k.type == VEH_Road) {
			CloseAllWindows();
			continue;
		}
		const uint16 unit = k.v->unit_number;
		ASSERT_TRUE(s.Do(k.tile, CMD_RENEW_DEPOT_CONTENTS, 0, k.type));
		bool renewed = false;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			const Vehicle *v = GetVehicle(i);
			if (v->type == k.type && v->unit_number == unit && (v->type != VEH_Train || IsFrontEngine(v)) && v->engine == match)
				renewed = true;
		}
		EXPECT_TRUE(renewed);
		CloseAllWindows();
	}
}

/* The train window lists engines or wagons by its toggle; choosing another rail type scrolls both lists back to the
 * top; keep-length is the company's flag through its command. */
TEST_F(ReplaceWindow, TrainRailTypeTogglesAndKeepLength)
{
	uint bought = 0;
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		if (GetEngine(e)->railtype != 0 || !((_engine_info[e].railtype_climates >> 4) & 1)) continue;
		if (BuyStopped(e) != nullptr) bought++;
	}
	ASSERT_GT(bought, 10u);
	GuiWindow *w = Open(VEH_Train);
	ASSERT_NE(w, nullptr);
	const uint engines = w->vscroll.count;
	EXPECT_GT(engines, 8u);
	EXPECT_GT(w->vscroll2.count, 8u);
	EXPECT_TRUE(DrewText(w, "Railway"));
	EXPECT_TRUE(DrewText(w, "Replace trains - keep length: Off - engines"));

	Click(w, 60, 233); // engines / wagons
	Paint();
	EXPECT_TRUE(DrewText(w, "Replace trains - keep length: Off - wagons"));
	EXPECT_EQ(w->vscroll.count + engines, bought) << "every model bought is an engine or a wagon";
	Click(w, 60, 233);
	Paint();

	w->vscroll.first = (uint16)(w->vscroll.count - 8);
	w->vscroll2.first = (uint16)(w->vscroll2.count - 8);
	Click(w, 200, 233); // the rail type panel opens the choice
	bool list_open = false;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++)
		if ((*wz)->window_class == WCLS_DROP_LIST) list_open = true;
	EXPECT_TRUE(list_open);
	GuiEvent chosen{};
	chosen.kind = WEV_LIST_CHOSEN;
	chosen.button = 15;
	chosen.item = 1;
	CallWindowProc(w, &chosen);
	EXPECT_EQ(w->vscroll.first, 0);
	EXPECT_EQ(w->vscroll2.first, 0);
	Paint();
	EXPECT_TRUE(DrewText(w, "Electrified railway"));
	EXPECT_EQ(w->vscroll.count, engines) << "ordinary engines run on electrified track";

	Click(w, 400, 233);
	EXPECT_TRUE(GetPlayer(company)->renew_keep_length);
	Paint();
	EXPECT_TRUE(DrewText(w, "Replace trains - keep length: On - engines"));
	Click(w, 400, 233);
	EXPECT_FALSE(GetPlayer(company)->renew_keep_length);

	/* A new game starts the window on the first rail type again. */
	CloseAllWindows();
	ResetEngineRenewGuiDefaults();
	w = Open(VEH_Train);
	EXPECT_TRUE(DrewText(w, "Railway"));
}
