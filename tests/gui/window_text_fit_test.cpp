/** @file window_text_fit_test.cpp Every window of the game opened once: each label fits its widget, each window the screen. */
#include "gui_fixture.h"

#include "core/date.h"
#include "core/fios.h"
#include "gui/airport_gui.h"
#include "gui/build_vehicle_gui.h"
#include "gui/depot_gui.h"
#include "gui/dock_gui.h"
#include "gui/gui.h"
#include "gui/settings_gui.h"
#include "world/station_map.h"
#include "gui/rail_gui.h"
#include "gui/road_gui.h"
#include "gui/terraform_gui.h"
#include "gui/vehicle_gui.h"
#include "gfx/text.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/misc_windows.h"
#include "window/music_gui.h"
#include "window/news_gui.h"
#include "window/scenedit_gui.h"
#include "window/file_dialog.h"
#include "world/track.h"
#include "world/water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace gui_test;

namespace {

/** The English source's texts that take no parameters, by id: only those read the same wherever they are drawn. */
std::map<StringId, std::string> ParameterFreeTexts()
{
	// Names of the brace codes a text may hold and still count as free of parameters. A text with
	// any other code is dropped below, so a code missing here means fewer labels checked, not a
	// failure.
	static const std::set<std::string> plain = {"BLUE",  "SILVER", "GOLD",    "RED",    "PURPLE",   "LTBROWN", "ORANGE", "GREEN",
	                                            "YELLOW", "DKGREEN", "CREAM", "BROWN",  "WHITE",    "LTBLUE",  "GRAY",   "DKBLUE",
	                                            "BLACK", "C",      "SMALL",   "LARGE",  "UPARROW",  "DOWNARROW", "NL",   "SETX",
	                                            "SETXY", "CHAR"};
	std::map<StringId, std::string> out;
	std::ifstream in(CORVANE_SOURCE_DIR "/data/lang/english.txt");
	// A line counts only with a hex id at its start, one name, a space and a colon; others are
	// skipped. A code is known by its leading capitals alone, so {SETX 10} is looked up as SETX.
	const std::regex line("^0x([0-9A-Fa-f]+) \\S+ :(.*)$"), code("\\{([A-Z]+)[^}]*\\}");
	std::string l;
	while (std::getline(in, l)) {
		std::smatch m;
		if (!std::regex_match(l, m, line)) continue;
		// A copy, because the iterators below point into the string they search and need it to
		// outlive them.
		const std::string text = m[2];
		bool free = true;
		for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator() && free; ++it)
			free = plain.count((*it)[1]) != 0;
		// The raw text, codes included, serves only for messages; widths are measured on the
		// formatted string. If an id occurs twice, the later line wins.
		if (free) out[(StringId)std::stoul(m[1], nullptr, 16)] = text;
	}
	return out;
}

/** What one look at the open windows found wrong. */
struct Findings {
	std::vector<std::string> problems;
	std::set<uint8> classes_seen;
};

// Opens windows one at a time through Visit, which has Look examine everything on screen after the
// opening and after each click. Problems are collected in a Findings rather than asserted on the
// spot, so one run reports them all.
class EveryWindow : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		texts = ParameterFreeTexts();
		// CheckText passes over any id not in the map, so an unread or unparsed language file
		// would let every label pass. This stops the test before that can happen.
		ASSERT_GT(texts.size(), 1000u);
	}

	/** The room a widget leaves its text, as the widget drawing places it; 0 for widgets without text. */
	static int TextRoom(const GuiWidget &wi)
	{
		// Both edges belong to the widget: left 10 and right 109 make 100 pixels, of which a text
		// button leaves 98 and a sunken text 90.
		const int width = wi.right - wi.left + 1;
		switch (wi.type & GW_TYPE_MASK) {
		case GW_TEXT_BUTTON:
		case GW_TEXT_BUTTON_TOGGLE:
			return width - 2; // inside the bevel
		case GW_TEXT_LABEL:
			return width;
		case GW_TITLE_BAR:
			return width - 4;
		case GW_SUNKEN_TEXT:
			return width - 10;
		case GW_GROUP_BOX:
			return width - 8;
		default:
			return 0;
		}
	}

	void CheckText(const GuiWindow *w, uint i, StringId id, int room, Findings &f)
	{
		// Texts with parameters are skipped, since their width depends on values set only while
		// their window draws.
		if (id == 0 || texts.count(id) == 0) return;
		char buf[512];
		GetString(buf, id, lastof(buf));
		const int width = MeasureText(buf).width;
		// A text exactly as wide as its room fits.
		if (width <= room) return;
		std::ostringstream s;
		s << "window class " << (int)w->window_class << " widget " << i << ": \"" << texts[id] << "\" is " << width << " pixels wide in "
		  << room;
		f.problems.push_back(s.str());
	}

	/** Every open window: inside the screen, and every label of a shown widget inside that widget. */
	void Look(const std::string &what, Findings &f)
	{
		// Painting comes first because windows update their widgets, and may even close, while
		// they paint.
		Paint();
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			const GuiWindow *w = *wz;
			if (w->window_class == WCLS_MAIN_VIEW) continue;
			f.classes_seen.insert(w->window_class);
			// Left plus width is one past the last pixel, so a 300 pixel window at 340 just fits a
			// 640 pixel screen and one at 341 does not.
			if (w->left < 0 || w->top < 0 || w->left + w->width > W || w->top + w->height > H) {
				std::ostringstream s;
				s << what << ": window class " << (int)w->window_class << " at " << w->left << "," << w->top << " size " << w->width << "x"
				  << w->height << " reaches beyond the screen";
				f.problems.push_back(s.str());
			}
			for (uint i = 0; i < w->widget_count; i++) {
				const GuiWidget &wi = w->widgets[i];
				if (wi.display_flags & GWF_HIDDEN) continue;
				const int room = TextRoom(wi);
				if (room == 0) continue;
				// Marks where this widget's problems begin, so that only those get the prefix and
				// earlier ones don't get it twice.
				const size_t before = f.problems.size();
				CheckText(w, i, wi.data, room, f);
				// A text toggle has a second text under the next id; both are measured, whichever
				// is showing.
				if ((wi.type & GW_TYPE_MASK) == GW_TEXT_BUTTON_TOGGLE) CheckText(w, i, (StringId)(wi.data + 1), room, f);
				for (size_t k = before; k < f.problems.size(); k++)
					f.problems[k] = what + ": " + f.problems[k];
			}
		}
	}

	/** Opens a window, looks, then clicks each of its buttons once (toolbars open their pickers so) and looks again. */
	void Visit(const std::string &what, const std::function<void()> &open, Findings &f, bool click_buttons = false)
	{
		SCOPED_TRACE(what);
		open();
		Look(what, f);
		// The end of the z order is taken for the window just opened; it is null if nothing is
		// open.
		GuiWindow *w = _last_z_window != _z_windows ? _last_z_window[-1] : nullptr;
		if (click_buttons && w != nullptr) {
			// Class and number are kept instead of the pointer, because a click may close the
			// window. Each pass looks it up again and the loop ends once it is gone.
			const uint8 cls = w->window_class;
			const uint32 number = w->window_number;
			for (uint i = 0; i < 40; i++) {
				GuiWindow *t = LookupWindow(cls, number);
				if (t == nullptr || i >= t->widget_count) break;
				const uint type = t->widgets[i].type & GW_TYPE_MASK;
				if (type != GW_ICON_BUTTON && type != GW_TEXT_BUTTON && type != GW_ICON_BUTTON_TOGGLE) continue;
				// Read afresh on each pass, so a button that an earlier click hid or disabled is
				// left alone.
				if (t->widgets[i].display_flags & (GWF_HIDDEN | GWF_DISABLED)) continue;
				GuiEvent e{};
				e.kind = WEV_CLICK;
				e.widget = (int)i;
				e.x = t->widgets[i].left + 2;
				e.y = t->widgets[i].top + 2;
				CallWindowProc(t, &e);
				// Look goes over all open windows, so a picker left open by one click is examined
				// again after the next, and its problem can be listed under several buttons.
				Look(what + " button " + std::to_string(i), f);
				CancelPlacement();
			}
		}
		CancelPlacement();
		// Each visit has to end without windows, or the next would examine leftovers and might
		// click the wrong one.
		CloseAllWindows();
		SetupWindowSystem();
	}

	std::map<StringId, std::string> texts;
};

} // namespace

/* Every window a player can open in a game and in the editor, each per-kind window for all four kinds: no label of the
 * English pack is wider than the widget it is drawn in, and no window reaches beyond the 640 x 480 screen once it has
 * opened and grown. */
TEST_F(EveryWindow, LabelsFitTheirWidgetsAndWindowsTheScreen)
{
	const uint engine = FindEngine(false);
	const std::vector<KindDepot> kinds = DepotsOfEveryKind(BuyStopped(engine));
	SetupWindowSystem();

	Findings f;
	Visit("main toolbar", [] { OpenToolbarAndStatusBar(); }, f);
	for (const auto &k : kinds) {
		ASSERT_NE(k.v, nullptr);
		const std::string kind = " of kind " + std::to_string(k.type);
		Visit("depot" + kind, [&] { ShowDepotWindow(k.tile, k.type); }, f);
		Visit("purchase list" + kind, [&] { ShowBuildVehicleWindow(k.tile, k.type); }, f);
		Visit("vehicle view" + kind, [&] { OpenVehicleView(k.v); }, f);
		Visit("details" + kind, [&] { OpenVehicleDetailsWindow(k.v); }, f);
		Visit("orders" + kind, [&] { OpenOrdersWindow(k.v); }, f);
		Visit("refit" + kind, [&] { ShowVehicleRefitWindow(k.v, 0); }, f);
		Visit("vehicle list" + kind, [&] { OpenCompanyVehicleList(company, 0xFFFF, k.type); }, f);
		Visit("depot list" + kind, [&] { OpenDepotVehicleList(company, k.type, k.tile); }, f);
		Visit("renewal" + kind, [&] { OpenEngineReplaceWindow(k.type); }, f);
	}
	Visit("engine offer", [&] { OpenEngineOfferWindow(engine); }, f);
	Visit("station list", [&] { OpenPlayerStationsWindow(company); }, f);
	Visit("company window", [&] { OpenCompanyWindow(company); }, f);
	{
		const Owner rival = s.AddCompany(true);
		// Set again after the rival is added, so that the visits below show one window of the
		// player's own company and one of another.
		s.ActAs(company);
		Visit("company window of another", [&] { OpenCompanyWindow(rival); }, f);
		Visit("finances", [&] { OpenAccountsWindow(company); }, f);
		Visit("finances of another", [&] { OpenAccountsWindow(rival); }, f);
	}
	Visit("title menu", [] { OpenTitleMenu(); }, f);
	{
		// Depends on the order of the kinds: the last one's depot tile must belong to a station
		// for its index to be read.
		const TileIndex hangar_station = kinds.back().tile;
		Visit("station view", [&] { OpenStationWindow(GetStationIndex(hangar_station)); }, f);
	}
	Visit("rail toolbar", [] { OpenRailToolbar(0, -1); }, f, true);
	Visit("road toolbar", [] { OpenRoadToolbar(); }, f, true);
	Visit("dock toolbar", [] { OpenDockToolbar(); }, f, true);
	Visit("airport toolbar", [] { OpenAirportToolbar(); }, f, true);
	Visit("landscaping", [] { OpenLandscapingToolbar(); }, f, true);
	Visit("news history", [] { OpenNewsHistory(); }, f);
	Visit("news settings", [] { OpenNewsSettings(); }, f);
	Visit("music", [] { OpenMusicWindow(); }, f);
	Visit("land info", [&] { ShowLandInfo(depot); }, f);
	Visit("cheats", [] { ShowCheatWindow(); }, f);
	Visit("about", [] { ShowAboutWindow(); }, f);
	Visit("trees", [] { OpenTreePlantingWindow(); }, f);
	Visit("extra viewport", [] { OpenSecondViewportWindow(); }, f);
	Visit("small map", [] { OpenMiniMapWindow(); }, f, true);
	Visit("game options", [] { OpenGeneralOptionsWindow(); }, f);
	Visit("difficulty", [] { OpenDifficultySettingsWindow(); }, f);
	Visit("advanced settings", [] { OpenPatchesSelectionWindow(); }, f);
	Visit("custom currency", [] { ShowCustomCurrencyWindow(); }, f);
	Visit("error", [] { ShowErrorBox(STR_0003_NOT_ENOUGH_CASH_NEEDED, 0, 320, 240); }, f);
	for (int mode : {SLD_LOAD_GAME, SLD_LOAD_SCENARIO, SLD_SAVE_GAME, SLD_SAVE_SCENARIO, SLD_LOAD_HEIGHTMAP})
		Visit("file dialog " + std::to_string(mode), [mode] { ShowSaveLoadDialog(mode); }, f);

	// The same toolbar call as in the first visit, now made in editor mode.
	_play_mode = PM_EDITOR;
	Visit("editor toolbar", [] { OpenToolbarAndStatusBar(); }, f);
	Visit("editor land", [] { OpenScenEditLandGenWindow(); }, f, true);
	Visit("editor towns", [] { OpenScenEditTownGenWindow(); }, f);
	Visit("editor industries", [] { OpenScenEditIndustryWindow(); }, f);
	Visit("editor roads", [] { OpenEditorRoadToolbar(); }, f, true);
	// The mode is global and would otherwise carry over into later tests.
	_play_mode = PM_NORMAL;

	std::string all;
	for (const std::string &p : f.problems)
		all += p + "\n";
	EXPECT_TRUE(f.problems.empty()) << f.problems.size() << " problems:\n" << all;
	// A visit that opens nothing adds no problem, so the number of different window classes shows
	// that the visits really put windows up.
	EXPECT_GT(f.classes_seen.size(), 25u);
}

/* A message history row gives its date the 78 pixels left of the message: every day of a year fits there. */
TEST_F(EveryWindow, NewsHistoryDatesFitBeforeTheirMessages)
{
	int widest = 0;
	// Months count from 0, so this runs from 1 January 1999 up to but not including 1 January
	// 2000, 365 days.
	for (DayNumber day = DateFromYearMonthDay(1999, 0, 1); day < DateFromYearMonthDay(2000, 0, 1); day++) {
		// The date is a parameter of this text, which is why the label check above can't cover it.
		SetDParam(0, (uint32)day);
		char buf[64];
		GetString(buf, STR_B096_DATE_OF_A_ROW, lastof(buf));
		widest = std::max(widest, MeasureText(buf).width);
	}
	EXPECT_LE(widest, 78);
	// An empty or missing text would measure next to nothing and pass the upper limit alone.
	EXPECT_GT(widest, 40) << "the date is shown at all";
}
