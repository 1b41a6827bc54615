/** @file vehicles.h Vehicles as lit boxes in company colours, in their eight directions. */
#ifndef TOOLS_GFX_VEHICLES_H
#define TOOLS_GFX_VEHICLES_H

#include "canvas.h"

namespace gfxgen {

enum VehicleShape { VS_TRAIN, VS_WAGON, VS_ROAD, VS_SHIP, VS_AIRCRAFT };

/** A vehicle heading in @p direction (0 N, 1 NE, 2 E ... 7 NW), its origin at the middle of its ground point. */
Sprite MakeVehicle(VehicleShape shape, unsigned direction, unsigned variant);
/** The train picture @p id (2733-3072) as the engine table uses it, in the climate of @p landscape. */
Sprite MakeTrainSprite(uint32_t id, unsigned landscape);
/** Helicopter rotors (3901-3904) and the disaster vehicles (3905-3923). */
Sprite MakeRotorOrDisaster(uint32_t id);
/** The road vehicle picture @p id (3092-3667): bus, van, tanker or lorry, empty or loaded, as the sprite numbers use it. */
Sprite MakeRoadVehicleSprite(uint32_t id);
/** The ship picture @p id (3669-3700): ferry, oil tanker, freighter or hovercraft; toy boats in climate 3. */
Sprite MakeShipSprite(uint32_t id, unsigned landscape);
/** The direction and shape of the vehicle image @p id (2733-3923), by the image tables of each vehicle type. */
bool VehicleImageOf(uint32_t id, VehicleShape &shape, unsigned &direction);

} // namespace gfxgen

#endif /* TOOLS_GFX_VEHICLES_H */
