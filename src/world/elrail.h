/** @file elrail.h Electrified rail: the overhead wires and pylons, and the setting that turns electrified rail into plain rail. */
#ifndef WORLD_ELRAIL_H
#define WORLD_ELRAIL_H

#include "core/map.h"
#include "world/track.h"

struct TileContext;

/** Draws the wires and pylons of a tile with electrified track, after its ground and foundation. */
void DrawOverheadWires(TileContext *ti);
/** The electrified pieces of a tile that carry wires; *override (when asked) gets the sides where no pylon may stand: a
 * tunnel's mouth, or the deck's side of a ramp with a middle. */
TrackBits GetElectrifiedTrackBits(TileIndex tile, uint8 *override = nullptr);
/** The slope the wires follow: level at a tunnel mouth and on a ramp on a slope, rising to the deck on a flat ramp. */
uint AdjustCatenarySlope(TileIndex tile, uint slope);
/** Makes electrified rail plain rail for all trains (disable) or back; also after a load and at game start. */
int32 ApplyElrailSetting(bool disable);

#endif /* WORLD_ELRAIL_H */
