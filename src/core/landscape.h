/** @file landscape.h Tile-type dispatch, the tile loop and the landscape tick chain. */
#ifndef CORE_LANDSCAPE_H
#define CORE_LANDSCAPE_H

#include "core/stdafx.h"

// Stand-in: the tile loop visits every 16th tile per tick; the chain ticks towns, trees, stations, industries, companies.
void RunTileLoop();
void CallTickHandlers();

#endif /* CORE_LANDSCAPE_H */
