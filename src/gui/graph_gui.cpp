/** @file graph_gui.cpp The company graphs, the payment-rates graph, the league table and the rating detail. */
#include "gui/graph_gui.h"

#include "core/cargo_table.h"
#include "core/date.h"
#include "core/player.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "table/strings.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <array>
#include <cstdlib>

/* One palette index per cargo slot, for the payment-rate squares and the station list's cargo buttons. */
const uint8 _cargo_colours[12] = {152, 32, 15, 174, 208, 194, 191, 84, 184, 10, 202, 48};

// Bit c set leaves company c out of the company graphs. The key's rows flip the bits, and a redraw
// of a graph or of the key also sets the bit of a company that is not active.
uint32 _graph_hidden_companies;
// Bit i set hides cargo slot i in the payment rates; both the row buttons and the curves are
// worked out from it at each redraw.
uint32 _rate_graph_hidden_cargos;

// Serves both as the widget colour of the windows here and, through grid_colour, as the colour
// ramp of the grid lines.
static constexpr uint8 GRAPH_COLOUR = 14;
static constexpr uint16 GRAPH_TEXT_COLOUR = 16;
static constexpr uint8 GRAPH_AXIS_COLOUR = 215;
// Column i runs from left + 44 + 22i to left + 66 + 22i, and its point stands in the middle at
// left + 55 + 22i. Labels, grid lines and points share this width, so they move together.
static constexpr int GRAPH_COLUMN_WIDTH = 22;

/* ---------------------------------------------------------------------------------------------------------------
 * The graph drawer.
 * ------------------------------------------------------------------------------------------------------------- */

static uint64 AbsoluteValue(int64 v)
{
	// The smallest int64 has no positive counterpart, so 1 is added before negating and again
	// afterwards in unsigned arithmetic: -5 becomes 4, then 5.
	return v < 0 ? (uint64)(-(v + 1)) + 1 : (uint64)v;
}

// Works out the scale, the labels and the screen position of each point without drawing anything.
// The scale has to be settled first, as the labels and the points are both derived from max_value.
GraphLayout LayOutGraph(const GraphDescription &gd)
{
	GraphLayout g{};
	const int left = gd.left, top = gd.top, height = gd.height;
	// Both counts are capped here, so a description that asks for more points or data sets than
	// the limits is cut short.
	const uint points = std::min<uint>(gd.num_on_x_axis, GRAPH_NUM_POINTS);
	const uint datasets = std::min<uint>(gd.num_datasets, GRAPH_MAX_DATASETS);
	// The pixels between the zero line and the top of the plot. With negatives the zero line lies
	// halfway down: a height of 136 leaves 68 on each side.
	g.half_height = gd.include_negative ? height / 2 : height;
	const int h = g.half_height;

	// Only the data sets that are shown set the scale, so hiding the largest one stretches the
	// others. The no-value marker has to be skipped, or it would be taken for a huge amount.
	uint64 max = 0;
	for (uint d = 0; d < datasets; d++) {
		if (gd.excluded_data & (1u << d)) continue;
		for (uint i = 0; i < points; i++)
			if (gd.cost[d][i] != GRAPH_NO_VALUE) max = std::max(max, AbsoluteValue(gd.cost[d][i]));
	}
	/* Small values draw at half a pixel per unit; larger maxima, rounded up to eighths for even labels, fill the plot. */
	if (max > (uint64)(2 * h)) {
		// Rounds up to a multiple of eight: 1001 becomes 1008 and the labels fall in steps of 126.
		// The cap is the largest multiple of eight an int64 holds, so the conversion to max_value
		// cannot turn negative.
		max = std::min<uint64>((max + 7) & ~(uint64)7, (uint64)INT64_MAX & ~(uint64)7);
	} else {
		// This also covers a graph with no values at all, where a maximum of 0 would make the
		// point heights below divide by zero. For h = 104 the top stands for 208, and a value of
		// 10 is drawn 5 pixels up.
		max = (uint64)(2 * h);
	}
	g.max_value = (int64)max;

	/* The top of the plot stands for max_value, with negatives the bottom for -max_value: the labels span that. */
	const int64 step = gd.include_negative ? g.max_value / 4 : g.max_value / 8;
	// Nine labels run downwards from the maximum. A maximum of 136 with negatives gives 136, 102,
	// 68, 34, 0 and on to -136; without negatives the eighth step ends at 0.
	int64 label = g.max_value;
	for (int i = 0; i < 9; i++, label -= step)
		g.y_labels[i] = {left + 45, top - 3 + i * (height / 8), label};

	// The special month value selects plain numbers for the x axis, counted up from x_label_first;
	// otherwise the labels are quarters that start at the given month and year.
	if (gd.month == GRAPH_NUMBERED_X) {
		uint32 n = gd.x_label_first;
		for (uint i = 0; i < points; i++, n += gd.x_label_step)
			g.x_labels.push_back({left + 52 + GRAPH_COLUMN_WIDTH * (int)i, top + height + 1, STR_01EE_GRAPH_X_AXIS_LABEL, n, 0});
	} else {
		// The remainder keeps the offset from STR_0373_JAN within the twelve month names.
		uint month = gd.month % 12;
		int32 year = gd.year;
		for (uint i = 0; i < points; i++) {
			// The year is printed with January. Steps of three months reach month 0 only from a
			// multiple of three, which is what PrepareCompanyGraph supplies.
			const StringId s = month == 0 ? STR_018F_MONTH_AND_YEAR : STR_018E_THE_MONTH;
			g.x_labels.push_back(
			    {left + 44 + GRAPH_COLUMN_WIDTH * (int)i, top + height + 1, s, (uint32)(STR_0373_JAN + month), (uint32)year});
			month += 3;
			// October is month 9; the next quarter gives 12, which becomes January of the
			// following year.
			if (month >= 12) {
				month -= 12;
				year++;
			}
		}
	}

	// Points are stored data set by data set and from left to right. DrawGraph depends on that
	// order when it joins a point to the entry before it.
	for (uint d = 0; d < datasets; d++) {
		if (gd.excluded_data & (1u << d)) continue;
		// Tells whether the column to the left gave a point in this same data set. Starting at
		// false for each data set keeps its first point from being joined to the last point of the
		// one before.
		bool previous = false;
		for (uint i = 0; i < points; i++) {
			const int64 v = gd.cost[d][i];
			// A missing value leaves a gap: no point is stored, and the next one starts a new line
			// instead of bridging the hole.
			if (v == GRAPH_NO_VALUE) {
				previous = false;
				continue;
			}
			/* Exactly v x h / max: a scale in 32.32 fixed point would lose the large values' height. */
			const int y = top + h - (int)((__int128)v * h / g.max_value);
			// The y above counts down from the zero line's height: with h = 104 and a maximum of
			// 416, a value of 300 lies 75 pixels above that line, and a negative value lies below
			// it.
			g.points.push_back({d, left + 55 + GRAPH_COLUMN_WIDTH * (int)i, y, previous});
			previous = true;
		}
	}
	return g;
}

// Paints from back to front: grid, axes, labels, then the points and their lines, so the data
// stays visible where it crosses the grid.
void DrawGraph(const GraphDescription *gd)
{
	const GraphLayout g = LayOutGraph(*gd);
	const int left = gd->left, top = gd->top, height = gd->height;
	const uint8 grid = _colour_ramps[gd->grid_colour & 15][4];
	// One pixel short of the last vertical line: with 20 lines this is left + 483, and that line
	// stands at left + 484.
	const int right = left + 43 + GRAPH_COLUMN_WIDTH * gd->num_vert_lines;

	for (int i = 0; i < gd->num_vert_lines; i++) {
		const int x = left + 66 + GRAPH_COLUMN_WIDTH * i;
		GfxFillRect(x, top, x, top + height - 1, grid);
	}
	// A graph without vertical lines gets no horizontal ones either, since right then falls to the
	// left of the y axis.
	if (gd->num_vert_lines != 0) {
		for (int i = 0; i < 9; i++) {
			const int y = top + height - i * (height / 8);
			GfxFillRect(left + 44, y, right, y, grid);
		}
	}
	GfxFillRect(left + 44, top, left + 44, top + height, gd->axis_colour);
	// The same zero line as in LayOutGraph: half_height pixels below the top. The two must agree,
	// or the points would be shifted against the axis.
	const int axis_y = top + (gd->include_negative ? height / 2 : height);
	// With no vertical lines right is left + 43, so the larger of the two keeps the ends in order
	// and leaves a single pixel.
	GfxFillRect(left + 44, axis_y, std::max(right, left + 44), axis_y, gd->axis_colour);

	// The font is global state, so the old one is put back after the labels; text drawn later
	// would otherwise come out small.
	const int32 saved_font = _text_font;
	_text_font = FONT_SMALL;
	for (const GraphLayout::YLabel &l : g.y_labels) {
		// A label value is 64 bits wide and takes two string parameters, the low half first. The
		// change to unsigned makes the shift of a negative value bring in zeros.
		SetDParam(0, (uint32)(uint64)l.value);
		SetDParam(1, (uint32)((uint64)l.value >> 32));
		DrawTextRightAligned(l.x, l.y, gd->format_str_y_axis, gd->text_colour);
	}
	for (const GraphLayout::XLabel &l : g.x_labels) {
		SetDParam(0, l.param0);
		SetDParam(1, l.param1);
		DrawText(l.x, l.y, l.string, gd->text_colour);
	}
	_text_font = saved_font;

	for (size_t i = 0; i < g.points.size(); i++) {
		const GraphLayout::Point &p = g.points[i];
		const uint8 colour = gd->colours[p.dataset];
		GfxFillRect(p.x - 1, p.y - 1, p.x + 1, p.y + 1, colour);
		// The first point of a data set is not joined, so an entry i - 1 exists here and belongs
		// to the same data set.
		if (p.joined) GfxPlotLine(g.points[i - 1].x, g.points[i - 1].y, p.x, p.y, colour);
	}
}

/* ---------------------------------------------------------------------------------------------------------------
 * The company graphs and their key.
 * ------------------------------------------------------------------------------------------------------------- */

/** The company's colour in the graphs: the lightest shade of its colour. */
static uint8 CompanyGraphShade(uint company)
{
	// The mask keeps the stored colour within sixteen ramps.
	return _colour_ramps[_company_colours[company] & 15][7];
}

// Fills in what the company graphs have in common and blanks all values, so the caller must add
// its own values afterwards. It also changes _graph_hidden_companies, which outlives the call.
void PrepareCompanyGraph(GraphDescription *gd)
{
	uint points = 0;
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		const PlayerRecord *p = GetPlayer(c);
		if (!p->active) {
			_graph_hidden_companies |= 1u << c;
			continue;
		}
		// The longest history among the active companies sets the number of columns. Hidden ones
		// count too, so hiding a company does not move the time axis.
		points = std::max<uint>(points, p->stat_count);
	}
	points = std::min(points, GRAPH_NUM_POINTS);

	gd->excluded_data = _graph_hidden_companies;
	gd->num_datasets = MAX_PLAYERS;
	gd->num_on_x_axis = (uint8)points;
	gd->num_vert_lines = GRAPH_NUM_POINTS;
	gd->text_colour = GRAPH_TEXT_COLOUR;
	gd->axis_colour = GRAPH_AXIS_COLOUR;
	gd->grid_colour = GRAPH_COLOUR;

	/* The oldest quarter shown: as many quarters back from this one as there are points. */
	int month = ((int)_this_month / 3 - (int)points) * 3;
	// In month 4 (May) with 6 points the line above gives (1 - 6) x 3 = -15. Two turns of the loop
	// make that month 9, October two years back, and the sixth point is then the quarter just
	// before the current one.
	int32 year = _this_year;
	while (month < 0) {
		month += 12;
		year--;
	}
	gd->month = (uint8)month;
	gd->year = year;

	// Starting from no value lets a company that is inactive or has a short history leave gaps
	// instead of points at zero.
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		gd->colours[c] = CompanyGraphShade(c);
		for (uint i = 0; i < GRAPH_NUM_POINTS; i++)
			gd->cost[c][i] = GRAPH_NO_VALUE;
	}
}

using CompanyGraphValue = int64(const PlayerEconomyEntry &e);

static int64 CompanyValueOf(const PlayerEconomyEntry &e)
{
	return e.company_value;
}
static int64 PerformanceOf(const PlayerEconomyEntry &e)
{
	return e.performance_score;
}
static int64 DeliveredCargoOf(const PlayerEconomyEntry &e)
{
	return e.delivered_cargo;
}
static int64 IncomeOf(const PlayerEconomyEntry &e)
{
	return e.income;
}
static int64 OperatingProfitOf(const PlayerEconomyEntry &e)
{
	// The expenses are added, so a profit comes out only if they are stored as negative amounts.
	// The cast makes the sum 64 bits wide.
	return (int64)e.income + e.expenses;
}

/** What one company graph plots and how. */
struct CompanyGraphKind {
	// The key by which DescribeCompanyGraph finds its row, and by which RedrawCompanyGraphs
	// reaches the windows.
	uint8 window_class;
	// The height of the plot in pixels. The grid and label spacing is a whole eighth of it, so it
	// should be a multiple of eight; the window templates are 38 pixels taller, such as 238 for
	// 200.
	int height;
	StringId format;
	// Puts the zero line halfway up the plot, for amounts that can fall below zero.
	bool negatives;
	// Takes the plotted number out of one quarterly record.
	CompanyGraphValue *value;
};

static constexpr CompanyGraphKind _company_graph_kinds[] = {
    {WCLS_COMPANY_VALUE_CHART, 200, STR_7022_MONEY, false, CompanyValueOf},
    {WCLS_PERFORMANCE_CHART, 200, STR_7023_PLAIN_GROUPED_NUMBER, false, PerformanceOf},
    {WCLS_CARGO_DELIVERED_CHART, 104, STR_7023_PLAIN_GROUPED_NUMBER, false, DeliveredCargoOf},
    {WCLS_INCOME_CHART, 104, STR_7022_MONEY, false, IncomeOf},
    {WCLS_PROFIT_CHART, 136, STR_7022_MONEY, true, OperatingProfitOf},
};

// The order must follow the widget lists below, because a click arrives as a position in the list.
enum CompanyGraphWidget : uint {
	CGW_CLOSE,
	CGW_CAPTION,
	CGW_KEY,
	CGW_DETAILS, ///< the performance graph's; the panel elsewhere
};

// Kept apart from the drawing: it turns a window class into a complete description that DrawGraph
// can take. A class that is not in the table gets the first kind, the company value.
void DescribeCompanyGraph(uint8 window_class, GraphDescription *gd)
{
	const CompanyGraphKind *kind = &_company_graph_kinds[0];
	for (const CompanyGraphKind &k : _company_graph_kinds)
		if (k.window_class == window_class) kind = &k;
	*gd = GraphDescription{};
	gd->left = 2;
	gd->top = 18;
	gd->height = kind->height;
	gd->format_str_y_axis = kind->format;
	gd->include_negative = kind->negatives;
	// This has to come before the loop below, since it blanks the values and decides how many
	// columns there are.
	PrepareCompanyGraph(gd);
	const uint n = gd->num_on_x_axis;
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		const PlayerRecord *p = GetPlayer(c);
		if (!p->active) continue;
		/* The newest record stands at the right; a company with fewer records has none on the left. */
		for (uint j = 0; j < n; j++) {
			// Record 0 is the newest. With n = 6, column 5 takes record 0 and column 0 takes
			// record 5; a company with 4 records leaves columns 0 and 1 empty.
			const uint record = n - 1 - j;
			if (record < p->stat_count) gd->cost[c][j] = kind->value(p->economy_history[record]);
		}
	}
}

static void DrawCompanyGraph(GuiWindow *w)
{
	// The widgets go first, as their panel would paint over the graph.
	DrawWindowWidgets(w);
	GraphDescription gd;
	DescribeCompanyGraph(w->window_class, &gd);
	DrawGraph(&gd);
}

// One procedure serves all five graph windows; the window class tells them apart.
static void CompanyGraphWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawCompanyGraph(w);
		break;
	case WEV_CLICK:
		if (e->widget == CGW_KEY) OpenGraphKeyWindow();
		// Widget 3 is the Details button in the performance window but the panel in the other
		// four, so without the class check a click on their plots would open the rating window.
		if (e->widget == CGW_DETAILS && w->window_class == WCLS_PERFORMANCE_CHART) OpenScoreDetailWindow();
		break;
	default:
		break;
	}
}

static constexpr uint32 GRAPH_WINDOW_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE;
static constexpr uint32 KEY_WINDOW_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS;

// The widgets of the four graph windows without a Details button, in the order of
// CompanyGraphWidget. The bottom is the window height less one: 141 for a window of 142.
#define COMPANY_GRAPH_WIDGETS(title, bottom)                                                                                               \
	{GW_CLOSE_BUTTON, 0, GRAPH_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                               \
	    {GW_TITLE_BAR, 0, GRAPH_COLOUR, 11, 525, 0, 13, title, STR_01AC_DRAG_TO_MOVE_THE},                                                 \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, GRAPH_COLOUR, 526, 575, 0, 13, STR_7049_KEY, STR_704B_KEY_TO_COMPANY_GRAPHS},                   \
	    {GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 0, 575, 14, bottom, 0, 0}, {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},

static const GuiWidget _company_value_graph_widgets[] = {COMPANY_GRAPH_WIDGETS(STR_704F_COMPANY_VALUE, 237)};
static const GuiWidget _delivered_cargo_graph_widgets[] = {COMPANY_GRAPH_WIDGETS(STR_704D_DELIVERED_CARGO_GRAPH, 141)};
static const GuiWidget _income_graph_widgets[] = {COMPANY_GRAPH_WIDGETS(STR_704C_INCOME_GRAPH, 141)};
static const GuiWidget _operating_profit_graph_widgets[] = {COMPANY_GRAPH_WIDGETS(STR_704A_OPERATING_PROFIT_GRAPH, 173)};
#undef COMPANY_GRAPH_WIDGETS

// Details takes 50 pixels from the caption and stands before the panel, which gives it the number
// CGW_DETAILS. It lies to the left of the Key button although it follows it in the list.
static const GuiWidget _performance_graph_widgets[] = {
    {GW_CLOSE_BUTTON, 0, GRAPH_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, GRAPH_COLOUR, 11, 475, 0, 13, STR_704E_PERFORMANCE_HISTORY, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, GRAPH_COLOUR, 526, 575, 0, 13, STR_7049_KEY, STR_704B_KEY_TO_COMPANY_GRAPHS},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, GRAPH_COLOUR, 476, 525, 0, 13, STR_B00B_DETAILS, STR_B00A_PERFORMANCE_RATING_DETAILS},
    {GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 0, 575, 14, 237, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _company_value_graph_template = {
    -1, -1, 576, 238, WCLS_COMPANY_VALUE_CHART, 0, GRAPH_WINDOW_FLAGS, _company_value_graph_widgets, CompanyGraphWndProc,
};
static const WindowTemplate _performance_graph_template = {
    -1, -1, 576, 238, WCLS_PERFORMANCE_CHART, 0, GRAPH_WINDOW_FLAGS, _performance_graph_widgets, CompanyGraphWndProc,
};
static const WindowTemplate _delivered_cargo_graph_template = {
    -1, -1, 576, 142, WCLS_CARGO_DELIVERED_CHART, 0, GRAPH_WINDOW_FLAGS, _delivered_cargo_graph_widgets, CompanyGraphWndProc,
};
static const WindowTemplate _income_graph_template = {
    -1, -1, 576, 142, WCLS_INCOME_CHART, 0, GRAPH_WINDOW_FLAGS, _income_graph_widgets, CompanyGraphWndProc,
};
static const WindowTemplate _operating_profit_graph_template = {
    -1, -1, 576, 174, WCLS_PROFIT_CHART, 0, GRAPH_WINDOW_FLAGS, _operating_profit_graph_widgets, CompanyGraphWndProc,
};

/** Opens a company graph (or raises it); the key, when open, shows the companies again. */
static void OpenCompanyGraph(const WindowTemplate *desc)
{
	OpenWindowOnce(desc, 0);
	MarkWindowDirtyByKey(WCLS_CHART_KEY, 0);
}

void OpenCompanyWorthGraph()
{
	OpenCompanyGraph(&_company_value_graph_template);
}
void OpenScoreHistoryGraph()
{
	OpenCompanyGraph(&_performance_graph_template);
}
void OpenCargoDeliveryGraph()
{
	OpenCompanyGraph(&_delivered_cargo_graph_template);
}
void OpenRevenueGraph()
{
	OpenCompanyGraph(&_income_graph_template);
}
void OpenProfitGraph()
{
	OpenCompanyGraph(&_operating_profit_graph_template);
}

/* The key and the payment rates list their companies or cargos as rows that a click shows or hides in the graphs. */

/** The widgets of such a window: close button, caption and panel, then `ROWS` rows of `row_height` from `first_top`. */
template <uint ROWS>
static constexpr std::array<GuiWidget, ROWS + 4> ToggleRowWidgets(StringId caption, uint16 width, uint16 height, uint16 row_left,
                                                                  uint16 row_right, uint16 first_top, uint16 row_height)
{
	// Three fixed widgets, the rows and the end mark make up the ROWS + 4 entries. The first row
	// is therefore widget 3, the number that both row enums give it.
	std::array<GuiWidget, ROWS + 4> widgets{};
	widgets[0] = {GW_CLOSE_BUTTON, 0, GRAPH_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW};
	// The subtraction gives an int, and a braced initialiser does not narrow that to uint16
	// without the cast.
	widgets[1] = {GW_TITLE_BAR, 0, GRAPH_COLOUR, 11, (uint16)(width - 1), 0, 13, caption, STR_01AC_DRAG_TO_MOVE_THE};
	widgets[2] = {GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 0, (uint16)(width - 1), 14, (uint16)(height - 1), 0, 0};
	for (uint i = 0; i < ROWS; i++) {
		// Rows touch without overlapping: from 24 with a height of 8, row 0 covers 24 to 31 and
		// row 1 covers 32 to 39.
		const uint16 top = (uint16)(first_top + row_height * i);
		widgets[3 + i] = {GW_PLAIN_PANEL, 0, GRAPH_COLOUR, row_left, row_right, top, (uint16)(top + row_height - 1), 0, 0};
	}
	widgets[3 + ROWS] = {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0};
	return widgets;
}

/** A click on one of the `count` rows from widget `first` flips that row's bit of `hidden`; false for any other widget. */
static bool ToggleHiddenRow(int widget, uint first, uint count, uint32 *hidden)
{
	// The comparison is made in signed numbers, so a negative widget number falls out here. With
	// first = 3 and count = 8, widget 5 passes and flips bit 2.
	if (widget < (int)first || widget >= (int)(first + count)) return false;
	*hidden ^= 1u << ((uint)widget - first);
	return true;
}

enum GraphKeyWidget : uint {
	GKW_CLOSE,
	GKW_CAPTION,
	GKW_PANEL,
	// Row c belongs to company slot c, so a gap stays in the list where a company is not active.
	GKW_FIRST_COMPANY,
};

static constexpr int KEY_ROW_HEIGHT = 12;

// The graphs read the hidden mask when they draw, so a change in the key shows up there once they
// are repainted.
static void RedrawCompanyGraphs()
{
	for (const CompanyGraphKind &k : _company_graph_kinds)
		MarkWindowDirtyByKey(k.window_class, 0);
}

// Before the widgets are drawn, each inactive company is marked hidden and its row raised;
// changing the row later would leave the old state on the screen until the next redraw.
static void DrawGraphKey(GuiWindow *w)
{
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		if (GetPlayer(c)->active) continue;
		_graph_hidden_companies |= 1u << c;
		SetWidgetLowered(w, GKW_FIRST_COMPANY + c, false);
	}
	DrawWindowWidgets(w);
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		const PlayerRecord *p = GetPlayer(c);
		if (!p->active) continue;
		// Icon and text follow the row widgets, whose tops are 16 + 12c, so KEY_ROW_HEIGHT must be
		// the height given to ToggleRowWidgets as well.
		DrawCompanyIcon((uint8)c, 4, 18 + KEY_ROW_HEIGHT * (int)c);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		SetDParam(2, GetPlayerNumberString((Owner)c, 3));
		// A hidden company keeps its row but is written in another colour, so it can still be
		// found and clicked.
		DrawText(21, 17 + KEY_ROW_HEIGHT * (int)c, STR_7020_COMPANY_NAME_WITH_ITS, (_graph_hidden_companies & (1u << c)) ? 16 : 12);
	}
}

static void GraphKeyWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawGraphKey(w);
		break;
	case WEV_CLICK:
		// A click on the row of an inactive company does not last: the redraw it asks for sets the
		// bit and raises the row again.
		if (ToggleHiddenRow(e->widget, GKW_FIRST_COMPANY, MAX_PLAYERS, &_graph_hidden_companies)) {
			const uint c = (uint)e->widget - GKW_FIRST_COMPANY;
			// A lowered row means the company is shown, the reverse of its bit in the mask.
			SetWidgetLowered(w, (uint)e->widget, !(_graph_hidden_companies & (1u << c)));
			MarkWindowDirty(w);
			RedrawCompanyGraphs();
		}
		break;
	default:
		break;
	}
}

// Needs static storage, because the template below holds a pointer to the array's data.
static constexpr auto _graph_key_widgets =
    ToggleRowWidgets<MAX_PLAYERS>(STR_704B_KEY_TO_COMPANY_GRAPHS, 250, 114, 2, 247, 16, KEY_ROW_HEIGHT);

static const WindowTemplate _graph_key_template = {
    -1, -1, 250, 114, WCLS_CHART_KEY, 0, KEY_WINDOW_FLAGS, _graph_key_widgets.data(), GraphKeyWndProc,
};

void OpenGraphKeyWindow()
{
	GuiWindow *w = OpenWindowOnce(&_graph_key_template, 0);
	if (w == nullptr) return;
	// The lowered state belongs to the window while the mask outlives it, so a window just opened
	// has to take its rows from the mask.
	for (uint c = 0; c < MAX_PLAYERS; c++)
		SetWidgetLowered(w, GKW_FIRST_COMPANY + c, !(_graph_hidden_companies & (1u << c)));
}

/* ---------------------------------------------------------------------------------------------------------------
 * The payment rates.
 * ------------------------------------------------------------------------------------------------------------- */

enum CargoRatesWidget : uint {
	CRW_CLOSE,
	CRW_CAPTION,
	CRW_PANEL,
	// Row i stands for cargo slot i, both in the mask and in _cargo_colours.
	CRW_FIRST_CARGO,
};

static constexpr int RATES_TOP = 24;
static constexpr int RATES_HEIGHT = 104;
// Twenty columns of 22 pixels end at x = 486, which leaves the plot clear of the cargo rows that
// start at 493.
static constexpr uint RATES_POINTS = 20;

static void DrawCargoRates(GuiWindow *w)
{
	// The rows are set from the mask at each redraw, so neither opening the window nor a click has
	// to set them.
	for (uint i = 0; i < NUM_CARGO; i++)
		SetWidgetLowered(w, CRW_FIRST_CARGO + i, !(_rate_graph_hidden_cargos & (1u << i)));
	DrawWindowWidgets(w);

	const int32 saved_font = _text_font;
	_text_font = FONT_SMALL;
	DrawText(86, 15, STR_7060_PAYMENT_FOR_10_UNITS, GRAPH_TEXT_COLOUR);
	DrawText(48, RATES_HEIGHT + 31, STR_705F_DAYS_IN_TRANSIT, GRAPH_TEXT_COLOUR);
	for (uint i = 0; i < NUM_CARGO; i++) {
		// The position is read from the widget, so the swatch and the name move with the row if
		// the layout changes.
		const GuiWidget &row = w->widgets[CRW_FIRST_CARGO + i];
		const int x = row.left, y = row.top;
		// A rectangle of 7 by 6 pixels with one of 5 by 4 inside it leaves a border one pixel wide
		// around the cargo's colour.
		GfxFillRect(x + 2, y + 1, x + 8, y + 6, 0);
		GfxFillRect(x + 3, y + 2, x + 7, y + 5, _cargo_colours[i]);
		SetDParam(0, _cargoc[i].name);
		DrawText(x + 11, y + 1, STR_7062_CARGO_ROW, GRAPH_TEXT_COLOUR);
	}
	_text_font = saved_font;

	// Described by hand and not through PrepareCompanyGraph, as these curves have no companies,
	// quarters or stored history behind them.
	GraphDescription gd{};
	gd.left = 2;
	gd.top = RATES_TOP;
	gd.height = RATES_HEIGHT;
	gd.excluded_data = _rate_graph_hidden_cargos;
	gd.num_datasets = NUM_CARGO;
	gd.num_on_x_axis = RATES_POINTS;
	gd.num_vert_lines = RATES_POINTS;
	// Selects numbers for the x axis; with a first label of 10, a step of 10 and 20 points they
	// run from 10 to 200.
	gd.month = GRAPH_NUMBERED_X;
	gd.x_label_first = 10;
	gd.x_label_step = 10;
	gd.format_str_y_axis = STR_7022_MONEY;
	gd.text_colour = GRAPH_TEXT_COLOUR;
	gd.axis_colour = GRAPH_AXIS_COLOUR;
	gd.grid_colour = GRAPH_COLOUR;
	// Payments are calculated afresh at each redraw, for hidden cargos too; LayOutGraph then
	// leaves those out through excluded_data.
	for (uint i = 0; i < NUM_CARGO; i++) {
		gd.colours[i] = _cargo_colours[i];
		for (uint j = 0; j < RATES_POINTS; j++)
			gd.cost[i][j] = ComputeDeliveryPayment(10, 20, 6 * (j + 1), i);
	}
	DrawGraph(&gd);
}

static void CargoRatesWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawCargoRates(w);
		break;
	case WEV_CLICK:
		// Marking the window is enough, as the redraw takes both the rows and the curves from the
		// changed mask.
		if (ToggleHiddenRow(e->widget, CRW_FIRST_CARGO, NUM_CARGO, &_rate_graph_hidden_cargos)) MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

static constexpr auto _cargo_rates_widgets = ToggleRowWidgets<NUM_CARGO>(STR_705E_CARGO_PAYMENT_RATES, 568, 142, 493, 562, 24, 8);

static const WindowTemplate _cargo_rates_template = {
    -1, -1, 568, 142, WCLS_CARGO_RATES_CHART, 0, KEY_WINDOW_FLAGS, _cargo_rates_widgets.data(), CargoRatesWndProc,
};

void OpenCargoRateGraph()
{
	OpenWindowOnce(&_cargo_rates_template, 0);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The league table.
 * ------------------------------------------------------------------------------------------------------------- */

static constexpr StringId _league_titles[16] = {
    STR_7063_APPRENTICE,
    STR_7063_APPRENTICE,
    STR_7064_CLERK,
    STR_7064_CLERK,
    STR_7065_DISPATCHER,
    STR_7065_DISPATCHER,
    STR_7066_LINE_MANAGER,
    STR_7066_LINE_MANAGER,
    STR_7067_OPERATIONS_CHIEF,
    STR_7067_OPERATIONS_CHIEF,
    STR_7068_MANAGING_DIRECTOR,
    STR_7068_MANAGING_DIRECTOR,
    STR_7069_CHAIRPERSON,
    STR_7069_CHAIRPERSON,
    STR_706A_MAGNATE,
    STR_706B_TRANSPORT_MOGUL,
};

// The shift divides by 64, so each title entry covers 64 points: 700 gives entry 10, the managing
// director, and the last entry starts at 960. The upper limit of 1000 gives 15, the end of the
// table.
static StringId LeagueTitleForScore(int32 score)
{
	/* A stored score comes from a file too: keep it inside the table. */
	return _league_titles[std::clamp(score, 0, 1000) >> 6];
}

/** The score the league table ranks by: the rating of the quarter before the last. */
static int32 LeagueScore(const PlayerRecord *p)
{
	// Sorting and the title in the table both go through here, so a row's place and its title rest
	// on the same score.
	return p->economy_history[1].performance_score;
}

// The array holds pointers, so qsort passes pointers to pointers. The result is positive when b
// has the higher score, which puts the best first; comparing instead of subtracting avoids
// overflow for extreme scores.
static int CompareLeagueRows(const void *a, const void *b)
{
	const int32 sa = LeagueScore(*(const PlayerRecord *const *)a), sb = LeagueScore(*(const PlayerRecord *const *)b);
	return (sb > sa) - (sb < sa);
}

// Fills the front of rows and returns how many entries are valid; those after them are left
// untouched. The caller must give room for MAX_PLAYERS.
uint BuildLeagueTable(const PlayerRecord *rows[MAX_PLAYERS])
{
	uint n = 0;
	for (uint c = 0; c < MAX_PLAYERS; c++)
		if (GetPlayer(c)->active) rows[n++] = GetPlayer(c);
	// qsort promises no order for equal elements, so companies with the same score may come in
	// either order.
	qsort(rows, n, sizeof(rows[0]), CompareLeagueRows);
	return n;
}

static void DrawLeagueTable(GuiWindow *w)
{
	DrawWindowWidgets(w);
	const PlayerRecord *rows[MAX_PLAYERS];
	const uint n = BuildLeagueTable(rows);
	for (uint i = 0; i < n; i++) {
		const PlayerRecord *p = rows[i];
		const int y = 15 + 10 * (int)i;
		// Adding the row number relies on the ordinal strings following one another from the
		// first.
		SetDParam(0, STR_01CF_1ST + i);
		SetDParam(1, p->name_string);
		SetDParam(2, p->name_number);
		SetDParam(3, GetPlayerNumberString(p->index, 4));
		// Slot 4 was handed to GetPlayerNumberString above, so the title goes into slot 5.
		SetDParam(5, LeagueTitleForScore(LeagueScore(p)));
		DrawText(2, y, i == 0 ? STR_7051_LEAGUE_TABLE_ROW_OF : STR_7052_LEAGUE_TABLE_ROW_OF, 0);
		DrawCompanyIcon(p->index, 27, y + 1);
	}
}

static void LeagueTableWndProc(GuiWindow *w, GuiEvent *e)
{
	if (e->kind == WEV_REDRAW) DrawLeagueTable(w);
}

static const GuiWidget _league_table_widgets[] = {
    {GW_CLOSE_BUTTON, 0, GRAPH_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, GRAPH_COLOUR, 11, 387, 0, 13, STR_7050_COMPANY_LEAGUE_TABLE, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, GRAPH_COLOUR, 388, 399, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 0, 399, 14, 96, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The pin flag is added to the usual ones because this widget list, unlike the others here,
// contains a pin box.
static const WindowTemplate _league_table_template = {
    -1, -1, 400, 97, WCLS_LEAGUE_TABLE, 0, KEY_WINDOW_FLAGS | WTPL_PIN_BOX, _league_table_widgets, LeagueTableWndProc,
};

void OpenCompanyRankingWindow()
{
	OpenWindowOnce(&_league_table_template, 0);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The performance rating detail.
 * ------------------------------------------------------------------------------------------------------------- */

uint8 _rating_detail_company = 255;

enum RatingDetailWidget : uint {
	RDW_CLOSE,
	RDW_CAPTION,
	RDW_COMPANY_BAR,
	RDW_FIRST_PART,
	// The widget table writes out ten part rows by hand, so NUM_SCORE_PARTS has to match them;
	// otherwise the company numbers would point at the wrong widgets.
	RDW_FIRST_COMPANY = RDW_FIRST_PART + NUM_SCORE_PARTS,
};

/** The ratings are worked out again every 5 x 74 game ticks. */
struct RatingDetailData {
	uint8 ticks;  ///< game ticks of this round left
	uint8 rounds; ///< rounds left
};
static constexpr uint8 RATING_ROUND_TICKS = 74;
static constexpr uint8 RATING_ROUNDS = 5;

// Must equal the 20 pixels used in RATING_PART_ROW, or the text and bars drift away from their
// panels.
static constexpr int RATING_ROW_HEIGHT = 20;
static constexpr int RATING_BAR_LEFT = 112;
static constexpr int RATING_BAR_RIGHT = 162;
// Fifty pixels for the whole amount, so one pixel of the bar stands for two per cent.
static constexpr int RATING_BAR_WIDTH = RATING_BAR_RIGHT - RATING_BAR_LEFT;
static constexpr uint8 RATING_BAR_DONE = 6;       ///< green
static constexpr uint8 RATING_BAR_LEFT_TO_DO = 4; ///< red
static constexpr uint16 RATING_BAR_TEXT_COLOUR = 12;

/** The parts shown as money. */
static bool IsMoneyScorePart(uint part)
{
	return part == SCORE_MIN_PROFIT || part == SCORE_MIN_INCOME || part == SCORE_MAX_INCOME || part == SCORE_MONEY || part == SCORE_LOAN;
}

// Drawing does not call this; it runs when the window opens and at the end of the five rounds. A
// redraw in between shows _score_part as it stands.
static void EvaluateAllCompanies()
{
	for (uint c = 0; c < MAX_PLAYERS; c++)
		if (GetPlayer(c)->active) EvaluateCompanyPerformance((uint8)c, false);
}

/** The company the window shows: a gone one is dropped, and without one the first active company is taken. */
static uint8 RatingDetailCompany(GuiWindow *w)
{
	// The button is raised before the number is dropped, since that number is what tells which
	// button is down.
	if (_rating_detail_company < MAX_PLAYERS && !GetPlayer(_rating_detail_company)->active) {
		SetWidgetLowered(w, RDW_FIRST_COMPANY + _rating_detail_company, false);
		_rating_detail_company = 255;
	}
	// The choice is stored and its button lowered, so later redraws keep the same company until it
	// goes or another is clicked.
	if (_rating_detail_company >= MAX_PLAYERS) {
		for (uint c = 0; c < MAX_PLAYERS; c++) {
			if (!GetPlayer(c)->active) continue;
			_rating_detail_company = (uint8)c;
			SetWidgetLowered(w, RDW_FIRST_COMPANY + c, true);
			break;
		}
	}
	// Still 255 when no company is active, and the caller has to check for that.
	return _rating_detail_company;
}

// Disabled buttons and the chosen company are settled before the widgets are drawn, so that the
// button bar shows the current state.
static void DrawRatingDetail(GuiWindow *w)
{
	for (uint c = 0; c < MAX_PLAYERS; c++)
		SetWidgetDisabled(w, RDW_FIRST_COMPANY + c, !GetPlayer(c)->active);
	const uint8 company = RatingDetailCompany(w);
	DrawWindowWidgets(w);
	// With no company there is no row of _score_part to read, so just the empty panels remain.
	if (company >= MAX_PLAYERS) return;

	for (uint c = 0; c < MAX_PLAYERS; c++) {
		if (!GetPlayer(c)->active) continue;
		const GuiWidget &b = w->widgets[RDW_FIRST_COMPANY + c];
		// Moves the icon one pixel right and down on a lowered button, so that it sinks with it.
		const int pressed = IsWidgetLowered(w, RDW_FIRST_COMPANY + c) ? 1 : 0;
		DrawCompanyIcon((uint8)c, b.left + 14 + pressed, b.top + 2 + pressed);
	}

	// The parts before the total are added up from the table, so the total row follows a change of
	// the single scores.
	int total_needed = 0;
	for (uint m = 0; m < SCORE_TOTAL; m++)
		total_needed += _score_info[m].score;

	for (uint m = 0; m < NUM_SCORE_PARTS; m++) {
		const int y = 34 + RATING_ROW_HEIGHT * (int)m;
		const int64 part = _score_part[company][m];
		// The total row has its own yardsticks: the sum above as the amount needed and SCORE_MAX
		// as the full score. The other rows take both from _score_info.
		const int64 needed = m == SCORE_TOTAL ? total_needed : _score_info[m].needed;
		const int32 full = m == SCORE_TOTAL ? SCORE_MAX : _score_info[m].score;

		// Names are found by offset, so the strings must stand in the order of the score parts, as
		// must the tooltips in RATING_PART_ROW.
		DrawText(7, y, STR_B010_VEHICLES + m, 0);
		SetDParam(0, (uint32)full);
		DrawTextRightAligned(107, y, STR_B00F_FULL_SCORE_OF_THE, 0);

		/* A loan beyond the amount rated leaves a negative part: no bar and nought per cent. */
		const int64 shown = std::clamp<int64>(part, 0, needed);
		// Rounded down: a part of 30 with 80 needed fills 18 of the 50 pixels and reads 37 per
		// cent. A needed amount of zero gives an empty bar instead of a division by zero.
		const int filled = needed > 0 ? (int)(shown * RATING_BAR_WIDTH / needed) : 0;
		// The rectangle includes both of its ends, so a width of 0 would still paint a column; for
		// the same reason the second colour is left out when the bar is full.
		if (filled != 0) GfxFillRect(RATING_BAR_LEFT, y - 2, RATING_BAR_LEFT + filled, y + 7, _colour_ramps[RATING_BAR_DONE][5]);
		if (filled != RATING_BAR_WIDTH)
			GfxFillRect(RATING_BAR_LEFT + filled, y - 2, RATING_BAR_RIGHT, y + 7, _colour_ramps[RATING_BAR_LEFT_TO_DO][5]);
		/* The percentage on the bar and the amounts beside it in the small font: the money amounts need the room. */
		const int32 saved_font = _text_font;
		_text_font = FONT_SMALL;
		SetDParam(0, needed > 0 ? (uint32)(shown * 100 / needed) : 0);
		DrawTextCentred((RATING_BAR_LEFT + RATING_BAR_RIGHT) / 2 + 1, y + 1, STR_B00E_PERCENTAGE, RATING_BAR_TEXT_COLOUR);

		/* The loan shows what is borrowed: needed less the part. */
		const int64 first = m == SCORE_LOAN ? needed - part : part;
		SetDParam(0, (uint32)(int32)first);
		SetDParam(1, (uint32)(int32)needed);
		DrawText(167, y + 1, IsMoneyScorePart(m) ? STR_B00C_PART_AND_AMOUNT_NEEDED : STR_B00D_PART_AND_AMOUNT_NEEDED, 0);
		_text_font = saved_font;
	}
}

static void RatingDetailWndProc(GuiWindow *w, GuiEvent *e)
{
	RatingDetailData &d = WindowData<RatingDetailData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawRatingDetail(w);
		break;
	case WEV_CLICK:
		if (e->widget >= (int)RDW_FIRST_COMPANY && e->widget < (int)(RDW_FIRST_COMPANY + MAX_PLAYERS)) {
			const uint c = (uint)e->widget - RDW_FIRST_COMPANY;
			// The redraw disables the buttons of companies that are not active, so a click there
			// must not select one.
			if (IsWidgetDisabled(w, (uint)e->widget)) break;
			// The old button has to be raised while _rating_detail_company still names it, before
			// the next line overwrites it.
			if (_rating_detail_company < MAX_PLAYERS) SetWidgetLowered(w, RDW_FIRST_COMPANY + _rating_detail_company, false);
			_rating_detail_company = (uint8)c;
			SetWidgetLowered(w, (uint)e->widget, true);
			MarkWindowDirty(w);
		}
		break;
	case WEV_GAME_TICK:
		// Counts down before testing, so both counters must start above zero: a 0 would wrap round
		// to 255. OpenScoreDetailWindow sets them.
		if (--d.ticks != 0) break;
		d.ticks = RATING_ROUND_TICKS;
		if (--d.rounds != 0) break;
		d.rounds = RATING_ROUNDS;
		// The evaluation comes before the repaint request, every 370 game ticks.
		EvaluateAllCompanies();
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

// Row m covers 28 + 20m to 47 + 20m: row 0 is 28 to 47 and row 9 is 208 to 227, the last line of
// the window's 228.
#define RATING_PART_ROW(m)                                                                                                                 \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 0, 298, 28 + 20 * (m), 47 + 20 * (m), 0, (uint16)(STR_B01A_RATING_TIP_VEHICLES + (m))             \
	}
// Buttons are 37 pixels wide and touch: number 0 covers 2 to 38 and number 7 covers 261 to 297,
// just inside the bar that ends at 298.
#define RATING_COMPANY_BUTTON(n)                                                                                                           \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 2 + 37 * (n), 38 + 37 * (n), 14, 27, 0, 0                                                         \
	}
// The order has to match RatingDetailWidget: three fixed widgets, the part rows, then the company
// buttons.
static const GuiWidget _rating_detail_widgets[] = {
    {GW_CLOSE_BUTTON, 0, GRAPH_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, GRAPH_COLOUR, 11, 298, 0, 13, STR_B00A_PERFORMANCE_RATING_DETAILS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, GRAPH_COLOUR, 0, 298, 14, 27, 0, 0},
    RATING_PART_ROW(0),
    RATING_PART_ROW(1),
    RATING_PART_ROW(2),
    RATING_PART_ROW(3),
    RATING_PART_ROW(4),
    RATING_PART_ROW(5),
    RATING_PART_ROW(6),
    RATING_PART_ROW(7),
    RATING_PART_ROW(8),
    RATING_PART_ROW(9),
    RATING_COMPANY_BUTTON(0),
    RATING_COMPANY_BUTTON(1),
    RATING_COMPANY_BUTTON(2),
    RATING_COMPANY_BUTTON(3),
    RATING_COMPANY_BUTTON(4),
    RATING_COMPANY_BUTTON(5),
    RATING_COMPANY_BUTTON(6),
    RATING_COMPANY_BUTTON(7),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef RATING_PART_ROW
#undef RATING_COMPANY_BUTTON

static const WindowTemplate _rating_detail_template = {
    -1, -1, 299, 228, WCLS_RATING_BREAKDOWN, 0, KEY_WINDOW_FLAGS, _rating_detail_widgets, RatingDetailWndProc,
};

void OpenScoreDetailWindow()
{
	GuiWindow *w = OpenWindowOnce(&_rating_detail_template, 0);
	if (w == nullptr) return;
	RatingDetailData &d = WindowData<RatingDetailData>(w);
	// The countdown lives in the window's own data and is started here, before the first game tick
	// can decrement it.
	d.ticks = RATING_ROUND_TICKS;
	d.rounds = RATING_ROUNDS;
	// The chosen company is remembered after the window closes, so its button is lowered again. If
	// that company has gone since, the first redraw raises the button and picks another.
	if (_rating_detail_company < MAX_PLAYERS) SetWidgetLowered(w, RDW_FIRST_COMPANY + _rating_detail_company, true);
	// Evaluated at once, so that a newly opened window need not wait 370 ticks for fresh ratings.
	EvaluateAllCompanies();
}
