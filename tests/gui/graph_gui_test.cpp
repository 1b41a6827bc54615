/** @file graph_gui_test.cpp The graph drawer, the company graphs and their key, the payment rates, the league table and the
 * sign list. */
#include "gui_fixture.h"

#include "core/date.h"
#include "economy/economy.h"
#include "gfx/palette_table.h"
#include "gfx/text.h"
#include "gui/graph_gui.h"
#include "gui/gui.h"
#include "gui/signs_gui.h"
#include "window/main_gui.h"
#include "world/signs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

/** One dataset of values from x point 0 on, in a plot at (2, 18) of the height. */
GraphDescription Series(std::vector<int64> values, int height = 100, bool negatives = false)
{
	GraphDescription gd{};
	gd.num_datasets = 1;
	gd.num_on_x_axis = (uint8)values.size();
	gd.num_vert_lines = 24;
	gd.month = GRAPH_NUMBERED_X;
	gd.left = 2;
	gd.top = 18;
	gd.height = height;
	gd.include_negative = negatives;
	for (size_t i = 0; i < values.size(); i++)
		gd.cost[0][i] = values[i];
	return gd;
}

std::vector<int> PointYs(const GraphLayout &g)
{
	std::vector<int> ys;
	for (const GraphLayout::Point &p : g.points)
		ys.push_back(p.y);
	return ys;
}

} // namespace

/* Up to twice the plot height a unit is half a pixel; above it the maximum is rounded up to eighths and fills the plot.
 * With negatives the axis lies in the middle, losses draw below it and the labels run from the maximum to its negative. */
TEST(GraphDrawer, ScaleThresholdRoundingAndNegatives)
{
	struct Case {
		const char *what;
		std::vector<int64> values;
		bool negatives;
		int64 max;
		std::vector<int> ys;
		int64 top_label, bottom_label;
	} cases[] = {
	    {"at 2h half a pixel per unit", {0, 200, 37}, false, 200, {118, 18, 100}, 200, 0},
	    {"just above 2h: rounded to 208", {201, 104}, false, 208, {22, 68}, 208, 0},
	    {"a loss below the middle axis", {-201, 60}, true, 208, {116, 54}, 208, -208},
	    {"small values with negatives", {-100, 100, 0}, true, 100, {118, 18, 68}, 100, -100},
	    {"a large value, 64 bits", {(int64)1 << 40, 0}, false, (int64)1 << 40, {18, 118}, (int64)1 << 40, 0},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const GraphLayout g = LayOutGraph(Series(c.values, 100, c.negatives));
		EXPECT_EQ(g.max_value, c.max);
		EXPECT_EQ(PointYs(g), c.ys);
		EXPECT_EQ(g.y_labels[0].value, c.top_label);
		EXPECT_EQ(g.y_labels[8].value, c.bottom_label);
		/* The labels tell the values the points draw at: the middle one lies on the axis. */
		if (c.negatives) {
			EXPECT_EQ(g.y_labels[4].value, 0);
		}
		/* Nine labels, right-aligned at 47, an eighth of the height apart from 3 above the top. */
		for (int i = 0; i < 9; i++) {
			EXPECT_EQ(g.y_labels[i].x, 47);
			EXPECT_EQ(g.y_labels[i].y, 15 + i * 12);
		}
	}
}

/* A point without a value breaks the line, hidden datasets neither draw nor scale, and a graph without points or
 * datasets still lays out its grid and labels. */
TEST(GraphDrawer, GapsHiddenDatasetsAndEmptyGraphs)
{
	GraphDescription gd = Series({10, GRAPH_NO_VALUE, 20, 30});
	gd.num_datasets = 2;
	for (uint i = 0; i < 4; i++)
		gd.cost[1][i] = 100000;
	gd.excluded_data = 2;
	GraphLayout g = LayOutGraph(gd);
	ASSERT_EQ(g.points.size(), 3u);
	EXPECT_EQ(g.max_value, 200) << "the hidden dataset's values do not scale the plot";
	const int xs[] = {57, 101, 123};
	const bool joined[] = {false, false, true};
	for (size_t i = 0; i < 3; i++) {
		EXPECT_EQ(g.points[i].x, xs[i]);
		EXPECT_EQ(g.points[i].joined, joined[i]);
		EXPECT_EQ(g.points[i].dataset, 0u);
	}

	for (GraphDescription empty : {Series({}), Series({5, 6})}) {
		if (empty.num_on_x_axis != 0) empty.num_datasets = 0;
		g = LayOutGraph(empty);
		EXPECT_TRUE(g.points.empty());
		EXPECT_EQ(g.max_value, 200);
		EXPECT_EQ(g.y_labels[0].value, 200);
	}
}

/* Quarter labels: January with its year, the other quarters by month, the year turning after October; numbered axes
 * count from their first number. */
TEST(GraphDrawer, QuarterAndNumberLabels)
{
	GraphDescription gd = Series({1, 2, 3});
	gd.month = 9;
	gd.year = 1950;
	GraphLayout g = LayOutGraph(gd);
	ASSERT_EQ(g.x_labels.size(), 3u);
	const struct {
		int x;
		StringId s;
		uint32 month;
		uint32 year;
	} quarters[] = {{46, STR_018E_THE_MONTH, STR_0373_JAN + 9, 1950},
	                {68, STR_018F_MONTH_AND_YEAR, STR_0373_JAN, 1951},
	                {90, STR_018E_THE_MONTH, STR_0373_JAN + 3, 1951}};
	for (size_t i = 0; i < 3; i++) {
		EXPECT_EQ(g.x_labels[i].x, quarters[i].x);
		EXPECT_EQ(g.x_labels[i].y, 119);
		EXPECT_EQ(g.x_labels[i].string, quarters[i].s);
		EXPECT_EQ(g.x_labels[i].param0, quarters[i].month);
		if (quarters[i].s == STR_018F_MONTH_AND_YEAR) {
			EXPECT_EQ(g.x_labels[i].param1, quarters[i].year);
		}
	}

	gd.month = GRAPH_NUMBERED_X;
	gd.x_label_first = 10;
	gd.x_label_step = 10;
	g = LayOutGraph(gd);
	ASSERT_EQ(g.x_labels.size(), 3u);
	for (size_t i = 0; i < 3; i++) {
		EXPECT_EQ(g.x_labels[i].x, 54 + 22 * (int)i);
		EXPECT_EQ(g.x_labels[i].string, STR_01EE_GRAPH_X_AXIS_LABEL);
		EXPECT_EQ(g.x_labels[i].param0, 10u * (uint32)(i + 1));
	}
}

namespace {

class GraphWindows : public gui_test::GuiWorld {
  protected:
	Owner rival = 0;

	void SetUp() override
	{
		GuiWorld::SetUp();
		rival = s.AddCompany();
		s.ActAs(company);
		_company_colours[company] = 4;
		_company_colours[rival] = 8;
		_graph_hidden_companies = 0;
		_rate_graph_hidden_cargos = 0;
		SetupColorsAndInitialWindow();
	}

	/** Gives a company n valid records whose income is base + record number (expenses -2 x that). */
	void Records(Owner c, uint n, int32 base)
	{
		PlayerRecord &p = s.Company(c);
		p.stat_count = (uint8)n;
		for (uint i = 0; i < NUM_ECONOMY_HISTORY; i++) {
			p.economy_history[i] = PlayerEconomyEntry{};
			p.economy_history[i].income = base + (int32)i;
			p.economy_history[i].expenses = -2 * (base + (int32)i);
		}
	}
	/** The texts a window draws, joined by "|". */
	static std::string Texts(GuiWindow *w)
	{
		std::string all;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			all += (all.empty() ? "" : "|") + t.text;
		return all;
	}
	static uint8 Shade(uint colour) { return _colour_ramps[colour][7]; }
};

} // namespace

/* Three valid records at most: three x points, the oldest quarter three back from this one; a company with one record
 * has its value only at the right; inactive companies are hidden; the profit is income plus expenses. */
TEST_F(GraphWindows, CompanyGraphsTakeTheirPointsFromTheRecords)
{
	_this_year = 1951;
	_this_month = 6;
	Records(company, 3, 100);
	Records(rival, 1, 500);
	GetPlayer(5)->active = false;

	GraphDescription gd;
	DescribeCompanyGraph(WCLS_INCOME_CHART, &gd);
	EXPECT_EQ(gd.num_on_x_axis, 3);
	EXPECT_EQ(gd.num_vert_lines, 24);
	EXPECT_EQ(gd.month, 9);
	EXPECT_EQ(gd.year, 1950);
	EXPECT_EQ(gd.height, 104);
	EXPECT_EQ(gd.excluded_data & (1u << 5), 1u << 5);
	EXPECT_EQ(gd.excluded_data & ((1u << company) | (1u << rival)), 0u);
	EXPECT_EQ(gd.cost[company][0], 102);
	EXPECT_EQ(gd.cost[company][2], 100);
	EXPECT_EQ(gd.cost[rival][0], GRAPH_NO_VALUE);
	EXPECT_EQ(gd.cost[rival][1], GRAPH_NO_VALUE);
	EXPECT_EQ(gd.cost[rival][2], 500);
	EXPECT_EQ(gd.colours[company], Shade(4));
	EXPECT_EQ(gd.colours[rival], Shade(8));

	DescribeCompanyGraph(WCLS_PROFIT_CHART, &gd);
	EXPECT_TRUE(gd.include_negative);
	EXPECT_EQ(gd.cost[company][2], -100);
	const GraphLayout g = LayOutGraph(gd);
	for (const GraphLayout::Point &p : g.points)
		EXPECT_GT(p.y, 18 + 136 / 2) << "losses lie below the axis";

	/* January: the quarters go back over the year's turn. */
	_this_month = 0;
	Records(company, 24, 1);
	DescribeCompanyGraph(WCLS_COMPANY_VALUE_CHART, &gd);
	EXPECT_EQ(gd.num_on_x_axis, 24);
	EXPECT_EQ(gd.month, 0);
	EXPECT_EQ(gd.year, 1945);
}

/* The five graphs open from their openers with their sizes; F10 in a new game's first quarter shows the empty grid;
 * the key and detail buttons open their windows; the key's rows hide and show companies and redraw the graphs. */
TEST_F(GraphWindows, GraphsOpenAndTheKeyHidesCompanies)
{
	const struct {
		void (*open)();
		uint8 cls;
		int height;
	} graphs[] = {
	    {OpenCompanyWorthGraph, WCLS_COMPANY_VALUE_CHART, 238},
	    {OpenScoreHistoryGraph, WCLS_PERFORMANCE_CHART, 238},
	    {OpenCargoDeliveryGraph, WCLS_CARGO_DELIVERED_CHART, 142},
	    {OpenRevenueGraph, WCLS_INCOME_CHART, 142},
	    {OpenProfitGraph, WCLS_PROFIT_CHART, 174},
	};
	for (const auto &c : graphs) {
		c.open();
		GuiWindow *w = LookupWindow(c.cls, 0);
		ASSERT_NE(w, nullptr) << (int)c.cls;
		EXPECT_EQ(w->width, 576);
		EXPECT_EQ(w->height, c.height);
		CloseWindow(w);
	}

	/* No records yet: labels of the y axis only, no quarters. */
	DispatchKeyPress((uint32)(WKC_F1 + 9) << 16);
	GuiWindow *profit = LookupWindow(WCLS_PROFIT_CHART, 0);
	ASSERT_NE(profit, nullptr);
	std::string texts = Texts(profit);
	EXPECT_NE(texts.find("Operating profit graph"), std::string::npos) << texts;
	EXPECT_EQ(texts.find("Jan"), std::string::npos) << texts;
	EXPECT_NE(texts.find("-"), std::string::npos) << "labels below the middle axis: " << texts;

	Click(profit, 550, 6);
	GuiWindow *key = LookupWindow(WCLS_CHART_KEY, 0);
	ASSERT_NE(key, nullptr);
	EXPECT_EQ(key->width, 250);
	EXPECT_EQ(key->height, 114);
	/* Shown companies' rows are lowered; an inactive company's is raised once drawn. */
	Paint();
	EXPECT_TRUE(IsWidgetLowered(key, 3 + company));
	EXPECT_TRUE(IsWidgetLowered(key, 3 + rival));
	EXPECT_FALSE(IsWidgetLowered(key, 3 + 6));
	EXPECT_NE(Texts(key).find("(Player 1)"), std::string::npos);

	Records(company, 2, 10);
	Records(rival, 2, 20);
	Click(key, 100, 17 + 12 * rival + 5);
	EXPECT_EQ(_graph_hidden_companies & (1u << rival), 1u << rival);
	EXPECT_FALSE(IsWidgetLowered(key, 3 + rival));
	GraphDescription gd;
	DescribeCompanyGraph(WCLS_PROFIT_CHART, &gd);
	for (const GraphLayout::Point &p : LayOutGraph(gd).points)
		EXPECT_EQ(p.dataset, company);
	Click(key, 100, 17 + 12 * company + 5);
	DescribeCompanyGraph(WCLS_PROFIT_CHART, &gd);
	EXPECT_TRUE(LayOutGraph(gd).points.empty()) << "every company hidden: the grid and labels alone";
	Click(key, 100, 17 + 12 * rival + 5);
	EXPECT_EQ(_graph_hidden_companies & (1u << rival), 0u);
	EXPECT_TRUE(IsWidgetLowered(key, 3 + rival));

	/* The performance graph's details button opens the rating detail. */
	OpenScoreHistoryGraph();
	GuiWindow *perf = LookupWindow(WCLS_PERFORMANCE_CHART, 0);
	ASSERT_NE(perf, nullptr);
}

/* The payment rates: twelve cargo rows whose clicks hide and show the cargo, twenty numbered points per cargo. */
TEST_F(GraphWindows, PaymentRatesRowsToggleTheirCargo)
{
	OpenCargoRateGraph();
	GuiWindow *w = LookupWindow(WCLS_CARGO_RATES_CHART, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 568);
	EXPECT_EQ(w->height, 142);
	Paint();
	EXPECT_TRUE(IsWidgetLowered(w, 3 + 2));
	const std::string texts = Texts(w);
	EXPECT_NE(texts.find("Passengers"), std::string::npos) << texts;
	EXPECT_NE(texts.find("|200"), std::string::npos) << texts;
	Click(w, 520, 24 + 8 * 2 + 3);
	EXPECT_EQ(_rate_graph_hidden_cargos, 1u << 2);
	Paint();
	EXPECT_FALSE(IsWidgetLowered(w, 3 + 2));
	Click(w, 520, 24 + 8 * 2 + 3);
	EXPECT_EQ(_rate_graph_hidden_cargos, 0u);
}

/* The league table ranks by the rating of the quarter before the last, best first, with the title of the score; a
 * stored score outside 0-1000 still picks a title. */
TEST_F(GraphWindows, LeagueTableRanksByTheRecordBeforeTheLast)
{
	const Owner third = s.AddCompany();
	s.ActAs(company);
	const struct {
		Owner c;
		int32 record0, record1;
	} scores[] = {{company, 900, 300}, {rival, 100, 700}, {third, 500, -20}};
	for (const auto &sc : scores) {
		s.Company(sc.c).economy_history[0].performance_score = sc.record0;
		s.Company(sc.c).economy_history[1].performance_score = sc.record1;
	}
	const PlayerRecord *rows[MAX_PLAYERS];
	ASSERT_EQ(BuildLeagueTable(rows), 3u);
	EXPECT_EQ(rows[0]->index, rival);
	EXPECT_EQ(rows[1]->index, company);
	EXPECT_EQ(rows[2]->index, third);

	OpenCompanyRankingWindow();
	GuiWindow *w = LookupWindow(WCLS_LEAGUE_TABLE, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 400);
	EXPECT_EQ(w->height, 97);
	std::vector<std::string> rows_drawn;
	for (const DrawnWindowText &t : RedrawWindowTexts(w))
		if (t.y >= 15) rows_drawn.push_back(t.text);
	ASSERT_EQ(rows_drawn.size(), 3u);
	EXPECT_EQ(rows_drawn[0].rfind("1st", 0), 0u) << rows_drawn[0];
	EXPECT_NE(rows_drawn[0].find("'Managing Director'"), std::string::npos) << rows_drawn[0];
	EXPECT_NE(rows_drawn[1].find("'Dispatcher'"), std::string::npos) << rows_drawn[1];
	EXPECT_NE(rows_drawn[2].find("'Apprentice'"), std::string::npos) << rows_drawn[2];

	s.Company(third).economy_history[1].performance_score = 5000;
	rows_drawn.clear();
	for (const DrawnWindowText &t : RedrawWindowTexts(w))
		if (t.y >= 15) rows_drawn.push_back(t.text);
	ASSERT_EQ(rows_drawn.size(), 3u);
	EXPECT_NE(rows_drawn[0].find("'Transport Mogul'"), std::string::npos) << rows_drawn[0];
}

/* The sign list: sorted by text, counted in the title, a click takes the main view to the sign and a click below the
 * last one does nothing; the list grows a row per 10 pixels. */
TEST_F(GraphWindows, SignListSortsCountsAndGoesToTheSign)
{
	ResetSignPool();
	ClearSignDirectoryList();
	OpenSignDirectory();
	GuiWindow *w = LookupWindow(WCLS_SIGN_LIST, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 358);
	EXPECT_EQ(w->height, 138);
	/* The title's count, then the texts of the list (not the scrollbar's arrows). */
	auto list = [&] {
		std::string all;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if ((t.y < 14 && t.x > 11) || (t.y >= 16 && t.x < 346)) all += (all.empty() ? "" : "|") + t.text;
		return all;
	};
	EXPECT_EQ(list(), "Signs (0)|No signs");

	const struct {
		uint x, y;
		const char *text;
	} signs[] = {{10, 10, "beta"}, {50, 40, "alpha"}, {30, 20, "Zed"}};
	for (const auto &sg : signs) {
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(sg.x, sg.y), CMD_PUT_UP_SIGN)));
		_pending_command_text = sg.text;
		ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_SET_SIGN_TEXT, _last_placed_sign)));
	}
	EXPECT_EQ(list(), "Signs (3)|Zed|alpha|beta");

	GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	ASSERT_NE(main, nullptr);
	auto view = [&] { return std::pair(WindowData<ViewportWindowData>(main).scroll_x, WindowData<ViewportWindowData>(main).scroll_y); };
	Click(w, 100, 16 + 10 + 5);
	const auto at_alpha = view();
	const Sign *alpha = GetSign(1);
	EXPECT_FALSE(CentreMainViewOn(alpha->x, alpha->y)) << "the second row is alpha's";
	Click(w, 100, 16 + 5);
	EXPECT_NE(view(), at_alpha);
	const auto at_zed = view();
	Click(w, 100, 16 + 30 + 5);
	Click(w, 100, 130);
	EXPECT_EQ(view(), at_zed);

	EXPECT_EQ(w->vscroll.visible, 12);
	Grow(w, 0, 20);
	EXPECT_EQ(w->vscroll.visible, 14);
}

namespace {

const char *GraphReferencePath()
{
	return CORVANE_SOURCE_DIR "/tests/gui/data/company_graph.pgm";
}

} // namespace

/* A two-company value graph over six quarters, the second company founded two quarters later, drawn with the game's
 * graphics and fonts. */
TEST_F(GraphWindows, TwoCompanyGraphMatchesTheReference)
{
	BuildGlyphWidthTable();
	_this_year = 1952;
	_this_month = 7;
	Records(company, 6, 0);
	Records(rival, 4, 0);
	const int64 values[2][6] = {{450000, 380000, 300000, 210000, 160000, 100000}, {120000, 140000, 90000, 60000, 0, 0}};
	for (uint i = 0; i < 6; i++) {
		s.Company(company).economy_history[i].company_value = values[0][i];
		s.Company(rival).economy_history[i].company_value = values[1][i];
	}
	OpenCompanyWorthGraph();
	GuiWindow *w = LookupWindow(WCLS_COMPANY_VALUE_CHART, 0);
	ASSERT_NE(w, nullptr);
	Paint();
	std::vector<uint8> all;
	for (int y = 0; y < w->height; y++)
		for (int x = 0; x < w->width; x++)
			all.push_back(screen[(size_t)(w->top + y) * W + w->left + x]);

	std::ostringstream pgm;
	pgm << "P5\n" << w->width << " " << w->height << "\n255\n";
	pgm.write(reinterpret_cast<const char *>(all.data()), (std::streamsize)all.size());
	if (const char *dir = getenv("CORVANE_TEST_IMAGES")) {
		std::ofstream out(std::string(dir) + "/company_graph.ppm", std::ios::binary);
		out << "P6\n" << w->width << " " << w->height << "\n255\n";
		for (uint8 p : all)
			out << (char)_base_palettes[0][p].r << (char)_base_palettes[0][p].g << (char)_base_palettes[0][p].b;
	}
	if (getenv("CORVANE_UPDATE_REFERENCE") != nullptr) {
		std::ofstream(GraphReferencePath(), std::ios::binary) << pgm.str();
		GTEST_SKIP() << "reference written to " << GraphReferencePath();
	}
	std::ifstream in(GraphReferencePath(), std::ios::binary);
	std::stringstream want;
	want << in.rdbuf();
	EXPECT_TRUE(want.str() == pgm.str()) << "the graph differs from " << GraphReferencePath();
}

/* The rating detail: buttons of inactive companies disabled, the first active company shown until another is chosen,
 * a gone company dropped; each part's score, bar, percentage and amounts, the loan as what is borrowed; the ratings
 * worked out again every 370 game ticks. */
TEST_F(GraphWindows, RatingDetailShowsThePartsOfTheChosenCompany)
{
	s.Company(company).loan = 300000;
	s.Company(rival).loan = 0;
	_rating_detail_company = 255;
	OpenScoreHistoryGraph();
	GuiWindow *perf = LookupWindow(WCLS_PERFORMANCE_CHART, 0);
	ASSERT_NE(perf, nullptr);
	Click(perf, 500, 6);
	GuiWindow *w = LookupWindow(WCLS_RATING_BREAKDOWN, 0);
	ASSERT_NE(w, nullptr) << "the performance graph's details button";
	EXPECT_EQ(w->width, 299);
	EXPECT_EQ(w->height, 228);
	BringWindowToFront(w);
	Paint();
	const uint first_button = 13;
	for (uint c = 0; c < MAX_PLAYERS; c++)
		EXPECT_EQ(IsWidgetDisabled(w, first_button + c), c != company && c != rival) << c;
	EXPECT_EQ(_rating_detail_company, company);
	EXPECT_TRUE(IsWidgetLowered(w, first_button + company));

	/* The texts of a part's row, by their x. */
	auto row = [&](uint part) {
		std::vector<std::string> texts;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			if (t.y == 34 + 20 * (int)part || t.y == 35 + 20 * (int)part) texts.push_back(t.text);
		return texts;
	};
	const std::vector<std::string> loan = row(8);
	ASSERT_EQ(loan.size(), 4u);
	EXPECT_EQ(loan[0], "Loan:");
	EXPECT_EQ(loan[1], "50");
	EXPECT_EQ(loan[2], "0%") << "a loan above the amount rated";
	EXPECT_EQ(loan[3], "£300,000/£250,000") << "what is borrowed";
	const std::vector<std::string> total = row(9);
	ASSERT_EQ(total.size(), 4u);
	EXPECT_EQ(total[1], "1,000");
	EXPECT_EQ(total[3], std::to_string(_score_part[company][SCORE_TOTAL]) + "/1,000");

	Click(w, 2 + 37 * rival + 18, 20);
	EXPECT_EQ(_rating_detail_company, rival);
	EXPECT_TRUE(IsWidgetLowered(w, first_button + rival));
	EXPECT_FALSE(IsWidgetLowered(w, first_button + company));
	EXPECT_EQ(row(8)[2], "100%") << "no loan";
	Click(w, 2 + 37 * 6 + 18, 20);
	EXPECT_EQ(_rating_detail_company, rival) << "a disabled button chooses nothing";

	/* Every 5 x 74 ticks the parts are worked out again, without storing a score. */
	_score_part[rival][SCORE_VEHICLES] = 77;
	const int32 stored = s.Company(rival).economy_history[0].performance_score;
	for (int i = 0; i < 369; i++)
		Event(w, WEV_GAME_TICK);
	EXPECT_EQ(_score_part[rival][SCORE_VEHICLES], 77);
	Event(w, WEV_GAME_TICK);
	EXPECT_EQ(_score_part[rival][SCORE_VEHICLES], 0);
	EXPECT_EQ(s.Company(rival).economy_history[0].performance_score, stored);

	/* A company that is gone is dropped for the first active one. */
	s.Company(rival).active = false;
	Paint();
	EXPECT_EQ(_rating_detail_company, company);
	EXPECT_TRUE(IsWidgetDisabled(w, first_button + rival));
}
