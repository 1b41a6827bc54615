/** @file graph_gui.h The company graphs, the payment-rates graph, the league table and the rating detail. */
#ifndef GUI_GRAPH_GUI_H
#define GUI_GRAPH_GUI_H

#include "core/stdafx.h"

#endif /* GUI_GRAPH_GUI_H */
