/** @file genworld.cpp World-generation driver. */
#include "worldgen/genworld.h"

// Stand-in: the real driver runs generation on a worker thread and reports its paint requests.
static bool _paint_pending;
bool IsWorldGenRunningInThread() { return false; }
bool IsWorldGenPaintPending() { return false; }
void SetWorldGenPaintPending(bool pending) { _paint_pending = pending; }
