/** @file elrail.h Electrified rail. */
#ifndef WORLD_ELRAIL_H
#define WORLD_ELRAIL_H

#include "core/stdafx.h"

struct TileContext;

// Stand-in: switches electrified rail on or off for every company.
void ApplyElrailSetting(bool disable);
// Stand-in: draws the catenary of an electrified tile after its ground; no wires are drawn yet.
void DrawOverheadWires(const TileContext *ti);

#endif /* WORLD_ELRAIL_H */
