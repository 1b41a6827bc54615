/** @file patches_gui_test.cpp The advanced settings window: its pages, the arrows, typed values, the set it edits. */
#include "gui_fixture.h"

#include "core/currency.h"
#include "core/settings.h"
#include "core/settings_type.h"
#include "gui/gui.h"
#include "gui/settings_gui.h"
#include "strings/strings.h"
#include "window/input.h"

#include <gtest/gtest.h>

#include <string>

using namespace gui_test;

namespace {

class PatchesWindow : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		saved_running = _patch_settings;
		saved_newgame = _newgame_patch_settings;
		saved_currency = _opt.currency;
		_opt_ptr = &_opt;
	}
	void TearDown() override
	{
		_patch_settings = saved_running;
		_newgame_patch_settings = saved_newgame;
		_opt.currency = saved_currency;
		_currency_table = _default_currency_table;
		_play_mode = PM_NORMAL;
		_opt_ptr = &_opt;
		GuiWorld::TearDown();
	}
	GuiWindow *Open()
	{
		OpenPatchesSelectionWindow();
		GuiWindow *w = LookupWindow(WCLS_SETTINGS_DIALOG, 0);
		EXPECT_NE(w, nullptr);
		return w;
	}
	/** The page and row of a setting. */
	static std::pair<uint, uint> Where(const char *name)
	{
		for (uint p = 0; p < PATCH_PAGE_COUNT; p++)
			for (uint r = 0; r < _patch_setting_pages[p].num; r++)
				if (strcmp(_patch_setting_pages[p].names[r], name) == 0) return {p, r};
		ADD_FAILURE() << name << " is on no page";
		return {0, 0};
	}
	static void Send(GuiWindow *w, GuiEvent e) { CallWindowProc(w, &e); }
	static void ClickWidget(GuiWindow *w, int widget, int x = 0, int y = 0)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = widget;
		e.x = x;
		e.y = y;
		Send(w, e);
	}
	/** Shows the setting's page and clicks its row at x (8 left arrow, 18 right arrow or switch, 100 the text). */
	static void ClickRow(GuiWindow *w, const char *name, int x)
	{
		const auto [page, row] = Where(name);
		ClickWidget(w, (int)(PSW_TAB_FIRST + page));
		ClickWidget(w, PSW_SETTINGS, x, 47 + 11 * (int)row + 3);
	}
	static void Type(GuiWindow *w, const char *text)
	{
		GuiEvent e{};
		e.kind = WEV_TEXT_ENTERED;
		e.text = text;
		Send(w, e);
	}
	static std::string RowText(GuiWindow *w, const char *name)
	{
		const int y = 47 + 11 * (int)Where(name).second;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.x == 30 && t.y == y) return t.text;
		return "";
	}
	/** The pressed arrow: 2 x row + 1 left, + 2 right, 0 none (the second field of the window's data). */
	static uint16 ClickState(const GuiWindow *w)
	{
		uint16 v;
		memcpy(&v, w->custom + 2, sizeof(v));
		return v;
	}
	/** Lets the click's countdown run out, as frames would. */
	static void Expire(GuiWindow *w)
	{
		w->flags &= (uint16)~WNDF_COUNTDOWN_BITS;
		GuiEvent e{};
		e.kind = WEV_TIMER_EXPIRED;
		Send(w, e);
	}

	PatchSettings saved_running{}, saved_newgame{};
	uint8 saved_currency = 0;
};

} // namespace

/* The six pages resolve to 75 settings of the table, each a number or a switch with a caption and the strings its
 * flags need. */
TEST_F(PatchesWindow, PagesResolveToCaptionedSettings)
{
	ResolvePatchPages();
	EXPECT_FALSE(_patch_setting_pages_resolved);
	const uint counts[PATCH_PAGE_COUNT] = {14, 7, 29, 10, 9, 6};
	uint total = 0;
	for (uint p = 0; p < PATCH_PAGE_COUNT; p++) {
		const PatchPage &page = _patch_setting_pages[p];
		EXPECT_EQ(page.num, counts[p]);
		for (uint r = 0; r < page.num; r++, total++) {
			const PatchEntry &pe = page.entries[r];
			SCOPED_TRACE(page.names[r]);
			ASSERT_NE(pe.setting, nullptr);
			EXPECT_EQ(pe.setting, &_patch_settings_table[pe.index]);
			EXPECT_STREQ(pe.setting->name, page.names[r]);
			EXPECT_TRUE(pe.setting->kind == SETTING_BOOL || pe.setting->kind == SETTING_NUMBER);
			EXPECT_TRUE(IsValidStringId(pe.setting->caption));
			if (pe.setting->flags & SETTING_ZERO_IS_OFF) {
				EXPECT_TRUE(IsValidStringId(pe.setting->caption + 1));
			}
			if (pe.setting->flags & SETTING_VALUE_TEXTS) {
				for (uint v = 0; v <= pe.setting->max; v++)
					EXPECT_TRUE(IsValidStringId((StringId)(pe.setting->caption + 1 + v)));
			}
		}
	}
	EXPECT_EQ(total, 75u);
}

/* A setting's own step, or a fiftieth of its range, at least 1; the arrows stop at the limits, and below the minimum a
 * zero-disables setting falls to 0. */
TEST_F(PatchesWindow, ArrowStepsAndLimits)
{
	struct Case {
		const char *name;
		int32 step;
		int64 value;
		int64 left, right;
	} cases[] = {
	    {"window_snap_radius", 1, 1, 0, 2},     {"window_snap_radius", 1, 0, 0, 1},    {"window_snap_radius", 1, 32, 31, 32},
	    {"servint_trains", 15, 5, 0, 20},       {"servint_trains", 15, 790, 775, 800}, {"autorenew_money", 40000, 0, 0, 40000},
	    {"autorenew_months", 1, -12, -12, -11}, {"max_trains", 100, 50, 0, 150},       {"station_spread", 1, 63, 62, 64},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.value));
		uint index;
		const SettingEntry *e = LookupPatchByName(c.name, &index);
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(GetPatchStep(*e), c.step);
		EXPECT_EQ(GetPatchArrowValue(*e, c.value, false), c.left);
		EXPECT_EQ(GetPatchArrowValue(*e, c.value, true), c.right);
	}
}

/* Clicks on the panel: switches toggle, arrows step and show pressed, a held arrow repeats only once the countdown has
 * fallen, read-only rows and clicks above the first row do nothing. */
TEST_F(PatchesWindow, ClicksChangeTheRunningGame)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->height, 371);
	EXPECT_TRUE(IsWidgetLowered(w, PSW_TAB_FIRST));

	_patch_settings.window_snap_radius = 1;
	ClickRow(w, "window_snap_radius", 8);
	EXPECT_EQ(_patch_settings.window_snap_radius, 0);
	EXPECT_EQ(_newgame_patch_settings.window_snap_radius, 0) << "a machine-local setting is the next game's too";
	EXPECT_NE(RowText(w, "window_snap_radius").find("disabled"), std::string::npos) << RowText(w, "window_snap_radius");
	Expire(w);

	_patch_settings.station_spread = 63;
	ClickRow(w, "station_spread", 18);
	EXPECT_EQ(_patch_settings.station_spread, 64);
	EXPECT_EQ(ClickState(w), 2 * Where("station_spread").second + 2) << "the right arrow shows pressed";
	EXPECT_EQ(_left_click_reported, 0) << "held, the button is reported again";
	_patch_settings.station_spread = 60;
	ClickRow(w, "station_spread", 18);
	EXPECT_EQ(_patch_settings.station_spread, 60) << "a repeat waits for the countdown";
	w->flags = (uint16)((w->flags & ~WNDF_COUNTDOWN_BITS) | 2);
	ClickRow(w, "station_spread", 18);
	EXPECT_EQ(_patch_settings.station_spread, 61);
	Expire(w);
	EXPECT_EQ(ClickState(w), 0);

	const bool before = _patch_settings.gradual_loading;
	ClickRow(w, "gradual_loading", 18);
	EXPECT_EQ(_patch_settings.gradual_loading, !before);
	EXPECT_EQ(_newgame_patch_settings.gradual_loading, saved_newgame.gradual_loading) << "a game setting stays the game's";
	ClickRow(w, "gradual_loading", 100);
	EXPECT_EQ(_patch_settings.gradual_loading, !before) << "beside the box nothing happens";
	EXPECT_EQ(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr);

	const int32 end = _patch_settings.ending_year;
	ClickRow(w, "ending_year", 18);
	ClickRow(w, "ending_year", 100);
	EXPECT_EQ(_patch_settings.ending_year, end);
	EXPECT_EQ(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr) << "a read-only row takes no clicks";

	/* Row 0 of the first page lies at y 47: a click at y 46 must not reach it. */
	ClickWidget(w, PSW_TAB_FIRST);
	const bool speed = _patch_settings.vehicle_speed;
	ClickWidget(w, PSW_SETTINGS, 18, 46);
	EXPECT_EQ(_patch_settings.vehicle_speed, speed);
	ClickWidget(w, PSW_SETTINGS, 18, 47);
	EXPECT_EQ(_patch_settings.vehicle_speed, !speed);
}

/* Typed numbers: money by the currency's rate, overlong and negative texts within the limits, and on the title screen
 * only the next game's settings change. */
TEST_F(PatchesWindow, TypedValues)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	_currency_table[CURRENCY_CUSTOM].rate = 2;
	_opt.currency = CURRENCY_CUSTOM;
	_patch_settings.autorenew_money = 300;
	ClickRow(w, "autorenew_money", 100);
	EXPECT_STREQ(_edit_str_buf, "600") << "offered in the currency shown";
	Type(w, "1000");
	EXPECT_EQ(_patch_settings.autorenew_money, 500u);
	ClickRow(w, "autorenew_money", 100);
	Type(w, "9999999999");
	EXPECT_EQ(_patch_settings.autorenew_money, 2000000u);
	ClickRow(w, "autorenew_money", 100);
	Type(w, "-5");
	EXPECT_EQ(_patch_settings.autorenew_money, 0u);
	ClickRow(w, "max_trains", 100);
	Type(w, "many");
	EXPECT_EQ(_patch_settings.max_trains, 0) << "a text that is no number is 0";
	ClickRow(w, "toolbar_pos", 100);
	EXPECT_EQ(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr) << "named values take only the arrows";

	CloseWindow(w);
	_play_mode = PM_TITLE;
	_opt_ptr = &_newgame_options;
	w = Open();
	const PatchSettings running = _patch_settings;
	ClickRow(w, "max_trains", 100);
	Type(w, "321");
	ClickRow(w, "errmsg_duration", 100);
	Type(w, "7");
	EXPECT_EQ(_newgame_patch_settings.max_trains, 321);
	EXPECT_EQ(_newgame_patch_settings.errmsg_duration, 7);
	EXPECT_EQ(memcmp(&running, &_patch_settings, sizeof(running)), 0) << "the running game's settings stay";
}
