/** @file landscape.cpp Tile-type dispatch and the tile loop. */
#include "core/landscape.h"

// Stand-in: the tile loop visits every 16th tile per tick; the chain ticks towns, trees, stations, industries, companies.
void RunTileLoop() {}
void CallTickHandlers() {}
