/** @file graph_gui.cpp The company graphs, the payment-rates graph, the league table and the rating detail. */
#include "gui/graph_gui.h"

#include "gui/gui.h"

/* One palette index per cargo slot, for the payment-rate squares and the station list's cargo buttons. */
const uint8 _cargo_colours[12] = {152, 32, 15, 174, 208, 194, 191, 84, 184, 10, 202, 48};
