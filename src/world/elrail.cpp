/** @file elrail.cpp Electrified rail. */
#include "world/elrail.h"

// Stand-in: switches electrified rail on or off for every company.
void ApplyElrailSetting(bool) {}
void DrawOverheadWires(const TileContext *) {}
