/** @file graph_gui.h The company graphs, the payment-rates graph, the league table and the rating detail. */
#ifndef GUI_GRAPH_GUI_H
#define GUI_GRAPH_GUI_H

#include "core/stdafx.h"
#include "strings/strings.h"

#include <vector>

static constexpr uint GRAPH_MAX_DATASETS = 12;
static constexpr uint GRAPH_NUM_POINTS = 24;
/** A point without a value: the line breaks there. */
static constexpr int64 GRAPH_NO_VALUE = 0x80000000LL;
/** The x axis counts with numbers instead of quarters. */
static constexpr uint8 GRAPH_NUMBERED_X = 255;

/** What one graph shows; filled for every redraw and handed to DrawGraph. */
struct GraphDescription {
	uint32 excluded_data; ///< bit n hides dataset n
	uint8 num_datasets;
	uint8 num_on_x_axis;
	uint8 month;            ///< of the first x point; GRAPH_NUMBERED_X for numbers
	int32 year;             ///< of the first x point
	uint8 include_negative; ///< the x axis lies in the middle
	uint8 num_vert_lines;
	uint16 x_label_first, x_label_step; ///< the numbers of a numbered x axis
	int32 left, top, height;
	StringId format_str_y_axis;
	uint16 text_colour;
	uint8 axis_colour; ///< a palette index
	uint8 grid_colour; ///< a colour ramp
	uint8 colours[GRAPH_MAX_DATASETS];
	int64 cost[GRAPH_MAX_DATASETS][GRAPH_NUM_POINTS];
};

/** Where DrawGraph puts its labels and points, worked out without drawing. */
struct GraphLayout {
	int64 max_value; ///< the value at the top of the plot (its negative at the bottom with negatives); v draws v x h / max_value high
	int half_height; ///< the pixels above the x axis
	struct YLabel {
		int x, y;
		int64 value;
	};
	struct XLabel {
		int x, y;
		StringId string;
		uint32 param0, param1;
	};
	struct Point {
		uint dataset;
		int x, y;
		bool joined; ///< a line runs to it from the point before
	};
	YLabel y_labels[9];
	std::vector<XLabel> x_labels;
	std::vector<Point> points;
};

GraphLayout LayOutGraph(const GraphDescription &gd);
void DrawGraph(const GraphDescription *gd);
/** The company graphs' common part: shown companies, grid, quarters, colours; the values are left to the graph. */
void PrepareCompanyGraph(GraphDescription *gd);
/** All of a company graph (by its window class): what its window draws. */
void DescribeCompanyGraph(uint8 window_class, GraphDescription *gd);

struct PlayerRecord;
/** The active companies in the league table's order, best first; their number. */
uint BuildLeagueTable(const PlayerRecord *rows[8]);

/** Companies hidden in the company graphs, and cargo slots hidden in the payment-rates graph. */
extern uint32 _graph_hidden_companies;
extern uint32 _rate_graph_hidden_cargos;
/** The company the rating detail shows; 255 none yet. */
extern uint8 _rating_detail_company;

#endif /* GUI_GRAPH_GUI_H */
