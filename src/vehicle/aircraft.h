/** @file aircraft.h Aircraft: what other modules ask of them. */
#ifndef VEHICLE_AIRCRAFT_H
#define VEHICLE_AIRCRAFT_H

#include "core/map.h"

struct Vehicle;

/** Subtypes of the records of an aircraft chain; only the first two are aircraft proper. */
static constexpr uint8 AIRCRAFT_HELI = 0;
static constexpr uint8 AIRCRAFT_PLANE = 2;
static constexpr uint8 AIRCRAFT_SHADOW = 4; ///< drawn as the shadow; carries the mail
static constexpr uint8 AIRCRAFT_ROTOR = 6;  ///< a helicopter's rotor: speed is its speed, state its phase

/** The capacity of an aircraft engine for a cargo (0-11) without an extension's answer. */
uint AircraftDefaultCargoCapacity(uint cargo, uint engine);
/** The height an aircraft cruises at, by its top speed. */
uint AircraftCruiseHeight(const Vehicle *v);
/** Draws an engine as the purchase and renewal lists show it, a helicopter with its rotor. */
void DrawAircraftEngineSprite(int x, int y, uint engine, uint32 palette);
/** True when the tile is an airport tile that shows a hangar. */
bool IsHangarTile(TileIndex tile);
/** True when the aircraft stands (invisible) in a hangar. */
bool IsAircraftInHangar(const Vehicle *v);
/** True when the aircraft stands stopped in a hangar. */
bool IsAircraftInHangarStopped(const Vehicle *v);

#endif /* VEHICLE_AIRCRAFT_H */
