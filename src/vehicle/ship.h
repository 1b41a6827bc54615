/** @file ship.h Ships: what other modules ask of them. */
#ifndef VEHICLE_SHIP_H
#define VEHICLE_SHIP_H

#include "core/stdafx.h"

struct Vehicle;
struct Depot;

/** The facing of a one-pixel step (dx, dy each -1, 0 or 1); no step keeps the current facing. */
uint8 ShipGetNewDirection(uint8 facing, int dx, int dy);
/** The ship's box for a facing. */
void UpdateShipBox(Vehicle *v, uint8 facing);
/** Draws an engine as the purchase and renewal lists show it. */
void DrawShipEngineSprite(int x, int y, uint engine, uint32 palette);
void PlayShipStartSound(const Vehicle *v);

#endif /* VEHICLE_SHIP_H */
